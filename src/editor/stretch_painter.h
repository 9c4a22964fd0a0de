#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTextLine>

#include <vector>

class QPainter;
class QRegion;
class QTextLayout;

// Characters that always shape to one glyph each, left to right in their
// order: printable ASCII, Latin-1, common punctuation and symbols, kana,
// CJK ideographs (compatibility ones too), enclosed and squared CJK forms,
// Hangul syllables, and full- and half-width forms. Not tabs, controls,
// invisible format characters, combining marks or surrogates.
bool OneGlyphEach(QChar c);
// Every character of `text` has a glyph of its own, or (a tab) none.
bool OneGlyphEachOrTab(QStringView text);

// Draws stretches of a layout's text in colours of their own, from the
// glyphs the layout shaped for its lines: a colour never makes a line be laid
// out or shaped in pieces. Only glyphs that can reach the area painted are
// drawn; text in no stretch is left to other drawing. A line's glyphs are
// taken once and sorted into the stretches, and each font and colour of a
// line is one draw. One painter serves line after line and keeps its
// buffers.
class StretchPainter {
public:
    // Begins a layout's drawing; `text` is the layout's text, or null where
    // that is not known.
    void Start(QPainter& painter, const QTextLayout& layout, const QString& text, const QPointF& origin,
               const QRegion& area);

    // The layout's characters [from, to) in `colour`; stretches come in
    // ascending order.
    void Add(int from, int to, const QColor& colour);
    void Draw();

private:
    struct ShownLine {
        QTextLine line;
        int from;  // the characters of the line taken
        int to;
        qreal left;  // where glyphs can reach the area, from the origin
        qreal right;
    };
    struct Stretch {
        int from;
        int to;
        int colour;  // index into colours_
    };

    void DrawLine(const ShownLine& shown);
    // Sort the glyphs of `runs` into colours (glyphColours_).
    bool ColourByCharacter(const QList<QGlyphRun>& runs, const ShownLine& shown);
    void ColourByPlace(const QList<QGlyphRun>& runs, const ShownLine& shown);
    void DrawRuns(const QList<QGlyphRun>& runs);
    static bool Reaches(const ShownLine& shown, qreal x) { return x >= shown.left && x <= shown.right; }
    int FontOf(const QGlyphRun& run);

    QPainter* painter_ = nullptr;
    QPointF origin_;
    QString text_;
    std::vector<ShownLine> lines_;
    std::vector<QColor> colours_;
    std::vector<Stretch> stretches_;
    // The colour (index into colours_) of each glyph of a line, -1 for none.
    std::vector<int> glyphColours_;
    // The glyphs of a line by font and colour.
    struct Font {
        QRawFont font;
        QGlyphRun::GlyphRunFlags flags;
    };
    std::vector<Font> fonts_;
    struct Piece {
        int font;  // index into fonts_
        int colour;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    // A piece with its lists emptied waits, with their room, for a line
    // with that font and colour.
    size_t PieceOf(int font, int colour);
    std::vector<Piece> pieces_;
};

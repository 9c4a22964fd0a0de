#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QWidget>

#include <array>
#include <optional>

class QPainter;
class TextArea;

// The line numbers at the left of the text area: one per line of the file
// (not per wrapped row), in the text area's face, the caret's line marked.
// It scrolls with the text, repaints when other lines come into view or
// lines are added or removed, and on a caret move repaints the two lines
// whose mark changed; typing within a line repaints none of it.
class LineNumberGutter : public QWidget {
    Q_OBJECT
public:
    explicit LineNumberGutter(TextArea& text);

    void SetShown(bool on);
    int WidthForDigits() const;
    // The line number marked as the caret's, from 1.
    int CaretLine() const { return caretBlock_ + 1; }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void UpdateWidth();
    // Makes room for lineCount lines (it never shrinks).
    void GrowFor(int lineCount);
    void Place();
    void OnUpdateRequest(const QRect& rect, int dy);
    void OnCaretMoved();
    void UpdateLine(int blockNumber);

    // The digits 0-9 of the text area's face: glyph and advance; none when
    // the face lacks one of them (then the numbers are laid out as text).
    struct DigitGlyphs {
        QRawFont font;
        std::array<quint32, 10> glyphs{};
        std::array<qreal, 10> advances{};
    };
    const std::optional<DigitGlyphs>& FaceDigits();
    // The glyphs of numbers to be drawn in one colour.
    struct NumberGlyphs {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        // Adds a number right-aligned at `right`.
        void Add(const DigitGlyphs& digits, int number, qreal right, qreal top);
        void Draw(QPainter& painter, const DigitGlyphs& digits, const QColor& colour) const;
    };
    std::optional<DigitGlyphs> digitGlyphs_;
    bool digitGlyphsKnown_ = false;

    TextArea& text_;
    // The text area's viewport, kept so that events the viewport sends while the
    // text area is being destroyed are recognised without calling into it.
    QWidget* const viewport_;
    bool shown_ = false;
    int digits_ = 0;
    int caretBlock_ = 0;
    // The first line and its place when the numbers were last painted.
    int paintedFirst_ = -1;
    int paintedTop_ = 0;
};

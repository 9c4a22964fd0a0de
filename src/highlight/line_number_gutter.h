#pragma once

#include <QColor>
#include <QImage>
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
    std::optional<DigitGlyphs> digitGlyphs_;
    bool digitGlyphsKnown_ = false;

    // The digits in one colour, each drawn once at every quarter of a pixel
    // it may stand at: a blit costs a fraction of drawing a glyph, and a
    // jump draws every number of the view.
    struct DigitImages {
        QColor colour;
        qreal ratio = 0;  // device pixels per pixel
        std::array<QImage, 40> images;  // digit * 4 + quarter
    };
    std::array<DigitImages, 2> digitImages_;  // other lines', the caret line's
    // Draws a number right-aligned at `right` from the digit images.
    void DrawNumber(QPainter& painter, DigitImages& images, const QColor& colour, int number, qreal right, qreal top);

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

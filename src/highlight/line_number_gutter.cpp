/*
 * Paints line numbers in a strip beside the text area, which it watches through signals and an
 * event filter. Line counts feed the digit room, which sets both the text's left margin and the
 * strip's own geometry, so the two must change together. Scrolls shift the pixels already painted,
 * while caret moves and full repaints schedule updates that the paint handler serves later. That
 * handler records which line it painted first and where, so a later full repaint of the text can
 * be ignored when the same lines stand in the same place.
 */
#include "highlight/line_number_gutter.h"

#include "editor/shown_lines.h"
#include "editor/text_area.h"

#include <QEvent>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPaddingLeft = 4;
constexpr int kPaddingRight = 6;
// Room for this many digits at least, so the text does not shift while a
// short document grows.
constexpr int kMinimumDigits = 3;

QColor Blend(const QColor& from, const QColor& to, qreal amount)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

// Counts by dividing until one digit is left: 1000 goes to 100, 10, 1 and gives 4. Zero gives 1.
int Digits(int n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

LineNumberGutter::LineNumberGutter(TextArea& text) : QWidget(&text), text_(text), viewport_(text.viewport())
{
    setObjectName(QStringLiteral("LineNumbers"));
    // Qt no longer clears the background for this widget, so paintEvent must fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    text_.installEventFilter(this);
    // The viewport's size is settled after the text area's own resize.
    viewport_->installEventFilter(this);
    connect(&text_, &QPlainTextEdit::updateRequest, this, &LineNumberGutter::OnUpdateRequest);
    connect(&text_, &QPlainTextEdit::blockCountChanged, this, [this] {
        // The numbers below the change move.
        UpdateWidth();
        if (shown_)
            update();
    });
    connect(&text_, &TextArea::documentComing, this, [this](const QString&, int lineCount) { GrowFor(lineCount); });
    connect(&text_, &QPlainTextEdit::cursorPositionChanged, this, &LineNumberGutter::OnCaretMoved);
}

void LineNumberGutter::SetShown(bool on)
{
    // Set before UpdateWidth, because GrowFor reads it to choose between dropping the margin and
    // making room.
    shown_ = on;
    UpdateWidth();
    if (on) {
        // Hiding set the margin to 0 but kept digits_, so on showing again GrowFor may return
        // early with nothing to grow. The margin and the place are therefore set here in any case.
        text_.SetLeftMargin(WidthForDigits());
        Place();
    }
    setVisible(on);
}

int LineNumberGutter::WidthForDigits() const
{
    // digits_ can be ahead of the document when a line count was announced early, or after the
    // document shrank. With 1200 lines and a digit 8 pixels wide the result is 4 + 8 * 4 + 6 = 42.
    const int digits = std::max({kMinimumDigits, digits_, Digits(text_.document()->blockCount())});
    return kPaddingLeft + text_.fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits + kPaddingRight;
}

void LineNumberGutter::UpdateWidth() { GrowFor(text_.document()->blockCount()); }

void LineNumberGutter::GrowFor(int lineCount)
{
    // While hidden, growth is not recorded in digits_; SetShown catches up from the block count.
    if (!shown_) {
        text_.SetLeftMargin(0);
        return;
    }
    // The gutter only grows: a change of its width changes the text's, which
    // makes the widget lay out every line afresh, so a document that shrinks
    // or is replaced by a shorter one keeps the width it had.
    const int digits = qMax(kMinimumDigits, Digits(lineCount));
    // With room for 3 digits, 150 lines change nothing and 1000 lines go on to make room for a
    // fourth. The first call finds digits_ at 0 and so passes.
    if (digits <= digits_)
        return;
    // Must come before WidthForDigits, which reads it: the document itself may still have fewer
    // lines than lineCount.
    digits_ = digits;
    text_.SetLeftMargin(WidthForDigits());
    Place();
    update();
}

void LineNumberGutter::Place()
{
    // The strip shares the viewport's top and height, so the y values of BlockRect serve in the
    // gutter unchanged.
    const QRect viewport = text_.viewport()->geometry();
    setGeometry(text_.contentsRect().left(), viewport.top(), WidthForDigits(), viewport.height());
}

void LineNumberGutter::OnUpdateRequest(const QRect& rect, int dy)
{
    if (!shown_)
        return;
    if (dy) {
        // Moves the painted numbers along with the text; only the strip this uncovers needs
        // painting.
        scroll(0, dy);
        return;
    }
    // Typing repaints its line and the caret, which changes no number; a
    // repaint of the whole view (a jump, a scroll without a shift, a new
    // text) repaints the numbers when other lines are shown now.
    const int first = text_.FirstVisibleBlock().blockNumber();
    // The top is compared as well as the number, since a wrapped line can stay the first one while
    // the view moves through its rows.
    const int top = int(text_.BlockRect(text_.FirstVisibleBlock()).top());
    if (rect.height() >= text_.viewport()->height() && (first != paintedFirst_ || top != paintedTop_))
        update();
}

void LineNumberGutter::UpdateLine(int blockNumber)
{
    const QTextBlock block = text_.document()->findBlockByNumber(blockNumber);
    // The remembered caret line may be gone after a deletion; the lookup then gives an invalid
    // block.
    if (!block.isValid() || !block.isVisible())
        return;
    const QRectF r = text_.BlockRect(block);
    if (r.bottom() < 0 || r.top() > height())
        return;
    // One pixel more makes up for cut fractions: top 10 and height 17.5 cover 10 to 28 instead of
    // stopping at 27.
    update(0, int(r.top()), width(), int(r.height()) + 1);
}

void LineNumberGutter::OnCaretMoved()
{
    const int block = text_.textCursor().blockNumber();
    if (block == caretBlock_)
        return;
    // update() only schedules, so both lines are painted after caretBlock_ has its new value. That
    // value is kept up to date while hidden too, for CaretLine and the next showing.
    if (shown_) {
        UpdateLine(caretBlock_);
        UpdateLine(block);
    }
    caretBlock_ = block;
}

const std::optional<LineNumberGutter::DigitGlyphs>& LineNumberGutter::FaceDigits()
{
    if (!digitGlyphsKnown_) {
        // Set before the outcome is known, so a face that lacks a digit is not looked up again at
        // every paint.
        digitGlyphsKnown_ = true;
        digitGlyphs_.reset();
        DigitGlyphs digits;
        digits.font = QRawFont::fromFont(text_.font());
        const QList<quint32> glyphs = digits.font.glyphIndexesForString(QStringLiteral("0123456789"));
        // Glyph index 0 is a font's missing-character glyph, so one zero rules the face out.
        if (digits.font.isValid() && glyphs.size() == 10 && !glyphs.contains(0u)) {
            const QList<QPointF> advances = digits.font.advancesForGlyphIndexes(glyphs);
            for (int d = 0; d < 10; ++d) {
                digits.glyphs[size_t(d)] = glyphs[d];
                digits.advances[size_t(d)] = advances[d].x();
            }
            digitGlyphs_ = digits;
        }
    }
    return digitGlyphs_;
}

void LineNumberGutter::DrawNumber(QPainter& painter, DigitImages& images, const QColor& colour, int number,
                                  qreal right, qreal top)
{
    // Needs FaceDigits to have found all ten digits; paintEvent checks that before calling.
    const DigitGlyphs& digits = *digitGlyphs_;
    const qreal ratio = devicePixelRatioF();
    if (images.colour != colour || images.ratio != ratio) {
        images.colour = colour;
        images.ratio = ratio;
        images.images = {};
    }
    // Room beside the digit's advance for strokes that reach beyond it.
    constexpr int kMargin = 2;
    qreal x = right;
    // Digits are placed from the last to the first. For 120 they come as 0, 2, 1, each moving x
    // left by its advance. The test on x lets the first round run even for the number 0.
    for (int n = number; x == right || n > 0; n /= 10) {
        const int d = n % 10;
        x -= digits.advances[size_t(d)];
        qreal whole = std::floor(x);
        // Rounds to the nearest quarter pixel: 20.3 becomes 20 and quarter 1. At 20.9 the fraction
        // rounds to 4 quarters, which is carried to 21 and quarter 0 so the image index stays
        // within its digit.
        int quarter = int(std::lround((x - whole) * 4));
        if (quarter == 4) {
            whole += 1;
            quarter = 0;
        }
        QImage& image = images.images[size_t(d * 4 + quarter)];
        if (image.isNull()) {
            const QSizeF size(std::ceil(digits.advances[size_t(d)]) + 2 * kMargin + 1,
                              std::ceil(digits.font.ascent() + digits.font.descent()) + 1);
            // The image is sized in device pixels, and with its ratio set the drawing below still
            // uses logical ones. Without the ratio the digits would be blurred or wrongly sized on
            // scaled screens.
            image = QImage((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter digit(&image);
            digit.setPen(colour);
            QGlyphRun run;
            run.setRawFont(digits.font);
            run.setGlyphIndexes({digits.glyphs[size_t(d)]});
            // The baseline lies one ascent below the image's top. The margin added here is taken
            // off again when the image is drawn.
            run.setPositions({QPointF(kMargin + quarter / 4.0, digits.font.ascent())});
            digit.drawGlyphRun(QPointF(), run);
        }
        painter.drawImage(QPointF(whole - kMargin, top), image);
    }
}

void LineNumberGutter::paintEvent(QPaintEvent* e)
{
    const QColor back = text_.BackColor();
    const QColor fore = text_.ForeColor();
    QPainter painter(this);
    painter.fillRect(e->rect(), Blend(back, fore, 0.06));
    painter.setFont(text_.font());
    const QColor number = Blend(back, fore, 0.5);
    const QRect area = e->rect();
    const QTextBlock first = text_.FirstVisibleBlock();
    paintedFirst_ = first.blockNumber();
    const qreal right = width() - kPaddingRight;
    // The numbers are drawn from the face's digits rather than laid out as
    // text line by line; a face without all ten digits has its numbers laid
    // out.
    const bool glyphs = FaceDigits().has_value();
    paintedTop_ = int(text_.BlockRect(first).top());
    for (const ShownLines::Line& line : ShownLines(text_, area)) {
        const int blockNumber = line.number;
        const QRectF r(0, line.top, width(), line.height);
        const bool caret = blockNumber == caretBlock_;
        if (caret)
            painter.fillRect(QRectF(0, r.top(), width(), r.height()), Blend(back, fore, 0.14));
        // The pieces of a long line after its first carry no number.
        if (text_.ContinuesLine(line.block))
            continue;
        const int lineNumber = text_.LineNumber(line.block) + 1;
        if (glyphs) {
            // The flag is the index: false picks the images of ordinary lines, true those of the
            // caret's. Separate sets keep the two colours from emptying each other's images within
            // one paint.
            DrawNumber(painter, digitImages_[caret], caret ? fore : number, lineNumber, right, r.top());
        } else {
            painter.setPen(caret ? fore : number);
            painter.drawText(QRectF(0, r.top(), right, text_.fontMetrics().height()), Qt::AlignRight | Qt::AlignTop,
                             QString::number(lineNumber));
        }
    }
}

bool LineNumberGutter::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == viewport_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move)) {
        if (shown_)
            Place();
    } else if (watched == &text_) {
        switch (e->type()) {
        case QEvent::FontChange:
            digitGlyphsKnown_ = false;
            // The images are checked against colour and ratio only, so a new face would go
            // unnoticed unless they were dropped here.
            digitImages_ = {};
            if (shown_) {
                text_.SetLeftMargin(WidthForDigits());
                Place();
            }
            break;
        case QEvent::PaletteChange:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

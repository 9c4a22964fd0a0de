#include "highlight/line_number_gutter.h"

#include "editor/text_area.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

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
    shown_ = on;
    UpdateWidth();
    if (on) {
        text_.SetLeftMargin(WidthForDigits());
        Place();
    }
    setVisible(on);
}

int LineNumberGutter::WidthForDigits() const
{
    const int digits = std::max({kMinimumDigits, digits_, Digits(text_.document()->blockCount())});
    return kPaddingLeft + text_.fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits + kPaddingRight;
}

void LineNumberGutter::UpdateWidth() { GrowFor(text_.document()->blockCount()); }

void LineNumberGutter::GrowFor(int lineCount)
{
    if (!shown_) {
        text_.SetLeftMargin(0);
        return;
    }
    // The gutter only grows: a change of its width changes the text's, which
    // makes the widget lay out every line afresh, so a document that shrinks
    // or is replaced by a shorter one keeps the width it had.
    const int digits = qMax(kMinimumDigits, Digits(lineCount));
    if (digits <= digits_)
        return;
    digits_ = digits;
    text_.SetLeftMargin(WidthForDigits());
    Place();
    update();
}

void LineNumberGutter::Place()
{
    const QRect viewport = text_.viewport()->geometry();
    setGeometry(text_.contentsRect().left(), viewport.top(), WidthForDigits(), viewport.height());
}

void LineNumberGutter::OnUpdateRequest(const QRect& rect, int dy)
{
    if (!shown_)
        return;
    if (dy) {
        scroll(0, dy);
        return;
    }
    // Typing repaints its line and the caret, which changes no number; a
    // repaint of the whole view (a jump, a scroll without a shift, a new
    // text) repaints the numbers when other lines are shown now.
    const int first = text_.FirstVisibleBlock().blockNumber();
    const int top = int(text_.BlockRect(text_.FirstVisibleBlock()).top());
    if (rect.height() >= text_.viewport()->height() && (first != paintedFirst_ || top != paintedTop_))
        update();
}

void LineNumberGutter::UpdateLine(int blockNumber)
{
    const QTextBlock block = text_.document()->findBlockByNumber(blockNumber);
    if (!block.isValid() || !block.isVisible())
        return;
    const QRectF r = text_.BlockRect(block);
    if (r.bottom() < 0 || r.top() > height())
        return;
    update(0, int(r.top()), width(), int(r.height()) + 1);
}

void LineNumberGutter::OnCaretMoved()
{
    const int block = text_.textCursor().blockNumber();
    if (block == caretBlock_)
        return;
    if (shown_) {
        UpdateLine(caretBlock_);
        UpdateLine(block);
    }
    caretBlock_ = block;
}

void LineNumberGutter::paintEvent(QPaintEvent* e)
{
    const QColor back = text_.BackColor();
    const QColor fore = text_.ForeColor();
    QPainter painter(this);
    painter.fillRect(e->rect(), Blend(back, fore, 0.06));
    painter.setFont(text_.font());
    const int lineHeight = text_.fontMetrics().height();
    const QColor number = Blend(back, fore, 0.5);
    const QRect area = e->rect();
    paintedFirst_ = text_.FirstVisibleBlock().blockNumber();
    paintedTop_ = int(text_.BlockRect(text_.FirstVisibleBlock()).top());
    for (QTextBlock block = text_.FirstVisibleBlock(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QRectF r = text_.BlockRect(block);
        if (r.top() > area.bottom())
            break;
        if (r.bottom() < area.top())
            continue;
        const bool caret = block.blockNumber() == caretBlock_;
        if (caret)
            painter.fillRect(QRectF(0, r.top(), width(), r.height()), Blend(back, fore, 0.14));
        painter.setPen(caret ? fore : number);
        painter.drawText(QRectF(0, r.top(), width() - kPaddingRight, lineHeight), Qt::AlignRight | Qt::AlignTop,
                         QString::number(block.blockNumber() + 1));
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

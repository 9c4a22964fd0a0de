// How the text area paints its lines. Each line is drawn from its layout as
// the widget lays it out; a line with coloured runs is drawn stretch by
// stretch from that same layout, each stretch's glyphs in its colour, so
// colours never make a line be laid out or shaped in pieces.
#include "editor/block_data.h"
#include "editor/text_area.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

struct Range {
    int from;
    int to;
};

// Where the layout's characters [from, to) are drawn, whole pixels.
QRegion PlaceOf(const QTextLayout& layout, const QPointF& origin, int from, int to)
{
    QRegion place;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int start = qMax(from, line.textStart());
        const int end = qMin(to, line.textStart() + line.textLength());
        if (start >= end)
            continue;
        const qreal x1 = line.cursorToX(start);
        const qreal x2 = line.cursorToX(end);
        place += QRectF(origin.x() + qMin(x1, x2), origin.y() + line.y(), qAbs(x2 - x1), line.height()).toAlignedRect();
    }
    return place;
}

// The layout keeps the glyphs it shaped for glyph runs until it is laid out
// again (kilobytes a line, for every line ever shown); a draw lets go of
// them when it ends, as it does after every paint. One that reaches none of
// the layout's lines only does that.
void ReleaseGlyphs(QPainter& painter, const QTextLayout& layout)
{
    if (!layout.cacheEnabled())
        layout.draw(&painter, QPointF(), {}, QRectF(0, -1e6, 1, 1));
}

}  // namespace

void TextArea::SetRunColours(std::vector<QColor> colours)
{
    runColours_ = std::move(colours);
    viewport()->update();
}

void TextArea::paintEvent(QPaintEvent* e)
{
    // A keystroke repaints its line, and the caret's old and new places a
    // pixel beyond it, into the lines above and below: rows one pixel high
    // beside the line. Nothing changed there, but painting them would draw
    // both neighbouring lines once more; they keep what they show.
    const QRegion& asked = e->region();
    auto lineAt = [&asked](int x, int y) {
        return std::any_of(asked.begin(), asked.end(), [&](const QRect& o) { return o.height() > 1 && o.contains(x, y); });
    };
    QRegion painted;
    for (const QRect& r : asked)
        if (r.height() > 1 || !(lineAt(r.left(), r.bottom() + 1) || lineAt(r.left(), r.top() - 1)))
            painted += WithinItsLine(r);
    if (painted.rectCount() == 1)
        painted = FromTheEdit(painted.boundingRect());
    if (!painted.isEmpty()) {
        QPainter painter(viewport());
        for (const QRect& r : painted)
            painter.fillRect(r, viewport()->palette().brush(viewport()->backgroundRole()));
        PaintLines(painter, painted);
    }
    NotePainted();
}

void TextArea::NoteEdit(int position, int, int added)
{
    if (pendingEdit_.untrimmed)
        return;
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || block != document()->findBlock(position + added)
        || (pendingEdit_.block >= 0 && pendingEdit_.block != block.blockNumber())) {
        pendingEdit_.untrimmed = true;
        return;
    }
    const int at = position - block.position();
    pendingEdit_.position = pendingEdit_.block < 0 ? at : qMin(pendingEdit_.position, at);
    pendingEdit_.block = block.blockNumber();
}

std::vector<std::pair<int, int>> TextArea::SelectedRanges() const
{
    std::vector<std::pair<int, int>> ranges;
    const QTextCursor caret = textCursor();
    if (caret.hasSelection())
        ranges.push_back({caret.selectionStart(), caret.selectionEnd()});
    for (const QTextEdit::ExtraSelection& mark : extraSelections())
        ranges.push_back({mark.cursor.selectionStart(), mark.cursor.selectionEnd()});
    return ranges;
}

QRect TextArea::FromTheEdit(const QRect& asked) const
{
    // The whole line typed on, as the widget asks for it: its characters
    // before the edit look as they did at the last paint when their colours
    // are the same (the scanner reads ahead: "&amp" + ";" colours what came
    // before), nothing is selected or marked then or now, and every
    // character of the line stands left to right with a glyph of its own.
    if (pendingEdit_.untrimmed || pendingEdit_.block < 0 || pendingEdit_.block != paintedLine_)
        return asked;
    const QTextBlock block = document()->findBlockByNumber(pendingEdit_.block);
    if (!block.isValid() || !block.isVisible() || block.layout()->lineCount() != 1
        || !block.layout()->preeditAreaText().isEmpty())
        return asked;
    const QRect line = BlockRect(block).toAlignedRect();
    if (asked.top() != line.top() || asked.bottom() != line.bottom() || !paintedSelections_.empty()
        || !SelectedRanges().empty())
        return asked;
    if (!OneGlyphEachOrTab(block.text()))
        return asked;
    // The glyph before the edit may change with it (a kerning pair).
    int from = pendingEdit_.position - 1;
    const auto* data = static_cast<const BlockData*>(block.userData());
    static const std::vector<ColouredRun> none;
    const std::vector<ColouredRun>& runs = data ? data->colouredRuns : none;
    for (size_t i = 0; i < runs.size() || i < paintedRuns_.size(); ++i) {
        const ColouredRun* was = i < paintedRuns_.size() ? &paintedRuns_[i] : nullptr;
        const ColouredRun* is = i < runs.size() ? &runs[i] : nullptr;
        const int start = qMin(was ? was->start : INT_MAX, is ? is->start : INT_MAX);
        if (start >= from)
            break;
        if (!was || !is || was->start != is->start || was->length != is->length || was->colour != is->colour) {
            from = start;
            break;
        }
    }
    if (from <= 0)
        return asked;
    const QTextLine textLine = block.layout()->lineAt(0);
    // A line height of room for glyphs that reach beyond their place.
    const int left = int(std::floor(contentOffset().x() + block.layout()->position().x() + textLine.cursorToX(from) - textLine.height()));
    return left > asked.left() ? QRect(QPoint(left, asked.top()), asked.bottomRight()) : asked;
}

void TextArea::NotePainted()
{
    pendingEdit_ = {};
    const QTextBlock caretLine = textCursor().block();
    paintedLine_ = caretLine.blockNumber();
    const auto* data = static_cast<const BlockData*>(caretLine.userData());
    paintedRuns_ = data ? data->colouredRuns : std::vector<ColouredRun>();
    paintedSelections_ = SelectedRanges();
}

QRect TextArea::WithinItsLine(const QRect& asked) const
{
    // The repaint of one line reaches a pixel or two into the lines above
    // and below as well (the widget widens it by a pixel and rounds it out);
    // nothing changed there, and painting them would draw both lines once
    // more. A rect that holds one whole line and no more than that of the
    // lines beside it keeps to its line.
    constexpr int kBeyond = 2;
    // The line at the rect's middle, found by its height alone (finding the
    // character there would shape the line).
    const int middle = asked.center().y();
    QTextBlock block = firstVisibleBlock();
    qreal top = contentOffset().y();
    for (; block.isValid() && top <= middle; block = block.next()) {
        const qreal bottom = top + (block.isVisible() ? blockBoundingRect(block).height() : 0);
        if (bottom > middle)
            break;
        top = bottom;
    }
    if (!block.isValid() || top > middle || block.layout()->lineCount() != 1)
        return asked;
    const QRect line = BlockRect(block).toAlignedRect();
    if (asked.top() > line.top() || asked.bottom() < line.bottom() || line.top() - asked.top() > kBeyond
        || asked.bottom() - line.bottom() > kBeyond)
        return asked;
    return QRect(asked.left(), line.top(), asked.width(), line.height());
}

// The widget's own painting also knows full-width selections, a block caret
// for overwriting and a placeholder text; the text area uses none of them.
void TextArea::PaintLines(QPainter& painter, const QRegion& area)
{
    const QRect clip = area.boundingRect();
    if (area.rectCount() > 1)
        painter.setClipRegion(area);
    else
        painter.setClipRect(clip);
    QPointF offset = contentOffset();
    // Where a wave underline (an input method's) starts its waves.
    painter.setBrushOrigin(offset);
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    const QPen textPen(context.palette.text().color());
    const bool editable = !isReadOnly();
    const bool caretShown = editable || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
    const int viewHeight = viewport()->height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && r.bottom() >= clip.top() && r.top() <= clip.bottom()) {
            const int blockStart = block.position();
            const int blockLength = block.length();
            QList<QTextLayout::FormatRange> selections;
            for (const QAbstractTextDocumentLayout::Selection& range : context.selections) {
                const int from = range.cursor.selectionStart() - blockStart;
                const int to = range.cursor.selectionEnd() - blockStart;
                if (from < blockLength && to > 0 && to > from) {
                    QTextLayout::FormatRange o;
                    o.start = from;
                    o.length = to - from;
                    o.format = range.format;
                    selections.append(o);
                }
            }
            QTextLayout* layout = block.layout();
            painter.setPen(textPen);
            if (!DrawColoured(painter, block, offset, selections, area))
                layout->draw(&painter, offset, selections, clip);
            const int caret = context.cursorPosition;
            const bool caretHere = caretShown && caret >= blockStart && caret < blockStart + blockLength;
            // While an input method composes, the caret is within its text.
            const bool caretInPreedit = editable && caret < -1 && !layout->preeditAreaText().isEmpty();
            if (caretHere || caretInPreedit) {
                painter.setPen(textPen);
                const int at = caretInPreedit ? layout->preeditAreaPosition() - (caret + 2) : caret - blockStart;
                layout->drawCursor(&painter, offset, at, cursorWidth());
            }
        }
        offset.ry() += r.height();
        if (offset.y() > viewHeight)
            break;
    }
}

bool TextArea::DrawColoured(QPainter& painter, const QTextBlock& block, const QPointF& offset,
                            const QList<QTextLayout::FormatRange>& selections, const QRegion& area) const
{
    const auto* data = static_cast<const BlockData*>(block.userData());
    if (!data || data->colouredRuns.empty() || runColours_.empty())
        return false;
    const QRect clip = area.boundingRect();
    const QTextLayout& layout = *block.layout();
    // An input method's text goes into the layout, not the document; its
    // formats (underlines) are the only ones a layout holds.
    const QString preedit = layout.preeditAreaText();
    const int preeditAt = preedit.isEmpty() ? -1 : layout.preeditAreaPosition();
    if (preedit.isEmpty() && !layout.formats().isEmpty())
        return false;
    const QColor text = painter.pen().color();
    const QPointF origin = offset + layout.position();

    // Ranges that other drawing shows: selected text that has a colour of
    // its own, and the input method's text.
    std::vector<Range> skip;
    if (!selections.isEmpty()) {
        // Backgrounds and selected text as the layout draws them; the rest
        // of its text with an invisible pen.
        painter.setPen(Qt::transparent);
        layout.draw(&painter, offset, selections, clip);
        for (const QTextLayout::FormatRange& selection : selections)
            if (selection.format.foreground().style() != Qt::NoBrush)
                skip.push_back({selection.start, selection.start + selection.length});
    }
    if (preeditAt >= 0)
        skip.push_back({preeditAt, preeditAt + int(preedit.size())});
    std::sort(skip.begin(), skip.end(), [](const Range& a, const Range& b) { return a.from < b.from; });
    // Overlapping ranges become one.
    std::vector<Range> merged;
    for (const Range& range : skip) {
        if (!merged.empty() && range.from <= merged.back().to)
            merged.back().to = qMax(merged.back().to, range.to);
        else
            merged.push_back(range);
    }

    // Positions in the line, as the layout counts them (the input method's
    // text stands before the character at its place).
    auto inLayout = [&](int position) {
        return preeditAt >= 0 && position >= preeditAt ? position + int(preedit.size()) : position;
    };
    // The stretches stay out of the ranges drawn otherwise, edge pixels
    // included (as the layout's own drawing leaves a selection's background
    // over its neighbours' edges).
    QRegion skipPlace;
    for (const Range& range : merged)
        skipPlace += PlaceOf(layout, origin, range.from, range.to);
    if (!skipPlace.isEmpty()) {
        painter.save();
        painter.setClipRegion(QRegion(clip) - skipPlace, Qt::IntersectClip);
    }
    const int end = block.length() - 1 + int(preedit.size());
    // While an input method composes, its text is in the layout and not in
    // the block.
    StretchPainter& stretches = stretchPainter_;
    stretches.Start(painter, layout, preedit.isEmpty() ? block.text() : QString(), origin, area);
    // Adds [from, to) less the ranges drawn otherwise.
    auto add = [&](int from, int to, const QColor& colour) {
        for (const Range& gap : merged) {
            if (gap.to <= from)
                continue;
            if (gap.from >= to)
                break;
            stretches.Add(from, qMin(gap.from, to), colour);
            from = gap.to;
        }
        stretches.Add(from, to, colour);
    };
    int at = 0;
    for (const ColouredRun& run : data->colouredRuns) {
        const int from = qMin(inLayout(run.start), end);
        const int to = qMin(inLayout(run.start + run.length), end);
        if (from > at)
            add(at, from, text);
        add(qMax(from, at), to, run.colour < runColours_.size() ? runColours_[run.colour] : text);
        at = qMax(at, to);
    }
    add(at, end, text);
    stretches.Draw();
    if (!skipPlace.isEmpty())
        painter.restore();

    if (preeditAt >= 0) {
        // The input method's text with its own formats, as the layout draws
        // it, within its own place.
        painter.save();
        painter.setClipRegion(PlaceOf(layout, origin, preeditAt, preeditAt + int(preedit.size())), Qt::IntersectClip);
        painter.setPen(text);
        layout.draw(&painter, offset, {}, clip);
        painter.restore();
    }
    painter.setPen(text);
    ReleaseGlyphs(painter, layout);
    return true;
}

// How the text area paints its lines. Each line is drawn from its layout as
// the widget lays it out; a line with coloured runs is drawn stretch by
// stretch from that same layout, each stretch's glyphs in its colour, so
// colours never make a line be laid out or shaped in pieces.
#include "editor/block_data.h"
#include "editor/shown_lines.h"
#include "editor/text_area.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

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
    const QRegion& asked = e->region();
    const RepaintPlan plan = Plan(asked, GeometryFor(asked), pendingEdit_, painted_);
    if (!plan.paint.isEmpty()) {
        QPainter painter(viewport());
        for (const QRect& r : plan.paint)
            painter.fillRect(r, viewport()->palette().brush(viewport()->backgroundRole()));
        PaintLines(painter, plan.paint);
    }
    NotePainted();
}

PaintGeometry TextArea::GeometryFor(const QRegion& asked) const
{
    PaintGeometry geometry;
    geometry.selected = AnySelected();
    for (const ShownLines::Line& line : ShownLines(*this, asked.boundingRect())) {
        const QTextLayout& layout = *line.block.layout();
        geometry.lines.push_back(
            {line.number, line.top, line.height, layout.lineCount(), !layout.preeditAreaText().isEmpty()});
        // The line typed on, when a plan may trim its repaint.
        if (line.number != pendingEdit_.line || pendingEdit_.untrimmed || layout.lineCount() != 1)
            continue;
        const auto* data = static_cast<const BlockData*>(line.block.userData());
        const QTextLine row = layout.lineAt(0);
        const qreal left = contentOffset().x() + layout.position().x();
        geometry.edited = EditedLine{
            .oneGlyphEach = OneGlyphEachOrTab(line.block.text()),
            .runs = data ? std::span<const ColouredRun>(data->colouredRuns) : std::span<const ColouredRun>(),
            .rowHeight = row.height(),
            .xOf = [row, left](int character) { return left + row.cursorToX(character); },
        };
    }
    return geometry;
}

void TextArea::NoteEdit(int position, int, int added)
{
    if (pendingEdit_.untrimmed)
        return;
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || block != document()->findBlock(position + added))
        pendingEdit_.untrimmed = true;
    else
        pendingEdit_.Add(block.blockNumber(), position - block.position());
}

bool TextArea::AnySelected() const { return textCursor().hasSelection() || !extraSelections().isEmpty(); }

void TextArea::NotePainted()
{
    pendingEdit_ = {};
    const QTextBlock caretLine = textCursor().block();
    painted_.caretLine = caretLine.blockNumber();
    const auto* data = static_cast<const BlockData*>(caretLine.userData());
    painted_.runs = data ? data->colouredRuns : std::vector<ColouredRun>();
    painted_.selected = AnySelected();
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
    for (const ShownLines::Line& line : ShownLines(*this, clip)) {
        const QTextBlock& block = line.block;
        offset.setY(line.top);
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
        add(qMax(from, at), to, run.colourClass < runColours_.size() ? runColours_[run.colourClass] : text);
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

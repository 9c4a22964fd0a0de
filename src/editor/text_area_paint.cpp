// How the text area paints its lines. Each line is drawn from its layout as
// the widget lays it out; a line with coloured runs is drawn stretch by
// stretch from that same layout, each stretch's glyphs in its colour, so
// colours never make a line be laid out or shaped in pieces.
#include "editor/block_data.h"
#include "editor/text_area.h"

#include <QGlyphRun>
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

// Draws stretches of a layout's text in colours of their own: only the
// characters whose glyphs can reach the area painted (a blinking caret's
// rect, a strip at a line's edge). Text in
// no stretch is left to other drawing. The glyphs of a line are taken once
// and sorted into their stretches by where they stand; each colour is one
// draw per font.
class StretchPainter {
public:
    StretchPainter(QPainter& painter, const QTextLayout& layout, const QPointF& origin, const QRegion& area)
        : painter_(painter), origin_(origin)
    {
        const QRect bounds = area.boundingRect();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // The line's band across the area (a line that never wraps is
            // as wide as the widest possible).
            const QRect band = QRectF(bounds.left(), origin.y() + line.y(), bounds.width(), line.height()).toAlignedRect();
            const QRect shown = (area & band).boundingRect();
            if (shown.isEmpty())
                continue;
            const int start = line.textStart();
            const int end = start + line.textLength();
            // A glyph may reach beyond its own character's place.
            const qreal overhang = line.height();
            const qreal left = shown.left() - origin.x() - overhang;
            const qreal right = shown.right() + 1 - origin.x() + overhang;
            if (left <= line.x() && right >= line.x() + line.naturalTextWidth())
                lines_.push_back({line, start, end});
            else
                lines_.push_back({line, qMax(int(line.xToCursor(left)), start), qMin(int(line.xToCursor(right)) + 1, end)});
        }
    }

    // The layout's characters [from, to) in `colour`; stretches come in
    // ascending order.
    void Add(int from, int to, const QColor& colour)
    {
        if (from >= to)
            return;
        int index = int(std::find(colours_.begin(), colours_.end(), colour) - colours_.begin());
        if (index == int(colours_.size()))
            colours_.push_back(colour);
        stretches_.push_back({from, to, index});
    }

    void Draw()
    {
        for (const ShownLine& shown : lines_)
            DrawLine(shown);
    }

private:
    struct ShownLine {
        QTextLine line;
        int from;  // the characters of the line that can be seen
        int to;
    };
    struct Stretch {
        int from;
        int to;
        int colour;  // index into colours_
    };
    struct Place {
        qreal left;
        qreal right;
        int colour;
    };

    void DrawLine(const ShownLine& shown)
    {
        const QTextLine& line = shown.line;
        std::vector<Place> places;
        // Where a stretch ends the next one mostly starts: each place is
        // found once.
        int lastPosition = -1;
        qreal lastX = 0;
        auto xOf = [&](int position) {
            if (position != lastPosition) {
                lastPosition = position;
                lastX = line.cursorToX(position);
            }
            return lastX;
        };
        for (const Stretch& stretch : stretches_) {
            const int from = qMax(stretch.from, shown.from);
            const int to = qMin(stretch.to, shown.to);
            if (from < to) {
                const qreal left = xOf(from);
                places.push_back({left, xOf(to), stretch.colour});
            }
        }
        if (places.empty())
            return;
        const QList<QGlyphRun> runs = line.glyphRuns(shown.from, shown.to - shown.from);
        // Right-to-left glyphs stand against the order of their characters:
        // such a line is drawn a stretch at a time.
        if (std::any_of(runs.begin(), runs.end(), [](const QGlyphRun& run) { return run.flags() & QGlyphRun::RightToLeft; })) {
            for (const Stretch& stretch : stretches_) {
                const int from = qMax(stretch.from, shown.from);
                const int to = qMin(stretch.to, shown.to);
                if (from >= to)
                    continue;
                painter_.setPen(colours_[stretch.colour]);
                for (const QGlyphRun& run : line.glyphRuns(from, to - from))
                    painter_.drawGlyphRun(origin_, run);
            }
            return;
        }
        glyphs_.resize(colours_.size());
        positions_.resize(colours_.size());
        for (const QGlyphRun& run : runs) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            // A glyph stands where its character's place starts (within half
            // a pixel).
            size_t place = 0;
            qsizetype sorted = 0;
            int single = -1;  // the one colour of every glyph so far, -2 for more than one
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const qreal x = positions[i].x() + 0.5;
                while (place < places.size() && x >= places[place].right)
                    ++place;
                if (place == places.size())
                    break;
                if (x < places[place].left)
                    continue;
                const int colour = places[place].colour;
                single = single == -1 || single == colour ? colour : -2;
                glyphs_[colour].push_back(glyphs[i]);
                positions_[colour].push_back(positions[i]);
                ++sorted;
            }
            if (single >= 0 && sorted == glyphs.size()) {
                // A run of one colour (a stretch of text in one font) is
                // drawn as it is.
                painter_.setPen(colours_[single]);
                painter_.drawGlyphRun(origin_, run);
                glyphs_[single].clear();
                positions_[single].clear();
                continue;
            }
            for (size_t colour = 0; colour < colours_.size(); ++colour) {
                if (glyphs_[colour].isEmpty())
                    continue;
                QGlyphRun piece;
                piece.setRawFont(run.rawFont());
                piece.setFlags(run.flags());
                piece.setGlyphIndexes(glyphs_[colour]);
                piece.setPositions(positions_[colour]);
                painter_.setPen(colours_[colour]);
                painter_.drawGlyphRun(origin_, piece);
                glyphs_[colour].clear();
                positions_[colour].clear();
            }
        }
    }

    QPainter& painter_;
    const QPointF origin_;
    std::vector<ShownLine> lines_;
    std::vector<QColor> colours_;
    std::vector<Stretch> stretches_;
    // The glyphs of one run sorted by colour.
    std::vector<QList<quint32>> glyphs_;
    std::vector<QList<QPointF>> positions_;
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
    if (painted.isEmpty())
        return;
    QPainter painter(viewport());
    for (const QRect& r : painted)
        painter.fillRect(r, viewport()->palette().brush(viewport()->backgroundRole()));
    PaintLines(painter, painted);
}

QRect TextArea::WithinItsLine(const QRect& asked) const
{
    // The repaint of one line reaches a pixel or two into the lines above
    // and below as well (the widget widens it by a pixel and rounds it out);
    // nothing changed there, and painting them would draw both lines once
    // more. A rect that holds one whole line and no more than that of the
    // lines beside it keeps to its line.
    constexpr int kBeyond = 2;
    const QTextBlock block = cursorForPosition(asked.center()).block();
    if (!block.isValid() || block.layout()->lineCount() != 1)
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
    StretchPainter stretches(painter, layout, origin, area);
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

#include "editor/repaint_plan.h"

#include <algorithm>
#include <climits>
#include <cmath>

void EditNote::Add(int editLine, int at)
{
    if (untrimmed)
        return;
    if (editLine < 0 || (line >= 0 && line != editLine)) {
        untrimmed = true;
        return;
    }
    position = line < 0 ? at : qMin(position, at);
    line = editLine;
}

namespace {

// How far a repaint of one line may reach into the lines beside it.
constexpr int kBeyond = 2;

// The pixel rows a line is painted in.
QRect RowsOf(const PlanLine& line) { return QRectF(0, line.top, 1, line.height).toAlignedRect(); }

const PlanLine* LineAtRow(const std::vector<PlanLine>& lines, int y)
{
    for (const PlanLine& line : lines)
        if (line.top <= y && line.top + line.height > y)
            return &line;
    return nullptr;
}

const PlanLine* LineNumbered(const std::vector<PlanLine>& lines, int number)
{
    for (const PlanLine& line : lines)
        if (line.number == number)
            return &line;
    return nullptr;
}

// A rect that holds one whole line of one row and no more than kBeyond of
// the lines beside it keeps to its line.
QRect WithinItsLine(const QRect& asked, const std::vector<PlanLine>& lines)
{
    const PlanLine* line = LineAtRow(lines, asked.center().y());
    if (!line || line->rows != 1)
        return asked;
    const QRect rows = RowsOf(*line);
    if (asked.top() > rows.top() || asked.bottom() < rows.bottom() || rows.top() - asked.top() > kBeyond
        || asked.bottom() - rows.bottom() > kBeyond)
        return asked;
    return QRect(asked.left(), rows.top(), asked.width(), rows.height());
}

bool SameRun(const ColouredRun& a, const ColouredRun& b)
{
    return a.start == b.start && a.length == b.length && a.colourClass == b.colourClass;
}

// The whole line typed on, as the widget asks for it: its characters before
// the edit look as they did at the last paint when their colours are the
// same (the scanner reads ahead: "&amp" + ";" colours what came before),
// nothing is selected or marked then or now, and every character of the
// line stands left to right with a glyph of its own.
QRect FromTheEdit(const QRect& asked, const PaintGeometry& geometry, const EditNote& edit,
                  const PaintedSnapshot& painted)
{
    if (edit.untrimmed || edit.line < 0 || edit.line != painted.caretLine)
        return asked;
    const PlanLine* line = LineNumbered(geometry.lines, edit.line);
    if (!line || !geometry.edited || line->rows != 1 || line->composing)
        return asked;
    const QRect rows = RowsOf(*line);
    if (asked.top() != rows.top() || asked.bottom() != rows.bottom() || painted.selected || geometry.selected)
        return asked;
    const EditedLine& edited = *geometry.edited;
    if (!edited.oneGlyphEach)
        return asked;
    // The glyph before the edit may change with it (a kerning pair).
    int from = edit.position - 1;
    const std::span<const ColouredRun> runs = edited.runs;
    const std::vector<ColouredRun>& was = painted.runs;
    // A run that changed before the edit moves the start back to it.
    for (size_t i = 0; i < runs.size() || i < was.size(); ++i) {
        const ColouredRun* then = i < was.size() ? &was[i] : nullptr;
        const ColouredRun* now = i < runs.size() ? &runs[i] : nullptr;
        const int start = qMin(then ? then->start : INT_MAX, now ? now->start : INT_MAX);
        if (start >= from)
            break;
        if (!then || !now || !SameRun(*then, *now)) {
            from = start;
            break;
        }
    }
    if (from <= 0)
        return asked;
    // A row height of room for glyphs that reach beyond their place.
    const int left = int(std::floor(edited.xOf(from) - edited.rowHeight));
    return left > asked.left() ? QRect(QPoint(left, asked.top()), asked.bottomRight()) : asked;
}

}  // namespace

RepaintPlan Plan(const QRegion& asked, const PaintGeometry& geometry, const EditNote& edit,
                 const PaintedSnapshot& painted)
{
    // A row one pixel high right above or below a taller rect of the area
    // is a caret's place reaching beyond its line.
    auto lineAt = [&asked](int x, int y) {
        return std::any_of(asked.begin(), asked.end(),
                           [&](const QRect& o) { return o.height() > 1 && o.contains(x, y); });
    };
    RepaintPlan plan;
    for (const QRect& r : asked)
        if (r.height() > 1 || !(lineAt(r.left(), r.bottom() + 1) || lineAt(r.left(), r.top() - 1)))
            plan.paint += WithinItsLine(r, geometry.lines);
    if (plan.paint.rectCount() == 1)
        plan.paint = FromTheEdit(plan.paint.boundingRect(), geometry, edit, painted);
    return plan;
}

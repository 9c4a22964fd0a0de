// What a paint of the text area draws, planned from plain facts about the
// view: no editor.
#include "editor/repaint_plan.h"

#include <QTest>

namespace {

// Four lines of one row, 17 pixels high from the top of the view, 400
// wide: line n in rows [17 n, 17 n + 16]. A character is 8 pixels wide and
// the text starts 4 pixels from the left.
constexpr int kHeight = 17;
constexpr int kWidth = 400;
qreal XOf(int character) { return 4 + 8 * character; }
QRect LineRows(int line) { return QRect(0, kHeight * line, kWidth, kHeight); }

// The repaint the widget asks for after a key on `line`, the caret at
// `caretX`: the line and a pixel beyond it, and the caret's place a pixel
// further into the lines above and below.
QRegion Typed(int line, int caretX = 160)
{
    return QRegion(LineRows(line).adjusted(0, -1, 0, 1)) + QRegion(caretX - 1, kHeight * line - 2, 3, kHeight + 4);
}

// The part of a line right of `left`.
QRegion From(int line, int left) { return QRect(QPoint(left, kHeight * line), LineRows(line).bottomRight()); }

const std::vector<ColouredRun> kRuns{{0, 3, 1}, {10, 4, 2}};

struct Case {
    QRegion asked;
    EditNote edit;
    PaintedSnapshot painted;
    // The edited line now.
    std::vector<ColouredRun> runs = kRuns;
    bool oneGlyphEach = true;
    bool selected = false;   // now
    int rows = 1;            // of line 1
    bool composing = false;  // in line 1
    QRegion expected;
};

// A key typed at `position` on line 1, the caret's line at the last paint.
Case TypedAt(int position)
{
    Case c;
    c.asked = Typed(1);
    c.edit.Add(1, position);
    c.painted = {1, kRuns, false};
    return c;
}

}  // namespace

Q_DECLARE_METATYPE(Case)

class TestRepaintPlan : public QObject {
    Q_OBJECT
private slots:
    void planned_data();
    void planned();
    void editsNoted();
};

void TestRepaintPlan::planned_data()
{
    QTest::addColumn<Case>("c");
    auto row = [](const char* name, Case c, const QRegion& expected) {
        c.expected = expected;
        QTest::newRow(name) << c;
    };
    // The glyph before the edit is painted too, with a row height of room
    // left of it: from x(position - 1) - 17.
    row("typed at the end of a line", TypedAt(20), From(1, 139));
    row("typed in the middle", TypedAt(6), From(1, 27));
    row("typed at the start of a line", TypedAt(0), LineRows(1));
    row("typed after the first character", TypedAt(1), LineRows(1));
    row("typed where the room reaches past the left edge", TypedAt(2), LineRows(1));
    Case selectedNow = TypedAt(20);
    selectedNow.selected = true;
    row("a selection now", selectedNow, LineRows(1));
    Case selectedThen = TypedAt(20);
    selectedThen.painted.selected = true;
    row("a selection at the last paint", selectedThen, LineRows(1));
    Case composing = TypedAt(20);
    composing.composing = true;
    row("a composition in the line", composing, LineRows(1));
    Case shared = TypedAt(20);
    shared.oneGlyphEach = false;
    row("two characters to a glyph", shared, LineRows(1));
    Case twoLines = TypedAt(20);
    twoLines.edit.Add(2, 0);
    row("edits on two lines", twoLines, LineRows(1));
    Case untrimmed = TypedAt(20);
    untrimmed.edit.untrimmed = true;
    row("an edit across a line break", untrimmed, LineRows(1));
    Case otherCaret = TypedAt(20);
    otherCaret.painted.caretLine = 2;
    row("an edit outside the caret's line at the last paint", otherCaret, LineRows(1));
    Case otherLine = TypedAt(20);
    otherLine.asked = Typed(2);
    row("a repaint of another line than the edited", otherLine, LineRows(2));
    // A run before the edit that changed moves the start back to it.
    Case changed = TypedAt(20);
    changed.painted.runs = {{0, 3, 1}, {5, 2, 3}};
    changed.runs = {{0, 3, 1}, {5, 2, 4}};
    row("runs changed before the edit", changed, From(1, 27));
    Case added = TypedAt(20);
    added.painted.runs = {{0, 3, 1}};
    added.runs = {{0, 3, 1}, {5, 6, 4}};
    row("a run added before the edit", added, From(1, 27));
    Case gone = TypedAt(20);
    gone.painted.runs = {{0, 3, 1}, {7, 1, 2}};
    gone.runs = {{0, 3, 1}};
    row("a run gone before the edit", gone, From(1, 43));
    Case after = TypedAt(12);
    after.painted.runs = {{0, 3, 1}, {12, 4, 2}};
    after.runs = {{0, 3, 1}, {12, 5, 2}};
    row("a run changed from the edit on", after, From(1, 75));
    Case first = TypedAt(20);
    first.painted.runs = {{0, 4, 1}};
    first.runs = {{0, 3, 1}};
    row("the line's first run changed", first, LineRows(1));
    Case wrapped = TypedAt(20);
    wrapped.rows = 2;
    wrapped.asked = QRegion(LineRows(1).adjusted(0, -1, 0, 1));
    row("a line in two rows", wrapped, QRegion(LineRows(1).adjusted(0, -1, 0, 1)));

    // Without an edit: what the widget asks for, less what reaches
    // beyond a line.
    Case caret;
    caret.asked = Typed(1);
    row("a caret moved within a line", caret, LineRows(1));
    Case lone;
    lone.asked = QRegion(10, 40, 2, 1);
    row("a lone row of one pixel", lone, lone.asked);
    Case part;
    part.asked = QRegion(30, 20, 20, 10);
    row("part of a line", part, part.asked);
    Case beyond;
    beyond.asked = QRegion(LineRows(1).adjusted(0, -3, 0, 3));
    row("more than two pixels beyond the line", beyond, beyond.asked);
    Case across;
    across.asked = QRegion(0, 10, kWidth, 20);
    row("across two lines", across, across.asked);
    Case below;
    below.asked = QRegion(0, 80, kWidth, 19);
    row("below the last line", below, below.asked);
    Case two = TypedAt(20);
    two.asked = QRegion(LineRows(1).adjusted(0, -1, 0, 1)) + QRegion(LineRows(3).adjusted(0, -1, 0, 1));
    row("two lines asked for", two, QRegion(LineRows(1)) + QRegion(LineRows(3)));
    row("nothing asked for", Case(), QRegion());
}

void TestRepaintPlan::planned()
{
    QFETCH(Case, c);
    PaintGeometry geometry;
    for (int n = 0; n < 4; ++n) {
        PlanLine line{n, qreal(kHeight * n), qreal(kHeight), 1, false};
        if (n == 1) {
            line.rows = c.rows;
            line.composing = c.composing;
        }
        geometry.lines.push_back(line);
    }
    geometry.selected = c.selected;
    geometry.edited = EditedLine{c.oneGlyphEach, c.runs, qreal(kHeight), XOf};
    const RepaintPlan plan = Plan(c.asked, geometry, c.edit, c.painted);
    QCOMPARE(plan.paint, c.expected);
}

void TestRepaintPlan::editsNoted()
{
    // Edits within one line keep the first place edited; an edit on
    // another line gives up trimming for good.
    EditNote note;
    note.Add(3, 9);
    note.Add(3, 4);
    note.Add(3, 7);
    QCOMPARE(note.line, 3);
    QCOMPARE(note.position, 4);
    QVERIFY(!note.untrimmed);
    note.Add(4, 0);
    QVERIFY(note.untrimmed);
    note.Add(3, 2);
    QVERIFY(note.untrimmed);
    EditNote unknown;
    unknown.Add(-1, 0);
    QVERIFY(unknown.untrimmed);
}

QTEST_GUILESS_MAIN(TestRepaintPlan)
#include "tst_repaint_plan.moc"

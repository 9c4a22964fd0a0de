#pragma once

#include "editor/block_data.h"

#include <QRegion>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// What a paint of the text area draws, and what of the area asked for keeps
// what it shows, decided from plain facts about the view: no widget. The
// text area gathers the facts, asks for the plan and draws what it says.

// A line shown that reaches the area asked for, in viewport coordinates.
struct PlanLine {
    int number = 0;  // its block's number
    qreal top = 0;
    qreal height = 0;
    int rows = 1;            // the rows it is laid out in
    bool composing = false;  // an input method's text stands in it
};

// The line the edits since the last paint were on, as it is now.
struct EditedLine {
    // Every character of it has a glyph of its own, left to right, or (a
    // tab) none.
    bool oneGlyphEach = false;
    std::span<const ColouredRun> runs;  // its coloured runs
    qreal rowHeight = 0;
    // Where the place before a character of it is drawn, viewport x.
    std::function<qreal(int character)> xOf;
};

struct PaintGeometry {
    // The lines shown that reach the rows asked for, top to bottom.
    std::vector<PlanLine> lines;
    bool selected = false;  // something selected or marked now
    // Of the edited line, when it is among `lines`.
    std::optional<EditedLine> edited;
};

// The edits since the last paint.
struct EditNote {
    int line = -1;           // the block all of them were within
    int position = 0;        // the first one's place within it
    bool untrimmed = false;  // more than one line, or a line not known

    // An edit at `position` within `line` (that stays within it).
    void Add(int line, int position);
};

// What the view showed at the last paint.
struct PaintedSnapshot {
    int caretLine = -1;             // the caret's block
    std::vector<ColouredRun> runs;  // the caret line's coloured runs
    bool selected = false;          // something selected or marked
};

struct RepaintPlan {
    // What the paint draws; the rest of the area asked for keeps what it
    // shows.
    QRegion paint;
};

// The repaint of one line reaches a pixel or two into the lines beside it
// (the widget widens it by a pixel and rounds it out), and a caret's old and
// new places a pixel beyond its line: nothing changed there, and painting
// them would draw the neighbouring lines once more; the plan keeps them.
// A typed line is painted from where the edit changed it, when what stands
// before the edit looks as it did at the last paint.
RepaintPlan Plan(const QRegion& asked, const PaintGeometry& geometry, const EditNote& edit,
                 const PaintedSnapshot& painted);

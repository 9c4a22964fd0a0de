#pragma once

#include <QTextBlockUserData>
#include <QtGlobal>

#include <vector>

// A stretch of a line that the text area draws in a colour of its own:
// characters [start, start + length) of the line, `colourClass` the class of
// what they are (a tag name, a value, a comment, …), which indexes the text
// area's run colours (TextArea::SetRunColours).
struct ColouredRun {
    int start;
    int length;
    quint8 colourClass;
};

// Everything the editor keeps per line of the text area. A block has a single
// user-data slot, so every per-block fact lives in this one class: today the
// highlighter's state carried from line to line and its coloured runs. (The
// line-end and spelling exceptions are marks in the characters' formats,
// which the undo history keeps, not here.)
class BlockData : public QTextBlockUserData {
public:
    // --- Highlighter (highlight/): the HTML scanner's state around this line.
    // `highlightExit` was computed from this line's current text starting in
    // `highlightEntry` when `highlightValid` is set; an edit of the line clears
    // it. The entry is right when the line above is known (see HtmlStates).
    quint32 highlightEntry = 0;
    quint32 highlightExit = 0;
    bool highlightValid = false;
    // `colouredRuns` were made from this text, for this start state, when
    // `highlightColoured` is set; an edit of the line clears it. The text
    // area draws the runs (ascending, not overlapping) over its own layout
    // of the line, which they never change.
    bool highlightColoured = false;
    quint32 highlightColouredEntry = 0;
    std::vector<ColouredRun> colouredRuns;
};

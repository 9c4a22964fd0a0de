#pragma once

#include <QTextBlockUserData>
#include <QtGlobal>

// Everything the editor keeps per line of the text area. A block has a single
// user-data slot, so every per-block fact (the line-end model's exceptions,
// the highlighter's state carried from line to line) lives in this one class.
class BlockData : public QTextBlockUserData {
public:
    // --- Highlighter (highlight/): the HTML scanner's state around this line.
    // `highlightExit` was computed from this line's current text starting in
    // `highlightEntry` when `highlightValid` is set; an edit of the line clears
    // it. The entry is right when the line above is known (see HtmlStates).
    quint32 highlightEntry = 0;
    quint32 highlightExit = 0;
    bool highlightValid = false;
    // The colours in the line's layout were made from this text, for this
    // start state and colour scheme; -1 when the layout holds none.
    int highlightScheme = -1;
    quint32 highlightSchemeEntry = 0;
};

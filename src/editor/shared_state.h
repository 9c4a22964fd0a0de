#pragma once

#include "document/document_codec.h"

#include <QString>

// The editor's shared variables, alive for the whole run. Flags keep the 0 / 1
// integer form in which every reader tests them.
struct SharedState {
    QString CurrentFile;   // the file most recently named to the editor
    QString SavedPath;     // the target of overwrite save; empty = none
    int Modified = 0;      // the text changed since it was read, created or saved
    QString StartupFile;   // the start-up file setting as read at start-up
    QString InputText;     // the answer of the last input prompt
    int ColorTarget = 0;   // the field the colour picker's OK fills (1 to 6)
    int AutoCreating = 0;  // an automatic page creation is under way
    int ToolboxOn = 0;     // the palette is switched on
    int AutoHideOn = 0;    // the palette hides by the pointer's position
    // The View and Settings menus' switches (shell/view_switches).
    int HighlightOn = 1;    // source colours
    int LineNumbersOn = 1;  // the line-number gutter
    int CloseTagsOn = 1;    // "</" completes the open element
    int CaretInside = 0;    // a wrap with nothing selected leaves the caret between its tags
    int CheckOnSave = 0;    // every successful save checks the page's HTML

    // Find state.
    QString FindText;
    int FindMatchCase = 0;
    int FindDirection = 0;  // 1 downwards, 0 upwards
    qsizetype FindStart = 0;
    int FindReset = 0;

    // The encoding the document was read in; new documents use CP932.
    TextEncoding DocumentEncoding = TextEncoding::Cp932;
    // The line-end style of the document, as the text area writes new breaks
    // (TextArea::DocumentLineEnd); new documents use CR LF.
    LineEnd DocumentLineEnd = LineEnd::CrLf;
};

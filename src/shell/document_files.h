#pragma once

#include <QStringList>

class Editor;

// Reads `CurrentFile` into the text area. A file that cannot be read leaves
// the not-found text in the text area instead; no message is shown.
void ReadDocument(Editor& editor);
// Files dropped onto the text area: the last of them is opened.
void DropFiles(Editor& editor, const QStringList& paths);
// Asked when the main window is to close; false keeps it open.
bool QueryCloseMainWindow(Editor& editor);

// The text shown in place of a document that could not be read.
extern const QString kNotFoundText;

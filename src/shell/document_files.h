#pragma once

#include "document/document_codec.h"

#include <QStringList>

#include <optional>

class Editor;

// The document's life on disk: reading it at start-up and on a drop, the File
// menu's New, Open, Save, Save As and Exit, and the question before the main
// window closes. Each of the four questions asks only when the document is
// modified; answering Yes runs Save As, and when that save is cancelled or
// fails the operation is abandoned, so no unsaved text is thrown away.
// The file a document was read from or saved to is watched (FileWatch), and
// every save over it first asks when another program changed it.

// Reads `CurrentFile` into the text area. A file that cannot be read leaves
// a text in its place instead, no message: the not-found text when there is
// no such file, else why it could not be read. Returns whether it was read.
// The read runs off the GUI thread while the window keeps running; a read
// the user cancels leaves an empty untitled document and says so.
bool ReadDocument(Editor& editor);
// As ReadDocument, but returns at once; the document arrives later.
void StartReadingDocument(Editor& editor);
// Files dropped onto the text area: the last of them is opened, after asking
// to save a modified document, once the drop itself has ended.
void DropFiles(Editor& editor, const QStringList& paths);
// Reads `SavedPath` again after another program changed it, without asking
// to save: the user has chosen to give up the document's changes. The file
// is read in encoding when one is given, else as its bytes call for; the
// caret stays on its line.
void ReloadDocument(Editor& editor, std::optional<TextEncoding> encoding);
// Asked when the main window is to close; false keeps it open.
bool QueryCloseMainWindow(Editor& editor);

// File menu commands.
void NewDocument(Editor& editor);
void OpenDocument(Editor& editor);
// Open without its dialog: the save question, then path is read as Open reads it.
void OpenDocumentFile(Editor& editor, const QString& path);
void SaveDocument(Editor& editor);
void SaveDocumentAs(Editor& editor);
void ExitProgram(Editor& editor);

// How an overwrite save ended, for the commands that save before they go on.
enum class SaveOutcome {
    Saved,     // written to `SavedPath`
    NoTarget,  // the document has no file yet: "上書きできません" was shown
    Failed,    // not written: the user declined the UTF-8 save, or the write failed (reported)
};
// `SaveDocument`, telling how it ended.
SaveOutcome SaveDocumentWithOutcome(Editor& editor);

// The text shown in place of a document that could not be read.
extern const QString kNotFoundText;

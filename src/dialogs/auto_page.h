#pragma once

#include <QString>

class BodyColorDialog;
class Editor;

// The title prompt, the body colours dialog's OK and the automatic page:
// `AutoCreatePage` replaces the document by the start of a skeleton page and
// asks for the title; the body colours dialog's OK completes it.
// `AutoCreating` is 1 in between.

// Asks for a title (the selection as default, stored in `InputText`). Outside
// an automatic creation it inserts a title tag; during one it inserts the head
// block (when the title is not empty) and opens the body colours dialog.
void InsertTitle(Editor& editor);
// After the user confirms, replaces the document by the start of a new page
// (one step that Undo takes back) and runs InsertTitle in the automatic mode.
void AutoCreatePage(Editor& editor);

// Hides the palette and shows the body colours dialog (brought forward with
// its contents when it is open).
void ShowBodyColorDialog(Editor& editor);
// Shows the body colours dialog without touching the palette. Its OK inserts
// the body tag at the caret; during an automatic page creation it also writes
// the heading and the end of the page, and the creation is over.
BodyColorDialog& OpenBodyColorDialog(Editor& editor);
// What the body colours dialog's OK does with its tag.
void TakeBodyTag(Editor& editor, const QString& bodyTag);

// The pieces of the automatic page after the body tag: the centred heading and
// rule, then the preformatted body and the end of the page.
QString AutoPageHeading(const QString& heading);
QString AutoPageEnding();

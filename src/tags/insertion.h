#pragma once

#include <QString>
#include <QStringView>

#include <span>

class Editor;

// The insertion primitives of the tag commands. A command's markup passes
// through them: its element and attribute names are written in the case the
// page's tags use (TagsInPageCase), its values as they are. A command marks
// the user's text in its markup with UserText; the selection a wrap keeps is
// never touched.

// Puts a command's markup in place of the selection of the text area (at
// the caret when nothing is selected); the caret ends after it and the text
// area has the focus.
void InsertAtCaret(Editor& editor, const QString& markup);
// Puts a command's open and close markup around the selected text, through
// InsertAtCaret. With nothing selected and `CaretInside` set, the caret ends
// between the two.
void WrapSelection(Editor& editor, const QString& open, const QString& close);
// As WrapSelection, but leaves the focus where it is.
void WrapSelectionInPlace(Editor& editor, const QString& open, const QString& close);

// The same for text that is already as it must be written (a command that
// joins its cased markup with the user's text, TagsInPageCase).
void InsertAsWritten(Editor& editor, const QString& text);
void WrapAsWritten(Editor& editor, const QString& open, const QString& close);

// The length text takes in the document: its CR LF breaks are written in the
// document's line-end style, one character each in an LF document.
qsizetype DocumentLength(const Editor& editor, QStringView text);

// The pattern with %1 to %3 replaced by the answers; the answers themselves
// are not searched for markers again.
QString FillAnswers(QStringView pattern, std::span<const QString> answers);

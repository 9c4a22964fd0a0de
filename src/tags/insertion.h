#pragma once

#include <QString>
#include <QStringView>

class Editor;

// Puts text in place of the selection of the text area (at the caret when
// nothing is selected); the caret ends after it and the text area has the focus.
void InsertAtCaret(Editor& editor, const QString& text);
// Puts open and close around the selected text, through InsertAtCaret. With
// nothing selected and `CaretInside` set, the caret ends between the two.
void WrapSelection(Editor& editor, const QString& open, const QString& close);
// The length text takes in the document: its CR LF breaks are written in the
// document's line-end style, one character each in an LF document.
qsizetype DocumentLength(const Editor& editor, QStringView text);
// As WrapSelection, but leaves the focus where it is.
void WrapSelectionInPlace(Editor& editor, const QString& open, const QString& close);

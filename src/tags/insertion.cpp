/*
 * Edits by replacing the text area's selection; the focus is set as a separate last step.
 */
#include "tags/insertion.h"

#include "editor/editor.h"
#include "editor/text_area.h"

void InsertAtCaret(Editor& editor, const QString& text)
{
    TextArea& text1 = editor.Text1();
    text1.SetSelText(text);
    text1.SetFocus();
}

qsizetype DocumentLength(const Editor& editor, QStringView text)
{
    // Each CR LF counts one less in an LF document: a text of 5 characters with one break takes 4.
    const qsizetype breaks = editor.state.DocumentLineEnd == LineEnd::Lf ? text.count(u"\r\n") : 0;
    return text.size() - breaks;
}

void WrapSelectionInPlace(Editor& editor, const QString& open, const QString& close)
{
    TextArea& text1 = editor.Text1();
    const QString selected = text1.SelText();
    text1.SetSelText(open + selected + close);
    // The caret stands after close here; a closing B tag moves it back by 4.
    if (selected.isEmpty() && editor.state.CaretInside == 1)
        text1.SetSelStart(text1.SelStart() - DocumentLength(editor, close));
}

void WrapSelection(Editor& editor, const QString& open, const QString& close)
{
    WrapSelectionInPlace(editor, open, close);
    editor.Text1().SetFocus();
}

#include "tags/insertion.h"

#include "editor/editor.h"
#include "editor/text_area.h"

void InsertAtCaret(Editor& editor, const QString& text)
{
    TextArea& text1 = editor.Text1();
    text1.SetSelText(text);
    text1.SetFocus();
}

void WrapSelection(Editor& editor, const QString& open, const QString& close)
{
    InsertAtCaret(editor, open + editor.Text1().SelText() + close);
}

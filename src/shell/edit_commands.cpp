/*
 * Undo and redo first ask the text area whether there is a step to take; cut, copy and paste move
 * strings between its selection and the platform's clipboard.
 */
#include "shell/edit_commands.h"

#include "editor/editor.h"
#include "editor/text_area.h"

void UndoEdit(Editor& editor)
{
    TextArea& text1 = editor.Text1();
    if (text1.CanUndo())
        text1.Undo();
}

void RedoEdit(Editor& editor)
{
    TextArea& text1 = editor.Text1();
    if (text1.CanRedo())
        text1.Redo();
}

void CutSelection(Editor& editor)
{
    TextArea& text1 = editor.Text1();
    // Copied first, because replacing the selection with an empty string removes it.
    editor.platform.SetClipboardText(text1.SelText());
    if (text1.SelLength() > 0)
        text1.SetSelText(QString());
}

void CopySelection(Editor& editor) { editor.platform.SetClipboardText(editor.Text1().SelText()); }

void PasteClipboard(Editor& editor) { editor.Text1().SetSelText(editor.platform.ClipboardText()); }

void SelectAll(Editor& editor)
{
    TextArea& text1 = editor.Text1();
    text1.SetSelection(0, text1.TextLength());
    text1.SetFocus();
}

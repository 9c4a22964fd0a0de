/*
 * Turns Ctrl+Enter and Alt+Enter into tag commands; Enter without them, and other keys, do nothing
 * here.
 */
#include "tags/enter_keys.h"

#include "tags/fixed_tags.h"

void HandleTextKeyDown(Editor& editor, int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (modifiers & Qt::ControlModifier)
        InsertLineBreak(editor);
    else if (modifiers & Qt::AltModifier)
        InsertParagraph(editor);
}

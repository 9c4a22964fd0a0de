/*
 * Fetches the text area through form1, which must be set first.
 */
#include "editor/editor.h"

#include "shell/main_window.h"

TextArea& Editor::Text1() const { return form1->Text1(); }

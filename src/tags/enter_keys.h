#pragma once

#include <Qt>

class Editor;

// Key-down handler of the text area: Ctrl+Enter inserts "<BR>" (the text area
// then ends the line), Alt+Enter inserts "<P>" and a line break. Ctrl is tested
// first, so Ctrl+Alt+Enter is Ctrl+Enter; Shift plays no part.
void HandleTextKeyDown(Editor& editor, int key, Qt::KeyboardModifiers modifiers);

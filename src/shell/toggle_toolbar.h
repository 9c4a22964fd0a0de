#pragma once

class Editor;

// Hides or shows the main toolbar; the text area stays where it is.
void ToggleToolbar(Editor& editor);

#pragma once

class Editor;

// The switches of what the text area shows and how it helps typing. Each
// flips its menu tick, acts at once and is remembered for the next start.
void ToggleHighlight(Editor& editor);
void ToggleLineNumbers(Editor& editor);
void ToggleCloseTags(Editor& editor);

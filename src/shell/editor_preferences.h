#pragma once

class Editor;

// The Settings menu: the start-up file, the text area's font and text colour,
// and its background colour. Font and colours apply at once and are written
// to the settings store, from which the next start restores them.
void ShowStartupFileDialog(Editor& editor);
void ChooseEditorFont(Editor& editor);
void ChooseEditorBackColor(Editor& editor);
// Switches `CaretInside` (the wrapping commands' caret) and stores it.
void ToggleCaretInside(Editor& editor);

// The font dialog's options: screen and printer fonts, the effects and colour
// controls, no initial style selection.
inline constexpr int kEditorFontDialogFlags = 0x100103;

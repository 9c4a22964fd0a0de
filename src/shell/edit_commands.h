#pragma once

class Editor;

// The Edit menu's commands on the text area.
void UndoEdit(Editor& editor);
void RedoEdit(Editor& editor);
void CutSelection(Editor& editor);
void CopySelection(Editor& editor);
void PasteClipboard(Editor& editor);
void SelectAll(Editor& editor);

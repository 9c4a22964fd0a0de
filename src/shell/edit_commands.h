#pragma once

class Editor;

// The Edit menu's commands on the text area, and its change handler.
void UndoEdit(Editor& editor);
void CutSelection(Editor& editor);
void CopySelection(Editor& editor);
void PasteClipboard(Editor& editor);
void SelectAll(Editor& editor);
// Runs on every change of the text: Undo's enabled state follows the text
// area, and the document is marked modified.
void UpdateUndoState(Editor& editor);

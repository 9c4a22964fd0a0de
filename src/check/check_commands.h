#pragma once

class CheckPanel;
class Editor;

// The panel of the editor (made by the main window, which keeps it in
// `Editor::checkPanel`).
CheckPanel& CheckPanelOf(Editor& editor);

// HTML menu: opens the panel and checks the document as it stands.
void CheckDocument(Editor& editor);
// View menu: shows or hides the panel.
void ToggleCheckPanel(Editor& editor);
// Called after every successful save: checks when `CheckOnSave` is 1.
void CheckAfterSave(Editor& editor);

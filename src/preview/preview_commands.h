#pragma once

class Editor;

// View menu: shows or hides the live preview pane.
void ToggleLivePreview(Editor& editor);

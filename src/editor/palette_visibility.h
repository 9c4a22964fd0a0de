#pragma once

class Editor;
class ToolPalette;

// When the tool palette is shown or hidden. Every operation creates the
// palette first when it does not exist (closed, or never shown yet).

// Makes the palette invisible; `ToolboxOn` and the menu ticks stay.
void HidePalette(Editor& editor);
// Shows the palette whether it is switched on or not.
void ShowPalette(Editor& editor);
// Shows the palette when it is switched on (`ToolboxOn` = 1).
void RestoreToolbox(Editor& editor);
// Closes the palette window if it exists, which switches it off.
void ClosePalette(Editor& editor);
// Puts the palette at the right edge of the whole screen, vertically centred,
// and clear of the text area's vertical scroll bar where that reaches the edge.
void DockPalette(Editor& editor);
void DockPalette(Editor& editor, ToolPalette& palette);
// The palette window, created (and shown when show is true) if need be.
ToolPalette& Palette(Editor& editor, bool show = false);
bool PaletteVisible(const Editor& editor);

// View menu commands.
void ToggleToolbox(Editor& editor);
void ToggleAutoHide(Editor& editor);

// Pointer moves and clicks over the text area.
void HandleTextMouseMove(Editor& editor, int xTwips);
void HandleTextClick(Editor& editor);

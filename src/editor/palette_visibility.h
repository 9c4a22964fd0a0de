#pragma once

class Editor;
class PaletteWindow;

// When the tool palette is shown or hidden. Every operation creates the
// palette first when it does not exist (closed, or never shown yet).

// Makes the palette invisible; `ToolboxOn` stays.
void HidePalette(Editor& editor);
// Shows the palette whether it is switched on or not, never minimized: a
// palette that kept the minimized state of the window group it belongs to
// would make the window manager minimize the group again.
void ShowPalette(Editor& editor);
// Shows the palette when it is switched on (`ToolboxOn`).
void RestoreToolbox(Editor& editor);
// Closes the palette window if it exists, which switches it off.
void ClosePalette(Editor& editor);
// Puts the palette at the right edge of the whole screen, vertically centred,
// and clear of the text area's vertical scroll bar where that reaches the edge.
void DockPalette(Editor& editor);
void DockPalette(Editor& editor, PaletteWindow& palette);
// The palette window, created (and shown when show is true) if need be.
PaletteWindow& Palette(Editor& editor, bool show = false);
bool PaletteVisible(const Editor& editor);

// View menu commands: they switch `ToolboxOn` and `AutoHideOn`, which the
// menu's ticks follow.
void ToggleToolbox(Editor& editor);
void ToggleAutoHide(Editor& editor);

// Pointer moves and clicks over the text area.
void HandleTextMouseMove(Editor& editor, int xTwips);
void HandleTextClick(Editor& editor);

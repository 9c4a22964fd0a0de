#pragma once

#include <span>

// The palette's tabs and the buttons of each tab's toolbar, left to right.
// A button runs the command of its id (the action of that id); buttons with
// an empty key are kept hidden.
struct PaletteButtonRow {
    const char* key;          // the button's key: its object name and picture
    const char16_t* command;  // the id of the command it runs
    const char16_t* tooltip;  // u"" for none
};

struct PaletteTabRow {
    const char16_t* caption;
    int toolbarIndex;  // index of the toolbar in the control array `Toolbar1`
    std::span<const PaletteButtonRow> buttons;
};

std::span<const PaletteTabRow> PaletteTabs();

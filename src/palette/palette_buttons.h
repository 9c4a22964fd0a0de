#pragma once

#include <span>

// The palette's tabs and the buttons of each tab's toolbar, left to right.
// Buttons with an empty key are kept hidden.
struct PaletteButtonRow {
    const char* key;
    const char16_t* tooltip;  // u"" for none
};

struct PaletteTabRow {
    const char16_t* caption;
    int toolbarIndex;  // index of the toolbar in the control array `Toolbar1`
    std::span<const PaletteButtonRow> buttons;
};

std::span<const PaletteTabRow> PaletteTabs();

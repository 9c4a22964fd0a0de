#pragma once

#include <span>

// The buttons of the main window's toolbar, left to right. A click runs the
// command of the button's key.
struct ToolbarButtonRow {
    const char* key;
    const char16_t* tooltip;  // u"" for none
};

std::span<const ToolbarButtonRow> MainToolbarButtons();

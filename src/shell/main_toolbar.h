#pragma once

#include <span>

// The buttons of the main window's toolbar, left to right: each places the
// action of its command, whose picture and tooltip it shows.
struct ToolbarButtonRow {
    const char* key;          // the button's key, as tests and readers find it
    const char16_t* command;  // the id of the command it runs
};

std::span<const ToolbarButtonRow> MainToolbarButtons();

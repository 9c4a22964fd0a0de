#pragma once

#include "shell/editor.h"

#include <span>

// The main window's menu tree as data, in menu order. Level 1 items sit on
// the menu bar; each item's parent is the nearest earlier item one level up.
enum class MenuInitial { Enabled, Disabled, Ticked };

struct MenuItemSpec {
    int level;
    const char16_t* parent;   // name of the parent item; u"" on the menu bar
    const char16_t* name;     // object name of the action
    const char16_t* caption;  // "-" for a separator
    const char* shortcut;     // QKeySequence text, "" for none
    MenuInitial initial;
    Command run;              // nullptr for a submenu or a separator
};

std::span<const MenuItemSpec> MenuTable();

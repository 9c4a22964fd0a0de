#pragma once

#include "editor/editor.h"

#include <span>

// Every command of the program, one row each: the action the registry makes
// from it is what the menu tree, the main toolbar and the palette place.
struct CommandRow {
    const char16_t* id;       // the action's object name, as the menu tree and buttons name it
    const char16_t* caption;  // as the menu shows it, with its access key
    Command run = nullptr;
    const char* shortcut = "";  // QKeySequence text, "" for none
    const char* shortcut2 = "";  // a second key for the same command, "" for none
    bool checkable = false;
    // Items of one group are radio items: one of them is ticked. nullptr for
    // commands of no group.
    const char16_t* group = nullptr;
    const char* icon = "";          // the picture's name in :/icons, "" for none
    const char16_t* tooltip = u"";  // "" for the caption's text
};

std::span<const CommandRow> CommandTable();

#pragma once

#include "shell/menu_items.h"

#include <span>

// The main window's menu tree as data, in menu order. Level 1 rows sit on the
// menu bar; a row's parent is the nearest earlier menu row one level up. An
// item places the action of the command whose id is its name; an encodings
// row places the items of its menu in kEncodingItems (menu_items.h), in order.
enum class MenuKind { Menu, Item, Separator, ReopenEncodings, SaveEncodings, NewDocumentEncodings };

struct MenuRow {
    int level;
    MenuKind kind;
    const char16_t* name;           // a command id, or the object name of a menu or separator
    const char16_t* caption = u"";  // a menu's caption; an item shows its command's
};

std::span<const MenuRow> MenuTable();

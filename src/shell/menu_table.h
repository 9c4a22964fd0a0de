#pragma once

#include "editor/editor.h"

#include <span>

// The main window's menu tree as data, in menu order. Level 1 rows sit on the
// menu bar; a row's parent is the nearest earlier menu row one level up.
enum class MenuKind { Menu, Item, Separator };
enum class MenuInitial { Enabled, Disabled, Ticked };

struct MenuRow {
    int level;
    MenuKind kind;
    const char16_t* name;      // object name of the action (or of the menu's action)
    const char16_t* caption;   // empty for a separator
    const char* shortcut = "";  // QKeySequence text, "" for none
    MenuInitial initial = MenuInitial::Enabled;
    bool checkable = false;
    Command run = nullptr;     // every item has one; menus and separators none
};

std::span<const MenuRow> MenuTable();

// The items that other code finds by name.
namespace menu_items {
inline constexpr char16_t Undo[] = u"元に戻す";
inline constexpr char16_t Toolbox[] = u"ツールボックス";
inline constexpr char16_t AutoHide[] = u"自動的に隠す";
inline constexpr char16_t Toolbar[] = u"ツールバー";
inline constexpr char16_t Highlight[] = u"色分け表示";
inline constexpr char16_t LineNumbers[] = u"行番号";
inline constexpr char16_t CloseTags[] = u"終了タグを自動で閉じる";
inline constexpr char16_t CaretInside[] = u"空のタグの間にカーソルを置く";
inline constexpr char16_t CheckPanel[] = u"チェック結果";
inline constexpr char16_t CheckOnSave[] = u"保存時に文法チェック";
}  // namespace menu_items

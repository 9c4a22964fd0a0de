#pragma once

#include "editor/editor.h"
#include "editor/settings_keys.h"

#include <span>

// The on/off switches of the View and Settings menus, as one table: the
// shared state holds each switch (the only truth), its menu item shows it
// with a tick, the settings store keeps it as 1 or 0, and apply puts it into
// effect in the windows.
struct SwitchRow {
    const char16_t* item;    // the menu item's name
    SettingKey key;
    int SharedState::*field;
    void (*apply)(Editor&);  // after the state changed (at start-up too); may be null
};

std::span<const SwitchRow> Switches();

// Flips the switch of the menu item, stores it and applies it.
void ToggleSwitch(Editor& editor, const char16_t* item);
// Reads every switch from the settings store at start-up; a value other
// than 1 or 0 leaves the switch as it is.
void LoadSwitches(Editor& editor);
// Sets every switch's menu tick from the state.
void ShowSwitchTicks(Editor& editor);

void ToggleHighlight(Editor& editor);
void ToggleLineNumbers(Editor& editor);
void ToggleCloseTags(Editor& editor);
void ToggleCaretInside(Editor& editor);
void ToggleCheckOnSave(Editor& editor);

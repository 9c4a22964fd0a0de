#pragma once

#include "editor/editor.h"
#include "editor/settings_keys.h"

#include <span>

// The on/off switches of the View and Settings menus, as one table: the
// shared state holds each switch (the only truth, which the menu ticks and
// the windows follow through its signal) and the settings store keeps it as
// 1 or 0.
struct SwitchRow {
    const SettingKey* key;
    bool (*get)(const SharedState&);
    void (*set)(SharedState&, bool);
};

std::span<const SwitchRow> Switches();

// Flips the switch stored under the key and stores it.
void ToggleSwitch(Editor& editor, const SettingKey& key);
// Reads every switch from the settings store at start-up; a value other
// than 1 or 0 leaves the switch as it is.
void LoadSwitches(Editor& editor);

void ToggleHighlight(Editor& editor);
void ToggleLineNumbers(Editor& editor);
void ToggleCloseTags(Editor& editor);
void ToggleStatusBar(Editor& editor);
void ToggleCaretInside(Editor& editor);
void ToggleCheckOnSave(Editor& editor);

#pragma once

#include "editor/editor.h"

#include <QStringView>
#include <span>

// Where button keys meet commands: one ordered list per toolbar. The first
// entry whose key equals the clicked key (whole, case-sensitive) runs; an
// unknown or empty key runs nothing.
struct KeyCommand {
    const char* key;
    Command run;
};

std::span<const KeyCommand> PaletteDispatch();
std::span<const KeyCommand> MainToolbarDispatch();

// Runs the command of a key; false when the list has none for it.
bool RunKey(std::span<const KeyCommand> table, Editor& editor, QStringView key);
bool RunPaletteKey(Editor& editor, QStringView key);
bool RunMainToolbarKey(Editor& editor, QStringView key);

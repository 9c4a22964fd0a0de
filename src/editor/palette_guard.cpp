/*
 * Hides the palette on construction; the destructor then acts on exit_, so the last call of
 * KeepHidden or ShowOnExit decides. The Editor must outlive the guard.
 */
#include "editor/palette_guard.h"

#include "editor/palette_visibility.h"

PaletteGuard::PaletteGuard(Editor& editor) : editor_(editor) { HidePalette(editor_); }

PaletteGuard::~PaletteGuard()
{
    switch (exit_) {
    case Exit::Restore:
        RestoreToolbox(editor_);
        break;
    case Exit::Show:
        ShowPalette(editor_);
        break;
    case Exit::KeepHidden:
        break;
    }
}

void PaletteGuard::KeepHidden() { exit_ = Exit::KeepHidden; }

void PaletteGuard::ShowOnExit() { exit_ = Exit::Show; }

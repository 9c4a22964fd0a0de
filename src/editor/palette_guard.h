#pragma once

class Editor;

// Hides the tool palette for the length of a command and brings it back
// (`RestoreToolbox`: shown when it is switched on) on every way out of the
// scope. A command whose window keeps the palette away until that window
// closes calls KeepHidden; one that shows the palette whether it is switched
// on or not calls ShowOnExit.
class PaletteGuard {
public:
    explicit PaletteGuard(Editor& editor);
    ~PaletteGuard();
    PaletteGuard(const PaletteGuard&) = delete;
    PaletteGuard& operator=(const PaletteGuard&) = delete;

    // The palette stays hidden when the scope ends.
    void KeepHidden();
    // The palette is shown when the scope ends, even when switched off.
    void ShowOnExit();

private:
    enum class Exit { Restore, KeepHidden, Show };

    Editor& editor_;
    Exit exit_ = Exit::Restore;
};

#include "editor/palette_visibility.h"

#include "editor/editor.h"
#include "editor/palette_window.h"

namespace {

constexpr int kAutoHideLineTwips = 7000;

}  // namespace

PaletteWindow& Palette(Editor& editor, bool show)
{
    if (!editor.form2) {
        Q_ASSERT(editor.createPalette);
        editor.form2 = editor.createPalette(show);
    }
    return *editor.form2;
}

bool PaletteVisible(const Editor& editor) { return editor.form2 && editor.form2->isVisible(); }

void HidePalette(Editor& editor) { Palette(editor).hide(); }

void ShowPalette(Editor& editor)
{
    PaletteWindow& palette = Palette(editor, true);
    palette.setWindowState(palette.windowState() & ~Qt::WindowMinimized);
    palette.show();
}

void RestoreToolbox(Editor& editor)
{
    if (editor.state.ToolboxOn == 1)
        ShowPalette(editor);
}

void ClosePalette(Editor& editor)
{
    if (editor.form2)
        editor.form2->close();
}

void DockPalette(Editor& editor, PaletteWindow& palette)
{
    const QRect screen = editor.platform.ScreenGeometry();
    const QSize outer = palette.OuterSize();
    // A window's position is that of its frame's top left.
    palette.move(QPoint(screen.x() + screen.width() - outer.width(),
                               screen.y() + (screen.height() - outer.height()) / 2));
}

void DockPalette(Editor& editor) { DockPalette(editor, Palette(editor)); }

void ToggleToolbox(Editor& editor)
{
    SharedState& state = editor.state;
    if (state.ToolboxOn != 1) {
        ShowPalette(editor);
        state.ToolboxOn = 1;
    } else {
        HidePalette(editor);
        state.ToolboxOn = 0;
    }
    editor.PaletteSwitched();
}

void ToggleAutoHide(Editor& editor)
{
    SharedState& state = editor.state;
    if (state.AutoHideOn != 1) {
        // The next pointer move over the text area decides the visibility.
        DockPalette(editor);
        state.AutoHideOn = 1;
    } else {
        state.AutoHideOn = 0;
        if (state.ToolboxOn == 0)
            HidePalette(editor);
        else
            ShowPalette(editor);
    }
    editor.PaletteSwitched();
}

void HandleTextMouseMove(Editor& editor, int xTwips)
{
    if (editor.state.AutoHideOn != 1)
        return;
    DockPalette(editor);
    if (xTwips < kAutoHideLineTwips)
        HidePalette(editor);
    else if (editor.state.ToolboxOn == 1)
        ShowPalette(editor);
}

void HandleTextClick(Editor& editor)
{
    if (editor.state.AutoHideOn != 1)
        RestoreToolbox(editor);
}

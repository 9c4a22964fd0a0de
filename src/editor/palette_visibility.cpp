#include "editor/palette_visibility.h"

#include "editor/editor.h"
#include "editor/palette_window.h"
#include "editor/text_area.h"

#include <QStyle>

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
    if (editor.state.ToolboxOn)
        ShowPalette(editor);
}

void ClosePalette(Editor& editor)
{
    if (editor.form2)
        editor.form2->close();
}

namespace {

// Where the docked palette's right edge goes: the screen's right edge, or the
// left edge of the text area's scroll bar column where that stands below it.
int DockingRightEdge(Editor& editor, const QRect& screen, int paletteWidth)
{
    const int screenRight = screen.x() + screen.width();
    if (!editor.text1)
        return screenRight;
    // The column of the text area's vertical scroll bar, whether or not the
    // text is long enough to show it yet: the palette stays clear of it, so
    // the text can always be scrolled with the mouse.
    const TextArea& text1 = editor.Text1();
    const int extent = text1.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &text1);
    const int barLeft = text1.mapToGlobal(QPoint(text1.width() - text1.frameWidth() - extent, 0)).x();
    if (!text1.isVisible() || barLeft >= screenRight || barLeft + extent <= screenRight - paletteWidth)
        return screenRight;
    return barLeft;
}

}  // namespace

void DockPalette(Editor& editor, PaletteWindow& palette)
{
    const QRect screen = editor.platform.ScreenGeometry();
    const QSize outer = palette.OuterSize();
    // A window's position is that of its frame's top left.
    palette.move(QPoint(DockingRightEdge(editor, screen, outer.width()) - outer.width(),
                        screen.y() + (screen.height() - outer.height()) / 2));
}

void DockPalette(Editor& editor) { DockPalette(editor, Palette(editor)); }

void ToggleToolbox(Editor& editor)
{
    SharedState& state = editor.state;
    if (!state.ToolboxOn) {
        ShowPalette(editor);
        state.ToolboxOn = true;
    } else {
        HidePalette(editor);
        state.ToolboxOn = false;
    }
}

void ToggleAutoHide(Editor& editor)
{
    SharedState& state = editor.state;
    if (!state.AutoHideOn) {
        // The next pointer move over the text area decides the visibility.
        DockPalette(editor);
        state.AutoHideOn = true;
    } else {
        state.AutoHideOn = false;
        if (!state.ToolboxOn)
            HidePalette(editor);
        else
            ShowPalette(editor);
    }
}

void HandleTextMouseMove(Editor& editor, int xTwips)
{
    if (!editor.state.AutoHideOn)
        return;
    DockPalette(editor);
    if (xTwips < kAutoHideLineTwips)
        HidePalette(editor);
    else if (editor.state.ToolboxOn)
        ShowPalette(editor);
}

void HandleTextClick(Editor& editor)
{
    if (!editor.state.AutoHideOn)
        RestoreToolbox(editor);
}

#include "editor/palette_visibility.h"

#include "palette/tool_palette.h"
#include "editor/editor.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QStyle>

namespace {

constexpr int kAutoHideLineTwips = 7000;
const QString kToolboxItem = QStringLiteral("ツールボックス");
const QString kAutoHideItem = QStringLiteral("自動的に隠す");

}  // namespace

ToolPalette& Palette(Editor& editor, bool show)
{
    if (!editor.form2)
        editor.form2 = new ToolPalette(editor, editor.form1, show);
    return *editor.form2;
}

bool PaletteVisible(const Editor& editor) { return editor.form2 && editor.form2->isVisible(); }

void HidePalette(Editor& editor) { Palette(editor).hide(); }

void ShowPalette(Editor& editor) { Palette(editor, true).show(); }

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

namespace {

// Where the docked palette's right edge goes: the screen's right edge, or the
// left edge of the text area's scroll bar column where that stands below it.
int DockingRightEdge(Editor& editor, const QRect& screen, int paletteWidth)
{
    const int screenRight = screen.x() + screen.width();
    if (!editor.form1)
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

void DockPalette(Editor& editor, ToolPalette& palette)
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
    MainWindow& form1 = editor.MainForm();
    if (!form1.IsMenuTicked(kToolboxItem)) {
        ShowPalette(editor);
        form1.SetMenuTicked(kToolboxItem, true);
        editor.state.ToolboxOn = 1;
    } else {
        HidePalette(editor);
        form1.SetMenuTicked(kToolboxItem, false);
        editor.state.ToolboxOn = 0;
    }
}

void ToggleAutoHide(Editor& editor)
{
    MainWindow& form1 = editor.MainForm();
    if (!form1.IsMenuTicked(kAutoHideItem)) {
        // The next pointer move over the text area decides the visibility.
        DockPalette(editor);
        form1.SetMenuTicked(kAutoHideItem, true);
        editor.state.AutoHideOn = 1;
    } else {
        editor.state.AutoHideOn = 0;
        form1.SetMenuTicked(kAutoHideItem, false);
        if (editor.state.ToolboxOn == 0)
            HidePalette(editor);
        else
            ShowPalette(editor);
    }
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
    if (!editor.MainForm().IsMenuTicked(kAutoHideItem))
        RestoreToolbox(editor);
}

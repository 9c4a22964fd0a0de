/*
 * Flips the main toolbar by its own hidden flag, whatever its window's state.
 */
#include "shell/toggle_toolbar.h"

#include "editor/editor.h"
#include "shell/main_window.h"

#include <QToolBar>

void ToggleToolbar(Editor& editor)
{
    MainWindow& form1 = editor.MainForm();
    form1.Toolbar1().setVisible(form1.Toolbar1().isHidden());
}

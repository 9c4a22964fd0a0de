/*
 * Shows or hides the main window's toolbar, going by the menu item's tick and turning both over
 * together.
 */
#include "palette/toggle_toolbar.h"

#include "editor/editor.h"
#include "shell/main_window.h"

#include <QToolBar>

void ToggleToolbar(Editor& editor)
{
    MainWindow& form1 = editor.MainForm();
    const QString item = QStringLiteral("ツールバー");
    const bool shown = form1.IsMenuTicked(item);
    form1.Toolbar1().setVisible(!shown);
    form1.SetMenuTicked(item, !shown);
}

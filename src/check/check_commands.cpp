/*
 * Backs the menu and save actions for the check panel, each fetching the panel from the editor at
 * the time of the call.
 */
#include "check/check_commands.h"

#include "check/check_panel.h"
#include "editor/editor.h"
#include "editor/settings_keys.h"

CheckPanel& CheckPanelOf(Editor& editor)
{
    CheckPanel* panel = editor.checkPanel.data();
    if (!panel)
        qFatal("The main window has no check panel");
    return *panel;
}

void CheckDocument(Editor& editor)
{
    CheckPanel& panel = CheckPanelOf(editor);
    if (panel.isHidden())
        panel.SetOpen(true);
    panel.StartCheck();
}

void ToggleCheckPanel(Editor& editor)
{
    CheckPanel& panel = CheckPanelOf(editor);
    panel.SetOpen(panel.isHidden());
}

void CheckAfterSave(Editor& editor)
{
    // Tests the pointer first because CheckPanelOf ends the program when no panel exists.
    if (editor.state.CheckOnSave == 1 && editor.checkPanel)
        CheckDocument(editor);
}

/*
 * Flips the pane by its own hidden flag; without a pane the program ends.
 */
#include "preview/preview_commands.h"

#include "editor/editor.h"
#include "preview/preview_panel.h"

void ToggleLivePreview(Editor& editor)
{
    PreviewPanel* panel = editor.previewPanel.data();
    if (!panel)
        qFatal("The main window has no preview pane");
    panel->SetOpen(panel->isHidden());
}

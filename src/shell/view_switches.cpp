#include "shell/view_switches.h"

#include "editor/editor.h"
#include "editor/settings_keys.h"
#include "highlight/source_view.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"

namespace {

// Flips the item's tick and stores the new state as 1 or 0.
bool Flip(Editor& editor, const char16_t* item, const SettingKey& key)
{
    MainWindow& form1 = editor.MainForm();
    const QString name = QString::fromUtf16(item);
    const bool on = !form1.IsMenuTicked(name);
    form1.SetMenuTicked(name, on);
    editor.platform.WriteSetting(key.Section(), key.Key(), on ? QStringLiteral("1") : QStringLiteral("0"));
    return on;
}

}  // namespace

void ToggleHighlight(Editor& editor)
{
    editor.MainForm().Source().SetHighlight(Flip(editor, menu_items::Highlight, settings::Highlight));
}

void ToggleLineNumbers(Editor& editor)
{
    editor.MainForm().Source().SetLineNumbers(Flip(editor, menu_items::LineNumbers, settings::LineNumbers));
}

void ToggleCloseTags(Editor& editor)
{
    editor.MainForm().Source().SetCloseTags(Flip(editor, menu_items::CloseTags, settings::CloseTags));
}

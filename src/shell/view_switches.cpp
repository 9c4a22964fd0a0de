/*
 * Keeps the on/off switches of the menus in one table, and the functions below work from its rows.
 * A toggle finds the row by menu item, changes the state field, stores it, then sets the tick and
 * runs the row's apply function, if it has one. Loading takes the same last steps with the stored
 * values. The main window and its menu actions must exist before a switch is loaded, toggled or
 * ticked.
 */
#include "shell/view_switches.h"

#include "highlight/source_view.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"

#include <QAction>
#include <array>

namespace {

const std::array kSwitches{
    SwitchRow{menu_items::Highlight, settings::Highlight, &SharedState::HighlightOn,
              [](Editor& e) { e.MainForm().Source().SetHighlight(e.state.HighlightOn == 1); }},
    SwitchRow{menu_items::LineNumbers, settings::LineNumbers, &SharedState::LineNumbersOn,
              [](Editor& e) { e.MainForm().Source().SetLineNumbers(e.state.LineNumbersOn == 1); }},
    SwitchRow{menu_items::CloseTags, settings::CloseTags, &SharedState::CloseTagsOn,
              [](Editor& e) { e.MainForm().Source().SetCloseTags(e.state.CloseTagsOn == 1); }},
    // Read by the wrapping commands and the save command themselves.
    SwitchRow{menu_items::CaretInside, settings::CaretInside, &SharedState::CaretInside, nullptr},
    SwitchRow{menu_items::CheckOnSave, settings::CheckOnSave, &SharedState::CheckOnSave, nullptr},
};

// Compares the names by their characters, so the caller's pointer need not be the table's own. An
// unknown item ends the program through qFatal.
const SwitchRow& SwitchOf(const char16_t* item)
{
    for (const SwitchRow& row : kSwitches)
        if (QStringView(row.item) == QStringView(item))
            return row;
    qFatal("No switch for the menu item %s", qUtf8Printable(QString::fromUtf16(item)));
}

void Apply(Editor& editor, const SwitchRow& row)
{
    editor.MainForm().MenuAction(QString::fromUtf16(row.item))->setChecked(editor.state.*row.field == 1);
    if (row.apply)
        row.apply(editor);
}

}  // namespace

std::span<const SwitchRow> Switches() { return kSwitches; }

void ToggleSwitch(Editor& editor, const char16_t* item)
{
    const SwitchRow& row = SwitchOf(item);
    int& on = editor.state.*row.field;
    // A value other than 1 counts as off, so it becomes 1.
    on = on == 1 ? 0 : 1;
    editor.platform.WriteSetting(row.key.Section(), row.key.Key(), QString::number(on));
    Apply(editor, row);
}

void LoadSwitches(Editor& editor)
{
    for (const SwitchRow& row : kSwitches) {
        int& on = editor.state.*row.field;
        // The current state is passed as the default value. Spaces around a stored 1 or 0 are
        // accepted.
        const QString value = editor.platform.ReadSetting(row.key.Section(), row.key.Key(), QString::number(on)).trimmed();
        if (value == QLatin1String("1") || value == QLatin1String("0"))
            on = value == QLatin1String("1") ? 1 : 0;
        // Runs for an ignored value too, so tick and windows match the state.
        Apply(editor, row);
    }
}

// Leaves the apply functions alone, so only the ticks are set again.
void ShowSwitchTicks(Editor& editor)
{
    for (const SwitchRow& row : kSwitches)
        editor.MainForm().MenuAction(QString::fromUtf16(row.item))->setChecked(editor.state.*row.field == 1);
}

void ToggleHighlight(Editor& editor) { ToggleSwitch(editor, menu_items::Highlight); }
void ToggleLineNumbers(Editor& editor) { ToggleSwitch(editor, menu_items::LineNumbers); }
void ToggleCloseTags(Editor& editor) { ToggleSwitch(editor, menu_items::CloseTags); }
void ToggleCaretInside(Editor& editor) { ToggleSwitch(editor, menu_items::CaretInside); }
void ToggleCheckOnSave(Editor& editor) { ToggleSwitch(editor, menu_items::CheckOnSave); }

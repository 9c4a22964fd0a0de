/*
 * Runs the on/off switches from one table, whose rows pair a settings key with a getter and a
 * setter on the shared state. A toggle finds its row by key, flips the state and stores the new
 * value; loading walks the whole table instead. A new switch needs a row here, or toggling it ends
 * the program.
 */
#include "shell/view_switches.h"

#include <array>

namespace {

// Field is a template argument, so the lambdas capture nothing and can convert to the plain
// function pointers that SwitchRow holds.
template <auto Field>
constexpr SwitchRow Switch(const SettingKey& key)
{
    return {&key, [](const SharedState& state) -> bool { return state.*Field; },
            [](SharedState& state, bool on) { state.*Field = on; }};
}

const std::array kSwitches{
    Switch<&SharedState::HighlightOn>(settings::Highlight),
    Switch<&SharedState::LineNumbersOn>(settings::LineNumbers),
    Switch<&SharedState::CloseTagsOn>(settings::CloseTags),
    Switch<&SharedState::StatusBarOn>(settings::StatusBar),
    Switch<&SharedState::CaretInside>(settings::CaretInside),
    Switch<&SharedState::CheckOnSave>(settings::CheckOnSave),
};

const SwitchRow& SwitchOf(const SettingKey& key)
{
    // Keys are compared by address, not by text: the caller must pass the very settings object
    // named in the table, as a copy with equal text finds no row.
    for (const SwitchRow& row : kSwitches)
        if (row.key == &key)
            return row;
    qFatal("No switch for the setting %s", key.key);
}

QString SettingText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

std::span<const SwitchRow> Switches() { return kSwitches; }

void ToggleSwitch(Editor& editor, const SettingKey& key)
{
    const SwitchRow& row = SwitchOf(key);
    const bool on = !row.get(editor.state);
    row.set(editor.state, on);
    editor.platform.WriteSetting(key.Section(), key.Key(), SettingText(on));
}

void LoadSwitches(Editor& editor)
{
    for (const SwitchRow& row : kSwitches) {
        // The switch's present value is the fallback, so a key that was never stored leaves the
        // switch unchanged. After trimming, " 1 " counts as on, while "true" is ignored.
        const QString value =
            editor.platform.ReadSetting(row.key->Section(), row.key->Key(), SettingText(row.get(editor.state)))
                .trimmed();
        if (value == QLatin1String("1") || value == QLatin1String("0"))
            row.set(editor.state, value == QLatin1String("1"));
    }
}

void ToggleHighlight(Editor& editor) { ToggleSwitch(editor, settings::Highlight); }
void ToggleLineNumbers(Editor& editor) { ToggleSwitch(editor, settings::LineNumbers); }
void ToggleCloseTags(Editor& editor) { ToggleSwitch(editor, settings::CloseTags); }
void ToggleStatusBar(Editor& editor) { ToggleSwitch(editor, settings::StatusBar); }
void ToggleCaretInside(Editor& editor) { ToggleSwitch(editor, settings::CaretInside); }
void ToggleCheckOnSave(Editor& editor) { ToggleSwitch(editor, settings::CheckOnSave); }

/*
 * Keeps the letter case chosen for written tags in step between the shared state, the settings
 * store and the menu. One table ties each case to its menu item and its stored word; the
 * conversions both ways and the ticks all read it. Choosing a case sets the state, whose change
 * signal moves the ticks, and then writes the word to the settings.
 */
#include "shell/tag_case_setting.h"

#include "editor/settings_keys.h"
#include "highlight/source_view.h"
#include "shell/action_registry.h"
#include "shell/main_window.h"
#include "shell/new_template.h"
#include "tags/tag_case.h"

#include <QAction>

namespace {

struct CaseItem {
    TagCase letterCase;
    const char16_t* id;
    QStringView name;
};

// The last column is what the settings store holds, so a changed word would no longer match
// settings already written.
const std::array kCaseItems{
    CaseItem{TagCase::Page, menu_items::TagCasePage, u"auto"},
    CaseItem{TagCase::Upper, menu_items::TagCaseUpper, u"upper"},
    CaseItem{TagCase::Lower, menu_items::TagCaseLower, u"lower"},
};

QAction& ActionOf(const ActionRegistry& registry, const char16_t* id)
{
    QAction* action = registry.Action(QString::fromUtf16(id));
    if (!action)
        qFatal("No command has the id %s", qUtf8Printable(QString::fromUtf16(id)));
    return *action;
}

}  // namespace

QString TagCaseName(TagCase letterCase)
{
    for (const CaseItem& item : kCaseItems)
        if (item.letterCase == letterCase)
            return item.name.toString();
    return QString();
}

std::optional<TagCase> TagCaseFromName(QStringView name)
{
    // The match ignores letter case but not blanks: "Upper" gives TagCase::Upper, while " upper"
    // gives nullopt unless the caller trims it first, as LoadTagCaseSetting does.
    for (const CaseItem& item : kCaseItems)
        if (name.compare(item.name, Qt::CaseInsensitive) == 0)
            return item.letterCase;
    return std::nullopt;
}

void ChooseTagCase(Editor& editor, TagCase letterCase)
{
    editor.state.TagCaseSetting = letterCase;
    editor.platform.WriteSetting(settings::TagCase.Section(), settings::TagCase.Key(), TagCaseName(letterCase));
}

void LoadTagCaseSetting(Editor& editor)
{
    // The present case goes in as the fallback, so a setting that was never stored reads back as
    // what the state already holds.
    const QString value = editor.platform.ReadSetting(settings::TagCase.Section(), settings::TagCase.Key(),
                                                      TagCaseName(editor.state.TagCaseSetting));
    if (const auto letterCase = TagCaseFromName(value.trimmed()))
        editor.state.TagCaseSetting = *letterCase;
}

void BindTagCaseAndTemplate(Editor& editor, MainWindow& window, const ActionRegistry& registry)
{
    SharedState& state = editor.state;
    const auto tickCase = [&state, &registry] {
        for (const CaseItem& item : kCaseItems)
            ActionOf(registry, item.id).setChecked(state.TagCaseSetting == item.letterCase);
    };
    QObject::connect(&state, &SharedState::TagCaseSettingChanged, &window, tickCase);
    // Connecting does not replay the present value, so the ticks are set once by hand.
    tickCase();
    const auto tickTemplate = [&state, &registry] {
        ActionOf(registry, menu_items::ClassicTemplate).setChecked(state.NewTemplate == TemplateKind::Classic);
        ActionOf(registry, menu_items::Html5Template).setChecked(state.NewTemplate == TemplateKind::Html5);
    };
    QObject::connect(&state, &SharedState::NewTemplateChanged, &window, tickTemplate);
    tickTemplate();
    // The case is asked for at each completed end tag, so a later change of the setting needs no
    // new binding.
    window.Source().SetEndTagName([&editor](const QString& name) { return NameInCase(name, WrittenTagCase(editor)); });
}

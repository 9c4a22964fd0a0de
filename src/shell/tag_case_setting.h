#pragma once

#include "editor/editor.h"

#include <QString>
#include <QStringView>

#include <optional>

class ActionRegistry;
class MainWindow;

namespace menu_items {
// The submenu タグの大文字・小文字 and its radio items.
inline constexpr char16_t TagCaseMenu[] = u"タグの大文字・小文字";
inline constexpr char16_t TagCasePage[] = u"ページに合わせる";
inline constexpr char16_t TagCaseUpper[] = u"大文字";
inline constexpr char16_t TagCaseLower[] = u"小文字";
}  // namespace menu_items

// The setting's text in the settings store: "auto", "upper" or "lower".
QString TagCaseName(TagCase letterCase);
std::optional<TagCase> TagCaseFromName(QStringView name);

// Sets how commands write tags, and stores it.
void ChooseTagCase(Editor& editor, TagCase letterCase);
template <TagCase C>
void TagCaseWith(Editor& editor)
{
    ChooseTagCase(editor, C);
}
// Reads the setting at start-up; an unknown value leaves it as it is.
void LoadTagCaseSetting(Editor& editor);

// Ticks the radio items of the tag case and of the new documents' template
// as the state has them, and makes completed end tags follow the case.
void BindTagCaseAndTemplate(Editor& editor, MainWindow& window, const ActionRegistry& registry);

#pragma once

#include "editor/editor.h"

#include <QStringView>
#include <span>

// The commands of today's HTML elements that wrap the selection in a fixed
// pair of tags (or, with nothing selected, put the pair at the caret), and
// the time element, which asks for its machine-readable date. The fixed ones
// ask nothing and leave the palette alone.
enum class Html5TagId {
    WrapHeader, WrapNav, WrapMain, WrapSection, WrapArticle, WrapAside, WrapFooter, WrapFigure,
    WrapDetails, WrapStrong, WrapEmphasis, WrapMark, WrapSmall,
};

struct Html5Tag {
    Html5TagId id;
    const char* name;  // the command's name
    QStringView open;
    QStringView close;
};

std::span<const Html5Tag> Html5Tags();
const Html5Tag& Html5TagOf(Html5TagId id);
void RunHtml5Tag(Editor& editor, const Html5Tag& tag);

template <Html5TagId Id>
void RunHtml5TagCommand(Editor& editor) { RunHtml5Tag(editor, Html5TagOf(Id)); }

inline constexpr Command WrapHeader = &RunHtml5TagCommand<Html5TagId::WrapHeader>;
inline constexpr Command WrapNav = &RunHtml5TagCommand<Html5TagId::WrapNav>;
inline constexpr Command WrapMain = &RunHtml5TagCommand<Html5TagId::WrapMain>;
inline constexpr Command WrapSection = &RunHtml5TagCommand<Html5TagId::WrapSection>;
inline constexpr Command WrapArticle = &RunHtml5TagCommand<Html5TagId::WrapArticle>;
inline constexpr Command WrapAside = &RunHtml5TagCommand<Html5TagId::WrapAside>;
inline constexpr Command WrapFooter = &RunHtml5TagCommand<Html5TagId::WrapFooter>;
inline constexpr Command WrapFigure = &RunHtml5TagCommand<Html5TagId::WrapFigure>;
inline constexpr Command WrapDetails = &RunHtml5TagCommand<Html5TagId::WrapDetails>;
inline constexpr Command WrapStrong = &RunHtml5TagCommand<Html5TagId::WrapStrong>;
inline constexpr Command WrapEmphasis = &RunHtml5TagCommand<Html5TagId::WrapEmphasis>;
inline constexpr Command WrapMark = &RunHtml5TagCommand<Html5TagId::WrapMark>;
inline constexpr Command WrapSmall = &RunHtml5TagCommand<Html5TagId::WrapSmall>;

// Hides the palette, asks for the date and time the element stands for and
// wraps the selection (the text shown) in a time element with that
// `datetime`; the answer goes into `InputText`. An empty answer or Cancel
// inserts nothing. The palette comes back on every path.
void WrapTime(Editor& editor);

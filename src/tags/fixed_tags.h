/*
 * Declares the commands whose markup is known beforehand, as data plus one runner. A Command
 * constant points to an instance of RunFixedTagCommand, which looks up its row with FixedTagOf and
 * passes it to RunFixedTag. Adding a command therefore takes an enumerator, a table row at the
 * same position and a constant here.
 */
#pragma once

#include "editor/editor.h"

#include <QString>
#include <span>

// The commands that insert a fixed text or wrap the selection in a fixed pair
// of tags. They ask nothing and leave the palette alone.
enum class FixedTagId {
    // The values count up from 0 and serve as table indexes, so none may be given a value of its
    // own or moved without moving its row.
    InsertLineBreak, InsertParagraph, InsertRule, InsertSiteBanner,
    WrapBold, WrapItalic, WrapUnderline, WrapBlink, WrapMarquee, WrapCenter,
    WrapPre, WrapSup, WrapSub, WrapHtml, WrapHead, WrapComment,
    WrapUnorderedList, WrapOrderedList, WrapTable, WrapRow, WrapCell,
    // The name's prefix decides nothing: InsertListItem stands among the wraps and is an insert
    // only through its row's flag.
    WrapHeaderCell, WrapForm, InsertListItem,
    // Today's HTML elements, in the same form.
    WrapHeader, WrapNav, WrapMain, WrapSection, WrapArticle, WrapAside, WrapFooter, WrapFigure,
    // An enumerator added after WrapSmall without a row would make FixedTagOf read past the
    // table's end.
    WrapDetails, WrapStrong, WrapEmphasis, WrapMark, WrapSmall,
};

// One row of the table. It owns no text, so whatever its pointer and views refer to must outlive
// it; the table uses literals and constants, which last as long as the program.
struct FixedTag {
    // Repeats the row's position; FixedTagOf does not compare it.
    FixedTagId id;
    const char* name;   // the command's name
    bool wrap;          // wrap the selection, or replace it by open
    QStringView open;
    // Empty for an insert, where RunFixedTag ignores it.
    QStringView close;
};

// The address of the maker's home page, set when the program is built.
extern const QStringView HomePageUrl;

// The rows in enumerator order; the span stays valid while the program runs.
std::span<const FixedTag> FixedTags();
// Returns the table's own row, not a copy. The id must be a declared enumerator.
const FixedTag& FixedTagOf(FixedTagId id);
// Works from the row's wrap, open and close alone, so id and name have no effect on what is
// written.
void RunFixedTag(Editor& editor, const FixedTag& tag);

// With the id as a template argument, each instance is a plain function taking only the editor, so
// its address can serve as a Command without carrying any data.
template <FixedTagId Id>
void RunFixedTagCommand(Editor& editor) { RunFixedTag(editor, FixedTagOf(Id)); }

// Each constant shares its enumerator's name without a clash because FixedTagId is a scoped enum.
// Being inline, they can be defined in a header that many sources include.
inline constexpr Command InsertLineBreak = &RunFixedTagCommand<FixedTagId::InsertLineBreak>;
inline constexpr Command InsertParagraph = &RunFixedTagCommand<FixedTagId::InsertParagraph>;
inline constexpr Command InsertRule = &RunFixedTagCommand<FixedTagId::InsertRule>;
inline constexpr Command InsertSiteBanner = &RunFixedTagCommand<FixedTagId::InsertSiteBanner>;
inline constexpr Command WrapBold = &RunFixedTagCommand<FixedTagId::WrapBold>;
inline constexpr Command WrapItalic = &RunFixedTagCommand<FixedTagId::WrapItalic>;
inline constexpr Command WrapUnderline = &RunFixedTagCommand<FixedTagId::WrapUnderline>;
inline constexpr Command WrapBlink = &RunFixedTagCommand<FixedTagId::WrapBlink>;
inline constexpr Command WrapMarquee = &RunFixedTagCommand<FixedTagId::WrapMarquee>;
inline constexpr Command WrapCenter = &RunFixedTagCommand<FixedTagId::WrapCenter>;
inline constexpr Command WrapPre = &RunFixedTagCommand<FixedTagId::WrapPre>;
inline constexpr Command WrapSup = &RunFixedTagCommand<FixedTagId::WrapSup>;
inline constexpr Command WrapSub = &RunFixedTagCommand<FixedTagId::WrapSub>;
inline constexpr Command WrapHtml = &RunFixedTagCommand<FixedTagId::WrapHtml>;
inline constexpr Command WrapHead = &RunFixedTagCommand<FixedTagId::WrapHead>;
// The pair carries its own inner spaces, so the selected text does not touch the comment marks.
inline constexpr Command WrapComment = &RunFixedTagCommand<FixedTagId::WrapComment>;
inline constexpr Command WrapUnorderedList = &RunFixedTagCommand<FixedTagId::WrapUnorderedList>;
inline constexpr Command WrapOrderedList = &RunFixedTagCommand<FixedTagId::WrapOrderedList>;
inline constexpr Command WrapTable = &RunFixedTagCommand<FixedTagId::WrapTable>;
inline constexpr Command WrapRow = &RunFixedTagCommand<FixedTagId::WrapRow>;
inline constexpr Command WrapCell = &RunFixedTagCommand<FixedTagId::WrapCell>;
inline constexpr Command WrapHeaderCell = &RunFixedTagCommand<FixedTagId::WrapHeaderCell>;
inline constexpr Command WrapForm = &RunFixedTagCommand<FixedTagId::WrapForm>;
inline constexpr Command InsertListItem = &RunFixedTagCommand<FixedTagId::InsertListItem>;
inline constexpr Command WrapHeader = &RunFixedTagCommand<FixedTagId::WrapHeader>;
inline constexpr Command WrapNav = &RunFixedTagCommand<FixedTagId::WrapNav>;
inline constexpr Command WrapMain = &RunFixedTagCommand<FixedTagId::WrapMain>;
inline constexpr Command WrapSection = &RunFixedTagCommand<FixedTagId::WrapSection>;
inline constexpr Command WrapArticle = &RunFixedTagCommand<FixedTagId::WrapArticle>;
inline constexpr Command WrapAside = &RunFixedTagCommand<FixedTagId::WrapAside>;
inline constexpr Command WrapFooter = &RunFixedTagCommand<FixedTagId::WrapFooter>;
inline constexpr Command WrapFigure = &RunFixedTagCommand<FixedTagId::WrapFigure>;
inline constexpr Command WrapDetails = &RunFixedTagCommand<FixedTagId::WrapDetails>;
inline constexpr Command WrapStrong = &RunFixedTagCommand<FixedTagId::WrapStrong>;
inline constexpr Command WrapEmphasis = &RunFixedTagCommand<FixedTagId::WrapEmphasis>;
inline constexpr Command WrapMark = &RunFixedTagCommand<FixedTagId::WrapMark>;
inline constexpr Command WrapSmall = &RunFixedTagCommand<FixedTagId::WrapSmall>;

/*
 * Answers two questions about an HTML element name with small bit sets: which group of optional
 * end tags the element belongs to, and which groups its start tag closes. Both lookups go through
 * one constant table, so an element's two answers sit side by side in its row. Because both use
 * the same bits, ANDing an open element's own bit with a new tag's closing set tells whether the
 * new tag ends it.
 */
#include "highlight/implied_end_tags.h"

#include <QLatin1StringView>

namespace {

enum Bit : ImpliedEndSet {
    // Elements that close each other share one bit. `dt` and `dd` are both 4, and each closes P |
    // DtDd = 5, so either one ends the other.
    P = 1u << 0,
    Li = 1u << 1,
    DtDd = 1u << 2,
    Tr = 1u << 3,
    Cell = 1u << 4,     // td, th
    Section = 1u << 5,  // thead, tbody, tfoot
    Option = 1u << 6,
    OptGroup = 1u << 7,
    Ruby = 1u << 8,  // rt, rp
    ColGroup = 1u << 9,
};

struct Row {
    QLatin1StringView name;
    // 0 for an element that is listed only for what it closes, such as `div`.
    ImpliedEndSet bit;     // its own bit when its end tag is optional
    ImpliedEndSet closes;  // what its start tag closes
};

// A `thead`, `tbody` or `tfoot` start tag closes an open cell, its row and the section around them
// at once, as well as a `colgroup`.
constexpr ImpliedEndSet kTableParts = Tr | Cell | Section | ColGroup;

// The start tags that close a paragraph, as the HTML parser has them, and
// the other closers of the optional end tags.
constexpr Row kRows[] = {
    {QLatin1StringView("address"), 0, P},
    {QLatin1StringView("article"), 0, P},
    {QLatin1StringView("aside"), 0, P},
    {QLatin1StringView("blockquote"), 0, P},
    {QLatin1StringView("center"), 0, P},
    {QLatin1StringView("details"), 0, P},
    {QLatin1StringView("dialog"), 0, P},
    {QLatin1StringView("dir"), 0, P},
    {QLatin1StringView("div"), 0, P},
    {QLatin1StringView("dl"), 0, P},
    {QLatin1StringView("fieldset"), 0, P},
    {QLatin1StringView("figcaption"), 0, P},
    {QLatin1StringView("figure"), 0, P},
    {QLatin1StringView("footer"), 0, P},
    {QLatin1StringView("form"), 0, P},
    {QLatin1StringView("h1"), 0, P},
    {QLatin1StringView("h2"), 0, P},
    {QLatin1StringView("h3"), 0, P},
    {QLatin1StringView("h4"), 0, P},
    {QLatin1StringView("h5"), 0, P},
    {QLatin1StringView("h6"), 0, P},
    {QLatin1StringView("header"), 0, P},
    {QLatin1StringView("hgroup"), 0, P},
    {QLatin1StringView("hr"), 0, P | Option | OptGroup},
    {QLatin1StringView("listing"), 0, P},
    {QLatin1StringView("main"), 0, P},
    {QLatin1StringView("menu"), 0, P},
    {QLatin1StringView("nav"), 0, P},
    {QLatin1StringView("ol"), 0, P},
    {QLatin1StringView("p"), P, P},
    {QLatin1StringView("plaintext"), 0, P},
    {QLatin1StringView("pre"), 0, P},
    {QLatin1StringView("search"), 0, P},
    {QLatin1StringView("section"), 0, P},
    {QLatin1StringView("summary"), 0, P},
    {QLatin1StringView("table"), 0, P},
    {QLatin1StringView("ul"), 0, P},
    {QLatin1StringView("xmp"), 0, P},
    {QLatin1StringView("li"), Li, P | Li},
    {QLatin1StringView("dt"), DtDd, P | DtDd},
    {QLatin1StringView("dd"), DtDd, P | DtDd},
    {QLatin1StringView("tr"), Tr, Tr | Cell | ColGroup},
    {QLatin1StringView("td"), Cell, Cell | ColGroup},
    {QLatin1StringView("th"), Cell, Cell | ColGroup},
    {QLatin1StringView("thead"), Section, kTableParts},
    {QLatin1StringView("tbody"), Section, kTableParts},
    {QLatin1StringView("tfoot"), Section, kTableParts},
    {QLatin1StringView("colgroup"), ColGroup, ColGroup},
    {QLatin1StringView("caption"), 0, ColGroup},
    {QLatin1StringView("option"), Option, Option},
    {QLatin1StringView("optgroup"), OptGroup, Option | OptGroup},
    {QLatin1StringView("rt"), Ruby, Ruby},
    {QLatin1StringView("rp"), Ruby, Ruby},
};

// Returns a pointer into the constant table, or null. A longer name added to the table needs the
// length limit raised too, or it is never found.
const Row* Find(QStringView name)
{
    // Names of these elements are at most 10 letters; longer ones are not here.
    if (name.isEmpty() || name.size() > 10)
        return nullptr;
    // Comparing sizes first skips most rows cheaply; case is ignored, so "LI" finds `li`.
    for (const Row& row : kRows)
        if (row.name.size() == name.size() && name.compare(row.name, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

}  // namespace

// 0 means either an unlisted name or a listed one without a group of its own.
ImpliedEndSet OptionalEndTagBit(QStringView name)
{
    const Row* row = Find(name);
    return row ? row->bit : 0;
}

// "li" gives P | Li = 3, while an unlisted name such as "span" gives 0 and closes nothing.
ImpliedEndSet ClosedByStartTag(QStringView name)
{
    const Row* row = Find(name);
    return row ? row->closes : 0;
}

/*
 * Holds the table of fixed markup behind the tag commands and runs one row of it. A command's id
 * picks its row by position, and the row's wrap flag then decides between replacing the selection
 * and putting a pair of tags around it. The writing itself, with the page's letter case and the
 * focus, is left to the insertion primitives. The table is constant, so running a command changes
 * nothing here.
 */
#include "tags/fixed_tags.h"

#include "tags/insertion.h"

#include <array>

namespace {

// The empty u literal in front gives the joined literal its char16_t type, so the macro may be a
// plain string literal.
constexpr char16_t kHomePageUrl[] = u"" POMURO_HOME_PAGE_URL;
// The image name is joined straight onto the address with no separator, so the address has to end
// in a slash for the image to lie under it.
constexpr char16_t kSiteBanner[] = u"<A HREF=\"" POMURO_HOME_PAGE_URL "\"><IMG SRC=\""
                                   POMURO_HOME_PAGE_URL "WithPomuro.gif\"></A>";

using Id = FixedTagId;
// Names for the bare bool in each row, so that a row shows which way it runs.
constexpr bool kInsert = false;
constexpr bool kWrap = true;

// Rows stand in the order of FixedTagId, because FixedTagOf uses the id as the index: WrapBold is
// 4 and is the fifth row. A row moved or left out makes later commands write another command's
// tags. Markup is in capitals, since TagsInCase rewrites it only for a lower-case page and
// otherwise passes it on unchanged.
const std::array kTable{
    FixedTag{Id::InsertLineBreak, "InsertLineBreak", kInsert, u"<BR>", u""},
    FixedTag{Id::InsertParagraph, "InsertParagraph", kInsert, u"<P>\r\n", u""},
    FixedTag{Id::InsertRule, "InsertRule", kInsert, u"<HR>", u""},
    FixedTag{Id::InsertSiteBanner, "InsertSiteBanner", kInsert, kSiteBanner, u""},
    FixedTag{Id::WrapBold, "WrapBold", kWrap, u"<B>", u"</B>"},
    FixedTag{Id::WrapItalic, "WrapItalic", kWrap, u"<I>", u"</I>"},
    FixedTag{Id::WrapUnderline, "WrapUnderline", kWrap, u"<U>", u"</U>"},
    FixedTag{Id::WrapBlink, "WrapBlink", kWrap, u"<BLINK>", u"</BLINK>"},
    FixedTag{Id::WrapMarquee, "WrapMarquee", kWrap, u"<MARQUEE>", u"</MARQUEE>"},
    FixedTag{Id::WrapCenter, "WrapCenter", kWrap, u"<CENTER>", u"</CENTER>"},
    FixedTag{Id::WrapPre, "WrapPre", kWrap, u"<PRE>", u"</PRE>"},
    FixedTag{Id::WrapSup, "WrapSup", kWrap, u"<SUP>", u"</SUP>"},
    FixedTag{Id::WrapSub, "WrapSub", kWrap, u"<SUB>", u"</SUB>"},
    FixedTag{Id::WrapHtml, "WrapHtml", kWrap, u"<HTML>", u"</HTML>"},
    FixedTag{Id::WrapHead, "WrapHead", kWrap, u"<HEAD>", u"</HEAD>"},
    FixedTag{Id::WrapComment, "WrapComment", kWrap, u"<!-- ", u" -->"},
    FixedTag{Id::WrapUnorderedList, "WrapUnorderedList", kWrap, u"<UL>", u"</UL>"},
    FixedTag{Id::WrapOrderedList, "WrapOrderedList", kWrap, u"<OL>", u"</OL>"},
    FixedTag{Id::WrapTable, "WrapTable", kWrap, u"<TABLE BORDER>", u"</TABLE>"},
    FixedTag{Id::WrapRow, "WrapRow", kWrap, u"<TR>", u"</TR>"},
    FixedTag{Id::WrapCell, "WrapCell", kWrap, u"<TD>", u"</TD>"},
    FixedTag{Id::WrapHeaderCell, "WrapHeaderCell", kWrap, u"<TH>", u"</TH>"},
    FixedTag{Id::WrapForm, "WrapForm", kWrap, u"<FORM>", u"</FORM>"},
    FixedTag{Id::InsertListItem, "InsertListItem", kInsert, u"<LI>", u""},
    FixedTag{Id::WrapHeader, "WrapHeader", kWrap, u"<HEADER>", u"</HEADER>"},
    FixedTag{Id::WrapNav, "WrapNav", kWrap, u"<NAV>", u"</NAV>"},
    FixedTag{Id::WrapMain, "WrapMain", kWrap, u"<MAIN>", u"</MAIN>"},
    FixedTag{Id::WrapSection, "WrapSection", kWrap, u"<SECTION>", u"</SECTION>"},
    FixedTag{Id::WrapArticle, "WrapArticle", kWrap, u"<ARTICLE>", u"</ARTICLE>"},
    FixedTag{Id::WrapAside, "WrapAside", kWrap, u"<ASIDE>", u"</ASIDE>"},
    FixedTag{Id::WrapFooter, "WrapFooter", kWrap, u"<FOOTER>", u"</FOOTER>"},
    // The selection is the figure; its caption follows, empty, to be typed.
    FixedTag{Id::WrapFigure, "WrapFigure", kWrap, u"<FIGURE>", u"<FIGCAPTION></FIGCAPTION></FIGURE>"},
    // The selection is what opens; the summary before it, empty, to be typed.
    FixedTag{Id::WrapDetails, "WrapDetails", kWrap, u"<DETAILS><SUMMARY></SUMMARY>", u"</DETAILS>"},
    FixedTag{Id::WrapStrong, "WrapStrong", kWrap, u"<STRONG>", u"</STRONG>"},
    FixedTag{Id::WrapEmphasis, "WrapEmphasis", kWrap, u"<EM>", u"</EM>"},
    FixedTag{Id::WrapMark, "WrapMark", kWrap, u"<MARK>", u"</MARK>"},
    FixedTag{Id::WrapSmall, "WrapSmall", kWrap, u"<SMALL>", u"</SMALL>"},
};

}  // namespace

// A const at namespace scope is local to its source file unless declared extern before; the
// header's declaration is what lets other files link to it.
const QStringView HomePageUrl{kHomePageUrl};

std::span<const FixedTag> FixedTags() { return kTable; }

// No bounds check and no comparison with the row's own id: the match rests on the table's order
// alone.
const FixedTag& FixedTagOf(FixedTagId id) { return kTable[static_cast<size_t>(id)]; }

void RunFixedTag(Editor& editor, const FixedTag& tag)
{
    // An insert row's close is not read. Both calls get fresh strings, as the primitives take
    // QString and the rows hold only views.
    if (tag.wrap)
        WrapSelection(editor, tag.open.toString(), tag.close.toString());
    else
        InsertAtCaret(editor, tag.open.toString());
}

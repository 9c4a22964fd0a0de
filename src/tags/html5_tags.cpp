#include "tags/html5_tags.h"

#include "editor/palette_guard.h"
#include "tags/insertion.h"
#include "tags/tag_case.h"

#include <array>

namespace {

using Id = Html5TagId;

// Upper case, as the other fixed tags are written.
const std::array kTable{
    Html5Tag{Id::WrapHeader, "WrapHeader", u"<HEADER>", u"</HEADER>"},
    Html5Tag{Id::WrapNav, "WrapNav", u"<NAV>", u"</NAV>"},
    Html5Tag{Id::WrapMain, "WrapMain", u"<MAIN>", u"</MAIN>"},
    Html5Tag{Id::WrapSection, "WrapSection", u"<SECTION>", u"</SECTION>"},
    Html5Tag{Id::WrapArticle, "WrapArticle", u"<ARTICLE>", u"</ARTICLE>"},
    Html5Tag{Id::WrapAside, "WrapAside", u"<ASIDE>", u"</ASIDE>"},
    Html5Tag{Id::WrapFooter, "WrapFooter", u"<FOOTER>", u"</FOOTER>"},
    // The selection is the figure; its caption follows, empty, to be typed.
    Html5Tag{Id::WrapFigure, "WrapFigure", u"<FIGURE>", u"<FIGCAPTION></FIGCAPTION></FIGURE>"},
    // The selection is what opens; the summary before it, empty, to be typed.
    Html5Tag{Id::WrapDetails, "WrapDetails", u"<DETAILS><SUMMARY></SUMMARY>", u"</DETAILS>"},
    Html5Tag{Id::WrapStrong, "WrapStrong", u"<STRONG>", u"</STRONG>"},
    Html5Tag{Id::WrapEmphasis, "WrapEmphasis", u"<EM>", u"</EM>"},
    Html5Tag{Id::WrapMark, "WrapMark", u"<MARK>", u"</MARK>"},
    Html5Tag{Id::WrapSmall, "WrapSmall", u"<SMALL>", u"</SMALL>"},
};

}  // namespace

std::span<const Html5Tag> Html5Tags() { return kTable; }

const Html5Tag& Html5TagOf(Html5TagId id) { return kTable[static_cast<size_t>(id)]; }

void RunHtml5Tag(Editor& editor, const Html5Tag& tag)
{
    WrapSelection(editor, tag.open.toString(), tag.close.toString());
}

void WrapTime(Editor& editor)
{
    PaletteGuard palette(editor);
    const QString answer =
        editor.platform.InputBox(QStringLiteral("日時を入力してください（例: 2024-04-01、2024-04-01T09:00）"),
                                 QStringLiteral("日時"), QString());
    editor.state.InputText = answer;
    if (answer.isEmpty())
        return;
    // The tags take the page's case before the answer goes in as typed.
    const TagCase letterCase = WrittenTagCase(editor);
    const QString answers[] = {answer};
    WrapAsWritten(editor, FillAnswers(InTagCase(u"<TIME DATETIME=\"%1\">", letterCase), answers),
                  InTagCase(u"</TIME>", letterCase));
}

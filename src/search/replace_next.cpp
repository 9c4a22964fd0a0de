#include "search/replace_next.h"

#include "editor/editor.h"
#include "editor/text_area.h"
#include "platform/platform.h"
#include "search/find.h"
#include "search/replace_all.h"

#include <QRegularExpression>

#include <optional>

namespace {

// What the selection becomes when it is an occurrence.
std::optional<QString> ReplacementOfSelection(Editor& editor, const FindRequest& request,
                                              const QRegularExpression& pattern, const QString& replacement)
{
    TextArea& text1 = editor.Text1();
    const qsizetype selStart = text1.SelStart();
    const qsizetype selLength = text1.SelLength();
    if (!request.regex) {
        if (selLength > 0 && text1.SelText() == request.what)
            return replacement;
        return std::nullopt;
    }
    // An empty match counts only where the last search left the caret.
    if (selLength == 0 && editor.state.FindStart != selStart)
        return std::nullopt;
    // Positions in the search's copy, which has no splits.
    const qsizetype start = text1.ToUnsplitPosition(text1.ToWidgetPosition(selStart));
    const qsizetype end = text1.ToUnsplitPosition(text1.ToWidgetPosition(selStart + selLength));
    const QRegularExpressionMatch match = pattern.match(SearchLines(editor), start, QRegularExpression::NormalMatch,
                                                        QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch() || match.capturedEnd() != end)
        return std::nullopt;
    return ExpandReplacement(replacement, match);
}

}  // namespace

void ReplaceAndFindNext(Editor& editor, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return;
    SharedState& state = editor.state;
    TextArea& text1 = editor.Text1();
    const FindRequest request{.what = find, .matchCase = true, .regex = state.FindRegex, .wrap = state.FindWrap};
    state.FindText = find;

    QRegularExpression pattern;
    if (request.regex) {
        pattern = FindPattern(find, true);
        if (!pattern.isValid()) {
            editor.platform.MessageBox(PatternErrorMessage(pattern), kApplicationTitle, MessageButtons::Ok,
                                       MessageIcon::Warning);
            return;
        }
    }

    // The search goes on after the replacement, so that it never finds in
    // what it has just written; after an empty match, one further.
    qsizetype from = text1.SelStart();
    if (const std::optional<QString> with = ReplacementOfSelection(editor, request, pattern, replacement)) {
        const bool empty = text1.SelLength() == 0;
        text1.SetSelText(*with);
        from = text1.SelStart() + (empty ? 1 : 0);
    }
    const FindHit hit = SearchDocument(editor, request, true, from);
    ShowFindResult(editor, hit, true, find);
    state.FindStart = text1.SelStart();
    state.FindReset = 0;
}

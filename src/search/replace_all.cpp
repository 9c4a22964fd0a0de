#include "search/replace_all.h"

#include "document/replace_text.h"
#include "editor/palette_visibility.h"
#include "platform/freed_memory.h"
#include "platform/platform.h"
#include "editor/editor.h"
#include "editor/text_area.h"
#include "search/find.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>
#include <vector>

namespace {

// One place to replace in the text area's text: widget positions, the
// replacement in lined form.
struct Place {
    qsizetype at;
    int length;
    QString lined;
};

// Every match of the pattern, searched as the find does (breaks as "\n").
std::vector<Place> PatternPlaces(Editor& editor, const QRegularExpression& pattern, QStringView replacement)
{
    const QString lines = SearchLines(editor);
    const bool plain = !replacement.contains(u'\\');
    const QString plainLined = ToLinedText(replacement);
    std::vector<Place> places;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(lines);
    const TextArea& text1 = editor.Text1();
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // The copy has no splits; the places are the widget's, splits within them.
        const int at = text1.FromUnsplitPosition(match.capturedStart());
        const int length = match.capturedLength() ? text1.FromUnsplitPosition(match.capturedEnd()) - at : 0;
        places.push_back({at, length, plain ? plainLined : ToLinedText(ExpandReplacement(replacement, match))});
    }
    return places;
}

// Replaces the places (ascending, not overlapping) as one step that Undo
// takes back, caret at 0. The first goes through the text area's own
// replacement, which keeps the caret and the view for that Undo; the others
// join its step, from the last to the second so that the places before stay
// put.
void ReplacePlaces(TextArea& text1, const std::vector<Place>& places)
{
    QTextCursor step(text1.document());
    step.beginEditBlock();
    const Place& first = places.front();
    text1.ReplaceEach({first.at}, first.length, first.lined);
    const qsizetype shift = first.lined.size() - first.length;
    QTextCursor cursor(text1.document());
    for (auto it = places.rbegin(); it + 1 != places.rend(); ++it) {
        cursor.setPosition(int(it->at + shift));
        cursor.setPosition(int(it->at + shift + it->length), QTextCursor::KeepAnchor);
        cursor.insertText(it->lined, QTextCharFormat());
    }
    step.endEditBlock();
    text1.SetSelStart(0);
}

// Every match of the pattern find replaced; the count, or nothing when the
// pattern does not compile (reported, nothing changed).
std::optional<qsizetype> ReplaceMatches(Editor& editor, QStringView find, QStringView replacement)
{
    const QRegularExpression pattern = FindPattern(find.toString(), true);
    if (!pattern.isValid()) {
        editor.platform.MessageBox(PatternErrorMessage(pattern), kApplicationTitle, MessageButtons::Ok,
                                   MessageIcon::Warning);
        return std::nullopt;
    }
    const std::vector<Place> places = PatternPlaces(editor, pattern, replacement);
    if (places.empty())
        editor.Text1().SetSelStart(0);
    else
        ReplacePlaces(editor.Text1(), places);
    return qsizetype(places.size());
}

// Every occurrence of the text find replaced; the count.
qsizetype ReplaceOccurrences(Editor& editor, QStringView find, QStringView replacement)
{
    TextArea& text1 = editor.Text1();
    const QString lineFind = ToWidgetSearchText(find, text1.DocumentLineEnd());
    const bool breaksAsOne = !lineFind.contains(u'\r') && !lineFind.contains(u'\n') && !replacement.endsWith(u'\r');
    // A break of the widget's text stands for every kind of break, a literal
    // U+2029 among them, unless the document has only breaks of its style.
    const bool breaksMatch = text1.IsPlain() || !lineFind.contains(QChar(kLineBreak));
    if (breaksAsOne && breaksMatch) {
        // Every break is one character of the widget's text, and what a
        // search without CR or LF finds there it finds in the document's
        // text: the occurrences are replaced where they stand, so the rest
        // of the text and its marks stay as they are and the undo holds only
        // the replaced places.
        if (text1.HasSplits()) {
            // Found in the text without the splits of long lines, replaced
            // at the widget's places, which take in the splits within them.
            std::vector<Place> places;
            const QString lined = ToLinedText(replacement);
            for (qsizetype found : FindOccurrences(text1.UnsplitText(), lineFind)) {
                const int at = text1.FromUnsplitPosition(found);
                places.push_back({at, text1.FromUnsplitPosition(found + lineFind.size()) - at, lined});
            }
            if (places.empty())
                text1.SetSelStart(0);
            else
                ReplacePlaces(text1, places);
            return qsizetype(places.size());
        }
        std::vector<qsizetype> at = FindOccurrences(text1.document()->toRawText(), lineFind);
        text1.ReplaceEach(at, int(lineFind.size()), ToLinedText(replacement));
        return qsizetype(at.size());
    }
    QString text = text1.Text();
    const qsizetype count = ::ReplaceText(text, find, replacement);
    text1.ReplaceAllText(text);
    return count;
}

}  // namespace

QString ExpandReplacement(QStringView replacement, const QRegularExpressionMatch& match)
{
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c != u'\\' || i + 1 == replacement.size()) {
            out += c;
            continue;
        }
        const char16_t next = replacement[++i].unicode();
        if (next >= u'0' && next <= u'9')
            out += match.captured(int(next - u'0'));
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'\\')
            out += u'\\';
        else
            out.append(c).append(QChar(next));
    }
    return out;
}

QString ReplaceResultMessage(qsizetype count)
{
    return QString::number(count) + QStringLiteral("個の項目を置換しました。");
}

void ReplaceAll(Editor& editor, QStringView find, QStringView replacement)
{
    if (find.isEmpty())
        return;
    // The text is set anew even when nothing was replaced, and the change
    // marks the document modified like any other.
    qsizetype count = 0;
    if (editor.state.FindRegex) {
        const std::optional<qsizetype> replaced = ReplaceMatches(editor, find, replacement);
        if (!replaced)
            return;
        count = *replaced;
    } else {
        count = ReplaceOccurrences(editor, find, replacement);
    }
    // An empty document set anew to empty text raises no change, yet it has
    // been replaced all the same.
    editor.state.Modified = true;
    editor.platform.MessageBox(ReplaceResultMessage(count), QStringLiteral("置換結果"), MessageButtons::Ok,
                               MessageIcon::None);
    // The pages of the text's copies go back to the system.
    ReleaseFreedMemorySoon();
    RestoreToolbox(editor);
}

#include "search/find.h"

#include "platform/platform.h"
#include "editor/editor.h"
#include "editor/text_area.h"

#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

// The text area's own text, read once and kept until the document changes, so
// that pressing the find button again and again does not copy a large
// document each time. It lives beside the document and is let go when the
// find dialog closes. Plain searches take it as the widget holds it (breaks
// as U+2029); regular expressions need the breaks as "\n", into which the
// same copy is turned in place (the widget never holds a "\n", so either
// form says the same, position for position).
class SearchText : public QObject {
public:
    explicit SearchText(const TextArea& area) : QObject(area.document()), area_(&area)
    {
        connect(area.document(), &QTextDocument::contentsChange, this, [this] { Forget(); });
    }

    QStringView Text()
    {
        Read();
        return text_;
    }

    // Whether Text holds the breaks as "\n".
    bool InLines() const { return lines_; }

    const QString& Lines()
    {
        Read();
        if (!lines_) {
            char16_t* units = reinterpret_cast<char16_t*>(text_.data());
            const qsizetype size = text_.size();
            for (qsizetype i = 0; i < size; ++i)
                if (units[i] == kLineBreak)
                    units[i] = u'\n';
            lines_ = true;
        }
        return text_;
    }

    void Forget()
    {
        valid_ = false;
        lines_ = false;
        text_ = QString();
    }

    static SearchText* Of(const TextArea& area, bool create)
    {
        for (QObject* child : area.document()->children())
            if (auto* cache = dynamic_cast<SearchText*>(child))
                return cache;
        return create ? new SearchText(area) : nullptr;
    }

private:
    void Read()
    {
        if (!valid_) {
            // Without the splits of long lines: a hit may span one.
            text_ = area_->UnsplitText();
            valid_ = true;
        }
    }

    const TextArea* area_;
    QString text_;
    bool valid_ = false;
    bool lines_ = false;
};

// The simple upper-case mapping of one code point. A mapping that would move
// a character between the basic plane and the others (and so change its
// length) is not applied.
char32_t Upper(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c;
    const char32_t upper = QChar::toUpper(c);
    return ((c > 0xFFFF) == (upper > 0xFFFF)) ? upper : c;
}

// The code point at i (a surrogate pair read as one) and its length.
char32_t CodePointAt(QStringView text, qsizetype i, qsizetype& length)
{
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
        length = 2;
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    }
    length = 1;
    return c;
}

using Folded = QVarLengthArray<char32_t, 64>;

// The text to find as upper-case code points.
Folded Fold(QStringView what)
{
    Folded folded;
    for (qsizetype i = 0; i < what.size();) {
        qsizetype length = 0;
        folded.append(Upper(CodePointAt(what, i, length)));
        i += length;
    }
    return folded;
}

// Whether the folded text occurs at position i, wholly inside the text.
bool MatchesAt(QStringView text, qsizetype i, const Folded& folded)
{
    for (char32_t want : folded) {
        if (i >= text.size())
            return false;
        qsizetype length = 0;
        if (Upper(CodePointAt(text, i, length)) != want)
            return false;
        i += length;
    }
    return true;
}

// The code units that can begin an occurrence: those of the basic plane whose
// upper case is the first folded code point (for "A": "A" and "a"; for "S":
// also the long s). Empty when the first code point lies outside the plane.
QVarLengthArray<char16_t, 8> FirstUnits(char32_t first)
{
    QVarLengthArray<char16_t, 8> units;
    if (first > 0xFFFF)
        return units;
    // The code units of the plane whose upper case is another code point,
    // as (upper case, unit), sorted: made once, as a search may ask for each
    // of its hits.
    static const std::vector<std::pair<char32_t, char16_t>> changed = [] {
        std::vector<std::pair<char32_t, char16_t>> pairs;
        for (char32_t u = 0; u <= 0xFFFF; ++u)
            if (!QChar::isSurrogate(u) && Upper(u) != u)
                pairs.emplace_back(Upper(u), char16_t(u));
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }();
    if (!QChar::isSurrogate(first) && Upper(first) == first)
        units.append(char16_t(first));
    const auto from = std::lower_bound(changed.begin(), changed.end(), std::pair<char32_t, char16_t>(first, 0));
    for (auto it = from; it != changed.end() && it->first == first; ++it)
        units.append(it->second);
    std::sort(units.begin(), units.end());
    return units;
}

// More first units than this and a plain scan is quicker.
constexpr qsizetype kMaxFirstUnits = 4;

qsizetype FoldedDownward(QStringView text, const Folded& folded, qsizetype from)
{
    const auto units = FirstUnits(folded.front());
    if (units.isEmpty() || units.size() > kMaxFirstUnits) {
        for (qsizetype i = from; i < text.size(); ++i)
            if (MatchesAt(text, i, folded))
                return i;
        return -1;
    }
    // Look for the first units eight characters at a time: a group without
    // any of them is passed over in a few vector comparisons.
    char16_t first[kMaxFirstUnits];
    for (qsizetype k = 0; k < kMaxFirstUnits; ++k)
        first[k] = units[qMin(k, units.size() - 1)];
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = from;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i u0 = _mm_set1_epi16(short(first[0]));
    const __m128i u1 = _mm_set1_epi16(short(first[1]));
    const __m128i u2 = _mm_set1_epi16(short(first[2]));
    const __m128i u3 = _mm_set1_epi16(short(first[3]));
    for (; i + 8 <= size; i += 8) {
        const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(group, u0), _mm_cmpeq_epi16(group, u1)),
                                          _mm_or_si128(_mm_cmpeq_epi16(group, u2), _mm_cmpeq_epi16(group, u3)));
        // Two mask bits per character.
        unsigned mask = unsigned(_mm_movemask_epi8(hits));
        while (mask != 0) {
            const int bit = std::countr_zero(mask);
            if (MatchesAt(text, i + bit / 2, folded))
                return i + bit / 2;
            mask &= ~(3u << bit);
        }
    }
#endif
    const auto isFirst = [&first](char16_t c) {
        return c == first[0] || c == first[1] || c == first[2] || c == first[3];
    };
    for (; i < size; ++i)
        if (isFirst(chars[i]) && MatchesAt(text, i, folded))
            return i;
    return -1;
}

qsizetype FoldedUpward(QStringView text, const Folded& folded, qsizetype last)
{
    const auto units = FirstUnits(folded.front());
    if (units.isEmpty() || units.size() > kMaxFirstUnits) {
        for (qsizetype i = last; i >= 0; --i)
            if (MatchesAt(text, i, folded))
                return i;
        return -1;
    }
    QVarLengthArray<qsizetype, kMaxFirstUnits> previous;
    for (char16_t unit : units)
        previous.append(text.lastIndexOf(QChar(unit), last));
    for (;;) {
        qsizetype best = -1;
        for (qsizetype at : previous)
            best = qMax(best, at);
        if (best < 0)
            return -1;
        if (MatchesAt(text, best, folded))
            return best;
        for (qsizetype k = 0; k < previous.size(); ++k)
            if (previous[k] == best)
                previous[k] = best > 0 ? text.lastIndexOf(QChar(units[k]), best - 1) : -1;
    }
}

}  // namespace

QString ToWidgetSearchText(QStringView documentText, LineEnd lineEnd)
{
    const QStringView style = BreakCharacters(BreakKind::Style, lineEnd);
    QString out;
    out.reserve(documentText.size());
    for (qsizetype i = 0; i < documentText.size(); ++i) {
        if (documentText.sliced(i).startsWith(style)) {
            out += QChar(kLineBreak);
            i += style.size() - 1;
        } else {
            out += documentText[i];
        }
    }
    return out;
}

qsizetype FindDownward(QStringView text, QStringView what, qsizetype from, Qt::CaseSensitivity cs)
{
    from = qMax<qsizetype>(from, 0);
    if (what.isEmpty() || from + what.size() > text.size())
        return -1;
    if (cs == Qt::CaseSensitive)
        return text.indexOf(what, from, Qt::CaseSensitive);
    return FoldedDownward(text, Fold(what), from);
}

qsizetype FindUpward(QStringView text, QStringView what, qsizetype last, Qt::CaseSensitivity cs)
{
    if (what.isEmpty() || what.size() > text.size())
        return -1;
    last = qMin(last, text.size() - what.size());
    if (last < 0)
        return -1;
    if (cs == Qt::CaseSensitive)
        return text.lastIndexOf(what, last, Qt::CaseSensitive);
    return FoldedUpward(text, Fold(what), last);
}

QString NotFoundMessage(const QString& findText)
{
    return QStringLiteral("文字列 \"") + findText + QStringLiteral("\" が見つかりません。");
}

QString WrapMessage(bool downward)
{
    return downward ? QStringLiteral("先頭から検索しました") : QStringLiteral("末尾から検索しました");
}

void ForgetSearchText(Editor& editor)
{
    if (SearchText* cache = SearchText::Of(editor.Text1(), false))
        cache->Forget();
}

QString SearchLines(Editor& editor) { return SearchText::Of(editor.Text1(), true)->Lines(); }

FindHit SearchDocument(Editor& editor, const FindRequest& request, bool downward, qsizetype from)
{
    TextArea& text1 = editor.Text1();
    SearchText& cache = *SearchText::Of(text1, true);

    // Search the text area's own text, in which a line break is one
    // character; positions are converted at both ends only. Candidates
    // downwards start at document position from or later (a position inside
    // a CR LF pair belongs to the next line); upwards at from or before.
    // (The copy has no splits: its positions are the text area's unsplit ones.)
    qsizetype widgetFrom = -1;
    if (downward) {
        widgetFrom = text1.ToUnsplitPosition(text1.ToWidgetPosition(from));
        if (text1.ToDocumentPosition(text1.FromUnsplitPosition(widgetFrom)) < from)
            ++widgetFrom;
    } else if (from >= 0) {
        widgetFrom = text1.ToUnsplitPosition(text1.ToWidgetPosition(from));
    }

    std::function<PatternSpan(qsizetype, bool)> search;
    QRegularExpression pattern;
    QString what;
    if (request.regex) {
        pattern = FindPattern(request.what, request.matchCase);
        if (!pattern.isValid()) {
            editor.platform.MessageBox(PatternErrorMessage(pattern), kApplicationTitle, MessageButtons::Ok,
                                       MessageIcon::Warning);
            return FindHit{.invalid = true};
        }
        const QString& lines = cache.Lines();
        search = [&lines, &pattern](qsizetype at, bool down) {
            return down ? RegexDownward(lines, pattern, at) : RegexUpward(lines, pattern, at);
        };
    } else {
        // The text to find in the same form as the copy: breaks of the
        // document's style as the copy holds them; a CR or LF of another
        // kind is never there.
        what = ToWidgetSearchText(request.what, text1.DocumentLineEnd());
        if (cache.InLines()) {
            if (what.contains(u'\r') || what.contains(u'\n'))
                what.clear();
            what.replace(QChar(kLineBreak), QChar(u'\n'));
        }
        const QStringView text = cache.Text();
        const Qt::CaseSensitivity cs = request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        search = [text, &what, cs](qsizetype at, bool down) {
            const qsizetype found = down ? FindDownward(text, what, at, cs) : FindUpward(text, what, at, cs);
            return PatternSpan{found, found >= 0 ? what.size() : 0};
        };
    }

    PatternSpan found;
    if (downward || widgetFrom >= 0)
        found = search(widgetFrom, downward);
    bool wrapped = false;
    if (found.start < 0 && request.wrap) {
        found = search(downward ? 0 : cache.Text().size(), downward);
        wrapped = true;
    }
    if (found.start < 0)
        return {};
    const qsizetype start = text1.ToDocumentPosition(text1.FromUnsplitPosition(found.start));
    const qsizetype end = text1.ToDocumentPosition(text1.FromUnsplitPosition(found.start + found.length));
    return {.start = start, .length = end - start, .wrapped = wrapped};
}

void ShowFindResult(Editor& editor, const FindHit& hit, bool downward, const QString& what)
{
    if (hit.invalid)
        return;
    TextArea& text1 = editor.Text1();
    if (!hit.Found()) {
        editor.platform.MessageBox(NotFoundMessage(what), kApplicationTitle, MessageButtons::Ok, MessageIcon::None);
        return;
    }
    // A hit out of view comes to the middle of it (Qt's centring lays out
    // only the lines it passes), not to its edge; one in view stays.
    const auto inView = [&text1](qsizetype position) {
        QTextCursor cursor(text1.document());
        cursor.setPosition(text1.ToWidgetPosition(position));
        return text1.viewport()->rect().contains(text1.cursorRect(cursor));
    };
    const bool shown = inView(hit.start) && inView(hit.start + hit.length);
    text1.SetSelection(hit.start, hit.length);
    if (!shown)
        text1.centerCursor();
    if (hit.wrapped)
        emit editor.state.PassingMessage(WrapMessage(downward));
}

namespace {

void PressFind(Editor& editor, bool downward, bool pastSelection)
{
    SharedState& state = editor.state;
    TextArea& text1 = editor.Text1();

    // A press that follows a search, with the caret where that search left it
    // and the text to find unchanged, moves on by one position; downwards a
    // pattern moves on past the match (one further after an empty one), so
    // that it does not find the rest of the same match.
    const qsizetype selStart = text1.SelStart();
    bool following = state.FindStart == selStart && state.FindReset == 0;
    if (pastSelection && text1.SelLength() > 0)
        following = true;
    qsizetype advance = 0;
    if (following)
        advance = downward && state.FindRegex ? qMax<qsizetype>(text1.SelLength(), 1) : 1;
    const qsizetype start = selStart + advance;

    // Upwards the candidates begin two positions before the start.
    const FindRequest request{.what = state.FindText,
                              .matchCase = state.FindMatchCase != 0,
                              .regex = state.FindRegex,
                              .wrap = state.FindWrap};
    const FindHit hit = SearchDocument(editor, request, downward, downward ? start : start - 2);
    ShowFindResult(editor, hit, downward, state.FindText);
    state.FindStart = text1.SelStart();
    state.FindReset = 0;
}

}  // namespace

void FindNext(Editor& editor) { PressFind(editor, editor.state.FindDirection == 1, false); }

void FindAgain(Editor& editor, bool downward) { PressFind(editor, downward, true); }

#include "search/find.h"

#include "platform/platform.h"
#include "editor/editor.h"
#include "editor/text_area.h"

#include <QTextDocument>
#include <QVarLengthArray>
#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

// The text area's own text, read once and kept until the document changes, so
// that pressing the find button again and again does not copy a large
// document each time. It lives beside the document and is let go when the
// find dialog closes.
class SearchText : public QObject {
public:
    explicit SearchText(QTextDocument* document) : QObject(document), document_(document)
    {
        connect(document, &QTextDocument::contentsChange, this, [this] { Forget(); });
    }

    QStringView Text()
    {
        if (!valid_) {
            text_ = document_->toRawText();
            valid_ = true;
        }
        return text_;
    }

    void Forget()
    {
        valid_ = false;
        text_ = QString();
    }

    static SearchText* Of(QTextDocument* document, bool create)
    {
        for (QObject* child : document->children())
            if (auto* cache = dynamic_cast<SearchText*>(child))
                return cache;
        return create ? new SearchText(document) : nullptr;
    }

private:
    QTextDocument* document_;
    QString text_;
    bool valid_ = false;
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
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        if (QChar::isSurrogate(u))
            continue;
        if (Upper(u) == first)
            units.append(char16_t(u));
    }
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

void ForgetSearchText(Editor& editor)
{
    if (SearchText* cache = SearchText::Of(editor.Text1().document(), false))
        cache->Forget();
}

void FindNext(Editor& editor)
{
    SharedState& state = editor.state;
    TextArea& text1 = editor.Text1();

    // A press that follows a search, with the caret where that search left it
    // and the text to find unchanged, moves on by one position.
    const qsizetype selStart = text1.SelStart();
    qsizetype advance = state.FindStart == selStart ? 1 : 0;
    if (state.FindReset != 0)
        advance = 0;
    const qsizetype start = selStart + advance;

    // Search the text area's own text, in which a line break is one
    // character: the text to find is put into the same form, and positions
    // are converted at both ends only.
    const QStringView widgetText = SearchText::Of(text1.document(), true)->Text();
    const QString what = ToWidgetSearchText(state.FindText, text1.DocumentLineEnd());
    const Qt::CaseSensitivity cs = state.FindMatchCase != 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;

    qsizetype found = -1;
    if (state.FindDirection == 1) {
        // Candidates start at document position start or later; a position
        // inside a CR LF pair belongs to the next line.
        qsizetype from = text1.ToWidgetPosition(start);
        if (text1.ToDocumentPosition(int(from)) < start)
            ++from;
        found = FindDownward(widgetText, what, from, cs);
    } else if (start >= 2) {
        // Upwards the candidates begin two positions before the start.
        found = FindUpward(widgetText, what, text1.ToWidgetPosition(start - 2), cs);
    }

    if (found >= 0) {
        text1.SetSelection(text1.ToDocumentPosition(int(found)), state.FindText.size());
        text1.ensureCursorVisible();
    } else {
        editor.platform.MessageBox(NotFoundMessage(state.FindText), kApplicationTitle, MessageButtons::Ok,
                                   MessageIcon::None);
    }
    state.FindStart = text1.SelStart();
    state.FindReset = 0;
}

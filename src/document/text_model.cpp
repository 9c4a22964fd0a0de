#include "document/text_model.h"

#include "document/codec_pieces.h"

#include <algorithm>
#include <iterator>

namespace {

std::vector<TextMark> BreakMarks(const std::vector<qsizetype>& at, BreakKind kind)
{
    std::vector<TextMark> marks;
    marks.reserve(at.size());
    for (qsizetype index : at)
        marks.push_back({index, quint16(kind)});
    return marks;
}

// Both inputs must already be sorted by index; one linear pass then gives a sorted result.
std::vector<TextMark> Merged(const std::vector<TextMark>& a, const std::vector<TextMark>& b)
{
    std::vector<TextMark> out;
    out.reserve(a.size() + b.size());
    std::merge(a.cbegin(), a.cend(), b.cbegin(), b.cend(), std::back_inserter(out),
               [](const TextMark& x, const TextMark& y) { return x.index < y.index; });
    return out;
}

}  // namespace

// Compacts in place: the write position `to` never passes the read position `from`, since no unit
// yields more than one. The six units "a\r\nb\nc" become five, with crLf = {1} and lf = {3}, both
// counted in the compacted text.
qsizetype LineUpUnits(char16_t* d, qsizetype n, LineBreaks& breaks, std::vector<TextMark>& codes)
{
    auto code = codes.begin();
    qsizetype nextCode = code != codes.end() ? code->index : -1;
    qsizetype to = 0;
    for (qsizetype from = 0; from < n; ++from) {
        const char16_t c = d[from];
        if (c == u'\r') {
            if (from + 1 < n && d[from + 1] == u'\n') {
                breaks.crLf.push_back(to);
                ++from;
            }
            d[to++] = kLineBreak;  // a lone CR takes the style
        } else if (c == u'\n') {
            breaks.lf.push_back(to);
            d[to++] = kLineBreak;
        } else if (c == kLineBreak) {
            breaks.paragraph.push_back(to);
            d[to++] = kLineBreak;
        } else if (c == 0xFDD0 || c == 0xFDD1) {
            // The text area would take these two for line breaks (reading
            // holds their bytes, so only text from elsewhere has them).
            d[to++] = QChar::ReplacementCharacter;
        } else {
            // Only the next mark is compared, so codes must be ascending. After one CR LF a mark
            // at 3 moves to 2. When the marks run out, nextCode is -1, which no position equals.
            if (from == nextCode) {
                code->index = to;
                ++code;
                nextCode = code != codes.end() ? code->index : -1;
            }
            d[to++] = c;
        }
    }
    return to;
}

void FinishLineUp(DocumentText& doc, LineBreaks breaks, const std::vector<TextMark>& codes, bool dropFinalBreak)
{
    QString& text = doc.text;
    qsizetype to = text.size();
    // The final break still counts here, as it is dropped only below. A tie, or a text without
    // breaks, gives CrLf.
    doc.lineEnd = breaks.lf.size() > breaks.crLf.size() ? LineEnd::Lf : LineEnd::CrLf;
    BreakKind last = BreakKind::Style;  // no break after the last line
    if (dropFinalBreak && to > 0 && text.at(to - 1) == QChar(kLineBreak)) {
        --to;
        for (auto [list, kind] : {std::pair{&breaks.crLf, BreakKind::CrLf}, std::pair{&breaks.lf, BreakKind::Lf},
                                  std::pair{&breaks.paragraph, BreakKind::Paragraph}}) {
            // A position stands in at most one of the lists. Popping it keeps the dropped break
            // from becoming a mark beyond the end of the text. A lone CR is in no list, so `last`
            // stays Style.
            if (!list->empty() && list->back() == to) {
                list->pop_back();
                last = kind;
            }
        }
    }
    // For "a\nb\n" the style is Lf and the dropped break is Lf too, so finalBreak becomes Style;
    // with "a\r\nb\r\nc\n" it stays Lf.
    doc.finalBreak = last == StyleBreak(doc.lineEnd) ? BreakKind::Style : last;
    text.truncate(to);
    // Breaks of the style itself get no mark, so only the list of the other style and the literal
    // U+2029s are turned into marks.
    const std::vector<TextMark> marks = Merged(
        doc.lineEnd == LineEnd::Lf ? BreakMarks(breaks.crLf, BreakKind::CrLf) : BreakMarks(breaks.lf, BreakKind::Lf),
        BreakMarks(breaks.paragraph, BreakKind::Paragraph));
    doc.marks = codes.empty() ? marks : Merged(marks, codes);
}

void LineUp(DocumentText& doc, std::vector<TextMark> codes, bool dropFinalBreak)
{
    LineBreaks breaks;
    // The text must be cut to the new count before FinishLineUp, which takes its size as the end
    // and looks for the final break there.
    doc.text.truncate(LineUpUnits(reinterpret_cast<char16_t*>(doc.text.data()), doc.text.size(), breaks, codes));
    FinishLineUp(doc, std::move(breaks), codes, dropFinalBreak);
}

QStringView BreakCharacters(BreakKind kind, LineEnd lineEnd)
{
    if (kind == BreakKind::Style)
        kind = StyleBreak(lineEnd);
    switch (kind) {
    case BreakKind::Lf: return u"\n";
    case BreakKind::Paragraph: return u"\u2029";
    case BreakKind::Split: return {};
    default: return u"\r\n";
    }
}

// Writes only the breaks inside the text; finalBreak is not consulted.
QString ToDocumentText(const DocumentText& document)
{
    const QStringView text(document.text);
    const QStringView style = BreakCharacters(BreakKind::Style, document.lineEnd);
    const qsizetype breaks = text.count(QChar(kLineBreak));
    QString out;
    // The extra unit per mark covers a CR LF in a document whose style is the shorter LF.
    out.reserve(text.size() + breaks * (style.size() - 1) + document.marks.size() + 1);
    auto mark = document.marks.cbegin();
    qsizetype from = 0;
    for (qsizetype i = text.indexOf(QChar(kLineBreak)); i >= 0; i = text.indexOf(QChar(kLineBreak), i + 1)) {
        out.append(text.sliced(from, i - from));
        // Marks before i sit on ordinary characters and hold codes, which have no say in how a
        // break is written.
        while (mark != document.marks.cend() && mark->index < i)
            ++mark;
        if (mark != document.marks.cend() && mark->index == i)
            out.append(BreakCharacters(BreakKind(mark->value), document.lineEnd));
        else
            out.append(style);
        from = i + 1;
    }
    out.append(text.sliced(from));
    return out;
}

QString ToLinedText(QStringView documentText)
{
    // The result is never longer than the input, so the full size is enough and the rest is cut
    // off at the end. A U+2029 is already kLineBreak and passes through the last branch.
    QString out(documentText.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const char16_t* src = documentText.utf16();
    const qsizetype n = documentText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c == u'\r') {
            *dst++ = kLineBreak;
            if (i + 1 < n && src[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            *dst++ = kLineBreak;
        } else if (c == 0xFDD0 || c == 0xFDD1) {
            // The text area would take these two for line breaks.
            *dst++ = QChar::ReplacementCharacter;
        } else {
            *dst++ = c;
        }
    }
    out.truncate(dst - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

int LineCount(QStringView lined)
{
    const auto pieces = codec::TextPieces(lined);
    std::vector<qsizetype> breaks(pieces.size());
    // A break is a single unit, so no piece border can divide one, and each piece writes only its
    // own slot, so the counts need no lock.
    codec::RunSideBySide(pieces.size(), [&](size_t k) {
        breaks[k] = lined.sliced(pieces[k].first, pieces[k].second - pieces[k].first).count(QChar(kLineBreak));
    });
    qsizetype lines = 1;
    for (qsizetype n : breaks)
        lines += n;
    return int(lines);
}

DocumentText LinedDocument(QString documentText)
{
    DocumentText doc;
    doc.text = std::move(documentText);
    LineUp(doc, {}, false);
    return doc;
}

namespace {

// Whether a piece may not start at c: the second half of a surrogate pair,
// a combining character or a joiner, which belong to the character before.
bool ClingsToPrevious(char16_t c, char16_t before)
{
    if (QChar::isLowSurrogate(c) || c == 0x200D || before == 0x200D)
        return true;
    // Combining marks start at U+0300, so ordinary Latin text skips the category lookup.
    if (c < 0x300)
        return false;
    if ((c >= 0xFE00 && c <= 0xFE0F) || c == 0x3099 || c == 0x309A)
        return true;
    const QChar::Category category = QChar::category(char32_t(c));
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

}  // namespace

std::vector<qsizetype> PieceStarts(QStringView line, qsizetype threshold)
{
    std::vector<qsizetype> starts;
    const qsizetype n = line.size();
    // With a threshold of 0 a cut would fall on `start` itself and the loop below would never
    // advance.
    if (threshold < 2 || n <= 2 * threshold)
        return starts;
    const char16_t* d = line.utf16();
    qsizetype start = 0;
    // The last piece keeps between half and one and a half thresholds.
    while (n - start > threshold + threshold / 2) {
        // In the second half of the piece: after the last '>', else before
        // the last '<', else after the last space.
        const auto last = [&](auto at) {
            // Runs backwards, so the match nearest the full threshold wins. Every hit lies beyond
            // half a threshold from `start`.
            for (qsizetype i = start + threshold; i > start + threshold / 2; --i)
                if (at(i))
                    return i;
            return qsizetype(-1);
        };
        qsizetype cut = last([d](qsizetype i) { return d[i - 1] == u'>'; });
        if (cut < 0)
            cut = last([d](qsizetype i) { return d[i] == u'<'; });
        if (cut < 0)
            cut = last([d](qsizetype i) { return d[i - 1] == u' '; });
        if (cut < 0) {
            // Steps back to a place where a piece may begin, but stays at least one unit past
            // `start`, so each round advances. With threshold 10, a plain line of 25 units is cut
            // once at 10, leaving 15, which is not above the limit of 15.
            cut = start + threshold;
            while (cut > start + 1 && ClingsToPrevious(d[cut], d[cut - 1]))
                --cut;
        }
        starts.push_back(cut);
        start = cut;
    }
    return starts;
}

void SplitLongLines(DocumentText& doc, qsizetype threshold)
{
    const QStringView text(doc.text);
    std::vector<qsizetype> cuts;  // indexes of doc.text before which a split goes
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf(QChar(kLineBreak), from);
        if (end < 0)
            end = text.size();
        if (end - from > 2 * threshold)
            for (qsizetype start : PieceStarts(text.sliced(from, end - from), threshold))
                cuts.push_back(from + start);
        // Without a further break this passes text.size() and ends the loop.
        from = end + 1;
    }
    if (cuts.empty())
        return;
    QString out(text.size() + qsizetype(cuts.size()), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    const char16_t* d = text.utf16();
    std::vector<TextMark> marks;
    marks.reserve(doc.marks.size() + cuts.size());
    auto mark = doc.marks.cbegin();
    qsizetype from = 0;
    for (size_t k = 0; k <= cuts.size(); ++k) {
        const qsizetype cut = k < cuts.size() ? cuts[k] : text.size();
        // k splits have gone in before this piece, so its marks move up by k. With cuts at 10 and
        // 20, the splits land at 10 and 21, and a mark at 10 belongs to the second piece and moves
        // to 11.
        for (; mark != doc.marks.cend() && mark->index < cut; ++mark)
            marks.push_back({mark->index + qsizetype(k), mark->value});
        std::copy(d + from, d + cut, to);
        to += cut - from;
        if (k < cuts.size()) {
            marks.push_back({cut + qsizetype(k), quint16(BreakKind::Split)});
            *to++ = kLineBreak;
        }
        from = cut;
    }
    doc.text = std::move(out);
    doc.marks = std::move(marks);
}

void RemoveSplits(DocumentText& doc)
{
    // Returns before data() is called, which would detach a shared string for nothing.
    if (std::none_of(doc.marks.cbegin(), doc.marks.cend(),
                     [](const TextMark& m) { return m.value == quint16(BreakKind::Split); }))
        return;
    char16_t* d = reinterpret_cast<char16_t*>(doc.text.data());
    const qsizetype n = doc.text.size();
    qsizetype to = 0;
    qsizetype from = 0;
    qsizetype removed = 0;
    std::vector<TextMark> marks;
    marks.reserve(doc.marks.size());
    for (const TextMark& mark : doc.marks) {
        // The value alone does not tell: on a character other than a break the same number is a
        // code, so the character is checked too. Writing stays behind mark.index, so the unit read
        // here is still the original.
        const bool split = mark.value == quint16(BreakKind::Split) && mark.index < n && d[mark.index] == kLineBreak;
        if (!split) {
            // Undoes the shift of SplitLongLines: after one removed split, a mark at 11 returns to
            // 10.
            marks.push_back({mark.index - removed, mark.value});
            continue;
        }
        std::copy(d + from, d + mark.index, d + to);
        to += mark.index - from;
        from = mark.index + 1;
        ++removed;
    }
    std::copy(d + from, d + n, d + to);
    to += n - from;
    doc.text.truncate(to);
    doc.marks = std::move(marks);
}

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

std::vector<TextMark> Merged(const std::vector<TextMark>& a, const std::vector<TextMark>& b)
{
    std::vector<TextMark> out;
    out.reserve(a.size() + b.size());
    std::merge(a.cbegin(), a.cend(), b.cbegin(), b.cend(), std::back_inserter(out),
               [](const TextMark& x, const TextMark& y) { return x.index < y.index; });
    return out;
}

}  // namespace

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
    doc.lineEnd = breaks.lf.size() > breaks.crLf.size() ? LineEnd::Lf : LineEnd::CrLf;
    BreakKind last = BreakKind::Style;  // no break after the last line
    if (dropFinalBreak && to > 0 && text.at(to - 1) == QChar(kLineBreak)) {
        --to;
        for (auto [list, kind] : {std::pair{&breaks.crLf, BreakKind::CrLf}, std::pair{&breaks.lf, BreakKind::Lf},
                                  std::pair{&breaks.paragraph, BreakKind::Paragraph}}) {
            if (!list->empty() && list->back() == to) {
                list->pop_back();
                last = kind;
            }
        }
    }
    doc.finalBreak = last == StyleBreak(doc.lineEnd) ? BreakKind::Style : last;
    text.truncate(to);
    const std::vector<TextMark> marks = Merged(
        doc.lineEnd == LineEnd::Lf ? BreakMarks(breaks.crLf, BreakKind::CrLf) : BreakMarks(breaks.lf, BreakKind::Lf),
        BreakMarks(breaks.paragraph, BreakKind::Paragraph));
    doc.marks = codes.empty() ? marks : Merged(marks, codes);
}

void LineUp(DocumentText& doc, std::vector<TextMark> codes, bool dropFinalBreak)
{
    LineBreaks breaks;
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
    default: return u"\r\n";
    }
}

QString ToDocumentText(const DocumentText& document)
{
    const QStringView text(document.text);
    const QStringView style = BreakCharacters(BreakKind::Style, document.lineEnd);
    const qsizetype breaks = text.count(QChar(kLineBreak));
    QString out;
    out.reserve(text.size() + breaks * (style.size() - 1) + document.marks.size() + 1);
    auto mark = document.marks.cbegin();
    qsizetype from = 0;
    for (qsizetype i = text.indexOf(QChar(kLineBreak)); i >= 0; i = text.indexOf(QChar(kLineBreak), i + 1)) {
        out.append(text.sliced(from, i - from));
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

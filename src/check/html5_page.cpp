#include "check/html5_page.h"

#include "check/html5_tables.h"

#include <QByteArrayView>
#include <QString>

#include <array>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsContinuation(char c) { return (uchar(c) & 0xC0) == 0x80; }

// The elements whose content is text, not markup, up to their end tag.
constexpr std::array<QByteArrayView, 8> kRawTextElements{"script", "style",  "textarea", "title",
                                                         "xmp",    "iframe", "noembed",  "noframes"};

// Just after "</name" (any case) from at, or the end of the text.
qsizetype SkipRawText(QByteArrayView utf8, qsizetype at, QByteArrayView name)
{
    for (qsizetype i = utf8.indexOf("</", at); i >= 0; i = utf8.indexOf("</", i + 2)) {
        if (i + 2 + name.size() <= utf8.size() && qstrnicmp(utf8.data() + i + 2, name.data(), name.size()) == 0)
            return i + 2 + name.size();
    }
    return utf8.size();
}

// Where the tag that begins at the name's end closes: the index of its ">",
// or -1. A quote opens a value only after "=".
qsizetype TagEnd(QByteArrayView utf8, qsizetype at)
{
    char quote = 0;
    bool afterEquals = false;
    for (; at < utf8.size(); ++at) {
        const char c = utf8[at];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '>') {
            return at;
        } else if ((c == '"' || c == '\'') && afterEquals) {
            quote = c;
            afterEquals = false;
        } else if (c == '=') {
            afterEquals = true;
        } else if (!IsSpace(c)) {
            afterEquals = false;
        }
    }
    return -1;
}

// Tidy's line and column of a place in the text, counted on from the last
// place asked for (places are asked for in order).
struct PlaceCounter {
    QByteArrayView text;
    qsizetype counted = 0;
    int line = 1;
    int column = 1;

    void To(qsizetype at)
    {
        for (; counted < at; ++counted) {
            if (text[counted] == '\n') {
                ++line;
                column = 1;
            } else if (!IsContinuation(text[counted])) {
                ++column;
            }
        }
    }
};

}  // namespace

DeclaredDoctype DoctypeOf(const QByteArray& utf8)
{
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    if (end - p >= 3 && uchar(p[0]) == 0xEF && uchar(p[1]) == 0xBB && uchar(p[2]) == 0xBF)
        p += 3;
    while (p < end) {
        if (IsSpace(*p)) {
            ++p;
            continue;
        }
        const QByteArrayView rest(p, end - p);
        if (rest.startsWith("<!--") || rest.startsWith("<?")) {
            const bool comment = rest.startsWith("<!--");
            const qsizetype close = rest.indexOf(comment ? "-->" : "?>", comment ? 4 : 2);
            if (close < 0)
                return DeclaredDoctype::None;
            p += close + (comment ? 3 : 2);
            continue;
        }
        if (rest.size() < 9 || qstrnicmp(p, "<!doctype", 9) != 0)
            return DeclaredDoctype::None;
        const qsizetype close = rest.indexOf('>');
        if (close < 0)
            return DeclaredDoctype::Other;
        // The words of the declaration, white space folded.
        const QString words = QString::fromUtf8(rest.sliced(9, close - 9)).simplified().toLower();
        const bool html5 = words == u"html" || words == u"html system \"about:legacy-compat\""
                           || words == u"html system 'about:legacy-compat'";
        return html5 ? DeclaredDoctype::Html5 : DeclaredDoctype::Other;
    }
    return DeclaredDoctype::None;
}

Html5Page PrepareHtml5Page(const QByteArray& utf8)
{
    Html5Page page;
    page.text.reserve(utf8.size());
    const QByteArrayView s(utf8);
    const qsizetype n = s.size();
    qsizetype copied = 0;  // bytes of utf8 already in page.text
    // A template becomes a comment of its size, so that the element it
    // stands in is not empty to Tidy (its first line holds "<template", its
    // last "</template>"); a tag becomes spaces.
    const auto blank = [&](qsizetype from, qsizetype to, bool asComment) {
        page.text.append(s.sliced(copied, from - copied));
        const qsizetype start = page.text.size();
        for (qsizetype i = from; i < to; ++i) {
            if (s[i] == '\n')
                page.text.append('\n');
            else if (!IsContinuation(s[i]))
                page.text.append(' ');
        }
        if (asComment) {
            page.text.replace(start, 4, "<!--");
            page.text.replace(page.text.size() - 3, 3, "-->");
        }
        copied = to;
    };
    PlaceCounter places{s};
    int templateDepth = 0;
    qsizetype templateStart = 0;
    for (qsizetype i = s.indexOf('<'); i >= 0 && i + 1 < n; i = s.indexOf('<', i)) {
        if (s.sliced(i).startsWith("<!--")) {
            const qsizetype close = s.indexOf("-->", i + 4);
            if (close < 0)
                break;
            i = close + 3;
            continue;
        }
        if (s[i + 1] == '!' || s[i + 1] == '?') {
            const qsizetype close = s.indexOf('>', i + 2);
            if (close < 0)
                break;
            i = close + 1;
            continue;
        }
        const bool endTag = s[i + 1] == '/';
        const qsizetype nameStart = i + (endTag ? 2 : 1);
        if (nameStart >= n || !IsAsciiLetter(s[nameStart])) {
            ++i;
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < n && !IsSpace(s[nameEnd]) && s[nameEnd] != '/' && s[nameEnd] != '>')
            ++nameEnd;
        const qsizetype close = TagEnd(s, nameEnd);
        if (close < 0)
            break;
        const QByteArray name = s.sliced(nameStart, nameEnd - nameStart).toByteArray().toLower();
        const QString element = QString::fromUtf8(name);
        const qsizetype after = close + 1;
        if (templateDepth > 0) {
            if (name == "template") {
                templateDepth += endTag ? -1 : 1;
                if (templateDepth == 0)
                    blank(templateStart, after, true);
            }
        } else if (name == "template") {
            if (!endTag) {
                templateDepth = 1;
                templateStart = i;
            }
        } else if (name == "slot" || IsCustomElementName(element)) {
            blank(i, after, false);
        } else if (!endTag && IsObsoleteHtml5Element(element)) {
            places.To(i);
            page.obsolete.push_back({name, places.line, places.column});
        }
        i = after;
        if (endTag)
            continue;
        if (name == "plaintext")
            break;  // the rest of the page is its text
        for (QByteArrayView raw : kRawTextElements)
            if (name == raw)
                i = SkipRawText(s, after, raw);
    }
    page.text.append(s.sliced(copied));
    return page;
}

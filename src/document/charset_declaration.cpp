/*
 * Looks in the first 1024 characters of a page for the charset it declares, and translates between
 * charset names and the editor's encodings. Bytes are widened to text first, so both entry points
 * share one search: an XML declaration is tried first, then the <meta> tags. Either way the result
 * carries the name as written, its index in the input and the encoding the alias table gives for
 * it. The helpers pass views and a moving index over the same text, so an offset found inside an
 * attribute value has to be added to that value's own start.
 */
#include "document/encoding_detection.h"

#include "document/encoding_table.h"

#include <QStringList>

#include <algorithm>
#include <array>

// The charset declaration of a page and the names of charsets.

namespace {

// ---------------------------------------------------------------------------
// The prescan of a page for its charset declaration.

constexpr qsizetype kPrescanLength = 1024;

// Only these five characters separate tokens here. QChar::isSpace would also accept others, such
// as the ideographic space U+3000, and so split names and values in different places.
bool IsSpace(QChar ch)
{
    const char16_t c = ch.unicode();
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}
bool IsAsciiLetter(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
// Folds A to Z only. A Unicode lower-casing would turn the Kelvin sign U+212A into "k" and let
// non-ASCII names match ASCII ones.
char16_t Lower(QChar ch)
{
    const char16_t c = ch.unicode();
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// The length test comes first because sliced must not reach past the end of the text.
bool StartsWithNoCase(QStringView text, qsizetype at, QLatin1StringView word)
{
    return text.size() - at >= word.size()
        && text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The value is a view into the scanned text and must not outlive it; the name is a copy because it
// is lower-cased. valueAt stays -1 when no value was read, whereas an empty quoted value has a
// valid index and an empty view.
struct Attribute {
    QString name;  // lower case
    QStringView value;
    qsizetype valueAt = -1;
};

// Reads one attribute of a tag from at, as a browser's prescan does, and
// leaves at after it. False at the end of the tag (at stays on the ">") or of
// the text.
bool NextAttribute(QStringView text, qsizetype& at, Attribute& attribute)
{
    const qsizetype n = text.size();
    // A slash counts as a separator between attributes, so "<meta/charset=x>" is read like "<meta
    // charset=x>".
    while (at < n && (IsSpace(text[at]) || text[at] == u'/'))
        ++at;
    if (at >= n || text[at] == u'>')
        return false;
    // Clears what the previous call left, so that an attribute without a value does not inherit
    // the earlier one.
    attribute = Attribute();
    // The name, up to "=", a space, "/" or ">"; a leading "=" belongs to it.
    for (;; ++at) {
        if (at >= n)
            return false;
        const QChar c = text[at];
        if (c == u'=' && !attribute.name.isEmpty())
            break;
        if (IsSpace(c)) {
            while (at < n && IsSpace(text[at]))
                ++at;
            if (at >= n)
                return false;
            // The spaces are already skipped, so at stands on the next attribute or on the end of
            // the tag, ready for the next call.
            if (text[at] != u'=')
                return true;  // an attribute without a value
            break;
        }
        // The "/" or ">" is left unread: the next call skips the slash or ends on the bracket.
        if (c == u'/' || c == u'>')
            return true;
        attribute.name += QChar(Lower(c));
    }
    ++at;  // the "="
    while (at < n && IsSpace(text[at]))
        ++at;
    if (at >= n)
        return false;
    const char16_t quote = text[at].unicode();
    if (quote == u'"' || quote == u'\'') {
        const qsizetype close = text.indexOf(QChar(quote), at + 1);
        if (close < 0)
            return false;
        attribute.valueAt = at + 1;
        attribute.value = text.sliced(at + 1, close - at - 1);
        at = close + 1;
        return true;
    }
    // For "a=>" the attribute has no value, and at stays on the ">" so that the next call reports
    // the end of the tag.
    if (quote == u'>')
        return true;
    const qsizetype start = at;
    // A slash does not end an unquoted value: "charset=utf-8/>" yields "utf-8/".
    while (at < n && !IsSpace(text[at]) && text[at] != u'>')
        ++at;
    // A value that runs into the end of the text may have been cut off by the prescan limit, so it
    // is not reported.
    if (at >= n)
        return false;
    attribute.valueAt = start;
    attribute.value = text.sliced(start, at - start);
    return true;
}

// The charset inside a Content-Type value ("text/html; charset=EUC-JP"), with
// its index in the value; -1 when there is none.
qsizetype CharsetInContent(QStringView value, QStringView& name)
{
    const qsizetype n = value.size();
    qsizetype at = 0;
    for (;;) {
        // In "text/html; charset=EUC-JP" the word is found at 11, the "=" stands at 18 and the
        // name starts at 19, which is returned. A "charset" without "=" after it is passed over
        // and the search goes on behind it.
        const qsizetype found = value.indexOf(QLatin1StringView("charset"), at, Qt::CaseInsensitive);
        if (found < 0)
            return -1;
        at = found + 7;
        while (at < n && IsSpace(value[at]))
            ++at;
        if (at >= n)
            return -1;
        if (value[at] != u'=')
            continue;
        ++at;
        while (at < n && IsSpace(value[at]))
            ++at;
        if (at >= n)
            return -1;
        const char16_t quote = value[at].unicode();
        if (quote == u'"' || quote == u'\'') {
            const qsizetype close = value.indexOf(QChar(quote), at + 1);
            if (close < 0)
                return -1;
            name = value.sliced(at + 1, close - at - 1);
            // The index points behind the quote, at the name itself. An empty name counts as none.
            return name.isEmpty() ? -1 : at + 1;
        }
        qsizetype end = at;
        while (end < n && !IsSpace(value[end]) && value[end] != u';')
            ++end;
        name = value.sliced(at, end - at);
        return name.isEmpty() ? -1 : at;
    }
}

// Copies the name, so the result does not depend on the scanned text. The name keeps its spelling
// even when the lookup knows no encoding for it.
DeclaredCharset DeclaredAt(QStringView name, qsizetype position)
{
    DeclaredCharset result;
    result.name = name.toString();
    result.position = position;
    result.encoding = EncodingOfCharsetName(name);
    return result;
}

// The encoding="..." of an XML declaration at the very start of the text.
DeclaredCharset XmlDeclaration(QStringView text)
{
    // The space test keeps "<?xml-stylesheet" from passing as a declaration, and the size test
    // before it makes text[5] readable.
    if (!text.startsWith(QLatin1StringView("<?xml")) || text.size() < 6 || !IsSpace(text[5]))
        return {};
    const qsizetype end = text.indexOf(QLatin1StringView("?>"));
    if (end < 0)
        return {};
    const QStringView inside = text.first(end);
    qsizetype at = 5;
    while (at < inside.size()) {
        const qsizetype found = inside.indexOf(QLatin1StringView("encoding"), at);
        if (found < 0)
            return {};
        at = found + 8;
        // Without a space before it, "encoding" is the tail of a longer word. The search starts at
        // 5, so found - 1 is a valid index.
        if (!IsSpace(inside[found - 1]))
            continue;
        while (at < inside.size() && IsSpace(inside[at]))
            ++at;
        if (at >= inside.size() || inside[at] != u'=')
            continue;
        ++at;
        while (at < inside.size() && IsSpace(inside[at]))
            ++at;
        if (at >= inside.size() || (inside[at] != u'"' && inside[at] != u'\''))
            return {};
        const qsizetype close = inside.indexOf(inside[at], at + 1);
        if (close < 0 || close == at + 1)
            return {};
        // For <?xml version="1.0" encoding="EUC-JP"?> the opening quote is at 29, so the position
        // is 30.
        return DeclaredAt(inside.sliced(at + 1, close - at - 1), at + 1);
    }
    return {};
}

// The first <meta> that declares a charset, skipping comments and other markup.
DeclaredCharset MetaDeclaration(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype at = 0; at < n; ++at) {
        if (text[at] != u'<')
            continue;
        if (text.sliced(at).startsWith(QLatin1StringView("<!--"))) {
            // Searching from at + 2 lets the opening dashes serve as the closing ones, so "<!-->"
            // is a complete comment.
            const qsizetype close = text.indexOf(QLatin1StringView("-->"), at + 2);
            if (close < 0)
                return {};
            // Stops on the ">", which the loop's own increment then steps over.
            at = close + 2;
            continue;
        }
        // The character after the name is checked so that "<metadata" is not taken for a <meta>.
        if (StartsWithNoCase(text, at, QLatin1StringView("<meta")) && at + 5 < n
            && (IsSpace(text[at + 5]) || text[at + 5] == u'/')) {
            at += 5;
            QStringList seen;
            bool gotPragma = false;
            std::optional<bool> needPragma;
            QStringView charset;
            qsizetype charsetAt = -1;
            Attribute attribute;
            while (NextAttribute(text, at, attribute)) {
                // The first of several attributes with the same name counts.
                if (seen.contains(attribute.name))
                    continue;
                seen << attribute.name;
                if (attribute.name == u"http-equiv") {
                    if (attribute.value.compare(QLatin1StringView("content-type"), Qt::CaseInsensitive) == 0)
                        gotPragma = true;
                } else if (attribute.name == u"content") {
                    QStringView name;
                    // A charset already found is kept, while a charset attribute below replaces
                    // one from content. The attribute therefore wins in either order.
                    if (charsetAt < 0) {
                        if (const qsizetype inValue = CharsetInContent(attribute.value, name); inValue >= 0) {
                            charset = name;
                            // Turns the index within the value into an index in the text.
                            charsetAt = attribute.valueAt + inValue;
                            needPragma = true;
                        }
                    }
                } else if (attribute.name == u"charset" && attribute.valueAt >= 0
                           && !attribute.value.isEmpty()) {
                    charset = attribute.value;
                    charsetAt = attribute.valueAt;
                    needPragma = false;
                }
            }
            // A tag that reaches the end of the scanned text is incomplete, and even a charset
            // already read from it is dropped.
            if (at >= n)
                return {};
            // A charset from content counts only together with http-equiv="content-type";
            // otherwise the scan goes on to later tags.
            if (!needPragma || (*needPragma && !gotPragma) || charsetAt < 0)
                continue;
            return DeclaredAt(charset, charsetAt);
        }
        const bool endTag = at + 1 < n && text[at + 1] == u'/';
        const qsizetype nameAt = at + (endTag ? 2 : 1);
        if (nameAt < n && IsAsciiLetter(text[nameAt])) {
            // Another tag: its name, then its attributes, so that a ">" inside
            // a quoted value does not end it.
            at = nameAt;
            while (at < n && !IsSpace(text[at]) && text[at] != u'>')
                ++at;
            Attribute attribute;
            while (NextAttribute(text, at, attribute)) {}
            if (at >= n)
                return {};
            continue;
        }
        // Declarations, processing instructions and end tags without a letter are skipped up to
        // the next ">". A "<" that fits no case is plain text.
        if (nameAt < n && (text[at + 1] == u'!' || text[at + 1] == u'/' || text[at + 1] == u'?')) {
            const qsizetype close = text.indexOf(u'>', at + 1);
            if (close < 0)
                return {};
            at = close;
        }
    }
    return {};
}

// No row gives Utf8Bom, because a name does not tell whether a mark is present; CharsetNameMatches
// allows for that.
struct Alias {
    const char* name;
    TextEncoding encoding;
};

// Charset names, lower case, as browsers accept them for the encodings the
// editor writes. UTF-16 names stand for the UTF-16 forms with their mark.
constexpr std::array kAliases{
    Alias{"shift_jis", TextEncoding::Cp932},    Alias{"shift-jis", TextEncoding::Cp932},
    Alias{"sjis", TextEncoding::Cp932},         Alias{"x-sjis", TextEncoding::Cp932},
    Alias{"windows-31j", TextEncoding::Cp932},  Alias{"cp932", TextEncoding::Cp932},
    Alias{"ms932", TextEncoding::Cp932},        Alias{"ms_kanji", TextEncoding::Cp932},
    Alias{"csshiftjis", TextEncoding::Cp932},   Alias{"x-ms-cp932", TextEncoding::Cp932},
    Alias{"euc-jp", TextEncoding::EucJp},       Alias{"x-euc-jp", TextEncoding::EucJp},
    Alias{"eucjp", TextEncoding::EucJp},        Alias{"cseucpkdfmtjapanese", TextEncoding::EucJp},
    Alias{"iso-2022-jp", TextEncoding::Iso2022Jp}, Alias{"csiso2022jp", TextEncoding::Iso2022Jp},
    Alias{"utf-8", TextEncoding::Utf8},         Alias{"utf8", TextEncoding::Utf8},
    Alias{"unicode-1-1-utf-8", TextEncoding::Utf8}, Alias{"unicode11utf8", TextEncoding::Utf8},
    Alias{"unicode20utf8", TextEncoding::Utf8}, Alias{"x-unicode20utf8", TextEncoding::Utf8},
    Alias{"utf-16", TextEncoding::Utf16LeBom},  Alias{"utf-16le", TextEncoding::Utf16LeBom},
    Alias{"unicodefeff", TextEncoding::Utf16LeBom}, Alias{"utf-16be", TextEncoding::Utf16BeBom},
    Alias{"unicodefffe", TextEncoding::Utf16BeBom},
};

bool IsUtf16Bom(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom;
}

}  // namespace

DeclaredCharset FindDeclaredCharset(QStringView text)
{
    // The head starts where the text does, so positions found in it hold for the whole text.
    const QStringView head = text.first(std::min(text.size(), kPrescanLength));
    if (DeclaredCharset xml = XmlDeclaration(head); xml.Found())
        return xml;
    return MetaDeclaration(head);
}

// As one byte becomes one character, the position in the result is also a byte offset.
DeclaredCharset FindDeclaredCharset(QByteArrayView bytes)
{
    // The markup is ASCII in every encoding this reads: one character per byte.
    const QString head = QString::fromLatin1(bytes.first(std::min(bytes.size(), kPrescanLength)));
    return FindDeclaredCharset(QStringView(head));
}

// Spaces around the name and its case are ignored, so " Shift_JIS " gives Cp932. An unknown name
// gives nullopt.
std::optional<TextEncoding> EncodingOfCharsetName(QStringView name)
{
    const QStringView trimmed = name.trimmed();
    for (const Alias& alias : kAliases)
        if (trimmed.compare(QLatin1StringView(alias.name), Qt::CaseInsensitive) == 0)
            return alias.encoding;
    return std::nullopt;
}

bool CharsetNameMatches(QStringView name, TextEncoding encoding)
{
    const std::optional<TextEncoding> named = EncodingOfCharsetName(name);
    if (!named)
        return false;
    // Plain "utf-16" names no byte order and matches both forms, although the table maps it to the
    // little-endian one. "utf-16le" and "utf-16be" match only their own.
    if (name.trimmed().compare(QLatin1StringView("utf-16"), Qt::CaseInsensitive) == 0)
        return IsUtf16Bom(encoding);
    // UTF-8 with and without a mark share one name, so both are compared as Utf8.
    auto family = [](TextEncoding e) { return e == TextEncoding::Utf8Bom ? TextEncoding::Utf8 : e; };
    return family(*named) == family(encoding);
}

// The name comes from the encoding's own row, not from kAliases; it must also be listed there for
// CharsetNameMatches to recognise it.
QString CharsetNameOf(TextEncoding encoding) { return QString::fromUtf16(EncodingRowOf(encoding).charsetName); }

/*
 * Scans the page once from left to right, without building a tree or copying text, and keeps the
 * highest attribute count met in a start tag. Each round finds the next "<", steps over what is
 * not a start tag, then walks the tag's attributes up to its ">". After a script or style tag,
 * SkipRawText moves the scan past the raw content.
 */
#include "check/attribute_count.h"

#include <QByteArray>

#include <algorithm>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the element whose content is raw text ends: just after "</name"
// (any case) from at, or the end of the text.
qsizetype SkipRawText(QByteArrayView utf8, qsizetype at, QByteArrayView name)
{
    for (qsizetype i = utf8.indexOf("</", at); i >= 0; i = utf8.indexOf("</", i + 2)) {
        if (i + 2 + name.size() <= utf8.size() && qstrnicmp(utf8.data() + i + 2, name.data(), name.size()) == 0)
            return i + 2 + name.size();
    }
    // An element that is not closed swallows the rest of the page, which ends the caller's loop.
    return utf8.size();
}

}  // namespace

qsizetype MostAttributesInATag(QByteArrayView utf8)
{
    qsizetype most = 0;
    const qsizetype n = utf8.size();
    const char* s = utf8.data();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype open = utf8.indexOf('<', i);
        if (open < 0 || open + 1 >= n)
            break;
        // Tested before the letter check, which would resume just after the "<" and count tags
        // inside the comment.
        if (utf8.sliced(open).startsWith("<!--")) {
            const qsizetype close = utf8.indexOf("-->", open + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        // End tags, declarations and a bare "<" land here; only the "<" is passed, since a real
        // tag may follow at once.
        if (!IsAsciiLetter(s[open + 1])) {
            i = open + 1;
            continue;
        }
        qsizetype at = open + 1;
        while (at < n && !IsSpace(s[at]) && s[at] != '>' && s[at] != '/')
            ++at;
        const QByteArrayView name = utf8.sliced(open + 1, at - open - 1);
        // Attributes: a name, then perhaps "=" and a value, quoted or not.
        qsizetype count = 0;
        while (at < n && s[at] != '>') {
            if (IsSpace(s[at]) || s[at] == '/') {
                ++at;
                continue;
            }
            // Every round moves on, even at a stray "=": in "<p =x>" the name is empty, the branch
            // below takes "=x", and the count is 1.
            ++count;
            while (at < n && !IsSpace(s[at]) && s[at] != '>' && s[at] != '=' && s[at] != '/')
                ++at;
            while (at < n && IsSpace(s[at]))
                ++at;
            if (at < n && s[at] == '=') {
                ++at;
                while (at < n && IsSpace(s[at]))
                    ++at;
                if (at < n && (s[at] == '"' || s[at] == '\'')) {
                    // A quoted value may hold ">" and spaces: '<a b = "c>d" e>' counts 2. With no
                    // closing quote the tag runs to the end of the page.
                    const qsizetype close = utf8.indexOf(s[at], at + 1);
                    at = close < 0 ? n : close + 1;
                } else {
                    // A "/" does not end an unquoted value, so href=a/b stays one attribute,
                    // though between attributes it separates.
                    while (at < n && !IsSpace(s[at]) && s[at] != '>')
                        ++at;
                }
            }
        }
        most = std::max(most, count);
        i = at;
        if (name.compare("script", Qt::CaseInsensitive) == 0 || name.compare("style", Qt::CaseInsensitive) == 0)
            i = SkipRawText(utf8, at, name);
    }
    return most;
}

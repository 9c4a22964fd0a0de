#pragma once

#include <QRegularExpression>
#include <QString>

// Regular expressions as the find and replace search with them, over a text
// in which every line break is "\n" (SearchLines).

// A pattern as the searches compile it: ^ and $ at every line, Unicode
// classes (\w and \d take Japanese letters and full-width digits), case as
// asked.
QRegularExpression FindPattern(const QString& pattern, bool matchCase);
// Why a pattern does not compile, in Japanese, with the place of the fault:
// "正規表現が正しくありません（3 文字目）: ..."; empty when it compiles.
QString PatternErrorMessage(const QRegularExpression& pattern);

// A match: where it starts in the text, -1 for none, and its length.
struct PatternSpan {
    qsizetype start = -1;
    qsizetype length = 0;
};
// The first match that starts at from or later.
PatternSpan RegexDownward(const QString& text, const QRegularExpression& pattern, qsizetype from);
// The last match that starts at or before last, the matches counted as a
// search downwards finds them, one after the other (so the whole of a match
// is found, not its end). Matching runs only forwards: a window before last
// that begins at a line start is searched, and doubles towards the start
// while it holds none; after the first, each window's text ends a little
// (64K characters, to a line end) beyond it, so that each costs about its
// own length. Only a match that starts in such a window and reaches further
// than that is missed.
PatternSpan RegexUpward(const QString& text, const QRegularExpression& pattern, qsizetype last);

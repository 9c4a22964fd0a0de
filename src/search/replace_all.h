#pragma once

#include <QString>
#include <QStringView>

class Editor;
class QRegularExpressionMatch;

// The replace dialog's "一括置換": every occurrence of find in the whole
// document becomes replacement (character codes compared exactly), the text
// area takes the result as one step that Undo takes back, with the caret at
// the start, and the count is reported. An empty find does nothing at all.
// With the find state's regular-expression option, find is a pattern (case
// matters), a line break is "\n" in every document, and the replacement is
// read by ExpandReplacement; a pattern that does not compile is reported and
// changes nothing.
void ReplaceAll(Editor& editor, QStringView find, QStringView replacement);

// The replacement for one match of a pattern: \0 stands for the whole match,
// \1 to \9 for its groups (empty for a group that took no part), \n for a
// line break, \t for a tab and \\ for one backslash; any other backslash is
// kept as written.
QString ExpandReplacement(QStringView replacement, const QRegularExpressionMatch& match);

// The result message: "3個の項目を置換しました。".
QString ReplaceResultMessage(qsizetype count);

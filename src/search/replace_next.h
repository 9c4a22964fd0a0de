#pragma once

#include <QString>

class Editor;

// The replace dialog's "置換して次へ": when the selection is an occurrence of
// find (compared exactly; with the find state's regular-expression option,
// a match of the pattern that starts at the selection and ends with it), it
// becomes replacement (read by ExpandReplacement for a pattern) as one step
// that Undo takes back; then the next occurrence downwards is selected as the
// find does, going on from the start when the wrap option is on. find becomes
// the text that 次を検索 searches. An empty find does nothing at all.
void ReplaceAndFindNext(Editor& editor, const QString& find, const QString& replacement);

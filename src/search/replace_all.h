#pragma once

#include <QString>
#include <QStringView>

class Editor;

// The replace dialog's "一括置換": every occurrence of find in the whole
// document becomes replacement (character codes compared exactly), the text
// area takes the result as one step that Undo takes back, with the caret at
// the start, and the count is reported. An empty find does nothing at all.
void ReplaceAll(Editor& editor, QStringView find, QStringView replacement);

// The result message: "3個の項目を置換しました。".
QString ReplaceResultMessage(qsizetype count);

#pragma once

#include "document/text_model.h"

#include <QString>
#include <QStringView>

class Editor;

// Searching the text area for the find state's text (`FindText`, direction,
// case option), from the caret, without wrapping around. The whole text is
// read once and searched where it lies: nothing is converted to upper case as
// a whole, and presses that follow each other on an unchanged document share
// one copy of the text.

// One press of the find button: selects the next occurrence or reports that
// there is none, then remembers where the search ended.
void FindNext(Editor& editor);
// Lets go of the copy of the text that FindNext keeps between presses while
// the document does not change.
void ForgetSearchText(Editor& editor);

// The message of a search that found nothing.
QString NotFoundMessage(const QString& findText);

// The text to find in the text area's own form: each break written in the
// document's style (CR LF, or LF) becomes the block break U+2029. Other CR and
// LF characters stay, and since the text area never holds one, such a text is
// never found.
QString ToWidgetSearchText(QStringView documentText, LineEnd lineEnd);

// Search primitives over a text, positions from 0, -1 when nothing matches.
// Without case, every code point is compared through its simple upper-case
// mapping (QChar::toUpper), which keeps all lengths and so all positions.
// Downward: the first occurrence that starts at or after from.
qsizetype FindDownward(QStringView text, QStringView what, qsizetype from, Qt::CaseSensitivity cs);
// Upward: the first occurrence that starts at last, last - 1, ... 0 and lies
// wholly inside the text.
qsizetype FindUpward(QStringView text, QStringView what, qsizetype last, Qt::CaseSensitivity cs);

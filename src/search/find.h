#pragma once

#include "document/text_model.h"
#include "search/find_pattern.h"

#include <QString>
#include <QStringView>

class Editor;

// Searching the text area for a text or a regular expression, from the
// caret, upwards or downwards, going on from the other end when asked. The
// whole text is read once and searched where it lies: nothing is converted
// to upper case as a whole, and searches that follow each other on an
// unchanged document share one copy of the text.

// What a search looks for and how.
struct FindRequest {
    QString what;  // the text, breaks written as characters, or the pattern
    bool matchCase = false;
    bool regex = false;
    bool wrap = false;
};

// An occurrence, in document positions.
struct FindHit {
    qsizetype start = -1;  // -1: none
    qsizetype length = 0;
    bool wrapped = false;  // found after going on from the other end
    bool invalid = false;  // the pattern does not compile; its message was shown
    bool Found() const { return start >= 0; }
};

// One press of the find button with the find state's text and options:
// selects the next occurrence in the state's direction or reports that there
// is none, then remembers where the search ended.
void FindNext(Editor& editor);
// The same without the dialog, in the given direction whatever the state's
// direction is (次を検索, 前を検索); a selection counts as the hit found last,
// so the search moves on from it.
void FindAgain(Editor& editor, bool downward);
// Lets go of the copy of the text that the searches keep between presses
// while the document does not change.
void ForgetSearchText(Editor& editor);

// Searches the document: downwards for the first occurrence that starts at
// document position from or later, upwards for the last one that starts at
// from or before (none when from is negative). With wrap, a search that
// finds nothing goes on from the other end. An invalid pattern shows its
// message and finds nothing.
FindHit SearchDocument(Editor& editor, const FindRequest& request, bool downward, qsizetype from);
// Selects a hit, scrolls it to the middle of the view unless it is in view
// already and tells a wrap in the status bar; for a search that found
// nothing, shows the message.
void ShowFindResult(Editor& editor, const FindHit& hit, bool downward, const QString& what);

// The text area's text with every break written as "\n": the form regular
// expressions search, so that ^, $ and \n mean the same in every document.
// Positions are the widget's. Kept, like the copy of plain searches, until
// the document changes.
QString SearchLines(Editor& editor);

// The status bar's message when a search went on from the other end.
QString WrapMessage(bool downward);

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

#pragma once

#include <QString>

class Editor;
class Journal;

// Recovery at start-up: every journal in the state folder whose editor is
// gone (its lock is stale) is offered, newest first, in the question
// "文書の復元". 復元する brings the first such document into this window (when
// intoThisWindow; otherwise, and for each further one, a new editor process
// is started for it), 破棄する deletes the journal, 後で keeps it for the next
// start. A journal whose end is damaged brings back what it holds up to its
// last whole record, and the question says so; one with nothing readable is
// set aside as broken-<name>, never deleted.
// Returns true when a document was restored into this window.
bool RecoverJournals(Editor& editor, Journal& journal, bool intoThisWindow);

// The environment entry that hands a journal to a new editor process, which
// then restores it without asking.
inline constexpr char kRecoverVariable[] = "POMURO_RECOVER";

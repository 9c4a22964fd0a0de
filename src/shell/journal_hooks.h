#pragma once

class Editor;
class Journal;

// The editor's journal (a child of the main window); null before it exists.
Journal* JournalOf(Editor& editor);
// The document has nothing unsaved left to keep: its journal goes.
void SettleJournal(Editor& editor);
// Creates the journal of this run, reporting its faults in the status bar;
// one told before the status bar shows waits there until it does.
Journal& CreateJournal(Editor& editor);

#pragma once

#include "journal/journal_format.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QLockFile;
class TextArea;
struct SharedState;

namespace journal {
class JournalWriter;
struct WriterIo;
}

// Keeps the document recoverable while it has unsaved changes: one journal
// file per running editor in the state folder, held by a lock file so no
// other editor takes it while this one runs. The first change of a document
// (once `Modified` is 1) writes a snapshot of it; every later change is
// recorded as it happens, from the text area's change signal, in the widget's
// own positions (every break one character) with the marks the changed text
// carries, and reaches the disk (written and synced) within a second or so.
// When the edits outweigh the snapshot, a new snapshot replaces the file.
// Reading the text for a snapshot is done in slices of a few milliseconds
// between events, and the writing on a thread of its own, so typing never
// waits for the disk.
class Journal : public QObject {
    Q_OBJECT
public:
    Journal(TextArea& text, SharedState& state, const QString& folder, QObject* parent = nullptr);
    ~Journal() override;  // the file stays: only the document's settling deletes it

    // Takes the lock of this editor's journal, so that the first change does
    // not wait for the file system; a folder that cannot be used is reported
    // now. False when it could not.
    bool Prepare();
    // The document has nothing unsaved to keep (saved, discarded, replaced):
    // the journal file is deleted, and the next change starts a new one.
    void Settle();
    // A normal exit: settles and lets go of the lock.
    void End();
    // The journal of an earlier run whose document this editor has taken
    // over: it is deleted once this editor's own journal holds the document.
    void TakeOver(const QString& path, std::unique_ptr<QLockFile> lock);

    // Told once per run and kind of fault: the folder cannot be written, it
    // is not private (a link, another user's, writable by others), the disk
    // is full. Editing goes on either way.
    std::function<void(const QString& message)> reportFault;

    QString path() const { return path_; }
    const QString& folder() const { return folder_; }
    // For tests: the file operations of the writer (a disk that fills up).
    void SetWriterIo(const journal::WriterIo& io, int retryMs);
    // For tests and benchmarks: true while a snapshot is being captured.
    bool capturing() const { return phase_ == Phase::Capturing; }
    // For benchmarks: the longest the journal's own work has held the GUI
    // thread at once, in nanoseconds, since the last call.
    qint64 TakeLongestHoldNs();

signals:
    // The journal on disk has caught up with a sync or a snapshot.
    void written();

private:
    enum class Phase { Idle, Capturing, Active };
    class Hold;

    void Changed(int position, int removed, int added);
    void StartIfModified();
    bool Lock();
    void StartCapture(bool keepFollowing);
    void CaptureSlice();
    void FinishCapture();
    void FlushNow();
    void ScheduleFlush();
    void Fault(int kind, const QString& reason);
    void Written(bool snapshot);
    void DropTakenOver();
    journal::DocumentFacts Facts() const;
    qint64 Caret() const;
    int Length() const;  // of the widget's text
    std::vector<TextMark> MarksOf(int from, int to) const;

    TextArea& text_;
    SharedState& state_;
    const QString folder_;
    const QString path_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<journal::JournalWriter> writer_;
    std::unique_ptr<journal::WriterIo> io_;
    int retryMs_ = 1000;

    Phase phase_ = Phase::Idle;
    bool startPending_ = false;
    int length_ = 0;            // widget text length after the last change seen
    int frontier_ = 0;          // how much of it the capture holds
    qint64 editChars_ = 0;      // recorded since the last snapshot
    qint64 snapshotChars_ = 0;
    qint64 lastChangeMs_ = 0;
    journal::DocumentFacts writtenFacts_;
    qint64 writtenCaret_ = -1;
    qint64 retryLockAfterMs_ = 0;
    bool reportedUnwritable_ = false;
    bool reportedNotPrivate_ = false;
    bool reportedFull_ = false;
    qint64 longestHoldNs_ = 0;

    QString takenOverPath_;
    std::unique_ptr<QLockFile> takenOverLock_;

    QTimer flushTimer_;
    QTimer sliceTimer_;
};

#include "journal/journal.h"

#include "document/text_model.h"
#include "editor/shared_state.h"
#include "editor/text_area.h"
#include "journal/journal_writer.h"
#include "journal/private_folder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using journal::DocumentFacts;
using journal::JournalWriter;

namespace {

// An edit reaches the disk this long after the first change not yet synced,
// however the typing goes on.
constexpr int kFlushMs = 1000;
// A snapshot reads the text in slices of this many characters, for this long
// at a time between events: a pass of the event loop stays short.
constexpr int kSliceChars = 1 << 16;
constexpr qint64 kSlicePassNs = 3'000'000;
// An edit that brings more than this is not read at once, where it would hold
// the GUI thread: a new snapshot reads the document in slices instead.
constexpr int kLargestEditChars = 1 << 20;
// A new snapshot once the edits recorded outweigh the last one by this much.
constexpr qint64 kCompactSlackChars = 1 << 20;
// After the folder could not be used, the next try waits this long.
constexpr qint64 kRetryLockMs = 10000;
// The kind of fault, besides the writer's, of a folder others can reach.
constexpr int kNotPrivate = 100;

qint64 Now() { return QDateTime::currentMSecsSinceEpoch(); }

QString JournalName()
{
    return QStringLiteral("journal-%1-%2.pjl")
        .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")))
        .arg(QCoreApplication::applicationPid());
}

}  // namespace

// Times one piece of the journal's work on the GUI thread.
class Journal::Hold {
public:
    explicit Hold(Journal& journal) : journal_(journal) { timer_.start(); }
    ~Hold() { journal_.longestHoldNs_ = qMax(journal_.longestHoldNs_, timer_.nsecsElapsed()); }

private:
    Journal& journal_;
    QElapsedTimer timer_;
};

qint64 Journal::TakeLongestHoldNs()
{
    const qint64 longest = longestHoldNs_;
    longestHoldNs_ = 0;
    return longest;
}

Journal::Journal(TextArea& text, SharedState& state, const QString& folder, QObject* parent)
    : QObject(parent), text_(text), state_(state), folder_(folder),
      path_(QDir(folder).filePath(JournalName()))
{
    setObjectName(QStringLiteral("journal"));
    length_ = Length();
    connect(text_.document(), &QTextDocument::contentsChange, this, &Journal::Changed);
    connect(&text_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (phase_ != Phase::Idle)
            ScheduleFlush();
    });
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushMs);
    connect(&flushTimer_, &QTimer::timeout, this, &Journal::FlushNow);
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &Journal::CaptureSlice);
}

Journal::~Journal()
{
    writer_.reset();
}

void Journal::SetWriterIo(const journal::WriterIo& io, int retryMs)
{
    io_ = std::make_unique<journal::WriterIo>(io);
    retryMs_ = retryMs;
}

DocumentFacts Journal::Facts() const
{
    return DocumentFacts{state_.SavedPath, state_.CurrentFile, state_.DocumentEncoding,
                         text_.DocumentLineEnd(), text_.FinalBreak(), state_.DocumentEscapes,
                         text_.Spellings()};
}

// The journal holds the widget's text without the splits of long lines
// (lined text, every break one character); positions are counted in it.
qint64 Journal::Caret() const { return text_.ToUnsplitPosition(text_.textCursor().position()); }

int Journal::Length() const { return int(text_.ToUnsplitPosition(text_.document()->characterCount() - 1)); }

std::vector<TextMark> Journal::MarksOf(int from, int to) const
{
    return text_.IsPlain() ? std::vector<TextMark>() : text_.UnsplitMarksIn(from, to);
}

void Journal::Changed(int position, int removed, int added)
{
    const Hold hold(*this);
    Q_UNUSED(removed);
    const int oldLength = length_;
    const int newLength = Length();
    length_ = newLength;
    if (phase_ == Phase::Idle) {
        // Whether this change is the user's (Modified becomes 1) or a new
        // document being put in (Modified goes back to 0) shows once the
        // command that made it has finished.
        if (!startPending_) {
            startPending_ = true;
            QTimer::singleShot(0, this, &Journal::StartIfModified);
        }
        return;
    }
    lastChangeMs_ = Now();
    // The counts the widget reports may take in more than changed (and the
    // break after the last line); the lengths say what was removed.
    const int widgetPosition = position;
    const int widgetEnd = qBound(position, position + added, text_.document()->characterCount() - 1);
    position = int(text_.ToUnsplitPosition(widgetPosition));
    const int end = int(text_.ToUnsplitPosition(widgetEnd));
    const int insertedLength = end - position;
    const int removedLength = oldLength - (newLength - insertedLength);
    if (insertedLength == 0 && removedLength == 0)
        return;  // a long line split anew: its text is as it was
    if (removedLength < 0 || position + removedLength > oldLength || insertedLength > kLargestEditChars) {
        // Not to be read as one edit now: a new snapshot holds the document,
        // and the journal there is keeps the document as it was before.
        StartCapture(false);
        return;
    }
    if (phase_ == Phase::Capturing && position < frontier_) {
        if (position + removedLength <= frontier_)
            frontier_ += insertedLength - removedLength;
        else
            frontier_ = position + insertedLength;
    }
    editChars_ += insertedLength + 16;
    writer_->Edit(lastChangeMs_, position, removedLength, text_.UnsplitSlice(widgetPosition, widgetEnd),
                  MarksOf(widgetPosition, widgetEnd));
    ScheduleFlush();
}

void Journal::StartIfModified()
{
    const Hold hold(*this);
    startPending_ = false;
    if (phase_ != Phase::Idle || state_.Modified != 1)
        return;
    if (!Lock())
        return;
    if (!writer_) {
        JournalWriter::Events events;
        events.fault = [this](JournalWriter::Fault kind, const QString& reason) {
            QMetaObject::invokeMethod(this, [this, kind, reason] { Fault(int(kind), reason); },
                                      Qt::QueuedConnection);
        };
        events.snapshotWritten = [this] {
            QMetaObject::invokeMethod(this, [this] { Written(true); }, Qt::QueuedConnection);
        };
        events.synced = [this] {
            QMetaObject::invokeMethod(this, [this] { Written(false); }, Qt::QueuedConnection);
        };
        writer_ = io_ ? std::make_unique<JournalWriter>(path_, events, *io_, retryMs_)
                      : std::make_unique<JournalWriter>(path_, events);
    }
    lastChangeMs_ = Now();
    StartCapture(true);
    // Outside the change itself: a short document is taken at once.
    CaptureSlice();
}

bool Journal::Prepare() { return Lock(); }

bool Journal::Lock()
{
    if (lock_ && lock_->isLocked())
        return true;
    if (Now() < retryLockAfterMs_)
        return false;
    const journal::FolderCheck folder = journal::MakePrivateFolder(folder_);
    QString reason = folder.reason;
    if (folder.result == journal::FolderCheck::Result::Private) {
        // QLockFile makes its file with O_CREAT|O_EXCL, which never goes
        // through a link, but reads and locks a lock already there through
        // one: whatever stands at its name that is not a file goes first.
        const QString lockPath = path_ + QStringLiteral(".lock");
        journal::RemoveIfNotRegular(lockPath);
        lock_ = std::make_unique<QLockFile>(lockPath);
        lock_->setStaleLockTime(0);
        if (lock_->tryLock(0)) {
            journal::MakeOwnerOnly(lockPath);
            return true;
        }
        reason = QStringLiteral("ロックファイルを作れません");
    }
    retryLockAfterMs_ = Now() + kRetryLockMs;
    if (folder.result == journal::FolderCheck::Result::NotPrivate)
        Fault(kNotPrivate, reason);
    else
        Fault(int(JournalWriter::Fault::Unwritable), QDir::toNativeSeparators(folder_) + QStringLiteral(": ") + reason);
    return false;
}

void Journal::StartCapture(bool keepFollowing)
{
    phase_ = Phase::Capturing;
    frontier_ = 0;
    writer_->BeginCapture(length_, keepFollowing);
    // Read once the command that changed the text is done with it (a new
    // document gets its marks after its text).
    sliceTimer_.start();
}

void Journal::CaptureSlice()
{
    const Hold hold(*this);
    if (phase_ != Phase::Capturing)
        return;
    // Slices while the pass's time lasts: between keystrokes that repaint a
    // large page, the event loop comes back seldom. A slice is whole lines,
    // read line by line (each line's text at once, however many formats its
    // marks split it into); a line longer than a slice is read in pieces.
    QElapsedTimer pass;
    pass.start();
    // The frontier counts the text without splits; the widget's own
    // positions (w...) are converted at the ends of each slice.
    QTextDocument* document = text_.document();
    const int widgetLength = document->characterCount() - 1;
    QTextBlock block = document->findBlock(text_.FromUnsplitPosition(frontier_));
    int blockAt = int(text_.ToUnsplitPosition(block.position()));
    do {
        const int from = frontier_;
        const int wFrom = from == blockAt ? block.position() : text_.FromUnsplitPosition(from);
        QString chunk;
        if (from != blockAt || block.length() > kSliceChars) {
            frontier_ = qMin(length_, from + kSliceChars);
            chunk = text_.UnsplitSlice(wFrom, text_.FromUnsplitPosition(frontier_));
        } else {
            chunk.reserve(kSliceChars);
            while (block.isValid() && chunk.size() + block.length() <= kSliceChars) {
                chunk += block.text();
                const int breakAt = block.position() + block.length() - 1;
                if (breakAt < widgetLength && !text_.IsSplit(breakAt))
                    chunk += QChar(kLineBreak);
                block = block.next();
            }
            frontier_ = qMin(length_, from + int(chunk.size()));
            blockAt = frontier_;
        }
        const int wTo = frontier_ >= length_ ? widgetLength : text_.FromUnsplitPosition(frontier_);
        writer_->CaptureChunk(std::move(chunk), MarksOf(wFrom, wTo));
        if (frontier_ >= length_) {
            FinishCapture();
            return;
        }
        if (frontier_ != blockAt) {
            block = document->findBlock(text_.FromUnsplitPosition(frontier_));
            blockAt = int(text_.ToUnsplitPosition(block.position()));
        }
    } while (pass.nsecsElapsed() < kSlicePassNs);
}

void Journal::FinishCapture()
{
    sliceTimer_.stop();
    writtenFacts_ = Facts();
    writtenCaret_ = Caret();
    writer_->EndCapture(writtenFacts_, writtenCaret_, lastChangeMs_);
    writer_->Sync();
    phase_ = Phase::Active;
    editChars_ = 0;
    snapshotChars_ = length_;
}

void Journal::ScheduleFlush()
{
    if (!flushTimer_.isActive())
        flushTimer_.start();
}

void Journal::FlushNow()
{
    const Hold hold(*this);
    if (phase_ == Phase::Idle)
        return;
    if (state_.Modified != 1) {
        // Saved or replaced by a path that did not say so: nothing to keep.
        Settle();
        return;
    }
    const DocumentFacts facts = Facts();
    if (!(facts == writtenFacts_)) {
        writer_->Facts(facts);
        writtenFacts_ = facts;
    }
    const qint64 caret = Caret();
    if (caret != writtenCaret_) {
        writer_->Caret(caret);
        writtenCaret_ = caret;
    }
    writer_->Sync();
    if (phase_ == Phase::Active && editChars_ > 2 * snapshotChars_ + kCompactSlackChars)
        StartCapture(true);
}

void Journal::Settle()
{
    sliceTimer_.stop();
    flushTimer_.stop();
    if (phase_ != Phase::Idle)
        writer_->Discard();
    phase_ = Phase::Idle;
    DropTakenOver();
}

void Journal::End()
{
    Settle();
    writer_.reset();
    lock_.reset();
}

void Journal::TakeOver(const QString& path, std::unique_ptr<QLockFile> lock)
{
    takenOverPath_ = path;
    takenOverLock_ = std::move(lock);
}

void Journal::DropTakenOver()
{
    if (takenOverPath_.isEmpty())
        return;
    QFile::remove(takenOverPath_);
    QFile::remove(takenOverPath_ + QStringLiteral(".new"));
    takenOverPath_.clear();
    takenOverLock_.reset();
}

void Journal::Written(bool snapshot)
{
    if (snapshot && phase_ != Phase::Idle)
        DropTakenOver();
    emit written();
}

void Journal::Fault(int kind, const QString& reason)
{
    bool& reported = kind == int(JournalWriter::Fault::DiskFull) ? reportedFull_
                     : kind == kNotPrivate                       ? reportedNotPrivate_
                                                                 : reportedUnwritable_;
    if (reported)
        return;
    reported = true;
    if (!reportFault)
        return;
    if (kind == int(JournalWriter::Fault::DiskFull))
        reportFault(QStringLiteral("ディスクがいっぱいのため、復元用の記録を書き込めません（%1）。"
                                   "空きができしだい書き込みます。編集はそのまま続けられます。")
                        .arg(reason));
    else if (kind == kNotPrivate)
        reportFault(QStringLiteral("復元用の記録を保存するフォルダー %1 は安全ではないため、記録しません（%2）。"
                                   "編集は続けられますが、異常終了したときに文書を復元できません。")
                        .arg(QDir::toNativeSeparators(folder_), reason));
    else
        reportFault(QStringLiteral("復元用の記録を書き込めません（%1）。"
                                   "編集は続けられますが、異常終了したときに文書を復元できません。")
                        .arg(reason));
}

#include "journal/journal.h"

#include "editor/shared_state.h"
#include "editor/text_area.h"
#include "journal/journal_writer.h"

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
// Up to this length the snapshot reads the text at once; a longer one is
// read in slices of this many characters between events.
constexpr qsizetype kWholeCaptureChars = 1 << 20;
constexpr int kSliceChars = 1 << 16;
constexpr int kSlicePassMs = 6;
// A new snapshot once the edits recorded outweigh the last one by this much.
constexpr qint64 kCompactSlackChars = 1 << 20;
// After the folder could not be used, the next try waits this long.
constexpr qint64 kRetryLockMs = 10000;

constexpr char16_t kBlockBreak = u'\u2029';

qint64 Now() { return QDateTime::currentMSecsSinceEpoch(); }

QString JournalName()
{
    return QStringLiteral("journal-%1-%2.pjl")
        .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")))
        .arg(QCoreApplication::applicationPid());
}

// The document text of the widget's characters [from, to): each block break
// written in the document's line-end style. The one place that reads a range
// of the widget in document terms; a length that does not match the text
// area's own position conversion (a break spelled otherwise than the style)
// sends the journal back to a snapshot through `Text`.
QString DocumentTextOf(const TextArea& text, LineEnd style, int from, int to)
{
    QTextCursor cursor(text.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    const QString raw = cursor.selectedText();
    const bool crlf = style == LineEnd::CrLf;
    qsizetype breaks = 0;
    if (crlf)
        for (QChar c : raw)
            breaks += c.unicode() == kBlockBreak;
    QString out(raw.size() + breaks, Qt::Uninitialized);
    QChar* dst = out.data();
    for (QChar c : raw) {
        switch (c.unicode()) {
        case kBlockBreak:
            if (crlf)
                *dst++ = u'\r';
            *dst++ = u'\n';
            break;
        default:
            *dst++ = c;
        }
    }
    return out;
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
    length_ = text_.TextLength();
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
                         text_.DocumentLineEnd()};
}

qint64 Journal::Caret() const { return text_.ToDocumentPosition(text_.textCursor().position()); }

void Journal::Changed(int position, int removed, int added)
{
    const Hold hold(*this);
    Q_UNUSED(removed);
    const qsizetype oldLength = length_;
    const qsizetype newLength = text_.TextLength();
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
    const int last = text_.document()->characterCount() - 1;
    const int end = qBound(position, position + added, last);
    const qsizetype at = text_.ToDocumentPosition(position);
    QString inserted = DocumentTextOf(text_, text_.DocumentLineEnd(), position, end);
    const qsizetype insertedLength = text_.ToDocumentPosition(end) - at;
    const qsizetype removedLength = oldLength - (newLength - insertedLength);
    if (inserted.size() != insertedLength || removedLength < 0 || at + removedLength > oldLength) {
        // Not expressible as one edit: a new snapshot holds the document.
        StartCapture();
        return;
    }
    if (phase_ == Phase::Capturing && at < frontier_) {
        if (at + removedLength <= frontier_)
            frontier_ += insertedLength - removedLength;
        else
            frontier_ = at + insertedLength;
    }
    editChars_ += insertedLength + 16;
    writer_->Edit(lastChangeMs_, at, removedLength, std::move(inserted));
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
    StartCapture();
}

bool Journal::Prepare() { return Lock(); }

bool Journal::Lock()
{
    if (lock_ && lock_->isLocked())
        return true;
    if (Now() < retryLockAfterMs_)
        return false;
    QString reason;
    if (!QDir().mkpath(folder_)) {
        reason = QStringLiteral("フォルダーを作れません");
    } else {
        lock_ = std::make_unique<QLockFile>(path_ + QStringLiteral(".lock"));
        lock_->setStaleLockTime(0);
        if (lock_->tryLock(0))
            return true;
        reason = QStringLiteral("ロックファイルを作れません");
    }
    retryLockAfterMs_ = Now() + kRetryLockMs;
    Fault(int(JournalWriter::Fault::Unwritable), QDir::toNativeSeparators(folder_) + QStringLiteral(": ") + reason);
    return false;
}

void Journal::StartCapture()
{
    phase_ = Phase::Capturing;
    frontier_ = 0;
    writer_->BeginCapture(length_);
    if (length_ <= kWholeCaptureChars)
        CaptureWhole();
    else
        sliceTimer_.start();
}

void Journal::CaptureWhole()
{
    const QString whole = text_.Text();
    frontier_ = whole.size();
    writer_->CaptureChunk(whole);
    FinishCapture();
}

void Journal::CaptureSlice()
{
    const Hold hold(*this);
    // Slices while the pass's time lasts: between keystrokes that repaint a
    // large page, the event loop comes back seldom.
    QElapsedTimer pass;
    pass.start();
    do {
        const int last = text_.document()->characterCount() - 1;
        const int from = text_.ToWidgetPosition(frontier_);
        const int to = qMin(last, from + kSliceChars);
        QString chunk = DocumentTextOf(text_, text_.DocumentLineEnd(), from, to);
        if (text_.ToDocumentPosition(from) != frontier_
            || chunk.size() != text_.ToDocumentPosition(to) - frontier_) {
            // The slices do not add up to `Text`: take it whole.
            sliceTimer_.stop();
            writer_->BeginCapture(length_);
            CaptureWhole();
            return;
        }
        frontier_ += chunk.size();
        writer_->CaptureChunk(std::move(chunk));
        if (to == last) {
            FinishCapture();
            return;
        }
    } while (pass.elapsed() < kSlicePassMs);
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
        StartCapture();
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
    bool& reported = kind == int(JournalWriter::Fault::DiskFull) ? reportedFull_ : reportedUnwritable_;
    if (reported)
        return;
    reported = true;
    if (!reportFault)
        return;
    if (kind == int(JournalWriter::Fault::DiskFull))
        reportFault(QStringLiteral("ディスクがいっぱいのため、復元用の記録を書き込めません（%1）。"
                                   "空きができしだい書き込みます。編集はそのまま続けられます。")
                        .arg(reason));
    else
        reportFault(QStringLiteral("復元用の記録を書き込めません（%1）。"
                                   "編集は続けられますが、異常終了したときに文書を復元できません。")
                        .arg(reason));
}

/*
 * Turns journal requests into file writes on one background thread. The public methods wrap their
 * arguments in a message and queue it under the mutex; Run takes the messages out one by one and
 * Handle does each with the mutex released. The descriptors, the file size and the captured text
 * belong to that thread alone, so they need no lock. No journal file is open until BeginCapture,
 * the chunks and EndCapture have led to a written snapshot; records asked for before that are
 * passed over, and later ones are appended behind it.
 */
#include "journal/journal_writer.h"

#include "journal/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace journal {

namespace {

// Code units handled per write, which is 128 KiB as stored. A run of 150000 units goes out as
// 65536, 65536 and 18928. A slice may split a surrogate pair without harm, since the units are
// stored as they are.
constexpr qsizetype kPieceChars = 1 << 16;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Makes a new file of the journal's in the folder: exclusively, never through
// a link, readable by the user alone. A stale one in the way (an unfinished
// snapshot of a killed run, or anything planted there) is unlinked, which
// never follows a link, and the file made again exclusively.
int CreateExclusive(int folder, const QByteArray& name)
{
    constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder, name.constData(), kFlags, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Linux reports EISDIR when unlinkat meets a directory, so that is removed as one, which
        // works only when it is empty. Otherwise the second openat fails with EEXIST and the
        // caller gets -1.
        if (::unlinkat(folder, name.constData(), 0) != 0 && errno == EISDIR)
            ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
        fd = ::openat(folder, name.constData(), kFlags, 0600);
    }
    return fd;
}

}  // namespace

WriterIo PosixIo()
{
    WriterIo io;
    io.write = [](int fd, const char* data, qint64 size, qint64 offset) -> qint64 {
        // The offset is given with each write and the descriptor's own position stays unused, so
        // size_ alone says where the next record goes.
        return ::pwrite(fd, data, size_t(size), off_t(offset));
    };
    io.sync = [](int fd) { return ::fsync(fd); };
    return io;
}

JournalWriter::JournalWriter(const QString& path, Events events, WriterIo io, int retryMs)
    : path_(path),
      name_(Native(QFileInfo(path).fileName())),
      freshName_(name_ + ".new"),
      events_(std::move(events)),
      io_(std::move(io)),
      retryMs_(retryMs)
{
    // Started in the body, when every member is built, because Run uses them at once.
    thread_ = std::thread([this] { Run(); });
}

JournalWriter::~JournalWriter()
{
    {
        std::lock_guard lock(mutex_);
        // Run still works through the queue after this, but a request that fails now is not put
        // back, so a failing disk cannot hold up the join.
        stop_ = true;
    }
    wake_.notify_all();
    // The thread must be gone before the descriptors it uses are closed.
    thread_.join();
    CloseFile();
    if (folder_ >= 0)
        ::close(folder_);
}

void JournalWriter::Push(Message m)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(m));
    }
    wake_.notify_one();
}

void JournalWriter::Edit(qint64 timeMs, qint64 position, qint64 removed, QString inserted,
                         std::vector<TextMark> marks)
{
    Push(EditMsg{timeMs, position, removed, std::move(inserted), std::move(marks)});
}
void JournalWriter::Facts(const DocumentFacts& facts) { Push(FactsMsg{facts}); }
void JournalWriter::Caret(qint64 caret) { Push(CaretMsg{caret}); }
void JournalWriter::BeginCapture(qsizetype expectedLength, bool keepFollowing)
{
    Push(BeginMsg{expectedLength, keepFollowing});
}
void JournalWriter::CaptureChunk(QString text, std::vector<TextMark> marks)
{
    Push(ChunkMsg{std::move(text), std::move(marks)});
}
void JournalWriter::EndCapture(const DocumentFacts& facts, qint64 caret, qint64 lastChangeMs)
{
    Push(EndMsg{facts, caret, lastChangeMs});
}
void JournalWriter::Sync() { Push(SyncMsg{}); }

void JournalWriter::Discard()
{
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        // Tells Run that the request it may be working on is dropped too. If an edit taken at
        // generation 3 fails after this made it 4, it is not put back, and the discard is next in
        // line.
        ++generation_;
        queue_.push_back(DiscardMsg{});
    }
    wake_.notify_one();
}

bool JournalWriter::WaitDone(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the request being handled has already left it, and busy_
    // stands for that one. False means the time ran out.
    return done_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return queue_.empty() && !busy_; });
}

void JournalWriter::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty() && stop_)
            return;
        Message m = std::move(queue_.front());
        queue_.pop_front();
        // Read under the same lock as the pop, so a discard that comes while Handle runs shows as
        // a different number.
        const quint64 generation = generation_;
        busy_ = true;
        lock.unlock();
        const bool ok = Handle(m);
        lock.lock();
        busy_ = false;
        if (!ok && !stop_) {
            // Keep the request first in line, unless a discard has dropped it,
            // and try again after a while; a discard or the end wakes us early.
            if (generation == generation_)
                queue_.push_front(std::move(m));
            // A newly pushed request also notifies wake_, but it does not satisfy this condition,
            // so the pause between tries holds while the user keeps typing.
            wake_.wait_for(lock, std::chrono::milliseconds(retryMs_),
                           [this, generation] { return stop_ || generation != generation_; });
        }
        if (queue_.empty())
            done_.notify_all();
    }
}

void JournalWriter::Failed(int error, const QString& what)
{
    if (!events_.fault)
        return;
    // An exhausted quota counts as a full disk. This runs on the writer's thread without the mutex
    // held.
    const Fault kind = (error == ENOSPC || error == EDQUOT) ? Fault::DiskFull : Fault::Unwritable;
    events_.fault(kind, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

bool JournalWriter::WriteAll(int fd, const QByteArray& bytes, qint64 offset)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes. With 100 bytes for offset 500 and 60 taken, the
        // next round writes 40 at offset 560.
        const qint64 n = io_.write(fd, bytes.constData() + done, bytes.size() - done, offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            // A write of nothing sets no errno, and trying again could loop forever, so it is
            // reported as a full disk.
            errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

bool JournalWriter::Append(const QByteArray& bytes)
{
    if (WriteAll(fd_, bytes, size_)) {
        // Moves only once the whole record is in. If a 40-byte record at 1000 fails after 25
        // bytes, size_ stays 1000 and the retry starts there again.
        size_ += bytes.size();
        unsynced_ = true;
        return true;
    }
    // Kept now, because the ftruncate below may change errno.
    const int error = errno;
    // Whatever part of the record reached the file goes again; the file ends
    // in a whole record.
    if (::ftruncate(fd_, off_t(size_)) != 0) {
        // The cut-off part stays; a reader stops before it.
    }
    Failed(error, QDir::toNativeSeparators(path_));
    return false;
}

bool JournalWriter::OpenFolder()
{
    if (folder_ >= 0)
        return true;
    // Opened once and checked through the descriptor: the files are made
    // in this folder even if its path is later made to lead elsewhere.
    const QString folder = QFileInfo(path_).absolutePath();
    QString reason;
    folder_ = OpenPrivateFolder(folder, &reason);
    if (folder_ >= 0)
        return true;
    if (events_.fault)
        events_.fault(Fault::Unwritable, QDir::toNativeSeparators(folder) + QStringLiteral(": ") + reason);
    return false;
}

// Builds the new file beside the old one and switches over only at the end. On failure the
// captured text, capturing_ and the old file's descriptor stay as they were, so the same
// EndCapture can be run again from the start.
bool JournalWriter::WriteSnapshot(const EndMsg& end)
{
    if (!OpenFolder())
        return false;
    const int fd = CreateExclusive(folder_, freshName_);
    if (fd < 0) {
        Failed(errno, QDir::toNativeSeparators(QFileInfo(path_).absolutePath()));
        return false;
    }
    // Written from the captured text's own pieces, a slice at a time, so
    // the document is not copied whole once more.
    const std::vector<TextMark> marks = captured_.Marks();
    SnapshotInPieces snapshot = StartSnapshot(end.facts, end.caret, end.lastChange, captured_.size(),
                                              qsizetype(marks.size()));
    const QByteArray mark = FileMark().toByteArray();
    // The text goes in behind the room left for the mark and the head, because the head holds a
    // CRC that is known only after the last mark.
    qint64 at = mark.size() + snapshot.head.size();
    bool written = true;
    for (QStringView piece : {captured_.Before(), captured_.After()}) {
        for (qsizetype from = 0; written && from < piece.size(); from += kPieceChars) {
            const QByteArray bytes = AddToSnapshot(snapshot, piece.sliced(from, qMin(kPieceChars, piece.size() - from)));
            written = WriteAll(fd, bytes, at);
            at += bytes.size();
        }
    }
    const QByteArray markBytes = AddMarksToSnapshot(snapshot, marks);
    written = written && WriteAll(fd, markBytes, at);
    at += markBytes.size();
    FinishSnapshot(snapshot);
    written = written && WriteAll(fd, mark + snapshot.head, 0);
    int error = 0;
    // The sync comes before the rename, so the journal's name never leads to a snapshot whose
    // bytes are not yet on disk.
    if (!written || io_.sync(fd) != 0)
        error = errno;
    else if (::renameat(folder_, freshName_.constData(), folder_, name_.constData()) != 0)
        error = errno;
    if (error) {
        ::close(fd);
        ::unlinkat(folder_, freshName_.constData(), 0);
        Failed(error, QDir::toNativeSeparators(path_));
        return false;
    }
    ::fsync(folder_);
    // Closes the replaced file and resets size_ and unsynced_, so it must come before the new
    // values are set.
    CloseFile();
    fd_ = fd;
    size_ = at;
    unsynced_ = false;
    capturing_ = false;
    captured_.Clear();
    if (events_.snapshotWritten)
        events_.snapshotWritten();
    return true;
}

void JournalWriter::CloseFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
    unsynced_ = false;
}

// False means that Run should try the same message again, so a failing branch must leave the
// message and the captured text unchanged.
bool JournalWriter::Handle(Message& m)
{
    if (auto* e = std::get_if<EditMsg>(&m)) {
        // The file comes first: if the append fails, the captured text has not changed yet, and
        // the retry cannot apply the edit to it twice.
        if (fd_ >= 0 && !Append(EditRecord(e->time, e->position, e->removed, e->inserted, e->marks)))
            return false;
        // An edit right at the captured end is left out too, since the next chunk brings its text.
        if (capturing_ && e->position < captured_.size()) {
            // The captured text is the start of the document: the part of the
            // edit that falls inside it applies, the rest is still to come.
            const qsizetype removed = qMin<qint64>(e->removed, captured_.size() - e->position);
            // With 1000 characters captured, an edit at 990 that removes 30 takes away 10 here;
            // the other 20 are simply absent from the chunks that follow.
            captured_.Replace(e->position, removed, e->inserted, e->marks);
        }
        return true;
    }
    // Without an open file there is nothing to bring up to date, and EndCapture carries the facts
    // and caret of its own.
    if (auto* f = std::get_if<FactsMsg>(&m))
        return fd_ < 0 || Append(FactsRecord(f->facts));
    if (auto* c = std::get_if<CaretMsg>(&m))
        return fd_ < 0 || Append(CaretRecord(c->caret));
    if (auto* begin = std::get_if<BeginMsg>(&m)) {
        // A capture that was still under way is thrown away and starts over.
        captured_ = GapText();
        // Leaves room for edits that make the text grow during the capture: 80000 expected
        // characters ask for 94096.
        captured_.Reserve(begin->expected + begin->expected / 8 + 4096);
        capturing_ = true;
        if (!begin->keepFollowing && fd_ >= 0) {
            // The file stays as it is until the snapshot replaces it.
            if (unsynced_)
                io_.sync(fd_);
            CloseFile();
        }
        return true;
    }
    if (auto* chunk = std::get_if<ChunkMsg>(&m)) {
        if (capturing_)
            captured_.Append(chunk->text, chunk->marks);
        // Released here rather than with the message at the end of Run's round, when the mutex is
        // held again.
        chunk->text = QString();
        chunk->marks = {};
        return true;
    }
    if (auto* end = std::get_if<EndMsg>(&m))
        return !capturing_ || WriteSnapshot(*end);
    if (std::holds_alternative<SyncMsg>(m)) {
        if (fd_ >= 0 && unsynced_) {
            if (io_.sync(fd_) != 0) {
                Failed(errno, QDir::toNativeSeparators(path_));
                return false;
            }
            unsynced_ = false;
        }
        // Called even when nothing needed syncing, so whoever asked gets an answer.
        if (events_.synced)
            events_.synced();
        return true;
    }
    // Discard.
    CloseFile();
    // Chunks and an EndCapture pushed after the discard find this false and do nothing.
    capturing_ = false;
    captured_.Clear();
    // Before the folder has been opened there is no descriptor to work from, so the full paths are
    // used.
    if (folder_ >= 0) {
        ::unlinkat(folder_, name_.constData(), 0);
        ::unlinkat(folder_, freshName_.constData(), 0);
    } else {
        ::unlink(Native(path_).constData());
        ::unlink(Native(path_ + QStringLiteral(".new")).constData());
    }
    return true;
}

}  // namespace journal

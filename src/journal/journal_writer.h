#pragma once

#include "journal/gap_text.h"
#include "journal/journal_format.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace journal {

// The file operations the writer uses, so a test can make the disk fill up.
struct WriterIo {
    // As pwrite(2): bytes written, or -1 with errno set.
    std::function<qint64(int fd, const char* data, qint64 size, qint64 offset)> write;
    // As fsync(2).
    std::function<int(int fd)> sync;
};
WriterIo PosixIo();

// Owns one journal file and writes it on a thread of its own, so the GUI
// thread only hands over what changed. Requests are done in the order given.
// A request that fails (a full disk, a folder that cannot be written) is
// tried again later with nothing dropped, and a record cut off by the failure
// is cut away from the file first, so the file always ends in a whole record.
// The files are made in the folder the writer opened once and found private,
// exclusively and never through a link, with mode 0600.
//
// A snapshot is captured in pieces: BeginCapture, the document's text and
// marks in order through CaptureChunk, and EndCapture. Edits made while the
// capture runs keep going to the journal file there is (unless the capture
// was begun because that file can no longer follow the document), and also
// onto the text captured so far, so the captured text stays equal to the
// start of the document; EndCapture writes it as a new journal file that
// replaces the old one in one rename.
class JournalWriter {
public:
    enum class Fault { Unwritable, DiskFull };
    // Called on the writer's thread.
    struct Events {
        std::function<void(Fault, const QString& reason)> fault;
        std::function<void()> snapshotWritten;  // a snapshot is on disk, synced
        std::function<void()> synced;           // a Sync request was done
    };

    JournalWriter(const QString& path, Events events, WriterIo io = PosixIo(), int retryMs = 1000);
    ~JournalWriter();  // finishes what it can without waiting for a failing disk; the file stays
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // marks: those of the inserted text, indexes counted from its start.
    void Edit(qint64 timeMs, qint64 position, qint64 removed, QString inserted,
              std::vector<TextMark> marks = {});
    void Facts(const DocumentFacts& facts);
    void Caret(qint64 caret);
    // expectedLength: about how long the document is, to make room at once.
    // Without keepFollowing, the journal file there is takes no more edits:
    // it keeps the document as it was before the change it could not follow.
    void BeginCapture(qsizetype expectedLength, bool keepFollowing = true);
    // marks: those of the chunk, indexes counted from its start.
    void CaptureChunk(QString text, std::vector<TextMark> marks = {});
    void EndCapture(const DocumentFacts& facts, qint64 caret, qint64 lastChangeMs);
    void Sync();
    // Deletes the journal file; requests not yet done are dropped.
    void Discard();
    // True once every request given so far is done (for tests and exit).
    bool WaitDone(int timeoutMs);

    const QString& path() const { return path_; }

private:
    struct EditMsg { qint64 time, position, removed; QString inserted; std::vector<TextMark> marks; };
    struct FactsMsg { DocumentFacts facts; };
    struct CaretMsg { qint64 caret; };
    struct BeginMsg { qsizetype expected; bool keepFollowing; };
    struct ChunkMsg { QString text; std::vector<TextMark> marks; };
    struct EndMsg { DocumentFacts facts; qint64 caret, lastChange; };
    struct SyncMsg {};
    struct DiscardMsg {};
    using Message = std::variant<EditMsg, FactsMsg, CaretMsg, BeginMsg, ChunkMsg, EndMsg, SyncMsg, DiscardMsg>;

    void Push(Message m);
    void Run();
    bool Handle(Message& m);
    bool Append(const QByteArray& bytes);
    bool WriteAll(int fd, const QByteArray& bytes, qint64 offset);
    bool WriteSnapshot(const EndMsg& end);
    bool OpenFolder();
    void Failed(int error, const QString& what);
    void CloseFile();

    const QString path_;
    const QByteArray name_;       // the file's name in its folder
    const QByteArray freshName_;  // and that of a snapshot being written
    const Events events_;
    const WriterIo io_;
    const int retryMs_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Message> queue_;
    quint64 generation_ = 0;
    bool busy_ = false;
    bool stop_ = false;

    // Writer thread only.
    int folder_ = -1;
    int fd_ = -1;
    qint64 size_ = 0;
    bool unsynced_ = false;
    bool capturing_ = false;
    GapText captured_;

    std::thread thread_;
};

}  // namespace journal

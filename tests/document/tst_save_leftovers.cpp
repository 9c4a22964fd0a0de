// What a killed save leaves beside a page ("page.htm.<base 36>.tmp") is
// cleared away by the next save or open of that page, and nothing else is:
// not other names, not another page's leftovers, not a file a running save
// is writing.
#include "document/document_io.h"
#include "file_bytes.h"
#include "document/save_temp_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Kind {
    Partial,   // a killed save's partial content
    Empty,     // empty and just made: perhaps a save's, not yet locked
    OldEmpty,  // empty and two hours old
    Held,      // with content, locked as a running save holds it
    Folder,
    Symlink,  // to a partial file elsewhere
    Fifo,
};

}  // namespace

Q_DECLARE_METATYPE(Kind)

namespace {

bool Exists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

class SaveLeftoversTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        page_ = dir_->filePath(QStringLiteral("page.htm"));
        WriteBytes(page_, "<p>old\r\n");
    }
    void cleanup()
    {
        if (heldFd_ >= 0)
            ::close(heldFd_);
        heldFd_ = -1;
    }

    void onlyUnheldLeftoversOfThePageGo_data();
    void onlyUnheldLeftoversOfThePageGo();
    void aSaveInAnotherProcessIsKeptUntilItIsKilled();
    void savingThroughALinkClearsTheRealFilesLeftovers();
    void savesAndOpensSideBySideNeverTakeEachOthersFiles();

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }
    void Make(const QString& name, Kind kind);

    std::unique_ptr<QTemporaryDir> dir_;
    QString page_;
    int heldFd_ = -1;
};

void SaveLeftoversTest::Make(const QString& name, Kind kind)
{
    const QString path = Path(name);
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Kind::Partial: WriteBytes(path, "<p>half a pa"); break;
    case Kind::Empty: WriteBytes(path, QByteArray()); break;
    case Kind::OldEmpty: {
        WriteBytes(path, QByteArray());
        const timespec times[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
        break;
    }
    case Kind::Held:
        WriteBytes(path, "<p>being writ");
        heldFd_ = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(heldFd_ >= 0);
        QCOMPARE(::flock(heldFd_, LOCK_EX | LOCK_NB), 0);
        break;
    case Kind::Folder: QVERIFY(QDir(dir_->path()).mkdir(name)); break;
    case Kind::Symlink: {
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("elsewhere")));
        const QString pointed = Path(QStringLiteral("elsewhere/partial"));
        WriteBytes(pointed, "<p>half a pa");
        QCOMPARE(::symlink(QFile::encodeName(pointed).constData(), native.constData()), 0);
        break;
    }
    case Kind::Fifo: QCOMPARE(::mkfifo(native.constData(), 0600), 0); break;
    }
}

void SaveLeftoversTest::onlyUnheldLeftoversOfThePageGo_data()
{
    QTest::addColumn<bool>("atSave");  // else at open
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("removed");

    struct Row {
        const char* what;
        const char* name;
        Kind kind;
        bool removed;
    };
    const Row rows[] = {
        {"partial leftover", "page.htm.k3x9q1.tmp", Kind::Partial, true},
        {"value 0", "page.htm.0.tmp", Kind::Partial, true},
        {"largest 32-bit value", "page.htm.1z141z3.tmp", Kind::Partial, true},
        {"old empty leftover", "page.htm.abc.tmp", Kind::OldEmpty, true},
        {"empty file just made", "page.htm.abc.tmp", Kind::Empty, false},
        {"held by a running save", "page.htm.abc.tmp", Kind::Held, false},
        {"beyond 32 bits", "page.htm.1z141z4.tmp", Kind::Partial, false},
        {"upper case digits", "page.htm.ABC.tmp", Kind::Partial, false},
        {"leading zero", "page.htm.0a.tmp", Kind::Partial, false},
        {"no digits", "page.htm..tmp", Kind::Partial, false},
        {"not base 36", "page.htm.a-b.tmp", Kind::Partial, false},
        {"other suffix", "page.htm.abc.temp", Kind::Partial, false},
        {"more after the suffix", "page.htm.abc.tmp~", Kind::Partial, false},
        {"no dot before the digits", "page.htmabc.tmp", Kind::Partial, false},
        {"another page's", "other.htm.abc.tmp", Kind::Partial, false},
        {"a longer page name's", "xpage.htm.abc.tmp", Kind::Partial, false},
        {"a name the page's begins", "page.ht.abc.tmp", Kind::Partial, false},
        {"a folder", "page.htm.abc.tmp", Kind::Folder, false},
        {"a symlink", "page.htm.abc.tmp", Kind::Symlink, false},
        {"a FIFO", "page.htm.abc.tmp", Kind::Fifo, false},
    };
    for (bool atSave : {true, false})
        for (const Row& row : rows)
            QTest::addRow("%s, %s", atSave ? "save" : "open", row.what)
                << atSave << QString::fromLatin1(row.name) << row.kind << row.removed;
}

void SaveLeftoversTest::onlyUnheldLeftoversOfThePageGo()
{
    QFETCH(bool, atSave);
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(bool, removed);
    Make(name, kind);
    if (QTest::currentTestFailed())
        return;
    // A true leftover beside it goes in every case.
    const QString leftover = Path(QStringLiteral("page.htm.zz.tmp"));
    WriteBytes(leftover, "<p>cut of");

    if (atSave) {
        const DocumentWriteResult written = WriteDocumentFile(page_, "<p>new\r\n");
        QVERIFY2(written.ok, qPrintable(written.error));
        QCOMPARE(ReadBytes(page_), QByteArray("<p>new\r\n"));
    } else {
        const DocumentReadResult read = ReadDocumentFile(page_);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(ToDocumentText(read.document), u"<p>old"_qs);
    }
    QVERIFY(!Exists(leftover));
    QCOMPARE(!Exists(Path(name)), removed);
    if (kind == Kind::Symlink)
        QCOMPARE(ReadBytes(Path(QStringLiteral("elsewhere/partial"))), QByteArray("<p>half a pa"));
    // Nothing else appeared or went: the page, the case's file, and for a
    // link the folder it points into.
    const QStringList left = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    QCOMPARE(left.size(), 1 + (removed ? 0 : 1) + (kind == Kind::Symlink ? 1 : 0));
}

// Another editor is in the middle of a save: its file stays through this
// editor's opens and saves, and goes at the first open after it was killed.
void SaveLeftoversTest::aSaveInAnotherProcessIsKeptUntilItIsKilled()
{
    int ready[2], release[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(release), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The other editor: creates its file as a save does, writes part of
        // it, tells where it is and waits.
        ::close(ready[0]);
        ::close(release[1]);
        QByteArray temp;
        int holder = -1;
        const int fd = CreateSaveTemp(QFile::encodeName(page_), temp, holder);
        if (fd < 0 || ::write(fd, "<p>half a pa", 12) != 12
            || ::write(ready[1], temp.constData(), size_t(temp.size())) < 0)
            ::_exit(1);
        ::close(ready[1]);
        char c;
        while (::read(release[0], &c, 1) < 0) {}
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    QByteArray temp;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ready[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            temp.append(buffer, n);
    ::close(ready[0]);
    const QString tempPath = QFile::decodeName(temp);
    QVERIFY2(Exists(tempPath), temp.constData());

    QVERIFY(ReadDocumentFile(page_).ok);
    QVERIFY(WriteDocumentFile(page_, "<p>new\r\n").ok);
    QVERIFY(Exists(tempPath));

    QCOMPARE(::kill(child, SIGKILL), 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    ::close(release[1]);
    QVERIFY(WIFSIGNALED(status));
    QVERIFY(Exists(tempPath));
    QVERIFY(ReadDocumentFile(page_).ok);
    QVERIFY(!Exists(tempPath));
    QCOMPARE(ReadBytes(page_), QByteArray("<p>new\r\n"));
}

// A save writes beside the file a link leads to, so its leftovers are there.
void SaveLeftoversTest::savingThroughALinkClearsTheRealFilesLeftovers()
{
    const QString link = Path(QStringLiteral("link.htm"));
    QCOMPARE(::symlink("page.htm", QFile::encodeName(link).constData()), 0);
    WriteBytes(Path(QStringLiteral("page.htm.5g.tmp")), "<p>cut");
    WriteBytes(Path(QStringLiteral("link.htm.5g.tmp")), "<p>not a save's");
    QVERIFY(WriteDocumentFile(link, "<p>new\r\n").ok);
    QCOMPARE(ReadBytes(page_), QByteArray("<p>new\r\n"));
    QVERIFY(!Exists(Path(QStringLiteral("page.htm.5g.tmp"))));
    QVERIFY(Exists(Path(QStringLiteral("link.htm.5g.tmp"))));
    QVERIFY(QFileInfo(link).isSymLink());
}

// Saves and opens of one page at once, from several threads: each save's
// temporary file is held from its creation to its rename, so no other
// save's or open's clearing can take it away and make the save fail.
void SaveLeftoversTest::savesAndOpensSideBySideNeverTakeEachOthersFiles()
{
    constexpr int kRounds = 150;
    std::atomic<int> failures{0};
    std::vector<QString> errors(3);
    auto saver = [&](int k) {
        const QByteArray bytes = QByteArray("<p>") + QByteArray::number(k) + QByteArray(4000, 'x');
        for (int round = 0; round < kRounds; ++round) {
            const DocumentWriteResult written = WriteDocumentFile(page_, bytes);
            if (!written.ok) {
                ++failures;
                errors[size_t(k)] = written.error;
            }
        }
    };
    std::vector<std::jthread> threads;
    threads.emplace_back(saver, 0);
    threads.emplace_back(saver, 1);
    threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round)
            if (!ReadDocumentFile(page_).ok)
                ++failures;
    });
    threads.clear();
    QVERIFY2(failures == 0, qPrintable(errors[0] + errors[1]));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{QStringLiteral("page.htm")});
}

QTEST_APPLESS_MAIN(SaveLeftoversTest)
#include "tst_save_leftovers.moc"

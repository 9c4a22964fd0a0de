// Saves and reads that go wrong on disk: every failure is reported with the
// path and the reason, the old file stays whole, and the document stays
// modified so that nothing is lost.
#include "editor_fixture.h"
#include "file_bytes.h"
#include "shell/main_window.h"
#include "editor/text_area.h"
#include "document/document_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QString SaveFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイルを保存できませんでした。\r\n%1\r\n%2").arg(path, reason);
}

enum class Target { Directory, MissingFolder, Fifo, Device, LinkLoop };

// A 64 KiB tmpfs of its own at a fresh folder, unmounted at the end.
struct SmallDisk {
    QTemporaryDir dir;
    QByteArray point = QFile::encodeName(dir.path());
    bool mounted = ::mount("tmpfs", point.constData(), "tmpfs", 0, "size=64k") == 0;
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(point.constData(), MNT_DETACH);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    qint64 freeBytes() const
    {
        struct statvfs fs {};
        return ::statvfs(point.constData(), &fs) == 0 ? qint64(fs.f_bavail) * qint64(fs.f_frsize) : -1;
    }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

// A document of exactly `bytes` bytes once written in Shift_JIS: its text
// and the final CR LF.
QString DocumentOfBytes(qsizetype bytes)
{
    QString text;
    text.reserve(bytes);
    for (qsizetype i = 0; text.size() < bytes - 2; ++i)
        text += (i % 64 == 63) ? QStringLiteral("\r\n") : QString(QLatin1Char('a' + i % 26));
    text.truncate(bytes - 2);
    if (text.endsWith(QLatin1Char('\r')))
        text.back() = QLatin1Char('a');
    return text;
}

}  // namespace

class DocumentFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void saveAsRefusesTarget_data();
    void saveAsRefusesTarget();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void readOnlyDiskIsToldAsSuch();
    void savingThroughASymbolicLinkKeepsTheLink();
    void readRefusesWhatCannotBeHeld();
    void largeFileReadWhole();
};

void DocumentFaultsTest::saveAsRefusesTarget_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a folder") << int(Target::Directory) << QStringLiteral("同じ名前のフォルダーがあります。");
    QTest::newRow("its folder is missing")
        << int(Target::MissingFolder) << QStringLiteral("保存先のフォルダーが見つかりません。");
    QTest::newRow("a FIFO") << int(Target::Fifo)
                            << QStringLiteral("通常のファイルではないため、保存できません。");
    QTest::newRow("a device node") << int(Target::Device)
                                   << QStringLiteral("通常のファイルではないため、保存できません。");
    QTest::newRow("a symbolic link loop")
        << int(Target::LinkLoop) << QStringLiteral("シンボリックリンクが循環していて、ファイルにたどり着けません。");
}

// A target that is not a regular file is never replaced by a new file; the
// user is told, and the document keeps its state.
void DocumentFaultsTest::saveAsRefusesTarget()
{
    QFETCH(int, target);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("target.htm"));
    mode_t kind = 0;
    switch (Target(target)) {
    case Target::Directory:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("target.htm")));
        kind = S_IFDIR;
        break;
    case Target::MissingFolder:
        path = dir.filePath(QStringLiteral("gone/target.htm"));
        break;
    case Target::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        kind = S_IFIFO;
        break;
    case Target::Device:
        // A node of our own like /dev/full (1, 7), never a real one.
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0644, makedev(1, 7)) != 0)
            QSKIP("cannot make a device node here (needs CAP_MKNOD)");
        kind = S_IFCHR;
        break;
    case Target::LinkLoop:
        QCOMPARE(::symlink("other.htm", QFile::encodeName(path).constData()), 0);
        QCOMPARE(::symlink("target.htm", QFile::encodeName(dir.filePath("other.htm")).constData()), 0);
        kind = S_IFLNK;
        break;
    }

    EditorFixture f;
    f.Start();
    f.SetDocument(QStringLiteral("<P>keep me"));
    f.platform.AnswerSaveFile(path);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("保存"));

    QCOMPARE(f.platform.messages.size(), 1);
    const auto message = f.platform.messages.last();
    QCOMPARE(message.text, SaveFailure(path, reason));
    QCOMPARE(message.title, QStringLiteral("保存"));
    QCOMPARE(message.buttons, MessageButtons::Ok);
    QCOMPARE(message.icon, MessageIcon::Critical);
    QCOMPARE(f.state().Modified, 1);
    QVERIFY(f.state().CurrentFile().isEmpty());
    QVERIFY(f.state().SavedPath().isEmpty());
    struct stat st {};
    if (kind) {
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & S_IFMT, kind);
    } else {
        QVERIFY(!QFileInfo::exists(path));
    }
    // Nothing was left behind in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
             kind == S_IFDIR ? 0 : kind == S_IFLNK ? 2 : int(kind != 0));
}

void DocumentFaultsTest::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<bool>("fits");

    // 8 KiB are free beside the old file: two pages hold 8,192 bytes.
    struct Row { const char* name; int bytes; bool fits; };
    const Row rows[] = {
        {"10 B", 10, true},
        {"8,000 B", 8000, true},
        {"16,384 B (one write buffer)", 16384, false},
        {"16,385 B", 16385, false},
        {"200 KB", 200000, false},
    };
    for (const Row& row : rows) {
        QTest::addRow("%s, direct", row.name) << row.bytes << false << row.fits;
        QTest::addRow("%s, through a symbolic link", row.name) << row.bytes << true << row.fits;
    }
}

// On a disk with 8 KiB free an overwrite save either writes the whole new
// text or fails as a whole: the message names the file and the reason, the
// old file is byte for byte as it was, no temporary file is left, and the
// document is still modified.
void DocumentFaultsTest::fullDiskKeepsTheOldFile()
{
    QFETCH(int, bytes);
    QFETCH(bool, throughLink);
    QFETCH(bool, fits);
    SmallDisk disk;
    if (!disk.mounted)
        QSKIP("cannot mount a small tmpfs here (needs CAP_SYS_ADMIN)");

    const QString file = disk.path(QStringLiteral("page.htm"));
    QByteArray old;
    for (int i = 0; i < 300; ++i)
        old += "<P>the old page, line " + QByteArray::number(i) + "</P>\r\n";
    WriteBytes(file, old);
    const qint64 filler = disk.freeBytes() - 8192;
    QVERIFY(filler >= 0);
    WriteBytes(disk.path(QStringLiteral("filler")), QByteArray(filler, 'x'));
    QCOMPARE(disk.freeBytes(), qint64(8192));

    QTemporaryDir outside;
    QString opened = file;
    if (throughLink) {
        opened = outside.filePath(QStringLiteral("link.htm"));
        QCOMPARE(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(opened).constData()), 0);
    }
    EditorFixture f;
    f.Start(opened);
    QCOMPARE(f.state().SavedPath, opened);
    const QString text = DocumentOfBytes(bytes);
    f.SetDocument(text);
    QCOMPARE(f.state().Modified, 1);
    if (!fits)
        f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("上書き保存"));

    if (fits) {
        QVERIFY(f.platform.messages.isEmpty());
        QCOMPARE(ReadBytes(file).size(), qsizetype(bytes));
        QCOMPARE(f.state().Modified, 0);
    } else {
        QCOMPARE(f.platform.messages.size(), 1);
        QCOMPARE(f.platform.messages.last().text,
                 SaveFailure(opened, QStringLiteral("ディスクの空き領域が足りません。")));
        QVERIFY(ReadBytes(file) == old);
        QCOMPARE(f.state().Modified, 1);
        QCOMPARE(f.text1().Text(), text);
    }
    QCOMPARE(disk.entries(), (QStringList{QStringLiteral("filler"), QStringLiteral("page.htm")}));
    if (throughLink)
        QVERIFY(QFileInfo(opened).isSymLink());
}

// A disk mounted read-only is named as the reason, not a write protection
// of the file.
void DocumentFaultsTest::readOnlyDiskIsToldAsSuch()
{
    SmallDisk disk;
    if (!disk.mounted)
        QSKIP("cannot mount a small tmpfs here (needs CAP_SYS_ADMIN)");
    const QString file = disk.path(QStringLiteral("page.htm"));
    WriteBytes(file, "<P>old\r\n");
    QCOMPARE(::mount("tmpfs", disk.point.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);

    EditorFixture f;
    f.Start(file);
    f.SetDocument(QStringLiteral("<P>new"));
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("上書き保存"));
    QCOMPARE(f.platform.messages.last().text,
             SaveFailure(file, QStringLiteral("読み取り専用の場所には保存できません。")));
    QCOMPARE(ReadBytes(file), QByteArray("<P>old\r\n"));
    QCOMPARE(f.state().Modified, 1);
}

void DocumentFaultsTest::savingThroughASymbolicLinkKeepsTheLink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("site")));
    const QString target = dir.filePath(QStringLiteral("site/index.htm"));
    const QString link = dir.filePath(QStringLiteral("link.htm"));
    WriteBytes(target, "<P>before\r\n");
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(::symlink("site/index.htm", QFile::encodeName(link).constData()), 0);

    EditorFixture f;
    f.Start(link);
    f.SetDocument(QStringLiteral("<P>after"));
    f.Trigger(QStringLiteral("上書き保存"));
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadBytes(target), QByteArray("<P>after\r\n"));
    // The file keeps its own permissions.
    const auto mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                    | QFileDevice::ReadOther;
    QCOMPARE(QFile::permissions(target) & mask, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(f.state().Modified, 0);
}

// What cannot be read into the editor is refused before it is read: a FIFO
// would never end, a file too large would exhaust memory.
void DocumentFaultsTest::readRefusesWhatCannotBeHeld()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.htm"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.htm"));
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(600) << 20));  // sparse: no disk space used
    }

    EditorFixture f;
    f.Start();
    f.SetDocument(QStringLiteral("<P>mine"));
    f.platform.AnswerMessage(MessageAnswer::No);
    f.platform.AnswerOpenFile(fifo);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("開く"));
    f.platform.AnswerMessage(MessageAnswer::No);
    f.platform.AnswerOpenFile(huge);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("開く"));

    QCOMPARE(f.platform.messages.size(), 4);
    QCOMPARE(f.platform.messages[1].text,
             QStringLiteral("ファイルを開けませんでした。\r\n%1\r\n通常のファイルではありません。").arg(fifo));
    QCOMPARE(f.platform.messages[3].text,
             QStringLiteral("ファイルを開けませんでした。\r\n%1\r\nファイルが大きすぎて開けません（512 MB まで）。")
                 .arg(huge));
    QCOMPARE(f.text1().Text(), QStringLiteral("<P>mine"));
    QCOMPARE(f.state().Modified, 1);
}

// A large file is read several pieces at once; every byte lands in its
// place, the last piece ending short of the others included.
void DocumentFaultsTest::largeFileReadWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.htm"));
    QByteArray bytes;
    for (int line = 0; bytes.size() < (37 << 20) + 12345; ++line)
        bytes += "<P>" + QByteArray::number(line) + " \xE6\x97\xA5\xE6\x9C\xAC</P>\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    ReadProgress progress;
    const DocumentReadResult read = ReadDocumentFile(path, TextEncoding::Utf8, &progress);
    QVERIFY(read.ok);
    QCOMPARE(progress.bytesRead.load(), qint64(bytes.size()));
    QVERIFY(read.document.text == DecodeDocument(bytes, TextEncoding::Utf8).text);
}

QTEST_MAIN(DocumentFaultsTest)
#include "tst_document_faults.moc"

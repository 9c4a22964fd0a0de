// Saves and reads that go wrong on disk: every failure is reported with the
// path and the reason, the old file stays whole, and the document stays
// modified so that nothing is lost.
#include "editor_fixture.h"
#include "file_bytes.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QString SaveFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイルを保存できませんでした。\r\n%1\r\n%2").arg(path, reason);
}

enum class Target { Directory, MissingFolder, Fifo, Device };

}  // namespace

class DocumentFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void saveAsRefusesTarget_data();
    void saveAsRefusesTarget();
    void diskFullKeepsTheOldFile();
    void savingThroughASymbolicLinkKeepsTheLink();
    void readRefusesWhatCannotBeHeld();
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
    QVERIFY(f.state().CurrentFile.isEmpty());
    QVERIFY(f.state().SavedPath.isEmpty());
    struct stat st {};
    if (kind) {
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & S_IFMT, kind);
    } else {
        QVERIFY(!QFileInfo::exists(path));
    }
    // Nothing was left behind in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
             kind == S_IFDIR ? 0 : int(kind != 0));
}

// On a full disk the overwrite save fails as a whole: the old file is as it
// was and the document is still modified.
void DocumentFaultsTest::diskFullKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a small tmpfs here (needs CAP_SYS_ADMIN)");
    struct Unmount {
        QByteArray point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } unmount{mountPoint};

    const QString path = dir.filePath(QStringLiteral("page.htm"));
    const QByteArray old = "<P>the old page\r\n";
    WriteBytes(path, old);
    EditorFixture f;
    f.Start(path);
    // Far more than the 64 KiB the disk holds.
    QString big;
    for (int i = 0; i < 4000; ++i)
        big += QStringLiteral("<P>line %1 of a page that no longer fits</P>\r\n").arg(i);
    f.SetDocument(big);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("上書き保存"));

    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages.last().text,
             SaveFailure(path, QStringLiteral("ディスクの空き領域が足りません。")));
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(f.state().Modified, 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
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

QTEST_MAIN(DocumentFaultsTest)
#include "tst_document_faults.moc"

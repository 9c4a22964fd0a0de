// Start-up and reading against files that would hang, flood or confuse a
// naive reader: the window is up at once, the read happens on a thread of
// its own, and whatever the file does, the editor ends with a clear state.
#include "editor_fixture.h"
#include "file_bytes.h"
#include "document/document_io.h"
#include "editor/text_area.h"
#include "platform/qt_platform.h"
#include "shell/document_files.h"
#include "shell/document_loader.h"
#include "shell/main_window.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most memory this program has held at once, in MiB.
qint64 PeakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return -1;
}

// Writes bytes to a file whose name is given as the system's bytes.
void WriteNative(const QByteArray& name, const QByteArray& bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

QByteArray ReadNative(const QByteArray& name)
{
    QByteArray bytes(1 << 16, Qt::Uninitialized);
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    bytes.truncate(qMax<ssize_t>(n, 0));
    return bytes;
}

// The names in a folder as the system has them (Qt's listing loses bytes
// that are not UTF-8).
QList<QByteArray> NativeEntries(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

}  // namespace

class StartupFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void startupFileThatCannotBeHeld_data();
    void startupFileThatCannotBeHeld();
    void settingsFileThatIsAFifo();
    void relativePathIsMadeAbsolute();
    void nameThatIsNotUtf8();
};

void StartupFaultsTest::startupFileThatCannotBeHeld_data()
{
    // A name in the row's own folder: "pipe.htm" is made a FIFO, "large.htm"
    // a sparse file of 1 GiB, "folder.htm" a folder; "missing.htm" is not made.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");  // empty: there is no such file
    const QString notRegular = QStringLiteral("通常のファイルではありません。");
    const QString tooLarge = QStringLiteral("ファイルが大きすぎて開けません（512 MB まで）。");
    QTest::newRow("a FIFO") << QStringLiteral("pipe.htm") << notRegular;
    QTest::newRow("a folder") << QStringLiteral("folder.htm") << notRegular;
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << notRegular;
    QTest::newRow("a 1 GiB file") << QStringLiteral("large.htm") << tooLarge;
    // Reports size 0, would give hundreds of gigabytes, and reads only in
    // whole records of 8 bytes.
    QTest::newRow("/proc/self/pagemap") << QStringLiteral("/proc/self/pagemap") << tooLarge;
    QTest::newRow("no such file") << QStringLiteral("missing.htm") << QString();
}

// The window shows before the file is read; the file is refused and a text
// saying why stands in its place; memory stays within the size limit.
void StartupFaultsTest::startupFileThatCannotBeHeld()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    if (!path.startsWith(QLatin1Char('/')))
        path = dir.filePath(path);
    const QByteArray native = QFile::encodeName(path);
    if (path.endsWith(QLatin1String("pipe.htm"))) {
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
    } else if (path.endsWith(QLatin1String("folder.htm"))) {
        QCOMPARE(::mkdir(native.constData(), 0755), 0);
    } else if (path.endsWith(QLatin1String("large.htm"))) {
        WriteNative(native, "<P>");
        QCOMPARE(::truncate(native.constData(), off_t(1) << 30), 0);
    }
    EditorFixture f;
    f.app = std::make_unique<Application>(f.platform, path);
    f.app->Show();
    // Up at once, whatever the file does.
    QVERIFY(f.form1().isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoading(f.editor()), 20000);
    const QString unread = QStringLiteral("起動したときに開くファイルを開けませんでした\r\n%1\r\n").arg(path);
    if (reason.isEmpty())
        QCOMPARE(
            f.text1().Text(),
            QStringLiteral("起動したときに開くファイルが見つかりませんでした\r\nファイルの場所をお確かめください"));
    else
        QCOMPARE(f.text1().Text(), unread + reason);
    QCOMPARE(f.state().Modified, 0);
    QVERIFY(f.state().SavedPath().isEmpty());
    QVERIFY(f.platform.messages.isEmpty());
    // The read stops at the size limit. AddressSanitizer holds freed memory
    // back and keeps shadow memory besides, so its builds get more room.
#ifdef __SANITIZE_ADDRESS__
    constexpr qint64 kBoundMiB = 2400;
#else
    constexpr qint64 kBoundMiB = 1200;
#endif
    QVERIFY2(PeakMemoryMiB() < kBoundMiB, qPrintable(QString::number(PeakMemoryMiB())));
}

// A FIFO in place of the settings file neither hangs the start-up nor is
// replaced by a save of the preferences.
void StartupFaultsTest::settingsFileThatIsAFifo()
{
    QTemporaryDir config;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString store = config.filePath(QStringLiteral("ぽむろ.conf"));
    QCOMPARE(::mkfifo(QFile::encodeName(store).constData(), 0644), 0);

    QtPlatform platform;
    {
        Application app(platform, QString());
        app.Show();
        QVERIFY(app.mainWindow().isVisible());
        QCOMPARE(app.mainWindow().Text1().Text(),
                 QStringLiteral("<HTML>\r\n<HEAD>\r\n\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n"));
    }
    QCOMPARE(platform.ReadSetting(QStringLiteral("user"), QStringLiteral("ofile"), QStringLiteral("none")),
             QStringLiteral("none"));
    // Writing tells the user once, and leaves the FIFO alone.
    QString told;
    QTimer::singleShot(0, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    platform.WriteSetting(QStringLiteral("font"), QStringLiteral("FontSize"), QStringLiteral("14"));
    platform.WriteSetting(QStringLiteral("font"), QStringLiteral("FontBold"), QStringLiteral("True"));
    QCOMPARE(told, QStringLiteral("設定を保存できませんでした。\r\n%1\r\n通常のファイルではありません。").arg(store));
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(store).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    qputenv("XDG_CONFIG_HOME", before);
}

// `pomuro a.htm` names the file in the folder it was started in, for good:
// the preview gets the whole path.
void StartupFaultsTest::relativePathIsMadeAbsolute()
{
    QTemporaryDir dir;
    WriteNative(QFile::encodeName(dir.filePath(QStringLiteral("a.htm"))), "<P>a\r\n");
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    EditorFixture f;
    f.Start(QStringLiteral("a.htm"));
    QVERIFY(QDir::setCurrent(before));
    const QString absolute = dir.filePath(QStringLiteral("a.htm"));
    QCOMPARE(f.state().CurrentFile, absolute);
    QCOMPARE(f.state().SavedPath, absolute);
    QCOMPARE(f.text1().Text(), QStringLiteral("<P>a"));
    f.Trigger(QStringLiteral("ブラウザでプレビュー"));
    QCOMPARE(f.platform.openedFiles, QStringList{absolute});
}

// A name that is not valid UTF-8 is opened, saved and shown; only what the
// user reads shows the replacement mark.
void StartupFaultsTest::nameThatIsNotUtf8()
{
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/bad\xff\xfe.htm";
    // The folder's own removal lists its entries through Qt, which loses the
    // bytes of this name: the name is removed here, file or folder.
    const struct RemoveAtEnd {
        QByteArray name;
        ~RemoveAtEnd()
        {
            ::unlink(name.constData());
            ::rmdir(name.constData());
        }
    } removeAtEnd{name};
    WriteNative(name, "<P>old\r\n");
    char program[] = "pomuro";
    QByteArray arg = name;
    char* argv[] = {program, arg.data(), nullptr};
    const QString commandLine = CommandLineText(2, argv);
    QCOMPARE(NativePath(commandLine), name);

    EditorFixture f;
    f.Start(commandLine);
    QCOMPARE(f.text1().Text(), QStringLiteral("<P>old"));
    f.SetDocument(QStringLiteral("<P>new"));
    f.Trigger(QStringLiteral("上書き保存"));
    QVERIFY(f.platform.messages.isEmpty());
    QCOMPARE(ReadNative(name), QByteArray("<P>new\r\n"));
    QCOMPARE(NativeEntries(QFile::encodeName(dir.path())), QList<QByteArray>{"bad\xff\xfe.htm"});

    // Shown with the mark: a save refused because the name is now a folder.
    ::unlink(name.constData());
    QCOMPARE(::mkdir(name.constData(), 0755), 0);
    f.SetDocument(QStringLiteral("<P>again"));
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("上書き保存"));
    QCOMPARE(f.platform.messages.last().text,
             QStringLiteral("ファイルを保存できませんでした。\r\n%1/bad\uFFFD\uFFFD.htm\r\n同じ名前のフォルダーがあります。")
                 .arg(dir.path()));
}

QTEST_MAIN(StartupFaultsTest)
#include "tst_startup_faults.moc"

// The ファイル menu's recent files: the list after opens and saves, choosing
// an item, a file that is gone, names that are not UTF-8, clearing the list,
// and the desktop's recently-used list.
#include "editor_fixture.h"
#include "file_bytes.h"
#include "document/document_io.h"
#include "platform/qt_platform.h"
#include "shell/main_window.h"
#include "shell/recent_files.h"
#include "editor/text_area.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One user action in a table row. The name is given for a chosen item as well, where it tells
// which file should come up.
struct Step {
    enum Op { Open, SaveAs, Choose } op;
    QString name;   // the file opened or saved, in the test's folder
    int index = 0;  // the item chosen, from 0
};

// Counts from 0 while the stored keys count from 1: index 0 gives "recent/File1".
QString SettingKey(int index) { return QStringLiteral("recent/File%1").arg(index + 1); }
QAction* RecentItem(EditorFixture& f, int index)
{
    // The item is looked up by its fixed text from recent_items, not by the caption on screen,
    // which changes with the file it stands for.
    return f.form1().MenuAction(QString::fromUtf16(recent_items::Files[size_t(index)]));
}

// The submenu and the settings hold paths, newest first, and nothing else.
void VerifyList(EditorFixture& f, const QStringList& paths)
{
    // Goes through all the places and not just the filled ones, so an item or setting left over
    // from a longer list is caught.
    for (int i = 0; i < RecentFiles::kMaxFiles; ++i) {
        QAction* item = RecentItem(f, i);
        QVERIFY(item);
        QCOMPARE(item->isVisible(), i < paths.size());
        // value() gives an empty string past the end of the list, so an unused place must read
        // back as empty.
        QCOMPARE(RecentPathFromSetting(f.platform.settings.value(SettingKey(i))), paths.value(i));
        if (i >= paths.size())
            continue;
        // The access keys run from 1 to 9 and the tenth item uses the 0 of its "10", written
        // "1&0".
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        // An & of the name is shown as itself, not as an access key.
        const QString name = DisplayPath(paths[i].section(QLatin1Char('/'), -1)).replace(u"&"_qs, u"&&"_qs);
        QCOMPARE(item->text(), number + QLatin1Char(' ') + name);
        QCOMPARE(item->statusTip(), DisplayPath(paths[i]));
    }
    QCOMPARE(f.form1().MenuAction(QString::fromUtf16(recent_items::Clear))->isEnabled(), !paths.isEmpty());
}

// Opens name from the folder dir through the Open dialog.
void OpenByDialog(EditorFixture& f, const QString& path)
{
    // Takes the full path. The dialog's answer must be waiting before the command runs, and the
    // saved path checked afterwards shows that the file was really loaded.
    f.platform.AnswerOpenFile(path);
    QVERIFY(f.Trigger(QStringLiteral("開く")));
    QCOMPARE(f.state().SavedPath, path);
}

// The desktop's list read back: one line per bookmark, its file, times, type
// and the programs that used it.
QStringList ReadBookmarks(const QString& path)
{
    QFile file(path);
    // A missing file gives a row of its own, so it cannot be mistaken for a list without bookmarks
    // and the failed comparison says why.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    const QString bookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
    const QString mimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
    QXmlStreamReader r(&file);
    QStringList rows;
    QString row;
    while (!r.atEnd()) {
        r.readNext();
        const QXmlStreamAttributes a = r.attributes();
        // The list's own bookmark elements have no namespace; the elements with the bookmark
        // prefix do, and are told apart by it.
        if (r.isStartElement() && r.name() == u"bookmark" && r.namespaceUri().isEmpty()) {
            row = QStringLiteral("%1 added=%2 modified=%3 visited=%4")
                      .arg(QUrl::fromEncoded(a.value(QLatin1String("href")).toLatin1()).toLocalFile(),
                           a.value(QLatin1String("added")), a.value(QLatin1String("modified")),
                           a.value(QLatin1String("visited")));
        } else if (r.isStartElement() && r.name() == u"mime-type" && r.namespaceUri() == mimeNs) {
            row += QStringLiteral(" type=") + a.value(QLatin1String("type")).toString();
        } else if (r.isStartElement() && r.name() == u"application" && r.namespaceUri() == bookmarkNs) {
            // Gives for example "otherapp['otherapp %u']x2@2020-01-02T00:00:00Z": name, command,
            // count and time. The XML reader has already turned &apos; into a quote.
            row += QStringLiteral(" %1[%2]x%3@%4")
                       .arg(a.value(QLatin1String("name")), a.value(QLatin1String("exec")),
                            a.value(QLatin1String("count")), a.value(QLatin1String("modified")));
        } else if (r.isEndElement() && r.name() == u"bookmark") {
            // The row is complete only at the end tag, because the type and the programs are
            // nested inside the bookmark and are added as they are read.
            rows << row;
        }
    }
    // The loop also ends at a parse error. The extra row keeps a damaged file from passing as a
    // shorter list.
    if (r.hasError())
        rows << QStringLiteral("error: ") + r.errorString();
    return rows;
}

// A name that is not valid UTF-8, removed at the end: the temporary
// folder's own removal lists its entries through Qt, which loses its bytes.
struct NativeFile {
    QByteArray name;
    explicit NativeFile(const QByteArray& n, const QByteArray& bytes) : name(n)
    {
        // Uses the system calls with the raw bytes, so the name never passes through a QString.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            // The result is stored only to satisfy the compiler. A short write would show later,
            // when the test compares the loaded text.
            [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
            ::close(fd);
        }
    }
    // Has to run before the temporary folder is removed, so the object must be declared after its
    // QTemporaryDir; locals are destroyed in reverse order.
    ~NativeFile() { ::unlink(name.constData()); }
};

// Used both as the time handed to the writer and as the text expected in the file, so the writer
// must keep the milliseconds and the Z.
const QString kStamp = QStringLiteral("2024-05-06T07:08:09.010Z");
// The command as it reads after XML decoding; %u is the desktop's placeholder for the URL.
const QString kOurs = QStringLiteral("'pomuro %u'");

}  // namespace

// Lets a list of steps be stored in a QTest column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Step>)

class RecentFilesTest : public QObject {
    Q_OBJECT
private slots:
    void listAfterOpensAndSaves_data();
    void listAfterOpensAndSaves();
    void savingTheTopFileLeavesTheDesktopList();
    void fileThatIsGoneIsDropped();
    void saveQuestionComesFirst_data();
    void saveQuestionComesFirst();
    void nameThatIsNotUtf8RoundTrips();
    void settingText_data();
    void settingText();
    void clearEmptiesTheList();
    void desktopList_data();
    void desktopList();
};

void RecentFilesTest::listAfterOpensAndSaves_data()
{
    QTest::addColumn<QStringList>("stored");  // the list a former run left
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("expected");
    using enum Step::Op;
    QTest::newRow("opens, newest first") << QStringList()
                                         << QList<Step>{{Open, "a.htm"}, {Open, "b.htm"}, {Open, "c.htm"}}
                                         << QStringList{"c.htm", "b.htm", "a.htm"};
    QTest::newRow("opened again moves to the top")
        << QStringList() << QList<Step>{{Open, "a.htm"}, {Open, "b.htm"}, {Open, "a.htm"}}
        << QStringList{"a.htm", "b.htm"};
    QTest::newRow("saved as a new name") << QStringList() << QList<Step>{{Open, "a.htm"}, {SaveAs, "new.htm"}}
                                         << QStringList{"new.htm", "a.htm"};
    // Before the choice the list is c, b, a, so index 2 is a.htm. It moves to the front and the
    // others keep their order.
    QTest::newRow("chosen item opens and moves to the top")
        << QStringList() << QList<Step>{{Open, "a.htm"}, {Open, "b.htm"}, {Open, "c.htm"}, {Choose, "a.htm", 2}}
        << QStringList{"a.htm", "c.htm", "b.htm"};
    QTest::newRow("the stored list comes back")
        << QStringList{"x.htm", "y.htm"} << QList<Step>{{Open, "a.htm"}} << QStringList{"a.htm", "x.htm", "y.htm"};
    // Opens f1 to f11 and leaves f1 out of the expected list; prepending puts f11 first and f2
    // last. The & in the names also tests the doubling in the captions.
    QList<Step> eleven;
    QStringList newestTen;
    for (int i = 1; i <= 11; ++i) {
        eleven << Step{Open, QStringLiteral("f%1&.htm").arg(i)};
        if (i > 1)
            newestTen.prepend(QStringLiteral("f%1&.htm").arg(i));
    }
    QTest::newRow("the eleventh drops the oldest") << QStringList() << eleven << newestTen;
}

void RecentFilesTest::listAfterOpensAndSaves()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const auto path = [&dir](const QString& name) { return dir.filePath(name); };
    for (const QString& name : stored)
        WriteBytes(path(name), "<P>" + name.toUtf8());
    // A file contains its own name, so the loaded text tells which one was opened. Only opened
    // files are made here: a saved one is created by the program, and a chosen one exists from an
    // earlier step.
    for (const Step& step : steps)
        if (step.op == Step::Open)
            WriteBytes(path(step.name), "<P>" + step.name.toUtf8());
    EditorFixture f;
    // The settings have to be filled before Start(), since the stored list is expected to be there
    // from the beginning of the run.
    for (int i = 0; i < stored.size(); ++i)
        f.platform.settings.insert(SettingKey(i), RecentSettingText(path(stored[i])));
    f.Start();
    for (const Step& step : steps) {
        switch (step.op) {
        case Step::Open: OpenByDialog(f, path(step.name)); break;
        case Step::SaveAs:
            f.platform.AnswerSaveFile(path(step.name));
            QVERIFY(f.Trigger(QStringLiteral("保存")));
            break;
        case Step::Choose:
            QVERIFY(f.Trigger(QString::fromUtf16(recent_items::Files[size_t(step.index)])));
            QCOMPARE(f.text1().Text(), QStringLiteral("<P>") + step.name);
            break;
        }
        QCOMPARE(f.state().SavedPath, path(step.name));
    }
    // An answer left over would mean that a dialog expected by a step never came up.
    QVERIFY(f.platform.AllAnswered());
    QStringList paths;
    for (const QString& name : expected)
        paths << path(name);
    VerifyList(f, paths);
}

// Each Ctrl+S of the document at the top of the list rewrites neither list;
// a save under a new name puts it into both.
void RecentFilesTest::savingTheTopFileLeavesTheDesktopList()
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("a.htm"));
    WriteBytes(page, "<P>a");
    EditorFixture f;
    f.Start();
    OpenByDialog(f, page);
    QVERIFY(QFile::exists(DesktopRecentListPath()));
    // Opening the page wrote the desktop's list. With the file deleted, a rewrite during the next
    // save would show as the file coming back.
    QVERIFY(QFile::remove(DesktopRecentListPath()));
    f.text1().SetSelText(QStringLiteral("x"));
    QVERIFY(f.Trigger(QStringLiteral("上書き保存")));
    // The save also ends the last line with CR LF, which the file did not have before.
    QCOMPARE(ReadBytes(page), QByteArray("x<P>a\r\n"));
    QVERIFY(!QFile::exists(DesktopRecentListPath()));
    f.platform.AnswerSaveFile(dir.filePath(QStringLiteral("b.htm")));
    QVERIFY(f.Trigger(QStringLiteral("保存")));
    QVERIFY(ReadBytes(DesktopRecentListPath()).contains("b.htm"));
    VerifyList(f, {dir.filePath(QStringLiteral("b.htm")), page});
}

// A file that is gone is dropped with a message, and the document stays:
// there is nothing to save it for.
void RecentFilesTest::fileThatIsGoneIsDropped()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.htm"), b = dir.filePath("b.htm");
    WriteBytes(a, "<P>a");
    WriteBytes(b, "<P>b");
    EditorFixture f;
    f.Start();
    OpenByDialog(f, a);
    OpenByDialog(f, b);
    QVERIFY(QFile::remove(a));
    // Makes the document changed, so opening another file would normally bring up the question
    // about saving. The single message below shows that it was not asked.
    f.SetDocument(QStringLiteral("changed"));
    f.platform.AnswerMessage(MessageAnswer::Ok);
    // After opening a and then b the list is b, a, so index 1 is the deleted file.
    QVERIFY(f.Trigger(QString::fromUtf16(recent_items::Files[1])));
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, QStringLiteral("「%1」が見つかりません。").arg(a));
    QCOMPARE(f.platform.messages[0].title, QStringLiteral("開く"));
    QCOMPARE(f.platform.messages[0].buttons, MessageButtons::Ok);
    QCOMPARE(f.text1().Text(), QStringLiteral("changed"));
    QCOMPARE(f.state().SavedPath, b);
    VerifyList(f, {b});
}

void RecentFilesTest::saveQuestionComesFirst_data()
{
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no: the file is opened") << MessageAnswer::No << true;
    // Dismissed stands for leaving the question without an answer: the command is given up, and
    // the list keeps its order as well.
    QTest::newRow("escape: the document stays") << MessageAnswer::Dismissed << false;
}

void RecentFilesTest::saveQuestionComesFirst()
{
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString a = dir.filePath("a.htm"), b = dir.filePath("b.htm");
    WriteBytes(a, "<P>a");
    WriteBytes(b, "<P>b");
    EditorFixture f;
    f.Start();
    OpenByDialog(f, a);
    OpenByDialog(f, b);
    f.SetDocument(QStringLiteral("changed"));
    f.platform.AnswerMessage(answer);
    QVERIFY(f.Trigger(QString::fromUtf16(recent_items::Files[1])));
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, QStringLiteral("保存しますか？"));
    QCOMPARE(f.text1().Text(), opened ? QStringLiteral("<P>a") : QStringLiteral("changed"));
    QCOMPARE(f.state().SavedPath, opened ? a : b);
    // Opening a moves it to the top. When the question is dismissed nothing was opened, so b stays
    // first.
    VerifyList(f, opened ? QStringList{a, b} : QStringList{b, a});
}

// The name's bytes survive the real settings file and the next run, and the
// desktop's list names the same bytes.
void RecentFilesTest::nameThatIsNotUtf8RoundTrips()
{
    QTemporaryDir dir;
    // The bytes FF and FE never occur in valid UTF-8. Declared after dir, the file is deleted
    // before the folder is.
    const NativeFile file(QFile::encodeName(dir.path()) + "/bad\xff\xfe.htm", "<P>old");
    const QString path = PathFromNative(file.name);
    QString stored;
    {
        // The block ends the first run before the second begins; only the stored text is carried
        // over.
        EditorFixture f;
        f.Start();
        OpenByDialog(f, path);
        stored = f.platform.settings.value(SettingKey(0));
        QCOMPARE(RecentItem(f, 0)->statusTip(), DisplayPath(path));
    }
    // Through the settings file the program really uses, which is UTF-8.
    QtPlatform desktop;
    desktop.WriteSetting(QStringLiteral("recent"), QStringLiteral("File1"), stored);
    EditorFixture next;
    // Falls back to an empty string, so a setting lost on the way leaves no item to choose and the
    // test fails.
    next.platform.settings.insert(SettingKey(0),
                                  desktop.ReadSetting(QStringLiteral("recent"), QStringLiteral("File1"), QString()));
    next.Start();
    QVERIFY(next.Trigger(QString::fromUtf16(recent_items::Files[0])));
    // Compares the native bytes, because those are what has to find the file on disk.
    QCOMPARE(NativePath(next.state().SavedPath), file.name);
    QCOMPARE(next.text1().Text(), QStringLiteral("<P>old"));

    QFile xbel(DesktopRecentListPath());
    QVERIFY(xbel.open(QIODevice::ReadOnly));
    // The slash is exempt from the encoding and the two odd bytes appear as %FF%FE, so the URL
    // holds the name's bytes and not a replacement character.
    QVERIFY(xbel.readAll().contains("file://" + file.name.toPercentEncoding("/")));
}

void RecentFilesTest::settingText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << u"/site/a.htm"_qs << u"/site/a.htm"_qs;
    QTest::newRow("Japanese stays readable") << u"/サイト/ページ.htm"_qs << u"/サイト/ページ.htm"_qs;
    // A byte that is not valid UTF-8 is held in the path as a lone surrogate, DC00 plus the byte:
    // DCFF is FF and is written as %FF.
    QTest::newRow("held bytes") << u"/x/"_qs + QChar(0xDCFF) + QChar(0xDC80) << u"/x/%FF%80"_qs;
    // A percent sign already in the name is written as %25. Left as it is, %41 would be read back
    // as the letter A.
    QTest::newRow("percent that looks like a byte") << u"/x/%41%ff.htm"_qs << u"/x/%2541%25ff.htm"_qs;
}

void RecentFilesTest::settingText()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QCOMPARE(RecentSettingText(path), text);
    // Checks the way back too, since the text is of use only if it gives exactly the same path
    // again.
    QCOMPARE(RecentPathFromSetting(text), path);
}

void RecentFilesTest::clearEmptiesTheList()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.htm");
    WriteBytes(a, "<P>a");
    EditorFixture f;
    f.Start();
    OpenByDialog(f, a);
    VerifyList(f, {a});
    QVERIFY(f.Trigger(QString::fromUtf16(recent_items::Clear)));
    // Checks the settings along with the menu, so a list cleared only on screen would fail here.
    VerifyList(f, {});
    // The next run starts with no list either.
    EditorFixture next;
    // The copied settings stand for what a later run would find.
    next.platform.settings = f.platform.settings;
    next.Start();
    VerifyList(next, {});
}

void RecentFilesTest::desktopList_data()
{
    QTest::addColumn<QByteArray>("old");  // "<none>": no list yet
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("expected");
    const QString file = u"/site/ページ a.htm"_qs;
    // The arguments are put in by a single arg() call, so the %u inside the command is not taken
    // for a place to fill. A new entry has the same time in all four places and a count of 1.
    const QString fresh =
        u"%1 added=%2 modified=%2 visited=%2 type=text/html pomuro[%3]x1@%2"_qs.arg(file, kStamp, kOurs);
    // Leaves the xbel element open; a row adds its entries and the end tag.
    const QByteArray head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n"
        " xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
        " xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    // The three times are different days, so a row shows exactly which of them the update changed.
    const auto entry = [](const QByteArray& href, const QByteArray& app, const QByteArray& count) {
        return "  <bookmark href=\"" + href + "\" added=\"2020-01-01T00:00:00Z\" modified=\"2020-01-02T00:00:00Z\""
               " visited=\"2020-01-03T00:00:00Z\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\">\n"
               "        <mime:mime-type type=\"text/html\"/>\n        <bookmark:applications>\n"
               "          <bookmark:application name=\"" + app + "\" exec=\"&apos;" + app + " %u&apos;\""
               " modified=\"2020-01-02T00:00:00Z\" count=\"" + count + "\"/>\n"
               "        </bookmark:applications>\n      </metadata>\n    </info>\n  </bookmark>\n";
    };
    const QByteArray other = entry("file:///home/u/other.txt", "otherapp", "2");
    const QString otherRow =
        u"/home/u/other.txt added=2020-01-01T00:00:00Z modified=2020-01-02T00:00:00Z visited=2020-01-03T00:00:00Z "
        "type=text/html otherapp['otherapp %u']x2@2020-01-02T00:00:00Z"_qs;
    // The same file, escaped as another program escapes it.
    const QByteArray ours = "file:///site/%e3%83%9a%e3%83%bc%e3%82%b8%20a.htm";

    QTest::newRow("no list yet") << QByteArray("<none>") << true << QStringList{fresh};
    QTest::newRow("an empty file") << QByteArray() << true << QStringList{fresh};
    QTest::newRow("another file's entry stays") << head + other + "</xbel>\n" << true << QStringList{otherRow, fresh};
    // The file already has an entry, so no second one is made. Its added time and the other
    // program's data stay, while modified and visited move to the new time.
    QTest::newRow("another program's entry of the file gains ours")
        << head + entry(ours, "otherapp", "2") + "</xbel>\n"
        << true
        << QStringList{
               u"%1 added=2020-01-01T00:00:00Z modified=%2 visited=%2 type=text/html "
               "otherapp['otherapp %u']x2@2020-01-02T00:00:00Z pomuro[%3]x1@%2"_qs.arg(file, kStamp, kOurs)};
    // The count goes from 3 to 4 and the application's time is renewed; the entry before it is
    // untouched.
    QTest::newRow("our entry counts once more")
        << head + other + entry(ours, "pomuro", "3") + "</xbel>\n"
        << true
        << QStringList{otherRow,
                       u"%1 added=2020-01-01T00:00:00Z modified=%2 visited=%2 type=text/html "
                       "pomuro[%3]x4@%2"_qs.arg(file, kStamp, kOurs)};
    // The first 120 bytes end inside the visited attribute, so the XML breaks off in the middle of
    // a tag.
    QTest::newRow("a broken list is left alone") << head + other.left(120) << false << QStringList();
    // This one is well-formed XML, so it is the root element that has to be recognised as foreign.
    QTest::newRow("another format is left alone") << QByteArray("<html><body></body></html>") << false << QStringList();
}

void RecentFilesTest::desktopList()
{
    QFETCH(QByteArray, old);
    QFETCH(bool, written);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // The share folder is created below only when there is an old list. In the row without one,
    // the function has to make the folder itself.
    const QString xbel = dir.filePath("share/recently-used.xbel");
    if (old != "<none>") {
        QVERIFY(QDir(dir.path()).mkpath("share"));
        WriteBytes(xbel, old);
    }
    const QDateTime when = QDateTime::fromString(kStamp, Qt::ISODateWithMs);
    // The result must say whether the list was written. When it was refused, the file is compared
    // byte for byte with the old one.
    QCOMPARE(AddToDesktopRecentList(xbel, u"/site/ページ a.htm"_qs, when), written);
    if (written)
        QCOMPARE(ReadBookmarks(xbel), expected);
    else
        QCOMPARE(ReadBytes(xbel), old);
}

QTEST_MAIN(RecentFilesTest)
#include "tst_recent_files.moc"

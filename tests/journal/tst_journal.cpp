// The journal in a running editor: what reaches the disk while the user
// types, the recovery question at the next start and each of its answers,
// when the journal ends, and the faults of the state folder and the disk.
#include "editor_fixture.h"

#include "editor/text_area.h"
#include "journal/journal.h"
#include "journal/journal_format.h"
#include "journal/journal_writer.h"
#include "journal/recovery.h"
#include "shell/journal_hooks.h"
#include "shell/main_window.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLockFile>
#include <QProcess>
#include <QStatusBar>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using journal::JournalContents;

namespace {

const QStringList kButtons{QStringLiteral("復元する"), QStringLiteral("破棄する"), QStringLiteral("後で")};

QStringList JournalFiles(const QString& folder)
{
    QStringList paths;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("journal-*.pjl")}, QDir::Files))
        paths << info.filePath();
    return paths;
}

JournalContents ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return journal::ReadJournal(file.readAll());
}

// The journal's document with its breaks as characters, as `Text` gives it.
QString TextOf(const JournalContents& contents) { return ToDocumentText(journal::DocumentOf(contents)); }

// The one journal in the folder, read; empty contents while there is none.
JournalContents OnlyJournal(const QString& folder)
{
    const QStringList files = JournalFiles(folder);
    return files.size() == 1 ? ReadFile(files[0]) : JournalContents{};
}

// Types each character as a key press that carries it, Japanese included.
void Type(EditorFixture& f, const QString& keys)
{
    f.text1().SetFocus();
    for (QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 0x80 ? int(c.toUpper().unicode()) : 0,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(&f.text1(), &press);
    }
}

// An editor that typed into a document and was then gone without ending
// normally, as after a crash: its journal stays, its lock is no one's.
struct LeftBehind {
    QTemporaryDir home;
    QString folder = home.filePath(QStringLiteral("pomuro"));
    QString text;
    QString path;
    qsizetype caret = 0;
};

void LeaveJournal(LeftBehind& left, const QString& savedPath, const QString& typed)
{
    EditorFixture f;
    f.platform.stateFolder = left.folder;
    for (qsizetype i = 0; i < JournalFiles(left.folder).size(); ++i)
        f.platform.AnswerChoice(QStringLiteral("後で"));
    f.Start();
    if (!savedPath.isEmpty()) {
        f.state().SavedPath = savedPath;
        f.state().CurrentFile = savedPath;
    }
    f.state().DocumentEncoding = TextEncoding::Utf8;
    f.text1().SetSelStart(8);
    Type(f, typed);
    left.path = JournalOf(f.editor())->path();
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(ReadFile(left.path)), f.text1().Text(), 5000);
    left.text = f.text1().Text();
    left.caret = f.text1().textCursor().position();
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(left.path).caret, left.caret, 5000);
}

// The permission bits of what stands at path, not following a link; -1
// when nothing does.
int ModeOf(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

bool IsLink(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QString NotPrivateMessage(const QString& folder, const QString& reason)
{
    return QStringLiteral("復元用の記録を保存するフォルダー ") + QDir::toNativeSeparators(folder)
           + QStringLiteral(" は安全ではないため、記録しません（") + reason
           + QStringLiteral("）。編集は続けられますが、異常終了したときに文書を復元できません。");
}

}  // namespace

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void typingReachesTheJournal();
    void largeDocumentCapturedWhileTheUserTypes();
    void editsOfEveryKindReplayExactly();
    void editsOutweighingTheSnapshotMakeANewOne();
    void documentsComeBackExactly_data();
    void documentsComeBackExactly();
    void recoveryQuestion();
    void leftoversOfGoneEditorsAreCleared();
    void answers_data();
    void answers();
    void secondDocumentOpensInANewEditor();
    void handedOverJournalIsRestoredWithoutAsking();
    void commandLineFileKeepsTheWindow();
    void cutJournalSaysSo();
    void unreadableJournalIsSetAside();
    void runningEditorsJournalIsLeftAlone();
    void endings_data();
    void endings();
    void failedSaveKeepsTheJournal();
    void unwritableFolderIsReportedOnce();
    void fullDiskLosesNothingAndRetries();
    void faultGoesToTheStatusBarWhenThereIsOne();
    void folderAndFilesAreMadePrivate();
    void folderOthersCanReachIsRefused_data();
    void folderOthersCanReachIsRefused();
    void plantedLinksAreNeverFollowed_data();
    void plantedLinksAreNeverFollowed();
};

void TestJournal::typingReachesTheJournal()
{
    EditorFixture f;
    f.Start();
    const QString folder = f.platform.StateFolder();
    QVERIFY(JournalFiles(folder).isEmpty());  // nothing unsaved yet
    f.text1().SetSelStart(8);
    Type(f, QStringLiteral("<TITLE>x"));
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(OnlyJournal(folder)), f.text1().Text(), 5000);
    // Moving the caret and saving facts follow.
    f.state().SavedPath = QStringLiteral("/tmp/a.htm");
    f.text1().SetSelStart(2);
    QTRY_COMPARE_WITH_TIMEOUT(OnlyJournal(folder).caret, 2, 5000);
    QCOMPARE(OnlyJournal(folder).facts.savedPath, QStringLiteral("/tmp/a.htm"));
    QCOMPARE(OnlyJournal(folder).status, JournalContents::Status::Whole);
    // The lock beside it is held.
    QLockFile other(JournalFiles(folder).constFirst() + QStringLiteral(".lock"));
    other.setStaleLockTime(0);
    QVERIFY(!other.tryLock(0));
}

void TestJournal::largeDocumentCapturedWhileTheUserTypes()
{
    EditorFixture f;
    f.Start();
    const QString folder = f.platform.StateFolder();
    QString big;
    for (int i = 0; i < 60000; ++i)
        big += QStringLiteral("<P>行 %1 の文章です。ここに説明が入ります。</P>\r\n").arg(i);
    f.SetDocument(big);
    Journal& journal = *JournalOf(f.editor());
    QTRY_VERIFY(journal.capturing());
    // Edits before, inside and after the part captured so far, a break
    // removed across it, while the capture runs slice by slice.
    int edits = 0;
    while (journal.capturing()) {
        TextArea& t = f.text1();
        const qsizetype length = t.TextLength();
        const qsizetype at = (edits * 7919 * 97) % length;
        t.SetSelection(at - at % 40, edits % 3 == 0 ? 45 : 0);
        t.SetSelText(edits % 2 ? QStringLiteral("挿入\r\n") : QStringLiteral("x"));
        ++edits;
        QCoreApplication::processEvents();
    }
    QVERIFY(edits > 2);
    Type(f, QStringLiteral("end"));
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(OnlyJournal(folder)).size(), f.text1().Text().size(), 10000);
    QCOMPARE(TextOf(OnlyJournal(folder)), f.text1().Text());
}

void TestJournal::editsOfEveryKindReplayExactly()
{
    EditorFixture f;
    f.Start();
    const QString folder = f.platform.StateFolder();
    f.text1().SetSelStart(0);
    Type(f, QStringLiteral("a"));
    QTRY_VERIFY_WITH_TIMEOUT(!JournalFiles(folder).isEmpty(), 5000);
    TextArea& t = f.text1();
    // Enter, a paste of several lines, deleting across breaks, a whole
    // replacement with Undo after it, a no-break space.
    QTest::keyClick(&t, Qt::Key_Return);
    t.SetSelection(3, 9);
    t.SetSelText(QStringLiteral("一\r\n二\r\n三\u00A0"));
    t.SetSelection(0, 4);
    QTest::keyClick(&t, Qt::Key_Delete);
    t.ReplaceAllText(QStringLiteral("all new\r\n\r\n"));
    t.Undo();
    QTest::keyClick(&t, Qt::Key_End);
    QTest::keyClick(&t, Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(OnlyJournal(folder)), t.Text(), 5000);
}

void TestJournal::editsOutweighingTheSnapshotMakeANewOne()
{
    EditorFixture f;
    f.Start();
    const QString folder = f.platform.StateFolder();
    Type(f, QStringLiteral("a"));
    QTRY_VERIFY_WITH_TIMEOUT(!JournalFiles(folder).isEmpty(), 5000);
    // Several whole replacements: far more recorded than the text holds.
    for (int i = 0; i < 6; ++i)
        f.text1().ReplaceAllText(QString(300000, QChar(u'a' + i)) + QStringLiteral("\r\nend"));
    Type(f, QStringLiteral("z"));
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(OnlyJournal(folder)), f.text1().Text(), 10000);
    // One snapshot and what came after it, not every replacement.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(JournalFiles(folder).constFirst()).size() < 3 * 2 * 300010, 10000);
    QCOMPARE(TextOf(OnlyJournal(folder)), f.text1().Text());
}

void TestJournal::leftoversOfGoneEditorsAreCleared()
{
    LeftBehind left;
    // A killed editor that had nothing unsaved leaves its lock only; one that
    // was writing a snapshot leaves the unfinished file.
    QDir dir(left.folder);
    QVERIFY(dir.mkpath(left.folder));
    QFile unfinished(dir.filePath(QStringLiteral("journal-9-9.pjl.new")));
    QVERIFY(unfinished.open(QIODevice::WriteOnly));
    unfinished.close();
    // A lock whose process is gone, written as a lock file is.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QFile stale(dir.filePath(QStringLiteral("journal-9-8.pjl.lock")));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(pid) + "\npomuro\n" + QSysInfo::machineHostName().toUtf8() + "\n"
                + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n");
    stale.close();
    EditorFixture f;
    f.platform.stateFolder = left.folder;
    f.Start();
    QVERIFY(f.platform.choices.isEmpty());
    // Only the lock of the editor now running is left.
    QCOMPARE(dir.entryList(QDir::Files), QStringList{QFileInfo(JournalOf(f.editor())->path()).fileName() + QStringLiteral(".lock")});
}

// A page of about count characters of plain lines, LF, UTF-8.
QByteArray LargeLfPage(qsizetype count)
{
    QByteArray page;
    for (int i = 0; page.size() < count; ++i)
        page += "<P>line " + QByteArray::number(i) + " of the large page</P>\n";
    return page;
}

void TestJournal::documentsComeBackExactly_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("LF") << QByteArray("<P>a</P>\n<P>b</P>\n<P>c</P>\n");
    QTest::newRow("CR LF with one LF") << QByteArray("<P>a</P>\r\n<P>b</P>\n<P>c</P>\r\n");
    QTest::newRow("LF with one CR LF") << QByteArray("<P>a</P>\n<P>b</P>\r\n<P>c</P>\n");
    // Once the first lines go, the LFs outnumber the CR LFs: the style stays.
    QTest::newRow("CR LF, its CR LF lines deleted")
        << QByteArray("1\r\n2\r\n3\r\n<P>a</P>\r\nb\nc\nd\ne\n");
    // ≒ in the JIS row and the NEC row, Ⅰ in the NEC and the IBM rows, a
    // held byte before a code of the IBM rows, no final break.
    QTest::newRow("Shift_JIS, both spellings and a held byte")
        << QByteArray("<P>\x81\xE0\x87\x90 \x87\x54\xFA\x4A</P>\r\n<P>\x84\xFA\x4E\x87\x90</P>\r\n<P>end</P>");
    // 髙 in the NEC-selected rows all through but once: the document's own
    // spelling, and a mark where the usual code stands.
    QTest::newRow("Shift_JIS spelled its own way")
        << QByteArray("<P>\xEE\xE0\xEE\xE0</P>\r\n<P>\xFB\xFC\xEE\xE0</P>\r\n");
    QTest::newRow("UTF-8 LF, a literal U+2029 and U+2028")
        << QByteArray("<P>a\u2029b\u2028c</P>\n<P>\u2029</P>\r\n<P>end</P>\n");
    QTest::newRow("ISO-2022-JP, the 1978 set and ESC ( J")
        << QByteArray("<P>\x1B$@\x30\x21\x1B(Jabc</P>\r\n<P>x</P>\r\n");
    // Read and journaled in slices, the marks past the first ones.
    const QByteArray large = LargeLfPage(1200000);
    QTest::newRow("UTF-8 LF over 1M characters, U+2029 and U+2028 far in")
        << large + "<P>a\u2029b\u2028c</P>\r\n" + large + "\u2029";
    QTest::newRow("UTF-8 lines longer than a slice, a literal U+2029 between them")
        << QByteArray(500000, 'a') + "\u2029" + QByteArray(500000, 'b') + "\r\n" + QByteArray(70000, 'c') + "\n\n";
    QByteArray largeSjis = LargeLfPage(1200000);
    largeSjis.replace("\n", "\r\n");
    QTest::newRow("Shift_JIS over 1M characters, twins far in")
        << largeSjis + "<P>\x81\xE0\x87\x90\x84\xFA\x4E</P>\n" + largeSjis;
}

// The editor that journaled the document is gone; the next restores it: the
// same text, marks, style and final break, and saved, the bytes the first
// would have written. The first deletes its whole text and takes it back
// with Undo, so the marks also come back through an edit.
void TestJournal::documentsComeBackExactly()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    QFile out(page);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    LeftBehind left;
    DocumentText typed;
    QByteArray expected;
    {
        EditorFixture f;
        f.platform.stateFolder = left.folder;
        f.Start(page);
        TextArea& t = f.text1();
        QVERIFY(!t.Document().marks.empty() || !file.contains("\u2029"));
        if (file.startsWith("1\r\n")) {
            t.SetSelection(0, 9);
            t.SetSelText(QString());
        }
        t.SetSelection(0, t.TextLength());
        t.SetSelText(QString());
        t.Undo();
        // Enter writes the document's style; the odd breaks stay as read.
        t.SetSelStart(3);
        Type(f, QStringLiteral("x"));
        QTest::keyClick(&t, Qt::Key_Return);
        typed = t.Document();
        left.path = JournalOf(f.editor())->path();
        QTRY_COMPARE_WITH_TIMEOUT(ReadFile(left.path).text.size(), typed.text.size(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(ReadFile(left.path).marks, typed.marks, 10000);
        QCOMPARE(ReadFile(left.path).text, typed.text);
        expected = EncodeDocument(typed, f.state().DocumentEncoding, &f.state().DocumentEscapes()).bytes;
        QVERIFY(!expected.isEmpty());
    }
    EditorFixture f;
    f.platform.stateFolder = left.folder;
    f.platform.AnswerChoice(QStringLiteral("復元する"));
    f.Start();
    const DocumentText restored = f.text1().Document();
    QCOMPARE(restored.text, typed.text);
    QCOMPARE(restored.marks, typed.marks);
    QCOMPARE(restored.lineEnd, typed.lineEnd);
    QCOMPARE(restored.finalBreak, typed.finalBreak);
    QCOMPARE(f.state().DocumentLineEnd, typed.lineEnd);
    QCOMPARE(f.state().SavedPath, page);
    f.Trigger(QStringLiteral("上書き保存"));
    QVERIFY(f.platform.AllAnswered());
    QFile saved(page);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(bytes.size(), expected.size());
    QVERIFY(bytes == expected);
}

void TestJournal::recoveryQuestion()
{
    LeftBehind left;
    LeaveJournal(left, QStringLiteral("/home/u/site/index.htm"), QStringLiteral("abc"));
    const qint64 lastChange = ReadFile(left.path).lastChangeMs;
    EditorFixture f;
    f.platform.stateFolder = left.folder;
    f.platform.AnswerChoice(QStringLiteral("後で"));
    f.Start();
    QCOMPARE(f.platform.choices.size(), 1);
    const auto& c = f.platform.choices[0];
    QCOMPARE(c.title, QStringLiteral("文書の復元"));
    QCOMPARE(c.icon, MessageIcon::Question);
    QCOMPARE(c.buttons, kButtons);
    QCOMPARE(c.defaultButton, 0);
    QCOMPARE(c.text, QStringLiteral("前回、保存されないまま終了した文書があります。\r\n/home/u/site/index.htm\r\n最後の変更: ")
                         + QDateTime::fromMSecsSinceEpoch(lastChange).toString(QStringLiteral("yyyy/MM/dd HH:mm"))
                         + QStringLiteral("\r\n復元しますか？"));
}

void TestJournal::answers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("savedPath");
    QTest::newRow("restore untitled") << QStringLiteral("復元する") << QString();
    QTest::newRow("restore titled") << QStringLiteral("復元する") << QStringLiteral("/home/u/a.htm");
    QTest::newRow("discard") << QStringLiteral("破棄する") << QString();
    QTest::newRow("later") << QStringLiteral("後で") << QString();
}

void TestJournal::answers()
{
    QFETCH(QString, answer);
    QFETCH(QString, savedPath);
    LeftBehind left;
    LeaveJournal(left, savedPath, QStringLiteral("<B>太字</B>"));
    EditorFixture f;
    f.platform.stateFolder = left.folder;
    f.platform.settings.insert(QStringLiteral("user/ofile"), QStringLiteral("/nonexistent/start.htm"));
    f.platform.AnswerChoice(answer);
    f.Start();
    QCOMPARE(f.platform.choices.size(), 1);
    if (answer == QStringLiteral("復元する")) {
        QCOMPARE(f.text1().Text(), left.text);
        QCOMPARE(f.state().SavedPath, savedPath);
        QCOMPARE(f.state().CurrentFile, savedPath);
        QCOMPARE(f.state().DocumentEncoding, TextEncoding::Utf8);
        QCOMPARE(f.text1().textCursor().position(), left.caret);
        QCOMPARE(f.state().Modified, 1);
        // Journaled again at once; the old journal goes once the new one holds it.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(left.path), 5000);
        QCOMPARE(TextOf(OnlyJournal(left.folder)), left.text);
        QCOMPARE(OnlyJournal(left.folder).facts.savedPath, savedPath);
    } else {
        // The start-up file is read as usual.
        QCOMPARE(f.state().CurrentFile, QStringLiteral("/nonexistent/start.htm"));
        QCOMPARE(QFile::exists(left.path), answer == QStringLiteral("後で"));
        f.app.reset();
        // 後で asks again at the next start; 破棄する never.
        EditorFixture next;
        next.platform.stateFolder = left.folder;
        if (answer == QStringLiteral("後で"))
            next.platform.AnswerChoice(QStringLiteral("破棄する"));
        next.Start();
        QCOMPARE(next.platform.choices.size(), answer == QStringLiteral("後で") ? 1 : 0);
        QVERIFY(JournalFiles(left.folder).isEmpty());
    }
}

void TestJournal::secondDocumentOpensInANewEditor()
{
    LeftBehind first;
    LeaveJournal(first, QStringLiteral("/home/u/a.htm"), QStringLiteral("one"));
    LeftBehind second;
    second.folder = first.folder;
    LeaveJournal(second, QStringLiteral("/home/u/b.htm"), QStringLiteral("two"));
    EditorFixture f;
    f.platform.stateFolder = first.folder;
    f.platform.AnswerChoice(QStringLiteral("復元する"));
    f.platform.AnswerChoice(QStringLiteral("復元する"));
    f.Start();
    QCOMPARE(f.platform.choices.size(), 2);
    QCOMPARE(f.platform.startedEditors.size(), 1);
    // Newest first: the second document comes into this window.
    QCOMPARE(f.state().SavedPath, QStringLiteral("/home/u/b.htm"));
    const QStringList env = f.platform.startedEditors[0];
    QCOMPARE(env, QStringList{QStringLiteral("POMURO_RECOVER=") + first.path});
    QVERIFY(QFile::exists(first.path));
    // The new editor can take the lock the first one let go of.
    QLockFile lock(first.path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    QVERIFY(lock.tryLock(0));
}

void TestJournal::handedOverJournalIsRestoredWithoutAsking()
{
    LeftBehind left;
    LeaveJournal(left, QStringLiteral("/home/u/a.htm"), QStringLiteral("handed"));
    LeftBehind other;
    other.folder = left.folder;
    LeaveJournal(other, QString(), QStringLiteral("other"));
    qputenv(kRecoverVariable, left.path.toLocal8Bit());
    EditorFixture f;
    f.platform.stateFolder = left.folder;
    f.Start();  // no question scripted: none may be asked
    QVERIFY(qEnvironmentVariableIsEmpty(kRecoverVariable));
    QCOMPARE(f.text1().Text(), left.text);
    QCOMPARE(f.state().SavedPath, QStringLiteral("/home/u/a.htm"));
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(left.path), 5000);
    QVERIFY(QFile::exists(other.path));
}

void TestJournal::commandLineFileKeepsTheWindow()
{
    LeftBehind left;
    LeaveJournal(left, QString(), QStringLiteral("typed"));
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<P>file</P>\r\n");
    file.close();
    EditorFixture f;
    f.platform.stateFolder = left.folder;
    f.platform.AnswerChoice(QStringLiteral("復元する"));
    f.Start(page);
    QCOMPARE(f.text1().Text(), QStringLiteral("<P>file</P>"));
    QCOMPARE(f.platform.startedEditors.size(), 1);
}

void TestJournal::cutJournalSaysSo()
{
    LeftBehind left;
    LeaveJournal(left, QString(), QStringLiteral("abc"));
    QFile file(left.path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(journal::EditRecord(1, 0, 0, QStringLiteral("lost")).first(11));
    file.close();
    EditorFixture f;
    f.platform.stateFolder = left.folder;
    f.platform.AnswerChoice(QStringLiteral("復元する"));
    f.Start();
    QVERIFY(f.platform.choices[0].text.contains(
        QStringLiteral("\r\n（記録の終わりが壊れていたため、最後の変更の一部は戻りません。）\r\n復元しますか？")));
    QCOMPARE(f.text1().Text(), left.text);
}

void TestJournal::unreadableJournalIsSetAside()
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("pomuro"));
    QVERIFY(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath(QStringLiteral("journal-1-2.pjl")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, '\xA5'));
    file.close();
    EditorFixture f;
    f.platform.stateFolder = folder;
    f.Start();  // nothing to ask
    QVERIFY(f.platform.choices.isEmpty());
    QVERIFY(JournalFiles(folder).isEmpty());
    QFile aside(QDir(folder).filePath(QStringLiteral("broken-journal-1-2.pjl")));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), QByteArray(3000, '\xA5'));
}

void TestJournal::runningEditorsJournalIsLeftAlone()
{
    EditorFixture running;
    running.Start();
    const QString folder = running.platform.StateFolder();
    Type(running, QStringLiteral("live"));
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(OnlyJournal(folder)), running.text1().Text(), 5000);
    EditorFixture f;
    f.platform.stateFolder = folder;
    f.Start();
    QVERIFY(f.platform.choices.isEmpty());
    Type(f, QStringLiteral("mine"));
    QTRY_COMPARE_WITH_TIMEOUT(JournalFiles(folder).size(), 2, 5000);
}

void TestJournal::endings_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("overwrite save") << QStringLiteral("save");
    QTest::newRow("save as") << QStringLiteral("save as");
    QTest::newRow("No at New") << QStringLiteral("new");
    QTest::newRow("No at Open, dialog cancelled") << QStringLiteral("open");
    QTest::newRow("No at exit") << QStringLiteral("exit");
}

void TestJournal::endings()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<P>page</P>\r\n");
    file.close();
    EditorFixture f;
    f.Start(page);
    const QString folder = f.platform.StateFolder();
    Type(f, QStringLiteral("x"));
    QTRY_VERIFY_WITH_TIMEOUT(!JournalFiles(folder).isEmpty(), 5000);
    if (how == QStringLiteral("save")) {
        f.Trigger(QStringLiteral("上書き保存"));
    } else if (how == QStringLiteral("save as")) {
        f.platform.AnswerSaveFile(dir.filePath(QStringLiteral("copy.htm")));
        f.Trigger(QStringLiteral("保存"));
    } else if (how == QStringLiteral("new")) {
        f.platform.AnswerMessage(MessageAnswer::No);
        f.Trigger(QStringLiteral("新作"));
    } else if (how == QStringLiteral("open")) {
        f.platform.AnswerMessage(MessageAnswer::No);
        f.platform.CancelOpenFile();
        f.Trigger(QStringLiteral("開く"));
    } else {
        f.platform.AnswerMessage(MessageAnswer::No);
        f.Trigger(QStringLiteral("終了"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(JournalFiles(folder).isEmpty(), 5000);
    QVERIFY(f.platform.AllAnswered());
    // No question at the next start.
    f.app.reset();
    EditorFixture next;
    next.platform.stateFolder = folder;
    next.Start();
    QVERIFY(next.platform.choices.isEmpty());
}

void TestJournal::failedSaveKeepsTheJournal()
{
    QTemporaryDir dir;
    EditorFixture f;
    f.Start();
    const QString folder = f.platform.StateFolder();
    Type(f, QStringLiteral("unsaved"));
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(OnlyJournal(folder)), f.text1().Text(), 5000);
    // A folder cannot be written over.
    f.platform.AnswerSaveFile(dir.path());
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("保存"));
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.state().Modified, 1);
    Type(f, QStringLiteral("!"));
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(OnlyJournal(folder)), f.text1().Text(), 5000);
}

void TestJournal::unwritableFolderIsReportedOnce()
{
    QTemporaryDir home;
    // A file stands where the folder would be: it can never be made.
    QFile blocker(home.filePath(QStringLiteral("state")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EditorFixture f;
    f.platform.stateFolder = home.filePath(QStringLiteral("state/pomuro"));
    // Found while the window is made: nothing stands in front of it (an
    // unscripted message box fails the test), and the status bar tells it
    // once it shows.
    f.Start(QString(), false);
    QStatusBar* bar = f.form1().statusBar();
    QCOMPARE(bar->currentMessage(), QString());
    f.app->Show();
    QTRY_VERIFY(bar->currentMessage().startsWith(QStringLiteral("復元用の記録を書き込めません（")));
    QVERIFY(f.form1().isVisible());
    QVERIFY(bar->currentMessage().contains(QDir::toNativeSeparators(f.platform.stateFolder)));
    QVERIFY(f.platform.messages.isEmpty());
    // Editing goes on, and the fault is not told again in this run.
    bar->clearMessage();
    Type(f, QStringLiteral("a"));
    f.state().Modified = 0;
    Type(f, QStringLiteral("bc"));
    JournalOf(f.editor())->Settle();
    Type(f, QStringLiteral("d"));
    QTest::qWait(0);
    QCOMPARE(bar->currentMessage(), QString());
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(f.text1().Text().startsWith(QStringLiteral("abcd")));
}

void TestJournal::fullDiskLosesNothingAndRetries()
{
    EditorFixture f;
    f.Start();
    const QString folder = f.platform.StateFolder();
    // The disk is full for the first writes: each takes part of a record, then fails.
    auto failures = std::make_shared<std::atomic<int>>(6);
    journal::WriterIo io = journal::PosixIo();
    auto write = io.write;
    io.write = [failures, write](int fd, const char* data, qint64 size, qint64 offset) -> qint64 {
        if (failures->fetch_sub(1) > 0) {
            // Part of the record reaches the file before the disk is full.
            write(fd, data, qMin<qint64>(size, 3), offset);
            errno = ENOSPC;
            return -1;
        }
        return write(fd, data, size, offset);
    };
    JournalOf(f.editor())->SetWriterIo(io, 20);
    // Reported in the window's status bar, without a message box.
    QStatusBar* bar = f.form1().statusBar();
    Type(f, QStringLiteral("abc"));
    QTRY_VERIFY(bar->currentMessage().startsWith(QStringLiteral("ディスクがいっぱいのため")));
    Type(f, QStringLiteral("def"));
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(OnlyJournal(folder)), f.text1().Text(), 5000);
    QCOMPARE(OnlyJournal(folder).status, JournalContents::Status::Whole);
    QVERIFY(f.platform.messages.isEmpty());
}

void TestJournal::faultGoesToTheStatusBarWhenThereIsOne()
{
    EditorFixture f;
    f.Start();
    auto* bar = new QStatusBar;
    f.form1().setStatusBar(bar);
    journal::WriterIo io = journal::PosixIo();
    auto write = io.write;
    auto failures = std::make_shared<std::atomic<int>>(2);
    io.write = [failures, write](int fd, const char* data, qint64 size, qint64 offset) -> qint64 {
        if (failures->fetch_sub(1) > 0) {
            errno = ENOSPC;
            return -1;
        }
        return write(fd, data, size, offset);
    };
    JournalOf(f.editor())->SetWriterIo(io, 20);
    Type(f, QStringLiteral("abc"));
    QTRY_VERIFY(bar->currentMessage().startsWith(QStringLiteral("ディスクがいっぱいのため")));
    QVERIFY(f.platform.messages.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(OnlyJournal(f.platform.StateFolder())), f.text1().Text(), 5000);
}

void TestJournal::folderAndFilesAreMadePrivate()
{
    QTemporaryDir home;
    // Neither the state folder nor the one above it exists yet; the umask
    // would let others read what is made.
    const QString state = home.filePath(QStringLiteral("state"));
    const mode_t umask = ::umask(022);
    EditorFixture f;
    f.platform.stateFolder = state + QStringLiteral("/pomuro");
    f.Start();
    Type(f, QStringLiteral("private"));
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(OnlyJournal(f.platform.stateFolder)), f.text1().Text(), 5000);
    ::umask(umask);
    const QString journal = JournalOf(f.editor())->path();
    QCOMPARE(ModeOf(state), 0700);
    QCOMPARE(ModeOf(f.platform.stateFolder), 0700);
    QCOMPARE(ModeOf(journal), 0600);
    QCOMPARE(ModeOf(journal + QStringLiteral(".lock")), 0600);
    QVERIFY(f.platform.messages.isEmpty());
}

void TestJournal::folderOthersCanReachIsRefused_data()
{
    QTest::addColumn<bool>("link");  // the folder is a link to one that is private
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("foreign");  // owned by another user
    QTest::addColumn<QString>("reason");
    QTest::newRow("symbolic link") << true << 0700 << false << QStringLiteral("シンボリックリンクです");
    QTest::newRow("another user's") << false << 0700 << true << QStringLiteral("ほかのユーザーのフォルダーです");
    QTest::newRow("mode 0777") << false << 0777 << false << QStringLiteral("ほかのユーザーも書き込めます");
    QTest::newRow("mode 0770, the group writes")
        << false << 0770 << false << QStringLiteral("ほかのユーザーも書き込めます");
}

void TestJournal::folderOthersCanReachIsRefused()
{
    QFETCH(bool, link);
    QFETCH(int, mode);
    QFETCH(bool, foreign);
    QFETCH(QString, reason);
    if (foreign && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    // An earlier run left a journal there while the folder was private.
    LeftBehind left;
    LeaveJournal(left, QStringLiteral("/home/u/a.htm"), QStringLiteral("left"));
    QString folder = left.folder;
    if (link) {
        folder = left.home.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(left.folder, folder));
    }
    QVERIFY(::chmod(QFile::encodeName(left.folder).constData(), mode_t(mode)) == 0);
    if (foreign)
        QVERIFY(::chown(QFile::encodeName(left.folder).constData(), 4321, 4321) == 0);
    const QStringList before = Entries(left.folder);
    EditorFixture f;
    f.platform.stateFolder = folder;
    // Its journal is not offered (an unscripted question fails the test).
    f.Start();
    QStatusBar* bar = f.form1().statusBar();
    QTRY_COMPARE(bar->currentMessage(), NotPrivateMessage(folder, reason));
    QVERIFY(f.platform.messages.isEmpty());
    // Editing goes on, and nothing is written into the folder.
    Type(f, QStringLiteral("typed"));
    QCoreApplication::processEvents();
    QVERIFY(f.text1().Text().startsWith(QStringLiteral("typed")));
    QCOMPARE(f.state().Modified, 1);
    QCOMPARE(Entries(left.folder), before);
    QCOMPARE(ModeOf(left.folder), mode);
}

void TestJournal::plantedLinksAreNeverFollowed_data()
{
    // A link put at the name of one of the journal's files, to a file of the
    // user's that only the user may read and write.
    QTest::addColumn<QString>("suffix");
    QTest::newRow("unfinished snapshot .pjl.new") << QStringLiteral(".new");
    QTest::newRow("journal .pjl") << QString();
    QTest::newRow("lock .pjl.lock") << QStringLiteral(".lock");
}

void TestJournal::plantedLinksAreNeverFollowed()
{
    QFETCH(QString, suffix);
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("secret\n");
    file.close();
    QVERIFY(::chmod(QFile::encodeName(victim).constData(), 0600) == 0);
    EditorFixture f;
    f.Start();
    Journal& journal = *JournalOf(f.editor());
    const QString path = journal.path();
    // The link is planted while the lock is let go, then the journal starts.
    journal.End();
    QVERIFY(QFile::link(victim, path + suffix));
    QVERIFY(journal.Prepare());
    Type(f, QStringLiteral("typed"));
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(ReadFile(path)), f.text1().Text(), 5000);
    // The victim is as it was; the journal's files are its own, 0600.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("secret\n"));
    QCOMPARE(ModeOf(victim), 0600);
    for (const QString& own : {path, path + QStringLiteral(".lock")}) {
        QVERIFY2(!IsLink(own), qPrintable(own));
        QCOMPARE(ModeOf(own), 0600);
    }
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".new")) && !IsLink(path + QStringLiteral(".new")));
    QVERIFY(f.platform.messages.isEmpty());
}

QTEST_MAIN(TestJournal)
#include "tst_journal.moc"

// The real program, killed and started again. Each editor runs as a child
// process on a virtual X display (Xvfb), gets its keys from xdotool as from
// a keyboard, and is killed with SIGKILL once its journal holds what was
// typed; the next run's recovery question is answered with the keys a user
// would press. What a running editor holds is read from its journal, which
// it writes again at once after a restore.
#include "document/document_codec.h"
#include "journal/journal_format.h"
#include "x_desktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTest>

using journal::JournalContents;

namespace {

// xdotool takes a window name as a regular expression; the anchors demand the whole title, so a
// longer title containing these words does not match.
const QString kMainTitle = QStringLiteral("^HTMLエディターぽむろ$");
const QString kQuestionTitle = QStringLiteral("^文書の復元$");

// An empty path means that no journal was found.
struct Journal {
    QString path;
    JournalContents contents;
};

// Reads each file afresh and takes no lock, so it can look at journals that running editors are
// still writing. A file that disappears between listing and opening is passed over.
QList<Journal> Journals(const QString& folder)
{
    QList<Journal> found;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("journal-*.pjl")}, QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            found.append({info.filePath(), journal::ReadJournal(file.readAll())});
    }
    return found;
}

// Whether `holds` comes true within `ms` of wall time. Each look may read a
// large journal, so the wait counts time, not looks (as QTRY_* does).
template <class Condition>
bool WaitUntil(Condition holds, int ms)
{
    const QDeadlineTimer deadline(ms);
    // The condition is looked at before the deadline, so it gets at least one look, and a slow
    // look that comes true late still counts.
    while (!holds()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// The journal whose text begins with start; empty when there is none yet.
Journal JournalStarting(const QString& folder, const QString& start)
{
    // Takes the first match in the folder's order, so documents open side by side need different
    // beginnings. A Cut journal is accepted, as a look may fall in the middle of a write.
    for (const Journal& j : Journals(folder))
        if (j.contents.status != JournalContents::Status::Unreadable && j.contents.text.startsWith(start))
            return j;
    return {};
}

// The keys that answer the recovery question: the default, the next
// button, the way out.
QStringList AnswerKeys(const QString& answer)
{
    if (answer == QStringLiteral("復元する"))
        return {QStringLiteral("Return")};
    if (answer == QStringLiteral("破棄する"))
        return {QStringLiteral("Tab"), QStringLiteral("space")};
    // Stands for 後で, and for any other string that is not one of the two above.
    return {QStringLiteral("Escape")};
}

// SIGKILL cannot be caught, so the editor gets no chance to close its journal or tidy up. The wait
// collects the child, so its process id is gone before the next editor starts.
void Kill(QProcess& editor)
{
    editor.kill();  // SIGKILL
    editor.waitForFinished(10000);
}

// Reads the lock file beside the journal without trying to take the lock. The result is 0 when
// there is nothing to read; after a kill it can still be the id of the dead process.
qint64 LockOwner(const QString& journalPath)
{
    QLockFile lock(journalPath + QStringLiteral(".lock"));
    qint64 pid = 0;
    QString host, app;
    lock.getLockInfo(&pid, &host, &app);
    return pid;
}

QString LargePage(int lines)
{
    static const QString kinds[] = {
        QStringLiteral("<P>日本語の段落です。ここに説明の文章が入ります。①② sample text line here</P><BR>"),
        QStringLiteral("<TD>表のセル</TD><TD>ﾃﾞｰﾀ</TD><TD>12345</TD><TD>あいうえおかきく</TD><TD>end</TD></TR>"),
        QStringLiteral("<A HREF=\"../../docs/page.htm\">リンク先のページへ移動します</A> and more words.<BR>"),
    };
    QString text;
    text.reserve(qsizetype(lines) * 100);
    for (int i = 0; i < lines; ++i)
        text += kinds[i % 3] + QString::number(i) + QStringLiteral("\r\n");
    return text;
}

}  // namespace

class TestJournalProcess : public QObject {
    Q_OBJECT
private slots:
    void killedEditorComesBack_data();
    void killedEditorComesBack();
    void answers_data();
    void answers();
    void editorsSideBySideAndASecondDocument();
};

void TestJournalProcess::killedEditorComesBack_data()
{
    QTest::addColumn<QByteArray>("file");  // empty: untitled
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("inside");   // text the document must hold
    const QString page = QStringLiteral("<HTML>\r\n<BODY>\r\n<P>日本語の段落。①Ⅱ髙</P>\r\n</BODY>\r\n</HTML>\r\n");
    // With no file the editor starts untitled, and the text looked for has to come from the page
    // it begins with.
    QTest::newRow("untitled") << QByteArray() << int(TextEncoding::Cp932) << QStringLiteral("<BODY>");
    // ≒ in the NEC row beside the JIS one, a held byte before a code of the
    // IBM rows: the journal keeps how each is written.
    QTest::newRow("Shift_JIS, CR LF, twin codes")
        << EncodeDocument(QStringView(page).chopped(2), TextEncoding::Cp932).bytes
               + "\r\n<P>\x81\xE0\x87\x90\x84\xFA\x4E</P>"
        << int(TextEncoding::Cp932) << QStringLiteral("日本語の段落。①Ⅱ髙");
    // The same page with its breaks changed, so this row and the next differ in line ends alone.
    QString lf = page;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTest::newRow("UTF-8, LF") << lf.toUtf8() << int(TextEncoding::Utf8) << QStringLiteral("日本語の段落。①Ⅱ髙");
    QTest::newRow("UTF-8, CR LF") << page.toUtf8() << int(TextEncoding::Utf8) << QStringLiteral("</BODY>");
    // The final CR LF is chopped off before encoding, so this file ends without a break.
    const QString large = LargePage(400000);
    QTest::newRow("40 MB, Shift_JIS")
        << EncodeDocument(QStringView(large).chopped(2), TextEncoding::Cp932).bytes << int(TextEncoding::Cp932)
        << QStringLiteral("移動します</A> and more words.<BR>399998");
}

void TestJournalProcess::killedEditorComesBack()
{
    QFETCH(QByteArray, file);
    QFETCH(int, encoding);
    QFETCH(QString, inside);
    XDesktop desktop;
    QString why;
    if (!desktop.Start(&why))
        QSKIP(qPrintable(why));
    QStringList arguments;
    QString path;
    if (!file.isEmpty()) {
        path = desktop.home.filePath(QStringLiteral("ページ.htm"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        arguments << path;
    }
    // A file is read slowly: the keys are typed while it comes in, longer
    // than the progress waits before it shows, and must all reach it.
    QProcess& first = desktop.StartEditor(arguments, file.isEmpty() ? 0 : 2000);
    const QString window = desktop.WaitWindow(first.processId(), kMainTitle);
    QVERIFY(!window.isEmpty());
    desktop.Type(window, QStringLiteral("typed<BR>"));
    // The journal holds the typing and the caret after it.
    Journal before;
    QVERIFY2(WaitUntil([&] { return (before = JournalStarting(desktop.Folder(), QStringLiteral("typed<BR>"))).contents.caret == 9; },
                       60000),
             qPrintable(QStringLiteral("journal %1, caret %2").arg(before.path).arg(before.contents.caret)));
    QVERIFY(before.contents.text.contains(inside));
    QCOMPARE(before.contents.marks.empty(), !file.contains("\x87\x90"));
    QCOMPARE(before.contents.facts.savedPath, path);
    QCOMPARE(int(before.contents.facts.encoding), encoding);
    Kill(first);

    QProcess& second = desktop.StartEditor();
    const QString question = desktop.WaitWindow(second.processId(), kQuestionTitle);
    QVERIFY(!question.isEmpty());
    desktop.Keys(question, AnswerKeys(QStringLiteral("復元する")));
    QVERIFY(!desktop.WaitWindow(second.processId(), kMainTitle).isEmpty());
    // Journaled again at once, by the new editor; the old journal goes.
    Journal after;
    QVERIFY(WaitUntil(
        [&] { return !QFile::exists(before.path) && !(after = JournalStarting(desktop.Folder(), QStringLiteral("typed"))).path.isEmpty(); },
        60000));
    QCOMPARE(after.contents.text.size(), before.contents.text.size());
    QVERIFY(after.contents.text == before.contents.text);
    QVERIFY(after.contents.marks == before.contents.marks);
    QCOMPARE(after.contents.facts, before.contents.facts);
    QCOMPARE(after.contents.caret, before.contents.caret);
    QCOMPARE(LockOwner(after.path), second.processId());
    Kill(second);
}

void TestJournalProcess::answers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("破棄する") << QStringLiteral("破棄する");
    QTest::newRow("後で") << QStringLiteral("後で");
}

void TestJournalProcess::answers()
{
    QFETCH(QString, answer);
    XDesktop desktop;
    QString why;
    if (!desktop.Start(&why))
        QSKIP(qPrintable(why));
    QProcess& first = desktop.StartEditor();
    desktop.Type(desktop.WaitWindow(first.processId(), kMainTitle), QStringLiteral("gone"));
    QTRY_VERIFY_WITH_TIMEOUT(!JournalStarting(desktop.Folder(), QStringLiteral("gone")).path.isEmpty(), 30000);
    Kill(first);
    const QString path = JournalStarting(desktop.Folder(), QStringLiteral("gone")).path;

    QProcess& second = desktop.StartEditor();
    desktop.Keys(desktop.WaitWindow(second.processId(), kQuestionTitle), AnswerKeys(answer));
    QVERIFY(!desktop.WaitWindow(second.processId(), kMainTitle).isEmpty());
    if (answer == QStringLiteral("破棄する")) {
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(path), 10000);
    } else {
        // Still there for the next start, which asks again.
        QVERIFY(QFile::exists(path));
        QProcess& third = desktop.StartEditor();
        QVERIFY(!desktop.WaitWindow(third.processId(), kQuestionTitle).isEmpty());
        Kill(third);
    }
    Kill(second);
}

void TestJournalProcess::editorsSideBySideAndASecondDocument()
{
    XDesktop desktop;
    QString why;
    if (!desktop.Start(&why))
        QSKIP(qPrintable(why));
    const QString folder = desktop.Folder();
    QProcess& a = desktop.StartEditor();
    QProcess& b = desktop.StartEditor();
    desktop.Type(desktop.WaitWindow(a.processId(), kMainTitle), QStringLiteral("aaa"));
    desktop.Type(desktop.WaitWindow(b.processId(), kMainTitle), QStringLiteral("bbb"));
    QTRY_VERIFY_WITH_TIMEOUT(!JournalStarting(folder, QStringLiteral("aaa")).path.isEmpty()
                                 && !JournalStarting(folder, QStringLiteral("bbb")).path.isEmpty(),
                             30000);
    const Journal ofA = JournalStarting(folder, QStringLiteral("aaa"));
    const Journal ofB = JournalStarting(folder, QStringLiteral("bbb"));
    QVERIFY(ofA.path != ofB.path);

    // Killing one leaves the other's journal alone: the next editor asks
    // about the killed one only.
    Kill(a);
    QProcess& c = desktop.StartEditor();
    desktop.Keys(desktop.WaitWindow(c.processId(), kQuestionTitle), AnswerKeys(QStringLiteral("復元する")));
    QVERIFY(!desktop.WaitWindow(c.processId(), kMainTitle).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(ofA.path)
                                 && LockOwner(JournalStarting(folder, QStringLiteral("aaa")).path) == c.processId(),
                             30000);
    QCOMPARE(LockOwner(ofB.path), b.processId());
    QCOMPARE(JournalStarting(folder, QStringLiteral("bbb")).contents.text, ofB.contents.text);

    // Both killed: the next editor restores one, a new editor the other.
    Kill(b);
    Kill(c);
    QProcess& d = desktop.StartEditor();
    desktop.Keys(desktop.WaitWindow(d.processId(), kQuestionTitle), AnswerKeys(QStringLiteral("復元する")));
    // The second question comes once the first is answered.
    QTRY_VERIFY_WITH_TIMEOUT(Journals(folder).size() == 2, 10000);
    const QString next = desktop.WaitWindow(d.processId(), kQuestionTitle);
    desktop.Keys(next, AnswerKeys(QStringLiteral("復元する")));
    QVERIFY(!desktop.WaitWindow(d.processId(), kMainTitle).isEmpty());
    Journal restoredA, restoredB;
    QTRY_VERIFY_WITH_TIMEOUT(
        (restoredA = JournalStarting(folder, QStringLiteral("aaa"))).path.size() > 0
            && (restoredB = JournalStarting(folder, QStringLiteral("bbb"))).path.size() > 0
            && Journals(folder).size() == 2 && LockOwner(restoredA.path) != c.processId()
            && LockOwner(restoredB.path) != b.processId() && LockOwner(restoredA.path) > 0
            && LockOwner(restoredB.path) > 0,
        30000);
    const qint64 ownerA = LockOwner(restoredA.path);
    const qint64 ownerB = LockOwner(restoredB.path);
    QVERIFY(ownerA != ownerB);
    QVERIFY(ownerA == d.processId() || ownerB == d.processId());
    desktop.detached << (ownerA == d.processId() ? ownerB : ownerA);
    QCOMPARE(restoredA.contents.text, ofA.contents.text);
    QCOMPARE(restoredB.contents.text, ofB.contents.text);
    Kill(d);
}

// Gives the test an event loop for its waits and child processes but no connection to a display;
// the windows belong to the editors.
QTEST_GUILESS_MAIN(TestJournalProcess)
#include "tst_journal_process.moc"

// The open document's file changed by another program (rewritten in place,
// replaced by a rename, deleted, moved away), as the user meets it: the
// question the editor asks, what the document holds afterwards, and what a
// save leaves on disk. The notifications arrive when the system sends them:
// every wait is a QTRY with room for a loaded machine.
#include "document/document_codec.h"
#include "editor_fixture.h"
#include "file_bytes.h"
#include "editor/text_area.h"
#include "shell/document_loader.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kWaitMs = 30000;
const QString kTitle = QStringLiteral("ファイルの変更");
const QString kReload = QStringLiteral("読み込み直す");
const QString kKeep = QStringLiteral("このまま編集する");
const QString kChanged = QStringLiteral("「ページ.htm」は他のプログラムによって変更されました。読み込み直しますか？");
const QString kLosesChanges = QStringLiteral("\r\n読み込み直すと、この文書の変更は失われます。");
const QString kOverwrite =
    QStringLiteral("「ページ.htm」は開いた後に他のプログラムによって変更されています。上書きしますか？");
const QString kMissing = QStringLiteral("ファイルが見つかりません");

const QByteArray kOriginal = "<P>one\n<P>two\n<P>three\n";
const QByteArray kOther = "<P>1\n<P>2\n<P>3 from the other program\n<P>4\n";

// How another program changes the file.
enum class Change { InPlace, RenameOver, Delete, MoveAway };

void ChangeFile(const QString& path, Change change, const QByteArray& bytes = kOther)
{
    switch (change) {
    case Change::InPlace: WriteBytes(path, bytes); break;
    case Change::RenameOver:
        // As git and most editors save: a new file renamed over the old one.
        WriteBytes(path + QStringLiteral(".new"), bytes);
        QCOMPARE(std::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                             QFile::encodeName(path).constData()),
                 0);
        break;
    case Change::Delete: QVERIFY(QFile::remove(path)); break;
    case Change::MoveAway: QVERIFY(QFile::rename(path, path + QStringLiteral(".moved"))); break;
    }
}

QTimer* WatchTimer(EditorFixture& f, const char* name)
{
    return f.form1().findChild<QTimer*>(QString::fromLatin1(name));
}

// Waits until the watch has looked at the file once more: after it, any
// question it was going to ask has been asked. The change's notification
// (re)starts the settling, however long the start-up took, so the look
// waited for is one after the change.
void WaitForALook(EditorFixture& f)
{
    QTimer* settle = WatchTimer(f, "FileWatchSettle");
    QVERIFY(settle);
    QSignalSpy looked(settle, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(settle->isActive() || !looked.isEmpty(), kWaitMs);
    if (looked.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(!looked.isEmpty(), kWaitMs);
}

int CaretLine(EditorFixture& f) { return f.text1().textCursor().blockNumber(); }

}  // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(MessageAnswer)

class FileWatchTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetDocumentLoadSlowdown(0);
        SetDocumentLoadProgressDelay(500);
    }
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = dir_->filePath(QStringLiteral("ページ.htm"));
        WriteBytes(path_, kOriginal);
    }

    void changedWhileOpen_data();
    void changedWhileOpen();
    void reloadKeepsTheCaretsLineOverALongLine();
    void savingOverAChangedFile_data();
    void savingOverAChangedFile();
    void questionWaitsForAModalWindow();
    void questionWaitsForALoad();
    void reloadKeepsTheEncodingChoice();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

void FileWatchTest::changedWhileOpen_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("typeFirst");  // the document is modified when the file changes
    QTest::addColumn<QString>("press");   // the button pressed; empty: no question is asked
    QTest::addColumn<bool>("reloaded");

    QTest::newRow("rewritten in place, unmodified, reload") << Change::InPlace << false << kReload << true;
    QTest::newRow("rewritten in place, unmodified, keep") << Change::InPlace << false << kKeep << false;
    QTest::newRow("renamed over, unmodified, reload") << Change::RenameOver << false << kReload << true;
    QTest::newRow("renamed over, modified, keep") << Change::RenameOver << true << kKeep << false;
    QTest::newRow("rewritten in place, modified, reload") << Change::InPlace << true << kReload << true;
    QTest::newRow("deleted, unmodified") << Change::Delete << false << QString() << false;
    QTest::newRow("moved away, modified") << Change::MoveAway << true << QString() << false;
}

// A line held in pieces counts as one line: after a reload the caret is on
// the line and column it was, though the long line above it got shorter.
void FileWatchTest::reloadKeepsTheCaretsLineOverALongLine()
{
    QByteArray lines;
    for (int i = 2; i <= 12; ++i)
        lines += "<P>line " + QByteArray::number(i) + "\n";
    WriteBytes(path_, "<P>" + QByteArray(3000, 'a') + "\n" + lines);
    EditorFixture f;
    f.Start(path_);
    QVERIFY(f.text1().document()->blockCount() > 12);
    f.text1().SetSelStart(f.text1().Text().indexOf(QStringLiteral("line 3")) + 2);
    const auto before = f.text1().LineAndColumn(f.text1().textCursor().position());
    QCOMPARE(before, std::make_pair(2, 5));

    f.platform.AnswerChoice(kReload);
    ChangeFile(path_, Change::InPlace, "<P>short\n" + lines);
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.choices.size(), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(f.text1().Text().left(9), QStringLiteral("<P>short\n"), kWaitMs);
    QCOMPARE(f.text1().LineAndColumn(f.text1().textCursor().position()), before);
}

// The question names the file and, for a modified document, says what a
// reload loses; a gone file asks nothing and marks the document modified.
// A save afterwards writes the document; over a file the document did not
// take it asks first, and the editor's own save asks nothing afterwards.
void FileWatchTest::changedWhileOpen()
{
    QFETCH(Change, change);
    QFETCH(bool, typeFirst);
    QFETCH(QString, press);
    QFETCH(bool, reloaded);

    EditorFixture f;
    f.Start(path_);
    QCOMPARE(f.text1().Text(), QStringLiteral("<P>one\n<P>two\n<P>three"));
    if (typeFirst) {
        f.text1().SetSelStart(0);
        f.text1().SetSelText(QStringLiteral("<!-- mine -->"));
        QCOMPARE(f.state().Modified, 1);
    }
    const QString before = f.text1().Text();
    // The caret on the third line.
    f.text1().SetSelStart(before.indexOf(QStringLiteral("three")) + 2);
    QCOMPARE(CaretLine(f), 2);

    ChangeFile(path_, change);
    const bool asks = !press.isEmpty();
    if (asks) {
        f.platform.AnswerChoice(press);
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.choices.size(), 1, kWaitMs);
        const auto question = f.platform.choices.first();
        QCOMPARE(question.text, typeFirst ? kChanged + kLosesChanges : kChanged);
        QCOMPARE(question.title, kTitle);
        QCOMPARE(question.buttons, QStringList({kReload, kKeep}));
        QCOMPARE(question.icon, MessageIcon::Question);
        // Enter keeps unsaved changes; Escape always keeps the document.
        QCOMPARE(question.defaultButton, typeFirst ? 1 : 0);
        QCOMPARE(question.escapeButton, 1);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(f.form1().Status().currentMessage(), kMissing, kWaitMs);
    }
    if (reloaded) {
        QCOMPARE(f.text1().Text(), QString::fromLatin1(kOther).chopped(1));
        QCOMPARE(f.state().Modified, 0);
        QCOMPARE(CaretLine(f), 2);
    } else {
        QCOMPARE(f.text1().Text(), before);
        QCOMPARE(f.state().Modified, asks ? int(typeFirst) : 1);
        QCOMPARE(f.form1().Status().ModifiedLabel().text(),
                 f.state().Modified == 1 ? QStringLiteral("変更あり") : QString());
    }
    // One question for one change, however many notifications it made.
    if (asks) {
        WaitForALook(f);
        QCOMPARE(f.platform.choices.size(), 1);
    }

    // Kept over a file that changed: the save asks before it overwrites.
    const bool overwrites = asks && !reloaded;
    if (overwrites)
        f.platform.AnswerMessage(MessageAnswer::Yes);
    f.Trigger(QStringLiteral("上書き保存"));
    QVERIFY(f.platform.AllAnswered());
    QCOMPARE(f.platform.messages.size(), overwrites ? 1 : 0);
    if (overwrites)
        QCOMPARE(f.platform.messages.first().text, kOverwrite);
    QCOMPARE(ReadBytes(path_), (reloaded ? QString::fromLatin1(kOther).chopped(1) : before).toUtf8() + "\n");
    QCOMPARE(f.state().Modified, 0);
    if (!asks)
        QCOMPARE(f.form1().Status().currentMessage(), QString());
    // The editor's own write is no change to ask about.
    WaitForALook(f);
    QCOMPARE(f.platform.choices.size(), asks ? 1 : 0);
    QCOMPARE(f.platform.messages.size(), overwrites ? 1 : 0);

    // The file is watched still, under its name.
    f.platform.AnswerChoice(kKeep);
    ChangeFile(path_, Change::RenameOver, "<P>again\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.choices.size(), asks ? 2 : 1, kWaitMs);
    QCOMPARE(f.platform.choices.last().text, kChanged);
}

void FileWatchTest::savingOverAChangedFile_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("rewritten in place, はい") << Change::InPlace << MessageAnswer::Yes;
    QTest::newRow("renamed over, はい") << Change::RenameOver << MessageAnswer::Yes;
    QTest::newRow("rewritten in place, いいえ") << Change::InPlace << MessageAnswer::No;
    QTest::newRow("renamed over, Escape") << Change::RenameOver << MessageAnswer::Dismissed;
}

// A save right after the change, before any notification came in: the file
// is compared all the same. No and Escape write nothing and keep the
// document as it is; the change then asks no second question.
void FileWatchTest::savingOverAChangedFile()
{
    QFETCH(Change, change);
    QFETCH(MessageAnswer, answer);
    EditorFixture f;
    f.Start(path_);
    f.text1().SetSelStart(0);
    f.text1().SetSelText(QStringLiteral("mine "));

    ChangeFile(path_, change);
    f.platform.AnswerMessage(answer);
    f.Trigger(QStringLiteral("上書き保存"));
    QCOMPARE(f.platform.messages.size(), 1);
    const auto question = f.platform.messages.first();
    QCOMPARE(question.text, kOverwrite);
    QCOMPARE(question.title, kTitle);
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QCOMPARE(question.icon, MessageIcon::Question);
    const bool written = answer == MessageAnswer::Yes;
    QCOMPARE(ReadBytes(path_), written ? "mine " + kOriginal : kOther);
    QCOMPARE(f.text1().Text(), QStringLiteral("mine <P>one\n<P>two\n<P>three"));
    QCOMPARE(f.state().Modified, written ? 0 : 1);

    WaitForALook(f);
    QVERIFY(f.platform.choices.isEmpty());
    QCOMPARE(f.platform.messages.size(), 1);
}

// While another modal window is up the question waits, and comes once it
// has closed.
void FileWatchTest::questionWaitsForAModalWindow()
{
    EditorFixture f;
    f.Start(path_);
    QDialog modal(&f.form1());
    modal.setModal(true);
    modal.show();
    QTRY_COMPARE(QApplication::activeModalWidget(), &modal);

    ChangeFile(path_, Change::InPlace);
    QTimer* retry = WatchTimer(f, "FileWatchRetry");
    QVERIFY(retry);
    QTRY_VERIFY_WITH_TIMEOUT(retry->isActive(), kWaitMs);
    QVERIFY(f.platform.choices.isEmpty());

    f.platform.AnswerChoice(kReload);
    modal.close();
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.choices.size(), 1, kWaitMs);
    QCOMPARE(f.text1().Text(), QString::fromLatin1(kOther).chopped(1));
}

// While another file loads the question waits; the load given up, the
// document is still the changed file's, and the question comes.
void FileWatchTest::questionWaitsForALoad()
{
    const QString other = dir_->filePath(QStringLiteral("other.htm"));
    WriteBytes(other, "<P>other\n");
    EditorFixture f;
    f.Start(path_);
    QTimer* retry = WatchTimer(f, "FileWatchRetry");
    QVERIFY(retry);
    // The load waits until the test lets it go: however slow the machine,
    // the change comes while it runs.
    SetDocumentLoadSlowdown(600000);
    SetDocumentLoadProgressDelay(0);
    f.platform.AnswerOpenFile(other);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.platform.AnswerChoice(kKeep);
    bool changed = false;
    bool cancelled = false;
    bool askedDuringLoad = false;
    QTimer driver;
    connect(&driver, &QTimer::timeout, [&] {
        if (!changed && DocumentLoading(f.editor())) {
            ChangeFile(path_, Change::InPlace);
            changed = true;
        } else if (changed && (retry->isActive() || !f.platform.choices.isEmpty())) {
            // The watch has looked and waits (or, wrongly, has asked).
            auto* cancel = f.form1().findChild<QPushButton*>(QStringLiteral("CancelLoad"));
            if (cancel && cancel->isVisible()) {
                askedDuringLoad = !f.platform.choices.isEmpty();
                cancel->click();
                SetDocumentLoadSlowdown(0);
                cancelled = true;
                driver.stop();
            }
        }
    });
    driver.start(5);
    f.Trigger(QStringLiteral("開く"));
    QVERIFY(cancelled);
    QVERIFY(!askedDuringLoad);
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages.first().text,
             QStringLiteral("ファイルの読み込みを中止しました。\r\n%1\r\n文書はそのままです。").arg(other));
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.choices.size(), 1, kWaitMs);
    QCOMPARE(f.platform.choices.first().text, kChanged);
    QCOMPARE(f.text1().Text(), QStringLiteral("<P>one\n<P>two\n<P>three"));
}

// A document read again in Shift_JIS by the user's choice is reloaded in
// Shift_JIS, though its bytes alone would be read as EUC-JP.
void FileWatchTest::reloadKeepsTheEncodingChoice()
{
    const QByteArray changed = "\xA4\xA4\xA4\xA6\n";  // いう in EUC-JP, ､､､ｦ in Shift_JIS
    QCOMPARE(DetectEncoding(changed), TextEncoding::EucJp);
    WriteBytes(path_, "\xA4\xA2\n");
    EditorFixture f;
    f.Start(path_);
    QCOMPARE(f.text1().Text(), QStringLiteral("あ"));
    f.Trigger(QStringLiteral("開き直すShift_JIS"));
    QCOMPARE(f.text1().Text(), QStringLiteral("､｢"));

    f.platform.AnswerChoice(kReload);
    ChangeFile(path_, Change::RenameOver, changed);
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.choices.size(), 1, kWaitMs);
    QCOMPARE(f.text1().Text(), QStringLiteral("､､､ｦ"));
    QCOMPARE(f.state().DocumentEncoding, TextEncoding::Cp932);
    QCOMPARE(f.form1().Status().EncodingLabel().text(), QStringLiteral("Shift_JIS"));
}

QTEST_MAIN(FileWatchTest)
#include "tst_file_watch.moc"

// A document coming in: its progress inside the main window with キャンセル,
// and the keys typed meanwhile, which wait for the document and then go into
// it in the order typed, whichever way the document came (start-up, Open, a
// drop, reopening in an encoding). Reads are slowed on purpose through the
// loader's seam, so the keys land during the load on any machine.
#include "editor_fixture.h"
#include "file_bytes.h"
#include "editor/palette_window.h"
#include "editor/text_area.h"
#include "shell/document_files.h"
#include "shell/document_loader.h"
#include "shell/load_progress.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"
#include "shell/status_bar.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A page of 100,000 numbered lines (3.8 MB), large enough to go into the
// text area in slices.
QByteArray LargePage()
{
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += QStringLiteral("<P>%1 行目の文章です。</P>\n").arg(i).toUtf8();
    return bytes;
}

// The progress of the load under way when it shows.
LoadProgress* ShownProgress(EditorFixture& f)
{
    if (!f.app)
        return nullptr;
    for (auto* progress : f.form1().findChildren<LoadProgress*>(QStringLiteral("DocumentLoadProgress")))
        if (progress->isVisible())
            return progress;
    return nullptr;
}

// The windows shown besides the main window and the palette.
QWidgetList OtherWindows(EditorFixture& f)
{
    QWidgetList others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &f.form1() && w != static_cast<QWidget*>(f.palette()))
            others << w;
    return others;
}

// Keys as the window system delivers them, to the main window: a modal
// window would make Qt drop them here, before any widget sees them.
void TypeAtTheWindow(EditorFixture& f, const QString& keys)
{
    for (const QChar c : keys)
        QTest::keyClick(f.form1().windowHandle(), c.toLatin1());
}

}  // namespace

class DocumentLoadingTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SetDocumentLoadProgressDelay(500);
        SetDocumentLoadSlowdown(0);
    }
    void typingDuringASlowedLoad_data();
    void typingDuringASlowedLoad();
    void escapeBeforeTheProgressIsTyped();
    void cancellingTheStartupRead_data();
    void cancellingTheStartupRead();
    void cancellingAnOpenKeepsTheDocument();
    void typingWhileALargeDocumentGoesIn();
    void typingAtTheProgress();
    void cancellingWhileALargeDocumentGoesIn_data();
    void cancellingWhileALargeDocumentGoesIn();
};

void DocumentLoadingTest::typingDuringASlowedLoad_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("progressShown");  // else typed before it shows
    for (const char* way : {"start-up", "Open", "drop", "reopen"}) {
        QTest::addRow("%s, progress shown", way) << QString::fromLatin1(way) << true;
        QTest::addRow("%s, before the progress", way) << QString::fromLatin1(way) << false;
    }
}

// The read waits until the keys are typed; then it goes on and every key
// is in the document, in order, before the file's own text.
void DocumentLoadingTest::typingDuringASlowedLoad()
{
    QFETCH(QString, way);
    QFETCH(bool, progressShown);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    WriteBytes(path, "<P>\xE3\x81\x82</P>\n");  // <P>あ</P>, UTF-8
    EditorFixture f;
    if (way == QLatin1String("reopen")) {
        f.Start(path);
    } else if (way != QLatin1String("start-up")) {
        f.Start();
        f.SetDocument(QStringLiteral("<P>mine"));
        f.state().Modified = 0;
    }
    SetDocumentLoadSlowdown(600000);
    SetDocumentLoadProgressDelay(progressShown ? 0 : 600000);
    const QString typed = QStringLiteral("ab <c>");
    bool done = false;
    QStringList others;
    QString label;
    QTimer typist;
    connect(&typist, &QTimer::timeout, [&] {
        if (done || !f.app || !DocumentLoading(f.editor()))
            return;
        LoadProgress* progress = ShownProgress(f);
        if (progressShown != (progress != nullptr))
            return;
        done = true;
        if (progress)
            label = progress->LabelText();
        for (QWidget* w : OtherWindows(f))
            others << w->objectName();
        f.form1().activateWindow();
        if (!QTest::qWaitForWindowActive(&f.form1()))
            others << QStringLiteral("the main window is not active");
        TypeAtTheWindow(f, typed);
        SetDocumentLoadSlowdown(0);
    });
    typist.start(1);
    if (way == QLatin1String("start-up")) {
        f.app = std::make_unique<Application>(f.platform, path);
        f.app->Show();
    } else if (way == QLatin1String("Open")) {
        f.platform.AnswerOpenFile(path);
        f.Trigger(QStringLiteral("開く"));
    } else if (way == QLatin1String("drop")) {
        DropFiles(f.editor(), {path});
    } else {
        f.Trigger(QString::fromUtf16(menu_items::ReopenDetected));
    }
    QTRY_VERIFY_WITH_TIMEOUT(done && !DocumentLoading(f.editor()), 20000);
    QCOMPARE(f.text1().Text(), typed + QStringLiteral("<P>あ</P>"));
    QCOMPARE(others, QStringList());
    if (progressShown)
        QCOMPARE(label, QStringLiteral("%1 を読み込んでいます…").arg(path));
    QCOMPARE(f.state().SavedPath, path);
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(f.platform.AllAnswered());
}

// Escape typed before the progress shows is a key like the others: it goes
// to the document, and the load goes on.
void DocumentLoadingTest::escapeBeforeTheProgressIsTyped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    WriteBytes(path, "<P>a\n");
    SetDocumentLoadSlowdown(600000);
    SetDocumentLoadProgressDelay(600000);
    EditorFixture f;
    f.app = std::make_unique<Application>(f.platform, path);
    f.app->Show();
    QVERIFY(QTest::qWaitForWindowActive(&f.form1()));
    QTest::keyClick(f.form1().windowHandle(), Qt::Key_Escape);
    TypeAtTheWindow(f, QStringLiteral("x"));
    SetDocumentLoadSlowdown(0);
    QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoading(f.editor()), 20000);
    QCOMPARE(f.text1().Text(), QStringLiteral("x<P>a"));
    QCOMPARE(f.state().SavedPath, path);
}

void DocumentLoadingTest::cancellingTheStartupRead_data()
{
    QTest::addColumn<bool>("byEscape");  // else the button
    QTest::newRow("キャンセル") << false;
    QTest::newRow("Escape") << true;
}

// A read that takes long shows its progress in the status bar; Cancel
// leaves an empty untitled document and says so.
void DocumentLoadingTest::cancellingTheStartupRead()
{
    QFETCH(bool, byEscape);
    // The read waits until it is cancelled, however quick the machine.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    WriteBytes(path, "<P>page");
    SetDocumentLoadSlowdown(600000);
    SetDocumentLoadProgressDelay(0);
    EditorFixture f;
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.app = std::make_unique<Application>(f.platform, path);
    f.app->Show();
    LoadProgress* progress = nullptr;
    QTRY_VERIFY((progress = ShownProgress(f)));
    QVERIFY(f.form1().Status().isAncestorOf(progress));
    QCOMPARE(OtherWindows(f), QWidgetList());
    QCOMPARE(progress->LabelText(), path + QStringLiteral(" を読み込んでいます…"));
    QPushButton& cancel = progress->CancelButton();
    QCOMPARE(cancel.text(), QStringLiteral("キャンセル"));
    QCOMPARE(cancel.focusPolicy(), Qt::NoFocus);
    if (byEscape) {
        // Wherever the focus is: here the text area's.
        QVERIFY(QTest::qWaitForWindowActive(&f.form1()));
        QVERIFY(DocumentLoading(f.editor()));
        QTest::keyClick(f.form1().windowHandle(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(&cancel, Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoading(f.editor()), 20000);
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages.first().text,
             QStringLiteral("ファイルの読み込みを中止しました。\r\n") + path + QStringLiteral("\r\n空の新しい文書にしました。"));
    QCOMPARE(f.text1().Text(), QString());
    QVERIFY(f.state().SavedPath().isEmpty());
    QCOMPARE(f.state().Modified, 0);
    QTRY_VERIFY(!f.form1().findChild<LoadProgress*>());
}

// Open waits for its file with the window running; Cancel there leaves the
// document the user had.
void DocumentLoadingTest::cancellingAnOpenKeepsTheDocument()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    WriteBytes(path, "<P>page");
    SetDocumentLoadProgressDelay(0);
    EditorFixture f;
    f.Start();
    f.SetDocument(QStringLiteral("<P>mine"));
    f.state().Modified = 0;
    // The read waits until it is cancelled, however quick the machine.
    SetDocumentLoadSlowdown(600000);
    f.platform.AnswerOpenFile(path);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    QTimer clicker;
    QString label;
    connect(&clicker, &QTimer::timeout, [&] {
        if (LoadProgress* progress = ShownProgress(f)) {
            label = progress->LabelText();
            progress->CancelButton().click();
            clicker.stop();
        }
    });
    clicker.start(5);
    f.Trigger(QStringLiteral("開く"));
    QCOMPARE(label, path + QStringLiteral(" を読み込んでいます…"));
    QCOMPARE(f.platform.messages.last().text,
             QStringLiteral("ファイルの読み込みを中止しました。\r\n") + path + QStringLiteral("\r\n文書はそのままです。"));
    QCOMPARE(f.text1().Text(), QStringLiteral("<P>mine"));
    QVERIFY(f.state().CurrentFile().isEmpty());
    QVERIFY(f.platform.AllAnswered());
}

// Keys pressed while the file goes into the text area wait for it and then
// go into it.
void DocumentLoadingTest::typingWhileALargeDocumentGoesIn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.htm"));
    WriteBytes(path, LargePage());
    EditorFixture f;
    f.app = std::make_unique<Application>(f.platform, path);
    f.app->Show();
    int typedAtLines = 0;
    QTimer typist;
    connect(&typist, &QTimer::timeout, [&] {
        const int lines = f.text1().document()->blockCount();
        if (lines > 1 && DocumentLoading(f.editor())) {
            typedAtLines = lines;
            QTest::keyClicks(&f.text1(), QStringLiteral("ab"));
            typist.stop();
        }
    });
    typist.start(1);
    QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoading(f.editor()), 20000);
    QVERIFY(typedAtLines > 1 && typedAtLines < 100000);
    QVERIFY(f.text1().Text().startsWith(QStringLiteral("ab<P>0 行目")));
    QCOMPARE(f.text1().document()->blockCount(), 100000);
}

// Keys that reach the progress itself (its button) go into the document as
// well, and a space does not press キャンセル.
void DocumentLoadingTest::typingAtTheProgress()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.htm"));
    WriteBytes(path, LargePage());
    SetDocumentLoadProgressDelay(0);
    EditorFixture f;
    bool typed = false;
    QTimer typist;
    connect(&typist, &QTimer::timeout, [&] {
        if (!f.app || f.text1().document()->blockCount() <= 1)
            return;
        if (LoadProgress* progress = ShownProgress(f)) {
            QTest::keyClicks(&progress->CancelButton(), QStringLiteral("a b"));
            typed = true;
            typist.stop();
        }
    });
    typist.start(1);
    f.app = std::make_unique<Application>(f.platform, path);
    f.app->Show();
    QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoading(f.editor()), 20000);
    QVERIFY(typed);
    QCOMPARE(f.text1().document()->blockCount(), 100000);
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(f.text1().Text().startsWith(QStringLiteral("a b<P>0 行目")));
}

void DocumentLoadingTest::cancellingWhileALargeDocumentGoesIn_data()
{
    QTest::addColumn<bool>("atStartup");  // else through Open
    QTest::newRow("start-up") << true;
    QTest::newRow("Open") << false;
}

// A large document goes into the text area a slice at a time with the
// window running and its progress shown; Cancel there leaves an empty
// untitled document (the old one is gone by then) and says so.
void DocumentLoadingTest::cancellingWhileALargeDocumentGoesIn()
{
    QFETCH(bool, atStartup);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.htm"));
    WriteBytes(path, LargePage());
    SetDocumentLoadProgressDelay(0);
    EditorFixture f;
    // Clicked from the window's own event loop, once some lines are in.
    int linesWhenCancelled = 0;
    QTimer clicker;
    connect(&clicker, &QTimer::timeout, [&] {
        const int lines = f.app ? f.text1().document()->blockCount() : 0;
        LoadProgress* progress = ShownProgress(f);
        if (progress && lines > 1) {
            linesWhenCancelled = lines;
            progress->CancelButton().click();
            clicker.stop();
        }
    });
    clicker.start(1);
    if (atStartup) {
        f.platform.AnswerMessage(MessageAnswer::Ok);
        f.app = std::make_unique<Application>(f.platform, path);
        f.app->Show();
        QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoading(f.editor()), 20000);
    } else {
        f.Start();
        f.SetDocument(QStringLiteral("<P>mine"));
        f.state().Modified = 0;
        f.platform.AnswerOpenFile(path);
        f.platform.AnswerMessage(MessageAnswer::Ok);
        f.Trigger(QStringLiteral("開く"));
    }
    QVERIFY(linesWhenCancelled > 1 && linesWhenCancelled < 100000);
    QCOMPARE(f.platform.messages.last().text,
             QStringLiteral("ファイルの読み込みを中止しました。\r\n%1\r\n空の新しい文書にしました。").arg(path));
    QCOMPARE(f.text1().Text(), QString());
    QVERIFY(f.state().SavedPath().isEmpty());
    QCOMPARE(f.state().Modified, 0);
    QVERIFY(f.platform.AllAnswered());
    QTRY_VERIFY(!f.form1().findChild<LoadProgress*>());
}

QTEST_MAIN(DocumentLoadingTest)
#include "tst_document_loading.moc"

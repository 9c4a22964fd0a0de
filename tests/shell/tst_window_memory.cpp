// The main window comes back as it was at the last exit, and the exit command
// answers Ctrl+Q as well as Ctrl+F4.
#include "editor_fixture.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

const QString kGeometry = QStringLiteral("window/Geometry");
const QRect kMoved(60, 50, 640, 420);

// One run that arranges the window and exits through the menu; the stored
// geometry it leaves behind.
QString RunAndExit(const std::function<void(MainWindow&)>& arrange)
{
    EditorFixture f;
    f.Start();
    arrange(f.form1());
    QSignalSpy ended(&f.form1(), &MainWindow::programEnded);
    f.Trigger(QStringLiteral("終了"));
    if (ended.size() != 1)
        qFatal("the exit command did not end the program");
    return f.platform.settings.value(kGeometry);
}

void MoveNormal(MainWindow& w, const QRect& place)
{
    w.showNormal();
    w.setGeometry(place);
    QTRY_COMPARE(w.geometry(), place);
}

bool OnAScreen(const QRect& place)
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(place))
            return true;
    return false;
}

}  // namespace

class TestWindowMemory : public QObject {
    Q_OBJECT
private slots:
    void comesBackAsItWasLeft_data();
    void comesBackAsItWasLeft();
    void exitKeys_data();
    void exitKeys();
};

void TestWindowMemory::comesBackAsItWasLeft_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QRect>("place");  // the normal place; null: anywhere on a screen

    QTest::newRow("first start") << QString() << true << QRect();
    QTest::newRow("left normal-sized and moved")
        << RunAndExit([](MainWindow& w) { MoveNormal(w, kMoved); }) << false << kMoved;
    QTest::newRow("left maximized after a move") << RunAndExit([](MainWindow& w) {
        MoveNormal(w, kMoved);
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
    }) << true << kMoved;
    // What a window left on a monitor that has gone since looks like.
    QTest::newRow("left off every screen")
        << RunAndExit([](MainWindow& w) { MoveNormal(w, QRect(5000, 4000, 640, 420)); }) << false << QRect();
    QTest::newRow("not base64") << QStringLiteral("%%% Fenster *") << true << QRect();
    QTest::newRow("base64 of other bytes") << QStringLiteral("aGVsbG8gd29ybGQ=") << true << QRect();
    QTest::newRow("not Latin-1") << QStringLiteral("窓の位置") << true << QRect();
}

void TestWindowMemory::comesBackAsItWasLeft()
{
    QFETCH(QString, stored);
    QFETCH(bool, maximized);
    QFETCH(QRect, place);

    EditorFixture f;
    if (!stored.isNull())
        f.platform.settings.insert(kGeometry, stored);
    f.Start();
    MainWindow& w = f.form1();
    QVERIFY(w.isVisible());
    if (maximized) {
        QTRY_VERIFY(w.isMaximized());
    } else {
        QVERIFY(!w.isMaximized());
        QVERIFY2(OnAScreen(w.geometry()), qPrintable(QString::number(w.x()) + "," + QString::number(w.y())));
    }
    if (!place.isNull())
        QCOMPARE(maximized ? w.normalGeometry() : w.geometry(), place);
    // Reading the setting writes nothing.
    QVERIFY(!f.platform.settingWrites.contains(kGeometry));
}

void TestWindowMemory::exitKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q);
    QTest::newRow("Ctrl+F4") << int(Qt::Key_F4);
}

void TestWindowMemory::exitKeys()
{
    QFETCH(int, key);
    EditorFixture f;
    f.Start();
    QAction* exit = f.form1().MenuAction(QStringLiteral("終了"));
    // The menu shows the first key.
    QCOMPARE(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+F4")));
    const QKeySequence pressed(Qt::ControlModifier | Qt::Key(key));
    for (QAction* other : f.form1().findChildren<QAction*>())
        if (other != exit)
            QVERIFY2(!other->shortcuts().contains(pressed), qPrintable(other->objectName()));

    f.form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form1()));
    f.text1().SetFocus();
    // A changed document is asked about first, as with the menu item.
    QTest::keyClicks(&f.text1(), QStringLiteral("x"));
    QSignalSpy ended(&f.form1(), &MainWindow::programEnded);
    f.platform.AnswerMessage(MessageAnswer::Cancel);
    QTest::keyClick(&f.text1(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(ended.size(), 0);
    f.platform.AnswerMessage(MessageAnswer::No);
    QTest::keyClick(&f.text1(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(ended.size(), 1);
}

QTEST_MAIN(TestWindowMemory)
#include "tst_window_memory.moc"

// Undo with its enabled state, the modified flag, and the clipboard commands.
#include "editor_fixture.h"
#include "palette/tool_palette.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace {

// True only when the menu item and the toolbar button are both enabled. If they differ, the result
// is false and the log gets a warning.
bool UndoEnabled(EditorFixture& f)
{
    const bool menu = f.form1().MenuAction("元に戻す")->isEnabled();
    const bool button = f.form1().ToolbarButton("undo")->isEnabled();
    if (menu != button)
        qWarning("undo menu item and toolbar button disagree");
    return menu && button;
}

}  // namespace

// Each test builds and starts its own EditorFixture, so text, clipboard and flags never carry over
// between tests or data rows. Qt Test calls a slot ending in _data first and then runs its partner
// once per row.
class TestEditCommands : public QObject {
    Q_OBJECT
private slots:
    void undoStateFollowsTheTextArea();
    void paletteUndoStaysEnabled();
    void undoIsMultiLevel();
    void clipboard_data();
    void clipboard();
    void shortcutsActOnce_data();
    void shortcutsActOnce();
    void selectAll();
};

void TestEditCommands::undoStateFollowsTheTextArea()
{
    EditorFixture f;
    f.Start();
    QVERIFY(!UndoEnabled(f));
    QCOMPARE(f.state().Modified, 0);

    f.text1().SetFocus();
    QTest::keyClicks(&f.text1(), "x");
    QVERIFY(UndoEnabled(f));
    QCOMPARE(f.state().Modified, 1);

    QVERIFY(f.Trigger("元に戻す"));
    // Only the start of the template is compared: an x still standing in front would make these
    // six characters "x<HTML".
    QCOMPARE(f.text1().Text().left(6), QStringLiteral("<HTML>"));
    QVERIFY(!UndoEnabled(f));
    // The undo was a change too.
    QCOMPARE(f.state().Modified, 1);

    // A whole new text leaves nothing to undo.
    QTest::keyClicks(&f.text1(), "y");
    // The y typed just before gives SetText an undo step to drop. Without it undo would already be
    // disabled and the check below would prove nothing.
    f.text1().SetText("new");
    QVERIFY(!UndoEnabled(f));
}

// Unlike the menu item and the toolbar button, the palette's undo button stays enabled with
// nothing to undo. Clicking it then must change neither the text nor the modified flag.
void TestEditCommands::paletteUndoStaysEnabled()
{
    EditorFixture f;
    f.Start();
    QToolButton* undo = f.palette()->Button("undo");
    QVERIFY(undo && undo->isEnabled());
    const QString before = f.text1().Text();
    QVERIFY(f.ClickPalette("undo"));
    QCOMPARE(f.text1().Text(), before);
    QVERIFY(undo->isEnabled());
    QCOMPARE(f.state().Modified, 0);
}

void TestEditCommands::undoIsMultiLevel()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("");
    f.text1().SetFocus();
    QTest::keyClicks(&f.text1(), "ab");
    QVERIFY(f.Trigger("強調"));
    QCOMPARE(f.text1().Text(), QStringLiteral("ab<B></B>"));
    // One undo takes back the tag pair alone. The typed "ab" is a separate, older step, which is
    // why undo must still be enabled afterwards.
    QVERIFY(f.ClickToolbar("undo"));
    QCOMPARE(f.text1().Text(), QStringLiteral("ab"));
    QVERIFY(UndoEnabled(f));
}

namespace {

// A clipboard command on the document "ab\r\ncd": the command's key, the
// clipboard and the selection before, the document and the clipboard after.
struct ClipboardRow {
    const char* name = "";
    // Also the button key handed to ClickToolbar and ClickPalette, so it must match their
    // spelling.
    QString command{};  // "cut", "copy" or "hari"
    QString clipboardBefore{};
    int selStart = 0;
    int selLength = 0;
    QString text{};
    // Left out of a row, it means the clipboard must end up empty.
    QString clipboard{};
};

// Positions count CR and LF as two characters. In the cut row, start 1 and length 4 cover b, CR,
// LF and c, which leaves "ad".
const ClipboardRow kClipboardRows[] = {
    {.name = "cut over a line break", .command = "cut", .clipboardBefore = "old", .selStart = 1, .selLength = 4,
     .text = "ad", .clipboard = "b\r\nc"},
    {.name = "copy", .command = "copy", .clipboardBefore = "old", .selLength = 2, .text = "ab\r\ncd",
     .clipboard = "ab"},
    {.name = "copy of nothing empties the clipboard", .command = "copy", .clipboardBefore = "old", .selStart = 1,
     .text = "ab\r\ncd"},
    {.name = "paste over the selection", .command = "hari", .clipboardBefore = "X\r\nY", .selLength = 2,
     .text = "X\r\nY\r\ncd", .clipboard = "X\r\nY"},
    {.name = "paste of nothing removes the selection", .command = "hari", .selLength = 2, .text = "\r\ncd"},
};

}  // namespace

// Crosses three ways of giving a command with the five rows above, so 15 cases run, named like
// "menu copy".
void TestEditCommands::clipboard_data()
{
    QTest::addColumn<QString>("how");  // "menu", "toolbar" or "palette"
    QTest::addColumn<ClipboardRow>("row");

    for (const char* how : {"menu", "toolbar", "palette"})
        for (const ClipboardRow& row : kClipboardRows)
            QTest::addRow("%s %s", how, row.name) << how << row;
}

void TestEditCommands::clipboard()
{
    QFETCH(QString, how);
    QFETCH(ClipboardRow, row);
    // The binding goes by position: the names must follow the field order of ClipboardRow.
    // Swapping two fields of one type there would still compile and mix up the values here.
    const auto& [name, command, clipboardBefore, selStart, selLength, text, clipboard] = row;

    EditorFixture f;
    f.Start();
    f.SetDocument("ab\r\ncd", selStart, selLength);
    f.platform.clipboard = clipboardBefore;
    // Menu items are found by their Japanese names, the buttons by the command key. Anything but
    // "cut" and "copy" counts as paste.
    const QString menuItem = command == "cut" ? "切り取り" : command == "copy" ? "コピー" : "貼り付け";
    if (how == "menu")
        QVERIFY(f.Trigger(menuItem));
    else if (how == "toolbar")
        QVERIFY(f.ClickToolbar(command));
    else
        QVERIFY(f.ClickPalette(command));
    QCOMPARE(f.text1().Text(), text);
    QCOMPARE(f.platform.clipboard, clipboard);
    // Copy leaves the selection as it was; cut and paste end with a bare caret.
    QCOMPARE(f.text1().SelLength(), command == "copy" ? qsizetype(selLength) : qsizetype(0));
}

void TestEditCommands::shortcutsActOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");

    // The document is "abc" with "b" selected; the clipboard holds "Z".
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << "ac" << "b";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "abc" << "b";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "aZc" << "Z";
}

// If the text area and the menu shortcut both acted on one key press, Ctrl+V would paste twice and
// give "aZZc".
void TestEditCommands::shortcutsActOnce()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);

    EditorFixture f;
    f.Start();
    f.form1().activateWindow();
    // Qt delivers window shortcuts only in the active window, so the key must wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&f.form1()));
    f.SetDocument("abc", 1, 1);
    f.platform.clipboard = "Z";
    f.text1().SetFocus();
    QTest::keyClick(&f.text1(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(f.text1().Text(), text);
    QCOMPARE(f.platform.clipboard, clipboard);
    // Ctrl+Z undoes the one change, through the menu's command.
    if (text != "abc") {
        QTest::keyClick(&f.text1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.text1().Text(), QStringLiteral("abc"));
    }
}

void TestEditCommands::selectAll()
{
    EditorFixture f;
    f.Start();
    // The caret starts at 1, so a selection start of 0 can only come from the command.
    f.SetDocument("ab\r\ncd", 1);
    // Focus is moved away first, so that the later hasFocus check shows the command bringing it
    // back to the text area.
    f.form1().menuBar()->setFocus();
    QVERIFY(f.Trigger("すべて選択"));
    QCOMPARE(f.text1().SelStart(), qsizetype(0));
    QCOMPARE(f.text1().SelLength(), qsizetype(6));
    QVERIFY(f.text1().hasFocus());

    f.SetDocument("");
    f.form1().menuBar()->setFocus();
    QVERIFY(f.Trigger("すべて選択"));
    // With an empty document there is nothing to select, yet the command must still move the
    // focus.
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    QVERIFY(f.text1().hasFocus());
}

QTEST_MAIN(TestEditCommands)
#include "tst_edit_commands.moc"

// Redo: every kind of edit done again after Undo, its enabled state on the
// menu and the toolbar, and its two keys.
#include "editor_fixture.h"
#include "search/replace_dialog.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "editor/text_area.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

const QString kRedo = QStringLiteral("やり直し");
const QString kUndo = QStringLiteral("元に戻す");

// The menu item and the toolbar button agree, or the test fails.
bool RedoEnabled(EditorFixture& f)
{
    // Both are looked up afresh on each call, so the answer is the state at that moment. Call this
    // after each step instead of keeping an earlier result.
    const bool menu = f.form1().MenuAction(kRedo)->isEnabled();
    const bool button = f.form1().ToolbarButton(QStringLiteral("redo"))->isEnabled();
    // qFail records the failure but does not leave this function, so the caller still gets the
    // menu's state and goes on.
    if (menu != button)
        QTest::qFail("redo menu item and toolbar button disagree", __FILE__, __LINE__);
    return menu;
}

// An edit command as the user gives it, on "ab<cd>\r\nef" with "<cd>" selected.
using Edit = void (*)(EditorFixture&);

void Type(EditorFixture& f)
{
    f.text1().SetFocus();
    // The selected "<cd>" gives way to the first letter, so the three keystrokes and the lost
    // selection must all come back with a single Undo.
    QTest::keyClicks(&f.text1(), "xyz");
}

void Wrap(EditorFixture& f) { f.Trigger(QStringLiteral("強調")); }

void ReplaceAll(EditorFixture& f)
{
    f.Trigger(QStringLiteral("置換"));
    ReplaceDialog* dialog = f.editor().form9.data();
    // Returns from this helper only. The calling test goes on to its own comparison of the text.
    QVERIFY(dialog);
    dialog->Text1().setText("c");
    dialog->Text2().setText("置");
    // The answer is queued before the click, because the click runs the whole replacement, its
    // message included, before it returns.
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    dialog->close();
}

void ToLf(EditorFixture& f) { f.Trigger(QStringLiteral("改行コードLF")); }

void Paste(EditorFixture& f)
{
    // The clipboard is the fixture's own, not the desktop's. The pasted text holds a CR LF, so the
    // edit adds a line.
    f.platform.clipboard = QStringLiteral("貼\r\nり");
    f.Trigger(QStringLiteral("貼り付け"));
}

void Cut(EditorFixture& f) { f.Trigger(QStringLiteral("切り取り")); }

}  // namespace

// Lets QtTest keep a function pointer in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(Edit)

class TestRedo : public QObject {
    Q_OBJECT
private slots:
    void redoRestoresTheEdit_data();
    void redoRestoresTheEdit();
    void enabledExactlyWhenThereIsSomethingToRedo();
    void keys_data();
    void keys();
};

void TestRedo::redoRestoresTheEdit_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("after");

    // The cast turns the function's name into the pointer type of the column, which the streaming
    // operator would not deduce by itself.
    QTest::newRow("typing") << Edit(Type) << "abxyz\r\nef";
    QTest::newRow("wrap tag") << Edit(Wrap) << "ab<b><cd></b>\r\nef";
    QTest::newRow("replace all") << Edit(ReplaceAll) << "ab<置d>\r\nef";
    // The selection plays no part here: the whole document changes its breaks, and "<cd>" stays as
    // it was.
    QTest::newRow("line-end change") << Edit(ToLf) << "ab<cd>\nef";
    QTest::newRow("paste") << Edit(Paste) << "ab貼\r\nり\r\nef";
    QTest::newRow("cut") << Edit(Cut) << "ab\r\nef";
}

void TestRedo::redoRestoresTheEdit()
{
    QFETCH(Edit, edit);
    QFETCH(QString, after);

    EditorFixture f;
    f.Start();
    const QString before = QStringLiteral("ab<cd>\r\nef");
    // Selects four characters from offset 2, which is "<cd>" in "ab<cd>".
    f.SetDocument(before, 2, 4);
    edit(f);
    QCOMPARE(f.text1().Text(), after);
    // Taken after the edit and not written as constants, since the line-end row changes what the
    // other rows leave alone. Redo has to bring back these values along with the text.
    const LineEnd style = f.state().DocumentLineEnd;
    const QString label = f.form1().Status().LineEndLabel().text();

    // One Undo must take back the whole edit. If an edit were split into several steps, the text
    // would not yet equal the starting text here.
    QVERIFY(f.Trigger(kUndo));
    QCOMPARE(f.text1().Text(), before);
    QCOMPARE(f.state().DocumentLineEnd, LineEnd::CrLf);
    QCOMPARE(f.form1().Status().LineEndLabel().text(), QStringLiteral("CRLF"));

    QVERIFY(f.Trigger(kRedo));
    QCOMPARE(f.text1().Text(), after);
    QCOMPARE(f.state().DocumentLineEnd, style);
    QCOMPARE(f.form1().Status().LineEndLabel().text(), label);
    QCOMPARE(f.form1().MenuAction(QStringLiteral("改行コードLF"))->isChecked(), style == LineEnd::Lf);
    // A single Redo has used up everything there was to redo.
    QVERIFY(!RedoEnabled(f));
    QCOMPARE(f.state().Modified, 1);

    // Undo and redo again, through the toolbar's buttons.
    QVERIFY(f.ClickToolbar(QStringLiteral("undo")));
    QCOMPARE(f.text1().Text(), before);
    QVERIFY(f.ClickToolbar(QStringLiteral("redo")));
    QCOMPARE(f.text1().Text(), after);
    QCOMPARE(f.state().DocumentLineEnd, style);
}

void TestRedo::enabledExactlyWhenThereIsSomethingToRedo()
{
    EditorFixture f;
    f.Start();
    QVERIFY(!RedoEnabled(f));
    // The caret goes after "ab", so the typed "c" gives "abc" and, after an Undo, the typed "d"
    // gives "abd".
    f.SetDocument("ab", 2);
    f.text1().SetFocus();
    QTest::keyClicks(&f.text1(), "c");
    QVERIFY(!RedoEnabled(f));

    QVERIFY(f.Trigger(kUndo));
    QVERIFY(RedoEnabled(f));
    QVERIFY(f.Trigger(kRedo));
    QVERIFY(!RedoEnabled(f));
    QCOMPARE(f.text1().Text(), QStringLiteral("abc"));

    // A new edit after Undo leaves nothing to redo.
    QVERIFY(f.Trigger(kUndo));
    // Makes sure the undone "c" is there to redo, so that the check after typing "d" shows the
    // edit dropped it.
    QVERIFY(RedoEnabled(f));
    QTest::keyClicks(&f.text1(), "d");
    QVERIFY(!RedoEnabled(f));
    QCOMPARE(f.text1().Text(), QStringLiteral("abd"));

    // Nor does a new document.
    QVERIFY(f.Trigger(kUndo));
    QVERIFY(RedoEnabled(f));
    f.platform.AnswerMessage(MessageAnswer::No);  // to the save question
    QVERIFY(f.Trigger(QStringLiteral("新作")));
    QVERIFY(!RedoEnabled(f));
}

void TestRedo::keys_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("Ctrl+Y") << QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
    QTest::newRow("Ctrl+Shift+Z") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

void TestRedo::keys()
{
    QFETCH(QKeyCombination, key);

    EditorFixture f;
    f.Start();
    QAction* redo = f.form1().MenuAction(kRedo);
    // The order counts in this comparison: the first key is the action's primary shortcut, the one
    // a menu shows beside the item.
    QCOMPARE(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                                     QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    // No other command has either key.
    for (QAction* action : f.form1().findChildren<QAction*>())
        if (action != redo)
            for (const QKeySequence& keys : action->shortcuts())
                QVERIFY2(!redo->shortcuts().contains(keys), qPrintable(action->objectName()));

    f.form1().activateWindow();
    // Qt matches a shortcut only in the active window, so the key presses below have to wait for
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&f.form1()));
    f.SetDocument("ab", 2);
    f.text1().SetFocus();
    QTest::keyClicks(&f.text1(), "c");
    // Undo is given by its key here, which leaves the "c" to be redone.
    QTest::keyClick(&f.text1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.text1().Text(), QStringLiteral("ab"));
    // The key runs the menu's command, once.
    QSignalSpy triggered(redo, &QAction::triggered);
    QTest::keyClick(&f.text1(), key.key(), key.keyboardModifiers());
    // Qt triggers neither action when two enabled ones share a key, so a clash would show as a
    // count of 0.
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(f.text1().Text(), QStringLiteral("abc"));
    QVERIFY(!RedoEnabled(f));
}

QTEST_MAIN(TestRedo)
#include "tst_redo.moc"

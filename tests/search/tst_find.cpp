// The find dialog and its searches: direction, case, the advance from one
// press to the next, no wrap-around, and the find state shared with the
// replace dialog.
#include "editor_fixture.h"
#include "search/find_dialog.h"
#include "search/replace_dialog.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Opens the find dialog through the editor's menu, works its controls and checks the selection,
// the messages and the find state. The table-driven test carries the expected selection from press
// to press, so one row describes a whole run of searches. The other tests cover what happens
// around the presses: editing the text, moving the caret, cancelling, closing and reopening. In
// the shared state FindDirection is 0 for upwards and 1 for downwards. FindReset is 0 after a
// press and -1 once the text is edited or the dialog is reopened, and the next press then starts
// at the selection without advancing.
constexpr int kNotFound = -1;

// Returns while the modal dialog is still open, so the test can go on working its controls; null
// when the menu command did not run. form12 is null once the dialog has closed, so a test that
// reopens it has to call this again for a new pointer.
FindDialog* OpenFind(EditorFixture& f)
{
    if (!f.Trigger("検索"))
        return nullptr;
    return f.editor().form12.data();
}

// The next control that the Tab key reaches.
QWidget* NextTabStop(QWidget* widget)
{
    // The focus chain is a ring, so the walk ends at the starting widget at the latest and returns
    // that one if no other takes Tab. Only the focus policy is looked at: a disabled button still
    // counts as a stop.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

QString NotFound(const QString& text) { return QStringLiteral("文字列 \"%1\" が見つかりません。").arg(text); }

// A document of many CR LF lines, the given text beginning after position 40,000.
QString LongDocumentEndingWith(const QString& tail)
{
    return QStringLiteral("<p>line of text</p>\r\n").repeated(2000) + tail;  // 21 * 2000 = 42,000
}

}  // namespace

class TestFind : public QObject {
    Q_OBJECT
private slots:
    void presses_data();
    void presses();
    void editingOrMovingRestartsAtTheCaret();
    void proposalAndCancel();
    void closeBoxKeepsTheOldText();
    void dialogControls();
};

namespace {

// A search: the document and the caret, the options, what is searched, and the
// selection start after each press of Find Next.
struct PressRow {
    // presses() unpacks the row by position, so the order of these fields must match its list of
    // names. The defaults describe a downward search from position 0 with case ignored.
    QString document{};
    int caret = 0;
    bool upwards = false;
    bool matchCase = false;
    QString what{};
    // The selection start after each press; kNotFound: the message, and the
    // selection stays as it was.
    QList<int> presses{};
};

}  // namespace

void TestFind::presses_data()
{
    QTest::addColumn<PressRow>("row");

    // The first press selects 0 to 3, the second finds the abc at 3, and the last two both miss
    // and leave that one selected.
    QTest::newRow("downwards, then next, then no wrap-around")
        << PressRow{.document = "abcabc", .what = "abc", .presses = {0, 3, kNotFound, kNotFound}};
    QTest::newRow("downwards from the caret finds what begins there")
        << PressRow{.document = "xxabc", .caret = 2, .what = "abc", .presses = {2, kNotFound}};
    // The next search begins one past the start of the last match, not past its end: after the
    // match at 0 it begins at 1 and finds the second aa there.
    QTest::newRow("downwards finds overlapping occurrences")
        << PressRow{.document = "aaa", .matchCase = true, .what = "aa", .presses = {0, 1, kNotFound}};
    QTest::newRow("upwards from the end, then next, then no wrap-around")
        << PressRow{.document = "abc abc",
                    .caret = 7,
                    .upwards = true,
                    .what = "abc",
                    .presses = {4, 0, kNotFound}};
    QTest::newRow("upwards from the very beginning")
        << PressRow{.document = "abc", .upwards = true, .what = "abc", .presses = {kNotFound}};
    // The a begins at 1, directly before the caret at 2, and is passed over. In the row with abc
    // twice the match begins at 4, three before the caret at 7, and is found.
    QTest::newRow("upwards skips the character right before the caret")
        << PressRow{.document = "xa", .caret = 2, .upwards = true, .what = "a", .presses = {kNotFound}};
    QTest::newRow("case off: ABC found in xabc")
        << PressRow{.document = "xabc", .what = "ABC", .presses = {1}};
    QTest::newRow("case on: ABC not in xabc")
        << PressRow{.document = "xabc", .matchCase = true, .what = "ABC", .presses = {kNotFound}};
    QTest::newRow("case on finds the exact spelling")
        << PressRow{.document = "abc ABC", .matchCase = true, .what = "ABC", .presses = {4, kNotFound}};
    // Full case mapping would turn each ß into SS and shift every position after it.
    QTest::newRow("case off: ß and full-width letters before the match")
        << PressRow{.document = "ßßß ｆｕｌｌ straße abc", .what = "ABC", .presses = {16}};
    // Two ß and a space put abc at 3. Were each ß counted as SS, the match would come out at 5.
    QTest::newRow("case off upwards: ß before the match")
        << PressRow{.document = "ßß abc ß", .caret = 8, .upwards = true, .what = "ABC", .presses = {3}};
    QTest::newRow("case off: full-width letters match their capitals")
        << PressRow{.document = "ß ａｂｃ", .what = "ＡＢＣ", .presses = {2}};
    // Each of these letters takes two UTF-16 units, so the match begins at 1, right after the x,
    // and the expected selection length is 4, not 2.
    QTest::newRow("case off: letters outside the basic plane")
        << PressRow{.document = "x\U00010428\U00010429", .what = "\U00010400\U00010401", .presses = {1}};
    QTest::newRow("case off: the dotless i is a capital I")
        << PressRow{.document = "xık", .what = "IK", .presses = {1, kNotFound}};
    QTest::newRow("after line breaks positions count CR LF as two")
        << PressRow{.document = "a\r\nb\r\nabc", .what = "abc", .presses = {6}};
    QTest::newRow("in an LF document positions count LF as one")
        << PressRow{.document = "a\nb\nabc\nabc", .what = "abc", .presses = {4, 8, kNotFound}};
    // The break counts as one position: b stands at 1 and, after the six characters of the first
    // two lines, again at 7.
    QTest::newRow("in an LF document a text across a break")
        << PressRow{.document = "ab\ncd\nab\ncd", .what = "b\nc", .presses = {1, 7, kNotFound}};
    QTest::newRow("in an LF document upwards")
        << PressRow{.document = "ab\ncd\nab\ncd", .caret = 11, .upwards = true, .what = "b\nc", .presses = {7, 1, kNotFound}};
    // The tail begins at 42,000 and its <b> takes three positions, which puts TARGET at 42,003.
    QTest::newRow("a match beyond 40,000 downwards")
        << PressRow{.document = LongDocumentEndingWith("<b>TARGET</b>\r\n"),
                    .what = "target",
                    .presses = {42003, kNotFound}};
    // The tail is 15 characters long with its CR LF, so the caret at 42,015 stands at the very end
    // of the document.
    QTest::newRow("a match beyond 40,000 upwards, case on")
        << PressRow{.document = LongDocumentEndingWith("<b>TARGET</b>\r\n"),
                    .caret = 42015,
                    .upwards = true,
                    .matchCase = true,
                    .what = "TARGET",
                    .presses = {42003, kNotFound}};
}

void TestFind::presses()
{
    QFETCH(PressRow, row);
    const auto& [document, caret, upwards, matchCase, what, presses] = row;

    EditorFixture f;
    f.Start();
    f.SetDocument(document, caret);
    // Cleared after the document is loaded, so that the check at the end shows whether searching
    // marked it as changed.
    f.state().Modified = 0;
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    dialog->Text1().setText(what);
    if (upwards)
        dialog->Option1(0).click();
    if (matchCase)
        dialog->Check1().click();
    // The options reach the shared state at the click, before any search has run.
    QCOMPARE(f.state().FindDirection, upwards ? 0 : 1);
    QCOMPARE(f.state().FindMatchCase, matchCase ? 1 : 0);

    // The selection expected after each press. A hit replaces both values; a miss leaves them, so
    // the check then proves that the old selection survived.
    qsizetype selStart = caret;
    qsizetype selLength = 0;
    for (int i = 0; i < presses.size(); ++i) {
        const int expected = presses[i];
        // The answer has to be queued before the click, because the message is asked for during
        // it. AllAnswered() at the end shows that no queued answer was left over.
        if (expected == kNotFound)
            f.platform.AnswerMessage(MessageAnswer::Ok);
        const int messagesBefore = f.platform.messages.size();
        dialog->Command1().click();
        if (expected == kNotFound) {
            QCOMPARE(f.platform.messages.size(), messagesBefore + 1);
            const auto& message = f.platform.messages.last();
            QCOMPARE(message.text, NotFound(what));
            QCOMPARE(message.title, QStringLiteral("HTMLエディターぽむろ"));
            QCOMPARE(message.buttons, MessageButtons::Ok);
            QCOMPARE(message.icon, MessageIcon::None);
        } else {
            QCOMPARE(f.platform.messages.size(), messagesBefore);
            selStart = expected;
            selLength = what.size();
        }
        QCOMPARE(f.text1().SelStart(), selStart);
        QCOMPARE(f.text1().SelLength(), selLength);
        // Both sides are put in capitals, since with case off the spelling may differ. In the rows
        // with case on it is the position that tells the spellings apart: in "abc ABC" the hit
        // must be at 4, not 0.
        if (expected != kNotFound)
            QCOMPARE(f.text1().SelText().toUpper(), what.toUpper());
        // FindStart follows the selection start after a miss as well, and even a first press that
        // finds nothing clears FindReset.
        QCOMPARE(f.state().FindStart, selStart);
        QCOMPARE(f.state().FindReset, 0);
        QVERIFY(dialog->isVisible());
    }
    QVERIFY(f.platform.AllAnswered());
    QCOMPARE(f.text1().Text(), document);
    QCOMPARE(f.state().Modified, 0);
}

void TestFind::editingOrMovingRestartsAtTheCaret()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("abcabcabc");
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    dialog->Text1().setText("abc");
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 0);

    // Editing the text to find: the next press starts at the selection again.
    QTest::keyClick(&dialog->Text1(), Qt::Key_Backspace);
    // The text ends up as abc again, yet the edit itself counts: the next press finds the match at
    // 0 once more, and only the one after it moves on to 3.
    QTest::keyClicks(&dialog->Text1(), "c");
    QCOMPARE(f.state().FindReset, -1);
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 0);
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 3);

    // The caret moved elsewhere: the search starts there, without advancing.
    f.text1().SetSelection(6, 0);
    // The search has to begin exactly at 6. Advancing by one as after a hit would start it at 7,
    // where no whole abc is left.
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 6);
    QCOMPARE(f.text1().SelLength(), 3);

    // A change of the document between presses is searched as it now stands.
    f.text1().SetSelText("xyz");
    // The replaced text stands at 6 to 9; the caret goes back to 0 so that the search has to come
    // upon it.
    f.text1().SetSelection(0, 0);
    dialog->Text1().setText("xyz");
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 6);

    // A line break inside the text to find is found on the document's CR LF.
    f.SetDocument("ab\r\ncd\r\nab\r\ncd", 0, 0);
    dialog->Text1().setText("b\r\nc");
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 1);
    QCOMPARE(f.text1().SelText(), QStringLiteral("b\r\nc"));
    // With each CR LF counted as two, the second line pair begins at 8 and its b stands at 9.
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 9);
    QVERIFY(f.platform.messages.isEmpty());
}

void TestFind::proposalAndCancel()
{
    EditorFixture f;
    f.Start();
    // Nothing selected and nothing searched yet: an empty box, nothing to press.
    f.SetDocument("one two\r\nthree");
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->Text1().text(), QString());
    QVERIFY(!dialog->Command1().isEnabled());
    QVERIFY(dialog->Option1(1).isChecked());  // downwards at start
    QVERIFY(!dialog->Check1().isChecked());

    // Typed text, case and direction are kept by Cancel.
    QTest::keyClicks(&dialog->Text1(), "two");
    QVERIFY(dialog->Command1().isEnabled());
    dialog->Check1().click();
    dialog->Option1(0).click();
    // Watches for the dialog's end from outside, so the count can still be read after Cancel has
    // closed it. The dialog pointer itself is not used again until it is fetched anew.
    QSignalSpy finished(dialog, &QDialog::finished);
    dialog->Command2().click();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!f.editor().form12);
    QCOMPARE(f.state().FindText, QStringLiteral("two"));
    QCOMPARE(f.text1().SelLength(), 0);

    // Reopened anew with nothing selected: the kept text and options.
    dialog = OpenFind(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->Text1().text(), QStringLiteral("two"));
    QVERIFY(dialog->Command1().isEnabled());
    QVERIFY(dialog->Check1().isChecked());
    QVERIFY(dialog->Option1(0).isChecked());
    QCOMPARE(f.state().FindReset, -1);
    dialog->Command2().click();

    // The replace dialog proposes it too.
    QVERIFY(f.Trigger("置換"));
    auto* replace = f.editor().form9.data();
    QVERIFY(replace);
    QCOMPARE(replace->Text1().text(), QStringLiteral("two"));
    replace->Command2().click();

    // A selection is proposed instead of the last text, line break included.
    f.text1().SetSelection(6, 5);
    dialog = OpenFind(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->Text1().text(), QStringLiteral("o\r\nth"));
    // Upwards is still set from the earlier dialog. Searching downwards from the selection start
    // finds the selected text itself, at 6.
    dialog->Option1(1).click();
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 6);
    QCOMPARE(f.text1().SelText(), QStringLiteral("o\r\nth"));
    QCOMPARE(f.state().FindText, QStringLiteral("o\r\nth"));
}

void TestFind::closeBoxKeepsTheOldText()
{
    EditorFixture f;
    f.Start();
    f.state().FindText = "old";
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    dialog->Text1().setText("new");
    dialog->Option1(0).click();
    QVERIFY(dialog->close());
    // The dialog may go away only after close() has returned, so this waits for it. Unlike Cancel,
    // the close box does not store the typed text, but an option already clicked stays in force.
    QTRY_VERIFY(!f.editor().form12);
    QCOMPARE(f.state().FindText, QStringLiteral("old"));
    // The direction took effect at the click.
    QCOMPARE(f.state().FindDirection, 0);
}

void TestFind::dialogControls()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("abc");
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QStringLiteral("Form12"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("検索"));
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    QCOMPARE(dialog->findChild<QLabel*>("Label1")->text(), QStringLiteral("検索する文字列"));
    QCOMPARE(dialog->findChild<QLabel*>("Label1")->buddy(), &dialog->Text1());
    QCOMPARE(dialog->Check1().text(), QStringLiteral("大文字と小文字を区別する"));
    QCOMPARE(dialog->findChild<QGroupBox*>("Frame1")->title(), QStringLiteral("検索方法"));
    QCOMPARE(dialog->Option1(0).text(), QStringLiteral("上方向(&D)"));
    QCOMPARE(dialog->Option1(1).text(), QStringLiteral("下方向(&U)"));
    QCOMPARE(dialog->Command1().text(), QStringLiteral("検索(&F)"));
    QCOMPARE(dialog->Command2().text(), QStringLiteral("キャンセル"));

    // Tab order.
    const QList<QWidget*> order{&dialog->Text1(), &dialog->Check1(), &dialog->Command1(),
                                &dialog->Option1(0), &dialog->Command2(), &dialog->Option1(1)};
    // Compares neighbouring pairs, five for the six controls; the step from the last one back to
    // the first is not checked.
    for (int i = 0; i + 1 < order.size(); ++i)
        QCOMPARE(NextTabStop(order[i]), order[i + 1]);

    // Every control lies inside the dialog.
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(dialog->rect().contains(child->geometry()), qPrintable(child->objectName()));

    // Neither Enter nor Esc presses a button, even with a text to find.
    dialog->Text1().setText("abc");
    // The document holds the very text to find, so a search set off by Enter would select three
    // characters. The checks below catch that through the selection length, and an Esc that closed
    // the dialog through its visibility.
    for (QWidget* target : {static_cast<QWidget*>(&dialog->Text1()), static_cast<QWidget*>(&dialog->Command1())}) {
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    QVERIFY(dialog->isVisible());
    QCOMPARE(f.text1().SelLength(), 0);
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(!dialog->Command1().isDefault() && !dialog->Command2().isDefault());
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"

// The background music dialog: file, count and endless in, exact tag at the
// caret out; InputText keeps the file; each opening starts afresh.
#include "dialogs/bgm_dialog.h"
#include "editor_fixture.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// Each test opens the dialog from the menu, fills its boxes and closes it with a button. tag()
// compares the document, InputText and focus after OK; the other test opens the dialog twice and
// looks for anything carried over from the first time.
class TestBgmDialog : public QObject {
    Q_OBJECT
private slots:
    void tag_data();
    void tag();
    void eachOpeningStartsFromTheInitialState_data();
    void eachOpeningStartsFromTheInitialState();
};

namespace {

BgmDialog& Open(EditorFixture& f) { return f.OpenByMenu<BgmDialog>("BGM", &Editor::form7); }

// What is typed into the dialog, the document it works on, and the document after OK.
struct TagRow {
    // The defaults let a row name only the fields it changes; designated initialisers must follow
    // the order of declaration.
    QString file{};
    // An empty string could not mean "leave it alone", because two rows really do empty the count
    // box.
    QString count = QStringLiteral("=");  // "=" keeps the initial count
    bool endless = false;
    QString text{};
    int selStart = 0;
    int selLength = 0;
    QString expected{};
};

}  // namespace

void TestBgmDialog::tag_data()
{
    QTest::addColumn<TagRow>("row");

    // The caret stands at 1, between the brackets, so the tag must land inside them.
    QTest::newRow("initial count 1")
        << TagRow{.file = "a.mid", .text = "[]", .selStart = 1, .expected = "[<BGSOUND SRC=\"a.mid\" LOOP=1>]"};
    QTest::newRow("count typed")
        << TagRow{.file = "a.mid", .count = "3", .expected = "<BGSOUND SRC=\"a.mid\" LOOP=3>"};
    QTest::newRow("endless ignores the count")
        << TagRow{.file = "a.mid",
                  .count = "5",
                  .endless = true,
                  .expected = "<BGSOUND SRC=\"a.mid\" LOOP=INFINITE>"};
    QTest::newRow("endless with the count emptied")
        << TagRow{.file = "a.mid",
                  .count = "",
                  .endless = true,
                  .expected = "<BGSOUND SRC=\"a.mid\" LOOP=INFINITE>"};
    // The count is not checked or filled in: an emptied box leaves LOOP= with nothing after it.
    QTest::newRow("empty count")
        << TagRow{.file = "a.mid", .count = "", .expected = "<BGSOUND SRC=\"a.mid\" LOOP=>"};
    QTest::newRow("letters in the count go in as typed")
        << TagRow{.file = "a.mid", .count = "many", .expected = "<BGSOUND SRC=\"a.mid\" LOOP=many>"};
    QTest::newRow("empty file name") << TagRow{.expected = "<BGSOUND SRC=\"\" LOOP=1>"};
    // Position 2 and length 3 select "OLD"; the spaces on both sides stay.
    QTest::newRow("replaces the selection")
        << TagRow{.file = "b.wav",
                  .text = "x OLD y",
                  .selStart = 2,
                  .selLength = 3,
                  .expected = "x <BGSOUND SRC=\"b.wav\" LOOP=1> y"};
}

void TestBgmDialog::tag()
{
    QFETCH(TagRow, row);
    // The binding names all the fields in their declared order, so a field added to TagRow needs a
    // name here too.
    const auto& [file, count, endless, text, selStart, selLength, expected] = row;

    EditorFixture f;
    f.Start();
    f.SetDocument(text, selStart, selLength);
    // Moves the focus off the text area, so that finding it there after OK shows that closing the
    // dialog put it back.
    f.form1().menuBar()->setFocus();
    BgmDialog& dialog = Open(f);
    dialog.Text1->setText(file);
    if (count != "=")
        dialog.Text2->setText(count);
    if (endless)
        dialog.Check1->click();
    // Ticking endless leaves the count box usable.
    QVERIFY(dialog.Text2->isEnabled());
    dialog.Command3->click();

    f.VerifyInsertedAtCaret(text, selStart, selLength, expected);
    QCOMPARE(f.state().InputText, file);
    QCOMPARE(f.form1().focusWidget(), &f.text1());
    QVERIFY(!f.editor().form7);
}

void TestBgmDialog::eachOpeningStartsFromTheInitialState_data()
{
    // The names are used as object names by findChild() in the test, so that closing is tried with
    // OK and with the other button.
    AddCloseButtonRows("Command3", "Command2");
}

void TestBgmDialog::eachOpeningStartsFromTheInitialState()
{
    QFETCH(QString, closeBy);
    EditorFixture f;
    f.Start();
    BgmDialog* dialog = &Open(f);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("BGM"));
    // Each of the three inputs is changed from its initial state, so a value kept from this
    // opening would show in the next.
    dialog->Text1->setText("a.mid");
    dialog->Text2->setText("9");
    dialog->Check1->click();
    dialog->findChild<QPushButton*>(closeBy)->click();

    // The pointer must be taken anew, since the first dialog is closed and may no longer exist.
    dialog = &Open(f);
    QCOMPARE(dialog->Text1->text(), QString());
    QCOMPARE(dialog->Text2->text(), QStringLiteral("1"));
    // The alignment is a set of flags that can also hold a vertical part, so the right flag is
    // masked out instead of compared whole.
    QVERIFY(dialog->Text2->alignment() & Qt::AlignRight);
    QVERIFY(!dialog->Check1->isChecked());
}

QTEST_MAIN(TestBgmDialog)
#include "tst_bgm_dialog.moc"

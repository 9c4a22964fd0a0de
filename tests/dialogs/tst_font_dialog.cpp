// The font dialog: size and colour in, exact font tag around the selection
// out, without moving the keyboard focus; the colour picker fills its colour
// box; each opening starts empty and empties InputText.
#include "dialogs/color_picker.h"
#include "dialogs/font_dialog.h"
#include "editor_fixture.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

// Opens the font dialog from the menu, sets its size and colour boxes and checks the FONT tag that
// Command2 puts around the document's selection. The colour box can also be filled by the picker,
// which finds it through slot 6 of ColorTarget. The editor's form4 and form5 pointers give access
// to the open dialog and picker, and have to be read again after either has been closed and
// reopened.
class TestFontDialog : public QObject {
    Q_OBJECT
private slots:
    void tag_data();
    void tag();
    void sizeListInItsOrder();
    void pickerFillsTheColourBox();
    void eachOpeningStartsFromTheInitialState_data();
    void eachOpeningStartsFromTheInitialState();
};

namespace {

FontDialog& Open(EditorFixture& f) { return f.OpenByMenu<FontDialog>("フォント", &Editor::form4); }

// What is typed into the dialog, the document it works on, and the document after OK.
struct TagRow {
    QString size{};  // chosen from the list when it is there, else typed
    QString color{};
    QString text{};
    // A row that leaves out the position and length works with a caret at the very start of the
    // document.
    int selStart = 0;
    int selLength = 0;
    QString expected{};
};

}  // namespace

void TestFontDialog::tag_data()
{
    QTest::addColumn<TagRow>("row");

    // With the caret at 1 in "ab", both tags land between the two letters.
    QTest::newRow("nothing selected: both tags at the caret")
        << TagRow{.size = "3",
                  .color = "#FF0000",
                  .text = "ab",
                  .selStart = 1,
                  .expected = "a<FONT SIZE=3 COLOR=\"#FF0000\"></FONT>b"};
    // Both attributes are written even when their boxes are empty; SIZE has no quotes, so nothing
    // follows its equals sign.
    QTest::newRow("both boxes empty") << TagRow{.expected = "<FONT SIZE= COLOR=\"\"></FONT>"};
    QTest::newRow("+2 from the list, unquoted")
        << TagRow{.size = "+2", .text = "x", .selLength = 1, .expected = "<FONT SIZE=+2 COLOR=\"\">x</FONT>"};
    QTest::newRow("-1 from the list")
        << TagRow{.size = "-1",
                  .color = "#0A00FF",
                  .text = "x",
                  .selLength = 1,
                  .expected = "<FONT SIZE=-1 COLOR=\"#0A00FF\">x</FONT>"};
    QTest::newRow("typed size and colour go in as typed")
        << TagRow{.size = "big one",
                  .color = "red\"",
                  .text = "x",
                  .selLength = 1,
                  .expected = "<FONT SIZE=big one COLOR=\"red\"\">x</FONT>"};
    // The line break counts as two characters: "say" and \r\n fill positions 0 to 4, so 5 is the
    // "h" and length 2 selects "hi".
    QTest::newRow("selection over lines is wrapped whole")
        << TagRow{.size = "7",
                  .color = "#FFFFFF",
                  .text = "say\r\nhi there",
                  .selStart = 5,
                  .selLength = 2,
                  .expected = "say\r\n<FONT SIZE=7 COLOR=\"#FFFFFF\">hi</FONT> there"};
}

void TestFontDialog::tag()
{
    QFETCH(TagRow, row);
    const auto& [size, color, text, selStart, selLength, expected] = row;

    EditorFixture f;
    f.Start();
    f.SetDocument(text, selStart, selLength);
    // Puts the focus somewhere other than the text area, so that a dialog moving it there on OK
    // would be caught below.
    f.form1().menuBar()->setFocus();
    FontDialog& dialog = Open(f);
    // The list has an empty entry of its own, so an empty size skips the search and is typed. "+2"
    // is found and chosen by index, while "big one" gives -1 and is typed too.
    const int listed = size.isEmpty() ? -1 : dialog.Combo1->findText(size);
    if (listed >= 0)
        dialog.Combo1->setCurrentIndex(listed);
    else
        dialog.Combo1->setEditText(size);
    dialog.Text2->setText(color);
    dialog.Command2->click();

    QCOMPARE(f.text1().Text(), expected);
    // Though the text was selected before, no selection is left once the tag is in.
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    QCOMPARE(f.state().Modified, 1);
    // The focus stays where it was: the font dialog does not move it.
    QCOMPARE(f.form1().focusWidget(), f.form1().menuBar());
    // Checked without waiting: form4 must already be null when the click on Command2 returns.
    QVERIFY(!f.editor().form4);
}

void TestFontDialog::sizeListInItsOrder()
{
    EditorFixture f;
    f.Start();
    FontDialog& dialog = Open(f);
    // The empty entry comes first, then 7 down to 1, +1 up to +7 and -7 up to -1. The order is
    // compared as well as the contents.
    const QStringList expected{"",   "7",  "6",  "5",  "4",  "3",  "2",  "1",  "+1", "+2", "+3",
                               "+4", "+5", "+6", "+7", "-7", "-6", "-5", "-4", "-3", "-2", "-1"};
    QStringList entries;
    for (int i = 0; i < dialog.Combo1->count(); ++i)
        entries << dialog.Combo1->itemText(i);
    QCOMPARE(entries, expected);
    QVERIFY(dialog.Combo1->isEditable());
}

void TestFontDialog::pickerFillsTheColourBox()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("x", 0, 1);
    FontDialog& dialog = Open(f);
    dialog.Text2->setText("old");
    dialog.Command1->click();
    QCOMPARE(f.state().ColorTarget, 6);
    QWidget* picker = f.editor().form5;
    QVERIFY(picker && picker->isVisible());
    // Blue is left alone: "old" is no colour code, so the picker opened with its sliders at black.
    // 255, 128 and 0 then give #FF8000.
    picker->findChild<QScrollBar*>("HScroll1")->setValue(255);
    picker->findChild<QScrollBar*>("HScroll2")->setValue(128);
    picker->findChild<QPushButton*>("Command1")->click();
    QCOMPARE(dialog.Text2->text(), QStringLiteral("#FF8000"));

    // A code typed into the picker goes into the box exactly as typed.
    dialog.Command1->click();
    // OK closed the previous picker, so the pointer is fetched anew; the old one must not be used.
    picker = f.editor().form5;
    picker->findChild<QLineEdit*>("Text1")->setText("#abc");
    picker->findChild<QPushButton*>("Command1")->click();
    QCOMPARE(dialog.Text2->text(), QStringLiteral("#abc"));

    // Cancel in the picker leaves the box as it was.
    dialog.Command1->click();
    f.editor().form5->findChild<QPushButton*>("Command2")->click();
    QCOMPARE(dialog.Text2->text(), QStringLiteral("#abc"));

    // The "x" selected at the start is still what gets wrapped after three trips to the picker,
    // and the short code is not expanded to six digits.
    dialog.Command2->click();
    QCOMPARE(f.text1().Text(), QStringLiteral("<FONT SIZE= COLOR=\"#abc\">x</FONT>"));
}

void TestFontDialog::eachOpeningStartsFromTheInitialState_data()
{
    // The test fetches a column called closeBy, which this helper has to supply; its rows cover
    // both buttons that close the dialog.
    AddCloseButtonRows("Command2", "Command3");
}

void TestFontDialog::eachOpeningStartsFromTheInitialState()
{
    QFETCH(QString, closeBy);
    EditorFixture f;
    f.Start();
    // Leftover text that the first opening has to clear, so the check after it cannot pass by
    // accident.
    f.state().InputText = "left over";
    FontDialog* dialog = &Open(f);
    QCOMPARE(f.state().InputText, QString());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("フォントの色とサイズ"));
    // Centred on the screen.
    const QPoint offCentre = dialog->frameGeometry().center() - f.platform.screen.center();
    // The tolerance is for the horizontal and vertical offsets together: one pixel off in each
    // direction still passes.
    QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(QString::number(offCentre.manhattanLength())));
    dialog->Combo1->setEditText("+3");
    dialog->Text2->setText("#123456");
    // Changed after the load on purpose: if choosing the menu entry again loaded the dialog anew,
    // this text would be emptied.
    f.state().InputText = "typed meanwhile";
    // Bringing the open dialog forward is no new load.
    QCOMPARE(&Open(f), dialog);
    QCOMPARE(f.state().InputText, QStringLiteral("typed meanwhile"));
    dialog->findChild<QPushButton*>(closeBy)->click();

    // The pointer is taken again because the button closed the earlier dialog. The +3 and #123456
    // entered there must not turn up in this one.
    dialog = &Open(f);
    QCOMPARE(f.state().InputText, QString());
    QCOMPARE(dialog->Combo1->currentText(), QString());
    QCOMPARE(dialog->Text2->text(), QString());
}

QTEST_MAIN(TestFontDialog)
#include "tst_font_dialog.moc"

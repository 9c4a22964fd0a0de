// The body colours dialog on its own: the body tag its OK inserts, the
// picture option, the colour rows with the picker, and its ways of closing.
#include "dialogs/auto_page.h"
#include "dialogs/body_color_dialog.h"
#include "dialogs/browse_reference.h"
#include "dialogs/color_picker.h"
#include "editor_fixture.h"
#include "editor/palette_visibility.h"
#include "editor/text_area.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Runs the body colours dialog in a fresh EditorFixture for each test, opening it from the menu,
// from a palette button or by calling ShowBodyColorDialog. The tests then work its widgets as a
// user would and compare the document text, the colour samples and the palette's visibility. A
// _data slot fills the rows that the slot of the same name fetches, so column names and types must
// match in both. The editor's fcolor pointer tells whether the dialog still exists, and the tests
// wait for it to become null before they rely on the dialog being gone.
BodyColorDialog* Fcolor(EditorFixture& f) { return f.editor().fcolor.data(); }

// The label samples show a colour as their text, hence WindowText; the background row's Picture1
// is read through QPalette::Window instead.
QColor TextColor(QLabel* label) { return label->palette().color(QPalette::WindowText); }

// The line break is part of the tag: okInsertsBodyTag counts it when it works out the caret
// position.
const QString kDefaultBody =
    QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#00FF00\" VLINK=\"#FF0000\">\r\n");

}  // namespace

class TestBodyColorDialog : public QObject {
    Q_OBJECT
private slots:
    void opensAtInitialState();
    void okInsertsBodyTag_data();
    void okInsertsBodyTag();
    void previewShowsFieldCode_data();
    void previewShowsFieldCode();
    void pickerFillsRowAndPreview_data();
    void pickerFillsRowAndPreview();
    void closing_data();
    void closing();
    void openAgainKeepsContents();
};

void TestBodyColorDialog::opensAtInitialState()
{
    EditorFixture f;
    f.Start();
    // Checked before opening, so that the hidden palette afterwards is shown to come from the
    // dialog and not from the starting state.
    QVERIFY(PaletteVisible(f.editor()));
    QVERIFY(f.Trigger("背景とテキストの色"));
    BodyColorDialog* d = Fcolor(f);
    QVERIFY(d && d->isVisible());
    QVERIFY(!PaletteVisible(f.editor()));
    QCOMPARE(d->windowTitle(), QStringLiteral("背景とテキストの色"));
    const QStringList codes{d->Text1->text(), d->Text2->text(), d->Text3->text(), d->Text4->text(), d->Text5->text()};
    QCOMPARE(codes, (QStringList{"#FFFFFF", "#000000", "#0000FF", "#00FF00", "#FF0000"}));
    QVERIFY(!d->Check1->isChecked());
    QVERIFY(!d->fr->isEnabled() && !d->Text6->isEnabled() && !d->Command8->isEnabled());
    QVERIFY(d->Text6->text().isEmpty());
    QCOMPARE(d->Picture1->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(TextColor(d->Label6), QColor(0, 0, 255));
    QCOMPARE(TextColor(d->Label7), QColor(0, 255, 0));
    QCOMPARE(TextColor(d->Label8), QColor(255, 0, 0));
    // Every colour box is named by its row's label.
    QCOMPARE(d->Text4->accessibleName(), QStringLiteral("読み込み中リンク"));
    QCOMPARE(d->findChild<QLabel*>("Label4")->buddy(), d->Text4);

    // Ticking the picture option enables its controls; unticking keeps the name.
    d->Check1->click();
    QVERIFY(d->fr->isEnabled() && d->Text6->isEnabled() && d->Command8->isEnabled());
    d->Text6->setText("bg.gif");
    d->Check1->click();
    QVERIFY(!d->Text6->isEnabled());
    QCOMPARE(d->Text6->text(), QStringLiteral("bg.gif"));
}

void TestBodyColorDialog::okInsertsBodyTag_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("chosen");     // picked with the picture browse button; empty = none
    QTest::addColumn<QString>("textColor");  // typed into the text colour box; null = as it is
    QTest::addColumn<QString>("expected");

    QTest::newRow("initial colours") << false << QString() << QString() << kDefaultBody;
    // A ticked picture puts BACKGROUND in the place of BGCOLOR, so the two never appear together
    // in these rows. The drive path is rewritten as well: C:\web\img\bg.gif loses its drive
    // letter, gains ../../ and gets forward slashes.
    QTest::newRow("picture ticked and chosen")
        << true << R"(C:\web\img\bg.gif)" << QString()
        << "<BODY BACKGROUND=\"../../web/img/bg.gif\" TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#00FF00\" "
           "VLINK=\"#FF0000\">\r\n";
    // The tick alone decides which attribute is written: an empty file box gives BACKGROUND="" and
    // does not fall back to the colour.
    QTest::newRow("picture ticked, file box empty")
        << true << QString() << QString()
        << "<BODY BACKGROUND=\"\" TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#00FF00\" VLINK=\"#FF0000\">\r\n";
    // The blanks at both ends, the quote and the bracket all reach the tag, so the expected text
    // must not be tidied.
    QTest::newRow("typed value unchanged")
        << false << QString() << " red\"> "
        << "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\" red\"> \" LINK=\"#0000FF\" ALINK=\"#00FF00\" VLINK=\"#FF0000\">\r\n";
}

void TestBodyColorDialog::okInsertsBodyTag()
{
    QFETCH(bool, tick);
    QFETCH(QString, chosen);
    QFETCH(QString, textColor);
    QFETCH(QString, expected);

    EditorFixture f;
    f.Start();
    // Position 3 and length 3 select exactly "SEL", which the tag has to replace; the blanks on
    // either side must survive.
    f.SetDocument("ab SEL cd", 3, 3);
    QVERIFY(f.ClickPalette("mcoler"));
    BodyColorDialog* d = Fcolor(f);
    // The tick has to come first: Command8 is disabled without it, and click() on a disabled
    // button does nothing.
    if (tick)
        d->Check1->click();
    if (!chosen.isEmpty()) {
        // The answer is queued before the click because the file request is made and recorded
        // within it, as the very next check relies on.
        f.platform.AnswerOpenFile(chosen);
        d->Command8->click();
        QCOMPARE(f.platform.fileDialogs.last().request.filter, kPictureFilter);
    }
    // Testing for null and not for empty leaves room for a row that types an empty text; with
    // QString() the box keeps #000000.
    if (!textColor.isNull())
        d->Text2->setText(textColor);
    d->Command7->click();

    QCOMPARE(f.text1().Text(), "ab " + expected + " cd");
    // The caret ends up right behind the inserted tag: start 3 plus the tag's length, line break
    // included.
    QCOMPARE(f.text1().SelStart(), 3 + expected.size());
    QTRY_VERIFY(!f.editor().fcolor);
    QVERIFY(PaletteVisible(f.editor()));
    QCOMPARE(f.state().AutoCreating, 0);
}

void TestBodyColorDialog::previewShowsFieldCode_data()
{
    QTest::addColumn<bool>("throughPicker");  // typed into the picker's code box, else into the row
    QTest::addColumn<QString>("code");
    QTest::addColumn<QColor>("shown");  // the text colour sample afterwards
    QTest::newRow("code typed into the picker") << true << "#FF8000" << QColor(255, 128, 0);
    QTest::newRow("code typed into the row") << false << "#336699" << QColor(0x33, 0x66, 0x99);
    QTest::newRow("colour name typed into the row") << false << "red" << QColor(Qt::red);
    // The row takes the text although it is no colour, while the sample stays at the #336699 set
    // before the picker was opened.
    QTest::newRow("text that names no colour leaves the sample") << true << "赤" << QColor(0x33, 0x66, 0x99);
}

void TestBodyColorDialog::previewShowsFieldCode()
{
    QFETCH(bool, throughPicker);
    QFETCH(QString, code);
    QFETCH(QColor, shown);
    EditorFixture f;
    f.Start();
    ShowBodyColorDialog(f.editor());
    BodyColorDialog* d = Fcolor(f);
    // A code other than the initial #000000, so that a picker opening at black, or a sample
    // falling back to its start, would be noticed.
    d->Text2->setText("#336699");
    if (throughPicker) {
        d->Command3->click();
        auto* picker = qobject_cast<ColorPickerDialog*>(f.editor().form5.data());
        QCOMPARE(picker->Code(), QStringLiteral("#336699"));  // opened at the row's colour
        picker->findChild<QLineEdit*>("Text1")->setText(code);
        picker->findChild<QPushButton*>("Command1")->click();
        // Waits for the picker to go before the row and its sample are compared.
        QTRY_VERIFY(!f.editor().form5);
    } else {
        d->Text2->setText(code);
    }
    QCOMPARE(d->Text2->text(), code);
    QCOMPARE(TextColor(d->Label5), shown);
}

void TestBodyColorDialog::pickerFillsRowAndPreview_data()
{
    QTest::addColumn<QString>("browse");
    QTest::addColumn<int>("slot");
    // Slots run one behind the button names: Command2 belongs to slot 1, Command6 to slot 5.
    QTest::newRow("background") << "Command2" << 1;
    QTest::newRow("text") << "Command3" << 2;
    QTest::newRow("link") << "Command4" << 3;
    QTest::newRow("active link") << "Command5" << 4;
    QTest::newRow("visited link") << "Command6" << 5;
}

void TestBodyColorDialog::pickerFillsRowAndPreview()
{
    QFETCH(QString, browse);
    QFETCH(int, slot);
    EditorFixture f;
    f.Start();
    ShowBodyColorDialog(f.editor());
    BodyColorDialog* d = Fcolor(f);
    d->findChild<QPushButton*>(browse)->click();
    QCOMPARE(f.state().ColorTarget, slot);
    auto* picker = f.editor().form5.data();
    QVERIFY(picker && picker->isVisible());
    // Three different values expose swapped sliders: only red 12, green 34 and blue 56 in this
    // order give #123456.
    picker->findChild<QScrollBar*>("HScroll1")->setValue(0x12);
    picker->findChild<QScrollBar*>("HScroll2")->setValue(0x34);
    picker->findChild<QScrollBar*>("HScroll3")->setValue(0x56);
    picker->findChild<QPushButton*>("Command1")->click();
    QTRY_VERIFY(!f.editor().form5);

    const QList<QLineEdit*> fields{d->Text1, d->Text2, d->Text3, d->Text4, d->Text5};
    const QStringList initial{"#FFFFFF", "#000000", "#0000FF", "#00FF00", "#FF0000"};
    // The loop index is one less than the slot. For slot 3 only fields[2] may hold #123456, and
    // the other four must still show their initial codes.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(fields[i]->text(), i + 1 == slot ? QStringLiteral("#123456") : initial[i]);
    const QColor picked(0x12, 0x34, 0x56);
    // Slot 1 is previewed as a background, the others as label text. Subtracting 2 turns a slot
    // into a list index, so slot 4 reads index 2, Label7.
    if (slot == 1)
        QCOMPARE(d->Picture1->palette().color(QPalette::Window), picked);
    else
        QCOMPARE(TextColor(QList<QLabel*>{d->Label5, d->Label6, d->Label7, d->Label8}[slot - 2]), picked);
    // The picker's close brought the palette back while the dialog stays open.
    QVERIFY(PaletteVisible(f.editor()));
    QVERIFY(d->isVisible());
}

void TestBodyColorDialog::closing_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("toolboxOn");
    QTest::addColumn<bool>("paletteAfter");
    // Cancel brings the palette back whatever ToolboxOn says, whereas closing by the title bar
    // brings it back only when ToolboxOn is 1.
    QTest::newRow("cancel, switched on") << true << 1 << true;
    QTest::newRow("cancel shows the palette even when switched off") << true << 0 << true;
    QTest::newRow("title bar, switched on") << false << 1 << true;
    QTest::newRow("title bar, switched off") << false << 0 << false;
}

void TestBodyColorDialog::closing()
{
    QFETCH(bool, cancel);
    QFETCH(int, toolboxOn);
    QFETCH(bool, paletteAfter);
    EditorFixture f;
    f.Start();
    // Selects the "ee" of "keep", so the checks below would catch a close that replaced the text
    // or dropped the selection.
    f.SetDocument("keep", 1, 2);
    // Set after Start and before the dialog opens, so the row's value is in force for the whole
    // life of the dialog.
    f.state().ToolboxOn = toolboxOn;
    f.state().AutoCreating = 1;  // closing does not end an automatic creation
    ShowBodyColorDialog(f.editor());
    if (cancel)
        Fcolor(f)->Command1->click();
    else
        Fcolor(f)->close();
    QTRY_VERIFY(!f.editor().fcolor);
    QCOMPARE(f.text1().Text(), QStringLiteral("keep"));
    QCOMPARE(f.text1().SelLength(), 2);
    QCOMPARE(PaletteVisible(f.editor()), paletteAfter);
    QCOMPARE(f.state().AutoCreating, 1);
}

void TestBodyColorDialog::openAgainKeepsContents()
{
    EditorFixture f;
    f.Start();
    ShowBodyColorDialog(f.editor());
    BodyColorDialog* first = Fcolor(f);
    first->Text3->setText("#ABCDEF");
    QVERIFY(f.Trigger("背景とテキストの色"));
    // Comparing pointers shows that the menu brought back the same dialog and did not build a
    // second one holding the same text.
    QCOMPARE(Fcolor(f), first);
    QCOMPARE(first->Text3->text(), QStringLiteral("#ABCDEF"));

    // After a close, the next opening starts from the initial state.
    first->Command1->click();
    // The old dialog must be gone before the next opening, which would otherwise bring it forward
    // with its edited contents. From here on first must not be used.
    QTRY_VERIFY(!f.editor().fcolor);
    ShowBodyColorDialog(f.editor());
    QCOMPARE(Fcolor(f)->Text3->text(), QStringLiteral("#0000FF"));
}

QTEST_MAIN(TestBodyColorDialog)
#include "tst_body_color_dialog.moc"

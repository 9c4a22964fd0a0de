// The link dialog: address, keyword and frame target in, exact link tag around
// the selection out; InputText keeps the address; each opening starts empty.
#include "dialogs/link_dialog.h"
#include "editor_fixture.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// Checks what the link dialog makes of its boxes and of the document's selection. Each test starts
// a fixture, sets the document and selection first, and only then opens the dialog, since opening
// copies a selection within one line into Text4. The dialog lives in the editor's form8 slot,
// which is empty again after OK. The tag rows leave Text4 as filled and vary address, keyword and
// frame; the linkText rows keep the address fixed and vary Text4.
class TestLinkDialog : public QObject {
    Q_OBJECT
private slots:
    void tag_data();
    void tag();
    void linkText_data();
    void linkText();
    void eachOpeningStartsFromTheInitialState_data();
    void eachOpeningStartsFromTheInitialState();
};

namespace {

// The reference is good only while the dialog is open; after a close the tests look at form8 or
// call Open again.
LinkDialog& Open(EditorFixture& f) { return f.OpenByMenu<LinkDialog>("リンク", &Editor::form8); }

// What is typed into the dialog, the document it works on, and the document after OK.
struct TagRow {
    QString address{};
    QString keyword{};
    QString frame{};  // chosen from the list when it is there, else typed
    QString text{};
    // With both left at 0 the caret is at the start and nothing is selected.
    int selStart = 0;
    int selLength = 0;
    QString expected{};
};

}  // namespace

void TestLinkDialog::tag_data()
{
    QTest::addColumn<TagRow>("row");

    // Nothing is selected, so the two tags stand empty at the caret, between a and b.
    QTest::newRow("address only, nothing selected")
        << TagRow{.address = "b.html", .text = "ab", .selStart = 1, .expected = "a<A HREF=\"b.html\"></A>b"};
    QTest::newRow("selection wrapped")
        << TagRow{.address = "b.html",
                  .text = "go here",
                  .selStart = 3,
                  .selLength = 4,
                  .expected = "go <A HREF=\"b.html\">here</A>"};
    // The # is written only when there is a keyword, and does not need an address before it.
    QTest::newRow("keyword only starts with #")
        << TagRow{.keyword = "top", .text = "x", .selLength = 1, .expected = "<A HREF=\"#top\">x</A>"};
    QTest::newRow("address and keyword")
        << TagRow{.address = "b.html",
                  .keyword = "sec2",
                  .text = "x",
                  .selLength = 1,
                  .expected = "<A HREF=\"b.html#sec2\">x</A>"};
    // This name is in the combo box's list, so the test picks it by index instead of typing it.
    QTest::newRow("frame target _top")
        << TagRow{.address = "b.html",
                  .frame = "_top",
                  .text = "x",
                  .selLength = 1,
                  .expected = "<A HREF=\"b.html\" TARGET=\"_top\">x</A>"};
    QTest::newRow("all three parts")
        << TagRow{.address = "../../web/c.htm",
                  .keyword = "k",
                  .frame = "top",
                  .text = "x",
                  .selLength = 1,
                  .expected = "<A HREF=\"../../web/c.htm#k\" TARGET=\"top\">x</A>"};
    // The name is not in the list, so it takes the typed path. The document is empty, which leaves
    // the link text empty too.
    QTest::newRow("typed frame name")
        << TagRow{.address = "b.html", .frame = "main", .expected = "<A HREF=\"b.html\" TARGET=\"main\"></A>"};
    // HREF stays even when empty, while TARGET is dropped.
    QTest::newRow("all empty") << TagRow{.expected = "<A HREF=\"\"></A>"};
    QTest::newRow("values are neither trimmed nor escaped")
        << TagRow{.address = " a&b.html ",
                  .keyword = " k ",
                  .frame = " f ",
                  .expected = "<A HREF=\" a&b.html # k \" TARGET=\" f \"></A>"};
}

void TestLinkDialog::tag()
{
    QFETCH(TagRow, row);
    const auto& [address, keyword, frame, text, selStart, selLength, expected] = row;

    EditorFixture f;
    f.Start();
    f.SetDocument(text, selStart, selLength);
    f.form1().menuBar()->setFocus();
    LinkDialog& dialog = Open(f);
    dialog.Text1->setText(address);
    dialog.Text3->setText(keyword);
    // An empty frame name counts as not listed, so it is written into the edit field as empty text
    // instead of selecting an entry.
    const int listed = frame.isEmpty() ? -1 : dialog.Combo1->findText(frame);
    if (listed >= 0)
        dialog.Combo1->setCurrentIndex(listed);
    else
        dialog.Combo1->setEditText(frame);
    dialog.Command2->click();

    f.VerifyInsertedAtCaret(text, selStart, selLength, expected);
    // Only the address is kept: for b.html with the keyword sec2, InputText is b.html without the
    // #sec2.
    QCOMPARE(f.state().InputText, address);
    // The link dialog gives the text area the focus.
    QCOMPARE(f.form1().focusWidget(), &f.text1());
    QVERIFY(!f.editor().form8);
}

void TestLinkDialog::linkText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("filled");  // the link text when the dialog opens
    QTest::addColumn<QString>("typed");   // null: left as filled
    QTest::addColumn<QString>("expected");
    QTest::newRow("selection fills the field and is wrapped")
        << "go here" << 3 << 4 << "here" << QString() << "go <A HREF=\"b.html\">here</A>";
    QTest::newRow("edited text replaces the selection")
        << "go here" << 3 << 4 << "here" << "ここ" << "go <A HREF=\"b.html\">ここ</A>";
    QTest::newRow("typed text with nothing selected")
        << "ab" << 1 << 0 << "" << "次へ" << "a<A HREF=\"b.html\">次へ</A>b";
    // An empty field means the selection is used; it does not delete the selected word.
    QTest::newRow("emptied field wraps the selection as it stands")
        << "go here" << 3 << 4 << "here" << "" << "go <A HREF=\"b.html\">here</A>";
    // The line break counts as two characters, so a length of 4 covers the whole text. The field
    // opens empty, yet the selection is still wrapped in full.
    QTest::newRow("selection over lines is not put into the field")
        << "a\r\nb" << 0 << 4 << "" << QString() << "<A HREF=\"b.html\">a\r\nb</A>";
}

void TestLinkDialog::linkText()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, filled);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    EditorFixture f;
    f.Start();
    f.SetDocument(text, selStart, selLength);
    LinkDialog& dialog = Open(f);
    // Has to be checked before anything is typed, as it is about what the opening itself put
    // there.
    QCOMPARE(dialog.Text4->text(), filled);
    QCOMPARE(dialog.Text4->accessibleName(), QStringLiteral("リンクの文字"));
    // Null and empty differ here: QString() leaves the field as filled, while "" is an empty but
    // not null string and clears it.
    if (!typed.isNull())
        dialog.Text4->setText(typed);
    dialog.Text1->setText("b.html");
    dialog.Command2->click();
    QCOMPARE(f.text1().Text(), expected);
    // The selection is gone after the insertion, also in the rows that started with one.
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    QVERIFY(!f.editor().form8);
}

void TestLinkDialog::eachOpeningStartsFromTheInitialState_data()
{
    // OK is Command2 and cancel is Command3 here, the other way round from the image dialog.
    AddCloseButtonRows("Command2", "Command3");
}

void TestLinkDialog::eachOpeningStartsFromTheInitialState()
{
    QFETCH(QString, closeBy);
    EditorFixture f;
    f.Start();
    LinkDialog* dialog = &Open(f);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("リンク"));
    dialog->Text1->setText("a.html");
    dialog->Text3->setText("k");
    // Index 1 is _top, so a frame choice that survived the close would show in currentText below.
    dialog->Combo1->setCurrentIndex(1);
    dialog->findChild<QPushButton*>(closeBy)->click();

    dialog = &Open(f);
    QCOMPARE(dialog->Text1->text(), QString());
    QCOMPARE(dialog->Text3->text(), QString());
    // The list has two entries, but none is chosen when the dialog opens.
    QCOMPARE(dialog->Combo1->currentText(), QString());
    QCOMPARE(dialog->Combo1->count(), 2);
    QCOMPARE(dialog->Combo1->itemText(0), QStringLiteral("top"));
    QCOMPARE(dialog->Combo1->itemText(1), QStringLiteral("_top"));
    QVERIFY(dialog->Combo1->isEditable());
}

// Each of these test files defines its own main this way, so each is built as a separate program.
QTEST_MAIN(TestLinkDialog)
#include "tst_link_dialog.moc"

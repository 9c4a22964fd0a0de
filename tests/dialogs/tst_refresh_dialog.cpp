// The dynamic document dialog: seconds and next file in, exact refresh tag in
// place of the selection out, focus left where it was; the next-file option
// and what it enables; each opening starts afresh.
#include "dialogs/refresh_dialog.h"
#include "editor_fixture.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// Checks the refresh tag built from the seconds in Text2 and, when Check1 is ticked, the file in
// Text1. Each test opens the dialog from the menu on a fresh fixture and finds it in the editor's
// form10 slot, which is empty again after OK. The tests also hold the dialog to leaving things
// alone: after OK, InputText and the focus must be as they were before it opened.
class TestRefreshDialog : public QObject {
    Q_OBJECT
private slots:
    void tag_data();
    void tag();
    void nextFileOptionEnablesTheFileControls();
    void eachOpeningStartsFromTheInitialState_data();
    void eachOpeningStartsFromTheInitialState();
};

namespace {

// Both the menu caption and the slot must belong to the same dialog, since the result is handed
// back as a RefreshDialog.
RefreshDialog& Open(EditorFixture& f) { return f.OpenByMenu<RefreshDialog>("ダイナミックドキュメント", &Editor::form10); }

// What is typed into the dialog, the document it works on, and the document after OK.
struct TagRow {
    QString seconds{};
    QString file{};
    // 0 leaves the option unticked, 1 ticks it, and 2 ticks and unticks it again.
    int clicks = 0;  // clicks on the next-file option
    QString text{};
    int selStart = 0;
    int selLength = 0;
    QString expected{};
};

}  // namespace

void TestRefreshDialog::tag_data()
{
    QTest::addColumn<TagRow>("row");

    // The common start of each tag, ending inside the CONTENT value; a row adds the seconds, an
    // optional URL part and the closing quote and bracket.
    const QString head = QStringLiteral("<META HTTP-EQUIV=\"Refresh\" CONTENT=\"");
    QTest::newRow("seconds alone") << TagRow{.seconds = "5", .expected = head + "5\">"};
    QTest::newRow("with the next file")
        << TagRow{.seconds = "5", .file = "next.html", .clicks = 1, .expected = head + "5;URL=next.html\">"};
    // The tick alone brings in ;URL=, whether or not a file is given.
    QTest::newRow("ticked with an empty file")
        << TagRow{.seconds = "5", .clicks = 1, .expected = head + "5;URL=\">"};
    // The second click takes the URL part out again although Text1 has been filled.
    QTest::newRow("file chosen then unticked")
        << TagRow{.seconds = "5", .file = "next.html", .clicks = 2, .expected = head + "5\">"};
    // The seconds are not checked: an empty box gives an empty CONTENT, and the next row shows
    // words and spaces going in unchanged.
    QTest::newRow("empty seconds") << TagRow{.expected = head + "\">"};
    QTest::newRow("values go in as typed")
        << TagRow{.seconds = " ten ",
                  .file = " n.htm ",
                  .clicks = 1,
                  .expected = head + " ten ;URL= n.htm \">"};
    // The selection covers positions 2 to 4, the word OLD, and the spaces on both sides stay.
    QTest::newRow("replaces the selection")
        << TagRow{.seconds = "3",
                  .text = "a OLD b",
                  .selStart = 2,
                  .selLength = 3,
                  .expected = "a " + head + "3\"> b"};
    QTest::newRow("at the caret")
        << TagRow{.seconds = "3", .text = "ab", .selStart = 1, .expected = "a" + head + "3\">b"};
}

void TestRefreshDialog::tag()
{
    QFETCH(TagRow, row);
    const auto& [seconds, file, clicks, text, selStart, selLength, expected] = row;

    EditorFixture f;
    f.Start();
    f.SetDocument(text, selStart, selLength);
    // This focus is the one expected back at the end: the dialog must not move it to the text area
    // as the link dialog does.
    f.form1().menuBar()->setFocus();
    // A marker value, so that any write to InputText by the dialog would be noticed.
    f.state().InputText = "untouched";
    RefreshDialog& dialog = Open(f);
    dialog.Text2->setText(seconds);
    for (int i = 0; i < clicks; ++i) {
        dialog.Check1->click();
        // The file is entered after the first click, when the box has become enabled. With no
        // clicks the loop does not run and the file is never entered.
        if (i == 0)
            dialog.Text1->setText(file);
    }
    dialog.Command3->click();

    f.VerifyInsertedAtCaret(text, selStart, selLength, expected);
    QCOMPARE(f.state().InputText, QStringLiteral("untouched"));
    QCOMPARE(f.form1().focusWidget(), f.form1().menuBar());
    QVERIFY(!f.editor().form10);
}

void TestRefreshDialog::nextFileOptionEnablesTheFileControls()
{
    EditorFixture f;
    f.Start();
    RefreshDialog& dialog = Open(f);
    // The frame, the file box and the browse button are the controls that follow the option; the
    // seconds box, checked below, does not.
    const QList<QWidget*> controls{dialog.fr, dialog.Text1, dialog.Command1};
    for (QWidget* control : controls)
        QVERIFY(!control->isEnabled());
    QVERIFY(dialog.Text2->isEnabled());

    dialog.Check1->click();
    for (QWidget* control : controls)
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    dialog.Text1->setText("next.html");

    dialog.Check1->click();
    for (QWidget* control : controls)
        QVERIFY(!control->isEnabled());
    // Unticking disables the box but keeps its text, so ticking again would not lose the file
    // name.
    QCOMPARE(dialog.Text1->text(), QStringLiteral("next.html"));
}

void TestRefreshDialog::eachOpeningStartsFromTheInitialState_data()
{
    // OK first, then cancel: the dialog must start afresh whichever of the two closed it.
    AddCloseButtonRows("Command3", "Command2");
}

void TestRefreshDialog::eachOpeningStartsFromTheInitialState()
{
    QFETCH(QString, closeBy);
    EditorFixture f;
    f.Start();
    RefreshDialog* dialog = &Open(f);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("ダイナミックドキュメント"));
    dialog->Text2->setText("5");
    // Ticked before the file is entered, so the second opening has to undo the tick, the text and
    // the enabling.
    dialog->Check1->click();
    dialog->Text1->setText("n.html");
    dialog->findChild<QPushButton*>(closeBy)->click();

    dialog = &Open(f);
    QCOMPARE(dialog->Text2->text(), QString());
    QVERIFY(dialog->Text2->alignment() & Qt::AlignRight);
    QVERIFY(!dialog->Check1->isChecked());
    QCOMPARE(dialog->Text1->text(), QString());
    QVERIFY(!dialog->Text1->isEnabled() && !dialog->Command1->isEnabled() && !dialog->fr->isEnabled());
}

// Creates the QApplication and runs the slots of the test class; the moc file below has to be in
// this source file, where the class is declared.
QTEST_MAIN(TestRefreshDialog)
#include "tst_refresh_dialog.moc"

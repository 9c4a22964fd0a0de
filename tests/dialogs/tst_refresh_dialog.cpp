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

RefreshDialog& Open(EditorFixture& f) { return f.OpenByMenu<RefreshDialog>("ダイナミックドキュメント", &Editor::form10); }

}  // namespace

void TestRefreshDialog::tag_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("clicks");  // clicks on the next-file option
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("expected");

    const QString head = QStringLiteral("<META HTTP-EQUIV=\"Refresh\" CONTENT=\"");
    QTest::newRow("seconds alone") << "5" << "" << 0 << "" << 0 << 0 << head + "5\">";
    QTest::newRow("with the next file") << "5" << "next.html" << 1 << "" << 0 << 0 << head + "5;URL=next.html\">";
    QTest::newRow("ticked with an empty file") << "5" << "" << 1 << "" << 0 << 0 << head + "5;URL=\">";
    QTest::newRow("file chosen then unticked") << "5" << "next.html" << 2 << "" << 0 << 0 << head + "5\">";
    QTest::newRow("empty seconds") << "" << "" << 0 << "" << 0 << 0 << head + "\">";
    QTest::newRow("values go in as typed") << " ten " << " n.htm " << 1 << "" << 0 << 0
                                           << head + " ten ;URL= n.htm \">";
    QTest::newRow("replaces the selection") << "3" << "" << 0 << "a OLD b" << 2 << 3 << "a " + head + "3\"> b";
    QTest::newRow("at the caret") << "3" << "" << 0 << "ab" << 1 << 0 << "a" + head + "3\">b";
}

void TestRefreshDialog::tag()
{
    QFETCH(QString, seconds);
    QFETCH(QString, file);
    QFETCH(int, clicks);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, expected);

    EditorFixture f;
    f.Start();
    f.SetDocument(text, selStart, selLength);
    f.form1().menuBar()->setFocus();
    f.state().InputText = "untouched";
    RefreshDialog& dialog = Open(f);
    dialog.Text2->setText(seconds);
    for (int i = 0; i < clicks; ++i) {
        dialog.Check1->click();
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
    QCOMPARE(dialog.Text1->text(), QStringLiteral("next.html"));
}

void TestRefreshDialog::eachOpeningStartsFromTheInitialState_data()
{
    QTest::addColumn<QString>("closeBy");
    QTest::newRow("closed by OK") << "Command3";
    QTest::newRow("closed by cancel") << "Command2";
}

void TestRefreshDialog::eachOpeningStartsFromTheInitialState()
{
    QFETCH(QString, closeBy);
    EditorFixture f;
    f.Start();
    RefreshDialog* dialog = &Open(f);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("ダイナミックドキュメント"));
    dialog->Text2->setText("5");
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

QTEST_MAIN(TestRefreshDialog)
#include "tst_refresh_dialog.moc"

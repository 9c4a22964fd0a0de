// The table dialog: inputs in, exact table out, caret in the first cell, one
// undo step; the palette while it is open and after every close.
#include "dialogs/table_dialog.h"
#include "editor_fixture.h"
#include "editor/palette_visibility.h"
#include "editor/text_area.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Opens the dialog through its menu entry and returns the one held in formTable.
TableDialog& Open(EditorFixture& f) { return f.OpenByMenu<TableDialog>("表の作成", &Editor::formTable); }

}  // namespace

// Sets the spin boxes and check boxes of the table dialog, presses a button, and compares the
// document, the caret and the palette. After a close the tests wait for the formTable slot to
// empty instead of reading it at once.
class TestTableDialog : public QObject {
    Q_OBJECT
private slots:
    void table_data();
    void table();
    void initialStateAndLimits();
    void paletteOnEveryClose_data();
    void paletteOnEveryClose();
};

void TestTableDialog::table_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("heading");
    QTest::addColumn<bool>("border");
    // Used only when border is true; the row without a border carries a 1 that is never set.
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");  // inserted into "ab" at 1
    QTest::addColumn<int>("caret");

    // The caret sum is 1 for the a, 20 for the TABLE line with its line break, and 8 for the first
    // TR and TD, which gives 29, between the first cell's tags.
    QTest::newRow("default 3 x 3 with border")
        << 3 << 3 << false << true << 1
        << "a<TABLE BORDER=\"1\">\r\n"
           "<TR><TD></TD><TD></TD><TD></TD></TR>\r\n"
           "<TR><TD></TD><TD></TD><TD></TD></TR>\r\n"
           "<TR><TD></TD><TD></TD><TD></TD></TR>\r\n"
           "</TABLE>\r\nb"
        << 1 + 20 + 8;
    // Only the first row gets TH cells. Without the border attribute the TABLE line has 9
    // characters, so the caret is at 18.
    QTest::newRow("heading row, no border")
        << 2 << 2 << true << false << 1
        << "a<TABLE>\r\n<TR><TH></TH><TH></TH></TR>\r\n<TR><TD></TD><TD></TD></TR>\r\n</TABLE>\r\nb"
        << 1 + 9 + 8;
    // With a single row the heading takes the whole table, and no TD is written.
    QTest::newRow("one cell, wide border") << 1 << 1 << true << true << 5
                                           << "a<TABLE BORDER=\"5\">\r\n<TR><TH></TH></TR>\r\n</TABLE>\r\nb"
                                           << 1 + 20 + 8;
}

void TestTableDialog::table()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(bool, heading);
    QFETCH(bool, border);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QFETCH(int, caret);

    EditorFixture f;
    f.Start();
    f.SetDocument("ab", 1, 0);
    // Cleared first, so the 1 expected below must come from the insertion.
    f.state().Modified = 0;
    TableDialog& dialog = Open(f);
    dialog.Rows->setValue(rows);
    dialog.Columns->setValue(columns);
    dialog.HeadingRow->setChecked(heading);
    dialog.Border->setChecked(border);
    if (border)
        dialog.BorderWidth->setValue(width);
    dialog.Ok->click();

    QCOMPARE(f.text1().Text(), expected);
    QCOMPARE(f.text1().SelStart(), qsizetype(caret));
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    QCOMPARE(f.state().Modified, 1);
    QVERIFY(f.text1().hasFocus());
    // Keeps processing events until the slot is empty or the waiting time runs out.
    QTRY_VERIFY(!f.editor().formTable);
    // One undo takes the whole table back.
    f.text1().Undo();
    QCOMPARE(f.text1().Text(), QStringLiteral("ab"));
}

void TestTableDialog::initialStateAndLimits()
{
    EditorFixture f;
    f.Start();
    TableDialog& dialog = Open(f);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("表の作成"));
    QCOMPARE(dialog.Rows->value(), 3);
    QCOMPARE(dialog.Columns->value(), 3);
    QVERIFY(!dialog.HeadingRow->isChecked());
    QVERIFY(dialog.Border->isChecked());
    QCOMPARE(dialog.BorderWidth->value(), 1);
    QCOMPARE(dialog.Rows->accessibleName(), QStringLiteral("行数"));
    QCOMPARE(dialog.Columns->accessibleName(), QStringLiteral("列数"));
    // Counts stay within 1 to 50; the width goes with the border.
    dialog.Rows->setValue(0);
    dialog.Columns->setValue(51);
    // QSpinBox::setValue moves a value outside the range to the nearest limit: 0 becomes 1 and 51
    // becomes 50.
    QCOMPARE(dialog.Rows->value(), 1);
    QCOMPARE(dialog.Columns->value(), 50);
    dialog.Border->setChecked(false);
    QVERIFY(!dialog.BorderWidth->isEnabled());
    dialog.Border->setChecked(true);
    QVERIFY(dialog.BorderWidth->isEnabled());
}

void TestTableDialog::paletteOnEveryClose_data()
{
    QTest::addColumn<QString>("closeBy");  // a button, or "title bar"
    QTest::addColumn<int>("toolboxOn");
    // Three ways to close times two palette settings gives six rows.
    for (const char* by : {"Ok", "Cancel", "title bar"}) {
        QTest::addRow("%s, switched on", by) << by << 1;
        QTest::addRow("%s, switched off", by) << by << 0;
    }
}

void TestTableDialog::paletteOnEveryClose()
{
    QFETCH(QString, closeBy);
    QFETCH(int, toolboxOn);
    EditorFixture f;
    f.Start();
    // Set before the dialog opens, because the close must bring back what this switch says.
    f.state().ToolboxOn = toolboxOn;
    TableDialog& dialog = Open(f);
    QVERIFY(!PaletteVisible(f.editor()));  // hidden while the dialog is open
    // close() stands for the title bar's button and goes past both OK and Cancel.
    if (closeBy == "title bar")
        dialog.close();
    else
        dialog.findChild<QPushButton*>(closeBy)->click();
    QTRY_VERIFY(!f.editor().formTable);
    // A palette that was switched on returns; one that was switched off must stay hidden.
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn == 1);
}

// Provides the program's main and the QApplication the dialogs need.
QTEST_MAIN(TestTableDialog)
#include "tst_table_dialog.moc"

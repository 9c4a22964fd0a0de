// The ruby dialog: the base text comes from the selection, the reading is
// typed; the ruby with its fallback parentheses replaces the base text, and
// one Undo takes it back.
#include "dialogs/ruby_dialog.h"
#include "editor_fixture.h"
#include "editor/text_area.h"
#include "shell/main_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Checks how the ruby dialog turns a base text and a reading into markup. The ruby test takes rows
// of document, selection and typed texts, presses OK and compares the text, the caret, the
// modified state and the result of Undo. The focus test opens the dialog with and without a
// selection and looks at which box is ready for typing. Both go through a fresh editor fixture,
// with the selection set before the dialog opens because the base box is filled from it.
class TestRubyDialog : public QObject {
    Q_OBJECT
private slots:
    void ruby_data();
    void ruby();
    void focusGoesToTheBoxLeftToFill_data();
    void focusGoesToTheBoxLeftToFill();
};

namespace {

// One run of ruby(). A row that leaves out openedWith expects the base box to open empty.
struct RubyRow {
    QString text{};
    int selStart = 0;
    int selLength = 0;
    QString base = QStringLiteral("=");  // "=" keeps what the dialog opened with
    QString reading{};
    QString openedWith{};  // the base box as the dialog opened
    QString expected{};
    int caret = 0;
};

// The upper-case result shared by the rows whose page has no tags of its own. It is 47 characters
// long, and the rows add its size to the position where it starts to get the caret.
const QString kRuby = QStringLiteral("<RUBY>漢字<RP>(</RP><RT>かんじ</RT><RP>)</RP></RUBY>");

}  // namespace

void TestRubyDialog::ruby_data()
{
    QTest::addColumn<RubyRow>("row");
    QTest::newRow("the selection is the base text")
        << RubyRow{.text = "この漢字を",
                   .selStart = 2,
                   .selLength = 2,
                   .reading = "かんじ",
                   .openedWith = "漢字",
                   .expected = "この" + kRuby + "を",
                   .caret = 2 + int(kRuby.size())};
    QTest::newRow("nothing selected: both typed")
        << RubyRow{.text = "ab",
                   .selStart = 1,
                   .base = "漢字",
                   .reading = "かんじ",
                   .expected = "a" + kRuby + "b",
                   .caret = 1 + int(kRuby.size())};
    // The box opens with the one selected character, but the two typed over it are what count:
    // they replace the selection, and the caret ends at 1 + 47 = 48.
    QTest::newRow("the base edited in the box replaces the selection")
        << RubyRow{.text = "[漢]",
                   .selStart = 1,
                   .selLength = 1,
                   .base = "漢字",
                   .reading = "かんじ",
                   .openedWith = "漢",
                   .expected = "[" + kRuby + "]",
                   .caret = 1 + int(kRuby.size())};
    QTest::newRow("lower-case page: the tags follow, the texts stay")
        << RubyRow{.text = "<p>HTML</p>",
                   .selStart = 3,
                   .selLength = 4,
                   .reading = "Hyper Text",
                   .openedWith = "HTML",
                   .expected = "<p><ruby>HTML<rp>(</rp><rt>Hyper Text</rt><rp>)</rp></ruby></p>",
                   .caret = 59};
    // The selection covers all 4 characters, line break included, and the base box still opens
    // empty. The ruby is added behind the selected text instead of replacing it, so the caret is 4
    // + 47 = 51.
    QTest::newRow("a selection over lines is kept, the ruby after it")
        << RubyRow{.text = "a\r\nb",
                   .selLength = 4,
                   .base = "漢字",
                   .reading = "かんじ",
                   .expected = "a\r\nb" + kRuby,
                   .caret = 4 + int(kRuby.size())};
}

void TestRubyDialog::ruby()
{
    QFETCH(RubyRow, row);
    EditorFixture f;
    f.Start();
    f.SetDocument(row.text, row.selStart, row.selLength);
    // Reset before the dialog opens, so the 1 checked after OK is the insertion's doing.
    f.state().Modified = 0;
    RubyDialog& dialog = f.OpenByMenu<RubyDialog>("HTML5ルビ", &Editor::formRuby);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ルビ"));
    QCOMPARE(dialog.Text1->text(), row.openedWith);
    QCOMPARE(dialog.Text2->text(), QString());
    // An empty base would clear the box, which is why keeping its contents needs a marker of its
    // own.
    if (row.base != "=")
        dialog.Text1->setText(row.base);
    dialog.Text2->setText(row.reading);
    dialog.Command1->click();

    QCOMPARE(f.text1().Text(), row.expected);
    QCOMPARE(f.text1().SelStart(), qsizetype(row.caret));
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    QCOMPARE(f.state().Modified, 1);
    QCOMPARE(f.form1().focusWidget(), &f.text1());
    // The slot is already empty when the click returns, so the dialog is not used after this
    // point.
    QVERIFY(!f.editor().formRuby);

    // One Undo must remove the tags, the reading and any edit to the base text together.
    QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(f.text1().Text(), row.text);
}

void TestRubyDialog::focusGoesToTheBoxLeftToFill_data()
{
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("focused");
    // A length of 2 selects the whole document, so the base is filled in and the reading is what
    // is left to type.
    QTest::newRow("base from the selection: the reading") << 2 << "Text2";
    QTest::newRow("nothing selected: the base") << 0 << "Text1";
}

void TestRubyDialog::focusGoesToTheBoxLeftToFill()
{
    QFETCH(int, selLength);
    QFETCH(QString, focused);
    EditorFixture f;
    f.Start();
    f.SetDocument("漢字", 0, selLength);
    RubyDialog& dialog = f.OpenByMenu<RubyDialog>("HTML5ルビ", &Editor::formRuby);
    // This asks the dialog which of its own children has the focus, which does not depend on the
    // window being the active one on the desktop.
    QCOMPARE(dialog.focusWidget()->objectName(), focused);
}

QTEST_MAIN(TestRubyDialog)
#include "tst_ruby_dialog.moc"

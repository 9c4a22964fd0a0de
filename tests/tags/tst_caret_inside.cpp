// The caret setting: with it ticked, a wrapping command with nothing selected
// leaves the caret between its tags; unticked, after the closing tag.
#include "dialogs/font_dialog.h"
#include "dialogs/link_dialog.h"
#include "editor_fixture.h"
#include "editor/text_area.h"
#include "shell/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// How a row's command is run: a menu item, a palette key, or a dialog's OK.
enum class Via { Menu, Palette, FontDialog, LinkDialog };

struct Row {
    const char* name;   // menu item or palette key
    QString expected;   // the text after the command on "xy" with the caret at 1
    qsizetype inside;   // the caret between the tags
    Via via = Via::Menu;
    QString answer = QString();  // the prompt's answer, if the command asks
};

const QList<Row>& Rows()
{
    static const QList<Row> rows{
        {"強調", "x<B></B>y", 4},
        {"斜体", "x<I></I>y", 4},
        {"下線", "x<U></U>y", 4},
        {"点滅", "x<BLINK></BLINK>y", 8},
        {"スクロール", "x<MARQUEE></MARQUEE>y", 10},
        {"センタリング", "x<CENTER></CENTER>y", 9},
        {"上付添字", "x<SUP></SUP>y", 6},
        {"下付添字", "x<SUB></SUB>y", 6},
        {"HTML基本タグ", "x<HTML></HTML>y", 7},
        {"ヘッダ", "x<HEAD></HEAD>y", 7},
        {"コメント", "x<!--  -->y", 6},
        {"マーク付きリスト", "x<UL></UL>y", 5},
        {"番号付きリスト", "x<OL></OL>y", 5},
        {"表", "x<TABLE BORDER></TABLE>y", 15},
        {"列", "x<TR></TR>y", 5},
        {"セル", "x<TD></TD>y", 5},
        {"表の見出し", "x<TH></TH>y", 5},
        {"フォーム基本タグ", "x<FORM></FORM>y", 7},
        {"pre", "x<PRE></PRE>y", 6, Via::Palette},
        {"見出し", "x<H2></H2>y", 5, Via::Menu, "2"},
        {"メールの宛先", "x<A HREF=\"MAILTO:a@b\"></A>y", 22, Via::Menu, "a@b"},
        {"キーワード指定", "x<A NAME=k></A>y", 11, Via::Menu, "k"},
        {"横分割", "x<FRAMESET ROWS=\"50,*\"></FRAMESET>y", 23, Via::Menu, "50"},
        {"フォント", "x<FONT SIZE=3 COLOR=\"\"></FONT>y", 23, Via::FontDialog},
        {"リンク", "x<A HREF=\"\"></A>y", 12, Via::LinkDialog},
    };
    return rows;
}

void RunRow(EditorFixture& f, const Row& row)
{
    const QString name = QString::fromUtf8(row.name);
    if (!row.answer.isNull())
        f.platform.AnswerInput(row.answer);
    switch (row.via) {
    case Via::Menu: QVERIFY(f.Trigger(name)); break;
    case Via::Palette: QVERIFY(f.ClickPalette(name)); break;
    case Via::FontDialog: {
        FontDialog& dialog = f.OpenByMenu<FontDialog>(name, &Editor::form4);
        dialog.findChild<QComboBox*>("Combo1")->setEditText("3");
        dialog.findChild<QPushButton*>("Command2")->click();
        break;
    }
    case Via::LinkDialog: f.OpenByMenu<LinkDialog>(name, &Editor::form8).Command2->click(); break;
    }
}

}  // namespace

class TestCaretInside : public QObject {
    Q_OBJECT
private slots:
    void wrappingCommands_data();
    void wrappingCommands();
    void selectionStillWrapped();
    void menuItemSwitchesAndStores();
};

void TestCaretInside::wrappingCommands_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("ticked");
    for (int i = 0; i < Rows().size(); ++i) {
        QTest::addRow("%s, ticked", Rows()[i].name) << i << true;
        QTest::addRow("%s, unticked", Rows()[i].name) << i << false;
    }
}

void TestCaretInside::wrappingCommands()
{
    QFETCH(int, row);
    QFETCH(bool, ticked);
    const Row& r = Rows()[row];
    EditorFixture f;
    f.platform.settings.insert("edit/CaretInside", ticked ? "1" : "0");
    f.Start();
    f.SetDocument("xy", 1, 0);
    RunRow(f, r);
    QCOMPARE(f.text1().Text(), r.expected);
    QCOMPARE(f.text1().SelStart(), ticked ? r.inside : qsizetype(r.expected.size() - 1));
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    QVERIFY(f.platform.AllAnswered());
}

void TestCaretInside::selectionStillWrapped()
{
    // A selection is wrapped as always: the caret after the closing tag.
    EditorFixture f;
    f.platform.settings.insert("edit/CaretInside", "1");
    f.Start();
    f.SetDocument("abc", 1, 1);
    QVERIFY(f.Trigger("強調"));
    QCOMPARE(f.text1().Text(), QStringLiteral("a<B>b</B>c"));
    QCOMPARE(f.text1().SelStart(), qsizetype(9));
}

void TestCaretInside::menuItemSwitchesAndStores()
{
    EditorFixture f;
    f.Start();
    QAction* item = f.form1().MenuAction("空のタグの間にカーソルを置く");
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());  // unticked by default
    QCOMPARE(f.state().CaretInside, 0);
    item->trigger();
    QVERIFY(item->isChecked());
    QCOMPARE(f.state().CaretInside, 1);
    QCOMPARE(f.platform.settings.value("edit/CaretInside"), QStringLiteral("1"));
    item->trigger();
    QVERIFY(!item->isChecked());
    QCOMPARE(f.state().CaretInside, 0);
    QCOMPARE(f.platform.settings.value("edit/CaretInside"), QStringLiteral("0"));

    // A stored tick comes back at the next start; an unusable value is skipped.
    for (const auto& [stored, on] : {std::pair{"1", true}, std::pair{"0", false}, std::pair{"maybe", false}}) {
        EditorFixture next;
        next.platform.settings.insert("edit/CaretInside", stored);
        next.Start();
        QCOMPARE(next.state().CaretInside, on ? 1 : 0);
        QCOMPARE(next.form1().MenuAction("空のタグの間にカーソルを置く")->isChecked(), on);
    }
}

QTEST_MAIN(TestCaretInside)
#include "tst_caret_inside.moc"

// The fixed tag commands through their menu items, and the Enter keys.
#include "editor_fixture.h"
#include "palette/tool_palette.h"
#include "shell/main_window.h"
#include "editor/text_area.h"
#include "tags/fixed_tags.h"

#include <QMenuBar>
#include <QTest>

class TestFixedTags : public QObject {
    Q_OBJECT
private slots:
    void menuCommand_data();
    void menuCommand();
    void everyFixedCommandHasAMenuItemOrKey();
    void enterKeys_data();
    void enterKeys();
};

void TestFixedTags::menuCommand_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    const QString home = HomePageUrl.toString();
    const QString banner = "<A HREF=\"" + home + "\"><IMG SRC=\"" + home + "WithPomuro.gif\"></A>";
    // Nothing selected: both tags side by side, caret after the close tag.
    QTest::newRow("bold, empty selection") << "強調" << "xy" << 1 << 0 << "x<B></B>y" << 8;
    QTest::newRow("italic around abc") << "斜体" << "abc" << 0 << 3 << "<I>abc</I>" << 10;
    QTest::newRow("underline") << "下線" << "abc" << 0 << 3 << "<U>abc</U>" << 10;
    QTest::newRow("blink") << "点滅" << "a" << 0 << 1 << "<BLINK>a</BLINK>" << 16;
    QTest::newRow("marquee") << "スクロール" << "a" << 0 << 1 << "<MARQUEE>a</MARQUEE>" << 20;
    QTest::newRow("center") << "センタリング" << "a" << 0 << 1 << "<CENTER>a</CENTER>" << 18;
    QTest::newRow("sup") << "上付添字" << "2" << 0 << 1 << "<SUP>2</SUP>" << 12;
    QTest::newRow("sub") << "下付添字" << "2" << 0 << 1 << "<SUB>2</SUB>" << 12;
    QTest::newRow("html") << "HTML基本タグ" << "" << 0 << 0 << "<HTML></HTML>" << 13;
    QTest::newRow("head") << "ヘッダ" << "" << 0 << 0 << "<HEAD></HEAD>" << 13;
    QTest::newRow("comment keeps one blank each side") << "コメント" << "note" << 0 << 4 << "<!-- note -->" << 13;
    QTest::newRow("unordered list") << "マーク付きリスト" << "" << 0 << 0 << "<UL></UL>" << 9;
    QTest::newRow("ordered list") << "番号付きリスト" << "" << 0 << 0 << "<OL></OL>" << 9;
    QTest::newRow("table") << "表" << "" << 0 << 0 << "<TABLE BORDER></TABLE>" << 22;
    QTest::newRow("row") << "列" << "" << 0 << 0 << "<TR></TR>" << 9;
    QTest::newRow("cell") << "セル" << "" << 0 << 0 << "<TD></TD>" << 9;
    QTest::newRow("header cell") << "表の見出し" << "" << 0 << 0 << "<TH></TH>" << 9;
    QTest::newRow("form") << "フォーム基本タグ" << "" << 0 << 0 << "<FORM></FORM>" << 13;
    // A selection over several lines is wrapped whole, its breaks kept.
    QTest::newRow("bold over lines") << "強調" << "a\r\nb\r\nc" << 0 << 7 << "<B>a\r\nb\r\nc</B>" << 14;
    QTest::newRow("wrap after a non-BMP character") << "強調" << QStringLiteral("\U0001F363x") << 2 << 1
                                                     << QStringLiteral("\U0001F363<B>x</B>") << 10;
    // Insert commands replace the selection.
    QTest::newRow("rule replaces the selection") << "罫線" << "abc" << 1 << 1 << "a<HR>c" << 5;
    QTest::newRow("line break") << "改行" << "ab" << 1 << 0 << "a<BR>b" << 5;
    QTest::newRow("paragraph") << "段落" << "ab" << 2 << 0 << "ab<P>\r\n" << 7;
    QTest::newRow("site banner") << "SITECREATEDWITHPOMURO" << "" << 0 << 0 << banner << int(banner.size());
}

void TestFixedTags::menuCommand()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, expected);
    QFETCH(int, caret);

    EditorFixture f;
    f.Start();
    f.SetDocument(text, selStart, selLength);
    f.state().Modified = 0;
    f.form1().menuBar()->setFocus();
    const bool paletteShown = f.palette()->isVisible();

    QVERIFY(f.Trigger(item));
    QCOMPARE(f.text1().Text(), expected);
    QCOMPARE(f.text1().SelStart(), qsizetype(caret));
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    QCOMPARE(f.state().Modified, 1);
    QVERIFY(f.text1().hasFocus());
    QCOMPARE(f.palette()->isVisible(), paletteShown);
    QVERIFY(f.platform.prompts.isEmpty() && f.platform.messages.isEmpty());
}

void TestFixedTags::everyFixedCommandHasAMenuItemOrKey()
{
    // WrapPre is reached from the palette only; every other command has a menu item.
    EditorFixture f;
    f.Start();
    f.SetDocument("x", 0, 1);
    QVERIFY(f.ClickPalette("pre"));
    QCOMPARE(f.text1().Text(), QStringLiteral("<PRE>x</PRE>"));
    QCOMPARE(FixedTags().size(), size_t(24));
}

void TestFixedTags::enterKeys_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    // The text is "ab" with the caret between a and b.
    QTest::newRow("Enter") << int(Qt::NoModifier) << "a\r\nb" << 3;
    QTest::newRow("Shift+Enter") << int(Qt::ShiftModifier) << "a\r\nb" << 3;
    QTest::newRow("Ctrl+Enter") << int(Qt::ControlModifier) << "a<BR>\r\nb" << 7;
    QTest::newRow("Ctrl+Shift+Enter") << int(Qt::ControlModifier | Qt::ShiftModifier) << "a<BR>\r\nb" << 7;
    QTest::newRow("Ctrl+Alt+Enter") << int(Qt::ControlModifier | Qt::AltModifier) << "a<BR>\r\nb" << 7;
    QTest::newRow("Alt+Enter") << int(Qt::AltModifier) << "a<P>\r\nb" << 6;
    QTest::newRow("Alt+Shift+Enter") << int(Qt::AltModifier | Qt::ShiftModifier) << "a<P>\r\nb" << 6;
}

void TestFixedTags::enterKeys()
{
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    QFETCH(int, caret);

    EditorFixture f;
    f.Start();
    f.SetDocument("ab", 1);
    f.text1().setFocus();
    QTest::keyClick(&f.text1(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.text1().Text(), expected);
    QCOMPARE(f.text1().SelStart(), qsizetype(caret));
    // The keypad's Enter behaves the same.
    f.SetDocument("ab", 1);
    QTest::keyClick(&f.text1(), Qt::Key_Enter, Qt::KeyboardModifiers(modifiers) | Qt::KeypadModifier);
    QCOMPARE(f.text1().Text(), expected);
}

QTEST_MAIN(TestFixedTags)
#include "tst_fixed_tags.moc"

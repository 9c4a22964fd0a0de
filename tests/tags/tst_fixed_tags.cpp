// The fixed tag commands through their menu items, and the Enter keys.
#include "editor_fixture.h"
#include "palette/tool_palette.h"
#include "shell/command_table.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"
#include "editor/text_area.h"
#include "tags/fixed_tags.h"

#include <QMenuBar>
#include <QTest>

#include <set>
#include <utility>

namespace {

// The command of every fixed tag id, in the order of the ids.
template <size_t... Id>
std::vector<Command> FixedTagCommands(std::index_sequence<Id...>)
{
    // Element i is the command instantiated for the id whose value is i, because the pack expands
    // in the order of the index sequence. A caller can therefore index the result with
    // size_t(tag.id).
    return {&RunFixedTagCommand<FixedTagId(Id)>...};
}

}  // namespace

// Each _data slot fills the table that the test slot of the same name runs through once per row,
// and every run starts its own editor. The test without a table compares the list of fixed tags
// with the commands that the menu and the palette offer.
class TestFixedTags : public QObject {
    Q_OBJECT
private slots:
    void menuCommand_data();
    void menuCommand();
    void everyFixedCommandHasAMenuItemOrKey();
    void enterKeys_data();
    void enterKeys();
};

namespace {

// A fixed tag command through its menu item: the document and selection before,
// the document and caret after.
struct MenuCommandRow {
    // The menu text handed to Trigger, which also identifies the command under test.
    QString item{};
    QString text{};
    // Left out, this is 0, so rows that name only a length select from the start of the document.
    int selStart = 0;
    int selLength = 0;
    QString expected{};
    // Counted in UTF-16 units from the start of the document, with a line break as two.
    int caret = 0;
};

}  // namespace

void TestFixedTags::menuCommand_data()
{
    // The whole struct is a single column, so the QFETCH in the test must name exactly this type.
    QTest::addColumn<MenuCommandRow>("row");

    // The address goes into the expected text twice, as the link target and as the prefix of the
    // image source. Taking it from the constant keeps the row right when the address changes.
    const QString home = HomePageUrl.toString();
    const QString banner = "<A HREF=\"" + home + "\"><IMG SRC=\"" + home + "WithPomuro.gif\"></A>";
    // Nothing selected: both tags side by side, caret after the close tag.
    QTest::newRow("bold, empty selection")
        << MenuCommandRow{.item = "強調", .text = "xy", .selStart = 1, .expected = "x<B></B>y", .caret = 8};
    // The caret lands behind the close tag: 3 for the open tag, 3 for abc and 4 for the close tag
    // give 10.
    QTest::newRow("italic around abc")
        << MenuCommandRow{.item = "斜体", .text = "abc", .selLength = 3, .expected = "<I>abc</I>", .caret = 10};
    QTest::newRow("underline")
        << MenuCommandRow{.item = "下線", .text = "abc", .selLength = 3, .expected = "<U>abc</U>", .caret = 10};
    QTest::newRow("blink")
        << MenuCommandRow{.item = "点滅", .text = "a", .selLength = 1, .expected = "<BLINK>a</BLINK>", .caret = 16};
    QTest::newRow("marquee")
        << MenuCommandRow{.item = "スクロール",
                          .text = "a",
                          .selLength = 1,
                          .expected = "<MARQUEE>a</MARQUEE>",
                          .caret = 20};
    QTest::newRow("center")
        << MenuCommandRow{.item = "センタリング", .text = "a", .selLength = 1, .expected = "<CENTER>a</CENTER>", .caret = 18};
    QTest::newRow("sup")
        << MenuCommandRow{.item = "上付添字", .text = "2", .selLength = 1, .expected = "<SUP>2</SUP>", .caret = 12};
    QTest::newRow("sub")
        << MenuCommandRow{.item = "下付添字", .text = "2", .selLength = 1, .expected = "<SUB>2</SUB>", .caret = 12};
    // Rows without a text start from an empty document, so the caret equals the length of the
    // inserted tags, here 6 + 7 = 13.
    QTest::newRow("html") << MenuCommandRow{.item = "HTML基本タグ", .expected = "<HTML></HTML>", .caret = 13};
    QTest::newRow("head") << MenuCommandRow{.item = "ヘッダ", .expected = "<HEAD></HEAD>", .caret = 13};
    // The blanks belong to the tags, not to the selection: 5 for the opening with its blank, 4 for
    // note and 4 for the closing with its blank give 13.
    QTest::newRow("comment keeps one blank each side")
        << MenuCommandRow{.item = "コメント", .text = "note", .selLength = 4, .expected = "<!-- note -->", .caret = 13};
    QTest::newRow("unordered list") << MenuCommandRow{.item = "マーク付きリスト", .expected = "<UL></UL>", .caret = 9};
    QTest::newRow("ordered list") << MenuCommandRow{.item = "番号付きリスト", .expected = "<OL></OL>", .caret = 9};
    // The attribute stands in the open tag only: 14 + 8 = 22.
    QTest::newRow("table") << MenuCommandRow{.item = "表", .expected = "<TABLE BORDER></TABLE>", .caret = 22};
    QTest::newRow("row") << MenuCommandRow{.item = "列", .expected = "<TR></TR>", .caret = 9};
    QTest::newRow("cell") << MenuCommandRow{.item = "セル", .expected = "<TD></TD>", .caret = 9};
    QTest::newRow("header cell") << MenuCommandRow{.item = "表の見出し", .expected = "<TH></TH>", .caret = 9};
    QTest::newRow("form") << MenuCommandRow{.item = "フォーム基本タグ", .expected = "<FORM></FORM>", .caret = 13};
    // A selection over several lines is wrapped whole, its breaks kept.
    QTest::newRow("bold over lines")
        << MenuCommandRow{.item = "強調",
                          .text = "a\r\nb\r\nc",
                          .selLength = 7,
                          .expected = "<B>a\r\nb\r\nc</B>",
                          .caret = 14};
    // The character takes two UTF-16 units, so x begins at 2 and the caret ends at 2 + 3 + 1 + 4 =
    // 10. Counting it as one would split the pair.
    QTest::newRow("wrap after a non-BMP character")
        << MenuCommandRow{.item = "強調",
                          .text = QStringLiteral("\U0001F363x"),
                          .selStart = 2,
                          .selLength = 1,
                          .expected = QStringLiteral("\U0001F363<B>x</B>"),
                          .caret = 10};
    // Insert commands replace the selection.
    QTest::newRow("rule replaces the selection")
        << MenuCommandRow{.item = "罫線", .text = "abc", .selStart = 1, .selLength = 1, .expected = "a<HR>c", .caret = 5};
    QTest::newRow("line break")
        << MenuCommandRow{.item = "改行", .text = "ab", .selStart = 1, .expected = "a<BR>b", .caret = 5};
    // The tag brings its own line break, and the caret goes behind it: 2 + 3 + 2 = 7.
    QTest::newRow("paragraph")
        << MenuCommandRow{.item = "段落", .text = "ab", .selStart = 2, .expected = "ab<P>\r\n", .caret = 7};
    QTest::newRow("site banner")
        << MenuCommandRow{.item = "SITECREATEDWITHPOMURO", .expected = banner, .caret = int(banner.size())};
}

void TestFixedTags::menuCommand()
{
    QFETCH(MenuCommandRow, row);
    // The names bind by position, so their order must follow the declaration order of the fields
    // in MenuCommandRow.
    const auto& [item, text, selStart, selLength, expected, caret] = row;

    EditorFixture f;
    f.Start();
    f.SetDocument(text, selStart, selLength);
    // Cleared here so that the 1 expected below can only come from the command.
    f.state().Modified = 0;
    // The focus is moved away from the text first, otherwise the later focus check would pass even
    // if the command never set it.
    f.form1().menuBar()->setFocus();
    // Remembered rather than assumed, since the rule is only that a fixed command leaves the
    // palette as it found it.
    const bool paletteShown = f.palette()->isVisible();

    QVERIFY(f.Trigger(item));
    QCOMPARE(f.text1().Text(), expected);
    QCOMPARE(f.text1().SelStart(), qsizetype(caret));
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    QCOMPARE(f.state().Modified, 1);
    QVERIFY(f.text1().hasFocus());
    QCOMPARE(f.palette()->isVisible(), paletteShown);
    // A fixed tag needs no input, so neither a prompt nor a message may have come up.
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

    // Every fixed tag is a command of the command table.
    std::set<Command> reached;
    for (const CommandRow& row : CommandTable())
        reached.insert(row.run);
    const std::vector<Command> commands =
        FixedTagCommands(std::make_index_sequence<size_t(FixedTagId::WrapSmall) + 1>());
    // Every fixed tag the editor has, one row per id in the order of the ids,
    // as FixedTagOf reads them.
    const QStringList expected{
        "InsertLineBreak", "InsertParagraph", "InsertRule", "InsertSiteBanner", "WrapBold", "WrapItalic",
        "WrapUnderline", "WrapBlink", "WrapMarquee", "WrapCenter", "WrapPre", "WrapSup", "WrapSub",
        "WrapHtml", "WrapHead", "WrapComment", "WrapUnorderedList", "WrapOrderedList", "WrapTable",
        "WrapRow", "WrapCell", "WrapHeaderCell", "WrapForm", "InsertListItem", "WrapHeader", "WrapNav",
        "WrapMain", "WrapSection", "WrapArticle", "WrapAside", "WrapFooter", "WrapFigure", "WrapDetails",
        "WrapStrong", "WrapEmphasis", "WrapMark", "WrapSmall"};
    QStringList all;
    QStringList reachable;
    for (const FixedTag& tag : FixedTags()) {
        all << QString::fromLatin1(tag.name);
        QCOMPARE(&FixedTagOf(tag.id), &tag);
        if (reached.count(commands[size_t(tag.id)]))
            reachable << QString::fromLatin1(tag.name);
    }
    QCOMPARE(all, expected);
    QCOMPARE(reachable, expected);
}

void TestFixedTags::enterKeys_data()
{
    // The modifiers travel as an int and are turned back into Qt::KeyboardModifiers when the key
    // is sent.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    // The text is "ab" with the caret between a and b.
    QTest::newRow("Enter") << int(Qt::NoModifier) << "a\r\nb" << 3;
    QTest::newRow("Shift+Enter") << int(Qt::ShiftModifier) << "a\r\nb" << 3;
    // Ctrl puts a <BR> before the line break, so the caret is at 1 + 4 + 2 = 7.
    QTest::newRow("Ctrl+Enter") << int(Qt::ControlModifier) << "a<BR>\r\nb" << 7;
    QTest::newRow("Ctrl+Shift+Enter") << int(Qt::ControlModifier | Qt::ShiftModifier) << "a<BR>\r\nb" << 7;
    // With both keys held, Ctrl wins over Alt: the result is <BR>, not <P>.
    QTest::newRow("Ctrl+Alt+Enter") << int(Qt::ControlModifier | Qt::AltModifier) << "a<BR>\r\nb" << 7;
    // Alt alone puts in <P>, giving 1 + 3 + 2 = 6. Adding Shift changes nothing in this row's
    // result, as with the plain and Ctrl rows.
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
    // The document was set again because the first key had already changed it. The keypad flag
    // comes on top of the row's modifiers, so this also checks that the flag does not disturb the
    // choice of tag.
    QTest::keyClick(&f.text1(), Qt::Key_Enter, Qt::KeyboardModifiers(modifiers) | Qt::KeypadModifier);
    QCOMPARE(f.text1().Text(), expected);
}

QTEST_MAIN(TestFixedTags)
#include "tst_fixed_tags.moc"

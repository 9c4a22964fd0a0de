// Tags in the page's case: how names are counted and converted, the count
// following edits, and every kind of command on pages of each case under the
// three settings, through the menus and the dialogs.
#include "dialogs/auto_page.h"
#include "dialogs/body_color_dialog.h"
#include "dialogs/link_dialog.h"
#include "dialogs/table_dialog.h"
#include "editor_fixture.h"
#include "editor/text_area.h"
#include "shell/new_template.h"
#include "tags/tag_case.h"

#include "shell/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>

#include <functional>

namespace {

// Types text into the text area key by key, as the user does.
void Type(TextArea& text, const QString& keys)
{
    for (QChar c : keys)
        QTest::keyClick(&text, c.toLatin1());
}

struct Page {
    const char* name;
    QString text;
    TagCase letterCase;  // the case the page's tags take
    // What "</" completes at the caret, in upper and in lower case.
    QString closeUpper;
    QString closeLower;
    bool atBody = false;  // the caret on the body's empty line, else at the end
};

QList<Page> Pages()
{
    return {
        {"upper", "<HTML>\r\n<BODY>\r\n<P>段落</P>\r\n<DIV>", TagCase::Upper, "DIV>", "div>"},
        {"lower", "<html>\r\n<body>\r\n<p>段落</p>\r\n<div>", TagCase::Lower, "DIV>", "div>"},
        {"mixed, lower majority", "<HTML>\r\n<body>\r\n<p>段落</p>\r\n<DIV>", TagCase::Lower, "DIV>", "div>"},
        // A name of mixed case is completed as its start tag has it.
        {"tie", "<HTML>\r\n<BODY>\r\n<p>段落</p>\r\n<Div>", TagCase::Upper, "Div>", "Div>"},
        {"empty", "", TagCase::Upper, "", ""},
        {"HTML5 template", Html5TemplateText(TextEncoding::Utf8, LineEnd::CrLf), TagCase::Lower, "BODY>", "body>",
         true},
    };
}

struct Setting {
    const char* menuItem;
    const char* stored;
    std::optional<TagCase> fixed;
};

const Setting kSettings[] = {
    {"ページに合わせる", "auto", std::nullopt},
    {"大文字", "upper", TagCase::Upper},
    {"小文字", "lower", TagCase::Lower},
};

// A command as the user runs it, with what it writes at the caret in upper
// and in lower case. The selection, when there is one, is "猫".
struct CommandCase {
    const char* name;
    bool select;
    std::function<void(EditorFixture&)> run;
    QString upper;
    QString lower;
};

QList<CommandCase> Commands()
{
    return {
        {"fixed wrap 強調", true, [](EditorFixture& f) { QVERIFY(f.Trigger("強調")); }, "<B>猫</B>", "<b>猫</b>"},
        {"fixed insert 改行", false, [](EditorFixture& f) { QVERIFY(f.Trigger("改行")); }, "<BR>", "<br>"},
        {"fixed with an attribute 表", true, [](EditorFixture& f) { QVERIFY(f.Trigger("表")); },
         "<TABLE BORDER>猫</TABLE>", "<table border>猫</table>"},
        // The answer and the value's own text stay as written.
        {"prompted wrap メールの宛先", true,
         [](EditorFixture& f) {
             f.platform.AnswerInput("Info@Example.JP");
             QVERIFY(f.Trigger("メールの宛先"));
         },
         "<A HREF=\"MAILTO:Info@Example.JP\">猫</A>", "<a href=\"MAILTO:Info@Example.JP\">猫</a>"},
        {"prompted insert 一行入力フィールド", false,
         [](EditorFixture& f) {
             f.platform.AnswerInput("<B>Name");
             QVERIFY(f.Trigger("一行入力フィールド"));
         },
         "<INPUT TYPE=\"text\" NAME=\"<B>Name\">", "<input type=\"text\" name=\"<B>Name\">"},
        {"prompted unquoted answers 複数行入力フィールド", false,
         [](EditorFixture& f) {
             for (const char* answer : {"4", "AB CD", "Msg"})
                 f.platform.AnswerInput(answer);
             QVERIFY(f.Trigger("複数行入力フィールド"));
         },
         "<TEXTAREA ROWS=4 COLS=AB CD NAME=\"Msg\"></TEXTAREA>",
         "<textarea rows=4 cols=AB CD name=\"Msg\"></textarea>"},
        // The link text is the user's, markup and all.
        {"link dialog", false,
         [](EditorFixture& f) {
             LinkDialog& dialog = f.OpenByMenu<LinkDialog>("リンク", &Editor::form8);
             dialog.Text1->setText("Page.HTML");
             dialog.Combo1->setEditText("_top");
             dialog.Text4->setText("a<B>b");
             dialog.Command2->click();
         },
         "<A HREF=\"Page.HTML\" TARGET=\"_top\">a<B>b</A>", "<a href=\"Page.HTML\" target=\"_top\">a<B>b</a>"},
        {"table dialog", false,
         [](EditorFixture& f) {
             TableDialog& dialog = f.OpenByMenu<TableDialog>("表の作成", &Editor::formTable);
             dialog.Rows->setValue(2);
             dialog.Columns->setValue(1);
             dialog.HeadingRow->setChecked(true);
             dialog.Ok->click();
         },
         "<TABLE BORDER=\"1\">\r\n<TR><TH></TH></TR>\r\n<TR><TD></TD></TR>\r\n</TABLE>\r\n",
         "<table border=\"1\">\r\n<tr><th></th></tr>\r\n<tr><td></td></tr>\r\n</table>\r\n"},
    };
}

TagCase Expected(const Page& page, const Setting& setting) { return setting.fixed.value_or(page.letterCase); }

// A fresh editor with the setting chosen from its menu and the page in the
// text area, the caret where the page says.
void StartOn(EditorFixture& f, const Page& page, const Setting& setting)
{
    f.Start();
    QVERIFY(f.Trigger(setting.menuItem));
    QCOMPARE(f.platform.settings.value("edit/TagCase"), QString(setting.stored));
    const qsizetype caret = page.atBody ? page.text.indexOf("<body>") + 8 : page.text.size();
    f.SetDocument(page.text, caret);
}

}  // namespace

class TestTagCase : public QObject {
    Q_OBJECT
private slots:
    void countTagNames_data();
    void countTagNames();
    void inTagCase_data();
    void inTagCase();
    void countFollowsEdits();
    void commands_data();
    void commands();
    void closingTagCompletion_data();
    void closingTagCompletion();
    void autoPage_data();
    void autoPage();
    void settingIsReadAtStartup_data();
    void settingIsReadAtStartup();
};

void TestTagCase::countTagNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("lower");
    QTest::newRow("start and end tags") << "<P>a</P><b>c</b>" << 2 << 2;
    QTest::newRow("digits count with their letters") << "<H1>x</H1><h2>" << 2 << 1;
    QTest::newRow("mixed names count for neither") << "<Div><svg><linearGradient>" << 0 << 1;
    QTest::newRow("no tag: comment, doctype, lone <") << "<!-- x --><!DOCTYPE html>a < b <1>" << 0 << 0;
    QTest::newRow("attributes do not count") << "<a HREF=\"X\" TITLE=Y>" << 0 << 1;
    QTest::newRow("empty") << "" << 0 << 0;
}

void TestTagCase::countTagNames()
{
    QFETCH(QString, text);
    QFETCH(int, upper);
    QFETCH(int, lower);
    QCOMPARE(CountTagNames(text), (TagNameCount{upper, lower}));
}

void TestTagCase::inTagCase_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("names and attribute names") << "<A HREF=\"X.HTM\" TARGET=\"_TOP\">"
                                               << "<a href=\"X.HTM\" target=\"_TOP\">"
                                               << "<A HREF=\"X.HTM\" TARGET=\"_TOP\">";
    QTest::newRow("end tags and breaks") << "<UL>\r\n<LI>\r\n</UL>\r\n"
                                         << "<ul>\r\n<li>\r\n</ul>\r\n"
                                         << "<UL>\r\n<LI>\r\n</UL>\r\n";
    QTest::newRow("unquoted and single-quoted values kept") << "<FONT SIZE=+1 COLOR='Red' FACE=MS>"
                                                            << "<font size=+1 color='Red' face=MS>"
                                                            << "<FONT SIZE=+1 COLOR='Red' FACE=MS>";
    QTest::newRow("value with > and spaces around =") << "<A TITLE = \"a>B\" NAME=Q>T</A>"
                                                      << "<a title = \"a>B\" name=Q>T</a>"
                                                      << "<A TITLE = \"a>B\" NAME=Q>T</A>";
    QTest::newRow("attribute without a value") << "<TABLE BORDER><INPUT CHECKED>"
                                               << "<table border><input checked>"
                                               << "<TABLE BORDER><INPUT CHECKED>";
    QTest::newRow("text between tags kept") << "<B>Text AND More</B>"
                                            << "<b>Text AND More</b>"
                                            << "<B>Text AND More</B>";
    QTest::newRow("comment kept whole") << "<!-- <B>X</B> --><HR>"
                                        << "<!-- <B>X</B> --><hr>"
                                        << "<!-- <B>X</B> --><HR>";
    QTest::newRow("doctype kept") << "<!DOCTYPE html><html>"
                                  << "<!DOCTYPE html><html>"
                                  << "<!DOCTYPE html><HTML>";
    QTest::newRow("mixed-case names kept") << "<svg viewBox=\"0\"><linearGradient>"
                                           << "<svg viewBox=\"0\"><linearGradient>"
                                           << "<SVG viewBox=\"0\"><linearGradient>";
    QTest::newRow("markers in names") << "<H%1>"
                                      << "<h%1>"
                                      << "<H%1>";
    QTest::newRow("self-closing and a lone <") << "a < b<BR/>"
                                               << "a < b<br/>"
                                               << "a < b<BR/>";
    QTest::newRow("unfinished tag") << "<A HREF=\"x"
                                    << "<a href=\"x"
                                    << "<A HREF=\"x";
}

void TestTagCase::inTagCase()
{
    QFETCH(QString, markup);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QCOMPARE(InTagCase(markup, TagCase::Lower), lower);
    QCOMPARE(InTagCase(lower, TagCase::Upper), upper);
    QCOMPARE(InTagCase(markup, TagCase::Page), markup);
}

// The count kept edit by edit always equals a count of the whole text:
// typing, deleting across lines, pasting lines, undo and redo.
void TestTagCase::countFollowsEdits()
{
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    QString page;
    for (int i = 0; i < 200; ++i)
        page += i % 3 ? QStringLiteral("<P>段落 %1 <b>x</b></P>\r\n").arg(i) : QStringLiteral("<td>%1</td>\r\n").arg(i);
    f.SetDocument(page);
    TagNameCounter& counter = TagNameCounter::Of(*text.document());
    QCOMPARE(counter.Total(), CountTagNames(text.document()->toRawText()));

    QRandomGenerator random(27);
    const QStringList pieces{"<", "</", "B", "i", ">", "\r\n", "<DIV>\r\n<span>", "x", "<Em", "\r\n\r\n<TR>"};
    for (int step = 0; step < 400; ++step) {
        QTextCursor cursor(text.document());
        const int length = text.document()->characterCount() - 1;
        cursor.setPosition(random.bounded(length + 1));
        switch (random.bounded(5)) {
        case 0:
        case 1: cursor.insertText(pieces[random.bounded(int(pieces.size()))]); break;
        case 2:
            cursor.setPosition(qMin(length, cursor.position() + random.bounded(40)), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        case 3: text.document()->undo(); break;
        case 4: text.document()->redo(); break;
        }
        QCOMPARE(counter.Total(), CountTagNames(text.document()->toRawText()));
    }
    // A new document drops the count; the next question counts it anew.
    f.SetDocument("<a><b>");
    QCOMPARE(counter.Total(), (TagNameCount{0, 2}));
}

void TestTagCase::commands_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("command");
    const QList<Page> pages = Pages();
    const QList<CommandCase> commands = Commands();
    for (int p = 0; p < pages.size(); ++p)
        for (int s = 0; s < int(std::size(kSettings)); ++s)
            for (int c = 0; c < commands.size(); ++c)
                QTest::addRow("%s page, %s, %s", pages[p].name, kSettings[s].stored, commands[c].name) << p << s << c;
}

void TestTagCase::commands()
{
    QFETCH(int, page);
    QFETCH(int, setting);
    QFETCH(int, command);
    const Page shown = Pages()[page];
    const CommandCase run = Commands()[command];
    EditorFixture f;
    StartOn(f, shown, kSettings[setting]);
    const qsizetype caret = f.text1().SelStart();
    QString before = shown.text;
    if (run.select) {
        before.insert(caret, QStringLiteral("猫"));
        f.SetDocument(before, caret, 1);
    }
    run.run(f);
    const QString written = Expected(shown, kSettings[setting]) == TagCase::Upper ? run.upper : run.lower;
    QString expected = shown.text;
    expected.insert(caret, written);
    QCOMPARE(f.text1().Text(), expected);
    QVERIFY(f.platform.AllAnswered());
}

void TestTagCase::closingTagCompletion_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("setting");
    const QList<Page> pages = Pages();
    for (int p = 0; p < pages.size(); ++p)
        for (int s = 0; s < int(std::size(kSettings)); ++s)
            QTest::addRow("%s page, %s", pages[p].name, kSettings[s].stored) << p << s;
}

void TestTagCase::closingTagCompletion()
{
    QFETCH(int, page);
    QFETCH(int, setting);
    const Page shown = Pages()[page];
    EditorFixture f;
    StartOn(f, shown, kSettings[setting]);
    const qsizetype caret = f.text1().SelStart();
    Type(f.text1(), "</");
    QString expected = shown.text;
    expected.insert(
        caret, "</" + (Expected(shown, kSettings[setting]) == TagCase::Upper ? shown.closeUpper : shown.closeLower));
    QCOMPARE(f.text1().Text(), expected);
}

void TestTagCase::autoPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("setting");
    const QList<Page> pages = Pages();
    for (int p = 0; p < pages.size(); ++p)
        for (int s = 0; s < int(std::size(kSettings)); ++s)
            QTest::addRow("former %s page, %s", pages[p].name, kSettings[s].stored) << p << s;
}

// The automatic page replaces the document: its tags take the former page's
// case (or the setting's), and its title and heading stay as typed.
void TestTagCase::autoPage()
{
    QFETCH(int, page);
    QFETCH(int, setting);
    const Page shown = Pages()[page];
    EditorFixture f;
    StartOn(f, shown, kSettings[setting]);
    f.platform.AnswerMessage(MessageAnswer::Yes);
    f.platform.AnswerInput("My <B>Page");
    QVERIFY(f.Trigger("自動作成"));
    f.editor().fcolor->Command7->click();
    const QString upper = QStringLiteral(
        "<HTML>\r\n<HEAD>\r\n<TITLE>My <B>Page</TITLE>\r\n</HEAD>\r\n"
        "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#00FF00\" VLINK=\"#FF0000\">\r\n"
        "<CENTER>\r\n<H1>My <B>Page</H1>\r\n</CENTER>\r\n<HR>\r\n"
        "<PRE>\r\n<!--以下から本文を書いてください-->\r\n\r\n</PRE>\r\n</BODY>\r\n</HTML>");
    const QString lower = QStringLiteral(
        "<html>\r\n<head>\r\n<title>My <B>Page</title>\r\n</head>\r\n"
        "<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" alink=\"#00FF00\" vlink=\"#FF0000\">\r\n"
        "<center>\r\n<h1>My <B>Page</h1>\r\n</center>\r\n<hr>\r\n"
        "<pre>\r\n<!--以下から本文を書いてください-->\r\n\r\n</pre>\r\n</body>\r\n</html>");
    QCOMPARE(f.text1().Text(), Expected(shown, kSettings[setting]) == TagCase::Upper ? upper : lower);
}

void TestTagCase::settingIsReadAtStartup_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("written");  // 強調 on a lower-case page
    QTest::newRow("none: follows the page") << QString() << "ページに合わせる"
                                            << "<b></b>";
    QTest::newRow("upper") << "upper"
                           << "大文字"
                           << "<B></B>";
    QTest::newRow("lower") << "lower"
                           << "小文字"
                           << "<b></b>";
    QTest::newRow("auto") << "auto"
                          << "ページに合わせる"
                          << "<b></b>";
    QTest::newRow("unknown: the default") << "capital"
                                          << "ページに合わせる"
                                          << "<b></b>";
}

void TestTagCase::settingIsReadAtStartup()
{
    QFETCH(QString, stored);
    QFETCH(QString, ticked);
    QFETCH(QString, written);
    EditorFixture f;
    if (!stored.isNull())
        f.platform.settings.insert("edit/TagCase", stored);
    f.Start();
    for (const char* item : {"ページに合わせる", "大文字", "小文字"})
        QCOMPARE(f.form1().IsMenuTicked(item), ticked == item);
    f.SetDocument("<p></p>", 3);
    QVERIFY(f.Trigger("強調"));
    QCOMPARE(f.text1().Text(), "<p>" + written + "</p>");
}

QTEST_MAIN(TestTagCase)
#include "tst_tag_case.moc"

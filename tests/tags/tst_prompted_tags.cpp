// The seventeen prompted tag commands, run from their menu items and palette
// buttons with scripted answers.
#include "editor_fixture.h"
#include "editor/palette_visibility.h"
#include "editor/text_area.h"
#include "tags/prompted_tags.h"

#include <QTest>

namespace {

// A null string in a list of answers stands for Cancel.
const QString kCancel;

// Flattens each recorded prompt to one string, prompt|title|default, in the order asked. One list
// comparison then covers the wording, the number and the order of the prompts.
QStringList Asked(const ScriptedPlatform& platform)
{
    QStringList asked;
    for (const ScriptedPlatform::Prompt& p : platform.prompts)
        asked << p.prompt + u'|' + p.title + u'|' + p.defaultText;
    return asked;
}

}  // namespace

// The table test checks the text and state each command leaves behind, through the menu or the
// palette. The other two go after rules that hold across commands: what happens to the palette
// while a prompt is up, and how answers are put into a pattern.
class TestPromptedTags : public QObject {
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void paletteComesBackByRestoreToolbox_data();
    void paletteComesBackByRestoreToolbox();
    void answersAreNotSearchedForMarkers();
};

namespace {

// A prompted command: how it is run, the document before, the answers, the prompts asked, and the outcome.
struct CommandRow {
    // The prefix decides the route: "key:h" clicks the palette key h, while anything without it is
    // triggered as a menu item.
    QString menuItem{};  // the menu item, or "key:" and a palette key
    QString document{};
    int selStart = 0;
    int selLength = 0;
    // Used up in the order of the prompts, one entry each. A null entry cancels that prompt.
    QStringList answers{};
    QStringList asked{};  // prompt|title|default, in order
    // Because equality with document means aborted, a row cannot describe a command that succeeds
    // and leaves the same text.
    QString expected{};  // the document afterwards; unchanged = aborted
    // What InputText holds afterwards, which is the answer to the last prompt. Rows that cancel
    // the last prompt leave this out and so expect an empty text.
    QString inputText{};
};

}  // namespace

void TestPromptedTags::commands_data()
{
    QTest::addColumn<CommandRow>("row");

    // The trailing bar closes the title, and the default text after it is empty.
    const QString heading = QStringLiteral("サイズの値を入力してください（1～6）|見出し|");
    // This and the next two stop after the prompt, since several commands share the wording. Each
    // row appends its own title and the closing bar.
    const QString field = QStringLiteral("フィールド名を入力してください|");
    const QString sent = QStringLiteral("サーバ－へ送られる文字を入力してください|");
    const QString size = QStringLiteral("ピクセル数またはパーセンテージを入力してください|");

    QTest::newRow("heading wraps the selection")
        << CommandRow{.menuItem = "見出し",
                      .document = "a本文c",
                      .selStart = 1,
                      .selLength = 2,
                      .answers = {"3"},
                      .asked = {heading},
                      .expected = "a<H3>本文</H3>c",
                      .inputText = "3"};
    // The level is not checked against the range named in the prompt. The answer goes into both
    // the open and the close tag, so "x 9" gives <Hx 9></Hx 9>.
    QTest::newRow("heading level used as typed")
        << CommandRow{.menuItem = "key:h",
                      .answers = {"x 9"},
                      .asked = {heading},
                      .expected = "<Hx 9></Hx 9>",
                      .inputText = "x 9"};
    // The expected text equals the document, which makes the test also check that the selection
    // and the modified flag are untouched.
    QTest::newRow("heading cancelled changes nothing")
        << CommandRow{.menuItem = "見出し",
                      .document = "abc",
                      .selStart = 1,
                      .selLength = 1,
                      .answers = {kCancel},
                      .asked = {heading},
                      .expected = "abc"};
    QTest::newRow("mail link wraps")
        << CommandRow{.menuItem = "key:elink",
                      .document = "連絡",
                      .selLength = 2,
                      .answers = {"a@b.jp"},
                      .asked = {"メールアドレスを入力してください|メールの宛先|"},
                      .expected = "<A HREF=\"MAILTO:a@b.jp\">連絡</A>",
                      .inputText = "a@b.jp"};
    // The answer is written without quotes even when it has blanks, and only the selected x is
    // wrapped.
    QTest::newRow("anchor name unquoted with blanks")
        << CommandRow{.menuItem = "キーワード指定",
                      .document = "xy",
                      .selLength = 1,
                      .answers = {"top of page"},
                      .asked = {"キーワード名を入力してください|キーワード指定|"},
                      .expected = "<A NAME=top of page>x</A>y",
                      .inputText = "top of page"};
    // Only a start tag is inserted, so the selection is replaced here and not wrapped.
    QTest::newRow("cgi form start tag replaces the selection")
        << CommandRow{.menuItem = "CGI",
                      .document = "old",
                      .selLength = 3,
                      .answers = {"/cgi-bin/a.cgi"},
                      .asked = {"CGIスクリプトのパス/スプリクト名を入力してください|フォームの送信先|"},
                      .expected = "<FORM ACTION=\"/cgi-bin/a.cgi\" METHOD=\"POST\">",
                      .inputText = "/cgi-bin/a.cgi"};
    // The key named action leads to the mail form and not to the CGI one. The next row expects the
    // same tag from the menu.
    QTest::newRow("palette action runs the mail form")
        << CommandRow{.menuItem = "key:action",
                      .answers = {"me@x.jp"},
                      .asked = {"メールアドレスを入力してください|フォームの送信先|"},
                      .expected = "<FORM ACTION=\"mailto:me@x.jp\" METHOD=\"POST\">",
                      .inputText = "me@x.jp"};
    QTest::newRow("mail form from the menu")
        << CommandRow{.menuItem = "メール",
                      .answers = {"me@x.jp"},
                      .asked = {"メールアドレスを入力してください|フォームの送信先|"},
                      .expected = "<FORM ACTION=\"mailto:me@x.jp\" METHOD=\"POST\">",
                      .inputText = "me@x.jp"};
    QTest::newRow("text field")
        << CommandRow{.menuItem = "一行入力フィールド",
                      .answers = {"name"},
                      .asked = {field + "テキスト入力欄|"},
                      .expected = "<INPUT TYPE=\"text\" NAME=\"name\">",
                      .inputText = "name"};
    QTest::newRow("password field")
        << CommandRow{.menuItem = "key:pass",
                      .answers = {"pw"},
                      .asked = {field + "パスワード入力欄|"},
                      .expected = "<INPUT TYPE=\"password\" NAME=\"pw\">",
                      .inputText = "pw"};

    // The prompts come as rows, columns, name, which is also the order of the attributes in the
    // tag.
    const QStringList textAreaAsked{"行数を入力してください|複数行のテキスト入力欄|",
                                    "文字数を入力してください|複数行のテキスト入力欄|",
                                    field + "複数行のテキスト入力欄|"};
    QTest::newRow("text area, three answers")
        << CommandRow{.menuItem = "複数行入力フィールド",
                      .answers = {"5", "40", "msg"},
                      .asked = textAreaAsked,
                      .expected = "<TEXTAREA ROWS=5 COLS=40 NAME=\"msg\"></TEXTAREA>",
                      .inputText = "msg"};
    // Cancelling one prompt does not end the command: the remaining prompts are still asked, and
    // the attribute without an answer keeps its place with nothing behind the equals sign.
    QTest::newRow("text area, only the name after two cancels")
        << CommandRow{.menuItem = "key:textarea",
                      .answers = {kCancel, kCancel, "msg"},
                      .asked = textAreaAsked,
                      .expected = "<TEXTAREA ROWS= COLS= NAME=\"msg\"></TEXTAREA>",
                      .inputText = "msg"};
    // One answer is enough to insert the tag, even when it is not the name. InputText ends up
    // empty because the last prompt was cancelled.
    QTest::newRow("text area, rows only, name empty")
        << CommandRow{.menuItem = "key:textarea",
                      .answers = {"3", kCancel, kCancel},
                      .asked = textAreaAsked,
                      .expected = "<TEXTAREA ROWS=3 COLS= NAME=\"\"></TEXTAREA>"};
    // Only when every prompt is cancelled does the command abort, and the selected text stays in
    // place.
    QTest::newRow("text area, all three cancelled")
        << CommandRow{.menuItem = "複数行入力フィールド",
                      .document = "keep",
                      .selStart = 2,
                      .selLength = 2,
                      .answers = {kCancel, kCancel, kCancel},
                      .asked = textAreaAsked,
                      .expected = "keep"};

    // The value is asked first although NAME stands first in the tag, so the answers have to be
    // matched to their attributes and not simply filled in from left to right.
    const QStringList radioAsked{sent + "ラジオボタン|", field + "ラジオボタン|"};
    QTest::newRow("radio button, value asked before name")
        << CommandRow{.menuItem = "ラジオボタン",
                      .answers = {"1", "q"},
                      .asked = radioAsked,
                      .expected = "<INPUT TYPE=\"radio\" NAME=\"q\" VALUE=\"1\">",
                      .inputText = "q"};
    // The value alone is enough for the tag, and NAME is written with empty quotes.
    QTest::newRow("radio button, only the value")
        << CommandRow{.menuItem = "key:radio",
                      .answers = {"1", kCancel},
                      .asked = radioAsked,
                      .expected = "<INPUT TYPE=\"radio\" NAME=\"\" VALUE=\"1\">"};
    QTest::newRow("radio button, both cancelled")
        << CommandRow{.menuItem = "ラジオボタン",
                      .document = "x",
                      .selLength = 1,
                      .answers = {kCancel, kCancel},
                      .asked = radioAsked,
                      .expected = "x"};

    const QStringList checkAsked{sent + "チェックボックス|", field + "チェックボックス|"};
    // The opposite case to the radio button above: the first prompt is cancelled, the second
    // answered, and VALUE is left empty.
    QTest::newRow("check box, only the name")
        << CommandRow{.menuItem = "チェックボタン",
                      .answers = {kCancel, "agree"},
                      .asked = checkAsked,
                      .expected = "<INPUT TYPE=\"checkbox\" NAME=\"agree\" VALUE=\"\">",
                      .inputText = "agree"};
    QTest::newRow("check box, both cancelled")
        << CommandRow{.menuItem = "key:check",
                      .document = "abc",
                      .selStart = 1,
                      .answers = {kCancel, kCancel},
                      .asked = checkAsked,
                      .expected = "abc"};

    // Quotes, angle brackets and outer blanks are neither escaped nor trimmed, in the tag as well
    // as in InputText.
    QTest::newRow("submit button, answer with quotes and blanks unchanged")
        << CommandRow{.menuItem = "転送ボタン",
                      .answers = {" \"送<信>\" "},
                      .asked = {"ボタン名を入力してください|転送ボタン|"},
                      .expected = "<INPUT TYPE=\"submit\" VALUE=\" \"送<信>\" \">",
                      .inputText = " \"送<信>\" "};
    QTest::newRow("reset button")
        << CommandRow{.menuItem = "key:reset",
                      .answers = {"消す"},
                      .asked = {"ボタン名を入力してください|リセットボタン|"},
                      .expected = "<INPUT TYPE=\"reset\" VALUE=\"消す\">",
                      .inputText = "消す"};
    QTest::newRow("select list, empty")
        << CommandRow{.menuItem = "選択メニュー",
                      .answers = {"s"},
                      .asked = {field + "選択欄|"},
                      .expected = "<SELECT NAME=\"s\"></SELECT>",
                      .inputText = "s"};
    // The column frameset drops all 11 selected characters, unlike the row frameset below, which
    // wraps its selection. The answer becomes the first size, and ",*" is added for the rest.
    QTest::newRow("frameset columns deletes the selection")
        << CommandRow{.menuItem = "縦分割",
                      .document = "<P>lost</P>",
                      .selLength = 11,
                      .answers = {"30%"},
                      .asked = {size + "縦分割|"},
                      .expected = "<FRAMESET COLS=\"30%,*\"></FRAMESET>",
                      .inputText = "30%"};
    // The selected <FRAME> ends up between the tags, and 120 turns into "120,*".
    QTest::newRow("frameset rows keeps the selection")
        << CommandRow{.menuItem = "key:rows",
                      .document = "<FRAME>",
                      .selLength = 7,
                      .answers = {"120"},
                      .asked = {size + "横分割|"},
                      .expected = "<FRAMESET ROWS=\"120,*\"><FRAME></FRAMESET>",
                      .inputText = "120"};
    // The 8 characters selected from position 2 are offered as the default text. The tag then
    // replaces them and brings a line break, so the blank before y starts the next line.
    QTest::newRow("frame defaults to the selected file name")
        << CommandRow{.menuItem = "フレームに表示されるファイル",
                      .document = "x top.html y",
                      .selStart = 2,
                      .selLength = 8,
                      .answers = {"top.html"},
                      .asked = {"ファイル名を入力してください|フレームに表示されるファイル|top.html"},
                      .expected = "x <FRAME SRC=\"top.html\">\r\n y",
                      .inputText = "top.html"};
    // A default in the prompt does not count as an answer, so Cancel still leaves the document
    // alone.
    QTest::newRow("frame cancelled despite the default")
        << CommandRow{.menuItem = "key:src",
                      .document = "x top.html y",
                      .selStart = 2,
                      .selLength = 8,
                      .answers = {kCancel},
                      .asked = {"ファイル名を入力してください|フレームに表示されるファイル|top.html"},
                      .expected = "x top.html y"};
    // The prompt's title differs from the wording of the menu item in the next row, though both
    // routes ask the same question.
    QTest::newRow("base target")
        << CommandRow{.menuItem = "key:kihon",
                      .answers = {"main"},
                      .asked = {"ターゲット名を入力してください|基本ターゲット指定|"},
                      .expected = "<BASE TARGET=\"main\">",
                      .inputText = "main"};
    QTest::newRow("base target from the menu")
        << CommandRow{.menuItem = "基本ターゲット設定",
                      .answers = {"_top"},
                      .asked = {"ターゲット名を入力してください|基本ターゲット指定|"},
                      .expected = "<BASE TARGET=\"_top\">",
                      .inputText = "_top"};
}

void TestPromptedTags::commands()
{
    QFETCH(CommandRow, row);
    // Bound by position, so the order here must match the fields of CommandRow.
    const auto& [menuItem, document, selStart, selLength, answers, asked, expected, inputText] = row;

    EditorFixture f;
    f.Start();
    f.SetDocument(document, selStart, selLength);
    f.state().Modified = 0;
    // A leftover text is planted so that a command which fails to overwrite it, for example after
    // Cancel, is caught by the comparison below.
    f.state().InputText = QStringLiteral("from an earlier command");
    // The answers must be queued before the command is started, because it asks for them while it
    // runs.
    for (const QString& answer : answers) {
        if (answer.isNull())
            f.platform.CancelInput();
        else
            f.platform.AnswerInput(answer);
    }

    if (menuItem.startsWith(u"key:"))
        QVERIFY(f.ClickPalette(menuItem.mid(4)));
    else
        QVERIFY(f.Trigger(menuItem));

    // Checked before the document, so a wrong or missing prompt is reported as such and not as a
    // wrong tag.
    QCOMPARE(Asked(f.platform), asked);
    // Catches a command that stops asking early and leaves scripted answers unused.
    QVERIFY(f.platform.AllAnswered());
    QCOMPARE(f.state().InputText, inputText);
    if (expected == document) {
        // Aborted: the selection stays, nothing is marked modified.
        QCOMPARE(f.text1().Text(), expected);
        QCOMPARE(f.text1().SelStart(), selStart);
        QCOMPARE(f.text1().SelLength(), selLength);
        QCOMPARE(f.state().Modified, 0);
    } else {
        // The state before is passed along with the expected text, so the helper can compare the
        // two.
        f.VerifyInsertedAtCaret(document, selStart, selLength, expected);
    }
    // None of the commands may put up a message, not even when cancelled or given an odd answer.
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPromptedTags::paletteComesBackByRestoreToolbox_data()
{
    // The rows are the four combinations of palette setting and outcome. The loop over the
    // commands sits in the test itself, so each row covers all of them.
    QTest::addColumn<int>("toolboxOn");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("switched on, answered") << 1 << false;
    QTest::newRow("switched on, cancelled") << 1 << true;
    QTest::newRow("switched off, answered") << 0 << false;
    QTest::newRow("switched off, cancelled") << 0 << true;
}

void TestPromptedTags::paletteComesBackByRestoreToolbox()
{
    QFETCH(int, toolboxOn);
    QFETCH(bool, cancel);
    // Every command, on every path: hidden while asking, then RestoreToolbox.
    for (const PromptedTag& tag : PromptedTags()) {
        EditorFixture f;
        f.Start();
        f.SetDocument("abc", 0, 1);
        f.state().ToolboxOn = toolboxOn;
        ShowPalette(f.editor());  // visible even when switched off: only hiding can explain the result
        // An empty entry ends the list of prompts, so exactly one response is queued for each
        // prompt the command has.
        for (const QStringView prompt : tag.prompts) {
            if (prompt.isEmpty())
                break;
            // Every prompt gets the same treatment. With all of them cancelled the command takes
            // its abort path, and with "v" everywhere it inserts its tag.
            if (cancel)
                f.platform.CancelInput();
            else
                f.platform.AnswerInput("v");
        }
        // Run directly from the table, so a new entry in PromptedTags is covered here without
        // adding a row.
        RunPromptedTag(f.editor(), tag);
        // The tag's name is the failure message, since the row name does not tell which command of
        // the loop went wrong.
        QVERIFY2(f.platform.AllAnswered(), tag.name);
        // The setting alone decides: the palette is back when ToolboxOn is 1 and stays hidden when
        // it is 0, whether the prompts were answered or cancelled.
        QVERIFY2(PaletteVisible(f.editor()) == (toolboxOn == 1), tag.name);
    }
}

void TestPromptedTags::answersAreNotSearchedForMarkers()
{
    // An answer that looks like a marker of the pattern goes in as typed.
    EditorFixture f;
    f.Start();
    f.SetDocument("");
    // The answers go to rows, columns and name in turn. If they were filled in one after the
    // other, the "%2" typed for the rows could be taken for the place of the second answer and be
    // replaced by "%3".
    for (const char* answer : {"%2", "%3", "%1%"})
        f.platform.AnswerInput(answer);
    QVERIFY(f.Trigger("複数行入力フィールド"));
    // Each answer stands once, in its own attribute and character for character.
    QCOMPARE(f.text1().Text(), QStringLiteral("<TEXTAREA ROWS=%2 COLS=%3 NAME=\"%1%\"></TEXTAREA>"));
}

QTEST_MAIN(TestPromptedTags)
#include "tst_prompted_tags.moc"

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

QStringList Asked(const ScriptedPlatform& platform)
{
    QStringList asked;
    for (const ScriptedPlatform::Prompt& p : platform.prompts)
        asked << p.prompt + u'|' + p.title + u'|' + p.defaultText;
    return asked;
}

}  // namespace

class TestPromptedTags : public QObject {
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void paletteComesBackByTheRule_data();
    void paletteComesBackByTheRule();
    void answersAreNotSearchedForMarkers();
};

void TestPromptedTags::commands_data()
{
    QTest::addColumn<QString>("menuItem");  // the menu item, or "key:" and a palette key
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("asked");  // prompt|title|default, in order
    QTest::addColumn<QString>("expected");   // the document afterwards; unchanged = aborted
    QTest::addColumn<QString>("inputText");

    const QString heading = QStringLiteral("サイズの値を入力してください（1～6）|見出し|");
    const QString field = QStringLiteral("フィールド名を入力してください|");
    const QString sent = QStringLiteral("サーバ－へ送られる文字を入力してください|");
    const QString size = QStringLiteral("ピクセル数またはパーセンテージを入力してください|");

    QTest::newRow("heading wraps the selection")
        << "見出し" << "a本文c" << 1 << 2 << QStringList{"3"} << QStringList{heading} << "a<H3>本文</H3>c" << "3";
    QTest::newRow("heading level used as typed")
        << "key:h" << "" << 0 << 0 << QStringList{"x 9"} << QStringList{heading} << "<Hx 9></Hx 9>" << "x 9";
    QTest::newRow("heading cancelled changes nothing")
        << "見出し" << "abc" << 1 << 1 << QStringList{kCancel} << QStringList{heading} << "abc" << "";
    QTest::newRow("mail link wraps")
        << "key:elink" << "連絡" << 0 << 2 << QStringList{"a@b.jp"}
        << QStringList{"メールアドレスを入力してください|メールの宛先|"} << "<A HREF=\"MAILTO:a@b.jp\">連絡</A>" << "a@b.jp";
    QTest::newRow("anchor name unquoted with blanks")
        << "キーワード指定" << "xy" << 0 << 1 << QStringList{"top of page"}
        << QStringList{"キーワード名を入力してください|キーワード指定|"} << "<A NAME=top of page>x</A>y" << "top of page";
    QTest::newRow("cgi form start tag replaces the selection")
        << "CGI" << "old" << 0 << 3 << QStringList{"/cgi-bin/a.cgi"}
        << QStringList{"CGIスクリプトのパス/スプリクト名を入力してください|フォームの送信先|"}
        << "<FORM ACTION=\"/cgi-bin/a.cgi\" METHOD=\"POST\">" << "/cgi-bin/a.cgi";
    QTest::newRow("palette action runs the mail form")
        << "key:action" << "" << 0 << 0 << QStringList{"me@x.jp"}
        << QStringList{"メールアドレスを入力してください|フォームの送信先|"}
        << "<FORM ACTION=\"mailto:me@x.jp\" METHOD=\"POST\">" << "me@x.jp";
    QTest::newRow("mail form from the menu")
        << "メール" << "" << 0 << 0 << QStringList{"me@x.jp"}
        << QStringList{"メールアドレスを入力してください|フォームの送信先|"}
        << "<FORM ACTION=\"mailto:me@x.jp\" METHOD=\"POST\">" << "me@x.jp";
    QTest::newRow("text field")
        << "一行入力フィールド" << "" << 0 << 0 << QStringList{"name"} << QStringList{field + "テキスト入力欄|"}
        << "<INPUT TYPE=\"text\" NAME=\"name\">" << "name";
    QTest::newRow("password field")
        << "key:pass" << "" << 0 << 0 << QStringList{"pw"} << QStringList{field + "パスワード入力欄|"}
        << "<INPUT TYPE=\"password\" NAME=\"pw\">" << "pw";

    const QStringList textAreaAsked{"行数を入力してください|複数行のテキスト入力欄|",
                                    "文字数を入力してください|複数行のテキスト入力欄|",
                                    field + "複数行のテキスト入力欄|"};
    QTest::newRow("text area, three answers")
        << "複数行入力フィールド" << "" << 0 << 0 << QStringList{"5", "40", "msg"} << textAreaAsked
        << "<TEXTAREA ROWS=5 COLS=40 NAME=\"msg\"></TEXTAREA>" << "msg";
    QTest::newRow("text area, only the name after two cancels")
        << "key:textarea" << "" << 0 << 0 << QStringList{kCancel, kCancel, "msg"} << textAreaAsked
        << "<TEXTAREA ROWS= COLS= NAME=\"msg\"></TEXTAREA>" << "msg";
    QTest::newRow("text area, rows only, name empty")
        << "key:textarea" << "" << 0 << 0 << QStringList{"3", kCancel, kCancel} << textAreaAsked
        << "<TEXTAREA ROWS=3 COLS= NAME=\"\"></TEXTAREA>" << "";
    QTest::newRow("text area, all three cancelled")
        << "複数行入力フィールド" << "keep" << 2 << 2 << QStringList{kCancel, kCancel, kCancel} << textAreaAsked
        << "keep" << "";

    const QStringList radioAsked{sent + "ラジオボタン|", field + "ラジオボタン|"};
    QTest::newRow("radio button, value asked before name")
        << "ラジオボタン" << "" << 0 << 0 << QStringList{"1", "q"} << radioAsked
        << "<INPUT TYPE=\"radio\" NAME=\"q\" VALUE=\"1\">" << "q";
    QTest::newRow("radio button, only the value")
        << "key:radio" << "" << 0 << 0 << QStringList{"1", kCancel} << radioAsked
        << "<INPUT TYPE=\"radio\" NAME=\"\" VALUE=\"1\">" << "";
    QTest::newRow("radio button, both cancelled")
        << "ラジオボタン" << "x" << 0 << 1 << QStringList{kCancel, kCancel} << radioAsked << "x" << "";

    const QStringList checkAsked{sent + "チェックボックス|", field + "チェックボックス|"};
    QTest::newRow("check box, only the name")
        << "チェックボタン" << "" << 0 << 0 << QStringList{kCancel, "agree"} << checkAsked
        << "<INPUT TYPE=\"checkbox\" NAME=\"agree\" VALUE=\"\">" << "agree";
    QTest::newRow("check box, both cancelled")
        << "key:check" << "abc" << 1 << 0 << QStringList{kCancel, kCancel} << checkAsked << "abc" << "";

    QTest::newRow("submit button, answer with quotes and blanks unchanged")
        << "転送ボタン" << "" << 0 << 0 << QStringList{" \"送<信>\" "} << QStringList{"ボタン名を入力してください|転送ボタン|"}
        << "<INPUT TYPE=\"submit\" VALUE=\" \"送<信>\" \">" << " \"送<信>\" ";
    QTest::newRow("reset button")
        << "key:reset" << "" << 0 << 0 << QStringList{"消す"} << QStringList{"ボタン名を入力してください|リセットボタン|"}
        << "<INPUT TYPE=\"reset\" VALUE=\"消す\">" << "消す";
    QTest::newRow("select list, empty")
        << "選択メニュー" << "" << 0 << 0 << QStringList{"s"} << QStringList{field + "選択欄|"}
        << "<SELECT NAME=\"s\"></SELECT>" << "s";
    QTest::newRow("frameset columns deletes the selection")
        << "縦分割" << "<P>lost</P>" << 0 << 11 << QStringList{"30%"} << QStringList{size + "縦分割|"}
        << "<FRAMESET COLS=\"30%,*\"></FRAMESET>" << "30%";
    QTest::newRow("frameset rows keeps the selection")
        << "key:rows" << "<FRAME>" << 0 << 7 << QStringList{"120"} << QStringList{size + "横分割|"}
        << "<FRAMESET ROWS=\"120,*\"><FRAME></FRAMESET>" << "120";
    QTest::newRow("frame defaults to the selected file name")
        << "フレームに表示されるファイル" << "x top.html y" << 2 << 8 << QStringList{"top.html"}
        << QStringList{"ファイル名を入力してください|フレームに表示されるファイル|top.html"}
        << "x <FRAME SRC=\"top.html\">\r\n y" << "top.html";
    QTest::newRow("frame cancelled despite the default")
        << "key:src" << "x top.html y" << 2 << 8 << QStringList{kCancel}
        << QStringList{"ファイル名を入力してください|フレームに表示されるファイル|top.html"} << "x top.html y" << "";
    QTest::newRow("base target")
        << "key:kihon" << "" << 0 << 0 << QStringList{"main"} << QStringList{"ターゲット名を入力してください|基本ターゲット指定|"}
        << "<BASE TARGET=\"main\">" << "main";
    QTest::newRow("base target from the menu")
        << "基本ターゲット設定" << "" << 0 << 0 << QStringList{"_top"}
        << QStringList{"ターゲット名を入力してください|基本ターゲット指定|"} << "<BASE TARGET=\"_top\">" << "_top";
}

void TestPromptedTags::commands()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, document);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, asked);
    QFETCH(QString, expected);
    QFETCH(QString, inputText);

    EditorFixture f;
    f.Start();
    f.SetDocument(document, selStart, selLength);
    f.state().Modified = 0;
    f.state().InputText = QStringLiteral("from an earlier command");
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

    QCOMPARE(Asked(f.platform), asked);
    QVERIFY(f.platform.AllAnswered());
    QCOMPARE(f.state().InputText, inputText);
    if (expected == document) {
        // Aborted: the selection stays, nothing is marked modified.
        QCOMPARE(f.text1().Text(), expected);
        QCOMPARE(f.text1().SelStart(), selStart);
        QCOMPARE(f.text1().SelLength(), selLength);
        QCOMPARE(f.state().Modified, 0);
    } else {
        f.VerifyInsertedAtCaret(document, selStart, selLength, expected);
    }
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPromptedTags::paletteComesBackByTheRule_data()
{
    QTest::addColumn<int>("toolboxOn");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("switched on, answered") << 1 << false;
    QTest::newRow("switched on, cancelled") << 1 << true;
    QTest::newRow("switched off, answered") << 0 << false;
    QTest::newRow("switched off, cancelled") << 0 << true;
}

void TestPromptedTags::paletteComesBackByTheRule()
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
        for (const QStringView prompt : tag.prompts) {
            if (prompt.isEmpty())
                break;
            if (cancel)
                f.platform.CancelInput();
            else
                f.platform.AnswerInput("v");
        }
        RunPromptedTag(f.editor(), tag);
        QVERIFY2(f.platform.AllAnswered(), tag.name);
        QVERIFY2(PaletteVisible(f.editor()) == (toolboxOn == 1), tag.name);
    }
}

void TestPromptedTags::answersAreNotSearchedForMarkers()
{
    // An answer that looks like a marker of the pattern goes in as typed.
    EditorFixture f;
    f.Start();
    f.SetDocument("");
    for (const char* answer : {"%2", "%3", "%1%"})
        f.platform.AnswerInput(answer);
    QVERIFY(f.Trigger("複数行入力フィールド"));
    QCOMPARE(f.text1().Text(), QStringLiteral("<TEXTAREA ROWS=%2 COLS=%3 NAME=\"%1%\"></TEXTAREA>"));
}

QTEST_MAIN(TestPromptedTags)
#include "tst_prompted_tags.moc"

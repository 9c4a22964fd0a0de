// Every key of the palette's and the main toolbar's dispatch lists runs its
// command: the button is clicked where one carries the key, the key is
// dispatched directly where none does, and the result is compared with the
// same command run from its menu item (or with the text it must give).
#include "editor_fixture.h"
#include "shell/dispatch.h"
#include "editor/palette_visibility.h"
#include "palette/tool_palette.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <algorithm>

namespace {

// What a command asks of the user, in the order it asks.
enum class Script { None, ThreeInputs, CancelPrint, CancelOpen, CancelSave, AnswerOk, CreatePage };

void Prepare(ScriptedPlatform& platform, Script script)
{
    switch (script) {
    case Script::None:
        break;
    case Script::ThreeInputs:
        // Extra answers stay unused; the count left over is compared too.
        platform.AnswerInput("1");
        platform.AnswerInput("2");
        platform.AnswerInput("3");
        break;
    case Script::CancelPrint:
        platform.CancelPrint();
        break;
    case Script::CancelOpen:
        platform.CancelOpenFile();
        break;
    case Script::CancelSave:
        platform.CancelSaveFile();
        break;
    case Script::AnswerOk:
        platform.AnswerMessage(MessageAnswer::Ok);
        break;
    case Script::CreatePage:
        platform.AnswerMessage(MessageAnswer::Yes);
        platform.AnswerInput("題名");
        break;
    }
}

// Everything a command can be seen to do.
struct Effect {
    QString text;
    qsizetype selStart = 0;
    qsizetype selLength = 0;
    QStringList prompts;
    QStringList messages;
    QStringList fileDialogs;
    int commonDialogs = 0;
    QStringList openedFiles;
    QString clipboard;
    QStringList windows;
    bool paletteVisible = false;
    int unanswered = 0;
    bool operator==(const Effect&) const = default;
};

QString Describe(const Effect& e)
{
    return QStringLiteral("text=%1 sel=%2+%3 prompts=[%4] messages=[%5] fileDialogs=[%6] common=%7 opened=[%8] "
                          "clipboard=%9 windows=[%10] palette=%11 unanswered=%12")
        .arg(e.text).arg(e.selStart).arg(e.selLength)
        .arg(e.prompts.join('|'), e.messages.join('|'), e.fileDialogs.join('|'))
        .arg(e.commonDialogs)
        .arg(e.openedFiles.join('|'), e.clipboard, e.windows.join('|'))
        .arg(e.paletteVisible).arg(e.unanswered);
}

// The starting point of every run: a document with an edit to undo, "ab"
// selected, text on the clipboard, nothing asked yet.
const QString kDocument = QStringLiteral("ab\r\ncd");

void StartEditor(EditorFixture& f)
{
    f.Start();
    f.SetDocument("b\r\ncd", 0, 0);
    f.text1().SetSelText("a");
    f.text1().SetSelection(0, 2);
    f.state().Modified = 0;
    f.platform.clipboard = "clip";
}

Effect Observe(EditorFixture& f)
{
    Effect e;
    e.text = f.text1().Text();
    e.selStart = f.text1().SelStart();
    e.selLength = f.text1().SelLength();
    for (const auto& p : f.platform.prompts)
        e.prompts << p.title + ':' + p.prompt;
    for (const auto& m : f.platform.messages)
        e.messages << m.title + ':' + m.text;
    for (const auto& d : f.platform.fileDialogs)
        e.fileDialogs << (d.save ? "save:" : "open:") + d.request.filter;
    e.commonDialogs = f.platform.dialogFlags.size();
    e.openedFiles = f.platform.openedFiles;
    e.clipboard = f.platform.clipboard;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &f.form1() && w != f.palette())
            e.windows << w->objectName();
    e.windows.sort();
    e.paletteVisible = PaletteVisible(f.editor());
    e.unanswered = f.platform.Unanswered();
    return e;
}

bool SameKeys(std::span<const KeyCommand> table, QSet<QString> keys)
{
    for (const KeyCommand& entry : table)
        if (!entry.run || !keys.remove(QString::fromLatin1(entry.key)))
            return false;
    return keys.isEmpty();
}

// The keys of both lists as the user reaches them: whether a button carries
// the key, and the menu item that runs the same command.
struct Row {
    const char* key;
    bool hasButton;
    const char* menuItem;
    Script script = Script::None;
    // Without a menu item: the text and caret the command gives.
    const char* text = "";
    int caret = 0;
};
const Row kPaletteRows[] = {
    {"new", true, "新作"},
    {"mprint", true, "印刷", Script::CancelPrint},
    {"mopen", true, "開く", Script::CancelOpen},
    {"msave", true, "保存", Script::CancelSave},
    {"titol", true, "タイトル", Script::ThreeInputs},
    {"mcoler", true, "背景とテキストの色"},
    {"font", true, "フォント"},
    {"link", true, "リンク"},
    {"elink", true, "メールの宛先", Script::ThreeInputs},
    {"b", true, "強調"},
    {"i", true, "斜体"},
    {"center", true, "センタリング"},
    {"p", true, "段落"},
    {"bgm", true, "BGM"},
    {"br", true, "改行"},
    {"coler", false, "背景とテキストの色"},
    {"u", false, "下線"},
    {"img", true, "画像"},
    {"hr", true, "罫線"},
    {"tabol", true, "表"},
    {"pomuro", true, "SITECREATEDWITHPOMURO"},
    {"help", true, "ぽむろヘルプ"},
    {"pre", true, "", Script::None, "<PRE>ab</PRE>\r\ncd", 13},
    {"ul", false, "マーク付きリスト"},
    {"ol", false, "番号付きリスト"},
    {"table", false, "表"},
    {"hari", true, "貼り付け"},
    {"copy", true, "コピー"},
    {"cut", true, "切り取り"},
    {"mform", true, "フォーム基本タグ"},
    {"text", true, "一行入力フィールド", Script::ThreeInputs},
    {"pass", true, "パスワード入力", Script::ThreeInputs},
    {"radio", true, "ラジオボタン", Script::ThreeInputs},
    {"check", true, "チェックボタン", Script::ThreeInputs},
    {"reset", true, "リセットボタン", Script::ThreeInputs},
    {"select", true, "選択メニュー", Script::ThreeInputs},
    {"textarea", true, "複数行入力フィールド", Script::ThreeInputs},
    // The mail form, not the CGI form.
    {"action", true, "メール", Script::ThreeInputs},
    {"submit", true, "転送ボタン", Script::ThreeInputs},
    {"brink", true, "点滅"},
    {"com", true, "コメント"},
    {"h", true, "見出し", Script::ThreeInputs},
    {"cols", true, "縦分割", Script::ThreeInputs},
    {"rows", true, "横分割", Script::ThreeInputs},
    {"mhtml", true, "HTML基本タグ"},
    {"head", true, "ヘッダ"},
    {"maqee", true, "スクロール"},
    {"td", true, "セル"},
    {"tr", true, "列"},
    {"th", true, "表の見出し"},
    {"src", true, "フレームに表示されるファイル", Script::ThreeInputs},
    {"undo", true, "元に戻す"},
    // Also hides the palette, which the menu item does not.
    {"ref", true, "ダイナミックドキュメント"},
    {"sub", true, "下付添字"},
    {"sup", true, "上付添字"},
    {"www", true, "ブラウザでプレビュー", Script::AnswerOk},
    {"keyw", true, "キーワード指定", Script::ThreeInputs},
    {"kihon", true, "基本ターゲット設定", Script::ThreeInputs},
    {"all", true, "自動作成", Script::CreatePage},
};
const Row kToolbarRows[] = {
    {"new", true, "新作"},
    {"mprint", true, "印刷", Script::CancelPrint},
    {"uwagaki", true, "上書き保存", Script::AnswerOk},  // no file to overwrite yet
    {"mopen", true, "開く", Script::CancelOpen},
    {"msave", false, "保存", Script::CancelSave},
    {"hari", true, "貼り付け"},
    {"copy", true, "コピー"},
    {"cut", true, "切り取り"},
    {"undo", true, "元に戻す"},
    {"www", true, "ブラウザでプレビュー", Script::AnswerOk},
    {"all", false, "自動作成", Script::CreatePage},
};

std::span<const Row> Rows(bool toolbar)
{
    return toolbar ? std::span<const Row>(kToolbarRows) : std::span<const Row>(kPaletteRows);
}

QSet<QString> Keys(std::span<const Row> rows)
{
    QSet<QString> keys;
    for (const Row& row : rows)
        keys << row.key;
    return keys;
}

}  // namespace

Q_DECLARE_METATYPE(Script)

class TestDispatch : public QObject {
    Q_OBJECT
private slots:
    void everyKeyRunsItsCommand_data();
    void everyKeyRunsItsCommand();
    void theRowsCoverBothLists();
    void unknownKeysRunNothing();
};

void TestDispatch::everyKeyRunsItsCommand_data()
{
    QTest::addColumn<bool>("toolbar");     // main toolbar, else palette
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("hasButton");   // a button carries the key
    QTest::addColumn<QString>("menuItem"); // the menu item of the same command
    QTest::addColumn<QString>("text");     // without a menu item: the text it gives
    QTest::addColumn<int>("caret");
    QTest::addColumn<Script>("script");

    for (bool toolbar : {false, true})
        for (const Row& row : Rows(toolbar))
            QTest::addRow("%s %s", toolbar ? "toolbar" : "palette", row.key)
                << toolbar << row.key << row.hasButton << QString::fromUtf8(row.menuItem)
                << QString::fromUtf8(row.text) << row.caret << row.script;
}

void TestDispatch::everyKeyRunsItsCommand()
{
    QFETCH(bool, toolbar);
    QFETCH(QString, key);
    QFETCH(bool, hasButton);
    QFETCH(QString, menuItem);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(Script, script);

    Effect before;
    Effect expected;
    if (!menuItem.isEmpty()) {
        EditorFixture f;
        StartEditor(f);
        before = Observe(f);
        Prepare(f.platform, script);
        QVERIFY(f.Trigger(menuItem));
        QApplication::processEvents();
        expected = Observe(f);
    }

    EditorFixture f;
    StartEditor(f);
    if (menuItem.isEmpty())
        before = Observe(f);
    Prepare(f.platform, script);
    QToolButton* button = toolbar ? f.form1().ToolbarButton(key) : f.palette()->Button(key);
    QCOMPARE(button != nullptr, hasButton);
    if (button) {
        QVERIFY(button->isEnabled());
        button->click();
    } else {
        QVERIFY(toolbar ? RunMainToolbarKey(f.editor(), key) : RunPaletteKey(f.editor(), key));
    }
    QApplication::processEvents();
    const Effect actual = Observe(f);

    if (menuItem.isEmpty()) {
        expected = before;
        expected.text = text;
        expected.selStart = caret;
        expected.selLength = 0;
    }
    if (key == "ref") {
        // The palette button hides the palette after opening the dialog.
        QVERIFY(expected.paletteVisible);
        expected.paletteVisible = false;
    }
    QVERIFY2(actual != before, qPrintable("nothing happened: " + Describe(actual)));
    QVERIFY2(actual == expected, qPrintable("\n  actual:   " + Describe(actual) + "\n  expected: " + Describe(expected)));
}

void TestDispatch::theRowsCoverBothLists()
{
    // The rows name every key of both lists, each with a command.
    QVERIFY(SameKeys(PaletteDispatch(), Keys(Rows(false))));
    QVERIFY(SameKeys(MainToolbarDispatch(), Keys(Rows(true))));
}

void TestDispatch::unknownKeysRunNothing()
{
    EditorFixture f;
    StartEditor(f);
    const Effect before = Observe(f);
    // Keys are whole and case-sensitive; the empty key of the hidden button runs nothing.
    for (const char* key : {"", "B", "bold", " b", "b ", "uwagaki", "coler "}) {
        QVERIFY2(!RunPaletteKey(f.editor(), QString::fromLatin1(key)), key);
        QCOMPARE(Observe(f), before);
    }
    for (const char* key : {"", "b", "NEW", "help"}) {
        QVERIFY2(!RunMainToolbarKey(f.editor(), QString::fromLatin1(key)), key);
        QCOMPARE(Observe(f), before);
    }
}

QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"

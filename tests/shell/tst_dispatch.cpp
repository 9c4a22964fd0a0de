// Every button of the palette and the main toolbar runs its command: the
// button is clicked, and the result is compared with the same command run
// from its menu item (or with the text it must give). A button places the
// command's one action: the menu item, the toolbar button and the palette
// button run, enable and tick the same object.
#include "editor_fixture.h"
#include "editor/palette_visibility.h"
#include "palette/palette_buttons.h"
#include "palette/tool_palette.h"
#include "shell/command_table.h"
#include "shell/main_toolbar.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QAction>
#include <QApplication>
#include <QSet>
#include <QSignalSpy>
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

// key: the button run from there; redo starts from the edit undone.
void StartEditor(EditorFixture& f, const QString& key = QString())
{
    f.Start();
    f.SetDocument("b\r\ncd", 0, 0);
    f.text1().SetSelText("a");
    if (key == "redo")
        f.text1().Undo();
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

QSet<QString> PaletteKeys()
{
    QSet<QString> keys;
    for (const PaletteTabRow& tab : PaletteTabs())
        for (const PaletteButtonRow& button : tab.buttons)
            if (*button.key)
                keys << QString::fromLatin1(button.key);
    return keys;
}

QSet<QString> ToolbarKeys()
{
    QSet<QString> keys;
    for (const ToolbarButtonRow& button : MainToolbarButtons())
        keys << QString::fromLatin1(button.key);
    return keys;
}

// The buttons of both places as the user reaches them, and the menu item
// that runs the same command.
struct Row {
    const char* key;
    const char* menuItem;
    Script script = Script::None;
    // Without a menu item: the text and caret the command gives.
    const char* text = "";
    int caret = 0;
};
const Row kPaletteRows[] = {
    {"new", "新作"},
    {"mprint", "印刷", Script::CancelPrint},
    {"mopen", "開く", Script::CancelOpen},
    {"msave", "保存", Script::CancelSave},
    {"titol", "タイトル", Script::ThreeInputs},
    {"mcoler", "背景とテキストの色"},
    {"font", "フォント"},
    {"link", "リンク"},
    {"elink", "メールの宛先", Script::ThreeInputs},
    {"b", "強調"},
    {"i", "斜体"},
    {"center", "センタリング"},
    {"p", "段落"},
    {"bgm", "BGM"},
    {"br", "改行"},
    {"img", "画像"},
    {"hr", "罫線"},
    {"tabol", "表"},
    {"pomuro", "SITECREATEDWITHPOMURO"},
    {"help", "ぽむろヘルプ"},
    {"pre", "", Script::None, "<PRE>ab</PRE>\r\ncd", 13},
    {"hari", "貼り付け"},
    {"copy", "コピー"},
    {"cut", "切り取り"},
    {"mform", "フォーム基本タグ"},
    {"text", "一行入力フィールド", Script::ThreeInputs},
    {"pass", "パスワード入力", Script::ThreeInputs},
    {"radio", "ラジオボタン", Script::ThreeInputs},
    {"check", "チェックボタン", Script::ThreeInputs},
    {"reset", "リセットボタン", Script::ThreeInputs},
    {"select", "選択メニュー", Script::ThreeInputs},
    {"textarea", "複数行入力フィールド", Script::ThreeInputs},
    // The mail form, not the CGI form.
    {"action", "メール", Script::ThreeInputs},
    {"submit", "転送ボタン", Script::ThreeInputs},
    {"brink", "点滅"},
    {"com", "コメント"},
    {"h", "見出し", Script::ThreeInputs},
    {"cols", "縦分割", Script::ThreeInputs},
    {"rows", "横分割", Script::ThreeInputs},
    {"mhtml", "HTML基本タグ"},
    {"head", "ヘッダ"},
    {"maqee", "スクロール"},
    {"td", "セル"},
    {"tr", "列"},
    {"th", "表の見出し"},
    {"src", "フレームに表示されるファイル", Script::ThreeInputs},
    {"undo", "元に戻す"},
    // Also hides the palette, which the menu item does not.
    {"ref", "ダイナミックドキュメント"},
    {"sub", "下付添字"},
    {"sup", "上付添字"},
    {"www", "ブラウザでプレビュー", Script::AnswerOk},
    {"keyw", "キーワード指定", Script::ThreeInputs},
    {"kihon", "基本ターゲット設定", Script::ThreeInputs},
    {"all", "自動作成", Script::CreatePage},
    {"header", "HTML5ヘッダー"},
    {"nav", "HTML5ナビゲーション"},
    {"main", "HTML5メイン"},
    {"section", "HTML5セクション"},
    {"article", "HTML5記事"},
    {"aside", "HTML5補足"},
    {"footer", "HTML5フッター"},
    {"figure", "HTML5図と説明"},
    {"details", "HTML5折りたたみ"},
    {"strong", "HTML5強い重要性"},
    {"em", "HTML5強調"},
    {"mark", "HTML5マーク"},
    {"small", "HTML5注記"},
    {"time", "HTML5日時", Script::ThreeInputs},
    {"ruby", "HTML5ルビ"},
    {"video", "HTML5動画"},
    {"audio", "HTML5音声"},
};
const Row kToolbarRows[] = {
    {"new", "新作"},
    {"mprint", "印刷", Script::CancelPrint},
    {"uwagaki", "上書き保存", Script::AnswerOk},  // no file to overwrite yet
    {"mopen", "開く", Script::CancelOpen},
    {"hari", "貼り付け"},
    {"copy", "コピー"},
    {"cut", "切り取り"},
    {"undo", "元に戻す"},
    {"redo", "やり直し"},
    {"www", "ブラウザでプレビュー", Script::AnswerOk},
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
    void oneActionPerCommand();
};

void TestDispatch::everyKeyRunsItsCommand_data()
{
    QTest::addColumn<bool>("toolbar");     // main toolbar, else palette
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("menuItem"); // the menu item of the same command
    QTest::addColumn<QString>("text");     // without a menu item: the text it gives
    QTest::addColumn<int>("caret");
    QTest::addColumn<Script>("script");

    for (bool toolbar : {false, true})
        for (const Row& row : Rows(toolbar))
            QTest::addRow("%s %s", toolbar ? "toolbar" : "palette", row.key)
                << toolbar << row.key << QString::fromUtf8(row.menuItem) << QString::fromUtf8(row.text) << row.caret
                << row.script;
}

void TestDispatch::everyKeyRunsItsCommand()
{
    QFETCH(bool, toolbar);
    QFETCH(QString, key);
    QFETCH(QString, menuItem);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(Script, script);

    Effect before;
    Effect expected;
    if (!menuItem.isEmpty()) {
        EditorFixture f;
        StartEditor(f, key);
        before = Observe(f);
        Prepare(f.platform, script);
        QVERIFY(f.Trigger(menuItem));
        QApplication::processEvents();
        expected = Observe(f);
    }

    EditorFixture f;
    StartEditor(f, key);
    if (menuItem.isEmpty())
        before = Observe(f);
    Prepare(f.platform, script);
    QToolButton* button = toolbar ? f.form1().ToolbarButton(key) : f.palette()->Button(key);
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    button->click();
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
    // The rows name every button of both places, and nothing else.
    QCOMPARE(Keys(Rows(false)), PaletteKeys());
    QCOMPARE(Keys(Rows(true)), ToolbarKeys());
}

void TestDispatch::unknownKeysRunNothing()
{
    EditorFixture f;
    StartEditor(f);
    // Keys are whole and case-sensitive.
    for (const char* key : {"", "B", "bold", " b", "b ", "uwagaki", "coler", "table"})
        QVERIFY2(!f.palette()->Button(QString::fromLatin1(key)), key);
    for (const char* key : {"", "b", "NEW", "help", "msave"})
        QVERIFY2(!f.form1().ToolbarButton(QString::fromLatin1(key)), key);
}

void TestDispatch::oneActionPerCommand()
{
    EditorFixture f;
    StartEditor(f);
    // Every command has one action, named by its id, whatever places it.
    QSet<QString> ids;
    for (const CommandRow& row : CommandTable()) {
        const QString id = QString::fromUtf16(row.id);
        QVERIFY2(!ids.contains(id), qPrintable(id));
        ids << id;
        QCOMPARE(f.form1().findChildren<QAction*>(id).size(), 1);
    }
    // The toolbar's buttons show the menu items' actions.
    for (const ToolbarButtonRow& row : MainToolbarButtons()) {
        QToolButton* button = f.form1().ToolbarButton(QString::fromLatin1(row.key));
        QVERIFY(button);
        QCOMPARE(button->defaultAction(), f.form1().MenuAction(QString::fromUtf16(row.command)));
    }
    // A palette button triggers the action of its command.
    QAction* bold = f.form1().MenuAction("強調");
    QSignalSpy triggered(bold, &QAction::triggered);
    f.palette()->Button("b")->click();
    QCOMPARE(triggered.count(), 1);

    // Undo is one action: its menu item and toolbar button are enabled and
    // disabled together, from one place.
    QAction* undo = f.form1().MenuAction("元に戻す");
    QToolButton* undoButton = f.form1().ToolbarButton("undo");
    QVERIFY(undo->isEnabled() && undoButton->isEnabled());
    f.text1().SetText("new");
    QVERIFY(!undo->isEnabled());
    QVERIFY(!undoButton->isEnabled());
}

QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"

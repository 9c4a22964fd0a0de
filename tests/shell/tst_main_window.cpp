// The main window as it starts: menu tree, toolbar, start-up sequence,
// restored appearance and ApplyLayoutRule (palette and text area follow the
// window).
#include "editor_fixture.h"
#include "editor/color_value.h"
#include "shell/document_files.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "editor/text_area.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Document text expected when the window starts with neither an argument nor a stored start-up
// file. Its breaks are all CR LF, in line with the CRLF tick the menu table expects at start.
// startup() compares it character for character, so a changed blank line or a missing last break
// fails there.
const QString kTemplate = QStringLiteral(
    "<HTML>\r\n<HEAD>\r\n\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n");

using StoredSettings = QMap<QString, QString>;

// One menu item flattened to a row, so that a tree can be compared as a list. Menu bar entries
// have level 1 and an empty parent; deeper items carry the object name, not the caption, of the
// action that opens their submenu. The two flags come last with defaults, so a table row leaves
// them out unless they differ, but a ticked row has to spell out enabled first, as in true, true.
struct MenuRow {
    int level;
    QString parent, name, caption, shortcut;
    bool enabled = true;
    bool ticked = false;
    bool operator==(const MenuRow&) const = default;
};

// Gives a row as one string, so that a failing comparison prints the whole item instead of a bare
// mismatch. The row for 新作 becomes: 2 ファイル/新作 "新規作成(&N)" [Ctrl+N], with " disabled" or " ticked"
// appended where they apply.
QString Describe(const MenuRow& r)
{
    // The four strings go in through a single arg call, which replaces their places in one pass;
    // with chained calls a percent sign and digit inside a caption could be filled by the next
    // string.
    return QStringLiteral("%1 %2/%3 \"%4\" [%5]%6%7")
        .arg(r.level).arg(r.parent, r.name, r.caption, r.shortcut)
        .arg(r.enabled ? "" : " disabled", r.ticked ? " ticked" : "");
}

// The menu tree as a user meets it, read back from the built menus.
void Walk(const QList<QAction*>& actions, int level, const QString& parent, QList<MenuRow>& rows)
{
    // Depth first, parents before children: the order in which ExpectedMenu lists its rows.
    // Visibility is not looked at, so hidden items yield rows too.
    for (QAction* action : actions) {
        // A separator is written as "-" whatever its text is. The shortcut is taken in Qt's
        // portable form, such as Ctrl+Shift+S, which does not change with the language of the
        // system.
        MenuRow row{level, parent, action->objectName(),
                    action->isSeparator() ? QStringLiteral("-") : action->text(),
                    action->shortcut().toString(), action->isEnabled(), action->isChecked()};
        // Appended before the submenu is entered; doing it afterwards would put the children ahead
        // of their parent and break the match with the table.
        rows << row;
        // An action without a submenu returns null here, which ends the recursion.
        if (QMenu* menu = action->menu())
            Walk(menu->actions(), level + 1, action->objectName(), rows);
    }
}

// The expected result of Walk on a freshly started window. Both the tree test and the shortcut
// test read it, so a new menu item needs a row here at its exact place, with its access key marked
// by & in the caption, and any shortcut it has in the last text column.
const QList<MenuRow>& ExpectedMenu()
{
    // Built once, at the first call, and then shared by reference. The shortcut column holds only
    // what the action itself reports: 改行 and 段落 show Ctrl+Enter and Alt+Enter as part of the
    // caption, so their column is empty. The ten recent-file items are expected even with no
    // recent files, with an empty caption and disabled.
    static const QList<MenuRow> rows{
        {1, "", "ファイル", "ファイル(&F)", ""},
        {2, "ファイル", "新作", "新規作成(&N)", "Ctrl+N"},
        {2, "ファイル", "開く", "開く(&O)", "Ctrl+O"},
        {2, "ファイル", "最近使ったファイル", "最近使ったファイル(&J)", ""},
        {3, "最近使ったファイル", "最近使ったファイル1", "", "", false},
        {3, "最近使ったファイル", "最近使ったファイル2", "", "", false},
        {3, "最近使ったファイル", "最近使ったファイル3", "", "", false},
        {3, "最近使ったファイル", "最近使ったファイル4", "", "", false},
        {3, "最近使ったファイル", "最近使ったファイル5", "", "", false},
        {3, "最近使ったファイル", "最近使ったファイル6", "", "", false},
        {3, "最近使ったファイル", "最近使ったファイル7", "", "", false},
        {3, "最近使ったファイル", "最近使ったファイル8", "", "", false},
        {3, "最近使ったファイル", "最近使ったファイル9", "", "", false},
        {3, "最近使ったファイル", "最近使ったファイル10", "", "", false},
        {3, "最近使ったファイル", "最近使ったファイル区切り", "-", ""},
        {3, "最近使ったファイル", "最近使ったファイルの一覧を消去", "一覧を消去(&C)", "", false},
        {2, "ファイル", "上書き保存", "上書き保存(&V)", "Ctrl+S"},
        {2, "ファイル", "保存", "名前を付けて保存(&S)", "Ctrl+Shift+S"},
        {2, "ファイル", "文字コードを指定して開き直す", "文字コードを指定して開き直す(&R)", "", false},
        {3, "文字コードを指定して開き直す", "開き直す自動判別", "自動判別(&A)", "", false},
        {3, "文字コードを指定して開き直す", "開き直すShift_JIS", "Shift_JIS(&S)", "", false},
        {3, "文字コードを指定して開き直す", "開き直すEUC-JP", "EUC-JP(&E)", "", false},
        {3, "文字コードを指定して開き直す", "開き直すISO-2022-JP", "ISO-2022-JP(&J)", "", false},
        {3, "文字コードを指定して開き直す", "開き直すUTF-8", "UTF-8(&U)", "", false},
        {3, "文字コードを指定して開き直す", "開き直すUTF-16LE", "UTF-16LE(&L)", "", false},
        {3, "文字コードを指定して開き直す", "開き直すUTF-16BE", "UTF-16BE(&B)", "", false},
        {2, "ファイル", "保存する文字コード", "保存する文字コード(&C)", ""},
        {3, "保存する文字コード", "保存文字コードShift_JIS", "Shift_JIS(&S)", "", true, true},
        {3, "保存する文字コード", "保存文字コードEUC-JP", "EUC-JP(&E)", ""},
        {3, "保存する文字コード", "保存文字コードISO-2022-JP", "ISO-2022-JP(&J)", ""},
        {3, "保存する文字コード", "保存文字コードUTF-8", "UTF-8(&U)", ""},
        {3, "保存する文字コード", "保存文字コードUTF-8BOM付き", "UTF-8 (BOM付き)(&B)", ""},
        {3, "保存する文字コード", "保存文字コードUTF-16LEBOM付き", "UTF-16LE (BOM付き)(&L)", ""},
        {3, "保存する文字コード", "保存文字コードUTF-16BEBOM付き", "UTF-16BE (BOM付き)(&M)", ""},
        {2, "ファイル", "改行コード", "改行コード(&L)", ""},
        {3, "改行コード", "改行コードCRLF", "CRLF(&W)", "", true, true},
        {3, "改行コード", "改行コードLF", "LF(&U)", ""},
        {2, "ファイル", "罫線1", "-", ""},
        {2, "ファイル", "印刷", "印刷(&P)", "Ctrl+P"},
        {2, "ファイル", "sdf", "-", ""},
        {2, "ファイル", "ブラウザでプレビュー", "ブラウザでプレビュー(&B)", "F2"},
        {2, "ファイル", "keisenn2", "-", ""},
        {2, "ファイル", "終了", "終了(&X)", "Ctrl+F4"},
        {1, "", "編集", "編集(&E)", ""},
        {2, "編集", "元に戻す", "元に戻す(&U)", "Ctrl+Z", false},
        {2, "編集", "やり直し", "やり直し(&R)", "Ctrl+Y", false},
        {2, "編集", "keisen", "-", ""},
        {2, "編集", "切り取り", "切り取り(&T)", "Ctrl+X"},
        {2, "編集", "コピー", "コピー(&C)", "Ctrl+C"},
        {2, "編集", "貼り付け", "貼り付け(&P)", "Ctrl+V"},
        {2, "編集", "ss", "-", ""},
        {2, "編集", "すべて選択", "すべて選択(&A)", "Ctrl+A"},
        {2, "編集", "aa", "-", ""},
        {2, "編集", "検索", "検索(&F)...", ""},
        {2, "編集", "置換", "置換(&E)...", ""},
        {2, "編集", "次を検索", "次を検索(&N)", "Ctrl+G"},
        {2, "編集", "前を検索", "前を検索(&B)", "Ctrl+Shift+G"},
        {2, "編集", "ファイルから検索", "ファイルから検索(&G)...", "Ctrl+Shift+F"},
        {1, "", "HTML", "HTML(&H)", ""},
        {2, "HTML", "自動作成", "自動作成(&A)", "F3"},
        {2, "HTML", "fgh", "-", ""},
        {2, "HTML", "ページ", "ページ(&P)", ""},
        {3, "ページ", "HTML基本タグ", "HTML基本タグ(&B)", ""},
        {3, "ページ", "ヘッダ", "ヘッダ(&D)", ""},
        {3, "ページ", "タイトル", "タイトル(&T)", ""},
        {3, "ページ", "背景とテキストの色", "背景とテキストの色(&H)...", ""},
        {3, "ページ", "センタリング", "センタリング(&C)", ""},
        {3, "ページ", "BGM", "BGM(&G)...", ""},
        {3, "ページ", "ダイナミックドキュメント", "ダイナミックドキュメント(&L)...", ""},
        {2, "HTML", "テキスト", "テキスト(&T)", ""},
        {3, "テキスト", "改行", "改行(&B)   Ctrl+Enter", ""},
        {3, "テキスト", "段落", "段落(&P)   Alt+Enter", ""},
        {3, "テキスト", "罫線", "罫線(&H)", "Ctrl+H"},
        {3, "テキスト", "強調", "強調(&E)", ""},
        {3, "テキスト", "斜体", "斜体(&I)", ""},
        {3, "テキスト", "下線", "下線(&U)", ""},
        {3, "テキスト", "点滅", "点滅(&B)", ""},
        {3, "テキスト", "スクロール", "スクロール(&M)", ""},
        {2, "HTML", "フォントあ", "フォント(&F)", ""},
        {3, "フォントあ", "フォント", "フォントのサイズと色(&F)...", "Ctrl+F"},
        {3, "フォントあ", "見出し", "見出し(&H)", ""},
        {3, "フォントあ", "上付添字", "上付添字(&P)", ""},
        {3, "フォントあ", "下付添字", "下付添字(&B)", ""},
        {2, "HTML", "リスト", "リスト(&R)", ""},
        {3, "リスト", "マーク付きリスト", "マーク付きリスト(&U)", ""},
        {3, "リスト", "番号付きリスト", "番号付きリスト(&O)", ""},
        {3, "リスト", "リスト項目", "リスト項目(&L)", ""},
        {2, "HTML", "画像", "画像(&I)...", "Ctrl+I"},
        {2, "HTML", "リンク1", "リンク(&L)", ""},
        {3, "リンク1", "リンク", "リンク(&L)...", "Ctrl+L"},
        {3, "リンク1", "メールの宛先", "メールの宛先(&M)", ""},
        {3, "リンク1", "キーワード指定", "キーワード指定(&N)", ""},
        {2, "HTML", "表q", "表(&B)", ""},
        {3, "表q", "表", "表の基本タグ(&T)", ""},
        {3, "表q", "表の作成", "表の作成(&W)...", ""},
        {3, "表q", "列", "列(&D)", ""},
        {3, "表q", "セル", "セル(&R)", ""},
        {3, "表q", "表の見出し", "表の見出し(&H)", ""},
        {2, "HTML", "フォーム", "フォーム(&F)", ""},
        {3, "フォーム", "フォーム基本タグ", "フォーム基本タグ(&F)", ""},
        {3, "フォーム", "フォームの送信", "フォームの送信(&A)", ""},
        {4, "フォームの送信", "メール", "メール(&M)", ""},
        {4, "フォームの送信", "CGI", "CGI(&C)", ""},
        {3, "フォーム", "テキスト入力欄", "テキスト入力欄(&T)", ""},
        {4, "テキスト入力欄", "一行入力フィールド", "１行入力フィールド(&T)", ""},
        {4, "テキスト入力欄", "パスワード入力", "パスワード入力(&P)", ""},
        {4, "テキスト入力欄", "複数行入力フィールド", "複数行入力フィールド(&A)", ""},
        {3, "フォーム", "ラジオボタン", "ラジオボタン(&R)", ""},
        {3, "フォーム", "チェックボタン", "チェックボタン(&C)", ""},
        {3, "フォーム", "リセットボタン", "リセットボタン(&L)", ""},
        {3, "フォーム", "転送ボタン", "転送ボタン(&M)", ""},
        {3, "フォーム", "選択メニュー", "選択メニュー(&S)", ""},
        {2, "HTML", "フレーム", "フレーム(&E)", ""},
        {3, "フレーム", "縦分割", "縦分割(&C)", ""},
        {3, "フレーム", "横分割", "横分割(&R)", ""},
        {3, "フレーム", "フレームに表示されるファイル", "フレームに表示されるファイル(&F)", ""},
        {3, "フレーム", "基本ターゲット設定", "基本ターゲット設定(&B)", ""},
        {2, "HTML", "HTML5", "HTML5(&5)", ""},
        {3, "HTML5", "HTML5ヘッダー", "ヘッダー(&H)", ""},
        {3, "HTML5", "HTML5ナビゲーション", "ナビゲーション(&N)", ""},
        {3, "HTML5", "HTML5メイン", "メイン(&M)", ""},
        {3, "HTML5", "HTML5セクション", "セクション(&S)", ""},
        {3, "HTML5", "HTML5記事", "記事(&A)", ""},
        {3, "HTML5", "HTML5補足", "補足(&I)", ""},
        {3, "HTML5", "HTML5フッター", "フッター(&F)", ""},
        {3, "HTML5", "HTML5区切り1", "-", ""},
        {3, "HTML5", "HTML5図と説明", "図と説明(&G)", ""},
        {3, "HTML5", "HTML5折りたたみ", "折りたたみ(&D)", ""},
        {3, "HTML5", "HTML5区切り2", "-", ""},
        {3, "HTML5", "HTML5強い重要性", "強い重要性(&O)", ""},
        {3, "HTML5", "HTML5強調", "強調(&E)", ""},
        {3, "HTML5", "HTML5マーク", "マーク(&K)", ""},
        {3, "HTML5", "HTML5注記", "注記(&L)", ""},
        {3, "HTML5", "HTML5日時", "日時(&T)", ""},
        {3, "HTML5", "HTML5ルビ", "ルビ(&R)...", ""},
        {3, "HTML5", "HTML5区切り3", "-", ""},
        {3, "HTML5", "HTML5動画", "動画(&V)...", ""},
        {3, "HTML5", "HTML5音声", "音声(&U)...", ""},
        {2, "HTML", "コメント", "コメント(&C)", ""},
        {2, "HTML", "SITECREATEDWITHPOMURO", "SITE CREATED WITH POMURO(&W)", ""},
        {2, "HTML", "けんさ", "-", ""},
        {2, "HTML", "文法チェック", "文法チェック(&V)", "F7"},
        {1, "", "表示", "表示(&V)", ""},
        {2, "表示", "ツールボックス", "ツールボックス(&T)", "", true, true},
        {2, "表示", "自動的に隠す", "自動的に隠す(&A)", ""},
        {2, "表示", "ああ", "-", ""},
        {2, "表示", "ツールバー", "ツールバー(&B)", "", true, true},
        {2, "表示", "ステータスバー", "ステータスバー(&S)", "", true, true},
        {2, "表示", "色分け表示", "色分け表示(&C)", "", true, true},
        {2, "表示", "行番号", "行番号(&N)", "", true, true},
        {2, "表示", "チェック結果", "チェック結果(&K)", "", true, false},
#ifdef POMURO_PREVIEW
        {2, "表示", "ライブプレビュー", "ライブプレビュー(&L)", "F4", true, false},
#endif
        {1, "", "settei", "設定(&P)", ""},
        {2, "settei", "起動時に表示されるファイル", "起動時に表示されるファイル(&S)...", ""},
        {2, "settei", "d", "-", ""},
        {2, "settei", "設定フォント", "フォントの設定(&F)...", ""},
        {2, "settei", "背景色", "背景色の設定(&B)...", ""},
        {2, "settei", "新しい文書の形式", "新しい文書の形式(&N)", ""},
        {3, "新しい文書の形式", "新規文字コードShift_JIS", "Shift_JIS(&S)", "", true, true},
        {3, "新しい文書の形式", "新規文字コードEUC-JP", "EUC-JP(&E)", ""},
        {3, "新しい文書の形式", "新規文字コードISO-2022-JP", "ISO-2022-JP(&J)", ""},
        {3, "新しい文書の形式", "新規文字コードUTF-8", "UTF-8(&U)", ""},
        {3, "新しい文書の形式", "新規文字コードUTF-8BOM付き", "UTF-8 (BOM付き)(&B)", ""},
        {3, "新しい文書の形式", "新規文字コードUTF-16LEBOM付き", "UTF-16LE (BOM付き)(&L)", ""},
        {3, "新しい文書の形式", "新規文字コードUTF-16BEBOM付き", "UTF-16BE (BOM付き)(&M)", ""},
        {3, "新しい文書の形式", "新しい文書の形式区切り", "-", ""},
        {3, "新しい文書の形式", "新規改行コードCRLF", "CRLF(&W)", "", true, true},
        {3, "新しい文書の形式", "新規改行コードLF", "LF(&U)", ""},
        {3, "新しい文書の形式", "新しい文書の形式区切り2", "-", ""},
        {3, "新しい文書の形式", "従来のひな形", "従来のひな形(&O)", "", true, true},
        {3, "新しい文書の形式", "HTML5 のひな形", "HTML5 のひな形(&5)", ""},
        {2, "settei", "d2", "-", ""},
        {2, "settei", "終了タグを自動で閉じる", "終了タグを自動で閉じる(&E)", "", true, true},
        {2, "settei", "空のタグの間にカーソルを置く", "空のタグの間にカーソルを置く(&I)", "", true},
        {2, "settei", "タグの大文字・小文字", "タグの大文字・小文字(&T)", ""},
        {3, "タグの大文字・小文字", "ページに合わせる", "ページに合わせる(&A)", "", true, true},
        {3, "タグの大文字・小文字", "大文字", "大文字(&U)", ""},
        {3, "タグの大文字・小文字", "小文字", "小文字(&L)", ""},
        {2, "settei", "けんさ2", "-", ""},
        {2, "settei", "保存時に文法チェック", "保存時に文法チェック(&V)", "", true, false},
        {1, "", "ヘルプ", "ヘルプ(&H)", ""},
        {2, "ヘルプ", "ぽむろヘルプ", "ぽむろヘルプ(&H)", "F1"},
        {2, "ヘルプ", "けいせん2", "-", ""},
        {2, "ヘルプ", "バージョン情報", "バージョン情報(&V)", ""},
    };
    return rows;
}

// Writes a fixture file and returns its full path. A failure ends the run through qFatal, because
// QVERIFY returns without a value and so cannot stand in a function that returns a string. The
// caller's directory object has to outlive every use of the path, since it deletes the folder when
// destroyed.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    // The file is closed and its buffer flushed when this object goes out of scope, so the bytes
    // are on disk before the caller uses the path.
    QFile file(path);
    // The byte count is compared as well, so that a short write counts as a failure and not just
    // an error result of -1.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

}  // namespace

// Qt Test runs the private slots in the order declared here and calls a slot's _data partner first
// to get its rows. Each test that needs a window starts an EditorFixture of its own, so settings
// and state changed in one test do not carry over to the next.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void menuTreeMatchesTheTable();
    void noTwoItemsShareAShortcut();
    void toolbarButtons();
    void windowProperties();
    void startup_data();
    void startup();
    void loadSettings_data();
    void loadSettings();
    void viewTicksAtStart_data();
    void viewTicksAtStart();
    void windowShowsTheState_data();
    void windowShowsTheState();
    void layoutRule();
    void commandLineIsTakenWhole();
};

// Reads the built menus into rows and compares them with the table position by position.
void TestMainWindow::menuTreeMatchesTheTable()
{
    EditorFixture f;
    f.Start();
    QList<MenuRow> actual;
    // The bar has no action of its own, so the top entries start with an empty parent name.
    Walk(f.form1().menuBar()->actions(), 1, QString(), actual);
    const QList<MenuRow>& expected = ExpectedMenu();
    // Runs to the longer of the two lists, with "(none)" standing in past the end of the shorter
    // one. An item missing from or added to the end is thus reported by its description; one
    // inserted in the middle fails at the first row that is shifted.
    for (qsizetype i = 0; i < qMax(actual.size(), expected.size()); ++i) {
        const QString a = i < actual.size() ? Describe(actual[i]) : QStringLiteral("(none)");
        const QString e = i < expected.size() ? Describe(expected[i]) : QStringLiteral("(none)");
        QCOMPARE(a, e);
    }
}

// When two enabled actions in a window have the same shortcut, Qt treats the key as ambiguous and
// triggers neither, so a clash would silently disable both commands.
void TestMainWindow::noTwoItemsShareAShortcut()
{
    EditorFixture f;
    f.Start();
    QSet<QString> seen;
    // The search goes through all descendants of the window, so it also finds actions that no menu
    // lists. An action shown in two places is still one object and comes up once.
    for (QAction* action : f.form1().findChildren<QAction*>()) {
        const QString keys = action->shortcut().toString();
        // Without this, the second action that has no shortcut would count as a duplicate of the
        // first.
        if (keys.isEmpty())
            continue;
        QVERIFY2(!seen.contains(keys), qPrintable(keys));
        seen.insert(keys);
    }
    // Every shortcut is one the menu shows.
    QSet<QString> listed;
    for (const MenuRow& row : ExpectedMenu())
        if (!row.shortcut.isEmpty())
            listed.insert(row.shortcut);
    // Comparing the sets works both ways: a key bound outside the menus fails, and so does a key
    // in the table that no action carries.
    QCOMPARE(seen, listed);
}

void TestMainWindow::toolbarButtons()
{
    EditorFixture f;
    f.Start();
    // In toolbar order: the name that ToolbarButton looks up, then the tool tip. The tip for www
    // is spelled ブラウザー while the menu caption has ブラウザ, and both are compared exactly, so neither
    // can be copied from the other.
    const QList<std::pair<QString, QString>> expected{
        {"new", "新規作成"}, {"mopen", "開く"}, {"uwagaki", "上書き保存"}, {"mprint", "印刷"},
        {"cut", "切り取り"}, {"copy", "コピー"}, {"hari", "貼り付け"}, {"undo", "元に戻す"},
        {"redo", "やり直し"},
        {"www", "ブラウザーでプレビュー"},
    };
    const QList<QAction*> actions = f.form1().Toolbar1().actions();
    // Checked before the loop because the loop indexes the expected list by the actions'
    // positions. A separator would count as an action too, so this also fixes that there are none.
    QCOMPARE(actions.size(), expected.size());
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QToolButton* button = f.form1().ToolbarButton(expected[i].first);
        QVERIFY(button);
        // Ties the name to the position: the button found by name has to be the one for the action
        // at the same index.
        QCOMPARE(button->defaultAction(), actions[i]);
        QCOMPARE(button->toolTip(), expected[i].second);
        // A pixmap is requested because an icon made from a missing image file does not report
        // itself as null; only drawing it shows that there is nothing in it.
        QVERIFY2(!actions[i]->icon().pixmap(20, 20).isNull(), qPrintable(expected[i].first));
        QCOMPARE(button->accessibleName(),
                 expected[i].second.isEmpty() ? expected[i].first : expected[i].second);
        // Only the undo and redo buttons start disabled.
        QCOMPARE(button->isEnabled(), expected[i].first != "undo" && expected[i].first != "redo");
    }
    QCOMPARE(f.form1().Toolbar1().height(), 28);
}

// Fixes the window's identity, its default font and the size and place it goes back to when it is
// no longer maximized.
void TestMainWindow::windowProperties()
{
    EditorFixture f;
    f.Start();
    MainWindow& form1 = f.form1();
    QCOMPARE(form1.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form1.windowTitle(), QStringLiteral("HTMLエディターぽむろ"));
    // The window starts maximized, so the checks below read normalGeometry, which keeps the
    // restored size meanwhile.
    QVERIFY(form1.windowState() & Qt::WindowMaximized);
    QVERIFY(!form1.windowIcon().isNull());
    QCOMPARE(f.text1().font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(f.text1().font().pointSizeF(), 12.0);
    // The restored window: a client area of 6375 x 4395 twips, centred.
    QCOMPARE(form1.normalGeometry().width(), 425);
    // The pixel sizes follow from 15 twips to a pixel: 6375 / 15 = 425. On a screen 1920 wide the
    // left edge is (1920 - 425) / 2 = 747 rounded down, the last column 747 + 424 = 1171, and
    // QRect's centre (747 + 1171) / 2 = 959, the value expected here. The screen width is fixed in
    // this test, so another one would fail.
    QCOMPARE(form1.normalGeometry().center().x(), 1920 / 2 - 1);
}

// The rows cover which source supplies the first document: the argument, the stored setting, or
// the template. The current file is given as a keyword because the real paths exist only once
// startup() has made its temporary directory.
void TestMainWindow::startup_data()
{
    QTest::addColumn<bool>("argumentExists");
    QTest::addColumn<bool>("argumentGiven");
    QTest::addColumn<bool>("settingGiven");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedCurrentFile");  // "arg", "setting", or a literal
    QTest::addColumn<bool>("settingRead");

    QTest::newRow("no argument, no setting") << true << false << false << kTemplate << "" << true;
    // The argument's file ends in CR LF but the expected text does not, so the break at the end of
    // the last line is not part of what Text() returns.
    QTest::newRow("argument wins over setting") << true << true << true << "from argument" << "arg" << false;
    QTest::newRow("setting alone") << true << false << true << "from setting" << "setting" << true;
    // A failed argument does not fall back to the setting, though one is stored: the not-found
    // text is shown and the missing path still becomes the current file.
    QTest::newRow("unreadable argument") << false << true << true << kNotFoundText << "arg" << false;
}

void TestMainWindow::startup()
{
    QFETCH(bool, argumentExists);
    QFETCH(bool, argumentGiven);
    QFETCH(bool, settingGiven);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedCurrentFile);
    QFETCH(bool, settingRead);

    QTemporaryDir dir;
    // The name contains a blank, so a path cut at the first word would fail. For the unreadable
    // case missing.htm is only named, never written.
    const QString argPath = argumentExists ? WriteFile(dir, "arg file.htm", "from argument\r\n")
                                           : dir.filePath("missing.htm");
    const QString settingPath = WriteFile(dir, "setting.htm", "from setting");
    EditorFixture f;
    // The setting has to be in place before Start, which runs the start-up sequence that reads it.
    if (settingGiven)
        f.platform.settings.insert("user/ofile", settingPath);
    f.Start(argumentGiven ? argPath : QString());

    QCOMPARE(f.text1().Text(), expectedText);
    // Turns the keywords of the data rows into this run's paths; any other value, here the empty
    // string, is compared as it is.
    const QString current = expectedCurrentFile == "arg" ? argPath
                          : expectedCurrentFile == "setting" ? settingPath : expectedCurrentFile;
    QCOMPARE(f.state().CurrentFile, current);
    // StartupFile tells whether the setting was read at all. In the rows where an argument is
    // given it stays empty although a setting is stored.
    QCOMPARE(f.state().StartupFile, settingRead && settingGiven ? settingPath : QString());
    // SavedPath is set only when a file was really loaded. For the unreadable argument it stays
    // empty while CurrentFile holds the path. The setting's file is always written, yet this
    // condition still asks for argumentExists, so a setting-only row has to leave that flag true.
    QCOMPARE(f.state().SavedPath, argumentExists && (argumentGiven || settingGiven) ? current : QString());
    // Loading a document at the start must not count as an edit.
    QCOMPARE(f.state().Modified, 0);
    QCOMPARE(f.state().ToolboxOn, 1);
    QCOMPARE(f.state().FindDirection, 1);
    // Even the unreadable argument raises no message box; the text area alone tells the user.
    QVERIFY(f.platform.messages.isEmpty());
}

// Each row gives the stored settings and the look they should produce. An invalid QColor stands
// for a colour that is left to the platform.
void TestMainWindow::loadSettings_data()
{
    QTest::addColumn<StoredSettings>("stored");
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("fore");

    // Colours are stored as decimal numbers with red in the lowest byte. 0x00FFEEDD is stored as
    // "16772829" and has to come out as QColor(0xDD, 0xEE, 0xFF); reading it in the usual RGB
    // order would swap red and blue.
    const StoredSettings all{
        {"back/BackColor", QString::number(0x00FFEEDD)},  // red DD, green EE, blue FF
        {"font/FontName", "Noto Sans CJK JP"},
        {"font/FontSize", "14.5"},
        {"font/FontBold", "True"},
        {"font/FontItalic", "True"},
        {"font/ForeColor", QString::number(0x00000080)},  // dark red
    };
    QTest::newRow("all six apply") << all << "Noto Sans CJK JP" << 14.5 << true << true
                                   << QColor(0xDD, 0xEE, 0xFF) << QColor(0x80, 0, 0);
    // Each value is judged by itself: a bad size falls back to 12 while the face, the styles and
    // the colours still apply.
    StoredSettings badSize = all;
    badSize["font/FontSize"] = "big";
    QTest::newRow("non-numeric size keeps 12 pt, the rest apply")
        << badSize << "Noto Sans CJK JP" << 12.0 << true << true << QColor(0xDD, 0xEE, 0xFF) << QColor(0x80, 0, 0);
    // Sizes that would make the text invisible or larger than the window.
    for (const char* size : {"0.0001", "0.99", "500.5", "1638", "-12", "inf", "nan"}) {
        // 0.99 and 500.5 lie just outside the accepted range of 1 to 500. Qt's number parsing
        // accepts "inf" and "nan", so a successful parse is not enough, and as each comparison
        // with NaN is false, a check for "below 1 or above 500" would let it through.
        StoredSettings unusableSize = all;
        unusableSize["font/FontSize"] = QString::fromLatin1(size);
        QTest::addRow("size %s keeps 12 pt", size)
            << unusableSize << "Noto Sans CJK JP" << 12.0 << true << true << QColor(0xDD, 0xEE, 0xFF)
            << QColor(0x80, 0, 0);
    }
    // Both limits belong to the range. The expected size is parsed from the same string as the
    // stored one.
    for (const char* size : {"1", "500"}) {
        StoredSettings edgeSize = all;
        edgeSize["font/FontSize"] = QString::fromLatin1(size);
        QTest::addRow("size %s applies", size) << edgeSize << "Noto Sans CJK JP" << QByteArray(size).toDouble()
                                               << true << true << QColor(0xDD, 0xEE, 0xFF) << QColor(0x80, 0, 0);
    }
    // Words where a number is needed, "yes" in place of True, and a number too large for 32 bits
    // each leave the default in place. Face and size are not stored here, so their defaults are
    // expected as well.
    StoredSettings unusable{
        {"back/BackColor", "white"},
        {"font/FontBold", "yes"},
        {"font/FontItalic", "False"},
        {"font/ForeColor", "99999999999"},
    };
    QTest::newRow("unusable values are skipped")
        << unusable << "ＭＳ Ｐゴシック" << 12.0 << false << false << QColor() << QColor();
    QTest::newRow("nothing stored") << StoredSettings{} << "ＭＳ Ｐゴシック" << 12.0
                                    << false << false << QColor() << QColor();
}

// Starts two windows with the same arguments, one with nothing stored by the test and one with the
// row's settings, so that what differs between them comes from the settings.
void TestMainWindow::loadSettings()
{
    QFETCH(StoredSettings, stored);
    QFETCH(QString, face);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QColor, back);
    QFETCH(QColor, fore);

    // Supplies the platform's own colours for the rows that expect no change; they depend on the
    // system's palette and cannot be written as constants.
    EditorFixture plain;
    plain.Start(QString(), false);
    EditorFixture f;
    f.platform.settings = stored;
    f.Start(QString(), false);
    const QFont font = f.text1().font();
    // QFont returns the family that was asked for, not the one found on the system, so this holds
    // where the font is not installed.
    QCOMPARE(font.family(), face);
    QCOMPARE(font.pointSizeF(), size);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    // An invalid expected colour means the platform's own colour stays.
    QCOMPARE(f.text1().BackColor(), back.isValid() ? back : plain.text1().BackColor());
    QCOMPARE(f.text1().ForeColor(), fore.isValid() ? fore : plain.text1().ForeColor());
    // Reading must not write back: an unusable stored value is ignored, not corrected.
    QVERIFY(f.platform.settingWrites.isEmpty());
}

// Covers both spellings of on and off. With nothing stored the panel stays closed, which agrees
// with the unticked チェック結果 row in ExpectedMenu.
void TestMainWindow::viewTicksAtStart_data()
{
    QTest::addColumn<QString>("stored");  // view/CheckPanel; empty: none
    QTest::addColumn<bool>("panelOpen");
    QTest::newRow("no setting") << QString() << false;
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("True, as earlier versions stored it") << QStringLiteral("True") << true;
    QTest::newRow("False") << QStringLiteral("False") << false;
}

// The View menu's ticks show the state from the start, the check panel open
// as it was left or not: the first click on ツールボックス switches it off.
void TestMainWindow::viewTicksAtStart()
{
    QFETCH(QString, stored);
    QFETCH(bool, panelOpen);
    EditorFixture f;
    if (!stored.isEmpty())
        f.platform.settings.insert(QStringLiteral("view/CheckPanel"), stored);
    f.Start();
    QCOMPARE(f.state().ToolboxOn, 1);
    QVERIFY(f.form1().IsMenuTicked(QStringLiteral("ツールボックス")));
    QCOMPARE(f.form1().IsMenuTicked(QStringLiteral("チェック結果")), panelOpen);
    // A checkable action flips its own tick when clicked, so a tick that started out wrong would
    // stay opposite to the state from then on. State and tick are therefore compared after each
    // click, through a full round of off and on.
    f.Trigger(QStringLiteral("ツールボックス"));
    QCOMPARE(f.state().ToolboxOn, 0);
    QVERIFY(!f.form1().IsMenuTicked(QStringLiteral("ツールボックス")));
    f.Trigger(QStringLiteral("ツールボックス"));
    QCOMPARE(f.state().ToolboxOn, 1);
    QVERIFY(f.form1().IsMenuTicked(QStringLiteral("ツールボックス")));
}

// A change of the shared state, by whatever code, shows in the window with
// no refresh of its own: the status bar, the ticks and the enabled items are
// bound to the state's signals.
struct StateRow {
    // One case of the binding test: a label for the row, a change made directly to the state, and
    // a check of what the window shows afterwards.
    const char* name;
    void (*change)(SharedState&);
    // Has to be false in a freshly started window and true after the change; windowShowsTheState
    // checks both.
    bool (*shown)(EditorFixture&);
};

bool Ticked(EditorFixture& f, const char* item) { return f.form1().IsMenuTicked(QString::fromUtf8(item)); }

// Each change picks a value other than the one at start, for example UTF-8 where Shift_JIS is
// ticked. Where the items exclude one another, the check also asks that the old tick is gone. The
// lambdas capture nothing, which is what lets them convert to the plain function pointers of
// StateRow.
const StateRow kStateRows[] = {
    {"modified", [](SharedState& s) { s.Modified = true; },
     [](EditorFixture& f) { return f.form1().Status().ModifiedLabel().text() == u"変更あり"; }},
    {"saved path", [](SharedState& s) { s.SavedPath = QStringLiteral("/tmp/a/page.html"); },
     [](EditorFixture& f) {
         // The label shows the name without its folder. The reopen items start disabled, as the
         // menu table has them, and become enabled once the document has a saved path.
         return f.form1().Status().FileLabel().text() == u"page.html"
                && f.form1().MenuAction("開き直すUTF-8")->isEnabled()
                && f.form1().MenuAction("文字コードを指定して開き直す")->isEnabled();
     }},
    {"document encoding", [](SharedState& s) { s.DocumentEncoding = TextEncoding::Utf8; },
     [](EditorFixture& f) {
         return f.form1().Status().EncodingLabel().text() == u"UTF-8" && Ticked(f, "保存文字コードUTF-8")
                && !Ticked(f, "保存文字コードShift_JIS");
     }},
    {"document line end", [](SharedState& s) { s.DocumentLineEnd = LineEnd::Lf; },
     [](EditorFixture& f) {
         return f.form1().Status().LineEndLabel().text() == u"LF" && Ticked(f, "改行コードLF")
                && !Ticked(f, "改行コードCRLF");
     }},
    {"new encoding", [](SharedState& s) { s.NewEncoding = TextEncoding::EucJp; },
     [](EditorFixture& f) { return Ticked(f, "新規文字コードEUC-JP") && !Ticked(f, "新規文字コードShift_JIS"); }},
    {"new line end", [](SharedState& s) { s.NewLineEnd = LineEnd::Lf; },
     [](EditorFixture& f) { return Ticked(f, "新規改行コードLF") && !Ticked(f, "新規改行コードCRLF"); }},
    {"toolbox off", [](SharedState& s) { s.ToolboxOn = false; },
     [](EditorFixture& f) { return !Ticked(f, "ツールボックス"); }},
    {"auto hide on", [](SharedState& s) { s.AutoHideOn = true; },
     [](EditorFixture& f) { return Ticked(f, "自動的に隠す"); }},
    {"highlight off", [](SharedState& s) { s.HighlightOn = false; },
     [](EditorFixture& f) { return !Ticked(f, "色分け表示"); }},
    {"line numbers off", [](SharedState& s) { s.LineNumbersOn = false; },
     [](EditorFixture& f) { return !Ticked(f, "行番号"); }},
    {"close tags off", [](SharedState& s) { s.CloseTagsOn = false; },
     [](EditorFixture& f) { return !Ticked(f, "終了タグを自動で閉じる"); }},
    {"caret inside on", [](SharedState& s) { s.CaretInside = true; },
     [](EditorFixture& f) { return Ticked(f, "空のタグの間にカーソルを置く"); }},
    {"check on save on", [](SharedState& s) { s.CheckOnSave = true; },
     [](EditorFixture& f) { return Ticked(f, "保存時に文法チェック"); }},
    {"status bar off", [](SharedState& s) { s.StatusBarOn = false; },
     [](EditorFixture& f) { return !Ticked(f, "ステータスバー") && f.form1().Status().isHidden(); }},
};

// The column carries just an index into kStateRows, and the label of the entry names the test row.
void TestMainWindow::windowShowsTheState_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kStateRows)); ++i)
        QTest::newRow(kStateRows[i].name) << i;
}

void TestMainWindow::windowShowsTheState()
{
    QFETCH(int, row);
    const StateRow& r = kStateRows[row];
    EditorFixture f;
    f.Start();
    // Without this check a row whose condition already holds at the start would pass with no
    // binding behind it.
    QVERIFY(!r.shown(f));
    r.change(f.state());
    // No events are processed between the change and this check, so the window has to follow
    // within the assignment itself and not at the next turn of the event loop.
    QVERIFY(r.shown(f));
}

// Checks the text area's place in three situations: a normal window, the toolbar hidden and shown
// again, and a client area too small for the rule.
void TestMainWindow::layoutRule()
{
    EditorFixture f;
    f.Start();
    MainWindow& form1 = f.form1();
    // The window starts maximized; it is restored first, and the pending events are handled so
    // that the layout has settled before sizes are read.
    form1.showNormal();
    QApplication::processEvents();
    const QWidget& client = form1.ClientArea();
    // Left 10, top 430 twips; width client - 20 twips; height client - 430 twips.
    QCOMPARE(f.text1().geometry().topLeft(), QPoint(1, 29));
    // At 15 twips to a pixel, 10 twips round to 1, 430 to 29 and 20 to 1, which gives the offsets
    // used here.
    QCOMPARE(f.text1().width(), client.width() - 1);
    QCOMPARE(f.text1().height(), client.height() - 29);
    // A copy, not a view of the live geometry; the later steps are all measured against it.
    const QRect before = f.text1().geometry();

    // Hiding the toolbar leaves its band empty.
    QVERIFY(f.Trigger("ツールバー"));
    // Visibility and tick are checked together, since the command has to change both.
    QVERIFY(!form1.Toolbar1().isVisible());
    QVERIFY(!form1.IsMenuTicked("ツールバー"));
    QCOMPARE(f.text1().geometry(), before);
    QVERIFY(f.Trigger("ツールバー"));
    QVERIFY(form1.Toolbar1().isVisible());
    QCOMPARE(f.text1().geometry(), before);

    // Too small for the margins: the text area keeps its last place and size.
    form1.ClientArea().resize(400, 20);
    // At a height of 20 the rule would give 20 - 29 = -9. The width of 400 would still fit, but
    // the old rectangle is kept as a whole, not just its height.
    QApplication::processEvents();
    QCOMPARE(f.text1().geometry(), before);
}

// Tests CommandLineText alone, without a window.
void TestMainWindow::commandLineIsTakenWhole()
{
    // The shell has removed the quotes; the words are joined by single blanks,
    // and nothing is taken as an option of the toolkit.
    char prog[] = "pomuro", a[] = "-platform", b[] = "my", c[] = "page.htm", d[] = "\"q\"";
    // Built as main receives it: writable character arrays, the program's name first, a null
    // pointer at the end.
    char* argv[] = {prog, a, b, c, d, nullptr};
    // The count includes the program's name, which is left out of the result. Quote characters
    // that are part of a word are kept.
    QCOMPARE(CommandLineText(5, argv), QStringLiteral("-platform my page.htm \"q\""));
    // With the program's name alone the result is empty, the same value startup() passes to Start
    // when no argument is given.
    QCOMPARE(CommandLineText(1, argv), QString());
}

// Creates the application object before the test object, which the windows need, and then runs the
// slots. The moc file is included below because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

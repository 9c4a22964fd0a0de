/*
 * Supplies the main window's menu tree as one flat, constant table of rows in menu order. A row
 * carries its depth, kind, name, caption, key, start state and the command it runs; the short
 * constants ahead of the table just keep the rows narrow. Nesting is not written out but follows
 * from depth and order, so moving a row can give it another parent. The array is private to this
 * source file and is handed out through MenuTable(). Other code picks single items by the strings
 * in menu_items, which have to equal the names here character for character, or the lookup finds
 * nothing.
 */
#include "shell/menu_table.h"

#include "check/check_commands.h"
#include "dialogs/auto_page.h"
#include "dialogs/bgm_dialog.h"
#include "dialogs/body_color_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/image_dialog.h"
#include "dialogs/link_dialog.h"
#include "dialogs/refresh_dialog.h"
#include "dialogs/table_dialog.h"
#include "editor/palette_visibility.h"
#include "shell/toggle_toolbar.h"
#include "search/find_dialog.h"
#include "search/replace_dialog.h"
#include "shell/about_dialog.h"
#include "shell/document_files.h"
#include "shell/edit_commands.h"
#include "shell/editor_preferences.h"
#include "shell/help.h"
#include "shell/print_preview.h"
#include "shell/view_switches.h"
#include "tags/fixed_tags.h"
#include "tags/prompted_tags.h"

#include <array>

namespace {

// The same value as MenuRow's default for initial, but the item rows still have to spell it out:
// the fields are filled by position, and checkable and run come after it.
constexpr MenuInitial E = MenuInitial::Enabled;
// Used by one row, Undo, which starts greyed because there is nothing to undo yet.
// MainWindow::SetUndoEnabled switches that item later, together with its toolbar button, so the
// two must start alike.
constexpr MenuInitial D = MenuInitial::Disabled;
// Appears just in rows whose checkable field is true. A checkable row that starts with E is a
// switch that begins unticked, as 自動的に隠す does. This is a starting value: MainWindow::ShowViewTicks
// later sets the ticks of the palette, its hiding, the toolbar, the check results and the check on
// save from the real state. The ticked ツールボックス agrees with RunStartupSequence, which sets
// ToolboxOn to 1.
constexpr MenuInitial T = MenuInitial::Ticked;
// Rows of this kind stop after the caption and take the defaults for the rest: no shortcut,
// enabled, not checkable and a null command. Code that walks the table therefore has to look at
// the kind before it calls run.
constexpr MenuKind kMenu = MenuKind::Menu;
// Rows of this kind fill all eight fields. An empty shortcut means that the table binds no key,
// even where the caption shows one: 改行 and 段落 carry Ctrl+Enter and Alt+Enter as plain caption
// text.
constexpr MenuKind kItem = MenuKind::Item;
constexpr MenuKind kSeparator = MenuKind::Separator;

// Nesting, traced: メール at level 4 belongs to フォームの送信 at level 3, that to フォーム at level 2, and that
// to HTML at level 1; コメント drops back to level 2 and so sits directly under HTML. Names are unique
// over the whole table, separators included, which is why the menu フォントあ differs from its item
// フォント, and リンク1 from リンク. Shortcuts are unique too, since Qt triggers neither action when two
// active ones share a key: Ctrl+F opens the font dialog and Ctrl+H inserts a rule, so 検索 and 置換
// have none.
const std::array kMenuRows{
    MenuRow{1, kMenu, u"ファイル", u"ファイル(&F)"},
    MenuRow{2, kItem, u"新作", u"新規作成(&N)", "Ctrl+N", E, false, NewDocument},
    MenuRow{2, kItem, u"開く", u"開く(&O)", "Ctrl+O", E, false, OpenDocument},
    MenuRow{2, kItem, u"上書き保存", u"上書き保存(&V)", "Ctrl+S", E, false, SaveDocument},
    MenuRow{2, kItem, u"保存", u"名前を付けて保存(&S)", "Ctrl+Shift+S", E, false, SaveDocumentAs},
    MenuRow{2, kSeparator, u"罫線1", u""},
    MenuRow{2, kItem, u"印刷", u"印刷(&P)", "Ctrl+P", E, false, PrintDocument},
    MenuRow{2, kSeparator, u"sdf", u""},
    MenuRow{2, kItem, u"ブラウザでプレビュー", u"ブラウザでプレビュー(&B)", "F2", E, false, PreviewInBrowser},
    MenuRow{2, kSeparator, u"keisenn2", u""},
    MenuRow{2, kItem, u"終了", u"終了(&X)", "Ctrl+F4", E, false, ExitProgram},
    MenuRow{1, kMenu, u"編集", u"編集(&E)"},
    MenuRow{2, kItem, u"元に戻す", u"元に戻す(&U)", "Ctrl+Z", D, false, UndoEdit},
    MenuRow{2, kSeparator, u"keisen", u""},
    MenuRow{2, kItem, u"切り取り", u"切り取り(&T)", "Ctrl+X", E, false, CutSelection},
    MenuRow{2, kItem, u"コピー", u"コピー(&C)", "Ctrl+C", E, false, CopySelection},
    MenuRow{2, kItem, u"貼り付け", u"貼り付け(&P)", "Ctrl+V", E, false, PasteClipboard},
    MenuRow{2, kSeparator, u"ss", u""},
    MenuRow{2, kItem, u"すべて選択", u"すべて選択(&A)", "Ctrl+A", E, false, SelectAll},
    MenuRow{2, kSeparator, u"aa", u""},
    MenuRow{2, kItem, u"検索", u"検索(&F)...", "", E, false, ShowFindDialog},
    MenuRow{2, kItem, u"置換", u"置換(&E)...", "", E, false, ShowReplaceDialog},
    MenuRow{1, kMenu, u"HTML", u"HTML(&H)"},
    MenuRow{2, kItem, u"自動作成", u"自動作成(&A)", "F3", E, false, AutoCreatePage},
    MenuRow{2, kSeparator, u"fgh", u""},
    MenuRow{2, kMenu, u"ページ", u"ページ(&P)"},
    MenuRow{3, kItem, u"HTML基本タグ", u"HTML基本タグ(&B)", "", E, false, WrapHtml},
    MenuRow{3, kItem, u"ヘッダ", u"ヘッダ(&D)", "", E, false, WrapHead},
    MenuRow{3, kItem, u"タイトル", u"タイトル(&T)", "", E, false, InsertTitle},
    MenuRow{3, kItem, u"背景とテキストの色", u"背景とテキストの色(&H)...", "", E, false, ShowBodyColorDialog},
    MenuRow{3, kItem, u"センタリング", u"センタリング(&C)", "", E, false, WrapCenter},
    MenuRow{3, kItem, u"BGM", u"BGM(&G)...", "", E, false, ShowBgmDialog},
    MenuRow{3, kItem, u"ダイナミックドキュメント", u"ダイナミックドキュメント(&L)...", "", E, false, ShowRefreshDialog},
    MenuRow{2, kMenu, u"テキスト", u"テキスト(&T)"},
    MenuRow{3, kItem, u"改行", u"改行(&B)   Ctrl+Enter", "", E, false, InsertLineBreak},
    MenuRow{3, kItem, u"段落", u"段落(&P)   Alt+Enter", "", E, false, InsertParagraph},
    MenuRow{3, kItem, u"罫線", u"罫線(&H)", "Ctrl+H", E, false, InsertRule},
    MenuRow{3, kItem, u"強調", u"強調(&E)", "", E, false, WrapBold},
    MenuRow{3, kItem, u"斜体", u"斜体(&I)", "", E, false, WrapItalic},
    MenuRow{3, kItem, u"下線", u"下線(&U)", "", E, false, WrapUnderline},
    MenuRow{3, kItem, u"点滅", u"点滅(&B)", "", E, false, WrapBlink},
    MenuRow{3, kItem, u"スクロール", u"スクロール(&M)", "", E, false, WrapMarquee},
    MenuRow{2, kMenu, u"フォントあ", u"フォント(&F)"},
    MenuRow{3, kItem, u"フォント", u"フォントのサイズと色(&F)...", "Ctrl+F", E, false, ShowFontDialog},
    MenuRow{3, kItem, u"見出し", u"見出し(&H)", "", E, false, InsertHeading},
    MenuRow{3, kItem, u"上付添字", u"上付添字(&P)", "", E, false, WrapSup},
    MenuRow{3, kItem, u"下付添字", u"下付添字(&B)", "", E, false, WrapSub},
    MenuRow{2, kMenu, u"リスト", u"リスト(&R)"},
    MenuRow{3, kItem, u"マーク付きリスト", u"マーク付きリスト(&U)", "", E, false, WrapUnorderedList},
    MenuRow{3, kItem, u"番号付きリスト", u"番号付きリスト(&O)", "", E, false, WrapOrderedList},
    MenuRow{3, kItem, u"リスト項目", u"リスト項目(&L)", "", E, false, InsertListItem},
    MenuRow{2, kItem, u"画像", u"画像(&I)...", "Ctrl+I", E, false, ShowImageDialog},
    MenuRow{2, kMenu, u"リンク1", u"リンク(&L)"},
    MenuRow{3, kItem, u"リンク", u"リンク(&L)...", "Ctrl+L", E, false, ShowLinkDialog},
    MenuRow{3, kItem, u"メールの宛先", u"メールの宛先(&M)", "", E, false, InsertMailLink},
    MenuRow{3, kItem, u"キーワード指定", u"キーワード指定(&N)", "", E, false, InsertAnchorName},
    MenuRow{2, kMenu, u"表q", u"表(&B)"},
    MenuRow{3, kItem, u"表", u"表の基本タグ(&T)", "", E, false, WrapTable},
    MenuRow{3, kItem, u"表の作成", u"表の作成(&W)...", "", E, false, ShowTableDialog},
    MenuRow{3, kItem, u"列", u"列(&D)", "", E, false, WrapRow},
    MenuRow{3, kItem, u"セル", u"セル(&R)", "", E, false, WrapCell},
    MenuRow{3, kItem, u"表の見出し", u"表の見出し(&H)", "", E, false, WrapHeaderCell},
    MenuRow{2, kMenu, u"フォーム", u"フォーム(&F)"},
    MenuRow{3, kItem, u"フォーム基本タグ", u"フォーム基本タグ(&F)", "", E, false, WrapForm},
    MenuRow{3, kMenu, u"フォームの送信", u"フォームの送信(&A)"},
    MenuRow{4, kItem, u"メール", u"メール(&M)", "", E, false, InsertMailForm},
    MenuRow{4, kItem, u"CGI", u"CGI(&C)", "", E, false, InsertCgiForm},
    MenuRow{3, kMenu, u"テキスト入力欄", u"テキスト入力欄(&T)"},
    MenuRow{4, kItem, u"一行入力フィールド", u"１行入力フィールド(&T)", "", E, false, InsertTextField},
    MenuRow{4, kItem, u"パスワード入力", u"パスワード入力(&P)", "", E, false, InsertPasswordField},
    MenuRow{4, kItem, u"複数行入力フィールド", u"複数行入力フィールド(&A)", "", E, false, InsertTextArea},
    MenuRow{3, kItem, u"ラジオボタン", u"ラジオボタン(&R)", "", E, false, InsertRadioButton},
    MenuRow{3, kItem, u"チェックボタン", u"チェックボタン(&C)", "", E, false, InsertCheckbox},
    MenuRow{3, kItem, u"リセットボタン", u"リセットボタン(&L)", "", E, false, InsertResetButton},
    MenuRow{3, kItem, u"転送ボタン", u"転送ボタン(&M)", "", E, false, InsertSubmitButton},
    MenuRow{3, kItem, u"選択メニュー", u"選択メニュー(&S)", "", E, false, InsertSelect},
    MenuRow{2, kMenu, u"フレーム", u"フレーム(&E)"},
    MenuRow{3, kItem, u"縦分割", u"縦分割(&C)", "", E, false, InsertFramesetCols},
    MenuRow{3, kItem, u"横分割", u"横分割(&R)", "", E, false, InsertFramesetRows},
    MenuRow{3, kItem, u"フレームに表示されるファイル", u"フレームに表示されるファイル(&F)", "", E, false, InsertFrame},
    MenuRow{3, kItem, u"基本ターゲット設定", u"基本ターゲット設定(&B)", "", E, false, InsertBaseTarget},
    MenuRow{2, kItem, u"コメント", u"コメント(&C)", "", E, false, WrapComment},
    MenuRow{2, kItem, u"SITECREATEDWITHPOMURO", u"SITE CREATED WITH POMURO(&W)", "", E, false, InsertSiteBanner},
    MenuRow{2, kSeparator, u"けんさ", u""},
    MenuRow{2, kItem, u"文法チェック", u"文法チェック(&V)", "F7", E, false, CheckDocument},
    MenuRow{1, kMenu, u"表示", u"表示(&V)"},
    MenuRow{2, kItem, u"ツールボックス", u"ツールボックス(&T)", "", T, true, ToggleToolbox},
    MenuRow{2, kItem, u"自動的に隠す", u"自動的に隠す(&A)", "", E, true, ToggleAutoHide},
    MenuRow{2, kSeparator, u"ああ", u""},
    MenuRow{2, kItem, u"ツールバー", u"ツールバー(&B)", "", T, true, ToggleToolbar},
    MenuRow{2, kItem, u"色分け表示", u"色分け表示(&C)", "", T, true, ToggleHighlight},
    MenuRow{2, kItem, u"行番号", u"行番号(&N)", "", T, true, ToggleLineNumbers},
    MenuRow{2, kItem, u"チェック結果", u"チェック結果(&K)", "", E, true, ToggleCheckPanel},
    MenuRow{1, kMenu, u"settei", u"設定(&P)"},
    MenuRow{2, kItem, u"起動時に表示されるファイル", u"起動時に表示されるファイル(&S)...", "", E, false, ShowStartupFileDialog},
    MenuRow{2, kSeparator, u"d", u""},
    MenuRow{2, kItem, u"設定フォント", u"フォントの設定(&F)...", "", E, false, ChooseEditorFont},
    MenuRow{2, kItem, u"背景色", u"背景色の設定(&B)...", "", E, false, ChooseEditorBackColor},
    MenuRow{2, kSeparator, u"d2", u""},
    MenuRow{2, kItem, u"終了タグを自動で閉じる", u"終了タグを自動で閉じる(&E)", "", T, true, ToggleCloseTags},
    MenuRow{2, kItem, u"空のタグの間にカーソルを置く", u"空のタグの間にカーソルを置く(&I)", "", E, true, ToggleCaretInside},
    MenuRow{2, kSeparator, u"けんさ2", u""},
    MenuRow{2, kItem, u"保存時に文法チェック", u"保存時に文法チェック(&V)", "", E, true, ToggleCheckOnSave},
    MenuRow{1, kMenu, u"ヘルプ", u"ヘルプ(&H)"},
    MenuRow{2, kItem, u"ぽむろヘルプ", u"ぽむろヘルプ(&H)", "F1", E, false, ShowHelpFile},
    MenuRow{2, kSeparator, u"けいせん2", u""},
    MenuRow{2, kItem, u"バージョン情報", u"バージョン情報(&V)", "", E, false, ShowAbout},
};

}  // namespace

// The span refers to the array itself, which lives as long as the program, so callers may keep it
// and cannot change the rows through it. Its length comes from the array type, deduced from the
// rows listed, so a new row needs no count adjusted.
std::span<const MenuRow> MenuTable() { return kMenuRows; }

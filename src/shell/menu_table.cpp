#include "shell/menu_table.h"

#include "dialogs/auto_page.h"
#include "dialogs/bgm_dialog.h"
#include "dialogs/body_color_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/image_dialog.h"
#include "dialogs/link_dialog.h"
#include "dialogs/refresh_dialog.h"
#include "palette/palette_visibility.h"
#include "palette/toggle_toolbar.h"
#include "search/find_dialog.h"
#include "search/replace_dialog.h"
#include "shell/about_dialog.h"
#include "shell/document_files.h"
#include "shell/edit_commands.h"
#include "shell/editor_preferences.h"
#include "shell/help.h"
#include "shell/print_preview.h"
#include "tags/fixed_tags.h"
#include "tags/prompted_tags.h"

#include <array>

namespace {

constexpr MenuInitial E = MenuInitial::Enabled;
constexpr MenuInitial D = MenuInitial::Disabled;
constexpr MenuInitial T = MenuInitial::Ticked;
constexpr Command kSubmenu = nullptr;
constexpr Command kSeparator = nullptr;

const std::array kMenu{
    MenuItemSpec{1, u"", u"ファイル", u"ファイル(&F)", "", E, kSubmenu},
    MenuItemSpec{2, u"ファイル", u"新作", u"新規作成(&N)", "Ctrl+N", E, NewDocument},
    MenuItemSpec{2, u"ファイル", u"開く", u"開く(&O)", "Ctrl+O", E, OpenDocument},
    MenuItemSpec{2, u"ファイル", u"上書き保存", u"上書き保存(&V)", "Ctrl+S", E, SaveDocument},
    MenuItemSpec{2, u"ファイル", u"保存", u"名前を付けて保存(&S)", "", E, SaveDocumentAs},
    MenuItemSpec{2, u"ファイル", u"罫線1", u"-", "", E, kSeparator},
    MenuItemSpec{2, u"ファイル", u"印刷", u"印刷(&P)", "Ctrl+P", E, PrintDocument},
    MenuItemSpec{2, u"ファイル", u"sdf", u"-", "", E, kSeparator},
    MenuItemSpec{2, u"ファイル", u"ブラウザでプレビュー", u"ブラウザでプレビュー(&B)", "F2", E, PreviewInBrowser},
    MenuItemSpec{2, u"ファイル", u"keisenn2", u"-", "", E, kSeparator},
    MenuItemSpec{2, u"ファイル", u"終了", u"終了(&X)", "Ctrl+F4", E, ExitProgram},
    MenuItemSpec{1, u"", u"編集", u"編集(&E)", "", E, kSubmenu},
    MenuItemSpec{2, u"編集", u"元に戻す", u"元に戻す(&U)", "Ctrl+Z", D, UndoEdit},
    MenuItemSpec{2, u"編集", u"keisen", u"-", "", E, kSeparator},
    MenuItemSpec{2, u"編集", u"切り取り", u"切り取り(&T)", "Ctrl+X", E, CutSelection},
    MenuItemSpec{2, u"編集", u"コピー", u"コピー(&C)", "Ctrl+C", E, CopySelection},
    MenuItemSpec{2, u"編集", u"貼り付け", u"貼り付け(&P)", "Ctrl+V", E, PasteClipboard},
    MenuItemSpec{2, u"編集", u"ss", u"-", "", E, kSeparator},
    MenuItemSpec{2, u"編集", u"すべて選択", u"すべて選択(&A)", "Ctrl+A", E, SelectAll},
    MenuItemSpec{2, u"編集", u"aa", u"-", "", E, kSeparator},
    MenuItemSpec{2, u"編集", u"検索", u"検索(&F)...", "", E, ShowFindDialog},
    MenuItemSpec{2, u"編集", u"置換", u"置換(&E)...", "", E, ShowReplaceDialog},
    MenuItemSpec{1, u"", u"HTML", u"HTML(&H)", "", E, kSubmenu},
    MenuItemSpec{2, u"HTML", u"自動作成", u"自動作成(&A)", "F3", E, AutoCreatePage},
    MenuItemSpec{2, u"HTML", u"fgh", u"-", "", E, kSeparator},
    MenuItemSpec{2, u"HTML", u"ページ", u"ページ(&P)", "", E, kSubmenu},
    MenuItemSpec{3, u"ページ", u"HTML基本タグ", u"HTML基本タグ(&B)", "", E, WrapHtml},
    MenuItemSpec{3, u"ページ", u"ヘッダ", u"ヘッダ(&D)", "", E, WrapHead},
    MenuItemSpec{3, u"ページ", u"タイトル", u"タイトル(&T)", "", E, InsertTitle},
    MenuItemSpec{3, u"ページ", u"背景とテキストの色", u"背景とテキストの色(&H)...", "", E, ShowBodyColorDialog},
    MenuItemSpec{3, u"ページ", u"センタリング", u"センタリング(&C)", "", E, WrapCenter},
    MenuItemSpec{3, u"ページ", u"BGM", u"BGM(&G)...", "", E, ShowBgmDialog},
    MenuItemSpec{3, u"ページ", u"ダイナミックドキュメント", u"ダイナミックドキュメント(&L)...", "", E, ShowRefreshDialog},
    MenuItemSpec{2, u"HTML", u"テキスト", u"テキスト(&T)", "", E, kSubmenu},
    MenuItemSpec{3, u"テキスト", u"改行", u"改行(&B)   Ctrl+Enter", "", E, InsertLineBreak},
    MenuItemSpec{3, u"テキスト", u"段落", u"段落(&P)   Alt+Enter", "", E, InsertParagraph},
    MenuItemSpec{3, u"テキスト", u"罫線", u"罫線(&H)", "Ctrl+H", E, InsertRule},
    MenuItemSpec{3, u"テキスト", u"強調", u"強調(&E)", "", E, WrapBold},
    MenuItemSpec{3, u"テキスト", u"斜体", u"斜体(&I)", "", E, WrapItalic},
    MenuItemSpec{3, u"テキスト", u"下線", u"下線(&U)", "", E, WrapUnderline},
    MenuItemSpec{3, u"テキスト", u"点滅", u"点滅(&B)", "", E, WrapBlink},
    MenuItemSpec{3, u"テキスト", u"スクロール", u"スクロール(&M)", "", E, WrapMarquee},
    MenuItemSpec{2, u"HTML", u"フォントあ", u"フォント(&F)", "", E, kSubmenu},
    MenuItemSpec{3, u"フォントあ", u"フォント", u"フォントのサイズと色(&F)...", "Ctrl+F", E, ShowFontDialog},
    MenuItemSpec{3, u"フォントあ", u"見出し", u"見出し(&H)", "", E, InsertHeading},
    MenuItemSpec{3, u"フォントあ", u"上付添字", u"上付添字(&P)", "", E, WrapSup},
    MenuItemSpec{3, u"フォントあ", u"下付添字", u"下付添字(&B)", "", E, WrapSub},
    MenuItemSpec{2, u"HTML", u"リスト", u"リスト(&R)", "", E, kSubmenu},
    MenuItemSpec{3, u"リスト", u"マーク付きリスト", u"マーク付きリスト(&U)", "", E, WrapUnorderedList},
    MenuItemSpec{3, u"リスト", u"番号付きリスト", u"番号付きリスト(&O)", "", E, WrapOrderedList},
    MenuItemSpec{2, u"HTML", u"画像", u"画像(&I)...", "Ctrl+I", E, ShowImageDialog},
    MenuItemSpec{2, u"HTML", u"リンク1", u"リンク(&L)", "", E, kSubmenu},
    MenuItemSpec{3, u"リンク1", u"リンク", u"リンク(&L)...", "Ctrl+L", E, ShowLinkDialog},
    MenuItemSpec{3, u"リンク1", u"メールの宛先", u"メールの宛先(&M)", "", E, InsertMailLink},
    MenuItemSpec{3, u"リンク1", u"キーワード指定", u"キーワード指定(&N)", "", E, InsertAnchorName},
    MenuItemSpec{2, u"HTML", u"表q", u"表(&B)", "", E, kSubmenu},
    MenuItemSpec{3, u"表q", u"表", u"表の基本タグ(&T)", "", E, WrapTable},
    MenuItemSpec{3, u"表q", u"列", u"列(&D)", "", E, WrapRow},
    MenuItemSpec{3, u"表q", u"セル", u"セル(&R)", "", E, WrapCell},
    MenuItemSpec{3, u"表q", u"表の見出し", u"表の見出し(&H)", "", E, WrapHeaderCell},
    MenuItemSpec{2, u"HTML", u"フォーム", u"フォーム(&F)", "", E, kSubmenu},
    MenuItemSpec{3, u"フォーム", u"フォーム基本タグ", u"フォーム基本タグ(&F)", "", E, WrapForm},
    MenuItemSpec{3, u"フォーム", u"フォームの送信", u"フォームの送信(&A)", "", E, kSubmenu},
    MenuItemSpec{4, u"フォームの送信", u"メール", u"メール(&M)", "", E, InsertMailForm},
    MenuItemSpec{4, u"フォームの送信", u"CGI", u"CGI(&C)", "", E, InsertCgiForm},
    MenuItemSpec{3, u"フォーム", u"テキスト入力欄", u"テキスト入力欄(&T)", "", E, kSubmenu},
    MenuItemSpec{4, u"テキスト入力欄", u"一行入力フィールド", u"１行入力フィールド(&T)", "", E, InsertTextField},
    MenuItemSpec{4, u"テキスト入力欄", u"パスワード入力", u"パスワード入力(&P)", "", E, InsertPasswordField},
    MenuItemSpec{4, u"テキスト入力欄", u"複数行入力フィールド", u"複数行入力フィールド(&A)", "", E, InsertTextArea},
    MenuItemSpec{3, u"フォーム", u"ラジオボタン", u"ラジオボタン(&R)", "", E, InsertRadioButton},
    MenuItemSpec{3, u"フォーム", u"チェックボタン", u"チェックボタン(&C)", "", E, InsertCheckbox},
    MenuItemSpec{3, u"フォーム", u"リセットボタン", u"リセットボタン(&L)", "", E, InsertResetButton},
    MenuItemSpec{3, u"フォーム", u"転送ボタン", u"転送ボタン(&M)", "", E, InsertSubmitButton},
    MenuItemSpec{3, u"フォーム", u"選択メニュー", u"選択メニュー(&S)", "", E, InsertSelect},
    MenuItemSpec{2, u"HTML", u"フレーム", u"フレーム(&E)", "", E, kSubmenu},
    MenuItemSpec{3, u"フレーム", u"縦分割", u"縦分割(&C)", "", E, InsertFramesetCols},
    MenuItemSpec{3, u"フレーム", u"横分割", u"横分割(&R)", "", E, InsertFramesetRows},
    MenuItemSpec{3, u"フレーム", u"フレームに表示されるファイル", u"フレームに表示されるファイル(&F)", "", E, InsertFrame},
    MenuItemSpec{3, u"フレーム", u"基本ターゲット設定", u"基本ターゲット設定(&B)", "", E, InsertBaseTarget},
    MenuItemSpec{2, u"HTML", u"コメント", u"コメント(&C)", "", E, WrapComment},
    MenuItemSpec{2, u"HTML", u"SITECREATEDWITHPOMURO", u"SITE CREATED WITH POMURO(&W)", "", E, InsertSiteBanner},
    MenuItemSpec{1, u"", u"表示", u"表示(&V)", "", E, kSubmenu},
    MenuItemSpec{2, u"表示", u"ツールボックス", u"ツールボックス(&T)", "", T, ToggleToolbox},
    MenuItemSpec{2, u"表示", u"自動的に隠す", u"自動的に隠す(&A)", "", E, ToggleAutoHide},
    MenuItemSpec{2, u"表示", u"ああ", u"-", "", E, kSeparator},
    MenuItemSpec{2, u"表示", u"ツールバー", u"ツールバー(&B)", "", T, ToggleToolbar},
    MenuItemSpec{1, u"", u"settei", u"設定(&P)", "", E, kSubmenu},
    MenuItemSpec{2, u"settei", u"起動時に表示されるファイル", u"起動時に表示されるファイル(&S)...", "", E, ShowStartupFileDialog},
    MenuItemSpec{2, u"settei", u"d", u"-", "", E, kSeparator},
    MenuItemSpec{2, u"settei", u"設定フォント", u"フォントの設定(&F)...", "", E, ChooseEditorFont},
    MenuItemSpec{2, u"settei", u"背景色", u"背景色の設定(&B)...", "", E, ChooseEditorBackColor},
    MenuItemSpec{1, u"", u"ヘルプ", u"ヘルプ(&H)", "", E, kSubmenu},
    MenuItemSpec{2, u"ヘルプ", u"ぽむろヘルプ", u"ぽむろヘルプ(&H)", "F1", E, ShowHelpFile},
    MenuItemSpec{2, u"ヘルプ", u"けいせん2", u"-", "", E, kSeparator},
    MenuItemSpec{2, u"ヘルプ", u"バージョン情報", u"バージョン情報(&V)", "", E, ShowAbout},
};

}  // namespace

std::span<const MenuItemSpec> MenuTable() { return kMenu; }

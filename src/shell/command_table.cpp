/*
 * Builds the program's command list at compile time as one constant array and hands it out as a
 * read-only span. The handwritten rows come first; the rest are generated from kEncodingItems,
 * which gives a save row and a new-document row for each encoding, and a reopen row where the item
 * has a reopen id. The generator makes one array per menu, and a lambda joins these with the
 * handwritten rows in an array of the exact size. The action registry walks the result in order
 * and asserts that ids are unique and that each row has a run function.
 */
#include "shell/command_table.h"

#include "check/check_commands.h"
#include "dialogs/auto_page.h"
#include "dialogs/bgm_dialog.h"
#include "dialogs/body_color_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/image_dialog.h"
#include "dialogs/link_dialog.h"
#include "dialogs/media_dialog.h"
#include "dialogs/refresh_dialog.h"
#include "dialogs/ruby_dialog.h"
#include "dialogs/table_dialog.h"
#include "editor/palette_visibility.h"
#include "search/find_dialog.h"
#include "search/replace_dialog.h"
#include "search/site_search_dialog.h"
#include "shell/about_dialog.h"
#include "shell/document_files.h"
#include "shell/document_format.h"
#include "shell/edit_commands.h"
#include "shell/editor_preferences.h"
#include "shell/help.h"
#include "shell/new_template.h"
#include "shell/print_preview.h"
#include "shell/tag_case_setting.h"
#include "shell/toggle_toolbar.h"
#include "shell/view_switches.h"
#include "tags/fixed_tags.h"
#include "tags/prompted_tags.h"
#ifdef POMURO_PREVIEW
#include "preview/preview_commands.h"
#endif

#include "shell/menu_items.h"
#include "shell/recent_files.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using enum LineEnd;
using namespace menu_items;
// The registry looks groups up by their text, not by pointer, and puts equal texts into one
// QActionGroup, which is exclusive by default. The group texts here must therefore all differ, or
// ticking an item of one set would untick an item of another. This one is carried by the generated
// save rows.
constexpr const char16_t* kSaveGroup = u"保存する文字コード";
// Joins the two BreakWith rows. The NewBreakWith rows have the same captions, so ids and groups
// keep the two pairs apart.
constexpr const char16_t* kLineEndGroup = u"改行コード";
// Carried by the generated new-document rows. They repeat the captions of the save rows, but with
// a group of their own one encoding can be ticked in each set at the same time.
constexpr const char16_t* kNewEncodingGroup = u"新しい文書の文字コード";
// Joins the two NewBreakWith rows; LF can be ticked here while CRLF is ticked in kLineEndGroup.
constexpr const char16_t* kNewLineEndGroup = u"新しい文書の改行コード";
// Joins the two template rows. A row for a further template kind needs this group too, or its tick
// would not clear the others.
constexpr const char16_t* kNewTemplateGroup = u"新しい文書のひな形";
// Joins three rows, for TagCase::Page, Upper and Lower.
constexpr const char16_t* kTagCaseGroup = u"タグの大文字・小文字";

// The element type is deduced, so each entry has to spell out CommandRow, and its designated
// fields must keep the struct's order to compile. A key may stand in one row only, because Qt
// treats a shortcut shared by two enabled actions as ambiguous and triggers neither; Ctrl+F
// belongs to the font dialog, so the find row has no key. Ctrl+Enter and Alt+Enter are just
// caption text in their rows and give the action no shortcut. Recent-file ids count from 0 but the
// OpenRecentFile argument from 1: Files[0] goes with 1, Files[9] with 10.
constexpr std::array kCommands{
    CommandRow{.id = u"新作", .caption = u"新規作成(&N)", .run = NewDocument, .shortcut = "Ctrl+N", .icon = "new",
               .tooltip = u"新規作成"},
    CommandRow{.id = u"開く", .caption = u"開く(&O)", .run = OpenDocument, .shortcut = "Ctrl+O", .icon = "mopen",
               .tooltip = u"開く"},
    // The recent files: their captions are the files' names, set as the list changes.
    CommandRow{.id = recent_items::Files[0], .caption = u"", .run = OpenRecentFile<1>},
    CommandRow{.id = recent_items::Files[1], .caption = u"", .run = OpenRecentFile<2>},
    CommandRow{.id = recent_items::Files[2], .caption = u"", .run = OpenRecentFile<3>},
    CommandRow{.id = recent_items::Files[3], .caption = u"", .run = OpenRecentFile<4>},
    CommandRow{.id = recent_items::Files[4], .caption = u"", .run = OpenRecentFile<5>},
    CommandRow{.id = recent_items::Files[5], .caption = u"", .run = OpenRecentFile<6>},
    CommandRow{.id = recent_items::Files[6], .caption = u"", .run = OpenRecentFile<7>},
    CommandRow{.id = recent_items::Files[7], .caption = u"", .run = OpenRecentFile<8>},
    CommandRow{.id = recent_items::Files[8], .caption = u"", .run = OpenRecentFile<9>},
    CommandRow{.id = recent_items::Files[9], .caption = u"", .run = OpenRecentFile<10>},
    CommandRow{.id = recent_items::Clear, .caption = u"一覧を消去(&C)", .run = ClearRecentFiles},
    CommandRow{.id = u"上書き保存", .caption = u"上書き保存(&V)", .run = SaveDocument, .shortcut = "Ctrl+S", .icon = "uwagaki",
               .tooltip = u"上書き保存"},
    CommandRow{.id = u"保存", .caption = u"名前を付けて保存(&S)", .run = SaveDocumentAs, .shortcut = "Ctrl+Shift+S",
               .icon = "msave"},
    CommandRow{.id = ReopenDetected, .caption = u"自動判別(&A)", .run = ReopenAsDetected},
    CommandRow{
        .id = LineEndCrLf, .caption = u"CRLF(&W)", .run = BreakWith<CrLf>, .checkable = true, .group = kLineEndGroup},
    CommandRow{.id = LineEndLf, .caption = u"LF(&U)", .run = BreakWith<Lf>, .checkable = true, .group = kLineEndGroup},
    CommandRow{.id = u"印刷", .caption = u"印刷(&P)", .run = PrintDocument, .shortcut = "Ctrl+P", .icon = "mprint",
               .tooltip = u"印刷"},
    CommandRow{.id = u"ブラウザでプレビュー", .caption = u"ブラウザでプレビュー(&B)", .run = PreviewInBrowser, .shortcut = "F2",
               .icon = "www", .tooltip = u"ブラウザーでプレビュー"},
    CommandRow{.id = u"終了", .caption = u"終了(&X)", .run = ExitProgram, .shortcut = "Ctrl+F4",
               .shortcut2 = "Ctrl+Q"},
    CommandRow{.id = u"元に戻す", .caption = u"元に戻す(&U)", .run = UndoEdit, .shortcut = "Ctrl+Z", .icon = "undo",
               .tooltip = u"元に戻す"},
    CommandRow{.id = Redo, .caption = u"やり直し(&R)", .run = RedoEdit, .shortcut = "Ctrl+Y",
               .shortcut2 = "Ctrl+Shift+Z", .icon = "redo", .tooltip = u"やり直し"},
    CommandRow{.id = u"切り取り", .caption = u"切り取り(&T)", .run = CutSelection, .shortcut = "Ctrl+X", .icon = "cut",
               .tooltip = u"切り取り"},
    CommandRow{.id = u"コピー", .caption = u"コピー(&C)", .run = CopySelection, .shortcut = "Ctrl+C", .icon = "copy",
               .tooltip = u"コピー"},
    CommandRow{.id = u"貼り付け", .caption = u"貼り付け(&P)", .run = PasteClipboard, .shortcut = "Ctrl+V", .icon = "hari",
               .tooltip = u"貼り付け"},
    CommandRow{.id = u"すべて選択", .caption = u"すべて選択(&A)", .run = SelectAll, .shortcut = "Ctrl+A"},
    CommandRow{.id = u"検索", .caption = u"検索(&F)...", .run = ShowFindDialog},
    CommandRow{.id = u"置換", .caption = u"置換(&E)...", .run = ShowReplaceDialog},
    CommandRow{.id = u"次を検索", .caption = u"次を検索(&N)", .run = FindNextAgain, .shortcut = "Ctrl+G"},
    CommandRow{.id = u"前を検索", .caption = u"前を検索(&B)", .run = FindPreviousAgain, .shortcut = "Ctrl+Shift+G"},
    CommandRow{.id = u"ファイルから検索", .caption = u"ファイルから検索(&G)...", .run = ShowSiteSearchDialog,
               .shortcut = "Ctrl+Shift+F"},
    CommandRow{.id = u"自動作成", .caption = u"自動作成(&A)", .run = AutoCreatePage, .shortcut = "F3", .icon = "all"},
    CommandRow{.id = u"HTML基本タグ", .caption = u"HTML基本タグ(&B)", .run = WrapHtml, .icon = "mhtml"},
    CommandRow{.id = u"ヘッダ", .caption = u"ヘッダ(&D)", .run = WrapHead, .icon = "head"},
    CommandRow{.id = u"タイトル", .caption = u"タイトル(&T)", .run = InsertTitle, .icon = "titol"},
    CommandRow{.id = u"背景とテキストの色", .caption = u"背景とテキストの色(&H)...", .run = ShowBodyColorDialog, .icon = "mcoler"},
    CommandRow{.id = u"センタリング", .caption = u"センタリング(&C)", .run = WrapCenter, .icon = "center"},
    CommandRow{.id = u"BGM", .caption = u"BGM(&G)...", .run = ShowBgmDialog, .icon = "bgm"},
    CommandRow{
        .id = u"ダイナミックドキュメント", .caption = u"ダイナミックドキュメント(&L)...", .run = ShowRefreshDialog},
    CommandRow{.id = u"改行", .caption = u"改行(&B)   Ctrl+Enter", .run = InsertLineBreak, .icon = "br"},
    CommandRow{.id = u"段落", .caption = u"段落(&P)   Alt+Enter", .run = InsertParagraph, .icon = "p"},
    CommandRow{.id = u"罫線", .caption = u"罫線(&H)", .run = InsertRule, .shortcut = "Ctrl+H", .icon = "hr"},
    CommandRow{.id = u"強調", .caption = u"強調(&E)", .run = WrapBold, .icon = "b"},
    CommandRow{.id = u"斜体", .caption = u"斜体(&I)", .run = WrapItalic, .icon = "i"},
    CommandRow{.id = u"下線", .caption = u"下線(&U)", .run = WrapUnderline},
    CommandRow{.id = u"点滅", .caption = u"点滅(&B)", .run = WrapBlink, .icon = "brink"},
    CommandRow{.id = u"スクロール", .caption = u"スクロール(&M)", .run = WrapMarquee, .icon = "maqee"},
    CommandRow{.id = u"フォント", .caption = u"フォントのサイズと色(&F)...", .run = ShowFontDialog, .shortcut = "Ctrl+F",
               .icon = "font"},
    CommandRow{.id = u"見出し", .caption = u"見出し(&H)", .run = InsertHeading, .icon = "h"},
    CommandRow{.id = u"上付添字", .caption = u"上付添字(&P)", .run = WrapSup, .icon = "sup"},
    CommandRow{.id = u"下付添字", .caption = u"下付添字(&B)", .run = WrapSub, .icon = "sub"},
    CommandRow{.id = u"マーク付きリスト", .caption = u"マーク付きリスト(&U)", .run = WrapUnorderedList},
    CommandRow{.id = u"番号付きリスト", .caption = u"番号付きリスト(&O)", .run = WrapOrderedList},
    CommandRow{.id = u"リスト項目", .caption = u"リスト項目(&L)", .run = InsertListItem},
    CommandRow{.id = u"画像", .caption = u"画像(&I)...", .run = ShowImageDialog, .shortcut = "Ctrl+I", .icon = "img"},
    CommandRow{
        .id = u"リンク", .caption = u"リンク(&L)...", .run = ShowLinkDialog, .shortcut = "Ctrl+L", .icon = "link"},
    CommandRow{.id = u"メールの宛先", .caption = u"メールの宛先(&M)", .run = InsertMailLink, .icon = "elink"},
    CommandRow{.id = u"キーワード指定", .caption = u"キーワード指定(&N)", .run = InsertAnchorName, .icon = "keyw"},
    CommandRow{.id = u"表", .caption = u"表の基本タグ(&T)", .run = WrapTable, .icon = "tabol"},
    CommandRow{.id = u"表の作成", .caption = u"表の作成(&W)...", .run = ShowTableDialog},
    CommandRow{.id = u"列", .caption = u"列(&D)", .run = WrapRow, .icon = "tr"},
    CommandRow{.id = u"セル", .caption = u"セル(&R)", .run = WrapCell, .icon = "td"},
    CommandRow{.id = u"表の見出し", .caption = u"表の見出し(&H)", .run = WrapHeaderCell, .icon = "th"},
    CommandRow{.id = u"フォーム基本タグ", .caption = u"フォーム基本タグ(&F)", .run = WrapForm, .icon = "mform"},
    CommandRow{.id = u"メール", .caption = u"メール(&M)", .run = InsertMailForm, .icon = "action"},
    CommandRow{.id = u"CGI", .caption = u"CGI(&C)", .run = InsertCgiForm},
    CommandRow{
        .id = u"一行入力フィールド", .caption = u"１行入力フィールド(&T)", .run = InsertTextField, .icon = "text"},
    CommandRow{.id = u"パスワード入力", .caption = u"パスワード入力(&P)", .run = InsertPasswordField, .icon = "pass"},
    CommandRow{.id = u"複数行入力フィールド", .caption = u"複数行入力フィールド(&A)", .run = InsertTextArea, .icon = "textarea"},
    CommandRow{.id = u"ラジオボタン", .caption = u"ラジオボタン(&R)", .run = InsertRadioButton, .icon = "radio"},
    CommandRow{.id = u"チェックボタン", .caption = u"チェックボタン(&C)", .run = InsertCheckbox, .icon = "check"},
    CommandRow{.id = u"リセットボタン", .caption = u"リセットボタン(&L)", .run = InsertResetButton, .icon = "reset"},
    CommandRow{.id = u"転送ボタン", .caption = u"転送ボタン(&M)", .run = InsertSubmitButton, .icon = "submit"},
    CommandRow{.id = u"選択メニュー", .caption = u"選択メニュー(&S)", .run = InsertSelect, .icon = "select"},
    CommandRow{.id = u"縦分割", .caption = u"縦分割(&C)", .run = InsertFramesetCols, .icon = "cols"},
    CommandRow{.id = u"横分割", .caption = u"横分割(&R)", .run = InsertFramesetRows, .icon = "rows"},
    CommandRow{.id = u"フレームに表示されるファイル", .caption = u"フレームに表示されるファイル(&F)", .run = InsertFrame, .icon = "src"},
    CommandRow{
        .id = u"基本ターゲット設定", .caption = u"基本ターゲット設定(&B)", .run = InsertBaseTarget, .icon = "kihon"},
    CommandRow{.id = Html5Header, .caption = u"ヘッダー(&H)", .run = WrapHeader, .icon = "header",
               .tooltip = u"ヘッダー領域 (header)"},
    CommandRow{.id = Html5Nav, .caption = u"ナビゲーション(&N)", .run = WrapNav, .icon = "nav",
               .tooltip = u"ナビゲーション (nav)"},
    CommandRow{.id = Html5Main, .caption = u"メイン(&M)", .run = WrapMain, .icon = "main",
               .tooltip = u"ページの主な内容 (main)"},
    CommandRow{.id = Html5Section, .caption = u"セクション(&S)", .run = WrapSection, .icon = "section",
               .tooltip = u"セクション (section)"},
    CommandRow{.id = Html5Article, .caption = u"記事(&A)", .run = WrapArticle, .icon = "article",
               .tooltip = u"記事 (article)"},
    CommandRow{.id = Html5Aside, .caption = u"補足(&I)", .run = WrapAside, .icon = "aside",
               .tooltip = u"補足情報 (aside)"},
    CommandRow{.id = Html5Footer, .caption = u"フッター(&F)", .run = WrapFooter, .icon = "footer",
               .tooltip = u"フッター領域 (footer)"},
    CommandRow{.id = Html5Figure, .caption = u"図と説明(&G)", .run = WrapFigure, .icon = "figure",
               .tooltip = u"図と説明 (figure, figcaption)"},
    CommandRow{.id = Html5Details, .caption = u"折りたたみ(&D)", .run = WrapDetails, .icon = "details",
               .tooltip = u"折りたたみ (details, summary)"},
    CommandRow{.id = Html5Strong, .caption = u"強い重要性(&O)", .run = WrapStrong, .icon = "strong",
               .tooltip = u"強い重要性 (strong)"},
    CommandRow{.id = Html5Emphasis, .caption = u"強調(&E)", .run = WrapEmphasis, .icon = "em",
               .tooltip = u"強調 (em)"},
    CommandRow{.id = Html5Mark, .caption = u"マーク(&K)", .run = WrapMark, .icon = "mark",
               .tooltip = u"マーク (mark)"},
    CommandRow{.id = Html5Small, .caption = u"注記(&L)", .run = WrapSmall, .icon = "small",
               .tooltip = u"注記・細目 (small)"},
    CommandRow{.id = Html5Time, .caption = u"日時(&T)", .run = WrapTime, .icon = "time", .tooltip = u"日時 (time)"},
    CommandRow{.id = Html5Ruby, .caption = u"ルビ(&R)...", .run = ShowRubyDialog, .icon = "ruby",
               .tooltip = u"ルビ (ruby)"},
    CommandRow{.id = Html5Video, .caption = u"動画(&V)...", .run = ShowVideoDialog, .icon = "video",
               .tooltip = u"動画 (video)"},
    CommandRow{.id = Html5Audio, .caption = u"音声(&U)...", .run = ShowAudioDialog, .icon = "audio",
               .tooltip = u"音声 (audio)"},
    CommandRow{.id = u"コメント", .caption = u"コメント(&C)", .run = WrapComment, .icon = "com"},
    CommandRow{.id = u"SITECREATEDWITHPOMURO", .caption = u"SITE CREATED WITH POMURO(&W)", .run = InsertSiteBanner,
               .icon = "pomuro"},
    CommandRow{.id = u"文法チェック", .caption = u"文法チェック(&V)", .run = CheckDocument, .shortcut = "F7"},
    CommandRow{.id = u"ツールボックス", .caption = u"ツールボックス(&T)", .run = ToggleToolbox, .checkable = true},
    CommandRow{.id = u"自動的に隠す", .caption = u"自動的に隠す(&A)", .run = ToggleAutoHide, .checkable = true},
    CommandRow{.id = u"ツールバー", .caption = u"ツールバー(&B)", .run = ToggleToolbar, .checkable = true},
    CommandRow{.id = StatusBar, .caption = u"ステータスバー(&S)", .run = ToggleStatusBar, .checkable = true},
    CommandRow{.id = u"色分け表示", .caption = u"色分け表示(&C)", .run = ToggleHighlight, .checkable = true},
    CommandRow{.id = u"行番号", .caption = u"行番号(&N)", .run = ToggleLineNumbers, .checkable = true},
    CommandRow{.id = u"チェック結果", .caption = u"チェック結果(&K)", .run = ToggleCheckPanel, .checkable = true},
#ifdef POMURO_PREVIEW
    CommandRow{.id = LivePreview, .caption = u"ライブプレビュー(&L)", .run = ToggleLivePreview, .shortcut = "F4",
               .checkable = true},
#endif
    CommandRow{.id = u"起動時に表示されるファイル", .caption = u"起動時に表示されるファイル(&S)...", .run = ShowStartupFileDialog},
    CommandRow{.id = u"設定フォント", .caption = u"フォントの設定(&F)...", .run = ChooseEditorFont},
    CommandRow{.id = u"背景色", .caption = u"背景色の設定(&B)...", .run = ChooseEditorBackColor},
    CommandRow{.id = NewLineEndCrLf, .caption = u"CRLF(&W)", .run = NewBreakWith<CrLf>, .checkable = true,
               .group = kNewLineEndGroup},
    CommandRow{.id = NewLineEndLf, .caption = u"LF(&U)", .run = NewBreakWith<Lf>, .checkable = true,
               .group = kNewLineEndGroup},
    CommandRow{.id = ClassicTemplate, .caption = u"従来のひな形(&O)", .run = NewTemplateWith<TemplateKind::Classic>,
               .checkable = true, .group = kNewTemplateGroup},
    CommandRow{.id = Html5Template, .caption = u"HTML5 のひな形(&5)", .run = NewTemplateWith<TemplateKind::Html5>,
               .checkable = true, .group = kNewTemplateGroup},
    CommandRow{.id = u"終了タグを自動で閉じる", .caption = u"終了タグを自動で閉じる(&E)", .run = ToggleCloseTags, .checkable = true},
    CommandRow{.id = u"空のタグの間にカーソルを置く", .caption = u"空のタグの間にカーソルを置く(&I)", .run = ToggleCaretInside, .checkable = true},
    CommandRow{.id = TagCasePage, .caption = u"ページに合わせる(&A)", .run = TagCaseWith<TagCase::Page>,
               .checkable = true, .group = kTagCaseGroup},
    CommandRow{.id = TagCaseUpper, .caption = u"大文字(&U)", .run = TagCaseWith<TagCase::Upper>, .checkable = true,
               .group = kTagCaseGroup},
    CommandRow{.id = TagCaseLower, .caption = u"小文字(&L)", .run = TagCaseWith<TagCase::Lower>, .checkable = true,
               .group = kTagCaseGroup},
    CommandRow{.id = u"保存時に文法チェック", .caption = u"保存時に文法チェック(&V)", .run = ToggleCheckOnSave, .checkable = true},
    CommandRow{
        .id = u"ぽむろヘルプ", .caption = u"ぽむろヘルプ(&H)", .run = ShowHelpFile, .shortcut = "F1", .icon = "help"},
    CommandRow{.id = u"バージョン情報", .caption = u"バージョン情報(&V)", .run = ShowAbout},
    // Only on the palette.
    CommandRow{.id = u"整形済みテキスト", .caption = u"整形済みテキスト", .run = WrapPre, .icon = "pre"},
    CommandRow{.id = u"ツールのダイナミックドキュメント", .caption = u"ダイナミックドキュメント", .run = ShowRefreshDialogFromPalette,
               .icon = "ref"},
};

// The command of encoding row I in menu M.
template <EncodingMenu M, size_t I>
constexpr CommandRow EncodingCommand()
{
    // This is constexpr because the item's encoding becomes a template argument of ReopenIn,
    // SaveIn or NewIn: a command is called with the editor alone, so the encoding has to be fixed
    // in the function itself. The if constexpr below keeps one branch per menu, so only that
    // menu's function is instantiated. Reopen rows have their own caption and neither tick nor
    // group; the other two menus share a caption and differ by id.
    constexpr EncodingItems items = kEncodingItems[I];
    if constexpr (M == EncodingMenu::Reopen)
        return CommandRow{.id = items.reopen, .caption = items.reopenCaption, .run = ReopenIn<items.encoding>};
    else if constexpr (M == EncodingMenu::Save)
        return CommandRow{.id = items.save, .caption = items.caption, .run = SaveIn<items.encoding>,
                          .checkable = true, .group = kSaveGroup};
    else
        return CommandRow{.id = items.newDocument, .caption = items.caption, .run = NewIn<items.encoding>,
                          .checkable = true, .group = kNewEncodingGroup};
}

template <EncodingMenu M, size_t... I>
constexpr std::array<CommandRow, sizeof...(I)> EncodingCommands(std::index_sequence<I...>)
{
    // The pack expands in index order, so row k of the result belongs to kEncodingItems[k], and
    // the registry adds the actions to their group in that same order.
    return {EncodingCommand<M, I>()...};
}

// Holds one row per encoding item, with a null id where the item has no reopen id: the length of a
// std::array is part of its type, so rows cannot be dropped here. That happens on the copy into
// kTable.
constexpr auto kReopenCandidates =
    EncodingCommands<EncodingMenu::Reopen>(std::make_index_sequence<kEncodingItems.size()>());
// Needed before the type of the table's array can be named. The test must stay the same as in the
// copy_if below: if that one let more rows through, the copies would run past the array's end and
// the build would stop; if it let fewer through, blank rows with no id and no run function would
// remain at the end.
constexpr size_t kReopenCount =
    size_t(std::ranges::count_if(kReopenCandidates, [](const CommandRow& row) { return row.id != nullptr; }));

// The table: the commands above, then those of the encoding items.
constexpr auto kTable = [] {
    // A constexpr local, so that its size can take part in the array type below. These rows are
    // copied without a filter, so each encoding item needs a save id.
    constexpr auto save = EncodingCommands<EncodingMenu::Save>(std::make_index_sequence<kEncodingItems.size()>());
    // Also unfiltered, one row per item. The ids must differ from those of the save rows, because
    // the registry asserts that no id comes twice.
    constexpr auto newDocument =
        EncodingCommands<EncodingMenu::NewDocument>(std::make_index_sequence<kEncodingItems.size()>());
    // The exact sum of the four parts. With, say, five encoding items of which four have a reopen
    // id, 4 + 5 + 5 = 14 rows follow the handwritten ones. A new part needs its size added here as
    // well as a copy below.
    std::array<CommandRow, kCommands.size() + kReopenCount + save.size() + newDocument.size()> rows{};
    // The out member is the position after the last row written, and each copy starts where the
    // one before ended. No offset is spelled out, so the extra row under POMURO_PREVIEW shifts the
    // later parts by itself.
    auto to = std::ranges::copy(kCommands, rows.begin()).out;
    // Moves on by kReopenCount, not by the number of candidates, so the save rows follow the last
    // kept row without a gap.
    to = std::ranges::copy_if(kReopenCandidates, to, [](const CommandRow& row) { return row.id != nullptr; }).out;
    to = std::ranges::copy(save, to).out;
    // The last part ends exactly at rows.end(), so the returned position is not needed.
    std::ranges::copy(newDocument, to);
    // As kTable is constexpr, the lambda runs during compilation, and the table is complete before
    // any code of the program runs.
    return rows;
}();

}  // namespace

// The span points into kTable, which lives as long as the program, so callers may keep it and
// references to its rows. The rows are constant; what changes at run time, such as ticks and
// enabled states, lives on the registry's actions.
std::span<const CommandRow> CommandTable() { return kTable; }

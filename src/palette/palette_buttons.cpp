/*
 * Holds the palette's contents as constant tables and hands them out through one function. Each
 * array lists a toolbar's buttons in placing order, kTabs joins each array to a caption and a
 * toolbar number, and PaletteTabs gives a view of kTabs. The rows hold pointers to string literals
 * and spans over arrays with static storage, so a caller may keep the view for the whole run and
 * frees nothing.
 */
#include "palette/palette_buttons.h"

#include <array>

namespace {

using B = PaletteButtonRow;
constexpr B kHidden{"", u"", u""};

// ToolPalette turns a key into an object name and an icon file name, and finds a button by it
// across the whole palette, so a key must not recur in another array. The command beside a key
// must name an existing action, or building the palette ends the program.
const std::array kFile{
    B{"new", u"新作", u"新規作成"},
    B{"mopen", u"開く", u"開く"},
    B{"msave", u"保存", u"名前を付けて保存"},
    B{"mprint", u"印刷", u"印刷"},
    B{"cut", u"切り取り", u"切り取り"},
    B{"copy", u"コピー", u"コピー"},
    B{"hari", u"貼り付け", u"張り付け"},
    B{"undo", u"元に戻す", u"元に戻す"},
    B{"www", u"ブラウザでプレビュー", u"ブラウザでプレビュー"},
    B{"pomuro", u"SITECREATEDWITHPOMURO", u""},
    B{"help", u"ぽむろヘルプ", u"ヘルプ"},
};
const std::array kPage{
    B{"mhtml", u"HTML基本タグ", u"HTML基本タグ"},
    B{"head", u"ヘッダ", u"ヘッダ"},
    B{"titol", u"タイトル", u"タイトル"},
    B{"mcoler", u"背景とテキストの色", u"背景とテキストの色"},
    B{"bgm", u"BGM", u"BGM"},
    B{"com", u"コメント", u"コメント"},
    B{"ref", u"ツールのダイナミックドキュメント", u"ダイナミックドキュメント"},
    kHidden,
    B{"all", u"自動作成", u"自動作成"},
};
// Key, command and tooltip are independent: "b" runs 強調 while its tooltip reads 太字.
const std::array kText{
    B{"br", u"改行", u"改行"},
    B{"p", u"段落", u"段落"},
    B{"b", u"強調", u"太字"},
    B{"i", u"斜体", u"斜体"},
    B{"brink", u"点滅", u"点滅"},
    B{"maqee", u"スクロール", u"スクロール"},
    B{"hr", u"罫線", u"罫線"},
    B{"center", u"センタリング", u"センタリング"},
    B{"pre", u"整形済みテキスト", u"整形済みテキスト"},
};
const std::array kFont{
    B{"font", u"フォント", u"フォント"},
    B{"h", u"見出し", u"見出し"},
    B{"sup", u"上付添字", u"上付添字"},
    B{"sub", u"下付添字", u"下付添字"},
};
const std::array kLink{
    B{"link", u"リンク", u"同一文章以外へのリンク"},
    B{"elink", u"メールの宛先", u"メールの宛先"},
    B{"keyw", u"キーワード指定", u"キーワード指定"},
};
const std::array kForm{
    B{"mform", u"フォーム基本タグ", u"フォームの基本タグ"},
    B{"textarea", u"複数行入力フィールド", u"複数行のテキスト入力欄"},
    B{"radio", u"ラジオボタン", u"ラジオボタン"},
    B{"check", u"チェックボタン", u"チェックボックス"},
    B{"text", u"一行入力フィールド", u"テキスト入力欄"},
    B{"pass", u"パスワード入力", u"パスワード入力欄"},
    B{"reset", u"リセットボタン", u"リセットボタン"},
    B{"submit", u"転送ボタン", u"転送ボタン"},
    B{"select", u"選択メニュー", u"選択欄"},
    B{"action", u"メール", u"転送先の指定"},
};
const std::array kImage{
    B{"img", u"画像", u"画像の表示"},
};
const std::array kFrame{
    B{"cols", u"縦分割", u"縦分割"},
    B{"rows", u"横分割", u"横分割"},
    B{"src", u"フレームに表示されるファイル", u"表示されるページ"},
    B{"kihon", u"基本ターゲット設定", u"基本のターゲット指定"},
};
const std::array kTable{
    B{"tabol", u"表", u"表の基本タグ"},
    B{"tr", u"列", u"列"},
    B{"td", u"セル", u"セル"},
    B{"th", u"表の見出し", u"見出し"},
    kHidden,
    kHidden,
};

const std::array kHtml5{
    B{"header", u"HTML5ヘッダー", u"ヘッダー領域 (header)"},
    B{"nav", u"HTML5ナビゲーション", u"ナビゲーション (nav)"},
    B{"main", u"HTML5メイン", u"ページの主な内容 (main)"},
    B{"section", u"HTML5セクション", u"セクション (section)"},
    B{"article", u"HTML5記事", u"記事 (article)"},
    B{"aside", u"HTML5補足", u"補足情報 (aside)"},
    B{"footer", u"HTML5フッター", u"フッター領域 (footer)"},
    B{"figure", u"HTML5図と説明", u"図と説明 (figure, figcaption)"},
    B{"details", u"HTML5折りたたみ", u"折りたたみ (details, summary)"},
    B{"strong", u"HTML5強い重要性", u"強い重要性 (strong)"},
    B{"em", u"HTML5強調", u"強調 (em)"},
    B{"mark", u"HTML5マーク", u"マーク (mark)"},
    B{"small", u"HTML5注記", u"注記・細目 (small)"},
    B{"time", u"HTML5日時", u"日時 (time)"},
    B{"ruby", u"HTML5ルビ", u"ルビ (ruby)"},
    B{"video", u"HTML5動画", u"動画 (video)"},
    B{"audio", u"HTML5音声", u"音声 (audio)"},
};

// A row's position is its tab number, while toolbarIndex only goes into an object name, so the two
// may differ: 表 is tab 6 with toolbar 8. Moving rows changes which tab ToolPalette opens in front.
const std::array kTabs{
    PaletteTabRow{u"ファイル", 0, kFile},
    PaletteTabRow{u"ページ", 1, kPage},
    PaletteTabRow{u"テキスト", 2, kText},
    PaletteTabRow{u"フォント", 3, kFont},
    PaletteTabRow{u"リンク", 4, kLink},
    PaletteTabRow{u"フォーム", 5, kForm},
    PaletteTabRow{u"表", 8, kTable},
    PaletteTabRow{u"フレーム", 7, kFrame},
    PaletteTabRow{u"イメージ", 6, kImage},
    PaletteTabRow{u"HTML5", 9, kHtml5},
};

}  // namespace

std::span<const PaletteTabRow> PaletteTabs() { return kTabs; }

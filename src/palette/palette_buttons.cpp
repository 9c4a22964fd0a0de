/*
 * Holds the fixed tables behind the tool palette: tabs in display order, with the buttons of each.
 * ToolPalette walks them through PaletteTabs and builds its widgets from them. A button's key
 * serves there as object name, icon name and the value sent on a click, so keys must be unique
 * across the tabs.
 */
#include "palette/palette_buttons.h"

#include <array>

namespace {

using B = PaletteButtonRow;
// An empty key makes a button that is created but takes no place in the grid.
constexpr B kHidden{"", u""};

// The array length follows from the entries, so a button can be added without a count to update.
const std::array kFile{
    B{"new", u"新規作成"}, B{"mopen", u"開く"}, B{"msave", u"名前を付けて保存"},
    B{"mprint", u"印刷"}, B{"cut", u"切り取り"}, B{"copy", u"コピー"},
    B{"hari", u"張り付け"}, B{"undo", u"元に戻す"}, B{"www", u"ブラウザでプレビュー"},
    B{"pomuro", u""}, B{"help", u"ヘルプ"},
};
const std::array kPage{
    B{"mhtml", u"HTML基本タグ"}, B{"head", u"ヘッダ"}, B{"titol", u"タイトル"},
    B{"mcoler", u"背景とテキストの色"}, B{"bgm", u"BGM"}, B{"com", u"コメント"},
    B{"ref", u"ダイナミックドキュメント"}, kHidden, B{"all", u"自動作成"},
};
const std::array kText{
    B{"br", u"改行"}, B{"p", u"段落"}, B{"b", u"太字"}, B{"i", u"斜体"},
    B{"brink", u"点滅"}, B{"maqee", u"スクロール"}, B{"hr", u"罫線"},
    B{"center", u"センタリング"}, B{"pre", u"整形済みテキスト"},
};
const std::array kFont{
    B{"font", u"フォント"}, B{"h", u"見出し"}, B{"sup", u"上付添字"}, B{"sub", u"下付添字"},
};
const std::array kLink{
    B{"link", u"同一文章以外へのリンク"}, B{"elink", u"メールの宛先"}, B{"keyw", u"キーワード指定"},
};
const std::array kForm{
    B{"mform", u"フォームの基本タグ"}, B{"textarea", u"複数行のテキスト入力欄"},
    B{"radio", u"ラジオボタン"}, B{"check", u"チェックボックス"}, B{"text", u"テキスト入力欄"},
    B{"pass", u"パスワード入力欄"}, B{"reset", u"リセットボタン"}, B{"submit", u"転送ボタン"},
    B{"select", u"選択欄"}, B{"action", u"転送先の指定"},
};
const std::array kImage{B{"img", u"画像の表示"}};
const std::array kFrame{
    B{"cols", u"縦分割"}, B{"rows", u"横分割"}, B{"src", u"表示されるページ"},
    B{"kihon", u"基本のターゲット指定"},
};
const std::array kTable{
    B{"tabol", u"表の基本タグ"}, B{"tr", u"列"}, B{"td", u"セル"}, B{"th", u"見出し"},
    kHidden, kHidden,
};

// The position here is the tab number; the second value names the toolbar and need not match. The
// table tab stands at position 6 but has toolbar 8. The spans point into the arrays above, which
// last as long as the program.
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
};

}  // namespace

std::span<const PaletteTabRow> PaletteTabs() { return kTabs; }

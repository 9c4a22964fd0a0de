#pragma once

#include "document/document_codec.h"

#include <array>

// The ids of the commands (the object names of their menu items and
// actions) that other code finds by name.
namespace menu_items {
inline constexpr char16_t Undo[] = u"元に戻す";
inline constexpr char16_t Redo[] = u"やり直し";
inline constexpr char16_t Toolbox[] = u"ツールボックス";
inline constexpr char16_t AutoHide[] = u"自動的に隠す";
inline constexpr char16_t Toolbar[] = u"ツールバー";
inline constexpr char16_t StatusBar[] = u"ステータスバー";
inline constexpr char16_t Reopen[] = u"文字コードを指定して開き直す";
inline constexpr char16_t ReopenDetected[] = u"開き直す自動判別";
inline constexpr char16_t LineEndCrLf[] = u"改行コードCRLF";
inline constexpr char16_t LineEndLf[] = u"改行コードLF";
inline constexpr char16_t NewLineEndCrLf[] = u"新規改行コードCRLF";
inline constexpr char16_t NewLineEndLf[] = u"新規改行コードLF";
inline constexpr char16_t Highlight[] = u"色分け表示";
inline constexpr char16_t LineNumbers[] = u"行番号";
inline constexpr char16_t CloseTags[] = u"終了タグを自動で閉じる";
inline constexpr char16_t CaretInside[] = u"空のタグの間にカーソルを置く";
inline constexpr char16_t CheckPanel[] = u"チェック結果";
inline constexpr char16_t CheckOnSave[] = u"保存時に文法チェック";
inline constexpr char16_t LivePreview[] = u"ライブプレビュー";
// The HTML5 submenu and its items.
inline constexpr char16_t Html5[] = u"HTML5";
inline constexpr char16_t Html5Header[] = u"HTML5ヘッダー";
inline constexpr char16_t Html5Nav[] = u"HTML5ナビゲーション";
inline constexpr char16_t Html5Main[] = u"HTML5メイン";
inline constexpr char16_t Html5Section[] = u"HTML5セクション";
inline constexpr char16_t Html5Article[] = u"HTML5記事";
inline constexpr char16_t Html5Aside[] = u"HTML5補足";
inline constexpr char16_t Html5Footer[] = u"HTML5フッター";
inline constexpr char16_t Html5Figure[] = u"HTML5図と説明";
inline constexpr char16_t Html5Details[] = u"HTML5折りたたみ";
inline constexpr char16_t Html5Strong[] = u"HTML5強い重要性";
inline constexpr char16_t Html5Emphasis[] = u"HTML5強調";
inline constexpr char16_t Html5Mark[] = u"HTML5マーク";
inline constexpr char16_t Html5Small[] = u"HTML5注記";
inline constexpr char16_t Html5Time[] = u"HTML5日時";
inline constexpr char16_t Html5Ruby[] = u"HTML5ルビ";
inline constexpr char16_t Html5Video[] = u"HTML5動画";
inline constexpr char16_t Html5Audio[] = u"HTML5音声";

// The menus that list the encodings.
enum class EncodingMenu { Reopen, Save, NewDocument };

// An encoding's items in those menus: their ids and captions. The command
// table makes their commands and the menu tree places them from this list.
struct EncodingItems {
    TextEncoding encoding;
    const char16_t* reopen;  // under 文字コードを指定して開き直す; nullptr for none
    const char16_t* reopenCaption;
    const char16_t* save;         // under 保存する文字コード
    const char16_t* newDocument;  // under 新しい文書の形式
    const char16_t* caption;      // of the save and new-document items

    constexpr const char16_t* Id(EncodingMenu menu) const
    {
        switch (menu) {
        case EncodingMenu::Reopen: return reopen;
        case EncodingMenu::Save: return save;
        case EncodingMenu::NewDocument: return newDocument;
        }
        return nullptr;
    }
};

// One row per encoding, in menu order. Reading in UTF-8 keeps a file's mark,
// so UTF-8 with its mark has no reopen item of its own.
inline constexpr std::array kEncodingItems{
    EncodingItems{TextEncoding::Cp932, u"開き直すShift_JIS", u"Shift_JIS(&S)", u"保存文字コードShift_JIS",
                  u"新規文字コードShift_JIS", u"Shift_JIS(&S)"},
    EncodingItems{TextEncoding::EucJp, u"開き直すEUC-JP", u"EUC-JP(&E)", u"保存文字コードEUC-JP",
                  u"新規文字コードEUC-JP", u"EUC-JP(&E)"},
    EncodingItems{TextEncoding::Iso2022Jp, u"開き直すISO-2022-JP", u"ISO-2022-JP(&J)",
                  u"保存文字コードISO-2022-JP", u"新規文字コードISO-2022-JP", u"ISO-2022-JP(&J)"},
    EncodingItems{TextEncoding::Utf8, u"開き直すUTF-8", u"UTF-8(&U)", u"保存文字コードUTF-8", u"新規文字コードUTF-8",
                  u"UTF-8(&U)"},
    EncodingItems{TextEncoding::Utf8Bom, nullptr, nullptr, u"保存文字コードUTF-8BOM付き", u"新規文字コードUTF-8BOM付き",
                  u"UTF-8 (BOM付き)(&B)"},
    EncodingItems{TextEncoding::Utf16LeBom, u"開き直すUTF-16LE", u"UTF-16LE(&L)", u"保存文字コードUTF-16LEBOM付き",
                  u"新規文字コードUTF-16LEBOM付き", u"UTF-16LE (BOM付き)(&L)"},
    EncodingItems{TextEncoding::Utf16BeBom, u"開き直すUTF-16BE", u"UTF-16BE(&B)", u"保存文字コードUTF-16BEBOM付き",
                  u"新規文字コードUTF-16BEBOM付き", u"UTF-16BE (BOM付き)(&M)"},
};

}  // namespace menu_items

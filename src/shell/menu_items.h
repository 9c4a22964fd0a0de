#pragma once

// The ids of the commands (the object names of their menu items and
// actions) that other code finds by name.
namespace menu_items {
inline constexpr char16_t Undo[] = u"元に戻す";
inline constexpr char16_t Toolbox[] = u"ツールボックス";
inline constexpr char16_t AutoHide[] = u"自動的に隠す";
inline constexpr char16_t Toolbar[] = u"ツールバー";
inline constexpr char16_t StatusBar[] = u"ステータスバー";
inline constexpr char16_t Reopen[] = u"文字コードを指定して開き直す";
inline constexpr char16_t ReopenDetected[] = u"開き直す自動判別";
inline constexpr char16_t ReopenCp932[] = u"開き直すShift_JIS";
inline constexpr char16_t ReopenEucJp[] = u"開き直すEUC-JP";
inline constexpr char16_t ReopenIso2022Jp[] = u"開き直すISO-2022-JP";
inline constexpr char16_t ReopenUtf8[] = u"開き直すUTF-8";
inline constexpr char16_t ReopenUtf16Le[] = u"開き直すUTF-16LE";
inline constexpr char16_t ReopenUtf16Be[] = u"開き直すUTF-16BE";
inline constexpr char16_t SaveCp932[] = u"保存文字コードShift_JIS";
inline constexpr char16_t SaveEucJp[] = u"保存文字コードEUC-JP";
inline constexpr char16_t SaveIso2022Jp[] = u"保存文字コードISO-2022-JP";
inline constexpr char16_t SaveUtf8[] = u"保存文字コードUTF-8";
inline constexpr char16_t SaveUtf8Bom[] = u"保存文字コードUTF-8BOM付き";
inline constexpr char16_t SaveUtf16Le[] = u"保存文字コードUTF-16LEBOM付き";
inline constexpr char16_t SaveUtf16Be[] = u"保存文字コードUTF-16BEBOM付き";
inline constexpr char16_t LineEndCrLf[] = u"改行コードCRLF";
inline constexpr char16_t LineEndLf[] = u"改行コードLF";
inline constexpr char16_t NewCp932[] = u"新規文字コードShift_JIS";
inline constexpr char16_t NewEucJp[] = u"新規文字コードEUC-JP";
inline constexpr char16_t NewIso2022Jp[] = u"新規文字コードISO-2022-JP";
inline constexpr char16_t NewUtf8[] = u"新規文字コードUTF-8";
inline constexpr char16_t NewUtf8Bom[] = u"新規文字コードUTF-8BOM付き";
inline constexpr char16_t NewUtf16Le[] = u"新規文字コードUTF-16LEBOM付き";
inline constexpr char16_t NewUtf16Be[] = u"新規文字コードUTF-16BEBOM付き";
inline constexpr char16_t NewLineEndCrLf[] = u"新規改行コードCRLF";
inline constexpr char16_t NewLineEndLf[] = u"新規改行コードLF";
inline constexpr char16_t Highlight[] = u"色分け表示";
inline constexpr char16_t LineNumbers[] = u"行番号";
inline constexpr char16_t CloseTags[] = u"終了タグを自動で閉じる";
inline constexpr char16_t CaretInside[] = u"空のタグの間にカーソルを置く";
inline constexpr char16_t CheckPanel[] = u"チェック結果";
inline constexpr char16_t CheckOnSave[] = u"保存時に文法チェック";
}  // namespace menu_items

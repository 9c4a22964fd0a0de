/*
 * Turns a Tidy message code and its arguments into a Japanese remark. CheckMessageText looks the
 * code up in a constant table of templates and copies the template found, putting the arguments in
 * place of its numbered marks. It gives either a complete sentence or an empty string, so a caller
 * has to test for the empty string and have another text ready. Nothing is changed or remembered
 * between calls. A further message needs only a new entry in the table.
 */
#include "check/check_messages.h"

#include <tidy/tidy.h>

#include <algorithm>
#include <array>

namespace {

// One row of the table below. Each row names this type because std::array deduces its element type
// and its length from the rows, so no count has to be kept in step. Two codes may share a wording,
// as BAD_ATTRIBUTE_VALUE and ATTRIBUTE_VALUE_REPLACED do, but a code should have one row, since a
// second would not be reached.
struct MessageText {
    // Given by the constant's name from Tidy's header, so that the number matches the library the
    // program is built with.
    unsigned code;
    // The numbers follow the order of the arguments, not the order of reading:
    // UNEXPECTED_ENDTAG_IN shows %2 before %1. A text may use an argument twice, as
    // PREVIOUS_LOCATION does, or leave some out. A mark is one digit long, so "%10" would be read
    // as %1 and a "0". The string must end in a null character, because it is converted without a
    // length.
    const char16_t* text;  // %1, %2, ... are the message's arguments in order
};

// Written as remarks on the page as it stands: the checker repairs nothing.
// Element arguments arrive as Tidy spells them ("<p>", "</b>"), some without
// brackets ("b" in "missing </%s>").
const std::array kTexts{
    MessageText{ANCHOR_NOT_UNIQUE, u"%1 のアンカー名 \"%2\" はすでに使われています"},
    MessageText{APOS_UNDEFINED, u"文字参照 &apos; は HTML では定義されていません"},
    MessageText{ATTRIBUTE_VALUE_REPLACED, u"%1 の属性 \"%2\" の値 \"%3\" は正しくありません"},
    MessageText{BACKSLASH_IN_URI, u"%1 の URL に「\\」が含まれています。「/」の誤りではありませんか"},
    MessageText{BAD_ATTRIBUTE_VALUE, u"%1 の属性 \"%2\" の値 \"%3\" は正しくありません"},
    MessageText{BAD_ATTRIBUTE_VALUE_REPLACED, u"%1 の属性 \"%2\" の値 \"%3\" は正しくありません"},
    MessageText{BAD_CDATA_CONTENT, u"ここには「</」に続けて英字を書けません"},
    MessageText{BAD_SUMMARY_HTML5, u"%1 の summary 属性は HTML5 では廃止されています"},
    MessageText{CANT_BE_NESTED, u"%1 は入れ子にできません"},
    MessageText{COERCE_TO_ENDTAG, u"<%1> は終了タグ </%2> の誤りではありませんか"},
    MessageText{CONTENT_AFTER_BODY, u"</body> の後に内容があります"},
    MessageText{DISCARDING_UNEXPECTED, u"ここにあるはずのない %1 があります（無視されます）"},
    MessageText{DOCTYPE_AFTER_TAGS, u"<!DOCTYPE> が要素の後にあります。文書の先頭に書いてください"},
    MessageText{DUPLICATE_FRAMESET, u"FRAMESET 要素が繰り返されています"},
    MessageText{ELEMENT_NOT_EMPTY, u"%1 要素が空でないか、閉じられていません"},
    MessageText{ELEMENT_VERS_MISMATCH_ERROR, u"%1 要素は %2 では使えません"},
    MessageText{ELEMENT_VERS_MISMATCH_WARN, u"%1 要素は %2 では使えません"},
    MessageText{ESCAPED_ILLEGAL_URI, u"%1 の URL に、そのままでは使えない文字があります"},
    MessageText{FIXED_BACKSLASH, u"%1 の URL に「\\」が含まれています。「/」で区切ってください"},
    MessageText{FOUND_STYLE_IN_BODY, u"<body> の中に <style> タグがあります。<head> の中に書いてください"},
    MessageText{ID_NAME_MISMATCH, u"%1 の id 属性と name 属性の値が違います"},
    MessageText{ILLEGAL_NESTING, u"%1 を入れ子にするべきではありません"},
    MessageText{ILLEGAL_URI_CODEPOINT, u"%1 の URL に使えない文字があります"},
    MessageText{ILLEGAL_URI_REFERENCE, u"%1 の URL の書き方が正しくありません"},
    MessageText{INSERTING_AUTO_ATTRIBUTE, u"%1 には属性 \"%2\" が必要です（例: \"%3\"）"},
    MessageText{INSERTING_TAG, u"<%1> が省略されています"},
    MessageText{INVALID_ATTRIBUTE, u"%1 の属性名 \"%2\"（値 \"%3\"）は正しくありません"},
    MessageText{INVALID_NCR, u"%1 数値文字参照 %2 は正しくありません"},
    MessageText{INVALID_SGML_CHARS, u"%1 HTML で使えない文字コード %2 があります"},
    MessageText{INVALID_UTF8, u"%1 正しくない文字コード %2 があります"},
    MessageText{JOINING_ATTRIBUTE, u"%1 に属性 \"%2\" が繰り返されています"},
    MessageText{MALFORMED_COMMENT, u"コメントの中に「-」が続けて書かれています"},
    MessageText{MALFORMED_COMMENT_DROPPING, u"コメントの書き始めの「-」が足りません"},
    MessageText{MALFORMED_COMMENT_EOS, u"コメントが閉じられないまま文書が終わっています"},
    MessageText{MALFORMED_COMMENT_WARN, u"コメントの中に「--」があります"},
    MessageText{MALFORMED_DOCTYPE, u"<!DOCTYPE> の書き方が正しくありません"},
    MessageText{MISMATCHED_ATTRIBUTE_ERROR, u"%1 の属性 \"%2\" は %3 では使えません"},
    MessageText{MISMATCHED_ATTRIBUTE_WARN, u"%1 の属性 \"%2\" は %3 では使えません"},
    MessageText{MISSING_ATTR_VALUE, u"%1 の属性 \"%2\" に値がありません"},
    MessageText{MISSING_ATTRIBUTE, u"%1 に \"%2\" 属性がありません"},
    MessageText{MISSING_DOCTYPE, u"<!DOCTYPE> 宣言がありません"},
    MessageText{MISSING_ENDTAG_BEFORE, u"%2 の前に終了タグ </%1> がありません"},
    MessageText{MISSING_ENDTAG_FOR, u"終了タグ </%1> がありません"},
    MessageText{MISSING_ENDTAG_OPTIONAL, u"終了タグ </%1> が省略されています"},
    MessageText{MISSING_IMAGEMAP, u"%1 にはクライアントサイドのイメージマップを使ってください"},
    MessageText{MISSING_QUOTEMARK, u"%1 の属性値を閉じる引用符がありません"},
    MessageText{MISSING_QUOTEMARK_OPEN, u"属性 \"%1\" の値が引用符で囲まれていません"},
    MessageText{MISSING_SEMICOLON, u"文字参照 \"%1\" が「;」で終わっていません"},
    MessageText{MISSING_SEMICOLON_NCR, u"数値文字参照 \"%1\" が「;」で終わっていません"},
    MessageText{MISSING_STARTTAG, u"開始タグ <%1> がありません"},
    MessageText{MISSING_TITLE_ELEMENT, u"title 要素（ページのタイトル）がありません"},
    MessageText{MOVED_STYLE_TO_HEAD, u"<style> タグが <head> の外にあります"},
    MessageText{NESTED_EMPHASIS, u"強調 %1 が入れ子になっています"},
    MessageText{NESTED_QUOTATION, u"q 要素が入れ子になっています。誤りではありませんか"},
    MessageText{NEWLINE_IN_URI, u"%1 の URL に改行が含まれています"},
    MessageText{NOFRAMES_CONTENT, u"%1 が noframes 要素の中にありません"},
    MessageText{NON_MATCHING_ENDTAG, u"開始タグと対応しない終了タグ </%1> があります"},
    MessageText{OBSOLETE_ELEMENT, u"%1 は廃止された要素です（%2 を使ってください）"},
    MessageText{PREVIOUS_LOCATION, u"<%1> はここから始まっています（この後の <%1> についての指摘に関係する位置です）"},
    MessageText{PROPRIETARY_ATTR_VALUE, u"%1 の属性値 \"%2\" は標準のものではありません"},
    MessageText{PROPRIETARY_ATTRIBUTE, u"%1 の属性 \"%2\" は標準にない属性です"},
    MessageText{PROPRIETARY_ELEMENT, u"%1 は W3C の標準にない要素です"},
    MessageText{REMOVED_HTML5, u"%1 は HTML5 では使われなくなった要素です"},
    MessageText{REPEATED_ATTRIBUTE, u"%1 に属性 \"%3\" が繰り返されています（値 \"%2\" は使われません）"},
    MessageText{REPLACING_ELEMENT, u"%1 は %2 に置き換えてください"},
    MessageText{REPLACING_UNEX_ELEMENT, u"ここにあるはずのない %1 があります（%2 と見なされます）"},
    MessageText{SPACE_PRECEDING_XMLDECL, u"XML 宣言の前に空白があります"},
    MessageText{SUSPECTED_MISSING_QUOTE, u"属性値の引用符が抜けているようです"},
    MessageText{TAG_NOT_ALLOWED_IN, u"%1 は <%2> の中に書けません"},
    MessageText{TOO_MANY_ELEMENTS, u"%1 要素が多すぎます"},
    MessageText{TOO_MANY_ELEMENTS_IN, u"<%2> の中の %1 要素が多すぎます"},
    MessageText{TRIM_EMPTY_ELEMENT, u"中身のない %1 があります"},
    MessageText{UNESCAPED_AMPERSAND, u"「&」がそのまま書かれています。「&amp;」と書いてください"},
    MessageText{UNEXPECTED_END_OF_FILE, u"%1 の途中で文書が終わっています"},
    MessageText{UNEXPECTED_END_OF_FILE_ATTR, u"%1 の属性の途中で文書が終わっています"},
    MessageText{UNEXPECTED_ENDTAG, u"ここにあるはずのない終了タグ </%1> があります"},
    MessageText{UNEXPECTED_ENDTAG_ERR, u"ここにあるはずのない終了タグ </%1> があります"},
    MessageText{UNEXPECTED_ENDTAG_IN, u"<%2> の中にあるはずのない終了タグ </%1> があります"},
    MessageText{UNEXPECTED_EQUALSIGN, u"%1 に属性名のない「=」があります"},
    MessageText{UNEXPECTED_GT, u"%1 のタグを閉じる「>」がありません"},
    MessageText{UNEXPECTED_QUOTEMARK, u"%1 に余分な引用符があります"},
    MessageText{UNKNOWN_ELEMENT, u"%1 は HTML にない要素です"},
    MessageText{UNKNOWN_ELEMENT_LOOKS_CUSTOM, u"%1 は HTML にない要素です"},
    MessageText{UNKNOWN_ENTITY, u"「&」がそのまま書かれているか、\"%1\" は知られていない文字参照です"},
    MessageText{USING_BR_INPLACE_OF, u"%1 の代わりに <br> を使ってください"},
    MessageText{VENDOR_SPECIFIC_CHARS, u"%1 機種依存の文字コード %2 があります"},
    MessageText{WHITE_IN_URI, u"%1 の URL に空白が含まれています"},
    MessageText{XML_DECLARATION_DETECTED, u"XML 宣言があります"},
    MessageText{XML_ID_SYNTAX, u"%1 の ID \"%2\" は XML の ID の書き方です"},
};

}  // namespace

// The arguments are expected in the order in which Tidy gives them for this code; they go in
// unchanged, brackets included.
QString CheckMessageText(unsigned code, const QStringList& arguments)
{
    // Nothing keeps the rows in the order of their code numbers, so the search goes through them
    // from the start and takes the first match.
    const auto found = std::find_if(kTexts.begin(), kTexts.end(),
                                    [code](const MessageText& m) { return m.code == code; });
    // Must come before the row is read: for a code without a row, found points past the end of the
    // table.
    if (found == kTexts.end())
        return QString();
    QString text = QString::fromUtf16(found->text);
    // Put every argument in at once, so that an argument holding "%2" stays as
    // it is. A text that would have a hole where a name belongs is not used:
    // Tidy's own text then says what it is about.
    QString result;
    // Room for the template and some short arguments, to save reallocations; it is no limit, and
    // longer arguments make the string grow.
    result.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A "%" at the very end, or one with no digit after it, is ordinary text and is copied as
        // it is. The length is tested first, so that the next character is not read past the end.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1].isDigit()) {
            const int index = text[i + 1].digitValue() - 1;
            // "%0" gives index -1 and is refused too. With the single argument "b",
            // UNEXPECTED_ENDTAG_IN fails at its %2 (index 1, size 1), and the "<" already copied
            // is dropped with the result. Only arguments that the text uses are tested; an empty
            // one that it does not mention does no harm.
            if (index < 0 || index >= arguments.size() || arguments[index].isEmpty())
                return QString();
            result += arguments[index];
            // Steps onto the digit, and the loop's own increment then passes it; without this the
            // digit would appear after the argument.
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

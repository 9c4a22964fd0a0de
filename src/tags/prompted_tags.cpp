/*
 * Builds tags from typed answers, driven by a table of prompts and patterns. RunPromptedTag asks a
 * row's prompts in order, records the last answer, and unless all are empty fills the answers into
 * the cased pattern and writes the result. The order matters: casing comes before filling, so the
 * user's text keeps its letters, and the result goes through the as-written functions so that it
 * is not cased again.
 */
#include "tags/prompted_tags.h"

#include "editor/palette_guard.h"
#include "editor/text_area.h"
#include "tags/insertion.h"
#include "tags/tag_case.h"

#include <algorithm>

namespace {

using Id = PromptedTagId;
constexpr bool kWrap = true;
constexpr bool kInsert = false;

// Prompts that several rows share; the rows keep views of these literals.
constexpr QStringView kFieldName = u"フィールド名を入力してください";
constexpr QStringView kSentValue = u"サーバ－へ送られる文字を入力してください";
constexpr QStringView kButtonName = u"ボタン名を入力してください";
constexpr QStringView kMailAddress = u"メールアドレスを入力してください";
constexpr QStringView kFrameSize = u"ピクセル数またはパーセンテージを入力してください";

// Prompt order and marker order are separate: the radio button and checkbox ask for the value
// first and the field name second, so their patterns put %2 in NAME and %1 in VALUE. Markup is in
// capitals because TagsInCase changes it only for a lower-case page.
const std::array kPromptedTags{
    PromptedTag{Id::InsertHeading, "InsertHeading", u"見出し", {u"サイズの値を入力してください（1～6）"}, kWrap,
                u"<H%1>", u"</H%1>"},
    PromptedTag{Id::InsertMailLink, "InsertMailLink", u"メールの宛先", {kMailAddress}, kWrap,
                u"<A HREF=\"MAILTO:%1\">", u"</A>"},
    PromptedTag{Id::InsertAnchorName, "InsertAnchorName", u"キーワード指定", {u"キーワード名を入力してください"},
                kWrap, u"<A NAME=%1>", u"</A>"},
    PromptedTag{Id::InsertCgiForm, "InsertCgiForm", u"フォームの送信先",
                {u"CGIスクリプトのパス/スプリクト名を入力してください"}, kInsert,
                u"<FORM ACTION=\"%1\" METHOD=\"POST\">", u""},
    PromptedTag{Id::InsertMailForm, "InsertMailForm", u"フォームの送信先", {kMailAddress}, kInsert,
                u"<FORM ACTION=\"mailto:%1\" METHOD=\"POST\">", u""},
    PromptedTag{Id::InsertTextField, "InsertTextField", u"テキスト入力欄", {kFieldName}, kInsert,
                u"<INPUT TYPE=\"text\" NAME=\"%1\">", u""},
    PromptedTag{Id::InsertPasswordField, "InsertPasswordField", u"パスワード入力欄", {kFieldName}, kInsert,
                u"<INPUT TYPE=\"password\" NAME=\"%1\">", u""},
    PromptedTag{Id::InsertTextArea, "InsertTextArea", u"複数行のテキスト入力欄",
                {u"行数を入力してください", u"文字数を入力してください", kFieldName}, kInsert,
                u"<TEXTAREA ROWS=%1 COLS=%2 NAME=\"%3\"></TEXTAREA>", u""},
    PromptedTag{Id::InsertRadioButton, "InsertRadioButton", u"ラジオボタン", {kSentValue, kFieldName}, kInsert,
                u"<INPUT TYPE=\"radio\" NAME=\"%2\" VALUE=\"%1\">", u""},
    PromptedTag{Id::InsertCheckbox, "InsertCheckbox", u"チェックボックス", {kSentValue, kFieldName}, kInsert,
                u"<INPUT TYPE=\"checkbox\" NAME=\"%2\" VALUE=\"%1\">", u""},
    PromptedTag{Id::InsertSubmitButton, "InsertSubmitButton", u"転送ボタン", {kButtonName}, kInsert,
                u"<INPUT TYPE=\"submit\" VALUE=\"%1\">", u""},
    PromptedTag{Id::InsertResetButton, "InsertResetButton", u"リセットボタン", {kButtonName}, kInsert,
                u"<INPUT TYPE=\"reset\" VALUE=\"%1\">", u""},
    PromptedTag{Id::InsertSelect, "InsertSelect", u"選択欄", {kFieldName}, kInsert,
                u"<SELECT NAME=\"%1\"></SELECT>", u""},
    PromptedTag{Id::InsertFramesetCols, "InsertFramesetCols", u"縦分割", {kFrameSize}, kInsert,
                u"<FRAMESET COLS=\"%1,*\"></FRAMESET>", u""},
    PromptedTag{Id::InsertFramesetRows, "InsertFramesetRows", u"横分割", {kFrameSize}, kWrap,
                u"<FRAMESET ROWS=\"%1,*\">", u"</FRAMESET>"},
    PromptedTag{Id::InsertFrame, "InsertFrame", u"フレームに表示されるファイル", {u"ファイル名を入力してください"},
                kInsert, u"<FRAME SRC=\"%1\">\r\n", u"", true},
    PromptedTag{Id::InsertBaseTarget, "InsertBaseTarget", u"基本ターゲット指定", {u"ターゲット名を入力してください"},
                kInsert, u"<BASE TARGET=\"%1\">", u""},
    PromptedTag{Id::WrapTime, "WrapTime", u"日時", {u"日時を入力してください（例: 2024-04-01、2024-04-01T09:00）"}, kWrap,
                u"<TIME DATETIME=\"%1\">", u"</TIME>"},
};

}  // namespace

std::span<const PromptedTag> PromptedTags() { return kPromptedTags; }

// Searches by id, so the order of the rows does not matter here.
const PromptedTag& PromptedTagOf(PromptedTagId id)
{
    for (const PromptedTag& tag : kPromptedTags) {
        if (tag.id == id)
            return tag;
    }
    // Reached only if an enumerator has no row, which is undefined behaviour; a new id needs its
    // row in the same change.
    Q_UNREACHABLE();
}

void RunPromptedTag(Editor& editor, const PromptedTag& tag)
{
    PaletteGuard palette(editor);
    // One default serves all prompts of a row. InsertFrame uses it: a selected file name is
    // offered as the answer, and the finished tag then replaces that selection.
    const QString defaultText = tag.selectionAsDefault ? editor.Text1().SelText() : QString();

    // Every prompt is asked, also after an earlier one was cancelled.
    std::array<QString, 3> asked;
    qsizetype count = 0;
    for (const QStringView prompt : tag.prompts) {
        // The first empty prompt ends the asking, so used prompts must come first in the row,
        // without gaps.
        if (prompt.isEmpty())
            break;
        asked[count++] = editor.platform.InputBox(prompt.toString(), tag.title.toString(), defaultText);
    }
    // Covers only the answers asked for, so a marker beyond them would stay in the text as
    // written.
    const std::span<const QString> answers(asked.data(), count);
    // Needs at least one answer, so each row must have a first prompt. For a radio button this
    // stores the field name, not the value. It happens before the test below, so empty answers are
    // stored as well.
    editor.state.InputText = answers.back();

    // Nothing is inserted only when every answer is empty.
    const bool aborted = std::ranges::all_of(answers, &QString::isEmpty);
    // One answer is enough: a text area given only its row count is still inserted, with the other
    // places left blank.
    if (!aborted) {
        // The pattern takes the case before the answers go in.
        const TagCase letterCase = WrittenTagCase(editor);
        // Casing leaves the markers alone, as they hold no letters. On a lower-case page the
        // heading pattern H%1 becomes h%1, and the answer 2 makes it h2. The closing tag is filled
        // as well, since a heading needs its number there too.
        const QString open = FillAnswers(TagsInCase(tag.open, letterCase), answers);
        if (tag.wrap)
            WrapAsWritten(editor, open, FillAnswers(TagsInCase(tag.close, letterCase), answers));
        else
            InsertAsWritten(editor, open);
    }
}

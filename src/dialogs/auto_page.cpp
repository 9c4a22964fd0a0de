#include "dialogs/auto_page.h"

#include "dialogs/body_color_dialog.h"
#include "dialogs/tag_dialog.h"
#include "editor/palette_guard.h"
#include "editor/editor.h"
#include "editor/text_area.h"
#include "tags/insertion.h"
#include "tags/tag_case.h"

namespace {

const QString kPageStart = QStringLiteral("<HTML>\r\n");

}  // namespace

QString AutoPageHeading(const QString& heading)
{
    return QStringLiteral("<CENTER>\r\n<H1>") + heading + QStringLiteral("</H1>\r\n</CENTER>\r\n<HR>\r\n");
}

QString AutoPageEnding()
{
    return QStringLiteral("<PRE>\r\n<!--以下から本文を書いてください-->\r\n\r\n</PRE>\r\n</BODY>\r\n</HTML>");
}

void InsertTitle(Editor& editor)
{
    PaletteGuard palette(editor);
    const QString title = editor.platform.InputBox(QStringLiteral("タイトル名を入力してください"),
                                                   QStringLiteral("タイトル"), editor.Text1().SelText());
    editor.state.InputText = title;

    if (editor.state.AutoCreating != 1) {
        if (!title.isEmpty())
            InsertAtCaret(editor, QStringLiteral("<TITLE>") + UserText(title) + QStringLiteral("</TITLE>\r\n"));
        return;
    }
    if (!title.isEmpty())
        InsertAtCaret(editor, QStringLiteral("<HEAD>\r\n<TITLE>") + UserText(title)
                                  + QStringLiteral("</TITLE>\r\n</HEAD>\r\n"));
    // The palette stays hidden until the body colours dialog closes.
    palette.KeepHidden();
    OpenBodyColorDialog(editor);
}

void AutoCreatePage(Editor& editor)
{
    const MessageAnswer answer = editor.platform.MessageBox(
        QStringLiteral("編集中のドキュメントは変更されます\r\nそれでもよろしいですか"), QStringLiteral("自動作成"),
        MessageButtons::YesNo, MessageIcon::Question);
    if (answer != MessageAnswer::Yes)
        return;

    // The former document gives way to the start of the page in one step, so
    // Undo brings it back; the caret ends after the start, as an insertion
    // would leave it. The start takes the case of the former document's tags,
    // and the rest of the page follows it.
    const QString start = TagsInPageCase(editor, kPageStart);
    TextArea& text1 = editor.Text1();
    text1.ReplaceAllText(start);
    text1.SetSelStart(DocumentLength(editor, start));
    text1.SetFocus();
    editor.state.AutoCreating = 1;
    InsertTitle(editor);
}

void TakeBodyTag(Editor& editor, const QString& bodyTag)
{
    if (editor.state.AutoCreating != 1) {
        InsertAtCaret(editor, bodyTag);
        return;
    }
    // The body tag and the rest of the automatic page, with the heading as
    // `InputText` stands now, at the caret: one insertion, one undo step.
    InsertAtCaret(editor, bodyTag + AutoPageHeading(UserText(editor.state.InputText)) + AutoPageEnding());
    editor.state.AutoCreating = 0;
}

BodyColorDialog& OpenBodyColorDialog(Editor& editor)
{
    const bool created = !editor.fcolor;
    BodyColorDialog& dialog = OpenTagDialog(editor, editor.fcolor);
    if (created)
        QObject::connect(&dialog, &BodyColorDialog::bodyTagChosen, &dialog,
                         [&editor](const QString& tag) { TakeBodyTag(editor, tag); });
    return dialog;
}

void ShowBodyColorDialog(Editor& editor)
{
    PaletteGuard palette(editor);
    OpenBodyColorDialog(editor);
    palette.KeepHidden();
}

#include "search/replace_all.h"

#include "document/replace_text.h"
#include "editor/palette_visibility.h"
#include "platform/platform.h"
#include "editor/editor.h"
#include "editor/text_area.h"

QString ReplaceResultMessage(qsizetype count)
{
    return QString::number(count) + QStringLiteral("個の項目を置換しました。");
}

void ReplaceAll(Editor& editor, QStringView find, QStringView replacement)
{
    if (find.isEmpty())
        return;
    TextArea& text1 = editor.Text1();
    QString text = text1.Text();
    const qsizetype count = ReplaceText(text, find, replacement);
    // The text is set anew even when nothing was replaced, and the change
    // marks the document modified like any other.
    text1.ReplaceAllText(text);
    // An empty document set anew to empty text raises no change, yet it has
    // been replaced all the same.
    editor.state.Modified = 1;
    editor.platform.MessageBox(ReplaceResultMessage(count), QStringLiteral("置換結果"), MessageButtons::Ok,
                               MessageIcon::None);
    RestoreToolbox(editor);
}

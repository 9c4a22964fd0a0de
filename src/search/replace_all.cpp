#include "search/replace_all.h"

#include "document/replace_text.h"
#include "editor/palette_visibility.h"
#include "platform/freed_memory.h"
#include "platform/platform.h"
#include "editor/editor.h"
#include "editor/text_area.h"
#include "search/find.h"

#include <QTextDocument>

QString ReplaceResultMessage(qsizetype count)
{
    return QString::number(count) + QStringLiteral("個の項目を置換しました。");
}

void ReplaceAll(Editor& editor, QStringView find, QStringView replacement)
{
    if (find.isEmpty())
        return;
    TextArea& text1 = editor.Text1();
    // The text is set anew even when nothing was replaced, and the change
    // marks the document modified like any other.
    qsizetype count = 0;
    const QString lineFind = ToWidgetSearchText(find, text1.DocumentLineEnd());
    const bool breaksAsOne = !lineFind.contains(u'\r') && !lineFind.contains(u'\n') && !replacement.endsWith(u'\r');
    // A break of the widget's text stands for every kind of break, a literal
    // U+2029 among them, unless the document has only breaks of its style.
    const bool breaksMatch = text1.IsPlain() || !lineFind.contains(QChar(kLineBreak));
    if (breaksAsOne && breaksMatch) {
        // Every break is one character of the widget's text, and what a
        // search without CR or LF finds there it finds in the document's
        // text: the occurrences are replaced where they stand, so the rest
        // of the text and its marks stay as they are and the undo holds only
        // the replaced places.
        std::vector<qsizetype> at = FindOccurrences(text1.document()->toRawText(), lineFind);
        count = qsizetype(at.size());
        text1.ReplaceEach(at, int(lineFind.size()), ToLinedText(replacement));
    } else {
        QString text = text1.Text();
        count = ReplaceText(text, find, replacement);
        text1.ReplaceAllText(text);
    }
    // An empty document set anew to empty text raises no change, yet it has
    // been replaced all the same.
    editor.state.Modified = true;
    editor.platform.MessageBox(ReplaceResultMessage(count), QStringLiteral("置換結果"), MessageButtons::Ok,
                               MessageIcon::None);
    // The pages of the text's copies go back to the system.
    ReleaseFreedMemorySoon();
    RestoreToolbox(editor);
}

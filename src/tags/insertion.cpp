/*
 * Writes markup into the text area for the tag commands. Functions taking a command's markup put
 * it in the page's case first, then join the as-written path, which edits the text unchanged.
 * Wraps meet in Wrap, which alone places the caret.
 */
#include "tags/insertion.h"

#include "editor/editor.h"
#include "editor/text_area.h"
#include "tags/tag_case.h"

namespace {

void Wrap(Editor& editor, const QString& open, const QString& close)
{
    TextArea& text1 = editor.Text1();
    const QString selected = text1.SelText();
    text1.SetSelText(open + selected + close);
    // The caret stands after the close text, so it goes back by that text's length in the
    // document: with a four-character close, from 17 to 13.
    if (selected.isEmpty() && editor.state.CaretInside == 1)
        text1.SetSelStart(text1.SelStart() - DocumentLength(editor, close));
}

}  // namespace

void InsertAsWritten(Editor& editor, const QString& text)
{
    TextArea& text1 = editor.Text1();
    text1.SetSelText(text);
    text1.SetFocus();
}

void InsertAtCaret(Editor& editor, const QString& markup) { InsertAsWritten(editor, TagsInPageCase(editor, markup)); }

// Five characters ending in CR LF count as 4 in an LF document; a lone CR or LF still counts as
// one.
qsizetype DocumentLength(const Editor& editor, QStringView text)
{
    const qsizetype breaks = editor.state.DocumentLineEnd == LineEnd::Lf ? text.count(u"\r\n") : 0;
    return text.size() - breaks;
}

void WrapSelectionInPlace(Editor& editor, const QString& open, const QString& close)
{
    // Both in the case of the page as it stands before the wrap.
    const TagCase letterCase = WrittenTagCase(editor);
    Wrap(editor, TagsInCase(open, letterCase), TagsInCase(close, letterCase));
}

void WrapSelection(Editor& editor, const QString& open, const QString& close)
{
    WrapSelectionInPlace(editor, open, close);
    editor.Text1().SetFocus();
}

void WrapAsWritten(Editor& editor, const QString& open, const QString& close)
{
    Wrap(editor, open, close);
    editor.Text1().SetFocus();
}

QString FillAnswers(QStringView pattern, std::span<const QString> answers)
{
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size()) {
            // A marker is one digit, so %12 is answer 1 followed by "2". With a single answer, %2
            // gives n = 1, which is out of range, and stays as written.
            const int n = pattern[i + 1].unicode() - u'1';
            if (n >= 0 && n < int(answers.size())) {
                text += answers[n];
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

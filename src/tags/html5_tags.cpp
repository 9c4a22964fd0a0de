/*
 * Asks for a date and time and wraps the selection in a time element that carries the answer,
 * casing the markup itself and passing it on as already written.
 */
#include "tags/html5_tags.h"

#include "editor/palette_guard.h"
#include "tags/insertion.h"
#include "tags/tag_case.h"

void WrapTime(Editor& editor)
{
    PaletteGuard palette(editor);
    const QString answer =
        editor.platform.InputBox(QStringLiteral("日時を入力してください（例: 2024-04-01、2024-04-01T09:00）"),
                                 QStringLiteral("日時"), QString());
    // Stored before the test, so an empty answer replaces the earlier one too.
    editor.state.InputText = answer;
    if (answer.isEmpty())
        return;
    // The tags take the page's case before the answer goes in as typed.
    const TagCase letterCase = WrittenTagCase(editor);
    const QString answers[] = {answer};
    WrapAsWritten(editor, FillAnswers(InTagCase(u"<TIME DATETIME=\"%1\">", letterCase), answers),
                  InTagCase(u"</TIME>", letterCase));
}

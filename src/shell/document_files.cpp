#include "shell/document_files.h"

#include "palette/palette_visibility.h"
#include "shell/document_io.h"
#include "shell/editor.h"
#include "shell/text_area.h"

const QString kNotFoundText = QStringLiteral(
    "起動したときに開くファイルが見つかりませんでした\r\nファイルの場所をお確かめください");

void ReadDocument(Editor& editor)
{
    SharedState& state = editor.state;
    const DocumentReadResult read = ReadDocumentFile(state.CurrentFile);
    if (read.ok) {
        editor.Text1().SetText(read.document.text);
        state.DocumentEncoding = read.document.encoding;
        state.SavedPath = state.CurrentFile;
    } else {
        editor.Text1().SetText(kNotFoundText);
    }
    state.Modified = 0;
}

void DropFiles(Editor& editor, const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    editor.state.CurrentFile = paths.constLast();
    ReadDocument(editor);
}

bool QueryCloseMainWindow(Editor& editor)
{
    ClosePalette(editor);
    return true;
}

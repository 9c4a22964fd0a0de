#include "dialogs/browse_reference.h"

#include "document/replace_text.h"
#include "editor/editor.h"

#include <QLineEdit>

void BrowseReference(Editor& editor, const QString& filter, QLineEdit& target)
{
    // Only the filter is set: the dialog keeps the file name and flags that
    // the shared dialog already holds.
    editor.cd.Filter = filter;
    if (!editor.cd.ShowOpen())
        return;
    target.setText(PathToReference(editor.cd.FileName));
}

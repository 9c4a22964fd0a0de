#include "dialogs/browse_reference.h"

#include "document/replace_text.h"
#include "editor/editor.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Characters that cannot stand as they are in a URL path: controls, the
// blank, and the delimiters and unsafe characters of URL syntax. Letters
// beyond ASCII are left alone, as browsers and servers take them.
bool MustEscape(char16_t c)
{
    if (c < 0x20 || c == 0x7F)
        return true;
    return QStringView(u" \"#%<>?[\\]^`{|}").contains(QChar(c));
}

QString EscapeForUrl(const QString& path)
{
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        if (MustEscape(c.unicode()))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

}  // namespace

QString DocumentReference(const QString& documentPath, const QString& chosenPath)
{
    if (documentPath.isEmpty())
        return PathToReference(chosenPath);
    const QDir folder = QFileInfo(documentPath).absoluteDir();
    return EscapeForUrl(QDir::fromNativeSeparators(folder.relativeFilePath(chosenPath)));
}

bool BrowseReference(Editor& editor, const QString& filter, QLineEdit& target)
{
    // Only the filter is set: the dialog keeps the file name and flags that
    // the shared dialog already holds.
    editor.cd.Filter = filter;
    if (!editor.cd.ShowOpen())
        return false;
    target.setText(DocumentReference(editor.state.SavedPath, editor.cd.FileName));
    return true;
}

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
    // The dialog opens in the page's folder with no name proposed: the name
    // the shared dialog last held belongs to another command. An untitled
    // page opens in the folder of that last name, as before. Flags stay as
    // the shared dialog holds them.
    CommonDialog& cd = editor.cd;
    const QString lastName = cd.FileName;
    const QString lastDir = cd.InitDir;
    const QString page = editor.state.SavedPath;
    if (!page.isEmpty())
        cd.InitDir = QFileInfo(page).absolutePath();
    else if (!lastName.isEmpty())
        cd.InitDir = QFileInfo(lastName).absolutePath();
    cd.FileName.clear();
    cd.Filter = filter;
    const bool chosen = cd.ShowOpen();
    cd.InitDir = lastDir;
    if (!chosen) {
        cd.FileName = lastName;
        return false;
    }
    target.setText(DocumentReference(editor.state.SavedPath, cd.FileName));
    return true;
}

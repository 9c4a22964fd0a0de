/*
 * Finds the help document on disk and hands its path to the shared common dialog, with a palette
 * guard held for the duration of the call.
 */
#include "shell/help.h"

#include "editor/palette_guard.h"
#include "editor/editor.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Opens the document at its contents.
constexpr int kHelpContents = 3;

}  // namespace

QString HelpFilePath(const QString& programFolder)
{
    const QString installed = QDir(programFolder).absoluteFilePath(
        QStringLiteral("../share/pomuro/help/index.html"));
    // From /opt/bin this cleans to /opt/share/pomuro/help/index.html; a folder of that name fails
    // isFile.
    if (QFileInfo(installed).isFile())
        return QDir::cleanPath(installed);
    return QStringLiteral(POMURO_SOURCE_DIR "/resources/help/index.html");
}

void ShowHelpFile(Editor& editor)
{
    PaletteGuard palette(editor);
    editor.cd.HelpFile = HelpFilePath(editor.platform.ProgramFolder());
    editor.cd.HelpCommand = kHelpContents;
    editor.cd.ShowHelp();
}

#include "shell/startup.h"

#include "shell/document_files.h"
#include "journal/recovery.h"
#include "shell/journal_hooks.h"
#include "editor/editor.h"
#include "shell/load_settings.h"
#include "shell/main_window.h"
#include "editor/settings_keys.h"

#include <QFile>
#include <QStringList>

QString CommandLineText(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    return args.join(QLatin1Char(' '));
}

void RunStartupSequence(Editor& editor, const QString& commandLine)
{
    SharedState& state = editor.state;
    // A document an earlier run left unsaved comes back first; a file named
    // on the command line keeps this window for itself.
    if (RecoverJournals(editor, *JournalOf(editor), commandLine.isEmpty())) {
        // The restored document takes the place of the start-up file.
    } else if (state.CurrentFile = commandLine; !state.CurrentFile.isEmpty()) {
        ReadDocument(editor);
    } else {
        state.StartupFile = editor.platform.ReadSetting(
            settings::StartupFile.Section(), settings::StartupFile.Key(), QString());
        if (!state.StartupFile.isEmpty()) {
            state.CurrentFile = state.StartupFile;
            ReadDocument(editor);
        }
    }
    editor.MainForm().ApplyLayoutRule();
    LoadSettings(editor);
    state.ToolboxOn = 1;
    state.FindDirection = 1;
}

#include "shell/startup.h"

#include "document/document_io.h"
#include "shell/document_files.h"
#include "journal/recovery.h"
#include "shell/journal_hooks.h"
#include "editor/editor.h"
#include "shell/load_settings.h"
#include "shell/main_window.h"
#include "shell/new_template.h"
#include "editor/settings_keys.h"

#include <QStringList>

QString CommandLineText(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << PathFromNative(argv[i]);
    return args.join(QLatin1Char(' '));
}

void RunStartupSequence(Editor& editor, const QString& commandLine)
{
    SharedState& state = editor.state;
    bool fresh = false;  // no document comes: the window's template stays
    // A document an earlier run left unsaved comes back first; a file named
    // on the command line keeps this window for itself.
    if (RecoverJournals(editor, *JournalOf(editor), commandLine.isEmpty())) {
        // The restored document takes the place of the start-up file.
    } else if (state.CurrentFile = AbsolutePath(commandLine); !state.CurrentFile().isEmpty()) {
        // Made absolute once, here: the preview and every later save must find
        // the same file whatever the current folder is then. The file is read
        // while the window comes up; it arrives when it has been read.
        StartReadingDocument(editor);
    } else {
        state.StartupFile = editor.platform.ReadSetting(
            settings::StartupFile.Section(), settings::StartupFile.Key(), QString());
        if (!state.StartupFile.isEmpty()) {
            state.CurrentFile = AbsolutePath(state.StartupFile);
            StartReadingDocument(editor);
        } else {
            fresh = true;
        }
    }
    editor.MainForm().ApplyLayoutRule();
    LoadSettings(editor);
    if (fresh) {
        PutNewTemplate(editor);
        state.Modified = false;
    }
    state.ToolboxOn = true;
    state.FindDirection = 1;
}

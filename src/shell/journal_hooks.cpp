/*
 * Makes the journal a child of the main window and finds it again through that parent, so no
 * separate pointer to it has to be kept or cleared.
 */
#include "shell/journal_hooks.h"

#include "editor/editor.h"
#include "editor/text_area.h"
#include "journal/journal.h"
#include "shell/main_window.h"

#include <QStatusBar>

Journal* JournalOf(Editor& editor)
{
    if (!editor.form1)
        return nullptr;
    return editor.form1->findChild<Journal*>(QString(), Qt::FindDirectChildrenOnly);
}

void SettleJournal(Editor& editor)
{
    if (Journal* journal = JournalOf(editor))
        journal->Settle();
}

Journal& CreateJournal(Editor& editor)
{
    auto* journal = new Journal(editor.Text1(), editor.state, editor.platform.StateFolder(), editor.form1);
    // Set before Prepare so that a fault there is reported too. The callback holds editor by
    // reference, so editor must outlive the journal.
    journal->reportFault = [&editor](const QString& message) {
        if (auto* bar = editor.form1->findChild<QStatusBar*>())
            bar->showMessage(message);
        else
            editor.platform.MessageBox(message, QStringLiteral("復元用の記録"), MessageButtons::Ok,
                                       MessageIcon::Warning);
    };
    journal->Prepare();
    return *journal;
}

#include "shell/journal_hooks.h"

#include "editor/editor.h"
#include "editor/text_area.h"
#include "journal/journal.h"
#include "shell/main_window.h"

#include <QEvent>
#include <QStatusBar>

namespace {

// A journal fault told before the status bar shows (the folder is checked
// while the window is being made): held, and shown in the status bar once
// it shows, so nothing stands in front of the window.
class HeldMessage : public QObject {
public:
    HeldMessage(QStatusBar& bar, const QString& message) : QObject(&bar), bar_(bar), message_(message)
    {
        setObjectName(QStringLiteral("heldJournalMessage"));
        bar_.installEventFilter(this);
    }
    void Replace(const QString& message) { message_ = message; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &bar_ && event->type() == QEvent::Show) {
            bar_.showMessage(message_);
            deleteLater();
            bar_.removeEventFilter(this);
        }
        return false;
    }

private:
    QStatusBar& bar_;
    QString message_;
};

}  // namespace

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
    journal->reportFault = [&editor](const QString& message) {
        QStatusBar* bar = editor.form1->statusBar();
        if (bar->isVisible()) {
            bar->showMessage(message);
            return;
        }
        if (auto* held = dynamic_cast<HeldMessage*>(
                bar->findChild<QObject*>(QStringLiteral("heldJournalMessage"), Qt::FindDirectChildrenOnly)))
            held->Replace(message);
        else
            new HeldMessage(*bar, message);
    };
    journal->Prepare();
    return *journal;
}

/*
 * Builds a QAction from each row of the command table in one pass, in the constructor; after that
 * the registry only answers lookups by id. Each action calls its row's function with the editor
 * held by reference, so the editor must outlive the registry.
 */
#include "shell/action_registry.h"

#include "editor/editor.h"
#include "shell/command_table.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>

ActionRegistry::ActionRegistry(Editor& editor, QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("ActionRegistry"));
    QHash<QString, QActionGroup*> groups;
    for (const CommandRow& row : CommandTable()) {
        Q_ASSERT(row.run);
        const QString id = QString::fromUtf16(row.id);
        Q_ASSERT(!actions_.contains(id));
        auto* action = new QAction(QString::fromUtf16(row.caption), this);
        action->setObjectName(id);
        QList<QKeySequence> keys;
        // The order counts: Qt takes the first key in the list as the primary shortcut.
        for (const char* key : {row.shortcut, row.shortcut2})
            if (*key)
                keys << QKeySequence(QString::fromLatin1(key));
        action->setShortcuts(keys);
        if (*row.icon) {
            action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1StringView(row.icon))));
            // The menus show captions only.
            action->setIconVisibleInMenu(false);
        }
        if (*row.tooltip)
            action->setToolTip(QString::fromUtf16(row.tooltip));
        action->setCheckable(row.checkable);
        if (row.group) {
            // The reference is the hash slot itself, so the group made for one row is found by
            // later rows with the same group text.
            QActionGroup*& group = groups[QString::fromUtf16(row.group)];
            if (!group)
                group = new QActionGroup(this);
            group->addAction(action);
        }
        connect(action, &QAction::triggered, this, [&editor, run = row.run] { run(editor); });
        actions_.insert(id, action);
    }
}

QAction* ActionRegistry::Action(const QString& id) const { return actions_.value(id); }

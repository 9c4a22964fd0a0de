#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class Editor;
class QAction;

// One QAction per command of the command table, made once: the menu tree,
// the main toolbar and the palette place these actions by id, so a command's
// enabled state and tick live on one object. Triggering an action runs its
// command on the editor. The actions are children of the registry, which is a
// child of owner, so the owner finds them by their ids as object names.
class ActionRegistry : public QObject {
    Q_OBJECT
public:
    ActionRegistry(Editor& editor, QObject* owner);

    // The action of a command id; nullptr when there is none.
    QAction* Action(const QString& id) const;

private:
    QHash<QString, QAction*> actions_;
};

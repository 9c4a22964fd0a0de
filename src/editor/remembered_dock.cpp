/*
 * Writes the open state to the settings only from SetOpen and an accepted close; a bare setVisible
 * just emits openChanged.
 */
#include "editor/remembered_dock.h"

#include "editor/editor.h"
#include "editor/text_area.h"

#include <QCloseEvent>

RememberedDock::RememberedDock(const QString& title, Editor& editor, TextArea& text, SettingKey setting,
                               QWidget* parent)
    : QDockWidget(title, parent), editor_(editor), text_(text), setting_(setting)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
}

void RememberedDock::setVisible(bool visible)
{
    // isHidden() reads the dock's own flag, so an open dock under a hidden main window still
    // counts as open.
    const bool was = !isHidden();
    QDockWidget::setVisible(visible);
    if (was != visible)
        emit openChanged(visible);
}

void RememberedDock::SetOpen(bool open)
{
    setVisible(open);
    if (open)
        raise();
    RememberOpen(open);
    if (!open && !text_.isHidden())
        text_.SetFocus();
}

void RememberedDock::closeEvent(QCloseEvent* e)
{
    // Acceptance is read after the base handler, so a refused close leaves the setting alone.
    QDockWidget::closeEvent(e);
    if (e->isAccepted())
        RememberOpen(false);
}

void RememberedDock::RememberOpen(bool open)
{
    editor_.platform.WriteSetting(setting_.Section(), setting_.Key(), open ? QStringLiteral("1") : QStringLiteral("0"));
}

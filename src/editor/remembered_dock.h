#pragma once

#include "editor/settings_keys.h"

#include <QDockWidget>

class Editor;
class TextArea;

// A dock of the main window that the user opens and closes, its being open
// kept between runs under a setting: SetOpen and the close box remember the
// choice, and every change of visibility is told (openChanged), so the menu
// tick follows it.
class RememberedDock : public QDockWidget {
    Q_OBJECT
public:
    RememberedDock(const QString& title, Editor& editor, TextArea& text, SettingKey setting, QWidget* parent);

    // Shows or hides the dock as the user asked, and remembers it; a dock
    // that closes gives the text area the focus back.
    void SetOpen(bool open);

    void setVisible(bool visible) override;
    // The setting that keeps whether the dock is open.
    SettingKey Setting() const { return setting_; }

signals:
    void openChanged(bool open);

protected:
    void closeEvent(QCloseEvent* e) override;

    Editor& editor_;
    TextArea& text_;

private:
    void RememberOpen(bool open);

    SettingKey setting_;
};

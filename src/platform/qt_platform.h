#pragma once

#include "platform/platform.h"

// The desktop operations on Qt: Qt's own dialogs (in Japanese once the
// translations are loaded), QClipboard, QSettings, QDesktopServices.
class QtPlatform final : public Platform {
public:
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    MessageAnswer MessageBox(const QString& text, const QString& title,
                             MessageButtons buttons, MessageIcon icon) override;
    int MessageBoxWithButtons(const QString& text, const QString& title, MessageIcon icon,
                              const QStringList& buttons, int defaultButton,
                              int escapeButton) override;
    std::optional<QString> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<QString> SaveFileDialog(const FileDialogRequest& request) override;
    std::optional<QColor> ColorDialog(const QColor& initial, int flags) override;
    std::optional<FontChoice> FontDialog(const FontChoice& initial, int flags) override;
    bool PrintDialog(QPrinter& printer, int flags) override;
    std::optional<QString> FolderDialog(const QString& title, const QString& start) override;
    bool OpenWithDefaultProgram(const QString& path) override;
    bool OpenUrl(const QUrl& url) override;
    void SetClipboardText(const QString& text) override;
    QString ClipboardText() override;
    QString ReadSetting(const QString& section, const QString& key,
                        const QString& defaultValue) override;
    void WriteSetting(const QString& section, const QString& key,
                      const QString& value) override;
    QRect ScreenGeometry() override;
    void Beep() override;
    QString ProgramFolder() override;
    QString StateFolder() override;
    bool StartEditor(const QStringList& environment) override;

private:
    bool settingsRefusalShown_ = false;
};

class QMessageBox;

// Widens a message box, once its contents are set, so that the window's
// title bar can show its whole title.
void FitMessageBoxTitle(QMessageBox& box);

// Turns a "description|pattern|..." filter into Qt's "description (pattern);;..."
// form. "*.*" becomes "*", which on this platform also matches names without a dot.
QString ToQtNameFilters(const QString& filter);

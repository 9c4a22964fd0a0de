/*
 * Stands in for the desktop without opening a window: file, colour, font and folder dialogs come
 * back as if nothing was chosen, printing and opening programs or links report false, and a
 * message box is answered with Ok. What the object remembers is limited to its two fields, the
 * count of those message boxes and the text last put on the clipboard.
 */
#pragma once

#include "platform/platform.h"

#include <QRect>
#include <QString>

// A desktop that answers every question at once, so that the result message
// does not wait for a user.
class QuietPlatform final : public Platform {
public:
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    MessageAnswer MessageBox(const QString&, const QString&, MessageButtons, MessageIcon) override
    {
        ++messages;
        return MessageAnswer::Ok;
    }
    std::optional<QString> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QColor> ColorDialog(const QColor&, int) override { return std::nullopt; }
    std::optional<FontChoice> FontDialog(const FontChoice&, int) override { return std::nullopt; }
    std::optional<QString> FolderDialog(const QString&, const QString&) override { return std::nullopt; }
    bool PrintDialog(QPrinter&, int) override { return false; }
    bool OpenWithDefaultProgram(const QString&) override { return false; }
    bool OpenUrl(const QUrl&) override { return false; }
    void SetClipboardText(const QString& text) override { clipboard = text; }
    QString ClipboardText() override { return clipboard; }
    // WriteSetting drops what it is given, so a value written earlier is not seen here; callers
    // run on their own defaults.
    QString ReadSetting(const QString&, const QString&, const QString& defaultValue) override
    {
        return defaultValue;
    }
    void WriteSetting(const QString&, const QString&, const QString&) override {}
    QRect ScreenGeometry() override { return QRect(0, 0, 1920, 1080); }
    void Beep() override {}
    QString ProgramFolder() override { return QString(); }
    int MessageBoxWithButtons(const QString&, const QString&, MessageIcon, const QStringList&, int,
                              int escapeButton) override
    {
        // The answer a user would give by dismissing the box. These boxes are not counted in
        // messages.
        return escapeButton;
    }
    // Read from the environment at each call, so XDG_STATE_HOME must be set before the folder is
    // first asked for.
    QString StateFolder() override { return qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/pomuro"); }
    bool StartEditor(const QStringList&) override { return false; }

    int messages = 0;
    QString clipboard;
};

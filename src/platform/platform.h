#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QPrinter;
class QWidget;

// What the editor asks of the desktop. QtPlatform answers with real dialogs;
// tests answer from a script.

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Question, Information, Warning, Critical };
// Dismissed: the box was closed with Escape or its close box, which is no
// button's answer; a caller that asks a question treats it as "not now".
enum class MessageAnswer { Ok, Cancel, Yes, No, Dismissed };

// Options of an open or save dialog. The filter is a list of description and
// pattern pairs joined by "|", e.g. "HTML形式(*.htm)|*.htm|すべてのファイル(*.*)|*.*".
struct FileDialogRequest {
    QString filter;
    QString fileName;  // proposed file name (the one chosen last)
    int flags = 0;
    QString directory = QString();  // the folder shown when no file name is proposed
};

// Face and style chosen in a font dialog.
struct FontChoice {
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    QColor color;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Modal input prompt; the empty text when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    // Modal message box; an empty title means the application title. The
    // first button is the default; Escape and the close box give Dismissed.
    virtual MessageAnswer MessageBox(const QString& text, const QString& title,
                                     MessageButtons buttons, MessageIcon icon) = 0;

    // Modal message box with buttons of the given captions, in that order;
    // returns the index of the button pressed. Escape and the close box
    // press escapeButton.
    virtual int MessageBoxWithButtons(const QString& text, const QString& title, MessageIcon icon,
                                      const QStringList& buttons, int defaultButton,
                                      int escapeButton) = 0;

    // Common dialogs; std::nullopt or false when cancelled.
    virtual std::optional<QString> OpenFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QColor> ColorDialog(const QColor& initial, int flags) = 0;
    virtual std::optional<FontChoice> FontDialog(const FontChoice& initial, int flags) = 0;
    virtual bool PrintDialog(QPrinter& printer, int flags) = 0;
    // A folder chosen in a dialog titled title, opening at start.
    virtual std::optional<QString> FolderDialog(const QString& title, const QString& start) = 0;

    // Opens a file with the desktop's default program and returns at once.
    virtual bool OpenWithDefaultProgram(const QString& path) = 0;
    // Opens an address (a link of a page) in the desktop's browser.
    virtual bool OpenUrl(const QUrl& url) = 0;

    // Plain text on the clipboard, line breaks as CR LF; empty when none.
    virtual void SetClipboardText(const QString& text) = 0;
    virtual QString ClipboardText() = 0;

    // The per-user settings store of the application "ぽむろ": one string per
    // section and key; a missing key yields the default.
    virtual QString ReadSetting(const QString& section, const QString& key,
                                const QString& defaultValue) = 0;
    virtual void WriteSetting(const QString& section, const QString& key,
                              const QString& value) = 0;

    // The whole screen in device-independent pixels.
    virtual QRect ScreenGeometry() = 0;
    virtual void Beep() = 0;
    // The folder the program was started from.
    virtual QString ProgramFolder() = 0;
    // The folder where the program keeps what must outlive a run (the
    // journals); it may not exist yet.
    virtual QString StateFolder() = 0;
    // Starts another run of this program, with the given "NAME=value"
    // entries added to its environment; false when it could not start.
    virtual bool StartEditor(const QStringList& environment) = 0;
};

// The title of message boxes that have none of their own.
inline const QString kApplicationTitle = QStringLiteral("HTMLエディターぽむろ");

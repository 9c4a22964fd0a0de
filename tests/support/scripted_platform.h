#pragma once

#include "platform/platform.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <functional>
#include <variant>

// A desktop that answers from a script: each question takes the next scripted
// answer, and a question nobody scripted (or one of another kind) fails the
// running test at once. Every question asked is recorded.
class ScriptedPlatform final : public Platform {
public:
    struct Prompt { QString prompt, title, defaultText; };
    struct Message { QString text, title; MessageButtons buttons; MessageIcon icon; };
    struct FileDialog { bool save; FileDialogRequest request; };
    struct Choice { QString text, title; MessageIcon icon; QStringList buttons; int defaultButton, escapeButton; };

    // Scripting, consumed in order.
    void AnswerInput(const QString& text);
    void CancelInput();
    // MessageAnswer::Dismissed stands for Escape or the close box.
    void AnswerMessage(MessageAnswer answer);
    // Presses the button of that caption in a message box with buttons of its own.
    void AnswerChoice(const QString& button);
    void AnswerOpenFile(const QString& path);
    void CancelOpenFile();
    void AnswerSaveFile(const QString& path);
    void CancelSaveFile();
    void AnswerColor(const QColor& color);
    void CancelColor();
    void AnswerFont(const FontChoice& font);
    void CancelFont();
    // setup prepares the printer (e.g. PDF output) and the dialog is accepted.
    void AnswerPrint(std::function<void(QPrinter&)> setup);
    void CancelPrint();
    void AnswerFolder(const QString& path);
    void CancelFolder();
    bool AllAnswered() const { return script_.empty(); }
    int Unanswered() const { return int(script_.size()); }

    // What was asked and done.
    QList<Prompt> prompts;
    QList<Message> messages;
    QList<Choice> choices;
    QList<FileDialog> fileDialogs;
    QList<QColor> colorDialogs;   // the colour each colour dialog opened with
    QList<FontChoice> fontDialogs;
    QStringList folderDialogs;    // the folder each folder dialog opened at
    QList<int> dialogFlags;       // flags of every common dialog, in order
    QStringList openedFiles;      // files opened with their default program
    QList<QUrl> openedUrls;       // addresses opened in the browser
    QString clipboard;
    QMap<QString, QString> settings;  // "section/key" -> value
    QStringList settingWrites;        // "section/key" in the order written
    int beeps = 0;
    QRect screen{0, 0, 1920, 1080};
    QString programFolder = QStringLiteral("/opt/pomuro/bin");
    // A fresh state folder for each desktop unless a test names one.
    QString stateFolder;
    QList<QStringList> startedEditors;  // the environment of each editor started
    bool startEditorWorks = true;

    QString InputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    MessageAnswer MessageBox(const QString& text, const QString& title,
                             MessageButtons buttons, MessageIcon icon) override;
    std::optional<QString> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<QString> SaveFileDialog(const FileDialogRequest& request) override;
    std::optional<QColor> ColorDialog(const QColor& initial, int flags) override;
    std::optional<FontChoice> FontDialog(const FontChoice& initial, int flags) override;
    bool PrintDialog(QPrinter& printer, int flags) override;
    std::optional<QString> FolderDialog(const QString& title, const QString& start) override;
    bool OpenWithDefaultProgram(const QString& path) override;
    bool OpenUrl(const QUrl& url) override
    {
        openedUrls << url;
        return true;
    }
    void SetClipboardText(const QString& text) override { clipboard = text; }
    QString ClipboardText() override { return clipboard; }
    QString ReadSetting(const QString& section, const QString& key,
                        const QString& defaultValue) override;
    void WriteSetting(const QString& section, const QString& key, const QString& value) override;
    QRect ScreenGeometry() override { return screen; }
    void Beep() override { ++beeps; }
    QString ProgramFolder() override { return programFolder; }
    int MessageBoxWithButtons(const QString& text, const QString& title, MessageIcon icon,
                              const QStringList& buttons, int defaultButton,
                              int escapeButton) override;
    QString StateFolder() override;
    bool StartEditor(const QStringList& environment) override;

private:
    enum class Kind { Input, Message, OpenFile, SaveFile, Color, Font, Print, Choice, Folder };
    struct Answer {
        Kind kind = Kind::Input;
        bool accept = true;
        QString text;
        MessageAnswer message = MessageAnswer::Ok;
        QColor color;
        FontChoice font;
        std::function<void(QPrinter&)> printSetup;
    };
    // The next answer, which must be of the kind asked; nullptr when the
    // script has none (the test has then failed).
    static Answer Make(Kind kind, bool accept, const QString& text = QString());
    const Answer* Next(Kind kind, const QString& question);

    std::deque<Answer> script_;
    std::unique_ptr<QTemporaryDir> stateHome_;
    Answer current_;
};

/*
 * Stands in for the desktop by playing back a queue of answers. The Answer and Cancel functions
 * append to the queue; each dialog function first records its question, then calls Next, which
 * hands out the front answer only if its kind fits. Otherwise Next fails the test and the dialog
 * reports a cancelled or dismissed result, so the program under test can carry on. Settings,
 * opened files and started editors are kept in plain containers and need no scripted answer.
 */
#include "scripted_platform.h"

#include <QTest>

namespace {

// The names stand in the order of the Kind enumerators, so a new kind needs its name at the same
// position. The parameter is an int because Kind is private to the class and cannot be named here.
const char* KindName(int kind)
{
    static const char* const names[] = {"input prompt", "message box", "open dialog",
                                        "save dialog",  "colour dialog", "font dialog",
                                        "print dialog", "message box with buttons", "folder dialog"};
    return names[kind];
}

}  // namespace

// Fields not set here keep the defaults of Answer; callers add the colour, font, message or
// printer setup afterwards.
ScriptedPlatform::Answer ScriptedPlatform::Make(Kind kind, bool accept, const QString& text)
{
    Answer a;
    a.kind = kind;
    a.accept = accept;
    a.text = text;
    return a;
}

void ScriptedPlatform::AnswerInput(const QString& text) { script_.push_back(Make(Kind::Input, true, text)); }
void ScriptedPlatform::CancelInput() { script_.push_back(Make(Kind::Input, false)); }

// MessageBox returns the message field and does not look at accept, so a dismissal travels as an
// ordinary answer.
void ScriptedPlatform::AnswerMessage(MessageAnswer answer)
{
    Answer a = Make(Kind::Message, true);
    a.message = answer;
    script_.push_back(a);
}

void ScriptedPlatform::AnswerChoice(const QString& button)
{
    script_.push_back(Make(Kind::Choice, true, button));
}

void ScriptedPlatform::AnswerOpenFile(const QString& path) { script_.push_back(Make(Kind::OpenFile, true, path)); }
void ScriptedPlatform::CancelOpenFile() { script_.push_back(Make(Kind::OpenFile, false)); }
void ScriptedPlatform::AnswerSaveFile(const QString& path) { script_.push_back(Make(Kind::SaveFile, true, path)); }
void ScriptedPlatform::CancelSaveFile() { script_.push_back(Make(Kind::SaveFile, false)); }

void ScriptedPlatform::AnswerColor(const QColor& color)
{
    Answer a = Make(Kind::Color, true);
    a.color = color;
    script_.push_back(a);
}
void ScriptedPlatform::CancelColor() { script_.push_back(Make(Kind::Color, false)); }

void ScriptedPlatform::AnswerFont(const FontChoice& font)
{
    Answer a = Make(Kind::Font, true);
    a.font = font;
    script_.push_back(a);
}
void ScriptedPlatform::CancelFont() { script_.push_back(Make(Kind::Font, false)); }

// An empty setup is allowed: the dialog is then accepted and the printer left as it was.
void ScriptedPlatform::AnswerPrint(std::function<void(QPrinter&)> setup)
{
    Answer a = Make(Kind::Print, true);
    a.printSetup = std::move(setup);
    script_.push_back(a);
}
void ScriptedPlatform::CancelPrint() { script_.push_back(Make(Kind::Print, false)); }
void ScriptedPlatform::AnswerFolder(const QString& path) { script_.push_back(Make(Kind::Folder, true, path)); }
void ScriptedPlatform::CancelFolder() { script_.push_back(Make(Kind::Folder, false)); }

// An answer of the wrong kind stays at the front. If a colour answer is next and a message box is
// asked, the test fails with "unscripted message box", and a later colour dialog still gets its
// answer.
const ScriptedPlatform::Answer* ScriptedPlatform::Next(Kind kind, const QString& question)
{
    if (script_.empty() || script_.front().kind != kind) {
        const QByteArray message =
            QStringLiteral("unscripted %1: %2 (next scripted: %3)")
                .arg(QLatin1String(KindName(int(kind))), question,
                     script_.empty() ? QStringLiteral("nothing")
                                     : QLatin1String(KindName(int(script_.front().kind))))
                .toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        return nullptr;
    }
    // The answer is copied out before pop_front destroys it. The returned pointer refers to this
    // one copy, so it holds only until the next matching question overwrites it.
    current_ = script_.front();
    script_.pop_front();
    return &current_;
}

// The default text is recorded but not returned; a test that accepts the default has to script
// that text. Cancelled and unscripted prompts both give a null string.
QString ScriptedPlatform::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    prompts.append({prompt, title, defaultText});
    const Answer* a = Next(Kind::Input, prompt);
    return a && a->accept ? a->text : QString();
}

MessageAnswer ScriptedPlatform::MessageBox(const QString& text, const QString& title,
                                           MessageButtons buttons, MessageIcon icon)
{
    // Recording comes before Next, so a question nobody scripted is still found in the list.
    messages.append({text, title, buttons, icon});
    const Answer* a = Next(Kind::Message, text);
    if (a)
        return a->message;
    return MessageAnswer::Dismissed;
}

std::optional<QString> ScriptedPlatform::OpenFileDialog(const FileDialogRequest& request)
{
    fileDialogs.append({false, request});
    dialogFlags.append(request.flags);
    const Answer* a = Next(Kind::OpenFile, request.filter);
    if (!a || !a->accept)
        return std::nullopt;
    return a->text;
}

std::optional<QString> ScriptedPlatform::SaveFileDialog(const FileDialogRequest& request)
{
    fileDialogs.append({true, request});
    dialogFlags.append(request.flags);
    const Answer* a = Next(Kind::SaveFile, request.filter);
    if (!a || !a->accept)
        return std::nullopt;
    return a->text;
}

std::optional<QString> ScriptedPlatform::FolderDialog(const QString& title, const QString& start)
{
    folderDialogs.append(start);
    const Answer* a = Next(Kind::Folder, title);
    if (!a || !a->accept)
        return std::nullopt;
    return a->text;
}

std::optional<QColor> ScriptedPlatform::ColorDialog(const QColor& initial, int flags)
{
    colorDialogs.append(initial);
    dialogFlags.append(flags);
    const Answer* a = Next(Kind::Color, initial.name());
    if (!a || !a->accept)
        return std::nullopt;
    return a->color;
}

std::optional<FontChoice> ScriptedPlatform::FontDialog(const FontChoice& initial, int flags)
{
    fontDialogs.append(initial);
    dialogFlags.append(flags);
    const Answer* a = Next(Kind::Font, initial.name);
    if (!a || !a->accept)
        return std::nullopt;
    return a->font;
}

bool ScriptedPlatform::PrintDialog(QPrinter& printer, int flags)
{
    dialogFlags.append(flags);
    const Answer* a = Next(Kind::Print, QString());
    if (!a || !a->accept)
        return false;
    // The setup runs while the dialog is notionally open, so the caller finds the printer prepared
    // when this returns true.
    if (a->printSetup)
        a->printSetup(printer);
    return true;
}

// Nothing is launched; the path is only noted for the test to compare.
bool ScriptedPlatform::OpenWithDefaultProgram(const QString& path)
{
    openedFiles << path;
    return true;
}

QString ScriptedPlatform::ReadSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    // Section "edit" and key "CaretInside" are looked up as "edit/CaretInside", the form a test
    // uses when it fills the map itself.
    return settings.value(section + QLatin1Char('/') + key, defaultValue);
}

void ScriptedPlatform::WriteSetting(const QString& section, const QString& key, const QString& value)
{
    const QString path = section + QLatin1Char('/') + key;
    settings.insert(path, value);
    // Repeated writes of one key are each listed, while the map keeps the last value. Values a
    // test puts straight into the map do not appear here.
    settingWrites << path;
}

int ScriptedPlatform::MessageBoxWithButtons(const QString& text, const QString& title, MessageIcon icon,
                                            const QStringList& buttons, int defaultButton,
                                            int escapeButton)
{
    choices.append({text, title, icon, buttons, defaultButton, escapeButton});
    const Answer* a = Next(Kind::Choice, text);
    if (!a)
        return escapeButton;
    // The caption must match exactly, including case. With buttons "Yes" and "No", the answer "No"
    // gives 1; a caption not in the list gives -1, which fails the test and returns the escape
    // button.
    const int pressed = int(buttons.indexOf(a->text));
    if (pressed < 0)
        QTest::qFail(qPrintable(QStringLiteral("no button %1 in: %2").arg(a->text, text)), __FILE__, __LINE__);
    return pressed < 0 ? escapeButton : pressed;
}

QString ScriptedPlatform::StateFolder()
{
    // The temporary folder is made on the first call only, and later calls return the same path.
    // It is removed together with this object. The subfolder is only named here, not created.
    if (stateFolder.isEmpty()) {
        stateHome_ = std::make_unique<QTemporaryDir>();
        stateFolder = stateHome_->filePath(QStringLiteral("pomuro"));
    }
    return stateFolder;
}

bool ScriptedPlatform::StartEditor(const QStringList& environment)
{
    // The attempt is recorded even when startEditorWorks is false, which lets a test play a failed
    // start.
    startedEditors << environment;
    return startEditorWorks;
}

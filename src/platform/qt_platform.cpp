/*
 * Answers the editor's requests to the desktop with Qt dialogs, the clipboard, a settings file and
 * new processes. The dialog methods run modally over the active window and return once the user
 * has answered, turning a cancelled dialog into the empty or negative result that the caller tests
 * for. Clipboard text has its line breaks converted in both directions, and both settings methods
 * check what kind of file they would touch before QSettings opens it. The one member used here is
 * a flag that limits the settings warning to a single showing.
 */
#include "platform/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <QUrl>

namespace {

// Looked up at each call, so a dialog opened from another dialog lies over that one. It is null
// when no window of the program is active, and the dialog then has no parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// The font dialog flag that asks for the effects and the colour.
constexpr int kFontDialogEffects = 0x100;

// ~/.config/ぽむろ.conf: sections are groups, each value a string.
QString SettingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
         + QStringLiteral("/ぽむろ.conf");
}

// The store is read and written only as a regular file, or made anew: a FIFO
// would keep the reader waiting for ever, and writing renames a new file
// over whatever is there.
bool SettingsFileUsable()
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(SettingsFilePath());
    // A missing file is usable, since QSettings creates it; any other failure, such as a folder
    // that may not be searched, counts as unusable. stat follows symbolic links, so a link to a
    // regular file passes the test below.
    if (::stat(path.constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

QString SettingPath(const QString& section, const QString& key)
{
    // QSettings takes the part before the slash as the group, so section "A" and key "B" become
    // the entry B under [A].
    return section + QLatin1Char('/') + key;
}

// Clipboard text of other programs uses LF; the document uses CR LF.
QString ToDocumentBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Looks back in the source text, so an existing CR LF is kept and only a bare LF gains a
        // CR: "a\nb\r\nc" becomes "a\r\nb\r\nc". A lone CR passes unchanged.
        if (c == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
            out += QLatin1Char('\r');
        out += c;
    }
    return out;
}

// Only whole CR LF pairs are changed; a lone CR stays. A bare LF in the document is not restored
// by the way back, which makes it CR LF.
QString ToDesktopBreaks(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return out;
}

std::optional<QString> RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(DialogParent());
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists, while saving must also accept a name that is still
    // new.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The descriptions already carry their pattern, as in "HTML形式(*.htm)", so the one that
    // ToQtNameFilters appends is kept out of sight.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(ToQtNameFilters(request.filter).split(QStringLiteral(";;")));
    // A proposed file name wins over the folder, which counts only when there is no name.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    else if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Notes whether a message box was left with Escape or its close box.
class DismissWatcher final : public QObject {
public:
    // The watcher holds a reference to the box and uses it again in its destructor, so it must be
    // declared after the box and thus be destroyed before it.
    explicit DismissWatcher(QMessageBox& dialog) : dialog_(dialog) { dialog.installEventFilter(this); }
    ~DismissWatcher() override { dialog_.removeEventFilter(this); }
    bool dismissed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != &dialog_)
            return false;
        if (e->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel)) {
            dismissed = true;
            // The key is handled here and swallowed, so QMessageBox never sees it and cannot turn
            // it into a button click. A close event is only noted and passed on, since the box
            // still has to close.
            dialog_.reject();
            return true;
        }
        // A button closes the box too, after it has been clicked.
        if (e->type() == QEvent::Close && !dialog_.clickedButton())
            dismissed = true;
        return false;
    }

private:
    QMessageBox& dialog_;
};

// Enter pressed anywhere in a widget accepts the dialog around it.
class EnterAccepts final : public QObject {
public:
    EnterAccepts(QWidget& widget, QDialog& dialog) : widget_(widget), dialog_(dialog)
    {
        widget.installEventFilter(this);
    }
    ~EnterAccepts() override { widget_.removeEventFilter(this); }

protected:
    // Only the widget itself is watched. A key press that a child leaves unhandled travels up to
    // it and is caught here before the widget's own handling; Key_Enter is the one on the number
    // pad.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == &widget_ && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                dialog_.accept();
                return true;
            }
        }
        return false;
    }

private:
    QWidget& widget_;
    QDialog& dialog_;
};

}  // namespace

// Widens a message box so that its caption is not cut short. Call it after the title is set,
// because the caption is measured here, and before the box is shown.
void FitMessageBoxTitle(QMessageBox& box)
{
    // Room beside the caption for the window's icon and its buttons, which
    // the window manager draws; its title font is not known here, so the
    // dialog face stands in for it.
    constexpr int kTitleBarRoom = 160;
    // A caption 200 pixels wide asks for 360. The spacer below gets a new last row across all
    // columns and has no height, so it raises only the minimum width; the layout owns it.
    const int wanted = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    // The box sizes itself to its layout's minimum when it is shown.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
}

// Takes the parts two at a time, so "HTML形式(*.htm)|*.htm|すべてのファイル(*.*)|*.*" becomes "HTML形式(*.htm)
// (*.htm);;すべてのファイル(*.*) (*)". A last description without a pattern is dropped, and an empty
// filter gives an empty result.
QString ToQtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // Qt separates the patterns of one filter with spaces: "*.htm;*.html" becomes "*.htm
        // *.html".
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // As a wildcard "*.*" demands a dot in the name; "*" also lists files without one.
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        filters << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

// Accepting an empty field gives the same result as cancelling, so a caller cannot tell the two
// apart.
QString QtPlatform::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(DialogParent());
    dialog.setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    // None leaves the switch and shares the return below, which also covers a value outside the
    // enumeration.
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

int QtPlatform::MessageBoxWithButtons(const QString& text, const QString& title, MessageIcon icon,
                                      const QStringList& buttons, int defaultButton,
                                      int escapeButton)
{
    QMessageBox box(DialogParent());
    box.setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    box.setText(text);
    box.setIcon(BoxIcon(icon));
    // One role for all keeps the buttons in the order given on every desktop.
    QList<QPushButton*> pushButtons;
    for (const QString& caption : buttons)
        pushButtons << box.addButton(caption, QMessageBox::ActionRole);
    // An index out of range, such as -1, leaves the choice of default button to Qt.
    if (defaultButton >= 0 && defaultButton < pushButtons.size())
        box.setDefaultButton(pushButtons[defaultButton]);
    // With several buttons of the action role Qt finds no escape button by itself, and Escape and
    // the close box would then do nothing.
    if (escapeButton >= 0 && escapeButton < pushButtons.size())
        box.setEscapeButton(pushButtons[escapeButton]);
    box.exec();
    // The button is looked up by pointer, so equal captions still give different results. With no
    // clicked button the cast yields null, indexOf gives -1, and the escape index is returned.
    const int pressed = int(pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    return pressed >= 0 ? pressed : escapeButton;
}

MessageAnswer QtPlatform::MessageBox(const QString& text, const QString& title,
                                     MessageButtons buttons, MessageIcon icon)
{
    QMessageBox box(DialogParent());
    box.setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    box.setText(text);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    // The agreeing button is the default: Ok for the first two sets, Yes for the two that offer
    // it.
    QMessageBox::StandardButton first = QMessageBox::Ok;
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        first = QMessageBox::Yes;
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        first = QMessageBox::Yes;
        break;
    }
    box.setDefaultButton(first);
    // QMessageBox turns Escape and the close box into a click of its No or
    // Cancel button; a question must tell them apart from a real No.
    DismissWatcher watcher(box);
    FitMessageBoxTitle(box);
    box.exec();
    // This must be tested before the clicked button, which may be one that Qt chose for the close
    // box. A box with only Ok also gives Dismissed when it is left that way.
    if (watcher.dismissed)
        return MessageAnswer::Dismissed;
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // Reached when no button was clicked, since standardButton then gives NoButton.
    default: return MessageAnswer::Dismissed;
    }
}

std::optional<QString> QtPlatform::OpenFileDialog(const FileDialogRequest& request)
{
    return RunFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtPlatform::SaveFileDialog(const FileDialogRequest& request)
{
    return RunFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<QString> QtPlatform::FolderDialog(const QString& title, const QString& start)
{
    const QString chosen = QFileDialog::getExistingDirectory(DialogParent(), title, start);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

// The flags have no effect here. An invalid colour is how Qt reports that the dialog was
// cancelled.
std::optional<QColor> QtPlatform::ColorDialog(const QColor& initial, int)
{
    const QColor chosen = QColorDialog::getColor(initial, DialogParent());
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<FontChoice> QtPlatform::FontDialog(const FontChoice& initial, int flags)
{
    QFont font(initial.name);
    // Qt rejects a point size of zero or less, so such a value keeps the default size of the font.
    if (initial.size > 0)
        font.setPointSizeF(initial.size);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikeout);

    // Qt's font dialog has no colour: it is embedded without its buttons,
    // beside a colour button, when the caller asks for the effects.
    QDialog dialog(DialogParent());
    dialog.setWindowTitle(QFontDialog::tr("Select Font"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(font, &dialog);
    // Without this the inner dialog would keep its window flags and open as a window of its own
    // instead of lying in the layout.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOption(QFontDialog::NoButtons);
    layout->addWidget(fonts);
    // The embedded dialog takes Enter and Escape in its lists as its own OK
    // and Cancel and hides itself: they end the whole dialog instead.
    QObject::connect(fonts, &QDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);
    // Enter in its fields would be swallowed there, for want of a button.
    EnterAccepts enterAccepts(*fonts, dialog);

    // An invalid colour starts as black, so accepting with the colour row present returns black
    // even if the button was never used.
    QColor color = initial.color.isValid() ? initial.color : QColor(Qt::black);
    const bool withColor = (flags & kFontDialogEffects) != 0;
    QToolButton* colorButton = nullptr;
    if (withColor) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("色(&C):"), &dialog);
        colorButton = new QToolButton(&dialog);
        colorButton->setObjectName(QStringLiteral("FontColor"));
        colorButton->setAccessibleName(QStringLiteral("色"));
        colorButton->setMinimumWidth(64);
        label->setBuddy(colorButton);
        // Captures the button pointer by value, because the click handler below keeps its own copy
        // of this function.
        const auto showColor = [colorButton](const QColor& c) {
            QPixmap swatch(40, 14);
            swatch.fill(c);
            colorButton->setIcon(QIcon(swatch));
            colorButton->setIconSize(swatch.size());
            colorButton->setToolTip(c.name(QColor::HexRgb).toUpper());
        };
        showColor(color);
        // The colour is captured by reference and so changed in place; it lives until after exec,
        // and clicks arrive only while that runs. Cancelling the colour dialog keeps the previous
        // one.
        QObject::connect(colorButton, &QToolButton::clicked, &dialog, [&dialog, &color, showColor] {
            const QColor chosen = QColorDialog::getColor(color, &dialog);
            if (chosen.isValid()) {
                color = chosen;
                showColor(color);
            }
        });
        row->addWidget(label);
        row->addWidget(colorButton);
        row->addStretch();
        layout->addLayout(row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = fonts->currentFont();
    // Starting from the initial choice hands the caller's colour back unchanged when no colour was
    // asked for.
    FontChoice choice = initial;
    choice.name = chosen.family();
    choice.size = chosen.pointSizeF();
    choice.bold = chosen.bold();
    choice.italic = chosen.italic();
    choice.underline = chosen.underline();
    choice.strikeout = chosen.strikeOut();
    if (withColor)
        choice.color = color;
    return choice;
}

// The dialog writes the user's choices into the caller's printer object. The flags have no effect
// here.
bool QtPlatform::PrintDialog(QPrinter& printer, int)
{
    QPrintDialog dialog(&printer, DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

bool QtPlatform::OpenWithDefaultProgram(const QString& path)
{
    // fromLocalFile escapes the path, so a "#" or "%" in a file name is not read as URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtPlatform::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void QtPlatform::SetClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(ToDesktopBreaks(text));
}

QString QtPlatform::ClipboardText()
{
    return ToDocumentBreaks(QApplication::clipboard()->text());
}

// An unusable settings file reads as if every key were missing, without a message; only
// WriteSetting tells the user.
QString QtPlatform::ReadSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    if (!SettingsFileUsable())
        return defaultValue;
    QSettings store(SettingsFilePath(), QSettings::IniFormat);
    const QVariant value = store.value(SettingPath(section, key));
    // The test is for presence, not content: a stored empty string is returned as it is and does
    // not give way to the default.
    return value.isValid() ? value.toString() : defaultValue;
}

void QtPlatform::WriteSetting(const QString& section, const QString& key, const QString& value)
{
    if (!SettingsFileUsable()) {
        if (!settingsRefusalShown_) {
            // Set before the box is shown, because the box runs an event loop and another write
            // during it would open a second one. Later refused writes return silently.
            settingsRefusalShown_ = true;
            MessageBox(QStringLiteral("設定を保存できませんでした。\r\n%1\r\n通常のファイルではありません。")
                           .arg(SettingsFilePath()),
                       QString(), MessageButtons::Ok, MessageIcon::Warning);
        }
        return;
    }
    QSettings store(SettingsFilePath(), QSettings::IniFormat);
    store.setValue(SettingPath(section, key), value);
    // Writes the value to the file now instead of leaving it to a later flush.
    store.sync();
}

QRect QtPlatform::ScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The fixed size stands in when there is no screen, so callers never get an empty rectangle.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

void QtPlatform::Beep() { QApplication::beep(); }

QString QtPlatform::ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString QtPlatform::StateFolder()
{
    // The XDG base directory rule: $XDG_STATE_HOME, else ~/.local/state;
    // a relative value is not used.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    // Only the path is put together, for example /home/u/.local/state/pomuro; the folder is not
    // created here.
    return QDir(base).filePath(QStringLiteral("pomuro"));
}

bool QtPlatform::StartEditor(const QStringList& environment)
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    // The given entries are added to a copy of this process's environment, since
    // setProcessEnvironment replaces the whole set and the new editor would otherwise lose its
    // display and home settings.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // Splits at the first "=", so "A=b=c" sets A to "b=c". An entry without "=" or with
        // nothing before it is skipped, and a name that already exists gets the new value.
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    // Keeps the new process from sharing this one's standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    // A detached process goes on running after this object and this program have ended. No
    // arguments are set, so the environment is all that tells the new editor what to do.
    return process.startDetached();
}

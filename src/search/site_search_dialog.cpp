/*
 * Asks what to search for and in which files, and hands the search to the editor's
 * SiteSearchPanel. ShowSiteSearchDialog opens the dialog, reusing one that still exists, and
 * proposes the text; the constructor fills the other fields from the settings and the document's
 * folder. Search checks the text first and the folder second, and a refusal leaves the dialog open
 * with the focus on the field at fault. Only input that passes both is saved, started in the panel
 * and followed by closing.
 */
#include "search/site_search_dialog.h"

#include "document/document_io.h"
#include "editor/editor.h"
#include "editor/editor_font.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"
#include "search/site_search_panel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

const QString kTitle = QStringLiteral("ファイルから検索");
// Used when no names are stored; has the same form as the field, which Search passes to
// SplitNamePatterns.
const QString kDefaultNames = QStringLiteral("*.htm;*.html;*.css;*.js");

// The dialog's choices, kept between openings and runs ("1" on, "0" off).
namespace keys {
// Read by ShowSiteSearchDialog and not by the constructor, since a selection in the editor goes
// before it.
inline constexpr SettingKey Text{"sitesearch", "Text"};
inline constexpr SettingKey Regex{"sitesearch", "Regex"};
inline constexpr SettingKey MatchCase{"sitesearch", "MatchCase"};
inline constexpr SettingKey Folder{"sitesearch", "Folder"};  // the folder searched last
inline constexpr SettingKey Names{"sitesearch", "Names"};
inline constexpr SettingKey Subfolders{"sitesearch", "Subfolders"};
}  // namespace keys

QString Read(Editor& editor, const SettingKey& key, const QString& fallback = QString())
{
    return editor.platform.ReadSetting(key.Section(), key.Key(), fallback);
}
void Write(Editor& editor, const SettingKey& key, const QString& value)
{
    editor.platform.WriteSetting(key.Section(), key.Key(), value);
}
QString Truth(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

bool IsFolder(const QString& path)
{
    // stat follows symbolic links, so a link to a folder counts as one. A path that cannot be
    // examined counts as no folder.
    struct stat st {};
    return !path.isEmpty() && ::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The document's folder; for an untitled document the folder searched
// last, or the home folder.
QString StartFolder(Editor& editor)
{
    const QString saved = editor.state.SavedPath;
    if (!saved.isEmpty()) {
        // Keeps the slash, so "/b.htm" gives "/" and not an empty path. A path without a slash
        // gives an empty one, which IsFolder refuses.
        const QString folder = saved.left(saved.lastIndexOf(u'/') + 1);
        // The closing slash is cut off, "/a/" becoming "/a", except for the root, which is nothing
        // but the slash.
        if (IsFolder(folder))
            return folder.size() > 1 ? folder.chopped(1) : folder;
    }
    // Also reached when the document is saved but its folder is no longer there.
    const QString last = Read(editor, keys::Folder);
    return IsFolder(last) ? last : QDir::homePath();
}

}  // namespace

SiteSearchDialog::SiteSearchDialog(Editor& editor)
    : QDialog(editor.mainWidget,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor)
{
    setObjectName(QStringLiteral("SiteSearchDialog"));
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // Closing destroys the dialog, so its choices last only through the settings, and the next
    // opening builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(DialogFont());

    const auto labelFor = [this](const QString& caption, QWidget* buddy) {
        auto* label = new QLabel(caption, this);
        // The buddy gets the focus when the letter marked with & in the caption is pressed with
        // Alt.
        label->setBuddy(buddy);
        return label;
    };
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("SiteText"));
    regex_ = new QCheckBox(QStringLiteral("正規表現(&X)"), this);
    regex_->setObjectName(QStringLiteral("SiteRegex"));
    matchCase_ = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
    matchCase_->setObjectName(QStringLiteral("SiteMatchCase"));
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("SiteFolder"));
    browse_ = new QPushButton(QStringLiteral("参照(&B)..."), this);
    browse_->setObjectName(QStringLiteral("SiteBrowse"));
    // Buttons in a QDialog are auto-default at first and would take Enter while focused; switched
    // off here and for cancel_, this leaves Enter to search_.
    browse_->setAutoDefault(false);
    names_ = new QLineEdit(this);
    names_->setObjectName(QStringLiteral("SiteNames"));
    names_->setToolTip(QStringLiteral("「;」で区切って複数指定できます（例: *.htm;*.html）"));
    subfolders_ = new QCheckBox(QStringLiteral("サブフォルダも検索する(&S)"), this);
    subfolders_->setObjectName(QStringLiteral("SiteSubfolders"));
    search_ = new QPushButton(QStringLiteral("検索(&F)"), this);
    search_->setObjectName(QStringLiteral("SiteSearch"));
    search_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setObjectName(QStringLiteral("SiteCancel"));
    cancel_->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(labelFor(QStringLiteral("検索する文字列(&N):"), text_), 0, 0);
    grid->addWidget(text_, 0, 1, 1, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(regex_);
    options->addWidget(matchCase_);
    options->addStretch(1);
    grid->addLayout(options, 1, 1, 1, 2);
    grid->addWidget(labelFor(QStringLiteral("フォルダー(&D):"), folder_), 2, 0);
    grid->addWidget(folder_, 2, 1);
    grid->addWidget(browse_, 2, 2);
    grid->addWidget(labelFor(QStringLiteral("ファイル名(&T):"), names_), 3, 0);
    grid->addWidget(names_, 3, 1, 1, 2);
    grid->addWidget(subfolders_, 4, 1, 1, 2);
    // Only the middle column grows, so widening the dialog lengthens the fields and not the labels
    // or the browse button.
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(search_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // Measured in the dialog's font, so setFont must have come before.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("M")) * 56);

    regex_->setChecked(Read(editor_, keys::Regex) == u"1");
    matchCase_->setChecked(Read(editor_, keys::MatchCase) == u"1");
    // As it is, not as DisplayPath shows it: a name that is not UTF-8 keeps its bytes.
    folder_->setText(StartFolder(editor_));
    names_->setText(Read(editor_, keys::Names, kDefaultNames));
    // Compared with "0", unlike the two above: a missing or unknown value leaves subfolders on.
    subfolders_->setChecked(Read(editor_, keys::Subfolders, QStringLiteral("1")) != u"0");

    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& text) { search_->setEnabled(!text.isEmpty()); });
    connect(browse_, &QPushButton::clicked, this, &SiteSearchDialog::Browse);
    connect(search_, &QPushButton::clicked, this, &SiteSearchDialog::Search);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The field starts empty, and setting an empty text raises no textChanged, so the button has
    // to be disabled by hand.
    search_->setEnabled(false);
}

void SiteSearchDialog::Browse()
{
    // A dialog that returns no folder leaves the typed one as it was.
    if (const std::optional<QString> chosen = editor_.platform.FolderDialog(kTitle, folder_->text()))
        folder_->setText(*chosen);
}

void SiteSearchDialog::Search()
{
    const auto refuse = [this](const QString& message) {
        editor_.platform.MessageBox(message, kTitle, MessageButtons::Ok, MessageIcon::Warning);
    };
    QString error;
    // The values follow the order of SiteMatcher::Options: text, regex, matchCase. The two bools
    // swapped would still compile.
    const std::optional<SiteMatcher> matcher =
        SiteMatcher::Make({text_->text(), regex_->isChecked(), matchCase_->isChecked()}, &error);
    if (!matcher) {
        refuse(error);
        text_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString folder = AbsolutePath(folder_->text().trimmed());
    if (!IsFolder(folder)) {
        // DisplayPath is for the message alone; the check, the setting and the search use the path
        // itself.
        refuse(QStringLiteral("フォルダー「%1」が見つかりません。").arg(DisplayPath(folder)));
        folder_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Saved only after both checks, so refused input does not replace the choices of the last
    // search.
    Write(editor_, keys::Text, text_->text());
    Write(editor_, keys::Regex, Truth(regex_->isChecked()));
    Write(editor_, keys::MatchCase, Truth(matchCase_->isChecked()));
    Write(editor_, keys::Folder, folder);
    Write(editor_, keys::Names, names_->text());
    Write(editor_, keys::Subfolders, Truth(subfolders_->isChecked()));
    // Without a panel the choices are still saved and the dialog closes, but no search starts.
    if (SiteSearchPanel* panel = editor_.siteSearchPanel)
        panel->Start(*matcher, folder, SplitNamePatterns(names_->text()), subfolders_->isChecked(), text_->text());
    // Comes last because it closes the dialog, which WA_DeleteOnClose then deletes; the fields are
    // read before.
    accept();
}

void ShowSiteSearchDialog(Editor& editor)
{
    const QString selected = editor.Text1().SelText();
    // A selection of one line is what to look for; else the text searched last.
    const bool oneLine = !selected.isEmpty() && !selected.contains(u'\r') && !selected.contains(u'\n');
    const QString proposal = oneLine ? selected : Read(editor, keys::Text);

    SiteSearchDialog* dialog = editor.formSiteSearch.data();
    // A dialog still open keeps its folder, names and options; only its text is replaced below.
    if (!dialog) {
        dialog = new SiteSearchDialog(editor);
        editor.formSiteSearch = dialog;
    }
    // Through textChanged this also enables the search button when the proposal is not empty.
    dialog->TextBox().setText(proposal);
    dialog->TextBox().setFocus(Qt::OtherFocusReason);
    // With the proposal selected, typing replaces it at once.
    dialog->TextBox().selectAll();
    // Modal over the main window, without a nested event loop.
    dialog->open();
    // For a dialog that was already open and may lie behind another window.
    dialog->raise();
    dialog->activateWindow();
}

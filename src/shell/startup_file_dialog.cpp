/*
 * Lets the user choose which file the program opens at start-up, or none. The choice is kept as a
 * single setting, the path: empty stands for the standard start, and RunStartupSequence reads the
 * same setting when no journal was recovered and no file was named on the command line. The
 * constructor builds the form and loads the setting, the radio buttons switch the path controls
 * through EnableLocation, and nothing is stored until Accept.
 */
#include "shell/startup_file_dialog.h"

#include "platform/twips.h"

#include "editor/palette_visibility.h"
#include "editor/editor.h"
#include "editor/editor_font.h"
#include "shell/main_window.h"
#include "editor/settings_keys.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

namespace {

// The layout was drawn for a 9 pt face 12 pixels high; a taller face scales
// every place and size alike, so nothing is clipped.
constexpr double kDesignTextPixels = 12;
const QString kBrowseFilter = QStringLiteral("HTML形式(*.htm)|*.htm*|すべてのファイル(*.*)|*.*");

struct Twips {
    double scale;
    // Each value is rounded to whole pixels by itself, after scaling.
    int operator()(int twips) const { return int(std::lround(twips * scale / kTwipsPerPixel)); }
    QRect Rect(int left, int top, int width, int height) const
    {
        return QRect((*this)(left), (*this)(top), (*this)(width), (*this)(height));
    }
};

}  // namespace

StartupFileDialog::StartupFileDialog(Editor& editor)
    : QWidget(editor.form1, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      editor_(editor)
{
    setObjectName(QStringLiteral("Form13"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("起動時に開くされるファイル"));
    setFont(DialogFont());
    // Needs the font set just before, as the height is measured from it. A height of 18 gives 18 /
    // 12 = 1.5; a height of 10 would give less than 1 and is held at 1.
    const Twips twips{std::max(1.0, fontMetrics().height() / kDesignTextPixels)};

    frame1_ = new QGroupBox(QStringLiteral("設定"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(twips.Rect(120, 120, 3975, 615));
    option1_[0] = new QRadioButton(QStringLiteral("標準"), frame1_);
    option1_[0]->setObjectName(QStringLiteral("Option1_0"));
    option1_[0]->setGeometry(twips.Rect(360, 240, 855, 180));
    option1_[1] = new QRadioButton(QStringLiteral("指定したファイル"), frame1_);
    option1_[1]->setObjectName(QStringLiteral("Option1_1"));
    option1_[1]->setGeometry(twips.Rect(1680, 240, 1815, 180));
    auto* group = new QButtonGroup(this);
    group->addButton(option1_[0], 0);
    group->addButton(option1_[1], 1);

    frame2_ = new QGroupBox(QStringLiteral("表示されるファイルの場所"), this);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    frame2_->setGeometry(twips.Rect(120, 840, 3975, 615));
    text1_ = new QLineEdit(frame2_);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setAccessibleName(frame2_->title());
    text1_->setGeometry(twips.Rect(120, 240, 2895, 270));
    command1_ = new QPushButton(QStringLiteral("参照..."), frame2_);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(twips.Rect(3120, 240, 615, 255));

    command2_ = new QPushButton(QStringLiteral("OK"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(twips.Rect(4320, 600, 975, 375));
    command3_ = new QPushButton(QStringLiteral("キャンセル"), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    command3_->setGeometry(twips.Rect(4320, 1080, 975, 375));
    for (QPushButton* button : {command1_, command2_, command3_})
        button->setAutoDefault(false);
    // Leaves 135 twips beyond the outermost controls: the buttons end at 4320 + 975 = 5295, the
    // lower frame at 840 + 615 = 1455.
    setFixedSize(twips(5430), twips(1590));

    connect(option1_[0], &QRadioButton::clicked, this, [this] { EnableLocation(false); });
    connect(option1_[1], &QRadioButton::clicked, this, [this] { EnableLocation(true); });
    connect(command1_, &QPushButton::clicked, this, &StartupFileDialog::Browse);
    connect(command2_, &QPushButton::clicked, this, &StartupFileDialog::Accept);
    connect(command3_, &QPushButton::clicked, this, &StartupFileDialog::Cancel);

    // Loading: the stored file, if any, is the one chosen.
    text1_->setText(editor_.platform.ReadSetting(settings::StartupFile.Section(),
                                                 settings::StartupFile.Key(), text1_->text()));
    // setChecked does not emit clicked, so the path controls have to be switched by hand here.
    const bool chosen = !text1_->text().isEmpty();
    option1_[chosen ? 1 : 0]->setChecked(true);
    EnableLocation(chosen);
}

void StartupFileDialog::EnableLocation(bool enabled)
{
    // Qt keeps an explicitly disabled child disabled when its parent is enabled again, so the
    // frame and both children must change together.
    frame2_->setEnabled(enabled);
    text1_->setEnabled(enabled);
    command1_->setEnabled(enabled);
}

void StartupFileDialog::Browse()
{
    editor_.cd.Filter = kBrowseFilter;
    // A cancelled file dialog leaves the path as it was.
    if (editor_.cd.ShowOpen())
        text1_->setText(editor_.cd.FileName);
}

void StartupFileDialog::Accept()
{
    // The path survives switching to the standard option and back; it is dropped here, on OK.
    // Choosing a file but leaving the field empty stores the same empty value.
    if (option1_[0]->isChecked())
        text1_->clear();
    editor_.platform.WriteSetting(settings::StartupFile.Section(), settings::StartupFile.Key(),
                                  text1_->text());
    RestoreToolbox(editor_);
    close();
}

void StartupFileDialog::Cancel()
{
    // Taken before close(), which schedules this dialog's deletion through WA_DeleteOnClose, so
    // that the last call does not use a member.
    Editor& editor = editor_;
    close();
    RestoreToolbox(editor);
}

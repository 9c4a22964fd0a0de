/*
 * Builds a font tag from a size and a colour and puts it round the editor's selection. The
 * constructor lays out the controls and connects the buttons. The browse button opens the shared
 * colour picker, whose answer comes back through TakeColor and SetColorField into Text2. OK reads
 * both boxes, wraps the selection and then closes; Cancel only closes.
 */
#include "dialogs/font_dialog.h"

#include "dialogs/color_picker.h"
#include "editor/editor.h"
#include "editor/text_area.h"
#include "tags/insertion.h"

#include "tags/tag_case.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kColorSlot = 6;

}  // namespace

FontDialog::FontDialog(Editor& editor)
    : TagDialog(editor, editor.form4, QStringLiteral("Form4"), QStringLiteral("フォントの色とサイズ"),
                QSize(6285, 1080))
{
    // InputText is editor-wide state that other tag dialogs fill on OK; building this one empties
    // it.
    editor_.state.InputText.clear();

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    for (const char* size : kFontSizes)
        Combo1->addItem(QString::fromLatin1(size));
    Combo1->setCurrentIndex(0);
    Combo1->setMinimumContentsLength(3);
    auto* label3 = new QLabel(QStringLiteral("フォントサイズは値が大きいほど大きく表示されます（1～7）"), this);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFixedWidth(96);
    Command1 = new QPushButton(QStringLiteral("参照…"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    Command3 = new QPushButton(QStringLiteral("キャンセル"), this);
    Command3->setObjectName(QStringLiteral("Command3"));

    // The size row above the colour row; OK above Cancel at the right edge.
    auto* grid = new QGridLayout(this);
    grid->addWidget(BuddyLabel(QStringLiteral("フォントサイズ"), Combo1, this), 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(label3, 0, 2, 1, 2);
    grid->addWidget(Command2, 0, 4);
    grid->addWidget(BuddyLabel(QStringLiteral("色"), Text2, this), 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Command1, 1, 2, Qt::AlignLeft);
    grid->addWidget(Command3, 1, 4);
    // The empty column 3 takes the spare width, which keeps OK and Cancel at the right edge.
    grid->setColumnStretch(3, 1);

    connect(Command1, &QPushButton::clicked, this, &FontDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FontDialog::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    FixSize();
}

void FontDialog::showEvent(QShowEvent* e)
{
    TagDialog::showEvent(e);
    if (placed_)
        return;
    // Centred on the screen when it opens, its frame included where the
    // desktop has told its size.
    placed_ = true;
    const QRect screen = editor_.platform.ScreenGeometry();
    // The difference is zero while the frame size is unknown. A 420 by 110 outer size on a 1920 by
    // 1080 screen at the origin lands at 750, 485. Later shows skip this, so a dialog the user has
    // moved stays put.
    const QSize outer = size() + (frameGeometry().size() - geometry().size());
    move(screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2);
}

void FontDialog::SetColorField(int slot, const QString& code)
{
    if (slot == kColorSlot)
        Text2->setText(code);
}

void FontDialog::Command1_Click()
{
    // The picker may already be open, so a second click would connect again; UniqueConnection
    // keeps it to one call per OK. The picker can also be retargeted to another slot while
    // connected here, which is why SetColorField checks the slot.
    connect(&ShowColorPicker(editor_, kColorSlot, Text2->text()), &ColorPickerDialog::colorChosen, this,
            &FontDialog::TakeColor, Qt::UniqueConnection);
}

void FontDialog::TakeColor(int slot, const QString& code) { SetColorField(slot, code); }

void FontDialog::Command2_Click()
{
    // Size unquoted, colour quoted; both always written.
    const QString open = QStringLiteral("<FONT SIZE=") + UserText(Combo1->currentText())
                         + QStringLiteral(" COLOR=\"") + UserText(Text2->text()) + QStringLiteral("\">");
    WrapSelectionInPlace(editor_, open, QStringLiteral("</FONT>"));
    close();
}

void ShowFontDialog(Editor& editor)
{
    OpenTagDialogHidingPalette(editor, editor.form4);
}

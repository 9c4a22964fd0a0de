/*
 * Composes an image tag from the controls and inserts it at the caret. Four check boxes switch the
 * option groups on and off through the optionControls_ table, and BuildTag later reads the same
 * check boxes to decide which attributes to write. Browsing fills the file box and, when the
 * picture can be measured, the size boxes. The index of a check box ties together its caption, its
 * row in the table and its test in BuildTag, so all of them must change together.
 */
#include "dialogs/image_dialog.h"

#include "dialogs/browse_reference.h"
#include "editor/editor.h"
#include "tags/insertion.h"

#include "tags/tag_case.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QImageReader>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPixels = QStringLiteral("ピクセル");

// The box starts at 0, so an option that is ticked and left alone writes 0 instead of an empty
// value. No validator is set; the text is used as typed.
QLineEdit* NumberBox(QWidget* parent)
{
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(56);
    return box;
}

// One "caption [box] ピクセル" row of an option frame.
void AddNumberRow(QGridLayout* grid, int row, const QString& caption, QLineEdit* box, QWidget* parent)
{
    grid->addWidget(BuddyLabel(caption, box, parent), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(kPixels, parent), row, 2);
    // Column 3 holds no widget and takes the spare width, so caption, box and unit stay together
    // on the left.
    grid->setColumnStretch(3, 1);
}

// Gives one attribute with a leading space, so that results can be appended straight after each
// other: BORDER with 2 becomes a space followed by BORDER="2". The name must be plain Latin-1,
// while the value may be any text.
QString Attribute(const char* name, const QString& value)
{
    return QStringLiteral(" ") + QLatin1StringView(name) + QStringLiteral("=\"") + UserText(value)
           + QStringLiteral("\"");
}

}  // namespace

ImageDialog::ImageDialog(Editor& editor)
    : TagDialog(editor, editor.form6, QStringLiteral("Form6"), QStringLiteral("画像"), QSize(7590, 4845))
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("参照..."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));

    Frame5 = new QGroupBox(QStringLiteral("オプション"), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    const char* checkCaptions[] = {"外枠を指定する", "表示場所指定する", "余白を指定する", "サイズ指定する"};
    for (int i = 0; i < int(Check1.size()); ++i) {
        Check1[i] = new QCheckBox(QString::fromUtf8(checkCaptions[i]), Frame5);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        // The signal clicked comes from the user's clicks but not from setChecked, so code that
        // ticks a box must call Check1_Click itself. The index is captured by value because i
        // changes with the loop.
        connect(Check1[i], &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
    }

    Frame1 = new QGroupBox(QStringLiteral("外枠"), Frame5);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text2 = NumberBox(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    auto* borderGrid = new QGridLayout(Frame1);
    AddNumberRow(borderGrid, 0, QStringLiteral("外枠の太さ"), Text2, Frame1);

    Frame2 = new QGroupBox(QStringLiteral("表示する場所"), Frame5);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Combo1 = new QComboBox(Frame2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom"),
                      QStringLiteral("left"), QStringLiteral("right")});
    Combo1->setCurrentIndex(0);
    Combo1->setAccessibleName(Frame2->title());
    auto* alignRow = new QHBoxLayout(Frame2);
    alignRow->addWidget(Combo1);
    alignRow->addStretch();

    Frame3 = new QGroupBox(QStringLiteral("余白"), Frame5);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Text4 = NumberBox(Frame3);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text5 = NumberBox(Frame3);
    Text5->setObjectName(QStringLiteral("Text5"));
    auto* marginGrid = new QGridLayout(Frame3);
    AddNumberRow(marginGrid, 0, QStringLiteral("上下"), Text4, Frame3);
    AddNumberRow(marginGrid, 1, QStringLiteral("左右"), Text5, Frame3);

    Frame4 = new QGroupBox(QStringLiteral("サイズ指定"), Frame5);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Text6 = NumberBox(Frame4);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text7 = NumberBox(Frame4);
    Text7->setObjectName(QStringLiteral("Text7"));
    auto* sizeGrid = new QGridLayout(Frame4);
    AddNumberRow(sizeGrid, 0, QStringLiteral("高さ"), Text6, Frame4);
    AddNumberRow(sizeGrid, 1, QStringLiteral("幅"), Text7, Frame4);

    // Border and margins on the left, alignment and size on the right, each
    // frame under its check box.
    auto* options = new QGridLayout(Frame5);
    // The grid places do not follow the index order: alignment is index 1 and stands on the upper
    // right, margins are index 2 and stand on the lower left.
    options->addWidget(Check1[0], 0, 0);
    options->addWidget(Frame1, 1, 0);
    options->addWidget(Check1[2], 2, 0);
    options->addWidget(Frame3, 3, 0);
    options->addWidget(Check1[1], 0, 1);
    options->addWidget(Frame2, 1, 1);
    options->addWidget(Check1[3], 2, 1);
    options->addWidget(Frame4, 3, 1);
    options->setColumnStretch(0, 1);
    options->setColumnStretch(1, 1);

    Command3 = new QPushButton(QStringLiteral("OK"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* fields = new QGridLayout;
    fields->addWidget(BuddyLabel(QStringLiteral("ファイル名"), Text1, this), 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(Command1, 0, 2);
    fields->addWidget(BuddyLabel(QStringLiteral("代わりに表示される文字"), Text3, this), 1, 0);
    fields->addWidget(Text3, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(Frame5);
    column->addStretch();
    column->addLayout(buttons);

    // Row i belongs to Check1[i]: border, alignment, margins, size. This must be filled before the
    // loop below, which walks it.
    optionControls_ = {{
        {Frame1, Text2},
        {Frame2, Combo1},
        {Frame3, Text4, Text5},
        {Frame4, Text7, Text6},
    }};
    // The check boxes start unticked, so this first pass disables all four groups and brings the
    // controls in line with them.
    for (int i = 0; i < int(Check1.size()); ++i)
        Check1_Click(i);

    connect(Command1, &QPushButton::clicked, this, &ImageDialog::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &ImageDialog::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    FixSize();
}

void ImageDialog::Check1_Click(int index)
{
    const bool on = Check1[index]->isChecked();
    // The fields are disabled in their own right, and Qt does not bring such children back when
    // only their frame is enabled, so frame and fields must both be in the row. Their text
    // survives being disabled.
    for (QWidget* control : optionControls_[index])
        control->setEnabled(on);
}

void ImageDialog::Command1_Click()
{
    // A browse that reports false ends here, with the size boxes untouched.
    if (!BrowseReference(editor_, kPictureFilter, *Text1))
        return;
    // The picture's own size, read from its header; a file that is no
    // picture (or a type without a reader) leaves the boxes as they are.
    const QSize size = QImageReader(editor_.cd.FileName).size();
    if (size.isValid()) {
        // Text7 is the width and Text6 the height: a picture of 320 by 200 puts 320 in Text7 and
        // 200 in Text6. They are filled even while the size option is off, but reach the tag only
        // once it is ticked.
        Text7->setText(QString::number(size.width()));
        Text6->setText(QString::number(size.height()));
    }
}

// SRC is always written, ALT only when its box has text, and the rest by check box; the text left
// in a switched-off group is ignored. With a.png, no alternative text and only size ticked at 320
// by 200, the attributes are SRC="a.png" WIDTH="320" HEIGHT="200".
QString ImageDialog::BuildTag(const QString& file) const
{
    QString tag = QStringLiteral("<IMG SRC=\"") + UserText(file) + QStringLiteral("\"");
    if (!Text3->text().isEmpty())
        tag += Attribute("ALT", Text3->text());
    if (Check1[0]->isChecked())
        tag += Attribute("BORDER", Text2->text());
    if (Check1[3]->isChecked()) {
        // Width (幅) before height (高さ), though the boxes stand the other way.
        tag += Attribute("WIDTH", Text7->text());
        tag += Attribute("HEIGHT", Text6->text());
    }
    if (Check1[2]->isChecked()) {
        tag += Attribute("VSPACE", Text4->text());
        tag += Attribute("HSPACE", Text5->text());
    }
    // The alignment is written without quotes, unlike the other attributes, so it does not go
    // through Attribute.
    if (Check1[1]->isChecked())
        tag += QStringLiteral(" ALIGN=") + UserText(Combo1->currentText());
    // The space after the closing bracket is part of the inserted text and separates the picture
    // from what follows.
    return tag + QStringLiteral("> ");
}

void ImageDialog::Command3_Click()
{
    editor_.state.InputText = Text1->text();
    InsertAtCaret(editor_, BuildTag(editor_.state.InputText));
    close();
}

void ShowImageDialog(Editor& editor)
{
    // This must be the same slot the constructor hands to TagDialog, since an open dialog is found
    // through it.
    OpenTagDialogHidingPalette(editor, editor.form6);
}

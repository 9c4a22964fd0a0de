/*
 * Lets the user choose a page's background and four text colours, and composes them into a body
 * tag. Each colour row is tied to a slot number from 1 to 5, which travels to the shared colour
 * picker and comes back with the chosen code. Whether a code is picked or typed, it lands in the
 * row's text box, and the change of that box drives the preview. The text boxes are thus the one
 * source for the tag; the preview is never read back. OK hands the tag out by signal, and
 * TakeBodyTag, connected when the dialog is created, decides what is inserted.
 */
#include "dialogs/body_color_dialog.h"

#include "dialogs/browse_reference.h"
#include "editor/palette_visibility.h"
#include "editor/editor.h"

#include "tags/tag_case.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An invalid colour means none of its own: the label then keeps the palette it inherits from the
// preview frame, which is how the plain text caption starts.
QLabel* PreviewLabel(const QString& name, const QString& caption, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

void SetTextColor(QLabel* label, const QColor& color)
{
    // Editing a copy of the present palette changes the text role and keeps the other roles as
    // they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

BodyColorDialog::BodyColorDialog(Editor& editor)
    : TagDialog(editor, editor.fcolor, QStringLiteral("fcolor"), QStringLiteral("背景とテキストの色"),
                QSize(6165, 3585))
{
    // The preview: four captions on white, in the colours the page will use.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    // Needed for the frame to paint its Window colour; ShowPreviewCode shows the background colour
    // by changing that role.
    Picture1->setAutoFillBackground(true);
    Picture1->setAccessibleName(QStringLiteral("プレビュー"));
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    Picture1->setPalette(white);
    Label5 = PreviewLabel(QStringLiteral("Label5"), QStringLiteral("テキストの色"), QColor(), Picture1);
    // The starting colours of the three link captions repeat the initial codes in the rows below.
    // The boxes get those codes before textChanged is connected, so no preview update runs for
    // them, and a changed default has to be changed in both places.
    Label6 = PreviewLabel(QStringLiteral("Label6"), QStringLiteral("リンクテキスト"), QColor(0, 0, 255), Picture1);
    Label7 = PreviewLabel(QStringLiteral("Label7"), QStringLiteral("読み込み中リンク"), QColor(0, 255, 0), Picture1);
    Label8 = PreviewLabel(QStringLiteral("Label8"), QStringLiteral("読み込み済みリンク"), QColor(255, 0, 0), Picture1);
    auto* preview = new QVBoxLayout(Picture1);
    for (QLabel* label : {Label5, Label6, Label7, Label8})
        preview->addWidget(label);
    preview->addStretch();

    // The five colour rows.
    struct Row {
        const char* label;
        const char* caption;
        QLineEdit** text;
        const char* textName;
        const char* initial;
        QPushButton** browse;
        const char* browseName;
    };
    // The order of the rows fixes the slots: slot is the index plus 1. The fourth row, for
    // example, is slot 4, fills Text4, colours Label7 and ends up as ALINK. Moving a row would
    // break its match with ShowPreviewCode and with the slot numbers promised for SetColorField.
    // The addresses let the loop below set the public members.
    const Row rows[] = {
        {"背景の色", "背景の色", &Text1, "Text1", "#FFFFFF", &Command2, "Command2"},
        {"Label1", "テキストの色", &Text2, "Text2", "#000000", &Command3, "Command3"},
        {"Label2", "リンクテキスト", &Text3, "Text3", "#0000FF", &Command4, "Command4"},
        {"Label4", "読み込み中リンク", &Text4, "Text4", "#00FF00", &Command5, "Command5"},
        {"Label3", "読み込み済みリンク", &Text5, "Text5", "#FF0000", &Command6, "Command6"},
    };
    auto* colors = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        const Row& row = rows[i];
        auto* text = new QLineEdit(QString::fromUtf8(row.initial), this);
        text->setObjectName(QString::fromUtf8(row.textName));
        auto* browse = new QPushButton(QStringLiteral("参照..."), this);
        browse->setObjectName(QString::fromUtf8(row.browseName));
        browse->setAccessibleDescription(QString::fromUtf8(row.caption));
        QLabel* label = BuddyLabel(QString::fromUtf8(row.caption), text, this);
        label->setObjectName(QString::fromUtf8(row.label));
        colors->addWidget(label, i, 0);
        colors->addWidget(text, i, 1);
        colors->addWidget(browse, i, 2);
        *row.text = text;
        *row.browse = browse;
        // The same boxes as Text1 to Text5, kept by index so that SetColorField can find one from
        // its slot.
        fields_[i] = text;
        const int slot = i + 1;
        // ShowColorPicker may return the same picker on every click, so the connection is made
        // unique; otherwise one OK in the picker would call SetColorField once per earlier click.
        // Qt can detect duplicates for a member function but not for a lambda. One connection
        // serves all five rows because the signal carries the slot.
        connect(browse, &QPushButton::clicked, this, [this, slot, text] {
            connect(&ShowColorPicker(editor_, slot, text->text()), &ColorPickerDialog::colorChosen, this,
                    &BodyColorDialog::SetColorField, Qt::UniqueConnection);
        });
        // textChanged also fires for setText, so a code written by SetColorField updates the
        // preview just as typing does.
        connect(text, &QLineEdit::textChanged, this, [this, slot](const QString& code) { ShowPreviewCode(slot, code); });
    }
    colors->setColumnStretch(1, 1);

    Check1 = new QCheckBox(QStringLiteral("背景に画像を使用する"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    fr = new QGroupBox(QStringLiteral("背景の画像のファイル名"), this);
    fr->setObjectName(QStringLiteral("fr"));
    Text6 = new QLineEdit(fr);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setAccessibleName(fr->title());
    Command8 = new QPushButton(QStringLiteral("参照..."), fr);
    Command8->setObjectName(QStringLiteral("Command8"));
    Command8->setAccessibleDescription(fr->title());
    auto* picture = new QHBoxLayout(fr);
    picture->addWidget(Text6, 1);
    picture->addWidget(Command8);

    Command7 = new QPushButton(QStringLiteral("OK"), this);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("キャンセル"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto* top = new QHBoxLayout;
    top->addWidget(Picture1);
    top->addLayout(colors, 1);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(Check1);
    pictureColumn->addWidget(fr);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command7);
    buttons->addWidget(Command1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(pictureColumn, 1);
    bottom->addSpacing(16);
    bottom->addLayout(buttons);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(bottom);

    connect(Check1, &QCheckBox::toggled, this, &BodyColorDialog::Check1_Click);
    connect(Command8, &QPushButton::clicked, this, [this] { BrowseReference(editor_, kPictureFilter, *Text6); });
    connect(Command7, &QPushButton::clicked, this, &BodyColorDialog::Command7_Click);
    connect(Command1, &QPushButton::clicked, this, &BodyColorDialog::Command1_Click);
    // The toggled signal does not fire for the box's initial state, so this call disables the
    // picture controls to match the unticked box.
    Check1_Click();
    FixSize();
}

void BodyColorDialog::SetColorField(int slot, const QString& code)
{
    // Slots outside 1 to 5 are ignored: the picker is shared, and slot 6 belongs to the font
    // dialog.
    if (slot >= 1 && slot <= int(fields_.size()))
        fields_[slot - 1]->setText(code);
}

void BodyColorDialog::ShowPreviewCode(int slot, const QString& code)
{
    // Colour names such as red and short forms such as #F00 count too. While #0000FF is being
    // typed, the preview turns black at #000, stays so through the next two digits, which form no
    // valid code, and turns blue at the last one.
    const QColor color = QColor::fromString(code.trimmed());
    if (!color.isValid())
        return;
    switch (slot) {
    case 1: {
        QPalette palette = Picture1->palette();
        palette.setColor(QPalette::Window, color);
        Picture1->setPalette(palette);
        break;
    }
    case 2: SetTextColor(Label5, color); break;
    case 3: SetTextColor(Label6, color); break;
    case 4: SetTextColor(Label7, color); break;
    case 5: SetTextColor(Label8, color); break;
    default: break;
    }
}

void BodyColorDialog::Check1_Click()
{
    // Disabling keeps the file name in the box.
    const bool on = Check1->isChecked();
    fr->setEnabled(on);
    // A child disabled explicitly stays disabled when its frame is enabled again, so the button
    // and the box have to be switched on here as well as the frame.
    Command8->setEnabled(on);
    Text6->setEnabled(on);
}

QString BodyColorDialog::BodyTag() const
{
    // Either the background picture or the background colour, never both.
    // The values are the user's (UserText): the tag takes the page's case
    // when it is inserted.
    const QString background = Check1->isChecked() ? QStringLiteral("BACKGROUND=\"") + UserText(Text6->text())
                                                   : QStringLiteral("BGCOLOR=\"") + UserText(Text1->text());
    // The first value's closing quote stands at the start of the text that follows it. With the
    // initial settings the attributes read BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF"
    // ALINK="#00FF00" VLINK="#FF0000".
    return QStringLiteral("<BODY ") + background + QStringLiteral("\" TEXT=\"") + UserText(Text2->text())
           + QStringLiteral("\" LINK=\"") + UserText(Text3->text()) + QStringLiteral("\" ALINK=\"")
           + UserText(Text4->text()) + QStringLiteral("\" VLINK=\"") + UserText(Text5->text())
           + QStringLiteral("\">\r\n");
}

void BodyColorDialog::Command7_Click()
{
    // The connection made in OpenBodyColorDialog is direct, so the tag is already inserted, and an
    // automatic page completed, when close runs.
    emit bodyTagChosen(BodyTag());
    close();  // brings the palette back by the tag dialogs' close
}

void BodyColorDialog::Command1_Click()
{
    // Nothing is emitted on this path, so TakeBodyTag does not run and AutoCreating is not reset
    // here.
    close();
    // Cancel shows the palette even when it is switched off.
    ShowPalette(editor_);
}

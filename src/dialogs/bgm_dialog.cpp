/*
 * Builds a small form that asks for a sound file and a play count, and turns the answers into one
 * background-sound tag at the caret. The file box is filled by typing or through BrowseReference,
 * which writes a reference to the chosen file rather than its bare path. The document is changed
 * by OK alone, which reads the controls, inserts the tag and closes; Cancel is wired straight to
 * close. The file name also passes through the editor's shared InputText.
 */
#include "dialogs/bgm_dialog.h"

#include "dialogs/browse_reference.h"
#include "editor/editor.h"
#include "tags/insertion.h"

#include "tags/tag_case.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BgmDialog::BgmDialog(Editor& editor)
    : TagDialog(editor, editor.form7, QStringLiteral("Form7"), QStringLiteral("BGM"), QSize(4395, 2280))
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("参照…"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    Frame1 = new QGroupBox(QStringLiteral("再生回数"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The count is a free text box that starts at 1, so OK without touching it writes LOOP=1.
    Text2 = new QLineEdit(QStringLiteral("1"), Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignRight);
    Text2->setFixedWidth(56);
    Check1 = new QCheckBox(QStringLiteral("エンドレスで鳴らす"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* frameGrid = new QGridLayout(Frame1);
    frameGrid->addWidget(BuddyLabel(QStringLiteral("再生回数"), Text2, Frame1), 0, 0);
    frameGrid->addWidget(Text2, 0, 1);
    frameGrid->setColumnStretch(2, 1);
    frameGrid->addWidget(Check1, 1, 0, 1, 3);

    Command3 = new QPushButton(QStringLiteral("OK"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    // The file row on top; below it the frame on the left and Cancel above
    // OK on the right.
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(BuddyLabel(QStringLiteral("ファイル名："), Text1, this));
    fileRow->addWidget(Text1, 1);
    fileRow->addWidget(Command1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addStretch();
    auto* lower = new QHBoxLayout;
    lower->addWidget(Frame1, 1);
    lower->addLayout(buttons);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fileRow);
    column->addLayout(lower);
    column->addStretch();

    connect(Command1, &QPushButton::clicked, this, &BgmDialog::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &BgmDialog::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    FixSize();
}

void BgmDialog::Command1_Click() { BrowseReference(editor_, kSoundFilter, *Text1); }

void BgmDialog::Command3_Click()
{
    // InputText is shared editor state: InsertTitle stores the title there and TakeBodyTag reads
    // it for the page heading, so this replaces whatever it held.
    editor_.state.InputText = Text1->text();
    // Endless play ignores the count box.
    const QString loop = Check1->isChecked() ? QStringLiteral(" LOOP=INFINITE>")
                                             : QStringLiteral(" LOOP=") + UserText(Text2->text()) + QStringLiteral(">");
    // UserText wraps just the parts the user entered. With song.mid and a count of 3 the
    // attributes come out as SRC="song.mid" LOOP=3; with the endless box ticked the second is
    // LOOP=INFINITE. Both loop variants bring the tag's closing bracket with them.
    InsertAtCaret(editor_,
                  QStringLiteral("<BGSOUND SRC=\"") + UserText(editor_.state.InputText) + QStringLiteral("\"") + loop);
    close();
}

void ShowBgmDialog(Editor& editor)
{
    OpenTagDialogHidingPalette(editor, editor.form7);
}

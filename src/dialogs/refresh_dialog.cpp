/*
 * Writes a refresh META tag with a delay in seconds and, if wanted, the next file to load. The
 * check box governs the file row: Check1_Click enables or disables it, and OK tests the same box
 * before adding the file. The tag goes to the text area through SetSelText, with nothing to wrap
 * and no closing tag. Two entry points open the same dialog, and only the palette's hides the
 * palette.
 */
#include "dialogs/refresh_dialog.h"

#include "dialogs/browse_reference.h"
#include "editor/editor.h"
#include "editor/text_area.h"
#include "tags/tag_case.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RefreshDialog::RefreshDialog(Editor& editor)
    : TagDialog(editor, editor.form10, QStringLiteral("Form10"), QStringLiteral("ダイナミックドキュメント"),
                QSize(4050, 1875))
{
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignRight);
    Text2->setFixedWidth(64);
    Check1 = new QCheckBox(QStringLiteral("次のファイルを読み込む"), this);
    Check1->setObjectName(QStringLiteral("Check1"));

    fr = new QGroupBox(QStringLiteral("ファイル名"), this);
    fr->setObjectName(QStringLiteral("fr"));
    Text1 = new QLineEdit(fr);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(fr->title());
    Command1 = new QPushButton(QStringLiteral("参照..."), fr);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* fileRow = new QHBoxLayout(fr);
    fileRow->addWidget(Text1, 1);
    fileRow->addWidget(Command1);

    Command3 = new QPushButton(QStringLiteral("OK"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    // Seconds on top, the check box below, the frame at the bottom; OK above
    // Cancel on the right.
    auto* secondsRow = new QHBoxLayout;
    secondsRow->addWidget(BuddyLabel(QStringLiteral("時間："), Text2, this));
    secondsRow->addWidget(Text2);
    secondsRow->addWidget(new QLabel(QStringLiteral("秒後"), this));
    secondsRow->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(secondsRow);
    left->addWidget(Check1);
    left->addWidget(fr);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    buttons->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addLayout(buttons);

    // The check box starts unticked, so this call disables the file row before the dialog is
    // shown. Later changes arrive through clicked, which setChecked does not emit.
    Check1_Click();
    connect(Check1, &QCheckBox::clicked, this, &RefreshDialog::Check1_Click);
    connect(Command1, &QPushButton::clicked, this, &RefreshDialog::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &RefreshDialog::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    FixSize();
}

void RefreshDialog::Check1_Click()
{
    // Disabling keeps the file name.
    const bool on = Check1->isChecked();
    // The casts give the braced list one element type, without which the loop does not compile.
    // The box and button are listed beside their frame because a child disabled in its own right
    // stays so when only its parent is enabled.
    for (QWidget* control : {static_cast<QWidget*>(fr), static_cast<QWidget*>(Command1),
                             static_cast<QWidget*>(Text1)})
        control->setEnabled(on);
}

void RefreshDialog::Command1_Click() { BrowseReference(editor_, kPageFilterTwoEntries, *Text1); }

void RefreshDialog::Command3_Click()
{
    // The file name is used only while the box is ticked, whatever text remains in it. With 5
    // seconds and next.html the content is 5;URL=next.html; unticked it is just 5, which makes a
    // browser reload the same page.
    const QString file = Check1->isChecked() ? QStringLiteral(";URL=") + UserText(Text1->text()) : QString();
    // The whole tag is put in page case here, before it reaches the text area, and the typed parts
    // go through UserText first.
    editor_.Text1().SetSelText(TagsInPageCase(editor_, QStringLiteral("<META HTTP-EQUIV=\"Refresh\" CONTENT=\"")
                                                           + UserText(Text2->text()) + file + QStringLiteral("\">")));
    close();
}

// Leaves the palette as it is. Both functions use form10, so a dialog opened by one is found by
// the other.
void ShowRefreshDialog(Editor& editor) { OpenTagDialog<RefreshDialog>(editor, editor.form10); }

void ShowRefreshDialogFromPalette(Editor& editor)
{
    OpenTagDialogHidingPalette(editor, editor.form10);
}

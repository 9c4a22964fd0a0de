/*
 * Builds a link tag from an address, an optional keyword and an optional frame target. The
 * constructor copies a one-line selection into the link text box, and OK then takes one of two
 * paths: with link text it inserts a complete element, without it the current selection is
 * wrapped. Browsing only fills the address box. The address is also left in the editor's shared
 * InputText.
 */
#include "dialogs/link_dialog.h"

#include "dialogs/browse_reference.h"
#include "editor/editor.h"
#include "editor/text_area.h"
#include "tags/insertion.h"
#include "tags/tag_case.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LinkDialog::LinkDialog(Editor& editor)
    : TagDialog(editor, editor.form8, QStringLiteral("Form8"), QStringLiteral("リンク"), QSize(5925, 1590))
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("参照..."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("top"), QStringLiteral("_top")});
    // Adding items to an empty combo box selects the first one. Clearing the index and the edit
    // text makes the box start empty, so no TARGET is written unless the user picks or types one.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    Text4 = new QLineEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    // A selection over several lines does not fit the one-line box; it is
    // left to be wrapped as it stands.
    const QString selected = editor.Text1().SelText();
    if (!selected.contains(u'\n') && !selected.contains(u'\r'))
        Text4->setText(selected);
    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    Command3 = new QPushButton(QStringLiteral("キャンセル"), this);
    Command3->setObjectName(QStringLiteral("Command3"));

    // Target, keyword and frame target rows; browse, OK and Cancel at the
    // right edge, one beside each row.
    auto* grid = new QGridLayout(this);
    grid->addWidget(BuddyLabel(QStringLiteral("リンク先"), Text1, this), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Command1, 0, 2);
    grid->addWidget(BuddyLabel(QStringLiteral("キーワード指定"), Text3, this), 1, 0);
    grid->addWidget(Text3, 1, 1);
    grid->addWidget(Command2, 1, 2);
    grid->addWidget(BuddyLabel(QStringLiteral("フレームのターゲット名"), Combo1, this), 2, 0);
    grid->addWidget(Combo1, 2, 1);
    grid->addWidget(Command3, 2, 2);
    grid->addWidget(BuddyLabel(QStringLiteral("リンクの文字"), Text4, this), 3, 0);
    grid->addWidget(Text4, 3, 1);
    grid->setColumnStretch(1, 1);

    connect(Command1, &QPushButton::clicked, this, &LinkDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LinkDialog::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    FixSize();
}

void LinkDialog::Command1_Click() { BrowseReference(editor_, kPageFilterOneEntry, *Text1); }

void LinkDialog::Command2_Click()
{
    editor_.state.InputText = Text1->text();
    // An empty frame target drops the whole attribute, not just its value.
    const QString frame = Combo1->currentText().isEmpty()
                              ? QString()
                              : QStringLiteral(" TARGET=\"") + UserText(Combo1->currentText()) + QStringLiteral("\"");
    // The number sign is added here, so the keyword is typed without it. Address page.html with
    // keyword sec2 gives HREF="page.html#sec2"; with an empty address it gives "#sec2", a place in
    // the same page.
    const QString keyword = Text3->text().isEmpty() ? QString() : QStringLiteral("#") + UserText(Text3->text());
    const QString open = QStringLiteral("<A HREF=\"") + UserText(editor_.state.InputText) + keyword
                         + QStringLiteral("\"") + frame + QStringLiteral(">");
    // An empty box covers both a selection over several lines and text the user has deleted; in
    // either case the editor's selection supplies the link text. Otherwise the edited text goes in
    // between the two tags.
    if (Text4->text().isEmpty())
        WrapSelection(editor_, open, QStringLiteral("</A>"));
    else
        InsertAtCaret(editor_, open + UserText(Text4->text()) + QStringLiteral("</A>"));
    close();
}

void ShowLinkDialog(Editor& editor)
{
    OpenTagDialogHidingPalette(editor, editor.form8);
}

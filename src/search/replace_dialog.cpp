/*
 * Builds the modeless replace dialog and passes the contents of its two boxes to ReplaceAll or
 * ReplaceAndFindNext. The regular-expression and wrap options are not passed along:
 * BindFindOptions keeps them in the editor's find state, shared with the find dialog.
 * ShowReplaceDialog opens the dialog and fills in the search text on every call.
 */
#include "search/replace_dialog.h"

#include "search/find_dialog.h"
#include "search/replace_all.h"
#include "search/replace_next.h"
#include "editor/editor.h"
#include "editor/text_area.h"

#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidthTwips = 5400;
constexpr int kClientHeightTwips = 1590;

}  // namespace

ReplaceDialog::ReplaceDialog(Editor& editor)
    : TagDialog(editor, editor.form9, QStringLiteral("Form9"), QStringLiteral("置換"),
                QSize(kClientWidthTwips, kClientHeightTwips))
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    auto* label1 = BuddyLabel(QStringLiteral("検索する文字"), text1_, this);
    label1->setObjectName(QStringLiteral("Label1"));
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    auto* label2 = BuddyLabel(QStringLiteral("置換後の文字"), text2_, this);
    label2->setObjectName(QStringLiteral("Label2"));
    command1_ = ButtonWithoutDefault(QStringLiteral("Command1"), QStringLiteral("一括置換"), this);
    command2_ = ButtonWithoutDefault(QStringLiteral("Command2"), QStringLiteral("キャンセル"), this);
    command3_ = ButtonWithoutDefault(QStringLiteral("Command3"), QStringLiteral("置換して次へ(&N)"), this);
    check1_ = new QCheckBox(QStringLiteral("正規表現(&X)"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check2_ = new QCheckBox(QStringLiteral("折り返して検索(&W)"), this);
    check2_->setObjectName(QStringLiteral("Check2"));

    // The labels reach only as far as their boxes.
    PlaceInTwips(label1, 120, 120, 1815, 255);
    PlaceInTwips(text1_, 1440, 120, 1935, 270);
    PlaceInTwips(label2, 120, 600, 2175, 255);
    PlaceInTwips(text2_, 1440, 600, 1935, 270);
    PlaceInTwips(check1_, 120, 1080, 1320, 255);
    PlaceInTwips(check2_, 1440, 1080, 1935, 255);
    PlaceInTwips(command3_, 3600, 120, 1680, 375);
    PlaceInTwips(command1_, 3600, 600, 1680, 375);
    PlaceInTwips(command2_, 3600, 1080, 1680, 375);
    // As placed, both labels would run under their boxes: label2 reaches from 120 to 2295 twips,
    // but its box starts at 1440. Each is cut to end 2 pixels before its buddy, so the boxes must
    // be placed first and every label here needs a buddy. A label that is already shorter keeps
    // its width.
    for (QLabel* label : {label1, label2})
        label->resize(qMin(label->width(), label->buddy()->x() - label->x() - 2), label->height());
    FixDialogSize(this, kClientWidthTwips, kClientHeightTwips);

    // Follows the layout: the boxes, the options, then the buttons from top to bottom, which is
    // not the order of their numbers.
    setTabOrder(text1_, text2_);
    setTabOrder(text2_, check1_);
    setTabOrder(check1_, check2_);
    setTabOrder(check2_, command3_);
    setTabOrder(command3_, command1_);
    setTabOrder(command1_, command2_);

    // Must come after both boxes exist. ReplaceAll reads the regular-expression option from the
    // state, so without this binding a click on the box would have no effect on it.
    BindFindOptions(editor_, *check1_, *check2_);
    // The texts are read at the moment of the click, so later edits count for the next one. The
    // buttons stay enabled with an empty search box; ReplaceAll returns at once in that case.
    connect(command3_, &QPushButton::clicked, this,
            [this] { ReplaceAndFindNext(editor_, text1_->text(), text2_->text()); });
    connect(command1_, &QPushButton::clicked, this,
            [this] { ReplaceAll(editor_, text1_->text(), text2_->text()); });
    connect(command2_, &QPushButton::clicked, this, [this] { close(); });
}

void ReplaceDialog::keyPressEvent(QKeyEvent* e)
{
    // Keys that are not swallowed go directly to QWidget's handler.
    if (!SwallowEnterAndEscape(e))
        QWidget::keyPressEvent(e);
}

void ShowReplaceDialog(Editor& editor)
{
    const QString selected = editor.Text1().SelText();
    const QString proposal = selected.isEmpty() ? editor.state.FindText : selected;
    ReplaceDialog& dialog = OpenTagDialogHidingPalette(editor, editor.form9);
    // Overwrites whatever an already open dialog had in its search box, even with an empty text
    // when nothing is selected and nothing was searched for. The replacement box is not touched
    // here.
    dialog.Text1().setText(proposal);
    dialog.Text1().setFocus(Qt::OtherFocusReason);
}

#include "dialogs/ruby_dialog.h"

#include "editor/editor.h"
#include "editor/text_area.h"
#include "tags/insertion.h"
#include "tags/tag_case.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool IsMultiLine(const QString& text) { return text.contains(u'\n') || text.contains(u'\r'); }

}  // namespace

RubyDialog::RubyDialog(Editor& editor)
    : TagDialog(editor, editor.formRuby, QStringLiteral("FormRuby"), QStringLiteral("ルビ"), QSize(4800, 1800))
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // A selection over several lines is no base text; it stays as it is.
    const QString selected = editor.Text1().SelText();
    if (!IsMultiLine(selected))
        Text1->setText(selected);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* fields = new QGridLayout;
    fields->addWidget(BuddyLabel(QStringLiteral("親文字"), Text1, this), 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(BuddyLabel(QStringLiteral("ふりがな"), Text2, this), 1, 0);
    fields->addWidget(Text2, 1, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addStretch();
    column->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &RubyDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    FixSize();
}

void RubyDialog::Command1_Click()
{
    // A one-line selection is the base text and gives way to the ruby; one
    // over several lines never was, so it is kept and the ruby follows it.
    TextArea& text1 = editor_.Text1();
    if (IsMultiLine(text1.SelText()))
        text1.SetSelStart(text1.SelStart() + text1.SelLength());
    // The tags take the page's case; the base text and the reading go in as typed.
    const QString texts[] = {Text1->text(), Text2->text()};
    InsertAsWritten(editor_,
                    FillAnswers(TagsInPageCase(editor_, u"<RUBY>%1<RP>(</RP><RT>%2</RT><RP>)</RP></RUBY>"), texts));
    close();
}

void ShowRubyDialog(Editor& editor)
{
    RubyDialog& dialog = OpenTagDialogHidingPalette(editor, editor.formRuby);
    // With a base text to start from, the reading is what is left to type.
    (dialog.Text1->text().isEmpty() ? dialog.Text1 : dialog.Text2)->setFocus();
}

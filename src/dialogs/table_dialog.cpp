/*
 * Turns the values of a small form into the HTML text of a table and inserts it at the caret. The
 * constructor builds the controls, lays them out and then fixes the size; BuildTable only reads
 * the controls and returns the text with the offset of its first cell. Confirm inserts that text,
 * moves the caret by that offset and closes the window. ShowTableDialog hides the palette first,
 * and the base class calls RestoreToolbox when the window closes.
 */
#include "dialogs/table_dialog.h"

#include "editor/editor.h"
#include "editor/palette_visibility.h"
#include "editor/text_area.h"
#include "tags/insertion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The bound holds for rows and columns alike, so the largest table has 50 * 50 = 2500 cells.
constexpr int kMaxCells = 50;
constexpr int kDefaultCells = 3;

QSpinBox* CountBox(int minimum, int maximum, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // The range comes before the value, because setValue clamps to the range in force.
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace

TableDialog::TableDialog(Editor& editor)
    : TagDialog(editor, editor.formTable, QStringLiteral("FormTable"), QStringLiteral("表の作成"),
                QSize(4200, 1800))
{
    Rows = CountBox(1, kMaxCells, kDefaultCells, this);
    Rows->setObjectName(QStringLiteral("Rows"));
    Columns = CountBox(1, kMaxCells, kDefaultCells, this);
    Columns->setObjectName(QStringLiteral("Columns"));
    HeadingRow = new QCheckBox(QStringLiteral("見出しの行"), this);
    HeadingRow->setObjectName(QStringLiteral("HeadingRow"));
    Border = new QCheckBox(QStringLiteral("枠線"), this);
    Border->setObjectName(QStringLiteral("Border"));
    Border->setChecked(true);
    BorderWidth = CountBox(0, 100, 1, this);
    BorderWidth->setObjectName(QStringLiteral("BorderWidth"));
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(BuddyLabel(QStringLiteral("行数"), Rows, this), 0, 0);
    grid->addWidget(Rows, 0, 1);
    grid->addWidget(BuddyLabel(QStringLiteral("列数"), Columns, this), 1, 0);
    grid->addWidget(Columns, 1, 1);
    grid->addWidget(HeadingRow, 2, 0, 1, 2);
    auto* borderRow = new QHBoxLayout;
    borderRow->addWidget(Border);
    borderRow->addWidget(BuddyLabel(QStringLiteral("太さ"), BorderWidth, this));
    borderRow->addWidget(BorderWidth);
    borderRow->addStretch();
    grid->addLayout(borderRow, 3, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    buttons->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addLayout(grid, 1);
    row->addLayout(buttons);

    // toggled fires only on a change, so the starting states must agree by themselves: Border is
    // checked and BorderWidth is enabled.
    connect(Border, &QCheckBox::toggled, BorderWidth, &QWidget::setEnabled);
    connect(Ok, &QPushButton::clicked, this, &TableDialog::Confirm);
    connect(Cancel, &QPushButton::clicked, this, &QWidget::close);
    // FixSize measures the installed layout, so it must come after the controls are laid out.
    FixSize();
}

TableDialog::Table TableDialog::BuildTable() const
{
    // An unchecked border leaves the attribute out, while a checked one with width 0 writes
    // BORDER="0".
    const QString border = Border->isChecked()
                               ? QStringLiteral(" BORDER=\"%1\"").arg(BorderWidth->value())
                               : QString();
    Table table{QStringLiteral("<TABLE") + border + QStringLiteral(">\r\n"), -1};
    for (int r = 0; r < Rows->value(); ++r) {
        const bool heading = r == 0 && HeadingRow->isChecked();
        const QString open = heading ? QStringLiteral("<TH>") : QStringLiteral("<TD>");
        const QString close = heading ? QStringLiteral("</TH>") : QStringLiteral("</TD>");
        table.text += QStringLiteral("<TR>");
        for (int c = 0; c < Columns->value(); ++c) {
            table.text += open;
            // Only the first cell sets the offset. Rows and Columns are at least 1, so -1 never
            // leaves this method. With a border of 1 and no heading row the offset is 20 + 4 + 4 =
            // 28.
            if (table.firstCell < 0)
                table.firstCell = table.text.size();
            table.text += close;
        }
        table.text += QStringLiteral("</TR>\r\n");
    }
    table.text += QStringLiteral("</TABLE>\r\n");
    return table;
}

void TableDialog::Confirm()
{
    const Table table = BuildTable();
    TextArea& text1 = editor_.Text1();
    // Read before the insertion, which can move the caret.
    const qsizetype start = text1.SelStart();
    InsertAtCaret(editor_, table.text);
    text1.SetSelStart(start + DocumentLength(editor_, QStringView(table.text).first(table.firstCell)));
    close();
}

void ShowTableDialog(Editor& editor)
{
    HidePalette(editor);
    OpenTagDialog<TableDialog>(editor, editor.formTable);
}

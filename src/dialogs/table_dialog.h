#pragma once

#include "dialogs/tag_dialog.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

// The table dialog "表の作成": a whole table in one step. Rows and columns
// (1 to 50), an optional heading row of <TH> cells and an optional border
// with its width; OK inserts the table at the caret, one row to a line, and
// leaves the caret in the first cell.
class TableDialog : public TagDialog {
    Q_OBJECT
public:
    explicit TableDialog(Editor& editor);

    // The table the controls describe, and the length of its text before
    // the first cell's content.
    struct Table {
        QString text;
        qsizetype firstCell;
    };
    Table BuildTable() const;

    QSpinBox* Rows;
    QSpinBox* Columns;
    QCheckBox* HeadingRow;
    QCheckBox* Border;
    QSpinBox* BorderWidth;
    QPushButton* Ok;
    QPushButton* Cancel;

private:
    void Confirm();
};

// Hides the palette and shows the table dialog (brought forward when open).
void ShowTableDialog(Editor& editor);

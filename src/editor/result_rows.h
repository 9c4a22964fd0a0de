#pragma once

#include <QAbstractTableModel>

class QString;
class QTreeView;
class QWidget;

// The rows of a dock's results (the check's messages, the site search's
// hits): a table model whose rows are appended in batches and cleared whole.
class ResultRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void Reset();
    void BeginAppend(int first, int last);
    void EndAppend();
};

// The view of such rows: a flat list of whole rows, one selected at a time,
// read only, its last column stretched. The caller sets the other widths.
QTreeView* NewResultRowsView(ResultRowsModel* model, const QString& name, const QString& accessibleName,
                             QWidget* parent);

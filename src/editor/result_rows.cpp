/*
 * Opens the model's protected reset and insert notifications to outside callers, and builds the
 * tree view that lists the rows.
 */
#include "editor/result_rows.h"

#include <QHeaderView>
#include <QTreeView>

void ResultRowsModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// Both ends are inclusive: 3 rows after 10 are BeginAppend(10, 12), with the rows stored before
// EndAppend.
void ResultRowsModel::BeginAppend(int first, int last) { beginInsertRows(QModelIndex(), first, last); }

void ResultRowsModel::EndAppend() { endInsertRows(); }

QTreeView* NewResultRowsView(ResultRowsModel* model, const QString& name, const QString& accessibleName,
                             QWidget* parent)
{
    auto* view = new QTreeView(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setModel(model);
    view->setRootIsDecorated(false);
    // Spares the view measuring each row, so all rows must share one height.
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(true);
    return view;
}

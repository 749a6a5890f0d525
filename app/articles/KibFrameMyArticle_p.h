#pragma once

#include "DataSetModel.h"
#include "KibFrameMyArticle.h"

#include <QDrag>
#include <QTableView>
#include <functional>

// A grid view whose rows leave as the pane's own drag objects.
class TKibDragGridView final : public QTableView {
public:
    using QTableView::QTableView;
    std::function<QMimeData*()> DragData;

protected:
    void startDrag(Qt::DropActions actions) override {
        QMimeData* data = DragData ? DragData() : nullptr;
        if (!data)
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        (void)drag->exec(actions);
    }
};

// Makes the row the view's only selected and current row. The view's own
// selectRow and setCurrentIndex follow the held keys (Ctrl toggles), so a
// view shown while the user holds Ctrl would otherwise lose its selection.
inline void SelectOnlyRow(QTableView& view, int row) {
    const QModelIndex index = view.model()->index(row, 0);
    view.selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// One grid view of the grid page: its fields, captions and key, and the
// model while a data set is bound.
struct TframMyArticle::TGridView {
    QTableView* Widget = nullptr;
    QStringList Fields;
    QStringList Captions;
    QString Key;
    TClientDataSet* DataSet = nullptr;
    std::unique_ptr<TDataSetModel> Model;
};

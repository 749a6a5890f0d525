#pragma once

#include "JovForms.h"

#include <QString>
#include <cstdint>

class QLabel;
class QTreeView;
class TClientDataSet;
class TDataSetTreeModel;

// Picks the collection that the selected articles move to, on the articles
// module's collection choice list.
class TfrmKibDlgChangeCollection : public TfrmJovDialog {
public:
    // The data set must outlive the dialog.
    explicit TfrmKibDlgChangeCollection(TClientDataSet& collections, QWidget* parent = nullptr);

    // Moves the list to the collection and shows the dialog modally.
    int Execute(int32_t collectionId);

    [[nodiscard]] int32_t ChosenId() const { return chosenId_; }
    [[nodiscard]] QString ChosenName() const { return chosenName_; }
    [[nodiscard]] int32_t ChosenType() const { return chosenType_; }
    [[nodiscard]] QTreeView* Tree() const { return tree_; }

    // The picture index of a node by its type.
    [[nodiscard]] static int NodeImageIndex(int type);

private:
    void FocusChanged();
    void FocusCursorRow();

    TClientDataSet& collections_;
    TDataSetTreeModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* title_ = nullptr;
    int32_t startId_ = 0;
    int32_t chosenId_ = 0;
    QString chosenName_;
    int32_t chosenType_ = 0;
};

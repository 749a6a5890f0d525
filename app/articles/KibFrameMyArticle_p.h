#pragma once

#include "DataSetModel.h"
#include "KibFrameMyArticle.h"

#include <QTableView>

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

#pragma once

#include "DataSetModel.h"

// A grid model whose column captions are the form's, not the field names.
class TKibCaptionedDataSetModel final : public TDataSetModel {
public:
    TKibCaptionedDataSetModel(TClientDataSet& dataSet, QStringList fieldNames, QStringList captions)
        : TDataSetModel(dataSet, std::move(fieldNames)), captions_(std::move(captions)) {}

    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < captions_.size())
            return captions_[section];
        return TDataSetModel::headerData(section, orientation, role);
    }

private:
    QStringList captions_;
};

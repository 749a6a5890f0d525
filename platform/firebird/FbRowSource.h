#pragma once

#include "DataSet.h"

class TFbQuery;

// Hands the rows of an open select to a data set, from the current row on.
// Column types are left to the data set's declared fields.
class TFbQueryRowSource final : public IRowSource {
public:
    explicit TFbQueryRowSource(TFbQuery& query) : query_(query) {}
    [[nodiscard]] QList<TSourceColumn> Columns() const override;
    [[nodiscard]] bool NextRow(QVariantList& values) override;

private:
    TFbQuery& query_;
};

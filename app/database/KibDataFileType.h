#pragma once

#include "DataSet.h"

#include <memory>

class TdmTavrickDB;

// The known file extensions of the open store.
class TdmFileType {
public:
    explicit TdmFileType(TdmTavrickDB* database = nullptr);
    void Initialize();
    void LoadFileTypes();

    TClientDataSet cdsFileType{QStringLiteral("cdsFileType")};

private:
    TdmTavrickDB* database_;
};

[[nodiscard]] TdmFileType* dmFileType();
void SetdmFileType(std::unique_ptr<TdmFileType> module);

// The unique-name operation for new rows.
class TdmCommon {
public:
    // Base, a blank and the smallest n >= 1 that no row of DataSet (nor of
    // Second, when given and not empty) holds exactly in FieldName.
    [[nodiscard]] QString MakeUniqueName(TClientDataSet& DataSet, TClientDataSet* Second,
                                         const QString& BaseName, const QString& FieldName);
};

[[nodiscard]] TdmCommon* dmCommon();
void SetdmCommon(std::unique_ptr<TdmCommon> module);

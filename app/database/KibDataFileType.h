#pragma once

#include "DataSet.h"

#include <memory>

class QAbstractItemView;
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

// The unique-name operation for new rows and the tree hit test of the
// drag-and-drop handlers.
class TdmCommon {
public:
    // Whether the point, in the view's viewport coordinates, is on a node.
    [[nodiscard]] bool IsOverTreeNode(const QAbstractItemView* Tree, int X, int Y) const;

    // Base, a blank and the smallest n >= 1 that no row of DataSet (nor of
    // Second, when given and not empty) holds exactly in FieldName.
    [[nodiscard]] QString MakeUniqueName(TClientDataSet& DataSet, TClientDataSet* Second,
                                         const QString& BaseName, const QString& FieldName);
};

[[nodiscard]] TdmCommon* dmCommon();
void SetdmCommon(std::unique_ptr<TdmCommon> module);

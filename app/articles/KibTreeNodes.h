#pragma once

#include "DataSet.h"

#include <QIcon>
#include <cstdint>

// Helpers that the three navigation trees (categories, article tags, photo
// tags) share for their node tables.

// Types of a node as a mask: bit n hides type n.
using TKibNodeTypeMask = uint16_t;

inline constexpr int kKibTreeRootId = -1;
inline constexpr int kKibTreeGroupId = -3;  // the parent of the user's items
// The product word on the root of every navigation tree.
inline constexpr const char* kKibTreeRootCaption = "Pennolo";

// Declares the node fields: Id, Pid, the name field (50 characters), the
// type field, Selection and, when asked, SortControl.
void AddTreeNodeFields(TClientDataSet& table, const QString& nameField, const QString& typeField,
                       bool sortControl);
// Appends one row from field values by name.
void AppendTreeNode(TClientDataSet& table, const QVariantMap& values);
// Every row of the source cursor as a map of field values.
[[nodiscard]] QList<QVariantMap> TreeNodeRows(TClientDataSet& source);
// The filter text that hides each type in the mask: "Field <> n and ...".
[[nodiscard]] QString TypeMaskFilter(const QString& typeField, TKibNodeTypeMask mask, int lastType);
// A picture of the program's 16 by 16 list, none when it has no such image.
[[nodiscard]] QVariant TreeNodeIcon(int imageIndex);
[[nodiscard]] QIcon DeleteGlyph();

// Keeps a cursor's position for a scope; a row that went leaves the cursor
// where it is.
class TKibKeepPosition {
public:
    explicit TKibKeepPosition(TClientDataSet& dataSet)
        : dataSet_(dataSet), row_(dataSet.GetBookmark()) {}
    ~TKibKeepPosition();
    TKibKeepPosition(const TKibKeepPosition&) = delete;
    TKibKeepPosition& operator=(const TKibKeepPosition&) = delete;

private:
    TClientDataSet& dataSet_;
    TBookmark row_;
};

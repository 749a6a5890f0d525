#pragma once

#include "DataSet.h"

#include <QIcon>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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

// Finds a node, leaving the cursor on it.
using TKibNodeLocate = std::function<bool(TClientDataSet& cursor)>;

// Takes a node out of a module's table and, when it was there, out of every
// unbound copy; then the group node the same way once the table holds no
// node of the item type.
void RemoveTreeNode(TClientDataSet& table, const QList<TClientDataSet*>& copies,
                    const QString& typeField, int itemType, const TKibNodeLocate& node,
                    const TKibNodeLocate& group);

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

// The views a tree module hands out and owns: each is told when a batch of
// changes begins and ends, and asked to refresh after one that added nodes.
template <class TView>
class TKibTreeViews {
public:
    TView* Add(std::unique_ptr<TView> view) {
        views_.push_back(std::move(view));
        return views_.back().get();
    }

    void Remove(const TView* view) {
        const auto it = std::find_if(views_.begin(), views_.end(),
                                     [&](const auto& v) { return v.get() == view; });
        if (it != views_.end())
            views_.erase(it);
    }

    void BeginUpdate() {
        for (const auto& v : views_)
            v->BeginUpdate();
    }

    void EndUpdate(bool refresh) {
        for (const auto& v : views_) {
            v->EndUpdate();
            if (refresh && v->OnRefresh)
                v->OnRefresh();
        }
    }

    // The rows of every unbound view, as copyOf gives them.
    template <class TCopyOf>
    [[nodiscard]] QList<TClientDataSet*> UnboundCopies(TCopyOf copyOf) const {
        QList<TClientDataSet*> copies;
        for (const auto& v : views_) {
            if (!v->Bound())
                copies.append(&copyOf(*v));
        }
        return copies;
    }

    [[nodiscard]] auto begin() const { return views_.begin(); }
    [[nodiscard]] auto end() const { return views_.end(); }

private:
    std::vector<std::unique_ptr<TView>> views_;
};

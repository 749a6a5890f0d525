/*
 * Declares the category tree module and the views its users work with. The module holds the shared
 * table and the controllers. A controller does not change the tree's nodes itself but asks through
 * OnAdd and OnDelete, which CreateController wires to the module.
 */
#pragma once

#include "DataSet.h"
#include "KibTreeNodes.h"
#include "LannixArticleIntf.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

// One view of the category tree (see the article tag controller for bound
// and unbound views). A new controller hides every node until its user sets
// a filter.
class TVeyCategoryDataController {
public:
    using TAddEvent = std::function<void(const QString& name, int type, int& id, bool selection)>;
    using TDeleteEvent = std::function<void(int id)>;
    // Node types in the tree are 0 for the root, 1 for "Uncategorized", 2 for the group and 3 for
    // a user's category. Only type 3 can be toggled or added from a view.
    static constexpr int kItemType = 3;
    // Negative, so it cannot meet the id of a newly added category, which AddCategory accepts only
    // above 0.
    static constexpr int kUncategorizedId = -2;

    TVeyCategoryDataController(TClientDataSet& shared, bool bound);
    ~TVeyCategoryDataController();
    TVeyCategoryDataController(const TVeyCategoryDataController&) = delete;
    TVeyCategoryDataController& operator=(const TVeyCategoryDataController&) = delete;

    int AddItem(const QString& name, bool selectNew);
    void DeleteFocused();
    void FocusId(int id);
    [[nodiscard]] int GetFocusedId();
    [[nodiscard]] QString GetFocusedName();
    [[nodiscard]] int GetFocusedType();
    [[nodiscard]] bool GetFocusedSelection();
    void GetSelectedItems(TJovArticleCategoryInfoArray& items);
    void SetSelectedItems(const TJovArticleCategoryInfoArray& items);
    void SelectId(int id);
    void ToggleFocusedSelection();
    void SetTypeMask(TKibNodeTypeMask mask);
    void SetShowAllTypes(bool value);
    void SetShowRoot(bool value);
    [[nodiscard]] bool IsEmpty() const;
    bool GetNodeInfo(int id, TJovArticleCategoryInfoRec& info);
    void SavePosition();
    void RestorePosition();
    void BeginUpdate();
    void EndUpdate();

    [[nodiscard]] bool Bound() const { return bound_; }
    [[nodiscard]] TClientDataSet& View() { return view_; }
    [[nodiscard]] TClientDataSet& Copy() { return own_; }

    // The handler answers through id, where a value above 0 means the node is in the tree. While
    // no handler is set, AddItem returns 0.
    TAddEvent OnAdd;
    TDeleteEvent OnDelete;
    std::function<void()> OnRefresh;

private:
    bool bound_;
    // Filled only for an unbound controller. It is declared before view_, so the clone is
    // destroyed before the table it was made from.
    TClientDataSet own_{QStringLiteral("cdsCategoryOwn")};
    TClientDataSet view_{QStringLiteral("cdsCategoryView")};
    TKibNodeTypeMask mask_ = 0;
    TBookmark saved_ = 0;
};

// The category tree: root, "Uncategorized", and "All Categories" over the
// user's categories while there are any.
class TdmArticleCategory {
public:
    TdmArticleCategory();
    ~TdmArticleCategory();
    TdmArticleCategory(const TdmArticleCategory&) = delete;
    TdmArticleCategory& operator=(const TdmArticleCategory&) = delete;

    TVeyCategoryDataController* CreateController(bool bound);
    void RemoveController(TVeyCategoryDataController* controller);
    void BeginUpdate();
    void EndUpdate(bool refresh);
    void AddNode(int id, int pid, const QString& name, int type, bool selection);
    void RemoveNode(int id);
    [[nodiscard]] bool NodeExists(int id);
    [[nodiscard]] int FindCategoryId(const QString& name);
    void AddCategory(const QString& name, int type, int& id, bool selection);
    void DeleteCategory(int id);
    void Reload();
    void SavePositions();
    void RestorePositions();

    TClientDataSet cdsArticleCategory{QStringLiteral("cdsArticleCategory")};
    // Lookup cursor: each search moves it, so its position means nothing between calls.
    TClientDataSet cdsArticleCategoryProcess{QStringLiteral("cdsArticleCategoryProcess")};

private:
    // Declared after the tables, so the controllers and their clones are destroyed before the
    // shared table.
    TKibTreeViews<TVeyCategoryDataController> controllers_;
    TBookmark saved_ = 0;
};

// Null until a module is set, and again once null has been set.
[[nodiscard]] TdmArticleCategory* dmArticleCategory();
void SetdmArticleCategory(std::unique_ptr<TdmArticleCategory> module);

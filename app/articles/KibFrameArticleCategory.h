/*
 * Declares a widget that shows one category controller in a tree and reports focus, selection and
 * context clicks through optional callbacks. A host constructs it, sets the callbacks and calls
 * BindFields to attach the data; the Show switches can be changed before or after that.
 */
#pragma once

#include "KibDataArticleCategory.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QMouseEvent;
class TJebDBTreeList;
class TJovThemeClient;

// The tree list of one category controller: the library's category view,
// the library frame's category grid and the publishing category picker.
class TframArticleCategory : public QWidget {
public:
    // Column numbers of the tree. The column names and the bound fields in the source file are
    // lists in this same order, so a new column has to be added in all three places.
    enum { colName, colSelection, colDelete, colDeleteHidden, colType, colId };

    TframArticleCategory(QWidget* owner, bool bound, TdmArticleCategory* module = nullptr);
    ~TframArticleCategory() override;

    void BindFields();
    int AddCategory(const QString& name);
    void DeleteFocusedCategory();
    void FocusCategory(int id);
    [[nodiscard]] int GetFocusedId();
    [[nodiscard]] QString GetFocusedName();
    [[nodiscard]] int GetFocusedType();
    [[nodiscard]] bool IsFocusedFixedNode();
    void GetSelectedCategories(TJovArticleCategoryInfoArray& categories);
    void SetSelectedCategories(const TJovArticleCategoryInfoArray& categories);
    [[nodiscard]] QModelIndex GetFocusedNode() const;
    [[nodiscard]] int GetFocusedIndex() const;
    void FullExpand();
    void Refresh();
    void SetShowAllNodes(bool value);
    void SetShowRoot(bool value);
    void SetShowSelection(bool value);
    void SetShowDeleteColumn(bool value);
    void SetShowHeaders(bool value);

    [[nodiscard]] TVeyCategoryDataController* Controller() const { return controller_; }
    [[nodiscard]] TJebDBTreeList* cxdbtlCategoryView() const { return tree_; }
    [[nodiscard]] bool ShowAllNodes() const { return showAll_; }
    [[nodiscard]] bool ShowRoot() const { return showRoot_; }

    // Raised with the focused node's data after its selection changes, whether by the check box or
    // by a click elsewhere in the row.
    std::function<void(int id, const QString& name, bool selection)> OnSelectionChanged;
    std::function<void(int id, const QString& name)> OnFocusedChanged;
    // The focused node's type when a node is under the pointer.
    std::function<void(std::optional<int> type, int x, int y)> OnContextPopup;

private:
    void ApplySwitches();
    void RaiseSelectionChanged();
    void NodeClicked(const QModelIndex& index);
    void MouseUp(QMouseEvent* event);

    // Not owned, and neither is the controller, which the destructor returns to this module.
    TdmArticleCategory* module_;
    TVeyCategoryDataController* controller_ = nullptr;
    TJebDBTreeList* tree_ = nullptr;
    // Destroyed with the members, before QWidget deletes the tree that the theme callback writes
    // to.
    std::unique_ptr<TJovThemeClient> theme_;
    bool showAll_ = false;
    bool showRoot_ = false;
    bool showSelection_ = false;
    bool showDelete_ = false;
    bool showHeaders_ = false;
};

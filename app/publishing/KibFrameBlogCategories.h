#pragma once

#include "KibDataBlogListCategory.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QModelIndex;
class QPushButton;
class QFrame;
class TJebDBTreeList;
class TJovThemeClient;
struct TJovThemeInfoRec;

// What the frame asks of the program; each answers no while empty.
struct TKibBlogCategoriesHooks {
    std::function<bool(int32_t hostId)> HostSupportsCategories;
    std::function<bool()> HasBlogAccount;
    // The blog-account wizard for a new account.
    std::function<void(QWidget* owner)> RunAccountWizard;
};

// The blog-category tree over its own copy of the module's rows, with a tick
// column for categories and a way to add a category to a blog.
class TframBlogCategories : public QWidget {
public:
    enum { colName, colPid, colSelected, colType, colId };

    explicit TframBlogCategories(QWidget* owner, TdmBlogListCategory* module = nullptr,
                                 TKibBlogCategoriesHooks hooks = {});
    ~TframBlogCategories() override;

    void BindTree();
    void BeginUpdate();
    void EndUpdate();
    void SetViewKind(uint8_t kind, int32_t blogId);
    void SetSelections(const TJovBlogCategoryArray& categories);
    void GetSelectedCategories(int32_t blogId, TJovBlogCategoryArray& categories);
    [[nodiscard]] bool CanAddCategory(int32_t blogId);
    bool AddCategory();
    void FullExpand();
    void SetShowRoot(bool value);
    void SetShowSelection(bool value);
    void GetFocusedRow(TVeyBlogListCategoryTreeListRec& row);
    [[nodiscard]] int32_t GetTargetBlogId();
    void NotifySelectionChanged();
    void ApplyTheme(const TJovThemeInfoRec& theme);

    [[nodiscard]] uint8_t ViewKind() const { return viewKind_; }
    [[nodiscard]] int32_t BlogId() const { return blogId_; }
    [[nodiscard]] TVeyBlogListCategoryDataController* Controller() const { return controller_; }
    [[nodiscard]] TJebDBTreeList* cxdbtlBlogCategories() const { return tree_; }
    [[nodiscard]] QFrame* lmdpnfNoBlogAccount() const { return noAccount_; }

    std::function<void(int32_t id, const QString& name, bool ticked)> OnSelectionChanged;
    std::function<void(const TVeyBlogListCategoryTreeListRec& row)> OnNodeSelected;
    // The module rebuilt the rows; ticks are gone.
    std::function<void()> OnDataReloaded;

    // The tree list's click on a row (also what a mouse click runs).
    void NodeClicked(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] const TKibBlogCategoriesHooks& Hooks() const { return hooks_; }
    void DataChanged(bool empty);
    void CentreNoAccountPanel();

    TdmBlogListCategory* module_;
    TVeyBlogListCategoryDataController* controller_ = nullptr;
    TJebDBTreeList* tree_ = nullptr;
    QFrame* noAccount_ = nullptr;
    QLabel* lblNoBlogAccounts_ = nullptr;
    QPushButton* btnSetup_ = nullptr;
    std::unique_ptr<TJovThemeClient> theme_;
    uint8_t viewKind_ = 0;
    int32_t blogId_ = 0;
    bool showRoot_ = false;
    bool showSelection_ = true;
    TKibBlogCategoriesHooks hooks_;
};

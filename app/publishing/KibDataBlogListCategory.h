#pragma once

#include "LannixBlogListIntf.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TClientDataSet;
class TdmBlogListCategory;

// Node types of the category tree.
namespace BlogCategoryType {
inline constexpr int16_t Top = 0;
inline constexpr int16_t DefaultGroup = 1;
inline constexpr int16_t ByBlogGroup = 2;
inline constexpr int16_t WebDiaryAccount = 3;
inline constexpr int16_t WebDiaryBlog = 4;
inline constexpr int16_t Account = 5;
inline constexpr int16_t Blog = 6;
inline constexpr int16_t Placeholder = 7;
inline constexpr int16_t Category = 8;
}  // namespace BlogCategoryType

inline constexpr int32_t kBlogCategoryTopId = 1000001;
inline constexpr int32_t kBlogCategoryDefaultId = 1000002;
inline constexpr int32_t kBlogCategoryByBlogId = 1000003;
inline constexpr int32_t kBlogCategoryFirstPlaceholderId = 1100001;

// One view's window onto the category tree: a second cursor on the module's
// rows (shared), or an own copy of them with its own ticks. UI thread only.
class TVeyBlogListCategoryDataController {
public:
    TVeyBlogListCategoryDataController(bool shared, TClientDataSet& source);
    ~TVeyBlogListCategoryDataController();
    TVeyBlogListCategoryDataController(const TVeyBlogListCategoryDataController&) = delete;
    TVeyBlogListCategoryDataController& operator=(const TVeyBlogListCategoryDataController&) =
        delete;

    [[nodiscard]] bool Shared() const { return shared_; }
    // What a tree list binds to: key "Id", parent "Pid", image "ImageIndex".
    [[nodiscard]] TClientDataSet& DataSet() { return *data_; }

    void SetTypeFilter(uint16_t types);
    void SetBlogFilter(int32_t blogId);
    void GetRow(int32_t id, TVeyBlogListCategoryTreeListRec& row);
    void GetFocusedRow(TVeyBlogListCategoryTreeListRec& row);
    void LocateFirstChild(int32_t id);
    [[nodiscard]] bool HasCategories(int32_t blogId);
    void GetSelectedCategories(int32_t blogId, TJovBlogCategoryArray& categories);
    void SetSelections(const TJovBlogCategoryArray& categories);
    void SetSelection(int32_t id, bool value);
    void ToggleSelection();
    void RememberFocus();
    void RestoreFocus();

    std::function<void(bool empty)> OnDataChanged;
    std::function<void(const TVeyBlogListCategoryTreeListRec& row)> OnFocusLost;

    // The module's side: one appended row, and the start and end of a rebuild.
    void AppendRow(const TVeyBlogListCategoryTreeListRec& row, int32_t imageIndex);
    // Replaces every row with these, in the own copy's column order.
    void LoadRows(const QList<QVariantList>& rows);
    void DisableControls();
    void EnableControls();

private:
    [[nodiscard]] int32_t FocusedId();
    void Refocus(int32_t id);
    void ApplyFilter();
    [[nodiscard]] bool Passes(TClientDataSet& row) const;

    bool shared_;
    std::unique_ptr<TClientDataSet> data_;
    uint16_t typeFilter_ = 0;
    // Each blog filter narrows the type filter further.
    std::vector<int32_t> blogFilters_;
    int32_t focusedId_ = 0;
};

// Sources the module reads beside the store; each is skipped while empty.
struct TKibBlogCategoryNeighbours {
    std::function<int32_t(int32_t accountId)> BlogIconIndex;
};

// The categories of every blog of every account as one tree, with its
// views. Rebuilt by ReloadCategories; UI thread only.
class TdmBlogListCategory {
public:
    TdmBlogListCategory();
    ~TdmBlogListCategory();
    TdmBlogListCategory(const TdmBlogListCategory&) = delete;
    TdmBlogListCategory& operator=(const TdmBlogListCategory&) = delete;

    [[nodiscard]] TClientDataSet& cdsBlogListCategory() { return *data_; }
    [[nodiscard]] TKibBlogCategoryNeighbours& Neighbours() { return neighbours_; }

    void ReloadCategories();
    // One reload once the events queued now are handled, however often it is
    // asked for until then: publishes that end together reload once, after
    // their completions. Reaches the module through dmBlogListCategory().
    void ReloadCategoriesSoon();
    // Stores a new category of the record's blog; on success its id is in
    // the record and the row in every view.
    bool AddCategory(TJovBlogCategoryRec& category);
    [[nodiscard]] TVeyBlogListCategoryDataController* CreateController(bool shared);
    void RemoveController(TVeyBlogListCategoryDataController* controller);
    [[nodiscard]] int ControllerCount() const { return static_cast<int>(controllers_.size()); }
    void AddRow(int32_t id, int32_t pid, bool selection, int16_t type, const QString& name,
                const QString& serverId, int32_t blogListId);

    struct TTreeRow;

private:
    [[nodiscard]] int32_t ImageIndexOf(int16_t type, int32_t id) const;
    void AppendTreeRow(std::vector<TTreeRow>& rows, QHash<int32_t, size_t>& firstOfId, int32_t id,
                       int32_t pid, int16_t type, const QString& name, const QString& serverId,
                       int32_t blogListId) const;
    void AppendFixedRows(std::vector<TTreeRow>& rows, QHash<int32_t, size_t>& firstOfId) const;
    void AppendStoredRows(ILannixBlogList& list, std::vector<TTreeRow>& rows,
                          QHash<int32_t, size_t>& firstOfId) const;
    [[nodiscard]] std::vector<TTreeRow> WithPlaceholders(std::vector<TTreeRow> rows) const;
    void LoadOwnCopies(const std::vector<TTreeRow>& rows);

    std::unique_ptr<TClientDataSet> data_;
    std::unique_ptr<TClientDataSet> process_;
    std::vector<std::unique_ptr<TVeyBlogListCategoryDataController>> controllers_;
    TKibBlogCategoryNeighbours neighbours_;
    int32_t focusedId_ = 0;
    bool reloadPending_ = false;
};

[[nodiscard]] TdmBlogListCategory* dmBlogListCategory();
void SetdmBlogListCategory(std::unique_ptr<TdmBlogListCategory> module);

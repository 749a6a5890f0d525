#pragma once

#include "KibDataMyArticle.h"
#include "LannixBlogListIntf.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class TJebDBTreeList;
class IKibPublishing;

// The focused node as the tree reports it; empty while no account is listed.
struct TVeyFocusedBlogList {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString Name;
    uint8_t NodeType = 0;
    uint8_t SupportNewMedia = 0;
    int32_t Extra = 0;
};

struct TKibBlogListTreeViewOptions {
    bool ColumnHeaders = true;
    bool Border = true;
    bool RootLines = true;
    bool ClickToggles = false;             // a click on a blog row toggles its check
    bool AccountClickFocusesBlog = false;  // a click on an account focuses its first blog
    bool SelectOnlyBlog = false;           // a single listed blog is checked
    bool ExpandOnRefresh = true;
};

// The user's accounts and blogs as a tree over a blog-list data controller
// taken from the article data module; blogs can be checked when the
// selection column is shown.
class TframSelectBlogListTree : public QWidget {
public:
    explicit TframSelectBlogListTree(QWidget* owner = nullptr, int storageKind = 0);
    ~TframSelectBlogListTree() override;

    void SetViewOptions(const TKibBlogListTreeViewOptions& options);
    // 2 all nodes, 3 accounts and blogs with their sub-nodes, 7 publishable
    // blogs with their accounts, 10 accounts and blogs; see the data
    // controller's view kinds. Kinds 0 and 4 to 6 change nothing.
    void SetListKind(uint8_t kind);
    void SetSelectionColumnVisible(bool visible);
    void SetNewMediaColumnVisible(bool visible);
    // The schedule column and its two buttons; a double-click on a blog then
    // opens the time-to-publish dialog.
    void SetScheduleColumnsVisible(bool visible);
    // The time-to-publish dialog for the focused blog, applied on OK.
    void SetScheduleTime();
    void ClearScheduleTime();
    // The upload-storage column with its assign and remove buttons; a
    // double-click on a blog then assigns its storage.
    void SetStorageColumnsVisible(bool visible);
    [[nodiscard]] bool StorageColumnsVisible() const { return storageVisible_; }
    // The storage of the frame's storage kind for the focused blog: chosen
    // (on OK) or cleared.
    void AssignStorage();
    void RemoveStorage();
    // Asks for the focused blog's storage (preset in Album); false when the
    // user cancelled. Without one, no storage can be chosen.
    using TStorageAsker = std::function<bool(QWidget* owner, const TVeyFocusedBlogList& blog,
                                             int storageKind, TVeySelectedAlbumRec& album)>;
    static void SetStorageAsker(TStorageAsker asker);
    // A save point of the tree's data, and the way back to it: every change
    // made since is dropped.
    void SaveSavePoint();
    void RestoreSavePoint();
    // Writes every listed blog's upload storages to the store; false (with
    // the store's message) when one was not stored.
    [[nodiscard]] bool SaveStorages(QString& error);
    // Only the blogs of one account; none shows the sign-up panel.
    void FilterByAccount(int32_t accountId);

    // Every listed blog checked or cleared (kind 0), then the count reported.
    void CheckAll(int kind = 0);
    void UncheckAll(int kind = 0);
    [[nodiscard]] bool HasCheckedBlog() const { return CountChecked() > 0; }
    [[nodiscard]] bool IsPublishableBlog(int32_t id) const;
    void GetBlogName(int32_t id, QString& name) const;
    void GetBlogInfo(int32_t id, TVeySelectedBlogListInfoRec& info) const;

    // Asks for a time to publish (preset in Time); the program's dialog
    // unless a test sets another.
    using TScheduleAsker =
        std::function<bool(QWidget* owner, TDateTime& time, int& interval, int& mode)>;
    static void SetScheduleAsker(TScheduleAsker asker);
    void SetShowCounts(bool show);

    void GetFocusedBlog(TVeyFocusedBlogList& focused) const;
    void FocusBlogByKey(int32_t id);
    void SetFocusedRow(int row);
    void GetSelectedBlogs(TVeySelectedBlogListInfoArray& blogs) const;
    // Checks the blogs of the given ids; an empty array changes nothing.
    void SelectBlogs(const TVeySelectedBlogListInfoArray& blogs);
    void ClearSelection();
    // Checks or clears every blog while the tree shows.
    void CheckAll(bool on);
    // Which storage the storage column and buttons handle: 0 photos, 1 music,
    // 2 videos, 3 other files.
    void SetStorageKind(int kind);
    [[nodiscard]] int CountChecked() const;
    // Shows only the listed blogs and their accounts while on is set.
    void ApplyVisibleBlogs(const TJovIntArray& ids, bool on);

    // The account wizard that Setup runs when the owner has no handler of
    // its own; without one, Setup does nothing.
    void SetPublishing(const IKibPublishing* Publishing) { publishing_ = Publishing; }

    void Reload();
    void BeginUpdate();
    void EndUpdate();
    void FullExpand();
    void FullCollapse();
    [[nodiscard]] int GetBlogCount() const;
    // Focuses the node of the record's id; false when it is not listed.
    bool FindBlog(const TVeyFocusedBlogList& blog, bool focus);
    [[nodiscard]] int32_t GetNextKey() const;
    [[nodiscard]] int32_t GetPreviousKey() const;

    [[nodiscard]] TJebDBTreeList* cxdbtlBlogList() const { return tree_; }
    [[nodiscard]] TVeyBlogListDataController* Controller() const { return controller_; }

    std::function<void(const TVeyFocusedBlogList&)> OnBlogClick;
    std::function<void(int32_t id, const QString& name, uint8_t kind)> OnBlogDblClick;
    std::function<void(const TVeyFocusedBlogList&)> OnFocusedBlogChanged;
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnTreeKeyUp;
    std::function<void(const TVeyFocusedBlogList&, int x, int y)> OnContextMenu;
    std::function<void(uint8_t panelKind)> OnSetupWebDiary;
    std::function<void(int count)> OnCheckedCountChanged;
    // After the shared list changed and the tree applied its view again.
    std::function<void()> OnBlogListChanged;

private:
    void SetScheduleTimeOfChecked();
    bool TakeController();
    void Setup();
    void Bind();
    void UpdatePanel();
    void SetPanelKind(uint8_t kind);
    void ReportChecked();
    [[nodiscard]] int32_t KeyAt(int offset) const;

    TVeyBlogListDataController* controller_ = nullptr;
    TdmMyArticle* module_ = nullptr;  // the module that made the controller
    TJebDBTreeList* tree_ = nullptr;
    QWidget* panel_ = nullptr;
    QLabel* panelText_ = nullptr;
    QPushButton* setup_ = nullptr;
    QWidget* scheduleBar_ = nullptr;
    bool scheduleVisible_ = false;
    QWidget* storageBar_ = nullptr;
    bool storageVisible_ = false;
    uint8_t panelKind_ = 0;
    TKibBlogListTreeViewOptions options_;
    int storageKind_ = 0;
    QString storageField_ = QStringLiteral("PhotoStorageName");
    int listKind_ = -1;
    bool showCounts_ = false;
    bool selectionVisible_ = false;
    const IKibPublishing* publishing_ = nullptr;
};

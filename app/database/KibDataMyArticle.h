#pragma once

#include "LannixBlogAccountIntf.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TClientDataSet;
class TdmMyArticle;

using TVeyBlogListIdArray = QList<int32_t>;

struct TVeyAccountBlogListInfoRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString Name;
};
using TVeyAccountBlogListInfoArray = QList<TVeyAccountBlogListInfoRec>;

struct TVeySelectedBlogListInfoRec {
    int32_t Id = 0;
    QString ServerBlogListId;
    QString Name;
    uint8_t BlogListType = 0;
    QString Permalink;
    int32_t Pid = 0;
    int32_t HostId = 0;
    TDateTime ScheduleTime = NoDateTime;
    TVeySelectedAlbumRec UploadStorage;
};
using TVeySelectedBlogListInfoArray = QList<TVeySelectedBlogListInfoRec>;

// Node types of the tree.
namespace BlogListType {
inline constexpr int Root = 1;
inline constexpr int TaskList = 2;
inline constexpr int WebDiaryAccount = 9;
inline constexpr int WebDiaryBlog = 10;
inline constexpr int PublicBlog = 11;
inline constexpr int PrivateBlog = 12;
inline constexpr int SharedBlog = 13;
inline constexpr int Account = 14;
inline constexpr int Blog = 15;
inline constexpr int Pages = 16;
inline constexpr int Comments = 17;
inline constexpr int PendingComments = 18;
inline constexpr int ApprovedComments = 19;
inline constexpr int SpamComments = 20;
}  // namespace BlogListType

[[nodiscard]] bool IsAccountType(int type);
// The view kind of the user's own accounts alone (the account wizard's list).
inline constexpr int kOwnAccountsView = 17;
[[nodiscard]] bool IsBlogType(int type);
// The first sort key of a node type among its siblings.
[[nodiscard]] int BlogListSortIndex(int type);
// A blog account's user name as the store keeps it: enciphered with the
// account's id, the maker's marker taken out. Empty when the store is closed.
[[nodiscard]] QString StoredBlogUserName(int32_t accountId);

// One view's window onto the shared tree: its own cursor, filter, order and
// position, and a second cursor for searches by id.
class TVeyBlogListDataController {
public:
    using TBlogListChangedEvent = std::function<void(int32_t accountId)>;
    using TAccountRenamedEvent = std::function<void(int32_t accountId, const QString& name)>;

    TVeyBlogListDataController(TdmMyArticle& module, TClientDataSet& table);
    virtual ~TVeyBlogListDataController();
    TVeyBlogListDataController(const TVeyBlogListDataController&) = delete;
    TVeyBlogListDataController& operator=(const TVeyBlogListDataController&) = delete;

    [[nodiscard]] TClientDataSet& View() { return *view_; }
    [[nodiscard]] TClientDataSet& LookupCursor() { return *lookup_; }

    TBlogListChangedEvent OnBlogListChanged;
    TAccountRenamedEvent OnAccountRenamed;

    void DisableControls();
    void EnableControls();
    void First();
    [[nodiscard]] bool IsEmpty() const;
    bool FocusNode(int32_t id);
    void FocusFirstChild(int32_t id);
    bool LocateCommentNode(int32_t blogId, int kind);
    void SetSortByStatus(bool value);
    void SaveSavePoint();
    void RestoreSavePoint();
    void EmptyData();
    virtual void AfterEndUpdate() {}

    // Filters and views.
    void BuildViewFilter(int kind, QString& text) const;
    void ApplyViewFilter(int kind);
    void GetAccountAndBlogFilter(QString& text) const;
    void UpdateSubNodeExists(const QList<int>& types, bool extendFilter);
    void ShowProfileOnly(bool value);
    void ApplyProfile(const TVeyBlogListIdArray& ids, bool visible);
    void ShowAccountChildren(int32_t accountId, bool profileOnly);
    void ShowChildren(int32_t id);
    void ShowWebDiaryBlogs();
    [[nodiscard]] int ViewKind() const { return viewKind_; }

    // The focused row of the view.
    [[nodiscard]] int32_t GetFocusedId();
    [[nodiscard]] int32_t GetFocusedAccountId();
    [[nodiscard]] bool IsFocusedAccount();
    [[nodiscard]] bool IsFocusedBlog();
    [[nodiscard]] bool GetFocusedSelection(int kind);
    [[nodiscard]] TDateTime GetFocusedScheduleTime();
    [[nodiscard]] bool HasFocusedScheduleTime();
    void GetFocusedStorage(int kind, TVeySelectedAlbumRec& album);

    // Nodes by id; the view does not move.
    void GetNodeNameById(int32_t id, QString& name);
    [[nodiscard]] uint8_t GetBlogCapabilities(int32_t id);
    [[nodiscard]] int32_t GetAccountIdOfNode(int32_t id);
    bool GetAccountInfo(int32_t accountId, TJovBlogAccountInfoRec& info);
    void GetAccountInfoOfNode(int32_t id, TJovBlogAccountInfoRec& info);
    bool GetBlogTreeRec(int32_t id, TVeyAccountBlogListTreeRec& rec);
    void GetBlogRec(int32_t id, TVeySelectedBlogListInfoRec& rec);
    void GetUploadStorage(int32_t id, TVeySelectedAlbumRec& album);
    [[nodiscard]] bool IsWebDiaryBlog(int32_t id);
    void GetAccountBlogs(int32_t accountId, TVeyAccountBlogListInfoArray& blogs);
    [[nodiscard]] bool AccountHasSelection(int32_t accountId, int kind);

    // View queries and selection.
    [[nodiscard]] int32_t GetTemplateBlogId();
    [[nodiscard]] bool HasAnyAccount();
    void GetSelectedBlogs(int kind, TVeySelectedBlogListInfoArray& blogs);
    [[nodiscard]] int CountSelectedBlogs(int kind);
    [[nodiscard]] bool HasSelectedBlog();
    [[nodiscard]] bool AllSelectedHaveStorage();
    void SelectOnlyBlog();
    void ToggleFocusedSelection();
    void SetAllBlogsSelection(bool value, int kind);
    void ClearSelection(int kind);
    void SetSelection(const TVeySelectedBlogListInfoArray& blogs, int kind);
    void ResetSelections();

    // Schedule times.
    void SetFocusedScheduleTime(TDateTime time);
    void ClearFocusedScheduleTime();
    void ApplyScheduleTime(int mode, int interval, TDateTime time);
    // The ticked blogs in tree order: the first gets the time, each next one
    // the previous plus interval minutes (the same time below 1).
    void ApplyScheduleTimeToSelected(int interval, TDateTime time);

    // Storages; false when the layer did not store every one.
    void SetFocusedStorage(int kind, const TVeySelectedAlbumRec& album);
    void ClearFocusedStorage(int kind);
    [[nodiscard]] bool SaveAllStorages();

    // Counts.
    void LoadAccountPostCounts(int32_t taskCount);
    void LoadBlogPostCounts(int32_t accountId);

    // Tree changes.
    void Reload();
    void AddOrUpdateNode(const TVeyAccountBlogListTreeRec& node);
    void AddAccountWithBlogs(const TVeyBlogAccountCompleteInfoRec& info);
    // 1 when the account was removed, 0 otherwise (LastError() tells why).
    [[nodiscard]] int RemoveAccount(int32_t accountId);
    [[nodiscard]] int RemoveFocusedAccount();
    void UpdateBlogAccountBasicInfo(int32_t accountId, const QString& name, const QString& userName,
                                    const QString& password, const QString& token,
                                    const QString& tokenSecret);
    [[nodiscard]] const QString& LastError() const { return lastError_; }

private:
    bool LocateLookup(int32_t id);
    void RefindFocused(int32_t id);
    void AddSubNodes(int32_t blogId, int32_t accountId);
    void DeleteDescendants(int32_t id);
    void StoreSchedule(TDateTime time);
    // The blog rows in tree order for which takes() holds (the view stands on
    // the row): the first gets time, each next the previous plus interval
    // minutes (the same time below 1).
    void StoreSchedulesWhere(int interval, TDateTime time, const std::function<bool()>& takes);

    TdmMyArticle& module_;
    std::unique_ptr<TClientDataSet> view_;
    std::unique_ptr<TClientDataSet> lookup_;
    int viewKind_ = 0;
    int savePoint_ = 0;
    QString lastError_;
};

// The one controller through which the module rebuilds the tree.
class TVeyMasterBlogListDataController final : public TVeyBlogListDataController {
public:
    using TVeyBlogListDataController::TVeyBlogListDataController;
};

// What the module hands to neighbouring modules when they exist; each hook
// is skipped while it is empty.
struct TKibBlogListNeighbours {
    // The capability bits of a host from the network task manager.
    std::function<uint8_t(int32_t hostId, uint8_t stored)> HostCapabilities;
    std::function<void(int32_t accountId, int32_t hostId, const QString& userName,
                       const QString& password)>
        AddPlanningTask;
    std::function<void(int32_t accountId, int32_t blogId, int32_t hostId, const QString& userName,
                       const QString& password)>
        AddBlogPlanningTask;
    std::function<void(int32_t targetId)> RemoveTasksOfTarget;
    std::function<void(int32_t accountId)> RefreshAfterAccountChange;
    std::function<QString()> WebDiaryAccountKey;
    std::function<bool()> WebDiaryHasAccount;
    // The blog-category tree rebuilt after an account brought categories.
    std::function<void()> ReloadBlogCategories;
};

class TdmMyArticle {
public:
    TdmMyArticle();
    ~TdmMyArticle();
    TdmMyArticle(const TdmMyArticle&) = delete;
    TdmMyArticle& operator=(const TdmMyArticle&) = delete;

    [[nodiscard]] TClientDataSet& CompleteBlogList() { return *cdsCompleteBlogList_; }
    [[nodiscard]] TClientDataSet& PostCommentStatistic() { return *cdsPostCommentStatistic_; }
    [[nodiscard]] TKibBlogListNeighbours& Neighbours() { return neighbours_; }
    [[nodiscard]] TVeyBlogListDataController& Master() { return *master_; }

    [[nodiscard]] TVeyBlogListDataController* CreateBlogListController();
    void RemoveBlogListController(TVeyBlogListDataController* controller);
    void RegisterController(std::unique_ptr<TVeyBlogListDataController> controller);
    [[nodiscard]] int ControllerCount() const { return static_cast<int>(controllers_.size()); }

    void NotifyBlogListChanged(int32_t accountId);
    void NotifyAccountRenamed(int32_t accountId, const QString& name);
    void BeginUpdate();
    void EndUpdate(bool afterEndUpdate);

    void Reload();
    void LoadCommentStatistics();
    void GetPublishableBlogIds(TVeyBlogListIdArray& ids);
    [[nodiscard]] int32_t GetBlogIconIndex(int32_t id);
    void GetNodeName(int32_t id, QString& name);
    void GetBlogName(int32_t id, QString& name) { GetNodeName(id, name); }
    void GetNodePermalink(int32_t id, QString& text);
    [[nodiscard]] int32_t GetAccountHostId(int32_t id);
    [[nodiscard]] bool HasWebDiaryAccount();
    bool FindAccountByName(const QString& name, int32_t& id);
    void SetTemplateExists(int32_t blogId, bool value);

    // Comment kinds: 0 all, 1 approved, 2 pending, 3 spam.
    [[nodiscard]] int32_t GetCommentCount(int32_t blogId, int kind);
    void MarkCommentsRead(int32_t blogId, int kind);
    void AddCommentStatistic(int32_t blogId, int32_t unreadPending, int32_t readPending,
                             int32_t unreadSpam, int32_t readSpam, int32_t unreadApproved,
                             int32_t readApproved);
    void AddNewComments(int32_t blogId, int32_t pending, int32_t spam, int32_t approved);
    void UpdateCommentTotals(int32_t blogId, int32_t pending, int32_t spam, int32_t approved);
    void UpdateCommentNode(int32_t blogId, int kind, int32_t unread, int32_t read);

private:
    template <class F>
    void ForLookupRow(int32_t id, F&& f);

    std::unique_ptr<TClientDataSet> cdsCompleteBlogList_;
    std::unique_ptr<TClientDataSet> cdsCompleteBlogListLookup_;
    std::unique_ptr<TClientDataSet> cdsPostCommentStatistic_;
    std::vector<std::unique_ptr<TVeyBlogListDataController>> controllers_;
    std::unique_ptr<TVeyMasterBlogListDataController> master_;
    TKibBlogListNeighbours neighbours_;
};

[[nodiscard]] TdmMyArticle* dmMyArticle();
void SetdmMyArticle(std::unique_ptr<TdmMyArticle> module);

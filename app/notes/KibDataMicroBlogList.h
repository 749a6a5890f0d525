#pragma once

// The micro-blog list data set: one row per account (type 3) with its
// selection and publish time for the windows that send statuses. Views
// over it are controllers the module owns.

#include "DataSet.h"
#include "DateTime.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

struct TVeyMicroBlogAccountRec;
struct TVeyMicroBlogFocusFriendInfoRec;

inline constexpr int kMicroBlogOutboxListType = 1;
inline constexpr int kMicroBlogAccountListType = 3;
inline constexpr int kMicroBlogLatestListType = 4;
inline constexpr int kMicroBlogArchiveListType = 5;
inline constexpr int kMicroBlogConnectionsListType = 15;
inline constexpr uint32_t WM_KIB_MICROBLOG_LIST_PICTURE = 3469;

class TMessageWindow;

struct TVeyNoteMicroBlogListInfoRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString Name;
    int32_t ListType = 0;
    QString Permalink;
    QString UserId;
    int32_t AccountId = 0;
    int32_t HostId = 0;
    TDateTime ScheduleTime = NoDateTime;
};

struct TKibAccountWithScheduleInfoRec {
    int32_t ListId = 0;
    TDateTime ScheduleTime = NoDateTime;
};
using TKibAccountWithScheduleInfoArray = QList<TKibAccountWithScheduleInfoRec>;

// A focused-friend row as the message list takes it for its filter; the
// "All" row carries the account its controller was last shown.
struct TVeyMicroBlogFocusFriendFilterInfoRec {
    int32_t Id = 0;
    uint8_t FriendType = 0;
    QString FriendName;
    QString Permalink;
    int32_t AccountId = 0;
    int32_t ImageIndex = 0;
};

class TdmMicroBlogList;

// A cursor of its own over the focused friends, by type then name.
class TVeyMicroBlogFocusedFriendDataController {
public:
    explicit TVeyMicroBlogFocusedFriendDataController(TdmMicroBlogList& module);
    TVeyMicroBlogFocusedFriendDataController(const TVeyMicroBlogFocusedFriendDataController&) =
        delete;
    TVeyMicroBlogFocusedFriendDataController& operator=(
        const TVeyMicroBlogFocusedFriendDataController&) = delete;

    [[nodiscard]] TClientDataSet& View() { return view_; }
    // "All" and the rows of the account.
    void ShowAccount(int32_t accountId);
    // The friend's row, else "All"; false when the friend is not shown.
    bool LocateFriend(int32_t id);
    bool GetFocusFriendFilter(int32_t id, TVeyMicroBlogFocusFriendFilterInfoRec& filter);
    [[nodiscard]] TVeyMicroBlogFocusFriendFilterInfoRec GetFocusedFilter();
    // Ends the focus on the current row's friend in the store, then drops
    // the row; "All" and a refused removal stay.
    bool RemoveFocusedFriend();

private:
    TClientDataSet view_;
    int32_t accountId_ = 0;
};

// A cursor of its own over the shared list rows.
class TVeyNoteMicroBlogListDataController {
public:
    TVeyNoteMicroBlogListDataController(TdmMicroBlogList& module, int kind);
    TVeyNoteMicroBlogListDataController(const TVeyNoteMicroBlogListDataController&) = delete;
    TVeyNoteMicroBlogListDataController& operator=(const TVeyNoteMicroBlogListDataController&) =
        delete;

    [[nodiscard]] TClientDataSet& View() { return view_; }
    [[nodiscard]] int Kind() const { return kind_; }

    void FilterAccountLists();
    void SetFilterText(const QString& filter);
    void ClearFilter();
    void ShowNothing();
    void FilterChildren(int32_t parentId);
    void ShowSelectedAccounts();
    void ShowSingleAccount(int32_t accountId);
    // Hides the kinds whose bits are set, on top of a filter already there.
    void ExcludeKinds(uint16_t mask);
    // The root, "Time Machine" and the accounts.
    void ShowTopLevel();
    // Kinds 0 to 2: the first row of the kind; others: the account's row
    // of the kind.
    bool LocateKind(int32_t accountId, int kind);
    [[nodiscard]] int32_t GetFocusedId();
    [[nodiscard]] int GetFocusedKind();
    [[nodiscard]] bool GetFocusedSelection();
    // -1 on the root and "Time Machine".
    [[nodiscard]] int32_t GetFocusedAccountId();
    [[nodiscard]] bool HasSchedule();
    [[nodiscard]] bool HasAccountLists();
    [[nodiscard]] TVeyNoteMicroBlogListInfoRec GetFocusedList();
    [[nodiscard]] TDateTime GetScheduleTime();
    void ClearSchedule();
    // Kind 0 the focused row, 1 every account row but others already
    // timed, 2 every account row; the interval in minutes row to row.
    void ApplySchedule(int kind, TDateTime time, int interval);
    void ResetSelections();
    void SelectAccounts(const TKibAccountWithScheduleInfoArray& rows);
    void ToggleSelection();
    void SetAllSelections(bool selected);
    bool FocusRow(int32_t id);
    // The Latest row of the account shows the new messages: count unread
    // ones on top of those already read; 0 marks them read.
    void SetNewUpdateCount(int32_t accountId, int32_t count);
    // Writes the focused row's text shown in single-account view.
    void SetFocusedUserAtAccount(const QString& text);

private:
    void StoreSchedule(TDateTime time);
    void Refocus(int32_t id);

    TdmMicroBlogList& module_;
    int kind_ = 0;
    TClientDataSet view_;
};

class TdmMicroBlogList {
public:
    TdmMicroBlogList();
    ~TdmMicroBlogList();
    TdmMicroBlogList(const TdmMicroBlogList&) = delete;
    TdmMicroBlogList& operator=(const TdmMicroBlogList&) = delete;

    [[nodiscard]] TClientDataSet& cdsMicroBlogList() { return lists_; }
    // The friends the user focused on, below the "All" row (Id -1). Friend
    // types: 0 the "All" row, 1 and 2 the two kinds of focus friends.
    [[nodiscard]] TClientDataSet& cdsFocusedFriend() { return focused_; }

    TVeyNoteMicroBlogListDataController* CreateListController(int kind);
    void RemoveListController(TVeyNoteMicroBlogListDataController* controller);
    TVeyMicroBlogFocusedFriendDataController* CreateFocusedFriendController();
    void ReleaseFocusedFriendController(TVeyMicroBlogFocusedFriendDataController* controller);

    // The tree again: the root, "Time Machine" and per account its row with
    // "Latest", "Archive" and "Connections", then the stored focus friends.
    void LoadAccounts(const QList<TVeyMicroBlogAccountRec>& accounts);
    // The account's rows, or only its new name when it has them.
    void AddOrUpdateAccount(const TVeyMicroBlogAccountRec& account);
    void RemoveAccountLists(int32_t accountId);
    [[nodiscard]] int32_t NextListId() { return ++listCounter_; }

    // A user's icon in the 16-pixel list: the cached one, else the PNG added
    // (59 without a picture).
    int32_t RegisterUserPicture(int32_t userId, int32_t accountId, const QByteArray& png);
    bool FindUserPicture(int32_t userId, int32_t accountId, int32_t& imageIndex) const;
    // Each queued picture reaches the rows of its own user and account from
    // the message loop.
    void QueuePictureUpdate(int32_t userId, int32_t accountId, const QByteArray& png);
    [[nodiscard]] int32_t GetMessageFilter(int32_t accountId);
    void SetMessageFilter(int32_t accountId, int32_t filterId);

    // One focused-friend row per stored friend (Value1 above 0); an item
    // without an image index takes the friends' icon, written back.
    void MergeFocusFriends(QList<TVeyMicroBlogFocusFriendInfoRec>& friends);
    // Inserts or updates the row of that Id; image -1 is the friends' icon.
    void UpdateFocusedFriendRow(int32_t id, int32_t pid, const QString& name, int friendType,
                                const QString& permalink, int32_t accountId, int32_t imageIndex);

    static constexpr int32_t kAllFriendsIcon = 52;
    static constexpr int32_t kFriendIcon = 76;
    static constexpr int32_t kNoPictureIcon = 59;

private:
    void AppendRow(int32_t id, int32_t pid, const QString& name, int kind, const QString& permalink,
                   int32_t dbUserId, int32_t accountId, int32_t hostId, int32_t imageIndex);
    void ApplyPendingPicture();

    struct TPicture {
        int32_t UserId = 0;
        int32_t AccountId = 0;
        int32_t ImageIndex = -1;
    };
    struct TPending {
        int32_t UserId = 0;
        int32_t AccountId = 0;
        QByteArray Png;
    };
    int32_t listCounter_ = 1000000;
    QList<TPicture> pictures_;
    QList<TPending> pending_;
    std::unique_ptr<TMessageWindow> window_;
    TClientDataSet lists_;
    TClientDataSet focused_;
    std::vector<std::unique_ptr<TVeyNoteMicroBlogListDataController>> controllers_;
    std::vector<std::unique_ptr<TVeyMicroBlogFocusedFriendDataController>> friendControllers_;
};

[[nodiscard]] TdmMicroBlogList* dmMicroBlogList();
void SetdmMicroBlogList(std::unique_ptr<TdmMicroBlogList> module);

[[nodiscard]] QString MicroBlogScheduleText(TDateTime time);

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

inline constexpr int kMicroBlogAccountListType = 3;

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

class TdmMicroBlogList;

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

    // The account rows follow the stored accounts.
    void LoadAccounts(const QList<TVeyMicroBlogAccountRec>& accounts);
    void AddOrUpdateAccount(const TVeyMicroBlogAccountRec& account);
    void RemoveAccount(int32_t accountId);

    // One focused-friend row per stored friend (Value1 above 0); an item
    // without an image index takes the friends' icon, written back.
    void MergeFocusFriends(QList<TVeyMicroBlogFocusFriendInfoRec>& friends);
    // Inserts or updates the row of that Id; image -1 is the friends' icon.
    void UpdateFocusedFriendRow(int32_t id, int32_t pid, const QString& name, int friendType,
                                const QString& permalink, int32_t accountId, int32_t imageIndex);

    static constexpr int32_t kAllFriendsIcon = 52;
    static constexpr int32_t kFriendIcon = 76;

private:
    TClientDataSet lists_;
    TClientDataSet focused_;
    std::vector<std::unique_ptr<TVeyNoteMicroBlogListDataController>> controllers_;
};

[[nodiscard]] TdmMicroBlogList* dmMicroBlogList();
void SetdmMicroBlogList(std::unique_ptr<TdmMicroBlogList> module);

[[nodiscard]] QString MicroBlogScheduleText(TDateTime time);

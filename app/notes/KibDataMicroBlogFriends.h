#pragma once

// The friends (people an account follows) or followers of one account, page
// by page as the store hands them out, and the accounts' totals. Each view
// that lists people owns one.

#include "DataSet.h"
#include "DateTime.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>

struct TVeyMicroBlogFriendInfoRec;

// One person of a friend or follower list; Id is the store's user id.
struct TVeyMicroBlogFriendRec {
    int32_t Id = 0;
    QString ServerUserId;
    QString Username;
    QString DisplayName;
    QString Homepage;
    QString ExtraURL;
    QString Location;
    QString AboutMe;
    int32_t AccountId = 0;
    int32_t HostId = 0;
    QByteArray Picture;
    QByteArray Picture2;
    QString PictureURL;
    bool ProtectUpdate = false;
    TDateTime DateTimeCreated = NoDateTime;
};
using TVeyMicroBlogFriendArray = QList<TVeyMicroBlogFriendRec>;

inline constexpr uint8_t kFriendGroupFriends = 2;
inline constexpr uint8_t kFriendGroupFollowers = 3;

class TdmMicroBlogFriends {
public:
    TdmMicroBlogFriends();
    TdmMicroBlogFriends(const TdmMicroBlogFriends&) = delete;
    TdmMicroBlogFriends& operator=(const TdmMicroBlogFriends&) = delete;

    [[nodiscard]] TClientDataSet& cdsFriends() { return friends_; }
    [[nodiscard]] TClientDataSet& cdsAccountFriendStat() { return stats_; }

    // The next page (pageSize 0 is 20) of group 2 (friends) or 3 (followers);
    // with restart the list starts over at the first person. False with the
    // store's text when the store failed; the rows loaded so far stay.
    bool LoadPage(int32_t accountId, uint8_t groupKind, bool refreshTotals, int& loaded, int& total,
                  bool restart, int pageSize, QString* error = nullptr);
    // The account's people whose user or display name holds the text; people
    // without either name are left out. True when somebody was found.
    bool Search(int32_t accountId, const QString& text, bool wide);
    // Id 0 when there is no such row.
    [[nodiscard]] TVeyMicroBlogFriendRec GetFriend(int32_t id);
    [[nodiscard]] TVeyMicroBlogFriendRec GetFocusedFriend();
    void RemoveFriendRow(int32_t accountId, const QString& username);
    // which 1: friends, 2: followers; 0 for an account without totals.
    [[nodiscard]] int32_t GetTotal(int32_t accountId, int which);
    void Clear();
    [[nodiscard]] bool IsEmpty() const { return friends_.IsEmpty(); }
    [[nodiscard]] uint8_t GroupKind() const { return groupKind_; }

    // The row of a person by service id and host; 0 when not listed.
    [[nodiscard]] TBookmark RowOf(const QString& serverUserId, int32_t hostId) const;

private:
    void ReadTotals(int32_t accountId, bool refresh);
    void Merge(const TVeyMicroBlogFriendInfoRec& person);
    [[nodiscard]] TVeyMicroBlogFriendRec FromRow();

    TClientDataSet friends_;
    TClientDataSet stats_;
    // Persons by "host/service id": merging a page costs no scan of the rows.
    QHash<QString, TBookmark> rows_;
    QByteArray defaultPicture_;
    uint8_t groupKind_ = kFriendGroupFriends;
};

/*
 * Keeps a data set of people around a micro-blog account, filled page by page from the store or
 * from a search, together with each account's friend and follower totals. Records from the store's
 * account interface pass through Merge, which writes one row per person and notes its bookmark in
 * a map keyed by service and user id. That map and the rows must change together, so Merge,
 * RemoveFriendRow and Clear update both. LoadPage reads the totals before the rows, because it
 * answers the total from that second data set. Single people are handed out as records built from
 * the current row, so these calls depend on the cursor.
 */
#include "KibDataMicroBlogFriends.h"

#include "JovNoteRecords.h"
#include "KibDataImages.h"
#include "KibDataTavrickDB.h"
#include "KibWaitCursor.h"
#include "LannixMicroBlogAccountIntf.h"

#include <QBuffer>

namespace {

const QString kFrNotAvailable = QStringLiteral("N/A");

// Gives a null pointer when there is no root object, so callers test the result before using it.
IPtr<ILannixMicroBlogAccount> FrAccountDomain() {
    IPtr<ILannixMicroBlogAccount> domain;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetMicroBlogAccount(domain.put());
    return domain;
}

// Text of blanks only counts as missing; other text is returned as it came, with its outer blanks.
QString FrTextOrNA(const QString& text) {
    return text.trimmed().isEmpty() ? kFrNotAvailable : text;
}

// User ids are unique only within a service, so the host id goes in front: user 15 on host 3
// becomes "3/15". The number holds no slash, so the first slash always ends the host part and two
// people cannot share a key.
QString FrKeyOf(const QString& serverUserId, int32_t hostId) {
    return QString::number(hostId) + u'/' + serverUserId;
}

// The store counts friends as kind 1 and followers as kind 2.
uint8_t FrStoreKind(uint8_t groupKind) {
    // Any group other than the friends' one is read as followers.
    return groupKind == kFriendGroupFriends ? 1 : 2;
}

// Re-enables the grids on every way out.
struct TFrControlsOff {
    explicit TFrControlsOff(TClientDataSet& set) : set_(set) { set_.DisableControls(); }
    ~TFrControlsOff() { set_.EnableControls(); }
    // A copy would enable the controls a second time when it is destroyed.
    TFrControlsOff(const TFrControlsOff&) = delete;
    TFrControlsOff& operator=(const TFrControlsOff&) = delete;
    TClientDataSet& set_;
};

}  // namespace

// The fields have to be defined before CreateDataSet, and the names used here are the ones Merge
// and FromRow look up as strings, so a renamed field must be changed there too.
TdmMicroBlogFriends::TdmMicroBlogFriends() : friends_(QStringLiteral("cdsFriends")) {
    friends_.AddField(QStringLiteral("Id"), TFieldType::Integer);
    friends_.AddField(QStringLiteral("ServerUserId"), TFieldType::String);
    friends_.AddField(QStringLiteral("Username"), TFieldType::String);
    friends_.AddField(QStringLiteral("DisplayName"), TFieldType::String);
    friends_.AddField(QStringLiteral("AccountId"), TFieldType::Integer);
    friends_.AddField(QStringLiteral("HostId"), TFieldType::Integer);
    friends_.AddField(QStringLiteral("Homepage"), TFieldType::String);
    friends_.AddField(QStringLiteral("ExtraURL"), TFieldType::String);
    friends_.AddField(QStringLiteral("Location"), TFieldType::String);
    friends_.AddField(QStringLiteral("AboutMe"), TFieldType::String);
    friends_.AddField(QStringLiteral("Picture"), TFieldType::Blob);
    friends_.AddField(QStringLiteral("PictureURL"), TFieldType::String);
    friends_.AddField(QStringLiteral("DisplayUsername"), TFieldType::String);
    friends_.AddField(QStringLiteral("ProtectUpdate"), TFieldType::Boolean);
    friends_.AddField(QStringLiteral("DateTimeCreated"), TFieldType::DateTime);
    // A follower the account follows back is offered no "+".
    friends_.AddField(QStringLiteral("Following"), TFieldType::Boolean);
    friends_.CreateDataSet();
    // The latest joined first.
    friends_.AddIndex(QStringLiteral("SortLatestJoin"), QStringLiteral("DateTimeCreated"), {},
                      QStringLiteral("DateTimeCreated"));
    friends_.AddIndex(QStringLiteral("SortUsername"), QStringLiteral("Username"));
    stats_.AddField(QStringLiteral("AccountId"), TFieldType::Integer);
    stats_.AddField(QStringLiteral("FriendTotalCount"), TFieldType::Integer);
    stats_.AddField(QStringLiteral("FollowerTotalCount"), TFieldType::Integer);
    stats_.CreateDataSet();
}

// Asks the store only for an account without a row yet or when a refresh is wanted; otherwise the
// counts kept earlier stand.
void TdmMicroBlogFriends::ReadTotals(int32_t accountId, bool refresh) {
    const bool known = stats_.Locate(QStringLiteral("AccountId"), accountId);
    if (known && !refresh)
        return;
    const IPtr<ILannixMicroBlogAccount> domain = FrAccountDomain();
    const int32_t friends = domain ? domain->GetUserGroupCount(accountId, 1) : 0;
    const int32_t followers = domain ? domain->GetUserGroupCount(accountId, 2) : 0;
    if (known) {
        // Locate has left the cursor on the account's row, so the edit lands there and no second
        // row for the account arises.
        stats_.Edit();
    } else {
        stats_.Append();
        stats_.SetFieldValue(QStringLiteral("AccountId"), accountId);
    }
    stats_.SetFieldValue(QStringLiteral("FriendTotalCount"), friends);
    stats_.SetFieldValue(QStringLiteral("FollowerTotalCount"), followers);
    stats_.Post();
}

// Without restart the page is added to the rows already there. When the store reports a failure
// the result is false and its text goes to error, if given; a restart has emptied the list by
// then.
bool TdmMicroBlogFriends::LoadPage(int32_t accountId, uint8_t groupKind, bool refreshTotals,
                                   int& loaded, int& total, bool restart, int pageSize,
                                   QString* error) {
    groupKind_ = groupKind;
    const TKibWaitCursor wait;
    ReadTotals(accountId, refreshTotals);
    TVeyMicroBlogFriendInfoArray people;
    TJovExecResultRec result;
    {
        const TFrControlsOff off(friends_);
        // Taken before Clear and Merge move the cursor, so that a further page leaves the user on
        // the same person. 0 stands for no row.
        const TBookmark current = friends_.IsEmpty() ? 0 : friends_.GetBookmark();
        if (restart)
            Clear();
        // The rows already held are the offset: with 40 rows the next page starts at 40. This must
        // follow Clear, and a page size of zero or less becomes 20.
        const int offset = restart ? 0 : friends_.RecordCount();
        if (const IPtr<ILannixMicroBlogAccount> domain = FrAccountDomain())
            domain->LoadFriends(accountId, FrStoreKind(groupKind), offset,
                                pageSize > 0 ? pageSize : 20, people, result);
        for (const TVeyMicroBlogFriendInfoRec& person : people)
            Merge(person);
        if (restart || current == 0 || !friends_.BookmarkValid(current))
            friends_.First();
        else
            friends_.GotoBookmark(current);
    }
    // Counts all rows, not just this page: 20 rows and a page of 20 with 3 people already listed
    // give 37.
    loaded = friends_.RecordCount();
    total = GetTotal(accountId, groupKind == kFriendGroupFriends ? 1 : 2);
    if (result.Result != 0 && error)
        *error = result.Error.ErrorMessage;
    return result.Result == 0;
}

// Replaces the list by the hits and returns whether any row was kept. The totals are left as they
// were.
bool TdmMicroBlogFriends::Search(int32_t accountId, const QString& text, bool wide) {
    const TKibWaitCursor wait;
    TVeyMicroBlogFriendInfoArray people;
    TJovExecResultRec result;
    if (const IPtr<ILannixMicroBlogAccount> domain = FrAccountDomain())
        domain->SearchFriends(accountId, text, wide, people, result);
    const TFrControlsOff off(friends_);
    Clear();
    for (const TVeyMicroBlogFriendInfoRec& person : people)
        if (!person.UserName.trimmed().isEmpty() && !person.DisplayName.trimmed().isEmpty())
            Merge(person);
    friends_.First();
    return !friends_.IsEmpty();
}

// Updates the person's row if the map knows a valid bookmark, else appends one. The id, user,
// account and host fields are written only on append, so a known person keeps them. The cursor
// ends on the written row; callers place it afterwards.
void TdmMicroBlogFriends::Merge(const TVeyMicroBlogFriendInfoRec& person) {
    const QString key = FrKeyOf(person.UserId, person.ServiceProvider);
    const auto known = rows_.constFind(key);
    if (known != rows_.cend() && friends_.BookmarkValid(known.value())) {
        friends_.GotoBookmark(known.value());
        friends_.Edit();
    } else {
        friends_.Append();
        friends_.SetFieldValue(QStringLiteral("Id"), person.FriendId);
        friends_.SetFieldValue(QStringLiteral("ServerUserId"), person.UserId);
        friends_.SetFieldValue(QStringLiteral("AccountId"), person.AccountId);
        friends_.SetFieldValue(QStringLiteral("HostId"), person.ServiceProvider);
    }
    if (person.Picture.isEmpty()) {
        if (defaultPicture_.isEmpty() && dmImages()) {
            QBuffer buffer(&defaultPicture_);
            buffer.open(QIODevice::WriteOnly);
            dmImages()->GetBitmap50Stream(0, &buffer);
        }
        friends_.SetFieldValue(QStringLiteral("Picture"), defaultPicture_);
    } else {
        friends_.SetFieldValue(QStringLiteral("Picture"), person.Picture);
    }
    friends_.SetFieldValue(QStringLiteral("Username"), person.UserName);
    friends_.SetFieldValue(QStringLiteral("DisplayName"), person.DisplayName);
    // The store keeps one address per person: it is the card's link too.
    friends_.SetFieldValue(QStringLiteral("Homepage"), FrTextOrNA(person.Homepage));
    friends_.SetFieldValue(QStringLiteral("ExtraURL"), FrTextOrNA(person.Homepage));
    friends_.SetFieldValue(QStringLiteral("Location"), FrTextOrNA(person.Location));
    friends_.SetFieldValue(QStringLiteral("AboutMe"), FrTextOrNA(person.AboutMe));
    friends_.SetFieldValue(QStringLiteral("ProtectUpdate"), person.ProtectUpdate);
    friends_.SetFieldValue(QStringLiteral("DateTimeCreated"), person.DateTimeCreated);
    friends_.SetFieldValue(QStringLiteral("Following"), person.Following);
    friends_.SetFieldValue(QStringLiteral("PictureURL"), person.PictureURL);
    friends_.SetFieldValue(QStringLiteral("DisplayUsername"),
                           QStringLiteral("%1 (%2)").arg(person.DisplayName, person.UserName));
    friends_.Post();
    // Noted after Post, when the row is in the data set, and renewed for an edited row too.
    rows_.insert(key, friends_.GetBookmark());
}

// Returns 0 for a person who is not listed.
TBookmark TdmMicroBlogFriends::RowOf(const QString& serverUserId, int32_t hostId) const {
    return rows_.value(FrKeyOf(serverUserId, hostId), 0);
}

// Reads the row under the cursor, so the caller must have placed it. Homepage comes back as
// displayed, "N/A" included.
TVeyMicroBlogFriendRec TdmMicroBlogFriends::FromRow() {
    TVeyMicroBlogFriendRec f;
    f.Id = friends_.FieldValue(QStringLiteral("Id")).toInt();
    f.ServerUserId = friends_.FieldValue(QStringLiteral("ServerUserId")).toString();
    f.AccountId = friends_.FieldValue(QStringLiteral("AccountId")).toInt();
    f.HostId = friends_.FieldValue(QStringLiteral("HostId")).toInt();
    f.Username = friends_.FieldValue(QStringLiteral("Username")).toString();
    f.DisplayName = friends_.FieldValue(QStringLiteral("DisplayName")).toString();
    f.ProtectUpdate = friends_.FieldValue(QStringLiteral("ProtectUpdate")).toBool();
    const QVariant created = friends_.FieldValue(QStringLiteral("DateTimeCreated"));
    f.DateTimeCreated = created.isNull() ? NoDateTime : created.toDouble();
    f.PictureURL = friends_.FieldValue(QStringLiteral("PictureURL")).toString();
    f.Homepage = friends_.FieldValue(QStringLiteral("Homepage")).toString();
    return f;
}

// Id 0 or an unknown id gives an empty record. The cursor is put back, so the focused person stays
// the same.
TVeyMicroBlogFriendRec TdmMicroBlogFriends::GetFriend(int32_t id) {
    if (id == 0 || friends_.IsEmpty())
        return {};
    const TBookmark current = friends_.GetBookmark();
    TVeyMicroBlogFriendRec found;
    if (friends_.Locate(QStringLiteral("Id"), id))
        found = FromRow();
    friends_.GotoBookmark(current);
    return found;
}

TVeyMicroBlogFriendRec TdmMicroBlogFriends::GetFocusedFriend() {
    return friends_.IsEmpty() ? TVeyMicroBlogFriendRec{} : FromRow();
}

void TdmMicroBlogFriends::RemoveFriendRow(int32_t accountId, const QString& username) {
    if (friends_.IsEmpty())
        return;
    if (!friends_.Locate(QStringLiteral("AccountId;Username"), QVariantList{accountId, username}))
        return;
    // The key is built from the row's own fields, so it has to be removed before Delete takes the
    // row away.
    rows_.remove(FrKeyOf(friends_.FieldValue(QStringLiteral("ServerUserId")).toString(),
                         friends_.FieldValue(QStringLiteral("HostId")).toInt()));
    friends_.Delete();
}

// Answers from the totals ReadTotals has stored, without asking the store; an account not read yet
// gives 0. 1 selects friends, any other value followers.
int32_t TdmMicroBlogFriends::GetTotal(int32_t accountId, int which) {
    if (!stats_.Locate(QStringLiteral("AccountId"), accountId))
        return 0;
    return stats_
        .FieldValue(which == 1 ? QStringLiteral("FriendTotalCount")
                               : QStringLiteral("FollowerTotalCount"))
        .toInt();
}

void TdmMicroBlogFriends::Clear() {
    // LoadPage and Search call this while holding a guard of their own, so the disable and enable
    // calls nest.
    const TFrControlsOff off(friends_);
    friends_.EmptyDataSet();
    // The bookmarks point at rows that are gone, so the map is emptied with them.
    rows_.clear();
}

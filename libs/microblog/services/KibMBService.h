#pragma once

// What makes one micro-blog service differ from another: its type (the
// kKibMB... number, which stays the wire and store value), its row of the
// address table, the quirks of its requests, the form of its answers, its
// paging and its reply rules. The base answers as a service with no quirk
// does; a family overrides what its members share and a member what is its
// own. Services are immutable and shared: any thread.

#include "JebFormBody.h"
#include "KibMBProtocolQuirks.h"
#include "KibMicroBlogApiRecords.h"
#include "VeyMicroBlogManagerIntf.h"
#include "VeyMicroBlogMapperIntf.h"

#include <cstdint>
#include <span>

struct TKibMicroBlogHostRec;
struct TKibMicroBlogServiceSettings;

// One cell of a service's address row: operation (1 to 36) and its path
// and query. "{key}" stands for the service's application key.
struct TKibMBURLCellRec {
    int32_t Operation = 0;
    const char* Path = nullptr;
};

// Where a request carries the identifier it acts on.
enum class TKibMBIdPlace { Path, Body, Both };

// What the program keeps as its own account on a service.
enum class TKibMBOfficialAccount { Unchanged, Stored, Empty };

// The lists read by the timeline paging; a service may page each its own way.
enum class TKibMBTimeline { Own, Home, Mentions, Favorites, OfUser, Messages };

// A follow request's outcome as the service reports it, judged in place.
struct TKibMBFollowOutcomeRec {
    bool Success = false;
    int32_t ErrorCode = 0;
    int32_t Relation = 0;      // the answer's relation
    int32_t RelationCode = 0;  // what the caller is told
    bool Convert = false;      // the answer's profile is the followed user
    bool Fetch = false;        // the profile must be read apart
};

class TKibMBService {
public:
    using Account = TVeyMBMMicroBlogInfoRec;

    explicit TKibMBService(int32_t type, const TKibMBProtocolQuirks& quirks = {})
        : type_(type), quirks_(quirks) {}
    virtual ~TKibMBService() = default;
    TKibMBService(const TKibMBService&) = delete;
    TKibMBService& operator=(const TKibMBService&) = delete;

    [[nodiscard]] int32_t Type() const { return type_; }
    // What the protocols do differently for this service.
    [[nodiscard]] const TKibMBProtocolQuirks& ProtocolQuirks() const { return quirks_; }
    [[nodiscard]] virtual std::span<const TKibMBURLCellRec> Cells() const = 0;
    // The raw cell of an operation, nullptr when the service has none.
    [[nodiscard]] const char* RawPath(int32_t operation) const;
    [[nodiscard]] virtual TKibMicroBlogHostRec CellHost(
        int32_t operation, const TKibMicroBlogServiceSettings& settings) const;

    // Web links and rules.
    [[nodiscard]] virtual QString UserHomepagePath(const TKibMicroblogUserNameInfoRec& user) const;
    // Whether a forward's link is its original's.
    [[nodiscard]] virtual bool LinksForwardToOriginal() const { return true; }
    // id percent-encoded already.
    [[nodiscard]] virtual QString StatusPermalink(const QString& id,
                                                  const TKibMicroblogUserNameInfoRec& author) const;
    virtual void FillRules(TVeyMicroBlogServerAdditionalInfoRec& rules) const;
    [[nodiscard]] virtual TKibMBOfficialAccount OfficialAccount() const {
        return TKibMBOfficialAccount::Unchanged;
    }
    [[nodiscard]] virtual bool NamesMentions() const { return false; }
    // Offered by every kind of system service, not only the full one.
    [[nodiscard]] virtual bool OfferedByEveryHost() const { return false; }
    // Empty when the service shows no icon of its own.
    [[nodiscard]] virtual QString FaviconPath() const { return {}; }

    // Answers.
    [[nodiscard]] virtual QString Normalised(const QString& text) const { return text; }
    [[nodiscard]] virtual bool SplitsSource() const { return false; }
    [[nodiscard]] virtual bool LinksStatuses() const { return false; }
    // A list's newest entry is its last.
    [[nodiscard]] virtual bool NewestLast() const { return false; }
    // The account's own timeline leaves out its retweets.
    [[nodiscard]] virtual bool ReadsOwnRetweetsApart() const { return false; }
    // The home timeline leaves out the account's own statuses.
    [[nodiscard]] virtual bool ReadsOwnStatusesApart() const { return false; }
    [[nodiscard]] virtual bool RepliesAsComments() const { return false; }
    // The answer to a reply does not say what it answered.
    [[nodiscard]] virtual bool ReplyAnswerLacksTarget() const { return false; }
    // A reply whose answer names no target answered the comment it names.
    [[nodiscard]] virtual bool ReplyTargetIsComment() const { return false; }
    // A backup's statuses name some users by display name alone: their
    // profiles are asked apart before the backup is handed on.
    [[nodiscard]] virtual bool BackupNamesUsersByDisplayName() const { return false; }
    // The verify answer is thin: the profile comes from the user's page.
    [[nodiscard]] virtual bool VerifyAnswerIsThin() const { return false; }
    virtual void JudgeFollow(TKibMBFollowOutcomeRec& outcome) const;

    // Requests. The records come with their cell and common fields filled.
    [[nodiscard]] virtual bool SourceInBody() const { return false; }
    virtual void PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                   const TVeyMBMGetPublicStatusRec& r) const;
    virtual void AppendTimeline(TKibMBTimeline list, const QString& sinceId, int32_t count,
                                QString& url, QString& sinceField) const;
    virtual void UserStatusQuery(TJebMBMicroBlogTimelineRec& rec, const Account& a,
                                 const TVeyMBMGetUserStatusRec& r) const;
    virtual void FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account& a,
                                const TVeyMBMGetFavoritesStatusRec& r) const;
    virtual void SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                const TKibMBMUserNameInfoRec& user) const;
    virtual void SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                const TVeyMBMGetSpecUserStatusRec& r) const;
    virtual void DirectMessagesQuery(TJebMBMicroBlogTimelineRec& rec,
                                     const TVeyMBMGetDirectMessagesRec& r, int32_t cell) const;
    virtual void CommentsQuery(TJebMBMicroBlogTimelineRec& rec,
                               const TVeyMBMGetCommentsRec& r) const;
    virtual void RetweetedQuery(TJebMBMicroBlogTimelineRec& rec,
                                const TVeyMBMGetRetweetedStatusRec& r, int32_t cell) const;
    virtual void SpecUserRetweetedQuery(TJebMBMicroBlogGetSpecUserRetweetedStatusRec& rec,
                                        const TVeyMBMGetSpecUserRetweetedStatusRec& r) const;
    virtual void FriendsQuery(TJebMBMicroBlogUserListRec& rec, const TVeyMBMUserListRequestRec& r,
                              bool followers) const;
    // A reply to no status is a plain post.
    [[nodiscard]] virtual bool PostsReplyToNoStatus() const { return false; }
    [[nodiscard]] virtual QString ReplyText(const TVeyMBMUpdateReplierStatusRec& r) const;
    [[nodiscard]] virtual bool RetweetIdInPath() const { return false; }
    [[nodiscard]] virtual QString MessageRecipient(const TKibMBMUserNameInfoRec& to) const;
    // operation: the cell the identifier is for (6, 7, 19, 23 to 26, 29).
    [[nodiscard]] virtual TKibMBIdPlace IdPlace(int32_t operation) const;
    virtual void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                               const TKibMBMUserNameInfoRec& user) const;
    // Follows name the user by screen name whatever else is known.
    [[nodiscard]] virtual bool FollowsByScreenName() const { return false; }
    // The identifier of a follow try of kind 1 to 3.
    [[nodiscard]] virtual QString FollowId(const TKibMBMUserNameInfoRec& user, int kind) const;
    virtual void FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec,
                              const TKibMBMUserNameInfoRec& user, const QString& id) const;
    virtual void UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                const TKibMBMUserNameInfoRec& user) const;
    virtual void FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                                 const TVeyMBMFriendShipExistsRec& r) const;

    // A plain-http address on the service's web host.
    [[nodiscard]] QString WebAddress(const QString& path) const;

private:
    int32_t type_;
    TKibMBProtocolQuirks quirks_;
};

// What nearly every service declares: its cells, its links and rules, and
// the reads of its lists.
#define KIB_MB_SERVICE_QUERIES                                                                    \
    std::span<const TKibMBURLCellRec> Cells() const override;                                     \
    QString StatusPermalink(const QString& id, const TKibMicroblogUserNameInfoRec& author)        \
        const override;                                                                           \
    void FillRules(TVeyMicroBlogServerAdditionalInfoRec& rules) const override;                   \
    void PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,                                \
                           const TVeyMBMGetPublicStatusRec& r) const override;                    \
    void AppendTimeline(TKibMBTimeline list, const QString& sinceId, int32_t count, QString& url, \
                        QString& sinceField) const override;                                      \
    void FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account& a,                        \
                        const TVeyMBMGetFavoritesStatusRec& r) const override;                    \
    void SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,                                 \
                        const TKibMBMUserNameInfoRec& user) const override;                       \
    void FriendsQuery(TJebMBMicroBlogUserListRec& rec, const TVeyMBMUserListRequestRec& r,        \
                      bool followers) const override;

// Fills the "%s" of a cell with the values in order, in one pass: a value
// that itself holds "%s" is not filled again. Missing values leave "%s".
[[nodiscard]] QString FormatCell(const QString& cell, const QStringList& values);

// The pieces services build their queries from. Every value put into an
// address is percent-encoded once, form-encoded where a service reads it so.
namespace KibMBQuery {

// The current time as milliseconds since 1970, for NetEase's max_id.
using TClock = QString (*)();
void SetClock(TClock clock);  // nullptr: the real clock
[[nodiscard]] QString NowMs();

// The count asked for: count when 0 < count < bound, else bound.
[[nodiscard]] int32_t Bounded(int32_t count, int32_t bound);
[[nodiscard]] QString Enc(const QString& value);
// Form encoding of the UTF-8 bytes, whatever the system code page.
[[nodiscard]] QString Form(const QString& value);
[[nodiscard]] QString N(int32_t value);
[[nodiscard]] QString Or(const QString& first, const QString& second);
// Pairs of an address: a value percent-encoded once as Enc does, a Raw one
// (a "%d" or "%s" the protocol fills, a number) as it stands.
[[nodiscard]] TJebFormBody Pairs();
// lead ("?" or "&") and the pairs; nothing when there are none.
[[nodiscard]] QString Query(QChar lead, const TJebFormBody& pairs);
// A placeholder the protocol fills, or any value sent as it stands.
inline constexpr TJebFormEscape Raw = TJebFormEscape::Raw;
// "?count=%d&since_id=%s" or "?count=%d"; lead is "?" or "&".
[[nodiscard]] QString CountSince(QChar lead, int32_t count, const QString& sinceId);
// CountSince and then "&page=%d".
[[nodiscard]] QString CountSincePage(QChar lead, int32_t count, const QString& sinceId);
// NetEase asks below the since-id by "max_id=<id>%3A<now in ms>".
[[nodiscard]] QString NetEaseCount(QChar lead, int32_t count, const QString& sinceId);
[[nodiscard]] QString TwitterTimeline(QChar lead, int32_t count, const QString& sinceId);
// "?since_id=<id>&page=%d" or "?page=%d"; lead is "?" or "&".
[[nodiscard]] QString SincePage(QChar lead, const QString& sinceId);
// The identifier of a try of kind 1 to 3 among three candidates.
[[nodiscard]] QString Pick(int kind, const QString& k1, const QString& k2, const QString& k3);

}  // namespace KibMBQuery

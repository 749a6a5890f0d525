/*
 * Defines the records, handler types and abstract manager through which a host runs micro-blog
 * work in the background. The host installs its handlers, fills a request record and submits it;
 * the returned task id stands for the queued work, and the result comes later as a completion
 * record passed to the matching handler. Some events run the other way, handing the host a record
 * to fill before its handler returns. Two macro lists generate the handler getters and most
 * setters, and their order fixes the positions of the virtual methods.
 */
#pragma once

// The micro-blog manager of the micro-blog library: the host's one entry
// point for micro-blog work. Submissions copy their request, queue it and
// return a task id at once; they never raise. Events fire on the library's
// threads; a record passed to an event belongs to the library and is valid
// only during the call. Field and operation order is the binary contract
// between the library and the host.

#include "DateTime.h"
#include "Interfaces.h"
#include "JebLibTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QBuffer;

// Task types the manager writes into the header.
inline constexpr uint8_t kVeyMicroBlogTaskLogin = 21;
// The two login types, 21 and 22, stand apart from the run 32 to 43, so a range test over that run
// does not cover them.
inline constexpr uint8_t kVeyMicroBlogTaskPrepareLogin = 22;
inline constexpr uint8_t kVeyMicroBlogTaskVerifyAccount = 32;
inline constexpr uint8_t kVeyMicroBlogTaskBackupUserGroup = 33;
inline constexpr uint8_t kVeyMicroBlogTaskBackupStatusGroup = 34;
inline constexpr uint8_t kVeyMicroBlogTaskPublish = 35;
inline constexpr uint8_t kVeyMicroBlogTaskDelete = 36;
inline constexpr uint8_t kVeyMicroBlogTaskFriendShip = 37;
inline constexpr uint8_t kVeyMicroBlogTaskAutoUserGroup = 38;
inline constexpr uint8_t kVeyMicroBlogTaskAutoStatusGroup = 39;
inline constexpr uint8_t kVeyMicroBlogTaskGetUserDetail = 40;
inline constexpr uint8_t kVeyMicroBlogTaskLatestIDs = 41;
inline constexpr uint8_t kVeyMicroBlogTaskFavourite = 42;
inline constexpr uint8_t kVeyMicroBlogTaskBlocks = 43;

// Status groups (bit n of a group set is group n).
inline constexpr uint8_t kVeyStatusGroupOwn = 1;
// As a member of a set this is the bit 1 << 2. A set of own and friends' statuses is 2 + 4 = 6,
// not 1 + 2 = 3; bit 0 stands for no group.
inline constexpr uint8_t kVeyStatusGroupFriends = 2;
inline constexpr uint8_t kVeyStatusGroupReplies = 3;
inline constexpr uint8_t kVeyStatusGroupDirect = 4;
inline constexpr uint8_t kVeyStatusGroupUser = 5;
inline constexpr uint8_t kVeyStatusGroupFavourites = 6;
// The last group that fits: 1 << 7 is 128, the top bit of the uint8_t sets. An eighth group would
// need a wider field in the requests. Its results also travel differently, in Comments of the
// backup completion.
inline constexpr uint8_t kVeyStatusGroupComments = 7;
// User groups.
inline constexpr uint8_t kVeyUserGroupProfile = 1;
// User groups start again from 1, so the number alone does not say which kind of group is meant: 3
// is followers here and replies among the status groups.
inline constexpr uint8_t kVeyUserGroupFriends = 2;
inline constexpr uint8_t kVeyUserGroupFollowers = 3;

// ------------------------------------------------------------ shared parts

struct TKibMicroblogUserNameInfoRec {
    QString UserId;
    QString ScreenName;
    QString DisplayName;
};

// Token and TokenSecret are the access token and secret; AppKey and
// PrivateKey the account's own consumer key and secret when it has them.
struct TKibMicroblogAccountInfoRec {
    // Completions carry an AccountId but no HostId, so the host finds the owner of a result by
    // this number and the task header.
    int32_t AccountId = 0;
    TKibMicroblogUserNameInfoRec UserName;
    QString Password;
    QString Token;
    QString TokenSecret;
    QString AppKey;
    QString PrivateKey;
};

// Shared by users inside statuses, comments, group lists and detail results. The counts start at
// 0, so a 0 cannot be told apart from a count that was not filled in.
struct TVeyMicroBlogUserRec {
    QString UserId;
    QString ScreenName;
    QString DisplayName;
    QString Location;
    QString Description;
    QString Homepage;
    bool Protected = false;
    int32_t FollowersCount = 0;
    int32_t FriendsCount = 0;
    int32_t StatusesCount = 0;
    QString PictureURL;
    // An empty array does not show that the user has no picture; PictureURL may still name one.
    QByteArray Picture;  // filled only by the picture step
};
using TVeyMicroBlogUserArray = QList<TVeyMicroBlogUserRec>;

// A separate type because a struct cannot contain itself by value. It holds no further forward, so
// forwarding is represented one level deep, and it keeps its User inside, unlike the outer status.
struct TVeyMicroBlogRetweetStatusRec {
    TDateTime CreatedAt = NoDateTime;
    QString StatusId;
    QString Text;
    QString Html;
    QString Source;
    bool Truncated = false;
    bool Favorited = false;
    QString SourceName;
    QString SourceLink;
    TVeyMicroBlogUserRec User;
};

struct TVeyMicroBlogStatusRec {
    // NoDateTime marks a time that was not set; test for it before comparing or showing the value.
    TDateTime CreatedAt = NoDateTime;
    QString StatusId;
    QString Text;
    QString Html;
    QString Source;
    bool Truncated = false;
    QString InReplyToStatusId;
    QString InReplyToUserId;
    bool Favorited = false;
    QString SourceName;
    QString SourceLink;
    // Held by value, so it is always present. A default one has an empty StatusId, which is how
    // emptiness can be recognised.
    TVeyMicroBlogRetweetStatusRec Retweet;  // empty when it forwards nothing
};

// One shape serves all four parts of TVeyMicroBlogCommentRec, so a part may leave fields unset
// that have no meaning for it.
struct TVeyMicroBlogBasicCommentRec {
    TDateTime CreatedAt = NoDateTime;
    QString CommentId;
    QString Text;
    QString Html;
    QString SourceName;
    QString SourceLink;
    uint8_t Flag1 = 0;
    uint8_t Flag2 = 0;
    TVeyMicroBlogUserRec User;
};

struct TVeyMicroBlogCommentRec {
    TVeyMicroBlogBasicCommentRec Status;
    // Typed as a comment and not as a user record, so the person's data is one level deeper, in
    // User.User.
    TVeyMicroBlogBasicCommentRec User;
    TVeyMicroBlogBasicCommentRec ReplyComment;  // empty when it answers none
    TVeyMicroBlogBasicCommentRec Comment;
};
using TVeyMicroBlogCommentArray = QList<TVeyMicroBlogCommentRec>;

// OtherUser: the recipient of a direct message, else the user replied to.
struct TVeyMicroBlogStatusInfoRec {
    TVeyMicroBlogStatusRec Status;
    // Kept beside the status because TVeyMicroBlogStatusRec has no user field of its own.
    TVeyMicroBlogUserRec User;
    TVeyMicroBlogUserRec OtherUser;
};
using TVeyMicroBlogStatusInfoArray = QList<TVeyMicroBlogStatusInfoRec>;

// Pairs one group number with one status. Group is a plain number here and not a bit set.
struct TVeyMicroBlogStatusGroupInfoRec {
    uint8_t Group = 0;
    TVeyMicroBlogStatusRec Status;
};
using TVeyMicroBlogStatusGroupInfoArray = QList<TVeyMicroBlogStatusGroupInfoRec>;

// The group number applies to the whole list, so users of two groups need two of these records.
struct TVeyMicroBlogUserInfoRec {
    uint8_t Group = 0;
    TVeyMicroBlogUserArray Users;
};

// ---------------------------------------------------------------- requests

struct TVeyMicroBlogPrepareLoginRec {
    // Every request and completion record begins with this header, which ties a result to its
    // task. Since field order is part of the binary contract, new fields must not go before it.
    TVeyTaskActionRec Header;
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
};

struct TVeyMicroBlogLoginRec {
    TVeyTaskActionRec Header;
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    // These two take the request token pair that the PrepareLogin completion delivered, and
    // Verifier the code obtained when the user granted access. A pair from another PrepareLogin
    // would not match the verifier.
    QString RequestToken;
    QString RequestTokenSecret;
    QString Verifier;
};

struct TVeyMicroBlogVerifyAccountRec {
    TVeyTaskActionRec Header;
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
};

struct TVeyMicroBlogBackupUserGroupRec {
    TVeyTaskActionRec Header;
    // Fill it from the kVeyUserGroup constants; the status group constants share the numbers 1 to
    // 3 but mean other things.
    uint8_t Groups = 0;  // set of user groups 1-3
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    TKibMicroblogUserNameInfoRec TargetUser;
    int32_t FriendsCount = 0;  // 0: no limit given
    int32_t FollowersCount = 0;
};

struct TVeyMicroBlogBackuStatusGroupRec {
    TVeyTaskActionRec Header;
    // Several groups fit in one request: own statuses and replies are 2 + 8 = 10. The completion
    // names a single group, so expect results group by group.
    uint8_t Groups = 0;  // set of status groups 1-7
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    TKibMicroblogUserNameInfoRec TargetUser;
    // Ids are text. Compared as strings, "99" sorts after "100", so plain string order does not
    // tell which status is newer.
    QString SinceId;
    TDateTime SinceTime = NoDateTime;
    int32_t Count = 0;
    int32_t Unread = 0;
    TDateTime UnreadTime = NoDateTime;
};

// Kind: 1 new status, 2 reply, 3 direct message, 4 forward, 5 comment reply.
struct TVeyMicroBlogPublishStatusRec {
    TVeyTaskActionRec Header;
    // Starts at 0, which is none of the listed kinds, so the caller has to set it. The same holds
    // for Kind in the delete, friendship, favourite and block requests.
    uint8_t Kind = 0;
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    TKibMicroblogUserNameInfoRec TargetUser;
    QString StatusId;
    QString Text;
    QString CommentStatusId;
    QString CommentId;
    QString PictureFile;
    // The article fields and EditorKind return under the same names in
    // TVeySaveArticleToImageInfoRec, the record through which the host is asked to draw the
    // article as a picture.
    int32_t ArticleId = 0;
    QString ArticleInfo;
    TDateTime ArticleTime = NoDateTime;
    uint8_t EditorKind = 0;
};

// Kind: 1 status, 2 direct message, 3 comment. Remote false deletes nothing
// on the service.
struct TVeyMicroBlogDeleteStatusRec {
    TVeyTaskActionRec Header;
    uint8_t Kind = 0;
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    QString StatusId;
    // Starts as true, so a request built from defaults deletes on the service as well. Clear it
    // explicitly when the service's copy must stay.
    bool Remote = true;
    uint8_t Tag = 0;
    uint8_t Unread = 0;
};

// Kind: 1 follow, 2 unfollow, 3 whether the account follows the user.
struct TVeyMicroBlogFriendShipMaintainanceRec {
    TVeyTaskActionRec Header;
    uint8_t Kind = 0;
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    TKibMicroblogUserNameInfoRec TargetUser;
    uint8_t IdentifyBy = 0;
};

// Kind: 1 add to favourites, 2 remove.
struct TVeyMicroBlogOrganizeFavouriteRec {
    TVeyTaskActionRec Header;
    uint8_t Kind = 0;
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    QString StatusId;
};

// Kind: 1 block, 2 unblock.
struct TVeyMicroBlogBlocksMaintainanceRec {
    TVeyTaskActionRec Header;
    uint8_t Kind = 0;
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    QString UserId;
};

// FillKind: 0 for the host's requests.
struct TVeyMicroBlogGetUserDetailRec {
    TVeyTaskActionRec Header;
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    uint8_t Tag = 0;
    TVeyMicroBlogUserRec User;
    uint8_t FillKind = 0;
};

struct TVeyMicroBlogGetStatusGroupLatestIDRec {
    TVeyTaskActionRec Header;
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    // A bit set like the one in the backup request, whereas Groups in the completion is a list of
    // group and status pairs.
    uint8_t Groups = 0;
};

// -------------------------------------------------------------- completions

struct TVeyMicroBlogPrepareLoginCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    int32_t ServiceType = 0;
    // Keep this token and its secret until the user has approved access at AuthorizeURL, since
    // TVeyMicroBlogLoginRec has to carry both back.
    QString RequestToken;
    QString RequestTokenSecret;
    QString AuthorizeURL;
};

struct TVeyMicroBlogLoginCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    int32_t ServiceType = 0;
    // For later requests this belongs in Token of the account record, and the secret below in
    // TokenSecret.
    QString AccessToken;
    QString AccessTokenSecret;
};

struct TVeyMicroBlogVerifyAccountCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    // False until set, so an untouched record reads as not verified.
    bool Verified = false;
    QString FaviconFile;
    TVeyMicroBlogUserRec User;
};

struct TVeyMicroBlogBackupUserGroupProgressRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    uint8_t Group = 0;
    int32_t Count = 0;
};

struct TVeyMicroBlogBackupUserGroupCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    TVeyMicroBlogUserInfoRec UserInfo;
};

struct TVeyMicroBlogBackupStatusGroupProgressRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    uint8_t Group = 0;
    int32_t Count = 0;
};

struct TVeyMicroBlogBackupStatusGroupCompleteRec {
    TVeyTaskActionRec Header;
    // A single group number, unlike Groups in the request. For a request with groups 1 and 3, look
    // here to see which one the record describes.
    uint8_t Group = 0;
    int32_t AccountId = 0;
    // Check Group before reading the lists: Comments is used for group 7 alone, so an empty list
    // may just mean that the other one applies.
    TVeyMicroBlogStatusInfoArray Statuses;
    QString Cursor;
    int32_t Unused = 0;
    int32_t Position1 = 0;
    int32_t Position2 = 0;
    TVeyMicroBlogCommentArray Comments;  // group 7 only
};

// ResultKind: 0 a status, 1 a direct message, 2 a comment.
struct TVeyMicroBlogPublishStatusCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    uint8_t Kind = 0;
    TVeyMicroBlogStatusRec Status;
    TVeyMicroBlogUserRec User;
    TVeyMicroBlogUserRec OtherUser;
    TVeyMicroBlogCommentRec Comment;
    // Numbered differently from the request's Kind: a direct message is 3 there and 1 here, and a
    // comment reply is 5 there while a comment is 2 here. The default 0 is a valid result, a
    // status.
    uint8_t ResultKind = 0;
};

struct TVeyMicroBlogDeleteStatusCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    // Status and Comment are both always present, as the record holds them by value; a default one
    // has empty ids.
    TVeyMicroBlogStatusRec Status;
    TVeyMicroBlogUserRec User;
    bool Deleted = false;
    uint8_t Tag = 0;
    TVeyMicroBlogCommentRec Comment;
};

struct TVeyMicroBlogFriendShipMaintainanceCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Kind = 0;
    uint8_t Result = 0;
    int32_t AccountId = 0;
    int32_t ServiceType = 0;
    TVeyMicroBlogUserRec User;
    bool Exists = false;
};

struct TVeyMicroBlogOrganizeFavouriteCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Kind = 0;
    int32_t AccountId = 0;
    bool Favorited = false;
};

struct TVeyMicroBlogBlocksMaintainanceCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Kind = 0;
    int32_t AccountId = 0;
    TVeyMicroBlogUserRec User;
    uint8_t Result = 0;
};

struct TVeyMicroBlogGetUserDetailCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    int32_t ServiceType = 0;
    uint8_t Tag = 0;
    TVeyMicroBlogUserRec User;
    QString Text;
    uint8_t FillKind = 0;
};

struct TVeyMicroBlogGetStatusGroupLatestIDCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    int32_t ServiceType = 0;
    TVeyMicroBlogStatusGroupInfoArray Groups;
};

// ------------------------------------------------ records the host fills

struct TVeyMicroBlogAutoUpdateNeedInfoRec {
    // The event passes this record by non-const reference, so the host must write its answers
    // before the handler returns; work put off to another thread would come too late. Its handler
    // also runs on a library thread, so host data read there needs its own locking.
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    uint8_t Group = 0;
    QString SinceId;
    TDateTime SinceTime = NoDateTime;
};

// The host renders an article into a picture file for a publish.
struct TVeySaveArticleToImageInfoRec {
    TVeyExecutionStatusRec Status{false, 0, {}, {}};
    int32_t ArticleId = 0;
    QString ArticleInfo;
    TDateTime ArticleTime = NoDateTime;
    uint8_t EditorKind = 0;
    // The handler's answer: the path of the picture it made. It starts empty, so a handler that
    // does nothing returns no file name.
    QString ImageFile;
};

// ------------------------------------------------- utilities and schedule

struct TVeyMicroBlogGetUserHomepageRec {
    int32_t ServiceType = 0;
    TKibMicroblogUserNameInfoRec User;
};

// Holds inputs only; the address comes back through the second argument of GetStatusPermalink.
struct TVeyMicroBlogGetStatusPermalinkRec {
    int32_t ServiceType = 0;
    QString StatusId;
    QString RetweetStatusId;
    TKibMicroblogUserNameInfoRec Author;
    TKibMicroblogUserNameInfoRec RetweetAuthor;
};

struct TKibMicroblogReplyRuleRec {
    uint8_t Flags = 0;
    uint8_t Params = 0;
    QString DefaultReplyContentFormat;
};

struct TKibMicroblogRetweetRuleRec {
    uint8_t Flags = 0;
    uint8_t Params = 0;
    QString DefaultRetweetContentFormat;
};

struct TVeyMicroBlogServerAdditionalInfoRec {
    uint8_t ReplyNameType = 0;
    uint8_t AutheticationType = 0;
    TKibMicroblogReplyRuleRec ReplyRule;
    TKibMicroblogRetweetRuleRec RetweetRule;
    uint8_t PMRecipient = 0;
    // Read it together with LengthCountType. QString::size() counts UTF-16 code units, so one
    // emoji outside the basic plane counts as 2, and comparing that size with the limit directly
    // can give the wrong answer.
    int32_t ContentMaxLength = 0;
    uint8_t LengthCountType = 0;
    bool SupportImage = false;
};

// One service the library offers (the host keeps its own list records).
struct TVeyMicroBlogProviderInfoRec {
    int32_t ProviderId = 0;
    QString ProviderName;
    QString ProviderURL;
    QString ProviderRegisterURL;
    QString ProviderURLPattern;
    QByteArray ProviderIcon;
    TVeyMicroBlogServerAdditionalInfoRec AdditionalInfo;
};
using TVeyMicroBlogProviderInfoArray = QList<TVeyMicroBlogProviderInfoRec>;

struct TVeyMicroBlogAutoUpdateTaskRec {
    uint8_t Kind = 0;
    int32_t Interval = 0;
};

// An empty task list removes every kind of the account.
struct TVeyMicroBlogAutoUpdateInfoRec {
    int32_t HostId = 0;
    TKibMicroblogAccountInfoRec Account;
    QList<TVeyMicroBlogAutoUpdateTaskRec> Tasks;
};

// ------------------------------------------------------------------ events

using TVeyMBOnTaskActionEvent = std::function<void(const TVeyTaskActionRec& header)>;
using TVeyMBOnErrorEvent = std::function<void(const QString& errorClass, const QString& message)>;
using TVeyMBOnVerifyAccountCompleteEvent =
    std::function<void(const TVeyMicroBlogVerifyAccountCompleteRec& record)>;
using TVeyMBOnBackupUserGroupCompleteEvent =
    std::function<void(const TVeyMicroBlogBackupUserGroupCompleteRec& record)>;
using TVeyMBOnBackupUserGroupProgressEvent =
    std::function<void(const TVeyMicroBlogBackupUserGroupProgressRec& record)>;
using TVeyMBOnBackupStatusGroupCompleteEvent =
    std::function<void(const TVeyMicroBlogBackupStatusGroupCompleteRec& record)>;
using TVeyMBOnBackupStatusGroupProgressEvent =
    std::function<void(const TVeyMicroBlogBackupStatusGroupProgressRec& record)>;
using TVeyMBOnPublishStatusCompleteEvent =
    std::function<void(const TVeyMicroBlogPublishStatusCompleteRec& record)>;
using TVeyMBOnDeleteStatusCompleteEvent =
    std::function<void(const TVeyMicroBlogDeleteStatusCompleteRec& record)>;
using TVeyMBOnFriendShipMaintainanceCompleteEvent =
    std::function<void(const TVeyMicroBlogFriendShipMaintainanceCompleteRec& record)>;
using TVeyMBOnOrganizeFavouriteCompleteEvent =
    std::function<void(const TVeyMicroBlogOrganizeFavouriteCompleteRec& record)>;
using TVeyMBOnGetUserDetailCompleteEvent =
    std::function<void(const TVeyMicroBlogGetUserDetailCompleteRec& record)>;
using TVeyMBOnGetStatusGroupLatestIDCompleteEvent =
    std::function<void(const TVeyMicroBlogGetStatusGroupLatestIDCompleteRec& record)>;
using TVeyMBOnLoginCompleteEvent = std::function<void(const TVeyMicroBlogLoginCompleteRec& record)>;
using TVeyMBOnBlocksMaintainanceCompleteEvent =
    std::function<void(const TVeyMicroBlogBlocksMaintainanceCompleteRec& record)>;
using TVeyMBOnPrepareLoginCompleteEvent =
    std::function<void(const TVeyMicroBlogPrepareLoginCompleteRec& record)>;
using TVeyMBOnAutoUpdateNeedInfoEvent =
    std::function<void(TVeyMicroBlogAutoUpdateNeedInfoRec& request)>;
// Kept and handed back by its getter; the manager never calls it.
using TVeyMBOnGetAccountInfoEvent = std::function<void(int32_t accountId)>;
using TVeyMBOnGetFriendInfoEvent =
    std::function<void(int32_t serviceType, TVeyMicroBlogUserRec& user)>;
using TVeyMBOnSaveContentToImageEvent = std::function<void(TVeySaveArticleToImageInfoRec& request)>;

// The events in getter order.
#define VEY_MICROBLOG_MANAGER_EVENTS(X) \
    X(TaskAction)                       \
    X(Error)                            \
    X(VerifyAccountComplete)            \
    X(BackupUserGroupComplete)          \
    X(BackupUserGroupProgress)          \
    X(BackupStatusGroupComplete)        \
    X(BackupStatusGroupProgress)        \
    X(PublishStatusComplete)            \
    X(DeleteStatusComplete)             \
    X(FriendShipMaintainanceComplete)   \
    X(OrganizeFavouriteComplete)        \
    X(GetUserDetailComplete)            \
    X(GetStatusGroupLatestIDComplete)   \
    X(LoginComplete)                    \
    X(BlocksMaintainanceComplete)       \
    X(PrepareLoginComplete)             \
    X(AutoUpdateNeedInfo)               \
    X(GetAccountInfo)                   \
    X(GetFriendInfo)                    \
    X(SaveContentToImage)

// The setters before the default picture, in their order.
#define VEY_MICROBLOG_MANAGER_SETTERS(X) \
    X(TaskAction)                        \
    X(Error)                             \
    X(VerifyAccountComplete)             \
    X(BackupUserGroupComplete)           \
    X(BackupUserGroupProgress)           \
    X(BackupStatusGroupComplete)         \
    X(BackupStatusGroupProgress)         \
    X(PublishStatusComplete)             \
    X(DeleteStatusComplete)              \
    X(FriendShipMaintainanceComplete)    \
    X(AutoUpdateNeedInfo)                \
    X(GetUserDetailComplete)             \
    X(GetStatusGroupLatestIDComplete)    \
    X(OrganizeFavouriteComplete)         \
    X(BlocksMaintainanceComplete)        \
    X(LoginComplete)                     \
    X(PrepareLoginComplete)

// Pastes the name into both the type and the method: LoginComplete gives
// TVeyMBOnLoginCompleteEvent and GetOnLoginComplete. An entry of the event list therefore needs an
// alias with exactly that spelling, or the interface does not compile. The handler is returned by
// value, so changing the copy does not affect the stored one.
#define VEY_MB_DECLARE_EVENT_GETTER(Name) virtual TVeyMBOn##Name##Event GetOn##Name() = 0;
// For Error this yields SetOnError taking a TVeyMBOnErrorEvent by value. An event added to the
// getter list gets no setter by itself; it has to be declared separately.
#define VEY_MB_DECLARE_EVENT_SETTER(Name) \
    virtual void SetOn##Name(TVeyMBOn##Name##Event handler) = 0;

// The methods are reached by their position, so both macro lists are part of the layout. Their
// orders differ: the eleventh getter is for OrganizeFavouriteComplete and the eleventh setter for
// AutoUpdateNeedInfo, so one list cannot replace the other.
struct IVeyMicroBlogManager : IInterface {
    // Identifies this exact method order. If the methods changed under the same id, a host built
    // against the old order would still accept the interface and its calls would land on the wrong
    // methods.
    static constexpr TGUID IID = TGUID::Literal("{2A13667D-A102-45FA-8ACF-3FB12C7B3190}");

    // A getter returns the stored handler; a setter stores it (empty clears).
    VEY_MICROBLOG_MANAGER_EVENTS(VEY_MB_DECLARE_EVENT_GETTER)
    VEY_MICROBLOG_MANAGER_SETTERS(VEY_MB_DECLARE_EVENT_SETTER)
    // Copies the picture into the manager's default user picture.
    virtual void SetDefaultUserPicture(const QByteArray& picture) = 0;
    // These three setters follow SetDefaultUserPicture on purpose of order: moved into the list
    // above, they would push it from the 18th place after the getters to the 21st.
    VEY_MB_DECLARE_EVENT_SETTER(GetAccountInfo)
    VEY_MB_DECLARE_EVENT_SETTER(GetFriendInfo)
    VEY_MB_DECLARE_EVENT_SETTER(SaveContentToImage)

    // Submissions: the task id. PublishStatus and GetUserDetail keep the
    // caller's task id.
    virtual int32_t PrepareLogin(const TVeyMicroBlogPrepareLoginRec& request) = 0;
    // Install the handlers before submitting. The work runs on other threads, so an event can fire
    // before the caller has stored the id returned here.
    virtual int32_t Login(const TVeyMicroBlogLoginRec& request) = 0;
    virtual int32_t VerifyAccount(const TVeyMicroBlogVerifyAccountRec& request) = 0;
    virtual int32_t BackupUserGroup(const TVeyMicroBlogBackupUserGroupRec& request) = 0;
    virtual int32_t BackupStatusGroup(const TVeyMicroBlogBackuStatusGroupRec& request) = 0;
    // Because the caller's id is kept, the host can record it before the call and recognise even
    // an event that arrives before the method returns. The caller must then keep such ids
    // distinct.
    virtual int32_t PublishStatus(const TVeyMicroBlogPublishStatusRec& request) = 0;
    virtual int32_t DeleteStatus(const TVeyMicroBlogDeleteStatusRec& request) = 0;
    // Serves both changes and a question: kinds 1 and 2 alter the relation, while kind 3 just asks
    // about it.
    virtual int32_t FriendShipMaintainance(
        const TVeyMicroBlogFriendShipMaintainanceRec& request) = 0;
    virtual int32_t OrganizeFavourite(const TVeyMicroBlogOrganizeFavouriteRec& request) = 0;
    virtual int32_t BlocksMaintainance(const TVeyMicroBlogBlocksMaintainanceRec& request) = 0;
    virtual int32_t GetUserDetail(const TVeyMicroBlogGetUserDetailRec& request) = 0;
    virtual int32_t GetStatusGroupLatestID(
        const TVeyMicroBlogGetStatusGroupLatestIDRec& request) = 0;

    // Utilities.
    virtual void GetUserHomepage(const TVeyMicroBlogGetUserHomepageRec& request,
                                 QString& address) = 0;
    virtual void GetStatusPermalink(const TVeyMicroBlogGetStatusPermalinkRec& request,
                                    QString& address) = 0;
    virtual void GetOfficialAccount(int32_t serviceType, TKibMicroblogUserNameInfoRec& name) = 0;
    // No text goes in or comes out: the call fills the service's rules, and forming the reply from
    // them is left to the caller.
    virtual void BuildReplyText(int32_t serviceType,
                                TVeyMicroBlogServerAdditionalInfoRec& rules) = 0;
    // Each entry's AdditionalInfo has the same type that BuildReplyText fills, so a caller that
    // holds this list already has a place for those rules.
    virtual void GetSupportedServices(TVeyMicroBlogProviderInfoArray& services) = 0;
    virtual void ExtractMentions(int32_t serviceType, const QString& text,
                                 QStringList& mentions) = 0;

    // Schedule and control.
    virtual void AddAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec& update) = 0;
    // Takes the same record as AddAutoUpdate. An empty Tasks list does not mean that there is
    // nothing to do: it removes the account's whole schedule, so check a list built by filtering
    // before passing it.
    virtual void RemoveAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec& update) = 0;
    virtual void SetScheduleActive(bool active, int32_t seconds) = 0;
    virtual bool CancelTask(int32_t taskId) = 0;
    virtual bool CancelAccountTasks(int32_t accountId, bool all) = 0;
    virtual void Shutdown() = 0;

protected:
    // Protected and not virtual, so deleting the manager through this interface pointer does not
    // compile; a host cannot end its life that way.
    ~IVeyMicroBlogManager() = default;
};

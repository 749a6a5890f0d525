#pragma once

// One micro-blog request on a thread of its own. A task from the library's
// export is created suspended and starts when one request operation is
// called; the manager's tasks start at once. Every event fires on the task's
// thread except the set-up notice (Action 5), which fires on the caller's.
// Abort and Cancel may come from any thread; nothing raises: failures are
// the completion's Status, a cancel is code 4 "EJebAbortException".

#include "DateTime.h"
#include "Interfaces.h"
#include "JebLibTypes.h"
#include "VeyBlogRuleIntf.h"
#include "VeyMicroBlogManagerIntf.h"

#include <QList>
#include <QString>
#include <functional>

// Task kinds.
inline constexpr uint8_t kVeyMBTGetPublicStatus = 1;
inline constexpr uint8_t kVeyMBTGetUserStatus = 2;
inline constexpr uint8_t kVeyMBTUpdateStatus = 3;
inline constexpr uint8_t kVeyMBTVerifyCredentials = 4;
inline constexpr uint8_t kVeyMBTVerifyAccount = 5;
inline constexpr uint8_t kVeyMBTBackupUserGroup = 6;
inline constexpr uint8_t kVeyMBTBackupStatusGroup = 7;
inline constexpr uint8_t kVeyMBTPublish = 8;
inline constexpr uint8_t kVeyMBTDeleteStatus = 9;
inline constexpr uint8_t kVeyMBTFriendShip = 10;
inline constexpr uint8_t kVeyMBTShowUser = 11;
inline constexpr uint8_t kVeyMBTOrganizeFavourite = 12;
inline constexpr uint8_t kVeyMBTLatestIDs = 13;
inline constexpr uint8_t kVeyMBTBlocks = 14;
inline constexpr uint8_t kVeyMBTGetComments = 15;
inline constexpr uint8_t kVeyMBTReplyComment = 16;
inline constexpr uint8_t kVeyMBTDeleteComment = 17;
inline constexpr uint8_t kVeyMBTPrepareLogin = 18;
inline constexpr uint8_t kVeyMBTLogin = 19;

using TVeyMBAccountInfoRec = TKibMicroblogAccountInfoRec;
using TKibMBTUserNameInfoRec = TKibMicroblogUserNameInfoRec;

struct TVeyMBTaskUserRec {
    QString UserId;
    QString ScreenName;
    QString DisplayName;
    QString Location;
    QString Description;
    QString PictureURL;
    QString Homepage;
    bool Protected = false;
    int32_t FollowersCount = 0;
    int32_t FriendsCount = 0;
    int32_t StatusesCount = 0;
};
using TVeyMBTaskUserArray = QList<TVeyMBTaskUserRec>;

struct TVeyMBTaskRetweetStatusRec {
    TDateTime CreatedAt = NoDateTime;
    QString StatusId;
    QString Text;
    QString Html;
    QString Source;
    QString ThumbnailPicture;
    QString MiddlePicture;
    QString LargePicture;
    bool Truncated = false;
    QString InReplyToStatusId;
    QString InReplyToUserId;
    bool Favorited = false;
    QString InReplyToScreenName;
    QString InReplyToName;
    QString Permalink;
    QString ReplyPermalink;
    QString SourceName;
    QString SourceLink;
    TVeyMBTaskUserRec User;  // the author
};

struct TVeyMBTaskStatusRec : TVeyMBTaskRetweetStatusRec {
    TVeyMBTaskRetweetStatusRec Retweet;  // empty when it forwards nothing
};
using TVeyMBTaskStatusArray = QList<TVeyMBTaskStatusRec>;

struct TVeyMBTBasicCommentRec {
    TDateTime CreatedAt = NoDateTime;
    QString CommentId;
    QString Text;
    QString Html;
    QString SourceName;
    QString SourceLink;
    uint8_t Flag1 = 0;
    uint8_t Flag2 = 0;
    TVeyMBTaskUserRec User;
};

struct TVeyMBTCommentInfoRec {
    TVeyMBTaskStatusRec Status;
    TVeyMBTaskUserRec User;  // the status's author
    TVeyMBTBasicCommentRec ReplyComment;
    TVeyMBTBasicCommentRec Comment;
};
using TVeyMBTCommentInfoArray = QList<TVeyMBTCommentInfoRec>;

struct TVeyMBTStatusGroupInfoRec {
    uint8_t Group = 0;
    TVeyMBTaskStatusRec Status;
};

// ---------------------------------------------------------------- requests

// Kinds 1 to 4 take the request's user name and password, not an account.
struct TVeyMBTGetPublicStatusRec {
    TVeyTaskActionRec Header;
    TVeyMicroBlogInfoRec Service;
    QString SinceId;
    int32_t Page1 = 0;
    int32_t Page2 = 0;
};

struct TVeyMBTGetUserStatusRec {
    TVeyTaskActionRec Header;
    TVeyMicroBlogInfoRec Service;
    QString UserName;
    QString Password;
    QString SinceId;
};

struct TVeyMBTUpdateStatusRec {
    TVeyTaskActionRec Header;
    TVeyMicroBlogInfoRec Service;
    QString UserName;
    QString Password;
    QString Text;
    QString Text2;
};

struct TVeyMBTVerifyCredentialsRec {
    TVeyTaskActionRec Header;
    TVeyMicroBlogInfoRec Service;
    QString UserName;
    QString Password;
};

struct TVeyMBTaskRequestRec {
    TVeyTaskActionRec Header;
    TVeyMBAccountInfoRec Account;
    TVeyMicroBlogInfoRec Service;
};

struct TVeyMBTaskVerifyAccountRec : TVeyMBTaskRequestRec {};
struct TVeyMBTaskPrepareLoginRec : TVeyMBTaskRequestRec {};

struct TVeyMBTaskLoginRec : TVeyMBTaskRequestRec {
    QString RequestToken;
    QString RequestTokenSecret;
    QString Verifier;
};

struct TVeyMBTaskBackupUserGroupRec : TVeyMBTaskRequestRec {
    uint8_t Group = 0;  // 1 profile, 2 friends, 3 followers
    TKibMBTUserNameInfoRec TargetUser;
    int32_t Count = 0;
};

struct TVeyMBTaskBackupStatusGroupRec : TVeyMBTaskRequestRec {
    uint8_t Group = 0;  // 1-7
    TKibMBTUserNameInfoRec TargetUser;
    QString SinceId;
    TDateTime SinceTime = NoDateTime;
    int32_t Count = 0;
    int32_t Extra1 = 0;
    int32_t Extra2 = 0;
    uint8_t Extra3 = 0;
};

struct TVeyMBTaskPublishStatusRec : TVeyMBTaskRequestRec {
    uint8_t Kind = 0;
    TKibMBTUserNameInfoRec TargetUser;
    QString StatusId;
    QString Text;
    QString CommentStatusId;
    QString CommentId;
    QString PictureFile;
};

struct TVeyMBTaskDeleteStatusRec : TVeyMBTaskRequestRec {
    uint8_t Kind = 0;  // 1 status, 2 direct message, 3 comment
    QString StatusId;
    uint8_t Tag = 0;
    uint8_t Extra = 0;
};

struct TVeyMBTaskFriendShipMaintainanceRec : TVeyMBTaskRequestRec {
    uint8_t Kind = 0;  // 1 follow, 2 unfollow, 3 exists
    TKibMBTUserNameInfoRec TargetUser;
    uint8_t IdentifyBy = 0;
};

// TargetUser carries what is known of the user; an empty one is the account.
struct TVeyMBTaskShowUserRec : TVeyMBTaskRequestRec {
    uint8_t Tag = 0;
    TVeyMBTaskUserRec TargetUser;
    uint8_t FillKind = 0;
};

struct TVeyMBTaskOrganizeFavouriteRec : TVeyMBTaskRequestRec {
    uint8_t Kind = 0;  // 1 add, 2 remove
    QString StatusId;
};

struct TVeyMBTaskGetStatusGroupLatestIDRec : TVeyMBTaskRequestRec {
    uint8_t Groups = 0;  // bits 1, 2, 3, 4, 6
};

struct TVeyMBTaskBlocksMaintainanceRec : TVeyMBTaskRequestRec {
    uint8_t Kind = 0;  // 1 block, 2 unblock
    QString UserId;
};

struct TVeyMBTaskGetCommentsRec : TVeyMBTaskRequestRec {
    QString StatusId;
    int32_t Page1 = 0;
    int32_t Page2 = 0;
    int32_t Page3 = 0;
};

struct TVeyMBTaskReplyCommentRec : TVeyMBTaskRequestRec {
    QString StatusId;
    QString CommentId;
    QString Text;
};

struct TVeyMBTaskDeleteCommentRec : TVeyMBTaskRequestRec {
    QString CommentId;
};

// ------------------------------------------------------------- completions

struct TVeyMBTaskCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    int32_t ServiceType = 0;
};

struct TVeyMBTStatusListCompleteRec : TVeyMBTaskCompleteRec {
    TVeyMBTaskStatusArray Statuses;
    bool Done = false;
};
using TVeyMBTGetPublicStatusCompleteRec = TVeyMBTStatusListCompleteRec;
using TVeyMBTGetUserStatusCompleteRec = TVeyMBTStatusListCompleteRec;

struct TVeyMBTUpdateStatusCompleteRec : TVeyMBTaskCompleteRec {
    TVeyMBTaskStatusRec Status;
    bool Done = false;
};

struct TVeyMBTVerifyCredentialsCompleteRec : TVeyMBTaskCompleteRec {
    bool Verified = false;
    bool Done = false;
};

struct TVeyMBTaskVerifyAccountCompleteRec : TVeyMBTaskCompleteRec {
    bool Verified = false;
    QString FaviconFile;
    TVeyMBTaskUserRec User;
};

struct TVeyMBTaskProgressRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    uint8_t Group = 0;
    int32_t Count = 0;
};

struct TVeyMBTaskBackupUserGroupCompleteRec : TVeyMBTaskCompleteRec {
    uint8_t Group = 0;
    TVeyMBTaskUserArray Users;
};

// SecondUsers: the recipients of direct messages (group 4), by index.
struct TVeyMBTaskBackupStatusGroupCompleteRec : TVeyMBTaskCompleteRec {
    uint8_t Group = 0;
    TVeyMBTaskStatusArray Statuses;
    TVeyMBTaskUserArray SecondUsers;
    QString Cursor;
    int32_t Position1 = 0;
    int32_t Position2 = 0;
    TVeyMBTCommentInfoArray Comments;  // group 7
};

struct TVeyMBTaskPublishStatusCompleteRec : TVeyMBTaskCompleteRec {
    uint8_t Kind = 0;
    uint8_t ResultKind = 0;
    TVeyMBTaskStatusRec Status;  // its User is the author
    TVeyMBTaskUserRec OtherUser;
    TVeyMBTCommentInfoRec Comment;
};

struct TVeyMBTaskDeleteStatusCompleteRec : TVeyMBTaskCompleteRec {
    uint8_t Kind = 0;
    TVeyMBTaskStatusRec Status;
    bool Deleted = false;
    uint8_t Tag = 0;
    TVeyMBTCommentInfoRec Comment;
};

struct TVeyMBTaskFriendShipMaintainanceCompleteRec : TVeyMBTaskCompleteRec {
    uint8_t Kind = 0;
    uint8_t Result = 0;
    TVeyMBTaskUserRec User;
    bool Exists = false;
};

struct TVeyMBTaskShowUserCompleteRec : TVeyMBTaskCompleteRec {
    uint8_t Tag = 0;
    uint8_t FillKind = 0;
    TVeyMBTaskUserRec User;
};

struct TVeyMBTaskOrganizeFavouriteCompleteRec : TVeyMBTaskCompleteRec {
    uint8_t Kind = 0;
    TVeyMBTaskStatusRec Status;
};

struct TVeyMBTaskGetStatusGroupLatestIDCompleteRec : TVeyMBTaskCompleteRec {
    QList<TVeyMBTStatusGroupInfoRec> Groups;
};

struct TVeyMBTaskBlocksMaintainanceCompleteRec : TVeyMBTaskCompleteRec {
    uint8_t Kind = 0;
    uint8_t Result = 0;
    TVeyMBTaskUserRec User;
};

struct TVeyMBTaskGetCommentsCompleteRec : TVeyMBTaskCompleteRec {
    QString Cursor;
    int32_t Position1 = 0;
    int32_t Position2 = 0;
    TVeyMBTCommentInfoArray Comments;
};

struct TVeyMBTaskReplyCommentCompleteRec : TVeyMBTaskCompleteRec {
    TVeyMBTCommentInfoRec Comment;
};

struct TVeyMBTaskDeleteCommentCompleteRec : TVeyMBTaskCompleteRec {
    TVeyMBTCommentInfoRec Comment;
    bool Deleted = false;
};

struct TVeyMBTaskPrepareLoginCompleteRec : TVeyMBTaskCompleteRec {
    QString RequestToken;
    QString RequestTokenSecret;
    QString AuthorizeURL;
};

struct TVeyMBTaskLoginCompleteRec : TVeyMBTaskCompleteRec {
    QString AccessToken;
    QString AccessTokenSecret;
};

template <class Rec>
using TVeyMBTaskEvent = std::function<void(const Rec& record)>;

// The events of one task: the task-ended notice and one completion per kind
// (progress for the two backups). The manager fills the ones it serves.
struct TVeyMBTaskEventTable {
    TVeyMBTaskEvent<TVeyTaskActionRec> OnTaskAction;
    TVeyMBTaskEvent<TVeyMBTGetPublicStatusCompleteRec> OnGetPublicStatusComplete;
    TVeyMBTaskEvent<TVeyMBTGetUserStatusCompleteRec> OnGetUserStatusComplete;
    TVeyMBTaskEvent<TVeyMBTUpdateStatusCompleteRec> OnUpdateStatusComplete;
    TVeyMBTaskEvent<TVeyMBTVerifyCredentialsCompleteRec> OnVerifyCredentialsComplete;
    TVeyMBTaskEvent<TVeyMBTaskVerifyAccountCompleteRec> OnVerifyAccountComplete;
    TVeyMBTaskEvent<TVeyMBTaskBackupUserGroupCompleteRec> OnBackupUserGroupComplete;
    TVeyMBTaskEvent<TVeyMBTaskProgressRec> OnBackupUserGroupProgress;
    TVeyMBTaskEvent<TVeyMBTaskBackupStatusGroupCompleteRec> OnBackupStatusGroupComplete;
    TVeyMBTaskEvent<TVeyMBTaskProgressRec> OnBackupStatusGroupProgress;
    TVeyMBTaskEvent<TVeyMBTaskPublishStatusCompleteRec> OnPublishStatusComplete;
    TVeyMBTaskEvent<TVeyMBTaskDeleteStatusCompleteRec> OnDeleteStatusComplete;
    TVeyMBTaskEvent<TVeyMBTaskFriendShipMaintainanceCompleteRec> OnFriendShipMaintainanceComplete;
    TVeyMBTaskEvent<TVeyMBTaskOrganizeFavouriteCompleteRec> OnOrganizeFavouriteComplete;
    TVeyMBTaskEvent<TVeyMBTaskShowUserCompleteRec> OnShowUserComplete;
    TVeyMBTaskEvent<TVeyMBTaskGetStatusGroupLatestIDCompleteRec> OnGetStatusGroupLatestIDComplete;
    TVeyMBTaskEvent<TVeyMBTaskBlocksMaintainanceCompleteRec> OnBlocksMaintainanceComplete;
    TVeyMBTaskEvent<TVeyMBTaskGetCommentsCompleteRec> OnGetCommentsComplete;
    TVeyMBTaskEvent<TVeyMBTaskReplyCommentCompleteRec> OnReplyCommentComplete;
    TVeyMBTaskEvent<TVeyMBTaskDeleteCommentCompleteRec> OnDeleteCommentComplete;
    TVeyMBTaskEvent<TVeyMBTaskPrepareLoginCompleteRec> OnPrepareLoginComplete;
    TVeyMBTaskEvent<TVeyMBTaskLoginCompleteRec> OnLoginComplete;
};

// Setters in slot order: (event name, record).
#define VEY_MB_TASK_SETTERS(X)                                                     \
    X(GetPublicStatusComplete, TVeyMBTGetPublicStatusCompleteRec)                  \
    X(GetUserStatusComplete, TVeyMBTGetUserStatusCompleteRec)                      \
    X(UpdateStatusComplete, TVeyMBTUpdateStatusCompleteRec)                        \
    X(VerifyCredentialsComplete, TVeyMBTVerifyCredentialsCompleteRec)              \
    X(BackupStatusGroupComplete, TVeyMBTaskBackupStatusGroupCompleteRec)           \
    X(BackupStatusGroupProgress, TVeyMBTaskProgressRec)                            \
    X(BackupUserGroupComplete, TVeyMBTaskBackupUserGroupCompleteRec)               \
    X(BackupUserGroupProgress, TVeyMBTaskProgressRec)                              \
    X(DeleteStatusComplete, TVeyMBTaskDeleteStatusCompleteRec)                     \
    X(PublishStatusComplete, TVeyMBTaskPublishStatusCompleteRec)                   \
    X(VerifyAccountComplete, TVeyMBTaskVerifyAccountCompleteRec)                   \
    X(FriendShipMaintainanceComplete, TVeyMBTaskFriendShipMaintainanceCompleteRec) \
    X(OrganizeFavouriteComplete, TVeyMBTaskOrganizeFavouriteCompleteRec)           \
    X(ShowUserComplete, TVeyMBTaskShowUserCompleteRec)                             \
    X(GetStatusGroupLatestIDComplete, TVeyMBTaskGetStatusGroupLatestIDCompleteRec) \
    X(BlocksMaintainanceComplete, TVeyMBTaskBlocksMaintainanceCompleteRec)         \
    X(DeleteCommentComplete, TVeyMBTaskDeleteCommentCompleteRec)                   \
    X(GetCommentsComplete, TVeyMBTaskGetCommentsCompleteRec)                       \
    X(ReplyCommentComplete, TVeyMBTaskReplyCommentCompleteRec)                     \
    X(LoginComplete, TVeyMBTaskLoginCompleteRec)                                   \
    X(PrepareLoginComplete, TVeyMBTaskPrepareLoginCompleteRec)

// Request operations in slot order: (operation, kind, request).
#define VEY_MB_TASK_REQUESTS(X)                                                       \
    X(GetPublicStatus, kVeyMBTGetPublicStatus, TVeyMBTGetPublicStatusRec)             \
    X(GetUserStatus, kVeyMBTGetUserStatus, TVeyMBTGetUserStatusRec)                   \
    X(UpdateStatus, kVeyMBTUpdateStatus, TVeyMBTUpdateStatusRec)                      \
    X(VerifyCredentials, kVeyMBTVerifyCredentials, TVeyMBTVerifyCredentialsRec)       \
    X(PrepareLogin, kVeyMBTPrepareLogin, TVeyMBTaskPrepareLoginRec)                   \
    X(Login, kVeyMBTLogin, TVeyMBTaskLoginRec)                                        \
    X(VerifyAccount, kVeyMBTVerifyAccount, TVeyMBTaskVerifyAccountRec)                \
    X(BackupUserGroup, kVeyMBTBackupUserGroup, TVeyMBTaskBackupUserGroupRec)          \
    X(BackupStatusGroup, kVeyMBTBackupStatusGroup, TVeyMBTaskBackupStatusGroupRec)    \
    X(PublishStatus, kVeyMBTPublish, TVeyMBTaskPublishStatusRec)                      \
    X(DeleteStatus, kVeyMBTDeleteStatus, TVeyMBTaskDeleteStatusRec)                   \
    X(FriendShipMaintainance, kVeyMBTFriendShip, TVeyMBTaskFriendShipMaintainanceRec) \
    X(OrganizeFavourite, kVeyMBTOrganizeFavourite, TVeyMBTaskOrganizeFavouriteRec)    \
    X(ShowUser, kVeyMBTShowUser, TVeyMBTaskShowUserRec)                               \
    X(GetStatusGroupLatestID, kVeyMBTLatestIDs, TVeyMBTaskGetStatusGroupLatestIDRec)  \
    X(BlocksMaintainance, kVeyMBTBlocks, TVeyMBTaskBlocksMaintainanceRec)             \
    X(GetComments, kVeyMBTGetComments, TVeyMBTaskGetCommentsRec)                      \
    X(ReplyComment, kVeyMBTReplyComment, TVeyMBTaskReplyCommentRec)                   \
    X(DeleteComment, kVeyMBTDeleteComment, TVeyMBTaskDeleteCommentRec)

#define VEY_MB_TASK_DECLARE_SETTER(Name, Rec) \
    virtual void SetOn##Name(TVeyMBTaskEvent<Rec> handler) = 0;
#define VEY_MB_TASK_DECLARE_REQUEST(Name, Kind, Req) virtual void Name(const Req& request) = 0;

struct IVeyMicroBlogTask : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{F936EECB-6112-47A9-A73E-2C597446A985}");

    // The task operations: Abort ends the running request with code 4;
    // Cancel aborts when the id is the request's task id, or always with
    // all, which also detaches every event.
    virtual bool Abort() = 0;
    virtual bool Cancel(int32_t taskId, bool all) = 0;
    virtual void Stop() = 0;
    virtual void ForceStop() = 0;
    virtual int32_t GetTaskID() = 0;
    virtual uint32_t GetThreadID() = 0;
    virtual void SetTaskID(int32_t value) = 0;
    virtual void TaskHook() = 0;
    virtual void Resume() = 0;
    virtual int32_t WaitFor() = 0;

    virtual void SetOnTaskAction(TVeyMBTaskEvent<TVeyTaskActionRec> handler) = 0;
    VEY_MB_TASK_SETTERS(VEY_MB_TASK_DECLARE_SETTER)
    virtual void SetHostKind(uint8_t kind) = 0;
    // Each sets the request and starts the task; a second request is refused.
    VEY_MB_TASK_REQUESTS(VEY_MB_TASK_DECLARE_REQUEST)

protected:
    ~IVeyMicroBlogTask() = default;
};

#undef VEY_MB_TASK_DECLARE_SETTER
#undef VEY_MB_TASK_DECLARE_REQUEST

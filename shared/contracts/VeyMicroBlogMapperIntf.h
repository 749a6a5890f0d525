#pragma once

// Quisset's micro-blog mapper: one account, then service-neutral operations.
// A task thread owns a mapper and calls it; only Cancel and IsActive may come
// from another thread. An operation the account's service does not offer
// fails with code 128 before anything is sent and leaves the result as the
// caller initialised it. Nothing raises: the outcome is read afterwards with
// HasError and GetExecutionStatus. Slot order is the binary contract.

#include "DateTime.h"
#include "JebGeneralIntf.h"

#include <QList>
#include <QString>
#include <cstdint>

// Fields named Reserved... are filled by the task thread and passed through
// or ignored by the mapper.

struct TKibMBMUserNameInfoRec {
    QString UserId;
    QString ScreenName;  // the login name for the account itself
    QString Name;        // display name
};

struct TVeyMBMMicroBlogInfoRec {
    TKibMBMUserNameInfoRec UserName;
    QString Password;
    int32_t ServiceType = 0;
    QString ServiceParam;
    // The "source" of posting requests while the account has no consumer key.
    QString Source;
    int32_t ServiceOption = 0;
    bool UseProxy = false;
    TKibProxyRec Proxy;
    QString OAuthToken;
    QString OAuthTokenSecret;
    // The user's own application key and secret; empty: the built-in ones.
    QString ConsumerKey;
    QString ConsumerSecret;
};

struct TVeyMBMUserRec {
    QString Id;
    QString ScreenName;
    QString Name;
    QString Location;
    QString Description;
    QString ProfileImageUrl;
    QString Url;
    bool Protected = false;
    int32_t FollowersCount = 0;
    int32_t FriendsCount = 0;
    int32_t StatusesCount = 0;
};

struct TVeyMBMRetweetStatusRec {
    TDateTime CreatedAt = 0;
    QString Id;
    QString Text;
    QString HtmlText;
    QString Source;
    QString ThumbnailPic;
    QString MiddlePic;
    QString OriginalPic;
    bool Truncated = false;
    QString InReplyToStatusId;
    QString InReplyToUserId;
    bool Favorited = false;
    QString InReplyToScreenName;
    QString InReplyToName;
    QString Permalink;
    QString ReplyPermalink;
    QString SourceName;
    QString SourceUrl;
    TVeyMBMUserRec User;
};

// RetweetedStatus is empty when the status forwards nothing.
struct TVeyMBMStatusRec : TVeyMBMRetweetStatusRec {
    TVeyMBMRetweetStatusRec RetweetedStatus;
};
using TVeyMBMStatusArray = QList<TVeyMBMStatusRec>;

// The ten fields of a user's latest status.
struct TVeyMBMLatestStatusFields {
    TDateTime StatusCreatedAt = 0;
    QString StatusId;
    QString StatusText;
    QString StatusSource;
    bool StatusTruncated = false;
    QString StatusInReplyToStatusId;
    QString StatusInReplyToUserId;
    bool StatusFavorited = false;
    QString StatusInReplyToScreenName;
    QString StatusInReplyToName;
};

struct TVeyMBMUserProfileRec {
    TVeyMBMUserRec User;
    QString BackgroundColor;
    QString TextColor;
    QString LinkColor;
    QString SidebarFillColor;
    QString SidebarBorderColor;
    int32_t FriendsCount = 0;
    int32_t FavouritesCount = 0;
    QString UtcOffset;
    int32_t StatusesCount = 0;
    TVeyMBMLatestStatusFields Latest;
};

struct TVeyMBMBasicUserRec {
    TVeyMBMUserRec User;
    TVeyMBMLatestStatusFields Latest;
};
using TVeyMBMBasicUserArray = QList<TVeyMBMBasicUserRec>;

struct TVeyMBMDirectMessageInfoRec {
    QString Id;
    QString SenderId;
    QString Text;
    QString RecipientId;
    TDateTime CreatedAt = 0;
    QString SenderScreenName;
    QString SenderName;
    QString RecipientScreenName;
    QString RecipientName;
    TVeyMBMUserRec Sender;
    TVeyMBMUserRec Recipient;
};
using TVeyMBMDirectMessageInfoArray = QList<TVeyMBMDirectMessageInfoRec>;

struct TVeyMBMBasicCommentRec {
    TDateTime CreatedAt = 0;
    QString Id;
    QString Text;
    QString Source;
    QString SourceName;
    QString SourceUrl;
    bool Flag1 = false;
    bool Flag2 = false;
    TVeyMBMUserRec User;
};

struct TVeyMBMCommentInfoRec {
    TVeyMBMStatusRec Status;
    TVeyMBMBasicCommentRec ReplyComment;  // empty when it answers none
    TVeyMBMBasicCommentRec Comment;
};
using TVeyMBMCommentInfoArray = QList<TVeyMBMCommentInfoRec>;

// ------------------------------------------------------ requests, results

struct TVeyMBMPrepareLoginResultRec {
    QString RequestToken;
    QString RequestTokenSecret;
    QString AuthorizeUrl;
};

struct TVeyMBMLoginRec {
    QString RequestToken;
    QString RequestTokenSecret;
    QString Verifier;
};

struct TVeyMBMLoginResultRec {
    QString AccessToken;
    QString AccessTokenSecret;
};

struct TVeyMBMGetPublicStatusRec {
    QString Reserved;
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    QString SinceId;
    TDateTime SinceTime = 0;
};

struct TVeyMBMGetPublicStatusResultRec {
    QString NewestId;
    TDateTime NewestTime = 0;
    TVeyMBMStatusArray Statuses;
};

// One shape for the account's own lists.
struct TVeyMBMListRequestRec {
    QString Reserved;
    QString SinceId;
    TDateTime SinceTime = 0;
    int32_t Count = 0;
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    int32_t Reserved3 = 0;
};
using TVeyMBMGetUserStatusRec = TVeyMBMListRequestRec;
using TVeyMBMGetFriendsStatusRec = TVeyMBMListRequestRec;
using TVeyMBMGetRepliesStatusRec = TVeyMBMListRequestRec;
using TVeyMBMGetDirectMessagesRec = TVeyMBMListRequestRec;
using TVeyMBMGetRetweetedStatusRec = TVeyMBMListRequestRec;

template <class TList>
struct TVeyMBMListResultOf {
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    int32_t Reserved3 = 0;
    int32_t Reserved4 = 0;
    QString NewestId;
    TDateTime NewestTime = 0;
    TList Statuses;
};
using TVeyMBMStatusListResultRec = TVeyMBMListResultOf<TVeyMBMStatusArray>;
using TVeyMBMGetUserStatusResultRec = TVeyMBMStatusListResultRec;
using TVeyMBMGetFriendsStatusResultRec = TVeyMBMStatusListResultRec;
using TVeyMBMGetRepliesStatusResultRec = TVeyMBMStatusListResultRec;
using TVeyMBMGetRetweetedStatusResultRec = TVeyMBMStatusListResultRec;
using TVeyMBMGetSpecUserStatusResultRec = TVeyMBMStatusListResultRec;
using TVeyMBMGetSpecUserRetweetedStatusResultRec = TVeyMBMStatusListResultRec;
using TVeyMBMGetDirectMessagesResultRec = TVeyMBMListResultOf<TVeyMBMDirectMessageInfoArray>;

struct TVeyMBMGetFavoritesStatusRec {
    QString Reserved;
    int32_t Count = 0;
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    int32_t Reserved3 = 0;
    QString SinceId;
    TDateTime SinceTime = 0;
};
using TVeyMBMGetFavoritesStatusResultRec = TVeyMBMGetPublicStatusResultRec;

struct TVeyMBMGetCommentsRec {
    QString Reserved;
    QString RootId;  // the status whose comments are read (Tencent QQ)
    QString SinceId;
    int32_t Reserved1 = 0;
    TDateTime SinceTime = 0;
    int32_t Count = 0;
};

struct TVeyMBMGetCommentsResultRec {
    QString NewestId;
    TDateTime NewestTime = 0;
    TVeyMBMCommentInfoArray Comments;
};

struct TVeyMBMGetSpecUserStatusRec {
    QString Reserved;
    TKibMBMUserNameInfoRec User;
    QString SinceId;
    int32_t Reserved1 = 0;
    TDateTime SinceTime = 0;
    int32_t Count = 0;
    int32_t Reserved2 = 0;
    int32_t Reserved3 = 0;
    int32_t Reserved4 = 0;
};
using TVeyMBMGetSpecUserRetweetedStatusRec = TVeyMBMGetSpecUserStatusRec;

struct TVeyMBMUpdateStatusRec {
    QString Reserved;
    QString Text;
};

struct TVeyMBMUpdateStatusResultRec {
    QString Reserved;
    TVeyMBMStatusRec Status;
};

struct TVeyMBMUpdateStatusWithPicRec {
    QString Reserved;
    QString ReplyToStatusId;
    QString Text;
    QString PictureFile;  // full path
    QString PictureFileName;
    QString ContentType;
};

struct TVeyMBMUpdateStatusWithPicResultRec {
    QByteArray Reserved;
    TVeyMBMStatusRec Status;
};

struct TVeyMBMUpdateReplierStatusRec {
    QString Reserved;
    TKibMBMUserNameInfoRec ReplyToUser;
    QString ReplyToStatusId;
    QString ReplyToCommentId;
    QString Text;
};

// ReplyKind 2: the service posted a comment (Sina, Sohu, Renren).
struct TVeyMBMUpdateReplierStatusResultRec {
    TVeyMBMStatusRec Status;
    uint8_t ReplyKind = 0;
};

struct TVeyMBMUpdateRetweetStatusRec {
    QString Reserved;
    TKibMBMUserNameInfoRec User;
    QString StatusId;
    QString Text;
};

struct TVeyMBMUpdateRetweetStatusResultRec {
    TVeyMBMStatusRec Status;
};

struct TVeyMBMVerifyCredentialsRec {
    QString Reserved;
};

struct TVeyMBMVerifyCredentialsResultRec {
    QString Response;  // the raw answer as text
    TVeyMBMUserProfileRec Profile;
    bool Valid = false;
};

struct TVeyMBMShowStatusRec {
    QString Reserved;
    QString StatusId;
};

struct TVeyMBMShowStatusResultRec {
    TVeyMBMStatusRec Status;
};

// Kind 2: the id is a comment's.
struct TVeyMBMDestroyStatusRec {
    QString Reserved;
    QString StatusId;
    int32_t Kind = 0;
};

struct TVeyMBMDestroyStatusResultRec {
    TVeyMBMStatusRec Status;
    int32_t Reserved = 0;
};

struct TVeyMBMShowUserRec {
    QString Reserved;
    TKibMBMUserNameInfoRec User;
};

struct TVeyMBMShowUserResultRec {
    TVeyMBMUserProfileRec Profile;
};

struct TVeyMBMSendDirectMessageRec {
    QString Reserved;
    TKibMBMUserNameInfoRec Recipient;
    QString Text;
    QString PassedThrough;  // handed to the protocol request unchanged
};

// The sent message in status form.
struct TVeyMBMSendDirectMessageResultRec {
    TVeyMBMStatusRec Status;
};

struct TVeyMBMUserListRequestRec {
    QString Reserved;
    TKibMBMUserNameInfoRec User;
    int32_t Count = 0;
};
using TVeyMBMGetFriendsRec = TVeyMBMUserListRequestRec;
using TVeyMBMGetFollowersRec = TVeyMBMUserListRequestRec;

struct TVeyMBMUserListResultRec {
    TVeyMBMBasicUserArray Users;
};
using TVeyMBMGetFriendsResultRec = TVeyMBMUserListResultRec;
using TVeyMBMGetFollowersResultRec = TVeyMBMUserListResultRec;

struct TVeyMBMDestroyDirectMessasgeRec {
    QString Reserved;
    QString MessageId;
};

// ResultCode is the protocol layer's, copied also on failure.
struct TVeyMBMDestroyDirectMessasgeResultRec {
    TVeyMBMDirectMessageInfoRec Message;
    int32_t ResultCode = 0;
};

struct TVeyMBMFriendShipRec {
    TKibMBMUserNameInfoRec User;
    QString Reserved;
};
using TVeyMBMFriendShipCreateRec = TVeyMBMFriendShipRec;
using TVeyMBMFriendShipDestroyRec = TVeyMBMFriendShipRec;

// RelationCode: 2 requested, 4 now following, 5 already following.
struct TVeyMBMFriendShipCreateResultRec {
    QString Reserved;
    uint8_t RelationCode = 0;
    TVeyMBMBasicUserRec User;
};

struct TVeyMBMFriendShipDestroyResultRec {
    QString Reserved;
    int32_t Reserved1 = 0;
    TVeyMBMBasicUserRec User;
};

struct TVeyMBMFriendShipExistsRec {
    TKibMBMUserNameInfoRec UserA;
    TKibMBMUserNameInfoRec UserB;
    QString Reserved;
};

// Exists: the protocol layer's answer, 0 when the call failed.
struct TVeyMBMFriendShipExistsResultRec {
    QString Reserved;
    int32_t Exists = 0;
};

struct TVeyMBMFavoritesRec {
    QString StatusId;
    QString Reserved;
};
using TVeyMBMFavoritesCreateRec = TVeyMBMFavoritesRec;
using TVeyMBMFavoritesDestroyRec = TVeyMBMFavoritesRec;

struct TVeyMBMFavoritesResultRec {
    QString Reserved;
    TVeyMBMStatusRec Status;
};
using TVeyMBMFavoritesCreateResultRec = TVeyMBMFavoritesResultRec;
using TVeyMBMFavoritesDestroyResultRec = TVeyMBMFavoritesResultRec;

struct TVeyMBMBlocksRec {
    QString UserId;
    QString Reserved;
};
using TVeyMBMBlocksCreateRec = TVeyMBMBlocksRec;
using TVeyMBMBlocksDestroyRec = TVeyMBMBlocksRec;

struct TVeyMBMBlocksResultRec {
    QString Reserved;
    TVeyMBMUserProfileRec Profile;
};
using TVeyMBMBlocksCreateResultRec = TVeyMBMBlocksResultRec;
using TVeyMBMBlocksDestroyResultRec = TVeyMBMBlocksResultRec;

struct TVeyMBMReplyCommentRec {
    QString Reserved;
    QString StatusId;
    QString CommentId;
    QString Text;
};

struct TVeyMBMReplyCommentResultRec {
    QString Reserved;
    TVeyMBMCommentInfoRec Comment;
};

struct TVeyMBMDeleteCommentRec {
    QString Reserved;
    QString CommentId;
};

struct TVeyMBMDeleteCommentResultRec {
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    TVeyMBMCommentInfoRec Comment;
};

// ------------------------------------------------------------- the mapper

#define VEY_MBM_OP(name, Request, Result) \
    virtual void name(const Request& request, Result& result) = 0

struct IVeyMicroBlogMapper : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{64185DCC-22F1-4136-8269-77A933D3155B}");

    // True while the converter's last status is a failure (a fresh mapper:
    // true). It does not see the capability failure.
    [[nodiscard]] virtual bool HasError() = 0;
    // The converter's last status while no capability test failed; after
    // one, code 128 for the life of the mapper.
    virtual void GetExecutionStatus(TVeyExecutionStatusRec& status) = 0;
    virtual void GetOnProgress(TVeyProgressEvent& handler) = 0;
    virtual void SetMicroBlogInfo(const TVeyMBMMicroBlogInfoRec& info) = 0;
    // Fires on the task thread, inside an operation.
    virtual void SetOnProgress(TVeyProgressEvent handler) = 0;
    // Any thread.
    [[nodiscard]] virtual bool IsActive() = 0;
    virtual void Cancel() = 0;
    virtual void DownloadFile(const QString& url, const QString& fileName,
                              TVeyExecutionStatusRec& status) = 0;
    [[nodiscard]] virtual bool CanUploadPicture() = 0;
    virtual void PrepareLogin(TVeyMBMPrepareLoginResultRec& result) = 0;
    virtual void Login(const TVeyMBMLoginRec& request, TVeyMBMLoginResultRec& result) = 0;

    VEY_MBM_OP(GetPublicStatus, TVeyMBMGetPublicStatusRec, TVeyMBMGetPublicStatusResultRec);
    VEY_MBM_OP(GetUserStatus, TVeyMBMGetUserStatusRec, TVeyMBMGetUserStatusResultRec);
    VEY_MBM_OP(UpdateStatus, TVeyMBMUpdateStatusRec, TVeyMBMUpdateStatusResultRec);
    VEY_MBM_OP(VerifyCredentials, TVeyMBMVerifyCredentialsRec, TVeyMBMVerifyCredentialsResultRec);
    VEY_MBM_OP(GetFriendsStatus, TVeyMBMGetFriendsStatusRec, TVeyMBMGetFriendsStatusResultRec);
    VEY_MBM_OP(ShowStatus, TVeyMBMShowStatusRec, TVeyMBMShowStatusResultRec);
    VEY_MBM_OP(DestroyStatus, TVeyMBMDestroyStatusRec, TVeyMBMDestroyStatusResultRec);
    VEY_MBM_OP(ShowUser, TVeyMBMShowUserRec, TVeyMBMShowUserResultRec);
    VEY_MBM_OP(UpdateReplierStatus, TVeyMBMUpdateReplierStatusRec,
               TVeyMBMUpdateReplierStatusResultRec);
    VEY_MBM_OP(UpdateRetweetStatus, TVeyMBMUpdateRetweetStatusRec,
               TVeyMBMUpdateRetweetStatusResultRec);
    VEY_MBM_OP(SendDirectMessage, TVeyMBMSendDirectMessageRec, TVeyMBMSendDirectMessageResultRec);
    VEY_MBM_OP(GetFriends, TVeyMBMGetFriendsRec, TVeyMBMGetFriendsResultRec);
    VEY_MBM_OP(GetFollowers, TVeyMBMGetFollowersRec, TVeyMBMGetFollowersResultRec);
    VEY_MBM_OP(GetFavoritesStatus, TVeyMBMGetFavoritesStatusRec,
               TVeyMBMGetFavoritesStatusResultRec);
    VEY_MBM_OP(GetRepliesStatus, TVeyMBMGetRepliesStatusRec, TVeyMBMGetRepliesStatusResultRec);
    VEY_MBM_OP(GetSpecUserStatus, TVeyMBMGetSpecUserStatusRec, TVeyMBMGetSpecUserStatusResultRec);
    VEY_MBM_OP(GetDirectMessages, TVeyMBMGetDirectMessagesRec, TVeyMBMGetDirectMessagesResultRec);
    VEY_MBM_OP(DestroyDirectMessage, TVeyMBMDestroyDirectMessasgeRec,
               TVeyMBMDestroyDirectMessasgeResultRec);
    VEY_MBM_OP(FriendShipCreate, TVeyMBMFriendShipCreateRec, TVeyMBMFriendShipCreateResultRec);
    VEY_MBM_OP(FriendShipDestroy, TVeyMBMFriendShipDestroyRec, TVeyMBMFriendShipDestroyResultRec);
    VEY_MBM_OP(FriendShipExists, TVeyMBMFriendShipExistsRec, TVeyMBMFriendShipExistsResultRec);
    VEY_MBM_OP(FavoritesCreate, TVeyMBMFavoritesCreateRec, TVeyMBMFavoritesCreateResultRec);
    VEY_MBM_OP(FavoritesDestroy, TVeyMBMFavoritesDestroyRec, TVeyMBMFavoritesDestroyResultRec);
    VEY_MBM_OP(BlocksCreate, TVeyMBMBlocksCreateRec, TVeyMBMBlocksCreateResultRec);
    VEY_MBM_OP(BlocksDestroy, TVeyMBMBlocksDestroyRec, TVeyMBMBlocksDestroyResultRec);
    VEY_MBM_OP(GetComments, TVeyMBMGetCommentsRec, TVeyMBMGetCommentsResultRec);
    VEY_MBM_OP(ReplyComment, TVeyMBMReplyCommentRec, TVeyMBMReplyCommentResultRec);
    VEY_MBM_OP(DeleteComment, TVeyMBMDeleteCommentRec, TVeyMBMDeleteCommentResultRec);
    VEY_MBM_OP(GetRetweetedStatus, TVeyMBMGetRetweetedStatusRec,
               TVeyMBMGetRetweetedStatusResultRec);
    VEY_MBM_OP(GetSpecUserRetweetedStatus, TVeyMBMGetSpecUserRetweetedStatusRec,
               TVeyMBMGetSpecUserRetweetedStatusResultRec);
    VEY_MBM_OP(UpdateStatusWithPic, TVeyMBMUpdateStatusWithPicRec,
               TVeyMBMUpdateStatusWithPicResultRec);

protected:
    ~IVeyMicroBlogMapper() = default;
};

#undef VEY_MBM_OP

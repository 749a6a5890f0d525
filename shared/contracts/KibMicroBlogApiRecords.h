#pragma once

// The records that cross the micro-blog protocol layer: what the manager's
// converter hands to one operation and what the operation hands back. Plain
// values, copied whole; ids are always text, dates local day counts, counts
// a service does not give are -1.

#include "DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// --------------------------------------------------------------- results

struct TJebMBMicroBlogUserRec {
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

struct TJebMBMicroBlogRetweetStatusRec {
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
    QString InReplyToUserName;
    QString InReplyToScreenName;
    TJebMBMicroBlogUserRec User;
};

// An empty Retweeted.Id means the status forwards nothing.
struct TJebMBMicroBlogStatusRec {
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
    QString InReplyToUserName;
    QString InReplyToScreenName;
    TJebMBMicroBlogUserRec User;
    TJebMBMicroBlogRetweetStatusRec Retweeted;
};

struct TJebMBMicroBlogStatusInfoRec {
    TDateTime CreatedAt = 0;
    QString Id;
    QString Text;
    QString Source;
    bool Truncated = false;
    QString InReplyToStatusId;
    QString InReplyToUserId;
    bool Favorited = false;
    QString InReplyToUserName;
    QString InReplyToScreenName;
};

struct TJebMBMicroBlogBasicUserProfileRec {
    TJebMBMicroBlogUserRec User;
    TJebMBMicroBlogStatusInfoRec Status;
};

struct TJebMBMicroBlogExtendedUserProfileRec {
    TJebMBMicroBlogUserRec User;
    QString ProfileBackgroundColor;
    QString ProfileTextColor;
    QString ProfileLinkColor;
    QString ProfileSidebarFillColor;
    QString ProfileSidebarBorderColor;
    int32_t ProfileFriendsCount = 0;
    TDateTime CreatedAt = 0;
    int32_t FavouritesCount = 0;
    QString UtcOffset;
    QString TimeZone;
    QString ProfileBackgroundImageUrl;
    bool ProfileBackgroundTile = false;
    int32_t ProfileStatusesCount = 0;
    TJebMBMicroBlogStatusInfoRec Status;
};

struct TJebMBMicroBlogDirectMessageInfoRec {
    QString Id;
    QString SenderId;
    QString Text;
    QString RecipientId;
    TDateTime CreatedAt = 0;
    QString SenderScreenName;
    QString SenderName;
    QString RecipientScreenName;
    QString RecipientName;
    TJebMBMicroBlogUserRec Sender;
    TJebMBMicroBlogUserRec Recipient;
};

struct TJebMBMicroBlogBasicCommentRec {
    TDateTime CreatedAt = 0;
    QString Id;
    QString Text;
    QString Source;
    bool Favorited = false;
    bool Truncated = false;
    TJebMBMicroBlogUserRec User;
};

struct TJebMBMicroBlogCommentInfoRec {
    TJebMBMicroBlogStatusRec Status;
    TJebMBMicroBlogBasicCommentRec ReplyComment;
    TJebMBMicroBlogBasicCommentRec Comment;
};

using TJebMBMicroBlogStatusArray = QList<TJebMBMicroBlogStatusRec>;
using TJebMBMicroBlogBasicUserProfileArray = QList<TJebMBMicroBlogBasicUserProfileRec>;
using TJebMBMicroBlogDirectMessageInfoArray = QList<TJebMBMicroBlogDirectMessageInfoRec>;
using TJebMBMicroBlogCommentInfoArray = QList<TJebMBMicroBlogCommentInfoRec>;

// Operation results. RawResponse is the answer as received (of the last page
// for paged reads); success or failure is the client's execution status.

struct TJebMBMicroBlogStatusListResultRec {
    QByteArray RawResponse;
    TJebMBMicroBlogStatusArray Statuses;
};
using TJebMBMicroBlogGetPublicStatusResultRec = TJebMBMicroBlogStatusListResultRec;
using TJebMBMicroBlogGetUserStatusResultRec = TJebMBMicroBlogStatusListResultRec;
using TJebMBMicroBlogGetFriendsStatusResultRec = TJebMBMicroBlogStatusListResultRec;
using TJebMBMicroBlogGetFavoritesResultRec = TJebMBMicroBlogStatusListResultRec;
using TJebMBMicroBlogGetRepliesResultRec = TJebMBMicroBlogStatusListResultRec;
using TJebMBMicroBlogGetSpecUserStatusResultRec = TJebMBMicroBlogStatusListResultRec;
using TJebMBMicroBlogGetRetweetedStatusResultRec = TJebMBMicroBlogStatusListResultRec;
using TJebMBMicroBlogGetSpecUserRetweetedStatusResultRec = TJebMBMicroBlogStatusListResultRec;

struct TJebMBMicroBlogStatusResultRec {
    QByteArray RawResponse;
    TJebMBMicroBlogStatusRec Status;
};
using TJebMBMicroBlogUpdateStatusResultRec = TJebMBMicroBlogStatusResultRec;
using TJebMBMicroBlogUpdateStatusWithPicResultRec = TJebMBMicroBlogStatusResultRec;
using TJebMBMicroBlogShowStatusResultRec = TJebMBMicroBlogStatusResultRec;
using TJebMBMicroBlogFavoritesCreateResultRec = TJebMBMicroBlogStatusResultRec;
using TJebMBMicroBlogFavoritesDestroyResultRec = TJebMBMicroBlogStatusResultRec;

struct TJebMBMicroBlogDestroyStatusResultRec {
    QByteArray RawResponse;
    TJebMBMicroBlogStatusRec Status;
    bool Done = false;
};

struct TJebMBMicroBlogVerifyCredentialsResultRec {
    QByteArray RawResponse;
    TJebMBMicroBlogExtendedUserProfileRec Profile;
    bool Verified = false;
};

struct TJebMBMicroBlogShowUserResultRec {
    bool Found = false;
    QByteArray RawResponse;
    TJebMBMicroBlogExtendedUserProfileRec Profile;
};

struct TJebMBMicroBlogProfileResultRec {
    QByteArray RawResponse;
    TJebMBMicroBlogExtendedUserProfileRec Profile;
};
using TJebMBMicroBlogBlocksCreateResultRec = TJebMBMicroBlogProfileResultRec;
using TJebMBMicroBlogBlocksDestroyResultRec = TJebMBMicroBlogProfileResultRec;

struct TJebMBMicroBlogUserListResultRec {
    QByteArray RawResponse;
    TJebMBMicroBlogBasicUserProfileArray Users;
};
using TJebMBMicroBlogGetFriendsResultRec = TJebMBMicroBlogUserListResultRec;
using TJebMBMicroBlogGetFollowersResultRec = TJebMBMicroBlogUserListResultRec;

// Relation: 2 requested, 4 now following, 5 already following.
struct TJebMBMicroBlogFriendShipCreateResultRec {
    QByteArray RawResponse;
    uint8_t Relation = 0;
    TJebMBMicroBlogBasicUserProfileRec Profile;
};

struct TJebMBMicroBlogFriendShipDestroyResultRec {
    QByteArray RawResponse;
    bool Done = false;
    TJebMBMicroBlogBasicUserProfileRec Profile;
};

struct TJebMBMicroBlogFriendShipExistsResultRec {
    QByteArray RawResponse;
    bool Exists = false;
};

struct TJebMBMicroBlogDirectMessagesResultRec {
    QByteArray RawResponse;
    TJebMBMicroBlogDirectMessageInfoRec Message;
};

struct TJebMBMicroBlogDestroyDirectMessasgeResultRec {
    QByteArray RawResponse;
    bool Done = false;
    TJebMBMicroBlogDirectMessageInfoRec Message;
};

struct TJebMBMicroBlogGetDirectMessagesResultRec {
    QByteArray RawResponse;
    TJebMBMicroBlogDirectMessageInfoArray Messages;
};

struct TJebMBMicroBlogGetCommentsResultRec {
    QByteArray RawResponse;
    TJebMBMicroBlogCommentInfoArray Comments;
};

struct TJebMBMicroBlogDeleteCommentResultRec {
    QByteArray RawResponse;
    bool Done = false;
    TJebMBMicroBlogCommentInfoRec Comment;
};

// The flag is left unset by the protocol layer.
struct TJebMBMicroBlogReplyCommentResultRec {
    QByteArray RawResponse;
    bool Flag = false;
    TJebMBMicroBlogCommentInfoRec Comment;
};

// -------------------------------------------------------------- requests
// Url is complete, the service's query appended; paged reads still hold
// their page placeholder ("%d"; QQ "%d" and "%s"; cursors "%s"). SinceId and
// SinceDate (0 = none) bound an incremental read; MaxCount 0 or less is no
// limit.

struct TJebMBMicroBlogGetPublicStatusRec {
    QString SinceId;
    TDateTime SinceDate = 0;
    QString Url;
};

struct TJebMBMicroBlogTimelineRec {
    QString UserName;
    QString Password;
    QString SinceId;
    TDateTime SinceDate = 0;
    int32_t MaxCount = 0;
    QString Url;
};
using TJebMBMicroBlogGetUserStatusRec = TJebMBMicroBlogTimelineRec;
using TJebMBMicroBlogGetFriendsStatusRec = TJebMBMicroBlogTimelineRec;
using TJebMBMicroBlogGetFavoritesRec = TJebMBMicroBlogTimelineRec;
using TJebMBMicroBlogGetRepliesRec = TJebMBMicroBlogTimelineRec;
using TJebMBMicroBlogGetDirectMessagesRec = TJebMBMicroBlogTimelineRec;
using TJebMBMicroBlogGetCommentsRec = TJebMBMicroBlogTimelineRec;
using TJebMBMicroBlogGetRetweetedStatusRec = TJebMBMicroBlogTimelineRec;

struct TJebMBMicroBlogGetSpecUserStatusRec {
    QString SinceId;
    TDateTime SinceDate = 0;
    int32_t MaxCount = 0;
    QString Url;
    QString UserId;
};

struct TJebMBMicroBlogGetSpecUserRetweetedStatusRec {
    QString SinceId;
    TDateTime SinceDate = 0;
    int32_t MaxCount = 0;
    QString Url;
};

struct TJebMBMicroBlogUserListRec {
    QString UserName;
    QString Password;
    QString Url;
    int32_t MaxCount = 0;
};
using TJebMBMicroBlogGetFriendsRec = TJebMBMicroBlogUserListRec;
using TJebMBMicroBlogGetFollowersRec = TJebMBMicroBlogUserListRec;

// BodyPrefix goes in front of the form body unchanged ("source=...&").
struct TJebMBMicroBlogUpdateStatusRec {
    QString UserName;
    QString Password;
    QString Url;
    QString InReplyToStatusId;
    QString ReplyExtra;
    QString RepostStatusId;
    QString RepostExtra;
    QString CommentId;
    QString BodyPrefix;
    QString Status;
};

struct TJebMBMicroBlogUpdateStatusWithPicRec {
    QString UserName;
    QString Password;
    QString Url;
    QString Source;
    QString Status;
    QString InReplyToStatusId;
    QString PictureFile;
    QString PictureName;
    QString PictureType;
};

struct TJebMBMicroBlogVerifyCredentialsRec {
    QString UserName;
    QString Password;
    QString Url;
};

struct TJebMBMicroBlogShowStatusRec {
    QString Url;
    QString Id;
};

struct TJebMBMicroBlogIdRec {
    QString UserName;
    QString Password;
    QString Url;
    QString Id;
};
using TJebMBMicroBlogDestroyStatusRec = TJebMBMicroBlogIdRec;
using TJebMBMicroBlogDestroyDirectMessasgeRec = TJebMBMicroBlogIdRec;
using TJebMBMicroBlogFavoritesCreateRec = TJebMBMicroBlogIdRec;
using TJebMBMicroBlogFavoritesDestroyRec = TJebMBMicroBlogIdRec;

struct TJebMBMicroBlogUserIdRec {
    QString UserName;
    QString Password;
    QString Url;
    QString UserId;
};
using TJebMBMicroBlogShowUserRec = TJebMBMicroBlogUserIdRec;
using TJebMBMicroBlogBlocksCreateRec = TJebMBMicroBlogUserIdRec;
using TJebMBMicroBlogBlocksDestroyRec = TJebMBMicroBlogUserIdRec;

struct TJebMBMicroBlogFriendShipCreateRec {
    QString UserName;
    QString Password;
    QString FormValue;
    QString Url;
    QString TargetUserId;
    QString TargetName;
};

struct TJebMBMicroBlogFriendShipDestroyRec {
    QString UserName;
    QString Password;
    QString FormValue;
    QString Url;
};

// Does UserA follow UserB.
struct TJebMBMicroBlogFriendShipExistsRec {
    QString UserName;
    QString Password;
    QString Url;
    QString UserA;
    QString UserB;
};

struct TJebMBMicroBlogDirectMessagessRec {
    QString UserName;
    QString Password;
    QString Url;
    QString Recipient;
    QString InReplyToId;
    QString Text;
    QString BodyPrefix;
};

// Only Url (a page template) is read by the protocol layer.
struct TJebMBMicroBlogSearchRec {
    QString Text1;
    QString Text2;
    QString Url;
};

struct TJebMBMicroBlogReplyCommentRec {
    QString UserName;
    QString Password;
    QString Unused;
    QString StatusId;
    QString CommentId;
    QString Text;
    QString Url;
    QString BodyPrefix;
};

struct TJebMBMicroBlogDeleteCommentRec {
    QString UserName;
    QString Password;
    QString Url;
};

// --------------------------------------------------------------- account

struct TKibMicroBlogUserInfoRec {
    QString UserId;
    QString UserName;
    QString ScreenName;
};

struct TKibMicroBlogOAuthInfoRec {
    QString Token;
    QString TokenSecret;
};

// Empty: the built-in application credentials.
struct TKibMicroBlogCustomUserInfoRec {
    QString ConsumerKey;
    QString ConsumerSecret;
};

struct TKibMicroBlogPrepareLoginResultRec {
    QString RequestToken;
    QString RequestTokenSecret;
    QString AuthorizeUrl;
};

struct TKibMicroBlogLoginInfoRec {
    QString RequestToken;
    QString RequestTokenSecret;
    QString Unused;
    QString Verifier;
};

struct TKibMicroBlogLoginResultRec {
    QString AccessToken;
    QString AccessTokenSecret;
};

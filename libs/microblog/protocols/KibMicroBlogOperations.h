/*
 * Lists the operations of the micro-blog API as rows of name, request and result, and turns a row
 * into a method declaration. The lists hold no code of their own: the including class passes a
 * macro as X, and each row becomes whatever that macro makes of it. With KIB_MB_OVERRIDE as X, a
 * class body gains one overriding method per row, which takes its request by const reference and
 * fills the result by reference. The reposts stand in a list of their own, so a class can expand
 * the plain rows alone or both lists through KIB_MB_OPERATIONS. A row added to a list reaches
 * every class that expands it: with KIB_MB_OVERRIDE each then declares the new method and needs a
 * virtual one of the same signature in a base.
 */
#pragma once

// The operations of the micro-blog API with their request and result
// records, for the classes that declare them all: X(name, request, result).

#include "KibMicroBlogApiRecords.h"

// Every operation a service may lack the reposts of.
#define KIB_MB_PLAIN_OPERATIONS(X)                                                                 \
    X(GetPublicStatus, TJebMBMicroBlogGetPublicStatusRec, TJebMBMicroBlogGetPublicStatusResultRec) \
    X(GetUserStatus, TJebMBMicroBlogGetUserStatusRec, TJebMBMicroBlogGetUserStatusResultRec)       \
    X(UpdateStatus, TJebMBMicroBlogUpdateStatusRec, TJebMBMicroBlogUpdateStatusResultRec)          \
    X(VerifyCredentials, TJebMBMicroBlogVerifyCredentialsRec,                                      \
      TJebMBMicroBlogVerifyCredentialsResultRec)                                                   \
    X(GetFriendsStatus, TJebMBMicroBlogGetFriendsStatusRec,                                        \
      TJebMBMicroBlogGetFriendsStatusResultRec)                                                    \
    X(ShowStatus, TJebMBMicroBlogShowStatusRec, TJebMBMicroBlogShowStatusResultRec)                \
    X(DestroyStatus, TJebMBMicroBlogDestroyStatusRec, TJebMBMicroBlogDestroyStatusResultRec)       \
    X(ShowUser, TJebMBMicroBlogShowUserRec, TJebMBMicroBlogShowUserResultRec)                      \
    X(GetFriends, TJebMBMicroBlogGetFriendsRec, TJebMBMicroBlogGetFriendsResultRec)                \
    X(GetFollowers, TJebMBMicroBlogGetFollowersRec, TJebMBMicroBlogGetFollowersResultRec)          \
    X(GetFavorites, TJebMBMicroBlogGetFavoritesRec, TJebMBMicroBlogGetFavoritesResultRec)          \
    X(GetReplies, TJebMBMicroBlogGetRepliesRec, TJebMBMicroBlogGetRepliesResultRec)                \
    X(SendDirectMessage, TJebMBMicroBlogDirectMessagessRec,                                        \
      TJebMBMicroBlogDirectMessagesResultRec)                                                      \
    X(Search, TJebMBMicroBlogSearchRec, QByteArray)                                                \
    X(GetSpecUserStatus, TJebMBMicroBlogGetSpecUserStatusRec,                                      \
      TJebMBMicroBlogGetSpecUserStatusResultRec)                                                   \
    X(GetDirectMessages, TJebMBMicroBlogGetDirectMessagesRec,                                      \
      TJebMBMicroBlogGetDirectMessagesResultRec)                                                   \
    X(DestroyDirectMessage, TJebMBMicroBlogDestroyDirectMessasgeRec,                               \
      TJebMBMicroBlogDestroyDirectMessasgeResultRec)                                               \
    X(FriendShipCreate, TJebMBMicroBlogFriendShipCreateRec,                                        \
      TJebMBMicroBlogFriendShipCreateResultRec)                                                    \
    X(FriendShipDestroy, TJebMBMicroBlogFriendShipDestroyRec,                                      \
      TJebMBMicroBlogFriendShipDestroyResultRec)                                                   \
    X(FriendShipExists, TJebMBMicroBlogFriendShipExistsRec,                                        \
      TJebMBMicroBlogFriendShipExistsResultRec)                                                    \
    X(FavoritesCreate, TJebMBMicroBlogFavoritesCreateRec, TJebMBMicroBlogFavoritesCreateResultRec) \
    X(FavoritesDestroy, TJebMBMicroBlogFavoritesDestroyRec,                                        \
      TJebMBMicroBlogFavoritesDestroyResultRec)                                                    \
    X(BlocksCreate, TJebMBMicroBlogBlocksCreateRec, TJebMBMicroBlogBlocksCreateResultRec)          \
    X(BlocksDestroy, TJebMBMicroBlogBlocksDestroyRec, TJebMBMicroBlogBlocksDestroyResultRec)       \
    X(GetComments, TJebMBMicroBlogGetCommentsRec, TJebMBMicroBlogGetCommentsResultRec)             \
    X(ReplyComment, TJebMBMicroBlogReplyCommentRec, TJebMBMicroBlogReplyCommentResultRec)          \
    X(DeleteComment, TJebMBMicroBlogDeleteCommentRec, TJebMBMicroBlogDeleteCommentResultRec)       \
    X(UpdateStatusWithPic, TJebMBMicroBlogUpdateStatusWithPicRec,                                  \
      TJebMBMicroBlogUpdateStatusWithPicResultRec)

// The reads of reposts.
#define KIB_MB_REPOST_OPERATIONS(X)                                             \
    X(GetRetweetedStatus, TJebMBMicroBlogGetRetweetedStatusRec,                 \
      TJebMBMicroBlogGetRetweetedStatusResultRec)                               \
    X(GetSpecUserRetweetedStatus, TJebMBMicroBlogGetSpecUserRetweetedStatusRec, \
      TJebMBMicroBlogGetSpecUserRetweetedStatusResultRec)

// Both lists expand side by side with nothing between them, so X has to end its own text, as the
// semicolon in KIB_MB_OVERRIDE does. A class that expands this one must not expand either of the
// two lists again with the same X, or it declares the same methods twice.
#define KIB_MB_OPERATIONS(X) KIB_MB_PLAIN_OPERATIONS(X) KIB_MB_REPOST_OPERATIONS(X)

// For the row of Search this gives: void Search(const TJebMBMicroBlogSearchRec& request,
// QByteArray& result) override; and the "override" makes the compiler reject a row whose name or
// types match no virtual method of a base. The result is the caller's object, filled in place, and
// nothing is returned, so success or failure has to travel another way.
#define KIB_MB_OVERRIDE(name, Request, Result) \
    void name(const Request& request, Result& result) override;

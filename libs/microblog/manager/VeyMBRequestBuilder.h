#pragma once

// Builds the protocol layer's request for one mapper operation: the cell of
// the service table, its "%s" filled, the service's query appended, counts
// bounded, the fields the protocol layer reads. Page placeholders ("&page=%d",
// "&cursor=%s", ...) are left for the protocol layer, which finds them by
// their text. Every value put into an address is percent-encoded once
// (form-encoded where a service reads it so); values in fields go raw, as the
// protocol layer encodes its bodies itself. Pure: any thread.

#include "KibMicroBlogApiRecords.h"
#include "VeyMicroBlogMapperIntf.h"

namespace VeyMBRequest {

// The current time as milliseconds since 1970, for NetEase's max_id.
using TClock = QString (*)();
void SetClockForTesting(TClock clock);  // nullptr: the real clock

// The count asked for: count when 0 < count < bound, else bound.
[[nodiscard]] int32_t Bounded(int32_t count, int32_t bound);

// A list of statuses, messages or comments holds at most this many items, so
// a read without a count (the automatic backups) still ends: the largest page
// a service sends times the pages it may take.
inline constexpr int32_t kTimelinePageSize = 200;
inline constexpr int32_t kTimelinePageBound = 16;
inline constexpr int32_t kTimelineItemCap = kTimelinePageSize * kTimelinePageBound;
// The items a list request may hold: the count asked for, within the cap.
[[nodiscard]] int32_t CappedCount(int32_t count);

// The Source of posting requests.
[[nodiscard]] QString Source(const TVeyMBMMicroBlogInfoRec& account);

using Account = TVeyMBMMicroBlogInfoRec;

[[nodiscard]] TJebMBMicroBlogGetPublicStatusRec PublicStatus(const Account& a,
                                                             const TVeyMBMGetPublicStatusRec& r);
[[nodiscard]] TJebMBMicroBlogTimelineRec UserStatus(const Account& a,
                                                    const TVeyMBMGetUserStatusRec& r);
[[nodiscard]] TJebMBMicroBlogTimelineRec FriendsStatus(const Account& a,
                                                       const TVeyMBMGetFriendsStatusRec& r);
[[nodiscard]] TJebMBMicroBlogTimelineRec Replies(const Account& a,
                                                 const TVeyMBMGetRepliesStatusRec& r);
[[nodiscard]] TJebMBMicroBlogTimelineRec Favorites(const Account& a,
                                                   const TVeyMBMGetFavoritesStatusRec& r);
[[nodiscard]] TJebMBMicroBlogGetSpecUserStatusRec SpecUserStatus(
    const Account& a, const TVeyMBMGetSpecUserStatusRec& r);
// cell: 17 received, 18 sent.
[[nodiscard]] TJebMBMicroBlogTimelineRec DirectMessages(const Account& a,
                                                        const TVeyMBMGetDirectMessagesRec& r,
                                                        int32_t cell);
[[nodiscard]] TJebMBMicroBlogTimelineRec Comments(const Account& a, const TVeyMBMGetCommentsRec& r);
// cell: 32, 30 or 31.
[[nodiscard]] TJebMBMicroBlogTimelineRec Retweeted(const Account& a,
                                                   const TVeyMBMGetRetweetedStatusRec& r,
                                                   int32_t cell);
// cell: 34 or 33.
[[nodiscard]] TJebMBMicroBlogGetSpecUserRetweetedStatusRec SpecUserRetweeted(
    const Account& a, const TVeyMBMGetSpecUserRetweetedStatusRec& r, int32_t cell);
[[nodiscard]] TJebMBMicroBlogUserListRec Friends(const Account& a,
                                                 const TVeyMBMUserListRequestRec& r,
                                                 bool followers);
[[nodiscard]] TJebMBMicroBlogUpdateStatusRec UpdateStatus(const Account& a,
                                                          const TVeyMBMUpdateStatusRec& r);
[[nodiscard]] TJebMBMicroBlogUpdateStatusRec UpdateReplier(const Account& a,
                                                           const TVeyMBMUpdateReplierStatusRec& r);
[[nodiscard]] TJebMBMicroBlogUpdateStatusRec UpdateRetweet(const Account& a,
                                                           const TVeyMBMUpdateRetweetStatusRec& r);
[[nodiscard]] TJebMBMicroBlogUpdateStatusWithPicRec UpdateWithPic(
    const Account& a, const TVeyMBMUpdateStatusWithPicRec& r);
[[nodiscard]] TJebMBMicroBlogDirectMessagessRec SendDirectMessage(
    const Account& a, const TVeyMBMSendDirectMessageRec& r);
[[nodiscard]] TJebMBMicroBlogVerifyCredentialsRec VerifyCredentials(const Account& a);
[[nodiscard]] TJebMBMicroBlogShowStatusRec ShowStatus(const Account& a,
                                                      const TVeyMBMShowStatusRec& r);
[[nodiscard]] TJebMBMicroBlogDestroyStatusRec DestroyStatus(const Account& a,
                                                            const TVeyMBMDestroyStatusRec& r);
[[nodiscard]] TJebMBMicroBlogDeleteCommentRec DeleteComment(const Account& a,
                                                            const TVeyMBMDeleteCommentRec& r);
[[nodiscard]] TJebMBMicroBlogDestroyDirectMessasgeRec DestroyDirectMessage(
    const Account& a, const TVeyMBMDestroyDirectMessasgeRec& r);
[[nodiscard]] TJebMBMicroBlogShowUserRec ShowUser(const Account& a,
                                                  const TKibMBMUserNameInfoRec& user);
// kind 1 to 3; an empty Url: nothing to send for this kind.
[[nodiscard]] TJebMBMicroBlogFriendShipCreateRec FriendShipCreate(const Account& a,
                                                                  const TKibMBMUserNameInfoRec& u,
                                                                  int kind);
[[nodiscard]] TJebMBMicroBlogFriendShipDestroyRec FriendShipDestroy(
    const Account& a, const TKibMBMUserNameInfoRec& u);
[[nodiscard]] TJebMBMicroBlogFriendShipExistsRec FriendShipExists(
    const Account& a, const TVeyMBMFriendShipExistsRec& r);
[[nodiscard]] TJebMBMicroBlogFavoritesCreateRec FavoritesCreate(const Account& a,
                                                                const TVeyMBMFavoritesRec& r);
[[nodiscard]] TJebMBMicroBlogFavoritesDestroyRec FavoritesDestroy(const Account& a,
                                                                  const TVeyMBMFavoritesRec& r);
[[nodiscard]] TJebMBMicroBlogBlocksCreateRec Blocks(const Account& a, const TVeyMBMBlocksRec& r,
                                                    bool create);
[[nodiscard]] TJebMBMicroBlogReplyCommentRec ReplyComment(const Account& a,
                                                          const TVeyMBMReplyCommentRec& r);

}  // namespace VeyMBRequest

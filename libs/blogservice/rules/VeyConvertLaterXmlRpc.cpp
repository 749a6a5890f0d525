// XML-RPC conversions whose generic records do not carry their fields yet:
// they answer "not supported".
#include "VeyConvertLater.h"

VEY_LATER(LJCheckFriends, TVeyUICheckFriendsInfoRec, TVeyUICheckFriendsResultRec)
VEY_LATER(LJEditFriendGroups, TVeyUIEditFriendGroupsInfoRec, TVeyUIEditFriendGroupsResultRec)
VEY_LATER(LJEditFriends, TVeyUIEditFriendsInfoRec, TVeyUIEditFriendsResultRec)
VEY_LATER(LJFriendOf, int32_t, TVeyUIFriendOfResultRec)
VEY_LATER(LJGetDayCounts, int32_t, TVeyUIGetDayCountsResultRec)
VEY_LATER(LJGetFriends, TVeyUIGetFriendsInfoRec, TVeyUIGetFriendsResultRec)
VEY_LATER(LJGetFriendGroups, int32_t, TVeyUIGetFriendGroupsResultRec)
VEY_LATER(LJSyncItems, TVeyUISynchronizeItemsInfoRec, TVeyUISynchronizeItemsResultRec)
VEY_LATER(LJConsoleCommand, TVeyUIConsoleCommandInfoRec, TVeyUIConsoleCommandResultRec)
VEY_LATER(LJSessionExpire, TVeyUISessionExpireInfoRec, TVeyUISessionExpireResultRec)
VEY_LATER(LJSessionGenerate, TVeyUISessionGenerateInfoRec, TVeyUISessionGenerateResultRec)
VEY_LATER(WPGetCommentCount, TVeyUIGetCommentCountInfoRec, TVeyUIGetCommentCountResultRec)
VEY_LATER(WPEditComment, TVeyUIEditCommentInfoRec, TVeyUIEditCommentResultRec)
VEY_LATER(WPNewComment, TVeyUINewCommentInfoRec, TVeyUINewCommentResultRec)
VEY_LATER(WPGetComment, TVeyUIGetCommentInfoRec, TVeyUIGetCommentResultRec)
VEY_LATER(WPGetComments, TVeyUIGetCommentsInfoRec, TVeyUIGetCommentsResultRec)
VEY_LATER(WPGetPostComments, TVeyUIGetPostCommentsInfoRec, TVeyUIGetPostCommentsResultRec)

#pragma once

// Following and unfollowing a person of a micro-blog account's service. Each
// answers with the task manager's OnFriendShipMaintainanceComplete; the task
// id, 0 when nothing was sent.

#include <cstdint>

class TdmRoTaskManager;
struct TKibMicroblogAccountInfoRec;
struct TKibMicroblogUserNameInfoRec;

// IdentifyBy 1: the person is named by the user name only (a typed name).
int32_t FollowFriend(TdmRoTaskManager& manager, int32_t hostId,
                     const TKibMicroblogAccountInfoRec& account,
                     const TKibMicroblogUserNameInfoRec& person, uint8_t identifyBy);
int32_t UnfollowFriend(TdmRoTaskManager& manager, int32_t hostId,
                       const TKibMicroblogAccountInfoRec& account,
                       const TKibMicroblogUserNameInfoRec& person);

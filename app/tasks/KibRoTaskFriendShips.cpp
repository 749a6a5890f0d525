/*
 * Sends follow and unfollow requests to the micro-blog manager. Both public functions pass through
 * Maintain, which checks that there is a manager and a named person, fills one request and returns
 * the task id. The outcome arrives later through the task manager, so a nonzero id means only that
 * the request was handed over.
 */
#include "KibRoTaskFriendShips.h"

#include "KibLibraryGetters.h"
#include "KibRoTaskManager.h"
#include "VeyMicroBlogManagerIntf.h"

namespace {

int32_t Maintain(TdmRoTaskManager& manager, uint8_t kind, int32_t hostId,
                 const TKibMicroblogAccountInfoRec& account,
                 const TKibMicroblogUserNameInfoRec& person, uint8_t identifyBy) {
    // Either name is enough: a person with a ScreenName and no UserId passes, one with neither
    // gives 0.
    if (!manager.HasMicroBlogManager() || (person.UserId.isEmpty() && person.ScreenName.isEmpty()))
        return 0;
    // The library's manager is one per process: the one the task manager
    // listens to, so the answer reaches its handler.
    IPtr<IVeyMicroBlogManager> microBlogs;
    GetMicroBlogManager(microBlogs);
    if (!microBlogs)
        return 0;
    TVeyMicroBlogFriendShipMaintainanceRec request;
    request.Kind = kind;
    request.HostId = hostId;
    request.Account = account;
    request.TargetUser = person;
    request.IdentifyBy = identifyBy;
    return microBlogs->FriendShipMaintainance(request);
}

}  // namespace

int32_t FollowFriend(TdmRoTaskManager& manager, int32_t hostId,
                     const TKibMicroblogAccountInfoRec& account,
                     const TKibMicroblogUserNameInfoRec& person, uint8_t identifyBy) {
    return Maintain(manager, 1, hostId, account, person, identifyBy);
}

int32_t UnfollowFriend(TdmRoTaskManager& manager, int32_t hostId,
                       const TKibMicroblogAccountInfoRec& account,
                       const TKibMicroblogUserNameInfoRec& person) {
    // Kind 2 unfollows, where FollowFriend sends 1; IdentifyBy is fixed at 0.
    return Maintain(manager, 2, hostId, account, person, 0);
}

#pragma once

// What the follow and refresh wizards ask of the network: following and
// unfollowing a person, refreshing an account's friend or follower list and
// its pictures. The program binds it to the network task manager for the time
// of one wizard; each answer that belongs to one of the wizard's own tasks
// reaches the wizard, every other answer passes on.

#include "IKibRoTaskError.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

struct TVeyMicroBlogAccountRec;

// The follow wizard's request; Follow 1 follows, 0 stops following.
struct TVeyFollowFriendInfoRec {
    int32_t AccountId = 0;
    QString AppKey;
    QString PrivateKey;
    int32_t HostId = 0;
    QString AccountUserId;
    QString Username;
    QString DisplayName;
    QString Password;
    QString Token;
    QString TokenSecret;
    QString FriendUserId;
    QString FriendUsername;
    QString FriendDisplayName;
    uint8_t Follow = 1;
};

namespace KibFriendEvent {
inline constexpr uint8_t FriendShipComplete = 1;
inline constexpr uint8_t UserGroupComplete = 2;
inline constexpr uint8_t UserGroupProgress = 3;
inline constexpr uint8_t PictureDownloaded = 4;
}  // namespace KibFriendEvent

struct TKibFriendTaskEventRec {
    uint8_t Code = 0;
    int32_t TaskId = 0;
    TKibTaskStatusInfoRec Status;
    // Friendship: the person's name; user groups: the group (1 profile,
    // 2 friends, 3 followers) and the pictures it queued.
    QString FriendName;
    uint8_t Group = 0;
    int32_t PictureCount = 0;
    int32_t Position = 0;
};

class IKibFriendTasks {
public:
    virtual ~IKibFriendTasks() = default;
    // The wizard's receiver; an empty one detaches.
    virtual void SetEventSink(std::function<void(const TKibFriendTaskEventRec&)> sink) = 0;
    // Each request answers with its task id; a request that could not start
    // answers at once as failed, with the reason.
    virtual int32_t FollowFriend(const TVeyFollowFriendInfoRec& request) = 0;
    virtual int32_t UnfollowFriend(const TVeyFollowFriendInfoRec& request) = 0;
    virtual int32_t BackupFriendGroup(const TVeyMicroBlogAccountRec& account) = 0;
    virtual int32_t BackupProfileGroup(const TVeyMicroBlogAccountRec& account) = 0;
    virtual int32_t BackupFollowerGroup(const TVeyMicroBlogAccountRec& account) = 0;
    virtual void CancelMicroBlogTask(int32_t taskId) = 0;
    // Drops the account's queued picture downloads; they answer no more.
    virtual void CancelUserDetailDownload(int32_t accountId) = 0;
};

// Made by the program (one per wizard); nil while no network is bound.
void SetKibFriendTasksFactory(std::function<std::unique_ptr<IKibFriendTasks>()> factory);
[[nodiscard]] std::unique_ptr<IKibFriendTasks> MakeKibFriendTasks();

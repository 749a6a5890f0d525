#pragma once

// What the micro-blog account wizard asks of the network task manager and
// the answers it hears back. The program binds it to the task manager;
// tests script it. Requests are called on the UI thread and return their
// task id at once (0 when they could not start); every request answers
// exactly once through the sink, on the UI thread, the record owned by the
// caller for the time of the call.

#include "KibRoTaskNoteRecords.h"
#include "VeyMicroBlogManagerIntf.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace KibMicroBlogEvent {
enum : uint8_t {
    AccountVerified = 1,
    FriendListProgress = 3,
    FriendListComplete = 4,
    PictureDownloaded = 5,
    MessageBackupProgress = 6,
    MessageBackupComplete = 7,
    FollowComplete = 8,
    LatestIdComplete = 9,
    PrepareLoginComplete = 10,
    LoginComplete = 11,
};
}

// One answer; only the fields of its code are set. Status.Result: 0
// succeeded, 1 failed, 2 cancelled.
struct TKibMicroBlogWizardEventRec {
    uint8_t Code = 0;
    int32_t TaskId = 0;
    TKibTaskStatusInfoRec Status;
    int32_t Position = 0;  // 3, 6
    // 1: whether the service verified the account, and its profile.
    bool Verified = false;
    TKibRoTaskMicroBlogUserRec User;
    // 4: list kind 2 friends or 3 followers, the pictures queued, and the
    // makers' account among the friends when the user follows it.
    uint8_t ListKind = 0;
    int32_t PictureCount = 0;
    TKibMicroblogUserNameInfoRec OfficialFriend;
    // 7: the status group backed up (2, 3, 4 or 6).
    TVeyMicroBlogBackupMessageResultRec Backup;
    // 8: the user followed (User). 10: request token, its secret and the
    // authorization address. 11: access token and its secret.
    QString Token;
    QString TokenSecret;
    QString AuthorizeURL;
};

// A status to publish: kind 0 a status, 1 a retweet of StatusId.
struct TKibMicroBlogShareStatusRec {
    uint8_t Kind = 0;
    QString StatusId;
    int32_t NoteId = 0;
    QString Text;
    TDateTime CreatedAt = NoDateTime;
    TDateTime ScheduleTime = NoDateTime;
    int32_t AccountId = 0;
};

class IKibMicroBlogWizardTasks {
public:
    virtual ~IKibMicroBlogWizardTasks() = default;

    // The wizard's receiver while it is open; an empty one detaches.
    virtual void SetEventSink(std::function<void(const TKibMicroBlogWizardEventRec&)> sink) = 0;

    // Sign-in: answers 10, then 11.
    virtual int32_t PrepareMicroBlogLogin(int32_t providerId, const QString& appKey,
                                          const QString& appSecret) = 0;
    virtual int32_t MicroBlogLogin(int32_t providerId, const QString& requestToken,
                                   const QString& appSecret, const QString& appKey,
                                   const QString& verifier, const QString& tokenSecret) = 0;
    // Answers 1.
    virtual int32_t VerifyMicroBlogAccount(int32_t providerId, const QString& userName,
                                           const QString& appSecret, const QString& appKey,
                                           const QString& tokenSecret, const QString& token,
                                           const QString& password) = 0;
    // Answers 9.
    virtual int32_t GetMicroBlogStatusGroupLatestIds(
        int32_t hostId, const TKibMicroblogAccountInfoRec& account) = 0;
    // Limit 0 all. Answer 3s, one 4, then one 5 per queued picture.
    virtual int32_t BackupMicroBlogFriends(int32_t hostId,
                                           const TKibMicroblogAccountInfoRec& account,
                                           int32_t limit) = 0;
    virtual int32_t BackupMicroBlogFollowers(int32_t hostId,
                                             const TKibMicroblogAccountInfoRec& account,
                                             int32_t limit) = 0;
    // Group 2 messages, 3 replies, 4 direct messages. Answer 6s, one 7.
    virtual int32_t BackupMicroBlogMessages(int32_t hostId,
                                            const TKibMicroblogAccountInfoRec& account,
                                            uint8_t group) = 0;
    // One followed user's statuses (group 6). Answer 6s, one 7.
    virtual int32_t BackupMicroBlogStatuses(int32_t hostId,
                                            const TKibMicroblogAccountInfoRec& account,
                                            const TKibMicroblogUserNameInfoRec& user) = 0;
    // Follows the makers' account on the service. Answers 8.
    virtual int32_t FollowMicroBlogOfficialAccount(
        int32_t hostId, const TKibMicroblogAccountInfoRec& account,
        const TKibMicroblogUserNameInfoRec& official) = 0;
    virtual void CancelMicroBlogTask(int32_t taskId) = 0;
    virtual void CancelUserDetailDownload(int32_t accountId) = 0;
    virtual void AddMicroBlogAutoUpdate(int32_t hostId,
                                        const TKibMicroblogAccountInfoRec& account) = 0;

    // Queries and the share step.
    [[nodiscard]] virtual QString GetMicroBlogUserHomepage(int32_t hostId, const QString& userId,
                                                           const QString& displayName,
                                                           const QString& userName) = 0;
    // The hosted web-diary account, which the share message invites to.
    [[nodiscard]] virtual bool HasWebDiaryAccount() = 0;
    // True when the sign-up wizard completed.
    virtual bool SignUpWebDiary() = 0;
    [[nodiscard]] virtual QString GetInviteLink() = 0;
    // Stores the status as a note (its id written back); false with the text.
    virtual bool SaveNote(TKibMicroBlogShareStatusRec& status, QString& error) = 0;
    virtual void PublishMicroBlogStatuses(const QList<TKibMicroBlogShareStatusRec>& statuses,
                                          int32_t interval, uint8_t flag1, uint8_t flag2) = 0;
};

#pragma once

// A micro-blog manager that keeps the host's events, so that a test can
// fire them on threads of its own; submissions queue nothing.

#include "KibRoTaskManager.h"
#include "NoLibraryBinders.h"
#include "VeyMicroBlogManagerIntf.h"

#include <vector>

class TFakeMicroBlogManager final : public TInterfacedObjectOf<IVeyMicroBlogManager> {
public:
#define TARNWICK_FAKE_MB_EVENT(Name)                           \
    TVeyMBOn##Name##Event GetOn##Name() override {             \
        return on##Name##_;                                    \
    }                                                          \
    void SetOn##Name(TVeyMBOn##Name##Event handler) override { \
        on##Name##_ = std::move(handler);                      \
    }                                                          \
    TVeyMBOn##Name##Event on##Name##_;
    VEY_MICROBLOG_MANAGER_EVENTS(TARNWICK_FAKE_MB_EVENT)
#undef TARNWICK_FAKE_MB_EVENT

    void SetDefaultUserPicture(const QByteArray&) override {}
    // The sign-in requests are kept; their ids are 31, 32 and 33.
    int32_t PrepareLogin(const TVeyMicroBlogPrepareLoginRec& request) override {
        Prepared.push_back(request);
        return 31;
    }
    int32_t Login(const TVeyMicroBlogLoginRec& request) override {
        LoggedIn.push_back(request);
        return 32;
    }
    int32_t VerifyAccount(const TVeyMicroBlogVerifyAccountRec& request) override {
        Verified.push_back(request);
        return 33;
    }
    std::vector<TVeyMicroBlogPrepareLoginRec> Prepared;
    std::vector<TVeyMicroBlogLoginRec> LoggedIn;
    std::vector<TVeyMicroBlogVerifyAccountRec> Verified;
    // The backup, follow and latest-id requests are kept; their ids count
    // from 41, 51, 61 and 71.
    int32_t BackupUserGroup(const TVeyMicroBlogBackupUserGroupRec& request) override {
        UserGroups.push_back(request);
        return 40 + static_cast<int32_t>(UserGroups.size());
    }
    int32_t BackupStatusGroup(const TVeyMicroBlogBackuStatusGroupRec& request) override {
        StatusGroups.push_back(request);
        return 50 + static_cast<int32_t>(StatusGroups.size());
    }
    std::vector<TVeyMicroBlogBackupUserGroupRec> UserGroups;
    std::vector<TVeyMicroBlogBackuStatusGroupRec> StatusGroups;
    int32_t PublishStatus(const TVeyMicroBlogPublishStatusRec& request) override {
        Published.push_back(request);
        return request.Header.TaskID;
    }
    std::vector<TVeyMicroBlogPublishStatusRec> Published;
    int32_t DeleteStatus(const TVeyMicroBlogDeleteStatusRec& request) override {
        Deletions.push_back(request);
        return 1;
    }
    std::vector<TVeyMicroBlogDeleteStatusRec> Deletions;
    int32_t FriendShipMaintainance(const TVeyMicroBlogFriendShipMaintainanceRec& request) override {
        FriendShips.push_back(request);
        return 60 + static_cast<int32_t>(FriendShips.size());
    }
    std::vector<TVeyMicroBlogFriendShipMaintainanceRec> FriendShips;
    int32_t OrganizeFavourite(const TVeyMicroBlogOrganizeFavouriteRec&) override {
        return 0;
    }
    int32_t BlocksMaintainance(const TVeyMicroBlogBlocksMaintainanceRec&) override {
        return 0;
    }
    int32_t GetUserDetail(const TVeyMicroBlogGetUserDetailRec& request) override {
        UserDetails.push_back(request);
        return request.Header.TaskID;
    }
    std::vector<TVeyMicroBlogGetUserDetailRec> UserDetails;
    int32_t GetStatusGroupLatestID(const TVeyMicroBlogGetStatusGroupLatestIDRec& request) override {
        LatestIds.push_back(request);
        return 70 + static_cast<int32_t>(LatestIds.size());
    }
    std::vector<TVeyMicroBlogGetStatusGroupLatestIDRec> LatestIds;
    // The homepage is the service type and screen name under 127.0.0.1.
    void GetUserHomepage(const TVeyMicroBlogGetUserHomepageRec& request,
                         QString& address) override {
        Homepages.push_back(request);
        address = QStringLiteral("http://127.0.0.1/%1/%2")
                      .arg(request.ServiceType)
                      .arg(request.User.ScreenName);
    }
    std::vector<TVeyMicroBlogGetUserHomepageRec> Homepages;
    void GetStatusPermalink(const TVeyMicroBlogGetStatusPermalinkRec&, QString&) override {}
    void GetOfficialAccount(int32_t, TKibMicroblogUserNameInfoRec& name) override {
        name = Official;
    }
    TKibMicroblogUserNameInfoRec Official;
    void BuildReplyText(int32_t, TVeyMicroBlogServerAdditionalInfoRec&) override {}
    void GetSupportedServices(TVeyMicroBlogProviderInfoArray&) override {}
    void ExtractMentions(int32_t, const QString&, QStringList&) override {}
    void AddAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec&) override {}
    void RemoveAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec&) override {}
    void SetScheduleActive(bool, int32_t) override {}
    // CancelTaskTakes: whether a cancel finds the task.
    bool CancelTask(int32_t taskId) override {
        Cancelled.push_back(taskId);
        return CancelTaskTakes;
    }
    std::vector<int32_t> Cancelled;
    bool CancelTaskTakes = false;
    // Cancels by task id land in the same list; CancelledAll keeps their flag.
    bool CancelAccountTasks(int32_t taskId, bool all) override {
        Cancelled.push_back(taskId);
        CancelledAll.push_back(all);
        return CancelTaskTakes;
    }
    std::vector<bool> CancelledAll;
    void Shutdown() override {}
};

// Binders that bind no library but the given micro-blog manager.
inline TKibRoTaskBinders MicroBlogOnlyBinders(IVeyMicroBlogManager* microBlog) {
    TKibRoTaskBinders binders = NoLibraryBinders();
    binders.MicroBlogManager = [microBlog](IPtr<IVeyMicroBlogManager>& r) {
        r = IPtr<IVeyMicroBlogManager>(microBlog);
    };
    return binders;
}

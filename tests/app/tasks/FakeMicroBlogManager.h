#pragma once

// A micro-blog manager that keeps the host's events, so that a test can
// fire them on threads of its own; submissions queue nothing.

#include "KibRoTaskManager.h"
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
    int32_t BackupUserGroup(const TVeyMicroBlogBackupUserGroupRec&) override {
        return 0;
    }
    int32_t BackupStatusGroup(const TVeyMicroBlogBackuStatusGroupRec&) override {
        return 0;
    }
    int32_t PublishStatus(const TVeyMicroBlogPublishStatusRec&) override {
        return 0;
    }
    int32_t DeleteStatus(const TVeyMicroBlogDeleteStatusRec& request) override {
        Deletions.push_back(request);
        return 1;
    }
    std::vector<TVeyMicroBlogDeleteStatusRec> Deletions;
    int32_t FriendShipMaintainance(const TVeyMicroBlogFriendShipMaintainanceRec&) override {
        return 0;
    }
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
    int32_t GetStatusGroupLatestID(const TVeyMicroBlogGetStatusGroupLatestIDRec&) override {
        return 0;
    }
    void GetUserHomepage(const TVeyMicroBlogGetUserHomepageRec&, QString&) override {}
    void GetStatusPermalink(const TVeyMicroBlogGetStatusPermalinkRec&, QString&) override {}
    void GetOfficialAccount(int32_t, TKibMicroblogUserNameInfoRec&) override {}
    void BuildReplyText(int32_t, TVeyMicroBlogServerAdditionalInfoRec&) override {}
    void GetSupportedServices(TVeyMicroBlogProviderInfoArray&) override {}
    void ExtractMentions(int32_t, const QString&, QStringList&) override {}
    void AddAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec&) override {}
    void RemoveAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec&) override {}
    void SetScheduleActive(bool, int32_t) override {}
    bool CancelTask(int32_t) override {
        return false;
    }
    bool CancelAccountTasks(int32_t, bool) override {
        return false;
    }
    void Shutdown() override {}
};

// Binders that bind no library but the given micro-blog manager.
inline TKibRoTaskBinders MicroBlogOnlyBinders(IVeyMicroBlogManager* microBlog) {
    TKibRoTaskBinders binders;
    binders.PhotoEditorTask = [](IPtr<IEskrow>&) {};
    binders.SystemManager = [](IPtr<IJebSystemManager>&) {};
    binders.SystemService = [](IPtr<IHolvane>&) {};
    binders.BlogManager = [](IPtr<IVeyBlogManager>&) {};
    binders.RuleManager = [](IPtr<IVeyRuleManager>&) {};
    binders.FTPWork = [](IPtr<IJebFTPWork>&) {};
    binders.MicroBlogManager = [microBlog](IPtr<IVeyMicroBlogManager>& r) {
        r = IPtr<IVeyMicroBlogManager>(microBlog);
    };
    binders.PhotoManager = [](IPtr<IInterface>&) {};
    binders.DownloadFile = [](IPtr<IJebDownloadFile>&) {};
    return binders;
}

#pragma once

// A blog manager that keeps what the host configures and hands in, for the
// start-up behaviour that the real one does not show from outside.

#include "VeyBlogManagerIntf.h"

#include <QElapsedTimer>
#include <vector>

class TFakeBlogManager final : public TInterfacedObjectOf<IVeyBlogManager> {
public:
    struct TScheduleCall {
        bool Active = false;
        int32_t Seconds = 0;
    };
    struct TPlanningCall {
        int32_t AccountID = 0;
        qint64 ElapsedMs = 0;
    };

    std::vector<TScheduleCall> ScheduleCalls;
    std::vector<uint8_t> KindsCalls;
    std::vector<TPlanningCall> PlanningCalls;
    std::vector<TVeyPlanningTaskInfoRec> Plans;
    std::vector<TVeyPlanningTaskInfoRec> Removed;
    std::vector<TKibSignUpRec> SignUps;
    std::vector<TKibCreateBlogRec> Blogs;
    TVeyGetBlogListsRec LastBlogLists;
    TVeyGetUserinfoRec LastUserInfo;
    TKibBMLoginRec LastLogin;
    QElapsedTimer Clock;
    std::vector<TKibEditCommentInfoRec> Edits;
    std::vector<TKibDeleteCommentInfoRec> Deletions;
    std::vector<int32_t> Cancelled;
    std::vector<int32_t> Stopped;
    std::vector<TVeyPublishPostRec> Publishes;
    std::vector<TVeyDeletePostRec> PostDeletions;

#define TARNWICK_FAKE_EVENT(Name)                            \
    TVeyOn##Name##Event GetOn##Name() override {             \
        return on##Name##_;                                  \
    }                                                        \
    void SetOn##Name(TVeyOn##Name##Event handler) override { \
        on##Name##_ = std::move(handler);                    \
    }                                                        \
    TVeyOn##Name##Event on##Name##_;
    VEY_BLOG_MANAGER_EVENTS(TARNWICK_FAKE_EVENT)
#undef TARNWICK_FAKE_EVENT

    bool IsStopped() override {
        return false;
    }
    void SetPublishOption(uint8_t) override {}
    void SetDatabaseSession(const TJovDBAuthenticateToken&) override {}
    void SetArticleManager(IJovArticleManager*) override {}
    bool StopTask(int32_t taskId) override {
        Stopped.push_back(taskId);
        return true;
    }
    bool CancelTask(int32_t taskId, bool) override {
        Cancelled.push_back(taskId);
        return true;
    }
    int32_t GetBlogLists(const TVeyGetBlogListsRec& request) override {
        LastBlogLists = request;
        return 43;
    }
    int32_t PublishPost(const TVeyPublishPostRec& request) override {
        Publishes.push_back(request);
        return 0;
    }
    int32_t DeletePost(const TVeyDeletePostRec& request) override {
        PostDeletions.push_back(request);
        return 0;
    }
    int32_t ImportPost(const TVeyImportPostRec&) override {
        return 0;
    }
    int32_t GetPost(const TVeyGetPostRec&) override {
        return 0;
    }
    int32_t GetComment(const TVeyGetCommentRec&) override {
        return 0;
    }
    int32_t URLPing(const TVeyURLPingRec&) override {
        return 0;
    }
    int32_t PingService(const TVeyPingServiceRec&) override {
        return 0;
    }
    int32_t UploadMediaFile(const TVeyUploadMediaFileRec&) override {
        return 0;
    }
    int32_t SetCaptchaRequire(const TVeyCaptchaRequireRec&) override {
        return 0;
    }
    int32_t DeleteArticlePosts(const TVeyIntegerArray&, TVeyDeletePostTaskArray&) override {
        return 0;
    }
    int32_t GetPingAutoDiscovery(const TJebCWSGetPingAutoDiscoveryRec&) override {
        return 0;
    }
    int32_t PublishMicroBlog(const TVeyPublishMicroBlogRec&) override {
        return 0;
    }
    int32_t VerifyMicroBlogAccount(const TVeyVerifyMicroBlogAccountRec&) override {
        return 0;
    }
    int32_t WeblogPing(const TVeyWeblogPingRec&) override {
        return 0;
    }
    int32_t GetTemplate(const TVeyGetTemplateRec&) override {
        return 0;
    }
    int32_t GetUserInfo(const TVeyGetUserinfoRec& request) override {
        LastUserInfo = request;
        return 44;
    }
    int32_t GetAlertCount(const TVeyGetAlertCountRec&) override {
        return 0;
    }
    int32_t AddBlogListCategory(const TKibAddBlogListCategoryRec&) override {
        return 0;
    }
    int32_t SignUp(const TKibSignUpRec& request) override {
        SignUps.push_back(request);
        return 41;
    }
    int32_t CreateBlog(const TKibCreateBlogRec& request) override {
        Blogs.push_back(request);
        return 42;
    }
    int32_t PrepareLogin(const TKibBMPrepareLoginRec&) override {
        return 0;
    }
    int32_t Login(const TKibBMLoginRec& request) override {
        LastLogin = request;
        return 45;
    }
    int32_t GetComments(const TKibGetCommentsInfoRec&) override {
        return 0;
    }
    int32_t GetCommentCount(const TKibGetCommentCountInfoRec&) override {
        return 0;
    }
    int32_t NewComment(const TKibNewCommentInfoRec&) override {
        return 0;
    }
    int32_t EditComment(const TKibEditCommentInfoRec& request) override {
        Edits.push_back(request);
        return ++lastTaskId_;
    }
    int32_t DeleteComment(const TKibDeleteCommentInfoRec& request) override {
        Deletions.push_back(request);
        return ++lastTaskId_;
    }
    int32_t NewCategory(const TKibNewCategoryInfoRec&) override {
        return 0;
    }
    bool GetNetTaskInfo(int32_t, int32_t, int32_t&) override {
        return false;
    }
    void GetBlogMedia(IPtr<IVeyBlogMedia>& media) override {
        media = nullptr;
    }
    bool IsQueueFull() override {
        return false;
    }
    void SetVerifyCode(const TKibVerifyCodeReturnInfoRec&) override {}
    void AddPlanningTasks(const TVeyPlanningTaskInfoRec& plan) override {
        PlanningCalls.push_back({plan.AccountID, Clock.elapsed()});
        Plans.push_back(plan);
    }
    void UpdatePlanningTasks(const TVeyPlanningTaskInfoRec&) override {}
    void RemovePlanningTasks(const TVeyPlanningTaskInfoRec& plan) override {
        Removed.push_back(plan);
    }
    void SetScheduleActive(bool active, int32_t seconds) override {
        ScheduleCalls.push_back({active, seconds});
    }
    void SetScheduleKinds(uint8_t kinds) override {
        KindsCalls.push_back(kinds);
    }
    void ReleaseArticleManager() override {}
    void SetTrace(uint8_t, uint8_t) override {}
    void GetTaskTrace(int32_t, uint8_t, QString&) override {}

private:
    int32_t lastTaskId_ = 100;
};

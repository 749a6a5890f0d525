#pragma once

#include "JebSingleton.h"
#include "SyncObjects.h"
#include "VeyBlogManagerIntf.h"
#include "VeyBlogQueue.h"
#include "VeyNetTask.h"
#include "VeyPostBox.h"

#include <QList>
#include <QSet>
#include <memory>
#include <mutex>

class TKibBlogAutoThread;
struct IVeyArticleInfo;
class TVeyBlogDownloadQueue;
class TVeyBlogInfo;
class TVeyBlogUploadQueue;
class TVeyUploadPhotoThread;
class TVeyBlogManagerQueue;
class TMessageWindow;
class TVeyDBTaskInfo;
class TVeyOverlapControl;
class TVeyScheduleOper;
class TVeySchedulePlan;
class TVeySystemInfo;
struct IVeyDBTaskInfo;

struct TKibBlogMediaAccountInfoRec {
    int32_t AccountKey = 0;
    QString AccountText;
};

// The blog manager: one per process, made through SingletonInstance on the
// host's UI thread, whose event loop then carries every insertion into its
// queues. It lives as long as references to its interfaces exist.
class TVeyBlogManager final
    : public TJebSingletonInterfacedObject<TVeyBlogManager, IVeyBlogManager, IVeyBlogMedia> {
public:
    TVeyBlogManager();
    ~TVeyBlogManager() override;

#define VEY_EVENT_ACCESSORS(Name)                            \
    TVeyOn##Name##Event GetOn##Name() override {             \
        std::lock_guard guard(eventsLock_);                  \
        return on##Name##_;                                  \
    }                                                        \
    void SetOn##Name(TVeyOn##Name##Event handler) override { \
        std::lock_guard guard(eventsLock_);                  \
        on##Name##_ = std::move(handler);                    \
    }
    VEY_BLOG_MANAGER_EVENTS(VEY_EVENT_ACCESSORS)
#undef VEY_EVENT_ACCESSORS

    bool IsStopped() override;
    void SetPublishOption(uint8_t option) override;
    void SetDatabaseSession(const TJovDBAuthenticateToken& token) override;
    void SetArticleManager(IJovArticleManager* manager) override;
    bool StopTask(int32_t taskID) override;
    bool CancelTask(int32_t taskID, bool all) override;

    int32_t GetBlogLists(const TVeyGetBlogListsRec& request) override;
    int32_t PublishPost(const TVeyPublishPostRec& request) override;
    int32_t DeletePost(const TVeyDeletePostRec& request) override;
    int32_t ImportPost(const TVeyImportPostRec& request) override;
    int32_t GetPost(const TVeyGetPostRec& request) override;
    int32_t GetComment(const TVeyGetCommentRec& request) override;
    int32_t URLPing(const TVeyURLPingRec& request) override;
    int32_t PingService(const TVeyPingServiceRec& request) override;
    int32_t UploadMediaFile(const TVeyUploadMediaFileRec& request) override;
    int32_t SetCaptchaRequire(const TVeyCaptchaRequireRec& request) override;
    int32_t DeleteArticlePosts(const TVeyIntegerArray& articleIDs,
                               TVeyDeletePostTaskArray& tasks) override;
    int32_t GetPingAutoDiscovery(const TJebCWSGetPingAutoDiscoveryRec& request) override;
    int32_t PublishMicroBlog(const TVeyPublishMicroBlogRec& request) override;
    int32_t VerifyMicroBlogAccount(const TVeyVerifyMicroBlogAccountRec& request) override;
    int32_t WeblogPing(const TVeyWeblogPingRec& request) override;
    int32_t GetTemplate(const TVeyGetTemplateRec& request) override;
    int32_t GetUserInfo(const TVeyGetUserinfoRec& request) override;
    int32_t GetAlertCount(const TVeyGetAlertCountRec& request) override;
    int32_t AddBlogListCategory(const TKibAddBlogListCategoryRec& request) override;
    int32_t SignUp(const TKibSignUpRec& request) override;
    int32_t CreateBlog(const TKibCreateBlogRec& request) override;
    int32_t PrepareLogin(const TKibBMPrepareLoginRec& request) override;
    int32_t Login(const TKibBMLoginRec& request) override;
    int32_t GetComments(const TKibGetCommentsInfoRec& request) override;
    int32_t GetCommentCount(const TKibGetCommentCountInfoRec& request) override;
    int32_t NewComment(const TKibNewCommentInfoRec& request) override;
    int32_t EditComment(const TKibEditCommentInfoRec& request) override;
    int32_t DeleteComment(const TKibDeleteCommentInfoRec& request) override;
    int32_t NewCategory(const TKibNewCategoryInfoRec& request) override;

    bool GetNetTaskInfo(int32_t articleID, int32_t blogID, int32_t& subTaskID) override;
    void GetBlogMedia(IPtr<IVeyBlogMedia>& media) override;
    bool IsQueueFull() override;
    void SetVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) override;
    void AddPlanningTasks(const TVeyPlanningTaskInfoRec& plan) override;
    void UpdatePlanningTasks(const TVeyPlanningTaskInfoRec& plan) override;
    void RemovePlanningTasks(const TVeyPlanningTaskInfoRec& plan) override;
    void SetScheduleActive(bool active, int32_t seconds) override;
    void SetScheduleKinds(uint8_t kinds) override;
    void ReleaseArticleManager() override;
    void SetTrace(uint8_t on, uint8_t kind) override;
    void GetTaskTrace(int32_t taskID, uint8_t kind, QString& text) override;

    // Whether managers made later run their dispatcher; without it the
    // records stay in the main queue (the submission tests read them there).
    static void SetStartDispatcher(bool start);

    // Turns the due schedule items into queued requests; the plan's tick.
    void ScheduleTick();

    // For the parts that join the manager later, and for tests.
    [[nodiscard]] TVeyBlogQueue& MainQueue() {
        return *mainQueue_;
    }
    [[nodiscard]] TVeyBlogQueue& AutoQueue() {
        return *autoQueue_;
    }
    [[nodiscard]] TVeyUploadMediaQueue& MediaQueue() {
        return *mediaQueue_;
    }
    [[nodiscard]] TVeySchedulePlan& SchedulePlan() {
        return *plan_;
    }
    [[nodiscard]] TVeyScheduleOper& ScheduleOper() {
        return *scheduleOper_;
    }
    [[nodiscard]] TKibBlogAutoThread* AutoThread() {
        return autoThread_;
    }
    [[nodiscard]] TVeyBlogManagerQueue* Dispatcher() {
        return dispatcher_;
    }
    [[nodiscard]] TVeyNetTask& Registry() {
        return *registry_;
    }
    [[nodiscard]] TVeyBlogInfo& BlogInfo() {
        return *blogInfo_;
    }
    [[nodiscard]] IVeyArticleInfo& ArticleInfo() {
        return *articleInfo_;
    }
    [[nodiscard]] TVeyBlogUploadQueue& UploadQueue() {
        return *uploadQueue_;
    }
    [[nodiscard]] TVeyBlogDownloadQueue& DownloadQueue() {
        return *downloadQueue_;
    }
    [[nodiscard]] HWND WindowHandle() const;
    // Ids of cancelled tasks whose records may still be on their way.
    [[nodiscard]] bool IsCancelled(int32_t taskID);

private:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void Forward(std::unique_ptr<TVeyBlogTaskInQueue> task, bool urgent);
    // Posts a diagnostic line; it reaches the host through OnTaskError.
    void PostError(const QString& text);
    void ReportError(QString errorClass, QString errorMessage);
    void FireTaskAction(const TVeyTaskActionRec& header);
    // Completes a record that will never run: aborted, through OnTaskAction.
    void CompleteUnrun(TVeyBlogTaskInQueue& task);
    void CheckPublishJobs(const TVeyPublishPostTaskArray& tasks, int check);
    int32_t NewHeader(TVeyTaskActionRec& header, uint8_t taskType);
    void NewPingHeader(TVeyTaskActionRec& header, uint8_t taskType);
    int32_t RefuseMicroBlog(TVeyTaskActionRec header, uint8_t taskType);
    void FinishImportBatch();
    void NextImportStep();
    // One step of the running import is over: the host hears of it and the
    // next step starts unless the host stops the batch.
    void ImportStepComplete(TVeyBlogImportPostCompleteRec record,
                            const TVeyIntegerArray& articles = {});
    // Tells the host of the step and starts the next unless it stops them.
    void EndImportStep(TVeyBlogImportPostCompleteRec record);
    // One post a re-publishing step published has ended.
    void RePublished(bool success);
    void HandOverComments(const TKibGetCommentsInfoRec& request, TVeySlotGuard slot);
    void StopAutoThread();
    void DestroyStep(const char* step, const std::function<void()>& work) noexcept;

#define VEY_EVENT_MEMBER(Name) TVeyOn##Name##Event on##Name##_;
    VEY_BLOG_MANAGER_EVENTS(VEY_EVENT_MEMBER)
#undef VEY_EVENT_MEMBER
    std::mutex eventsLock_;

    std::unique_ptr<TVeySystemInfo> systemInfo_;
    IPtr<TVeyDBTaskInfo> dbTaskInfo_;
    IPtr<TVeyOverlapControl> overlapControl_;
    std::unique_ptr<TVeyScheduleOper> scheduleOper_;
    TCriticalSection lockA_{QStringLiteral("BlogManager media accounts")};
    TCriticalSection lockB_{QStringLiteral("BlogManager import batch")};
    std::unique_ptr<TMessageWindow> window_;
    TVeyPostBox<TVeyBlogTaskInQueue> postedTasks_;
    TVeyPostBox<QString> postedTexts_;
    IPtr<TVeyNetTask> registry_;
    std::unique_ptr<TVeySchedulePlan> plan_;
    TJovDBAuthenticateToken token_;
    std::unique_ptr<TVeyBlogQueue> mainQueue_;
    // The photo-upload queue, until the dispatcher that serves it lands.
    std::unique_ptr<TVeyUploadMediaQueue> mediaQueue_;
    std::unique_ptr<TVeyBlogQueue> autoQueue_;
    TKibBlogAutoThread* autoThread_ = nullptr;
    std::unique_ptr<TVeyBlogInfo> blogInfo_;
    TVeyBlogManagerQueue* dispatcher_ = nullptr;
    IPtr<IJovArticleManager> articleManager_;
    // Publishing: the article conversion, the picture queues and the thread
    // that serves the photo-upload queue.
    IPtr<IVeyArticleInfo> articleInfo_;
    std::unique_ptr<TVeyBlogUploadQueue> uploadQueue_;
    std::unique_ptr<TVeyBlogDownloadQueue> downloadQueue_;
    TVeyUploadPhotoThread* photoThread_ = nullptr;

    std::atomic<bool> stopped_{false};
    std::atomic<uint8_t> publishOption_{1};
    std::atomic<uint8_t> scheduleKinds_{0};
    QList<TKibBlogMediaAccountInfoRec> mediaAccounts_;  // lock A

    // The running import batch; lock B.
    TVeyNetImportPostRec importRequest_;
    int32_t importStepIndex_ = 0;
    int32_t importStepCount_ = 0;
    TVeyBlogImportPostCompleteArray batchRecords_;
    int32_t rePublishExpected_ = 0;  // the posts the running step publishes again
    int32_t rePublishDone_ = 0;

    std::mutex cancelledLock_;
    QSet<int32_t> cancelled_;
};

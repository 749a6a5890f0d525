#pragma once

#include "JebInterfaceAutoList.h"
#include "VeyBlogManagerIntf.h"
#include "VeyBlogQueue.h"
#include "VeyBlogTaskIntf.h"
#include "VeyFailure.h"
#include "VeyQueueThread.h"

#include <QHash>
#include <QSet>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct IVeyPostProcessPool;

struct IVeyArticleInfo;
class TVeyBlogInfo;
class TVeyBlogUploadQueue;
class TVeyBlogDownloadQueue;
class TVeyNetTask;
struct TKibPostUploadPhotoCompleteRec;
struct TVeyBlogArticleUploadInfoRec;
struct TVeyTaskWeblogUpdatesPingCompleteRec;
struct IVeyDBTaskInfo;
struct IVeyOverlapControl;

// The one completion of a request: the first Fire reports, later ones do
// nothing; destroyed unfired it reports the request aborted. Either way the
// slot of its take goes back after the report.
class TVeyRequestCompletion {
public:
    using TReport = std::function<void()>;

    TVeyRequestCompletion(TVeySlotGuard slot, QString traceName, TReport unfired);
    ~TVeyRequestCompletion();
    TVeyRequestCompletion(const TVeyRequestCompletion&) = delete;
    TVeyRequestCompletion& operator=(const TVeyRequestCompletion&) = delete;

    void Fire(const TReport& report);

private:
    void Finish(const TReport& report) noexcept;

    std::mutex lock_;
    bool fired_ = false;
    TVeySlotGuard slot_;
    QString traceName_;
    TReport unfired_;
};
using TVeyCompletionPtr = std::shared_ptr<TVeyRequestCompletion>;

// The blog manager's dispatcher: takes the main queue's records one at a
// time, each with one of the queue's slots, and starts the task that does
// the work. The completion routines fire the manager's events and give the
// slot back; cancel, stop and verification answers reach the running tasks.
class TVeyBlogManagerQueue final : public TVeyQueueThread {
public:
    // The manager's events are read from host at each firing; task actions
    // and errors go through the manager's own firings (its task-action lock
    // and the UI thread's message delivery while it waits).
    struct TFirings {
        std::function<void(const TVeyTaskActionRec&)> TaskAction;
        std::function<void(const QString&, const QString&)> Error;
    };
    TVeyBlogManagerQueue(IVeyBlogManager& host, TFirings firings, TVeyBlogQueue& mainQueue,
                         TVeyNetTask& registry, TVeyBlogInfo& blogInfo, IVeyDBTaskInfo* store,
                         IVeyOverlapControl& overlap);
    ~TVeyBlogManagerQueue() override;

    bool CancelTask(int32_t taskID, bool all);
    // Aborts the running tasks of the job and removes its queued records.
    bool StopTask(int32_t referenceID);
    void SetVerifyCode(const TKibVerifyCodeReturnInfoRec& answer);
    // Keeps the token and takes the UTC flag of the store's options.
    void SetDatabaseSession(const TJovDBAuthenticateToken& token);
    // Whether posts carry their dates in UTC; handed to the conversion.
    void SetUseUTC(uint8_t flag);
    [[nodiscard]] uint8_t GetUseUTC() const { return useUTC_; }
    [[nodiscard]] bool IsCancelled(int32_t taskID);
    [[nodiscard]] bool IsStopped() const { return Terminated(); }
    void TraceRunningTasks(int32_t taskID, uint8_t kind);
    // Where a template retrieval without a folder of its own puts its files.
    void SetTempFolderMaker(std::function<QString()> maker);
    // Tasks the reaper still holds.
    [[nodiscard]] int RunningTasks();

    // The removal handler of the main queue: the record completes aborted
    // without a slot.
    void CompleteRemoved(TVeyBlogTaskInQueue& record);

    // A post of an article whose deletion is asked for: the article is
    // reported once its last post has been dealt with.
    void AddArticleDeletion(int32_t articleID, int32_t postID);
    // Deletions waiting for the one allowed at a time on their blog type.
    [[nodiscard]] int WaitingDeletions();

    // Publishing: the article conversion and the picture uploads it uses.
    void SetPublishing(IVeyArticleInfo* articles, TVeyBlogUploadQueue* uploads);
    // Where imported posts fetch their pictures, and the folder they stay in
    // (empty: the pool's own).
    void SetDownloads(TVeyBlogDownloadQueue* downloads, const QString& pictureFolder = {});
    // Where an import step's batch record goes when the step is over.
    // A step's end, with the articles it stored.
    using TImportStepEvent =
        std::function<void(const TVeyBlogImportPostCompleteRec&, const TVeyIntegerArray& articles)>;
    void SetOnImportStepComplete(TImportStepEvent handler);
    // One post that an import step publishes again has ended.
    using TRePublishedEvent = std::function<void(bool success)>;
    void SetOnRePublished(TRePublishedEvent handler);
    // A comment download of the schedule, with the slot it runs in.
    void StartScheduledComments(const TKibGetCommentsInfoRec& request, TVeySlotGuard slot);
    // A file of the photo-upload queue: one media upload task with its slot.
    void StartUploadMedia(const TVeyTaskUploadMediaFileRec& request, TVeySlotGuard slot);
    // Publish steps waiting for their pictures.
    [[nodiscard]] int UploadTrackers();

protected:
    void Execute() override;

private:
    void TakeOne();
    // The tasks the reaper holds, newest first.
    [[nodiscard]] std::vector<IPtr<IVeyBlogTask>> HeldTasks();
    void StartRecord(TVeyBlogTaskInQueue& record, TVeySlotGuard slot);
    // The report of a record that ends with header's status, without a task.
    [[nodiscard]] TVeyRequestCompletion::TReport ReportOf(TVeyBlogTaskInQueue& record,
                                                          const TVeyTaskActionRec& header);
    [[nodiscard]] TVeyCompletionPtr CompletionOf(TVeyBlogTaskInQueue& record, TVeySlotGuard slot);

    template <class TaskReq, class TaskRec, class HostRec>
    void StartSimple(int32_t kind, TaskReq task, const TVeyBlogInfoRec& blog, bool fromStore,
                     int32_t storeBlogID,
                     TVeyTaskCompleteEvent<TaskRec> TKibBlogTaskEventRec::*event,
                     std::function<void(const HostRec&)> fire, const TVeyCompletionPtr& done);
    void StartBlogLists(const TVeyNetGetBlogListsRec& request, const TVeyCompletionPtr& done);
    void StartTemplate(const TVeyGetTemplateRec& request, const TVeyCompletionPtr& done);
    // The blog of the store's blog-list id; raises when the store lacks it.
    [[nodiscard]] TVeyBlogInfoRec StoredBlog(int32_t blogID);
    void BlogListResult(TVeyTaskGetBlogListCompleteRec& record, const QString& blogListURL);

    struct TDeletionJob;
    using TDeletionJobPtr = std::shared_ptr<TDeletionJob>;
    void StartDeletions(const TVeyNetDeletePostRec& request, TVeySlotGuard slot);
    void StartDeletion(const TDeletionJobPtr& job, const TVeyTaskActionRec& header,
                       const TVeyNetDeleteInfoRec& element);
    void DeletionResult(const TDeletionJobPtr& job, TVeyTaskDeletePostCompleteRec& record);
    void ReportDeletion(TVeyTaskDeletePostCompleteRec& record);
    void ResumeSingleDeletion();

    struct TCommentJob;
    using TCommentJobPtr = std::shared_ptr<TCommentJob>;
    void StartComments(const TVeyGetCommentRec& request, TVeySlotGuard slot);
    void CommentResult(const TCommentJobPtr& job, TVeyTaskGetCommentsCompleteRec& record);

    // The trace name of the requests the dispatcher takes.
    [[nodiscard]] static QString MainThreadName();
    struct TGetPostJob;
    using TGetPostJobPtr = std::shared_ptr<TGetPostJob>;
    void StartGetPosts(const TVeyNetGetPostRec& request, TVeySlotGuard slot);
    void StartGetPost(const TGetPostJobPtr& job, qsizetype index);
    void GetPostResult(const TGetPostJobPtr& job, qsizetype index,
                       TVeyTaskGetPostCompleteRec& record);
    void StoreGetPosts(const TGetPostJobPtr& job);
    [[nodiscard]] TVeyRequestCompletion::TReport GetPostsReport(const TVeyNetGetPostRec& request,
                                                                const TVeyTaskActionRec& header);
    [[nodiscard]] static TVeyFailedGetPostRec FailedPost(const TGetPostJob& job, qsizetype index,
                                                         int32_t blogID,
                                                         const TVeyExecutionStatusRec& status);

    struct TPublishState;
    [[nodiscard]] std::shared_ptr<TPublishState> Publishing();
    void StartPostPublish(const TKibPostPublishRec& request, const TVeyCompletionPtr& done);
    [[nodiscard]] TVeyRequestCompletion::TReport PublishReport(const TKibPostPublishRec& request,
                                                               const TVeyTaskActionRec& header);
    void FailPublishStep(const TKibPostUploadPhotoCompleteRec& step, const TVeyCompletionPtr& done);
    void RemoveTracker(int32_t articleID, int32_t referenceID, int32_t blogID);
    void PhotosUploaded(TVeyBlogArticleUploadInfoRec& job);
    void PublishPostProcess(TKibPostUploadPhotoCompleteRec step, const TVeyCompletionPtr& done);
    void RewritePostBody(TKibPostUploadPhotoCompleteRec& step);
    // Pictures the blog has from an earlier publish keep their addresses and
    // are not sent again; new ones are remembered for the next publish.
    void ReuseBlogPictures(int32_t blogID, TVeyPhotoArray& photos);
    void KeepBlogPictures(int32_t blogID, const TVeyPhotoArray& photos);
    void NoteUploadedMedia(const QString& url, const QString& mediaId);
    [[nodiscard]] TVeyStringArray TakeUploadedMedia(const TVeyPhotoArray& photos);
    void StartPostTask(const TKibPostUploadPhotoCompleteRec& step, const TVeyCompletionPtr& done);
    void ReportPost(TVeyTaskNewPostCompleteRec& record, bool edit);
    void CancelPublishUploads(int32_t taskID, bool all);

    template <class Req>
    void StartBlogTask(const Req& request, const TKibBlogTaskEventRec& events);

    // --- pings (VeyBlogManagerPings.cpp)
    void StartURLPing(const TVeyTaskURLPingRec& request, const TVeyCompletionPtr& done);
    void StartPingService(const TVeyPingServiceRec& request, const TVeyCompletionPtr& done);
    void PingServiceResult(const TVeyTaskWeblogUpdatesPingCompleteRec& result);
    void PingServiceComplete(TVeyPingServiceCompleteRec& record, const TVeyCompletionPtr& done);
    // One server's report, with the time-out rules.
    void IndividualPingResult(const TVeyTaskWeblogUpdatesPingCompleteRec& result);
    void StartWeblogPing(const TVeyWeblogPingRec& request, const TVeyCompletionPtr& done);
    void StartPingDiscovery(const TJebCWSGetPingAutoDiscoveryRec& request,
                            const TVeyCompletionPtr& done);
    // The report of a ping record that ends without its pool; empty for
    // other kinds.
    [[nodiscard]] TVeyRequestCompletion::TReport PingReportOf(TVeyBlogTaskInQueue& record,
                                                              const TVeyTaskActionRec& header);
    // A pool leaves the reaper once its record no longer holds it.
    void ReleasePool(IInterface* pool);
    [[nodiscard]] TKibBlogTaskEventRec Bundle(const TVeyCompletionPtr& done);
    void StartImport(const TVeyTaskImportPostInfoRec& request, const TVeyCompletionPtr& done);
    void ImportStepDone(const TVeyBlogImportPostCompleteRec& record,
                        const TVeyIntegerArray& articles = {});
    void CancelImports(int32_t taskID, bool all);
    // Stops the running imports and waits for their workers.
    void EndImports();

    // A blog's comment synchronisation (kind 22) and what its end does by
    // the header's task type.
    void StartCommentSync(const TKibGetCommentsInfoRec& request, const TVeyCompletionPtr& done);
    void CommentSyncResult(TKibGetCommentsCompleteRec& record);

    void FireTaskAction(const TVeyTaskActionRec& header);
    void ReportError(const QString& errorClass, const QString& errorMessage);
    // What the host's handler raises reaches OnTaskError.
    template <class Handler, class... Args>
    void FireHost(const Handler& handler, Args&... args) {
        if (!handler)
            return;
        try {
            handler(args...);
        } catch (...) {
            const TVeyExecutionStatusRec failure = FailureOfCurrent();
            ReportError(failure.ErrorClass, failure.ErrorMessage);
        }
    }

    IVeyBlogManager& host_;
    const TFirings firings_;
    TVeyBlogQueue& mainQueue_;
    TVeyNetTask& registry_;
    TVeyBlogInfo& blogInfo_;
    IVeyDBTaskInfo* store_;
    IVeyOverlapControl& overlap_;
    IPtr<TJebInterfaceAutoList> reaper_;
    // The deletions of the one-at-a-time blog type: the flag, the queue and
    // the jobs of the queued records change together under one lock.
    std::mutex deletionLock_;
    bool singleDeletion_ = false;
    TCriticalSection singleQueueLock_{QStringLiteral("BlogManagerOnlyThreadQueue")};
    std::unique_ptr<TVeyBlogQueue> singleQueue_;
    QHash<int32_t, TDeletionJobPtr> parked_;
    struct TArticleDeletion {
        int32_t ArticleID = 0;
        int32_t PostID = 0;
        int32_t State = -1;  // -1 pending, 0 deleted, 1 failed
    };
    std::mutex articleLock_;
    QList<TArticleDeletion> articleDeletions_;
    std::mutex lock_;  // cancelled ids, session
    TImportStepEvent onImportStep_;
    TRePublishedEvent onRePublished_;
    TVeyBlogDownloadQueue* downloads_ = nullptr;  // lock_
    QString pictureFolder_;                       // lock_
    // The import pools still running; each is kept until a later import
    // finds it finished (a pool must not be freed from its own worker).
    std::vector<IPtr<IVeyPostProcessPool>> importPools_;
    QSet<int32_t> cancelled_;
    std::atomic<uint8_t> useUTC_{0};
    TJovDBAuthenticateToken session_;
    std::function<QString()> tempFolder_;
    std::shared_ptr<TPublishState> publish_;  // lock_
};

#pragma once

#include "JebInterfacedThread.h"
#include "JebSyncObjs.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyBlogTaskIntf.h"

#include <functional>
#include <memory>
#include <mutex>

// One blog operation for one account on a thread of its own. The task owns
// its mapper; every status comes from the mapper or from an exception, and
// nothing is raised to the caller.
class TVeyBlogTask final : public TJebInterfacedThreadWith<TJebTaskThread, IVeyBlogTask> {
public:
    using TMapperFactory = std::function<IPtr<IVeyBlogApiMapper>()>;
    // Where new tasks take their mapper; empty restores the library's own.
    static void SetMapperFactory(TMapperFactory factory);
    // A mapper from that factory (also for the synchronous reads).
    [[nodiscard]] static IPtr<IVeyBlogApiMapper> CreateMapper();

    // An empty task: it starts when a request is set.
    TVeyBlogTask();
    ~TVeyBlogTask() override;

    // A task for a queued record: the bundle's events, then the request;
    // it runs at once unless the caller resumes it later.
#define VEY_TASK_STARTER(Type, Req, Rec, Event, Setter)                                     \
    static IPtr<IVeyBlogTask> Start(const Req& request, const TKibBlogTaskEventRec& events, \
                                    bool resume = true);
    VEY_BLOG_TASK_OPERATIONS(VEY_TASK_STARTER)
#undef VEY_TASK_STARTER

    bool Abort() override;
    bool Cancel(int32_t taskID, bool force) override;
    bool Cancel() override {
        return Abort();
    }
    void Stop() override {
        TJebTaskThread::Stop();
    }
    void Kill() override {
        TJebTaskThread::ForceStop();
    }
    int32_t GetTaskID() override {
        return TJebTaskThread::GetTaskID();
    }
    uint32_t GetThreadID() override {
        return TJebTaskThread::GetThreadID();
    }
    void SetTaskID(int32_t value) override {
        TJebTaskThread::SetTaskID(value);
    }
    void Idle() override {}
    void Resume() override {
        TJebTaskThread::Resume();
    }
    int32_t WaitFor() override {
        return TJebTaskThread::WaitFor();
    }

    TVeyTaskActionEvent GetOnTaskAction() override;
    TVeyTaskProgressEvent GetOnProgress() override;
    void SetOnTaskAction(TVeyTaskActionEvent handler) override;
    void SetOnProgress(TVeyTaskProgressEvent handler) override;
#define VEY_TASK_EVENT_SETTER(Type, Req, Rec, Event, Setter) \
    void SetOn##Event(TVeyTaskCompleteEvent<Rec> handler) override;
    VEY_BLOG_TASK_OPERATIONS(VEY_TASK_EVENT_SETTER)
#undef VEY_TASK_EVENT_SETTER
    void SetOnGetTemplateProgress(
        TVeyTaskCompleteEvent<TVeyTaskGetTemplateProgressRec> handler) override;
    void SetOnIndividualWeblogPingComplete(
        TVeyTaskCompleteEvent<TVeyIndividualWeblogPingCompleteRec> handler) override;
    void SetOnVerifyCode(TVeyTaskVerifyCodeEvent handler) override;
    void SetSession(const TJovDBAuthenticateToken& token) override;
    void SetClientMode(uint8_t mode) override;
#define VEY_TASK_REQUEST_SETTER(Type, Req, Rec, Event, Setter) \
    void Set##Setter(const Req& request) override;
    VEY_BLOG_TASK_OPERATIONS(VEY_TASK_REQUEST_SETTER)
#undef VEY_TASK_REQUEST_SETTER
    bool SetVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) override;

    // A protocol progress as the template retrieval shows it: the first 20
    // points belong to the steps before the download.
    [[nodiscard]] static int32_t TemplateProgress(int32_t value);

    // The mapper's host record for a blog, as the request setters build it.
    [[nodiscard]] static TVeyHostRec BuildHost(const TVeyTaskActionRec& header,
                                               const TVeyTaskBlogInfoRec& blog);
    [[nodiscard]] TVeyTaskActionRec HeaderCopy();

    // The article's tags as one keyword text: empty names skipped, a name
    // with the separator quoted.
    [[nodiscard]] static QString JoinKeywords(const TVeyStringArray& names);

protected:
    void Execute() override;
    void DoTerminate() override;
    void WakeUp() override;

private:
    template <class Req, class Rec>
    void Prepare(int32_t taskType, const Req& request,
                 TVeyTaskCompleteEvent<Rec> TKibBlogTaskEventRec::*event,
                 std::function<void(IVeyBlogApiMapper&, const Req&, Rec&)> operation);
    void Adopt(const TKibBlogTaskEventRec& events);
    [[nodiscard]] struct TVeyTaskContext Context();
    void ReportTemplateProgress(int32_t value);
    // The status of a mapper call, unless the task is aborted already.
    void TakeStatus(const TVeyExecutionStatusRec& status);
    void WriteAborted();
    void FireTaskAction();
    void RelayProgress(int32_t& value);
    void RelayVerifyCode(TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer);
    void SignalVerifyWait();
    // Runs the cancel a running step registered, once.
    void RunExtraCancel();

    // Publishing (task types 2, 3 and 8).
    [[nodiscard]] bool Stopping();
    void PrepareNewPost(const TVeyTaskNewPostInfoRec& request, bool edit);
    template <class Rec>
    void FillPostRecord(const TVeyTaskNewPostInfoRec& request, Rec& record);
    void SplitPings(const TVeyPostPropertyRec& property, TVeyStringArray& trackbacks);
    void CreateCategories(const QString& blogID, const TVeyCategoryArray& toCreate);
    template <class Rec>
    void ReadBack(const QString& blogID, const QString& postID, uint8_t draft, TDateTime date,
                  bool takeArticle, Rec& record);
    template <class Rec>
    void ReadPostCategories(const QString& postID, Rec& record);
    void SendPings(const QString& permalink, TVeyPingBackResultArray& results);
    // After a post went up: reads it back, keeps its categories and pings;
    // the record's status stays the post's.
    template <class Rec, class Result>
    void FinishPublished(const QString& blogID, const QString& postID, uint8_t draft,
                         TDateTime readDate, bool takeArticle, bool page, const Result& result,
                         Rec& record);
    static void RemoveConvertedCopy(const QString& path);

    IPtr<IVeyBlogApiMapper> mapper_;
    bool withRequest_ = false;
    std::atomic<int32_t> headerTaskID_{0};
    std::atomic<bool> aborted_{false};
    std::atomic<bool> silenced_{false};
    std::atomic<bool> ran_{false};
    int32_t taskType_ = 0;
    QString name_;
    uint8_t pageFlag_ = 0;
    TVeyHostRec host_;
    std::function<void()> extraCancel_;  // guarded by lock_
    TVeyTaskProgressRec progress_;
    TVeyTaskGetTemplateProgressRec templateProgress_;

    std::mutex lock_;  // header, events, answer, wait event
    TVeyTaskActionRec header_;
    TKibBlogTaskEventRec events_;
    TKibVerifyCodeReturnInfoRec answer_;
    std::unique_ptr<TJebEvent> verifyEvent_;
    std::function<void()> run_;

    // Publishing state, used by the run only.
    struct TPingSet {
        TVeyPingURLArray Pings;
        QString BlogName;
        QString Title;
        QString Excerpt;
    };
    TPingSet pingSet_;
    bool trackBackSeparate_ = false;
    TVeyMTSetPostCategoriesItemArray assignments_;
    TVeyCategoryArray created_;
};

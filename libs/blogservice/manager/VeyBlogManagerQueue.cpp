/*
 * Dispatches queued blog requests: one thread takes records from the main queue, starts a blog
 * task for them and reports the outcome to the host. A TVeyRequestCompletion ties the outcome to
 * the slot taken with the record, so whichever of result, failure or abort comes first is reported
 * and the slot goes back once. Started tasks sit in the reaper, where cancelling, stopping and the
 * destructor find them. Deletions and comment downloads cover several posts, so they share a job
 * and count finished posts through overlap_. Ends can arrive outside the dispatcher's own call
 * chain, hence the locks around shared state.
 */
#include "VeyBlogManagerQueue.h"

#include "Exception.h"
#include "JebLibUtils.h"
#include "KibTesterClass.h"
#include "OskelleLog.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManagerSettings.h"
#include "VeyBlogOverlapControl.h"
#include "VeyBlogTask.h"
#include "VeyDBTaskInfo.h"
#include "VeyFailure.h"
#include "VeyNetTask.h"
#include "VeyPostProcessPool.h"

// Besides naming the thread, this text goes into the completions as the name under which their
// slot is released.
QString TVeyBlogManagerQueue::MainThreadName() {
    return QStringLiteral("BlogManagerQueue MainThread");
}

namespace {

// ReportOf puts this code on a kind that nothing here runs, when its header still says success.
constexpr uint8_t kErrorNotAvailable = 128;
// Deletions on blogs of this type take turns across all requests: singleDeletion_ marks the turn
// as taken, and later posts wait in singleQueue_.
constexpr int32_t kOneAtATimeBlogType = 3003;
// ReportDeletion updates the tally in articleDeletions_ only for headers with this TaskType.
constexpr uint8_t kTaskTypeArticlePosts = 11;

// The blog of a request that names its account itself.
TVeyBlogInfoRec AccountBlog(int32_t blogType, const TVeyAccountAuthenticationRec& account) {
    TVeyBlogInfoRec blog;
    blog.BlogType = blogType;
    blog.Account = account;
    return blog;
}

// Leaves the account at its default. The create, sign-up and login kinds use it, as they hand over
// a blog type without an account.
TVeyBlogInfoRec TypeBlog(int32_t blogType) {
    TVeyBlogInfoRec blog;
    blog.BlogType = blogType;
    return blog;
}

void Trace(int32_t taskID, const QString& text) {
    TKibTesterClass::Instance().AddTrace(taskID, KibTraceKindBlog, text);
}

}  // namespace

// ------------------------------------------------------------ completion

TVeyRequestCompletion::TVeyRequestCompletion(TVeySlotGuard slot, QString traceName, TReport unfired)
    : slot_(std::move(slot)), traceName_(std::move(traceName)), unfired_(std::move(unfired)) {}

// A completion dropped without Fire still ends its request: the unfired report runs, normally the
// aborted one, and the slot goes back. This is why tasks and callbacks hold it by shared pointer;
// the last holder to go triggers the end.
TVeyRequestCompletion::~TVeyRequestCompletion() {
    bool fired = false;
    {
        std::lock_guard guard(lock_);
        // exchange reads and sets the flag in one step, so after the first caller the others see
        // true and do nothing.
        fired = std::exchange(fired_, true);
    }
    if (!fired)
        Finish(unfired_);
}

// The first call wins and later ones are ignored, their reports included. The report runs on the
// caller's thread before Fire returns, so callers may pass lambdas that capture locals by
// reference.
void TVeyRequestCompletion::Fire(const TReport& report) {
    {
        std::lock_guard guard(lock_);
        if (std::exchange(fired_, true))
            return;
    }
    // Runs outside lock_, because the report calls into the host and may take long or come back to
    // this object.
    Finish(report);
}

// Also runs from the destructor, so nothing may escape it. Report and release have separate try
// blocks: a report that throws is logged and the slot is still given back. The report comes first,
// so a request's end is told before its slot can serve another one.
void TVeyRequestCompletion::Finish(const TReport& report) noexcept {
    try {
        // An empty report is allowed and means that only the slot is to be given back, as
        // DeletionResult does for a finished job.
        if (report)
            report();
    } catch (...) {
        qCWarning(lcOskelle, "Reporting a request's end failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
    try {
        slot_.Release(traceName_);
    } catch (...) {
        qCWarning(lcOskelle, "Giving a slot back failed: %s", qPrintable(CurrentExceptionText()));
    }
}

// ------------------------------------------------------------ the thread

TVeyBlogManagerQueue::TVeyBlogManagerQueue(IVeyBlogManager& host, TFirings firings,
                                           TVeyBlogQueue& mainQueue, TVeyNetTask& registry,
                                           TVeyBlogInfo& blogInfo, IVeyDBTaskInfo* store,
                                           IVeyOverlapControl& overlap)
    : TVeyQueueThread(mainQueue, "dispatcher"),
      host_(host),
      firings_(std::move(firings)),
      mainQueue_(mainQueue),
      registry_(registry),
      blogInfo_(blogInfo),
      store_(store),
      overlap_(overlap) {
    // Holds deletions that wait for the one-at-a-time turn. The queue has a lock of its own, yet
    // the code here also takes deletionLock_, since the queue, parked_ and singleDeletion_ must
    // change together.
    singleQueue_ = std::make_unique<TVeyBlogQueue>(
        QStringLiteral("BlogManagerOnlyThreadQueue") + TJebLibUtils::NowUnixMsStr(),
        QStringLiteral("BlogManagerOnlyThreadQueue") + TJebLibUtils::NowUnixMsStr(), 5,
        singleQueueLock_);
    singleQueue_->SetDirectInsert(true);
    Name = QStringLiteral("BlogManager");
    // The reaper keeps a reference to every task that StartBlogTask starts until the task's
    // OnRunOver removes it.
    reaper_ = IPtr<TJebInterfaceAutoList>(CreateThreadObject<TJebInterfaceAutoList>(
        QStringLiteral("BlogManager InterfaceAutoList"), true));
    // A record that leaves the queue without being dispatched still owes its host an end, so the
    // queue hands it to CompleteRemoved.
    mainQueue_.SetOnRemoveTask([this](TVeyBlogTaskInQueue& record) { CompleteRemoved(record); });
    mainQueue_.ResetEvent();
    // Resume stands last because the thread's work uses the queues, the reaper and the callback
    // set up above.
    Resume();
}

// The order matters: first the dispatcher's thread ends, so that it takes no more records, then
// queued records, running tasks, imports and parked deletions are ended, and the reaper goes last.
// Ends reported on the way still use the host, the registry and the members, so they have to come
// before the object is gone.
TVeyBlogManagerQueue::~TVeyBlogManagerQueue() {
    // A login prompt may hold the dispatcher's thread; it ends first.
    blogInfo_.StopGoogleLogin();
    // Terminate sets the flag and WakeUp gets the thread out of a wait on the queue, so that
    // WaitFor can return.
    Terminate();
    WakeUp();
    (void)TThread::WaitFor();
    // The callback captures this and the queue is a reference owned elsewhere, so the callback
    // must not outlive the object.
    mainQueue_.SetOnRemoveTask({});
    // Queued records end aborted; running tasks are aborted and waited for,
    // so that their completions come before the manager goes.
    for (std::unique_ptr<TObject>& item : mainQueue_.ExtractIf([](TObject*) { return true; }))
        if (auto* record = dynamic_cast<TVeyBlogTaskInQueue*>(item.get()))
            CompleteRemoved(*record);
    // HeldTasks returns counted references, so a task stays alive through both loops even when its
    // OnRunOver takes it out of the reaper meanwhile.
    std::vector<IPtr<IVeyBlogTask>> tasks = HeldTasks();
    // All tasks are told to abort before the first one is waited for, so they wind down side by
    // side and not one after another.
    for (const IPtr<IVeyBlogTask>& task : tasks)
        (void)task->Abort();
    for (const IPtr<IVeyBlogTask>& task : tasks) {
        // A task that throws while stopping is logged, and the ones after it are still stopped.
        try {
            task->Stop();
        } catch (...) {
            qCWarning(lcOskelle, "Stopping a blog task failed: %s",
                      qPrintable(CurrentExceptionText()));
        }
    }
    // Drops the references held here, so that completions kept alive by these tasks can end while
    // the members they use still exist.
    tasks.clear();
    EndImports();
    // Deletions still waiting for their turn end aborted.
    for (;;) {
        TVeyNetDeletePostRec waiting;
        TDeletionJobPtr job;
        {
            // The lock covers one step of taking a waiting deletion together with its job.
            // DeletionResult below is called without it, because that may take deletionLock_ again
            // through ResumeSingleDeletion.
            std::lock_guard guard(deletionLock_);
            if (!singleQueue_->PeekSpecTypeTask(TVeyTaskDeletePost::KindValue))
                break;
            singleQueue_->ReadDeletePost(waiting);
            singleQueue_->FreeCurrentTask();
            // Each waiting record was queued with a single post, and parked_ finds its job by that
            // post's SubTaskID.
            if (!waiting.Posts.isEmpty())
                job = parked_.take(waiting.Posts.first().SubTaskID);
        }
        for (const TVeyNetDeleteInfoRec& element : waiting.Posts) {
            TVeyTaskDeletePostCompleteRec record;
            record.Header = waiting.Header;
            // DeletionResult tells the posts of a job apart by ReferenceID, so it has to be the
            // post's own SubTaskID here as well.
            record.Header.ReferenceID = element.SubTaskID;
            MarkTaskActionAborted(record.Header);
            record.Post = element.Post;
            if (job)
                DeletionResult(job, record);
        }
    }
    // The reaper stays until the tasks have ended, because their OnRunOver removes them from it.
    // The null pointer set afterwards is what the check in Bundle looks for.
    reaper_->Terminate();
    reaper_->Clear();
    reaper_ = nullptr;
}

void TVeyBlogManagerQueue::Execute() {
    ServeQueue([this] { TakeOne(); });
}

// Takes one record and starts it. The slot is obtained together with the record and then moves on
// into the completion, so the record can be freed here while its slot stays taken until the
// request ends.
void TVeyBlogManagerQueue::TakeOne() {
    TVeySlotGuard slot;
    try {
        // The predicate lets the wait for a slot end when the thread is told to terminate.
        slot = mainQueue_.PeekCurrentTask([this] { return Terminated(); });
    } catch (...) {
        // Cancelled while waiting for a slot, or told to end.
        qCDebug(lcOskelle, "The dispatcher took nothing: %s", qPrintable(CurrentExceptionText()));
        return;
    }
    // Frees the queue's current record on return and on a throw alike. The record belongs to the
    // queue until then, so StartRecord and what it calls must copy whatever a task or report needs
    // later.
    struct TFreeCurrent {
        TVeyBlogQueue& queue;
        ~TFreeCurrent() { queue.FreeCurrentTask(); }
    } freeCurrent{mainQueue_};
    TVeyBlogTaskInQueue* record = mainQueue_.CurrentTask();
    if (!record)
        return;
    // The trace shows the low seven bits of the kind: a kind of 139 (0x8B) would appear as 11
    // (0x0B).
    Trace(record->TaskKey(),
          QStringLiteral("BlogMangerQueue 601 StartTask TaskType: %1").arg(record->Kind() & 0x7F));
    StartRecord(*record, std::move(slot));
}

// ------------------------------------------------------------ events

void TVeyBlogManagerQueue::ReportError(const QString& errorClass, const QString& errorMessage) {
    firings_.Error(errorClass, errorMessage);
}

void TVeyBlogManagerQueue::FireTaskAction(const TVeyTaskActionRec& header) {
    firings_.TaskAction(header);
}

// ------------------------------------------------------------ control

bool TVeyBlogManagerQueue::IsCancelled(int32_t taskID) {
    // The start routines ask this after the blog data has been fetched, so a cancel that came in
    // during a login prompt is still noticed before a task starts.
    std::lock_guard guard(lock_);
    return cancelled_.contains(taskID);
}

// Bundle copies the token into the events of tasks started from now on. The publish options are
// read after lock_ is released, so a slow store does not hold up IsCancelled or Bundle; without a
// store the default options decide about UTC.
void TVeyBlogManagerQueue::SetDatabaseSession(const TJovDBAuthenticateToken& token) {
    {
        std::lock_guard guard(lock_);
        session_ = token;
    }
    TVeyPublishOptionsRec options;
    if (store_)
        store_->GetPublishOptions(options);
    SetUseUTC(options.ConvertToUTC);
}

// Gives a snapshot of the reaper's blog tasks as counted references. Callers can then abort or
// cancel them without iterating over a list that shrinks as tasks end. Entries that do not support
// IVeyBlogTask are left out.
std::vector<IPtr<IVeyBlogTask>> TVeyBlogManagerQueue::HeldTasks() {
    std::vector<IPtr<IVeyBlogTask>> tasks;
    for (int32_t i = reaper_->GetCount() - 1; i >= 0; --i) {
        IPtr<IVeyBlogTask> task;
        if (Supports<IVeyBlogTask>(reaper_->Get(i), task))
            tasks.push_back(task);
    }
    return tasks;
}

// Counts the non-null reaper entries whatever interface they support, so the number can be higher
// than the size of HeldTasks.
int TVeyBlogManagerQueue::RunningTasks() {
    int count = 0;
    for (int32_t i = 0; i < reaper_->GetCount(); ++i)
        if (reaper_->Get(i))
            ++count;
    return count;
}

void TVeyBlogManagerQueue::TraceRunningTasks(int32_t taskID, uint8_t kind) {
    TKibTesterClass::Instance().AddTrace(
        taskID, kind, QStringLiteral("BlogMangerQueue 735 RunTaskCount: %1").arg(RunningTasks()));
}

// Ends a request wherever it is: waiting in the queue, being started, running, or uploading for a
// publish. With all set, the whole queue is emptied and the tasks get the flag too; otherwise only
// records with this TaskKey go. Returns false when a step throws.
bool TVeyBlogManagerQueue::CancelTask(int32_t taskID, bool all) {
    try {
        {
            std::lock_guard guard(lock_);
            // Marked before the queue is searched: a record the dispatcher has just taken is no
            // longer found there, but its start routine sees the mark through IsCancelled.
            cancelled_.insert(taskID);
        }
        if (all)
            blogInfo_.StopGoogleLogin();
        CancelImports(taskID, all);
        // Every removed record ends aborted, also those the all flag takes
        // along; none of them holds a slot.
        for (std::unique_ptr<TObject>& item : mainQueue_.ExtractIf([taskID, all](TObject* object) {
                 // The all flag also matches objects that are not blog records; the cast in the
                 // loop body then skips the report for those.
                 const auto* record = dynamic_cast<TVeyBlogTaskInQueue*>(object);
                 return all || (record && record->TaskKey() == taskID);
             }))
            if (auto* record = dynamic_cast<TVeyBlogTaskInQueue*>(item.get()))
                CompleteRemoved(*record);
        for (const IPtr<IVeyBlogTask>& task : HeldTasks())
            (void)task->Cancel(taskID, all);
        CancelPublishUploads(taskID, all);
        return true;
    } catch (...) {
        qCWarning(lcOskelle, "Cancelling task %d failed: %s", taskID,
                  qPrintable(CurrentExceptionText()));
        return false;
    }
}

// Ends a single job, where CancelTask ends a task with its parts. Queued records match by
// ReferenceID or TaskKey, running tasks by GetTaskID. The ID is not added to cancelled_, so later
// records with the same TaskID can still start.
bool TVeyBlogManagerQueue::StopTask(int32_t referenceID) {
    try {
        for (std::unique_ptr<TObject>& item : mainQueue_.ExtractIf([referenceID](TObject* object) {
                 auto* record = dynamic_cast<TVeyBlogTaskInQueue*>(object);
                 return record && (record->Header().ReferenceID == referenceID ||
                                   record->TaskKey() == referenceID);
             }))
            if (auto* record = dynamic_cast<TVeyBlogTaskInQueue*>(item.get()))
                CompleteRemoved(*record);
        for (const IPtr<IVeyBlogTask>& task : HeldTasks())
            if (task->GetTaskID() == referenceID)
                (void)task->Abort();
        return true;
    } catch (...) {
        qCWarning(lcOskelle, "Stopping job %d failed: %s", referenceID,
                  qPrintable(CurrentExceptionText()));
        return false;
    }
}

// The answer goes first to blogInfo_, whose login may be the one waiting, then to running tasks
// whose ID equals the answer's ReferenceID. The search ends with the first one that accepts; an
// answer nobody wants is logged and dropped.
void TVeyBlogManagerQueue::SetVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) {
    try {
        if (blogInfo_.AnswerVerifyCode(answer))
            return;
        for (const IPtr<IVeyBlogTask>& task : HeldTasks())
            if (task->GetTaskID() == answer.VerifyInfo.Header.ReferenceID &&
                task->SetVerifyCode(answer))
                return;
        qCDebug(lcOskelle, "A verification answer for task %d has nobody waiting",
                answer.VerifyInfo.Header.TaskID);
    } catch (...) {
        qCWarning(lcOskelle, "Handing over a verification answer failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

void TVeyBlogManagerQueue::CompleteRemoved(TVeyBlogTaskInQueue& record) {
    TVeyTaskActionRec header = record.Header();
    MarkTaskActionAborted(header);
    // The object is never fired on purpose: its destructor at the closing brace runs the aborted
    // report, with exceptions caught in Finish. The slot guard is empty because a record still in
    // the queue holds no slot.
    TVeyRequestCompletion done({}, MainThreadName(), ReportOf(record, header));
}

// ------------------------------------------------------------ starting

TKibBlogTaskEventRec TVeyBlogManagerQueue::Bundle(const TVeyCompletionPtr& done) {
    TKibBlogTaskEventRec events;
    events.OnTaskAction = [this](TVeyTaskActionRec& header) { FireTaskAction(header); };
    events.OnVerifyCode = [this](TVeyVerifyCodeInfoRec& request, uint8_t& answer) {
        FireHost(host_.GetOnVerifyCode(), request, answer);
    };
    events.OnRunOver = [this](IInterface* task) {
        // Removing the entry drops the reaper's reference to the task. The check covers the time
        // after the destructor has set reaper_ to null.
        if (reaper_)
            (void)reaper_->Remove(IPtr<IInterface>(task));
    };
    events.Keep = done;
    // Only the session needs the lock, as SetDatabaseSession may replace it from another thread.
    std::lock_guard guard(lock_);
    events.Session = session_;
    return events;
}

template <class Req>
void TVeyBlogManagerQueue::StartBlogTask(const Req& request, const TKibBlogTaskEventRec& events) {
    // Told to end, nothing starts; the completion's keeper ends it aborted.
    if (Terminated())
        return;
    const IPtr<IVeyBlogTask> task = TVeyBlogTask::Start(request, events, false);
    // In the reaper before it runs, so that its end always finds its entry.
    (void)reaper_->Add(IPtr<IInterface>(static_cast<IInterface*>(task.get())));
    // The second check catches a termination that came after the first one. The task is resumed
    // even when aborted, so that it gets to its end and leaves the reaper.
    if (Terminated())
        (void)task->Abort();
    task->Resume();
}

// The aborted report is built now, while the record still exists; ReportOf copies what it needs,
// since the queue frees the record long before the task ends.
TVeyCompletionPtr TVeyBlogManagerQueue::CompletionOf(TVeyBlogTaskInQueue& record,
                                                     TVeySlotGuard slot) {
    TVeyTaskActionRec aborted = record.Header();
    MarkTaskActionAborted(aborted);
    return std::make_shared<TVeyRequestCompletion>(std::move(slot), MainThreadName(),
                                                   ReportOf(record, aborted));
}

template <class TaskReq, class TaskRec, class HostRec>
void TVeyBlogManagerQueue::StartSimple(int32_t kind, TaskReq task, const TVeyBlogInfoRec& blog,
                                       bool fromStore, int32_t storeBlogID,
                                       TVeyTaskCompleteEvent<TaskRec> TKibBlogTaskEventRec::*event,
                                       std::function<void(const HostRec&)> fire,
                                       const TVeyCompletionPtr& done) {
    HostRec record;
    record.Header = task.Header;
    try {
        // Comment requests name their blog by a post record of it.
        TVeyBlogInfoRec source = blog;
        if (fromStore) {
            if (!store_)
                throw Exception(QStringLiteral("The blog manager has no store"));
            store_->GetPostBlogInfo(storeBlogID, source);
        }
        // On false no task starts, and the host gets the header as GetTaskBlogInfo left it.
        if (!blogInfo_.GetTaskBlogInfo(source, task.Blog, record.Header)) {
            done->Fire([&fire, record] { fire(record); });
            return;
        }
        // Checked after the blog lookup and not before, because the lookup can wait for a login
        // and the cancel may arrive meanwhile.
        if (IsCancelled(task.Header.TaskID)) {
            MarkTaskActionAborted(record.Header);
            done->Fire([&fire, record] { fire(record); });
            return;
        }
        TKibBlogTaskEventRec events = Bundle(done);
        // This lambda outlives StartSimple, so it captures done and fire by value. The inner one
        // may use references because Fire runs it at once.
        events.*event = [done, fire](TaskRec& result) {
            // The task's record is turned into the host's record type here, so the host's handler
            // works on its own copy.
            const HostRec copy = result;
            done->Fire([&fire, &copy] { fire(copy); });
        };
        StartBlogTask(task, events);
    } catch (...) {
        qCDebug(lcOskelle, "Starting a record of kind %d failed", kind);
        // Covers a missing store, a failed lookup and a failed start. If the task has already
        // fired done, this second Fire does nothing.
        record.Header.Status = FailureOfCurrent();
        done->Fire([&fire, record] { fire(record); });
    }
}

// Similar to StartSimple, but the result passes through BlogListResult, which needs the requested
// address to complete the blogs' addresses. That is why url is captured by value in the report.
void TVeyBlogManagerQueue::StartBlogLists(const TVeyNetGetBlogListsRec& request,
                                          const TVeyCompletionPtr& done) {
    TVeyTaskGetBlogListsRec task;
    task.Header = request.Header;
    // BlogListResult unregisters the request by ReferenceID, so the SubTaskID has to be in the
    // header before the task starts.
    task.Header.ReferenceID = request.SubTaskID;
    TVeyTaskGetBlogListCompleteRec record;
    record.Header = task.Header;
    const QString url = request.BlogURL;
    const auto report = [this, url](TVeyTaskGetBlogListCompleteRec result) {
        BlogListResult(result, url);
    };
    try {
        TVeyBlogInfoRec blog = request.Blog;
        // The address of the request replaces the one in the blog record before the lookup.
        blog.BlogURL = url;
        if (!blogInfo_.GetTaskBlogInfo(blog, task.Blog, record.Header)) {
            done->Fire([&report, record] { report(record); });
            return;
        }
        if (IsCancelled(task.Header.TaskID)) {
            blogInfo_.ResetGoogleLogin(blog.BlogType);
            MarkTaskActionAborted(record.Header);
            done->Fire([&report, record] { report(record); });
            return;
        }
        TKibBlogTaskEventRec events = Bundle(done);
        events.OnGetBlogListComplete = [done, report](TVeyTaskGetBlogListCompleteRec& result) {
            done->Fire([&report, &result] { report(result); });
        };
        StartBlogTask(task, events);
    } catch (...) {
        record.Header.Status = FailureOfCurrent();
        done->Fire([&report, record] { report(record); });
    }
}

// The maker may be replaced while the dispatcher runs, so StartTemplate copies it under the same
// lock.
void TVeyBlogManagerQueue::SetTempFolderMaker(std::function<QString()> maker) {
    std::lock_guard guard(lock_);
    tempFolder_ = std::move(maker);
}

// Fetches the template of a stored blog. Completion goes through done and frees the slot, while
// progress events go straight to the host. As in the other start routines, each early exit fires
// the same completion event with the status reached so far.
void TVeyBlogManagerQueue::StartTemplate(const TVeyGetTemplateRec& request,
                                         const TVeyCompletionPtr& done) {
    TVeyTaskGetTemplateRec task;
    task.Header = request.Header;
    task.BlogID = request.BlogID;
    task.Template = request.Template;
    TVeyGetTemplateCompleteRec record;
    record.Header = task.Header;
    record.BlogID = request.BlogID;
    const auto fire = [this](const TVeyGetTemplateCompleteRec& result) {
        FireHost(host_.GetOnGetTemplateComplete(), result);
    };
    try {
        // Marked aborted when it was taken out of the queue.
        if (!record.Header.Status.Success &&
            record.Header.Status.ErrorCode == VeyErrorCodeAborted) {
            done->Fire([&] { fire(record); });
            return;
        }
        if (task.Template.isEmpty()) {
            std::function<QString()> maker;
            {
                // The maker is copied under the lock and called outside it, so foreign code does
                // not run while lock_ is held.
                std::lock_guard guard(lock_);
                maker = tempFolder_;
            }
            // Without a maker the template path stays empty and the task is started with it as it
            // is.
            if (maker)
                task.Template = maker();
        }
        const TVeyBlogInfoRec blog = StoredBlog(request.BlogID);
        if (!blogInfo_.GetTaskBlogInfo(blog, task.Blog, record.Header)) {
            done->Fire([&] { fire(record); });
            return;
        }
        if (IsCancelled(task.Header.TaskID)) {
            blogInfo_.ResetGoogleLogin(blog.BlogType);
            MarkTaskActionAborted(record.Header);
            done->Fire([&] { fire(record); });
            return;
        }
        TKibBlogTaskEventRec events = Bundle(done);
        events.OnGetTemplateComplete = [done, fire](TVeyTaskGetTemplateCompleteRec& result) {
            done->Fire([&] { fire(result); });
        };
        // Progress gives no slot back.
        events.OnGetTemplateProgress = [this](TVeyTaskGetTemplateProgressRec& progress) {
            FireHost(host_.GetOnGetTemplateProgress(), progress);
        };
        StartBlogTask(task, events);
    } catch (...) {
        record.Header.Status = FailureOfCurrent();
        done->Fire([&] { fire(record); });
    }
}

// Puts the blog addresses in order, tells the listeners that the task is finished and then picks
// one host event by error code. The same routine serves results, failures and aborts, so an empty
// blog list is normal here.
void TVeyBlogManagerQueue::BlogListResult(TVeyTaskGetBlogListCompleteRec& record,
                                          const QString& blogListURL) {
    (void)registry_.Unregister(record.Header.ReferenceID);
    if (!record.Blogs.isEmpty()) {
        const QString fixupHost = BlogManagerSettings().BlogListFixupHost;
        const QString first = record.Blogs.first().URL;
        // The first blog decides for the whole list: if its address is empty or equals the
        // configured fixup host, every blog gets the requested address.
        if (first.isEmpty() || (!fixupHost.isEmpty() && first == fixupHost))
            for (TVeyBlogListInfoRec& blog : record.Blogs)
                blog.URL = blogListURL;
        // An address without a dot is taken as a path below the site root. A slash is added only
        // where it is missing: "myblog" becomes root, "/" and "myblog", while "/myblog" is
        // appended to the root unchanged. Again the first entry decides for all.
        if (!record.Blogs.first().URL.contains(QLatin1Char('.'))) {
            const QString root = TJebLibUtils::GetSiteRoot(blogListURL);
            for (TVeyBlogListInfoRec& blog : record.Blogs)
                blog.URL =
                    root +
                    (blog.URL.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                    blog.URL;
        }
    }
    record.Header.Action = VeyActionFinished;
    // Fired before the code is changed below, so these listeners see 13 or 90 where the host's
    // completion event gets 111.
    FireTaskAction(record.Header);
    const TVeyExecutionStatusRec& status = record.Header.Status;
    if (!status.Success) {
        // Three outcomes: codes that break out reach the normal completion event with their
        // status, 49, 93 and 109 go to an event of their own, and the rest are reported as a
        // general error. In the last two cases the completion event at the end is not fired.
        switch (status.ErrorCode) {
            case 4:
            case 16:
            case 53:
            case 95:
            case 136:
            case 139:
            case 141:
                break;
            case 13:
            case 90:
                record.Header.Status.ErrorCode = 111;
                break;
            case 49:
            case 93:
                FireHost(host_.GetOnTaskErrorSpecial(), record);
                return;
            case 109:
                FireHost(host_.GetOnLoginFailed(), record);
                return;
            default:
                ReportError(status.ErrorClass, status.ErrorMessage);
                return;
        }
    }
    FireHost(host_.GetOnGetBlogListComplete(), record);
}

// The kinds whose start routine is one task with its own completion event:
// kind, queued class, task request, task record, host record, host event,
// task type's event.
#define VEY_SIMPLE_KINDS(X)                                                                        \
    X(26, TVeyGetUserInfo, TVeyTaskGetUserInfoRec, TVeyTaskGetUserInfoCompleteRec,                 \
      TVeyGetUserInfoCompleteRec, GetUserInfoComplete, GetUserInfoComplete)                        \
    X(27, TVeyGetAlertCount, TVeyTaskGetAlertCountRec, TVeyTaskGetAlertCountCompleteRec,           \
      TVeyGetAlertCountCompleteRec, GetAlertCountComplete, GetAlertCountComplete)                  \
    X(39, TKibCreateBlog, TVeyTaskCreateBlogInfoRec, TVeyTaskCreateBlogCompleteRec,                \
      TKibCreateBlogCompleteRec, CreateBlogComplete, CreateBlogComplete)                           \
    X(40, TKibSignUp, TVeyTaskSignUpInfoRec, TVeyTaskSignUpCompleteRec, TKibSignUpCompleteRec,     \
      SignUpComplete, SignUpComplete)                                                              \
    X(41, TKibAddBlogListCategory, TKibTaskAddBlogListCategoryInfoRec,                             \
      TKibTaskAddBlogListCategoryCompleteRec, TKibAddBlogListCategoryCompleteRec,                  \
      AddBlogListCategoryComplete, AddBlogListCategoryComplete)                                    \
    X(42, TKibGetCommentCount, TKibTaskGetCommentCountInfoRec, TKibTaskGetCommentCountCompleteRec, \
      TKibGetCommentCountCompleteRec, GetCommentCountComplete, GetCommentCountComplete)            \
    X(43, TKibNewComment, TKibTaskNewCommentInfoRec, TKibTaskNewCommentCompleteRec,                \
      TKibNewCommentCompleteRec, NewCommentComplete, NewCommentComplete)                           \
    X(44, TKibEditComment, TKibTaskEditCommentInfoRec, TKibTaskEditCommentCompleteRec,             \
      TKibEditCommentCompleteRec, EditCommentComplete, EditCommentComplete)                        \
    X(45, TKibDeleteComment, TKibTaskDeleteCommentInfoRec, TKibTaskDeleteCommentCompleteRec,       \
      TKibDeleteCommentCompleteRec, DeleteCommentComplete, DeleteCommentComplete)                  \
    X(47, TKibNewCategory, TKibTaskNewCategoryInfoRec, TKibTaskNewCategoryCompleteRec,             \
      TKibNewCategoryCompleteRec, NewCategoryComplete, NewCategoryComplete)                        \
    X(48, TKibLogin, TVeyTaskLoginRec, TVeyTaskLoginCompleteRec, TKibBMLoginCompleteRec,           \
      LoginComplete, LoginComplete)                                                                \
    X(49, TKibPrepareLogin, TVeyTaskPrepareLoginRec, TVeyTaskPrepareLoginCompleteRec,              \
      TKibBMPrepareLoginCompleteRec, PrepareLoginComplete, PrepareLoginComplete)

// Builds the report that ends a record with the given header, without running its work and without
// firing anything yet. It serves aborts, failures in StartRecord and kinds that are not run. The
// closures capture copies, because the record may be freed before they are called.
TVeyRequestCompletion::TReport TVeyBlogManagerQueue::ReportOf(TVeyBlogTaskInQueue& record,
                                                              const TVeyTaskActionRec& header) {
    switch (record.Kind()) {
        case TVeyTaskGetBlogLists::KindValue: {
            TVeyTaskGetBlogListCompleteRec result;
            result.Header = header;
            result.Header.ReferenceID =
                static_cast<TVeyTaskGetBlogLists&>(record).Request.SubTaskID;
            const QString url = static_cast<TVeyTaskGetBlogLists&>(record).Request.BlogURL;
            // Mutable because BlogListResult changes the record it is given; the closure's own
            // copy takes the changes.
            return [this, result, url]() mutable { BlogListResult(result, url); };
        }
        case TVeyGetTemplate::KindValue: {
            TVeyGetTemplateCompleteRec result;
            result.Header = header;
            result.BlogID = static_cast<TVeyGetTemplate&>(record).Request.BlogID;
            return [this, result] { FireHost(host_.GetOnGetTemplateComplete(), result); };
        }
        case TVeyTaskImportPost::KindValue: {
            const TVeyTaskImportPostInfoRec& request =
                static_cast<TVeyTaskImportPost&>(record).Request;
            TVeyBlogImportPostCompleteRec result;
            result.BlogID = request.BlogID;
            result.Stage = request.ItemKind;
            result.Header = header;
            return [this, result] { ImportStepDone(result); };
        }
        case TKibGetComments::KindValue: {
            TKibGetCommentsCompleteRec result;
            result.Header = header;
            result.BlogID = static_cast<TKibGetComments&>(record).Request.BlogID;
            return [this, result]() mutable { CommentSyncResult(result); };
        }
        case TVeyGetComment::KindValue: {
            TVeyGetCommentCompleteRec result;
            result.Header = header;
            result.ArticleID = static_cast<TVeyGetComment&>(record).Request.ArticleID;
            return [this, result] { FireHost(host_.GetOnGetCommentComplete(), result); };
        }
        case TVeyTaskPostPublish::KindValue:
            return PublishReport(static_cast<TVeyTaskPostPublish&>(record).Request, header);
        case TVeyGetPost::KindValue:
            return GetPostsReport(static_cast<TVeyGetPost&>(record).Request, header);
        case TVeyTaskDeletePost::KindValue: {
            const TVeyNetDeletePostRec request = static_cast<TVeyTaskDeletePost&>(record).Request;
            // Calls ReportDeletion and not DeletionResult: a deletion ended this way was never
            // started, so it has no job, no count in overlap_ and no turn to pass on. Each post
            // still gets its own report under its SubTaskID.
            return [this, request, header] {
                for (const TVeyNetDeleteInfoRec& element : request.Posts) {
                    TVeyTaskDeletePostCompleteRec result;
                    result.Header = header;
                    result.Header.ReferenceID = element.SubTaskID;
                    result.Post = element.Post;
                    ReportDeletion(result);
                }
            };
        }
// Makes one case per line of the list. For 39 it creates a TKibCreateBlogCompleteRec with the
// header and returns a closure firing GetOnCreateBlogComplete. The numbers label the cases here
// while StartRecord uses the classes' KindValue, so the two must agree for a kind to end in its
// own event.
#define VEY_REPORT_SIMPLE(K, Class, TaskReq, TaskRec, HostRec, HostEvent, TaskEvent) \
    case K: {                                                                        \
        HostRec result;                                                              \
        result.Header = header;                                                      \
        return [this, result] { FireHost(host_.GetOn##HostEvent(), result); };       \
    }
            VEY_SIMPLE_KINDS(VEY_REPORT_SIMPLE)
#undef VEY_REPORT_SIMPLE
        default:
            // An empty report means that the kind is not a ping kind, and the general ending below
            // applies.
            if (TVeyRequestCompletion::TReport report = PingReportOf(record, header))
                return report;
            break;
    }
    // The kinds whose work this dispatcher does not run end with their
    // header alone.
    TVeyTaskActionRec finished = header;
    // An aborted header keeps the action set by MarkTaskActionAborted; other headers are set to
    // finished.
    const bool aborted =
        !finished.Status.Success && finished.Status.ErrorCode == VeyErrorCodeAborted;
    if (!aborted)
        finished.Action = VeyActionFinished;
    // Reaching this point with a success status means no work was done, so the status becomes a
    // failure with code 128. A header that already carries an error keeps it.
    if (finished.Status.Success) {
        finished.Status = {false, kErrorNotAvailable, QStringLiteral("Exception"),
                           QStringLiteral("This blog operation is not available")};
    }
    return [this, finished] { FireTaskAction(finished); };
}

// Sends a record to the start routine of its kind. The first three kinds build their own
// completions and take the slot directly; the others share the one made by CompletionOf. Requests
// are passed by reference into the queue's record, which lives until TakeOne returns.
void TVeyBlogManagerQueue::StartRecord(TVeyBlogTaskInQueue& record, TVeySlotGuard slot) {
    if (record.Kind() == TVeyTaskDeletePost::KindValue) {
        StartDeletions(static_cast<TVeyTaskDeletePost&>(record).Request, std::move(slot));
        return;
    }
    if (record.Kind() == TVeyGetComment::KindValue) {
        StartComments(static_cast<TVeyGetComment&>(record).Request, std::move(slot));
        return;
    }
    if (record.Kind() == TVeyGetPost::KindValue) {
        StartGetPosts(static_cast<TVeyGetPost&>(record).Request, std::move(slot));
        return;
    }
    // Created before the switch, so that whatever happens in a start routine, the slot is already
    // owned by something that gives it back.
    const TVeyCompletionPtr done = CompletionOf(record, std::move(slot));
    try {
        switch (record.Kind()) {
            case TVeyTaskGetBlogLists::KindValue:
                StartBlogLists(static_cast<TVeyTaskGetBlogLists&>(record).Request, done);
                return;
            case TVeyTaskPostPublish::KindValue:
                StartPostPublish(static_cast<TVeyTaskPostPublish&>(record).Request, done);
                return;
            case TVeyURLPingInfo::KindValue:
                StartURLPing(static_cast<TVeyURLPingInfo&>(record).Request, done);
                return;
            case TVeyPingService::KindValue:
                StartPingService(static_cast<TVeyPingService&>(record).Request, done);
                return;
            case TVeyWeblogPing::KindValue:
                StartWeblogPing(static_cast<TVeyWeblogPing&>(record).Request, done);
                return;
            case TVeyGetPingAutoDiscovery::KindValue:
                StartPingDiscovery(static_cast<TVeyGetPingAutoDiscovery&>(record).Request, done);
                return;
            case TKibGetComments::KindValue:
                StartCommentSync(static_cast<TKibGetComments&>(record).Request, done);
                return;
            case TVeyGetTemplate::KindValue:
                StartTemplate(static_cast<TVeyGetTemplate&>(record).Request, done);
                return;
            case TVeyTaskImportPost::KindValue:
                StartImport(static_cast<TVeyTaskImportPost&>(record).Request, done);
                return;
            case TVeyGetUserInfo::KindValue: {
                const auto& request = static_cast<TVeyGetUserInfo&>(record).Request;
                TVeyTaskGetUserInfoRec task;
                task.Header = request.Header;
                StartSimple<TVeyTaskGetUserInfoRec, TVeyTaskGetUserInfoCompleteRec,
                            TVeyGetUserInfoCompleteRec>(
                    record.Kind(), task, AccountBlog(request.BlogType, request.Account), false, 0,
                    &TKibBlogTaskEventRec::OnGetUserInfoComplete,
                    [this](const TVeyGetUserInfoCompleteRec& r) {
                        FireHost(host_.GetOnGetUserInfoComplete(), r);
                    },
                    done);
                return;
            }
            case TVeyGetAlertCount::KindValue: {
                const auto& request = static_cast<TVeyGetAlertCount&>(record).Request;
                TVeyTaskGetAlertCountRec task;
                task.Header = request.Header;
                task.Count = request.Count;
                task.HostKind = request.HostKind;
                StartSimple<TVeyTaskGetAlertCountRec, TVeyTaskGetAlertCountCompleteRec,
                            TVeyGetAlertCountCompleteRec>(
                    record.Kind(), task, AccountBlog(request.BlogType, request.Account), false, 0,
                    &TKibBlogTaskEventRec::OnGetAlertCountComplete,
                    [this](const TVeyGetAlertCountCompleteRec& r) {
                        FireHost(host_.GetOnGetAlertCountComplete(), r);
                    },
                    done);
                return;
            }
            case TKibCreateBlog::KindValue: {
                const auto& request = static_cast<TKibCreateBlog&>(record).Request;
                TVeyTaskCreateBlogInfoRec task;
                task.Header = request.Header;
                // The request's blog goes into Blog2 because StartSimple fills Blog itself from
                // the lookup.
                task.Blog2 = request.Blog;
                StartSimple<TVeyTaskCreateBlogInfoRec, TVeyTaskCreateBlogCompleteRec,
                            TKibCreateBlogCompleteRec>(
                    record.Kind(), task, TypeBlog(request.BlogType), false, 0,
                    &TKibBlogTaskEventRec::OnCreateBlogComplete,
                    [this](const TKibCreateBlogCompleteRec& r) {
                        FireHost(host_.GetOnCreateBlogComplete(), r);
                    },
                    done);
                return;
            }
            case TKibSignUp::KindValue: {
                const auto& request = static_cast<TKibSignUp&>(record).Request;
                TVeyTaskSignUpInfoRec task;
                task.Header = request.Header;
                task.SignUp = request.SignUp;
                StartSimple<TVeyTaskSignUpInfoRec, TVeyTaskSignUpCompleteRec,
                            TKibSignUpCompleteRec>(
                    record.Kind(), task, TypeBlog(request.BlogType), false, 0,
                    &TKibBlogTaskEventRec::OnSignUpComplete,
                    [this](const TKibSignUpCompleteRec& r) {
                        FireHost(host_.GetOnSignUpComplete(), r);
                    },
                    done);
                return;
            }
            case TKibAddBlogListCategory::KindValue: {
                const auto& request = static_cast<TKibAddBlogListCategory&>(record).Request;
                TKibTaskAddBlogListCategoryInfoRec task;
                task.Header = request.Header;
                task.Name = request.Name;
                task.Description = request.Description;
                StartSimple<TKibTaskAddBlogListCategoryInfoRec,
                            TKibTaskAddBlogListCategoryCompleteRec,
                            TKibAddBlogListCategoryCompleteRec>(
                    record.Kind(), task, AccountBlog(request.BlogType, request.Account), false, 0,
                    &TKibBlogTaskEventRec::OnAddBlogListCategoryComplete,
                    [this](const TKibAddBlogListCategoryCompleteRec& r) {
                        FireHost(host_.GetOnAddBlogListCategoryComplete(), r);
                    },
                    done);
                return;
            }
            case TKibGetCommentCount::KindValue: {
                const auto& request = static_cast<TKibGetCommentCount&>(record).Request;
                // For the kinds that name a stored blog, the blog argument stays empty and
                // fromStore is true, so StartSimple reads the blog from the store by
                // request.BlogID.
                TKibTaskGetCommentCountInfoRec task;
                task.Header = request.Header;
                task.PostKey = request.PostKey;
                StartSimple<TKibTaskGetCommentCountInfoRec, TKibTaskGetCommentCountCompleteRec,
                            TKibGetCommentCountCompleteRec>(
                    record.Kind(), task, {}, true, request.BlogID,
                    &TKibBlogTaskEventRec::OnGetCommentCountComplete,
                    [this](const TKibGetCommentCountCompleteRec& r) {
                        FireHost(host_.GetOnGetCommentCountComplete(), r);
                    },
                    done);
                return;
            }
            case TKibNewComment::KindValue: {
                const auto& request = static_cast<TKibNewComment&>(record).Request;
                TKibTaskNewCommentInfoRec task;
                task.Header = request.Header;
                task.PostKey = request.PostKey;
                task.Comment = request.Comment;
                StartSimple<TKibTaskNewCommentInfoRec, TKibTaskNewCommentCompleteRec,
                            TKibNewCommentCompleteRec>(
                    record.Kind(), task, {}, true, request.BlogID,
                    &TKibBlogTaskEventRec::OnNewCommentComplete,
                    [this](const TKibNewCommentCompleteRec& r) {
                        FireHost(host_.GetOnNewCommentComplete(), r);
                    },
                    done);
                return;
            }
            case TKibEditComment::KindValue: {
                const auto& request = static_cast<TKibEditComment&>(record).Request;
                TKibTaskEditCommentInfoRec task;
                task.Header = request.Header;
                task.PostKey = request.PostKey;
                task.Value = request.Value;
                task.Comment = request.Comment;
                StartSimple<TKibTaskEditCommentInfoRec, TKibTaskEditCommentCompleteRec,
                            TKibEditCommentCompleteRec>(
                    record.Kind(), task, {}, true, request.BlogID,
                    &TKibBlogTaskEventRec::OnEditCommentComplete,
                    [this](const TKibEditCommentCompleteRec& r) {
                        FireHost(host_.GetOnEditCommentComplete(), r);
                    },
                    done);
                return;
            }
            case TKibDeleteComment::KindValue: {
                const auto& request = static_cast<TKibDeleteComment&>(record).Request;
                TKibTaskDeleteCommentInfoRec task;
                task.Header = request.Header;
                task.CommentKey = request.CommentKey;
                StartSimple<TKibTaskDeleteCommentInfoRec, TKibTaskDeleteCommentCompleteRec,
                            TKibDeleteCommentCompleteRec>(
                    record.Kind(), task, {}, true, request.BlogID,
                    &TKibBlogTaskEventRec::OnDeleteCommentComplete,
                    [this](const TKibDeleteCommentCompleteRec& r) {
                        FireHost(host_.GetOnDeleteCommentComplete(), r);
                    },
                    done);
                return;
            }
            case TKibNewCategory::KindValue: {
                const auto& request = static_cast<TKibNewCategory&>(record).Request;
                TKibTaskNewCategoryInfoRec task;
                task.Header = request.Header;
                task.Name = request.Name;
                task.Description = request.Description;
                StartSimple<TKibTaskNewCategoryInfoRec, TKibTaskNewCategoryCompleteRec,
                            TKibNewCategoryCompleteRec>(
                    record.Kind(), task, {}, true, request.BlogID,
                    &TKibBlogTaskEventRec::OnNewCategoryComplete,
                    [this](const TKibNewCategoryCompleteRec& r) {
                        FireHost(host_.GetOnNewCategoryComplete(), r);
                    },
                    done);
                return;
            }
            case TKibLogin::KindValue: {
                const auto& request = static_cast<TKibLogin&>(record).Request;
                TVeyTaskLoginRec task;
                task.Header = request.Header;
                task.Text1 = request.Text1;
                task.Text2 = request.Text2;
                task.Verifier = request.Verifier;
                StartSimple<TVeyTaskLoginRec, TVeyTaskLoginCompleteRec, TKibBMLoginCompleteRec>(
                    record.Kind(), task, TypeBlog(request.BlogType), false, 0,
                    &TKibBlogTaskEventRec::OnLoginComplete,
                    [this](const TKibBMLoginCompleteRec& r) {
                        FireHost(host_.GetOnLoginComplete(), r);
                    },
                    done);
                return;
            }
            case TKibPrepareLogin::KindValue: {
                const auto& request = static_cast<TKibPrepareLogin&>(record).Request;
                TVeyTaskPrepareLoginRec task;
                task.Header = request.Header;
                StartSimple<TVeyTaskPrepareLoginRec, TVeyTaskPrepareLoginCompleteRec,
                            TKibBMPrepareLoginCompleteRec>(
                    record.Kind(), task, TypeBlog(request.BlogType), false, 0,
                    &TKibBlogTaskEventRec::OnPrepareLoginComplete,
                    [this](const TKibBMPrepareLoginCompleteRec& r) {
                        FireHost(host_.GetOnPrepareLoginComplete(), r);
                    },
                    done);
                return;
            }
            default:
                // Not run here: the keeper reports it when it goes.
                TVeyTaskActionRec header = record.Header();
                // The header is passed on unchanged; if it says success, ReportOf turns it into
                // the not-available failure.
                done->Fire(ReportOf(record, header));
                return;
        }
    } catch (...) {
        TVeyTaskActionRec header = record.Header();
        header.Status = FailureOfCurrent();
        // If the start routine has already fired done before throwing, this does nothing, so the
        // host does not get two ends.
        done->Fire(ReportOf(record, header));
    }
}

// ------------------------------------------------------------ deletions

// One deletion request: each post is reported once; the job's slot goes
// back with the last of them.
struct TVeyBlogManagerQueue::TDeletionJob {
    std::mutex Lock;
    QSet<int32_t> Reported;
    TVeyNetDeletePostRec Request;
    TVeyCompletionPtr Done;
};

// The entry must exist before the post's result arrives, as ReportDeletion ignores posts it does
// not find. State is -1 while waiting, 0 for deleted and 1 for not deleted. An articleID of 0
// cannot be used, because ReportDeletion reads 0 as no match.
void TVeyBlogManagerQueue::AddArticleDeletion(int32_t articleID, int32_t postID) {
    std::lock_guard guard(articleLock_);
    articleDeletions_.append({articleID, postID, -1});
}

// Counts the deletions parked for a turn; the one that has the turn is not in this queue.
int TVeyBlogManagerQueue::WaitingDeletions() {
    std::lock_guard guard(deletionLock_);
    return singleQueue_->Count();
}

void TVeyBlogManagerQueue::StartDeletions(const TVeyNetDeletePostRec& request, TVeySlotGuard slot) {
    auto job = std::make_shared<TDeletionJob>();
    job->Request = request;
    // Every post reports through its own end; the job's end only gives the
    // slot back.
    job->Done = std::make_shared<TVeyRequestCompletion>(std::move(slot), MainThreadName(), [] {});
    (void)overlap_.Register(request.Header.TaskID, static_cast<int32_t>(request.Posts.size()));
    for (const TVeyNetDeleteInfoRec& element : request.Posts)
        StartDeletion(job, request.Header, element);
}

// Deletes one post of a job. Called for each post of a new request and again for a parked post
// when its turn comes; the second time it runs from the top, so the stored data is read afresh and
// a cancel made while waiting is noticed. Each path that does not park the post or start a task
// ends in DeletionResult.
void TVeyBlogManagerQueue::StartDeletion(const TDeletionJobPtr& job,
                                         const TVeyTaskActionRec& header,
                                         const TVeyNetDeleteInfoRec& element) {
    TVeyTaskDeletePostRec task;
    task.Header = header;
    task.Header.ReferenceID = element.SubTaskID;
    task.Post = element.Post;
    task.PostKey = element.Post.PostKey;
    task.ItemKind = element.Post.Kind;
    TVeyTaskDeletePostCompleteRec record;
    record.Header = task.Header;
    record.Post = element.Post;
    try {
        if (!store_)
            throw Exception(QStringLiteral("The blog manager has no store"));
        TVeyBlogInfoRec blog;
        store_->GetPostBlogInfo(element.Post.PostID, blog);
        // DeletionResult decides by this type whether to pass the turn on, so it has to be in the
        // record before the turn is taken.
        record.BlogType = blog.BlogType;
        TVeyImportPostInfoRec stored;
        store_->GetImportPostInfo(element.Post.PostID, stored);
        task.Permalink = stored.Permalink;
        if (blog.BlogType == kOneAtATimeBlogType) {
            // Testing and setting singleDeletion_ under one lock keeps two threads from both
            // taking the turn. When the turn is taken, the post goes into the queue and its job
            // into parked_ under the same lock, so ResumeSingleDeletion sees both or neither.
            std::lock_guard guard(deletionLock_);
            if (singleDeletion_) {
                TVeyNetDeletePostRec waiting;
                waiting.Header = task.Header;
                waiting.Posts.append(element);
                singleQueue_->AddDeletePost(waiting);
                // Keyed by SubTaskID, so the IDs of waiting posts must differ.
                parked_.insert(element.SubTaskID, job);
                return;
            }
            singleDeletion_ = true;
        }
        if (IsCancelled(task.Header.TaskID)) {
            MarkTaskActionAborted(record.Header);
            DeletionResult(job, record);
            return;
        }
        if (!blogInfo_.GetTaskBlogInfo(blog, task.Blog, record.Header)) {
            blogInfo_.ResetGoogleLogin(blog.BlogType);
            DeletionResult(job, record);
            return;
        }
        // Each post has its own end: a task that goes without reporting
        // reports this post aborted.
        TVeyTaskDeletePostCompleteRec aborted = record;
        MarkTaskActionAborted(aborted.Header);
        auto postDone = std::make_shared<TVeyRequestCompletion>(
            TVeySlotGuard{}, QString(),
            [this, job, aborted]() mutable { DeletionResult(job, aborted); });
        TKibBlogTaskEventRec events = Bundle(job->Done);
        // Replaces the job's completion as keeper: the task now ends its own post. The job and its
        // slot stay alive through postDone, whose report holds the job.
        events.Keep = postDone;
        events.OnDeletePostComplete = [this, job, postDone](TVeyTaskDeletePostCompleteRec& result) {
            postDone->Fire([&] { DeletionResult(job, result); });
        };
        StartBlogTask(task, events);
    } catch (...) {
        // A post of the one-at-a-time type that failed here passes the turn on.
        record.Header.Status = FailureOfCurrent();
        DeletionResult(job, record);
    }
}

// Tells the listeners and the host about one post and, for article deletions, updates the tally of
// the article. Example: article 5 has posts 10 and 11. When 10 is deleted its state becomes 0, and
// 11 is still -1, so nothing more happens. When 11 fails its state becomes 1, the article is
// finished and the host gets 0, not all deleted.
void TVeyBlogManagerQueue::ReportDeletion(TVeyTaskDeletePostCompleteRec& record) {
    // An aborted or failed deletion never counts as done, whatever the
    // server answered before the abort.
    if (!record.Header.Status.Success)
        record.Deleted = 0;
    (void)registry_.Unregister(record.Header.ReferenceID);
    record.Header.Action = VeyActionFinished;
    FireTaskAction(record.Header);
    FireHost(host_.GetOnDeletePostComplete(), record);
    if (record.Header.TaskType != kTaskTypeArticlePosts)
        return;
    int32_t articleID = 0;
    bool finished = false;
    bool allDeleted = true;
    {
        std::lock_guard guard(articleLock_);
        // The first entry of this post that is still waiting takes the result, so a post listed
        // twice needs two results.
        for (TArticleDeletion& entry : articleDeletions_)
            if (entry.PostID == record.Post.PostID && entry.State == -1) {
                entry.State = record.Deleted ? 0 : 1;
                articleID = entry.ArticleID;
                break;
            }
        if (articleID == 0)
            return;
        finished = true;
        // Finished means that no entry of the article is still -1. Its entries are then removed
        // under the same lock, so the article is announced by one thread only.
        for (const TArticleDeletion& entry : articleDeletions_)
            if (entry.ArticleID == articleID) {
                finished = finished && entry.State != -1;
                allDeleted = allDeleted && entry.State == 0;
            }
        if (finished)
            articleDeletions_.erase(
                std::remove_if(
                    articleDeletions_.begin(), articleDeletions_.end(),
                    [articleID](const TArticleDeletion& e) { return e.ArticleID == articleID; }),
                articleDeletions_.end());
    }
    // Fired after articleLock_ is released, so a handler may add new article deletions.
    if (finished) {
        uint8_t all = allDeleted ? 1 : 0;
        FireHost(host_.GetOnArticlePostsDeleted(), all, articleID);
    }
}

// Meeting point for all ends of a post: result, failure, cancel and abort. The order is report,
// pass on the turn, then count, so the job's slot goes back only after the last post has been
// reported.
void TVeyBlogManagerQueue::DeletionResult(const TDeletionJobPtr& job,
                                          TVeyTaskDeletePostCompleteRec& record) {
    {
        std::lock_guard guard(job->Lock);
        // A post that comes a second time is dropped here, before it could be counted twice and
        // give the slot back too early.
        if (job->Reported.contains(record.Header.ReferenceID))
            return;
        job->Reported.insert(record.Header.ReferenceID);
    }
    ReportDeletion(record);
    if (record.BlogType == kOneAtATimeBlogType)
        ResumeSingleDeletion();
    // Complete is called once for each reported post. When it says that the total is reached, Done
    // is fired with an empty report, which just releases the slot.
    if (overlap_.Complete(record.Header.TaskID))
        job->Done->Fire({});
}

// The turn passes to the deletion that waited longest.
void TVeyBlogManagerQueue::ResumeSingleDeletion() {
    TVeyNetDeletePostRec waiting;
    TDeletionJobPtr job;
    {
        std::lock_guard guard(deletionLock_);
        // The turn is given up under the same lock that guards the queue, so a deletion arriving
        // now either finds the turn free or is already in the queue.
        singleDeletion_ = false;
        if (!singleQueue_->PeekSpecTypeTask(TVeyTaskDeletePost::KindValue))
            return;
        singleQueue_->ReadDeletePost(waiting);
        singleQueue_->FreeCurrentTask();
        if (waiting.Posts.isEmpty())
            return;
        job = parked_.take(waiting.Posts.first().SubTaskID);
    }
    // Called without deletionLock_, since StartDeletion locks it itself to take the turn again.
    if (job)
        StartDeletion(job, waiting.Header, waiting.Posts.first());
}

// ------------------------------------------------------------ comments

// A comment download over the published posts of an article: each post
// reports its new comments, the last one the sum, and the slot goes back.
struct TVeyBlogManagerQueue::TCommentJob {
    TVeyTaskActionRec Header;
    int32_t ArticleID = 0;
    TVeyCompletionPtr Done;
};

// Starts one download task for each published post of the article. Failures before the first task
// end the request through finish; after Register, each post ends through CommentResult, which also
// ends the request.
void TVeyBlogManagerQueue::StartComments(const TVeyGetCommentRec& request, TVeySlotGuard slot) {
    auto job = std::make_shared<TCommentJob>();
    job->Header = request.Header;
    job->ArticleID = request.ArticleID;
    TVeyGetCommentCompleteRec aborted;
    aborted.Header = request.Header;
    MarkTaskActionAborted(aborted.Header);
    aborted.ArticleID = request.ArticleID;
    // The report captures the aborted record and not the job: the job owns Done, so the two would
    // otherwise keep each other alive and the aborted end would never come.
    job->Done = std::make_shared<TVeyRequestCompletion>(
        std::move(slot), MainThreadName(),
        [this, aborted] { FireHost(host_.GetOnGetCommentComplete(), aborted); });
    const auto finish = [this, job](const TVeyExecutionStatusRec& status, int32_t sum) {
        TVeyGetCommentCompleteRec result;
        result.Header = job->Header;
        result.Header.Status = status;
        result.ArticleID = job->ArticleID;
        result.NewComments = sum;
        job->Done->Fire([&] { FireHost(host_.GetOnGetCommentComplete(), result); });
    };
    TVeyCommentDownloadInfoArray posts;
    try {
        if (!store_)
            throw Exception(QStringLiteral("The blog manager has no store"));
        store_->GetCommentDownloadInfo(request.ArticleID, posts);
    } catch (...) {
        finish(FailureOfCurrent(), 0);
        return;
    }
    // An article without published posts has nothing to wait for.
    if (posts.isEmpty()) {
        finish({}, 0);
        return;
    }
    (void)overlap_.Register(request.Header.TaskID, static_cast<int32_t>(posts.size()));
    for (const TVeyCommentDownloadInfoRec& post : posts) {
        TVeyTaskGetCommentsRec task;
        task.Header = request.Header;
        task.ArticleID = request.ArticleID;
        task.PostKey = post.PostKey;
        task.PostID = post.PostID;
        task.URL = post.Blog.BlogURL;
        TVeyTaskGetCommentsCompleteRec record;
        record.Header = task.Header;
        record.ArticleID = request.ArticleID;
        record.PostID = post.PostID;
        try {
            // Cancelled while its posts start: the rest end aborted, so the
            // job still reaches its total.
            if (IsCancelled(task.Header.TaskID)) {
                MarkTaskActionAborted(record.Header);
                CommentResult(job, record);
                continue;
            }
            if (!blogInfo_.GetTaskBlogInfo(post.Blog, task.Blog, record.Header)) {
                CommentResult(job, record);
                continue;
            }
            TVeyTaskGetCommentsCompleteRec abortedPost = record;
            MarkTaskActionAborted(abortedPost.Header);
            // Gives the post an end of its own without a slot; a task that goes silently then
            // counts as an aborted post and the sum can still be completed.
            auto postDone = std::make_shared<TVeyRequestCompletion>(
                TVeySlotGuard{}, QString(),
                [this, job, abortedPost]() mutable { CommentResult(job, abortedPost); });
            TKibBlogTaskEventRec events = Bundle(job->Done);
            events.Keep = postDone;
            events.OnGetCommentComplete = [this, job,
                                           postDone](TVeyTaskGetCommentsCompleteRec& result) {
                postDone->Fire([&] { CommentResult(job, result); });
            };
            StartBlogTask(task, events);
        } catch (...) {
            record.Header.Status = FailureOfCurrent();
            CommentResult(job, record);
        }
    }
}

// Saves the comments of one post, reports the post and adds its number to the sum. With posts
// bringing 2, 0 and 5 new comments, the first two calls return after the individual event and the
// third reports 7. store_ is not checked here because StartComments ends the request earlier
// without one.
void TVeyBlogManagerQueue::CommentResult(const TCommentJobPtr& job,
                                         TVeyTaskGetCommentsCompleteRec& record) {
    int32_t added = 0;
    if (record.Header.Status.Success) {
        try {
            added = store_->SaveIncomingComments(record);
        } catch (...) {
            // A failed save turns the post into a failure with 0 new comments; it is still
            // reported and counted below.
            record.Header.Status = FailureOfCurrent();
        }
    }
    TVeyIndividualGetCommetCompleteRec individual;
    individual.Header = record.Header;
    individual.ArticleID = job->ArticleID;
    individual.PostID = record.PostID;
    individual.NewComments = added;
    FireHost(host_.GetOnIndividualGetCommentComplete(), individual);
    int32_t sum = 0;
    // Adding and counting happen in one call, so with posts ending on several threads one of them
    // gets the complete sum.
    if (!overlap_.AddAndComplete(record.Header.TaskID, added, sum))
        return;
    TVeyGetCommentCompleteRec result;
    // The final report uses the request's header, so the failure of a single post shows in its
    // individual event and not here.
    result.Header = job->Header;
    result.ArticleID = job->ArticleID;
    result.NewComments = sum;
    job->Done->Fire([&] { FireHost(host_.GetOnGetCommentComplete(), result); });
}

// What the publishing unit starts and fires.
template void TVeyBlogManagerQueue::StartBlogTask<TKibTaskGetCommentsInfoRec>(
    const TKibTaskGetCommentsInfoRec&, const TKibBlogTaskEventRec&);
// The body of StartBlogTask is in this .cpp, so a request type that another unit starts needs an
// instantiation here or the program does not link. Types started in this unit, such as
// TVeyTaskDeletePostRec, are instantiated by their use above.
template void TVeyBlogManagerQueue::StartBlogTask<TVeyTaskImportPostRec>(
    const TVeyTaskImportPostRec&, const TKibBlogTaskEventRec&);
template void TVeyBlogManagerQueue::StartBlogTask<TVeyTaskGetPostRec>(const TVeyTaskGetPostRec&,
                                                                      const TKibBlogTaskEventRec&);
template void TVeyBlogManagerQueue::StartBlogTask<TVeyTaskNewPostInfoRec>(
    const TVeyTaskNewPostInfoRec&, const TKibBlogTaskEventRec&);
template void TVeyBlogManagerQueue::StartBlogTask<TVeyTaskEditPostInfoRec>(
    const TVeyTaskEditPostInfoRec&, const TKibBlogTaskEventRec&);
template void TVeyBlogManagerQueue::StartBlogTask<TVeyTaskUploadMediaInfoRec>(
    const TVeyTaskUploadMediaInfoRec&, const TKibBlogTaskEventRec&);
template void TVeyBlogManagerQueue::StartBlogTask<TVeyTaskWeblogPingRec>(
    const TVeyTaskWeblogPingRec&, const TKibBlogTaskEventRec&);
template void TVeyBlogManagerQueue::StartBlogTask<TJebCWSGetPingAutoDiscoveryRec>(
    const TJebCWSGetPingAutoDiscoveryRec&, const TKibBlogTaskEventRec&);

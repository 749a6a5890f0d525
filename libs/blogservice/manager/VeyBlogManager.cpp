/*
 * Takes blog requests from a host, stamps each accepted one with a task ID and queues it as a
 * record; outcomes come back later through the host's event handlers. The main queue feeds the
 * dispatcher, while direct uploads and scheduled comment downloads wait in queues with a thread of
 * their own. Forwarded records and error texts pass through a message window to the thread that
 * owns it. An import is a chain of steps: the completion of one starts the next, with the batch
 * state kept under lockB_. The constructor builds the queues before the threads that wait on them,
 * and the destructor ends those threads first.
 */
#include "VeyBlogManager.h"

#include "Exception.h"
#include "JebLibUtils.h"
#include "JovArticleManagerIntf.h"
#include "KibBlogAutoThread.h"
#include "KibTesterClass.h"
#include "MessageWindow.h"
#include "OskelleLog.h"
#include "VeyArticleInfo.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManagerQueue.h"
#include "VeyBlogOverlapControl.h"
#include "VeyBlogRuleManager.h"
#include "VeyBlogSystemInfo.h"
#include "VeyBlogUploadQueue.h"
#include "VeyDBTaskInfo.h"
#include "VeySchedulePlan.h"
#include "VeyUploadPhotoThread.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace {

// Load-time locks of the unit: OnTaskAction is never entered twice at once,
// and each queue has its lock object from load to unload.
TCriticalSection gTaskActionLock(QStringLiteral("BlogManager task action"));
TCriticalSection gMainQueueLock(QStringLiteral("BlogManager main queue"));
TCriticalSection gAutoQueueLock(QStringLiteral("BlogManager auto queue"));
TCriticalSection gMediaQueueLock(QStringLiteral("BlogManager media queue"));

// Also the mark at which IsQueueFull answers true, so a change here alters both the slots of the
// queue and what the host is told about its load.
constexpr int kMainQueueSlots = 5;
constexpr int kAutoQueueSlots = 2;
constexpr int kMediaQueueSlots = 1;

// A header that arrives with one of these two types belongs to a task that already has its ID, so
// UploadMediaFile keeps it. The direct type also sends the files to the media queue instead of the
// main one.
constexpr uint8_t kTaskTypeUploadOfTask = 23;
constexpr uint8_t kTaskTypeUploadDirect = 15;
constexpr uint8_t kErrorNotSupported = 128;

std::unique_ptr<TVeyBlogQueue> MakeQueue(int slotCount, TCriticalSection& lock) {
    const QString semaphore =
        QStringLiteral("BlogManagerSemaphoreName") + TJebLibUtils::NowUnixMsStr();
    const QString event = QStringLiteral("BlogManagerEventName") + TJebLibUtils::NowUnixMsStr();
    auto queue = std::make_unique<TVeyBlogQueue>(event, semaphore, slotCount, lock);
    queue->SetDirectInsert(false);
    return queue;
}

// The constructor reads this flag once, so SetStartDispatcher has to be called before the manager
// is created; a later call leaves an existing manager as it is.
std::atomic<bool>& DispatchSlot() {
    static std::atomic<bool> dispatch{true};
    return dispatch;
}

void Trace(int32_t taskID, const QString& text) {
    TKibTesterClass::Instance().AddTrace(taskID, KibTraceKindBlog, text);
}

}  // namespace

// The order follows the references the parts hold: the registry and the article information are
// given systemInfo_, and the dispatcher is given the main queue, the registry, blogInfo_ and
// overlapControl_. Each must exist before it is handed on. The callbacks capture this, so the
// manager must stay in place until the destructor has ended the threads.
TVeyBlogManager::TVeyBlogManager() {
    systemInfo_ = std::make_unique<TVeySystemInfo>();
    dbTaskInfo_ = MakeInterfaced<TVeyDBTaskInfo>();
    overlapControl_ = MakeInterfaced<TVeyOverlapControl>();
    scheduleOper_ = std::make_unique<TVeyScheduleOper>();
    window_ = std::make_unique<TMessageWindow>(
        [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); });
    // Pages and comments are imported from hosts that have them; a blog the
    // store lacks has neither.
    registry_ = MakeInterfaced<TVeyNetTask>(*systemInfo_, [this](int32_t blogListID, uint8_t part) {
        TVeyBlogInfoRec blog;
        // blogInfo_ is made further down, after the registry that holds this callback; the null
        // tests answer false for a question that comes before it exists.
        if (!dbTaskInfo_ || !blogInfo_ || !dbTaskInfo_->GetBlogInfo(blogListID, blog))
            return false;
        if (part == VeyImportPartComments)
            return blogInfo_->HostSupportsComments(blog.BlogType);
        if (part == VeyImportPartPages)
            return blogInfo_->HostSupportsPages(blog.BlogType);
        // Posts, and any part other than comments and pages, count as importable once the store
        // knows the blog.
        return true;
    });
    plan_ = std::make_unique<TVeySchedulePlan>();
    plan_->SetOnTimer([this](TVeySchedulePlan&) { ScheduleTick(); });
    mainQueue_ = MakeQueue(kMainQueueSlots, gMainQueueLock);
    mainQueue_->SetOnForwardTask([this](std::unique_ptr<TVeyBlogTaskInQueue> task, bool urgent) {
        Forward(std::move(task), urgent);
    });
    mediaQueue_ = std::make_unique<TVeyUploadMediaQueue>(
        QStringLiteral("BlogManagerMediaEventName") + TJebLibUtils::NowUnixMsStr(),
        QStringLiteral("BlogManagerMediaSemaphoreName") + TJebLibUtils::NowUnixMsStr(),
        kMediaQueueSlots, gMediaQueueLock);
    articleInfo_ = MakeInterfaced<TVeyArticleInfo>(*systemInfo_, dbTaskInfo_.get());
    articleInfo_->SetTimeZoneOffset(systemInfo_->GetTimeZoneOffset());
    blogInfo_ = std::make_unique<TVeyBlogInfo>();
    blogInfo_->SetCapabilities(SupportInfoCapabilities(LibrarySupportInfo));
    // The host's handler is fetched at each event, not now, so it can be set, replaced or cleared
    // at any time after construction. With no handler the answer stays as the caller of the event
    // preset it.
    blogInfo_->SetOnVerifyCode([this](TVeyVerifyCodeInfoRec& request, uint8_t& answer) {
        if (const TVeyOnVerifyCodeEvent handler = GetOnVerifyCode())
            handler(request, answer);
    });
    blogInfo_->SetOnBloggerTokenCaptcha([this](TVeyCaptchaRequireRec& request) {
        if (const TVeyOnBloggerTokenCaptchaEvent handler = GetOnBloggerTokenCaptcha())
            handler(request);
    });
    blogInfo_->SetOnPicasaTokenCaptcha([this](TVeyCaptchaRequireRec& request) {
        if (const TVeyOnPicasaTokenCaptchaEvent handler = GetOnPicasaTokenCaptcha())
            handler(request);
    });
    // The manager also works without a dispatcher, and the methods below test the pointer:
    // StopTask answers true, CancelTask empties the main queue itself, and an import step ends as
    // failed.
    if (DispatchSlot())
        dispatcher_ = CreateThreadObject<TVeyBlogManagerQueue>(
            *this,
            TVeyBlogManagerQueue::TFirings{
                [this](const TVeyTaskActionRec& header) { FireTaskAction(header); },
                [this](const QString& errorClass, const QString& errorMessage) {
                    ReportError(errorClass, errorMessage);
                }},
            *mainQueue_, *registry_, *blogInfo_, dbTaskInfo_.get(), *overlapControl_);
    uploadQueue_ = std::make_unique<TVeyBlogUploadQueue>(NewPhotoManager());
    uploadQueue_->SetTrace([](int32_t taskID, const QString& text) { Trace(taskID, text); });
    downloadQueue_ = std::make_unique<TVeyBlogDownloadQueue>(NewPhotoManager());
    if (dispatcher_) {
        // Handed over as raw pointers. Ownership stays here, and the destructor releases the
        // article information and both picture queues only after the dispatcher has been freed.
        dispatcher_->SetPublishing(articleInfo_.get(), uploadQueue_.get());
        dispatcher_->SetDownloads(downloadQueue_.get());
        dispatcher_->SetOnImportStepComplete(
            [this](const TVeyBlogImportPostCompleteRec& record, const TVeyIntegerArray& articles) {
                ImportStepComplete(record, articles);
            });
        dispatcher_->SetOnRePublished([this](bool success) { RePublished(success); });
        // This thread is made only along with a dispatcher, since the dispatcher is what starts
        // the uploads the thread hands on.
        photoThread_ = CreateThreadObject<TVeyUploadPhotoThread>(*mediaQueue_);
        photoThread_->SetOnUploadMedia(
            [this](const TVeyTaskUploadMediaFileRec& request, TVeySlotGuard slot) {
                if (dispatcher_)
                    dispatcher_->StartUploadMedia(request, std::move(slot));
            });
    }
    if (dispatcher_)
        dispatcher_->SetTempFolderMaker([this] {
            QString folder;
            systemInfo_->CreateTempFolderInWork(folder);
            return folder;
        });
    autoQueue_ = MakeQueue(kAutoQueueSlots, gAutoQueueLock);
    // Made with or without a dispatcher. HandOverComments deals with both cases and gives the slot
    // back when there is nobody to run the download.
    autoThread_ = CreateThreadObject<TKibBlogAutoThread>(*autoQueue_);
    autoThread_->SetOnGetComments(
        [this](const TKibGetCommentsInfoRec& request, TVeySlotGuard slot) {
            HandOverComments(request, std::move(slot));
        });
    autoThread_->SetOnError([this](const QString& errorClass, const QString& errorMessage) {
        ReportError(errorClass, errorMessage);
    });
}

// Every step runs, also after an earlier one failed; the threads end before
// the queues they wait on go.
TVeyBlogManager::~TVeyBlogManager() {
    DestroyStep("terminate", [this] {
        // Set before anything is taken down, so that IsStopped already answers true while the
        // other steps run. The auto thread is told to end and woken from its wait here; the next
        // step frees it.
        stopped_ = true;
        if (autoThread_) {
            autoThread_->Terminate();
            autoThread_->WakeUp();
        }
    });
    DestroyStep("auto thread", [this] { StopAutoThread(); });
    DestroyStep("photo thread", [this] {
        if (TVeyUploadPhotoThread* thread = std::exchange(photoThread_, nullptr))
            thread->Free();
    });
    DestroyStep("picture queues", [this] {
        if (uploadQueue_)
            uploadQueue_->ReleasePhotoManager();
        if (downloadQueue_)
            downloadQueue_->ReleasePhotoManager();
    });
    DestroyStep("dispatcher", [this] {
        // The member is emptied before Free runs, so a callback that arrives while the dispatcher
        // ends finds none. An import step that completes then queues no posts for re-publishing.
        if (TVeyBlogManagerQueue* dispatcher = std::exchange(dispatcher_, nullptr))
            dispatcher->Free();
        if (blogInfo_)
            blogInfo_->StopGoogleLogin();
    });
    DestroyStep("auto queue", [this] { autoQueue_.reset(); });
    DestroyStep("picture queues", [this] {
        uploadQueue_.reset();
        downloadQueue_.reset();
    });
    DestroyStep("media accounts", [this] {
        TCriticalSectionLocker guard(lockA_);
        mediaAccounts_.clear();
    });
    DestroyStep("posted records", [this] {
        // Once the window is gone no message can bring a ticket back, so the records still waiting
        // under one are collected here and end as aborted. Error texts still waiting are dropped.
        window_.reset();
        for (std::unique_ptr<TVeyBlogTaskInQueue>& task : postedTasks_.TakeAll())
            CompleteUnrun(*task);
        (void)postedTexts_.TakeAll();
    });
    DestroyStep("queued records", [this] {
        // Tasks that never left the main or media queue get their aborted action here, while both
        // queues still exist. Scheduled downloads get no such report in these steps: their queue
        // is already gone, and ScheduleTick gave their IDs to no caller.
        for (std::unique_ptr<TObject>& item : mainQueue_->ExtractIf([](TObject*) { return true; }))
            if (auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item.get()))
                CompleteUnrun(*task);
        for (std::unique_ptr<TObject>& item : mediaQueue_->ExtractIf([](TObject*) { return true; }))
            if (auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item.get()))
                CompleteUnrun(*task);
    });
    DestroyStep("main queue", [this] {
        mediaQueue_.reset();
        mainQueue_.reset();
    });
    DestroyStep("schedule", [this] {
        // The timer ends before the next step releases scheduleOper_, which its tick walks
        // through.
        plan_.reset();
        registry_ = nullptr;
    });
    DestroyStep("services", [this] {
        articleManager_ = nullptr;
        // articleInfo_ was given dbTaskInfo_ as a raw pointer and systemInfo_ by reference, so it
        // is let go before either of them.
        articleInfo_ = nullptr;
        scheduleOper_.reset();
        blogInfo_.reset();
        overlapControl_ = nullptr;
        dbTaskInfo_ = nullptr;
        systemInfo_.reset();
    });
}

// A destructor that lets an exception out ends the program. Whatever a step throws therefore stops
// here and becomes a warning that carries the step's name.
void TVeyBlogManager::DestroyStep(const char* step, const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (...) {
        qCWarning(lcOskelle, "Ending the blog manager, step %s failed: %s", step,
                  qPrintable(CurrentExceptionText()));
    }
}

// The exchange makes a second call harmless: it finds a null pointer and does nothing, so the
// destructor can run this after an earlier call.
void TVeyBlogManager::StopAutoThread() {
    TKibBlogAutoThread* thread = std::exchange(autoThread_, nullptr);
    if (thread)
        thread->Free();
}

void TVeyBlogManager::SetStartDispatcher(bool start) {
    DispatchSlot() = start;
}

// Answers 0 once the destructor has destroyed the window. Forward and PostError pass that value on
// and rely on the result of PostMessage to notice a failure.
HWND TVeyBlogManager::WindowHandle() const {
    return window_ ? window_->Handle() : 0;
}

// ------------------------------------------------------------ the window

void TVeyBlogManager::Forward(std::unique_ptr<TVeyBlogTaskInQueue> task, bool urgent) {
    // The key is read first because the move below leaves task empty, and the failure message
    // still needs it. A window message carries only numbers, so the record itself waits in
    // postedTasks_ and the message brings its ticket.
    const int32_t key = task->TaskKey();
    const WPARAM ticket = postedTasks_.Put(std::move(task));
    if (PostMessage(WindowHandle(), urgent ? WM_BLOGQUEUE_PUSHURGENT : WM_BLOGQUEUE_PUSH, ticket))
        return;
    // Taking the record back decides who ends it. If the destructor has collected it in the
    // meantime, nothing comes back here and the task is not completed twice.
    if (std::unique_ptr<TVeyBlogTaskInQueue> back = postedTasks_.Take(ticket)) {
        qCDebug(lcOskelle, "The blog manager's window is gone; task %d ends", key);
        CompleteUnrun(*back);
    }
}

// Brings an error from the calling thread to the window's thread, where WindowProc passes it to
// ReportError and so to the host's handler. If the message cannot be posted, the text goes to the
// log instead.
void TVeyBlogManager::PostError(const QString& text) {
    const WPARAM ticket = postedTexts_.Put(std::make_unique<QString>(text));
    if (!PostMessage(WindowHandle(), WM_BLOGMANAGER_ERROR, ticket))
        if (std::unique_ptr<QString> back = postedTexts_.Take(ticket))
            qCWarning(lcOskelle, "%s", qPrintable(*back));
}

// A ticket yields its record once. A message whose record has already been taken finds null and is
// ignored, so each branch tests the pointer before using it.
LRESULT TVeyBlogManager::WindowProc(UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_BLOGMANAGER_ERROR:
            if (std::unique_ptr<QString> text = postedTexts_.Take(wParam))
                ReportError(QStringLiteral("Exception"), *text);
            return 0;
        case WM_BLOGQUEUE_PUSH:
            if (std::unique_ptr<TVeyBlogTaskInQueue> task = postedTasks_.Take(wParam))
                mainQueue_->PushFront(std::move(task));
            return 0;
        case WM_BLOGQUEUE_PUSHURGENT:
            if (std::unique_ptr<TVeyBlogTaskInQueue> task = postedTasks_.Take(wParam))
                mainQueue_->PushBack(std::move(task));
            return 0;
        default:
            return 0;
    }
}

// Without a handler the error is logged, so it is not lost. An exception from the host's handler
// ends here and cannot pass into the window procedure or the threads' error callbacks that call
// this method.
void TVeyBlogManager::ReportError(QString errorClass, QString errorMessage) {
    const TVeyOnTaskErrorEvent handler = GetOnTaskError();
    if (!handler) {
        qCWarning(lcOskelle, "%s: %s", qPrintable(errorClass), qPrintable(errorMessage));
        return;
    }
    try {
        handler(errorClass, errorMessage);
    } catch (...) {
        qCWarning(lcOskelle, "The host's OnTaskError failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

// The lock belongs to the unit, not to the object, so the host's handler runs one call at a time
// across all managers of the process. The handler is copied before the wait: a call already
// waiting still goes to the old handler if the host sets a new one meanwhile.
void TVeyBlogManager::FireTaskAction(const TVeyTaskActionRec& header) {
    const TVeyOnTaskActionEvent handler = GetOnTaskAction();
    if (!handler)
        return;
    // A worker inside the handler may be sending to the UI thread; a UI
    // thread waiting here keeps delivering those sends.
    if (IsMessageThread())
        (void)WaitWithMessages(
            [](int sliceMs) {
                // A short try instead of a blocking Enter: between two tries control goes back to
                // WaitWithMessages. When the try succeeds the lock stays entered.
                if (gTaskActionLock.TryEnter())
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(sliceMs));
                return false;
            },
            INFINITE);
    else
        gTaskActionLock.Enter();
    // Both branches above must leave the lock entered, because adopt_lock takes it over without
    // locking. It is released at the end of the method.
    std::unique_lock guard(gTaskActionLock, std::adopt_lock);
    try {
        handler(header);
    } catch (...) {
        qCWarning(lcOskelle, "The host's OnTaskAction failed for task %d: %s", header.TaskID,
                  qPrintable(CurrentExceptionText()));
    }
}

// Gives a record that will not run its last action, marked as aborted, so that a host waiting on
// the task ID hears of its end. The caller still owns the record. Since this enters the host's
// handler, the calls in this unit are made with neither lockA_ nor lockB_ held.
void TVeyBlogManager::CompleteUnrun(TVeyBlogTaskInQueue& task) {
    TVeyTaskActionRec& header = task.Header();
    MarkTaskActionAborted(header);
    FireTaskAction(header);
}

// ------------------------------------------------------------ configuration

bool TVeyBlogManager::IsStopped() {
    return stopped_;
}

// The option says whether posts carry their dates in UTC.
void TVeyBlogManager::SetPublishOption(uint8_t option) {
    // The dispatcher and the article information must hold the same option, or they would treat
    // the dates of one post differently.
    publishOption_ = option;
    if (dispatcher_)
        dispatcher_->SetUseUTC(option);
    articleInfo_->SetUseUTC(option);
}

void TVeyBlogManager::SetDatabaseSession(const TJovDBAuthenticateToken& token) {
    token_ = token;
    // When the store cannot be attached this throws before the dispatcher hears of the token. On
    // success the order matters: the store first, then the parts that read from it.
    if (!dbTaskInfo_->AttachToken(token))
        throw Exception(QStringLiteral("Cant Connect the DB!"));
    // The dispatcher reads its settings from the store it can now reach.
    articleInfo_->SetTimeZoneOffset(systemInfo_->GetTimeZoneOffset());
    if (dispatcher_)
        dispatcher_->SetDatabaseSession(token);
}

void TVeyBlogManager::SetArticleManager(IJovArticleManager* manager) {
    // Holds a counted reference until ReleaseArticleManager or the destructor drops it.
    articleManager_ = IPtr<IJovArticleManager>(manager);
    articleInfo_->SetArticleManager(manager);
}

void TVeyBlogManager::ReleaseArticleManager() {
    articleManager_ = nullptr;
    articleInfo_->ReleaseArticleManager();
    uploadQueue_->ReleasePhotoManager();
    downloadQueue_->ReleasePhotoManager();
}

bool TVeyBlogManager::StopTask(int32_t taskID) {
    // With no dispatcher nothing is running, so the stop counts as done.
    return dispatcher_ ? dispatcher_->StopTask(taskID) : true;
}

bool TVeyBlogManager::CancelTask(int32_t taskID, bool all) {
    {
        std::lock_guard guard(cancelledLock_);
        // The ID is remembered before the queues are searched, so a worker that takes a part of
        // the task at this moment and asks IsCancelled already gets true.
        cancelled_.insert(taskID);
    }
    const auto matches = [taskID, all](TObject* item) {
        const auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item);
        // With all set, items that are not task records match too. They leave the queue and are
        // destroyed without a report, as they have no header to complete.
        return all || (task && task->TaskKey() == taskID);
    };
    bool result = true;
    if (dispatcher_)
        result = dispatcher_->CancelTask(taskID, all);
    else
        for (std::unique_ptr<TObject>& item : mainQueue_->ExtractIf(matches))
            if (auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item.get()))
                CompleteUnrun(*task);
    // Unlike those of the main queue, the records of the media queue are ended here whether or not
    // there is a dispatcher.
    for (std::unique_ptr<TObject>& item : mediaQueue_->ExtractIf(matches))
        if (auto* task = dynamic_cast<TVeyBlogTaskInQueue*>(item.get()))
            CompleteUnrun(*task);
    {
        TCriticalSectionLocker guard(lockB_);
        if (!importRequest_.Blogs.isEmpty() && (all || taskID == importRequest_.Header.TaskID)) {
            // Keeps a step that is still running from starting another. With step 1 of 5 running,
            // the count drops to 0; when the step completes, EndImportStep raises the index to 2,
            // finds 2 < 0 false and finishes the batch. The pieces are unregistered here because
            // the list that names them is cleared next.
            importStepCount_ = 0;
            for (const TVeyNetMigrateBlogListRec& item : importRequest_.Blogs)
                (void)registry_->Unregister(item.SubTaskID);
            importRequest_.Blogs.clear();
        }
    }
    if (all && autoThread_) {
        // Scheduled comment downloads stop for the rest of the manager's life.
        // The removal comes first: emptying the queue resets its event, which
        // would swallow the wake-up if it came after.
        autoQueue_->RemoveTasksByKey(taskID, true);
        autoThread_->Terminate();
        autoThread_->WakeUp();
    }
    return result;
}

bool TVeyBlogManager::IsCancelled(int32_t taskID) {
    // A lock of its own, so the question does not have to wait for work on the import batch or the
    // media accounts.
    std::lock_guard guard(cancelledLock_);
    return cancelled_.contains(taskID);
}

bool TVeyBlogManager::GetNetTaskInfo(int32_t articleID, int32_t blogID, int32_t& subTaskID) {
    return registry_->FindPublish(articleID, blogID, subTaskID);
}

void TVeyBlogManager::GetBlogMedia(IPtr<IVeyBlogMedia>& media) {
    // The manager itself implements the media interface, so the caller receives a reference to
    // this object and not to a separate one.
    media = IPtr<IVeyBlogMedia>(static_cast<IVeyBlogMedia*>(this));
}

bool TVeyBlogManager::IsQueueFull() {
    // Compares waiting records with the slot count: 4 waiting answers false, 5 answers true. It is
    // advice to the host; the submissions below do not ask it and add their records in either
    // case.
    return mainQueue_->Count() >= kMainQueueSlots;
}

void TVeyBlogManager::SetVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) {
    if (dispatcher_)
        dispatcher_->SetVerifyCode(answer);
}

void TVeyBlogManager::SetTrace(uint8_t on, uint8_t kind) {
    TKibTesterClass::Instance().SetEnabled(on);
    TKibTesterClass::Instance().SetFilter(kind);
}

void TVeyBlogManager::GetTaskTrace(int32_t taskID, uint8_t kind, QString& text) {
    // The slot count and the running tasks are written into the trace before it is read, so they
    // are part of the text returned. They are added anew at each call.
    TKibTesterClass::Instance().AddTrace(
        taskID, kind, QStringLiteral("SemaphoreCount: %1").arg(mainQueue_->GetFreeSlots()));
    if (dispatcher_)
        dispatcher_->TraceRunningTasks(taskID, kind);
    TKibTesterClass::Instance().GetTrace(taskID, kind, text);
}

// ------------------------------------------------------------ submissions

int32_t TVeyBlogManager::NewHeader(TVeyTaskActionRec& header, uint8_t taskType) {
    // The initialisation has to come first, since the ID and the type would not survive it. What
    // the caller had put into the header gives way to the fresh values.
    InitTaskActionRec(header);
    header.TaskID = systemInfo_->NewTaskID();
    header.TaskType = taskType;
    return header.TaskID;
}

// Builds the submissions that need no check by the registry: copy the request, stamp a new header,
// queue the copy and return the ID without waiting for the work. Name serves twice, as the method
// and as the queue's Add call, so GetComment becomes a method that calls AddGetComment with task
// type 7. A new entry therefore needs a queue method of the matching name.
#define VEY_PLAIN_SUBMISSION(Name, Rec, TaskType)                \
    int32_t TVeyBlogManager::Name(const Rec& request) {          \
        Rec copy = request;                                      \
        const int32_t taskID = NewHeader(copy.Header, TaskType); \
        mainQueue_->Add##Name(copy);                             \
        return taskID;                                           \
    }
VEY_PLAIN_SUBMISSION(GetComment, TVeyGetCommentRec, 7)
VEY_PLAIN_SUBMISSION(GetPingAutoDiscovery, TJebCWSGetPingAutoDiscoveryRec, 12)
VEY_PLAIN_SUBMISSION(Login, TKibBMLoginRec, 21)
VEY_PLAIN_SUBMISSION(PrepareLogin, TKibBMPrepareLoginRec, 22)
VEY_PLAIN_SUBMISSION(GetUserInfo, TVeyGetUserinfoRec, 50)
VEY_PLAIN_SUBMISSION(GetAlertCount, TVeyGetAlertCountRec, 51)
VEY_PLAIN_SUBMISSION(GetTemplate, TVeyGetTemplateRec, 54)
VEY_PLAIN_SUBMISSION(AddBlogListCategory, TKibAddBlogListCategoryRec, 56)
VEY_PLAIN_SUBMISSION(SignUp, TKibSignUpRec, 65)
VEY_PLAIN_SUBMISSION(CreateBlog, TKibCreateBlogRec, 66)
VEY_PLAIN_SUBMISSION(GetComments, TKibGetCommentsInfoRec, 67)
VEY_PLAIN_SUBMISSION(GetCommentCount, TKibGetCommentCountInfoRec, 68)
VEY_PLAIN_SUBMISSION(NewComment, TKibNewCommentInfoRec, 69)
VEY_PLAIN_SUBMISSION(EditComment, TKibEditCommentInfoRec, 70)
VEY_PLAIN_SUBMISSION(DeleteComment, TKibDeleteCommentInfoRec, 71)
VEY_PLAIN_SUBMISSION(NewCategory, TKibNewCategoryInfoRec, 73)
#undef VEY_PLAIN_SUBMISSION

int32_t TVeyBlogManager::RefuseMicroBlog(TVeyTaskActionRec header, uint8_t taskType) {
    // No part of this library runs micro-blog work; a queued record would
    // wait for ever, so the request fails at once.
    const int32_t taskID = NewHeader(header, taskType);
    header.Action = VeyActionFinished;
    header.Status.Success = false;
    header.Status.ErrorCode = kErrorNotSupported;
    header.Status.ErrorClass = QStringLiteral("Exception");
    header.Status.ErrorMessage =
        QStringLiteral("Micro-blog work is done by the micro-blog library");
    // The handler runs before this method returns, so the host hears of the failed task before its
    // caller holds the ID.
    FireTaskAction(header);
    return taskID;
}

int32_t TVeyBlogManager::PublishMicroBlog(const TVeyPublishMicroBlogRec& request) {
    return RefuseMicroBlog(request.Header, 30);
}

int32_t TVeyBlogManager::VerifyMicroBlogAccount(const TVeyVerifyMicroBlogAccountRec& request) {
    return RefuseMicroBlog(request.Header, 31);
}

int32_t TVeyBlogManager::GetBlogLists(const TVeyGetBlogListsRec& request) {
    TVeyGetBlogListsRec copy = request;
    const int32_t taskID = NewHeader(copy.Header, 0);
    TVeyNetGetBlogListsRec output;
    registry_->PrepareGetBlogLists(copy, output);
    // Here the registry left nothing to do. The caller gets -1, nothing is queued, and the ID
    // drawn above stays unused.
    if (output.SubTaskID == -1)
        return -1;
    mainQueue_->AddGetBlogLists(output);
    return taskID;
}

// Only a diagnosis; publishing goes on whatever it finds. A blog is reported when its job ID or
// its job type is 0, and the break limits this to one report for each article. The check number
// tells the passes apart: 1 is the request as it came, 2 is what the registry left of it.
void TVeyBlogManager::CheckPublishJobs(const TVeyPublishPostTaskArray& tasks, int check) {
    for (const TVeyPublishPostTaskRec& task : tasks)
        for (const TKibPostBlogListInfoRec& blog : task.Blogs) {
            if (blog.JobID != 0 && blog.JobType != 0)
                continue;
            PostError(QStringLiteral("ID: %1; TYPE: %2; AID: %3; BID: %4; BCOUNT\uFF1A%5; %6")
                          .arg(blog.JobID)
                          .arg(blog.JobType)
                          .arg(task.ArticleID)
                          .arg(blog.BlogID)
                          .arg(task.Blogs.size())
                          .arg(check));
            break;
        }
}

// Splits a request into one queue record for each pair of article and blog: two articles for three
// blogs each give six records. All share the returned task ID, but the records carry type 2 while
// the request's own header is made with type 1.
int32_t TVeyBlogManager::PublishPost(const TVeyPublishPostRec& request) {
    TVeyPublishPostRec copy = request;
    CheckPublishJobs(copy.Tasks, 1);
    const int32_t taskID = NewHeader(copy.Header, 1);
    Trace(taskID, QStringLiteral("BlogMangerClass 1381"));
    TVeyNetPublishPostRec output;
    registry_->PreparePublish(copy, output);
    // Comes before anything is stored, so a request with nothing left to publish adds neither
    // media accounts nor queue records.
    if (output.Posts.isEmpty())
        return -1;
    TVeyPublishPostTaskArray fresh;
    for (const TVeyPostInfoRec& post : output.Posts)
        fresh.append({post.ArticleID, post.EditorKind, post.Blogs});
    CheckPublishJobs(fresh, 2);
    {
        TCriticalSectionLocker guard(lockA_);
        for (const TKibPostBlogListInfoRec& account : copy.MediaAccounts) {
            if (account.Account.isEmpty())
                continue;
            // The first account seen for a blog stays; a later request that names another one for
            // the same blog does not replace it. UploadMediaFile looks the accounts up by this
            // key.
            const bool known = std::any_of(mediaAccounts_.cbegin(), mediaAccounts_.cend(),
                                           [&](const TKibBlogMediaAccountInfoRec& m) {
                                               return m.AccountKey == account.BlogID;
                                           });
            if (!known)
                mediaAccounts_.append({account.BlogID, account.Account});
        }
    }
    for (const TVeyPostInfoRec& post : output.Posts)
        for (const TKibPostBlogListInfoRec& blog : post.Blogs) {
            TKibPostPublishRec step;
            step.Header = output.Header;
            step.Header.TaskType = 2;
            step.ArticleID = post.ArticleID;
            step.EditorKind = post.EditorKind;
            step.Blog = blog;
            Trace(taskID, QStringLiteral("BlogMangerClass 1422 TaskID: %1").arg(blog.JobID));
            mainQueue_->AddPostPublish(step);
        }
    return taskID;
}

int32_t TVeyBlogManager::DeletePost(const TVeyDeletePostRec& request) {
    TVeyDeletePostRec copy = request;
    const int32_t taskID = NewHeader(copy.Header, 3);
    TVeyNetDeletePostRec output;
    registry_->PrepareDelete(copy, output);
    if (output.Posts.isEmpty())
        return -1;
    mainQueue_->AddDeletePost(output);
    return taskID;
}

// Finds the posts of all the articles in the store and deletes them as one task. An article
// without posts is reported as deleted at once, so the event can arrive before this returns; if
// that holds for every article, the result is -1. What tasks held before the call is cleared.
int32_t TVeyBlogManager::DeleteArticlePosts(const TVeyIntegerArray& articleIDs,
                                            TVeyDeletePostTaskArray& tasks) {
    TVeyDeletePostRec request;
    const int32_t taskID = NewHeader(request.Header, 11);
    const TVeyOnArticlePostsDeletedEvent deleted = GetOnArticlePostsDeleted();
    for (const int32_t articleID : articleIDs) {
        TKibDBPostInfoArray posts;
        dbTaskInfo_->GetArticlePostList(articleID, posts);
        if (posts.isEmpty()) {
            if (deleted)
                deleted(1, articleID);
            continue;
        }
        // The dispatcher reports the article once its last post is gone.
        request.Posts.append(posts);
    }
    TVeyNetDeletePostRec output;
    tasks.clear();
    registry_->PrepareDeleteWithNewIds(request, tasks, output);
    if (output.Posts.isEmpty())
        return -1;
    // Has to happen before the record is queued. A deletion that finished sooner would be one the
    // dispatcher does not yet count towards its article.
    if (dispatcher_)
        for (const TVeyNetDeleteInfoRec& element : output.Posts)
            dispatcher_->AddArticleDeletion(element.Post.ArticleID, element.Post.PostID);
    mainQueue_->AddDeletePost(output);
    return taskID;
}

int32_t TVeyBlogManager::ImportPost(const TVeyImportPostRec& request) {
    TVeyImportPostRec copy = request;
    InitTaskActionRec(copy.Header);
    {
        TCriticalSectionLocker guard(lockB_);
        // The members describe one batch at a time, so a new import starts by clearing what the
        // last one left.
        importRequest_.Blogs.clear();
        batchRecords_.clear();
    }
    const int32_t taskID = NewHeader(copy.Header, copy.RePublish ? 5 : 4);
    copy.Option1 = 1;
    TVeyNetImportPostRec output;
    registry_->PrepareImport(copy, output);
    // The type has to reach every step: 4 is a plain import, and 5 makes ImportStepComplete
    // publish what the step stored.
    output.Header.TaskType = copy.Header.TaskType;
    // Unlike the other submissions, an import with nothing to do returns its ID and not -1, and
    // the host still gets the batch's completion event, with an empty list.
    if (output.Blogs.isEmpty()) {
        FinishImportBatch();
        return taskID;
    }
    {
        TCriticalSectionLocker guard(lockB_);
        importRequest_ = output;
    }
    if (const TVeyOnImportBatchStartEvent start = GetOnImportBatchStart())
        start();
    {
        TCriticalSectionLocker guard(lockB_);
        importStepIndex_ = 0;
        importStepCount_ = static_cast<int32_t>(output.Blogs.size());
        batchRecords_.clear();
        // One record for each step, in the same order, so that batchRecords_ and
        // importRequest_.Blogs share importStepIndex_. The stage set here is what
        // ImportStepComplete later puts back into the finished record.
        for (const TVeyNetMigrateBlogListRec& item : output.Blogs) {
            TVeyBlogImportPostCompleteRec record;
            record.BlogID = item.BlogID;
            record.Stage = item.Part;
            batchRecords_.append(record);
        }
    }
    NextImportStep();
    return taskID;
}

namespace {
constexpr uint8_t kImportStepNotAvailable = 128;
constexpr uint8_t kTaskTypeImportComments = 4;
// ImportPost writes this type into the header of a re-publishing import, and ImportStepComplete
// recognises the import by it; the two values must agree.
constexpr uint8_t kTaskTypeRePublish = 5;
// Imported articles are HTML; the host loads each in a task of its own.
constexpr uint8_t kRePublishEditorKind = 51;
}  // namespace

// Copies all it needs of the current step under lockB_ and works on the copies afterwards, so the
// host's event and the queue calls run without the lock. It does not move the index, which is left
// to EndImportStep. An index outside the list, as after CancelTask has cleared it, queues nothing.
void TVeyBlogManager::NextImportStep() {
    TVeyTaskImportPostInfoRec task;
    TKibGetCommentsInfoRec comments;
    uint8_t part = VeyImportPartPosts;
    {
        TCriticalSectionLocker guard(lockB_);
        if (importStepIndex_ < 0 || importStepIndex_ >= importRequest_.Blogs.size())
            return;
        const TVeyNetMigrateBlogListRec& item = importRequest_.Blogs[importStepIndex_];
        part = item.Part;
        task.Header = importRequest_.Header;
        // TaskID stays that of the whole batch, while ReferenceID names this step.
        // ImportStepComplete unregisters the step by it.
        task.Header.ReferenceID = item.SubTaskID;
        task.Option1 = importRequest_.Option1;
        task.Option2 = importRequest_.Option2;
        task.Option4 = importRequest_.Option4;
        task.Option5 = importRequest_.Option5;
        task.Option6 = importRequest_.Option6;
        task.Option7 = importRequest_.Option7;
        const int32_t limit =
            part == VeyImportPartPosts ? importRequest_.PostLimit : importRequest_.PageLimit;
        // A limit of 0 means as many as there are and becomes 32767, while 200 stays 200. The
        // comment limit further down is treated the same way, but there a negative value is
        // replaced too.
        task.Limit = limit == 0 ? 32767 : limit;
        task.BlogID = item.BlogID;
        task.SecondID = item.SecondID;
        task.ItemKind = part;
        comments.Header = task.Header;
        comments.Header.TaskType = kTaskTypeImportComments;
        comments.BlogID = item.BlogID;
        comments.Value1 = importRequest_.CommentLimit <= 0 ? 32767 : importRequest_.CommentLimit;
        comments.Byte1 = 0;
        comments.Byte2 = importRequest_.Option6;
    }
    // The host hears which blog and phase the import works on now.
    if (const TVeyOnTaskStartEvent start = GetOnTaskStart())
        start(task.BlogID, task.SecondID, part);
    if (part == VeyImportPartComments && dispatcher_) {
        mainQueue_->AddGetComments(comments);
        return;
    }
    if (!dispatcher_) {
        // Without a dispatcher the step ends failed and the batch goes on.
        TVeyBlogImportPostCompleteRec record;
        record.BlogID = task.BlogID;
        record.Stage = part;
        record.Header = task.Header;
        record.Header.Action = VeyActionFinished;
        record.Header.Status = {false, kImportStepNotAvailable, QStringLiteral("Exception"),
                                QStringLiteral("This blog operation is not available")};
        // This leads through EndImportStep back into NextImportStep, so without a dispatcher the
        // whole batch runs through in one nested chain of calls. lockB_ must not be held here.
        ImportStepComplete(record);
        return;
    }
    mainQueue_->AddImportPost(task);
}

// Called when the work of the current step is over, by the dispatcher or by NextImportStep itself.
// It stores the result, then either queues the posts to re-publish and leaves the step open, or
// ends the step.
void TVeyBlogManager::ImportStepComplete(TVeyBlogImportPostCompleteRec record,
                                         const TVeyIntegerArray& articles) {
    (void)registry_->Unregister(record.Header.ReferenceID);
    int32_t target = 0;
    {
        TCriticalSectionLocker guard(lockB_);
        if (importStepIndex_ >= 0 && importStepIndex_ < batchRecords_.size()) {
            // The assignment below replaces the whole prepared record, so the stage is fetched
            // from it first. The test for re-publishing further down depends on it as well.
            record.Stage = batchRecords_[importStepIndex_].Stage;
            batchRecords_[importStepIndex_] = record;
        }
        // After a cancel the list is empty and target stays 0, so nothing of that step is
        // re-published.
        if (importStepIndex_ >= 0 && importStepIndex_ < importRequest_.Blogs.size())
            target = importRequest_.Blogs[importStepIndex_].SecondID;
    }
    // A step of a re-publishing import publishes what it stored on the
    // blog given with it, and ends when the last of these posts has; with
    // nothing stored it ends now.
    if (record.Header.TaskType == kTaskTypeRePublish && record.Header.Status.Success &&
        record.Stage != VeyImportPartComments && target != 0 && !articles.isEmpty() &&
        dispatcher_) {
        {
            TCriticalSectionLocker guard(lockB_);
            // The count must stand before the first post is queued, because RePublished ignores a
            // completion while it is 0.
            rePublishExpected_ = static_cast<int32_t>(articles.size());
            rePublishDone_ = 0;
        }
        for (const int32_t article : articles) {
            TKibPostPublishRec step;
            step.Header = record.Header;
            // The copied header still carries the result of the finished step. Action and status
            // are set anew so that the post starts as accepted and without an error.
            step.Header.Action = VeyActionAccepted;
            step.Header.Status = {true, 0, {}, {}};
            step.ArticleID = article;
            step.EditorKind = kRePublishEditorKind;
            step.Blog.BlogID = target;
            mainQueue_->AddPostPublish(step);
        }
        return;
    }
    EndImportStep(record);
}

// Counts one finished post of a re-publishing step. With three stored articles the first two calls
// only raise the counters; the third brings rePublishDone_ to 3, sets the expected count back to 0
// and ends the step. A call that comes after that finds 0 and returns.
void TVeyBlogManager::RePublished(bool success) {
    TVeyBlogImportPostCompleteRec record;
    bool last = false;
    {
        TCriticalSectionLocker guard(lockB_);
        if (rePublishExpected_ == 0)
            return;
        if (importStepIndex_ >= 0 && importStepIndex_ < batchRecords_.size()) {
            TVeyBlogImportPostCompleteRec& step = batchRecords_[importStepIndex_];
            ++(success ? step.RePublished : step.RePublishFailed);
            // Copied after the counter was raised, so the record that goes to EndImportStep with
            // the last post holds the final figures.
            record = step;
        }
        last = ++rePublishDone_ == rePublishExpected_;
        if (last)
            rePublishExpected_ = 0;
    }
    if (const TVeyOnMigratePostPublishedEvent published = GetOnMigratePostPublished())
        published();
    if (last)
        EndImportStep(record);
}

// Ends the current step and decides what follows. The host may change continueBatch; any value
// other than 1 ends the batch after this step. Both host calls are made without lockB_, and before
// the index moves, so the handlers still find this step as the current one.
void TVeyBlogManager::EndImportStep(TVeyBlogImportPostCompleteRec record) {
    uint8_t continueBatch = 1;
    if (const TVeyOnImportPostCompleteEvent complete = GetOnImportPostComplete())
        complete(record, continueBatch);
    FireTaskAction(record.Header);
    bool next = false;
    {
        TCriticalSectionLocker guard(lockB_);
        ++importStepIndex_;
        // In a batch of three steps the index goes 1, 2, 3. At 3 the comparison fails and the
        // batch is finished.
        next = importStepIndex_ < importStepCount_ && continueBatch == 1;
    }
    if (next)
        NextImportStep();
    else
        FinishImportBatch();
}

void TVeyBlogManager::FinishImportBatch() {
    // The batch's pieces are released also when nobody listens, so that
    // the same blogs can be imported again.
    if (const TVeyOnImportPostBatchCompleteEvent complete = GetOnImportPostBatchComplete()) {
        TVeyBlogImportPostCompleteArray records;
        {
            TCriticalSectionLocker guard(lockB_);
            // The host gets a copy made under the lock and is called without it; the members are
            // cleared only after it has seen the results.
            records = batchRecords_;
        }
        complete(records);
    }
    TCriticalSectionLocker guard(lockB_);
    // Completed steps were already unregistered by ImportStepComplete, so the result is ignored.
    // The loop matters for steps that did not get their turn.
    for (const TVeyNetMigrateBlogListRec& item : importRequest_.Blogs)
        (void)registry_->Unregister(item.SubTaskID);
    importRequest_.Blogs.clear();
    batchRecords_.clear();
}

int32_t TVeyBlogManager::GetPost(const TVeyGetPostRec& request) {
    TVeyGetPostRec copy = request;
    const int32_t taskID = NewHeader(copy.Header, 6);
    TVeyNetGetPostRec output;
    registry_->PrepareGetPost(copy, output);
    // The batch waits for the posts it queued, not for the duplicates; the
    // dispatcher counts them.
    if (output.Posts.isEmpty())
        return -1;
    mainQueue_->AddGetPost(output);
    return taskID;
}

int32_t TVeyBlogManager::URLPing(const TVeyURLPingRec& request) {
    TVeyURLPingRec copy = request;
    const int32_t taskID = NewHeader(copy.Header, 8);
    TVeyTaskURLPingRec record;
    record.Header = copy.Header;
    // Each sender of an item becomes a ping of its own with all URLs of that item: two URLs and
    // three senders give three pings of two URLs each.
    for (const TVeyURLPingInfoRec& item : copy.Items)
        for (const TVeyPingSenderRec& sender : item.Senders) {
            TVeyPingInfoRec ping;
            for (const TVeyPingURLItemRec& url : item.URLs)
                ping.URLs.append({url.Text1, url.Text2, static_cast<uint8_t>(url.Value)});
            ping.PostURL = sender.Text1;
            ping.BlogName = sender.Text2;
            ping.PostTitle = sender.Text3;
            ping.PostExcerpt = sender.Text4;
            record.Posts.append(ping);
        }
    mainQueue_->AddURLPing(record);
    return taskID;
}

void TVeyBlogManager::NewPingHeader(TVeyTaskActionRec& header, uint8_t taskType) {
    // A ping with task type 1 or 2 keeps the header its caller made.
    if (header.TaskType == 1 || header.TaskType == 2)
        return;
    (void)NewHeader(header, taskType);
    // Drawn after NewHeader, which would have reset it. A header that was kept does not get this
    // second ID.
    header.ReferenceID = systemInfo_->NewTaskID();
}

int32_t TVeyBlogManager::PingService(const TVeyPingServiceRec& request) {
    TVeyPingServiceRec copy = request;
    NewPingHeader(copy.Header, 9);
    mainQueue_->AddPingService(copy);
    // Read from the copy, since the ID may be a new one or the one the caller's header brought
    // along.
    return copy.Header.TaskID;
}

int32_t TVeyBlogManager::WeblogPing(const TVeyWeblogPingRec& request) {
    TVeyWeblogPingRec copy = request;
    NewPingHeader(copy.Header, 49);
    mainQueue_->AddWeblogPing(copy);
    return copy.Header.TaskID;
}

// Queues one record for each file, all with the same header, so the files of a request share one
// task ID. A header of either upload type declared above is kept; any other is replaced by a fresh
// one of type 10.
int32_t TVeyBlogManager::UploadMediaFile(const TVeyUploadMediaFileRec& request) {
    TVeyUploadMediaFileRec copy = request;
    const bool ofTask = copy.Header.TaskType == kTaskTypeUploadOfTask ||
                        copy.Header.TaskType == kTaskTypeUploadDirect;
    if (!ofTask)
        (void)NewHeader(copy.Header, 10);
    for (TVeyBlogPhotoRec& file : copy.Files) {
        // A media account of the blog signs the upload; without one the
        // blog account's own name goes with its own password.
        const QString ownName = std::exchange(file.Blog.Account.UserName, QString());
        {
            TCriticalSectionLocker guard(lockA_);
            // Matches by blog against the accounts that PublishPost has remembered. Only the user
            // name is exchanged; the other account fields stay those of the file.
            for (const TKibBlogMediaAccountInfoRec& account : mediaAccounts_)
                if (account.AccountKey == file.Blog.BlogID) {
                    file.Blog.Account.UserName = account.AccountText;
                    break;
                }
        }
        // The name was emptied before the search, so an empty one means that no account matched:
        // PublishPost stores no empty ones.
        if (file.Blog.Account.UserName.isEmpty())
            file.Blog.Account.UserName = ownName;
        TVeyTaskUploadMediaFileRec upload;
        upload.Header = copy.Header;
        upload.Blog = file.Blog;
        upload.FilePath = file.FilePath;
        // Without a name the last part of the path is used, so pictures/a.jpg is uploaded as
        // a.jpg.
        upload.FileName =
            file.FileName.isEmpty() ? QFileInfo(file.FilePath).fileName() : file.FileName;
        upload.Photo = file;
        upload.Value1 = copy.Value1;
        upload.Value2 = copy.Value2;
        upload.Option = copy.Option;
        // Direct uploads wait for the single slot of the media queue and take none of the main
        // queue's slots until the dispatcher is given them.
        if (copy.Header.TaskType == kTaskTypeUploadDirect)
            mediaQueue_->AddUploadMediaFile(upload);
        else
            mainQueue_->AddUploadMediaFile(upload);
    }
    return copy.Header.TaskID;
}

int32_t TVeyBlogManager::SetCaptchaRequire(const TVeyCaptchaRequireRec& request) {
    // The answer is passed on at once and nothing is queued; the returned ID is a new one that
    // belongs to no record.
    blogInfo_->AnswerCaptcha(request);
    return systemInfo_->NewTaskID();
}

// ------------------------------------------------------------ schedule

void TVeyBlogManager::AddPlanningTasks(const TVeyPlanningTaskInfoRec& plan) {
    for (const TVeyPlanningTaskRec& task : plan.Tasks) {
        TVeyScheduleItemInfoRec item;
        item.OwnerID = plan.AccountID;
        item.Integer2 = plan.BlogType;
        item.Integer3 = plan.BlogID;
        item.Text1 = plan.UserText;
        item.Text2 = plan.AccountText;
        item.Kind = task.Kind;
        item.Interval = task.Interval;
        // One short of the interval, so the first tick runs the task instead of a full round
        // later. With an interval of 5 the countdown starts at 4, the next tick makes it 5 and
        // runs the task, it falls to 0, and the next run comes five ticks later.
        item.Countdown = task.Interval - 1;
        scheduleOper_->SetItem(item);
    }
}

void TVeyBlogManager::UpdatePlanningTasks(const TVeyPlanningTaskInfoRec& plan) {
    // Storing replaces the items of the same owner, blog and kind; items of
    // kinds the update leaves out are kept, since the store can only remove
    // every item of an owner at once.
    AddPlanningTasks(plan);
}

void TVeyBlogManager::RemovePlanningTasks(const TVeyPlanningTaskInfoRec& plan) {
    // Only the owner, blog and account fields are filled in. The kinds listed in plan.Tasks are
    // not read, so they do not narrow the removal.
    TVeyScheduleItemInfoRec item;
    item.OwnerID = plan.AccountID;
    item.Integer2 = plan.BlogType;
    item.Integer3 = plan.BlogID;
    item.Text1 = plan.UserText;
    item.Text2 = plan.AccountText;
    scheduleOper_->RemoveItems(item);
}

void TVeyBlogManager::SetScheduleActive(bool active, int32_t seconds) {
    if (active)
        plan_->Start(seconds);
    else
        plan_->Stop();
}

void TVeyBlogManager::SetScheduleKinds(uint8_t kinds) {
    // One bit for each kind: bit n switches kind n, so 5 stands for kinds 0 and 2. A change takes
    // effect at the next tick.
    scheduleKinds_ = kinds;
}

void TVeyBlogManager::ScheduleTick() {
    // Read once, so all items of a tick are judged by the same mask even if SetScheduleKinds is
    // called meanwhile.
    const uint8_t enabled = scheduleKinds_;
    for (int i = 0; i < scheduleOper_->Count(); ++i) {
        TVeyScheduleItemInfoRec item;
        if (!scheduleOper_->GetItem(i, item))
            break;
        ++item.Countdown;
        // Intervals are counted in ticks. A kind that is switched off keeps counting and its
        // RunCount still rises; only the request is left out. Switched on again, it runs when its
        // current round is complete, without catching up on missed runs.
        if (item.Countdown == item.Interval) {
            ++item.RunCount;
            item.Countdown = 0;
            // The mask has bits for kinds 0 to 7. The first test rules out higher kinds and with
            // that keeps the shift within range.
            const bool on = item.Kind <= 7 && (enabled & (1u << item.Kind)) != 0;
            if (on && item.Kind == VeyPlanningCommentDownload) {
                TKibGetCommentsInfoRec request;
                (void)NewHeader(request.Header, 72);
                request.BlogID = item.Integer3;
                request.Byte1 = 0;
                request.Byte2 = 1;
                // Goes to the auto queue, whose slots are separate, so scheduled downloads do not
                // hold up what the host submits to the main queue.
                autoQueue_->AddGetComments(request);
            } else if (on && item.Kind == VeyPlanningAlertCount) {
                TVeyGetAlertCountRec request;
                (void)NewHeader(request.Header, 52);
                request.BlogType = item.Integer2;
                request.Account.Kind = item.OwnerID;
                request.Account.UserName = item.Text1;
                request.Account.Password = item.Text2;
                request.Count = item.RunCount;
                request.HostKind = systemInfo_->GetHostKind();
                mainQueue_->AddGetAlertCount(request);
            }
        }
        // GetItem filled a local copy, so the new countdown has to be stored on every tick, also
        // when nothing ran. Storing replaces the item of the same owner, blog and kind, so the
        // list does not grow while the loop walks it.
        scheduleOper_->SetItem(item);
    }
}

// The slot taken for the request travels with it. A dispatcher receives it by move and holds it
// from then on; without one it is released here, as otherwise the auto queue would be short of a
// slot for the next download.
void TVeyBlogManager::HandOverComments(const TKibGetCommentsInfoRec& request, TVeySlotGuard slot) {
    if (dispatcher_) {
        dispatcher_->StartScheduledComments(request, std::move(slot));
        return;
    }
    qCDebug(lcOskelle, "Scheduled comment download %d has no dispatcher", request.Header.TaskID);
    slot.Release();
}

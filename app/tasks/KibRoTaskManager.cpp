/*
 * Creates and tears down the task manager, and carries results from library threads to the UI
 * thread. Creation makes the hidden window, then obtains the libraries through the binders and
 * registers callbacks that hold a shared gate instead of the module. A callback that enters the
 * gate typically sends the address of a record to the window, where WndProc and Dispatch pick a
 * handler or raise an event. The sender waits, so records on its stack stay valid meanwhile.
 * Teardown closes the gate first, then clears events, drops the libraries and frees the window
 * last.
 */
#include "KibRoTaskManager.h"

#include "Exception.h"
#include "JebGlimmora.h"
#include "JovArticleManager.h"
#include "JovDesktopAlert.h"
#include "KibApplication.h"
#include "KibLibraryGetters.h"
#include "KibRoTaskBlogList.h"
#include "KibRoTaskDebuggerManager.h"
#include "KibRoTaskManagerIntf.h"
#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"
#include "LannixDBInfoIntf.h"
#include "LannixIntf.h"
#include "MessageWindow.h"
#include "SyncObjects.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <mutex>

Q_LOGGING_CATEGORY(lcTasks, "tarnwick.tasks")

namespace {

// The owning pointer has no lock of its own, so it relies on being read and replaced on the UI
// thread.
std::unique_ptr<TdmRoTaskManager> gModule;

// Guards gErrorDisplay, which one thread may set while ReportError copies it on another.
std::mutex gDisplayLock;
TdmRoTaskManager::TErrorDisplay gErrorDisplay;

// What Windows answers for a message nobody handles.
LRESULT DefWindowProcW(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// A library whose contract the program does not bind yet: the export is
// called as the getters call it (so a missing library or export stops
// creation), and a nil stand-in is skipped.
void BindRaw(IPtr<IInterface>& result, const char* library, const char* name) {
    CallLibraryGetter(QString::fromLatin1(library), QString::fromLatin1(name), result);
}

// Packs a record's address into a message parameter. No ownership goes with it, so the record must
// live until the send returns; a posted message could outlive a local record.
template <class Rec>
WPARAM Address(Rec& record) {
    return reinterpret_cast<WPARAM>(&record);
}

// Reverses Address. The cast checks nothing, so the handler of a message must name the same record
// type as its sender, and callers test for zero before they dereference.
template <class Rec>
Rec* At(uintptr_t address) {
    return reinterpret_cast<Rec*>(address);
}

TJovAlertInfoRec BlogAlert(uint8_t kind, int32_t targetId, const QString& permalink,
                           const QString& title, int32_t sourceId, const QString& description) {
    TJovAlertInfoRec alert;
    alert.AlertKind = kind;
    alert.Position = 0;
    // The fields are filled by position, in the order of the record and not of the parameters.
    // Several neighbours share a type, so a swapped pair would still compile and show the wrong
    // text.
    alert.BlogItem = {targetId, description, sourceId, title, permalink};
    return alert;
}

}  // namespace

// Shuts the module off from its callbacks. The lock is tried in short timed slices so that
// messages can be handled between the tries; a plain lock here would deadlock with a callback that
// waits for this thread to answer its send.
void TKibRoTaskGate::Close() {
    // A callback inside may wait in a send to this thread: keep delivering.
    (void)WaitWithMessages(
        [this](int sliceMs) { return mutex_.try_lock_for(std::chrono::milliseconds(sliceMs)); },
        INFINITE);
    // Cleared while the mutex is held, so no holder of the mutex sees the owner change under it.
    // The gate object itself lives on in the callbacks that share it.
    owner_ = nullptr;
    mutex_.unlock();
}

// Starts reading the stored jobs in the background for a new sign-in. It does nothing without a
// job list, with an empty session key, or when the key equals the last one taken, so a repeated
// call costs nothing.
void TdmRoTaskManager::PrefetchJobList(const TJovDBAuthenticateToken& token,
                                       std::function<void()> meanwhile) {
    if (!taskList_ || token.SessionKey.isEmpty() || token.SessionKey == prefetchedSession_)
        return;
    // Remembered before the store is reached, so a second call with the same key returns early
    // whatever becomes of this one.
    prefetchedSession_ = token.SessionKey;
    // The root is bound here; its attachment is made and let go on the worker.
    IPtr<ILannix> root;
    GetDBTask(root);
    if (!root)
        return;
    // The lambda holds its own root reference and token copy, because it runs after this call's
    // locals may be gone. It is mutable since it lets go of the root itself.
    taskList_->PrefetchTasks(
        [root, token](const TdmRoTaskTaskMaintenance::TJobsTaker& take,
                      TJovExecResultRec& result) mutable {
            TJovDBAuthenticateToken copy = token;
            IPtr<ILannixDBInfo> info;
            if (root->AttachToken(copy) == 0)
                root->GetNetworkTask(info.put());
            // One test covers both failures: when AttachToken answers other than 0 the info is
            // never requested, and otherwise GetNetworkTask may have left it nil. The failure
            // travels back in the result record.
            if (!info) {
                result.Result = 1;
                result.Error.ErrorMessage =
                    QStringLiteral("The store did not take the sign-in token.");
                return;
            }
            info->ReadJobs(take, result);
            // The info was obtained from the root, so it is released before it. Doing both here
            // ends them on the worker, not wherever the lambda is later destroyed.
            info = nullptr;
            root = nullptr;
        },
        std::move(meanwhile));
}

// Supplies the getters that creation uses unless the caller passes others. Creation calls its
// binders without testing them, so a custom set must fill them in: calling an empty std::function
// throws std::bad_function_call, which ends creation. To skip a library, supply a binder that
// leaves its result nil.
TKibRoTaskBinders DefaultRoTaskBinders() {
    TKibRoTaskBinders binders;
    binders.PhotoEditorTask = [](IPtr<IEskrow>& r) { GetPhotoEditorTask(r); };
    binders.SystemManager = [](IPtr<IJebSystemManager>& r) { GetSystemManager(r); };
    binders.SystemService = [](IPtr<IHolvane>& r) { GetSystemService(r); };
    binders.BlogManager = [](IPtr<IVeyBlogManager>& r) { GetBlogManager(r); };
    binders.RuleManager = [](IPtr<IVeyRuleManager>& r) { GetRuleManager(r); };
    binders.FTPWork = [](IPtr<IJebFTPWork>& r) { GetFTPWork(r); };
    binders.MicroBlogManager = [](IPtr<IVeyMicroBlogManager>& r) { GetMicroBlogManager(r); };
    binders.PhotoManager = [](IPtr<IInterface>& r) { BindRaw(r, "Kordel.dll", "GetPhotoManager"); };
    binders.DownloadFile = [](IPtr<IJebDownloadFile>& r) { GetDownloadFile(r); };
    return binders;
}

// Creation and destruction

TdmRoTaskManager::TdmRoTaskManager(TKibRoTaskBinders binders)
    : state_(std::make_unique<TState>()), binders_(std::move(binders)) {
    // Made before any library is bound, since the registrations copy this pointer into their
    // callbacks.
    state_->Gate = std::make_shared<TKibRoTaskGate>(this);
    PostTitleReader = ReadPostTitle;
    BindJobListHooks();
    MicroBlogAccountReader = ReadStoredMicroBlogAccount;
    // User details are asked for with the account's credentials; both read
    // it through the one reader.
    MicroBlogAccountCredentials = [this](int32_t accountId, TKibMicroblogAccountInfoRec& account) {
        // Both account lambdas look up MicroBlogAccountReader when they are called, not now, so a
        // reader assigned later serves them too. An empty reader counts as an account that was not
        // found.
        TVeyMicroBlogAccountRec stored;
        if (!MicroBlogAccountReader || !MicroBlogAccountReader(accountId, stored))
            return false;
        account = MicroBlogCredentialsOf(stored);
        return true;
    };
    ReadMicroBlogAccount = [this](int32_t accountId, QString& name, QString& homepage) {
        TVeyMicroBlogAccountRec account;
        const bool found = MicroBlogAccountReader && MicroBlogAccountReader(accountId, account);
        // Written even when the lookup fails, from the fresh local record, so the caller's earlier
        // texts do not survive. The return value alone tells whether the account exists.
        name = account.AccountName;
        homepage = account.Homepage;
        return found;
    };
    BindGraphicsHooks(*this);
    BindVerifyCodeDialogs(*this);
    // A constructor that throws never gets its destructor run. Without this call, libraries bound
    // before the failing one would keep callbacks registered for a module that no longer exists.
    try {
        Create();
    } catch (...) {
        Destroy();
        throw;
    }
}

TdmRoTaskManager::~TdmRoTaskManager() {
    Destroy();
}

// Builds the module in dependency order. The window, the job list and the alerts come before the
// libraries, because a callback may fire as soon as it is registered and then needs a valid
// handle_ to send to.
void TdmRoTaskManager::Create() {
    debuggerManager_ = std::make_unique<TKibRoTaskDebuggerManager>();
    blogList_ = TakeBlogListController();
    microBlogScheduleActive_ = false;
    started_ = false;
    window_ = std::make_unique<TMessageWindow>(
        [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); });
    handle_ = window_->Handle();
    CreateJobList();
    timDelayStartupTask_ = std::make_unique<QTimer>();
    timDelayStartupTask_->setObjectName(QStringLiteral("timDelayStartupTask"));
    timDelayStartupTask_->setTimerType(Qt::PreciseTimer);
    // Only the interval is set here; the timer is not started by creation. With the default of
    // firstDelayMs_ the first tick comes 20 seconds after a start.
    timDelayStartupTask_->setInterval(firstDelayMs_);
    // The window serves as the connection's context object, so Qt drops the connection when the
    // window is destroyed and the captured module pointer is not used after that.
    QObject::connect(timDelayStartupTask_.get(), &QTimer::timeout, window_.get(),
                     [this] { timDelayStartupTaskTimer(); });
    alerts_ = std::make_unique<TdmDesktopAlert>();

    // Needed only to fetch the graphics interface. This local reference ends with Create, while
    // the graphics reference stays in the state.
    IPtr<IEskrow> eskrow;
    binders_.PhotoEditorTask(eskrow);
    if (eskrow)
        eskrow->GetGraphics(state_->Graphics.put());
    BindSystemManager();
    binders_.SystemService(state_->SystemService);
    if (state_->SystemService)
        state_->SystemService->SetHostKind(10);
    BindBlogManager();
    BindRuleManager();
    BindFTPWork();
    BindMicroBlogManager();
    binders_.PhotoManager(state_->PhotoManager);
    BindPhotoManager();
    BindDownloadFile();
    state_->DownloadManager = MakeInterfaced<TKibRoTaskDownloadManager>();
    qCDebug(lcTasks,
            "Task manager created: blog manager %s, rule manager %s, micro-blog manager %s, "
            "photo manager %s",
            state_->BlogManager ? "bound" : "nil", state_->RuleManager ? "bound" : "nil",
            state_->MicroBlogManager ? "bound" : "nil", state_->PhotoManager ? "bound" : "nil");
}

// Binds the version check and the proxy setup, which both hang off the system manager. Without
// that manager neither is bound, and a nil version process or proxy is skipped on its own.
void TdmRoTaskManager::BindSystemManager() {
    binders_.SystemManager(state_->SystemManager);
    if (!state_->SystemManager)
        return;
    state_->SystemManager->GetVersionProcess(state_->VersionProcess);
    // The callbacks capture the gate and never this. A library may keep a callback longer than the
    // module lives, and the shared gate is then still there to be asked.
    const std::shared_ptr<TKibRoTaskGate> gate = state_->Gate;
    if (state_->VersionProcess)
        state_->VersionProcess->SetOnVersionChecked([gate](const TJovVersioinUpdateInfoRec* info) {
            gate->Run([info](TdmRoTaskManager& m) { m.LibVersionChecked(info); });
        });
    IPtr<IJebSetupProxy> proxy;
    state_->SystemManager->GetSetupProxy(proxy);
    if (proxy)
        proxy->SetOnProxyChanged([gate](uint8_t kind, uint8_t& mode, TVeyProxyInfoRec& info) {
            // The mode and the proxy record are references to the library's own variables, so what
            // the handler writes into them is there for the library when the callback returns.
            gate->Run([&](TdmRoTaskManager& m) { m.LibProxyChanged(kind, mode, &info); });
        });
}

void TdmRoTaskManager::BindBlogManager() {
    binders_.BlogManager(state_->BlogManager);
    IVeyBlogManager* manager = state_->BlogManager.get();
    if (!manager)
        return;
    scheduleKinds_ = 2;
    manager->SetScheduleKinds(scheduleKinds_);
    // The local reference lasts only for this statement, and the manager is handed the bare
    // pointer. Destroy answers this with ReleaseArticleManager before it lets go of the blog
    // manager.
    if (const IPtr<TJovArticleManager> articles = TJovArticleManager::GetInstance(0))
        manager->SetArticleManager(articles.get());
    // Comes last, so the schedule kinds and the article manager are in place before the first
    // event can arrive.
    RegisterBlogManagerCallbacks(*manager, state_->Gate);
}

// Registers the micro-blog events. Some go to a Lib function that does the work or the hand-over,
// others send the library's record straight to the window. Each event set here needs its
// counterpart in Destroy, which clears them one by one.
void TdmRoTaskManager::BindMicroBlogManager() {
    binders_.MicroBlogManager(state_->MicroBlogManager);
    IVeyMicroBlogManager* manager = state_->MicroBlogManager.get();
    if (!manager)
        return;
    const std::shared_ptr<TKibRoTaskGate> gate = state_->Gate;
    manager->SetOnSaveContentToImage([gate](TVeySaveArticleToImageInfoRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { m.LibSaveContentToImage(r); });
    });
    manager->SetOnFriendShipMaintainanceComplete(
        [gate](const TVeyMicroBlogFriendShipMaintainanceCompleteRec& r) {
            gate->Run([&](TdmRoTaskManager& m) { LibFriendShipMaintainanceComplete(m, r); });
        });
    manager->SetOnVerifyAccountComplete([gate](const TVeyMicroBlogVerifyAccountCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibMicroBlogVerifyAccountComplete(m, r); });
    });
    manager->SetOnPrepareLoginComplete([gate](const TVeyMicroBlogPrepareLoginCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibMicroBlogPrepareLoginComplete(m, r); });
    });
    manager->SetOnLoginComplete([gate](const TVeyMicroBlogLoginCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibMicroBlogLoginComplete(m, r); });
    });
    manager->SetOnDeleteStatusComplete([gate](const TVeyMicroBlogDeleteStatusCompleteRec& r) {
        // The address of the library's own record is sent without a copy. That holds because the
        // send returns only after the handler has finished with it.
        gate->Run([&](TdmRoTaskManager& m) {
            (void)SendMessage(m.Handle(), WM_KIB_MICROBLOG_DELETE_STATUS_COMPLETE,
                              reinterpret_cast<WPARAM>(&r), 0);
        });
    });
    manager->SetOnGetUserDetailComplete([gate](const TVeyMicroBlogGetUserDetailCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) { LibGetUserDetailComplete(m, r); });
    });
    manager->SetOnBackupUserGroupComplete([gate](const TVeyMicroBlogBackupUserGroupCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) {
            (void)m.Send(WM_KIB_MICROBLOG_USER_GROUP_COMPLETE, reinterpret_cast<WPARAM>(&r), 0);
        });
    });
    manager->SetOnBackupUserGroupProgress([gate](const TVeyMicroBlogBackupUserGroupProgressRec& r) {
        gate->Run([&](TdmRoTaskManager& m) {
            // Progress of the automatic user-group task is dropped here; its completion is still
            // sent. For the other tasks the two numbers travel in the parameters themselves: 40
            // users of task 7 arrive as WParam 40 and LParam 7.
            if (r.Header.TaskType != kVeyMicroBlogTaskAutoUserGroup)
                (void)m.Send(WM_KIB_MICROBLOG_USER_GROUP_PROGRESS, static_cast<WPARAM>(r.Count),
                             static_cast<LPARAM>(r.Header.TaskID));
        });
    });
    manager->SetOnGetStatusGroupLatestIDComplete(
        [gate](const TVeyMicroBlogGetStatusGroupLatestIDCompleteRec& r) {
            gate->Run([&](TdmRoTaskManager& m) { LibStatusGroupLatestIDComplete(m, r); });
        });
    BindMicroBlogImport(*manager, gate);
}

void TdmRoTaskManager::BindFTPWork() {
    binders_.FTPWork(state_->FTPWork);
    if (!state_->FTPWork)
        return;
    state_->FTPWork->SetOnTestResult([gate = state_->Gate](const TJebFTPTestReturnRec& result) {
        gate->Run([&](TdmRoTaskManager& m) { m.LibFTPTestResult(result); });
    });
}

void TdmRoTaskManager::BindDownloadFile() {
    binders_.DownloadFile(state_->DownloadFile);
    if (!state_->DownloadFile)
        return;
    // Progress arrives while a download runs, and each report waits for the UI thread, so a slow
    // OnDownloadProgress handler holds up the library's callback.
    state_->DownloadFile->SetOnProgress(
        [gate = state_->Gate](const TJebDownloadFileProgressRec& progress) {
            gate->Run([&](TdmRoTaskManager& m) { m.LibDownloadProgress(progress); });
        });
}

// Expands one clearing call for each name in VEY_BLOG_MANAGER_SETTERS, so an event added to that
// list is cleared without a change here. The verify-code event is cleared by a line of its own.
void TdmRoTaskManager::ClearBlogManagerEvents() {
    IVeyBlogManager* manager = state_->BlogManager.get();
    if (!manager)
        return;
#define TARNWICK_CLEAR_EVENT(Name) manager->SetOn##Name({});
    VEY_BLOG_MANAGER_SETTERS(TARNWICK_CLEAR_EVENT)
#undef TARNWICK_CLEAR_EVENT
    manager->SetOnVerifyCode({});
}

// The libraries let go of the module before anything of it is freed, and a
// callback already inside has left it: what fires afterwards reaches nothing.
void TdmRoTaskManager::Destroy() noexcept {
    // Stands before the state check, so it also runs on a repeated call, where resetting an empty
    // pointer does nothing.
    debuggerManager_.reset();
    // An empty state means that teardown has already run, which makes a second call harmless.
    if (!state_)
        return;
    // Withdraws the registration only if it is still this module's. Another module may have
    // registered meanwhile and must keep its place.
    if (KibCommentTaskManager() == this)
        SetKibCommentTaskManager(nullptr);
    // Runs one teardown step and logs what it throws. Destroy is noexcept, so an escaping
    // exception would end the program; caught per step, a failing library also does not stop the
    // release of the others.
    auto quietly = [](const char* step, auto&& work) {
        try {
            work();
        } catch (const std::exception& e) {
            qCWarning(lcTasks, "Destroying the task manager: %s failed: %s", step,
                      qPrintable(ExceptionMessage(e)));
        } catch (...) {
            qCWarning(lcTasks, "Destroying the task manager: %s failed", step);
        }
    };
    TState& s = *state_;
    // Must come first: it waits for a callback still inside, which may need the window, the alerts
    // and the libraries that the following steps take away.
    quietly("closing the callbacks", [&] { s.Gate->Close(); });
    FreePhotoServices();
    if (alerts_)
        quietly("closing the alerts", [&] { alerts_->CloseAll(); });
    quietly("telling the libraries", [&] {
        if (s.BlogManager)
            s.BlogManager->ReleaseArticleManager();
        if (s.RuleManager)
            s.RuleManager->DoNothing();
        if (s.DownloadManager)
            (void)s.DownloadManager->StopDownloads();
    });
    // The clearing step reads the manager from the state, so it has to run before the pointer is
    // dropped. The other libraries follow the same order: events first, reference second.
    quietly("clearing the blog manager's events", [&] { ClearBlogManagerEvents(); });
    s.BlogManager = nullptr;
    quietly("clearing the rule manager's events", [&] { ClearRuleManagerEvents(); });
    s.SupportInfo = nullptr;
    s.RuleManager = nullptr;
    quietly("clearing the micro-blog manager's events", [&] {
        if (s.MicroBlogManager) {
            s.MicroBlogManager->SetOnSaveContentToImage({});
            s.MicroBlogManager->SetOnGetUserDetailComplete({});
            s.MicroBlogManager->SetOnDeleteStatusComplete({});
            s.MicroBlogManager->SetOnFriendShipMaintainanceComplete({});
            s.MicroBlogManager->SetOnVerifyAccountComplete({});
            s.MicroBlogManager->SetOnPrepareLoginComplete({});
            s.MicroBlogManager->SetOnLoginComplete({});
            s.MicroBlogManager->SetOnBackupUserGroupComplete({});
            s.MicroBlogManager->SetOnBackupUserGroupProgress({});
            s.MicroBlogManager->SetOnGetStatusGroupLatestIDComplete({});
            ClearMicroBlogImport(*s.MicroBlogManager);
            // Called after the events are cleared, so whatever the manager still finishes while
            // shutting down has no callback to run.
            s.MicroBlogManager->Shutdown();
        }
    });
    s.MicroBlogManager = nullptr;
    quietly("clearing the version event", [&] {
        if (s.VersionProcess)
            s.VersionProcess->SetOnVersionChecked({});
    });
    quietly("clearing the proxy event", [&] {
        if (!s.SystemManager)
            return;
        // Create kept no reference to the proxy, so it is fetched again. This is why the system
        // manager is released only after this step.
        IPtr<IJebSetupProxy> proxy;
        s.SystemManager->GetSetupProxy(proxy);
        if (proxy)
            proxy->SetOnProxyChanged({});
    });
    quietly("clearing the FTP event", [&] {
        if (s.FTPWork)
            s.FTPWork->SetOnTestResult({});
    });
    s.SystemManager = nullptr;
    s.SystemService = nullptr;
    UnbindPhotoManager();
    s.PhotoManager = nullptr;
    s.VersionProcess = nullptr;
    quietly("clearing the download event", [&] {
        if (s.DownloadFile)
            s.DownloadFile->SetOnProgress({});
    });
    s.DownloadFile = nullptr;
    s.FTPWork = nullptr;
    s.DownloadManager = nullptr;
    s.Graphics = nullptr;
    if (timDelayStartupTask_)
        timDelayStartupTask_->stop();
    // The job list goes while the window and the alerts still exist; both are freed further down.
    DestroyJobList();
    alerts_.reset();
    if (blogList_)
        quietly("giving the blog list back", [&] { GiveBlogListControllerBack(blogList_); });
    blogList_ = nullptr;
    // The timer is freed before the window that is the context of its connection.
    timDelayStartupTask_.reset();
    window_.reset();
    handle_ = 0;
    // Frees the state, and with it the module's reference to the gate. From here on the accessors
    // that read state_ must not be called.
    state_.reset();
}

// This and the next accessors lend a pointer without adding a reference, so it is good only while
// the module lives. It is null when creation skipped the library.
IVeyBlogManager* TdmRoTaskManager::BlogManager() const {
    return state_->BlogManager.get();
}
IHolvane* TdmRoTaskManager::SystemService() const {
    return state_->SystemService.get();
}
IJebDownloadFile* TdmRoTaskManager::DownloadFile() const {
    return state_->DownloadFile.get();
}
IVeyGraphics* TdmRoTaskManager::Graphics() const {
    return state_->Graphics.get();
}
IJebFTPWork* TdmRoTaskManager::FTPWork() const {
    return state_->FTPWork.get();
}

// Errors

void TdmRoTaskManager::SetErrorDisplay(TErrorDisplay display) {
    std::lock_guard lock(gDisplayLock);
    gErrorDisplay = std::move(display);
}

// Hands an exception to the display that was set, or else queues it for the UI thread. Callbacks
// and handlers end here so that nothing is thrown back into a library.
void TdmRoTaskManager::ReportError(std::exception_ptr error) {
    TErrorDisplay display;
    {
        std::lock_guard lock(gDisplayLock);
        // Copied under the lock but called outside it, so a display may itself call
        // SetErrorDisplay or report another error without blocking on a mutex it already holds.
        display = gErrorDisplay;
    }
    if (display) {
        display(error);
        return;
    }
    // Shown from the UI thread's event loop, after the send that raised it.
    if (!PostToUiThread([error] { TKibApplication::ShowException(error); }))
        qCWarning(lcTasks, "A task callback failed without an application to show it");
}

IPtr<IKibRoTaskError> TdmRoTaskManager::CreateTaskError(const TVeyExecutionStatusRec& status,
                                                        TKibErrorLibrary library) {
    // The leading :: picks the free function. Without it the name would find this member again and
    // recurse without end; the same goes for the text variant below.
    return ::CreateTaskError(status, library);
}

IPtr<IKibRoTaskError> TdmRoTaskManager::CreateTaskErrorFromText(const QString& message,
                                                                const QString& details) {
    return ::CreateTaskErrorFromText(message, details);
}

// The window

LRESULT TdmRoTaskManager::Send(UINT msg, WPARAM wParam, LPARAM lParam) const {
    return SendMessage(handle_, msg, wParam, lParam);
}

void TdmRoTaskManager::Raise(const TKibRoTaskMessageEvent& event, WPARAM wParam, LPARAM lParam) {
    if (event)
        event(wParam, lParam);
}

void TdmRoTaskManager::SendToMain(UINT msg, WPARAM wParam, LPARAM lParam) const {
    // The hook may be unset or answer 0 when there is no main window; the message is then dropped
    // without an error.
    const HWND main = MainMessageWindow ? MainMessageWindow() : 0;
    if (main)
        (void)SendMessage(main, msg, wParam, lParam);
}

// Entry point for messages to the hidden window. The sender gets 0 whether a message was handled,
// failed or was unknown, so answers travel in the record that a parameter points to. During
// shutdown that record comes back untouched.
LRESULT TdmRoTaskManager::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Inert while the program shuts down, lookups included.
    if (const TJebGlimmora* controller = JebGlimmora(); controller && controller->IsShuttingDown())
        return 0;
    // Catches what handlers and assigned events throw. It is reported here on the UI thread; the
    // thread that waits in the send sees a normal return and cannot tell that the handler failed.
    try {
        if (Dispatch(msg, wParam, lParam))
            return 0;
    } catch (...) {
        ReportError(std::current_exception());
        return 0;
    }
    return DefWindowProcW(handle_, msg, wParam, lParam);
}

// Maps a message number to its handler or event. A listed message counts as handled even when its
// event is empty, so true does not mean that anybody listened. A new message needs its case here,
// or it ends in the default answer.
bool TdmRoTaskManager::Dispatch(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_KIB_DESKTOP_ALERT:
            HandleDesktopAlert(w);
            break;
        case WM_KIB_DELETE_POST_COMPLETE:
            HandleDeletePost(w, l);
            break;
        case WM_KIB_PUBLISH_POST_COMPLETE:
            DoPublishPostComplete(w);
            break;
        case WM_KIB_UPLOAD_PHOTO_COMPLETE:
            HandleUploadPhotoComplete(w);
            break;
        case WM_KIB_ALBUM_PHOTO_COUNT:
            Raise(OnAlbumPhotoCount, w, l);
            break;
        case WM_KIB_MICROBLOG_USER_DETAIL_COMPLETE:
            HandleUserDetailComplete(w, l);
            break;
        case WM_KIB_MICROBLOG_USER_GROUP_PROGRESS:
            Raise(OnBackupUserGroupProgress, w, l);
            break;
        case WM_KIB_MICROBLOG_USER_GROUP_COMPLETE:
            HandleUserGroupComplete(w);
            break;
        case WM_KIB_MICROBLOG_LATEST_ID_COMPLETE:
            Raise(OnMicroBlogLatestIdComplete, w, l);
            break;
        case WM_KIB_MICROBLOG_PUBLISH_STATUS_COMPLETE:
            DoMicroBlogPublishStatusComplete(w);
            break;
        case WM_KIB_MICROBLOG_STATUS_GROUP_PROGRESS:
            Raise(OnBackupStatusGroupProgress, w, l);
            break;
        case WM_KIB_MICROBLOG_STATUS_GROUP_COMPLETE:
            HandleStatusGroupComplete(w, l);
            break;
        case WM_KIB_MICROBLOG_STATUS_IMPORT_BEGIN:
            HandleStatusImportBegin(w, l);
            break;
        case WM_KIB_MICROBLOG_STATUS_IMPORTED:
            if (OnBackupStatusImported)
                OnBackupStatusImported();
            break;
        case WM_KIB_MICROBLOG_FRIENDSHIP_COMPLETE:
            Raise(OnFriendShipMaintainanceComplete, w, l);
            break;
        case WM_KIB_MICROBLOG_FAVOURITES_COMPLETE:
            Raise(OnOrganizeFavouriteComplete, w, l);
            break;
        case WM_KIB_MICROBLOG_FRIEND_ALERT:
            HandleFriendAlert(w);
            break;
        case WM_KIB_MICROBLOG_DELETE_STATUS_COMPLETE:
            HandleDeleteStatusComplete(w);
            break;
        case WM_KIB_MICROBLOG_NOTE_UPDATE:
            HandleNoteUpdate(w);
            break;
        case WM_KIB_MICROBLOG_NOTES_UPDATE:
            HandleNotesUpdate(w);
            break;
        case WM_KIB_IMPORT_POST_BATCH_COMPLETE:
            HandleImportPostBatchComplete(w);
            break;
        case WM_KIB_WEBLOG_PING_COMPLETE:
            DoWeblogPingComplete(w);
            break;
        case WM_KIB_GET_USER_INFO_COMPLETE:
            HandleGetUserInfoComplete(w);
            break;
        case WM_KIB_GET_BLOG_LIST_COMPLETE:
            HandleGetBlogListComplete(w);
            break;
        case WM_KIB_ALERT_COUNT_COMPLETE:
            HandleAlertCount(w);
            break;
        case WM_KIB_IMPORT_POST_FAILED:
            Raise(OnImportPostComplete, w, l);
            break;
        case WM_KIB_VERIFY_CODE_REQUEST:
            HandleVerifyCodeRequest(w);
            break;
        case WM_KIB_BLOG_ACCOUNT_WEB_AUTH_COMPLETE:
            Raise(OnBlogAccountWebAuthComplete, w, l);
            break;
        case WM_KIB_BLOG_ACCOUNT_GET_TOKEN_COMPLETE:
            Raise(OnBlogAccountGetTokenComplete, w, l);
            break;
        case WM_KIB_VERSION_CHECK_RESULT:
            HandleVersionResult(w);
            break;
        case WM_KIB_GET_ALBUMS_COMPLETE:
            HandleGetAlbumsComplete(w);
            break;
        case WM_KIB_POST_PROPERTY_CHANGED:
            HandlePostProperty(w, l);
            break;
        case WM_KIB_EDIT_COMMENT_STATUS_COMPLETE:
            DoEditCommentStatusComplete(w);
            break;
        case WM_KIB_DELETE_COMMENT_COMPLETE:
            DoDeleteCommentComplete(w);
            break;
        case WM_KIB_FTP_TEST_COMPLETE:
            HandleFTPTestResult(w);
            break;
        case WM_KIB_GET_TEMPLATE_PROGRESS:
            Raise(OnGetTemplateProgress, w, l);
            break;
        case WM_KIB_GET_TEMPLATE_COMPLETE:
            HandleGetTemplateComplete(w);
            break;
        case WM_KIB_MICROBLOG_PREPARE_LOGIN_COMPLETE:
            Raise(OnMicroBlogPrepareLoginComplete, w, l);
            break;
        case WM_KIB_MICROBLOG_LOGIN_COMPLETE:
            Raise(OnMicroBlogLoginComplete, w, l);
            break;
        case WM_KIB_INDIVIDUAL_PING_COMPLETE:
            HandleIndividualPingComplete(w);
            break;
        case WM_KIB_GET_COMMENTS_COMPLETE:
            RefreshCommentViews(w);
            break;
        case WM_KIB_SIGN_UP_COMPLETE:
            Raise(OnSignUpComplete, w, l);
            break;
        case WM_KIB_START_JOB:
            StartJob(w);
            break;
        case WM_KIB_CREATE_BLOG_COMPLETE:
            Raise(OnCreateBlogComplete, w, l);
            break;
        case WM_KIB_ADD_WEB_ALBUM_COMPLETE:
            HandleAddWebAlbumComplete(w);
            break;
        case WM_KIB_GET_MICROBLOG_ACCOUNT:
            HandleGetMicroBlogAccount(w, l);
            break;
        case WM_KIB_PUBLISH_POST_START:
            DoPublishPostStart(w, l);
            break;
        case WM_KIB_GET_COMMENT_COMPLETE:
            HandleGetCommentComplete(w);
            break;
        case WM_KIB_MICROBLOG_ACCOUNT_VERIFIED:
            Raise(OnMicroBlogAccountVerified, w, l);
            break;
        case WM_KIB_IMPORT_FINISHED:
            Raise(OnImportBatchStart, w, l);
            break;
        case WM_KIB_UPLOAD_MEDIA_ABORTED:
            Raise(OnImportTaskProgress, w, l);
            break;
        case WM_KIB_BLOG_TASK_NOTICE:
            Raise(OnBlogTaskNotice, w, l);
            break;
        case WM_KIB_TASK_START:
            Raise(OnTaskStart, w, l);
            break;
        case WM_KIB_IMPORT_ITEM_STORED:
            Raise(OnImportItemStored, w, l);
            break;
        case WM_KIB_GET_BLOG_ACCOUNT_INFO:
            HandleGetBlogAccountInfo(w, l);
            break;
        case WM_KIB_GET_BLOG_LIST_INFO:
            HandleGetBlogListInfo(w, l);
            break;
        case WM_KIB_GET_BLOG_NODE_NAME:
            HandleGetBlogNodeName(w, l);
            break;
        // WParam is the address of a std::function on the sender's stack, sent by RaiseOnUiThread.
        // It is run in place, before the send returns.
        case WM_KIB_RAISE_EVENT:
            if (w)
                (*At<const std::function<void()>>(w))();
            break;
        default:
            return false;
    }
    return true;
}

// Handlers of this window

void TdmRoTaskManager::HandleDesktopAlert(WPARAM wParam) {
    if (alerts_ && wParam)
        (void)alerts_->ShowAlert(*At<const TJovAlertInfoRec>(wParam));
}

// WParam decides how LParam is read: with 1 it is the address of a completion record, with 0 the
// plain id of an article to remove. Other values are ignored, so an id is never taken for an
// address.
void TdmRoTaskManager::HandleDeletePost(WPARAM wParam, LPARAM lParam) {
    if (wParam == 1)
        DoDeletePostComplete(lParam);
    else if (wParam == 0)
        RemoveDeletedArticle(static_cast<int32_t>(lParam));
}

void TdmRoTaskManager::HandleAlertCount(WPARAM wParam) {
    if (!wParam)
        return;
    // The event receives a copy, so a handler that runs for long or pumps messages does not depend
    // on the sender's record.
    const TVeySNSAlertInfoRec copy = *At<const TVeySNSAlertInfoRec>(wParam);
    if (OnAlertCountComplete)
        OnAlertCountComplete(&copy);
}

// Translates the library's record into the one that windows read, then routes it by who asked. The
// action labels are trimmed on the way, the dialog text is not.
void TdmRoTaskManager::HandleVersionResult(WPARAM wParam) {
    if (!wParam)
        return;
    const TJovVersioinUpdateInfoRec& v = *At<const TJovVersioinUpdateInfoRec>(wParam);
    TVeyVersionUpdateResultRec r;
    r.Status = TaskStatusFrom(v.Status);
    r.NewVersion = v.NewVersion;
    r.VersionNo = v.VersionNo;
    r.NewMessage = v.NewMessage;
    r.OldMessage = v.OldMessage;
    r.URL = v.URL;
    r.Message = {v.DialogMessage, v.DialogActionYes.trimmed(), v.DialogActionNo.trimmed()};
    // An automatic check speaks up only when there is a new version, and then to the main window.
    // A check that was not automatic raises its event in either case, so the user also hears that
    // nothing is new or that it failed.
    if (v.IsAutomatic) {
        if (r.NewVersion)
            SendToMain(WM_KIB_MAIN_VERSION_RESULT, Address(r), 0);
    } else if (OnVersionChecked) {
        OnVersionChecked(&r);
    }
}

void TdmRoTaskManager::HandlePostProperty(WPARAM, LPARAM) {
    if (OnPostPropertyChanged)
        OnPostPropertyChanged();
}

void TdmRoTaskManager::HandleFTPTestResult(WPARAM wParam) {
    if (!wParam)
        return;
    const TJebFTPTestReturnRec result = *At<const TJebFTPTestReturnRec>(wParam);
    // Only an exact 0 is success. The mask below is applied afterwards, so a code such as 0x80,
    // whose low seven bits are 0, still counts as a failure, of kind 0.
    if (result.ResultCode == 0) {
        if (OnFTPTestComplete)
            OnFTPTestComplete();
        return;
    }
    uint8_t kind = 0;
    // The low seven bits choose the kind shown to the user. Code 5 gives kind 2, and 0x85 gives
    // the same because its top bit is masked off. A code without a case, such as 1 or 8, gives
    // kind 0.
    switch (result.ResultCode & 0x7F) {
        case 2:
            kind = 1;
            break;
        case 3:
            kind = 4;
            break;
        case 4:
        case 5:
            kind = 2;
            break;
        case 6:
        case 7:
            kind = 3;
            break;
        case 9:
            kind = 8;
            break;
        default:
            kind = 0;
            break;
    }
    if (OnFTPTestFailed)
        OnFTPTestFailed(kind, result.Message);
}

// A query by message: WParam carries the id and LParam the address of the caller's record, which
// the lookup receives untyped. Sender and lookup must therefore agree on the record type.
void TdmRoTaskManager::HandleGetBlogAccountInfo(WPARAM wParam, LPARAM lParam) {
    if (blogList_ && lParam)
        LookUpBlogAccount(*blogList_, static_cast<int32_t>(wParam), At<void>(lParam));
}

void TdmRoTaskManager::HandleGetBlogListInfo(WPARAM wParam, LPARAM lParam) {
    if (!blogList_ || !lParam)
        return;
    LookUpBlogRec(*blogList_, static_cast<int32_t>(wParam), At<void>(lParam));
}

void TdmRoTaskManager::HandleGetBlogNodeName(WPARAM wParam, LPARAM lParam) {
    if (!blogList_ || !lParam)
        return;
    // Looked up into a local first, so the caller's string is left as it was if the lookup throws.
    QString name;
    LookUpNodeName(*blogList_, static_cast<int32_t>(wParam), name);
    *At<QString>(lParam) = name;
}

// Alerts

void TdmRoTaskManager::AlertTaskSucceeded(uint8_t kind, int32_t targetId, const QString& permalink,
                                          const QString& title, int32_t sourceId,
                                          const QString& description) {
    TJovAlertInfoRec alert = BlogAlert(kind, targetId, permalink, title, sourceId, description);
    // Only the success flag is set; the error fields of the status keep their defaults.
    alert.Status.Success = true;
    (void)Send(WM_KIB_DESKTOP_ALERT, Address(alert), 0);
}

void TdmRoTaskManager::AlertTaskFailed(uint8_t kind, int32_t targetId,
                                       const TKibErrorInfoRec& errorInfo, const QString& permalink,
                                       const QString& title, int32_t sourceId,
                                       const QString& description) {
    TJovAlertInfoRec alert = BlogAlert(kind, targetId, permalink, title, sourceId, description);
    alert.Status = {false, errorInfo.ErrorType, errorInfo.Message, errorInfo.Details};
    (void)Send(WM_KIB_DESKTOP_ALERT, Address(alert), 0);
}

// The photo counterpart of the blog alerts. One call serves both outcomes, and the error details
// are copied in either case, so a caller reporting success passes an empty error record.
void TdmRoTaskManager::SendPhotoAlert(uint8_t kind, bool succeeded,
                                      const TKibErrorInfoRec& errorInfo, const QString& text1,
                                      uint8_t flag, const QString& text2, int32_t value1,
                                      const QString& text3, int32_t value2) {
    TJovAlertInfoRec alert;
    alert.AlertKind = kind;
    alert.Position = 0;
    alert.Status = {succeeded, errorInfo.ErrorType, errorInfo.Message, errorInfo.Details};
    // Filled by position, and the record's order runs opposite to the parameters: value2 comes
    // first and text1 last.
    alert.Photo = {value2, text3, value1, text2, flag, text1};
    (void)Send(WM_KIB_DESKTOP_ALERT, Address(alert), 0);
}

// Direct callbacks of the outside libraries

void TdmRoTaskManager::LibVersionChecked(const TJovVersioinUpdateInfoRec* info) {
    if (!info)
        return;
    // The handler reads this local copy, which lives until the send returns. A null record is
    // dropped above and sends nothing.
    TJovVersioinUpdateInfoRec copy = *info;
    (void)Send(WM_KIB_VERSION_CHECK_RESULT, Address(copy), 0);
}

void TdmRoTaskManager::LibFTPTestResult(const TJebFTPTestReturnRec& result) {
    TJebFTPTestReturnRec copy = result;
    (void)Send(WM_KIB_FTP_TEST_COMPLETE, Address(copy), 0);
}

void TdmRoTaskManager::LibDownloadProgress(const TJebDownloadFileProgressRec& progress) {
    const TJebDownloadFileProgressRec copy = progress;
    // Capturing the copy by reference is sound only because RaiseOnUiThread waits until the work
    // has run. A posted variant would have to capture it by value.
    RaiseOnUiThread(*this, [this, &copy] {
        if (OnDownloadProgress)
            OnDownloadProgress(copy);
    });
}

// Runs work on the UI thread and returns when it is done. An exception from the work is reported
// there and does not reach the caller, and while the program shuts down the work is not run at
// all, so callers must not rely on its effects.
void RaiseOnUiThread(const TdmRoTaskManager& m, const std::function<void()>& work) {
    (void)SendMessage(m.Handle(), WM_KIB_RAISE_EVENT, reinterpret_cast<WPARAM>(&work), 0);
}

// The program-wide module

TdmRoTaskManager* dmRoTaskManager() {
    return gModule.get();
}

void SetdmRoTaskManager(std::unique_ptr<TdmRoTaskManager> module) {
    // The new pointer is in place before the old module is destroyed. Code that runs during that
    // teardown and asks dmRoTaskManager gets the new module, or null when the module is being
    // removed, and never the half-destroyed one.
    std::unique_ptr<TdmRoTaskManager> old = std::exchange(gModule, std::move(module));
    old.reset();
}

/*
 * Accepts micro-blog requests, queues them and starts each on a worker slot. A submission copies
 * the request, stamps new ids on it and posts it through the hidden window into the task queue,
 * which the manager's own thread empties into Dispatch. The schedule's timer feeds a second queue,
 * emptied by the auto-backup thread into the same Dispatch. Cancelled or late items also go
 * through Dispatch, but without a slot, so that they still complete. Started tasks are found
 * through the reaper list until TaskEnded removes them, and Shutdown ends the threads before it
 * aborts what is left.
 */
#include "VeyMicroBlogManager.h"

#include "Exception.h"
#include "JebDownloadIntf.h"
#include "KibLibraryGetters.h"
#include "QuissetLog.h"
#include "UiThread.h"
#include "VeyMicroBlogManagerEvents.h"
#include "VeyMicroBlogTaskClass.h"
#include "VeyMicroBlogUtils.h"
#include "VeyOverlapControl.h"
#include "VeyRuleIntf.h"
#include "VeySchedulePlan.h"
#include "VeySystemInfo.h"
#include "VeyUserPicDownload.h"

namespace {

std::mutex& HooksLock() {
    static std::mutex lock;
    return lock;
}

// The caller must hold HooksLock while it uses the reference. The first call fills the slot with
// the default hooks.
TVeyMicroBlogManager::THooks& HooksSlot() {
    static TVeyMicroBlogManager::THooks hooks = TVeyMicroBlogManager::DefaultHooks();
    return hooks;
}

// Returns a copy, so the hooks run outside the lock and a SetHooks in the meantime does not
// disturb a call in progress.
TVeyMicroBlogManager::THooks Hooks() {
    std::lock_guard guard(HooksLock());
    return HooksSlot();
}

// A fresh GUID for each event and semaphore keeps the two queues, and several managers, from
// sharing a named object by accident.
QString NewName(TVeySystemInfo& info) {
    QString name;
    info.NewGuidText(name);
    return name;
}

// Automatic-update kinds: (user group, status group).
bool AutoKind(uint8_t kind, uint8_t& userGroup, uint8_t& statusGroup) {
    // Both outputs are cleared first, also for a kind that is refused. ScheduleTick relies on
    // this: a status group of 0 means that the item is for a user group.
    userGroup = 0;
    statusGroup = 0;
    // Kinds 0 to 2 become user groups 1 to 3, kinds 3 to 6 status groups 1 to 4: kind 5 gives
    // status group 3. Kind 7 and those above 8 are refused.
    if (kind <= 2)
        userGroup = kind + 1;
    else if (kind <= 6)
        statusGroup = kind - 2;
    else if (kind == 8)
        statusGroup = kVeyStatusGroupFavourites;
    else
        return false;
    return true;
}

}  // namespace

// ServiceOf reads the hooks at each call, but the constructor takes DownloadManager once, so a new
// one reaches only managers built afterwards.
void TVeyMicroBlogManager::SetHooks(THooks hooks) {
    std::lock_guard guard(HooksLock());
    HooksSlot() = std::move(hooks);
}

TVeyMicroBlogManager::THooks TVeyMicroBlogManager::DefaultHooks() {
    THooks hooks;
    // The rule is fetched anew at each call and released at its end, so the hook holds no
    // reference between calls.
    hooks.ServiceInfo = [](int32_t hostId, TVeyMicroBlogInfoRec& info) {
        IPtr<IVeyBlogRule> rule;
        GetBlogRule(rule);
        rule->GetMicroBlogInfo(hostId, info);
    };
    hooks.DownloadManager = [] {
        IPtr<IJovDownloadManager> manager;
        GetDownloadManager(manager);
        return manager;
    };
    return hooks;
}

// The order of construction matters: the window exists before the callback that posts to it, the
// backup queue before the thread that refers to it, and the manager's own thread is resumed last,
// when all that Execute and Dispatch use is in place.
TVeyMicroBlogManager::TVeyMicroBlogManager() : events_(std::make_unique<TEvents>()) {
    Name = QStringLiteral("TVeyMicroBlogManager");
    systemInfo_ = std::make_unique<TVeySystemInfo>();
    overlap_ = std::make_unique<TVeyPMOverlapControl>();
    schedule_ = std::make_unique<TVeyScheduleOper>();
    hostKind_ = systemInfo_->GetServiceState();
    window_ = std::make_unique<TMessageWindow>(
        [this](UINT msg, WPARAM w, LPARAM l) { return WndProc(msg, w, l); });

    taskQueue_ = std::make_unique<TVeyMicroBlogManageQueue>(NewName(*systemInfo_),
                                                            NewName(*systemInfo_), taskQueueLock_);
    // An item removed by cancellation is not just deleted: it goes through its Start once more and
    // completes as aborted.
    taskQueue_->OnRemove = [this](TVeyMicroBlogTaskInQueue& item) { AbortItem(item); };
    taskQueue_->OnInsert = [this](std::unique_ptr<TVeyMicroBlogTaskInQueue> item, bool urgent) {
        // The message owns the item from here on, as the window's thread may handle and delete it
        // before PostMessage even returns. Only a failed post gives it back, and it is then
        // aborted on the calling thread.
        TVeyMicroBlogTaskInQueue* raw = item.release();
        const UINT msg = urgent ? WM_MICROBLOG_ADDTASK_TAIL : WM_MICROBLOG_ADDTASK_HEAD;
        if (!PostMessage(window_->Handle(), msg, reinterpret_cast<WPARAM>(raw), 0)) {
            std::unique_ptr<TVeyMicroBlogTaskInQueue> back(raw);
            AbortItem(*back);
        }
    };
    taskQueue_->ResetEvent();

    backupQueue_ = std::make_unique<TVeyMicroBlogManageQueue>(
        NewName(*systemInfo_), NewName(*systemInfo_), backupQueueLock_);
    // OnInsert is not set here: the constructor of the auto-backup thread installs its own, which
    // posts to that thread's window.
    backupQueue_->OnRemove = [this](TVeyMicroBlogTaskInQueue& item) { AbortItem(item); };
    backupQueue_->ResetEvent();
    autoBackup_ =
        IPtr<TVeyAutoBackupThread>(CreateThreadObject<TVeyAutoBackupThread>(*backupQueue_));
    autoBackup_->SetStart([this](TVeyMicroBlogTaskInQueue& item, TVeySlotGuard slot) {
        // The guard moves into a shared pointer because Dispatch takes the slot in that form; the
        // guard lives until its last holder lets go of it.
        Dispatch(item, std::make_shared<TVeySlotGuard>(std::move(slot)));
    });
    // The host's error event, as it is at the time of the error.
    autoBackup_->SetOnError([this](const QString& errorClass, const QString& message) {
        ReportError(errorClass, message);
    });

    plan_ = std::make_unique<TVeySchedulePlan>();
    plan_->SetOnTimer([this](TVeySchedulePlan&) { ScheduleTick(); });
    reaper_ = IPtr<TJebInterfaceAutoList>(CreateThreadObject<TJebInterfaceAutoList>(
        QStringLiteral("MicroBlogManager InterfaceAutoList"), true));
    reaper_->Resume();
    const THooks hooks = Hooks();
    pictures_ = std::make_unique<TVeyUserPicDownload>(hooks.DownloadManager);
    Resume();
}

TVeyMicroBlogManager::~TVeyMicroBlogManager() {
    // Shutdown comes first, so the threads have ended before the objects they use are taken apart.
    Shutdown();
    pictures_.reset();
    plan_.reset();
    // Before the backup queue, because the thread's destructor still clears OnInsert on that
    // queue.
    autoBackup_ = nullptr;
    backupQueue_.reset();
    taskQueue_.reset();
    // After the task queue, whose OnInsert posts to this window.
    window_.reset();
    systemInfo_->BeginClosing();
}

// ------------------------------------------------------------------ events

#define VEY_MB_GETTER(Name)                                     \
    TVeyMBOn##Name##Event TVeyMicroBlogManager::GetOn##Name() { \
        std::lock_guard guard(events_->Lock);                   \
        return events_->On##Name;                               \
    }
// The getters return a copy of the handler made under the lock. Callers test and call that copy
// with the lock released, so a handler may replace events, itself included, while it runs.
VEY_MICROBLOG_MANAGER_EVENTS(VEY_MB_GETTER)
#undef VEY_MB_GETTER

#define VEY_MB_SETTER(Name)                                                 \
    void TVeyMicroBlogManager::SetOn##Name(TVeyMBOn##Name##Event handler) { \
        std::lock_guard guard(events_->Lock);                               \
        events_->On##Name = std::move(handler);                             \
    }
VEY_MICROBLOG_MANAGER_SETTERS(VEY_MB_SETTER)
VEY_MB_SETTER(GetAccountInfo)
VEY_MB_SETTER(GetFriendInfo)
VEY_MB_SETTER(SaveContentToImage)
#undef VEY_MB_SETTER

void TVeyMicroBlogManager::SetDefaultUserPicture(const QByteArray& picture) {
    pictures_->SetDefaultPicture(picture);
}

void TVeyMicroBlogManager::ReportError(const QString& errorClass, const QString& message) {
    qCWarning(lcQuisset, "Micro-blog manager: %s: %s", qPrintable(errorClass), qPrintable(message));
    // The log entry is written whether or not a handler is set.
    if (auto handler = GetOnError())
        handler(errorClass, message);
}

// ------------------------------------------------------------- submissions

template <class Item>
void TVeyMicroBlogManager::Submit(const typename Item::TRequest& request) {
    Queue(std::make_unique<Item>(request));
}

// Each submission that needs a task passes here. Once the manager is closed the item is aborted at
// once on the caller's thread instead of waiting in a queue that is no longer read; the caller
// still gets its task id.
void TVeyMicroBlogManager::Queue(std::unique_ptr<TVeyMicroBlogTaskInQueue> item) {
    if (closed_) {
        AbortItem(*item);
        return;
    }
    taskQueue_->Insert(std::move(item), false);
}

namespace {

// Copies the request and gives the copy a header of its own; the caller's record stays as it was.
// The task id names the whole request, the reference id one piece of it.
template <class Rec>
Rec Stamped(const Rec& request, uint8_t taskType, TVeySystemInfo& info, bool keepTaskId) {
    Rec copy = request;
    InitTaskActionRec(copy.Header);
    // Read from the request, since the copy's header has just been initialised. With keepTaskId an
    // id of 42 stays 42, while 0 is replaced by a new one; without keepTaskId the caller's id is
    // ignored.
    copy.Header.TaskID =
        keepTaskId && request.Header.TaskID != 0 ? request.Header.TaskID : info.NewTaskID();
    copy.Header.ReferenceID = info.NewTaskID();
    copy.Header.TaskType = taskType;
    return copy;
}

}  // namespace

// Defines a submission that becomes exactly one queue item. The result is the new task id, the one
// to pass to CancelAccountTasks; 0 means that an exception was caught and reported, so none leaves
// the method.
#define VEY_MB_SUBMIT(Operation, Rec, Item, Type)                             \
    int32_t TVeyMicroBlogManager::Operation(const Rec& request) {             \
        try {                                                                 \
            const Rec copy = Stamped(request, Type, *systemInfo_, false);     \
            Submit<Item>(copy);                                               \
            return copy.Header.TaskID;                                        \
        } catch (...) {                                                       \
            ReportError(QStringLiteral("Exception"), CurrentExceptionText()); \
            return 0;                                                         \
        }                                                                     \
    }
VEY_MB_SUBMIT(PrepareLogin, TVeyMicroBlogPrepareLoginRec, TVeyTaskPrepareLogin,
              kVeyMicroBlogTaskPrepareLogin)
VEY_MB_SUBMIT(Login, TVeyMicroBlogLoginRec, TVeyTaskLogin, kVeyMicroBlogTaskLogin)
VEY_MB_SUBMIT(VerifyAccount, TVeyMicroBlogVerifyAccountRec, TVeyTaskVerifyAccount,
              kVeyMicroBlogTaskVerifyAccount)
VEY_MB_SUBMIT(FriendShipMaintainance, TVeyMicroBlogFriendShipMaintainanceRec,
              TVeyTaskFriendShipMaintainance, kVeyMicroBlogTaskFriendShip)
VEY_MB_SUBMIT(OrganizeFavourite, TVeyMicroBlogOrganizeFavouriteRec, TVeyTaskOrganizeFavourite,
              kVeyMicroBlogTaskFavourite)
VEY_MB_SUBMIT(BlocksMaintainance, TVeyMicroBlogBlocksMaintainanceRec, TVeyTaskBlocksMaintainance,
              kVeyMicroBlogTaskBlocks)
VEY_MB_SUBMIT(GetStatusGroupLatestID, TVeyMicroBlogGetStatusGroupLatestIDRec,
              TVeyTaskGetStatusGroupLatestID, kVeyMicroBlogTaskLatestIDs)
#undef VEY_MB_SUBMIT

int32_t TVeyMicroBlogManager::BackupUserGroup(const TVeyMicroBlogBackupUserGroupRec& request) {
    try {
        TVeyMicroBlogBackupUserGroupRec copy =
            Stamped(request, kVeyMicroBlogTaskBackupUserGroup, *systemInfo_, false);
        // Queues one item for each set bit from 1 to 3; other bits are ignored. Groups 10 (bits 1
        // and 3) gives two items, with Groups 2 and 8.
        for (uint8_t group = 1; group <= 3; ++group) {
            if (!(request.Groups & (1u << group)))
                continue;
            TVeyMicroBlogBackupUserGroupRec one = copy;
            one.Groups = static_cast<uint8_t>(1u << group);
            // The pieces share the task id, so one cancellation reaches them all, and differ in
            // the reference id.
            one.Header.ReferenceID = systemInfo_->NewTaskID();
            Submit<TVeyTaskBackupUserGroup>(one);
        }
        return copy.Header.TaskID;
    } catch (...) {
        ReportError(QStringLiteral("Exception"), CurrentExceptionText());
        return 0;
    }
}

// Splits the request like BackupUserGroup, over bits 1 to 6: Groups 18 (bits 1 and 4) gives items
// with Groups 2 and 16 under one task id. If no such bit is set but the comments bit is, the
// completion event is raised here without a task.
int32_t TVeyMicroBlogManager::BackupStatusGroup(const TVeyMicroBlogBackuStatusGroupRec& request) {
    try {
        TVeyMicroBlogBackuStatusGroupRec copy =
            Stamped(request, kVeyMicroBlogTaskBackupStatusGroup, *systemInfo_, false);
        bool queued = false;
        for (uint8_t group = 1; group <= 6; ++group) {
            if (!(request.Groups & (1u << group)))
                continue;
            TVeyMicroBlogBackuStatusGroupRec one = copy;
            one.Groups = static_cast<uint8_t>(1u << group);
            one.Header.ReferenceID = systemInfo_->NewTaskID();
            Submit<TVeyTaskBackupStatusGroup>(one);
            queued = true;
        }
        // Comments alone are not split off; the request still ends, empty.
        if (!queued && (request.Groups & (1u << kVeyStatusGroupComments))) {
            // The handler runs on the caller's thread before the id is returned, so it may see a
            // task id that the caller does not know yet.
            TVeyMicroBlogBackupStatusGroupCompleteRec empty;
            empty.Header = copy.Header;
            empty.Header.Action = VeyActionRunOver;
            empty.Group = kVeyStatusGroupComments;
            empty.AccountId = copy.Account.AccountId;
            if (auto handler = GetOnBackupStatusGroupComplete())
                handler(empty);
        }
        return copy.Header.TaskID;
    } catch (...) {
        ReportError(QStringLiteral("Exception"), CurrentExceptionText());
        return 0;
    }
}

int32_t TVeyMicroBlogManager::PublishStatus(const TVeyMicroBlogPublishStatusRec& request) {
    try {
        // Keeps a nonzero task id brought by the caller, who can then match the completion with an
        // id chosen beforehand.
        const auto copy = Stamped(request, kVeyMicroBlogTaskPublish, *systemInfo_, true);
        Submit<TVeyTaskPublishStatus>(copy);
        return copy.Header.TaskID;
    } catch (...) {
        ReportError(QStringLiteral("Exception"), CurrentExceptionText());
        return 0;
    }
}

int32_t TVeyMicroBlogManager::DeleteStatus(const TVeyMicroBlogDeleteStatusRec& request) {
    try {
        const auto copy = Stamped(request, kVeyMicroBlogTaskDelete, *systemInfo_, false);
        // A deletion that is not remote needs no task: it is reported as done at once, on the
        // caller's thread and before the id is returned. Neither the queue nor a slot is involved.
        if (!copy.Remote) {
            TVeyMicroBlogDeleteStatusCompleteRec done;
            done.Header = copy.Header;
            done.AccountId = copy.Account.AccountId;
            done.Status.StatusId = copy.StatusId;
            done.Deleted = true;
            done.Tag = copy.Tag;
            if (auto handler = GetOnDeleteStatusComplete())
                handler(done);
            return copy.Header.TaskID;
        }
        Submit<TVeyTaskDeleteStatus>(copy);
        return copy.Header.TaskID;
    } catch (...) {
        ReportError(QStringLiteral("Exception"), CurrentExceptionText());
        return 0;
    }
}

// Asks the service only if the record does not say enough already. Otherwise the given user is
// taken over into the completion record, and only the picture step remains. A nonzero task id of
// the caller is kept.
int32_t TVeyMicroBlogManager::GetUserDetail(const TVeyMicroBlogGetUserDetailRec& request) {
    try {
        const auto copy = Stamped(request, kVeyMicroBlogTaskGetUserDetail, *systemInfo_, true);
        const TVeyMicroBlogUserRec& u = copy.User;
        // Either all three names are filled in or there is a picture address. A record with a user
        // id and a display name but no screen name and no picture address is queued; a picture
        // address alone is enough to skip the request.
        const bool known =
            (!u.UserId.isEmpty() && !u.DisplayName.isEmpty() && !u.ScreenName.isEmpty()) ||
            !u.PictureURL.isEmpty();
        if (!known) {
            Submit<TVeyTaskGetUserDetail>(copy);
            return copy.Header.TaskID;
        }
        TVeyMicroBlogGetUserDetailCompleteRec done;
        done.Header = copy.Header;
        done.AccountId = copy.Account.AccountId;
        done.ServiceType = copy.HostId;
        done.Tag = copy.Tag;
        done.User = copy.User;
        done.FillKind = copy.FillKind;
        // No slot to hand over, as this request has not been through the queue.
        PictureStep(done, nullptr);
        return copy.Header.TaskID;
    } catch (...) {
        ReportError(QStringLiteral("Exception"), CurrentExceptionText());
        return 0;
    }
}

// ------------------------------------------------------------ utilities

void TVeyMicroBlogManager::GetUserHomepage(const TVeyMicroBlogGetUserHomepageRec& request,
                                           QString& address) {
    VeyMicroBlogUtils::GetUserHomepage(request, address);
}

void TVeyMicroBlogManager::GetStatusPermalink(const TVeyMicroBlogGetStatusPermalinkRec& request,
                                              QString& address) {
    VeyMicroBlogUtils::GetStatusPermalink(request, address);
}

void TVeyMicroBlogManager::GetOfficialAccount(int32_t serviceType,
                                              TKibMicroblogUserNameInfoRec& name) {
    VeyMicroBlogUtils::GetOfficialAccount(serviceType, name);
}

void TVeyMicroBlogManager::BuildReplyText(int32_t serviceType,
                                          TVeyMicroBlogServerAdditionalInfoRec& rules) {
    VeyMicroBlogUtils::BuildReplyText(serviceType, rules);
}

void TVeyMicroBlogManager::GetSupportedServices(TVeyMicroBlogProviderInfoArray& services) {
    // A failure is only logged; unlike the submissions, this does not raise the host's error
    // event.
    try {
        VeyMicroBlogUtils::GetSupportedServices(services);
    } catch (...) {
        qCWarning(lcQuisset, "Supported services: %s", qPrintable(CurrentExceptionText()));
    }
}

void TVeyMicroBlogManager::ExtractMentions(int32_t serviceType, const QString& text,
                                           QStringList& mentions) {
    VeyMicroBlogUtils::ExtractMentions(serviceType, text, mentions);
}

// The hook is optional. If the service id is still 0 after it, the host id stands in: host 3 is
// then treated as service 3.
TVeyMicroBlogInfoRec TVeyMicroBlogManager::ServiceOf(int32_t hostId) {
    TVeyMicroBlogInfoRec info;
    if (const THooks hooks = Hooks(); hooks.ServiceInfo)
        hooks.ServiceInfo(hostId, info);
    if (info.ServiceId == 0)
        info.ServiceId = hostId;
    return info;
}

// ------------------------------------------------------------- the queue

LRESULT TVeyMicroBlogManager::WndProc(UINT msg, WPARAM wParam, LPARAM) {
    // No exception may leave a window procedure, so whatever is thrown ends in ReportError.
    try {
        switch (msg) {
            case WM_MICROBLOG_ADDTASK_HEAD:
            case WM_MICROBLOG_ADDTASK_TAIL: {
                // Takes back the ownership that OnInsert gave to the message; the item is freed on
                // each path that does not queue it.
                std::unique_ptr<TVeyMicroBlogTaskInQueue> item(
                    reinterpret_cast<TVeyMicroBlogTaskInQueue*>(wParam));
                // The manager may have closed between the post and its arrival. The item is then
                // aborted, since the thread that would pop it is ending.
                if (closed_) {
                    AbortItem(*item);
                    break;
                }
                if (msg == WM_MICROBLOG_ADDTASK_TAIL)
                    taskQueue_->PushBack(std::move(item));
                else
                    taskQueue_->PushFront(std::move(item));
                break;
            }
            case WM_MICROBLOG_BACKUPUSERGROUP: {
                // The message carries a record on the heap, owned from here on. It goes straight
                // to Start, without the queue and without a slot.
                std::unique_ptr<TVeyMicroBlogBackupUserGroupRec> record(
                    reinterpret_cast<TVeyMicroBlogBackupUserGroupRec*>(wParam));
                Start(*record, nullptr);
                break;
            }
            case WM_MICROBLOG_BACKUPSTATUSGROUP: {
                std::unique_ptr<TVeyMicroBlogBackuStatusGroupRec> record(
                    reinterpret_cast<TVeyMicroBlogBackuStatusGroupRec*>(wParam));
                Start(*record, nullptr);
                break;
            }
            default:
                break;
        }
    } catch (...) {
        ReportError(QStringLiteral("Exception"), CurrentExceptionText());
    }
    return 0;
}

// The manager's own thread: waits for an item, pops it and starts it. Both waits end when WakeUp
// is called after Terminate.
void TVeyMicroBlogManager::Execute() {
    SetDebugThreadName(Name);
    while (!Terminated()) {
        ++loops_;
        if (!taskQueue_->WaitForItem() || Terminated())
            break;
        // The event can be set while the queue is empty, for example after a removal; go back to
        // waiting then.
        if (taskQueue_->ResetIfEmpty())
            continue;
        std::unique_ptr<TObject> object;
        try {
            object = taskQueue_->Pop([this] { return Terminated(); });
        } catch (...) {
            // A failed pop costs only this round: the error is reported and the loop goes on.
            ReportError(QStringLiteral("Exception"), CurrentExceptionText());
            continue;
        }
        auto* item = dynamic_cast<TVeyMicroBlogTaskInQueue*>(object.get());
        if (!item)
            continue;
        // The item belongs to object and dies at the end of this round, so Start must copy what it
        // needs for longer. The slot guard, being shared, can outlive the round.
        Dispatch(*item, std::make_shared<TVeySlotGuard>(*taskQueue_));
    }
}

void TVeyMicroBlogManager::WakeUp() {
    // Only a terminated thread is woken, so Terminate has to come first. The event ends the wait
    // for an item, and WakeWaiters stirs those that wait inside the queue.
    if (!Terminated())
        return;
    taskQueue_->SetEvent();
    taskQueue_->WakeWaiters();
}

// Runs on the thread that cancels, submits or shuts down, so Start is entered there and not on the
// manager's thread.
void TVeyMicroBlogManager::AbortItem(TVeyMicroBlogTaskInQueue& item) {
    // The id is cancelled or the manager closed: the start completes it
    // aborted without a task.
    Dispatch(item, nullptr);
}

// Picks the Start overload by the item's kind. It is the common end of both queues and of aborted
// items, which bring a null slot. Exceptions of Start are reported here, so a failed request does
// not end the thread that dispatched it.
void TVeyMicroBlogManager::Dispatch(TVeyMicroBlogTaskInQueue& item, TSlot slot) {
    try {
        switch (item.Kind) {
// The static cast is sound because the constructor of each item type sets Kind from the same
// constant as ItemKind: kind 4 is a TVeyTaskPublishStatus, whose publish record goes to Start.
#define VEY_MB_DISPATCH(Item)                                     \
    case Item::ItemKind:                                          \
        Start(static_cast<Item&>(item).Request, std::move(slot)); \
        break;
            VEY_MB_DISPATCH(TVeyTaskVerifyAccount)
            VEY_MB_DISPATCH(TVeyTaskBackupUserGroup)
            VEY_MB_DISPATCH(TVeyTaskBackupStatusGroup)
            VEY_MB_DISPATCH(TVeyTaskPublishStatus)
            VEY_MB_DISPATCH(TVeyTaskDeleteStatus)
            VEY_MB_DISPATCH(TVeyTaskFriendShipMaintainance)
            VEY_MB_DISPATCH(TVeyTaskGetUserDetail)
            VEY_MB_DISPATCH(TVeyTaskGetStatusGroupLatestID)
            VEY_MB_DISPATCH(TVeyTaskOrganizeFavourite)
            VEY_MB_DISPATCH(TVeyTaskBlocksMaintainance)
            VEY_MB_DISPATCH(TVeyTaskPrepareLogin)
            VEY_MB_DISPATCH(TVeyTaskLogin)
#undef VEY_MB_DISPATCH
            default:
                throw Exception(QStringLiteral("Unknown micro-blog queue item %1").arg(item.Kind));
        }
    } catch (const std::exception& e) {
        ReportError(ExceptionClassName(e), ExceptionMessage(e));
    } catch (...) {
        ReportError(QStringLiteral("Exception"), CurrentExceptionText());
    }
}

int TVeyMicroBlogManager::FreeSlots(bool backupQueue) const {
    return backupQueue ? backupQueue_->GetFreeSlots() : taskQueue_->GetFreeSlots();
}

// Also false after a cancellation of all tasks, which terminates the thread for good.
bool TVeyMicroBlogManager::AutoBackupRunning() const {
    return autoBackup_ && !autoBackup_->Terminated();
}

// ---------------------------------------------------------- the task reaper

std::vector<IPtr<IVeyMicroBlogTask>> TVeyMicroBlogManager::Tasks() {
    // A snapshot that holds a reference to each task. Callers cancel or wait with no lock held,
    // which matters because TaskEnded needs reaperLock_: waiting for a task under that lock could
    // block the task's own end.
    std::vector<IPtr<IVeyMicroBlogTask>> tasks;
    std::lock_guard guard(reaperLock_);
    reaper_->Lock();
    for (int32_t i = 0; i < reaper_->GetCount(); ++i) {
        IPtr<IVeyMicroBlogTask> task;
        // Entries without the task interface are passed over.
        if (Supports<IVeyMicroBlogTask>(reaper_->Get(i), task))
            tasks.push_back(task);
    }
    reaper_->Unlock();
    return tasks;
}

int TVeyMicroBlogManager::RunningTasks() {
    int running = 0;
    for (const auto& task : Tasks()) {
        IPtr<IJebTaskIntf> thread;
        if (Supports<IJebTaskIntf>(IPtr<IInterface>(task), thread)) {
            auto* object = dynamic_cast<TThread*>(thread.get());
            // A task that has finished but is still on the list does not count. The number is a
            // snapshot and may be out of date on return.
            if (object && !object->Finished())
                ++running;
        }
    }
    return running;
}

void TVeyMicroBlogManager::TaskEnded(const TVeyTaskActionRec& header) {
    // The header is const, and the task reference in Context is taken out before the host sees the
    // record, hence the copy.
    TVeyTaskActionRec copy = header;
    if (IPtr<IInterface> task = std::move(copy.Context)) {
        // Off the list before the host is told, so a handler that asks for RunningTasks no longer
        // meets this task. The lock is released before the handler runs.
        std::lock_guard guard(reaperLock_);
        (void)reaper_->Remove(task);
    }
    if (auto handler = GetOnTaskAction())
        handler(copy);
}

// ------------------------------------------------------------ cancellation

bool TVeyMicroBlogManager::IsCancelled(int32_t taskId) {
    // A closed manager counts every id as cancelled; this is what makes the items left over at
    // shutdown complete as aborted.
    if (closed_)
        return true;
    std::lock_guard guard(cancelledLock_);
    return std::find(cancelled_.begin(), cancelled_.end(), taskId) != cancelled_.end();
}

bool TVeyMicroBlogManager::CancelAccountTasks(int32_t taskId, bool all) {
    try {
        {
            std::lock_guard guard(cancelledLock_);
            // Must come before the queues are searched: Remove sends the items of this id through
            // Start, which completes them as aborted because the id is cancelled. An item popped
            // by a thread in the meantime is covered as well.
            cancelled_.push_back(taskId);
        }
        taskQueue_->Remove(taskId, all);
        backupQueue_->Remove(taskId, all);
        pictures_->CancelByTask(taskId, all);
        for (const auto& task : Tasks())
            (void)task->Cancel(taskId, all);
        if (all && autoBackup_) {
            // Cancelling all also ends the automatic backups. WakeUp gets the thread out of its
            // wait; its end is awaited only in Shutdown.
            autoBackup_->Terminate();
            autoBackup_->WakeUp();
        }
        return true;
    } catch (...) {
        qCWarning(lcQuisset, "Cancelling micro-blog tasks: %s", qPrintable(CurrentExceptionText()));
        return false;
    }
}

// Works on a single started task, found by its own id, and on its picture downloads. Queued items
// are left alone; CancelAccountTasks reaches those.
bool TVeyMicroBlogManager::CancelTask(int32_t subTaskId) {
    try {
        pictures_->CancelBySubTask(subTaskId);
        for (const auto& task : Tasks())
            if (task->GetTaskID() == subTaskId)
                (void)task->Abort();
        return true;
    } catch (...) {
        qCWarning(lcQuisset, "Cancelling a micro-blog task: %s",
                  qPrintable(CurrentExceptionText()));
        return false;
    }
}

void TVeyMicroBlogManager::Shutdown() {
    // Only the first call does the work. The destructor can therefore call this again after an
    // explicit Shutdown.
    if (shutDown_.exchange(true))
        return;
    try {
        if (plan_ && IsUiThread())
            plan_->Stop();
        // Set before anything is stopped: from now on new submissions are aborted instead of
        // queued, and IsCancelled is true for every id.
        closed_ = true;
        Terminate();
        taskQueue_->Close();
        backupQueue_->Close();
        WakeUp();
        // If Shutdown runs on the manager's own thread, waiting for that thread would never
        // return.
        if (!OnOwnThread())
            (void)TThread::WaitFor();
        if (autoBackup_) {
            autoBackup_->Terminate();
            autoBackup_->WakeUp();
            (void)autoBackup_->TThread::WaitFor();
        }
        // Both consumers have been told to end, so nothing is left to pop these items. Each goes
        // through Start and completes as aborted.
        for (auto& item : taskQueue_->TakeAll())
            AbortItem(*item);
        for (auto& item : backupQueue_->TakeAll())
            AbortItem(*item);
        pictures_->CancelByTask(0, true);
        // One snapshot serves both loops. All tasks are told to abort before the first wait, so
        // they wind down side by side and not one after another.
        const auto tasks = Tasks();
        for (const auto& task : tasks)
            (void)task->Abort();
        // Waits without reaperLock_, which a task may need on its way out through TaskEnded.
        for (const auto& task : tasks)
            (void)task->WaitFor();
        {
            std::lock_guard guard(reaperLock_);
            reaper_->Clear();
        }
        reaper_->Terminate();
        (void)reaper_->TThread::WaitFor();
    } catch (...) {
        qCWarning(lcQuisset, "Shutting the micro-blog manager down: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

// ----------------------------------------------------------------- schedule

void TVeyMicroBlogManager::AddAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec& update) {
    // Each kind becomes a schedule item of its own; kinds that AutoKind refuses are skipped and
    // the rest still added.
    for (const TVeyMicroBlogAutoUpdateTaskRec& task : update.Tasks) {
        TVeyScheduleItemInfoRec item;
        if (!AutoKind(task.Kind, item.UserGroupKind, item.StatusGroupKind))
            continue;
        item.Id = update.HostId;
        item.Account = update.Account;
        item.Interval = task.Interval;
        // One short of the interval, so the first tick already starts a backup. With interval 5
        // the counter goes from 4 to 5, fires, returns to 0 and fires again five ticks later.
        item.Counter = task.Interval - 1;
        item.Started = false;
        schedule_->SetItem(item);
    }
}

void TVeyMicroBlogManager::RemoveAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec& update) {
    // The kinds only decide whether anything is removed: an empty list or one known kind is
    // enough. The item handed to RemoveItems names the account and no kind.
    bool known = update.Tasks.isEmpty();
    for (const TVeyMicroBlogAutoUpdateTaskRec& task : update.Tasks) {
        uint8_t userGroup = 0;
        uint8_t statusGroup = 0;
        known = known || AutoKind(task.Kind, userGroup, statusGroup);
    }
    if (!known)
        return;
    TVeyScheduleItemInfoRec item;
    item.Account = update.Account;
    schedule_->RemoveItems(item);
}

void TVeyMicroBlogManager::SetScheduleActive(bool active, int32_t seconds) {
    if (active)
        plan_->Start(seconds);
    else
        plan_->Stop();
}

void TVeyMicroBlogManager::ScheduleTick() {
    // Each item is fetched into a local record, counted up and written back with SetItem, also
    // when it is not due; otherwise its count would be lost.
    const int count = schedule_->GetCount();
    for (int i = 0; i < count; ++i) {
        TVeyScheduleItemInfoRec item;
        // The list may have become shorter since the count was taken, as the host's handler runs
        // inside this loop.
        if (!schedule_->GetItem(i, item))
            break;
        ++item.Counter;
        if (item.Counter == item.Interval) {
            item.Counter = 0;
            TVeyTaskActionRec header;
            InitTaskActionRec(header);
            // Scheduled requests skip the submission methods and Stamped, so their ids are made
            // here.
            header.TaskID = systemInfo_->NewTaskID();
            header.ReferenceID = systemInfo_->NewTaskID();
            if (item.StatusGroupKind == 0) {
                TVeyMicroBlogBackupUserGroupRec r;
                r.Header = header;
                // The automatic task type tells this backup from one requested by the host, though
                // both use the same item type.
                r.Header.TaskType = kVeyMicroBlogTaskAutoUserGroup;
                // The record holds a bit mask and the schedule a group number: user group 2
                // becomes Groups 4.
                r.Groups = static_cast<uint8_t>(1u << item.UserGroupKind);
                r.HostId = item.Id;
                r.Account = item.Account;
                backupQueue_->Insert(std::make_unique<TVeyTaskBackupUserGroup>(r), false);
            } else {
                TVeyMicroBlogAutoUpdateNeedInfoRec need;
                need.HostId = item.Id;
                need.Account = item.Account;
                need.Group = item.StatusGroupKind;
                // The host is asked on this thread, and its answer is read from need right after
                // the call. Without a handler the since values keep their defaults.
                if (auto handler = GetOnAutoUpdateNeedInfo())
                    handler(need);
                TVeyMicroBlogBackuStatusGroupRec r;
                r.Header = header;
                r.Header.TaskType = kVeyMicroBlogTaskAutoStatusGroup;
                r.Groups = static_cast<uint8_t>(1u << item.StatusGroupKind);
                r.HostId = item.Id;
                r.Account = item.Account;
                r.SinceId = need.SinceId;
                r.SinceTime = need.SinceTime;
                // Goes through OnInsert to the auto-backup thread's window; if that thread is
                // gone, the item ends in OnRemove and is aborted.
                backupQueue_->Insert(std::make_unique<TVeyTaskBackupStatusGroup>(r), false);
            }
            item.Started = true;
        }
        schedule_->SetItem(item);
    }
}

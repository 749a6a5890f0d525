/*
 * Keeps a time-ordered list of tasks and, minute by minute, hands the due ones to registered
 * clients on a thread of its own. The timer calls Tick, which after the release sets an event;
 * Execute wakes on it and runs Pass, which collects the due tasks and calls the clients. The task
 * list and the client list have separate locks, so a callback may change tasks while the client
 * list is held. Failures in a pass travel to the UI thread as posted messages.
 */
#include "KibScheduler.h"

#include "Exception.h"
#include "MessageWindow.h"

#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>

Q_LOGGING_CATEGORY(lcScheduler, "tarnwick.publishing.scheduler")

namespace {

const QString fId = QStringLiteral("CVKDST_ID");
const QString fTime = QStringLiteral("CVKDST_DATETIME");
const QString fTaskId = QStringLiteral("CVKDST_TASK_ID");
const QString fTaskType = QStringLiteral("CVKDST_TASK_TYPE");
// The order of these fields must match the order of the values in Locate.
const QString kKey = QStringLiteral("CVKDST_TASK_ID;CVKDST_TASK_TYPE");

constexpr UINT WM_KIB_THREAD_EXCEPTION = 3433;
constexpr int kMinuteMs = 60000;

// Ids of rows that only live in memory: -1, -2, ... over the whole run.
std::atomic<int32_t>& LocalId() {
    static std::atomic<int32_t> id{0};
    return id;
}

std::unique_ptr<TKibScheduler>& Scheduler() {
    static std::unique_ptr<TKibScheduler> scheduler;
    return scheduler;
}

using TGuard = std::lock_guard<std::recursive_mutex>;

}  // namespace

// ------------------------------------------------------------ scheduled tasks

std::recursive_mutex& TdmScheduledTask::Lock() {
    // Recursive, because SetTask holds the lock while it calls RemoveTask, which takes it again.
    static std::recursive_mutex lock;
    return lock;
}

TdmScheduledTask::TdmScheduledTask(TKibScheduleStore Store, TClock Clock)
    : store_(std::move(Store)), clock_(Clock ? std::move(Clock) : TClock([] { return Now(); })) {
    cdsScheduleTask.AddField(fId, TFieldType::Integer);
    cdsScheduleTask.AddField(fTime, TFieldType::DateTime);
    cdsScheduleTask.AddField(fTaskId, TFieldType::Integer);
    cdsScheduleTask.AddField(fTaskType, TFieldType::Integer);
    cdsScheduleTask.CreateDataSet();
    cdsScheduleTask.SetIndexFieldNames(fTime);
}

// Call with the lock held: a hit also makes the found row the current one, which the callers then
// read, edit or delete.
bool TdmScheduledTask::Locate(int32_t TaskId, int16_t TaskType) {
    return cdsScheduleTask.Locate(kKey, QVariantList{TaskId, int(TaskType)});
}

// Due rows are not removed here, so a task is handed out again at each pass until its entry is
// removed or moved to a later time.
bool TdmScheduledTask::CollectDueTasks(TKibCategorizedScheduleTasksRec& Due) {
    TGuard guard(Lock());
    Due.Tasks.clear();
    const TDateTime now = clock_();
    bool any = false;
    TClientDataSet& d = cdsScheduleTask;
    for (d.First(); !d.Eof(); d.Next()) {
        const TDateTime start = d.FieldByName(fTime).AsFloat();
        // The rows are sorted by start time, so the first later one ends the search. At 12:00,
        // with rows of type 1 at 11:58, type 0 at 12:00 and type 0 at 12:01, the result is true
        // and Due holds only the 12:00 task.
        if (start > now)
            break;
        any = true;
        if (d.FieldByName(fTaskType).AsInteger() != 0)
            continue;
        TKibScheduleTaskInfoRec task;
        task.TaskId = d.FieldByName(fTaskId).AsInteger();
        task.TaskType = 0;
        task.StartTime = start;
        Due.Tasks.append(task);
    }
    return any;
}

void TdmScheduledTask::SetTask(const TKibScheduleTaskRec& Task) {
    TGuard guard(Lock());
    TClientDataSet& d = cdsScheduleTask;
    if (Locate(Task.TaskId, Task.TaskType)) {
        if (IsNoDateTime(Task.StartTime)) {
            RemoveTask(Task.TaskId, Task.TaskType);
            return;
        }
        // The store is updated before the row is touched, so an exception from it leaves the row
        // in memory unchanged.
        if (Task.Persist && store_.Update)
            store_.Update(Task);
        d.Edit();
    } else {
        if (IsNoDateTime(Task.StartTime))
            return;
        // The store writes first: a refused row leaves the schedule as it was.
        const int32_t id = Task.Persist && store_.Add ? store_.Add(Task) : --LocalId();
        d.Append();
        d.FieldByName(fId).SetAsInteger(id);
        d.FieldByName(fTaskId).SetAsInteger(Task.TaskId);
        d.FieldByName(fTaskType).SetAsInteger(Task.TaskType);
    }
    // Both branches meet here with the row in edit or insert state; the time is the index field,
    // so posting also settles the row's place in the order.
    d.FieldByName(fTime).SetAsDateTime(Task.StartTime);
    d.Post();
}

void TdmScheduledTask::RemoveTask(int32_t TaskId, int16_t TaskType) {
    TGuard guard(Lock());
    if (!Locate(TaskId, TaskType))
        return;
    // Called whether or not the entry was persisted, since the row does not record that.
    if (store_.Delete)
        store_.Delete(TaskId, TaskType);
    cdsScheduleTask.Delete();
}

void TdmScheduledTask::LoadTasks() {
    TGuard guard(Lock());
    // Entries that live only in memory are dropped as well, and without a Load function the list
    // stays empty.
    cdsScheduleTask.EmptyDataSet();
    if (!store_.Load)
        return;
    TClientDataSet loaded;
    store_.Load(loaded);
    for (loaded.First(); !loaded.Eof(); loaded.Next()) {
        cdsScheduleTask.Append();
        for (const QString& name : {fId, fTime, fTaskId, fTaskType})
            cdsScheduleTask.FieldByName(name).SetValue(loaded.FieldByName(name).Value());
        cdsScheduleTask.Post();
    }
}

int TdmScheduledTask::Count() {
    TGuard guard(Lock());
    return cdsScheduleTask.RecordCount();
}

int32_t TdmScheduledTask::RowId(int32_t TaskId, int16_t TaskType) {
    TGuard guard(Lock());
    return Locate(TaskId, TaskType) ? cdsScheduleTask.FieldByName(fId).AsInteger() : 0;
}

// ------------------------------------------------------------------- clients

TKibSchedulerClient::TKibSchedulerClient(TKibScheduler& Scheduler, int16_t Kind, TDueEvent OnDue)
    : scheduler_(Scheduler), kind_(Kind), onDue_(std::move(OnDue)) {
    // Registration comes last: from here on the scheduler's thread may call onDue_, so the members
    // must be set.
    scheduler_.AddClient(this);
}

TKibSchedulerClient::~TKibSchedulerClient() {
    // Waits for a running pass to end. The scheduler must still exist at this point, as the client
    // holds only a reference to it.
    scheduler_.RemoveClient(this);
}

void TKibSchedulerClient::Add(int32_t TaskId, int16_t TaskType, uint8_t Persist,
                              TDateTime StartTime) {
    scheduler_.SetTask({TaskId, TaskType, StartTime, Persist});
}

void TKibSchedulerClient::Remove(int32_t TaskId, int16_t TaskType) {
    scheduler_.RemoveTask(TaskId, TaskType);
}

// ----------------------------------------------------------------- scheduler

TKibScheduler* KibScheduler() {
    return Scheduler().get();
}

void SetKibScheduler(std::unique_ptr<TKibScheduler> scheduler) {
    // The pointer is replaced before the old scheduler is destroyed, so KibScheduler() already
    // returns the new one, or null, while the old thread is being ended.
    Scheduler() = std::move(scheduler);
}

// Milliseconds are ignored, so the first tick can fall up to a second after the full minute. At
// 12:00:45 the result is 60000 - 45000 = 15000; at second 0 it is a whole minute.
int TKibScheduler::FirstInterval(TDateTime now) {
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(now, y, mo, d, h, mi, s, ms);
    const int interval = kMinuteMs - s * 1000;
    return interval == 0 ? kMinuteMs : interval;
}

namespace {

std::mutex& DefaultClockLock() {
    static std::mutex lock;
    return lock;
}

TKibScheduler::TClock& DefaultClock() {
    static TKibScheduler::TClock clock;
    return clock;
}

// The order is the caller's clock, then the default, then the system time. The result is a copy,
// so a later SetDefaultClock does not reach schedulers that already exist.
TKibScheduler::TClock ClockOrDefault(TKibScheduler::TClock clock) {
    if (clock)
        return clock;
    std::lock_guard guard(DefaultClockLock());
    if (DefaultClock())
        return DefaultClock();
    return [] { return Now(); };
}

}  // namespace

void TKibScheduler::SetDefaultClock(TClock Clock) {
    std::lock_guard guard(DefaultClockLock());
    DefaultClock() = std::move(Clock);
}

TKibScheduler::TKibScheduler(TKibScheduleStore Store, TClock Clock, bool WithTimer)
    : clock_(ClockOrDefault(std::move(Clock))),
      tasks_(std::make_unique<TdmScheduledTask>(std::move(Store), clock_)),
      event_(QString(), false, false) {
    (void)KibThreadException();  // its window lives on the UI thread
    interval_ = FirstInterval(clock_());
    if (WithTimer) {
        timer_ = std::make_unique<QTimer>();
        timer_->setTimerType(Qt::PreciseTimer);
        // The timer belongs to the thread that builds the scheduler, and that thread needs an
        // event loop for the ticks to arrive.
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { Tick(); });
        timer_->start(interval_);
    }
    // The thread starts last, because Execute uses the event, the tasks and the client list at
    // once.
    Start();
}

TKibScheduler::~TKibScheduler() {
    // The flags are set before the event, so that the woken thread leaves its loop instead of
    // beginning another pass; Pass also checks stopping_ between clients.
    stopping_ = true;
    Terminate();
    event_.SetEvent();
    // A client may be handing work to the UI thread right now.
    WaitWithMessages([this](int sliceMs) { return WaitForEnd(sliceMs); }, INFINITE);
    if (timer_)
        timer_->stop();
    timer_.reset();
}

void TKibScheduler::Tick() {
    // Only the first interval can differ from a minute: a scheduler made at 12:00:45 ticks after
    // 15000 ms and from then on every 60000 ms. This happens even before the release, which only
    // holds back the wake.
    if (interval_ != kMinuteMs) {
        interval_ = kMinuteMs;
        if (timer_)
            timer_->setInterval(kMinuteMs);
    }
    if (released_)
        Wake();
}

void TKibScheduler::Wake() {
    // A wake during a pass is dropped rather than queued; a later tick looks at the list again.
    if (!busy_)
        event_.SetEvent();
}

// The list is held during a pass, whose callbacks may be sending to this
// thread: wait for it with the sent messages delivered.
void TKibScheduler::LockClients(std::unique_lock<std::mutex>& lock) {
    WaitWithMessages(
        [&lock](int sliceMs) {
            if (lock.try_lock())
                return true;
            // Short sleeps of at most 5 ms between tries keep the wait from spinning and return
            // often to the message handling.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(sliceMs, 5)));
            return false;
        },
        INFINITE);
}

void TKibScheduler::AddClient(TKibSchedulerClient* Client) {
    std::unique_lock guard(clientsLock_, std::defer_lock);
    LockClients(guard);
    if (std::find(clients_.begin(), clients_.end(), Client) == clients_.end())
        clients_.push_back(Client);
}

void TKibScheduler::RemoveClient(TKibSchedulerClient* Client) {
    std::unique_lock guard(clientsLock_, std::defer_lock);
    LockClients(guard);
    // Once the lock has been obtained no callback is running, so after this line the client can be
    // freed. An unknown client changes nothing.
    clients_.erase(std::remove(clients_.begin(), clients_.end(), Client), clients_.end());
}

void TKibScheduler::Execute() {
    NameCurrentThread(QStringLiteral("SchedulerThread"));
    while (!Terminated()) {
        (void)event_.WaitFor(INFINITE);
        if (stopping_ || Terminated())
            continue;
        busy_ = true;
        // Whatever a pass throws is shown and the loop goes on: a failing
        // client must not stop every later schedule of the run.
        try {
            Pass();
        } catch (const std::exception& e) {
            KibThreadException().Report(ExceptionClassName(e), ExceptionMessage(e));
        } catch (...) {
            KibThreadException().Report(QStringLiteral("Exception"),
                                        QStringLiteral("Unknown failure in the scheduler."));
        }
        // Cleared before the count goes up, so that whoever sees the new count can call Wake
        // without it being dropped.
        busy_ = false;
        ++passes_;
    }
}

void TKibScheduler::Pass() {
    TKibCategorizedScheduleTasksRec due;
    // CollectDueTasks has released the task lock by the time it returns, so callbacks can call
    // SetTask or RemoveTask. They must not add or remove clients: this thread already holds the
    // client lock, which is not recursive.
    if (!tasks_->CollectDueTasks(due))
        return;
    // The client list is held while the callbacks run, so that no client is
    // freed in the middle of its call.
    std::lock_guard guard(clientsLock_);
    for (TKibSchedulerClient* client : clients_) {
        if (stopping_)
            return;
        // Only kinds 0 and 2 are served. The check for an empty list is needed because a pass also
        // gets here when just tasks of other types are due.
        if ((client->Kind() == 0 || client->Kind() == 2) && client->OnDue() && !due.Tasks.isEmpty())
            client->OnDue()(due.Tasks);
    }
}

// ----------------------------------------------------------- thread failures

namespace {
struct TThreadFailure {
    QString ClassName;
    QString Message;
};
}  // namespace

TKibThreadException::TKibThreadException() {
    window_ = std::make_unique<TMessageWindow>([this](UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
        if (msg != WM_KIB_THREAD_EXCEPTION)
            return 0;
        // Takes ownership first, so the failure is freed even when the receiver or the throw below
        // leaves the handler.
        const std::unique_ptr<TThreadFailure> failure(reinterpret_cast<TThreadFailure*>(lParam));
        const QString text = failure->ClassName + QStringLiteral(": ") + failure->Message;
        std::function<void(const QString&)> receiver;
        {
            // The receiver is copied under the lock and called outside it, so it may itself call
            // SetReceiver.
            std::lock_guard guard(receiverLock_);
            receiver = receiver_;
        }
        if (receiver) {
            receiver(text);
            return 0;
        }
        throw Exception(text, QStringLiteral("EKibThreadException"));
    });
}

TKibThreadException::~TKibThreadException() = default;

void TKibThreadException::Report(const QString& ClassName, const QString& Message) {
    qCWarning(lcScheduler, "%s: %s", qUtf8Printable(ClassName), qUtf8Printable(Message));
    // The posted message carries the only pointer: the window's handler frees the object, or this
    // method does when posting fails.
    auto* failure = new TThreadFailure{ClassName, Message};
    if (!PostMessage(window_->Handle(), WM_KIB_THREAD_EXCEPTION, 0,
                     reinterpret_cast<LPARAM>(failure)))
        delete failure;
}

void TKibThreadException::SetReceiver(std::function<void(const QString& Text)> Receiver) {
    std::lock_guard guard(receiverLock_);
    receiver_ = std::move(Receiver);
}

TKibThreadException& KibThreadException() {
    // Never freed: worker threads may report until the process ends.
    static auto* object = new TKibThreadException;
    return *object;
}

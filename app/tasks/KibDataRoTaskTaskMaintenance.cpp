/*
 * Keeps the background jobs of publishing, deleting, commenting and status posting as rows of one
 * in-memory data set, and mirrors their changes to the job store and the scheduler. A new job
 * enters through AddTask; when it is due or retried, its record is sent to the list's window,
 * where StartTask hands it to OnStartTask and marks the row as running. Status reports come back
 * through UpdateTaskStatus, which stores them, tells the observers and takes finished rows away.
 * The methods share the data set's cursor, the data objects in data_ and one recursive lock, so a
 * lookup moves the cursor for whoever comes next. The store must be set before LoadTasks, and the
 * window must exist before the scheduler, whose reports are sent to it.
 */
#include "KibDataRoTaskTaskMaintenance.h"

#include "KibBlogTaskList.h"
#include "KibScheduler.h"

#include "KibWizardAlertDetails.h"
#include "LannixDBInfoIntf.h"
#include "dmApplicationMain.h"

#include "SyncObjects.h"

#include <QDateTime>
#include <QLocale>
#include <QLoggingCategory>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <thread>

Q_DECLARE_LOGGING_CATEGORY(lcTasks)

namespace {

// Goes out with SendMessage: wParam points to the sender's own job record, which stays valid
// because the sender waits until StartTask has returned.
constexpr UINT WM_KIB_UPDATE_TASK_DATA = 3429;
// Goes out with PostMessage, so its text is a heap string that WndProc takes over and frees.
constexpr UINT WM_KIB_TASK_ERROR = 3432;
// The scheduler thread's blog lookups run on the UI thread, where the blog
// list lives.
constexpr UINT kLookupPublishTarget = WM_USER + 1;

// The filter strings in BuildViews, the observer and the display controller spell these column
// names out again, so a renamed column has to be changed there too.
const QString fId = QStringLiteral("CVKDNJ_ID");
const QString fPid = QStringLiteral("CVKDNJ_PID");
const QString fType = QStringLiteral("CVKDNJ_TYPE");
const QString fCritical = QStringLiteral("CVKDNJ_CRITICAL");
const QString fRef = QStringLiteral("CVKDNJ_REFERENCE_ID");
const QString fDescription = QStringLiteral("CVKDNJ_DESCRIPTION");
const QString fSource = QStringLiteral("CVKDNJ_SOURCE_ID");
const QString fTarget = QStringLiteral("CVKDNJ_TARGET_ID");
const QString fTargetName = QStringLiteral("CVKDNJ_TARGET_NAME");
const QString fStart = QStringLiteral("CVKDNJ_START_TIME");
const QString fStatus = QStringLiteral("CVKDNJ_STATUS");
const QString fInfo = QStringLiteral("CVKDNJ_ADDTIONAL_INFO");
const QString fSchedule = QStringLiteral("CVKDST_DATETIME");
// From here on the columns belong to the list alone: Stored does not copy them into the job record
// of the store.
const QString fTaskId = QStringLiteral("SubSystemTaskId");
const QString fAccountId = QStringLiteral("AccountId");
const QString fAccountName = QStringLiteral("AccountName");
// Calculated from the two names and declared last, so it has no position in the row enum below.
const QString fDisplayTarget = QStringLiteral("DisplayTargetName");

// The list's columns by position, in the order they are declared: a row is
// written without looking each name up.
enum : int {
    // Position 0; the order must stay that of the AddField calls in CreateFields, since rows are
    // written by these numbers and not by name.
    kRowId,
    kRowPid,
    kRowType,
    kRowCritical,
    kRowRef,
    kRowDescription,
    kRowSource,
    kRowTarget,
    kRowTargetName,
    kRowStart,
    kRowStatus,
    kRowInfo,
    kRowSchedule,
    kRowTaskId,
    kRowAccountId,
    // The last written column, position 15. Fill, TakeJobs and LoadGathered use it as their upper
    // bound, so a new stored column goes before it, here and in CreateFields alike.
    kRowAccountName,
};

const QString kCalledFrom = QStringLiteral("Called from: %1\r\nError Details: %2");

// Start times that nobody chose are cut to the minute.
TDateTime NowToMinute() {
    return TdmApplicationMain::TruncateToMinute(Now());
}

// A range test over the type numbers: whatever lies between the two ends counts, while
// IsPublishType names its four types one by one.
bool IsBlogEntry(uint16_t type) {
    return type >= kKibJobPublish && type <= kKibJobDeleteKind2;
}

// These types carry a TKibRoTaskPublishBlogPostDataInfo, get ping sub-tasks and appear in the
// outbox, so a further publish type has to be added here to get all three.
bool IsPublishType(uint16_t type) {
    return type == kKibJobPublish || type == kKibJobEdit || type == kKibJobPublishKind2 ||
           type == kKibJobEditKind2;
}

// The program's own exceptions hold their message as a QString, which is taken as it is; the text
// of other exceptions is read as UTF-8.
QString ExceptionText(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->Message();
    return QString::fromUtf8(e.what());
}

// Writes into the object it is given. For a record read from the list that is the row's own object
// in data_, so the reason stays with the job after the record is gone.
void SetError(TKibRoTaskSpecializeDataInfo* data, uint8_t type, const QString& message,
              const QString& details) {
    // A bare record has no data object and simply keeps no reason.
    if (!data)
        return;
    data->ErrorType = type;
    data->ErrorKnown = true;
    data->BriefMessage = message;
    data->DetailedMessage = details;
}

// Builds the store's record of a job. The library's task id is left out, as it means something
// only while the program runs.
TJovRoTaskJobRec Stored(const TKibRoTaskTaskInfoRec& job) {
    TJovRoTaskJobRec r;
    r.JobId = job.JobID;
    r.ParentJobId = job.ParentJobID;
    r.TaskType = job.TaskType;
    r.Critical = job.Critical;
    r.ReferenceId = job.ReferenceID;
    r.Description = job.Description;
    r.SourceId = job.SourceID;
    r.TargetId = job.TargetID;
    r.TargetName = job.TargetName;
    r.StartTime = job.StartTime;
    r.Status = job.Status;
    // Without a data object the text stays empty; StoreStatus then fills it from the row before it
    // writes.
    if (job.SpecializeData)
        r.AdditionalInfo = job.SpecializeData->GetDataText();
    return r;
}

// A failed store call is logged and not raised, so the list goes on working from memory. Result 0
// means success.
void LogFailure(const char* what, const TJovExecResultRec& result) {
    if (result.Result != 0)
        qCWarning(lcTasks, "Job store: %s failed: %s", what,
                  qUtf8Printable(result.Error.ErrorMessage));
}

}  // namespace

// The number returned is also a bit position in ResumeTasksExceptCategories. Type 103 gives 1,
// type 108 gives 2, the two micro-blog types give 3 and the rest 0.
uint8_t GetTaskCategory(uint16_t TaskType) {
    if (TaskType >= 100 && TaskType <= 105)
        return 1;
    if (TaskType >= 106 && TaskType <= 110)
        return 2;
    if (TaskType == kKibJobMicroBlog || TaskType == kKibJobMicroBlogOther)
        return 3;
    return 0;
}

// Other types get no scheduler entry from InsertTaskRow or UpdateTaskData, even when their row has
// a start time.
bool IsSchedulableType(uint16_t TaskType) {
    return IsPublishType(TaskType) || TaskType == kKibJobMicroBlog;
}

// The position in the table is the status number: 4 gives "Pending", 10 gives "Canceled", and 11
// or more gives an empty string.
QString TaskStatusText(uint8_t Status) {
    static const char* const texts[] = {"None",           "In Progress", "Fail",
                                        "Success",        "Pending",     "Scheduled",
                                        "Aborted",        "Aborting",    "Ping In Progress",
                                        "Ping Completed", "Canceled"};
    return Status < std::size(texts) ? QString::fromLatin1(texts[Status]) : QString();
}

// Picks the data class by job type and fills it from the stored text. PrepareSubTasks and
// FindTaskBySubsystemTaskId find out by dynamic_cast whether a job can hold ping providers, so
// they depend on this choice. The result is not null, even when the text cannot be read.
std::unique_ptr<TKibRoTaskSpecializeDataInfo> CreateSpecializeData(uint16_t TaskType,
                                                                   const QString& Text) {
    std::unique_ptr<TKibRoTaskSpecializeDataInfo> data;
    if (IsPublishType(TaskType))
        data = std::make_unique<TKibRoTaskPublishBlogPostDataInfo>();
    else if (TaskType == kKibJobDelete || TaskType == kKibJobDeleteKind2)
        data = std::make_unique<TKibRoTaskDeleteBlogPostDataInfo>();
    else if (TaskType >= 106 && TaskType <= 110)
        data = std::make_unique<TKibRoTaskBlogPostCommentDataInfo>();
    else if (TaskType == kKibJobMicroBlog)
        data = std::make_unique<TKibRoTaskPublishMicrologPostDataInfo>();
    else
        data = std::make_unique<TKibRoTaskSpecializeDataInfo>();
    try {
        data->SetDataText(Text);
    } catch (const std::exception& e) {
        // A damaged text loses its values, not the job.
        qCWarning(lcTasks, "Job data of type %d unreadable: %s", TaskType, e.what());
    }
    return data;
}

// ---------------------------------------------------------------- scheduler

struct TKibClockSchedulerClient::TState {
    // Called on the worker thread with Mutex released, because its handler calls Remove, which
    // takes Mutex.
    TKibScheduleDueEvent OnDue;
    // Writes an entry through to the store. It runs on the thread that calls Add or Remove, after
    // Mutex has been released.
    TStore Store;
    TClock Clock;
    int IntervalMs = 60000;
    // Guards Entries, Stop and Done; the members above are set before the worker starts and then
    // only read.
    mutable std::mutex Mutex;
    // Serves both directions: the destructor wakes the worker with it, and the worker reports its
    // end.
    std::condition_variable Wake;
    // One due time for each job id; adding an id again replaces its time.
    std::map<int32_t, TDateTime> Entries;
    bool Stop = false;
    // Set as the worker leaves its loop, so the destructor can wait for it in slices and join only
    // afterwards.
    bool Done = false;
    std::thread Worker;
};

// Fills the shared state first and starts the worker last, so the thread finds the callbacks, the
// clock and the interval in place.
TKibClockSchedulerClient::TKibClockSchedulerClient(TKibScheduleDueEvent onDue, TStore store,
                                                   TClock clock, int intervalMs)
    : state_(std::make_shared<TState>()) {
    state_->OnDue = std::move(onDue);
    state_->Store = std::move(store);
    state_->Clock = clock ? std::move(clock) : TClock([] { return Now(); });
    state_->IntervalMs = intervalMs;
    state_->Worker = std::thread([this] {
        std::unique_lock lock(state_->Mutex);
        while (!state_->Stop) {
            // Any wake leads to a check, a timed one as well as an early one, which does no harm
            // since Check only compares times. Add does not wake the worker, so with the default
            // 60000 ms a job may start up to about a minute after it is due.
            state_->Wake.wait_for(lock, std::chrono::milliseconds(state_->IntervalMs));
            if (state_->Stop)
                break;
            // Check takes Mutex itself, and a std::mutex cannot be taken twice by one thread. The
            // due report may also take long, and Add and Remove must not wait for it.
            lock.unlock();
            Check();
            lock.lock();
        }
        state_->Done = true;
        state_->Wake.notify_all();
    });
}

TKibClockSchedulerClient::~TKibClockSchedulerClient() {
    {
        // The worker holds Mutex from its test of Stop until it waits, so a Stop set under the
        // same lock cannot slip in between and be missed.
        std::lock_guard lock(state_->Mutex);
        state_->Stop = true;
    }
    state_->Wake.notify_all();
    // The worker may be inside a due report that sends to the UI thread.
    WaitWithMessages(
        [this](int sliceMs) {
            std::unique_lock lock(state_->Mutex);
            return state_->Wake.wait_for(lock, std::chrono::milliseconds(sliceMs),
                                         [this] { return state_->Done; });
        },
        INFINITE);
    // Done is set by now, so the join waits only for the last few steps of the thread.
    state_->Worker.join();
}

// An empty time takes the entry out and is handed on to the store, where StoreSchedule turns it
// into a removal. The kind is not used, as this client serves one kind of entry.
void TKibClockSchedulerClient::Add(int32_t Id, uint8_t, bool Stored, TDateTime Time) {
    {
        std::lock_guard lock(state_->Mutex);
        if (IsNoDateTime(Time))
            state_->Entries.erase(Id);
        else
            state_->Entries[Id] = Time;
    }
    // Mutex is free again here. StoreSchedule takes the list's lock, and the list calls Add while
    // it holds that lock; keeping Mutex across this call would let two threads wait for each
    // other.
    if (Stored && state_->Store)
        state_->Store(Id, Time);
}

// Forgets an entry both in memory and in the store.
void TKibClockSchedulerClient::Remove(int32_t Id, uint8_t) {
    {
        std::lock_guard lock(state_->Mutex);
        // An id without an entry leaves the store untouched, so a repeated removal costs no write.
        if (state_->Entries.erase(Id) == 0)
            return;
    }
    if (state_->Store)
        state_->Store(Id, NoDateTime);
}

// Takes an entry that was read from the store, so nothing is written back.
void TKibClockSchedulerClient::Restore(int32_t Id, TDateTime Time) {
    std::lock_guard lock(state_->Mutex);
    state_->Entries[Id] = Time;
}

bool TKibClockSchedulerClient::Has(int32_t Id) const {
    std::lock_guard lock(state_->Mutex);
    return state_->Entries.count(Id) != 0;
}

// Reports the entries whose time has come, oldest first. They stay in Entries until Remove is
// called, so a job that the handler leaves alone is reported again at the next check.
void TKibClockSchedulerClient::Check() {
    const TDateTime now = state_->Clock();
    std::vector<std::pair<TDateTime, int32_t>> due;
    {
        std::lock_guard lock(state_->Mutex);
        for (const auto& [id, time] : state_->Entries)
            if (time <= now)
                due.emplace_back(time, id);
    }
    if (due.empty() || !state_->OnDue)
        return;
    // Pairs sort by time and then by id. With job 7 due at 09:58 and job 3 at 09:55, a check at
    // 10:00 reports 3 and then 7.
    std::sort(due.begin(), due.end());
    QList<int32_t> ids;
    for (const auto& entry : due)
        ids.append(entry.second);
    // Mutex was released with the block above, so the handler may remove the entries it deals
    // with.
    state_->OnDue(ids);
}

namespace {

// The job list as a client of the program's scheduler thread; its stored
// entries are written by the scheduler's own rows.
class TKibJobListSchedulerClient final : public IKibSchedulerClient {
public:
    // Turns the scheduler's task records into plain job ids and keeps their order, so the list
    // handles both kinds of scheduler client with the same event.
    TKibJobListSchedulerClient(TKibScheduler& scheduler, TKibScheduleDueEvent onDue)
        : client_(scheduler, 0, [onDue = std::move(onDue)](const TKibScheduleTaskInfoArray& tasks) {
              QList<int32_t> ids;
              for (const TKibScheduleTaskInfoRec& task : tasks)
                  ids.append(task.TaskId);
              if (onDue)
                  onDue(ids);
          }) {}

    // The flag says whether the scheduler is to store the entry too, so the list's own
    // StoreSchedule is not needed with this client.
    void Add(int32_t Id, uint8_t Kind, bool Stored, TDateTime Time) override {
        client_.Add(Id, Kind, Stored ? 1 : 0, Time);
    }
    void Remove(int32_t Id, uint8_t Kind) override { client_.Remove(Id, Kind); }
    // Loaded from the store by the scheduler already, or kept in memory.
    void Restore(int32_t Id, TDateTime Time) override { client_.Add(Id, 0, 0, Time); }

private:
    TKibSchedulerClient client_;
};

}  // namespace

namespace {

// The outbox shows a publish job as a post waiting (60), being sent (110)
// or done (160).
int16_t OutboxPostStatus(uint8_t jobStatus) {
    // A status not named here counts as waiting. A failed job therefore shows as 60, and it can in
    // fact still be resumed.
    switch (jobStatus) {
        case kKibJobInProgress:
        case kKibJobAborting:
        case kKibJobPingInProgress:
            return 110;
        case kKibJobSuccess:
        case kKibJobPingCompleted:
            return 160;
        default:
            return 60;
    }
}

// The post is identified by its job id, the same key under which the feed adds, updates and
// removes the item.
TVeyTaskInfoBlogPostRec OutboxPost(const TKibRoTaskTaskInfoRec& job) {
    TVeyTaskInfoBlogPostRec post;
    post.PostId = job.JobID;
    post.ArticleId = job.SourceID;
    post.BlogListId = job.TargetID;
    post.BlogListName = job.TargetName;
    post.PostTitle = job.Description;
    // The moment the item is made, not the start time of the job.
    post.Modified = Now();
    post.PostStatus = OutboxPostStatus(job.Status);
    return post;
}

}  // namespace

// The list observes itself to keep the outbox up to date. The outbox is asked for anew at each
// notice, so it may appear, change or be missing while the feed stays attached.
void TdmRoTaskTaskMaintenance::FeedOutbox() {
    outboxFeed_ = AddStatusObserver();
    outboxFeed_->Name = QStringLiteral("BlogOutbox");
    const auto outbox = [this]() -> TVeyTaskList* { return Outbox ? Outbox() : nullptr; };
    outboxFeed_->OnTaskAdded = [outbox](const TKibRoTaskTaskInfoRec& job) {
        if (TVeyTaskList* list = outbox(); list && IsPublishType(job.TaskType))
            list->AddTask(job.JobID, OutboxPost(job));
    };
    outboxFeed_->OnTaskChanged = [outbox](const TKibRoTaskTaskInfoRec& job) {
        TVeyTaskList* list = outbox();
        if (!list || !IsPublishType(job.TaskType))
            return;
        // A cancelled job's item left with its cancel: it never comes back
        // as a waiting post.
        if (job.Status == kKibJobAborted || job.Status == kKibJobCanceled) {
            list->RemoveByTaskId(job.JobID);
            return;
        }
        // Loading the stored jobs sends no added notice, so a loaded job may be unknown to the
        // outbox until its first change. A status that cannot be set therefore adds the item.
        if (!list->SetPostStatus(job.JobID, OutboxPostStatus(job.Status)))
            list->AddTask(job.JobID, OutboxPost(job));
    };
    outboxFeed_->OnTaskRemoved = [outbox](int32_t jobId) {
        if (TVeyTaskList* list = outbox())
            list->RemoveByTaskId(jobId);
    };
}

// ---------------------------------------------------------------- subject

class TdmRoTaskTaskMaintenance::TSubject final : public TKibSubject {
public:
    // Kind and Job are filled by the three Notify methods of the list, under its lock, just before
    // the notice goes out.
    uint8_t Kind = 0;  // 0 added, 1 changed, 2 removed
    TKibRoTaskTaskInfoRec Job;

protected:
    // Hands the prepared notice to one observer; an observer of another class is passed over.
    void Update(TKibObserver* observer) override {
        auto* o = dynamic_cast<TKibRoTaskStatusUpdateObserver*>(observer);
        if (!o)
            return;
        switch (Kind) {
            case 0:
                o->HandleAdded(Job);
                break;
            case 1:
                o->HandleChanged(Job);
                break;
            default:
                // Only the job id is filled in a removal notice, since the row and its data object
                // may be gone by then.
                o->HandleRemoved(Job.JobID);
        }
    }
};

// ---------------------------------------------------------------- the list

std::recursive_mutex& TdmRoTaskTaskMaintenance::Lock() {
    // One lock for all lists, observers and display controllers, because they all work on shared
    // rows. It is recursive as locked methods call each other: AddTask holds it while it calls
    // PrepareSubTasks and NotifyAdded, which take it again.
    static std::recursive_mutex lock;
    return lock;
}

// The stored jobs as a worker reads them, in runs that the list takes
// while the worker reads on; the list waits for each run and for the end.
struct TdmRoTaskTaskMaintenance::TPrefetch {
    // Guards Runs, Done and Result while the worker is alive.
    std::mutex Lock;
    std::condition_variable Arrived;
    std::deque<QList<TJovRoTaskStoredJobRec>> Runs;
    bool Done = false;
    // Written by the worker before Done is set and read by ReloadTasks after the join.
    TJovExecResultRec Result;
    std::thread Worker;
    // Work for the loading thread to do before it starts to take runs, so that it does not just
    // wait for the worker.
    std::function<void()> Meanwhile;
    // The worker holds a bare pointer to this object, so it must end before the members go.
    // Dropping a prefetch early therefore blocks until its read is over.
    ~TPrefetch() {
        if (Worker.joinable())
            Worker.join();
    }
    // Moves the run out of the reader's list; the reader must not count on its contents
    // afterwards.
    void Add(QList<TJovRoTaskStoredJobRec>& run) {
        {
            std::lock_guard lock(Lock);
            Runs.push_back(std::move(run));
        }
        Arrived.notify_one();
    }
    // The next run; false once the reader has ended and all were taken.
    bool Next(QList<TJovRoTaskStoredJobRec>& run) {
        // Runs are looked at after Done, so nothing is lost at the end. With two runs queued and
        // Done already set, two calls return true and the third returns false.
        std::unique_lock lock(Lock);
        Arrived.wait(lock, [this] { return Done || !Runs.empty(); });
        if (Runs.empty())
            return false;
        run = std::move(Runs.front());
        Runs.pop_front();
        return true;
    }
};

// A stored job as the list takes it: the record with its shown start,
// status and account.
struct TdmRoTaskTaskMaintenance::TGatheredJob {
    TJovRoTaskStoredJobRec Job;
    TDateTime Start = 0;
    uint8_t Status = 0;
    int32_t AccountId = 0;
    QString AccountName;

    // Every column of the row, so that one list serves row after row.
    void Fill(QVariantList& row) const {
        // Grows the list to 16 values on the first row and leaves its size alone on later ones.
        row.resize(kRowAccountName + 1);
        row[kRowId] = qint64(Job.JobId);
        row[kRowPid] = qint64(Job.ParentJobId);
        row[kRowType] = int(Job.TaskType);
        row[kRowCritical] = int(Job.Critical);
        row[kRowRef] = qint64(Job.ReferenceId);
        row[kRowDescription] = Job.Description;
        row[kRowSource] = qint64(Job.SourceId);
        row[kRowTarget] = qint64(Job.TargetId);
        // Cut to the size that CreateFields gives the column.
        row[kRowTargetName] = Job.TargetName.left(100);
        row[kRowStart] = Start;
        row[kRowStatus] = int(Status);
        row[kRowInfo] = Job.AdditionalInfo;
        // The schedule column is filled for scheduled jobs only; other rows get an empty value.
        row[kRowSchedule] = Status == kKibJobScheduled ? QVariant(Start) : QVariant();
        // No library task belongs to a job that was just loaded. It gets its id when AddTask is
        // called for the same reference and type, which goes through UpdateTaskData.
        row[kRowTaskId] = 0;
        row[kRowAccountId] = AccountId;
        row[kRowAccountName] = AccountName.left(100);
    }
};

namespace {

// The gathered jobs handed to the data set row by row, through one list.
class TGatheredJobSource final : public IRowSource {
public:
    using TJobs = std::vector<TdmRoTaskTaskMaintenance::TGatheredJob>;
    // Keeps a reference to the jobs, so their vector must outlive the source and stay unchanged
    // while the data set reads from it.
    TGatheredJobSource(QList<TSourceColumn> columns, const TJobs& jobs)
        : columns_(std::move(columns)), jobs_(jobs) {}
    [[nodiscard]] QList<TSourceColumn> Columns() const override { return columns_; }
    [[nodiscard]] bool NextRow(QVariantList& values) override {
        // The end is reported without touching the caller's values.
        if (next_ >= jobs_.size())
            return false;
        jobs_[next_++].Fill(values);
        return true;
    }

private:
    QList<TSourceColumn> columns_;
    const TJobs& jobs_;
    size_t next_ = 0;
};

}  // namespace

// One load of the stored jobs into the list.
struct TdmRoTaskTaskMaintenance::TLoad {
    // Each target's account, looked up once.
    std::map<std::pair<int32_t, uint16_t>, std::pair<int32_t, QString>> Accounts;
    // An empty list gathers every run's rows and takes them all in one load
    // at the end (LoadGathered); a list that held rows takes them row by row.
    bool FromEmpty = false;
    // Set once a run was taken, even if none of its jobs became a row. Without it LoadGathered
    // would open the data set for a read that delivered nothing.
    bool Taken = false;
    std::vector<TGatheredJob> Gathered;
    // Collected while the jobs are taken and given to the scheduler only when the rows are in the
    // list.
    QList<std::pair<int32_t, TDateTime>> Scheduled;
};

// The order of the steps matters: the fields come before the views that are cloned from them, and
// the window before the scheduler, since a due report ends in a message to that window.
TdmRoTaskTaskMaintenance::TdmRoTaskTaskMaintenance(TSchedulerFactory scheduler)
    : subject_(std::make_unique<TSubject>()) {
    CreateFields();
    window_ = std::make_unique<TMessageWindow>(
        [this](UINT msg, WPARAM w, LPARAM l) { return WndProc(msg, w, l); });
    TKibScheduleDueEvent due = [this](const QList<int32_t>& ids) { OnScheduledTasksDue(ids); };
    // A factory given by the caller comes first, then the program's scheduler, and only without
    // both does the list run a clock thread of its own.
    if (scheduler) {
        scheduler_ = scheduler(std::move(due), *this);
    } else if (TKibScheduler* program = KibScheduler()) {
        scheduler_ = std::make_unique<TKibJobListSchedulerClient>(*program, std::move(due));
    } else {
        // This client knows no store, so its entries are written through StoreSchedule.
        scheduler_ = std::make_unique<TKibClockSchedulerClient>(
            std::move(due), [this](int32_t id, TDateTime time) { StoreSchedule(id, time); });
    }
    BuildViews();
    FeedOutbox();
}

TdmRoTaskTaskMaintenance::~TdmRoTaskTaskMaintenance() {
    // Taken off while the list is still whole, since removing an observer needs the subject and
    // the lock.
    RemoveStatusObserver(outboxFeed_);
    outboxFeed_ = nullptr;
    // The scheduler's thread may be sending to the window; what it sends
    // now starts nothing.
    OnStartTask = nullptr;
    // Comes before the window goes: the scheduler's thread may be waiting in a SendMessage that
    // only a living window answers.
    scheduler_.reset();
    window_.reset();
    // The controllers' views are clones of the list's data set, so they go while it still exists.
    controllers_.clear();
    std::lock_guard lock(Lock());
    db_ = nullptr;
}

// Declares the columns of the list and of the sub-tasks. The first sixteen must follow the order
// of the row enum.
void TdmRoTaskTaskMaintenance::CreateFields() {
    TClientDataSet& d = cdsTaskList;
    d.AddField(fId, TFieldType::LargeInt);
    d.AddField(fPid, TFieldType::LargeInt);
    d.AddField(fType, TFieldType::Integer);
    d.AddField(fCritical, TFieldType::Integer);
    d.AddField(fRef, TFieldType::LargeInt);
    d.AddField(fDescription, TFieldType::String);
    d.AddField(fSource, TFieldType::LargeInt);
    d.AddField(fTarget, TFieldType::LargeInt);
    d.AddField(fTargetName, TFieldType::String, 100);
    d.AddField(fStart, TFieldType::DateTime);
    d.AddField(fStatus, TFieldType::Integer);
    d.AddField(fInfo, TFieldType::String);
    d.AddField(fSchedule, TFieldType::DateTime);
    d.AddField(fTaskId, TFieldType::Integer);
    d.AddField(fAccountId, TFieldType::Integer);
    d.AddField(fAccountName, TFieldType::String, 100);
    // Being calculated, it is not among the columns that Fill and LoadGathered supply.
    d.AddField(fDisplayTarget, TFieldType::String, 200, TFieldKind::Calculated);
    d.CreateDataSet();
    // Checks two positions in debug builds. A swap of columns that leaves both in place passes
    // unnoticed, so the enum and this list have to be compared by eye after a change.
    Q_ASSERT(d.FieldIndex(fInfo) == kRowInfo && d.FieldIndex(fAccountName) == kRowAccountName);
    // With target "News" and account "Ann" the row shows "News :: Ann"; without an account it
    // shows "News" alone.
    d.SetTableOnCalcFields([](TClientDataSet& row) {
        const QString target = row.FieldByName(fTargetName).AsString();
        const QString account = row.FieldByName(fAccountName).AsString();
        row.FieldByName(fDisplayTarget)
            .SetAsString(account.isEmpty() ? target
                                           : QStringLiteral("%1 :: %2").arg(target, account));
    });

    // Holds the pings that a publish job still waits for. These rows live in memory only and are
    // made anew by PrepareSubTasks.
    TClientDataSet& s = cdsSubTasks;
    s.AddField(QStringLiteral("ParentJobId"), TFieldType::LargeInt);
    s.AddField(QStringLiteral("SubTaskId"), TFieldType::Integer);
    s.AddField(QStringLiteral("TaskDescription"), TFieldType::String);
    s.AddField(QStringLiteral("Status"), TFieldType::Integer);
    s.AddField(QStringLiteral("TaskType"), TFieldType::Integer);
    s.AddField(QStringLiteral("TargetId"), TFieldType::Integer);
    s.AddField(QStringLiteral("TargetName"), TFieldType::String, 100);
    s.CreateDataSet();
}

void TdmRoTaskTaskMaintenance::BuildViews() {
    // The position of a filter is its meaning elsewhere: 0 unfinished blog jobs, 1 running, 2
    // failed, 3 scheduled, 4 pending. GetCounts, HasRunningPublishTask and CountWaitingTasks use
    // these numbers, so the order must not change.
    const QString filters[5] = {
        QStringLiteral("(CVKDNJ_STATUS <> %1) and (CVKDNJ_PID = 0) and (CVKDNJ_TYPE < %2)")
            .arg(kKibJobSuccess)
            .arg(kKibJobMicroBlog),
        QStringLiteral("CVKDNJ_STATUS in (%1)").arg(kKibJobInProgress),
        QStringLiteral("CVKDNJ_STATUS = %1").arg(kKibJobFail),
        QStringLiteral("(CVKDNJ_STATUS = %1) and (CVKDNJ_PID = 0)").arg(kKibJobScheduled),
        QStringLiteral("CVKDNJ_STATUS = %1").arg(kKibJobPending),
    };
    for (int i = 0; i < 5; ++i) {
        views_[i].CloneCursor(cdsTaskList, true);
        views_[i].SetFilter(filters[i]);
        views_[i].SetFiltered(true);
    }
}

// Runs on the thread that owns the window, and so brings work from the scheduler's thread over to
// the UI thread.
LRESULT TdmRoTaskTaskMaintenance::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KIB_UPDATE_TASK_DATA) {
        // A reference to the sender's record, not a copy: StartTask writes the new status back
        // into it.
        auto& job = *reinterpret_cast<TKibRoTaskTaskInfoRec*>(wParam);
        StartTask(job);
        return 0;
    }
    if (msg == kLookupPublishTarget) {
        // Fills the record of the waiting caller in place. On this thread GetPublishTarget answers
        // directly and sends no further message.
        GetPublishTarget(static_cast<int32_t>(wParam),
                         *reinterpret_cast<TKibStartTaskInfoRec*>(lParam));
        return 0;
    }
    if (msg == WM_KIB_TASK_ERROR) {
        // Owns the posted string from here on, so it is freed even though the next step throws.
        const std::unique_ptr<QString> text(reinterpret_cast<QString*>(wParam));
        throw Exception(*text);
    }
    return 0;
}

// The clock client calls this from whichever thread added or removed an entry, hence the lock. An
// empty time deletes the stored schedule.
void TdmRoTaskTaskMaintenance::StoreSchedule(int32_t JobId, TDateTime Time) {
    std::lock_guard lock(Lock());
    if (!db_)
        return;
    TJovExecResultRec result;
    if (IsNoDateTime(Time))
        db_->RemoveSchedule(JobId, kLannixScheduleKindJob, result);
    else
        db_->SetSchedule(JobId, kLannixScheduleKindJob, Time, result);
    LogFailure("schedule", result);
}

// The store may be null. The list then works in memory: store writes are skipped, new jobs get
// local ids and a load does nothing.
void TdmRoTaskTaskMaintenance::SetDBInfo(IPtr<ILannixDBInfo> info) {
    std::lock_guard lock(Lock());
    db_ = std::move(info);
}

// ---------------------------------------------------------------- rows

bool TdmRoTaskTaskMaintenance::LocateJob(int32_t JobId) {
    // On success the shared cursor stands on the job, and callers go on to read, edit or delete
    // the current row. They must hold the lock from here until they are done with it.
    return cdsTaskList.Locate(fId, qint64(JobId));
}

// Looks for id and type together; the values must come in the order of the column names.
bool TdmRoTaskTaskMaintenance::LocateTaskId(int32_t TaskId, uint16_t TaskType) {
    return cdsTaskList.Locate(fTaskId + u';' + fType, QVariantList{TaskId, int(TaskType)});
}

// Returns the data object of the current row and makes it from the stored text on first use, so
// loading many jobs does not parse each text. The object belongs to data_ and is found again by
// job id.
TKibRoTaskSpecializeDataInfo* TdmRoTaskTaskMaintenance::RowData() {
    const int32_t id = cdsTaskList.FieldByName(fId).AsInteger();
    auto it = data_.find(id);
    if (it == data_.end()) {
        auto made =
            CreateSpecializeData(static_cast<uint16_t>(cdsTaskList.FieldByName(fType).AsInteger()),
                                 cdsTaskList.FieldByName(fInfo).AsString());
        it = data_.emplace(id, std::move(made)).first;
    }
    return it->second.get();
}

// The brief message wins unless it is blank: a brief text of two spaces with the details "Timeout"
// gives "Timeout". Both blank give an empty string, and StoreStatus then writes no reason.
QString TdmRoTaskTaskMaintenance::FailureReason(const TKibRoTaskSpecializeDataInfo& Data) {
    return Data.BriefMessage.trimmed().isEmpty() ? Data.DetailedMessage.trimmed()
                                                 : Data.BriefMessage.trimmed();
}

// Records that ReadRow filled still point to this object, so none of them may use its data
// afterwards.
void TdmRoTaskTaskMaintenance::FreeRowData() {
    data_.erase(cdsTaskList.FieldByName(fId).AsInteger());
}

// Copies the current row into a record. The parent id and the critical mark are not touched and
// keep what the caller had in them. The data object is lent by the row, so the record must not
// delete it.
void TdmRoTaskTaskMaintenance::ReadRow(TKibRoTaskTaskInfoRec& Job) {
    TClientDataSet& d = cdsTaskList;
    Job.JobID = d.FieldByName(fId).AsInteger();
    Job.TaskType = static_cast<uint16_t>(d.FieldByName(fType).AsInteger());
    Job.ReferenceID = d.FieldByName(fRef).AsInteger();
    Job.Description = d.FieldByName(fDescription).AsString();
    Job.SourceID = d.FieldByName(fSource).AsInteger();
    Job.TargetID = d.FieldByName(fTarget).AsInteger();
    Job.TargetName = d.FieldByName(fTargetName).AsString();
    Job.StartTime = d.FieldByName(fStart).AsDateTime();
    Job.Status = static_cast<uint8_t>(d.FieldByName(fStatus).AsInteger());
    Job.SubSystemTaskId = d.FieldByName(fTaskId).AsInteger();
    Job.SpecializeData = RowData();
}

// Lists the rows and the removals so far for the text of a not-found error, so the message shows
// whether the job had been there at all.
QString TdmRoTaskTaskMaintenance::DumpTasks() {
    std::lock_guard lock(Lock());
    QStringList lines;
    for (int row = 0; row < cdsTaskList.RecordCount(); ++row) {
        // Reads by row number, which leaves the cursor where it stands.
        auto value = [&](const QString& name) {
            return cdsTaskList.ValueAt(row, cdsTaskList.FieldIndex(name)).toInt();
        };
        lines.append(QStringLiteral("TaskId: %1; TaskType: %2; TargetId: %3; TaskStatus: %4")
                         .arg(value(fTaskId))
                         .arg(value(fType))
                         .arg(value(fTarget))
                         .arg(value(fStatus)));
    }
    QString dump = lines.join(QStringLiteral("\r\n"));
    if (!deletedLog_.isEmpty())
        dump += QStringLiteral("[Deleted Tasks]:") + deletedLog_;
    return dump;
}

// Does not return. The lookups rely on that and read the current row right after the call.
void TdmRoTaskTaskMaintenance::RaiseNotFound(const QString& message) {
    throw Exception(message + QStringLiteral("\r\n") + DumpTasks());
}

// Notes who took a row away: 1 RemoveTaskByTaskId, 2 DeleteTask, 3 RemoveTasksOfSource, 4
// RemoveTasksOfReference, 6 RemoveTasksOfTarget, 7 RemoveCurrentTask. DeleteTask ends in
// RemoveCurrentTask, so one deletion may leave both a 2 and a 7. The log is kept in memory and
// grows with each removal.
void TdmRoTaskTaskMaintenance::AppendDeletedTaskLog(int32_t JobId, int32_t TaskId, int CallerId,
                                                    uint16_t TaskType) {
    const QString entry =
        QStringLiteral("JobId: %1 TaskId: %2 TaskType: %3 CallerId: %4 DateTime: %5")
            .arg(JobId)
            .arg(TaskId)
            .arg(TaskType)
            .arg(CallerId)
            .arg(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    if (!deletedLog_.isEmpty())
        deletedLog_ += QStringLiteral("; ");
    deletedLog_ += entry;
}

// Writes the whole record to the store and, for a failed job, its reason as well. The callers hold
// the lock, and the cursor may move to the job on the way.
void TdmRoTaskTaskMaintenance::StoreStatus(const TKibRoTaskTaskInfoRec& Job) {
    if (!db_)
        return;
    TJovRoTaskJobRec stored = Stored(Job);
    // A bare record keeps the data the row already has.
    if (!Job.SpecializeData && LocateJob(Job.JobID))
        stored.AdditionalInfo = RowData()->GetDataText();
    TJovExecResultRec result;
    db_->UpdateJob(stored, result);
    LogFailure("status", result);
    if (Job.Status != kKibJobFail)
        return;
    // The store keeps why the job failed beside its status.
    TKibRoTaskSpecializeDataInfo* data =
        Job.SpecializeData ? Job.SpecializeData : (LocateJob(Job.JobID) ? RowData() : nullptr);
    const QString reason = data ? FailureReason(*data) : QString();
    // The log names the job and the reason the user reads, never its account's keys.
    qCWarning(lcTasks, "Job %d of type %d (%s) failed: %s", Job.JobID, int(Job.TaskType),
              qPrintable(Job.TargetName), qPrintable(reason));
    if (reason.isEmpty())
        return;
    // The reason is stored by reference and type, not by job id as the rest of the record is.
    db_->SetJobStatus(Job.ReferenceID, Job.TaskType, reason, kKibJobFail, result);
    LogFailure("failure reason", result);
}

// Removes the stored job by the same pair of reference and type that AddTask uses to recognise a
// job it already has.
void TdmRoTaskTaskMaintenance::StoreDelete(int32_t ReferenceId, uint16_t TaskType) {
    if (!db_)
        return;
    TJovExecResultRec result;
    db_->DeleteJob(ReferenceId, TaskType, result);
    LogFailure("delete", result);
}

// Counts downwards, one step per call, so two local jobs do not share an id. Pings get such ids,
// and so do all jobs of a list without a store.
int32_t TdmRoTaskTaskMaintenance::NextLocalJobId() {
    return --localJobId_;
}

// Ends in one of three ways: a library task id that is already in the list raises, a job of the
// same reference and type is updated in its row, and anything else becomes a new row. The list
// takes over the data object that comes with the record.
void TdmRoTaskTaskMaintenance::AddTask(TKibRoTaskTaskInfoRec& Job) {
    std::lock_guard lock(Lock());
    // Tested before the reference, so an id in use is refused even when it comes with the same
    // job. Ids of 0 or less are not compared here.
    if (Job.SubSystemTaskId > 0 && cdsTaskList.Locate(fTaskId, Job.SubSystemTaskId)) {
        TKibRoTaskTaskInfoRec found;
        (void)FindTaskByTaskId(Job.SubSystemTaskId, Job.TaskType, found);
        throw Exception(QStringLiteral("Task Id should not be repeated.") +
                        QStringLiteral(" Repeated Id: %1; Task Type: %2; TargetId: %3; "
                                       "SourceId: %4")
                            .arg(found.SubSystemTaskId)
                            .arg(found.TaskType)
                            .arg(found.TargetID)
                            .arg(found.SourceID));
    }
    int32_t taskId = 0;
    TKibRoTaskTaskInfoRec existing;
    if (FindTaskOfReference(Job.ReferenceID, Job.TaskType, taskId, existing)) {
        Job.JobID = existing.JobID;
        // A positive task id in the row wins over the caller's: with 12 in the row and 15 in the
        // record, the job stays 12.
        if (taskId > 0)
            Job.SubSystemTaskId = taskId;
        // The row keeps its data object; the caller's one, handed over to
        // the list, gives its values and goes.
        if (Job.SpecializeData && Job.SpecializeData != existing.SpecializeData) {
            const std::unique_ptr<TKibRoTaskSpecializeDataInfo> given(Job.SpecializeData);
            existing.SpecializeData->SetDataText(given->GetDataText());
        }
        // The caller's record now points to the row's object, as its own one has just been freed.
        Job.SpecializeData = existing.SpecializeData;
        UpdateTaskData(Job);
        NotifyChanged(Job);
        return;
    }
    // A job added here is a top-level one; the filters for open and scheduled jobs look for a
    // parent id of 0.
    Job.ParentJobID = 0;
    Job.Critical = 0;
    AddTaskRow(Job, true);
    // Comes before the notice, so observers find the pings and the provider names in place.
    PrepareSubTasks(Job);
    NotifyAdded(Job);
    NotifyCounts();
}

// Adds a ping to the sub-tasks, or stores a job and puts it into the list. The job id is set in
// the caller's record either way.
void TdmRoTaskTaskMaintenance::AddTaskRow(TKibRoTaskTaskInfoRec& Job, bool TopLevel) {
    if (!TopLevel) {
        // A sub-task never reaches the store, so it takes a local id.
        Job.JobID = NextLocalJobId();
        cdsSubTasks.Append();
        cdsSubTasks.SetFieldValue(QStringLiteral("ParentJobId"), qint64(Job.ParentJobID));
        cdsSubTasks.SetFieldValue(QStringLiteral("SubTaskId"), Job.JobID);
        cdsSubTasks.SetFieldValue(QStringLiteral("TaskDescription"), Job.Description);
        cdsSubTasks.SetFieldValue(QStringLiteral("Status"), int(Job.Status));
        cdsSubTasks.SetFieldValue(QStringLiteral("TaskType"), int(Job.TaskType));
        cdsSubTasks.SetFieldValue(QStringLiteral("TargetId"), Job.TargetID);
        cdsSubTasks.SetFieldValue(QStringLiteral("TargetName"), Job.TargetName.left(100));
        cdsSubTasks.Post();
        return;
    }
    if (IsNoDateTime(Job.StartTime))
        Job.StartTime = NowToMinute();
    // Checked before anything is stored, so a refused job leaves no row.
    if (Job.SubSystemTaskId == 0)
        throw Exception(QStringLiteral("AddTaskData: ") + QStringLiteral("Task Id cannot be 0."));
    if (db_) {
        TJovExecResultRec result;
        // The store assigns the id. If it gives 0 the job is refused below and no row is made.
        Job.JobID = db_->AddJob(Stored(Job), result);
        LogFailure("add", result);
    } else {
        Job.JobID = NextLocalJobId();
    }
    if (Job.JobID == 0)
        throw Exception(QStringLiteral("AddTaskData: ") +
                        QStringLiteral("Job Id cannot be empty."));
    InsertTaskRow(Job, false);
}

// Puts the row in and settles who owns its data object. For a job that comes from the store the
// scheduler is left alone, since its entry is there already.
void TdmRoTaskTaskMaintenance::InsertTaskRow(TKibRoTaskTaskInfoRec& Job, bool FromDatabase) {
    std::unique_ptr<TKibRoTaskSpecializeDataInfo> owned;
    // A record without data gets an empty base object, so each new row has one in data_.
    if (!Job.SpecializeData)
        owned = std::make_unique<TKibRoTaskSpecializeDataInfo>();
    AppendTaskRow(Job, Job.SpecializeData ? Job.SpecializeData->GetDataText() : QString());
    if (owned) {
        // The pointer is taken before the move; moving the unique_ptr does not move the object, so
        // it stays valid.
        Job.SpecializeData = owned.get();
        // Covers the case where the map already owns this very object: resetting a unique_ptr to
        // its own pointer would delete the object and keep the dead address.
        data_[Job.JobID] = std::move(owned);
    } else if (data_.count(Job.JobID) == 0 || data_[Job.JobID].get() != Job.SpecializeData) {
        // The row takes over the object the caller made for it.
        data_[Job.JobID].reset(Job.SpecializeData);
    }
    // The entry is stored too, so the job is still due after a restart.
    if (!FromDatabase && Job.Status == kKibJobScheduled && IsSchedulableType(Job.TaskType))
        scheduler_->Add(Job.JobID, kLannixScheduleKindJob, true, Job.StartTime);
}

void TdmRoTaskTaskMaintenance::AppendTaskRow(const TKibRoTaskTaskInfoRec& Job,
                                             const QString& Info) {
    TClientDataSet& d = cdsTaskList;
    int32_t accountId = 0;
    QString accountName;
    // Asked before Append, so nothing the callback does can meet a half-filled row.
    if (GetTaskAccount)
        GetTaskAccount(Job.TargetID, Job.TaskType, accountId, accountName);
    d.Append();
    d.SetFieldValue(kRowId, qint64(Job.JobID));
    d.SetFieldValue(kRowPid, qint64(Job.ParentJobID));
    d.SetFieldValue(kRowType, int(Job.TaskType));
    d.SetFieldValue(kRowCritical, int(Job.Critical));
    d.SetFieldValue(kRowRef, qint64(Job.ReferenceID));
    d.SetFieldValue(kRowDescription, Job.Description);
    d.SetFieldValue(kRowSource, qint64(Job.SourceID));
    d.SetFieldValue(kRowTarget, qint64(Job.TargetID));
    d.SetFieldValue(kRowTargetName, Job.TargetName.left(100));
    d.SetFieldValue(kRowStart, Job.StartTime);
    d.SetFieldValue(kRowStatus, int(Job.Status));
    d.SetFieldValue(kRowSchedule,
                    Job.Status == kKibJobScheduled ? QVariant(Job.StartTime) : QVariant());
    d.SetFieldValue(kRowTaskId, Job.SubSystemTaskId);
    d.SetFieldValue(kRowInfo, Info);
    d.SetFieldValue(kRowAccountId, accountId);
    d.SetFieldValue(kRowAccountName, accountName.left(100));
    d.Post();
}

// The bookmarks are gathered first and the rows deleted afterwards, because a delete during the
// scan would shift the row numbers.
void TdmRoTaskTaskMaintenance::DeleteChildRows(int32_t JobId) {
    QList<TBookmark> rows;
    SubTasksOf(JobId, rows);
    for (const TBookmark row : rows) {
        cdsSubTasks.GotoBookmark(row);
        cdsSubTasks.Delete();
    }
}

// Adds to the list it is given without clearing it, and leaves the sub-task cursor alone.
void TdmRoTaskTaskMaintenance::SubTasksOf(int32_t JobId, QList<TBookmark>& rows) {
    const int parent = cdsSubTasks.FieldIndex(QStringLiteral("ParentJobId"));
    for (int row = 0; row < cdsSubTasks.RecordCount(); ++row)
        if (cdsSubTasks.ValueAt(row, parent).toInt() == JobId)
            rows.append(cdsSubTasks.BookmarkAt(row));
}

// Gives a publish job one ping row for each provider shown at present. Earlier pings of the job go
// first, so a second call does not double them.
void TdmRoTaskTaskMaintenance::PrepareSubTasks(TKibRoTaskTaskInfoRec& Job) {
    std::lock_guard lock(Lock());
    DeleteChildRows(Job.JobID);
    if (!IsPublishType(Job.TaskType) || !ShownPingProviders)
        return;
    const TKibRoTaskPingArray providers = ShownPingProviders();
    // Ids and names are refilled together, so the same position in both lists means the same
    // provider.
    if (auto* data = dynamic_cast<TKibRoTaskPublishBlogPostDataInfo*>(Job.SpecializeData)) {
        data->PingProviderIds.clear();
        data->PingProviderNames.clear();
        for (const TKibRoTaskPingRec& p : providers) {
            data->PingProviderIds.append(p.Id);
            data->PingProviderNames.append(p.Name);
        }
    }
    // Each of these rows keeps the job in the list after its success, until CompletePingSubTask or
    // DropSubTasks takes it away.
    for (const TKibRoTaskPingRec& p : providers) {
        TKibRoTaskTaskInfoRec ping;
        ping.ParentJobID = Job.JobID;
        ping.SubSystemTaskId = Job.SubSystemTaskId;
        ping.TaskType = kKibJobPing;
        ping.Critical = 1;
        ping.ReferenceID = p.Id;
        ping.Description = QStringLiteral("Ping ") + p.Name;
        ping.SourceID = Job.SourceID;
        // The provider's id as target is what CompletePingSubTask looks for.
        ping.TargetID = p.Id;
        ping.TargetName = p.Name;
        ping.StartTime = Now();
        ping.Status = kKibJobInProgress;
        AddTaskRow(ping, false);
    }
}

// Brings an existing row up to date with a record. It raises before any change if the job id or
// the task id is 0 or the row is missing, so a refused update leaves the row as it was.
void TdmRoTaskTaskMaintenance::UpdateTaskData(TKibRoTaskTaskInfoRec& Job) {
    if (Job.JobID == 0)
        throw Exception(QStringLiteral("UpdateTaskData: ") +
                        QStringLiteral("Job Id cannot be empty."));
    if (Job.SubSystemTaskId == 0)
        throw Exception(QStringLiteral("UpdateTaskData: ") +
                        QStringLiteral("Task Id cannot be 0."));
    if (!LocateJob(Job.JobID))
        RaiseNotFound(QStringLiteral("UpdateTaskData(Locate failed): JobId(%1)").arg(Job.JobID));
    int32_t accountId = 0;
    QString accountName;
    // The callback must leave the list's cursor alone, as Edit works on the row found just above.
    if (GetTaskAccount)
        GetTaskAccount(Job.TargetID, Job.TaskType, accountId, accountName);
    TClientDataSet& d = cdsTaskList;
    d.Edit();
    d.SetFieldValue(fDescription, Job.Description);
    uint8_t status = Job.Status;
    // A start time makes the job scheduled whatever status the record had: a pending record with a
    // start of tomorrow 09:00 becomes scheduled. Without one the status stays and the start is
    // shown as the present minute.
    if (!IsNoDateTime(Job.StartTime)) {
        d.SetFieldValue(fStart, Job.StartTime);
        d.SetFieldValue(fSchedule, Job.StartTime);
        status = kKibJobScheduled;
    } else {
        d.SetFieldValue(fStart, NowToMinute());
        d.SetFieldValue(fSchedule, QVariant());
    }
    // Written back, so the store and the notice that AddTask sends show the same status as the
    // row.
    Job.Status = status;
    d.SetFieldValue(fStatus, int(status));
    d.SetFieldValue(fTaskId, Job.SubSystemTaskId);
    d.SetFieldValue(fAccountId, accountId);
    d.SetFieldValue(fAccountName, accountName.left(100));
    d.Post();
    StoreStatus(Job);
    // An empty start time is passed on as well; in the clock client this drops the old entry, so a
    // job changed from later to now does not start a second time. NoSchedule leaves the
    // scheduler's entry as it is.
    if (IsSchedulableType(Job.TaskType) && !Job.NoSchedule)
        scheduler_->Add(Job.JobID, kLannixScheduleKindJob, true, Job.StartTime);
}

// Takes a status report: it writes the store, then the row, tells the observers and only then
// removes a finished job. Observers therefore still find the row when they hear of its end. No
// removal notice follows.
bool TdmRoTaskTaskMaintenance::UpdateTaskStatus(const TKibRoTaskTaskInfoRec& Job) {
    {
        std::lock_guard lock(Lock());
        if (!LocateJob(Job.JobID))
            throw Exception(QStringLiteral("UpdateTaskStatus cannot locate specified task: "
                                           "TaskId(%1); TaskType(%2); Status(%3)")
                                .arg(Job.SubSystemTaskId)
                                .arg(Job.TaskType)
                                .arg(Job.Status));
        StoreStatus(Job);
        cdsTaskList.Edit();
        cdsTaskList.SetFieldValue(fStatus, int(Job.Status));
        cdsTaskList.Post();
        NotifyChanged(Job);
        // An observer may have moved the shared cursor.
        if (LocateJob(Job.JobID)) {
            switch (Job.Status) {
                case kKibJobFail:
                    // A failed status stays, as a failed post does, to be
                    // resumed or deleted; the other micro-blog jobs go.
                    if (Job.TaskType == kKibJobMicroBlogOther)
                        RemoveCurrentTask(false);
                    break;
                case kKibJobSuccess: {
                    // With pings pending the row stays as it is: it never
                    // becomes a scheduled job again.
                    QList<TBookmark> pings;
                    SubTasksOf(Job.JobID, pings);
                    // The last ping has been answered, or there never was one; otherwise the row
                    // waits for a status of kKibJobPingCompleted.
                    if (pings.isEmpty())
                        RemoveCurrentTask(false);
                    break;
                }
                // Both are final, whether or not ping rows are left; RemoveCurrentTask deletes
                // those as well.
                case kKibJobAborted:
                case kKibJobPingCompleted:
                    RemoveCurrentTask(false);
                    break;
                default:
                    break;
            }
        }
    }
    // Sent after this method has released its lock, so the handler does not hold up other threads
    // because of it.
    NotifyCounts();
    return true;
}

// Sets status and text without telling the status observers and without removing the row, whatever
// the status is. An unknown job gives false and leaves ReferenceId as it was; nothing is raised.
bool TdmRoTaskTaskMaintenance::SetTaskStatusByTaskId(int32_t TaskId, uint16_t TaskType,
                                                     const QString& Text, int32_t& ReferenceId,
                                                     uint8_t Status) {
    bool found = false;
    {
        std::lock_guard lock(Lock());
        found = LocateTaskId(TaskId, TaskType);
        if (found) {
            ReferenceId = cdsTaskList.FieldByName(fRef).AsInteger();
            if (db_) {
                TJovExecResultRec result;
                db_->SetJobStatus(ReferenceId, TaskType, Text, Status, result);
                LogFailure("status text", result);
            }
            cdsTaskList.Edit();
            cdsTaskList.SetFieldValue(fStatus, int(Status));
            cdsTaskList.Post();
        }
    }
    NotifyCounts();
    return found;
}

// With NoRaise a missing job gives false and an untouched record. The start and schedule paths use
// that, since a job may be deleted between two of their steps.
bool TdmRoTaskTaskMaintenance::FindTaskById(int32_t JobId, TKibRoTaskTaskInfoRec& Job,
                                            bool NoRaise) {
    std::lock_guard lock(Lock());
    if (!LocateJob(JobId)) {
        if (NoRaise)
            return false;
        RaiseNotFound(QStringLiteral("The specified task not found! JobId: %1").arg(JobId));
    }
    ReadRow(Job);
    return true;
}

// The result can only be true, as a missing job raises.
bool TdmRoTaskTaskMaintenance::FindTaskByTaskId(int32_t TaskId, uint16_t TaskType,
                                                TKibRoTaskTaskInfoRec& Job) {
    std::lock_guard lock(Lock());
    if (!LocateTaskId(TaskId, TaskType))
        RaiseNotFound(QStringLiteral("The specified task not found! Task Id: %1; Task Type: %2")
                          .arg(TaskId)
                          .arg(TaskType));
    ReadRow(Job);
    return true;
}

// Finds a job by the library's id alone, whatever its type. For a publish job the provider lists
// are replaced by the pings still open, so the caller does not repeat those already answered.
bool TdmRoTaskTaskMaintenance::FindTaskBySubsystemTaskId(int32_t TaskId,
                                                         TKibRoTaskTaskInfoRec& Job) {
    std::lock_guard lock(Lock());
    if (!cdsTaskList.Locate(fTaskId, TaskId))
        RaiseNotFound(
            QStringLiteral("The specified task not found! Subsystem TaskId: %1").arg(TaskId));
    ReadRow(Job);
    if (auto* data = dynamic_cast<TKibRoTaskPublishBlogPostDataInfo*>(Job.SpecializeData)) {
        TKibRoTaskPingArray pings;
        GetPendingPings(pings);
        data->PingProviderIds.clear();
        data->PingProviderNames.clear();
        for (const TKibRoTaskPingRec& p : pings) {
            data->PingProviderIds.append(p.Id);
            data->PingProviderNames.append(p.Name);
        }
    }
    return true;
}

// Raises when there is no such job; FindTaskOfReference is the quiet counterpart.
bool TdmRoTaskTaskMaintenance::FindTaskByReference(uint16_t TaskType, int32_t ReferenceId,
                                                   TKibRoTaskTaskInfoRec& Job) {
    std::lock_guard lock(Lock());
    if (!cdsTaskList.Locate(fType + u';' + fRef, QVariantList{int(TaskType), qint64(ReferenceId)}))
        RaiseNotFound(QStringLiteral("The specified task not found! Ref Id: %1; Task Type: %2")
                          .arg(ReferenceId)
                          .arg(TaskType));
    ReadRow(Job);
    return true;
}

// Takes no lock, so the caller must hold it. TaskId changes only when the row has a positive id,
// which lets AddTask tell a row with a library task from one without.
bool TdmRoTaskTaskMaintenance::FindTaskOfReference(int32_t ReferenceId, uint16_t TaskType,
                                                   int32_t& TaskId, TKibRoTaskTaskInfoRec& Job) {
    if (!cdsTaskList.Locate(fRef + u';' + fType, QVariantList{qint64(ReferenceId), int(TaskType)}))
        return false;
    ReadRow(Job);
    if (Job.SubSystemTaskId > 0)
        TaskId = Job.SubSystemTaskId;
    return true;
}

// Moves the shared cursor and takes no lock, so it is not a harmless question in the middle of
// work on a row.
bool TdmRoTaskTaskMaintenance::TaskIdExists(int32_t TaskId) {
    return cdsTaskList.Locate(fTaskId, TaskId);
}

// Looks only at jobs in progress. One that is being aborted or waits for its pings does not count.
bool TdmRoTaskTaskMaintenance::HasRunningPublishTask(int32_t SourceId) {
    std::lock_guard lock(Lock());
    TClientDataSet& v = views_[1];
    const int source = v.FieldIndex(fSource);
    const int type = v.FieldIndex(fType);
    for (int row = 0; row < v.RecordCount(); ++row)
        if (v.ValueAt(row, source).toInt() == SourceId &&
            IsBlogEntry(static_cast<uint16_t>(v.ValueAt(row, type).toInt())))
            return true;
    return false;
}

// Counts the unfinished blog jobs that are not scheduled, running and failed ones included: one
// scheduled, one pending and one failed job give 2.
int32_t TdmRoTaskTaskMaintenance::CountWaitingTasks() {
    std::lock_guard lock(Lock());
    TClientDataSet& v = views_[0];
    const int status = v.FieldIndex(fStatus);
    int32_t count = 0;
    for (int row = 0; row < v.RecordCount(); ++row)
        if (v.ValueAt(row, status).toInt() != kKibJobScheduled)
            ++count;
    return count;
}

// Total covers every row, while the other numbers need not add up to it: a job being aborted, for
// example, is in none of them.
void TdmRoTaskTaskMaintenance::GetCounts(TKibRoTaskCountRec& Counts) {
    std::lock_guard lock(Lock());
    Counts.Total = cdsTaskList.RecordCount();
    Counts.InProgress = views_[1].RecordCount();
    Counts.Failed = views_[2].RecordCount();
    Counts.Scheduled = views_[3].RecordCount();
    Counts.Pending = views_[4].RecordCount();
}

// The handler runs on the thread that made the change.
void TdmRoTaskTaskMaintenance::NotifyCounts() {
    if (!OnCountsChanged)
        return;
    TKibRoTaskCountRec counts;
    GetCounts(counts);
    OnCountsChanged(counts);
}

// Works for the job under the list's cursor, so the caller must have located it. The providers are
// added to whatever the array holds.
void TdmRoTaskTaskMaintenance::GetPendingPings(TKibRoTaskPingArray& Providers) {
    QList<TBookmark> rows;
    SubTasksOf(cdsTaskList.FieldByName(fId).AsInteger(), rows);
    for (const TBookmark row : rows) {
        cdsSubTasks.GotoBookmark(row);
        if (cdsSubTasks.FieldByName(QStringLiteral("TaskType")).AsInteger() != kKibJobPing)
            continue;
        Providers.append({cdsSubTasks.FieldByName(QStringLiteral("TargetId")).AsInteger(),
                          cdsSubTasks.FieldByName(QStringLiteral("TargetName")).AsString()});
    }
}

// For an unknown job the array stays as it was.
void TdmRoTaskTaskMaintenance::GetPendingPingsOfReference(uint16_t TaskType, int32_t ReferenceId,
                                                          TKibRoTaskPingArray& Providers) {
    std::lock_guard lock(Lock());
    if (cdsTaskList.Locate(fType + u';' + fRef, QVariantList{int(TaskType), qint64(ReferenceId)}))
        GetPendingPings(Providers);
}

// Reports the outcome of one ping and takes its row away. False means that no job has this source
// and target; a job without such a ping gives true. The job itself stays even after its last ping,
// until UpdateTaskStatus hears kKibJobPingCompleted.
bool TdmRoTaskTaskMaintenance::CompletePingSubTask(int32_t SourceId, int32_t TargetId,
                                                   const TKibErrorInfoRec& Error, uint8_t Status,
                                                   int32_t ProviderId) {
    {
        std::lock_guard lock(Lock());
        if (!cdsTaskList.Locate(fSource + u';' + fTarget,
                                QVariantList{qint64(SourceId), qint64(TargetId)}))
            return false;
        TKibRoTaskTaskInfoRec parent;
        ReadRow(parent);
        QList<TBookmark> rows;
        SubTasksOf(parent.JobID, rows);
        for (const TBookmark row : rows) {
            cdsSubTasks.GotoBookmark(row);
            if (cdsSubTasks.FieldByName(QStringLiteral("TargetId")).AsInteger() != ProviderId)
                continue;
            TKibRoTaskTaskInfoRec ping;
            ping.JobID = cdsSubTasks.FieldByName(QStringLiteral("SubTaskId")).AsInteger();
            ping.ParentJobID = parent.JobID;
            ping.SubSystemTaskId = parent.SubSystemTaskId;
            ping.TaskType = kKibJobPing;
            ping.Critical = 1;
            ping.ReferenceID = TargetId;
            ping.Description =
                cdsSubTasks.FieldByName(QStringLiteral("TaskDescription")).AsString();
            ping.SourceID = parent.SourceID;
            ping.TargetID = ProviderId;
            ping.TargetName = cdsSubTasks.FieldByName(QStringLiteral("TargetName")).AsString();
            ping.Status = Status;
            // Lives only to the end of this step, so an observer must copy the error and not keep
            // the pointer.
            std::unique_ptr<TKibRoTaskSpecializeDataInfo> error;
            if (Status == kKibJobFail) {
                error = std::make_unique<TKibRoTaskSpecializeDataInfo>();
                error->ErrorType = Error.ErrorType;
                error->ErrorKnown = Error.IsKnown;
                error->BriefMessage = Error.Message;
                error->DetailedMessage = Error.Details;
                ping.SpecializeData = error.get();
            }
            // Sent while the ping row still exists; observers recognise the job by ParentJobID.
            NotifyChanged(ping);
            // An observer may have moved the sub-task cursor, and the delete must hit this ping.
            cdsSubTasks.GotoBookmark(row);
            cdsSubTasks.Delete();
            break;
        }
    }
    NotifyCounts();
    return true;
}

// Removes the job under the cursor from data_, the store, the sub-tasks and the list. It sends no
// notice; that is left to the caller.
void TdmRoTaskTaskMaintenance::RemoveCurrentTask(bool Unschedule) {
    // The keys are read first, because the steps below need them after the data object is gone.
    const int32_t jobId = cdsTaskList.FieldByName(fId).AsInteger();
    const int32_t taskId = cdsTaskList.FieldByName(fTaskId).AsInteger();
    const auto type = static_cast<uint16_t>(cdsTaskList.FieldByName(fType).AsInteger());
    const int32_t ref = cdsTaskList.FieldByName(fRef).AsInteger();
    if (Unschedule)
        scheduler_->Remove(jobId, kLannixScheduleKindJob);
    FreeRowData();
    StoreDelete(ref, type);
    DeleteChildRows(jobId);
    AppendDeletedTaskLog(jobId, taskId, 7, type);
    // Located again, so the delete cannot hit another row if the cursor has moved.
    if (LocateJob(jobId))
        cdsTaskList.Delete();
}

// The common tail of the removals that log their own caller id.
void TdmRoTaskTaskMaintenance::DeleteRowOfCursor(int callerId) {
    // Leaves the scheduler alone and sends no notice; both are up to the callers.
    const int32_t jobId = cdsTaskList.FieldByName(fId).AsInteger();
    const auto type = static_cast<uint16_t>(cdsTaskList.FieldByName(fType).AsInteger());
    AppendDeletedTaskLog(jobId, cdsTaskList.FieldByName(fTaskId).AsInteger(), callerId, type);
    FreeRowData();
    StoreDelete(cdsTaskList.FieldByName(fRef).AsInteger(), type);
    DeleteChildRows(jobId);
    if (LocateJob(jobId))
        cdsTaskList.Delete();
}

// Removes a job by library id and type and hands back its reference. The job id is kept from
// before the delete, as the notice needs it when the row is gone.
bool TdmRoTaskTaskMaintenance::RemoveTaskByTaskId(int32_t TaskId, uint16_t TaskType,
                                                  bool Unschedule, int32_t& ReferenceId) {
    {
        std::lock_guard lock(Lock());
        if (!LocateTaskId(TaskId, TaskType))
            RaiseNotFound(QStringLiteral("The specified task not found! Task Id: %1; Task Type: %2")
                              .arg(TaskId)
                              .arg(TaskType));
        const int32_t jobId = cdsTaskList.FieldByName(fId).AsInteger();
        ReferenceId = cdsTaskList.FieldByName(fRef).AsInteger();
        if (Unschedule)
            scheduler_->Remove(jobId, kLannixScheduleKindJob);
        DeleteRowOfCursor(1);
        NotifyRemoved(jobId);
    }
    NotifyCounts();
    return true;
}

// Removes a job for good, whether it runs or waits; an unknown id raises.
bool TdmRoTaskTaskMaintenance::DeleteTask(int32_t JobId, bool Unschedule) {
    {
        std::lock_guard lock(Lock());
        TKibRoTaskTaskInfoRec job;
        if (!LocateJob(JobId))
            RaiseNotFound(QStringLiteral("The specified task not found! JobId: %1").arg(JobId));
        ReadRow(job);
        // A running job's library task goes first, so it cannot finish into
        // a row that is gone.
        if ((job.Status == kKibJobInProgress || job.Status == kKibJobAborting ||
             job.Status == kKibJobPingInProgress) &&
            job.SubSystemTaskId > 0)
            NotifyAbort(job);
        if (Unschedule)
            scheduler_->Remove(JobId, kLannixScheduleKindJob);
        AppendDeletedTaskLog(JobId, job.SubSystemTaskId, 2, job.TaskType);
        // NotifyAbort calls out of the list, and what it sets off may already have removed the row
        // or moved the cursor.
        if (LocateJob(JobId))
            RemoveCurrentTask(false);
        NotifyRemoved(JobId);
    }
    NotifyCounts();
    return true;
}

// Removes the one row it locates; AddTask keeps a single row for a reference and type.
bool TdmRoTaskTaskMaintenance::RemoveTasksOfReference(uint16_t TaskType, int32_t ReferenceId,
                                                      bool Unschedule) {
    {
        std::lock_guard lock(Lock());
        if (!cdsTaskList.Locate(fType + u';' + fRef,
                                QVariantList{int(TaskType), qint64(ReferenceId)}))
            RaiseNotFound(QStringLiteral("The specified task not found! Ref Id: %1; Task Type: %2")
                              .arg(ReferenceId)
                              .arg(TaskType));
        const int32_t jobId = cdsTaskList.FieldByName(fId).AsInteger();
        if (Unschedule)
            scheduler_->Remove(jobId, kLannixScheduleKindJob);
        DeleteRowOfCursor(4);
        NotifyRemoved(jobId);
    }
    NotifyCounts();
    return true;
}

// Removes the blog jobs of one source and reports only the new counts. The scheduler is not told:
// an entry that is left over finds no row when it comes due, and ResumeScheduledTasks drops it.
void TdmRoTaskTaskMaintenance::RemoveTasksOfSource(int32_t SourceId) {
    {
        std::lock_guard lock(Lock());
        cdsTaskList.DisableControls();
        const int source = cdsTaskList.FieldIndex(fSource);
        const int type = cdsTaskList.FieldIndex(fType);
        // Goes backwards, so a delete does not shift the rows still to be looked at: taking out
        // row 3 leaves rows 0 to 2 where they were.
        for (int row = cdsTaskList.RecordCount() - 1; row >= 0; --row) {
            if (cdsTaskList.ValueAt(row, source).toInt() != SourceId ||
                !IsBlogEntry(static_cast<uint16_t>(cdsTaskList.ValueAt(row, type).toInt())))
                continue;
            cdsTaskList.GotoBookmark(cdsTaskList.BookmarkAt(row));
            DeleteRowOfCursor(3);
        }
        cdsTaskList.EnableControls();
    }
    NotifyCounts();
}

void TdmRoTaskTaskMaintenance::RemoveTasksOfTarget(int32_t TargetId) {
    {
        std::lock_guard lock(Lock());
        cdsTaskList.DisableControls();
        // Searches afresh after each delete until no row is left, so the loop ends only because
        // DeleteRowOfCursor really takes the found row away.
        while (cdsTaskList.Locate(fTarget, qint64(TargetId)))
            DeleteRowOfCursor(6);
        cdsTaskList.EnableControls();
    }
    NotifyCounts();
}

// Each row holds a copy of its account's name, so a new name has to be written into every row of
// the account. The store is not touched, as the name is not part of the stored job.
void TdmRoTaskTaskMaintenance::UpdateAccountName(int32_t AccountId, const QString& Name) {
    std::lock_guard lock(Lock());
    cdsTaskList.DisableControls();
    const int account = cdsTaskList.FieldIndex(fAccountId);
    for (int row = 0; row < cdsTaskList.RecordCount(); ++row) {
        if (cdsTaskList.ValueAt(row, account).toInt() != AccountId)
            continue;
        cdsTaskList.GotoBookmark(cdsTaskList.BookmarkAt(row));
        cdsTaskList.Edit();
        cdsTaskList.SetFieldValue(fAccountName, Name.left(100));
        cdsTaskList.Post();
    }
    cdsTaskList.EnableControls();
}

// With its pings gone, the job's row leaves the list at its next success report.
void TdmRoTaskTaskMaintenance::DropSubTasks(int32_t JobId) {
    std::lock_guard lock(Lock());
    DeleteChildRows(JobId);
}

// Loads under the lock, so no other thread sees half a list. Once it has run, PrefetchTasks does
// nothing more.
void TdmRoTaskTaskMaintenance::LoadTasks() {
    std::lock_guard lock(Lock());
    ReloadTasks();
    loaded_ = true;
}

// Starts reading the stored jobs on a worker thread, so that a later LoadTasks finds them partly
// or wholly read. It does nothing without a reader or after the list was loaded.
void TdmRoTaskTaskMaintenance::PrefetchTasks(TJobReader Read, std::function<void()> Meanwhile) {
    std::lock_guard lock(Lock());
    if (!Read || loaded_)
        return;
    // A read of an earlier sign-in is waited for and dropped.
    prefetch_.reset();
    auto prefetch = std::make_unique<TPrefetch>();
    // The worker gets the plain address. The object stays in place on the heap when its unique_ptr
    // moves, and its destructor waits for the thread.
    TPrefetch* into = prefetch.get();
    into->Meanwhile = std::move(Meanwhile);
    // The reader (and the store root it holds) ends on the worker.
    into->Worker = std::thread([into, read = std::move(Read)]() mutable {
        TJovExecResultRec result;
        // An exception that left the thread would end the program, so it becomes a failed result
        // and ReloadTasks reads again by itself.
        try {
            read([into](QList<TJovRoTaskStoredJobRec>& jobs) { into->Add(jobs); }, result);
        } catch (const std::exception& e) {
            result.Result = 1;
            result.Error.ErrorMessage = ExceptionText(e);
        }
        // Releases the reader before Done is reported, so what it held is free when the loading
        // thread goes on.
        read = nullptr;
        {
            // Result and Done change under one lock, so whoever sees Done finds the result
            // complete.
            std::lock_guard done(into->Lock);
            into->Result = result;
            into->Done = true;
        }
        into->Arrived.notify_one();
    });
    prefetch_ = std::move(prefetch);
}

// Turns stored jobs into rows, with the status and start they have after a restart. The jobs are
// moved from, so the caller's lists are used up.
void TdmRoTaskTaskMaintenance::TakeJobs(TLoad& Load, QList<TJovRoTaskStoredJobRec>& Jobs) {
    std::vector<TGatheredJob> ownRows;
    std::vector<TGatheredJob>& rows = Load.FromEmpty ? Load.Gathered : ownRows;
    for (TJovRoTaskStoredJobRec& job : Jobs) {
        // These do not survive a restart: a job that only waited for pings, the other micro-blog
        // jobs, and a status that was not scheduled. They are deleted from the store instead of
        // being loaded.
        if (job.Status == kKibJobPingInProgress || job.TaskType == kKibJobMicroBlogOther ||
            (job.TaskType == kKibJobMicroBlog && job.Status != kKibJobScheduled)) {
            StoreDelete(job.ReferenceId, job.TaskType);
            continue;
        }
        TDateTime start = job.StartTime;
        uint8_t status = job.Status;
        // The program ended while the job ran, so it waits to be resumed, and a schedule entry it
        // may have is not restored.
        if (job.Status == kKibJobInProgress) {
            status = kKibJobPending;
        } else if (IsNoDateTime(job.ScheduleTime)) {
            // A scheduled job whose entry is gone waits for the user.
            status = job.Status == kKibJobScheduled ? uint8_t(kKibJobPending) : job.Status;
        } else {
            // An existing entry decides both status and start: a job stored as failed with an
            // entry for 09:00 comes back as scheduled for 09:00.
            status = kKibJobScheduled;
            start = job.ScheduleTime;
            Load.Scheduled.append({job.JobId, start});
        }
        // Asks once for each pair of target and type; later jobs of the pair reuse the answer,
        // which may be empty.
        const auto [account, added] = Load.Accounts.try_emplace({job.TargetId, job.TaskType});
        if (added && GetTaskAccount)
            GetTaskAccount(job.TargetId, job.TaskType, account->second.first,
                           account->second.second);
        // The row keeps the text it was stored with; its data object is
        // read from it when a job first needs it, not for every job now.
        data_.erase(job.JobId);
        TGatheredJob& row = rows.emplace_back();
        // Empties the stored record, so everything read from it has to be read above this step.
        row.Job = std::move(job);
        row.Start = start;
        row.Status = status;
        row.AccountId = account->second.first;
        row.AccountName = account->second.second;
    }
    // A list that held rows must keep them, so the new ones are appended singly.
    if (!Load.FromEmpty) {
        QVariantList values;
        for (const TGatheredJob& row : ownRows) {
            row.Fill(values);
            cdsTaskList.Append();
            for (int i = 0; i <= kRowAccountName; ++i)
                cdsTaskList.SetFieldValue(i, values.at(i));
            cdsTaskList.Post();
        }
    }
    Load.Taken = true;
}

// Loads the gathered rows in one go. It does nothing for a list that held rows, which TakeJobs has
// already extended, or when no run was taken.
void TdmRoTaskTaskMaintenance::LoadGathered(TLoad& Load) {
    if (!Load.FromEmpty || !Load.Taken)
        return;
    QList<TSourceColumn> columns;
    // Stops before the calculated column, which the source does not deliver.
    for (int i = 0; i <= kRowAccountName; ++i) {
        const TFieldDef& def = cdsTaskList.FieldDef(i);
        columns.append({def.Name, def.DataType, def.Size});
    }
    TGatheredJobSource source(std::move(columns), Load.Gathered);
    cdsTaskList.Open(source);
    // Cleared only after Open has read the rows through the source's reference.
    Load.Gathered.clear();
}

// Fills the list from the prefetched runs or, when there are none or their read failed, straight
// from the store. Without a store it returns at once and leaves a prefetch waiting.
void TdmRoTaskTaskMaintenance::ReloadTasks() {
    if (!db_)
        return;
    // The views over the list and the grids on them hear of the load once,
    // when it ends, not once per job.
    std::vector<TClientDataSet*> shown;
    for (TClientDataSet& view : views_)
        shown.push_back(&view);
    for (const auto& controller : controllers_)
        shown.push_back(&controller->View());
    // Switches the views back on in its destructor, so they recover even if the load throws.
    struct TQuiet {
        const std::vector<TClientDataSet*>& sets;
        explicit TQuiet(const std::vector<TClientDataSet*>& s) : sets(s) {
            for (TClientDataSet* set : sets)
                set->DisableControls();
        }
        ~TQuiet() {
            for (TClientDataSet* set : sets)
                set->EnableControls();
        }
    } quiet{shown};
    cdsTaskList.DisableControls();
    TLoad load;
    // Noted before the first run is taken, because it decides whether rows are gathered or
    // appended.
    load.FromEmpty = cdsTaskList.IsEmpty();
    bool read = false;
    // The worker's runs are taken while it reads on; a list that held rows
    // takes them only once the whole read succeeded.
    if (const std::unique_ptr<TPrefetch> prefetched = std::move(prefetch_)) {
        QList<QList<TJovRoTaskStoredJobRec>> held;
        QList<TJovRoTaskStoredJobRec> run;
        // The wait for the worker is idle time of the start.
        if (prefetched->Meanwhile) {
            // A failure of this side work is logged and does not keep the jobs from loading.
            try {
                prefetched->Meanwhile();
            } catch (const std::exception& e) {
                qCWarning(lcTasks, "Work beside the job read failed: %s", e.what());
            }
        }
        // Ends only when the worker is done and its last run has been taken.
        while (prefetched->Next(run)) {
            if (load.FromEmpty)
                TakeJobs(load, run);
            else
                held.append(std::move(run));
        }
        prefetched->Worker.join();
        read = prefetched->Result.Result == 0;
        if (read) {
            for (QList<TJovRoTaskStoredJobRec>& jobs : held)
                TakeJobs(load, jobs);
            LoadGathered(load);
        } else {
            // The rows gathered so far were never loaded.
            LogFailure("read ahead", prefetched->Result);
            // Starts the fallback read from nothing, so jobs from the broken read do not appear
            // twice.
            load = TLoad{};
            load.FromEmpty = cdsTaskList.IsEmpty();
        }
    }
    if (!read) {
        // Taken once the read has ended: taking writes through the same store
        // session, which the read holds.
        QList<QList<TJovRoTaskStoredJobRec>> runs;
        TJovExecResultRec result;
        db_->ReadJobs(
            [&runs](QList<TJovRoTaskStoredJobRec>& jobs) { runs.append(std::move(jobs)); }, result);
        LogFailure("load", result);
        for (QList<TJovRoTaskStoredJobRec>& jobs : runs)
            TakeJobs(load, jobs);
        LoadGathered(load);
    }
    // Comes after the rows are in, so a job that is due at once is found in the list and not
    // dropped as unknown.
    for (const auto& [id, time] : std::as_const(load.Scheduled))
        scheduler_->Restore(id, time);
    cdsTaskList.EnableControls();
}

// ---------------------------------------------------------------- notices

void TdmRoTaskTaskMaintenance::NotifyAdded(const TKibRoTaskTaskInfoRec& Job) {
    std::lock_guard lock(Lock());
    subject_->Kind = 0;
    subject_->Job = Job;
    subject_->Notify();
}

void TdmRoTaskTaskMaintenance::NotifyChanged(const TKibRoTaskTaskInfoRec& Job) {
    std::lock_guard lock(Lock());
    subject_->Kind = 1;
    subject_->Job = Job;
    subject_->Notify();
}

void TdmRoTaskTaskMaintenance::NotifyRemoved(int32_t JobId) {
    std::lock_guard lock(Lock());
    subject_->Kind = 2;
    // An empty record, so no pointer to a freed data object travels with the notice.
    subject_->Job = TKibRoTaskTaskInfoRec{};
    subject_->Job.JobID = JobId;
    subject_->Notify();
}

// The observer stays valid until the caller returns it through RemoveStatusObserver, which also
// deletes it. Its retry and cancel calls lead back to this list, so it must not be used after the
// list is gone.
TKibRoTaskStatusUpdateObserver* TdmRoTaskTaskMaintenance::AddStatusObserver() {
    auto* observer = new TKibRoTaskStatusUpdateObserver(*this);
    observer->retry_ = [this](int32_t id) { ResumeTask(id); };
    observer->cancel_ = [this](int32_t id) { AbortTaskById(id); };
    std::lock_guard lock(Lock());
    subject_->Attach(observer);
    return observer;
}

void TdmRoTaskTaskMaintenance::RemoveStatusObserver(TKibRoTaskStatusUpdateObserver* Observer) {
    if (!Observer)
        return;
    {
        std::lock_guard lock(Lock());
        Observer->retry_ = nullptr;
        // Detached under the lock, so no notice is under way to it on another thread when it is
        // deleted.
        subject_->Detach(Observer);
    }
    delete Observer;
}

// The list owns the controller and the caller only borrows it, until RemoveDisplayController or
// the end of the list.
TKibTaskManagerDisplayDataController* TdmRoTaskTaskMaintenance::CreateDisplayController() {
    auto controller = std::make_unique<TKibTaskManagerDisplayDataController>(*this);
    controller->cancel_ = [this](int32_t id) { AbortTaskById(id); };
    controller->retry_ = [this](const QList<int32_t>& ids) { ResumeTasks(ids); };
    controllers_.push_back(std::move(controller));
    return controllers_.back().get();
}

// Deletes the controller with its entry; a pointer that is not in the list changes nothing.
void TdmRoTaskTaskMaintenance::RemoveDisplayController(
    TKibTaskManagerDisplayDataController* Controller) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
        if (it->get() == Controller) {
            controllers_.erase(it);
            return;
        }
}

// ---------------------------------------------------------------- start and cancel

void TdmRoTaskTaskMaintenance::StartTask(TKibRoTaskTaskInfoRec& Job) {
    // Without a handler the job keeps its status; the destructor uses this to make late messages
    // harmless.
    if (!OnStartTask)
        return;
    {
        // A start may come from a record taken before the user cancelled or
        // another start ran: only a job that still waits is started.
        std::lock_guard lock(Lock());
        TKibRoTaskTaskInfoRec row;
        if (!FindTaskById(Job.JobID, row, true) || row.Status == kKibJobInProgress ||
            row.Status == kKibJobAborting || row.Status == kKibJobPingInProgress) {
            qCDebug(lcTasks, "Job %d: start dropped, the job is gone or running", Job.JobID);
            return;
        }
    }
    try {
        // Called without a lock of this method, so other threads can use the list while the job is
        // being started.
        OnStartTask(Job);
    } catch (const std::exception& e) {
        // The job shows why it did not start and waits to be retried.
        const QString reason = ExceptionText(e);
        qCWarning(lcTasks, "Job %d did not start: %s", Job.JobID, qUtf8Printable(reason));
        std::lock_guard lock(Lock());
        TKibRoTaskTaskInfoRec row;
        if (!FindTaskById(Job.JobID, row, true))
            return;
        // Goes into the row's own data object, where FailureReason finds it later.
        SetError(row.SpecializeData, 0, reason, reason);
        row.Status = kKibJobFail;
        if (db_) {
            TJovExecResultRec result;
            db_->SetJobStatus(row.ReferenceID, row.TaskType, reason, kKibJobFail, result);
            LogFailure("start failure", result);
        }
        (void)UpdateTaskStatus(row);
        return;
    }
    std::lock_guard lock(Lock());
    // Read afresh, because the handler may have changed the row or removed the job; a job that is
    // gone is not marked as running.
    TKibRoTaskTaskInfoRec row;
    if (!FindTaskById(Job.JobID, row, true))
        return;
    // Stored as running, so a program stopped now finds it pending.
    row.Status = kKibJobInProgress;
    Job.Status = kKibJobInProgress;
    StoreStatus(row);
    if (LocateJob(row.JobID)) {
        cdsTaskList.Edit();
        cdsTaskList.SetFieldValue(fStatus, int(kKibJobInProgress));
        // The planned time has passed, so the row no longer shows a schedule.
        cdsTaskList.SetFieldValue(fSchedule, QVariant());
        cdsTaskList.Post();
    }
    NotifyChanged(row);
}

// Looks up a blog on the UI thread. From another thread the call goes through the window and
// waits, so the caller must not hold the list's lock: the UI thread needs it to answer. Without a
// lookup handler only the blog id is filled.
void TdmRoTaskTaskMaintenance::GetPublishTarget(int32_t BlogId, TKibStartTaskInfoRec& Target) {
    if (window_ && QThread::currentThread() != window_->thread()) {
        // No lock is held while the UI thread answers.
        (void)SendMessage(Handle(), kLookupPublishTarget, static_cast<WPARAM>(BlogId),
                          reinterpret_cast<LPARAM>(&Target));
        return;
    }
    std::lock_guard lock(Lock());
    Target = TKibStartTaskInfoRec{};
    Target.BlogId = BlogId;
    if (GetPublishTargetInfo)
        GetPublishTargetInfo(BlogId, Target);
}

// Runs on the scheduler's thread. Each report replaces the list of due jobs.
void TdmRoTaskTaskMaintenance::OnScheduledTasksDue(const QList<int32_t>& Ids) {
    {
        std::lock_guard lock(Lock());
        dueJobs_ = Ids;
    }
    ResumeScheduledTasks();
}

// Works in two passes: it collects the due jobs and their blogs first, then starts them one after
// the other on the UI thread. A lookup that fails in the first pass therefore starts none of them.
void TdmRoTaskTaskMaintenance::ResumeScheduledTasks() {
    QList<int32_t> due;
    {
        std::lock_guard lock(Lock());
        // Copied, so the lock is free during the messages to the UI thread, which takes the same
        // lock in StartTask.
        due = dueJobs_;
    }
    QList<TKibStartTaskInfoRec> targets;
    TKibRoTaskTaskInfoArray jobs;
    int32_t current = 0;
    try {
        for (const int32_t id : due) {
            current = id;
            TKibRoTaskTaskInfoRec job;
            // The job was deleted after it was scheduled; its entry goes too, or it would be
            // reported again.
            if (!FindTaskById(id, job, true)) {
                scheduler_->Remove(id, kLannixScheduleKindJob);
                continue;
            }
            if (job.Status == kKibJobInProgress)
                continue;
            if (IsBlogEntry(job.TaskType)) {
                // One lookup serves all jobs of a blog: due jobs for blogs 5, 5 and 8 ask twice.
                const bool known = std::any_of(targets.begin(), targets.end(), [&](const auto& t) {
                    return t.BlogId == job.TargetID;
                });
                if (!known) {
                    TKibStartTaskInfoRec target;
                    GetPublishTarget(job.TargetID, target);
                    targets.append(target);
                }
            }
            jobs.append(job);
        }
    } catch (const std::exception& e) {
        // Only the job that caused the error loses its entry; otherwise it would stop the others
        // at every report. Those keep theirs and come up again.
        scheduler_->Remove(current, kLannixScheduleKindJob);
        // This is the scheduler's thread, where nobody would catch the error; the posted text is
        // raised on the UI thread instead.
        auto* text =
            new QString(kCalledFrom.arg(QStringLiteral("ResumeScheduledTasks"), ExceptionText(e)));
        // A message that could not be posted has no receiver to free the text.
        if (!PostMessage(Handle(), WM_KIB_TASK_ERROR, reinterpret_cast<WPARAM>(text)))
            delete text;
        return;
    }
    for (TKibRoTaskTaskInfoRec& job : jobs) {
        // Removed before the start, so a later check does not report the job again while it is
        // starting.
        scheduler_->Remove(job.JobID, kLannixScheduleKindJob);
        TKibStartTaskInfoRec start;
        for (const TKibStartTaskInfoRec& t : targets)
            if (t.BlogId == job.TargetID)
                start = t;
        if (job.TaskType == kKibJobMicroBlog)
            start.MicroBlogTargetId = job.TargetID;
        (void)SendMessage(Handle(), WM_KIB_UPDATE_TASK_DATA, reinterpret_cast<WPARAM>(&job),
                          reinterpret_cast<LPARAM>(&start));
    }
    if (!jobs.isEmpty()) {
        std::lock_guard lock(Lock());
        dueJobs_.clear();
    }
}

// Starts jobs at the user's wish. All ids are looked up before the first start, so an unknown one
// raises while nothing has begun. The step numbers serve only the error text at the end.
void TdmRoTaskTaskMaintenance::ResumeTasks(const QList<int32_t>& Ids) {
    int step = 1;
    int index = 0;
    try {
        QList<TKibStartTaskInfoRec> targets;
        QList<int32_t> articles;
        TKibRoTaskTaskInfoArray jobs;
        for (index = 0; index < Ids.size(); ++index) {
            step = 2;
            TKibRoTaskTaskInfoRec job;
            (void)FindTaskById(Ids[index], job);
            step = 3;
            // These run, stop or wait for their own time already; the others, failed ones
            // included, may start.
            if (job.Status == kKibJobInProgress || job.Status == kKibJobScheduled ||
                job.Status == kKibJobAborting)
                continue;
            step = 4;
            TKibStartTaskInfoRec target;
            GetPublishTarget(job.TargetID, target);
            targets.append(target);
            step = 5;
            articles.append(job.SourceID);
            jobs.append(job);
            step = 6;
        }
        if (jobs.isEmpty())
            return;
        step = 7;
        // Asked once for all jobs together, and a refusal starts none of them.
        if (ConfirmResumeTargets && !ConfirmResumeTargets(targets, articles))
            return;
        step = 8;
        for (index = 0; index < jobs.size(); ++index) {
            step = 9;
            TKibStartTaskInfoRec start;
            for (const TKibStartTaskInfoRec& t : targets)
                if (t.BlogId == jobs[index].TargetID)
                    start = t;
            step = 10;
            (void)SendMessage(Handle(), WM_KIB_UPDATE_TASK_DATA,
                              reinterpret_cast<WPARAM>(&jobs[index]),
                              reinterpret_cast<LPARAM>(&start));
        }
        step = 11;
    } catch (const std::exception& e) {
        // Step and index show where it broke off: if the third id is unknown, the text ends with
        // Callstack Id 2 and JobCounter 2, as the index counts from 0.
        throw Exception(kCalledFrom.arg(QStringLiteral("ResumeTasks"), ExceptionText(e)) +
                        QStringLiteral("(Callstack Id: %1; JobCounter: %2; TotalJob: %3)")
                            .arg(step)
                            .arg(index)
                            .arg(Ids.size()));
    }
}

void TdmRoTaskTaskMaintenance::ResumeTask(int32_t JobId) {
    ResumeTasks({JobId});
}

// Categories is a mask with one bit per category number. The value 8 has bit 3 set and leaves out
// the micro-blog jobs; 2 leaves out the types 100 to 105. Jobs of category 0 are resumed whatever
// the mask says.
void TdmRoTaskTaskMaintenance::ResumeTasksExceptCategories(uint8_t Categories) {
    QList<int32_t> ids;
    {
        std::lock_guard lock(Lock());
        const int type = cdsTaskList.FieldIndex(fType);
        const int id = cdsTaskList.FieldIndex(fId);
        for (int row = 0; row < cdsTaskList.RecordCount(); ++row) {
            const uint8_t category =
                GetTaskCategory(static_cast<uint16_t>(cdsTaskList.ValueAt(row, type).toInt()));
            if (category == 0 || (Categories & (1u << category)) == 0)
                ids.append(cdsTaskList.ValueAt(row, id).toInt());
        }
    }
    // Called with the lock released, since it asks for confirmation and sends messages.
    ResumeTasks(ids);
}

void TdmRoTaskTaskMaintenance::NotifyAbort(const TKibRoTaskTaskInfoRec& Job) {
    if (OnAbortTask)
        OnAbortTask(Job);
}

// A running job is only asked to stop and keeps its row as aborting until the final status
// arrives. Any other job is cancelled on the spot, together with its schedule.
void TdmRoTaskTaskMaintenance::AbortTask(TKibRoTaskTaskInfoRec& Job) {
    {
        std::lock_guard lock(Lock());
        if (Job.Status == kKibJobInProgress) {
            Job.Status = kKibJobAborting;
            SetError(Job.SpecializeData, 4, QStringLiteral("Canceling task..."),
                     QStringLiteral("Canceling task..."));
            (void)UpdateTaskStatus(Job);
            // Comes after the status change: if the library reports the end from within this call,
            // that final status is not overwritten by "aborting".
            NotifyAbort(Job);
        } else {
            Job.Status = kKibJobCanceled;
            SetError(Job.SpecializeData, 4, QStringLiteral("Task aborted."),
                     QStringLiteral("Task aborted."));
            // Sent before the removal, while the row and its data object still exist; this notice
            // is what takes the item out of the outbox.
            NotifyChanged(Job);
            if (LocateJob(Job.JobID))
                RemoveCurrentTask(true);
        }
    }
    NotifyCounts();
}

// An unknown id ends in an exception here, as the lookup is made without NoRaise.
void TdmRoTaskTaskMaintenance::AbortTaskById(int32_t JobId) {
    try {
        TKibRoTaskTaskInfoRec job;
        (void)FindTaskById(JobId, job);
        AbortTask(job);
    } catch (const std::exception& e) {
        throw Exception(ExceptionText(e) + QStringLiteral("---I got you!!"));
    }
}

void TdmRoTaskTaskMaintenance::CancelTaskOfReference(uint16_t TaskType, int32_t ReferenceId) {
    TKibRoTaskTaskInfoRec job;
    (void)FindTaskByReference(TaskType, ReferenceId, job);
    AbortTask(job);
}

// ---------------------------------------------------------------- observer

TKibRoTaskStatusUpdateObserver::TKibRoTaskStatusUpdateObserver(TdmRoTaskTaskMaintenance& list)
    : list_(list) {
    // Cloning reads the shared data set, which another thread may be changing.
    std::lock_guard lock(TdmRoTaskTaskMaintenance::Lock());
    for (TClientDataSet* v : {&view_, &inProgress_, &failed_, &scheduled_, &pending_})
        v->CloneCursor(list.cdsTaskList, true);
    SetFilter(0, 0);
}

TKibRoTaskStatusUpdateObserver::~TKibRoTaskStatusUpdateObserver() = default;

// Narrows the observer to the jobs of one source: Kind 1 its blog jobs and pings, Kind 3 its
// micro-blog jobs, Kind 0 no limit. Another Kind keeps the filter that is set.
void TKibRoTaskStatusUpdateObserver::SetFilter(int32_t SourceId, uint8_t Kind) {
    std::lock_guard lock(TdmRoTaskTaskMaintenance::Lock());
    switch (Kind) {
        case 0:
            view_.SetFilter(QString());
            view_.SetFiltered(false);
            filtered_ = 0;
            break;
        case 1:
            // The "or" sits inside its own parentheses, so a status condition can be appended with
            // "and" and still hold for both halves.
            view_.SetFilter(QStringLiteral("(CVKDNJ_SOURCE_ID = %1) and (((CVKDNJ_TYPE >= %2) and "
                                           "(CVKDNJ_TYPE <= %3)) or (CVKDNJ_TYPE = %4))")
                                .arg(SourceId)
                                .arg(100)
                                .arg(105)
                                .arg(kKibJobPing));
            view_.SetFiltered(true);
            filtered_ = 1;
            break;
        case 3:
            view_.SetFilter(QStringLiteral("(CVKDNJ_SOURCE_ID = %1) and ((CVKDNJ_TYPE >= %2) and "
                                           "(CVKDNJ_TYPE <= %3))")
                                .arg(SourceId)
                                .arg(kKibJobMicroBlog)
                                .arg(kKibJobMicroBlogOther));
            view_.SetFiltered(true);
            filtered_ = 1;
            break;
        default:
            break;
    }
    // The four status views repeat the observer's own filter, so their counts cover the same jobs
    // as view_.
    const QString prefix = filtered_ ? view_.Filter() + QStringLiteral(" and ") : QString();
    const std::pair<TClientDataSet*, QString> views[] = {
        {&inProgress_, QStringLiteral("CVKDNJ_STATUS in (%1, %2, %3)")
                           .arg(kKibJobInProgress)
                           .arg(kKibJobPingInProgress)
                           .arg(kKibJobAborting)},
        {&failed_, QStringLiteral("CVKDNJ_STATUS = %1").arg(kKibJobFail)},
        {&scheduled_, QStringLiteral("CVKDNJ_STATUS = %1").arg(kKibJobScheduled)},
        {&pending_, QStringLiteral("CVKDNJ_STATUS = %1").arg(kKibJobPending)},
    };
    for (const auto& [view, status] : views) {
        view->SetFilter(prefix + status);
        view->SetFiltered(true);
    }
}

// An observer without a filter accepts every job, even one whose row is already gone. Otherwise
// the job must be in the filtered view; the search moves that view's cursor.
bool TKibRoTaskStatusUpdateObserver::Concerns(int32_t JobId) {
    std::lock_guard lock(TdmRoTaskTaskMaintenance::Lock());
    return filtered_ == 0 || view_.Locate(QStringLiteral("CVKDNJ_ID"), qint64(JobId));
}

// Counts within the observer's filter. Jobs that wait for pings or are being aborted count as in
// progress here, whereas the list's GetCounts takes only those really in progress.
TKibRoTaskCountRec TKibRoTaskStatusUpdateObserver::Counts() {
    std::lock_guard lock(TdmRoTaskTaskMaintenance::Lock());
    TKibRoTaskCountRec counts;
    counts.Total = view_.RecordCount();
    counts.InProgress = inProgress_.RecordCount();
    counts.Failed = failed_.RecordCount();
    counts.Scheduled = scheduled_.RecordCount();
    counts.Pending = pending_.RecordCount();
    return counts;
}

void TKibRoTaskStatusUpdateObserver::SendCounts() {
    if (OnCountsChanged)
        OnCountsChanged(Counts());
}

void TKibRoTaskStatusUpdateObserver::HandleAdded(const TKibRoTaskTaskInfoRec& Job) {
    if (!Concerns(Job.JobID))
        return;
    if (OnTaskAdded)
        OnTaskAdded(Job);
    SendCounts();
}

void TKibRoTaskStatusUpdateObserver::HandleChanged(const TKibRoTaskTaskInfoRec& Job) {
    // A ping has no row in the list that view_ shows, so its parent decides whether the notice
    // concerns this observer.
    if (!Concerns(Job.TaskType == kKibJobPing ? Job.ParentJobID : Job.JobID))
        return;
    if (OnTaskChanged)
        OnTaskChanged(Job);
    SendCounts();
}

void TKibRoTaskStatusUpdateObserver::HandleRemoved(int32_t JobId) {
    if (!Concerns(JobId))
        return;
    if (OnTaskRemoved)
        OnTaskRemoved(JobId);
    SendCounts();
}

// Searches only what the filter lets through and returns 0 when there is no such job.
int32_t TKibRoTaskStatusUpdateObserver::JobOf(int32_t SourceId, int32_t TargetId) {
    std::lock_guard lock(TdmRoTaskTaskMaintenance::Lock());
    if (!view_.Locate(QStringLiteral("CVKDNJ_SOURCE_ID;CVKDNJ_TARGET_ID"),
                      QVariantList{qint64(SourceId), qint64(TargetId)}))
        return 0;
    return view_.FieldByName(QStringLiteral("CVKDNJ_ID")).AsInteger();
}

// True means that the request was passed on, not that the job has ended: a running job goes on
// until its library task has stopped.
bool TKibRoTaskStatusUpdateObserver::CancelTask(int32_t SourceId, int32_t TargetId) {
    if (!cancel_)
        return false;
    const int32_t id = JobOf(SourceId, TargetId);
    if (id == 0)
        return false;
    cancel_(id);
    return true;
}

// Does nothing for an unknown pair. The retry ends in ResumeTasks, which may ask the user first.
void TKibRoTaskStatusUpdateObserver::RetryTask(int32_t SourceId, int32_t TargetId) {
    if (!retry_)
        return;
    if (const int32_t id = JobOf(SourceId, TargetId))
        retry_(id);
}

// ---------------------------------------------------------------- display controller

TKibTaskManagerDisplayDataController::TKibTaskManagerDisplayDataController(
    TdmRoTaskTaskMaintenance& list)
    : list_(list) {
    std::lock_guard lock(TdmRoTaskTaskMaintenance::Lock());
    view_.CloneCursor(list.cdsTaskList, true);
    // Moves of the cursor and changes of the edit state do not alter the number of rows, so they
    // are not reported.
    observer_ = view_.AddObserver([this](const TDataSetNotice& notice) {
        if (notice.Event == TDataSetEvent::Scrolled || notice.Event == TDataSetEvent::StateChanged)
            return;
        if (OnRowCountChanged)
            OnRowCountChanged(view_.RecordCount());
    });
    SetFilterKind(0);
}

TKibTaskManagerDisplayDataController::~TKibTaskManagerDisplayDataController() {
    // The callback holds this object's address, so it must be gone before the members are.
    view_.RemoveObserver(observer_);
}

// Kind 0 shows the unfinished blog jobs, with the same condition as the list's first view, and
// Kind 1 the status posts. Another Kind keeps the present condition.
void TKibTaskManagerDisplayDataController::SetFilterKind(uint8_t Kind) {
    std::lock_guard lock(TdmRoTaskTaskMaintenance::Lock());
    filterKind_ = Kind;
    // Holds notices back until the new filter is in place.
    view_.DisableControls();
    if (Kind == 0)
        view_.SetFilter(
            QStringLiteral("(CVKDNJ_STATUS <> %1) and (CVKDNJ_PID = 0) and (CVKDNJ_TYPE < %2)")
                .arg(kKibJobSuccess)
                .arg(kKibJobMicroBlog));
    else if (Kind == 1)
        // The failed ones too: they wait to be resumed or deleted.
        view_.SetFilter(QStringLiteral("CVKDNJ_TYPE in (%1) and CVKDNJ_STATUS in (%2, %3)")
                            .arg(kKibJobMicroBlog)
                            .arg(kKibJobScheduled)
                            .arg(kKibJobFail));
    view_.SetFiltered(true);
    view_.EnableControls();
}

// Statuses has one bit per status number, and 0 stands for all of them: the value 6 takes the
// statuses 1 and 2. The ids are returned as a finished list, because cancelling removes rows from
// the view being read.
QList<int32_t> TKibTaskManagerDisplayDataController::IdsOfStatus(uint16_t Statuses) {
    QList<int32_t> ids;
    const int status = view_.FieldIndex(QStringLiteral("CVKDNJ_STATUS"));
    const int id = view_.FieldIndex(QStringLiteral("CVKDNJ_ID"));
    for (int row = 0; row < view_.RecordCount(); ++row) {
        const int value = view_.ValueAt(row, status).toInt();
        // Keeps the shift within the sixteen bits of the mask.
        if (Statuses == 0 || (value >= 0 && value <= 15 && (Statuses & (1u << value)) != 0))
            ids.append(view_.ValueAt(row, id).toInt());
    }
    return ids;
}

// Puts the cursor back on the job the user stood on, or on the first row if that job has gone; an
// empty view stays as it is.
void TKibTaskManagerDisplayDataController::Restore(int32_t jobId) {
    if (!view_.Locate(QStringLiteral("CVKDNJ_ID"), qint64(jobId)) && !view_.IsEmpty())
        view_.First();
}

// Remembers the current job by id and not by position, since the rows around it may vanish during
// the cancelling.
void TKibTaskManagerDisplayDataController::CancelByStatus(uint16_t Statuses) {
    std::lock_guard lock(TdmRoTaskTaskMaintenance::Lock());
    const int32_t current =
        view_.IsEmpty() ? 0 : view_.FieldByName(QStringLiteral("CVKDNJ_ID")).AsInteger();
    CancelJobs(IdsOfStatus(Statuses));
    Restore(current);
}

void TKibTaskManagerDisplayDataController::RetryByStatus(uint16_t Statuses) {
    std::lock_guard lock(TdmRoTaskTaskMaintenance::Lock());
    const int32_t current =
        view_.IsEmpty() ? 0 : view_.FieldByName(QStringLiteral("CVKDNJ_ID")).AsInteger();
    RetryJobs(IdsOfStatus(Statuses));
    Restore(current);
}

void TKibTaskManagerDisplayDataController::CancelRunning() {
    // Takes only jobs in progress; those already aborting or waiting for pings have other status
    // bits.
    CancelByStatus(1u << kKibJobInProgress);
}

void TKibTaskManagerDisplayDataController::CancelScheduled() {
    CancelByStatus(1u << kKibJobScheduled);
}

// Cancels the jobs one at a time, and each goes its own way in AbortTask depending on whether it
// runs.
void TKibTaskManagerDisplayDataController::CancelJobs(const QList<int32_t>& Ids) {
    for (const int32_t id : Ids)
        if (cancel_)
            cancel_(id);
}

// Passes the whole list in one call, so the user is asked once and not for each job.
void TKibTaskManagerDisplayDataController::RetryJobs(const QList<int32_t>& Ids) {
    if (retry_)
        retry_(Ids);
}

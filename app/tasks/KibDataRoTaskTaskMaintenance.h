#pragma once

// The job list: every network job the user can see and act on, mirrored
// into the store, with its views, observers and the start, scheduling,
// resume and cancel of jobs. One process-wide re-entrant lock guards the
// rows and the shared cursor; the UI thread, the scheduler thread and the
// libraries' threads (ping lists) take it.

#include "DataSet.h"
#include "Interfaces.h"
#include "KibDataType.h"
#include "KibObserver.h"
#include "MessageWindow.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct ILannixDBInfo;
struct TJovRoTaskStoredJobRec;
struct TJovExecResultRec;
struct TKibErrorInfoRec;
class TVeyTaskList;

// Job types (CVKDNJ_TYPE).
inline constexpr uint16_t kKibJobPublish = 100;
inline constexpr uint16_t kKibJobEdit = 101;
inline constexpr uint16_t kKibJobDelete = 102;
inline constexpr uint16_t kKibJobPublishKind2 = 103;
inline constexpr uint16_t kKibJobEditKind2 = 104;
inline constexpr uint16_t kKibJobDeleteKind2 = 105;
inline constexpr uint16_t kKibJobPing = 200;
inline constexpr uint16_t kKibJobMicroBlog = 300;
inline constexpr uint16_t kKibJobMicroBlogOther = 301;

// Job statuses (CVKDNJ_STATUS).
enum : uint8_t {
    kKibJobNone = 0,
    kKibJobInProgress = 1,
    kKibJobFail = 2,
    kKibJobSuccess = 3,
    kKibJobPending = 4,
    kKibJobScheduled = 5,
    kKibJobAborted = 6,
    kKibJobAborting = 7,
    kKibJobPingInProgress = 8,
    kKibJobPingCompleted = 9,
    kKibJobCanceled = 10,
};

// 1 blog entries (100-105), 2 comments (106-110), 3 micro-blog (300, 301),
// 0 no category.
[[nodiscard]] uint8_t GetTaskCategory(uint16_t TaskType);
[[nodiscard]] bool IsSchedulableType(uint16_t TaskType);
// The grid's text of a status; empty for an unknown one.
[[nodiscard]] QString TaskStatusText(uint8_t Status);
// The specialised data of a type loaded from its text; a base object for
// the types without their own.
[[nodiscard]] std::unique_ptr<TKibRoTaskSpecializeDataInfo> CreateSpecializeData(
    uint16_t TaskType, const QString& Text);

struct TKibRoTaskCountRec {
    int32_t Total = 0;
    int32_t Pending = 0;
    int32_t Failed = 0;
    int32_t InProgress = 0;
    int32_t Scheduled = 0;
};

struct TKibRoTaskPingRec {
    int32_t Id = 0;
    QString Name;
};
using TKibRoTaskPingArray = QList<TKibRoTaskPingRec>;

// What a job needs to start: the blog and, for a micro-blog job, the
// account. The publish wizard's records fill it once they exist.
struct TKibStartTaskInfoRec {
    int32_t BlogId = 0;
    QString BlogName;
    int32_t MicroBlogTargetId = 0;
};

// The schedule of due jobs (kind 0). Add with NoDateTime removes an entry.
// Due entries are reported on the client's own thread, earliest first,
// until they are removed.
class IKibSchedulerClient {
public:
    virtual ~IKibSchedulerClient() = default;
    virtual void Add(int32_t Id, uint8_t Kind, bool Stored, TDateTime Time) = 0;
    virtual void Remove(int32_t Id, uint8_t Kind) = 0;
    // Entries known before the list was loaded; not stored again.
    virtual void Restore(int32_t Id, TDateTime Time) = 0;
};
using TKibScheduleDueEvent = std::function<void(const QList<int32_t>& ids)>;

// A clock-driven client: a thread of its own looks at the clock every
// interval and reports the entries whose time has come. Stored entries are
// written through Store (job id, time; NoDateTime removes).
class TKibClockSchedulerClient final : public IKibSchedulerClient {
public:
    using TClock = std::function<TDateTime()>;
    using TStore = std::function<void(int32_t id, TDateTime time)>;

    TKibClockSchedulerClient(TKibScheduleDueEvent onDue, TStore store, TClock clock = {},
                             int intervalMs = 60000);
    ~TKibClockSchedulerClient() override;

    void Add(int32_t Id, uint8_t Kind, bool Stored, TDateTime Time) override;
    void Remove(int32_t Id, uint8_t Kind) override;
    void Restore(int32_t Id, TDateTime Time) override;
    // Looks at the clock now, on the calling thread.
    void Check();
    [[nodiscard]] bool Has(int32_t Id) const;

private:
    struct TState;
    std::shared_ptr<TState> state_;
};

class TdmRoTaskTaskMaintenance;

// Follows the jobs of one article or note (or all jobs).
class TKibRoTaskStatusUpdateObserver final : public TKibObserver {
public:
    explicit TKibRoTaskStatusUpdateObserver(TdmRoTaskTaskMaintenance& list);
    ~TKibRoTaskStatusUpdateObserver() override;

    QString Name;
    std::function<void(int32_t JobId)> OnTaskRemoved;
    std::function<void(const TKibRoTaskTaskInfoRec& Job)> OnTaskAdded;
    std::function<void(const TKibRoTaskTaskInfoRec& Job)> OnTaskChanged;
    std::function<void(const TKibRoTaskCountRec& Counts)> OnCountsChanged;

    // Kind 0 no filter, 1 blog jobs of an article, 3 micro-blog jobs of a
    // note; any other keeps the filter.
    void SetFilter(int32_t SourceId, uint8_t Kind);
    bool CancelTask(int32_t SourceId, int32_t TargetId);
    void RetryTask(int32_t SourceId, int32_t TargetId);

    void HandleAdded(const TKibRoTaskTaskInfoRec& Job);
    void HandleChanged(const TKibRoTaskTaskInfoRec& Job);
    void HandleRemoved(int32_t JobId);
    [[nodiscard]] TKibRoTaskCountRec Counts();
    [[nodiscard]] TClientDataSet& View() { return view_; }

private:
    friend class TdmRoTaskTaskMaintenance;
    [[nodiscard]] bool Concerns(int32_t JobId);
    [[nodiscard]] int32_t JobOf(int32_t SourceId, int32_t TargetId);
    void SendCounts();

    TdmRoTaskTaskMaintenance& list_;
    TClientDataSet view_;
    TClientDataSet inProgress_;
    TClientDataSet failed_;
    TClientDataSet scheduled_;
    TClientDataSet pending_;
    uint8_t filtered_ = 0;
    std::function<void(int32_t JobId)> retry_;
    std::function<void(int32_t JobId)> cancel_;
};

// A grid's view of the list with bulk cancel and retry.
class TKibTaskManagerDisplayDataController {
public:
    explicit TKibTaskManagerDisplayDataController(TdmRoTaskTaskMaintenance& list);
    ~TKibTaskManagerDisplayDataController();
    TKibTaskManagerDisplayDataController(const TKibTaskManagerDisplayDataController&) = delete;
    TKibTaskManagerDisplayDataController& operator=(const TKibTaskManagerDisplayDataController&) =
        delete;

    // 0 blog jobs not yet succeeded, 1 scheduled micro-blog statuses; any
    // other keeps the filter.
    void SetFilterKind(uint8_t Kind);
    [[nodiscard]] uint8_t FilterKind() const { return filterKind_; }
    // An empty set is every row of the view; bit n stands for status n.
    void CancelByStatus(uint16_t Statuses);
    void CancelRunning();
    void CancelScheduled();
    void CancelJobs(const QList<int32_t>& Ids);
    void RetryByStatus(uint16_t Statuses);
    void RetryJobs(const QList<int32_t>& Ids);

    std::function<void(int Count)> OnRowCountChanged;
    [[nodiscard]] TClientDataSet& View() { return view_; }

private:
    friend class TdmRoTaskTaskMaintenance;
    [[nodiscard]] QList<int32_t> IdsOfStatus(uint16_t Statuses);
    void Restore(int32_t jobId);

    TdmRoTaskTaskMaintenance& list_;
    TClientDataSet view_;
    uint8_t filterKind_ = 0;
    int observer_ = 0;
    std::function<void(int32_t JobId)> cancel_;
    std::function<void(const QList<int32_t>& Ids)> retry_;
};

// Confirms the targets of jobs to resume (the publish wizard's
// confirmation mode); false leaves everything as it was.
using TKibConfirmResumeTargets =
    std::function<bool(QList<TKibStartTaskInfoRec>& Targets, const QList<int32_t>& ArticleIds)>;

class TdmRoTaskTaskMaintenance {
public:
    // Runs on the UI thread. The scheduler is made from the factory (the
    // clock-driven one when empty), its due report going to
    // OnScheduledTasksDue.
    using TSchedulerFactory = std::function<std::unique_ptr<IKibSchedulerClient>(
        TKibScheduleDueEvent onDue, TdmRoTaskTaskMaintenance& list)>;
    explicit TdmRoTaskTaskMaintenance(TSchedulerFactory scheduler = {});
    ~TdmRoTaskTaskMaintenance();
    TdmRoTaskTaskMaintenance(const TdmRoTaskTaskMaintenance&) = delete;
    TdmRoTaskTaskMaintenance& operator=(const TdmRoTaskTaskMaintenance&) = delete;

    // The one job-list lock of the program.
    [[nodiscard]] static std::recursive_mutex& Lock();

    TClientDataSet cdsTaskList{QStringLiteral("cdsTaskList")};
    // Sub-tasks (the pings of a publish job) by parent job id.
    TClientDataSet cdsSubTasks{QStringLiteral("cdsSubTasks")};

    // The blog outbox that the publish jobs are mirrored into, while it
    // exists; empty or null: none.
    std::function<TVeyTaskList*()> Outbox;

    // Events set by their owners.
    std::function<void(const TKibRoTaskTaskInfoRec& Job)> OnStartTask;
    std::function<void(const TKibRoTaskTaskInfoRec& Job)> OnAbortTask;
    std::function<void(const TKibRoTaskCountRec& Counts)> OnCountsChanged;
    // The account of a job's target: (target, type) -> id and name.
    std::function<void(int32_t TargetId, uint16_t TaskType, int32_t& AccountId, QString& Name)>
        GetTaskAccount;
    // The weblog ping services that new publish jobs ping; none when empty.
    std::function<TKibRoTaskPingArray()> ShownPingProviders;
    TKibConfirmResumeTargets ConfirmResumeTargets;
    // Fills a blog's start data for a scheduled or resumed job.
    std::function<void(int32_t BlogId, TKibStartTaskInfoRec& Target)> GetPublishTargetInfo;

    // The store: taken once from the open database's root (nil: the list
    // stays in memory only). LoadTasks reads what it holds.
    void SetDBInfo(IPtr<ILannixDBInfo> info);
    // Writes a schedule entry of a job to the store (NoDateTime removes it).
    void StoreSchedule(int32_t JobId, TDateTime Time);
    void LoadTasks();
    [[nodiscard]] bool Loaded() const { return loaded_; }
    // Starts reading the stored jobs on a worker (over an attachment of its
    // own) while the other modules start; the reader hands them to Take in
    // runs, and the next LoadTasks takes each run as it comes instead of
    // reading them itself. A failed read is done again by LoadTasks; a
    // second reader replaces the first, whose jobs are dropped. Meanwhile
    // runs on the caller's thread once LoadTasks begins to wait.
    using TJobsTaker = std::function<void(QList<TJovRoTaskStoredJobRec>& Jobs)>;
    using TJobReader = std::function<void(const TJobsTaker& Take, TJovExecResultRec& Result)>;
    void PrefetchTasks(TJobReader Read, std::function<void()> Meanwhile = {});

    // Takes over Job.SpecializeData when set (the row owns it).
    void AddTask(TKibRoTaskTaskInfoRec& Job);
    void UpdateTaskData(TKibRoTaskTaskInfoRec& Job);
    bool UpdateTaskStatus(const TKibRoTaskTaskInfoRec& Job);
    bool SetTaskStatusByTaskId(int32_t TaskId, uint16_t TaskType, const QString& Text,
                               int32_t& ReferenceId, uint8_t Status);
    bool FindTaskById(int32_t JobId, TKibRoTaskTaskInfoRec& Job, bool NoRaise = false);
    // Why a failed job failed: its error's brief text, else its details.
    [[nodiscard]] static QString FailureReason(const TKibRoTaskSpecializeDataInfo& Data);
    bool FindTaskByTaskId(int32_t TaskId, uint16_t TaskType, TKibRoTaskTaskInfoRec& Job);
    bool FindTaskBySubsystemTaskId(int32_t TaskId, TKibRoTaskTaskInfoRec& Job);
    bool FindTaskByReference(uint16_t TaskType, int32_t ReferenceId, TKibRoTaskTaskInfoRec& Job);
    bool FindTaskOfReference(int32_t ReferenceId, uint16_t TaskType, int32_t& TaskId,
                             TKibRoTaskTaskInfoRec& Job);
    [[nodiscard]] bool TaskIdExists(int32_t TaskId);
    [[nodiscard]] bool HasRunningPublishTask(int32_t SourceId);
    [[nodiscard]] int32_t CountWaitingTasks();
    void GetCounts(TKibRoTaskCountRec& Counts);
    void GetPendingPingsOfReference(uint16_t TaskType, int32_t ReferenceId,
                                    TKibRoTaskPingArray& Providers);
    bool CompletePingSubTask(int32_t SourceId, int32_t TargetId, const TKibErrorInfoRec& Error,
                             uint8_t Status, int32_t ProviderId);
    bool RemoveTaskByTaskId(int32_t TaskId, uint16_t TaskType, bool Unschedule,
                            int32_t& ReferenceId);
    bool DeleteTask(int32_t JobId, bool Unschedule);
    bool RemoveTasksOfReference(uint16_t TaskType, int32_t ReferenceId, bool Unschedule);
    void RemoveTasksOfSource(int32_t SourceId);
    void RemoveTasksOfTarget(int32_t TargetId);
    void UpdateAccountName(int32_t AccountId, const QString& Name);
    // The pending pings of a job that will hear of none.
    void DropSubTasks(int32_t JobId);

    TKibRoTaskStatusUpdateObserver* AddStatusObserver();
    void RemoveStatusObserver(TKibRoTaskStatusUpdateObserver* Observer);
    TKibTaskManagerDisplayDataController* CreateDisplayController();
    void RemoveDisplayController(TKibTaskManagerDisplayDataController* Controller);

    // Start, scheduling, resume and cancel.
    void StartTask(TKibRoTaskTaskInfoRec& Job);
    void OnScheduledTasksDue(const QList<int32_t>& Ids);  // scheduler thread
    void ResumeScheduledTasks();                          // scheduler thread
    void ResumeTasks(const QList<int32_t>& Ids);
    void ResumeTask(int32_t JobId);
    void ResumeTasksExceptCategories(uint8_t Categories);  // bit n: category n
    void AbortTask(TKibRoTaskTaskInfoRec& Job);
    void AbortTaskById(int32_t JobId);
    void CancelTaskOfReference(uint16_t TaskType, int32_t ReferenceId);
    void GetPublishTarget(int32_t BlogId, TKibStartTaskInfoRec& Target);
    void NotifyAbort(const TKibRoTaskTaskInfoRec& Job);

    [[nodiscard]] IKibSchedulerClient& Scheduler() const { return *scheduler_; }
    [[nodiscard]] HWND Handle() const { return window_ ? window_->Handle() : 0; }
    [[nodiscard]] QString GetDeletedTaskLog() const { return deletedLog_; }
    [[nodiscard]] QString DumpTasks();
    // The views: display, in progress, failed, scheduled, pending.
    [[nodiscard]] TClientDataSet& DisplayView() { return views_[0]; }

    // A stored job on its way into the list.
    struct TGatheredJob;

private:
    friend class TKibRoTaskStatusUpdateObserver;
    friend class TKibTaskManagerDisplayDataController;
    class TSubject;

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void CreateFields();
    void AddTaskRow(TKibRoTaskTaskInfoRec& Job, bool TopLevel);
    void InsertTaskRow(TKibRoTaskTaskInfoRec& Job, bool FromDatabase);
    void AppendTaskRow(const TKibRoTaskTaskInfoRec& Job, const QString& Info);
    void PrepareSubTasks(TKibRoTaskTaskInfoRec& Job);
    int32_t NextLocalJobId();
    void RemoveCurrentTask(bool Unschedule);
    void DeleteRowOfCursor(int callerId);
    void DeleteChildRows(int32_t JobId);
    void ReadRow(TKibRoTaskTaskInfoRec& Job);
    [[nodiscard]] TKibRoTaskSpecializeDataInfo* RowData();
    void FreeRowData();
    void GetPendingPings(TKibRoTaskPingArray& Providers);
    void ReloadTasks();
    void NotifyCounts();
    void AppendDeletedTaskLog(int32_t JobId, int32_t TaskId, int CallerId, uint16_t TaskType);
    [[noreturn]] void RaiseNotFound(const QString& message);
    bool LocateTaskId(int32_t TaskId, uint16_t TaskType);
    bool LocateJob(int32_t JobId);
    void StoreStatus(const TKibRoTaskTaskInfoRec& Job);
    void StoreDelete(int32_t ReferenceId, uint16_t TaskType);
    void SubTasksOf(int32_t JobId, QList<TBookmark>& rows);
    void BuildViews();
    void NotifyAdded(const TKibRoTaskTaskInfoRec& Job);
    void NotifyChanged(const TKibRoTaskTaskInfoRec& Job);
    void NotifyRemoved(int32_t JobId);

    std::unique_ptr<TMessageWindow> window_;
    std::unique_ptr<TSubject> subject_;
    std::vector<std::unique_ptr<TKibTaskManagerDisplayDataController>> controllers_;
    std::unique_ptr<IKibSchedulerClient> scheduler_;
    // Feeds the outbox, so that its count matches the grid.
    TKibRoTaskStatusUpdateObserver* outboxFeed_ = nullptr;
    void FeedOutbox();
    IPtr<ILannixDBInfo> db_;
    struct TPrefetch;
    struct TLoad;
    void TakeJobs(TLoad& Load, QList<TJovRoTaskStoredJobRec>& Jobs);
    void LoadGathered(TLoad& Load);
    std::unique_ptr<TPrefetch> prefetch_;
    // The specialised data of each row, by job id; owned by the rows.
    std::map<int32_t, std::unique_ptr<TKibRoTaskSpecializeDataInfo>> data_;
    TClientDataSet views_[5];
    QList<int32_t> dueJobs_;
    QString deletedLog_;
    int32_t localJobId_ = 0;
    bool loaded_ = false;
};

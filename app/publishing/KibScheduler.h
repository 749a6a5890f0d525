#pragma once

#include "DataSet.h"
#include "DateTime.h"
#include "SyncObjects.h"
#include "Thread.h"

#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QTimer;
class TMessageWindow;

// One entry handed to the schedule; Persist 1 also stores it.
struct TKibScheduleTaskRec {
    int32_t TaskId = 0;
    int16_t TaskType = 0;
    TDateTime StartTime = NoDateTime;  // NoDateTime removes the entry
    uint8_t Persist = 0;
};

// One due task handed to the clients.
struct TKibScheduleTaskInfoRec {
    int32_t TaskId = 0;
    int16_t TaskType = 0;
    TDateTime StartTime = NoDateTime;
};
using TKibScheduleTaskInfoArray = QList<TKibScheduleTaskInfoRec>;

// The due tasks of one pass, by category: type 0 only.
struct TKibCategorizedScheduleTasksRec {
    TKibScheduleTaskInfoArray Tasks;
};

// Where persistent entries are kept (the store's scheduled-task rows). Empty
// members keep the entries in memory only.
struct TKibScheduleStore {
    std::function<int32_t(const TKibScheduleTaskRec& Task)> Add;  // the new row id
    std::function<void(const TKibScheduleTaskRec& Task)> Update;
    std::function<void(int32_t TaskId, int16_t TaskType)> Delete;
    // Fills CVKDST_ID, CVKDST_DATETIME, CVKDST_TASK_ID, CVKDST_TASK_TYPE.
    std::function<void(TClientDataSet& DataSet)> Load;
};

// The scheduled tasks, in start-time order, under one process-wide lock.
class TdmScheduledTask {
public:
    using TClock = std::function<TDateTime()>;

    explicit TdmScheduledTask(TKibScheduleStore Store = {}, TClock Clock = {});
    TdmScheduledTask(const TdmScheduledTask&) = delete;
    TdmScheduledTask& operator=(const TdmScheduledTask&) = delete;

    // True when any row was due, whatever its type; Due gets those of type 0.
    bool CollectDueTasks(TKibCategorizedScheduleTasksRec& Due);
    void SetTask(const TKibScheduleTaskRec& Task);
    void RemoveTask(int32_t TaskId, int16_t TaskType);
    void LoadTasks();
    [[nodiscard]] int Count();
    // The row id of an entry, 0 when there is none.
    [[nodiscard]] int32_t RowId(int32_t TaskId, int16_t TaskType);

    static std::recursive_mutex& Lock();

private:
    bool Locate(int32_t TaskId, int16_t TaskType);

    TClientDataSet cdsScheduleTask;
    TKibScheduleStore store_;
    TClock clock_;
};

class TKibScheduler;

// A client of the scheduler: its kind (the job list uses 0) and the callback
// that gets the due tasks, on the scheduler's thread.
class TKibSchedulerClient {
public:
    using TDueEvent = std::function<void(const TKibScheduleTaskInfoArray& Tasks)>;

    TKibSchedulerClient(TKibScheduler& Scheduler, int16_t Kind, TDueEvent OnDue);
    ~TKibSchedulerClient();
    TKibSchedulerClient(const TKibSchedulerClient&) = delete;
    TKibSchedulerClient& operator=(const TKibSchedulerClient&) = delete;

    void Add(int32_t TaskId, int16_t TaskType, uint8_t Persist, TDateTime StartTime);
    void Remove(int32_t TaskId, int16_t TaskType);
    [[nodiscard]] int16_t Kind() const { return kind_; }
    [[nodiscard]] const TDueEvent& OnDue() const { return onDue_; }

private:
    TKibScheduler& scheduler_;
    int16_t kind_;
    TDueEvent onDue_;
};

// Starts the tasks whose time has come: a UI-thread timer on the full minute
// wakes a thread of its own, which hands the due tasks to its clients. It
// does nothing until released, once, after start-up.
class TKibScheduler final : public TThread {
public:
    using TClock = std::function<TDateTime()>;

    // Without a clock the system time is used. Without a timer (tests) the
    // ticks come from Tick only.
    explicit TKibScheduler(TKibScheduleStore Store = {}, TClock Clock = {}, bool WithTimer = true);
    ~TKibScheduler() override;

    // The clock of schedulers made without one (tests of the whole program);
    // empty: the system time.
    static void SetDefaultClock(TClock Clock);

    // The first interval falls on the next full minute.
    [[nodiscard]] static int FirstInterval(TDateTime Now);
    [[nodiscard]] int Interval() const { return interval_; }

    void LoadTasks() { tasks_->LoadTasks(); }
    void Release() { released_ = true; }
    [[nodiscard]] bool Released() const { return released_; }
    void Wake();
    // One timer tick, on the UI thread.
    void Tick();
    void AddClient(TKibSchedulerClient* Client);
    void RemoveClient(TKibSchedulerClient* Client);
    void SetTask(const TKibScheduleTaskRec& Task) { tasks_->SetTask(Task); }
    void RemoveTask(int32_t TaskId, int16_t TaskType) { tasks_->RemoveTask(TaskId, TaskType); }
    [[nodiscard]] TdmScheduledTask& Tasks() { return *tasks_; }
    // Passes run so far (tests wait on it).
    [[nodiscard]] int Passes() const { return passes_.load(); }

protected:
    void Execute() override;

private:
    void Pass();
    static void LockClients(std::unique_lock<std::mutex>& lock);

    TClock clock_;
    std::unique_ptr<TdmScheduledTask> tasks_;
    TEvent event_;
    std::unique_ptr<QTimer> timer_;
    int interval_ = 60000;
    std::mutex clientsLock_;
    std::vector<TKibSchedulerClient*> clients_;
    std::atomic<bool> released_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> busy_{false};
    std::atomic<int> passes_{0};
};

// The program's scheduler, or null before start-up and after shut-down.
[[nodiscard]] TKibScheduler* KibScheduler();
void SetKibScheduler(std::unique_ptr<TKibScheduler> Scheduler);

// Failures of worker threads shown on the UI thread: a posted message whose
// handler raises "class: message" there.
class TKibThreadException {
public:
    TKibThreadException();
    ~TKibThreadException();
    TKibThreadException(const TKibThreadException&) = delete;
    TKibThreadException& operator=(const TKibThreadException&) = delete;

    // From any thread.
    void Report(const QString& ClassName, const QString& Message);
    // Where the raised text goes instead of an exception (tests).
    void SetReceiver(std::function<void(const QString& Text)> Receiver);

private:
    std::unique_ptr<TMessageWindow> window_;
    std::mutex receiverLock_;
    std::function<void(const QString& Text)> receiver_;
};

[[nodiscard]] TKibThreadException& KibThreadException();

#pragma once

#include "Interfaces.h"
#include "JebInterfacedThread.h"

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

struct IJebIntfThreadPool : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{BEB69791-AA00-425C-B2A3-D6D0A3F0A203}");

    virtual void SetPoolName(const QString& name) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void Reset() = 0;

protected:
    ~IJebIntfThreadPool() = default;
};

struct TJebManagerTask {
    int32_t Index = 0;
    int32_t Worker = -1;
    bool Taken = false;
};
using TJebManagerTaskArray = std::vector<TJebManagerTask>;

// Worker of TJebIntfThreadPool: runs the tasks the pool hands it, one turn
// per task, until the pool retires it.
class TJebIntfThread : public TJebInterfacedThread {
public:
    using TDoneEvent = std::function<void(int32_t workerIndex)>;

    [[nodiscard]] int32_t GetIndex() const noexcept { return workerIndex_; }
    void SetIndex(int32_t value) noexcept { workerIndex_ = value; }
    void SetOnDone(TDoneEvent event) { onDone_ = std::move(event); }
    void StopWorker();

protected:
    void Execute() override;
    virtual void PrepareTask() = 0;
    virtual void RunTask() = 0;
    virtual void FinishTask() = 0;
    virtual void AbortTask() = 0;
    virtual void BeforeTask() = 0;
    virtual void HandleError(const std::exception& error) = 0;

private:
    std::atomic<int32_t> workerIndex_{0};
    TDoneEvent onDone_;
};

// The worker class: its virtual constructor, creating a suspended worker.
using TJebIntfThreadClass = std::function<TJebIntfThread*()>;
template <class T>
TJebIntfThreadClass IntfThreadClassOf() {
    return [] { return CreateThreadObject<T>(); };
}
using TJebIntfThreadArray = std::vector<IPtr<TJebIntfThread>>;

// Runs a table of tasks on a few workers; every pool of this class in a
// library shares one lock, so hand-out is serialised across pools.
class TJebIntfThreadPool : public TInterfacedObjectOf<IJebIntfThreadPool> {
public:
    TJebIntfThreadPool();
    // Stops the workers and waits for their threads, which call back here.
    ~TJebIntfThreadPool() override;

    void SetPoolName(const QString& name) override;
    void Lock() override;
    void Unlock() override;
    void Reset() override;

    void SetThreadClass(TJebIntfThreadClass threadClass);
    void SetThreadCount(int32_t count);
    void SetTaskCount(int32_t count);
    virtual void Start();
    void StopAll();
    [[nodiscard]] TJebIntfThreadArray GetThreads();
    [[nodiscard]] int32_t GetRunningCount() const noexcept { return runningCount_; }
    [[nodiscard]] bool IsFinished();
    [[nodiscard]] QString GetPoolName();
    [[nodiscard]] int32_t GetPoolKind();
    [[nodiscard]] QString GetTraceText();
    [[nodiscard]] int32_t GetDoneCount() const noexcept { return doneCount_; }

protected:
    virtual void AllTasksDone() {}
    virtual void CreateWorkers(const TJebIntfThreadClass& threadClass);
    // Copies task TaskIndex into worker WorkerIndex; runs under the lock.
    virtual void AssignTask(int32_t taskIndex, int32_t workerIndex) = 0;
    void AssignNextTask(int32_t workerIndex);
    void WorkerDone(int32_t workerIndex);

private:
    int32_t taskCount_ = 0;
    int32_t threadCount_ = 0;
    TJebIntfThreadClass threadClass_;
    TJebManagerTaskArray tasks_;
    TJebIntfThreadArray workers_;
    bool finished_ = false;
    std::atomic<int32_t> doneCount_{0};
    std::atomic<int32_t> runningCount_{0};
    QString traceText_;
    QString poolName_;
    int32_t poolKind_ = -1;
    // Every worker ever started, kept until the pool ends so that none is
    // freed while its thread still reports here.
    TJebIntfThreadArray started_;
};

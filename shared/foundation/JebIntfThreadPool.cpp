#include "JebIntfThreadPool.h"

#include "Exception.h"
#include "FoundationLog.h"
#include "SyncObjects.h"

#include <QDateTime>
#include <QLocale>

namespace {

TCriticalSection& PoolLock() {
    static TCriticalSection lock(QStringLiteral("TJebIntfThreadPool"));
    return lock;
}

}  // namespace

void TJebIntfThread::StopWorker() {
    if (!Terminated())
        Terminate();
    AbortTask();
}

void TJebIntfThread::Execute() {
    while (!Terminated()) {
        bool endThread = false;
        try {
            BeforeTask();
            PrepareTask();
            try {
                if (!Terminated())
                    RunTask();
                FinishTask();
            } catch (const std::exception& e) {
                HandleError(e);
            } catch (...) {
                HandleError(Exception(QStringLiteral("Unknown error")));
            }
        } catch (...) {
            qCWarning(lcFoundation, "The pool worker ends after a failure: %s",
                      qPrintable(CurrentExceptionText()));
            endThread = true;
        }
        if (onDone_)
            onDone_(workerIndex_);
        if (endThread)
            return;
    }
}

TJebIntfThreadPool::TJebIntfThreadPool()
    : poolName_(QStringLiteral("{DB672BAC-4D78-4027-97FB-5BBD28016671}")) {}

TJebIntfThreadPool::~TJebIntfThreadPool() {
    StopAll();
    TJebIntfThreadArray started;
    {
        TCriticalSectionLocker guard(PoolLock());
        started.swap(started_);
    }
    for (const IPtr<TJebIntfThread>& worker : started) {
        worker->Terminate();
        worker->WaitFor();
    }
}

void TJebIntfThreadPool::SetPoolName(const QString& name) {
    TCriticalSectionLocker guard(PoolLock());
    poolName_ = name;
    if (name == QLatin1String("GetTemplate"))
        poolKind_ = 1;
    else if (name == QLatin1String("PingThreadPool"))
        poolKind_ = 2;
    else if (name == QLatin1String("ImportPost"))
        poolKind_ = 3;
}

void TJebIntfThreadPool::Lock() {
    PoolLock().Enter();
}

void TJebIntfThreadPool::Unlock() {
    PoolLock().Leave();
}

void TJebIntfThreadPool::Reset() {
    TCriticalSectionLocker guard(PoolLock());
    taskCount_ = 0;
    threadCount_ = 0;
    doneCount_ = 0;
    finished_ = false;
    threadClass_ = nullptr;
    tasks_.clear();
    workers_.clear();
}

void TJebIntfThreadPool::SetThreadClass(TJebIntfThreadClass threadClass) {
    TCriticalSectionLocker guard(PoolLock());
    threadClass_ = std::move(threadClass);
}

void TJebIntfThreadPool::SetThreadCount(int32_t count) {
    TCriticalSectionLocker guard(PoolLock());
    threadCount_ = count;
}

void TJebIntfThreadPool::SetTaskCount(int32_t count) {
    TCriticalSectionLocker guard(PoolLock());
    taskCount_ = std::max(count, 0);
    tasks_.assign(taskCount_, {});
    for (int32_t i = 0; i < taskCount_; ++i)
        tasks_[i].Index = i;
}

void TJebIntfThreadPool::Start() {
    TCriticalSectionLocker guard(PoolLock());
    runningCount_ = 0;
    if (taskCount_ < threadCount_)
        threadCount_ = taskCount_;
    if (taskCount_ == 0) {
        finished_ = true;
        AllTasksDone();
    }
    CreateWorkers(threadClass_);
}

void TJebIntfThreadPool::CreateWorkers(const TJebIntfThreadClass& threadClass) {
    TCriticalSectionLocker guard(PoolLock());
    workers_.assign(std::max(threadCount_, 0), nullptr);
    for (int32_t i = 0; i < threadCount_; ++i) {
        IPtr<TJebIntfThread> worker(threadClass());
        worker->SetIndex(i);
        worker->SetOnDone([this](int32_t index) { WorkerDone(index); });
        workers_[i] = worker;
        started_.push_back(worker);
        AssignNextTask(i);
        worker->Resume();
    }
}

void TJebIntfThreadPool::AssignNextTask(int32_t workerIndex) {
    TCriticalSectionLocker guard(PoolLock());
    if (poolKind_ == -1)
        throw Exception(QStringLiteral("no source"));
    if (finished_)
        return;
    for (auto i = static_cast<int32_t>(tasks_.size()) - 1; i >= 0; --i) {
        TJebManagerTask& task = tasks_[i];
        if (task.Taken)
            continue;
        task.Worker = workerIndex;
        task.Taken = true;
        AssignTask(i, workerIndex);
        ++runningCount_;
        return;
    }
    int step = 3;
    try {
        if (workerIndex < 0 || workerIndex >= static_cast<int32_t>(workers_.size()))
            return;
        step = 4;
        traceText_ +=
            QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) +
            QStringLiteral(": Index") + QString::number(workerIndex) + QLatin1Char(';');
        if (!workers_[workerIndex])
            throw Exception(traceText_);
        step = 5;
        workers_[workerIndex]->Terminate();
        workers_[workerIndex] = nullptr;
    } catch (const std::exception& e) {
        throw Exception(ExceptionMessage(e) + QString::number(step) + QStringLiteral("Source: ") +
                        QString::number(poolKind_) + QLatin1Char('.'));
    } catch (...) {
        throw Exception(QString::number(step) + QStringLiteral("Source: ") +
                        QString::number(poolKind_) + QLatin1Char('.'));
    }
}

void TJebIntfThreadPool::WorkerDone(int32_t workerIndex) {
    TCriticalSectionLocker guard(PoolLock());
    --runningCount_;
    AssignNextTask(workerIndex);
    if (++doneCount_ == taskCount_ && !finished_) {
        finished_ = true;
        AllTasksDone();
    }
}

void TJebIntfThreadPool::StopAll() {
    TCriticalSectionLocker guard(PoolLock());
    if (finished_ || workers_.empty())
        return;
    finished_ = true;
    doneCount_ = 0;
    for (int32_t i = 0; i < threadCount_ && i < static_cast<int32_t>(workers_.size()); ++i)
        if (workers_[i])
            workers_[i]->StopWorker();
    workers_.clear();
}

TJebIntfThreadArray TJebIntfThreadPool::GetThreads() {
    TCriticalSectionLocker guard(PoolLock());
    return workers_;
}

bool TJebIntfThreadPool::IsFinished() {
    TCriticalSectionLocker guard(PoolLock());
    return finished_;
}

QString TJebIntfThreadPool::GetPoolName() {
    TCriticalSectionLocker guard(PoolLock());
    return poolName_;
}

int32_t TJebIntfThreadPool::GetPoolKind() {
    TCriticalSectionLocker guard(PoolLock());
    return poolKind_;
}

QString TJebIntfThreadPool::GetTraceText() {
    TCriticalSectionLocker guard(PoolLock());
    return traceText_;
}

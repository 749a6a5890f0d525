/*
 * Sends weblog pings for every pair of blog and server on a single worker thread, and reports each
 * result and then one completion. Start builds the items, AssignTask hands one to the worker, and
 * the worker's FinishTask brings the answer back through PingDone. The last expected report, or a
 * stop, leads to FireCompletion. The pool's lock guards the items and the flags reported_,
 * completed_ and fired_, which keep late or repeated reports out. Handlers are called after that
 * lock is released, so they can call back into the pool.
 */
#include "VeyPingThreadPool.h"

#include "Exception.h"
#include "OskelleLog.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogTaskOps.h"

#include <algorithm>

namespace {

constexpr uint8_t kSourceWeblogPing = 21;

// The ping-result events of every pool fire one at a time.
std::mutex& PingLock() {
    static std::mutex lock;
    return lock;
}

class TVeyPingThread final : public TJebIntfThread {
public:
    // Hands over the next item before the task runs. The pool pointer is not counted; the pool's
    // destructor waits for its workers so that it stays valid.
    void Take(TVeyPingThreadPool* pool, int32_t item, const TVeyTaskWeblogUpdatesPingRec& work) {
        std::lock_guard guard(lock_);
        pool_ = pool;
        item_ = item;
        work_ = work;
    }

protected:
    void BeforeTask() override { SetDebugThreadName(QStringLiteral("PingBack Thread")); }

    void PrepareTask() override {
        std::lock_guard guard(lock_);
        // Each ping gets a new mapper, so a cancellation of the previous ping does not carry over.
        mapper_ = MakeInterfaced<TVeyBlogApiMapper>();
        request_ = {work_.BlogName, work_.BlogURL, {}, {}, work_.Texts};
        result_ = {};
        result_.Header = work_.Header;
        result_.Kind = work_.Kind;
        result_.Value1 = work_.Value1;
        result_.Value2 = work_.Value2;
        result_.ServerID = work_.Server.PingHostId;
        result_.ServerName = work_.Server.Name;
        result_.ServerText2 = work_.Server.Text2;
        result_.LastByte = work_.LastByte;
        // A blank host name gives an empty address instead of one built from nothing.
        result_.PingURL = work_.Server.PingHostName.trimmed().isEmpty()
                              ? QString()
                              : VeyTaskOps::PingServerURL(work_.Server);
        result_.Header.RequestID = static_cast<int32_t>(ThreadID());
        result_.Header.Action = VeyActionAccepted;
        result_.Header.Source = kSourceWeblogPing;
        result_.Header.InfoText = QStringLiteral("WeblogUpdatesPing %1 : ").arg(result_.PingURL);
        result_.Header.Context = nullptr;
        // The status starts as a success, so FinishTask must use ran_ to tell a ping that never
        // ran from one that did.
        result_.Header.Status = {true, 0, {}, {}};
        ran_ = false;
    }

    void RunTask() override {
        IPtr<TVeyBlogApiMapper> mapper;
        TVeyUIWeblogUpdatesPingInfoRec request;
        TVeyPingHostInfoRec server;
        {
            std::lock_guard guard(lock_);
            // The copies let the ping run without the lock, which AbortTask needs in order to
            // reach the mapper while the ping is still waiting.
            mapper = mapper_;
            request = request_;
            server = work_.Server;
        }
        // Set before the call, so a ping that raises counts as run and keeps the error from
        // HandleError instead of being marked aborted.
        ran_ = true;
        // Always the basic weblogUpdates.ping, whatever the server's choice.
        const VeyTaskOps::TVeyServerPingAnswer answer =
            VeyTaskOps::PingServer(*mapper, server, request, 1);
        result_.Header.Status = answer.Status;
        result_.Message = answer.Message;
        result_.Answered = answer.Answered;
    }

    void HandleError(const std::exception& error) override {
        result_.Header.Status = {false, 0, ExceptionClassName(error), ExceptionMessage(error)};
        FinishTask();
    }

    // Reports the result to the pool once. Taking pool_ and clearing it under the lock means a
    // second call finds null and reports nothing, so it does no harm that HandleError calls this
    // too.
    void FinishTask() override {
        TVeyPingThreadPool* pool = nullptr;
        int32_t item = 0;
        {
            std::lock_guard guard(lock_);
            pool = pool_;
            item = item_;
            pool_ = nullptr;
        }
        // A worker stopped before its ping reports it aborted, not as the
        // success it was prepared with.
        if (!ran_)
            MarkTaskActionAborted(result_.Header);
        if (pool) {
            result_.Header.Action = VeyActionRunOver;
            // Called without the worker's lock, because the result handler may stop the pool and
            // so lead to AbortTask, which takes that lock.
            pool->PingDone(item, result_);
        }
        std::lock_guard guard(lock_);
        mapper_ = nullptr;
    }

    void AbortTask() override {
        IPtr<TVeyBlogApiMapper> mapper;
        {
            std::lock_guard guard(lock_);
            // The counted copy keeps the mapper alive during Cancel, even if FinishTask drops the
            // worker's own reference at the same time.
            mapper = mapper_;
        }
        try {
            if (mapper && !mapper->IsCancelled())
                (void)mapper->Cancel();
        } catch (...) {
            qCWarning(lcOskelle, "Stopping a weblog ping: %s", qPrintable(CurrentExceptionText()));
        }
    }

private:
    std::mutex lock_;
    TVeyPingThreadPool* pool_ = nullptr;
    int32_t item_ = 0;
    TVeyTaskWeblogUpdatesPingRec work_;
    IPtr<TVeyBlogApiMapper> mapper_;
    TVeyUIWeblogUpdatesPingInfoRec request_;
    TVeyTaskWeblogUpdatesPingCompleteRec result_;
    bool ran_ = false;
};

}  // namespace

TVeyPingThreadPool::TVeyPingThreadPool() = default;

TVeyPingThreadPool::~TVeyPingThreadPool() {
    // The workers report here: they end before the members they use.
    {
        std::lock_guard guard(lock_);
        // From here on PingDone drops what the workers still report, so no handler is called for a
        // pool that is going away.
        completed_ = true;
    }
    StopAll();
    std::vector<IPtr<TJebIntfThread>> workers;
    {
        std::lock_guard guard(lock_);
        // The list is taken out under the lock and waited on without it, since a finishing worker
        // needs the same lock in PingDone.
        workers.swap(workers_);
    }
    for (const IPtr<TJebIntfThread>& worker : workers) {
        worker->Terminate();
        // A thread that waited for itself would never return, so a release on the worker's own
        // thread skips the wait.
        if (worker->ThreadID() != TThread::CurrentThreadID())
            (void)worker->WaitFor();
        else
            qCWarning(lcOskelle, "A weblog ping pool was released by its own worker");
    }
}

HRESULT TVeyPingThreadPool::QueryInterface(const TGUID& iid, void** obj) {
    if (InterfaceMatches<IVeyPingThreadPool>(iid)) {
        // The pool's own interface is answered here, with a reference added for the caller; other
        // ids go to the base class.
        auto* p = static_cast<IVeyPingThreadPool*>(this);
        p->_AddRef();
        *obj = p;
        return S_OK;
    }
    return TJebIntfThreadPool::QueryInterface(iid, obj);
}

void TVeyPingThreadPool::GetCallerData(int32_t& value1, int32_t& value2) {
    std::lock_guard guard(lock_);
    value1 = caller1_;
    value2 = caller2_;
}

TVeyWeblogPingResultEvent TVeyPingThreadPool::GetOnWeblogPingResult() {
    // The handler is returned as a copy, so replacing it later does not affect a caller that
    // already holds one.
    std::lock_guard guard(lock_);
    return onResult_;
}

TVeyWeblogPingCompleteEvent TVeyPingThreadPool::GetOnWeblogPingComplete() {
    std::lock_guard guard(lock_);
    return onComplete_;
}

void TVeyPingThreadPool::SetCallerData(int32_t value1, int32_t value2) {
    std::lock_guard guard(lock_);
    caller1_ = value1;
    caller2_ = value2;
}

void TVeyPingThreadPool::SetOnWeblogPingResult(TVeyWeblogPingResultEvent handler) {
    std::lock_guard guard(lock_);
    onResult_ = std::move(handler);
}

void TVeyPingThreadPool::SetOnWeblogPingComplete(TVeyWeblogPingCompleteEvent handler) {
    std::lock_guard guard(lock_);
    onComplete_ = std::move(handler);
}

void TVeyPingThreadPool::SetHostKind(uint8_t kind) {
    std::lock_guard guard(lock_);
    hostKind_ = kind;
}

// Resets the state of the previous run and queues one item for each blog and server. Clearing
// completed_ and fired_ is what lets the same pool complete again.
void TVeyPingThreadPool::Start(const TVeyTaskActionRec& header,
                               const QList<TVeyPingHostInfoRec>& servers,
                               const TVeyPingServiceArray& blogs) {
    {
        std::lock_guard guard(lock_);
        entryCount_ = 0;
        header_ = header;
        completion_ = {};
        completion_.Header = header;
        items_.clear();
        // The worker takes items from the end: the last blog goes first and,
        // within a blog, the servers in their order.
        for (const TVeyPingServiceItemRec& blog : blogs) {
            // With blogs A and B and servers 1 and 2 the list becomes A2, A1, B2, B1. Taken from
            // the end, the pings go out as B1, B2, A1, A2.
            for (qsizetype i = servers.size() - 1; i >= 0; --i) {
                TVeyTaskWeblogUpdatesPingRec item;
                item.Header = header;
                item.Server = servers[i];
                item.Kind = blog.Kind;
                item.Value1 = blog.BlogID;
                item.Value2 = blog.ArticleID;
                // The blog's name and address stand in these two places.
                item.BlogName = blog.BlogURL;
                item.BlogURL = blog.PostURL;
                item.Text3 = blog.Text3;
                item.Texts = blog.Texts;
                item.LastByte = blog.Byte;
                items_.append(item);
            }
        }
        // One flag per item, at the same index. PingDone and StopAndComplete both check it, so
        // each item enters the results once.
        reported_ = QList<bool>(items_.size(), false);
        completed_ = false;
        fired_ = false;
    }
    // AssignTask casts the pool's threads to this class without a check, so the two must be
    // changed together.
    SetThreadClass(IntfThreadClassOf<TVeyPingThread>());
    SetThreadCount(1);
    SetTaskCount(static_cast<int32_t>(items_.size()));
    // With no items there is no PingDone to finish the run, so the completion is fired at once, on
    // the caller's thread.
    if (items_.isEmpty()) {
        FireCompletion();
        return;
    }
    TJebIntfThreadPool::Start();
}

void TVeyPingThreadPool::AssignTask(int32_t taskIndex, int32_t workerIndex) {
    TJebIntfThreadArray workers = GetThreads();
    if (workerIndex < 0 || workerIndex >= static_cast<int32_t>(workers.size()))
        return;
    auto* worker = static_cast<TVeyPingThread*>(workers[workerIndex].get());
    TVeyTaskWeblogUpdatesPingRec item;
    {
        std::lock_guard guard(lock_);
        // An index outside the list gives a default item, and PingDone later drops its result by
        // the same index.
        item = items_.value(taskIndex);
        // Each worker is remembered once, so that the destructor can wait for it after the pool
        // has been stopped.
        if (std::find(workers_.begin(), workers_.end(), workers[workerIndex]) == workers_.end())
            workers_.push_back(workers[workerIndex]);
    }
    worker->Take(this, taskIndex, item);
}

// Records one worker's result, fires the result event and, after the last item, the completion. It
// runs on the thread that finished the ping.
void TVeyPingThreadPool::PingDone(int32_t item, TVeyTaskWeblogUpdatesPingCompleteRec& result) {
    TVeyPingServiceResultItemRec entry;
    entry.Header = result.Header;
    entry.BlogByte = static_cast<uint8_t>(result.Kind);
    entry.BlogValue1 = result.Value1;
    entry.BlogValue2 = result.Value2;
    entry.PingURL = result.PingURL;
    entry.Message = result.Message;
    entry.Answered = result.Answered;
    entry.BlogLastByte = result.LastByte;
    // Without an answer or a message the status supplies the text, in the form of the error class,
    // a colon and the error message.
    if (entry.Answered == 0 && entry.Message.isEmpty())
        entry.Message = result.Header.Status.ErrorClass + QStringLiteral(": ") +
                        result.Header.Status.ErrorMessage;
    TVeyWeblogPingResultEvent onResult;
    bool last = false;
    {
        std::lock_guard guard(lock_);
        // Drops reports that come after completion, carry an unknown index or repeat an item.
        // Without this the count could reach the total too early.
        if (completed_ || item < 0 || item >= reported_.size() || reported_[item])
            return;
        reported_[item] = true;
        completion_.Results.append(entry);
        last_ = result;
        // With three items the third accepted report makes 3 == 3. Count and flag change under one
        // lock, so only one report can be the last.
        last = ++entryCount_ == items_.size();
        completed_ = last;
        onResult = onResult_;
    }
    try {
        // This lock is shared by all pools, so result handlers never overlap. It is released
        // before FireCompletion, and completion handlers are not covered by it.
        std::lock_guard guard(PingLock());
        if (onResult)
            onResult(result);
    } catch (...) {
        qCWarning(lcOskelle, "A weblog ping's result handler raised: %s",
                  qPrintable(CurrentExceptionText()));
    }
    // The completion follows the last result event, even when that event's handler raised.
    if (last)
        FireCompletion();
}

void TVeyPingThreadPool::FireCompletion() {
    TVeyWeblogPingCompleteEvent onComplete;
    TVeyPingServiceCompleteRec completion;
    {
        std::lock_guard guard(lock_);
        // PingDone, Start and StopAndComplete can all get here; the flag lets one of them through
        // per run.
        if (fired_)
            return;
        fired_ = true;
        completed_ = true;
        // The handler's copy carries a reference to the pool, so the receiver can query it, for
        // instance for the caller data.
        completion_.Header.Context = IPtr<IInterface>(static_cast<IVeyPingThreadPool*>(this));
        completion = completion_;
        onComplete = onComplete_;
        // The record must not keep its pool alive.
        completion_.Header.Context = nullptr;
    }
    try {
        if (onComplete)
            onComplete(completion);
    } catch (...) {
        qCWarning(lcOskelle, "A weblog ping completion handler raised: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

// A stopped pool still completes once: the pings it did not send end aborted.
bool TVeyPingThreadPool::StopAndComplete() {
    bool stopped = true;
    try {
        // Runs before the lock is taken, because a worker that finishes during the stop reports
        // through PingDone, which needs it. Such a result is recorded normally and skipped by the
        // loop below.
        StopAll();
    } catch (...) {
        qCWarning(lcOskelle, "Stopping the weblog pings: %s", qPrintable(CurrentExceptionText()));
        // A failed stop changes only the return value; the remaining items are still closed and
        // the completion still fires.
        stopped = false;
    }
    {
        std::lock_guard guard(lock_);
        // The last result or an earlier stop has already closed the run, so nothing is added here.
        if (completed_)
            return stopped;
        completed_ = true;
        // Goes from the end, the order in which the worker takes items, so the aborted entries
        // continue the list in sending order. They appear only in the completion record; no result
        // event is fired for them here.
        for (qsizetype i = items_.size() - 1; i >= 0; --i) {
            if (reported_[i])
                continue;
            reported_[i] = true;
            const TVeyTaskWeblogUpdatesPingRec& item = items_[i];
            TVeyPingServiceResultItemRec entry;
            entry.Header = item.Header;
            MarkTaskActionAborted(entry.Header);
            entry.BlogByte = static_cast<uint8_t>(item.Kind);
            entry.BlogValue1 = item.Value1;
            entry.BlogValue2 = item.Value2;
            entry.PingURL = VeyTaskOps::PingServerURL(item.Server);
            entry.Message = entry.Header.Status.ErrorClass + QStringLiteral(": ");
            entry.BlogLastByte = item.LastByte;
            completion_.Results.append(entry);
            ++entryCount_;
        }
    }
    FireCompletion();
    return stopped;
}

// Stops the run if the task id matches the one given to Start; force skips that comparison. False
// means either a different task or a stop that raised.
bool TVeyPingThreadPool::Cancel(int32_t taskID, bool force) {
    {
        std::lock_guard guard(lock_);
        if (!force && taskID != header_.TaskID)
            return false;
    }
    // The lock is released by now, since StopAndComplete takes it itself.
    return StopAndComplete();
}

bool TVeyPingThreadPool::CancelByThreadTaskId(int32_t id) {
    {
        std::lock_guard guard(lock_);
        // Compares with the header's ReferenceID, not its TaskID as Cancel does, and has no way to
        // force a stop.
        if (id != header_.ReferenceID)
            return false;
    }
    return StopAndComplete();
}

#include "JebBlogThreadPool.h"

#include "Exception.h"
#include "KibLibraryGetters.h"
#include "OskelleLog.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogTaskOps.h"
#include "VeyHTMLParserIntf.h"

#include <condition_variable>
#include <mutex>

namespace {

constexpr uint8_t kErrorNoTarget = 130;
constexpr uint8_t kStepPingBack = 12;
constexpr uint8_t kStepTrackBack = 13;

// The result events of every pool fire one at a time, by kind.
std::mutex& PingBackLock() {
    static std::mutex lock;
    return lock;
}
std::mutex& TrackBackLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

struct TJebBlogThreadPool::TState {
    std::mutex lock;
    TVeyTaskActionRec header;
    QList<TJebTaskPingInfoRec> items;
    QList<bool> reported;
    TVeyURLPingCompleteRec completion;
    int32_t received = 0;
    bool closed = true;  // no more results are taken
    bool fired = false;
    TVeyURLPingCompleteEvent onComplete;
    IJebBlogThreadPool* pool = nullptr;  // cleared when the pool goes
    // The running worker's calls, so that a stop reaches them without the
    // worker, which frees itself.
    IPtr<TVeyBlogApiMapper> mapper;
    IPtr<IVeyHTMLParser> parser;
    // Workers handed work and not through their run yet.
    int32_t busy = 0;
    std::condition_variable idle;

    void Leave() {
        std::lock_guard guard(lock);
        if (--busy == 0)
            idle.notify_all();
    }
    // False once closed: the caller then makes no call.
    bool Running(const IPtr<TVeyBlogApiMapper>& m, const IPtr<IVeyHTMLParser>& p) {
        std::lock_guard guard(lock);
        mapper = m;
        parser = p;
        return !closed;
    }
    void StopCalls() {
        IPtr<TVeyBlogApiMapper> m;
        IPtr<IVeyHTMLParser> p;
        {
            std::lock_guard guard(lock);
            m = mapper;
            p = parser;
        }
        try {
            if (m && !m->IsCancelled())
                (void)m->Cancel();
            if (p)
                (void)p->Cancel();
        } catch (...) {
            qCWarning(lcOskelle, "Stopping a URL ping: %s", qPrintable(CurrentExceptionText()));
        }
    }

    void Report(int32_t item, const TVeyURLPingReturnRec& result) {
        bool last = false;
        {
            std::lock_guard guard(lock);
            if (closed || item < 0 || item >= reported.size() || reported[item])
                return;
            reported[item] = true;
            completion.Results.append(result);
            last = ++received == items.size();
            closed = last;
        }
        if (last)
            Fire();
    }

    // Every item not reported yet ends aborted.
    void Close() {
        {
            std::lock_guard guard(lock);
            if (closed)
                return;
            closed = true;
            for (qsizetype i = items.size() - 1; i >= 0; --i) {
                if (reported[i])
                    continue;
                reported[i] = true;
                TVeyURLPingReturnRec result;
                result.Header = items[i].Header;
                MarkTaskActionAborted(result.Header);
                result.PingBack = (items[i].Kind == 0 || items[i].Kind == 2) ? 1 : 0;
                result.TargetPage = items[i].TargetPage;
                completion.Results.append(result);
                ++received;
            }
        }
        Fire();
    }

    void Fire() {
        TVeyURLPingCompleteEvent handler;
        TVeyURLPingCompleteRec record;
        {
            std::lock_guard guard(lock);
            if (fired || !pool)
                return;
            fired = true;
            record = completion;
            record.Header.Context = IPtr<IInterface>(pool);
            handler = onComplete;
        }
        try {
            if (handler)
                handler(record);
        } catch (...) {
            qCWarning(lcOskelle, "A URL ping completion handler raised: %s",
                      qPrintable(CurrentExceptionText()));
        }
    }
};

namespace {

class TVeyBlogThread final : public TJebThread {
public:
    void Take(std::shared_ptr<TJebBlogThreadPool::TState> state, int32_t item,
              const TJebTaskPingInfoRec& work) {
        std::lock_guard guard(lock_);
        state_ = state;
        keep_ = std::move(state);
        item_ = item;
        work_ = work;
    }

protected:
    // The pool's bookkeeping is done when the base run returns.
    void Execute() override {
        std::shared_ptr<TJebBlogThreadPool::TState> state;
        {
            std::lock_guard guard(lock_);
            state = keep_;
        }
        TJebThread::Execute();
        if (state)
            state->Leave();
    }

    void BeforeWork() override { SetDebugThreadName(QStringLiteral("URLPingThread")); }

    void DoWork() override {
        TJebTaskPingInfoRec work;
        std::shared_ptr<TJebBlogThreadPool::TState> state;
        {
            std::lock_guard guard(lock_);
            work = work_;
            state = state_;
            mapper_ = MakeInterfaced<TVeyBlogApiMapper>();
        }
        if (!state || !state->Running(mapper_, nullptr))
            return;
        header_ = work.Header;
        header_.RequestID = static_cast<int32_t>(ThreadID());
        header_.Action = VeyActionAccepted;
        header_.TraceName = QStringLiteral("URLPingThread");
        pingBack_ = work.Kind == 0 || work.Kind == 2;
        target_ = work.TargetPage;
        QString address = work.PingURL;
        if (!Prepare(work, address))
            return;
        Send(work, address);
    }

    void HandleError(const std::exception& error) override {
        header_.Status = {false, 0, ExceptionClassName(error), ExceptionMessage(error)};
        Report();
    }

    void AfterWork() override {
        std::shared_ptr<TJebBlogThreadPool::TState> state;
        {
            std::lock_guard guard(lock_);
            mapper_ = nullptr;
            parser_ = nullptr;
            state = keep_;
        }
        if (state)
            (void)state->Running(nullptr, nullptr);
    }

private:
    bool Fail(uint8_t code, const QString& text) {
        header_.InfoText = text;
        header_.Status = {false, code, {}, text};
        Report();
        return false;
    }

    bool Prepare(const TJebTaskPingInfoRec& work, QString& address) {
        if (work.TargetPage.isEmpty() && work.Kind != 1)
            return Fail(kErrorNoTarget, QStringLiteral("Target Permalink is empty"));
        switch (work.Kind) {
            case 0:
                if (address.isEmpty())
                    return Fail(kErrorNoTarget, QStringLiteral("Target Permalink is empty"));
                break;
            case 1:
                if (address.isEmpty())
                    return Fail(0, QStringLiteral("()Auto Discover Failed"));
                break;
            default:
                address = Discover(work.TargetPage, work.Kind == 2);
                if (address.isEmpty())
                    return Fail(0, QLatin1Char('(') + work.TargetPage +
                                       QStringLiteral(")Auto Discover Failed"));
        }
        header_.InfoText =
            QStringLiteral("%1 %2 : ")
                .arg(pingBack_ ? QStringLiteral("PingBackPing") : QStringLiteral("TrackBackPing"),
                     QString());
        return true;
    }

    QString Discover(const QString& page, bool pingBack) {
        IPtr<IVeyHTMLParser> parser;
        GetHTMLParser(parser);
        if (!parser)
            return {};
        std::shared_ptr<TJebBlogThreadPool::TState> state;
        {
            std::lock_guard guard(lock_);
            parser_ = parser;
            state = keep_;
        }
        if (!state || !state->Running(mapper_, parser))
            return {};
        TVeyExecutionStatusRec status;
        QString pingBackURL;
        QString trackBackURL;
        try {
            VeyTaskOps::DiscoverPingURLs(*parser, page, status, pingBackURL, trackBackURL);
        } catch (const std::exception& e) {
            status = {false, 0, ExceptionClassName(e), ExceptionMessage(e)};
        }
        if (!status.Success)
            qCDebug(lcOskelle, "No ping address from %s: %s", qPrintable(page),
                    qPrintable(status.ErrorMessage));
        return pingBack ? pingBackURL : trackBackURL;
    }

    void Send(const TJebTaskPingInfoRec& work, const QString& address) {
        IPtr<TVeyBlogApiMapper> mapper;
        {
            std::lock_guard guard(lock_);
            mapper = mapper_;
        }
        TVeyHostRec host;
        const TVeyTaskContext context{host, [] { return false; }};
        if (pingBack_) {
            step_ = kStepPingBack;
            TVeyTaskPostPingBackCompleteRec result;
            VeyTaskOps::PostPingBack(context, *mapper, {{}, work.TargetPage, work.PostURL, address},
                                     result);
            header_.Status = result.Header.Status;
            if (result.Header.Status.Success) {
                answered_ = result.Result;
                text_ = result.Message;
            }
        } else {
            step_ = kStepTrackBack;
            TVeyTaskPostTrackBackCompleteRec result;
            VeyTaskOps::PostTrackBack(
                context, *mapper,
                {{}, address, work.PostURL, work.BlogName, work.Excerpt, work.Title}, result);
            header_.Status = result.Header.Status;
            if (result.Header.Status.Success)
                answered_ = result.Result;
        }
        Report();
    }

    void Report() {
        std::shared_ptr<TJebBlogThreadPool::TState> state;
        int32_t item = 0;
        {
            std::lock_guard guard(lock_);
            state = std::move(state_);
            item = item_;
        }
        if (!state)
            return;
        header_.Action = VeyActionRunOver;
        TVeyURLPingReturnRec result;
        result.Header = header_;
        result.Result = answered_;
        result.PingBack = pingBack_ ? 1 : 0;
        result.ResultText = text_;
        result.TargetPage = target_;
        std::lock_guard guard(pingBack_ ? PingBackLock() : TrackBackLock());
        state->Report(item, result);
    }

    std::mutex lock_;
    std::shared_ptr<TJebBlogThreadPool::TState> state_;  // until it has reported
    std::shared_ptr<TJebBlogThreadPool::TState> keep_;
    int32_t item_ = 0;
    TJebTaskPingInfoRec work_;
    IPtr<TVeyBlogApiMapper> mapper_;
    IPtr<IVeyHTMLParser> parser_;
    TVeyTaskActionRec header_;
    bool pingBack_ = true;
    uint8_t step_ = 0;
    uint8_t answered_ = 0;
    QString text_;
    QString target_;
};

}  // namespace

TJebBlogThreadPool::TJebBlogThreadPool() : state_(std::make_shared<TState>()) {
    state_->pool = this;
}

TJebBlogThreadPool::~TJebBlogThreadPool() {
    // The running worker ends first: the base would terminate it, and a
    // worker terminated before its thread runs never reports.
    GetPendingList().Clear();
    {
        std::lock_guard guard(state_->lock);
        state_->closed = true;
        state_->pool = nullptr;
    }
    state_->StopCalls();
    std::unique_lock guard(state_->lock);
    state_->idle.wait(guard, [this] { return state_->busy == 0; });
}

HRESULT TJebBlogThreadPool::QueryInterface(const TGUID& iid, void** obj) {
    if (InterfaceMatches<IJebBlogThreadPool>(iid)) {
        auto* p = static_cast<IJebBlogThreadPool*>(this);
        p->_AddRef();
        *obj = p;
        return S_OK;
    }
    return TJebThreadPool::QueryInterface(iid, obj);
}

void TJebBlogThreadPool::SetOnURLPingComplete(TVeyURLPingCompleteEvent handler) {
    std::lock_guard guard(state_->lock);
    state_->onComplete = std::move(handler);
}

TVeyURLPingCompleteEvent TJebBlogThreadPool::GetOnURLPingComplete() {
    std::lock_guard guard(state_->lock);
    return state_->onComplete;
}

void TJebBlogThreadPool::SetHostKind(uint8_t) {}

void TJebBlogThreadPool::Start(const TVeyTaskURLPingRec& request) {
    {
        std::lock_guard guard(state_->lock);
        state_->header = request.Header;
        state_->completion = {};
        state_->completion.Header = request.Header;
        state_->items.clear();
        // The pool takes its list from the end: the last post goes first
        // and, within a post, its addresses in their order.
        for (const TVeyPingInfoRec& post : request.Posts) {
            for (qsizetype i = post.URLs.size() - 1; i >= 0; --i) {
                const TVeyPingURLRec& url = post.URLs[i];
                state_->items.append({request.Header, url.PingURL, url.TargetPage, url.Kind,
                                      post.PostURL, post.BlogName, post.PostTitle,
                                      post.PostExcerpt});
            }
        }
        state_->reported = QList<bool>(state_->items.size(), false);
        state_->received = 0;
        state_->closed = false;
        state_->fired = false;
    }
    const auto count = static_cast<int32_t>(state_->items.size());
    if (count == 0) {
        state_->Close();
        return;
    }
    GetPendingList().Clear();
    for (int32_t i = 0; i < count; ++i)
        GetPendingList().Add(i);
    SetThreadClass(ThreadClassOf<TVeyBlogThread>());
    SetMaxThreads(1);
    Execute();
}

void TJebBlogThreadPool::AssignWork(int32_t slot, intptr_t item) {
    const TJebThreadArray workers = GetThreads();
    if (slot < 0 || slot >= static_cast<int32_t>(workers.size()) || !workers[slot])
        return;
    TJebTaskPingInfoRec work;
    {
        std::lock_guard guard(state_->lock);
        work = state_->items.value(static_cast<qsizetype>(item));
    }
    {
        std::lock_guard guard(state_->lock);
        ++state_->busy;
    }
    static_cast<TVeyBlogThread*>(workers[slot])->Take(state_, static_cast<int32_t>(item), work);
}

// The workers are not terminated: one terminated before its thread runs
// would never report to the pool. Nothing more starts, the running call is
// cancelled and the rest end aborted.
bool TJebBlogThreadPool::StopAndComplete() {
    GetPendingList().Clear();
    state_->Close();
    state_->StopCalls();
    return true;
}

bool TJebBlogThreadPool::Cancel(int32_t taskID, bool force) {
    {
        std::lock_guard guard(state_->lock);
        if (!force && taskID != state_->header.TaskID)
            return false;
    }
    return StopAndComplete();
}

bool TJebBlogThreadPool::CancelByThreadTaskId(int32_t id) {
    {
        std::lock_guard guard(state_->lock);
        if (id != state_->header.ReferenceID)
            return false;
    }
    return StopAndComplete();
}

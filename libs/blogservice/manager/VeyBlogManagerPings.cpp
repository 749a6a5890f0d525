// The dispatcher's pings: link pings through the pingback and trackback
// pool, ping services through the weblog ping pool. Each request holds its
// slot until its one completion.
#include "Exception.h"
#include "JebBlogThreadPool.h"
#include "OskelleLog.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManagerQueue.h"
#include "VeyBlogTaskOps.h"
#include "VeyFailure.h"
#include "VeyPingThreadPool.h"

#include "KibLibraryGetters.h"
#include "VeyHTMLParserIntf.h"

#include <thread>

namespace {

constexpr uint8_t kErrorReadTimeout = 7;
constexpr uint8_t kErrorConnectTimeout = 8;

// The pings the manager queues after a publish step report per server.
bool AfterPublish(const TVeyTaskActionRec& header) {
    return header.TaskType == 1 || header.TaskType == 2;
}

}  // namespace

void TVeyBlogManagerQueue::ReleasePool(IInterface* pool) {
    if (pool && reaper_)
        (void)reaper_->Remove(IPtr<IInterface>(pool));
}

void TVeyBlogManagerQueue::StartURLPing(const TVeyTaskURLPingRec& request,
                                        const TVeyCompletionPtr& done) {
    // Told to end, nothing starts; the completion's keeper ends it aborted.
    if (Terminated())
        return;
    // Every address of every entry goes to the pool, also a single one, so
    // that the host always hears of the request.
    auto pool = MakeInterfaced<TJebBlogThreadPool>();
    IInterface* entry = static_cast<IJebBlogThreadPool*>(pool.get());
    (void)reaper_->Add(IPtr<IInterface>(entry));
    pool->SetOnURLPingComplete([this, done, entry](TVeyURLPingCompleteRec& record) {
        done->Fire([&] {
            try {
                if (const auto handler = host_.GetOnURLPingComplete())
                    handler(record);
            } catch (...) {
                const TVeyExecutionStatusRec failure{false, 0, QStringLiteral("Exception"),
                                                     CurrentExceptionText()};
                ReportError(failure.ErrorClass, failure.ErrorMessage);
            }
        });
        // The reaper drops the pool on its own thread, never on this one.
        record.Header.Context = nullptr;
        ReleasePool(entry);
    });
    pool->Start(request);
}

void TVeyBlogManagerQueue::StartPingService(const TVeyPingServiceRec& request,
                                            const TVeyCompletionPtr& done) {
    if (Terminated())
        return;
    auto pool = MakeInterfaced<TVeyPingThreadPool>();
    pool->SetPoolName(QStringLiteral("PingThreadPool"));
    IInterface* entry = static_cast<IVeyPingThreadPool*>(pool.get());
    (void)reaper_->Add(IPtr<IInterface>(entry));
    QList<TVeyPingHostInfoRec> servers;
    for (int32_t id : request.BlogIDs) {
        // A server the rules do not know keeps its id, so its report names it.
        TVeyPingHostInfoRec server;
        server.PingHostId = id;
        blogInfo_.GetPingRule(id, server);
        servers.append(server);
    }
    pool->SetOnWeblogPingResult(
        [this](TVeyTaskWeblogUpdatesPingCompleteRec& result) { PingServiceResult(result); });
    pool->SetOnWeblogPingComplete([this, done, entry](TVeyPingServiceCompleteRec& record) {
        PingServiceComplete(record, done);
        record.Header.Context = nullptr;
        ReleasePool(entry);
    });
    pool->Start(request.Header, servers, request.Items);
}

void TVeyBlogManagerQueue::PingServiceResult(const TVeyTaskWeblogUpdatesPingCompleteRec& result) {
    if (AfterPublish(result.Header))
        IndividualPingResult(result);
}

void TVeyBlogManagerQueue::IndividualPingResult(
    const TVeyTaskWeblogUpdatesPingCompleteRec& result) {
    TVeyIndividualWeblogPingCompleteRec record;
    record.Header = result.Header;
    record.Header.Context = nullptr;
    record.Byte = static_cast<uint8_t>(result.Kind);
    record.Value1 = result.Value1;
    record.Value2 = result.Value2;
    record.ServerID = result.ServerID;
    record.ServerName = result.ServerName;
    record.ServerText2 = result.ServerText2;
    record.ServerURL = result.PingURL;
    record.Trailing = result.LastByte;
    TVeyExecutionStatusRec& status = record.Header.Status;
    // A server that took the ping and did not answer in time has it.
    if (!status.Success && status.ErrorCode == kErrorReadTimeout)
        status.Success = true;
    else if (!status.Success && status.ErrorCode == kErrorConnectTimeout)
        status.ErrorMessage.clear();
    try {
        if (const auto handler = host_.GetOnIndividualWeblogPingComplete())
            handler(record);
    } catch (...) {
        ReportError(QStringLiteral("Exception"), CurrentExceptionText());
    }
}

void TVeyBlogManagerQueue::PingServiceComplete(TVeyPingServiceCompleteRec& record,
                                               const TVeyCompletionPtr& done) {
    done->Fire([&] {
        try {
            if (AfterPublish(record.Header)) {
                TVeyWeblogPingCompleteRec summary;
                summary.Header = record.Header;
                summary.Header.Context = nullptr;
                if (!record.Results.isEmpty()) {
                    const TVeyPingServiceResultItemRec& first = record.Results.first();
                    summary.Byte = first.BlogByte;
                    summary.Value1 = first.BlogValue1;
                    summary.Value2 = first.BlogValue2;
                    summary.Trailing = first.BlogLastByte;
                }
                if (const auto handler = host_.GetOnWeblogPingComplete())
                    handler(summary);
            } else if (const auto handler = host_.GetOnPingServiceComplete()) {
                handler(record);
            }
        } catch (...) {
            ReportError(QStringLiteral("Exception"), CurrentExceptionText());
        }
    });
}

// One blog announced to a list of ping servers: a report per server, then
// one for the request, with the request's byte and values.
void TVeyBlogManagerQueue::StartWeblogPing(const TVeyWeblogPingRec& request,
                                           const TVeyCompletionPtr& done) {
    if (Terminated())
        return;
    QList<TVeyPingHostInfoRec> servers;
    for (int32_t id : request.BlogIDs) {
        // A server the rules do not know keeps its id, so its report names it.
        TVeyPingHostInfoRec server;
        server.PingHostId = id;
        blogInfo_.GetPingRule(id, server);
        servers.append(server);
    }
    TVeyPingServiceItemRec blog;
    blog.Kind = request.Value1 & 0xFF;
    blog.BlogID = request.Value2;
    blog.ArticleID = request.Value3;
    blog.BlogURL = request.BlogName;  // the pool sends this one as the name
    blog.PostURL = request.BlogURL;
    blog.Byte = static_cast<uint8_t>(request.Value4 & 0xFF);
    TVeyWeblogPingCompleteRec summary;
    summary.Header = request.Header;
    summary.Byte = static_cast<uint8_t>(blog.Kind);
    summary.Value1 = request.Value2;
    summary.Value2 = request.Value3;
    summary.Trailing = blog.Byte;
    auto pool = MakeInterfaced<TVeyPingThreadPool>();
    pool->SetPoolName(QStringLiteral("PingThreadPool"));
    IInterface* entry = static_cast<IVeyPingThreadPool*>(pool.get());
    (void)reaper_->Add(IPtr<IInterface>(entry));
    pool->SetOnWeblogPingResult(
        [this](TVeyTaskWeblogUpdatesPingCompleteRec& result) { IndividualPingResult(result); });
    pool->SetOnWeblogPingComplete(
        [this, done, entry, summary](TVeyPingServiceCompleteRec& record) mutable {
            summary.Header = record.Header;
            summary.Header.Context = nullptr;
            done->Fire([&] { FireHost(host_.GetOnWeblogPingComplete(), summary); });
            record.Header.Context = nullptr;
            ReleasePool(entry);
        });
    pool->Start(request.Header, servers, {blog});
}

// The pingback and trackback addresses of one page, found on a thread of
// their own; a cancel ends the download.
struct TVeyBlogManagerQueue::TDiscovery {
    int32_t TaskID = 0;
    IPtr<IVeyHTMLParser> Parser;
    std::thread Thread;
    std::atomic<bool> Over{false};
};

void TVeyBlogManagerQueue::StartPingDiscovery(const TJebCWSGetPingAutoDiscoveryRec& request,
                                              const TVeyCompletionPtr& done) {
    TJebCWSGetPingAutoDiscoveryCompleteRec record;
    record.Header = request.Header;
    const auto fire = [this, done](const TJebCWSGetPingAutoDiscoveryCompleteRec& result) {
        done->Fire([&] { FireHost(host_.GetOnGetPingAutoDiscoveryComplete(), result); });
    };
    try {
        if (IsCancelled(request.Header.TaskID) || Terminated()) {
            MarkTaskActionAborted(record.Header);
            fire(record);
            return;
        }
        auto job = std::make_shared<TDiscovery>();
        job->TaskID = request.Header.TaskID;
        GetHTMLParser(job->Parser);
        if (!job->Parser)
            throw Exception(QStringLiteral("The HTML library is not available"));
        {
            std::lock_guard guard(lock_);
            // Threads that are over are joined here, never from themselves.
            for (auto it = discoveries_.begin(); it != discoveries_.end();) {
                if ((*it)->Over) {
                    (*it)->Thread.join();
                    it = discoveries_.erase(it);
                } else {
                    ++it;
                }
            }
            discoveries_.push_back(job);
            const QString page = request.PageURL;
            job->Thread = std::thread([this, job, page, record, fire]() mutable {
                SetDebugThreadName(QStringLiteral("PingAutoDiscovery"));
                try {
                    VeyTaskOps::DiscoverPingURLs(*job->Parser, page, record.Header.Status,
                                                 record.PingBackURL, record.TrackBackURL);
                } catch (...) {
                    record.Header.Status = FailureOfCurrent();
                }
                if (IsCancelled(job->TaskID)) {
                    MarkTaskActionAborted(record.Header);
                    record.PingBackURL.clear();
                    record.TrackBackURL.clear();
                }
                record.Header.Action = VeyActionFinished;
                fire(record);
                job->Over = true;
            });
        }
    } catch (...) {
        record.Header.Status = FailureOfCurrent();
        fire(record);
    }
}

void TVeyBlogManagerQueue::CancelDiscoveries(int32_t taskID, bool all) {
    std::lock_guard guard(lock_);
    for (const std::shared_ptr<TDiscovery>& job : discoveries_)
        if ((all || job->TaskID == taskID) && !job->Over)
            (void)job->Parser->Cancel();
}

void TVeyBlogManagerQueue::EndDiscoveries() {
    CancelDiscoveries(0, true);
    std::vector<std::shared_ptr<TDiscovery>> jobs;
    {
        std::lock_guard guard(lock_);
        jobs.swap(discoveries_);
    }
    for (const std::shared_ptr<TDiscovery>& job : jobs)
        if (job->Thread.joinable())
            job->Thread.join();
}

TVeyRequestCompletion::TReport TVeyBlogManagerQueue::PingReportOf(TVeyBlogTaskInQueue& record,
                                                                  const TVeyTaskActionRec& header) {
    switch (record.Kind()) {
        case TVeyURLPingInfo::KindValue: {
            TVeyURLPingCompleteRec result;
            result.Header = header;
            return [this, result] {
                if (const auto handler = host_.GetOnURLPingComplete())
                    handler(result);
            };
        }
        case TVeyPingService::KindValue: {
            TVeyPingServiceCompleteRec result;
            result.Header = header;
            return [this, result]() mutable {
                if (AfterPublish(result.Header)) {
                    TVeyWeblogPingCompleteRec summary;
                    summary.Header = result.Header;
                    if (const auto handler = host_.GetOnWeblogPingComplete())
                        handler(summary);
                } else if (const auto handler = host_.GetOnPingServiceComplete()) {
                    handler(result);
                }
            };
        }
        case TVeyWeblogPing::KindValue: {
            const TVeyWeblogPingRec& request = static_cast<TVeyWeblogPing&>(record).Request;
            TVeyWeblogPingCompleteRec result;
            result.Header = header;
            result.Byte = static_cast<uint8_t>(request.Value1 & 0xFF);
            result.Value1 = request.Value2;
            result.Value2 = request.Value3;
            result.Trailing = static_cast<uint8_t>(request.Value4 & 0xFF);
            return [this, result] { FireHost(host_.GetOnWeblogPingComplete(), result); };
        }
        case TVeyGetPingAutoDiscovery::KindValue: {
            TJebCWSGetPingAutoDiscoveryCompleteRec result;
            result.Header = header;
            return [this, result] { FireHost(host_.GetOnGetPingAutoDiscoveryComplete(), result); };
        }
        default:
            return {};
    }
}

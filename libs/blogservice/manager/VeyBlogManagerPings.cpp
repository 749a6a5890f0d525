// The dispatcher's pings: link pings through the pingback and trackback
// pool, ping services through the weblog ping pool. Each request holds its
// slot until its one completion.
#include "Exception.h"
#include "JebBlogThreadPool.h"
#include "OskelleLog.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManagerQueue.h"
#include "VeyPingThreadPool.h"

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
        TVeyPingHostInfoRec server;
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
    if (!AfterPublish(result.Header))
        return;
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
        default:
            return {};
    }
}

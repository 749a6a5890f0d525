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

namespace {

// The pings the manager queues after a publish step report per server.
bool AfterPublish(const TVeyTaskActionRec& header) {
    // StartPingService sends the types 1 and 2 to the weblog ping events, one per server and one
    // summary; a request of another type is answered by a single ping service event. ReportPost
    // passes on the header of its publish step, so its pings fall in the first group.
    return header.TaskType == 1 || header.TaskType == 2;
}

}  // namespace

void TVeyBlogManagerQueue::ReleasePool(IInterface* pool) {
    // Nothing happens for a null pool or without a reaper.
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
    // The handler below captures this plain pointer and not a counted one, since a pool holding a
    // counted reference to itself through its own handler would not be freed. The same interface
    // pointer is used to add and to remove the pool.
    IInterface* entry = static_cast<IJebBlogThreadPool*>(pool.get());
    (void)reaper_->Add(IPtr<IInterface>(entry));
    pool->SetOnURLPingComplete([this, done, entry](TVeyURLPingCompleteRec& record) {
        done->Fire([&] {
            // An exception from the host's handler is turned into an error report here, so it does
            // not reach the pool and the release below still takes place.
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
    // The pool starts last, when the reaper holds it and its completion handler is set; an early
    // result would otherwise have nobody to go to.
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
    // The servers keep the order of the ids, and an id named twice is pinged twice.
    for (int32_t id : request.BlogIDs) {
        // A server the rules do not know keeps its id, so its report names it.
        TVeyPingHostInfoRec server;
        server.PingHostId = id;
        blogInfo_.GetPingRule(id, server);
        servers.append(server);
    }
    // A single server's result does not touch the completion; only the pool's final record below
    // ends the request and gives its slot back.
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
    // For other task types the single result is not passed on here; the host gets the list of
    // results with the final record.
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
    // The time-out rules are applied to the copied status before the host sees it.
    VeyTaskOps::ApplyPingTimeouts(record.Header.Status);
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
        // The host's exceptions are caught inside the completion, so the caller goes on to release
        // the pool.
        try {
            if (AfterPublish(record.Header)) {
                TVeyWeblogPingCompleteRec summary;
                summary.Header = record.Header;
                summary.Header.Context = nullptr;
                // The blog's values are taken from the first result to stand for the whole
                // request. With no results they keep the defaults of the record.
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

// One blog announced to a list of ping servers, in one blog task: a report
// per server (the task applies the time-out rules), then one for the request
// with the request's byte and values.
void TVeyBlogManagerQueue::StartWeblogPing(const TVeyWeblogPingRec& request,
                                           const TVeyCompletionPtr& done) {
    if (Terminated())
        return;
    TVeyTaskWeblogPingRec task;
    task.Header = request.Header;
    // The request's values move up by one place: Value1 becomes the byte, Value2 and Value3 become
    // Value1 and Value2, and Value4 becomes the trailing byte. Only the low eight bits of the two
    // bytes survive, so 0x0102 is sent as 0x02. PingReportOf maps them the same way, and the two
    // must stay alike.
    task.Byte = static_cast<uint8_t>(request.Value1 & 0xFF);
    task.Value1 = request.Value2;
    task.Value2 = request.Value3;
    task.BlogName = request.BlogName;
    task.BlogURL = request.BlogURL;
    task.Trailing = static_cast<uint8_t>(request.Value4 & 0xFF);
    for (int32_t id : request.BlogIDs) {
        // A server the rules do not know keeps its id, so its report names it.
        TVeyPingHostInfoRec server;
        server.PingHostId = id;
        blogInfo_.GetPingRule(id, server);
        task.Servers.append(server);
    }
    TKibBlogTaskEventRec events = Bundle(done);
    events.OnIndividualWeblogPingComplete = [this](TVeyIndividualWeblogPingCompleteRec& report) {
        // The context is cleared in a copy, which leaves the task's own record as it was.
        TVeyIndividualWeblogPingCompleteRec record = report;
        record.Header.Context = nullptr;
        FireHost(host_.GetOnIndividualWeblogPingComplete(), record);
    };
    events.OnWeblogPingComplete = [this, done](TVeyTaskWeblogPingCompleteRec& result) {
        TVeyWeblogPingCompleteRec summary;
        summary.Header = result.Header;
        summary.Header.Context = nullptr;
        summary.Byte = result.Byte;
        summary.Value1 = result.Value1;
        summary.Value2 = result.Value2;
        summary.Trailing = result.Trailing;
        // The summary is the one report that goes through the completion; the reports per server
        // above leave the slot held.
        done->Fire([&] { FireHost(host_.GetOnWeblogPingComplete(), summary); });
    };
    StartBlogTask(task, events);
}

// The pingback and trackback addresses of one page, in one blog task; a
// cancel ends its download.
void TVeyBlogManagerQueue::StartPingDiscovery(const TJebCWSGetPingAutoDiscoveryRec& request,
                                              const TVeyCompletionPtr& done) {
    // The record lives outside the try so that the catch can still report under the request's
    // header.
    TJebCWSGetPingAutoDiscoveryCompleteRec record;
    record.Header = request.Header;
    const auto fire = [this, done](const TJebCWSGetPingAutoDiscoveryCompleteRec& result) {
        done->Fire([&] { FireHost(host_.GetOnGetPingAutoDiscoveryComplete(), result); });
    };
    try {
        // A cancelled or ending request is reported aborted at once, where the other pings only
        // check for the end and leave the report to the keeper.
        if (IsCancelled(request.Header.TaskID) || Terminated()) {
            MarkTaskActionAborted(record.Header);
            fire(record);
            return;
        }
        TKibBlogTaskEventRec events = Bundle(done);
        events.OnGetPingAutoDiscoveryComplete =
            [fire](TJebCWSGetPingAutoDiscoveryCompleteRec& result) {
                // A cancelled search reports no addresses, even if one was found before the cancel
                // took effect.
                if (!result.Header.Status.Success &&
                    result.Header.Status.ErrorCode == VeyErrorCodeAborted) {
                    result.PingBackURL.clear();
                    result.TrackBackURL.clear();
                }
                result.Header.Action = VeyActionFinished;
                result.Header.Context = nullptr;
                fire(result);
            };
        StartBlogTask(request, events);
    } catch (...) {
        record.Header.Status = FailureOfCurrent();
        fire(record);
    }
}

// Builds the report of a queued ping from its header, without any ping being sent. The returned
// function owns a copy of the result, so it can run after the queue record is gone.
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
                // The split is the one PingServiceComplete makes, so the host hears of this
                // request through the same event as of a finished one.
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
            // The kind was just checked, which is what makes the cast valid.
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
        // For other kinds the returned function is empty, so a caller must test it before calling
        // it.
        default:
            return {};
    }
}

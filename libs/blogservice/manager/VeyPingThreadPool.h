#pragma once

// Weblog pings: one weblogUpdates.ping per blog and ping server on a pool
// worker, each result reported as it arrives and the whole list once.

#include "JebIntfThreadPool.h"
#include "VeyBlogManagerRecords.h"
#include "VeyBlogTaskIntf.h"

#include <functional>
#include <mutex>

using TVeyWeblogPingResultEvent = std::function<void(TVeyTaskWeblogUpdatesPingCompleteRec&)>;
using TVeyWeblogPingCompleteEvent = std::function<void(TVeyPingServiceCompleteRec&)>;

struct IVeyPingThreadPool : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{5B0E8C3A-71D4-4E2B-9F36-A8C41D7E2B90}");

    virtual void GetCallerData(int32_t& value1, int32_t& value2) = 0;
    virtual TVeyWeblogPingResultEvent GetOnWeblogPingResult() = 0;
    virtual TVeyWeblogPingCompleteEvent GetOnWeblogPingComplete() = 0;
    virtual void SetCallerData(int32_t value1, int32_t value2) = 0;
    virtual void SetOnWeblogPingResult(TVeyWeblogPingResultEvent handler) = 0;
    virtual void SetOnWeblogPingComplete(TVeyWeblogPingCompleteEvent handler) = 0;
    virtual void SetHostKind(uint8_t kind) = 0;
    virtual void Start(const TVeyTaskActionRec& header, const QList<TVeyPingHostInfoRec>& servers,
                       const TVeyPingServiceArray& blogs) = 0;
    // Stops every worker when forced or when the id is the request's task
    // id; false when stopping failed.
    virtual bool Cancel(int32_t taskID, bool force) = 0;
    virtual bool CancelByThreadTaskId(int32_t id) = 0;

protected:
    ~IVeyPingThreadPool() = default;
};

// The pool's holder keeps it until the completion has fired: a pool freed
// earlier stops its worker and reports nothing more.
class TVeyPingThreadPool final : public TJebIntfThreadPool, public IVeyPingThreadPool {
public:
    TVeyPingThreadPool();
    ~TVeyPingThreadPool() override;
    using TJebIntfThreadPool::Start;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return AddRefImpl(); }
    int32_t _Release() override { return ReleaseImpl(); }

    void GetCallerData(int32_t& value1, int32_t& value2) override;
    TVeyWeblogPingResultEvent GetOnWeblogPingResult() override;
    TVeyWeblogPingCompleteEvent GetOnWeblogPingComplete() override;
    void SetCallerData(int32_t value1, int32_t value2) override;
    void SetOnWeblogPingResult(TVeyWeblogPingResultEvent handler) override;
    void SetOnWeblogPingComplete(TVeyWeblogPingCompleteEvent handler) override;
    void SetHostKind(uint8_t kind) override;
    void Start(const TVeyTaskActionRec& header, const QList<TVeyPingHostInfoRec>& servers,
               const TVeyPingServiceArray& blogs) override;
    bool Cancel(int32_t taskID, bool force) override;
    bool CancelByThreadTaskId(int32_t id) override;

    // Worker side: one ping is over.
    void PingDone(int32_t item, TVeyTaskWeblogUpdatesPingCompleteRec& result);

protected:
    void AssignTask(int32_t taskIndex, int32_t workerIndex) override;

private:
    bool StopAndComplete();
    void FireCompletion();

    std::mutex lock_;
    QList<TVeyTaskWeblogUpdatesPingRec> items_;
    QList<bool> reported_;
    TVeyPingServiceCompleteRec completion_;
    TVeyTaskWeblogUpdatesPingCompleteRec last_;
    int32_t entryCount_ = 0;
    bool completed_ = true;  // no more entries are taken
    bool fired_ = false;
    std::vector<IPtr<TJebIntfThread>> workers_;
    TVeyTaskActionRec header_;
    TVeyWeblogPingResultEvent onResult_;
    TVeyWeblogPingCompleteEvent onComplete_;
    int32_t caller1_ = 0;
    int32_t caller2_ = 0;
    uint8_t hostKind_ = 0;
};

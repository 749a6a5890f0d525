#pragma once

// Pingbacks and trackbacks to the pages a published post links to: one
// short-lived worker per address, one at a time, and one completion with
// the result of every address.

#include "JebThreadPool.h"
#include "VeyBlogManagerRecords.h"
#include "VeyTaskRecords.h"

#include <functional>
#include <memory>

using TVeyURLPingCompleteEvent = std::function<void(TVeyURLPingCompleteRec&)>;

struct IJebBlogThreadPool : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{C3A1D2E4-58B7-4F09-8E61-2D7B9A4C0F15}");

    virtual void Start(const TVeyTaskURLPingRec& request) = 0;
    virtual void SetOnURLPingComplete(TVeyURLPingCompleteEvent handler) = 0;
    virtual void SetHostKind(uint8_t kind) = 0;
    virtual TVeyURLPingCompleteEvent GetOnURLPingComplete() = 0;
    // Stops every worker when forced or when the id is the request's task
    // id; false when stopping failed.
    virtual bool Cancel(int32_t taskID, bool force) = 0;
    virtual bool CancelByThreadTaskId(int32_t id) = 0;

protected:
    ~IJebBlogThreadPool() = default;
};

// One address to notify, with the post that links to it.
struct TJebTaskPingInfoRec {
    TVeyTaskActionRec Header;
    QString PingURL;
    QString TargetPage;
    uint8_t Kind = 0;
    QString PostURL;
    QString BlogName;
    QString Title;
    QString Excerpt;
};

// Its holder releases it outside its completion handler: the last release
// waits for the running worker.
class TJebBlogThreadPool final : public TJebThreadPool, public IJebBlogThreadPool {
public:
    TJebBlogThreadPool();
    ~TJebBlogThreadPool() override;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return AddRefImpl(); }
    int32_t _Release() override { return ReleaseImpl(); }

    void Start(const TVeyTaskURLPingRec& request) override;
    void SetOnURLPingComplete(TVeyURLPingCompleteEvent handler) override;
    void SetHostKind(uint8_t kind) override;
    TVeyURLPingCompleteEvent GetOnURLPingComplete() override;
    bool Cancel(int32_t taskID, bool force) override;
    bool CancelByThreadTaskId(int32_t id) override;

    // What the workers share with the pool; it outlives both.
    struct TState;

protected:
    void AssignWork(int32_t slot, intptr_t item) override;

private:
    bool StopAndComplete();

    std::shared_ptr<TState> state_;
};

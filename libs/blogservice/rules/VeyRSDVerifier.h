#pragma once

#include "VeyTaskThreadOf.h"
#include "VeyVirtualBlogServer.h"

#include <mutex>

using TVeyRSDResultEvent = std::function<void(TVeyGetRSDResultRec&, bool found)>;
using TVeyErrorEvent = std::function<void(TVeyErrorRec&)>;

// One discovery on a thread of its own; the events fire on that thread.
struct IVeyRSDVerifier : IJebTaskIntf {
    static constexpr TGUID IID = TGUID::Literal("{1A94BF0B-787D-4CFC-ABE8-FC28FF2F3D45}");

    [[nodiscard]] virtual TVeyErrorEvent GetOnError() = 0;
    [[nodiscard]] virtual TVeyRSDResultEvent GetOnResult() = 0;
    [[nodiscard]] virtual TVeyRMNotifyEvent GetOnServerUnreachable() = 0;
    [[nodiscard]] virtual TVeyRMNotifyEvent GetOnConnectionProblem() = 0;
    virtual void SetOnError(TVeyErrorEvent handler) = 0;
    virtual void SetOnResult(TVeyRSDResultEvent handler) = 0;
    virtual void SetOnServerUnreachable(TVeyRMNotifyEvent handler) = 0;
    virtual void SetOnConnectionProblem(TVeyRMNotifyEvent handler) = 0;
    virtual int32_t Start(const QString& URL) = 0;

protected:
    ~IVeyRSDVerifier() = default;
};

class TVeyRSDVerifier : public TVeyTaskThreadOf<IVeyRSDVerifier> {
public:
    explicit TVeyRSDVerifier(IPtr<IVeyVirtualBlogServer> server = {});
    ~TVeyRSDVerifier() override;

    // Cancels the discovery; true when the thread had not ended yet.
    bool Cancel() override;

    TVeyErrorEvent GetOnError() override;
    TVeyRSDResultEvent GetOnResult() override;
    TVeyRMNotifyEvent GetOnServerUnreachable() override;
    TVeyRMNotifyEvent GetOnConnectionProblem() override;
    void SetOnError(TVeyErrorEvent handler) override;
    void SetOnResult(TVeyRSDResultEvent handler) override;
    void SetOnServerUnreachable(TVeyRMNotifyEvent handler) override;
    void SetOnConnectionProblem(TVeyRMNotifyEvent handler) override;
    int32_t Start(const QString& URL) override;

protected:
    void Execute() override;

private:
    IPtr<IVeyVirtualBlogServer> server_;
    QString url_;
    std::mutex eventLock_;
    TVeyErrorEvent onError_;
    TVeyRSDResultEvent onResult_;
    TVeyRMNotifyEvent onServerUnreachable_;
    TVeyRMNotifyEvent onConnectionProblem_;
};

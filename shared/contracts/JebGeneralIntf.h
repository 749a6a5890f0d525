#pragma once

// The interface every blog client begins with.

#include "Interfaces.h"
#include "JebLibTypes.h"

#include <functional>

// The handler gets the percentage by reference.
using TVeyProgressEvent = std::function<void(int32_t& percent)>;

// Called on the thread that runs the blog task (a blog manager worker); the progress handler fires
// on that same thread, during the call.
struct IVeyGeneral : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{FC3FBBA8-3036-4A85-8965-DC8FBD92F3F6}");

    virtual void SetOnProgress(TVeyProgressEvent handler) = 0;
    virtual void SetEncoding(uint8_t encoding) = 0;
    virtual void GetExecutionStatus(TVeyExecutionStatusRec& status) = 0;
    [[nodiscard]] virtual TVeyProgressEvent GetOnProgress() = 0;
    [[nodiscard]] virtual uint8_t GetEncoding() = 0;
    [[nodiscard]] virtual bool IsCancelled() = 0;
    virtual bool Cancel() = 0;
    virtual void SetProxy(bool useSSL, const TKibProxyRec& settings) = 0;
    virtual void SetProxyRec(const TVeyProxyRec& proxy) = 0;

protected:
    ~IVeyGeneral() = default;
};

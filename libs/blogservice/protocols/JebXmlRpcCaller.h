#pragma once

// Posts one XML-RPC call through a fresh HTTP caller and hands back the
// reply as a value. After every call the configuration returns to its reset
// values, so nothing of one call carries over to the next; the client writes
// it again before each call. Calls on different threads share nothing.

#include "JebHTTPIntf.h"
#include "JebXmlRpcType.h"

#include <functional>
#include <mutex>

class TJebRpcCaller {
public:
    using TTraceEvent = std::function<void(const QString& text)>;
    using THTTPCallerFactory = std::function<IPtr<IJebHTTPCaller>()>;

    TJebRpcCaller();

    // Raises when the request itself fails; the status then holds the HTTP
    // caller's report.
    void Execute(IJebRpcFunction* function, IPtr<IJebRpcResult>& result);
    bool Cancel();
    void GetExecutionStatus(TVeyExecutionStatusRec& status) const;
    void SetOnProgress(TJebProgressEvent handler) { onProgress_ = std::move(handler); }
    void SetOnRequestTrace(TTraceEvent handler) { onRequestTrace_ = std::move(handler); }
    void SetOnResponseTrace(TTraceEvent handler) { onResponseTrace_ = std::move(handler); }
    void SetTraceEnabled(bool value) { traceEnabled_ = value; }
    void SetProxyKind(uint8_t kind) { proxyKind_ = kind; }
    // Where fresh HTTP callers come from; Brackel's getter when unset.
    void SetHTTPCallerFactory(THTTPCallerFactory factory) { factory_ = std::move(factory); }
    // The token that stops this caller's requests, shared with its client;
    // nil: the caller's own. A cancel sets it; only its owner clears it.
    void SetCancelToken(TJebCancelToken token);
    [[nodiscard]] QString LastURL() const { return url_; }
    // A fresh HTTP caller from the factory, for requests that are no call.
    [[nodiscard]] IPtr<IJebHTTPCaller> NewHTTPCaller() const;
    [[nodiscard]] bool IsCancelled() const;

    // The address for an endpoint: an https address keeps a port other than 443.
    [[nodiscard]] static QString BuildURL(const QString& host, int32_t port, const QString& path,
                                          bool ssl);

    // Written by the client before each call.
    QString Host;
    int32_t Port = 80;
    QString Path;
    bool SSL = false;
    QString ProxyHost;
    int32_t ProxyPort = 8080;
    QString ProxyUserName;
    QString ProxyPassword;
    bool ProxyAuthentication = false;
    uint8_t Encoding = 0;
    int32_t ReadTimeout = -1;
    int32_t ConnectTimeout = 0;

private:
    void Reset();
    QByteArray Post(QByteArray body);
    [[noreturn]] void RaiseFailure(TVeyExecutionStatusRec failure);
    [[noreturn]] void RaiseAborted();

    mutable std::mutex lock_;  // guards current_, status_ and the token against Cancel
    IPtr<IJebHTTPCaller> current_;
    std::atomic<bool> cancelled_{false};
    TJebCancelToken ownToken_;
    QString url_;
    bool httpOk_ = false;
    TVeyExecutionStatusRec status_{false, 0, {}, {}};
    TTraceEvent onRequestTrace_;
    TTraceEvent onResponseTrace_;
    bool traceEnabled_ = false;
    uint8_t proxyKind_ = 0;
    TJebProgressEvent onProgress_;
    THTTPCallerFactory factory_;
    TJebCancelToken cancelToken_;
};

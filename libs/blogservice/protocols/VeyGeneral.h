#pragma once

// The base of every blog protocol client: the status of the last operation,
// the progress event, the encoding index and the proxy choice. Clients derive
// from TVeyGeneralOf<their interface>; nothing here raises.

#include "JebGeneralIntf.h"

#include <QByteArray>
#include <exception>
#include <mutex>

struct TJebProxyRec;

class TVeyGeneral {
public:
    TVeyGeneral();
    virtual ~TVeyGeneral() = default;
    TVeyGeneral(const TVeyGeneral&) = delete;
    TVeyGeneral& operator=(const TVeyGeneral&) = delete;

    virtual void ResetStatus();
    virtual void SetServerError(const QString& message);
    virtual void SetBadResponse(const QString& message);
    virtual bool FilterError(const TVeyExecutionStatusRec& status, const QString& errorClass,
                             const QString& message);
    virtual bool FilterStatus(const TVeyExecutionStatusRec& status, const QString& errorClass,
                              const QString& message);
    virtual void ReportProgress(int32_t& percent);
    virtual bool IsCancelled() = 0;
    virtual bool Cancel() = 0;
    virtual void SetProxy(bool useSSL, const TKibProxyRec& settings);

    void SetOnProgress(TVeyProgressEvent handler);
    void SetEncoding(uint8_t encoding) { encoding_ = encoding; }
    void GetExecutionStatus(TVeyExecutionStatusRec& status) const {
        std::lock_guard guard(statusLock_);
        status = status_;
    }
    [[nodiscard]] TVeyProgressEvent GetOnProgress() const { return onProgress_; }
    [[nodiscard]] uint8_t GetEncoding() const { return encoding_; }
    void SetProxyRec(const TVeyProxyRec& proxy);

    void SetError(const QString& errorClass, const QString& message);
    void SetErrorFromException(const std::exception& e);
    void SetExecutionStatus(const TVeyExecutionStatusRec& status, const QString& errorClass,
                            const QString& message);
    void DoProgress(int32_t percent);
    [[nodiscard]] static QString URLEncodeParam(const QString& text, bool utf8);
    [[nodiscard]] static QByteArray EncodeText(const QString& text, uint8_t encoding);
    [[nodiscard]] static QString DecodeText(const QByteArray& bytes, uint8_t encoding);
    void TraceRequest(const QString&) {}
    void TraceResponse(const QString&) {}

    [[nodiscard]] const TVeyUseProxyRec& ActiveProxy() const { return activeProxy_; }
    // The active proxy as the HTTP caller takes it.
    [[nodiscard]] TJebProxyRec HttpProxy(bool ssl) const;
    [[nodiscard]] bool UseSSL() const { return useSSL_; }
    [[nodiscard]] uint8_t ProxyKind() const { return proxyKind_; }

protected:
    void SetProgressScale(int32_t scale, int32_t offset) {
        progressScale_ = scale;
        progressOffset_ = offset;
    }

    // Writes the status of a cancel from any thread: code 4, "Operation aborted".
    void SetAbortedNow();
    void SetStatusNow(const TVeyExecutionStatusRec& status);
    [[nodiscard]] bool IsAbortedStatus() const;

    TVeyProgressEvent onProgress_;
    bool progressArmed_ = false;
    // The status is written by the operation's thread and by Cancel from
    // another; both take this lock.
    mutable std::mutex statusLock_;
    TVeyExecutionStatusRec status_;
    bool hasExplicitProxy_ = false;
    TVeyProxyRec explicitProxy_;
    TVeyUseProxyRec activeProxy_;
    bool useSSL_ = false;
    TKibProxyRec lastProxySettings_;
    uint8_t proxyKind_ = 0;
    uint8_t encoding_ = 0;
    bool statusRecorded_ = false;
    int32_t progressScale_ = 100;
    int32_t progressOffset_ = 0;

private:
    void Record(const QString& errorClass, const QString& message, uint8_t code);
};

// Implements the nine shared operations of a client interface on the base.
template <class Intf>
class TVeyGeneralOf : public TInterfacedObjectOf<Intf>, public TVeyGeneral {
public:
    void SetOnProgress(TVeyProgressEvent handler) override {
        TVeyGeneral::SetOnProgress(std::move(handler));
    }
    void SetEncoding(uint8_t encoding) override { TVeyGeneral::SetEncoding(encoding); }
    void GetExecutionStatus(TVeyExecutionStatusRec& status) override {
        TVeyGeneral::GetExecutionStatus(status);
    }
    TVeyProgressEvent GetOnProgress() override { return TVeyGeneral::GetOnProgress(); }
    uint8_t GetEncoding() override { return TVeyGeneral::GetEncoding(); }
    void SetProxy(bool useSSL, const TKibProxyRec& settings) override {
        TVeyGeneral::SetProxy(useSSL, settings);
    }
    void SetProxyRec(const TVeyProxyRec& proxy) override { TVeyGeneral::SetProxyRec(proxy); }
};

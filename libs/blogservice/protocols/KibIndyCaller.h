#pragma once

// One request at a time through a fresh HTTP caller, for the clients that do
// not speak XML-RPC. Request operations raise (the status from the HTTP
// caller is kept for the client); Cancel may come from another thread.

#include "DateTime.h"
#include "JebHTTPIntf.h"

#include <QByteArray>
#include <QStringList>
#include <atomic>
#include <mutex>

class QIODevice;

struct TKibCustomHeaderRec {
    bool CustomOption = false;
    QString UserAgent;
    QString ContentType;
    QString Accept;
    TDateTime Date = NoDateTime;  // mode 3: If-Modified-Since when >= 0
    bool OptionA = false;
    bool OptionB = false;
    QStringList* HeaderLines = nullptr;  // the client's list, not owned
};

class TKibIndyCaller {
public:
    static constexpr int MaxRedirects = 10;

    TKibIndyCaller();
    TKibIndyCaller(const TKibIndyCaller&) = delete;
    TKibIndyCaller& operator=(const TKibIndyCaller&) = delete;

    void SetMode(uint8_t mode) { mode_ = mode; }
    void SetURL(const QString& url);
    [[nodiscard]] QString URL() const { return url_; }
    void SetProxy(const TJebProxyRec& proxy) { proxy_ = proxy; }
    [[nodiscard]] const TJebProxyRec& Proxy() const { return proxy_; }
    void SetCustomHeader(const TKibCustomHeaderRec& header) { header_ = header; }
    void SetOnProgress(TJebProgressEvent handler) { onProgress_ = std::move(handler); }
    void GetExecutionStatus(TVeyExecutionStatusRec& status);
    // A failed request is sent once more; the flag clears itself then.
    void SetRetryOnce(bool retry) { retryOnce_ = retry; }
    [[nodiscard]] bool RetryOnce() const { return retryOnce_; }

    void GetText(QByteArray& reply);
    void GetStreamWithDate(TDateTime& date, QByteArray& reply);
    void PostText(const QByteArray& body, QByteArray& reply);
    void PostStream(QIODevice* body, QByteArray& reply);
    void PostStreamAs(QIODevice* body, const QString& contentType, QByteArray& reply);
    void PutText(const QByteArray& body, bool override, QByteArray& reply);
    void Put(const QByteArray& body, QByteArray& reply) { PutText(body, mode_ == 2, reply); }
    bool DeleteResource(bool override);
    bool Delete() { return DeleteResource(mode_ == 3 || mode_ == 6); }
    bool Cancel();

private:
    enum class TOp { GetText, GetStream, PostText, PostStream, PostStreamAs, PutText, Delete };
    struct TRequest {
        TRequest(TOp o, QByteArray b = {}, QString type = {})
            : op(o), body(std::move(b)), contentType(std::move(type)) {}
        TOp op = TOp::GetText;
        QByteArray body;
        QString contentType;
        bool override = false;
        TDateTime* date = nullptr;
    };

    bool Execute(const TRequest& request, QByteArray& reply);
    bool SendOnce(IJebHTTPCaller& caller, const TRequest& request, QByteArray& reply);
    void Prepare(IJebHTTPCaller& caller);
    void ApplyModeHeaders(IJebHTTPCaller& caller);
    void AddOverrideLine(const QString& method);
    [[nodiscard]] bool FollowRedirect(const QString& location);
    [[noreturn]] void Raise();

    std::mutex lock_;  // guards caller_ and status_ against Cancel
    IPtr<IJebHTTPCaller> caller_;
    TVeyExecutionStatusRec status_;
    TJebProxyRec proxy_;
    QString url_;
    std::atomic<bool> cancelled_{false};
    TJebCancelToken token_;
    TJebProgressEvent onProgress_;
    uint8_t mode_ = 0;
    TKibCustomHeaderRec header_;
    bool retryOnce_ = false;
    bool bodyFlag_ = false;
    bool retainState_ = false;
    TDateTime dateValue_ = NoDateTime;
    // Per operation: redirects followed, credentials dropped after a host change.
    int redirects_ = 0;
    bool dropCredentials_ = false;
    QStringList ownLines_;  // override lines when the client gave no list
};

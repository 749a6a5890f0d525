#pragma once

// A small synchronous HTTP client for the requests a provider sends beside
// its HTTP caller: one request at a time on its own Brackel caller, which
// follows no redirect. Failures stay in its status for the object's life.
// Cancel may come from another thread and ends a running request.

#include "JebHTTPIntf.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

class TJebWininet {
public:
    using TCallerFactory = std::function<IPtr<IJebHTTPCaller>()>;

    explicit TJebWininet(uint8_t serviceKind = 0, TCallerFactory newCaller = {});
    TJebWininet(const TJebWininet&) = delete;
    TJebWininet& operator=(const TJebWininet&) = delete;

    // "Name: value", kept for every later request of the object.
    void AddHeader(const QString& line);
    bool Get(const QString& url, QByteArray& bytes);
    bool Post(const QString& url, const QString& body, QByteArray& bytes);
    void GetStatus(TVeyExecutionStatusRec& status) const;
    [[nodiscard]] bool IsActive() const { return active_.load(); }
    void Cancel();

    static constexpr uint8_t CodeFailed = 5;
    static constexpr int32_t SendTimeout = 60000;
    static constexpr char Agent[] = "Tesmar Lumivo";

private:
    bool Run(bool post, const QString& url, const QString& body, QByteArray& bytes);
    void Fail(const TVeyExecutionStatusRec& cause);

    uint8_t serviceKind_ = 0;
    IPtr<IJebHTTPCaller> caller_;
    QStringList headers_;
    mutable std::mutex lock_;
    TVeyExecutionStatusRec status_;
    std::atomic<bool> active_{false};
    std::atomic<bool> cancelled_{false};
};

#pragma once

// What the 163, BlogBus and Sohu cases share: a fixed clock and random
// numbers, waits that are counted instead of slept, and accounts of their own.

#include "Support.h"

#include <atomic>
#include <functional>

namespace sites163_test {

using namespace providers_test;

inline const QDateTime kNow(QDate(2026, 5, 4), QTime(9, 30));

// Every provider made while it lives takes its clock, random numbers
// (range / 2) and waits; the waits return at once, counted.
class TCountedWaits {
public:
    TCountedWaits() {
        previous_ = DefaultProviderEnvironment();
        TVeyProviderEnvironment fixed = previous_;
        fixed.Now = [] { return kNow; };
        fixed.Random = [](uint32_t range) { return range / 2; };
        fixed.Sleep = [this](int32_t ms) {
            ++calls_;
            total_ += ms;
            return !OnWait || OnWait(ms);
        };
        SetDefaultProviderEnvironment(fixed);
    }
    ~TCountedWaits() { SetDefaultProviderEnvironment(previous_); }
    TCountedWaits(const TCountedWaits&) = delete;
    TCountedWaits& operator=(const TCountedWaits&) = delete;

    [[nodiscard]] int Calls() const { return calls_; }
    [[nodiscard]] long long TotalMs() const { return total_; }
    // Called at each wait; false ends it as a cancel would.
    std::function<bool(int32_t)> OnWait;

private:
    TVeyProviderEnvironment previous_;
    std::atomic<int> calls_{0};
    std::atomic<long long> total_{0};
};

// Logins are kept per account for the process: each case signs in anew.
// Blanks at both ends belong to the password.
inline QString FreshPassword(const char* stem) {
    static std::atomic<int> counter{0};
    return QLatin1Char(' ') + QString::fromUtf8(stem) + QString::number(++counter) +
           QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch()) +
           QLatin1Char(' ');
}

inline TReplayExchange Post(const std::string& role, const std::string& target,
                            std::string body = std::string(), int status = 200) {
    TReplayExchange e = Get(role, target, std::move(body), status);
    e.Method = "POST";
    return e;
}

inline TReplayExchange Redirect(TReplayExchange e, const std::string& location) {
    e.Status = 302;
    e.Location = location;
    return e;
}

inline TVeyCBADeletePostInfoRec Deletion(const char* postId, const char* blogId = "") {
    TVeyCBADeletePostInfoRec request;
    request.BlogId = QString::fromUtf8(blogId);
    request.PostId = QString::fromUtf8(postId);
    return request;
}

inline std::string UnixMs(const QDateTime& when) {
    return std::to_string(when.toMSecsSinceEpoch());
}

}  // namespace sites163_test

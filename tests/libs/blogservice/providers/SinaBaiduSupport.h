#pragma once

// The clock, random numbers and waits of the Sina and BaiDu cases: fixed,
// and every wait recorded instead of waited.

#include "Support.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <vector>

namespace providers_test {

class TRecordedWaits {
public:
    explicit TRecordedWaits(const QDateTime& now = QDateTime(QDate(2026, 5, 4), QTime(9, 30)))
        : state_(std::make_shared<TState>()) {
        previous_ = DefaultProviderEnvironment();
        TVeyProviderEnvironment fixed = previous_;
        fixed.Now = [now] { return now; };
        fixed.Random = [](uint32_t range) { return range / 2; };
        fixed.Sleep = [state = state_](int32_t ms) {
            std::function<bool()> during;
            {
                std::lock_guard guard(state->lock);
                state->waits.push_back(ms);
                during = state->during;
            }
            return during ? during() : true;
        };
        SetDefaultProviderEnvironment(fixed);
    }
    ~TRecordedWaits() { SetDefaultProviderEnvironment(previous_); }
    TRecordedWaits(const TRecordedWaits&) = delete;
    TRecordedWaits& operator=(const TRecordedWaits&) = delete;

    [[nodiscard]] std::vector<int32_t> Waits() const {
        std::lock_guard guard(state_->lock);
        return state_->waits;
    }
    // What happens while a wait lasts; its answer is the wait's.
    void During(std::function<bool()> action) {
        std::lock_guard guard(state_->lock);
        state_->during = std::move(action);
    }

private:
    struct TState {
        mutable std::mutex lock;
        std::vector<int32_t> waits;
        std::function<bool()> during;
    };
    std::shared_ptr<TState> state_;
    TVeyProviderEnvironment previous_;
};

inline TReplayExchange SiteFormPost(const std::string& role, const std::string& target,
                                    std::vector<std::pair<std::string, std::string>> form,
                                    std::string body = std::string()) {
    TReplayExchange e;
    e.Role = role;
    e.Method = "POST";
    e.Target = target;
    e.CheckForm = true;
    e.Form = std::move(form);
    e.Body = std::move(body);
    return e;
}

inline TReplayExchange SitePng(const std::string& role, const std::string& target) {
    TReplayExchange e = Get(role, target, TinyPng());
    e.ContentType = "image/png";
    return e;
}

// A password of its own per case: logins are kept per account. Blanks at
// both ends belong to the password.
inline QString FreshSinaBaiduPassword() {
    static int counter = 0;
    return QStringLiteral(" p&ss+w rd%%%1-%2 ")
        .arg(++counter)
        .arg(QDateTime::currentMSecsSinceEpoch());
}

// A file of the given size in a folder of the case.
inline QString FileOfSize(const QTemporaryDir& dir, const QString& name, qint64 size) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        if (size == 0)
            file.write(QByteArray::fromStdString(TinyPng()));
        else
            file.resize(size);
    }
    return path;
}

inline std::vector<TReplayExchange> operator+(std::vector<TReplayExchange> a,
                                              const std::vector<TReplayExchange>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace providers_test

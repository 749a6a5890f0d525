#pragma once

#include <functional>
#include <memory>

class QTimer;

// The clock of the recurring work: a timer on the thread that starts it,
// which calls the timer event once at the start and then every interval.
// Shared by the blog manager and the micro-blog manager.
class TVeySchedulePlan {
public:
    using TTimerEvent = std::function<void(TVeySchedulePlan& sender)>;

    // secondMs: how long one second of Start's interval lasts; tests
    // shorten it.
    explicit TVeySchedulePlan(int secondMs = 1000);
    ~TVeySchedulePlan();
    TVeySchedulePlan(const TVeySchedulePlan&) = delete;
    TVeySchedulePlan& operator=(const TVeySchedulePlan&) = delete;

    void SetOnTimer(TTimerEvent handler) { onTimer_ = std::move(handler); }
    void SetSecondLength(int secondMs) { secondMs_ = secondMs; }
    // Never raises; a failed start leaves the plan stopped.
    void Start(int seconds);
    void Stop();
    [[nodiscard]] bool Running() const noexcept { return running_; }

private:
    void Tick();

    std::unique_ptr<QTimer> timer_;
    bool running_ = false;
    int secondMs_;
    TTimerEvent onTimer_;
};

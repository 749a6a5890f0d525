#pragma once

#include <functional>
#include <vector>

class TKibObserver;

// A subject announces a change to every attached observer. It does not own
// its observers; their owners attach them, and detach them before freeing.
class TKibSubject {
public:
    TKibSubject() = default;
    TKibSubject(const TKibSubject&) = delete;
    TKibSubject& operator=(const TKibSubject&) = delete;
    virtual ~TKibSubject() = default;

    // An observer is listed once, at the end.
    void Attach(TKibObserver* observer);
    void Detach(TKibObserver* observer);
    // Visits the observers listed when the call starts, in attachment order;
    // one detached during the run is not visited any more.
    void Notify();
    [[nodiscard]] int ObserverCount() const noexcept { return static_cast<int>(observers_.size()); }

protected:
    // Checks that the observer is of the subject's own observer class, then
    // calls its event for the current kind of change.
    virtual void Update(TKibObserver* observer) = 0;

private:
    std::vector<TKibObserver*> observers_;
};

class TKibObserver {
public:
    using TNotifyEvent = std::function<void(TKibObserver* sender)>;

    TKibObserver() = default;
    TKibObserver(const TKibObserver&) = delete;
    TKibObserver& operator=(const TKibObserver&) = delete;
    virtual ~TKibObserver() = default;

    void SetOnNotify(TNotifyEvent event) { onNotify_ = std::move(event); }
    [[nodiscard]] const TNotifyEvent& GetOnNotify() const noexcept { return onNotify_; }

private:
    TNotifyEvent onNotify_;
};

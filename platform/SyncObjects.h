#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>

// Time-out value of a wait without limit.
constexpr int INFINITE = -1;

// Event object: manual reset stays signalled until reset; auto reset lets
// one waiter through and resets itself. The name is kept for debugging only.
class TEvent {
public:
    TEvent(QString name, bool manualReset, bool initialState);
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    void SetEvent();
    void ResetEvent();
    // True when the event was signalled within timeoutMs (INFINITE: no limit).
    // On the UI thread the wait keeps delivering sent messages.
    [[nodiscard]] bool WaitFor(int timeoutMs);
    [[nodiscard]] bool IsSet() const;
    [[nodiscard]] const QString& Name() const noexcept { return name_; }
    [[nodiscard]] bool ManualReset() const noexcept { return manualReset_; }

private:
    bool WaitSlice(int timeoutMs);

    QString name_;
    bool manualReset_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_;
};

// Counting semaphore with a maximum count.
class TSemaphore {
public:
    TSemaphore(QString name, int initialCount, int maximumCount);
    TSemaphore(const TSemaphore&) = delete;
    TSemaphore& operator=(const TSemaphore&) = delete;

    // Takes one count; true when one was taken within timeoutMs.
    [[nodiscard]] bool WaitFor(int timeoutMs);
    // Gives back count counts; false (and nothing changes) when that would
    // pass the maximum. previousCount receives the count before the release.
    bool Release(int count = 1, int* previousCount = nullptr);
    [[nodiscard]] int Count() const;
    [[nodiscard]] int MaximumCount() const noexcept { return maximum_; }
    [[nodiscard]] const QString& Name() const noexcept { return name_; }

private:
    bool WaitSlice(int timeoutMs);

    QString name_;
    int maximum_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    int count_;
};

// Re-entrant lock. Usable with std::lock_guard and std::unique_lock.
class TCriticalSection {
public:
    explicit TCriticalSection(QString name = {}) : name_(std::move(name)) {}
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    [[nodiscard]] bool TryEnter() { return mutex_.try_lock(); }
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }
    [[nodiscard]] const QString& Name() const noexcept { return name_; }

private:
    QString name_;
    std::recursive_mutex mutex_;
};

using TCriticalSectionLocker = std::lock_guard<TCriticalSection>;

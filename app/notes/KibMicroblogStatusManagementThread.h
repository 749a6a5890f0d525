#pragma once

// Purges an account's stored messages in the background, on a store
// connection of its own, and tells its owner on the UI thread when a purge
// starts and ends.

#include "SyncObjects.h"
#include "Thread.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class TMessageWindow;
struct TJovDBAuthenticateToken;
struct TJovExecResultRec;

struct TKibStatusPurgeRequestRec {
    uint16_t Kind = 0;
    int32_t AccountId = 0;
    uint8_t Byte1 = 0;
    uint8_t Byte2 = 0;
};

struct TKibStatusPurgeResultRec {
    TKibStatusPurgeRequestRec Request;
    bool Succeeded = false;
    QString Error;
};

class TKibMicroblogStatusManagementThread : public TThread {
public:
    // The store's purge of one account; it fills the result or raises.
    using TPurge =
        std::function<void(const TKibStatusPurgeRequestRec& request, TJovExecResultRec& result)>;

    // Created on the UI thread, started at once.
    explicit TKibMicroblogStatusManagementThread(TPurge purge);
    // Over a new store root signed in with a copy of the token.
    [[nodiscard]] static std::unique_ptr<TKibMicroblogStatusManagementThread> ForToken(
        const TJovDBAuthenticateToken& token);
    // Waits for a running purge; its notices are dropped.
    ~TKibMicroblogStatusManagementThread() override;

    // Accepted only while no purge runs; false when dropped.
    bool Request(uint16_t kind, int32_t accountId, uint8_t byte1, uint8_t byte2);
    [[nodiscard]] bool IsBusy() const;
    [[nodiscard]] bool IsBusyWith(int32_t accountId) const;

    // On the UI thread, queued: never while the worker waits.
    std::function<void()> OnPurgeStarted;
    std::function<void(const TKibStatusPurgeResultRec& result)> OnPurgeFinished;

protected:
    void Execute() override;

private:
    void Purge(const TKibStatusPurgeRequestRec& request);
    void Notify(std::function<void()> notice);
    void DeliverNotices();

    TPurge purge_;
    TEvent event_{QString(), false, false};
    mutable std::mutex lock_;
    TKibStatusPurgeRequestRec request_;
    bool busy_ = false;
    std::deque<std::function<void()>> pending_;
    std::unique_ptr<TMessageWindow> notices_;
};

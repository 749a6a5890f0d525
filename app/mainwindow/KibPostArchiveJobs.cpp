/*
 * Holds two borrowed service pointers, read and set atomically, and the one receiver of discovery
 * results, whose owner and event are touched only under its mutex.
 */
#include "KibPostArchiveJobs.h"

#include "MessageWindow.h"

#include <QThread>
#include <atomic>
#include <mutex>

namespace {

std::atomic<IKibPostArchiveJobs*> g_jobs{nullptr};
std::atomic<IKibPingDiscovery*> g_discovery{nullptr};

struct TReceiver {
    std::mutex lock;
    const void* owner = nullptr;
    TKibPingDiscoveryEvent event;
};

TReceiver& Receiver() {
    static TReceiver receiver;
    return receiver;
}

// Returns with the lock held; it is released when the caller's lock object goes out of scope.
std::unique_lock<std::mutex> LockReceiver() {
    std::unique_lock lock(Receiver().lock, std::defer_lock);
    if (!IsMessageThread()) {
        lock.lock();
        return lock;
    }
    while (!lock.try_lock()) {
        DeliverPendingSends();
        QThread::yieldCurrentThread();
    }
    return lock;
}

}  // namespace

IKibPostArchiveJobs* KibPostArchiveJobs() {
    return g_jobs.load();
}

void SetKibPostArchiveJobs(IKibPostArchiveJobs* jobs) {
    g_jobs.store(jobs);
}

IKibPingDiscovery* KibPingDiscovery() {
    return g_discovery.load();
}

void SetKibPingDiscovery(IKibPingDiscovery* discovery) {
    g_discovery.store(discovery);
}

void SetKibPingDiscoveryReceiver(const void* Owner, TKibPingDiscoveryEvent Event) {
    auto lock = LockReceiver();
    Receiver().owner = Owner;
    Receiver().event = std::move(Event);
}

void ClearKibPingDiscoveryReceiver(const void* Owner) {
    auto lock = LockReceiver();
    // A late clear by an earlier owner must not remove a receiver set since.
    if (Receiver().owner != Owner)
        return;
    Receiver().owner = nullptr;
    Receiver().event = {};
}

void DeliverKibPingDiscovery(const TKibPingDiscoveryRec& Result) {
    // The event runs with the lock held, and std::mutex is not recursive, so the event must not
    // set or clear the receiver or deliver again.
    auto lock = LockReceiver();
    if (Receiver().event)
        Receiver().event(Result);
}

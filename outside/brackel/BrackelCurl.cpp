#include "BrackelCurl.h"

#include "BrackelLog.h"
#include "BrackelState.h"

#include <new>
#include <vector>

void TCurlSList::Add(const QByteArray& line) {
    curl_slist* longer = curl_slist_append(list_.get(), line.constData());
    if (!longer)
        throw std::bad_alloc();
    // On success the list grew in place or started with this node.
    (void)list_.release();
    list_.reset(longer);
}

TBrackelConnections& TBrackelConnections::Instance() {
    static TBrackelConnections connections;
    return connections;
}

TBrackelConnections::TBrackelConnections() {
    EnsureCurlInitialised();
    shareLocks_ = new TShareLocks;
    share_.reset(curl_share_init());
    if (!share_) {
        qCWarning(lcBrackel, "libcurl gave no share handle; connections are not shared");
        return;
    }
    CURLSH* share = share_.get();
    curl_share_setopt(share, CURLSHOPT_USERDATA, shareLocks_);
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &LockShare);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &UnlockShare);
    // Connections themselves stay in the multi handles: libcurl does not
    // support sharing them between threads. Nor are TLS sessions shared:
    // this libcurl hands one OpenSSL session object to connections of
    // several threads at once, which races (each kept connection still
    // resumes its own).
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

TBrackelConnections::~TBrackelConnections() {
    std::list<TIdle> idle;
    {
        std::lock_guard guard(lock_);
        idle.swap(idle_);
    }
    idle.clear();
    CURLSH* share = share_.release();
    if (share && curl_share_cleanup(share) != CURLSHE_OK) {
        // A caller outlives the library; its easy handle still points here.
        qCDebug(lcBrackel, "HTTP share still in use at unload; left in place");
        return;
    }
    delete shareLocks_;
}

void TBrackelConnections::LockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<TShareLocks*>(user)->lock[data].lock();
}

void TBrackelConnections::UnlockShare(CURL*, curl_lock_data data, void* user) {
    static_cast<TShareLocks*>(user)->lock[data].unlock();
}

TCurlMulti TBrackelConnections::Take(const QByteArray& key) {
    {
        std::lock_guard guard(lock_);
        for (auto it = idle_.begin(); it != idle_.end(); ++it) {
            if (it->key != key)
                continue;
            TCurlMulti multi = std::move(it->multi);
            idle_.erase(it);
            return multi;
        }
    }
    TCurlMulti multi(curl_multi_init());
    if (!multi)
        throw std::bad_alloc();
    return multi;
}

void TBrackelConnections::Give(const QByteArray& key, TCurlMulti multi) {
    std::vector<TCurlMulti> surplus;  // closed outside the lock
    {
        std::lock_guard guard(lock_);
        const auto now = std::chrono::steady_clock::now();
        idle_.push_front({key, std::move(multi), now});
        size_t sameKey = 0;
        for (auto it = idle_.begin(); it != idle_.end();) {
            const bool keep =
                (it->key != key || ++sameKey <= MaxIdlePerKey) && now - it->since <= MaxIdleAge;
            if (keep) {
                ++it;
                continue;
            }
            surplus.push_back(std::move(it->multi));
            it = idle_.erase(it);
        }
        while (idle_.size() > MaxIdle) {
            surplus.push_back(std::move(idle_.back().multi));
            idle_.pop_back();
        }
    }
}

void TBrackelConnections::Drop(const QByteArray& key) {
    std::vector<TCurlMulti> dropped;
    {
        std::lock_guard guard(lock_);
        for (auto it = idle_.begin(); it != idle_.end();) {
            if (it->key != key) {
                ++it;
                continue;
            }
            dropped.push_back(std::move(it->multi));
            it = idle_.erase(it);
        }
    }
}

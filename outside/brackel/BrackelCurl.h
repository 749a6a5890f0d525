#pragma once

// Owning wrappers of libcurl handles, and the library-wide connection cache:
// TLS sessions and host names are shared by every easy handle, and multi
// handles (each holding the connections it made) are kept between calls, so
// a fresh caller picks up the connection of the one before it.

#include <curl/curl.h>
#include <QByteArray>

#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <utility>

struct TCurlEasyFree {
    void operator()(CURL* h) const noexcept { curl_easy_cleanup(h); }
};
struct TCurlMultiFree {
    void operator()(CURLM* h) const noexcept { curl_multi_cleanup(h); }
};
struct TCurlShareFree {
    void operator()(CURLSH* h) const noexcept { curl_share_cleanup(h); }
};
struct TCurlSListFree {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};

using TCurlEasy = std::unique_ptr<CURL, TCurlEasyFree>;
using TCurlMulti = std::unique_ptr<CURLM, TCurlMultiFree>;
using TCurlShare = std::unique_ptr<CURLSH, TCurlShareFree>;

class TCurlSList {
public:
    void Add(const QByteArray& line);
    [[nodiscard]] curl_slist* Get() const { return list_.get(); }

private:
    std::unique_ptr<curl_slist, TCurlSListFree> list_;
};

class TBrackelConnections {
public:
    static TBrackelConnections& Instance();
    ~TBrackelConnections();
    TBrackelConnections(const TBrackelConnections&) = delete;
    TBrackelConnections& operator=(const TBrackelConnections&) = delete;

    // The share that every easy handle of the library joins.
    [[nodiscard]] CURLSH* Share() const { return share_.get(); }
    // A multi handle that served the key last, else a new one; throws when
    // libcurl cannot make one.
    [[nodiscard]] TCurlMulti Take(const QByteArray& key);
    // Keeps the handle (and its open connections) for the next call.
    void Give(const QByteArray& key, TCurlMulti multi);
    // Closes the kept connections of the key.
    void Drop(const QByteArray& key);

    static constexpr size_t MaxIdlePerKey = 4;
    static constexpr size_t MaxIdle = 16;
    // libcurl reuses no connection idle for longer (its default), so such
    // handles are closed rather than kept.
    static constexpr std::chrono::seconds MaxIdleAge{118};

private:
    TBrackelConnections();

    std::mutex lock_;
    struct TIdle {
        QByteArray key;
        TCurlMulti multi;
        std::chrono::steady_clock::time_point since;
    };
    std::list<TIdle> idle_;  // most recent first
    TCurlShare share_;
    struct TShareLocks {
        std::mutex lock[CURL_LOCK_DATA_LAST];
    };
    TShareLocks* shareLocks_ = nullptr;  // left behind with a share still in use

    static void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* user);
    static void UnlockShare(CURL*, curl_lock_data data, void* user);
};

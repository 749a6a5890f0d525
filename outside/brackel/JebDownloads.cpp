#include "Brackel.h"
#include "BrackelCurl.h"
#include "BrackelLog.h"
#include "Exception.h"
#include "JebHTTPErrorCodes.h"

#include <QBuffer>
#include <list>
#include <mutex>
#include <thread>

namespace {

// Every download thread of the library. The registry ends with the library
// (at unload, or at process end for a built-in copy): it cancels what still
// runs and joins it, so no thread runs code that is no longer mapped.
class TDownloadThreads {
public:
    static TDownloadThreads& Instance() {
        static TDownloadThreads threads;
        return threads;
    }

    ~TDownloadThreads() {
        std::list<TEntry> running;
        {
            std::lock_guard guard(lock_);
            closing_ = true;
            running.swap(entries_);
        }
        for (TEntry& entry : running)
            entry.token->store(true);
        for (TEntry& entry : running)
            if (entry.thread.joinable())
                entry.thread.join();
    }

    // Runs work on a thread of its own; false once the library is ending.
    bool Start(const TJebCancelToken& token, std::function<void()> work) {
        std::list<TEntry> finished;
        std::lock_guard guard(lock_);
        if (closing_)
            return false;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (!it->done->load()) {
                ++it;
                continue;
            }
            it->thread.join();  // already past its work, so this is short
            it = entries_.erase(it);
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([work = std::move(work), done] {
            work();
            done->store(true);
        });
        entries_.push_back({std::move(thread), token, std::move(done)});
        return true;
    }

private:
    TDownloadThreads() {
        // The connection cache is used by the threads, so it must end after them.
        (void)TBrackelConnections::Instance();
    }

    struct TEntry {
        std::thread thread;
        TJebCancelToken token;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex lock_;
    std::list<TEntry> entries_;
    bool closing_ = false;
};

TVeyExecutionStatusRec FailureOf(const std::exception& e) {
    return {false, JebHTTPError::Unclassified, ExceptionClassName(e), ExceptionMessage(e)};
}

TVeyExecutionStatusRec UnknownFailure() {
    return {false, JebHTTPError::Unclassified, QStringLiteral("Exception"),
            QStringLiteral("Unknown failure of the download")};
}

IPtr<IJebHTTPCaller> DownloadCaller(const TJebCancelToken& token) {
    IPtr<IJebHTTPCaller> caller = NewHTTPCaller();
    caller->SetHandleRedirects(true);
    caller->SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller->SetCancelToken(token);
    return caller;
}

// Fetches into the stream; the caller fails on transport errors, cut bodies,
// unfollowed redirects and 4xx/5xx, so success means a whole 2xx answer.
TVeyExecutionStatusRec Fetch(IJebHTTPCaller& caller, const QString& url, QIODevice* stream) {
    TVeyExecutionStatusRec status;
    if (!caller.Get(url, stream))
        caller.GetLastError(status);
    return status;
}

class TJebDownloadSourceCode final : public TInterfacedObjectOf<IJebDownloadSourceCode> {
public:
    void DownloadToStream(const QString& url, QIODevice* stream, TVeyExecutionStatusRec& status,
                          int32_t) override {
        try {
            if (!stream)
                throw Exception(QStringLiteral("No stream for the download"));
            status = Run(url, stream);
        } catch (const std::exception& e) {
            status = FailureOf(e);
        } catch (...) {
            status = UnknownFailure();
        }
    }

    bool IsDownloading() override {
        std::lock_guard lock(lock_);
        return running_;
    }

    void CancelDownload() override {
        std::lock_guard lock(lock_);
        if (!running_)
            return;
        token_->store(true);
        current_->Disconnect();
    }

    void DownloadPage(const QString& url, TVeyExecutionStatusRec& status) override {
        QByteArray page;
        QBuffer buffer(&page);
        buffer.open(QIODevice::WriteOnly);
        DownloadToStream(url, &buffer, status, 1);
    }

    void GetResponseHeader(const QString& name, QString& value) override {
        std::lock_guard lock(lock_);
        value = current_ ? current_->GetResponseHeader(name) : QString();
    }

private:
    TVeyExecutionStatusRec Run(const QString& url, QIODevice* stream) {
        IPtr<IJebHTTPCaller> caller;
        {
            std::lock_guard lock(lock_);
            token_ = std::make_shared<std::atomic<bool>>(false);
            current_ = caller = DownloadCaller(token_);
            running_ = true;
        }
        const TVeyExecutionStatusRec status = Fetch(*caller, url, stream);
        std::lock_guard lock(lock_);
        running_ = false;
        return status;
    }

    std::mutex lock_;
    bool running_ = false;
    TJebCancelToken token_;
    IPtr<IJebHTTPCaller> current_;  // kept for the headers of the last download
};

class TJebDownloadFileThread final : public TInterfacedObjectOf<IJebDownloadFileThread> {
public:
    void SetCallbacks(TJebDownloadCompleteEvent onComplete) override {
        std::lock_guard lock(lock_);
        onComplete_ = std::move(onComplete);
    }

    bool Start(const QString& url, int32_t) override {
        try {
            std::lock_guard lock(lock_);
            if (running_)
                return false;
            auto token = std::make_shared<std::atomic<bool>>(false);
            IPtr<IJebHTTPCaller> caller = DownloadCaller(token);
            // The thread holds a reference, so the object outlives its release.
            IPtr<TJebDownloadFileThread> self(this);
            if (!TDownloadThreads::Instance().Start(
                    token, [self, url, caller, done = onComplete_]() mutable {
                        self->Run(url, caller, done);
                        // Released here, while the library is surely loaded.
                        caller = nullptr;
                        self = nullptr;
                    }))
                return false;
            token_ = std::move(token);
            caller_ = std::move(caller);
            running_ = true;
            return true;
        } catch (const std::exception& e) {
            qCWarning(lcBrackel, "A download could not be started: %s", e.what());
            return false;
        } catch (...) {
            qCWarning(lcBrackel, "A download could not be started");
            return false;
        }
    }

    bool IsRunning() override {
        std::lock_guard lock(lock_);
        return running_;
    }

    void Stop() override {
        std::lock_guard lock(lock_);
        if (!running_)
            return;
        token_->store(true);
        caller_->Disconnect();
    }

private:
    void Run(const QString& url, IPtr<IJebHTTPCaller> caller,
             const TJebDownloadCompleteEvent& done) {
        QByteArray content;
        QBuffer buffer(&content);
        TVeyExecutionStatusRec status;
        try {
            buffer.open(QIODevice::ReadWrite);
            status = Fetch(*caller, url, &buffer);
            buffer.seek(0);
        } catch (const std::exception& e) {
            status = FailureOf(e);
        } catch (...) {
            status = UnknownFailure();
        }
        {
            std::lock_guard lock(lock_);
            running_ = false;
            caller_ = nullptr;
        }
        try {
            if (done)
                done(&buffer, status);
        } catch (const std::exception& e) {
            qCWarning(lcBrackel, "A download's completion failed: %s", e.what());
        } catch (...) {
            qCWarning(lcBrackel, "A download's completion failed");
        }
    }

    std::mutex lock_;
    bool running_ = false;
    TJebCancelToken token_;
    IPtr<IJebHTTPCaller> caller_;
    TJebDownloadCompleteEvent onComplete_;
};

}  // namespace

IPtr<IJebDownloadSourceCode> NewDownloadSourceCode() {
    return MakeInterfaced<TJebDownloadSourceCode>();
}
IPtr<IJebDownloadFileThread> NewDownloadFileThread() {
    return MakeInterfaced<TJebDownloadFileThread>();
}

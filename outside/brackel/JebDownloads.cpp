#include "Brackel.h"
#include "BrackelCurl.h"
#include "BrackelLog.h"
#include "Exception.h"
#include "JebHTTPErrorCodes.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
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
TVeyExecutionStatusRec TDownloadFetch(IJebHTTPCaller& caller, const QString& url,
                                      QIODevice* stream) {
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
        const TVeyExecutionStatusRec status = TDownloadFetch(*caller, url, stream);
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
            std::shared_ptr<TEnd> end = end_;
            end->Begin();
            if (!TDownloadThreads::Instance().Start(
                    token, [self, url, caller, done = onComplete_, end]() mutable {
                        self->Run(url, caller, done);
                        // The completion is the caller's code: let go of it
                        // before telling a waiting caller it may unload.
                        done = nullptr;
                        caller = nullptr;
                        self = nullptr;
                        end->Finish();
                    })) {
                end->Finish();
                return false;
            }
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

    bool WaitForEnd(int32_t timeoutMs) override { return end_->WaitFor(timeoutMs); }

private:
    // Counts the threads that still hold this object's completion.
    class TEnd {
    public:
        void Begin() {
            std::lock_guard lock(lock_);
            ++running_;
        }
        void Finish() {
            std::lock_guard lock(lock_);
            --running_;
            ended_.notify_all();
        }
        bool WaitFor(int32_t timeoutMs) {
            std::unique_lock lock(lock_);
            return ended_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                                   [this] { return running_ == 0; });
        }

    private:
        std::mutex lock_;
        std::condition_variable ended_;
        int running_ = 0;
    };

    void Run(const QString& url, IPtr<IJebHTTPCaller> caller,
             const TJebDownloadCompleteEvent& done) {
        QByteArray content;
        QBuffer buffer(&content);
        TVeyExecutionStatusRec status;
        try {
            buffer.open(QIODevice::ReadWrite);
            status = TDownloadFetch(*caller, url, &buffer);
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
    std::shared_ptr<TEnd> end_ = std::make_shared<TEnd>();
};

// The download queue. At most MaxRunning downloads run at once, each on a
// thread of the registry; a finished one starts the next queued request.
class TJovDownloadManager final : public TInterfacedObjectOf<IJovDownloadManager> {
public:
    explicit TJovDownloadManager(QString folder) : folder_(std::move(folder)) { LoadIndex(); }

    int32_t QueueDownload(const TJovDownloadTaskRec& task) override {
        try {
            auto item = std::make_shared<TItem>();
            item->task = task;
            item->token = std::make_shared<std::atomic<bool>>(false);
            std::lock_guard lock(lock_);
            item->id = ++lastId_;
            if (running_ < MaxRunning) {
                if (!StartLocked(item))
                    return 0;
            } else {
                queued_.push_back(item);
            }
            return item->id;
        } catch (const std::exception& e) {
            qCWarning(lcBrackel, "A download could not be queued: %s", e.what());
        } catch (...) {
            qCWarning(lcBrackel, "A download could not be queued");
        }
        return 0;
    }

    bool CancelDownload(int32_t downloadId) override {
        std::lock_guard lock(lock_);
        return CancelLocked(downloadId);
    }

    bool GetCachedFile(const QString& url, QString& file) override {
        std::lock_guard lock(lock_);
        const auto it = index_.find(url);
        if (it == index_.end())
            return false;
        const QString path = folder_ + QLatin1Char('/') + it->second;
        if (!QFileInfo::exists(path))
            return false;
        file = path;
        return true;
    }

    void GetFolder(QString& folder) override { folder = folder_; }

    int32_t StopDownloads() override {
        std::lock_guard lock(lock_);
        std::vector<int32_t> ids;
        for (const auto& item : queued_)
            ids.push_back(item->id);
        for (const auto& [id, item] : active_)
            ids.push_back(id);
        int32_t cancelled = 0;
        for (int32_t id : ids)
            cancelled += CancelLocked(id) ? 1 : 0;
        return cancelled;
    }

    static constexpr int MaxRunning = 4;

private:
    struct TItem {
        int32_t id = 0;
        TJovDownloadTaskRec task;
        TJebCancelToken token;
        IPtr<IJebHTTPCaller> caller;  // while it runs
    };
    using TItemPtr = std::shared_ptr<TItem>;

    bool CancelLocked(int32_t downloadId) {
        for (auto it = queued_.begin(); it != queued_.end(); ++it) {
            if ((*it)->id != downloadId)
                continue;
            TItemPtr item = *it;
            queued_.erase(it);
            item->token->store(true);
            // Reported at once, beside the running ones, rather than after them.
            if (!StartLocked(item, false))
                ReportLost(item);
            return true;
        }
        const auto found = active_.find(downloadId);
        if (found == active_.end() || found->second->token->load())
            return false;
        found->second->token->store(true);
        if (found->second->caller)
            found->second->caller->Disconnect();
        return true;
    }

    // With counted, the download takes one of the running places.
    bool StartLocked(const TItemPtr& item, bool counted = true) {
        item->caller = DownloadCaller(item->token);
        IPtr<TJovDownloadManager> self(this);
        active_[item->id] = item;
        if (counted)
            ++running_;
        if (TDownloadThreads::Instance().Start(item->token, [self, item, counted]() mutable {
                self->Run(item, counted);
                self = nullptr;
            }))
            return true;
        active_.erase(item->id);
        if (counted)
            --running_;
        item->caller = nullptr;
        return false;
    }

    // The library is ending: the request still gets its one completion.
    void ReportLost(const TItemPtr& item) {
        TJovDownloadFileCompleteRec complete;
        complete.Header.TaskID = item->id;
        complete.Header.Status = {false, JebHTTPError::Cancelled,
                                  QStringLiteral("EJebAbortException"),
                                  QStringLiteral("The download was cancelled")};
        complete.Text = item->task.URL;
        Deliver(item, complete);
    }

    void Run(const TItemPtr& item, bool counted) {
        TJovDownloadFileCompleteRec complete;
        complete.Header.TaskID = item->id;
        complete.Text = item->task.URL;
        try {
            Fetch(*item, complete);
        } catch (const std::exception& e) {
            complete.Header.Status = FailureOf(e);
        } catch (...) {
            complete.Header.Status = UnknownFailure();
        }
        if (!complete.Header.Status.Success)
            complete.LocalFile.clear();
        std::vector<TItemPtr> lost;
        {
            std::lock_guard lock(lock_);
            active_.erase(item->id);
            item->caller = nullptr;
            if (counted) {
                --running_;
                StartNextLocked(lost);
            }
        }
        Deliver(item, complete);
        for (const TItemPtr& next : lost)
            ReportLost(next);
    }

    void StartNextLocked(std::vector<TItemPtr>& lost) {
        while (!queued_.empty() && running_ < MaxRunning) {
            TItemPtr next = queued_.front();
            queued_.pop_front();
            if (!StartLocked(next))
                lost.push_back(next);
        }
    }

    void Fetch(TItem& item, TJovDownloadFileCompleteRec& complete) {
        const QString target = TargetOf(item);
        QFileInfo(target).dir().mkpath(QStringLiteral("."));
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("Cannot write the file %1").arg(target));
        if (item.task.OnProgress) {
            item.caller->SetOnProgress([&item](int32_t& percent) {
                TJovDownloadProgressRec progress;
                progress.Header.TaskID = item.id;
                progress.Position = percent;
                item.task.OnProgress(progress);
            });
        }
        complete.Header.Status = TDownloadFetch(*item.caller, item.task.URL, &file);
        if (!complete.Header.Status.Success) {
            file.cancelWriting();
            return;
        }
        if (!file.commit())
            throw Exception(QStringLiteral("Cannot write the file %1").arg(target));
        complete.LocalFile = target;
        if (item.task.Target.Kind == 0)
            Remember(item.task.URL, QFileInfo(target).fileName());
    }

    QString TargetOf(const TItem& item) {
        switch (item.task.Target.Kind) {
            case 0:
                return folder_ + QLatin1Char('/') + CacheName(item.task.URL);
            case 1:
                return folder_ + QStringLiteral("/Once/") + QString::number(item.id) +
                       QLatin1Char('-') + CacheName(item.task.URL);
            case 2:
                if (item.task.Target.Path.isEmpty())
                    throw Exception(QStringLiteral("No file for the download"));
                return item.task.Target.Path;
            default:
                throw Exception(
                    QStringLiteral("%1 is no download target").arg(item.task.Target.Kind));
        }
    }

    // The digest of the address, and the extension of its path when it is a
    // plain one, so the name never comes from the peer.
    static QString CacheName(const QString& url) {
        QString name = QString::fromLatin1(
            QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
        const QString suffix = QFileInfo(QUrl(url).path()).suffix();
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
        if (plain.match(suffix).hasMatch())
            name += QLatin1Char('.') + suffix.toLower();
        return name;
    }

    void Remember(const QString& url, const QString& name) {
        if (url.contains(QLatin1Char('\t')) || url.contains(QLatin1Char('\n')) ||
            url.contains(QLatin1Char('\r')))
            return;
        std::lock_guard lock(lock_);
        index_[url] = name;
        QFile index(IndexFile());
        if (!index.open(QIODevice::Append))
            qCWarning(lcBrackel, "The download index cannot be written");
        else
            index.write((name + QLatin1Char('\t') + url + QLatin1Char('\n')).toUtf8());
    }

    void LoadIndex() {
        QFile index(IndexFile());
        if (!index.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray& line : index.readAll().split('\n')) {
            const qsizetype tab = line.indexOf('\t');
            if (tab > 0)
                index_[QString::fromUtf8(line.mid(tab + 1))] = QString::fromUtf8(line.left(tab));
        }
    }

    QString IndexFile() const { return folder_ + QStringLiteral("/Downloads.idx"); }

    void Deliver(const TItemPtr& item, const TJovDownloadFileCompleteRec& complete) {
        try {
            if (item->task.OnComplete)
                item->task.OnComplete(complete);
        } catch (const std::exception& e) {
            qCWarning(lcBrackel, "A download's completion failed: %s", e.what());
        } catch (...) {
            qCWarning(lcBrackel, "A download's completion failed");
        }
    }

    const QString folder_;
    std::mutex lock_;
    int32_t lastId_ = 0;
    int running_ = 0;
    std::deque<TItemPtr> queued_;
    std::map<int32_t, TItemPtr> active_;
    std::map<QString, QString> index_;
};

QString DefaultDownloadFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Tarnwick/Downloads");
}

}  // namespace

// The folder is made by the first download into it.
IPtr<IJovDownloadManager> NewDownloadManager(const QString& folder) {
    return MakeInterfaced<TJovDownloadManager>(folder);
}

// One queue for the whole process, so its cache index is one too.
IPtr<IJovDownloadManager> SharedDownloadManager() {
    static std::mutex lock;
    static IPtr<IJovDownloadManager> shared;
    std::lock_guard guard(lock);
    if (!shared)
        shared = NewDownloadManager(DefaultDownloadFolder());
    return shared;
}

IPtr<IJebDownloadSourceCode> NewDownloadSourceCode() {
    return MakeInterfaced<TJebDownloadSourceCode>();
}
IPtr<IJebDownloadFileThread> NewDownloadFileThread() {
    return MakeInterfaced<TJebDownloadFileThread>();
}

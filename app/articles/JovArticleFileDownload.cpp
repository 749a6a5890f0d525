/*
 * Finds article pictures in the download cache or the online storage, and queues downloads for the
 * others. Each queued download has an entry in pending_ that ties the task id to its article and
 * address; DownloadComplete finds it by that id and tells the handler. lock_ guards pending_ and
 * onComplete_, so the methods that touch them can run on different threads.
 */
#include "JovArticleFileDownload.h"

#include "CoreLog.h"
#include "KibLibraryGetters.h"
#include "LannixOnlineStorageIntf.h"

#include <QFileInfo>

TJovArticleFileDownload::TJovArticleFileDownload(IPtr<ILannix> database)
    : database_(std::move(database)) {
    // Either getter may leave its member empty; the methods check for that before use.
    GetDownloadManager(downloads_);
    GetEncryptUtil(digests_);
}

TJovArticleFileDownload::TJovArticleFileDownload(IPtr<ILannix> database,
                                                 IPtr<IJovDownloadManager> downloads,
                                                 IPtr<IJebEncryptUtil> digests)
    : downloads_(std::move(downloads)),
      database_(std::move(database)),
      digests_(std::move(digests)) {}

TJovArticleFileDownload::~TJovArticleFileDownload() = default;

bool TJovArticleFileDownload::GetCachedFile(const QString& address, QString& file) {
    // The download cache is asked first. The storage below is tried only when that finds nothing.
    if (downloads_ && downloads_->GetCachedFile(address, file))
        return true;
    if (!database_ || !digests_ || !downloads_)
        return false;
    QString key;
    // The storage knows a picture by the SHA-1 of its address and exports it into the download
    // folder.
    digests_->GetTextSHA1(address, false, key);
    QString folder;
    downloads_->GetFolder(folder);
    IPtr<ILannixOnlineStorage> storage;
    database_->GetOnlineStorage(storage.put());
    if (!storage)
        return false;
    TJovExecResultRec result;
    QString written;
    storage->ExportWebPicture(key, folder, result, written);
    // Success needs a zero result, a returned path and a file that really exists there; file is
    // set only then.
    if (result.Result != 0 || written.isEmpty() || !QFileInfo::exists(written))
        return false;
    file = written;
    return true;
}

void TJovArticleFileDownload::QueueDownload(const QString& address, int32_t articleId) {
    if (!downloads_)
        return;
    TJovDownloadTaskRec request;
    request.URL = address;
    request.OnProgress = [](const TJovDownloadProgressRec&) {};
    // The download library outlives no reference of ours: the request keeps
    // the component alive until its completion ran.
    IPtr<TJovArticleFileDownload> self(this);
    request.OnComplete = [self](const TJovDownloadFileCompleteRec& complete) {
        self->DownloadComplete(complete);
    };
    // Queued and stored under one lock, so an early completion finds its entry.
    std::lock_guard lock(lock_);
    pending_.push_back({articleId, address, 0, false});
    auto entry = std::prev(pending_.end());
    entry->DownloadId = downloads_->QueueDownload(request);
    // Id 0 means that the download was refused. No completion will come for it, so the entry is
    // removed at once.
    if (entry->DownloadId == 0) {
        qCWarning(lcCore, "The download of a picture was refused");
        pending_.erase(entry);
    }
}

void TJovArticleFileDownload::CancelArticleDownloads(int32_t articleId) {
    std::lock_guard lock(lock_);
    for (TJovFileDownloadTaskInfo& entry : pending_) {
        if (entry.ArticleId != articleId || entry.Cancelled)
            continue;
        // The entry is only marked and stays in pending_, where PendingCount still counts it.
        // DownloadComplete later removes it without calling the handler. The mark also keeps a
        // second call from cancelling the same download again.
        entry.Cancelled = true;
        downloads_->CancelDownload(entry.DownloadId);
    }
}

void TJovArticleFileDownload::GetOnDownloadComplete(TJovArticleDownloadCompleteEvent& handler) {
    std::lock_guard lock(lock_);
    handler = onComplete_;
}

void TJovArticleFileDownload::SetOnDownloadComplete(TJovArticleDownloadCompleteEvent handler) {
    std::lock_guard lock(lock_);
    onComplete_ = std::move(handler);
}

int TJovArticleFileDownload::PendingCount() {
    std::lock_guard lock(lock_);
    return int(pending_.size());
}

void TJovArticleFileDownload::DownloadComplete(const TJovDownloadFileCompleteRec& complete) {
    // Entry and handler are copied under the lock and used after it is released, so the handler
    // can call back into this object.
    TJovFileDownloadTaskInfo entry;
    TJovArticleDownloadCompleteEvent handler;
    {
        std::lock_guard lock(lock_);
        const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& e) {
            return e.DownloadId == complete.Header.TaskID;
        });
        // A completion with an unknown id is ignored.
        if (it == pending_.end())
            return;
        entry = *it;
        // Dropped first: the event may queue the same address again.
        pending_.erase(it);
        handler = onComplete_;
    }
    if (entry.Cancelled || !handler)
        return;
    const TVeyExecutionStatusRec& status = complete.Header.Status;
    // The handler runs inside the download library's callback, so its exceptions are logged here
    // and do not travel into the library.
    try {
        handler(status.Success, entry.ArticleId, status.ErrorMessage, complete.LocalFile,
                entry.Address);
    } catch (const std::exception& e) {
        qCWarning(lcCore, "A picture download's completion failed: %s", e.what());
    } catch (...) {
        qCWarning(lcCore, "A picture download's completion failed");
    }
}

#include "KibRoTaskManagerIntf.h"

#include "CoreLog.h"
#include "JebHTTPErrorCodes.h"
#include "KibLibraryGetters.h"

#include <algorithm>

void TKibRoTaskDownload::GetURL(QString& text) {
    std::lock_guard lock(lock_);
    text = url_;
}
void TKibRoTaskDownload::SetURL(const QString& text) {
    std::lock_guard lock(lock_);
    url_ = text;
}
TKibRoTaskProgressEvent TKibRoTaskDownload::GetOnProgress() {
    std::lock_guard lock(lock_);
    return onProgress_;
}
void TKibRoTaskDownload::SetOnProgress(TKibRoTaskProgressEvent handler) {
    std::lock_guard lock(lock_);
    onProgress_ = std::move(handler);
}
TKibRoTaskCompleteEvent TKibRoTaskDownload::GetOnComplete() {
    std::lock_guard lock(lock_);
    return onComplete_;
}
void TKibRoTaskDownload::SetOnComplete(TKibRoTaskCompleteEvent handler) {
    bool ended = false;
    {
        std::lock_guard lock(lock_);
        onComplete_ = handler;
        ended = ended_ && handler;
        if (ended)
            ended_ = false;
    }
    if (ended)
        Run(handler, endStatus_, endFile_);
}

void TKibRoTaskDownload::Deliver(const TVeyRoTaskStatusRec& status, const QString& file) {
    TKibRoTaskCompleteEvent handler;
    {
        std::lock_guard lock(lock_);
        handler = onComplete_;
        if (!handler) {
            ended_ = true;
            endStatus_ = status;
            endFile_ = file;
            return;
        }
    }
    Run(handler, status, file);
}

void TKibRoTaskDownload::Run(const TKibRoTaskCompleteEvent& handler,
                             const TVeyRoTaskStatusRec& status, const QString& file) {
    try {
        handler(status, file);
    } catch (const std::exception& e) {
        qCWarning(lcCore, "A download task's completion failed: %s", e.what());
    } catch (...) {
        qCWarning(lcCore, "A download task's completion failed");
    }
}

TKibRoTaskDownloadManager::TKibRoTaskDownloadManager() {
    GetDownloadManager(downloads_);
}

TKibRoTaskDownloadManager::TKibRoTaskDownloadManager(IPtr<IJovDownloadManager> downloads)
    : downloads_(std::move(downloads)) {}

void TKibRoTaskDownloadManager::DownloadToFile(const QString& address, const QString& path,
                                               IPtr<IKibRoTaskDownload>& task) {
    Make(address, 2, path, task);
}
void TKibRoTaskDownloadManager::DownloadKindOne(const QString& address,
                                                IPtr<IKibRoTaskDownload>& task) {
    Make(address, 1, {}, task);
}
void TKibRoTaskDownloadManager::Download(const QString& address, IPtr<IKibRoTaskDownload>& task) {
    Make(address, 0, {}, task);
}

void TKibRoTaskDownloadManager::Make(const QString& address, int32_t kind, const QString& path,
                                     IPtr<IKibRoTaskDownload>& task) {
    TJovDownloadTaskRec request;
    request.URL = address;
    request.Target.Kind = kind;
    request.Target.Path = path;
    IPtr<TKibRoTaskDownloadManager> self(this);
    request.OnProgress = [self](const TJovDownloadProgressRec& p) { self->Progress(p); };
    request.OnComplete = [self](const TJovDownloadFileCompleteRec& c) { self->Complete(c); };
    IPtr<TKibRoTaskDownload> made = MakeInterfaced<TKibRoTaskDownload>();
    made->SetURL(address);
    // Added and given its id under one lock, so an early completion finds it.
    std::lock_guard lock(lock_);
    const int32_t id = downloads_ ? downloads_->QueueDownload(request) : 0;
    made->SetTaskId(id);
    if (id != 0)
        tasks_.push_back(made);
    else
        qCWarning(lcCore, "A download task was refused");
    task = made;
}

// The task leaves the list when its completion (status 6) has run, so the
// caller still hears that it ended.
bool TKibRoTaskDownloadManager::Cancel(int32_t taskId) {
    return downloads_ && downloads_->CancelDownload(taskId);
}

int32_t TKibRoTaskDownloadManager::StopDownloads() {
    return downloads_ ? downloads_->StopDownloads() : 0;
}

int TKibRoTaskDownloadManager::TaskCount() {
    std::lock_guard lock(lock_);
    return int(tasks_.size());
}

IPtr<TKibRoTaskDownload> TKibRoTaskDownloadManager::Find(int32_t downloadId) {
    std::lock_guard lock(lock_);
    for (const auto& task : tasks_)
        if (task->GetTaskId() == downloadId)
            return task;
    return {};
}

void TKibRoTaskDownloadManager::Progress(const TJovDownloadProgressRec& progress) {
    const IPtr<TKibRoTaskDownload> task = Find(progress.Header.TaskID);
    if (!task)
        return;
    if (const TKibRoTaskProgressEvent handler = task->GetOnProgress())
        handler(progress.Position);
}

void TKibRoTaskDownloadManager::Complete(const TJovDownloadFileCompleteRec& complete) {
    IPtr<TKibRoTaskDownload> task;
    {
        // A finished task leaves the list: its id is never reported again.
        std::lock_guard lock(lock_);
        const auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& t) {
            return t->GetTaskId() == complete.Header.TaskID;
        });
        if (it == tasks_.end())
            return;
        task = *it;
        tasks_.erase(it);
    }
    const TVeyExecutionStatusRec& result = complete.Header.Status;
    TVeyRoTaskStatusRec status;
    if (result.Success) {
        status.Status = kRoTaskFinished;
    } else {
        status.Status =
            result.ErrorCode == JebHTTPError::Cancelled ? kRoTaskCancelled : kRoTaskFailed;
        status.Message = result.ErrorMessage.isEmpty()
                             ? QStringLiteral("An unhandled error has occurred.")
                             : result.ErrorMessage;
    }
    task->Deliver(status, complete.LocalFile);
}

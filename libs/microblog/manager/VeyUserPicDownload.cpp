#include "VeyUserPicDownload.h"

#include "JebDownloadIntf.h"
#include "QuissetLog.h"

#include <QDeadlineTimer>
#include <QFile>
#include <thread>

namespace {

// The download manager's file reads and ours do not overlap.
std::mutex& FileLock() {
    static std::mutex lock;
    return lock;
}

QByteArray ReadPicture(const QString& path) {
    std::lock_guard guard(FileLock());
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace

TVeyUserPicDownload::TVeyUserPicDownload(TBinder binder) : binder_(std::move(binder)) {}

TVeyUserPicDownload::~TVeyUserPicDownload() {
    CancelByTask(0, true);
    // A completion under way on the download thread still holds an item.
    const QDeadlineTimer deadline(5000);
    while (*pending_ > 0 && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void TVeyUserPicDownload::SetDefaultPicture(const QByteArray& picture) {
    std::lock_guard guard(lock_);
    defaultPicture_ = picture;
}

int TVeyUserPicDownload::ItemCount() {
    std::lock_guard guard(lock_);
    return static_cast<int>(items_.size());
}

void TVeyUserPicDownload::Finish(TItem& item, const QString& localFile, bool success) {
    if (item.Done.exchange(true))
        return;
    if (success)
        item.Record.User.Picture = ReadPicture(localFile);
    if (item.OnDone)
        item.OnDone(item.Record);
    item.OnDone = {};
}

void TVeyUserPicDownload::Fetch(TVeyMicroBlogGetUserDetailCompleteRec record, TDone done) {
    if (record.User.PictureURL.isEmpty()) {
        {
            std::lock_guard guard(lock_);
            record.User.Picture = defaultPicture_;
        }
        done(record);
        return;
    }
    auto item = std::make_shared<TItem>();
    item->Record = std::move(record);
    item->OnDone = std::move(done);
    IPtr<IJovDownloadManager> manager;
    {
        std::lock_guard guard(lock_);
        if (!bound_) {
            bound_ = true;
            try {
                if (binder_)
                    manager_ = binder_();
            } catch (...) {
                qCWarning(lcQuisset, "No download manager for user pictures: %s",
                          qPrintable(CurrentExceptionText()));
            }
        }
        manager = manager_;
        if (items_.size() > 9)
            std::erase_if(items_, [](const auto& i) { return i->Done.load(); });
        items_.push_back(item);
    }
    if (!manager) {
        Finish(*item, {}, false);
        return;
    }
    TJovDownloadTaskRec task;
    task.URL = item->Record.User.PictureURL;
    task.Target.Kind = 0;
    auto pending = pending_;
    ++*pending;
    task.OnComplete = [item, pending](const TJovDownloadFileCompleteRec& complete) {
        Finish(*item, complete.LocalFile, complete.Header.Status.Success);
        --*pending;
    };
    const int32_t id = manager->QueueDownload(task);
    if (id == 0) {
        --*pending;
        Finish(*item, {}, false);
        return;
    }
    item->DownloadId = id;
}

void TVeyUserPicDownload::Cancel(const std::function<bool(const TItem&)>& matches) {
    std::vector<std::shared_ptr<TItem>> removed;
    IPtr<IJovDownloadManager> manager;
    {
        std::lock_guard guard(lock_);
        manager = manager_;
        for (auto it = items_.begin(); it != items_.end();) {
            if (matches(**it)) {
                removed.push_back(*it);
                it = items_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& item : removed) {
        if (item->Done.exchange(true))
            continue;
        if (manager && item->DownloadId != 0)
            (void)manager->CancelDownload(item->DownloadId);
        // A request cancelled while it waits for its picture still ends.
        MarkTaskActionAborted(item->Record.Header);
        item->Record.User.Picture.clear();
        if (item->OnDone)
            item->OnDone(item->Record);
        item->OnDone = {};
    }
}

void TVeyUserPicDownload::CancelByTask(int32_t taskId, bool all) {
    Cancel([&](const TItem& i) { return all || i.Record.Header.TaskID == taskId; });
}

void TVeyUserPicDownload::CancelBySubTask(int32_t subTaskId) {
    Cancel([&](const TItem& i) { return i.Record.Header.ReferenceID == subTaskId; });
}

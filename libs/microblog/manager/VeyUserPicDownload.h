#pragma once

#include "VeyMicroBlogManagerIntf.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct IJovDownloadManager;

// The picture step of the completions that carry a user: the user's picture
// is fetched through the download manager (or the default one taken) before
// the completion goes on. Each item completes exactly once: with what was
// downloaded, or aborted when its request is cancelled first.
class TVeyUserPicDownload {
public:
    using TDone = std::function<void(TVeyMicroBlogGetUserDetailCompleteRec& record)>;
    using TBinder = std::function<IPtr<IJovDownloadManager>()>;

    explicit TVeyUserPicDownload(TBinder binder);
    // Cancels what is pending (each completes aborted) and waits a while for
    // the download manager to let go of the items.
    ~TVeyUserPicDownload();
    TVeyUserPicDownload(const TVeyUserPicDownload&) = delete;
    TVeyUserPicDownload& operator=(const TVeyUserPicDownload&) = delete;

    void SetDefaultPicture(const QByteArray& picture);
    // Runs done at once without a picture address, else when the download ends.
    void Fetch(TVeyMicroBlogGetUserDetailCompleteRec record, TDone done);
    void CancelByTask(int32_t taskId, bool all);
    void CancelBySubTask(int32_t subTaskId);
    [[nodiscard]] int Pending() const { return *pending_; }
    [[nodiscard]] int ItemCount();

private:
    struct TItem {
        std::atomic<bool> Done{false};
        std::atomic<int32_t> DownloadId{0};
        TVeyMicroBlogGetUserDetailCompleteRec Record;
        TDone OnDone;
    };
    void Cancel(const std::function<bool(const TItem&)>& matches);
    static void Finish(TItem& item, const QString& localFile, bool success);

    TBinder binder_;
    IPtr<IJovDownloadManager> manager_;
    bool bound_ = false;
    std::mutex lock_;
    std::vector<std::shared_ptr<TItem>> items_;
    QByteArray defaultPicture_;
    std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
};

#pragma once

#include "JebInterfacedThread.h"
#include "KibBlogAutoThread.h"
#include "VeyBlogQueue.h"

#include <atomic>
#include <functional>

// Serves the photo-upload queue, one upload at a time: takes each record
// with the queue's slot and hands it, with that slot, to the work event. A
// failed hand-over is reported through the error event; the thread goes on.
class TVeyUploadPhotoThread final : public TJebInterfacedThread {
public:
    // Receives the upload and its slot; a removed record comes with an
    // empty slot.
    using TWorkEvent =
        std::function<void(const TVeyTaskUploadMediaFileRec& request, TVeySlotGuard slot)>;

    // The queue must outlive the thread. Starts at once.
    explicit TVeyUploadPhotoThread(TVeyUploadMediaQueue& queue);
    ~TVeyUploadPhotoThread() override;

    void SetOnUploadMedia(TWorkEvent handler);
    void SetOnError(TVeyThreadErrorEvent handler);
    void WakeUp() override;

    [[nodiscard]] int64_t Turns() const noexcept { return turns_.load(); }

protected:
    void Execute() override;

private:
    void HandOverOne();
    void Removed(TVeyBlogTaskInQueue& task);
    TWorkEvent WorkEvent();
    void ReportError(const QString& errorClass, const QString& errorMessage);

    TVeyUploadMediaQueue& queue_;
    std::atomic<int64_t> turns_{0};
    std::mutex eventsLock_;
    TWorkEvent onWork_;
    TVeyThreadErrorEvent onError_;
};

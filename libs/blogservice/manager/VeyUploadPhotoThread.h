#pragma once

#include "KibBlogAutoThread.h"
#include "VeyBlogQueue.h"
#include "VeyQueueThread.h"

#include <atomic>
#include <functional>

// Serves the photo-upload queue, one upload at a time: takes each record
// with the queue's slot and hands it, with that slot, to the work event. A
// failed hand-over is reported through the error event; the thread goes on.
class TVeyUploadPhotoThread final : public TVeyQueueThread {
public:
    // Receives the upload and its slot; a removed record comes with an
    // empty slot.
    using TWorkEvent = TVeyHandOverEvent<TVeyTaskUploadMediaFileRec>::TWorkEvent;

    // The queue must outlive the thread. Starts at once.
    explicit TVeyUploadPhotoThread(TVeyUploadMediaQueue& queue);
    ~TVeyUploadPhotoThread() override;

    void SetOnUploadMedia(TWorkEvent handler);

protected:
    void Execute() override;

private:
    void HandOverOne();
    void Removed(TVeyBlogTaskInQueue& task);

    TVeyUploadMediaQueue& queue_;
    TVeyHandOverEvent<TVeyTaskUploadMediaFileRec> work_;
};

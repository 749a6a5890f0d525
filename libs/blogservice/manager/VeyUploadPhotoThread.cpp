#include "VeyUploadPhotoThread.h"

#include "Exception.h"
#include "OskelleLog.h"

TVeyUploadPhotoThread::TVeyUploadPhotoThread(TVeyUploadMediaQueue& queue)
    : TVeyQueueThread(queue, "upload"), queue_(queue) {
    Name = QStringLiteral("BlogManager Upload Photo Thread");
    queue_.SetOnRemoveTask([this](TVeyBlogTaskInQueue& task) { Removed(task); });
    queue_.ResetEvent();
    Resume();
}

TVeyUploadPhotoThread::~TVeyUploadPhotoThread() {
    Terminate();
    WakeUp();
    (void)WaitFor();
    queue_.SetOnRemoveTask({});
}

void TVeyUploadPhotoThread::SetOnUploadMedia(TWorkEvent handler) {
    std::lock_guard guard(eventsLock_);
    onWork_ = std::move(handler);
}

TVeyUploadPhotoThread::TWorkEvent TVeyUploadPhotoThread::WorkEvent() {
    std::lock_guard guard(eventsLock_);
    return onWork_;
}

void TVeyUploadPhotoThread::Removed(TVeyBlogTaskInQueue& task) {
    auto* upload = dynamic_cast<TVeyFUploadMediaFile*>(&task);
    const TWorkEvent handler = WorkEvent();
    if (!upload || !handler)
        return;
    try {
        handler(upload->Request, TVeySlotGuard{});
    } catch (...) {
        qCWarning(lcOskelle, "Handing over the removed upload %d failed: %s", task.TaskKey(),
                  qPrintable(CurrentExceptionText()));
    }
}

void TVeyUploadPhotoThread::HandOverOne() {
    TVeySlotGuard slot = queue_.TakeCurrentTask([this] { return Terminated(); });
    struct TFreeCurrent {
        TVeyUploadMediaQueue& queue;
        ~TFreeCurrent() { queue.FreeCurrentTask(); }
    } freeCurrent{queue_};
    if (!slot.Holds() || queue_.CurrentTaskKind() != TVeyFUploadMediaFile::KindValue)
        return;
    TVeyTaskUploadMediaFileRec request;
    queue_.GetUploadMediaFile(request);
    if (const TWorkEvent handler = WorkEvent())
        handler(request, std::move(slot));
}

void TVeyUploadPhotoThread::Execute() {
    SetDebugThreadName(Name);
    while (!Terminated()) {
        ++turns_;
        if (!queue_.WaitForItem())
            continue;
        if (Terminated())
            break;
        if (queue_.ResetIfEmpty() || Terminated())
            continue;
        try {
            HandOverOne();
        } catch (const std::exception& e) {
            ReportError(ExceptionClassName(e), ExceptionMessage(e));
        } catch (...) {
            ReportError(QStringLiteral("Exception"), CurrentExceptionText());
        }
    }
}

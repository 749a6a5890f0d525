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
    work_.Set(std::move(handler));
}

void TVeyUploadPhotoThread::Removed(TVeyBlogTaskInQueue& task) {
    if (auto* upload = dynamic_cast<TVeyFUploadMediaFile*>(&task))
        work_.HandOverRemoved(upload->Request, task.TaskKey(), "upload");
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
    if (const TWorkEvent handler = work_.Get())
        handler(request, std::move(slot));
}

void TVeyUploadPhotoThread::Execute() {
    ServeQueue([this] { HandOverReporting([this] { HandOverOne(); }, false); });
}

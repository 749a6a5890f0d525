#include "KibBlogAutoThread.h"

#include "Exception.h"
#include "OskelleLog.h"

namespace {

constexpr uint8_t kCommentsKind = TKibGetComments::KindValue;

}  // namespace

TKibBlogAutoThread::TKibBlogAutoThread(TVeyBlogQueue& queue)
    : TVeyQueueThread(queue, "auto"), queue_(queue) {
    Name = QStringLiteral("BlogManager Auto Thread");
    window_ = std::make_unique<TMessageWindow>(
        [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); });
    queue_.SetOnForwardTask([this](std::unique_ptr<TVeyBlogTaskInQueue> task, bool urgent) {
        Post(std::move(task), urgent);
    });
    queue_.SetOnRemoveTask([this](TVeyBlogTaskInQueue& task) { Removed(task); });
    queue_.ResetEvent();
    Resume();
}

TKibBlogAutoThread::~TKibBlogAutoThread() {
    Terminate();
    WakeUp();
    (void)WaitFor();
    queue_.SetOnForwardTask({});
    window_.reset();
    // Records still inside a posted message end as removed ones do.
    for (std::unique_ptr<TVeyBlogTaskInQueue>& task : posted_.TakeAll()) {
        MarkTaskActionAborted(task->Header());
        Removed(*task);
    }
    queue_.SetOnRemoveTask({});
}

void TKibBlogAutoThread::SetOnGetComments(TWorkEvent handler) {
    work_.Set(std::move(handler));
}

HWND TKibBlogAutoThread::WindowHandle() const noexcept {
    return window_ ? window_->Handle() : 0;
}

void TKibBlogAutoThread::Post(std::unique_ptr<TVeyBlogTaskInQueue> task, bool urgent) {
    TVeyBlogTaskInQueue* raw = task.get();
    const WPARAM ticket = posted_.Put(std::move(task));
    if (PostMessage(WindowHandle(), urgent ? WM_BLOGQUEUE_PUSHURGENT : WM_BLOGQUEUE_PUSH, ticket))
        return;
    if (std::unique_ptr<TVeyBlogTaskInQueue> back = posted_.Take(ticket)) {
        qCDebug(lcOskelle, "The auto queue's window is gone; task %d ends", raw->TaskKey());
        MarkTaskActionAborted(back->Header());
        Removed(*back);
    }
}

LRESULT TKibBlogAutoThread::WindowProc(UINT msg, WPARAM wParam, LPARAM) {
    if (msg != WM_BLOGQUEUE_PUSH && msg != WM_BLOGQUEUE_PUSHURGENT)
        return 0;
    std::unique_ptr<TVeyBlogTaskInQueue> task = posted_.Take(wParam);
    if (!task)
        return 0;
    if (msg == WM_BLOGQUEUE_PUSH)
        queue_.PushFront(std::move(task));
    else
        queue_.PushBack(std::move(task));
    return 0;
}

void TKibBlogAutoThread::Removed(TVeyBlogTaskInQueue& task) {
    if (auto* comments = dynamic_cast<TKibGetComments*>(&task))
        work_.HandOverRemoved(comments->Request, task.TaskKey(), "task");
}

void TKibBlogAutoThread::HandOverOne() {
    TVeySlotGuard slot = queue_.PeekCurrentTask([this] { return Terminated(); });
    struct TFreeCurrent {
        TVeyBlogQueue& queue;
        ~TFreeCurrent() { queue.FreeCurrentTask(); }
    } freeCurrent{queue_};
    const uint8_t kind = queue_.CurrentTaskKind();
    if (kind != kCommentsKind)
        throw Exception(
            QStringLiteral("Blog AutoThread.Execute Count: %1; TaskCount: %2; ErrorTaskType: %3;  "
                           "SCount: %4;")
                .arg(turns_.load())
                .arg(queue_.Count())
                .arg(kind)
                .arg(queue_.GetFreeSlots()));
    TKibGetCommentsInfoRec request;
    queue_.ReadGetComments(request);
    if (const TWorkEvent handler = work_.Get())
        handler(request, std::move(slot));
}

void TKibBlogAutoThread::Execute() {
    // A failure while told to end is the end itself, not worth reporting.
    ServeQueue([this] { HandOverReporting([this] { HandOverOne(); }, true); });
}

#pragma once

#include "VeyBlogQueue.h"
#include "VeyPostBox.h"
#include "VeyQueueThread.h"

#include <atomic>
#include <functional>
#include <memory>

class TMessageWindow;

// Serves the automatic queue (the scheduled comment downloads): takes each
// record with one of the queue's slots and hands its request, with that
// slot, to the work event; the work that follows gives the slot back. A
// failed hand-over is reported through the error event and the thread goes
// on. Requests enter the queue through the thread's hidden window, on the
// thread that made this object.
class TKibBlogAutoThread final : public TVeyQueueThread {
public:
    // Receives the request and the slot it runs in. Also receives, with an
    // empty slot, every record that is removed from the queue or that never
    // reached it.
    using TWorkEvent = TVeyHandOverEvent<TKibGetCommentsInfoRec>::TWorkEvent;

    // The queue must outlive the thread. Starts at once.
    explicit TKibBlogAutoThread(TVeyBlogQueue& queue);
    ~TKibBlogAutoThread() override;

    void SetOnGetComments(TWorkEvent handler);

    [[nodiscard]] HWND WindowHandle() const noexcept;

protected:
    void Execute() override;

private:
    void Post(std::unique_ptr<TVeyBlogTaskInQueue> task, bool urgent);
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void HandOverOne();
    void Removed(TVeyBlogTaskInQueue& task);

    TVeyBlogQueue& queue_;
    TVeyHandOverEvent<TKibGetCommentsInfoRec> work_;
    TVeyPostBox<TVeyBlogTaskInQueue> posted_;
    std::unique_ptr<TMessageWindow> window_;
};

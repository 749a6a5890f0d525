#pragma once

#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>

using HWND = intptr_t;
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr UINT WM_USER = 0x0400;

// A hidden window: a QObject registered under an integer handle. Messages
// are handled on the thread the window lives on (normally the UI thread).
class TMessageWindow : public QObject {
public:
    using THandler = std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)>;

    explicit TMessageWindow(THandler handler = {}, QObject* parent = nullptr);
    ~TMessageWindow() override;

    [[nodiscard]] HWND Handle() const noexcept { return handle_; }
    void SetHandler(THandler handler);

    // Runs the message on the calling thread; subclasses override it.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    void customEvent(QEvent* e) override;

private:
    HWND handle_;
    THandler handler_;
};

// Queues the message for the window's thread; safe from any thread. False
// when no window has that handle.
bool PostMessage(HWND window, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Runs the window's handler and returns its result. From another thread the
// caller blocks until the window's thread has handled it (in its event loop
// or in a wait of WaitWithMessages). 0 when the window does not exist or goes
// away before handling it.
LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

[[nodiscard]] bool IsWindow(HWND window);

// True on the thread of the application object and on any thread that has
// message windows: their waits deliver sent messages.
[[nodiscard]] bool IsMessageThread();

// Handles the messages that other threads have sent to windows of the
// calling thread and that are still waiting.
void DeliverPendingSends();

// Waits in slices through waitSlice(sliceMs) -> done, delivering sent
// messages between slices, until done or timeoutMs passes (INFINITE: no limit).
bool WaitWithMessages(const std::function<bool(int sliceMs)>& waitSlice, int timeoutMs);

// Runs the call later on the application's thread, from its event loop, one
// call a turn in the order posted; safe from any thread. The call waits in our
// own queue and Qt's event only wakes that thread, so the race checker sees
// the hand-over of what the call carries. False (nothing runs) without an
// application object.
bool PostToUiThread(std::function<void()> call);

// Receives exceptions raised by handlers run from the event loop or for
// another thread's send, and by calls of PostToUiThread; the default writes
// a warning.
void SetMessageExceptionHandler(std::function<void(std::exception_ptr)> handler);

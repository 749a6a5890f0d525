/*
 * Runs a subclass's Execute on a system thread that starts at once but parks in Run until Resume
 * or the destructor signals it. One mutex and condition variable guard the start, id and finish
 * flags, while the terminate flag and the exit value are atomic. Run ends by publishing finished_,
 * which waiters watch, and may then delete the object.
 */
#include "Thread.h"

#include "MessageWindow.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

// The thread may enter Run before this constructor returns; thread_ is declared last, so the
// fields Run touches are already built.
TThread::TThread() : thread_([this] { Run(); }) {}

TThread::~TThread() {
    bool running = false;
    {
        std::lock_guard lock(mutex_);
        if (!started_) {
            abandonStart_ = true;
            terminated_ = true;
            cv_.notify_all();
        } else {
            running = !finished_;
        }
    }
    if (!thread_.joinable())
        return;
    if (OnOwnThread()) {
        // A thread cannot join itself, so one that deletes its own object is detached instead.
        thread_.detach();
        return;
    }
    if (running) {
        // Sets the flag directly: the subclass part is already destroyed here, so its
        // TerminatedSet could no longer be reached.
        terminated_ = true;
        WaitFor();
    }
    thread_.join();
}

void TThread::Run() {
    {
        std::unique_lock lock(mutex_);
        threadId_ = CurrentThreadID();
        hasId_ = true;
        cv_.notify_all();
        cv_.wait(lock, [this] { return started_ || abandonStart_; });
        // An object destroyed without Resume ends here, with neither Execute nor DoTerminate
        // called.
        if (abandonStart_)
            return;
    }
    if (!Terminated()) {
        try {
            Execute();
        } catch (...) {
            fatal_ = std::current_exception();
        }
    }
    try {
        DoTerminate();
    } catch (...) {
        // An exception from Execute takes precedence over one from DoTerminate.
        if (!fatal_)
            fatal_ = std::current_exception();
    }
    bool freeSelf = false;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        // The decision goes into a local under the lock, because no member may be read after the
        // object is deleted.
        freeSelf = freeOnTerminate_ && CanFreeSelf();
        cv_.notify_all();
    }
    if (freeSelf)
        delete this;
}

void TThread::Resume() {
    std::lock_guard lock(mutex_);
    if (started_ || abandonStart_)
        return;
    started_ = true;
    cv_.notify_all();
}

void TThread::Terminate() {
    if (terminated_.exchange(true))
        return;
    TerminatedSet();
}

bool TThread::Suspended() const {
    std::lock_guard lock(mutex_);
    return !started_;
}

bool TThread::Finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool TThread::WaitSlice(int timeoutMs) {
    std::unique_lock lock(mutex_);
    if (timeoutMs < 0) {
        cv_.wait(lock, [this] { return finished_; });
        return true;
    }
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return finished_; });
}

bool TThread::WaitForEnd(int timeoutMs) {
    if (Suspended())
        return false;
    if (OnOwnThread())
        return false;
    if (!IsMessageThread())
        return WaitSlice(timeoutMs);
    return WaitWithMessages([this](int slice) { return WaitSlice(slice); }, timeoutMs);
}

int32_t TThread::WaitFor() {
    if (!Suspended() && !OnOwnThread())
        (void)WaitForEnd(-1);
    return returnValue_;
}

void TThread::SetFreeOnTerminate(bool value) {
    std::lock_guard lock(mutex_);
    freeOnTerminate_ = value;
}

bool TThread::FreeOnTerminate() const {
    std::lock_guard lock(mutex_);
    return freeOnTerminate_;
}

uint32_t TThread::ThreadID() const {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return hasId_; });
    return threadId_;
}

int32_t TThread::ReturnValue() const {
    return returnValue_;
}

std::exception_ptr TThread::FatalException() const {
    std::lock_guard lock(mutex_);
    return finished_ ? fatal_ : nullptr;
}

void TThread::SetReturnValue(int32_t value) {
    returnValue_ = value;
}

bool TThread::OnOwnThread() const {
    return std::this_thread::get_id() == thread_.get_id();
}

bool TThread::HandDeletionToThread() {
    std::lock_guard lock(mutex_);
    return HandDeletionToThreadLocked();
}

bool TThread::HandDeletionToThreadLocked() {
    // Once finished_ is set, Run has already decided about deletion, so handing it over is too
    // late.
    if (!started_ || finished_)
        return false;
    if (!freeOnTerminate_ && !OnOwnThread())
        return false;
    freeOnTerminate_ = true;
    return true;
}

uint32_t TThread::CurrentThreadID() {
    return static_cast<uint32_t>(::syscall(SYS_gettid));
}

void TThread::NameCurrentThread(const QString& name) {
    QByteArray bytes = name.toUtf8();
    if (bytes.size() > 15) {
        // Byte 15 is the first one dropped. Fourteen ASCII letters and a two-byte letter make 16
        // bytes: byte 15 continues a character, so cut moves to 14 and the whole letter goes.
        int cut = 15;
        // Do not split a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    pthread_setname_np(pthread_self(), bytes.constData());
}

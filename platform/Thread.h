#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

// Thread base, always created suspended: the system thread exists from
// construction but runs Execute only after Resume (so never before the
// subclass is fully built). Terminate only sets a flag that Execute polls.
class TThread {
public:
    TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    // A thread that is still running is told to terminate and waited for. A
    // subclass whose Execute uses its own members must end the thread in its
    // own destructor, before those members go.
    virtual ~TThread();

    void Resume();
    void Start() { Resume(); }
    void Terminate();
    [[nodiscard]] bool Terminated() const noexcept { return terminated_.load(); }
    [[nodiscard]] bool Suspended() const;
    [[nodiscard]] bool Finished() const;

    // Waits for Execute to end and returns the exit value; at once for a
    // thread that was never resumed. Delivers sent messages on the UI thread.
    int32_t WaitFor();
    // True when the thread ended within timeoutMs.
    [[nodiscard]] bool WaitForEnd(int timeoutMs);

    // With free-on-terminate the object deletes itself when Execute ends.
    void SetFreeOnTerminate(bool value);
    [[nodiscard]] bool FreeOnTerminate() const;

    [[nodiscard]] uint32_t ThreadID() const;
    [[nodiscard]] int32_t ReturnValue() const;
    [[nodiscard]] std::exception_ptr FatalException() const;

    [[nodiscard]] static uint32_t CurrentThreadID();
    // The system allows 15 bytes; longer names are cut.
    static void NameCurrentThread(const QString& name);

protected:
    virtual void Execute() = 0;
    // Runs on the thread after Execute, also when Execute raised.
    virtual void DoTerminate() {}
    // Called by Terminate, on the caller's thread, once the flag is set.
    virtual void TerminatedSet() {}
    // Called on the thread at its end when free-on-terminate is set, with
    // the state lock held; false keeps the object (someone still owns it).
    virtual bool CanFreeSelf() { return true; }
    void SetReturnValue(int32_t value);
    [[nodiscard]] bool OnOwnThread() const;

    // Hands deletion to the thread when it is still running and either
    // free-on-terminate is set or the caller is the thread itself; the
    // object is then deleted when Execute ends. Otherwise false.
    bool HandDeletionToThread();
    // The same with StateMutex already held by the caller.
    bool HandDeletionToThreadLocked();
    // Lock of the start/finish state; held while CanFreeSelf runs.
    std::mutex& StateMutex() const noexcept { return mutex_; }

private:
    void Run();
    bool WaitSlice(int timeoutMs);

    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    bool started_ = false;
    bool finished_ = false;
    bool abandonStart_ = false;
    bool freeOnTerminate_ = false;
    bool hasId_ = false;
    uint32_t threadId_ = 0;
    std::atomic<bool> terminated_{false};
    std::atomic<int32_t> returnValue_{0};
    std::exception_ptr fatal_;
    std::thread thread_;
};

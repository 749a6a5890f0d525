#include "BrackelTaskWork.h"

#include <atomic>
#include <mutex>

namespace {

// The handlers are set on the UI thread and read on the library's threads.
template <class Event>
class TGuardedEvent {
public:
    void Set(Event handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    [[nodiscard]] Event Get() const {
        std::lock_guard lock(mutex_);
        return handler_;
    }

private:
    mutable std::mutex mutex_;
    Event handler_;
};

class TJebFTPWork final : public TInterfacedObjectOf<IJebFTPWork> {
public:
    void SetOnTestResult(TJebFTPTestResultEvent handler) override {
        onTestResult_.Set(std::move(handler));
    }
    TJebFTPTestResultEvent GetOnTestResult() override { return onTestResult_.Get(); }
    void Reserved1() override {}
    void Reserved2() override {}

private:
    TGuardedEvent<TJebFTPTestResultEvent> onTestResult_;
};

class TJebDownloadFile final : public TInterfacedObjectOf<IJebDownloadFile> {
public:
    void SetOnProgress(TJebDownloadFileProgressEvent handler) override {
        onProgress_.Set(std::move(handler));
    }
    TJebDownloadFileProgressEvent GetOnProgress() override { return onProgress_.Get(); }
    bool IsRunning() override { return running_.load(); }
    bool Stop() override { return running_.exchange(false); }

private:
    TGuardedEvent<TJebDownloadFileProgressEvent> onProgress_;
    std::atomic<bool> running_{false};
};

}  // namespace

IPtr<IJebFTPWork> NewFTPWork() {
    return MakeInterfaced<TJebFTPWork>();
}

IPtr<IJebDownloadFile> NewDownloadFile() {
    return MakeInterfaced<TJebDownloadFile>();
}

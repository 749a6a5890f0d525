#include "BrackelTaskWork.h"

#include "BrackelGuardedEvent.h"
#include "BrackelLog.h"
#include "JebFTPClient.h"

#include <atomic>

namespace {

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
    return NewJebFTPClientWork();
}

IPtr<IJebDownloadFile> NewDownloadFile() {
    return MakeInterfaced<TJebDownloadFile>();
}

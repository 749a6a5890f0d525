#pragma once

#include "JebDownloadIntf.h"
#include "KibRoTaskIntf.h"

#include <mutex>
#include <vector>

template <class I>
class TKibRoTaskOf : public TInterfacedObjectOf<I> {
public:
    int32_t GetTaskId() override { return taskId_; }
    void SetTaskId(int32_t value) override { taskId_ = value; }
    int32_t GetTag() override { return tag_; }
    void SetTag(int32_t value) override { tag_ = value; }
    void GetDescription(QString& text) override { text = description_; }
    void SetDescription(const QString& text) override { description_ = text; }

private:
    std::atomic<int32_t> taskId_{0};
    std::atomic<int32_t> tag_{0};
    QString description_;
};

using TKibRoTask = TKibRoTaskOf<IKibRoTask>;

// The events are read on the download library's threads while the caller
// sets them, so they are kept under a lock.
class TKibRoTaskDownload final : public TKibRoTaskOf<IKibRoTaskDownload> {
public:
    void GetURL(QString& text) override;
    void SetURL(const QString& text) override;
    TKibRoTaskProgressEvent GetOnProgress() override;
    void SetOnProgress(TKibRoTaskProgressEvent handler) override;
    TKibRoTaskCompleteEvent GetOnComplete() override;
    void SetOnComplete(TKibRoTaskCompleteEvent handler) override;

    // Runs the completion event; one that ends before its caller set the
    // event is kept and runs when the event is set.
    void Deliver(const TVeyRoTaskStatusRec& status, const QString& file);

private:
    static void Run(const TKibRoTaskCompleteEvent& handler, const TVeyRoTaskStatusRec& status,
                    const QString& file);

    std::mutex lock_;
    bool ended_ = false;
    TVeyRoTaskStatusRec endStatus_;
    QString endFile_;
    QString url_;
    TKibRoTaskProgressEvent onProgress_;
    TKibRoTaskCompleteEvent onComplete_;
};

class TKibRoTaskDownloadManager final : public TInterfacedObjectOf<IKibRoTaskDownloadManager> {
public:
    TKibRoTaskDownloadManager();  // binds the loaded download library
    explicit TKibRoTaskDownloadManager(IPtr<IJovDownloadManager> downloads);

    void DownloadToFile(const QString& address, const QString& path,
                        IPtr<IKibRoTaskDownload>& task) override;
    void DownloadKindOne(const QString& address, IPtr<IKibRoTaskDownload>& task) override;
    void Download(const QString& address, IPtr<IKibRoTaskDownload>& task) override;
    bool Cancel(int32_t taskId) override;
    int32_t StopDownloads() override;

    [[nodiscard]] int TaskCount();

private:
    void Make(const QString& address, int32_t kind, const QString& path,
              IPtr<IKibRoTaskDownload>& task);
    IPtr<TKibRoTaskDownload> Find(int32_t downloadId);
    void Progress(const TJovDownloadProgressRec& progress);
    void Complete(const TJovDownloadFileCompleteRec& complete);

    std::mutex lock_;
    std::vector<IPtr<TKibRoTaskDownload>> tasks_;
    IPtr<IJovDownloadManager> downloads_;
};

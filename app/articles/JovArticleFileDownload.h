#pragma once

#include "JebDownloadIntf.h"
#include "JebEncryptUtilIntf.h"
#include "JovArticleFileDownloadIntf.h"
#include "LannixIntf.h"

#include <list>
#include <mutex>

struct TJovFileDownloadTaskInfo {
    int32_t ArticleId = 0;
    QString Address;
    int32_t DownloadId = 0;
    bool Cancelled = false;
};

// Downloads the web pictures of open articles through the download library;
// the completion event runs on that library's threads.
class TJovArticleFileDownload final : public TInterfacedObjectOf<IJovArticleFileDownload> {
public:
    // Binds the download manager and the digests of the loaded libraries.
    explicit TJovArticleFileDownload(IPtr<ILannix> database);
    TJovArticleFileDownload(IPtr<ILannix> database, IPtr<IJovDownloadManager> downloads,
                            IPtr<IJebEncryptUtil> digests);
    ~TJovArticleFileDownload() override;

    bool GetCachedFile(const QString& address, QString& file) override;
    void QueueDownload(const QString& address, int32_t articleId) override;
    void CancelArticleDownloads(int32_t articleId) override;
    void GetOnDownloadComplete(TJovArticleDownloadCompleteEvent& handler) override;
    void SetOnDownloadComplete(TJovArticleDownloadCompleteEvent handler) override;

    [[nodiscard]] int PendingCount();

private:
    void DownloadComplete(const TJovDownloadFileCompleteRec& complete);

    IPtr<IJovDownloadManager> downloads_;
    IPtr<ILannix> database_;
    std::mutex lock_;  // the pending list and the event
    std::list<TJovFileDownloadTaskInfo> pending_;
    IPtr<IJebEncryptUtil> digests_;
    TJovArticleDownloadCompleteEvent onComplete_;
};

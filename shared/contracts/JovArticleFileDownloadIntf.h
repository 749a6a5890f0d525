#pragma once

// The downloads of web pictures of open articles.

#include "Interfaces.h"

#include <QString>
#include <cstdint>
#include <functional>

// (success, article id, error text, downloaded file, address)
using TJovArticleDownloadCompleteEvent =
    std::function<void(bool success, int32_t articleId, const QString& errorText,
                       const QString& file, const QString& address)>;

// Called on the UI thread. The completion event fires once per download on the download library's
// threads, never under the caller's locks. A download that cannot start completes with success
// false and the error text; nothing raises.
struct IJovArticleFileDownload : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{FBFF130D-2FD9-4742-AA94-23B54E0A5024}");

    [[nodiscard]] virtual bool GetCachedFile(const QString& address, QString& file) = 0;
    virtual void QueueDownload(const QString& address, int32_t articleId) = 0;
    virtual void CancelArticleDownloads(int32_t articleId) = 0;
    virtual void GetOnDownloadComplete(TJovArticleDownloadCompleteEvent& handler) = 0;
    virtual void SetOnDownloadComplete(TJovArticleDownloadCompleteEvent handler) = 0;

protected:
    ~IJovArticleFileDownload() = default;
};

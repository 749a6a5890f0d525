#pragma once

// Downloads of the internet-service library: a page source into a stream on
// the calling thread, and a file on a thread of its own.

#include "Interfaces.h"
#include "JebLibTypes.h"

#include <QString>
#include <functional>

class QIODevice;

struct IJebDownloadSourceCode : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{03098E74-458C-4B01-BAFC-0867E9A56A32}");

    // Blocks until done; the stream gets the body at its current position.
    // Success only for a 2xx answer that arrived whole. Redirects are followed.
    virtual void DownloadToStream(const QString& url, QIODevice* stream,
                                  TVeyExecutionStatusRec& status, int32_t mode) = 0;
    [[nodiscard]] virtual bool IsDownloading() = 0;
    // From any thread: the running download ends at once with code 4.
    virtual void CancelDownload() = 0;
    // Downloads and keeps the page and its response headers.
    virtual void DownloadPage(const QString& url, TVeyExecutionStatusRec& status) = 0;
    virtual void GetResponseHeader(const QString& name,
                                   QString& value) = 0;  // of the last download

protected:
    ~IJebDownloadSourceCode() = default;
};

// Called exactly once per started download, on the download thread. The
// content is positioned at 0 and valid during the call; Success only when it
// holds the whole file.
using TJebDownloadCompleteEvent =
    std::function<void(QIODevice* content, const TVeyExecutionStatusRec& status)>;

struct IJebDownloadFileThread : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{E091D203-243C-4FF5-95C6-AEF765C67A32}");

    virtual void SetCallbacks(TJebDownloadCompleteEvent onComplete) = 0;
    // false when a download of this object is still running.
    virtual bool Start(const QString& url, int32_t mode) = 0;
    [[nodiscard]] virtual bool IsRunning() = 0;
    // Asks the running download to end (its completion reports code 4); does
    // not wait, so the completion may still be running when Stop returns.
    virtual void Stop() = 0;

protected:
    ~IJebDownloadFileThread() = default;
};

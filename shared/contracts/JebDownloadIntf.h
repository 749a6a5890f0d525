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
    // Waits up to timeoutMs until no thread of this object holds anything the
    // caller gave it (the completion included); true when none does. A caller
    // whose code is about to be unloaded waits for this after Stop.
    [[nodiscard]] virtual bool WaitForEnd(int32_t timeoutMs) = 0;

protected:
    ~IJebDownloadFileThread() = default;
};

// The queue of file downloads. Every accepted request ends with exactly one
// completion, on a thread of the library, after which its id is unknown.
struct TJovDownloadProgressRec {
    TVeyTaskActionRec Header;  // TaskID: the download id
    int32_t Position = 0;      // percent of the file
};

struct TJovDownloadFileCompleteRec {
    TVeyTaskActionRec Header;  // TaskID: the download id; Status: the result (code 4 cancelled)
    QString Text;              // the address
    QString LocalFile;         // the downloaded file; empty on failure
};

using TJovDownloadProgressEvent = std::function<void(const TJovDownloadProgressRec& progress)>;
using TJovDownloadFileCompleteEvent =
    std::function<void(const TJovDownloadFileCompleteRec& complete)>;

// Kind 0: into the cache folder, remembered for GetCachedFile; 1: into the
// cache folder under a name of its own, not remembered; 2: to Path.
struct TJovDownloadToRec {
    int32_t Kind = 0;
    QString Path;
    int32_t Reserved = 0;
};

struct TJovDownloadTaskRec {
    QString URL;
    TJovDownloadToRec Target;
    TJovDownloadProgressEvent OnProgress;
    TJovDownloadFileCompleteEvent OnComplete;
};

struct IJovDownloadManager : IInterface {
    // An id of its own: the one the getter table gives is the micro-blog
    // manager's, and an object answering both would pass for either.
    static constexpr TGUID IID = TGUID::Literal("{116582D0-1C91-4658-A65F-78D742425141}");

    // The download id (> 0); 0 when refused, and then nothing is reported.
    [[nodiscard]] virtual int32_t QueueDownload(const TJovDownloadTaskRec& task) = 0;
    // Never waits: the completion reports code 4 on the library's thread.
    // false for an id that is not pending.
    virtual bool CancelDownload(int32_t downloadId) = 0;
    // A file that a kind-0 download of the address left in the cache folder.
    [[nodiscard]] virtual bool GetCachedFile(const QString& url, QString& file) = 0;
    virtual void GetFolder(QString& folder) = 0;
    // Cancels every pending download; answers how many there were.
    virtual int32_t StopDownloads() = 0;

protected:
    ~IJovDownloadManager() = default;
};

#pragma once

// The single download of the internet-service library. Its progress event
// fires on the download's thread; the record is valid only during the call.

#include "Interfaces.h"

#include <QString>
#include <cstdint>
#include <functional>

struct TJebDownloadFileProgressRec {
    QString URL;
    int64_t Received = 0;
    int64_t Total = 0;  // 0 while unknown
};

using TJebDownloadFileProgressEvent =
    std::function<void(const TJebDownloadFileProgressRec& progress)>;

struct IJebDownloadFile : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{B34E0D83-49FF-4A5B-935F-4BB27A644ED3}");

    // Any thread; an empty handler clears the event.
    virtual void SetOnProgress(TJebDownloadFileProgressEvent handler) = 0;
    [[nodiscard]] virtual TJebDownloadFileProgressEvent GetOnProgress() = 0;
    [[nodiscard]] virtual bool IsRunning() = 0;
    // Asks the running download to end; false when none runs.
    virtual bool Stop() = 0;

protected:
    ~IJebDownloadFile() = default;
};

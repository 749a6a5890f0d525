#pragma once

// Blog template work: a template page whose body is replaced, and the
// download of a page with its resources.

#include "Interfaces.h"
#include "JebLibTypes.h"

#include <QString>
#include <cstdint>
#include <functional>

// UI thread only (pages load in WebEngine); the download's progress and completion events fire on
// the UI thread, the completion exactly once with the status record. Failures come back in that
// status; nothing raises.
struct IVeyBlogTemplate : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{91590C03-E1C0-43EF-A56E-E3923AC56045}");

    virtual void LoadTemplate(const QString& address) = 0;
    virtual void SetBodyHTML(const QString& html) = 0;
    virtual void GetHTML(QString& html) = 0;
    virtual void Reserved() = 0;
};

using TJebDownloadPageProgressEvent = std::function<void(int32_t percent)>;
using TJebDownloadPageCompleteEvent = std::function<void(const TVeyExecutionStatusRec& status)>;

struct IJebDownloadPage : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{71BF93DA-FDBE-4130-8DD5-2C1D343F2E4D}");

    virtual void SetOnProgress(const TJebDownloadPageProgressEvent& value) = 0;
    virtual void SetOnComplete(const TJebDownloadPageCompleteEvent& value) = 0;
    virtual void GetOnProgress(TJebDownloadPageProgressEvent& value) = 0;
    virtual void GetOnComplete(TJebDownloadPageCompleteEvent& value) = 0;
    virtual void DownloadPage(const QString& address, const QString& folder) = 0;
};

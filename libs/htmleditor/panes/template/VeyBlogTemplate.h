#pragma once

// A blog template page in an offline document whose body is replaced, and
// the download of a page with its resources into a folder.

#include "Interfaces.h"
#include "JebHTMLProcessor.h"
#include "VeyBlogTemplateIntf.h"

#include <QPointer>
#include <QString>
#include <memory>

class QTimer;
class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;

class TVeyBlogTemplate : public TInterfacedObjectOf<IVeyBlogTemplate> {
public:
    TVeyBlogTemplate();

    // A web address is fetched through the internet-service library, any
    // other text is read as a file.
    void LoadTemplate(const QString& address) override;
    void SetBodyHTML(const QString& html) override;
    void GetHTML(QString& html) override;
    void Reserved() override;

private:
    TJebHTMLProcessor processor_;
};

// Every download ends with exactly one completion: written; the load failed
// (the HTTP caller's code where one fits); the save failed (11); no answer in
// time (7); a folder that cannot be made (146). The page runs no scripts.
// UI thread only.
class TJebDownloadPage : public TInterfacedObjectOf<IJebDownloadPage> {
public:
    static constexpr int DefaultTimeoutMs = 60000;

    TJebDownloadPage();
    ~TJebDownloadPage() override;

    void SetOnProgress(const TJebDownloadPageProgressEvent& value) override;
    void SetOnComplete(const TJebDownloadPageCompleteEvent& value) override;
    void GetOnProgress(TJebDownloadPageProgressEvent& value) override;
    void GetOnComplete(TJebDownloadPageCompleteEvent& value) override;
    void DownloadPage(const QString& address, const QString& folder) override;

    [[nodiscard]] const QString& TargetFile() const { return targetFile_; }
    void SetTimeoutMs(int value) { timeoutMs_ = value; }

private:
    void MakeBrowser();
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void SaveRequested(QWebEngineDownloadRequest* request);
    void Complete(bool success, uint8_t code, const QString& errorClass, const QString& message);

    std::unique_ptr<QObject> owner_;  // profile, page and timer
    QWebEngineProfile* profile_ = nullptr;
    QWebEnginePage* page_ = nullptr;
    QTimer* timer_ = nullptr;
    QString targetFile_;
    TJebDownloadPageCompleteEvent onComplete_;
    TJebDownloadPageProgressEvent onProgress_;
    bool pending_ = false;
    bool saving_ = false;
    int timeoutMs_ = DefaultTimeoutMs;
};

// Percent of a progress report, rounded; false when the maximum is 0.
[[nodiscard]] bool JebProgressPercent(int64_t progress, int64_t maximum, int& percent);

/*
 * Fills a blog template with a post body, and saves a web page into a folder through a browser
 * page without a view. LoadTemplate works in one go: fetch or read, decode, hand to processor_.
 * The page download runs on signals: DownloadPage starts the load, LoadingChanged starts the save,
 * SaveRequested accepts it, and the outcome is reported through Complete. pending_ marks a
 * download not yet reported and saving_ its second half; together they decide which signals count.
 * One timer limits both halves.
 */
#include "VeyBlogTemplate.h"

#include "CodePage.h"
#include "FenwyrLog.h"
#include "JebDownloadIntf.h"
#include "JebHTTPErrorCodes.h"
#include "KibLibraryGetters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <cmath>

namespace {

// Error code reported when DownloadPage cannot make the target folder.
constexpr uint8_t kFolderNotMade = 146;

QString DecodePage(const QByteArray& bytes) {
    return DecodeUndeclaredText(bytes);
}

// Other schemes, "file" among them, and plain paths are read from disk; the drive letter in
// "C:/page.html" parses as scheme "c" and so ends there too.
bool IsWebAddress(const QString& address) {
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Chromium's network error numbers, as the HTTP caller would report them.
uint8_t LoadErrorCode(const QWebEngineLoadingInfo& info) {
    using namespace JebHTTPError;
    // The domain is asked first because errorCode means different things in each; only the domains
    // not named here are told apart by the network error number.
    switch (info.errorDomain()) {
        case QWebEngineLoadingInfo::HttpStatusCodeDomain:
            return HTTPStatus;
        case QWebEngineLoadingInfo::DnsErrorDomain:
            return HostNotFound;
        case QWebEngineLoadingInfo::CertificateErrorDomain:
            return TLSFailure;
        default:
            break;
    }
    switch (info.errorCode()) {
        case -102:  // connection refused
        case -109:  // address unreachable
            return ConnectRefused;
        case -105:  // name not resolved
            return HostNotFound;
        case -118:  // connection timed out
            return ConnectTimeout;
        case -7:  // timed out
            return ReadTimeout;
        case -100:  // connection closed
        case -101:  // connection reset
            return ConnectionCut;
        case -324:  // empty response
            return EmptyResponse;
        case -3:  // aborted
            return Cancelled;
        default:
            return Unclassified;
    }
}

}  // namespace

// False for a maximum of zero, with percent left as it was. The result is rounded, not cut: 2 of 3
// gives 66.67 and so 67. It is not limited to 100.
bool JebProgressPercent(int64_t progress, int64_t maximum, int& percent) {
    if (maximum == 0)
        return false;
    percent = static_cast<int>(
        std::lround(static_cast<double>(progress) * 100.0 / static_cast<double>(maximum)));
    return true;
}

// --- Blog template ------------------------------------------------------------

TVeyBlogTemplate::TVeyBlogTemplate() {
    processor_.Load(QString());
}

// Each failure handled here is logged and returns before processor_.Load, so the previous template
// stays in use and the caller is not told.
void TVeyBlogTemplate::LoadTemplate(const QString& address) {
    if (IsWebAddress(address)) {
        IPtr<IJebDownloadSourceCode> downloader;
        // A missing downloader may show as an exception or as a null pointer; both end in the
        // check below.
        try {
            GetSourceCode(downloader);
        } catch (const std::exception& e) {
            qCWarning(lcFenwyr, "No downloader for the template: %s", e.what());
        }
        if (!downloader) {
            qCWarning(lcFenwyr, "The template %s cannot be fetched", qPrintable(address));
            return;
        }
        QBuffer body;
        body.open(QIODevice::ReadWrite);
        TVeyExecutionStatusRec status;
        downloader->DownloadToStream(address, &body, status, 0);
        if (!status.Success) {
            qCWarning(lcFenwyr, "The template %s was not fetched: %d %s", qPrintable(address),
                      status.ErrorCode, qPrintable(status.ErrorMessage));
            return;
        }
        processor_.Load(DecodePage(body.data()));
        return;
    }
    QString path = address;
    // toLocalFile also decodes escapes, so %20 becomes a space. A plain path skips QUrl, where "#"
    // or "%" in a file name would have a meaning.
    if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(address).toLocalFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFenwyr, "The template %s cannot be read", qPrintable(path));
        return;
    }
    processor_.Load(DecodePage(file.readAll()));
}

void TVeyBlogTemplate::SetBodyHTML(const QString& html) {
    processor_.SetBodyHTML(html);
}

void TVeyBlogTemplate::GetHTML(QString& html) {
    html = CutLeadingLineBreak(processor_.GetDocumentHTML());
}

void TVeyBlogTemplate::Reserved() {}

// --- Page download ---------------------------------------------------------------

TJebDownloadPage::TJebDownloadPage() = default;

// The browser is made by the first download: a page needs the application's
// web engine, which a host that never downloads need not start.
void TJebDownloadPage::MakeBrowser() {
    if (page_)
        return;
    // Parent of the browser objects and context of the connections: once it is gone, no lambda
    // holding this can be called any more.
    owner_ = std::make_unique<QObject>();
    // A profile of its own, in memory: the saves of this object are the
    // only downloads it sees.
    profile_ = new QWebEngineProfile(owner_.get());
    page_ = new QWebEnginePage(profile_, owner_.get());
    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    timer_ = new QTimer(owner_.get());
    timer_->setSingleShot(true);
    QObject::connect(page_, &QWebEnginePage::loadingChanged, owner_.get(),
                     [this](const QWebEngineLoadingInfo& info) { LoadingChanged(info); });
    QObject::connect(page_, &QWebEnginePage::loadProgress, owner_.get(), [this](int percent) {
        if (pending_ && !saving_ && onProgress_)
            onProgress_(percent);
    });
    QObject::connect(profile_, &QWebEngineProfile::downloadRequested, owner_.get(),
                     [this](QWebEngineDownloadRequest* request) { SaveRequested(request); });
    QObject::connect(timer_, &QTimer::timeout, owner_.get(), [this] {
        page_->triggerAction(QWebEnginePage::Stop);
        Complete(false, JebHTTPError::ReadTimeout, QStringLiteral("EJebReadTimeout"),
                 QStringLiteral("No answer in time"));
    });
}

// owner_ deletes its children in the order they were made, which would put the profile first.
// page_ is null if nothing was ever downloaded, and deleting null does nothing.
TJebDownloadPage::~TJebDownloadPage() {
    // The page goes before its profile.
    delete page_;
    page_ = nullptr;
}

void TJebDownloadPage::SetOnProgress(const TJebDownloadPageProgressEvent& value) {
    onProgress_ = value;
}
void TJebDownloadPage::SetOnComplete(const TJebDownloadPageCompleteEvent& value) {
    onComplete_ = value;
}
void TJebDownloadPage::GetOnProgress(TJebDownloadPageProgressEvent& value) {
    value = onProgress_;
}
void TJebDownloadPage::GetOnComplete(TJebDownloadPageCompleteEvent& value) {
    value = onComplete_;
}

// Reports the end of a download once: the first call clears pending_, and later ones return at the
// top. The flags and the timer are reset before the callback, which therefore sees an idle object.
void TJebDownloadPage::Complete(bool success, uint8_t code, const QString& errorClass,
                                const QString& message) {
    if (!pending_)
        return;
    pending_ = false;
    saving_ = false;
    timer_->stop();
    TVeyExecutionStatusRec status;
    status.Success = success;
    status.ErrorCode = code;
    status.ErrorClass = errorClass;
    status.ErrorMessage = message;
    if (onComplete_)
        onComplete_(status);
}

void TJebDownloadPage::DownloadPage(const QString& address, const QString& folder) {
    MakeBrowser();
    // A download still running ends first, as cancelled.
    if (pending_) {
        page_->triggerAction(QWebEnginePage::Stop);
        Complete(false, JebHTTPError::Cancelled, QStringLiteral("EJebAbortException"),
                 QStringLiteral("A new download replaced this one"));
    }
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // Set before the folder check, since Complete reports nothing unless a download is pending. A
    // folder failure thus reaches the callback before DownloadPage returns.
    pending_ = true;
    // mkdir makes one level only, so the parent folder must exist.
    if (!QFileInfo(dir).isDir() && !QDir().mkdir(dir)) {
        Complete(false, kFolderNotMade, QStringLiteral("EInOutError"),
                 QStringLiteral("The folder %1 cannot be created").arg(dir));
        return;
    }
    targetFile_ = dir + QStringLiteral("Template.html");
    timer_->start(timeoutMs_);
    page_->load(QUrl::fromUserInput(address));
}

void TJebDownloadPage::LoadingChanged(const QWebEngineLoadingInfo& info) {
    if (!pending_ || saving_)
        return;
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            return;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            Complete(false, JebHTTPError::Cancelled, QStringLiteral("EJebAbortException"),
                     QStringLiteral("The load was stopped"));
            return;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            Complete(false, LoadErrorCode(info), QStringLiteral("EJebHTTPError"),
                     info.errorString().isEmpty()
                         ? QStringLiteral("The page did not load (%1)").arg(info.errorCode())
                         : info.errorString());
            return;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            break;
    }
    // A server's error page can load successfully, so the status is checked as well: 404 is
    // reported as a failure, 200 goes on to the save.
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
        info.errorCode() >= 400) {
        Complete(false, JebHTTPError::HTTPStatus, QStringLiteral("EJebHTTPError"),
                 QStringLiteral("HTTP %1").arg(info.errorCode()));
        return;
    }
    // Must be set before save, because SaveRequested cancels each request that arrives while it is
    // false.
    saving_ = true;
    page_->save(targetFile_, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

void TJebDownloadPage::SaveRequested(QWebEngineDownloadRequest* request) {
    // Cancels what the page offers for download by itself, for instance when the address leads to
    // an archive instead of a page.
    if (!pending_ || !saving_ || !request->isSavePageDownload()) {
        request->cancel();
        return;
    }
    // Connected before accept so that no state change is missed. States other than the three
    // named, such as in progress, are passed over.
    QObject::connect(request, &QWebEngineDownloadRequest::stateChanged, owner_.get(),
                     [this, request](QWebEngineDownloadRequest::DownloadState state) {
                         if (state == QWebEngineDownloadRequest::DownloadCompleted)
                             Complete(true, 0, {}, {});
                         else if (state == QWebEngineDownloadRequest::DownloadInterrupted ||
                                  state == QWebEngineDownloadRequest::DownloadCancelled)
                             Complete(false, JebHTTPError::LocalWrite,
                                      QStringLiteral("EJebStreamError"),
                                      request->interruptReasonString());
                     });
    request->accept();
}

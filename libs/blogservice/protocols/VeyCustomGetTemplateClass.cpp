#include "VeyCustomGetTemplateClass.h"

#include "BrackelIntf.h"
#include "CodePage.h"
#include "Exception.h"
#include "HtmlTokenizer.h"
#include "JebGuardedValue.h"
#include "JebHTMLCharset.h"
#include "JebIntfThreadPool.h"
#include "JebLibUtils.h"
#include "JebSourceParser.h"
#include "OskelleLog.h"
#include "SyncObjects.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

constexpr int kWorkers = 5;
constexpr int kWaves = 3;
constexpr int32_t kFirstProgress = 20;
constexpr int32_t kWaveProgress = 27;
constexpr uint8_t kCancelledCode = 4;
const char kHeXunUserAgent[] = "Mozilla/4.0 (Tesmar Lumivo; compatible; MSIE 6.0; Windows NT 5.1)";

TJebGuardedValue<TVeyTemplateSiteSettings>& Stored() {
    static TJebGuardedValue<TVeyTemplateSiteSettings> settings;
    return settings;
}

bool HostIs(const QString& url, const QString& host) {
    const QString name = QUrl(url).host().toLower();
    const QString wanted = host.toLower();
    return !wanted.isEmpty() && (name == wanted || name.endsWith(QLatin1Char('.') + wanted));
}

// What every download of one template shares.
struct TSiteInfo {
    int32_t BlogType = 0;
    int32_t Channel = 0;
    QString UserName;
    QString Password;
    QString PageURL;
    QString Folder;
    TVeyUseProxyRec Proxy;
    TVeyTemplateSiteSettings Site;
    TVeyCustomGetTemplateClass::THTTPCallerFactory NewCaller;

    // The account goes only to the blog's own host, never to the hosts of
    // pictures and style sheets the page names.
    [[nodiscard]] bool IsBlogHost(const QString& url) const {
        const QUrl target(url);
        const QUrl blog(PageURL);
        return target.host().compare(blog.host(), Qt::CaseInsensitive) == 0;
    }

    void Prepare(IJebHTTPCaller& caller, const QString& url) const {
        caller.ResetRequest();
        caller.RetainState();
        ApplyUseProxyToCaller(caller, Proxy, url);
        if (IsBlogHost(url))
            caller.SetSiteAccount(Channel, 0, UserName, Password, 0);
        if (HostIs(url, Site.HeXunHost))
            caller.SetUserAgent(QString::fromLatin1(kHeXunUserAgent));
    }
};

bool LooksLikePage(const QString& path) {
    const QString lower = path.toLower();
    for (const char* not_page : {".png", ".gif", ".jpg", ".bmp", ".jpeg", ".php", ".xml", ".asp",
                                 ".aspx", ".jsp", ".js", ".ico", ".htc", ".shtml", ".rdf"})
        if (lower.contains(QLatin1String(not_page)))
            return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll().toLower();
    return text.contains("<html") && text.contains("</html>");
}

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

// A fetched file that is not UTF-8 yet is read in the page's set and saved as UTF-8.
void ConvertToUtf8(const QString& path, const QByteArray& charSet) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    if (IsValidUtf8(bytes) || DecodeByByteOrderMark(bytes))
        return;
    const QByteArray name = THtmlDocument::ConverterName(charSet);
    const QString text = name.isEmpty() || name == "UTF-8"
                             ? DecodeUndeclaredText(bytes)
                             : QStringDecoder(name.constData()).decode(bytes);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

// --------------------------------------------------------- download thread

class TVeyDownloadThread : public TJebIntfThread {
public:
    using TDone = std::function<void(const TVeyURIResourceRec& resource)>;

    void SetJob(const TVeyURIResourceRec& resource, std::shared_ptr<const TSiteInfo> site,
                TDone done) {
        std::lock_guard guard(lock_);
        resource_ = resource;
        site_ = std::move(site);
        done_ = std::move(done);
    }

protected:
    void BeforeTask() override {}
    void PrepareTask() override {}
    void RunTask() override { Download(); }
    void FinishTask() override {
        TVeyURIResourceRec resource;
        TDone done;
        {
            std::lock_guard guard(lock_);
            resource = resource_;
            done = done_;
        }
        if (!Terminated() && done)
            done(resource);
    }
    void AbortTask() override {
        IPtr<IJebHTTPCaller> caller;
        {
            std::lock_guard guard(lock_);
            caller = current_;
        }
        if (caller)
            caller->Disconnect();
    }
    void HandleError(const std::exception& error) override {
        qCDebug(lcOskelle, "a template resource failed: %s", qPrintable(ExceptionMessage(error)));
    }

private:
    void Download() {
        TVeyURIResourceRec resource;
        std::shared_ptr<const TSiteInfo> site;
        {
            std::lock_guard guard(lock_);
            resource = resource_;
            site = site_;
        }
        if (!site || !TJebSourceParser::IsInsideFolder(site->Folder, resource.LocalPath))
            return;
        // There is no system Internet cache to take a copy from: every file is fetched.
        const int attempts = resource.Kind == VeyResourceStyleSheet ? 3 : 1;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            IPtr<IJebHTTPCaller> caller = site->NewCaller();
            {
                std::lock_guard guard(lock_);
                current_ = caller;
            }
            if (Terminated())
                return;
            site->Prepare(*caller, resource.URL);
            QByteArray bytes;
            QBuffer reply(&bytes);
            reply.open(QIODevice::WriteOnly);
            const bool ok = caller->Get(resource.URL, &reply);
            if (Terminated())
                return;
            if (!ok) {
                TVeyExecutionStatusRec status;
                caller->GetLastError(status);
                qCDebug(lcOskelle, "%s was not fetched: %s", qPrintable(resource.URL),
                        qPrintable(status.ErrorMessage));
                continue;
            }
            QFile file(resource.LocalPath);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(bytes) != bytes.size()) {
                qCWarning(lcOskelle, "%s cannot be written: %s", qPrintable(resource.LocalPath),
                          qPrintable(file.errorString()));
                return;
            }
            file.close();
            if (resource.Kind == VeyResourceOther) {
                const QString ext = TJebLibUtils::GetExtByContentType(
                    caller->GetResponseContentType().section(QLatin1Char(';'), 0, 0).trimmed());
                if (ext == QLatin1String("htm"))
                    resource.Kind = VeyResourcePage;
                else if (ext == QLatin1String("css"))
                    resource.Kind = VeyResourceStyleSheet;
            }
            break;
        }
        if (!Terminated() && resource.Kind == VeyResourceOther) {
            if (LooksLikePage(resource.LocalPath))
                resource.Kind = VeyResourcePage;
            else if (QFileInfo(resource.LocalPath)
                         .suffix()
                         .compare(QLatin1String("js"), Qt::CaseInsensitive) == 0)
                resource.Kind = VeyResourceScript;
        }
        std::lock_guard guard(lock_);
        resource_ = resource;
        current_ = nullptr;
    }

    std::mutex lock_;
    TVeyURIResourceRec resource_;
    std::shared_ptr<const TSiteInfo> site_;
    TDone done_;
    IPtr<IJebHTTPCaller> current_;
};

// ------------------------------------------------------------ download pool

class TVeyDownloadPool : public TJebIntfThreadPool {
public:
    using TOneDone = std::function<void(int32_t percentage, const TVeyURIResourceRec& resource)>;
    using TAllDone = std::function<void()>;

    TVeyDownloadPool() {
        SetPoolName(QStringLiteral("GetTemplate"));
        SetThreadClass(IntfThreadClassOf<TVeyDownloadThread>());
    }

    void SetOnOneDone(TOneDone handler) { onOneDone_ = std::move(handler); }
    void SetOnAllDone(TAllDone handler) { onAllDone_ = std::move(handler); }
    void SetSite(std::shared_ptr<const TSiteInfo> site) { site_ = std::move(site); }

    void StartWave(const TVeyURIResourceArray& resources) {
        StopAll();
        Reset();
        SetThreadClass(IntfThreadClassOf<TVeyDownloadThread>());
        resources_ = resources;
        done_ = 0;
        total_ = static_cast<int32_t>(resources.size());
        SetThreadCount(kWorkers);
        SetTaskCount(total_);
        Start();
    }

protected:
    void AssignTask(int32_t taskIndex, int32_t workerIndex) override {
        auto* worker = static_cast<TVeyDownloadThread*>(GetThreads()[workerIndex].get());
        worker->SetJob(resources_[taskIndex], site_,
                       [this](const TVeyURIResourceRec& resource) { OneDone(resource); });
    }
    void AllTasksDone() override {
        if (onAllDone_)
            onAllDone_();
    }

private:
    void OneDone(const TVeyURIResourceRec& resource) {
        const int32_t done = ++done_;
        const auto percentage = static_cast<int32_t>(
            std::nearbyint(static_cast<double>(done) * 100.0 / std::max(total_, 1)));
        if (onOneDone_)
            onOneDone_(percentage, resource);
    }

    TOneDone onOneDone_;
    TAllDone onAllDone_;
    std::shared_ptr<const TSiteInfo> site_;
    TVeyURIResourceArray resources_;
    std::atomic<int32_t> done_{0};
    int32_t total_ = 0;
};

// A built-in page for blogs that show no page of their own.
const char kPageSkeleton[] =
    "<!DOCTYPE html>\n<html>\n<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
    "<title>{[jeb_title]}</title>\n</head>\n<body>\n"
    "<div class=\"header\"><h1>{[jeb_title]}</h1></div>\n"
    "<div class=\"content\">{[jeb_content]}</div>\n"
    "</body>\n</html>\n";

}  // namespace

void ApplyUseProxyToCaller(IJebHTTPCaller& caller, const TVeyUseProxyRec& proxy,
                           const QString& url) {
    TJebProxyRec rec;
    rec.SSL = url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    if (proxy.UseProxy && !proxy.Proxy.Host.isEmpty() && proxy.ProxyType <= 3) {
        rec.Host = proxy.Proxy.Host;
        rec.Port = proxy.Proxy.Port;
        rec.ProxyKind = proxy.ProxyType;
        rec.NeedAuthentication = proxy.Proxy.NeedAuthentication;
        if (proxy.Proxy.NeedAuthentication) {
            rec.UserName = proxy.Proxy.Account.UserName;
            rec.Password = proxy.Proxy.Account.Password;
        }
    }
    caller.SetProxy(rec);
}

// ------------------------------------------------------------------ state

struct TVeyCustomGetTemplateClass::TImpl {
    THTTPCallerFactory newCaller;
    TVeyUseProxyRec proxy;
    TVeyProgressEvent onProgress;

    std::mutex lock;  // status, flags, the page caller
    TVeyExecutionStatusRec status;
    bool cancelled = false;
    IPtr<IJebHTTPCaller> pageCaller;

    std::mutex progressLock;  // progress events one at a time, never going back
    int32_t progressBase = 0;
    int32_t progress = 0;

    std::mutex saverLock;
    TJebSourceParser saver;  // rewrites what the download threads fetch
    bool rewrite = true;
    bool noUtf8Conversion = false;
    QString folder;

    TEvent waveEvent{QStringLiteral("5A1C9E07") + QDateTime::currentDateTime().toString(), true,
                     false};
    std::atomic<bool> waveDone{false};
    IPtr<TVeyDownloadPool> pool;

    [[nodiscard]] bool IsCancelled() {
        std::lock_guard guard(lock);
        return cancelled;
    }

    void SetProgress(int32_t value) {
        std::lock_guard guard(progressLock);
        value = std::min(value, 100);
        if (value < progress)
            return;
        progress = value;
        int32_t reported = value;
        if (onProgress)
            onProgress(reported);
    }

    void SetStatus(const TVeyExecutionStatusRec& value) {
        std::lock_guard guard(lock);
        if (!status.Success && status.ErrorCode == kCancelledCode)
            return;
        status = value;
    }

    void OnOneDone(int32_t percentage, const TVeyURIResourceRec& resource);
    void SaveSkeleton(const QString& target);
    [[nodiscard]] bool ProcessPage(const TVeyCBAGetTemplateInfoRec& request,
                                   const std::shared_ptr<TSiteInfo>& site,
                                   TVeyURIResourceArray& resources);
    void RunWaves(TVeyURIResourceArray resources);
};

void TVeyCustomGetTemplateClass::TImpl::OnOneDone(int32_t percentage,
                                                  const TVeyURIResourceRec& resource) {
    try {
        if (QFileInfo::exists(resource.LocalPath)) {
            std::lock_guard guard(saverLock);
            const bool convertOnly = !rewrite;
            if (!convertOnly && resource.Kind == VeyResourcePage) {
                saver.SetReaderCharSet(resource.ReaderCharSet);
                saver.SetWriterCharSet(resource.WriterCharSet);
                saver.SetTarget(folder, resource.URL, true);
                if (!saver.ProcessFile(resource.LocalPath))
                    qCDebug(lcOskelle, "%s was kept as fetched", qPrintable(resource.LocalPath));
            } else if (!convertOnly && resource.Kind == VeyResourceStyleSheet) {
                saver.SetReaderCharSet(resource.ReaderCharSet);
                saver.SetTarget(folder, resource.URL, true);
                if (!saver.FixStyleFile(resource.LocalPath))
                    qCDebug(lcOskelle, "%s was kept as fetched", qPrintable(resource.LocalPath));
            } else if (resource.Kind >= VeyResourcePage && resource.Kind <= VeyResourceScript &&
                       !noUtf8Conversion) {
                ConvertToUtf8(resource.LocalPath, resource.ReaderCharSet);
            }
        }
    } catch (const std::exception& e) {
        // One file that cannot be rewritten leaves the rest of the template usable.
        qCDebug(lcOskelle, "%s was not rewritten: %s", qPrintable(resource.LocalPath),
                qPrintable(ExceptionMessage(e)));
    }
    int32_t base = 0;
    {
        std::lock_guard guard(progressLock);
        base = progressBase;
    }
    SetProgress(static_cast<int32_t>(std::nearbyint(percentage * 0.8 / 3.0)) + base);
}

void TVeyCustomGetTemplateClass::TImpl::SaveSkeleton(const QString& target) {
    QDir().mkpath(target);
    QFile file(QDir(target).filePath(QStringLiteral("index.htm")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        SetStatus({false, 0, QStringLiteral("EFCreateError"), file.errorString()});
        return;
    }
    file.write(QByteArray("\xEF\xBB\xBF") + kPageSkeleton);
}

bool TVeyCustomGetTemplateClass::TImpl::ProcessPage(const TVeyCBAGetTemplateInfoRec& request,
                                                    const std::shared_ptr<TSiteInfo>& site,
                                                    TVeyURIResourceArray& resources) {
    IPtr<IJebHTTPCaller> caller = newCaller();
    {
        std::lock_guard guard(lock);
        pageCaller = caller;
        if (cancelled)
            return false;
    }
    try {
        QString pageURL = request.PageURL;
        QString baseURL = pageURL;
        const auto fetch = [&](const QString& url) {
            site->Prepare(*caller, url);
            QByteArray bytes;
            QBuffer reply(&bytes);
            reply.open(QIODevice::WriteOnly);
            if (!caller->Get(url, &reply))
                throw Exception(QStringLiteral("The page could not be fetched"));
            return bytes;
        };
        QString styleId;
        if (site->Channel == 11) {
            const QString page = DecodeUndeclaredText(fetch(pageURL));
            const qsizetype at = page.indexOf(QLatin1String("g_StyleID="));
            if (at >= 0)
                styleId = page.mid(at + 10).section(QLatin1Char(','), 0, 0).trimmed();
            static const QRegularExpression numbers(QStringLiteral("(\\d+)"));
            QStringList found;
            for (auto it = numbers.globalMatch(pageURL); it.hasNext();)
                found << it.next().captured(1);
            if (found.size() >= 2)
                pageURL = site->Site.QQZoneBlogOutput.arg(found.first(), found.last());
            baseURL = site->Site.QQZoneStyleHost;
        }
        QByteArray page = fetch(pageURL);

        saver.Clear();
        const QString title = request.Title;
        const QString content = request.Content;
        saver.SetOnText([title, content](QString& text, bool&) {
            if (!title.isEmpty() && text.contains(title, Qt::CaseInsensitive))
                text = QString::fromLatin1(VeyTemplateTitlePlaceholder);
            else if (!content.isEmpty() && text.contains(content, Qt::CaseInsensitive))
                text = QString::fromLatin1(VeyTemplateContentPlaceholder);
        });
        saver.SetOnAttribute(nullptr);
        saver.SetKeepScripts(!(HostIs(request.PageURL, site->Site.WordPressHostedHost) ||
                               request.HostId == 12 || request.HostId == 10003));
        const QString probe = QString::fromUtf8(VeyTemplateProbeText);
        if (page.contains(probe.toUtf8())) {
            saver.SetForceReaderCharSet(true);
        } else {
            TJebHTMLCharset detector;
            detector.LoadBytes(page);
            detector.SetProbe(probe);
            detector.Detect();
            saver.SetForceReaderCharSet(false);
            saver.SetReaderCharSet(detector.CharSet());
        }
        if (site->Channel == 11) {
            page = fetch(pageURL);
            const QString link = QStringLiteral(
                                     "\r\n<link rel=\"stylesheet\" rev=\"stylesheet\" "
                                     "href=\"/qzonestyle/qzone_client_v5/css/%1/color_out.css\" "
                                     "type=\"text/css\" media=\"screen\" />")
                                     .arg(styleId);
            // Inserted into the bytes as they came: the page's own set reads them later.
            const qsizetype at = page.indexOf("</title>");
            if (at >= 0)
                page.insert(at + 8, link.toLatin1());
        }
        saver.SetTarget(request.Folder, baseURL, false);
        if (!saver.ProcessStream(page))
            throw Exception(
                QStringLiteral("The template page cannot be written into %1").arg(request.Folder));
        resources = saver.GetResources();
        folder = saver.GetFolder();
        return true;
    } catch (const std::exception& e) {
        TVeyExecutionStatusRec failure;
        caller->GetLastError(failure);
        if (failure.Success)
            failure = {false, 0, ExceptionClassName(e), ExceptionMessage(e)};
        SetStatus(failure);
        return false;
    }
}

void TVeyCustomGetTemplateClass::TImpl::RunWaves(TVeyURIResourceArray resources) {
    // Waves are counted per download; the last one only converts what it
    // fetches, since nothing would fetch what a rewrite of it names.
    for (int wave = 0; wave < kWaves && !IsCancelled(); ++wave) {
        {
            std::lock_guard guard(saverLock);
            rewrite = wave + 1 < kWaves;
        }
        waveDone = false;
        waveEvent.ResetEvent();
        pool->StartWave(resources);
        (void)waveEvent.WaitFor(INFINITE);
        if (IsCancelled() || !waveDone)
            return;
        int32_t base = 0;
        {
            std::lock_guard guard(progressLock);
            progressBase += kWaveProgress;
            base = progressBase;
        }
        SetProgress(base);
        {
            std::lock_guard guard(saverLock);
            resources = saver.GetResources();
            // Names stay taken across waves, so that a later file never
            // overwrites one that a page already links to.
            saver.ClearResources();
        }
        if (resources.isEmpty())
            break;
    }
    if (!IsCancelled())
        SetProgress(100);
}

// ---------------------------------------------------------------- interface

TVeyCustomGetTemplateClass::TVeyCustomGetTemplateClass() : impl_(std::make_unique<TImpl>()) {
    impl_->newCaller = [] { return GetHTTPCallerIntf(); };
    impl_->pool = MakeInterfaced<TVeyDownloadPool>();
    impl_->pool->SetOnOneDone(
        [impl = impl_.get()](int32_t percentage, const TVeyURIResourceRec& resource) {
            impl->OnOneDone(percentage, resource);
        });
    impl_->pool->SetOnAllDone([impl = impl_.get()] {
        impl->waveDone = true;
        impl->waveEvent.SetEvent();
    });
}

TVeyCustomGetTemplateClass::~TVeyCustomGetTemplateClass() {
    // The download threads call back into impl_; they end first.
    impl_->pool->StopAll();
    impl_->pool = nullptr;
}

void TVeyCustomGetTemplateClass::SetHTTPCallerFactory(THTTPCallerFactory factory) {
    impl_->newCaller = std::move(factory);
}

TVeyTemplateSiteSettings TVeyCustomGetTemplateClass::SiteSettings() {
    return Stored().Get();
}

void TVeyCustomGetTemplateClass::SetSiteSettings(const TVeyTemplateSiteSettings& settings) {
    Stored().Set(settings);
}

int32_t TVeyCustomGetTemplateClass::ChannelOf(int32_t blogType) {
    switch (blogType) {
        case 3003:
            return 11;
        case 3019:
            return 16;
        case 3020:
            return 19;
        case 3026:
            return 30;
        case 4003:
            return 34;
        default:
            return 0;
    }
}

void TVeyCustomGetTemplateClass::GetExecutionStatus(TVeyExecutionStatusRec& status) {
    std::lock_guard guard(impl_->lock);
    status = impl_->status;
}

void TVeyCustomGetTemplateClass::SetUseProxy(const TVeyUseProxyRec& proxy) {
    impl_->proxy = proxy;
}

void TVeyCustomGetTemplateClass::SetOnProgress(TVeyProgressEvent handler) {
    std::lock_guard guard(impl_->progressLock);
    impl_->onProgress = std::move(handler);
}

bool TVeyCustomGetTemplateClass::IsCancelled() {
    return impl_->IsCancelled();
}

void TVeyCustomGetTemplateClass::Cancel() {
    IPtr<IJebHTTPCaller> pageCaller;
    {
        std::lock_guard guard(impl_->lock);
        if (impl_->cancelled)
            return;
        impl_->cancelled = true;
        SetAbortedStatus(impl_->status);
        pageCaller = impl_->pageCaller;
    }
    if (pageCaller)
        pageCaller->Disconnect();
    if (!impl_->pool->IsFinished())
        impl_->pool->StopAll();
    impl_->waveEvent.SetEvent();
}

void TVeyCustomGetTemplateClass::GetTemplate(const TVeyCBAGetTemplateInfoRec& request,
                                             QString& folder) {
    TImpl& d = *impl_;
    {
        std::lock_guard guard(d.lock);
        if (d.cancelled)
            return;
        d.status.Success = true;
        d.status.ErrorClass.clear();
        d.status.ErrorMessage.clear();
    }
    {
        std::lock_guard guard(d.progressLock);
        d.progressBase = 0;
        d.progress = 0;
    }
    if (request.HostId == 94) {
        d.SaveSkeleton(request.Folder);
        folder = request.Folder;
        return;
    }
    auto site = std::make_shared<TSiteInfo>();
    site->BlogType = request.HostId;
    site->Channel = ChannelOf(request.HostId);
    site->UserName = request.UserName;
    site->Password = request.Password;
    site->PageURL = request.PageURL;
    site->Proxy = d.proxy;
    site->Site = SiteSettings();
    site->NewCaller = d.newCaller;
    d.noUtf8Conversion = request.HostId == 3001;

    TVeyURIResourceArray resources;
    const bool processed = d.ProcessPage(request, site, resources);
    folder = d.folder;
    {
        std::lock_guard guard(d.progressLock);
        d.progressBase = kFirstProgress;
    }
    d.SetProgress(kFirstProgress);
    if (!processed || d.IsCancelled())
        return;
    site->Folder = d.folder;
    if (resources.isEmpty()) {
        d.SetProgress(100);
        return;
    }
    {
        std::lock_guard guard(d.saverLock);
        d.saver.ClearResources();
    }
    d.pool->SetSite(site);
    d.RunWaves(resources);
}

#include "KibWebBrowser.h"

#include "FenwyrLog.h"
#include "UiThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

const QString kVerifierKey = QStringLiteral("oauth_verifier");
// The key a service sends back in place of the verifier when the user
// declined.
const QString kDeniedKey = QStringLiteral("denied");

// Where a service shows the code for the user to copy: the element with the
// verifier's name or id, or the usual "PIN" element.
const QString kShownVerifierScript = QStringLiteral(
    "(function () {"
    " var e = document.getElementById('oauth_verifier')"
    " || document.querySelector('[name=\"oauth_verifier\"]')"
    " || document.getElementById('oauth_pin');"
    " if (!e) return '';"
    " var v = (e.tagName === 'INPUT' || e.tagName === 'TEXTAREA') ? e.value : e.textContent;"
    " return String(v || '').trim(); })()");

QString Refusal(const QString& address) {
    return QStringLiteral("This address cannot be opened here: %1").arg(address);
}

QString Refusal(const QUrl& url) {
    return Refusal(url.toString());
}

bool SameOrigin(const QUrl& a, const QUrl& b) {
    return KibIsWebAddress(a) && KibIsWebAddress(b) &&
           a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

class TResizeFilter : public QObject {
public:
    explicit TResizeFilter(std::function<void()> handler) : handler_(std::move(handler)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            handler_();
        return false;
    }

private:
    std::function<void()> handler_;
};

}  // namespace

class TKibWebPage : public QWebEnginePage {
public:
    TKibWebPage(TKibWebBrowser* browser, QWebEngineProfile* profile, QObject* parent)
        : QWebEnginePage(profile, parent), browser_(browser) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return browser_->AcceptNavigation(url, type, isMainFrame);
    }
    // A page that opens a window of its own stays in this one.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

private:
    TKibWebBrowser* browser_;
};

bool KibIsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

TKibWebBrowser::TKibWebBrowser() {
    AssertUiThread();
}

TKibWebBrowser::~TKibWebBrowser() {
    if (parent_ && filter_)
        parent_->removeEventFilter(filter_.get());
    // The page goes before its profile.
    delete hostForm_.data();
    profile_.reset();
}

void TKibWebBrowser::SetHostId(int32_t value) {
    hostId_ = value;
}

void TKibWebBrowser::SetMode(uint8_t value) {
    mode_ = value;
    if (value == 0) {
        reported_ = false;
        authorization_.clear();
        lastRequest_.clear();
    }
}

void TKibWebBrowser::SetOnResult(const TKibWebBrowserResultEvent& value) {
    onResult_ = value;
}

void TKibWebBrowser::SetOnStatusText(const TKibWebBrowserStatusTextEvent& value) {
    onStatusText_ = value;
}

void TKibWebBrowser::EnsureView() {
    if (hostForm_)
        return;
    // Nothing of a sign-in outlives the browser: no cookies, cache or
    // history on disk.
    profile_ = std::make_unique<QWebEngineProfile>();
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QObject::connect(profile_.get(), &QWebEngineProfile::downloadRequested, profile_.get(),
                     [this](QWebEngineDownloadRequest* download) {
                         download->cancel();
                         Status(QStringLiteral("Files cannot be downloaded here."));
                     });

    auto* form = new QWidget();
    form->setObjectName(QStringLiteral("KibWebBrowserHost"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    hostForm_ = form;

    auto* view = new QWebEngineView(form);
    view->setObjectName(QStringLiteral("KibWebBrowserView"));
    auto* page = new TKibWebPage(this, profile_.get(), view);
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // Never hand an address of another kind (mail, custom schemes) to the
    // desktop.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    view->setPage(page);
    layout->addWidget(view);
    view_ = view;
    page_ = page;

    QObject::connect(page, &QWebEnginePage::loadingChanged, view,
                     [this](const QWebEngineLoadingInfo& info) { LoadingChanged(info); });
    QObject::connect(page, &QWebEnginePage::linkHovered, view,
                     [this](const QString& url) { Status(url); });
}

void TKibWebBrowser::ShowIn(QWidget* parent, uintptr_t& handle) {
    EnsureView();
    handle = reinterpret_cast<uintptr_t>(hostForm_.data());
    if (!parent || parent == parent_)
        return;
    if (parent_ && filter_)
        parent_->removeEventFilter(filter_.get());
    parent_ = parent;
    filter_ = std::make_unique<TResizeFilter>([this] {
        if (hostForm_ && parent_)
            hostForm_->setGeometry(0, 0, parent_->width(), parent_->height());
    });
    parent->installEventFilter(filter_.get());
    hostForm_->setParent(parent);
    hostForm_->setGeometry(0, 0, parent->width(), parent->height());
    hostForm_->show();
}

void TKibWebBrowser::Navigate(const QString& URL) {
    const QUrl url(URL.trimmed(), QUrl::TolerantMode);
    if (!KibIsWebAddress(url)) {
        Status(Refusal(URL.trimmed()));
        return;
    }
    EnsureView();
    authorization_ = url;
    reported_ = false;
    page_->load(url);
}

bool TKibWebBrowser::OnAuthorizationHost(const QUrl& url) const {
    return SameOrigin(url, authorization_);
}

bool TKibWebBrowser::AcceptNavigation(const QUrl& url, QWebEnginePage::NavigationType type,
                                      bool isMainFrame) {
    if (!isMainFrame)
        return KibIsWebAddress(url) || url.scheme() == u"about";
    if (!KibIsWebAddress(url)) {
        refused_ = url;
        Status(Refusal(url));
        return false;
    }
    // A redirect comes from the address asked for before it; anything else
    // from the page shown.
    const QUrl source =
        type == QWebEnginePage::NavigationTypeRedirect || !page_ ? lastRequest_ : page_->url();
    lastRequest_ = url;
    if (reported_ || !(OnAuthorizationHost(url) || OnAuthorizationHost(source)))
        return true;
    const QUrlQuery query(url);
    if (query.hasQueryItem(kVerifierKey)) {
        const QString verifier = query.queryItemValue(kVerifierKey, QUrl::FullyDecoded).trimmed();
        Report(verifier.isEmpty() ? 0 : 1, verifier);
    } else if (query.hasQueryItem(kDeniedKey)) {
        Report(0, QString());
    } else {
        return true;
    }
    // The code is ours now; the callback page itself is not needed.
    refused_ = url;
    return false;
}

void TKibWebBrowser::LoadingChanged(const QWebEngineLoadingInfo& info) {
    const bool webAddress = KibIsWebAddress(info.url());
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            // Once the page has answered, the callback's address (with the
            // code in it) is not shown.
            if (webAddress && !reported_ && info.url() != refused_)
                Status(QStringLiteral("Opening page %1...").arg(info.url().toString()));
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            // A navigation refused here ends as a stopped or failed load of the
            // page that stays, and its status text stays too. Addresses of other
            // kinds that the engine drops itself end the same way.
            if (info.url() == refused_) {
                refused_.clear();
                break;
            }
            if (!webAddress)
                Status(Refusal(info.url()));
            else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                Status(QStringLiteral("The page cannot be shown."));
            else
                Status(QStringLiteral("Done"));
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            Status(QStringLiteral("Done"));
            ReadShownVerifier();
            break;
    }
}

void TKibWebBrowser::ReadShownVerifier() {
    if (reported_ || !page_ || !OnAuthorizationHost(page_->url()))
        return;
    const QPointer<QWebEnginePage> page = page_;
    const QUrl shown = page_->url();
    // In a world of its own, so that the page's scripts cannot answer for it.
    page_->runJavaScript(kShownVerifierScript, QWebEngineScript::ApplicationWorld,
                         [this, page, shown](const QVariant& value) {
                             if (!page || page->url() != shown || reported_)
                                 return;
                             const QString verifier = value.toString().trimmed();
                             if (!verifier.isEmpty())
                                 Report(1, verifier);
                         });
}

void TKibWebBrowser::Report(uint8_t result, const QString& text) {
    reported_ = true;
    qCDebug(lcFenwyr, "Authorization page answered with result %d", result);
    if (onResult_)
        onResult_(TKibWebBrowserResultRec{result, text});
}

void TKibWebBrowser::Status(const QString& text) {
    if (onStatusText_)
        onStatusText_(text);
}

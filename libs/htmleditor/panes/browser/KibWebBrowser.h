#pragma once

// The browser of the authorization window: a private, forgetful profile,
// web addresses only, no downloads. It watches the pages of the address it
// was sent to (the authorization host) and the address those pages send it
// on to (the callback) for the verification code. UI thread only.

#include "Interfaces.h"
#include "KibWebBrowserIntf.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <memory>

class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

// http or https with a host: the only addresses the browser opens.
[[nodiscard]] bool KibIsWebAddress(const QUrl& url);

class TKibWebBrowser : public TInterfacedObjectOf<IKibWebBrowser> {
public:
    TKibWebBrowser();
    ~TKibWebBrowser() override;

    void SetHostId(int32_t value) override;
    void SetMode(uint8_t value) override;
    void SetOnResult(const TKibWebBrowserResultEvent& value) override;
    void SetOnStatusText(const TKibWebBrowserStatusTextEvent& value) override;
    void ShowIn(QWidget* parent, uintptr_t& handle) override;
    void Reserved8() override {}
    void Reserved9() override {}
    void Reserved10() override {}
    void Reserved11() override {}
    void Reserved12() override {}
    void Reserved13() override {}
    void Navigate(const QString& URL) override;

    // The browser control and its profile, for the library's own tests.
    [[nodiscard]] QWebEngineView* View() const { return view_; }
    [[nodiscard]] QWebEngineProfile* Profile() const { return profile_.get(); }
    [[nodiscard]] int32_t HostId() const { return hostId_; }
    [[nodiscard]] uint8_t Mode() const { return mode_; }

    // Called by the page.
    [[nodiscard]] bool AcceptNavigation(const QUrl& url, QWebEnginePage::NavigationType type,
                                        bool isMainFrame);

private:
    void EnsureView();
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void ReadShownVerifier();
    void Report(uint8_t result, const QString& text);
    void Status(const QString& text);
    [[nodiscard]] bool OnAuthorizationHost(const QUrl& url) const;

    int32_t hostId_ = 0;
    uint8_t mode_ = 0;
    QUrl authorization_;
    // The last address asked for: where a redirect comes from.
    QUrl lastRequest_;
    bool reported_ = false;
    // The last address refused here: its load ends without a status of its own.
    QUrl refused_;
    TKibWebBrowserResultEvent onResult_;
    TKibWebBrowserStatusTextEvent onStatusText_;
    std::unique_ptr<QWebEngineProfile> profile_;
    QPointer<QWidget> hostForm_;
    QPointer<QWebEngineView> view_;
    QPointer<QWebEnginePage> page_;
    std::unique_ptr<QObject> filter_;
    QPointer<QWidget> parent_;
};

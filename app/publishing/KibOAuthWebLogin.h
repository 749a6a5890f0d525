#pragma once

#include "JovForms.h"

#include <QString>
#include <cstdint>

class TframHTMLBrowser;

// The modal "Account Authorization" window: shows a service's authorization
// page in an embedded browser and closes by itself with OK as soon as the
// page has produced the verifier. Created for one authorization, with the
// calling wizard as parent; the caller frees it after Execute returns.
//
// Construction obtains Fenwyr's browser object and raises (an Exception,
// "A function in %s cannot be loaded.") when Fenwyr does not offer it; the
// window is then not shown. UI thread only.
class TfrmKibOAuthWebLogin : public TfrmJovDialog {
public:
    // How the page is watched for the authorization result.
    enum : uint8_t { ModeBlogHost = 0, ModeMicroBlog = 1 };

    explicit TfrmKibOAuthWebLogin(QWidget* parent = nullptr);
    ~TfrmKibOAuthWebLogin() override;

    // Shows URL (the authorization address of the request token) for the
    // given host or service id and waits modally. True when the page
    // produced a result: Verifier then holds it (empty when the page
    // reported a failure). False when the user closed the window; Verifier
    // is empty. Callers take only a true result with a non-blank verifier
    // as the authorization.
    bool Execute(int32_t HostId, uint8_t Mode, QString& Verifier, const QString& URL);

    // The status panel takes the theme's colours.
    void ApplyTheme(const TJovThemeInfoRec& Theme);

    [[nodiscard]] TframHTMLBrowser* framHTMLBrowser() const { return frame_; }

protected:
    void ThemeChanged(const TJovThemeInfoRec& theme) override;

private:
    void HandleAuthorizationResult(bool Success, const QString& Text);

    TframHTMLBrowser* frame_ = nullptr;
    QString resultText_;
};

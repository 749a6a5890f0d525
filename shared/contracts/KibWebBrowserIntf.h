#pragma once

// The web browser that Fenwyr lends to the program's authorization window:
// it shows a service's sign-in page and reports the verification code the
// page produces. UI thread only; its events fire on the UI thread. It
// raises nothing: an address it will not open is reported as a status text.

#include "Interfaces.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// Result 1: Text is the verifier; any other result: the service refused.
struct TKibWebBrowserResultRec {
    uint8_t Result = 0;
    QString Text;
};

using TKibWebBrowserResultEvent = std::function<void(const TKibWebBrowserResultRec& result)>;
using TKibWebBrowserStatusTextEvent = std::function<void(const QString& text)>;

struct IKibWebBrowser : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{DABBC7BB-AB79-4C08-B3A7-43EA14CF6C31}");

    // The host or service id whose authorization page is shown next.
    virtual void SetHostId(int32_t value) = 0;
    // 0 blog host, 1 micro-blog service, 2 accepted; 0 also resets the
    // watch, so it may be called before every use.
    virtual void SetMode(uint8_t value) = 0;
    // Fired at most once per Navigate, when the page has produced a result.
    virtual void SetOnResult(const TKibWebBrowserResultEvent& value) = 0;
    virtual void SetOnStatusText(const TKibWebBrowserStatusTextEvent& value) = 0;
    // Places the browser inside parent, filling it; handle: the browser's
    // window for dialog-message routing. A second call moves it.
    virtual void ShowIn(QWidget* parent, uintptr_t& handle) = 0;
    // Held for later operations; they do nothing.
    virtual void Reserved8() = 0;
    virtual void Reserved9() = 0;
    virtual void Reserved10() = 0;
    virtual void Reserved11() = 0;
    virtual void Reserved12() = 0;
    virtual void Reserved13() = 0;
    // Loads an http or https address; the authorization host is its origin.
    virtual void Navigate(const QString& URL) = 0;
};

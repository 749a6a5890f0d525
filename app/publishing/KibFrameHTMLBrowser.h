#pragma once

#include "Interfaces.h"
#include "MessageWindow.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
struct IKibWebBrowser;
struct TKibWebBrowserResultRec;

// A frame around Fenwyr's web-browser object: the browser fills pnBrowser,
// its status texts show in a small panel at the lower left. UI thread only.
class TframHTMLBrowser : public QWidget {
public:
    using TResultEvent = std::function<void(bool Success, const QString& Text)>;
    // Where the browser object comes from; empty: Fenwyr. Returns the
    // previous one.
    using TBrowserFactory = std::function<IPtr<IKibWebBrowser>()>;
    static TBrowserFactory SetBrowserFactory(TBrowserFactory Factory);

    // Obtains the browser object; raises when Fenwyr does not offer it.
    explicit TframHTMLBrowser(QWidget* owner);
    ~TframHTMLBrowser() override;

    // Mode 0, then the browser is placed in pnBrowser.
    void Reset();
    void SetHostId(int32_t Id);
    // Kinds 0, 1 and 2 reach the browser; any other does nothing.
    void SetMode(int Kind);
    void Navigate(const QString& URL);
    void SetStatusText(const QString& Text);

    // Fired when the page has produced a result: Success when the browser's
    // result byte was 1, Text then the verifier.
    TResultEvent OnResult;

    [[nodiscard]] QWidget* pnBrowser() const { return browserPanel_; }
    [[nodiscard]] QWidget* lmdpnfProgressStatus() const { return statusPanel_; }
    [[nodiscard]] QLabel* lblStatus() const { return status_; }
    [[nodiscard]] IKibWebBrowser* Browser() const { return browser_.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void AttachBrowser();
    void HandleBrowserResult(const TKibWebBrowserResultRec& Result);
    void HandleStatusText(const QString& Text);
    void ShowStatus();
    void HideStatus();
    void PlaceStatus(bool Force);

    IPtr<IKibWebBrowser> browser_;
    QWidget* browserPanel_ = nullptr;
    QWidget* statusPanel_ = nullptr;
    QLabel* status_ = nullptr;
    HWND browserWindow_ = 0;
};

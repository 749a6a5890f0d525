/*
 * Hosts a web browser object in a panel and lays a status label over the frame's lower left
 * corner. The constructor obtains the browser and connects its callbacks, but the browser is
 * placed in the panel only by Reset, which also registers its window with the application module.
 * Results go out through OnResult, while status texts show or hide the label. The destructor takes
 * back the registration and the callbacks before it lets the browser go.
 */
#include "KibFrameHTMLBrowser.h"

#include "Exception.h"
#include "KibLibraryGetters.h"
#include "KibWebBrowserIntf.h"
#include "dmApplicationMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <mutex>

namespace {

std::mutex factoryMutex;
TframHTMLBrowser::TBrowserFactory browserFactory;

IPtr<IKibWebBrowser> NewBrowser() {
    TframHTMLBrowser::TBrowserFactory factory;
    {
        // The factory is copied under the lock and called outside it, so one that calls
        // SetBrowserFactory itself does not deadlock.
        std::lock_guard lock(factoryMutex);
        factory = browserFactory;
    }
    IPtr<IKibWebBrowser> browser;
    if (factory)
        browser = factory();
    else
        GetWebBrowser(browser);
    if (!browser)
        throw Exception(QStringLiteral("The web browser cannot be started."));
    return browser;
}

// Half of a width, a half going to the even neighbour.
int HalfWidth(int width) {
    // Width 101 gives 50; width 103 gives 51, which is odd, and so 52. An even width keeps its
    // exact half, even an odd one: 102 gives 51.
    int half = width / 2;
    if (width % 2 != 0 && half % 2 != 0)
        ++half;
    return half;
}

}  // namespace

TframHTMLBrowser::TBrowserFactory TframHTMLBrowser::SetBrowserFactory(TBrowserFactory Factory) {
    std::lock_guard lock(factoryMutex);
    return std::exchange(browserFactory, std::move(Factory));
}

TframHTMLBrowser::TframHTMLBrowser(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("framHTMLBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browserPanel_ = new QWidget(this);
    browserPanel_->setObjectName(QStringLiteral("pnBrowser"));
    layout->addWidget(browserPanel_);

    // Over the browser, not in the layout: placed by PlaceStatus.
    statusPanel_ = new QWidget(this);
    statusPanel_->setObjectName(QStringLiteral("lmdpnfProgressStatus"));
    statusPanel_->setAutoFillBackground(true);
    auto* statusLayout = new QHBoxLayout(statusPanel_);
    statusLayout->setContentsMargins(4, 2, 4, 2);
    status_ = new QLabel(QStringLiteral("Initializing..."), statusPanel_);
    status_->setObjectName(QStringLiteral("lblStatus"));
    statusLayout->addWidget(status_);
    statusPanel_->resize(statusPanel_->sizeHint());

    browser_ = NewBrowser();
    browser_->SetOnResult(
        [this](const TKibWebBrowserResultRec& result) { HandleBrowserResult(result); });
    browser_->SetOnStatusText([this](const QString& text) { HandleStatusText(text); });
    // Forced, because a child widget that has not been shown yet counts as hidden and would be
    // skipped.
    PlaceStatus(true);
    statusPanel_->raise();
}

TframHTMLBrowser::~TframHTMLBrowser() {
    // The pair must be the same one that AttachBrowser registered.
    if (browserWindow_ != 0 && dmApplicationMain())
        dmApplicationMain()->UnregisterDialogWindow({4, browserWindow_});
    if (browser_) {
        // Both callbacks capture this, so they are cleared in case the browser object outlives the
        // frame.
        browser_->SetOnResult({});
        browser_->SetOnStatusText({});
    }
    browser_.reset();
}

void TframHTMLBrowser::Reset() {
    browser_->SetMode(0);
    AttachBrowser();
}

void TframHTMLBrowser::AttachBrowser() {
    uintptr_t handle = 0;
    browser_->ShowIn(browserPanel_, handle);
    TdmApplicationMain* module = dmApplicationMain();
    // A second attach replaces the registration rather than adding one.
    if (browserWindow_ != 0 && module)
        module->UnregisterDialogWindow({4, browserWindow_});
    // A handle still 0 after ShowIn means there is no window, and nothing is registered.
    browserWindow_ = static_cast<HWND>(handle);
    if (browserWindow_ != 0 && module)
        module->RegisterDialogWindow({4, browserWindow_});
    statusPanel_->raise();
}

void TframHTMLBrowser::SetHostId(int32_t Id) {
    browser_->SetHostId(Id);
}

void TframHTMLBrowser::SetMode(int Kind) {
    if (Kind >= 0 && Kind <= 2)
        browser_->SetMode(static_cast<uint8_t>(Kind));
}

void TframHTMLBrowser::Navigate(const QString& URL) {
    browser_->Navigate(URL);
}

void TframHTMLBrowser::SetStatusText(const QString& Text) {
    status_->setText(Text);
}

void TframHTMLBrowser::HandleBrowserResult(const TKibWebBrowserResultRec& Result) {
    if (OnResult)
        OnResult(Result.Result == 1, Result.Text);
}

void TframHTMLBrowser::HandleStatusText(const QString& Text) {
    // A blank text or exactly "Done" means there is nothing to report; the label keeps its last
    // text while hidden.
    if (Text.trimmed().isEmpty() || Text == u"Done") {
        HideStatus();
        return;
    }
    status_->setText(Text);
    ShowStatus();
}

void TframHTMLBrowser::ShowStatus() {
    // Resizes pass over a hidden panel, so its place may be out of date and is worked out again
    // before it shows.
    PlaceStatus(true);
    statusPanel_->show();
    statusPanel_->raise();
}

void TframHTMLBrowser::HideStatus() {
    statusPanel_->hide();
    statusPanel_->update();
}

void TframHTMLBrowser::PlaceStatus(bool Force) {
    if (!Force && statusPanel_->isHidden())
        return;
    const int panelHeight = statusPanel_->height();
    // In a frame of 800 by 600, a panel 20 high goes to (0, 580) and is 400 wide.
    statusPanel_->setGeometry(0, height() - panelHeight, HalfWidth(width()), panelHeight);
}

void TframHTMLBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceStatus(false);
}

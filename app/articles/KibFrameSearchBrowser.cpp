/*
 * Implements one web-search tab: a read-only address line, a search box and an HTML browser pane.
 * A search becomes an address that is displayed and then navigated to, while events from the pane
 * flow back to update the address and a floating status label. The pane is created in the
 * constructor but embedded only by SetTabIndex, so the owner must call that before a page can be
 * seen. The frame also works without a pane, in which case the browser calls are skipped.
 */
#include "KibFrameSearchBrowser.h"

#include "CoreLog.h"
#include "KibFrameWebSearchTextBox.h"
#include "KibLibraryGetters.h"
#include "KibSearchManager.h"
#include "VeyHTMLBrowserIntf.h"
#include "dmApplicationMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <mutex>

namespace {

std::mutex factoryMutex;
TframSearchBrowser::TPaneFactory paneFactory;

// Can return null, either from the factory or after a logged std::exception from GetHTMLBrowser.
// An installed factory replaces the default entirely: a null result from it does not fall back,
// and its exceptions reach the constructor's caller.
IPtr<IVeyHTMLBrowser> NewPane() {
    TframSearchBrowser::TPaneFactory factory;
    {
        // Only the copy is made under the lock. Calling the factory while holding it would
        // deadlock if the factory called SetPaneFactory.
        std::lock_guard lock(factoryMutex);
        factory = paneFactory;
    }
    if (factory)
        return factory();
    IPtr<IVeyHTMLBrowser> browser;
    try {
        GetHTMLBrowser(browser);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "No browser pane:" << e.what();
    }
    return browser;
}

}  // namespace

// Returns the previous factory so that a caller can put it back later; an empty one restores the
// default browser. Existing frames keep the pane they were built with.
TframSearchBrowser::TPaneFactory TframSearchBrowser::SetPaneFactory(TPaneFactory factory) {
    std::lock_guard lock(factoryMutex);
    return std::exchange(paneFactory, std::move(factory));
}

TframSearchBrowser::TframSearchBrowser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framSearchBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(4, 4, 8, 2);
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("edtAddress"));
    address_->setReadOnly(true);
    QFont font = address_->font();
    font.setPointSize(10);
    address_->setFont(font);
    bar->addWidget(address_, 3);

    webSearch_ = new TframWebSearchTextBox(this);
    engineButton_ = webSearch_->imgSearchEngineIcon();
    searchBox_ = webSearch_->TextBox();
    bar->addWidget(webSearch_, 1);
    // Both arguments are ignored: SearchFromBox reads the text from the box and the engine from
    // engine_.
    webSearch_->OnSearch = [this](const QString&, const TKibSearchEngineInfoRec&) {
        SearchFromBox();
    };

    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("btnClose"));
    close_->setText(QStringLiteral("x"));
    close_->setToolTip(QStringLiteral("Close Current Search"));
    bar->addWidget(close_);
    // Reads tabIndex_ at click time, so the owner has to call SetTabIndex again whenever tabs
    // shift, or the wrong index is reported.
    connect(close_, &QToolButton::clicked, this, [this] {
        if (OnClose)
            OnClose(tabIndex_);
    });
    layout->addLayout(bar);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("pnlBrowser"));
    layout->addWidget(panel_, 1);

    // Deliberately in no layout, so it can float over the pane; PlaceStatus positions it by hand.
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("pnlStatus"));
    status_->setAutoFillBackground(true);
    status_->hide();
    SetEngine(kSearchEngineGoogle);

    // Comes after the widgets are built, so the early return for a missing pane still leaves every
    // widget pointer valid.
    browser_ = NewPane();
    if (!browser_)
        return;
    // Links of loaded pages stay in the pane.
    browser_->SetOpenLinksInNewWindow(false);
    // Guards against events that arrive after the frame is gone, when the QPointer reads as null.
    const QPointer<TframSearchBrowser> self(this);
    browser_->SetOnBeforeNavigate([self](const QString& address) {
        if (self)
            self->address_->setText(address);
    });
    browser_->SetOnDocumentComplete([self] {
        if (!self)
            return;
        self->navigating_ = false;
        self->status_->hide();
    });
    browser_->SetOnStatusText([self](QString& text) {
        if (self)
            self->ShowStatusText(text);
    });
    browser_->SetOnContextMenu([self](int32_t x, int32_t y) {
        if (self && self->OnContextMenu)
            self->OnContextMenu(x, y);
    });
}

TframSearchBrowser::~TframSearchBrowser() {
    if (dialogHandle_ != 0 && dmApplicationMain())
        dmApplicationMain()->UnregisterDialogWindow({0, dialogHandle_});
    if (!browser_)
        return;
    // The pane's events point at this frame.
    browser_->SetOnBeforeNavigate({});
    // The QPointer guard is still non-null while this destructor body runs, so the handlers are
    // removed explicitly. That also covers a pane kept alive by another reference.
    browser_->SetOnDocumentComplete({});
    browser_->SetOnStatusText({});
    browser_->SetOnContextMenu({});
}

// The box knows two choices: Wikipedia selects 1, any other engine 0. engine_ keeps the exact
// value, which later searches from the box use.
void TframSearchBrowser::SetEngine(int16_t engine) {
    engine_ = engine;
    webSearch_->SetSearchEngine(engine == kSearchEngineWikipedia ? 1 : 0);
}

int16_t TframSearchBrowser::Engine() const {
    return engine_;
}

QString TframSearchBrowser::Address() const {
    return address_->text();
}

void TframSearchBrowser::Search(const QString& keyword, int16_t engine) {
    keyword_ = keyword;
    SetEngine(engine);
    if (browser_)
        browser_->SetKeepNewWindowsOutside(engine == kSearchEngineGoogle);
    webSearch_->SetSearchText(keyword);
    address_->setText(WebSearchAddress(KibSearchManager()->GetWebSearchAddress(), keyword, engine));
    // Set before Navigate, so a completion event raised during that call clears the flag instead
    // of being overwritten by it.
    navigating_ = true;
    if (browser_ && !address_->text().isEmpty())
        browser_->Navigate(address_->text());
}

// Does nothing without an OnSearch handler. Trimming serves only the emptiness test: " cats " is
// searched with its spaces, while "   " is ignored.
void TframSearchBrowser::SearchFromBox() {
    const QString text = searchBox_->text().trimmed();
    if (!OnSearch || text.isEmpty())
        return;
    Search(searchBox_->text(), engine_);
    OnSearch(tabIndex_, searchBox_->text(), engine_);
}

// Safe to repeat for renumbering: the pane is embedded on the first call, and a non-zero
// dialogHandle_ marks that as done. If the handle comes back as 0, the next call tries again. The
// registered handle is undone in the destructor.
void TframSearchBrowser::SetTabIndex(int index) {
    tabIndex_ = index;
    if (!browser_ || dialogHandle_ != 0)
        return;
    uintptr_t handle = 0;
    browser_->ShowInContainer(panel_, handle);
    dialogHandle_ = static_cast<intptr_t>(handle);
    if (dialogHandle_ != 0 && dmApplicationMain())
        dmApplicationMain()->RegisterDialogWindow({0, dialogHandle_});
}

void TframSearchBrowser::SetCloseButtonVisible(bool visible) {
    close_->setVisible(visible);
}

void TframSearchBrowser::SetSearchBoxVisible(bool visible) {
    webSearch_->setVisible(visible);
}

void TframSearchBrowser::Copy() {
    if (browser_)
        browser_->Copy();
}

bool TframSearchBrowser::IsFocused() {
    return browser_ && browser_->IsFocused();
}

// "Done" hides the label only when no navigation is running; during one it is shown like other
// text. The comparison uses the trimmed text, the label the original.
void TframSearchBrowser::ShowStatusText(const QString& text) {
    const QString shown = text.trimmed();
    if (shown.isEmpty() || (!navigating_ && shown == u"Done")) {
        status_->hide();
        return;
    }
    status_->setText(text);
    // Placed after the new text is set, because the size hint depends on it, then raised above the
    // sibling panel that fills the same area.
    PlaceStatus();
    status_->show();
    status_->raise();
}

void TframSearchBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceStatus();
}

// Pins the label to the bottom left, half the frame wide and rounded up. In an 801 by 600 frame
// with a hint height of 16, it sits at y 584 and is 401 wide.
void TframSearchBrowser::PlaceStatus() {
    const int height = status_->sizeHint().height();
    status_->setGeometry(0, this->height() - height, (width() + 1) / 2, height);
}

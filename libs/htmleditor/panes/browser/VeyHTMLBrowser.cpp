/*
 * Hosts a web view in a container and decides which addresses its page may go to. The Load methods
 * and Navigate go through StartLoad, which clears loaded_; the page's loadFinished signal leads to
 * DocumentComplete, which sets it again. In between and afterwards BeforeNavigate weighs loaded_
 * and navigationAllowed_ to let an address pass or refuse it. ShowInContainer has to come first,
 * since it makes the view and the page and connects the page's signals to the methods that call
 * the program's handlers.
 */
#include "VeyHTMLBrowser.h"

#include "FenwyrLog.h"
#include "JebHTMLKitRunner.h"
#include "JebLibUtilsHTML.h"
#include "JebOpenLink.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// setHtml and setContent take at most this much; larger documents load
// from a file.
constexpr qsizetype kInlineLimit = 2 * 1024 * 1024;

// A page that asked for a window of its own: its first address goes to the
// user's browser, and the page goes away.
class TNewWindowCatcher : public QWebEnginePage {
public:
    explicit TNewWindowCatcher(QObject* parent) : QWebEnginePage(parent) {}

protected:
    // A subframe request is refused without using up the catcher. handled_ stops a second
    // main-frame request from opening another browser window, because deleteLater takes effect
    // later, from the event loop; a plain delete would destroy the page inside its own virtual
    // call.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame && !handled_) {
            handled_ = true;
            TJebOpenLink::OpenInBrowser(url);
            deleteLater();
        }
        return false;
    }

private:
    bool handled_ = false;
};

}  // namespace

class TVeyBrowserPage : public QWebEnginePage {
public:
    TVeyBrowserPage(TVeyHTMLBrowser* pane, QObject* parent) : QWebEnginePage(parent), pane_(pane) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!isMainFrame)
            return true;
        return pane_->BeforeNavigate(url, type != NavigationTypeLinkClicked);
    }
    // Returning this page makes the new window's address load in the pane itself. Otherwise a
    // catcher takes the request; as a child of this page it also goes away with it if no address
    // ever comes.
    QWebEnginePage* createWindow(WebWindowType) override {
        if (pane_->OpensNewWindowsInPane())
            return this;
        return new TNewWindowCatcher(this);
    }

private:
    TVeyHTMLBrowser* pane_;
};

// Integer division drops the fraction: 1 of 3 gives 33. The product is taken in 64 bits, as
// 30000000 * 100 would not fit a 32-bit int.
bool VeyProgressPercent(int progress, int maximum, int& percent) {
    if (maximum == 0)
        return false;
    percent = static_cast<int>(static_cast<int64_t>(progress) * 100 / maximum);
    return true;
}

TVeyHTMLBrowser::TVeyHTMLBrowser() {
    find_.SetHTMLMode(true);
}

// The override cursor belongs to the whole application, so a pane destroyed in the middle of a
// load has to take its own back.
TVeyHTMLBrowser::~TVeyHTMLBrowser() {
    RestoreCursor();
    host_.Release();
}

void TVeyHTMLBrowser::SetOnDocumentComplete(const TVeyBrowserDocumentCompleteEvent& value) {
    onDocumentComplete_ = value;
}
void TVeyHTMLBrowser::SetOnBeforeNavigate(const TVeyBrowserBeforeNavigateEvent& value) {
    onBeforeNavigate_ = value;
}
void TVeyHTMLBrowser::SetOnCommandStateChange(const TVeyBrowserCommandStateEvent& value) {
    onCommandState_ = value;
}
void TVeyHTMLBrowser::SetOnStatusText(const TVeyBrowserStatusTextEvent& value) {
    onStatusText_ = value;
}
void TVeyHTMLBrowser::SetOnProgress(const TVeyBrowserProgressEvent& value) {
    onProgress_ = value;
}
void TVeyHTMLBrowser::SetOnLinkHover(const TVeyBrowserLinkHoverEvent& value) {
    onLinkHover_ = value;
}
// createWindow follows the new value at once, but the links' target attributes are written by
// DocumentComplete, so a page already shown keeps its old ones.
void TVeyHTMLBrowser::SetOpenLinksInNewWindow(bool value) {
    newWindowMode_ = value;
}
void TVeyHTMLBrowser::SetKeepNewWindowsOutside(bool value) {
    keepNewWindowsOutside_ = value;
}
void TVeyHTMLBrowser::SetOnContextMenu(const TVeyBrowserContextMenuEvent& value) {
    onContextMenu_ = value;
}
void TVeyHTMLBrowser::SetOnFindResult(const TVeyBrowserFindResultEvent& value) {
    onFindResult_ = value;
}
void TVeyHTMLBrowser::SetOnSelectionChange(const TVeyBrowserSelectionEvent& value) {
    onSelection_ = value;
}
void TVeyHTMLBrowser::GetOnDocumentComplete(TVeyBrowserDocumentCompleteEvent& value) {
    value = onDocumentComplete_;
}
void TVeyHTMLBrowser::GetOnProgress(TVeyBrowserProgressEvent& value) {
    value = onProgress_;
}
void TVeyHTMLBrowser::GetOnLinkHover(TVeyBrowserLinkHoverEvent& value) {
    value = onLinkHover_;
}

void TVeyHTMLBrowser::ShowInContainer(QWidget* container, uintptr_t& handle) {
    if (created_ || !container)
        return;
    QVBoxLayout* layout = host_.Create(container, QStringLiteral("VeyHTMLBrowserHost"), true);
    QWidget* form = host_.Form();

    auto* view = new QWebEngineView(form);
    view->setObjectName(QStringLiteral("VeyHTMLBrowserView"));
    // The page is a child of the view, so Ready, which watches view_, also tells whether page_ may
    // still be used.
    page_ = new TVeyBrowserPage(this, view);
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    page_->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // Inserted before the first load, because a script in the collection runs in pages loaded
    // after it was added.
    page_->scripts().insert(JebKitScript(false));
    view->setPage(page_);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(view);
    view_ = view;

    // The view is the context object of these connections, so Qt drops them when the view is
    // destroyed and no signal calls in afterwards.
    QObject::connect(page_, &QWebEnginePage::loadFinished, view,
                     [this](bool ok) { DocumentComplete(ok); });
    QObject::connect(page_, &QWebEnginePage::loadProgress, view,
                     [this](int percent) { Progress(percent); });
    QObject::connect(page_, &QWebEnginePage::linkHovered, view,
                     [this](const QString& url) { StatusText(url); });
    QObject::connect(page_, &QWebEnginePage::urlChanged, view, [this] { CommandStates(); });
    QObject::connect(page_, &QWebEnginePage::selectionChanged, view, [this] { SelectionState(); });
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [this](const QPoint& at) {
        if (onContextMenu_)
            onContextMenu_(at.x(), at.y());
    });

    created_ = true;
    handle = reinterpret_cast<uintptr_t>(form);
    host_.Show();
    find_.SetDocument(page_);
}

bool TVeyHTMLBrowser::IsFocused() {
    return Ready() && host_.HasFocus();
}

void TVeyHTMLBrowser::FocusDocument() {
    if (Ready() && view_)
        view_->setFocus(Qt::OtherFocusReason);
}

void TVeyHTMLBrowser::Stop() {
    if (Ready() && !loaded_)
        page_->triggerAction(QWebEnginePage::Stop);
}

// Called ahead of the load itself: while loaded_ is false BeforeNavigate lets the pane's own
// request through whatever allowNavigation says. The flag counts once the page is complete. Qt
// stacks override cursors, so busyCursor_ keeps two loads in a row from pushing two when one
// restore follows.
void TVeyHTMLBrowser::StartLoad(bool allowNavigation) {
    progress_ = 0;
    loaded_ = false;
    navigationAllowed_ = allowNavigation;
    if (Ready() && !busyCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursor_ = true;
    }
}

void TVeyHTMLBrowser::RestoreCursor() {
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
}

// A body of 2097151 bytes still goes inline; one of 2097152 is written to a file. The directory is
// a member because the page reads the file after this method has returned; each large page
// overwrites the one before.
void TVeyHTMLBrowser::LoadBytes(const QByteArray& bytes, const QString& mimeType) {
    if (bytes.size() < kInlineLimit) {
        page_->setContent(bytes, mimeType, QUrl(QStringLiteral("about:blank")));
        return;
    }
    if (!largeFiles_)
        largeFiles_ = std::make_unique<QTemporaryDir>();
    const QString fileName = largeFiles_->filePath(QStringLiteral("page.html"));
    QFile file(fileName);
    if (!largeFiles_->isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        qCWarning(lcFenwyr, "A large page cannot be written to %s", qPrintable(fileName));
        RestoreCursor();
        return;
    }
    file.close();
    page_->load(QUrl::fromLocalFile(fileName));
}

// StartLoad gets false, so once complete the page cannot be left for another address in the pane.
// The stream is read from its start, whatever its position was.
void TVeyHTMLBrowser::LoadFromStream(QIODevice* stream) {
    StartLoad(false);
    if (!Ready() || !stream) {
        RestoreCursor();
        return;
    }
    stream->seek(0);
    LoadBytes(stream->readAll(), QStringLiteral("text/html"));
}

void TVeyHTMLBrowser::LoadFromFile(const QString& path) {
    if (Ready() && !QFileInfo::exists(path)) {
        // Nothing loads, so nothing would put the cursor back.
        navigationAllowed_ = true;
        return;
    }
    StartLoad(true);
    if (Ready())
        page_->load(QUrl::fromLocalFile(path));
}

void TVeyHTMLBrowser::LoadFromString(const QString& html) {
    StartLoad(false);
    if (Ready())
        LoadBytes(html.toUtf8(), QStringLiteral("text/html;charset=UTF-8"));
}

void TVeyHTMLBrowser::Refresh() {
    if (Ready())
        page_->triggerAction(QWebEnginePage::Reload);
}

void TVeyHTMLBrowser::GoBack() {
    if (Ready() && page_->history()->canGoBack())
        page_->triggerAction(QWebEnginePage::Back);
}

void TVeyHTMLBrowser::GoForward() {
    if (Ready() && page_->history()->canGoForward())
        page_->triggerAction(QWebEnginePage::Forward);
}

void TVeyHTMLBrowser::Copy() {
    if (Ready() && page_->hasSelection())
        page_->triggerAction(QWebEnginePage::Copy);
}

void TVeyHTMLBrowser::SelectAll() {
    if (!Ready())
        return;
    page_->triggerAction(QWebEnginePage::SelectAll);
    if (onSelection_)
        onSelection_(true, TJovFontInfoRec{});
}

void TVeyHTMLBrowser::Navigate(const QString& address) {
    StartLoad(true);
    if (!Ready())
        return;
    const QFileInfo folder(address);
    if (!address.contains(QLatin1StringView("://")) && folder.isDir()) {
        page_->load(QUrl::fromLocalFile(folder.absoluteFilePath()));
        return;
    }
    page_->load(QUrl(TJebLibUtilsHTML::URLEncodeKeepDelimiters(address), QUrl::TolerantMode));
}

void TVeyHTMLBrowser::FireFind(int code) {
    if (onFindResult_)
        onFindResult_(static_cast<uint8_t>(code));
}

// Before the view exists or while a page loads, the handler gets code 1 and find_ is not asked.
void TVeyHTMLBrowser::Find(const QString& text, const TJovFindOptionsRec& options) {
    FireFind(Ready() && loaded_ ? find_.Find(text, options) : 1);
}

void TVeyHTMLBrowser::FindNext() {
    FireFind(Ready() && loaded_ ? find_.FindNext() : 1);
}

void TVeyHTMLBrowser::GetSelectedText(QString& text) {
    text = Ready() ? page_->selectedText() : QString();
}

void TVeyHTMLBrowser::GetLocationURL(QString& address) {
    if (Ready())
        address = page_->url().toString();
}

// Runs the script, then reads the page's global variable result as text: "result = 1 + 2" gives
// "3". A variable declared with let stays local to the eval and is not seen. An empty script just
// reads the variable. When the method returns false, the caller's string is unchanged.
bool TVeyHTMLBrowser::ExecScript(const QString& script, QString& result) {
    if (!Ready() || !page_)
        return false;
    if (!script.isEmpty()) {
        // Indirect eval: the script runs in the page's global scope.
        const QString literal =
            QString::fromUtf8(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact));
        // JSON does the quoting: the script travels as a one-element array and [0] takes it out,
        // so quotes and line breaks in it cannot end the literal.
        const QString run = QStringLiteral(
                                "(function () { try { (0, eval)(%1[0]); return true; } "
                                "catch (e) { return false; } })()")
                                .arg(literal);
        if (!RunPageScript(page_, run, 0).toBool())
            return false;
    }
    const QVariant value = RunPageScript(
        page_, QStringLiteral("typeof result === 'undefined' ? '' : String(result)"), 0);
    if (!value.isValid())
        return false;
    result = value.toString();
    return true;
}

bool TVeyHTMLBrowser::OpensNewWindowsInPane() const {
    return !newWindowMode_ && !keepNewWindowsOutside_;
}

// Refuses when a completed page has navigation off. After LoadFromString the pane's own load
// passes, as loaded_ is still false, but a later click on a link without a target is refused.
// After Navigate the same click passes.
bool TVeyHTMLBrowser::BeforeNavigate(const QUrl& url, bool) {
    if (!Ready())
        return true;
    // Decided before the handler runs, since a handler that starts a load of its own would change
    // both flags.
    const bool cancel = !navigationAllowed_ && loaded_;
    // Content set inline travels as a data: address and is not reported. The handler does hear of
    // addresses about to be refused.
    if (onBeforeNavigate_ && url.scheme() != QLatin1StringView("data")) {
        QString address = url.toString();
        if (address == QLatin1StringView("about:blank"))
            address = page_->url().toString();
        onBeforeNavigate_(address);
    }
    if (cancel)
        refused_ = true;
    return !cancel;
}

// Any other failed load completes as usual: the cursor returns and the handler is called, but the
// link script is skipped.
void TVeyHTMLBrowser::DocumentComplete(bool ok) {
    if (!Ready())
        return;
    // A refused navigation ends as a failed load of the page that stays.
    if (!ok && std::exchange(refused_, false))
        return;
    progress_ = 100;
    int percent = progress_;
    if (onProgress_)
        onProgress_(percent);
    find_.SetDocument(page_);
    loaded_ = true;
    RestoreCursor();
    // Links open in a new window unless they stay on the page.
    const QString adjust =
        QStringLiteral(
            "(function (newWindow) { for (const a of document.links) {"
            " if (a.tagName !== 'A') continue;"
            " let href = ''; try { href = a.getAttribute('href') || ''; }"
            " catch (e) {}"
            " if (href.indexOf('#') >= 0 || !newWindow)"
            " a.removeAttribute('target');"
            " else a.setAttribute('target', '_blank'); } return true; })(%1)")
            .arg(newWindowMode_ ? QStringLiteral("true") : QStringLiteral("false"));
    // With new windows on, "a.html" gets the target _blank and so reaches createWindow, while
    // "#top" and "a.html#part" lose their target and stay in the pane. document.links also holds
    // area elements, hence the tag test.
    if (ok)
        (void)RunJebKit(page_, adjust);
    CommandStates();
    if (onDocumentComplete_)
        onDocumentComplete_();
}

void TVeyHTMLBrowser::Progress(int percent) {
    int value = 0;
    if (!VeyProgressPercent(percent, 100, value))
        return;
    progress_ = value;
    if (onProgress_)
        onProgress_(value);
}

void TVeyHTMLBrowser::StatusText(const QString& text) {
    SelectionState();
    QString status = text;
    if (onStatusText_)
        onStatusText_(status);
    linkText_ = text;
    if (loaded_ && linkText_.startsWith(QLatin1StringView("http://")) && onLinkHover_)
        onLinkHover_(linkText_);
}

// Command 1 is going back and command 2 going forward, each sent with whether it is possible now.
void TVeyHTMLBrowser::CommandStates() {
    if (!onCommandState_ || !page_)
        return;
    onCommandState_(TVeyBrowserCommandStateRec{1, page_->history()->canGoBack()});
    onCommandState_(TVeyBrowserCommandStateRec{2, page_->history()->canGoForward()});
}

void TVeyHTMLBrowser::SelectionState() {
    if (onSelection_)
        onSelection_(Ready() && page_->hasSelection(), TJovFontInfoRec{});
}

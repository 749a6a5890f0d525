/*
 * Shows a local status page in a web view and edits it through a script kit that runs in a world
 * of its own. ShowInContainer builds the view, page, kit and web channel, and the loading and
 * editing calls depend on it having run. Calls into the page go through Run as kit calls with JSON
 * arguments; clicks come back through the channel to the bridge and on to ElementClicked.
 * Navigation passes through the page class, which lets one load by LoadFromFile through and hands
 * other main-frame requests to BeforeNavigate.
 */
#include "KibMicroBlogViewer.h"

#include "FenwyrLog.h"
#include "JebHTMLKitRunner.h"
#include "JebOpenLink.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Reads the callback attributes without running them: the page's own
// scripts are off, so the kit's world parses the call and reports it.
constexpr char kViewerScript[] = R"JS(
(function () {
    'use strict';
    let host = null;
    const pending = [];
    const call = /^\s*TriggerCallBack\(\s*'((?:[^'\\]|\\.)*)'\s*,\s*'((?:[^'\\]|\\.)*)'\s*,\s*(?:'((?:[^'\\]|\\.)*)'|null)\s*\)\s*;?\s*$/;
    const unescape = (s) => s.replace(/\\(.)/g, (m, c) => (c === 'n' ? '\n' : c === 'r' ? '\r' : c));
    function report(c) {
        if (host)
            host.elementClick(c.id, c.event, c.params, !!document.getElementById(c.id));
        else
            pending.push(c);
    }
    document.addEventListener('click', (e) => {
        for (let n = e.target; n && n.nodeType === 1; n = n.parentElement) {
            const text = n.getAttribute('onclick');
            if (text === null)
                continue;
            const m = call.exec(text);
            if (!m)
                return;
            e.preventDefault();
            report({id: unescape(m[1]), event: unescape(m[2]),
                    params: m[3] === undefined ? '' : unescape(m[3])});
            return;
        }
    }, true);
    window.__jebViewer = {
        insert: function (id, html, atTop) {
            const box = document.getElementById(id);
            if (!box)
                return false;
            const open = /<\s*([^\s>\/]+)/.exec(html);
            const el = document.createElement(open ? open[1] : 'div');
            if (!box.firstChild || !atTop)
                box.appendChild(el);
            else
                box.insertBefore(el, box.firstChild);
            el.outerHTML = html;
            return true;
        },
        clear: function (id) {
            const box = document.getElementById(id);
            if (!box)
                return false;
            while (box.lastChild)
                box.removeChild(box.lastChild);
            window.scrollTo(0, 0);
            return true;
        }
    };
    if (typeof QWebChannel !== 'undefined' && typeof qt !== 'undefined' && qt.webChannelTransport) {
        new QWebChannel(qt.webChannelTransport, (channel) => {
            host = channel.objects.viewer;
            pending.splice(0).forEach(report);
        });
    }
})();
)JS";

// Undone by unescape in kViewerScript, so the two must change together. Unescaped, a quote would
// end the literal early and the kit's pattern would not match the call. For example, it's becomes
// it\'s.
QString EscapeForScriptString(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\'':
                out += QStringLiteral("\\'");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The ampersand is replaced like the other characters in a single pass, so the entities written
// here are not escaped again. The browser decodes them when the kit reads the attribute with
// getAttribute.
QString EscapeForAttribute(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QStringLiteral("&amp;");
                break;
            case '"':
                out += QStringLiteral("&quot;");
                break;
            case '<':
                out += QStringLiteral("&lt;");
                break;
            case '>':
                out += QStringLiteral("&gt;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The schemes that may leave the pane. BeforeNavigate drops and logs a clicked link of another
// scheme, such as file.
bool OpensOutside(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

}  // namespace

// Decides on every navigation of the view. The viewer pointer is not owned; the viewer must
// outlive the page's requests.
class TKibMicroBlogPage : public QWebEnginePage {
public:
    TKibMicroBlogPage(TKibMicroBlogViewer* viewer, QObject* parent)
        : QWebEnginePage(parent), viewer_(viewer) {}
    // Permission for one load, set by LoadFromFile just before it calls load.
    bool allowLoad = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // Frames inside the page load nothing, whatever allowLoad says.
        if (!isMainFrame)
            return false;
        // A clicked link does not use up the permission, so a click that comes in before the load
        // is still treated as a link.
        if (allowLoad && type != NavigationTypeLinkClicked) {
            // Cleared at once: a later redirect or reload finds no permission and is refused by
            // BeforeNavigate.
            allowLoad = false;
            return true;
        }
        return viewer_->BeforeNavigate(url, type == NavigationTypeLinkClicked);
    }
    // A link that asks for a window of its own goes the way of any link.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    TKibMicroBlogViewer* viewer_;
};

// The event name and parameters stop here; the viewer is told the id and whether the element is
// still in the document.
void TKibMicroBlogBridge::elementClick(const QString& id, const QString&, const QString&,
                                       bool exists) {
    viewer_->ElementClicked(id, exists);
}

// Escapes for the script string first and the attribute second, the reverse of how the browser and
// the kit decode it. Id a'b with parameters x"y gives
// onClick="TriggerCallBack('a\'b','OnClick','x&quot;y');". The kit's pattern accepts this form of
// call, with null where there are no parameters.
QString KibMakeCallbackAttribute(const TKibMicroBlogViewerElementInfoRec& info) {
    const QString id = EscapeForScriptString(info.ElementId);
    const QString call = info.Parameters.isEmpty()
                             ? QStringLiteral("TriggerCallBack('%1','OnClick',null);").arg(id)
                             : QStringLiteral("TriggerCallBack('%1','OnClick','%2');")
                                   .arg(id, EscapeForScriptString(info.Parameters));
    return QStringLiteral("onClick=\"%1\"").arg(EscapeForAttribute(call));
}

TKibMicroBlogViewer::TKibMicroBlogViewer() {
    find_.SetHTMLMode(true);
}

TKibMicroBlogViewer::~TKibMicroBlogViewer() {
    // A viewer destroyed during a load would otherwise leave the wait cursor on the whole
    // application.
    RestoreCursor();
    host_.Release();
}

void TKibMicroBlogViewer::SetOnElementClick(const TKibMicroBlogElementClickEvent& value) {
    onElementClick_ = value;
}
void TKibMicroBlogViewer::SetOnContextMenu(const TKibMicroBlogContextMenuEvent& value) {
    onContextMenu_ = value;
}
void TKibMicroBlogViewer::SetOnSelectionChange(const TKibMicroBlogSelectionEvent& value) {
    onSelection_ = value;
}

// Works once. A second call or a null container returns early and leaves handle as the caller set
// it.
void TKibMicroBlogViewer::ShowInContainer(QWidget* container, uintptr_t& handle) {
    if (created_ || !container)
        return;
    QVBoxLayout* layout = host_.Create(container, QStringLiteral("KibMicroBlogViewerHost"), false);
    QWidget* form = host_.Form();

    auto* view = new QWebEngineView(form);
    view->setObjectName(QStringLiteral("KibMicroBlogViewerView"));
    // The view is the page's parent, so the page is destroyed along with it.
    page_ = new TKibMicroBlogPage(this, view);
    QWebEngineSettings* settings = page_->settings();
    // This turns off scripts in the page's main world; the scripts inserted below run in the kit's
    // world and are not affected.
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    page_->scripts().insert(JebKitScript(false));
    // The channel library is put in front of the viewer script because that script looks for
    // QWebChannel in its own world when it starts.
    page_->scripts().insert(
        JebKitWorldScript(QStringLiteral("fenwyr-viewer"),
                          JebReadResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + u'\n' +
                              QString::fromUtf8(kViewerScript)));
    channel_ = new QWebChannel(page_);
    // The name must stay viewer, since the kit looks the bridge up as channel.objects.viewer.
    channel_->registerObject(QStringLiteral("viewer"), new TKibMicroBlogBridge(this));
    // The transport is offered in the kit's world, where the script waits for it, and not to the
    // page.
    page_->setWebChannel(channel_, kJebKitWorld);
    view->setPage(page_);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(view);
    view_ = view;

    // The view is the context object of these connections, so they end with it and do not call
    // into a viewer whose view is gone.
    QObject::connect(page_, &QWebEnginePage::loadFinished, view,
                     [this](bool ok) { DocumentComplete(ok); });
    QObject::connect(page_, &QWebEnginePage::loadProgress, view,
                     [this](int percent) { progress_ = percent; });
    QObject::connect(page_, &QWebEnginePage::selectionChanged, view, [this] { SelectionState(); });
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [this](const QPoint& at) {
        if (onContextMenu_)
            onContextMenu_(at.x(), at.y());
    });

    // Ready depends on this flag and on view_, so it is set once the page and its connections are
    // in place.
    created_ = true;
    handle = reinterpret_cast<uintptr_t>(form);
    host_.Show();
    find_.SetDocument(page_);
}

void TKibMicroBlogViewer::SetSize(int32_t height, int32_t width) {
    QWidget* form = host_.Form();
    if (!Ready() || !form)
        return;
    form->setGeometry(0, 0, width, height);
    view_->setGeometry(0, 0, width, height);
    form->update();
}

bool TKibMicroBlogViewer::IsFocused() {
    if (!Ready())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == view_ || view_->isAncestorOf(focus));
}

void TKibMicroBlogViewer::FocusDocument() {
    if (Ready())
        view_->setFocus();
}

// Override cursors form a stack in Qt. busyCursor_ pairs each push with one pop, so repeated calls
// do not remove a cursor set by someone else.
void TKibMicroBlogViewer::RestoreCursor() {
    if (!busyCursor_)
        return;
    busyCursor_ = false;
    QApplication::restoreOverrideCursor();
}

// Starts the load and returns; DocumentComplete ends the wait. With a path that is not a file, the
// progress and loaded state stay reset and the current page remains.
void TKibMicroBlogViewer::LoadFromFile(const QString& path) {
    progress_ = 0;
    loaded_ = false;
    // A second load during the first does not push a second wait cursor.
    if (!busyCursor_ && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        busyCursor_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!Ready() || !QFileInfo(path).isFile()) {
        // Nothing will load, so nothing would end the wait.
        RestoreCursor();
        return;
    }
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    pageAddress_ = url.toString(QUrl::FullyEncoded);
    // Must come before load, which asks acceptNavigationRequest for leave.
    page_->allowLoad = true;
    page_->load(url);
}

void TKibMicroBlogViewer::Copy() {
    if (Ready())
        page_->triggerAction(QWebEnginePage::Copy);
}

void TKibMicroBlogViewer::SelectAll() {
    if (Ready())
        page_->triggerAction(QWebEnginePage::SelectAll);
}

// Uses page_ unchecked, so callers test Ready first.
QVariant TKibMicroBlogViewer::Run(const QString& script) {
    return RunJebKit(page_, script);
}

void TKibMicroBlogViewer::InsertHTML(const QString& elementId, const QString& html, bool atTop) {
    if (!Ready())
        return;
    // JSON does the quoting, and apply spreads the array into arguments: ["list","<p>a</p>",true]
    // becomes insert("list", "<p>a</p>", true). If the kit is not there yet, the expression yields
    // false and does not throw.
    const QByteArray args =
        QJsonDocument(QJsonArray{elementId, html, atTop}).toJson(QJsonDocument::Compact);
    static_cast<void>(Run(QStringLiteral("window.__jebViewer ? __jebViewer.insert.apply(null, %1) "
                                         ": false")
                              .arg(QString::fromUtf8(args))));
}

void TKibMicroBlogViewer::ClearElement(const QString& elementId) {
    if (!Ready())
        return;
    // The DOM change is immediate; there is nothing to wait for.
    const QByteArray args = QJsonDocument(QJsonArray{elementId}).toJson(QJsonDocument::Compact);
    static_cast<void>(
        Run(QStringLiteral("window.__jebViewer ? __jebViewer.clear.apply(null, %1) : false")
                .arg(QString::fromUtf8(args))));
}

void TKibMicroBlogViewer::MakeCallbackAttribute(const TKibMicroBlogViewerElementInfoRec& info,
                                                QString& attribute) {
    attribute = KibMakeCallbackAttribute(info);
}

// The host hears of the click even if the element has gone; clickedElement_ is emptied in that
// case.
void TKibMicroBlogViewer::ElementClicked(const QString& id, bool exists) {
    if (!created_)
        return;
    clickedElement_ = exists ? id : QString();
    if (!onElementClick_)
        return;
    QString copy = id;
    onElementClick_(copy);
}

// Returns false on every path, so the pane never follows a link itself. Navigations the user did
// not start are dropped silently.
bool TKibMicroBlogViewer::BeforeNavigate(const QUrl& url, bool userInitiated) {
    if (!created_ || !userInitiated)
        return false;
    // A link to about:blank is judged by the address of the page itself; for a page loaded from a
    // file that is a file address, which is not opened.
    QUrl target = url;
    if (target.toString() == QLatin1String("about:blank"))
        target = page_->url();
    if (OpensOutside(target))
        TJebOpenLink::Open(target.toString(QUrl::FullyEncoded));
    else
        qCDebug(lcFenwyr, "A link of scheme %s in a status is not opened",
                qPrintable(target.scheme()));
    return false;
}

// Runs for failed loads too, so loaded_ says that the wait is over and not that the page is good.
void TKibMicroBlogViewer::DocumentComplete(bool ok) {
    if (!Ready())
        return;
    if (!ok)
        qCDebug(lcFenwyr, "The status page did not load");
    progress_ = 100;
    loaded_ = true;
    RestoreCursor();
}

// Reports whether something is selected; the font record is passed empty.
void TKibMicroBlogViewer::SelectionState() {
    if (onSelection_ && Ready())
        onSelection_(page_->hasSelection(), TJovFontInfoRec{});
}

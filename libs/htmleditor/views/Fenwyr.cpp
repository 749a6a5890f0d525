/*
 * Adapts an embedded HTML editor engine to the editor view that the host program drives. The
 * constructor builds a form, the engine, two timers and an event filter inside a container, or
 * inside a hidden panel of its own when there is none. Documents are written to a page file,
 * loaded from it and then prepared by OnDocumentComplete; much of the later work runs through
 * View, which calls a script kit in the page. Engine events are turned into host events in
 * Connect, while the filter handles keys, drops and focus. Most operations do nothing until ready_
 * is set, and many also need a loaded document.
 */
#include "Fenwyr.h"

#include "KibSpellChecker.h"

#include "Fenwyr_p.h"

#include "FenwyrLog.h"
#include "JebEditorFindReplace.h"
#include "JebHTMLEditorIds.h"
#include "JebHTMLEditorUtils.h"
#include "JebHTMLKitRunner.h"
#include "JebHTMLProcessor.h"
#include "KibSpellCheckTarget.h"
#include "KibSpellChecker.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringConverter>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <array>
#include <mutex>

namespace {

using namespace FenwyrInternal;
using namespace JebHTMLEditorIds;

// Replaces an existing file. With utf8 false the text is written in the system's encoding, which
// ExportFile uses for plain text. False means that the file did not open or the stream reported an
// error.
bool WriteText(const QString& fileName, const QString& text, bool utf8) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setEncoding(utf8 ? QStringConverter::Utf8 : QStringConverter::System);
    out << text;
    return out.status() == QTextStream::Ok;
}

}  // namespace

// The borderless form inside the container that holds the engine.
class TFenwyrHost : public QWidget, public IKibSpellCheckTargetProvider {
public:
    TFenwyrHost(TFenwyr* view, QWidget* parent) : QWidget(parent), view_(view) {
        // Qt::Widget keeps the form a child of the container and not a window of its own.
        setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    }
    std::unique_ptr<TKibSpellCheckTarget> NewSpellCheckTarget() override;

protected:
    // A click on the form beside the engine still puts the focus in the editor. The engine is
    // focused last so that it is the one to keep it.
    void mousePressEvent(QMouseEvent* e) override {
        QWidget::mousePressEvent(e);
        if (view_->container_)
            view_->container_->setFocus();
        if (view_->engine_)
            view_->engine_->setFocus();
    }

private:
    TFenwyr* view_;
};

// The check walks the page's own text nodes: a change replaces the word in
// its node, so the rest of the document, the markup and the undo history
// stay as they are.
std::unique_ptr<TKibSpellCheckTarget> TFenwyrHost::NewSpellCheckTarget() {
    // Without a document there is nothing to check, and the caller gets an empty pointer.
    if (!view_->Ready() || !view_->Engine()->HasDocument())
        return {};
    // The target belongs to the caller and may outlive this form, so its callbacks hold a guarded
    // pointer and do nothing once the form is gone.
    QPointer<TFenwyrHost> self(this);
    return std::make_unique<TKibTextNodesTarget>(
        view_->View("spellTexts").toStringList(),
        [self](int node, int start, int length, const QString& text) {
            if (self && self->view_->Ready()) {
                self->view_->View("spellReplace", {node, start, length, text});
                // The replacement is made by script, so the host is told here; showing a word
                // below needs no such notice.
                self->view_->Notify();
            }
        },
        [self](int node, int start, int length) {
            if (self && self->view_->Ready())
                self->view_->View("spellShow", {node, start, length});
        });
}

// Swaps the body through the kit and then reports the change, provided the engine counts the
// document as dirty.
void TFenwyr::ReplaceBody(const QString& html) {
    if (!ready_)
        return;
    View("replaceBody", {html});
    Notify();
}

// Keys, drops and focus of the engine's focus proxy and the container.
class TFenwyrKeys : public QObject {
public:
    explicit TFenwyrKeys(TFenwyr* view) : view_(view) {}

protected:
    // One filter serves two widgets: the container, and the engine's focus proxy that
    // HookFocusProxy installs it on. Returning true consumes the event, false lets the widget
    // handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_->container_.data())
            return Container(event);
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                // Plain Tab alone is taken over; with Shift, Ctrl or another modifier the key goes
                // on to the engine.
                if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier)
                    return view_->TabKey();
                if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier)
                    return view_->BackspaceKey();
                return false;
            }
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (!IsFileDrop(drag->mimeData()))
                    return false;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                if (!IsFileDrop(drop->mimeData()))
                    return false;
                view_->DropFiles(drop->mimeData()->urls());
                drop->acceptProposedAction();
                return true;
            }
            // Swallowed because the menu is raised from the right button's mouseup, set up in
            // Connect; letting this through would bring up the engine's menu as well.
            case QEvent::ContextMenu:
                return true;
            default:
                return false;
        }
    }

private:
    // True when every address is a local file. A drop of two files and one web address is left to
    // the engine as a whole.
    static bool IsFileDrop(const QMimeData* data) {
        if (!data || !data->hasUrls())
            return false;
        const QList<QUrl> urls = data->urls();
        return std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
    }
    // Watches without consuming: the container still handles its own focus and size events.
    bool Container(QEvent* event) {
        if (event->type() == QEvent::FocusIn)
            view_->ContainerFocus(true);
        else if (event->type() == QEvent::FocusOut)
            view_->ContainerFocus(false);
        else if (event->type() == QEvent::Resize)
            view_->FitToContainer();
        return false;
    }

    TFenwyr* view_;
};

// A null container means headless use. The low byte of creationValue picks the paragraph element:
// 0x0100 has low byte 0 and gives p, 0x0101 gives div.
TFenwyr::TFenwyr(QWidget* container, int32_t creationValue, IPtr<IKibHTMLSpellCheck> spellCheck)
    : headless_(container == nullptr),
      creationValue_(creationValue),
      divBlocks_((creationValue & 0xFF) != 0),
      spellCheck_(std::move(spellCheck)),
      container_(container) {
    styleSheet_ = QStringLiteral(
                      "body {WORD-WRAP: break-word; font-family: \"%1\"; font-size: %2pt; color: "
                      "%3;}td, th {font-size: %2pt; border: dotted 1px #BCBCBC;}table "
                      "{BORDER-COLLAPSE: collapse;}")
                      .arg(pageFont_.Name)
                      .arg(pageFont_.Size)
                      .arg(ColorToHTMLColor(pageFont_.Color));
    // The panel is laid out like a visible widget but never appears on screen; its size gives the
    // page a width to lay out in. It takes the container's place, so the code below needs no
    // second path.
    if (headless_) {
        ownPanel_ = std::make_unique<QWidget>();
        ownPanel_->setAttribute(Qt::WA_DontShowOnScreen);
        ownPanel_->resize(800, 600);
        container_ = ownPanel_.get();
    }
    filters_ = std::make_unique<TFenwyrKeys>(this);
    container_->installEventFilter(filters_.get());
    host_ = new TFenwyrHost(this, container_);
    host_->setGeometry(container_->rect());
    engine_ = new TJebHTMLEditor(host_);
    engine_->setGeometry(host_->rect());
    engine_->setAcceptDrops(true);
    // The timers are children of the form and go when it is deleted. This one is single-shot, so
    // each start leads to one MediaTick a second later.
    mediaTimer_ = new QTimer(host_);
    mediaTimer_->setInterval(1000);
    mediaTimer_->setSingleShot(true);
    QObject::connect(mediaTimer_, &QTimer::timeout, host_, [this] { MediaTick(); });
    // A pause in typing, not every key, starts a check.
    spellTimer_ = new QTimer(host_);
    spellTimer_->setInterval(400);
    spellTimer_->setSingleShot(true);
    QObject::connect(spellTimer_, &QTimer::timeout, host_, [this] { MarkMisspellings(); });
    // Inserted before a document is loaded, because a script in the collection is injected into
    // pages as they load.
    engine_->page()->scripts().insert(
        JebKitWorldScript(QStringLiteral("fenwyr-view"),
                          JebReadResource(QStringLiteral(":/fenwyr/FenwyrViewKit.js"))));
    Connect();
    // Called on the engine directly, since the method of this class does nothing to the engine
    // until ready_ is set.
    engine_->SetLinksNeedCtrl(linksNeedCtrl_);
    if (headless_)
        ownPanel_->show();
    host_->show();
    engine_->show();
    // Set last, so that an event arriving during construction finds the guarded operations
    // switched off.
    ready_ = true;
}

// Timers and filters are detached before the widgets go, so that no tick or event reaches a
// half-destroyed view.
TFenwyr::~TFenwyr() {
    if (mediaTimer_)
        mediaTimer_->stop();
    if (spellTimer_)
        spellTimer_->stop();
    spellCheck_ = {};
    if (container_ && filters_)
        container_->removeEventFilter(filters_.get());
    if (hookedProxy_ && filters_)
        hookedProxy_->removeEventFilter(filters_.get());
    // Deletes the engine and the timers with it. If the container has already destroyed the form,
    // the guarded pointer is null and the delete does nothing. The own panel, being the parent,
    // goes afterwards.
    delete host_.data();
    ownPanel_.reset();
}

QWidget* TFenwyr::HostForm() const {
    return host_;
}

// Calls a function of the page's kit by name. View("removeId", {"x"}) runs
// window.__fenwyr.removeId.apply(null, ["x"]). Without a document the result is an invalid
// QVariant, which callers read as false, an empty string or an empty list; a page without the kit
// gives undefined and raises no script error.
QVariant TFenwyr::View(const char* name, const QVariantList& args) {
    if (!ready_ || !engine_ || !engine_->HasDocument())
        return {};
    const QByteArray json =
        QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact);
    return RunJebKit(engine_->page(),
                     QStringLiteral("window.__fenwyr ? window.__fenwyr.%1.apply(null, %2) : "
                                    "undefined")
                         .arg(QLatin1StringView(name), QString::fromUtf8(json)));
}

// Wires the engine's callbacks to the host's. They capture this, which holds because the
// destructor deletes the engine along with the form.
void TFenwyr::Connect() {
    TJebHTMLEditor* e = engine_;
    e->SetOnCaretMove([this](int x, int y) {
        // The record takes y before x, the reverse of the callback's order.
        const TJebCaretInfoRec caret{y, x, static_cast<uint8_t>(engine_->GetListType())};
        Raise(kLockCaret, onCaretMove_, caret);
    });
    e->SetOnLinkHover([this](const QString& href) {
        if (!onLinkHover_)
            return;
        const QString address = CleanLinkAddress(href);
        uint8_t kind = 0;
        // The first match wins, so the order matters: an address with both file: and # is kind 1,
        // not 2. The first test reads the raw href, the others the cleaned address. An ordinary
        // web address without # stays 0.
        if (href.toUpper().contains(u"[P:"))
            kind = 4;
        else if (address.contains(u"mailto:"))
            kind = 3;
        else if (address.contains(u"file:"))
            kind = 1;
        else if (address.contains(u'#'))
            kind = 2;
        onLinkHover_(address, kind, engine_->IsCtrlDown());
    });
    e->SetOnLeaveLink([this] {
        if (onLeaveLink_)
            onLeaveLink_(0, 0);
    });
    e->SetOnKeyDownCode([this](int key) {
        if (onKeyDown_)
            onKeyDown_(key, 0);
    });
    // The host is told of the picture, with 1 when an extension is given and 0 when not, but the
    // engine goes on with the same file name.
    e->OnConvertPicture = [this](const QString& fileName, const QString& extension) {
        if (onConvertPicture_)
            onConvertPicture_(fileName, extension.isEmpty() ? 0 : 1);
        return fileName;
    };
    e->SetOnPasteBitmapFile([this](const QString& fileName) {
        if (onPastePictureFile_ && !fileName.trimmed().isEmpty())
            onPastePictureFile_(fileName, 0);
    });
    e->SetOnCaretButton([this](int, int, int) {
        Raise(kLockStateAndMenu, onStateChange_, GetSelectionKind(true));
    });
    e->SetOnContentChange([this](bool changed) {
        if (!changed)
            return;
        // Both steps follow a real change: the spelling check waits for a pause, the host is told
        // at once.
        MarkMisspellingsSoon();
        Notify();
    });
    // Keys that type no character, such as the arrows, can move the caret into other formatting,
    // so font and paragraph state are sent again.
    e->SetOnNonCharKey([this](const TJebEditorEventRec&) {
        RaiseFont();
        RaiseParagraph();
    });
    e->SetOnSelectionHTML([this](bool hasText, const QString&) {
        if (!onSelectionFont_)
            return;
        // Without selected text the host gets an empty font record and not the font at the caret.
        onSelectionFont_(hasText, hasText ? Completed(engine_->GetFontInfo()) : TJovFontInfoRec{});
    });
    e->SetOnKeyPressCode([this](int code) { TypedKey(code); });
    e->SetOnDocumentClick([this](TJebHTMLEditor*) {
        if (container_)
            container_->setFocus();
        if (engine_)
            engine_->setFocus();
    });
    e->SetOnSelectionChange([](TJebHTMLEditor*) {});
    e->SetOnMouseSelect([](TJebHTMLEditor*) {});
    e->OnElementEvent = [this](const TJebEditorEventRec& event) {
        // Button 2 is the right one in the numbering of DOM mouse events.
        if (event.Type == QLatin1StringView("mouseup") && event.Button == 2)
            ContextMenu(QPoint(event.X, event.Y));
    };
}

// Web engine views take their input in a focus proxy, a child widget that can be replaced when a
// page loads. This therefore runs after each load, moves the filter to the new proxy, and does
// nothing if the proxy is the same.
void TFenwyr::HookFocusProxy() {
    QWidget* proxy = engine_ ? engine_->focusProxy() : nullptr;
    if (!proxy || proxy == hookedProxy_)
        return;
    if (hookedProxy_)
        hookedProxy_->removeEventFilter(filters_.get());
    hookedProxy_ = proxy;
    proxy->setAcceptDrops(true);
    proxy->installEventFilter(filters_.get());
}

// --- Document ----------------------------------------------------------------

void TFenwyr::LoadPage(const QString& html) {
    // Stays false until OnDocumentComplete has prepared the new page. If the page file cannot be
    // written, the method returns before loading and the flag remains false.
    documentComplete_ = false;
    // The host's page file comes first, then temp.html in its work folder, then temp.html in the
    // system's temporary folder.
    QString pageFile = temp_.PageFile;
    if (pageFile.isEmpty()) {
        QString folder = temp_.WorkFolder.isEmpty() ? QDir::tempPath() : temp_.WorkFolder;
        pageFile = QDir(folder).filePath(QStringLiteral("temp.html"));
    }
    if (!WriteText(pageFile, html, true)) {
        qCWarning(lcFenwyr, "The page file %s cannot be written", qPrintable(pageFile));
        return;
    }
    // A file page, so local pictures resolve and the size has no limit.
    if (!engine_->LoadDocumentFile(pageFile))
        qCWarning(lcFenwyr, "The page file %s does not load", qPrintable(pageFile));
    // Called directly after the load; it returns at once if the engine ended up without a
    // document.
    OnDocumentComplete();
}

// Chosen like the page file in LoadPage: the given name, else a fixed name in the work folder or
// the system's temporary folder.
QString TFenwyr::StyleFile() const {
    if (!temp_.StyleFile.isEmpty())
        return temp_.StyleFile;
    const QString folder = temp_.WorkFolder.isEmpty() ? QDir::tempPath() : temp_.WorkFolder;
    return QDir(folder).filePath(QStringLiteral("sytle.css"));
}

// A new page has none of the earlier settings, so filter, editing mode, paragraph element and
// style sheet are applied again after every load.
void TFenwyr::OnDocumentComplete() {
    if (!engine_->HasDocument())
        return;
    HookFocusProxy();
    engine_->SetDesignMode(true);
    // Keeps the element for new paragraphs in line with the one NewDocument writes.
    View("setParagraphSeparator", {divBlocks_ ? QStringLiteral("div") : QStringLiteral("p")});
    engine_->AttachStyleSheet(StyleFile(), styleSheet_);
    // The margins and the caret matter to a visible editor; a headless one skips them.
    if (!headless_) {
        engine_->page()->runJavaScript(QStringLiteral("document.body.style.marginTop='5px';"
                                                      "document.body.style.marginLeft='1px';"),
                                       kJebKitWorld);
        View("caretAtMarker", {NewDocumentMarker()});
    }
    documentComplete_ = true;
    MarkMisspellingsSoon();
}

// Builds an empty page whose first block holds a marker, so that there is an element to put the
// caret in.
void TFenwyr::NewDocument() {
    if (!ready_)
        return;
    const QString marker = NewDocumentMarker();
    const QString body = divBlocks_ ? QStringLiteral("<div>%1</div>").arg(marker)
                                    : QStringLiteral("<p>%1</p>").arg(marker);
    LoadPage(QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>%1</body></html>")
                 .arg(body));
    newDocument_ = true;
    // Repeated here because OnDocumentComplete leaves the caret alone in headless use.
    View("caretAtMarker", {marker});
    // Taken last, the baseline includes the work done on the marker.
    engine_->CommitBaseline();
}

// Replaces the body of the current page, making a page first if there is none.
void TFenwyr::LoadHTML(const QString& html) {
    if (!ready_)
        return;
    if (!engine_->HasDocument())
        NewDocument();
    engine_->LoadBodyHTML(html, QLatin1StringView(GuardElementId));
    mediaCollection_ = false;
    // Starting a running timer restarts it, so several loads in quick succession lead to one
    // MediaTick, a second after the last.
    mediaTimer_->start();
    MarkMisspellingsSoon();
}

// Each call restarts the 400 ms wait: changes at 0 and 300 ms give one check at 700 ms. Without a
// spelling checker, or headless, nothing is scheduled.
void TFenwyr::MarkMisspellingsSoon() {
    if (spellTimer_ && spellCheck_ && !headless_)
        spellTimer_->start();
}

void TFenwyr::MarkMisspellings() {
    if (!ready_ || !engine_ || !engine_->HasDocument())
        return;
    // A long text keeps its first marks; the rest would only slow typing.
    constexpr int kMaxMarks = 500;
    // Sent to the page even when empty, so that turning live spelling off reaches it too. The list
    // is wrapped in a QVariant below because View spreads its arguments, and spellMark takes the
    // marks as one.
    QVariantList marks;
    if (spellCheck_ && spellCheck_->IsLiveSpelling()) {
        TSpellCheckerConfigurationRec configuration;
        spellCheck_->GetConfiguration(configuration);
        const QStringList texts = View("liveSpellTexts").toStringList();
        // The limit is tested here between texts and again in the callback within a text, so the
        // list cannot grow past 500.
        for (int node = 0; node < texts.size() && marks.size() < kMaxMarks; ++node) {
            const QString& text = texts[node];
            TKibSpellChecker::ForEachWord(text, configuration.Options, [&](int start, int length) {
                // A mark is text index, start and length: a wrong word of 3 letters at position 4
                // of text 2 gives [2,4,3]. Without the QVariant around it, append would add three
                // loose numbers to the list.
                if (spellCheck_->IsMisspelled(text.mid(start, length)))
                    marks.append(QVariant(QVariantList{node, start, length}));
                return marks.size() < kMaxMarks;
            });
        }
    }
    // The words underlined, for assistive tools and tests.
    engine_->setProperty("misspelledWords", View("spellMark", {QVariant(marks)}).toStringList());
}

// Reads the host's page file again. It does nothing when the host has named none, even if LoadPage
// fell back to a temporary file.
void TFenwyr::ReloadDocument() {
    if (!ready_ || temp_.PageFile.isEmpty())
        return;
    engine_->LoadDocumentFile(temp_.PageFile);
    OnDocumentComplete();
}

// The text is cleared first, so a view that is not ready yields an empty string and not the
// caller's old text.
void TFenwyr::GetHTML(QString& text, bool selectionOnly) {
    text.clear();
    if (!ready_)
        return;
    if (selectionOnly) {
        text = View("selectedHTML").toMap().value(QStringLiteral("html")).toString();
        return;
    }
    text = engine_->GetBodyHTML();
    // Drops one leading line break; further ones are kept.
    if (text.startsWith(QLatin1StringView("\r\n")))
        text.remove(0, 2);
}

// The two cases differ in line breaks: a selection comes as the engine gives it, the whole
// document goes through GetDocumentText, which takes them out.
void TFenwyr::GetPlainText(QString& text, bool selectionOnly) {
    text.clear();
    if (!ready_)
        return;
    if (selectionOnly)
        text = engine_->HasTextRange() ? engine_->GetSelectedText() : QString();
    else
        GetDocumentText(text);
}

void TFenwyr::GetDocumentText(QString& text) {
    text.clear();
    if (!ready_)
        return;
    text = engine_->GetBodyText();
    // Line breaks are removed and not replaced by a space: a, break, b becomes ab.
    text.remove(u'\n');
    text.remove(u'\r');
}

// Leaves info untouched when there is no document or the page is empty, so the caller should pass
// a record already set to its defaults.
void TFenwyr::GetCurrentContent(TJebCurrentEditorInfoRec& info) {
    if (!ready_ || !engine_->HasDocument())
        return;
    if (View("isEmpty").toBool())
        return;
    // One kit call brings the plain, the marked and the selected HTML, so all three describe the
    // same moment.
    const QVariantMap exchange = View("exchange", {kCaret}).toMap();
    info.Mode = 1;
    info.Changed = true;
    info.Content = exchange.value(QStringLiteral("html")).toString();
    info.ContentWithCaret = exchange.value(QStringLiteral("marked")).toString();
    info.SelectedText = exchange.value(QStringLiteral("selected")).toString();
    // A selection abc is stored as abc between two caret marks; no selection gives an empty
    // string, not two marks side by side.
    info.Selection = info.SelectedText.isEmpty() ? QString() : kCaret + info.SelectedText + kCaret;
    info.IntroFlagSeen = hasIntroFlag_;
    // Reading the content also sets a new baseline, so this getter is not free of side effects.
    engine_->CommitBaseline();
}

// Takes back what GetCurrentContent gave, including the caret if the marked text is present.
void TFenwyr::SetCurrentContent(const TJebCurrentEditorInfoRec& info) {
    if (!ready_)
        return;
    if (!engine_->HasDocument())
        NewDocument();
    const QString html = info.ContentWithCaret.isEmpty() ? info.Content : info.ContentWithCaret;
    // Empty content needs no caret search and no media pass, so it ends here with a cleared body.
    if (html.isEmpty()) {
        engine_->SetBodyHTML(QString());
        hasIntroFlag_ = false;
        engine_->CommitBaseline();
        return;
    }
    engine_->SetBodyHTML(html);
    hasIntroFlag_ = info.IntroFlagSeen;
    // Tries three places in turn and stops at the first that works: the caret marks, the guard
    // element, the start of the text.
    if (!View("selectMarkers", {kCaret}).toBool() &&
        !View("caretAtMarker", {QLatin1StringView(GuardElementId)}).toBool())
        MoveCaret(0);
    // The guard element goes only now, since the step above may need it to place the caret, and
    // before the baseline is set.
    View("removeId", {QLatin1StringView(GuardElementId)});
    engine_->CommitBaseline();
    mediaTimer_->start();
}

// Kind 2 is plain text, other kinds are HTML. A file that does not exist counts as empty text; one
// that exists but cannot be opened returns false and changes nothing.
bool TFenwyr::ImportFile(const QString& fileName, int32_t kind, bool replaceWhole) {
    if (!ready_)
        return false;
    QString text;
    QFile file(fileName);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        text = QString::fromUtf8(file.readAll());
    }
    // Null characters become spaces before the text reaches the page.
    text.replace(QChar(0), u' ');
    if (!engine_->HasDocument())
        NewDocument();
    if (replaceWhole) {
        // Escaping comes before the line breaks, or the br tags would be escaped too: a<b,
        // newline, c becomes a&lt;b<br>c. Text mode has already turned CR LF into a single
        // newline.
        if (kind == 2)
            engine_->SetBodyHTML(text.toHtmlEscaped().replace(u'\n', QLatin1StringView("<br>")));
        else
            engine_->SetBodyHTML(text);
        View("removeId", {QLatin1StringView(GuardElementId)});
    } else if (kind == 2) {
        engine_->SetSelectionText(text);
    } else {
        engine_->PasteHTMLAtCaret(text, true);
    }
    mediaTimer_->start();
    engine_->CommitBaseline();
    return true;
}

// Unlike ImportFile, this makes no document when there is none, and it sets no new baseline.
bool TFenwyr::InsertHTML(const QString& html, bool replaceWhole) {
    if (!ready_ || !engine_->HasDocument())
        return false;
    if (replaceWhole) {
        engine_->SetBodyHTML(html);
        View("removeId", {QLatin1StringView(GuardElementId)});
    } else {
        engine_->PasteHTMLAtCaret(html, true);
    }
    return true;
}

// Kind 2 writes plain text, other kinds HTML. A selection is written as the bare fragment; a whole
// HTML page gets a new head with the given title.
bool TFenwyr::ExportFile(const QString& fileName, int32_t kind, bool selectionOnly,
                         const QString& title) {
    if (!ready_ || !engine_->HasDocument())
        return false;
    QString text;
    if (selectionOnly) {
        if (kind == 2)
            GetPlainText(text, true);
        else
            GetHTML(text, true);
    } else if (kind == 2) {
        text = engine_->GetBodyText();
    } else {
        QString html = engine_->GetDocumentHTML();
        const qsizetype start = html.indexOf(u"<head", 0, Qt::CaseInsensitive);
        const qsizetype end = html.indexOf(u"</head>", 0, Qt::CaseInsensitive);
        // Cuts the old head with its closing tag, whose 7 characters explain the sum. In
        // <html><head>x</head><body> start is 6 and end 13, so 14 characters go and <html><body>
        // is left.
        if (start >= 0 && end > start)
            html.remove(start, end + 7 - start);
        // The editing state is no part of the exported page.
        html.remove(QStringLiteral(" contenteditable=\"true\""));
        text = QStringLiteral(
                   "<HEAD><META content=\"text/html; charset=utf-8\" "
                   "http-equiv=Content-Type>\r\n<TITLE>%1</TITLE></HEAD>")
                   .arg(title.toHtmlEscaped()) +
               html;
    }
    // HTML goes out as UTF-8, matching the charset in the head written above; plain text uses the
    // system's encoding.
    return WriteText(fileName, text, kind != 2);
}

void TFenwyr::CommitDocument() {
    if (ready_)
        engine_->CommitBaseline();
}

void TFenwyr::FitToContainer() {
    // SetBounds takes the height first.
    if (container_)
        SetBounds(container_->height(), container_->width());
}

void TFenwyr::SetLinksNeedCtrl(bool on) {
    // Remembered in either case; the engine is told once it is ready.
    linksNeedCtrl_ = on;
    if (ready_)
        engine_->SetLinksNeedCtrl(on);
}

void TFenwyr::PasteHTML(const QString& html) {
    if (ready_)
        engine_->PasteHTMLAtCaret(html, true);
}

// Items go into the markup as they stand, so they are expected to be HTML. An empty list pastes an
// empty ul element.
void TFenwyr::PasteList(const QStringList& items) {
    QString html = QStringLiteral("<ul>\r\n");
    for (const QString& item : items)
        html += QStringLiteral("<li>") + item + QStringLiteral("</li>\r\n");
    PasteHTML(html + QStringLiteral("</ul>"));
}

// --- Plain adapter operations ------------------------------------------------

void TFenwyr::GetViewName(QString& name) {
    name = QStringLiteral("HTMLEditor");
}
void TFenwyr::SetTempInfo(const TJebTempInfoRec& info) {
    temp_ = info;
}
void TFenwyr::AttachFindReplace(TJebEditorFindReplace* findReplace) {
    if (!ready_ || !findReplace)
        return;
    findReplace->SetHTMLMode(true);
    findReplace->SetDocument(engine_->page());
}
// Null until the constructor has finished.
QWidget* TFenwyr::GetViewHandle() {
    return ready_ ? host_.data() : nullptr;
}
bool TFenwyr::IsFocused() {
    return true;
}
bool TFenwyr::HasPictures() {
    return ready_ && engine_->GetElementsByTag(QStringLiteral("img")) > 0;
}
// No layout manages the form or the engine, so both are sized here.
void TFenwyr::SetBounds(int32_t height, int32_t width) {
    if (!ready_)
        return;
    host_->setGeometry(0, 0, width, height);
    engine_->setGeometry(0, 0, width, height);
    host_->update();
}
void TFenwyr::SetFocus() {
    if (!ready_)
        return;
    // Focusing the container runs the event filter, and ContainerFocus may already pass the focus
    // on; hence the check of the engine that follows.
    if (container_ && container_->focusPolicy() != Qt::NoFocus && container_->isVisible())
        container_->setFocus();
    if (!engine_->hasFocus())
        engine_->setFocus();
}
void TFenwyr::ClosePopups() {}
void TFenwyr::ClosePopups2() {}
void TFenwyr::ClearSelection() {
    if (ready_)
        engine_->Unselect();
}
// 0 moves to the start and 1 to the end; other values are ignored. With 12 characters of text, 1
// selects the empty range 12 to 12, which is a caret.
void TFenwyr::MoveCaret(int32_t where) {
    if (!ready_ || (where != 0 && where != 1))
        return;
    const int end = where == 0 ? 0 : static_cast<int>(engine_->CallKit("text").toString().size());
    engine_->SelectRange(end, end);
}
void TFenwyr::GetOpenFilter(QString& filter) {
    filter = QStringLiteral("Text Files (*.txt)|*.txt|HTML (*.htm;*.html)|*.htm;*.html");
}
void TFenwyr::GetSaveFilter(QString& filter) {
    filter =
        QStringLiteral("Unicode Text (*.txt)|*.txt|HTML - Simplified (*.htm;*.html)|*.htm;*.html");
}
bool TFenwyr::CanUndo() {
    if (!ready_)
        return false;
    // Read before CheckContentChanged runs, so the answer is the state at the time of the call.
    const bool dirty = engine_->IsDirty();
    engine_->CheckContentChanged();
    return dirty;
}
bool TFenwyr::CanRedo() {
    return ready_ && engine_->CanRedo();
}
void TFenwyr::Undo() {
    if (ready_)
        engine_->Undo();
}
void TFenwyr::Redo() {
    if (ready_)
        engine_->Redo();
}
namespace {

// Prints the page and waits for the engine to finish with the printer.
void PrintPage(TJebHTMLEditor* engine, QPrinter* printer) {
    // Connected before print is called, so the finish signal cannot be missed. The engine prints
    // asynchronously and needs the printer until it is done; returning earlier would let Print
    // destroy it in use.
    QEventLoop loop;
    QObject::connect(engine, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
    engine->print(printer);
    loop.exec();
}

}  // namespace

void TFenwyr::Print() {
    if (!ready_ || !engine_->HasDocument())
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, host_);
    if (dialog.exec() == QDialog::Accepted)
        PrintPage(engine_, &printer);
}
int32_t TFenwyr::PreviewGoToPage(int32_t, int32_t) {
    return -1;
}
void TFenwyr::PrintPreview(QWidget* parent) {
    if (!ready_ || !engine_->HasDocument())
        return;
    // The dialog asks for a repaint whenever its settings change, and each request prints the page
    // afresh to the printer it supplies.
    QPrintPreviewDialog dialog(parent ? parent : host_.data());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, host_,
                     [this](QPrinter* printer) { PrintPage(engine_, printer); });
    dialog.exec();
}
void TFenwyr::ClosePrintPreview() {}
// Opens the modal preview and returns when the user closes it.
void TFenwyr::PreparePrintPreview() {
    PrintPreview(nullptr);
}
void TFenwyr::SetPreviewSize(int32_t, int32_t) {}
void TFenwyr::SetPreviewZoom(int32_t, int32_t) {}
void TFenwyr::Reserved() {}
void TFenwyr::CutToClipboard() {
    if (ready_)
        engine_->page()->triggerAction(QWebEnginePage::Cut);
}
void TFenwyr::CopyToClipboard() {
    if (ready_)
        engine_->page()->triggerAction(QWebEnginePage::Copy);
}
void TFenwyr::PasteFromClipboard() {
    if (!ready_)
        return;
    // Pasting can take a while; the cursor is put back once the engine has also checked the
    // content for changes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    engine_->Paste();
    engine_->CheckContentChanged();
    QApplication::restoreOverrideCursor();
}
void TFenwyr::SelectAll() {
    if (ready_)
        engine_->page()->triggerAction(QWebEnginePage::SelectAll);
}
// Holds for the current page: OnDocumentComplete turns editing on again after a load, so a host
// that wants read-only must ask again.
void TFenwyr::SetReadOnly(bool on) {
    if (ready_)
        engine_->SetDesignMode(!on);
}
void TFenwyr::GetEditorOptions(TJovEditorOptionsRec& options) {
    options = editorOptions_;
}
void TFenwyr::SetEditorOptions(const TJovEditorOptionsRec& options) {
    editorOptions_ = options;
}
void TFenwyr::GetDefaultFont(TJovDefaultFontRec&) {}

// Keeps two fonts, the one shown on the page and the one stored as the reference, and passes both
// to the engine.
void TFenwyr::SetDefaultFont(const TJovDefaultFontRec& font) {
    pageFont_ = font.ShownFont;
    defaultFont_ = font.StoredFont;
    // The fonts above are kept even when the engine cannot take them yet.
    if (!ready_)
        return;
    engine_->SetDefaultFontNameRef(defaultFont_.Name);
    engine_->SetDefaultFontSizeRef(defaultFont_.Size);
    engine_->SetDefaultColorRef(defaultFont_.Color);
    engine_->SetDefaultFontName(pageFont_.Name);
    engine_->SetDefaultFontSize(pageFont_.Size);
    engine_->SetDefaultColor(pageFont_.Color);
    const QString color = ColorToHTMLColor(pageFont_.Color);
    // The headless sheet sets a white background and no cell borders, while the visible editor
    // draws dotted borders so that table cells can be seen.
    if (headless_) {
        styleSheet_ = QStringLiteral(
                          "body {WORD-WRAP: break-word; background-color: white; padding: 0px 0px "
                          "0px 5px;font-family: \"%1\"; font-size: %2pt; color: %3;}td, th "
                          "{font-size: %2pt; border: 0px}table {BORDER-COLLAPSE: "
                          "collapse;}a:visited {color: blue;}")
                          .arg(pageFont_.Name)
                          .arg(pageFont_.Size)
                          .arg(color);
    } else {
        styleSheet_ = QStringLiteral(
                          "body {WORD-WRAP: break-word; font-family: \"%1\"; font-size: %2pt; "
                          "color: %3;}td, th {font-size: %2pt; border: dotted 1px "
                          "#BCBCBC;}table {BORDER-COLLAPSE: collapse;}#introflagshow {height: "
                          "14px; width: 14px; border: 0;}#introflaghide {height: 0px; width: "
                          "0px; border: 0;}")
                          .arg(pageFont_.Name)
                          .arg(pageFont_.Size)
                          .arg(color);
    }
    // Without a document the new sheet waits in styleSheet_, and OnDocumentComplete attaches it to
    // the next page.
    if (engine_->HasDocument())
        engine_->AttachStyleSheet(StyleFile(), styleSheet_);
    Raise(kLockFont, onFontChange_, font_);
}

// Callers may use this freely after an edit; the host hears of it only while the engine reports
// unsaved changes.
void TFenwyr::Notify() {
    if (ready_ && engine_->IsDirty())
        Raise(kLockChange, onChange_);
}

// --- Events -----------------------------------------------------------------

void TFenwyr::ContainerFocus(bool in) {
    if (!in) {
        // Handing the focus on to the page inside keeps it in the view.
        if (!handingFocusOn_)
            Raise(kLockExit, onExit_);
        return;
    }
    if (engine_ && !engine_->hasFocus()) {
        // setFocus takes the focus from the container and so calls this method again with false
        // before it returns. The flag keeps that inner call from reporting an exit to the host.
        handingFocusOn_ = true;
        engine_->setFocus();
        handingFocusOn_ = false;
    }
    Raise(kLockEnter, onEnter_);
    Raise(kLockStateAndMenu, onStateChange_, GetSelectionKind(true));
}

void TFenwyr::ContextMenu(const QPoint& point) {
    Raise(kLockStateAndMenu, onContextMenu_, GetSelectionKind(true), point.x(), point.y());
}

// Returns true when the key has been dealt with, which makes the filter consume it and keeps the
// focus from moving to the next widget.
bool TFenwyr::TabKey() {
    if (!ready_ || !engine_->HasDocument())
        return false;
    TJebTableRef table;
    if (engine_->GetTableAtSelection(table) && table.Row >= 0 && table.Cell >= 0) {
        View("tabInTable");
        return true;
    }
    // Outside a table a Tab becomes three non-breaking spaces and an ordinary one, since HTML
    // would collapse a real tab character.
    engine_->PasteHTMLAtCaret(QStringLiteral("&nbsp;&nbsp;&nbsp; "), false);
    return true;
}

void TFenwyr::TypedKey(int code) {
    // Codes up to 31 are control characters and cannot end a shortcut; a space, 32, can.
    if (!emoticonAutoReplace_ || code <= 31 || !ready_)
        return;
    bool mayEnd = false;
    // The host says whether this character can end a shortcut, which spares the text lookup below
    // for most typing.
    Raise(kLockEmoticonKey, onEmoticonKey_, QChar(code), mayEnd);
    if (!mayEnd)
        return;
    // The lookup sees at most 7 characters before the caret.
    const QString before = engine_->GetTextBeforeCaret(7);
    bool found = false;
    IPtr<IJovEmoticonInfo> emoticon;
    Raise(kLockFindEmoticon, onFindEmoticon_, before, found, emoticon);
    const QVariantMap sel = engine_->CallKit("selection").toMap();
    const int end = sel.value(QStringLiteral("end")).toInt();
    // Collapses a selection to its end. This happens before the result is tested, so it applies
    // when no emoticon was found as well.
    engine_->SelectRange(end, end);
    if (!found || !emoticon)
        return;
    if (onEmoticonInserted_)
        onEmoticonInserted_(emoticon);
    const QString name = emoticon->GetNames().isEmpty() ? QString() : emoticon->GetNames().first();
    // The last argument is the length of the emoticon's code: 3 for a code such as :-).
    View("insertEmoticon",
         {EmoticonAddress(*emoticon), name, -1, -1, static_cast<int>(emoticon->GetCode().size())});
    Notify();
}

// Acts when the picture before the caret is one the host knows as an emoticon. In other cases it
// returns false, and the engine deletes as usual.
bool TFenwyr::BackspaceKey() {
    if (!emoticonAutoReplace_ || !ready_ || !onFindPictureBySource_)
        return false;
    const QString source = View("pictureBeforeCaret").toString();
    if (source.isEmpty())
        return false;
    TJebPhotoInfo info;
    if (!onFindPictureBySource_(source, info) || info.Kind != TJebPhotoInfo::KindEmoticon)
        return false;
    // The picture turns back into the shortcut it was typed as.
    View("replacePictureBeforeCaret", {info.Shortcut});
    Notify();
    return true;
}

// Folders are left out, and the host is not called if nothing else remains. The result is true
// either way.
bool TFenwyr::DropFiles(const QList<QUrl>& urls) {
    TJovDragDropFilesArray files;
    for (const QUrl& url : urls) {
        const QString name = url.toLocalFile();
        if (QFileInfo(name).isDir())
            continue;
        files.append(TJovDragDropFilesRec{name, 0});
    }
    if (!files.isEmpty() && onDropFiles_)
        onDropFiles_(files);
    return true;
}

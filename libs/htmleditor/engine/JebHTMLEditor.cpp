/*
 * A web view is turned into an HTML editor by a script kit that runs inside the page; most methods
 * here are thin calls to that kit through CallKit, which does nothing until a document has loaded.
 * Loading opens the navigation gate for a moment, waits for the page and the kit, and then takes
 * the body as the baseline that later changes are measured against. The kit's answers about
 * selection and formatting are cached in state_, which many getters read without asking again.
 * Events travel the other way, from the kit through the bridge into a queue, and from there to the
 * registered handlers.
 */
#include "JebHTMLEditor.h"

#include "FenwyrEngineStart.h"
#include "FenwyrLog.h"
#include "HolvaneIntf.h"
#include "JebHTMLEditor_p.h"
#include "JebHTMLKitRunner.h"
#include "JebOpenLink.h"
#include "KibLibraryGetters.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

TJebHTMLEditorBridge::TJebHTMLEditorBridge(TJebHTMLEditor* editor)
    : QObject(editor), editor_(editor) {}

// The kit calls this over the web channel, so the event is just queued here and handled later from
// the event loop.
void TJebHTMLEditorBridge::event(const QString& type, const QVariantMap& data) {
    editor_->QueueKitEvent(type, data);
}

TJebHTMLEditorPage::TJebHTMLEditorPage(QObject* parent) : QWebEnginePage(parent) {}

// Loads in sub-frames are refused, and so are link clicks even while allowLoad is set. The main
// frame can load just while LoadDocument or LoadDocumentFile holds the gate open, which keeps the
// edited text from being replaced by another page.
bool TJebHTMLEditorPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                                 bool isMainFrame) {
    if (!isMainFrame)
        return false;
    if (allowLoad && type != NavigationTypeLinkClicked)
        return true;
    qCDebug(lcFenwyr, "The editing document does not navigate to %s",
            qPrintable(url.toDisplayString()));
    return false;
}

// Returning null drops requests for a new window.
QWebEnginePage* TJebHTMLEditorPage::createWindow(WebWindowType) {
    return nullptr;
}

TJebHTMLEditor::TJebHTMLEditor(QWidget* owner) : QWebEngineView(owner) {
    auto* page = new TJebHTMLEditorPage(this);
    QWebEngineSettings* settings = page->settings();
    // Page scripts and plugins stay off; the kit runs in its own world.
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    // Inserted before any load, because a profile or page script takes effect in documents loaded
    // after it was added.
    page->scripts().insert(JebKitScript(true));
    channel_ = new QWebChannel(this);
    bridge_ = new TJebHTMLEditorBridge(this);
    channel_->registerObject(QStringLiteral("host"), bridge_);
    // The channel is attached to the kit's script world, so the "host" object is offered there and
    // not in the page's main world.
    page->setWebChannel(channel_, kJebKitWorld);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
    // A page process that ends abnormally leaves an empty view: it says why.
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    ShowEngineFailure(EngineEndedMessage(status, exitCode));
            });
}

// Empty until the first failure, since the label does not exist before that.
QString TJebHTMLEditor::EngineFailure() const {
    return engineFailure_ ? engineFailure_->text() : QString();
}

void TJebHTMLEditor::ShowEngineFailure(const QString& message) {
    qCWarning(lcFenwyr, "%s", qPrintable(message));
    // The label is made once and reused, so a later failure replaces the text of the earlier one.
    if (!engineFailure_) {
        engineFailure_ = new QLabel(this);
        engineFailure_->setObjectName(QStringLiteral("lblEngineFailure"));
        engineFailure_->setWordWrap(true);
        engineFailure_->setAlignment(Qt::AlignCenter);
        engineFailure_->setAutoFillBackground(true);
        engineFailure_->setMargin(24);
    }
    engineFailure_->setText(message);
    engineFailure_->setGeometry(rect());
    engineFailure_->show();
    // The engine draws in a child widget of the view, so the label has to be raised above it.
    engineFailure_->raise();
}

void TJebHTMLEditor::resizeEvent(QResizeEvent* event) {
    QWebEngineView::resizeEvent(event);
    // The label is placed by hand and not by a layout, so it has to follow the view's size here.
    if (engineFailure_)
        engineFailure_->setGeometry(rect());
}

// Fetched at first use. A failure is logged and gives null, and as system_ stays empty the next
// call tries again.
IHolvane* TJebHTMLEditor::System() {
    if (!system_) {
        try {
            GetSystemService(system_);
        } catch (const std::exception& e) {
            qCWarning(lcFenwyr, "The system service is not available: %s", e.what());
        }
    }
    return system_.get();
}

TJebHTMLEditor::~TJebHTMLEditor() = default;

namespace {

// Waits, with the event loop running, for the page's load to end.
bool WaitForLoad(QWebEnginePage* page, const std::function<void()>& start) {
    QEventLoop loop;
    bool ok = false;
    bool done = false;
    // The loop is the connection's context, so the captured locals are not touched by a
    // loadFinished that arrives after this function has returned.
    QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&](bool success) {
        ok = success;
        done = true;
        loop.quit();
    });
    // On a timeout done stays false and the load counts as failed.
    QTimer::singleShot(kJebKitWaitMs, &loop, &QEventLoop::quit);
    start();
    // The signal may already have come during start(). A quit before exec has no effect, so
    // entering the loop then would wait for the full timeout.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done && ok;
}

}  // namespace

bool TJebHTMLEditor::LoadDocument(const QString& html, const QUrl& baseUrl) {
    // The cast relies on the constructor, which installs a TJebHTMLEditorPage.
    auto* editorPage = static_cast<TJebHTMLEditorPage*>(page());
    editorPage->allowLoad = true;
    loaded_ = WaitForLoad(editorPage, [&] {
        editorPage->setHtml(html,
                            baseUrl.isEmpty() ? QUrl(QStringLiteral("about:blank")) : baseUrl);
    });
    editorPage->allowLoad = false;
    // A document loaded from a string has no file, so CommitBaseline will not write one for it.
    fileName_.clear();
    RefreshDocumentInterfaces();
    return loaded_;
}

bool TJebHTMLEditor::LoadDocumentFile(const QString& fileName) {
    auto* editorPage = static_cast<TJebHTMLEditorPage*>(page());
    editorPage->allowLoad = true;
    loaded_ = WaitForLoad(editorPage, [&] { editorPage->load(QUrl::fromLocalFile(fileName)); });
    editorPage->allowLoad = false;
    // CommitBaseline writes back to this name; after a failed load it is empty, so the file is not
    // overwritten.
    fileName_ = loaded_ ? fileName : QString();
    RefreshDocumentInterfaces();
    return loaded_;
}

// Brings the editor in line with a newly loaded document. After a failed load it returns at once
// and leaves the old baseline and state.
void TJebHTMLEditor::RefreshDocumentInterfaces() {
    if (!loaded_)
        return;
    // The kit may still be starting when the load reports its end.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Up to 50 tries with 20 ms between them, so about one second of pauses at most. If the
        // kit has not answered by then, the steps below still run.
        if (RunJebKit(page(), QStringLiteral("!!window.__jeb")).toBool())
            break;
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Each document starts with a fresh kit, so the editing mode has to be sent to it again after
    // every load.
    if (designMode_)
        CallKit("setEditing", {true, linksNeedCtrl_});
    // Read after setEditing, so that anything this call changes in the body does not later count
    // as an edit.
    baseline_ = GetBodyHTML();
    findStart_ = findEnd_ = -1;
    RefreshState();
}

void TJebHTMLEditor::SetDesignMode(bool on) {
    // Remembered even without a document; RefreshDocumentInterfaces applies it once one has
    // loaded.
    designMode_ = on;
    if (loaded_)
        CallKit("setEditing", {on, linksNeedCtrl_});
}

// Before a successful load the result is an invalid QVariant, which the callers turn into an empty
// string, 0 or false.
QVariant TJebHTMLEditor::CallKit(const char* name, const QVariantList& args) {
    if (!loaded_)
        return {};
    return RunJebKit(page(), JebKitCall(name, args));
}

void TJebHTMLEditor::KeepState(const QVariant& state) {
    // A failed call gives no map, and then the last known state is kept.
    if (state.metaType().id() == QMetaType::QVariantMap)
        state_ = state.toMap();
}

void TJebHTMLEditor::RefreshState() {
    if (loaded_)
        KeepState(CallKit("state"));
}

QString TJebHTMLEditor::GetDocumentHTML() {
    return CallKit("documentHTML").toString();
}

QString TJebHTMLEditor::GetBodyHTML() {
    return CallKit("bodyHTML").toString();
}

void TJebHTMLEditor::SetBodyHTML(const QString& html) {
    if (!loaded_)
        return;
    // The baseline is the body as the kit returns it, not the string passed in, because the
    // browser may serialise the same markup differently. Unlike LoadBodyHTML, this does not write
    // the page file.
    baseline_ = CallKit("setBody", {html}).toString();
    // The kit reports the new state once the page is idle; until then the
    // old document's state would be wrong.
    state_.clear();
}

void TJebHTMLEditor::LoadBodyHTML(const QString& html, const QString& withoutId) {
    if (!loaded_)
        return;
    CallKit("setBody", {html, withoutId, true});
    state_.clear();
    // Commits at once: the page file, if there is one, is rewritten, and the new body becomes the
    // unmodified state.
    CommitBaseline();
}

void TJebHTMLEditor::AppendBodyHTML(const QString& html) {
    CallKit("appendBody", {html});
    RefreshState();
}

QString TJebHTMLEditor::GetBodyText() {
    return CallKit("innerText").toString();
}

int TJebHTMLEditor::GetElementsByTag(const QString& tag) {
    return CallKit("countTag", {tag.toUpper()}).toInt();
}

// Goes through the same kit call as CountTagInRange, so it concerns the selection and not the
// whole document.
int TJebHTMLEditor::CountImages() {
    return CallKit("countInSelection", {QStringLiteral("<img ")}).toInt();
}

int TJebHTMLEditor::CountTagInRange(const QString& text) {
    return CallKit("countInSelection", {text}).toInt();
}

// A "Control" selection counts even without text; any other type needs some selected text, so a
// bare caret gives false.
bool TJebHTMLEditor::HasSelection() {
    RefreshState();
    const QString type = GetSelectionType();
    if (type == QLatin1StringView("None") || type.isEmpty())
        return false;
    return type == QLatin1StringView("Control") ||
           !state_.value(QStringLiteral("selectionText")).toString().isEmpty();
}

bool TJebHTMLEditor::HasTextRange() {
    RefreshState();
    return StateFlag("hasTextRange");
}

// Reads the cached state without a refresh. Callers that need the current value refresh first, as
// HasSelection does.
QString TJebHTMLEditor::GetSelectionType() {
    return state_.value(QStringLiteral("selectionType")).toString();
}

QString TJebHTMLEditor::GetSelectedText() {
    RefreshState();
    return state_.value(QStringLiteral("selectionText")).toString();
}

QString TJebHTMLEditor::GetSelectedElementTag() {
    return StateElement().value(QStringLiteral("tag")).toString();
}

void TJebHTMLEditor::SelectRange(int start, int end) {
    CallKit("select", {start, end});
    RefreshState();
}

bool TJebHTMLEditor::SelectPicture(int index) {
    const bool ok = CallKit("selectPicture", {index}).toBool();
    RefreshState();
    return ok;
}

QPoint TJebHTMLEditor::GetCaretPosition() {
    const QVariantList point = CallKit("caret").toList();
    // Anything but a pair of numbers, such as the empty result without a document, gives the point
    // 0,0.
    if (point.size() != 2)
        return {};
    return {point[0].toInt(), point[1].toInt()};
}

QString TJebHTMLEditor::GetTextBeforeCaret(int count) {
    return CallKit("textBeforeCaret", {count}).toString();
}

QString TJebHTMLEditor::GetWordAtCaret() {
    return CallKit("wordAtCaret").toString();
}

bool TJebHTMLEditor::ExpandSelectionToLine() {
    // HasTextRange also refreshes the cached state, so the check is made against the current
    // selection.
    if (!HasTextRange())
        return false;
    return CallKit("expandToLine").toBool();
}

bool TJebHTMLEditor::WrapSelection(const QString& before, const QString& after) {
    const bool ok = CallKit("wrapSelection", {before, after}).toBool();
    RefreshState();
    return ok;
}

void TJebHTMLEditor::Unselect() {
    CallKit("unselect");
    RefreshState();
}

// Direction 1 searches backwards and other values forwards, the reverse of TJebEditorFindReplace.
// The result is 4 for a hit, 1 when nothing was found, and 2 when hits have run out in direction 0
// or 1. Three things carry over between calls: the last range, whether there has been a hit, and
// whether the search has run off the end.
int TJebHTMLEditor::FindText(const QString& text, int direction, bool ignoreCase, bool wholeWord,
                             bool keepPosition, bool restart) {
    if (text.isEmpty() || !loaded_)
        return 1;
    const int missAfterHit = (direction == 0 || direction == 1) ? 2 : 1;
    bool fresh = false;
    if (restart || text.compare(lastFindText_, Qt::CaseInsensitive) != 0) {
        findStart_ = findEnd_ = -1;
        findHit_ = findWrapped_ = false;
        fresh = true;
    } else {
        // With other matching rules the earlier hits no longer count, so a miss now gives 1 and
        // not 2.
        if (ignoreCase != lastIgnoreCase_ || wholeWord != lastWholeWord_)
            findHit_ = false;
        const bool same = direction == lastDirection_ && keepPosition == lastKeepPosition_ &&
                          wholeWord == lastWholeWord_ && ignoreCase == lastIgnoreCase_;
        // The same search has already run off the end, so the answer is repeated without asking
        // the kit.
        if (findWrapped_ && same) {
            lastFindText_ = text;
            return missAfterHit;
        }
        findWrapped_ = false;
    }
    const auto store = [&] {
        lastFindText_ = text;
        lastDirection_ = direction;
        lastKeepPosition_ = keepPosition;
        lastWholeWord_ = wholeWord;
        lastIgnoreCase_ = ignoreCase;
    };
    // The search starts from the page's current selection instead of the last hit.
    if (keepPosition) {
        RefreshState();
        findStart_ = state_.value(QStringLiteral("selectionStart")).toInt();
        findEnd_ = state_.value(QStringLiteral("selectionEnd")).toInt();
    }
    int start = findStart_;
    int end = findEnd_;
    // No earlier range: the whole text is searched.
    if (start < 0) {
        start = 0;
        end = CallKit("text").toString().size();
    }
    if (!fresh) {
        // One character on, so that the last hit is not found again: 10..13 becomes 11..14
        // forwards and 9..12 backwards.
        const int step = direction == 1 ? -1 : (direction == 0 ? 1 : 0);
        start = qMax(0, start + step);
        end = qMax(start, end + step);
    }
    const int count = direction == 1 ? -1 : 1;
    const QVariantList hit =
        CallKit("find", {text, start, end, count, wholeWord, !ignoreCase}).toList();
    // Stored after the comparisons above, which need the previous call's values.
    store();
    RefreshState();
    if (hit.size() == 2) {
        findStart_ = hit[0].toInt();
        findEnd_ = hit[1].toInt();
        findHit_ = true;
        findWrapped_ = false;
        return 4;
    }
    // The first miss after a hit gives 2 and sets findWrapped_, so the same call again ends early
    // above. The range stays at the last hit, from where a search in the other direction can go
    // on.
    if (findHit_) {
        findWrapped_ = true;
        findHit_ = false;
        return missAfterHit;
    }
    return 1;
}

bool TJebHTMLEditor::IsDirty() {
    return loaded_ && CallKit("isDirty").toBool();
}

namespace {

// The body's inner HTML inside a serialised document; null when it has none.
QString BodyOf(const QString& document) {
    const qsizetype open = document.indexOf(QLatin1StringView("<body"));
    // Skips the attributes of the opening tag: from <body class="x">Hi</body> the result is "Hi".
    // An empty body gives an empty string that is not null, which CommitBaseline tells apart from
    // a document without a body.
    const qsizetype start = open < 0 ? -1 : document.indexOf(u'>', open);
    // The last closing tag is taken, so the same text earlier in the document does not cut the
    // body short.
    const qsizetype end = document.lastIndexOf(QLatin1StringView("</body>"));
    if (start < 0 || end < start)
        return {};
    return document.mid(start + 1, end - start - 1);
}

}  // namespace

// Makes the present content the unmodified state, after saving it when the document came from a
// file. If the file cannot be opened, the dirty flag and the baseline stay as they were.
bool TJebHTMLEditor::CommitBaseline() {
    if (!loaded_)
        return false;
    QString body;
    if (!fileName_.isEmpty()) {
        QFile file(fileName_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCWarning(lcFenwyr, "The page file %s cannot be written", qPrintable(fileName_));
            return false;
        }
        // One read of a long document serves the file and the baseline.
        const QString document = GetDocumentHTML();
        // These bytes are the UTF-8 byte order mark, which tells a reader of the file its
        // encoding.
        file.write("\xEF\xBB\xBF");
        file.write(document.toUtf8());
        body = BodyOf(document);
    }
    CallKit("clearDirty");
    // The body is null when there is no page file or no body was found in the document; it is then
    // read from the kit.
    baseline_ = body.isNull() ? GetBodyHTML() : body;
    return true;
}

QString TJebHTMLEditor::Digest(const QString& text) const {
    QString result;
    // UTF-8: the system code page cannot hold every character an edit adds.
    if (IHolvane* system = const_cast<TJebHTMLEditor*>(this)->System())
        system->GetTextSHA1(text, true, result);
    else
        result = QString::fromLatin1(
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    return result;
}

void TJebHTMLEditor::CheckContentChanged() {
    // The kit's dirty flag is asked first, so the whole body is fetched and hashed just when
    // something was edited.
    if (!onContentChange_ || !IsDirty())
        return;
    const QString body = GetBodyHTML();
    if (Digest(body) == Digest(baseline_))
        return;
    // Moving the baseline makes each change count once. If A becomes B and then A again, both
    // steps are reported. It is moved before the handler runs, so a handler that leads back here
    // does not report the same change twice.
    baseline_ = body;
    onContentChange_(true);
}

void TJebHTMLEditor::Undo() {
    // Without edits there is nothing to take back, and the kit is not asked.
    if (IsDirty())
        CallKit("undo");
    RefreshState();
}

void TJebHTMLEditor::Redo() {
    CallKit("redo");
    RefreshState();
}

// Answers from the cached state, as of the last refresh or report from the kit.
bool TJebHTMLEditor::CanRedo() const {
    return StateFlag("canRedo");
}

bool TJebHTMLEditor::QueryCommandState(const QString& command) const {
    static const QHash<QString, const char*> names = {
        {QStringLiteral("bold"), "bold"},
        {QStringLiteral("italic"), "italic"},
        {QStringLiteral("underline"), "underline"},
        {QStringLiteral("strikethrough"), "strikeThrough"},
        {QStringLiteral("superscript"), "superscript"},
        {QStringLiteral("subscript"), "subscript"},
        {QStringLiteral("justifyleft"), "justifyLeft"},
        {QStringLiteral("justifycenter"), "justifyCenter"},
        {QStringLiteral("justifyright"), "justifyRight"},
        {QStringLiteral("justifyfull"), "justifyFull"},
        {QStringLiteral("insertunorderedlist"), "unorderedList"},
        {QStringLiteral("insertorderedlist"), "orderedList"},
    };
    // Command names match in any letter case; the values are keys of the cached state. An unknown
    // command gives false.
    const auto it = names.find(command.toLower());
    return it != names.end() && StateFlag(it.value());
}

// Gives 0 for a command that was carried out or is available and 1 otherwise. The ids 29 and 15 do
// not act: they report from the cached state whether a redo is possible and whether text is
// selected.
int TJebHTMLEditor::ExecCommandId(int commandId) {
    switch (commandId) {
        case 2230:
            RemoveFormat();
            return 0;
        case 90:
            ShowFontDialog();
            return 0;
        case 67:
            ShowFindDialog();
            return 0;
        case 29:
            return CanRedo() ? 0 : 1;
        case 15:
            return state_.value(QStringLiteral("selectionText")).toString().isEmpty() ? 1 : 0;
        default:
            qCDebug(lcFenwyr, "The editing command %d has no meaning here", commandId);
            return 1;
    }
}

void TJebHTMLEditor::SetLinksNeedCtrl(bool value) {
    // Kept as well as sent, because RefreshDocumentInterfaces passes it to the kit of the next
    // document.
    linksNeedCtrl_ = value;
    CallKit("setLinksNeedCtrl", {value});
}

// Resizes the view to the whole page, grabs it and restores the size. Without a document it
// returns false with an empty error; a failed grab or save fills in the error.
bool TJebHTMLEditor::SaveSnapshotPNG(int width, const QString& fileName, QString& error) {
    error.clear();
    if (!loaded_)
        return false;
    const QSize before = size();
    // Layout and painting happen in another process, so the view needs some time with the event
    // loop running after each change.
    const auto settle = [] {
        QEventLoop wait;
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    };
    // A low view first, so the page's height is its content's, not the view's.
    resize(width, 1);
    settle();
    const int pageHeight = CallKit("scrollHeight").toInt();
    resize(width, qMax(1, pageHeight));
    // Hidden before the second pause, so the page has time to repaint without the overlay before
    // the grab.
    CallKit("showOverlay", {false});
    settle();
    const QImage picture = grab().toImage().convertToFormat(QImage::Format_RGB888);
    CallKit("showOverlay", {true});
    // The size is restored before saving, so a failed save does not leave the view enlarged.
    resize(before);
    if (picture.isNull() || !picture.save(fileName, "PNG")) {
        error = QStringLiteral("EInOutError: The snapshot cannot be saved to %1").arg(fileName);
        return false;
    }
    return true;
}

bool TJebHTMLEditor::StateFlag(const char* name) const {
    return state_.value(QLatin1StringView(name)).toBool();
}

QVariantMap TJebHTMLEditor::StateElement() const {
    return state_.value(QStringLiteral("element")).toMap();
}

// Passes one key or mouse event to the handlers in a fixed order: selection, caret, selected HTML,
// click, content change and then the key handlers. Events other than keydown and mouseup stop
// after the content check.
void TJebHTMLEditor::FireEditorEvent(const TJebEditorEventRec& event) {
    const bool keydown = event.Type == QLatin1StringView("keydown");
    const bool mouseup = event.Type == QLatin1StringView("mouseup");
    if (onSelectionChange_) {
        // KitEvent sets X to -1 when the event carries no position, which marks a keydown without
        // coordinates. The mouse handler is called just when a selection handler is set too.
        if (event.X == -1 && keydown)
            onSelectionChange_(this);
        else if (event.Button == 0 && mouseup)
            onMouseSelect_ ? onMouseSelect_(this) : void();
    }
    if ((keydown || mouseup) && !event.Tag.isEmpty() && onCaretButton_) {
        const QPoint caret = GetCaretPosition();
        onCaretButton_(caret.x(), caret.y(), event.Button);
    }
    const bool click = event.Type == QLatin1StringView("click");
    if ((click || mouseup) && onSelectionHTML_) {
        // The cached state may predate this click, so it is read again before the HTML is passed
        // on.
        RefreshState();
        const QString html = state_.value(QStringLiteral("selectionHTML")).toString();
        onSelectionHTML_(!html.isEmpty(), html);
    }
    if (click && onDocumentClick_)
        onDocumentClick_(this);
    CheckContentChanged();
    if (keydown && onKeyDownCode_)
        onKeyDownCode_(event.KeyCode);
    if (!keydown && !mouseup)
        return;
    const int key = event.KeyCode;
    // Digits and letters by code: 65 is a character key, 13 is not. A mouseup without a key code
    // has 0 and so also goes to onNonCharKey_.
    const bool charKey =
        (key >= 48 && key <= 57) || (key >= 65 && key <= 90) || (key >= 97 && key <= 122);
    if (!charKey && onNonCharKey_)
        onNonCharKey_(event);
    if (!event.Tag.isEmpty() && OnElementEvent)
        OnElementEvent(event);
    if (onCaretMove_) {
        const QPoint caret = GetCaretPosition();
        onCaretMove_(caret.x(), caret.y());
    }
}

// The kit's reports arrive inside the page's own message handling, or while
// the engine waits for the kit; they are handled once no wait is running,
// since a handler may wait for the kit itself.
void TJebHTMLEditor::QueueKitEvent(const QString& type, const QVariantMap& data) {
    pendingEvents_.append({type, data});
    // Each event starts its own timer; a drain that finds the queue already emptied by an earlier
    // one returns at once.
    QTimer::singleShot(0, this, &TJebHTMLEditor::DrainKitEvents);
}

void TJebHTMLEditor::DrainKitEvents() {
    if (pendingEvents_.isEmpty())
        return;
    // A kit call is still waiting further up the stack, so the queue is left as it is and tried
    // again after 1 ms.
    if (JebKitWaitDepth() > 0) {
        QTimer::singleShot(1, this, &TJebHTMLEditor::DrainKitEvents);
        return;
    }
    while (!pendingEvents_.isEmpty()) {
        // Taken off the queue before it is handled, because a handler can run an event loop and
        // re-enter this method; each event is then handled once and in order.
        const auto [type, data] = pendingEvents_.takeFirst();
        KitEvent(type, data);
    }
}

// Reports with a meaning of their own are dealt with one by one; what remains is treated as a key
// or mouse event and goes to FireEditorEvent.
void TJebHTMLEditor::KitEvent(const QString& type, const QVariantMap& data) {
    if (type == QLatin1StringView("state")) {
        // The report carries the state itself, so no further call to the kit is needed, unlike for
        // "selectionchange" below.
        KeepState(data.value(QStringLiteral("state")));
        if (onSelectionChange_)
            onSelectionChange_(this);
        return;
    }
    if (type == QLatin1StringView("input")) {
        CheckContentChanged();
        return;
    }
    if (type == QLatin1StringView("paste")) {
        Paste();
        return;
    }
    if (type == QLatin1StringView("openlink")) {
        // The page refuses to follow links itself, so a link is opened through this report
        // instead.
        TJebOpenLink::Open(data.value(QStringLiteral("href")).toString());
        return;
    }
    if (type == QLatin1StringView("linkhover")) {
        if (onLinkHover_)
            onLinkHover_(data.value(QStringLiteral("href")).toString());
        return;
    }
    if (type == QLatin1StringView("leavelink")) {
        if (onLeaveLink_)
            onLeaveLink_();
        return;
    }
    if (type == QLatin1StringView("keypress")) {
        if (onKeyPressCode_)
            onKeyPressCode_(data.value(QStringLiteral("keyCode")).toInt());
        CheckContentChanged();
        return;
    }
    if (type == QLatin1StringView("selectionchange")) {
        RefreshState();
        if (onSelectionChange_)
            onSelectionChange_(this);
        return;
    }
    // Nothing to do: RefreshDocumentInterfaces finds out for itself when the kit has started.
    if (type == QLatin1StringView("ready"))
        return;
    TJebEditorEventRec event;
    event.Type = type;
    event.KeyCode = data.value(QStringLiteral("keyCode")).toInt();
    event.Alt = data.value(QStringLiteral("alt")).toBool();
    event.Ctrl = data.value(QStringLiteral("ctrl")).toBool();
    event.Shift = data.value(QStringLiteral("shift")).toBool();
    event.Button = data.value(QStringLiteral("button")).toInt();
    // The default is -1 and not 0, because 0 is a valid coordinate and FireEditorEvent tests for
    // -1.
    event.X = data.value(QStringLiteral("x"), -1).toInt();
    event.Y = data.value(QStringLiteral("y"), -1).toInt();
    event.Tag = data.value(QStringLiteral("tag")).toString();
    // Stored before the handlers run, so they already find this event as the last one.
    lastEvent_ = event;
    FireEditorEvent(event);
}

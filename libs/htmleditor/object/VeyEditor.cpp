/*
 * Implements the editor object that a host drives, with a WYSIWYG and a source view behind one
 * adapter. Content comes in through the Load and Import methods, is converted for the view that is
 * current, and is converted back on its way to a stream or file. Until a view is shown the object
 * is headless: settings and content wait in fields, and the publish and export methods work from
 * those copies. Showing a view prepares the working folder, hands over the stored settings and
 * loads the last content. View work from a worker thread goes through VeyRunOnUIThread.
 */
#include "VeyEditor.h"

#include "CodePage.h"
#include "Fenwyr.h"
#include "FenwyrLog.h"
#include "HolvaneIntf.h"
#include "JebEditorFindReplace.h"
#include "JebEditorTextUtils.h"
#include "JebLibUtilsHTML.h"
#include "JebSourceEditor.h"
#include "KibLibraryGetters.h"
#include "MessageWindow.h"
#include "UiThread.h"
#include "VeyEditorAdapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int kUIWaitMs = 30000;
const QString kWorkBaseName = QStringLiteral("HTMLEdit");

// The editor's page is never written as UTF-16 without a mark, so a file
// without one is UTF-16LE only when its high bytes are mostly zero.
bool LooksLikeUTF16LE(const QByteArray& bytes) {
    // UTF-16 takes two bytes a unit, so an odd length rules it out.
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    qsizetype zeros = 0;
    const qsizetype pairs = bytes.size() / 2;
    for (qsizetype i = 1; i < bytes.size(); i += 2) {
        if (bytes.at(i) == '\0')
            ++zeros;
    }
    // Markup "<a>" is 3C 00 61 00 3E 00: three zeros in three pairs, and 6 > 3 holds. Exactly
    // half, such as 2 of 4, is not enough.
    return zeros * 2 > pairs;
}

// Content of a stream: by its byte-order mark; else the unmarked UTF-16 that
// this editor's own save writes (its markup gives NUL high bytes, which UTF-8
// text never holds); else UTF-8, as posts brought in from a blog are.
QString DecodeContentBytes(const QByteArray& bytes) {
    if (const auto marked = DecodeByByteOrderMark(bytes))
        return *marked;
    if (bytes.size() % 2 == 0 && bytes.contains('\0'))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    return QString::fromUtf8(bytes);
}

// Lines ending in CR LF, UTF-8 with its mark (or the system code page).
bool SaveAsLines(const QString& fileName, const QString& text, bool systemCodePage) {
    QString body = text;
    // All line ends are first brought down to LF and only then widened. Replacing LF directly
    // would turn an existing CR LF into CR CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Empty text therefore still gives a file with one line end.
    if (!body.endsWith(QStringLiteral("\r\n")))
        body += QStringLiteral("\r\n");
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcFenwyr, "Cannot write %s: %s", qPrintable(fileName),
                  qPrintable(file.errorString()));
        return false;
    }
    const QByteArray bytes =
        systemCodePage ? EncodeToCodePage(body) : QByteArray("\xEF\xBB\xBF") + body.toUtf8();
    // A short write counts as failure, not only a failed open.
    return file.write(bytes) == bytes.size();
}

void WriteContent(QIODevice& stream, const QString& text) {
    if (stream.isOpen() && stream.isWritable()) {
        // Old content is dropped first; otherwise a shorter text would leave the tail of the
        // longer one in the buffer.
        stream.seek(0);
        if (auto* buffer = qobject_cast<QBuffer*>(&stream))
            buffer->buffer().clear();
    }
    TJebLibUtilsHTML::TextToStream(text, stream, 0);
}

// An exception from the getter becomes a null pointer, so callers have just one case to check.
IPtr<IHolvane> SystemService() {
    IPtr<IHolvane> system;
    try {
        GetSystemService(system);
    } catch (const std::exception& e) {
        qCDebug(lcFenwyr, "No system service: %s", e.what());
    }
    return system;
}

// Returns the folder with a trailing slash, so callers can append a file name directly, or an
// empty string on failure. base is filled in either way and serves the caller's warning.
QString NewWorkFolder(QString& base) {
    QString temp;
    QString folder;
    if (const IPtr<IHolvane> system = SystemService()) {
        system->GetTempWorkFolder(temp);
        base = QDir::cleanPath(temp + QLatin1Char('/') + kWorkBaseName);
        system->CreateUniqueTempFolder(base, folder);
    }
    if (folder.isEmpty()) {
        // The fallback keeps kWorkBaseName as the parent folder, which RemoveWorkingFolder
        // requires before it deletes anything. The UUID keeps editors that run side by side apart.
        base = QDir::cleanPath(QDir::tempPath() + QStringLiteral("/Tarnwick/") + kWorkBaseName);
        folder = base + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
        if (!QDir().mkpath(folder))
            return {};
    }
    return QDir::cleanPath(folder) + QLatin1Char('/');
}

}  // namespace

// A true result means the job has ended, and false means it will not run at all. Callers may
// therefore let the job capture their local variables by reference.
bool VeyRunOnUIThread(const std::function<void()>& job, int timeoutMs) {
    QCoreApplication* app = QCoreApplication::instance();
    // Run directly, the job's exceptions reach the caller. On the queued path they are logged and
    // the job still counts as done.
    if (IsUiThread() || !app) {
        job();
        return true;
    }
    struct TState {
        std::mutex Lock;
        std::condition_variable Changed;
        bool Started = false;
        bool Done = false;
        bool Abandoned = false;
    };
    // The state is shared because the queued call may come up after a caller that timed out has
    // returned.
    auto state = std::make_shared<TState>();
    // Through our own queue: the race checker sees what the call carries.
    (void)PostToUiThread([state, job] {
        {
            const std::lock_guard lock(state->Lock);
            if (state->Abandoned)
                return;
            // Started and Abandoned change under the same lock, so the job and a caller that times
            // out cannot both go ahead.
            state->Started = true;
        }
        try {
            // The lock is not held here, so the waiting caller can wake at its timeout and see
            // that the job has started.
            job();
        } catch (const std::exception& e) {
            qCWarning(lcFenwyr, "A job on the UI thread failed: %s", e.what());
        }
        const std::lock_guard lock(state->Lock);
        state->Done = true;
        state->Changed.notify_all();
    });
    std::unique_lock lock(state->Lock);
    if (state->Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return state->Done; }))
        return true;
    if (!state->Started) {
        // The job is still in the queue; this mark makes it return at once when its turn comes.
        state->Abandoned = true;
        return false;
    }
    // Begun: the job holds the caller's data, so it must end first.
    state->Changed.wait(lock, [&] { return state->Done; });
    return true;
}

// A byte-order mark decides first, then the share of zero high bytes, and last the decoder for
// text without a declared encoding. An unreadable file gives the same empty result as an empty
// one.
QString VeyReadHTMLFileText(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcFenwyr, "Cannot read %s", qPrintable(fileName));
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (const auto marked = DecodeByByteOrderMark(bytes))
        return *marked;
    if (LooksLikeUTF16LE(bytes))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    return DecodeUndeclaredText(bytes);
}

TVeyEditor::TVeyEditor(IPtr<IKibHTMLSpellCheck> spellCheck)
    : spellCheck_(std::move(spellCheck)),
      converter_(std::make_unique<TJebHTMLAnalysis>()),
      adapter_(std::make_unique<TVeyEditorAdapter>(converter_.get())) {
    // Until a link is seen, the record must say that there is none.
    lastLink_.LinkKind = kJovNoLink;
}

TVeyEditor::~TVeyEditor() {
    // The views are widgets of the UI thread.
    if (adapter_ && adapter_->ViewsMade() && !IsUiThread()) {
        auto* adapter = adapter_.release();
        IPtr<IVeyEditorAdapter> view = std::move(view_);
        // The deletion is queued and not waited for, so a worker that drops the last reference
        // does not block on the UI thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [adapter, view]() mutable {
                // The view reference is dropped before the adapter that made the view is deleted.
                view = nullptr;
                delete adapter;
            },
            Qt::QueuedConnection);
    }
    view_ = nullptr;
    adapter_.reset();
    findReplace_.reset();
    RemoveWorkingFolder();
}

// --- Life cycle and views ----------------------------------------------------

void TVeyEditor::Initialize(const TJovCreateInfoRec& info) {
    // QBuffer ignores setData() while it is open, so it is closed first.
    introImage_.close();
    introImage_.setData(QByteArray());
    if (info.IntroImageStream) {
        QIODevice* s = info.IntroImageStream;
        if (s->isOpen() || s->open(QIODevice::ReadOnly)) {
            // The picture is read from the start and the host's position is put back afterwards.
            const qint64 at = s->pos();
            s->seek(0);
            introImage_.setData(s->readAll());
            s->seek(at);
        }
    }
    SetDefaultFont(info.DefaultFont);
    converter_->SetDefaultFont(info.DefaultFont);
    designCurrent_ = false;
    sourceCurrent_ = false;
    shown_ = false;
    // Stays true until a view is shown. The publish and export methods that work from stored
    // copies depend on it.
    headless_ = true;
    mode_ = 0;
}

// Only what is missing is made, so a second call keeps existing views and the converter.
void TVeyEditor::Prepare() {
    if (!converter_)
        converter_ = std::make_unique<TJebHTMLAnalysis>();
    if (!adapter_)
        adapter_ = std::make_unique<TVeyEditorAdapter>(converter_.get());
}

bool TVeyEditor::IsAvailable(uint8_t kind) {
    return adapter_ && adapter_->IsViewMade(kind);
}

QWidget* TVeyEditor::ShowEditView(QWidget* container) {
    QWidget* handle = nullptr;
    if (IsUiThread())
        return ShowEditViewHere(container);
    // A container belongs to the UI thread, so a call from another thread is accepted only without
    // one.
    if (container) {
        AssertUiThread();
        return nullptr;
    }
    // A worker's headless view is still a widget of the UI thread.
    const IPtr<IJovEditor> keep(this);
    // handle is captured by reference, which works because a timed-out job either never starts or
    // is waited for. keep holds the editor alive meanwhile.
    if (!VeyRunOnUIThread([&] { handle = ShowEditViewHere(nullptr); }, kUIWaitMs))
        qCWarning(lcFenwyr, "The UI thread did not make the edit view in time");
    return handle;
}

// The order matters: the view is made and taken as current, the working folder is ready before the
// new document, and settings are in place before content is loaded.
QWidget* TVeyEditor::ShowEditViewHere(QWidget* container) {
    headless_ = false;
    if (!findReplace_)
        findReplace_ = std::make_unique<TJebEditorFindReplace>();
    QWidget* handle = adapter_->MakeDesignView(container, spellCheck_);
    TakeCurrentView();
    designCurrent_ = true;
    sourceCurrent_ = false;
    mode_ = TVeyEditorAdapter::ModeDesign;
    PrepareWorkingFolder();
    if (view_)
        view_->NewDocument();
    HandSettingsToViews();
    // Content that arrived before there was a view is loaded now. Without any, the empty document
    // is marked as saved.
    if (!lastContent_.isEmpty() && view_)
        view_->LoadHTML(converter_->ContentToDesignHTML(lastContent_));
    else
        adapter_->MarkDesignSaved();
    adapter_->AttachFindReplace(TVeyEditorAdapter::ModeDesign, findReplace_.get());
    findReplace_->SetHTMLMode(true);
    shown_ = true;
    return handle;
}

// Adds the source view beside the design view. It becomes usable at once, but the content
// conversions follow whichever view the adapter calls current.
TJovEditViewHandlesRec TVeyEditor::ShowEditViewEx(const TJovEditViewContainerRec& container) {
    AssertUiThread();
    headless_ = false;
    if (!findReplace_)
        findReplace_ = std::make_unique<TJebEditorFindReplace>();
    const TJovEditViewHandlesRec handles = adapter_->MakeSourceView(container);
    TakeCurrentView();
    mode_ = TVeyEditorAdapter::ModeSource;
    // Until the host switches, the WYSIWYG view stays current and its HTML
    // must go through its own conversions.
    TakeViewKind();
    // The folder exists only if PrepareWorkingFolder ran earlier, which showing the design view
    // does; this method does not make one.
    if (!temp_.WorkFolder.isEmpty())
        adapter_->SetTempInfo(temp_);
    HandSettingsToViews();
    adapter_->AttachFindReplace(TVeyEditorAdapter::ModeSource, findReplace_.get());
    TellFindWhichView();
    shown_ = true;
    return handles;
}

void TVeyEditor::TakeCurrentView() {
    view_ = adapter_->CurrentView();
}

// The kind is read from the view's own name rather than from mode_, which can already say source
// while the design view is still current. Without a view both flags end up false.
void TVeyEditor::TakeViewKind() {
    QString name;
    if (view_)
        view_->GetViewName(name);
    designCurrent_ = name == QLatin1String("HTMLEditor");
    sourceCurrent_ = name == QLatin1String("SourceEditor");
}

void TVeyEditor::TellFindWhichView() {
    if (!findReplace_)
        return;
    // Find and replace must be attached to the view that is current, in the matching mode, so this
    // runs after each change of view.
    findReplace_->SetHTMLMode(designCurrent_);
    adapter_->AttachFindReplace(
        designCurrent_ ? TVeyEditorAdapter::ModeDesign : TVeyEditorAdapter::ModeSource,
        findReplace_.get());
}

void TVeyEditor::SetViewMode(uint8_t mode) {
    // Without a shown view there is nothing to switch, and mode_ keeps its value.
    if (headless_)
        return;
    AssertUiThread();
    mode_ = mode;
    adapter_->SwitchView(mode);
    TakeCurrentView();
    if (!view_)
        return;
    view_->SetFocus();
    // The flags must follow the switch at once, because ViewHTML and ViewContent choose their
    // conversion by sourceCurrent_.
    TakeViewKind();
    TellFindWhichView();
}

void TVeyEditor::UpdateViewSize() {
    if (HasView())
        adapter_->ResizeViews();
}

QWidget* TVeyEditor::GetViewHandle() {
    return HasView() ? view_->GetViewHandle() : nullptr;
}

bool TVeyEditor::IsFocused() {
    return HasView() && view_->IsFocused();
}

bool TVeyEditor::HasPictures() {
    return queue_ && queue_->HasPictures();
}

void TVeyEditor::SetEditMode(bool value) {
    adapter_->SetEditMode(value);
}

void TVeyEditor::SetHostContainer(QWidget*) {}

int32_t TVeyEditor::GetEditorType() {
    return 2;
}

TKibSupportedEditModeInfoArray TVeyEditor::GetSupportedEditModes() {
    return TVeyEditorAdapter::GetSupportedEditModes();
}

// --- Working folder ---------------------------------------------------------

void TVeyEditor::RemoveWorkingFolder() {
    // Only a folder this editor made, and only under the work base.
    if (madeFolder_.isEmpty())
        return;
    // cleanPath drops the trailing slash. For "/tmp/HTMLEdit/ab/" the parent is then "HTMLEdit";
    // with the slash kept, QFileInfo would name "ab" itself.
    const QString folder = QDir::cleanPath(madeFolder_);
    const QString parent = QFileInfo(folder).dir().dirName();
    if (parent == kWorkBaseName && QFileInfo(folder).isDir() && !QDir(folder).removeRecursively())
        qCWarning(lcFenwyr, "The working folder %s was not removed", qPrintable(folder));
    // Cleared even when the removal failed, so the same folder is not tried again.
    madeFolder_.clear();
}

// Fills in the picture's path and its element only after the whole file is written. On failure
// both fields keep what they had.
void TVeyEditor::WriteIntroImage() {
    const QString path = temp_.WorkFolder + QStringLiteral("introtag.png");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(introImage_.data()) != introImage_.data().size()) {
        qCDebug(lcFenwyr, "The intro picture was not written to %s", qPrintable(path));
        return;
    }
    temp_.IntroImageFile = path;
    temp_.IntroElement =
        QStringLiteral("<img id=\"%1\" unselectable=\"on\" src=\"%2\" alt=\"Intro Flag\" />")
            .arg(QStringLiteral("introflagshow"), path);
}

// Each call starts afresh: the queue is emptied, the former folder is deleted and a new one is
// made. Anything still needed from the old folder has to be read before this.
void TVeyEditor::PrepareWorkingFolder() {
    if (queue_)
        queue_->Clear();
    else
        queue_ = std::make_unique<TJebPhotoQueue>();
    // The converter gets a plain pointer, so the queue object is emptied and reused rather than
    // replaced.
    converter_->SetPhotoQueue(queue_.get());
    RemoveWorkingFolder();
    QString base;
    const QString folder = NewWorkFolder(base);
    if (folder.isEmpty()) {
        qCWarning(lcFenwyr, "No working folder could be made under %s", qPrintable(base));
        return;
    }
    // RemoveWorkingFolder goes by this field alone, so only a folder made here is ever deleted.
    madeFolder_ = folder;
    temp_.WorkFolder = folder;
    temp_.PageFile = folder + QStringLiteral("temp.html");
    temp_.StyleFile = folder + QStringLiteral("sytle.css");
    // Must come before the two SetTempInfo calls, since it sets the intro fields of the record
    // they pass on.
    WriteIntroImage();
    converter_->SetTempInfo(temp_);
    adapter_->SetTempInfo(temp_);
}

// --- Settings and handlers --------------------------------------------------

void TVeyEditor::FireChange() {
    if (onChange_)
        onChange_(nullptr, 0);
}

// Records the emoticon in the photo queue, so that the address now in the document can be traced
// back to it, and writes a path back into the host's object.
void TVeyEditor::QueueEmoticon(const IPtr<IJovEmoticonInfo>& emoticon, bool giveDisplayAddress) {
    if (!emoticon)
        return;
    if (!queue_)
        queue_ = std::make_unique<TJebPhotoQueue>();
    TJebPhotoInfo info;
    info.Kind = TJebPhotoInfo::KindEmoticon;
    info.Id = emoticon->GetId();
    info.Name = emoticon->GetNames().value(0);
    info.LocalFile = emoticon->GetLocalPath();
    info.SourceAddress = emoticon->GetFileName();
    info.Shortcut = emoticon->GetCode();
    info.Extra = emoticon->GetExtraText();
    queue_->Add(info);
    // Read after Add, the one call here that could fill EditAddress. When it is empty, the local
    // file serves as the display address.
    if (giveDisplayAddress)
        emoticon->SetLocalPath(info.EditAddress.isEmpty() ? info.LocalFile : info.EditAddress);
    else
        emoticon->SetLocalPath(info.LocalFile);
}

void TVeyEditor::FindEmoticon(const QString& text, bool& found, IPtr<IJovEmoticonInfo>& emoticon) {
    // Set first, so the caller gets a definite "no" when no handler is attached.
    found = false;
    if (!onGetEmoticonByShortcut_)
        return;
    onGetEmoticonByShortcut_(text, found, emoticon);
    if (found)
        QueueEmoticon(emoticon, true);
}

// The queue is searched by file and by source before the host is asked. Without a queue the answer
// is false and the host is not asked at all.
bool TVeyEditor::FindPictureBySource(const QString& source, TJebPhotoInfo& info) {
    if (!queue_)
        return false;
    if (queue_->FindByFile(source, info) || queue_->FindBySource(source, info))
        return true;
    if (!onGetPictureByFile_)
        return false;
    TJovArticlePictureRec picture;
    int32_t result = 0;
    onGetPictureByFile_(source, result, 2, picture);
    // The host reports "not found" as 0; info is left untouched by this point's return except for
    // what the queue searches did.
    if (result == 0)
        return false;
    info = {};
    info.Id = picture.Picture.PhotoId;
    info.Text = picture.Picture.Digest;
    info.LocalFile = picture.Picture.LocalFile;
    info.Name = picture.Picture.Name;
    info.SourceAddress = source;
    info.SourceKind = picture.Picture.PictureKind;
    info.Height = picture.Picture.Height;
    info.Width = picture.Picture.Width;
    int32_t number = 0;
    // Without a handler the picture gets the number 0.
    if (onGetNextPictureNumber_)
        onGetNextPictureNumber_(number);
    info.ContentNumber = number;
    // Queued under its source address, so a later search for the same source can be answered
    // without the host.
    queue_->Add(info);
    return true;
}

void TVeyEditor::EmoticonInserted(const IPtr<IJovEmoticonInfo>& emoticon) {
    QueueEmoticon(emoticon, false);
}

void TVeyEditor::PictureSize(const QString& address, int32_t& height, int32_t& width) {
    height = 0;
    width = 0;
    if (!onGetPictureSize_ || address.isEmpty())
        return;
    QString file = address;
    if (file.startsWith(QStringLiteral("file:///")))
        file = TJebLibUtilsHTML::URLDecodeAnsi(file.mid(7));
    // The handler takes width before height, the reverse of this method's own parameters.
    onGetPictureSize_(file, width, height);
}

void TVeyEditor::KeyDown(int32_t key) {
    // F3: the WYSIWYG view reports the page's key code, the source view Qt's.
    if (key == 114 || key == Qt::Key_F3)
        FindNext();
}

// Settings made before a view exists are kept in fields only, so both Show methods call this to
// bring a new view up to date. A new setting or handler needs a line here, or views made later
// will not get it.
void TVeyEditor::HandSettingsToViews() {
    TVeyEditorAdapter& a = *adapter_;
    a.SetDefaultFont(font_);
    a.SetEditorOptions(options_);
    a.SetEmoticonAutoReplace(options_.EmoticonAutoReplace != 0);
    a.SetLinksNeedCtrl(options_.CtrlClickLinks != 0);
    SetOnCaretMove(onCaretMove_);
    SetOnFontChange(onFontChange_);
    SetOnParagraphChange(onParagraphChange_);
    SetOnGetPictureById(onGetPictureById_);
    SetOnIsEmoticonShortcut(onIsEmoticonShortcut_);
    SetOnGetEmoticonByShortcut(onGetEmoticonByShortcut_);
    SetOnChange(onChange_);
    SetOnEnter(onEnter_);
    SetOnExit(onExit_);
    SetOnContextMenu(onContextMenu_);
    SetOnStateChange(onStateChange_);
    SetOnSourceViewNotify(onSourceViewNotify_);
    SetOnLinkHint(onLinkHint_);
    SetOnLinkLeave(onLinkLeave_);
    SetOnSelectionFontChange(onSelectionFontChange_);
    SetOnDropFiles(onDropFiles_);
    SetOnPastePictureFile(onPastePictureFile_);
    SetOnGetPictureFileName(onGetPictureFileName_);
    a.SetOnFindPictureBySource([this](const QString& source, TJebPhotoInfo& info) {
        return FindPictureBySource(source, info);
    });
    a.SetOnEmoticonInserted(
        [this](const IPtr<IJovEmoticonInfo>& emoticon) { EmoticonInserted(emoticon); });
    a.SetOnGetPictureSize([this](const QString& address, int32_t& height, int32_t& width) {
        PictureSize(address, height, width);
    });
    a.SetOnKeyDown([this](int32_t key, int32_t) { KeyDown(key); });
}

// --- Content ----------------------------------------------------------------

QString TVeyEditor::WrapAndEncode(const QString& body) const {
    return TJebHTMLAnalysis::EncodeEntities(
        QStringLiteral("<HTML><BODY>%1</BODY></HTML>").arg(body));
}

QString TVeyEditor::SourceWithIntroMark(const QString& html) const {
    // The source view shows the flag as "<!--more-->", which the conversions
    // from source text do not know: without this the flag would be lost.
    QString text = MoreToIntroFlag(html, QStringLiteral("[JEBTAG_INTROFLAG]"));
    // A changed length is the sign that a mark was replaced. If the flag is hidden at present, its
    // id is changed to match, so the hidden state survives the conversion.
    if (!adapter_->IntroShown() && text.size() != html.size())
        text.replace(QStringLiteral("\"introflagshow\""), QStringLiteral("\"introflaghide\""));
    return text;
}

// view_ is not checked here; callers test HasView() first.
QString TVeyEditor::ViewHTML(bool selectionOnly) {
    QString html;
    view_->GetHTML(html, selectionOnly);
    return sourceCurrent_ ? SourceWithIntroMark(html) : html;
}

QString TVeyEditor::ViewContent(TJovArticlePictureArray* pictures) {
    const QString html = ViewHTML(false);
    TJovArticlePictureArray ignored;
    // A caller without interest in the pictures passes null, and the list that the conversion
    // requires is then thrown away.
    TJovArticlePictureArray& list = pictures ? *pictures : ignored;
    // Design and source HTML need different conversions; choosing by sourceCurrent_ keeps this in
    // line with ViewHTML.
    const QString content = sourceCurrent_ ? converter_->SourceToContentHTML(html, list)
                                           : converter_->DesignToContentHTML(html, list);
    return converter_->FinishHTML(1, content);
}

void TVeyEditor::LoadIntoView(const QString& content) {
    // Nothing is lost without a view: LoadFromHTML has stored the content, and ShowEditViewHere
    // loads it later.
    if (!HasView())
        return;
    const IPtr<IJovEditor> keep(this);
    if (!VeyRunOnUIThread([&] { view_->LoadHTML(converter_->ContentToDesignHTML(content)); },
                          kUIWaitMs))
        qCWarning(lcFenwyr, "The UI thread did not load the content in time");
}

bool TVeyEditor::GetHTML(const QString& fileName, uint32_t options) {
    if (!HasView())
        return false;
    QString html = ViewHTML(false);
    QString before;
    QString after;
    // The options matter only when the article has an intro flag. Bit 1 picks the part before it
    // and bit 2 the part after, so 3 gives both, as does 4. With neither bit the result is empty.
    if (converter_->SplitAtIntroFlag(html, before, after)) {
        if (options == 4) {
            html = before + after;
        } else {
            html.clear();
            if (options & 1)
                html = before;
            if (options & 2)
                html += after;
        }
    }
    html = sourceCurrent_ ? converter_->SourceToFileHTML(html) : converter_->DesignToFileHTML(html);
    html = converter_->FinishHTML(1, html);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcFenwyr, "Cannot write %s", qPrintable(fileName));
        return false;
    }
    // Plain UTF-8 without a byte-order mark or changed line ends, unlike the files that
    // SaveAsLines writes.
    file.write(html.toUtf8());
    return true;
}

// Works only on the copy that LoadFromHTML keeps while headless. Without that copy or an intro
// flag it returns false and write is not called; otherwise write gets part 0, the intro, and then
// part 1, the rest.
bool TVeyEditor::WritePublishParts(
    const std::function<void(int part, const QString& text)>& write) {
    if (!headless_ || headlessCopy_.isEmpty())
        return false;
    QString before;
    QString after;
    if (!converter_->SplitAtIntroFlag(headlessCopy_, before, after))
        return false;
    write(0, WrapAndEncode(converter_->ContentToPublishHTML(before)));
    write(1, WrapAndEncode(converter_->ContentToPublishHTML(after)));
    return true;
}

bool TVeyEditor::GetPublishHTML(const QString& introFile, const QString& moreFile, bool) {
    return WritePublishParts([&](int part, const QString& text) {
        SaveAsLines(part == 0 ? introFile : moreFile, text, false);
    });
}

bool TVeyEditor::GetIntroStreams(std::unique_ptr<QIODevice>& intro,
                                 std::unique_ptr<QIODevice>& more) {
    // The streams are built in local pointers, so the caller's are left alone unless both parts
    // exist.
    std::unique_ptr<QIODevice> first;
    std::unique_ptr<QIODevice> second;
    const bool found = WritePublishParts([&](int part, const QString& text) {
        auto stream = std::make_unique<QBuffer>();
        stream->open(QIODevice::ReadWrite);
        TJebLibUtilsHTML::TextToStream(text, *stream, 1);
        (part == 0 ? first : second) = std::move(stream);
    });
    if (!found)
        return false;
    intro = std::move(first);
    more = std::move(second);
    return true;
}

// The view's content comes first. Without a view, the HTML that ImportFile kept is written, and
// with neither the stream is not touched.
void TVeyEditor::SaveToStream(TJovContentSaveInfoRec& info) {
    if (!info.Stream)
        return;
    if (HasView()) {
        WriteContent(*info.Stream, ViewContent(&info.Pictures));
    } else if (fileLoaded_) {
        WriteContent(*info.Stream, fileHTML_);
    }
}

void TVeyEditor::RestoreContent(bool apply, const TJovContentSaveInfoRec& info) {
    if (!apply || !HasView() || !info.Stream)
        return;
    // The counterpart of SaveToStream for an open view; the stored content is converted for
    // whichever view is current.
    const QString html = sourceCurrent_
                             ? converter_->LoadSourceContent(*info.Stream, info.Pictures)
                             : converter_->LoadDesignContent(*info.Stream, info.Pictures);
    view_->LoadHTML(html);
}

void TVeyEditor::SaveToHTMLFile(const QString& fileName, bool, TJovArticlePictureArray& pictures) {
    if (!headless_ || headlessCopy_.isEmpty())
        return;
    SaveAsLines(fileName, WrapAndEncode(converter_->ContentToExportHTML(headlessCopy_, pictures)),
                false);
}

void TVeyEditor::SaveContentToStream(QIODevice* stream) {
    if (!stream)
        return;
    if (headless_) {
        // joinedContent_ comes from LoadFromHTMLParts or LoadFromHTMLWithPictures. Content given
        // through LoadFromHTML lies in headlessCopy_ and is not written here.
        if (!joinedContent_.isEmpty())
            WriteContent(*stream, joinedContent_);
        return;
    }
    if (HasView())
        WriteContent(*stream, ViewContent(nullptr));
}

// The view is asked first, then an imported file, then the headless text. If none of them applies,
// text keeps what the caller put in.
void TVeyEditor::GetPlainText(QString& text) {
    if (HasView()) {
        view_->GetPlainText(text, false);
        text = TJebHTMLAnalysis::EncodeEntities(text);
        if (sourceCurrent_)
            text = converter_->GetPlainText(text);
        return;
    }
    if (fileLoaded_)
        text = filePlainText_;
    else if (headless_ && !joinedPlainText_.isEmpty())
        text = joinedPlainText_;
}

void TVeyEditor::SaveContentToImage(const QString& fileName, int32_t width, uint8_t& result,
                                    bool flag) {
    // This is the answer for a missing view, and it also stands when the UI thread does not start
    // the job in time.
    result = 2;
    if (!HasView())
        return;
    // The page lives on the UI thread; the view's own wait for the page is
    // bounded, and so is this one around it.
    int32_t answer = 2;
    const IPtr<IJovEditor> keep(this);
    // The limit is twice the usual one, 60000 ms. answer is captured by reference and stays valid
    // because a job that has begun is waited for.
    if (!VeyRunOnUIThread([&] { view_->SaveContentToImage(fileName, width, answer, flag ? 2 : 1); },
                          2 * kUIWaitMs))
        qCWarning(lcFenwyr, "The UI thread did not render the article in time");
    result = static_cast<uint8_t>(answer);
}

void TVeyEditor::SaveTextToStream(QIODevice*) {}

void TVeyEditor::GetDocumentText(QString& text) {
    if (!HasView())
        return;
    view_->GetDocumentText(text);
    if (sourceCurrent_)
        text = converter_->GetPlainText(text);
}

void TVeyEditor::LoadFromStream(QIODevice* stream, bool) {
    if (!stream)
        return;
    if (!stream->isOpen() && !stream->open(QIODevice::ReadOnly))
        return;
    // The stream is read from the start whatever its position, which is then put back for the
    // caller.
    const qint64 at = stream->pos();
    stream->seek(0);
    const QByteArray bytes = stream->readAll();
    stream->seek(at);
    LoadFromHTML(DecodeContentBytes(bytes));
}

void TVeyEditor::LoadFromHTML(const QString& html) {
    // Kept in every case: it fills a view shown later and feeds ExportToFile when there is no
    // view. headlessCopy_ is set only while headless, for the publish and export methods.
    lastContent_ = html;
    if (headless_)
        headlessCopy_ = html;
    LoadIntoView(html);
}

void TVeyEditor::Clear() {
    if (HasView())
        view_->LoadHTML(QString());
}

void TVeyEditor::LoadFromHTMLParts(const QString& introFile, const QString& moreFile,
                                   const TJovArticlePictureArray&) {
    // Both files must exist; a missing one leaves the earlier joined content as it was.
    if (!headless_ || !QFileInfo::exists(introFile) || !QFileInfo::exists(moreFile))
        return;
    if (temp_.IntroElement.isEmpty())
        temp_.IntroElement =
            QStringLiteral("<img id=\"%1\" unselectable=\"on\" src=\"%2\" alt=\"Intro Flag\" />")
                .arg(QStringLiteral("introflagshow"), QStringLiteral("[JEBTAG_INTROFLAG]"));
    const QString first = converter_->ExtractBody(VeyReadHTMLFileText(introFile), true);
    const QString second = converter_->ExtractBody(VeyReadHTMLFileText(moreFile), true);
    // The intro element goes between the two bodies, so the join can later be split at the same
    // place.
    const QString joined =
        QStringLiteral("<HTML><BODY>%1</BODY></HTML>").arg(first + temp_.IntroElement + second);
    converter_->GetTextAndPlainText(joined, joinedContent_, joinedPlainText_);
}

void TVeyEditor::LoadFromHTMLWithPictures(const QString& fileName, const TJovArticlePictureArray&) {
    if (!headless_ || !QFileInfo::exists(fileName))
        return;
    converter_->GetTextAndPlainText(VeyReadHTMLFileText(fileName), joinedContent_,
                                    joinedPlainText_);
}

// Kind 2 reads plain text and kind 4 an HTML file; other kinds return false without touching a
// view. A missing file is treated like an empty one.
bool TVeyEditor::ImportFile(const QString& fileName, uint8_t kind, bool clearFirst) {
    QString text;
    if (QFileInfo::exists(fileName)) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly)) {
            text = DecodeUndeclaredText(file.readAll());
        }
    }
    fileHTML_ = text;
    if (kind == 2)
        converter_->PlainTextToHTML(text, fileHTML_, filePlainText_);
    else if (kind == 4)
        converter_->LoadHTMLFile(fileName, text, fileHTML_, filePlainText_);
    if (kind != 2 && kind != 4)
        return false;
    bool ok = true;
    if (!HasView()) {
        // Without a view the converted text waits in the file fields, where SaveToStream and
        // GetPlainText look for it.
        fileLoaded_ = true;
    } else if (designCurrent_) {
        // With the design view current the text goes straight in. With the source view current it
        // is put into the design view instead, if that one exists.
        ok = view_->InsertHTML(fileHTML_, clearFirst);
    } else if (const IPtr<IVeyEditorAdapter> design = adapter_->GetDesignView(); design) {
        if (clearFirst)
            ok = design->InsertHTML(fileHTML_, clearFirst);
        else
            design->InsertTextLine(fileHTML_, true, true);
    }
    // The host is told of the change even when the import only filled the fields.
    if (ok)
        FireChange();
    return ok;
}

// Kind 2 writes plain text and other kinds write HTML, with kind 5 adding a head with the title.
// Without a view the last loaded content is exported, and with neither nothing is written.
bool TVeyEditor::ExportToFile(const QString& fileName, uint8_t kind, bool selectionOnly,
                              const QString& title) {
    QString text;
    if (HasView()) {
        if (designCurrent_) {
            if (kind == 2)
                view_->GetPlainText(text, selectionOnly);
            else
                view_->GetHTML(text, selectionOnly);
        } else {
            // Source text is first brought into design form, so both views lead to the same kind
            // of HTML or text.
            text = converter_->SourceToDesignHTML(ViewHTML(selectionOnly));
            if (kind == 2)
                text = converter_->GetDocumentText(text);
        }
    } else if (!lastContent_.isEmpty()) {
        text = converter_->ContentToDesignHTML(lastContent_);
        if (kind == 2)
            text = converter_->GetDocumentText(text);
    } else {
        return false;
    }
    if (kind == 5)
        text = QStringLiteral(
                   "<HEAD><META content=\"text/html; charset=utf-8\" "
                   "http-equiv=Content-Type>\r\n<TITLE>%1</TITLE></HEAD>")
                   .arg(title) +
               text;
    // Plain text goes out in the system code page. HTML is written as UTF-8, which agrees with the
    // charset that kind 5 declares.
    return SaveAsLines(fileName, text, kind == 2);
}

// --- Options and fonts -------------------------------------------------------

void TVeyEditor::GetEditorOptions(TJovEditorOptionsRec& options) {
    options = options_;
}

void TVeyEditor::SetEditorOptions(const TJovEditorOptionsRec& options) {
    options_ = options;
    // Before a view is shown the field is enough, since HandSettingsToViews passes it on later.
    if (shown_)
        adapter_->SetEditorOptions(options);
}

void TVeyEditor::GetDefaultFont(TJovDefaultFontRec& font) {
    // The stored font goes in first and stands as the answer until a view can give its own.
    font = font_;
    if (HasView())
        view_->GetDefaultFont(font);
}

void TVeyEditor::SetDefaultFont(const TJovDefaultFontRec& font) {
    font_ = font;
    // The converter needs the font even without a view, because headless conversions use it too.
    converter_->SetDefaultFont(font);
    if (!shown_)
        return;
    adapter_->SetDefaultFont(font);
    if (HasView())
        view_->ReloadDocument();
}

QIODevice* TVeyEditor::GetIntroImageStream() {
    return &introImage_;
}

void TVeyEditor::SetIntroImageStream(QIODevice* stream) {
    // A null stream, or one that cannot be opened, leaves bytes empty and so clears the picture.
    QByteArray bytes;
    if (stream && (stream->isOpen() || stream->open(QIODevice::ReadOnly))) {
        const qint64 at = stream->pos();
        stream->seek(0);
        bytes = stream->readAll();
        stream->seek(at);
    }
    // Closed only after the reading is done, so the buffer from GetIntroImageStream may itself be
    // passed in. The new picture reaches a file when WriteIntroImage next runs.
    introImage_.close();
    introImage_.setData(bytes);
}

void TVeyEditor::SetEmoticonAutoReplace(bool value) {
    // Stored in the options record as well, so GetEditorOptions reports it and a view made later
    // receives it.
    options_.EmoticonAutoReplace = value ? 1 : 0;
    if (shown_)
        adapter_->SetEmoticonAutoReplace(value);
}

void TVeyEditor::SetCtrlClickLinks(bool value) {
    options_.CtrlClickLinks = value ? 1 : 0;
    if (shown_)
        adapter_->SetLinksNeedCtrl(value);
}

void TVeyEditor::SetShowBookmarks(bool value) {
    // Only stored; unlike the two setters above, nothing is sent to a shown view here.
    options_.ShowBookmarks = value ? 1 : 0;
}

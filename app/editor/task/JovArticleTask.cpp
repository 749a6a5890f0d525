/*
 * Joins one article's properties with the editor that shows them, a rich-text or an HTML one
 * chosen by article type. Initialize makes the properties, CreateEditor makes and wires the
 * editor, and later calls reach it through Editor(), which throws while there is none. Content
 * moves between the two as a stream; picture records are completed from the article's list and the
 * photo store. Editor events go through ConnectEditor to the handlers set by the host. Loading and
 * publishing may be called from other threads, so their steps run through
 * TKibArticleTaskThreadSafe, with an export lock for rich text.
 */
#include "JovArticleTask.h"

#include "DateTime.h"
#include "DunmereIntf.h"
#include "EskrowIntf.h"
#include "Exception.h"
#include "HolvaneIntf.h"
#include "JovArticleTaskItems.h"
#include "JovArticleTaskPreview.h"
#include "JovArticleTaskProperties.h"
#include "JovArticleTaskWordCounter.h"
#include "JovPropertiesOnUIThread.h"
#include "JovTaskUtils.h"
#include "JovWordCountDialogFactory.h"
#include "KibArticleTaskThreadSafe.h"
#include "KibLibraryGetters.h"
#include "KibSpellCheckIntf.h"
#include "LannixArticleIntf.h"
#include "LannixIntf.h"
#include "LannixOptionsIntf.h"
#include "LannixPhotoIntf.h"
#include "TaskLog.h"
#include "VeyGraphicsIntf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

// 0 and 50 count as rich text for file filters and edit modes, 1 and 51 as HTML. The content of 50
// is HTML, though, so EditorTypeOf turns it into 51 and the HTML editor serves it; SaveArticle
// stores both 50 and 51 as 1.
constexpr uint8_t kTypeRichText = 0;
constexpr uint8_t kTypeHTML = 1;
constexpr uint8_t kTypeRichTextStoredAsHTML = 50;
constexpr uint8_t kTypeHTMLFurther = 51;

// The same numbers are passed to the editor's IsAvailable and matched against the "Tag" property
// of the host's panels in ContainerOf, so the three sides must agree.
constexpr uint8_t kViewEdit = 1;
constexpr uint8_t kViewPrintPreview = 2;
constexpr uint8_t kViewBrowser = 3;
constexpr uint8_t kViewSource = 4;

// Filled in by SaveToHTMLFile, in the built-in page as well as in a template file of the caller's.
const QString kTitlePlaceholder = QStringLiteral("{[jeb_title]}");
const QString kContentPlaceholder = QStringLiteral("{[jeb_content]}");

// Guards the factory below, which is shared by the tasks of the whole program.
std::mutex factoryMutex;
TJovHTMLEditorFactory htmlEditorFactory;

// Content stored as HTML is HTML: the HTML editor serves it, whatever the
// further kind said.
uint8_t EditorTypeOf(uint8_t type) {
    return type == kTypeRichTextStoredAsHTML ? kTypeHTMLFurther : type;
}

bool IsRichText(uint8_t type) {
    return type == kTypeRichText || type == kTypeRichTextStoredAsHTML;
}

bool IsHTML(uint8_t type) {
    return type == kTypeHTML || type == kTypeHTMLFurther;
}

// A factory set through SetHTMLEditorFactory goes first; it is copied under the lock and called
// outside it, so it may set a factory itself. Otherwise the editor comes from the library and is
// initialized here. The result can be null, and CreateEditor allows for that.
IPtr<IJovEditor> MakeHTMLEditor(const TJovCreateInfoRec& info, IHolvane* system) {
    TJovHTMLEditorFactory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = htmlEditorFactory;
    }
    if (factory)
        return factory(info);
    // A view asks for the spelling service when it is made, so the service
    // comes first; the Spell Check command and the underlining need it.
    IPtr<IKibSpellCheck> spelling;
    // Spelling is optional: a library that does not give the service costs a warning, and the
    // editor is still made.
    try {
        BindLibraryInterface(spelling, QStringLiteral("Fenwyr.dll"),
                             QStringLiteral("EnableHTMLSpellCheck"), IKibSpellCheck::IID);
    } catch (const std::exception& error) {
        qCWarning(lcEditorTask) << "No spelling service:" << error.what();
    }
    if (!spelling)
        qCWarning(lcEditorTask) << "The HTML editor runs without its spelling service";
    // The user's own dictionary and the options live in the user's data folder.
    if (spelling && system) {
        QString folder;
        system->GetAppDataFolder(folder);
        if (!folder.isEmpty())
            spelling->SetAppDataPath(folder);
    }
    IPtr<IJovEditor> editor;
    BindLibraryInterface(editor, QStringLiteral("Fenwyr.dll"), QStringLiteral("GetHTMLEditor"),
                         IID_IJovEditor);
    // An editor from the library gets its creation record here, whereas a factory takes the record
    // as its argument.
    if (editor)
        editor->Initialize(info);
    return editor;
}

// Caret context kinds keep 1 to 7; the top bit is a flag of the editor's.
uint8_t ContextKind(uint8_t kind) {
    // The mask drops the flag before the range is checked: 0x83 becomes 3, while 8 and a bare 0x80
    // become 0.
    const uint8_t plain = kind & 0x7F;
    return plain >= 1 && plain <= 7 ? plain : 0;
}

// Drops the three-byte mark that WriteUtf8 puts in front of its files; a file without it is read
// as it is. A file that cannot be opened throws.
QString ReadUtf8(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// Replaces an existing file, which SaveToHTMLFile relies on when it writes the finished page over
// the editor's raw export.
void WriteUtf8(const QString& fileName, const QString& text) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create file \"%1\"").arg(fileName));
    file.write("\xEF\xBB\xBF");
    file.write(text.toUtf8());
}

// The part between the body tags; the whole text when there are none.
QString BodyOf(const QString& html) {
    QString body = html;
    const qsizetype open = body.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (open >= 0) {
        // The opening tag may carry attributes, so the body starts after the next closing bracket.
        // A text that ends inside the tag has no body and gives an empty string.
        const qsizetype end = body.indexOf(QLatin1Char('>'), open);
        body = end < 0 ? QString() : body.mid(end + 1);
    }
    // Searched in what is left after the opening tag was cut off; without a closing tag the body
    // runs to the end of the text.
    const qsizetype close = body.indexOf(QLatin1String("</body>"), 0, Qt::CaseInsensitive);
    if (close >= 0)
        body.truncate(close);
    return body;
}

// The lowest byte is red and the third one blue, so the bytes come out in the reverse of their
// hexadecimal notation: 0xFF8000 gives #0080ff.
QString HtmlColor(int32_t color) {
    return QString::asprintf("#%.2x%.2x%.2x", color & 0xFF, (color >> 8) & 0xFF,
                             (color >> 16) & 0xFF);
}

// The numbered markers take font name, size and colour here. The title and content placeholders
// have another form, so they pass through untouched and wait for SaveToHTMLFile.
QString BuiltInPage(const TJovDefaultFontInfoRec& font) {
    return QStringLiteral(
               "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
               "<style TYPE=\"text/css\">body {BORDER-TOP-STYLE: none; BORDER-RIGHT-STYLE: none; "
               "BORDER-LEFT-STYLE: none; BORDER-BOTTOM-STYLE: none; WORD-WRAP: break-word; "
               "font-family: \"%1\"; font-size: %2pt; color: %3}</style>\r\n"
               "</head>\r\n<body>\r\n<font size=\"4\"><b>{[jeb_title]}</b></font><br /><br />\r\n"
               "<div>{[jeb_content]}</div>\r\n</body>\r\n</html>\r\n")
        .arg(font.Name)
        .arg(font.Size)
        .arg(HtmlColor(font.Color));
}

// Sets the commands 0 to 47, for views that show the article without editing it. A command
// numbered 48 or higher stays enabled there.
TKibEditorCommandSet PreviewDisabledCommands() {
    TKibEditorCommandSet set;
    for (int i = 0; i < 48; ++i)
        set.set(i);
    return set;
}

// Gives the first entry for the mode, or nothing, in which case GetSupportedEditModes uses empty
// command sets.
std::optional<TKibSupportedEditModeInfoRec> EditorMode(const TKibSupportedEditModeInfoArray& modes,
                                                       uint8_t mode) {
    for (const auto& entry : modes)
        if (entry.Mode == mode)
            return entry;
    return std::nullopt;
}

// Runs a blog-side step on the UI thread; rich-text ones one at a time.
void RunBlogStep(bool exportLock, const std::function<void()>& step) {
    // The lock is taken on the calling thread before the step is handed over and is held until Run
    // returns. Rich-text steps thus wait for one another, while HTML steps do not wait for the
    // lock.
    auto& threadSafe = TKibArticleTaskThreadSafe::Instance();
    if (!exportLock) {
        threadSafe.Run(step);
        return;
    }
    TKibExportLock lock;
    threadSafe.Run(step);
}

}  // namespace

TJovArticleTask::TJovArticleTask() = default;

TJovArticleTask::~TJovArticleTask() {
    // An exception leaving a destructor would end the program, so a failed release is logged here
    // instead.
    try {
        // A worker may drop the last reference; editors and panes go on the UI thread.
        TKibArticleTaskThreadSafe::Instance().Run([this] {
            // The pane and the editors go first, then the properties, from which the editors'
            // handlers read the article id.
            preview_.reset();
            ReleaseRichEditor();
            ReleaseEditor(1);
            properties_ = nullptr;
        });
    } catch (...) {
        qCWarning(lcEditorTask) << "Releasing the editors of a task failed:"
                                << CurrentExceptionText();
    }
}

// Returns the factory that was set before, so a caller can put it back later. An empty factory
// brings back the library's editor.
TJovHTMLEditorFactory TJovArticleTask::SetHTMLEditorFactory(TJovHTMLEditorFactory factory) {
    std::lock_guard lock(factoryMutex);
    return std::exchange(htmlEditorFactory, std::move(factory));
}

// Goes by the last suffix without regard to case: "notes.v2.RTF" is 3. An unknown or missing
// suffix is 0, and ImportFile passes that on to the editor.
uint8_t TJovArticleTask::GetFileKind(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("jebdoc"))
        return 1;
    if (suffix == QLatin1String("txt"))
        return 2;
    if (suffix == QLatin1String("rtf"))
        return 3;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return 4;
    return 0;
}

// filterIndex counts from 1 and follows the order of the entries in GetExportFilter, so the tables
// and those filter texts must change together. For rich text, index 5, HTML with CSS, gives 6; for
// HTML, index 2 gives 5. An index outside the table or another article type gives 0.
uint8_t TJovArticleTask::MapExportKind(uint8_t articleType, int32_t filterIndex) {
    static constexpr uint8_t richText[] = {1, 4, 3, 2, 6, 5};
    static constexpr uint8_t html[] = {2, 5};
    if (IsRichText(articleType))
        return filterIndex >= 1 && filterIndex <= 6 ? richText[filterIndex - 1] : 0;
    if (IsHTML(articleType))
        return filterIndex >= 1 && filterIndex <= 2 ? html[filterIndex - 1] : 0;
    return 0;
}

QString TJovArticleTask::PngNameFor(const QString& fileName) {
    // Only a point in the file's own name starts an extension.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // Compared with the last slash, so "D:/my.pics/photo" becomes "D:/my.pics/photo.png" and
    // "D:/my.pics/photo.bmp" gets the same name. Without slash and point both searches give -1 and
    // the ending is appended.
    const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
    if (point <= slash)
        return fileName + QStringLiteral(".png");
    return fileName.left(point) + QStringLiteral(".png");
}

// ---- core ----

IJovArticleTaskProperties& TJovArticleTask::Properties() {
    // The properties exist from Initialize on; a call before that gets this exception instead of a
    // null pointer.
    if (!properties_)
        throw Exception(QStringLiteral("TJovArticleTask: the task is not initialized"));
    return *properties_;
}

uint8_t TJovArticleTask::ArticleType() {
    // Before Initialize the type counts as rich text, so GetCurrentEditor can be asked at that
    // stage without an exception.
    return properties_ ? properties_->GetArticleType() : kTypeRichText;
}

// Run returns after the call is done, which is why the local variable can be filled by reference
// and read right after it.
uint8_t TJovArticleTask::BlogArticleType() {
    uint8_t type = kTypeRichText;
    TKibArticleTaskThreadSafe::Instance().Run([&] { type = ArticleType(); });
    return type;
}

int32_t TJovArticleTask::ArticleId() {
    return properties_ ? properties_->GetArticleId() : 0;
}

IPtr<IJovEditor> TJovArticleTask::GetCurrentEditor() {
    // May be null, also for a known type, as it gives the kept editor and makes none. The types 1,
    // 50 and 51 share the HTML editor; the test for rich text is for 0 alone because the content
    // of 50 is HTML.
    const uint8_t type = ArticleType();
    if (type == kTypeRichText)
        return richEditor_;
    if (type == kTypeHTML || type == kTypeRichTextStoredAsHTML || type == kTypeHTMLFurther)
        return htmlEditor_;
    return nullptr;
}

IJovEditor& TJovArticleTask::Editor() {
    // The pointer returned here is a temporary, but the member behind it keeps the editor alive.
    // The reference is therefore good until that editor is released, and must not be kept across
    // ReleaseEditor.
    IJovEditor* editor = GetCurrentEditor().get();
    if (!editor)
        throw Exception(
            QStringLiteral("TJovArticleTask: no editor for article type %1").arg(ArticleType()));
    return *editor;
}

IJovEditor& TJovArticleTask::EditorOfKind(uint8_t articleType) {
    // Makes the editor on first use and keeps one that is already there. The type is set in both
    // cases, since Editor() chooses by it: with an HTML editor kept from before and a rich-text
    // article type left in the properties, it would otherwise return the wrong one.
    const uint8_t type = EditorTypeOf(articleType);
    const IPtr<IJovEditor>& kept = type == kTypeRichText ? richEditor_ : htmlEditor_;
    if (!kept)
        CreateEditor(type);
    Properties().SetArticleType(type);
    return Editor();
}

// Has to come before calls that need the properties. The token is attached to the database task
// before the properties are made on top of it; a refusal is logged and does not stop the set-up.
void TJovArticleTask::Initialize(const TJovDBAuthenticateToken& token, uint8_t /*mode*/) {
    token_ = token;
    managerKey_ = 0;
    GetDBTask(dbTask_);
    if (dbTask_ && dbTask_->AttachToken(token_) != 0)
        qCWarning(lcEditorTask) << "The database task layer refused the sign-in token";
    GetTidyProcess(tidy_);
    GetHTMLTask(htmlTask_);
    GetSystemService(systemService_);
    // The photo task is needed just long enough to hand over the graphics service. graphics_ can
    // stay null, so the picture methods test it before use.
    IPtr<IEskrow> pictures;
    GetPhotoEditorTask(pictures);
    if (pictures)
        pictures->GetGraphics(graphics_.put());
    // The root is signed in now; the properties work through it.
    properties_ = dbTask_ ? MakeInterfaced<TJovArticleTaskProperties>(dbTask_)
                          : MakeInterfaced<TJovArticleTaskProperties>(token_);
}

// The leading colons call the global function of this name; without them the method would call
// itself.
void TJovArticleTask::PrepareHTMLEditor() {
    ::PrepareHTMLEditor();
}

// The panels are found later by their "Tag" property, so their order in the list matters only when
// two carry the same one.
void TJovArticleTask::SetContainerList(const TJovContainerListArray& containers) {
    containers_ = containers;
}

void TJovArticleTask::NotifyWindowClosed() {
    if (OnWindowClosed_)
        OnWindowClosed_(managerKey_);
}

// The colours are kept as well as applied, because SetViewMode needs them when it opens the source
// view later. The options are read first and written back whole, so the others keep their values.
void TJovArticleTask::SetEditorColors(int32_t first, int32_t second, int32_t third) {
    color1_ = first;
    color2_ = second;
    color3_ = third;
    const IPtr<IJovEditor> editor = GetCurrentEditor();
    if (!editor)
        return;
    TJovEditorOptionsRec options;
    editor->GetEditorOptions(options);
    options.SourceOptions.Gutter.Color = first;
    options.SourceOptions.Gutter.BorderColor = second;
    options.SourceOptions.Gutter.Font.Color = third;
    editor->SetEditorOptions(options);
}

void TJovArticleTask::Finalize() {}

// Makes the editor for the type if it is not there yet, then puts it into edit mode and wires its
// events, which also happens for an editor kept from before. The type is set first because
// GetCurrentEditor chooses by it.
void TJovArticleTask::CreateEditor(uint8_t articleType) {
    const uint8_t type = EditorTypeOf(articleType);
    Properties().SetArticleType(type);
    QBuffer content;
    content.open(QIODevice::ReadWrite);
    if (OnPrepareEditorContent_)
        OnPrepareEditorContent_(&content);
    // The host has written from the start to the end of the buffer; without the rewind the editor
    // would find nothing to read. The buffer is a local, so the editor must read it during
    // creation.
    content.seek(0);
    TJovCreateInfoRec info;
    info.DefaultFont = defaultFont_;
    info.IntroImageStream = &content;
    // The rich-text editor is made through the shared registry, whose key is needed later to show
    // its view and to take it out again.
    if (type == kTypeRichText && !richEditor_)
        editorKey_ = TKibArticleTaskThreadSafe::Instance().CreateEditor(info, richEditor_);
    else if (type == kTypeHTMLFurther || type == kTypeHTML) {
        if (!htmlEditor_)
            htmlEditor_ = MakeHTMLEditor(info, systemService_.get());
    }
    const IPtr<IJovEditor> editor = GetCurrentEditor();
    if (!editor)
        return;
    editor->SetEditMode(true);
    ConnectEditor(*editor);
}

// Kind 0 starts an article on the given date, kinds 1 to 3 one in the given collection; a higher
// kind makes just the editor.
void TJovArticleTask::NewDocument(uint8_t documentKind, uint8_t articleType, int32_t collectionId,
                                  TDateTime entryDate) {
    CreateEditor(articleType);
    if (documentKind == 0)
        Properties().NewArticleOnDate(entryDate);
    else if (documentKind <= 3)
        Properties().NewArticle(collectionId);
    // Set once more after the new article has begun, so the type asked for stands whatever that
    // step left behind.
    Properties().SetArticleType(EditorTypeOf(articleType));
}

void TJovArticleTask::LoadArticle(int32_t articleId) {
    // The blog library loads the articles it publishes from its threads.
    TKibArticleTaskThreadSafe::Instance().Run([&] {
        // The properties come first, as the type read with the article decides which editor is
        // made. The content is not put into the editor here; LoadContent and LoadAndPrintDocument
        // do that.
        Properties().LoadArticle(articleId);
        CreateEditor(Properties().GetArticleType());
    });
}

// Opens the edit view before the content goes in and sets the read-only state last. The stream is
// shared with earlier readers, so its position is put back to the start.
void TJovArticleTask::LoadContent(bool editable) {
    SetViewMode(kViewEdit);
    IJovEditor& editor = Editor();
    QIODevice* content = Properties().GetContentStream();
    if (content)
        content->seek(0);
    editor.LoadFromStream(content, editable);
    editor.SetReadOnly(!editable);
}

// Carries text, pictures and plain text from the editor to the properties; nothing reaches the
// database before SaveArticle.
void TJovArticleTask::SaveContent() {
    IJovEditor& editor = Editor();
    if (QIODevice* content = Properties().GetContentStream())
        content->seek(0);
    auto stream = std::make_unique<QBuffer>();
    stream->open(QIODevice::ReadWrite);
    TJovContentSaveInfoRec info;
    info.Stream = stream.get();
    editor.SaveToStream(info);
    // The list comes from the save itself and replaces the one in the properties, so SaveArticle
    // runs StoreKeyedPictures after this.
    Properties().SetPictures(info.Pictures);
    // Rewound before ownership passes to the properties; info.Stream is a plain pointer to the
    // same buffer and is not used after this.
    stream->seek(0);
    Properties().SetContentStream(std::move(stream));
    QString text;
    editor.GetPlainText(text);
    Properties().SetPlainText(text);
}

// The order is fixed: the editor's content, then the photo ids for its pictures, then the save
// itself. False means that the properties refused to save, with the reason in the log.
bool TJovArticleTask::SaveArticle() {
    SaveContent();
    StoreKeyedPictures();
    IJovArticleTaskProperties& properties = Properties();
    const uint8_t type = properties.GetArticleType();
    // Further kinds are stored as HTML; the editor stays the one serving them.
    if (type == kTypeRichTextStoredAsHTML || type == kTypeHTMLFurther)
        properties.SetArticleType(kTypeHTML);
    QString error;
    const bool saved = properties.Save(error);
    if (!saved)
        qCWarning(lcEditorTask) << "An article could not be saved:" << error;
    // Put back after a failed save too. An article of type 51 is stored as 1 and is 51 again when
    // this returns.
    if (type == kTypeRichTextStoredAsHTML || type == kTypeHTMLFurther)
        properties.SetArticleType(type);
    return saved;
}

// A handler set by the host replaces the task's own reload, and its answer is passed on; without
// one the answer is 0.
int32_t TJovArticleTask::ReloadPostProperties() {
    if (OnReloadPostProperties_)
        return OnReloadPostProperties_();
    Properties().ReloadPostProperties();
    return 0;
}

void TJovArticleTask::CreateDefaultEditor() {
    CreateEditor(kTypeRichText);
}

void TJovArticleTask::ReleaseRichEditor() {
    if (!richEditor_)
        return;
    // The registry never outlives the task's hold on the editor.
    if (editorKey_ != 0)
        TKibArticleTaskThreadSafe::Instance().RemoveEditor(editorKey_);
    editorKey_ = 0;
    // Moved out first, so the member is already empty while the handlers are cleared and the last
    // reference goes. GetCurrentEditor then gives null instead of an editor on its way out.
    const IPtr<IJovEditor> editor = std::move(richEditor_);
    DisconnectEditor(*editor);
}

// The number names the editor, not the article type: 0 is the rich-text editor, 1 the HTML one,
// other values do nothing. Releasing an editor that is not there does nothing either.
void TJovArticleTask::ReleaseEditor(uint8_t kind) {
    if (kind == 0) {
        ReleaseRichEditor();
        return;
    }
    if (kind != 1 || !htmlEditor_)
        return;
    const IPtr<IJovEditor> editor = std::move(htmlEditor_);
    DisconnectEditor(*editor);
}

// Numbered one higher than by the editor itself: its 0 is 1 here.
int32_t TJovArticleTask::GetEditorType() {
    return Editor().GetEditorType() + 1;
}

// Reads the current options, changes one and writes the record back; writing a fresh record would
// reset the others. SetSourceWordWrap works the same way.
void TJovArticleTask::SetEditorFont(const TJovFontInfoRec& font) {
    IJovEditor& editor = Editor();
    TJovEditorOptionsRec options;
    editor.GetEditorOptions(options);
    options.SourceOptions.Font = font;
    editor.SetEditorOptions(options);
}

void TJovArticleTask::SetSourceWordWrap(bool value) {
    IJovEditor& editor = Editor();
    TJovEditorOptionsRec options;
    editor.GetEditorOptions(options);
    options.SourceOptions.WordWrap = value ? 1 : 0;
    editor.SetEditorOptions(options);
}

// Kept even without an editor, since CreateEditor hands it to the one made later. The host is told
// after the current editor has it.
void TJovArticleTask::SetDefaultFont(const TJovDefaultFontRec& font) {
    defaultFont_ = font;
    if (const IPtr<IJovEditor> editor = GetCurrentEditor())
        editor->SetDefaultFont(defaultFont_);
    if (OnDefaultFontChange_)
        OnDefaultFontChange_(defaultFont_);
}

// An empty name asks for the default font, and that is the stored one, not the one shown.
void TJovArticleTask::SetFontName(const QString& name) {
    Editor().SetFontName(name.isEmpty() ? defaultFont_.StoredFont.Name : name);
}

void TJovArticleTask::Reserved37() {}
void TJovArticleTask::Reserved151() {}
void TJovArticleTask::Reserved156() {}

void TJovArticleTask::ShowEditor() {
    if (OnShowEditor_)
        OnShowEditor_();
}

void TJovArticleTask::CloseEditor(bool withoutAsking) {
    if (OnCloseEditor_)
        OnCloseEditor_(withoutAsking);
}

int32_t TJovArticleTask::GetManagerKey() {
    return managerKey_;
}

void TJovArticleTask::SetManagerKey(int32_t key) {
    managerKey_ = key;
}

// The calling thread decides at the moment of the call: the UI thread gets the properties
// themselves, another thread a wrapper around them. A pointer fetched on the UI thread is thus the
// direct one and not meant to be passed to a worker.
void TJovArticleTask::GetProperties(IPtr<IJovArticleTaskProperties>& properties) {
    // The blog library reads them from its own threads.
    if (properties_ && QThread::currentThread() != qApp->thread())
        properties =
            IPtr<IJovArticleTaskProperties>(MakeInterfaced<TJovPropertiesOnUIThread>(properties_));
    else
        properties = properties_;
}

void TJovArticleTask::GetArticleInfo(TJovArticleInfoRec& info) {
    info = Properties().GetArticleInfo();
}

// The focus follows, so that typing goes on at the bookmark.
void TJovArticleTask::GoToBookmark(const QString& name) {
    Editor().GoToBookmark(name);
    SetFocus();
}

void TJovArticleTask::GetEmoticonImages(uint8_t kind, QList<TJebIGVImagesRec>& images) {
    if (OnGetEmoticonImages_)
        OnGetEmoticonImages_(kind, images);
}

void TJovArticleTask::AddTag(const QString& name) {
    if (OnAddTag_)
        OnAddTag_(name);
}

void TJovArticleTask::DeleteTag(const QString& name) {
    if (OnDeleteTag_)
        OnDeleteTag_(name);
}

// ---- events ----

void TJovArticleTask::MarkDefaultFont(TJovFontInfoRec& font) const {
    // Name and size are judged apart and against the stored default font, so a text can have the
    // default name with a size of its own.
    font.IsDefaultName = font.Name == defaultFont_.StoredFont.Name ? 1 : 0;
    font.IsDefaultSize = font.Size == defaultFont_.StoredFont.Size ? 1 : 0;
}

// The handlers capture this and look up the host's handler when they are called, so the host may
// set or change one before or after the editor is made. Without a host handler the editor's values
// stay as they were passed. Each event wired here needs its line in DisconnectEditor.
void TJovArticleTask::ConnectEditor(IJovEditor& editor) {
    editor.SetOnCaretMove([this](TJovCaretPosRec& position) {
        if (!OnCaretMove_)
            return;
        // The host gets a copy, so what it changes in the record does not reach the editor's caret
        // position.
        TJovTaskCaretPosRec copy{position.Line, position.Column, position.ListKind};
        OnCaretMove_(copy);
    });
    editor.SetOnFontChange([this](TJovFontInfoRec& font) {
        if (!OnFontChange_)
            return;
        // The default marks are set before the host sees the font, as it cannot work them out
        // without the default font kept here.
        MarkDefaultFont(font);
        OnFontChange_(font);
    });
    editor.SetOnParagraphChange([this](uint8_t& alignment) {
        if (OnAlignmentChange_)
            OnAlignmentChange_(alignment);
    });
    editor.SetOnGetPictureById([this](int32_t key, bool& found, TJovArticlePictureRec& picture) {
        if (OnGetPictureById_)
            OnGetPictureById_(ArticleId(), key, found, picture);
    });
    editor.SetOnGetPictureBySource(
        [this](const QString& source, int32_t, TJovArticlePictureRec& picture, bool& found) {
            if (OnGetPictureFile_)
                OnGetPictureFile_(ArticleId(), source, picture, found, 1);
        });
    editor.SetOnGetPictureByStoreId(
        [this](int32_t storeId, bool& found, TJovArticlePictureRec& picture) {
            if (OnGetAlbumPicture_)
                OnGetAlbumPicture_(ArticleId(), storeId, found, picture);
        });
    editor.SetOnGetPictureByFile([this](const QString& fileName, int32_t& result, int32_t kind,
                                        TJovArticlePictureRec& picture) {
        // The host's answer needs more work before the editor can use it, so this one goes through
        // a method instead of straight to the handler.
        RegisterPictureFile(fileName, result, kind, picture);
    });
    editor.SetOnGetNextPictureNumber([this](int32_t& number) {
        if (OnGetNextPictureNumber_)
            OnGetNextPictureNumber_(number);
    });
    editor.SetOnGetPlaceholderPicture([this](int32_t kind, QString& fileName) {
        if (OnGetPlaceholderPicture_)
            OnGetPlaceholderPicture_(kind, fileName);
    });
    editor.SetOnEmoticonReplaced([this](const QString& shortcut, int32_t kind) {
        if (OnEmoticonReplaced_)
            OnEmoticonReplaced_(shortcut, kind);
    });
    editor.SetOnGetEmoticonByTag([this](const QString& id, IPtr<IJovEmoticonInfo>& emoticon) {
        if (OnGetEmoticonByTag_)
            OnGetEmoticonByTag_(id, emoticon);
    });
    editor.SetOnGetEmoticonURL([this](const QString& id, QString& address) {
        if (OnGetEmoticonURL_)
            OnGetEmoticonURL_(id, address);
    });
    editor.SetOnIsEmoticonShortcut([this](QChar lastTyped, bool& isShortcut) {
        if (OnIsEmoticonShortcut_)
            OnIsEmoticonShortcut_(lastTyped, isShortcut);
    });
    editor.SetOnGetEmoticonByShortcut(
        [this](const QString& text, bool& found, IPtr<IJovEmoticonInfo>& emoticon) {
            if (OnGetEmoticonByShortcut_)
                OnGetEmoticonByShortcut_(text, found, emoticon);
        });
    editor.SetOnChange([this](QObject* sender, int32_t reserved) {
        if (OnChange_)
            OnChange_(sender, reserved);
    });
    editor.SetOnEnter([this] {
        if (OnViewFocus_)
            OnViewFocus_();
    });
    editor.SetOnExit([this](QObject* sender) {
        if (OnViewExit_)
            OnViewExit_(sender);
    });
    editor.SetOnContextMenu([this](uint8_t kind, int32_t x, int32_t y) {
        if (OnContextPopup_)
            OnContextPopup_(ContextKind(kind), x, y);
    });
    editor.SetOnStateChange([this](uint8_t kind) {
        if (OnSelectionKindChange_)
            OnSelectionKindChange_(ContextKind(kind));
    });
    editor.SetOnSourceViewNotify([this](int32_t first, int32_t second) {
        if (OnSourceContextMenu_)
            OnSourceContextMenu_(first, second);
    });
    editor.SetOnLinkHint([this](const QString& address, uint8_t linkKind, bool ctrlClick) {
        if (!OnStatusText_)
            return;
        // Kind 4 links a picture to its original; the fixed text is shown in place of the address.
        OnStatusText_(linkKind == 4 ? QStringLiteral("Link to original picture") : address,
                      ctrlClick);
    });
    editor.SetOnLinkLeave([this] {
        if (OnStatusTextClear_)
            OnStatusTextClear_();
    });
    editor.SetOnSelectionFontChange([this](bool hasSelection, TJovFontInfoRec& font) {
        if (!OnSelectionFontChange_)
            return;
        MarkDefaultFont(font);
        OnSelectionFontChange_(hasSelection, font);
    });
    editor.SetOnGetPictureSize([this](const QString& fileName, int32_t& width, int32_t& height) {
        if (OnGetPictureSize_)
            OnGetPictureSize_(fileName, width, height);
    });
    editor.SetOnFindResult([this](int32_t result) {
        if (OnFindResult_)
            OnFindResult_(result);
    });
    editor.SetOnReplaceResult([this](int32_t count) {
        if (OnReplaceResult_)
            OnReplaceResult_(count);
    });
    editor.SetOnProcessHTML(
        [this](int32_t mode, QString& html, int32_t third) { CleanHTML(mode, html, third); });
    editor.SetOnDropFiles([this](TJovDragDropFilesArray& files) { InsertDroppedFiles(files); });
    editor.SetOnPastePictureFile(
        [this](const QString& fileName, QString& /*result*/) { InsertPastedFile(fileName); });
    editor.SetOnGetPictureFileName([this](const QString& source, QString& fileName) {
        // The editor may ask with an empty name; the source then serves as the file to start from.
        if (fileName.isEmpty())
            fileName = source;
        // Kind 1 converts whatever the format, and -1 for both sides keeps the picture's own size.
        // The name is replaced by that of the PNG file and is empty if the conversion failed.
        DoPictureConvertion(1, fileName, -1, -1);
    });
    editor.SetOnPreviewPageChange([this](int32_t page, int32_t pageCount) {
        if (OnPreviewPageChange_)
            OnPreviewPageChange_(page, pageCount);
    });
    editor.SetOnGetVideoHTML(
        [this](const QString& address, int32_t height, QString& html, int32_t width) {
            // Cleared first, so a missing service or an address with InputKind 0 gives the editor
            // an empty text instead of what the variable held.
            html.clear();
            if (!systemService_)
                return;
            TKibValidateVideoResultRec video;
            systemService_->VideoToEmbedHtml(address, height, width, video);
            if (video.InputKind != 0)
                html = video.EmbedHtml;
        });
}

// Clears the same events in the same order as ConnectEditor sets them. The editor is counted by
// reference and may live on elsewhere; a handler left in it would then call into a task that is
// gone.
void TJovArticleTask::DisconnectEditor(IJovEditor& editor) {
    editor.SetOnCaretMove({});
    editor.SetOnFontChange({});
    editor.SetOnParagraphChange({});
    editor.SetOnGetPictureById({});
    editor.SetOnGetPictureBySource({});
    editor.SetOnGetPictureByStoreId({});
    editor.SetOnGetPictureByFile({});
    editor.SetOnGetNextPictureNumber({});
    editor.SetOnGetPlaceholderPicture({});
    editor.SetOnEmoticonReplaced({});
    editor.SetOnGetEmoticonByTag({});
    editor.SetOnGetEmoticonURL({});
    editor.SetOnIsEmoticonShortcut({});
    editor.SetOnGetEmoticonByShortcut({});
    editor.SetOnChange({});
    editor.SetOnEnter({});
    editor.SetOnExit({});
    editor.SetOnContextMenu({});
    editor.SetOnStateChange({});
    editor.SetOnSourceViewNotify({});
    editor.SetOnLinkHint({});
    editor.SetOnLinkLeave({});
    editor.SetOnSelectionFontChange({});
    editor.SetOnGetPictureSize({});
    editor.SetOnFindResult({});
    editor.SetOnReplaceResult({});
    editor.SetOnProcessHTML({});
    editor.SetOnDropFiles({});
    editor.SetOnPastePictureFile({});
    editor.SetOnGetPictureFileName({});
    editor.SetOnPreviewPageChange({});
    editor.SetOnGetVideoHTML({});
}

void TJovArticleTask::CleanHTML(int32_t mode, QString& html, int32_t third) {
    if (!tidy_)
        return;
    // Mode 0 becomes 1, mode 1 becomes 2 and other modes 0. The third number travels as text,
    // empty for 0: mode 1 with third 7 calls with 2 and "7".
    const uint8_t tidyMode = mode == 0 ? 1 : mode == 1 ? 2 : 0;
    QString kept = third != 0 ? QString::number(third) : QString();
    // Cleaned into a separate string, so the source stays unchanged while the service reads it.
    QString result;
    tidy_->CleanHTML(html, tidyMode, result, kept);
    html = result;
}

// ---- view modes ----

QWidget* TJovArticleTask::ContainerOf(uint8_t mode) const {
    // Null panels are passed over and the first match counts. Without a match the result is null,
    // and it is passed on as the parent of the view.
    for (QWidget* panel : containers_)
        if (panel && panel->property("Tag").toInt() == mode)
            return panel;
    return nullptr;
}

// Opens the view for a mode on first use and tells the host its window handles. The mode is
// recorded at once, so SetFocus and the clipboard methods follow it; if the view already exists
// the method returns there and the host gets no event.
void TJovArticleTask::SetViewMode(uint8_t mode) {
    viewMode_ = mode;
    QWidget* view = nullptr;
    QWidget* second = nullptr;
    QWidget* third = nullptr;
    switch (mode) {
        case kViewEdit: {
            IJovEditor& editor = Editor();
            if (editor.IsAvailable(kViewEdit))
                return;
            view = editor.ShowEditView(ContainerOf(kViewEdit));
            // The stored options are read when the edit view is first opened; later changes come
            // through the three setters for these switches.
            if (dbTask_) {
                IPtr<ILannixOptions> options;
                dbTask_->GetOptions(options.put());
                if (options) {
                    const auto read = [&](const char* code) {
                        // Starts as false, which stands if the read leaves the value alone.
                        bool value = false;
                        TJovExecResultRec result;
                        options->ReadBoolean(QString::fromLatin1(code), value, result, false);
                        return value;
                    };
                    editor.SetEmoticonAutoReplace(read("EMO_AUTO_CHANGE"));
                    editor.SetCtrlClickLinks(read("CTRLLINK"));
                    editor.SetShowBookmarks(read("SHOWBOOKMARK"));
                }
            }
            break;
        }
        case kViewPrintPreview: {
            IJovEditor& editor = Editor();
            if (editor.IsAvailable(kViewPrintPreview))
                return;
            editor.CreatePrintPreview(ContainerOf(kViewPrintPreview));
            view = editor.GetViewHandle();
            break;
        }
        case kViewBrowser: {
            if (preview_)
                return;
            preview_ = JovNewPreviewPane();
            // Without a pane the host is still told of the mode, with null for the view, and the
            // methods that use preview_ test it first.
            if (!preview_) {
                qCDebug(lcEditorTask) << "No browser pane for the preview";
                break;
            }
            preview_->OnContextMenu = [this](int32_t x, int32_t y) {
                if (OnPreviewContextMenu_)
                    OnPreviewContextMenu_(x, y);
            };
            preview_->OnSelectionChange = [this](bool hasSelection, TJovFontInfoRec& font) {
                if (OnPreviewSelectionChange_)
                    OnPreviewSelectionChange_(hasSelection, font);
            };
            preview_->ShowInContainer(ContainerOf(kViewBrowser));
            view = preview_->GetViewHandle();
            break;
        }
        case kViewSource: {
            IJovEditor& editor = Editor();
            if (editor.IsAvailable(kViewSource))
                return;
            // The source view comes together with an edit view, each in the panel of its mode; the
            // source panel is also the host panel. This is the one mode that fills the second and
            // third handle.
            TJovEditViewContainerRec containers;
            containers.EditContainer = ContainerOf(kViewEdit);
            containers.SourceContainer = ContainerOf(kViewSource);
            containers.HostContainer = ContainerOf(kViewSource);
            const TJovEditViewHandlesRec handles = editor.ShowEditViewEx(containers);
            view = handles.EditView;
            second = handles.SourceView;
            third = handles.HostView;
            // A fresh record: every other option goes back to zero.
            TJovEditorOptionsRec options;
            options.SourceOptions.Font.Name = QStringLiteral("Courier New");
            options.SourceOptions.Font.Size = defaultFont_.ShownFont.Size;
            options.SourceOptions.Font.Color = 0;
            options.SourceOptions.Gutter.AutoSize = 1;
            // The gutter takes the colours kept by SetEditorColors, which may have been called
            // long before this view existed.
            options.SourceOptions.Gutter.Color = color1_;
            options.SourceOptions.Gutter.BorderColor = color2_;
            options.SourceOptions.Gutter.Width = 10;
            options.SourceOptions.Gutter.Visible = 1;
            options.SourceOptions.Gutter.Font.Name = defaultFont_.ShownFont.Name;
            options.SourceOptions.Gutter.Font.Size = 10;
            options.SourceOptions.Gutter.Font.Color = color3_;
            editor.SetEditorOptions(options);
            break;
        }
        default:
            break;
    }
    if (OnViewModeChange_)
        OnViewModeChange_(mode, view, second, third);
}

// The view must exist before the editor can switch to it, so it is opened first.
void TJovArticleTask::SwitchViewMode(uint8_t mode) {
    SetViewMode(mode);
    Editor().SetViewMode(mode);
}

// Appends to the caller's list and leaves earlier entries alone. Rich text offers the edit view;
// HTML adds browser preview and source. An article of another type adds nothing, and without an
// editor the call throws.
void TJovArticleTask::GetSupportedEditModes(TJovEditorEditModeArray& modes) {
    const uint8_t type = ArticleType();
    const qsizetype first = modes.size();
    const auto append = [&](uint8_t mode) {
        TJovEditorEditModeRec entry;
        entry.Mode = mode;
        modes.append(entry);
    };
    if (IsRichText(type)) {
        append(kViewEdit);
    } else if (IsHTML(type)) {
        append(kViewEdit);
        append(kViewBrowser);
        append(kViewSource);
    }
    const TKibSupportedEditModeInfoArray editorModes = Editor().GetSupportedEditModes();
    // Starts at the first entry added here, so entries the caller had before keep their captions
    // and commands.
    for (qsizetype i = first; i < modes.size(); ++i) {
        TJovEditorEditModeRec& entry = modes[i];
        entry.ViewHandle = entry.SecondHandle = entry.ThirdHandle = nullptr;
        switch (entry.Mode) {
            case kViewEdit:
            case kViewSource: {
                entry.Caption = entry.Mode == kViewEdit ? QStringLiteral("Entry")
                                                        : QStringLiteral("HTML Source");
                const auto own = EditorMode(editorModes, entry.Mode);
                entry.HiddenCommands = own ? own->HiddenCommands : TKibEditorCommandSet();
                entry.DisabledCommands = own ? own->DisabledCommands : TKibEditorCommandSet();
                break;
            }
            case kViewBrowser: {
                entry.Caption = QStringLiteral("Preview");
                // The preview hides what the edit view hides, but its disabled commands are the
                // fixed set of 0 to 47 and not the editor's.
                const auto edit = EditorMode(editorModes, kViewEdit);
                entry.HiddenCommands = edit ? edit->HiddenCommands : TKibEditorCommandSet();
                entry.DisabledCommands = PreviewDisabledCommands();
                break;
            }
            case kViewPrintPreview:
                entry.Caption = QStringLiteral("Print Preview");
                entry.DisabledCommands = PreviewDisabledCommands();
                break;
            default:
                break;
        }
    }
    // Makes the first added mode the current one without opening a view; SetFocus and the
    // clipboard methods go by it from then on.
    if (modes.size() > first)
        viewMode_ = modes[first].Mode;
}

// Edit and source view belong to the editor, the browser view to the preview pane; in print
// preview nothing happens. CopyToClipboard and FindText choose in the same way.
void TJovArticleTask::SetFocus() {
    if (viewMode_ == kViewEdit || viewMode_ == kViewSource)
        Editor().SetFocus();
    else if (viewMode_ == kViewBrowser && preview_)
        preview_->FocusDocument();
}

void TJovArticleTask::CopyToClipboard() {
    if (viewMode_ == kViewEdit || viewMode_ == kViewSource)
        Editor().CopyToClipboard();
    else if (viewMode_ == kViewBrowser && preview_)
        preview_->Copy();
}

void TJovArticleTask::FindText(const QString& text, TJovFindOptionsRec& options) {
    if (viewMode_ == kViewEdit || viewMode_ == kViewSource)
        Editor().FindText(text, options);
    else if (viewMode_ == kViewBrowser && preview_)
        preview_->Find(text, options);
}

void TJovArticleTask::GetSelectedText(QString& text) {
    if (viewMode_ == kViewEdit)
        Editor().GetSelectedText(text);
    else if (viewMode_ == kViewBrowser && preview_)
        preview_->GetSelectedText(text);
}

namespace {

void CompletePrintOptions(TKibPrintOptionRec& options, IJovArticleTaskProperties& properties) {
    // Replaces title, time and layout by the article's own values and leaves the page and printer
    // settings as they are.
    options.Layout = 0;
    options.ArticleTitle = properties.GetTitle();
    const TDateTime date = properties.GetEntryDate();
    const TDateTime time = properties.GetEntryTime();
    // Whole days are in the date and the time is a fraction of a day: 45000 and 0.5 make noon of
    // day 45000. The mark for "no time" is not a time and must not be added, so the date then
    // stands alone.
    options.ArticleDateTime = time == NoDateTime ? date : date + time;
}

}  // namespace

int32_t TJovArticleTask::PreparePrintPreview() {
    TKibPrintOptionRec options;
    CompletePrintOptions(options, Properties());
    return Editor().PreparePrintPreview(options);
}

int32_t TJovArticleTask::PrintDocument() {
    TKibPrintOptionRec options;
    CompletePrintOptions(options, Properties());
    return Editor().PrintDocument(options, false);
}

// Second half of printing an article: LoadArticle has to come first, since it fetches the
// properties and makes the editor. The editor's answer is returned as it is; the print thread
// takes it as a page count and numbers the next article from it.
int32_t TJovArticleTask::LoadAndPrintDocument(const TKibPrintOptionRec& options) {
    IJovEditor& editor = Editor();
    QIODevice* content = Properties().GetContentStream();
    if (content)
        content->seek(0);
    editor.LoadFromStream(content, true);
    // The options belong to a whole batch and are passed in as const, so the article's title and
    // time go into a copy.
    TKibPrintOptionRec completed = options;
    CompletePrintOptions(completed, Properties());
    return editor.PrintDocument(completed, false);
}

// With builtInPage the name is that of a folder, made when missing; otherwise it is a template
// file and the page is written beside it, where the template's relative links still work. The
// editor exports to that page, its body is lifted out and put into the page frame, and the result
// is written over the export.
void TJovArticleTask::SaveToHTMLFile(const QString& fileName, bool builtInPage) {
    // Opening the browser view here also makes it the current view mode and tells the host.
    if (!preview_)
        SetViewMode(kViewBrowser);
    if (preview_)
        preview_->Stop();
    QString folder = fileName;
    if (builtInPage) {
        if (!QDir().mkpath(folder))
            throw Exception(QStringLiteral("Cannot create folder \"%1\"").arg(folder));
    } else {
        folder = QFileInfo(fileName).absolutePath();
    }
    // A new name for each call, so an earlier page is not overwritten while the pane may still
    // show it.
    const QString page = QDir(folder).filePath(NewGuidText(true) + QStringLiteral(".html"));
    if (!Editor().GetHTML(page, 12))
        return;
    const QString body = BodyOf(ReadUtf8(page));
    QString html = builtInPage ? BuiltInPage(defaultFont_.ShownFont) : ReadUtf8(fileName);
    // The title goes into HTML and must be escaped. It is replaced before the content goes in; the
    // other way round, a title placeholder written in the article's own text would be filled in as
    // well.
    html.replace(kTitlePlaceholder, Properties().GetTitleEscaped());
    html.replace(kContentPlaceholder, body);
    WriteUtf8(page, html);
    if (preview_)
        preview_->LoadFromFile(page);
}

// ---- pictures, emoticons, links, tags, word count ----

void TJovArticleTask::InsertPictures(const TJovInsertPictureSelectionRec& selection,
                                     bool /*select*/) {
    // Lookups first: a picture the host cannot find is left out, and the last
    // one found is the one selected.
    QList<TJovArticlePictureRec> found;
    const auto take = [&](bool ok, const TJovArticlePictureRec& picture) {
        if (ok)
            found.append(picture);
        else
            qCDebug(lcEditorTask) << "A picture to insert was not found; skipped";
    };
    // Kind 0 names pictures by their id in the store, kinds 1, 2 and 4 by file. Other kinds find
    // nothing, and so does a lookup without the host's handler.
    if (selection.PictureKind == 0) {
        for (const int32_t id : selection.PictureIds) {
            bool ok = false;
            TJovArticlePictureRec picture;
            if (OnGetAlbumPicture_)
                OnGetAlbumPicture_(ArticleId(), id, ok, picture);
            take(ok, picture);
        }
    } else if (selection.PictureKind == 1 || selection.PictureKind == 2 ||
               selection.PictureKind == 4) {
        // A web picture not downloaded yet goes in as its placeholder while
        // it downloads.
        const bool web = selection.PictureKind == 1 || selection.PictureKind == 2;
        for (const QString& file : selection.Files) {
            bool ok = false;
            TJovArticlePictureRec picture;
            if (OnGetPictureFile_)
                OnGetPictureFile_(ArticleId(), file, picture, ok, web ? 1 : 0);
            // For a web picture the answer may be no while the record already names a local file,
            // the placeholder; that is enough to insert it.
            take(ok || (web && !picture.Picture.LocalFile.isEmpty()), picture);
        }
    }
    for (qsizetype i = 0; i < found.size(); ++i) {
        TJovArticlePictureRec picture = found[i];
        // After the first insertion the selection is cleared before the space goes in, so that the
        // space cannot replace the picture just inserted. Three pictures end up with one space
        // between each two.
        if (i > 0) {
            Editor().ClearSelection();
            Editor().InsertText(QStringLiteral(" "), false);
        }
        // A value of -1 on either side keeps the size the record came with. Two zeros are taken
        // over and make InsertPicture use the default size.
        if (selection.Height != -1 && selection.Width != -1) {
            picture.Picture.DisplayHeight = selection.Height;
            picture.Picture.DisplayWidth = selection.Width;
        }
        InsertPicture(picture, i == found.size() - 1);
    }
}

// The picture goes into the article's list before the editor shows it. The item made here works
// out the size, and its record, not the caller's, is what the editor gets.
void TJovArticleTask::InsertPicture(const TJovArticlePictureRec& picture, bool select) {
    IJovEditor& editor = Editor();
    Properties().StorePicture(picture);
    if (!dbTask_)
        throw Exception(QStringLiteral("TJovArticleTask: the task is not initialized"));
    const auto item = MakeInterfaced<TJovArticleTaskPictureItem>(picture, *dbTask_);
    // Both sides must be 0 for the default size; with one side given, the pair is passed on as it
    // is.
    if (picture.Picture.DisplayHeight == 0 && picture.Picture.DisplayWidth == 0)
        item->ApplyDefaultSize();
    else
        item->SetSize(kJovPresetNone, picture.Picture.DisplayHeight, picture.Picture.DisplayWidth);
    editor.InsertPicture(item->GetPicture(), select);
}

// Changes the article's list as well as the editor; UpdatePictureFile further down leaves the list
// alone.
void TJovArticleTask::UpdatePicture(const TJovArticlePictureRec& picture) {
    IJovEditor& editor = Editor();
    Properties().StorePicture(picture);
    editor.ReplacePicture(picture);
}

// Lets the host edit the picture at the caret; nothing happens when there is none or no handler is
// set. Answer 0 inserts the result as a picture, 1 updates the present one.
void TJovArticleTask::EditPicture() {
    TJovArticlePictureRec picture;
    if (!Editor().GetPictureAtCaret(picture) || !OnEditPicture_)
        return;
    const TJovHTMLPropertiesArray before = picture.Picture.HTMLAttributes;
    // The starting value 2 means "leave it", so a handler that sets nothing changes nothing.
    uint8_t result = 2;
    OnEditPicture_(0, result, picture.Picture);
    const auto hadBefore = [&](const QString& name) {
        return std::any_of(before.begin(), before.end(),
                           [&](const TJovHTMLPropertyRec& a) { return a.Name == name; });
    };
    TJovHTMLPropertiesArray cleaned;
    for (const TJovHTMLPropertyRec& attribute : picture.Picture.HTMLAttributes) {
        const bool blank = attribute.Value.isEmpty() || attribute.Value == QLatin1String("0");
        // Blank and "0" attributes are dropped unless the picture had them before. A border
        // changed from 2 to 0 is kept, so the editor learns of the change, whereas an attribute
        // the dialog merely listed as empty does not get into the document.
        if (!blank || hadBefore(attribute.Name))
            cleaned.append(attribute);
    }
    picture.Picture.HTMLAttributes = cleaned;
    if (result == 0)
        InsertPicture(picture, true);
    else if (result == 1)
        UpdatePicture(picture);
}

bool TJovArticleTask::GetSelectedPicture(TJovArticlePictureRec& picture) {
    return Editor().GetPictureAtCaret(picture);
}

// An item id of -1 tells the caller that no picture is at the caret, since this form has no return
// value.
void TJovArticleTask::GetSelectedPictureRec(TJovArticlePictureRec& picture) {
    if (!Editor().GetPictureAtCaret(picture))
        picture.ItemId = -1;
}

// Makes a new item on each call, holding a copy of the picture's record. Its changes come back
// through OnItemApply, and OnItemRefresh gives it the record at the caret anew; both call into
// this task, which must therefore still exist.
void TJovArticleTask::GetSelectedPictureItem(IPtr<IJovArticleTaskItem>& item) {
    item = nullptr;
    TJovArticlePictureRec picture;
    if (!Editor().GetPictureAtCaret(picture) || !dbTask_)
        return;
    const auto made = MakeInterfaced<TJovArticleTaskPictureItem>(picture, *dbTask_);
    made->SetOnApply([this](IJovArticleTaskItem& target) { OnItemApply(target); });
    made->SetOnRefresh([this](IJovArticleTaskItem& target) { OnItemRefresh(target); });
    item = made;
}

void TJovArticleTask::OnItemApply(IJovArticleTaskItem& item) {
    IPtr<IJovArticleTaskPictureItem> picture;
    // The kind is checked before the interface is asked for; an item that is no picture is
    // ignored.
    if (item.GetItemKind() != kJovItemKindPicture || !Supports(&item, picture))
        return;
    UpdatePicture(picture->GetPicture());
}

void TJovArticleTask::OnItemRefresh(IJovArticleTaskItem& item) {
    IPtr<IJovArticleTaskPictureItem> picture;
    if (item.GetItemKind() != kJovItemKindPicture || !Supports(&item, picture))
        return;
    TJovArticlePictureRec current;
    // Without a picture at the caret the item keeps the record it has.
    if (Editor().GetPictureAtCaret(current))
        picture->SetPicture(current);
}

void TJovArticleTask::InsertDroppedFiles(TJovDragDropFilesArray& files) {
    TJovInsertPictureSelectionRec selection;
    selection.PictureKind = 4;
    // Zeros ask for the default size; -1 would keep the size in the record.
    selection.Height = 0;
    selection.Width = 0;
    for (TJovDragDropFilesRec& file : files) {
        if (!graphics_ || !graphics_->CanLoadPicture(file.FileName))
            continue;
        selection.Files.append(file.FileName);
        // Marks the files dealt with here; those the graphics service cannot load stay unmarked in
        // the editor's list.
        file.Taken = 1;
    }
    if (!selection.Files.isEmpty())
        InsertPictures(selection, true);
}

void TJovArticleTask::InsertPastedFile(const QString& fileName) {
    QString file = fileName;
    // Kind 2 turns a BMP into a PNG and leaves other formats as they are. The name may be a new
    // one afterwards, so the check that follows is made on it.
    DoPictureConvertion(2, file, -1, -1);
    if (!graphics_ || !graphics_->CanLoadPicture(file))
        return;
    TJovInsertPictureSelectionRec selection;
    selection.PictureKind = 4;
    selection.Files = {file};
    InsertPictures(selection, true);
}

// Has the host find the file, then sees to it that the editor gets a usable local copy. result
// carries a yes or no in both directions: what it holds on entry is passed to the host as the
// starting answer.
void TJovArticleTask::RegisterPictureFile(const QString& fileName, int32_t& result, int32_t kind,
                                          TJovArticlePictureRec& picture) {
    if (!OnGetPictureFile_)
        return;
    bool ok = result != 0;
    OnGetPictureFile_(ArticleId(), fileName, picture, ok, 1);
    result = ok ? 1 : 0;
    if (!ok)
        return;
    // Worked on in a copy, because the conversion can leave an empty name. If it fails, the record
    // stays as the host filled it and result stays 1.
    QString local = picture.Picture.LocalFile;
    if (!DoPictureConvertion(static_cast<uint8_t>(kind), local, picture.Picture.Width,
                             picture.Picture.Height))
        return;
    picture.Picture.LocalFile = local;
    // The name stays the user's file's: the blog shows it, not the store's copy's.
    if (picture.Picture.Name.isEmpty())
        picture.Picture.Name = QFileInfo(fileName).fileName();
    picture.Picture.Source = local;
}

// Kind 1 converts to PNG, kind 2 does so for BMP files, and other kinds just check the file. True
// means that the file now named exists; fileName may have changed even when the answer is false.
bool TJovArticleTask::DoPictureConvertion(uint8_t kind, QString& fileName, int32_t width,
                                          int32_t height) {
    // The format comes from the graphics service, so without it a file of kind 2 is taken over
    // unconverted.
    const bool convert = kind == 1 || (kind == 2 && graphics_ &&
                                       graphics_->GetFormatName(fileName).toLower() == "bmp");
    if (convert)
        fileName = ConvertToPNG(fileName, width, height);
    return !fileName.isEmpty() && QFileInfo::exists(fileName);
}

// Writes the PNG beside the source under the same base name and returns its path, or an empty
// string when a step fails. The bytes are replaced in place by the service, and empty bytes
// afterwards mean failure.
QString TJovArticleTask::ConvertToPNG(const QString& fileName, int32_t width, int32_t height) {
    QFile file(fileName);
    if (!graphics_ || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray stream = file.readAll();
    // Closed before writing, as a source that already ends in .png is itself the target.
    file.close();
    // -1 for both sides means the picture's own size. The service takes height before width here,
    // but width before height in the call below.
    if (width == -1 && height == -1)
        graphics_->GetPictureSize(fileName, height, width);
    graphics_->MakeThumbnail(width, height, 0, kVeyPictureFormatPng, stream);
    if (stream.isEmpty())
        return {};
    const QString target = PngNameFor(fileName);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    out.write(stream);
    return target;
}

// The host finds the emoticon. No handler, no emoticon and one without a local file end in the
// same exception.
void TJovArticleTask::InsertEmoticon(int32_t id) {
    IPtr<IJovEmoticonInfo> emoticon;
    if (OnGetEmoticon_)
        OnGetEmoticon_(id, emoticon);
    if (!emoticon || emoticon->GetLocalPath().isEmpty())
        throw Exception(
            QStringLiteral(
                "TJovArticleTask.InsertEmoticon: Can't find selected emoticon with ID: %1")
                .arg(id));
    Editor().InsertEmoticon(emoticon);
}

void TJovArticleTask::EditHyperlink(uint8_t linkKind) {
    IJovEditor& editor = Editor();
    TJovHyperlinkInfoRec link;
    (void)editor.GetHyperlinkAtCaret(link);
    // An empty link text means there is no link to edit yet; the new one gets the kind the command
    // asked for.
    if (link.LinkText2.isEmpty())
        link.LinkMarker = linkKind;
    if (!OnEditHyperlink_)
        return;
    // As with pictures, 2 stands for no change: 0 writes the link back and 1 removes it.
    uint8_t result = 2;
    OnEditHyperlink_(result, link);
    if (result == 0)
        editor.InsertHyperlink(link);
    else if (result == 1)
        editor.RemoveHyperlink();
}

// Checked first, so the editor is not asked to remove a link where there is none.
void TJovArticleTask::RemoveHyperlink() {
    if (IsOnHyperlink())
        Editor().RemoveHyperlink();
}

bool TJovArticleTask::IsOnHyperlink() {
    TJovHyperlinkInfoRec link;
    (void)Editor().GetHyperlinkAtCaret(link);
    // Judged by the marker in the record; the call's own answer is dropped on purpose.
    return link.LinkMarker != kJovNoLink;
}

// Lists the host's tags in their order and marks those the article has. With host tags A and B and
// article tags B and C the result is A unmarked, B marked, C marked, and the host is told to add
// C. Names must match exactly, including case.
void TJovArticleTask::GetTagSelection(QList<TVeyTagListSelectionRec>& tags) {
    if (!OnGetTagList_)
        return;
    TVeyTagInfoArray hostTags;
    OnGetTagList_(hostTags);
    const qsizetype first = tags.size();
    for (const TVeyTagInfoRec& tag : hostTags)
        tags.append({tag.Name, 0});
    for (const TVeyTagInfoRec& tag : Properties().GetTags()) {
        bool marked = false;
        for (qsizetype i = 0; i < hostTags.size(); ++i) {
            if (hostTags[i].Name == tag.Name) {
                // The list may have had entries before this call, so the host tag's index is
                // counted from where they end.
                tags[first + i].Selected = 1;
                marked = true;
                break;
            }
        }
        if (marked)
            continue;
        if (OnAddTag_)
            OnAddTag_(tag.Name);
        tags.append({tag.Name, 1});
    }
}

// The counter works on the document's text and cannot see paragraphs, so their number comes from
// the editor.
void TJovArticleTask::ShowWordCount(QWidget* owner) {
    IJovEditor& editor = Editor();
    QString text;
    editor.GetDocumentText(text);
    const auto counter = MakeInterfaced<TJovArticleTaskWordCounter>();
    TJovWordCountRec counts;
    counter->Count(text, counts);
    TJovWordCountValues values;
    values.TotalWords = counts.TotalWords;
    values.NonAsianWords = counts.Words;
    values.AsianCharacters = counts.DoubleByteChars;
    values.CharactersNoSpaces = counts.CharsWithoutSpaces;
    values.CharactersWithSpaces = counts.CharsWithSpaces;
    values.Paragraphs = editor.GetParagraphCount();
    JovShowWordCountDialog(owner, values);
}

// ---- files, export and publishing ----

void TJovArticleTask::GetImportFilter(QString& filter) {
    // The order of these entries is free, since ImportFile goes by the file's suffix and not by
    // the chosen filter. It is different for GetExportFilter, whose order MapExportKind depends
    // on.
    const uint8_t type = ArticleType();
    if (IsRichText(type))
        filter = QStringLiteral(
            "Supported File Formats (*.jebdoc;*.rtf;*.txt;*.htm;*.html)|*.jebdoc;*.rtf;*.txt;*.htm;"
            "*.html|Tesmar Documents (*.jebdoc)|*.jebdoc|RTF Files (*.rtf)|*.rtf|Text Files "
            "(*.txt)|*.txt|HTML (*.htm;*.html)|*.htm;*.html");
    else if (IsHTML(type))
        filter = QStringLiteral(
            "Supported File Formats (*.txt;*.htm;*.html)|*.txt;*.htm;*.html|Text Files "
            "(*.txt)|*.txt|HTML (*.htm;*.html)|*.htm;*.html");
}

void TJovArticleTask::GetExportFilter(QString& filter) {
    const uint8_t type = ArticleType();
    if (IsRichText(type))
        filter = QStringLiteral(
            "Tesmar Documents (*.jebdoc)|*.jebdoc|RTF Files (*.rtf)|*.rtf|ANSI Text "
            "(*.txt)|*.txt|Unicode Text (*.txt)|*.txt|HTML - with CSS (*.htm;*.html)|*.htm;*.html|"
            "HTML - Simplified (*.htm;*.html)|*.htm;*.html");
    else if (IsHTML(type))
        filter = QStringLiteral("Text (*.txt)|*.txt|HTML (*.htm;*.html)|*.htm;*.html");
}

// Imports the file and proposes title and date from it; when the editor refuses the file, both are
// left untouched.
bool TJovArticleTask::ImportFile(const QString& fileName, bool clearFirst, QString& title,
                                 TDateTime& date) {
    const uint8_t kind = GetFileKind(fileName);
    const bool ok = Editor().ImportFile(fileName, kind, clearFirst);
    if (!ok)
        return false;
    const QFileInfo info(fileName);
    if (kind == 1) {
        // The program's own documents get no title from the file name, so the caller sees an empty
        // one.
        title.clear();
    } else if (kind == 2 || kind == 3) {
        // The part before the last point: "notes.v2.txt" gives "notes.v2".
        title = info.completeBaseName();
    } else if (kind == 4) {
        QString pageTitle;
        if (htmlTask_)
            htmlTask_->GetHTMLTitle(fileName, pageTitle);
        // A page without a title, or a missing HTML service, falls back to the file name.
        title = pageTitle.isEmpty() ? info.completeBaseName() : pageTitle;
    }
    const QDateTime modified = info.lastModified();
    // The file's last change serves as the article's date; the present time stands in when the
    // system gives none.
    date = modified.isValid() ? DateTimeFromQDateTime(modified) : Now();
    return true;
}

bool TJovArticleTask::ExportToFile(const QString& fileName, int32_t filterIndex,
                                   bool selectionOnly) {
    // Plain text: the editor's writer escapes it once for the document.
    return Editor().ExportToFile(fileName, MapExportKind(ArticleType(), filterIndex), selectionOnly,
                                 Properties().GetTitle());
}

namespace {

// The HTML editor's export knows its pictures by key and shown size only;
// the article's own list knows each one's file and store entry, without
// which nothing could be uploaded.
void CompleteFromStored(TJovArticlePictureArray& exported, const TJovArticlePictureArray& stored) {
    for (TJovArticlePictureRec& record : exported) {
        TJovPictureInfoRec& picture = record.Picture;
        // A record that names its file is complete and keeps its values, even if the article's
        // list has others.
        if (!picture.LocalFile.isEmpty())
            continue;
        const auto known = std::find_if(stored.cbegin(), stored.cend(),
                                        [&record](const TJovArticlePictureRec& entry) {
                                            return entry.ItemId == record.ItemId;
                                        });
        if (known == stored.cend())
            continue;
        const TJovPictureInfoRec& kept = known->Picture;
        record.ItemFlag = known->ItemFlag;
        picture.PhotoId = kept.PhotoId;
        picture.Name = kept.Name;
        picture.Digest = kept.Digest;
        picture.LocalFile = kept.LocalFile;
        picture.PictureKind = kept.PictureKind;
        picture.Description = kept.Description;
        // The stored size is taken only when the export gave neither side; a size on one side is
        // kept as it is. The display size is not touched.
        if (picture.Height == 0 && picture.Width == 0) {
            picture.Height = kept.Height;
            picture.Width = kept.Width;
        }
    }
}

}  // namespace

// Gives a photo id to pictures that have an item id and a local file but no photo id yet, storing
// the file where necessary. It works on a copy of the article's list and writes it back only if
// something changed.
void TJovArticleTask::StoreKeyedPictures() {
    if (!dbTask_)
        return;
    TJovArticlePictureArray pictures = Properties().GetPictures();
    IPtr<IVeyDBTaskPhoto> photos;
    bool changed = false;
    for (TJovArticlePictureRec& record : pictures) {
        TJovPictureInfoRec& picture = record.Picture;
        if (record.ItemId <= 0 || picture.PhotoId > 0 ||
            picture.PictureKind != kJovPictureLocalFile)
            continue;
        QFile file(picture.LocalFile);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (!photos)
            dbTask_->GetPhoto(photos.put());
        // The store is first asked for before a record has been changed, so leaving here loses
        // nothing.
        if (!photos)
            return;
        // The hash of the content finds a picture stored before, whatever its file was called, so
        // the same bytes are not saved twice. Search and save use the same upper-case form.
        const QString hash =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())
                .toUpper();
        int32_t id = photos->GetPhotoIdByHash(hash);
        // 0 means that the store does not have these bytes yet; otherwise the id found is used and
        // nothing is saved.
        if (id == 0) {
            const QFileInfo info(picture.LocalFile);
            TJovPhotoInfoRec photo;
            photo.Name = info.fileName();
            photo.Photo = bytes;
            photo.Hash = hash;
            photo.Format = info.suffix().toLower();
            QBuffer thumbnail(&photo.Thumbnail);
            thumbnail.open(QIODevice::WriteOnly);
            // The thumbnail fits into 100 by 100 with its proportions kept, so 400 by 200 becomes
            // 100 by 50. Bytes that Qt cannot read leave it empty, and the picture is stored all
            // the same.
            const QImage image = QImage::fromData(bytes);
            if (!image.isNull())
                image.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    .save(&thumbnail, "JPG");
            photo.ThumbnailFormat = QStringLiteral("jpg");
            TJovExecResultRec result;
            uint8_t flag = 0;
            photos->SavePhoto(1, photo, result, 0, flag);
            if (result.Result != 0) {
                qCWarning(lcEditorTask)
                    << "A picture could not be stored:" << result.Error.ErrorMessage;
                // One failed picture does not stop the others; it stays without a photo id and
                // meets the conditions again at the next save.
                continue;
            }
            id = photo.PhotoId;
        }
        picture.PhotoId = id;
        changed = true;
    }
    if (changed)
        Properties().SetPictures(pictures);
}

// Last resort for an exported picture without a file: its item id leads to the photo id, and the
// photo's content is written into the export folder. When a step fails, the record stays as it
// was.
void TJovArticleTask::CompleteFromStore(TJovArticlePictureRec& record, const QString& folder) {
    if (!dbTask_)
        return;
    IPtr<ILannixArticle> articles;
    dbTask_->GetArticle(articles.put());
    int32_t photoId = 0;
    uint8_t kind = 0;
    if (!articles || !articles->GetArticlePicture(record.ItemId, photoId, kind))
        return;
    IPtr<IVeyDBTaskPhoto> photos;
    dbTask_->GetPhoto(photos.put());
    TJovPhotoInfoRec photo;
    if (!photos || !photos->GetPhotoInfo(photoId, kPhotoInfoProperties, photo))
        return;
    // The unique id names the file if there is one. Photo 12 without a unique id and without a
    // format becomes "12.jpg".
    const QString name = photo.UniqueId.isEmpty() ? QString::number(photoId) : photo.UniqueId;
    const QString path = folder + u'/' + name + u'.' +
                         (photo.Format.isEmpty() ? QStringLiteral("jpg") : photo.Format);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    photos->GetPhotoContent(photoId, &file);
    file.close();
    // The write call's outcome shows in the file itself: an empty one means no content came, and
    // the record must not point to it.
    if (file.size() == 0)
        return;
    TJovPictureInfoRec& picture = record.Picture;
    picture.PhotoId = photoId;
    picture.Name = photo.Name;
    picture.LocalFile = path;
    picture.PictureKind = kind;
}

// Exports the text in two parts when asked and in any case as a whole page, then completes the
// picture records: first from the article's list, then from the store. files.Whole must already
// name the target file, since it also decides the folder for pictures from the store.
void TJovArticleTask::ExportHTMLOf(IJovEditor& editor, bool plain, bool split,
                                   TJovHTMLFilesRec& files) {
    // Both parts are emptied when the split fails, because LoadPartsInto takes an empty intro as
    // the sign to use the whole page.
    if (split && !editor.GetPublishHTML(files.IntroPart, files.MorePart, plain)) {
        files.IntroPart.clear();
        files.MorePart.clear();
    }
    editor.SaveToHTMLFile(files.Whole, plain, files.Pictures);
    CompleteFromStored(files.Pictures, Properties().GetPictures());
    const QString folder = QFileInfo(files.Whole).absolutePath();
    for (TJovArticlePictureRec& record : files.Pictures)
        if (record.Picture.LocalFile.isEmpty() && record.ItemId > 0)
            CompleteFromStore(record, folder);
    // Stored and read back, so the caller gets the list in the form the properties keep it.
    Properties().SetPictures(files.Pictures);
    files.Pictures = Properties().GetPictures();
}

void TJovArticleTask::ExportHTML(bool plain, bool split, TJovHTMLFilesRec& files) {
    ExportHTMLOf(Editor(), plain, split, files);
}

// The intro decides: with one, the parts are loaded, otherwise the whole page.
void TJovArticleTask::LoadPartsInto(IJovEditor& editor, const TJovHTMLFilesRec& files) {
    if (!files.IntroPart.isEmpty())
        editor.LoadFromHTMLParts(files.IntroPart, files.MorePart, files.Pictures);
    else
        editor.LoadFromHTMLWithPictures(files.Whole, files.Pictures);
}

// Loads the stored content into the editor for its type and exports it for the blog. It can be
// called from a worker thread; an exception for empty content reaches the caller through Run.
void TJovArticleTask::LoadForPublish(bool plain, TJovHTMLFilesRec& files) {
    const uint8_t type = BlogArticleType();
    RunBlogStep(type == kTypeRichText, [&] {
        QIODevice* content = Properties().GetContentStream();
        if (!content || content->size() == 0)
            throw Exception(QStringLiteral("Content stream is empty!"));
        IJovEditor& editor = EditorOfKind(type);
        // The rich-text editor needs its edit view before content is loaded. The view is shown
        // through the registry, under the key kept from creation.
        if (type == kTypeRichText && !editor.IsAvailable(kViewEdit))
            TKibArticleTaskThreadSafe::Instance().ShowEditView(editorKey_);
        content->seek(0);
        editor.LoadFromStream(content, true);
        // A copy of the caller's record, which keeps the file name set in it. The caller's own
        // changes only after the export has gone through, so a failure leaves it as it was.
        TJovHTMLFilesRec result = files;
        result.Kind = Properties().GetArticleType();
        ExportHTMLOf(editor, plain, true, result);
        files = result;
        // The next publishing makes its HTML editor anew.
        if (IsHTML(Properties().GetArticleType()))
            ReleaseEditor(1);
    });
}

void TJovArticleTask::ImportHTMLFiles(const TJovHTMLFilesRec& files) {
    // The kind comes from the files and not from the article, as this call decides what the
    // article becomes.
    RunBlogStep(files.Kind == kTypeRichText, [&] {
        IJovEditor& editor = EditorOfKind(files.Kind);
        LoadPartsInto(editor, files);
        // Set before the save, so it is stored with the article. A save that fails is turned into
        // an exception here, since this method has no return value.
        Properties().SetCollectionId(-2);
        if (!SaveArticle())
            throw Exception(
                QStringLiteral("TJovArticleTask.ImportHTMLFiles: the article could "
                               "not be saved"));
    });
}

void TJovArticleTask::LoadHTMLFiles(const TJovHTMLFilesRec& files, QString& plainText,
                                    QIODevice* stream) {
    // With nothing to load, the editor is left alone and neither plainText nor the stream is
    // written.
    if (files.IntroPart.isEmpty() && files.MorePart.isEmpty() && files.Whole.isEmpty())
        return;
    const uint8_t type = BlogArticleType();
    RunBlogStep(type == kTypeRichText, [&] {
        IJovEditor& editor = EditorOfKind(type);
        LoadPartsInto(editor, files);
        editor.SaveContentToStream(stream);
        editor.GetPlainText(plainText);
    });
}

// Uses the editor as a converter: HTML goes in and its text comes out into the stream. The content
// in the editor is replaced by this, while the properties keep theirs.
void TJovArticleTask::LoadHTMLText(const QString& html, QIODevice* stream) {
    const uint8_t type = BlogArticleType();
    RunBlogStep(type == kTypeRichText, [&] {
        IJovEditor& editor = EditorOfKind(type);
        editor.LoadFromHTML(html);
        editor.SaveTextToStream(stream);
    });
}

void TJovArticleTask::SaveContentToImage(TKibSaveContentToImageResultRec& result, uint8_t format,
                                         const QString& fileName) {
    const uint8_t type = BlogArticleType();
    // The picture is taken from the edit view, so that must exist first: through the registry for
    // rich text, directly and without a parent for HTML.
    RunBlogStep(type == kTypeRichText, [&] {
        IJovEditor& editor = EditorOfKind(type);
        if (!editor.IsAvailable(kViewEdit)) {
            if (type == kTypeRichText)
                TKibArticleTaskThreadSafe::Instance().ShowEditView(editorKey_);
            else
                (void)editor.ShowEditView(nullptr);
        }
        QIODevice* content = Properties().GetContentStream();
        if (content)
            content->seek(0);
        editor.LoadFromStream(content, true);
        uint8_t answer = 0;
        // The format counts here just as zero or not zero. The answer goes through a local
        // variable into the result record.
        editor.SaveContentToImage(fileName, 440, answer, format != 0);
        result.Result = answer;
    });
}

// ---- commands passed to the editor as they are ----

QWidget* TJovArticleTask::GetViewHandle() {
    // From here to HasIntroMarker the calls go to the editor of the current article type, whatever
    // the view mode; without an editor they throw, as Editor() does.
    return Editor().GetViewHandle();
}

bool TJovArticleTask::IsFocused() {
    return Editor().IsFocused();
}

bool TJovArticleTask::HasPictures() {
    return Editor().HasPictures();
}

void TJovArticleTask::ClosePopups() {
    Editor().ClosePopups();
}

void TJovArticleTask::ClosePopups2() {
    Editor().ClosePopups2();
}

void TJovArticleTask::UpdateViewSize() {
    Editor().UpdateViewSize();
}

void TJovArticleTask::MoveCaret(uint8_t edge) {
    Editor().MoveCaret(edge);
}

bool TJovArticleTask::CanUndo() {
    return Editor().CanUndo();
}

bool TJovArticleTask::CanRedo() {
    return Editor().CanRedo();
}

void TJovArticleTask::Undo() {
    Editor().Undo();
}

void TJovArticleTask::Redo() {
    Editor().Redo();
}

int32_t TJovArticleTask::GetPreviewPageCount() {
    return Editor().GetPreviewPageCount();
}

int32_t TJovArticleTask::PreviewGoToPage(uint8_t kind, int32_t page) {
    return Editor().PreviewGoToPage(kind, page);
}

// Opens the preview directly in the given parent. Unlike SetViewMode it leaves the current mode as
// it is and sends the host no event.
void TJovArticleTask::CreatePrintPreview(QWidget* parent) {
    Editor().CreatePrintPreview(parent);
}

void TJovArticleTask::ClosePrintPreview() {
    Editor().ClosePrintPreview();
}

void TJovArticleTask::SetPreviewSize(int32_t height, int32_t width) {
    Editor().SetPreviewSize(height, width);
}

void TJovArticleTask::SetPreviewZoom(uint8_t kind, int32_t percent) {
    Editor().SetPreviewZoom(kind, percent);
}

// When SetViewMode first opens the edit view it may set this switch and the next two from the
// stored options, so a value given earlier does not last.
void TJovArticleTask::SetEmoticonAutoReplace(bool value) {
    Editor().SetEmoticonAutoReplace(value);
}

void TJovArticleTask::SetCtrlClickLinks(bool value) {
    Editor().SetCtrlClickLinks(value);
}

void TJovArticleTask::SetShowBookmarks(bool value) {
    Editor().SetShowBookmarks(value);
}

// Writes to the caller's stream and leaves the properties alone, while SaveContent updates them.
void TJovArticleTask::SaveContentToStream(QIODevice* stream) {
    Editor().SaveContentToStream(stream);
}

// Cutting and pasting change the text, so they go to the editor in the browser view too;
// CopyToClipboard turns to the pane there.
void TJovArticleTask::CutToClipboard() {
    Editor().CutToClipboard();
}

void TJovArticleTask::PasteFromClipboard() {
    Editor().PasteFromClipboard();
}

void TJovArticleTask::SetAllCaps(bool value) {
    Editor().SetAllCaps(value);
}

void TJovArticleTask::SetFontColor(int32_t color) {
    Editor().SetFontColor(color);
}

void TJovArticleTask::SetHighlightColor(int32_t color) {
    Editor().SetHighlightColor(color);
}

// The size is passed on as it is; the fallback to the default font exists for SetFontName, not
// here.
void TJovArticleTask::SetFontSize(int32_t size) {
    Editor().SetFontSize(size);
}

void TJovArticleTask::ClearFormatting() {
    Editor().ClearFormatting();
}

void TJovArticleTask::IncreaseFontSize() {
    Editor().IncreaseFontSize();
}

void TJovArticleTask::DecreaseFontSize() {
    Editor().DecreaseFontSize();
}

void TJovArticleTask::SetBold(bool value) {
    Editor().SetBold(value);
}

void TJovArticleTask::SetItalic(bool value) {
    Editor().SetItalic(value);
}

void TJovArticleTask::SetUnderline(bool value) {
    Editor().SetUnderline(value);
}

void TJovArticleTask::SetStrikeOut(bool value) {
    Editor().SetStrikeOut(value);
}

void TJovArticleTask::SetSuperScript(bool value) {
    Editor().SetSuperScript(value);
}

void TJovArticleTask::SetSubScript(bool value) {
    Editor().SetSubScript(value);
}

void TJovArticleTask::ShowFontDialog() {
    Editor().ShowFontDialog();
}

void TJovArticleTask::UpdateFontList() {
    Editor().UpdateFontList();
}

void TJovArticleTask::UpdateFontSizes() {
    Editor().UpdateFontSizes();
}

void TJovArticleTask::InsertDate() {
    Editor().InsertDate();
}

void TJovArticleTask::InsertTime() {
    Editor().InsertTime();
}

void TJovArticleTask::InsertDateTime() {
    Editor().InsertDateTime();
}

void TJovArticleTask::InsertHorizontalLine() {
    Editor().InsertHorizontalLine();
}

void TJovArticleTask::InsertPageBreak() {
    Editor().InsertPageBreak();
}

void TJovArticleTask::InsertSymbol() {
    Editor().InsertSymbol();
}

void TJovArticleTask::InsertLineBreak() {
    Editor().InsertLineBreak();
}

void TJovArticleTask::ShowTableDialog() {
    Editor().ShowTableDialog();
}

void TJovArticleTask::InsertTable(int32_t rows, int32_t columns) {
    Editor().InsertTable(rows, columns);
}

void TJovArticleTask::TableInsertColumnLeft() {
    Editor().TableInsertColumnLeft();
}

void TJovArticleTask::TableInsertColumnRight() {
    Editor().TableInsertColumnRight();
}

void TJovArticleTask::TableInsertRowAbove() {
    Editor().TableInsertRowAbove();
}

void TJovArticleTask::TableInsertRowBelow() {
    Editor().TableInsertRowBelow();
}

void TJovArticleTask::TableDeleteColumns() {
    Editor().TableDeleteColumns();
}

void TJovArticleTask::TableDeleteRows() {
    Editor().TableDeleteRows();
}

void TJovArticleTask::TableMergeCells() {
    Editor().TableMergeCells();
}

void TJovArticleTask::TableSplitCells() {
    Editor().TableSplitCells();
}

void TJovArticleTask::GetTableCellState(TJovTableCellState& state) {
    Editor().GetTableCellState(state);
}

void TJovArticleTask::SetCellVerticalAlignment(const TJovTableCellState& value) {
    Editor().SetCellVerticalAlignment(value);
}

void TJovArticleTask::InsertFlashMovie(const TJovFlashMovieRec& movie) {
    Editor().InsertFlashMovie(movie);
}

// Asks the editor in the browser view as well, whereas GetSelectedText takes the selection of the
// preview pane there.
void TJovArticleTask::GetSelectedHTML(QString& html) {
    Editor().GetSelectedHTML(html);
}

void TJovArticleTask::InsertEmbeddedHTML(const QString& html, bool flag) {
    Editor().InsertEmbeddedHTML(html, flag);
}

bool TJovArticleTask::GetBookmarkAtCaret(QString& name) {
    return Editor().GetBookmarkAtCaret(name);
}

void TJovArticleTask::InsertBookmark(const QString& name) {
    Editor().InsertBookmark(name);
}

void TJovArticleTask::RenameBookmark(const QString& oldName, const QString& newName) {
    Editor().RenameBookmark(oldName, newName);
}

void TJovArticleTask::DeleteBookmark(const QString& name) {
    Editor().DeleteBookmark(name);
}

void TJovArticleTask::GetBookmarks(QStringList& names) {
    Editor().GetBookmarks(names);
}

void TJovArticleTask::AlignLeft() {
    Editor().AlignLeft();
}

void TJovArticleTask::AlignCenter() {
    Editor().AlignCenter();
}

void TJovArticleTask::AlignRight() {
    Editor().AlignRight();
}

void TJovArticleTask::AlignJustify() {
    Editor().AlignJustify();
}

void TJovArticleTask::SetParagraphColor(int32_t color) {
    Editor().SetParagraphColor(color);
}

void TJovArticleTask::SetBlockColor(int32_t color) {
    Editor().SetBlockColor(color);
}

void TJovArticleTask::ApplyBlockQuote() {
    Editor().ApplyBlockQuote();
}

void TJovArticleTask::ShowParagraphDialog() {
    Editor().ShowParagraphDialog();
}

void TJovArticleTask::ShowParagraphBorderDialog() {
    Editor().ShowParagraphBorderDialog();
}

void TJovArticleTask::ToggleBullets() {
    Editor().ToggleBullets();
}

void TJovArticleTask::ToggleNumbering() {
    Editor().ToggleNumbering();
}

void TJovArticleTask::ShowListDialog() {
    Editor().ShowListDialog();
}

void TJovArticleTask::IncreaseIndent() {
    Editor().IncreaseIndent();
}

void TJovArticleTask::DecreaseIndent() {
    Editor().DecreaseIndent();
}

void TJovArticleTask::ShowSpellingDialog() {
    Editor().ShowSpellingDialog();
}

bool TJovArticleTask::ShowThesaurus() {
    return Editor().ShowThesaurus();
}

void TJovArticleTask::GetMisspelledWord(QString& word, QStringList& suggestions) {
    Editor().GetMisspelledWord(word, suggestions);
}

void TJovArticleTask::AddToDictionary(const QString& word) {
    Editor().AddToDictionary(word);
}

void TJovArticleTask::IgnoreWord(const QString& word) {
    Editor().IgnoreWord(word);
}

// Goes to the editor in every view, unlike FindText, which searches the preview pane when that is
// the current view.
void TJovArticleTask::ReplaceText(const QString& findText, const QString& replaceText,
                                  TJovFindOptionsRec& options) {
    Editor().ReplaceText(findText, replaceText, options);
}

void TJovArticleTask::SelectAll() {
    Editor().SelectAll();
}

// Changes the document in the editor but not the article's picture list; UpdatePicture does both.
void TJovArticleTask::UpdatePictureFile(const QString& oldSource, const QString& newFile) {
    Editor().UpdatePictureFile(oldSource, newFile);
}

void TJovArticleTask::InsertText(const QString& text, bool lineBreakFirst) {
    Editor().InsertText(text, lineBreakFirst);
}

void TJovArticleTask::InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                                          bool lineBreakFirst) {
    Editor().InsertFormattedText(text, font, lineBreakFirst);
}

void TJovArticleTask::ReplaceWordAtCaret(const QString& text, bool flag) {
    Editor().ReplaceWordAtCaret(text, flag);
}

// LoadContent sets this state too, so a value given here holds until the next load.
void TJovArticleTask::SetReadOnly(bool value) {
    Editor().SetReadOnly(value);
}

void TJovArticleTask::InsertIntroMarker() {
    Editor().InsertIntroMarker();
}

bool TJovArticleTask::RemoveIntroMarker() {
    return Editor().RemoveIntroMarker();
}

bool TJovArticleTask::ToggleIntroMarker() {
    return Editor().ToggleIntroMarker();
}

bool TJovArticleTask::HasIntroMarker() {
    return Editor().HasIntroMarker();
}

// Event accessors.

void TJovArticleTask::GetOnCaretMove(TJovTaskOnCaretMoveEvent& handler) {
    // Each event has one handler: the getter copies it out, the setter replaces it, and an empty
    // one switches the event off. The editor's events look up the member when they fire, so a new
    // handler works at once, without connecting the editor again.
    handler = OnCaretMove_;
}
void TJovArticleTask::SetOnCaretMove(TJovTaskOnCaretMoveEvent handler) {
    OnCaretMove_ = std::move(handler);
}

void TJovArticleTask::GetOnFontChange(TJovTaskOnFontChangeEvent& handler) {
    handler = OnFontChange_;
}
void TJovArticleTask::SetOnFontChange(TJovTaskOnFontChangeEvent handler) {
    OnFontChange_ = std::move(handler);
}

void TJovArticleTask::GetOnAlignmentChange(TJovTaskOnAlignmentChangeEvent& handler) {
    handler = OnAlignmentChange_;
}
void TJovArticleTask::SetOnAlignmentChange(TJovTaskOnAlignmentChangeEvent handler) {
    OnAlignmentChange_ = std::move(handler);
}

// Called from EditHyperlink, not by the editor. Without a handler that command ends without a
// change.
void TJovArticleTask::GetOnEditHyperlink(TJovTaskOnEditHyperlinkEvent& handler) {
    handler = OnEditHyperlink_;
}
void TJovArticleTask::SetOnEditHyperlink(TJovTaskOnEditHyperlinkEvent handler) {
    OnEditHyperlink_ = std::move(handler);
}

// The same holds for EditPicture, which does nothing unless a handler is set.
void TJovArticleTask::GetOnEditPicture(TJovTaskOnEditPictureEvent& handler) {
    handler = OnEditPicture_;
}
void TJovArticleTask::SetOnEditPicture(TJovTaskOnEditPictureEvent handler) {
    OnEditPicture_ = std::move(handler);
}

void TJovArticleTask::GetOnWindowClosed(TJovTaskOnWindowClosedEvent& handler) {
    handler = OnWindowClosed_;
}
// The handler gets the manager's key, so one handler can serve several tasks and tell them apart.
void TJovArticleTask::SetOnWindowClosed(TJovTaskOnWindowClosedEvent handler) {
    OnWindowClosed_ = std::move(handler);
}

void TJovArticleTask::GetOnViewModeChange(TJovTaskOnViewModeChangeEvent& handler) {
    handler = OnViewModeChange_;
}
// Called when SetViewMode opens a view or meets a mode it does not know, but not when the view is
// already there.
void TJovArticleTask::SetOnViewModeChange(TJovTaskOnViewModeChangeEvent handler) {
    OnViewModeChange_ = std::move(handler);
}

void TJovArticleTask::GetOnGetEmoticonImages(TJovTaskOnGetEmoticonImagesEvent& handler) {
    handler = OnGetEmoticonImages_;
}
void TJovArticleTask::SetOnGetEmoticonImages(TJovTaskOnGetEmoticonImagesEvent handler) {
    OnGetEmoticonImages_ = std::move(handler);
}

void TJovArticleTask::GetOnReservedNotify(TJovTaskNotifyEvent& handler) {
    handler = OnReservedNotify_;
}
void TJovArticleTask::SetOnReservedNotify(TJovTaskNotifyEvent handler) {
    OnReservedNotify_ = std::move(handler);
}

void TJovArticleTask::GetOnGetEmoticon(TJovTaskOnGetEmoticonEvent& handler) {
    handler = OnGetEmoticon_;
}
// InsertEmoticon depends on this handler and throws without it.
void TJovArticleTask::SetOnGetEmoticon(TJovTaskOnGetEmoticonEvent handler) {
    OnGetEmoticon_ = std::move(handler);
}

void TJovArticleTask::GetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent& handler) {
    handler = OnGetEmoticonByTag_;
}
void TJovArticleTask::SetOnGetEmoticonByTag(TJovOnGetEmoticonByTagEvent handler) {
    OnGetEmoticonByTag_ = std::move(handler);
}

void TJovArticleTask::GetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent& handler) {
    handler = OnGetEmoticonByShortcut_;
}
void TJovArticleTask::SetOnGetEmoticonByShortcut(TJovOnGetEmoticonByShortcutEvent handler) {
    OnGetEmoticonByShortcut_ = std::move(handler);
}

void TJovArticleTask::GetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent& handler) {
    handler = OnIsEmoticonShortcut_;
}
void TJovArticleTask::SetOnIsEmoticonShortcut(TJovOnIsEmoticonShortcutEvent handler) {
    OnIsEmoticonShortcut_ = std::move(handler);
}

void TJovArticleTask::GetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent& handler) {
    handler = OnGetEmoticonURL_;
}
void TJovArticleTask::SetOnGetEmoticonURL(TJovOnGetEmoticonURLEvent handler) {
    OnGetEmoticonURL_ = std::move(handler);
}

void TJovArticleTask::GetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent& handler) {
    handler = OnEmoticonReplaced_;
}
void TJovArticleTask::SetOnEmoticonReplaced(TJovOnEmoticonReplacedEvent handler) {
    OnEmoticonReplaced_ = std::move(handler);
}

void TJovArticleTask::GetOnGetTagList(TJovTaskOnGetTagListEvent& handler) {
    handler = OnGetTagList_;
}
// Without this handler GetTagSelection returns at once and leaves out the article's own tags too.
void TJovArticleTask::SetOnGetTagList(TJovTaskOnGetTagListEvent handler) {
    OnGetTagList_ = std::move(handler);
}

void TJovArticleTask::GetOnAddTag(TJovTaskOnTagEvent& handler) {
    handler = OnAddTag_;
}
// Besides AddTag, GetTagSelection calls this for an article tag the host's list lacks, so the
// handler can run while that list is being built.
void TJovArticleTask::SetOnAddTag(TJovTaskOnTagEvent handler) {
    OnAddTag_ = std::move(handler);
}

void TJovArticleTask::GetOnDeleteTag(TJovTaskOnTagEvent& handler) {
    handler = OnDeleteTag_;
}
void TJovArticleTask::SetOnDeleteTag(TJovTaskOnTagEvent handler) {
    OnDeleteTag_ = std::move(handler);
}

void TJovArticleTask::GetOnGetTagProviders(TJovTaskOnGetTagProvidersEvent& handler) {
    handler = OnGetTagProviders_;
}
void TJovArticleTask::SetOnGetTagProviders(TJovTaskOnGetTagProvidersEvent handler) {
    OnGetTagProviders_ = std::move(handler);
}

void TJovArticleTask::GetOnShowEditor(TJovTaskNotifyEvent& handler) {
    handler = OnShowEditor_;
}
void TJovArticleTask::SetOnShowEditor(TJovTaskNotifyEvent handler) {
    OnShowEditor_ = std::move(handler);
}

void TJovArticleTask::GetOnCloseEditor(TJovTaskOnCloseEditorEvent& handler) {
    handler = OnCloseEditor_;
}
void TJovArticleTask::SetOnCloseEditor(TJovTaskOnCloseEditorEvent handler) {
    OnCloseEditor_ = std::move(handler);
}

void TJovArticleTask::GetOnChange(TJovOnChangeEvent& handler) {
    handler = OnChange_;
}
void TJovArticleTask::SetOnChange(TJovOnChangeEvent handler) {
    OnChange_ = std::move(handler);
}

void TJovArticleTask::GetOnViewFocus(TJovOnEnterEvent& handler) {
    handler = OnViewFocus_;
}
void TJovArticleTask::SetOnViewFocus(TJovOnEnterEvent handler) {
    OnViewFocus_ = std::move(handler);
}

void TJovArticleTask::GetOnViewExit(TJovOnExitEvent& handler) {
    handler = OnViewExit_;
}
void TJovArticleTask::SetOnViewExit(TJovOnExitEvent handler) {
    OnViewExit_ = std::move(handler);
}

void TJovArticleTask::GetOnContextPopup(TJovOnContextMenuEvent& handler) {
    handler = OnContextPopup_;
}
// The kind arrives reduced to 0 to 7 by ContextKind, as it does for the selection kind event.
void TJovArticleTask::SetOnContextPopup(TJovOnContextMenuEvent handler) {
    OnContextPopup_ = std::move(handler);
}

void TJovArticleTask::GetOnSelectionKindChange(TJovOnStateChangeEvent& handler) {
    handler = OnSelectionKindChange_;
}
void TJovArticleTask::SetOnSelectionKindChange(TJovOnStateChangeEvent handler) {
    OnSelectionKindChange_ = std::move(handler);
}

void TJovArticleTask::GetOnSourceContextMenu(TJovOnSourceViewNotifyEvent& handler) {
    handler = OnSourceContextMenu_;
}
void TJovArticleTask::SetOnSourceContextMenu(TJovOnSourceViewNotifyEvent handler) {
    OnSourceContextMenu_ = std::move(handler);
}

void TJovArticleTask::GetOnPreviewContextMenu(TJovTaskOnPreviewContextMenuEvent& handler) {
    handler = OnPreviewContextMenu_;
}
// This one and the next come from the browser pane and are wired when SetViewMode makes it;
// releasing an editor does not clear them.
void TJovArticleTask::SetOnPreviewContextMenu(TJovTaskOnPreviewContextMenuEvent handler) {
    OnPreviewContextMenu_ = std::move(handler);
}

void TJovArticleTask::GetOnPreviewSelectionChange(TJovTaskOnPreviewSelectionChangeEvent& handler) {
    handler = OnPreviewSelectionChange_;
}
void TJovArticleTask::SetOnPreviewSelectionChange(TJovTaskOnPreviewSelectionChangeEvent handler) {
    OnPreviewSelectionChange_ = std::move(handler);
}

void TJovArticleTask::GetOnStatusText(TJovTaskOnStatusTextEvent& handler) {
    handler = OnStatusText_;
}
void TJovArticleTask::SetOnStatusText(TJovTaskOnStatusTextEvent handler) {
    OnStatusText_ = std::move(handler);
}

void TJovArticleTask::GetOnStatusTextClear(TJovTaskNotifyEvent& handler) {
    handler = OnStatusTextClear_;
}
void TJovArticleTask::SetOnStatusTextClear(TJovTaskNotifyEvent handler) {
    OnStatusTextClear_ = std::move(handler);
}

void TJovArticleTask::GetOnSelectionFontChange(TJovOnSelectionFontChangeEvent& handler) {
    handler = OnSelectionFontChange_;
}
void TJovArticleTask::SetOnSelectionFontChange(TJovOnSelectionFontChangeEvent handler) {
    OnSelectionFontChange_ = std::move(handler);
}

void TJovArticleTask::GetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent& handler) {
    handler = OnGetPlaceholderPicture_;
}
void TJovArticleTask::SetOnGetPlaceholderPicture(TJovOnGetPlaceholderPictureEvent handler) {
    OnGetPlaceholderPicture_ = std::move(handler);
}

void TJovArticleTask::GetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent& handler) {
    handler = OnGetNextPictureNumber_;
}
void TJovArticleTask::SetOnGetNextPictureNumber(TJovOnGetNextPictureNumberEvent handler) {
    OnGetNextPictureNumber_ = std::move(handler);
}

void TJovArticleTask::GetOnGetPictureSize(TJovOnGetPictureSizeEvent& handler) {
    handler = OnGetPictureSize_;
}
void TJovArticleTask::SetOnGetPictureSize(TJovOnGetPictureSizeEvent handler) {
    OnGetPictureSize_ = std::move(handler);
}

void TJovArticleTask::GetOnGetPictureFile(TJovTaskOnGetPictureFileEvent& handler) {
    handler = OnGetPictureFile_;
}
// Serves three ways in: a lookup by source, a file registered by the editor, and the files in
// InsertPictures. A picture is left out or unregistered when the handler reports it as not found,
// placeholders for web pictures excepted.
void TJovArticleTask::SetOnGetPictureFile(TJovTaskOnGetPictureFileEvent handler) {
    OnGetPictureFile_ = std::move(handler);
}

void TJovArticleTask::GetOnGetAlbumPicture(TJovTaskOnGetAlbumPictureEvent& handler) {
    handler = OnGetAlbumPicture_;
}
// Answers both the editor's lookup by store id and the ids given to InsertPictures.
void TJovArticleTask::SetOnGetAlbumPicture(TJovTaskOnGetAlbumPictureEvent handler) {
    OnGetAlbumPicture_ = std::move(handler);
}

void TJovArticleTask::GetOnGetPictureById(TJovTaskOnGetPictureByIdEvent& handler) {
    handler = OnGetPictureById_;
}
void TJovArticleTask::SetOnGetPictureById(TJovTaskOnGetPictureByIdEvent handler) {
    OnGetPictureById_ = std::move(handler);
}

void TJovArticleTask::GetOnGetArticleFile(TJovTaskOnGetArticleFileEvent& handler) {
    handler = OnGetArticleFile_;
}
void TJovArticleTask::SetOnGetArticleFile(TJovTaskOnGetArticleFileEvent handler) {
    OnGetArticleFile_ = std::move(handler);
}

void TJovArticleTask::GetOnFindResult(TJovOnFindResultEvent& handler) {
    handler = OnFindResult_;
}
void TJovArticleTask::SetOnFindResult(TJovOnFindResultEvent handler) {
    OnFindResult_ = std::move(handler);
}

void TJovArticleTask::GetOnReplaceResult(TJovOnReplaceResultEvent& handler) {
    handler = OnReplaceResult_;
}
void TJovArticleTask::SetOnReplaceResult(TJovOnReplaceResultEvent handler) {
    OnReplaceResult_ = std::move(handler);
}

void TJovArticleTask::GetOnReloadPostProperties(TJovTaskOnReloadPostPropertiesEvent& handler) {
    handler = OnReloadPostProperties_;
}
// Takes the place of the task's own reload instead of adding to it, so the handler has to do the
// reloading.
void TJovArticleTask::SetOnReloadPostProperties(TJovTaskOnReloadPostPropertiesEvent handler) {
    OnReloadPostProperties_ = std::move(handler);
}

void TJovArticleTask::GetOnPrepareEditorContent(TJovTaskOnPrepareEditorContentEvent& handler) {
    handler = OnPrepareEditorContent_;
}
// Runs inside CreateEditor before a missing editor is made, and again for one that is kept, so it
// must be set before the first document is opened. The handler writes into the buffer and need not
// rewind it.
void TJovArticleTask::SetOnPrepareEditorContent(TJovTaskOnPrepareEditorContentEvent handler) {
    OnPrepareEditorContent_ = std::move(handler);
}

void TJovArticleTask::GetOnDefaultFontChange(TJovTaskOnDefaultFontChangeEvent& handler) {
    handler = OnDefaultFontChange_;
}
// Called after the current editor, if there is one, has taken the new default font.
void TJovArticleTask::SetOnDefaultFontChange(TJovTaskOnDefaultFontChangeEvent handler) {
    OnDefaultFontChange_ = std::move(handler);
}

void TJovArticleTask::GetOnPreviewPageChange(TJovOnPreviewPageChangeEvent& handler) {
    handler = OnPreviewPageChange_;
}
void TJovArticleTask::SetOnPreviewPageChange(TJovOnPreviewPageChangeEvent handler) {
    OnPreviewPageChange_ = std::move(handler);
}

void TJovArticleTask::GetOnReservedNotify2(TJovTaskNotifyEvent& handler) {
    handler = OnReservedNotify2_;
}
void TJovArticleTask::SetOnReservedNotify2(TJovTaskNotifyEvent handler) {
    OnReservedNotify2_ = std::move(handler);
}

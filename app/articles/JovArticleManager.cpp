/*
 * Makes article tasks, gives them the current token and default font, and answers what they ask
 * while showing content: pictures, emoticons, tags and cached files. The constructor binds the
 * database, image and system libraries first, because the tagging, download and photo helpers are
 * built from them. UI documents go from CreateTask through a load or new-document call to
 * Register, which puts them where lookups and broadcasts find them, while blog-side tasks stay out
 * of the registry. A missing web picture goes from PictureSource to the download queue and comes
 * back through DownloadComplete, which moves the answer to the UI thread for DeliverDownload. Task
 * and download handlers hold alive_ instead of the manager, and the destructor clears it, so they
 * may outlast the manager.
 */
#include "JovArticleManager.h"

#include "CoreLog.h"
#include "Exception.h"
#include "JebEmoticonUtils.h"
#include "JebImageGridViewType.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "KibLibraryGetters.h"
#include "LannixArticleIntf.h"
#include "LannixOptionsIntf.h"
#include "MessageWindow.h"
#include "UiThread.h"
#include "VeyTaggingUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QUrl>

#include <mutex>

namespace {

// Guards the instance pointer. It is not recursive and is held while GetInstance(1) constructs the
// manager, so the constructor must not call GetInstance or FreeInstance.
std::mutex instanceLock;
IPtr<TJovArticleManager> instance;

// Separate from instanceLock, so tasks can be made and the factory replaced while the instance is
// being looked up.
std::mutex factoryLock;
TJovArticleTaskFactory taskFactory;

// Document kinds of the task's new-document operation.
constexpr uint8_t kDocumentDated = 0;
constexpr uint8_t kDocumentInGroup = 1;
constexpr uint8_t kDocumentUnfiled = 2;
constexpr uint8_t kDocumentDraft = 3;

// Negative group ids stand for places that are not ordinary groups. NewArticle tests for the
// drafts id and takes another path for it.
constexpr int32_t kGroupUnclassified = -2;
constexpr int32_t kGroupDrafts = -10;

// Editor kinds; 50 and 51 are blog-side documents.
constexpr uint8_t kEditorRichText = 0;
constexpr uint8_t kEditorHTML = 1;
constexpr uint8_t kEditorBlogRichText = 50;
constexpr uint8_t kEditorBlogHTML = 51;

// A library getter can come back without raising and still leave its pointer empty. This turns
// that case into an exception that names the part, so the constructor stops there and not at a
// later use of the pointer.
template <class I>
void Require(const IPtr<I>& bound, const char* what) {
    if (!bound)
        throw Exception(QStringLiteral("%1 handed out nothing.").arg(QLatin1String(what)));
}

// Never answers nil: an unset factory and a factory that yields nothing both end in the exception,
// so callers use the result unchecked.
IPtr<IJovArticleTask> MakeTask() {
    TJovArticleTaskFactory factory;
    {
        // The factory is copied under the lock and called after it is released, so a slow factory
        // holds nobody up and one that calls SetTaskFactory does not deadlock.
        std::lock_guard lock(factoryLock);
        factory = taskFactory;
    }
    IPtr<IJovArticleTask> task = factory ? factory() : nullptr;
    if (!task)
        throw Exception(QStringLiteral("No article task could be made."));
    return task;
}

// Asks the task itself at each call, so the answer is the id the task reports now and not one
// remembered from when it was made.
int32_t ArticleIdOf(IJovArticleTask& task) {
    TJovArticleInfoRec info;
    task.GetArticleInfo(info);
    return info.ArticleId;
}

// Zero is refused because it stands for no id here. "12" gives true with id 12; "0", "smile" and a
// number too large for 32 bits give false, and callers then treat the text as a name. A negative
// number such as "-5" counts as an id.
bool ReadsAsId(const QString& text, int32_t& id) {
    bool number = false;
    id = text.toInt(&number);
    return number && id != 0;
}

}  // namespace

IPtr<TJovArticleManager> TJovArticleManager::GetInstance(int kind) {
    std::lock_guard lock(instanceLock);
    switch (kind) {
        case 0:
            return instance;
        case 1:
            // If the constructor raises, the assignment does not happen and instance stays empty,
            // so the next call with kind 1 tries again.
            if (!instance)
                instance = MakeInterfaced<TJovArticleManager>();
            return instance;
        case 2:
            instance = nullptr;
            return {};
        default:
            throw Exception(QStringLiteral("%1 is invaild param in GetInstance()").arg(kind));
    }
}

// The pointer is swapped into a local declared before the lock. Locals go in reverse order, so the
// lock is released first and a destructor started here runs without holding instanceLock.
void TJovArticleManager::FreeInstance() {
    IPtr<TJovArticleManager> gone;
    std::lock_guard lock(instanceLock);
    gone.swap(instance);
}

// After the swap the parameter holds the former factory, which is returned so that a caller can
// put it back later.
TJovArticleTaskFactory TJovArticleManager::SetTaskFactory(TJovArticleTaskFactory factory) {
    std::lock_guard lock(factoryLock);
    std::swap(taskFactory, factory);
    return factory;
}

// Called before the work it names, so the last entry of the trace is the step that was running
// when something failed.
void TJovArticleManager::Step(const char* name) {
    trace_ += QStringLiteral("|--|") + QLatin1String(name);
}

// The order of the steps matters: the tagging, download and photo helpers take database_, the
// emoticon folder comes from system_, and the tag icon from images_. A failure at any step leaves
// no manager.
TJovArticleManager::TJovArticleManager() : tasks_(ArticleIdOf) {
    try {
        Step("Create");
        Step("Initialize");
        Step("GetDBTask");
        GetDBTask(database_);
        Require(database_, "The database task layer");
        Step("GetImageRes");
        GetImageRes(images_);
        Require(images_, "The image library");
        Step("GetSystemService");
        GetSystemService(system_);
        Require(system_, "The system service");
        Step("TaggingUtils");
        tagging_ = MakeInterfaced<TVeyTaggingUtils>(database_);
        Step("EmoticonUtils");
        QString cache;
        system_->GetCacheFolder(cache);
        emoticonFolder_ = cache + "/Emoticons/";
        Step("ArticleFileDownload");
        fileDownload_ = MakeInterfaced<TJovArticleFileDownload>(database_);
        // The handler holds a copy of the shared alive_ pointer, not the manager, so it neither
        // keeps the manager from ending nor reaches it afterwards.
        fileDownload_->SetOnDownloadComplete([alive = alive_](bool success, int32_t articleId,
                                                              const QString&, const QString& file,
                                                              const QString& address) {
            DownloadComplete(alive, success, articleId, file, address);
        });
        Step("ArticlePhoto");
        photo_ = MakeInterfaced<TJovArticlePhoto>(database_);
        photo_->SetOnGetBaseFolder([this](QString& folder) { system_->GetTempWorkFolder(folder); });
        IJovArticleFileDownload* download = fileDownload_.get();
        photo_->SetOnGetWebPictureFile([download](const QString& address, QString& file) {
            (void)download->GetCachedFile(address, file);
        });
        Step("FIntroTagIcon");
        introTagIcon_.clear();
        Step("GetIntroTagImage");
        // The buffer writes straight into introTagIcon_, which Wire's handler later hands to
        // editors as their prepared content.
        QBuffer icon(&introTagIcon_);
        icon.open(QIODevice::WriteOnly);
        images_->GetIntroTagImage(&icon);
        Step("Done");
    } catch (const std::exception& e) {
        // The destructor does not run for an object whose constructor raises, so the download
        // handler is taken off here. The test covers failures from before the download helper
        // existed.
        if (fileDownload_)
            fileDownload_->SetOnDownloadComplete({});
        // A failure while binding the database gives the original message followed by
        // "|--|Create|--|Initialize|--|GetDBTask", which shows how far construction came.
        throw Exception(ExceptionMessage(e) + trace_);
    }
}

// Works on a const manager because emoticons_ is mutable. If making the helper raises, the pointer
// stays empty and the next call tries again. The reference is owned by the manager and must not be
// kept beyond it.
TJebEmoticonUtils& TJovArticleManager::Emoticons() const {
    if (!emoticons_)
        emoticons_ = std::make_unique<TJebEmoticonUtils>(QString(), emoticonFolder_, images_);
    return *emoticons_;
}

TJovArticleManager::~TJovArticleManager() {
    // Tasks may outlive the manager in the windows that hold them; their
    // handlers find it gone.
    *alive_ = nullptr;
    // An exception that left a destructor would end the process, so a failed close is logged with
    // the construction trace and the teardown goes on.
    try {
        tasks_.CloseAll({});
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "Closing the open articles failed:" << ExceptionMessage(e)
                          << "===" << trace_;
    }
    // FileDownload() hands out shared references, so the download helper may live on after this;
    // without its handler it has nothing more to report to.
    if (fileDownload_)
        fileDownload_->SetOnDownloadComplete({});
}

// Tokens are compared by session key alone: one with the same key is ignored entirely, even if its
// other fields differ. A new one is stored for tasks made later and passed to the database and the
// photo helper, but this method sends nothing to tasks that already exist.
void TJovArticleManager::SetAuthenticateToken(const TJovDBAuthenticateToken& token) {
    AssertUiThread();
    TJovDBAuthenticateToken stored;
    {
        // The lock covers just the compare and the copy. The calls into the database and photo
        // helper below work from the local copy, so threads making blog tasks do not wait for
        // them.
        std::lock_guard lock(stateLock_);
        if (token.SessionKey == token_.SessionKey)
            return;
        token_ = token;
        stored = token_;
    }
    if (database_ && database_->AttachToken(stored) != 0)
        qCWarning(lcCore, "The article manager's database task did not take the token");
    // Comes after AttachToken, so the photo helper hears of the change once the database has been
    // offered the new token.
    photo_->TokenChanged();
}

// Tasks made here are initialised with the stored token and default font and
// report their close; all but the minimal ones ask the manager for pictures,
// emoticons and cached files.
IPtr<IJovArticleTask> TJovArticleManager::CreateTask(bool minimal) {
    IPtr<IJovArticleTask> task = MakeTask();
    TJovDBAuthenticateToken token;
    TJovDefaultFontRec font;
    {
        // Token and font are read in one go, because blog-side tasks are made on other threads
        // while the UI thread may be replacing either.
        std::lock_guard lock(stateLock_);
        token = token_;
        font = defaultFont_;
    }
    task->Initialize(token, 0);
    task->SetDefaultFont(font);
    // Set for minimal tasks too. After the manager has gone the handler finds nil and does
    // nothing.
    task->SetOnWindowClosed([alive = alive_](int32_t serial) {
        if (TJovArticleManager* manager = *alive)
            manager->TaskClosed(serial);
    });
    // NewBlogDocument asks for minimal tasks; they go without the handlers below, which reach into
    // the emoticon, tag and photo helpers.
    if (!minimal)
        Wire(*task);
    return task;
}

// Every handler that needs the manager reads *alive when it runs, not when it is set. Once the
// manager has gone, such a handler leaves its output arguments as the task passed them, and the
// cached-file one answers false. A new handler should follow the same pattern and not capture
// this.
void TJovArticleManager::Wire(IJovArticleTask& task) {
    const TAlive alive = alive_;
    task.SetOnPrepareEditorContent([alive](QIODevice* stream) {
        if (TJovArticleManager* manager = *alive; manager && stream)
            stream->write(manager->introTagIcon_);
    });
    task.SetOnGetEmoticonImages([alive](uint8_t kind, QList<TJebIGVImagesRec>& images) {
        if (TJovArticleManager* manager = *alive)
            manager->EmoticonImages(kind, images);
    });
    task.SetOnReservedNotify([] {});
    task.SetOnGetTagList([alive](QList<TVeyTagInfoRec>& tags) {
        if (TJovArticleManager* manager = *alive)
            manager->tagging_->GetTags(tags);
    });
    task.SetOnAddTag([alive](const QString& name) {
        if (TJovArticleManager* manager = *alive)
            manager->tagging_->AddTag(name);
    });
    task.SetOnDeleteTag([alive](const QString& name) {
        if (TJovArticleManager* manager = *alive)
            manager->tagging_->DeleteTag(name);
    });
    task.SetOnGetTagProviders([alive](QList<TVeyTagProviderRec>& providers) {
        if (TJovArticleManager* manager = *alive)
            manager->tagging_->GetTagProviders(providers);
    });
    task.SetOnGetEmoticon([alive](int32_t id, IPtr<IJovEmoticonInfo>& emoticon) {
        if (TJovArticleManager* manager = *alive)
            (void)manager->Emoticons().FindEmoticonById(id, emoticon);
    });
    task.SetOnGetEmoticonByTag([alive](const QString& key, IPtr<IJovEmoticonInfo>& emoticon) {
        if (TJovArticleManager* manager = *alive)
            (void)manager->EmoticonByKey(key, emoticon);
    });
    task.SetOnGetEmoticonByShortcut(
        [alive](const QString& text, bool& found, IPtr<IJovEmoticonInfo>& emoticon) {
            if (TJovArticleManager* manager = *alive)
                manager->EmoticonByShortcut(text, found, emoticon);
        });
    task.SetOnIsEmoticonShortcut([alive](QChar character, bool& ends) {
        if (TJovArticleManager* manager = *alive)
            ends = manager->Emoticons().IsShortcutEnding(character);
    });
    // Accepts an id or a name as the key: "12" is looked up as emoticon 12, any text that is not a
    // non-zero number by name.
    task.SetOnGetEmoticonURL([alive](const QString& key, QString& address) {
        TJovArticleManager* manager = *alive;
        if (!manager)
            return;
        int32_t id = 0;
        address = ReadsAsId(key, id) ? manager->Emoticons().GetAddressById(id)
                                     : manager->Emoticons().GetAddressByName(key);
    });
    // A non-zero mode lets PictureSource queue a download for a web picture that is not stored
    // yet; with zero it just reports the picture as not found.
    task.SetOnGetPictureFile([alive](int32_t articleId, const QString& source,
                                     TJovArticlePictureRec& picture, bool& ok, uint8_t mode) {
        if (TJovArticleManager* manager = *alive)
            manager->PictureSource(articleId, source, picture, ok, mode != 0);
    });
    task.SetOnGetNextPictureNumber([alive](int32_t& number) {
        if (TJovArticleManager* manager = *alive)
            number = manager->photo_->GetPictureSetting();
    });
    task.SetOnGetPlaceholderPicture([alive](int32_t kind, QString& file) {
        if (TJovArticleManager* manager = *alive)
            file = manager->GetPlaceholderFile(kind);
    });
    task.SetOnGetPictureById(
        [alive](int32_t, int32_t key, bool& ok, TJovArticlePictureRec& picture) {
            if (TJovArticleManager* manager = *alive)
                manager->PictureById(key, picture, ok);
        });
    task.SetOnGetAlbumPicture(
        [alive](int32_t, int32_t pictureId, bool& ok, TJovArticlePictureRec& picture) {
            if (TJovArticleManager* manager = *alive)
                ok = manager->photo_->GetAlbumPhoto(pictureId, picture);
        });
    task.SetOnGetArticleFile([alive](const QString& address, QString& file) {
        TJovArticleManager* manager = *alive;
        return manager && manager->fileDownload_->GetCachedFile(address, file);
    });
    // The task passes width before height while the photo helper takes height first, so the
    // arguments change places here.
    task.SetOnGetPictureSize([alive](const QString& file, int32_t& width, int32_t& height) {
        if (TJovArticleManager* manager = *alive)
            manager->photo_->GetPictureSize(file, height, width);
    });
    task.SetOnReservedNotify2([] {});
}

namespace {

// The task's properties carry its usage, so its saves know what it is for.
void WriteUsage(IJovArticleTask& task, uint8_t usage) {
    // A task that hands out no properties is left without a usage, and no error is raised.
    IPtr<IJovArticleTaskProperties> properties;
    task.GetProperties(properties);
    if (properties)
        properties->SetTaskPurpose(usage);
}

}  // namespace

// The last stage for a task made for the UI. The usage is written before the task enters the
// registry, and handedOut is filled last, so if an earlier step raises the caller keeps the nil it
// was given at the start.
void TJovArticleManager::Register(const IPtr<IJovArticleTask>& task, uint8_t usage,
                                  IPtr<IJovArticleTaskUI>& handedOut) {
    WriteUsage(*task, usage);
    tasks_.Register(task, usage);
    handedOut = IntfCast<IJovArticleTaskUI>(task);
}

// The caller's pointer is cleared first and the task is registered after NewDocument has
// succeeded. If NewDocument raises, the half-made task is dropped without ever being open.
void TJovArticleManager::MakeDocument(uint8_t documentKind, uint8_t editorKind, int32_t groupId,
                                      TDateTime date, IPtr<IJovArticleTaskUI>& task) {
    AssertUiThread();
    task = nullptr;
    const IPtr<IJovArticleTask> made = CreateTask(false);
    made->NewDocument(documentKind, editorKind, groupId, date);
    Register(made, kJovTaskUsageEditor, task);
}

// The drafts group (-10) is not passed on as a group but becomes a draft document. Any other id
// makes an in-group document with today's date.
void TJovArticleManager::NewArticle(int32_t groupId, uint8_t editorKind,
                                    IPtr<IJovArticleTaskUI>& task) {
    if (groupId == kGroupDrafts) {
        NewDraft(editorKind, task);
        return;
    }
    MakeDocument(kDocumentInGroup, editorKind, groupId, Date(), task);
}

// An article made from a date carries that date, among the unclassified
// entries: the in-group kind would take today's date in the tree's root.
void TJovArticleManager::NewArticleOnDate(uint8_t editorKind, IPtr<IJovArticleTaskUI>& task,
                                          TDateTime date) {
    MakeDocument(kDocumentDated, editorKind, kGroupUnclassified, date, task);
}

void TJovArticleManager::NewDraft(uint8_t editorKind, IPtr<IJovArticleTaskUI>& task) {
    MakeDocument(kDocumentDraft, editorKind, kGroupDrafts, 0, task);
}

void TJovArticleManager::NewUnfiledArticle(uint8_t editorKind, IPtr<IJovArticleTaskUI>& task) {
    MakeDocument(kDocumentUnfiled, editorKind, kGroupUnclassified, 0, task);
}

// Id 0 registers a task without loading anything. The method does not look for a task that already
// shows the article; FindOpenArticle answers that. If loading raises, nothing is registered and
// task stays nil.
void TJovArticleManager::OpenArticle(int32_t articleId, IPtr<IJovArticleTaskUI>& task) {
    AssertUiThread();
    task = nullptr;
    const IPtr<IJovArticleTask> made = CreateTask(false);
    if (articleId != 0)
        made->LoadArticle(articleId);
    Register(made, kJovTaskUsageEditor, task);
}

// Loads just as OpenArticle does; the usage it records is what tells the two apart.
void TJovArticleManager::OpenArticleForView(int32_t articleId, IPtr<IJovArticleTaskUI>& task) {
    AssertUiThread();
    task = nullptr;
    const IPtr<IJovArticleTask> made = CreateTask(false);
    if (articleId != 0)
        made->LoadArticle(articleId);
    Register(made, kJovTaskUsageBrowser, task);
}

void TJovArticleManager::NewImportTask(IPtr<IJovArticleTaskUI>& task) {
    AssertUiThread();
    task = nullptr;
    Register(CreateTask(false), kJovTaskUsageImport, task);
}

// The task is wired like the others but stays out of the registry, so broadcasts and
// FindOpenArticle do not reach it, and no usage is written to it.
void TJovArticleManager::NewLooseTask(IPtr<IJovArticleTaskUI>& task) {
    AssertUiThread();
    task = IntfCast<IJovArticleTaskUI>(CreateTask(false));
}

// Leaves task nil when the article is not open, and does not load it.
void TJovArticleManager::FindOpenArticle(int32_t articleId, IPtr<IJovArticleTaskUI>& task) {
    AssertUiThread();
    task = nullptr;
    if (const IPtr<IJovArticleTask> found = tasks_.FindOpenArticle(articleId))
        task = IntfCast<IJovArticleTaskUI>(found);
}

int32_t TJovArticleManager::IndexOfOpenArticle(int32_t articleId) {
    AssertUiThread();
    return tasks_.IndexOfOpenArticle(articleId);
}

// The close event of a registered task: its pending picture downloads are
// not reported any more.
void TJovArticleManager::TaskClosed(int32_t serial) {
    AssertUiThread();
    // The close event carries the task's serial, but downloads are queued by article id, so the
    // registry passes the task to this callback to have its id read.
    tasks_.Close(serial, [this](IJovArticleTask& task) {
        fileDownload_->CancelArticleDownloads(ArticleIdOf(task));
    });
}

// Reaches registered tasks; loose and blog-side ones are not in the registry and keep their
// settings.
void TJovArticleManager::Broadcast(const std::function<void(IJovArticleTask&)>& call) {
    AssertUiThread();
    tasks_.ForEach(call);
}

void TJovArticleManager::SetDefaultFont(const TJovDefaultFontRec& font) {
    {
        // The font is stored before the broadcast: open tasks get it from the broadcast, later
        // ones from CreateTask. The lock is released first, so no task is called while it is held.
        std::lock_guard lock(stateLock_);
        defaultFont_ = font;
    }
    Broadcast([&font](IJovArticleTask& task) { task.SetDefaultFont(font); });
}

// Unlike the default font, this one is not stored, so it reaches just the tasks open at the time
// of the call.
void TJovArticleManager::SetSourceEditorFont(const TJovFontInfoRec& font) {
    Broadcast([&font](IJovArticleTask& task) { task.SetEditorFont(font); });
}

void TJovArticleManager::ReloadOpenArticlesPublishInfo() {
    Broadcast([](IJovArticleTask& task) { (void)task.ReloadPostProperties(); });
}

void TJovArticleManager::SetEmoticonAutoChange(bool value) {
    emoticonAutoChange_ = value;
    Broadcast([value](IJovArticleTask& task) { task.SetEmoticonAutoReplace(value); });
}

void TJovArticleManager::SetCtrlClickLink(bool value) {
    ctrlClickLink_ = value;
    Broadcast([value](IJovArticleTask& task) { task.SetCtrlClickLinks(value); });
}

void TJovArticleManager::SetShowBookmark(bool value) {
    showBookmark_ = value;
    Broadcast([value](IJovArticleTask& task) { task.SetShowBookmarks(value); });
}

// Kind 0 is the built-in list and 1 the second one; any other kind leaves the caller's list
// untouched.
void TJovArticleManager::GetEmoticons(uint8_t kind, QList<IPtr<IJovEmoticonInfo>>& list) {
    AssertUiThread();
    if (kind == 0)
        list = Emoticons().BuiltInList();
    else if (kind == 1)
        list = Emoticons().SecondList();
}

// Runs on a bare task that is neither initialised, wired nor registered, and that this method lets
// go as soon as the call returns.
void TJovArticleManager::PrepareHTMLEditor() {
    AssertUiThread();
    MakeTask()->PrepareHTMLEditor();
}

// Blog-side tasks, from the blog library's threads. Each call gets a task of
// its own, so no two threads ever share one; the lock serialises only the
// making, and is not held while a task loads (loading may wait for the UI
// thread).
IPtr<IJovArticleTaskBlog> TJovArticleManager::NewBlogDocument(uint8_t editorKind) {
    IPtr<IJovArticleTask> task;
    {
        std::lock_guard lock(blogLock_);
        task = CreateTask(true);
    }
    // Written before NewDocument, so the task already knows its purpose when it sets the document
    // up.
    WriteUsage(*task, kJovTaskUsageBlog);
    task->NewDocument(kDocumentUnfiled, editorKind, kGroupUnclassified, 0);
    return IntfCast<IJovArticleTaskBlog>(task);
}

void TJovArticleManager::NewBlogHTMLArticle(IPtr<IJovArticleTaskBlog>& task) {
    task = nullptr;
    task = NewBlogDocument(kEditorBlogHTML);
}

void TJovArticleManager::NewBlogRichTextArticle(IPtr<IJovArticleTaskBlog>& task) {
    task = nullptr;
    task = NewBlogDocument(kEditorRichText);
}

// Kinds 0 and 50 count as rich text, 1 and 51 as HTML. Any other kind, such as 7, returns with
// task nil and no exception, so callers have to test the pointer, as SaveContentToImage does.
void TJovArticleManager::GetBlogArticle(int32_t articleId, uint8_t editorKind,
                                        IPtr<IJovArticleTaskBlog>& task) {
    task = nullptr;
    const bool richText = editorKind == kEditorRichText || editorKind == kEditorBlogRichText;
    const bool html = editorKind == kEditorHTML || editorKind == kEditorBlogHTML;
    if (!richText && !html)
        return;
    IPtr<IJovArticleTask> made;
    {
        std::lock_guard lock(blogLock_);
        made = CreateTask(false);
    }
    WriteUsage(*made, kJovTaskUsageBlog);
    // Rich text publishes through the HTML editor's converters; they are
    // made once for the process.
    if (richText && !htmlEditorPrepared_.exchange(true)) {
        try {
            made->PrepareHTMLEditor();
        } catch (...) {
            // exchange(true) claimed the preparation before it was done, so that one thread does
            // it. After a failure the claim is given back, and the next rich text article tries
            // again.
            htmlEditorPrepared_ = false;
            throw;
        }
    }
    made->LoadArticle(articleId);
    task = IntfCast<IJovArticleTaskBlog>(made);
}

// Standard exceptions do not reach the caller: a kind that cannot be rendered and a failure while
// loading or rendering both come back as Result 2 with a message.
void TJovArticleManager::SaveContentToImage(int32_t articleId, uint8_t editorKind,
                                            const QString& fileName, uint8_t format,
                                            TKibSaveContentToImageResultRec& result) {
    try {
        IPtr<IJovArticleTaskBlog> task;
        GetBlogArticle(articleId, editorKind, task);
        if (!task) {
            result.Result = 2;
            result.Message =
                QStringLiteral("Articles of editor kind %1 cannot be rendered.").arg(editorKind);
            return;
        }
        task->SaveContentToImage(result, format, fileName);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "Rendering article" << articleId << "failed:" << ExceptionMessage(e);
        result.Result = 2;
        result.Message = ExceptionMessage(e);
    }
}

void TJovArticleManager::GetOnEventA(TJovArticleManagerEvent& handler) {
    handler = onEventA_;
}

void TJovArticleManager::SetOnEventA(TJovArticleManagerEvent handler) {
    onEventA_ = std::move(handler);
}

void TJovArticleManager::GetOnShowOptions(TJovShowOptionsEvent& handler) {
    handler = onShowOptions_;
}

void TJovArticleManager::SetOnShowOptions(TJovShowOptionsEvent handler) {
    onShowOptions_ = std::move(handler);
}

// Falls back to 0, the rich text editor, when there is no options object or the read reports an
// error. A stored 1 selects the HTML editor.
uint8_t TJovArticleManager::GetDefaultEditor() {
    AssertUiThread();
    IPtr<ILannixOptions> options;
    if (database_)
        database_->GetOptions(options.put());
    if (!options)
        return 0;
    int32_t value = 0;
    TJovExecResultRec result;
    options->ReadInteger(QStringLiteral("DEFAULTEDITOR"), value, result, false);
    return result.Result == 0 ? static_cast<uint8_t>(value) : 0;
}

bool TJovArticleManager::NormalizePictureSource(QString& source, bool& web) {
    web = false;
    if (source.startsWith(QLatin1String("http://")) ||
        source.startsWith(QLatin1String("https://"))) {
        web = true;
        return true;
    }
    if (source.startsWith(QLatin1String("file:"))) {
        const QString local = QUrl(source).toLocalFile();
        if (!local.isEmpty())
            source = local;
    }
    return !source.isEmpty() && QFileInfo(source).isFile();
}

// Writes a picture of the image library into the cache folder once and answers its path. A file
// already there under that name is used as it is, without comparing contents. The path also comes
// back when the picture is missing or cannot be written, with just a warning logged, so it does
// not prove that the file exists.
QString TJovArticleManager::BuiltInPicture(int number, const QString& name) {
    QString folder;
    system_->GetPictureCacheFolder(folder);
    (void)QDir().mkpath(folder);
    const QString file = folder + u'/' + name;
    if (QFileInfo::exists(file))
        return file;
    QByteArray picture;
    QBuffer stream(&picture);
    stream.open(QIODevice::WriteOnly);
    TVeyGetImageInfoRec info;
    info.Stream = &stream;
    if (!images_->GetImageInfo(number, info) || picture.isEmpty()) {
        qCWarning(lcCore, "The built-in picture %d is missing", number);
        return file;
    }
    // QSaveFile puts the file under its final name at commit. A failed write therefore leaves no
    // partial picture there, which the existence test above would accept on every later call.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(picture) != picture.size() || !out.commit())
        qCWarning(lcCore, "The built-in picture %d could not be written", number);
    return file;
}

QString TJovArticleManager::GetPlaceholderFile(int kind) {
    if (kind == 0)
        return BuiltInPicture(4,
                              QStringLiteral("Downloading{E8AB1ADA8AD045718E6E0B8A2DD636DF}.png"));
    return BuiltInPicture(5, QStringLiteral("Fail{E8AB1ADA8AD045718E6E0B8A2DD636DF}.png"));
}

// Tries an emoticon first, then the web store, then a local file. The order matters because
// emoticons may have web addresses or local files too, and would otherwise be handled as ordinary
// pictures.
void TJovArticleManager::PictureSource(int32_t articleId, const QString& source,
                                       TJovArticlePictureRec& record, bool& found, bool download) {
    AssertUiThread();
    QString normal = source;
    bool web = false;
    (void)NormalizePictureSource(normal, web);
    if (EmoticonPicture(source, normal, record, web)) {
        found = true;
        return;
    }
    if (web) {
        photo_->GetWebPicture(normal, record);
        // found is settled before the placeholder is put in. A web picture that is not stored yet
        // thus answers false although LocalFile names the downloading picture; the real file
        // follows through DeliverDownload.
        found = !record.Picture.LocalFile.isEmpty();
        if (!found && download) {
            record.Picture.LocalFile = GetPlaceholderFile(0);
            // Normalising leaves a web address unchanged, so the address queued is the very text
            // the task asked about.
            fileDownload_->QueueDownload(normal, articleId);
        }
        return;
    }
    found = photo_->GetLocalPicture(normal, record);
    // Here too found stays false, while the record gets the failure picture to show.
    if (!found)
        record.Picture.LocalFile = GetPlaceholderFile(2);
}

// A web source is an emoticon by its address as the task gave it, a local
// one by its file in the emoticon folder.
bool TJovArticleManager::EmoticonPicture(const QString& source, const QString& normal,
                                         TJovArticlePictureRec& record, bool web) {
    IPtr<IJovEmoticonInfo> emoticon;
    const bool known = web ? Emoticons().FindEmoticonByAddress(source, emoticon)
                           : Emoticons().FindEmoticonByLocalFile(normal, emoticon);
    if (!known || !emoticon)
        return false;
    record.ItemId = 0;
    TJovPictureInfoRec& picture = record.Picture;
    picture.PhotoId = emoticon->GetId();
    // value(0) gives an empty name when the emoticon has no names, where indexing would go out of
    // range.
    picture.Name = emoticon->GetNames().value(0);
    picture.Digest = emoticon->GetCachePath();
    picture.LocalFile = emoticon->GetLocalPath();
    picture.Source = source;
    picture.PictureKind = kJovPictureEmoticon;
    picture.SecondByte = 0;
    picture.Description = emoticon->GetAlias();
    // GetPictureSize takes height before width. The display size then starts out equal to the
    // picture's own size.
    photo_->GetPictureSize(picture.LocalFile, picture.Height, picture.Width);
    picture.DisplayHeight = picture.Height;
    picture.DisplayWidth = picture.Width;
    picture.Link.LinkMarker = kJovNoLink;
    // src keeps the address as the task gave it, not the normalised path, so the content's own
    // reference does not change.
    picture.HTMLAttributes = {{QStringLiteral("src"), source}};
    return true;
}

// A kind above 1 returns before clear(), so the caller's list keeps what it held.
void TJovArticleManager::EmoticonImages(uint8_t kind, QList<TJebIGVImagesRec>& images) {
    AssertUiThread();
    if (kind > 1)
        return;
    const TJovEmoticonInfoArray& list =
        kind == 0 ? Emoticons().BuiltInList() : Emoticons().SecondList();
    images.clear();
    images.reserve(list.size());
    for (const IPtr<IJovEmoticonInfo>& listed : list) {
        // A copy of the pointer, because the lookup below may replace it and the list is const.
        // The name is taken beforehand, as it is the key for that lookup.
        IPtr<IJovEmoticonInfo> emoticon = listed;
        const QString name = emoticon->GetNames().value(0);
        // A file removed since the lists were filled is written again.
        if (!QFileInfo::exists(emoticon->GetLocalPath()))
            (void)Emoticons().FindEmoticonByName(name, emoticon);
        TJebIGVImagesRec image;
        image.Info.Id = emoticon->GetId();
        image.Info.Caption = name;
        image.Info.Description = emoticon->GetAlias();
        QFile file(emoticon->GetLocalPath());
        if (file.open(QIODevice::ReadOnly))
            image.Picture = file.readAll();
        else
            qCWarning(lcCore) << "Emoticon picture unreadable:" << file.fileName();
        // An unreadable file is logged but still gets its entry, without picture data, so the
        // images stay in step with the emoticon list in number and order.
        images.append(image);
    }
}

// A text that reads as a non-zero number is an id, any other a name.
bool TJovArticleManager::EmoticonByKey(const QString& key, IPtr<IJovEmoticonInfo>& emoticon) {
    int32_t id = 0;
    return ReadsAsId(key, id) ? Emoticons().FindEmoticonById(id, emoticon)
                              : Emoticons().FindEmoticonByName(key, emoticon);
}

// The longest tail of the typed text that is a shortcut.
void TJovArticleManager::EmoticonByShortcut(const QString& text, bool& found,
                                            IPtr<IJovEmoticonInfo>& emoticon) {
    // Drops one character at a time from the front, so longer tails are tried first and a long
    // shortcut wins over a shorter one it ends with. If ":)" is a shortcut, "hi:)" is tried as
    // "hi:)", "i:)" and then ":)", which matches at from = 2. Empty text finds nothing.
    found = false;
    for (qsizetype from = 0; from < text.size(); ++from) {
        if (Emoticons().FindEmoticonByShortcut(text.mid(from), emoticon)) {
            found = true;
            return;
        }
    }
}

// The video player's id, -100001, is answered from the image library and never looked up as an
// article picture; other ids go to the photo helper.
void TJovArticleManager::PictureById(int32_t photoId, TJovArticlePictureRec& record, bool& found) {
    AssertUiThread();
    if (photoId != kJovVideoPlayerPictureId) {
        found = photo_->GetArticlePicture(photoId, record);
        return;
    }
    // The picture bytes read here are dropped. The call is made for info.Text, which becomes the
    // picture's name, as BuiltInPicture answers just a path and skips the image library when its
    // file exists.
    QByteArray ignored;
    QBuffer stream(&ignored);
    stream.open(QIODevice::WriteOnly);
    TVeyGetImageInfoRec info;
    info.Stream = &stream;
    (void)images_->GetImageInfo(8, info);
    const QString file =
        BuiltInPicture(8, QStringLiteral("VideoPlayer{1BF73D38F7904A90BB8590E6C27E650A}.png"));
    record.ItemId = kJovVideoPlayerPictureId;
    record.ItemFlag = 0;
    TJovPictureInfoRec& picture = record.Picture;
    picture.PhotoId = 0;
    picture.Name = info.Text;
    picture.Digest.clear();
    picture.LocalFile = file;
    picture.Source = file;
    picture.PictureKind = kJovPictureVideoPlayer;
    picture.SecondByte = 0;
    picture.HTMLAttributes = {{QStringLiteral("src"), file}};
    found = true;
}

// On a download thread: the store and the open articles belong to the UI
// thread, so the whole answer runs there, unless the manager is gone by then
// (it ends on the UI thread too).
void TJovArticleManager::DownloadComplete(const TAlive& alive, bool success, int32_t articleId,
                                          const QString& file, const QString& source) {
    (void)PostToUiThread([alive, success, articleId, file, source] {
        // Read inside the posted call, on the thread where the manager ends, so it cannot go
        // between this test and the delivery. The strings are captured by value because the
        // caller's may be gone by the time this runs.
        if (TJovArticleManager* manager = *alive)
            manager->DeliverDownload(success, articleId, file, source);
    });
}

void TJovArticleManager::DeliverDownload(bool success, int32_t articleId, QString file,
                                         const QString& source) {
    AssertUiThread();
    // A failed download is not offered to the store. If the download or the storing fails, the
    // failure picture takes the place of file, so an open article stops showing the downloading
    // one.
    if (!success || !photo_->StoreDownloadedPicture(source, file))
        file = GetPlaceholderFile(1);
    // The article may have been closed while the download ran. The picture has been stored by then
    // all the same, and there is just no task to update.
    if (const IPtr<IJovArticleTask> task = tasks_.FindOpenArticle(articleId))
        task->UpdatePictureFile(source, file);
}

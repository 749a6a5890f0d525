/*
 * Imports a blog's downloaded posts into the article store, one task per post, on worker threads
 * of the pool. Start stores the job and AssignTask hands each post to a worker. The worker
 * completes it if needed, looks it up in the store, fetches its pictures, saves it and reports
 * through PostDone. PostDone sorts the result into imported, failed or skipped, and whichever call
 * finds the run over, PostDone or Stop, goes through Complete, where finished_ lets a single
 * completion out. The pool's lock_ guards the job and the counters and is released before a
 * handler runs.
 */
#include "VeyPostProcessPool.h"

#include "Exception.h"
#include "LannixArticleIntf.h"
#include "OskelleLog.h"
#include "VeyBlogFunction.h"
#include "VeyBlogUploadQueue.h"
#include "VeyDBTaskInfo.h"
#include "VeyParserHTML.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <optional>

namespace {

constexpr uint8_t kActionImport = 8;
constexpr uint8_t kActionParse = 3;
constexpr uint8_t kSourceImport = 14;
// Process takes posts of this host kind as whole even when title or body is blank, so no second
// read is made for them.
constexpr int32_t kHostKindComplete = 115;
constexpr uint8_t kParsePictures = 2;
constexpr uint8_t kEditorKindImported = 51;
constexpr uint8_t kErrorStore = 114;
constexpr int kPictureIdRounds = 3;
// Its posts may be imported without a body of their own.
constexpr int32_t kHostOwnFullText = 8001;

// The post-done reports of every import pool run one at a time.
std::mutex& PostDoneLock() {
    // Shared by all pools of the process, unlike each pool's own lock_. PostDone takes this one
    // first and lock_ inside it, and keeps it while the handlers run, so a slow handler holds up
    // the reports of other imports too.
    static std::mutex lock;
    return lock;
}

// Each tag becomes a space rather than nothing, so words in neighbouring blocks stay apart:
// "<p>One</p><p>Two</p>" gives "One Two" once simplified() has collapsed the runs of spaces.
// Entities are left as they are.
QString PlainText(const QString& html) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.replace(tags, QStringLiteral(" "));
    return text.simplified();
}

// Works on one post at a time and is reused for the next. Take stores the input under lock_,
// PrepareTask clears the last post's result, RunTask does the work and FinishTask reports it.
// AbortTask may come from another thread meanwhile, which is why the flags and the running request
// it touches are guarded.
class TVeyPostThread final : public TJebIntfThread {
public:
    struct TPictures {
        TVeyBlogDownloadQueue* Downloads = nullptr;
        QString Folder;  // empty: pictures stay remote
    };

    void Take(TVeyPostProcessPool* pool, int32_t index, IPtr<IVeyDBTaskInfo> db,
              const TVeyTaskActionRec& header, const TVeyTaskBlogInfoRec& blog,
              const TVeyImportedPostRec& post, uint8_t updateExisting, const TPictures& pictures) {
        std::lock_guard guard(lock_);
        pictures_ = pictures;
        pool_ = pool;
        index_ = index;
        db_ = std::move(db);
        header_ = header;
        blog_ = blog;
        post_ = post;
        updateExisting_ = updateExisting;
        // The worker may have been stopped on an earlier post; without this reset the new one
        // would count as cancelled from the start.
        cancelled_ = false;
    }

protected:
    void BeforeTask() override { SetDebugThreadName(QStringLiteral("Import PostThread")); }

    // Everything the previous post left behind goes here. The status starts as a success, so a
    // step that finds nothing wrong has nothing to set.
    void PrepareTask() override {
        std::lock_guard guard(lock_);
        result_ = {};
        result_.Header = header_;
        result_.Header.RequestID = static_cast<int32_t>(ThreadID());
        result_.Header.Source = kSourceImport;
        result_.Header.Status = {true, 0, {}, {}};
        ran_ = false;
        cutShort_ = false;
        images_.clear();
    }

    void RunTask() override {
        Process();
        // Not reached when Process throws, so ran_ then stays false, just as it does for a post
        // that was cut short. FinishTask reads it to tell a finished post from one the stop broke
        // off.
        ran_ = !cutShort_;
    }

    // Decides what becomes of the post. It works on copies taken under lock_, so network and store
    // calls run without holding it and AbortTask can get in at any time.
    void Process() {
        IPtr<IVeyDBTaskInfo> db;
        TVeyTaskBlogInfoRec blog;
        TVeyImportedPostRec post;
        uint8_t updateExisting = 0;
        TVeyPostProcessPool* pool = nullptr;
        {
            std::lock_guard guard(lock_);
            db = db_;
            blog = blog_;
            post = post_;
            updateExisting = updateExisting_;
            pool = pool_;
        }
        // A post the list gave without title or body is read whole first.
        const bool complete =
            blog.Host.HostKind == kHostKindComplete ||
            (!post.Title.trimmed().isEmpty() && !post.Content.trimmed().isEmpty());
        // A failed second read ends the post, except on the host that may lack bodies: there the
        // import goes on with what the list gave, unless the read was aborted.
        if (!complete && !ReadWhole(blog, post) &&
            !(blog.Host.HostId == kHostOwnFullText &&
              result_.Header.Status.ErrorCode != VeyErrorCodeAborted))
            return;
        // Wipes the failure a tolerated read left in the result; otherwise PostDone would count
        // the post as failed although it is saved below.
        if (blog.Host.HostId == kHostOwnFullText) {
            result_.Code = kImportPostImported;
            result_.Header.Status = {true, 0, {}, {}};
        }
        // Sent after the second read, so that a title missing from the list can be shown, and
        // before the store lookup, so posts that are skipped later announce themselves too.
        if (pool) {
            TVeyTaskActionRec action = result_.Header;
            action.Action = kActionParse;
            action.InfoText = post.Title;
            pool->PostAction(action);
        }
        if (!db) {
            Fail(kImportPostSaveFailed, QStringLiteral("No store is open."));
            return;
        }
        TVeyImportPostInfoRec stored;
        const bool exists = db->FindImportedPost(blog.BlogID, post.PostKey, stored);
        // Verify tells PostDone what was found: 0 new, 1 to be updated, 3 already there, 4 known
        // but without an article. For a stored article 42, updateExisting 0 gives Verify 3 and
        // skips the post, while 1 gives Verify 1 and Save receives 42. A stored id of 0 is skipped
        // whatever updateExisting says.
        if (exists && (stored.ArticleId == 0 || !updateExisting)) {
            result_.Verify = stored.ArticleId == 0 ? 4 : 3;
            result_.ArticleID = stored.ArticleId;
            return;
        }
        result_.Verify = exists ? 1 : 0;
        // Apart from the picture wait in Localise, this is the last look at the stop flag. A post
        // that gets past both is saved even if a stop arrives in between.
        if (Stopped()) {
            cutShort_ = true;
            return;
        }
        if (!Localise(blog, post))
            return;
        Save(*db, blog, post, exists ? stored.ArticleId : 0);
    }

    void HandleError(const std::exception& error) override {
        result_.Header.Status = {false, 0, ExceptionClassName(error), ExceptionMessage(error)};
        // Only a code that still says imported is replaced, so a more exact reason set before the
        // exception survives.
        if (result_.Code == kImportPostImported)
            result_.Code = kImportPostSaveFailed;
        FinishTask();
    }

    // Reports the post once. The pool pointer is taken and cleared under lock_, so a second call
    // finds null and leaves without counting the post again. Clearing db_ also drops the worker's
    // hold on the store.
    void FinishTask() override {
        TVeyPostProcessPool* pool = nullptr;
        int32_t index = 0;
        {
            std::lock_guard guard(lock_);
            pool = pool_;
            index = index_;
            pool_ = nullptr;
            db_ = nullptr;
        }
        if (!pool)
            return;
        // A post the stop cut short reports the abort; one already saved
        // reports what it did.
        if (!ran_ && Stopped())
            MarkTaskActionAborted(result_.Header);
        // The counting comes first and the closing action event second, so for the post that ends
        // the run this event arrives after the completion event.
        pool->PostDone(index, result_);
        pool->PostAction(result_.Header);
    }

    // Reaches the worker wherever it may be blocked: the notify ends the wait for pictures,
    // Terminate ends a running post read. The function is copied under lock_, which keeps it alive
    // while Terminate is called outside the lock.
    void AbortTask() override {
        IPtr<IVeyBlogFunction> function;
        {
            std::lock_guard guard(lock_);
            cancelled_ = true;
            function = function_;
            pictureWait_.notify_all();
        }
        if (function)
            (void)function->Terminate();
    }

private:
    // Fills what the list left out from the post read on its own; false
    // (result code 1) when the read fails or brings no body.
    bool ReadWhole(const TVeyTaskBlogInfoRec& blog, TVeyImportedPostRec& post) {
        IPtr<IVeyBlogFunction> function(MakeInterfaced<TVeyBlogFunction>());
        {
            // The flag check and the publishing of function_ share one lock. A stop that came
            // earlier is seen here, and a later one finds function_ in AbortTask, so no stop falls
            // between the two.
            std::lock_guard guard(lock_);
            if (cancelled_)
                (void)function->Terminate();
            function_ = function;
        }
        TVeyTaskGetPostRec request;
        request.Header = result_.Header;
        request.Blog = blog;
        request.PostKey = post.PostKey;
        request.Permalink = post.Link;
        TVeyTaskGetPostCompleteRec answer;
        function->GetPost(request, answer);
        {
            std::lock_guard guard(lock_);
            function_ = nullptr;
        }
        // Only gaps are filled; what the list gave wins. A post listed with the title "Trip" and
        // no body keeps "Trip" and takes its body from the read.
        const TVeyImportedPostRec& read = answer.Post;
        if (answer.Header.Status.Success) {
            if (post.Title.trimmed().isEmpty())
                post.Title = read.Title;
            if (post.Link.isEmpty())
                post.Link = read.Link;
            if (post.Content.trimmed().isEmpty())
                post.Content = read.Content;
            if (post.MoreText.isEmpty())
                post.MoreText = read.MoreText;
            if (post.PostDate == NoDateTime || post.PostDate == 0)
                post.PostDate = read.PostDate;
            if (post.Categories.isEmpty())
                post.Categories = read.Categories;
            if (post.TrackbackURLs.isEmpty())
                post.TrackbackURLs = read.TrackbackURLs;
            if (!post.Content.trimmed().isEmpty())
                return true;
            Fail(kImportPostNoContent, QStringLiteral("The downloaded post has no content."));
            return false;
        }
        result_.Code = kImportPostNoContent;
        // The status is passed on unchanged because Process looks at its error code to tell an
        // abort from an ordinary failure.
        result_.Header.Status = answer.Header.Status;
        return false;
    }

    bool Stopped() {
        std::lock_guard guard(lock_);
        return cancelled_ || Terminated();
    }

    // The post's web pictures are fetched into its own folder and the body
    // links them there; a post whose pictures did not all arrive is not
    // saved (result code 4, each missing picture named).
    bool Localise(const TVeyTaskBlogInfoRec& blog, TVeyImportedPostRec& post) {
        TPictures pictures;
        {
            std::lock_guard guard(lock_);
            pictures = pictures_;
        }
        // Without a download queue or a folder the post goes on unchanged, its links still
        // pointing at the web.
        if (!pictures.Downloads || pictures.Folder.isEmpty())
            return true;
        // Exceptions are caught here so that they are reported as a parse failure; in HandleError
        // they would become a save failure.
        try {
            TVeyParserHTML parser;
            const QString folder = QDir(pictures.Folder)
                                       .filePath(QString::number(blog.BlogID) + QLatin1Char('/') +
                                                 FolderName(post.PostKey));
            TVeyDownloadHTMLParseResultRec parsed;
            parser.ParseDownloadedPost({folder, post.MoreText, post.Content, {}, kParsePictures},
                                       parsed);
            if (parsed.Pictures.isEmpty())
                return true;
            TVeyPMBlogDownloadRec request;
            request.Header = result_.Header;
            request.Key = NextDownloadKey();
            request.Option1 = 1;
            for (const TJovPictureInfoRec& picture : parsed.Pictures)
                request.Photos.append({picture.Source, picture.LocalFile, post.Link});
            {
                // Must come before DownloadPostPhotos: the callback may arrive before that call
                // returns, and it is accepted only if downloadKey_ already holds this request's
                // key.
                std::lock_guard guard(lock_);
                downloaded_.reset();
                downloadKey_ = request.Key;
            }
            if (!pictures.Downloads->DownloadPostPhotos(
                    request,
                    [this](TVeyBlogArticleDownloadInfoRec& job) { PhotosDownloaded(job); }))
                throw Exception(
                    QStringLiteral("The pictures of the post cannot be fetched: no "
                                   "photo library."));
            TVeyBlogArticleDownloadInfoRec job;
            {
                std::unique_lock guard(lock_);
                // The predicate is tested before sleeping as well, so an answer or a stop that
                // came before the wait is not missed. lock_ is free while the worker sleeps, which
                // lets PhotosDownloaded and AbortTask in.
                pictureWait_.wait(guard, [this] {
                    return downloaded_.has_value() || cancelled_ || Terminated();
                });
                if (!downloaded_) {
                    // Released first so that the queue is not called with lock_ held, the same
                    // lock its callback needs.
                    guard.unlock();
                    // A stopped worker waits no more; what still arrives
                    // finds no job.
                    pictures.Downloads->RemoveEntry(request.Key);
                    cutShort_ = true;
                    return false;
                }
                job = *downloaded_;
            }
            TVeyImageReplaceListArray replace;
            QStringList missing;
            images_.clear();
            for (const TVeyBlogDownloadPhotoInfoRec& picture : job.Pictures) {
                // A picture counts as arrived only when its file is really on disk, whatever the
                // job reports. Those that are there go into the replace list for the body and into
                // images_ for Save.
                if (picture.LocalFile.isEmpty() || !QFileInfo::exists(picture.LocalFile))
                    missing.append(picture.Error.isEmpty()
                                       ? picture.SourceURL
                                       : picture.SourceURL + QStringLiteral(": ") + picture.Error);
                else {
                    replace.append({picture.SourceURL, picture.LocalFile, picture.PictureID});
                    images_.append({picture.PictureID, picture.ContentKey, picture.SourceURL,
                                    picture.LocalFile, kJovPictureLocalFile});
                }
            }
            // Either sign of trouble is enough. When the job reports a failure but every file is
            // present, no picture can be named and the message says "(unknown)".
            if (!job.AllSucceeded || !missing.isEmpty()) {
                Fail(kImportPostParseFailed,
                     QStringLiteral("Not every picture of the post arrived: %1")
                         .arg(missing.isEmpty() ? QStringLiteral("(unknown)")
                                                : missing.join(QStringLiteral("; "))));
                return false;
            }
            // The body is rewritten only now that every picture is there, so no post is left with
            // half of its links local.
            TVeyHTMLParseFileRec file{post.Content, post.MoreText};
            parser.ReplaceImages(replace, file);
            post.Content = file.Content;
            post.MoreText = file.MoreText;
            return true;
        } catch (const std::exception& error) {
            result_.Code = kImportPostParseFailed;
            result_.Header.Status = {false, 0, ExceptionClassName(error), ExceptionMessage(error)};
            return false;
        }
    }

    // Called by the download queue when the job ends. A job with another key belongs to an earlier
    // post of this worker and is dropped.
    void PhotosDownloaded(const TVeyBlogArticleDownloadInfoRec& job) {
        std::lock_guard guard(lock_);
        if (job.Key != downloadKey_)
            return;
        downloaded_ = job;
        pictureWait_.notify_all();
    }

    // One folder per post: the server's id with anything but letters,
    // digits, '-' and '_' turned into '_'.
    static QString FolderName(const QString& postKey) {
        // The key "tag:12/3-a" becomes "tag_12_3-a", so a server's id can add no path level of its
        // own. An empty key gives "_", which keeps the post in a folder below the blog's.
        QString name;
        for (const QChar c : postKey)
            name += c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_');
        return name.isEmpty() ? QStringLiteral("_") : name;
    }

    // One counter for all workers, so posts fetched at the same time never share a key.
    static int32_t NextDownloadKey() {
        static std::atomic<int32_t> next{0};
        return ++next;
    }

    void Fail(int32_t code, const QString& message) {
        result_.Code = code;
        result_.Header.Status = {false, 0, QStringLiteral("EJebImportException"), message};
    }

    // Writes the post as an article; articleID 0 makes a new one, another value names the article
    // to update. The failure or the article's id is left in result_ for FinishTask.
    void Save(IVeyDBTaskInfo& db, const TVeyTaskBlogInfoRec& blog, const TVeyImportedPostRec& post,
              int32_t articleID) {
        const QString html = post.MoreText.isEmpty()
                                 ? post.Content
                                 : post.Content + QStringLiteral("\n") + post.MoreText;
        TVeyArticleInfoRec article;
        article.ArticleID = articleID;
        article.Title = post.Title;
        article.Excerpt = post.Excerpt;
        article.TagNames = post.Keywords;
        article.CreationDate = post.PostDate;
        article.PublishDate = post.PostDate;
        TJovPostPropertyInfoRec property;
        property.BlogId = blog.BlogID;
        property.PostId = post.PostKey;
        property.Permalink = post.Link;
        property.PostDateTime = post.PostDate;
        property.PostStatus = 0;
        TJovBlogCategoryArray categories;
        for (const TVeyCategoryRec& category : post.Categories)
            categories.append({category.ID, category.Name});
        TJovArticleImageInfoArray pictures = images_;
        TJovSaveImportArticleReturnRec answer;
        TVeyExecutionStatusRec status;
        // The store may keep a fetched picture under another id by then:
        // the save is made again with the ids it names, a few times at most.
        for (int round = 0; round < kPictureIdRounds; ++round) {
            property.Categories = categories;
            db.SaveImportedArticle(article, property, html.toUtf8(), PlainText(html), pictures, 0,
                                   kEditorKindImported, 0, answer, status);
            if (answer.Photos.isEmpty())
                break;
            // Matches on address and file together. If picture 7 comes back as 12, its entry is
            // changed to 12 and the next round saves with that id. An answer that names no
            // pictures ends the loop.
            for (const TJovArticleImageInfoRec& moved : answer.Photos)
                for (TJovArticleImageInfoRec& picture : pictures)
                    if (picture.Source == moved.Source && picture.LocalFile == moved.LocalFile)
                        picture.PhotoId = moved.PhotoId;
        }
        // A success without a valid article id is treated as a failure too, with a message made
        // here, since the store's own status would carry none.
        if (!status.Success || answer.ArticleId <= 0) {
            result_.Code = kImportPostSaveFailed;
            result_.Header.Status = status.Success
                                        ? TVeyExecutionStatusRec{false,
                                                                 kErrorStore,
                                                                 {},
                                                                 QStringLiteral("The imported "
                                                                                "article was not "
                                                                                "stored.")}
                                        : status;
            return;
        }
        result_.ArticleID = answer.ArticleId;
    }

    // Guards what Take, AbortTask and the download callback share with the running task. result_,
    // images_, ran_ and cutShort_ belong to the task's own steps, which use them without it.
    std::mutex lock_;
    TVeyPostProcessPool* pool_ = nullptr;
    int32_t index_ = 0;
    IPtr<IVeyDBTaskInfo> db_;
    TVeyTaskActionRec header_;
    TVeyTaskBlogInfoRec blog_;
    TVeyImportedPostRec post_;
    uint8_t updateExisting_ = 0;
    bool cancelled_ = false;
    IPtr<IVeyBlogFunction> function_;  // the running post read
    TPictures pictures_;
    std::condition_variable pictureWait_;
    int32_t downloadKey_ = 0;
    std::optional<TVeyBlogArticleDownloadInfoRec> downloaded_;
    bool ran_ = false;
    bool cutShort_ = false;
    TVeyPostProcessPool::TPostResult result_;
    TJovArticleImageInfoArray images_;  // the post's fetched pictures
};

}  // namespace

TVeyPostProcessPool::TVeyPostProcessPool() {
    SetPoolName(QStringLiteral("ImportPost"));
}

TVeyPostProcessPool::~TVeyPostProcessPool() {
    // The workers report here: they end before the members they use.
    (void)CancelImport(0, true);
    std::vector<IPtr<TJebIntfThread>> workers;
    {
        std::lock_guard guard(lock_);
        workers.swap(workers_);
        onComplete_ = nullptr;
        onProcessed_ = nullptr;
        onPostAction_ = nullptr;
    }
    // Waiting is done outside lock_, because a worker ending its post needs that lock in PostDone;
    // holding it here would block both for good.
    for (const IPtr<TJebIntfThread>& worker : workers) {
        worker->Terminate();
        worker->WaitFor();
    }
}

HRESULT TVeyPostProcessPool::QueryInterface(const TGUID& iid, void** obj) {
    if (iid == IVeyPostProcessPool::IID) {
        _AddRef();
        *obj = static_cast<IVeyPostProcessPool*>(this);
        return S_OK;
    }
    return TJebIntfThreadPool::QueryInterface(iid, obj);
}

TVeyImportPostActionEvent TVeyPostProcessPool::GetOnPostAction() {
    std::lock_guard guard(lock_);
    return onPostAction_;
}

TVeyImportCompleteEvent TVeyPostProcessPool::GetOnImportComplete() {
    std::lock_guard guard(lock_);
    return onComplete_;
}

TVeyImportPostProcessedEvent TVeyPostProcessPool::GetOnPostProcessed() {
    std::lock_guard guard(lock_);
    return onProcessed_;
}

void TVeyPostProcessPool::SetOnPostAction(TVeyImportPostActionEvent handler) {
    std::lock_guard guard(lock_);
    onPostAction_ = std::move(handler);
}

void TVeyPostProcessPool::SetOnImportComplete(TVeyImportCompleteEvent handler) {
    std::lock_guard guard(lock_);
    onComplete_ = std::move(handler);
}

void TVeyPostProcessPool::SetOnPostProcessed(TVeyImportPostProcessedEvent handler) {
    std::lock_guard guard(lock_);
    onProcessed_ = std::move(handler);
}

void TVeyPostProcessPool::SetMode(uint8_t mode) {
    std::lock_guard guard(lock_);
    mode_ = mode;
}

void TVeyPostProcessPool::SetDownloads(TVeyBlogDownloadQueue* downloads,
                                       const QString& pictureFolder) {
    std::lock_guard guard(lock_);
    downloads_ = downloads;
    pictureFolder_ = pictureFolder;
}

// Empty when the platform names no data location; Localise then leaves the pictures remote.
QString TVeyPostProcessPool::DefaultPictureFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("ImportedPictures"));
}

int32_t TVeyPostProcessPool::WorkerCount(int32_t hostID) {
    // The ranges have gaps: 3005 and 3007 get three workers, 3006 gets one, and so do 3008 to
    // 3013.
    const bool three = hostID == 67 || hostID == 78 || (hostID >= 3001 && hostID <= 3005) ||
                       hostID == 3007 || (hostID >= 3014 && hostID <= 3018) || hostID == 8001;
    return three ? 3 : 1;
}

// Sets up the whole run before the pool is started, since AssignTask reads it from here. The lock
// is released first because AssignTask takes it as well.
void TVeyPostProcessPool::Start(IPtr<IVeyDBTaskInfo> db,
                                const TVeyImportBlogCategoriesStatusRec& categories,
                                const TVeyImportPostJobRec& job) {
    int32_t total = 0;
    {
        std::lock_guard guard(lock_);
        db_ = std::move(db);
        job_ = job;
        importHeader_ = job.Header;
        importHeader_.Action = kActionImport;
        importHeader_.Source = kSourceImport;
        importHeader_.InfoText =
            QStringLiteral("Process Import Post: %1").arg(job.Blog.DisplayText);
        batch_ = {};
        batch_.BlogID = job.Blog.BlogID;
        batch_.Header = importHeader_;
        batch_.Categories = categories;
        ids_.clear();
        total_ = static_cast<int32_t>(job.Posts.size());
        total = total_;
        imported_ = failed_ = skipped_ = processed_ = inFlight_ = 0;
        stopping_ = false;
        // An empty job counts as finished at once, so a later cancel returns true without stopping
        // anything.
        finished_ = total == 0;
    }
    // Nothing to do: no worker starts and nothing is reported.
    if (total == 0)
        return;
    SetThreadClass(IntfThreadClassOf<TVeyPostThread>());
    SetThreadCount(WorkerCount(job.Blog.Host.HostId));
    SetTaskCount(total);
    TJebIntfThreadPool::Start();
}

void TVeyPostProcessPool::AssignTask(int32_t taskIndex, int32_t workerIndex) {
    TJebIntfThreadArray workers = GetThreads();
    if (workerIndex < 0 || workerIndex >= static_cast<int32_t>(workers.size()))
        return;
    // The cast relies on Start having set TVeyPostThread as the thread class.
    auto* worker = static_cast<TVeyPostThread*>(workers[workerIndex].get());
    IPtr<IVeyDBTaskInfo> db;
    TVeyTaskActionRec header;
    TVeyTaskBlogInfoRec blog;
    TVeyImportedPostRec post;
    uint8_t update = 0;
    TVeyPostThread::TPictures pictures;
    {
        std::lock_guard guard(lock_);
        if (job_.DownloadPictures != 0)
            pictures = {downloads_,
                        pictureFolder_.isEmpty() ? DefaultPictureFolder() : pictureFolder_};
        // Counted before the worker gets the post, so Stop does not take the pool for idle while a
        // post is being handed over.
        ++inFlight_;
        db = db_;
        header = importHeader_;
        blog = job_.Blog;
        post = job_.Posts.value(taskIndex);
        update = job_.UpdateExisting;
        // Workers are kept once each, however many posts they take; the destructor waits for the
        // ones in this list.
        if (std::find(workers_.begin(), workers_.end(), workers[workerIndex]) == workers_.end())
            workers_.push_back(workers[workerIndex]);
    }
    worker->Take(this, taskIndex, db, header, blog, post, update, pictures);
}

// A raising handler is logged and goes no further, so the post being imported is not failed by it.
// The handler is a copy, called without lock_.
void TVeyPostProcessPool::PostAction(const TVeyTaskActionRec& header) {
    TVeyImportPostActionEvent handler = GetOnPostAction();
    try {
        if (handler)
            handler(header);
    } catch (...) {
        qCWarning(lcOskelle, "An import's post-action handler raised: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

// Counts one finished post and ends the run after the last. A report that comes after the
// completion is ignored.
void TVeyPostProcessPool::PostDone(int32_t index, const TPostResult& result) {
    std::lock_guard serial(PostDoneLock());
    TVeyImportPostProcessedEvent onProcessed;
    TVeyBlogImportPostCompleteRec batch;
    bool cancelled = false;
    {
        std::lock_guard guard(lock_);
        if (finished_)
            return;
        --inFlight_;
        cancelled =
            stopping_ && !result.Header.Status.Success && result.Header.Status.ErrorCode == 4;
        const TVeyImportedPostRec post = job_.Posts.value(index);
        const bool skipped = result.Verify == 3 || result.Verify == 4;
        // A post broken off by the stop enters no count and no list, but still raises processed_
        // below.
        if (!cancelled) {
            TVeyFailedImportRec failure{
                post.PostKey, post.Title, 0, 0, result.Code, result.Header.Status.ErrorMessage};
            if (result.Code != kImportPostImported) {
                batch_.FailedItems.append(failure);
                ++failed_;
            } else if (skipped) {
                // Skipped posts are listed among the failed items with a reason of their own, yet
                // counted apart, and Complete reports them as Existing.
                failure.Reason =
                    result.Verify == 3 ? kImportPostExists : kImportPostExistsNoArticle;
                batch_.FailedItems.append(failure);
                ++skipped_;
            } else {
                ++imported_;
                ids_.append(result.ArticleID);
            }
        }
        onProcessed = onProcessed_;
        batch = batch_;
        ++processed_;
    }
    const bool skippedOrFailed =
        result.Code != kImportPostImported || result.Verify == 3 || result.Verify == 4;
    try {
        // The batch handed out here holds the failed items so far; its totals are written only in
        // Complete. A skipped or failed post is announced with article id 0.
        if (onProcessed && !cancelled)
            onProcessed(skippedOrFailed ? 0 : result.ArticleID, batch);
    } catch (...) {
        qCWarning(lcOskelle, "An import's post-processed handler raised: %s",
                  qPrintable(CurrentExceptionText()));
    }
    bool complete = false;
    {
        std::lock_guard guard(lock_);
        // With 5 posts, 2 done and 1 running when the stop comes, processed_ ends at 3 and never
        // reaches 5. The running post then brings inFlight_ to 0, and that closes the run.
        complete = processed_ == total_ || (stopping_ && inFlight_ == 0);
    }
    if (complete)
        Complete();
}

void TVeyPostProcessPool::Complete() {
    TVeyImportCompleteEvent onComplete;
    TVeyBlogImportPostCompleteRec batch;
    TVeyIntegerArray ids;
    {
        std::lock_guard guard(lock_);
        // Stop and the last PostDone can both get here; the first to set finished_ under the lock
        // reports, the other leaves.
        if (finished_)
            return;
        finished_ = true;
        batch_.Total = total_;
        batch_.New = imported_;
        batch_.Failed = failed_;
        batch_.Existing = skipped_;
        batch_.RePublished = 0;
        batch_.RePublishFailed = 0;
        batch = batch_;
        ids = ids_;
        batch_.FailedItems.clear();
        ids_.clear();
        onComplete = onComplete_;
    }
    try {
        if (onComplete)
            onComplete(batch, ids);
    } catch (...) {
        qCWarning(lcOskelle, "An import's completion handler raised: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

// A stopped run still completes once, with the posts it did not finish
// counted neither as imported nor as failed.
bool TVeyPostProcessPool::Stop() {
    {
        std::lock_guard guard(lock_);
        if (finished_)
            return true;
        // Set before StopAll, so that posts ending because of it are seen as cancelled and the
        // last of them can complete the run. StopAll itself runs without lock_, which those posts
        // need to report.
        stopping_ = true;
    }
    try {
        StopAll();
    } catch (...) {
        qCWarning(lcOskelle, "Stopping an import: %s", qPrintable(CurrentExceptionText()));
    }
    bool idle = false;
    {
        std::lock_guard guard(lock_);
        idle = inFlight_ == 0;
    }
    // With no post running, no PostDone will follow to end the run, so it is ended here.
    if (idle)
        Complete();
    return false;
}

// True means the run was already over. False covers both a task id that is not this run's and a
// run that was just told to stop; all skips the id check.
bool TVeyPostProcessPool::CancelImport(int32_t taskID, bool all) {
    {
        std::lock_guard guard(lock_);
        if (finished_)
            return true;
        if (!all && taskID != importHeader_.TaskID)
            return false;
    }
    return Stop();
}

// The same as CancelImport, but matched against the ReferenceID of the job's header instead of its
// TaskID.
bool TVeyPostProcessPool::CancelImportJob(int32_t hostTaskID) {
    {
        std::lock_guard guard(lock_);
        if (finished_)
            return true;
        if (hostTaskID != importHeader_.ReferenceID)
            return false;
    }
    return Stop();
}

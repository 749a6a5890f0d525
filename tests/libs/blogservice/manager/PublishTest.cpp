// Publish steps through the dispatcher on a real store, with a mapper and a
// photo library that play a script: every step ends with exactly one
// report, the slot goes back and the registry forgets the job, whatever
// happens on the way.

#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "../../../support/fakes/FakeXmlRpcPeer.h"
#include "FbDatabase.h"
#include "KibLibraryGetters.h"
#include "LannixOptionsIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "PingServerRule.h"
#include "PublishFakes.h"
#include "VeyArticleInfo.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManager.h"
#include "VeyBlogManagerQueue.h"
#include "VeyBlogTask.h"
#include "VeyBlogUploadQueue.h"
#include "VeyDBTaskInfo.h"
#include "VeyParserHTML.h"
#include "VeyUploadPhoto.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <condition_variable>

namespace {

// These are ids of rows SetUp writes. Blog 40 has the server-side id "srv" and blog 41 has
// "srv-2"; both belong to account 4, whose host is kHost.
constexpr int32_t kBlog = 40;
constexpr int32_t kOtherBlog = 41;  // where an import publishes again
constexpr int32_t kHost = 4;

// Where a scripted call waits.
enum class THold { None, NewPost, GetPost };

// Tells the scripted mapper what to do and records what it was asked. The test and the steps share
// it: LastBody and the two dates go through Lock, while the counters and Holding are atomic. Hold
// and NewPostStatus are plain fields, so a test changes them only while no step is running.
struct TPublishScript {
    THold Hold = THold::None;
    TVeyExecutionStatusRec NewPostStatus;
    std::atomic<int> NewPosts{0};
    std::atomic<int> EditPosts{0};
    std::atomic<bool> Holding{false};
    QString LastBody;
    TDateTime LastEditDate = NoDateTime;
    TDateTime LastNewDate = NoDateTime;
    std::mutex Lock;
};

// One script serves the whole process, because the factory makes mappers without arguments. SetUp
// resets the hold, the status and the counters, but not the last body and dates; those mean
// something only after a post call made by the test itself.
TPublishScript& Script() {
    static TPublishScript script;
    return script;
}

// Plays the blog's remote interface. The script is common to all instances, but the cancel flag
// and its condition belong to one mapper, so a cancel ends the wait of that mapper alone. The flag
// is never lowered again.
class TPublishMapper final : public TVeyBlogApiMapper {
public:
    void SetHost(TVeyHostRec host) override { host_ = host; }
    // One comment for the blog the task was pointed at.
    void GetComments(TVeyUIGetCommentsInfoRec request, uint8_t, TVeyUIGetCommentsResultRec& result,
                     int32_t) override {
        // The comment's id is built from the blog id of the request, so "c-srv" in a result proves
        // that the task turned blog 40 into its server-side id.
        TVeyCommentInfoRec comment;
        comment.CommentId = QStringLiteral("c-") + request.BlogId;
        comment.DateCreated = 45000;
        result.Comments = {comment};
    }
    bool Cancel() override {
        // The flag changes under the same lock the waiting call checks it with; otherwise a cancel
        // could fall between that check and the sleep and be lost.
        std::lock_guard guard(lock_);
        cancelled_ = true;
        cv_.notify_all();
        return true;
    }
    bool IsCancelled() override {
        std::lock_guard guard(lock_);
        return cancelled_;
    }
    void NewPost(TVeyUINewPostInfoRec request, uint8_t, TVeyUINewPostResultRec& result,
                 int32_t) override {
        // Counted before the hold, so a call that is cancelled while it waits also counts as a
        // post that was tried.
        ++Script().NewPosts;
        {
            // The block gives Script().Lock back before the call may wait in Hold. A test reading
            // the last body meanwhile would otherwise be stuck.
            std::lock_guard guard(Script().Lock);
            Script().LastBody = request.Description;
            Script().LastNewDate = request.DateCreated;
        }
        // A held call comes back with the aborted status and without a post id, so the step has no
        // server copy to remember.
        if (Hold(THold::NewPost, result.Status))
            return;
        // A default status is a success, so a test that sets nothing gets post 77. On a refusal
        // the id and the address stay empty.
        result.Status = Script().NewPostStatus;
        if (result.Status.Success) {
            result.PostId = QStringLiteral("77");
            result.Permalink = QStringLiteral("http://127.0.0.1/?p=77");
        }
    }
    // An edit is never held or refused, and it answers with the id it was given. The date is
    // recorded as it arrives, so a test can tell an edit without a date from one that moves the
    // post.
    void EditPost(TVeyUIEditPostInfoRec request, uint8_t, TVeyUIEditPostResultRec& result,
                  int32_t) override {
        ++Script().EditPosts;
        {
            std::lock_guard guard(Script().Lock);
            Script().LastBody = request.Description;
            Script().LastEditDate = request.DateCreated;
        }
        result.Done = true;
        result.PostId = request.PostId;
    }
    void GetPost(TVeyUIGetPostInfoRec request, uint8_t, TVeyUIGetPostResultRec& result,
                 int32_t) override {
        // A new post is already known to the server under its id when it is read back here, so
        // holding this call lets a test cancel a step whose post exists.
        if (Hold(THold::GetPost, result.Status))
            return;
        result.Permalink = QStringLiteral("http://127.0.0.1/post-") + request.PostId;
        // Posts read again: "gone" ones the server no longer has.
        if (request.PostId.startsWith(QStringLiteral("gone"))) {
            // The address set above stays in the result; it is the false status that marks the
            // post as lost.
            result.Status = {false, 13, QStringLiteral("EJebServerError"),
                             QStringLiteral("Invalid post ID.")};
        } else if (request.PostId.startsWith(QStringLiteral("again"))) {
            // Only keys that start with "again" get a title and a body. Another id, such as 77,
            // comes back with nothing but its address.
            result.Title = QStringLiteral("Read ") + request.PostId;
            result.Description =
                QStringLiteral("<p>body ") + request.PostId + QStringLiteral("</p>");
        }
    }

private:
    // True when the call was held and then cancelled.
    bool Hold(THold where, TVeyExecutionStatusRec& status) {
        // A call the script does not hold returns false at once and leaves the status alone, so
        // the caller goes on with its normal answer.
        if (Script().Hold != where)
            return false;
        // Raised before the wait, so a test that sees it may cancel right away. The wait looks at
        // cancelled_ before it sleeps, and a cancel that comes in between ends it immediately.
        // There is no time limit: whoever holds a call has to cancel it, or the step never ends.
        Script().Holding = true;
        std::unique_lock guard(lock_);
        cv_.wait(guard, [this] { return cancelled_; });
        status = {false, VeyErrorCodeAborted, QStringLiteral("EJebAbortException"),
                  QStringLiteral("Terminate Task")};
        return true;
    }

    TVeyHostRec host_;
    std::mutex lock_;
    std::condition_variable cv_;
    bool cancelled_ = false;
};

// The photo library: reports each picture on a thread of its own, at once
// or when released; a picture can be refused with a reason.
class TScriptedPhotos final : public TInterfacedObjectOf<IVeyPhotoManagerIntf> {
public:
    // Destroying a std::thread that has not been joined ends the process, so the reporting threads
    // are joined first. Requests still held are reported on the way.
    ~TScriptedPhotos() override { Release(); }

// Writes one setter for each event in the interface's list and passes the handler to the Store
// function of the same name. An event added to that list needs a Store function below, or the
// class does not compile.
#define SCRIPTED_SETTER(Name, Type)                            \
    void SetOn##Name(TVeyPMOn##Type##Event handler) override { \
        Store##Name(std::move(handler));                       \
    }
    VEY_PHOTO_MANAGER_EVENTS(SCRIPTED_SETTER)
#undef SCRIPTED_SETTER

    QString PrepareLogin(const TVeyPMPrepareLoginRec&) override {
        return {};
    }
    QString Login(const TVeyPMLoginRec&) override {
        return {};
    }
    QString VerifyUser(int32_t, const QString&, const QString&) override {
        return {};
    }
    void SetVerifyCode(const TKibVerifyCodeReturnInfoRec&) override {}
    QString GetAlbumAndGroupList(const TVeyPMGetAlbumAndGroupListRec&) override {
        return {};
    }
    QString AddAlbum(const TVeyPMAddAlbumRec&) override {
        return {};
    }
    QString GetFTPDirectories(const TVeyPMGetFTPDirectoriesRec&) override {
        return {};
    }
    void GetServers(int32_t, TVeyPMServerArray&) override {}
    QString UploadPhotos(const TVeyPMUploadPhotoRec&) override {
        return {};
    }
    QString BackupPhotos(const TVeyPMBackupPhotoRec&) override {
        return {};
    }
    QString DeleteLocalPhotos(const TVeyPMDeleteLocalPhotoRec&) override {
        return {};
    }
    QString DeleteOnlinePhotos(const TVeyPMDeleteOnlinePhotoRec&) override {
        return {};
    }
    QString UploadBlogPhotos(const TVeyPMBlogUploadPhotoRec&) override {
        return {};
    }
    QString UploadBlogPostPhotos(const TVeyPMBlogPostUploadPhotoRec& request) override {
        // Covers the request list, the handler and the thread list together, since Flush below
        // uses all three and takes no lock itself.
        std::lock_guard guard(lock_);
        ++uploads;
        requests_.append(request);
        // While hold is set the request stays in requests_ until Release sends it on; otherwise
        // its results are on their way before this call returns.
        if (!hold)
            Flush();
        return QStringLiteral("k");
    }
    QString DownloadBlogPhotos(const TVeyPMBlogDownloadRec&) override {
        return {};
    }
    bool CancelBlogPhotoJob(int32_t) override {
        return true;
    }
    bool CancelBlogPhotoTask(int32_t, bool) override {
        // A cancel is only counted. Pictures already taken are still reported afterwards, which
        // gives the tests results that arrive late.
        ++cancels;
        return true;
    }
    void Finish() override {}
    void SetDatabaseSession(const TJovDBAuthenticateToken&) override {}

    void Release() {
        {
            // hold falls and the waiting requests go out under one lock, so an upload arriving at
            // this moment is either part of this flush or starts its own; none is left waiting.
            std::lock_guard guard(lock_);
            hold = false;
            Flush();
        }
        // Joined after lock_ is given back, so a handler that calls into this object from one of
        // these threads does not block the join for ever.
        for (std::thread& t : threads_)
            if (t.joinable())
                t.join();
        threads_.clear();
    }

    // Tests set it without lock_ while a step may be reading it, so it is atomic.
    std::atomic<bool> hold{false};
    std::atomic<int> uploads{0};
    std::atomic<int> cancels{0};
    // A plain string read while a request is flushed, so it has to be set before the step is
    // submitted.
    QString refusal;  // empty: every picture is taken

private:
    void StoreUploadComplete(TVeyPMOnBlogUploadCompleteEvent handler) {
        std::lock_guard guard(lock_);
        onUpload_ = std::move(handler);
    }
// Takes the handler and drops it, because this library reports nothing but finished blog uploads,
// whose Store function is written out above.
#define SCRIPTED_IGNORE(Name, Type) \
    void Store##Name(TVeyPMOn##Type##Event) {}
    SCRIPTED_IGNORE(DownloadComplete, BlogDownloadComplete)
    SCRIPTED_IGNORE(UploadPhotoComplete, UploadPhotoComplete)
    SCRIPTED_IGNORE(VerifyCode, VerifyCode)
    SCRIPTED_IGNORE(AuthorizeStart, AuthorizeStart)
    SCRIPTED_IGNORE(LoginComplete, LoginComplete)
    SCRIPTED_IGNORE(GetAlbumAndGroupListComplete, GetAlbumAndGroupListComplete)
    SCRIPTED_IGNORE(AddAlbumComplete, AddAlbumComplete)
    SCRIPTED_IGNORE(GetFTPDirectoriesComplete, GetFTPDirectoriesComplete)
    SCRIPTED_IGNORE(DeleteOnlinePhotoComplete, DeleteOnlinePhotoComplete)
    SCRIPTED_IGNORE(BackupAlbumBegin, BackupAlbumBegin)
    SCRIPTED_IGNORE(BackupAlbumEnd, BackupAlbumEnd)
    SCRIPTED_IGNORE(BackupPhotoComplete, BackupPhotoComplete)
    SCRIPTED_IGNORE(BackupPhotosFinished, BackupPhotosFinished)
    SCRIPTED_IGNORE(BackupAlbumSelected, BackupAlbumSelected)
    SCRIPTED_IGNORE(BackupPhotoImported, BackupPhotoImported)
    SCRIPTED_IGNORE(BackupPhotoProgress, BackupPhotoProgress)
    SCRIPTED_IGNORE(BackupPhotoStep, BackupPhotoStep)
    SCRIPTED_IGNORE(ServiceNotice, ServiceNotice)
    SCRIPTED_IGNORE(FTPConnected, FTPConnected)
#undef SCRIPTED_IGNORE

    // Under lock_.
    void Flush() {
        // Each request gets one thread that reports its pictures in list order. The results are
        // complete before the thread starts, so it uses none of this object's members and needs no
        // lock.
        for (const TVeyPMBlogPostUploadPhotoRec& request : requests_) {
            QList<TVeyPMBlogUploadPhotoCompleteRec> results;
            for (qsizetype i = 0; i < request.Photos.size(); ++i) {
                TVeyPMBlogUploadPhotoCompleteRec r;
                r.Header = request.Header;
                r.ArticleId = request.ArticleId;
                r.BlogListId = request.BlogListId;
                // Photos and Varieties run side by side, one entry per picture. value(i) gives a
                // default record where Varieties is shorter, so an incomplete request still yields
                // one result per photo.
                r.PictureId = request.Varieties.value(i).PictureId;
                // The full-size variant is reported as size 0 and any other as size 1, the flag by
                // which the receiver tells two files of one picture apart.
                r.SizeFlag = request.Varieties.value(i).Variant == kVeyPhotoVariantFullSize ? 0 : 1;
                r.Success = refusal.isEmpty() ? 1 : 0;
                if (r.Success)
                    r.Result1 = QStringLiteral("http://127.0.0.1/up/%1.png").arg(r.PictureId);
                else
                    r.Header.Status = {false, 0, QStringLiteral("Exception"), refusal};
                results.append(r);
            }
            // The handler is copied into the thread, as lock_ is free again while the thread runs
            // and a setter may exchange onUpload_ meanwhile.
            const TVeyPMOnBlogUploadCompleteEvent handler = onUpload_;
            threads_.emplace_back([handler, results] {
                for (const TVeyPMBlogUploadPhotoCompleteRec& r : results)
                    if (handler)
                        handler(r);
            });
        }
        // Emptied so that the next flush does not report the same pictures a second time.
        requests_.clear();
    }

    std::mutex lock_;
    TVeyPMOnBlogUploadCompleteEvent onUpload_;
    // Requests accepted but not yet reported. Unless hold is set, one is added and flushed within
    // the same call.
    QList<TVeyPMBlogPostUploadPhotoRec> requests_;
    std::vector<std::thread> threads_;
};

// Sets up the whole publishing chain around a real store: a fresh store file, a login, the
// manager, and scripted parts for the remote blog, the photo library, the articles and the HTML
// rewrite. Reports reach the fixture through handlers that capture it, so TearDown has to take
// them out before the fixture goes.
class PublishTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        TLannixTestStore::LoadSystemService();
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Lannix.dll")), 0u);
        // Each test gets its own copy of the store in a temporary directory, so posts and options
        // one test writes do not reach the next.
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        {
            // The scope ends the raw connection, committed and closed, before the login below
            // opens the same file and expects the rows in it.
            TFbConnection connection;
            connection.Open(path_);
            connection.Transaction().Start();
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                               "CVKDAG_TYPE) values (1, 'g', 0)"));
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                               "CVKDAG_TYPE) values (-2, 'Unclassified', 0)"));
            // The account comes before the blogs, because both blog rows below name it as 4.
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, "
                               "CVKDBA_CVKDBH_ID) values (4, 'acc', %1)")
                    .arg(kHost));
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, "
                               "CVKDBL_LIST_ID, CVKDBL_CVKDBA_ID) values (%1, 'other', "
                               "'http://127.0.0.1/other/xmlrpc.php', 'srv-2', 4)")
                    .arg(kOtherBlog));
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, "
                               "CVKDBL_LIST_ID, CVKDBL_CVKDBA_ID) values (%1, 'b', "
                               "'http://127.0.0.1/xmlrpc.php', 'srv', 4)")
                    .arg(kBlog));
            // Nine articles with ids 1 to 9, enough for the eight rows of the table test, each of
            // which publishes one of its own. arg fills both places marked %1, so article 3 has
            // the GUID G3.
            for (int id = 1; id <= 9; ++id)
                connection.ExecuteImmediate(
                    QStringLiteral("insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                                   "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, "
                                   "CVKDAR_CVKDAG_ID) values (%1, current_date, 'a', 1, 'G%1', "
                                   "1)")
                        .arg(id));
            // Articles the store makes come after the ones written here.
            connection.ExecuteImmediate(QStringLiteral("set generator JEB_VKD_ARTICLE_GEN to 100"));
            connection.Transaction().Commit();
            connection.Close();
        }
        GetDBTask(loaded_);
        ASSERT_TRUE(loaded_);
        ASSERT_EQ(loaded_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                                 kLannixLoginKindOrdinary, token_),
                  kLannixLoginOk);
        // A second way into the same store with the login's token. Tests read through it what the
        // steps wrote, rather than trusting the reports alone.
        store_ = MakeInterfaced<TVeyDBTaskInfo>();
        ASSERT_TRUE(store_->AttachToken(token_));

        // The script outlives a single test, so a hold or a counter left by the test before would
        // otherwise change this one.
        Script().Hold = THold::None;
        Script().NewPostStatus = {};
        Script().NewPosts = 0;
        Script().EditPosts = 0;
        Script().Holding = false;
        TVeyBlogTask::SetMapperFactory(
            [] { return IPtr<IVeyBlogApiMapper>(MakeInterfaced<TPublishMapper>()); });
        photos_ = MakeInterfaced<TScriptedPhotos>();
        // The factory hands out the fixture's own library, so a test can hold or release the very
        // pictures the manager is waiting for.
        SetPhotoManagerFactory([this] { return IPtr<IVeyPhotoManagerIntf>(photos_.get()); });
        // The body rewrite of the HTML library, in process.
        TVeyParserHTML::SetFactory([] { return IPtr<IDunmere>(MakeInterfaced<TBodyRewriter>()); });

        manager_ = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
        manager_->SetDatabaseSession(token_);
        articles_ = MakeInterfaced<TFakeArticleManager>();
        manager_->SetArticleManager(articles_.get());
        // Publishing asks here for the servers to ping. The list is empty unless a test fills
        // pingServers_ before it submits.
        manager_->SetOnPostProcess([this](TKibPostPublishRec&, TKibPublishPostDetailRec& detail) {
            detail.PingServerIDs = pingServers_;
        });
        manager_->SetOnPublishPostComplete([this](const TVeyPublishPostCompleteRec& record) {
            {
                // The record is stored and the lock given back before the handler may throw, so
                // the raising case still finds its report and blocks nobody.
                std::lock_guard guard(lock_);
                reports_.append(record);
            }
            if (raise_)
                throw Exception(QStringLiteral("the host's handler failed"));
        });
        manager_->SetOnTaskAction([this](const TVeyTaskActionRec& header) {
            std::lock_guard guard(lock_);
            actions_.append(header);
        });
        picture_ = QDir(dir_.path()).filePath(QStringLiteral("pic.png"));
        // A real image rather than dummy bytes: the update test saves this file as a photo in the
        // store and later writes another colour over it.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(picture_, "PNG"));
    }

    void TearDown() override {
        // The photo threads call into the manager, so they have to end before its handlers and the
        // article manager are taken away. The null checks are needed because a failed ASSERT
        // leaves SetUp early and TearDown still runs.
        if (photos_)
            photos_->Release();
        if (manager_) {
            manager_->SetOnPublishPostComplete({});
            manager_->SetOnPostProcess({});
            manager_->SetOnTaskAction({});
            manager_->ReleaseArticleManager();
        }
        manager_ = nullptr;
        // The photo factory captures this fixture. Left in place, it would refer to a destroyed
        // object when the next test asks for a library.
        SetPhotoManagerFactory({});
        TVeyParserHTML::SetFactory({});
        TVeyBlogTask::SetMapperFactory({});
    }

    // The post rewrite as the HTML library does it, without loading it.
    class TBodyRewriter final : public TInterfacedObjectOf<IDunmere> {
    public:
        void GetHTMLTitle(const QString&, QString&) override {}
        void ParseUploadPost(uint8_t, const TVeyUploadParseInputRec& input,
                             TVeyUploadParseResultRec& result) override {
            QFile in(input.FullContentFile);
            // ASSERT leaves only this function, not the test: the failure is recorded and the
            // caller goes on with an empty result.
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            QString html = QString::fromUtf8(in.readAll());
            // A plain text exchange of each picture's local address for its uploaded one. It works
            // only where the file spells the address exactly as QUrl does.
            for (const TVeyUploadPictureRec& p : input.Pictures)
                html.replace(QUrl::fromLocalFile(p.LocalFile).toString(), p.URL);
            // The new text goes to a second file, whose name the caller learns from the result, so
            // the file that was read keeps its content.
            result.FullContentFile = input.FullContentFile + QStringLiteral(".post");
            QFile out(result.FullContentFile);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(html.toUtf8());
        }
        void ParseDownloadedPost(const TVeyHTMLParseSourceRec&,
                                 TVeyDownloadHTMLParseResultRec&) override {}
        void ReplaceImages(const TVeyImageReplaceListArray&, TVeyHTMLParseFileRec&) override {}
        void ConvertText(const QString& text, QString& result) override { result = text; }
    };

    // Asks for one article on blog 40 and returns the task id, which the report carries and
    // CancelTask takes. Without scheduledAt the job has no chosen moment. Tests use a different
    // job id for each submit within one manager.
    int32_t Submit(int32_t articleID, int32_t jobID, TDateTime scheduledAt = NoDateTime) {
        TVeyPublishPostRec request;
        TKibPostBlogListInfoRec target;
        target.ScheduledAt = scheduledAt;
        target.BlogID = kBlog;
        target.JobID = jobID;
        target.JobType = 1;
        request.Tasks.append({articleID, 1, {target}});
        return manager_->PublishPost(request);
    }

    QList<TVeyPublishPostCompleteRec> Reports() {
        // The copy is made under the lock, so a test can look through it while further reports
        // come in.
        std::lock_guard guard(lock_);
        return reports_;
    }

    // Waits for the report and for the dispatcher to be idle again.
    bool Settled(int reports) {
        // The report alone is not enough, as it may arrive before the step has cleaned up. All
        // five slots free, no running task and no upload tracker together show that the step is
        // over. The count is the total since the list was last emptied, so a second submit waits
        // for 2.
        return ProcessEventsUntil([&] {
            return Reports().size() >= reports && manager_->MainQueue().GetFreeSlots() == 5 &&
                   manager_->Dispatcher()->RunningTasks() == 0 &&
                   manager_->Dispatcher()->UploadTrackers() == 0;
        });
    }

    // Declared first and so destroyed last: the directory is removed only after the members that
    // work with the store file in it are gone.
    QTemporaryDir dir_;
    QString path_;
    QString picture_;
    IPtr<ILannix> loaded_;
    TJovDBAuthenticateToken token_;
    IPtr<TVeyDBTaskInfo> store_;
    IPtr<TScriptedPhotos> photos_;
    IPtr<TVeyBlogManager> manager_;
    IPtr<TFakeArticleManager> articles_;
    TVeyIntegerArray pingServers_;
    std::atomic<bool> raise_{false};
    // Guards reports_ and actions_. Tests that install their own handlers use it for their lists
    // as well.
    std::mutex lock_;
    QList<TVeyPublishPostCompleteRec> reports_;
    QList<TVeyTaskActionRec> actions_;
};

// The moments of a cancel in the order a step passes them. PostCall is inside NewPost; Answered is
// inside GetPost, when NewPost has already given out an id.
enum class TCancelAt { Never, Queued, Upload, PostCall, Answered };

// cancel, picture, noContent and raising set the scene; the last three fields are what the report
// has to say. keepsServerID is true wherever NewPost has answered, also when the step then ends as
// cancelled.
struct TOneReportCase {
    const char* name;
    TCancelAt cancel;
    bool picture;
    bool noContent;
    bool raising;
    bool success;
    uint8_t code;
    bool keepsServerID;
};

// All rows run on the same manager, one after another, so a slot, a tracker or a registered job
// that one row leaves behind shows in the checks.
TEST_F(PublishTest, EveryStepEndsWithOneReportTheSlotAndTheRegistry) {
    const TOneReportCase cases[] = {
        {"plain", TCancelAt::Never, false, false, false, true, 0, true},
        {"with a picture", TCancelAt::Never, true, false, false, true, 0, true},
        {"cancel while queued", TCancelAt::Queued, false, false, false, false, 4, false},
        {"cancel during the upload", TCancelAt::Upload, true, false, false, false, 4, false},
        {"cancel during the post call", TCancelAt::PostCall, false, false, false, false, 4, false},
        {"cancel after the server answered", TCancelAt::Answered, false, false, false, false, 4,
         true},
        {"no content", TCancelAt::Never, false, true, false, false, 0, false},
        {"raising report handler", TCancelAt::Never, false, false, true, true, 0, true},
    };
    int32_t articleID = 0;
    for (const TOneReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard guard(lock_);
            reports_.clear();
        }
        // Each row publishes an article never published before.
        ++articleID;
        TFakeArticle article;
        article.Title = QStringLiteral("T & <t>");
        article.Body =
            c.picture ? QStringLiteral("<img src=\"%PICTURE%\">") : QStringLiteral("<p>x</p>");
        article.Picture = c.picture ? picture_ : QString();
        article.NoContent = c.noContent;
        articles_->Put(articleID, article);
        raise_ = c.raising;
        // Set before the submit, because the step may reach the library at once. In the upload row
        // the picture then waits until Release.
        photos_->hold = c.cancel == TCancelAt::Upload;
        // The row before may have left Holding raised. It has to be down before the submit, or the
        // wait below would take the old value for this step's call.
        Script().Holding = false;
        // Chosen before the submit, since the mapper reads it in the middle of its calls. Holding
        // NewPost stops a step the server has not answered; holding GetPost stops one whose post
        // is already there.
        Script().Hold = c.cancel == TCancelAt::PostCall   ? THold::NewPost
                        : c.cancel == TCancelAt::Answered ? THold::GetPost
                                                          : THold::None;
        const int32_t taskID = Submit(articleID, 100 + articleID);
        ASSERT_GT(taskID, 0);
        // Cancelled straight after the submit, with no event handled in between. A step dropped
        // this early still owes its one report.
        if (c.cancel == TCancelAt::Queued)
            manager_->CancelTask(taskID, false);
        if (c.cancel == TCancelAt::Upload) {
            ASSERT_TRUE(ProcessEventsUntil([&] { return photos_->uploads.load() == 1; }));
            manager_->CancelTask(taskID, false);
        }
        if (c.cancel == TCancelAt::PostCall || c.cancel == TCancelAt::Answered) {
            // Holding proves that the mapper is inside the call, so the cancel meets a call in
            // progress and not a step still waiting for its turn.
            ASSERT_TRUE(ProcessEventsUntil([] { return Script().Holding.load(); }));
            manager_->CancelTask(taskID, false);
        }
        ASSERT_TRUE(Settled(1));
        // Only now are held pictures let go: the step above had to settle without them, and what
        // they report arrives after its end.
        photos_->Release();
        photos_->hold = false;
        // Late picture results change nothing.
        QCoreApplication::processEvents();
        const QList<TVeyPublishPostCompleteRec> reports = Reports();
        // Settled is content with one report or more. The exact number is checked here, after late
        // results have had their chance to cause a second one.
        ASSERT_EQ(reports.size(), 1);
        const TVeyPublishPostCompleteRec& report = reports.first();
        EXPECT_EQ(report.Header.TaskID, taskID);
        EXPECT_EQ(report.Header.Status.Success, c.success)
            << report.Header.Status.ErrorMessage.toStdString();
        EXPECT_EQ(report.Header.Status.ErrorCode, c.code);
        EXPECT_EQ(!report.ServerPostKey.isEmpty(), c.keepsServerID);
        // An exception while the article is loaded gives error code 0, so only the message tells
        // the host what went wrong.
        if (c.noContent) {
            EXPECT_EQ(report.Header.Status.ErrorMessage,
                      QStringLiteral("Content stream is empty!"));
        }
        int32_t subTask = 0;
        EXPECT_FALSE(manager_->GetNetTaskInfo(articleID, kBlog, subTask))
            << "the job is still registered";
        // The server's copy is remembered: the next publish edits it.
        TVeyPublishPostInfoRec info;
        // Reads the store and not the report. In the row cancelled after the answer the report is
        // a failure, and yet key 77 has to be stored.
        store_->GetPublishPostInfo(articleID, kBlog, info);
        EXPECT_EQ(info.PostKey, c.keepsServerID ? QStringLiteral("77") : QString());
        if (c.picture && c.success) {
            // The article keeps the default picture key 1, so the library's address for it ends in
            // up/1.png.
            std::lock_guard guard(Script().Lock);
            EXPECT_TRUE(Script().LastBody.contains(QStringLiteral("http://127.0.0.1/up/1.png")))
                << Script().LastBody.toStdString();
        }
    }
}

TEST_F(PublishTest, ARetryAfterALateCancelEditsThePostInsteadOfPostingTwice) {
    // The same article is submitted twice. The first step is cancelled while GetPost is held, with
    // 77 given out already; the second has to find 77 in the store and edit that post. The
    // counters therefore end at one new post and one edit.
    articles_->Put(1, {QStringLiteral("t"), QStringLiteral("<p>x</p>"), {}, false, {}});
    Script().Hold = THold::GetPost;
    const int32_t first = Submit(1, 201);
    ASSERT_TRUE(ProcessEventsUntil([] { return Script().Holding.load(); }));
    manager_->CancelTask(first, false);
    ASSERT_TRUE(Settled(1));
    // Lowered only after the first step has settled, because Hold is a plain field that a running
    // step reads.
    Script().Hold = THold::None;
    (void)Submit(1, 202);
    ASSERT_TRUE(Settled(2));
    EXPECT_EQ(Script().NewPosts.load(), 1);
    EXPECT_EQ(Script().EditPosts.load(), 1);
    EXPECT_TRUE(Reports().value(1).Header.Status.Success);
    // 0 tells the host that a post it already had was changed, not that a new one was made.
    EXPECT_EQ(Reports().value(1).NewPost, 0);
}

// The editor's export names a local picture by its key, or by 0 before it
// has one; the post gets the uploaded copy either way.
TEST_F(PublishTest, APictureNamedByItsKeyIsPostedAtItsUploadedAddress) {
    int32_t article = 0;
    // Key 1 goes out with article 1 and key 0 with article 2, so both are new posts and neither
    // finds anything kept from the other.
    for (const int32_t key : {1, 0}) {
        SCOPED_TRACE(key);
        ++article;
        TFakeArticle fake{QStringLiteral("t"),
                          QStringLiteral("<p><img src=\"jebhttp://P:%1\"></p>").arg(key),
                          picture_,
                          false,
                          {}};
        fake.PictureKey = key;
        articles_->Put(article, fake);
        (void)Submit(article, 300 + article);
        // Reports add up over the loop: the first turn waits for one and the second for two, and
        // each turn's report sits at article - 1.
        ASSERT_TRUE(Settled(article));
        ASSERT_TRUE(Reports().value(article - 1).Header.Status.Success);
        std::lock_guard guard(Script().Lock);
        // Only the start of the uploaded address is checked, as the file name depends on the id
        // the picture was sent under, which is not the point here.
        EXPECT_TRUE(Script().LastBody.contains(QStringLiteral("http://127.0.0.1/up/")))
            << Script().LastBody.toStdString();
        EXPECT_FALSE(Script().LastBody.contains(QStringLiteral("jebhttp:")))
            << Script().LastBody.toStdString();
    }
}

// An update of a post finds its picture on the blog already: the body keeps
// the address, nothing is sent again and the post keeps its date. Changed
// content is a new picture.
TEST_F(PublishTest, AnUpdateReusesThePicturesTheBlogHasAndKeepsThePostsDate) {
    // The picture is first saved as a photo in the store, so the publishing side has a photo id by
    // which to know it again.
    IPtr<IVeyDBTaskPhoto> photos;
    loaded_->GetPhoto(photos.put());
    ASSERT_TRUE(photos);
    QFile file(picture_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TJovPhotoInfoRec photo;
    photo.Name = QStringLiteral("pic.png");
    photo.Photo = file.readAll();
    photo.Format = QStringLiteral("png");
    file.close();
    TJovExecResultRec saved;
    uint8_t flag = 0;
    photos->SavePhoto(1, photo, saved, 0, flag);
    ASSERT_EQ(saved.Result, 0) << saved.Error.ErrorMessage.toStdString();
    // SavePhoto writes the new id into the record it was given. The article takes it over below
    // and so ties its picture to the stored photo.
    ASSERT_GT(photo.PhotoId, 0);

    TFakeArticle article{QStringLiteral("t"),
                         QStringLiteral("<p><img src=\"jebhttp://P:1\"></p>"),
                         picture_,
                         false,
                         {}};
    article.PhotoId = photo.PhotoId;
    articles_->Put(1, article);
    (void)Submit(1, 401);
    ASSERT_TRUE(Settled(1));
    ASSERT_TRUE(Reports().value(0).Header.Status.Success);
    ASSERT_EQ(photos_->uploads.load(), 1);

    (void)Submit(1, 402);
    ASSERT_TRUE(Settled(2));
    ASSERT_TRUE(Reports().value(1).Header.Status.Success);
    EXPECT_EQ(Reports().value(1).NewPost, 0);
    // The counter runs over the whole test: one upload from the first publish and none from the
    // second, which used the address it remembered.
    EXPECT_EQ(photos_->uploads.load(), 1) << "the picture went out again";
    {
        // The block frees the script's lock before the next submit. EditPost needs the same lock,
        // and the step could not settle while the test held it.
        std::lock_guard guard(Script().Lock);
        EXPECT_TRUE(Script().LastBody.contains(QStringLiteral("http://127.0.0.1/up/1.png")))
            << Script().LastBody.toStdString();
        EXPECT_TRUE(IsNoDateTime(Script().LastEditDate)) << "the edit moved the post's date";
    }

    // The same path and photo id, but blue pixels in place of red. Only the content tells that
    // this is another picture.
    QImage other(4, 4, QImage::Format_RGB32);
    other.fill(Qt::blue);
    ASSERT_TRUE(other.save(picture_, "PNG"));
    (void)Submit(1, 403);
    ASSERT_TRUE(Settled(3));
    EXPECT_TRUE(Reports().value(2).Header.Status.Success);
    EXPECT_EQ(photos_->uploads.load(), 2) << "changed content is a new picture";

    // A publish time the user gives the entry moves the post.
    article.PublishAt = 46200.25;
    // Put once more, because the manager holds a copy and does not see the change made to the
    // local article.
    articles_->Put(1, article);
    (void)Submit(1, 404);
    ASSERT_TRUE(Settled(4));
    std::lock_guard guard(Script().Lock);
    // The entry's own time, 06:00 on day 46200, now goes out with the edit, whereas the earlier
    // edit without one carried no date.
    EXPECT_DOUBLE_EQ(Script().LastEditDate, 46200.25);
}

// A scheduled post is dated at its chosen moment, not at the entry's date;
// one the blog has already goes out again dated at the new moment given it.
TEST_F(PublishTest, AScheduledPostIsDatedAtItsChosenMoment) {
    articles_->Put(1, {QStringLiteral("t"), QStringLiteral("<p>x</p>"), {}, false, {}});
    articles_->Put(2, {QStringLiteral("t"), QStringLiteral("<p>x</p>"), {}, false, {}});
    // Day 46123 at 18:00, as .75 of a day is eighteen hours. It is well away from the entry's
    // 46000.5, so the two cannot be mixed up.
    const TDateTime at = 46123.75;
    (void)Submit(1, 501, at);
    ASSERT_TRUE(Settled(1));
    {
        std::lock_guard guard(Script().Lock);
        EXPECT_DOUBLE_EQ(Script().LastNewDate, at);
    }
    (void)Submit(2, 502);
    ASSERT_TRUE(Settled(2));
    {
        std::lock_guard guard(Script().Lock);
        // floor cuts off the time of day, so only the day is compared: the entry's 46000.5 gives
        // 46000. The scheduled 46123.75 of the step before would give 46123.
        EXPECT_EQ(std::floor(Script().LastNewDate), 46000.0) << "the entry's own day";
    }
    // One hour later, since a day is 1.0: 46123.75 becomes about 46123.79.
    const TDateTime later = at + 1.0 / 24;
    (void)Submit(1, 503, later);
    ASSERT_TRUE(Settled(3));
    // This confirms that the third step was an edit, without which LastEditDate would not be its
    // date.
    ASSERT_EQ(Reports().value(2).NewPost, 0);
    std::lock_guard guard(Script().Lock);
    EXPECT_DOUBLE_EQ(Script().LastEditDate, later);
}

TEST_F(PublishTest, ARefusedPictureFailsTheStepNamingThePictureAndTheReason) {
    // The reason travels from the library's result status into the report, where PictureFailures
    // joins it to the file name as "pic.png: The file is too large". The post is then not
    // attempted at all, so the counter of new posts stays 0.
    photos_->refusal = QStringLiteral("The file is too large");
    articles_->Put(
        1, {QStringLiteral("t"), QStringLiteral("<img src=\"%PICTURE%\">"), picture_, false, {}});
    (void)Submit(1, 301);
    ASSERT_TRUE(Settled(1));
    const TVeyPublishPostCompleteRec report = Reports().value(0);
    EXPECT_FALSE(report.Header.Status.Success);
    EXPECT_TRUE(report.PictureFailures.contains(QStringLiteral("pic.png: The file is too large")))
        << report.PictureFailures.toStdString();
    // The file name is in the general error message too, for a host that shows nothing else.
    EXPECT_TRUE(report.Header.Status.ErrorMessage.contains(QStringLiteral("pic.png")));
    EXPECT_EQ(Script().NewPosts.load(), 0) << "no post without its picture";
}

// Server 5 is a weblogUpdates server of ours; server 6 is unknown to the
// rules and gets nothing.
TEST_F(PublishTest, APostWithPingServersIsFollowedByOnePingUnderItsTaskID) {
    using namespace FakeXmlRpc;
    ASSERT_NE(LoadServiceLibrary(QStringLiteral("Brackel.dll")), 0u) << "the pings' HTTP";
    // The peer has one answer ready for the ping method, with flerror false, which in this
    // protocol means that the ping was accepted.
    TFakeXmlRpcPeer server(QJsonObject{
        {QStringLiteral("answers"),
         QJsonObject{
             {QStringLiteral("weblogUpdates.ping"),
              QJsonArray{TFakeXmlRpcPeer::Answer(Struct(
                  {{"flerror", Bool(false)}, {"message", Str(QStringLiteral("Thanks"))}}))}}}}});
    ASSERT_GT(server.Port(), 0);
    // The rules turn a server id into host and port, so id 5 leads to the local peer's port and id
    // 6 finds no record. The factory refers to the local peer and is therefore taken out at the
    // end of the test.
    manager_->BlogInfo().SetRuleFactory([&] {
        return IPtr<IVeyBlogRule>(
            MakeInterfaced<TPingServerRule>(QHash<int32_t, int>{{5, server.Port()}}));
    });
    std::atomic<int> pings{0};
    std::atomic<int32_t> pingTask{0};
    std::mutex serversLock;
    QList<TVeyIndividualWeblogPingCompleteRec> servers;
    manager_->SetOnIndividualWeblogPingComplete(
        [&](const TVeyIndividualWeblogPingCompleteRec& record) {
            std::lock_guard guard(serversLock);
            servers.append(record);
        });
    manager_->SetOnWeblogPingComplete([&](const TVeyWeblogPingCompleteRec& record) {
        // The task id is stored before the counter rises, so a test that sees pings above 0 also
        // sees the id that belongs to it.
        pingTask = record.Header.TaskID;
        ++pings;
    });
    // Filled before the submit, because the handler from SetUp hands this list over while the step
    // runs.
    pingServers_ = {5, 6};
    articles_->Put(1, {QStringLiteral("t"), QStringLiteral("<p>x</p>"), {}, false, {}});
    const int32_t taskID = Submit(1, 401);
    ASSERT_TRUE(Settled(1));
    // Tells the host at the time of the post's report that another report for the same task is
    // still to come.
    EXPECT_EQ(Reports().value(0).PingsFollow, 1);
    // The ping record keeps the publish's header: its end is reported under
    // the same task id, after the post's own.
    EXPECT_TRUE(ProcessEventsUntil([&] { return pings.load() > 0; }));
    EXPECT_EQ(pings.load(), 1);
    EXPECT_EQ(pingTask.load(), taskID);
    const QJsonArray calls = server.Calls();
    // Two servers are listed but only one call arrives, as nothing is sent to a server the rules
    // do not know.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].toObject().value(QStringLiteral("method")).toString(),
              QStringLiteral("weblogUpdates.ping"));
    {
        std::lock_guard guard(serversLock);
        // Both servers still get a record of their own: 5 succeeds, and 6 fails without a call
        // having been made.
        ASSERT_EQ(servers.size(), 2);
        for (const TVeyIndividualWeblogPingCompleteRec& record : servers) {
            EXPECT_EQ(record.Header.TaskID, taskID);
            EXPECT_EQ(record.Header.Status.Success, record.ServerID == 5)
                << record.ServerID << ": " << record.Header.Status.ErrorMessage.toStdString();
        }
    }
    // These handlers refer to locals of this test, and TearDown does not clear them, so they are
    // taken out here.
    manager_->SetOnIndividualWeblogPingComplete({});
    manager_->SetOnWeblogPingComplete({});
    manager_->BlogInfo().SetRuleFactory({});
}

// A scheduled download finds its blog in the store by id and reports what
// the blog's task read; a blog the store lacks fails, and both give the
// slot back.
TEST_F(PublishTest, ScheduledCommentDownloadsReachTheirBlog) {
    std::mutex lock;
    QList<TKibGetCommentsCompleteRec> done;
    manager_->SetOnGetCommentsComplete([&](const TKibGetCommentsCompleteRec& record) {
        std::lock_guard guard(lock);
        done.append(record);
    });
    // The blog twice: its comment is stored the first time (no stored post
    // carries it: 11) and known the second (9).
    int32_t round = 0;
    // Blog 40 comes twice and is followed by 47, for which SetUp wrote no row.
    for (const int32_t blog : {kBlog, kBlog, kBlog + 7}) {
        ++round;
        TKibGetCommentsInfoRec request;
        // The round keeps the task ids apart although one blog is asked twice: 941, 942 and then
        // 950.
        request.Header.TaskID = 900 + blog + round;
        request.Header.TaskType = 72;
        request.BlogID = blog;
        request.Value1 = 10;
        // The automatic queue has slots of its own, so the wait below looks at this queue and not
        // at the main one that Settled watches.
        manager_->AutoQueue().AddGetComments(request);
        // Both the record and a free slot are waited for, as the record alone does not show that
        // the slot has been given back.
        ASSERT_TRUE(ProcessEventsUntil([&] {
            std::lock_guard guard(lock);
            return done.size() == 1 && manager_->AutoQueue().GetFreeSlots() > 0;
        }));
        std::lock_guard guard(lock);
        // Taken out of the list, so that the next round's wait for one record cannot be met by
        // this one.
        const TKibGetCommentsCompleteRec record = done.takeFirst();
        EXPECT_EQ(record.BlogID, blog);
        if (blog == kBlog) {
            EXPECT_TRUE(record.Header.Status.Success)
                << record.Header.Status.ErrorMessage.toStdString();
            ASSERT_EQ(record.Comments.size(), 1);
            EXPECT_EQ(record.Comments[0].ID, QStringLiteral("c-srv"));
            EXPECT_EQ(record.Comments[0].Value1, round == 1 ? 11 : 9);
            EXPECT_GT(record.Comments[0].Value2, 0) << "the stored comment's id";
            TKibLastSyncInfoRec sync;
            // The store has to remember the newest comment as well, so this is read from there and
            // not from the record.
            store_->GetSyncInfo(kBlog, sync);
            EXPECT_EQ(sync.NewestCommentId, QStringLiteral("c-srv"));
        } else {
            EXPECT_FALSE(record.Header.Status.Success);
            // A blog that is not in the store has no name to show, so the message has to carry its
            // id, 47.
            EXPECT_TRUE(record.Header.Status.ErrorMessage.contains(QString::number(blog)));
        }
    }
    manager_->SetOnGetCommentsComplete({});
}

}  // namespace

// ------------------------------------------------------------ the parts

namespace {

TEST(PublishParts, ArticleDatesByTheirSettingAndOptions) {
    // UTC is the local time less this offset, so the set date 46000.5 goes out as 46000.375.
    const TDateTime offset = 0.125;  // three hours
    struct Row {
        const char* name;
        uint8_t flag;
        // The options go by position. In the rows the second converts to UTC, the third leaves out
        // the creation date and the fourth publishes as of now.
        std::array<uint8_t, 5> options;
        bool blogEntry;
        TDateTime creation;
        TDateTime publish;
        uint8_t kind;
    };
    // The four sources lie far apart, so a wrong result shows at once which date it was taken
    // from.
    const TDateTime set = 46000.5;
    const TDateTime own = 45000.25;
    const TDateTime entry = 45500.75;
    const TDateTime now = 46100.0;
    // With flag 0 the set date serves as both dates. With flag 1 the creation date is the
    // article's own 45000.25, and the publish date is the blog entry's 45500.75, or 46100 when
    // there is no entry. Conversion to UTC adds 4 to the kind: 0 becomes 4 and 2 becomes 6.
    const Row rows[] = {
        {"explicit date", 0, {0, 0, 0, 0, 0}, false, set, set, 0},
        {"explicit date in UTC", 0, {0, 1, 0, 0, 0}, false, set - offset, set - offset, 4},
        {"per blog, no entry", 1, {0, 0, 0, 0, 0}, false, own, now, 1},
        {"per blog, its entry", 1, {0, 0, 0, 0, 0}, true, own, entry, 1},
        {"no creation date, now", 1, {0, 0, 1, 1, 0}, true, NoDateTime, now, 2},
        {"no creation date, now, UTC", 1, {0, 1, 1, 1, 0}, false, NoDateTime, now - offset, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TVeyArticleInfo::TDateInput input;
        input.SettingFlag = row.flag;
        input.SettingDate = set;
        input.ArticleDate = own;
        input.HasBlogEntry = row.blogEntry;
        input.BlogEntryDate = entry;
        // The present moment is an input and not read from the clock, so the expected dates can be
        // exact.
        input.Now = now;
        TVeyArticleInfoRec article;
        TVeyArticleInfo::Dates(input, row.options, offset, article);
        EXPECT_DOUBLE_EQ(article.CreationDate, row.creation);
        EXPECT_DOUBLE_EQ(article.PublishDate, row.publish);
        EXPECT_EQ(article.DateKind, row.kind);
    }
    // A missing date where one is taken goes out as now.
    const TDateTime floor = EncodeDateTime(1752, 9, 14);
    // A date may be missing in two ways: as no date or as the lowest day the date controls know.
    // Each is tried under both flags with the set, own and entry dates all missing, so now is the
    // only one left to take.
    for (const TDateTime none : {NoDateTime, floor}) {
        for (const uint8_t flag : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(testing::Message() << "none " << none << " flag " << int(flag));
            TVeyArticleInfo::TDateInput input;
            input.SettingFlag = flag;
            input.SettingDate = none;
            input.ArticleDate = none;
            input.HasBlogEntry = true;
            input.BlogEntryDate = none;
            input.Now = now;
            TVeyArticleInfoRec article;
            TVeyArticleInfo::Dates(input, {0, 0, 0, 0, 0}, offset, article);
            EXPECT_DOUBLE_EQ(article.CreationDate, now);
            EXPECT_DOUBLE_EQ(article.PublishDate, now);
        }
    }
}

// The entry's time of day goes with its date: 02:51 stays 02:51.
TEST(PublishParts, TheEntrysDateTakesItsTimeOfDay) {
    const TDateTime day = EncodeDateTime(2026, 3, 5);
    // Day zero of this date type is 1899-12-30, so the value is a pure time of day: 171 of 1440
    // minutes, or 0.11875.
    const TDateTime time = EncodeDateTime(1899, 12, 30, 2, 51);
    const TDateTime now = EncodeDateTime(2026, 12, 18, 9, 30);
    struct Row {
        const char* name;
        TDateTime date;
        TDateTime time;
        TDateTime expected;
    } const rows[] = {
        {"date and time", day, time, EncodeDateTime(2026, 3, 5, 2, 51)},
        {"a date with a stale time part", day + 0.5, time, EncodeDateTime(2026, 3, 5, 2, 51)},
        {"no time", day, NoDateTime, day},
        {"no date", NoDateTime, time, now},
        {"the date controls' floor", EncodeDateTime(1752, 9, 14), time, now},
    };
    // A time part already in the date is cut off before the entry's time goes on. Noon in the date
    // and 02:51 in the time give 02:51, not 14:51. Without a usable date the time is ignored and
    // now is taken whole.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Day and time are fractions in floating point, so a sum may differ in its last digits.
        // The tolerance of 1e-9 days is less than a tenth of a millisecond.
        EXPECT_NEAR(TVeyArticleInfo::EntryDateTime(row.date, row.time, now), row.expected, 1e-9);
    }
}

TEST(PublishParts, LinkKindsEditorKindsAndKeywords) {
    // Both 7 and 255 come out as no link. The values 1, 2, 5 and 6 are not pinned down here.
    const std::pair<uint8_t, uint8_t> links[] = {{255, kVeyPictureLinkNone},
                                                 {0, kVeyPictureLinkAddress},
                                                 {3, kVeyPictureLinkAddress},
                                                 {4, kVeyPictureLinkSelf},
                                                 {7, kVeyPictureLinkNone}};
    for (const auto& [hyperlink, kind] : links) {
        EXPECT_EQ(TVeyArticleInfo::LinkKindOf(hyperlink), kind) << int(hyperlink);
    }
    // Each result is itself mapped to itself, so a kind may be normalised twice without harm: 2
    // becomes 51, and 51 stays 51.
    const std::pair<uint8_t, uint8_t> editors[] = {{0, 0}, {1, 1}, {50, 50}, {2, 51}, {51, 51}};
    for (const auto& [given, normal] : editors) {
        EXPECT_EQ(TVeyArticleInfo::NormalEditorKind(given), normal) << int(given);
    }
    // Empty keywords are left out, and one that holds a comma is put in quotes so the comma does
    // not split it when the list is read.
    EXPECT_EQ(TVeyBlogTask::JoinKeywords({QStringLiteral("a"), QStringLiteral("b,c"), {}}),
              QStringLiteral("a,\"b,c\""));
    // A keyword that contains a quote mark goes out unquoted even though it has a comma, as quotes
    // around it would not close where they should.
    EXPECT_EQ(TVeyBlogTask::JoinKeywords({{}, QStringLiteral("x\",y")}), QStringLiteral("x\",y"));
}

// Pictures 1 to 3 show photos 101 to 103. The second has the full-size variant and a link to
// itself, so it is sent in two sizes and makes four expected results out of three pictures.
TVeyPMBlogUploadPhotoRec ThreePhotos() {
    TVeyPMBlogUploadPhotoRec request;
    request.Header.TaskID = 9;
    request.ArticleId = 1;
    for (int32_t id = 1; id <= 3; ++id) {
        request.Photos.append({100 + id, QStringLiteral("/p/%1.png").arg(id), 0, {}});
        // The second links to its own full-size file.
        const bool both = id == 2;
        request.Varieties.append({id, 100 + id, 10, 10,
                                  both ? kVeyPhotoLinkSelf : kVeyPhotoLinkNone,
                                  both ? kVeyPhotoVariantFullSize : uint8_t(0)});
    }
    return request;
}

TVeyPMBlogUploadPhotoCompleteRec Result(int32_t blogList, int32_t picture, uint8_t sizeFlag,
                                        bool ok) {
    TVeyPMBlogUploadPhotoCompleteRec r;
    r.ArticleId = 1;
    r.BlogListId = blogList;
    r.PictureId = picture;
    r.SizeFlag = sizeFlag;
    r.Success = ok ? 1 : 0;
    r.Result1 = ok ? QStringLiteral("http://x/%1-%2").arg(picture).arg(sizeFlag) : QString();
    if (!ok)
        r.Header.Status = {false, 0, QStringLiteral("Exception"), QStringLiteral("refused")};
    return r;
}

TEST(PublishParts, UploadQueueCompletesEachJobOnceAfterItsOwnPictures) {
    // UploadBlogPhotos of this library reports nothing, so the results come from the test by hand,
    // in the order and number it wants.
    TVeyBlogUploadQueue queue{IPtr<IVeyPhotoManagerIntf>(MakeInterfaced<TScriptedPhotos>())};
    QList<TVeyBlogArticleUploadInfoRec> done;
    queue.SetOnPhotosUploaded([&](TVeyBlogArticleUploadInfoRec& job) { done.append(job); });
    TVeyPMBlogUploadPhotoRec request = ThreePhotos();
    // Reference ids and blogs go in pairs, job 501 with blog 10 and job 502 with blog 20. One
    // request for two blogs therefore makes two entries.
    request.ReferenceIds = {501, 502};
    request.BlogListIds = {10, 20};
    queue.UploadArticlePhotos(request);
    ASSERT_EQ(queue.Entries(), 2);

    // Four pictures each: the one in two sizes is listed twice.
    const std::tuple<int32_t, uint8_t, bool> reports[] = {
        {1, 1, true}, {2, 0, true}, {2, 1, true}, {3, 1, false}};
    for (const auto& [picture, size, ok] : reports) {
        EXPECT_TRUE(queue.PhotoUploaded(Result(10, picture, size, ok)));
    }
    // A failed picture completes the job just as a good one does: the fourth result ends it, with
    // the failure kept in that picture's own state. Blog 20 has had no result, so its job is still
    // open.
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0].BlogListID, 10);
    EXPECT_EQ(done[0].Header.ReferenceID, 501);
    ASSERT_EQ(done[0].Pictures.size(), 4);
    // The order is that of the request, with the double picture expanded in place: 1, then 2 in
    // size 0, 2 in size 1, and 3.
    EXPECT_EQ(done[0].Pictures[1].Result1, QStringLiteral("http://x/2-0"));
    EXPECT_EQ(done[0].Pictures[2].Result1, QStringLiteral("http://x/2-1"));
    EXPECT_EQ(done[0].Pictures[3].State, kVeyUploadFailed);
    EXPECT_EQ(done[0].Pictures[3].Status.ErrorMessage, QStringLiteral("refused"));

    // The other job is cancelled: reported once, cancelled; its late
    // pictures find nothing.
    EXPECT_TRUE(queue.CancelUploadsOfJob(502));
    ASSERT_EQ(done.size(), 2);
    EXPECT_EQ(done[1].Header.Status.ErrorCode, VeyErrorCodeAborted);
    // False tells the caller that no job was waiting for this picture.
    EXPECT_FALSE(queue.PhotoUploaded(Result(20, 1, 1, true)));
    EXPECT_EQ(done.size(), 2);
    EXPECT_EQ(queue.Entries(), 0);
}

TEST(PublishParts, ASecondUploadOfTheSameJobAddsNoEntryButStillSendsThePictures) {
    auto photos = MakeInterfaced<TScriptedPhotos>();
    // With the pictures held back, the first upload is still open when the second one for the same
    // article and blog arrives.
    photos->hold = true;
    TVeyBlogUploadQueue queue{IPtr<IVeyPhotoManagerIntf>(photos.get())};
    TVeyPMBlogPostUploadPhotoRec post;
    post.ArticleId = 1;
    post.BlogListId = 10;
    post.Photos = ThreePhotos().Photos;
    post.Varieties = ThreePhotos().Varieties;
    queue.UploadPostPhotos(post);
    queue.UploadPostPhotos(post);
    EXPECT_EQ(queue.Entries(), 1);
    EXPECT_EQ(photos->uploads.load(), 2);
    // Held requests are reported when the library is destroyed, which happens after the queue,
    // declared later, has gone. The queue therefore lets go of the library first.
    queue.ReleasePhotoManager();
}

TEST(PublishParts, TrackerMergesOnlyItsOwnJobsResults) {
    struct Row {
        const char* name;
        uint8_t link;
        uint8_t variant;
        QList<TVeyBlogUploadPhotoInfoRec> results;
        QString first;
        uint8_t firstState;
        QString second;
        bool uploaded;
    };
    // A good result for picture 1. In the rows size 1 is the address used in the post and size 0
    // that of the full-size file.
    const auto ok = [](uint8_t size, const char* url) {
        TVeyBlogUploadPhotoInfoRec r;
        r.PictureID = 1;
        r.SizeFlag = size;
        r.Result1 = QLatin1String(url);
        r.State = kVeyUploadDoneWithoutSecond;
        return r;
    };
    TVeyBlogUploadPhotoInfoRec refused;
    refused.PictureID = 1;
    refused.State = kVeyUploadFailed;
    refused.Status = {false, 0, QStringLiteral("Exception"), QStringLiteral("too big")};
    // Only the row with the full-size variant fills the second address. A self link without an
    // address ends in state 3 but still counts as uploaded; the refused picture alone stays at
    // state 0 and brings its error along.
    const Row rows[] = {
        {"own full size",
         kVeyPictureLinkSelf,
         kVeyPhotoVariantFullSize,
         {ok(1, "http://t"), ok(0, "http://f")},
         "http://t",
         1,
         "http://f",
         true},
        {"self link, no address", kVeyPictureLinkSelf, 0, {ok(1, "")}, "", 3, "", true},
        {"address link", kVeyPictureLinkAddress, 0, {ok(1, "http://a")}, "http://a", 1, "", true},
        {"refused", kVeyPictureLinkNone, 0, {refused}, "", 0, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TVeyPhotoArray photos(1);
        photos[0].PictureID = 1;
        photos[0].LinkKind = row.link;
        photos[0].Variant = row.variant;
        // Results find their photo by picture id, here 1 on both sides, and several results may go
        // into the same photo, as in the first row.
        TVeyUploadPhoto::MergeInto(row.results, photos);
        EXPECT_EQ(photos[0].Link1.URL, row.first);
        EXPECT_EQ(photos[0].Link1.State, row.firstState);
        EXPECT_EQ(photos[0].Link2.URL, row.second);
        EXPECT_EQ(photos[0].Uploaded != 0, row.uploaded);
        if (!row.uploaded) {
            EXPECT_EQ(photos[0].Status.ErrorMessage, QStringLiteral("too big"));
        }
    }

    TKibPostUploadPhotoCompleteRec step;
    step.Header.ReferenceID = 700;
    step.Blog.BlogID = 10;
    TVeyUploadPhoto tracker;
    tracker.SetArticleId(1);
    // From here the tracker waits for one step: article 1 on blog 10 for job 700.
    tracker.InitSinglePost(step);
    int fired = 0;
    tracker.SetOnSinglePostUploaded([&](TKibPostUploadPhotoCompleteRec&) { ++fired; });
    TVeyBlogArticleUploadInfoRec other;
    other.ArticleID = 1;
    other.BlogListID = 10;
    other.Header.ReferenceID = 701;  // the same article on the same blog, another job
    // Article and blog match but the job does not, so the result is turned away and the tracker
    // goes on waiting. Without that check an older job's late upload would end this step.
    EXPECT_FALSE(tracker.MergeUploadResult(other));
    EXPECT_EQ(tracker.GetPendingCount(), 1);
    other.Header.ReferenceID = 700;
    EXPECT_TRUE(tracker.MergeUploadResult(other));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(tracker.GetPendingCount(), 0);
}

// One article to three blogs: each blog's result once, in any order,
// carries that blog alone; results of other blogs or jobs and repeats
// change nothing; the last one is marked.
TEST(PublishParts, AnArticleTrackerForSeveralBlogsMergesEachOfItsBlogsOnce) {
    // BlogIDs, Blogs and Properties are parallel lists: the same index means the same blog. The
    // tracker has to cut all three down together when it reports one blog.
    TVeyUploadPhotoCompleteRec article;
    article.Header.ReferenceID = 700;
    article.BlogIDs = {10, 11, 12};
    for (const int32_t blog : article.BlogIDs) {
        TVeyTaskBlogInfoRec info;
        info.BlogID = blog;
        article.Blogs.append(info);
        TVeyPostPropertyRec property;
        property.PostKey = QStringLiteral("key-%1").arg(blog);
        article.Properties.append(property);
    }
    article.Article.Photos.resize(1);
    article.Article.Photos[0].PictureID = 1;
    article.Article.Photos[0].LinkKind = kVeyPictureLinkAddress;
    TVeyUploadPhoto tracker;
    tracker.SetArticleId(1);
    tracker.InitArticle(article);
    // The number of results to wait for is given by the caller, one for each of the three blogs.
    tracker.SetPendingCount(static_cast<int32_t>(article.BlogIDs.size()));
    EXPECT_EQ(tracker.GetPhotoCount(), 1);
    QList<TVeyUploadPhotoCompleteRec> fired;
    // The record is copied at the moment it is reported, so a later merge cannot change what this
    // check sees.
    tracker.SetOnArticleUploaded([&](TVeyUploadPhotoCompleteRec& r) { fired.append(r); });

    const auto result = [](int32_t blog, int32_t job, bool ok) {
        TVeyBlogArticleUploadInfoRec r;
        r.ArticleID = 1;
        r.BlogListID = blog;
        r.Header.ReferenceID = job;
        r.Header.Status = ok ? TVeyExecutionStatusRec{true, 0, {}, {}}
                             : TVeyExecutionStatusRec{false, 5, QStringLiteral("E"),
                                                      QStringLiteral("album full")};
        TVeyBlogUploadPhotoInfoRec picture;
        picture.PictureID = 1;
        picture.State = kVeyUploadDoneWithoutSecond;
        picture.Result1 = QStringLiteral("http://127.0.0.1/pic-%1").arg(blog);
        r.Pictures = {picture};
        return r;
    };
    // The last value is what the merge has to return. Blog 13 is not one of the three, 12 with job
    // 701 is another job's, and the second 11 is a repeat. The failed result for 12 counts like a
    // good one, since that blog is finished too.
    const struct {
        int32_t blog, job;
        bool ok, counts;
    } steps[] = {
        {11, 700, true, true},  {13, 700, true, false}, {12, 701, true, false},
        {11, 700, true, false}, {12, 700, false, true}, {10, 700, true, true},
    };
    for (const auto& step : steps)
        EXPECT_EQ(tracker.MergeUploadResult(result(step.blog, step.job, step.ok)), step.counts)
            << step.blog << "/" << step.job;
    EXPECT_EQ(tracker.GetPendingCount(), 0);
    ASSERT_EQ(fired.size(), 3);
    // Results are reported in the order they were accepted, 11, 12, 10, and not in the order the
    // blogs were listed.
    const QList<int32_t> order = {11, 12, 10};
    for (qsizetype i = 0; i < fired.size(); ++i) {
        ASSERT_EQ(fired[i].BlogIDs.size(), 1);
        EXPECT_EQ(fired[i].BlogIDs[0], order[i]);
        EXPECT_EQ(fired[i].Blogs.value(0).BlogID, order[i]);
        EXPECT_EQ(fired[i].Properties.value(0).PostKey, QStringLiteral("key-%1").arg(order[i]));
        // The mark follows the number still pending and not the blog, so it falls on blog 10, the
        // first in the list, as it came last.
        EXPECT_EQ(fired[i].LastResult, i == 2 ? 1 : 0);
    }
    // The address belongs to the blog of the record, so what was merged for blog 11 must not show
    // up in the record for blog 10.
    EXPECT_EQ(fired[0].Article.Photos[0].Link1.URL, QStringLiteral("http://127.0.0.1/pic-11"));
    EXPECT_EQ(fired[1].Header.Status.ErrorMessage, QStringLiteral("album full"));
    EXPECT_EQ(fired[2].Article.Photos[0].Link1.URL, QStringLiteral("http://127.0.0.1/pic-10"));
}

TEST(PublishParts, DownloadQueueMergesEachPictureAndHonoursTheIgnoreByte) {
    // The queue works without a photo library here; the test passes in the finished pictures
    // itself.
    TVeyBlogDownloadQueue queue{IPtr<IVeyPhotoManagerIntf>()};
    // Translates a picture's content key into the two ids of a copy already stored. For an unknown
    // key both ids are left as they were.
    queue.SetLookup([](const QString& key, int32_t& id, int32_t& second) {
        if (key == QStringLiteral("known")) {
            id = 55;
            second = 56;
        }
    });
    QList<TVeyBlogArticleDownloadInfoRec> done;
    queue.SetOnPhotosDownloaded([&](TVeyBlogArticleDownloadInfoRec& job) { done.append(job); });
    TVeyPMBlogDownloadRec request;
    request.Key = 3;
    // Three photos mean that the third completion ends the job, whatever the outcome of each.
    request.Photos.resize(3);
    queue.DownloadPostPhotos(request);
    EXPECT_FALSE(queue.AddEntry({3, 0, 3, 0, 0, 1, {}})) << "one job per key";
    const auto completion = [](const char* url, bool ok, bool ignore, const char* key) {
        TVeyPMBlogDownloadCompleteRec r;
        r.Key = 3;
        r.SourceURL = QLatin1String(url);
        r.Ok = ok ? 1 : 0;
        r.Ignore = ignore ? 1 : 0;
        r.ContentKey = QLatin1String(key);
        r.LocalFile = QStringLiteral("/tmp/") + QLatin1String(url);
        if (!ok)
            r.Header.Status.Success = false;
        return r;
    };
    EXPECT_TRUE(queue.PhotoDownloaded(completion("a", true, false, "known")));
    // The failure still counts as one of the three, or the job would never end, but the ignore
    // byte keeps it from spoiling AllSucceeded.
    EXPECT_TRUE(queue.PhotoDownloaded(completion("b", false, true, "")));
    EXPECT_TRUE(done.isEmpty());
    EXPECT_TRUE(queue.PhotoDownloaded(completion("c", true, false, "new")));
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0].AllSucceeded, 1) << "the ignored failure does not count";
    // The key "known" led the lookup to ids 55 and 56, so this picture is tied to the stored copy.
    EXPECT_EQ(done[0].Pictures[0].PictureID, 55);
    EXPECT_EQ(done[0].Pictures[0].SecondID, 56);
    EXPECT_TRUE(done[0].Pictures[1].LocalFile.isEmpty());
    EXPECT_EQ(done[0].Pictures[2].LocalFile, QStringLiteral("/tmp/c"));
    // The finished job has left the queue, so a fourth picture for key 3 finds nobody waiting.
    EXPECT_FALSE(queue.PhotoDownloaded(completion("d", true, false, "")));
}

// Posts read again from their blog: the ones read are stored over their
// articles, the one the server lost is listed with its reason, and the host
// hears once, after the last post, with the slot and the registry free.
TEST_F(PublishTest, AGetPostBatchStoresWhatWasReadAndListsTheRestOnce) {
    QList<TVeyFailedGetPostArray> batches;
    manager_->SetOnGetPostsComplete([&](const TVeyFailedGetPostArray& failed) {
        std::lock_guard guard(lock_);
        batches.append(failed);
    });
    // The start of the key decides the mapper's answer: "again" is read with title and body,
    // "gone" is refused.
    const QStringList keys = {QStringLiteral("again-1"), QStringLiteral("again-2"),
                              QStringLiteral("gone-3")};
    TVeyGetPostRec request;
    // Gives each article a post with a server key, as an earlier publish would have left it, and
    // then asks the store for the post's own id, which the request needs.
    for (int32_t article = 1; article <= 3; ++article) {
        store_->UpdatePostRecord(article, kBlog, 110);
        store_->SaveNewPostResult({article, kBlog, keys[article - 1],
                                   QStringLiteral("http://127.0.0.1/") + keys[article - 1],
                                   EncodeDateTime(2026, 3, 4, 5, 6), 0});
        TVeyPublishPostInfoRec info;
        store_->GetPublishPostInfo(article, kBlog, info);
        ASSERT_GT(info.PostId, 0);
        // PostIDs and PostKeys go side by side, so the ids are added in the order of the keys.
        request.PostIDs.append(info.PostId);
    }
    request.PostKeys = keys;
    request.Option2 = 1;  // what is stored is saved again
    // Takes the lock only for the size, since the wait calls it again and again while the handler
    // may be adding a batch.
    const auto batchCount = [&] {
        std::lock_guard guard(lock_);
        return batches.size();
    };
    // Settled does not serve here, as it waits for publish reports and reading posts sends none.
    // The batch report, the free slots and the idle dispatcher are waited for instead.
    const auto settled = [&](qsizetype count) {
        return ProcessEventsUntil([&] {
            return batchCount() >= count && manager_->MainQueue().GetFreeSlots() == 5 &&
                   manager_->Dispatcher()->RunningTasks() == 0;
        });
    };
    ASSERT_GT(manager_->GetPost(request), 0);
    ASSERT_TRUE(settled(1));
    {
        std::lock_guard guard(lock_);
        ASSERT_EQ(batches.size(), 1);
        // The two posts that were read are not in the list: it holds only what failed, here the
        // third post with its blog and store id.
        ASSERT_EQ(batches[0].size(), 1);
        const TVeyFailedGetPostRec& failed = batches[0][0];
        EXPECT_EQ(failed.Value1, kBlog);
        EXPECT_EQ(failed.Value2, request.PostIDs[2]);
        EXPECT_EQ(failed.Failed.Text1, QStringLiteral("gone-3"));
        // The host sees reason 5 and not the server's own code 13; the server's text is passed on
        // unchanged.
        EXPECT_EQ(failed.Failed.Reason, 5);
        EXPECT_EQ(failed.Failed.Text3, QStringLiteral("Invalid post ID."));
    }
    IPtr<ILannixArticle> articles;
    loaded_->GetArticle(articles.put());
    ASSERT_TRUE(articles);
    for (int32_t article : {1, 2}) {
        TJovArticleInfoRec stored;
        TJovExecResultRec result;
        articles->LoadArticle(article, stored, result);
        EXPECT_EQ(result.Result, 0);
        // SetUp stored each article under the title "a", so "Read again-1" shows that the text
        // from the blog was written over it.
        EXPECT_EQ(stored.Title, QStringLiteral("Read ") + keys[article - 1]);
    }
    // Each post's piece is free again: the same request runs again.
    ASSERT_GT(manager_->GetPost(request), 0);
    ASSERT_TRUE(settled(2));
    manager_->SetOnGetPostsComplete({});
}

// A blog whose posts an import reads and whose new posts it counts.
struct TRePublishScript {
    int Posts = 0;  // the recent posts the blog lists
    QString Keys;   // their key's start
    TVeyExecutionStatusRec NewPost;
    std::atomic<int> NewPosts{0};
    std::atomic<int> OnOtherBlog{0};
};

// Shared by the whole process like Script(), so each test sets the fields it depends on before it
// starts an import.
TRePublishScript& RePublishScript() {
    static TRePublishScript script;
    return script;
}

// One class plays both blogs of an import: GetRecentPosts answers for the blog that is read and
// NewPost for the blog that is published to.
class TRePublishMapper final : public TVeyBlogApiMapper {
public:
    void SetHost(TVeyHostRec) override {}
    void GetCategories(TVeyUIGetBlogListCategoriesInfoRec, uint8_t,
                       TVeyUIGetBlogListCategoriesResultRec& result, int32_t) override {
        result.Status = {true, 0, {}, {}};
    }
    void GetBlogListCategories(TVeyUIGetBlogListCategoriesInfoRec, uint8_t,
                               TVeyUIGetBlogListCategoriesResultRec& result, int32_t) override {
        result.Status = {true, 0, {}, {}};
    }
    void GetRecentPosts(TVeyUIGetRecentPostsInfoRec, uint8_t, TVeyUIGetRecentPostsResultRec& result,
                        int32_t) override {
        result.Status = {true, 0, {}, {}};
        for (int i = 1; i <= RePublishScript().Posts; ++i) {
            TVeyUIGetRecentPostItemResultRec item;
            // Ids count up from 1 behind the script's key, so a key of "unheard-" and one post
            // give unheard-1.
            item.PostId = RePublishScript().Keys + QString::number(i);
            item.Title = QStringLiteral("Old %1").arg(i);
            item.Description = QStringLiteral("<p>old %1</p>").arg(i);
            item.DateCreated = 45000 + i;
            item.Permalink = QStringLiteral("http://127.0.0.1/?p=r%1").arg(i);
            result.Items.append(item);
        }
    }
    void NewPost(TVeyUINewPostInfoRec request, uint8_t, TVeyUINewPostResultRec& result,
                 int32_t) override {
        ++RePublishScript().NewPosts;
        // The blogs are told apart by their server-side ids; "srv-2" is the one SetUp gave to blog
        // 41.
        if (request.BlogId == QStringLiteral("srv-2"))
            ++RePublishScript().OnOtherBlog;
        result.Status = RePublishScript().NewPost;
        if (result.Status.Success) {
            result.PostId = QStringLiteral("n-%1").arg(RePublishScript().NewPosts.load());
            result.Permalink = QStringLiteral("http://127.0.0.1/other/?p=") + result.PostId;
        }
    }
    void GetPost(TVeyUIGetPostInfoRec request, uint8_t, TVeyUIGetPostResultRec& result,
                 int32_t) override {
        result.Status = {true, 0, {}, {}};
        result.Permalink = QStringLiteral("http://127.0.0.1/other/?p=") + request.PostId;
    }
    void GetPostCategories(TVeyUIGetPostCategoriesInfoRec, uint8_t,
                           TVeyUIGetPostCategoriesResultRec& result, int32_t) override {
        result.Status = {false, 128, {}, {}};
    }
    void GetTrackbackPings(TVeyUIGetTrackbackPingsInfoRec, uint8_t,
                           TVeyUIGetTrackbackPingsResultRec& result, int32_t) override {
        result.Status = {false, 128, {}, {}};
    }
};

// An import with the re-publish flag publishes each post it stored on the
// blog given with it, and its step ends once the last of them has, with
// the counts; a step that stored nothing ends at once.
TEST_F(PublishTest, ARePublishingImportStepEndsAfterWhatItPublishes) {
    struct Row {
        const char* name;
        int posts;
        bool publishes;
        int32_t republished, failed;
    };
    const Row rows[] = {
        {"two posts published again", 2, true, 2, 0},
        {"two posts refused by the other blog", 2, false, 0, 2},
        {"nothing to publish again", 0, true, 0, 0},
    };
    TVeyBlogTask::SetMapperFactory(
        [] { return IPtr<IVeyBlogApiMapper>(MakeInterfaced<TRePublishMapper>()); });
    // Imported articles get their ids from the store, so the test cannot put them by id
    // beforehand. The default answers for them.
    articles_->PutDefault({QStringLiteral("again"), QStringLiteral("<p>again</p>"), {}, false, {}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RePublishScript().Posts = row.posts;
        // A different key for each row makes its posts new to the store, which keeps those of the
        // rows before.
        RePublishScript().Keys = QString::fromLatin1(row.name);
        RePublishScript().NewPost =
            row.publishes ? TVeyExecutionStatusRec{true, 0, {}, {}}
                          : TVeyExecutionStatusRec{false, 3, QStringLiteral("EJebServerError"),
                                                   QStringLiteral("not allowed")};
        RePublishScript().NewPosts = 0;
        RePublishScript().OnOtherBlog = 0;
        std::atomic<int> published{0};
        QList<TVeyBlogImportPostCompleteRec> steps;
        std::atomic<int> batches{0};
        manager_->SetOnMigratePostPublished([&] { ++published; });
        manager_->SetOnImportPostComplete(
            [&](const TVeyBlogImportPostCompleteRec& record, uint8_t&) {
                std::lock_guard guard(lock_);
                steps.append(record);
                // By the time the step reports, each post must have been announced, so a step that
                // ended too early would fail here. In the refused row the sum is 0 + 2.
                EXPECT_EQ(published.load(), record.RePublished + record.RePublishFailed)
                    << "the step ends after its posts";
            });
        manager_->SetOnImportPostBatchComplete(
            [&](const TVeyBlogImportPostCompleteArray&) { ++batches; });
        TVeyImportPostRec request;
        request.RePublish = 1;
        request.PostLimit = 0;
        // Posts are read from blog 40 and published again on blog 41.
        request.Blogs = {{kBlog, kOtherBlog, 0}};
        ASSERT_GT(manager_->ImportPost(request), 0);
        ASSERT_TRUE(ProcessEventsUntil([&] {
            return batches.load() == 1 && manager_->MainQueue().GetFreeSlots() == 5 &&
                   manager_->Dispatcher()->RunningTasks() == 0;
        }));
        std::lock_guard guard(lock_);
        ASSERT_EQ(steps.size(), 1);
        // The import itself succeeds even when the other blog refuses both posts; refusals appear
        // only in the counts.
        EXPECT_TRUE(steps[0].Header.Status.Success)
            << steps[0].Header.Status.ErrorMessage.toStdString();
        EXPECT_EQ(steps[0].RePublished, row.republished);
        EXPECT_EQ(steps[0].RePublishFailed, row.failed);
        EXPECT_EQ(published.load(), row.republished + row.failed);
        // Counts attempts, so it equals the number of posts whether they were accepted or refused.
        EXPECT_EQ(RePublishScript().OnOtherBlog.load(), row.posts);
        // The handlers refer to counters that live for one row only, so they are removed before
        // the row ends.
        manager_->SetOnMigratePostPublished({});
        manager_->SetOnImportPostComplete({});
        manager_->SetOnImportPostBatchComplete({});
    }
}

// A batch the host stops after its first step lets its other blogs go
// also without a listener for the batch's end: they can be imported again.
TEST_F(PublishTest, AStoppedImportWithoutABatchListenerLetsItsBlogsGo) {
    TVeyBlogTask::SetMapperFactory(
        [] { return IPtr<IVeyBlogApiMapper>(MakeInterfaced<TRePublishMapper>()); });
    RePublishScript().Posts = 1;
    RePublishScript().Keys = QStringLiteral("unheard-");
    std::atomic<int> steps{0};
    manager_->SetOnImportPostComplete(
        [&](const TVeyBlogImportPostCompleteRec&, uint8_t& continueBatch) {
            ++steps;
            // 0 stops the batch after the blog just finished, so the blogs behind it are never
            // read.
            continueBatch = 0;
        });
    const auto run = [&](const TVeyMigrateBlogListArray& blogs, int expected) {
        TVeyImportPostRec request;
        request.PostLimit = 0;
        request.Blogs = blogs;
        EXPECT_GT(manager_->ImportPost(request), 0);
        return ProcessEventsUntil([&] {
            // The counter runs on over both imports, so the first run waits for 1 step and the
            // second for 2.
            return steps.load() == expected && manager_->MainQueue().GetFreeSlots() == 5 &&
                   manager_->Dispatcher()->RunningTasks() == 0;
        });
    };
    // Two blogs are asked for but one step is reported, so blog 41 was taken into the batch and
    // never reached. The next import can report a step only if 41 was let go.
    ASSERT_TRUE(run({{kBlog, 0, 0}, {kOtherBlog, 0, 0}}, 1));
    EXPECT_TRUE(run({{kOtherBlog, 0, 0}}, 2)) << "the blog the batch never reached is free";
    manager_->SetOnImportPostComplete({});
}

TEST_F(PublishTest, PublishOptionsComeFromTheStore) {
    const auto read = [this] {
        // Starts from 9 in each field, so a field the store does not fill can be told from a 0 it
        // really gave.
        TVeyPublishOptionsRec options{9, 9, 9, 9, 9};
        store_->GetPublishOptions(options);
        return std::array<uint8_t, 5>{options.PassThroughA, options.ConvertToUTC,
                                      options.NoCreationDate, options.PublishNow,
                                      options.PassThroughB};
    };
    EXPECT_EQ(read(), (std::array<uint8_t, 5>{}));
    IPtr<ILannixOptions> stored;
    loaded_->GetOptions(stored.put());
    ASSERT_TRUE(stored);
    TJovExecResultRec result;
    // Shows up as the second value, and PUBLISH_NOW below as the fourth; the other three must stay
    // 0, which catches options read into the wrong field.
    stored->WriteInteger(QStringLiteral("PUBLISH_UTC"), 1, result);
    EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    stored->WriteInteger(QStringLiteral("PUBLISH_NOW"), 1, result);
    EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    EXPECT_EQ(read(), (std::array<uint8_t, 5>{0, 1, 0, 1, 0}));
}

}  // namespace

namespace {

// The publish option and the store's UTC option both reach the conversion.
TEST_F(PublishTest, TheUTCFlagReachesTheConversionFromTheOptionAndTheSession) {
    // One call has to change two places, the article information and the dispatcher. Were one of
    // them missed, the two would disagree on whether dates are in UTC.
    manager_->SetPublishOption(1);
    EXPECT_EQ(manager_->ArticleInfo().GetUseUTC(), 1);
    ASSERT_NE(manager_->Dispatcher(), nullptr);
    EXPECT_EQ(manager_->Dispatcher()->GetUseUTC(), 1);
    // The session takes the store's option: a new store converts nothing.
    manager_->SetDatabaseSession(token_);
    // The option was never set in this test's store, so a new session brings the 1 back to 0 in
    // both places.
    EXPECT_EQ(manager_->ArticleInfo().GetUseUTC(), 0);
    EXPECT_EQ(manager_->Dispatcher()->GetUseUTC(), 0);
}

}  // namespace

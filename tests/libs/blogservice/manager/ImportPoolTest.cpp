/*
 * Runs imports through the post-process pool against a copy of a test store and checks the batch
 * counts and what was saved. The base fixture seeds one blog and signs in; derived fixtures add a
 * mapper that reads single posts, or a download queue with a loopback picture server. A case
 * builds a job, connects the pool's events to a TImportOutcome before Start and then waits for the
 * completion. Events are recorded under the outcome's mutex, which the waiting test thread shares.
 */
#include "../../../support/TestWait.h"
#include "FbDatabase.h"
#include "KibLibraryLoader.h"
#include "LannixArticleIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "TaskStoreSupport.h"
#include "TestHttpServer.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogTask.h"
#include "VeyBlogUploadQueue.h"
#include "VeyDBTaskInfo.h"
#include "VeyPostProcessPool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int32_t kBlog = 20;
// The next number up serves as a foreign id in the cancel case and as the second import's id where
// two run at once.
constexpr int32_t kTask = 71;

// What the pool reported, waited for from the test thread.
struct TImportOutcome {
    // Guards the fields below and pairs with the condition variable.
    std::mutex lock;
    std::condition_variable changed;
    int32_t completions = 0;
    int32_t processed = 0;
    TVeyBlogImportPostCompleteRec batch;
    TVeyIntegerArray ids;

    // The predicate also catches a completion that came before the wait began. Returns false after
    // 60 seconds. It takes the lock itself, so the caller must not hold it.
    bool WaitComplete() {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 60s, [this] { return completions > 0; });
    }
};

// The handlers keep a reference to the outcome, so it has to live for as long as the pool can
// still report. Connect them before Start, or an early event is lost.
void Watch(TVeyPostProcessPool& pool, TImportOutcome& outcome) {
    pool.SetOnPostProcessed([&outcome](int32_t, const TVeyBlogImportPostCompleteRec&) {
        std::lock_guard guard(outcome.lock);
        ++outcome.processed;
    });
    pool.SetOnImportComplete(
        [&outcome](const TVeyBlogImportPostCompleteRec& batch, const TVeyIntegerArray& ids) {
            std::lock_guard guard(outcome.lock);
            ++outcome.completions;
            outcome.batch = batch;
            outcome.ids = ids;
            outcome.changed.notify_all();
        });
}

// The link ends in the key and is later expected back as the stored permalink. The single keyword
// is expected back as the article's tag.
TVeyImportedPostRec Post(const QString& key, const QString& title, const QString& content) {
    TVeyImportedPostRec post;
    post.PostKey = key;
    post.Title = title;
    post.Content = content;
    post.Link = QStringLiteral("http://127.0.0.1/notes/") + key;
    post.Categories = {{QStringLiteral("5"), QStringLiteral("Travel"), {}, 0}};
    post.Keywords = {QStringLiteral("sea")};
    return post;
}

// A signed-in store with one blog (20) of account 3.
class ImportPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        // The rows go in over a connection of their own, which is committed and closed before the
        // sign-in opens the same file.
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        connection.ExecuteImmediate(
            QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                           "CVKDAG_TYPE) values (-2, 'Unclassified', 0)"));
        InsertNotesBlog(connection, kBlog);
        connection.Transaction().Commit();
        connection.Close();
        // An ASSERT inside the helper leaves only the helper; this wrapper makes its failure end
        // the setup as well.
        ASSERT_NO_FATAL_FAILURE(SignInTaskInfo(path_, root_, db_));
    }

    // Host 2 is the default and gets a single worker. The reference id 900 is the job id that
    // CancelImportJob goes by, as opposed to the task id.
    TVeyImportPostJobRec Job(const TVeyImportedPostArray& posts, int32_t hostID = 2) const {
        TVeyImportPostJobRec job;
        job.Header.TaskID = kTask;
        job.Header.ReferenceID = 900;
        job.Blog.BlogID = kBlog;
        job.Blog.DisplayText = QStringLiteral("Notes");
        job.Blog.Host.HostId = hostID;
        job.Posts = posts;
        return job;
    }

    // Runs one import to its end.
    void Import(const TVeyImportPostJobRec& job, TImportOutcome& outcome) {
        // Each import gets a pool of its own, so a repeated import can know of earlier posts only
        // through the store.
        IPtr<TVeyPostProcessPool> pool = MakeInterfaced<TVeyPostProcessPool>();
        Watch(*pool, outcome);
        pool->Start(IPtr<IVeyDBTaskInfo>(db_.get()), {}, job);
        ASSERT_TRUE(outcome.WaitComplete());
    }

    // Goes from the post's key to its import row and from there to the article, so it checks both
    // records. The checks are EXPECT because the method returns a value; after a failed lookup it
    // goes on and the caller's comparisons fail too.
    TJovArticleInfoRec StoredArticle(const QString& key) {
        TVeyImportPostInfoRec info;
        EXPECT_TRUE(db_->FindImportedPost(kBlog, key, info)) << key.toStdString();
        IPtr<ILannixArticle> articles;
        root_->GetArticle(articles.put());
        TJovArticleInfoRec article;
        TJovExecResultRec result;
        articles->LoadArticle(info.ArticleId, article, result);
        EXPECT_EQ(result.Result, 0);
        return article;
    }

    // Members are destroyed in reverse order, so the store's objects are released before the
    // folder with the copy is removed.
    QTemporaryDir dir_;
    QString path_;
    IPtr<TLannix> root_;
    IPtr<TVeyDBTaskInfo> db_;
};

TEST(ImportPoolWorkers, ThreeWorkersOnlyForTheListedHosts) {
    const struct {
        int32_t host;
        // The hosts form a list and not a range: 3006 gets one worker although 3001 and 3007 get
        // three. Host 0 falls back to one.
        int32_t workers;
    } rows[] = {{2, 1},    {67, 3},   {78, 3},   {3001, 3}, {3006, 1}, {3007, 3},
                {3014, 3}, {3018, 3}, {3019, 1}, {8001, 3}, {0, 1}};
    for (const auto& row : rows)
        EXPECT_EQ(TVeyPostProcessPool::WorkerCount(row.host), row.workers) << row.host;
}

// Posts become articles with their post rows; a second import skips them
// (6) and keeps the store as it was; an import that may update saves again.
TEST_F(ImportPoolTest, ImportsThenSkipsThenUpdates) {
    // One host with a single worker and one with three, so the expectations must hold whatever
    // order the posts finish in.
    for (const int32_t host : {2, 3001}) {
        SCOPED_TRACE(host);
        // Keys of their own per round: both rounds share the store.
        const auto key = [host](const char* id) {
            // Post 11 becomes "2-11" in the first round and "3001-11" in the second.
            return QString::number(host) + QLatin1Char('-') + QLatin1String(id);
        };
        // The middle post holds nothing but blanks, which counts as no content.
        const TVeyImportedPostArray posts = {
            Post(key("11"), QStringLiteral("Fish & <chips>"),
                 QStringLiteral("<p>Salt &amp; vinegar</p>")),
            Post(key("12"), QStringLiteral("Empty"), QStringLiteral("  ")),
            Post(key("13"), QStringLiteral("Hills"), QStringLiteral("<p>Up</p>")),
        };
        TImportOutcome first;
        Import(Job(posts, host), first);
        EXPECT_EQ(first.completions, 1);
        EXPECT_EQ(first.processed, 3);
        EXPECT_EQ(first.batch.Total, 3);
        // The three processed posts split into two new, one failed and none existing.
        EXPECT_EQ(first.batch.New, 2);
        EXPECT_EQ(first.batch.Failed, 1);
        EXPECT_EQ(first.batch.Existing, 0);
        EXPECT_EQ(first.ids.size(), 2);
        ASSERT_EQ(first.batch.FailedItems.size(), 1);
        EXPECT_EQ(first.batch.FailedItems[0].Text1, key("12"));
        EXPECT_EQ(first.batch.FailedItems[0].Reason, kImportPostNoContent);
        EXPECT_EQ(first.batch.Header.InfoText, QStringLiteral("Process Import Post: Notes"));

        const TJovArticleInfoRec fish = StoredArticle(key("11"));
        // The title is plain text and keeps its ampersand and brackets, while the body keeps its
        // HTML entities as they came.
        EXPECT_EQ(fish.Title, QStringLiteral("Fish & <chips>"));
        EXPECT_EQ(fish.Content, QByteArray("<p>Salt &amp; vinegar</p>"));
        ASSERT_EQ(fish.Tags.size(), 1) << "the post's keywords are the article's tags";
        EXPECT_EQ(fish.Tags[0].Name, QStringLiteral("sea"));
        IPtr<ILannixArticle> articles;
        root_->GetArticle(articles.put());
        EXPECT_EQ(articles->GetArticleOpenValue(first.ids.value(0)) % 50, 1)
            << "an imported body is HTML and opens as such";
        TVeyImportPostInfoRec stored;
        ASSERT_TRUE(db_->FindImportedPost(kBlog, key("13"), stored));
        // Asks for membership and not for a position, because with three workers the order of the
        // ids is open.
        EXPECT_TRUE(first.ids.contains(stored.ArticleId));
        EXPECT_EQ(stored.Permalink, QStringLiteral("http://127.0.0.1/notes/") + key("13"));
        // The same key under another blog finds nothing: a post is identified by blog and key
        // together.
        EXPECT_FALSE(db_->FindImportedPost(kBlog + 1, key("13"), stored));

        TImportOutcome second;
        Import(Job(posts, host), second);
        EXPECT_EQ(second.batch.New, 0);
        EXPECT_EQ(second.batch.Existing, 2);
        EXPECT_EQ(second.batch.Failed, 1);
        EXPECT_TRUE(second.ids.isEmpty());
        // Skipped posts are listed among the failed items but not counted as failed, so this list
        // holds two skipped posts beside the blank one while Failed stays 1.
        int32_t sixes = 0;
        for (const TVeyFailedImportRec& item : second.batch.FailedItems)
            sixes += item.Reason == kImportPostExists ? 1 : 0;
        EXPECT_EQ(sixes, 2);

        TVeyImportedPostArray edited = {posts[0]};
        edited[0].Title = QStringLiteral("Fish again");
        TVeyImportPostJobRec update = Job(edited, host);
        // With this set, the known post is saved again and counted as new, but under the article
        // id it already had.
        update.UpdateExisting = 1;
        TImportOutcome third;
        Import(update, third);
        EXPECT_EQ(third.batch.New, 1);
        ASSERT_EQ(third.ids.size(), 1);
        EXPECT_TRUE(first.ids.contains(third.ids[0])) << "the same article, saved again";
        EXPECT_EQ(StoredArticle(key("11")).Title, QStringLiteral("Fish again"));
    }
}

// With no posts neither event fires, so there is no completion to wait for; the pool is released
// before the counts are read.
TEST_F(ImportPoolTest, StartWithoutPostsReportsNothing) {
    IPtr<TVeyPostProcessPool> pool = MakeInterfaced<TVeyPostProcessPool>();
    TImportOutcome outcome;
    Watch(*pool, outcome);
    pool->Start(IPtr<IVeyDBTaskInfo>(db_.get()), {}, Job({}));
    EXPECT_TRUE(pool->CancelImport(kTask, true)) << "nothing runs";
    pool = nullptr;
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_EQ(outcome.processed, 0);
}

// A worker held inside its first post while the import is cancelled: only
// the import's own task id (or its job id) stops it, and the batch completes
// once with nothing counted.
TEST_F(ImportPoolTest, CancelStopsTheWorkersAndCompletesOnce) {
    // Both rounds use the same keys in the same store, which works because a cancelled import
    // saves none of them.
    for (const bool byJob : {false, true}) {
        SCOPED_TRACE(byJob);
        IPtr<TVeyPostProcessPool> pool = MakeInterfaced<TVeyPostProcessPool>();
        TImportOutcome outcome;
        Watch(*pool, outcome);
        std::mutex lock;
        std::condition_variable changed;
        bool held = false;
        bool release = false;
        // Holds the worker at the first action numbered 3 and lets other actions pass. The wait
        // gives up the mutex, so the test thread can get in to set the release flag.
        pool->SetOnPostAction([&](const TVeyTaskActionRec& header) {
            if (header.Action != 3)
                return;
            std::unique_lock guard(lock);
            held = true;
            changed.notify_all();
            changed.wait_for(guard, 60s, [&] { return release; });
        });
        const TVeyImportedPostArray posts = {
            Post(QStringLiteral("21"), QStringLiteral("a"), QStringLiteral("x")),
            Post(QStringLiteral("22"), QStringLiteral("b"), QStringLiteral("y")),
            Post(QStringLiteral("23"), QStringLiteral("c"), QStringLiteral("z")),
        };
        pool->Start(IPtr<IVeyDBTaskInfo>(db_.get()), {}, Job(posts));
        {
            std::unique_lock guard(lock);
            ASSERT_TRUE(changed.wait_for(guard, 60s, [&] { return held; }));
        }
        // The result tells whether the pool has come to rest, not whether the id matched. It is
        // false here for the foreign ids and for the right one alike while the worker is held, and
        // true once the batch is over.
        EXPECT_FALSE(pool->CancelImport(kTask + 1, false)) << "another task's id";
        EXPECT_FALSE(pool->CancelImportJob(901)) << "another job";
        EXPECT_FALSE(byJob ? pool->CancelImportJob(900) : pool->CancelImport(kTask, false));
        {
            // The worker is let go only after the cancel has been placed, so it finds the cancel
            // when it carries on with its post.
            std::lock_guard guard(lock);
            release = true;
            changed.notify_all();
        }
        ASSERT_TRUE(outcome.WaitComplete());
        EXPECT_TRUE(pool->CancelImport(kTask, false)) << "over now";
        // The handler refers to the mutex and flags of this round, so the pool goes before they
        // do.
        pool = nullptr;
        EXPECT_EQ(outcome.completions, 1);
        // The total still names the three posts of the job, while the ones cut off count neither
        // as new nor as failed.
        EXPECT_EQ(outcome.batch.Total, 3);
        EXPECT_EQ(outcome.batch.New, 0);
        EXPECT_EQ(outcome.batch.Failed, 0);
        EXPECT_TRUE(outcome.ids.isEmpty());
        TVeyImportPostInfoRec stored;
        EXPECT_FALSE(db_->FindImportedPost(kBlog, QStringLiteral("23"), stored))
            << "the held post was not saved";
    }
}

// Reads posts by key: "full" has a body, "bare" none, "gone" fails, "slow"
// waits for the cancel.
class TFullTextMapper final : public TVeyBlogApiMapper {
public:
    // The end of the key picks the answer. "bare" matches no branch and so returns success with an
    // empty body.
    void GetPost(TVeyUIGetPostInfoRec request, uint8_t, TVeyUIGetPostResultRec& result,
                 int32_t) override {
        result.Status = {true, 0, {}, {}};
        if (request.PostId.endsWith(QStringLiteral("full"))) {
            result.Title = QStringLiteral("Whole");
            result.Description = QStringLiteral("<p>read on its own</p>");
        } else if (request.PostId.endsWith(QStringLiteral("gone"))) {
            result.Status = {false, 13, QStringLiteral("EJebServerError"), QStringLiteral("gone")};
        } else if (request.PostId.endsWith(QStringLiteral("slow"))) {
            // Reports that it has been entered and then waits for Cancel, giving up the lock
            // meanwhile. If the cancel came first, the predicate is already true and there is no
            // wait.
            std::unique_lock guard(lock_);
            entered_ = true;
            changed_.notify_all();
            changed_.wait_for(guard, 60s, [this] { return cancelled_; });
            result.Status = {false, 4, QStringLiteral("EJebAbortException"), {}};
        }
    }
    void GetTrackbackPings(TVeyUIGetTrackbackPingsInfoRec, uint8_t,
                           TVeyUIGetTrackbackPingsResultRec& result, int32_t) override {
        // Answers with a failure and no data; the post with a full body is still expected to be
        // stored.
        result.Status = {false, 128, {}, {}};
    }
    void GetPostCategories(TVeyUIGetPostCategoriesInfoRec, uint8_t,
                           TVeyUIGetPostCategoriesResultRec& result, int32_t) override {
        result.Status = {false, 128, {}, {}};
    }
    // The flag changes under the lock before the wake-up, so a read about to wait cannot miss it.
    bool Cancel() override {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        changed_.notify_all();
        return true;
    }
    bool IsCancelled() override {
        std::lock_guard guard(lock_);
        return cancelled_;
    }
    bool WaitEntered() {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, 60s, [this] { return entered_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool cancelled_ = false;
};

class ImportFullTextTest : public ImportPoolTest {
protected:
    void SetUp() override {
        ImportPoolTest::SetUp();
        // The factory belongs to the class and not to one task, and it captures this fixture.
        // TearDown replaces it with an empty one so that no later task calls into a fixture that
        // is gone.
        TVeyBlogTask::SetMapperFactory([this] {
            auto mapper = MakeInterfaced<TFullTextMapper>();
            // The pool's workers may ask for a mapper while the test thread polls Last, so both
            // sides take this lock.
            std::lock_guard guard(lock_);
            last_ = mapper;
            return IPtr<IVeyBlogApiMapper>(static_cast<IVeyBlogApiMapper*>(mapper.get()));
        });
    }
    void TearDown() override { TVeyBlogTask::SetMapperFactory({}); }
    IPtr<TFullTextMapper> Last() {
        std::lock_guard guard(lock_);
        return last_;
    }
    std::mutex lock_;
    IPtr<TFullTextMapper> last_;
};

// A post the list gave without its body is read on its own before it is
// stored; one whose read brings no body or fails is listed with 1.
TEST_F(ImportFullTextTest, PostsWithoutBodyAreReadWhole) {
    // The first post has no title either, and both its title and its body are expected from the
    // single read.
    const TVeyImportedPostArray posts = {
        Post(QStringLiteral("41-full"), QString(), QString()),
        Post(QStringLiteral("42-bare"), QStringLiteral("Bare"), QString()),
        Post(QStringLiteral("43-gone"), QStringLiteral("Gone"), QString()),
    };
    TImportOutcome outcome;
    Import(Job(posts), outcome);
    EXPECT_EQ(outcome.batch.New, 1);
    EXPECT_EQ(outcome.batch.Failed, 2);
    const TJovArticleInfoRec whole = StoredArticle(QStringLiteral("41-full"));
    EXPECT_EQ(whole.Title, QStringLiteral("Whole"));
    EXPECT_EQ(whole.Content, QByteArray("<p>read on its own</p>"));
    ASSERT_EQ(outcome.batch.FailedItems.size(), 2);
    for (const TVeyFailedImportRec& item : outcome.batch.FailedItems) {
        // A read without a body and a read that failed share one reason; the server's message in
        // the third text tells them apart.
        EXPECT_EQ(item.Reason, kImportPostNoContent) << item.Text1.toStdString();
        if (item.Text1.endsWith(QStringLiteral("gone"))) {
            EXPECT_EQ(item.Text3, QStringLiteral("gone")) << "the server's reason";
        }
    }
}

// The cancel reaches a worker waiting for a post's full text: the read
// ends and the batch completes once, the post counted nowhere.
TEST_F(ImportFullTextTest, ACancelEndsAWaitingRead) {
    IPtr<TVeyPostProcessPool> pool = MakeInterfaced<TVeyPostProcessPool>();
    TImportOutcome outcome;
    Watch(*pool, outcome);
    pool->Start(IPtr<IVeyDBTaskInfo>(db_.get()), {},
                Job({Post(QStringLiteral("51-slow"), QStringLiteral("Slow"), QString())}));
    // Polls for up to six seconds, 600 times 10 ms, until a worker has asked for its mapper.
    for (int i = 0; i < 600 && !Last(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(Last());
    // The cancel must meet a read that has begun, or the case would test an import stopped before
    // its read.
    ASSERT_TRUE(Last()->WaitEntered());
    // False because the worker is still on its way out; the completion below marks the end.
    EXPECT_FALSE(pool->CancelImport(kTask, false));
    ASSERT_TRUE(outcome.WaitComplete());
    pool = nullptr;
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.batch.New, 0);
    EXPECT_EQ(outcome.batch.Failed, 0);
}

// Pictures of imported posts, fetched by the loaded photo library from a
// page server on loopback.
class ImportPicturesTest : public ImportPoolTest {
protected:
    void SetUp() override {
        ImportPoolTest::SetUp();
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Brackel.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Dunmere.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Kordel.dll")), 0u);
        // Created after the libraries are loaded and, in TearDown, released before they are freed.
        downloads_ = std::make_unique<TVeyBlogDownloadQueue>(NewPhotoManager());
        server_.On("GET", "/pic.png", TTestReply::Of(200, "PNGDATA", "image/png"));
        server_.On("GET", "/gone.png", TTestReply::Of(404, "no", "text/plain"));
    }
    void TearDown() override {
        downloads_.reset();
        FreeServiceLibraries();
    }
    QString Url(const char* path) { return QString::fromStdString(server_.Url(path)); }
    // The downloads are handed over before Start, so the workers find them from the first post on.
    // The pool gets a plain pointer; the fixture keeps the queue and has to outlive the pool's use
    // of it.
    void Run(TVeyPostProcessPool& pool, const TVeyImportPostJobRec& job, TImportOutcome& outcome) {
        Watch(pool, outcome);
        pool.SetDownloads(downloads_.get(), pictures_.path());
        pool.Start(IPtr<IVeyDBTaskInfo>(db_.get()), {}, job);
        ASSERT_TRUE(outcome.WaitComplete());
    }

    TTestHttpServer server_;
    QTemporaryDir pictures_;
    std::unique_ptr<TVeyBlogDownloadQueue> downloads_;
};

// A post's pictures become files of its own folder that the stored body
// links; a post whose pictures did not all arrive is not stored and names
// the one missing; without the option the body keeps its addresses.
TEST_F(ImportPicturesTest, PicturesBecomeLocalOrThePostFails) {
    const QString one = QStringLiteral("<p><img src=\"%1\"></p>").arg(Url("/pic.png"));
    // This post mixes a picture that arrives with one answered by 404, so it fails although half
    // of it could be fetched.
    const QString two =
        QStringLiteral("<img src=\"%1\"><img src=\"%2\">").arg(Url("/pic.png"), Url("/gone.png"));
    TVeyImportPostJobRec job = Job({Post(QStringLiteral("61"), QStringLiteral("One"), one),
                                    Post(QStringLiteral("62"), QStringLiteral("Two"), two)});
    job.DownloadPictures = 1;
    IPtr<TVeyPostProcessPool> pool = MakeInterfaced<TVeyPostProcessPool>();
    TImportOutcome outcome;
    Run(*pool, job, outcome);
    EXPECT_EQ(outcome.batch.New, 1);
    EXPECT_EQ(outcome.batch.Failed, 1);
    ASSERT_EQ(outcome.batch.FailedItems.size(), 1);
    const TVeyFailedImportRec& failed = outcome.batch.FailedItems[0];
    EXPECT_EQ(failed.Text1, QStringLiteral("62"));
    EXPECT_EQ(failed.Reason, kImportPostParseFailed);
    EXPECT_TRUE(failed.Text3.contains(Url("/gone.png"))) << failed.Text3.toStdString();
    EXPECT_FALSE(failed.Text3.contains(Url("/pic.png"))) << "only the missing one is named";
    TVeyImportPostInfoRec stored;
    EXPECT_FALSE(db_->FindImportedPost(kBlog, QStringLiteral("62"), stored));

    // The path below the picture folder is the blog id, the post key and the file name: 20, 61 and
    // pic.png.
    const QString local = QDir(pictures_.path()).filePath(QStringLiteral("20/61/pic.png"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << local.toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("PNGDATA"));
    const QByteArray body = StoredArticle(QStringLiteral("61")).Content;
    // The body must link the file through its local URL, and the check after it makes sure the web
    // address is gone.
    EXPECT_TRUE(body.contains(QUrl::fromLocalFile(local).toString().toUtf8()))
        << body.toStdString();
    EXPECT_FALSE(body.contains(Url("/pic.png").toUtf8()));
    pool = nullptr;

    // Here DownloadPictures is not set, so the same body is stored with the address it came with.
    TVeyImportPostJobRec remote = Job({Post(QStringLiteral("63"), QStringLiteral("Three"), one)});
    IPtr<TVeyPostProcessPool> second = MakeInterfaced<TVeyPostProcessPool>();
    TImportOutcome kept;
    Run(*second, remote, kept);
    EXPECT_EQ(kept.batch.New, 1);
    EXPECT_TRUE(StoredArticle(QStringLiteral("63")).Content.contains(Url("/pic.png").toUtf8()));
}

// Two imports at once share the picture downloads: each worker's pictures
// reach the pool that asked, and both posts are stored with their own files.
TEST_F(ImportPicturesTest, TwoImportsAtOnceEachGetTheirOwnPictures) {
    // Both posts use the same picture address, so the shared queue has to tell the two requests
    // apart by who asked. Their keys differ, which gives them separate folders, 20/71 and 20/72.
    const QString body = QStringLiteral("<p><img src=\"%1\"></p>").arg(Url("/pic.png"));
    TVeyImportPostJobRec first = Job({Post(QStringLiteral("71"), QStringLiteral("A"), body)});
    TVeyImportPostJobRec second = Job({Post(QStringLiteral("72"), QStringLiteral("B"), body)});
    first.DownloadPictures = second.DownloadPictures = 1;
    second.Header.TaskID = kTask + 1;
    IPtr<TVeyPostProcessPool> a = MakeInterfaced<TVeyPostProcessPool>();
    IPtr<TVeyPostProcessPool> b = MakeInterfaced<TVeyPostProcessPool>();
    TImportOutcome doneA;
    TImportOutcome doneB;
    Watch(*a, doneA);
    Watch(*b, doneB);
    a->SetDownloads(downloads_.get(), pictures_.path());
    b->SetDownloads(downloads_.get(), pictures_.path());
    a->Start(IPtr<IVeyDBTaskInfo>(db_.get()), {}, first);
    b->Start(IPtr<IVeyDBTaskInfo>(db_.get()), {}, second);
    ASSERT_TRUE(doneA.WaitComplete());
    ASSERT_TRUE(doneB.WaitComplete());
    // The value call yields a default item for an empty list, so the message can be built when
    // nothing failed.
    EXPECT_EQ(doneA.batch.New, 1) << doneA.batch.FailedItems.value(0).Text3.toStdString();
    EXPECT_EQ(doneB.batch.New, 1) << doneB.batch.FailedItems.value(0).Text3.toStdString();
    for (const char* key : {"71", "72"}) {
        const QString local =
            QDir(pictures_.path()).filePath(QStringLiteral("20/%1/pic.png").arg(key));
        EXPECT_TRUE(QFileInfo::exists(local)) << local.toStdString();
        EXPECT_TRUE(StoredArticle(QString::fromLatin1(key))
                        .Content.contains(QUrl::fromLocalFile(local).toString().toUtf8()));
    }
}

// A cancel reaches a worker that waits for its pictures: it stops waiting,
// the run completes once and the post is neither stored nor counted.
TEST_F(ImportPicturesTest, ACancelEndsAWorkerWaitingForItsPictures) {
    // The handler owns its flags: it may still be answering when the case ends.
    struct TSlowPicture {
        std::atomic<bool> asked{false};
        std::atomic<bool> release{false};
        std::atomic<bool> answered{false};
    };
    // The handler holds its own share of the flags, and its wait ends after 20 seconds even if the
    // release does not come.
    const auto slow = std::make_shared<TSlowPicture>();
    server_.On("GET", "/slow.png", [slow](const TTestRequest&) {
        slow->asked = true;
        (void)WaitUntil([&] { return slow->release.load(); }, 20s);
        slow->answered = true;
        return TTestReply::Of(200, "PNGDATA", "image/png");
    });
    TVeyImportPostJobRec job =
        Job({Post(QStringLiteral("81"), QStringLiteral("Slow"),
                  QStringLiteral("<p><img src=\"%1\"></p>").arg(Url("/slow.png")))});
    job.DownloadPictures = 1;
    IPtr<TVeyPostProcessPool> pool = MakeInterfaced<TVeyPostProcessPool>();
    TImportOutcome outcome;
    Watch(*pool, outcome);
    pool->SetDownloads(downloads_.get(), pictures_.path());
    pool->Start(IPtr<IVeyDBTaskInfo>(db_.get()), {}, job);
    // Once the server has been asked, the download is under way and its answer is being held back.
    ASSERT_TRUE(WaitUntil([&] { return slow->asked.load(); }, 20s));
    EXPECT_FALSE(pool->CancelImport(kTask, false));
    {
        // Five seconds is well below the 20 the server may hold the picture, and the release comes
        // only afterwards, so a completion in this time is owed to the cancel and not to the
        // picture.
        std::unique_lock guard(outcome.lock);
        EXPECT_TRUE(outcome.changed.wait_for(guard, 5s, [&] { return outcome.completions > 0; }))
            << "the worker still waits for its pictures";
    }
    slow->release = true;
    {
        std::lock_guard guard(outcome.lock);
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_EQ(outcome.batch.New, 0);
        EXPECT_EQ(outcome.batch.Failed, 0);
    }
    TVeyImportPostInfoRec stored;
    EXPECT_FALSE(db_->FindImportedPost(kBlog, QStringLiteral("81"), stored));
    // Lets the server's handler finish before the fixture takes the download queue and the server
    // down.
    EXPECT_TRUE(WaitUntil([&] { return slow->answered.load(); }));
    pool = nullptr;
}

}  // namespace

// Blog tasks against the real WordPress: the account's blog lists, comments
// written, edited, counted and deleted, the blog's template through a draft
// post, one post read and an import of recent posts into a real store; each
// checked in the peer's database.
#include "FbDatabase.h"
#include "GistrelTables.h"
#include "JebBlogThreadPool.h"
#include "KibLibraryLoader.h"
#include "LannixArticleIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogTask.h"
#include "VeyBlogTaskOps.h"
#include "VeyDBTaskInfo.h"
#include "VeyPostProcessPool.h"
#include "VeyTypeApiMapper.h"
#include "VeyTypeUIRule.h"
#include "WordPressPeer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Blog() uses this one number as host id, as host kind and as the key under which the rule vector
// is looked up.
constexpr int32_t kWordPress = 2001;

// Polls instead of waiting on a condition, so it fits any state that another thread sets. The
// predicate is tested before the deadline: a condition that already holds returns true without a
// sleep, and false comes back once the two minutes are over. It does not turn the Qt event loop,
// so a result that needs queued events to arrive would not be seen here.
template <class Pred>
bool WaitUntil(Pred pred) {
    const QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!pred()) {  // what was seen is the answer; asked again, it could be gone
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Makes the application object unless the process already has one. QCoreApplication keeps
// references to argc and argv, which is why both are static; locals would leave it with dangling
// ones.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "wordpress_manager_tests";
    static char* argv[] = {name, nullptr};
    // Runs once. A null pointer here means that somebody else made the application, and the return
    // line then hands out that instance.
    static QCoreApplication* app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// One completion of one task, taken on the task's thread.
template <class Rec>
struct TOutcome {
    // Guards the record, which the task's thread writes while the test's thread polls it.
    std::mutex lock;
    std::optional<Rec> record;

    // The handler holds a bare pointer to this object, so the outcome must outlive the task that
    // calls it. The record comes by reference and is copied, so that the test does not depend on
    // how long the task keeps its own.
    TVeyTaskCompleteEvent<Rec> Handler() {
        return [this](Rec& r) {
            std::lock_guard guard(lock);
            record = r;
        };
    }
    // Waits twice: first for the record, then for the task itself, because the handler may still
    // be on its way out when the record is seen and the outcome usually sits on the test's stack.
    // A function with a return value cannot use ASSERT, so a timeout is a plain failure and the
    // caller gets an empty record.
    Rec Wait(const IPtr<IVeyBlogTask>& task) {
        EXPECT_TRUE(WaitUntil([this] {
            std::lock_guard guard(lock);
            return record.has_value();
        }));
        (void)task->WaitFor();
        // Taken again only after the task was waited for; held across WaitFor it could block a
        // handler that still wants the same lock.
        std::lock_guard guard(lock);
        return record.value_or(Rec{});
    }
};

// Runs tasks against a live peer with two process-wide settings changed: the factory that gives
// tasks their mapper and the template settings. SetUp installs both and TearDown puts them back,
// so a case can rely on them from its first line. The peer's database is not reset between cases,
// so these use stamped names, remove their leftovers or compare with counts read at that moment.
class WordPressBlogTask : public ::testing::Test {
protected:
    void SetUp() override {
        (void)App();
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        (void)LoadServiceLibrary(QStringLiteral("Dunmere.dll"));
        // The factory belongs to the task class and not to this fixture, so it stays in force
        // until TearDown clears it. A new mapper is made per call, with its HTTP calls going
        // through the peer's caller.
        TVeyBlogTask::SetMapperFactory([]() -> IPtr<IVeyBlogApiMapper> {
            auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
            mapper->Converter().SetHTTPCallerFactory(&NewPeerHTTPCaller);
            return IPtr<IVeyBlogApiMapper>(mapper.get());
        });
        // Saved before anything is changed. Only WaitFactor differs in the copy, so the rest, such
        // as the draft title that the template case looks up, stays as it was.
        saved_ = TemplateSettings();
        TVeyTemplateSettings quick = saved_;
        quick.WaitFactor = 0;
        SetTemplateSettings(quick);
    }
    void TearDown() override {
        TVeyBlogTask::SetMapperFactory({});
        SetTemplateSettings(saved_);
    }

    // The blog of the peer's administrator, as the blog-account object builds it.
    TVeyTaskBlogInfoRec Blog() const {
        // Filled from the peer's values and the rules for this host kind, with no store involved.
        // A case that needs a stored blog's id sets BlogID on top, as the import case does with
        // 20.
        TVeyTaskBlogInfoRec blog;
        blog.Host.HostId = kWordPress;
        blog.Host.HostKind = kWordPress;
        auto rule = MakeInterfaced<TVeyBlogRule>(IPtr<IGistrel>(MakeInterfaced<TGistrel>()));
        TVeyRuleVector rules{};
        // The rules decide which API call serves an operation. They lie at the operation's number
        // minus one, so the copy has to keep their order; the template case clears one entry by
        // that index.
        rule->GetRuleVector(kWordPress, rules);
        std::copy(rules.begin(), rules.end(), blog.Host.Rules.begin());
        SetHostEndPoints(Address(peer_.Value("WP_XMLRPC_PATH")), blog.Host.HostName,
                         blog.Host.EndPoints);
        // The blog's id on the server, the same "1" that the blog list is expected to report.
        blog.Text1 = QStringLiteral("1");
        blog.BlogURL = Address(QStringLiteral("/"));
        blog.Account.UserName = peer_.Value("WP_USER");
        blog.Account.Password = peer_.Value("WP_PASSWORD");
        return blog;
    }
    // All three parts go in with one arg call, so a percent sign inside a value is not taken for
    // the next marker. An empty path gives scheme, host and port alone, which the blog list case
    // uses as a prefix to compare with.
    QString Address(const QString& path) const {
        return QStringLiteral("http://%1:%2%3")
            .arg(peer_.Value("WP_HOST"), peer_.Value("WP_PORT"), path);
    }
    // Numbers come back as their digits.
    QString Sql(const QString& query) const {
        // The query becomes a scalar subquery, so it must give one column and at most one row;
        // queries that could match more end in LIMIT 1. Through the cast a count of 3 arrives as
        // the text "3" and can be compared with another number's digits.
        return QString::fromUtf8(
            peer_.Query(QStringLiteral("SELECT CAST((%1) AS CHAR)").arg(query)));
    }
    // A stamp in milliseconds that keeps names from different runs apart in the shared database.
    // Two calls may differ, so a case that needs the same stamp again has to keep it in a
    // variable.
    static QString Run() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

    TWordPressPeer peer_;
    TVeyTemplateSettings saved_;
};

TEST_F(WordPressBlogTask, BlogListsCarryTheirCategories) {
    const QString category = QStringLiteral("Listed ") + Run();
    // The slug takes a second stamp that may be a millisecond later than the one in the name. That
    // does no harm, as the next statement finds the term by its name.
    ASSERT_TRUE(peer_.Execute(QStringLiteral("INSERT INTO wp_terms (name, slug) VALUES ('%1', "
                                             "'listed-%2')")
                                  .arg(category, Run())));
    // In WordPress a term becomes a category through its row in wp_term_taxonomy; with the first
    // insert alone the blog would not list it.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral(
            "INSERT INTO wp_term_taxonomy (term_id, taxonomy, description, parent, count) SELECT "
            "term_id, 'category', '', 0, 0 FROM wp_terms WHERE name = '%1'")
            .arg(category)));

    TOutcome<TVeyTaskGetBlogListCompleteRec> outcome;
    TKibBlogTaskEventRec events;
    events.OnGetBlogListComplete = outcome.Handler();
    TVeyTaskGetBlogListsRec request;
    request.Blog = Blog();
    // Start hands back the running task and Wait returns once its completion was recorded, so the
    // checks below run with no task thread left.
    const TVeyTaskGetBlogListCompleteRec done = outcome.Wait(TVeyBlogTask::Start(request, events));

    ASSERT_TRUE(done.Header.Status.Success) << done.Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(done.UserName, peer_.Value("WP_USER"));
    // An ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(done.Blogs.size(), 1);
    const TVeyBlogListInfoRec& blog = done.Blogs.front();
    EXPECT_EQ(blog.BlogID, QStringLiteral("1"));
    EXPECT_TRUE(blog.URL.startsWith(Address(QString())));
    QStringList names;
    for (const TVeyCategoryRec& c : blog.Categories)
        names << c.Name;
    // Checked with contains and not by the whole list, because the blog has categories of its own
    // and earlier runs add theirs.
    EXPECT_TRUE(names.contains(category)) << names.join(u',').toStdString();
    // The peer serves no favicon.ico of its own.
    if (done.SiteIcon.isEmpty()) {
        SUCCEED();
    } else {
        // An icon comes back as the path of a file on disk. The test removes it after the check,
        // or runs would pile such files up.
        EXPECT_TRUE(QFile::exists(done.SiteIcon));
        QFile::remove(done.SiteIcon);
    }
}

TEST_F(WordPressBlogTask, ACommentIsWrittenEditedCountedAndDeleted) {
    // The oldest published post serves as the target, so the case needs no post of its own. The ID
    // is read as text, ready for use as the post key.
    const QString post =
        Sql(QStringLiteral("SELECT ID FROM wp_posts WHERE post_type = 'post' AND "
                           "post_status = 'publish' ORDER BY ID LIMIT 1"));
    ASSERT_FALSE(post.isEmpty());
    // WordPress refuses new comments on a post whose comments are closed, so the post is opened
    // first, whatever state another run left it in.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("UPDATE wp_posts SET comment_status = 'open' WHERE ID = %1").arg(post)));
    const QString text = QStringLiteral("From the task ") + Run();

    TOutcome<TKibTaskNewCommentCompleteRec> created;
    // One event record serves all four steps. A step adds its own handler and leaves the earlier
    // ones in place, which is sound because their outcomes live until the end of the case.
    TKibBlogTaskEventRec events;
    events.OnNewCommentComplete = created.Handler();
    TKibTaskNewCommentInfoRec write;
    write.Blog = Blog();
    write.PostKey = post;
    write.Comment.Text2 = text;
    write.Comment.Text7 = QStringLiteral("0");
    const TKibTaskNewCommentCompleteRec made = created.Wait(TVeyBlogTask::Start(write, events));
    ASSERT_TRUE(made.Header.Status.Success) << made.Header.Status.ErrorMessage.toStdString();
    // The server's id of the new comment links the steps: it is edited, looked up and deleted by
    // it. An empty one would turn the SQL below into a broken statement, hence the ASSERT.
    const QString id = made.CommentID;
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_content FROM wp_comments WHERE comment_ID = %1")
                      .arg(id)),
              text);

    TOutcome<TKibTaskEditCommentCompleteRec> edited;
    events.OnEditCommentComplete = edited.Handler();
    TKibTaskEditCommentInfoRec edit;
    edit.Blog = Blog();
    // For an edit the PostKey field carries the comment's id, not the post's. The delete further
    // down uses CommentKey for the same id.
    edit.PostKey = id;
    edit.Value = 2;  // held for moderation
    edit.Comment.Text2 = text + QStringLiteral(" (edited)");
    const TKibTaskEditCommentCompleteRec changed = edited.Wait(TVeyBlogTask::Start(edit, events));
    ASSERT_TRUE(changed.Header.Status.Success) << changed.Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(changed.Edited, 1);
    EXPECT_EQ(Sql(QStringLiteral("SELECT comment_content FROM wp_comments WHERE comment_ID = %1")
                      .arg(id)),
              text + QStringLiteral(" (edited)"));

    TOutcome<TKibTaskGetCommentCountCompleteRec> counted;
    events.OnGetCommentCountComplete = counted.Handler();
    TKibTaskGetCommentCountInfoRec count;
    count.Blog = Blog();
    count.PostKey = post;
    const TKibTaskGetCommentCountCompleteRec counts =
        counted.Wait(TVeyBlogTask::Start(count, events));
    ASSERT_TRUE(counts.Header.Status.Success) << counts.Header.Status.ErrorMessage.toStdString();
    ASSERT_EQ(counts.Counts.size(), 1);
    // The total covers approved and held comments and leaves out spam and trash. With three
    // approved and one held on the post, the query gives "4", and Value4 must show the same
    // digits.
    const QString total =
        Sql(QStringLiteral("SELECT COUNT(*) FROM wp_comments WHERE comment_post_ID = %1 AND "
                           "comment_approved IN ('0', '1')")
                .arg(post));
    EXPECT_EQ(QString::number(counts.Counts[0].Value4), total);
    // A lower bound and not an exact number, since comments held by other runs may sit on the same
    // post.
    EXPECT_GE(counts.Counts[0].Value2, 1) << "the edited comment waits for moderation";

    TOutcome<TKibTaskDeleteCommentCompleteRec> deleted;
    events.OnDeleteCommentComplete = deleted.Handler();
    TKibTaskDeleteCommentInfoRec remove;
    remove.Blog = Blog();
    remove.CommentKey = id;
    const TKibTaskDeleteCommentCompleteRec gone = deleted.Wait(TVeyBlogTask::Start(remove, events));
    ASSERT_TRUE(gone.Header.Status.Success) << gone.Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(gone.Deleted, 1);
    // WordPress may drop the row or move the comment to the trash, depending on its settings. Sql
    // gives an empty text for a row that is gone, so both outcomes pass.
    const QString left = Sql(
        QStringLiteral("SELECT comment_approved FROM wp_comments WHERE comment_ID = %1").arg(id));
    EXPECT_TRUE(left.isEmpty() || left == QLatin1String("trash")) << left.toStdString();
}

TEST_F(WordPressBlogTask, TheTemplateIsCutAroundTheDraftWhichGoesAgain) {
    const TVeyTemplateSettings settings = TemplateSettings();
    // Counts online and offline drafts alike, so a notice that was merely taken offline still
    // shows up as 1.
    const QString drafts = QStringLiteral(
        "SELECT COUNT(*) FROM wp_posts WHERE post_type = 'post' AND post_title LIKE 'Lumivo "
        "Draft for Template%' AND post_status IN ('publish', 'draft')");
    // Leftovers of an aborted run would spoil the exact counts of 0 and 1 expected below.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("DELETE FROM wp_posts WHERE post_title LIKE 'Lumivo Draft for Template%'")));

    // One way for the draft to end: deleted where the host has a rule for it, otherwise kept. The
    // fields draftLeft and left state the same result twice, once as the task reports it and once
    // as the database counts it.
    struct Row {
        const char* name;
        bool deleteRule;
        uint8_t draftLeft;
        QString left;
    };
    const QList<Row> rows = {{"delete rule", true, 0, QStringLiteral("0")},
                             {"no delete rule", false, 1, QStringLiteral("1")}};
    for (const Row& row : rows) {
        QTemporaryDir folder;
        TOutcome<TVeyTaskGetTemplateCompleteRec> outcome;
        TKibBlogTaskEventRec events;
        events.OnGetTemplateComplete = outcome.Handler();
        TVeyTaskGetTemplateRec request;
        request.Blog = Blog();
        // Operations count from one and the rule array from zero, so an operation numbered 8 would
        // have its rule at index 7. A zero there means the host has no call for it, and the task
        // cannot delete its draft.
        if (!row.deleteRule)
            request.Blog.Host.Rules[VeyOp::DeletePost - 1] = 0;
        request.BlogID = 3;
        // The folder is new for each row and vanishes with it, so the second pass cannot find the
        // first one's template.
        request.Template = folder.filePath(QStringLiteral("template"));
        const TVeyTaskGetTemplateCompleteRec done =
            outcome.Wait(TVeyBlogTask::Start(request, events));
        ASSERT_TRUE(done.Header.Status.Success)
            << row.name << ": " << done.Header.Status.ErrorMessage.toStdString();
        EXPECT_FALSE(done.Template.isEmpty()) << row.name;
        EXPECT_EQ(done.DraftLeft, row.draftLeft) << row.name;
        EXPECT_EQ(Sql(drafts), row.left) << row.name;
        if (!row.deleteRule) {
            // Where the draft cannot be deleted it must at least not stay published. The newest
            // post with the configured title is the one this pass made.
            EXPECT_EQ(Sql(QStringLiteral("SELECT post_status FROM wp_posts WHERE post_type = "
                                         "'post' AND post_title = '%1' ORDER BY ID DESC LIMIT 1")
                              .arg(settings.DraftTitle)),
                      QStringLiteral("draft"))
                << "the notice stays offline";
            // The draft was left on purpose, so the test clears it away itself and later cases
            // start from none.
            ASSERT_TRUE(peer_.Execute(QStringLiteral(
                "DELETE FROM wp_posts WHERE post_title LIKE 'Lumivo Draft for Template%'")));
        }
    }
}

TEST_F(WordPressBlogTask, APostIsToldOfTheLinkByPingbackAndTrackback) {
    const TVeyTaskBlogInfoRec blog = Blog();
    // The two posts are made directly through a mapper, without tasks. It gets the peer's caller
    // by hand because the factory set in SetUp serves the tasks' mappers.
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->Converter().SetHTTPCallerFactory(&NewPeerHTTPCaller);
    mapper->SetHost(TVeyBlogTask::BuildHost({}, blog));
    // Publishes a post and reads it back, because the id comes with the creation and the permalink
    // with the read. The failure check is an EXPECT, as a lambda that returns a pair cannot use
    // ASSERT; callers test the permalink for being empty instead.
    const auto publish = [&](const QString& title, const QString& body) {
        TVeyUINewPostInfoRec post;
        post.BlogId = QStringLiteral("1");
        post.Title = title;
        post.Description = body;
        post.AllowPings = 1;
        TVeyUINewPostResultRec created;
        mapper->NewPost(post, 0, created, 0);
        EXPECT_TRUE(created.Status.Success) << created.Status.ErrorMessage.toStdString();
        TVeyUIGetPostResultRec read;
        mapper->GetPost({QStringLiteral("1"), created.PostId, {}, 0, 0, 0}, 0, read, 0);
        return std::make_pair(created.PostId, read.Permalink);
    };
    const QString run = Run();
    // The target has to exist first, since the second post's body contains its permalink.
    const auto [targetId, target] = publish(QStringLiteral("Linked ") + run, QStringLiteral("x"));
    ASSERT_FALSE(target.isEmpty());
    // WordPress turns down pingbacks and trackbacks for a post whose ping status is not open.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("UPDATE wp_posts SET ping_status = 'open' WHERE ID = %1").arg(targetId)));
    // The link in the body is a must: on a pingback WordPress fetches the source page and refuses
    // the notice when the page does not link to the target.
    const auto [sourceId, source] =
        publish(QStringLiteral("Linking ") + run,
                QStringLiteral("<p>See <a href=\"%1\">the other post</a>.</p>").arg(target));
    ASSERT_FALSE(source.isEmpty());

    TVeyTaskURLPingRec request;
    request.Header.TaskID = 77;
    TVeyPingInfoRec post;
    post.PostURL = source;
    post.BlogName = QStringLiteral("Peer");
    post.PostTitle = QStringLiteral("Linking ") + run;
    post.PostExcerpt = QStringLiteral("See the other post");
    // The last number picks the way of telling: 2 for a pingback, 1 for a trackback. The pingback
    // entry leaves its first field empty, while the trackback entry below puts the address to post
    // to there.
    post.URLs = {{{}, target, 2}};
    // The blog takes one notice per source address.
    TVeyPingInfoRec trackback = post;
    // The fragment makes a second source address out of the same page, so the trackback is not
    // taken for a repeat of the pingback.
    trackback.PostURL = source + QStringLiteral("#trackback");
    trackback.URLs = {{Address(QStringLiteral("/wp-trackback.php?p=") + targetId), target, 1}};
    request.Posts = {post, trackback};
    auto pool = MakeInterfaced<TJebBlogThreadPool>();
    std::mutex lock;
    std::optional<TVeyURLPingCompleteRec> done;
    pool->SetOnURLPingComplete([&](TVeyURLPingCompleteRec& record) {
        std::lock_guard guard(lock);
        done = record;
    });
    pool->Start(request);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock);
        return done.has_value();
    }));
    // The record arrives before the pool is done. The handler refers to locals of this case, so
    // the pool must come to rest before they go out of scope.
    ASSERT_TRUE(WaitUntil([&] { return pool->IsFinished(); }));
    std::lock_guard guard(lock);
    ASSERT_EQ(done->Results.size(), 2);
    for (const TVeyURLPingReturnRec& result : done->Results) {
        EXPECT_TRUE(result.Header.Status.Success)
            << int(result.PingBack) << ": " << result.Header.Status.ErrorMessage.toStdString();
        EXPECT_EQ(result.Result, 1) << int(result.PingBack);
    }
    // The comment type and the author address together tell the two notices apart; a count of 1
    // also shows that neither was stored twice.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM wp_comments WHERE comment_post_ID = %1 AND "
                                 "comment_type = 'pingback' AND comment_author_url = '%2'")
                      .arg(targetId, source)),
              QStringLiteral("1"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM wp_comments WHERE comment_post_ID = %1 AND "
                                 "comment_type = 'trackback' AND comment_author_url = '%2'")
                      .arg(targetId, source + QStringLiteral("#trackback"))),
              QStringLiteral("1"));
}

}  // namespace

namespace {

// A fresh post of the peer's administrator with a category of its own.
QString NewPeerPost(const TWordPressPeer& peer, const QString& title, const QString& body,
                    const QString& category) {
    // The slug ties the rows together: it is the post's name and the term's slug, so the later
    // statements find both without depending on title or category text.
    const QString slug =
        QStringLiteral("imp-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    // The empty texts for excerpt, to_ping, pinged and filtered content are needed, because
    // WordPress declares these columns NOT NULL without a default and a strict server would refuse
    // the row. If this insert fails the result is empty, which callers check before going on.
    if (!peer.Execute(QStringLiteral("INSERT INTO wp_posts (post_author, post_date, post_date_gmt, "
                                     "post_content, post_title, post_excerpt, post_status, "
                                     "post_name, to_ping, pinged, post_modified, "
                                     "post_modified_gmt, post_content_filtered, post_type, "
                                     "comment_status) VALUES (1, NOW(), UTC_TIMESTAMP(), '%1', "
                                     "'%2', '', 'publish', '%3', '', '', NOW(), UTC_TIMESTAMP(), "
                                     "'', 'post', 'open')")
                          .arg(body, title, slug)))
        return {};
    const QString id = QString::fromUtf8(peer.Query(
        QStringLiteral("SELECT CAST(ID AS CHAR) FROM wp_posts WHERE post_name = '%1'").arg(slug)));
    (void)peer.Execute(QStringLiteral("INSERT INTO wp_terms (name, slug) VALUES ('%1', '%2')")
                           .arg(category, slug));
    (void)peer.Execute(QStringLiteral("INSERT INTO wp_term_taxonomy (term_id, taxonomy, "
                                      "description, parent, count) SELECT term_id, 'category', "
                                      "'', 0, 1 FROM wp_terms WHERE slug = '%1'")
                           .arg(slug));
    (void)peer.Execute(QStringLiteral("INSERT INTO wp_term_relationships (object_id, "
                                      "term_taxonomy_id) SELECT %1, term_taxonomy_id FROM "
                                      "wp_term_taxonomy JOIN wp_terms USING (term_id) WHERE slug "
                                      "= '%2'")
                           .arg(id, slug));
    // The id comes back even if one of the category statements failed; the case that reads the
    // post notices that by the missing name.
    return id;
}

}  // namespace

TEST_F(WordPressBlogTask, OnePostIsReadWithItsCategories) {
    const QString category = QStringLiteral("Read ") + Run();
    const QString id =
        NewPeerPost(peer_, QStringLiteral("Read back"), QStringLiteral("<p>Body</p>"), category);
    ASSERT_FALSE(id.isEmpty());

    TOutcome<TVeyTaskGetPostCompleteRec> outcome;
    TKibBlogTaskEventRec events;
    events.OnGetPostComplete = outcome.Handler();
    TVeyTaskGetPostRec request;
    request.Blog = Blog();
    request.PostKey = id;
    const TVeyTaskGetPostCompleteRec done = outcome.Wait(TVeyBlogTask::Start(request, events));
    ASSERT_TRUE(done.Header.Status.Success) << done.Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(done.Post.Title, QStringLiteral("Read back"));
    // Checked with contains, as the server may add to the body it was given.
    EXPECT_TRUE(done.Post.Content.contains(QStringLiteral("<p>Body</p>")));
    // The link's form depends on the blog's permalink setting: the plain form carries the post's
    // id, the others may carry its slug, which starts with "imp-".
    EXPECT_TRUE(done.Post.Link.contains(id) || done.Post.Link.contains(QStringLiteral("imp-")))
        << done.Post.Link.toStdString();
    QStringList names;
    for (const TVeyCategoryRec& c : done.Post.Categories)
        names << c.Name;
    EXPECT_TRUE(names.contains(category)) << names.join(u',').toStdString();

    // A post the server does not have stays a failure.
    TOutcome<TVeyTaskGetPostCompleteRec> missing;
    // The request and its blog are used again with a different key, so the missing post is the one
    // difference from the read that succeeded.
    events.OnGetPostComplete = missing.Handler();
    request.PostKey = QStringLiteral("987654321");
    const TVeyTaskGetPostCompleteRec none = missing.Wait(TVeyBlogTask::Start(request, events));
    EXPECT_FALSE(none.Header.Status.Success);
}

// The recent posts become articles of a real store; a second import finds
// them stored and skips them with 6.
TEST_F(WordPressBlogTask, RecentPostsAreImportedOnceIntoTheStore) {
    // The ampersand has to survive the XML on the way and the storing: the article's title is
    // compared with this plain text at the end.
    const QString title = QStringLiteral("Imported & kept ") + Run();
    const QString id =
        NewPeerPost(peer_, title, QStringLiteral("<p>Kept</p>"), QStringLiteral("Import ") + Run());
    ASSERT_FALSE(id.isEmpty());

    TLannixTestStore::LoadSystemService();
    QTemporaryDir dir;
    const QString path = TLannixTestStore::CopyTo(dir.path(), QStringLiteral("Journal.JOV"));
    {
        // The store gets its rows over a direct connection that is committed and closed before the
        // login below opens the same file.
        TFbConnection connection;
        connection.Open(path);
        connection.Transaction().Start();
        // The rows build on each other: blog 20 belongs to account 3, and group -2 is there for
        // the imported articles. The 20 comes back as the request's BlogID and in the search for
        // the imported post.
        for (const char* row :
             {"insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) values (-2, "
              "'Unclassified', 0)",
              "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) values "
              "(3, 'acc', 13)",
              "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, CVKDBL_LIST_ID, "
              "CVKDBL_CVKDBA_ID) values (20, 'Peer', 'http://127.0.0.1/', '1', 3)"})
            connection.ExecuteImmediate(QString::fromLatin1(row));
        connection.Transaction().Commit();
        connection.Close();
    }
    auto root = MakeInterfaced<TLannix>();
    TJovDBAuthenticateToken token;
    ASSERT_EQ(root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                          kLannixLoginKindOrdinary, token),
              kLannixLoginOk);
    auto db = MakeInterfaced<TVeyDBTaskInfo>(IPtr<ILannix>(root.get()));

    // Sets the expected length of a download limited to five: with 3 published posts it brings 3,
    // with 12 it brings 5.
    const int32_t stored =
        Sql(QStringLiteral("SELECT COUNT(*) FROM wp_posts WHERE post_type = 'post' AND "
                           "post_status = 'publish'"))
            .toInt();
    int withContent = 0;
    // An import in its two halves: a task downloads the posts, then the pool writes them to the
    // store. It refreshes withContent on each call, so the numbers checked afterwards belong to
    // the latest download.
    const auto importOnce = [&] {
        TOutcome<TVeyTaskImportPostCompleteRec> downloaded;
        TKibBlogTaskEventRec events;
        events.OnImportPostComplete = downloaded.Handler();
        TVeyTaskImportPostRec request;
        request.Blog = Blog();
        // The blog's id in the store, beside its id on the server that Blog() already put in
        // Text1.
        request.Blog.BlogID = 20;
        request.Count = 5;
        const TVeyTaskImportPostCompleteRec list =
            downloaded.Wait(TVeyBlogTask::Start(request, events));
        EXPECT_TRUE(list.Header.Status.Success) << list.Header.Status.ErrorMessage.toStdString();
        EXPECT_EQ(list.Posts.size(), std::min(stored, 5));
        EXPECT_EQ(list.HasContent, 1);
        // Cases running beside this one may leave posts without a body among
        // the recent ones; those are refused for it, the others imported.
        withContent = int(std::count_if(list.Posts.begin(), list.Posts.end(), [](const auto& p) {
            return !p.Content.trimmed().isEmpty();
        }));

        // The job takes blog and posts from the download's record and not from the request, so
        // what the task hands on is tested too.
        TVeyImportPostJobRec job;
        job.Header.TaskID = 5;
        job.Blog = list.Blog;
        job.Posts = list.Posts;
        auto pool = MakeInterfaced<TVeyPostProcessPool>();
        std::mutex lock;
        std::optional<std::pair<TVeyBlogImportPostCompleteRec, TVeyIntegerArray>> result;
        pool->SetOnImportComplete(
            [&](const TVeyBlogImportPostCompleteRec& batch, const TVeyIntegerArray& ids) {
                std::lock_guard guard(lock);
                result.emplace(batch, ids);
            });
        pool->Start(IPtr<IVeyDBTaskInfo>(db.get()), {}, job);
        // An EXPECT, because the lambda returns a value. After a timeout an empty pair comes back
        // and the counts compared by the caller show the failure.
        EXPECT_TRUE(WaitUntil([&] {
            std::lock_guard guard(lock);
            return result.has_value();
        }));
        std::lock_guard guard(lock);
        return result.value_or(std::pair<TVeyBlogImportPostCompleteRec, TVeyIntegerArray>{});
    };

    const auto first = importOnce();
    // With five posts of which one has no body, New is 4 and Failed is 1, and that one must carry
    // the reason for missing content.
    EXPECT_EQ(first.first.New, withContent);
    EXPECT_EQ(first.first.Failed, std::min(stored, 5) - withContent);
    for (const TVeyFailedImportRec& item : first.first.FailedItems)
        EXPECT_EQ(item.Reason, kImportPostNoContent) << item.Text1.toStdString();
    TVeyImportPostInfoRec post;
    // Looked up by the store's blog id and the server's post id, the pair that lets a later import
    // recognise the post.
    ASSERT_TRUE(db->FindImportedPost(20, id, post));
    EXPECT_TRUE(first.second.contains(post.ArticleId));
    IPtr<ILannixArticle> articles;
    root->GetArticle(articles.put());
    TJovArticleInfoRec article;
    TJovExecResultRec loaded;
    articles->LoadArticle(post.ArticleId, article, loaded);
    EXPECT_EQ(article.Title, title);
    EXPECT_TRUE(article.Content.contains("<p>Kept</p>"));

    const auto second = importOnce();
    EXPECT_EQ(second.first.New, 0);
    // Posts already stored count as Existing and create no article, so the id list stays empty. In
    // the example above that is Existing 4 and New 0.
    EXPECT_EQ(second.first.Existing, withContent);
    EXPECT_TRUE(second.second.isEmpty());
    // The list names skipped posts as well as refused ones, so either reason is right here.
    for (const TVeyFailedImportRec& item : second.first.FailedItems)
        EXPECT_TRUE(item.Reason == kImportPostExists || item.Reason == kImportPostNoContent)
            << item.Reason << " " << item.Text1.toStdString();
}

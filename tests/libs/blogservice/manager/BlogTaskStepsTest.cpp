/*
 * Tests the blog task steps in two ways: by calling step functions directly with a scripted
 * mapper, and by starting whole tasks and waiting for their completion events. The mapper answers
 * from fields a test fills in beforehand and keeps the requests it got, so a test can check both
 * the record handed back and what was asked of the server. Tests that start a task first install
 * that mapper through a scope object, because tasks take their mapper from a static factory.
 * Events are copied under a mutex, and the test polls for the copy before it waits for the task to
 * end. The keyword, address and trackback rule tests need neither mapper nor task.
 */
#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "DateTime.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogTask.h"
#include "VeyBlogTaskOps.h"

#include <QBuffer>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace {

// Success with code 0 and both texts empty; rows that expect ErrorCode 0 after a successful
// fallback depend on that.
TVeyExecutionStatusRec Ok() {
    return {true, 0, {}, {}};
}
// The steps branch on the code, so tests pick it with care: 128 and 13, for example, lead to
// different outcomes in the comment and category reads. The fixed class text also matters, since
// the server list test expects it in front of the message, as in "EJebServerError: refused".
TVeyExecutionStatusRec Fail(uint8_t code, const QString& message = QStringLiteral("failed")) {
    return {false, code, QStringLiteral("EJebServerError"), message};
}

// Answers from fields the test sets; records what it was asked.
class TStepMapper final : public TVeyBlogApiMapper {
public:
    TVeyExecutionStatusRec categories = Ok();
    TJebWPCategoryInfoArray categoryItems;
    // Kept apart from the answer of GetCategories, so that a test can let one of the two category
    // reads fail and the other succeed.
    TVeyExecutionStatusRec blogListCategories = Ok();
    TJebWPCategoryInfoArray blogListCategoryItems;
    TVeyUIGetBlogListsResultRec blogs{Ok(), {}, {}, {}};
    TVeyExecutionStatusRec comments = Ok();
    TVeyExecutionStatusRec pings = Ok();
    // Default-constructed, unlike the answers that start as Ok(); a test that reads alerts sets
    // the status itself.
    TVeyUIGetAlertCountResultRec alerts;
    // Addresses whose download fails with code 14, compared as whole strings.
    QStringList failingDownloads;
    // Every address asked for, in order. It is filled before the failure check, so failed
    // downloads are listed too.
    QStringList downloads;
    QString feedURL;
    TJebWPCommentInfoRec newComment;

    void GetCategories(TVeyUIGetBlogListCategoriesInfoRec, uint8_t,
                       TVeyUIGetBlogListCategoriesResultRec& result, int32_t) override {
        result.Status = categories;
        result.Categories = categoryItems;
    }
    void GetBlogListCategories(TVeyUIGetBlogListCategoriesInfoRec, uint8_t,
                               TVeyUIGetBlogListCategoriesResultRec& result, int32_t) override {
        result.Status = blogListCategories;
        result.Categories = blogListCategoryItems;
    }
    // Replaces the whole result. With a failed status the blogs are still handed over, so an empty
    // list in the record shows that the step itself left them out.
    void GetUsersBlogs(uint8_t, TVeyUIGetBlogListsResultRec& result, int32_t) override {
        result = blogs;
    }
    void DownloadFileA(const QString& url, QString& localFileName,
                       TVeyExecutionStatusRec& status) override {
        downloads.append(url);
        if (failingDownloads.contains(url)) {
            status = Fail(14);
            return;
        }
        // Opening for writing is enough to create an empty file under the name the caller chose;
        // it is closed when the function returns. A failing address returns earlier and leaves no
        // file behind.
        QFile file(localFileName);
        (void)file.open(QIODevice::WriteOnly);
        status = Ok();
    }
    // The stream version of the download: it writes the four bytes "icon", which the alert test
    // compares with the buffer it gets back.
    void DownloadFileB(const QString& url, QIODevice* stream,
                       TVeyExecutionStatusRec& status) override {
        downloads.append(url);
        if (failingDownloads.contains(url)) {
            status = Fail(14);
            return;
        }
        (void)stream->write("icon");
        status = Ok();
    }
    void GetAlertCount(TVeyUIGetAlertCountInfoRec, uint8_t, TVeyUIGetAlertCountResultRec& result,
                       int32_t) override {
        result = alerts;
    }
    void GetComments(TVeyUIGetCommentsInfoRec request, uint8_t, TVeyUIGetCommentsResultRec& result,
                     int32_t) override {
        feedURL = request.FeedURL;
        lastComments = request;
        call = QStringLiteral("all");
        result.Status = comments;
        result.Comments = serverComments;
    }
    void GetTrackbackPings(TVeyUIGetTrackbackPingsInfoRec, uint8_t,
                           TVeyUIGetTrackbackPingsResultRec& result, int32_t) override {
        // A ping is added on success only, so a failed answer comes with an empty list.
        result.Status = pings;
        if (pings.Success)
            result.Pings.append(
                {QStringLiteral("t"), QStringLiteral("http://u"), QStringLiteral("10.0.0.1")});
    }
    TVeyExecutionStatusRec counts = Ok();
    int32_t total = -1;  // no count entry when negative
    TVeyCommentInfoArray serverComments;
    TVeyUIGetCommentsInfoRec lastComments;
    // Which comment call ran last: "all", "one " with the comment ID, or "post " with the post ID.
    // It stays empty when the step stopped before asking for comments.
    QString call;
    void GetCommentCount(TVeyUIGetCommentCountInfoRec, uint8_t,
                         TVeyUIGetCommentCountResultRec& result, int32_t) override {
        result.Status = counts;
        // A total of 0 still adds an entry; only a negative one leaves the list empty. The total
        // is the fourth value of the entry.
        if (total >= 0)
            result.Counts.append({0, 0, 0, total});
    }
    void GetComment(TVeyUIGetCommentInfoRec request, uint8_t, TVeyUIGetCommentResultRec& result,
                    int32_t) override {
        // The ID is part of the recorded text, so one string comparison checks both the choice of
        // call and the key it was given.
        call = QStringLiteral("one ") + request.CommentId;
        result.Status = comments;
        result.Comment.CommentId = request.CommentId;
    }
    void GetPostComments(TVeyUIGetPostCommentsInfoRec request, uint8_t,
                         TVeyUIGetPostCommentsResultRec& result, int32_t) override {
        call = QStringLiteral("post ") + request.PostId;
        result.Status = comments;
        result.Comments = serverComments;
    }
    TVeyUIPostPingBackRec pingBack;
    TVeyUIPostTrackBackRec trackBack;
    // Shared by PostPingBack and PostTrackBack, so a test changes it only between the two.
    TVeyExecutionStatusRec pingAnswer = Ok();
    void PostPingBack(TVeyUIPostPingBackRec request, TVeyUIPostPingBackResultRec& result) override {
        pingBack = request;
        result.Status = pingAnswer;
        result.Accepted = true;
        result.Message = QStringLiteral("thanks");
    }
    void PostTrackBack(TVeyUIPostTrackBackRec request,
                       TVeyUIPostTrackBackResultRec& result) override {
        trackBack = request;
        result.Status = pingAnswer;
        // Stays true even when the status is a failure. The Result of 0 expected for a failed
        // trackback therefore can't come from this flag.
        result.Done = true;
    }
    TVeyUIGetFirstAlertResultRec firstAlert;
    void GetFirstAlert(TVeyUIGetFirstAlertResultRec& result) override { result = firstAlert; }
    // Weblog pings: the answer of each server by host name (Ok when not
    // named), and what each call carried.
    struct TWeblogCall {
        // A copy of the host that was set last before this ping.
        TVeyHostRec host;
        TVeyUIWeblogUpdatesPingInfoRec info;
        int pingType = 0;
    };
    QHash<QString, TVeyExecutionStatusRec> pingServers;
    QList<TWeblogCall> weblogCalls;
    // Runs at the end of each ping, after the result is filled in. The stop test uses it to abort
    // the task between two servers.
    std::function<void()> onWeblogPing;
    TVeyHostRec host;
    // The copy has to be taken before the value is moved on to the base class, as the parameter
    // may be empty afterwards. WeblogUpdatesPing picks its answer by this copy, so the host must
    // be set before each ping.
    void SetHost(TVeyHostRec value) override {
        host = value;
        TVeyBlogApiMapper::SetHost(std::move(value));
    }
    void WeblogUpdatesPing(TVeyUIWeblogUpdatesPingInfoRec request,
                           TVeyUIWeblogUpdatesPingResultRec& result, uint8_t pingType) override {
        weblogCalls.append({host, request, pingType});
        // A host name not in the table answers Ok. Acceptance and message follow from the status:
        // a refused server gives false and an empty message, so its error text is found in the
        // status alone.
        result.Status = pingServers.value(host.HostName, Ok());
        result.Accepted = result.Status.Success;
        result.Message = result.Status.Success ? QStringLiteral("Thanks") : QString();
        if (onWeblogPing)
            onWeblogPing();
    }
    void NewComment(TVeyUINewCommentInfoRec request, uint8_t, TVeyUINewCommentResultRec& result,
                    int32_t) override {
        // The new ID is built from the post, so post 17 gives "c-17" and the test can see that the
        // post key arrived here.
        newComment = request.Comment;
        result.Status = Ok();
        result.CommentId = QStringLiteral("c-") + request.PostId;
    }
};

// The tasks made in this scope take the mapper; the factory cleared at its end.
struct TTaskMapperScope {
    // The lambda holds its own reference to the mapper and returns the same object to each task.
    // Recorded calls and scripted answers therefore carry over from one task to the next within a
    // scope, until the test changes them.
    explicit TTaskMapperScope(const IPtr<TStepMapper>& mapper) {
        TVeyBlogTask::SetMapperFactory([mapper]() -> IPtr<IVeyBlogApiMapper> { return mapper; });
    }
    ~TTaskMapperScope() { TVeyBlogTask::SetMapperFactory({}); }
    // A copy would clear the factory in its own destructor while the first scope is still in use.
    TTaskMapperScope(const TTaskMapperScope&) = delete;
    TTaskMapperScope& operator=(const TTaskMapperScope&) = delete;
};

struct StepFixture : ::testing::Test {
    TVeyHostRec host;
    std::atomic<bool> terminated{false};
    // Set the host before calling this. The callback reads the flag through the fixture, so the
    // context must not outlive it. No test here sets the flag, so the steps run to their end.
    TVeyTaskContext Context() {
        return {host, [this] { return terminated.load(); }};
    }
};

using BlogTaskStepsTest = StepFixture;

// The engine number decides which characters part keywords. Engine 3 splits at commas, semicolons
// and blanks; 12 keeps a semicolon inside a keyword and 81 keeps a blank.
TEST(BlogTaskKeywordsTest, SplitsByEngineKind) {
    struct Row {
        QString text;
        int32_t engine;
        QStringList keywords;
    };
    // Quotes hold a keyword together and are then removed, so a quoted "x, y" stays one keyword.
    // Parts are trimmed and empty ones dropped: " a , ,b ," gives just a and b, and a quoted blank
    // gives nothing.
    const QList<Row> rows = {
        {QStringLiteral("a;b"), 3, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a;b"), 12, {QStringLiteral("a;b")}},
        {QStringLiteral("\"x y\",z"), 3, {QStringLiteral("x y"), QStringLiteral("z")}},
        {QStringLiteral("\"x, y\",z"), 12, {QStringLiteral("x, y"), QStringLiteral("z")}},
        {QStringLiteral("a b"), 3, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a b"), 81, {QStringLiteral("a b")}},
        {QStringLiteral(" a , ,b ,"), 3, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("\" \",c"), 12, {QStringLiteral("c")}},
        {QString(), 3, {}},
        // An open quote without its closing partner is an ordinary character.
        {QStringLiteral("\"a,b"), 3, {QStringLiteral("\"a"), QStringLiteral("b")}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(VeyTaskOps::SplitKeywords(row.text, row.engine), row.keywords)
            << row.text.toStdString() << " on " << row.engine;
    }
    // Joining puts no quotes around a keyword with a blank, so "b c" comes back whole only from an
    // engine that does not split at blanks.
    EXPECT_EQ(VeyTaskOps::JoinKeywords({QStringLiteral("a"), QStringLiteral("b c")}),
              QStringLiteral("a,b c"));
}

TEST(BlogTaskAddressTest, CommentFeedsSiteIconsAndCountingNumbers) {
    using VeyTaskOps::CommentFeedURL;
    // The arguments are the template, the blog's address, the post ID and the blog ID. A bracketed
    // part is cut out with its brackets, so "a/", the post marker and "(x)" become "a/7" for post
    // 7.
    EXPECT_EQ(
        CommentFeedURL(QStringLiteral("a/..JebServerPostID..(x)"), {}, QStringLiteral("7"), {}),
        QStringLiteral("a/7"));
    EXPECT_EQ(CommentFeedURL(QStringLiteral("..JebBlogListURL../feed?p=..JebServerPostID..&b="
                                            "..JebBlogListID.."),
                             QStringLiteral("http://b"), QStringLiteral("9"), QStringLiteral("3")),
              QStringLiteral("http://b/feed?p=9&b=3"));
    // Each pair of brackets is cut on its own, an empty pair too. A cut from the first opening to
    // the last closing bracket would leave only "f" instead of "fxy".
    EXPECT_EQ(CommentFeedURL(QStringLiteral("f(?)x(?)y()"), {}, {}, {}), QStringLiteral("fxy"));

    struct IconRow {
        QString blogURL;
        QString hostName;
        int port;
        bool ssl;
        QString icon;
    };
    // With a blog address, scheme, host and port come from it and the path is replaced; the first
    // row gives https although its ssl is false. Without one they come from the host name and the
    // first end point. Port 443 is left out for https, while 8443 and 8080 stay.
    const QList<IconRow> icons = {
        {QStringLiteral("https://h:8443/blog/"),
         {},
         0,
         false,
         QStringLiteral("https://h:8443/favicon.ico")},
        {QStringLiteral("https://h:443/blog/"),
         {},
         0,
         false,
         QStringLiteral("https://h/favicon.ico")},
        {QStringLiteral("http://h/blog/"), {}, 0, false, QStringLiteral("http://h/favicon.ico")},
        {QString(), QStringLiteral("k"), 8080, false, QStringLiteral("http://k:8080/favicon.ico")},
        {QString(), QStringLiteral("k"), 443, true, QStringLiteral("https://k/favicon.ico")},
    };
    for (const IconRow& row : icons) {
        TVeyHostRec host;
        host.BlogURL = row.blogURL;
        host.HostName = row.hostName;
        host.EndPoints[0].Port = row.port;
        host.EndPoints[0].SSL = row.ssl;
        EXPECT_EQ(VeyTaskOps::SiteIconURL(host), row.icon) << row.blogURL.toStdString();
    }

    // total, known, requested -> number asked for
    EXPECT_EQ(VeyTaskOps::CountingModeNumber(true, 30, 25, 50), 15);
    // Known comments lower the number but do not set it alone: with 25 of 30 known, 5 are new and
    // 15 are asked for; with 5 known, 25 are new and 30 are asked for, which is the total. Outside
    // counting mode the requested 50 is passed on unchanged.
    EXPECT_EQ(VeyTaskOps::CountingModeNumber(true, 30, 5, 50), 30);
    EXPECT_EQ(VeyTaskOps::CountingModeNumber(false, 30, 5, 50), 50);
}

// Categories come from two mapper calls. When both fail, the second one's error is reported: 13
// followed by 128 ends as 128. Code 128 there means that the blog has no categories to read, so
// Supported becomes 0.
TEST_F(BlogTaskStepsTest, CategoryReadTellsUnsupportedFromFailed) {
    auto mapper = MakeInterfaced<TStepMapper>();
    mapper->categories = Fail(13);
    mapper->blogListCategories = Fail(128);
    VeyTaskOps::TVeyCategoryRead read = VeyTaskOps::ReadCategories(*mapper, Context(), {}, {});
    EXPECT_EQ(read.Supported, 0);
    EXPECT_FALSE(read.Status.Success);
    EXPECT_EQ(read.Status.ErrorCode, 128);

    // An error other than 128 says nothing about support: the read failed, yet Supported stays 1,
    // so the caller can tell a passing failure from a lasting one.
    mapper->blogListCategories = Fail(15);
    read = VeyTaskOps::ReadCategories(*mapper, Context(), {}, {});
    EXPECT_EQ(read.Supported, 1);
    EXPECT_FALSE(read.Status.Success);

    // The first read's categories come first, all under the root.
    mapper->categories = Ok();
    // A names the parent 9, and B below names the parent 1, which is A's own ID. Both links are
    // set so the test can see whether the merge keeps them.
    mapper->categoryItems = {
        {QStringLiteral("1"), QStringLiteral("9"), {}, QStringLiteral("A"), {}, {}}};
    mapper->blogListCategories = Ok();
    mapper->blogListCategoryItems = {
        {QStringLiteral("2"), QStringLiteral("1"), {}, QStringLiteral("B"), {}, {}}};
    read = VeyTaskOps::ReadCategories(*mapper, Context(), {}, {});
    // ASSERT and not EXPECT, because the next lines index into the list. B ends with parent "0"
    // although its answer said "1".
    ASSERT_EQ(read.Categories.size(), 2);
    EXPECT_EQ(read.Categories[0].Name, QStringLiteral("A"));
    EXPECT_EQ(read.Categories[1].ParentID, QStringLiteral("0"));

    // Without the first read the second keeps its own parents.
    mapper->categoryItems.clear();
    // The first call still succeeds here but brings no items. It is the empty list, not a failure,
    // that lets B keep its parent "1".
    read = VeyTaskOps::ReadCategories(*mapper, Context(), {}, {});
    ASSERT_EQ(read.Categories.size(), 1);
    EXPECT_EQ(read.Categories[0].ParentID, QStringLiteral("1"));
}

// Extras must not spoil the blog list: both category reads and the favicon fail here, and the task
// still succeeds with both blogs.
TEST_F(BlogTaskStepsTest, BlogListSurvivesFailedCategoriesAndIcons) {
    auto mapper = MakeInterfaced<TStepMapper>();
    host.BlogURL = QStringLiteral("http://blog.test:8080/");
    host.HostId = 83;
    host.HostName = QStringLiteral("blog.test");
    host.EndPoints[0].Path = QStringLiteral("/XMLRPC.php");
    host.EndPoints[0].Port = 8080;
    // Has no ID, so the record must fill one in; the test expects "lumivo" for it and the server's
    // own "5" for the other blog.
    TVeyBloggerGetUsersBlogsItemResultRec nameless;
    TVeyBloggerGetUsersBlogsItemResultRec named;
    named.BlogId = QStringLiteral("5");
    // Names that came along with the blog itself. When both category reads fail, they become its
    // categories, so this blog ends with "News" and the nameless one with none.
    named.TextList1 = {QStringLiteral("News")};
    mapper->blogs.Blogs = {nameless, named};
    mapper->blogs.Text1 = QStringLiteral("server-user");
    mapper->categories = Fail(15);
    mapper->blogListCategories = Fail(15);
    // Only the favicon fails. The alert icon on the same host and port 8080 must still be asked
    // for, which shows that the two downloads are independent.
    mapper->failingDownloads = {QStringLiteral("http://blog.test:8080/favicon.ico")};

    TVeyTaskGetBlogListCompleteRec record;
    VeyTaskOps::GetBlogLists(Context(), *mapper, record);

    EXPECT_TRUE(record.Header.Status.Success);
    EXPECT_EQ(record.UserName, QStringLiteral("server-user"));
    ASSERT_EQ(record.Blogs.size(), 2);
    EXPECT_EQ(record.Blogs[0].BlogID, QStringLiteral("lumivo"));
    EXPECT_TRUE(record.Blogs[0].Categories.isEmpty());
    ASSERT_EQ(record.Blogs[1].Categories.size(), 1);
    EXPECT_EQ(record.Blogs[1].Categories[0].Name, QStringLiteral("News"));
    EXPECT_TRUE(record.SiteIcon.isEmpty()) << "a missing favicon leaves the path empty";
    EXPECT_TRUE(
        mapper->downloads.contains(QStringLiteral("http://blog.test:8080/SorvellAlert.png")));
    // The icon is stored as a real file and the record holds its path. The directory is not
    // checked, as it may differ between systems.
    EXPECT_TRUE(record.AlertIcon.endsWith(QStringLiteral("/SorvellAlert.png")));
    EXPECT_TRUE(QFile::exists(record.AlertIcon));
    // The step leaves the file to its caller. Left on disk, it could satisfy the existence check
    // of a later run that did not create it.
    QFile::remove(record.AlertIcon);

    // The mapper still offers both blogs, so the empty list below shows that a failed status keeps
    // them out of the record. A fresh record is used so that nothing remains from the first call.
    mapper->blogs.Status = Fail(12);
    TVeyTaskGetBlogListCompleteRec failed;
    VeyTaskOps::GetBlogLists(Context(), *mapper, failed);
    EXPECT_FALSE(failed.Header.Status.Success);
    EXPECT_TRUE(failed.Blogs.isEmpty());
}

// One alert has no icon address, one has an icon that arrives and one has an icon that fails. All
// three stay in the list, and a null Icon covers both the first and the last case.
TEST_F(BlogTaskStepsTest, AlertIconsOnlyForThoseThatArrived) {
    auto mapper = MakeInterfaced<TStepMapper>();
    mapper->alerts.Status = Ok();
    mapper->alerts.Count = 3;
    TVeyUIMoreAlertInfoRec plain;
    TVeyUIMoreAlertInfoRec withIcon;
    withIcon.IconURL = QStringLiteral("http://i/ok.png");
    TVeyUIMoreAlertInfoRec brokenIcon;
    brokenIcon.IconURL = QStringLiteral("http://i/gone.png");
    mapper->alerts.MoreAlerts = {plain, withIcon, brokenIcon};
    mapper->failingDownloads = {brokenIcon.IconURL};

    TVeyTaskGetAlertCountRec request;
    TVeyTaskGetAlertCountCompleteRec record;
    VeyTaskOps::GetAlertCount(Context(), *mapper, request, record);
    ASSERT_EQ(record.MoreAlerts.size(), 3);
    EXPECT_EQ(record.MoreAlerts[0].Icon, nullptr);
    // ASSERT, because the next line follows the pointer.
    ASSERT_NE(record.MoreAlerts[1].Icon, nullptr);
    EXPECT_EQ(record.MoreAlerts[1].Icon->data(), QByteArray("icon"));
    EXPECT_EQ(record.MoreAlerts[2].Icon, nullptr);
    // After this call each Icon pointer is null, including the one that was set. An event handler
    // that needs the picture later has to copy its bytes before it returns.
    VeyTaskOps::AfterEvent(record);
    for (const TKibMoreAlertInfoRec& alert : record.MoreAlerts) {
        EXPECT_EQ(alert.Icon, nullptr);
    }
}

// Each row gives the answers of the feed and of the trackback pings, then what the record must
// hold. The pings matter only when the feed fails with an error other than 128.
TEST_F(BlogTaskStepsTest, CommentsFallBackToTrackbacks) {
    struct Row {
        TVeyExecutionStatusRec feed;
        TVeyExecutionStatusRec pings;
        bool success;
        uint8_t code;
        uint8_t found;
        bool timeNow;
        int comments;
    };
    // Row by row: a feed answering 128 ends the read with that error. After 13, pings answering
    // 128 leave the feed's 13 in place, while pings failing with 15 replace it. After 13 with good
    // pings the read succeeds, and the one ping becomes a comment. A good feed without comments is
    // a success as it stands, so the offered ping is not added.
    const QList<Row> rows = {
        {Fail(128, QStringLiteral("no feed")), Fail(128), false, 128, 0, true, 0},
        {Fail(13), Fail(128), false, 13, 0, false, 0},
        {Fail(13), Fail(15), false, 15, 0, false, 0},
        {Fail(13), Ok(), true, 0, 1, true, 1},
        {Ok(), Ok(), true, 0, 1, false, 0},
    };
    host.BlogText = QStringLiteral("3");
    for (const Row& row : rows) {
        // A new mapper for each row, so that no answer or recorded address is left from the row
        // before.
        auto mapper = MakeInterfaced<TStepMapper>();
        mapper->comments = row.feed;
        mapper->pings = row.pings;
        TVeyTaskGetCommentsRec request;
        // The template for the feed address is taken from this field. With the request's address
        // and post 11 it must end in "?feed=11", which is checked for failing feeds too.
        request.Blog.Host.EngineName =
            QStringLiteral("..JebBlogListURL..?feed=..JebServerPostID..");
        request.URL = QStringLiteral("http://b/");
        request.PostKey = QStringLiteral("11");
        TVeyTaskGetCommentsCompleteRec record;
        // Taken before the call, so a time set by the step can't be earlier. A row with timeNow
        // false expects the record's time to be older than this, which means the step did not set
        // it.
        const TDateTime before = Now();
        VeyTaskOps::GetComments(Context(), *mapper, request, record);
        EXPECT_EQ(mapper->feedURL, QStringLiteral("http://b/?feed=11"));
        EXPECT_EQ(record.Header.Status.Success, row.success) << row.feed.ErrorCode;
        EXPECT_EQ(record.Header.Status.ErrorCode, row.code) << row.feed.ErrorCode;
        EXPECT_EQ(record.Found, row.found) << row.feed.ErrorCode;
        EXPECT_EQ(record.DownloadTime >= before, row.timeNow) << row.feed.ErrorCode;
        EXPECT_EQ(record.Comments.size(), row.comments) << row.feed.ErrorCode;
    }
}

// Task type 72 counts first and then asks for a suitable number; type 76 goes by the keys in the
// request. The expected mode is 2 for one comment, 1 for one post and 0 for the whole blog.
TEST_F(BlogTaskStepsTest, CommentSynchronisationByMode) {
    struct Row {
        const char* name;
        uint8_t taskType;
        QString post;
        QString comment;
        TVeyExecutionStatusRec counts;
        int32_t total;
        QString call;
        // Number of comments asked for; compared only when the call is "all".
        int32_t asked;
        uint8_t mode;
    };
    // A count that fails with 128 is taken as "no count", so the requested 50 is used. Any other
    // failure, here 13, ends the step before comments are read, although a total of 30 was at
    // hand. In the row with both a post and a comment key, the comment key wins.
    const QList<Row> rows = {
        {"counting, 25 of 30 known", 72, {}, {}, Ok(), 30, QStringLiteral("all"), 15, 0},
        {"counting, 5 of 30 known", 72, {}, {}, Ok(), 30, QStringLiteral("all"), 30, 0},
        {"counting without a count", 72, {}, {}, Fail(128), -1, QStringLiteral("all"), 50, 0},
        {"counting after a failed count", 72, {}, {}, Fail(13), 30, QString(), 0, 0},
        {"one comment", 76, QStringLiteral("p"), QStringLiteral("c9"), Ok(), 0,
         QStringLiteral("one c9"), 0, 2},
        {"one post", 76, QStringLiteral("p7"), {}, Ok(), 0, QStringLiteral("post p7"), 0, 1},
        {"the whole blog", 76, {}, {}, Ok(), 0, QStringLiteral("all"), 50, 0},
    };
    for (const Row& row : rows) {
        auto mapper = MakeInterfaced<TStepMapper>();
        mapper->counts = row.counts;
        mapper->total = row.total;
        TKibTaskGetCommentsInfoRec request;
        request.Header.TaskType = row.taskType;
        request.PostKey = row.post;
        request.CommentKey = row.comment;
        request.Count = 50;
        // The known number is read from the row's name: a name containing "25" gives 25, any other
        // gives 5. Renaming a row can therefore change what it tests.
        request.Known = QByteArray(row.name).contains("25") ? 25 : 5;
        request.Reference.ID = QStringLiteral("ref");
        TKibTaskGetCommentsCompleteRec record;
        VeyTaskOps::SyncComments(Context(), *mapper, request, record);
        EXPECT_EQ(mapper->call, row.call) << row.name;
        EXPECT_EQ(record.Mode, row.mode) << row.name;
        if (row.call == QLatin1String("all")) {
            EXPECT_EQ(mapper->lastComments.Count, row.asked) << row.name;
            // Only the counting task asks for newer comments alone; the whole-blog read of type 76
            // takes everything.
            EXPECT_EQ(mapper->lastComments.NewerOnly, row.taskType == 72 ? 1 : 0) << row.name;
        }
        if (row.call.isEmpty()) {
            // An empty call means the step gave up after the count, so the count's own error must
            // be in the record.
            EXPECT_EQ(record.Header.Status.ErrorCode, 13) << row.name;
        }
    }

    // The newest comment by date, and a download that ran into the loop
    // guard ends as a failure with its message.
    auto mapper = MakeInterfaced<TStepMapper>();
    TVeyCommentInfoRec d1;
    d1.CommentId = QStringLiteral("d1");
    d1.DateCreated = 100;
    TVeyCommentInfoRec d3 = d1;
    d3.CommentId = QStringLiteral("d3");
    d3.DateCreated = 300;
    TVeyCommentInfoRec d2 = d1;
    d2.CommentId = QStringLiteral("d2");
    d2.DateCreated = 200;
    // The newest comment, dated 300, stands in the middle, so taking the first or the last one of
    // the list would be noticed.
    mapper->serverComments = {d1, d3, d2};
    TKibTaskGetCommentsCompleteRec record;
    VeyTaskOps::SyncComments(Context(), *mapper, {}, record);
    EXPECT_EQ(record.NewestCommentID, QStringLiteral("d3"));
    EXPECT_EQ(record.Comments.size(), 3);

    // The code is 0 although the status is a failure. A check of the code alone would take this
    // for success, so the step must go by the Success flag and pass the message on.
    mapper->comments = Fail(0, QStringLiteral("Circle Count 1000"));
    TKibTaskGetCommentsCompleteRec guarded;
    VeyTaskOps::SyncComments(Context(), *mapper, {}, guarded);
    EXPECT_FALSE(guarded.Header.Status.Success);
    EXPECT_EQ(guarded.Header.Status.ErrorMessage, QStringLiteral("Circle Count 1000"));
}

// Runs one task through its starter and hands back its completion; the
// other events are the caller's.
template <class Req, class Rec>
Rec RunTask(const Req& request, TVeyTaskCompleteEvent<Rec> TKibBlogTaskEventRec::*event,
            TKibBlogTaskEventRec events = {}) {
    // The handler below writes to these two locals by reference, so this function must not return
    // while the task can still call it.
    std::mutex lock;
    std::optional<Rec> done;
    // Takes the place of any handler the caller set for this same event; the other handlers stay
    // as passed in.
    events.*event = [&](Rec& record) {
        std::lock_guard guard(lock);
        done = record;
    };
    IPtr<IVeyBlogTask> task = TVeyBlogTask::Start(request, events);
    EXPECT_TRUE(WaitUntil([&] {
        // The handler may run on another thread, so the value is checked under the same lock that
        // guards its writing. The lock is held for one check only, which lets the handler in
        // between two polls.
        std::lock_guard guard(lock);
        return done.has_value();
    }));
    (void)task->WaitFor();
    // Taken only after the task has ended. Held during WaitFor it could block the handler and with
    // it the task.
    std::lock_guard guard(lock);
    // If the wait ran out, the EXPECT above has already marked the test as failed. The empty
    // record keeps the caller's checks from reading an unset value.
    return done.value_or(Rec{});
}

TEST(BlogTaskCommentWriteTest, NewCommentThroughTheTaskReachesItsEvent) {
    // Called first in each test that starts a task, before the mapper and the scope are made.
    EnsureTestApp();
    IPtr<TStepMapper> mapper = MakeInterfaced<TStepMapper>();
    const TTaskMapperScope scope(mapper);

    TKibTaskNewCommentInfoRec request;
    request.Blog.Text1 = QStringLiteral("4");
    request.PostKey = QStringLiteral("17");
    // The request's texts are numbered: Text2 must arrive at the mapper as the content and Text4
    // as the author.
    request.Comment.Text2 = QStringLiteral("Hello");
    request.Comment.Text4 = QStringLiteral("Ann");
    request.Comment.Text7 = QStringLiteral("0");
    const TKibTaskNewCommentCompleteRec done =
        RunTask(request, &TKibBlogTaskEventRec::OnNewCommentComplete);
    EXPECT_TRUE(done.Header.Status.Success);
    EXPECT_EQ(done.CommentID, QStringLiteral("c-17"));
    EXPECT_EQ(done.PostID, QStringLiteral("17"));
    EXPECT_EQ(mapper->newComment.Content, QStringLiteral("Hello"));
    EXPECT_EQ(mapper->newComment.Author, QStringLiteral("Ann"));
}

// The categories of a blog, a post's trackback pings, one pingback, one
// trackback and the first alert run as tasks of their own: each reaches its
// event with the request's values, its request kind in the header, and the
// mapper's failure as its status.
TEST(BlogTaskReadsTest, CategoriesPingsAndTheFirstAlertAsTasks) {
    EnsureTestApp();
    IPtr<TStepMapper> mapper = MakeInterfaced<TStepMapper>();
    const TTaskMapperScope scope(mapper);

    // The scope's single mapper serves all tasks below, so each answer is changed just before the
    // task that needs it.
    mapper->categoryItems = {
        {QStringLiteral("1"), QStringLiteral("9"), {}, QStringLiteral("A"), {}, {}}};
    TVeyTaskGetBlogCategoriesRec categories;
    categories.Blog.Text1 = QStringLiteral("4");
    TVeyTaskGetBlogListCategoriesCompleteRec read =
        RunTask(categories, &TKibBlogTaskEventRec::OnGetBlogCategoriesComplete);
    EXPECT_TRUE(read.Header.Status.Success);
    // The header's Source is the request kind, with a different number for each task in this test.
    // It lets a receiver tell which request a record belongs to.
    EXPECT_EQ(read.Header.Source, 9);
    EXPECT_EQ(read.Supported, 1);
    ASSERT_EQ(read.Categories.size(), 1);
    EXPECT_EQ(read.Categories[0].Name, QStringLiteral("A"));
    // The first read still succeeds with A, yet the second read's 128 is enough to make the status
    // a failure and Supported 0.
    mapper->blogListCategories = Fail(128);
    read = RunTask(categories, &TKibBlogTaskEventRec::OnGetBlogCategoriesComplete);
    EXPECT_FALSE(read.Header.Status.Success);
    EXPECT_EQ(read.Supported, 0) << "the blog keeps no categories";

    TVeyTaskGetTrackBackPingRec pings;
    pings.PostKey = QStringLiteral("17");
    // Has no effect on the read; it must come back unchanged in the record so that the caller can
    // match the answer to its request. The first alert's Value works the same way.
    pings.Value = 5;
    TVeyTaskGetTrackBackPingCompleteRec got =
        RunTask(pings, &TKibBlogTaskEventRec::OnGetTrackBackPingComplete);
    EXPECT_TRUE(got.Header.Status.Success);
    EXPECT_EQ(got.Header.Source, 17);
    EXPECT_EQ(got.PostKey, QStringLiteral("17"));
    EXPECT_EQ(got.Value, 5);
    ASSERT_EQ(got.Pings.size(), 1);
    EXPECT_EQ(got.Pings[0].Address, QStringLiteral("10.0.0.1"));
    mapper->pings = Fail(13);
    got = RunTask(pings, &TKibBlogTaskEventRec::OnGetTrackBackPingComplete);
    EXPECT_FALSE(got.Header.Status.Success);
    EXPECT_TRUE(got.Pings.isEmpty());

    // The fields are status, message and link, in this order.
    mapper->firstAlert = {Ok(), QStringLiteral("2 new"), QStringLiteral("http://127.0.0.1/a")};
    TVeyTaskGetFirstAlertRec alert;
    // The blog's ID comes back in the record as AccountID.
    alert.Blog.BlogID = 8;
    alert.Value = 3;
    TVeyTaskGetFirstAlertCompleteRec first =
        RunTask(alert, &TKibBlogTaskEventRec::OnGetFirstAlertComplete);
    EXPECT_TRUE(first.Header.Status.Success);
    EXPECT_EQ(first.Header.Source, 28);
    EXPECT_EQ(first.Value, 3);
    EXPECT_EQ(first.AccountID, 8);
    EXPECT_EQ(first.Message, QStringLiteral("2 new"));
    EXPECT_EQ(first.Link, QStringLiteral("http://127.0.0.1/a"));
    // The target stands before the source in this request, while the mapper gets them by name. The
    // checks below would notice if the two were swapped on the way.
    const TVeyTaskPostPingBackCompleteRec pinged =
        RunTask(TVeyTaskPostPingBackRec{{},
                                        QStringLiteral("http://127.0.0.1/target"),
                                        QStringLiteral("http://127.0.0.1/mine"),
                                        QStringLiteral("http://127.0.0.1/xmlrpc.php")},
                &TKibBlogTaskEventRec::OnPostPingBackComplete);
    EXPECT_TRUE(pinged.Header.Status.Success);
    EXPECT_EQ(pinged.Header.Source, 18);
    // The info text is built from the task's name and the target, followed by " : ".
    EXPECT_EQ(pinged.Header.InfoText, QStringLiteral("PingBackPing http://127.0.0.1/target : "));
    EXPECT_EQ(pinged.Result, 1);
    EXPECT_EQ(pinged.Message, QStringLiteral("thanks"));
    EXPECT_EQ(mapper->pingBack.SourceURL, QStringLiteral("http://127.0.0.1/mine"));
    EXPECT_EQ(mapper->pingBack.TargetURL, QStringLiteral("http://127.0.0.1/target"));
    EXPECT_EQ(mapper->pingBack.PingBackURL, QStringLiteral("http://127.0.0.1/xmlrpc.php"));
    // Set only now, as the pingback above takes its answer from the same field.
    mapper->pingAnswer = Fail(17);
    const TVeyTaskPostTrackBackCompleteRec tracked =
        RunTask(TVeyTaskPostTrackBackRec{{},
                                         QStringLiteral("http://127.0.0.1/tb"),
                                         QStringLiteral("http://127.0.0.1/mine"),
                                         QStringLiteral("Mine"),
                                         QStringLiteral("x"),
                                         QStringLiteral("T")},
                &TKibBlogTaskEventRec::OnPostTrackBackComplete);
    EXPECT_FALSE(tracked.Header.Status.Success);
    EXPECT_EQ(tracked.Header.Source, 19);
    EXPECT_EQ(tracked.Result, 0) << "a failed trackback is not taken";
    EXPECT_EQ(mapper->trackBack.TrackbackURL, QStringLiteral("http://127.0.0.1/tb"));
    EXPECT_EQ(mapper->trackBack.BlogName, QStringLiteral("Mine"));

    // The failed answer still carries the text "stale". The record must not show it, or a caller
    // might display an alert that was not really read.
    mapper->firstAlert = {Fail(21), QStringLiteral("stale"), {}};
    first = RunTask(alert, &TKibBlogTaskEventRec::OnGetFirstAlertComplete);
    EXPECT_FALSE(first.Header.Status.Success);
    EXPECT_TRUE(first.Message.isEmpty()) << "a failed read copies nothing";
}

// The path "/rpc" is fixed and returns in the expected addresses and info texts. The choice bytes
// keep their defaults, which makes the server list test send the basic kind of ping.
TVeyPingHostInfoRec PingHost(int32_t id, const QString& host, int32_t port, uint8_t ssl = 0) {
    TVeyPingHostInfoRec server;
    server.PingHostId = id;
    server.Name = QStringLiteral("server ") + QString::number(id);
    server.PingHostName = host;
    server.PingPath = QStringLiteral("/rpc");
    server.PingPort = port;
    server.PingSSL = ssl;
    return server;
}

// One server pinged as its choice bytes ask (the first set wins), with its
// own host record, under the task's name and request kind.
TEST(BlogTaskPingsTest, OneServerIsPingedAsItsChoiceBytesAsk) {
    EnsureTestApp();
    IPtr<TStepMapper> mapper = MakeInterfaced<TStepMapper>();
    const TTaskMapperScope scope(mapper);
    // The four bytes stand in order of precedence, and the first one set decides. With 0, 1, 1, 0
    // the full ping of type 1 wins over the extended one; with nothing set the basic ping is sent.
    // Type 2 marks an extended ping, and full_ tells whether the changes address goes along.
    const struct {
        const char* name;
        uint8_t basic, full, extendedBasic, extendedFull;
        int pingType;
        bool full_;
    } rows[] = {
        {"none set", 0, 0, 0, 0, 1, false},     {"basic and extended", 1, 0, 1, 1, 1, false},
        {"full", 0, 1, 1, 0, 1, true},          {"extended basic", 0, 0, 1, 1, 2, false},
        {"extended full", 0, 0, 0, 1, 2, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The mapper is shared by all rows, so the calls of the row before have to go before the
        // size is checked.
        mapper->weblogCalls.clear();
        TVeyTaskWeblogUpdatesPingRec request;
        request.Server = PingHost(4, QStringLiteral("127.0.0.1"), 8080);
        // The field named Extended carries the basic choice; the other three follow in the order
        // of the rows above.
        request.Server.Extended = row.basic;
        request.Server.Flag2 = row.full;
        request.Server.Flag3 = row.extendedBasic;
        request.Server.Flag4 = row.extendedFull;
        request.Kind = 3;
        request.BlogName = QStringLiteral("Notes");
        request.BlogURL = QStringLiteral("http://127.0.0.1/notes");
        // The changes address. It is set in each row but may reach the server only in the full
        // kinds, so an empty ChangesURL shows that it was held back.
        request.Text3 = QStringLiteral("http://127.0.0.1/notes/changes");
        request.Texts = {QStringLiteral("a")};
        const TVeyTaskWeblogUpdatesPingCompleteRec done =
            RunTask(request, &TKibBlogTaskEventRec::OnWeblogUpdatesPingComplete);
        EXPECT_TRUE(done.Header.Status.Success);
        EXPECT_EQ(done.Header.Source, 21);
        // The info text names the host and path without the port, while PingURL below has the full
        // address with 8080.
        EXPECT_EQ(done.Header.InfoText, QStringLiteral("WeblogUpdatesPing 127.0.0.1/rpc : "));
        EXPECT_EQ(done.Message, QStringLiteral("Thanks"));
        EXPECT_EQ(done.Answered, 1);
        EXPECT_EQ(done.Kind, 3);
        EXPECT_EQ(done.PingURL, QStringLiteral("http://127.0.0.1:8080/rpc"));
        ASSERT_EQ(mapper->weblogCalls.size(), 1);
        const TStepMapper::TWeblogCall& call = mapper->weblogCalls[0];
        EXPECT_EQ(call.pingType, row.pingType);
        EXPECT_EQ(call.info.ChangesURL.isEmpty(), !row.full_);
        EXPECT_EQ(call.info.BlogName, QStringLiteral("Notes"));
        EXPECT_EQ(call.host.HostKind, 10);
        EXPECT_EQ(call.host.HostName, QStringLiteral("127.0.0.1"));
        // End point kinds count from 1 and the array from 0, hence the subtraction.
        const TVeyEndPointRec& endPoint = call.host.EndPoints[VeyEndPointKind::Ping - 1];
        EXPECT_EQ(endPoint.Path, QStringLiteral("/rpc"));
        EXPECT_EQ(endPoint.Port, 8080);
    }
}

// A server list: one report per server in order and one for the request
// with every entry; a read time-out counts as success and keeps its error in
// the entry, a connection time-out keeps no message, a server without
// address is not called; the servers leave the task's own status alone.
TEST(BlogTaskPingsTest, AServerListReportsEachServerThenAllOfThem) {
    EnsureTestApp();
    IPtr<TStepMapper> mapper = MakeInterfaced<TStepMapper>();
    const TTaskMapperScope scope(mapper);
    // The codes decide how a failure is reported: 7 is a read time-out, 8 a connection time-out
    // and 3 some other error. A host not listed here answers Ok.
    mapper->pingServers = {
        {QStringLiteral("slow.test"), Fail(7, QStringLiteral("read timed out"))},
        {QStringLiteral("away.test"), Fail(8, QStringLiteral("connect timed out"))},
        {QStringLiteral("bad.test"), Fail(3, QStringLiteral("refused"))},
    };
    TVeyTaskWeblogPingRec request;
    request.Header.InfoText = QStringLiteral("Pinging Notes");
    // These values take no part in the pinging. They must come back unchanged in the final record,
    // and the reports repeat Value1 and Trailing.
    request.Byte = 1;
    request.Value1 = 17;
    request.Value2 = 23;
    request.Trailing = 3;
    request.BlogName = QStringLiteral("Notes");
    request.BlogURL = QStringLiteral("http://127.0.0.1/notes");
    // The ports cover both cases of the address: 80 without SSL and 443 with SSL are left out,
    // 8080 and 8443 are written. The last server has an empty host name.
    request.Servers = {
        PingHost(1, QStringLiteral("ok.test"), 80), PingHost(2, QStringLiteral("slow.test"), 8080),
        PingHost(3, QStringLiteral("away.test"), 443, 1),
        PingHost(4, QStringLiteral("bad.test"), 8443, 1), PingHost(5, QString(), 80)};
    // Guards the reports only; RunTask uses a mutex of its own for the final record. RunTask
    // returns after the task has ended, so the list is complete by then.
    std::mutex lock;
    QList<TVeyIndividualWeblogPingCompleteRec> reports;
    TKibBlogTaskEventRec events;
    events.OnIndividualWeblogPingComplete = [&](TVeyIndividualWeblogPingCompleteRec& report) {
        std::lock_guard guard(lock);
        reports.append(report);
    };
    const TVeyTaskWeblogPingCompleteRec done =
        RunTask(request, &TKibBlogTaskEventRec::OnWeblogPingComplete, events);
    std::lock_guard guard(lock);
    EXPECT_TRUE(done.Header.Status.Success) << "the servers' results are not the task's";
    EXPECT_EQ(done.Header.Source, 24);
    EXPECT_EQ(done.Header.InfoText, QStringLiteral("Pinging Notes"));
    EXPECT_EQ(done.Byte, 1);
    EXPECT_EQ(done.Value1, 17);
    EXPECT_EQ(done.Value2, 23);
    EXPECT_EQ(done.Trailing, 3);
    // A report and its entry can differ for the same server. The read time-out is a success in the
    // report but has result 0 in the entry, since the server accepted nothing. The connection
    // time-out has no message in the report, while the entry keeps it with the error class in
    // front. A null message means that the text is checked separately.
    const struct {
        const char* url;
        bool success;
        const char* reportMessage;
        const char* entryMessage;
        uint8_t result;
    } rows[] = {
        {"http://ok.test/rpc", true, "", "Thanks", 1},
        {"http://slow.test:8080/rpc", true, "read timed out", "EJebServerError: read timed out", 0},
        {"https://away.test/rpc", false, "", "EJebServerError: connect timed out", 0},
        {"https://bad.test:8443/rpc", false, "refused", "EJebServerError: refused", 0},
        {"http:///rpc", false, nullptr, nullptr, 0},
    };
    // Both sizes are asserted, as the loop indexes both lists up to 5.
    ASSERT_EQ(reports.size(), 5);
    ASSERT_EQ(done.Results.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].url);
        const TVeyIndividualWeblogPingCompleteRec& report = reports[i];
        const TVeyTaskWeblogPingResultRec& entry = done.Results[i];
        EXPECT_EQ(report.ServerID, i + 1) << "in the request's order";
        EXPECT_EQ(entry.ServerID, i + 1);
        EXPECT_EQ(report.ServerURL, QString::fromLatin1(rows[i].url));
        EXPECT_EQ(entry.ServerURL, report.ServerURL);
        EXPECT_EQ(report.Header.Status.Success, rows[i].success);
        EXPECT_EQ(report.Value1, 17);
        EXPECT_EQ(report.Trailing, 3);
        EXPECT_EQ(entry.Result, rows[i].result);
        if (rows[i].reportMessage) {
            EXPECT_EQ(report.Header.Status.ErrorMessage,
                      QString::fromLatin1(rows[i].reportMessage));
            EXPECT_EQ(entry.Message, QString::fromLatin1(rows[i].entryMessage));
        }
    }
    // This error comes from the step itself, as the mapper was not called for the fifth server.
    EXPECT_TRUE(reports[4].Header.Status.ErrorMessage.contains(QStringLiteral("no address")));
    EXPECT_EQ(mapper->weblogCalls.size(), 4) << "nothing leaves for a server without address";
    for (const TStepMapper::TWeblogCall& call : mapper->weblogCalls) {
        EXPECT_EQ(call.pingType, 1);
        EXPECT_TRUE(call.info.ChangesURL.isEmpty());
    }
}

// A stop during the list: the server at hand is reported aborted and no
// later one is pinged; the request still completes once, aborted.
TEST(BlogTaskPingsTest, AStoppedServerListReportsOnceMore) {
    // Three servers are listed and the stop comes during the first ping. The first is reported as
    // a success, the second as aborted without being pinged, and the third not at all.
    EnsureTestApp();
    IPtr<TStepMapper> mapper = MakeInterfaced<TStepMapper>();
    const TTaskMapperScope scope(mapper);
    TVeyTaskWeblogPingRec request;
    for (int32_t id = 1; id <= 3; ++id)
        request.Servers.append(PingHost(id, QStringLiteral("h%1.test").arg(id), 80));
    std::mutex lock;
    QList<TVeyIndividualWeblogPingCompleteRec> reports;
    // Counted apart from the stored record, because a second completion would simply overwrite the
    // first one unseen.
    int completions = 0;
    std::optional<TVeyTaskWeblogPingCompleteRec> done;
    TKibBlogTaskEventRec events;
    events.OnIndividualWeblogPingComplete = [&](TVeyIndividualWeblogPingCompleteRec& report) {
        std::lock_guard guard(lock);
        reports.append(report);
    };
    events.OnWeblogPingComplete = [&](TVeyTaskWeblogPingCompleteRec& record) {
        std::lock_guard guard(lock);
        ++completions;
        done = record;
    };
    // The last argument keeps the task from running yet. The hook below needs the finished task
    // pointer, and it has to be in place before the first ping goes out.
    IPtr<IVeyBlogTask> task = TVeyBlogTask::Start(request, events, false);
    // Called from inside the ping, so the abort request is there before the step turns to the
    // second server. The ping under way still ends normally with its answer.
    mapper->onWeblogPing = [&] { (void)task->Abort(); };
    task->Resume();
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock);
        return done.has_value();
    }));
    (void)task->WaitFor();
    std::lock_guard guard(lock);
    // Checked after WaitFor, so a second completion sent late would be counted as well.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mapper->weblogCalls.size(), 1);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[0].Header.Status.Success);
    EXPECT_FALSE(reports[1].Header.Status.Success);
    // The same code 4 stands for the abort in the server's report and in the final record.
    EXPECT_EQ(reports[1].Header.Status.ErrorCode, 4);
    EXPECT_EQ(reports[1].ServerID, 2);
    EXPECT_FALSE(done->Header.Status.Success);
    EXPECT_EQ(done->Header.Status.ErrorCode, 4);
}

// The services' trackback rules decide without the page, except the one that
// reads a page of its own; a rule that lacks its part says failure and
// leaves the rest of the status alone.
TEST(PingDiscoveryRulesTest, HostedServicesGiveTheirTrackbackAddresses) {
    const VeyTaskOps::TVeyPingDiscoverySettings rules = VeyTaskOps::PingDiscoverySettings();
    QString fetched;
    // Takes the place of the page download. It keeps the last address asked for and fails only
    // when that address contains "broken".
    const VeyTaskOps::TVeyPageFetch fetch = [&](const QString& url, QByteArray& page,
                                                TVeyExecutionStatusRec& status) {
        fetched = url;
        if (url.contains(QLatin1String("broken"))) {
            status = Fail(14, QStringLiteral("gone"));
            return;
        }
        // The trackback address in this page goes on with "&x=1". The expected result ends at
        // "77_8", so the rule must cut it off at the ampersand.
        page = "<a href=\"http://www.blogbus.com/public/tb.php/77_8&x=1\">tb</a>";
        status = Ok();
    };
    struct Row {
        QString page;
        bool decided;
        bool success;
        QString trackBack;
    };
    // "decided" tells whether a rule covers the page at all, and "success" whether it could build
    // an address. A diary list without a number is decided but fails, and so does a page that
    // already ends in "#trackbacks". The first row expects the capital letter of the host in lower
    // case, while another row keeps the one in its path. The last page belongs to no rule.
    const Row rows[] = {
        {QStringLiteral("http://Ann.spaces.live.com/blog/cns!1.entry"), true, true,
         QStringLiteral("http://ann.spaces.live.com/blog/cns!1.trak")},
        {QStringLiteral("http://ann.bokee.com/viewdiary.123.html"), true, true,
         QStringLiteral("http://ann.bokee.com/tb.b?diaryId=123")},
        {QStringLiteral("http://ann.bokee.com/list.html"), true, false, {}},
        {QStringLiteral("http://ann.blogbus.com/logs/77.html"), true, true,
         QStringLiteral("http://www.blogbus.com/public/tb.php/77_8")},
        {QStringLiteral("http://blog.sina.com.cn/s/blog_4a5b.html"), true, true,
         QStringLiteral("http://blog.sina.com.cn/s/quote_4a5b")},
        {QStringLiteral("http://www.i170.com/user/ann/article_42"), true, true,
         QStringLiteral("http://www.i170.com/article/42/trackback")},
        {QStringLiteral("http://www.wretch.cc/blog/Ann&article_id=9"), true, true,
         QStringLiteral("http://www.wretch.cc/blog/Ann&article_id=9#trackbacks")},
        {QStringLiteral("http://www.wretch.cc/blog/ann&article_id=9#trackbacks"), true, false, {}},
        {QStringLiteral("http://ann.blogcn.com/diary,5511"), true, true,
         QStringLiteral("http://www.blogcn.com/trackback.asp?id=5511")},
        {QStringLiteral("http://127.0.0.1/a-post"), false, true, {}},
    };
    for (const Row& row : rows) {
        // Starts with an odd mix, success together with code 5 and two texts, so that a rule
        // overwriting more than the Success flag is noticed.
        TVeyExecutionStatusRec status{true, 5, QStringLiteral("C"), QStringLiteral("M")};
        // Filled beforehand so that the failing rows prove the address is emptied and not just
        // left untouched.
        QString trackBack = QStringLiteral("stale");
        const bool decided =
            VeyTaskOps::ApplyPingDiscoveryRule(rules, row.page, fetch, status, trackBack);
        EXPECT_EQ(decided, row.decided) << row.page.toStdString();
        if (!decided)
            continue;
        EXPECT_EQ(status.Success, row.success) << row.page.toStdString();
        EXPECT_EQ(trackBack, row.trackBack) << row.page.toStdString();
        // The rule that fetches a page takes over the whole status of that fetch, so code 5 can't
        // survive there.
        if (!row.page.contains(QLatin1String("blogbus"))) {
            EXPECT_EQ(status.ErrorCode, 5) << row.page.toStdString();
        }
    }
    // Page 77 is read under the name "t77", and no other row may have fetched anything after it,
    // as only the last address is kept.
    EXPECT_EQ(fetched, QStringLiteral("http://ann.blogbus.com/logs/t77.html"));

    // The fetched page's failure is the status.
    TVeyExecutionStatusRec status = Ok();
    // Empty on purpose; this call is about the status, and the address is not checked after it.
    QString trackBack;
    EXPECT_TRUE(VeyTaskOps::ApplyPingDiscoveryRule(
        rules, QStringLiteral("http://broken.blogbus.com/logs/1.html"), fetch, status, trackBack));
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorMessage, QStringLiteral("gone"));

    // The rules are data: a service of one's own is one more entry.
    VeyTaskOps::TVeyPingDiscoverySettings own;
    // An entry is made of a name, the kind of rule, the hosts it covers and the beginning of the
    // address to build. For the page "blog_9.html" the 9 is taken out and put after that
    // beginning.
    own.Rules = {{QStringLiteral("Local"),
                  VeyTaskOps::TVeyPingRuleKind::Quote,
                  {QStringLiteral("127.0.0.1")},
                  QStringLiteral("http://127.0.0.1/tb/")}};
    // Reset because the failed fetch above left its error in it.
    status = Ok();
    EXPECT_TRUE(VeyTaskOps::ApplyPingDiscoveryRule(
        own, QStringLiteral("http://127.0.0.1/blog_9.html"), fetch, status, trackBack));
    EXPECT_EQ(trackBack, QStringLiteral("http://127.0.0.1/tb/9"));
}

}  // namespace

// RSS and Atom feeds of a real WordPress through the feed clients and the
// mapper, cross-checked with python3-feedparser on the same bytes.
#include "JebAtompubApi.h"
#include "JebRSSApi.h"
#include "Library.h"
#include "TestPaths.h"
#include "VeyBlogApiMapper.h"
#include "WordPressPeer.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Prefers the interpreter at the fixed path, so another python3 found earlier on PATH is used only
// when that one does not exist.
QString Interpreter() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// Titles, links and UTC dates ("yyyy-MM-dd") of the entries feedparser reads.
QJsonArray Feedparser(const QByteArray& bytes) {
    // The folder is deleted when this object goes out of scope, so it has to outlive the Python
    // run that reads the feed from it.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("feed.xml")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    // Closing flushes the bytes to disk before the other process opens the file.
    file.close();
    QProcess python;
    // The file is opened in binary mode, which leaves the detection of the encoding to feedparser.
    // A missing title, link or date becomes an empty string, so every entry has all three keys.
    // With -c, the file name arrives as sys.argv[1].
    python.start(
        Interpreter(),
        {QStringLiteral("-c"),
         QStringLiteral("import feedparser, json, sys, time\n"
                        "d = feedparser.parse(open(sys.argv[1], 'rb').read())\n"
                        "print(json.dumps([{'title': e.get('title', ''), 'link': e.get('link', ''),"
                        " 'date': time.strftime('%Y-%m-%d', e.published_parsed) if "
                        "e.get('published_parsed') else ''} for e in d.entries]))\n"),
         file.fileName()});
    // Waits up to two minutes. A process that never started also ends up here, and the test is
    // marked as failed while the caller gets an empty array.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << "feedparser: " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

class AtomRSSWordPress : public ::testing::Test {
protected:
    // The feed clients find Brackel beside the program, as the application
    // has it; this test program lives apart from the libraries.
    static void SetUpTestSuite() {
        const QString beside = ProgramFolder() + QStringLiteral("Brackel.so");
        // An existing library is kept, since QFile::copy does not overwrite; after a rebuild an
        // older copy beside the program stays in use until it is removed.
        if (!QFile::exists(beside))
            QFile::copy(TestOutputDir() + QStringLiteral("/Brackel.so"), beside);
        ASSERT_NE(LoadLibraryW(QStringLiteral("Brackel.so")), 0u)
            << LastLibraryError().toStdString();
    }
    void SetUp() override {
        // Read anew for each test. The assertion below stops the test body from running without a
        // peer.
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
    }

    // The query brings its own leading slash, as in "/?feed=rss2".
    QString Url(const QString& query) const { return peer_.Value("WP_URL") + query; }

    // A published post with two comments, written with php-cli on the
    // peer's own files; answers the post id.
    QString SeedPostWithComments(const QString& title) const {
        const QString root = peer_.Value("WP_DATA_DIR") + QStringLiteral("/wp");
        // The script sets HTTP_HOST and REQUEST_URI before loading WordPress because the command
        // line has no web request to supply them. The title travels as $argv[1] rather than inside
        // the source, so quotes and ampersands need no PHP escaping. Both comments are approved,
        // and their local and GMT times are equal, which keeps the expected dates independent of
        // the site's time zone.
        const QString script =
            QStringLiteral(
                "$_SERVER['HTTP_HOST'] = '127.0.0.1:%1'; $_SERVER['REQUEST_URI'] = '/';"
                "require '%2/wp-load.php';"
                "$p = wp_insert_post(array('post_title' => $argv[1], 'post_content' => 'Body',"
                " 'post_status' => 'publish', 'post_author' => 1, 'comment_status' => 'open'));"
                "foreach (array(array('Ann', 'First & best', '2024-05-06 07:08:09'),"
                " array('Bob', 'Second <b>one</b>', '2024-05-07 10:00:00')) as $c)"
                " wp_insert_comment(array('comment_post_ID' => $p, 'comment_author' => $c[0],"
                " 'comment_author_email' => 'x@example.invalid', 'comment_content' => $c[1],"
                " 'comment_date' => $c[2], 'comment_date_gmt' => $c[2], 'comment_approved' => 1));"
                "echo $p;")
                .arg(peer_.Value("WP_PORT"), root);
        QProcess php;
        // The "--" ends PHP's own options, so a title that begins with a dash is still passed on
        // as an argument.
        php.start(QStringLiteral("php"),
                  {QStringLiteral("-r"), script, QStringLiteral("--"), title});
        if (!php.waitForFinished(60000) || php.exitCode() != 0) {
            ADD_FAILURE() << "php: " << php.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(php.readAllStandardOutput()).trimmed();
    }

    // Uses a new client for each call, so no state carries over between feeds. The status is
    // fetched after ReadFeed because it describes that call; it is handed back even on failure,
    // for the caller to judge.
    TJebRSSCommentsResultRec ReadRSS(const QString& url, TVeyExecutionStatusRec& status) const {
        auto client = MakeInterfaced<TJebRSSApi>();
        TJebRSSCommentsResultRec result;
        client->ReadFeed({url}, result);
        client->GetExecutionStatus(status);
        return result;
    }

    // Cuts the value to its day, in the same yyyy-MM-dd form that the Python script prints,
    // without converting the time zone.
    static QString DateText(TDateTime value) {
        return QDateTimeFromDateTime(value).date().toString(Qt::ISODate);
    }

    TWordPressPeer peer_;
};

TEST_F(AtomRSSWordPress, PostFeedAgreesWithFeedparser) {
    // Seeding guarantees at least one entry, and the ampersand in the title tests that entities
    // are decoded.
    ASSERT_FALSE(SeedPostWithComments(QStringLiteral("Feeds & more")).isEmpty());
    TVeyExecutionStatusRec status;
    const TJebRSSCommentsResultRec feed = ReadRSS(Url(QStringLiteral("/?feed=rss2")), status);
    ASSERT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    EXPECT_EQ(feed.Link, peer_.Value("WP_URL"));
    // Parses the bytes this client received rather than fetching again, so both readers see the
    // same feed.
    const QJsonArray theirs = Feedparser(feed.RawResponse);
    // The counts must agree before the loop indexes both lists by the same position.
    ASSERT_EQ(theirs.size(), feed.Items.size());
    ASSERT_FALSE(feed.Items.isEmpty());
    EXPECT_EQ(feed.Items[0].Title, QStringLiteral("Feeds & more"));
    for (qsizetype i = 0; i < feed.Items.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject entry = theirs[i].toObject();
        EXPECT_EQ(feed.Items[i].Title, entry[QStringLiteral("title")].toString());
        EXPECT_EQ(feed.Items[i].Link, entry[QStringLiteral("link")].toString());
        EXPECT_EQ(DateText(feed.Items[i].Date), entry[QStringLiteral("date")].toString());
    }
}

TEST_F(AtomRSSWordPress, CommentFeedThroughTheMapper) {
    const QString post = SeedPostWithComments(QStringLiteral("Commented"));
    ASSERT_FALSE(post.isEmpty());
    TVeyHostRec host;
    // This single rule makes the mapper send GetComments to the RSS client.
    host.SetRule(VeyOp::GetComments, VeyApi::RSSGetComments);
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    TVeyUIGetCommentsInfoRec request;
    // With p set to a post id, WordPress answers with the comments of that post instead of the
    // list of posts.
    request.FeedURL = Url(QStringLiteral("/?feed=rss2&p=") + post);
    TVeyUIGetCommentsResultRec result;
    mapper->GetComments(request, 0, result, 0);
    ASSERT_TRUE(result.Status.Success) << result.Status.ErrorMessage.toStdString();
    ASSERT_EQ(result.Comments.size(), 2);
    // Newest first.
    const TVeyCommentInfoRec& ann = result.Comments[1];
    EXPECT_EQ(ann.Author, QStringLiteral("Ann"));
    EXPECT_EQ(ann.Content, QStringLiteral("First &amp; best"));  // the feed's HTML text
    EXPECT_TRUE(ann.Link.contains(QStringLiteral("#comment-"))) << ann.Link.toStdString();
    EXPECT_FALSE(ann.CommentId.isEmpty());
    EXPECT_EQ(DateText(ann.DateCreated), QStringLiteral("2024-05-06"));
    // Bob's comment is a day later than Ann's and so comes first. Its tags stay escaped in the
    // content, as the ampersand does in Ann's.
    EXPECT_EQ(result.Comments[0].Author, QStringLiteral("Bob"));
    EXPECT_EQ(result.Comments[0].Content, QStringLiteral("Second &lt;b&gt;one&lt;/b&gt;"));

    TVeyExecutionStatusRec status;
    // Fetches the same address once more to get raw bytes for feedparser. The item titles of the
    // comment feed are compared with PostTitle, the field in which the mapper delivers them.
    const TJebRSSCommentsResultRec raw = ReadRSS(request.FeedURL, status);
    const QJsonArray theirs = Feedparser(raw.RawResponse);
    ASSERT_EQ(theirs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(result.Comments[i].PostTitle,
                  theirs[i].toObject()[QStringLiteral("title")].toString());
        EXPECT_EQ(result.Comments[i].Link, theirs[i].toObject()[QStringLiteral("link")].toString());
    }
}

TEST_F(AtomRSSWordPress, AtomFeedReadsAsPostsAndFailsAsRSS) {
    ASSERT_FALSE(SeedPostWithComments(QStringLiteral("Atom & Eve")).isEmpty());
    const QString url = Url(QStringLiteral("/?feed=atom"));
    auto atom = MakeInterfaced<TJebAtompubApi>();
    TVeyAtomGetRecentPostsCompleteRec posts;
    // The two leading strings are empty, so the feed is read with nothing but its address.
    atom->GetRecentPosts({QString(), QString(), url, 0}, posts);
    TVeyExecutionStatusRec status;
    atom->GetExecutionStatus(status);
    ASSERT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    const QJsonArray theirs = Feedparser(posts.RawResponse);
    ASSERT_EQ(theirs.size(), posts.Posts.size());
    ASSERT_FALSE(posts.Posts.isEmpty());
    for (qsizetype i = 0; i < posts.Posts.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject entry = theirs[i].toObject();
        EXPECT_EQ(posts.Posts[i].Title, entry[QStringLiteral("title")].toString());
        EXPECT_EQ(posts.Posts[i].Permalink, entry[QStringLiteral("link")].toString());
        // Feedparser gives UTC dates, so the time is converted before the day is taken: 23:30 at
        // two hours behind UTC already belongs to the next day.
        EXPECT_EQ(
            QDateTimeFromDateTime(posts.Posts[i].Published).toUTC().date().toString(Qt::ISODate),
            entry[QStringLiteral("date")].toString());
    }

    // The same Atom address read by the RSS client must report failure yet still hand back the
    // bytes it received. The call overwrites the successful status left from the Atom read.
    const TJebRSSCommentsResultRec asRSS = ReadRSS(url, status);
    EXPECT_FALSE(status.Success);
    EXPECT_FALSE(asRSS.RawResponse.isEmpty());
}

}  // namespace

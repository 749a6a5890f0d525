/*
 * Runs the blog conversion code against local HTTP servers that play an AtomPub service, an RSS
 * feed and a GData blog, and checks both the converted results and the requests that arrived. Some
 * tests go through TVeyBlogApiMapper, which chooses the call by the rule set on the host record,
 * while others call TVeyConvertBlogApi directly. The Brackel library has to be loaded before a
 * feed client is used, so the fixtures do that once per suite. The GData server speaks TLS, so
 * those tests also swap the shared Atom settings and the CA file, and put both back afterwards.
 */
#include "../../../support/fakes/FakeAtomPubServer.h"
#include "JebAtomFeed.h"
#include "Support.h"
#include "TestPaths.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The fake servers are given this bare value and FakeHost puts the header name before it, so both
// sides stay in step; the fixtures' TearDown counts on that.
const std::string kAuth = "GoogleLogin auth=token-2";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The feed clients find Brackel beside the program, as the application has
// it; this test program lives apart from the libraries.
void LoadBrackelBesideProgram() {
    // The library is loaded by its bare name, so it has to lie in the program's folder. A copy
    // that is already there is kept.
    const QString beside = ProgramFolder() + QStringLiteral("Brackel.so");
    if (!QFile::exists(beside))
        QFile::copy(TestOutputDir() + QStringLiteral("/Brackel.so"), beside);
    // ASSERT_NE returns from the function it stands in, which must therefore be void. The
    // library's own error text is printed on failure.
    ASSERT_NE(LoadLibraryW(QStringLiteral("Brackel.so")), 0u) << LastLibraryError().toStdString();
}

// Asks the loaded library for its HTTP settings through an exported function, so that changes
// reach the settings the feed clients use. GetModuleHandleW only finds a module and doesn't load
// it: LoadBrackelBesideProgram has to run first.
IPtr<IJebHTTPSettings> HTTPSettings() {
    const auto getter = reinterpret_cast<void (*)(IInterface**)>(
        GetProcAddress(GetModuleHandleW(QStringLiteral("Brackel.so")), "GetHTTPSettings"));
    IInterface* raw = nullptr;
    getter(&raw);
    return IntfCast<IJebHTTPSettings>(IPtr<IInterface>::Attach(raw));
}

// The Blogger settings point at the GData fake; the trusted authorities
// include the test one. Both come back afterwards.
class TBloggerAtFake {
public:
    // The old values are saved in the initialiser list, before the body changes anything. Only the
    // host and domain fields of the copy are altered; the other Atom settings stay as they were.
    explicit TBloggerAtFake(const TFakeAtomPubServer& fake, const std::string& caFile)
        : settings_(AtomSettings()), caFile_(HTTPSettings()->GetCAFile()) {
        TJebAtomSettings at = settings_;
        at.BloggerAPIHost = QStringLiteral("127.0.0.1:%1").arg(fake.Server().Port());
        at.BloggerDomain = QStringLiteral("0.0.1");  // ".0.0.1" is in "127.0.0.1"
        // The .invalid domain is reserved and never resolves, so no address of the fake can be
        // taken for one under the hosting domain.
        at.BloggerHostingDomain = QStringLiteral("hosting.invalid");
        SetAtomSettings(at);
        HTTPSettings()->SetCAFile(Q(caFile));
    }
    // Both settings outlive the test, and later tests in the same process would otherwise talk to
    // a server that is gone.
    ~TBloggerAtFake() {
        SetAtomSettings(settings_);
        HTTPSettings()->SetCAFile(caFile_);
    }

private:
    TJebAtomSettings settings_;
    QString caFile_;
};

// Kind 2 is used for the AtomPub tests and 102 for the GData ones. SetHostEndPoints fills the
// record's HostName and EndPoints from the address.
TVeyHostRec FakeHost(const std::string& address, int32_t kind) {
    TVeyHostRec host;
    host.HostKind = kind;
    host.AuthHeader = Q("Authorization: " + kAuth);
    SetHostEndPoints(Q(address), host.HostName, host.EndPoints);
    return host;
}

TVeyUIGetPostInfoRec GetOf(const QString& postId) {
    TVeyUIGetPostInfoRec request;
    request.PostId = postId;
    return request;
}

// Gives a new mapper for each call. The rules have to be set on the host record before this, as
// the mapper chooses its call by them.
IPtr<TVeyBlogApiMapper> MapperFor(const TVeyHostRec& host) {
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    return mapper;
}

// ------------------------------------------------------------------ AtomPub

class AtomPubConvert : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBrackelBesideProgram(); }
    // Adds a check to each test of the fixture: no request may have reached the server without the
    // expected authorisation.
    void TearDown() override { EXPECT_EQ(fake_.Unauthorised(), 0); }
    TFakeAtomPubServer fake_{false, kAuth};
};

// The service document's entry collection becomes the blog id and its media collection lands in
// FurtherText. The side blog has no categories of its own and must not inherit those of the main
// one.
TEST_F(AtomPubConvert, BlogListTakesCategoriesOfTheCollectionThatHasThem) {
    TVeyHostRec host = FakeHost(fake_.Url("/service"), 2);
    host.SetRule(VeyOp::GetBlogLists, VeyApi::AtomPubGetUsersBlogs);
    TVeyUIGetBlogListsResultRec result;
    MapperFor(host)->GetUsersBlogs(0, result, 0);
    ExpectSuccess(result.Status);
    ASSERT_EQ(result.Blogs.size(), 2);
    EXPECT_EQ(result.Blogs[0].BlogId, Q(fake_.Url("/entries")));
    EXPECT_EQ(result.Blogs[0].BlogName, QStringLiteral("Main Site"));
    EXPECT_EQ(result.Blogs[0].FurtherText, Q(fake_.Url("/media")));
    EXPECT_EQ(result.Blogs[0].TextList1, (QStringList{"animal", "vegetable", "mineral"}));
    EXPECT_EQ(result.Blogs[1].BlogId, Q(fake_.Url("/side")));
    EXPECT_TRUE(result.Blogs[1].TextList1.isEmpty());
    EXPECT_TRUE(result.Blogs[1].URL.isEmpty());
}

TEST_F(AtomPubConvert, PostsRoundTripAndDraftsStayUnpublished) {
    TVeyHostRec host = FakeHost(fake_.Url("/service"), 2);
    auto converter = MakeInterfaced<TVeyConvertBlogApi>();
    converter->SetHost(host);
    // Status 0 publishes, while 1 and 2 are both stored as drafts. The server keeps just a draft
    // flag, so 2 comes back as 1 and the difference is lost on the way.
    for (const uint8_t status : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE(int(status));
        TVeyUINewPostInfoRec post;
        post.BlogId = Q(fake_.Url("/entries"));
        post.Title = QStringLiteral("T&C");
        post.Content = QStringLiteral("<p>x</p>");
        post.Categories = {QStringLiteral("news")};
        post.CategoryIds = {QStringLiteral("7")};
        post.PostStatus = status;
        TVeyUINewPostResultRec made;
        converter->AtomNewPost(host, post, made);
        ExpectSuccess(made.Status);
        EXPECT_TRUE(made.PostId.startsWith(Q(fake_.Url("/entries/"))));
        EXPECT_EQ(made.CategoryIds, post.CategoryIds);
        EXPECT_EQ(fake_.Entries().back().draft, status != 0);

        TVeyUIGetPostResultRec got;
        converter->AtomGetPost(host, GetOf(made.PostId), got);
        ExpectSuccess(got.Status);
        EXPECT_EQ(got.Title, QStringLiteral("T&C"));  // the same after the round trip
        EXPECT_EQ(got.Description, QStringLiteral("<p>x</p>"));
        EXPECT_EQ(got.PostStatus, status == 0 ? 0 : 1);
        EXPECT_EQ(got.AllowComments, 255);
    }
    // Three posts exist by now. Asking for two must put the limit into the query as max-results=2
    // and return two items.
    TVeyUIGetRecentPostsResultRec recent;
    TVeyUIGetRecentPostsInfoRec ask;
    ask.BlogId = Q(fake_.Url("/entries"));
    ask.Count = 2;
    converter->AtomGetRecentPosts(host, ask, recent);
    ExpectSuccess(recent.Status);
    EXPECT_EQ(recent.Items.size(), 2);
    EXPECT_EQ(fake_.Server().LastRequest().query, "max-results=2");
    host.HostId = 71;  // asks for the server's default count
    converter->AtomGetRecentPosts(host, ask, recent);
    EXPECT_EQ(fake_.Server().LastRequest().query, "");

    TVeyUIDeletePostResultRec deleted;
    TVeyUIDeletePostInfoRec doomed;
    doomed.PostId = recent.Items[0].PostId;
    converter->AtomDeletePost(host, doomed, deleted);
    ExpectSuccess(deleted.Status);
    EXPECT_TRUE(deleted.Done);
    // Three posts were made, one for each status, and one was deleted.
    EXPECT_EQ(fake_.Entries().size(), 2u);
}

// The request runs on the test's thread while a second thread cancels it. The long delay keeps the
// reply back, so an early return with error 4 can only come from the cancel.
TEST_F(AtomPubConvert, TheConvertersCancelReachesTheRequestUnderWay) {
    fake_.SetDelay(20000);
    TVeyHostRec host = FakeHost(fake_.Url("/service"), 2);
    auto converter = MakeInterfaced<TVeyConvertBlogApi>();
    converter->SetHost(host);
    // Waits until the server has seen the request, because a cancel sent earlier wouldn't test one
    // that is under way. The wait is limited to 2000 turns of 5 ms, about 10 seconds, so the
    // thread ends even if no request arrives.
    std::thread canceller([&] {
        for (int i = 0; i < 2000 && fake_.Server().Requests().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        converter->Cancel();
    });
    TVeyUIGetRecentPostsInfoRec ask;
    ask.BlogId = Q(fake_.Url("/entries"));
    TVeyUIGetRecentPostsResultRec recent;
    converter->AtomGetRecentPosts(host, ask, recent);
    // The thread uses locals by reference, and destroying a std::thread that hasn't been joined
    // ends the program, so the join comes before the checks.
    canceller.join();
    EXPECT_FALSE(recent.Status.Success);
    EXPECT_EQ(recent.Status.ErrorCode, 4);
    fake_.SetDelay(0);
}

TEST_F(AtomPubConvert, UploadsMediaFromALocalFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The hex escape ends at P, which is no hex digit, so ten bytes are written. The first is
    // outside ASCII and shows that the upload treats the content as bytes, not text.
    file.write("\x89PNG-bytes");
    // Closing flushes the buffered bytes; the upload opens the file by its path.
    file.close();
    TVeyHostRec host = FakeHost(fake_.Url("/service"), 2);
    host.SetRule(VeyOp::UploadMedia, VeyApi::AtomPubUploadMedia);
    TVeyUIUploadMediaInfoRec media;
    // The mapper turns the extension into the content type.
    media.Media = {QStringLiteral("p.png"), QStringLiteral(".png"), path, Q(fake_.Url("/media"))};
    TVeyUIUploadMediaResultRec result;
    MapperFor(host)->UploadMedia(media, 0, result, 0);
    ExpectSuccess(result.Status);
    EXPECT_EQ(result.URL, Q(fake_.Url("/media/1-p.png")));
    EXPECT_EQ(fake_.Server().LastRequest().body, "\x89PNG-bytes");

    // A file that can't be opened is reported in the result's status under the error class
    // EFOpenError, not thrown at the caller.
    media.Media.FilePath = dir.filePath(QStringLiteral("missing.png"));
    MapperFor(host)->UploadMedia(media, 0, result, 0);
    EXPECT_FALSE(result.Status.Success);
    EXPECT_EQ(result.Status.ErrorClass, QStringLiteral("EFOpenError"));
}

// The empty address is refused before any client is needed, so this test loads no library. The
// error code stays 0 here: a caller has to look at Success, not at the code, to see the failure.
TEST(RSSConvert, AnEmptyFeedAddressFailsWithoutTraffic) {
    TTestHttpServer server;
    TVeyHostRec host;
    host.SetRule(VeyOp::GetComments, VeyApi::RSSGetComments);
    TVeyUIGetCommentsResultRec result;
    MapperFor(host)->GetComments({}, 0, result, 0);
    EXPECT_FALSE(result.Status.Success);
    EXPECT_EQ(result.Status.ErrorCode, 0);
    EXPECT_EQ(result.Status.ErrorClass, QStringLiteral("EJebSeverError"));
    EXPECT_EQ(result.Status.ErrorMessage, QStringLiteral("RSSFeed Is Empty"));
    EXPECT_TRUE(server.Requests().empty());
}

// No fixture here, so the test loads the library itself. The host record has no address or
// authorisation, because the feed's address travels in the request.
TEST(RSSConvert, ItemsBecomeComments) {
    LoadBrackelBesideProgram();
    TTestHttpServer server;
    server.On("GET", "/feed",
              TTestReply::Of(200,
                             "<rss><channel><link>http://blog/</link><item><title>Re: A</title>"
                             "<link>http://blog/a#c1</link><author>Ann</author>"
                             "<description>Nice</description><guid>c1</guid>"
                             "<pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate></item>"
                             "</channel></rss>",
                             "application/rss+xml"));
    TVeyHostRec host;
    host.SetRule(VeyOp::GetComments, VeyApi::RSSGetComments);
    TVeyUIGetCommentsInfoRec request;
    request.FeedURL = Q(server.Url("/feed"));
    TVeyUIGetCommentsResultRec result;
    MapperFor(host)->GetComments(request, 0, result, 0);
    ExpectSuccess(result.Status);
    EXPECT_EQ(result.BlogURL, QStringLiteral("http://blog/"));
    ASSERT_EQ(result.Comments.size(), 1);
    const TVeyCommentInfoRec& c = result.Comments[0];
    EXPECT_EQ(c.CommentId, QStringLiteral("c1"));
    EXPECT_EQ(c.Author, QStringLiteral("Ann"));
    EXPECT_EQ(c.Link, QStringLiteral("http://blog/a#c1"));
    EXPECT_EQ(c.Content, QStringLiteral("Nice"));
    // The item says 04:00 GMT and midnight is expected, which is the same moment in a zone four
    // hours behind GMT. RSS gives a single date, so it serves for the update as well.
    EXPECT_EQ(c.DateCreated, EncodeDateTime(2003, 6, 10));
    EXPECT_EQ(c.DateUpdated, c.DateCreated);
}

// ------------------------------------------------------------------ GData

class GDataConvert : public ::testing::Test {
protected:
    // Certificates and TLS are made once for the suite and shared by its tests. tls_ is built from
    // certificates_, so they are made in this order and deleted in the reverse one.
    static void SetUpTestSuite() {
        LoadBrackelBesideProgram();
        certificates_ = new TTestCertificates();
        tls_ = new TTestTls(certificates_->ServerTls());
    }
    static void TearDownTestSuite() {
        delete tls_;
        delete certificates_;
    }
    void TearDown() override { EXPECT_EQ(fake_.Unauthorised(), 0); }

    // The address is never asked for: these calls go to the addresses in the Atom settings or in
    // the request. The record matters for its kind, 102, and its authorisation.
    TVeyHostRec Host() const { return FakeHost(fake_.Url("/unused"), 102); }
    QString PostsFeed() const { return Q(fake_.Url(fake_.CollectionPath())); }
    // Asks for the whole blog's comments newer than since. The blog is named by its posts feed,
    // and the converter has to derive the comments feed from that.
    TVeyUIGetCommentsResultRec Comments(TDateTime since) {
        TVeyHostRec host = Host();
        host.SetRule(VeyOp::GetComments, VeyApi::AtomGetComments);
        TVeyUIGetCommentsInfoRec request;
        request.BlogId = PostsFeed();
        request.Since = since;
        TVeyUIGetCommentsResultRec result;
        MapperFor(host)->GetComments(request, 0, result, 0);
        return result;
    }

    // Static, because SetUpTestSuite runs before any fixture object exists and the members below
    // need both values when they are initialised.
    static TTestCertificates* certificates_;
    static TTestTls* tls_;
    TFakeAtomPubServer fake_{true, kAuth, tls_};
    // Stands after fake_, whose port it reads, and is therefore destroyed first: the settings are
    // back before the server goes away.
    TBloggerAtFake blogger_{fake_, certificates_->CAFile()};
};
TTestCertificates* GDataConvert::certificates_ = nullptr;
TTestTls* GDataConvert::tls_ = nullptr;

TEST_F(GDataConvert, BlogListComesFromTheBlogListFeed) {
    TVeyHostRec host = Host();
    host.SetRule(VeyOp::GetBlogLists, VeyApi::AtomGetUsersBlogs);
    TVeyUIGetBlogListsResultRec result;
    MapperFor(host)->GetUsersBlogs(0, result, 0);
    ExpectSuccess(result.Status);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(result.Blogs[0].BlogId, PostsFeed());
    EXPECT_EQ(result.Blogs[0].BlogName, QStringLiteral("Fake & Blog"));
    EXPECT_EQ(result.Blogs[0].URL, Q(fake_.Url("/")));
    // Labels arrive in TextList2 here, while the AtomPub list puts its categories in TextList1.
    EXPECT_EQ(result.Blogs[0].TextList2, QStringList{"news"});
    EXPECT_EQ(fake_.Server().LastRequest().query, "max-results=1000");
}

// Goes through writing, reading and editing with Blogger's conventions. The intro and the rest are
// stored as one content with a mark between them, and reading cuts the text at the mark again.
TEST_F(GDataConvert, NewPostJoinsLabelsAndSplitsAtTheMoreMark) {
    TVeyHostRec host = Host();
    auto converter = MakeInterfaced<TVeyConvertBlogApi>();
    converter->SetHost(host);
    TVeyUINewPostInfoRec post;
    post.BlogId = PostsFeed();
    post.Title = QStringLiteral("Labels");
    post.Description = QStringLiteral("Intro");
    post.MoreText = QStringLiteral("Rest");
    post.Categories = {QStringLiteral("a"), QStringLiteral("b,c")};
    TVeyUINewPostResultRec made;
    converter->AtomNewPost(host, post, made);
    ExpectSuccess(made.Status);
    const auto stored = fake_.Entries().back();
    EXPECT_EQ(stored.content, "Intro<!--more-->Rest");
    ASSERT_EQ(stored.categories.size(), 1u);
    // All labels travel in one category term, separated by commas. The label "b,c" contains a
    // comma itself and is therefore quoted; without the quotes it would be read back as two
    // labels.
    EXPECT_EQ(stored.categories[0].first, "a,\"b,c\"");
    EXPECT_EQ(stored.categories[0].second, "http://www.blogger.com/atom/ns#");

    // What Blogger gives back carries its own mark.
    fake_.AddEntry({0, "Read", "Intro<A NAME='more'></a>Rest", "", "", {}, false});
    TVeyUIGetPostResultRec got;
    // The post made above is entry 1, so the one just added is entry 2.
    converter->AtomGetPost(host, GetOf(Q(fake_.Url(fake_.EntryPath(2)))), got);
    ExpectSuccess(got.Status);
    EXPECT_EQ(got.Description, QStringLiteral("Intro"));
    // The mark itself stays at the start of MoreText, so joining both halves gives the stored
    // content again.
    EXPECT_EQ(got.MoreText, QStringLiteral("<A NAME='more'></a>Rest"));

    // An edit on a Blogger host goes as a POST that overrides to PUT.
    TVeyUIEditPostInfoRec edit;
    edit.PostId = Q(fake_.Url(fake_.EntryPath(2)));
    edit.Title = QStringLiteral("Edited");
    TVeyUIEditPostResultRec edited;
    converter->AtomEditPost(host, edit, edited);
    ExpectSuccess(edited.Status);
    EXPECT_TRUE(edited.Done);
    EXPECT_EQ(fake_.Server().LastRequest().Header("x-http-method-override"), "PUT");
    EXPECT_EQ(fake_.Entries().back().title, "Edited");
}

TEST_F(GDataConvert, CommentsNewerThanSinceWithDerivedAddresses) {
    fake_.AddComment({"", "1", "Ann", "first", "2009-03-04T10:00:00Z"});
    fake_.AddComment({"", "1", "Bob", "exactly at since", "2009-03-05T10:00:00Z"});
    fake_.AddComment({"", "2", "Cy", "later", "2009-03-06T10:00:00Z"});
    // The middle comment has exactly this time and must be left out: the limit is exclusive. One
    // of the three remains.
    const QDateTime since(QDate(2009, 3, 5), QTime(10, 0), QTimeZone::utc());
    // A TDateTime carries no time zone and is taken as local time, so the UTC moment is converted
    // first.
    const TVeyUIGetCommentsResultRec result = Comments(DateTimeFromQDateTime(since.toLocalTime()));
    ExpectSuccess(result.Status);
    EXPECT_EQ(result.Changed, 1);
    EXPECT_EQ(result.BlogURL, Q(fake_.Url("/")));
    ASSERT_EQ(result.Comments.size(), 1);
    const TVeyCommentInfoRec& c = result.Comments[0];
    EXPECT_EQ(c.Author, QStringLiteral("Cy"));
    EXPECT_EQ(c.CommentStatus, 1);
    // The third comment added has the id 3 and belongs to post 2; the address of its post is
    // worked out from those parts.
    EXPECT_EQ(c.CommentId, Q(fake_.Url("/feeds/B1/2/comments/default/3")));
    EXPECT_EQ(c.PostId, Q(fake_.Url("/feeds/B1/posts/default/2")));
    EXPECT_EQ(fake_.Server().LastRequest().path, "/feeds/B1/comments/default");

    TVeyHostRec host = Host();
    host.SetRule(VeyOp::GetPostComments, VeyApi::AtomGetPostComments);
    // Post 1 has the first two comments, neither of them later than since, and still both come
    // back.
    TVeyUIGetPostCommentsInfoRec ofPost;
    ofPost.PostId = Q(fake_.Url("/feeds/B1/posts/default/1"));
    ofPost.Since = DateTimeFromQDateTime(since.toLocalTime());
    TVeyUIGetPostCommentsResultRec postComments;
    MapperFor(host)->GetPostComments(ofPost, 0, postComments, 0);
    ExpectSuccess(postComments.Status);
    EXPECT_EQ(postComments.Comments.size(), 2);  // no date filter for one post
}

// The feed changed at 10:00:00. Asked with a time 60 seconds later, the server answers 304, which
// shows as no success together with Changed 0; a caller needs Changed to tell this from a real
// failure. Asked with the day before, it sends the feed and Changed is 1.
TEST_F(GDataConvert, AnUnchangedFeedGivesChangedZero) {
    const QDateTime changed(QDate(2009, 3, 5), QTime(10, 0), QTimeZone::utc());
    fake_.SetCommentsChanged(changed.toSecsSinceEpoch());
    const TVeyUIGetCommentsResultRec unchanged =
        Comments(DateTimeFromQDateTime(changed.addSecs(60).toLocalTime()));
    EXPECT_FALSE(unchanged.Status.Success);
    EXPECT_EQ(unchanged.Status.ErrorMessage, QStringLiteral("HTTP/1.1 304 Not Modified"));
    EXPECT_EQ(unchanged.Changed, 0);
    // The header is in GMT again, one minute past ten, so the local time was converted back on the
    // way out.
    EXPECT_EQ(fake_.Server().LastRequest().Header("if-modified-since"),
              "Thu, 05 Mar 2009 10:01:00 GMT");

    const TVeyUIGetCommentsResultRec older =
        Comments(DateTimeFromQDateTime(changed.addDays(-1).toLocalTime()));
    ExpectSuccess(older.Status);
    EXPECT_EQ(older.Changed, 1);
}

}  // namespace

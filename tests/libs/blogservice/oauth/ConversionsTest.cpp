#include "BrackelIntf.h"
#include "Support.h"
#include "VeyBlogApi.h"
#include "VeyBlogApiMapper.h"

#include <QTemporaryDir>
#include <thread>

#include <gtest/gtest.h>

using namespace OAuthTest;
using namespace KibDouban;

namespace {

void ExpectSuccess(const TVeyExecutionStatusRec& status) {
    EXPECT_TRUE(status.Success) << Text(status);
}

IPtr<TVeyBlogApiMapper> MapperFor(const TVeyHostRec& host) {
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    return mapper;
}

TVeyHostRec DoubanHost() {
    TVeyHostRec host;
    host.SetRule(VeyOp::PrepareLogin, VeyApi::DBPrepareLogin);
    host.SetRule(VeyOp::Login, VeyApi::DBLogin);
    host.SetRule(VeyOp::GetBlogLists, VeyApi::DBGetUsersBlogs);
    host.SetRule(VeyOp::GetPost, VeyApi::DBGetPost);
    host.SetRule(VeyOp::GetRecentPosts, VeyApi::DBGetRecentPosts);
    host.SetRule(VeyOp::NewPost, VeyApi::DBNewPost);
    host.SetRule(VeyOp::EditPost, VeyApi::DBEditPost);
    host.SetRule(VeyOp::DeletePost, VeyApi::DBDeletePost);
    return host;
}

TVeyHostRec FaceBookHost() {
    TVeyHostRec host;
    host.SetRule(VeyOp::PrepareLogin, VeyApi::FBPrepareLogin);
    host.SetRule(VeyOp::Login, VeyApi::FBLogin);
    host.SetRule(VeyOp::GetBlogLists, VeyApi::FBGetUsersBlogs);
    host.SetRule(VeyOp::GetPost, VeyApi::FBGetPost);
    host.SetRule(VeyOp::GetRecentPosts, VeyApi::FBGetRecentPosts);
    host.SetRule(VeyOp::NewPost, VeyApi::FBNewPost);
    host.SetRule(VeyOp::EditPost, VeyApi::FBEditPost);
    host.SetRule(VeyOp::DeletePost, VeyApi::FBDeletePost);
    host.SetRule(VeyOp::UploadMedia, VeyApi::FBUploadMedia);
    return host;
}

// The login steps of the mapper, with the user's approval between them.
void DoubanLogIn(TVeyHostRec& host) {
    TVeyUILoginResultRec prepared;
    MapperFor(host)->PrepareLogin({}, 0, prepared, 0);
    ExpectSuccess(prepared.Status);
    Answer(prepared.Text3, true);
    TVeyUILoginResultRec login;
    MapperFor(host)->Login({prepared.Text1, prepared.Text2, {}}, 0, login, 0);
    ExpectSuccess(login.Status);
    EXPECT_EQ(login.Text1, QStringLiteral("1001"));
    EXPECT_EQ(login.Text2, QStringLiteral("ann"));
    host.AccessToken = login.Text3;
    host.TokenSecret = login.Text4;
}

class Conversions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBrackel(); }
};

TEST_F(Conversions, ANoteLivesAndDiesOnDoubanThroughTheMapper) {
    TFakeOAuthPeer fake("douban_fake.py", DoubanScript());
    TDoubanAt at(fake);
    TVeyHostRec host = DoubanHost();
    DoubanLogIn(host);
    auto mapper = MapperFor(host);

    TVeyUIGetBlogListsResultRec blogs;
    mapper->GetUsersBlogs(0, blogs, 0);
    ExpectSuccess(blogs.Status);
    ASSERT_EQ(blogs.Blogs.size(), 1);
    EXPECT_EQ(blogs.Blogs[0].BlogId, QStringLiteral("1001"));
    EXPECT_EQ(blogs.Text1, QStringLiteral("ann"));

    for (const uint8_t status : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE(int(status));
        TVeyUINewPostInfoRec post;
        post.BlogId = QStringLiteral("1001");
        post.Title = QStringLiteral("Tea");
        post.Content = QStringLiteral("<p>Hot</p>");
        post.PostStatus = status;
        TVeyUINewPostResultRec made;
        mapper->NewPost(post, 0, made, 0);
        ExpectSuccess(made.Status);
        ASSERT_FALSE(made.PostId.isEmpty());
        EXPECT_TRUE(made.Permalink.endsWith(QStringLiteral("/note/%1/").arg(made.PostId)));

        TVeyUIGetPostInfoRec ask;
        ask.PostId = made.PostId;
        TVeyUIGetPostResultRec got;
        mapper->GetPost(ask, 0, got, 0);
        ExpectSuccess(got.Status);
        EXPECT_EQ(got.Title, QStringLiteral("Tea"));
        // Drafts and private posts both become private notes.
        EXPECT_EQ(got.PostStatus, status == 0 ? 0 : 2);

        TVeyUIEditPostInfoRec edit;
        edit.PostId = made.PostId;
        edit.Title = QStringLiteral("Tea, edited");
        edit.Content = QStringLiteral("<p>Cold</p>");
        TVeyUIEditPostResultRec edited;
        mapper->EditPost(edit, 0, edited, 0);
        ExpectSuccess(edited.Status);
        EXPECT_TRUE(edited.Done);

        TVeyUIDeletePostInfoRec doomed;
        doomed.PostId = made.PostId;
        TVeyUIDeletePostResultRec deleted;
        mapper->DeletePost(doomed, 0, deleted, 0);
        ExpectSuccess(deleted.Status);
        EXPECT_TRUE(deleted.Done);
    }
    for (const QJsonObject& r : fake.Requests())
        EXPECT_TRUE(r["verdict"] == "ok" || r["verdict"] == "approval")
            << r["path"].toString().toStdString() << ": " << r["verdict"].toString().toStdString();
}

TEST_F(Conversions, RecentNotesAreCutToTheCountAndAnEditWithoutIdIsNotDone) {
    TFakeOAuthPeer fake("douban_fake.py",
                        DoubanScript({{"generate", 30}, {"edit_without_id", true}}));
    TDoubanAt at(fake);
    TVeyHostRec host = DoubanHost();
    DoubanLogIn(host);
    auto mapper = MapperFor(host);
    const struct {
        int32_t count;
        qsizetype expected;
    } cases[] = {{20, 20}, {40, 30}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TVeyUIGetRecentPostsInfoRec ask;
        ask.BlogId = QStringLiteral("1001");
        ask.Count = c.count;
        TVeyUIGetRecentPostsResultRec recent;
        mapper->GetRecentPosts(ask, 0, recent, 0);
        ExpectSuccess(recent.Status);
        ASSERT_EQ(recent.Items.size(), c.expected);
        if (c.expected > 0) {
            EXPECT_EQ(recent.Items[0].Title, QStringLiteral("Note 1"));
        }
    }
    TVeyUIEditPostInfoRec edit;
    edit.PostId = QStringLiteral("3");
    edit.Title = QStringLiteral("Changed");
    TVeyUIEditPostResultRec edited;
    mapper->EditPost(edit, 0, edited, 0);
    ExpectSuccess(edited.Status);
    EXPECT_FALSE(edited.Done);
}

TEST_F(Conversions, ANoteLivesAndDiesOnFacebookThroughTheMapper) {
    TGraphFake fake;
    TVeyHostRec host = FaceBookHost();
    TVeyUILoginResultRec prepared;
    MapperFor(host)->PrepareLogin({}, 0, prepared, 0);
    ExpectSuccess(prepared.Status);
    IPtr<IJebHTTPCaller> browser = GetHTTPCallerIntf();
    browser->SetHandleRedirects(false);
    QByteArray page;
    (void)browser->GetText(prepared.Text3, page);

    TVeyUILoginResultRec login;
    login.Text1 = QStringLiteral("untouched");
    MapperFor(host)->Login({{}, {}, QStringLiteral("https://x.invalid/#error=denied")}, 0, login,
                           0);
    EXPECT_EQ(login.Status.ErrorCode, 108);
    EXPECT_EQ(login.Text1, QStringLiteral("untouched"));
    MapperFor(host)->Login({{}, {}, browser->GetRedirectLocation()}, 0, login, 0);
    ExpectSuccess(login.Status);
    EXPECT_EQ(login.Text3, kToken);
    EXPECT_TRUE(login.Text1.isEmpty());
    host.AccessToken = login.Text3;
    auto mapper = MapperFor(host);

    TVeyUIGetBlogListsResultRec blogs;
    mapper->GetUsersBlogs(0, blogs, 0);
    ExpectSuccess(blogs.Status);
    ASSERT_EQ(blogs.Blogs.size(), 1);
    EXPECT_EQ(blogs.Text1, QStringLiteral("4"));
    EXPECT_EQ(blogs.Text2, QStringLiteral("https://%1/favicon.ico").arg(fake.Peer().Host()));

    TVeyUINewPostInfoRec post;
    post.BlogId = QStringLiteral("4");
    post.Title = QStringLiteral("Hello");
    post.Content = QStringLiteral("<p>World</p>");
    post.PostStatus = 1;  // carried to the client, never sent
    TVeyUINewPostResultRec made;
    mapper->NewPost(post, 0, made, 0);
    ExpectSuccess(made.Status);
    ASSERT_FALSE(made.PostId.isEmpty());

    TVeyUIGetPostInfoRec ask;
    ask.PostId = made.PostId;
    TVeyUIGetPostResultRec got;
    mapper->GetPost(ask, 0, got, 0);
    ExpectSuccess(got.Status);
    EXPECT_EQ(got.Title, QStringLiteral("Hello"));
    EXPECT_EQ(got.Description, QStringLiteral("<p>World</p>"));
    EXPECT_EQ(got.PostStatus, 0);

    TVeyUIEditPostInfoRec edit;
    edit.PostId = made.PostId;
    edit.Title = QStringLiteral("Hello again");
    TVeyUIEditPostResultRec edited;
    mapper->EditPost(edit, 0, edited, 0);
    ExpectSuccess(edited.Status);
    EXPECT_TRUE(edited.Done);
    EXPECT_EQ(edited.PostId, made.PostId);

    TVeyUIGetRecentPostsInfoRec recentAsk;
    recentAsk.BlogId = QStringLiteral("4");
    recentAsk.Count = 10;
    TVeyUIGetRecentPostsResultRec recent;
    mapper->GetRecentPosts(recentAsk, 0, recent, 0);
    ExpectSuccess(recent.Status);
    ASSERT_EQ(recent.Items.size(), 1);
    EXPECT_EQ(recent.Items[0].Title, QStringLiteral("Hello again"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG");
    file.close();
    TVeyUIUploadMediaInfoRec media;
    media.Media = {QStringLiteral("a.png"), QStringLiteral(".png"), path, {}};
    TVeyUIUploadMediaResultRec uploaded;
    mapper->UploadMedia(media, 0, uploaded, 0);
    ExpectSuccess(uploaded.Status);
    EXPECT_TRUE(uploaded.URL.endsWith(QStringLiteral("/a.png")));

    TVeyUIDeletePostInfoRec doomed;
    doomed.PostId = made.PostId;
    TVeyUIDeletePostResultRec deleted;
    mapper->DeletePost(doomed, 0, deleted, 0);
    ExpectSuccess(deleted.Status);
    EXPECT_TRUE(deleted.Done);
    for (const QJsonObject& r : fake.Peer().Requests())
        EXPECT_FALSE(r["target"].toString().contains(QStringLiteral("access_token=")));
}

// ------------------------------------------------------------------ delegation

TEST_F(Conversions, ACancelFromAnotherThreadEndsASlowDoubanReply) {
    TFakeOAuthPeer fake("douban_fake.py",
                        DoubanScript({{"delay_ms", 20000}, {"slow_path", "/people/%40me"}}));
    TDoubanAt at(fake);
    TVeyHostRec host = DoubanHost();
    DoubanLogIn(host);
    auto client = MakeInterfaced<TVeyBlogApi>();
    const qsizetype before = fake.Requests().size();
    std::thread canceller([&] {
        for (int i = 0; i < 4000 && fake.Requests().size() == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        client->Cancel();
    });
    TKibDBGetUserBlogResultRec blog;
    client->DBGetUserBlog({host.AccessToken, host.TokenSecret}, blog);
    canceller.join();
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 4);
}

TEST_F(Conversions, TheBlogClientsProxyReachesTheDoubanClient) {
    if (!TTestTinyProxy::Available())
        GTEST_SKIP() << "tinyproxy is not installed";
    TTestTinyProxy tinyproxy;
    ASSERT_GT(tinyproxy.Port(), 0);
    TFakeOAuthPeer fake("douban_fake.py", DoubanScript());
    TDoubanAt at(fake);
    TKibProxyRec proxy;
    proxy.UseProxy = true;
    proxy.HTTPProxy.Host = QStringLiteral("127.0.0.1");
    proxy.HTTPProxy.Port = tinyproxy.Port();
    auto client = MakeInterfaced<TVeyBlogApi>();
    client->SetProxy(false, proxy);
    // Twice: every call gets the proxy, not only the first client.
    for (int i = 0; i < 2; ++i) {
        TKibDBPrepareLoginResultRec prepared;
        client->DBPrepareLogin(prepared);
        ExpectSuccess(StatusOf(*client));
    }
    const std::string log = tinyproxy.Log();
    size_t seen = 0;
    for (size_t at = log.find("/service/auth/request_token"); at != std::string::npos;
         at = log.find("/service/auth/request_token", at + 1))
        ++seen;
    EXPECT_GE(seen, 2u) << log;
}

}  // namespace

#include "../../../support/fakes/FakeAtomPubServer.h"
#include "JebAtompubApi.h"
#include "Library.h"

#include <QBuffer>
#include <thread>

#include <gtest/gtest.h>

namespace {

const std::string kAuth = "GoogleLogin auth=token-1";
const QString kAuthLine = QStringLiteral("Authorization: GoogleLogin auth=token-1");

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

class AtomPubFake : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(LoadLibraryW(QStringLiteral("Brackel.so")), 0u)
            << LastLibraryError().toStdString();
    }
    void TearDown() override { EXPECT_EQ(fake_.Unauthorised(), 0); }

    static TVeyExecutionStatusRec StatusOf(IJebAtomApi& client) {
        TVeyExecutionStatusRec status;
        client.GetExecutionStatus(status);
        return status;
    }
    static IPtr<TJebAtompubApi> Client() { return MakeInterfaced<TJebAtompubApi>(); }
    TVeyAtomPostInfoRec Post(const char* title, bool published) {
        TVeyAtomPostInfoRec post;
        post.Title = QString::fromUtf8(title);
        post.Content = QStringLiteral("<p>Body &amp; more</p>");
        post.IsPublished = published;
        return post;
    }

    TFakeAtomPubServer fake_{false, kAuth};
};

TEST_F(AtomPubFake, ListsTheBlogsOfTheServiceDocument) {
    auto client = Client();
    TVeyAtompubGetBlogListCompleteRec blogs;
    client->GetAtompubBlogList({Q(fake_.Url("/service")), kAuthLine}, blogs);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    ASSERT_EQ(blogs.Blogs.size(), 2);
    EXPECT_EQ(blogs.Blogs[0].Title, QStringLiteral("Main Site"));
    EXPECT_EQ(blogs.Blogs[0].EntryCollectionURL, Q(fake_.Url("/entries")));
    EXPECT_EQ(blogs.Blogs[0].MediaCollectionURL, Q(fake_.Url("/media")));
    EXPECT_EQ(blogs.Blogs[0].CategoriesURL, Q(fake_.Url("/cats")));
    EXPECT_EQ(blogs.Blogs[1].EntryCollectionURL, Q(fake_.Url("/side")));
    EXPECT_EQ(blogs.Blogs[1].MediaCollectionURL, QString());  // image/png only
    EXPECT_EQ(blogs.Blogs[1].CategoriesURL, QString());

    TVeyAtompubGetCategoriesCompleteRec categories;
    client->GetCategories({Q(fake_.Url("/cats")), kAuthLine}, categories);
    EXPECT_EQ(categories.Terms, (QStringList{"animal", "vegetable", "mineral"}));
}

TEST_F(AtomPubFake, PublishesEditsReadsAndDeletesPosts) {
    const QString collection = Q(fake_.Url("/entries"));
    auto client = Client();
    TVeyAtomNewPostCompleteRec published;
    client->NewPost({{}, kAuthLine, {}, collection, Post("Fish & chips", true)}, published);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    EXPECT_EQ(published.Post.EditURL, Q(fake_.Url(fake_.EntryPath(1))));
    EXPECT_TRUE(published.Post.IsPublished);
    EXPECT_NE(
        fake_.Server().LastRequest().body.find("<title type=\"text\">Fish &amp; chips</title>"),
        std::string::npos);

    // The draft control is in the namespace a server of RFC 5023 reads.
    auto draftClient = Client();
    TVeyAtomNewPostCompleteRec draft;
    draftClient->NewPost({{}, kAuthLine, {}, collection, Post("Later", false)}, draft);
    ASSERT_TRUE(StatusOf(*draftClient).Success);
    EXPECT_FALSE(draft.Post.IsPublished);
    ASSERT_EQ(fake_.Entries().size(), 2u);
    EXPECT_FALSE(fake_.Entries()[0].draft);
    EXPECT_TRUE(fake_.Entries()[1].draft);

    TVeyAtomPostInfoRec changed = Post("Changed", true);
    changed.EditURL = published.Post.EditURL;
    auto editClient = Client();
    TVeyAtomEditPostCompleteRec edited;
    editClient->EditPost({{}, kAuthLine, {}, 0, changed}, edited);
    ASSERT_TRUE(StatusOf(*editClient).Success) << StatusOf(*editClient).ErrorMessage.toStdString();
    EXPECT_EQ(fake_.Server().LastRequest().method, "PUT");
    EXPECT_FALSE(edited.RawResponse.isEmpty());
    EXPECT_EQ(edited.Post.Title, QString());  // not read back from other hosts
    EXPECT_EQ(fake_.Entries()[0].title, "Changed");

    auto getClient = Client();
    TVeyAtomGetPostCompleteRec got;
    getClient->GetPost({{}, kAuthLine, changed.EditURL}, got);
    ASSERT_TRUE(StatusOf(*getClient).Success);
    EXPECT_EQ(got.Post.Title, QStringLiteral("Changed"));
    EXPECT_EQ(got.Post.Content, QStringLiteral("<p>Body &amp; more</p>"));
    EXPECT_EQ(got.Post.AuthorName, QStringLiteral("Fake Author"));

    auto deleteClient = Client();
    bool deleted = false;
    deleteClient->DeletePost({{}, kAuthLine, changed.EditURL}, deleted);
    EXPECT_TRUE(deleted);
    const TTestRequest last = fake_.Server().LastRequest();
    EXPECT_EQ(last.method, "POST");
    EXPECT_EQ(last.Header("x-http-method-override"), "DELETE");
    EXPECT_EQ(fake_.Entries().size(), 1u);

    for (const TTestRequest& r : fake_.Server().Requests())
        EXPECT_EQ(r.Header("authorization"), kAuth) << r.method << " " << r.path;
}

TEST_F(AtomPubFake, RecentPostsAskForTheCountOnlyWhenGiven) {
    for (int i = 0; i < 30; ++i)
        fake_.AddEntry({0, "Post " + std::to_string(i), "c", "", "", {}, false});
    fake_.Server().On("GET", "/q", [this](const TTestRequest& r) {
        return fake_.Server().Requests().empty()
                   ? TTestReply::Of(500, "")
                   : TTestReply::Of(200, "<feed/>", "application/atom+xml");
    });
    struct TCase {
        std::string url;
        int32_t count;
        std::string query;
        int posts;
    };
    const TCase cases[] = {
        {fake_.Url("/entries"), 0, "", 30},
        {fake_.Url("/entries"), 25, "max-results=25", 25},
        {fake_.Url("/entries?alt=atom"), 25, "alt=atom&max-results=25", 25},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.url);
        auto client = Client();
        TVeyAtomGetRecentPostsCompleteRec recent;
        client->GetRecentPosts({{}, kAuthLine, Q(c.url), c.count}, recent);
        ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
        EXPECT_EQ(fake_.Server().LastRequest().query, c.query);
        ASSERT_EQ(recent.Posts.size(), c.posts);
        EXPECT_FALSE(recent.Posts[0].EditURL.isEmpty());
    }
}

TEST_F(AtomPubFake, UploadsMediaWhoseAddressServesTheBytes) {
    QByteArray png("\x89PNG\r\n\x1a\n-picture-bytes", 22);
    QBuffer stream(&png);
    stream.open(QIODevice::ReadOnly);
    auto client = Client();
    TVeyAtompubUploadMediaCompleteRec media;
    client->UploadMedia({Q(fake_.Url("/media")), kAuthLine, QStringLiteral("a b\r\nX-Evil: 1.png"),
                         QStringLiteral("image/png"), &stream},
                        media);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    const TTestRequest sent = fake_.Server().LastRequest();
    EXPECT_EQ(sent.Header("content-type"), "image/png");
    // One header line, percent-encoded (the server hands it back decoded).
    EXPECT_EQ(sent.Header("slug"), "a b\r\nX-Evil: 1.png");
    EXPECT_FALSE(sent.HasHeader("x-evil"));
    EXPECT_EQ(sent.body, png.toStdString());
    ASSERT_TRUE(media.URL.startsWith(Q(fake_.Url("/media/"))));

    TKibIndyCaller download;
    download.SetMode(4);
    download.SetURL(media.URL);
    QByteArray bytes;
    download.GetText(bytes);
    EXPECT_EQ(bytes, png);
}

TEST_F(AtomPubFake, ACancelDuringASlowAnswerEndsWithCode4) {
    fake_.SetDelay(20000);
    auto client = Client();
    std::thread canceller([&] {
        // Cancel once the request is at the server.
        for (int i = 0; i < 2000 && fake_.Server().Requests().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        client->Cancel();
    });
    TVeyAtomGetRecentPostsCompleteRec recent;
    client->GetRecentPosts({{}, kAuthLine, Q(fake_.Url("/entries")), 0}, recent);
    canceller.join();
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 4);
    EXPECT_TRUE(client->IsCancelled());
    fake_.SetDelay(0);
}

TEST_F(AtomPubFake, CommentsOfAnotherHostRequestNothingAndFail) {
    auto client = Client();
    TVeyAtomGetCommentsCompleteRec comments;
    TVeyAtomGetCommentsRec request;
    request.AuthLine = kAuthLine;
    request.PostsFeedURL = Q(fake_.Url("/entries"));
    client->GetComments(request, comments);
    EXPECT_FALSE(StatusOf(*client).Success);
    EXPECT_TRUE(fake_.Server().Requests().empty());
}

}  // namespace

#include "Support.h"
#include "VeyCustomBlogAPI.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

constexpr int32_t kTestHost = 990001;

std::string S(const QString& text) {
    return text.toStdString();
}

// What a fake provider was handed, and what it answers.
struct TFakeState {
    QStringList log;
    QString proxyHost;
    TVeyCBACustomHostInfoRec host;
    TVeyCBANewPostInfoRec newPost;
    TVeyCBAEditPostInfoRec editPost;
    TVeyCBADeletePostInfoRec deletePost;
    TVeyCBANewPostResultRec newPostAnswer;
    TVeyCBAEditPostResultRec editPostAnswer;
    std::deque<TVeyCBAGetPostResultRec> getPostAnswers;
    TVeyCBAGetRecentPostsResultRec recentAnswer;
    TVeyCBAGetUsersBlogsResultRec blogsAnswer;
    TVeyCBAGetCategoriesResultRec categoriesAnswer;
    TVeyExecutionStatusRec status;
    int getPostCalls = 0;
    bool cancelled = false;
};

class TFakeProvider : public TInterfacedObjectOf<IVeyCBACommon> {
public:
    explicit TFakeProvider(TFakeState& state) : s_(state) {}

    void SetOnProgress(TVeyProgressEvent) override { s_.log << "SetOnProgress"; }
    void SetEncoding(uint8_t encoding) override {
        s_.log << QStringLiteral("SetEncoding:%1").arg(encoding);
    }
    void GetExecutionStatus(TVeyExecutionStatusRec& status) override { status = s_.status; }
    TVeyProgressEvent GetOnProgress() override { return {}; }
    uint8_t GetEncoding() override { return 0; }
    bool IsCancelled() override { return s_.cancelled; }
    bool Cancel() override {
        s_.cancelled = true;
        return true;
    }
    void SetProxy(bool, const TKibProxyRec&) override { s_.log << "SetProxy"; }
    void SetProxyRec(const TVeyProxyRec&) override { s_.log << "SetProxyRec"; }
    void SetUseProxy(const TVeyUseProxyRec& proxy) override {
        s_.log << "SetUseProxy";
        s_.proxyHost = proxy.UseProxy ? proxy.Proxy.Host : QString();
    }
    void SetOnVerifyCode(TVeyCaptchaRequireEvent) override { s_.log << "SetOnVerifyCode"; }
    void SetOnOperationA(TVeyOnDeletePostEvent) override { s_.log << "A"; }
    void SetOnOperationB(TVeyOnEditPostEvent) override { s_.log << "B"; }
    void SetOnOperationC(TVeyOnGetCategoriesEvent) override { s_.log << "C"; }
    void SetOnOperationD(TVeyOnGetPostEvent) override { s_.log << "D"; }
    void SetOnOperationE(TVeyOnGetRecentPostsEvent) override { s_.log << "E"; }
    void SetOnOperationF(TVeyOnGetUsersBlogsEvent) override { s_.log << "F"; }
    void SetOnOperationG(TVeyOnNewMediaObjectEvent) override { s_.log << "G"; }
    void SetOnOperationH(TVeyOnNewPostEvent) override { s_.log << "H"; }
    void SetOnOperationI(TVeyOnNewCategoryEvent) override { s_.log << "I"; }
    void ResetStatus() override { s_.log << "ResetStatus"; }

    void GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                       TVeyCBAGetUsersBlogsResultRec& result) override {
        Called("GetUsersBlogs", host);
        result = s_.blogsAnswer;
    }
    void GetCategories(const TVeyCBACustomHostInfoRec& host, const TVeyCBAGetCategoriesInfoRec&,
                       TVeyCBAGetCategoriesResultRec& result) override {
        Called("GetCategories", host);
        result = s_.categoriesAnswer;
    }
    void GetPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAGetPostInfoRec&,
                 TVeyCBAGetPostResultRec& result) override {
        Called("GetPost", host);
        ++s_.getPostCalls;
        if (!s_.getPostAnswers.empty()) {
            result = s_.getPostAnswers.front();
            s_.getPostAnswers.pop_front();
        }
    }
    void GetRecentPosts(const TVeyCBACustomHostInfoRec& host, const TVeyCBAGetRecentPostsInfoRec&,
                        TVeyCBAGetRecentPostsResultRec& result) override {
        Called("GetRecentPosts", host);
        result = s_.recentAnswer;
    }
    void NewPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBANewPostInfoRec& request,
                 TVeyCBANewPostResultRec& result) override {
        Called("NewPost", host);
        s_.newPost = request;
        result = s_.newPostAnswer;
    }
    void EditPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAEditPostInfoRec& request,
                  TVeyCBAEditPostResultRec& result) override {
        Called("EditPost", host);
        s_.editPost = request;
        result = s_.editPostAnswer;
    }
    bool DeletePost(const TVeyCBACustomHostInfoRec& host,
                    const TVeyCBADeletePostInfoRec& request) override {
        Called("DeletePost", host);
        s_.deletePost = request;
        return true;
    }
    void NewMediaObject(const TVeyCBACustomHostInfoRec& host, const TVeyCBANewMediaObjectInfoRec&,
                        TVeyCBANewMediaObjectResultRec& result) override {
        Called("NewMediaObject", host);
        result.URL = QStringLiteral("http://pictures.test/1.png");
    }
    void NewCategory(const TVeyCBACustomHostInfoRec& host, const TVeyCBANewCategoryInfoRec&,
                     TVeyCBANewCategoryResultRec& result) override {
        Called("NewCategory", host);
        result.Category.CategoryId = QStringLiteral("c9");
    }

private:
    void Called(const char* name, const TVeyCBACustomHostInfoRec& host) {
        s_.log << QLatin1String(name);
        s_.host = host;
    }
    TFakeState& s_;
};

// Registers a fake provider for the test host and takes it away again.
class SiteProvider : public ::testing::Test {
protected:
    void SetUp() override {
        state_.status = TVeyExecutionStatusRec{};
        TVeyCustomBlogAPI::RegisterProvider(kTestHost, [this] {
            return IPtr<IVeyCBACommon>(MakeInterfaced<TFakeProvider>(state_).get());
        });
    }
    void TearDown() override { TVeyCustomBlogAPI::UnregisterProvider(kTestHost); }

    static TVeyHostRec Host(int32_t kind = 0) {
        TVeyHostRec host;
        host.TaskId = 7;
        host.HostId = kTestHost;
        host.HostKind = kind;
        host.UserName = QStringLiteral("stored user");
        host.Password = QStringLiteral("pw");
        host.HostName = QStringLiteral("blog.test");
        host.BlogURL = QStringLiteral("http://blog.test/me");
        return host;
    }
    static IPtr<TVeyConvertBlogApi> Converter(const TVeyHostRec& host) {
        auto converter = MakeInterfaced<TVeyConvertBlogApi>();
        converter->SetHTTPCallerFactory(&LoopbackCaller);
        converter->SetHost(host);
        return converter;
    }
    static IPtr<TVeyCustomBlogAPI> Front(int32_t hostId) {
        auto front = MakeInterfaced<TVeyCustomBlogAPI>();
        TVeyCBACustomHostInfoRec host;
        host.HostId = hostId;
        front->SetHost(host);
        return front;
    }
    static TVeyExecutionStatusRec StatusOf(IVeyGeneral& client) {
        TVeyExecutionStatusRec status;
        client.GetExecutionStatus(status);
        return status;
    }

    TFakeState state_;
};

TEST_F(SiteProvider, ProviderChoiceByHostIdOrKind) {
    const struct {
        int32_t hostId, hostKind;
        const char* className;
    } cases[] = {
        {3005, 0, "TJebBlog163Class"},
        {3016, 0, "TJebBlog163Class"},
        {8006, 0, "TKibBokeeClass"},
        {8007, 0, "TKibBokeeClass"},
        {0, 2033, "TKibDEDECMSClass"},
        {-4, 2033, "TKibDEDECMSClass"},
        {0, 2032, ""},
        {3005, 2033, "TJebBlog163Class"},
        {4003, 0, "TKibDiscuzClass"},
        {99, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(TVeyCustomBlogAPI::ProviderClassName(c.hostId, c.hostKind)), c.className)
            << c.hostId << "/" << c.hostKind;

    TVeyCustomBlogAPI::RegisterProviderClass(QStringLiteral("TJebBlog163Class"), [this] {
        return IPtr<IVeyCBACommon>(MakeInterfaced<TFakeProvider>(state_).get());
    });
    EXPECT_TRUE(TVeyCustomBlogAPI::NewProvider(3005, 0));
    EXPECT_TRUE(TVeyCustomBlogAPI::NewProvider(3016, 0));
    EXPECT_FALSE(TVeyCustomBlogAPI::NewProvider(3004, 0));
    TVeyCustomBlogAPI::UnregisterProviderClass(QStringLiteral("TJebBlog163Class"));
    EXPECT_FALSE(TVeyCustomBlogAPI::NewProvider(3016, 0));
}

TEST_F(SiteProvider, HostWithoutProviderEndsWith128) {
    auto front = Front(990002);
    EXPECT_TRUE(front->IsCancelled());
    TVeyCBANewPostResultRec newPost;
    front->NewPost({}, newPost);
    const TVeyExecutionStatusRec status = StatusOf(*front);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 128);
    EXPECT_TRUE(status.ErrorClass.isEmpty());
    bool deleted = true;
    front->DeletePost({}, deleted);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(StatusOf(*front).ErrorCode, 128);

    // The template download needs no provider.
    TTestHttpServer server;
    server.On("GET", "/p.html", TTestReply::Of(200, "<p>Kelvane测试草稿</p>", "text/html"));
    QTemporaryDir temp;
    front->SetHTTPCallerFactory(&LoopbackCaller);
    TVeyCBAGetTemplateInfoRec request;
    request.PageURL = QString::fromStdString(server.Url("/p.html"));
    request.Title = QStringLiteral("Kelvane测试草稿");
    request.Folder = temp.filePath(QStringLiteral("t"));
    TVeyCBAGetTemplateResultRec result;
    front->GetTemplate(request, result);
    EXPECT_TRUE(StatusOf(*front).Success) << S(StatusOf(*front).ErrorMessage);
    EXPECT_TRUE(QFile::exists(result.Template + QStringLiteral("/index.htm")));

    // A later host without a provider keeps the one chosen before.
    auto kept = Front(kTestHost);
    TVeyCBACustomHostInfoRec other;
    other.HostId = 990002;
    kept->SetHost(other);
    TVeyCBAGetUsersBlogsResultRec blogs;
    kept->GetUsersBlogs(blogs);
    EXPECT_TRUE(StatusOf(*kept).Success);
}

TEST_F(SiteProvider, ProviderIsPreparedInOrderBeforeEveryCall) {
    auto front = Front(kTestHost);
    front->SetEncoding(3);
    TVeyCBANewPostResultRec result;
    front->NewPost({}, result);
    EXPECT_EQ(S(state_.log.join(QLatin1Char(' '))),
              "ResetStatus SetUseProxy SetEncoding:3 SetOnVerifyCode D A B G E F H C I NewPost");
    state_.log.clear();
    TVeyCBAGetRecentPostsResultRec recent;
    front->GetRecentPosts({}, recent);
    EXPECT_TRUE(state_.log.join(QLatin1Char(' '))
                    .endsWith(QLatin1String("I SetOnProgress GetRecentPosts")));
}

TEST_F(SiteProvider, EveryFrontKeepsItsOwnProxy) {
    const auto proxied = [](const char* host) {
        TKibProxyRec proxy;
        proxy.UseProxy = true;
        proxy.HTTPProxy.Host = QLatin1String(host);
        proxy.HTTPProxy.Port = 8080;
        return proxy;
    };
    auto first = Front(kTestHost);
    auto second = Front(kTestHost);
    first->SetProxy(false, proxied("proxy-one.test"));
    second->SetProxy(false, proxied("proxy-two.test"));
    TVeyCBAGetUsersBlogsResultRec blogs;
    first->GetUsersBlogs(blogs);
    EXPECT_EQ(S(state_.proxyHost), "proxy-one.test");
    second->GetUsersBlogs(blogs);
    EXPECT_EQ(S(state_.proxyHost), "proxy-two.test");
    first->GetUsersBlogs(blogs);
    EXPECT_EQ(S(state_.proxyHost), "proxy-one.test");
}

TEST_F(SiteProvider, GetPostAsksAgainOnlyAfterABlankTitle) {
    const struct {
        const char* name;
        const char* firstTitle;
        bool firstFails;
        int calls;
    } cases[] = {
        {"blank title", "  ", false, 2},
        {"title", "T", false, 1},
        {"failure with a blank title", "", true, 1},
    };
    for (const auto& c : cases) {
        state_.getPostCalls = 0;
        state_.status = c.firstFails ? TVeyExecutionStatusRec{false, 2, QStringLiteral("E"), {}}
                                     : TVeyExecutionStatusRec{};
        state_.getPostAnswers.clear();
        TVeyCBAGetPostResultRec first, second;
        first.Post.Title = QLatin1String(c.firstTitle);
        second.Post.Title = QStringLiteral("Second");
        state_.getPostAnswers = {first, second};
        auto front = Front(kTestHost);
        TVeyCBAGetPostResultRec result;
        front->GetPost({}, result);
        EXPECT_EQ(state_.getPostCalls, c.calls) << c.name;
        if (c.calls == 2) {
            EXPECT_EQ(S(result.Post.Title), "Second") << c.name;
        }
    }
}

TEST_F(SiteProvider, NewPostRecordsFieldByField) {
    state_.newPostAnswer.PostId = QStringLiteral("p1");
    state_.newPostAnswer.Permalink = QStringLiteral("http://blog.test/p1");
    state_.newPostAnswer.DatePublished = 45000.5;
    state_.newPostAnswer.Categories = {
        {QStringLiteral(" News "), QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("1"),
         QStringLiteral("5"), 0},
        {QStringLiteral(" "), {}, {}, QStringLiteral("2"), {}, 0},
        {QStringLiteral("Life"), {}, {}, QStringLiteral("3"), {}, 0}};
    TVeyUINewPostInfoRec request;
    request.BlogId = QStringLiteral("b");
    request.Title = QStringLiteral("Fish &amp; Chips");
    request.Content = QStringLiteral("whole body");
    request.Description = QStringLiteral("before split");
    request.Categories = {QStringLiteral("c1"), QStringLiteral("c2")};
    request.AllowPings = 0;
    request.AllowComments = 7;
    request.PostStatus = 1;
    request.ProviderText = QStringLiteral("extra");
    request.ProviderCategoryIds = {QStringLiteral("x1")};
    request.PostPassword = QStringLiteral("secret");

    TVeyUINewPostResultRec result;
    Converter(Host())->CBANewPost(Host(), request, result);
    ASSERT_TRUE(result.Status.Success);
    const TVeyCBAPostInfoRec& post = state_.newPost.Post;
    EXPECT_EQ(S(state_.newPost.BlogId), "b");
    EXPECT_EQ(state_.newPost.PostStatus, 1);
    EXPECT_EQ(S(post.Title), "Fish & Chips");
    EXPECT_EQ(S(post.Content), "whole body");
    EXPECT_TRUE(post.Link.isEmpty());
    EXPECT_EQ(S(post.FirstCategory), "c1");
    EXPECT_TRUE(post.FirstCategoryId.isEmpty());
    EXPECT_EQ(post.AllowPings, 2);
    EXPECT_EQ(post.AllowComments, 0);
    EXPECT_EQ(S(post.ExtraText), "extra");
    EXPECT_EQ(post.ExtraCategoryIds, QStringList{QStringLiteral("x1")});
    EXPECT_EQ(S(post.PostPassword), "secret");
    EXPECT_EQ(S(state_.host.UserName), "stored user");
    EXPECT_EQ(S(state_.host.BlogURL), "http://blog.test/me");
    EXPECT_EQ(state_.host.TaskId, 7);

    EXPECT_EQ(S(result.PostId), "p1");
    EXPECT_EQ(S(result.Permalink), "http://blog.test/p1");
    EXPECT_EQ(result.DatePublished, 45000.5);
    EXPECT_EQ(result.Categories, QStringList{QStringLiteral("c1")});
    EXPECT_EQ(result.CategoryIds, QStringList{QString()});
    ASSERT_EQ(result.ProviderCategories.size(), 2);
    EXPECT_EQ(S(result.ProviderCategories[0].CategoryName), "News");
    EXPECT_EQ(S(result.ProviderCategories[0].ParentId), "0");
    EXPECT_EQ(S(result.ProviderCategories[0].HtmlURL), "u");
    EXPECT_EQ(S(result.ProviderCategories[1].CategoryId), "3");

    // Kind 54 takes the title as typed.
    Converter(Host(54))->CBANewPost(Host(54), request, result);
    EXPECT_EQ(S(state_.newPost.Post.Title), "Fish &amp; Chips");
}

TEST_F(SiteProvider, CodingTables) {
    const struct {
        uint8_t generic, pings, comments;
    } out[] = {{0, 2, 0}, {1, 1, 1}, {2, 0, 2}, {7, 0, 0}, {255, 0, 0}};
    for (const auto& c : out) {
        EXPECT_EQ(TVeyCustomBlogAPI::PingsToProvider(c.generic), c.pings) << int(c.generic);
        EXPECT_EQ(TVeyCustomBlogAPI::CommentsToProvider(c.generic), c.comments) << int(c.generic);
    }
    const struct {
        uint8_t provider, pings, comments;
    } back[] = {{0, 255, 255}, {1, 1, 1}, {2, 0, 2}, {9, 42, 42}};
    for (const auto& c : back) {
        EXPECT_EQ(TVeyCustomBlogAPI::PingsFromProvider(c.provider, 42), c.pings);
        EXPECT_EQ(TVeyCustomBlogAPI::CommentsFromProvider(c.provider, 42), c.comments);
    }
}

TEST_F(SiteProvider, EditPostCarriesLinkAndExtraCategories) {
    state_.editPostAnswer.Done = true;
    TVeyUIEditPostInfoRec request;
    request.PostId = QStringLiteral("p2");
    request.Permalink = QStringLiteral("http://blog.test/p2");
    request.ExtraCategoryIds = {QStringLiteral("e1"), QStringLiteral("e2")};
    request.ExtraCategoryNames = {QStringLiteral("n1")};
    TVeyUIEditPostResultRec result;
    Converter(Host())->CBAEditPost(Host(), request, result);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(S(state_.editPost.PostId), "p2");
    EXPECT_EQ(S(state_.editPost.Post.Link), "http://blog.test/p2");
    EXPECT_EQ(S(state_.editPost.Post.FirstExtraCategoryId), "e1");
    EXPECT_EQ(S(state_.editPost.Post.FirstExtraCategoryName), "n1");

    state_.status = {false, 2, QStringLiteral("EJebServerError"), QStringLiteral("no")};
    Converter(Host())->CBAEditPost(Host(), request, result);
    EXPECT_FALSE(result.Done);
    EXPECT_EQ(S(result.Status.ErrorMessage), "no");
}

TEST_F(SiteProvider, ReadBackPostsAndBlogs) {
    TVeyCBAPostInfoRec many;
    many.PostId = QStringLiteral("1");
    many.Title = QStringLiteral("T");
    many.Link = QStringLiteral("http://blog.test/1");
    many.Categories = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    many.CategoryIds = {QStringLiteral("ia")};
    many.AllowPings = 2;
    many.AllowComments = 2;
    many.ExtraText = QStringLiteral("x");
    TVeyCBAPostInfoRec single;
    single.FirstCategory = QStringLiteral("  word  ");
    single.FirstCategoryId = QStringLiteral(" 9 ");
    state_.recentAnswer.Posts = {many, single};
    TVeyUIGetRecentPostsResultRec recent;
    Converter(Host())->CBAGetRecentPosts(Host(), {}, recent);
    ASSERT_EQ(recent.Items.size(), 2);
    EXPECT_EQ(S(recent.Items[0].PostId), "1");
    EXPECT_EQ(S(recent.Items[0].Permalink), "http://blog.test/1");
    EXPECT_EQ(recent.Items[0].TextList, (QStringList{QStringLiteral("ia"), QString(), QString()}));
    EXPECT_EQ(recent.Items[0].AllowPings, 0);
    EXPECT_EQ(recent.Items[0].AllowComments, 2);
    EXPECT_EQ(S(recent.Items[0].ProviderText), "x");
    EXPECT_EQ(recent.Items[1].Categories, QStringList{QStringLiteral("word")});
    EXPECT_EQ(recent.Items[1].TextList, QStringList{QStringLiteral("9")});
    EXPECT_EQ(recent.Items[1].AllowPings, 255);

    state_.blogsAnswer.Text2 = QStringLiteral("second");
    state_.blogsAnswer.Blogs = {{QStringLiteral("b1"),
                                 QStringLiteral("Tom&#39;s"),
                                 QStringLiteral("u1"),
                                 {QStringLiteral("t")},
                                 QStringLiteral("e")},
                                {QStringLiteral("b2"), QString(), QStringLiteral("u2"), {}, {}}};
    TVeyUIGetBlogListsResultRec blogs;
    Converter(Host())->CBAGetUsersBlogs(Host(), blogs);
    ASSERT_EQ(blogs.Blogs.size(), 2);
    EXPECT_EQ(S(blogs.Text2), "second");
    EXPECT_EQ(S(blogs.Blogs[0].BlogName), "Tom's");
    EXPECT_EQ(S(blogs.Blogs[0].FurtherText), "e");
    EXPECT_EQ(blogs.Blogs[0].Tags, QStringList{QStringLiteral("t")});
    EXPECT_EQ(S(blogs.Blogs[1].BlogName), "stored user");

    state_.categoriesAnswer.Categories = {
        {QStringLiteral("A"), {}, {}, QStringLiteral("1"), QStringLiteral("7"), 0},
        {QStringLiteral("B"), {}, {}, QStringLiteral("2"), QString(), 0}};
    TVeyUIGetBlogListCategoriesResultRec categories;
    Converter(Host())->CBAGetCategories(Host(), {}, categories);
    ASSERT_EQ(categories.Categories.size(), 2);
    EXPECT_EQ(S(categories.Categories[0].ParentId), "7");
    EXPECT_EQ(S(categories.Categories[1].ParentId), "0");
}

TEST_F(SiteProvider, MapperPublishesThroughTheProvider) {
    state_.newPostAnswer.PostId = QStringLiteral("42");
    TVeyHostRec host = Host();
    host.SetRule(VeyOp::NewPost, VeyApi::CBANewPost);
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    TVeyUINewPostInfoRec request;
    request.Title = QStringLiteral("Hello");
    TVeyUINewPostResultRec result;
    mapper->NewPost(request, 0, result, 0);
    EXPECT_TRUE(result.Status.Success) << S(result.Status.ErrorMessage);
    EXPECT_EQ(S(result.PostId), "42");
    EXPECT_EQ(S(state_.newPost.Post.Title), "Hello");
}

}  // namespace

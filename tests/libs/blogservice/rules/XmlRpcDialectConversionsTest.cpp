// The Blogger, LiveJournal, XOOPS, ping, pingback, hosted-service and
// MovableType-family conversions against the XML-RPC fakes.

#include "../../../support/fakes/FakeWebDiaryPeer.h"
#include "Support.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using TFake = TFakeXmlRpcPeer;

using FakeXmlRpc::Array;
using FakeXmlRpc::Bool;
using FakeXmlRpc::Int;
using FakeXmlRpc::Method;
using FakeXmlRpc::Params;
using FakeXmlRpc::Str;
using FakeXmlRpc::Struct;

QJsonObject Script(std::initializer_list<std::pair<const char*, QJsonObject>> answers) {
    QJsonObject byMethod;
    for (const auto& [method, reply] : answers)
        byMethod.insert(QLatin1String(method), QJsonArray{TFake::Answer(reply)});
    return QJsonObject{{QStringLiteral("answers"), byMethod}};
}

QString Text(const QJsonValue& tagged) {
    return tagged.toObject().value(QStringLiteral("string")).toString();
}

// ------------------------------------------------------------- Blogger

QJsonObject BloggerBlog(const char* name, const char* url) {
    return Struct({{"blogid", Str(QStringLiteral("1"))},
                   {"blogName", Str(QString::fromUtf8(name))},
                   {"blogname", Str(QString::fromUtf8(name))},
                   {"url", Str(QLatin1String(url))}});
}

TEST(BloggerConversions, BlogListRepairsByHostKind) {
    TFake fake(Script(
        {{"blogger.getUsersBlogs",
          Array({BloggerBlog("Tom&#039;s", "www.b.invalid/x"), BloggerBlog("", "/blog/7"),
                 BloggerBlog("N", "HTTPS://"), BloggerBlog("M", "http://e.invalid/blog/u/")})}}));
    struct Case {
        int32_t kind;
        int blog;
        const char* name;
        const char* url;
    };
    const Case cases[] = {
        {1, 0, "Tom's", "www.b.invalid/x"},
        {1, 1, "a&b", "/blog/7"},
        {1, 2, "N", ""},
        {1, 3, "M", "http://e.invalid/blog/u/"},
        {2008, 0, "Tom's", "http://www.b.invalid/x"},
        {2009, 1, "a&b", "http://127.0.0.1/blog/7"},
        {114, 3, "M", "http://e.invalid/u/"},
        {48, 0, "Tom's", "http://pages.invalid/user/a&amp;b"},
        {48, 2, "N", "http://pages.invalid/user/a&amp;b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " blog " << c.blog);
        TVeyHostRec host = HostOn(fake.Port(), c.kind);
        host.UserName = QStringLiteral("a&b");
        auto converter = ConverterFor(host);
        converter->SetKind48UserPageHost(QStringLiteral("pages.invalid"));
        TVeyUIGetBlogListsResultRec result;
        converter->BloggerGetUsersBlogs(host, result);
        ExpectSuccess(result.Status);
        ASSERT_EQ(result.Blogs.size(), 4);
        EXPECT_EQ(result.Blogs[c.blog].BlogName, QString::fromUtf8(c.name));
        EXPECT_EQ(result.Blogs[c.blog].URL, QLatin1String(c.url));
        EXPECT_TRUE(result.Blogs[c.blog].Tags.isEmpty());
    }
    EXPECT_EQ(Text(Params(fake.Calls().first()).at(0)), QStringLiteral("Tesmar Lumivo"));
}

TEST(BloggerConversions, NewPostsCarryTheirTitleInTheBodyUnlessTheKindSaysNo) {
    TFake fake(
        Script({{"blogger.newPost", Str(QStringLiteral("9"))}, {"blogger.editPost", Bool(true)}}));
    TVeyHostRec host = HostOn(fake.Port(), 2001);
    auto converter = ConverterFor(host);

    TVeyUINewPostInfoRec post;
    post.BlogId = QStringLiteral("3");
    post.Title = QStringLiteral("Hi & bye");
    post.Content = QStringLiteral("<p>Body</p>");
    post.Categories = {QStringLiteral("News"), QStringLiteral("Old")};
    post.CategoryIds = {QStringLiteral("4"), QStringLiteral("5")};
    post.PostStatus = 1;
    TVeyUINewPostResultRec result;
    converter->BloggerNewPost(host, post, result);
    ExpectSuccess(result.Status);
    EXPECT_EQ(result.PostId, QStringLiteral("9"));
    EXPECT_TRUE(result.Categories.isEmpty());
    EXPECT_TRUE(result.CategoryIds.isEmpty());
    QJsonArray params = Params(fake.Calls().last());
    ASSERT_EQ(params.size(), 6);
    EXPECT_EQ(Text(params[4]),
              QStringLiteral("<title>Hi & bye</title><br /><category>News</category><br />"
                             "<p>Body</p>"));
    EXPECT_EQ(params[5], Bool(false));

    TVeyUIEditPostInfoRec edit;
    edit.PostId = QStringLiteral("9");
    edit.Title = QStringLiteral("T");
    edit.Content = QStringLiteral("B");
    TVeyUIEditPostResultRec edited;
    converter->BloggerEditPost(host, edit, edited);
    ExpectSuccess(edited.Status);
    EXPECT_TRUE(edited.Done);
    params = Params(fake.Calls().last());
    EXPECT_EQ(Text(params[4]), QStringLiteral("<title>T</title><br />B"));
    EXPECT_EQ(params[5], Bool(true));

    converter->SetBloggerPlainContentKind(2001, true);
    converter->BloggerNewPost(host, post, result);
    EXPECT_EQ(Text(Params(fake.Calls().last())[4]), QStringLiteral("<p>Body</p>"));
    post.Title.clear();
    converter->SetBloggerPlainContentKind(2001, false);
    converter->BloggerNewPost(host, post, result);
    EXPECT_EQ(Text(Params(fake.Calls().last())[4]), QStringLiteral("<p>Body</p>"));
}

TEST(BloggerConversions, RecentPostsAndTemplatesFallBackToTheirDefaultNames) {
    TFake fake(Script(
        {{"blogger.getRecentPosts", Array({Struct({{"postid", Str(QStringLiteral("5"))},
                                                   {"userid", Str(QStringLiteral("u"))},
                                                   {"content", Str(QStringLiteral("Body"))}})})},
         {"blogger.getTemplate", Str(QStringLiteral("<html/>"))}}));
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);
    TVeyUIGetRecentPostsInfoRec recent;
    recent.BlogId = QStringLiteral("3");
    recent.Count = 4;
    TVeyUIGetRecentPostsResultRec posts;
    converter->BloggerGetRecentPosts(host, recent, posts);
    ExpectSuccess(posts.Status);
    ASSERT_EQ(posts.Items.size(), 1);
    EXPECT_EQ(posts.Items[0].Description, QStringLiteral("Body"));
    EXPECT_EQ(posts.Items[0].AllowPings, 255);

    TVeyUIGetTemplateResultRec page;
    TVeyUIGetTemplateInfoRec which;
    which.BlogId = QStringLiteral("3");
    converter->BloggerGetTemplate(host, which, page);
    ExpectSuccess(page.Status);
    ASSERT_EQ(page.Templates.size(), 1);
    EXPECT_EQ(page.Templates[0].Body, QStringLiteral("<html/>"));
    EXPECT_EQ(Text(Params(fake.Calls().last()).last()), QStringLiteral("main"));

    TVeyUISetTemplateResultRec set;
    converter->BloggerSetTemplate(host, {QStringLiteral("3"), {}}, set);
    EXPECT_FALSE(set.Status.Success);
    EXPECT_EQ(fake.Calls().size(), 2);
}

TEST(BloggerConversions, Blogger2CountReplacesTheFiltersNumberOnlyWhenSet) {
    TFake fake(Script({{"blogger2.getPosts", Array({})}}));
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);
    for (const auto& [count, expected] : {std::pair{0, 7}, std::pair{20, 20}}) {
        TVeyUIGetRecentPostsInfoRec request;
        request.BlogId = QStringLiteral("3");
        request.Count = count;
        request.Filters.NumberOfPosts = 7;
        TVeyUIGetRecentPostsResultRec result;
        converter->Blogger2GetPosts(host, request, result);
        ExpectSuccess(result.Status);
        const QJsonArray params = Params(fake.Calls().last());
        EXPECT_EQ(TFake::Member(params.last(), QStringLiteral("numOfPosts")), Int(expected))
            << count;
        EXPECT_EQ(TFake::Member(params.first(), QStringLiteral("appkey")),
                  Str(QStringLiteral("Tesmar Lumivo")));
    }
}

// --------------------------------------------------------- LiveJournal

QJsonObject LJScript() {
    QJsonObject script =
        Script({{"LJ.XMLRPC.postevent", Struct({{"itemid", Int(42)},
                                                {"anum", Int(1)},
                                                {"url", Str(QStringLiteral("http://j/42"))}})},
                {"LJ.XMLRPC.editevent", Struct({{"itemid", Int(42)}, {"anum", Int(1)}})},
                {"LJ.XMLRPC.getevents",
                 Struct({{"events",
                          Array({Struct({{"itemid", Int(42)},
                                         {"eventtime", Str(QStringLiteral("2010-01-02 03:04:05"))},
                                         {"subject", Str(QStringLiteral("S"))},
                                         {"event", Str(QStringLiteral("E"))},
                                         {"poster", Str(QStringLiteral("acc"))},
                                         {"url", Str(QStringLiteral("http://j/42"))}})})}})}});
    script.insert(QStringLiteral("lj_password"), QStringLiteral("secret"));
    return script;
}

QJsonObject LastEventStruct(const TFake& fake, const char* method) {
    const QJsonArray calls = fake.Calls();
    for (qsizetype i = calls.size() - 1; i >= 0; --i)
        if (Method(calls[i]) == QLatin1String(method))
            return Params(calls[i]).at(0).toObject();
    return {};
}

TEST(LiveJournalConversions, PostsSendTheirTimeAndSecurityAndReadBackTheItem) {
    TFake fake(LJScript());
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);
    for (const auto& [status, security] :
         {std::pair{uint8_t(0), "public"}, std::pair{uint8_t(1), "private"},
          std::pair{uint8_t(2), "private"}}) {
        TVeyUINewPostInfoRec post;
        post.Title = QStringLiteral("S");
        post.Content = QStringLiteral("E");
        post.PostStatus = status;
        const QDateTime before = QDateTime::currentDateTime();
        TVeyUINewPostResultRec result;
        converter->LJPostEvent(host, post, result);
        ExpectSuccess(result.Status);
        EXPECT_EQ(result.PostId, QStringLiteral("42"));
        EXPECT_EQ(result.Permalink, QStringLiteral("http://j/42"));
        const QJsonObject sent = LastEventStruct(fake, "LJ.XMLRPC.postevent");
        EXPECT_EQ(TFake::Member(sent, QStringLiteral("security")), Str(QLatin1String(security)));
        EXPECT_EQ(TFake::Member(sent, QStringLiteral("usejournal")), Str(QStringLiteral("acc")));
        EXPECT_EQ(TFake::Member(sent, QStringLiteral("lineendings")), Str(QStringLiteral("pc")));
        const int year = TFake::Member(sent, QStringLiteral("year")).value("int").toInt();
        const int day = TFake::Member(sent, QStringLiteral("day")).value("int").toInt();
        // The current time, taken around the call.
        EXPECT_TRUE(year == before.date().year() || year == QDate::currentDate().year());
        EXPECT_TRUE(day == before.date().day() || day == QDate::currentDate().day());
    }

    TVeyUIGetPostResultRec one;
    converter->LJGetEvent(host, {QString(), QStringLiteral("42"), QString(), 1}, one);
    ExpectSuccess(one.Status);
    EXPECT_EQ(QDateTimeFromDateTime(one.DateCreated), QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(one.Title, QStringLiteral("S"));
    EXPECT_EQ(one.PostStatus, 1);
    const QJsonObject asked = LastEventStruct(fake, "LJ.XMLRPC.getevents");
    EXPECT_EQ(TFake::Member(asked, QStringLiteral("selecttype")), Str(QStringLiteral("one")));
    EXPECT_EQ(TFake::Member(asked, QStringLiteral("itemid")), Int(42));

    TVeyUIDeletePostResultRec deleted;
    TVeyUIDeletePostInfoRec gone;
    gone.PostId = QStringLiteral("42");
    converter->LJDeleteEvent(host, gone, deleted);
    ExpectSuccess(deleted.Status);
    EXPECT_TRUE(deleted.Done);
    const QJsonObject edit = LastEventStruct(fake, "LJ.XMLRPC.editevent");
    EXPECT_EQ(TFake::Member(edit, QStringLiteral("event")), Str(QString()));
    EXPECT_EQ(TFake::Member(edit, QStringLiteral("itemid")), Int(42));
}

TEST(LiveJournalConversions, AnItemIdThatIsNoNumberSendsNothing) {
    TFake fake(LJScript());
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);
    TVeyUIDeletePostResultRec deleted;
    TVeyUIDeletePostInfoRec gone;
    gone.PostId = QStringLiteral("4x");
    EXPECT_THROW(converter->LJDeleteEvent(host, gone, deleted), EConvertError);
    EXPECT_TRUE(fake.Calls().isEmpty());
}

TEST(LiveJournalConversions, TheLoginIsTheAccountsOneBlog) {
    QJsonObject script = LJScript();
    QJsonObject answers = script.value(QStringLiteral("answers")).toObject();
    answers.insert(QStringLiteral("LJ.XMLRPC.login"),
                   QJsonArray{TFake::Answer(Struct({{"fullname", Str(QStringLiteral("Ann"))},
                                                    {"friendgroups", Array({})},
                                                    {"userid", Int(42)}}))});
    script.insert(QStringLiteral("answers"), answers);
    TFake fake(script);
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);
    TVeyUIGetBlogListsResultRec result;
    converter->LJLoginBlogList(host, result);
    ExpectSuccess(result.Status);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(result.Blogs[0].BlogId, QStringLiteral("acc"));
    EXPECT_EQ(result.Blogs[0].BlogName, QStringLiteral("acc"));
}

// ------------------------------------------------------- XOOPS and pings

TEST(XoopsConversions, OnlyTheFirstCategoryIsSentAndReturned) {
    TFake fake(Script(
        {{"xoops.newPost", Str(QStringLiteral("11"))},
         {"xoops.getCategories", Array({Struct({{"categoryId", Str(QStringLiteral("2"))},
                                                {"categoryName", Str(QStringLiteral("Trips"))},
                                                {"categoryPid", Str(QStringLiteral("1"))}})})}}));
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);
    struct Case {
        TVeyStringArray categories;
        TVeyStringArray ids;
        const char* sent;
    };
    for (const Case& c : {Case{{}, {}, ""}, Case{{QStringLiteral("A"), QStringLiteral("B")},
                                                 {QStringLiteral("1"), QStringLiteral("2")},
                                                 "A"}}) {
        TVeyUINewPostInfoRec post;
        post.Categories = c.categories;
        post.CategoryIds = c.ids;
        post.Description = QStringLiteral("home");
        post.MoreText = QStringLiteral("more");
        TVeyUINewPostResultRec result;
        converter->XoopsNewPost(host, post, result);
        ExpectSuccess(result.Status);
        EXPECT_EQ(result.PostId, QStringLiteral("11"));
        const QJsonArray params = Params(fake.Calls().last());
        EXPECT_EQ(TFake::Member(params[3], QStringLiteral("categories")),
                  Str(QLatin1String(c.sent)));
        EXPECT_EQ(TFake::Member(params[3], QStringLiteral("hometext")),
                  Str(QStringLiteral("home")));
        EXPECT_EQ(result.Categories, c.categories.mid(0, 1));
        EXPECT_EQ(result.CategoryIds, c.ids.mid(0, 1));
    }
    TVeyUIGetBlogListCategoriesResultRec categories;
    converter->XoopsGetCategories(host, {QStringLiteral("1"), QString()}, categories);
    ExpectSuccess(categories.Status);
    ASSERT_EQ(categories.Categories.size(), 1);
    EXPECT_EQ(categories.Categories[0].ParentId, QStringLiteral("0"));
}

TEST(PingConversions, EmptyFieldsGetTheirDefaultsAndOneDomainIsInverted) {
    TFake fake(Script({{"weblogUpdates.ping", Struct({{"flerror", Bool(true)},
                                                      {"message", Str(QStringLiteral("no"))}})}}));
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);
    TVeyUIWeblogUpdatesPingInfoRec ping;
    ping.BlogName = QStringLiteral("B");
    ping.BlogURL = QStringLiteral("http://b.invalid/");
    TVeyUIWeblogUpdatesPingResultRec result;
    converter->WeblogUpdatesPing(host, ping, result);
    ExpectSuccess(result.Status);
    EXPECT_FALSE(result.Accepted);
    EXPECT_EQ(result.Message, QStringLiteral("no"));
    const QJsonArray params = Params(fake.Calls().last());
    ASSERT_GE(params.size(), 3);
    EXPECT_EQ(params[2], Str(QStringLiteral("http://b.invalid/")));
    EXPECT_EQ(params.last(), Str(QStringLiteral("none")));

    converter->SetInvertedPingDomain(QStringLiteral("127.0.0"));
    converter->WeblogUpdatesPing(host, ping, result);
    EXPECT_TRUE(result.Accepted);
    converter->SetInvertedPingDomain(QStringLiteral("ping.invalid"));
    converter->WeblogUpdatesPing(host, ping, result);
    EXPECT_FALSE(result.Accepted);
}

TEST(PingBackConversion, TheServerAddressIsParsedAsAnAddress) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int32_t port;
        const char* path;
        bool ssl;
    };
    const Case cases[] = {
        {"HTTPS://Blog.Example.ORG/XmlRpc.php", true, "blog.example.org", 443, "/XmlRpc.php", true},
        {"http://b.example:8080/x/Y?A=1", true, "b.example", 8080, "/x/Y?A=1", false},
        {"b.example/go/http://c.example/", true, "b.example", 80, "/go/http://c.example/", false},
        {"http:\\\\b.example\\rpc", true, "b.example", 80, "/rpc", false},
        {"https://b.example", true, "b.example", 443, "/", true},
        {"http:///rpc", false, "", 0, "", false},
        {"http://b.example:port/", false, "", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        TVeyBlogRec blog;
        ASSERT_EQ(TVeyConvertBlogApi::ParsePingBackURL(QLatin1String(c.url), blog), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(blog.HostName, QLatin1String(c.host));
        EXPECT_EQ(blog.Port, c.port);
        EXPECT_EQ(blog.Path, QLatin1String(c.path));
        EXPECT_EQ(blog.SSL, c.ssl);
    }
}

TEST(PingBackConversion, ThePeersServerIsReachedOnItsOwnPort) {
    TFake fake(Script({{"pingback.ping", Str(QStringLiteral("Thanks"))}}));
    TVeyHostRec host = HostOn(1);
    auto converter = ConverterFor(host);
    TVeyUIPostPingBackResultRec result;
    converter->PostPingBackTo(
        QStringLiteral("HTTP://127.0.0.1:%1/XmlRpc").arg(fake.Port()),
        {QStringLiteral("http://a.invalid/1"), QStringLiteral("http://b.invalid/2"), QString()},
        result);
    ExpectSuccess(result.Status);
    EXPECT_TRUE(result.Accepted);
    EXPECT_EQ(result.Message, QStringLiteral("Thanks"));
    ASSERT_EQ(fake.Calls().size(), 1);
    EXPECT_EQ(Params(fake.Calls().first()).at(1), Str(QStringLiteral("http://b.invalid/2")));

    converter->PostPingBackTo(QStringLiteral("http:///"), {}, result);
    EXPECT_FALSE(result.Status.Success);
    EXPECT_EQ(fake.Calls().size(), 1);
}

// ----------------------------------------------- the MovableType family

TEST(MovableTypeFamily, EveryConversionAnswersNotSupportedAndSendsNothing) {
    TTestHttpServer server;
    server.On("POST", "/xmlrpc.php", TTestReply::Of(200, Answer("<string>1</string>"), "text/xml"));
    const TVeyHostRec host = LoopbackHost(server);
    auto converter = ConverterFor(host);
    const auto expect128 = [](const TVeyExecutionStatusRec& status) {
        EXPECT_FALSE(status.Success);
        EXPECT_EQ(status.ErrorCode, VeyErrorCodeUnsupported);
    };
    TVeyUIGetBlogListsResultRec blogs;
    converter->MTGetUsersBlogs(host, blogs);
    expect128(blogs.Status);
    TVeyUIGetRecentPostsResultRec recent;
    converter->MTGetRecentPosts(host, {}, recent);
    expect128(recent.Status);
    TVeyUINewPostResultRec created;
    converter->MTNewPost(host, {}, created);
    expect128(created.Status);
    TVeyUIEditPostResultRec edited;
    converter->MTEditPost(host, {}, edited);
    expect128(edited.Status);
    EXPECT_FALSE(edited.Done);
    TVeyUIDeletePostResultRec deleted;
    converter->MTDeletePost(host, {}, deleted);
    expect128(deleted.Status);
    TVeyUIGetPostResultRec post;
    converter->MTGetPost(host, {}, post);
    expect128(post.Status);
    TVeyUIUploadMediaResultRec media;
    converter->MTNewMediaObject(host, {}, media);
    expect128(media.Status);
    TVeyUIGetBlogListCategoriesResultRec categories;
    converter->MTGetCategories(host, {}, categories);
    expect128(categories.Status);
    EXPECT_TRUE(server.Requests().empty());
}

// --------------------------------------------------- hosted web diary

QString LowerSHA1(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");

TEST(WebDiaryConversions, SignUpTextsReachTheWireEscapedTwiceUnlessTurnedOff) {
    TTestHttpServer server;
    server.On("POST", "/xmlrpc.php",
              TTestReply::Of(200,
                             Answer("<struct><member><name>status</name><value><int>1</int>"
                                    "</value></member><member><name>usernameMsg</name><value>"
                                    "</value></member><member><name>emailMsg</name><value>"
                                    "</value></member><member><name>userURL</name><value>u"
                                    "</value></member><member><name>userID</name><value>7"
                                    "</value></member><member><name>blognameMsg</name><value>"
                                    "</value></member><member><name>blogtitleMsg</name><value>"
                                    "</value></member><member><name>errorMsg</name><value>"
                                    "</value></member><member><name>blogID</name><value>8"
                                    "</value></member></struct>"),
                             "text/xml"));
    const TVeyHostRec host = LoopbackHost(server);
    auto converter = ConverterFor(host);
    converter->SetTextDigest(&LowerSHA1);
    TVeyUISignUpResultRec signedUp;
    converter->SignUp(host,
                      {QStringLiteral("a&b"), QStringLiteral("p"), QStringLiteral("e"),
                       QStringLiteral("n"), kKey, 0},
                      signedUp);
    ExpectSuccess(signedUp.Status);
    EXPECT_EQ(signedUp.Answer.UserID, QStringLiteral("7"));
    std::string body = server.LastRequest().body;
    EXPECT_NE(body.find(">a&amp;amp;b<"), std::string::npos) << body;
    // The client signs what it is given: the escaped texts.
    EXPECT_NE(body.find(LowerSHA1(QStringLiteral("a&amp;bpen") + kKey).toStdString()),
              std::string::npos);

    converter->SetSignUpTextsEscapedTwice(false);
    converter->SignUp(host,
                      {QStringLiteral("a&b"), QStringLiteral("p"), QStringLiteral("e"),
                       QStringLiteral("n"), kKey, 0},
                      signedUp);
    body = server.LastRequest().body;
    EXPECT_NE(body.find(">a&amp;b<"), std::string::npos) << body;

    TVeyUICreateBlogResultRec blog;
    converter->CreateBlog(
        host, {QStringLiteral("x&y"), QStringLiteral("t"), QString(), QString(), 1, kKey}, blog);
    ExpectSuccess(blog.Status);
    EXPECT_EQ(blog.Answer.BlogID, QStringLiteral("8"));
    body = server.LastRequest().body;
    EXPECT_NE(body.find(">x&amp;y<"), std::string::npos) << body;
    EXPECT_EQ(body.find("&amp;amp;"), std::string::npos) << body;
}

QJsonObject WebDiaryScript() {
    const auto category = [](const char* title, const char* id) {
        return Struct({{"title", Str(QLatin1String(title))},
                       {"description", Str(QStringLiteral("d"))},
                       {"htmlUrl", Str(QStringLiteral("h"))},
                       {"rssUrl", Str(QStringLiteral("r"))},
                       {"categoryid", Str(QLatin1String(id))}});
    };
    const auto tag = [](const char* name) {
        return Struct({{"tagname", Str(QLatin1String(name))},
                       {"htmlUrl", Str(QStringLiteral("h"))},
                       {"tagid", Str(QLatin1String(name))}});
    };
    return QJsonObject{
        {QStringLiteral("accounts"),
         QJsonObject{{QStringLiteral("acc"),
                      QJsonObject{{QStringLiteral("password"), QStringLiteral("secret")},
                                  {QStringLiteral("has_blog"), 1}}}}},
        {QStringLiteral("categories"),
         Array({Struct({{"type", Str(QStringLiteral("category"))},
                        {"items",
                         Array({category("All", "0"), category("A", "1"), category("B", "2")})}}),
                Struct({{"type", Str(QStringLiteral("tag"))},
                        {"items", Array({tag("x"), tag("y"), tag("z")})}})})},
        {QStringLiteral("alerts"), Array({Struct({{"msg", Str(QStringLiteral("m"))},
                                                  {"url", Str(QStringLiteral("u"))},
                                                  {"pos", Int(1)},
                                                  {"type", Int(0)},
                                                  {"color1", Int(1)},
                                                  {"color2", Int(2)},
                                                  {"width", Int(3)}})})},
        {QStringLiteral("posts"),
         QJsonObject{{QStringLiteral("5"), Struct({{"postid", Str(QStringLiteral("5"))},
                                                   {"permaLink", Str(QStringLiteral("http://p/5"))},
                                                   {"mt_keywords", Str(QStringLiteral("k"))}})}}}};
}

TEST(WebDiaryConversions, AccountCategoriesAlertsAndPosts) {
    TFakeWebDiaryPeer fake(WebDiaryScript());
    TVeyHostRec host = HostOn(fake.Port());
    host.HostId = 88;
    auto converter = ConverterFor(host);

    TVeyUIGetAlertCountResultRec alerts;
    converter->SorvellGetAlertCount(host, {3, 4}, alerts);
    ExpectSuccess(alerts.Status);
    EXPECT_EQ(alerts.Count, 1);
    EXPECT_EQ(Method(fake.LastCall()), QStringLiteral("lumivo.sns.getAlert"));
    EXPECT_EQ(Params(fake.LastCall()).size(), 4);

    TVeyUIGetUserInfoResultRec info;
    converter->LumivoGetUserInfo(host, {}, info);
    ExpectSuccess(info.Status);
    EXPECT_EQ(info.HasBlog, 1);
    converter->SorvellGetUserInfo(host, {}, info);
    ExpectSuccess(info.Status);
    EXPECT_EQ(info.AccountText, QStringLiteral("acc"));

    TVeyUIGetBlogListCategoriesResultRec categories;
    converter->LumivoGetCategories(host, {QStringLiteral("1"), QString()}, categories);
    ExpectSuccess(categories.Status);
    ASSERT_EQ(categories.Categories.size(), 2);
    EXPECT_EQ(categories.Categories[0].CategoryName, QStringLiteral("A"));
    EXPECT_EQ(categories.Categories[1].ParentId, QStringLiteral("0"));
    EXPECT_EQ(categories.Tags.size(), 3);

    TVeyUIGetPostResultRec post;
    post.Categories = {QStringLiteral("kept")};
    converter->SorvellGetPost(host, {QString(), QStringLiteral("5"), QString(), 2}, post);
    ExpectSuccess(post.Status);
    EXPECT_EQ(post.Categories, TVeyStringArray{QStringLiteral("kept")});
    EXPECT_EQ(post.Permalink, QStringLiteral("http://p/5"));
    EXPECT_EQ(post.PostStatus, 2);

    TVeyUIGetFirstAlertResultRec first;
    converter->SorvellGetFirstAlert(host, first);
    ExpectSuccess(first.Status);
    EXPECT_EQ(first.Message, QStringLiteral("first"));

    host.Password = QStringLiteral("wrong");
    converter->LumivoGetUserInfo(host, {}, info);
    EXPECT_FALSE(info.Status.Success);
}

}  // namespace

namespace {

// ----------------------------------------------- WordPress blog list

QJsonObject WPBlog(const char* id, const char* name, const QString& xmlrpc) {
    return Struct({{"blogid", Str(QLatin1String(id))},
                   {"blogname", Str(QString::fromUtf8(name))},
                   {"url", Str(QStringLiteral("http://b.invalid/"))},
                   {"isAdmin", Bool(true)},
                   {"xmlrpc", Str(xmlrpc)}});
}

QJsonObject WPTag(const QString& name) {
    return Struct({{"tag_id", Str(QStringLiteral("1"))},
                   {"name", Str(name)},
                   {"count", Int(1)},
                   {"slug", Str(name)},
                   {"html_url", Str(QStringLiteral("h"))},
                   {"rss_url", Str(QStringLiteral("r"))}});
}

QJsonObject TagServer(const QString& tag) {
    return Script(
        {{"wp.getTags", Array({WPTag(tag)})},
         {"wp.getPageTemplates", Struct({{"Full width", Str(QStringLiteral("full.php"))}})}});
}

QList<QString> MethodsOf(const TFake& fake) {
    QList<QString> methods;
    for (const QJsonValue& call : fake.Calls())
        methods.append(Method(call));
    return methods;
}

TEST(WordPressBlogList, ABlogsOwnAddressIsFollowedOnlyOnTheAccountsHost) {
    TFake other(TagServer(QStringLiteral("other")));
    const QString sameHost = QStringLiteral("http://127.0.0.1:%1/wp/xmlrpc.php").arg(other.Port());
    const QString elsewhere = QStringLiteral("http://127.0.0.2:%1/xmlrpc.php").arg(other.Port());
    QJsonObject script = TagServer(QStringLiteral("account"));
    QJsonObject answers = script.value(QStringLiteral("answers")).toObject();
    answers.insert(QStringLiteral("wp.getUsersBlogs"),
                   QJsonArray{TFake::Answer(Array({WPBlog("1", "Ann&#039;s", sameHost),
                                                   WPBlog("2", "Bo &amp; Co", elsewhere),
                                                   WPBlog("3", "C", QString())}))});
    script.insert(QStringLiteral("answers"), answers);
    TFake account(script);

    TVeyHostRec host = HostOn(account.Port(), 2001);
    auto converter = ConverterFor(host);
    TVeyUIGetBlogListsResultRec result;
    converter->WPGetUsersBlogs(host, result);
    ExpectSuccess(result.Status);
    ASSERT_EQ(result.Blogs.size(), 3);
    EXPECT_EQ(result.Blogs[0].BlogName, QStringLiteral("Ann's"));
    EXPECT_EQ(result.Blogs[1].BlogName, QStringLiteral("Bo & Co"));
    EXPECT_EQ(result.Blogs[0].Tags, TVeyStringArray{QStringLiteral("other")});
    EXPECT_EQ(result.Blogs[1].Tags, TVeyStringArray{QStringLiteral("account")});
    EXPECT_EQ(result.Blogs[2].Tags, TVeyStringArray{QStringLiteral("account")});
    ASSERT_EQ(result.Blogs[0].PageTemplates.size(), 1);
    EXPECT_EQ(result.Blogs[0].PageTemplates[0].ServerTemplateId, QStringLiteral("full.php"));
    EXPECT_EQ(result.Blogs[0].PageTemplates[0].Description, QStringLiteral("Full width"));
    EXPECT_EQ(MethodsOf(other), (QList<QString>{QStringLiteral("wp.getTags"),
                                                QStringLiteral("wp.getPageTemplates")}));
    EXPECT_EQ(MethodsOf(account).count(QStringLiteral("wp.getTags")), 2);
}

TEST(WordPressBlogList, TheRuleForABlogsOwnAddress) {
    struct Case {
        const char* account;
        bool ssl;
        const char* url;
        bool follow;
    };
    const Case cases[] = {
        {"blog.example", false, "http://blog.example:8080/xmlrpc.php", true},
        {"blog.example", false, "https://a.blog.example/xmlrpc.php", true},
        {"Blog.Example", true, "https://BLOG.example/x.php", true},
        {"blog.example", true, "http://blog.example/xmlrpc.php", false},
        {"blog.example", false, "http://evilblog.example/xmlrpc.php", false},
        {"blog.example", false, "http://blog.example.evil.invalid/xmlrpc.php", false},
        {"blog.example", false, "ftp://blog.example/xmlrpc.php", false},
        {"127.0.0.1", false, "http://127.0.0.2/xmlrpc.php", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        TVeyHostRec host;
        SetHostEndPoints(
            QStringLiteral("%1://%2/xmlrpc.php")
                .arg(QLatin1String(c.ssl ? "https" : "http"), QLatin1String(c.account)),
            host.HostName, host.EndPoints);
        QString why;
        EXPECT_EQ(TVeyConvertBlogApi::MayFollowBlogEndPoint(host, QLatin1String(c.url), why),
                  c.follow);
        EXPECT_EQ(why.isEmpty(), c.follow);
    }
}

}  // namespace

namespace {

// ------------------------------------------------ WordPress comments

const QDateTime kSinceUtc(QDate(2020, 1, 1), QTime(12, 0), QTimeZone::utc());

QJsonObject WPComment(int id, int minutesAfterSince) {
    const QString when =
        kSinceUtc.addSecs(60 * minutesAfterSince).toString(QStringLiteral("yyyyMMddTHH:mm:ss"));
    return Struct({{"date_created_gmt", TFake::Value("dateTime", when)},
                   {"user_id", Str(QStringLiteral("0"))},
                   {"comment_id", Str(QString::number(id))},
                   {"parent", Str(QStringLiteral("0"))},
                   {"status", Str(QStringLiteral("approve"))},
                   {"content", Str(QStringLiteral("c"))},
                   {"link", Str(QStringLiteral("l"))},
                   {"post_id", Str(QStringLiteral("1"))},
                   {"post_title", Str(QStringLiteral("t"))},
                   {"author", Str(QStringLiteral("a"))},
                   {"author_url", Str(QString())},
                   {"author_email", Str(QString())},
                   {"author_ip", Str(QString())}});
}

// n comments, the first id given, all later than since unless an older one
// sits at position olderAt (0: at since itself).
QJsonObject CommentPage(int first, int n, int olderAt = -1, int olderBy = 1) {
    QList<QJsonObject> page;
    for (int i = 0; i < n; ++i)
        page.append(WPComment(first + i, i == olderAt ? -olderBy : 5 + i));
    return Array(page);
}

TEST(WordPressComments, TheNewerOnlyDownloadFollowsFullPagesUntilAnOlderComment) {
    struct Case {
        const char* name;
        int32_t count;
        QList<QJsonObject> pages;
        bool newerOnly;
        qsizetype comments;
        qsizetype calls;
    };
    const Case cases[] = {
        {"three pages",
         20,
         {CommentPage(1, 20), CommentPage(21, 10), CommentPage(31, 10, 3)},
         true,
         33,
         3},
        {"a short first page", 20, {CommentPage(1, 5), CommentPage(6, 10)}, true, 5, 1},
        {"a comment at since", 20, {CommentPage(1, 3, 1, 0)}, true, 1, 1},
        {"everything", 3, {CommentPage(1, 3, 1, 9)}, false, 3, 1},
        {"a short later page",
         2,
         {CommentPage(1, 2), CommentPage(3, 4), CommentPage(7, 10)},
         true,
         6,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray replies;
        for (const QJsonObject& page : c.pages)
            replies.append(TFake::Answer(page));
        TFake fake(QJsonObject{
            {QStringLiteral("answers"), QJsonObject{{QStringLiteral("wp.getComments"), replies}}}});
        const TVeyHostRec host = HostOn(fake.Port(), 2001);
        auto converter = ConverterFor(host);
        TJebWPCommentDetailArray comments;
        TVeyExecutionStatusRec status;
        converter->DownloadWPComments(host, QStringLiteral("1"), 1, c.count,
                                      DateTimeFromQDateTime(kSinceUtc.toLocalTime()), c.newerOnly,
                                      comments, status);
        ExpectSuccess(status);
        EXPECT_EQ(comments.size(), c.comments);
        const QJsonArray calls = fake.Calls();
        ASSERT_EQ(calls.size(), c.calls);
        for (qsizetype i = 1; i < calls.size(); ++i) {
            const QJsonValue filter = Params(calls[i]).last();
            EXPECT_EQ(TFake::Member(filter, QStringLiteral("number")), Int(10));
            EXPECT_EQ(TFake::Member(filter, QStringLiteral("offset")),
                      Int(int(c.count + 10 * (i - 1))));
        }
    }
}

TEST(WordPressComments, ThePageLimitEndsTheDownloadWithAFailureThatKeepsTheComments) {
    TFake fake(Script({{"wp.getComments", CommentPage(1, 10)}}));
    const TVeyHostRec host = HostOn(fake.Port(), 2001);
    auto converter = ConverterFor(host);
    TJebWPCommentDetailArray comments;
    TVeyExecutionStatusRec status;
    converter->DownloadWPComments(host, QStringLiteral("1"), 1, 10,
                                  DateTimeFromQDateTime(kSinceUtc.toLocalTime()), true, comments,
                                  status);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorMessage, QStringLiteral("WPGetComments Circle Count: 501"));
    EXPECT_EQ(comments.size(), 10 + 500 * 10);
    EXPECT_EQ(fake.Calls().size(), 501);
}

}  // namespace

namespace {

// ------------------------------------------------------------ OBlog

TEST(OBlogConversions, ANewPostCarriesTheOBlogMembersAndHost1010BuildsItsPermalink) {
    TFake fake(Script({{"metaWeblog.newPost", Str(QStringLiteral("77"))},
                       {"metaWeblog.getCategories2",
                        Array({Struct({{"categoryid", Str(QStringLiteral("4"))},
                                       {"title", Str(QStringLiteral("Trips"))},
                                       {"categoryName", Str(QStringLiteral("Trips"))},
                                       {"description", Str(QStringLiteral("d"))}})})}}));
    TVeyHostRec host = HostOn(fake.Port(), 101);
    host.HostId = 1010;
    host.BlogURL = QStringLiteral("http://o.invalid/blog/index.html");
    auto converter = ConverterFor(host);
    TVeyUINewPostInfoRec post;
    post.BlogId = QStringLiteral("1");
    post.Title = QStringLiteral("T");
    post.Description = QStringLiteral("D");
    post.Keywords = QStringLiteral("k1,k2");
    post.Excerpt = QStringLiteral("short");
    post.Categories = {QStringLiteral("Trips")};
    post.CategoryIds = {QStringLiteral("4")};
    post.TrackbackURLs = {QStringLiteral("http://t.invalid/1"),
                          QStringLiteral("http://t.invalid/2")};
    TVeyUINewPostResultRec result;
    converter->OBlogNewPost(host, post, result);
    ExpectSuccess(result.Status);
    EXPECT_EQ(result.PostId, QStringLiteral("77"));
    EXPECT_EQ(result.Permalink, QStringLiteral("http://o.invalid/blog/archives/%1/77.html")
                                    .arg(QDate::currentDate().year()));
    EXPECT_EQ(result.CategoryIds, post.CategoryIds);
    const QJsonArray params = Params(fake.Calls().last());
    ASSERT_EQ(params.size(), 5);
    const QString sent = QString::fromUtf8(QJsonDocument(params[3].toObject()).toJson());
    for (const char* text : {"k1,k2", "short", "http://t.invalid/1"})
        EXPECT_TRUE(sent.contains(QLatin1String(text))) << text;

    TVeyUIGetBlogListCategoriesResultRec categories;
    converter->OBlogGetCategories(host, {QStringLiteral("1"), QString()}, categories);
    ExpectSuccess(categories.Status);
    ASSERT_EQ(categories.Categories.size(), 1);
    EXPECT_EQ(categories.Categories[0].CategoryId, QStringLiteral("4"));
    EXPECT_EQ(categories.Categories[0].ParentId, QStringLiteral("0"));
}

TEST(XoopsConversions, PostsReadTheirHomeAndMoreTextsAndB2CategoriesSitAtTheTop) {
    const QJsonObject xoopsPost = Struct(
        {{"postid", Str(QStringLiteral("3"))},
         {"title", Str(QStringLiteral("T"))},
         {"userid", Str(QStringLiteral("u"))},
         {"description", Str(QStringLiteral("<hometext>H</hometext><moretext>M</moretext>"))}});
    TFake fake(Script(
        {{"xoops.getPost", xoopsPost},
         {"xoops.getRecentPosts", Array({xoopsPost})},
         {"b2.getCategories", Array({Struct({{"categoryID", Str(QStringLiteral("5"))},
                                             {"categoryName", Str(QStringLiteral("N"))}})})}}));
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);
    TVeyUIGetPostResultRec post;
    converter->XoopsGetPost(host, {QString(), QStringLiteral("3"), QString(), 2}, post);
    ExpectSuccess(post.Status);
    EXPECT_EQ(post.Description, QStringLiteral("H"));
    EXPECT_EQ(post.MoreText, QStringLiteral("M"));
    EXPECT_EQ(post.PostStatus, 2);
    EXPECT_EQ(post.AllowComments, 255);
    TVeyUIGetRecentPostsInfoRec recentRequest;
    recentRequest.Count = 5;
    TVeyUIGetRecentPostsResultRec recent;
    converter->XoopsGetRecentPosts(host, recentRequest, recent);
    ExpectSuccess(recent.Status);
    ASSERT_EQ(recent.Items.size(), 1);
    EXPECT_EQ(recent.Items[0].PostId, QStringLiteral("3"));
    EXPECT_EQ(recent.Items[0].MoreText, QStringLiteral("M"));
    TVeyUIGetBlogListCategoriesResultRec categories;
    converter->B2GetCategories(host, {QStringLiteral("1"), QString()}, categories);
    ExpectSuccess(categories.Status);
    ASSERT_EQ(categories.Categories.size(), 1);
    EXPECT_EQ(categories.Categories[0].CategoryId, QStringLiteral("5"));
    EXPECT_EQ(categories.Categories[0].ParentId, QStringLiteral("0"));
}

}  // namespace

namespace {

TEST(WordPressBlogList, ACancelKeepsTheBlogsAndAsksNoFurther) {
    TTestHttpServer server;
    IPtr<TVeyConvertBlogApi> converter;
    const std::string blog =
        "<struct><member><name>blogid</name><value>%ID%</value></member>"
        "<member><name>blogname</name><value>B</value></member>"
        "<member><name>url</name><value>http://b.invalid/</value></member>"
        "<member><name>isAdmin</name><value><boolean>1</boolean></value>"
        "</member><member><name>xmlrpc</name><value></value></member></struct>";
    const auto withId = [&](const char* id) {
        return std::regex_replace(blog, std::regex("%ID%"), id);
    };
    server.On("POST", "/xmlrpc.php", [&](const TTestRequest& request) {
        const std::string method = MethodOf(request);
        if (method == "wp.getUsersBlogs")
            return TTestReply::Of(200,
                                  Answer("<array><data><value>" + withId("1") + "</value><value>" +
                                         withId("2") + "</value></data></array>"),
                                  "text/xml");
        // The user cancels while the first tags are asked for.
        converter->Cancel();
        return TTestReply::Of(200, Answer("<array><data></data></array>"), "text/xml");
    });
    const TVeyHostRec host = LoopbackHost(server);
    converter = ConverterFor(host);
    TVeyUIGetBlogListsResultRec result;
    converter->WPGetUsersBlogs(host, result);
    ExpectSuccess(result.Status);
    ASSERT_EQ(result.Blogs.size(), 2);
    EXPECT_EQ(result.Blogs[1].BlogId, QStringLiteral("2"));
    EXPECT_TRUE(result.Blogs[1].Tags.isEmpty());
    EXPECT_TRUE(result.Blogs[1].PageTemplates.isEmpty());
    EXPECT_EQ(server.Requests().size(), 2u);
}

}  // namespace

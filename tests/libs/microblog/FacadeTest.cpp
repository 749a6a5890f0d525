// The micro-blog facade: the protocol per service type, what it hands down
// before each operation, its status, a cancel from another thread, single
// downloads, and the facade as Quisset.so hands it out.

#include "../../support/TestHttpServer.h"
#include "../../support/fakes/FakeMicroBlogService.h"
#include "JebMicroBlogApi.h"
#include "KibLibraryLoader.h"
#include "KibMicroBlogGeneralApi.h"
#include "KibMicroBlogOAuthApi.h"
#include "OAuthSupport.h"
#include "ProcessThreads.h"
#include "Registry.h"
#include "Support.h"
#include "TestCoreApp.h"
#include "TestPaths.h"
#include "TestWait.h"
#include "VeyMicroBlogManagerIntf.h"
#include "VeyMicroBlogMapperIntf.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <map>
#include <mutex>

using namespace MicroBlogTest;

namespace {

class Facade : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBrackel(); }
};

QJsonObject FacadeScript(int service, const QJsonArray& faults = {}) {
    QJsonArray statuses;
    for (int i = 3; i >= 1; --i)
        statuses.append(QJsonObject{{"id", QString::number(i)},
                                    {"user", "bob"},
                                    {"text", QStringLiteral("<b>%1</b> http://x.test/%1").arg(i)},
                                    {"created", 1300000000 + i}});
    return QJsonObject{{"service", service},
                       {"accounts", QJsonObject{{"Aladdin", "open sesame"}}},
                       {"statuses", statuses},
                       {"friends", QJsonObject{{"Aladdin", QJsonArray{"bob", "carol"}}}},
                       {"faults", faults}};
}

TJebMBMicroBlogGetFriendsStatusRec Timeline(const TFakeMicroBlogService& fake,
                                            const QString& query = QStringLiteral("?page=%d")) {
    TJebMBMicroBlogGetFriendsStatusRec request;
    request.UserName = "Aladdin";
    request.Password = "open sesame";
    request.Url = fake.Url("/statuses/friends_timeline.xml" + query);
    return request;
}

TEST_F(Facade, ChoosesTheProtocolByServiceType) {
    const struct {
        int32_t type;
        bool basic;
    } cases[] = {{1, false},  {2, true},  {3, false}, {7, true}, {8, false}, {10, false},
                 {13, false}, {14, true}, {15, true}, {0, true}, {-1, true}};
    for (const auto& c : cases) {
        auto facade = MakeInterfaced<TJebMicroBlogApi>();
        facade->SetServiceType(c.type);
        ASSERT_NE(facade->Implementation(), nullptr);
        EXPECT_EQ(dynamic_cast<TKibMicroBlogGeneralApi*>(facade->Implementation()) != nullptr,
                  c.basic)
            << c.type;
        EXPECT_EQ(dynamic_cast<TKibMicroBlogOAuthApi*>(facade->Implementation()) != nullptr,
                  !c.basic)
            << c.type;
        if (c.basic)
            continue;
        // With no token host configured the sign-in fails rather than succeed empty.
        // The service's public hosts are the defaults: none of them here.
        TKibMicroBlogServiceSettings none = MicroBlogServiceSettings(c.type);
        none.ApiHost.Host.clear();
        none.UploadHost.Host.clear();
        none.TokenHost.Host.clear();
        const TScopedServiceSettings unconfigured(c.type, none);
        TKibMicroBlogPrepareLoginResultRec login;
        facade->PrepareLogin(login);
        EXPECT_FALSE(StatusOf(*facade).Success) << c.type << ": no empty sign-in";
        EXPECT_TRUE(login.AuthorizeUrl.isEmpty()) << c.type;
    }
}

TEST_F(Facade, BeforeAServiceTypeNothingRuns) {
    auto facade = MakeInterfaced<TJebMicroBlogApi>();
    EXPECT_TRUE(facade->IsCancelled());
    EXPECT_TRUE(facade->Cancel());
    TJebMBMicroBlogGetFriendsStatusResultRec result;
    facade->GetFriendsStatus({}, result);
    const TVeyExecutionStatusRec status = StatusOf(*facade);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 128);

    facade->SetServiceType(kKibMBJiwai);
    EXPECT_FALSE(facade->IsCancelled());
    facade->Cancel();
    EXPECT_TRUE(facade->IsCancelled());
}

TEST_F(Facade, CopiesTheStatusAndKeepsItsOwnEncoding) {
    TFakeMicroBlogService fake(FacadeScript(kKibMBJiwai, {QJsonObject{{"status", 500}}}));
    ASSERT_NE(fake.Port(), 0);
    auto facade = MakeInterfaced<TJebMicroBlogApi>();
    facade->SetServiceType(kKibMBJiwai);
    facade->SetEncoding(7);
    EXPECT_EQ(facade->GetEncoding(), 7);
    EXPECT_EQ(facade->Implementation()->GetEncoding(), 3);

    TJebMBMicroBlogGetFriendsStatusResultRec result;
    facade->GetFriendsStatus(Timeline(fake), result);
    TVeyExecutionStatusRec inner;
    facade->Implementation()->GetExecutionStatus(inner);
    const TVeyExecutionStatusRec outer = StatusOf(*facade);
    EXPECT_FALSE(outer.Success);
    EXPECT_EQ(outer.ErrorCode, inner.ErrorCode);
    EXPECT_EQ(outer.ErrorClass, inner.ErrorClass);
    EXPECT_EQ(outer.ErrorMessage, inner.ErrorMessage);
    EXPECT_EQ(outer.ErrorMessage, "HTTP/1.1 500 Internal Server Error");

    // The next operation starts clean.
    fake.Replace(FacadeScript(kKibMBJiwai));
    facade->GetFriendsStatus(Timeline(fake), result);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
}

TEST_F(Facade, AProxySetAfterTheServiceTypeCarriesTheNextOperation) {
    if (!TTestTinyProxy::Available())
        GTEST_SKIP() << "tinyproxy is not installed";
    TTestTinyProxy tinyproxy;
    ASSERT_GT(tinyproxy.Port(), 0);
    TFakeMicroBlogService fake(FacadeScript(kKibMBJiwai));
    auto facade = MakeInterfaced<TJebMicroBlogApi>();
    facade->SetServiceType(kKibMBJiwai);
    TKibProxyRec proxy;
    proxy.UseProxy = true;
    proxy.HTTPProxy.Host = QStringLiteral("127.0.0.1");
    proxy.HTTPProxy.Port = tinyproxy.Port();
    facade->SetProxy(false, proxy);
    TJebMBMicroBlogGetFriendsStatusResultRec result;
    facade->GetFriendsStatus(Timeline(fake, {}), result);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    EXPECT_EQ(result.Statuses.size(), 3);
    EXPECT_NE(tinyproxy.Log().find("/statuses/friends_timeline.xml"), std::string::npos)
        << tinyproxy.Log();
}

TEST_F(Facade, ACancelFromAnotherThreadEndsAHeldPage) {
    TFakeMicroBlogService fake(
        FacadeScript(kKibMBJiwai, {QJsonObject{{"path", "page=1"}, {"stall_ms", 3000}}}));
    ASSERT_NE(fake.Port(), 0);
    auto facade = MakeInterfaced<TJebMicroBlogApi>();
    facade->SetServiceType(kKibMBJiwai);
    std::thread canceller([&] {
        for (int i = 0; i < 1000 && fake.Requests().isEmpty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        facade->Cancel();
    });
    TJebMBMicroBlogGetFriendsStatusResultRec result;
    facade->GetFriendsStatus(Timeline(fake), result);
    canceller.join();
    const TVeyExecutionStatusRec status = StatusOf(*facade);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 4) << Text(status);
    EXPECT_TRUE(facade->IsCancelled());
    EXPECT_EQ(fake.Requests().size(), 1);
}

TEST_F(Facade, DownloadsAFileOrSaysWhy) {
    TFakeMicroBlogService fake(FacadeScript(
        kKibMBJiwai,
        {QJsonObject{
            {"path", "/favicon.ico"}, {"body", "ICON"}, {"content_type", "image/x-icon"}}}));
    ASSERT_NE(fake.Port(), 0);
    QTemporaryDir folder;
    auto facade = MakeInterfaced<TJebMicroBlogApi>();
    const QString icon = folder.filePath("favicon.ico");
    facade->DownloadFile(fake.Url("/favicon.ico", "web"), icon);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    QFile file(icon);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "ICON");

    const QString missing = folder.filePath("missing.ico");
    facade->DownloadFile(fake.Url("/nothing.ico", "web"), missing);
    EXPECT_FALSE(StatusOf(*facade).Success);
    EXPECT_FALSE(QFile::exists(missing)) << "a failed download leaves no file";

    facade->DownloadFile(fake.Url("/favicon.ico", "web"), folder.filePath("no/such/folder/x"));
    EXPECT_FALSE(StatusOf(*facade).Success);
}

// Quisset.so's export, as the program binds it.
IPtr<IJebMicroBlogApi> ExportedFacade() {
    const QString beside = ProgramFolder() + QStringLiteral("Quisset.so");
    if (!QFile::exists(beside))
        QFile::copy(TestOutputDir() + QStringLiteral("/Quisset.so"), beside);
    EXPECT_NE(LoadLibraryW(QStringLiteral("Quisset.so")), 0u) << LastLibraryError().toStdString();
    IPtr<IInterface> raw;
    CallLibraryGetter(QStringLiteral("Quisset.dll"), QStringLiteral("GetMicroBlogApi"), raw);
    return IPtr<IJebMicroBlogApi>::Attach(
        static_cast<IJebMicroBlogApi*>(CastLibraryResult(raw.get(), IJebMicroBlogApi::IID)));
}

TEST_F(Facade, QuissetHandsOutANewFacadePerCall) {
    TFakeMicroBlogService fake(FacadeScript(kKibMBJiwai));
    ASSERT_NE(fake.Port(), 0);
    IPtr<IJebMicroBlogApi> first = ExportedFacade();
    IPtr<IJebMicroBlogApi> second = ExportedFacade();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());

    first->SetServiceType(kKibMBJiwai);
    TJebMBMicroBlogGetFriendsStatusResultRec timeline;
    first->GetFriendsStatus(Timeline(fake), timeline);
    ASSERT_TRUE(StatusOf(*first).Success) << Text(StatusOf(*first));
    ASSERT_EQ(timeline.Statuses.size(), 3);
    EXPECT_EQ(timeline.Statuses[0].Text, "<b>3</b> http://x.test/3");
    EXPECT_EQ(timeline.Statuses[0].HtmlText,
              "&lt;b&gt;3&lt;/b&gt; <a href=\"http://x.test/3\">http://x.test/3</a>");
    for (const TJebMBMicroBlogStatusRec& status : timeline.Statuses)
        EXPECT_TRUE(IsSafeDisplayHtml(status.HtmlText));

    TJebMBMicroBlogGetFriendsRec friends;
    friends.UserName = "Aladdin";
    friends.Password = "open sesame";
    friends.Url = fake.Url("/statuses/friends.xml?page=%d");
    TJebMBMicroBlogGetFriendsResultRec users;
    first->GetFriends(friends, users);
    ASSERT_EQ(users.Users.size(), 2) << Text(StatusOf(*first));
    EXPECT_EQ(users.Users[1].User.Id, "carol");

    fake.Replace(FacadeScript(kKibMBMinicloud));
    QTemporaryDir folder;
    const QString picture = folder.filePath("p.png");
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PNG");
    }
    second->SetServiceType(kKibMBMinicloud);
    TJebMBMicroBlogUpdateStatusWithPicRec post;
    post.UserName = "Aladdin";
    post.Password = "open sesame";
    post.Url = fake.Url("/statuses/upload.xml");
    post.Status = "with a picture";
    post.PictureFile = picture;
    post.PictureName = "p.png";
    post.PictureType = "image/png";
    TJebMBMicroBlogUpdateStatusWithPicResultRec posted;
    second->UpdateStatusWithPic(post, posted);
    EXPECT_TRUE(StatusOf(*second).Success) << Text(StatusOf(*second));
    EXPECT_FALSE(posted.Status.Id.isEmpty());
    EXPECT_EQ(fake.State().value("pictures").toArray().size(), 1);
}

// The user's settings folder for one case: the registry store lives there.
class TScopedConfigFolder {
public:
    TScopedConfigFolder()
        : had_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), saved_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit());
    }
    ~TScopedConfigFolder() {
        if (had_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TScopedConfigFolder(const TScopedConfigFolder&) = delete;
    TScopedConfigFolder& operator=(const TScopedConfigFolder&) = delete;

private:
    QTemporaryDir folder_;
    bool had_;
    QByteArray saved_;
};

// Quisset.so keeps its own copy of the protocol layer: what reaches it is
// the user's host values in the registry store, not this process's table.
TEST_F(Facade, QuissetSignsInPostsAndReadsOverOAuthAtTheUserHosts) {
    using OAuthApiTests::ExpectAllSigned;
    using OAuthApiTests::Key;
    using OAuthApiTests::Secret;
    const TScopedConfigFolder config;
    QJsonObject script = OAuthApiTests::OAuthScript(kKibMBTwitter);
    script["messages"] = QJsonArray{QJsonObject{{"id", "m1"},
                                                {"sender", "bob"},
                                                {"recipient", "alice"},
                                                {"text", "私信"},
                                                {"created", 1300000001}}};
    TFakeMicroBlogService fake(script);
    ASSERT_NE(fake.Port(), 0);
    {
        TRegistry registry;
        ASSERT_TRUE(
            registry.OpenKey(QStringLiteral("Software\\Tesmar\\Pennolo\\MicroBlogHosts"), true));
        registry.WriteString(QStringLiteral("Twitter.Api"), fake.Url({}));
        registry.WriteString(QStringLiteral("Twitter.Upload"), fake.Url({}, "upload") + u'/');
    }
    const auto facade = [] {
        IPtr<IJebMicroBlogApi> api = ExportedFacade();
        api->SetServiceType(kKibMBTwitter);
        api->SetCustomUserInfo({Key, Secret});
        return api;
    };

    TKibMicroBlogPrepareLoginResultRec token;
    IPtr<IJebMicroBlogApi> api = facade();
    api->PrepareLogin(token);
    ASSERT_TRUE(StatusOf(*api).Success) << Text(StatusOf(*api));
    const QString verifier = OAuthApiTests::ReadVerifier(token.AuthorizeUrl);
    EXPECT_EQ(verifier, "93 07");
    TKibMicroBlogLoginResultRec access;
    api = facade();
    api->Login({token.RequestToken, token.RequestTokenSecret, {}, verifier}, access);
    ASSERT_TRUE(StatusOf(*api).Success) << Text(StatusOf(*api));

    QTemporaryDir folder;
    const QString png = folder.filePath("tiny.png");
    ASSERT_TRUE(OAuthApiTests::WriteTinyPng(png));
    api = facade();
    api->SetOAuthInfo({access.AccessToken, access.AccessTokenSecret});
    TJebMBMicroBlogUpdateStatusWithPicRec post;
    post.Url = fake.Url("/1/statuses/update_with_media.xml", "upload");
    post.Status = QStringLiteral("有图 & 100%");
    post.PictureFile = png;
    post.PictureName = QStringLiteral("tiny.png");
    post.PictureType = QStringLiteral("image/png");
    TJebMBMicroBlogUpdateStatusWithPicResultRec posted;
    api->UpdateStatusWithPic(post, posted);
    ASSERT_TRUE(StatusOf(*api).Success) << Text(StatusOf(*api));
    EXPECT_EQ(posted.Status.Text, post.Status);

    TJebMBMicroBlogGetFriendsStatusRec home;
    home.Url = fake.Url("/1/statuses/home_timeline.xml?page=%d");
    TJebMBMicroBlogGetFriendsStatusResultRec timeline;
    api->GetFriendsStatus(home, timeline);
    EXPECT_TRUE(StatusOf(*api).Success) << Text(StatusOf(*api));
    ASSERT_EQ(timeline.Statuses.size(), 21);
    EXPECT_EQ(timeline.Statuses.front().Text, post.Status);

    TJebMBMicroBlogGetFriendsRec friends;
    friends.Url = fake.Url("/1/statuses/friends.xml?cursor=%s");
    TJebMBMicroBlogGetFriendsResultRec users;
    api->GetFriends(friends, users);
    EXPECT_TRUE(StatusOf(*api).Success) << Text(StatusOf(*api));
    ASSERT_EQ(users.Users.size(), 1);
    EXPECT_EQ(users.Users.front().User.Id, "bob");

    TJebMBMicroBlogGetDirectMessagesRec inbox;
    inbox.Url = fake.Url("/1/direct_messages.xml?page=%d");
    TJebMBMicroBlogGetDirectMessagesResultRec messages;
    api->GetDirectMessages(inbox, messages);
    EXPECT_TRUE(StatusOf(*api).Success) << Text(StatusOf(*api));
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_EQ(messages.Messages.front().Text, QStringLiteral("私信"));

    EXPECT_EQ(fake.State().value("pictures").toArray().size(), 1);
    ExpectAllSigned(fake);
}

// Quisset.so's mapper, at the Jiwai host of the registry store: a read
// through the library's own converter and protocol layer, and the
// capability test before anything is sent.
TEST_F(Facade, QuissetHandsOutAMapperThatReadsAtTheUserHosts) {
    const TScopedConfigFolder config;
    TFakeMicroBlogService fake(FacadeScript(kKibMBJiwai));
    ASSERT_NE(fake.Port(), 0);
    {
        TRegistry registry;
        ASSERT_TRUE(
            registry.OpenKey(QStringLiteral("Software\\Tesmar\\Pennolo\\MicroBlogHosts"), true));
        registry.WriteString(QStringLiteral("Jiwai.Api"), fake.Url({}));
    }
    (void)ExportedFacade();  // loads the library
    IPtr<IInterface> raw;
    CallLibraryGetter(QStringLiteral("Quisset.dll"), QStringLiteral("GetMicroBlogMapper"), raw);
    auto mapper = IPtr<IVeyMicroBlogMapper>::Attach(
        static_cast<IVeyMicroBlogMapper*>(CastLibraryResult(raw.get(), IVeyMicroBlogMapper::IID)));
    ASSERT_TRUE(mapper);
    TVeyMBMMicroBlogInfoRec account;
    account.ServiceType = kKibMBJiwai;
    account.UserName = {QStringLiteral("Aladdin"), QStringLiteral("Aladdin"), {}};
    account.Password = QStringLiteral("open sesame");
    mapper->SetMicroBlogInfo(account);
    TVeyMBMGetPublicStatusResultRec own;
    mapper->GetPublicStatus({}, own);
    TVeyExecutionStatusRec status;
    mapper->GetExecutionStatus(status);
    ASSERT_TRUE(status.Success) << Text(status);
    ASSERT_EQ(own.Statuses.size(), 3);
    EXPECT_EQ(own.NewestId, QStringLiteral("3"));
    EXPECT_EQ(fake.Requests().size(), 1);
    EXPECT_EQ(fake.Requests().value(0).value("path").toString(), "/statuses/public_timeline.xml");

    TVeyMBMBlocksCreateResultRec blocked;
    mapper->BlocksCreate({QStringLiteral("bob"), {}}, blocked);  // Jiwai has no blocks
    mapper->GetExecutionStatus(status);
    EXPECT_EQ(status.ErrorCode, 128);
    EXPECT_EQ(fake.Requests().size(), 1);
}

// Quisset.so's manager let go while its tasks wait on the service: every
// publish ends once (aborted through libcurl, no thread killed) and every
// thread the manager started is joined.
TEST_F(Facade, QuissetsManagerLetGoWithTasksRunningEndsThemAndJoinsItsThreads) {
    EnsureTestApp();
    const TScopedConfigFolder config;
    TFakeMicroBlogService fake(FacadeScript(
        kKibMBJiwai, {QJsonObject{{"path", "update"}, {"times", 20}, {"delay_ms", 20000}}}));
    ASSERT_NE(fake.Port(), 0);
    {
        TRegistry registry;
        ASSERT_TRUE(
            registry.OpenKey(QStringLiteral("Software\\Tesmar\\Pennolo\\MicroBlogHosts"), true));
        registry.WriteString(QStringLiteral("Jiwai.Api"), fake.Url({}));
    }
    (void)ExportedFacade();  // loads the library
    for (const char* library : {"Holvane.so", "Oskelle.so"}) {
        const QString name = QString::fromLatin1(library);
        if (!QFile::exists(ProgramFolder() + name))
            QFile::copy(TestOutputDir() + QStringLiteral("/") + name, ProgramFolder() + name);
        ASSERT_NE(LoadLibraryW(name), 0u) << LastLibraryError().toStdString();
    }
    const int before = ProcessThreadCount();
    IPtr<IInterface> raw;
    CallLibraryGetter(QStringLiteral("Quisset.dll"), QStringLiteral("GetMicroBlogManager"), raw);
    auto manager = IPtr<IVeyMicroBlogManager>::Attach(static_cast<IVeyMicroBlogManager*>(
        CastLibraryResult(raw.get(), IVeyMicroBlogManager::IID)));
    ASSERT_TRUE(manager);
    std::mutex lock;
    std::map<int32_t, int> ends;
    int aborted = 0;
    manager->SetOnPublishStatusComplete([&](const TVeyMicroBlogPublishStatusCompleteRec& r) {
        std::lock_guard guard(lock);
        ++ends[r.Header.TaskID];
        aborted += r.Header.Status.ErrorCode == 4 ? 1 : 0;
    });
    std::vector<int32_t> ids;
    for (int i = 0; i < 8; ++i) {
        TVeyMicroBlogPublishStatusRec r;
        r.Kind = 1;
        r.HostId = kKibMBJiwai;
        r.Account.UserName.ScreenName = QStringLiteral("Aladdin");
        r.Account.Password = QStringLiteral("open sesame");
        r.Text = QStringLiteral("held %1").arg(i);
        ids.push_back(manager->PublishStatus(r));
    }
    ASSERT_TRUE(ProcessEventsUntil([&] { return fake.Requests().size() >= 5; }));
    EXPECT_GT(ProcessThreadCount(), before);
    raw = nullptr;
    manager = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return ProcessThreadCount() <= before; }))
        << ProcessThreadNames() << "; " << before << " before";
    std::lock_guard guard(lock);
    for (int32_t id : ids)
        EXPECT_EQ(ends[id], 1) << id;
    EXPECT_EQ(aborted, 8);
    EXPECT_EQ(fake.Requests().size(), 5) << "only the five that ran reached the service";
}

}  // namespace

// The rule manager on a real store against loopback peers.
#include "RuleManagerSupport.h"
#include "VeyApiTesterFunction.h"
#include "VeyBlogAPITester.h"
#include "VeyPingHostTester.h"
#include "VeyTypeUIRule.h"

namespace {

using TRuleManager = RuleManagerOnStore;

// The cases show when the default port counts. With a host and no port it is used, as 8080 in the
// first case. An empty address gives 80 although 8080 was passed, and a port that is not a number
// gives 80 although 99 was passed. Backslashes become slashes, outer spaces go, and the host keeps
// its capitals.
TEST_F(TRuleManager, EndPointURLsSplitIntoHostPortPathAndScheme) {
    const struct {
        const char* url;
        int32_t defaultPort;
        const char* host;
        int32_t port;
        const char* path;
        uint8_t https;
    } cases[] = {
        {"HTTPS://Blog.Example\\dir\\xmlrpc.php", 8080, "Blog.Example", 8080, "/dir/xmlrpc.php", 1},
        {"", 8080, "", 80, "", 0},
        {"http://blog.example:81/x", 80, "blog.example", 81, "/x", 0},
        {"  blog.example/x ", 80, "blog.example", 80, "/x", 0},
        {"http://blog.example:port/x", 99, "blog.example", 80, "/x", 0},
    };
    for (const auto& c : cases) {
        TVeyRMURLInfoRec info;
        manager_->ParseEndPointURL(QString::fromLatin1(c.url), c.defaultPort, info);
        EXPECT_EQ(info.Host, QString::fromLatin1(c.host)) << c.url;
        EXPECT_EQ(info.Port, c.port) << c.url;
        EXPECT_EQ(info.Path, QString::fromLatin1(c.path)) << c.url;
        EXPECT_EQ(info.Https, c.https) << c.url;
    }
    // A type belongs to the same group whichever member is asked for: 1 and 10001 both give {1,
    // 10001}. A type without relatives, such as 7, gives a group of itself.
    const std::pair<int32_t, TVeyIntegerArray> groups[] = {
        {1, {1, 10001}}, {10001, {1, 10001}}, {10003, {12, 10003}}, {7, {7}}};
    for (const auto& [type, expected] : groups) {
        TVeyIntegerArray types;
        manager_->GetBlogTypeGroup(type, types);
        EXPECT_EQ(types, expected) << type;
    }
}

TEST_F(TRuleManager, RefusedTokenRaisesTheLayersText) {
    // The path is the real store and the session alone is wrong, so the refusal concerns the
    // session.
    TJovDBAuthenticateToken token{QStringLiteral("no such session"), path_};
    try {
        manager_->SetDatabaseSession(token);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // The message must be the text of the layer below, passed on without change.
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid DB"));
    }
}

TEST_F(TRuleManager, SupportInfoExistsOnlyWithAManager) {
    EXPECT_TRUE(LibrarySupportInfo());
    IPtr<IVeyBlogSupportInfo> info;
    manager_->GetBlogSupportInfo(info);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->SupportsDeletePost(0) == false);
    // This gives up the fixture's reference and ends the manager, after which the library has no
    // support info to offer, even though info still holds an object. TearDown then finds the
    // pointer already null.
    manager_ = nullptr;
    EXPECT_FALSE(LibrarySupportInfo());
}

// Discovery of a home page served on loopback: the page, its RSD document
// and the endpoint it names.
class TDiscovery : public RuleManagerOnStore {
protected:
    // Both APIs in the document name the same address, with MetaWeblog preferred. Tests can
    // therefore check that repeats are merged and which name remains. The page is passed in, since
    // its link decides whether /rsd.xml is found.
    void Serve(const std::string& page, const std::string& engine) {
        const std::string rsd =
            "<?xml version=\"1.0\"?><rsd version=\"1.0\" xmlns=\"http://archipelago.phrasewise."
            "com/rsd\"><service><engineName>" +
            engine + "</engineName><engineLink>https://engine.example/</engineLink><homePageLink>" +
            server_.Url("/blog/") +
            "</homePageLink><apis><api name=\"MetaWeblog\" "
            "blogID=\"1\" preferred=\"true\" apiLink=\"" +
            server_.Url("/xmlrpc.php") +
            "\"/><api name=\"Blogger\" blogID=\"1\" "
            "preferred=\"false\" apiLink=\"" +
            server_.Url("/xmlrpc.php") + "\"/></apis></service></rsd>";
        server_.On("GET", "/blog/", TTestReply::Of(200, page, "text/html"));
        server_.On("GET", "/rsd.xml", TTestReply::Of(200, rsd, "text/xml"));
    }
    TVeyRSDCompleteRec Discover(const QString& url) {
        // The number of earlier completions is taken before the start. Waiting for "more than
        // before" lets a second discovery in one test wait for its own record and not return the
        // first one.
        const size_t before = events_.Read([&] { return events_.RSDComplete.size(); });
        manager_->VerifyRSD(url);
        EXPECT_TRUE(WaitUntil(
            [&] { return events_.Read([&] { return events_.RSDComplete.size() > before; }); }));
        return events_.Read([&] { return events_.RSDComplete.back(); });
    }

    // Belongs to the derived fixture and outlives TearDown, so the manager is released while the
    // server still answers.
    TTestHttpServer server_;
};

// WordPress writes the title in capitals; the reference is root-relative.
const std::string kPageWithRSD =
    "<html><head><link rel=\"EditURI\" type=\"application/rsd+xml\" title=\"RSD\" "
    "href=\"/rsd.xml\" /></head><body>blog</body></html>";

// An engine the manager does not know is reported with result 1 and its endpoint, but nothing is
// stored, because the endpoint has yet to be tested.
TEST_F(TDiscovery, UnknownEngineCompletesWithItsApisForTesting) {
    Serve(kPageWithRSD, "Hand Made");
    const TVeyRSDCompleteRec complete = Discover(QString::fromStdString(server_.Url("/blog/")));
    EXPECT_EQ(complete.Result, 1);
    EXPECT_EQ(complete.EngineName, QStringLiteral("Hand Made"));
    // The two APIs name one endpoint: one is left.
    ASSERT_EQ(complete.Apis.size(), 1);
    EXPECT_EQ(complete.Apis[0].ApiPath, QStringLiteral("/xmlrpc.php"));
    EXPECT_EQ(complete.Apis[0].ApiName, QStringLiteral("MetaWeblog"));
    EXPECT_EQ(StoredHosts(), 0);
}

// A known engine is stored straight from its RSD document and gets a negative link value. The
// second discovery must return that same value with host class 1, and the store must still hold
// one host.
TEST_F(TDiscovery, SupportedEngineIsStoredAndFoundTheNextTime) {
    Serve(kPageWithRSD, "WordPress");
    const QString home = QString::fromStdString(server_.Url("/blog/"));
    const TVeyRSDCompleteRec first = Discover(home);
    ASSERT_EQ(first.Result, 0);
    ASSERT_EQ(first.Apis.size(), 1);
    EXPECT_LT(first.Apis[0].LinkValue, 0);
    EXPECT_EQ(first.Apis[0].HostKind, 2001);

    const TVeyRSDCompleteRec second = Discover(home);
    EXPECT_EQ(second.Result, 0);
    ASSERT_EQ(second.Apis.size(), 1);
    EXPECT_EQ(second.Apis[0].LinkValue, first.Apis[0].LinkValue);
    EXPECT_EQ(second.Apis[0].HostClass, 1);
    EXPECT_EQ(StoredHosts(), 1);

    // One sequence of task ids for discoveries and tests alike.
    const auto starts = events_.Read([&] { return events_.Starts; });
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].TaskId, 1);
    EXPECT_EQ(starts[0].Kind, 13);
    EXPECT_EQ(starts[1].TaskId, 2);
    // Nothing is served at this address; the test looks just at the returned id. Two discoveries
    // took 1 and 2, so the ping gets 3.
    EXPECT_EQ(
        manager_->VerifyPing({QString::fromStdString(server_.Url("/ping")), {}, {}, {}, {}, {}}),
        3);
}

TEST_F(TDiscovery, PagesWithoutRSDAndDeadServersCompleteAsSuch) {
    server_.On("GET", "/plain/", TTestReply::Of(200, "<html><head></head></html>", "text/html"));
    EXPECT_EQ(Discover(QString::fromStdString(server_.Url("/plain/"))).Result, 2);

    // A dead server is reported through the unreachable counter and not awaited as a completion,
    // so Discover is of no use here and VerifyRSD is called directly.
    const int port = UnusedLoopbackPort();
    manager_->VerifyRSD(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    EXPECT_TRUE(
        WaitUntil([&] { return events_.Read([&] { return events_.RSDUnreachable; }) == 1; }));
}

TEST(TVirtualBlogServer, ReferencesResolveAgainstThePage) {
    // A relative reference replaces what follows the last slash of the page: "rsd.xml" on
    // /dir/index.php gives /dir/rsd.xml. A leading slash starts at the root of the host, and two
    // slashes keep nothing but the page's scheme.
    const struct {
        const char* reference;
        const char* page;
        const char* address;
    } cases[] = {
        {"xmlrpc.php?rsd", "http://host/blog/", "http://host/blog/xmlrpc.php?rsd"},
        {"rsd.xml", "http://host/dir/index.php", "http://host/dir/rsd.xml"},
        {"/rsd.xml", "http://host/blog/", "http://host/rsd.xml"},
        {"https://other.example/rsd", "http://host/", "https://other.example/rsd"},
        {"//cdn.example/rsd.xml", "https://host/a/b/", "https://cdn.example/rsd.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TVeyVirtualBlogServer::ResolveRSDAddress(QString::fromLatin1(c.reference),
                                                           QString::fromLatin1(c.page)),
                  QString::fromLatin1(c.address))
            << c.reference << " on " << c.page;
}

TEST(TVirtualBlogServer, ApiListPutsThePreferredFirstAndDropsRepeats) {
    // Writes the preferred flag as "TRUE" in capitals, so the parser has to accept it in that form
    // too.
    const auto api = [](const char* name, const char* link, bool preferred) {
        return std::string("<api name=\"") + name + "\" apiLink=\"" + link + "\" preferred=\"" +
               (preferred ? "TRUE" : "false") + "\"/>";
    };
    // The preferred API moves to the front, so A and B with B preferred come out as B, A. Of two
    // entries with one address the earlier stays, and an empty list is a valid result.
    const struct {
        const char* name;
        std::string apis;
        std::vector<const char*> names;
    } cases[] = {
        {"second preferred",
         api("A", "http://h/a", false) + api("B", "http://h/b", true),
         {"B", "A"}},
        {"same endpoint twice",
         api("A", "http://h/x", false) + api("B", "http://h/x", false),
         {"A"}},
        {"no apis", "", {}},
    };
    for (const auto& c : cases) {
        const std::string document =
            "<rsd><service><engineName>E</engineName><engineLink>L</engineLink><apis>" + c.apis +
            "</apis></service></rsd>";
        TVeyGetRSDResultRec result;
        // Asserted even for the case without APIs: such a document still parses and gives its
        // engine name.
        ASSERT_TRUE(TVeyVirtualBlogServer::ParseRSD(QByteArray::fromStdString(document), result));
        EXPECT_EQ(result.EngineName, QStringLiteral("E")) << c.name;
        ASSERT_EQ(result.Apis.size(), qsizetype(c.names.size())) << c.name;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(result.Apis[qsizetype(i)].ApiName, QString::fromLatin1(c.names[i])) << c.name;
    }
}

// Three endpoints: the first answers nothing, the second lists its
// methods; the third is never tried.
TEST_F(TRuleManager, WalkStopsAtTheFirstWorkingEndpoint) {
    // Only /b.php is served. The attempt on /a.php therefore fails and the walk has to go on to
    // the next entry.
    TTestHttpServer server;
    ServeBloggerEndpoint(server, "/b.php");
    const auto entry = [&server](const char* path) {
        TVeyApiInfoRec api;
        api.ApiHost = QStringLiteral("127.0.0.1");
        api.ApiPath = QString::fromLatin1(path);
        api.ApiPort = server.Port();
        return api;
    };
    manager_->TestApis({entry("/a.php"), entry("/b.php"), entry("/c.php")});
    ASSERT_TRUE(WaitUntil([&] { return events_.Read([&] { return !events_.Verified.empty(); }); }));
    const TVeyEndPointVerifiedRec verified = events_.Read([&] { return events_.Verified.back(); });
    // Type and host id are both negative, which marks an endpoint the walk has just stored as a
    // custom host.
    EXPECT_LT(verified.BlogType, 0);
    EXPECT_LT(verified.CustomHostId, 0);
    EXPECT_EQ(StoredHosts(), 1);
    std::set<std::string> paths;
    for (const TTestRequest& r : server.Requests())
        paths.insert(r.path);
    EXPECT_EQ(paths, (std::set<std::string>{"/a.php", "/b.php"}));
    // One record for each endpoint tried, in order: the failed first, then the one that worked.
    const auto done = events_.Read([&] { return events_.ItemDone; });
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].Succeeded, 0);
    EXPECT_EQ(done[1].Succeeded, 1);

    // The stored endpoint is known without a test.
    const size_t starts = events_.Read([&] { return events_.Starts.size(); });
    manager_->VerifyEndPoint({QStringLiteral("127.0.0.1/b.php"), server.Port(), 0}, -2, 0);
    // Read without waiting, as a known endpoint is answered within the call itself. The unchanged
    // number of starts confirms that no task was begun.
    const auto after = events_.Read([&] { return events_.Verified; });
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.back().CustomHostId, verified.CustomHostId);
    EXPECT_EQ(events_.Read([&] { return events_.Starts.size(); }), starts);
}

TEST_F(TRuleManager, EngineHostsAreStoredAtOnceOrAfterTheAtomPubCheck) {
    // The handler below can run on a worker thread, so the list is filled and read under a lock of
    // its own.
    std::mutex lock;
    std::vector<int32_t> ids;
    manager_->SetOnSaveCustomHostComplete([&](int32_t& id, TVeyExecutionStatusRec& status) {
        EXPECT_TRUE(status.Success);
        const std::lock_guard guard(lock);
        ids.push_back(id);
    });
    TVeySupportedBlogEngineRec engine;
    engine.Id = 5;
    engine.BlogType = 2001;
    engine.EngineId = 1;
    EXPECT_EQ(
        manager_->SaveEngineHost(engine, {QStringLiteral("http://a.example/xmlrpc.php"), 80, 0}),
        0);
    // The id is already there when SaveEngineHost returns, and the returned 0 means that no check
    // was started. That is why this read needs neither a wait nor the lock.
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_LT(ids[0], 0);

    // An AtomPub service that answers nothing: stored as the kind without
    // media uploads.
    TTestHttpServer server;
    engine.Id = 12;
    engine.EngineId = 12;
    manager_->SaveEngineHost(engine, {QStringLiteral("127.0.0.1/atom"), server.Port(), 0});
    // This engine is checked over the network first, so its id arrives later and has to be waited
    // for.
    ASSERT_TRUE(WaitUntil([&] {
        const std::lock_guard guard(lock);
        return ids.size() == 2;
    }));
    TVeyHostInfoRec info;
    MakeInterfaced<TVeyBlogRule>()->GetHostRule(ids[1], info);
    EXPECT_EQ(info.HostKind, 2013);
    // Rule numbers count from 1 while the array counts from 0; the "- 1" keeps the rule number
    // readable.
    EXPECT_EQ(info.Rules[1 - 1], 109);
    EXPECT_EQ(info.Rules[15 - 1], 0);

    // The manager waits for a check still under way when it goes.
    TTestReply slow = TTestReply::Of(404, "");
    // The delay keeps the check running when the manager is released just after. A quick reply
    // could finish before that and prove nothing.
    slow.delayMs = 300;
    server.On("GET", "/slow", slow);
    manager_->SaveEngineHost(engine, {QStringLiteral("127.0.0.1/slow"), server.Port(), 0});
    manager_ = nullptr;
    // No wait is needed: releasing the manager returned only after the last check had stored its
    // host, so the third id must be present.
    const std::lock_guard guard(lock);
    EXPECT_EQ(ids.size(), 3u);
}

// With nothing to try there is no task to wait for. The call itself reports a verified record with
// type 0 and one RSD completion.
TEST_F(TRuleManager, EmptyWalkCompletesAtOnce) {
    manager_->TestApis({});
    const auto verified = events_.Read([&] { return events_.Verified; });
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified[0].BlogType, 0);
    EXPECT_EQ(events_.Read([&] { return events_.RSDComplete.size(); }), 1u);
}

TEST_F(TRuleManager, CancelOfAllReachesEveryApiTester) {
    TTestHttpServer server;
    ServeBloggerEndpoint(server, "/x.php");
    server.On("POST", "/ping", XmlRpcValue("<struct></struct>"));
    // x.php is served and completes, while y.php is not and ends in a task error. The cancel below
    // thus meets one tester of each outcome.
    for (const char* path : {"127.0.0.1/x.php", "127.0.0.1/y.php"})
        manager_->VerifyEndPoint({QString::fromLatin1(path), server.Port(), 0}, 1, 0);
    manager_->VerifyPing({QString::fromStdString(server.Url("/ping")), {}, {}, {}, {}, {}});
    ASSERT_TRUE(WaitUntil([&] {
        return events_.Read([&] {
            return events_.ItemDone.size() == 1 && events_.Pings.size() == 5 &&
                   events_.TaskErrors.size() == 1;  // the y.php endpoint fails
        });
    })) << events_.ItemDone.size()
        << " " << events_.Pings.size() << " " << events_.TaskErrors.size();
    // An unknown id cancels nothing and adds no record.
    EXPECT_FALSE(manager_->CancelTest(999, false));
    EXPECT_EQ(events_.Read([&] { return events_.TaskErrors.size(); }), 1u);
    // Both API testers are still listed, the finished one too: each reports
    // its error record as it stands; the ping tester reports nothing.
    EXPECT_FALSE(manager_->CancelTest(0, true));
    const auto errors = events_.Read([&] { return events_.TaskErrors; });
    // One error came from the y.php test and two from the cancel. The first of those two belongs
    // to x.php and carries a successful status; the other repeats the code of the earlier failure.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[1].Kind, 11);
    EXPECT_TRUE(errors[1].Status.Success);
    EXPECT_EQ(errors[2].Status.ErrorCode, errors[0].Status.ErrorCode);
    EXPECT_FALSE(errors[2].Status.Success);
}

// Accepts only the extended ping with the full data.
void ServePingServer(TTestHttpServer& server) {
    // A refusal is told in the body by a true flerror, with the HTTP reply itself in order. The
    // feed address is part of the test because the short form of the extended ping lacks it.
    server.On("POST", "/RPC2", [](const TTestRequest& r) {
        const bool accepted = MethodOf(r) == "weblogUpdates.extendedPing" &&
                              r.body.find("http://blog.example/feed") != std::string::npos;
        return XmlRpcValue(std::string("<struct><member><name>flerror</name><value><boolean>") +
                           (accepted ? "0" : "1") +
                           "</boolean></value></member><member><name>message</name><value>"
                           "<string>ok</string></value></member></struct>");
    });
}

const TVeyUIWeblogUpdatesPingInfoRec kPingData{QStringLiteral("Blog"),
                                               QStringLiteral("http://blog.example/"),
                                               QStringLiteral("http://blog.example/changes"),
                                               QStringLiteral("http://blog.example/feed"),
                                               {QStringLiteral("tag")}};

TEST(TPingHostTester, SummaryComesBetweenTheFourthAndTheLastStep) {
    TTestHttpServer server;
    ServePingServer(server);
    (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
    const IPtr<TVeyPingHostTester> tester = MakeInterfaced<TVeyPingHostTester>();
    std::mutex lock;
    std::vector<std::pair<int, int>> steps;  // step, succeeded
    std::vector<TVeyPingServiceInfoRec> summaries;
    size_t stepsBeforeSummary = 0;
    // Handlers append under a lock, since the tester runs them while the test waits. The summary
    // handler notes how many steps came before it, which is what fixes its place in the order.
    tester->SetOnStepResult([&](TVeyPingTesterResultRec& r) {
        const std::lock_guard guard(lock);
        steps.emplace_back(r.Step, r.Succeeded);
    });
    tester->SetOnSummary([&](TVeyPingServiceInfoRec& s) {
        const std::lock_guard guard(lock);
        summaries.push_back(s);
        stepsBeforeSummary = steps.size();
    });
    tester->StartPing(kPingData, QString::fromStdString(server.Url("/RPC2")));
    // After this the tester is done, and the lists can be read without the lock.
    tester->WaitFor();
    // Pairs of step and success in the order reported: step 2 comes before step 1. The three forms
    // the server refuses fail, step 3 is accepted, and step 4 closes the run.
    const std::vector<std::pair<int, int>> expected{{0, 0}, {2, 0}, {1, 0}, {3, 1}, {4, 1}};
    EXPECT_EQ(steps, expected);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(stepsBeforeSummary, 4u);
    const TVeyPingServiceInfoRec& s = summaries[0];
    // Four flags for the four forms of ping; the full extended one alone is set, matching what the
    // server accepts.
    EXPECT_EQ(std::vector<int>({s.PlainShort, s.PlainFull, s.ExtendedShort, s.ExtendedFull}),
              std::vector<int>({0, 0, 0, 1}));
    EXPECT_EQ(s.Port, server.Port());
}

TEST_F(TRuleManager, PingTestReportsEveryStep) {
    TTestHttpServer server;
    ServePingServer(server);
    const int32_t id = manager_->VerifyPing(
        {QString::fromStdString(server.Url("/RPC2")), kPingData.BlogName, kPingData.BlogURL,
         kPingData.ChangesURL, kPingData.RSSURL, kPingData.Tags});
    ASSERT_TRUE(WaitUntil([&] { return events_.Read([&] { return events_.Pings.size(); }) == 5; }));
    // The same order as from the tester itself, so the manager passes the steps on without sorting
    // them.
    std::vector<int> order;
    for (const TVeyVerifyPingCompleteRec& p : events_.Read([&] { return events_.Pings; }))
        order.push_back(p.Step);
    EXPECT_EQ(order, std::vector<int>({0, 2, 1, 3, 4}));
    const auto starts = events_.Read([&] { return events_.Starts; });
    // Five steps belong to one task: one start record, with the id that VerifyPing returned.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].TaskId, id);
    EXPECT_EQ(starts[0].Kind, 12);
}

// One endpoint test run by the tester itself.
struct TTesterRun {
    std::mutex Lock;
    std::vector<TVeyApiTestResultRec> Results;
    std::vector<QString> DeleteFailed;
    std::vector<int> Progress;
    int Finished = 0;
    int Unreachable = 0;
    int Errors = 0;

    // Returns after the tester has ended, so callers read the fields without the lock. The
    // handlers hold this object, which must stay in place until then.
    void Run(const TVeyHostRec& host, int32_t kind) {
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        (void)LoadServiceLibrary(QStringLiteral("Gistrel.dll"));
        const IPtr<TVeyBlogAPITester> tester = MakeInterfaced<TVeyBlogAPITester>();
        tester->SetOnResult([this](TVeyApiTestResultRec& r) {
            const std::lock_guard guard(Lock);
            Results.push_back(r);
        });
        tester->SetOnProgress([this](TVeyApiTestProgressRec& p) {
            const std::lock_guard guard(Lock);
            Progress.push_back(p.Percent);
        });
        tester->SetOnDeleteFailed([this](TVeyApiTestDeleteFailedRec& d) {
            const std::lock_guard guard(Lock);
            DeleteFailed.push_back(d.URL);
        });
        tester->SetOnFinished([this](TVeyApiTestDoneRec&) {
            const std::lock_guard guard(Lock);
            ++Finished;
        });
        tester->SetOnServerUnreachable([this] {
            const std::lock_guard guard(Lock);
            ++Unreachable;
        });
        tester->SetOnError([this](TVeyErrorRec&) {
            const std::lock_guard guard(Lock);
            ++Errors;
        });
        tester->StartTest(host, 5, kind, 0);
        tester->WaitFor();
    }
};

// Describes a plain HTTP endpoint on loopback; the false is the flag for HTTPS, set to true where
// a secure host is wanted.
TVeyHostRec EndPointHost(int port, const char* path) {
    TVeyHostRec host;
    host.HostName = QStringLiteral("127.0.0.1");
    FillEndPointArray(port, false, QString::fromLatin1(path), host.EndPoints);
    host.UserName = QStringLiteral("user");
    host.Password = QStringLiteral("secret");
    return host;
}

TEST(TBlogAPITester, RefusedDeleteSaysWhereTheDraftIs) {
    TTestHttpServer server;
    ServeBloggerEndpoint(server, "/xmlrpc.php", true);
    TTesterRun run;
    run.Run(EndPointHost(server.Port(), "/xmlrpc.php"), 3);
    ASSERT_EQ(run.DeleteFailed.size(), 1u);
    // The address reported is the blog's home page from the blog list, not the endpoint, as that
    // is where the user finds the draft left behind.
    EXPECT_EQ(run.DeleteFailed[0], QString::fromStdString(server.Url("/")));
    // A refused delete does not end the test early: it still finishes and reaches 100 percent.
    EXPECT_EQ(run.Finished, 1);
    EXPECT_EQ(run.Progress.back(), 100);
}

TEST(TBlogAPITester, CancelledTestStopsAndDeletesItsDraft) {
    (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
    (void)LoadServiceLibrary(QStringLiteral("Gistrel.dll"));
    TTestHttpServer server;
    // Set on the server's thread and read on the test's, hence atomic.
    std::atomic<bool> editing{false};
    const std::string home = server.Url("/");
    server.On("POST", "/xmlrpc.php", [&](const TTestRequest& r) {
        const std::string method = MethodOf(r);
        if (method == "blogger.getUsersBlogs")
            return XmlRpcValue(XmlRpcBlogList(home));
        if (method == "metaWeblog.newPost")
            return XmlRpcValue("<string>77</string>");
        if (method == "blogger.deletePost")
            return XmlRpcValue("<boolean>1</boolean>");
        if (method == "metaWeblog.editPost") {
            // Raised before the slow reply, so the test learns that the edit is under way with
            // three seconds left to cancel it. By then the draft exists and has to be cleaned up.
            editing = true;
            TTestReply slow = XmlRpcValue("<boolean>1</boolean>");
            slow.delayMs = 3000;
            return slow;
        }
        return XmlRpcFault(-32601, "no such method");
    });
    const IPtr<TVeyBlogAPITester> tester = MakeInterfaced<TVeyBlogAPITester>();
    std::atomic<int> errors{0};
    std::atomic<int> finished{0};
    tester->SetOnError([&](TVeyErrorRec& e) {
        // A cancel is reported through the error handler but with a successful status, which is
        // how it differs from a real error.
        EXPECT_TRUE(e.Status.Success);
        ++errors;
    });
    tester->SetOnFinished([&](TVeyApiTestDoneRec&) { ++finished; });
    tester->StartTest(EndPointHost(server.Port(), "/xmlrpc.php"), 5, 4, 0);
    ASSERT_TRUE(WaitUntil([&] { return editing.load(); }));
    EXPECT_TRUE(tester->Cancel());
    tester->WaitFor();
    EXPECT_EQ(errors, 1);
    // A cancelled test reports no finish; callers must take the error record as its end.
    EXPECT_EQ(finished, 0);
    std::vector<std::string> methods;
    for (const TTestRequest& r : server.Requests())
        methods.push_back(MethodOf(r));
    ASSERT_FALSE(methods.empty());
    // The draft is deleted last, after the interrupted edit, so the cancel leaves nothing on the
    // blog.
    EXPECT_EQ(methods.back(), "blogger.deletePost");
}

TEST(TBlogAPITester, ClosedPortIsServerUnreachableAndNoFinish) {
    const int port = UnusedLoopbackPort();
    TTesterRun run;
    run.Run(EndPointHost(port, "/xmlrpc.php"), -2);
    EXPECT_EQ(run.Unreachable, 1);
    EXPECT_EQ(run.Finished, 0);
    EXPECT_EQ(run.Errors, 0);
    // The first operation already finds the server gone, so the test ends there with a single
    // result and neither an error nor a finish.
    ASSERT_EQ(run.Results.size(), 1u);
    EXPECT_EQ(run.Results[0].Operation, 1);
}

// An unknown kind is the reverse of the closed port: it gives an error and still finishes. Nothing
// is expected of the server.
TEST(TBlogAPITester, UnknownKindReportsErrorCIDThenFinishes) {
    TTesterRun run;
    run.Run(EndPointHost(1, "/x"), 9);
    EXPECT_EQ(run.Errors, 1);
    EXPECT_EQ(run.Finished, 1);
}

TEST(TApiTesterFunction, AccountWritingProbesAndPlainBasicNeedTheirSettings) {
    TTestHttpServer server;
    ServeBloggerEndpoint(server, "/xmlrpc.php");
    (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
    (void)LoadServiceLibrary(QStringLiteral("Gistrel.dll"));
    TVeyApiTesterFunction function;
    function.SetHost(EndPointHost(server.Port(), "/xmlrpc.php"));
    // Over plain HTTP the header stays empty by default, as Basic authentication would send the
    // password readable.
    EXPECT_TRUE(function.Host().AuthHeader.isEmpty());
    using F = TVeyApiTesterFunction;
    // These seven calls would change the account or its sessions. Without a setting that allows
    // them, each returns error 128 at once.
    for (void (F::*probe)() :
         {&F::SetUserInfo, &F::SetTemplate, &F::EditFriends, &F::EditFriendGroups,
          &F::SessionExpire, &F::SessionGenerate, &F::ConsoleCommand}) {
        (function.*probe)();
        EXPECT_EQ(function.GetLastResult().Status.ErrorCode, 128);
        EXPECT_FALSE(function.GetLastResult().Status.Success);
    }
    // The server is up and would have recorded a request, so the empty list shows that the refusal
    // comes before any sending.
    EXPECT_TRUE(server.Requests().empty());

    TVeyHostRec secure = EndPointHost(server.Port(), "/xmlrpc.php");
    // Nothing needs to listen on port 443: the header is made in SetHost, without a connection.
    FillEndPointArray(443, true, QStringLiteral("/xmlrpc.php"), secure.EndPoints);
    function.SetHost(secure);
    EXPECT_TRUE(function.Host().AuthHeader.startsWith(QStringLiteral("Authorization: Basic ")));

    // The settings are shared by the whole program, so the old ones are kept and put back at the
    // end for the tests that follow.
    const TVeyApiTesterSettings saved = ApiTesterSettings();
    TVeyApiTesterSettings allowing = saved;
    allowing.BasicOverPlainHTTP = true;
    SetApiTesterSettings(allowing);
    // The host has to be set again, because the header is worked out there and the changed setting
    // does not touch one already made.
    function.SetHost(EndPointHost(server.Port(), "/xmlrpc.php"));
    EXPECT_FALSE(function.Host().AuthHeader.isEmpty());
    SetApiTesterSettings(saved);
}

}  // namespace

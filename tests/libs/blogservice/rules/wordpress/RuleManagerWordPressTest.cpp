// Discovery, endpoint tests and custom hosts against the WordPress peer.
#include "../manager/RuleManagerSupport.h"
#include "FbDatabase.h"
#include "GistrelTables.h"
#include "VeyBlogAPITester.h"
#include "VeyBlogApiMapper.h"
#include "VeyTypeUIRule.h"
#include "WordPressPeer.h"

namespace {

const QString kDraftTitle = QStringLiteral("Tesmar Lumivo Connectivity Test Draft");

class RuleManagerWordPress : public RuleManagerOnStore {
protected:
    void SetUp() override {
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
        RuleManagerOnStore::SetUp();
        manager_->SetUserName(peer_.Value("WP_USER"));
        manager_->SetPassword(peer_.Value("WP_PASSWORD"));
    }

    [[nodiscard]] QString Home() const { return peer_.Value("WP_URL") + u'/'; }
    [[nodiscard]] int Port() const { return peer_.Value("WP_PORT").toInt(); }

    TVeyRSDCompleteRec Discover() {
        manager_->VerifyRSD(Home());
        EXPECT_TRUE(
            WaitUntil([&] { return events_.Read([&] { return !events_.RSDComplete.empty(); }); }));
        return events_.Read([&] { return events_.RSDComplete.back(); });
    }

    // As if the user had removed the stored hosts.
    void ForgetStoredHosts() {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        connection.ExecuteImmediate(QStringLiteral("delete from JEB_VKD_BLOG_CUSTOM_APILINK"));
        connection.ExecuteImmediate(QStringLiteral("delete from JEB_VKD_BLOG_CUSTOM_HOST"));
        connection.Transaction().Commit();
        connection.Close();
    }

    [[nodiscard]] int Drafts() const {
        return peer_
            .Query(QStringLiteral("SELECT COUNT(*) FROM wp_posts WHERE post_title = '%1' AND "
                                  "post_status = 'draft'")
                       .arg(kDraftTitle))
            .toInt();
    }

    TWordPressPeer peer_;
};

TEST_F(RuleManagerWordPress, HomePageAloneIsDiscoveredStoredAndPublishedTo) {
    const TVeyRSDCompleteRec complete = Discover();
    ASSERT_EQ(complete.Result, 0) << complete.Status.ErrorMessage.toStdString();
    ASSERT_EQ(complete.Apis.size(), 1);
    const int32_t hostId = complete.Apis[0].LinkValue;
    EXPECT_LT(hostId, 0);
    EXPECT_EQ(complete.Apis[0].HostKind, 2001);
    EXPECT_EQ(complete.Apis[0].ApiPath, QStringLiteral("/xmlrpc.php"));

    TVeyHostInfoRec info;
    MakeInterfaced<TVeyBlogRule>()->GetHostRule(hostId, info);
    EXPECT_EQ(info.HostKind, 2001);
    TVeyRuleVector wordpress;
    MakeInterfaced<TVeyBlogRule>()->GetRuleVector(2001, wordpress);
    EXPECT_EQ(info.Rules, wordpress);
    EXPECT_EQ(info.EndPoints[0].Port, Port());

    TVeyHostRec host;
    host.HostId = hostId;
    host.HostKind = info.HostKind;
    host.Rules = info.Rules;
    host.HostName = info.HostName;
    host.EndPoints = info.EndPoints;
    host.UserName = peer_.Value("WP_USER");
    host.Password = peer_.Value("WP_PASSWORD");
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    TVeyUINewPostInfoRec post;
    post.BlogId = QStringLiteral("1");
    post.Title = QStringLiteral("Found by its home page");
    post.Description = QStringLiteral("<p>Published through the discovered host.</p>");
    post.Content = post.Description;
    TVeyUINewPostResultRec result;
    mapper->NewPost(post, 0, result, 0);
    ASSERT_TRUE(result.Status.Success) << result.Status.ErrorMessage.toStdString();
    EXPECT_EQ(
        peer_.Query(
            QStringLiteral("SELECT post_title FROM wp_posts WHERE ID = %1").arg(result.PostId)),
        QByteArray("Found by its home page"));
}

TEST_F(RuleManagerWordPress, MethodListShortcutStoresRulesOfTheWordPressKind) {
    // The discovery names the engine; the host it stored is removed, so the
    // endpoint is tested.
    ASSERT_EQ(Discover().Result, 0);
    ForgetStoredHosts();
    const TVeyVerifyEndPointRec endPoint{QStringLiteral("127.0.0.1/xmlrpc.php"), Port(), 0};
    const int32_t id = manager_->VerifyEndPoint(endPoint, -2, 0);
    const auto verified = events_.Read([&] { return events_.Verified; });
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified[0].TaskId, id);
    EXPECT_LT(verified[0].BlogType, 0);
    EXPECT_LT(verified[0].CustomHostId, 0);
    const auto done = events_.Read([&] { return events_.ItemDone; });
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].Succeeded, 1);

    TVeyRuleVector stored;
    MakeInterfaced<TVeyBlogRule>()->GetRuleVector(verified[0].BlogType, stored);
    TVeyRuleVector wordpress;
    MakeInterfaced<TVeyBlogRule>()->GetRuleVector(2001, wordpress);
    int compared = 0;
    for (int n = 0; n < VeyOperationCount; ++n)
        if (stored[n] != 0 && wordpress[n] != 0) {
            EXPECT_EQ(stored[n], wordpress[n]) << "operation " << n + 1;
            ++compared;
        }
    EXPECT_GT(compared, 10);

    const size_t starts = events_.Read([&] { return events_.Starts.size(); });
    manager_->VerifyEndPoint(endPoint, -2, 0);
    const auto again = events_.Read([&] { return events_.Verified; });
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].CustomHostId, verified[0].CustomHostId);
    EXPECT_EQ(events_.Read([&] { return events_.Starts.size(); }), starts);
}

// The tester itself on the peer.
struct TPeerRun {
    std::mutex Lock;
    std::vector<TVeyApiTestResultRec> Results;
    int Finished = 0;
    int LoginFailed = 0;

    void Run(const TVeyHostRec& host, int32_t kind, const QString& home) {
        const IPtr<TVeyBlogAPITester> tester = MakeInterfaced<TVeyBlogAPITester>();
        tester->SetOnResult([this](TVeyApiTestResultRec& r) {
            const std::lock_guard guard(Lock);
            Results.push_back(r);
        });
        tester->SetOnFinished([this](TVeyApiTestDoneRec&) {
            const std::lock_guard guard(Lock);
            ++Finished;
        });
        tester->SetOnLoginFailed([this] {
            const std::lock_guard guard(Lock);
            ++LoginFailed;
        });
        TVeyGetRSDResultRec rsd;
        rsd.EngineName = QStringLiteral("WordPress");
        rsd.HomePageLink = home;
        tester->SetRSDResult(rsd);
        tester->StartTest(host, 1, kind, 0);
        tester->WaitFor();
    }
};

TVeyHostRec PeerEndPoint(const TWordPressPeer& peer, const QString& password) {
    TVeyHostRec host;
    host.HostName = peer.Value("WP_HOST");
    FillEndPointArray(peer.Value("WP_PORT").toInt(), false, peer.Value("WP_XMLRPC_PATH"),
                      host.EndPoints);
    host.UserName = peer.Value("WP_USER");
    host.Password = password;
    return host;
}

TEST_F(RuleManagerWordPress, PostSequenceReadsTheFeedAndLeavesNoDraft) {
    const int draftsBefore = Drafts();
    TPeerRun run;
    run.Run(PeerEndPoint(peer_, peer_.Value("WP_PASSWORD")), -1, Home());
    EXPECT_EQ(run.Finished, 1);
    ASSERT_FALSE(run.Results.empty());
    const TVeyApiTestResultRec& last = run.Results.back();
    EXPECT_EQ(last.Operation, 35);
    EXPECT_EQ(last.Variant, 108);
    EXPECT_TRUE(last.Status.Success) << last.Status.ErrorMessage.toStdString();
    for (const TVeyApiTestResultRec& r : run.Results)
        EXPECT_TRUE(r.Status.Success)
            << "operation " << r.Operation << ": " << r.Status.ErrorMessage.toStdString();
    EXPECT_EQ(Drafts(), draftsBefore);
}

TEST_F(RuleManagerWordPress, WrongPasswordIsLoginFailedWithoutFinish) {
    TPeerRun run;
    run.Run(PeerEndPoint(peer_, QStringLiteral("not the password")), -2, Home());
    EXPECT_EQ(run.LoginFailed, 1);
    EXPECT_EQ(run.Finished, 0);
    ASSERT_EQ(run.Results.size(), 1u);
    EXPECT_EQ(run.Results[0].Status.ErrorCode, 109)
        << run.Results[0].Status.ErrorMessage.toStdString() << " " << run.Results[0].Variant;
}

}  // namespace

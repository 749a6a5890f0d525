#include "FakeBlogManager.h"
#include "FakeMicroBlogManager.h"
#include "JovDesktopAlert.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskMessages.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "VeyBlogManagerRecords.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A micro-blog manager that keeps the backup and schedule requests.
class TRecordingMicroBlogManager final : public TInterfacedObjectOf<IVeyMicroBlogManager> {
public:
#define TARNWICK_FAKE_MB_EVENT(Name)               \
    TVeyMBOn##Name##Event GetOn##Name() override { \
        return {};                                 \
    }                                              \
    void SetOn##Name(TVeyMBOn##Name##Event) override {}
    VEY_MICROBLOG_MANAGER_EVENTS(TARNWICK_FAKE_MB_EVENT)
#undef TARNWICK_FAKE_MB_EVENT
    void SetDefaultUserPicture(const QByteArray&) override {}
    int32_t PrepareLogin(const TVeyMicroBlogPrepareLoginRec&) override {
        return 0;
    }
    int32_t Login(const TVeyMicroBlogLoginRec&) override {
        return 0;
    }
    int32_t VerifyAccount(const TVeyMicroBlogVerifyAccountRec&) override {
        return 0;
    }
    int32_t BackupUserGroup(const TVeyMicroBlogBackupUserGroupRec& r) override {
        UserGroups.push_back(r);
        return 10 + static_cast<int32_t>(UserGroups.size());
    }
    int32_t BackupStatusGroup(const TVeyMicroBlogBackuStatusGroupRec& r) override {
        StatusGroups.push_back(r);
        return 20 + static_cast<int32_t>(StatusGroups.size());
    }
    int32_t PublishStatus(const TVeyMicroBlogPublishStatusRec&) override {
        return 0;
    }
    int32_t DeleteStatus(const TVeyMicroBlogDeleteStatusRec&) override {
        return 0;
    }
    int32_t FriendShipMaintainance(const TVeyMicroBlogFriendShipMaintainanceRec&) override {
        return 0;
    }
    int32_t OrganizeFavourite(const TVeyMicroBlogOrganizeFavouriteRec&) override {
        return 0;
    }
    int32_t BlocksMaintainance(const TVeyMicroBlogBlocksMaintainanceRec&) override {
        return 0;
    }
    int32_t GetUserDetail(const TVeyMicroBlogGetUserDetailRec&) override {
        return 0;
    }
    int32_t GetStatusGroupLatestID(const TVeyMicroBlogGetStatusGroupLatestIDRec&) override {
        return 0;
    }
    void GetUserHomepage(const TVeyMicroBlogGetUserHomepageRec&, QString&) override {}
    void GetStatusPermalink(const TVeyMicroBlogGetStatusPermalinkRec&, QString&) override {}
    void GetOfficialAccount(int32_t, TKibMicroblogUserNameInfoRec&) override {}
    void BuildReplyText(int32_t, TVeyMicroBlogServerAdditionalInfoRec&) override {}
    void GetSupportedServices(TVeyMicroBlogProviderInfoArray&) override {}
    void ExtractMentions(int32_t, const QString&, QStringList&) override {}
    void AddAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec& u) override {
        Added.push_back(u);
    }
    void RemoveAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec& u) override {
        Removed.push_back(u);
    }
    void SetScheduleActive(bool, int32_t) override {}
    bool CancelTask(int32_t) override {
        return false;
    }
    bool CancelAccountTasks(int32_t, bool) override {
        return false;
    }
    void Shutdown() override {}

    std::vector<TVeyMicroBlogBackupUserGroupRec> UserGroups;
    std::vector<TVeyMicroBlogBackuStatusGroupRec> StatusGroups;
    std::vector<TVeyMicroBlogAutoUpdateInfoRec> Added;
    std::vector<TVeyMicroBlogAutoUpdateInfoRec> Removed;
};

class MicroBlogRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        blog_ = MakeInterfaced<TFakeBlogManager>();
        microBlog_ = MakeInterfaced<TRecordingMicroBlogManager>();
        TKibRoTaskBinders binders = MicroBlogOnlyBinders(microBlog_.get());
        binders.BlogManager = [this](IPtr<IVeyBlogManager>& r) {
            r = IPtr<IVeyBlogManager>(blog_.get());
        };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
    }
    void TearDown() override {
        if (module_)
            module_->DesktopAlert()->CloseAll();
        module_.reset();
        blog_ = nullptr;
        microBlog_ = nullptr;
        ResetProgramState();
        FreeServiceLibraries();
    }

    IPtr<TFakeBlogManager> blog_;
    IPtr<TRecordingMicroBlogManager> microBlog_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

TKibMicroblogAccountInfoRec Account() {
    TKibMicroblogAccountInfoRec a;
    a.AccountId = 50;
    a.UserName = {QStringLiteral("u-me"), QStringLiteral("me"), QStringLiteral("ME")};
    a.Token = QStringLiteral("t");
    return a;
}

// Which groups each backup asks for, and what goes with them.
TEST_F(MicroBlogRequestsTest, BackupsAskForTheirGroups) {
    EXPECT_EQ(module_->BackupMicroBlogFollowers(3, Account(), 7), 11);
    EXPECT_EQ(module_->BackupMicroBlogFriends(3, Account(), 8), 12);
    EXPECT_EQ(module_->BackupMicroBlogOwnProfile(3, Account()), 13);
    ASSERT_EQ(microBlog_->UserGroups.size(), 3u);
    EXPECT_EQ(microBlog_->UserGroups[0].Groups, 1u << kVeyUserGroupFollowers);
    EXPECT_EQ(microBlog_->UserGroups[0].FollowersCount, 7);
    EXPECT_EQ(microBlog_->UserGroups[1].Groups, 1u << kVeyUserGroupFriends);
    EXPECT_EQ(microBlog_->UserGroups[1].FriendsCount, 8);
    EXPECT_EQ(microBlog_->UserGroups[2].Groups, 1u << kVeyUserGroupProfile);
    EXPECT_EQ(microBlog_->UserGroups[2].Account.Token, QStringLiteral("t"));

    const std::vector<std::pair<uint8_t, uint8_t>> kinds = {
        {2, 1u << kVeyStatusGroupOwn},
        {3, 1u << kVeyStatusGroupReplies},
        {4, 1u << kVeyStatusGroupDirect},
        {6, 0},
    };
    for (const auto& [kind, groups] : kinds)
        (void)module_->BackupMicroBlogStatusKind(3, Account(), kind);
    (void)module_->BackupMicroBlogStatuses(3, Account(),
                                           {QStringLiteral("u-bob"), QStringLiteral("bob"), {}});
    ASSERT_EQ(microBlog_->StatusGroups.size(), kinds.size() + 1);
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(microBlog_->StatusGroups[i].Groups, kinds[i].second) << int(kinds[i].first);
        EXPECT_EQ(microBlog_->StatusGroups[i].Count, 0);
    }
    const TVeyMicroBlogBackuStatusGroupRec& user = microBlog_->StatusGroups.back();
    EXPECT_EQ(user.Groups, 1u << kVeyStatusGroupUser);
    EXPECT_EQ(user.Count, 60);
    EXPECT_EQ(user.TargetUser.ScreenName, QStringLiteral("bob"));

    module_->AddMicroBlogAutoUpdate(3, Account());
    module_->RemoveMicroBlogAutoUpdate(50);
    ASSERT_EQ(microBlog_->Added.size(), 1u);
    std::vector<std::pair<int, int>> items;
    for (const TVeyMicroBlogAutoUpdateTaskRec& t : microBlog_->Added[0].Tasks)
        items.emplace_back(t.Kind, t.Interval);
    EXPECT_EQ(items, (std::vector<std::pair<int, int>>{{4, 2}, {5, 3}, {6, 3}, {3, 15}, {0, 30}}));
    ASSERT_EQ(microBlog_->Removed.size(), 1u);
    EXPECT_EQ(microBlog_->Removed[0].Account.AccountId, 50);
    EXPECT_TRUE(microBlog_->Removed[0].Tasks.isEmpty());
}

// The import order's options move into the request's bytes and the limit
// choices become none (-1), all (0) or the count.
TEST_F(MicroBlogRequestsTest, ImportOrdersBecomeRequests) {
    TVeyNMImportBlogInputRec input;
    input.Option1 = 11;
    input.Option2 = 12;
    input.Option3 = 13;
    input.Option4 = 14;
    input.Option5 = 1;
    input.Option6 = 1;
    input.Posts = {2, 25};
    input.Comments = {0, 9};
    input.Pages = {1, 9};
    input.Blogs = {{5, 50}, {6, 60}};
    TVeyImportPostRec r;
    TdmRoTaskManager::BuildImportRequest(input, r);
    EXPECT_EQ(r.Option1, 0);
    EXPECT_EQ(r.Option2, 1);
    EXPECT_EQ(r.RePublish, 1);
    EXPECT_EQ(r.Option4, 11);
    EXPECT_EQ(r.Option5, 12);
    EXPECT_EQ(r.Option6, 14);
    EXPECT_EQ(r.Option7, 13);
    EXPECT_EQ(r.PostLimit, 25);
    EXPECT_EQ(r.CommentLimit, -1);
    EXPECT_EQ(r.PageLimit, 0);
    ASSERT_EQ(r.Blogs.size(), 2);
    EXPECT_EQ(r.Blogs[1].BlogID, 6);
    EXPECT_EQ(r.Blogs[1].SecondID, 60);
    input.Option6 = 2;
    TdmRoTaskManager::BuildImportRequest(input, r);
    EXPECT_EQ(r.Option2, 0);

    (void)module_->ImportPosts(input);
    EXPECT_EQ(module_->LastImportOrder().Blogs.size(), 2);
}

// A single ping settles its publish job: 3 done, 2 failed, 6 cancelled.
TEST_F(MicroBlogRequestsTest, SinglePingsSettleTheirJob) {
    struct TSettled {
        int32_t Source;
        int32_t Target;
        uint8_t Status;
        int32_t Server;
        bool HasError;
    };
    std::vector<TSettled> settled;
    module_->CompletePingSubTask = [&](int32_t source, int32_t target, const TKibErrorInfoRec& e,
                                       uint8_t status, int32_t server) {
        settled.push_back({source, target, status, server, !e.Message.isEmpty()});
    };
    ASSERT_TRUE(blog_->onIndividualWeblogPingComplete_);
    for (const uint8_t code : {uint8_t{0}, uint8_t{7}, uint8_t{4}}) {
        TVeyIndividualWeblogPingCompleteRec r;
        r.Value1 = 100;
        r.Value2 = 200;
        r.ServerID = 3;
        if (code != 0)
            r.Header.Status = {false, code, QStringLiteral("EJebServerError"),
                               QStringLiteral("No answer")};
        std::atomic<bool> done{false};
        std::thread library([&] {
            blog_->onIndividualWeblogPingComplete_(r);
            done = true;
        });
        EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
        library.join();
    }
    ASSERT_EQ(settled.size(), 3u);
    EXPECT_EQ(settled[0].Status, 3);
    EXPECT_FALSE(settled[0].HasError);
    EXPECT_EQ(settled[1].Status, 2);
    EXPECT_TRUE(settled[1].HasError);
    EXPECT_EQ(settled[2].Status, 6);
    for (const TSettled& s : settled) {
        EXPECT_EQ(s.Source, 100);
        EXPECT_EQ(s.Target, 200);
        EXPECT_EQ(s.Server, 3);
    }
}

// A user group's count is stored; an alert only when asked and above 0.
TEST_F(MicroBlogRequestsTest, FriendGroupCounts) {
    std::vector<int> counts;
    module_->SetFriendGroupCount = [&](int32_t, uint8_t, int32_t count) {
        counts.push_back(count);
    };
    for (const auto& [count, alert] :
         {std::pair{5, true}, std::pair{0, true}, std::pair{4, false}}) {
        TJovAlertMicorBlogFriendGroupInfoRec info{50, QStringLiteral("My stream"), 3, count, alert};
        (void)SendMessage(module_->Handle(), WM_KIB_MICROBLOG_FRIEND_ALERT,
                          reinterpret_cast<WPARAM>(&info), 0);
    }
    EXPECT_EQ(counts, (std::vector<int>{5, 0, 4}));
    ASSERT_EQ(module_->DesktopAlert()->Count(), 1);
    TJovAlertWindowInfo shown;
    ASSERT_TRUE(module_->DesktopAlert()->FindAlert(1, shown));
    EXPECT_EQ(shown.Info.AlertKind, 11);
    EXPECT_EQ(shown.Info.Friends.Count, 5);
}

}  // namespace

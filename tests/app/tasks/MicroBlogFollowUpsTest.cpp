// The follow-ups of a new micro-blog account on the task manager: what each
// request hands the micro-blog manager, and how each completion reaches its
// event, once, with its task.
#include "FakeMicroBlogManager.h"
#include "HolvaneIntf.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "TestProgramState.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

namespace {

class MicroBlogFollowUpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        // The system service gives the task ids of downloads and publications.
        (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
        microBlog_ = MakeInterfaced<TFakeMicroBlogManager>();
        TKibRoTaskBinders binders = MicroBlogOnlyBinders(microBlog_.get());
        binders.SystemService = [](IPtr<IHolvane>& r) { GetSystemService(r); };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        module_->MicroBlogAccountReader = [](int32_t id, TVeyMicroBlogAccountRec& a) {
            if (id != 50)
                return false;
            a.AccountId = 50;
            a.AccountName = QStringLiteral("Jo");
            a.ServiceProvider = 8;
            a.Username = QStringLiteral("jo");
            a.Token = QStringLiteral("tk");
            return true;
        };
    }
    void TearDown() override {
        module_.reset();
        microBlog_ = nullptr;
        ResetProgramState();
        FreeServiceLibraries();
    }

    IPtr<TFakeMicroBlogManager> microBlog_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

TKibMicroblogAccountInfoRec Account() {
    TKibMicroblogAccountInfoRec a;
    a.AccountId = 50;
    a.UserName = {QStringLiteral("u-jo"), QStringLiteral("jo"), QStringLiteral("Jo")};
    a.Token = QStringLiteral("tk");
    return a;
}

TVeyMicroBlogUserRec User(const char* screenName, const char* id = "") {
    TVeyMicroBlogUserRec u;
    u.ScreenName = QString::fromLatin1(screenName);
    u.UserId = QString::fromLatin1(id);
    return u;
}

TEST_F(MicroBlogFollowUpsTest, RequestsCarryWhatTheManagerNeeds) {
    EXPECT_EQ(module_->GetMicroBlogStatusGroupLatestIds(8, Account()), 71);
    ASSERT_EQ(microBlog_->LatestIds.size(), 1u);
    EXPECT_EQ(microBlog_->LatestIds[0].HostId, 8);
    EXPECT_EQ(microBlog_->LatestIds[0].Groups, 28);
    EXPECT_EQ(microBlog_->LatestIds[0].Account.Token, QStringLiteral("tk"));

    EXPECT_EQ(module_->GetMicroBlogUserHomepage(8, QStringLiteral("u-jo"), QStringLiteral("Jo"),
                                                QStringLiteral("jo")),
              QStringLiteral("http://127.0.0.1/8/jo"));
    ASSERT_EQ(microBlog_->Homepages.size(), 1u);
    EXPECT_EQ(microBlog_->Homepages[0].User.UserId, QStringLiteral("u-jo"));
    EXPECT_EQ(microBlog_->Homepages[0].User.DisplayName, QStringLiteral("Jo"));

    // The service's own official account wins over what the caller knew;
    // without either nobody is followed.
    TKibMicroblogUserNameInfoRec official{QStringLiteral("old"), QStringLiteral("Old"), {}};
    EXPECT_EQ(module_->FollowMicroBlogOfficialAccount(8, Account(), official), 61);
    EXPECT_EQ(microBlog_->FriendShips.back().TargetUser.ScreenName, QStringLiteral("Old"));
    microBlog_->Official = {QStringLiteral("off-1"), QStringLiteral("Lumivo"), {}};
    EXPECT_EQ(module_->FollowMicroBlogOfficialAccount(8, Account(), official), 62);
    EXPECT_EQ(official.ScreenName, QStringLiteral("Lumivo"));
    const TVeyMicroBlogFriendShipMaintainanceRec& follow = microBlog_->FriendShips.back();
    EXPECT_EQ(follow.Kind, 1);
    EXPECT_EQ(follow.HostId, 8);
    EXPECT_EQ(follow.TargetUser.UserId, QStringLiteral("off-1"));
    EXPECT_EQ(follow.Account.AccountId, 50);
    microBlog_->Official = {};
    TKibMicroblogUserNameInfoRec nobody;
    EXPECT_EQ(module_->FollowMicroBlogOfficialAccount(8, Account(), nobody), 0);
    EXPECT_EQ(microBlog_->FriendShips.size(), 2u);

    // A cancel the manager takes is its to answer; one it does not is not.
    EXPECT_FALSE(module_->CancelMicroBlogTask(51));
    microBlog_->CancelTaskTakes = true;
    EXPECT_TRUE(module_->CancelMicroBlogTask(52));
    EXPECT_FALSE(module_->CancelMicroBlogTask(0));
    EXPECT_EQ(microBlog_->Cancelled, (std::vector<int32_t>{51, 52}));
    // By task id, not by sub-task: a request still queued is taken out too.
    EXPECT_EQ(microBlog_->CancelledAll, (std::vector<bool>{false, false}));
}

// Each completion reaches its event with its task; an aborted one answers
// as cancelled, without an error to show.
TEST_F(MicroBlogFollowUpsTest, CompletionsReachTheirEventsWithTheirTask) {
    struct TCase {
        const char* Name;
        TVeyExecutionStatusRec Status;
        uint8_t Result;
    };
    const TCase cases[] = {
        {"succeeded", {true, 0, {}, {}}, kKibTaskSucceeded},
        {"failed", {false, 1, {}, QStringLiteral("refused")}, kKibTaskFailed},
        {"aborted", {false, VeyErrorCodeAborted, {}, {}}, kKibTaskCancelled},
    };
    for (const TCase& c : cases) {
        std::vector<std::pair<int, int32_t>> got;  // event, task
        std::vector<uint8_t> results;
        module_->OnMicroBlogLatestIdComplete = [&](WPARAM w, LPARAM) {
            const auto& r = *reinterpret_cast<const TKibRoTaskMicroBlogLatestIdCompleteInfoRec*>(w);
            got.emplace_back(9, r.TaskId);
            results.push_back(r.Status.Result);
        };
        module_->OnBackupUserGroupComplete = [&](WPARAM w, LPARAM) {
            const auto& r = *reinterpret_cast<const TVeyMicroBlogRetriveFriendListCompleteRec*>(w);
            got.emplace_back(4, r.TaskId);
            results.push_back(r.Status.Result);
        };
        module_->OnBackupStatusGroupComplete = [&](const TVeyMicroBlogBackupMessageResultRec* r) {
            got.emplace_back(7, r->TaskId);
            results.push_back(r->Status.Result);
        };
        module_->OnFriendShipMaintainanceComplete = [&](WPARAM w, LPARAM) {
            const auto& r =
                *reinterpret_cast<const TKibRoTaskMicroBlogFollowFriendCompleteInfoRec*>(w);
            got.emplace_back(8, r.TaskId);
            results.push_back(r.Status.Result);
        };
        module_->SaveFriend = [](const TKibRoTaskMicroBlogUserRec&) { return true; };

        TVeyMicroBlogGetStatusGroupLatestIDCompleteRec latest;
        latest.Header.TaskID = 71;
        latest.Header.Status = c.Status;
        microBlog_->onGetStatusGroupLatestIDComplete_(latest);
        TVeyMicroBlogBackupUserGroupCompleteRec list;
        list.Header.TaskID = 41;
        list.Header.Status = c.Status;
        list.UserInfo.Group = kVeyUserGroupFollowers;
        microBlog_->onBackupUserGroupComplete_(list);
        TVeyMicroBlogBackupStatusGroupCompleteRec messages;
        messages.Header.TaskID = 51;
        messages.Header.Status = c.Status;
        messages.Group = kVeyStatusGroupDirect;
        microBlog_->onBackupStatusGroupComplete_(messages);
        TVeyMicroBlogFriendShipMaintainanceCompleteRec follow;
        follow.Header.TaskID = 61;
        follow.Header.Status = c.Status;
        follow.Kind = 1;
        follow.Result = 4;
        microBlog_->onFriendShipMaintainanceComplete_(follow);

        EXPECT_EQ(got, (std::vector<std::pair<int, int32_t>>{{9, 71}, {4, 41}, {7, 51}, {8, 61}}))
            << c.Name;
        EXPECT_EQ(results, std::vector<uint8_t>(4, c.Result)) << c.Name;
    }

    // Progress names its task; the schedule's own lists stay quiet.
    std::vector<std::pair<WPARAM, LPARAM>> progress;
    module_->OnBackupUserGroupProgress = [&](WPARAM w, LPARAM l) { progress.emplace_back(w, l); };
    module_->OnBackupStatusGroupProgress = [&](WPARAM w, LPARAM l) { progress.emplace_back(w, l); };
    TVeyMicroBlogBackupUserGroupProgressRec users;
    users.Header.TaskID = 41;
    users.Count = 30;
    microBlog_->onBackupUserGroupProgress_(users);
    users.Header.TaskType = kVeyMicroBlogTaskAutoUserGroup;
    microBlog_->onBackupUserGroupProgress_(users);
    TVeyMicroBlogBackupStatusGroupProgressRec statuses;
    statuses.Header.TaskID = 51;
    statuses.Count = 7;
    microBlog_->onBackupStatusGroupProgress_(statuses);
    EXPECT_EQ(progress, (std::vector<std::pair<WPARAM, LPARAM>>{{30, 41}, {7, 51}}));
}

// The users of a list the program asked for are queued for their pictures
// once per screen name, each watched; the official account is looked for
// among friends only.
TEST_F(MicroBlogFollowUpsTest, FriendListsQueueAndCountTheirPictures) {
    microBlog_->Official = {QStringLiteral("off-1"), QStringLiteral("Lumivo"), {}};
    std::vector<TVeyMicroBlogRetriveFriendListCompleteRec> lists;
    module_->OnBackupUserGroupComplete = [&](WPARAM w, LPARAM) {
        lists.push_back(*reinterpret_cast<const TVeyMicroBlogRetriveFriendListCompleteRec*>(w));
    };
    int pictures = 0;
    module_->OnUserDetailComplete = [&] { ++pictures; };

    EXPECT_EQ(module_->BackupMicroBlogFriends(8, Account(), 0), 41);
    EXPECT_EQ(module_->BackupMicroBlogFollowers(8, Account(), 0), 42);
    TVeyMicroBlogBackupUserGroupCompleteRec friends;
    friends.Header.TaskID = 41;
    friends.AccountId = 50;
    friends.UserInfo.Group = kVeyUserGroupFriends;
    friends.UserInfo.Users = {User("ann"), User("lumivo", "x"), User("ann"), User("")};
    microBlog_->onBackupUserGroupComplete_(friends);
    TVeyMicroBlogBackupUserGroupCompleteRec followers = friends;
    followers.Header.TaskID = 42;
    followers.UserInfo.Group = kVeyUserGroupFollowers;
    followers.UserInfo.Users = {User("bob"), User("Lumivo", "off-1")};
    microBlog_->onBackupUserGroupComplete_(followers);
    // A list nobody here asked for, and a failed one, queue nothing.
    TVeyMicroBlogBackupUserGroupCompleteRec foreign = followers;
    foreign.Header.TaskID = 99;
    microBlog_->onBackupUserGroupComplete_(foreign);

    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].ListKind, kVeyUserGroupFriends);
    EXPECT_EQ(lists[0].AccountId, 50);
    EXPECT_EQ(lists[0].PictureCount, 2);
    EXPECT_EQ(lists[0].OfficialFriend.ScreenName, QStringLiteral("lumivo"));
    EXPECT_EQ(lists[1].ListKind, kVeyUserGroupFollowers);
    EXPECT_EQ(lists[1].PictureCount, 2);
    EXPECT_TRUE(lists[1].OfficialFriend.ScreenName.isEmpty());
    EXPECT_EQ(lists[2].PictureCount, 0);
    ASSERT_EQ(microBlog_->UserDetails.size(), 4u);
    QStringList asked;
    for (const TVeyMicroBlogGetUserDetailRec& r : microBlog_->UserDetails) {
        asked << r.User.ScreenName;
        EXPECT_EQ(r.HostId, 8);
        EXPECT_EQ(r.Tag, 1);
        EXPECT_EQ(r.Account.AccountId, 50);
    }
    EXPECT_EQ(asked, (QStringList{"ann", "lumivo", "bob", "Lumivo"}));

    for (const TVeyMicroBlogGetUserDetailRec& r : microBlog_->UserDetails) {
        TVeyMicroBlogGetUserDetailCompleteRec done;
        done.AccountId = 50;
        done.User = r.User;
        microBlog_->onGetUserDetailComplete_(done);
    }
    EXPECT_EQ(pictures, 4);

    // A failed list queues nothing.
    EXPECT_EQ(module_->BackupMicroBlogFriends(8, Account(), 0), 43);
    friends.Header.TaskID = 43;
    friends.Header.Status = {false, 1, {}, QStringLiteral("refused")};
    microBlog_->onBackupUserGroupComplete_(friends);
    EXPECT_EQ(lists.back().PictureCount, 0);
    EXPECT_EQ(lists.back().Status.Result, kKibTaskFailed);
    EXPECT_EQ(microBlog_->UserDetails.size(), 4u);
}

// A status to publish now is sent with its job row; a timed one waits in
// its row and goes out when the job falls due, under the row's task id.
TEST_F(MicroBlogFollowUpsTest, PublishedStatusesGetTheirJobs) {
    const TDateTime later = Now() + 1.0;
    TVeyRoTaskPublisMicroBlogStatusRec retweet;
    retweet.Kind = 1;
    retweet.StatusId = QStringLiteral("s-9");
    retweet.Note.NoteId = 501;
    retweet.Note.Content = QStringLiteral("Recommended");
    retweet.AccountId = 50;
    TVeyRoTaskPublisMicroBlogStatusRec timed = retweet;
    timed.Kind = 0;
    timed.StatusId.clear();
    timed.Note.NoteId = 502;
    timed.ScheduleTime = later;
    TVeyRoTaskPublisMicroBlogStatusRec unknown = retweet;
    unknown.AccountId = 77;

    const QList<int32_t> ids =
        module_->PublishMicroBlogStatuses({retweet, timed, unknown}, 0, 1, 0);
    ASSERT_EQ(ids.size(), 3);
    EXPECT_NE(ids[0], 0);
    EXPECT_NE(ids[1], 0);
    EXPECT_EQ(ids[2], 0);
    ASSERT_EQ(microBlog_->Published.size(), 1u);
    const TVeyMicroBlogPublishStatusRec& sent = microBlog_->Published[0];
    EXPECT_EQ(sent.Header.TaskID, ids[0]);
    EXPECT_EQ(sent.Kind, 4);
    EXPECT_EQ(sent.StatusId, QStringLiteral("s-9"));
    EXPECT_EQ(sent.Text, QStringLiteral("Recommended"));
    EXPECT_EQ(sent.HostId, 8);
    EXPECT_EQ(sent.Account.Token, QStringLiteral("tk"));

    TdmRoTaskTaskMaintenance& list = *module_->TaskList();
    TKibRoTaskTaskInfoRec now;
    ASSERT_TRUE(list.FindTaskByTaskId(ids[0], kKibJobMicroBlog, now));
    EXPECT_EQ(now.SourceID, 501);
    EXPECT_EQ(now.TargetID, 50);
    EXPECT_EQ(now.Status, kKibJobInProgress);
    TKibRoTaskTaskInfoRec waiting;
    ASSERT_TRUE(list.FindTaskByTaskId(ids[1], kKibJobMicroBlog, waiting));
    EXPECT_EQ(waiting.SourceID, 502);
    EXPECT_EQ(waiting.Status, kKibJobScheduled);
    EXPECT_NE(waiting.ReferenceID, now.ReferenceID);

    list.StartTask(waiting);
    ASSERT_EQ(microBlog_->Published.size(), 2u);
    EXPECT_EQ(microBlog_->Published[1].Header.TaskID, ids[1]);
    EXPECT_EQ(microBlog_->Published[1].Kind, 1);
    EXPECT_EQ(microBlog_->Published[1].Text, QStringLiteral("Recommended"));
}

}  // namespace

// The micro-blog wizard's requests over the task manager: they reach the
// micro-blog manager and the answers come back as the wizard's.
#include "../publishing/MicroBlogAccountTestSupport.h"
#include "../tasks/FakeMicroBlogManager.h"
#include "HolvaneIntf.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibMicroBlogWizardBinding.h"
#include "KibRoTaskManager.h"
#include "KibWizardMicroBlogAccount.h"
#include "KibWizardMicroBlogAccountTasks.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>

namespace {

// Runs the binding over a real task manager whose micro-blog side is a fake. Requests are checked
// in the fake's lists, and answers are raised by calling the task manager's own On... events.
class MicroBlogWizardBinding : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        microBlog_ = MakeInterfaced<TFakeMicroBlogManager>();
        // The binders get a bare pointer, and the fixture keeps its own reference so that the
        // tests can read what the fake recorded.
        TKibRoTaskBinders binders = MicroBlogOnlyBinders(microBlog_.get());
        module_ = std::make_unique<TdmRoTaskManager>(binders);
    }
    void TearDown() override {
        // The task manager goes before the micro-blog manager it was bound to, and the program
        // state is reset after both.
        module_.reset();
        microBlog_ = nullptr;
        ResetProgramState();
    }

    IPtr<TFakeMicroBlogManager> microBlog_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

TEST_F(MicroBlogWizardBinding, SignInRequestsAndAnswers) {
    int others = 0;
    // Set before the wizard's tasks are made, because these put their own listener in front and
    // hand on what is not theirs. The counter shows what was handed on.
    module_->OnMicroBlogLoginComplete = [&](WPARAM, LPARAM) { ++others; };
    std::vector<TKibMicroBlogWizardEventRec> got;
    {
        std::unique_ptr<IKibMicroBlogWizardTasks> tasks = MakeMicroBlogWizardTasks(*module_);
        tasks->SetEventSink([&](const TKibMicroBlogWizardEventRec& e) { got.push_back(e); });
        EXPECT_EQ(tasks->PrepareMicroBlogLogin(7, QStringLiteral("key"), QStringLiteral("secret")),
                  31);
        // All the text parameters are QStrings, so a swapped pair would still compile. Each has
        // its own value to catch that: "rt" comes first and its secret "rs" last, with the
        // application's key and secret and the verifier between.
        EXPECT_EQ(tasks->MicroBlogLogin(7, QStringLiteral("rt"), QStringLiteral("secret"),
                                        QStringLiteral("key"), QStringLiteral("1234"),
                                        QStringLiteral("rs")),
                  32);
        // Here the token secret comes before the token, the other way round from the login call.
        // "ts" and "tk" are checked one by one below to pin that down.
        EXPECT_EQ(tasks->VerifyMicroBlogAccount(7, QStringLiteral("ann"), QStringLiteral("secret"),
                                                QStringLiteral("key"), QStringLiteral("ts"),
                                                QStringLiteral("tk"), QStringLiteral("pw")),
                  33);
        // The size is asserted and not just expected, since reading element 0 of an empty list
        // would be undefined.
        ASSERT_EQ(microBlog_->Prepared.size(), 1u);
        EXPECT_EQ(microBlog_->Prepared[0].HostId, 7);
        EXPECT_EQ(microBlog_->Prepared[0].Account.AppKey, QStringLiteral("key"));
        EXPECT_EQ(microBlog_->Prepared[0].Account.PrivateKey, QStringLiteral("secret"));
        ASSERT_EQ(microBlog_->LoggedIn.size(), 1u);
        EXPECT_EQ(microBlog_->LoggedIn[0].RequestToken, QStringLiteral("rt"));
        EXPECT_EQ(microBlog_->LoggedIn[0].RequestTokenSecret, QStringLiteral("rs"));
        EXPECT_EQ(microBlog_->LoggedIn[0].Verifier, QStringLiteral("1234"));
        ASSERT_EQ(microBlog_->Verified.size(), 1u);
        const TKibMicroblogAccountInfoRec& checked = microBlog_->Verified[0].Account;
        EXPECT_EQ(checked.UserName.ScreenName, QStringLiteral("ann"));
        EXPECT_EQ(checked.Password, QStringLiteral("pw"));
        EXPECT_EQ(checked.Token, QStringLiteral("tk"));
        EXPECT_EQ(checked.TokenSecret, QStringLiteral("ts"));

        TKibRoTaskMicroBlogLoginInfoRec prepared;
        prepared.TaskId = 31;
        prepared.Token = QStringLiteral("rt");
        prepared.TokenSecret = QStringLiteral("rs");
        prepared.AuthorizeURL = QStringLiteral("http://127.0.0.1/a");
        // The record's address travels as the WPARAM and the record sits on the stack. This works
        // because the listener runs inside the call, so whatever it needs later has to be copied
        // out.
        module_->OnMicroBlogPrepareLoginComplete(reinterpret_cast<WPARAM>(&prepared), 0);
        // Another task's answer is not the wizard's.
        TKibRoTaskMicroBlogLoginInfoRec foreign;
        foreign.TaskId = 99;
        module_->OnMicroBlogLoginComplete(reinterpret_cast<WPARAM>(&foreign), 0);
        TKibRoTaskMicroBlogLoginInfoRec login;
        login.TaskId = 32;
        // A failure is still the answer to task 32. It must arrive as a normal LoginComplete event
        // that carries the failed result.
        login.Status.Result = kKibTaskFailed;
        module_->OnMicroBlogLoginComplete(reinterpret_cast<WPARAM>(&login), 0);
        TVeyRoTaskMicroBlogAccountVerifiedInfoRec verified;
        verified.TaskId = 33;
        verified.Verified = 1;
        verified.Account.ScreenName = QStringLiteral("ann");
        module_->OnMicroBlogAccountVerified(reinterpret_cast<WPARAM>(&verified), 0);
        // Answered once only.
        module_->OnMicroBlogAccountVerified(reinterpret_cast<WPARAM>(&verified), 0);
    }
    // Five answers went in and three events come out: 31, 32 and 33. Task 99 and the repeated 33
    // are missing.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].Code, KibMicroBlogEvent::PrepareLoginComplete);
    EXPECT_EQ(got[0].TaskId, 31);
    EXPECT_EQ(got[0].Token, QStringLiteral("rt"));
    EXPECT_EQ(got[0].TokenSecret, QStringLiteral("rs"));
    EXPECT_EQ(got[0].AuthorizeURL, QStringLiteral("http://127.0.0.1/a"));
    EXPECT_EQ(got[1].Code, KibMicroBlogEvent::LoginComplete);
    EXPECT_EQ(got[1].Status.Result, kKibTaskFailed);
    EXPECT_EQ(got[2].Code, KibMicroBlogEvent::AccountVerified);
    EXPECT_TRUE(got[2].Verified);
    EXPECT_EQ(got[2].User.ScreenName, QStringLiteral("ann"));
    // Only task 99 reached the earlier login listener; the wizard's own login, 32, was not handed
    // on.
    EXPECT_EQ(others, 1);

    // With the wizard gone the earlier listener is back.
    TKibRoTaskMicroBlogLoginInfoRec later;
    // Leaving the block above destroyed the wizard's tasks, which gave the event back to the
    // listener set at the start, so the count goes from 1 to 2.
    module_->OnMicroBlogLoginComplete(reinterpret_cast<WPARAM>(&later), 0);
    EXPECT_EQ(others, 2);
}

// The events a test's sink heard.
struct TEventLog {
    std::vector<TKibMicroBlogWizardEventRec> Events;
    // The returned function keeps a pointer to this log, so the log has to outlive the tasks
    // object and must not be moved meanwhile.
    [[nodiscard]] std::function<void(const TKibMicroBlogWizardEventRec&)> Sink() {
        return [this](const TKibMicroBlogWizardEventRec& e) { Events.push_back(e); };
    }
    // Error may be null, which reads as an empty text. A wrong index throws, because at() checks
    // the range.
    [[nodiscard]] QString Text(size_t i) const {
        return Events.at(i).Status.Error ? Events.at(i).Status.Error->GetText() : QString();
    }
};

// For answers that the binding gives by itself through the event loop. Several short rounds also
// catch events posted by other events, and the time limit keeps a round from going on for long.
void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Account 50 is the one whose picture downloads are dropped by number in a later test, so the two
// have to stay the same.
TKibMicroblogAccountInfoRec Credentials() {
    TKibMicroblogAccountInfoRec a;
    a.AccountId = 50;
    a.UserName.ScreenName = QStringLiteral("jo");
    a.Token = QStringLiteral("tk");
    return a;
}

// Each follow-up request reaches the manager and its answer becomes the
// wizard's event of its code, once; other tasks' answers pass on.
TEST_F(MicroBlogWizardBinding, FollowUpRequestsAndTheirAnswers) {
    using TAsk = std::function<int32_t(IKibMicroBlogWizardTasks&)>;
    using TAnswer = std::function<void(TdmRoTaskManager&, int32_t taskId)>;
    const TKibMicroblogUserNameInfoRec official{
        QStringLiteral("off-1"), QStringLiteral("Lumivo"), {}};
    // Ask sends the request, Id is the number the fake must hand out for it, Answer plays the
    // completion for any given task number, and Code is the event the wizard should hear.
    struct TCase {
        const char* Name;
        TAsk Ask;
        int32_t Id;
        TAnswer Answer;
        uint8_t Code;
    };
    const TAnswer latest = [](TdmRoTaskManager& m, int32_t id) {
        TKibRoTaskMicroBlogLatestIdCompleteInfoRec r;
        r.TaskId = id;
        m.OnMicroBlogLatestIdComplete(reinterpret_cast<WPARAM>(&r), 0);
    };
    const auto list = [](uint8_t kind) {
        // The kind is captured by value, because the returned function is called long after list()
        // has ended.
        return [kind](TdmRoTaskManager& m, int32_t id) {
            TVeyMicroBlogRetriveFriendListCompleteRec r;
            r.TaskId = id;
            r.ListKind = kind;
            r.OfficialFriend.ScreenName = QStringLiteral("Lumivo");
            m.OnBackupUserGroupComplete(reinterpret_cast<WPARAM>(&r), 0);
        };
    };
    const auto backup = [](uint8_t category) {
        return [category](TdmRoTaskManager& m, int32_t id) {
            TVeyMicroBlogBackupMessageResultRec r;
            r.TaskId = id;
            r.Category = category;
            // This event takes a typed pointer, while the others in the table take the address as
            // a WPARAM.
            m.OnBackupStatusGroupComplete(&r);
        };
    };
    const TAnswer follow = [](TdmRoTaskManager& m, int32_t id) {
        TKibRoTaskMicroBlogFollowFriendCompleteInfoRec r;
        r.TaskId = id;
        r.Friend.ScreenName = QStringLiteral("Lumivo");
        m.OnFriendShipMaintainanceComplete(reinterpret_cast<WPARAM>(&r), 0);
    };
    // The order of the rows matters: the fake numbers requests of one sort upwards (41 then 42, 51
    // then 52), and the checks below pick events 1, 4 and 5 by position.
    const TCase cases[] = {
        {"latest ids",
         [](IKibMicroBlogWizardTasks& t) {
             return t.GetMicroBlogStatusGroupLatestIds(8, Credentials());
         },
         71, latest, KibMicroBlogEvent::LatestIdComplete},
        {"friends",
         [](IKibMicroBlogWizardTasks& t) { return t.BackupMicroBlogFriends(8, Credentials(), 5); },
         41, list(2), KibMicroBlogEvent::FriendListComplete},
        {"followers",
         [](IKibMicroBlogWizardTasks& t) {
             return t.BackupMicroBlogFollowers(8, Credentials(), 0);
         },
         42, list(3), KibMicroBlogEvent::FriendListComplete},
        {"direct messages",
         [](IKibMicroBlogWizardTasks& t) { return t.BackupMicroBlogMessages(8, Credentials(), 4); },
         51, backup(4), KibMicroBlogEvent::MessageBackupComplete},
        {"official statuses",
         [official](IKibMicroBlogWizardTasks& t) {
             return t.BackupMicroBlogStatuses(8, Credentials(), official);
         },
         52, backup(6), KibMicroBlogEvent::MessageBackupComplete},
        {"follow",
         [official](IKibMicroBlogWizardTasks& t) {
             return t.FollowMicroBlogOfficialAccount(8, Credentials(), official);
         },
         61, follow, KibMicroBlogEvent::FollowComplete},
    };
    // One counter is shared by all four events, so it tells how many answers were passed on but
    // not through which event.
    int others = 0;
    module_->OnMicroBlogLatestIdComplete = [&](WPARAM, LPARAM) { ++others; };
    module_->OnBackupUserGroupComplete = [&](WPARAM, LPARAM) { ++others; };
    module_->OnBackupStatusGroupComplete = [&](const TVeyMicroBlogBackupMessageResultRec*) {
        ++others;
    };
    module_->OnFriendShipMaintainanceComplete = [&](WPARAM, LPARAM) { ++others; };
    TEventLog log;
    {
        std::unique_ptr<IKibMicroBlogWizardTasks> tasks = MakeMicroBlogWizardTasks(*module_);
        tasks->SetEventSink(log.Sink());
        for (const TCase& c : cases) {
            EXPECT_EQ(c.Ask(*tasks), c.Id) << c.Name;
            // Of the three answers the first becomes the event. The repeat and task 999 both go to
            // the earlier listener, so each row adds one event and two to the counter.
            c.Answer(*module_, c.Id);
            c.Answer(*module_, c.Id);  // answered once only
            c.Answer(*module_, 999);   // not the wizard's
        }
        ASSERT_EQ(log.Events.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(log.Events[i].Code, cases[i].Code) << cases[i].Name;
            EXPECT_EQ(log.Events[i].TaskId, cases[i].Id) << cases[i].Name;
        }
        EXPECT_EQ(log.Events[1].ListKind, 2);
        EXPECT_EQ(log.Events[1].OfficialFriend.ScreenName, QStringLiteral("Lumivo"));
        EXPECT_EQ(log.Events[4].Backup.Category, 6);
        EXPECT_EQ(log.Events[5].User.ScreenName, QStringLiteral("Lumivo"));
        // Six rows with two answers passed on each make 12.
        EXPECT_EQ(others, 2 * static_cast<int>(std::size(cases)));
    }
    ASSERT_EQ(microBlog_->UserGroups.size(), 2u);
    EXPECT_EQ(microBlog_->UserGroups[0].FriendsCount, 5);
    ASSERT_EQ(microBlog_->StatusGroups.size(), 2u);
    // A request names its groups as a bit set, so the group number is shifted into place.
    EXPECT_EQ(microBlog_->StatusGroups[0].Groups, 1u << kVeyStatusGroupDirect);
    // The second status request is the one for the official account, so its target user has to be
    // filled in.
    EXPECT_EQ(microBlog_->StatusGroups[1].TargetUser.ScreenName, QStringLiteral("Lumivo"));
    ASSERT_EQ(microBlog_->FriendShips.size(), 1u);
    EXPECT_EQ(microBlog_->FriendShips[0].TargetUser.UserId, QStringLiteral("off-1"));
    // With the wizard gone the earlier listener hears every answer.
    latest(*module_, 71);
    // Task 71 was the wizard's own in the first row, but with no wizard left its answer counts as
    // well: 12 + 1 = 13.
    EXPECT_EQ(others, 2 * static_cast<int>(std::size(cases)) + 1);
}

// Progress of the wizard's tasks and the pictures its lists queued are the
// wizard's; the rest passes on.
TEST_F(MicroBlogWizardBinding, ProgressAndPicturesOfTheWizardsLists) {
    int others = 0;
    module_->OnBackupUserGroupProgress = [&](WPARAM, LPARAM) { ++others; };
    module_->OnBackupStatusGroupProgress = [&](WPARAM, LPARAM) { ++others; };
    module_->OnUserDetailComplete = [&] { ++others; };
    TEventLog log;
    std::unique_ptr<IKibMicroBlogWizardTasks> tasks = MakeMicroBlogWizardTasks(*module_);
    tasks->SetEventSink(log.Sink());
    ASSERT_EQ(tasks->BackupMicroBlogFriends(8, Credentials(), 0), 41);
    // The first argument is the position and the second the task. 30 for task 41 is the wizard's,
    // while the two calls for task 7 are passed on and bring the counter to 2.
    module_->OnBackupUserGroupProgress(30, 41);
    module_->OnBackupUserGroupProgress(30, 7);
    module_->OnBackupStatusGroupProgress(3, 7);
    TVeyMicroBlogRetriveFriendListCompleteRec list;
    list.TaskId = 41;
    list.ListKind = 2;
    // The picture event carries no task number, so the binding has to count: this list entitles
    // the wizard to the next two pictures.
    list.PictureCount = 2;
    module_->OnBackupUserGroupComplete(reinterpret_cast<WPARAM>(&list), 0);
    // Three pictures arrive for two expected, so the third is passed on and the counter is 3.
    for (int i = 0; i < 3; ++i)
        module_->OnUserDetailComplete();
    // Dropped downloads answer nothing.
    ASSERT_EQ(tasks->BackupMicroBlogFollowers(8, Credentials(), 0), 42);
    list.TaskId = 42;
    module_->OnBackupUserGroupComplete(reinterpret_cast<WPARAM>(&list), 0);
    // The second list also announced two pictures. Dropping the downloads of account 50 takes that
    // claim back, so the next picture is passed on and the counter ends at 4.
    tasks->CancelUserDetailDownload(50);
    module_->OnUserDetailComplete();

    std::vector<uint8_t> codes;
    for (const TKibMicroBlogWizardEventRec& e : log.Events)
        codes.push_back(e.Code);
    // Events of both lists in the order heard. No picture follows the second completion, since its
    // downloads were dropped.
    EXPECT_EQ(codes,
              (std::vector<uint8_t>{
                  KibMicroBlogEvent::FriendListProgress, KibMicroBlogEvent::FriendListComplete,
                  KibMicroBlogEvent::PictureDownloaded, KibMicroBlogEvent::PictureDownloaded,
                  KibMicroBlogEvent::FriendListComplete}));
    EXPECT_EQ(log.Events[0].Position, 30);
    EXPECT_EQ(others, 4);
}

// A cancel the manager takes is answered by the request's own completion;
// one it no longer holds is answered as cancelled at once.
TEST_F(MicroBlogWizardBinding, CancelledRequestsAnswerAsCancelled) {
    // Both passes share the fake manager but have their own tasks object and log, so each can
    // expect exactly one event.
    for (const bool takes : {false, true}) {
        microBlog_->CancelTaskTakes = takes;
        TEventLog log;
        std::unique_ptr<IKibMicroBlogWizardTasks> tasks = MakeMicroBlogWizardTasks(*module_);
        tasks->SetEventSink(log.Sink());
        const int32_t id = tasks->BackupMicroBlogMessages(8, Credentials(), 3);
        tasks->CancelMicroBlogTask(id);
        // The second cancel must not bring a second answer, whichever side gives the first.
        tasks->CancelMicroBlogTask(id);
        Settle();
        // Guards the next line, as back() on an empty vector is undefined.
        ASSERT_FALSE(microBlog_->Cancelled.empty());
        EXPECT_EQ(microBlog_->Cancelled.back(), id);
        if (takes) {
            // The manager took the cancel, so its completion is still to come. An event now would
            // be followed by a second one for the same task.
            EXPECT_TRUE(log.Events.empty());
            TVeyMicroBlogBackupMessageResultRec r;
            r.TaskId = id;
            r.Status.Result = kKibTaskCancelled;
            module_->OnBackupStatusGroupComplete(&r);
        }
        ASSERT_EQ(log.Events.size(), 1u) << takes;
        EXPECT_EQ(log.Events[0].Code, KibMicroBlogEvent::MessageBackupComplete);
        EXPECT_EQ(log.Events[0].TaskId, id);
        EXPECT_EQ(log.Events[0].Status.Result, kKibTaskCancelled);
        // A cancel is not an error and carries no message, unlike a request that could not start.
        EXPECT_FALSE(log.Events[0].Status.Error);
    }
}

// A request that could not start answers once, as failed, saying why.
TEST_F(MicroBlogWizardBinding, RequestsThatCannotStartSayWhy) {
    // Outlives both tasks objects and collects from each: event 0 comes from the first block, 1
    // and 2 from the second.
    TEventLog log;
    {
        std::unique_ptr<IKibMicroBlogWizardTasks> tasks = MakeMicroBlogWizardTasks(*module_);
        tasks->SetEventSink(log.Sink());
        // The official account is empty, so nothing can be followed. The caller still gets a task
        // number other than zero, and the failure is reported as an event.
        EXPECT_NE(tasks->FollowMicroBlogOfficialAccount(8, Credentials(), {}), 0);
        Settle();
    }
    // Reset on its own line so that the old task manager is gone before the next is built. A plain
    // assignment would build the new one while the old still lived.
    module_.reset();
    // Without a micro-blog manager every request has to fail by itself, with the same event codes
    // as a real answer.
    module_ = std::make_unique<TdmRoTaskManager>(MicroBlogOnlyBinders(nullptr));
    {
        std::unique_ptr<IKibMicroBlogWizardTasks> tasks = MakeMicroBlogWizardTasks(*module_);
        tasks->SetEventSink(log.Sink());
        (void)tasks->GetMicroBlogStatusGroupLatestIds(8, Credentials());
        (void)tasks->BackupMicroBlogFriends(8, Credentials(), 0);
        Settle();
    }
    ASSERT_EQ(log.Events.size(), 3u);
    for (const TKibMicroBlogWizardEventRec& e : log.Events)
        EXPECT_EQ(e.Status.Result, kKibTaskFailed);
    EXPECT_EQ(log.Events[0].Code, KibMicroBlogEvent::FollowComplete);
    EXPECT_EQ(log.Text(0), QStringLiteral("The official account on this service is not known."));
    EXPECT_EQ(log.Events[1].Code, KibMicroBlogEvent::LatestIdComplete);
    EXPECT_EQ(log.Text(1), QStringLiteral("Microblog services are not available yet."));
    EXPECT_EQ(log.Events[2].Code, KibMicroBlogEvent::FriendListComplete);
    // Even requests that never started get different task numbers, so a caller waiting for both
    // can tell their failures apart.
    EXPECT_NE(log.Events[1].TaskId, log.Events[2].TaskId);
}

// The share status goes to the task manager as a publication of its note.
TEST_F(MicroBlogWizardBinding, TheShareStatusIsPublished) {
    (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
    module_.reset();
    TKibRoTaskBinders binders = MicroBlogOnlyBinders(microBlog_.get());
    // Publishing needs more than the fixture's binders give, so the task manager is built again
    // with the system service added.
    binders.SystemService = [](IPtr<IHolvane>& r) { GetSystemService(r); };
    module_ = std::make_unique<TdmRoTaskManager>(binders);
    // Stands in for the account store: it knows any id and places it with service provider 8.
    module_->MicroBlogAccountReader = [](int32_t id, TVeyMicroBlogAccountRec& a) {
        a.AccountId = id;
        a.ServiceProvider = 8;
        return true;
    };
    std::unique_ptr<IKibMicroBlogWizardTasks> tasks = MakeMicroBlogWizardTasks(*module_);
    TKibMicroBlogShareStatusRec status;
    status.Kind = 1;
    status.StatusId = QStringLiteral("s-1");
    status.NoteId = 501;
    status.Text = QStringLiteral("Recommended");
    status.AccountId = 50;
    tasks->PublishMicroBlogStatuses({status}, 0, 1, 0);
    ASSERT_EQ(microBlog_->Published.size(), 1u);
    // The kind changes on the way, from 1 in the wizard's record to 4 in the manager's, while the
    // status id and text pass through as they are.
    EXPECT_EQ(microBlog_->Published[0].Kind, 4);
    EXPECT_EQ(microBlog_->Published[0].StatusId, QStringLiteral("s-1"));
    EXPECT_EQ(microBlog_->Published[0].Text, QStringLiteral("Recommended"));
    TKibRoTaskTaskInfoRec job;
    // The number in the published header has to lead back to a job in the task list, and that job
    // links note 501 as the source to account 50 as the target.
    ASSERT_TRUE(module_->TaskList()->FindTaskByTaskId(microBlog_->Published[0].Header.TaskID,
                                                      kKibJobMicroBlog, job));
    EXPECT_EQ(job.SourceID, 501);
    EXPECT_EQ(job.TargetID, 50);
}

// The display name is simply set to the screen name.
TVeyMicroBlogUserRec Named(const char* id, const char* screenName) {
    TVeyMicroBlogUserRec u;
    u.UserId = QString::fromLatin1(id);
    u.ScreenName = QString::fromLatin1(screenName);
    u.DisplayName = u.ScreenName;
    return u;
}

// A new account's follow-ups, run by the wizard through the task manager
// on the fake micro-blog manager, from the stored account to the summary.
class MicroBlogWizardChain : public MicroBlogSideStore {
protected:
    void SetUp() override {
        // The base class comes first, as it prepares the account store that the wizard is given
        // below.
        MicroBlogSideStore::SetUp();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        microBlog_ = MakeInterfaced<TFakeMicroBlogManager>();
        // Set before the wizard exists; it is the account the wizard later offers to follow and
        // whose messages it fetches.
        microBlog_->Official = {QStringLiteral("off-1"), QStringLiteral("Lumivo"),
                                QStringLiteral("Lumivo")};
        TKibRoTaskBinders binders = MicroBlogOnlyBinders(microBlog_.get());
        binders.SystemService = [](IPtr<IHolvane>& r) { GetSystemService(r); };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        module_->SaveFriend = [](const TKibRoTaskMicroBlogUserRec&) { return true; };
        tasks_ = MakeMicroBlogWizardTasks(*module_);
        wizard_ = std::make_unique<TfrmKibWizardMicroBlogAccount>(*tasks_, *dmMicroBlogAccount());
        // The fixture's unique_ptr owns the wizard. If closing the window also deleted it, it
        // would be freed twice.
        wizard_->SetFreeOnClose(false);
    }
    void TearDown() override {
        // The reverse of the order of creation: the wizard holds a reference to the tasks, and the
        // tasks were made on the task manager.
        wizard_.reset();
        tasks_.reset();
        module_.reset();
        microBlog_ = nullptr;
        MicroBlogSideStore::TearDown();
        ResetProgramState();
    }
    [[nodiscard]] int Page() const { return wizard_->cxpcWizardPage()->currentIndex(); }
    void Next() const { wizard_->acNext()->trigger(); }
    // Fills in what the manager's completion records have in common. These tests answer through
    // the fake manager's own callbacks, one step below the task manager's events used above, so
    // the translation between the two is tested too.
    template <class Rec>
    static Rec Done(int32_t taskId, int32_t accountId) {
        Rec r;
        r.Header.TaskID = taskId;
        r.AccountId = accountId;
        return r;
    }
    void MessagesBackedUp(int32_t taskId, int32_t accountId, uint8_t group) {
        auto r = Done<TVeyMicroBlogBackupStatusGroupCompleteRec>(taskId, accountId);
        r.Group = group;
        microBlog_->onBackupStatusGroupComplete_(r);
    }

    IPtr<TFakeMicroBlogManager> microBlog_;
    std::unique_ptr<TdmRoTaskManager> module_;
    std::unique_ptr<IKibMicroBlogWizardTasks> tasks_;
    std::unique_ptr<TfrmKibWizardMicroBlogAccount> wizard_;
};

TEST_F(MicroBlogWizardChain, FromTheStoredAccountToTheSummary) {
    wizard_->show();
    Next();
    // Picks the service by placing the data module on provider 8, where a user would choose it on
    // the page.
    ASSERT_TRUE(dmMicroBlogAccount()->LocateServiceProvider(8));
    Next();
    ASSERT_EQ(Page(), 3);
    wizard_->cxedAccountName()->setText(QStringLiteral("Jo on Loopfeed"));
    wizard_->cxedUsername()->setText(QStringLiteral("jo"));
    wizard_->cxedPassword()->setText(QStringLiteral("pa55 word"));
    Next();
    Next();
    ASSERT_EQ(Page(), 5);
    ASSERT_EQ(microBlog_->Verified.size(), 1u);
    // The account number is still 0, because the account is stored only after it has been
    // verified. From then on its real number is read from the wizard.
    auto verified = Done<TVeyMicroBlogVerifyAccountCompleteRec>(33, 0);
    verified.Verified = true;
    verified.User = Named("id-jo", "jo");
    microBlog_->onVerifyAccountComplete_(verified);
    const int32_t id = wizard_->Account().AccountId;
    ASSERT_GT(id, 0);
    // The home page is made from the provider number and the screen name of the verified user, so
    // it ends in /8/jo.
    EXPECT_EQ(ReadStored(id).Homepage, QStringLiteral("http://127.0.0.1/8/jo"));

    // Latest ids, then the back-up page.
    ASSERT_EQ(microBlog_->LatestIds.size(), 1u);
    EXPECT_EQ(microBlog_->LatestIds[0].Account.AccountId, id);
    microBlog_->onGetStatusGroupLatestIDComplete_(
        Done<TVeyMicroBlogGetStatusGroupLatestIDCompleteRec>(71, id));
    ASSERT_EQ(Page(), 7);
    wizard_->cxchkDownloadFriend()->setChecked(true);
    wizard_->cxchkDownloadFollower()->setChecked(true);
    Next();

    // Friends with two pictures: the chain waits for both.
    ASSERT_EQ(microBlog_->UserGroups.size(), 1u);
    EXPECT_EQ(microBlog_->UserGroups[0].Groups, 1u << kVeyUserGroupFriends);
    // The count of 40 is shown on the bar unchanged.
    auto progress = Done<TVeyMicroBlogBackupUserGroupProgressRec>(41, id);
    progress.Count = 40;
    microBlog_->onBackupUserGroupProgress_(progress);
    EXPECT_EQ(wizard_->pbStatus()->value(), 40);
    auto friends = Done<TVeyMicroBlogBackupUserGroupCompleteRec>(41, id);
    friends.UserInfo.Group = kVeyUserGroupFriends;
    // Two users mean two picture requests, and the chain holds back the followers until both are
    // answered.
    friends.UserInfo.Users = {Named("u-ann", "ann"), Named("u-bob", "bob")};
    microBlog_->onBackupUserGroupComplete_(friends);
    ASSERT_EQ(microBlog_->UserDetails.size(), 2u);
    EXPECT_EQ(microBlog_->UserDetails[0].Account.Token, ReadStored(id).Token);
    for (const char* name : {"ann", "bob"}) {
        // Checked before each picture is delivered. After "ann" there is still one request, and
        // only "bob" releases the second.
        EXPECT_EQ(microBlog_->UserGroups.size(), 1u) << "the chain went on before " << name;
        auto picture = Done<TVeyMicroBlogGetUserDetailCompleteRec>(0, id);
        picture.User.ScreenName = QString::fromLatin1(name);
        microBlog_->onGetUserDetailComplete_(picture);
    }

    // Followers without pictures, then direct messages, replies, messages.
    ASSERT_EQ(microBlog_->UserGroups.size(), 2u);
    EXPECT_EQ(microBlog_->UserGroups[1].Groups, 1u << kVeyUserGroupFollowers);
    auto followers = Done<TVeyMicroBlogBackupUserGroupCompleteRec>(42, id);
    followers.UserInfo.Group = kVeyUserGroupFollowers;
    // No users were named, so there are no pictures to wait for and the first message request
    // follows at once.
    microBlog_->onBackupUserGroupComplete_(followers);
    const std::pair<int32_t, uint8_t> groups[] = {
        {51, kVeyStatusGroupDirect}, {52, kVeyStatusGroupReplies}, {53, kVeyStatusGroupOwn}};
    for (const auto& [task, group] : groups) {
        // Task 51 expects one request so far, 52 two and 53 three. Each group is thus asked for
        // only after the one before it was answered.
        ASSERT_EQ(microBlog_->StatusGroups.size(), static_cast<size_t>(task - 50));
        EXPECT_EQ(microBlog_->StatusGroups.back().Groups, 1u << group);
        MessagesBackedUp(task, id, group);
    }

    // Following the makers' account, then its messages, then the summary.
    ASSERT_EQ(Page(), 8);
    // Page 8 offers to follow the official account, and going on from it sends the follow request.
    Next();
    ASSERT_EQ(microBlog_->FriendShips.size(), 1u);
    EXPECT_EQ(microBlog_->FriendShips[0].TargetUser.ScreenName, QStringLiteral("Lumivo"));
    auto follow = Done<TVeyMicroBlogFriendShipMaintainanceCompleteRec>(61, id);
    follow.Kind = 1;
    follow.Result = 4;
    follow.User = Named("off-1", "Lumivo");
    microBlog_->onFriendShipMaintainanceComplete_(follow);
    // The answer to the follow starts a fourth status request, task 54, this time aimed at the
    // official account and not at the user's own.
    ASSERT_EQ(microBlog_->StatusGroups.size(), 4u);
    EXPECT_EQ(microBlog_->StatusGroups[3].TargetUser.ScreenName, QStringLiteral("Lumivo"));
    MessagesBackedUp(54, id, kVeyStatusGroupUser);
    // The summary is page 6 although it comes last: page numbers are tab positions and not the
    // order of the steps, which here is 3, 5, 7, 8, 6.
    ASSERT_EQ(Page(), 6);
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), QStringLiteral("Setup Complete"));
    Shot(*wizard_, "microblog-chain-6-summary");
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();
}

}  // namespace

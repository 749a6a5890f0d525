/*
 * Drives the task manager's micro-blog callbacks from a second thread and checks what reaches the
 * database, the alerts and the hooks. Small builders make users, statuses and batches; the fixture
 * sets the module between a fake manager and a temporary copy of a store and gathers the hooks'
 * calls in vectors. A test hands its input to the fake's callback, waits for it to return, then
 * reads the vectors, the stored posts and the alerts on display. The vectors and the store grow
 * through a whole test, so a loop over cases has to clear what it counts and use fresh status ids.
 */
#include "DatabaseTestStore.h"
#include "Exception.h"
#include "FakeMicroBlogManager.h"
#include "FbDatabase.h"
#include "JovDesktopAlert.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"
#include "LannixMicroBlogAccountIntf.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Runs work on a second thread while this one goes on processing events, so anything the module
// passes over to this thread can be served before work returns. Blocking in join straight away
// would leave such events waiting. The function returns only after work has ended, so work may
// refer to the caller's locals.
template <class Work>
void OnLibraryThread(Work&& work) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        // Set last, so the wait below cannot end well while work is still running.
        done = true;
    });
    // EXPECT rather than ASSERT: an early return would destroy a thread that is still joinable,
    // which terminates the process. The join also has to come before done and work go out of
    // scope, as the worker refers to both.
    EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    thread.join();
}

// Has to match the account id that SetUp inserts and the 50 written out in the query of
// StoredCategories.
constexpr int32_t kAccount = 50;

TVeyMicroBlogUserRec User(const QString& id, const QString& screenName,
                          const QString& displayName = {}) {
    TVeyMicroBlogUserRec u;
    u.UserId = id;
    u.ScreenName = screenName;
    // Without a display name the screen name in capitals is used, so kBob shows as "BOB", which is
    // the header the alert test looks for.
    u.DisplayName = displayName.isEmpty() ? screenName.toUpper() : displayName;
    return u;
}

// Id and screen name repeat the account row inserted by SetUp; the import recognises the account's
// own statuses by them.
const TVeyMicroBlogUserRec kMe = User(QStringLiteral("u-me"), QStringLiteral("me"));
const TVeyMicroBlogUserRec kBob = User(QStringLiteral("u-bob"), QStringLiteral("bob"));
const TVeyMicroBlogUserRec kCarol = User(QStringLiteral("u-carol"), QStringLiteral("carol"));

TVeyMicroBlogStatusInfoRec Status(const QString& id, const TVeyMicroBlogUserRec& author,
                                  const TVeyMicroBlogUserRec& other = {}, int minute = 0) {
    TVeyMicroBlogStatusInfoRec s;
    s.Status.StatusId = id;
    s.Status.Text = QStringLiteral("text of ") + id;
    // Only the minute varies, so it alone decides which status is the latest. It has to stay
    // within 0 to 59.
    s.Status.CreatedAt = EncodeDateTime(2026, 12, 1, 10, minute);
    s.User = author;
    s.OtherUser = other;
    return s;
}

// The scheduled flag changes nothing but the task type, and that is enough to send the outcome to
// the alerts instead of results_. The header's status keeps its default, which the import takes as
// success; a test of a failure overwrites it afterwards.
TVeyMicroBlogBackupStatusGroupCompleteRec Batch(uint8_t group,
                                                QList<TVeyMicroBlogStatusInfoRec> statuses,
                                                bool scheduled = false) {
    TVeyMicroBlogBackupStatusGroupCompleteRec r;
    r.Header.TaskType =
        scheduled ? kVeyMicroBlogTaskAutoStatusGroup : kVeyMicroBlogTaskBackupStatusGroup;
    r.Group = group;
    r.AccountId = kAccount;
    r.Statuses = std::move(statuses);
    return r;
}

// The module over a fake micro-blog manager and a real store holding one
// micro-blog account ("me", id u-me).
class MicroBlogStoreTest : public ::testing::Test {
protected:
    // The order matters: the libraries are loaded before the store is used, the rows are inserted
    // before the module's own login, and the task manager comes last because it works on the
    // database module and the fake manager.
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        TDatabaseTestStore::LoadLibraries();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        path_ = TDatabaseTestStore::CopyTo(dir_.path());
        // The tests depend on these values: 50 is kAccount, u-me and me mark own statuses, and "My
        // stream" is the account name expected in results and alerts.
        ExecuteOnOwnAttachment(
            path_, QStringLiteral("insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, "
                                  "CVKDMBA_USER_ID, CVKDMBA_NAME, CVKDMBA_USER_NAME, "
                                  "CVKDMBA_DISPLAY_NAME, CVKDMBA_HOST_ID, CVKDMBA_HOMEPAGE) "
                                  "values (50, 'u-me', 'My stream', 'me', 'ME', 3, "
                                  "'http://127.0.0.1/me')"));
        // The note that the publication tests name as the source of their job, under the same id
        // 700.
        ExecuteOnOwnAttachment(path_, QStringLiteral("insert into JEB_VKD_NOTE (CVKDN_ID, "
                                                     "CVKDN_CONTENT) values (700, 'draft')"));
        SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
        // A failed login leaves SetUp here with module_ still null. The test body is then skipped,
        // but TearDown runs all the same, hence its null check.
        ASSERT_EQ(
            dmTavrickDB()->Login(path_, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
            0);
        microBlog_ = MakeInterfaced<TFakeMicroBlogManager>();
        TKibRoTaskBinders binders = MicroBlogOnlyBinders(microBlog_.get());
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        // Keeps a copy of the record, because the tests read it after the callback has returned.
        module_->OnBackupStatusGroupComplete = [this](const auto* r) { results_.push_back(*r); };
        module_->OnBackupStatusImportBegin = [this](WPARAM count, LPARAM) {
            begins_.push_back(static_cast<int>(count));
        };
        module_->ApplyNoteUpdate = [this](const TKibMicroblogAccountPostStatisticArray& s) {
            statistics_.push_back(s);
        };
        module_->MainMessageWindow = [this] { return main_.Handle(); };
    }
    // Undoes SetUp from the top: alerts are closed while the module that owns them exists, the
    // module goes before the fake manager and the database it works on, and the libraries are
    // freed last.
    void TearDown() override {
        if (module_)
            module_->DesktopAlert()->CloseAll();
        module_.reset();
        microBlog_ = nullptr;
        SetdmTavrickDB(nullptr);
        ResetProgramState();
        FreeServiceLibraries();
    }

    void Import(const TVeyMicroBlogBackupStatusGroupCompleteRec& batch) {
        // The callback has to be set by now, which creating the module in SetUp brings about;
        // calling an empty one would throw on the second thread and end the process.
        ASSERT_TRUE(microBlog_->onBackupStatusGroupComplete_);
        OnLibraryThread([&] { microBlog_->onBackupStatusGroupComplete_(batch); });
    }

    // The stored category of each post of the account, by server id.
    std::map<QString, int> StoredCategories() const {
        std::map<QString, int> kinds;
        // A connection of its own sees only committed rows, so a post found here has really been
        // saved by the module.
        TFbConnection c;
        c.Open(path_);
        c.Transaction().Start();
        TFbQuery q(c);
        q.SetSQL(
            QStringLiteral("select CVKDMBP_POST_ID, CVKDMBP_POST_TYPE from "
                           "JEB_VKD_MICRO_BLOG_POST where CVKDMBP_CVKDMBA_ID = 50"));
        for (q.Open(); !q.Eof(); q.Next())
            kinds[q.Field(0).toString()] = q.Field(1).toInt();
        return kinds;
    }

    // Collects the open alerts in ascending order of id. Alerts are looked up by id only, so the
    // ids are tried from 1 upwards until as many are found as Count reports.
    std::vector<TJovAlertInfoRec> Shown() const {
        std::vector<TJovAlertInfoRec> shown;
        const TdmDesktopAlert& alerts = *module_->DesktopAlert();
        TJovAlertWindowInfo info;
        // Ids may have gaps, so a miss is passed over; the limit of 1000 ends the search even if
        // Count is never reached.
        for (int32_t id = 1; static_cast<int>(shown.size()) < alerts.Count() && id < 1000; ++id)
            if (alerts.FindAlert(id, info))
                shown.push_back(info.Info);
        return shown;
    }

    // Declared first and so destroyed last, after the members that may still use the store file
    // inside it.
    QTemporaryDir dir_;
    QString path_;
    IPtr<TFakeMicroBlogManager> microBlog_;
    std::unique_ptr<TdmRoTaskManager> module_;
    std::vector<TVeyMicroBlogBackupMessageResultRec> results_;
    std::vector<int> begins_;
    std::vector<TKibMicroblogAccountPostStatisticArray> statistics_;
    std::vector<int> newMessageNotices_;
    // Stands in for the application's main window. Message 3381 carries the account id in its
    // first parameter and is recorded; other messages are ignored.
    TMessageWindow main_{[this](UINT msg, WPARAM w, LPARAM) -> LRESULT {
        if (msg == 3381)
            newMessageNotices_.push_back(static_cast<int>(w));
        return 0;
    }};
};

// Gives 0 both for a group that is absent and for one without messages, so the tests need not tell
// the two apart.
int CountInGroup(const TVeyMicroBlogBackupMessageResultRec& r, uint8_t group) {
    for (const auto& g : r.Groups)
        if (g.Group == group)
            return static_cast<int>(g.Messages.size());
    return 0;
}

// Categories by the timeline and the second user, a bad status amid good
// ones, names too long for the store, and a second import that merges.
TEST_F(MicroBlogStoreTest, StatusesBecomeNotesByCategory) {
    // Has no user id, and its name differs from the account's "me" in case, so it can be matched
    // only by name and without regard to case.
    const TVeyMicroBlogUserRec byNameOnly = User({}, QStringLiteral("ME"), QStringLiteral("x"));
    // 100 characters is the longest screen name that is stored whole; the next user has 101 and
    // goes just past that limit.
    const TVeyMicroBlogUserRec longest =
        User(QStringLiteral("u-long"), QString(100, u'l'), QString(50, u'L'));
    const TVeyMicroBlogUserRec tooLong =
        User(QStringLiteral("u-huge"), QString(101, u'h'), QStringLiteral("huge"));
    // The third status with bob as author and a blank id is the bad one. s6 has the highest
    // minute, 9, but is not the last in the list, so the latest status has to be found by time and
    // not by position.
    const auto batch = Batch(
        kVeyStatusGroupFriends,
        {Status(QStringLiteral("s1"), kMe, {}, 1), Status(QStringLiteral("s2"), kBob, kCarol, 2),
         Status(QStringLiteral("s3"), kBob, {}, 3), Status(QStringLiteral("  "), kBob, {}, 4),
         Status(QStringLiteral("s4"), kBob, byNameOnly, 5),
         Status(QStringLiteral("s5"), kCarol, longest, 6),
         Status(QStringLiteral("s6"), kCarol, tooLong, 9),
         Status(QStringLiteral("s7"), kMe, kBob, 7)});
    Import(batch);

    ASSERT_EQ(results_.size(), 1u);
    const TVeyMicroBlogBackupMessageResultRec& r = results_[0];
    EXPECT_EQ(r.Status.Result, kKibTaskSucceeded);
    EXPECT_EQ(r.AccountName, QStringLiteral("My stream"));
    // Eight statuses go in and the one with the blank id is skipped, which leaves seven; the good
    // ones after it are still imported.
    EXPECT_EQ(r.NewMessages, 7);
    EXPECT_EQ(r.Skipped, 1);
    // Own statuses without a second user get 2 (s1). Category 3 is given when the account is one
    // side of an exchange: s7 goes from me to bob, s4 from bob to "ME". Others' statuses get 6
    // without a second user (s3) and 7 with one (s2, s5, s6).
    const std::map<QString, int> expected = {{QStringLiteral("s1"), 2}, {QStringLiteral("s2"), 7},
                                             {QStringLiteral("s3"), 6}, {QStringLiteral("s4"), 3},
                                             {QStringLiteral("s5"), 7}, {QStringLiteral("s6"), 7},
                                             {QStringLiteral("s7"), 3}};
    EXPECT_EQ(StoredCategories(), expected);
    // Categories are folded into groups: 2 goes to group 4, 3 to group 2, and 6 and 7 together to
    // group 1. The sizes 1 + 2 + 4 add up to the seven new messages.
    EXPECT_EQ(CountInGroup(r, 4), 1);  // own
    EXPECT_EQ(CountInGroup(r, 2), 2);  // replies
    EXPECT_EQ(CountInGroup(r, 1), 4);  // updates
    // The announced count is the size of the batch, so the status that is skipped later is still
    // in it.
    EXPECT_EQ(begins_, std::vector<int>{8});
    ASSERT_EQ(statistics_.size(), 1u);
    EXPECT_EQ(newMessageNotices_, std::vector<int>{kAccount});

    IPtr<ILannixMicroBlogAccount> accounts;
    LannixRoot()->GetMicroBlogAccount(accounts.put());
    ASSERT_TRUE(accounts);
    TVeyMicroBlogFriendInfoRec known;
    // The name of 101 characters does not fit, so a placeholder user is stored in its place and s6
    // is kept. The last argument chooses the key: 0 looks up by user id, 1 by user name.
    accounts->FindFriend(kAccount, QStringLiteral("{JEB_UNKNOWN_UID}"), known, 0);
    EXPECT_TRUE(known.Found);
    EXPECT_EQ(known.UserName, QStringLiteral("{JEB_UNKNOWN_USERNAME}"));
    accounts->FindFriend(kAccount, QString(100, u'l'), known, 1);
    EXPECT_TRUE(known.Found);
    QString latest;
    TDateTime latestTime = NoDateTime;
    accounts->GetLatestStatus(kAccount, 1, latest, latestTime);
    EXPECT_EQ(latest, QStringLiteral("s6"));

    // The backups overlap: what is stored already is not new again.
    Import(batch);
    ASSERT_EQ(results_.size(), 2u);
    EXPECT_EQ(results_[1].NewMessages, 0);
    EXPECT_EQ(StoredCategories().size(), expected.size());
}

// A scheduled backup alerts by the options: each message up to the
// maximum (own ones skipped), a summary above it or in mode 1, nothing in
// mode 0 or for own statuses above the maximum.
TEST_F(MicroBlogStoreTest, ScheduledBackupsAlertByTheOptions) {
    struct TCase {
        const char* Name;
        int32_t Mode;
        uint8_t Group;
        int Count;
        bool OneOwn;
        std::vector<int> Kinds;
        // Compared only for alerts of kind 9; cases that expect no summary leave it at 0.
        int SummaryCount;
    };
    // With a maximum of 3, three messages give three alerts of kind 10, while four give a single
    // one of kind 9 that counts 4. One own message among three leaves two alerts. Mode 1 sums up
    // even two messages, though they are below the maximum.
    const std::vector<TCase> cases = {
        {"three direct messages", 2, kVeyStatusGroupDirect, 3, false, {10, 10, 10}, 0},
        {"four direct messages", 2, kVeyStatusGroupDirect, 4, false, {9}, 4},
        {"three with one own", 2, kVeyStatusGroupDirect, 3, true, {10, 10}, 0},
        {"summaries only", 1, kVeyStatusGroupDirect, 2, false, {9}, 2},
        {"no alerts", 0, kVeyStatusGroupDirect, 2, false, {}, 0},
        {"own statuses above the maximum", 2, kVeyStatusGroupOwn, 4, false, {}, 0},
    };
    // Runs on across the cases, giving d1 to d18. An id used twice would already be stored, would
    // not count as new and so could not be expected to alert.
    int serial = 0;
    for (const TCase& c : cases) {
        // Refers to the current case, so it is set again in each round before the import that asks
        // for it.
        module_->MicroBlogAlertOptions = [&](int32_t& maximum) {
            maximum = 3;
            return c.Mode;
        };
        QList<TVeyMicroBlogStatusInfoRec> statuses;
        for (int i = 0; i < c.Count; ++i) {
            // In a mixed batch the first message is the own one; bob's messages are addressed to
            // the account, as received direct messages are.
            const bool own = c.Group == kVeyStatusGroupOwn || (c.OneOwn && i == 0);
            statuses.append(Status(QStringLiteral("d%1").arg(++serial), own ? kMe : kBob,
                                   own ? TVeyMicroBlogUserRec{} : kMe, i));
        }
        Import(Batch(c.Group, statuses, true));
        const std::vector<TJovAlertInfoRec> shown = Shown();
        ASSERT_EQ(shown.size(), c.Kinds.size()) << c.Name;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].AlertKind, c.Kinds[i]) << c.Name;
            if (shown[i].AlertKind == 9) {
                EXPECT_EQ(shown[i].MicroBlogUpdates.Count, c.SummaryCount) << c.Name;
                EXPECT_EQ(shown[i].MicroBlogUpdates.UpdateKind, 3) << c.Name;
            } else {
                // Own messages have the display name "ME", so this also shows that the own one was
                // left out and not one of bob's.
                EXPECT_EQ(shown[i].MicroBlogUpdate.Header, QStringLiteral("BOB")) << c.Name;
            }
        }
        // Shown returns whatever is open, so alerts left over would be counted in the next case.
        module_->DesktopAlert()->CloseAll();
    }
    // Scheduled results go to the alerts, not to the backup window.
    EXPECT_TRUE(results_.empty());
}

// Results that import nothing: an empty batch, a failed backup, the empty
// success of code 128 and a timeline the import has no category for.
TEST_F(MicroBlogStoreTest, EveryImportEndsWithItsResult) {
    Import(Batch(kVeyStatusGroupReplies, {}));
    auto failed = Batch(kVeyStatusGroupReplies, {Status(QStringLiteral("f1"), kBob)});
    // The import goes by this header and not by the list: the batch still holds f1, yet f1 is not
    // stored.
    failed.Header.Status = {false, 7, QStringLiteral("EJebServerError"), QStringLiteral("Down")};
    Import(failed);
    auto empty = failed;
    // Success is still false and f1 is still in the list; the code alone turns the failure into a
    // success that imports nothing.
    empty.Header.Status.ErrorCode = 128;
    Import(empty);
    Import(Batch(kVeyStatusGroupComments, {Status(QStringLiteral("c1"), kBob)}));
    // Favourites are stored without counting as new.
    Import(Batch(kVeyStatusGroupFavourites, {Status(QStringLiteral("v1"), kBob)}));

    ASSERT_EQ(results_.size(), 5u);
    EXPECT_EQ(results_[0].Status.Result, kKibTaskSucceeded);
    EXPECT_EQ(results_[0].NewMessages, 0);
    // 0 is the empty batch and 1 a batch of one status. The other three of the five imports end
    // without announcing a beginning, though they still deliver a result.
    EXPECT_EQ(begins_, (std::vector<int>{0, 1}));
    ASSERT_EQ(statistics_.size(), 2u);
    EXPECT_TRUE(statistics_[0].isEmpty());
    EXPECT_TRUE(statistics_[1].isEmpty());
    EXPECT_TRUE(newMessageNotices_.empty());

    EXPECT_EQ(results_[1].Status.Result, kKibTaskFailed);
    ASSERT_TRUE(results_[1].Status.Error);
    EXPECT_FALSE(results_[1].Status.Error->GetText().isEmpty());
    EXPECT_EQ(results_[2].Status.Result, kKibTaskSucceeded);
    EXPECT_EQ(results_[3].Status.Result, kKibTaskFailed);
    ASSERT_TRUE(results_[3].Status.Error);
    EXPECT_EQ(results_[3].Status.Error->GetText(), QStringLiteral("Unhandled backup status type."));
    EXPECT_EQ(results_[4].Status.Result, kKibTaskSucceeded);
    EXPECT_EQ(results_[4].NewMessages, 0);
    EXPECT_EQ(results_[4].Skipped, 0);
    // Of f1, c1 and v1 only the favourite is in the store, under category 5.
    EXPECT_EQ(StoredCategories(), (std::map<QString, int>{{QStringLiteral("v1"), 5}}));
}

// ------------------------------------------------------------ publications

TVeyMicroBlogPublishStatusCompleteRec Published(const QString& id, uint8_t kind, uint8_t resultKind,
                                                const TVeyMicroBlogUserRec& other) {
    TVeyMicroBlogPublishStatusCompleteRec r;
    // The task id ties a publication to its job: the lookup hook in the next test answers for 900
    // alone.
    r.Header.TaskID = 900;
    r.AccountId = kAccount;
    r.Kind = kind;
    r.ResultKind = resultKind;
    r.Status.StatusId = id;
    r.Status.Text = QStringLiteral("published ") + id;
    r.User = kMe;
    r.OtherUser = other;
    return r;
}

// Categories of published statuses, the quiet flag, failures; the job row
// is updated through the job list's hooks in every case.
TEST_F(MicroBlogStoreTest, PublicationsSettleTheirJob) {
    struct TCase {
        const char* Name;
        TVeyMicroBlogPublishStatusCompleteRec Complete;
        bool Quiet;
        // The value 0 works because a post missing from the store is read as 0 in the comparison
        // below.
        int Category;  // 0: not stored
        uint8_t JobStatus;
    };
    auto failed = Published(QStringLiteral("p5"), 1, 0, {});
    failed.Header.Status = {false, 7, QStringLiteral("EJebServerError"), QStringLiteral("Down")};
    // Kind and result kind together lead to the category: 3 with 1 gives 4, 5 with 2 gives 9, 2
    // with 0 gives 3, and 1 with 0 gives 2. Job status 3 means published and 2 failed. Each case
    // has its own id because the store is not emptied between them.
    const std::vector<TCase> cases = {
        {"direct message", Published(QStringLiteral("p1"), 3, 1, kBob), false, 4, 3},
        {"comment", Published(QStringLiteral("p2"), 5, 2, kBob), false, 9, 3},
        {"reply", Published(QStringLiteral("p6"), 2, 0, kBob), false, 3, 3},
        {"plain status", Published(QStringLiteral("p3"), 1, 0, {}), false, 2, 3},
        {"quiet", Published(QStringLiteral("p4"), 1, 0, {}), true, 2, 3},
        {"failed", failed, false, 0, 2},
    };
    module_->HasNotes = [] { return true; };
    for (const TCase& c : cases) {
        std::vector<TKibMicroBlogJobRec> updated;
        std::vector<std::pair<UINT, int>> broadcasts;
        int refreshed = 0;
        statistics_.clear();
        // Plays the job list: fills in a job that leads from note 700 to the account and reports
        // it as found for task 900. The hooks set in this loop refer to locals of the round, so
        // each round has to replace them before publishing.
        module_->FindMicroBlogJob = [&](int32_t taskId, TKibMicroBlogJobRec& job) {
            job.JobId = 1;
            job.SourceId = 700;
            job.TargetId = kAccount;
            job.Quiet = c.Quiet;
            return taskId == 900;
        };
        module_->UpdateMicroBlogJob = [&](const TKibMicroBlogJobRec& job) {
            updated.push_back(job);
        };
        module_->RefreshNoteInViews = [&](int32_t noteId, int32_t, bool failedNow) {
            EXPECT_EQ(noteId, 700) << c.Name;
            EXPECT_EQ(failedNow, c.JobStatus == 2) << c.Name;
            ++refreshed;
        };
        module_->BroadcastToForms = [&](UINT msg, WPARAM noteId, LPARAM) {
            broadcasts.emplace_back(msg, static_cast<int>(noteId));
        };
        OnLibraryThread([&] { microBlog_->onPublishStatusComplete_(c.Complete); });

        // Exactly one update is expected even for the quiet and the failed case, as the job must
        // not stay open.
        ASSERT_EQ(updated.size(), 1u) << c.Name;
        EXPECT_EQ(updated[0].Status, c.JobStatus) << c.Name;
        EXPECT_EQ(refreshed, 1) << c.Name;
        const auto stored = StoredCategories();
        const auto it = stored.find(c.Complete.Status.StatusId);
        EXPECT_EQ(it == stored.end() ? 0 : it->second, c.Category) << c.Name;
        const std::vector<TJovAlertInfoRec> shown = Shown();
        // Quiet silences the alert, the broadcast and the statistics, but the post is stored and
        // the job and the note's views are updated as usual.
        if (c.Quiet) {
            EXPECT_TRUE(shown.empty()) << c.Name;
            EXPECT_TRUE(broadcasts.empty()) << c.Name;
            EXPECT_TRUE(statistics_.empty()) << c.Name;
        } else {
            ASSERT_EQ(shown.size(), 1u) << c.Name;
            EXPECT_EQ(shown[0].AlertKind, 6) << c.Name;
            EXPECT_EQ(shown[0].Status.Success, c.JobStatus == 3) << c.Name;
            EXPECT_EQ(shown[0].MicroBlogItem.AccountName, QStringLiteral("My stream")) << c.Name;
            // Forms are told of the outcome by the message number, 3451 for success and 3452 for
            // failure, with the note's id as the parameter.
            const std::vector<std::pair<UINT, int>> expected = {
                {c.JobStatus == 3 ? 3451u : 3452u, 700}};
            EXPECT_EQ(broadcasts, expected) << c.Name;
            // A failure stores no post, so there are no new statistics to hand on.
            EXPECT_EQ(statistics_.size(), c.JobStatus == 3 ? 1u : 0u) << c.Name;
        }
        module_->DesktopAlert()->CloseAll();
    }
}

// A publication whose job is not in the list reports what happened and
// changes nothing.
TEST_F(MicroBlogStoreTest, APublicationWithoutItsJobIsReported) {
    std::vector<QString> errors;
    std::mutex lock;
    // The handler is static and outlives the module, while it refers to locals of this test. It
    // may be called from the second thread, hence the lock.
    TdmRoTaskManager::SetErrorDisplay([&](std::exception_ptr error) {
        std::lock_guard guard(lock);
        try {
            // An exception_ptr cannot be inspected directly; throwing it again is the way to get
            // at its message.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.push_back(ExceptionMessage(e));
        }
    });
    module_->HasNotes = [] { return true; };
    // The job list's own lookup: it holds no job of the task.
    module_->StatusPermalink = [](const TVeyMicroBlogGetStatusPermalinkRec& r) {
        return QStringLiteral("http://127.0.0.1/s/") + r.StatusId;
    };
    OnLibraryThread(
        [&] { microBlog_->onPublishStatusComplete_(Published(QStringLiteral("p9"), 1, 0, {})); });
    // Taken out before the first ASSERT, so that a failing check cannot leave a handler behind
    // that points to destroyed locals.
    TdmRoTaskManager::SetErrorDisplay({});
    ASSERT_EQ(errors.size(), 1u);
    // Only the start and the end are fixed. The error text between them is left open, while the
    // end has to tell the user that the status did go out and where it is.
    EXPECT_TRUE(errors[0].startsWith(
        QStringLiteral("Called from: DoMicroBlogPublishStatusComplete\r\nError Details: ")));
    EXPECT_TRUE(errors[0].endsWith(
        QStringLiteral("\r\n\r\nPublish Status: Success\r\nPermalink: http://127.0.0.1/s/p9")));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(StoredCategories().empty());
}

}  // namespace

/*
 * Drives the microblog manager with scripted mappers and a download manager that holds pictures
 * back, and checks how requests are queued, cancelled and ended. A request goes through the
 * manager into a task, whose mapper comes from a factory over one shared script that can hold,
 * release or fail calls. Completions are collected in one locked list that tests read by task id,
 * mostly after pumping events until a condition holds. The ordinary and the backup queue have five
 * slots each, and many tests fill them on purpose. Hooks must be installed before the manager is
 * created.
 */
#include "Exception.h"
#include "JebDownloadIntf.h"
#include "Library.h"
#include "MessageWindow.h"
#include "ProcessThreads.h"
#include "ScriptedMicroBlogMapper.h"
#include "TestCoreApp.h"
#include "TestPaths.h"
#include "TestWait.h"
#include "VeyMicroBlogManageQueue.h"
#include "VeyMicroBlogManager.h"
#include "VeyMicroBlogTaskClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// A download manager that holds every picture until the test lets it go.
class THeldDownloads final : public TInterfacedObjectOf<IJovDownloadManager> {
public:
    // Only stores the task. Ids start at 1, so 0 is not handed out.
    int32_t QueueDownload(const TJovDownloadTaskRec& task) override {
        std::lock_guard guard(lock_);
        tasks_[++next_] = task;
        return next_;
    }
    // Returns false for an id that is unknown or already finished. The task is removed under the
    // lock, so it can complete only once, but its callback runs after the lock is released: a
    // callback that called back into this class would otherwise deadlock.
    bool CancelDownload(int32_t id) override {
        TJovDownloadTaskRec task;
        {
            std::lock_guard guard(lock_);
            auto it = tasks_.find(id);
            if (it == tasks_.end())
                return false;
            task = it->second;
            tasks_.erase(it);
        }
        TJovDownloadFileCompleteRec complete;
        SetAbortedStatus(complete.Header.Status);
        task.OnComplete(complete);
        return true;
    }
    bool GetCachedFile(const QString&, QString&) override { return false; }
    void GetFolder(QString& folder) override { folder = dir_.path(); }
    int32_t StopDownloads() override { return 0; }

    [[nodiscard]] int Pending() {
        std::lock_guard guard(lock_);
        return static_cast<int>(tasks_.size());
    }
    // Swapping the map out ends each held task once and lets the callbacks run without the lock. A
    // download queued by one of them lands in the new map and waits for the next call.
    void FinishAll() {
        std::map<int32_t, TJovDownloadTaskRec> tasks;
        {
            std::lock_guard guard(lock_);
            tasks.swap(tasks_);
        }
        for (auto& [id, task] : tasks) {
            TJovDownloadFileCompleteRec complete;
            complete.LocalFile = dir_.filePath(QString::number(id));
            // The file is written and closed before the callback, so a receiver that opens
            // LocalFile finds the whole content.
            QFile file(complete.LocalFile);
            (void)file.open(QIODevice::WriteOnly);
            file.write("picture");
            file.close();
            task.OnComplete(complete);
        }
    }

private:
    QTemporaryDir dir_;
    // Guards tasks_ and next_, which are reached both from the test and from whatever thread
    // queues a download.
    std::mutex lock_;
    std::map<int32_t, TJovDownloadTaskRec> tasks_;
    int32_t next_ = 0;
};

// One shape for every kind of completion. Fields an event does not carry keep their defaults: a
// login, for example, has no group, statuses or user.
struct TEnd {
    QString Event;
    TVeyTaskActionRec Header;
    uint8_t Group = 0;
    QList<TVeyMicroBlogStatusInfoRec> Statuses;
    TVeyMicroBlogUserRec User;
};

TEnd EndOf(const QString& event, const TVeyTaskActionRec& header, uint8_t group = 0,
           const QList<TVeyMicroBlogStatusInfoRec>& statuses = {},
           const TVeyMicroBlogUserRec& user = {}) {
    TEnd end;
    end.Event = event;
    end.Header = header;
    end.Group = group;
    end.Statuses = statuses;
    end.User = user;
    return end;
}

class MicroBlogManagerTest : public ::testing::Test {
protected:
    // Task ids come from the system service, as in the program.
    static void SetUpTestSuite() {
        // LoadLibraryW gets a bare file name, so the library is put next to the program first. A
        // copy that is already there is used as it is.
        const QString beside = ProgramFolder() + QStringLiteral("Holvane.so");
        if (!QFile::exists(beside))
            QFile::copy(TestOutputDir() + QStringLiteral("/Holvane.so"), beside);
        ASSERT_NE(LoadLibraryW(QStringLiteral("Holvane.so")), 0u)
            << LastLibraryError().toStdString();
    }
    void SetUp() override {
        EnsureTestApp();
        script_ = std::make_shared<TMapperScript>();
        // The factory has its own reference to the script. An exception thrown here stands for a
        // mapper that cannot be created.
        TVeyMicroBlogTaskClass::SetMapperFactory([s = script_]() -> IPtr<IVeyMicroBlogMapper> {
            if (s->ThrowOnCreate)
                throw Exception(QStringLiteral("no mapper"));
            return MakeInterfaced<TScriptedMapper>(s);
        });
        TVeyMicroBlogManager::THooks hooks;
        // Runs when a task starts, so throwing here makes the start itself fail. It uses the
        // fixture, which is why TearDown puts the default hooks back.
        hooks.ServiceInfo = [this](int32_t hostId, TVeyMicroBlogInfoRec& info) {
            if (throwInStart_)
                throw Exception(QStringLiteral("no rule for %1").arg(hostId));
            info.ServiceId = hostId;
            info.Text1 = QStringLiteral("Service");
        };
        downloads_ = MakeInterfaced<THeldDownloads>();
        hooks.DownloadManager = [d = downloads_] { return IPtr<IJovDownloadManager>(d); };
        TVeyMicroBlogManager::SetHooks(hooks);
        // Counted before the manager exists, as the baseline for the test that expects all of its
        // threads to be gone.
        threadsBefore_ = ProcessThreadCount();
        manager_ = IPtr<TVeyMicroBlogManager>(TVeyMicroBlogManager::SingletonInstance());
        Listen();
    }
    // Held calls and pictures are let go first, so that the manager does not wait for them when it
    // is dropped. The factory and hooks are reset only after that, while no task can use them any
    // more.
    void TearDown() override {
        script_->ReleaseAll();
        downloads_->FinishAll();
        manager_ = nullptr;
        TVeyMicroBlogTaskClass::SetMapperFactory({});
        TVeyMicroBlogManager::SetHooks(TVeyMicroBlogManager::DefaultHooks());
    }

    // For completions of which the tests read only the header.
    template <class Rec>
    void Keep(const QString& event, const Rec& r) {
        std::lock_guard guard(lock_);
        TEnd end;
        end.Event = event;
        end.Header = r.Header;
        ends_.push_back(end);
    }
    // Every handler takes the fixture's lock, since the list is read by the test and written by
    // the callbacks. The event name is the key the table tests compare with.
    void Listen() {
        IVeyMicroBlogManager& m = *manager_;
        m.SetOnVerifyAccountComplete([this](const auto& r) {
            std::lock_guard guard(lock_);
            ends_.push_back(EndOf(QStringLiteral("verify"), r.Header, 0, {}, r.User));
        });
        m.SetOnBackupUserGroupComplete([this](const auto& r) {
            std::lock_guard guard(lock_);
            ends_.push_back(EndOf(QStringLiteral("users"), r.Header, r.UserInfo.Group));
        });
        m.SetOnBackupStatusGroupComplete([this](const auto& r) {
            std::lock_guard guard(lock_);
            ends_.push_back(EndOf(QStringLiteral("statuses"), r.Header, r.Group, r.Statuses));
        });
        m.SetOnPublishStatusComplete([this](const auto& r) { Keep(QStringLiteral("publish"), r); });
        m.SetOnDeleteStatusComplete([this](const auto& r) { Keep(QStringLiteral("delete"), r); });
        m.SetOnFriendShipMaintainanceComplete([this](const auto& r) {
            std::lock_guard guard(lock_);
            ends_.push_back(EndOf(QStringLiteral("follow"), r.Header, 0, {}, r.User));
        });
        m.SetOnOrganizeFavouriteComplete(
            [this](const auto& r) { Keep(QStringLiteral("favourite"), r); });
        m.SetOnGetUserDetailComplete([this](const auto& r) {
            std::lock_guard guard(lock_);
            ends_.push_back(EndOf(QStringLiteral("detail"), r.Header, 0, {}, r.User));
        });
        m.SetOnGetStatusGroupLatestIDComplete(
            [this](const auto& r) { Keep(QStringLiteral("latest"), r); });
        m.SetOnBlocksMaintainanceComplete(
            [this](const auto& r) { Keep(QStringLiteral("block"), r); });
        m.SetOnPrepareLoginComplete([this](const auto& r) { Keep(QStringLiteral("prepare"), r); });
        m.SetOnLoginComplete([this](const auto& r) { Keep(QStringLiteral("login"), r); });
    }

    // Returns copies, so the caller can inspect them without the lock. The order is that of
    // arrival, and back() is the latest end of a task id.
    std::vector<TEnd> EndsOf(int32_t taskId) {
        std::lock_guard guard(lock_);
        std::vector<TEnd> found;
        for (const TEnd& e : ends_)
            if (e.Header.TaskID == taskId)
                found.push_back(e);
        return found;
    }
    int EndCount() {
        std::lock_guard guard(lock_);
        return static_cast<int>(ends_.size());
    }
    // Counts the ends of all tasks since the fixture started, so a test has to add in the ones it
    // waited for earlier.
    bool WaitEnds(int count) {
        return ProcessEventsUntil([&] { return EndCount() >= count; });
    }
    bool WaitRunning(int count) {
        return ProcessEventsUntil([&] { return script_->RunningNow() >= count; });
    }
    static TKibMicroblogAccountInfoRec Account(int32_t id = 7) {
        TKibMicroblogAccountInfoRec a;
        a.AccountId = id;
        a.UserName = {QStringLiteral("u1"), QStringLiteral("alice"), QStringLiteral("Alice")};
        return a;
    }
    // The smallest valid post. The account number lets a test tell its blockers from the requests
    // it is interested in.
    int32_t Publish(int32_t accountId = 7) {
        TVeyMicroBlogPublishStatusRec r;
        r.Kind = 1;
        r.HostId = 1;
        r.Account = Account(accountId);
        r.Text = QStringLiteral("hello");
        return manager_->PublishStatus(r);
    }
    // Must be called before the requests are submitted; a call that has already passed the script
    // is not held.
    void Hold() {
        std::lock_guard guard(script_->Lock);
        script_->Hold = true;
    }

    std::shared_ptr<TMapperScript> script_;
    IPtr<THeldDownloads> downloads_;
    IPtr<TVeyMicroBlogManager> manager_;
    // Atomic because the test switches it while the manager may be reading it in the service hook.
    std::atomic<bool> throwInStart_{false};
    std::mutex lock_;
    std::vector<TEnd> ends_;
    int threadsBefore_ = 0;
};

TEST_F(MicroBlogManagerTest, FiveRunAtOnceWhateverStartsTookNoSlotAndTheSixthStartsOnACompletion) {
    // Three starts outside the queue first: their completions must not
    // count as slots given back.
    for (int i = 0; i < 3; ++i) {
        // The record goes to the window as a raw pointer and is not freed here, so the receiver
        // takes it over. The ids from 900 are chosen by the test, not drawn from the id service.
        auto* record = new TVeyMicroBlogBackupUserGroupRec;
        record->Header.TaskID = 900 + i;
        record->Groups = 1u << 1;
        record->HostId = 1;
        record->Account = Account();
        ASSERT_TRUE(PostMessage(manager_->Window(), WM_MICROBLOG_BACKUPUSERGROUP,
                                reinterpret_cast<WPARAM>(record)));
    }
    // The three ends have to arrive before the real requests go in. If they were booked as
    // returned slots, eight requests could run at once instead of five.
    ASSERT_TRUE(WaitEnds(3));
    Hold();
    std::vector<int32_t> ids;
    for (int i = 0; i < 12; ++i)
        ids.push_back(Publish());
    ASSERT_TRUE(WaitRunning(5));
    // A generous moment for a sixth that should not come.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(script_->RunningNow(), 5);
    script_->Release();
    // Releasing one call frees one slot, so exactly one of the seven waiting requests starts: six
    // calls made, five of them running.
    ASSERT_TRUE(ProcessEventsUntil([&] { return script_->CallCount("UpdateStatus") == 6; }));
    EXPECT_EQ(script_->RunningNow(), 5);
    script_->ReleaseAll();
    // Three early backups and twelve posts.
    ASSERT_TRUE(WaitEnds(15));
    {
        std::lock_guard guard(script_->Lock);
        // The highest number seen by the script also catches a brief sixth call that the samples
        // above could miss.
        EXPECT_EQ(script_->MaxRunning, 5);
    }
    for (int32_t id : ids)
        EXPECT_EQ(EndsOf(id).size(), 1u);
    EXPECT_TRUE(ProcessEventsUntil([&] { return manager_->FreeSlots(false) == 5; }));
}

TEST_F(MicroBlogManagerTest, AnUrgentItemIsTakenBeforeTheOnesQueuedEarlier) {
    Hold();
    // Fills all five slots, so that whatever follows has to wait in the queue.
    for (int i = 0; i < 5; ++i)
        (void)Publish(1);
    ASSERT_TRUE(WaitRunning(5));
    const int32_t first = Publish(2);
    const int32_t second = Publish(3);
    TVeyMicroBlogPublishStatusRec urgent;
    // Fixed ids, so that this item can be recognised in the recorded order.
    urgent.Header.TaskID = 4711;
    urgent.Header.ReferenceID = 4712;
    urgent.Kind = 1;
    urgent.HostId = 1;
    urgent.Account = Account(4);
    ASSERT_TRUE(PostMessage(manager_->Window(), WM_MICROBLOG_ADDTASK_TAIL,
                            reinterpret_cast<WPARAM>(new TVeyTaskPublishStatus(urgent))));
    // Gives the window time to queue the urgent item before a slot becomes free; otherwise an
    // earlier request could be taken first.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    std::vector<int32_t> order;
    std::mutex orderLock;
    // Installed only now, so that the acceptance of the five blockers is not recorded.
    manager_->SetOnTaskAction([&](const TVeyTaskActionRec& h) {
        if (h.Action == VeyActionAccepted) {
            std::lock_guard guard(orderLock);
            order.push_back(h.TaskID);
        }
    });
    // Slots are freed one at a time, and each acceptance is awaited before the next release. The
    // order then shows what the queue chose and not how threads happened to run.
    script_->Release(1);
    ASSERT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard guard(orderLock);
        return order.size() == 1;
    }));
    script_->Release(1);
    ASSERT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard guard(orderLock);
        return order.size() == 2;
    }));
    script_->Release(1);
    ASSERT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard guard(orderLock);
        return order.size() == 3;
    }));
    EXPECT_EQ(order, (std::vector<int32_t>{4711, first, second}));
    // The handler refers to the local vector and mutex and must be gone before they are.
    manager_->SetOnTaskAction({});
}

TEST_F(MicroBlogManagerTest, TheBackupQueueHasFiveSlotsOfItsOwn) {
    // Seven accounts with one backup each: two more than there are slots, so that two must wait.
    for (int32_t account = 1; account <= 7; ++account) {
        TVeyMicroBlogAutoUpdateInfoRec update;
        update.HostId = 1;
        update.Account = Account(account);
        update.Tasks = {{3, 1}};
        manager_->AddAutoUpdate(update);
    }
    Hold();
    // One tick makes all seven backups due. The five posts below then fill the other queue, and
    // ten calls can run together only because the slots are separate.
    manager_->ScheduleTick();
    for (int i = 0; i < 5; ++i)
        (void)Publish();
    ASSERT_TRUE(WaitRunning(10));
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(script_->RunningNow(), 10);
    EXPECT_EQ(manager_->FreeSlots(true), 0);
    EXPECT_EQ(manager_->FreeSlots(false), 0);
    script_->ReleaseAll();
    // Seven backups and five posts.
    ASSERT_TRUE(WaitEnds(12));
    EXPECT_TRUE(ProcessEventsUntil(
        [&] { return manager_->FreeSlots(true) == 5 && manager_->FreeSlots(false) == 5; }));
}

// Every kind of request ends exactly once on every path, and its slot comes
// back whatever the path.
enum class TWay {
    Success,
    Failure,
    // Cancelled while waiting behind five blockers, before its mapper is used.
    CancelQueued,
    CancelRunning,
    // Cancelled after the mapper has answered, while the profile picture is still held by the
    // download manager.
    CancelPicture,
    // The mapper factory throws.
    NoThread,
    // The service hook throws while the task is being started.
    StartRaises,
    // The mapper reports success, but its message is one the task must turn into a failure.
    CircleCount,
    ShutDown
};

// Name is a bare pointer, so the text behind it has to outlive the case. Submit returns the task
// id by which the test finds the completion.
struct TEndCase {
    const char* Name;
    const char* Event;
    TWay Way;
    std::function<int32_t(IVeyMicroBlogManager&)> Submit;
};

TVeyMicroBlogVerifyAccountRec VerifyRequest() {
    TVeyMicroBlogVerifyAccountRec r;
    r.HostId = 1;
    r.Account.AccountId = 7;
    return r;
}

int32_t SubmitVerify(IVeyMicroBlogManager& m) {
    return m.VerifyAccount(VerifyRequest());
}

int32_t SubmitStatusGroup(IVeyMicroBlogManager& m) {
    TVeyMicroBlogBackuStatusGroupRec r;
    // One bit means one group and so one completion; several bits would give one for each group.
    r.Groups = 1u << 2;
    r.HostId = 1;
    r.Account.AccountId = 7;
    return m.BackupStatusGroup(r);
}

int32_t SubmitPublish(IVeyMicroBlogManager& m) {
    TVeyMicroBlogPublishStatusRec r;
    r.Kind = 1;
    r.HostId = 1;
    r.Account.AccountId = 7;
    r.Text = QStringLiteral("hi");
    return m.PublishStatus(r);
}

int32_t SubmitFollow(IVeyMicroBlogManager& m) {
    TVeyMicroBlogFriendShipMaintainanceRec r;
    r.Kind = 1;
    r.HostId = 1;
    r.Account.AccountId = 7;
    r.TargetUser.ScreenName = QStringLiteral("bob");
    return m.FriendShipMaintainance(r);
}

int32_t SubmitDetail(IVeyMicroBlogManager& m) {
    TVeyMicroBlogGetUserDetailRec r;
    r.HostId = 1;
    r.Account.AccountId = 7;
    r.User.ScreenName = QStringLiteral("bob");
    return m.GetUserDetail(r);
}

int32_t SubmitLatest(IVeyMicroBlogManager& m) {
    TVeyMicroBlogGetStatusGroupLatestIDRec r;
    r.HostId = 1;
    r.Account.AccountId = 7;
    // Two groups are asked for here, yet the table expects a single completion for both.
    r.Groups = (1u << 1) | (1u << 2);
    return m.GetStatusGroupLatestID(r);
}

int32_t SubmitLogin(IVeyMicroBlogManager& m) {
    TVeyMicroBlogLoginRec r;
    r.HostId = 1;
    r.Verifier = QStringLiteral("4711");
    return m.Login(r);
}

class MicroBlogEnds : public MicroBlogManagerTest,
                      public ::testing::WithParamInterface<TEndCase> {};

TEST_P(MicroBlogEnds, EachRequestEndsOnceAndGivesItsSlotBack) {
    const TEndCase& c = GetParam();
    {
        std::lock_guard guard(script_->Lock);
        // Needed by the kinds that return a user.
        script_->Profile.Id = QStringLiteral("u1");
        script_->Profile.ScreenName = QStringLiteral("bob");
        // Only this way has a picture address, so only here does a download become pending. The
        // address is not fetched, since the download manager merely keeps the task.
        if (c.Way == TWay::CancelPicture)
            script_->Profile.ProfileImageUrl = QStringLiteral("http://127.0.0.1:9/bob.png");
        if (c.Way == TWay::Failure)
            script_->Outcome = {false, 12, QStringLiteral("EJebHTTPError"), QStringLiteral("Bad")};
        if (c.Way == TWay::CircleCount)
            script_->Outcome = {true, 0, {}, QStringLiteral("MicroBlog X Circle Count: 501")};
        script_->ThrowOnCreate = c.Way == TWay::NoThread;
    }
    throwInStart_ = c.Way == TWay::StartRaises;
    std::vector<int32_t> blockers;
    // Five posts occupy every slot, which keeps the request under test in the queue.
    if (c.Way == TWay::CancelQueued || c.Way == TWay::ShutDown) {
        Hold();
        for (int i = 0; i < 5; ++i)
            blockers.push_back(Publish(100 + i));
        ASSERT_TRUE(WaitRunning(5));
    }
    if (c.Way == TWay::CancelRunning)
        Hold();
    const int32_t id = c.Submit(*manager_);
    ASSERT_NE(id, 0);
    switch (c.Way) {
        case TWay::CancelQueued:
            ASSERT_TRUE(ProcessEventsUntil([&] { return manager_->FreeSlots(false) == 0; }));
            // Slots at zero show only that the blockers run; the extra pumping lets the new
            // request reach the queue before it is cancelled.
            ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(50));
            EXPECT_TRUE(manager_->CancelAccountTasks(id, false));
            break;
        case TWay::CancelRunning:
            ASSERT_TRUE(WaitRunning(1));
            EXPECT_TRUE(manager_->CancelAccountTasks(id, false));
            break;
        case TWay::CancelPicture:
            // A pending download means the mapper's part is over, so the cancel has to end the
            // picture and not a call.
            ASSERT_TRUE(ProcessEventsUntil([&] { return downloads_->Pending() == 1; }));
            EXPECT_TRUE(manager_->CancelAccountTasks(id, false));
            break;
        case TWay::ShutDown:
            ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(50));
            manager_->Shutdown();
            break;
        default:
            break;
    }
    // In the cancelled picture case the download is not finished from here, so the completion can
    // only come from the cancel.
    if (c.Way != TWay::CancelPicture)
        downloads_->FinishAll();
    // Awaited before the held calls are released: a cancelled request must end without waiting for
    // a blocker.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !EndsOf(id).empty(); })) << c.Name;
    script_->ReleaseAll();
    for (int32_t blocker : blockers)
        ASSERT_TRUE(ProcessEventsUntil([&] { return !EndsOf(blocker).empty(); }));
    // Leaves time for a second completion to show up before the count is checked.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    const auto ends = EndsOf(id);
    ASSERT_EQ(ends.size(), 1u) << c.Name;
    const TEnd& end = ends.front();
    EXPECT_EQ(end.Event, QLatin1String(c.Event));
    const TVeyExecutionStatusRec& s = end.Header.Status;
    switch (c.Way) {
        case TWay::Success:
            EXPECT_TRUE(s.Success) << s.ErrorMessage.toStdString();
            break;
        case TWay::Failure:
            EXPECT_FALSE(s.Success);
            EXPECT_EQ(s.ErrorCode, 12);
            break;
        case TWay::NoThread:
        case TWay::StartRaises:
        case TWay::CircleCount:
            EXPECT_FALSE(s.Success);
            EXPECT_FALSE(s.ErrorMessage.isEmpty());
            break;
        // The three cancels and the shutdown share one result: aborted, code 4.
        default:
            EXPECT_EQ(end.Header.Action, VeyActionAborted);
            EXPECT_FALSE(s.Success);
            EXPECT_EQ(s.ErrorCode, 4);
            EXPECT_EQ(s.ErrorClass, QLatin1String("EJebAbortException"));
    }
    // After a shutdown the slots are not expected back.
    if (c.Way != TWay::ShutDown) {
        EXPECT_TRUE(ProcessEventsUntil([&] { return manager_->FreeSlots(false) == 5; }));
    }
}

std::vector<TEndCase> EndCases() {
    using F = std::function<int32_t(IVeyMicroBlogManager&)>;
    const std::vector<std::tuple<const char*, const char*, F>> kinds = {
        {"verify", "verify", SubmitVerify},    {"statuses", "statuses", SubmitStatusGroup},
        {"publish", "publish", SubmitPublish}, {"follow", "follow", SubmitFollow},
        {"detail", "detail", SubmitDetail},    {"latest", "latest", SubmitLatest},
        {"login", "login", SubmitLogin}};
    const std::vector<std::pair<const char*, TWay>> ways = {
        {"success", TWay::Success},
        {"failure", TWay::Failure},
        {"cancelled_queued", TWay::CancelQueued},
        {"cancelled_running", TWay::CancelRunning},
        {"no_thread", TWay::NoThread},
        {"start_raises", TWay::StartRaises},
        {"shut_down", TWay::ShutDown}};
    // The cases keep pointers into these strings, so the vector must outlive the function, and it
    // must not grow past its reserve, which would move the strings. Seven kinds by seven ways and
    // three picture cases make 52 names of the 64 reserved. Two more kinds would need 66, so the
    // reserve has to rise with them.
    static std::vector<std::string> names;
    std::vector<TEndCase> cases;
    names.reserve(64);
    for (const auto& [kind, event, submit] : kinds)
        for (const auto& [way, w] : ways) {
            names.push_back(std::string(kind) + "_" + way);
            cases.push_back({names.back().c_str(), event, w, submit});
        }
    // Only the kinds whose completion includes a user profile wait for a picture.
    for (const auto& [kind, event, submit] :
         std::vector<std::tuple<const char*, const char*, F>>{{"verify", "verify", SubmitVerify},
                                                              {"follow", "follow", SubmitFollow},
                                                              {"detail", "detail", SubmitDetail}}) {
        names.push_back(std::string(kind) + "_cancelled_in_picture");
        cases.push_back({names.back().c_str(), event, TWay::CancelPicture, submit});
    }
    cases.push_back({"statuses_circle_count", "statuses", TWay::CircleCount, SubmitStatusGroup});
    return cases;
}

// The case name becomes part of the test name and therefore has to be unique within the table.
INSTANTIATE_TEST_SUITE_P(Table, MicroBlogEnds, ::testing::ValuesIn(EndCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MicroBlogManagerTest, StatusGroupsShareTheTaskIdAndCommentsAloneEndEmpty) {
    TVeyMicroBlogBackuStatusGroupRec r;
    r.Groups = (1u << 2) | (1u << 4) | (1u << 6);
    r.HostId = 1;
    r.Account = Account();
    const int32_t id = manager_->BackupStatusGroup(r);
    // One request for three groups ends three times under the same task id; the reference id and
    // the group tell the ends apart.
    ASSERT_TRUE(ProcessEventsUntil([&] { return EndsOf(id).size() == 3; }));
    std::set<int32_t> subTasks;
    std::set<uint8_t> groups;
    for (const TEnd& e : EndsOf(id)) {
        subTasks.insert(e.Header.ReferenceID);
        groups.insert(e.Group);
    }
    EXPECT_EQ(subTasks.size(), 3u);
    EXPECT_EQ(groups, (std::set<uint8_t>{2, 4, 6}));

    r.Groups = 1u << 7;
    const int32_t comments = manager_->BackupStatusGroup(r);
    // Read without pumping events: a request for comments alone ends inside the call itself, as a
    // success with no statuses.
    const auto ends = EndsOf(comments);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends.front().Header.Status.Success);
    EXPECT_TRUE(ends.front().Statuses.isEmpty());
}

TEST_F(MicroBlogManagerTest, AutomaticUpdatesFireOnTheFirstTickThenByTheirIntervals) {
    TVeyMicroBlogAutoUpdateInfoRec update;
    update.HostId = 1;
    update.Account = Account();
    // Each pair is a task kind and its interval in ticks. Kind 3 gives the own statuses, kind 1 a
    // user group. Kind 7 is due at every tick but is expected to produce nothing.
    update.Tasks = {{3, 5}, {1, 10}, {7, 1}};
    manager_->AddAutoUpdate(update);
    for (int tick = 1; tick <= 21; ++tick)
        manager_->ScheduleTick();
    // Five status backups and three user backups.
    ASSERT_TRUE(WaitEnds(8));
    // Any surplus end, such as one from kind 7, would arrive in this time and break the count of 8
    // below.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    int own = 0;
    int friends = 0;
    std::set<int32_t> ids;
    {
        std::lock_guard guard(lock_);
        for (const TEnd& e : ends_) {
            ids.insert(e.Header.TaskID);
            if (e.Event == QLatin1String("statuses") && e.Group == 1 &&
                e.Header.TaskType == kVeyMicroBlogTaskAutoStatusGroup)
                ++own;
            if (e.Event == QLatin1String("users") && e.Group == 2 &&
                e.Header.TaskType == kVeyMicroBlogTaskAutoUserGroup)
                ++friends;
        }
    }
    EXPECT_EQ(own, 5);      // ticks 1, 6, 11, 16, 21
    EXPECT_EQ(friends, 3);  // ticks 1, 11, 21
    // Every firing gets a new task id, even for the same account and group.
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(EndCount(), 8);
}

// A start that raises ends its request as failed and leaves the automatic
// backups running: the next one still starts, and its slot came back.
TEST_F(MicroBlogManagerTest, AStartThatRaisesEndsItsAutomaticBackupAndTheNextStillRuns) {
    TVeyMicroBlogAutoUpdateInfoRec update;
    update.HostId = 1;
    update.Account = Account();
    update.Tasks = {{4, 1}};
    manager_->AddAutoUpdate(update);
    // Set before the tick, because the hook reads it when the backup starts.
    throwInStart_ = true;
    manager_->ScheduleTick();
    // The failed end has to arrive before the switch is turned back, or the first backup might
    // start normally.
    ASSERT_TRUE(WaitEnds(1));
    throwInStart_ = false;
    manager_->ScheduleTick();
    ASSERT_TRUE(WaitEnds(2));
    EXPECT_TRUE(ProcessEventsUntil([&] { return manager_->FreeSlots(true) == 5; }));
    EXPECT_TRUE(manager_->AutoBackupRunning());
    // Held to the end of the test, as the list is read directly from here on.
    std::lock_guard guard(lock_);
    EXPECT_FALSE(ends_[0].Header.Status.Success);
    EXPECT_TRUE(ends_[1].Header.Status.Success);
    EXPECT_EQ(ends_[1].Header.TaskType, kVeyMicroBlogTaskAutoStatusGroup);
}

TEST_F(MicroBlogManagerTest, OneMissingSohuUserInThreeStatusesIsAskedForOnce) {
    {
        std::lock_guard guard(script_->Lock);
        // Three statuses, 10 to 12, answer the same name and carry no id for it, so the task has
        // to look the user up.
        for (int i = 0; i < 3; ++i) {
            TVeyMBMStatusRec s;
            s.Id = QString::number(10 + i);
            s.InReplyToName = QStringLiteral("Bob");
            script_->Statuses.append(s);
        }
        script_->Profile.Id = QStringLiteral("b1");
        script_->Profile.ScreenName = QStringLiteral("bob");
    }
    TVeyMicroBlogBackuStatusGroupRec r;
    r.Groups = 1u << 2;
    // The Sohu service, the one this lookup is tested for.
    r.HostId = 12;
    r.Account = Account();
    const int32_t id = manager_->BackupStatusGroup(r);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !EndsOf(id).empty(); }));
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    // One lookup serves all three statuses.
    EXPECT_EQ(script_->CallCount("ShowUser"), 1);
    const auto ends = EndsOf(id);
    // The lookup is part of the backup and does not end as a request of its own.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.front().Event, QLatin1String("statuses"));
    ASSERT_EQ(ends.front().Statuses.size(), 3);
    for (const TVeyMicroBlogStatusInfoRec& s : ends.front().Statuses)
        EXPECT_EQ(s.OtherUser.UserId, QLatin1String("b1"));
    EXPECT_TRUE(ProcessEventsUntil([&] { return manager_->FreeSlots(false) == 5; }));
}

TEST_F(MicroBlogManagerTest, ACancelledIdStaysCancelledAndCancelAllEndsTheAutoBackups) {
    const int32_t id = Publish();
    ASSERT_TRUE(WaitEnds(1));
    // The task has already ended, but the cancel is still accepted and the id is remembered as
    // cancelled.
    EXPECT_TRUE(manager_->CancelAccountTasks(id, false));
    TVeyMicroBlogPublishStatusRec again;
    // A request that already carries an id keeps it, so this one runs into the remembered cancel.
    again.Header.TaskID = id;
    again.Kind = 1;
    again.HostId = 1;
    again.Account = Account();
    EXPECT_EQ(manager_->PublishStatus(again), id);
    ASSERT_TRUE(ProcessEventsUntil([&] { return EndsOf(id).size() == 2; }));
    EXPECT_EQ(EndsOf(id).back().Header.Status.ErrorCode, 4);
    // The count is still that of the first post: the second ended as aborted without reaching a
    // mapper.
    EXPECT_EQ(script_->CallCount("UpdateStatus"), 1);

    EXPECT_TRUE(manager_->AutoBackupRunning());
    // Task id 0 with the flag set cancels everything and also stops the automatic backups, which
    // were running until here.
    EXPECT_TRUE(manager_->CancelAccountTasks(0, true));
    EXPECT_TRUE(ProcessEventsUntil([&] { return !manager_->AutoBackupRunning(); }));
}

TEST_F(MicroBlogManagerTest, DroppingTheManagerWithTasksRunningJoinsEveryThread) {
    Hold();
    // Five run and three wait, so the manager is dropped with both kinds of task in hand.
    for (int i = 0; i < 8; ++i)
        (void)Publish();
    ASSERT_TRUE(WaitRunning(5));
    EXPECT_GT(ProcessThreadCount(), threadsBefore_);
    // Gives up the fixture's reference. The script still holds the five calls, so dropping the
    // manager has to end them by itself.
    manager_ = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return ProcessThreadCount() <= threadsBefore_; }))
        << ProcessThreadNames() << "; " << threadsBefore_ << " before";
    // Running and queued requests alike have reported their end, without a further wait.
    EXPECT_EQ(EndCount(), 8);
}

// The task's own rules for what a publish request becomes.
struct TPublishCase {
    const char* Name;
    uint8_t Kind;
    const char* Target;
    const char* StatusId;
    const char* Call;  // empty: nothing sent
    // The kind reported back on success, which may differ from the kind requested; 0 stands for a
    // failure.
    uint8_t Executed;
};

class MicroBlogPublishKinds : public MicroBlogManagerTest,
                              public ::testing::WithParamInterface<TPublishCase> {};

TEST_P(MicroBlogPublishKinds, TheKindDecidesWhatIsSent) {
    const TPublishCase& c = GetParam();
    TVeyMicroBlogPublishStatusRec r;
    r.Kind = c.Kind;
    r.HostId = 1;
    r.Account = Account();
    r.TargetUser.ScreenName = QLatin1String(c.Target);
    r.StatusId = QLatin1String(c.StatusId);
    r.Text = QStringLiteral("text");
    // A value of -1 means that no completion has come yet, since 0 is already taken by failure.
    std::atomic<int> executed{-1};
    // Replaces the fixture's handler for this event, so these ends do not appear in the shared
    // list.
    manager_->SetOnPublishStatusComplete([&](const TVeyMicroBlogPublishStatusCompleteRec& done) {
        executed = done.Header.Status.Success ? done.Kind : 0;
    });
    (void)manager_->PublishStatus(r);
    ASSERT_TRUE(ProcessEventsUntil([&] { return executed != -1; }));
    const QStringList calls = script_->CallList();
    // An empty Call expects that no mapper call was made at all.
    if (*c.Call)
        EXPECT_EQ(calls, QStringList{QLatin1String(c.Call)});
    else
        EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
    EXPECT_EQ(executed, c.Executed);
}

// A status id turns a post into a reply, and a reply without one becomes a post. Forwards and
// direct messages keep their kind. In particular, a private message with a status id must not turn
// into a public reply, and without a recipient it fails before anything is sent.
INSTANTIATE_TEST_SUITE_P(
    Table, MicroBlogPublishKinds,
    ::testing::Values(
        TPublishCase{"reply_without_status_is_a_status", 2, "", "", "UpdateStatus", 1},
        TPublishCase{"status_with_an_id_is_a_reply", 1, "bob", "9", "UpdateReplierStatus", 2},
        TPublishCase{"forward_stays_a_forward", 4, "", "9", "UpdateRetweetStatus", 4},
        TPublishCase{"direct_message_with_a_status_stays_private", 3, "bob", "9",
                     "SendDirectMessage", 3},
        TPublishCase{"direct_message_without_recipient_sends_nothing", 3, "", "", "", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

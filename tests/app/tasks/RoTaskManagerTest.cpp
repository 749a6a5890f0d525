/*
 * Tests the task manager module over the real service libraries. A typical test takes a callback
 * that the module registered with a library, calls it on a thread of its own and checks what the
 * module's subscribers receive on the UI thread. Those deliveries need the UI thread to keep
 * processing messages while the other thread is inside the callback, so a test must never block it
 * with a bare join. Other tests send messages straight to the module's window, or swap a binder to
 * make creation fail. The libraries stay loaded for the whole suite, while the module is made anew
 * for each test.
 */
#include "Exception.h"
#include "JebDownloadFileIntf.h"
#include "JebFTPWorkIntf.h"
#include "JebGlimmora.h"
#include "JebSystemManagerIntf.h"
#include "JovDesktopAlert.h"
#include "KibLibraryGetters.h"
#include "KibRoTaskDebuggerManager.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskMessages.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "VeyBlogManagerIntf.h"
#include "VeyMicroBlogManagerIntf.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace {

// The libraries in the program's load order, found beside the test program.
const char* const kLibraries[] = {"Gistrel.dll", "Brackel.dll", "Holvane.dll", "Eskrow.dll",
                                  "Lannix.dll",  "Quisset.dll", "Kordel.dll",  "Oskelle.dll"};

// The blog-manager events that creation registers.
const std::set<std::string> kRegistered = {"DeletePostComplete",
                                           "ArticlePostsDeleted",
                                           "PublishPostComplete",
                                           "ImportPostBatchComplete",
                                           "WeblogPingComplete",
                                           "GetUserInfoComplete",
                                           "GetBlogListComplete",
                                           "GetAlertCountComplete",
                                           "ImportPostComplete",
                                           "VerifyCode",
                                           "PrepareLoginComplete",
                                           "LoginComplete",
                                           "ImportItemStored",
                                           "EditCommentComplete",
                                           "DeleteCommentComplete",
                                           "GetTemplateProgress",
                                           "GetTemplateComplete",
                                           "IndividualWeblogPingComplete",
                                           "GetCommentsComplete",
                                           "SignUpComplete",
                                           "CreateBlogComplete",
                                           "PostProcess",
                                           "GetCommentComplete",
                                           "ImportBatchStart",
                                           "ImportTaskProgress",
                                           "ImportItemCount",
                                           "TaskStart",
                                           "TaskAction",
                                           "SpareEvent1",
                                           "TaskError",
                                           "TaskErrorSpecial",
                                           "LoginFailed",
                                           "MigratePostPublished",
                                           "SpareEvent4",
                                           "PicasaTokenCaptcha",
                                           "GetPingAutoDiscoveryComplete",
                                           "SpareEvent6"};

// Lists the manager's events by name with whether a callback is set. The names come from the event
// list macro, so an event added there is picked up here without an edit; it must then be in
// kRegistered exactly when creation registers it, or the creation test fails.
std::vector<std::pair<std::string, bool>> EventStates(IVeyBlogManager& manager) {
    std::vector<std::pair<std::string, bool>> states;
// The name is used twice, as text and as part of the getter: TaskStart gives "TaskStart" and
// GetOnTaskStart().
#define TARNWICK_STATE(Name) states.emplace_back(#Name, static_cast<bool>(manager.GetOn##Name()));
    VEY_BLOG_MANAGER_EVENTS(TARNWICK_STATE)
#undef TARNWICK_STATE
    return states;
}

// Errors that reach the program's error display, from any thread.
class TErrorSink {
public:
    // The handler holds a pointer to this sink, so the destructor must take it out of the module
    // before the mutex and the list are gone.
    TErrorSink() {
        TdmRoTaskManager::SetErrorDisplay([this](std::exception_ptr error) {
            std::lock_guard lock(mutex_);
            // An exception_ptr can't be looked into directly; throwing it again is the way to
            // reach its message.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                texts_.push_back(ExceptionMessage(e));
            }
        });
    }
    ~TErrorSink() { TdmRoTaskManager::SetErrorDisplay({}); }
    // Hands out a copy made under the lock, so a test can go through the texts while errors may
    // still be coming in.
    std::vector<QString> Texts() {
        std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    std::mutex mutex_;
    std::vector<QString> texts_;
};

// Runs work on a thread of its own, as a library's callback runs, while this
// thread delivers what it sends.
template <class Work>
void OnLibraryThread(Work&& work) {
    // The flag is atomic because one thread sets it while the other polls it. It turns true only
    // after the work has returned, so the join that follows has next to nothing to wait for.
    // Joining at once instead would deadlock: the callback waits for the UI thread to take its
    // message, and the UI thread waits for the callback's thread. After a time-out the test is
    // marked as failed, but the join still waits, because the work uses the caller's locals by
    // reference.
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        done = true;
    });
    EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    thread.join();
}

// The message repeats the blog id, so id 100007 carries "blog 100007". A receiver can compare the
// two and notice a record that was overwritten or freed before it was read.
TVeyBlogImportPostCompleteRec FailedImport(int32_t blogId) {
    TVeyBlogImportPostCompleteRec record;
    record.BlogID = blogId;
    record.Header.Status.Success = false;
    record.Header.Status.ErrorCode = 96;
    record.Header.Status.ErrorMessage = QStringLiteral("blog %1").arg(blogId);
    return record;
}

// The module over the real libraries, loaded once for the suite.
class RoTaskManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureWidgetTestApp();
        for (const char* library : kLibraries)
            (void)LoadServiceLibrary(QString::fromLatin1(library));
    }
    static void TearDownTestSuite() { FreeServiceLibraries(); }

    void SetUp() override {
        // Creating the module registers its callbacks with the blog manager. The tests then read
        // them back through blogManager_, which works only because both refer to the same manager.
        module_ = std::make_unique<TdmRoTaskManager>();
        GetBlogManager(blogManager_);
        ASSERT_TRUE(blogManager_);
    }
    void TearDown() override {
        // The module goes first, so it clears its callbacks while the manager is still held. The
        // manager is released here too, since TearDownTestSuite frees the library behind it.
        module_.reset();
        blogManager_ = nullptr;
        ResetProgramState();
    }

    std::unique_ptr<TdmRoTaskManager> module_;
    IPtr<IVeyBlogManager> blogManager_;
};

TEST_F(RoTaskManagerTest, CreationRegistersTheCallbacksAndDestructionClearsThem) {
    // Checks both directions: a listed event must be set and an unlisted one must be empty, so a
    // surplus registration fails as well as a missing one.
    for (const auto& [name, set] : EventStates(*blogManager_))
        EXPECT_EQ(set, kRegistered.count(name) == 1) << name;
    // A std::set drops duplicates silently, so the count catches a name that was entered twice in
    // place of another.
    EXPECT_EQ(kRegistered.size(), 37u);
    // These pointers keep the two library objects alive past the module, so their handlers can
    // still be read after the reset below.
    IPtr<IJebFTPWork> ftp(module_->FTPWork());
    IPtr<IJebDownloadFile> download(module_->DownloadFile());
    ASSERT_TRUE(ftp);
    ASSERT_TRUE(download);
    EXPECT_TRUE(ftp->GetOnTestResult());
    EXPECT_TRUE(download->GetOnProgress());
    // The debugger list is there from the start and nothing fills it.
    ASSERT_NE(module_->DebuggerManager(), nullptr);
    EXPECT_EQ(module_->DebuggerManager()->Count(), 0);

    module_.reset();
    for (const auto& [name, set] : EventStates(*blogManager_))
        EXPECT_FALSE(set) << name;
    EXPECT_FALSE(ftp->GetOnTestResult());
    EXPECT_FALSE(download->GetOnProgress());
}

// A callback kept by a library past the module's end reaches nothing.
TEST_F(RoTaskManagerTest, ACallbackKeptPastDestructionReachesNothing) {
    // Takes a copy of the callback, as a library may hold one. Clearing the registration doesn't
    // touch this copy, so it stays callable after the module is gone.
    const TVeyOnTaskStartEvent kept = blogManager_->GetOnTaskStart();
    int raised = 0;
    module_->OnTaskStart = [&](WPARAM, LPARAM) { ++raised; };
    // The first call proves that the copy really leads to the subscriber; without it, the
    // unchanged count at the end would prove nothing.
    OnLibraryThread([&] { kept(7, 0, 0); });
    EXPECT_EQ(raised, 1);
    module_.reset();
    // Besides raising nothing, the call has to return: a send that waited for the destroyed window
    // would hold up this thread.
    OnLibraryThread([&] { kept(8, 0, 0); });
    EXPECT_EQ(raised, 1);
}

TEST_F(RoTaskManagerTest, AMissingExportStopsCreationNamingIt) {
    // The fixture's module would keep its own callbacks in the shared manager and hide whether the
    // failed creation left some behind.
    module_.reset();
    bool laterStep = false;
    TKibRoTaskBinders binders = DefaultRoTaskBinders();
    // The library exists and only the export is wrong, so the lookup fails and not the load.
    binders.PhotoManager = [](IPtr<IInterface>& result) {
        CallLibraryGetter(QStringLiteral("Kordel.dll"), QStringLiteral("GetPhotoManagerGone"),
                          result);
    };
    // Creation reaches this binder after the photo manager's, so the flag stays false only if
    // creation stops at the first failure.
    binders.DownloadFile = [&](IPtr<IJebDownloadFile>&) { laterStep = true; };
    try {
        TdmRoTaskManager module(binders);
        FAIL() << "created without the export";
    } catch (const Exception& e) {
        // The name in the text is that of the export, not of Kordel.dll.
        EXPECT_EQ(e.Message(),
                  QStringLiteral("A function in GetPhotoManagerGone cannot be loaded."));
    }
    EXPECT_FALSE(laterStep);
    // What the failed creation registered went with it.
    for (const auto& [name, set] : EventStates(*blogManager_))
        EXPECT_FALSE(set) << name;
}

TEST_F(RoTaskManagerTest, AMissingLibraryStopsCreationNamingIt) {
    module_.reset();
    TKibRoTaskBinders binders = DefaultRoTaskBinders();
    binders.MicroBlogManager = [](IPtr<IVeyMicroBlogManager>& result) {
        // This library isn't among those the suite loads. Here the load itself fails, so the
        // message names the library and the export is never looked up.
        BindLibraryInterface(result, QStringLiteral("Quorlin.dll"),
                             QStringLiteral("GetMicroBlogManager"), IID_IVeyMicroBlogManager);
    };
    try {
        TdmRoTaskManager module(binders);
        FAIL() << "created without the library";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Quorlin.dll cannot be loaded."));
    }
}

// How the UI thread is kept busy while completions arrive: in a dialog's own event loop, or inside
// WaitWithMessages.
enum class TUiWait { ModalDialog, NestedWait };

class RoTaskMarshalling : public RoTaskManagerTest,
                          public ::testing::WithParamInterface<TUiWait> {};

// Completions of library threads reach the UI thread one by one, in each
// thread's order, with their records alive, while the UI thread waits.
TEST_P(RoTaskMarshalling, CompletionsArriveOnTheUiThreadInOrder) {
    // Eight threads with 1250 calls each make 10000 completions that compete for one UI thread.
    constexpr int kThreads = 8;
    constexpr int kPerThread = 1250;
    const QThread* ui = QThread::currentThread();
    std::vector<std::vector<int32_t>> seen(kThreads);
    std::atomic<int> arrived{0};
    bool wrongThread = false;
    bool staleRecord = false;
    module_->OnImportPostComplete = [&](WPARAM w, LPARAM) {
        wrongThread |= QThread::currentThread() != ui;
        // WParam holds only the address of the record, which is valid while the sender waits for
        // the handler. The handler therefore reads it on the spot and keeps nothing but numbers.
        const auto* record =
            reinterpret_cast<TVeyRoTaskIndividualBlogListBackupCompleteInfoRec*>(w);
        // A failed import must arrive with result 1 and an error object, whose text names the same
        // blog as the record. A mismatch means that the record changed or ended before its
        // delivery.
        staleRecord |=
            record->Status.Result != 1 || !record->Status.Error ||
            record->Status.Error->GetText() != QStringLiteral("blog %1").arg(record->BlogId);
        // Splits the id that the sender composed: thread 3 with i = 41 sends 300041, which gives
        // list 3 and entry 41. This works while kPerThread stays below 100000; beyond that the
        // counter would spill into the thread number.
        seen[static_cast<size_t>(record->BlogId / 100000)].push_back(record->BlogId % 100000);
        ++arrived;
    };
    const TVeyOnImportPostCompleteEvent callback = blogManager_->GetOnImportPostComplete();
    std::vector<std::thread> threads;
    std::atomic<int> continued{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                uint8_t go = 1;
                callback(FailedImport(t * 100000 + i), go);
                // go starts at 1 and the callback has to clear it, so a callback that leaves it
                // alone isn't counted.
                continued += go == 0 ? 1 : 0;
            }
        });
    const int total = kThreads * kPerThread;
    if (GetParam() == TUiWait::ModalDialog) {
        QDialog dialog;
        QTimer poll;
        // The timer runs in the dialog's event loop between deliveries, so the dialog closes
        // within about 5 ms of the last arrival.
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (arrived == total)
                dialog.accept();
        });
        poll.start(5);
        dialog.exec();
    } else {
        // The condition does the sleeping, one slice at a time, and then reports whether all have
        // arrived. The deliveries take place while the UI thread is inside this call.
        EXPECT_TRUE(WaitWithMessages(
            [&](int sliceMs) {
                std::this_thread::sleep_for(std::chrono::milliseconds(sliceMs));
                return arrived == total;
            },
            static_cast<int>(kTestWaitLimit.count())));
    }
    // The join must come after the wait, as the threads need the UI thread to get out of their
    // callbacks. It must also come before the checks: arrived rises inside the handler, a moment
    // before the callback returns and its thread adds to continued.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(arrived, total);
    EXPECT_EQ(continued, total);  // a failed import stops the batch
    EXPECT_FALSE(wrongThread);
    EXPECT_FALSE(staleRecord);
    for (const std::vector<int32_t>& order : seen) {
        // Each thread's numbers must run from 0 to 1249 without a gap. The order between threads
        // is left open. Checking the size first keeps the index in range.
        ASSERT_EQ(order.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(order[static_cast<size_t>(i)], i);
    }
}

INSTANTIATE_TEST_SUITE_P(UiThread, RoTaskMarshalling,
                         ::testing::Values(TUiWait::ModalDialog, TUiWait::NestedWait),
                         [](const auto& info) {
                             // Gives the cases readable names, so the test's name ends in
                             // /ModalDialog and not in /0.
                             return info.param == TUiWait::ModalDialog ? std::string("ModalDialog")
                                                                       : std::string("NestedWait");
                         });

TEST_F(RoTaskManagerTest, DuringShutDownEveryMessageReturnsWithoutEffect) {
    // The shutting-down flag lives on this object, so it has to exist before the flag can be set.
    SetJebGlimmora(std::make_unique<TJebGlimmora>());
    std::vector<UINT> raised;
    auto record = [&](UINT msg) {
        // msg is captured by value because it ends when record returns, while the handler is
        // called much later.
        return [&raised, msg](WPARAM, LPARAM) { raised.push_back(msg); };
    };
    module_->OnTaskStart = record(WM_KIB_TASK_START);
    module_->OnImportBatchStart = record(WM_KIB_IMPORT_FINISHED);
    module_->OnGetTemplateProgress = record(WM_KIB_GET_TEMPLATE_PROGRESS);
    module_->OnImportPostComplete = record(WM_KIB_IMPORT_POST_FAILED);
    const UINT messages[] = {WM_KIB_TASK_START, WM_KIB_IMPORT_FINISHED,
                             WM_KIB_GET_TEMPLATE_PROGRESS};
    (void)SendMessage(module_->Handle(), WM_KIB_TASK_START, 1, 0);
    ASSERT_EQ(raised.size(), 1u);  // the window works before

    raised.clear();
    JebGlimmora()->SetShuttingDown(true);
    for (UINT msg : messages)
        EXPECT_EQ(SendMessage(module_->Handle(), msg, 1, 0), 0);
    // The message carries the address of a string to fill in. A preset value shows that the window
    // left it alone, which an empty string could not.
    QString name = QStringLiteral("kept");
    (void)SendMessage(module_->Handle(), WM_KIB_GET_BLOG_NODE_NAME, 5,
                      reinterpret_cast<LPARAM>(&name));
    EXPECT_EQ(name, QStringLiteral("kept"));
    // A library thread's send comes back at once, and its own work goes on.
    const TVeyOnImportPostCompleteEvent callback = blogManager_->GetOnImportPostComplete();
    // go must still drop from 1 to 0: the callback's own decision to stop the batch doesn't depend
    // on the window delivering anything.
    uint8_t go = 1;
    OnLibraryThread([&] { callback(FailedImport(3), go); });
    EXPECT_EQ(go, 0);
    // Gives a message that was posted rather than sent the chance to arrive before the list is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(raised.empty());
}

TEST_F(RoTaskManagerTest, FailuresReachTheErrorDisplayAndTheLibraryThreadGoesOn) {
    TErrorSink sink;
    int delivered = 0;
    module_->OnImportPostComplete = [&](WPARAM, LPARAM) {
        // Only the first delivery throws. The second arrives only if the exception ended in the
        // error display and neither the window nor the library thread was lost to it.
        if (++delivered == 1)
            throw Exception(QStringLiteral("handler failed"));
    };
    const TVeyOnImportPostCompleteEvent import = blogManager_->GetOnImportPostComplete();
    const TVeyOnPublishPostCompleteEvent publish = blogManager_->GetOnPublishPostComplete();
    OnLibraryThread([&] {
        uint8_t go = 1;
        import(FailedImport(1), go);
        // A publish result without a task makes the callback itself fail, on the library thread
        // and not in a subscriber. The import after it shows that the same thread carries on.
        TVeyPublishPostCompleteRec noTask;
        noTask.Header.TaskID = 0;
        publish(noTask);
        import(FailedImport(2), go);
    });
    EXPECT_EQ(delivered, 2);
    const std::vector<QString> texts = sink.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // An error from a subscriber is shown as it was thrown. One from a callback gets the
    // callback's name and the record's task id and type in front of the reader; the type is the
    // default because noTask never sets it.
    EXPECT_EQ(texts[0], QStringLiteral("handler failed"));
    EXPECT_EQ(texts[1], QStringLiteral("Called from: OnPublishPostComplete\r\nError Details: "
                                       "TaskID: 0; TaskType: %1")
                            .arg(VeyTaskTypeDefault));
}

// The plain forwarders pass WParam and LParam on unchanged; a message
// without a subscriber does nothing.
TEST_F(RoTaskManagerTest, ForwardersPassTheirArgumentsOn) {
    struct TForwarder {
        UINT Msg;
        // A pointer to the event member lets one loop subscribe to a different event for each row.
        TKibRoTaskMessageEvent TdmRoTaskManager::*Event;
    };
    const TForwarder forwarders[] = {
        {WM_KIB_MICROBLOG_USER_GROUP_PROGRESS, &TdmRoTaskManager::OnBackupUserGroupProgress},
        {WM_KIB_IMPORT_POST_FAILED, &TdmRoTaskManager::OnImportPostComplete},
        {WM_KIB_SIGN_UP_COMPLETE, &TdmRoTaskManager::OnSignUpComplete},
        {WM_KIB_CREATE_BLOG_COMPLETE, &TdmRoTaskManager::OnCreateBlogComplete},
        {WM_KIB_TASK_START, &TdmRoTaskManager::OnTaskStart},
        {WM_KIB_BLOG_TASK_NOTICE, &TdmRoTaskManager::OnBlogTaskNotice},
    };
    for (const TForwarder& f : forwarders) {
        // The first send comes before the row's subscriber is set and covers the case without one.
        EXPECT_EQ(SendMessage(module_->Handle(), f.Msg, 11, 22), 0);
        std::pair<WPARAM, LPARAM> got{0, 0};
        // The handler refers to got, which ends with this pass, yet it stays installed. An event
        // may therefore stand in only one row, or the first send of the later row would call a
        // handler whose variable is gone.
        module_.get()->*f.Event = [&](WPARAM w, LPARAM l) { got = {w, l}; };
        (void)SendMessage(module_->Handle(), f.Msg, 11, 22);
        EXPECT_EQ(got, (std::pair<WPARAM, LPARAM>{11, 22})) << f.Msg;
    }
}

struct TFTPCase {
    // Kind is a signed int so that -1 fits beside the unsigned kinds that the failure event
    // reports.
    uint8_t Code;
    int Kind;  // -1: the test passed
};

TEST_F(RoTaskManagerTest, FTPTestResultsByCode) {
    // Several codes share a kind: 4, 5 and 0x85 give 2, while 6 and 7 give 3. Codes 1 and 8 give
    // kind 0, which is still a failure; only code 0 passes.
    const TFTPCase cases[] = {{0, -1}, {2, 1}, {3, 4}, {4, 2},    {5, 2}, {6, 3},
                              {7, 3},  {8, 0}, {9, 8}, {0x85, 2}, {1, 0}};
    int result = -2;
    QString message;
    module_->OnFTPTestComplete = [&] { result = -1; };
    module_->OnFTPTestFailed = [&](uint8_t kind, const QString& text) {
        result = kind;
        message = text;
    };
    const TJebFTPTestResultEvent fire = IPtr<IJebFTPWork>(module_->FTPWork())->GetOnTestResult();
    for (const TFTPCase& c : cases) {
        // -2 is neither a kind nor the mark for a pass, so a case that raises no event fails
        // instead of inheriting the last result.
        result = -2;
        const TJebFTPTestReturnRec record{QStringLiteral("ftp.example"), c.Code,
                                          QStringLiteral("x"), QStringLiteral("refused")};
        OnLibraryThread([&] { fire(record); });
        EXPECT_EQ(result, c.Kind) << int(c.Code);
        // Only the failure event writes the message, so after a pass it says nothing about this
        // case.
        if (c.Kind >= 0) {
            EXPECT_EQ(message, QStringLiteral("refused"));
        }
    }
}

struct TSignUpCase {
    const char* Name;
    bool Success;
    // Outcome is what the library reports; Result, HasError and Texts are what the subscriber must
    // receive for it.
    int32_t Outcome;
    uint8_t Result;
    bool HasError;
    QStringList Texts;
};

// Sign-up and blog creation: a failed task carries an error object; a
// finished one with another outcome fails without one and hands the reasons.
TEST_F(RoTaskManagerTest, SignUpAndBlogCreationResults) {
    // The outcome counts only when the task succeeded: the first row has outcome 1, like the
    // second, and must still end as a failure. A refusal leaves the first two texts blank and puts
    // its reasons in the third and fourth.
    const TSignUpCase signUps[] = {
        {"failed task", false, 1, 1, true, {"", "", "", ""}},
        {"signed up", true, 1, 0, false, {"id-7", "http://u.example/", "", ""}},
        {"refused", true, 2, 1, false, {"", "", "name taken", "mail taken"}},
    };
    // A refusal here has three reasons, so only the first text stays blank.
    const TSignUpCase blogs[] = {
        {"failed task", false, 1, 1, true, {"", "", "", ""}},
        {"created", true, 1, 0, false, {"blog-9", "", "", ""}},
        {"refused", true, 0, 1, false, {"", "bad name", "bad title", "no quota"}},
    };
    TKibSignupSNSAccountCompleteInfoRec got;
    auto keep = [&](WPARAM w, LPARAM) {
        // Copies the whole record, because the address in WParam is of use only during the call.
        // The copy also keeps the error object for check.
        got = *reinterpret_cast<TKibSignupSNSAccountCompleteInfoRec*>(w);
    };
    module_->OnSignUpComplete = keep;
    module_->OnCreateBlogComplete = keep;
    auto check = [&](const TSignUpCase& c) {
        EXPECT_EQ(got.Status.Result, c.Result) << c.Name;
        EXPECT_EQ(static_cast<bool>(got.Status.Error), c.HasError) << c.Name;
        EXPECT_EQ((QStringList{got.Text1, got.Text2, got.Text3, got.Text4}), c.Texts) << c.Name;
    };
    const TVeyOnSignUpCompleteEvent signUp = blogManager_->GetOnSignUpComplete();
    for (const TSignUpCase& c : signUps) {
        TKibSignUpCompleteRec record;
        record.Header.Status.Success = c.Success;
        record.Header.Status.ErrorCode = c.Success ? 0 : 43;
        // All the texts are filled in whatever the outcome, so a blank in the expected list proves
        // that the module held the text back.
        record.Result = {c.Outcome, QStringLiteral("name taken"), QStringLiteral("mail taken"),
                         QStringLiteral("http://u.example/"), QStringLiteral("id-7")};
        // Starts from a blank record, so a case isn't judged by what the one before it left.
        got = {};
        OnLibraryThread([&] { signUp(record); });
        check(c);
    }
    const TVeyOnCreateBlogCompleteEvent create = blogManager_->GetOnCreateBlogComplete();
    for (const TSignUpCase& c : blogs) {
        TKibCreateBlogCompleteRec record;
        record.Header.Status.Success = c.Success;
        record.Header.Status.ErrorCode = c.Success ? 0 : 90;
        record.Result = {c.Outcome, QStringLiteral("bad name"), QStringLiteral("bad title"),
                         QStringLiteral("no quota"), QStringLiteral("blog-9")};
        got = {};
        OnLibraryThread([&] { create(record); });
        check(c);
    }
}

struct TVersionCase {
    const char* Name;
    bool Automatic;
    bool NewVersion;
    bool Success;
    uint8_t Code;
    // The event and the main window are two separate routes, and the last row expects neither of
    // them.
    int Event;  // result raised with OnVersionChecked, -1 none
    bool ToMain;
};

TEST_F(RoTaskManagerTest, VersionResultsGoToTheAskerOrTheMainWindow) {
    // An asked check always answers: result 0 when found, 1 with an error object for code 90, and
    // 2 without one for code 4. An automatic check raises no event and speaks to the main window
    // only when there is a new version.
    const TVersionCase cases[] = {
        {"asked, found", false, true, true, 0, 0, false},
        {"asked, unreachable", false, false, false, 90, 1, false},
        {"asked, cancelled", false, false, false, 4, 2, false},
        {"automatic, found", true, true, true, 0, -1, true},
        {"automatic, nothing new", true, false, true, 0, -1, false},
    };
    int event = -1;
    bool errorObject = false;
    QString yes;
    bool toMain = false;
    TMessageWindow main([&](UINT msg, WPARAM w, LPARAM) -> LRESULT {
        // The flag needs the right message and a readable record, as it turns true only if the
        // version text came through.
        if (msg == WM_KIB_MAIN_VERSION_RESULT)
            toMain = reinterpret_cast<const TVeyVersionUpdateResultRec*>(w)->VersionNo == "92.0";
        return 0;
    });
    module_->MainMessageWindow = [&] { return main.Handle(); };
    module_->OnVersionChecked = [&](const TVeyVersionUpdateResultRec* r) {
        event = r->Status.Result;
        errorObject = static_cast<bool>(r->Status.Error);
        yes = r->Message.ActionYes;
    };
    for (const TVersionCase& c : cases) {
        event = -1;
        toMain = false;
        TJovVersioinUpdateInfoRec info;
        info.NewVersion = c.NewVersion;
        info.VersionNo = QStringLiteral("92.0");
        // The blanks around the text are deliberate: the subscriber must get it trimmed.
        info.DialogActionYes = QStringLiteral("  Download now ");
        info.IsAutomatic = c.Automatic;
        info.Status.Success = c.Success;
        info.Status.ErrorCode = c.Code;
        // Only the address of info travels, which works because SendMessage returns after the
        // window has handled it.
        OnLibraryThread([&] {
            (void)SendMessage(module_->Handle(), WM_KIB_VERSION_CHECK_RESULT,
                              reinterpret_cast<WPARAM>(&info), 0);
        });
        EXPECT_EQ(event, c.Event) << c.Name;
        EXPECT_EQ(toMain, c.ToMain) << c.Name;
        // Without an event, errorObject and yes still hold the values of an earlier case, so they
        // are checked only when one was expected.
        if (c.Event >= 0) {
            EXPECT_EQ(errorObject, c.Event == 1) << c.Name;
            EXPECT_EQ(yes, QStringLiteral("Download now")) << c.Name;
        }
    }
}

// Kinds 1 and 2 tell the subscribers at once; other kinds send nothing.
TEST_F(RoTaskManagerTest, PostPropertyRequestsByKind) {
    int changed = 0;
    module_->OnPostPropertyChanged = [&] { ++changed; };
    const TVeyOnImportItemStoredEvent stored = blogManager_->GetOnImportItemStored();
    for (uint8_t kind : {uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(9)}) {
        int32_t article = 5;
        int32_t blog = 6;
        OnLibraryThread([&] { stored(article, blog, kind); });
    }
    // Four calls, for kinds 1, 2, 3 and 9, must add up to 1 + 1 + 0 + 0.
    EXPECT_EQ(changed, 2);
}

// Events that the libraries fire on their threads reach subscribers on the
// UI thread, with what the library passed still valid.
TEST_F(RoTaskManagerTest, LibraryEventsReachSubscribersOnTheUiThread) {
    const QThread* ui = QThread::currentThread();
    std::vector<std::pair<std::string, bool>> raised;
    auto onUi = [&](const char* name) {
        // Notes the name together with the thread, so one comparison at the end covers order,
        // number and thread.
        raised.emplace_back(name, QThread::currentThread() == ui);
    };
    QString errorText;
    module_->OnTaskError = [&](IKibRoTaskError* error) {
        onUi("TaskError");
        // The text is copied inside the handler, since the strings behind it are locals of the
        // library thread's work and end with it.
        errorText = error->GetText();
    };
    QString userName;
    module_->OnLoginFailed = [&](const TVeyTaskGetBlogListCompleteRec& r) {
        onUi("LoginFailed");
        userName = r.UserName;
    };
    module_->OnTaskErrorSpecial = [&](const TVeyTaskGetBlogListCompleteRec&) { onUi("Special"); };
    module_->OnMigratePostPublished = [&](int32_t, int32_t) { onUi("Migrate"); };
    module_->OnDownloadProgress = [&](const TJebDownloadFileProgressRec&) { onUi("Download"); };
    const TVeyOnTaskErrorEvent taskError = blogManager_->GetOnTaskError();
    const TVeyOnLoginFailedEvent loginFailed = blogManager_->GetOnLoginFailed();
    const TVeyOnTaskErrorSpecialEvent special = blogManager_->GetOnTaskErrorSpecial();
    const TVeyOnMigratePostPublishedEvent migrate = blogManager_->GetOnMigratePostPublished();
    const TJebDownloadFileProgressEvent progress =
        IPtr<IJebDownloadFile>(module_->DownloadFile())->GetOnProgress();
    OnLibraryThread([&] {
        QString cls = QStringLiteral("EJebTest");
        QString message = QStringLiteral("socket closed");
        taskError(cls, message);
        TVeyTaskGetBlogListCompleteRec record;
        record.UserName = QStringLiteral("ann");
        loginFailed(record);
        special(record);
        // This callback takes no arguments, so the two numbers its subscriber receives come from
        // the module; the test leaves them unchecked.
        migrate();
        progress(TJebDownloadFileProgressRec{QStringLiteral("http://127.0.0.1/a.png"), 1, 2});
    });
    const std::vector<std::pair<std::string, bool>> expected = {{"TaskError", true},
                                                                {"LoginFailed", true},
                                                                {"Special", true},
                                                                {"Migrate", true},
                                                                {"Download", true}};
    // The events must appear in the order in which the thread fired them, none missing and none
    // twice.
    EXPECT_EQ(raised, expected);
    EXPECT_EQ(errorText, QStringLiteral("socket closed"));
    EXPECT_EQ(userName, QStringLiteral("ann"));
}

// The alert operations show their alert through the window before they return.
TEST_F(RoTaskManagerTest, BlogTaskAlertsShowAtOnce) {
    TdmDesktopAlert& alerts = *module_->DesktopAlert();
    module_->AlertTaskSucceeded(0, 12, QStringLiteral("http://127.0.0.1/p/1"),
                                QStringLiteral("My Blog"), 7, QStringLiteral("First post"));
    const TKibErrorInfoRec error{96, false,
                                 QStringLiteral("The server has returned an unknown error."),
                                 QStringLiteral("HTTP 502")};
    // The first argument comes back as AlertKind, here 2, and the code and details of the error
    // record come back in the alert's status.
    module_->AlertTaskFailed(2, 12, error, QString(), QStringLiteral("My Blog"), 7,
                             QStringLiteral("First post"));
    // No events are processed between the calls and this count, so both alerts must have been made
    // inside the calls.
    ASSERT_EQ(alerts.Count(), 2);
    TJovAlertWindowInfo shown;
    // Alerts are looked up by number, counted from 1 in the order they were raised.
    ASSERT_TRUE(alerts.FindAlert(1, shown));
    EXPECT_TRUE(shown.Info.Status.Success);
    EXPECT_EQ(shown.Info.AlertKind, 0);
    EXPECT_EQ(shown.Info.BlogItem.Link, QStringLiteral("http://127.0.0.1/p/1"));
    EXPECT_EQ(shown.Info.BlogItem.EntryTitle, QStringLiteral("First post"));
    ASSERT_TRUE(alerts.FindAlert(2, shown));
    EXPECT_FALSE(shown.Info.Status.Success);
    EXPECT_EQ(shown.Info.AlertKind, 2);
    EXPECT_EQ(shown.Info.Status.Code, 96);
    EXPECT_EQ(shown.Info.Status.Details, QStringLiteral("HTTP 502"));
    // Closes the alerts while the module that owns their list still exists.
    alerts.CloseAll();
}

}  // namespace

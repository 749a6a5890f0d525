/*
 * Drives TdmRoTaskManager's photo handling with a fake photo manager and a fake download in the
 * place of the library's objects. The module leaves its event handlers in the fake; a test fires
 * one of them from a second thread while the test thread processes events, then looks at the
 * callback results, the desktop alerts and the messages that reached the main window. In the other
 * direction a test calls the module's methods and reads the requests the fake has kept. The
 * handlers have to report on the UI thread, which is why the events are fired through
 * OnLibraryThread.
 */
#include "JebDownloadFileIntf.h"
#include "JovDesktopAlert.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "NoLibraryBinders.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "VeyPhotoManagerIntf.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>

namespace {

// Runs work on a new thread and keeps the calling thread processing events until it has returned.
// A plain join would leave the calling thread deaf to calls handed over to it, and a handler
// waiting for such a call would not end. When the wait gives up, the check is recorded as failed
// and join still waits.
template <class Work>
void OnLibraryThread(Work&& work) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        // Set after work() has returned, so a waiter that sees true also sees everything work()
        // wrote.
        done = true;
    });
    EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    // The lambda refers to locals of this function, and destroying a thread that was not joined
    // ends the program, so this runs even after a failed wait.
    thread.join();
}

// A photo manager that keeps its events and the requests it is handed.
class TFakePhotoManager final : public TInterfacedObjectOf<IVeyPhotoManagerIntf> {
public:
// Makes the setter and the public field for one event: the name LoginComplete gives
// SetOnLoginComplete and onLoginComplete. The module fills the field through the setter, a test
// calls the field as the library would, and a second set replaces the first handler.
#define TARNWICK_FAKE_PM_EVENT(Name, Type)                     \
    void SetOn##Name(TVeyPMOn##Type##Event handler) override { \
        on##Name = std::move(handler);                         \
    }                                                          \
    TVeyPMOn##Type##Event on##Name;
    VEY_PHOTO_MANAGER_EVENTS(TARNWICK_FAKE_PM_EVENT)
#undef TARNWICK_FAKE_PM_EVENT

    QString PrepareLogin(const TVeyPMPrepareLoginRec&) override {
        return {};
    }
    QString Login(const TVeyPMLoginRec&) override {
        return {};
    }
    QString VerifyUser(int32_t, const QString&, const QString&) override {
        return {};
    }
    void SetVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) override {
        Answers.push_back(answer);
    }
    QString GetAlbumAndGroupList(const TVeyPMGetAlbumAndGroupListRec&) override {
        return {};
    }
    QString AddAlbum(const TVeyPMAddAlbumRec& request) override {
        Albums.push_back(request);
        // RequestsReachThePhotoManager expects this text back from AddWebAlbum, so the two change
        // together.
        return QStringLiteral("album-key");
    }
    QString GetFTPDirectories(const TVeyPMGetFTPDirectoriesRec&) override {
        return {};
    }
    void GetServers(int32_t, TVeyPMServerArray&) override {}
    QString UploadPhotos(const TVeyPMUploadPhotoRec&) override {
        return {};
    }
    QString BackupPhotos(const TVeyPMBackupPhotoRec&) override {
        return {};
    }
    QString DeleteLocalPhotos(const TVeyPMDeleteLocalPhotoRec& request) override {
        LocalDeletions.push_back(request);
        return QStringLiteral("k");
    }
    QString DeleteOnlinePhotos(const TVeyPMDeleteOnlinePhotoRec& request) override {
        OnlineDeletions.push_back(request);
        return QStringLiteral("k");
    }
    QString UploadBlogPhotos(const TVeyPMBlogUploadPhotoRec&) override {
        return {};
    }
    QString UploadBlogPostPhotos(const TVeyPMBlogPostUploadPhotoRec&) override {
        return {};
    }
    QString DownloadBlogPhotos(const TVeyPMBlogDownloadRec&) override {
        return {};
    }
    bool CancelBlogPhotoJob(int32_t) override {
        return true;
    }
    bool CancelBlogPhotoTask(int32_t, bool) override {
        return true;
    }
    void Finish() override {}
    void SetDatabaseSession(const TJovDBAuthenticateToken&) override {}

    // Copies of the requests in the order they came. No lock guards them: read them once the call
    // that fills them has returned.
    std::vector<TKibVerifyCodeReturnInfoRec> Answers;
    std::vector<TVeyPMAddAlbumRec> Albums;
    std::vector<TVeyPMDeleteLocalPhotoRec> LocalDeletions;
    std::vector<TVeyPMDeleteOnlinePhotoRec> OnlineDeletions;
};

// A download whose state the test sets: IsRunning reports Running, and Stop counts the call
// without clearing Running.
class TFakeDownload final : public TInterfacedObjectOf<IJebDownloadFile> {
public:
    void SetOnProgress(TJebDownloadFileProgressEvent) override {}
    TJebDownloadFileProgressEvent GetOnProgress() override { return {}; }
    bool IsRunning() override { return Running; }
    bool Stop() override {
        ++Stops;
        return true;
    }
    std::atomic<bool> Running{false};
    std::atomic<int> Stops{0};
};

class PhotoHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare the current thread with qApp->thread(), so the application object has
        // to exist before anything else.
        EnsureWidgetTestApp();
        ResetProgramState();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        photos_ = MakeInterfaced<TFakePhotoManager>();
        download_ = MakeInterfaced<TFakeDownload>();
        // Starts from the binders of NoLibraryBinders and replaces two of them. The lambdas read
        // photos_ and download_ when they are called, so both fakes are made before the module.
        TKibRoTaskBinders binders = NoLibraryBinders();
        binders.PhotoManager = [this](IPtr<IInterface>& r) {
            r = IPtr<IInterface>(static_cast<IInterface*>(photos_.get()));
        };
        binders.DownloadFile = [this](IPtr<IJebDownloadFile>& r) {
            r = IPtr<IJebDownloadFile>(download_.get());
        };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        module_->MainMessageWindow = [this] { return main_.Handle(); };
    }
    // Also runs when SetUp failed, hence the test for a null module. The alerts belong to the
    // module and are closed while it lives; the module then goes before the fixture lets go of the
    // fakes, and the libraries are freed last.
    void TearDown() override {
        if (module_)
            module_->DesktopAlert()->CloseAll();
        module_.reset();
        photos_ = nullptr;
        download_ = nullptr;
        ResetProgramState();
        FreeServiceLibraries();
    }

    IPtr<TFakePhotoManager> photos_;
    IPtr<TFakeDownload> download_;
    std::unique_ptr<TdmRoTaskManager> module_;
    // Declared before main_, whose handler appends to it: members are destroyed in reverse order,
    // so the window goes first.
    std::vector<std::pair<UINT, TVeyRoTaskAlbumRowRec>> toMain_;
    TMessageWindow main_{[this](UINT msg, WPARAM w, LPARAM) -> LRESULT {
        TVeyRoTaskAlbumRowRec row;
        // Message 3351 carries a pointer to a row in WPARAM, which is copied while the message is
        // handled. For other messages WPARAM is not read as a pointer and the row stays at its
        // defaults.
        if (msg == 3351 && w)
            row = *reinterpret_cast<const TVeyRoTaskAlbumRowRec*>(w);
        toMain_.emplace_back(msg, row);
        return 0;
    }};
};

// Builds an unsuccessful status. The handlers tell a cancel from a failure by the code, so the
// cases below differ in code and message while the error class stays the same.
TVeyExecutionStatusRec Failure(uint8_t code, const QString& message) {
    return {false, code, QStringLiteral("EJebServerError"), message};
}

// Sign-in results: the user texts in their order, a cancel, and the fixed
// text for an authorisation failure or a failure without a message.
TEST_F(PhotoHandlersTest, SignInResults) {
    struct TCase {
        const char* Name;
        TVeyExecutionStatusRec Status;
        uint8_t Result;
        QString Message;
    };
    const QString fixed = QStringLiteral(
        "Due to authorization failure, Pennolois not able to retrieve your account information. "
        "Please make sure that you sign in your account (via a web browser launched "
        "automatically) and authorize Pennolo to manage your account.");
    // Code 4 gives result 2 and drops its message "Stopped". Code 110 gives the fixed text
    // although it has a message of its own, while code 5 gives the fixed text just when its
    // message is empty; "Refused" passes through unchanged. A default status counts as success.
    const std::vector<TCase> cases = {
        {"success", {}, 0, {}},
        {"cancelled", Failure(4, QStringLiteral("Stopped")), 2, {}},
        {"unauthorised", Failure(110, QStringLiteral("Token expired")), 1, fixed},
        {"no message", Failure(5, {}), 1, fixed},
        {"with a message", Failure(5, QStringLiteral("Refused")), 1, QStringLiteral("Refused")},
    };
    for (const TCase& c : cases) {
        std::vector<TVeyRoTaskAccountAuthorizeCompleteRec> results;
        bool onUiThread = false;
        // Set anew in each round, because it refers to locals of that round. The record is copied,
        // as the pointer is lent for the call.
        module_->OnPhotoLoginComplete = [&](const TVeyRoTaskAccountAuthorizeCompleteRec* r) {
            onUiThread = QThread::currentThread() == qApp->thread();
            results.push_back(*r);
        };
        TVeyPMLoginCompleteRec r;
        r.Header.Status = c.Status;
        // Five different digits, so that a text landing in the wrong field shows up in the
        // comparison below.
        r.Text1 = QStringLiteral("1");
        r.Text2 = QStringLiteral("2");
        r.Text3 = QStringLiteral("3");
        r.Text4 = QStringLiteral("4");
        r.Text5 = QStringLiteral("5");
        OnLibraryThread([&] { photos_->onLoginComplete(r); });
        // Stops the test here unless there is exactly one result: none would make results[0]
        // invalid, and two would mean the event was reported twice.
        ASSERT_EQ(results.size(), 1u) << c.Name;
        EXPECT_TRUE(onUiThread) << c.Name;
        EXPECT_EQ(results[0].Result.Result, c.Result) << c.Name;
        EXPECT_EQ(results[0].Result.Message, c.Message) << c.Name;
        if (c.Result == 0) {
            // The second and third texts change places on the way: the library's 1, 2, 3, 4, 5
            // arrive as 1, 3, 2, 4, 5.
            const TVeyRoTaskPhotoUserInfoRec& u = results[0].UserInfo;
            EXPECT_EQ(QStringList({u.Text1, u.Text2, u.Text3, u.Text4, u.Text5}),
                      QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"),
                                   QStringLiteral("4"), QStringLiteral("5")}));
        }
    }
}

// An online deletion reports by alert; only a deleted photo reaches the
// main window's album views. The names are read on the UI thread.
TEST_F(PhotoHandlersTest, OnlineDeletionsAlertAndUpdateTheAlbumViews) {
    // Combined with "and" in both callbacks, so one call on another thread leaves it false for
    // good. The name checks further down show that the callbacks did run.
    bool readOnUiThread = true;
    module_->PhotoName = [&](int32_t id) {
        readOnUiThread = readOnUiThread && QThread::currentThread() == qApp->thread();
        return QStringLiteral("photo %1").arg(id);
    };
    module_->StorageName = [&](int32_t, uint8_t) {
        readOnUiThread = readOnUiThread && QThread::currentThread() == qApp->thread();
        return QStringLiteral("My album");
    };
    TVeyPMDeleteOnlinePhotoCompleteRec deleted;
    deleted.Deleted = 1;
    deleted.PhotoId = 31;
    deleted.StorageKind = 8;
    deleted.StorageId = 4;
    OnLibraryThread([&] { photos_->onDeleteOnlinePhotoComplete(deleted); });
    // Keeps album 4 of kind 8 from the first record, so the two events differ in the photo, the
    // Deleted mark and the status.
    TVeyPMDeleteOnlinePhotoCompleteRec refused = deleted;
    refused.Deleted = 0;
    refused.PhotoId = 32;
    refused.Header.Status = Failure(5, QStringLiteral("Not allowed"));
    OnLibraryThread([&] { photos_->onDeleteOnlinePhotoComplete(refused); });

    EXPECT_TRUE(readOnUiThread);
    // Both the deletion and the refusal raise an alert. They are numbered from 1 in the order of
    // the events.
    ASSERT_EQ(module_->DesktopAlert()->Count(), 2);
    TJovAlertWindowInfo info;
    ASSERT_TRUE(module_->DesktopAlert()->FindAlert(1, info));
    EXPECT_EQ(info.Info.AlertKind, 5);
    EXPECT_TRUE(info.Info.Status.Success);
    EXPECT_EQ(info.Info.Photo.PhotoName, QStringLiteral("photo 31"));
    EXPECT_EQ(info.Info.Photo.AlbumName, QStringLiteral("My album"));
    ASSERT_TRUE(module_->DesktopAlert()->FindAlert(2, info));
    EXPECT_FALSE(info.Info.Status.Success);
    // Two messages in all, and 3351 occurs once, for photo 31; the refused photo 32 sends no album
    // row.
    ASSERT_EQ(toMain_.size(), 2u);
    EXPECT_EQ(toMain_[0].first, 3351u);
    EXPECT_EQ(toMain_[0].second.PhotoId, 31);
    EXPECT_EQ(toMain_[0].second.StorageId, 4);
    EXPECT_EQ(toMain_[0].second.StorageKind, 8);
    EXPECT_EQ(toMain_[1].first, 2323u);
}

// Folder listings: the names in order, a cancel and a failure.
TEST_F(PhotoHandlersTest, FolderListings) {
    std::vector<TVeyRoTaskGetFTPDirCompeleteRec> results;
    module_->OnFTPDirectoriesComplete = [&](const TVeyRoTaskGetFTPDirCompeleteRec* r) {
        results.push_back(*r);
    };
    TVeyPMGetFTPDirectoriesCompleteRec listed;
    listed.Result = 1;
    listed.FolderPath = QStringLiteral("/www");
    listed.Folders = {{QStringLiteral("img"), {}}, {QStringLiteral("css"), {}}};
    TVeyPMGetFTPDirectoriesCompleteRec cancelled;
    cancelled.Header.Status = Failure(4, {});
    TVeyPMGetFTPDirectoriesCompleteRec failed;
    failed.Header.Status = Failure(7, QStringLiteral("Refused"));
    // Each event is finished before the next is fired, so the results stand in the order of this
    // list.
    for (const auto* r : {&listed, &cancelled, &failed})
        OnLibraryThread([&] { photos_->onGetFTPDirectoriesComplete(*r); });
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].Status.Result, kKibTaskSucceeded);
    EXPECT_EQ(results[0].FolderPath, QStringLiteral("/www"));
    EXPECT_EQ(results[0].Folders, QStringList({QStringLiteral("img"), QStringLiteral("css")}));
    // Code 4 counts as cancelled and code 7 as failed, yet both set Error; a caller tells them
    // apart by Result.
    EXPECT_EQ(results[1].Status.Result, kKibTaskCancelled);
    EXPECT_TRUE(results[1].Status.Error);
    EXPECT_EQ(results[2].Status.Result, kKibTaskFailed);
    EXPECT_TRUE(results[2].Status.Error);
    EXPECT_TRUE(results[2].FolderPath.isEmpty());
}

// The requests: the program's album, deletions in order (an empty one
// still goes), and a stop only while a download runs.
TEST_F(PhotoHandlersTest, RequestsReachThePhotoManager) {
    // The fake's return value has to come through the module unchanged; the name, description and
    // flag are supplied by the module, the caller gives the account alone.
    EXPECT_EQ(module_->AddWebAlbum(12), QStringLiteral("album-key"));
    ASSERT_EQ(photos_->Albums.size(), 1u);
    EXPECT_EQ(photos_->Albums[0].AccountId, 12);
    EXPECT_EQ(photos_->Albums[0].Name, QStringLiteral("Pennolo"));
    EXPECT_EQ(photos_->Albums[0].Description, QStringLiteral("Pennolo's album for Blogger"));
    EXPECT_EQ(photos_->Albums[0].Flag, 1);

    // An empty list still makes a request, so two are expected below. The second argument ends up
    // as the Flag of the photos: {5, 6} with 2 gives photo 6 the flag 2.
    module_->DeleteLocalPhotos({}, 1);
    module_->DeleteLocalPhotos({5, 6}, 2);
    ASSERT_EQ(photos_->LocalDeletions.size(), 2u);
    EXPECT_TRUE(photos_->LocalDeletions[0].Photos.isEmpty());
    ASSERT_EQ(photos_->LocalDeletions[1].Photos.size(), 2);
    EXPECT_EQ(photos_->LocalDeletions[1].Photos[1].PhotoId, 6);
    EXPECT_EQ(photos_->LocalDeletions[1].Photos[1].Flag, 2);

    // The nested values become the album's fields: {8, 0, {80, {}, 11}} arrives as photo 8 in
    // album 80 of kind 11.
    module_->DeleteOnlinePhotos({{7, 0, {70, {}, 9}}, {8, 0, {80, {}, 11}}});
    ASSERT_EQ(photos_->OnlineDeletions.size(), 1u);
    ASSERT_EQ(photos_->OnlineDeletions[0].Photos.size(), 2);
    EXPECT_EQ(photos_->OnlineDeletions[0].Photos[1].PhotoId, 8);
    EXPECT_EQ(photos_->OnlineDeletions[0].Photos[1].AlbumId, 80);
    EXPECT_EQ(photos_->OnlineDeletions[0].Photos[1].AlbumKind, 11);

    // With Running still false the module answers false and does not call Stop at all; after the
    // switch the same call reaches Stop once.
    EXPECT_FALSE(module_->StopDownload());
    EXPECT_EQ(download_->Stops.load(), 0);
    download_->Running = true;
    EXPECT_TRUE(module_->StopDownload());
    EXPECT_EQ(download_->Stops.load(), 1);

    // A photo service's verification answer goes back to the photo manager.
    TKibVerifyCodeRequestRec answer;
    // Marks the answer as one for a photo task; its code must arrive as it was typed.
    answer.Header.TaskType = kVeyPMTaskType;
    answer.Code = QStringLiteral("x7");
    answer.Answer = 1;
    module_->SetVerifyCode(answer);
    ASSERT_EQ(photos_->Answers.size(), 1u);
    EXPECT_EQ(photos_->Answers[0].VerifyInfo.VerifyCode, QStringLiteral("x7"));
}

// Album lists: the program's own album is found by its name; a cancel
// (codes 4 and 141) and a failure carry the task error.
TEST_F(PhotoHandlersTest, AlbumLists) {
    std::vector<TVeyRoTaskGetAlbumCompleteRec> results;
    module_->OnGetAlbumsComplete = [&](const TVeyRoTaskGetAlbumCompleteRec* r) {
        results.push_back(*r);
    };
    TVeyPMGetAlbumAndGroupListCompleteRec listed;
    listed.AccountId = 12;
    // The last field is 1 for "Trips" and 0 for "Pennolo", the opposite of what the titles
    // suggest, so that the two OwnAlbum checks below cannot be satisfied by the same source.
    listed.Albums = {{QStringLiteral("a1"), QStringLiteral("Trips"), {}, {}, 1},
                     {QStringLiteral("a2"), QStringLiteral("Pennolo"), {}, {}, 0}};
    listed.Groups = {{QStringLiteral("g1"), QStringLiteral("Friends"), {}}};
    TVeyPMGetAlbumAndGroupListCompleteRec aborted;
    aborted.Header.Status = Failure(141, {});
    TVeyPMGetAlbumAndGroupListCompleteRec failed;
    failed.Header.Status = Failure(9, QStringLiteral("Gone"));
    for (const auto* r : {&listed, &aborted, &failed})
        OnLibraryThread([&] { photos_->onGetAlbumAndGroupListComplete(*r); });
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].Status.Result, kKibTaskSucceeded);
    // Two different marks share this name. The one on the result says that an album titled
    // "Pennolo" is in the list; the one on a row follows the last field of the library's record,
    // so "Trips" has it and "Pennolo" does not.
    EXPECT_TRUE(results[0].OwnAlbum);
    ASSERT_EQ(results[0].Albums.size(), 2);
    EXPECT_EQ(results[0].Albums[0].Title, QStringLiteral("Trips"));
    EXPECT_TRUE(results[0].Albums[0].OwnAlbum);
    EXPECT_FALSE(results[0].Albums[1].OwnAlbum);
    // The groups come out twice: as bare names, and as records that also carry the group id and
    // the account 12 of the listing.
    EXPECT_EQ(results[0].Groups, QStringList({QStringLiteral("Friends")}));
    ASSERT_EQ(results[0].GroupRecords.size(), 1);
    EXPECT_EQ(results[0].GroupRecords[0].GroupId, QStringLiteral("g1"));
    EXPECT_EQ(results[0].GroupRecords[0].Name, QStringLiteral("Friends"));
    EXPECT_EQ(results[0].GroupRecords[0].AccountId, 12);
    EXPECT_EQ(results[1].Status.Result, kKibTaskCancelled);
    EXPECT_EQ(results[2].Status.Result, kKibTaskFailed);
    EXPECT_TRUE(results[2].Status.Error);
}

}  // namespace

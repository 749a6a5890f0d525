/*
 * Takes the photo sharing wizard from album choice through options to the upload report, first
 * with fake uploads and then through the real task manager, and checks the related question
 * dialogs. The fixture fills the program's storage tree, registers the fake and records messages.
 * The fake reports each photo from a worker thread, so tests pump the event loop with
 * ProcessUntil() until the wizard has taken the reports in. Dialogs that block in Execute() are
 * driven by timers queued beforehand.
 */
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "KibDataImageUploadMethod.h"
#include "KibDlgDeletePhotoConfirmation.h"
#include "KibDlgDeleteWebPhotoConfirmation.h"
#include "KibDlgTargetNotAssigned.h"
#include "KibFrameOnlineAlbum.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibPhotoModules.h"
#include "KibRoTaskManager.h"
#include "KibWizardUploadPhoto.h"
#include "KordelPhotoManager.h"
#include "MessageWindow.h"
#include "NoLibraryBinders.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

// Does nothing unless the variable names a folder. Pending events run first so that the picture
// shows the current state.
void Grab(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TARNWICK_SHOTS_DIR");
    if (!folder.isEmpty()) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QStringLiteral("%1/%2.png").arg(folder, name)));
    }
}

// Keeps handling events for the whole time, unlike ProcessUntil(), which stops as soon as its
// condition holds.
void ProcessFor(int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Returns false after 30 seconds, so a report that does not come fails the test instead of hanging
// it. Events are handled in slices of at most 5 ms between two looks at the condition.
template <class Pred>
bool ProcessUntil(Pred pred) {
    const QDeadlineTimer deadline(30000);
    while (!pred()) {  // what was seen is the answer; asked again, it could be gone
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Uploads on a worker thread of its own: photos whose id is in Failing
// fail, and with Hold the upload waits for its cancel.
class TFakeUploads : public IKibPhotoUploadTasks {
public:
    // The flag is set before the join because a held worker leaves its wait only on cancel.
    // Without the join, destroying a running std::thread would end the process.
    ~TFakeUploads() override {
        cancelled_ = true;
        if (worker_.joinable())
            worker_.join();
    }

    QString UploadPhotos(const TVeyRoTaskPhotoToUploadRec& request) override {
        Requests.push_back(request);
        // Supports one upload per object, since assigning to a std::thread that is still joinable
        // ends the process. The request is copied into the thread and recorded before it starts,
        // so the caller may read Requests meanwhile.
        worker_ = std::thread([this, request] {
            for (const TVeyPhotoToUploadRec& photo : request.Photos) {
                while (Hold && !cancelled_)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                TKibPhotoUploadDoneRec done;
                done.PhotoId = photo.PhotoId;
                // A cancel is itself reported, once, and ends the run: with Hold set and three
                // photos, the first is reported as cancelled and the other two are not reported.
                done.Cancelled = cancelled_;
                done.Failed = Failing.contains(photo.PhotoId);
                (void)OnPhotoUploadComplete.Call(done);
                if (done.Cancelled)
                    return;
            }
        });
        return QStringLiteral("upload-1");
    }
    // Only raises the flag and returns; the cancelled report follows later from the worker thread.
    void CancelPhotoServiceTask(const QString& key) override {
        CancelKeys.append(key);
        cancelled_ = true;
    }

    std::vector<TVeyRoTaskPhotoToUploadRec> Requests;
    // Read by the worker without a lock, so it has to be filled before the upload starts. Hold is
    // atomic for the same reason.
    QList<int32_t> Failing;
    QStringList CancelKeys;
    std::atomic<bool> Hold{false};

private:
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
};

// A row of the storage tree.
struct TStorageNode {
    // Pid is the Id of the parent row; the account rows at the top use -1.
    int Id, Pid;
    const char* Name;
    int Type;
    QVariant WebAlbum;
};

// The program's storage tree with these rows.
void SetStorage(std::initializer_list<TStorageNode> nodes) {
    // A new module replaces the old one, so rows and ticks from an earlier call are gone.
    SetdmImageUploadMethod(std::make_unique<TdmImageUploadMethod>());
    TClientDataSet& rows = dmImageUploadMethod()->cdsOnlineAlbumCompleteTree();
    for (const TStorageNode& n : nodes) {
        rows.Append();
        rows.SetFieldValue(QStringLiteral("Id"), n.Id);
        rows.SetFieldValue(QStringLiteral("Pid"), n.Pid);
        rows.SetFieldValue(QStringLiteral("Name"), QString::fromLatin1(n.Name));
        rows.SetFieldValue(QStringLiteral("AlbumType"), n.Type);
        rows.SetFieldValue(QStringLiteral("ConfigAsWebAlbum"), n.WebAlbum);
        // Rows that can be ticked start at false, the others get a null value, which keeps the two
        // kinds apart.
        rows.SetFieldValue(QStringLiteral("Selection"),
                           IsCheckableStorageType(n.Type) ? QVariant(false) : QVariant());
        rows.Post();
    }
}

// One photo-service account with two web albums and an album not used as
// web album.
void SetPhotoAlbums() {
    SetStorage({{1, -1, "Tesmar Photos", StorageNodeType::PhotoAccount, QVariant()},
                {2, 1, "Holidays", StorageNodeType::Album, true},
                {3, 1, "Garden", StorageNodeType::Album, true},
                {4, 1, "Private drafts", StorageNodeType::Album, false}});
}

class PhotoSharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        SetPhotoAlbums();
        // The program keeps a plain pointer to a member of this fixture, so TearDown has to
        // withdraw it before the fixture is destroyed.
        SetKibPhotoUploadTasks(&uploads_);
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            return TKibMessageAnswer{IDOK, false};
        });
    }
    void TearDown() override {
        SetKibMessageAnswerHook({});
        SetKibPhotoUploadTasks(nullptr);
        SetdmImageUploadMethod(nullptr);
        ResetProgramState();
    }

    static TVeyPhotoToUploadArray ThreePhotos() { return {{11, 0}, {12, 0}, {13, 0}}; }

    // Ticks the album of that name as a user's click does.
    static void Tick(TfrmKibWizardUploadPhoto& wizard, const char* name) {
        // Finds the row by name in the tree's own view and passes its model index to the click
        // handler. A failed ASSERT leaves only this function, not the calling test.
        TframOnlineAlbum& tree = *wizard.framOnlineAlbum;
        TClientDataSet& view = tree.Data().View();
        ASSERT_TRUE(view.Locate(QStringLiteral("Name"), QString::fromLatin1(name)));
        tree.NodeClicked(tree.Tree()->Model()->IndexOf(view.GetBookmark()));
    }
    static bool Listed(TfrmKibWizardUploadPhoto& wizard, const char* name) {
        return wizard.framOnlineAlbum->Data().View().Locate(QStringLiteral("Name"),
                                                            QString::fromLatin1(name));
    }

    TFakeUploads uploads_;
    QStringList Shown;
};

TEST_F(PhotoSharingTest, ThreePhotosWithOneFailingAreCountedAndNotReportedDone) {
    uploads_.Failing = {12};
    TfrmKibWizardUploadPhoto wizard(KibProgramPhotoModules());
    wizard.Prepare(ThreePhotos());
    wizard.show();
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "Select Web Album");
    // Only the web albums are listed; nothing is ticked with two of them.
    EXPECT_TRUE(Listed(wizard, "Garden"));
    EXPECT_FALSE(Listed(wizard, "Private drafts"));
    EXPECT_FALSE(wizard.framOnlineAlbum->HasSelection());
    // With nothing ticked, Next must show the message and stay on the album page.
    wizard.acNext()->trigger();
    EXPECT_EQ(Shown, QStringList{"Please select at least one web album to share or publish your "
                                 "photo."});
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "Select Web Album");

    Tick(wizard, "Garden");
    Grab(wizard, QStringLiteral("share-albums"));
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Photo Options");
    EXPECT_TRUE(wizard.rbPrivate->isEnabled());
    EXPECT_TRUE(wizard.rbPublic->isChecked());
    EXPECT_FALSE(wizard.cxchkIsFriend->isEnabled());
    // Friend and family apply to private photos only: the friend box was disabled while public was
    // chosen and must become usable now.
    wizard.rbPrivate->setChecked(true);
    EXPECT_TRUE(wizard.cxchkIsFriend->isEnabled());
    wizard.cxchkIsFamily->setChecked(true);
    Grab(wizard, QStringLiteral("share-options"));
    wizard.acNext()->trigger();

    // The bar counts finished photos, failed ones included, so it reaches 3 although photo 12
    // fails.
    ASSERT_TRUE(ProcessUntil([&] { return wizard.pbStatus->value() == 3; }));
    // Gives the wizard time to close itself, which it must not do after a failure; the checks
    // below would otherwise look too early.
    ProcessFor(50);
    ASSERT_EQ(uploads_.Requests.size(), 1u);
    const TVeyRoTaskPhotoToUploadRec& sent = uploads_.Requests.front();
    EXPECT_EQ(sent.Photos.size(), 3);
    ASSERT_EQ(sent.Albums.size(), 1);
    EXPECT_EQ(sent.Albums.front().Name, "Garden");
    EXPECT_FALSE(sent.IsPublic);
    EXPECT_TRUE(sent.IsFamily);
    EXPECT_FALSE(sent.IsFriend);

    EXPECT_EQ(wizard.Failures(), 1);
    EXPECT_EQ(wizard.lblStatus->text(), "Published 2 of 3 photos. 1 could not be published.");
    EXPECT_NE(wizard.ModalResult(), mrOk) << "a failed photo is not a finished share";
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "Photos Not Shared");
    Grab(wizard, QStringLiteral("share-failed"));
    wizard.acCancel()->trigger();
    EXPECT_EQ(wizard.ModalResult(), mrCancel);
}

TEST_F(PhotoSharingTest, AllPhotosDoneEndsWithOKAndCancelWaitsForTheReport) {
    {
        // The inner block destroys this wizard before another upload object is registered below.
        TfrmKibWizardUploadPhoto wizard(KibProgramPhotoModules());
        wizard.Prepare(ThreePhotos());
        Tick(wizard, "Holidays");
        wizard.acNext()->trigger();
        wizard.acNext()->trigger();
        ASSERT_TRUE(ProcessUntil([&] { return wizard.ModalResult() == mrOk; }));
        EXPECT_EQ(wizard.lblStatus->text(), "Published 3 of 3 photos.");
        EXPECT_EQ(wizard.Failures(), 0);
    }
    TFakeUploads held;
    // Set before the upload begins, so the worker waits at its first photo and the progress page
    // can be examined without a race.
    held.Hold = true;
    SetKibPhotoUploadTasks(&held);
    TfrmKibWizardUploadPhoto wizard(KibProgramPhotoModules());
    wizard.Prepare(ThreePhotos());
    Tick(wizard, "Holidays");
    wizard.acNext()->trigger();
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Requesting Service");
    Grab(wizard, QStringLiteral("share-progress"));
    EXPECT_FALSE(wizard.acBack()->isEnabled());
    // Cancel passes on the key that UploadPhotos() returned and shows that it is stopping. The
    // wizard ends with mrCancel once the worker's report has arrived, hence the wait below.
    wizard.acCancel()->trigger();
    EXPECT_EQ(wizard.lblStatus->text(), "Stop uploading photos...");
    EXPECT_EQ(held.CancelKeys, QStringList{"upload-1"});
    ASSERT_TRUE(ProcessUntil([&] { return wizard.ModalResult() == mrCancel; }))
        << "the cancelled report closes it";
}

TEST_F(PhotoSharingTest, ASingleAlbumIsTickedAtOnceAndPrivateNeedsAlbumNodes) {
    SetStorage({{1, -1, "Tesmar Photos", StorageNodeType::PhotoAccount, QVariant()},
                {2, 1, "Holidays", StorageNodeType::Album, true},
                {4, 1, "Private drafts", StorageNodeType::Album, false}});
    {
        TfrmKibWizardUploadPhoto one(KibProgramPhotoModules());
        EXPECT_TRUE(one.framOnlineAlbum->HasSelection());
    }
    // The ticks live in the shared storage tree, so a wizard that left its tick behind would
    // preselect an album for the next one.
    EXPECT_FALSE(dmImageUploadMethod()->cdsOnlineAlbumCompleteTree().Locate(
        QStringLiteral("Selection"), true))
        << "the tick goes with the wizard";
    // A single blog is ticked at once as well, but it is no album node, so the private choice and
    // its boxes must stay disabled.
    SetStorage({{1, -1, "Blog storage", StorageNodeType::BlogAccount, QVariant()},
                {2, 1, "My blog", StorageNodeType::Blog, true}});
    TfrmKibWizardUploadPhoto blog(KibProgramPhotoModules());
    EXPECT_TRUE(blog.framOnlineAlbum->HasSelection());
    blog.acNext()->trigger();
    ASSERT_EQ(blog.lblPageMainTitle()->text(), "Photo Options");
    EXPECT_FALSE(blog.rbPrivate->isEnabled());
    EXPECT_TRUE(blog.rbPublic->isChecked());
    EXPECT_FALSE(blog.cxchkIsFamily->isEnabled());
}

// As in the program: the wizard takes the task manager's uploads, which go
// to the photo library; it serves no album kind yet, so every photo fails
// with its reason, and each finished photo tells the main window.
TEST_F(PhotoSharingTest, SharingGoesThroughTheTaskManagerToThePhotoLibrary) {
    // Withdraws the fixture's fake. Uploads are then looked up through the task manager, and as
    // none exists yet the answer must be null.
    SetKibPhotoUploadTasks(nullptr);
    EXPECT_EQ(KibPhotoUploadTasks(KibProgramPhotoModules()), nullptr) << "no task manager, no uploads";
    TKibRoTaskBinders binders = NoLibraryBinders();
    binders.PhotoManager = [](IPtr<IInterface>& photos) {
        photos = MakeInterfaced<TKordelPhotoManager>(TKordelPhotoManager::TMediaBinder{});
    };
    // The manager's own downloads are the internet-service library's.
    ASSERT_TRUE(LoadServiceLibrary(QStringLiteral("Brackel.dll")));
    SetdmRoTaskManager(std::make_unique<TdmRoTaskManager>(binders));
    // Counts message 2323 alone. Three are expected, one for each finished photo, although all
    // three fail.
    int webAlbumNotices = 0;
    TMessageWindow main([&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        webAlbumNotices += msg == 2323 ? 1 : 0;
        return 0;
    });
    dmRoTaskManager()->MainMessageWindow = [&main] { return main.Handle(); };
    ASSERT_NE(KibPhotoUploadTasks(KibProgramPhotoModules()), nullptr);
    EXPECT_EQ(dmRoTaskManager()->OnlineStorageTasks(), nullptr) << "no FTP work bound";
    {
        TfrmKibWizardUploadPhoto wizard(KibProgramPhotoModules());
        EXPECT_TRUE(bool(dmRoTaskManager()->OnDownloadProgress)) << "progress goes nowhere else";
        wizard.Prepare(ThreePhotos());
        Tick(wizard, "Garden");
        wizard.acNext()->trigger();
        wizard.acNext()->trigger();
        ASSERT_TRUE(ProcessUntil([&] { return wizard.pbStatus->value() == 3; }));
        // All photos fail here, and the status gives the reason once below the count instead of
        // three times.
        EXPECT_EQ(wizard.Failures(), 3);
        EXPECT_EQ(wizard.lblPageMainTitle()->text(), "Photos Not Shared");
        // The photo library serves the album, but this process has no store open.
        EXPECT_EQ(wizard.lblStatus->text().toStdString(),
                  "Published 0 of 3 photos. 3 could not be published.\n\nThe photo store is not "
                  "open.");
        EXPECT_NE(wizard.ModalResult(), mrOk);
        EXPECT_EQ(webAlbumNotices, 3);
        Grab(wizard, QStringLiteral("share-through-tasks"));
    }
    // The wizard set this handler while it lived, and leaving the block must have removed it
    // again.
    EXPECT_FALSE(bool(dmRoTaskManager()->OnDownloadProgress));
    // The callback refers to the local window main, so it is cleared before that window goes out
    // of scope.
    dmRoTaskManager()->MainMessageWindow = nullptr;
    SetdmRoTaskManager(nullptr);
}

TEST_F(PhotoSharingTest, TargetNotAssignedAnswersAndClosingIsCancel) {
    struct TCase {
        const char* Name;
        std::function<void(TfrmKibDlgTargetNotAssigned&)> Act;
        int Choice;
    } const cases[] = {
        {"Assign", [](TfrmKibDlgTargetNotAssigned& d) { d.acGoAssign()->trigger(); },
         TfrmKibDlgTargetNotAssigned::kAssign},
        {"Custom", [](TfrmKibDlgTargetNotAssigned& d) { d.acSelectCustom()->trigger(); },
         TfrmKibDlgTargetNotAssigned::kCustom},
        {"Cancel", [](TfrmKibDlgTargetNotAssigned& d) { d.acCancel()->trigger(); },
         TfrmKibDlgTargetNotAssigned::kCancel},
        {"Esc",
         [](TfrmKibDlgTargetNotAssigned& d) {
             // sendEvent() delivers at once and does not take the event over, so an event on the
             // stack is right here.
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&d, &esc);
         },
         TfrmKibDlgTargetNotAssigned::kCancel},
        {"window closed", [](TfrmKibDlgTargetNotAssigned& d) { d.close(); },
         TfrmKibDlgTargetNotAssigned::kCancel},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmKibDlgTargetNotAssigned dialog;
        // Queued before Execute() blocks. The delay lets the dialog appear first, so it can be
        // grabbed and then closed by the row's action.
        QTimer::singleShot(50, &dialog, [&] {
            Grab(dialog, QStringLiteral("target-not-assigned"));
            c.Act(dialog);
        });
        EXPECT_EQ(dialog.Execute(), c.Choice);
    }
}

TEST_F(PhotoSharingTest, DeletionQuestionsKeepThePhotoNameAndTheirDefaults) {
    // The ampersand is the point of this name: Qt can read one as a shortcut mark, so the label
    // must hold the text unchanged.
    const QString question = QStringLiteral("Are you sure you want to delete \"Tom & Jerry\"?");
    TfrmKibDlgDeletePhotoConfirmation photo;
    photo.SetMessage(question);
    EXPECT_EQ(photo.windowTitle(), "Delete Photo");
    EXPECT_EQ(photo.lblMessage()->text(), question);
    EXPECT_TRUE(photo.GetDeletePostArchives());
    EXPECT_TRUE(photo.btnNo()->isDefault());
    Grab(photo, QStringLiteral("delete-photo"));

    TfrmKibDeleteWebPhotoConfirmation web;
    web.SetMessage(question);
    EXPECT_EQ(web.windowTitle(), "Delete Web Photo");
    EXPECT_EQ(web.lblMessage()->text(), question);
    // The defaults differ on purpose of the check: the local dialog starts with post archives
    // included, the web dialog without them.
    EXPECT_FALSE(web.GetDeletePostArchives());
    // On a button a doubled ampersand is shown as a single one.
    EXPECT_EQ(web.rbLocalWeb()->text(), "Delete web photo && associated photo thumbnail");
    Grab(web, QStringLiteral("delete-web-photo"));
    QTimer::singleShot(50, &web, [&] { web.btnYes()->click(); });
    EXPECT_EQ(web.Execute(question), mrYes);
}

}  // namespace

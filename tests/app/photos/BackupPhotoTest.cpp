/*
 * Drives the photo import wizard page by page with a scripted object standing where the photo
 * library would be. A request goes down from the wizard through its parts and the backup unit to
 * the task manager and the scripted library, which records it; events come back up the same chain
 * when a test fires them from a second thread. The fixture holds what the tests read afterwards:
 * the texts of message boxes, the count of photo messages sent to the main window and the count of
 * tag reloads. Hooks and program state are process-wide, so TearDown has to undo what SetUp
 * installed.
 */
#include "DataSet.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataImages.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibPhotoBackupParts.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskPhotoBackup.h"
#include "KibWizardImportPhoto.h"
#include "MessageWindow.h"
#include "NoLibraryBinders.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "VeyPhotoManagerIntf.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <thread>

namespace backup_photo_test {

// A photo manager whose backup the test scripts, firing its events from a
// thread of its own as the library does.
class TScriptedPhotoManager final : public TInterfacedObjectOf<IVeyPhotoManagerIntf> {
public:
// Makes a setter and a public field per event: the name BackupAlbumEnd gives SetOnBackupAlbumEnd
// and onBackupAlbumEnd. The handler type is a separate argument, so that two events can share one
// type. The setter locks because a handler can be replaced on one thread while Call copies it on
// another.
#define TARNWICK_SCRIPTED_PM_EVENT(Name, Type)                 \
    void SetOn##Name(TVeyPMOn##Type##Event handler) override { \
        std::lock_guard lock(mutex);                           \
        on##Name = std::move(handler);                         \
    }                                                          \
    TVeyPMOn##Type##Event on##Name;
    VEY_PHOTO_MANAGER_EVENTS(TARNWICK_SCRIPTED_PM_EVENT)
#undef TARNWICK_SCRIPTED_PM_EVENT

    QString PrepareLogin(const TVeyPMPrepareLoginRec&) override {
        // The calls these tests have no use for return a fixed value or do nothing. Behaviour sits
        // in BackupPhotos, CancelBlogPhotoTask and the event setters.
        return {};
    }
    QString Login(const TVeyPMLoginRec&) override {
        return {};
    }
    QString VerifyUser(int32_t, const QString&, const QString&) override {
        return {};
    }
    void SetVerifyCode(const TKibVerifyCodeReturnInfoRec&) override {}
    QString GetAlbumAndGroupList(const TVeyPMGetAlbumAndGroupListRec&) override {
        return {};
    }
    QString AddAlbum(const TVeyPMAddAlbumRec&) override {
        return {};
    }
    QString GetFTPDirectories(const TVeyPMGetFTPDirectoriesRec&) override {
        return {};
    }
    void GetServers(int32_t, TVeyPMServerArray&) override {}
    QString UploadPhotos(const TVeyPMUploadPhotoRec&) override {
        return {};
    }
    QString BackupPhotos(const TVeyPMBackupPhotoRec& request) override {
        // Keeps a copy, so a test can still read the task id and the albums after the call has
        // returned.
        Requests.push_back(request);
        // The key is built from the request's own id, so task 12 would give "backup-12". A test
        // can thus work out the key the wizard should hold without knowing how ids are handed out.
        return QStringLiteral("backup-%1").arg(request.Header.TaskID);
    }
    QString DeleteLocalPhotos(const TVeyPMDeleteLocalPhotoRec&) override {
        return {};
    }
    QString DeleteOnlinePhotos(const TVeyPMDeleteOnlinePhotoRec&) override {
        return {};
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
    bool CancelBlogPhotoTask(int32_t task, bool) override {
        // The wizard cancels by its text key, while this call takes the number. Comparing the
        // number kept here with the request's TaskID shows that the key was led back to the right
        // task.
        Cancelled.push_back(task);
        return true;
    }
    void Finish() override {}
    void SetDatabaseSession(const TJovDBAuthenticateToken&) override {}

    // Runs the events on a thread of the library's, as the UI waits.
    void Fire(const std::function<void(TScriptedPhotoManager&)>& events) {
        // Atomic because the worker thread sets it while the calling thread polls it.
        std::atomic<bool> done{false};
        std::thread thread([&] {
            events(*this);
            done = true;
        });
        // Events are processed while waiting, so a handler that passes work to the calling thread
        // and waits for it can finish. A bare join here would leave both threads waiting for each
        // other.
        EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
        // Reached even when the wait above timed out, as EXPECT does not return. The lambda refers
        // to locals of this call, and destroying a thread that is still joinable would end the
        // program.
        thread.join();
    }
    template <class H, class... A>
    void Call(const H& handler, A&&... args) {
        // Filled under the lock and called after it is released.
        H copy;
        {
            // The lock covers the copy alone. A handler that sets or clears an event would take
            // the same mutex again in the setter, and std::mutex cannot be locked twice by one
            // thread.
            std::lock_guard lock(mutex);
            copy = handler;
        }
        // An event without a handler is passed over.
        if (copy)
            copy(std::forward<A>(args)...);
    }

    // Guards the event handlers, which the setters write and Call reads from the thread that Fire
    // starts.
    std::mutex mutex;
    std::vector<TVeyPMBackupPhotoRec> Requests;
    std::vector<int32_t> Cancelled;
};

// The wizard's parts over the real backup unit; the album list is a plain
// list of the test's choice.
class TTestParts final : public IKibPhotoBackupParts {
public:
    // The manager and the reload counter are held by the fixture or the test and must outlive the
    // parts. The list given as selected is what the wizard later sees as the user's ticks.
    TTestParts(TdmRoTaskManager& manager, QList<TKibBackupAccountRec> selected, int& reloads,
               HWND main)
        : backup_(manager), selected_(std::move(selected)), reloads_(reloads), main_(main) {
        // Passes the backup unit's events on to this object's own, which is where the wizard
        // listens. Without it a backup would start but no text or bar would move.
        ForwardKibPhotoBackupEvents(backup_.Events(), *this);
    }
    QWidget* AlbumList() override { return nullptr; }
    QList<TKibBackupAccountRec> SelectedAccounts() override { return selected_; }
    QString AccountName(int32_t key) override {
        // Account 900 alone has a name here; other keys give an empty text. The status line
        // "Account: My account" in the tests comes from this answer.
        return key == 900 ? QStringLiteral("My account") : QString();
    }
    QString BackupPhotos(const QList<TKibBackupAccountRec>& accounts, bool thumbnailOnly) override {
        TVeyRoTaskPhotoImportInfoRec selection;
        // The choice of the page travels as 1 or 0 and arrives as Value of the library's request:
        // the first test checks the original size and finds 0 there.
        selection.ThumbnailOnly = thumbnailOnly ? 1 : 0;
        for (const TKibBackupAccountRec& account : accounts) {
            // One entry per account with its albums nested inside, so TwoAlbums() ends as one
            // account that holds two albums.
            TVeyPhotoAccountAlbumRec item{account.AccountId, {}};
            for (const auto& [id, name] : account.Albums) {
                TVeySelectedAlbumRec album;
                album.Id = id;
                album.Name = name;
                album.AlbumType = 5;
                item.Albums.append(album);
            }
            selection.Accounts.append(item);
        }
        // The task key comes back to the wizard unchanged; an empty one means that nothing was
        // started.
        return backup_.BackupPhotos(selection);
    }
    void CancelPhotoServiceTask(const QString& key) override {
        backup_.CancelPhotoServiceTask(key);
    }
    // Counts instead of reloading, so a test can tell not just whether but also when the wizard
    // asks for it.
    void ReloadPhotoTags() override { ++reloads_; }
    HWND MainMessageWindow() override { return main_; }
    TdmImages* Images() override { return dmImages(); }

private:
    // Held by value, so it goes when the wizard that owns the parts goes. The cancel test relies
    // on this to find the events unbound.
    TKibRoTaskPhotoBackup backup_;
    QList<TKibBackupAccountRec> selected_;
    // Refers to the fixture's counter, which can still be read after the parts are gone.
    int& reloads_;
    HWND main_;
};

// Gives each test a task manager bound to the scripted library, and an automatic answer to message
// boxes. The parts of a wizard refer to module_, so a wizard has to be gone before TearDown resets
// the module; the tests keep their wizards in locals for that reason.
class BackupPhoto : public ::testing::Test {
protected:
    void SetUp() override {
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        // Made before the module, since the binder below reads photos_ at the moment it is called.
        photos_ = MakeInterfaced<TScriptedPhotoManager>();
        // Starts from the set of binders without libraries and fills in one of them, so the photo
        // manager is the one library part that answers.
        TKibRoTaskBinders binders = NoLibraryBinders();
        binders.PhotoManager = [this](IPtr<IInterface>& r) {
            r = IPtr<IInterface>(static_cast<IInterface*>(photos_.get()));
        };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        // Answers OK at once, as a real message box would halt the test, and keeps the text for
        // the test to compare.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Asked.append(request.Text);
            return TKibMessageAnswer{IDOK, false};
        });
    }
    void TearDown() override {
        // The hook refers to this fixture, so it is removed first. The module is then dropped
        // before the scripted manager it was bound to.
        SetKibMessageAnswerHook({});
        module_.reset();
        photos_ = nullptr;
        ResetProgramState();
    }
    std::unique_ptr<TfrmKibWizardImportPhoto> Wizard(QList<TKibBackupAccountRec> selected) {
        return std::make_unique<TfrmKibWizardImportPhoto>(
            std::make_unique<TTestParts>(*module_, std::move(selected), reloads_, main_.Handle()));
    }
    // Account 900 with the albums 501 and 502. The expected "Total Album: 2" and "1 of 2" follow
    // from this list.
    static QList<TKibBackupAccountRec> TwoAlbums() {
        return {{900, {{501, QStringLiteral("Trip")}, {502, QStringLiteral("Home")}}}};
    }

    IPtr<TScriptedPhotoManager> photos_;
    std::unique_ptr<TdmRoTaskManager> module_;
    // Declared before main_, whose callback counts into it.
    int photoMessages_ = 0;
    TMessageWindow main_{[this](UINT msg, WPARAM, LPARAM) {
        // The window receives other messages as well, so just 2323 adds to the count.
        photoMessages_ += msg == 2323 ? 1 : 0;
        return LRESULT(0);
    }};
    int reloads_ = 0;
    QStringList Asked;
};

// One album of two backed up: the texts and bars as the events arrive from
// the library's thread, the main window told per photo, the tags reloaded
// when the finished wizard closes with OK.
TEST_F(BackupPhoto, EventsFromTheLibrarysThreadDriveTheBarsAndTheEndClosesWithOk) {
    {
        // An empty selection makes Next ask for an album and stay on page 0. The inner scope
        // destroys this wizard before the next one is made over the same module.
        auto none = Wizard({});
        none->acNextExecute();
        EXPECT_EQ(Asked.value(0),
                  QStringLiteral("Please select at least one web album to backup your photo."));
        EXPECT_EQ(none->GetPageIndex(), 0);
    }
    auto wizard = Wizard(TwoAlbums());
    TfrmKibWizardImportPhoto& w = *wizard;
    int result = -1;
    // Execute blocks in a modal loop, so the steps are queued here and run once that loop turns.
    QTimer::singleShot(0, &w, [&] {
        w.acNextExecute();
        EXPECT_EQ(w.acNext()->text(), QStringLiteral("Back&up"));
        // Set before the second Next, which starts the backup and takes the choice with it.
        w.rbOriginal->setChecked(true);
        w.acNextExecute();
        EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Initializing..."));
        EXPECT_TRUE(w.pbPhoto->isHidden());
        EXPECT_FALSE(w.acNext()->isEnabled());
        ASSERT_EQ(photos_->Requests.size(), 1u);
        const TVeyPMBackupPhotoRec& request = photos_->Requests[0];
        // 0 because the original size was chosen; left alone, the page asks for thumbnails and
        // this would be 1.
        EXPECT_EQ(request.Value, 0);
        ASSERT_EQ(request.Accounts.size(), 1);
        EXPECT_EQ(request.Accounts[0].AccountId, 900);
        EXPECT_EQ(request.Accounts[0].Albums.size(), 2);
        EXPECT_EQ(w.TaskKey(), QStringLiteral("backup-%1").arg(request.Header.TaskID));

        photos_->Fire([](TScriptedPhotoManager& pm) {
            // The event brings just the account's key. The wizard looks up the name through its
            // parts and takes the total of 2 from its own selection.
            pm.Call(pm.onBackupAlbumSelected, TVeyPMBackupAlbumSelectedRec{}, 900);
        });
        EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Account: My account\r\nTotal Album: 2"));
        EXPECT_FALSE(w.pbPhoto->isHidden());
        EXPECT_EQ(w.lblStatus->y(), 197);
        EXPECT_EQ(w.pbAlbum->maximum(), 2);
        photos_->Fire([](TScriptedPhotoManager& pm) {
            TVeyPMBackupAlbumBeginRec begin;
            // The number of photos in this album; it becomes the maximum of the photo bar.
            begin.Value1 = 3;
            // The second album of the list begins first. The text then reads "1 of 2" with the
            // name "Home", so the position counts albums begun while the name is found by id.
            begin.AlbumId = 502;
            begin.AlbumKind = 5;
            pm.Call(pm.onBackupAlbumBegin, begin);
            TVeyPMProgressRec step;
            step.Value = 1;
            pm.Call(pm.onBackupPhotoStep, step, 0);
            // Step and progress both carry a position, and the later one stands: the bar ends at 2
            // of 3.
            step.Value = 2;
            pm.Call(pm.onBackupPhotoProgress, step, 0);
        });
        EXPECT_EQ(w.lblStatus->text(),
                  QStringLiteral("Account: My account\r\nWeb Album (1 of 2):\r\nHome"));
        EXPECT_EQ(w.pbPhoto->maximum(), 3);
        EXPECT_EQ(w.pbPhoto->value(), 2);
        EXPECT_EQ(w.lblPhoto->text(), QStringLiteral("Imported 2 of 3 photo(s)"));
        photos_->Fire([](TScriptedPhotoManager& pm) {
            // A record left at its defaults counts as a stored photo. The bar goes from 2 to 3 and
            // the main window gets one message.
            pm.Call(pm.onBackupPhotoComplete, TVeyPMBackupPhotoCompleteRec{});
        });
        EXPECT_EQ(w.pbPhoto->value(), 3);
        EXPECT_EQ(photoMessages_, 1);
        EXPECT_EQ(w.lblPhoto->text(), QStringLiteral("Imported 3 of 3 photo(s)"));
        photos_->Fire([](TScriptedPhotoManager& pm) {
            pm.Call(pm.onBackupAlbumEnd, TVeyPMBackupSingleAlbumPhotoEndRec{});
            pm.Call(pm.onBackupPhotosFinished, 0, 0);
        });
        EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Finish imported all photos"));
        // The end of the run alone reloads nothing; the reload comes when the wizard closes with
        // OK.
        EXPECT_EQ(reloads_, 0);
    });
    // No step above closes the wizard. It returns from here because a full backup closes the page
    // by itself shortly after its last event.
    result = w.Execute();
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(reloads_, 1);
    // Closing after a finished run must not be taken for a cancel.
    EXPECT_TRUE(photos_->Cancelled.empty());
}

// What the library could not store reaches the wizard: a photo the service
// did not serve and an album that could not be listed are counted apart from
// the imported ones and named in the last text, which stays until Close;
// Close ends with OK, so the photos that came get their tags.
TEST_F(BackupPhoto, PhotosAndAlbumsNotImportedAreCountedNamedAndTheWizardStays) {
    auto wizard = Wizard(TwoAlbums());
    TfrmKibWizardImportPhoto& w = *wizard;
    // Builds the status of a failed call. Its reason is the text the wizard shows behind the name
    // of the photo or album.
    const auto failure = [](const char* reason) {
        return TVeyExecutionStatusRec{false, 1, QStringLiteral("EKordelServiceError"),
                                      QString::fromLatin1(reason)};
    };
    QTimer::singleShot(0, &w, [&] {
        w.acNextExecute();
        w.rbOriginal->setChecked(true);
        w.acNextExecute();
        photos_->Fire([&](TScriptedPhotoManager& pm) {
            pm.Call(pm.onBackupAlbumSelected, TVeyPMBackupAlbumSelectedRec{}, 900);
            TVeyPMBackupAlbumBeginRec begin;
            begin.Value1 = 2;
            begin.AlbumId = 501;
            pm.Call(pm.onBackupAlbumBegin, begin);
            TVeyPMBackupPhotoCompleteRec lost;
            lost.Header.Status = failure("The service did not serve the photo: HTTP/1.1 404");
            // The title is what names the lost photo in the closing text.
            lost.Photo.Title = QStringLiteral("Dunes");
            pm.Call(pm.onBackupPhotoComplete, lost);
        });
        // The bar counts photos dealt with, the label those imported: one failure gives 1 on the
        // bar but "0 of 2" in the text, and the main window is told nothing.
        EXPECT_EQ(w.pbPhoto->value(), 1);
        EXPECT_EQ(w.lblPhoto->text(), QStringLiteral("Imported 0 of 2 photo(s)"));
        EXPECT_EQ(photoMessages_, 0);
        photos_->Fire([&](TScriptedPhotoManager& pm) {
            pm.Call(pm.onBackupPhotoComplete, TVeyPMBackupPhotoCompleteRec{});
            // A photo cancelled with the run is no failure of its own.
            TVeyPMBackupPhotoCompleteRec cancelled;
            // Failed as well, but with 4 where the helper above puts 1. The closing text
            // accordingly has no line for this photo.
            cancelled.Header.Status = {false, 4, QString(), QStringLiteral("cancelled")};
            pm.Call(pm.onBackupPhotoComplete, cancelled);
            pm.Call(pm.onBackupAlbumEnd, TVeyPMBackupSingleAlbumPhotoEndRec{});
            TVeyPMBackupAlbumBeginRec unlisted;
            unlisted.AlbumId = 502;
            // An album that could not be listed reports it in its begin event. The event has no
            // title, so the name "Home" is found through id 502.
            unlisted.Header.Status = failure("The token is not valid.");
            pm.Call(pm.onBackupAlbumBegin, unlisted);
            pm.Call(pm.onBackupAlbumEnd, TVeyPMBackupSingleAlbumPhotoEndRec{});
            pm.Call(pm.onBackupPhotosFinished, 0, 0);
        });
        EXPECT_EQ(photoMessages_, 1);
        // One of the two photos announced for album 501 was stored, hence "1 of 2". The unlisted
        // album adds a line of its own but nothing to the total.
        EXPECT_EQ(w.lblStatus->text(),
                  QStringLiteral("Imported 1 of 2 photo(s)\r\nNot imported:\r\n"
                                 "Dunes: The service did not serve the photo: HTTP/1.1 404\r\n"
                                 "Web album Home: The token is not valid."));
        EXPECT_FALSE(w.acNext()->isEnabled());
        EXPECT_EQ(w.acCancel()->text(), QStringLiteral("&Close"));
        // Long after the second a full backup closes in, the page is still there.
        QTimer::singleShot(1500, &w, [&] {
            EXPECT_EQ(w.ModalResult(), mrNone);
            EXPECT_EQ(reloads_, 0);
            // The same action as Cancel, but after the end of the run it serves as Close and gives
            // OK.
            w.acCancelExecute();
        });
    });
    EXPECT_EQ(w.Execute(), mrOk);
    EXPECT_EQ(reloads_, 1);
    EXPECT_TRUE(photos_->Cancelled.empty());
}

// Cancel during the run cancels the backup by its key; the tags stay as
// they were; once the wizard is gone its events reach nobody.
TEST_F(BackupPhoto, CancelStopsTheTaskByItsKeyAndLaterEventsReachNobody) {
    auto wizard = Wizard(TwoAlbums());
    TfrmKibWizardImportPhoto& w = *wizard;
    QTimer::singleShot(0, &w, [&] {
        // The first Next leaves the album page and the second starts the backup, so there is a
        // task to cancel.
        w.acNextExecute();
        w.acNextExecute();
        w.acCancelExecute();
    });
    EXPECT_EQ(w.Execute(), mrCancel);
    ASSERT_EQ(photos_->Requests.size(), 1u);
    ASSERT_EQ(photos_->Cancelled.size(), 1u);
    EXPECT_EQ(photos_->Cancelled[0], photos_->Requests[0].Header.TaskID);
    EXPECT_EQ(reloads_, 0);
    // The module and the scripted library live on after the wizard. A handler left in either would
    // be called on a destroyed object, so both levels are checked below.
    wizard.reset();
    EXPECT_FALSE(photos_->onBackupPhotoComplete);
    EXPECT_FALSE(module_->OnBackupAlbumEnd);
    // The module's own album end still runs, to nobody.
    photos_->Fire([](TScriptedPhotoManager& pm) {
        pm.Call(pm.onBackupAlbumEnd, TVeyPMBackupSingleAlbumPhotoEndRec{});
    });
    EXPECT_EQ(photoMessages_, 0);
}

// Without a photo library nothing runs, and the page says so.
TEST_F(BackupPhoto, WithoutThePhotoLibraryTheRunSaysItDidNotStart) {
    // A module of its own, without the binder that SetUp fills in. It is declared before the
    // wizard and so destroyed after it.
    TdmRoTaskManager bare(NoLibraryBinders());
    ASSERT_FALSE(bare.PhotoManager());
    auto wizard = std::make_unique<TfrmKibWizardImportPhoto>(
        std::make_unique<TTestParts>(bare, TwoAlbums(), reloads_, main_.Handle()));
    // Called directly, without Execute, as no event has to arrive for this outcome.
    wizard->acNextExecute();
    wizard->acNextExecute();
    // The empty key is how the wizard learns that the run did not start.
    EXPECT_TRUE(wizard->TaskKey().isEmpty());
    EXPECT_EQ(wizard->lblStatus->text(), QStringLiteral("The backup could not be started."));
    wizard->acCancelExecute();
    EXPECT_EQ(wizard->ModalResult(), mrCancel);
}

// The program's parts over the storage tree: an account with one album
// (two rows in the list) has both ticked at once, yet only the album goes
// to the photo library, with its service id; the status names the account
// as the tree does; the ticks go with the wizard.
TEST_F(BackupPhoto, TheProgramsPartsBackUpOnlyTheTickedAlbumsOfAnAccount) {
    SetdmImageUploadMethod(std::make_unique<TdmImageUploadMethod>());
    // Clears the global module on each way out, including the return an ASSERT makes. The wizard
    // is declared later, so it is destroyed first, while the module is still there.
    struct TForget {
        ~TForget() { SetdmImageUploadMethod(nullptr); }
    } forget;
    TClientDataSet& rows = dmImageUploadMethod()->cdsOnlineAlbumCompleteTree();
    // A Pid of -1 marks a root. The FTP account and its folder are there to show that they stay
    // out of the request.
    const struct {
        int Id, Pid;
        const char* Name;
        int Type;
        const char* ServerId;
    } nodes[] = {{1, -1, "Tesmar Photos", StorageNodeType::PhotoAccount, ""},
                 {2, 1, "Trip", StorageNodeType::Album, "s-trip"},
                 {7, -1, "Pictures", StorageNodeType::FTPAccount, ""},
                 {8, 7, "photos", StorageNodeType::FTPFolder, ""}};
    for (const auto& n : nodes) {
        rows.Append();
        rows.SetFieldValue(QStringLiteral("Id"), n.Id);
        rows.SetFieldValue(QStringLiteral("Pid"), n.Pid);
        rows.SetFieldValue(QStringLiteral("Name"), QString::fromLatin1(n.Name));
        rows.SetFieldValue(QStringLiteral("AlbumType"), n.Type);
        rows.SetFieldValue(QStringLiteral("ServerAlbumId"), QString::fromLatin1(n.ServerId));
        // Types that cannot be ticked keep an empty value instead of false, so the column also
        // tells which rows have a tick at all.
        rows.SetFieldValue(QStringLiteral("Selection"),
                           IsCheckableStorageType(n.Type) ? QVariant(false) : QVariant());
        rows.Post();
    }
    auto wizard = std::make_unique<TfrmKibWizardImportPhoto>(MakeKibPhotoBackupParts(*module_));
    TfrmKibWizardImportPhoto& w = *wizard;
    // Nothing was ticked by hand: the wizard ticks the account and its album itself, so Next
    // passes without a question.
    w.acNextExecute();
    EXPECT_TRUE(Asked.isEmpty()) << Asked.join(u'|').toStdString();
    w.acNextExecute();
    ASSERT_EQ(photos_->Requests.size(), 1u);
    const TVeyPMBackupPhotoRec& request = photos_->Requests[0];
    EXPECT_EQ(request.Value, 1) << "thumbnails only unless asked";
    ASSERT_EQ(request.Accounts.size(), 1);
    // The account is known by its row Id, 1, and the album below by 2; "s-trip" is the service's
    // own id from the same row.
    EXPECT_EQ(request.Accounts[0].AccountId, 1);
    ASSERT_EQ(request.Accounts[0].Albums.size(), 1);
    const TVeyPMSelectedAlbumRec& album = request.Accounts[0].Albums[0];
    EXPECT_EQ(album.Id, 2);
    EXPECT_EQ(album.Name, QStringLiteral("Trip"));
    EXPECT_EQ(album.ServerAlbumId, QStringLiteral("s-trip"));
    EXPECT_EQ(album.AlbumType, StorageNodeType::Album);
    photos_->Fire([](TScriptedPhotoManager& pm) {
        pm.Call(pm.onBackupAlbumSelected, TVeyPMBackupAlbumSelectedRec{}, 1);
    });
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Account: Tesmar Photos\r\nTotal Album: 1"));
    w.acCancelExecute();
    // The request is a reference into the recorded list. It stays valid because no second backup
    // is started.
    EXPECT_EQ(photos_->Cancelled, std::vector<int32_t>{request.Header.TaskID});
    wizard.reset();
    // Searches for a row still ticked. Finding none shows that the wizard took its ticks back when
    // it was destroyed.
    EXPECT_FALSE(rows.Locate(QStringLiteral("Selection"), true));
}

}  // namespace backup_photo_test

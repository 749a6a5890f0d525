/*
 * Lets the user pick web albums and privacy, then uploads the photos and follows them to the end.
 * Control goes from the album page to the options page to the progress page, where StartUpload
 * hands one request to the upload service. The service reports finished photos through a callback
 * that may run on another thread; it keeps the failure reason under a lock and posts a message,
 * and PhotoDone counts the reports on the window's own thread. The last report or a cancelled one
 * ends the run; until then Cancel merely asks the service to stop.
 */
#include "KibWizardUploadPhoto.h"

#include "IKibPhotoModules.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataImages.h"
#include "KibFrameOnlineAlbum.h"
#include "KibLibDlg.h"
#include "KibMainMessageWindow.h"
#include "KibMainMessages.h"
#include "KibRoTaskManager.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The numbers are the positions the pages get in the base wizard, main page first, so the
// constructor must add the progress page before the options page. The user sees them in another
// order: 0, 2, 1.
constexpr int kAlbumPage = 0;
constexpr int kProgressPage = 1;
constexpr int kOptionsPage = 2;

// lParam bits of a finished photo.
constexpr LPARAM kDoneCancelled = 1;
constexpr LPARAM kDoneFailed = 2;

IKibPhotoUploadTasks*& OverridingTasks() {
    static IKibPhotoUploadTasks* tasks = nullptr;
    return tasks;
}

// The kind of tree the sharing wizard lists: the albums used as web albums.
constexpr uint8_t kShareListKind = 2;

TJovButtonPropertiesRec Button(bool enabled, uint8_t kind, const QString& caption = {}) {
    return {enabled, kind, caption, true};
}

// The progress page: only Cancel (or Close) works there.
TJovPageInfoRec ProgressPageInfo(const QString& title, const QString& description,
                                 uint8_t cancelKind) {
    TJovPageInfoRec info;
    info.PageIndex = kProgressPage;
    info.Title = title;
    info.Description = description;
    info.Back = Button(false, 1);
    info.Next = Button(false, 1);
    info.Cancel = Button(true, cancelKind);
    return info;
}

}  // namespace

// The pointer is kept, not owned, and null brings the task manager's uploads back. A wizard reads
// the choice once, in its constructor, so a change reaches wizards made later; the object must
// outlive those that took it, as their destructor still clears the callback on it.
void SetKibPhotoUploadTasks(IKibPhotoUploadTasks* tasks) {
    OverridingTasks() = tasks;
}

IKibPhotoUploadTasks* KibPhotoUploadTasks(IKibPhotoModules& modules) {
    if (OverridingTasks())
        return OverridingTasks();
    TdmRoTaskManager* manager = modules.RoTaskManager();
    return manager ? manager->PhotoUploadTasks() : nullptr;
}

TfrmKibWizardUploadPhoto::TfrmKibWizardUploadPhoto(IKibPhotoModules& modules, QWidget* parent)
    : TfrmJovWizard(parent), modules_(modules), tasks_(KibPhotoUploadTasks(modules)) {
    setObjectName(QStringLiteral("frmKibWizardUploadPhoto"));
    setWindowTitle(QStringLiteral("Share Photo"));
    if (const TdmImages* images = modules_.Images())
        images->AssignPng32ToImage(17, imgNewPost());
    SetFreeOnClose(false);

    // 0: the albums.
    auto* albums = new QVBoxLayout(cxtsMain());
    TdmImageUploadMethod* storage = modules_.ImageUploadMethod();
    if (!storage) {
        // The album frame gets a storage tree even when the program has none. Qt deletes child
        // widgets in the base destructor, after this member is gone, which is why the wizard's
        // destructor deletes the frame by hand.
        ownStorage_ = std::make_unique<TdmImageUploadMethod>();
        storage = ownStorage_.get();
    }
    framOnlineAlbum = new TframOnlineAlbum(cxtsMain(), 0, storage);
    framOnlineAlbum->SetBorderVisible(true);
    framOnlineAlbum->SetListKind(kShareListKind);
    framOnlineAlbum->SetSelectionColumnVisible(true);
    framOnlineAlbum->SetCheckOnClick(true);
    framOnlineAlbum->OnAlbumOpen = [this](const TVeySelectedAlbumRec&) { acNext()->trigger(); };
    framOnlineAlbum->FullExpand();
    framOnlineAlbum->SelectSingleAlbum();
    btnAction = new QPushButton(QStringLiteral("Action"), cxtsMain());
    btnAction->setObjectName(QStringLiteral("btnAction"));
    auto* menu = new QMenu(btnAction);
    menu->setObjectName(QStringLiteral("pmenuAction"));
    menu->addAction(QStringLiteral("&Select All"), this,
                    [this] { framOnlineAlbum->SelectAllRows(); })
        ->setObjectName(QStringLiteral("miSelectAll"));
    menu->addAction(QStringLiteral("&Unselect All"), this,
                    [this] { framOnlineAlbum->UnselectAllRows(); })
        ->setObjectName(QStringLiteral("miUnselectAll"));
    btnAction->setMenu(menu);
    albums->addWidget(framOnlineAlbum, 1);
    albums->addWidget(btnAction, 0, Qt::AlignLeft);

    // 1: progress.
    auto* progressPage = new QWidget;
    progressPage->setObjectName(QStringLiteral("cxtsProgress"));
    auto* progress = new QVBoxLayout(progressPage);
    lblStatus = new QLabel(progressPage);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    pbStatus = new QProgressBar(progressPage);
    pbStatus->setObjectName(QStringLiteral("pbStatus"));
    progress->addStretch(1);
    progress->addWidget(lblStatus);
    progress->addWidget(pbStatus);
    progress->addStretch(1);
    (void)AddPage(progressPage);

    // 2: options.
    auto* optionsPage = new QWidget;
    optionsPage->setObjectName(QStringLiteral("cxtsUploadOptions"));
    auto* options = new QVBoxLayout(optionsPage);
    auto* shareWith = new QLabel(QStringLiteral("Share With"), optionsPage);
    QFont bold = shareWith->font();
    bold.setBold(true);
    shareWith->setFont(bold);
    rbPrivate = new QRadioButton(QStringLiteral("Private (only you see them)"), optionsPage);
    rbPrivate->setObjectName(QStringLiteral("rbPrivate"));
    rbPublic = new QRadioButton(QStringLiteral("Public (anyone can see them)"), optionsPage);
    rbPublic->setObjectName(QStringLiteral("rbPublic"));
    // Checked before the signals are connected, so PrivacyChanged does not run for it; the two
    // check boxes are therefore disabled by hand below to match Public.
    rbPublic->setChecked(true);
    cxchkIsFriend = new QCheckBox(QStringLiteral("Visible to Friends"), optionsPage);
    cxchkIsFriend->setObjectName(QStringLiteral("cxchkIsFriend"));
    cxchkIsFamily = new QCheckBox(QStringLiteral("Visible to Family"), optionsPage);
    cxchkIsFamily->setObjectName(QStringLiteral("cxchkIsFamily"));
    cxchkIsFriend->setEnabled(false);
    cxchkIsFamily->setEnabled(false);
    connect(rbPrivate, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            PrivacyChanged(0);
    });
    connect(rbPublic, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            PrivacyChanged(1);
    });
    options->addWidget(shareWith);
    options->addWidget(rbPrivate);
    options->addWidget(cxchkIsFriend);
    options->addWidget(cxchkIsFamily);
    options->addWidget(rbPublic);
    options->addStretch(1);
    (void)AddPage(optionsPage);

    if (tasks_) {
        // The handle is read here, on the constructing thread, and copied, so the callback just
        // passes it to PostMessage and touches no widget from a foreign thread.
        const HWND handle = Handle();
        tasks_->OnPhotoUploadComplete.Set([this, handle](const TKibPhotoUploadDoneRec& done) {
            if (done.Failed && !done.Message.isEmpty()) {
                // The reason is stored before the message is posted, so it is already in the list
                // when PhotoDone handles this photo. Equal texts are kept once: five photos
                // failing for one reason give one line.
                std::lock_guard lock(failureLock_);
                if (!failureTexts_.contains(done.Message))
                    failureTexts_.append(done.Message);
            }
            (void)PostMessage(
                handle, WM_KIB_TASK_EVENT, static_cast<WPARAM>(done.PhotoId),
                (done.Cancelled ? kDoneCancelled : 0) | (done.Failed ? kDoneFailed : 0));
        });
    }
    // While it is open no other window hears the progress of the uploads.
    if (TdmRoTaskManager* manager = modules_.RoTaskManager())
        manager->OnDownloadProgress = [](const TJebDownloadFileProgressRec&) {};
    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });
    ShowAlbumPage();
    resize(480, 380);
    RegisterThemeClient();
}

TfrmKibWizardUploadPhoto::~TfrmKibWizardUploadPhoto() {
    // The callback captures this wizard, so it is cleared before the members it writes to are
    // destroyed.
    if (tasks_)
        tasks_->OnPhotoUploadComplete.Clear();
    if (TdmRoTaskManager* manager = modules_.RoTaskManager())
        manager->OnDownloadProgress = nullptr;
    // Before the storage tree it may own goes.
    delete framOnlineAlbum;
    framOnlineAlbum = nullptr;
}

void TfrmKibWizardUploadPhoto::Prepare(const TVeyPhotoToUploadArray& photos) {
    PhotosToUpload = photos;
    ShowAlbumPage();
}

int TfrmKibWizardUploadPhoto::Execute(const TVeyPhotoToUploadArray& photos) {
    Prepare(photos);
    return ShowModal();
}

void TfrmKibWizardUploadPhoto::ShowAlbumPage() {
    TJovPageInfoRec info;
    info.PageIndex = kAlbumPage;
    info.Title = QStringLiteral("Select Web Album");
    info.Description =
        QStringLiteral("Select the web album(s) to which you want share or publish your photo");
    info.Back = Button(false, 1);
    info.Next = Button(true, 1);
    info.Cancel = Button(true, 2);
    ApplyPageInfo(info);
}

void TfrmKibWizardUploadPhoto::ShowOptionsPage() {
    // Without a photo album Private cannot be chosen. If it was checked, switching to Public sends
    // toggled, which also disables the friend and family boxes. Otherwise the user's earlier
    // choice survives going back and forth between the pages.
    rbPrivate->setEnabled(framOnlineAlbum->HasPhotoAlbum());
    if (!rbPrivate->isEnabled())
        rbPublic->setChecked(true);
    TJovPageInfoRec info;
    info.PageIndex = kOptionsPage;
    info.Title = QStringLiteral("Photo Options");
    info.Description = QStringLiteral("Specify additional options to apply to your shared photo ");
    info.Back = Button(true, 1);
    info.Next = Button(true, 0, QStringLiteral("&Share"));
    info.Cancel = Button(true, 2);
    ApplyPageInfo(info);
}

void TfrmKibWizardUploadPhoto::ShowProgressPage() {
    // PhotoDone uses the bar as its counter: the maximum is the number of reports to wait for, the
    // value how many came. The value must be set to 0, because a fresh QProgressBar stands one
    // below its minimum and the count would end one short.
    pbStatus->setMaximum(static_cast<int>(PhotosToUpload.size()));
    pbStatus->setValue(0);
    ApplyPageInfo(ProgressPageInfo(QStringLiteral("Requesting Service"),
                                   QStringLiteral("Connecting to server..."), 2));
}

// The index and record passed in are not used: the Show methods change the page through
// ApplyPageInfo, because the order of the visit is not the order of the indexes.
void TfrmKibWizardUploadPhoto::NextPage(int, TJovPageInfoRec&) {
    acNextExecute();
}

void TfrmKibWizardUploadPhoto::PreviousPage(int, TJovPageInfoRec&) {
    acBackExecute();
}

void TfrmKibWizardUploadPhoto::acNextExecute() {
    const int page = GetPageIndex();
    if (page == kAlbumPage) {
        if (framOnlineAlbum->HasSelection())
            ShowOptionsPage();
        else
            ShowInfoMessage(
                QStringLiteral("Please select at least one web album to share or publish your "
                               "photo."),
                this);
    } else if (page == kOptionsPage) {
        StartUpload();
    }
}

void TfrmKibWizardUploadPhoto::acBackExecute() {
    if (GetPageIndex() == kOptionsPage)
        ShowAlbumPage();
}

void TfrmKibWizardUploadPhoto::acCancelExecute() {
    // While an upload runs, Cancel is a request: the window closes when a report with the cancel
    // bit reaches PhotoDone. After a refused start the options page is showing, and after a run
    // with failures finished_ is set, so in both cases the wizard closes at once.
    if (GetPageIndex() == kProgressPage && !finished_) {
        // The window stays until the upload reports its end.
        lblStatus->setText(QStringLiteral("Stop uploading photos..."));
        if (tasks_)
            tasks_->CancelPhotoServiceTask(UploadTaskKey);
        return;
    }
    CancelWizard();
}

void TfrmKibWizardUploadPhoto::PrivacyChanged(int tag) {
    const bool isPrivate = tag == 0;
    cxchkIsFriend->setEnabled(isPrivate);
    cxchkIsFamily->setEnabled(isPrivate);
}

void TfrmKibWizardUploadPhoto::StartUpload() {
    lblStatus->setText(QStringLiteral("Publishing photos..."));
    // A refused start leads back to the options page, from where this can run again, so the
    // results of the last attempt are cleared first.
    failures_ = 0;
    finished_ = false;
    {
        std::lock_guard lock(failureLock_);
        failureTexts_.clear();
    }
    // The page comes before the upload call so that the counter stands at 0 when the first report
    // is handled and Cancel already finds the progress page.
    ShowProgressPage();
    if (!tasks_) {
        ShowErrorMessage(QStringLiteral("Photos cannot be shared: no photo service is available."),
                         this);
        ShowOptionsPage();
        return;
    }
    TVeyRoTaskPhotoToUploadRec request;
    request.Photos = PhotosToUpload;
    framOnlineAlbum->GetSelectedAlbums(request.Albums);
    request.IsPublic = rbPublic->isChecked();
    request.IsFriend = cxchkIsFriend->isChecked();
    request.IsFamily = cxchkIsFamily->isChecked();
    // acCancelExecute needs the key to stop the upload. An empty key means the order was not
    // taken, and the user returns to the options instead of waiting for reports.
    UploadTaskKey = tasks_->UploadPhotos(request);
    if (UploadTaskKey.isEmpty()) {
        ShowErrorMessage(QStringLiteral("Photos cannot be shared: the photo service did not take "
                                        "the upload."),
                         this);
        ShowOptionsPage();
    }
}

LRESULT TfrmKibWizardUploadPhoto::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_KIB_TASK_EVENT)
        return TfrmJovWizard::FormMessage(msg, wParam, lParam);
    // Unpacks the bits the callback packed: 2 is a plain failure, and 3 counts as a cancel because
    // PhotoDone looks at that first. The photo id in wParam is not read, since the reports are
    // just counted.
    PhotoDone((lParam & kDoneCancelled) != 0, (lParam & kDoneFailed) != 0);
    return 0;
}

void TfrmKibWizardUploadPhoto::PhotoDone(bool cancelled, bool failed) {
    // Reports posted for other photos can still arrive after a cancel has ended the run; they must
    // not move the counter or end the wizard again.
    if (finished_)
        return;
    if (cancelled) {
        finished_ = true;
        CancelWizard();
        return;
    }
    if (failed)
        ++failures_;
    else if (const HWND main = KibMainMessageWindow())
        (void)SendMessage(main, WM_KIB_MAIN_PHOTO_VIEW, 0, 0);
    // Failed photos move the bar too, or the end would never be reached. With three photos of
    // which the second failed, the second report gives value 2 and the text "Published 1 of 3
    // photos. 1 could not be published."
    pbStatus->setValue(pbStatus->value() + 1);
    const int done = pbStatus->value();
    const int all = pbStatus->maximum();
    QString status = QStringLiteral("Published %1 of %2 photos.").arg(done - failures_).arg(all);
    if (failures_ > 0)
        status += QStringLiteral(" %1 could not be published.").arg(failures_);
    lblStatus->setText(status);
    if (done < all)
        return;
    finished_ = true;
    if (failures_ == 0) {
        FinishWizard();
        ShowInfoMessage(all == 1 ? QStringLiteral("The photo was shared.")
                                 : QStringLiteral("%1 photos were shared.").arg(all),
                        parentWidget());
        return;
    }
    // The user reads what failed and closes the wizard.
    {
        std::lock_guard lock(failureLock_);
        if (!failureTexts_.isEmpty())
            lblStatus->setText(status + QStringLiteral("\n\n") +
                               failureTexts_.join(QStringLiteral("\n")));
    }
    // The wizard is not finished here, even if some photos went up: the one enabled button leads
    // to CancelWizard, as finished_ is already set, so the caller does not get the result of a
    // full success.
    ApplyPageInfo(ProgressPageInfo(QStringLiteral("Photos Not Shared"),
                                   QStringLiteral("Some photos could not be published"), 1));
}

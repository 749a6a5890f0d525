/*
 * Runs a wizard that copies the photos of chosen web albums into the photo store. Next first takes
 * a snapshot of the chosen accounts, then offers the thumbnail choice, and StartBackup hands both
 * to the parts object and keeps the task key it returns. From then on the callbacks set in
 * HookEvents drive the labels and bars and collect the failures. OnBackupComplete either closes
 * the window with mrOk or leaves it open with a list of what was not imported. The bars' own
 * values and maxima double as the album and photo counters.
 */
#include "KibWizardImportPhoto.h"

#include "KibDataImages.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The numbers are positions in the page control: the base's own main page is 0 and the rest follow
// the order of the AddPage calls in BuildPages, so both must change together.
enum : int { kBackupAlbumsPage = 0, kBackupOptionsPage, kBackupProgressPage, kBackupResultPage };
// The form sends this to itself when an account begins; FormMessage answers by showing the bars.
constexpr UINT WM_KIB_PHOTOBACKUP_SHOWBARS = 3342;
constexpr UINT WM_KIB_MAIN_WEB_ALBUM = 2323;
// At 130 the status label lies where the album bar is, which works while the bars are hidden. With
// the bars shown it has to start below 150, where the album bar ends.
constexpr int kStatusTopAlone = 130;
constexpr int kStatusTopWithBars = 197;

QString Bs(const char* text) {
    return QString::fromLatin1(text);
}

// repaint draws at once instead of queueing an update, so the bar moves even when several events
// arrive before the event loop runs again.
void RepaintBar(QProgressBar* bar, int value) {
    bar->setValue(value);
    bar->repaint();
}

}  // namespace

TfrmKibWizardImportPhoto::TfrmKibWizardImportPhoto(std::unique_ptr<IKibPhotoBackupParts> parts,
                                                   QWidget* parent)
    : TfrmJovWizard(parent), parts_(std::move(parts)) {
    setObjectName(Bs("frmKibWizardImportPhoto"));
    setWindowTitle(Bs("Backup Photo"));
    // Execute still uses parts_ after ShowModal returns, so the form has to outlive its own
    // closing.
    SetFreeOnClose(false);
    if (const TdmImages* images = parts_->Images())
        images->AssignPng32ToImage(103, imgNewPost());
    // The pages come first: the callbacks hooked next write to their widgets without a null check.
    BuildPages();
    HookEvents();
    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });
    resize(560, 440);
    RegisterThemeClient();
    ShowPage(kBackupAlbumsPage);
}

TfrmKibWizardImportPhoto::~TfrmKibWizardImportPhoto() {
    // Late events of the task reach nobody.
    parts_->OnAccountBegin = nullptr;
    parts_->OnAlbumBegin = nullptr;
    parts_->OnPhotoPosition = nullptr;
    parts_->OnPhotoProgress = nullptr;
    parts_->OnPhotoComplete = nullptr;
    parts_->OnPhotoFailed = nullptr;
    parts_->OnAlbumFailed = nullptr;
    parts_->OnAlbumEnd = nullptr;
    parts_->OnBackupComplete = nullptr;
    // Freed in the destructor body, after the callbacks are emptied and while the pages, one of
    // which holds the parts' album list, still exist.
    parts_.reset();
}

void TfrmKibWizardImportPhoto::BuildPages() {
    auto* albums = new QVBoxLayout(cxtsMain());
    if (QWidget* list = parts_->AlbumList())
        albums->addWidget(list, 1);

    auto* optionsPage = new QWidget;
    optionsPage->setObjectName(Bs("cxtsOptions"));
    auto* options = new QVBoxLayout(optionsPage);
    auto* heading = new QLabel(Bs("Backup Type"), optionsPage);
    SetHeadingFont(heading);
    rbThumbnailOnly = new QRadioButton(Bs("Download photo thumbnail only"), optionsPage);
    rbThumbnailOnly->setObjectName(Bs("rbThumbnailOnly"));
    rbOriginal = new QRadioButton(Bs("Download photo thumbnail and original photo"), optionsPage);
    rbOriginal->setObjectName(Bs("rbOriginal"));
    // The two buttons exclude each other because they share a parent, so StartBackup needs to read
    // just this one.
    rbThumbnailOnly->setChecked(true);
    options->addWidget(heading);
    options->addWidget(rbThumbnailOnly);
    options->addWidget(rbOriginal);
    options->addStretch(1);
    (void)AddPage(optionsPage);

    // Placed by hand: the status moves below the bars when they show.
    progressPage_ = new QWidget;
    progressPage_->setObjectName(Bs("cxtsProgress"));
    pbAnimation = new QProgressBar(progressPage_);
    pbAnimation->setObjectName(Bs("pbAnimation"));
    // An empty range makes Qt draw a busy indicator instead of a percentage.
    pbAnimation->setRange(0, 0);
    pbAnimation->setTextVisible(false);
    pbAnimation->setGeometry(140, 20, 240, 16);
    lblPhoto = new QLabel(Bs("Connecting..."), progressPage_);
    lblPhoto->setObjectName(Bs("lblPhoto"));
    lblPhoto->setGeometry(20, 60, 480, 20);
    pbPhoto = new QProgressBar(progressPage_);
    pbPhoto->setObjectName(Bs("pbPhoto"));
    pbPhoto->setGeometry(20, 85, 480, 20);
    pbAlbum = new QProgressBar(progressPage_);
    pbAlbum->setObjectName(Bs("pbAlbum"));
    pbAlbum->setGeometry(20, 130, 480, 20);
    lblStatus = new QLabel(progressPage_);
    lblStatus->setObjectName(Bs("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setGeometry(20, kStatusTopAlone, 480, 70);
    (void)AddPage(progressPage_);

    auto* resultPage = new QWidget;
    resultPage->setObjectName(Bs("cxtsResult"));
    (void)AddPage(resultPage);
    SetTabsVisible(false);
}

// The callbacks capture this, which is why the destructor empties them before it frees the parts.
void TfrmKibWizardImportPhoto::HookEvents() {
    IKibPhotoBackupParts& p = *parts_;
    p.OnAccountBegin = [this](int32_t key) {
        pbPhoto->setMaximum(100);
        RepaintBar(pbPhoto, 0);
        pbAlbum->setMaximum(SelectedAlbumCount(key));
        // The zero has to be written: a new Qt progress bar has the value -1, and OnAlbumBegin
        // adds 1 to what it finds. From 0 the first of three albums reads "1 of 3".
        RepaintBar(pbAlbum, 0);
        (void)SendMessage(Handle(), WM_KIB_PHOTOBACKUP_SHOWBARS, 0, 0);
        lblPhoto->setText(Bs("Retrieving selected album info..."));
        // Kept in a member because OnAlbumBegin is given no account but names it in the status.
        accountName_ = parts_->AccountName(key);
        lblStatus->setText(
            Bs("Account: %1\r\nTotal Album: %2").arg(accountName_).arg(pbAlbum->maximum()));
    };
    p.OnAlbumBegin = [this](int32_t photos, int32_t albumId) {
        // The photo bar starts again with each album, so the failures subtracted from it must
        // start again too.
        failedInAlbum_ = 0;
        pbPhoto->setMaximum(photos);
        RepaintBar(pbPhoto, 0);
        RepaintBar(pbAlbum, pbAlbum->value() + 1);
        lblStatus->setText(Bs("Account: %1\r\nWeb Album (%2 of %3):\r\n%4")
                               .arg(accountName_)
                               .arg(pbAlbum->value())
                               .arg(pbAlbum->maximum())
                               .arg(SelectedAlbumName(albumId)));
    };
    // Moves the bar without touching the text; OnPhotoProgress does both.
    p.OnPhotoPosition = [this](int32_t count) { RepaintBar(pbPhoto, count); };
    p.OnPhotoProgress = [this](int32_t count) {
        RepaintBar(pbPhoto, count);
        WritePhotoCount();
    };
    p.OnPhotoComplete = [this] {
        if (const HWND main = parts_->MainMessageWindow())
            (void)SendMessage(main, WM_KIB_MAIN_WEB_ALBUM, 0, 0);
        // Counts across all albums and accounts for the closing summary, while the photo bar's
        // value covers one album.
        ++imported_;
        RepaintBar(pbPhoto, pbPhoto->value() + 1);
        WritePhotoCount();
    };
    // A photo not imported moves the bar on but is not counted as imported.
    p.OnPhotoFailed = [this](const QString& title, const QString& reason) {
        ++failedPhotos_;
        ++failedInAlbum_;
        RepaintBar(pbPhoto, pbPhoto->value() + 1);
        WritePhotoCount();
        // Both strings go into a single arg call, so a "%2" inside a title stays plain text and is
        // not filled with the reason.
        failures_.append(Bs("%1: %2").arg(title.isEmpty() ? Bs("(untitled)") : title, reason));
    };
    p.OnAlbumFailed = [this](int32_t albumId, const QString& reason) {
        // A failed album adds a line but changes no photo counter, so the summary's totals cover
        // just the photos reported one by one.
        failures_.append(Bs("Web album %1: %2").arg(SelectedAlbumName(albumId), reason));
    };
    p.OnAlbumEnd = [this] { RepaintBar(pbPhoto, pbPhoto->maximum()); };
    p.OnBackupComplete = [this] {
        // The task is over; with the key gone, closing the window no longer tries to cancel it.
        taskKey_.clear();
        if (!failures_.isEmpty()) {
            FinishWithFailures();
            return;
        }
        // The timer below is bound to the form, so it does not fire if the form is destroyed
        // within that second.
        lblStatus->setText(Bs("Finish imported all photos"));
        // The finishing text stays a second before the window closes.
        QTimer::singleShot(1000, this, [this] { SetModalResult(mrOk); });
    };
}

// The bar counts failed photos as well, so they are taken off: with the bar at 4 of 10 and one
// failure the text says 3 of 10. The lower limit of 0 covers a bar set back by a position event
// after failures.
void TfrmKibWizardImportPhoto::WritePhotoCount() {
    lblPhoto->setText(Bs("Imported %1 of %2 photo(s)")
                          .arg(qMax(0, pbPhoto->value() - failedInAlbum_))
                          .arg(pbPhoto->maximum()));
}

// The page stays with what was not imported; Close ends with OK, as some
// photos may have come.
void TfrmKibWizardImportPhoto::FinishWithFailures() {
    // With seven failures, five are listed and the last line says "and 2 more."
    constexpr qsizetype kShownFailures = 5;
    // Read by acCancelExecute and closeEvent, which then answer mrOk instead of a cancel.
    endedWithFailures_ = true;
    QStringList lines{
        Bs("Imported %1 of %2 photo(s)").arg(imported_).arg(imported_ + failedPhotos_),
        Bs("Not imported:")};
    lines += failures_.mid(0, kShownFailures);
    if (failures_.size() > kShownFailures)
        lines << Bs("and %1 more.").arg(failures_.size() - kShownFailures);
    pbAnimation->hide();
    SetPageTitle(Bs("Processing"), Bs("The backup has ended."));
    lblStatus->setText(lines.join(Bs("\r\n")));
    // The label is placed by hand, so no layout makes it grow. It takes the height its wrapped
    // text needs at this width, but does not shrink.
    lblStatus->resize(lblStatus->width(),
                      qMax(lblStatus->height(), lblStatus->heightForWidth(lblStatus->width())));
    SetButtonsEnabled(false, false, true);
    SetCancelCaption(1, QString());
}

// Looks in the snapshot taken on leaving the album page; an unknown account gives 0.
int TfrmKibWizardImportPhoto::SelectedAlbumCount(int32_t accountKey) const {
    for (const TKibBackupAccountRec& account : selected_)
        if (account.AccountId == accountKey)
            return int(account.Albums.size());
    return 0;
}

// Searches the albums of all chosen accounts and returns the first with this id, or an empty name
// when there is none.
QString TfrmKibWizardImportPhoto::SelectedAlbumName(int32_t albumId) const {
    for (const TKibBackupAccountRec& account : selected_)
        for (const auto& [id, name] : account.Albums)
            if (id == albumId)
                return name;
    return {};
}

int TfrmKibWizardImportPhoto::Execute() {
    ShowPage(kBackupAlbumsPage);
    const int result = ShowModal();
    // mrOk also comes from a run with failures, since part of its photos may have arrived with new
    // tags.
    if (result == mrOk)
        parts_->ReloadPhotoTags();
    return result;
}

// Title, description and button states of a page are set here together. A button of kind 0 brings
// its own caption, as "Back&up" does; the others leave the caption empty.
void TfrmKibWizardImportPhoto::ShowPage(int page) {
    TJovPageInfoRec info;
    info.PageIndex = page;
    info.Cancel = {true, 2, QString(), true};
    switch (page) {
        case kBackupAlbumsPage:
            info.Title = Bs("Select Web Album");
            info.Description =
                Bs("Select the web album(s) from which you want to backup your photo");
            info.Back = {false, 1, QString(), true};
            info.Next = {true, 1, QString(), true};
            break;
        case kBackupOptionsPage:
            info.Title = Bs("Backup Options");
            info.Description = Bs("Specify additional options to backup your photo");
            info.Back = {true, 1, QString(), true};
            info.Next = {true, 0, Bs("Back&up"), true};
            break;
        case kBackupProgressPage:
            info.Title = Bs("Processing");
            info.Description = Bs("Please wait...");
            info.Back = {false, 1, QString(), true};
            info.Next = {false, 1, QString(), true};
            break;
        default:
            info.Back = {false, 1, QString(), false};
            info.Next = {false, 1, QString(), false};
            break;
    }
    ApplyPageInfo(info);
}

// The index and record from the base are ignored, because ShowPage fills and applies a record of
// its own.
void TfrmKibWizardImportPhoto::NextPage(int, TJovPageInfoRec&) {
    acNextExecute();
}

void TfrmKibWizardImportPhoto::PreviousPage(int, TJovPageInfoRec&) {
    acBackExecute();
}

void TfrmKibWizardImportPhoto::acNextExecute() {
    switch (GetPageIndex()) {
        case kBackupAlbumsPage:
            // Taken again on each pass through this page, so going back and changing the choice
            // works. The backup and the name lookups use this copy, not the live list.
            selected_ = parts_->SelectedAccounts();
            if (selected_.isEmpty()) {
                ShowInfoMessage(Bs("Please select at least one web album to backup your photo."),
                                this);
                return;
            }
            ShowPage(kBackupOptionsPage);
            break;
        case kBackupOptionsPage:
            StartBackup();
            break;
        case kBackupProgressPage:
            ShowPage(kBackupResultPage);
            break;
        default:
            break;
    }
}

void TfrmKibWizardImportPhoto::StartBackup() {
    // These stay hidden until OnAccountBegin reports the first account; until then the status
    // label takes their place.
    pbPhoto->hide();
    lblPhoto->hide();
    pbAlbum->hide();
    lblStatus->move(lblStatus->x(), kStatusTopAlone);
    lblStatus->setText(Bs("Initializing..."));
    // CancelRunning does nothing on other pages, so this page has to be current before there is a
    // task to cancel.
    ShowPage(kBackupProgressPage);
    taskKey_ = parts_->BackupPhotos(selected_, rbThumbnailOnly->isChecked());
    // Nothing runs without the photo library: say so rather than wait.
    if (taskKey_.isEmpty()) {
        pbAnimation->hide();
        lblStatus->setText(Bs("The backup could not be started."));
    }
}

void TfrmKibWizardImportPhoto::acBackExecute() {
    if (GetPageIndex() == kBackupOptionsPage)
        ShowPage(kBackupAlbumsPage);
    else if (GetPageIndex() == kBackupProgressPage)
        ShowPage(kBackupOptionsPage);
}

// The key is cleared after the cancel, so a close that follows the Cancel button does not cancel a
// second time.
void TfrmKibWizardImportPhoto::CancelRunning() {
    if (GetPageIndex() != kBackupProgressPage || taskKey_.isEmpty())
        return;
    parts_->CancelPhotoServiceTask(taskKey_);
    taskKey_.clear();
}

void TfrmKibWizardImportPhoto::acCancelExecute() {
    CancelRunning();
    SetModalResult(endedWithFailures_ ? mrOk : mrCancel);
}

void TfrmKibWizardImportPhoto::closeEvent(QCloseEvent* event) {
    CancelRunning();
    // A result already set, by the Cancel action or the timer, is kept. Closing by the window's
    // own button after a run with failures still counts as OK.
    if (endedWithFailures_ && ModalResult() == mrNone)
        SetModalResult(mrOk);
    TfrmJovWizard::closeEvent(event);
}

LRESULT TfrmKibWizardImportPhoto::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_KIB_PHOTOBACKUP_SHOWBARS)
        return TfrmJovWizard::FormMessage(msg, wParam, lParam);
    pbPhoto->show();
    lblPhoto->show();
    pbAlbum->show();
    lblStatus->move(lblStatus->x(), kStatusTopWithBars);
    return 0;
}

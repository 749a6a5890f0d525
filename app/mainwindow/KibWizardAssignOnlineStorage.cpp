/*
 * Lets the user pick the online storage that one blog's pictures or files are uploaded to. Prepare
 * fills the dialog from the blog and the present target, the album tree or the blog server check
 * box then decides whether OK is enabled, and Accept writes the choice back. Execute strings these
 * together around the modal loop and touches the target only on OK. The button state, the opening
 * of an album and NextPage all ask CanAccept, so the paths share one rule.
 */
#include "KibWizardAssignOnlineStorage.h"

#include "KibDataImageUploadMethod.h"
#include "KibDataMainFunction.h"
#include "KibFrameOnlineAlbum.h"
#include "KibFrameSelectBlogListTree.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr uint8_t kPurposePhotos = 0;
constexpr uint8_t kBlogServerKind = 11;
// Storage tree lists: every account and album, the first photo list's, files.
constexpr uint8_t kListPhotosFirst = 3;
constexpr uint8_t kListPhotos = 4;
constexpr uint8_t kListFiles = 7;

}  // namespace

TfrmKibWizardAssignOnlineStorage::TfrmKibWizardAssignOnlineStorage(QWidget* parent,
                                                                   TdmImageUploadMethod* storage)
    : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardAssignOnlineStorage"));
    setWindowTitle(QStringLiteral("Assign Online Storage"));
    // KibAskBlogStorage keeps the dialog on its stack, and Execute still reads the controls after
    // it has closed, so closing must not delete it.
    SetFreeOnClose(false);
    // The storage comes from the caller, else from the shared module, else from an instance held
    // by ownStorage_; storage_ only points at the one chosen.
    if (!storage)
        storage = dmImageUploadMethod();
    if (!storage) {
        ownStorage_ = std::make_unique<TdmImageUploadMethod>();
        storage = ownStorage_.get();
    }
    storage_ = storage;
    auto* page = new QVBoxLayout(cxtsMain());
    auto* blogRow = new QHBoxLayout;
    blogRow->addWidget(new QLabel(QStringLiteral("Blog:"), cxtsMain()));
    edtBlog = new QLineEdit(cxtsMain());
    edtBlog->setObjectName(QStringLiteral("edtBlog"));
    edtBlog->setReadOnly(true);
    blogRow->addWidget(edtBlog, 1);
    page->addLayout(blogRow);
    framOnlineAlbum = new TframOnlineAlbum(cxtsMain(), 2, storage);
    framOnlineAlbum->SetBorderVisible(true);
    // Opening an album counts as pressing OK, but only when CanAccept lets it through.
    framOnlineAlbum->OnAlbumOpen = [this](const TVeySelectedAlbumRec&) {
        if (CanAccept())
            acNext()->trigger();
    };
    framOnlineAlbum->OnFocusedAlbumChanged = [this](int32_t, uint8_t) { UpdateOk(); };
    page->addWidget(framOnlineAlbum, 1);
    chkUseBlogServer = new QCheckBox(QStringLiteral("Use blog server default storage"), cxtsMain());
    chkUseBlogServer->setObjectName(QStringLiteral("chkUseBlogServer"));
    connect(chkUseBlogServer, &QCheckBox::toggled, this,
            [this](bool checked) { BlogServerToggled(checked); });
    btnSetup = new QPushButton(QStringLiteral("&Setup"), cxtsMain());
    btnSetup->setObjectName(QStringLiteral("btnSetup"));
    auto* menu = new QMenu(btnSetup);
    // Accounts made here are stored by their own wizards whatever this
    // dialog's result; the tree shows them at once.
    menu->addAction(QStringLiteral("&Photo Sharing Account..."), this,
                    [this] {
                        if (TdmMainFunction* f = dmMainFunction())
                            (void)f->RunFtpAccountWizard();
                        Reload();
                    })
        ->setObjectName(QStringLiteral("miPhotoSharingAccount"));
    menu->addAction(QStringLiteral("&FTP Account..."), this,
                    [this] {
                        if (TdmMainFunction* f = dmMainFunction())
                            (void)f->RunOnlineStorageFtpWizard();
                        Reload();
                    })
        ->setObjectName(QStringLiteral("miFTPAccount"));
    btnSetup->setMenu(menu);
    // Cancel leaves the caller's target as it was.
    connect(acCancel(), &QAction::triggered, this, [this] { CancelWizard(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkUseBlogServer, 1);
    bottom->addWidget(btnSetup);
    page->addLayout(bottom);
}

TfrmKibWizardAssignOnlineStorage::~TfrmKibWizardAssignOnlineStorage() = default;

// Kind 11 is the blog server's own storage; a kind outside this list, such as 7 or 10, leaves OK
// disabled.
bool TfrmKibWizardAssignOnlineStorage::IsAcceptedKind(uint8_t kind) {
    switch (kind) {
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 11:
            return true;
        default:
            return false;
    }
}

// Runs after the setup wizards: the storage data is read again, and the OK state is worked out
// anew because the focused album may have changed.
void TfrmKibWizardAssignOnlineStorage::Reload() {
    storage_->Reload();
    framOnlineAlbum->UpdateEmptyState();
    UpdateOk();
}

void TfrmKibWizardAssignOnlineStorage::Prepare(const TVeyAssignBlogListInfo& blog, uint8_t purpose,
                                               const TVeySelectedAlbumRec& target) {
    blog_ = blog;
    edtBlog->setText(blog.BlogName);
    SetTag(blog.BlogId);
    // Photos of a blog with ListKind 1 use list 3, photos of other blogs list 4, and any other
    // purpose list 7.
    framOnlineAlbum->SetListKind(purpose == kPurposePhotos
                                     ? (blog.ListKind == 1 ? kListPhotosFirst : kListPhotos)
                                     : kListFiles);
    framOnlineAlbum->LocateAlbum(target);
    const bool offered = blog.HasBlogServerStorage != 0;
    chkUseBlogServer->setVisible(offered);
    {
        // toggled fires only on a change, so it is held back here and BlogServerToggled is called
        // once below, which sets the tree and OK whether or not the box changed.
        const QSignalBlocker quiet(chkUseBlogServer);
        // The box starts checked only if the target already names this blog's server. For blog 5 a
        // target with Id 5 and type 11 checks it; Id 8 with type 11 does not.
        chkUseBlogServer->setChecked(offered && target.AlbumType == kBlogServerKind &&
                                     target.Id == blog.BlogId);
    }
    BlogServerToggled(chkUseBlogServer->isChecked() && offered);

    TJovPageInfoRec info;
    info.Title = QStringLiteral("Online Storage for %1")
                     .arg(purpose == kPurposePhotos ? QStringLiteral("Photos")
                                                    : QStringLiteral("All Files"));
    info.Description =
        QStringLiteral("Select an online storage for the files to be published to current blog");
    info.Back = {false, 0, QString(), false};
    info.Next = {true, 0, QStringLiteral("&OK"), true};
    info.Cancel = {true, 0, QStringLiteral("&Cancel"), true};
    info.FocusControl = framOnlineAlbum;
    ApplyPageInfo(info);
    UpdateOk();
}

int TfrmKibWizardAssignOnlineStorage::Execute(const TVeyAssignBlogListInfo& blog, uint8_t purpose,
                                              TVeySelectedAlbumRec& target) {
    Prepare(blog, purpose, target);
    const int result = ShowModal();
    if (result == mrOk)
        Accept(target);
    return result;
}

void TfrmKibWizardAssignOnlineStorage::Accept(TVeySelectedAlbumRec& target) {
    // isVisibleTo asks whether the box would show along with the dialog, so the answer also holds
    // for callers that use Prepare and Accept without showing it; isVisible would be false then.
    if (chkUseBlogServer->isVisibleTo(this) && chkUseBlogServer->isChecked()) {
        target.Id = blog_.BlogId;
        target.Name = blog_.BlogName;
        target.AlbumType = kBlogServerKind;
        return;
    }
    framOnlineAlbum->GetFocusedAlbum(target);
}

bool TfrmKibWizardAssignOnlineStorage::CanAccept() {
    if (chkUseBlogServer->isVisibleTo(this) && chkUseBlogServer->isChecked())
        return true;
    return IsAcceptedKind(framOnlineAlbum->GetFocusedAlbumType());
}

void TfrmKibWizardAssignOnlineStorage::UpdateOk() {
    acNext()->setEnabled(CanAccept());
}

void TfrmKibWizardAssignOnlineStorage::BlogServerToggled(bool checked) {
    // The tree is locked while the blog server is chosen, as Accept ignores the focused album
    // then.
    framOnlineAlbum->SetTreeEnabled(!checked);
    UpdateOk();
}

void TfrmKibWizardAssignOnlineStorage::NextPage(int, TJovPageInfoRec&) {
    if (CanAccept())
        SetModalResult(mrOk);
}

void TfrmKibWizardAssignOnlineStorage::showEvent(QShowEvent* event) {
    TfrmJovWizard::showEvent(event);
    framOnlineAlbum->MakeFocusedVisible();
}

bool KibAskBlogStorage(QWidget* owner, const TVeyFocusedBlogList& blog, int storageKind,
                       TVeySelectedAlbumRec& album) {
    TfrmKibWizardAssignOnlineStorage dialog(owner);
    // Photos have a storage of their own; every other file type shares one.
    const uint8_t purpose = storageKind == 0 ? 0 : 3;
    // SupportNewMedia fills HasBlogServerStorage and so decides whether the check box is offered.
    // ListKind is 0, so photos use list 4.
    return dialog.Execute({0, blog.Id, blog.Name, blog.SupportNewMedia}, purpose, album) == mrOk;
}

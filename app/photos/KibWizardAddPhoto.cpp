#include "KibWizardAddPhoto.h"

#include "DataSetModel.h"
#include "KibDataAddPhoto.h"
#include "KibDataImages.h"
#include "KibDialogs.h"
#include "KibDlgRename.h"
#include "KibLibDlg.h"
#include "IKibPhotoHost.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum : int { kSourcePage = 0, kListPage, kStoragePage, kTagPage, kProgressPage };
// Columns of the grid: the fields in this order.
enum : int { kLinkColumn = 0, kStatusColumn, kProgressColumn };

constexpr UINT WM_KIB_MAIN_PHOTO_SHOW_ITEM = 3424;

std::function<QStringList(QWidget*)>& PictureChooser() {
    static std::function<QStringList(QWidget*)> chooser;
    return chooser;
}

std::function<QString(QWidget*)>& FolderChooser() {
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

// What the picture dialog offers.
const char* const kPictureExtensions[] = {"png", "gif", "jpg", "jpeg", "bmp"};

TJovButtonPropertiesRec Button(bool enabled, uint8_t kind) {
    return {enabled, kind, QString(), true};
}

QString StatusText(int status) {
    static const char* const kTexts[] = {"In Queue", "Processing", "Success",
                                         "Failed",   "Skipped",    "Aborted"};
    return status >= 0 && status < 6 ? QString::fromLatin1(kTexts[status]) : QString();
}

// The pictures of statuses 1 to 5 in the shared 16 by 16 list; none in the queue.
QVariant StatusPicture(const TdmImages* images, int status) {
    static const int kPictures[] = {-1, 53, 79, 80, 81, 82};
    if (!images || status < 1 || status > 5 || kPictures[status] >= images->cximgl16x16.Count())
        return {};
    return images->cximgl16x16.Image(kPictures[status]);
}

// The status column shows its picture and text; the percent column shows a percent.
class TStatusModel final : public QIdentityProxyModel {
public:
    TStatusModel(IKibPhotoModules& modules, QObject* parent)
        : QIdentityProxyModel(parent), modules_(modules) {}
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant value = QIdentityProxyModel::data(index, role);
        const int status = QIdentityProxyModel::data(index, Qt::EditRole).toInt();
        if (index.column() == kStatusColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return StatusText(status);
        if (index.column() == kStatusColumn && role == Qt::DecorationRole)
            return StatusPicture(modules_.Images(), status);
        if (index.column() == kProgressColumn && role == Qt::DisplayRole)
            return QStringLiteral("%1%").arg(value.toInt());
        return value;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
    }

private:
    IKibPhotoModules& modules_;
};

}  // namespace

// Schemes are compared without regard to case: "HTTP://h/a.jpg" stays as it is.
QString WebPhotoLink(const QString& text) {
    static const char* const kSchemes[] = {"http://", "https://", "ftp://", "ftps://"};
    for (const char* scheme : kSchemes)
        if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return text;
    return QStringLiteral("http://") + text;
}

namespace {

QLabel* Explanation(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

void TfrmKibWizardAddPhoto::SetPictureChooser(std::function<QStringList(QWidget*)> chooser) {
    PictureChooser() = std::move(chooser);
}

void TfrmKibWizardAddPhoto::SetFolderChooser(std::function<QString(QWidget*)> chooser) {
    FolderChooser() = std::move(chooser);
}

QStringList TfrmKibWizardAddPhoto::PicturesInFolder(const QString& folder, bool subFolders) {
    QStringList masks;
    for (const char* extension : kPictureExtensions)
        masks << QStringLiteral("*.") + QLatin1String(extension);
    QStringList files;
    // Name filters match in any letter case: "IMG.JPG" is a picture too.
    QDirIterator it(folder, masks, QDir::Files | QDir::Readable,
                    subFolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext())
        files << it.next();
    files.removeDuplicates();
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return files;
}

TfrmKibWizardAddPhoto::TfrmKibWizardAddPhoto(IKibPhotoHost& host, QWidget* parent)
    : TfrmJovWizard(parent), host_(host), data_(std::make_unique<TdmAddPhoto>(host.Modules(), host.NewDownloads())) {
    setObjectName(QStringLiteral("frmKibWizardAddPhoto"));
    setWindowTitle(QStringLiteral("Add Photo"));
    SetFreeOnClose(false);
    if (const TdmImages* images = host_.Modules().Images())
        images->AssignPng32ToImage(45, imgNewPost());
    BuildPages();
    HookData();
    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });
    resize(560, 440);
    RegisterThemeClient();
    ShowSourcePage();
}

TfrmKibWizardAddPhoto::~TfrmKibWizardAddPhoto() {
    // The grid reads the list: it goes first, then the tags, then the run.
    delete cxgSelectedPhoto;
    cxgSelectedPhoto = nullptr;
    tags_.reset();
    data_.reset();
}

void TfrmKibWizardAddPhoto::BuildPages() {
    // 0: the source.
    auto* source = new QVBoxLayout(cxtsMain());
    rbLocalPhoto = new QRadioButton(QStringLiteral("Local Photo"), cxtsMain());
    rbLocalPhoto->setObjectName(QStringLiteral("rbLocalPhoto"));
    rbWebPhoto = new QRadioButton(QStringLiteral("Web Photo"), cxtsMain());
    rbWebPhoto->setObjectName(QStringLiteral("rbWebPhoto"));
    SetHeadingFont(rbLocalPhoto);
    SetHeadingFont(rbWebPhoto);
    rbLocalPhoto->setChecked(true);
    source->addWidget(rbLocalPhoto);
    source->addWidget(Explanation(
        QStringLiteral("For photos residing on your computer, USB drive, digital camera or "
                       "network devices."),
        cxtsMain()));
    source->addWidget(rbWebPhoto);
    source->addWidget(Explanation(
        QStringLiteral("For photos residing on the Internet websites. Web photos will be "
                       "downloaded onto your computer first before being added to album, hence "
                       "you must be connected to the Internet."),
        cxtsMain()));
    source->addStretch(1);
    rbLocalPhoto->installEventFilter(this);
    rbWebPhoto->installEventFilter(this);

    // 1: the list.
    auto* listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("cxtsPhotoList"));
    listLayout_ = new QVBoxLayout(listPage);
    auto* linkRow = new QHBoxLayout;
    cxbeLink = new QLineEdit(listPage);
    cxbeLink->setObjectName(QStringLiteral("cxbeLink"));
    btnBrowse = new QToolButton(listPage);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setText(QStringLiteral("..."));
    btnAdd = new QPushButton(QStringLiteral("Add"), listPage);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setAutoDefault(false);
    btnDelete = new QPushButton(QStringLiteral("Delete"), listPage);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setAutoDefault(false);
    btnBrowseFolder = new QToolButton(listPage);
    btnBrowseFolder->setObjectName(QStringLiteral("btnBrowseFolder"));
    btnBrowseFolder->setText(QStringLiteral("Folder..."));
    btnBrowseFolder->setToolTip(QStringLiteral("Add the pictures of a folder"));
    linkRow->addWidget(cxbeLink, 1);
    linkRow->addWidget(btnBrowse);
    linkRow->addWidget(btnBrowseFolder);
    linkRow->addWidget(btnAdd);
    linkRow->addWidget(btnDelete);
    listLayout_->addLayout(linkRow);
    cxchkSubFolders = new QCheckBox(QStringLiteral("Include sub-folders"), listPage);
    cxchkSubFolders->setObjectName(QStringLiteral("cxchkSubFolders"));
    listLayout_->addWidget(cxchkSubFolders);
    connect(btnBrowseFolder, &QToolButton::clicked, this, [this] { BrowseFolder(); });
    cxbeLink->installEventFilter(this);
    connect(cxbeLink, &QLineEdit::returnPressed, this, [this] { AddSource(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddSource(); });
    connect(btnBrowse, &QToolButton::clicked, this, [this] { BrowsePictures(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { data_->DeleteCurrent(); });

    cxgSelectedPhoto = new QTableView(listPage);
    cxgSelectedPhoto->setObjectName(QStringLiteral("cxgSelectedPhoto"));
    model_ = new TDataSetModel(
        data_->cdsSelectedPhoto,
        {QStringLiteral("PhotoLink"), QStringLiteral("Status"), QStringLiteral("Progress")},
        cxgSelectedPhoto);
    model_->SetCaptions(
        {QStringLiteral("Photo Source"), QStringLiteral("Status"), QStringLiteral("Progress")});
    auto* shown = new TStatusModel(host_.Modules(), cxgSelectedPhoto);
    shown->setSourceModel(model_);
    cxgSelectedPhoto->setModel(shown);
    cxgSelectedPhoto->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxgSelectedPhoto->setSelectionMode(QAbstractItemView::SingleSelection);
    cxgSelectedPhoto->horizontalHeader()->setSectionResizeMode(kLinkColumn, QHeaderView::Stretch);
    cxgSelectedPhoto->verticalHeader()->hide();
    connect(cxgSelectedPhoto->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    data_->cdsSelectedPhoto.GotoBookmark(model_->BookmarkOfRow(current.row()));
            });
    connect(cxgSelectedPhoto, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        if (!at.isValid() || data_->IsBusy())
            return;
        data_->cdsSelectedPhoto.GotoBookmark(model_->BookmarkOfRow(at.row()));
        data_->OpenCurrent();
    });
    listLayout_->addWidget(cxgSelectedPhoto, 1);
    (void)AddPage(listPage);

    // 2: the storage.
    auto* storagePage = new QWidget;
    storagePage->setObjectName(QStringLiteral("cxtsPhotoStorage"));
    auto* storage = new QVBoxLayout(storagePage);
    cxchkStoreInDatabase =
        new QCheckBox(QStringLiteral("&Store physical photo in database"), storagePage);
    cxchkStoreInDatabase->setObjectName(QStringLiteral("cxchkStoreInDatabase"));
    cxchkStoreInDatabase->setChecked(true);
    lblStorage = Explanation(QString(), storagePage);
    storage->addWidget(cxchkStoreInDatabase);
    storage->addWidget(lblStorage);
    storage->addStretch(1);
    (void)AddPage(storagePage);

    // 3: the tags.
    auto* tagPage = new QWidget;
    tagPage->setObjectName(QStringLiteral("cxtsTagPhoto"));
    auto* tagLayout = new QVBoxLayout(tagPage);
    tags_ = host_.MakeTagPane(tagPage);
    if (tags_)
        tagLayout->addWidget(tags_->Widget(), 1);
    btnAddTag = new QPushButton(QStringLiteral("Add Tag"), tagPage);
    btnAddTag->setObjectName(QStringLiteral("btnAddTag"));
    btnAddTag->setAutoDefault(false);
    btnAddTag->setEnabled(tags_ != nullptr);
    connect(btnAddTag, &QPushButton::clicked, this, [this] {
        TfrmKibDlgRename dialog(this);
        if (dialog.Execute(QStringLiteral("Add Tag"), QStringLiteral("Tag Name:"), QString(),
                           QStringLiteral("Tag Name"), 0, 0) == mrOk &&
            tags_)
            tags_->AddTag(dialog.NewName().trimmed());
    });
    tagLayout->addWidget(btnAddTag, 0, Qt::AlignLeft);
    (void)AddPage(tagPage);

    // 4: the progress.
    auto* progressPage = new QWidget;
    progressPage->setObjectName(QStringLiteral("cxtsProgress"));
    progressLayout_ = new QVBoxLayout(progressPage);
    lblOverall = new QLabel(progressPage);
    lblOverall->setObjectName(QStringLiteral("lblOverall"));
    lblOverall->hide();
    pbOverall = new QProgressBar(progressPage);
    pbOverall->setObjectName(QStringLiteral("pbOverall"));
    pbOverall->setTextVisible(false);
    progressLayout_->addWidget(lblOverall);
    progressLayout_->addWidget(pbOverall);
    (void)AddPage(progressPage);
    SetTabsVisible(false);
}

void TfrmKibWizardAddPhoto::HookData() {
    data_->OnRunStarted = [this](int32_t count) {
        pbOverall->setMaximum(count);
        pbOverall->setValue(0);
        lblOverall->show();
        WriteOverall();
    };
    data_->OnPhotoDone = [this] {
        pbOverall->setValue(pbOverall->value() + 1);
        WriteOverall();
    };
    data_->OnGridRefresh = [this] { cxgSelectedPhoto->viewport()->update(); };
    data_->OnRunAborted = [this](bool) {
        RunEnded();
        ShowInfoMessage(QStringLiteral("Task aborted."), this);
    };
    data_->OnRunFinished = [this](int32_t added, int32_t failed, int32_t skipped, int32_t album,
                                  int32_t photo) {
        Finished(added, failed, skipped, album, photo);
    };
}

void TfrmKibWizardAddPhoto::WriteOverall() {
    lblOverall->setText(
        QStringLiteral("%1 of %2").arg(pbOverall->value()).arg(pbOverall->maximum()));
}

bool TfrmKibWizardAddPhoto::Local() const {
    return rbLocalPhoto->isChecked();
}

void TfrmKibWizardAddPhoto::Prepare(uint8_t mode) {
    mode_ = mode;
    rbLocalPhoto->setChecked(true);
    if (mode == 2)
        rbWebPhoto->setChecked(true);
    if (mode == 1 || mode == 2)
        ShowListPage();
    else
        ShowSourcePage();
}

int TfrmKibWizardAddPhoto::Execute(uint8_t mode, int32_t& albumId, int32_t& photoId) {
    Prepare(mode);
    const int result = ShowModal();
    if (result == mrOk) {
        albumId = resultAlbumId_;
        photoId = resultPhotoId_;
    }
    return result;
}

int TfrmKibWizardAddPhoto::ExecuteForTag(QString& tagName) {
    tagName.clear();
    Prepare(3);
    const int result = ShowModal();
    if (result == mrOk)
        tagName = FirstTickedTag();
    return result;
}

QString TfrmKibWizardAddPhoto::FirstTickedTag() const {
    if (!tags_)
        return {};
    const TVeyTagInfoArray ticked = tags_->SelectedTags();
    return ticked.isEmpty() ? QString() : ticked.first().Name;
}

void TfrmKibWizardAddPhoto::PlaceGrid(bool onProgressPage) {
    QVBoxLayout* target = onProgressPage ? progressLayout_ : listLayout_;
    target->addWidget(cxgSelectedPhoto, 1);
    cxgSelectedPhoto->setColumnHidden(kStatusColumn, !onProgressPage);
    cxgSelectedPhoto->setColumnHidden(kProgressColumn, !onProgressPage || Local());
    btnDelete->setVisible(!onProgressPage);
}

void TfrmKibWizardAddPhoto::ShowSourcePage() {
    TJovPageInfoRec info;
    info.PageIndex = kSourcePage;
    info.Title = QStringLiteral("Photo Source");
    info.Description = QStringLiteral("Determine the source of photo");
    info.Back = Button(false, 1);
    info.Next = Button(true, 1);
    info.Cancel = Button(true, 2);
    ApplyPageInfo(info);
}

void TfrmKibWizardAddPhoto::ShowListPage() {
    PlaceGrid(false);
    btnBrowse->setVisible(Local());
    btnBrowseFolder->setVisible(Local());
    cxchkSubFolders->setVisible(Local());
    TJovPageInfoRec info;
    info.PageIndex = kListPage;
    info.Title = QStringLiteral("Photo List");
    info.Description = QStringLiteral("Prepare a list of photos to be added");
    info.Back = Button(mode_ == 0 || mode_ == 3, 1);
    info.Next = Button(true, 1);
    info.Cancel = Button(true, 2);
    info.FocusControl = cxbeLink;
    ApplyPageInfo(info);
}

void TfrmKibWizardAddPhoto::ShowStoragePage() {
    lblStorage->setText(
        Local() ? QStringLiteral("If this option is selected, local photos will be stored in the "
                                 "database. Otherwise, only the path to the actual photo will be "
                                 "stored. ")
                : QStringLiteral("If this option is selected, web photos will be downloaded and "
                                 "stored in the database. Otherwise, web photos will be "
                                 "downloaded to a temporary folder and only the URL to the actual "
                                 "photo will be stored."));
    TJovPageInfoRec info;
    info.PageIndex = kStoragePage;
    info.Title = QStringLiteral("Photo Storage");
    info.Description = QStringLiteral("Determine if the photo will be stored in the database");
    info.Back = Button(true, 1);
    info.Next = Button(true, 1);
    info.Cancel = Button(true, 2);
    ApplyPageInfo(info);
}

void TfrmKibWizardAddPhoto::ShowTagPage() {
    TJovPageInfoRec info;
    info.PageIndex = kTagPage;
    info.Title = QStringLiteral("Tag Photo");
    info.Description = QStringLiteral("Add tags to classify photos");
    info.Back = Button(true, 1);
    info.Next = Button(true, 1);
    info.Cancel = Button(true, 2);
    ApplyPageInfo(info);
}

void TfrmKibWizardAddPhoto::ShowProgressPage() {
    PlaceGrid(true);
    TJovPageInfoRec info;
    info.PageIndex = kProgressPage;
    info.Title = QStringLiteral("Adding Photo");
    info.Description = QStringLiteral("Your photos are being added to selected album");
    info.Back = Button(false, 1);
    info.Next = Button(false, 1);
    info.Cancel = Button(true, 2);
    ApplyPageInfo(info);
}

void TfrmKibWizardAddPhoto::NextPage(int, TJovPageInfoRec&) {
    acNextExecute();
}

void TfrmKibWizardAddPhoto::PreviousPage(int, TJovPageInfoRec&) {
    acBackExecute();
}

void TfrmKibWizardAddPhoto::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter in the link box adds the link; it must not press a wizard button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusWidget() == cxbeLink) {
        event->accept();
        return;
    }
    // Escape is Cancel: during a run it stops the run and the window stays.
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        acCancelExecute();
        return;
    }
    TfrmJovWizard::keyPressEvent(event);
}

// A double click on a source goes on with it; one in the link box of
// local photos opens the picture dialog.
bool TfrmKibWizardAddPhoto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return TfrmJovWizard::eventFilter(watched, event);
    if (watched == rbLocalPhoto || watched == rbWebPhoto) {
        static_cast<QRadioButton*>(watched)->setChecked(true);
        if (GetPageIndex() == kSourcePage)
            acNextExecute();
        return true;
    }
    if (watched == cxbeLink && Local()) {
        BrowsePictures();
        return true;
    }
    return TfrmJovWizard::eventFilter(watched, event);
}

void TfrmKibWizardAddPhoto::closeEvent(QCloseEvent* event) {
    if (data_ && data_->IsBusy()) {
        data_->Abort();
        event->ignore();
        return;
    }
    TfrmJovWizard::closeEvent(event);
}

void TfrmKibWizardAddPhoto::acNextExecute() {
    switch (GetPageIndex()) {
        case kSourcePage:
            ShowListPage();
            break;
        case kListPage:
            if (data_->IsListEmpty()) {
                ShowInfoMessage(QStringLiteral("No photo is selected yet."), this);
                if (Local())
                    BrowsePictures();
                break;
            }
            ShowStoragePage();
            break;
        case kStoragePage:
            ShowTagPage();
            break;
        case kTagPage: {
            ShowProgressPage();
            repaint();
            TVeyTagInfoArray ticked;
            if (tags_)
                ticked = tags_->SelectedTags();
            data_->StartAdding(-1, ticked, Local(), cxchkStoreInDatabase->isChecked());
            break;
        }
        default:
            break;
    }
}

void TfrmKibWizardAddPhoto::acBackExecute() {
    switch (GetPageIndex()) {
        case kListPage:
            cxbeLink->clear();
            data_->ClearList();
            ShowSourcePage();
            break;
        case kStoragePage:
            ShowListPage();
            break;
        case kTagPage:
            ShowStoragePage();
            break;
        default:
            break;
    }
}

void TfrmKibWizardAddPhoto::acCancelExecute() {
    if (GetPageIndex() == kProgressPage && data_->IsBusy()) {
        data_->Abort();
        return;
    }
    SetModalResult(ended_ ? mrOk : mrCancel);
}

void TfrmKibWizardAddPhoto::AddSource() {
    const QString text = cxbeLink->text().trimmed();
    if (text.isEmpty()) {
        if (Local()) {
            BrowsePictures();
        } else {
            ShowInfoMessage(QStringLiteral("Please enter the path of the photo to be added."),
                            this);
            cxbeLink->setFocus();
        }
        return;
    }
    if (Local()) {
        const QFileInfo path(text);
        if (path.isFile())
            data_->AddLink(text);
        else if (path.isDir())
            (void)AddFolder(text);
        else
            ShowErrorMessage(QStringLiteral("The file path is invalid."), this);
    } else {
        data_->AddLink(WebPhotoLink(text));
    }
    cxbeLink->setFocus();
}

void TfrmKibWizardAddPhoto::BrowsePictures() {
    QStringList files;
    if (PictureChooser()) {
        files = PictureChooser()(this);
    } else {
        const IPtr<TKibOpenDialog> dialog = MakeInterfaced<TKibOpenDialog>();
        if (!dialog->ExecuteOpenMany(KibFileKindPicture, QStringLiteral("Select Picture"), &files,
                                     QString()))
            files.clear();
    }
    for (const QString& file : files)
        data_->AddLink(file);
}

void TfrmKibWizardAddPhoto::BrowseFolder() {
    const QString folder =
        FolderChooser()
            ? FolderChooser()(this)
            : QFileDialog::getExistingDirectory(this, QStringLiteral("Select Folder"));
    if (!folder.isEmpty())
        (void)AddFolder(folder);
}

bool TfrmKibWizardAddPhoto::AddFolder(const QString& folder) {
    const QStringList files = PicturesInFolder(folder, cxchkSubFolders->isChecked());
    if (files.isEmpty()) {
        ShowInfoMessage(
            cxchkSubFolders->isChecked()
                ? QStringLiteral("The folder \"%1\" and its sub-folders hold no pictures.").arg(folder)
                : QStringLiteral("The folder \"%1\" holds no pictures.").arg(folder),
            this);
        return false;
    }
    for (const QString& file : files)
        data_->AddLink(file);
    return true;
}

void TfrmKibWizardAddPhoto::RunEnded() {
    ended_ = true;
    SetButtonsEnabled(false, false, true);
    SetNextCaption(1, QString());
    SetCancelCaption(1, QString());
}

void TfrmKibWizardAddPhoto::Finished(int32_t added, int32_t failed, int32_t skipped,
                                     int32_t albumId, int32_t photoId) {
    resultAlbumId_ = albumId;
    resultPhotoId_ = photoId;
    QStringList lines;
    if (added > 0)
        lines << QStringLiteral("%1 photos have been successfully added.").arg(added);
    if (skipped > 0)
        lines << QStringLiteral("%1 photos skipped because already existed.").arg(skipped);
    if (failed > 0)
        lines << QStringLiteral("%1 photos failed to be added.").arg(failed);
    summary_ = lines.join(QStringLiteral("\r\n"));
    RunEnded();
    // Under the counts, each failed photo with its reason.
    QString shown = summary_;
    if (failed > 0 && !data_->Failures().isEmpty())
        shown += QStringLiteral("\r\n\r\n") + data_->Failures().join(QStringLiteral("\r\n"));
    ShowInfoMessage(shown, this);
    if (const HWND main = host_.MainMessageWindow())
            (void)SendMessage(main, WM_KIB_MAIN_PHOTO_SHOW_ITEM, static_cast<WPARAM>(photoId), 0);
}

/*
 * Lets the user choose pictures from files, a web address, a web album or a photo tag, and returns
 * the choice in a selection record. Each way of accepting sets resultKind_ and closes with mrOk;
 * FillSelection then turns that kind into ids, paths or addresses. On the selection page,
 * RefreshChooser shows the current tree node either as a list of containers or as photo cards. The
 * preview download reports from its own thread through window messages, and a shared generation
 * number lets reports of a stopped download be dropped.
 */
#include "KibWizardInsertAlbumPicture.h"

#include "CoreLog.h"
#include "DataSet.h"
#include "KibAddPhotoThread.h"
#include "KibDataImages.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTavrickDB.h"
#include "KibDialogs.h"
#include "KibLibDlg.h"
#include "KibLibGraphics.h"
#include "KibLibraryGetters.h"
#include "KibPhotoCardModel.h"
#include "KibPhotoCards.h"
#include "IKibPhotoHost.h"
#include "KibRoTaskIntf.h"
#include "KibWizardAddPhoto.h"
#include "LannixOnlineStorageIntf.h"
#include "VeyPhotoEditorIntf.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Positions in the page control: the base's main page, then the pages in the order BuildPages adds
// them.
enum : int { kPageSource = 0, kPageSelection, kPageUrl };
constexpr UINT WM_KIB_TASK_EVENT = 3343;
// Event codes of 3343: the picture is there, the download failed, progress.
enum : WPARAM { kEventDone = 0, kEventFailed = 1, kEventProgress = 2 };
// The key is a tag's name in the tag tree and an album's id in the web-album tree; the type is the
// host's type number of either.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTypeRole = Qt::UserRole + 2;

QString Is(const char* text) {
    return QString::fromLatin1(text);
}

TJovButtonPropertiesRec PageButton(bool enabled, uint8_t kind) {
    return {enabled, kind, QString(), true};
}

QLabel* Described(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setIndent(20);
    return label;
}

// What a download thread hands the window; valid during the send.
struct TPreviewEvent {
    // The counter's value when the download began; FormMessage drops the event if the counter has
    // moved on since.
    int Generation = 0;
    int Percent = 0;
    // The picture's file when done, the status message on failure, empty for progress.
    QString Text;
};

// Album types that hold albums rather than photos: accounts and storages.
bool IsAlbumContainer(int type) {
    return type == 1 || type == 3 || type == 7 || type == 10;
}

// For these nodes RefreshChooser lists tags instead of photos. The root that FillTagTree makes has
// type 0 and so counts as one.
bool IsTagContainer(int type) {
    return type == 0 || type == 14;
}

}  // namespace

// Joins paths with commas in the form PathsOfBox reads back. A path with a blank, comma or quote
// is put in quotes and its own quotes are doubled: "a b.jpg" and c.jpg become "a b.jpg",c.jpg with
// the first one quoted.
QString DelimitedPaths(const QStringList& paths) {
    QStringList items;
    for (const QString& path : paths) {
        if (path.contains(u' ') || path.contains(u',') || path.contains(u'"')) {
            QString quoted = path;
            quoted.replace(Is("\""), Is("\"\""));
            items << u'"' + quoted + u'"';
        } else {
            items << path;
        }
    }
    return items.join(u',');
}

// Reads the box in one of two ways. Text without quotes is tested against the disk and may give an
// empty list; text with quotes is split by the quoting rules alone, without looking whether the
// files exist.
QStringList PathsOfBox(const QString& text) {
    if (!text.contains(u'"')) {
        const QString path = text.trimmed();
        if (path.isEmpty())
            return {};
        // The whole text is tried first, so a single existing file with a comma in its name is not
        // split.
        if (QFileInfo(path).isFile())
            return {path};
        // Several files none of which needed quotes.
        QStringList paths;
        // Parts that name no existing file are left out without a message; AcceptPaths speaks up
        // when nothing remains.
        for (const QString& part : path.split(u','))
            if (QFileInfo(part.trimmed()).isFile())
                paths << part.trimmed();
        return paths;
    }
    QStringList paths;
    QString item;
    bool quoted = false;
    // Set once a quote has opened in the current item, so a quoted empty item is kept while
    // nothing at all between two commas is dropped.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Two quotes in a row inside quotes stand for one: "a""b" gives a"b. The second is
            // skipped here so that it does not end the item.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                item += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                item += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            if (any || !item.isEmpty())
                paths << item;
            item.clear();
            any = false;
        } else {
            // Blanks outside quotes become part of the item; DelimitedPaths writes none after its
            // commas.
            item += c;
        }
    }
    // The last item has no comma after it to store it, so it is added here under the same test.
    if (any || !item.isEmpty())
        paths << item;
    return paths;
}

// Tidies the address in place and returns whether it can be used. The caller gets the trimmed text
// back even on false, along with a message to show.
bool CheckPictureUrl(QString& url, QString& message) {
    message.clear();
    url = url.trimmed();
    if (url.isEmpty()) {
        message = Is("Please enter your %s.").replace(Is("%s"), Is("Photo URL"));
        return false;
    }
    const qsizetype at = url.indexOf(Is("://"));
    if (at < 0) {
        url.prepend(Is("http://"));
        return true;
    }
    if (at == 0 || at + 3 >= url.size()) {
        message = Is("Please enter a valid %s.").replace(Is("%s"), Is("Photo URL"));
        return false;
    }
    return true;
}

// generation_ is a shared atomic because the download callbacks hold a copy of the pointer and may
// still read it on their thread after the form is gone.
TfrmKibWizardInsertAlbumPicture::TfrmKibWizardInsertAlbumPicture(IKibPhotoHost& host,
                                                                 QWidget* parent)
    : TfrmJovWizard(parent),
      host_(host),
      photos_(std::make_unique<TClientDataSet>(Is("cdsInsertPhotos"))),
      generation_(std::make_shared<std::atomic<int>>(0)) {
    setObjectName(Is("frmKibWizardInsertAlbumPicture"));
    setWindowTitle(Is("Insert Photo"));
    // FillSelection reads the boxes, the cards and the dataset after ShowModal has returned, so
    // closing must not free the form.
    SetFreeOnClose(false);
    if (const TdmImages* images = host_.Modules().Images())
        images->AssignPng32ToImage(104, imgNewPost());
    TdmPhotoAlbum::DefinePhotoFields(*photos_);
    BuildPages();
    connect(acCancel(), &QAction::triggered, this, [this] {
        // Stopped before the wizard closes, so that no report reaches a page on its way out.
        StopDownload();
        CancelWizard();
    });
    // The preview is optional: when it cannot be made, preview_ stays null, the wizard works
    // without it and each later use tests for that.
    try {
        GetPhotoEditorTaskPreview(preview_);
    } catch (const std::exception& e) {
        qCWarning(lcCore, "The picture preview is not available: %s", e.what());
    }
    if (preview_)
        preview_->SetParentControl(pnlWebPreview);
    lblPercent->hide();
    pbDownload->hide();
    resize(600, 480);
    RegisterThemeClient();
    ShowSourcePage();
}

TfrmKibWizardInsertAlbumPicture::~TfrmKibWizardInsertAlbumPicture() {
    // Raises the generation if a download is running, so its remaining reports are dropped.
    StopDownload();
    if (preview_)
        preview_->Clear();
    preview_ = nullptr;
    // Deleted by hand while the members it may use still exist. A Qt child takes itself off its
    // parent, so it is not deleted a second time.
    delete cxgPhotos;
    cxgPhotos = nullptr;
}

void TfrmKibWizardInsertAlbumPicture::BuildPages() {
    // The source.
    auto* source = new QVBoxLayout(cxtsMain());
    // Makes one radio button with its description below and stores it in the member passed by
    // reference. All four share a parent, which makes them exclude each other.
    const auto choice = [&](QRadioButton*& button, const char* name, const char* caption,
                            const char* text) {
        button = new QRadioButton(Is(caption), cxtsMain());
        button->setObjectName(Is(name));
        SetHeadingFont(button);
        source->addWidget(button);
        source->addWidget(Described(QString::fromUtf8(text), cxtsMain()));
    };
    choice(rbFromFile, "rbFromFile", "From file",
           "Insert pictures residing on your computer (including those on your USB drive, "
           "digital camera or network devices).");
    choice(rbFromWeb, "rbFromWeb", "From web",
           "Insert pictures that are  already published on "
           "the web.");
    choice(rbFromWebAlbum, "rbFromWebAlbum", "From web album",
           "Insert pictures that are already published to the web album.");
    choice(rbFromPhotoTag, "rbFromPhotoTag", "From photo tag", "Insert pictures stored in tags");
    rbFromFile->setChecked(true);
    // Stays hidden and in no layout: it carries the chosen paths as text from the file dialog to
    // AcceptPaths and FillSelection.
    edtPath = new QLineEdit(cxtsMain());
    edtPath->setObjectName(Is("edtPath"));
    edtPath->hide();
    source->addStretch(1);

    // Has to be called between the source and URL pages, since it adds the page that
    // kPageSelection counts as 1.
    BuildSelectionPage();

    // The URL.
    auto* urlPage = new QWidget;
    urlPage->setObjectName(Is("cxtsURL"));
    auto* url = new QVBoxLayout(urlPage);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Is("URL:"), urlPage));
    edtUrl = new QLineEdit(urlPage);
    edtUrl->setObjectName(Is("edtURL"));
    row->addWidget(edtUrl, 1);
    btnPreview = new QPushButton(Is("&Preview"), urlPage);
    btnPreview->setObjectName(Is("btnPreview"));
    // Keeps this button from taking Enter in a dialog; Enter in the box goes to Next through
    // returnPressed below.
    btnPreview->setAutoDefault(false);
    row->addWidget(btnPreview);
    url->addLayout(row);
    auto* progress = new QHBoxLayout;
    lblPercent = new QLabel(urlPage);
    lblPercent->setObjectName(Is("lblPercent"));
    pbDownload = new QProgressBar(urlPage);
    pbDownload->setObjectName(Is("pbDownload"));
    pbDownload->setRange(0, 100);
    progress->addWidget(lblPercent);
    progress->addWidget(pbDownload, 1);
    url->addLayout(progress);
    pnlWebPreview = new QFrame(urlPage);
    pnlWebPreview->setObjectName(Is("pnlWebPreview"));
    static_cast<QFrame*>(pnlWebPreview)->setFrameShape(QFrame::StyledPanel);
    new QVBoxLayout(pnlWebPreview);
    url->addWidget(pnlWebPreview, 1);
    connect(btnPreview, &QPushButton::clicked, this, [this] { Preview(); });
    connect(edtUrl, &QLineEdit::returnPressed, this, [this] { acNextExecute(); });
    (void)AddPage(urlPage);
    SetTabsVisible(false);
}

void TfrmKibWizardInsertAlbumPicture::BuildSelectionPage() {
    auto* page = new QWidget;
    page->setObjectName(Is("cxtsSelection"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    cxChooser = new QLineEdit(page);
    cxChooser->setObjectName(Is("cxpcbChooser"));
    // The box just shows the current node's text; the choice itself is made in the drop-down tree.
    cxChooser->setReadOnly(true);
    cxChooser->setCursor(Qt::ArrowCursor);
    btnChooser = new QToolButton(page);
    btnChooser->setObjectName(Is("btnChooser"));
    btnChooser->setArrowType(Qt::DownArrow);
    top->addWidget(cxChooser, 1);
    top->addWidget(btnChooser);
    top->addSpacing(8);
    btnAddPhoto = new QPushButton(Is("&Add Photo"), page);
    btnAddPhoto->setObjectName(Is("btnAddPhoto"));
    btnAddPhoto->setAutoDefault(false);
    top->addWidget(btnAddPhoto);
    layout->addLayout(top);

    // The drop-down: the tag or web-album tree, 200 pixels high.
    chooserPopup_ = new QFrame(this, Qt::Popup);
    // The frame is a Qt popup window, which closes by itself on a click outside it.
    chooserPopup_->setFrameShape(QFrame::StyledPanel);
    auto* popup = new QVBoxLayout(chooserPopup_);
    popup->setContentsMargins(0, 0, 0, 0);
    tvChooser = new QTreeWidget(chooserPopup_);
    tvChooser->setObjectName(Is("tvChooser"));
    tvChooser->setHeaderHidden(true);
    popup->addWidget(tvChooser);
    connect(btnChooser, &QToolButton::clicked, this, [this] { DropChooser(); });
    // Runs for a change by mouse, keyboard or code alike. The fill methods block this signal and
    // leave the refresh to their callers.
    connect(tvChooser, &QTreeWidget::currentItemChanged, this, [this] { RefreshChooser(); });
    // A click closes the drop-down, while moving with the arrow keys leaves it open and refreshes
    // the page behind it.
    connect(tvChooser, &QTreeWidget::itemClicked, chooserPopup_, &QWidget::hide);

    pnlSetup = new QFrame(page);
    pnlSetup->setObjectName(Is("pnlSetup"));
    auto* setup = new QHBoxLayout(pnlSetup);
    setup->addWidget(new QLabel(Is("Set up Web Album."), pnlSetup), 1);
    btnSetup = new QPushButton(Is("&Setup"), pnlSetup);
    btnSetup->setObjectName(Is("btnSetup"));
    btnSetup->setAutoDefault(false);
    setup->addWidget(btnSetup);
    layout->addWidget(pnlSetup);

    // Holds two views in one place: photo cards for a node with photos and a plain list for a node
    // with containers.
    grid_ = new QStackedWidget(page);
    cxgPhotos =
        NewPhotoCardTable(grid_, Is("cxgPhotos"), QAbstractItemView::ExtendedSelection, cardModel_);
    cxgPhotos->setStyleSheet(Is("QTableView { background: #CBDAEE; }"));
    tvContainer = new QTreeWidget(grid_);
    tvContainer->setObjectName(Is("tvContainer"));
    tvContainer->setRootIsDecorated(false);
    grid_->addWidget(cxgPhotos);
    grid_->addWidget(tvContainer);
    layout->addWidget(grid_, 1);
    setTabOrder(cxChooser, btnAddPhoto);
    setTabOrder(btnAddPhoto, grid_);
    setTabOrder(grid_, pnlSetup);

    connect(cxgPhotos, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.isValid())
            acNextExecute();
    });
    connect(tvContainer, &QTreeWidget::itemDoubleClicked, this, [this] { OpenContainerRow(); });
    connect(btnAddPhoto, &QPushButton::clicked, this, [this] { AddPhoto(); });
    connect(btnSetup, &QPushButton::clicked, this, [this] { SetUpWebAlbum(); });
    // An item view gets its mouse events on the viewport, so the filter must sit there and not on
    // the table.
    cxgPhotos->viewport()->installEventFilter(this);
    (void)AddPage(page);
}

// ---- modes and pages ----

void TfrmKibWizardInsertAlbumPicture::Prepare(uint8_t mode) {
    mode_ = mode;
    // A wizard opened on a later page has no source page to return to; this turns Back off and
    // makes acBackExecute do nothing.
    startedInMode_ = mode != 0;
    switch (mode) {
        case 2:
            ShowUrlPage();
            break;
        case 4:
            ShowSelectionPage(false);
            break;
        case 5:
            ShowSelectionPage(true);
            break;
        default:
            ShowSourcePage();
            break;
    }
}

bool TfrmKibWizardInsertAlbumPicture::Execute(uint8_t mode,
                                              TJovInsertPictureSelectionRec& selection) {
    // -1 keeps the size the host gives.
    selection.Height = -1;
    // Both sizes are set before anything is shown, so they are -1 even when the call ends in a
    // cancel.
    selection.Width = -1;
    // This mode does without the wizard's pages: the file dialog alone decides, and a cancel
    // returns false.
    if (mode == 1) {
        mode_ = 1;
        startedInMode_ = true;
        edtPath->clear();
        TKibOpenDialog dialog;
        QStringList files;
        if (!dialog.ExecuteOpenMany(KibFileKindPicture, Is("Insert Picture"), &files, QString()))
            return false;
        edtPath->setText(DelimitedPaths(files));
        selection.PictureKind = 4;
        // The paths go through the box and back, as they do when files are chosen on the source
        // page, so both ways follow the same quoting rules.
        selection.Files = PathsOfBox(edtPath->text());
        selection.PictureIds.clear();
        selection.CustomizeBeforeInsert = 1;
        return true;
    }
    Prepare(mode);
    if (ShowModal() != mrOk)
        return false;
    FillSelection(selection);
    return true;
}

// A web picture (kind 2) reopens the URL page with its address filled in, or an empty box when the
// record has no file. Other kinds begin at the source page.
bool TfrmKibWizardInsertAlbumPicture::ExecuteForPicture(TJovInsertPictureSelectionRec& selection) {
    if (selection.PictureKind == 2) {
        edtUrl->setText(selection.Files.value(0));
        return Execute(2, selection);
    }
    return Execute(0, selection);
}

void TfrmKibWizardInsertAlbumPicture::FillSelection(TJovInsertPictureSelectionRec& selection) {
    selection.CustomizeBeforeInsert = 1;
    selection.PictureKind = resultKind_;
    // Both lists are emptied first, because a kind may fill just one of them and the record can
    // come in with an earlier choice.
    selection.PictureIds.clear();
    selection.Files.clear();
    switch (resultKind_) {
        case 0:
            selection.PictureIds = SelectedPhotoIds();
            break;
        case 1: {
            selection.PictureIds = SelectedPhotoIds();
            // Stays null when there is no library root; the ids are still returned then, each with
            // an empty address.
            IPtr<ILannixOnlineStorage> storage;
            if (LannixRoot())
                LannixRoot()->GetOnlineStorage(storage.put());
            for (const int32_t id : selection.PictureIds) {
                // One entry is added for each id, found or not, so Files and PictureIds keep the
                // same positions: ids 7 and 9 with 9 not located give an address and an empty
                // string.
                QString url;
                if (storage && photos_->Locate(Is("CVKDP_ID"), id)) {
                    TJovExecResultRec result;
                    // The two FieldValue calls read the row that Locate has just made current.
                    storage->GetPhotoWebUrl(id, photos_->FieldValue(Is("CVKDWP_ALBUM_ID")).toInt(),
                                            photos_->FieldValue(Is("CVKDWP_UPLOAD_METHOD")).toInt(),
                                            url, result);
                }
                selection.Files << url;
            }
            break;
        }
        case 2:
            selection.Files = {edtUrl->text()};
            break;
        case 4:
            selection.Files = PathsOfBox(edtPath->text());
            break;
        default:
            break;
    }
}

void TfrmKibWizardInsertAlbumPicture::ShowSourcePage() {
    TJovPageInfoRec info;
    info.PageIndex = kPageSource;
    info.Title = Is("Picture Source");
    info.Description = Is("Determine the source of picture");
    info.Back = PageButton(false, 1);
    info.Next = PageButton(true, 1);
    info.Cancel = PageButton(true, 2);
    info.FocusControl = rbFromFile;
    ApplyPageInfo(info);
}

void TfrmKibWizardInsertAlbumPicture::ShowUrlPage() {
    TJovPageInfoRec info;
    info.PageIndex = kPageUrl;
    info.Title = Is("Picture Location");
    info.Description = Is("Enter the location of the picture");
    info.Back = PageButton(!startedInMode_, 1);
    info.Next = {true, 0, Is("&Insert"), true};
    info.Cancel = PageButton(true, 2);
    info.FocusControl = edtUrl;
    ApplyPageInfo(info);
}

void TfrmKibWizardInsertAlbumPicture::ShowSelectionPage(bool tags) {
    // Set before anything else, as RefreshChooser decides by it how to read the tree.
    tags_ = tags;
    TJovPageInfoRec info;
    info.PageIndex = kPageSelection;
    info.Title = tags ? Is("Tag") : Is("Web Album");
    info.Description = tags ? Is("Select a picture from tag or Add a new one on-the-fly")
                            : Is("Select a photo from web album or Add a new one on-the-fly");
    info.Back = PageButton(!startedInMode_, 1);
    info.Next = {true, 0, Is("&Insert"), true};
    info.Cancel = PageButton(true, 2);
    info.FocusControl = cxChooser;
    // Applied before the refresh at the end, which may replace "&Insert" with "&Open" when the
    // first node holds containers.
    ApplyPageInfo(info);
    if (tags) {
        pnlSetup->hide();
        cxChooser->setEnabled(true);
        btnChooser->setEnabled(true);
        btnAddPhoto->setEnabled(true);
        FillTagTree();
    } else {
        // Without a configured web album the chooser is off and the setup panel takes its place
        // until SetUpWebAlbum succeeds.
        const bool configured = host_.HasConfiguredWebAlbum();
        cxChooser->setEnabled(configured);
        btnChooser->setEnabled(configured);
        pnlSetup->setVisible(!configured);
        // The double click on the grid's empty area tests this state too, so it is off together
        // with the button.
        btnAddPhoto->setEnabled(false);
        FillWebAlbumTree();
    }
    // Needed because the trees are filled with their signals blocked; this is the one load of the
    // page's content.
    RefreshChooser();
}

void TfrmKibWizardInsertAlbumPicture::SetNextCaption(const QString& caption) {
    ApplyNextButton({true, 0, caption, true});
}

void TfrmKibWizardInsertAlbumPicture::NextPage(int, TJovPageInfoRec&) {
    acNextExecute();
}

void TfrmKibWizardInsertAlbumPicture::PreviousPage(int, TJovPageInfoRec&) {
    acBackExecute();
}

void TfrmKibWizardInsertAlbumPicture::keyPressEvent(QKeyEvent* event) {
    // Enter in the URL box is Next, once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() == edtUrl) {
        // The line edit has already emitted returnPressed, which ran Next, and then passes the key
        // on to its parent. Ending it here keeps the base class from acting on it again.
        event->accept();
        return;
    }
    TfrmJovWizard::keyPressEvent(event);
}

bool TfrmKibWizardInsertAlbumPicture::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the grid's empty area adds a photo.
    if (watched == cxgPhotos->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // indexAt wants viewport coordinates, which the event has because the viewport is the
        // watched object. No valid index means there is no card under the mouse.
        if (!cxgPhotos->indexAt(mouse->position().toPoint()).isValid() &&
            btnAddPhoto->isEnabled()) {
            AddPhoto();
            return true;
        }
    }
    return TfrmJovWizard::eventFilter(watched, event);
}

void TfrmKibWizardInsertAlbumPicture::acNextExecute() {
    switch (GetPageIndex()) {
        case kPageSource:
            if (rbFromFile->isChecked()) {
                mode_ = 1;
                // Files have no page of their own: the dialog opens over the source page, and a
                // cancel leaves the wizard there.
                ChooseFiles();
            } else if (rbFromWeb->isChecked()) {
                mode_ = 2;
                ShowUrlPage();
            } else if (rbFromPhotoTag->isChecked()) {
                mode_ = 5;
                ShowSelectionPage(true);
            } else {
                mode_ = 4;
                ShowSelectionPage(false);
            }
            break;
        case kPageUrl: {
            // While a download runs this button reads "&Stop", so it stops the download and stays
            // on the page.
            if (downloading_) {
                StopDownload();
                break;
            }
            QString url = edtUrl->text();
            QString message;
            const bool valid = CheckPictureUrl(url, message);
            // Written back before the result is tested: FillSelection takes the address from the
            // box, so the box must hold the completed one.
            edtUrl->setText(url);
            if (!valid) {
                if (!message.isEmpty())
                    ShowInfoMessage(message, this);
                edtUrl->setFocus();
                break;
            }
            resultKind_ = 2;
            SetModalResult(mrOk);
            break;
        }
        case kPageSelection:
            // With a list of tags or albums showing, the button reads "&Open" and goes one level
            // down instead of closing.
            if (container_)
                OpenContainerRow();
            else
                AcceptSelection();
            break;
        default:
            break;
    }
}

void TfrmKibWizardInsertAlbumPicture::acBackExecute() {
    if (GetPageIndex() == kPageSource || startedInMode_)
        return;
    // Resets the URL page's controls before it is left; without a running download it does
    // nothing.
    StopDownload();
    ShowSourcePage();
}

void TfrmKibWizardInsertAlbumPicture::ChooseFiles() {
    TKibOpenDialog dialog;
    QStringList files;
    if (!dialog.ExecuteOpenMany(KibFileKindPicture, Is("Insert Picture"), &files, QString()))
        return;
    edtPath->setText(DelimitedPaths(files));
    (void)AcceptPaths();
}

// The list can be empty although files were chosen, since PathsOfBox leaves out unquoted names
// that are not files. The wizard then stays open.
bool TfrmKibWizardInsertAlbumPicture::AcceptPaths() {
    if (PathsOfBox(edtPath->text()).isEmpty()) {
        ShowInfoMessage(Is("Please enter your %s.").replace(Is("%s"), Is("Photo Path")), this);
        return false;
    }
    resultKind_ = 4;
    SetModalResult(mrOk);
    return true;
}

// ---- the chooser ----

void TfrmKibWizardInsertAlbumPicture::FillTagTree() {
    // Clearing the tree and setting its current item would each raise currentItemChanged and load
    // content. The caller refreshes once when the tree is complete.
    const QSignalBlocker block(tvChooser);
    tvChooser->clear();
    auto* root = new QTreeWidgetItem(tvChooser, {Is("Photo Tags")});
    // The root has a type but no key, so FocusTag cannot find it by a tag's name.
    root->setData(0, kTypeRole, 0);
    for (const auto& [name, type] : host_.TagsOf(14)) {
        auto* item = new QTreeWidgetItem(root, {name});
        item->setData(0, kTypeRole, type);
        item->setData(0, kKeyRole, name);
    }
    for (const auto& [name, type] : host_.TagsOf(0)) {
        auto* item = new QTreeWidgetItem(root, {name});
        item->setData(0, kTypeRole, type);
        item->setData(0, kKeyRole, name);
    }
    tvChooser->expandAll();
    // With the root current, the page opens on the list of tags rather than on one tag's photos.
    tvChooser->setCurrentItem(root);
}

void TfrmKibWizardInsertAlbumPicture::FillWebAlbumTree() {
    const QSignalBlocker block(tvChooser);
    tvChooser->clear();
    // Finds a node's parent among the items made so far, so the host has to list parents before
    // their children. A node whose Pid is not yet known becomes a top-level item.
    QHash<int32_t, QTreeWidgetItem*> items;
    for (const TKibWebAlbumNodeRec& node : host_.WebAlbumNodes()) {
        QTreeWidgetItem* parent = items.value(node.Pid);
        auto* item = parent ? new QTreeWidgetItem(parent, {node.Name})
                            : new QTreeWidgetItem(tvChooser, {node.Name});
        item->setData(0, kKeyRole, node.Id);
        item->setData(0, kTypeRole, node.AlbumType);
        items.insert(node.Id, item);
    }
    tvChooser->expandAll();
    // An empty tree has no item 0 and the current item stays null, which RefreshChooser shows as
    // "(No Web Album)".
    tvChooser->setCurrentItem(tvChooser->topLevelItem(0));
}

void TfrmKibWizardInsertAlbumPicture::DropChooser() {
    chooserPopup_->setFixedSize(cxChooser->width() + btnChooser->width(), 200);
    // The popup is a window of its own, so the box's lower left corner has to be turned into
    // screen coordinates.
    chooserPopup_->move(cxChooser->mapToGlobal(QPoint(0, cxChooser->height())));
    chooserPopup_->show();
    tvChooser->setFocus();
}

// Makes the page match the tree's current node: box text, content and the caption of Next. It is
// called by the tree's signal and directly after each refill.
void TfrmKibWizardInsertAlbumPicture::RefreshChooser() {
    QTreeWidgetItem* node = tvChooser->currentItem();
    container_ = false;
    if (!node) {
        cxChooser->setText(tags_ ? QString() : Is("(No Web Album)"));
        // A closed dataset gives an empty grid and makes AcceptSelection refuse, so photos of an
        // earlier node cannot be inserted.
        photos_->Close();
        ShowPhotos();
        SetNextCaption(Is("&Insert"));
        return;
    }
    cxChooser->setText(node->text(0));
    const int type = node->data(0, kTypeRole).toInt();
    if (tags_ && IsTagContainer(type)) {
        QList<QPair<QString, QVariant>> rows;
        // Whichever container node is current, the list shows the same tags, those the host gives
        // for type 0.
        for (const auto& [name, tagType] : host_.TagsOf(0))
            rows.append({name, tagType});
        ShowContainer(Is("Tag"), rows);
    } else if (!tags_ && IsAlbumContainer(type)) {
        QList<QPair<QString, QVariant>> rows;
        for (const auto& [id, name] : host_.WebAlbumsOf(node->data(0, kKeyRole).toInt()))
            rows.append({name, id});
        ShowContainer(Is("Web Album"), rows);
    } else if (host_.Modules().PhotoAlbum()) {
        if (tags_)
            host_.Modules().PhotoAlbum()->LoadTagPhotos(*photos_, node->data(0, kKeyRole).toString(), type);
        else
            host_.Modules().PhotoAlbum()->LoadPhotos(*photos_, node->data(0, kKeyRole).toInt(), type);
        ShowPhotos();
    }
    // container_ was cleared at the top and is set again by ShowContainer, so the caption agrees
    // with what acNextExecute will do.
    SetNextCaption(container_ ? Is("&Open") : Is("&Insert"));
}

void TfrmKibWizardInsertAlbumPicture::ShowContainer(const QString& caption,
                                                    const QList<QPair<QString, QVariant>>& rows) {
    container_ = true;
    tvContainer->clear();
    tvContainer->setHeaderLabels({caption});
    for (const auto& [name, key] : rows) {
        auto* item = new QTreeWidgetItem(tvContainer, {name});
        // For albums this is the id OpenContainerRow looks up. For tags it is the type, and
        // OpenContainerRow goes by the row's text instead.
        item->setData(0, kKeyRole, key);
        if (const TdmImages* images = host_.Modules().Images(); images && images->cximgl16x16.Count() > 0)
            item->setIcon(0, QIcon(QPixmap::fromImage(images->cximgl16x16.Image(0))));
    }
    // A current row lets Next open something without a click first.
    if (tvContainer->topLevelItemCount() > 0)
        tvContainer->setCurrentItem(tvContainer->topLevelItem(0));
    grid_->setCurrentWidget(tvContainer);
}

void TfrmKibWizardInsertAlbumPicture::ShowPhotos() {
    const QSignalBlocker block(cxgPhotos->selectionModel());
    cardModel_->Clear();
    grid_->setCurrentWidget(cxgPhotos);
    TClientDataSet& photos = *photos_;
    // The loop below relies on card n standing for row n of the dataset when it reads the image
    // type.
    QList<TKibPhotoCard> cards =
        TKibPhotoCardModel::CardsOf(photos, Is("CVKDP_ID"), Is("CVKDP_DESCRIPTION"),
                                    Is("CVKDP_NAME"), Is("CVKDP_THUMBNAIL"), Is("ThumbnailExt"));
    // A shortcut is marked as one.
    if (const int type = photos.FieldIndex(Is("CVKDP_IMAGE_TYPE")); type >= 0)
        for (int row = 0; row < cards.size(); ++row)
            if (photos.ValueAt(row, type).toInt() == 3)
                cards[row].Text += Is(" (shortcut)");
    cardModel_->SetCards(std::move(cards));
    // A focused card with none selected becomes the selection.
    if (cardModel_->rowCount() > 0)
        cxgPhotos->selectionModel()->setCurrentIndex(
            cardModel_->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Goes through the rows in order, so the ids come in the order shown and not in the order they
// were clicked.
QList<int32_t> TfrmKibWizardInsertAlbumPicture::SelectedPhotoIds() const {
    QList<int32_t> ids;
    for (int row = 0; row < cardModel_->rowCount(); ++row)
        if (cxgPhotos->selectionModel()->isRowSelected(row, {}))
            ids << cardModel_->Id(row);
    return ids;
}

// Opening a row means making its node current in the tree; the tree's signal then loads the
// content through RefreshChooser.
void TfrmKibWizardInsertAlbumPicture::OpenContainerRow() {
    QTreeWidgetItem* row = tvContainer->currentItem();
    if (!row)
        return;
    if (tags_)
        (void)FocusTag(15, row->text(0));
    else
        (void)FocusWebAlbum(row->data(0, kKeyRole).toInt());
}

// Type and name must both match, as tags of different types may share a name. On false the current
// node is unchanged; on true with a node that was already current, no signal follows.
bool TfrmKibWizardInsertAlbumPicture::FocusTag(int tagType, const QString& name) {
    for (QTreeWidgetItemIterator it(tvChooser); *it; ++it)
        if ((*it)->data(0, kTypeRole).toInt() == tagType &&
            (*it)->data(0, kKeyRole).toString() == name) {
            tvChooser->setCurrentItem(*it);
            return true;
        }
    return false;
}

// Makes the first node with this id current. An unknown id returns false and leaves the tree as it
// was.
bool TfrmKibWizardInsertAlbumPicture::FocusWebAlbum(int32_t albumId) {
    for (QTreeWidgetItemIterator it(tvChooser); *it; ++it)
        if ((*it)->data(0, kKeyRole).toInt() == albumId) {
            tvChooser->setCurrentItem(*it);
            return true;
        }
    return false;
}

void TfrmKibWizardInsertAlbumPicture::AcceptSelection() {
    // Covers a dataset that was closed, one without rows, and cards of which none is selected.
    if (!photos_->Active() || photos_->RecordCount() == 0 || SelectedPhotoIds().isEmpty()) {
        ShowInfoMessage(Is("Please select a photo to insert."), this);
        return;
    }
    // Kind 0 returns ids alone; kind 1 makes FillSelection add a web address for each.
    resultKind_ = tags_ ? 0 : 1;
    SetModalResult(mrOk);
}

void TfrmKibWizardInsertAlbumPicture::AddPhoto() {
    TfrmKibWizardAddPhoto wizard(host_, this);
    if (tags_) {
        QString tag;
        if (wizard.ExecuteForTag(tag) != mrOk)
            return;
        // A tag made in the wizard joins the tree.
        QTreeWidgetItem* node = tvChooser->currentItem();
        // Type and name are copied out first, because FillTagTree deletes the item they come from.
        const int type = node ? node->data(0, kTypeRole).toInt() : 0;
        const QString name = node ? node->data(0, kKeyRole).toString() : QString();
        FillTagTree();
        // A container was current before, so the root that FillTagTree has just selected is left
        // in place.
        if (!IsTagContainer(type))
            (void)FocusTag(type, name);
        // The fill raised no signal, so without this call the page would keep its old content when
        // the root stays current.
        RefreshChooser();
        return;
    }
    int32_t albumId = 0;
    int32_t photoId = 0;
    if (wizard.Execute(2, albumId, photoId) != mrOk)
        return;
    // The tree is rebuilt first so that an album made in the wizard can be found, and the refresh
    // loads its cards. The loop then selects the new photo; if it is not among the cards, the
    // first one stays selected.
    FillWebAlbumTree();
    (void)FocusWebAlbum(albumId);
    RefreshChooser();
    for (int row = 0; row < cardModel_->rowCount(); ++row)
        if (cardModel_->Id(row) == photoId)
            cxgPhotos->selectionModel()->setCurrentIndex(
                cardModel_->index(row, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TfrmKibWizardInsertAlbumPicture::SetUpWebAlbum() {
    host_.SetUpWebAlbum(this);
    // Asked again after the dialog: without a configured album the setup panel stays and the
    // chooser remains off.
    if (!host_.HasConfiguredWebAlbum())
        return;
    cxChooser->setEnabled(true);
    btnChooser->setEnabled(true);
    pnlSetup->hide();
    FillWebAlbumTree();
    RefreshChooser();
}

// ---- the preview download ----

void TfrmKibWizardInsertAlbumPicture::Preview() {
    QString url = edtUrl->text();
    QString message;
    const bool valid = CheckPictureUrl(url, message);
    edtUrl->setText(url);
    if (!valid) {
        if (!message.isEmpty())
            ShowInfoMessage(message, this);
        edtUrl->setFocus();
        return;
    }
    // Made on the first preview and kept for the later ones; when the host gives none, the preview
    // ends with an error.
    if (!downloads_)
        downloads_ = host_.NewDownloads();
    if (!downloads_) {
        ShowErrorMessage(Is("An unhandled error has occurred."), this);
        return;
    }
    // Has to be set before a report can arrive, since FormMessage ignores events while it is
    // false. It also turns Next into Stop.
    downloading_ = true;
    lblPercent->setText(Is("0%"));
    lblPercent->show();
    pbDownload->setValue(0);
    pbDownload->show();
    SetNextCaption(Is("&Stop"));
    edtUrl->setEnabled(false);
    btnPreview->setEnabled(false);
    if (preview_)
        preview_->Clear();
    // Earlier downloads no longer match from here on. If the counter goes from 3 to 4, this
    // download is stamped 4; a stop raises it to 5 and its late reports are dropped.
    const int mine = ++*generation_;
    // The callbacks capture this pointer, the number and the window handle but not the form, so
    // they touch no member from the download thread.
    const auto generation = generation_;
    const HWND window = Handle();
    // Emptied first so that the test after the call tells whether a new download has started.
    download_ = nullptr;
    // A text of its own: the box's text is freed inside Qt while the
    // download thread may still hold the address.
    const QString address(url.constData(), url.size());
    downloads_->DownloadKindOne(address, download_);
    if (!download_) {
        DownloadFailed(QString());
        return;
    }
    // Both run on the download thread; the window takes them by a send.
    download_->SetOnProgress([generation, mine, window](int32_t percent) {
        // Tested on the download thread before the send; FormMessage tests again, as the download
        // may be stopped in between.
        if (generation->load() != mine)
            return;
        TPreviewEvent event{mine, percent, {}};
        (void)SendMessage(window, WM_KIB_TASK_EVENT, kEventProgress,
                          reinterpret_cast<LPARAM>(&event));
    });
    download_->SetOnComplete(
        [generation, mine, window](const TVeyRoTaskStatusRec& status, const QString& file) {
            // A cancelled download says nothing: the page has already been reset by StopDownload.
            if (generation->load() != mine || status.Status == kRoTaskCancelled)
                return;
            // Any other end than finished counts as a failure here and carries the status message
            // for the user.
            const bool done = status.Status == kRoTaskFinished;
            TPreviewEvent event{mine, 100, done ? file : status.Message};
            (void)SendMessage(window, WM_KIB_TASK_EVENT, done ? kEventDone : kEventFailed,
                              reinterpret_cast<LPARAM>(&event));
        });
}

LRESULT TfrmKibWizardInsertAlbumPicture::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_KIB_TASK_EVENT || !lParam)
        return TfrmJovWizard::FormMessage(msg, wParam, lParam);
    // The event lies on the sending thread's stack. SendMessage waits until this method returns,
    // so it may be read here, but the pointer must not be kept.
    const auto& event = *reinterpret_cast<const TPreviewEvent*>(lParam);
    // A stopped download's late report changes nothing.
    if (event.Generation != generation_->load() || !downloading_)
        return 0;
    switch (wParam) {
        case kEventProgress:
            // Just "%1" is a placeholder and the last sign is plain text, so 40 reads "40%".
            lblPercent->setText(QStringLiteral("%1%").arg(event.Percent));
            pbDownload->setValue(event.Percent);
            break;
        case kEventDone:
            DownloadDone(event.Text);
            break;
        default:
            DownloadFailed(event.Text);
            break;
    }
    return 0;
}

// The common end of a download that is done, failed or stopped: it drops the task and gives the
// controls back.
void TfrmKibWizardInsertAlbumPicture::DownloadIdle() {
    downloading_ = false;
    download_ = nullptr;
    lblPercent->hide();
    pbDownload->hide();
    // On another page the button's caption belongs to that page and is left alone.
    if (GetPageIndex() == kPageUrl)
        SetNextCaption(Is("&Insert"));
    edtUrl->setEnabled(true);
    btnPreview->setEnabled(true);
}

void TfrmKibWizardInsertAlbumPicture::DownloadDone(const QString& file) {
    DownloadIdle();
    if (preview_)
        preview_->ShowFile(file);
}

void TfrmKibWizardInsertAlbumPicture::DownloadFailed(const QString& text) {
    // Comes before the message and the focus call, because a disabled box cannot take the focus.
    DownloadIdle();
    ShowErrorMessage(text.isEmpty() ? Is("An unhandled error has occurred.") : text, this);
    edtUrl->setFocus();
}

void TfrmKibWizardInsertAlbumPicture::StopDownload() {
    if (!downloading_)
        return;
    // Raised before the cancel, so a report sent while the task is ending is already out of date.
    ++*generation_;
    // Read now, since DownloadIdle drops download_. An id of 0 means there is no task to cancel.
    const int32_t id = download_ ? download_->GetTaskId() : 0;
    DownloadIdle();
    if (downloads_ && id != 0)
        (void)downloads_->Cancel(id);
}

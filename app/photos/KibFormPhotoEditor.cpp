/*
 * Shows one photo in an embedded viewer beside an editable pane of its properties and tags, under
 * a ribbon of commands. Open raises the window that already shows the photo or builds a new one,
 * and ShowPhoto then creates the data module, hooks the viewer's callbacks and loads picture and
 * fields. Navigate settles unsaved edits first, then moves to another row and reloads both. Two
 * flags steer saving: loaded_ mutes change signals while code fills the fields, and modified_
 * records that something was changed since.
 */
#include "KibFormPhotoEditor.h"

#include "DataSet.h"
#include "EskrowIntf.h"
#include "FbDatabase.h"
#include "JebRibbon.h"
#include "JovFileStorage.h"
#include "JovOptions.h"
#include "KibAppPathController.h"
#include "KibContextLabels.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPhotoEditor.h"
#include "KibDataStore.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "KibWaitCursor.h"
#include "KibWebAlbumAccount.h"
#include "VeyPhotoEditorIntf.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <vector>

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

constexpr const char* kDateFormat = "MM/dd/yyyy";

// Windows enter this list in their constructor and leave it in their destructor; the list does not
// own them.
std::vector<TfrmKibPhotoEditor*>& OpenWindows() {
    static std::vector<TfrmKibPhotoEditor*> windows;
    return windows;
}

// The position in this list is the number stored as the licence, so the order must not change:
// CC-By is stored as 1.
const char* const kLicences[] = {"All Rights Reserved", "CC-By",
                                 "CC-By-NoDerivatives", "CC-By-NonCommercial-NoDerivatives",
                                 "CC-By-NonCommercial", "CC-By-NonCommercial-ShareAlike",
                                 "CC-By-ShareAlike"};

// The store's date as the field shows it; empty for none.
QString DateText(const QVariant& value) {
    if (value.isNull())
        return {};
    // The value can arrive as a date, a date with time, ISO text or a number of days. Of text only
    // the first ten characters count, so 2019-03-05T10:20 gives 03/05/2019; a zero number or one
    // that IsNoDateTime reports gives an empty field.
    QDate date;
    if (value.metaType().id() == QMetaType::QDate)
        date = value.toDate();
    else if (value.metaType().id() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else if (value.metaType().id() == QMetaType::QString)
        date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    else if (const TDateTime days = value.toDouble(); !IsNoDateTime(days) && days != 0)
        date = QDateTimeFromDateTime(days).date();
    return date.isValid() ? date.toString(QString::fromLatin1(kDateFormat)) : QString();
}

QIcon IconOf(const QString& file) {
    return !file.isEmpty() && QFileInfo(file).isFile() ? QIcon(file) : QIcon();
}

}  // namespace

// Returns 1 when a window already shows the photo and is brought forward, 0 when a new one is
// made. The list is taken over only if it contains the photo; otherwise navigation depends on the
// data set alone.
int TfrmKibPhotoEditor::Open(IKibPhotoHost& host, int32_t photoId, int32_t flag,
                             const QList<int32_t>& list) {
    if (TfrmKibPhotoEditor* window = FindByPhoto(photoId)) {
        window->showNormal();
        window->raise();
        window->activateWindow();
        return 1;
    }
    auto* window = new TfrmKibPhotoEditor(host);
    if (list.contains(photoId))
        window->list_ = list;
    window->ShowPhoto(nullptr, photoId, flag, true);
    return 0;
}

TfrmKibPhotoEditor* TfrmKibPhotoEditor::FindByPhoto(int32_t photoId) {
    // loadedPhotoId_ is set by LoadPicture, so the match follows navigation: a window opened on
    // photo 5 and moved to photo 6 is found under 6 only.
    for (TfrmKibPhotoEditor* window : OpenWindows())
        if (window->loadedPhotoId_ == photoId)
            return window;
    return nullptr;
}

int TfrmKibPhotoEditor::OpenCount() {
    return int(OpenWindows().size());
}

TfrmKibPhotoEditor::TfrmKibPhotoEditor(IKibPhotoHost& host) : host_(host) {
    OpenWindows().push_back(this);
    setWindowTitle(S("Photo Editor - Tesmar Pennolo"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    if (KibAppPathController())
        viewerFolder_ = KibAppPathController()->GetPhotoViewerFolder();
    // ApplyEffect saves the shown picture into this folder, so it is created up front; without a
    // configured folder, one under the system's temp directory is used.
    if (viewerFolder_.isEmpty())
        viewerFolder_ = QDir::temp().filePath(S("PhotoViewer/"));
    QDir().mkpath(viewerFolder_);
    // view_ and photo_ stay null when nothing supplies them. The window still opens then, which is
    // why later code tests both before use.
    IPtr<IEskrow> eskrow;
    GetPhotoEditorTask(eskrow);
    if (eskrow)
        eskrow->GetPhotoEditor(view_.put());
    if (LannixRoot())
        LannixRoot()->GetPhoto(photo_.put());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ribbon_ = new TJebRibbon(this);
    ribbon_->ApplicationButton()->setText(S("File"));
    layout->addWidget(ribbon_);
    auto* textPanel = new QWidget(this);
    textPanel->setObjectName(S("pnlText"));
    textPanel->setFixedHeight(22);
    textPanel->setStyleSheet(
        S("#pnlText { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, "
          "stop:1 #e4e4e4); }"));
    label_ = KibContextLabels().AddLabel(textPanel);
    layout->addWidget(textPanel);
    auto* split = new QSplitter(this);
    editorPanel_ = new QWidget(split);
    editorPanel_->setObjectName(S("pnlEditor"));
    editorPanel_->setMinimumSize(200, 150);
    // Dragging the splitter resizes this panel without resizing the window, so resizeEvent alone
    // would miss it; eventFilter catches the panel's own resize and refits the viewer.
    editorPanel_->installEventFilter(this);
    pane_ = new QWidget(split);
    pane_->setObjectName(S("dxnbInformation"));
    split->addWidget(editorPanel_);
    split->addWidget(pane_);
    split->setStretchFactor(0, 1);
    layout->addWidget(split, 1);
    auto* status = new QStatusBar(this);
    for (QLabel*& panel : status_) {
        panel = new QLabel(status);
        status->addWidget(panel, 1);
    }
    layout->addWidget(status);

    BuildRibbon();
    BuildPane(pane_);
    acSavePhotoProperties->setEnabled(false);
    loaded_ = true;
    resize(1000, 700);
}

TfrmKibPhotoEditor::~TfrmKibPhotoEditor() {
    OpenWindows().erase(std::remove(OpenWindows().begin(), OpenWindows().end(), this),
                        OpenWindows().end());
    // The ribbon layout is stored only while the main window exists and is visible, in the same
    // file that ShowPhoto loads it from.
    if (QWidget* main = host_.Modules().ApplicationMain() && host_.Modules().ApplicationMain()->MainWindow
                            ? host_.Modules().ApplicationMain()->MainWindow()
                            : nullptr;
        main && main->isVisible() && JovFileStorage())
        ribbon_->SaveToIniFile(JovFileStorage()->GetFilePath(20));
    if (label_)
        KibContextLabels().RemoveLabel(label_);
    // Unregistering needs the viewer's handle, so it comes before the viewer is released.
    if (view_ && host_.Modules().ApplicationMain())
        host_.Modules().ApplicationMain()->UnregisterDialogWindow(
            {2, reinterpret_cast<HWND>(view_->GetViewHandle())});
    tags_.reset();
    effects_.reset();
    // The viewer sits inside editorPanel_, a child widget that Qt deletes only after this body has
    // run, so it is detached from the panel before the reference is dropped.
    if (view_)
        view_->SetParentControl(nullptr);
    view_.reset();
    photo_.reset();
}

void TfrmKibPhotoEditor::BuildRibbon() {
    // Creates the action, stores it in the member passed by reference, and returns it so that the
    // call can go straight into AddButton. The window is the parent and deletes the actions with
    // itself.
    const auto action = [this](QAction*& target, const QString& caption, auto run) {
        target = new QAction(caption, this);
        connect(target, &QAction::triggered, this, run);
        return target;
    };
    const int home = ribbon_->AddTab(S("rbtHome"), S("Home"));
    const int plugin = ribbon_->AddTab(S("rbtPlugin"), S("Plugin"));
    const int edit = ribbon_->AddTab(S("rbtEdit"), S("Edit"));
    ribbon_->SetTabVisible(edit, false);

    action(acSavePhotoProperties, S("Save"), [this] { (void)SaveProperties(); });
    acSavePhotoProperties->setShortcut(QKeySequence(S("Ctrl+S")));
    // A shortcut works only through a widget that holds its action, so adding the action to the
    // window keeps Ctrl+S independent of which ribbon tab is showing.
    addAction(acSavePhotoProperties);
    ribbon_->AddGroup(home, S("rbPhoto"), S("Photo"))->AddButton(acSavePhotoProperties, true);
    action(acShare, S("Share"), [this] { Share(); });
    ribbon_->AddGroup(home, S("rbPhotoSharing"), S("Photo Sharing"))->AddButton(acShare, true);
    (void)ribbon_->AddGroup(home, S("rbZoom"), S("Zoom"));

    TJebRibbonGroup* viewMode = ribbon_->AddGroup(home, S("rbViewMode"), S("View Mode"));
    auto* zoomMenu = new QMenu(this);
    zoomBar_ = new QSlider(Qt::Horizontal, zoomMenu);
    zoomBar_->setMinimumWidth(160);
    connect(zoomBar_, &QSlider::valueChanged, this, [this](int value) {
        if (view_)
            view_->SetZoom(value);
    });
    auto* zoomItem = new QWidgetAction(zoomMenu);
    zoomItem->setDefaultWidget(zoomBar_);
    zoomMenu->addAction(zoomItem);
    for (const int percent : {10, 25, 50, 75, 100, 150, 200, 500, 800}) {
        QAction* zoom = zoomMenu->addAction(S("%1%").arg(percent));
        connect(zoom, &QAction::triggered, this, [this, percent] {
            if (!view_)
                return;
            if (percent == 100) {
                view_->SetFitMode(false);
                return;
            }
            view_->SetZoom(percent);
            status_[1]->setText(S("Zoom %1 %").arg(percent));
        });
    }
    // The slider takes the last reported zoom each time the menu opens. Signals are blocked
    // because setValue would otherwise send valueChanged and make the viewer zoom again.
    connect(zoomMenu, &QMenu::aboutToShow, this, [this] {
        zoomMenuOpen_ = true;
        const QSignalBlocker block(zoomBar_);
        zoomBar_->setValue(zoomPercent_);
    });
    connect(zoomMenu, &QMenu::aboutToHide, this, [this] {
        // While the menu was open, the zoom callback left the view mode button alone, so the
        // button is brought up to date on closing.
        zoomMenuOpen_ = false;
        UpdateViewModeButton();
    });
    auto* zoomButton = new QToolButton(viewMode);
    zoomButton->setObjectName(S("btnZoom"));
    zoomButton->setText(S("Zoom"));
    zoomButton->setMenu(zoomMenu);
    zoomButton->setPopupMode(QToolButton::InstantPopup);
    viewMode->AddWidget(zoomButton);
    action(acViewMode, S("Best Fit"), [this] {
        if (view_)
            view_->SetFitMode(view_->GetViewMode() != kVeyViewModeBestFit);
    });
    viewModeButton_ = viewMode->AddButton(acViewMode, true);
    action(acBestFit, S("Best Fit"), [this] {
        if (view_)
            view_->SetFitMode(true);
    });
    acBestFit->setShortcut(QKeySequence(S("Ctrl+B")));
    action(acActualSize, S("Actual Size"), [this] {
        if (view_)
            view_->SetFitMode(false);
    });
    acActualSize->setShortcut(QKeySequence(S("Ctrl+A")));
    // These two have no ribbon button, so adding them to the window is what gives their shortcuts
    // a widget to work through.
    addAction(acBestFit);
    addAction(acActualSize);

    // The numbers are the kinds that Navigate and MoveInDataSet share: 0 next, 1 previous, 2
    // first, 3 last.
    TJebRibbonGroup* navigation = ribbon_->AddGroup(home, S("rbNavigation"), S("Navigation"));
    navigation->AddButton(action(acFirst, S("First Image"), [this] { Navigate(2); }));
    navigation->AddButton(action(acPrevious, S("Previous Image"), [this] { Navigate(1); }));
    navigation->AddButton(action(acNext, S("Next Image"), [this] { Navigate(0); }));
    navigation->AddButton(action(acLast, S("Last Image"), [this] { Navigate(3); }));
    TJebRibbonGroup* rotation = ribbon_->AddGroup(home, S("rbRotation"), S("Rotation"));
    rotation->AddButton(action(acRotateRight, S("Clockwise"),
                               [this] {
                                   if (view_)
                                       view_->RotateClockwise();
                               }),
                        true);
    rotation->AddButton(action(acRotateLeft, S("Counter-Clockwise"),
                               [this] {
                                   if (view_)
                                       view_->RotateCounterClockwise();
                               }),
                        true);

    action(acPluginOptions, S("Options"), [this] {
        TfrmJovOptions options(this);
        // The dialog lives on the stack, so it must not free itself on closing.
        options.SetFreeOnClose(false);
        (void)options.ShowPage(kOptionPagePlugin);
    });
    ribbon_->AddGroup(plugin, S("rbManage"), S("Manage"))->AddButton(acPluginOptions, true);
    editBar_ = ribbon_->AddGroup(plugin, S("rbEditEffects"), S("Edit"));

    action(acSaveAs, S("Save &Photo As..."), [this] { SaveAs(); });
    acSaveAs->setToolTip(S("Save Photo As..."));
    action(acTogglePropertiesBar, S("Hide Information Pane"), [this] {
        pane_->setVisible(!pane_->isVisible());
        acTogglePropertiesBar->setText(pane_->isVisible() ? S("Hide Information Pane")
                                                          : S("Show Information Pane"));
    });
    action(acRibbonShowHide, S("Minimize the Ribbon"), [this] {
        ribbon_->SetMinimized(!ribbon_->IsMinimized());
        acRibbonShowHide->setText(ribbon_->IsMinimized() ? S("Maximize the Ribbon")
                                                         : S("Minimize the Ribbon"));
    });
    for (QAction* quick :
         {acSavePhotoProperties, acSaveAs, acTogglePropertiesBar, acRibbonShowHide, acGoMainForm()})
        if (quick)
            ribbon_->QuickAccessBar()->addAction(quick);
    if (acGoMainForm()) {
        acGoMainForm()->setText(S("Show Pennolo"));
        acGoMainForm()->setToolTip(S("Show Pennolo"));
    }
    TJebRibbonBackstage* file = ribbon_->Backstage();
    for (QAction* command : {acSavePhotoProperties, acSaveAs, acTogglePropertiesBar})
        file->AddCommand(command);
    ribbon_->SetActiveTab(home);
}

void TfrmKibPhotoEditor::BuildPane(QWidget* pane) {
    auto* layout = new QVBoxLayout(pane);
    auto* properties = new QGroupBox(S("Properties"), pane);
    properties->setObjectName(S("dxnbgProperties"));
    auto* form = new QFormLayout(properties);
    edtName = new QLineEdit(properties);
    edtName->setObjectName(S("edtName"));
    edtDateTaken = new QLineEdit(properties);
    edtDateTaken->setObjectName(S("edtDateTaken"));
    edtDateTaken->setPlaceholderText(S("MM/DD/YYYY"));
    cbLocation = new QComboBox(properties);
    cbLocation->setObjectName(S("cbLocation"));
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(cbLocation, 1);
    acEditLocation = new QAction(S("&Edit Location..."), this);
    auto* locationButton = new QPushButton(S("Location Setup..."), properties);
    locationButton->setObjectName(S("btnLocationSetup"));
    connect(locationButton, &QPushButton::clicked, acEditLocation, &QAction::trigger);
    connect(acEditLocation, &QAction::triggered, this, [this] {
        host_.EditLocations(this);
        LoadLocations();
    });
    locationRow->addWidget(locationButton);
    edtDescription = new QLineEdit(properties);
    edtDescription->setObjectName(S("edtDescription"));
    mmoRemarks = new QPlainTextEdit(properties);
    mmoRemarks->setObjectName(S("mmoRemarks"));
    mmoRemarks->setMaximumHeight(80);
    cbLicense = new QComboBox(properties);
    cbLicense->setObjectName(S("cbLicense"));
    for (const char* licence : kLicences)
        cbLicense->addItem(S(licence));
    form->addRow(S("Photo Name:"), edtName);
    form->addRow(S("Date Taken:"), edtDateTaken);
    form->addRow(S("Location:"), locationRow);
    form->addRow(S("Description:"), edtDescription);
    form->addRow(S("Remarks:"), mmoRemarks);
    form->addRow(S("License:"), cbLicense);
    layout->addWidget(properties);

    auto* tagGroup = new QGroupBox(S("Tag"), pane);
    tagGroup->setObjectName(S("dxnbgTag"));
    auto* tagLayout = new QVBoxLayout(tagGroup);
    auto* addRow = new QHBoxLayout;
    edtTag = new QLineEdit(tagGroup);
    edtTag->setObjectName(S("edtTag"));
    auto* addButton = new QPushButton(S("Add"), tagGroup);
    addButton->setObjectName(S("btnAddTag"));
    addRow->addWidget(edtTag, 1);
    addRow->addWidget(addButton);
    tagLayout->addLayout(addRow);
    tags_ = host_.MakeTagPane(tagGroup);
    if (tags_) {
        tagLayout->addWidget(tags_->Widget(), 1);
        tags_->OnSelectionChanged = [this] { MarkModified(); };
    } else {
        tagGroup->setEnabled(false);
    }
    connect(addButton, &QPushButton::clicked, this, [this] { AddTypedTag(); });
    connect(edtTag, &QLineEdit::returnPressed, this, [this] { AddTypedTag(); });
    connect(edtTag, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (tags_)
            tags_->SetNameFilter(text);
    });
    layout->addWidget(tagGroup, 1);
    pane->setMinimumWidth(230);

    // textEdited is sent for typing but not for setText, so loading a photo does not trigger it.
    // The combo boxes and the remarks box also signal changes made by code, and for those
    // MarkModified relies on loaded_.
    connect(edtName, &QLineEdit::textEdited, this, [this] { MarkModified(); });
    connect(edtDateTaken, &QLineEdit::textEdited, this, [this] { MarkModified(); });
    connect(edtDateTaken, &QLineEdit::editingFinished, this, [this] { FillBlankDate(); });
    connect(edtDescription, &QLineEdit::textEdited, this, [this] { MarkModified(); });
    connect(mmoRemarks, &QPlainTextEdit::textChanged, this, [this] { MarkModified(); });
    connect(cbLocation, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
    connect(cbLicense, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
    LoadLocations();
}

void TfrmKibPhotoEditor::LoadLocations() {
    // The former flag is put back at the end instead of plain true, because BuildPane also calls
    // this while the window is still being built.
    const bool was = loaded_;
    loaded_ = false;
    const QVariant current = cbLocation->currentData();
    cbLocation->clear();
    // Index 0 is the blank entry without data, used when a photo has no location or its location
    // is not in the list.
    cbLocation->addItem(QString(), QVariant());
    try {
        TFbQuery query(StoreConnection());
        query.SetSQL(
            S("select cast(CVKDLC_ID as Integer), CVKDLC_LOCATION from JEB_VKD_LOCATION "
              "where CVKDLC_USE = 'Y' order by CVKDLC_LOCATION"));
        query.Open();
        for (; !query.Eof(); query.Next())
            cbLocation->addItem(query.Field(1).toString(), query.Field(0).toInt());
    } catch (const std::exception&) {
        // Without a store the list stays empty.
    }
    // findData returns -1 when the earlier choice is gone, for example after it was taken out of
    // use; max turns that into 0, the blank entry.
    cbLocation->setCurrentIndex(std::max(0, cbLocation->findData(current)));
    loaded_ = was;
}

TClientDataSet* TfrmKibPhotoEditor::PhotoSet() const {
    return data_ ? data_->PhotoSet() : nullptr;
}

void TfrmKibPhotoEditor::ShowPhoto(TClientDataSet* photos, int32_t photoId, int32_t /*flag*/,
                                   bool ownDataSet) {
    currentPhotoId_ = photoId;
    // photos is used only when ownDataSet is false; otherwise the photo is read by id into the
    // module's own set. This comes first because the navigation and property steps below reach the
    // data through PhotoSet.
    data_ = std::make_unique<TdmPhotoEditor>(host_.Modules(), ownDataSet, photoId, photos);
    if (view_) {
        view_->SetParentControl(editorPanel_);
        if (host_.Modules().ApplicationMain())
            (void)host_.Modules().ApplicationMain()->RegisterDialogWindow(
                {2, reinterpret_cast<HWND>(view_->GetViewHandle())});
        view_->SetOnZoomChanged([this](int32_t percent) {
            zoomPercent_ = percent;
            status_[1]->setText(S("%1%").arg(percent));
            if (!zoomMenuOpen_)
                UpdateViewModeButton();
        });
        // The viewer can ask to navigate too; it gets back the id now shown, which is the old one
        // if the move was refused.
        view_->SetOnNavigate([this](uint8_t kind, int32_t& id) {
            Navigate(kind);
            id = currentPhotoId_;
        });
        FitView();
    }
    if (JovFileStorage()) {
        const QString layout = JovFileStorage()->GetFilePath(20);
        if (QFileInfo::exists(layout))
            (void)ribbon_->LoadFromIniFile(layout);
    }
    acRibbonShowHide->setText(ribbon_->IsMinimized() ? S("Maximize the Ribbon")
                                                     : S("Minimize the Ribbon"));
    SetUpEffects();
    // A set with several photos must stand on the requested row, since LoadProperties reads
    // whichever row is current.
    if (TClientDataSet* set = PhotoSet(); set && set->Active())
        (void)set->Locate(S("CVKDP_ID"), photoId);
    UpdateNavigation();
    show();
    // Fitted again, because the panel gets its real size from the layout only when the window is
    // shown.
    FitView();
    // The picture goes first: LoadProperties takes the dimensions and type for the status bar from
    // the viewer.
    LoadPicture(currentPhotoId_);
    LoadProperties(currentPhotoId_);
}

void TfrmKibPhotoEditor::FitView() {
    // SetViewSize takes the height first, then the width.
    if (view_ && editorPanel_)
        view_->SetViewSize(editorPanel_->height(), editorPanel_->width());
}

void TfrmKibPhotoEditor::SetUpEffects() {
    effects_ = host_.MakeEffects();
    if (effects_)
        effects_->Load([this](const TKibPhotoEffectRec& effect) { AddEffectButton(effect); },
                       [this](const QStringList& failed) {
                           (void)ShowWarningMessage(
                               S("Failed to load the following plugins: \r\n\r\n%1")
                                   .arg(failed.join(S("\r\n"))),
                               this);
                       });
    // With no effect buttons the group would stand empty, so it is hidden.
    editBar_->setVisible(!editBar_->findChildren<QToolButton*>().isEmpty());
}

void TfrmKibPhotoEditor::AddEffectButton(const TKibPhotoEffectRec& effect) {
    auto* action = new QAction(IconOf(effect.LargeIcon.isEmpty() ? effect.Icon : effect.LargeIcon),
                               effect.Caption, this);
    action->setToolTip(effect.Hint);
    action->setData(effect.Index);
    connect(action, &QAction::triggered, this,
            [this, index = effect.Index] { ApplyEffect(index); });
    // An effect without a group gets its own button; effects with the same GroupId share one
    // drop-down menu, looked up in groups_.
    if (effect.GroupId.isEmpty()) {
        QToolButton* button = editBar_->AddButton(action, effect.Flag1 != 0);
        if (effect.Flag1 == 0 && effect.Flag2 == 0)
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return;
    }
    QMenu* menu = groups_.value(effect.GroupId);
    if (!menu) {
        // The group's look comes from its first effect.
        menu = new QMenu(this);
        menu->setObjectName(effect.GroupId);
        groups_.insert(effect.GroupId, menu);
        auto* group = new QAction(
            IconOf(effect.GroupLargeIcon.isEmpty() ? effect.GroupIcon : effect.GroupLargeIcon),
            effect.GroupCaption, this);
        group->setToolTip(effect.GroupHint);
        group->setMenu(menu);
        QToolButton* button = editBar_->AddButton(group, effect.Flag1 != 0);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    menu->addAction(action);
}

void TfrmKibPhotoEditor::ApplyEffect(int32_t index) {
    if (!view_ || !effects_)
        return;
    // The shown picture goes to the effect, so effects build on each other.
    QString file;
    // SavePicture writes the shown picture into viewerFolder_ and hands back its path in file. If
    // it fails there is nothing for the effect to work on, and the picture stays as it is.
    if (!view_->SavePicture(viewerFolder_, QString(), file, QString()))
        return;
    TVeyEditorPhotoInfoRec info;
    view_->GetPhotoInfo(info);
    QString result;
    {
        TKibWaitCursor wait;
        result = effects_->Apply(index, file, info.Height, info.Width).trimmed();
    }
    // An empty result means there is no new picture to load, so the shown one stays.
    if (!result.isEmpty())
        view_->LoadFromFile(result);
    UpdateViewModeButton();
}

void TfrmKibPhotoEditor::LoadPicture(int32_t photoId) {
    // Set even without a viewer, since FindByPhoto identifies windows by it.
    loadedPhotoId_ = photoId;
    if (!view_)
        return;
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    if (photo_) {
        TJovExecResultRec result;
        photo_->LoadPhotoPicture(photoId, &stream, result);
    }
    // Writing leaves the position at the end, so the stream is rewound for the viewer to read from
    // the start.
    stream.seek(0);
    view_->LoadFromStream(&stream);
    int32_t low = 10;
    int32_t high = 800;
    view_->GetZoomRange(low, high);
    // setRange pulls the slider's value into the new range, for example from 5 up to a lower limit
    // of 10; blocking the signals keeps that from zooming the viewer.
    const QSignalBlocker block(zoomBar_);
    zoomBar_->setRange(low, high);
    UpdateViewModeButton();
}

void TfrmKibPhotoEditor::UpdateViewModeButton() {
    if (!view_)
        return;
    switch (view_->GetViewMode()) {
        case kVeyViewModeZoom: {
            TVeyEditorPhotoInfoRec info;
            view_->GetPhotoInfo(info);
            // The button is disabled if the picture is no larger than the panel in either
            // direction: 600 x 400 fits a panel of 800 x 500, while 900 x 400 does not.
            const bool fits =
                editorPanel_->height() >= info.Height && editorPanel_->width() >= info.Width;
            acViewMode->setText(fits ? S("Actual Size") : S("Best Fit"));
            acViewMode->setEnabled(!fits);
            break;
        }
        case kVeyViewModeBestFit:
            acViewMode->setText(S("Actual Size"));
            acViewMode->setEnabled(true);
            break;
        default:
            acViewMode->setText(S("Best Fit"));
            acViewMode->setEnabled(true);
            break;
    }
}

void TfrmKibPhotoEditor::LoadProperties(int32_t photoId) {
    // setCurrentIndex and setPlainText send change signals, so loaded_ stays false until the last
    // field is filled; otherwise merely showing a photo would mark it as changed.
    loaded_ = false;
    modified_ = false;
    TClientDataSet* set = PhotoSet();
    if (set && set->Active() && !set->IsEmpty()) {
        edtName->setText(set->FieldValue(S("CVKDP_NAME")).toString());
        edtDateTaken->setText(DateText(set->FieldValue(S("CVKDP_DATE_TAKEN"))));
        const QVariant location = set->FieldValue(S("CVKDP_CVKDL_ID"));
        cbLocation->setCurrentIndex(
            location.isNull() ? 0 : std::max(0, cbLocation->findData(location.toInt())));
        edtDescription->setText(set->FieldValue(S("CVKDP_DESCRIPTION")).toString());
        mmoRemarks->setPlainText(set->FieldValue(S("CVKDP_COMMENT")).toString());
        // Kept within the seven entries: a null licence reads as 0, All Rights Reserved, and a
        // stored 9 would select index 6.
        cbLicense->setCurrentIndex(std::clamp(set->FieldValue(S("CVKDP_LICENSE")).toInt(), 0, 6));
    }
    if (view_) {
        TVeyEditorPhotoInfoRec info;
        view_->GetPhotoInfo(info);
        status_[0]->setText(
            S("Dimensions: %1 x %2  Type: %3").arg(info.Width).arg(info.Height).arg(info.Type));
    }
    // Selecting the tags may reach MarkModified through OnSelectionChanged, so this too must come
    // before loaded_ turns true.
    if (tags_ && photo_) {
        TVeyTagInfoArray tags;
        photo_->GetPhotoTags(photoId, tags);
        tags_->SetSelectedTags(tags);
    }
    acSavePhotoProperties->setEnabled(false);
    loaded_ = true;
}

void TfrmKibPhotoEditor::MarkModified() {
    if (!loaded_)
        return;
    modified_ = true;
    acSavePhotoProperties->setEnabled(true);
}

void TfrmKibPhotoEditor::FillBlankDate() {
    // Runs when the date field is left and again before saving, so a blank date becomes today's.
    // setText does not send textEdited, so this alone does not mark the photo as changed.
    if (!edtDateTaken->text().trimmed().isEmpty())
        return;
    edtDateTaken->setText(QDate::currentDate().toString(S(kDateFormat)));
}

// Returns true only if the save call ended without an exception. A blank name or description moves
// the focus to its field and returns false, which also stops the Navigate or closeEvent that asked
// for the save through AskSaveChanges.
bool TfrmKibPhotoEditor::SaveProperties() {
    const QString name = edtName->text().trimmed();
    if (name.isEmpty()) {
        ShowInfoMessage(S("Photo name cannot be empty. Please enter a proper photo name."), this);
        edtName->setFocus();
        return false;
    }
    FillBlankDate();
    const QDate date = QDate::fromString(edtDateTaken->text().trimmed(), S(kDateFormat));
    const QString description = edtDescription->text().trimmed();
    if (description.isEmpty()) {
        ShowInfoMessage(
            S("Photo description cannot be empty. Please enter a proper photo description."), this);
        edtDescription->setFocus();
        return false;
    }
    TClientDataSet* set = PhotoSet();
    if (!set || !host_.Modules().PhotoAlbum())
        return false;
    const TDateTime taken =
        date.isValid() ? EncodeDateTime(date.year(), date.month(), date.day()) : Date();
    try {
        host_.Modules().PhotoAlbum()->SavePhotoProperties(
            *set, name, tags_ ? tags_->SelectedTags() : TVeyTagInfoArray(), currentPhotoId_,
            cbLocation->currentData().toInt(), uint8_t(cbLicense->currentIndex()), taken,
            mmoRemarks->toPlainText(), description);
    } catch (const std::exception& error) {
        // modified_ stays true after a failed save, so the user is asked again before the edits
        // are dropped.
        ShowErrorMessage(QString::fromUtf8(error.what()), this);
        return false;
    }
    modified_ = false;
    acSavePhotoProperties->setEnabled(false);
    return true;
}

bool TfrmKibPhotoEditor::AskSaveChanges() {
    if (!modified_)
        return true;
    // The answers are the Windows dialog codes, 6 for Yes and 7 for No. Yes counts as settled only
    // if the save succeeds, No clears the changed mark and lets the caller go on, and any other
    // answer, such as Cancel, stops the caller.
    switch (AskYesNoCancel(S("You have made changes to current picture's properties. Do you "
                             "want to save?"),
                           1, this)) {
        case 6:
            return SaveProperties();
        case 7:
            modified_ = false;
            acSavePhotoProperties->setEnabled(false);
            return true;
        default:
            return false;
    }
}

int32_t TfrmKibPhotoEditor::MoveInDataSet(uint8_t kind) {
    if (!list_.isEmpty()) {
        // The list's ids, each photo read again into the window's own row.
        const int count = int(list_.size());
        // With three ids, next from index 2 gives (2 + 1) % 3 = 0, and previous from index 0 gives
        // (0 + 3 - 1) % 3 = 2; adding count keeps the left side from going negative. An id that is
        // not in the list gives -1, which is treated as index 0.
        int at = std::max(0, int(list_.indexOf(currentPhotoId_)));
        at = kind == 0   ? (at + 1) % count
             : kind == 1 ? (at + count - 1) % count
             : kind == 2 ? 0
                         : count - 1;
        data_->LoadPhoto(list_[at]);
        return list_[at];
    }
    // Without rows to move through, the current id is returned and Navigate reloads the same
    // photo.
    TClientDataSet* set = PhotoSet();
    if (!set || !set->Active() || set->IsEmpty())
        return currentPhotoId_;
    switch (kind) {
        case 0:
            set->Next();
            if (set->Eof())
                set->First();
            break;
        case 1:
            // Going back from the first row wraps to the last. The row number is tested before the
            // move, whereas the forward case above moves first and then looks at Eof.
            if (set->RecNo() <= 1)
                set->Last();
            else
                set->Prior();
            break;
        case 2:
            set->First();
            break;
        default:
            set->Last();
            break;
    }
    return set->FieldValue(S("CVKDP_ID")).toInt();
}

void TfrmKibPhotoEditor::UpdateNavigation() {
    TClientDataSet* set = PhotoSet();
    // A window opened with a list holds just one row in its data set, so the length of list_ is
    // checked as well.
    const bool several = list_.size() > 1 || (set && set->Active() && set->RecordCount() > 1);
    for (QAction* move : {acFirst, acPrevious, acNext, acLast})
        move->setEnabled(several);
}

void TfrmKibPhotoEditor::Navigate(uint8_t kind) {
    // Indexed by kind, so the order must match MoveInDataSet. Testing the action here applies its
    // disabled state to the paging keys and the viewer's requests too, not just to the buttons.
    const QAction* move[] = {acNext, acPrevious, acFirst, acLast};
    if (kind > 3 || !move[kind]->isEnabled())
        return;
    TKibWaitCursor wait;
    // Asked before currentPhotoId_ and the row change, because SaveProperties writes to the photo
    // they stand for. Cancel or a failed save leaves the window on the present photo.
    if (!AskSaveChanges())
        return;
    currentPhotoId_ = MoveInDataSet(kind);
    LoadPicture(currentPhotoId_);
    LoadProperties(currentPhotoId_);
}

void TfrmKibPhotoEditor::SaveAs() {
    if (!view_)
        return;
    const QString folder =
        KibAppPathController() ? KibAppPathController()->GetPicturesFolder() : QDir::homePath();
    // The name passed on comes from the name field with its last extension cut off: beach.old.jpg
    // gives beach.old.
    QString file;
    (void)view_->SavePicture(folder, QFileInfo(edtName->text()).completeBaseName(), file,
                             S("Save As"));
}

void TfrmKibPhotoEditor::Share() {
    // The host gets only the photo's id, so edits must be saved before sharing; a failed save or
    // no web album account ends the attempt.
    if (!SaveProperties())
        return;
    if (!EnsureWebAlbumAccount(host_, this))
        return;
    TKibWaitCursor wait;
    host_.SharePhotos({currentPhotoId_}, this);
}

void TfrmKibPhotoEditor::AddTypedTag() {
    const QString name = edtTag->text().trimmed();
    if (name.isEmpty()) {
        ShowInfoMessage(S("Please enter your %1.").arg(S("Tag Name")), this);
        edtTag->setFocus();
        edtTag->selectAll();
        return;
    }
    if (tags_)
        tags_->AddTag(name);
    // Clearing the field also sends textChanged, which passes the now empty text to the tag pane
    // as its name filter.
    edtTag->clear();
    edtTag->setFocus();
}

QString TfrmKibPhotoEditor::StatusText(int panel) const {
    // Valid panels are 0 and 1; other numbers give an empty string instead of reading outside
    // status_.
    return panel >= 0 && panel < 2 ? status_[panel]->text() : QString();
}

void TfrmKibPhotoEditor::closeEvent(QCloseEvent* event) {
    // Only a close by the user asks about unsaved changes; other closes go ahead without a
    // question. An ignored event leaves the window open.
    if (IsClosedByUser() && !AskSaveChanges()) {
        event->ignore();
        return;
    }
    TfrmTask::closeEvent(event);
}

void TfrmKibPhotoEditor::keyPressEvent(QKeyEvent* event) {
    // Paging keys move between photos unless a text field has them.
    QWidget* focus = focusWidget();
    // focus may be null; qobject_cast then gives null as well, and the keys move between photos.
    const bool typing = qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
    if (!typing && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_PageUp:
                Navigate(1);
                return;
            case Qt::Key_PageDown:
            case Qt::Key_Space:
                Navigate(0);
                return;
            case Qt::Key_Home:
                Navigate(2);
                return;
            case Qt::Key_End:
                Navigate(3);
                return;
            default:
                break;
        }
    }
    TfrmTask::keyPressEvent(event);
}

void TfrmKibPhotoEditor::resizeEvent(QResizeEvent* event) {
    TfrmTask::resizeEvent(event);
    FitView();
}

bool TfrmKibPhotoEditor::eventFilter(QObject* watched, QEvent* event) {
    // The button is refreshed along with the viewer's size because its state depends on whether
    // the picture fits the panel. The event is not consumed here but goes on to the base class.
    if (watched == editorPanel_ && event->type() == QEvent::Resize) {
        FitView();
        UpdateViewModeButton();
    }
    return TfrmTask::eventFilter(watched, event);
}

/*
 * Runs the navigation side of the photo area: three controllers, for local albums, web albums and
 * tags, each own a tree and feed one shared data pane. A focus change in the active view's tree
 * sets the pane's mode, loads the shared photo dataset, tells the pane what to show and then
 * raises DoFocusChanged. Controllers reach the pane through the global module, so the pane steps
 * fall away while none is installed. Navigation reloads detach the tree's focus callback first, so
 * that a refreshed tree does not load photos by itself.
 */
#include "JovMyPhotos.h"

#include "DataSet.h"
#include "IKibPhotoModules.h"
#include "IKibWebAlbumSetup.h"
#include "IniFile.h"
#include "JovFileStorage.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPhotoTag.h"
#include "KibFrameLocalAlbum.h"
#include "KibFrameMyPhoto.h"
#include "KibFrameOnlineAlbum.h"
#include "KibFramePhotoTag.h"
#include "KibLibDlg.h"
#include "VeyBlogManagerRecords.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QWidget>

namespace {

std::unique_ptr<TJovMyPhotos> gMyPhotos;

// Indexed by view kind; the names go to the empty frames used when a data module is missing.
const char* const kPhotoFrames[] = {"framLocalAlbum", "framWebAlbum", "framPhotoTag"};

QString Str(const char* text) {
    return QString::fromLatin1(text);
}

bool IsAccountType(uint8_t type) {
    return type == 3 || (type >= 7 && type <= 11);
}

}  // namespace

// Gives fallback both when there is no file storage and when the view has no stored entry. The
// callers choose it: -1 for web albums, 1 for local ones.
int32_t ReadLastFocusedAlbum(const QString& view, int32_t fallback) {
    if (!JovFileStorage())
        return fallback;
    TIniFile ini(JovFileStorage()->GetFilePath(9));
    return ini.ReadInteger(view, Str("LastFocusedAlbum"), fallback);
}

void WriteLastFocusedAlbum(const QString& view, int32_t album) {
    if (!JovFileStorage())
        return;
    TIniFile ini(JovFileStorage()->GetFilePath(9));
    (void)ini.WriteInteger(view, Str("LastFocusedAlbum"), album);
}

TJovPhotoViewController::TJovPhotoViewController(uint16_t kind, IKibPhotoModules& modules)
    : TJovModuleViewController(kind), modules_(modules) {}

// The tree that a derived view keeps in tree_ is the control deleted here. Derived destructors run
// earlier and can therefore still read the focused album from it. The actions are made without a
// parent object, so they are freed here as well.
TJovPhotoViewController::~TJovPhotoViewController() {
    for (QAction* action : actions_)
        delete action;
    delete NavigationDisplay()->GetControl();
}

// The tag is stored as the action's data and is the key that Action looks up. An empty run is
// allowed; the web album view connects its handlers afterwards. The returned pointer stays owned
// by the controller.
QAction* TJovPhotoViewController::AddAction(int tag, std::function<void()> run) {
    auto* action = new QAction;
    action->setData(tag);
    QObject::connect(action, &QAction::triggered, [run = std::move(run)] {
        if (run)
            run();
    });
    actions_.push_back(action);
    return action;
}

// Null for a tag that was not added, as in a view built without its data module. UpdateCommands
// and SelectTag use the result unchecked, so they may run only once the tree and its actions
// exist.
QAction* TJovPhotoViewController::Action(int tag) const {
    for (QAction* action : actions_)
        if (action->data().toInt() == tag)
            return action;
    return nullptr;
}

void TJovPhotoViewController::Activate() {
    if (JovMyPhotos())
        JovMyPhotos()->SetActiveView(this);
}

TframMyPhoto* TJovPhotoViewController::Pane() const {
    return JovMyPhotos() ? JovMyPhotos()->DataPane() : nullptr;
}

int32_t TJovPhotoViewController::GetCurrentId() {
    return Pane() ? Pane()->GetFocusedRecordIndex() : -1;
}

// The views share one photo dataset, so this counts whatever was loaded last, by this view or
// another.
int TJovPhotoViewController::GetItemCount() {
    return modules_.PhotoAlbum() && modules_.PhotoAlbum()->PhotoAlbum().Active()
               ? modules_.PhotoAlbum()->PhotoAlbum().RecordCount()
               : 0;
}

void TJovPhotoViewController::ShowAlbumItems(intptr_t album) {
    shownAlbum_ = album;
    DoFocusChanged();
}

void TJovPhotoViewController::FocusFirstCard() {
    if (Pane())
        Pane()->SelectFirstIfNone();
}

// Web albums.

TJovPhotoWebAlbumViewController::TJovPhotoWebAlbumViewController(IKibPhotoModules& modules,
                                                                 IKibWebAlbumSetup& setup)
    : TJovPhotoViewController(1, modules), setup_(setup) {
    // Without the module the view gets an empty frame, no tree and no actions; the other methods
    // recognize this state by testing tree_.
    if (!modules_.ImageUploadMethod()) {
        NavigationDisplay()->SetControl(NewEmptyNamedFrame(Str(kPhotoFrames[1])));
        return;
    }
    tree_ = new TframOnlineAlbum(nullptr, 0);
    tree_->SetListKind(1);
    NavigationDisplay()->SetControl(tree_);
    // An inactive view's tree can move its focus too; reacting then would replace the photos the
    // active view is showing. ApplySelection catches up once the view is activated.
    tree_->OnFocusedAlbumChanged = [this](int32_t id, uint8_t type) {
        if (Active())
            SelectWebAlbum(id, type);
    };
    tree_->OnAlbumContextPopup = [this](uint8_t type, int x, int y) {
        if (ContextMenuRequested)
            ContextMenuRequested(type, x, y);
    };
    tree_->OnAlbumOpen = [&modules = modules_](const TVeySelectedAlbumRec& album) {
        if ((album.AlbumType >= 4 && album.AlbumType <= 6) || album.AlbumType == 11)
            if (modules.ApplicationMain())
                modules.ApplicationMain()->ShellOpen(album.Permalink, false);
    };
    // The tree's own delete request obeys the command's enabled state, so a node for which the
    // command is disabled is left alone.
    tree_->OnAlbumDelete = [this](const TVeySelectedAlbumRec&) {
        if (Action(2) && Action(2)->isEnabled())
            DeleteWebAlbum();
    };
    for (const int tag : {6, 0, 1, 2, 5, 3, 4})
        (void)AddAction(tag, nullptr);
    QObject::connect(Action(0), &QAction::triggered, [this] { setup_.AddWebAlbumAccount(); });
    QObject::connect(Action(1), &QAction::triggered, [this] {
        TVeySelectedAlbumRec album;
        tree_->GetFocusedAlbum(album);
        if (album.AlbumType == 3)
            setup_.ConfigureWebAlbumAccount(album.Id);
        else if (album.AlbumType == 7)
            setup_.ConfigureOnlineStorage(album.Id);
    });
    QObject::connect(Action(3), &QAction::triggered, [this] {
        TVeySelectedAlbumRec album;
        tree_->GetFocusedAlbum(album);
        const int32_t account = album.AlbumType == 3                           ? album.Id
                                : album.AlbumType >= 4 && album.AlbumType <= 6 ? album.Pid
                                                                               : 0;
        if (account != 0)
            setup_.RefreshWebAlbumAccount(account);
    });
    QObject::connect(Action(2), &QAction::triggered, [this] { DeleteWebAlbum(); });
    QObject::connect(Action(4), &QAction::triggered, [this] {
        TVeySelectedAlbumRec album;
        tree_->GetFocusedAlbum(album);
        if (modules_.ApplicationMain())
            modules_.ApplicationMain()->CopyToClipboard(album.Permalink);
    });
    QObject::connect(Action(5), &QAction::triggered, [this] {
        TVeySelectedAlbumRec album;
        tree_->GetFocusedAlbum(album);
        if (modules_.ApplicationMain())
            modules_.ApplicationMain()->ShellOpen(album.Permalink, false);
    });
    Action(6)->setEnabled(false);
    UpdateCommands();
}

TJovPhotoWebAlbumViewController::~TJovPhotoWebAlbumViewController() {
    if (!tree_)
        return;
    TVeySelectedAlbumRec album;
    tree_->GetFocusedAlbum(album);
    WriteLastFocusedAlbum(Str("WebAlbumView"), album.Id);
}

void TJovPhotoWebAlbumViewController::RefreshNavigation() {
    if (tree_)
        tree_->FullExpand();
}

void TJovPhotoWebAlbumViewController::PrepareNavigation() {
    if (tree_)
        tree_->FullCollapse();
}

// Activates first, so that the other views' trees are silenced before this one fills the pane.
// Without a tree the listeners are still told.
void TJovPhotoWebAlbumViewController::ApplySelection() {
    Activate();
    if (!tree_) {
        DoFocusChanged();
        return;
    }
    TVeySelectedAlbumRec album;
    tree_->GetFocusedAlbum(album);
    SelectWebAlbum(album.Id, album.AlbumType);
}

// The dataset is loaded before ShowWebAlbum so that the pane works on the new album's records, and
// the first card comes last, when there are records to select. Without a pane or photo module,
// commands and listeners are still updated.
void TJovPhotoWebAlbumViewController::SelectWebAlbum(int32_t albumId, uint8_t albumType) {
    shownAlbum_ = albumId;
    if (Pane() && modules_.PhotoAlbum()) {
        Pane()->WebMode = true;
        modules_.PhotoAlbum()->LoadPhotos(modules_.PhotoAlbum()->PhotoAlbum(), albumId, albumType);
        Pane()->ShowWebAlbum(albumId, albumType);
        FocusFirstCard();
    }
    UpdateCommands();
    DoFocusChanged();
}

void TJovPhotoWebAlbumViewController::UpdateCommands() {
    TVeySelectedAlbumRec album;
    if (tree_)
        tree_->GetFocusedAlbum(album);
    const uint8_t type = tree_ ? tree_->GetFocusedAlbumType() : 0;
    for (const int tag : {1, 2, 3})
        Action(tag)->setEnabled(IsAccountType(type));
    // Without an address there is nothing to copy or open.
    for (const int tag : {4, 5})
        Action(tag)->setEnabled(!album.Permalink.isEmpty());
}

void TJovPhotoWebAlbumViewController::ReloadNavigation() {
    if (!tree_)
        return;
    // Detached while the remembered album is selected, so that this does not load photos through
    // SelectWebAlbum. UpdateCommands is then called by hand, because the callback would have done
    // it.
    const auto keep = std::exchange(tree_->OnFocusedAlbumChanged, nullptr);
    tree_->BeginUpdate();
    tree_->SelectAlbumById(ReadLastFocusedAlbum(Str("WebAlbumView"), -1));
    tree_->EndUpdate();
    tree_->OnFocusedAlbumChanged = keep;
    UpdateCommands();
}

void TJovPhotoWebAlbumViewController::ReloadData() {
    if (!tree_)
        return;
    // Rereading the data can move the tree's focus, which must not load photos halfway through.
    // The former selection is not restored here; DeleteWebAlbum picks its own node afterwards.
    const auto keep = std::exchange(tree_->OnFocusedAlbumChanged, nullptr);
    tree_->BeginUpdate();
    if (modules_.ImageUploadMethod())
        modules_.ImageUploadMethod()->Reload();
    tree_->EndUpdate();
    tree_->FullExpand();
    tree_->OnFocusedAlbumChanged = keep;
    UpdateCommands();
}

void TJovPhotoWebAlbumViewController::ShowAlbumItems(intptr_t album) {
    shownAlbum_ = album;
    // The focus callback stays attached here: in the active view, a focus change the tree reports
    // goes on to load the album's photos.
    if (tree_) {
        tree_->BeginUpdate();
        tree_->SelectAlbumById(static_cast<int32_t>(album));
        tree_->EndUpdate();
    }
    DoFocusChanged();
}

// The neighbour is looked up before ReloadData, which replaces the nodes the answer depends on.
// The next sibling is preferred, then the previous one, then NoNodeId. It is selected after the
// reload, when the focus callback is attached again and can load its photos. If RemoveWebAlbum
// answers false, the selection stays as it is.
void TJovPhotoWebAlbumViewController::DeleteWebAlbum() {
    if (!tree_ || !modules_.ImageUploadMethod())
        return;
    TVeySelectedAlbumRec album;
    tree_->GetFocusedAlbum(album);
    if (!modules_.ImageUploadMethod()->RemoveWebAlbum(album.Id, album.Name, album.AlbumType))
        return;
    // The tree answers 0 where there is no sibling.
    int32_t next = tree_->GetNextSiblingId();
    if (next == 0)
        next = tree_->GetPrevSiblingId();
    if (next == 0)
        next = TframOnlineAlbum::NoNodeId();
    ReloadData();
    tree_->SelectAlbumById(next);
    UpdateCommands();
}

// Photo tags.

TJovPhotoTagViewController::TJovPhotoTagViewController(IKibPhotoModules& modules)
    : TJovPhotoViewController(2, modules) {
    if (!modules_.PhotoTag()) {
        NavigationDisplay()->SetControl(NewEmptyNamedFrame(Str(kPhotoFrames[2])));
        return;
    }
    tree_ = new TframPhotoTag(nullptr, true);
    tree_->SetShowRoot(true);
    tree_->SetShowHeaders(false);
    tree_->SetShowDeleteColumn(false);
    tree_->SetShowSelection(false);
    tree_->SetTypeMask(0);
    tree_->BindFields();
    NavigationDisplay()->SetControl(tree_);
    tree_->OnFocusedChanged = [this](const QString& name, int type) {
        if (Active())
            SelectTag(static_cast<uint8_t>(type), name);
    };
    tree_->OnRecordsDropped = [this](int32_t id, const QString& name, bool special) {
        OnPhotosDropped(id, name, special);
    };
    (void)AddAction(0, [this] { tree_->AskAndAddTag(); });
    (void)AddAction(1, [this] { tree_->DeleteFocusedTag(); });
}

void TJovPhotoTagViewController::RefreshNavigation() {
    if (tree_)
        tree_->FullExpand();
}

void TJovPhotoTagViewController::PrepareNavigation() {}

void TJovPhotoTagViewController::ApplySelection() {
    Activate();
    if (!tree_) {
        DoFocusChanged();
        return;
    }
    SelectTag(static_cast<uint8_t>(tree_->GetFocusedType()), tree_->GetFocusedName());
}

void TJovPhotoTagViewController::SelectTag(uint8_t tagType, const QString& tagName) {
    if (Pane() && modules_.PhotoAlbum()) {
        Pane()->WebMode = false;
        // Types 0 and 14 are tag roots rather than tags, so no photos are loaded for them and the
        // dataset keeps its last content. ShowTag is still told of them.
        if (tagType != 0 && tagType != 14)
            modules_.PhotoAlbum()->LoadTagPhotos(modules_.PhotoAlbum()->PhotoAlbum(), tagName, tagType);
        Pane()->ShowTag(tagType, tagName);
        FocusFirstCard();
    }
    Action(0)->setEnabled(true);
    // Deleting is offered for tags of type 15 alone; roots and other types leave the command
    // disabled.
    Action(1)->setEnabled(tagType == 15);
    DoFocusChanged();
}

void TJovPhotoTagViewController::ReloadNavigation() {
    if (!tree_)
        return;
    const auto keep = std::exchange(tree_->OnFocusedChanged, nullptr);
    tree_->Refresh();
    tree_->OnFocusedChanged = keep;
}

void TJovPhotoTagViewController::FocusTag(const QString& tagName, int tagType) {
    if (tree_)
        tree_->FocusTag(tagType, tagName);
}

// After the tag is stored, ApplySelection activates this view and loads the focused tag again.
// That tag, not the drop target, decides what the pane shows.
void TJovPhotoTagViewController::OnPhotosDropped(int32_t photoId, const QString& tagName,
                                                 bool special) {
    if (!modules_.PhotoAlbum())
        return;
    modules_.PhotoAlbum()->SetPhotoTag(photoId, tagName, special ? 1 : 0);
    ApplySelection();
}

// Local albums.

TJovPhotoLocalAlbumViewController::TJovPhotoLocalAlbumViewController(IKibPhotoModules& modules)
    : TJovPhotoViewController(0, modules) {
    if (!modules_.PhotoAlbum()) {
        NavigationDisplay()->SetControl(NewEmptyNamedFrame(Str(kPhotoFrames[0])));
        return;
    }
    tree_ = new TframLocalAlbum(modules_);
    NavigationDisplay()->SetControl(tree_);
    tree_->OnAlbumFocused = [this](int32_t id) {
        if (Active())
            SelectAlbum(id);
    };
    tree_->OnAlbumContextMenu = [this](int type, int x, int y) {
        if (ContextMenuRequested)
            ContextMenuRequested(type, x, y);
    };
    // Album commands come with the local album view.
    for (const int tag : {0, 1, 2})
        AddAction(tag, nullptr)->setEnabled(false);
}

TJovPhotoLocalAlbumViewController::~TJovPhotoLocalAlbumViewController() {
    // The current PhotoGroup record, not the tree, names the focused album here, so the dataset
    // must still be open; when it is closed, the value stored earlier is kept.
    if (tree_ && modules_.PhotoAlbum() && modules_.PhotoAlbum()->PhotoGroup().Active())
        WriteLastFocusedAlbum(Str("LocalAlbumView"),
                              modules_.PhotoAlbum()->PhotoGroup().FieldValue(Str("CVKDPG_ID")).toInt());
}

void TJovPhotoLocalAlbumViewController::RefreshNavigation() {
    if (tree_)
        tree_->ExpandAll();
}

void TJovPhotoLocalAlbumViewController::PrepareNavigation() {
    if (tree_)
        tree_->CollapseAll();
}

void TJovPhotoLocalAlbumViewController::ApplySelection() {
    Activate();
    if (tree_ && modules_.PhotoAlbum() && modules_.PhotoAlbum()->PhotoGroup().Active())
        SelectAlbum(modules_.PhotoAlbum()->PhotoGroup().FieldValue(Str("CVKDPG_ID")).toInt());
    else
        DoFocusChanged();
}

void TJovPhotoLocalAlbumViewController::SelectAlbum(int32_t albumId) {
    if (Pane() && modules_.PhotoAlbum()) {
        // The pane is shared and may still be in web mode from the web album view.
        Pane()->WebMode = false;
        modules_.PhotoAlbum()->ShowVisiblePhotos(modules_.PhotoAlbum()->PhotoAlbum(), albumId);
        Pane()->ShowLocalAlbum(albumId);
        FocusFirstCard();
    }
    DoFocusChanged();
}

void TJovPhotoLocalAlbumViewController::ReloadNavigation() {
    if (!tree_)
        return;
    const auto keep = std::exchange(tree_->OnAlbumFocused, nullptr);
    tree_->BeginGridUpdate();
    tree_->BindToDataModule();
    tree_->EndGridUpdate();
    // Follows the rebinding, so that the album is sought among the current rows; 1 is used when
    // none is remembered. The callback returns only afterwards, so no photos are loaded here.
    tree_->FocusAlbum(ReadLastFocusedAlbum(Str("LocalAlbumView"), 1));
    tree_->OnAlbumFocused = keep;
}

// The module.

TJovMyPhotos::TJovMyPhotos(IKibPhotoModules& modules, IKibWebAlbumSetup& setup)
    : supported_{{Str("PhotoTagView"), 2, Str("Tag"), false},
                 {Str("WebAlbumView"), 1, Str("Web Album"), true}},
      list_([&modules, &setup](uint16_t kind) -> TJovModuleViewController* {
          // Each kind has to equal the one its controller passes to the base class, since
          // ViewOfKind finds views by it. An unknown kind gives null. The factory captures modules
          // and setup by reference, so both must outlive its use.
          switch (kind) {
              case 0:
                  return new TJovPhotoLocalAlbumViewController(modules);
              case 1:
                  return new TJovPhotoWebAlbumViewController(modules, setup);
              case 2:
                  return new TJovPhotoTagViewController(modules);
              default:
                  return nullptr;
          }
      }),
      modules_(modules) {}

TJovMyPhotos::~TJovMyPhotos() = default;

void TJovMyPhotos::ReloadAllNavigation() {
    for (int i = 0; i < list_.Count(); ++i)
        if (TJovModuleViewController* view = list_.View(i))
            view->ReloadNavigation();
}

void TJovMyPhotos::RefreshAllNavigation() {
    for (int i = 0; i < list_.Count(); ++i)
        if (TJovModuleViewController* view = list_.View(i))
            view->RefreshNavigation();
}

int TJovMyPhotos::OpenPhoto(int32_t photoId, int32_t flag) {
    return modules_.ApplicationMain() ? modules_.ApplicationMain()->OpenPhotoEditor(photoId, flag) : -1;
}

// Every other view is switched off in the same pass, so at most one tree feeds the pane. A null
// view switches all of them off.
void TJovMyPhotos::SetActiveView(TJovPhotoViewController* view) {
    for (int i = 0; i < list_.Count(); ++i)
        if (TJovModuleViewController* other = list_.View(i))
            other->SetActive(other == view);
}

// The cast holds because the factory makes nothing but classes derived from
// TJovPhotoViewController; a new kind has to keep to that.
TJovPhotoViewController* TJovMyPhotos::ViewOfKind(uint16_t kind) const {
    for (int i = 0; i < list_.Count(); ++i)
        if (TJovModuleViewController* view = list_.View(i); view && view->Kind() == kind)
            return static_cast<TJovPhotoViewController*>(view);
    return nullptr;
}

TJovMyPhotos* JovMyPhotos() {
    return gMyPhotos.get();
}

// The global is cleared before the old module is destroyed, so a call to JovMyPhotos() during its
// destruction gets null instead of a half-destroyed object. The reset is explicit because old
// would otherwise live until the function ends, overlapping the new module's installation. Passing
// null just removes the module.
void SetJovMyPhotos(std::unique_ptr<TJovMyPhotos> module) {
    std::unique_ptr<TJovMyPhotos> old = std::exchange(gMyPhotos, nullptr);
    old.reset();
    gMyPhotos = std::move(module);
}

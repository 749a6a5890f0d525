#include "KibPhotoHost.h"

#include "CoreLog.h"
#include "JebPluginManager.h"
#include "JovFileStorage.h"
#include "JovMyPhotos.h"
#include "JovTagDragObjects.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataLocation.h"
#include "KibDataMainFormControl.h"
#include "KibDataPhotoTag.h"
#include "KibDataResourceLink.h"
#include "KibDlgAddLocation.h"
#include "KibDlgDeletePhotoConfirmation.h"
#include "KibDlgDeleteWebPhotoConfirmation.h"
#include "KibEditorPlugins.h"
#include "KibFrameOnlineAlbum.h"
#include "KibFramePhotoReferee.h"
#include "KibFramePhotoTag.h"
#include "KibMainMessageWindow.h"
#include "KibPhotoModules.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskManagerIntf.h"
#include "KibRoTaskNoteRecords.h"
#include "KibWizardFTPAccountSetup.h"
#include "KibWizardInsertAlbumPicture.h"
#include "KibWizardUploadPhoto.h"

namespace {

// The plug-ins of one photo window: the program's plug-in manager with the
// list file's enabled names.
class TPhotoEffects final : public IKibPhotoEffects {
public:
    TPhotoEffects() : manager_(MakeInterfaced<TJebPluginManager>()) {}
    ~TPhotoEffects() override { manager_->FreePlugins(); }

    void Load(const std::function<void(const TKibPhotoEffectRec&)>& added,
              const std::function<void(const QStringList&)>& failed) override {
        const QString list = JovFileStorage() ? JovFileStorage()->GetFilePath(27) : QString();
        manager_->SetOnLoadEnabledList(
            [list](QStringList& names) { names = TKibEditorPluginBars::ReadEnabledList(list); });
        manager_->SetOnLoadFailed([failed](QStringList& names) {
            if (failed)
                failed(names);
        });
        manager_->SetOnPhotoEffect([added](const TJebFunctionPointer& f) {
            if (added)
                added({f.Caption, f.Hint, f.Icon, f.LargeIcon, f.Flag1, f.Flag2, f.GroupId,
                       f.GroupCaption, f.GroupHint, f.GroupIcon, f.GroupLargeIcon, f.Index});
        });
        manager_->LoadEnabledList();
        manager_->RegisterPhotoEffects();
    }

    QString Apply(int32_t index, const QString& file, int32_t height, int32_t width) override {
        TJebPictureInfo input{file, width, height};
        TJebPictureInfo result;
        manager_->CallImageFunction(index, input, result);
        return result.FileName;
    }

private:
    IPtr<TJebPluginManager> manager_;
};

// The photo window's tag tree: an unbound copy whose ticks are the photo's.
class TPhotoTagPane final : public IKibPhotoTagPane {
public:
    explicit TPhotoTagPane(QWidget* parent) : frame_(new TframPhotoTag(parent, false)) {
        frame_->SetShowRoot(false);
        frame_->SetShowHeaders(false);
        frame_->SetShowDeleteColumn(true);
        frame_->SetShowSelection(true);
        frame_->BindFields();
        frame_->ShowUserTagsOnly();
        frame_->OnSelectionChanged = [this](bool) {
            if (OnSelectionChanged)
                OnSelectionChanged();
        };
    }
    QWidget* Widget() override { return frame_; }
    void SetSelectedTags(const TVeyTagInfoArray& tags) override { frame_->SetSelectedTags(tags); }
    TVeyTagInfoArray SelectedTags() override {
        TVeyTagInfoArray tags;
        frame_->GetSelectedTags(tags);
        return tags;
    }
    void AddTag(const QString& name) override { (void)frame_->AddTag(name); }
    void SetNameFilter(const QString& text) override { frame_->SetNameFilter(text); }

private:
    TframPhotoTag* frame_;
};

// The referee frame's links: the article area's resource-link module.
class TResourceLinks final : public IKibResourceLinks {
public:
    void LoadLinks(int32_t ownerId, uint8_t ownerKind,
                   const TKibResourceInfoArray& links) override {
        module_.LoadLinks(ownerId, ownerKind, links);
    }
    void AddResource(const TKibResourceInfoRec& link) override { module_.AddResource(link); }
    void RemoveFocusedLink() override { module_.RemoveFocusedLink(); }
    void GetResources(TKibResourceInfoArray& links) override { module_.GetResources(links); }
    TClientDataSet& Display() override { return module_.GetDisplaySource(); }
    bool IsEmpty() override { return module_.IsEmpty(); }

private:
    TdmResourceLink module_;
};

}  // namespace

bool TKibPhotoHost::HasConfiguredWebAlbum() {
    return dmImageUploadMethod() && dmImageUploadMethod()->HasConfiguredWebAlbum();
}

void TKibPhotoHost::SetUpWebAlbum(QWidget* owner) {
    {
        TfrmKibWizardFTPAccountSetup wizard(owner);
        wizard.SetFreeOnClose(false);
        (void)wizard.Execute(0);
    }
    // The caller asks at once whether an account is there now.
    if (dmImageUploadMethod())
        dmImageUploadMethod()->Reload();
}

void TKibPhotoHost::SharePhotos(const QList<int32_t>& ids, QWidget* owner) {
    TVeyPhotoToUploadArray photos;
    for (const int32_t id : ids)
        photos.append({id, 0});
    TfrmKibWizardUploadPhoto wizard(Modules(), owner);
    wizard.SetFreeOnClose(false);
    (void)wizard.Execute(photos);
}

int TKibPhotoHost::AskDeletePhotos(const QString& text, bool& localOnly, QWidget* owner) {
    TfrmKibDlgDeletePhotoConfirmation dialog(owner);
    dialog.SetFreeOnClose(false);
    const int answer = dialog.Execute(text);
    localOnly = dialog.GetDeletePostArchives();
    return answer;
}

int TKibPhotoHost::AskDeleteWebPhotos(const QString& text, bool& thumbnailOnly, QWidget* owner) {
    TfrmKibDeleteWebPhotoConfirmation dialog(owner);
    dialog.SetFreeOnClose(false);
    const int answer = dialog.Execute(text);
    thumbnailOnly = dialog.GetDeletePostArchives();
    return answer;
}

void TKibPhotoHost::DeleteLocalPhotos(const QList<int32_t>& ids, uint8_t flag) {
    if (dmRoTaskManager())
        dmRoTaskManager()->DeleteLocalPhotos(ids, flag);
}

void TKibPhotoHost::DeleteOnlinePhotos(const QList<TKibWebPhotoRec>& photos) {
    TVeyRoTaskDeletePhotoArray records;
    for (const TKibWebPhotoRec& photo : photos)
        records.append({photo.PhotoId, 0, {photo.AlbumId, QString(), uint8_t(photo.MethodType)}});
    if (dmRoTaskManager())
        dmRoTaskManager()->DeleteOnlinePhotos(records);
}

// The album the web-album view's own tree has focused: the storage
// module's tree data set does not follow it.
TKibWebPhotoRec TKibPhotoHost::FocusedWebAlbum(QString& name) {
    TKibWebPhotoRec album;
    const auto* view =
        JovMyPhotos() ? dynamic_cast<TJovPhotoWebAlbumViewController*>(JovMyPhotos()->ViewOfKind(1))
                      : nullptr;
    if (!view || !view->Tree())
        return album;
    TVeySelectedAlbumRec focused;
    view->Tree()->GetFocusedAlbum(focused);
    album.AlbumId = focused.Id;
    album.MethodType = focused.AlbumType;
    name = focused.Name;
    return album;
}

QList<QPair<int32_t, QString>> TKibPhotoHost::WebAlbumsOf(int32_t accountId) {
    QList<QPair<int32_t, QString>> albums;
    if (!dmImageUploadMethod())
        return albums;
    TKibWebAlbumsArray children;
    dmImageUploadMethod()->GetWebAlbumChildren(accountId, children);
    TClientDataSet& tree = dmImageUploadMethod()->cdsOnlineAlbumCompleteTree();
    for (const TKibWebAlbumRec& child : children)
        albums.append(
            {child.Id,
             tree.Lookup(QStringLiteral("Id"), child.Id, QStringLiteral("Name")).toString()});
    return albums;
}

QList<TKibWebAlbumNodeRec> TKibPhotoHost::WebAlbumNodes() {
    QList<TKibWebAlbumNodeRec> nodes;
    if (!dmImageUploadMethod())
        return nodes;
    TClientDataSet& tree = dmImageUploadMethod()->cdsWebAlbumTree();
    try {
        if (!tree.Active())
            dmImageUploadMethod()->LoadWebAlbumTree();
    } catch (const std::exception& e) {
        // The chooser then shows no web album.
        qCWarning(lcCore, "The web albums could not be read: %s", e.what());
        return nodes;
    }
    const int id = tree.FieldIndex(QStringLiteral("ID"));
    const int pid = tree.FieldIndex(QStringLiteral("PID"));
    const int type = tree.FieldIndex(QStringLiteral("METHODTYPE"));
    const int name = tree.FieldIndex(QStringLiteral("NAME"));
    for (int row = 0; tree.Active() && row < tree.RecordCount(); ++row)
        nodes.append({tree.ValueAt(row, id).toInt(), tree.ValueAt(row, pid).toInt(),
                      tree.ValueAt(row, type).toInt(), tree.ValueAt(row, name).toString()});
    return nodes;
}

QList<QPair<QString, int>> TKibPhotoHost::TagsOf(int tagType) {
    QList<QPair<QString, int>> tags;
    if (!dmPhotoTag())
        return tags;
    const QList<int> types = tagType == 0 ? QList<int>{15} : QList<int>{5, 8, 11, 13};
    TClientDataSet& rows = dmPhotoTag()->cdsPhotoTag;
    const int name = rows.FieldIndex(QStringLiteral("TagName"));
    const int type = rows.FieldIndex(QStringLiteral("TagType"));
    for (int row = 0; rows.Active() && row < rows.RecordCount(); ++row)
        if (types.contains(rows.ValueAt(row, type).toInt()))
            tags.append({rows.ValueAt(row, name).toString(), rows.ValueAt(row, type).toInt()});
    return tags;
}

QMimeData* TKibPhotoHost::MakeTagDrag(const QString& tagName, const QList<int32_t>& ids) {
    auto* data = new TJovPhotoTagDragRecordControlObject;
    data->TagName = tagName;
    data->Ids = ids;
    return data;
}

std::unique_ptr<IKibPhotoEffects> TKibPhotoHost::MakeEffects() {
    return std::make_unique<TPhotoEffects>();
}

std::unique_ptr<IKibPhotoTagPane> TKibPhotoHost::MakeTagPane(QWidget* parent) {
    if (!dmPhotoTag())
        return nullptr;
    return std::make_unique<TPhotoTagPane>(parent);
}

std::unique_ptr<IKibResourceLinks> TKibPhotoHost::MakeResourceLinks() {
    return std::make_unique<TResourceLinks>();
}

bool TKibPhotoHost::InsertPhotos(QList<int32_t>& photoIds, QWidget* owner) {
    TfrmKibWizardInsertAlbumPicture wizard(*this, owner);
    TJovInsertPictureSelectionRec selection;
    if (!wizard.Execute(5, selection))
        return false;
    photoIds = selection.PictureIds;
    return true;
}

void TKibPhotoHost::EditLocations(QWidget* owner) {
    if (!dmLocation())
        return;
    TfrmKibDlgAddLocation dialog(owner);
    dialog.SetFreeOnClose(false);
    (void)dialog.ShowModal();
}

void TKibPhotoHost::AddPhoto() {
    if (dmMainFormControl())
        dmMainFormControl()->acNewPhotoExecute();
}

HWND TKibPhotoHost::MainMessageWindow() {
    return KibMainMessageWindow();
}

IPtr<IKibRoTaskDownloadManager> TKibPhotoHost::NewDownloads() {
    try {
        return MakeInterfaced<TKibRoTaskDownloadManager>();
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "No downloads for web pictures:" << e.what();
    }
    return nullptr;
}

IKibPhotoModules& TKibPhotoHost::Modules() {
    return KibProgramPhotoModules();
}

TKibPhotoHost& KibProgramPhotoHost() {
    static TKibPhotoHost host;
    return host;
}

// The photos area reaches the parts above it through its hooks, set here:
// the main window's photo pane, the photo window's opener, plug-ins, tags,
// dialogs, wizards and the network task manager.

#include "CoreLog.h"
#include "IKibWebAlbumSetup.h"
#include "JebPluginManager.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovFileStorage.h"
#include "JovMyPhotos.h"
#include "JovTagDragObjects.h"
#include "KibAddPhotoThread.h"
#include "KibComposition.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataLocation.h"
#include "KibDataMainFunction.h"
#include "KibDataMainFormControl.h"
#include "KibDataPhotoTag.h"
#include "KibDataResourceLink.h"
#include "KibDlgAddLocation.h"
#include "KibDlgDeletePhotoConfirmation.h"
#include "KibDlgDeleteWebPhotoConfirmation.h"
#include "KibEditorPlugins.h"
#include "KibFormMain.h"
#include "KibFormPhotoEditor.h"
#include "KibFrameAttachment.h"
#include "KibFrameMyPhoto.h"
#include "KibFrameOnlineAlbum.h"
#include "KibFramePhotoReferee.h"
#include "KibFramePhotoTag.h"
#include "KibPhotoHooks.h"
#include "KibProgram.h"
#include "KibProviderListHint.h"
#include "KibRichTextEditor.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskManagerIntf.h"
#include "KibRoTaskNoteRecords.h"
#include "KibWizardAddPhoto.h"
#include "KibWizardFTPAccountSetup.h"
#include "KibWizardImportPhoto.h"
#include "KibWizardInsertAlbumPicture.h"
#include "KibWizardOnlineStorage.h"
#include "KibWizardUploadPhoto.h"
#include "dmApplicationMain.h"

#include <QAction>

namespace {

// The web album view's account wizards, each modal with its window freed on
// return.
class TKibWebAlbumSetup final : public IKibWebAlbumSetup {
public:
    void AddWebAlbumAccount() override { RunAccountWizard(0, 0, 0); }
    void ConfigureWebAlbumAccount(int32_t accountId) override { RunAccountWizard(2, accountId, 3); }
    void ConfigureOnlineStorage(int32_t accountId) override {
        TfrmKibWizardOnlineStorage wizard;
        wizard.SetFreeOnClose(false);
        (void)wizard.EditFTPAccount(accountId);
    }
    void RefreshWebAlbumAccount(int32_t accountId) override { RunAccountWizard(3, accountId, 3); }

private:
    static void RunAccountWizard(uint8_t mode, int32_t id, uint8_t kind) {
        TfrmKibWizardFTPAccountSetup wizard;
        wizard.SetFreeOnClose(false);
        (void)wizard.Execute(mode, id, kind);
    }
};

TKibWebAlbumSetup gWebAlbumSetup;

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

// The article editor's "Attachment" pane: the entry's attached photos.
class TAttachmentPane final : public IKibEditorPaneFrame {
public:
    explicit TAttachmentPane(QWidget* parent) : frame_(new TframAttachment(parent)) {
        frame_->OnSelectionChanged = [this] {
            if (OnSelect)
                OnSelect();
        };
    }
    QWidget* Widget() override { return frame_; }
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties& properties) override {
        frame_->LoadLinks(kArticleOwner, properties.GetArticleId(), properties.GetAttachment());
    }
    void SaveProperties(IJovArticleTaskProperties& properties) override {
        TKibAttachmentInfoRec info = properties.GetAttachment();
        frame_->GetAttachmentInfo(info);
        properties.SetAttachment(info);
    }
    void AttachPictures() override {
        if (frame_->InsertPhotos() && OnChange)
            OnChange();
    }
    void BrowseAttachment() override { frame_->OpenSelected(); }
    void DeleteAttachments() override { frame_->DeleteSelected(); }
    bool HasSelectedAttachment() override { return !frame_->IsPhotoSelectionEmpty(); }

private:
    // The links' owner kind of an entry (a note's is 2, a photo's 3).
    static constexpr uint8_t kArticleOwner = 1;
    TframAttachment* frame_;
};

void SetPhotoHooks() {
    TKibPhotoHooks& hooks = KibPhotoHooks();
    hooks.HasConfiguredWebAlbum = [] {
        return dmImageUploadMethod() && dmImageUploadMethod()->HasConfiguredWebAlbum();
    };
    hooks.SetUpWebAlbum = [](QWidget* owner) {
        {
            TfrmKibWizardFTPAccountSetup wizard(owner);
            wizard.SetFreeOnClose(false);
            (void)wizard.Execute(0);
        }
        // The caller asks at once whether an account is there now.
        if (dmImageUploadMethod())
            dmImageUploadMethod()->Reload();
    };
    hooks.SharePhotos = [](const QList<int32_t>& ids, QWidget* owner) {
        TVeyPhotoToUploadArray photos;
        for (const int32_t id : ids)
            photos.append({id, 0});
        TfrmKibWizardUploadPhoto wizard(owner);
        wizard.SetFreeOnClose(false);
        (void)wizard.Execute(photos);
    };
    hooks.AskDeletePhotos = [](const QString& text, bool& localOnly, QWidget* owner) {
        TfrmKibDlgDeletePhotoConfirmation dialog(owner);
        dialog.SetFreeOnClose(false);
        const int answer = dialog.Execute(text);
        localOnly = dialog.GetDeletePostArchives();
        return answer;
    };
    hooks.AskDeleteWebPhotos = [](const QString& text, bool& thumbnailOnly, QWidget* owner) {
        TfrmKibDeleteWebPhotoConfirmation dialog(owner);
        dialog.SetFreeOnClose(false);
        const int answer = dialog.Execute(text);
        thumbnailOnly = dialog.GetDeletePostArchives();
        return answer;
    };
    hooks.DeleteLocalPhotos = [](const QList<int32_t>& ids, uint8_t flag) {
        if (dmRoTaskManager())
            dmRoTaskManager()->DeleteLocalPhotos(ids, flag);
    };
    hooks.DeleteOnlinePhotos = [](const QList<TKibWebPhotoRec>& photos) {
        TVeyRoTaskDeletePhotoArray records;
        for (const TKibWebPhotoRec& photo : photos)
            records.append(
                {photo.PhotoId, 0, {photo.AlbumId, QString(), uint8_t(photo.MethodType)}});
        if (dmRoTaskManager())
            dmRoTaskManager()->DeleteOnlinePhotos(records);
    };
    // The album the web-album view's own tree has focused: the storage
    // module's tree data set does not follow it.
    hooks.FocusedWebAlbum = [](QString& name) {
        TKibWebPhotoRec album;
        const auto* view =
            JovMyPhotos()
                ? dynamic_cast<TJovPhotoWebAlbumViewController*>(JovMyPhotos()->ViewOfKind(1))
                : nullptr;
        if (!view || !view->Tree())
            return album;
        TVeySelectedAlbumRec focused;
        view->Tree()->GetFocusedAlbum(focused);
        album.AlbumId = focused.Id;
        album.MethodType = focused.AlbumType;
        name = focused.Name;
        return album;
    };
    hooks.WebAlbumsOf = [](int32_t accountId) {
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
    };
    hooks.WebAlbumNodes = [] {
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
    };
    hooks.TagsOf = [](int tagType) {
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
    };
    hooks.MakeTagDrag = [](const QString& tagName, const QList<int32_t>& ids) -> QMimeData* {
        auto* data = new TJovPhotoTagDragRecordControlObject;
        data->TagName = tagName;
        data->Ids = ids;
        return data;
    };
    hooks.MakeEffects = [] { return std::make_unique<TPhotoEffects>(); };
    hooks.MakeTagPane = [](QWidget* parent) -> std::unique_ptr<IKibPhotoTagPane> {
        if (!dmPhotoTag())
            return nullptr;
        return std::make_unique<TPhotoTagPane>(parent);
    };
    hooks.MakeResourceLinks = [] { return std::make_unique<TResourceLinks>(); };
    hooks.InsertPhotos = [](QList<int32_t>& photoIds, QWidget* owner) {
        TfrmKibWizardInsertAlbumPicture wizard(owner);
        TJovInsertPictureSelectionRec selection;
        if (!wizard.Execute(5, selection))
            return false;
        photoIds = selection.PictureIds;
        return true;
    };
    hooks.EditLocations = [](QWidget* owner) {
        if (!dmLocation())
            return;
        TfrmKibDlgAddLocation dialog(owner);
        dialog.SetFreeOnClose(false);
        (void)dialog.ShowModal();
    };
    hooks.AddPhoto = [] {
        if (dmMainFormControl())
            dmMainFormControl()->acNewPhotoExecute();
    };
}

// The main window's new-photo command; its results are not used.
void RunAddPhotoWizard(int mode) {
    TfrmKibWizardAddPhoto wizard(frmKibMain());
    int32_t albumId = 0;
    int32_t photoId = 0;
    (void)wizard.Execute(static_cast<uint8_t>(mode), albumId, photoId);
}

QWidget* MakePhotoFrame(QWidget* parent) {
    auto* frame = new TframMyPhoto(parent);
    if (JovMyPhotos())
        JovMyPhotos()->SetDataPane(frame);
    frame->OnTagOpen = [](const QString& name, int type) {
        if (!JovMyPhotos())
            return;
        if (auto* tags = static_cast<TJovPhotoTagViewController*>(JovMyPhotos()->ViewOfKind(2)))
            tags->FocusTag(name, type);
    };
    // The count on the status bar follows the cards, whatever changed them.
    frame->OnRowsChanged = [](int) {
        if (!JovMyPhotos())
            return;
        for (const uint16_t kind : {0, 1, 2})
            if (TJovPhotoViewController* view = JovMyPhotos()->ViewOfKind(kind);
                view && view->Active())
                view->DoFocusChanged();
    };
    frame->OnWebAlbumOpen = [](int32_t album) {
        if (!JovMyPhotos())
            return;
        if (TJovPhotoViewController* web = JovMyPhotos()->ViewOfKind(1))
            web->ShowAlbumItems(album);
    };
    return frame;
}

}  // namespace

void LinkKibPhotoModule() {
    TKibCreationEntry photos;
    photos.ClassName = QStringLiteral("TJovMyPhotos");
    photos.Exists = [] { return JovMyPhotos() != nullptr; };
    photos.Create = [] { SetJovMyPhotos(std::make_unique<TJovMyPhotos>(gWebAlbumSetup)); };
    photos.Free = [] { SetJovMyPhotos(nullptr); };
    RegisterKibGlobalObject(std::move(photos));
    SetPhotoHooks();
    InstallKibEmptyProviderHints();
    TdmMainFormControl::SetAddPhotoWizard(RunAddPhotoWizard);
    TfrmKibWizardAddPhoto::SetMainWindowSource([] { return KibMainMessageWindow(); });
    TfrmKibWizardImportPhoto::SetMainWindowSource([] { return KibMainMessageWindow(); });
    TKibAddPhotoThread::SetDownloadsSource([]() -> IPtr<IKibRoTaskDownloadManager> {
        return MakeInterfaced<TKibRoTaskDownloadManager>();
    });
    KibMainWindowHooks().MakePhotoFrame = MakePhotoFrame;
    // The Setup button of an empty web album or storage view.
    TframOnlineAlbum::SetupHook() = [](QWidget*, uint8_t mode) {
        TdmMainFunction* functions = dmMainFunction();
        if (!functions)
            return;
        if (mode == 2)
            (void)functions->RunOnlineStorageWizard();
        else if (mode == 0)
            (void)functions->RunFtpAccountWizardNew();
        else
            (void)functions->RunFtpAccountWizard();
    };
    TKibEditorWindowHooks editor = SetKibEditorWindowHooks({});
    editor.MakeFrame = [previous = editor.MakeFrame](
                           TKibEditorFrameKind kind,
                           QWidget* parent) -> std::unique_ptr<IKibEditorPaneFrame> {
        if (kind == TKibEditorFrameKind::Attachment)
            return std::make_unique<TAttachmentPane>(parent);
        return previous ? previous(kind, parent) : nullptr;
    };
    editor.InsertPictureWizard = [](QWidget* owner, uint8_t mode,
                                    TJovInsertPictureSelectionRec& selection) {
        TfrmKibWizardInsertAlbumPicture wizard(owner);
        return wizard.Execute(mode, selection);
    };
    (void)SetKibEditorWindowHooks(std::move(editor));
    TdmApplicationMain::SetPhotoEditorOpener(
        [](int32_t photoId, int32_t flag) { return TfrmKibPhotoEditor::Open(photoId, flag); });
}

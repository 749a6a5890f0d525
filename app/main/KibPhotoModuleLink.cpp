// The photos area's windows given to the main window, the article editor and
// the application, each handed the program's photo host.

#include "IKibWebAlbumSetup.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovMyPhotos.h"
#include "KibAddPhotoThread.h"
#include "KibComposition.h"
#include "KibDataMainFunction.h"
#include "KibDataMainFormControl.h"
#include "KibFormMain.h"
#include "KibFormPhotoEditor.h"
#include "KibFrameAttachment.h"
#include "KibFrameMyPhoto.h"
#include "KibFrameOnlineAlbum.h"
#include "KibMainWindowHost.h"
#include "KibPhotoHost.h"
#include "KibPhotoModules.h"
#include "KibProgram.h"
#include "KibProviderListHint.h"
#include "KibRichTextEditor.h"
#include "KibRoTaskManagerIntf.h"
#include "KibWizardAddPhoto.h"
#include "KibWizardFTPAccountSetup.h"
#include "KibWizardImportPhoto.h"
#include "KibWizardInsertAlbumPicture.h"
#include "KibWizardOnlineStorage.h"
#include "dmApplicationMain.h"

#include <QAction>

namespace {

// The web album view's account wizards, each modal with its window freed on
// return.
class TKibWebAlbumSetup final : public IKibWebAlbumSetup {
public:
    // Adding passes 0 as the account id, while the two calls for an existing account pass its id.
    // Those two differ only in the mode, 2 to configure and 3 to refresh.
    void AddWebAlbumAccount() override { RunAccountWizard(0, 0, 0); }
    void ConfigureWebAlbumAccount(int32_t accountId) override { RunAccountWizard(2, accountId, 3); }
    void ConfigureOnlineStorage(int32_t accountId) override {
        TfrmKibWizardOnlineStorage wizard;
        // The wizard is a local object, so closing must not free it: the end of this scope already
        // destroys it.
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

// Handed by reference to the photos object created below, so it has to outlive that object. It
// holds no state of its own.
TKibWebAlbumSetup gWebAlbumSetup;

// The article editor's "Attachment" pane: the entry's attached photos.
class TAttachmentPane final : public IKibEditorPaneFrame {
public:
    // The frame is made under the parent widget and the pane keeps a plain pointer that it does
    // not delete. The callback captures this pane, so the pane has to be alive when the frame
    // reports a selection. OnSelect is looked up at that moment and may therefore be set after
    // construction.
    TAttachmentPane(IKibPhotoHost& host, QWidget* parent)
        : frame_(new TframAttachment(host, parent)) {
        frame_->OnSelectionChanged = [this] {
            if (OnSelect)
                OnSelect();
        };
    }
    QWidget* Widget() override { return frame_; }
    // Nothing is kept from the task, since loading and saving work on the properties passed to
    // them.
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties& properties) override {
        frame_->LoadLinks(kArticleOwner, properties.GetArticleId(), properties.GetAttachment());
    }
    // Starts from the record already in the properties, so a field the frame does not fill in
    // keeps its value when the record is written back.
    void SaveProperties(IJovArticleTaskProperties& properties) override {
        TKibAttachmentInfoRec info = properties.GetAttachment();
        frame_->GetAttachmentInfo(info);
        properties.SetAttachment(info);
    }
    // OnChange is raised only when the frame reports an insertion. DeleteAttachments does not
    // raise it from here.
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

// The main window's new-photo command; its results are not used.
void RunAddPhotoWizard(int mode) {
    // Execute needs both variables for its results, and they are dropped on return.
    TfrmKibWizardAddPhoto wizard(KibProgramPhotoHost(), frmKibMain());
    int32_t albumId = 0;
    int32_t photoId = 0;
    (void)wizard.Execute(static_cast<uint8_t>(mode), albumId, photoId);
}

// The handlers ask for JovMyPhotos() on each call instead of capturing it, because its creation
// entry can free or replace it while the frame lives.
QWidget* MakePhotoPane(QWidget* parent) {
    auto* frame = new TframMyPhoto(KibProgramPhotoHost(), parent);
    if (JovMyPhotos())
        JovMyPhotos()->SetDataPane(frame);
    frame->OnTagOpen = [](const QString& name, int type) {
        if (!JovMyPhotos())
            return;
        // The cast is unchecked: it relies on the view of kind 2 being the tag controller.
        // Registering another class under that kind would break this line, while a null view stays
        // null and is skipped.
        if (auto* tags = static_cast<TJovPhotoTagViewController*>(JovMyPhotos()->ViewOfKind(2)))
            tags->FocusTag(name, type);
    };
    // The count on the status bar follows the cards, whatever changed them.
    frame->OnRowsChanged = [](int) {
        if (!JovMyPhotos())
            return;
        // Goes through view kinds 0, 1 and 2 and refreshes those that are active. The row count
        // passed by the frame is ignored.
        for (const uint16_t kind : {0, 1, 2})
            if (TJovPhotoViewController* view = JovMyPhotos()->ViewOfKind(kind);
                view && view->Active())
                view->DoFocusChanged();
    };
    frame->OnWebAlbumOpen = [](int32_t album) {
        if (!JovMyPhotos())
            return;
        // Kind 1 is reached through the base controller, so no cast is needed here as it is for
        // tags.
        if (TJovPhotoViewController* web = JovMyPhotos()->ViewOfKind(1))
            web->ShowAlbumItems(album);
    };
    return frame;
}

}  // namespace

QWidget* TKibMainWindowHost::MakePhotoFrame(QWidget* parent) {
    return MakePhotoPane(parent);
}

// Mostly stores callbacks that run later; no window is opened here. The editor hooks are the one
// part where the order of the steps matters.
void LinkKibPhotoModule() {
    TKibCreationEntry photos;
    photos.ClassName = QStringLiteral("TJovMyPhotos");
    photos.Exists = [] { return JovMyPhotos() != nullptr; };
    // Create hands ownership to the global holder, and Free empties that same holder. Exists reads
    // it too, so the three stay in agreement.
    photos.Create = [] { SetJovMyPhotos(std::make_unique<TJovMyPhotos>(KibProgramPhotoModules(), gWebAlbumSetup)); };
    photos.Free = [] { SetJovMyPhotos(nullptr); };
    RegisterKibGlobalObject(std::move(photos));
    InstallKibEmptyProviderHints();
    TdmMainFormControl::SetAddPhotoWizard(RunAddPhotoWizard);
    // The Setup button of an empty web album or storage view.
    TframOnlineAlbum::SetupHook() = [](QWidget*, uint8_t mode) {
        TdmMainFunction* functions = dmMainFunction();
        if (!functions)
            return;
        // Mode 2 opens the storage wizard and 0 the new-account wizard. Other values, such as 1 or
        // 3, end in the last branch.
        if (mode == 2)
            (void)functions->RunOnlineStorageWizard();
        else if (mode == 0)
            (void)functions->RunFtpAccountWizardNew();
        else
            (void)functions->RunFtpAccountWizard();
    };
    // Setting an empty set gives back the hooks installed so far. They are changed in this copy
    // and put back at the end, so hooks not touched here survive. Leaving out the final call would
    // lose them all.
    TKibEditorWindowHooks editor = SetKibEditorWindowHooks({});
    // The earlier frame maker is copied into the lambda before the assignment replaces it, so the
    // other pane kinds still reach it.
    editor.MakeFrame = [previous = editor.MakeFrame](
                           TKibEditorFrameKind kind,
                           QWidget* parent) -> std::unique_ptr<IKibEditorPaneFrame> {
        if (kind == TKibEditorFrameKind::Attachment)
            return std::make_unique<TAttachmentPane>(KibProgramPhotoHost(), parent);
        // An empty std::function throws when called, so without an earlier maker the answer is
        // null.
        return previous ? previous(kind, parent) : nullptr;
    };
    // Unlike MakeFrame, this replaces an earlier hook without calling it. The choice comes back
    // through selection.
    editor.InsertPictureWizard = [](QWidget* owner, uint8_t mode,
                                    TJovInsertPictureSelectionRec& selection) {
        TfrmKibWizardInsertAlbumPicture wizard(KibProgramPhotoHost(), owner);
        return wizard.Execute(mode, selection);
    };
    (void)SetKibEditorWindowHooks(std::move(editor));
    TdmApplicationMain::SetPhotoEditorOpener(
        [](int32_t photoId, int32_t flag) {
            return TfrmKibPhotoEditor::Open(KibProgramPhotoHost(), photoId, flag);
        });
}

#include "KibPhotoBackupParts.h"

#include "KibDataImageUploadMethod.h"
#include "KibDataImages.h"
#include "KibDataMainFunction.h"
#include "KibDataPhotoTag.h"
#include "KibFrameOnlineAlbum.h"
#include "KibMainMessageWindow.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskPhotoBackup.h"
#include "KibWizardImportPhoto.h"

#include <QHash>
#include <QPointer>

namespace {

constexpr uint8_t kBackupListKind = 6;

bool IsWebAlbumNode(int type) {
    return type == StorageNodeType::DefaultAlbum || type == StorageNodeType::Album ||
           type == StorageNodeType::PhotoGroup;
}

// The web albums of the photo-service accounts, ticked by a click, and the
// task manager's backup with its events handed to the wizard.
class TKibPhotoBackupParts final : public IKibPhotoBackupParts {
public:
    explicit TKibPhotoBackupParts(TdmRoTaskManager& manager)
        : backup_(manager), frame_(new TframOnlineAlbum(nullptr, 0)) {
        frame_->setObjectName(QStringLiteral("framOnlineAlbum"));
        frame_->SetBorderVisible(true);
        frame_->SetSelectionColumnVisible(true);
        frame_->SetWebAlbumColumnVisible(false);
        frame_->SetListKind(kBackupListKind);
        frame_->SetCheckOnClick(true);
        frame_->FullExpand();
        frame_->SelectAllIfSingle();
        ForwardEvents();
    }
    ~TKibPhotoBackupParts() override {
        // The wizard's page owns the frame once it shows it.
        if (frame_ && !frame_->parent())
            delete frame_.data();
    }

    QWidget* AlbumList() override { return frame_; }
    HWND MainMessageWindow() override { return KibMainMessageWindow(); }
    TdmImages* Images() override { return dmImages(); }

    QList<TKibBackupAccountRec> SelectedAccounts() override {
        TVeyPhotoAccountAlbumArray ticked;
        if (frame_)
            frame_->GetSelectedAlbumsByAccount(ticked);
        albums_.clear();
        QList<TKibBackupAccountRec> accounts;
        for (const TVeyPhotoAccountAlbumRec& account : std::as_const(ticked)) {
            TKibBackupAccountRec chosen{account.AccountId, {}};
            // Only albums and groups: an account row may carry a tick too.
            for (const TVeySelectedAlbumRec& album : account.Albums) {
                if (!IsWebAlbumNode(album.AlbumType))
                    continue;
                chosen.Albums.append({album.Id, album.Name});
                TVeySelectedAlbumRec full = album;
                full.Pid = account.AccountId;
                albums_.insert(album.Id, full);
            }
            if (!chosen.Albums.isEmpty())
                accounts.append(chosen);
        }
        return accounts;
    }

    QString AccountName(int32_t accountKey) override {
        QString name;
        if (frame_)
            frame_->GetAlbumName(accountKey, name);
        return name;
    }

    QString BackupPhotos(const QList<TKibBackupAccountRec>& accounts, bool thumbnailOnly) override {
        TVeyRoTaskPhotoImportInfoRec selection;
        selection.ThumbnailOnly = thumbnailOnly ? 1 : 0;
        for (const TKibBackupAccountRec& account : accounts) {
            TVeyPhotoAccountAlbumRec item{account.AccountId, {}};
            for (const auto& [id, name] : account.Albums)
                if (const auto at = albums_.constFind(id); at != albums_.constEnd())
                    item.Albums.append(at.value());
            if (!item.Albums.isEmpty())
                selection.Accounts.append(item);
        }
        if (selection.Accounts.isEmpty())
            return {};
        return backup_.BackupPhotos(selection);
    }

    void CancelPhotoServiceTask(const QString& key) override {
        backup_.CancelPhotoServiceTask(key);
    }

    void ReloadPhotoTags() override {
        if (dmPhotoTag())
            dmPhotoTag()->Reload();
    }

private:
    void ForwardEvents() { ForwardKibPhotoBackupEvents(backup_.Events(), *this); }

    TKibRoTaskPhotoBackup backup_;
    QPointer<TframOnlineAlbum> frame_;
    QHash<int32_t, TVeySelectedAlbumRec> albums_;
};

}  // namespace

void ForwardKibPhotoBackupEvents(TKibPhotoBackupEvents& e, IKibPhotoBackupParts& p) {
    const auto forward = [](const auto& handler, auto... args) {
        if (handler)
            handler(args...);
    };
    e.OnAccountBegin = [&p, forward](int32_t key) { forward(p.OnAccountBegin, key); };
    e.OnAlbumBegin = [&p, forward](const TVeyRoTaskTotalPhotoInAlbumRec& r) {
        forward(p.OnAlbumBegin, r.PhotoCount, r.Album.AlbumId);
        if (!r.Error.isEmpty())
            forward(p.OnAlbumFailed, r.Album.AlbumId, r.Error);
    };
    e.OnPhotoPosition = [&p, forward](int32_t n) { forward(p.OnPhotoPosition, n); };
    e.OnPhotoProgress = [&p, forward](int32_t n) { forward(p.OnPhotoProgress, n); };
    e.OnPhotoComplete = [&p, forward] { forward(p.OnPhotoComplete); };
    e.OnPhotoFailed = [&p, forward](const QString& title, const QString& reason) {
        forward(p.OnPhotoFailed, title, reason);
    };
    e.OnAlbumEnd = [&p, forward] { forward(p.OnAlbumEnd); };
    e.OnBackupComplete = [&p, forward] { forward(p.OnBackupComplete); };
}

std::unique_ptr<IKibPhotoBackupParts> MakeKibPhotoBackupParts(TdmRoTaskManager& manager) {
    return std::make_unique<TKibPhotoBackupParts>(manager);
}

void HookKibPhotoBackupWizard() {
    TdmMainFunction* commands = dmMainFunction();
    if (!commands)
        return;
    commands->Hooks.RunImportPhotoWizard = [] {
        TdmRoTaskManager* manager = dmRoTaskManager();
        // The album list is the storage module's.
        if (!manager || !dmImageUploadMethod())
            return 0;
        TfrmKibWizardImportPhoto wizard(MakeKibPhotoBackupParts(*manager));
        return wizard.Execute();
    };
    commands->UpdateActions();
}

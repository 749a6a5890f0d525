// Photos on the photo manager: the program's web album, deletions, the
// single download, and the photo manager's results for the windows.

#include "KibRoTaskManager.h"
#include "KibRoTaskMessages.h"

#include "JebDownloadFileIntf.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTavrickDB.h"
#include "VeyPhotoManagerIntf.h"

#include <QLoggingCategory>

// The photo records and the blog manager's share names, so this unit
// reaches the module's shared parts through its own declarations.
void RaiseOnUiThread(const TdmRoTaskManager& m, const std::function<void()>& work);
void LibVerifyCode(TdmRoTaskManager& m, TVeyVerifyCodeInfoRec& request, uint8_t& answer);
Q_DECLARE_LOGGING_CATEGORY(lcTasks)

namespace {

constexpr UINT WM_KIB_MAIN_ALBUM_ROW = 3350;
constexpr UINT WM_KIB_MAIN_ALBUM_ROWS = 3351;
constexpr uint8_t kAlertPhotoDeletion = 5;
constexpr uint8_t kCodeCancelled = 4;
constexpr uint8_t kCodeUnauthorised = 110;
constexpr uint8_t kCodeAborted = 141;
const QString kWebAlbumName = QStringLiteral("Pennolo");

const QString kAuthorisationText = QStringLiteral(
    "Due to authorization failure, Pennolois not able to retrieve your account information. "
    "Please make sure that you sign in your account (via a web browser launched automatically) "
    "and authorize Pennolo to manage your account.");

uint8_t FailureOf(const TVeyExecutionStatusRec& status) {
    return status.ErrorCode == kCodeCancelled || status.ErrorCode == kCodeAborted
               ? kKibTaskCancelled
               : kKibTaskFailed;
}

TVeyRoTaskGetAlbumCompleteRec AlbumList(const TVeyPMGetAlbumAndGroupListCompleteRec& r) {
    TVeyRoTaskGetAlbumCompleteRec result;
    result.AccountId = r.AccountId;
    if (!r.Header.Status.Success) {
        result.Status.Result = FailureOf(r.Header.Status);
        result.Status.Error =
            TdmRoTaskManager::CreateTaskError(r.Header.Status, TKibErrorLibrary::PhotoManager);
        return result;
    }
    for (const TVeyPMAlbumRec& a : r.Albums) {
        TVeyPhotoServiceAlbumRec album;
        album.AccountId = r.AccountId;
        album.ServerAlbumId = a.ServerAlbumId;
        album.Title = a.Title;
        album.Description = a.Description;
        album.Permalink = a.Permalink;
        album.OwnAlbum = a.Kind == 1;
        result.OwnAlbum = result.OwnAlbum || a.Title == kWebAlbumName;
        result.Albums.append(album);
    }
    for (const TVeyPMGroupRec& g : r.Groups) {
        result.Groups.append(g.Name);
        result.GroupRecords.append({0, r.AccountId, g.GroupId, g.Name, QString()});
    }
    return result;
}

// A created album is kept in the store; without its stored id the result
// is a failure.
TKibRoTaskAddWebAlbumCompleteInfoRec StoreNewAlbum(const TVeyPMAddAlbumCompleteRec& r) {
    TKibRoTaskAddWebAlbumCompleteInfoRec result;
    if (!r.Header.Status.Success) {
        result.Status.Result =
            r.Header.Status.ErrorCode == kCodeCancelled ? kKibTaskCancelled : kKibTaskFailed;
        if (result.Status.Result == kKibTaskFailed)
            result.Status.Error =
                TdmRoTaskManager::CreateTaskError(r.Header.Status, TKibErrorLibrary::PhotoManager);
        return result;
    }
    TVeyPhotoServiceAlbumRec& album = result.Album;
    album.AccountId = r.AccountId;
    album.ServerAlbumId = r.Album.ServerAlbumId;
    album.Title = r.Album.Title;
    album.Description = r.Album.Description;
    album.Permalink = r.Album.Permalink;
    IPtr<ILannixOnlineStorage> storage;
    if (LannixRoot())
        LannixRoot()->GetOnlineStorage(storage.put());
    if (storage) {
        TJovExecResultRec stored;
        storage->AddPhotoServiceAlbum(album, stored);
        if (stored.Result != 0)
            qCWarning(lcTasks, "The new album of account %d was not stored: %s", r.AccountId,
                      qPrintable(stored.Error.ErrorMessage));
    }
    result.Status.Result = album.Id != 0 ? kKibTaskSucceeded : kKibTaskFailed;
    return result;
}

}  // namespace

IPtr<IVeyPhotoManagerIntf> TdmRoTaskManager::Photos() const {
    IPtr<IVeyPhotoManagerIntf> photos;
    if (IInterface* object = PhotoManagerObject())
        (void)Supports<IVeyPhotoManagerIntf>(object, photos);
    return photos;
}

IPtr<IVeyPhotoManagerIntf> TdmRoTaskManager::PhotoManager() const {
    return Photos();
}

QString TdmRoTaskManager::AddWebAlbum(int32_t accountId) {
    return AddAlbum(
        {accountId, QStringLiteral("Pennolo"), QStringLiteral("Pennolo's album for Blogger")});
}

QString TdmRoTaskManager::AddAlbum(const TKibRoTaskAddWebAlbumRec& album) {
    const IPtr<IVeyPhotoManagerIntf> photos = Photos();
    if (!photos)
        return {};
    TVeyPMAddAlbumRec request;
    request.AccountId = album.AccountId;
    request.Name = album.Name;
    request.Description = album.Description;
    request.Flag = 1;
    return photos->AddAlbum(request);
}

void TdmRoTaskManager::DeleteLocalPhotos(const QList<int32_t>& photoIds, uint8_t flag) {
    const IPtr<IVeyPhotoManagerIntf> photos = Photos();
    if (!photos)
        return;
    TVeyPMDeleteLocalPhotoRec request;
    for (const int32_t id : photoIds)
        request.Photos.append({id, flag});
    (void)photos->DeleteLocalPhotos(request);
}

void TdmRoTaskManager::DeleteOnlinePhotos(const TVeyRoTaskDeletePhotoArray& photos) {
    const IPtr<IVeyPhotoManagerIntf> manager = Photos();
    if (!manager)
        return;
    TVeyPMDeleteOnlinePhotoRec request;
    for (const TVeyRoTaskDeletePhotoRec& photo : photos)
        request.Photos.append({photo.PhotoId, photo.Album.AlbumId, photo.Album.AlbumKind});
    (void)manager->DeleteOnlinePhotos(request);
}

bool TdmRoTaskManager::StopDownload() {
    IJebDownloadFile* download = DownloadFile();
    return download && download->IsRunning() && download->Stop();
}

void TdmRoTaskManager::NotifyAlbumRowChanged(int32_t photoId) {
    SendToMain(WM_KIB_MAIN_ALBUM_ROW, static_cast<WPARAM>(photoId), 0);
}

// The photo manager's thread waits while the names are read and the alert
// shows on the UI thread.
void TdmRoTaskManager::DoDeleteOnlinePhotoComplete(const TVeyPMDeleteOnlinePhotoCompleteRec& r) {
    QString storageName;
    QString photoName;
    RaiseOnUiThread(*this, [&] {
        if (StorageName)
            storageName = StorageName(r.StorageId, r.StorageKind);
        if (PhotoName)
            photoName = PhotoName(r.PhotoId);
        else if (TdmPhotoAlbum* album = dmPhotoAlbum())
            photoName = album->GetPhotoName(r.PhotoId);
    });
    TKibErrorInfoRec errorInfo;
    if (!r.Deleted)
        CreateTaskError(r.Header.Status, TKibErrorLibrary::PhotoManager)->GetErrorInfo(errorInfo);
    SendPhotoAlert(kAlertPhotoDeletion, r.Deleted != 0, errorInfo, {}, r.StorageKind, storageName,
                   r.StorageId, photoName, r.PhotoId);
    if (!r.Deleted)
        return;
    TVeyRoTaskAlbumRowRec row{r.PhotoId, r.StorageId, r.StorageKind};
    SendToMain(WM_KIB_MAIN_ALBUM_ROWS, reinterpret_cast<WPARAM>(&row), 0);
    SendToMain(WM_KIB_MAIN_WEB_ALBUM, 0, 0);
}

void TdmRoTaskManager::DoPhotoLoginComplete(const TVeyPMLoginCompleteRec& r) {
    if (!OnPhotoLoginComplete)
        return;
    TVeyRoTaskAccountAuthorizeCompleteRec result;
    const TVeyExecutionStatusRec& status = r.Header.Status;
    if (status.Success) {
        result.UserInfo = {r.Text1, r.Text3, r.Text2, r.Text4, r.Text5};
    } else if (status.ErrorCode == kCodeCancelled) {
        result.Result.Result = kKibTaskCancelled;
    } else {
        result.Result.Result = kKibTaskFailed;
        result.Result.Message =
            status.ErrorCode == kCodeUnauthorised || status.ErrorMessage.isEmpty()
                ? kAuthorisationText
                : status.ErrorMessage;
    }
    RaiseOnUiThread(*this, [this, &result] {
        if (OnPhotoLoginComplete)
            OnPhotoLoginComplete(&result);
    });
}

void TdmRoTaskManager::DoFTPDirectoriesComplete(const TVeyPMGetFTPDirectoriesCompleteRec& r) {
    if (!OnFTPDirectoriesComplete)
        return;
    TVeyRoTaskGetFTPDirCompeleteRec result;
    if (r.Result) {
        result.FolderPath = r.FolderPath;
        for (const TVeyPMFTPDirectoryRec& folder : r.Folders)
            result.Folders.append(folder.Name);
    } else {
        result.Status.Result =
            r.Header.Status.ErrorCode == kCodeCancelled ? kKibTaskCancelled : kKibTaskFailed;
        result.Status.Error = CreateTaskError(r.Header.Status, TKibErrorLibrary::PhotoManager);
    }
    RaiseOnUiThread(*this, [this, &result] {
        if (OnFTPDirectoriesComplete)
            OnFTPDirectoriesComplete(&result);
    });
}

void TdmRoTaskManager::HandleGetAlbumsComplete(WPARAM record) {
    if (record && OnGetAlbumsComplete) {
        const TVeyRoTaskGetAlbumCompleteRec copy =
            *reinterpret_cast<const TVeyRoTaskGetAlbumCompleteRec*>(record);
        OnGetAlbumsComplete(&copy);
    }
}

void TdmRoTaskManager::HandleAddWebAlbumComplete(WPARAM record) {
    // WParam: the TKibRoTaskAddWebAlbumCompleteInfoRec.
    Raise(OnAddWebAlbumComplete, record, 0);
}

// The photo manager's events; each runs on its thread and reaches the
// windows through this module's window.
void TdmRoTaskManager::BindPhotoManager() {
    const IPtr<IVeyPhotoManagerIntf> photos = Photos();
    if (!photos)
        return;
    const TGateRunner gate = GateRunner();
    photos->SetOnDeleteOnlinePhotoComplete([gate](const TVeyPMDeleteOnlinePhotoCompleteRec& r) {
        gate([&](TdmRoTaskManager& m) { m.DoDeleteOnlinePhotoComplete(r); });
    });
    photos->SetOnBackupAlbumEnd([gate](const TVeyPMBackupSingleAlbumPhotoEndRec& r) {
        gate([&](TdmRoTaskManager& m) {
            const TVeyRoTaskSelectedAlbumRec album{r.AlbumId, {}, r.AlbumKind};
            RaiseOnUiThread(m, [&m, &album] {
                if (m.OnBackupAlbumEnd)
                    m.OnBackupAlbumEnd(album);
            });
        });
    });
    photos->SetOnLoginComplete([gate](const TVeyPMLoginCompleteRec& r) {
        gate([&](TdmRoTaskManager& m) { m.DoPhotoLoginComplete(r); });
    });
    photos->SetOnGetFTPDirectoriesComplete([gate](const TVeyPMGetFTPDirectoriesCompleteRec& r) {
        gate([&](TdmRoTaskManager& m) { m.DoFTPDirectoriesComplete(r); });
    });
    photos->SetOnGetAlbumAndGroupListComplete(
        [gate](const TVeyPMGetAlbumAndGroupListCompleteRec& r) {
            gate([&](TdmRoTaskManager& m) {
                TVeyRoTaskGetAlbumCompleteRec result = AlbumList(r);
                (void)m.Send(WM_KIB_GET_ALBUMS_COMPLETE, reinterpret_cast<WPARAM>(&result), 0);
            });
        });
    photos->SetOnAddAlbumComplete([gate](const TVeyPMAddAlbumCompleteRec& r) {
        gate([&](TdmRoTaskManager& m) {
            TKibRoTaskAddWebAlbumCompleteInfoRec result = StoreNewAlbum(r);
            (void)m.Send(WM_KIB_ADD_WEB_ALBUM_COMPLETE, reinterpret_cast<WPARAM>(&result), 0);
        });
    });
    photos->SetOnVerifyCode([gate](TVeyVerifyCodeInfoRec& request, uint8_t& answer) {
        answer = 0;
        gate([&](TdmRoTaskManager& m) { LibVerifyCode(m, request, answer); });
    });
}

void TdmRoTaskManager::SetPhotoVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) {
    if (const IPtr<IVeyPhotoManagerIntf> photos = Photos())
        photos->SetVerifyCode(answer);
}

void TdmRoTaskManager::UnbindPhotoManager() noexcept {
    const IPtr<IVeyPhotoManagerIntf> photos = Photos();
    if (!photos)
        return;
    photos->SetOnDeleteOnlinePhotoComplete({});
    photos->SetOnBackupAlbumEnd({});
    photos->SetOnLoginComplete({});
    photos->SetOnGetFTPDirectoriesComplete({});
    photos->SetOnGetAlbumAndGroupListComplete({});
    photos->SetOnAddAlbumComplete({});
    photos->SetOnVerifyCode({});
}

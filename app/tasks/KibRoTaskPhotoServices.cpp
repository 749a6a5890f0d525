// The photo windows' requests on the task manager's libraries: FTP folder
// listings and web URL checks on the internet-service library's FTP work,
// photo uploads on the photo manager.

#include "KibRoTaskPhotoServices.h"

#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"
#include "SyncObjects.h"
#include "VeyPhotoManagerIntf.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <chrono>

// The one-receiver events

bool KibOnUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void KibLockDeliveringSends(std::shared_timed_mutex& mutex) {
    if (!KibOnUiThread()) {
        mutex.lock();
        return;
    }
    // A worker inside the event may wait in a send to this thread.
    (void)WaitWithMessages(
        [&mutex](int sliceMs) { return mutex.try_lock_for(std::chrono::milliseconds(sliceMs)); },
        INFINITE);
}

namespace {

// Task error codes of a failed listing, as the windows tell them apart.
constexpr uint8_t kTaskLoginFailed = 43;
constexpr uint8_t kTaskConnectionFailed = 50;
constexpr uint8_t kTaskHostNotReached = 90;
constexpr uint8_t kTaskOtherFailure = 1;
constexpr uint8_t kLibraryCancelled = 4;

uint8_t TaskErrorCode(uint8_t ftpCode) {
    switch (ftpCode & 0x7F) {
        case kJebFTPHostNotFound:
            return kTaskHostNotReached;
        case kJebFTPLoginDenied:
            return kTaskLoginFailed;
        case kJebFTPNoConnection:
        case kJebFTPTimedOut:
            return kTaskConnectionFailed;
        default:
            return kTaskOtherFailure;
    }
}

TVeyRoTaskGetFTPDirCompeleteRec FolderResultOf(const TJebFTPFolderResultRec& r) {
    TVeyRoTaskGetFTPDirCompeleteRec result;
    result.FolderPath = r.Folder;
    if (r.ResultCode == kJebFTPConnected) {
        result.Folders = r.Folders;
    } else if ((r.ResultCode & 0x7F) == kJebFTPCancelled) {
        result.Status.Result = kKibTaskCancelled;
    } else {
        result.Status.Result = kKibTaskFailed;
        TVeyExecutionStatusRec status;
        status.Success = false;
        status.ErrorCode = TaskErrorCode(r.ResultCode);
        status.ErrorClass = QStringLiteral("EJebFTPError");
        status.ErrorMessage = r.Message.isEmpty() ? r.Text : r.Message;
        result.Status.Error = TdmRoTaskManager::CreateTaskError(status);
    }
    return result;
}

}  // namespace

// The FTP work of the online-storage wizard. The listing's events are the
// FTP work's own; the web URL check reports through the task manager's FTP
// test result, which this object receives while it exists.
class TKibRoTaskOnlineStorage final : public IKibOnlineStorageTasks {
public:
    TKibRoTaskOnlineStorage(TdmRoTaskManager& manager, IPtr<IJebFTPWork> work,
                            const std::shared_ptr<TKibRoTaskGate>& gate)
        : manager_(manager), work_(std::move(work)) {
        work_->SetOnFolderResult([gate](const TJebFTPFolderResultRec& r) {
            gate->Run([&](TdmRoTaskManager& m) {
                if (IKibOnlineStorageTasks* tasks = m.OnlineStorageTasksIfMade()) {
                    const TVeyRoTaskGetFTPDirCompeleteRec result = FolderResultOf(r);
                    (void)tasks->OnFTPDirectoriesComplete.Call(&result);
                }
            });
        });
        work_->SetOnConnectState([gate](const QString&, bool connected) {
            gate->Run([&](TdmRoTaskManager& m) {
                if (IKibOnlineStorageTasks* tasks = m.OnlineStorageTasksIfMade())
                    (void)tasks->OnFTPConnectState.Call(connected);
            });
        });
        manager_.OnFTPTestComplete = [this] { (void)OnWebURLVerifyOK.Call(); };
        manager_.OnFTPTestFailed = [this](uint8_t kind, const QString& message) {
            (void)OnWebURLVerifyFailed.Call(kind, message);
        };
    }

    ~TKibRoTaskOnlineStorage() override {
        manager_.OnFTPTestComplete = nullptr;
        manager_.OnFTPTestFailed = nullptr;
        work_->SetOnFolderResult({});
        work_->SetOnConnectState({});
        if (!runningKey_.isEmpty())
            (void)work_->CancelFolders(runningKey_);
    }

    QString GetFTPDirectories(const TVeyRoTaskFTPDirectoryRequestRec& request) override {
        TJebFTPFolderRequestRec r;
        r.Key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        r.Host.Host = request.HostName;
        r.Host.Port = request.Port;
        r.Host.UserName = request.Username;
        r.Host.Password = request.Password;
        r.Host.Folder = request.RemotePath;
        r.Passive = request.UsePassive;
        runningKey_ = r.Key;
        work_->ListFolders(r);
        return r.Key;
    }

    void CancelPhotoServiceTask(const QString& key) override { (void)work_->CancelFolders(key); }

    void TestFTPConnection(const TKibWebURLTestRec& test) override {
        TJebFTPWebURLTestRec r;
        r.Host.Host = test.HostName;
        r.Host.Port = test.Port;
        r.Host.UserName = test.Username;
        r.Host.Password = test.Password;
        r.Host.Folder = test.RemotePath;
        r.WebURL = test.URL;
        r.Passive = test.UsePassive;
        work_->VerifyWebURL(r);
    }

    bool CancelFTPTask() override { return manager_.CancelFTPTask(); }

private:
    TdmRoTaskManager& manager_;
    IPtr<IJebFTPWork> work_;
    QString runningKey_;
};

// The sharing wizard's uploads on the photo manager: one completion per
// photo, brought to the UI thread by the task manager's window.
class TKibRoTaskPhotoUploads final : public IKibPhotoUploadTasks {
public:
    TKibRoTaskPhotoUploads(IPtr<IVeyPhotoManagerIntf> photos,
                           const std::shared_ptr<TKibRoTaskGate>& gate)
        : photos_(std::move(photos)) {
        photos_->SetOnUploadPhotoComplete([gate](const TVeyPMUploadPhotoCompleteRec& r) {
            // The record lives as long as this call: the send waits for it.
            gate->Run([&](TdmRoTaskManager& m) {
                (void)SendMessage(m.Handle(), WM_KIB_UPLOAD_PHOTO_COMPLETE,
                                  reinterpret_cast<WPARAM>(&r), 0);
            });
        });
    }

    ~TKibRoTaskPhotoUploads() override { photos_->SetOnUploadPhotoComplete({}); }

    QString UploadPhotos(const TVeyRoTaskPhotoToUploadRec& request) override {
        static std::atomic<int32_t> lastTask{0};
        TVeyPMUploadPhotoRec r;
        r.Header.TaskID = ++lastTask;
        for (const TVeyPhotoToUploadRec& photo : request.Photos)
            r.Photos.append({photo.PhotoId, static_cast<uint8_t>(photo.Flag)});
        for (const TVeySelectedAlbumRec& album : request.Albums)
            r.Albums.append({album.Id, album.Pid, album.Text, album.ServerAlbumId, album.Name,
                             album.AlbumType, album.Permalink});
        r.Option1 = request.IsFamily ? 1 : 0;
        r.Option2 = request.IsFriend ? 1 : 0;
        r.Option3 = request.IsPublic ? 1 : 0;
        const QString key = photos_->UploadPhotos(r);
        if (!key.isEmpty())
            tasks_.insert(key, r.Header.TaskID);
        return key;
    }

    void CancelPhotoServiceTask(const QString& key) override {
        const auto at = tasks_.constFind(key);
        if (at != tasks_.constEnd())
            (void)photos_->CancelBlogPhotoTask(at.value(), false);
    }

    // False when nobody receives it.
    bool Done(const TVeyPMUploadPhotoCompleteRec& r) {
        TKibPhotoUploadDoneRec done;
        done.PhotoId = r.PhotoId;
        const TVeyExecutionStatusRec& status = r.Header.Status;
        done.Cancelled = !status.Success && status.ErrorCode == kLibraryCancelled;
        done.Failed = !status.Success && !done.Cancelled;
        done.Message = status.ErrorMessage;
        return OnPhotoUploadComplete.Call(done);
    }

private:
    IPtr<IVeyPhotoManagerIntf> photos_;
    QHash<QString, int32_t> tasks_;
};

// Both made at once, on first use.
class TKibRoTaskPhotoServices {
public:
    explicit TKibRoTaskPhotoServices(TdmRoTaskManager& manager) {
        const std::shared_ptr<TKibRoTaskGate>& gate = manager.state_->Gate;
        if (manager.state_->FTPWork)
            storage =
                std::make_unique<TKibRoTaskOnlineStorage>(manager, manager.state_->FTPWork, gate);
        if (IPtr<IVeyPhotoManagerIntf> photos = manager.Photos())
            uploads = std::make_unique<TKibRoTaskPhotoUploads>(std::move(photos), gate);
    }

    std::unique_ptr<TKibRoTaskOnlineStorage> storage;
    std::unique_ptr<TKibRoTaskPhotoUploads> uploads;
};

void TdmRoTaskManager::MakePhotoServices() {
    if (!photoServices_ && state_)
        photoServices_.reset(new TKibRoTaskPhotoServices(*this));
}

void TdmRoTaskManager::FreePhotoServices() noexcept {
    photoServices_.reset();
}

IKibOnlineStorageTasks* TdmRoTaskManager::OnlineStorageTasks() {
    MakePhotoServices();
    return OnlineStorageTasksIfMade();
}

IKibOnlineStorageTasks* TdmRoTaskManager::OnlineStorageTasksIfMade() const {
    return photoServices_ ? photoServices_->storage.get() : nullptr;
}

IKibPhotoUploadTasks* TdmRoTaskManager::PhotoUploadTasks() {
    MakePhotoServices();
    return photoServices_ ? photoServices_->uploads.get() : nullptr;
}

void TdmRoTaskManager::HandleUploadPhotoComplete(WPARAM record) {
    if (!record || !photoServices_ || !photoServices_->uploads)
        return;
    if (photoServices_->uploads->Done(
            *reinterpret_cast<const TVeyPMUploadPhotoCompleteRec*>(record)))
        SendToMain(WM_KIB_MAIN_WEB_ALBUM, 0, 0);
}

void TdmRoTaskManager::TPhotoServicesDeleter::operator()(
    TKibRoTaskPhotoServices* services) const noexcept {
    delete services;
}

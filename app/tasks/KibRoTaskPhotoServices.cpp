// The photo windows' requests on the task manager's libraries: FTP folder
// listings and photo uploads on the photo manager, web URL checks on the
// internet-service library's FTP work.

#include "KibRoTaskPhotoServices.h"

#include "KibDataTavrickDB.h"
#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"
#include "KibRoTaskNoteRecords.h"
#include "JebFTPWorkIntf.h"
#include "LannixOnlineStorageIntf.h"
#include "MessageWindow.h"
#include "SyncObjects.h"
#include "VeyPhotoManagerIntf.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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

constexpr uint8_t kLibraryCancelled = 4;

}  // namespace

// The online-storage wizard's requests: folder listings on the photo manager,
// whose completion the task manager brings to the UI thread; the web URL
// check on the FTP work, reported through the task manager's FTP test result.
class TKibRoTaskOnlineStorage final : public IKibOnlineStorageTasks {
public:
    TKibRoTaskOnlineStorage(TdmRoTaskManager& manager, IPtr<IJebFTPWork> work,
                            IPtr<IVeyPhotoManagerIntf> photos,
                            const std::shared_ptr<TKibRoTaskGate>& gate)
        : manager_(manager), work_(std::move(work)), photos_(std::move(photos)) {
        manager_.OnFTPDirectoriesComplete = [this](const TVeyRoTaskGetFTPDirCompeleteRec* r) {
            (void)OnFTPDirectoriesComplete.Call(r);
        };
        photos_->SetOnFTPConnected([gate](const TVeyPMProgressRec& r, int32_t) {
            gate->Run([&](TdmRoTaskManager& m) {
                if (IKibOnlineStorageTasks* tasks = m.OnlineStorageTasksIfMade())
                    (void)tasks->OnFTPConnectState.Call(r.Value != 0);
            });
        });
        manager_.OnFTPTestComplete = [this] { (void)OnWebURLVerifyOK.Call(); };
        manager_.OnFTPTestFailed = [this](uint8_t kind, const QString& message) {
            (void)OnWebURLVerifyFailed.Call(kind, message);
        };
    }

    ~TKibRoTaskOnlineStorage() override {
        for (const std::shared_ptr<TProbe>& probe : probes_)
            (void)work_->CancelTransfer(probe->Key);
        // A probe may be sending its answer to this thread.
        for (const std::shared_ptr<TProbe>& probe : probes_) {
            (void)WaitWithMessages([&](int) { return probe->Finished.load(); }, INFINITE);
            probe->Thread.join();
        }
        manager_.OnFTPTestComplete = nullptr;
        manager_.OnFTPTestFailed = nullptr;
        manager_.OnFTPDirectoriesComplete = nullptr;
        photos_->SetOnFTPConnected({});
        for (const int32_t task : std::as_const(tasks_))
            (void)photos_->CancelBlogPhotoTask(task, false);
    }

    QString GetFTPDirectories(const TVeyRoTaskFTPDirectoryRequestRec& request) override {
        static std::atomic<int32_t> lastTask{0};
        TVeyPMGetFTPDirectoriesRec r;
        r.Header.TaskID = ++lastTask;
        r.HostName = request.HostName;
        r.Port = request.Port;
        r.UserName = request.Username;
        r.Password = request.Password;
        r.Folder = request.RemotePath;
        r.Options = request.UsePassive ? 1 : 0;
        const QString key = photos_->GetFTPDirectories(r);
        if (key.isEmpty()) {
            // Nothing runs: the listing ends here, as a failure.
            TVeyRoTaskGetFTPDirCompeleteRec failed;
            failed.Status.Result = kKibTaskFailed;
            failed.Status.Error = TdmRoTaskManager::CreateTaskError(
                {false, 1, QStringLiteral("EJebFTPError"),
                 QStringLiteral("The FTP folders cannot be listed without the photo library.")});
            (void)OnFTPDirectoriesComplete.Call(&failed);
            return key;
        }
        // One listing at a time: the newest is the one to cancel.
        tasks_.clear();
        tasks_.insert(key, r.Header.TaskID);
        return key;
    }

    void CancelPhotoServiceTask(const QString& key) override {
        const auto at = tasks_.constFind(key);
        if (at == tasks_.constEnd())
            return;
        const int32_t task = at.value();
        tasks_.erase(at);
        (void)photos_->CancelBlogPhotoTask(task, false);
    }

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

    QString ProbeFTPTLS(const TVeyRoTaskFTPDirectoryRequestRec& request) override {
        JoinFinishedProbes();
        auto probe = std::make_shared<TProbe>();
        probe->Key = QStringLiteral("TLSProbe-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        TJebFTPTransferRec transfer;
        transfer.Key = probe->Key;
        transfer.Host.Host = request.HostName;
        transfer.Host.Port = request.Port;
        transfer.Passive = request.UsePassive;
        probe->Thread = std::thread([this, work = work_, transfer, probe = probe.get()] {
            const TJebFTPTestReturnRec r = work->ProbeTLS(transfer);
            (void)OnFTPTLSProbed.Call(transfer.Key, static_cast<uint8_t>(r.ResultCode & 0x7F),
                                      r.Message);
            probe->Finished = true;
        });
        probes_.push_back(probe);
        return probe->Key;
    }

    void CancelFTPTLSProbe(const QString& key) override { (void)work_->CancelTransfer(key); }

private:
    struct TProbe {
        QString Key;
        std::thread Thread;
        std::atomic<bool> Finished{false};
    };

    void JoinFinishedProbes() {
        std::erase_if(probes_, [](const std::shared_ptr<TProbe>& probe) {
            if (!probe->Finished)
                return false;
            probe->Thread.join();
            return true;
        });
    }

    std::vector<std::shared_ptr<TProbe>> probes_;
    TdmRoTaskManager& manager_;
    IPtr<IJebFTPWork> work_;
    IPtr<IVeyPhotoManagerIntf> photos_;
    QHash<QString, int32_t> tasks_;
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
        // The photo manager writes each photo's copy into the signed-in store.
        if (const TJovDBAuthenticateToken& token = DatabaseToken(); !token.SessionKey.isEmpty())
            photos_->SetDatabaseSession(token);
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
        IPtr<IVeyPhotoManagerIntf> photos = manager.Photos();
        if (!photos)
            return;
        if (manager.state_->FTPWork)
            storage = std::make_unique<TKibRoTaskOnlineStorage>(manager, manager.state_->FTPWork,
                                                                photos, gate);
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

// The web album account wizard's requests

void RaiseOnUiThread(const TdmRoTaskManager& m, const std::function<void()>& work);

// Read and written on the UI thread only.
struct TKibRoTaskPhotoAccounts::TState {
    TKibRoTaskPhotoAccounts* Owner = nullptr;
};

namespace {

constexpr int32_t kPhotoServiceServers = 1;

std::atomic<int32_t>& LastPhotoServiceTask() {
    static std::atomic<int32_t> last{0};
    return last;
}

}  // namespace

TKibRoTaskPhotoAccounts::TKibRoTaskPhotoAccounts(TdmRoTaskManager& manager,
                                                 IPtr<IVeyPhotoManagerIntf> photos)
    : manager_(manager), photos_(std::move(photos)), state_(std::make_shared<TState>()) {
    state_->Owner = this;
    manager_.OnPhotoLoginComplete = [this](const TVeyRoTaskAccountAuthorizeCompleteRec* r) {
        if (r && OnPhotoServiceAuthorizeComplete)
            OnPhotoServiceAuthorizeComplete(*r);
    };
    manager_.OnGetAlbumsComplete = [this](const TVeyRoTaskGetAlbumCompleteRec* r) {
        if (r && OnPhotoAlbumListComplete)
            OnPhotoAlbumListComplete(*r);
    };
    if (!photos_)
        return;
    // The library's photo backups and album uploads write into the signed-in store.
    if (const TJovDBAuthenticateToken& token = DatabaseToken(); !token.SessionKey.isEmpty())
        photos_->SetDatabaseSession(token);
    TdmRoTaskManager* m = &manager_;
    const std::shared_ptr<TState> state = state_;
    photos_->SetOnAuthorizeStart([m, state](const TVeyPMAuthorizeStartRec& r) {
        TKibRoTaskStartAuthorizeResultRec result;
        result.Address = r.Address;
        if (!r.Header.Status.Success || !r.Started) {
            result.Status.Result =
                r.Header.Status.ErrorCode == kLibraryCancelled ? kKibTaskCancelled : kKibTaskFailed;
            result.Status.Error =
                TdmRoTaskManager::CreateTaskError(r.Header.Status, TKibErrorLibrary::PhotoManager);
        }
        RaiseOnUiThread(*m, [&state, &result] {
            TKibRoTaskPhotoAccounts* owner = state->Owner;
            if (owner && owner->OnPhotoServiceStartAuthorize)
                owner->OnPhotoServiceStartAuthorize(result);
        });
    });
    photos_->SetOnServiceNotice([m, state](const uint8_t& notice, int32_t) {
        const bool verified = notice != 0;
        RaiseOnUiThread(*m, [&state, verified] {
            TKibRoTaskPhotoAccounts* owner = state->Owner;
            if (owner && owner->OnPhotoServiceUserVerified)
                owner->OnPhotoServiceUserVerified(verified);
        });
    });
}

TKibRoTaskPhotoAccounts::~TKibRoTaskPhotoAccounts() {
    state_->Owner = nullptr;
    manager_.OnPhotoLoginComplete = nullptr;
    manager_.OnGetAlbumsComplete = nullptr;
    if (!photos_)
        return;
    for (const int32_t task : std::as_const(tasks_))
        (void)photos_->CancelBlogPhotoTask(task, false);
    photos_->SetOnAuthorizeStart({});
    photos_->SetOnServiceNotice({});
}

void TKibRoTaskPhotoAccounts::GetPhotoServiceProviders(
    TVeyRoTaskPhotoServiceProviderArray& providers) {
    providers.clear();
    if (!photos_)
        return;
    TVeyPMServerArray servers;
    photos_->GetServers(kPhotoServiceServers, servers);
    for (const TVeyPMServerRec& s : servers)
        providers.append({s.Id, s.Name, s.Homepage, s.Description, s.Capabilities, s.Kind});
}

QString TKibRoTaskPhotoAccounts::PreparePhotoServiceLogin(int32_t providerId) {
    if (!photos_)
        return {};
    TVeyPMPrepareLoginRec request;
    request.Header.TaskID = ++LastPhotoServiceTask();
    request.ProviderId = providerId;
    const QString key = photos_->PrepareLogin(request);
    if (!key.isEmpty())
        tasks_.insert(key, request.Header.TaskID);
    return key;
}

QString TKibRoTaskPhotoAccounts::LoginPhotoService(int32_t providerId, const QString& userName,
                                                   const QString& password) {
    if (!photos_)
        return {};
    TVeyPMLoginRec request;
    request.Header.TaskID = ++LastPhotoServiceTask();
    request.ProviderId = providerId;
    request.Text1 = userName;
    request.Text2 = password;
    const QString key = photos_->Login(request);
    if (!key.isEmpty())
        tasks_.insert(key, request.Header.TaskID);
    return key;
}

QString TKibRoTaskPhotoAccounts::VerifyPhotoServiceUser(int32_t accountId, const QString& userName,
                                                        const QString& password) {
    if (!photos_)
        return {};
    TVeyPhotoServiceAccountRec account;
    IPtr<ILannixOnlineStorage> storage;
    if (LannixRoot())
        LannixRoot()->GetOnlineStorage(storage.put());
    if (storage) {
        TJovExecResultRec read;
        storage->ReadPhotoServiceAccount(accountId, account, read);
    }
    return photos_->VerifyUser(account.HostId, userName, password);
}

QString TKibRoTaskPhotoAccounts::GetPhotoAlbumList(
    int32_t accountId, int32_t providerId, const QString& userId,
    const TVeyPhotoServiceAuthenticateRec& authentication) {
    if (!photos_)
        return {};
    TVeyPMGetAlbumAndGroupListRec request;
    request.Header.TaskID = ++LastPhotoServiceTask();
    request.Value = providerId;
    request.AccountId = accountId;
    request.Text = userId;
    request.Authentication = authentication;
    const QString key = photos_->GetAlbumAndGroupList(request);
    if (!key.isEmpty())
        tasks_.insert(key, request.Header.TaskID);
    return key;
}

void TKibRoTaskPhotoAccounts::CancelPhotoServiceTask(const QString& key) {
    const auto at = tasks_.constFind(key);
    if (at == tasks_.constEnd() || !photos_)
        return;
    const int32_t task = at.value();
    tasks_.erase(at);
    (void)photos_->CancelBlogPhotoTask(task, false);
}

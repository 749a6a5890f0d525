#pragma once

// The photo windows' requests to the network task manager: the FTP folder
// listing and web URL check of the online-storage wizard, and the photo
// uploads of the sharing wizard. Each event has one receiver.

#include "IKibRoTaskError.h"
#include "VeyBlogManagerRecords.h"

#include <QHash>

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>

struct TVeyRoTaskGetFTPDirCompeleteRec;

// An event with one receiver, set and cleared on the UI thread and called
// from any thread. A worker's call holds the lock while it runs, so setting
// or clearing waits for it (delivering the sends it makes meanwhile): once
// cleared, no call is inside the old receiver and none reaches it later.
template <class... Args>
class TKibOneReceiverEvent {
public:
    using THandler = std::function<void(Args...)>;

    void Set(THandler handler);
    void Clear() { Set({}); }
    // False when nobody receives it.
    bool Call(Args... args) const;

private:
    mutable std::shared_timed_mutex mutex_;
    THandler handler_;
};

// Waits for the lock on the UI thread without stopping sends to it.
void KibLockDeliveringSends(std::shared_timed_mutex& mutex);
[[nodiscard]] bool KibOnUiThread();

template <class... Args>
void TKibOneReceiverEvent<Args...>::Set(THandler handler) {
    KibLockDeliveringSends(mutex_);
    std::unique_lock lock(mutex_, std::adopt_lock);
    handler_ = std::move(handler);
}

template <class... Args>
bool TKibOneReceiverEvent<Args...>::Call(Args... args) const {
    if (KibOnUiThread()) {
        // Set and Clear run here too: the receiver may clear itself.
        THandler handler;
        {
            std::shared_lock lock(mutex_);
            handler = handler_;
        }
        if (!handler)
            return false;
        handler(args...);
        return true;
    }
    std::shared_lock lock(mutex_);
    if (!handler_)
        return false;
    handler_(args...);
    return true;
}

struct TVeyRoTaskFTPDirectoryRequestRec {
    QString HostName;
    int32_t Port = 21;
    QString Username;
    QString Password;
    QString RemotePath;
    bool UsePassive = true;
};

// A web URL to verify against the account's default folder.
struct TKibWebURLTestRec {
    QString HostName;
    int32_t Port = 21;
    QString URL;
    QString RemotePath;
    QString Username;
    QString Password;
    bool UsePassive = true;
};

// The FTP requests of the online-storage windows: the listing's events come
// on a worker thread, the verification's on the UI thread.
class IKibOnlineStorageTasks {
public:
    virtual ~IKibOnlineStorageTasks() = default;

    // Returns at once with the request's key.
    virtual QString GetFTPDirectories(const TVeyRoTaskFTPDirectoryRequestRec& request) = 0;
    virtual void CancelPhotoServiceTask(const QString& key) = 0;
    virtual void TestFTPConnection(const TKibWebURLTestRec& test) = 0;
    virtual bool CancelFTPTask() = 0;
    // Asks whether the server offers TLS, without logging in; the answer
    // comes once as OnFTPTLSProbed, on a worker thread. Returns the request's
    // key at once; empty when nothing could be asked.
    virtual QString ProbeFTPTLS(const TVeyRoTaskFTPDirectoryRequestRec& request) {
        (void)request;
        return {};
    }
    virtual void CancelFTPTLSProbe(const QString& key) { (void)key; }

    TKibOneReceiverEvent<bool> OnFTPConnectState;
    // The probe's key, the FTP work's result code (kJebFTPConnected: offered,
    // kJebFTPTLSNotOffered: not) and its message.
    TKibOneReceiverEvent<const QString&, uint8_t, const QString&> OnFTPTLSProbed;
    TKibOneReceiverEvent<const TVeyRoTaskGetFTPDirCompeleteRec*> OnFTPDirectoriesComplete;
    TKibOneReceiverEvent<> OnWebURLVerifyOK;
    TKibOneReceiverEvent<uint8_t, const QString&> OnWebURLVerifyFailed;
};

struct TVeyPhotoToUploadRec {
    int32_t PhotoId = 0;
    int32_t Flag = 0;
};
using TVeyPhotoToUploadArray = QList<TVeyPhotoToUploadRec>;

struct TVeyRoTaskPhotoToUploadRec {
    TVeyPhotoToUploadArray Photos;
    TVeySelectedAlbumArray Albums;
    bool IsFamily = false;
    bool IsFriend = false;
    bool IsPublic = true;
};

// One finished photo of an upload.
struct TKibPhotoUploadDoneRec {
    int32_t PhotoId = 0;
    bool Cancelled = false;
    bool Failed = false;
    QString Message;
};

// The photo uploads: completions may come on any thread, one per photo.
class IKibPhotoUploadTasks {
public:
    virtual ~IKibPhotoUploadTasks() = default;
    // Returns at once with the request's key; empty when nothing was started.
    virtual QString UploadPhotos(const TVeyRoTaskPhotoToUploadRec& request) = 0;
    virtual void CancelPhotoServiceTask(const QString& key) = 0;

    TKibOneReceiverEvent<const TKibPhotoUploadDoneRec&> OnPhotoUploadComplete;
};

struct IVeyPhotoManagerIntf;
struct TVeyRoTaskAccountAuthorizeCompleteRec;
struct TVeyRoTaskGetAlbumCompleteRec;
struct TVeyPhotoServiceAuthenticateRec;
class TdmRoTaskManager;

// A photo service the photo library offers.
struct TVeyRoTaskPhotoServiceProviderRec {
    int32_t ProviderId = 0;
    QString ProviderName;
    QString ProviderURL;
    QString ProviderRegisterURL;
    int32_t Value = 0;
    int32_t AuthMethod = 0;
};
using TVeyRoTaskPhotoServiceProviderArray = QList<TVeyRoTaskPhotoServiceProviderRec>;

// The browser authorization started: Address is the page to open.
struct TKibRoTaskStartAuthorizeResultRec {
    TKibTaskStatusInfoRec Status;
    QString Address;
};

// The web album account wizard's requests on the photo manager. Made and
// freed on the UI thread; it holds the task manager's photo sign-in and
// album-list events and the photo manager's authorization and verification
// events while it lives, and every event reaches its receiver on the UI
// thread. Requests answer their task key, empty without a photo manager.
class TKibRoTaskPhotoAccounts {
public:
    TKibRoTaskPhotoAccounts(TdmRoTaskManager& manager, IPtr<IVeyPhotoManagerIntf> photos);
    ~TKibRoTaskPhotoAccounts();
    TKibRoTaskPhotoAccounts(const TKibRoTaskPhotoAccounts&) = delete;
    TKibRoTaskPhotoAccounts& operator=(const TKibRoTaskPhotoAccounts&) = delete;

    void GetPhotoServiceProviders(TVeyRoTaskPhotoServiceProviderArray& providers);
    QString PreparePhotoServiceLogin(int32_t providerId);
    QString LoginPhotoService(int32_t providerId, const QString& userName, const QString& password);
    // The account's provider is read from the store.
    QString VerifyPhotoServiceUser(int32_t accountId, const QString& userName,
                                   const QString& password);
    QString GetPhotoAlbumList(int32_t accountId, int32_t providerId, const QString& userId,
                              const TVeyPhotoServiceAuthenticateRec& authentication);
    void CancelPhotoServiceTask(const QString& key);

    std::function<void(const TKibRoTaskStartAuthorizeResultRec& result)>
        OnPhotoServiceStartAuthorize;
    std::function<void(const TVeyRoTaskAccountAuthorizeCompleteRec& result)>
        OnPhotoServiceAuthorizeComplete;
    std::function<void(bool verified)> OnPhotoServiceUserVerified;
    std::function<void(const TVeyRoTaskGetAlbumCompleteRec& result)> OnPhotoAlbumListComplete;

private:
    struct TState;
    TdmRoTaskManager& manager_;
    IPtr<IVeyPhotoManagerIntf> photos_;
    std::shared_ptr<TState> state_;
    QHash<QString, int32_t> tasks_;
};

#pragma once

#include "JebFTPWorkIntf.h"
#include "JebHTTPIntf.h"
#include "LannixIntf.h"
#include "VeyBlogManagerIntf.h"
#include "VeyPhotoManagerIntf.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The photo manager: the pictures of published articles go to the blog's
// own media store through the blog manager's media upload, or to the FTP
// folder or photo-service album the user assigned to the blog; one
// completion per picture, fired on this library's thread. FTP folders are
// listed on the internet-service library's FTP work, and photos and article
// pictures are stored in FTP folders through it, streamed from disk; a
// shared photo's copy is written to the store of the session the host
// gives, where the blogs' assigned storage is read as well.
class TKordelPhotoManager final : public TInterfacedObjectOf<IVeyPhotoManagerIntf> {
public:
    using TMediaBinder = std::function<IPtr<IVeyBlogMedia>()>;
    using THTTPBinder = std::function<IPtr<IJebHTTPCaller>()>;
    using TFTPBinder = std::function<IPtr<IJebFTPWork>()>;
    using TStoreBinder = std::function<IPtr<ILannix>()>;

    // The binder gives the blog manager's media interface on first use; the
    // HTTP binder a fresh caller for each picture that is downloaded; the FTP
    // binder the FTP work of the folder listings, on first use.
    // The store binder a database root, signed in with the session's token.
    explicit TKordelPhotoManager(TMediaBinder binder, THTTPBinder http = {}, TFTPBinder ftp = {},
                                 TStoreBinder store = {});
    ~TKordelPhotoManager() override;

#define KORDEL_DECLARE_SETTER(Name, Type) void SetOn##Name(TVeyPMOn##Type##Event handler) override;
    VEY_PHOTO_MANAGER_EVENTS(KORDEL_DECLARE_SETTER)
#undef KORDEL_DECLARE_SETTER

    // Photo services: one JSON-over-HTTP protocol of ours, spoken to each
    // provider of the settings file (ProviderFile) at its base URL:
    //   POST <base>/authorize {}                         -> {"ticket", "address"}
    //   POST <base>/token {"ticket"} | {"username", "password"}
    //                                                    -> {"user_id", "token", "name"}
    //   POST <base>/verify {"username", "password"}      -> {"verified"}
    //   POST <base>/albums {"username", "password"}      -> {"albums": [{"id", "title",
    //        "description", "permalink", "default"}], "groups": [{"id", "name"}]}
    //   POST <base>/upload?album=<id>&name=<file name>   raw bytes -> {"id", "url"}
    //        (a password account asks /token for its token first)
    //   POST <base>/delete {"url"}                       -> {"deleted"}
    // A token goes as "Authorization: Bearer <token>". HTTP 401 answers error
    // 110 (not authorized), 403 error 109 (wrong user name or password), 404
    // error 136 (no such user); a cancel error 4. The service's default album
    // comes back as kVeyPMDefaultServiceAlbum.
    // PrepareLogin: OnAuthorizeStart with the page the user grants access on.
    QString PrepareLogin(const TVeyPMPrepareLoginRec& request) override;
    // Text1, Text2: user name and password; both empty: the ticket of the
    // provider's last PrepareLogin. OnLoginComplete: Text1 user id, Text2
    // token, Text3 the user's name.
    QString Login(const TVeyPMLoginRec& request) override;
    // value: the account's provider id. OnServiceNotice: 1 verified, 0 not,
    // with the provider id.
    QString VerifyUser(int32_t value, const QString& userName, const QString& text) override;
    void SetVerifyCode(const TKibVerifyCodeReturnInfoRec&) override {}
    // Value: the provider id.
    QString GetAlbumAndGroupList(const TVeyPMGetAlbumAndGroupListRec& request) override;
    // A new album of the account: POST <base>/album {"title", "description"}
    // -> the album as the list gives it. OnAddAlbumComplete.
    QString AddAlbum(const TVeyPMAddAlbumRec& request) override;
    // The sub-folders of request.Folder; Options non-zero: passive mode.
    // OnFTPConnected once signed in or refused (Value 1 or 0), then
    // OnGetFTPDirectoriesComplete, whose error codes are the task errors':
    // 43 login refused, 50 no connection, 90 host not found, 4 cancelled.
    // Empty when no FTP work can be bound.
    QString GetFTPDirectories(const TVeyPMGetFTPDirectoriesRec& request) override;
    // Kind 1: the photo services of ProviderFile; Description holds the
    // sign-up page, Kind the authorization method.
    void GetServers(int32_t kind, TVeyPMServerArray& servers) override;
    // The providers' settings file: one section per provider with Id, Name,
    // Homepage, SignUp, AuthMethod and BaseURL. None is shipped.
    [[nodiscard]] static QString ProviderFile();
    // One completion per photo, after its copy went to every album: FTP
    // folders (kinds 8, 9) and photo-service albums (4, 5) are served; any
    // other kind fails the photo with kVeyPMErrorUnsupportedAlbum (error 4
    // once cancelled).
    QString UploadPhotos(const TVeyPMUploadPhotoRec& request) override;
    // The photos of the chosen albums of photo-service accounts, asked for
    // with POST <base>/photos {"album"} -> {"photos": [{"id", "title", "url",
    // "thumbnail"}]}: each thumbnail (Value 1; the picture itself otherwise)
    // is stored as a new photo with its web copy in the album. Events per
    // account, album and photo; OnBackupPhotosFinished once at the end. A
    // photo that is not stored still completes, its reason in the header's
    // status; so does the album begin of an album that could not be listed.
    QString BackupPhotos(const TVeyPMBackupPhotoRec& request) override;
    QString DeleteLocalPhotos(const TVeyPMDeleteLocalPhotoRec&) override {
        return {};
    }
    // Copies in FTP folders (kinds 8, 9) and photo-service albums (4, 5) are
    // removed from the server and the store; one completion per photo, any
    // other kind fails.
    QString DeleteOnlinePhotos(const TVeyPMDeleteOnlinePhotoRec& request) override;

    QString UploadBlogPhotos(const TVeyPMBlogUploadPhotoRec& request) override;
    QString UploadBlogPostPhotos(const TVeyPMBlogPostUploadPhotoRec& request) override;
    QString DownloadBlogPhotos(const TVeyPMBlogDownloadRec& request) override;
    bool CancelBlogPhotoJob(int32_t referenceId) override;
    bool CancelBlogPhotoTask(int32_t taskId, bool all) override;
    void Finish() override;
    void SetDatabaseSession(const TJovDBAuthenticateToken& token) override;

    // Pictures sent and not yet reported.
    [[nodiscard]] int Pending();

private:
    struct TPicture {
        TVeyTaskActionRec Header;
        int32_t ArticleId = 0;
        int32_t BlogListId = 0;
        int32_t PictureId = 0;
        uint8_t SizeFlag = 1;
        QString FileName;
        QString SentName;  // the name the picture goes under; empty: the file's own
    };

    void Post(std::function<void()> work);
    void Run();
    void UploadOne(const TPicture& picture, const TVeyPMBlogRec& blog, const QString& filePath,
                   const TVeyPMSelectedAlbumRec& album);
    void Report(const TPicture& picture, const TVeyExecutionStatusRec& status, const QString& url);
    void MediaUploaded(const TVeyUploadMediaFileCompleteRec& record);
    void DownloadOne(TVeyPMBlogDownloadCompleteRec record);
    void UploadPhoto(const TVeyTaskActionRec& header, int32_t photoId,
                     const TVeyPMSelectedAlbumArray& albums);
    // Stores the photo in the FTP folder and its copy in the store.
    [[nodiscard]] TVeyExecutionStatusRec PhotoToFTP(const TVeyTaskActionRec& header,
                                                    int32_t photoId, int32_t folderId);
    // Stores a file in the FTP folder; url its web address.
    [[nodiscard]] TVeyExecutionStatusRec FileToFTP(const TVeyTaskActionRec& header,
                                                   int32_t folderId, const QString& file,
                                                   const QString& remoteName, QString& url);
    [[nodiscard]] IPtr<ILannix> Store();
    // The store's parts; null while the store is not open.
    [[nodiscard]] IPtr<ILannixOnlineStorage> OnlineStorage();
    void PhotoStores(IPtr<IVeyDBTaskPhoto>& photos, IPtr<ILannixOnlineStorage>& storage);
    // Photo services, on a thread of their own so that uploads do not hold
    // a sign-in up.
    struct TProvider {
        int32_t Id = 0;
        QString Name;
        QString Homepage;
        QString SignUp;
        int32_t AuthMethod = 0;
        QString BaseURL;
    };
    [[nodiscard]] static QList<TProvider> ReadProviders();
    [[nodiscard]] static bool FindProvider(int32_t id, TProvider& provider);
    void PostService(int32_t taskId, std::function<void(const TJebCancelToken&)> work);
    // The request's work queued for the service thread; the task's name.
    template <class Request>
    QString PostRequest(const char* name, const Request& request,
                        void (TKordelPhotoManager::*work)(const Request&, const TJebCancelToken&)) {
        PostService(request.Header.TaskID, [this, request, work](const TJebCancelToken& cancel) {
            (this->*work)(request, cancel);
        });
        return QLatin1String(name) + QString::number(request.Header.TaskID);
    }
    void RunServices();
    // POSTs the JSON body (or the file when one is given); reply the answer.
    [[nodiscard]] TVeyExecutionStatusRec Call(const TJebCancelToken& cancel, const QString& url,
                                              const QString& token, const QByteArray& body,
                                              QIODevice* file, QByteArray& reply);
    void DoLogin(const TVeyPMLoginRec& request, const TJebCancelToken& cancel);
    void DoAlbums(const TVeyPMGetAlbumAndGroupListRec& request, const TJebCancelToken& cancel);
    void DoBackup(const TVeyPMBackupPhotoRec& request, const TJebCancelToken& cancel);
    void DoAddAlbum(const TVeyPMAddAlbumRec& request, const TJebCancelToken& cancel);
    // The account's provider and its sign-in for a request; false when unknown.
    [[nodiscard]] bool AccountCall(int32_t accountId, TProvider& provider, QString& token,
                                   QJsonObject& body);
    // The photos the service lists for a stored album of the account.
    [[nodiscard]] TVeyExecutionStatusRec ListAlbumPhotos(int32_t accountId, int32_t albumId,
                                                         const TJebCancelToken& cancel,
                                                         QJsonArray& listed);
    // One listed photo into the store with its web copy in the album.
    [[nodiscard]] TVeyExecutionStatusRec BackupPhoto(const TVeyPMBackupPhotoRec& request,
                                                     int32_t albumId, const QJsonObject& photo,
                                                     const TJebCancelToken& cancel);
    // One album's photos into the store; false once cancelled.
    bool BackupAlbum(const TVeyPMBackupPhotoRec& request, int32_t accountId,
                     const TVeyPMSelectedAlbumRec& album, const TJebCancelToken& cancel);
    // The photo's copy in a photo-service album, from the service and the store.
    [[nodiscard]] TVeyExecutionStatusRec RemoveFromAlbum(const TVeyTaskActionRec& header,
                                                         int32_t photoId, int32_t albumId);
    // A file into a photo-service album (kinds 4, 5); url the address the
    // service gives it. A cancel of the header's task stops it.
    [[nodiscard]] TVeyExecutionStatusRec FileToAlbum(const TVeyTaskActionRec& header,
                                                     int32_t albumId, QIODevice& file,
                                                     const QString& name, QString& url);
    // A photo into a photo-service album (kinds 4, 5) and its copy into the store.
    [[nodiscard]] TVeyExecutionStatusRec PhotoToAlbum(const TVeyTaskActionRec& header,
                                                      int32_t photoId,
                                                      const TVeyPMSelectedAlbumRec& album);
    // The album a blog list's picture goes to: the chosen one, or for the
    // blog's media store the FTP folder or service album the user assigned
    // to the blog.
    [[nodiscard]] TVeyPMSelectedAlbumRec StorageOf(int32_t blogListId,
                                                   const TVeyPMSelectedAlbumRec& chosen);
    void DeleteOnlinePhoto(const TVeyTaskActionRec& header,
                           const TVeyPMDeleteOnlinePhotoItemRec& photo);
    [[nodiscard]] TVeyExecutionStatusRec RemoveFromFTP(const TVeyTaskActionRec& header,
                                                       int32_t photoId, int32_t folderId);
    // The FTP folder and its account, as the store keeps them.
    [[nodiscard]] TVeyExecutionStatusRec FolderTarget(int32_t folderId,
                                                      TJebFTPTransferRec& transfer,
                                                      QString& webFolder);
    [[nodiscard]] bool Cancelled(int32_t taskId);
    [[nodiscard]] IPtr<IVeyBlogMedia> Media();
    [[nodiscard]] IPtr<IJebFTPWork> FTPWork();
    void FolderResult(const TJebFTPFolderResultRec& result);
    void ConnectState(const QString& key, bool connected);
    QString NewKey();
    // The handler is read under the lock and called outside it.
    template <class THandler, class... TArgs>
    void Fire(const THandler& slot, const TArgs&... args) {
        THandler handler;
        {
            std::lock_guard guard(lock_);
            handler = slot;
        }
        if (handler)
            handler(args...);
    }

    TMediaBinder binder_;
    THTTPBinder http_;
    TFTPBinder ftpBinder_;
    TStoreBinder storeBinder_;
    IPtr<ILannix> store_;
    int storeGeneration_ = 0;
    std::mutex lock_;  // events, media, pictures, queue
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool finished_ = false;
    std::thread thread_;
    IPtr<IVeyBlogMedia> media_;
    IPtr<IJebFTPWork> ftp_;
    QHash<QString, TVeyTaskActionRec> listings_;  // running, by the FTP work's key
    TVeyOnUploadMediaFileCompleteEvent previous_;
    QHash<int32_t, TPicture> pictures_;  // by the media upload's key
    QSet<int32_t> dropped_;              // cancelled keys whose uploads still run
    QHash<int32_t, int> uploadsLeft_;    // photos not yet reported, by task id
    QSet<int32_t> cancelledUploads_;
    QSet<QString> transfers_;  // running FTP stores, by key
    std::thread serviceThread_;
    std::condition_variable serviceWake_;
    std::deque<std::function<void()>> serviceWork_;
    QHash<int32_t, TJebCancelToken> serviceTasks_;  // running or queued, by task id
    QHash<int32_t, QString> tickets_;               // the last authorization, by provider
    int32_t nextServiceTask_ = 0;
    int32_t nextKey_ = 0;
    int32_t nextJob_ = 0;
#define KORDEL_EVENT_MEMBER(Name, Type) TVeyPMOn##Type##Event on##Name##_;
    VEY_PHOTO_MANAGER_EVENTS(KORDEL_EVENT_MEMBER)
#undef KORDEL_EVENT_MEMBER
};

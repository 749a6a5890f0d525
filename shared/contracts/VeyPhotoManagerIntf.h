#pragma once

// The photo manager of the photo library: albums on photo services and FTP
// servers, photo backups, and the pictures of published and imported
// articles. Requests return a task key text at once and never raise; their
// outcomes arrive through the events set here, on the library's own threads.
// A record passed to an event belongs to the library and is valid only
// during the call. Field and operation order is the binary contract between
// the library and its callers; add to the end only.

#include "DateTime.h"
#include "Interfaces.h"
#include "JebLibTypes.h"
#include "LannixIntf.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Header task type of the photo manager's own requests (verification codes
// carry it, so the host routes the answer back here).
inline constexpr uint8_t kVeyPMTaskType = 75;
// Album kind of a blog's own media store: the pictures go through the blog
// manager's media upload. Any other kind is an album of the photo library.
inline constexpr uint8_t kVeyPMAlbumKindBlogMedia = 0;
// Error code of a picture that is not sent because its album kind is not
// served by this library.
inline constexpr uint8_t kVeyPMErrorUnsupportedAlbum = 128;
// Album id of a photo-service account's default album.
inline constexpr const char* kVeyPMDefaultServiceAlbum = "JEB_WS_DEFAULT_ALBUM";
// Errors of photo-service requests: not authorized, wrong user name or
// password, no such user.
inline constexpr uint8_t kVeyPMErrorUnauthorized = 110;
inline constexpr uint8_t kVeyPMErrorBadUser = 109;
inline constexpr uint8_t kVeyPMErrorUnknownUser = 136;
// A service that did not answer; the status's message is the address called.
inline constexpr uint8_t kVeyPMErrorNoAnswer = 90;
// The settings file naming the photo services, below the user's
// configuration folder (the host names it where no service is set up).
inline constexpr const char* kVeyPMServicesFile = "Tesmar/PhotoServices.ini";

// ------------------------------------------------------------ shared parts

// An album the pictures go to: the fields of the host's selected album,
// kept here so that this contract stands alone.
struct TVeyPMSelectedAlbumRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString Text;
    QString ServerAlbumId;
    QString Name;
    uint8_t AlbumType = 0;
    QString Permalink;
};
using TVeyPMSelectedAlbumArray = QList<TVeyPMSelectedAlbumRec>;

// The blog whose media store takes pictures of album kind 0, as the blog
// manager's media upload names it.
struct TVeyPMBlogRec {
    int32_t BlogType = 0;
    QString BlogURL;
    int32_t BlogID = 0;
    QString Text1;
    QString Text2;
    QString Text3;
    TVeyAccountAuthenticationRec Account;
};

// Authorization methods of a photo-service account.
inline constexpr uint8_t kVeyPMAuthNone = 0;
inline constexpr uint8_t kVeyPMAuthToken = 1;
inline constexpr uint8_t kVeyPMAuthPassword = 2;

struct TVeyPhotoServiceAuthenticateRec {
    uint8_t AuthMethod = kVeyPMAuthNone;
    QString Token;
    QString UserName;  // at most 100 characters
    QString Password;  // at most 50 characters
};

// An album as a photo service lists it.
struct TVeyPMAlbumRec {
    QString ServerAlbumId;
    QString Title;
    QString Description;
    QString Permalink;
    uint8_t Kind = 0;  // 1: the album is the account's own
};
using TVeyPMAlbumArray = QList<TVeyPMAlbumRec>;

struct TVeyPMGroupRec {
    QString GroupId;
    QString Name;
    QString Permalink;
};
using TVeyPMGroupArray = QList<TVeyPMGroupRec>;

// One photo service or FTP server type the library offers.
struct TVeyPMServerRec {
    int32_t Id = 0;
    QString Name;
    QString Homepage;
    QString Description;
    int32_t Kind = 0;
    int32_t Capabilities = 0;
};
using TVeyPMServerArray = QList<TVeyPMServerRec>;

struct TVeyPMFTPDirectoryRec {
    QString Name;
    QString Path;
};
using TVeyPMFTPDirectoryArray = QList<TVeyPMFTPDirectoryRec>;

// --------------------------------------------------------------- requests

struct TVeyPMPrepareLoginRec {
    TVeyTaskActionRec Header;
    int32_t ProviderId = 0;
};

struct TVeyPMLoginRec {
    TVeyTaskActionRec Header;
    int32_t ProviderId = 0;
    QString Text1;
    QString Text2;
};

struct TVeyPMGetAlbumAndGroupListRec {
    TVeyTaskActionRec Header;
    int32_t Value = 0;
    int32_t AccountId = 0;
    QString Text;
    TVeyPhotoServiceAuthenticateRec Authentication;
};

struct TVeyPMAddAlbumRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    QString Text1;  // left empty
    QString Name;
    QString Description;
    QString Text2;  // left empty
    QString Text3;  // left empty
    uint8_t Flag = 0;
};

struct TVeyPMGetFTPDirectoriesRec {
    TVeyTaskActionRec Header;
    QString HostName;
    int32_t Port = 0;
    QString UserName;
    QString Password;
    QString Folder;
    int32_t Options = 0;
};

struct TVeyPMUploadPhotoItemRec {
    int32_t PhotoId = 0;
    uint8_t Flag = 0;
};

struct TVeyPMUploadPhotoRec {
    TVeyTaskActionRec Header;
    QList<TVeyPMUploadPhotoItemRec> Photos;
    TVeyPMSelectedAlbumArray Albums;
    uint8_t Option1 = 0;
    uint8_t Option2 = 0;
    uint8_t Option3 = 0;
    uint8_t Option4 = 0;
};

struct TVeyPMBackupAccountRec {
    int32_t AccountId = 0;
    TVeyPMSelectedAlbumArray Albums;
};

struct TVeyPMBackupPhotoRec {
    TVeyTaskActionRec Header;
    QList<TVeyPMBackupAccountRec> Accounts;
    int32_t Value = 0;
};

struct TVeyPMDeleteLocalPhotoItemRec {
    int32_t PhotoId = 0;
    uint8_t Flag = 0;
};

struct TVeyPMDeleteLocalPhotoRec {
    TVeyTaskActionRec Header;
    QList<TVeyPMDeleteLocalPhotoItemRec> Photos;
};

struct TVeyPMDeleteOnlinePhotoItemRec {
    int32_t PhotoId = 0;
    int32_t AlbumId = 0;
    uint8_t AlbumKind = 0;
};

struct TVeyPMDeleteOnlinePhotoRec {
    TVeyTaskActionRec Header;
    QList<TVeyPMDeleteOnlinePhotoItemRec> Photos;
};

// Pictures of articles. The header's reference id is the host's task id of
// the job (one article on one blog list).

// Picture variants: 2 means the picture has a separate full-size file.
inline constexpr uint8_t kVeyPhotoVariantFullSize = 2;
// Link kinds of a picture: none, to an address, to the picture itself.
inline constexpr uint8_t kVeyPhotoLinkNone = 0;
inline constexpr uint8_t kVeyPhotoLinkSelf = 1;
inline constexpr uint8_t kVeyPhotoLinkAddress = 2;

struct TVeySelectedPhotoRec {
    int32_t PictureId = 0;  // the stored picture id
    QString FilePath;
    uint8_t Variant = 0;
};
using TVeySelectedPhotoArray = QList<TVeySelectedPhotoRec>;

struct TVeyPMPhotoVarietyInfoRec {
    int32_t PictureId = 0;  // the picture's id in the article
    int32_t StoredPictureId = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t LinkKind = kVeyPhotoLinkNone;
    uint8_t Variant = 0;
};
using TVeyPMPhotoVarietyInfoArray = QList<TVeyPMPhotoVarietyInfoRec>;

// Photos[i] and Varieties[i] describe one picture; ReferenceIds[j] and
// BlogListIds[j] one target.
struct TVeyPMBlogUploadPhotoRec {
    TVeyTaskActionRec Header;
    int32_t ArticleId = 0;
    TVeySelectedPhotoArray Photos;
    TVeyPMPhotoVarietyInfoArray Varieties;
    TVeyPMSelectedAlbumArray Albums;
    TVeyIntegerArray ReferenceIds;
    TVeyIntegerArray BlogListIds;
};

struct TVeyPMBlogPostUploadPhotoRec {
    TVeyTaskActionRec Header;
    int32_t ArticleId = 0;
    int32_t BlogListId = 0;
    TVeySelectedPhotoArray Photos;
    TVeyPMPhotoVarietyInfoArray Varieties;
    TVeyPMSelectedAlbumRec Album;
    TVeyPMBlogRec Blog;
};

struct TVeyPMDownloadPhotoInfoRec {
    QString SourceURL;
    QString LocalFile;
    QString LinkText;
};
using TVeyPMDownloadPhotoInfoArray = QList<TVeyPMDownloadPhotoInfoRec>;

struct TVeyPMBlogDownloadRec {
    TVeyTaskActionRec Header;
    int32_t Key = 0;
    uint8_t Option1 = 0;
    uint8_t Option2 = 0;
    TVeyPMDownloadPhotoInfoArray Photos;
};

// ---------------------------------------------------------------- results

// One per picture and target. SizeFlag: 0 the full-size file of a picture
// sent in two sizes, 1 otherwise. Result1 is the picture's address on the
// store, Result2 a second address (a thumbnail or page) when it has one.
struct TVeyPMBlogUploadPhotoCompleteRec {
    TVeyTaskActionRec Header;
    int32_t ArticleId = 0;
    int32_t BlogListId = 0;
    int32_t PictureId = 0;
    QString Result1;
    uint8_t Success = 0;
    uint8_t SizeFlag = 1;
    QString Result2;
};

// One per picture. Ignore: the picture does not count for the job's
// all-succeeded flag.
struct TVeyPMBlogDownloadCompleteRec {
    TVeyTaskActionRec Header;
    int32_t PictureId = 0;
    QString SourceURL;
    QString LinkText;
    QString LocalFile;
    QString ContentKey;
    int32_t Key = 0;
    uint8_t Ok = 0;
    uint8_t Ignore = 0;
};

struct TVeyPMUploadPhotoCompleteRec {
    TVeyTaskActionRec Header;
    int32_t PhotoId = 0;
};

struct TVeyPMAuthorizeStartRec {
    TVeyTaskActionRec Header;
    uint8_t Started = 0;
    QString Address;  // the page the user grants access on
};

struct TVeyPMLoginCompleteRec {
    TVeyTaskActionRec Header;
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
    QString Text5;
};

struct TVeyPMGetAlbumAndGroupListCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    TVeyPMAlbumArray Albums;
    TVeyPMGroupArray Groups;
};

struct TVeyPMAddAlbumCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    TVeyPMAlbumRec Album;
};

struct TVeyPMGetFTPDirectoriesCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Result = 0;
    QString FolderPath;
    TVeyPMFTPDirectoryArray Folders;
};

struct TVeyPMDeleteOnlinePhotoCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Deleted = 0;
    int32_t PhotoId = 0;
    uint8_t StorageKind = 0;
    int32_t StorageId = 0;
};

struct TVeyPMBackupAlbumBeginRec {
    TVeyTaskActionRec Header;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t AlbumId = 0;
    uint8_t AlbumKind = 0;
};

struct TVeyPMBackupSingleAlbumPhotoEndRec {
    TVeyTaskActionRec Header;
    int32_t AlbumId = 0;
    uint8_t AlbumKind = 0;
};

struct TVeyPMResourceRec {
    QString FileName;
    QString URL;
    int32_t Size = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

struct TVeyPMImportedPhotoRec {
    QString PhotoId;
    QString Title;
    QString Description;
    QString URL;
    QString ThumbnailURL;
    QString LocalFile;
    QString Author;
    QStringList Tags;
    TVeyPMSelectedAlbumRec Album;
    TDateTime Taken = NoDateTime;
    uint8_t Kind = 0;
    TVeyPMResourceRec Resource;
};

struct TVeyPMBackupPhotoCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountId = 0;
    TVeyPMImportedPhotoRec Photo;
};

// Progress, step and FTP-connected events: Value, and the event's second
// argument.
struct TVeyPMProgressRec {
    TVeyTaskActionRec Header;
    int32_t Value = 0;
};

struct TVeyPMBackupAlbumSelectedRec {
    TVeyTaskActionRec Header;
    int32_t AlbumCount = 0;
};

struct TVeyPMBackupPhotoImportedRec {
    TVeyTaskActionRec Header;
    int32_t PhotoCount = 0;
};

// ------------------------------------------------------------------ events

using TVeyPMOnBlogUploadCompleteEvent =
    std::function<void(const TVeyPMBlogUploadPhotoCompleteRec& record)>;
using TVeyPMOnBlogDownloadCompleteEvent =
    std::function<void(const TVeyPMBlogDownloadCompleteRec& record)>;
using TVeyPMOnUploadPhotoCompleteEvent =
    std::function<void(const TVeyPMUploadPhotoCompleteRec& record)>;
using TVeyPMOnVerifyCodeEvent =
    std::function<void(TVeyVerifyCodeInfoRec& request, uint8_t& answer)>;
using TVeyPMOnAuthorizeStartEvent = std::function<void(const TVeyPMAuthorizeStartRec& record)>;
using TVeyPMOnLoginCompleteEvent = std::function<void(const TVeyPMLoginCompleteRec& record)>;
using TVeyPMOnGetAlbumAndGroupListCompleteEvent =
    std::function<void(const TVeyPMGetAlbumAndGroupListCompleteRec& record)>;
using TVeyPMOnAddAlbumCompleteEvent = std::function<void(const TVeyPMAddAlbumCompleteRec& record)>;
using TVeyPMOnGetFTPDirectoriesCompleteEvent =
    std::function<void(const TVeyPMGetFTPDirectoriesCompleteRec& record)>;
using TVeyPMOnDeleteOnlinePhotoCompleteEvent =
    std::function<void(const TVeyPMDeleteOnlinePhotoCompleteRec& record)>;
using TVeyPMOnBackupAlbumBeginEvent = std::function<void(const TVeyPMBackupAlbumBeginRec& record)>;
using TVeyPMOnBackupAlbumEndEvent =
    std::function<void(const TVeyPMBackupSingleAlbumPhotoEndRec& record)>;
using TVeyPMOnBackupPhotoCompleteEvent =
    std::function<void(const TVeyPMBackupPhotoCompleteRec& record)>;
using TVeyPMOnBackupPhotosFinishedEvent = std::function<void(int32_t value1, int32_t value2)>;
using TVeyPMOnBackupAlbumSelectedEvent =
    std::function<void(const TVeyPMBackupAlbumSelectedRec& record, int32_t value)>;
using TVeyPMOnBackupPhotoImportedEvent =
    std::function<void(const TVeyPMBackupPhotoImportedRec& record, int32_t value)>;
using TVeyPMOnBackupPhotoProgressEvent =
    std::function<void(const TVeyPMProgressRec& record, int32_t value)>;
using TVeyPMOnBackupPhotoStepEvent =
    std::function<void(const TVeyPMProgressRec& record, int32_t value)>;
using TVeyPMOnServiceNoticeEvent = std::function<void(const uint8_t& notice, int32_t value)>;
using TVeyPMOnFTPConnectedEvent =
    std::function<void(const TVeyPMProgressRec& record, int32_t value)>;

// The events in setter order.
#define VEY_PHOTO_MANAGER_EVENTS(X)                               \
    X(UploadComplete, BlogUploadComplete)                         \
    X(DownloadComplete, BlogDownloadComplete)                     \
    X(UploadPhotoComplete, UploadPhotoComplete)                   \
    X(VerifyCode, VerifyCode)                                     \
    X(AuthorizeStart, AuthorizeStart)                             \
    X(LoginComplete, LoginComplete)                               \
    X(GetAlbumAndGroupListComplete, GetAlbumAndGroupListComplete) \
    X(AddAlbumComplete, AddAlbumComplete)                         \
    X(GetFTPDirectoriesComplete, GetFTPDirectoriesComplete)       \
    X(DeleteOnlinePhotoComplete, DeleteOnlinePhotoComplete)       \
    X(BackupAlbumBegin, BackupAlbumBegin)                         \
    X(BackupAlbumEnd, BackupAlbumEnd)                             \
    X(BackupPhotoComplete, BackupPhotoComplete)                   \
    X(BackupPhotosFinished, BackupPhotosFinished)                 \
    X(BackupAlbumSelected, BackupAlbumSelected)                   \
    X(BackupPhotoImported, BackupPhotoImported)                   \
    X(BackupPhotoProgress, BackupPhotoProgress)                   \
    X(BackupPhotoStep, BackupPhotoStep)                           \
    X(ServiceNotice, ServiceNotice)                               \
    X(FTPConnected, FTPConnected)

#define VEY_PM_DECLARE_EVENT_SETTER(Name, Type) \
    virtual void SetOn##Name(TVeyPMOn##Type##Event handler) = 0;

struct IVeyPhotoManagerIntf : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{4E5956E7-DB83-4A64-8A57-F8D0C30EB762}");

    // A setter stores the handler; an empty one clears it.
    VEY_PHOTO_MANAGER_EVENTS(VEY_PM_DECLARE_EVENT_SETTER)

    // Service login and verification codes.
    virtual QString PrepareLogin(const TVeyPMPrepareLoginRec& request) = 0;
    virtual QString Login(const TVeyPMLoginRec& request) = 0;
    virtual QString VerifyUser(int32_t value, const QString& userName, const QString& text) = 0;
    virtual void SetVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) = 0;

    // Albums, folders and servers.
    virtual QString GetAlbumAndGroupList(const TVeyPMGetAlbumAndGroupListRec& request) = 0;
    virtual QString AddAlbum(const TVeyPMAddAlbumRec& request) = 0;
    virtual QString GetFTPDirectories(const TVeyPMGetFTPDirectoriesRec& request) = 0;
    virtual void GetServers(int32_t kind, TVeyPMServerArray& servers) = 0;

    // Photo work of the photo module.
    virtual QString UploadPhotos(const TVeyPMUploadPhotoRec& request) = 0;
    virtual QString BackupPhotos(const TVeyPMBackupPhotoRec& request) = 0;
    virtual QString DeleteLocalPhotos(const TVeyPMDeleteLocalPhotoRec& request) = 0;
    virtual QString DeleteOnlinePhotos(const TVeyPMDeleteOnlinePhotoRec& request) = 0;

    // Pictures of articles: one completion per picture and target.
    virtual QString UploadBlogPhotos(const TVeyPMBlogUploadPhotoRec& request) = 0;
    virtual QString UploadBlogPostPhotos(const TVeyPMBlogPostUploadPhotoRec& request) = 0;
    virtual QString DownloadBlogPhotos(const TVeyPMBlogDownloadRec& request) = 0;

    // Cancel by the host's job (reference id) or by task id; true when work
    // was stopped or nothing was left to stop.
    virtual bool CancelBlogPhotoJob(int32_t referenceId) = 0;
    virtual bool CancelBlogPhotoTask(int32_t taskId, bool all) = 0;

    // The host goes: stop all work; events are not fired afterwards.
    virtual void Finish() = 0;

    // The host's database login, for the library's own reads of the store.
    virtual void SetDatabaseSession(const TJovDBAuthenticateToken& token) = 0;

protected:
    ~IVeyPhotoManagerIntf() = default;
};

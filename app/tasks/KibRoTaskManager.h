#pragma once

// The program's one facade over the service libraries: binds their managers,
// registers its callbacks with them and hands their results to the UI
// thread through its hidden window. Created, used and freed on the UI
// thread; callbacks run on the libraries' threads.

#include "DateTime.h"
#include "Interfaces.h"
#include "JebLibTypes.h"
#include "KibCommentTaskManager.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibRoTaskError.h"
#include "KibRoTaskNoteRecords.h"
#include "MessageWindow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QTimer;
class TdmDesktopAlert;
struct TVeyNMPublishBlogToRec;
struct TKibPublishTargetInfoRec;
class TMessageWindow;
class TVeyBlogListDataController;
class TKibRoTaskGate;
class TKibRoTaskPhotoServices;
class TKibRoTaskDebuggerManager;
class IKibOnlineStorageTasks;
class IKibPhotoUploadTasks;
struct IEskrow;
struct IHolvane;
struct IJebDownloadFile;
struct IJebFTPWork;
struct IJebSMVersionProcess;
struct IJebSystemManager;
struct IVeyBlogManager;
struct IVeyGraphics;
struct IVeyMicroBlogManager;
struct IVeyRuleManager;
struct TVeySaveArticleToImageInfoRec;
struct TKibMicroblogAccountInfoRec;
struct TVeyMicroBlogUserRec;
struct TVeyMicroBlogGetUserDetailCompleteRec;
struct TVeyMicroBlogDeleteStatusCompleteRec;
struct TVeyMicroBlogBackupStatusGroupCompleteRec;
struct TVeyMicroBlogPublishStatusCompleteRec;
struct TVeyMicroBlogGetStatusPermalinkRec;
struct TKibMicroblogUserNameInfoRec;
struct TVeyMicroBlogAutoUpdateNeedInfoRec;
struct IVeyPhotoManagerIntf;
struct TKibVerifyCodeReturnInfoRec;
struct TVeyImportPostRec;
struct TVeyPMDeleteOnlinePhotoCompleteRec;
struct TVeyPMLoginCompleteRec;
struct TVeyPMGetFTPDirectoriesCompleteRec;
class TVeyMicroBlogDownloadUserDetailTaskList;
struct TJebDownloadFileProgressRec;
struct TJebFTPTestReturnRec;
struct TJovAlertInfoRec;
struct TJovDBAuthenticateToken;
struct TJovVersioinUpdateInfoRec;
struct TVeyBlogImportPostCompleteRec;
struct TVeyCaptchaRequireRec;
struct TVeyPlanningTaskInfoRec;
struct TVeyTaskGetBlogListCompleteRec;
struct TKibAccountTaskEventRec;
struct TVeySupportedBlogEngineRec;
struct TVeyCustomBSPRec;
struct TVeyRMURLInfoRec;
using TVeyBlogImportPostCompleteArray = QList<TVeyBlogImportPostCompleteRec>;

// A completion handed to the UI of the import of one blog that failed.
struct TVeyRoTaskIndividualBlogListBackupCompleteInfoRec {
    TKibTaskStatusInfoRec Status;
    int32_t BlogId = 0;
};

// Sign-up of a hosted account and creation of a hosted blog.
struct TKibSignupSNSAccountCompleteInfoRec {
    TKibTaskStatusInfoRec Status;
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
};
using TKibCreateSNSAccountBlogCompleteInfoRec = TKibSignupSNSAccountCompleteInfoRec;

// The alert counts of a hosted account.
struct TVeySNSAlertInfoRec {
    bool MainAccount = false;
    int32_t AlertIconIndex = -1;
    std::shared_ptr<QByteArray> Picture;  // empty when the alert has none
    QString AccountName;
    QString Text2;
    int32_t Count = 0;
    QString Text1;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t Value3 = 0;
};

// The new comments of a blog's scheduled download, for the blog-post views.
// The second value is not set.
struct TKibCommentSyncRec {
    int32_t BlogId = 0;
    int32_t Unused = 0;
    int32_t NewApproved = 0;
    int32_t NewPending = 0;
    int32_t NewSpam = 0;
};

// Comments downloaded for one article.
struct TKibCommentDownloadNoticeRec {
    int32_t ArticleId = 0;
    int32_t NewComments = 0;
};

// Whether a blog address belongs to a host the program supports.
struct TKibRoTaskCheckSupportedHostResultRec {
    uint8_t Result = 1;  // 0 found, 1 not found, 2 not a blog homepage, 3 a micro-blog
    int32_t HostId = 0;
    int32_t ApiFlag = 0;
    QString Notice;
};

struct TVeyAutoDiscoverPingURLCompleteRec {
    uint8_t Result = 1;  // 0 found, 1 failed, 2 nothing found
    QString PingBackURL;
    QString TrackBackURL;
};

struct TKibRoTaskGetUserInfoCompleteRec {
    TKibTaskStatusInfoRec Status;
    int32_t Value = 0;
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
    QString Text5;
    QString Text6;
    QString Text7;
    int32_t Value2 = 0;
    uint8_t HasBlog = 0;
};

struct TVeyRoTaskGetTemplateResultRec {
    TKibTaskStatusInfoRec Status;
    int32_t BlogId = 0;
    QString PageURL;
    QString Template;
    uint8_t Clean = 0;  // no draft or notice post stayed on the blog
};

// The two steps of a web authorisation.
struct TKibRoTaskBlogAccountWebAuthCompleteInfoRec {
    TKibTaskStatusInfoRec Status;
    QString Text1;
    QString Text2;
    QString Text3;
};
using TKibRoTaskBlogAccountGetTokenCompleteInfoRec = TKibRoTaskBlogAccountWebAuthCompleteInfoRec;

// A verification picture as the captcha dialog receives it (message 3386).
struct TKibVerifyCodeRequestRec {
    TVeyTaskActionRec Header;
    QString Title;
    QString SecondText;
    uint8_t Stage = 0;  // 0: asked at once, modally
    QString ImageFile;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    QString Code;
    uint8_t Answer = 0;  // 0 abort, 1 code, 2 new picture, 3 failed, 4 later
};

// A micro-blog account as the notes module hands it with a status.
struct TVeyRoTaskMicroBlogAccountInfoRec {
    int32_t AccountId = 0;
    QString Text1;
    QString Text2;
    int32_t ServiceProvider = 0;
    QString AccountUserId;
    QString Username;
    QString DisplayName;
    QString Password;
    QString Token;
    QString TokenSecret;
    QString TokenText1;
    QString TokenText2;
    QString AppKey;
    QString PrivateKey;
    QString Homepage;
    int32_t Number = 0;
    QString Text3;
};

// One status to delete. Without OnService it leaves the store only; with
// LocalOnly as well it stays local but is reported by an alert.
struct TVeyRoTaskDeleteMicroBlogStatusRec {
    QString StatusId;
    uint8_t PostKind = 0;
    uint8_t OnService = 0;
    uint8_t RemoveFromStore = 0;
    uint8_t LocalOnly = 0;
    TVeyRoTaskMicroBlogAccountInfoRec Account;
};
using TVeyRoTaskDeleteMicroBlogStatusArray = QList<TVeyRoTaskDeleteMicroBlogStatusRec>;

// Message 3367: a follow (1) or unfollow (0).
struct TKibRoTaskMicroBlogFollowFriendCompleteInfoRec {
    TKibTaskStatusInfoRec Status;
    uint8_t Follow = 0;
    TKibRoTaskMicroBlogUserRec Friend;
    int32_t TaskId = 0;
};

// Message 3359: a friend (list kind 2) or follower (3) list backed up, the
// number of its users' pictures queued for download, and among the friends
// the makers' official account when the user follows it (empty otherwise).
struct TVeyMicroBlogRetriveFriendListCompleteRec {
    TKibTaskStatusInfoRec Status;
    int32_t TaskId = 0;
    int32_t AccountId = 0;
    uint8_t ListKind = 0;
    int32_t PictureCount = 0;
    TKibRoTaskMicroBlogUserRec OfficialFriend;
};

// The newest status ids of an account's groups, fetched and kept in the
// store so that its automatic updates start from there.
struct TKibRoTaskMicroBlogLatestIdCompleteInfoRec {
    TKibTaskStatusInfoRec Status;
    int32_t TaskId = 0;
    int32_t AccountId = 0;
};

// Message 3456: the verified account's own profile.
struct TVeyRoTaskMicroBlogAccountVerifiedInfoRec {
    TKibTaskStatusInfoRec Status;
    uint8_t Verified = 0;
    TKibRoTaskMicroBlogUserRec Account;
    int32_t TaskId = 0;
};

// Messages 3410 (request token, its secret and the authorization address)
// and 3411 (access token and its secret) of a micro-blog sign-in.
struct TKibRoTaskMicroBlogLoginInfoRec {
    TKibTaskStatusInfoRec Status;
    int32_t TaskId = 0;
    int32_t AccountId = 0;
    QString Token;
    QString TokenSecret;
    QString AuthorizeURL;
};

// An FTP account to test, as the storage wizards give it.
struct TVeyNMTestFTPInfoRec {
    QString Host;
    int32_t Port = 21;
    QString UserName;
    QString Password;
    QString Folder;
    QString Text2;
    int32_t Value = 0;
};

// One API of a host as the rule manager describes it.
struct TKibHostApiRec {
    int32_t HostId = 0;
    int32_t Flag = 0;
    QString Notice;
};

struct TVeyVersionUpdateMessageRec {
    QString Text;
    QString ActionYes;
    QString ActionNo;
};

// A version check's result as windows read it.
struct TVeyVersionUpdateResultRec {
    TKibTaskStatusInfoRec Status;
    bool NewVersion = false;
    QString VersionNo;
    QString NewMessage;
    QString OldMessage;
    QString URL;
    TVeyVersionUpdateMessageRec Message;
};

// Events of the module. Every one is empty until a window assigns it; a
// raising site skips an empty one.
using TKibRoTaskMessageEvent = std::function<void(WPARAM wParam, LPARAM lParam)>;
using TKibRoTaskNotifyEvent = std::function<void()>;
using TKibRoTaskErrorEvent = std::function<void(IKibRoTaskError* error)>;
using TKibRoTaskBlogListEvent = std::function<void(const TVeyTaskGetBlogListCompleteRec& record)>;
using TKibRoTaskIntegersEvent = std::function<void(int32_t first, int32_t second)>;
using TKibRoTaskFTPFailedEvent = std::function<void(uint8_t kind, const QString& message)>;
using TKibRoTaskDownloadProgressEvent =
    std::function<void(const TJebDownloadFileProgressRec& progress)>;

// How creation binds each library. The defaults are the getters of the
// loader; a binder that leaves its result nil makes creation skip that
// library (a stand-in that hands back nil).
struct TKibRoTaskBinders {
    std::function<void(IPtr<IEskrow>&)> PhotoEditorTask;
    std::function<void(IPtr<IJebSystemManager>&)> SystemManager;
    std::function<void(IPtr<IHolvane>&)> SystemService;
    std::function<void(IPtr<IVeyBlogManager>&)> BlogManager;
    std::function<void(IPtr<IVeyRuleManager>&)> RuleManager;
    std::function<void(IPtr<IJebFTPWork>&)> FTPWork;
    std::function<void(IPtr<IVeyMicroBlogManager>&)> MicroBlogManager;
    std::function<void(IPtr<IInterface>&)> PhotoManager;
    std::function<void(IPtr<IJebDownloadFile>&)> DownloadFile;
};
[[nodiscard]] TKibRoTaskBinders DefaultRoTaskBinders();

// Registers itself as the comment views' task manager for its whole life.
class TdmRoTaskManager final : public IKibCommentTaskManager {
public:
    // The list of watched objects; null outside Create and Destroy.
    [[nodiscard]] TKibRoTaskDebuggerManager* DebuggerManager() const { return debuggerManager_.get(); }
    // Raises what a binding raises; what was bound so far is released.
    explicit TdmRoTaskManager(TKibRoTaskBinders binders = DefaultRoTaskBinders());
    ~TdmRoTaskManager() override;
    TdmRoTaskManager(const TdmRoTaskManager&) = delete;
    TdmRoTaskManager& operator=(const TdmRoTaskManager&) = delete;

    [[nodiscard]] HWND Handle() const { return handle_; }
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Raised on the UI thread for a library event, while the library waits.
    TKibRoTaskErrorEvent OnTaskError;
    TKibRoTaskBlogListEvent OnTaskErrorSpecial;
    TKibRoTaskBlogListEvent OnLoginFailed;
    TKibRoTaskNotifyEvent OnBlogSpareNotice;
    TKibRoTaskIntegersEvent OnMigratePostPublished;
    TKibRoTaskDownloadProgressEvent OnDownloadProgress;

    // Raised on the UI thread by the window's handlers.
    TKibRoTaskMessageEvent OnImportBatchStart;
    TKibRoTaskMessageEvent OnImportTaskProgress;
    TKibRoTaskMessageEvent OnBlogTaskNotice;
    TKibRoTaskNotifyEvent OnPostPropertyChanged;
    // WParam the blog, LParam the phase (0 posts, 1 pages, 2 comments).
    TKibRoTaskMessageEvent OnTaskStart;
    TKibRoTaskMessageEvent OnImportItemStored;
    TKibRoTaskMessageEvent OnImportPostComplete;
    TKibRoTaskMessageEvent OnBlogAccountWebAuthComplete;
    TKibRoTaskMessageEvent OnBlogAccountGetTokenComplete;
    TKibRoTaskMessageEvent OnSignUpComplete;
    TKibRoTaskMessageEvent OnCreateBlogComplete;
    TKibRoTaskMessageEvent OnGetTemplateProgress;
    TKibRoTaskMessageEvent OnMicroBlogAccountVerified;
    TKibRoTaskMessageEvent OnBackupUserGroupComplete;
    TKibRoTaskMessageEvent OnBackupUserGroupProgress;
    TKibRoTaskMessageEvent OnBackupStatusGroupProgress;
    TKibRoTaskNotifyEvent OnBackupStatusImported;
    TKibRoTaskMessageEvent OnFriendShipMaintainanceComplete;
    TKibRoTaskMessageEvent OnOrganizeFavouriteComplete;
    TKibRoTaskMessageEvent OnMicroBlogPrepareLoginComplete;
    TKibRoTaskMessageEvent OnMicroBlogLoginComplete;
    std::function<void(const TVeyVersionUpdateResultRec* result)> OnVersionChecked;
    std::function<void(const TVeySNSAlertInfoRec* alert)> OnAlertCountComplete;
    TKibRoTaskMessageEvent OnAlbumPhotoCount;
    TKibRoTaskMessageEvent OnAddWebAlbumComplete;
    TKibRoTaskNotifyEvent OnFTPTestComplete;
    TKibRoTaskFTPFailedEvent OnFTPTestFailed;

    std::function<void(const TKibCommentSyncRec& sync)> OnCommentSync;
    std::function<void(const TKibRoTaskGetUserInfoCompleteRec* result)> OnGetUserInfoComplete;
    std::function<void(const TVeyTaskGetBlogListCompleteRec* result)> OnGetBlogListComplete;
    std::function<void(const TVeyRoTaskGetTemplateResultRec* result)> OnGetTemplateComplete;
    std::function<void(const TKibCommentDownloadNoticeRec* notice)> OnGetCommentComplete;
    std::function<void(const TVeyBlogImportPostCompleteArray* batch)> OnImportPostBatchComplete;
    // Raised on the library's thread.
    std::function<void(const TVeyAutoDiscoverPingURLCompleteRec* result)>
        OnPingAutoDiscoveryComplete;
    TKibRoTaskErrorEvent OnRuleTaskError;

    // The main window's message window, for the results that go there.
    std::function<HWND()> MainMessageWindow;

    // What the module reaches through the areas that own it. Empty ones
    // give nothing: no names, no title, default options.
    // The title of a stored post by its server key; called on library threads.
    std::function<QString(const QString& postKey)> PostTitleReader;
    // The comment-alert mode; fills the maximum.
    std::function<int32_t(int32_t& maximum)> CommentAlertOptions;
    // The hosted web-diary account: false when there is none.
    std::function<bool(QString& userText, QString& password)> WebDiaryAccount;
    // The rule manager's host lookup of an address: false with the status
    // filled when it fails.
    std::function<bool(const QString& address, TVeyExecutionStatusRec& status,
                       std::vector<TKibHostApiRec>& apis)>
        HostApiInfo;
    std::function<void(const QString& first, const QString& second)> RuleCustomTexts;
    // The browser, for the hosted service's home page.
    std::function<void(const QString& address)> ShellOpen;
    // Sent to the main window for a captcha relay; fills the request on the
    // UI thread (the user's answer or the cancel).
    std::function<void(TVeyCaptchaRequireRec& request)> CaptchaAsker;
    // Called after an import batch: the trees to reload and the blogs whose
    // post information is refreshed.
    std::function<void()> ReloadImportTrees;
    // The blog-category tree; reloaded after every publish and import.
    std::function<void()> ReloadCategories;
    std::function<void(int32_t blogId)> RefreshPostInfo;
    std::function<void(UINT msg, WPARAM wParam, LPARAM lParam)> BroadcastToForms;

    // The user's answer to a queued verification picture; UI thread.
    void SetVerifyCode(const TKibVerifyCodeRequestRec& info);
    // Turns a verification picture into one the dialog shows; raises when it
    // cannot. The default asks the picture library.
    std::function<QString(const QString& file)> ConvertVerifyPicture;
    // The dialogs: the modal one answers in the record; the queue shows the
    // request and answers later through SetVerifyCode.
    std::function<void(TKibVerifyCodeRequestRec& request)> AskVerifyCodeModally;
    std::function<void(const TKibVerifyCodeRequestRec& request)> QueueVerifyCode;
    void SetSkipCaptcha(bool skip) { skipCaptcha_ = skip ? 1 : 0; }

    // Request builders of the blog manager; each returns its task id, 0
    // without a blog manager. The account texts come last to first.
    int32_t GetBlogLists(int32_t accountId, int32_t blogType, const QString& blogAddress,
                         const QString& text4, const QString& text5, const QString& password,
                         const QString& userName);
    int32_t SignInWebDiary(const QString& blogAddress, const QString& userName,
                           const QString& password);
    int32_t GetUserInfo(const QString& userName, const QString& password);
    int32_t BlogPrepareLogin(int32_t blogType);
    int32_t BlogLogin(int32_t blogType, const QString& a, const QString& b, const QString& c);

    // The FTP work: the result comes as OnFTPTestComplete or OnFTPTestFailed.
    void TestFTPConnection(const TVeyNMTestFTPInfoRec& info);
    bool CancelFTPTask();

    // Content pictures of long micro-blog statuses. The article manager
    // renders an article into File (format 0 a metafile, 1 PNG); the result
    // is 0 done, 1 failed, 2 failed with the message.
    std::function<uint8_t(int32_t articleId, uint8_t kind, const QString& file, uint8_t format,
                          QString& message)>
        RenderContentToImage;
    // Lays the text and the rendered content out into one picture; false
    // when there is none. Format 1 is JPEG, any other PNG.
    std::function<bool(const QString& text, const QString& rendered, QByteArray& picture,
                       uint8_t& format)>
        RenderTextImage;
    // Where the content pictures are kept; the default is the program's
    // micro-blog post folder.
    std::function<QString()> MicroBlogPostFolder;
    [[nodiscard]] static QString ContentPictureBaseName(int32_t articleId, TDateTime articleTime);

    // User details of micro-blog users: one download per user and account
    // while the UI waits. The account's credentials come from the
    // micro-blog account module; a completed detail goes to the notes
    // module before OnUserDetailComplete.
    int32_t QueueUserDetail(int32_t accountId, int32_t hostId, const TVeyMicroBlogUserRec& user,
                            uint8_t notify);
    void CancelUserDetailDownload(int32_t accountId);
    [[nodiscard]] TVeyMicroBlogDownloadUserDetailTaskList& UserDetailList() const;
    [[nodiscard]] std::mutex& UserDetailCompletionLock() const;
    std::function<bool(int32_t accountId, TKibMicroblogAccountInfoRec& account)>
        MicroBlogAccountCredentials;
    std::function<void(const TVeyMicroBlogGetUserDetailCompleteRec& detail)> SaveUserDetail;
    TKibRoTaskNotifyEvent OnUserDetailComplete;

    // Capabilities of a host from the rule manager's support mask: bit 0
    // from mask bit 1, bit 1 from bit 3, bit 2 from bit 2, bit 3 from bit 6.
    [[nodiscard]] static uint8_t RepackHostCapabilities(uint32_t mask);
    [[nodiscard]] uint8_t GetHostCapabilities(int32_t hostId) const;
    // Whether the host's blogs take new categories (the rule manager's answer).
    [[nodiscard]] bool HostSupportsCategories(int32_t hostId) const;
    // Whether the host deletes posts (the rule manager's answer).
    [[nodiscard]] bool HostSupportsDeletePost(int32_t hostId) const;
    std::function<uint32_t(int32_t hostId)> HostSupportMask;
    // A new GUID as text without braces and hyphens.
    void NewUniqueText(QString& text) const;

    // The micro-blog account module's friend list; false when it fails.
    std::function<bool(const TKibRoTaskMicroBlogUserRec& user)> SaveFriend;
    std::function<bool(int32_t accountId, const QString& userId)> DeleteFriend;

    // Deletions of micro-blog statuses, on the service or in the store.
    void DeleteMicroBlogStatuses(const TVeyRoTaskDeleteMicroBlogStatusArray& items);
    void DoMicroBlogDeleteStatusComplete(const TVeyMicroBlogDeleteStatusCompleteRec& complete,
                                         bool alert);
    // Alerts of micro-blog work: shown at once when direct, else through
    // the module's window.
    void AlertMicroBlogResult(uint8_t kind, bool succeeded, int32_t noteId, int32_t accountId,
                              const QString& accountName, const QString& homepage,
                              const QString& link, const TKibErrorInfoRec& errorInfo, bool direct);
    void AlertPurgeArchive(int32_t accountId);
    // What the notes module does with a deleted status; false from
    // HasNotes while it does not exist.
    std::function<bool()> HasNotes;
    std::function<void(const QString& statusId, int32_t accountId, bool quiet)>
        RemoveMicroBlogStatus;
    std::function<void(const QString& statusId, int32_t accountId)> RefreshStatusNote;
    // The name and homepage of a micro-blog account; false for an unknown one.
    std::function<bool(int32_t accountId, QString& name, QString& homepage)> ReadMicroBlogAccount;

    // Comment moderation for the comment views. The module keeps the task of
    // each comment job until its completion; the views hear of the request,
    // the outcome and a cancel through the blog-post observers.
    int32_t SetCommentStatus(int32_t CommentId, int32_t PostPropertyId,
                             const QString& ServerCommentId, const QString& Text, int32_t BlogId,
                             uint8_t Kind) override;
    int32_t DeleteComment(int32_t CommentId, int32_t PostPropertyId, const QString& ServerCommentId,
                          const QString& Text, int32_t BlogId) override;
    // The job row of a comment request (type 106 to 108, or 110 for a
    // deletion); its task id is set once the request is submitted.
    void PrepareTaskInfo(int32_t CommentId, int32_t PostId, const QString& CommentKey,
                         const QString& Text, int32_t BlogId, uint16_t TaskType,
                         TKibRoTaskTaskInfoRec& Job);
    [[nodiscard]] bool BlogSupportsFeature(int32_t BlogId) override;
    void CancelTaskOfReference(int TaskType, int32_t ReferenceId, const QString& Text) override;
    bool RemoveTasksOfReference(int TaskType, int32_t ReferenceId, bool Unschedule) override;
    // The host of a blog; 0 for an unknown blog. The default asks the
    // article module's blog list.
    std::function<int32_t(int32_t blogId)> BlogHostId;

    // Account services of the blog manager.
    int32_t SignUpWebDiary(const QString& userName, const QString& password, const QString& email,
                           const QString& actualName);
    int32_t CreateWebDiaryBlog(const QString& blogName, const QString& blogTitle, bool isPublic);
    void CheckSupportedHost(const QString& address, TKibRoTaskCheckSupportedHostResultRec& result);
    void SetRuleCustomTexts(const QString& first, const QString& second);
    void AddCommentDownloadPlanning(int32_t accountId, int32_t blogType, int32_t blogId,
                                    const QString& userText, const QString& accountText);
    void AddPlanningTask(int32_t accountId, int32_t blogType, const QString& userText,
                         const QString& accountText);
    void RemovePlanningTasks(int32_t accountId);
    [[nodiscard]] bool GetNetTaskInfo(int32_t articleId, int32_t blogId, int32_t& subTaskId);
    void CheckForUpdate(bool manual);
    [[nodiscard]] static double GetProgramVersion() { return 91.05; }
    void OpenWebDiarySite();
    // On a library's thread; relays run one at a time.
    void RelayCaptchaRequest(TVeyCaptchaRequireRec& request);
    // On the UI thread, for the main window's captcha message.
    void AskCaptcha();
    // The settings of the hosted service; the key goes with every sign-up.
    [[nodiscard]] static QString ApplicationKey();
    [[nodiscard]] static QString WebDiaryHomePage();

    // Task errors.
    [[nodiscard]] static IPtr<IKibRoTaskError> CreateTaskError(
        const TVeyExecutionStatusRec& status,
        TKibErrorLibrary library = TKibErrorLibrary::BlogManager);
    [[nodiscard]] static IPtr<IKibRoTaskError> CreateTaskErrorFromText(const QString& message,
                                                                       const QString& details);

    // Desktop alerts of finished blog tasks; shown before the call returns.
    void AlertTaskSucceeded(uint8_t kind, int32_t targetId, const QString& permalink,
                            const QString& title, int32_t sourceId, const QString& description);
    void AlertTaskFailed(uint8_t kind, int32_t targetId, const TKibErrorInfoRec& errorInfo,
                         const QString& permalink, const QString& title, int32_t sourceId,
                         const QString& description);
    void SendPhotoAlert(uint8_t kind, bool succeeded, const TKibErrorInfoRec& errorInfo,
                        const QString& text1, uint8_t flag, const QString& text2, int32_t value1,
                        const QString& text3, int32_t value2);

    // Start and stop around the open database.
    void SetDatabaseSession(const TJovDBAuthenticateToken& token);
    void ApplyDatabaseToken();
    void LoadJobList();
    // Reads the stored jobs over an attachment of the signed-in store of
    // their own while the other modules start; LoadJobList takes them. The
    // same sign-in again changes nothing; another one reads its own store.
    void PrefetchJobList(const TJovDBAuthenticateToken& token,
                         std::function<void()> meanwhile = {});
    void StartNetworkTasks();
    void StopNetworkTasks();
    void ApplyPostOptions();
    void SetMicroBlogSchedule(bool active);
    void timDelayStartupTaskTimer();
    void SetUseTimeZone(int32_t value);
    void SetVersionFile(bool full);

    [[nodiscard]] QTimer* timDelayStartupTask() const { return timDelayStartupTask_.get(); }
    // The first tick after the start, then the later ones (tests scale them).
    void SetDelayStartupIntervals(int firstMs, int nextMs);
    // Planning records held back until the program has started.
    [[nodiscard]] std::vector<TVeyPlanningTaskInfoRec>& PendingPlanningTasks();

    [[nodiscard]] bool Started() const { return started_; }
    [[nodiscard]] uint8_t ScheduleKinds() const { return scheduleKinds_; }
    [[nodiscard]] bool SkipCaptcha() const { return skipCaptcha_ != 0; }
    [[nodiscard]] bool MicroBlogScheduleActive() const { return microBlogScheduleActive_; }

    [[nodiscard]] IVeyBlogManager* BlogManager() const;
    [[nodiscard]] IHolvane* SystemService() const;
    [[nodiscard]] IJebDownloadFile* DownloadFile() const;
    [[nodiscard]] IJebFTPWork* FTPWork() const;
    [[nodiscard]] TdmDesktopAlert* DesktopAlert() const { return alerts_.get(); }
    [[nodiscard]] IVeyGraphics* Graphics() const;

    // Where exceptions of the callbacks and handlers go: the program's error
    // display (tests catch them). Never thrown into a library thread.
    using TErrorDisplay = std::function<void(std::exception_ptr error)>;
    static void SetErrorDisplay(TErrorDisplay display);
    static void ReportError(std::exception_ptr error);

    // --- the job list and the publishing flow
    // The job list: made with the module, loaded after sign-in.
    [[nodiscard]] TdmRoTaskTaskMaintenance* TaskList() const { return taskList_.get(); }
    // Adds the job rows of an order and submits the jobs due now; raises
    // when a row cannot be made, and then the rows of the order are gone.
    void UIPublishPost(const TVeyNMPublishBlogToRec& Order, bool NoSchedule);
    // Raises when the store does not know the post; nothing is submitted.
    void DeletePosts(int32_t ArticleId, int32_t BlogId);
    void StopJobTask(const TKibRoTaskTaskInfoRec& Job);
    bool CancelBlogTask(int32_t TaskId);
    void AlertQueuedPosts(uint8_t Kind, int32_t Count);
    // The jobs that wait for the user, and their start after asking.
    [[nodiscard]] int32_t CountPendingTasks() const;
    void StartPendingTasks();
    // What publishing reaches of the stores and options; empty ones use the
    // program's data modules.
    std::function<void(int32_t ArticleId, uint8_t Status)> SetArticlePublishStatus;
    std::function<QString(int32_t BlogId)> BlogNodeName;
    std::function<bool()> BrowseAfterPublish;
    std::function<TKibRoTaskPingArray()> ShownPingProviders;
    // Asks the blog whether it holds the post sent with the publish key;
    // true with its id and address. Empty: a resumed post is sent again.
    std::function<bool(int32_t ArticleId, int32_t BlogId, const QString& PublishKey,
                       QString& PostKey, QString& Permalink)>
        FindPublishedPost;
    // The announcement of an article on a micro-blog: form 1 from the
    // article's summary, 0 from its text; cut to the service's limit with
    // " ..." and the tag. Lengths count UTF-16 code units.
    [[nodiscard]] static QString BuildAnnouncementText(const QString& Text, uint8_t Form,
                                                       int32_t ServiceKind, int32_t MaxLength);
    // The tag of services 8 and 9, which names the program's own account.
    static void SetOwnAccountTag(const QString& Tag);
    // Deletes every published post of the articles; a job per post.
    void DeleteArticlePosts(const std::vector<std::pair<int32_t, QString>>& Articles);
    // The job list's scheduler; set before the module is made (tests).
    static void SetSchedulerFactory(std::function<std::unique_ptr<IKibSchedulerClient>(
                                        TKibScheduleDueEvent onDue, TdmRoTaskTaskMaintenance&)>
                                        factory);

    // --- status import, publication completions, photos and post imports

    // Backups of a micro-blog account through the micro-blog manager; each
    // returns the manager's task id, 0 without one. Status kinds 2 own, 3
    // replies, 4 direct messages; any other asks for nothing.
    int32_t BackupMicroBlogFollowers(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                     int32_t value);
    int32_t BackupMicroBlogFriends(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                   int32_t value);
    int32_t BackupMicroBlogOwnProfile(int32_t hostId, const TKibMicroblogAccountInfoRec& account);
    int32_t BackupMicroBlogStatusKind(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                      uint8_t kind);
    int32_t BackupMicroBlogStatuses(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                    const TKibMicroblogUserNameInfoRec& user);
    void AddMicroBlogAutoUpdate(int32_t hostId, const TKibMicroblogAccountInfoRec& account);
    // The sign-in and check of a micro-blog account; each returns the
    // manager's task id, 0 without one. They answer with 3410, 3411 and 3456.
    int32_t PrepareMicroBlogLogin(int32_t hostId, const TKibMicroblogAccountInfoRec& account);
    int32_t MicroBlogLogin(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                           const QString& requestToken, const QString& requestTokenSecret,
                           const QString& verifier);
    int32_t VerifyMicroBlogAccount(int32_t hostId, const TKibMicroblogAccountInfoRec& account);
    void RemoveMicroBlogAutoUpdate(int32_t accountId);

    // The account wizard's follow-ups; each request returns the manager's
    // task id, 0 without one. A friend or follower list answers with
    // OnBackupUserGroupProgress (WParam the users so far, LParam the task)
    // and one OnBackupUserGroupComplete (WParam the
    // TVeyMicroBlogRetriveFriendListCompleteRec); each picture it queued
    // then answers with OnUserDetailComplete.
    int32_t GetMicroBlogStatusGroupLatestIds(int32_t hostId,
                                             const TKibMicroblogAccountInfoRec& account);
    // WParam the TKibRoTaskMicroBlogLatestIdCompleteInfoRec.
    TKibRoTaskMessageEvent OnMicroBlogLatestIdComplete;
    void GetMicroBlogOfficialAccount(int32_t hostId, TKibMicroblogUserNameInfoRec& official) const;
    // Fills in the official account the service names (the caller's stays
    // when it names none) and follows it; 0 when nobody is known to follow.
    // Answers with OnFriendShipMaintainanceComplete.
    int32_t FollowMicroBlogOfficialAccount(int32_t hostId,
                                           const TKibMicroblogAccountInfoRec& account,
                                           TKibMicroblogUserNameInfoRec& official);
    [[nodiscard]] QString GetMicroBlogUserHomepage(int32_t hostId, const QString& userId,
                                                   const QString& displayName,
                                                   const QString& userName) const;
    // True when the manager stops the task: its request then completes as
    // cancelled. False when nothing of it was left to stop.
    bool CancelMicroBlogTask(int32_t taskId);
    [[nodiscard]] bool HasMicroBlogManager() const;
    // The services that the micro-blog library offers (none without it).
    void GetSupportedServices(TVeyMicroBlogServerInfoArray& Services) const;
    // A job row (type 300) per status and its publication, at once or at
    // its time (the n-th further one Interval minutes after the first when
    // it has none); the task ids, 0 for a status that could not be queued.
    // AsText goes with each job; with NoAlert a job ends without its alert
    // and without messages 3451 and 3452. Raises what the job list raises.
    QList<int32_t> PublishMicroBlogStatuses(
        const QList<TVeyRoTaskPublisMicroBlogStatusRec>& statuses, int32_t interval, uint8_t asText,
        uint8_t noAlert);

    // The import of a finished status backup into the notes store, on the
    // micro-blog thread; imports never overlap. Its result always reaches
    // the UI thread.
    void ImportStatusGroup(const TVeyMicroBlogBackupStatusGroupCompleteRec& complete);
    void DoMicroBlogBackupStatusComplete(const TVeyMicroBlogBackupMessageResultRec& result,
                                         bool reloadTags);
    std::function<void(const TVeyMicroBlogBackupMessageResultRec* result)>
        OnBackupStatusGroupComplete;
    // WParam: the number of statuses of the batch.
    TKibRoTaskMessageEvent OnBackupStatusImportBegin;
    // A micro-blog account on the UI thread; false for an unknown one. The
    // default reads the store.
    std::function<bool(int32_t accountId, TVeyMicroBlogAccountRec& account)> MicroBlogAccountReader;
    // The alert mode of new messages (0 none, 1 summaries only, 2 each up
    // to the maximum); fills the maximum. The default reads the options.
    std::function<int32_t(int32_t& maximum)> MicroBlogAlertOptions;
    // What the notes module does with new posts: the counts, the author's
    // picture, the tag tree, a shown note and a user group's count.
    std::function<void(const TKibMicroblogAccountPostStatisticArray& statistics)> ApplyNoteUpdate;
    std::function<QByteArray(int32_t accountId, const QString& userId)> UserPicture;
    std::function<void()> ReloadNoteTags;
    std::function<void(const TJovNoteInfoRec& note)> ShowNewNote;
    std::function<void(int32_t accountId, uint8_t group, int32_t count)> SetFriendGroupCount;

    // Publications of statuses. The job row (type 300) is reached through
    // the job list: Find answers false for an unknown task id, Update
    // stores the job's new status and error; both may raise.
    void DoMicroBlogPublishStatusComplete(const TVeyMicroBlogPublishStatusCompleteRec& complete);
    std::function<bool(int32_t taskId, TKibMicroBlogJobRec& job)> FindMicroBlogJob;
    std::function<void(const TKibMicroBlogJobRec& job)> UpdateMicroBlogJob;
    // The notes module refreshes a note in its views.
    std::function<void(int32_t noteId, int32_t accountId, bool failed)> RefreshNoteInViews;
    // The permalink of a status of a service; the default asks the
    // micro-blog manager.
    std::function<QString(const TVeyMicroBlogGetStatusPermalinkRec& request)> StatusPermalink;

    // A single ping of a publish job ended (status 3 succeeded, 2 failed, 6
    // cancelled): the job list settles the job of source and target.
    std::function<void(int32_t sourceId, int32_t targetId, const TKibErrorInfoRec& errorInfo,
                       uint8_t status, int32_t serverId)>
        CompletePingSubTask;

    // Photos on the photo manager; each request returns its task key, empty
    // without a photo manager.
    QString AddWebAlbum(int32_t accountId);
    QString AddAlbum(const TKibRoTaskAddWebAlbumRec& album);
    void DeleteLocalPhotos(const QList<int32_t>& photoIds, uint8_t flag);
    void DeleteOnlinePhotos(const TVeyRoTaskDeletePhotoArray& photos);
    bool StopDownload();
    void NotifyAlbumRowChanged(int32_t photoId);
    // Raised on the UI thread while the photo manager waits.
    std::function<void(const TVeyRoTaskSelectedAlbumRec& album)> OnBackupAlbumEnd;
    std::function<void(const TVeyRoTaskAccountAuthorizeCompleteRec* result)> OnPhotoLoginComplete;
    std::function<void(const TVeyRoTaskGetFTPDirCompeleteRec* result)> OnFTPDirectoriesComplete;
    std::function<void(const TVeyRoTaskGetAlbumCompleteRec* result)> OnGetAlbumsComplete;
    // Read on the UI thread for the deletion alert; empty names without them.
    std::function<QString(int32_t storageId, uint8_t storageKind)> StorageName;
    std::function<QString(int32_t photoId)> PhotoName;

    // The store's side of micro-blog work, safe on any thread.
    [[nodiscard]] static bool ReadStoredMicroBlogAccount(int32_t accountId,
                                                         TVeyMicroBlogAccountRec& account);
    // Counts a post of a category for a key (an account 0, a user 1);
    // raises for a category outside the counts.
    static void CountMicroBlogPost(TKibMicroblogAccountPostStatisticArray& statistics,
                                   const QString& key, uint8_t keyKind, uint8_t category);
    // The micro-blog manager asks for the newest stored status of a
    // timeline and for a user the store knows.
    static void FillAutoUpdateNeedInfo(TVeyMicroBlogAutoUpdateNeedInfoRec& request);
    static void FillFriendInfo(TVeyMicroBlogUserRec& user);

    // --- the blog-account wizard's rule-manager requests
    // Each request answers its task id, 0 without a rule manager; the
    // answers come as OnAccountRuleEvent on the UI thread.
    void SetRuleManagerCredentials(const QString& userName, const QString& password);
    int32_t DiscoverBlogEngine(const QString& homepage);
    // The endpoint is probed on a thread of the module's, never the UI's.
    int32_t TestApiLink(const QString& endPoint, int32_t port, bool https);
    void SaveCustomHost(const TVeySupportedBlogEngineRec& engine, const QString& endPoint,
                        bool https, int32_t port);
    bool CancelRuleTask(int32_t taskId);
    // A blog's template into the folder; the blog manager's task id.
    int32_t GetTemplate(int32_t blogId, const QString& folder);
    [[nodiscard]] bool HostNeedsWebAuthorization(int32_t hostId) const;
    // The host and the hosts that count as the same service.
    [[nodiscard]] QList<int32_t> GetRelatedHostIds(int32_t hostId) const;
    void ParseApiUrl(const QString& url, int32_t port, TVeyRMURLInfoRec& info) const;
    void GetSupportedBlogEngines(QList<TVeySupportedBlogEngineRec>& engines) const;
    void GetCustomProviders(QList<TVeyCustomBSPRec>& providers) const;
    std::function<void(const TKibAccountTaskEventRec& event)> OnAccountRuleEvent;

    // The photo windows' requests (KibRoTaskPhotoServices.h), made on first
    // use on the UI thread; nil without the library each needs.
    [[nodiscard]] IKibOnlineStorageTasks* OnlineStorageTasks();
    [[nodiscard]] IKibPhotoUploadTasks* PhotoUploadTasks();
    [[nodiscard]] IKibOnlineStorageTasks* OnlineStorageTasksIfMade() const;
    // The photo manager library's interface; nil without the library.
    [[nodiscard]] IPtr<IVeyPhotoManagerIntf> PhotoManager() const;

    // A post import of blogs: the blog manager's task id, 0 without one.
    // The last order stays with the module.
    int32_t ImportPosts(const TVeyNMImportBlogInputRec& input);
    [[nodiscard]] const TVeyNMImportBlogInputRec& LastImportOrder() const;
    // The blog manager's request of an import order.
    static void BuildImportRequest(const TVeyNMImportBlogInputRec& input,
                                   TVeyImportPostRec& request);

private:
    struct TState;
    friend class TKibRoTaskPhotoServices;
    struct TPhotoServicesDeleter {
        void operator()(TKibRoTaskPhotoServices* services) const noexcept;
    };
    void MakePhotoServices();
    void FreePhotoServices() noexcept;
    std::unique_ptr<TKibRoTaskPhotoServices, TPhotoServicesDeleter> photoServices_;

    // --- the job list and the publishing flow
    void CreateJobList();
    void DestroyJobList() noexcept;
    void JobDue(TKibRoTaskTaskInfoRec& Job);
    void StartJobRecord(const TKibRoTaskTaskInfoRec& Job);
    // A comment job sent again, as its stored data describes it.
    void ResumeCommentJob(const TKibRoTaskTaskInfoRec& Job);
    // True when the blog already made the post of a resumed new-post job.
    bool SettleFoundPost(const TKibRoTaskTaskInfoRec& Job);
    void PrepareBlogTaskInfo(const TVeyNMPublishBlogToRec& Order, int32_t ArticleId,
                             const TKibPublishTargetInfoRec& Target, const QString& Title,
                             TKibRoTaskTaskInfoRec& Job, TDateTime StartTime, bool NoSchedule);
    void SetPublishStatus(int32_t ArticleId, uint8_t Status);
    [[nodiscard]] QString NodeName(int32_t BlogId) const;
    // One blog entry of a publish request.
    struct TPublishEntry {
        int32_t ArticleId = 0;
        int32_t BlogId = 0;
        int32_t TaskId = 0;
        uint16_t TaskType = 0;
        QString PublishKey;
        bool SeekPublished = false;          // sent before: the blog may have made the post
        int32_t SignatureKind = 0;           // 0: no signature
        TDateTime ScheduledAt = NoDateTime;  // the moment a scheduled job was set for
    };
    // Raises when the blog library is not there.
    void SubmitPublish(const std::vector<TPublishEntry>& Entries);
    // A comment job's row once its request is submitted, and its end:
    // success removes it, a failure keeps it with status 2, a cancel removes.
    void AddCommentJob(TKibRoTaskTaskInfoRec& Job, int32_t TaskId);
    void SettleCommentJob(int32_t TaskId, uint16_t TaskType, uint8_t Status, const QString& Text);
    std::unique_ptr<TdmRoTaskTaskMaintenance> taskList_;
    QString prefetchedSession_;

    // --- status import, publication completions, photos and post imports
    void BindJobListHooks();
    void HandleFriendGroupResult(const TJovAlertMicorBlogFriendGroupInfoRec& info);
    void BindPhotoManager();
    void SetPhotoVerifyCode(const TKibVerifyCodeReturnInfoRec& answer);
    // Runs work through the module's callback gate, for units that cannot
    // see it.
    using TGateRunner = std::function<void(const std::function<void(TdmRoTaskManager&)>& work)>;
    [[nodiscard]] TGateRunner GateRunner() const;
    [[nodiscard]] IInterface* PhotoManagerObject() const;
    void UnbindPhotoManager() noexcept;
    [[nodiscard]] IPtr<IVeyPhotoManagerIntf> Photos() const;
    void DoDeleteOnlinePhotoComplete(const TVeyPMDeleteOnlinePhotoCompleteRec& r);
    void DoPhotoLoginComplete(const TVeyPMLoginCompleteRec& r);
    void DoFTPDirectoriesComplete(const TVeyPMGetFTPDirectoriesCompleteRec& r);
    static void BindMicroBlogImport(IVeyMicroBlogManager& manager,
                                    const std::shared_ptr<TKibRoTaskGate>& gate);
    static void ClearMicroBlogImport(IVeyMicroBlogManager& manager);
    void StorePublishedStatus(const TVeyMicroBlogPublishStatusCompleteRec& complete,
                              const TVeyMicroBlogAccountRec& account,
                              const TKibMicroBlogJobRec& job);
    TVeyNMImportBlogInputRec importOrder_;

    void Create();
    void Destroy() noexcept;
    void BindBlogManager();
    void BindRuleManager();
    void ClearRuleManagerEvents();
    void BindAccountRuleEvents();
    void ClearAccountRuleEvents();
    void RegisterBlogManagerEvents();
    void ClearBlogManagerEvents();
    void BindSystemManager();
    void BindFTPWork();
    void BindMicroBlogManager();
    void BindDownloadFile();

    // The message table; false for a number it does not list.
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    static void Raise(const TKibRoTaskMessageEvent& event, WPARAM wParam, LPARAM lParam);
    void SendToMain(UINT msg, WPARAM wParam, LPARAM lParam) const;

    // Handlers of this window.
    void HandleDesktopAlert(WPARAM wParam);
    void HandleDeletePost(WPARAM wParam, LPARAM lParam);
    void HandleAlertCount(WPARAM wParam);
    void HandleVersionResult(WPARAM wParam);
    void HandlePostProperty(WPARAM wParam, LPARAM lParam);
    void HandleFTPTestResult(WPARAM wParam);
    void HandleGetBlogAccountInfo(WPARAM wParam, LPARAM lParam);
    void HandleGetBlogListInfo(WPARAM wParam, LPARAM lParam);
    void HandleGetBlogNodeName(WPARAM wParam, LPARAM lParam);

    // Handlers of the operations built elsewhere; empty until then.
    void DoDeletePostComplete(LPARAM record);
    void DoPublishPostComplete(WPARAM record);
    void HandleUploadPhotoComplete(WPARAM record);
    void HandleUserDetailComplete(WPARAM wParam, LPARAM lParam);
    void HandleUserGroupComplete(WPARAM record);
    // A due micro-blog job: its publication is sent.
    void StartMicroBlogJob(const TKibRoTaskTaskInfoRec& Job);
    void DoMicroBlogPublishStatusComplete(WPARAM record);
    void HandleStatusGroupComplete(WPARAM wParam, LPARAM lParam);
    void HandleStatusImportBegin(WPARAM wParam, LPARAM lParam);
    void HandleFriendAlert(WPARAM record);
    void HandleDeleteStatusComplete(WPARAM record);
    void HandleNoteUpdate(WPARAM record);
    void HandleNotesUpdate(WPARAM records);
    void HandleImportPostBatchComplete(WPARAM records);
    void DoWeblogPingComplete(WPARAM record);
    void HandleGetUserInfoComplete(WPARAM record);
    void HandleGetBlogListComplete(WPARAM record);
    void HandleVerifyCodeRequest(WPARAM record);
    void HandleGetAlbumsComplete(WPARAM record);
    void DoEditCommentStatusComplete(WPARAM record);
    void DoDeleteCommentComplete(WPARAM record);
    void HandleGetTemplateComplete(WPARAM record);
    void HandleIndividualPingComplete(WPARAM record);
    void RefreshCommentViews(WPARAM notification);
    void StartJob(WPARAM job);
    void HandleAddWebAlbumComplete(WPARAM record);
    void HandleGetMicroBlogAccount(WPARAM accountId, LPARAM account);
    void DoPublishPostStart(WPARAM taskId, LPARAM pingServers);
    void HandleGetCommentComplete(WPARAM record);

    // Callbacks that other operations fill in; empty until then.
    void LibProxyChanged(uint8_t kind, uint8_t& mode, void* proxy);

    void LibVersionChecked(const TJovVersioinUpdateInfoRec* info);
    void LibSaveContentToImage(TVeySaveArticleToImageInfoRec& request);
    void LibFTPTestResult(const TJebFTPTestReturnRec& result);
    void LibDownloadProgress(const TJebDownloadFileProgressRec& progress);

    // Made first and freed first of the module's objects.
    std::unique_ptr<TKibRoTaskDebuggerManager> debuggerManager_;
    std::unique_ptr<TState> state_;
    std::unique_ptr<TMessageWindow> window_;
    HWND handle_ = 0;
    std::unique_ptr<TdmDesktopAlert> alerts_;
    std::unique_ptr<QTimer> timDelayStartupTask_;
    TVeyBlogListDataController* blogList_ = nullptr;
    TKibRoTaskBinders binders_;
    uint8_t scheduleKinds_ = 2;
    uint8_t skipCaptcha_ = 0;
    bool microBlogScheduleActive_ = false;
    bool started_ = false;
    int firstDelayMs_ = 20000;
    int nextDelayMs_ = 5000;
};

// Hands the module's verification requests to the program's captcha dialogs.
void BindVerifyCodeDialogs(TdmRoTaskManager& module);
// Points the module's picture hooks at the picture library.
void BindGraphicsHooks(TdmRoTaskManager& module);

// The program-wide module, reached through the application core.
[[nodiscard]] TdmRoTaskManager* dmRoTaskManager();
void SetdmRoTaskManager(std::unique_ptr<TdmRoTaskManager> module);

// The stored account's credentials as the micro-blog manager takes them.
[[nodiscard]] TKibMicroblogAccountInfoRec MicroBlogCredentialsOf(const TVeyMicroBlogAccountRec& a);

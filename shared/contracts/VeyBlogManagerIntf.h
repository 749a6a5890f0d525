#pragma once

// The blog manager of the blog-service library: the host's one entry point
// for blog work. Every operation is called on the host's UI thread (the
// thread that made the manager, which owns its hidden windows). Submissions
// return a task id at once, or -1 when every piece of the request is in
// flight already; they never raise for a refused request. Events fire on the
// library's threads; a record passed to an event belongs to the library and
// is valid only during the call. Operation order is the binary contract.

#include "Interfaces.h"
#include "JebLibTypes.h"
#include "LannixIntf.h"
#include "VeyBlogManagerRecords.h"

#include <functional>

struct IJovArticleManager;

// ------------------------------------------------------------------ events

using TVeyNotifyEvent = std::function<void()>;
using TVeyOnTaskActionEvent = std::function<void(const TVeyTaskActionRec& header)>;
using TVeyOnSpareEvent1Event = TVeyNotifyEvent;
using TVeyOnUploadMediaFileCompleteEvent =
    std::function<void(const TVeyUploadMediaFileCompleteRec& record)>;
using TVeyOnImportBatchStartEvent = TVeyNotifyEvent;
using TVeyOnTaskStartEvent =
    std::function<void(int32_t blogID, int32_t secondID, int32_t itemKind)>;
using TVeyOnImportTaskProgressEvent = std::function<void(int32_t& progress)>;
using TVeyOnImportItemStoredEvent =
    std::function<void(int32_t& articleID, int32_t& blogID, uint8_t& stage)>;
using TVeyOnImportItemCountEvent = std::function<void(int32_t& count)>;
using TVeyOnImportPostCompleteEvent =
    std::function<void(const TVeyBlogImportPostCompleteRec& record, uint8_t& continueBatch)>;
using TVeyOnSpareEvent4Event = TVeyNotifyEvent;
using TVeyOnMigratePostPublishedEvent = TVeyNotifyEvent;
using TVeyOnImportPostBatchCompleteEvent =
    std::function<void(const TVeyBlogImportPostCompleteArray& records)>;
using TVeyOnGetBlogListCompleteEvent =
    std::function<void(const TVeyTaskGetBlogListCompleteRec& record)>;
using TVeyOnSpareEvent6Event = TVeyNotifyEvent;
using TVeyOnDeletePostCompleteEvent =
    std::function<void(const TVeyTaskDeletePostCompleteRec& record)>;
using TVeyOnGetPostsCompleteEvent = std::function<void(const TVeyFailedGetPostArray& failed)>;
using TVeyOnGetCommentCompleteEvent = std::function<void(const TVeyGetCommentCompleteRec& record)>;
using TVeyOnURLPingCompleteEvent = std::function<void(const TVeyURLPingCompleteRec& record)>;
using TVeyOnPingServiceCompleteEvent =
    std::function<void(const TVeyPingServiceCompleteRec& record)>;
// Both carry the blog-list completion that would have been reported.
using TVeyOnTaskErrorSpecialEvent = TVeyOnGetBlogListCompleteEvent;
using TVeyOnLoginFailedEvent = TVeyOnGetBlogListCompleteEvent;
using TVeyOnBlogInfoEventEvent = TVeyNotifyEvent;
using TVeyOnTaskErrorEvent = std::function<void(QString& errorClass, QString& errorMessage)>;
using TVeyOnPicasaTokenCaptchaEvent = std::function<void(TVeyCaptchaRequireRec& request)>;
using TVeyOnBloggerTokenCaptchaEvent = TVeyOnPicasaTokenCaptchaEvent;
using TVeyOnArticlePostsDeletedEvent = std::function<void(uint8_t allDeleted, int32_t articleID)>;
using TVeyOnPostProcessEvent =
    std::function<void(TKibPostPublishRec& request, TKibPublishPostDetailRec& detail)>;
using TVeyOnPublishPostCompleteEvent =
    std::function<void(const TVeyPublishPostCompleteRec& record)>;
using TVeyOnUploadMediaProgressEvent =
    std::function<void(const TVeyUploadMediaProgressRec& record)>;
using TVeyOnSpareEvent5Event = TVeyNotifyEvent;
using TVeyOnIndividualGetCommentCompleteEvent =
    std::function<void(const TVeyIndividualGetCommetCompleteRec& record)>;
using TVeyOnGetPingAutoDiscoveryCompleteEvent =
    std::function<void(const TJebCWSGetPingAutoDiscoveryCompleteRec& record)>;
using TVeyOnIndividualWeblogPingCompleteEvent =
    std::function<void(const TVeyIndividualWeblogPingCompleteRec& record)>;
using TVeyOnWeblogPingCompleteEvent = std::function<void(const TVeyWeblogPingCompleteRec& record)>;
using TVeyOnGetTemplateProgressEvent =
    std::function<void(const TVeyGetTemplateProgressRec& record)>;
using TVeyOnGetTemplateCompleteEvent =
    std::function<void(const TVeyGetTemplateCompleteRec& record)>;
using TVeyOnGetUserInfoCompleteEvent =
    std::function<void(const TVeyGetUserInfoCompleteRec& record)>;
using TVeyOnGetAlertCountCompleteEvent =
    std::function<void(const TVeyGetAlertCountCompleteRec& record)>;
using TVeyOnSignUpCompleteEvent = std::function<void(const TKibSignUpCompleteRec& record)>;
using TVeyOnCreateBlogCompleteEvent = std::function<void(const TKibCreateBlogCompleteRec& record)>;
using TVeyOnAddBlogListCategoryCompleteEvent =
    std::function<void(const TKibAddBlogListCategoryCompleteRec& record)>;
using TVeyOnLoginCompleteEvent = std::function<void(const TKibBMLoginCompleteRec& record)>;
using TVeyOnPrepareLoginCompleteEvent =
    std::function<void(const TKibBMPrepareLoginCompleteRec& record)>;
using TVeyOnDeleteCommentCompleteEvent =
    std::function<void(const TKibDeleteCommentCompleteRec& record)>;
using TVeyOnEditCommentCompleteEvent =
    std::function<void(const TKibEditCommentCompleteRec& record)>;
using TVeyOnGetCommentCountCompleteEvent =
    std::function<void(const TKibGetCommentCountCompleteRec& record)>;
using TVeyOnGetCommentsCompleteEvent =
    std::function<void(const TKibGetCommentsCompleteRec& record)>;
using TVeyOnNewCommentCompleteEvent = std::function<void(const TKibNewCommentCompleteRec& record)>;
using TVeyOnNewCategoryCompleteEvent =
    std::function<void(const TKibNewCategoryCompleteRec& record)>;
// The handler answers 4 when the user will answer later through SetVerifyCode.
using TVeyOnVerifyCodeEvent = std::function<void(TVeyVerifyCodeInfoRec& request, uint8_t& answer)>;

// Every event in the order of the getters.
#define VEY_BLOG_MANAGER_EVENTS(X)  \
    X(TaskAction)                   \
    X(SpareEvent1)                  \
    X(UploadMediaFileComplete)      \
    X(ImportBatchStart)             \
    X(TaskStart)                    \
    X(ImportTaskProgress)           \
    X(ImportItemStored)             \
    X(ImportItemCount)              \
    X(ImportPostComplete)           \
    X(SpareEvent4)                  \
    X(MigratePostPublished)         \
    X(ImportPostBatchComplete)      \
    X(GetBlogListComplete)          \
    X(SpareEvent6)                  \
    X(DeletePostComplete)           \
    X(GetPostsComplete)             \
    X(GetCommentComplete)           \
    X(URLPingComplete)              \
    X(PingServiceComplete)          \
    X(TaskErrorSpecial)             \
    X(LoginFailed)                  \
    X(BlogInfoEvent)                \
    X(TaskError)                    \
    X(PicasaTokenCaptcha)           \
    X(BloggerTokenCaptcha)          \
    X(ArticlePostsDeleted)          \
    X(PostProcess)                  \
    X(PublishPostComplete)          \
    X(UploadMediaProgress)          \
    X(SpareEvent5)                  \
    X(IndividualGetCommentComplete) \
    X(GetPingAutoDiscoveryComplete) \
    X(IndividualWeblogPingComplete) \
    X(WeblogPingComplete)           \
    X(GetTemplateProgress)          \
    X(GetTemplateComplete)          \
    X(GetUserInfoComplete)          \
    X(GetAlertCountComplete)        \
    X(SignUpComplete)               \
    X(CreateBlogComplete)           \
    X(AddBlogListCategoryComplete)  \
    X(LoginComplete)                \
    X(PrepareLoginComplete)         \
    X(DeleteCommentComplete)        \
    X(EditCommentComplete)          \
    X(GetCommentCountComplete)      \
    X(GetCommentsComplete)          \
    X(NewCommentComplete)           \
    X(NewCategoryComplete)          \
    X(VerifyCode)

// The setters' order; SetOnVerifyCode has its own place among the
// configuration operations.
#define VEY_BLOG_MANAGER_SETTERS(X) \
    X(TaskAction)                   \
    X(SpareEvent1)                  \
    X(UploadMediaFileComplete)      \
    X(ImportBatchStart)             \
    X(TaskStart)                    \
    X(ImportTaskProgress)           \
    X(ImportItemStored)             \
    X(ImportItemCount)              \
    X(ImportPostComplete)           \
    X(ImportPostBatchComplete)      \
    X(SpareEvent4)                  \
    X(MigratePostPublished)         \
    X(GetBlogListComplete)          \
    X(SpareEvent6)                  \
    X(DeletePostComplete)           \
    X(GetPostsComplete)             \
    X(GetCommentComplete)           \
    X(URLPingComplete)              \
    X(PingServiceComplete)          \
    X(TaskErrorSpecial)             \
    X(LoginFailed)                  \
    X(BlogInfoEvent)                \
    X(TaskError)                    \
    X(PicasaTokenCaptcha)           \
    X(BloggerTokenCaptcha)          \
    X(ArticlePostsDeleted)          \
    X(PostProcess)                  \
    X(PublishPostComplete)          \
    X(UploadMediaProgress)          \
    X(SpareEvent5)                  \
    X(IndividualGetCommentComplete) \
    X(GetPingAutoDiscoveryComplete) \
    X(IndividualWeblogPingComplete) \
    X(WeblogPingComplete)           \
    X(GetTemplateProgress)          \
    X(GetTemplateComplete)          \
    X(GetUserInfoComplete)          \
    X(GetAlertCountComplete)        \
    X(SignUpComplete)               \
    X(CreateBlogComplete)           \
    X(AddBlogListCategoryComplete)  \
    X(LoginComplete)                \
    X(PrepareLoginComplete)         \
    X(DeleteCommentComplete)        \
    X(EditCommentComplete)          \
    X(GetCommentCountComplete)      \
    X(GetCommentsComplete)          \
    X(NewCommentComplete)           \
    X(NewCategoryComplete)

#define VEY_DECLARE_EVENT_GETTER(Name) virtual TVeyOn##Name##Event GetOn##Name() = 0;
#define VEY_DECLARE_EVENT_SETTER(Name) virtual void SetOn##Name(TVeyOn##Name##Event handler) = 0;

// The media side of the same object: uploads on behalf of the editors.
struct IVeyBlogMedia : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{48AF7FB7-8A12-4C3E-8E09-2D52F9E4DB25}");

    virtual TVeyOnUploadMediaProgressEvent GetOnUploadMediaProgress() = 0;
    virtual TVeyOnUploadMediaFileCompleteEvent GetOnUploadMediaFileComplete() = 0;
    virtual void SetOnUploadMediaProgress(TVeyOnUploadMediaProgressEvent handler) = 0;
    virtual void SetOnUploadMediaFileComplete(TVeyOnUploadMediaFileCompleteEvent handler) = 0;
    virtual int32_t UploadMediaFile(const TVeyUploadMediaFileRec& request) = 0;
    virtual void ReleaseArticleManager() = 0;

protected:
    ~IVeyBlogMedia() = default;
};

struct IVeyBlogManager : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{C54F04E2-A3FD-49B3-B223-2C11D4CAAEE7}");

    // A getter returns the stored handler; a setter stores it (empty clears).
    VEY_BLOG_MANAGER_EVENTS(VEY_DECLARE_EVENT_GETTER)
    // True once the manager's work threads have been told to end.
    virtual bool IsStopped() = 0;
    VEY_BLOG_MANAGER_SETTERS(VEY_DECLARE_EVENT_SETTER)

    // Configuration. SetDatabaseSession raises "Cant Connect the DB!" when
    // the store refuses the token.
    virtual void SetPublishOption(uint8_t option) = 0;
    virtual void SetOnVerifyCode(TVeyOnVerifyCodeEvent handler) = 0;
    virtual void SetDatabaseSession(const TJovDBAuthenticateToken& token) = 0;
    virtual void SetArticleManager(IJovArticleManager* manager) = 0;
    // True when every part that was asked reported success.
    virtual bool StopTask(int32_t taskID) = 0;
    virtual bool CancelTask(int32_t taskID, bool all) = 0;

    // Submissions: a task id, or -1 where noted in the contract above.
    virtual int32_t GetBlogLists(const TVeyGetBlogListsRec& request) = 0;
    virtual int32_t PublishPost(const TVeyPublishPostRec& request) = 0;
    virtual int32_t DeletePost(const TVeyDeletePostRec& request) = 0;
    virtual int32_t ImportPost(const TVeyImportPostRec& request) = 0;
    virtual int32_t GetPost(const TVeyGetPostRec& request) = 0;
    virtual int32_t GetComment(const TVeyGetCommentRec& request) = 0;
    virtual int32_t URLPing(const TVeyURLPingRec& request) = 0;
    virtual int32_t PingService(const TVeyPingServiceRec& request) = 0;
    virtual int32_t UploadMediaFile(const TVeyUploadMediaFileRec& request) = 0;
    virtual int32_t SetCaptchaRequire(const TVeyCaptchaRequireRec& request) = 0;
    virtual int32_t DeleteArticlePosts(const TVeyIntegerArray& articleIDs,
                                       TVeyDeletePostTaskArray& tasks) = 0;
    virtual int32_t GetPingAutoDiscovery(const TJebCWSGetPingAutoDiscoveryRec& request) = 0;
    // Micro-blog work belongs to the micro-blog library: these queue
    // nothing and report failure 128 through OnTaskAction at once.
    virtual int32_t PublishMicroBlog(const TVeyPublishMicroBlogRec& request) = 0;
    virtual int32_t VerifyMicroBlogAccount(const TVeyVerifyMicroBlogAccountRec& request) = 0;
    virtual int32_t WeblogPing(const TVeyWeblogPingRec& request) = 0;
    virtual int32_t GetTemplate(const TVeyGetTemplateRec& request) = 0;
    virtual int32_t GetUserInfo(const TVeyGetUserinfoRec& request) = 0;
    virtual int32_t GetAlertCount(const TVeyGetAlertCountRec& request) = 0;
    virtual int32_t AddBlogListCategory(const TKibAddBlogListCategoryRec& request) = 0;
    virtual int32_t SignUp(const TKibSignUpRec& request) = 0;
    virtual int32_t CreateBlog(const TKibCreateBlogRec& request) = 0;
    virtual int32_t PrepareLogin(const TKibBMPrepareLoginRec& request) = 0;
    virtual int32_t Login(const TKibBMLoginRec& request) = 0;
    virtual int32_t GetComments(const TKibGetCommentsInfoRec& request) = 0;
    virtual int32_t GetCommentCount(const TKibGetCommentCountInfoRec& request) = 0;
    virtual int32_t NewComment(const TKibNewCommentInfoRec& request) = 0;
    virtual int32_t EditComment(const TKibEditCommentInfoRec& request) = 0;
    virtual int32_t DeleteComment(const TKibDeleteCommentInfoRec& request) = 0;
    virtual int32_t NewCategory(const TKibNewCategoryInfoRec& request) = 0;

    // A running publish of the article to the blog, and its sub-task id.
    virtual bool GetNetTaskInfo(int32_t articleID, int32_t blogID, int32_t& subTaskID) = 0;
    virtual void GetBlogMedia(IPtr<IVeyBlogMedia>& media) = 0;
    // True while 5 or more records wait in the main queue.
    virtual bool IsQueueFull() = 0;
    virtual void SetVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) = 0;

    // Recurring work; intervals count ticks of the schedule plan.
    virtual void AddPlanningTasks(const TVeyPlanningTaskInfoRec& plan) = 0;
    virtual void UpdatePlanningTasks(const TVeyPlanningTaskInfoRec& plan) = 0;
    virtual void RemovePlanningTasks(const TVeyPlanningTaskInfoRec& plan) = 0;
    virtual void SetScheduleActive(bool active, int32_t seconds) = 0;
    // Bit n enables schedule items of kind n.
    virtual void SetScheduleKinds(uint8_t kinds) = 0;
    virtual void ReleaseArticleManager() = 0;

    // Trace kind 1 records every kind.
    virtual void SetTrace(uint8_t on, uint8_t kind) = 0;
    virtual void GetTaskTrace(int32_t taskID, uint8_t kind, QString& text) = 0;

protected:
    ~IVeyBlogManager() = default;
};

#undef VEY_DECLARE_EVENT_GETTER
#undef VEY_DECLARE_EVENT_SETTER

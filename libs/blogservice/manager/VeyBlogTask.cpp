#include "VeyBlogTask.h"

#include "Exception.h"
#include "JebLibUtils.h"
#include "OskelleLog.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogManagerSettings.h"
#include "VeyBlogTaskOps.h"

#include <cmath>

namespace {

constexpr uint8_t kErrorAbortFailed = 129;
constexpr uint8_t kErrorNotAvailable = 128;
constexpr uint8_t kAnswerWait = 4;
constexpr uint8_t kNoRequestKind = 94;
constexpr int32_t kEngineKindMail = 106;

std::mutex& FactoryLock() {
    static std::mutex lock;
    return lock;
}

TVeyBlogTask::TMapperFactory& FactorySlot() {
    static TVeyBlogTask::TMapperFactory factory;
    return factory;
}

IPtr<IVeyBlogApiMapper> NewMapper() {
    TVeyBlogTask::TMapperFactory factory;
    {
        std::lock_guard guard(FactoryLock());
        factory = FactorySlot();
    }
    if (factory)
        return factory();
    return MakeInterfaced<TVeyBlogApiMapper>();
}

struct TOperationInfo {
    const char* Name;
    uint8_t RequestKind;
};

TOperationInfo OperationInfo(int32_t taskType) {
    switch (taskType) {
        case 1:
            return {"CreateBlogAccount", 1};
        case 2:
            return {"NewPost", 3};
        case 3:
            return {"EditPostReturn", 6};
        case 4:
            return {"DeletePostReturn", 7};
        case 5:
            return {"GetRecentPosts", 5};
        case 6:
            return {"GetBlogCategories", 9};
        case 8:
            return {"UploadMediaFile", 15};
        case 9:
            return {"GetPost", 8};
        case 10:
            return {"GetTrackBackPing", 17};
        case 11:
            return {"WeblogUpdatesPing", 21};
        case 12:
            return {"PingBackPing", 18};

        case 13:
            return {"TrackBackPing", 19};
        case 14:
            return {"GetComments", 22};
        case 15:
            return {"GetPingAutoDiscovery", 23};
        case 16:
            return {"WeblogPing", 24};
        case 18:
            return {"GetUserInfo", 26};
        case 19:
            return {"GetAlertCount", 27};
        case 21:
            return {"AddBlogListCategory", 41};
        case 22:
            return {"PrepareLogin", 49};
        case 23:
            return {"Login", 48};
        case 26:
            return {"GetComments", 22};
        case 27:
            return {"GetCommentCount", 42};
        case 28:
            return {"NewComment", 43};
        case 29:
            return {"EditComment", 44};
        case 30:
            return {"DeleteComment", 45};
        case 34:
            return {"GetFirstAlert", 28};
        case 35:
            return {"SignUp", 40};
        case 39:
            return {"NewCategory", 47};
        case 40:
            return {"CreateBlog", 39};
        default:
            return {"", kNoRequestKind};
    }
}

// The operations whose protocol steps have not been built report so.
template <class Req, class Rec>
void NotAvailable(IVeyBlogApiMapper&, const Req&, Rec& record) {
    record.Header.Status = {false, kErrorNotAvailable, QStringLiteral("Exception"),
                            QStringLiteral("This blog operation is not available")};
}

}  // namespace

void TVeyBlogTask::SetMapperFactory(TMapperFactory factory) {
    std::lock_guard guard(FactoryLock());
    FactorySlot() = std::move(factory);
}

IPtr<IVeyBlogApiMapper> TVeyBlogTask::CreateMapper() {
    return NewMapper();
}

TVeyBlogTask::TVeyBlogTask() {
    mapper_ = NewMapper();
    mapper_->SetOnProgress([this](int32_t& value) { RelayProgress(value); });
    InitTaskActionRec(header_);
}

TVeyBlogTask::~TVeyBlogTask() {
    // The run uses the members: it ends before they go. A task still waiting
    // for a verification answer wakes up and takes answer 0.
    Terminate();
    aborted_ = true;
    SignalVerifyWait();
    try {
        if (mapper_)
            (void)mapper_->Cancel();
        RunExtraCancel();
    } catch (...) {
        qCDebug(lcOskelle, "Cancelling a finished task's mapper: %s",
                qPrintable(CurrentExceptionText()));
    }
    if (!Suspended() && !OnOwnThread())
        (void)TThread::WaitFor();
}

#define VEY_TASK_STARTER(Type, Req, Rec, Event, Setter)                                            \
    IPtr<IVeyBlogTask> TVeyBlogTask::Start(const Req& request, const TKibBlogTaskEventRec& events, \
                                           bool resume) {                                          \
        IPtr<TVeyBlogTask> task(CreateThreadObject<TVeyBlogTask>());                               \
        task->withRequest_ = true;                                                                 \
        task->Adopt(events);                                                                       \
        {                                                                                          \
            std::lock_guard guard(task->lock_);                                                    \
            task->events_.On##Event = events.On##Event;                                            \
            task->events_.OnGetTemplateProgress = events.OnGetTemplateProgress;                    \
            task->events_.OnIndividualWeblogPingComplete = events.OnIndividualWeblogPingComplete;  \
        }                                                                                          \
        task->Set##Setter(request);                                                                \
        if (resume)                                                                                \
            task->TJebTaskThread::Resume();                                                        \
        return IPtr<IVeyBlogTask>(static_cast<IVeyBlogTask*>(task.get()));                         \
    }
VEY_BLOG_TASK_OPERATIONS(VEY_TASK_STARTER)
#undef VEY_TASK_STARTER

void TVeyBlogTask::Adopt(const TKibBlogTaskEventRec& events) {
    std::lock_guard guard(lock_);
    events_.OnTaskAction = events.OnTaskAction;
    events_.Session = events.Session;
    events_.ClientMode = events.ClientMode;
    events_.OnRunOver = events.OnRunOver;
    events_.Keep = events.Keep;
    if (events.OnVerifyCode) {
        events_.OnVerifyCode = events.OnVerifyCode;
        mapper_->SetOnCaptchaRequire(
            [this](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
                RelayVerifyCode(request, answer);
            });
    }
}

// ------------------------------------------------------------ events

TVeyTaskActionEvent TVeyBlogTask::GetOnTaskAction() {
    std::lock_guard guard(lock_);
    return events_.OnTaskAction;
}

TVeyTaskProgressEvent TVeyBlogTask::GetOnProgress() {
    std::lock_guard guard(lock_);
    return events_.OnProgress;
}

void TVeyBlogTask::SetOnTaskAction(TVeyTaskActionEvent handler) {
    std::lock_guard guard(lock_);
    events_.OnTaskAction = std::move(handler);
}

void TVeyBlogTask::SetOnProgress(TVeyTaskProgressEvent handler) {
    std::lock_guard guard(lock_);
    events_.OnProgress = std::move(handler);
}

#define VEY_TASK_EVENT_SETTER(Type, Req, Rec, Event, Setter)              \
    void TVeyBlogTask::SetOn##Event(TVeyTaskCompleteEvent<Rec> handler) { \
        std::lock_guard guard(lock_);                                     \
        events_.On##Event = std::move(handler);                           \
    }
VEY_BLOG_TASK_OPERATIONS(VEY_TASK_EVENT_SETTER)
#undef VEY_TASK_EVENT_SETTER

void TVeyBlogTask::SetOnGetTemplateProgress(
    TVeyTaskCompleteEvent<TVeyTaskGetTemplateProgressRec> handler) {
    std::lock_guard guard(lock_);
    events_.OnGetTemplateProgress = std::move(handler);
}

void TVeyBlogTask::SetOnIndividualWeblogPingComplete(
    TVeyTaskCompleteEvent<TVeyIndividualWeblogPingCompleteRec> handler) {
    std::lock_guard guard(lock_);
    events_.OnIndividualWeblogPingComplete = std::move(handler);
}

void TVeyBlogTask::SetOnVerifyCode(TVeyTaskVerifyCodeEvent handler) {
    {
        std::lock_guard guard(lock_);
        events_.OnVerifyCode = std::move(handler);
    }
    mapper_->SetOnCaptchaRequire(
        [this](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
            RelayVerifyCode(request, answer);
        });
}

void TVeyBlogTask::SetSession(const TJovDBAuthenticateToken& token) {
    std::lock_guard guard(lock_);
    events_.Session = token;
}

void TVeyBlogTask::SetClientMode(uint8_t mode) {
    std::lock_guard guard(lock_);
    events_.ClientMode = mode;
}

TVeyTaskContext TVeyBlogTask::Context() {
    TVeyTaskContext context{host_, [this] { return Terminated() || aborted_.load(); }};
    context.TemplateProgress = [this](int32_t value) { ReportTemplateProgress(value); };
    context.OnAbort = [this](std::function<void()> cancel) {
        {
            std::lock_guard guard(lock_);
            if (!aborted_.load()) {
                extraCancel_ = std::move(cancel);
                return;
            }
        }
        if (cancel)
            cancel();
    };
    context.RelayMapperProgress = [this](bool relay) {
        if (relay)
            mapper_->SetOnProgress([this](int32_t& value) { RelayProgress(value); });
        else
            mapper_->SetOnProgress({});
    };
    return context;
}

void TVeyBlogTask::ReportTemplateProgress(int32_t value) {
    if (aborted_ || silenced_)
        return;
    TVeyTaskCompleteEvent<TVeyTaskGetTemplateProgressRec> handler;
    {
        std::lock_guard guard(lock_);
        handler = events_.OnGetTemplateProgress;
        templateProgress_.Header = header_;
    }
    templateProgress_.Progress = value;
    if (handler)
        handler(templateProgress_);
}

TVeyTaskActionRec TVeyBlogTask::HeaderCopy() {
    std::lock_guard guard(lock_);
    return header_;
}

void TVeyBlogTask::FireTaskAction() {
    if (silenced_)
        return;
    TVeyTaskActionEvent handler;
    TVeyTaskActionRec header;
    {
        std::lock_guard guard(lock_);
        handler = events_.OnTaskAction;
        header = header_;
    }
    if (handler)
        handler(header);
}

// ------------------------------------------------------------ requests

TVeyHostRec TVeyBlogTask::BuildHost(const TVeyTaskActionRec& header,
                                    const TVeyTaskBlogInfoRec& blog) {
    TVeyHostRec host;
    host.TaskId = header.TaskID;
    host.TaskRef = header.ReferenceID;
    host.HostId = blog.Host.HostId;
    host.HostKind = blog.Host.HostKind;
    host.BlogValue = blog.BlogID;
    host.ContentKinds = static_cast<uint8_t>(blog.Host.ContentKinds);
    host.Rules = blog.Host.Rules;
    host.HostName = blog.Host.HostName;
    host.AuthHeader = blog.Host.AuthHeader;
    host.EndPoints = blog.Host.EndPoints;
    host.UserName = blog.Account.UserName;
    host.Password = blog.Account.Password;
    host.AccessToken = blog.Account.AccessToken;
    host.TokenSecret = blog.Account.TokenSecret;
    host.BlogText = blog.Text1;
    host.BlogURL = blog.BlogURL;
    host.Proxy = blog.Host.Proxy;
    if (host.HostKind == kEngineKindMail && !host.UserName.contains(QLatin1Char('@'))) {
        const QString domain = BlogManagerSettings().MailDomains.value(host.HostId);
        if (!domain.isEmpty())
            host.UserName += QLatin1Char('@') + domain;
    }
    return host;
}

template <class Req, class Rec>
void TVeyBlogTask::Prepare(int32_t taskType, const Req& request,
                           TVeyTaskCompleteEvent<Rec> TKibBlogTaskEventRec::*event,
                           std::function<void(IVeyBlogApiMapper&, const Req&, Rec&)> operation) {
    const TOperationInfo info = OperationInfo(taskType);
    taskType_ = taskType;
    name_ = QString::fromLatin1(info.Name);
    pageFlag_ = 0;
    {
        std::lock_guard guard(lock_);
        header_ = request.Header;
        header_.RequestID = static_cast<int32_t>(ThreadID());
        header_.Action = VeyActionAccepted;
        header_.Source = info.RequestKind;
        if constexpr (requires { request.Blog; })
            header_.InfoText = QStringLiteral("%1 %2 : ").arg(name_, request.Blog.Text1);
        else if constexpr (std::is_same_v<Req, TVeyTaskWeblogPingRec>)
            header_.InfoText = request.Header.InfoText;
        else
            header_.InfoText = QStringLiteral("%1 %2 : ").arg(name_, VeyTaskOps::Subject(request));
        header_.Context = nullptr;
        headerTaskID_ = header_.TaskID;
    }
    TJebTaskThread::SetTaskID(request.Header.ReferenceID);
    // Pings go to the addresses they name, not to a blog's host.
    if constexpr (requires { request.Blog; }) {
        host_ = BuildHost(request.Header, request.Blog);
        mapper_->SetHost(host_);
    }
    run_ = [this, request, event, operation] {
        Rec record;
        try {
            operation(*mapper_, request, record);
            TakeStatus(record.Header.Status);
        } catch (const std::exception& e) {
            TakeStatus({false, 0, ExceptionClassName(e), ExceptionMessage(e)});
        } catch (...) {
            TakeStatus({false, 0, QStringLiteral("Exception"), CurrentExceptionText()});
        }
        if (Terminated())
            WriteAborted();
        TVeyTaskCompleteEvent<Rec> handler;
        {
            std::lock_guard guard(lock_);
            record.Header = header_;
            handler = events_.*event;
        }
        // Also when the host's handler raises.
        struct TAfterEvent {
            Rec& Record;
            ~TAfterEvent() { VeyTaskOps::AfterEvent(Record); }
        } after{record};
        if (handler)
            handler(record);
    };
    FireTaskAction();
    if (!withRequest_)
        TJebTaskThread::Resume();
}

void TVeyBlogTask::SetGetBlogLists(const TVeyTaskGetBlogListsRec& request) {
    Prepare<TVeyTaskGetBlogListsRec, TVeyTaskGetBlogListCompleteRec>(
        1, request, &TKibBlogTaskEventRec::OnGetBlogListComplete,
        [this](IVeyBlogApiMapper& mapper, const TVeyTaskGetBlogListsRec&,
               TVeyTaskGetBlogListCompleteRec& record) {
            VeyTaskOps::GetBlogLists(Context(), mapper, record);
        });
}

void TVeyBlogTask::SetDeletePost(const TVeyTaskDeletePostRec& request) {
    Prepare<TVeyTaskDeletePostRec, TVeyTaskDeletePostCompleteRec>(
        4, request, &TKibBlogTaskEventRec::OnDeletePostComplete,
        [this](IVeyBlogApiMapper& mapper, const TVeyTaskDeletePostRec& task,
               TVeyTaskDeletePostCompleteRec& record) {
            record.Post = task.Post;
            record.BlogType = host_.HostId;
            pageFlag_ = task.ItemKind == 1 ? 1 : 0;
            TVeyUIDeletePostInfoRec info;
            info.BlogId = host_.BlogText;
            info.PostId = task.PostKey;
            // Sites without an interface of their own find the post's page,
            // and whether it is a draft, by its address.
            info.ExtraText = task.Permalink;
            TVeyUIDeletePostResultRec result;
            mapper.DeletePost(info, pageFlag_, result, 0);
            record.Header.Status = result.Status;
            // Deleted only when the provider says so, not from a call that went through.
            record.Deleted = result.Status.Success && result.Done ? 1 : 0;
        });
}

void TVeyBlogTask::SetGetTemplate(const TVeyTaskGetTemplateRec& request) {
    templateProgress_.BlogID = request.BlogID;
    Prepare<TVeyTaskGetTemplateRec, TVeyTaskGetTemplateCompleteRec>(
        17, request, &TKibBlogTaskEventRec::OnGetTemplateComplete,
        [this](IVeyBlogApiMapper& mapper, const TVeyTaskGetTemplateRec& task,
               TVeyTaskGetTemplateCompleteRec& record) {
            VeyTaskOps::GetTemplate(Context(), mapper, task, record);
        });
}

void TVeyBlogTask::SetWeblogPing(const TVeyTaskWeblogPingRec& request) {
    Prepare<TVeyTaskWeblogPingRec, TVeyTaskWeblogPingCompleteRec>(
        16, request, &TKibBlogTaskEventRec::OnWeblogPingComplete,
        [this](IVeyBlogApiMapper& mapper, const TVeyTaskWeblogPingRec& task,
               TVeyTaskWeblogPingCompleteRec& record) {
            // The servers' results go to their own reports, never to the
            // task's status.
            VeyTaskOps::WeblogPing(
                Context(), mapper, task, record,
                [this](TVeyIndividualWeblogPingCompleteRec& report) {
                    TVeyTaskCompleteEvent<TVeyIndividualWeblogPingCompleteRec> handler;
                    {
                        std::lock_guard guard(lock_);
                        handler = events_.OnIndividualWeblogPingComplete;
                        const TVeyExecutionStatusRec status = report.Header.Status;
                        report.Header = header_;
                        report.Header.Status = status;
                    }
                    if (handler)
                        handler(report);
                });
        });
}

void TVeyBlogTask::SetGetUserInfo(const TVeyTaskGetUserInfoRec& request) {
    Prepare<TVeyTaskGetUserInfoRec, TVeyTaskGetUserInfoCompleteRec>(
        18, request, &TKibBlogTaskEventRec::OnGetUserInfoComplete,
        [this](IVeyBlogApiMapper& mapper, const TVeyTaskGetUserInfoRec&,
               TVeyTaskGetUserInfoCompleteRec& record) {
            TVeyUIGetUserInfoResultRec result;
            mapper.GetUserInfo({}, pageFlag_, result, 0);
            record.Header.Status = result.Status;
            record.Text1 = result.AccountText;
            record.Text2 = result.UserId;
            record.Text3 = result.FirstName;
            record.Text4 = result.LastName;
            record.Text5 = result.NickName;
            record.Text6 = result.Email;
            record.Text7 = result.URL;
            record.Value2 = result.PersonId;
            record.Value3 = result.HasBlog;
            record.Text8 = result.Message;
        });
}

#define VEY_TASK_STEPS(Type, Setter, Req, Rec, Event, Step)                           \
    void TVeyBlogTask::Set##Setter(const Req& request) {                              \
        Prepare<Req, Rec>(Type, request, &TKibBlogTaskEventRec::On##Event,            \
                          [this](IVeyBlogApiMapper& mapper, const Req& r, Rec& rec) { \
                              VeyTaskOps::Step(Context(), mapper, r, rec);            \
                          });                                                         \
    }
VEY_TASK_STEPS(5, ImportPost, TVeyTaskImportPostRec, TVeyTaskImportPostCompleteRec,
               ImportPostComplete, ImportRecentPosts)
VEY_TASK_STEPS(6, GetBlogCategories, TVeyTaskGetBlogCategoriesRec,
               TVeyTaskGetBlogListCategoriesCompleteRec, GetBlogCategoriesComplete,
               GetBlogCategories)
VEY_TASK_STEPS(9, GetPost, TVeyTaskGetPostRec, TVeyTaskGetPostCompleteRec, GetPostComplete, GetPost)
VEY_TASK_STEPS(10, GetTrackBackPing, TVeyTaskGetTrackBackPingRec,
               TVeyTaskGetTrackBackPingCompleteRec, GetTrackBackPingComplete, GetTrackBackPing)
VEY_TASK_STEPS(11, WeblogUpdatesPing, TVeyTaskWeblogUpdatesPingRec,
               TVeyTaskWeblogUpdatesPingCompleteRec, WeblogUpdatesPingComplete, WeblogUpdatesPing)
VEY_TASK_STEPS(12, PostPingBack, TVeyTaskPostPingBackRec, TVeyTaskPostPingBackCompleteRec,
               PostPingBackComplete, PostPingBack)
VEY_TASK_STEPS(13, PostTrackBack, TVeyTaskPostTrackBackRec, TVeyTaskPostTrackBackCompleteRec,
               PostTrackBackComplete, PostTrackBack)
VEY_TASK_STEPS(14, GetComments, TVeyTaskGetCommentsRec, TVeyTaskGetCommentsCompleteRec,
               GetCommentComplete, GetComments)
VEY_TASK_STEPS(15, GetPingAutoDiscovery, TJebCWSGetPingAutoDiscoveryRec,
               TJebCWSGetPingAutoDiscoveryCompleteRec, GetPingAutoDiscoveryComplete,
               GetPingAutoDiscovery)
VEY_TASK_STEPS(19, GetAlertCount, TVeyTaskGetAlertCountRec, TVeyTaskGetAlertCountCompleteRec,
               GetAlertCountComplete, GetAlertCount)
VEY_TASK_STEPS(21, AddBlogListCategoryInfo, TKibTaskAddBlogListCategoryInfoRec,
               TKibTaskAddBlogListCategoryCompleteRec, AddBlogListCategoryComplete,
               AddBlogListCategory)
VEY_TASK_STEPS(22, PrepareLogin, TVeyTaskPrepareLoginRec, TVeyTaskPrepareLoginCompleteRec,
               PrepareLoginComplete, PrepareLogin)
VEY_TASK_STEPS(23, Login, TVeyTaskLoginRec, TVeyTaskLoginCompleteRec, LoginComplete, Login)
VEY_TASK_STEPS(26, GetCommentsInfo, TKibTaskGetCommentsInfoRec, TKibTaskGetCommentsCompleteRec,
               GetCommentsComplete, SyncComments)
VEY_TASK_STEPS(27, GetCommentCountInfo, TKibTaskGetCommentCountInfoRec,
               TKibTaskGetCommentCountCompleteRec, GetCommentCountComplete, GetCommentCount)
VEY_TASK_STEPS(28, NewCommentInfo, TKibTaskNewCommentInfoRec, TKibTaskNewCommentCompleteRec,
               NewCommentComplete, NewComment)
VEY_TASK_STEPS(29, EditCommentInfo, TKibTaskEditCommentInfoRec, TKibTaskEditCommentCompleteRec,
               EditCommentComplete, EditComment)
VEY_TASK_STEPS(30, DeleteCommentInfo, TKibTaskDeleteCommentInfoRec,
               TKibTaskDeleteCommentCompleteRec, DeleteCommentComplete, DeleteComment)
VEY_TASK_STEPS(34, GetFirstAlert, TVeyTaskGetFirstAlertRec, TVeyTaskGetFirstAlertCompleteRec,
               GetFirstAlertComplete, GetFirstAlert)
VEY_TASK_STEPS(35, SignUpInfo, TVeyTaskSignUpInfoRec, TVeyTaskSignUpCompleteRec, SignUpComplete,
               SignUp)
VEY_TASK_STEPS(39, NewCategoryInfo, TKibTaskNewCategoryInfoRec, TKibTaskNewCategoryCompleteRec,
               NewCategoryComplete, NewCategory)
VEY_TASK_STEPS(40, CreateBlogInfo, TVeyTaskCreateBlogInfoRec, TVeyTaskCreateBlogCompleteRec,
               CreateBlogComplete, CreateBlog)
#undef VEY_TASK_STEPS

// ------------------------------------------------------------ the run

void TVeyBlogTask::TakeStatus(const TVeyExecutionStatusRec& status) {
    std::lock_guard guard(lock_);
    if (header_.Status.ErrorCode == VeyErrorCodeAborted && !header_.Status.Success)
        return;
    header_.Status = status;
}

void TVeyBlogTask::WriteAborted() {
    std::lock_guard guard(lock_);
    MarkTaskActionAborted(header_);
}

void TVeyBlogTask::Execute() {
    ran_ = true;
    {
        std::lock_guard guard(lock_);
        header_.TraceName = name_;
        progress_.Header = header_;
    }
    progress_.Header.Source = kNoRequestKind;
    progress_.Progress = 0;
    try {
        mapper_->SetTaskType(HeaderCopy().Source);
        if (Terminated() || aborted_)
            WriteAborted();
        else if (run_)
            run_();
    } catch (...) {
        // A raising completion handler of the host ends the run here.
        qCWarning(lcOskelle, "Blog task %d: %s", headerTaskID_.load(),
                  qPrintable(CurrentExceptionText()));
    }
}

// Runs once the thread is over, also for a task stopped before it ran.
void TVeyBlogTask::DoTerminate() {
    if (!ran_)
        WriteAborted();
    TVeyTaskRunOverEvent runOver;
    std::shared_ptr<void> keep;
    {
        std::lock_guard guard(lock_);
        header_.Action = VeyActionRunOver;
        header_.Context = IPtr<IInterface>(static_cast<IVeyBlogTask*>(this));
        runOver = events_.OnRunOver;
    }
    try {
        FireTaskAction();
    } catch (...) {
        qCWarning(lcOskelle, "Blog task %d: the final task action failed: %s", headerTaskID_.load(),
                  qPrintable(CurrentExceptionText()));
    }
    TKibBlogTaskEventRec dropped;
    {
        std::lock_guard guard(lock_);
        header_.Context = nullptr;
        keep = std::move(events_.Keep);
        // Nothing fires any more; the events' hold on the request goes too.
        dropped = std::exchange(events_, TKibBlogTaskEventRec{});
    }
    dropped = {};
    // The keeper's completion (code 4 when nothing completed) comes before
    // the reaper may let the task go.
    keep.reset();
    if (runOver)
        runOver(static_cast<IVeyBlogTask*>(this));
}

void TVeyBlogTask::WakeUp() {
    SignalVerifyWait();
}

void TVeyBlogTask::RunExtraCancel() {
    std::function<void()> cancel;
    {
        std::lock_guard guard(lock_);
        cancel.swap(extraCancel_);
    }
    if (cancel)
        cancel();
}

bool TVeyBlogTask::Abort() {
    try {
        Terminate();
        aborted_ = true;
        SignalVerifyWait();
        (void)mapper_->Cancel();
        RunExtraCancel();
        if (OnOwnThread()) {
            {
                std::lock_guard guard(lock_);
                header_.InfoText = QStringLiteral("Terminate Task");
                MarkTaskActionAborted(header_);
                header_.Context = nullptr;
            }
            FireTaskAction();
        }
        return true;
    } catch (...) {
        qCWarning(lcOskelle, "Aborting blog task %d failed: %s", headerTaskID_.load(),
                  qPrintable(CurrentExceptionText()));
        if (OnOwnThread()) {
            std::lock_guard guard(lock_);
            header_.Status = {false, kErrorAbortFailed, QStringLiteral("Exception"),
                              CurrentExceptionText()};
            header_.Action = VeyActionAbortFailed;
        }
        return false;
    }
}

bool TVeyBlogTask::Cancel(int32_t taskID, bool force) {
    if (force) {
        // Silenced before the abort wakes the run, so nothing slips out.
        silenced_ = true;
        TKibBlogTaskEventRec dropped;
        std::lock_guard guard(lock_);
        dropped = std::exchange(events_, TKibBlogTaskEventRec{});
        events_.OnRunOver = dropped.OnRunOver;
        events_.Keep = dropped.Keep;
        events_.Session = dropped.Session;
    }
    if ((taskID == headerTaskID_ || force) && !Abort())
        return false;
    return true;
}

int32_t TVeyBlogTask::TemplateProgress(int32_t value) {
    // Halves go to the even neighbour.
    return static_cast<int32_t>(std::nearbyint(value * 0.75)) + 20;
}

void TVeyBlogTask::RelayProgress(int32_t& value) {
    if (aborted_ || silenced_)
        return;
    TVeyTaskProgressEvent handler;
    TVeyTaskCompleteEvent<TVeyTaskGetTemplateProgressRec> templateHandler;
    {
        std::lock_guard guard(lock_);
        handler = events_.OnProgress;
        templateHandler = events_.OnGetTemplateProgress;
        if (taskType_ == 17)
            templateProgress_.Header = header_;
    }
    if (taskType_ == 17) {
        templateProgress_.Progress = TemplateProgress(value);
        if (templateHandler)
            templateHandler(templateProgress_);
        return;
    }
    progress_.Progress = value;
    if (handler)
        handler(progress_, 0);
}

void TVeyBlogTask::SignalVerifyWait() {
    std::lock_guard guard(lock_);
    if (verifyEvent_)
        verifyEvent_->SetEvent();
}

void TVeyBlogTask::RelayVerifyCode(TVeyVerifyCodeInfoRec& request,
                                   TKibVerifyCodeReturnInfoRec& answer) {
    TVeyTaskVerifyCodeEvent handler;
    TJebEvent* wait = nullptr;
    {
        std::lock_guard guard(lock_);
        handler = events_.OnVerifyCode;
        if (!handler)
            return;
        request.Header = header_;
        request.AccountID = host_.BlogValue;
        if (!verifyEvent_)
            verifyEvent_ = std::make_unique<TJebEvent>(
                QStringLiteral("WaitForVerifyCode") + TJebLibUtils::NowUnixMsStr(), true);
        verifyEvent_->ResetEvent();
        wait = verifyEvent_.get();
    }
    if (aborted_) {
        answer.Answer = 0;
        return;
    }
    handler(request, answer.Answer);
    if (answer.Answer != kAnswerWait)
        return;
    (void)wait->WaitFor(INFINITE);
    std::lock_guard guard(lock_);
    if (Terminated() || aborted_)
        answer_.Answer = 0;
    request.VerifyCode = answer_.VerifyInfo.VerifyCode;
    answer.Answer = answer_.Answer;
}

bool TVeyBlogTask::SetVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) {
    std::lock_guard guard(lock_);
    if (answer.VerifyInfo.Header.RequestID != header_.RequestID)
        return false;
    answer_ = answer;
    if (verifyEvent_)
        verifyEvent_->SetEvent();
    return true;
}

// The publishing operations live in their own unit.
template void TVeyBlogTask::Prepare<TVeyTaskNewPostInfoRec, TVeyTaskNewPostCompleteRec>(
    int32_t, const TVeyTaskNewPostInfoRec&,
    TVeyTaskCompleteEvent<TVeyTaskNewPostCompleteRec> TKibBlogTaskEventRec::*,
    std::function<void(IVeyBlogApiMapper&, const TVeyTaskNewPostInfoRec&,
                       TVeyTaskNewPostCompleteRec&)>);
template void TVeyBlogTask::Prepare<TVeyTaskEditPostInfoRec, TVeyTaskEditPostCompleteRec>(
    int32_t, const TVeyTaskEditPostInfoRec&,
    TVeyTaskCompleteEvent<TVeyTaskEditPostCompleteRec> TKibBlogTaskEventRec::*,
    std::function<void(IVeyBlogApiMapper&, const TVeyTaskEditPostInfoRec&,
                       TVeyTaskEditPostCompleteRec&)>);
template void TVeyBlogTask::Prepare<TVeyTaskUploadMediaInfoRec, TVeyTaskUploadMediaFileCompleteRec>(
    int32_t, const TVeyTaskUploadMediaInfoRec&,
    TVeyTaskCompleteEvent<TVeyTaskUploadMediaFileCompleteRec> TKibBlogTaskEventRec::*,
    std::function<void(IVeyBlogApiMapper&, const TVeyTaskUploadMediaInfoRec&,
                       TVeyTaskUploadMediaFileCompleteRec&)>);

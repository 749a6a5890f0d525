#include "VeyMicroBlogTaskClass.h"

#include "Exception.h"
#include "JebLibUtils.h"
#include "KibMBServices.h"
#include "KibMicroBlogSettings.h"
#include "QuissetLog.h"
#include "VeyMBUserCounts.h"
#include "VeyMicroBlogMapperClass.h"

#include <QDir>
#include <QFileInfo>

#include <type_traits>

namespace {

struct TKindInfo {
    const char* Name;
    char Letter;
};

constexpr TKindInfo Kinds[] = {
    {"", '^'},
    {"GetPublicStatus", 'H'},
    {"GetUserStatus", 'I'},
    {"UpdateStatus", 'J'},
    {"VerifyCredentials", 'K'},
    {"VerifyAccount", 'O'},
    {"BackupUserGroup", 'P'},
    {"Backup", 'Q'},
    {"Publish", 'R'},
    {"DeleteStatus", 'S'},
    {"FriendShipMaintainance", 'T'},
    {"ShowUser", 'U'},
    {"OrganizeFavourite", 'W'},
    {"GetStatusGroupLatestID", 'V'},
    {"BlocksMaintainance", 'X'},
    {"GetComments", 'Y'},
    {"ReplyComment", 'Z'},
    {"DeleteComment", '['},
    {"PrepareLogin", 'M'},
    {"Login", 'N'},
};

std::mutex& FactoryLock() {
    static std::mutex lock;
    return lock;
}

TVeyMicroBlogTaskClass::TMapperFactory& FactorySlot() {
    static TVeyMicroBlogTaskClass::TMapperFactory factory;
    return factory;
}

IPtr<IVeyMicroBlogMapper> NewMapper() {
    {
        std::lock_guard guard(FactoryLock());
        if (FactorySlot())
            return FactorySlot()();
    }
    return MakeInterfaced<TVeyMicroBlogMapperClass>();
}

TKibMBMUserNameInfoRec NameOf(const TKibMBTUserNameInfoRec& user) {
    return {user.UserId, user.ScreenName, user.DisplayName};
}

bool HasName(const TKibMBTUserNameInfoRec& user) {
    return !user.UserId.isEmpty() || !user.ScreenName.isEmpty();
}

TVeyMBTaskUserRec ProfileUser(const TVeyMBMUserProfileRec& profile) {
    TVeyMBTaskUserRec user = TVeyMicroBlogTaskClass::UserOf(profile.User);
    if (profile.FriendsCount != 0)
        user.FriendsCount = profile.FriendsCount;
    if (profile.StatusesCount != 0)
        user.StatusesCount = profile.StatusesCount;
    return user;
}

void CopyRetweet(const TVeyMBMRetweetStatusRec& from, TVeyMBTaskRetweetStatusRec& to) {
    to.CreatedAt = from.CreatedAt;
    to.StatusId = from.Id;
    to.Text = from.Text;
    to.Html = from.HtmlText;
    to.Source = from.Source;
    to.ThumbnailPicture = from.ThumbnailPic;
    to.MiddlePicture = from.MiddlePic;
    to.LargePicture = from.OriginalPic;
    to.Truncated = from.Truncated;
    to.InReplyToStatusId = from.InReplyToStatusId;
    to.InReplyToUserId = from.InReplyToUserId;
    to.Favorited = from.Favorited;
    to.InReplyToScreenName = from.InReplyToScreenName;
    to.InReplyToName = from.InReplyToName;
    to.Permalink = from.Permalink;
    to.ReplyPermalink = from.ReplyPermalink;
    to.SourceName = from.SourceName;
    to.SourceLink = from.SourceUrl;
    to.User = TVeyMicroBlogTaskClass::UserOf(from.User);
}

TVeyMBTBasicCommentRec BasicCommentOf(const TVeyMBMBasicCommentRec& from) {
    TVeyMBTBasicCommentRec to;
    to.CreatedAt = from.CreatedAt;
    to.CommentId = from.Id;
    to.Text = from.Text;
    to.Html = from.Source;
    to.SourceName = from.SourceName;
    to.SourceLink = from.SourceUrl;
    to.Flag1 = from.Flag1 ? 1 : 0;
    to.Flag2 = from.Flag2 ? 1 : 0;
    to.User = TVeyMicroBlogTaskClass::UserOf(from.User);
    return to;
}

// A direct message in status form: its sender is the author.
TVeyMBTaskStatusRec MessageStatus(const TVeyMBMDirectMessageInfoRec& message) {
    TVeyMBTaskStatusRec status;
    status.CreatedAt = message.CreatedAt;
    status.StatusId = message.Id;
    status.Text = message.Text;
    status.User = TVeyMicroBlogTaskClass::UserOf(message.Sender);
    if (status.User.UserId.isEmpty())
        status.User.UserId = message.SenderId;
    if (status.User.ScreenName.isEmpty())
        status.User.ScreenName = message.SenderScreenName;
    if (status.User.DisplayName.isEmpty())
        status.User.DisplayName = message.SenderName;
    return status;
}

TVeyMBTaskUserRec Recipient(const TVeyMBMDirectMessageInfoRec& message) {
    TVeyMBTaskUserRec user = TVeyMicroBlogTaskClass::UserOf(message.Recipient);
    if (user.UserId.isEmpty())
        user.UserId = message.RecipientId;
    if (user.ScreenName.isEmpty())
        user.ScreenName = message.RecipientScreenName;
    if (user.DisplayName.isEmpty())
        user.DisplayName = message.RecipientName;
    return user;
}

// Where a backup's list read starts and how much it takes.
template <class Ask>
void CopyPage(Ask& ask, const TVeyMBTaskBackupStatusGroupRec& r) {
    ask.SinceId = r.SinceId;
    ask.SinceTime = r.SinceTime;
    ask.Count = r.Count;
}

QString FaviconUrl(int32_t serviceType) {
    const QString path = KibMBService(serviceType).FaviconPath();
    if (path.isEmpty())
        return {};
    return MicroBlogHostURL(MicroBlogServiceSettings(serviceType).WebHost, path);
}

}  // namespace

void TVeyMicroBlogTaskClass::SetMapperFactory(TMapperFactory factory) {
    std::lock_guard guard(FactoryLock());
    FactorySlot() = std::move(factory);
}

TVeyMicroBlogTaskClass::TVeyMicroBlogTaskClass() {
    mapper_ = NewMapper();
    InitTaskActionRec(header_);
}

TVeyMicroBlogTaskClass::~TVeyMicroBlogTaskClass() {
    // The run uses the members: it ends before they go.
    Terminate();
    if (mapper_)
        mapper_->Cancel();
    if (!Suspended() && !OnOwnThread())
        (void)TThread::WaitFor();
}

TVeyTaskActionRec TVeyMicroBlogTaskClass::HeaderCopy() {
    std::lock_guard guard(lock_);
    return header_;
}

void TVeyMicroBlogTaskClass::SetOnTaskAction(TVeyMBTaskEvent<TVeyTaskActionRec> handler) {
    std::lock_guard guard(lock_);
    events_.OnTaskAction = std::move(handler);
}

#define VEY_MB_TASK_SETTER(Name, Rec)                                        \
    void TVeyMicroBlogTaskClass::SetOn##Name(TVeyMBTaskEvent<Rec> handler) { \
        std::lock_guard guard(lock_);                                        \
        events_.On##Name = std::move(handler);                               \
    }
VEY_MB_TASK_SETTERS(VEY_MB_TASK_SETTER)
#undef VEY_MB_TASK_SETTER

bool TVeyMicroBlogTaskClass::Abort() {
    try {
        {
            std::lock_guard guard(lock_);
            header_.InfoText = QStringLiteral("Terminate MicroBlogTask: %1").arg(name_);
            MarkTaskActionAborted(header_);
            header_.Context = nullptr;
        }
        Terminate();
        if (mapper_)
            mapper_->Cancel();
        return true;
    } catch (...) {
        qCWarning(lcQuisset, "Aborting a micro-blog task: %s", qPrintable(CurrentExceptionText()));
        return false;
    }
}

bool TVeyMicroBlogTaskClass::Cancel(int32_t taskId, bool all) {
    if (!all && taskId != HeaderCopy().TaskID)
        return true;
    const bool aborted = Abort();
    if (all) {
        std::lock_guard guard(lock_);
        events_ = {};
    }
    return aborted;
}

void TVeyMicroBlogTaskClass::BindAccount(const TVeyMBAccountInfoRec& account,
                                         const TVeyMicroBlogInfoRec& service) {
    TVeyMBMMicroBlogInfoRec info;
    info.UserName = NameOf(account.UserName);
    info.Password = account.Password;
    info.ServiceType = service.ServiceId;
    info.ServiceParam = service.Text2;
    info.UseProxy = service.Proxy.UseProxy;
    info.Proxy = service.Proxy;
    info.OAuthToken = account.Token;
    info.OAuthTokenSecret = account.TokenSecret;
    info.ConsumerKey = account.AppKey;
    info.ConsumerSecret = account.PrivateKey;
    mapper_->SetMicroBlogInfo(info);
}

void TVeyMicroBlogTaskClass::BindLogin(const QString& user, const QString& password,
                                       const TVeyMicroBlogInfoRec& service) {
    TVeyMBAccountInfoRec account;
    account.UserName.ScreenName = user;
    account.Password = password;
    BindAccount(account, service);
}

template <class Req, class Rec>
void TVeyMicroBlogTaskClass::Setup(uint8_t kind, const Req& request,
                                   TVeyMBTaskEvent<Rec> TVeyMBTaskEventTable::*event,
                                   std::function<void(const Req&, Rec&)> work) {
    {
        std::lock_guard guard(lock_);
        if (hasRequest_)
            return;
        hasRequest_ = true;
        kind_ = kind;
        name_ = QString::fromLatin1(Kinds[kind].Name);
        serviceType_ = request.Service.ServiceId;
        header_ = request.Header;
        header_.RequestID = static_cast<int32_t>(ThreadID());
        header_.Action = VeyActionAccepted;
        header_.Status = {};
        header_.TraceName = name_;
        header_.Source = static_cast<uint8_t>(Kinds[kind].Letter);
        header_.InfoText = QStringLiteral("%1 : %2").arg(name_, request.Service.Text1);
        header_.Context = nullptr;
        progress_.Header = header_;
    }
    SetTaskID(request.Header.ReferenceID);
    Name = name_;
    run_ = [this, request, event, work = std::move(work)] {
        Rec record;
        record.ServiceType = serviceType_;
        try {
            work(request, record);
        } catch (const std::exception& e) {
            Fail(ExceptionClassName(e), ExceptionMessage(e));
        } catch (...) {
            Fail(QStringLiteral("Exception"), CurrentExceptionText());
        }
        TVeyMBTaskEvent<Rec> handler;
        {
            std::lock_guard guard(lock_);
            if (Terminated())
                MarkTaskActionAborted(header_);
            record.Header = header_;
            record.Header.Context = nullptr;
            handler = events_.*event;
        }
        if (handler)
            handler(record);
    };
    FireTaskAction();
    if (!deferStart_)
        TJebTaskThread::Resume();
}

template <class Req, class Rec, class Work>
void TVeyMicroBlogTaskClass::SetupForAccount(uint8_t kind, const Req& request,
                                             TVeyMBTaskEvent<Rec> TVeyMBTaskEventTable::*event,
                                             Work work) {
    Setup<Req, Rec>(kind, request, event, [this, work](const Req& r, Rec& c) {
        c.AccountId = r.Account.AccountId;
        BindAccount(r.Account, r.Service);
        if constexpr (std::is_member_function_pointer_v<Work>)
            (this->*work)(r, c);
        else
            work(r, c);
    });
}

TVeyMicroBlogTaskClass::TProgressRelay::~TProgressRelay() {
    mapper->SetOnProgress({});
}

TVeyMicroBlogTaskClass::TProgressRelay TVeyMicroBlogTaskClass::RelayGroupProgress(int32_t accountId,
                                                                                  uint8_t group) {
    progress_.AccountId = accountId;
    progress_.Group = group;
    mapper_->SetOnProgress([this](int32_t& percent) { RelayProgress(percent); });
    return TProgressRelay{mapper_.get()};
}

void TVeyMicroBlogTaskClass::FireTaskAction() {
    TVeyMBTaskEvent<TVeyTaskActionRec> handler;
    TVeyTaskActionRec header;
    {
        std::lock_guard guard(lock_);
        handler = events_.OnTaskAction;
        header = header_;
    }
    if (handler)
        handler(header);
}

void TVeyMicroBlogTaskClass::Execute() {
    SetDebugThreadName(name_);
    if (Terminated()) {
        std::lock_guard guard(lock_);
        MarkTaskActionAborted(header_);
    }
    try {
        if (run_)
            run_();
    } catch (...) {
        // A host event that raised: the completion has been delivered.
        qCDebug(lcQuisset, "A micro-blog task's event raised: %s",
                qPrintable(CurrentExceptionText()));
    }
    TVeyMBTaskEvent<TVeyTaskActionRec> handler;
    TVeyTaskActionRec header;
    {
        std::lock_guard guard(lock_);
        header_.Action = VeyActionRunOver;
        header = header_;
        handler = events_.OnTaskAction;
    }
    header.Context = IPtr<IInterface>(static_cast<IVeyMicroBlogTask*>(this));
    if (handler)
        handler(header);
}

bool TVeyMicroBlogTaskClass::Failed() {
    TVeyExecutionStatusRec status;
    mapper_->GetExecutionStatus(status);
    if (status.Success)
        return false;
    std::lock_guard guard(lock_);
    header_.Status = status;
    return true;
}

void TVeyMicroBlogTaskClass::Fail(const QString& errorClass, const QString& message) {
    std::lock_guard guard(lock_);
    header_.Status = {false, 0, errorClass, message};
}

void TVeyMicroBlogTaskClass::RelayProgress(int32_t count) {
    TVeyMBTaskEvent<TVeyMBTaskProgressRec> handler;
    TVeyMBTaskProgressRec progress;
    {
        std::lock_guard guard(lock_);
        progress_.Count = count;
        progress = progress_;
        handler = header_.Source == 'P' ? events_.OnBackupUserGroupProgress
                                        : events_.OnBackupStatusGroupProgress;
    }
    if (handler)
        handler(progress);
}

// ------------------------------------------------------------ conversions

TVeyMBTaskUserRec TVeyMicroBlogTaskClass::UserOf(const TVeyMBMUserRec& user) {
    TVeyMBTaskUserRec to;
    to.UserId = user.Id;
    to.ScreenName = user.ScreenName;
    to.DisplayName = user.Name;
    to.Location = user.Location;
    to.Description = user.Description;
    to.PictureURL = user.ProfileImageUrl;
    to.Homepage = user.Url;
    CopyUserCounts(to, user);
    return to;
}

TVeyMBTaskStatusRec TVeyMicroBlogTaskClass::StatusOf(const TVeyMBMStatusRec& status) {
    TVeyMBTaskStatusRec to;
    CopyRetweet(status, to);
    CopyRetweet(status.RetweetedStatus, to.Retweet);
    return to;
}

TVeyMBTCommentInfoRec TVeyMicroBlogTaskClass::CommentOf(const TVeyMBMCommentInfoRec& comment) {
    TVeyMBTCommentInfoRec to;
    to.Status = StatusOf(comment.Status);
    to.User = to.Status.User;
    to.ReplyComment = BasicCommentOf(comment.ReplyComment);
    to.Comment = BasicCommentOf(comment.Comment);
    return to;
}

// ---------------------------------------------------------- the kinds

#define VEY_MB_TASK_PREPARE(Name, Kind, Req)                                             \
    IPtr<TVeyMicroBlogTaskClass> TVeyMicroBlogTaskClass::Prepare(                        \
        const TVeyMBTaskEventTable& events, uint8_t hostKind, const Req& request) {      \
        IPtr<TVeyMicroBlogTaskClass> task(CreateThreadObject<TVeyMicroBlogTaskClass>()); \
        task->deferStart_ = true;                                                        \
        task->hostKind_ = hostKind;                                                      \
        {                                                                                \
            std::lock_guard guard(task->lock_);                                          \
            task->events_ = events;                                                      \
        }                                                                                \
        task->Name(request);                                                             \
        return task;                                                                     \
    }
VEY_MB_TASK_REQUESTS(VEY_MB_TASK_PREPARE)
#undef VEY_MB_TASK_PREPARE

void TVeyMicroBlogTaskClass::GetPublicStatus(const TVeyMBTGetPublicStatusRec& request) {
    Setup<TVeyMBTGetPublicStatusRec, TVeyMBTGetPublicStatusCompleteRec>(
        kVeyMBTGetPublicStatus, request, &TVeyMBTaskEventTable::OnGetPublicStatusComplete,
        [this](const TVeyMBTGetPublicStatusRec& r, TVeyMBTGetPublicStatusCompleteRec& c) {
            TVeyMBMMicroBlogInfoRec info;
            info.ServiceType = r.Service.ServiceId;
            mapper_->SetMicroBlogInfo(info);
            TVeyMBMGetPublicStatusRec ask;
            ask.SinceId = r.SinceId;
            ask.Reserved1 = r.Page1;
            ask.Reserved2 = r.Page2;
            TVeyMBMGetPublicStatusResultRec answer;
            mapper_->GetPublicStatus(ask, answer);
            if (Failed())
                return;
            for (const TVeyMBMStatusRec& s : answer.Statuses)
                c.Statuses.append(StatusOf(s));
            c.Done = true;
        });
}

void TVeyMicroBlogTaskClass::GetUserStatus(const TVeyMBTGetUserStatusRec& request) {
    Setup<TVeyMBTGetUserStatusRec, TVeyMBTGetUserStatusCompleteRec>(
        kVeyMBTGetUserStatus, request, &TVeyMBTaskEventTable::OnGetUserStatusComplete,
        [this](const TVeyMBTGetUserStatusRec& r, TVeyMBTGetUserStatusCompleteRec& c) {
            BindLogin(r.UserName, r.Password, r.Service);
            TVeyMBMGetUserStatusRec ask;
            ask.SinceId = r.SinceId;
            TVeyMBMGetUserStatusResultRec answer;
            mapper_->GetUserStatus(ask, answer);
            if (Failed())
                return;
            for (const TVeyMBMStatusRec& s : answer.Statuses)
                c.Statuses.append(StatusOf(s));
            c.Done = true;
        });
}

void TVeyMicroBlogTaskClass::UpdateStatus(const TVeyMBTUpdateStatusRec& request) {
    Setup<TVeyMBTUpdateStatusRec, TVeyMBTUpdateStatusCompleteRec>(
        kVeyMBTUpdateStatus, request, &TVeyMBTaskEventTable::OnUpdateStatusComplete,
        [this](const TVeyMBTUpdateStatusRec& r, TVeyMBTUpdateStatusCompleteRec& c) {
            BindLogin(r.UserName, r.Password, r.Service);
            TVeyMBMUpdateStatusResultRec answer;
            mapper_->UpdateStatus({r.Text2, r.Text}, answer);
            if (Failed())
                return;
            c.Status = StatusOf(answer.Status);
            c.Done = true;
        });
}

void TVeyMicroBlogTaskClass::VerifyCredentials(const TVeyMBTVerifyCredentialsRec& request) {
    Setup<TVeyMBTVerifyCredentialsRec, TVeyMBTVerifyCredentialsCompleteRec>(
        kVeyMBTVerifyCredentials, request, &TVeyMBTaskEventTable::OnVerifyCredentialsComplete,
        [this](const TVeyMBTVerifyCredentialsRec& r, TVeyMBTVerifyCredentialsCompleteRec& c) {
            BindLogin(r.UserName, r.Password, r.Service);
            TVeyMBMVerifyCredentialsResultRec answer;
            mapper_->VerifyCredentials({}, answer);
            if (Failed())
                return;
            c.Verified = answer.Valid;
            c.Done = true;
        });
}

void TVeyMicroBlogTaskClass::PrepareLogin(const TVeyMBTaskPrepareLoginRec& request) {
    SetupForAccount(
        kVeyMBTPrepareLogin, request, &TVeyMBTaskEventTable::OnPrepareLoginComplete,
        [this](const TVeyMBTaskPrepareLoginRec& r, TVeyMBTaskPrepareLoginCompleteRec& c) {
            TVeyMBMPrepareLoginResultRec answer;
            mapper_->PrepareLogin(answer);
            if (Failed())
                return;
            c.RequestToken = answer.RequestToken;
            c.RequestTokenSecret = answer.RequestTokenSecret;
            c.AuthorizeURL = answer.AuthorizeUrl;
        });
}

void TVeyMicroBlogTaskClass::Login(const TVeyMBTaskLoginRec& request) {
    SetupForAccount(kVeyMBTLogin, request, &TVeyMBTaskEventTable::OnLoginComplete,
                    [this](const TVeyMBTaskLoginRec& r, TVeyMBTaskLoginCompleteRec& c) {
                        TVeyMBMLoginResultRec answer;
                        mapper_->Login({r.RequestToken, r.RequestTokenSecret, r.Verifier}, answer);
                        if (Failed())
                            return;
                        c.AccessToken = answer.AccessToken;
                        c.AccessTokenSecret = answer.AccessTokenSecret;
                    });
}

void TVeyMicroBlogTaskClass::VerifyAccount(const TVeyMBTaskVerifyAccountRec& request) {
    SetupForAccount(kVeyMBTVerifyAccount, request, &TVeyMBTaskEventTable::OnVerifyAccountComplete,
                    &TVeyMicroBlogTaskClass::RunVerifyAccount);
}

void TVeyMicroBlogTaskClass::RunVerifyAccount(const TVeyMBTaskVerifyAccountRec& r,
                                              TVeyMBTaskVerifyAccountCompleteRec& c) {
    TVeyMBMVerifyCredentialsResultRec answer;
    mapper_->VerifyCredentials({}, answer);
    if (Failed())
        return;
    c.Verified = answer.Valid;
    if (!c.Verified)
        return;
    c.User = ProfileUser(answer.Profile);
    const QString url = FaviconUrl(r.Service.ServiceId);
    if (url.isEmpty() || Terminated())
        return;
    const QString folder = TJebLibUtils::CreateTempName(QStringLiteral("Kib"), true);
    const QString file = QDir(folder).filePath(QStringLiteral("favicon.ico"));
    TVeyExecutionStatusRec status;
    mapper_->DownloadFile(url, file, status);
    // The icon is a nicety: its failure leaves the check successful.
    if (status.Success && QFileInfo::exists(file))
        c.FaviconFile = file;
}

void TVeyMicroBlogTaskClass::BackupUserGroup(const TVeyMBTaskBackupUserGroupRec& request) {
    SetupForAccount(kVeyMBTBackupUserGroup, request,
                    &TVeyMBTaskEventTable::OnBackupUserGroupComplete,
                    &TVeyMicroBlogTaskClass::RunUserGroup);
}

void TVeyMicroBlogTaskClass::RunUserGroup(const TVeyMBTaskBackupUserGroupRec& r,
                                          TVeyMBTaskBackupUserGroupCompleteRec& c) {
    c.Group = r.Group;
    const TProgressRelay relay = RelayGroupProgress(r.Account.AccountId, r.Group);
    TKibMBMUserNameInfoRec user = NameOf(r.TargetUser);
    if (!HasName(r.TargetUser))
        user = {QString(), r.Account.UserName.ScreenName, QString()};
    if (r.Group == kVeyUserGroupProfile) {
        TVeyMBMShowUserResultRec answer;
        mapper_->ShowUser({{}, user}, answer);
        if (Failed())
            return;
        if (!answer.Profile.User.Id.isEmpty())
            c.Users.append(ProfileUser(answer.Profile));
        return;
    }
    if (r.Group != kVeyUserGroupFriends && r.Group != kVeyUserGroupFollowers)
        return;
    TVeyMBMUserListResultRec answer;
    if (r.Group == kVeyUserGroupFriends)
        mapper_->GetFriends({{}, user, r.Count}, answer);
    else
        mapper_->GetFollowers({{}, user, r.Count}, answer);
    if (Failed())
        return;
    for (const TVeyMBMBasicUserRec& u : answer.Users)
        c.Users.append(UserOf(u.User));
}

void TVeyMicroBlogTaskClass::BackupStatusGroup(const TVeyMBTaskBackupStatusGroupRec& request) {
    SetupForAccount(kVeyMBTBackupStatusGroup, request,
                    &TVeyMBTaskEventTable::OnBackupStatusGroupComplete,
                    &TVeyMicroBlogTaskClass::RunStatusGroup);
}

void TVeyMicroBlogTaskClass::RunStatusGroup(const TVeyMBTaskBackupStatusGroupRec& r,
                                            TVeyMBTaskBackupStatusGroupCompleteRec& c) {
    c.Group = r.Group;
    const TProgressRelay relay = RelayGroupProgress(r.Account.AccountId, r.Group);
    TVeyMBMListRequestRec ask;
    CopyPage(ask, r);
    ask.Reserved1 = r.Extra1;
    ask.Reserved2 = r.Extra2;
    ask.Reserved3 = r.Extra3;
    const auto take = [&c](const auto& answer) {
        for (const TVeyMBMStatusRec& s : answer.Statuses)
            c.Statuses.append(StatusOf(s));
        c.Cursor = answer.NewestId;
        c.Position1 = answer.Reserved1;
        c.Position2 = answer.Reserved2;
    };
    switch (r.Group) {
        case kVeyStatusGroupOwn:
        case kVeyStatusGroupFriends:
        case kVeyStatusGroupReplies: {
            TVeyMBMStatusListResultRec answer;
            if (r.Group == kVeyStatusGroupOwn)
                mapper_->GetUserStatus(ask, answer);
            else if (r.Group == kVeyStatusGroupFriends)
                mapper_->GetFriendsStatus(ask, answer);
            else
                mapper_->GetRepliesStatus(ask, answer);
            if (!Failed())
                take(answer);
            break;
        }
        case kVeyStatusGroupDirect: {
            TVeyMBMGetDirectMessagesResultRec answer;
            mapper_->GetDirectMessages(ask, answer);
            if (Failed())
                break;
            for (const TVeyMBMDirectMessageInfoRec& m : answer.Statuses) {
                c.Statuses.append(MessageStatus(m));
                c.SecondUsers.append(Recipient(m));
            }
            c.Cursor = answer.NewestId;
            c.Position1 = answer.Reserved1;
            c.Position2 = answer.Reserved2;
            break;
        }
        case kVeyStatusGroupUser: {
            TVeyMBMGetSpecUserStatusRec spec;
            spec.User = HasName(r.TargetUser)
                            ? NameOf(r.TargetUser)
                            : TKibMBMUserNameInfoRec{r.Account.UserName.UserId,
                                                     r.Account.UserName.ScreenName,
                                                     r.Account.UserName.DisplayName};
            CopyPage(spec, r);
            spec.Reserved2 = r.Extra1;
            spec.Reserved3 = r.Extra2;
            spec.Reserved4 = r.Extra3;
            TVeyMBMGetSpecUserStatusResultRec answer;
            mapper_->GetSpecUserStatus(spec, answer);
            if (!Failed())
                take(answer);
            break;
        }
        case kVeyStatusGroupFavourites: {
            TVeyMBMGetFavoritesStatusRec fav;
            CopyPage(fav, r);
            fav.Reserved1 = r.Extra1;
            fav.Reserved2 = r.Extra2;
            fav.Reserved3 = r.Extra3;
            TVeyMBMGetFavoritesStatusResultRec answer;
            mapper_->GetFavoritesStatus(fav, answer);
            if (Failed())
                break;
            for (const TVeyMBMStatusRec& s : answer.Statuses)
                c.Statuses.append(StatusOf(s));
            c.Cursor = answer.NewestId;
            break;
        }
        case kVeyStatusGroupComments: {
            TVeyMBMGetCommentsRec comments;
            CopyPage(comments, r);
            TVeyMBMGetCommentsResultRec answer;
            mapper_->GetComments(comments, answer);
            if (Failed())
                break;
            for (const TVeyMBMCommentInfoRec& m : answer.Comments)
                c.Comments.append(CommentOf(m));
            c.Cursor = answer.NewestId;
            break;
        }
        default:
            break;
    }
    // The protocol layer's guard against endless paging.
    TVeyExecutionStatusRec status;
    mapper_->GetExecutionStatus(status);
    if (status.ErrorMessage.contains(QLatin1String("Circle Count"))) {
        std::lock_guard guard(lock_);
        header_.Status = status;
        header_.Status.Success = false;
    }
}

void TVeyMicroBlogTaskClass::GetStatusGroupLatestID(
    const TVeyMBTaskGetStatusGroupLatestIDRec& request) {
    SetupForAccount(kVeyMBTLatestIDs, request,
                    &TVeyMBTaskEventTable::OnGetStatusGroupLatestIDComplete,
                    &TVeyMicroBlogTaskClass::RunLatestIDs);
}

void TVeyMicroBlogTaskClass::RunLatestIDs(const TVeyMBTaskGetStatusGroupLatestIDRec& r,
                                          TVeyMBTaskGetStatusGroupLatestIDCompleteRec& c) {
    // Friends' timeline first, as the lists are shown.
    for (const uint8_t group : {kVeyStatusGroupFriends, kVeyStatusGroupOwn, kVeyStatusGroupReplies,
                                kVeyStatusGroupDirect, kVeyStatusGroupFavourites}) {
        if (!(r.Groups & (1u << group)) || Terminated())
            continue;
        TVeyMBMListRequestRec ask;
        ask.Count = 1;
        TVeyMBTaskStatusRec newest;
        if (group == kVeyStatusGroupDirect) {
            TVeyMBMGetDirectMessagesResultRec answer;
            mapper_->GetDirectMessages(ask, answer);
            if (Failed() || answer.Statuses.isEmpty())
                continue;
            newest = MessageStatus(answer.Statuses.first());
        } else if (group == kVeyStatusGroupFavourites) {
            TVeyMBMGetFavoritesStatusRec fav;
            fav.Count = 1;
            TVeyMBMGetFavoritesStatusResultRec answer;
            mapper_->GetFavoritesStatus(fav, answer);
            if (Failed() || answer.Statuses.isEmpty())
                continue;
            newest = StatusOf(answer.Statuses.first());
        } else {
            TVeyMBMStatusListResultRec answer;
            if (group == kVeyStatusGroupFriends)
                mapper_->GetFriendsStatus(ask, answer);
            else if (group == kVeyStatusGroupOwn)
                mapper_->GetUserStatus(ask, answer);
            else
                mapper_->GetRepliesStatus(ask, answer);
            if (Failed() || answer.Statuses.isEmpty())
                continue;
            newest = StatusOf(answer.Statuses.first());
        }
        if (!newest.StatusId.isEmpty())
            c.Groups.append({group, newest});
    }
}

void TVeyMicroBlogTaskClass::PublishStatus(const TVeyMBTaskPublishStatusRec& request) {
    // Publishing checks its kind before it binds the account.
    Setup<TVeyMBTaskPublishStatusRec, TVeyMBTaskPublishStatusCompleteRec>(
        kVeyMBTPublish, request, &TVeyMBTaskEventTable::OnPublishStatusComplete,
        [this](const TVeyMBTaskPublishStatusRec& r, TVeyMBTaskPublishStatusCompleteRec& c) {
            RunPublish(r, c);
        });
}

void TVeyMicroBlogTaskClass::RunPublish(const TVeyMBTaskPublishStatusRec& r,
                                        TVeyMBTaskPublishStatusCompleteRec& c) {
    c.AccountId = r.Account.AccountId;
    uint8_t kind = r.Kind;
    // A direct message and a comment reply keep their kind: taken for a
    // reply or a new status they would go out in public.
    const bool privateKind = kind == 3 || kind == 5;
    if (!privateKind && kind != 4) {
        if (!HasName(r.TargetUser))
            kind = 1;
        if (!r.StatusId.isEmpty())
            kind = 2;
    }
    c.Kind = kind;
    if (kind == 3 && !HasName(r.TargetUser)) {
        Fail(QStringLiteral("EJebMicroBlogError"),
             QStringLiteral("A direct message needs a recipient."));
        return;
    }
    BindAccount(r.Account, r.Service);
    const auto otherFromReply = [&c] {
        c.OtherUser.UserId = c.Status.InReplyToUserId;
        c.OtherUser.ScreenName = c.Status.InReplyToScreenName;
        c.OtherUser.DisplayName = c.Status.InReplyToName;
    };
    if (!privateKind && !r.PictureFile.isEmpty() && mapper_->CanUploadPicture()) {
        const QFileInfo file(r.PictureFile);
        TVeyMBMUpdateStatusWithPicRec ask;
        ask.ReplyToStatusId = kind == 2 ? r.StatusId : QString();
        ask.Text = r.Text;
        ask.PictureFile = file.absoluteFilePath();
        ask.PictureFileName = file.fileName();
        ask.ContentType = TJebLibUtils::GetContentTypeByExt(file.suffix());
        TVeyMBMUpdateStatusWithPicResultRec answer;
        mapper_->UpdateStatusWithPic(ask, answer);
        if (Failed())
            return;
        c.Status = StatusOf(answer.Status);
        otherFromReply();
    } else {
        switch (kind) {
            case 1: {
                TVeyMBMUpdateStatusResultRec answer;
                mapper_->UpdateStatus({{}, r.Text}, answer);
                if (Failed())
                    return;
                c.Status = StatusOf(answer.Status);
                otherFromReply();
                break;
            }
            case 2: {
                TVeyMBMUpdateReplierStatusRec ask;
                ask.ReplyToUser = NameOf(r.TargetUser);
                ask.ReplyToStatusId = r.StatusId;
                ask.ReplyToCommentId = r.CommentId;
                ask.Text = r.Text;
                TVeyMBMUpdateReplierStatusResultRec answer;
                mapper_->UpdateReplierStatus(ask, answer);
                if (Failed())
                    return;
                c.Status = StatusOf(answer.Status);
                c.ResultKind = answer.ReplyKind;
                if (c.Status.InReplyToStatusId.isEmpty()) {
                    const bool byComment =
                        KibMBService(r.Service.ServiceId).ReplyTargetIsComment() &&
                        !r.CommentId.isEmpty();
                    c.Status.InReplyToStatusId = byComment ? r.CommentId : r.StatusId;
                    c.Status.InReplyToUserId = r.TargetUser.UserId;
                    c.Status.InReplyToScreenName = r.TargetUser.ScreenName;
                    c.Status.InReplyToName = r.TargetUser.DisplayName;
                }
                otherFromReply();
                if (c.OtherUser.UserId.isEmpty() || c.OtherUser.ScreenName.isEmpty()) {
                    c.OtherUser = {};
                    c.OtherUser.UserId = r.TargetUser.UserId;
                    c.OtherUser.ScreenName = r.TargetUser.ScreenName;
                    c.OtherUser.DisplayName = r.TargetUser.DisplayName;
                }
                break;
            }
            case 3: {
                TVeyMBMSendDirectMessageRec ask;
                ask.Recipient = NameOf(r.TargetUser);
                ask.Text = r.Text;
                TVeyMBMSendDirectMessageResultRec answer;
                mapper_->SendDirectMessage(ask, answer);
                if (Failed())
                    return;
                c.ResultKind = 1;
                c.Status = StatusOf(answer.Status);
                c.OtherUser = {};
                c.OtherUser.UserId = r.TargetUser.UserId;
                c.OtherUser.ScreenName = r.TargetUser.ScreenName;
                c.OtherUser.DisplayName = r.TargetUser.DisplayName;
                break;
            }
            case 4: {
                TVeyMBMUpdateRetweetStatusResultRec answer;
                mapper_->UpdateRetweetStatus({{}, NameOf(r.TargetUser), r.StatusId, r.Text},
                                             answer);
                if (Failed())
                    return;
                c.Status = StatusOf(answer.Status);
                otherFromReply();
                break;
            }
            case 5: {
                TVeyMBMReplyCommentResultRec answer;
                mapper_->ReplyComment({{}, r.CommentStatusId, r.CommentId, r.Text}, answer);
                if (Failed())
                    return;
                c.ResultKind = 2;
                c.Comment = CommentOf(answer.Comment);
                break;
            }
            default:
                Fail(QStringLiteral("EJebMicroBlogError"),
                     QStringLiteral("Unknown publish kind %1.").arg(kind));
                return;
        }
    }
    if (c.Status.User.UserId.isEmpty() || c.Status.User.ScreenName.isEmpty()) {
        c.Status.User.UserId = r.Account.UserName.UserId;
        c.Status.User.ScreenName = r.Account.UserName.ScreenName;
        c.Status.User.DisplayName = r.Account.UserName.DisplayName;
    }
}

void TVeyMicroBlogTaskClass::DeleteStatus(const TVeyMBTaskDeleteStatusRec& request) {
    SetupForAccount(
        kVeyMBTDeleteStatus, request, &TVeyMBTaskEventTable::OnDeleteStatusComplete,
        [this](const TVeyMBTaskDeleteStatusRec& r, TVeyMBTaskDeleteStatusCompleteRec& c) {
            c.Kind = r.Kind;
            c.Tag = r.Tag;
            if (r.Kind == 3) {
                TVeyMBMDeleteCommentResultRec answer;
                mapper_->DeleteComment({{}, r.StatusId}, answer);
                if (Failed())
                    return;
                c.Comment = CommentOf(answer.Comment);
                c.Deleted = true;
                return;
            }
            if (r.Kind == 2) {
                TVeyMBMDestroyDirectMessasgeResultRec answer;
                mapper_->DestroyDirectMessage({{}, r.StatusId}, answer);
                if (Failed())
                    return;
                c.Status = MessageStatus(answer.Message);
            } else {
                TVeyMBMDestroyStatusResultRec answer;
                mapper_->DestroyStatus({{}, r.StatusId, 0}, answer);
                if (Failed())
                    return;
                c.Status = StatusOf(answer.Status);
            }
            c.Deleted = true;
            if (c.Status.StatusId.isEmpty())
                c.Status.StatusId = r.StatusId;
        });
}

void TVeyMicroBlogTaskClass::FriendShipMaintainance(
    const TVeyMBTaskFriendShipMaintainanceRec& request) {
    SetupForAccount(
        kVeyMBTFriendShip, request, &TVeyMBTaskEventTable::OnFriendShipMaintainanceComplete,
        [this](const TVeyMBTaskFriendShipMaintainanceRec& r,
               TVeyMBTaskFriendShipMaintainanceCompleteRec& c) {
            c.Kind = r.Kind;
            TKibMBMUserNameInfoRec target = NameOf(r.TargetUser);
            if (r.Kind == 1) {
                TVeyMBMFriendShipCreateResultRec answer;
                mapper_->FriendShipCreate({target, QString::number(r.IdentifyBy)}, answer);
                if (Failed())
                    return;
                c.Result = answer.RelationCode;
                c.User = UserOf(answer.User.User);
            } else if (r.Kind == 2) {
                TVeyMBMFriendShipDestroyResultRec answer;
                mapper_->FriendShipDestroy({target, QString::number(r.IdentifyBy)}, answer);
                if (Failed())
                    return;
                c.User = UserOf(answer.User.User);
            } else if (r.Kind == 3) {
                TVeyMBMFriendShipExistsResultRec answer;
                mapper_->FriendShipExists({NameOf(r.Account.UserName), target, {}}, answer);
                if (Failed())
                    return;
                c.Exists = answer.Exists != 0;
            }
        });
}

void TVeyMicroBlogTaskClass::OrganizeFavourite(const TVeyMBTaskOrganizeFavouriteRec& request) {
    SetupForAccount(
        kVeyMBTOrganizeFavourite, request, &TVeyMBTaskEventTable::OnOrganizeFavouriteComplete,
        [this](const TVeyMBTaskOrganizeFavouriteRec& r, TVeyMBTaskOrganizeFavouriteCompleteRec& c) {
            c.Kind = r.Kind;
            TVeyMBMFavoritesResultRec answer;
            if (r.Kind == 2)
                mapper_->FavoritesDestroy({r.StatusId, {}}, answer);
            else
                mapper_->FavoritesCreate({r.StatusId, {}}, answer);
            if (Failed())
                return;
            c.Status = StatusOf(answer.Status);
        });
}

void TVeyMicroBlogTaskClass::ShowUser(const TVeyMBTaskShowUserRec& request) {
    SetupForAccount(kVeyMBTShowUser, request, &TVeyMBTaskEventTable::OnShowUserComplete,
                    [this](const TVeyMBTaskShowUserRec& r, TVeyMBTaskShowUserCompleteRec& c) {
                        c.Tag = r.Tag;
                        c.FillKind = r.FillKind;
                        c.User = r.TargetUser;
                        const TVeyMBTaskUserRec& t = r.TargetUser;
                        TKibMBMUserNameInfoRec user{t.UserId, t.ScreenName, t.DisplayName};
                        if (t.UserId.isEmpty() && t.ScreenName.isEmpty() && t.DisplayName.isEmpty())
                            user = NameOf(r.Account.UserName);
                        TVeyMBMShowUserResultRec answer;
                        mapper_->ShowUser({{}, user}, answer);
                        if (Failed())
                            return;
                        c.User = ProfileUser(answer.Profile);
                    });
}

void TVeyMicroBlogTaskClass::BlocksMaintainance(const TVeyMBTaskBlocksMaintainanceRec& request) {
    SetupForAccount(kVeyMBTBlocks, request, &TVeyMBTaskEventTable::OnBlocksMaintainanceComplete,
                    [this](const TVeyMBTaskBlocksMaintainanceRec& r,
                           TVeyMBTaskBlocksMaintainanceCompleteRec& c) {
                        c.Kind = r.Kind;
                        TVeyMBMBlocksResultRec answer;
                        if (r.Kind == 2)
                            mapper_->BlocksDestroy({r.UserId, {}}, answer);
                        else
                            mapper_->BlocksCreate({r.UserId, {}}, answer);
                        if (Failed())
                            return;
                        c.Result = 1;
                        c.User = ProfileUser(answer.Profile);
                    });
}

void TVeyMicroBlogTaskClass::GetComments(const TVeyMBTaskGetCommentsRec& request) {
    SetupForAccount(kVeyMBTGetComments, request, &TVeyMBTaskEventTable::OnGetCommentsComplete,
                    [this](const TVeyMBTaskGetCommentsRec& r, TVeyMBTaskGetCommentsCompleteRec& c) {
                        TVeyMBMGetCommentsRec ask;
                        ask.RootId = r.StatusId;
                        ask.Reserved1 = r.Page1;
                        ask.Count = r.Page2;
                        TVeyMBMGetCommentsResultRec answer;
                        mapper_->GetComments(ask, answer);
                        if (Failed())
                            return;
                        c.Cursor = answer.NewestId;
                        for (const TVeyMBMCommentInfoRec& m : answer.Comments)
                            c.Comments.append(CommentOf(m));
                    });
}

void TVeyMicroBlogTaskClass::ReplyComment(const TVeyMBTaskReplyCommentRec& request) {
    SetupForAccount(
        kVeyMBTReplyComment, request, &TVeyMBTaskEventTable::OnReplyCommentComplete,
        [this](const TVeyMBTaskReplyCommentRec& r, TVeyMBTaskReplyCommentCompleteRec& c) {
            TVeyMBMReplyCommentResultRec answer;
            mapper_->ReplyComment({{}, r.StatusId, r.CommentId, r.Text}, answer);
            if (Failed())
                return;
            c.Comment = CommentOf(answer.Comment);
        });
}

void TVeyMicroBlogTaskClass::DeleteComment(const TVeyMBTaskDeleteCommentRec& request) {
    SetupForAccount(
        kVeyMBTDeleteComment, request, &TVeyMBTaskEventTable::OnDeleteCommentComplete,
        [this](const TVeyMBTaskDeleteCommentRec& r, TVeyMBTaskDeleteCommentCompleteRec& c) {
            TVeyMBMDeleteCommentResultRec answer;
            mapper_->DeleteComment({{}, r.CommentId}, answer);
            if (Failed())
                return;
            c.Comment = CommentOf(answer.Comment);
            c.Deleted = true;
        });
}

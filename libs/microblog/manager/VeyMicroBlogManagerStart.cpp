// The manager's start routines (host request to task request) and its
// completion handlers (task completion to host record, event, slot back).
#include "Exception.h"
#include "KibMBServices.h"
#include "QuissetLog.h"
#include "VeyMBUserCounts.h"
#include "VeyMicroBlogManager.h"
#include "VeyMicroBlogManagerEvents.h"
#include "VeyMicroBlogTaskClass.h"
#include "VeySystemInfo.h"
#include "VeyUserPicDownload.h"

#include <type_traits>

namespace {

// Where the program's own statuses point when the service gives no link.
QString& ProductSiteSlot() {
    static QString site;
    return site;
}

// The host's and the task's user records carry the same fields both ways.
template <class To, class From>
To SameUser(const From& u) {
    To to;
    to.UserId = u.UserId;
    to.ScreenName = u.ScreenName;
    to.DisplayName = u.DisplayName;
    to.Location = u.Location;
    to.Description = u.Description;
    to.Homepage = u.Homepage;
    CopyUserCounts(to, u);
    to.PictureURL = u.PictureURL;
    return to;
}

TVeyMicroBlogUserRec HostUser(const TVeyMBTaskUserRec& u) {
    return SameUser<TVeyMicroBlogUserRec>(u);
}

TVeyMBTaskUserRec TaskUser(const TVeyMicroBlogUserRec& u) {
    return SameUser<TVeyMBTaskUserRec>(u);
}

QString SourceLinkOf(const QString& name, const QString& link) {
    if (link.isEmpty() && name == QLatin1String("Kelvane"))
        return ProductSiteSlot();
    return link;
}

// What a status and the status it retweets both carry.
template <class To, class From>
void CopyStatusBody(To& to, const From& s) {
    to.CreatedAt = s.CreatedAt;
    to.StatusId = s.StatusId;
    to.Text = s.Text;
    to.Html = s.Html;
    to.Source = s.Source;
    to.Truncated = s.Truncated;
    to.Favorited = s.Favorited;
    to.SourceName = s.SourceName;
    to.SourceLink = SourceLinkOf(s.SourceName, s.SourceLink);
}

TVeyMicroBlogRetweetStatusRec HostRetweet(const TVeyMBTaskRetweetStatusRec& s) {
    TVeyMicroBlogRetweetStatusRec to;
    CopyStatusBody(to, s);
    to.User = HostUser(s.User);
    return to;
}

TVeyMicroBlogStatusRec HostStatus(const TVeyMBTaskStatusRec& s) {
    TVeyMicroBlogStatusRec to;
    CopyStatusBody(to, s);
    to.InReplyToStatusId = s.InReplyToStatusId;
    to.InReplyToUserId = s.InReplyToUserId;
    to.Retweet = HostRetweet(s.Retweet);
    return to;
}

TVeyMicroBlogUserRec ReplyUser(const TVeyMBTaskRetweetStatusRec& s) {
    TVeyMicroBlogUserRec user;
    user.UserId = s.InReplyToUserId;
    user.ScreenName = s.InReplyToScreenName;
    user.DisplayName = s.InReplyToName;
    return user;
}

TVeyMicroBlogBasicCommentRec HostBasic(const TVeyMBTBasicCommentRec& c) {
    TVeyMicroBlogBasicCommentRec to;
    to.CreatedAt = c.CreatedAt;
    to.CommentId = c.CommentId;
    to.Text = c.Text;
    to.Html = c.Html;
    to.SourceName = c.SourceName;
    to.SourceLink = c.SourceLink;
    to.Flag1 = c.Flag1;
    to.Flag2 = c.Flag2;
    to.User = HostUser(c.User);
    return to;
}

TVeyMicroBlogCommentRec HostComment(const TVeyMBTCommentInfoRec& c) {
    TVeyMicroBlogCommentRec to;
    to.Status.CreatedAt = c.Status.CreatedAt;
    to.Status.CommentId = c.Status.StatusId;
    to.Status.Text = c.Status.Text;
    to.Status.Html = c.Status.Html;
    to.Status.SourceName = c.Status.SourceName;
    to.Status.SourceLink = c.Status.SourceLink;
    to.Status.User = HostUser(c.Status.User);
    to.User.User = HostUser(c.User);
    to.ReplyComment = HostBasic(c.ReplyComment);
    to.Comment = HostBasic(c.Comment);
    return to;
}

uint8_t LowestGroup(uint8_t groups, uint8_t last) {
    for (uint8_t g = 1; g <= last; ++g)
        if (groups & (1u << g))
            return g;
    return 0;
}

// A completion's host record starts from the task's header and account.
template <class Host, class Task>
Host HostHead(const Task& c) {
    Host host;
    host.Header = c.Header;
    host.AccountId = c.AccountId;
    return host;
}

template <class Rec>
void Release(const TVeyMicroBlogManager::TSlot& slot, const Rec& record) {
    if (slot)
        slot->Release(record.Header.TraceName);
}

template <class Event, class Rec>
void FireHost(const Event& handler, const Rec& record) {
    if (!handler)
        return;
    try {
        handler(record);
    } catch (...) {
        qCWarning(lcQuisset, "A host's micro-blog event raised: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

}  // namespace

void SetMicroBlogProductSite(const QString& address) {
    ProductSiteSlot() = address;
}

template <class TaskReq, class TaskRec, class HostReq>
void TVeyMicroBlogManager::Launch(const HostReq& from, const std::function<void(TaskReq&)>& fill,
                                  std::function<void(const TaskRec&, TSlot)> handler,
                                  TVeyMBTaskEvent<TaskRec> TVeyMBTaskEventTable::*event,
                                  TSlot slot) {
    const TVeyTaskActionRec& header = from.Header;
    const int32_t accountId = from.Account.AccountId;
    const auto end = [&](const TVeyExecutionStatusRec* status) {
        TaskRec record;
        record.Header = header;
        record.AccountId = accountId;
        if (status) {
            record.Header.Action = VeyActionRunOver;
            record.Header.Status = *status;
        } else {
            MarkTaskActionAborted(record.Header);
        }
        handler(record, slot);
        Release(slot, record);
    };
    if (IsCancelled(header.TaskID)) {
        end(nullptr);
        return;
    }
    try {
        TaskReq request;
        request.Header = from.Header;
        request.Account = from.Account;
        request.Service = ServiceOf(from.HostId);
        fill(request);
        TVeyMBTaskEventTable events;
        events.OnTaskAction = [this](const TVeyTaskActionRec& h) { TaskEnded(h); };
        events.*event = [handler, slot](const TaskRec& record) {
            handler(record, slot);
            Release(slot, record);
        };
        if constexpr (std::is_same_v<TaskRec, TVeyMBTaskBackupUserGroupCompleteRec>) {
            events.OnBackupUserGroupProgress = [this](const TVeyMBTaskProgressRec& p) {
                if (p.Header.TaskType == kVeyMicroBlogTaskAutoUserGroup)
                    return;
                TVeyMicroBlogBackupUserGroupProgressRec r{p.Header, p.AccountId, p.Group, p.Count};
                FireHost(GetOnBackupUserGroupProgress(), r);
            };
        }
        if constexpr (std::is_same_v<TaskRec, TVeyMBTaskBackupStatusGroupCompleteRec>) {
            events.OnBackupStatusGroupProgress = [this](const TVeyMBTaskProgressRec& p) {
                if (p.Header.TaskType == kVeyMicroBlogTaskAutoStatusGroup)
                    return;
                TVeyMicroBlogBackupStatusGroupProgressRec r{p.Header, p.AccountId, p.Group,
                                                            p.Count};
                FireHost(GetOnBackupStatusGroupProgress(), r);
            };
        }
        IPtr<TVeyMicroBlogTaskClass> task =
            TVeyMicroBlogTaskClass::Prepare(events, hostKind_, request);
        bool registered = false;
        {
            std::lock_guard guard(reaperLock_);
            if (!closed_) {
                (void)reaper_->Add(IPtr<IInterface>(static_cast<IVeyMicroBlogTask*>(task.get())));
                registered = true;
            }
        }
        if (registered) {
            task->Resume();
            return;
        }
        // Closed meanwhile: the task never runs, and its request ends here.
        (void)task->Cancel(0, true);
        task = nullptr;
        end(nullptr);
    } catch (const std::exception& e) {
        const TVeyExecutionStatusRec status{false, 0, ExceptionClassName(e), ExceptionMessage(e)};
        end(&status);
    } catch (...) {
        const TVeyExecutionStatusRec status{false, 0, QStringLiteral("Exception"),
                                            CurrentExceptionText()};
        end(&status);
    }
}

// --------------------------------------------------------------- the kinds

void TVeyMicroBlogManager::Start(const TVeyMicroBlogVerifyAccountRec& r, TSlot slot) {
    Launch<TVeyMBTaskVerifyAccountRec, TVeyMBTaskVerifyAccountCompleteRec>(
        r,
        [](TVeyMBTaskVerifyAccountRec& t) {
            t.Account.UserName.UserId.clear();
            t.Account.UserName.DisplayName.clear();
        },
        [this](const TVeyMBTaskVerifyAccountCompleteRec& c, TSlot s) {
            if (c.Header.Status.Success && c.Verified) {
                auto detail = HostHead<TVeyMicroBlogGetUserDetailCompleteRec>(c);
                detail.ServiceType = c.ServiceType;
                detail.User = HostUser(c.User);
                detail.Text = c.FaviconFile;
                PictureStep(detail, std::move(s));
                return;
            }
            auto host = HostHead<TVeyMicroBlogVerifyAccountCompleteRec>(c);
            host.Verified = c.Verified;
            host.FaviconFile = c.FaviconFile;
            host.User = HostUser(c.User);
            FireHost(GetOnVerifyAccountComplete(), host);
        },
        &TVeyMBTaskEventTable::OnVerifyAccountComplete, std::move(slot));
}

void TVeyMicroBlogManager::Start(const TVeyMicroBlogBackupUserGroupRec& r, TSlot slot) {
    Launch<TVeyMBTaskBackupUserGroupRec, TVeyMBTaskBackupUserGroupCompleteRec>(
        r,
        [&r](TVeyMBTaskBackupUserGroupRec& t) {
            t.Group = LowestGroup(r.Groups, 3);
            t.TargetUser = r.TargetUser;
            t.Count = t.Group == kVeyUserGroupFriends     ? r.FriendsCount
                      : t.Group == kVeyUserGroupFollowers ? r.FollowersCount
                                                          : 0;
        },
        [this](const TVeyMBTaskBackupUserGroupCompleteRec& c, TSlot) {
            auto host = HostHead<TVeyMicroBlogBackupUserGroupCompleteRec>(c);
            host.UserInfo.Group = c.Group;
            for (const TVeyMBTaskUserRec& u : c.Users)
                host.UserInfo.Users.append(HostUser(u));
            FireHost(GetOnBackupUserGroupComplete(), host);
        },
        &TVeyMBTaskEventTable::OnBackupUserGroupComplete, std::move(slot));
}

void TVeyMicroBlogManager::Start(const TVeyMicroBlogBackuStatusGroupRec& r, TSlot slot) {
    Launch<TVeyMBTaskBackupStatusGroupRec, TVeyMBTaskBackupStatusGroupCompleteRec>(
        r,
        [&r](TVeyMBTaskBackupStatusGroupRec& t) {
            t.Group = LowestGroup(r.Groups, 7);
            t.TargetUser = r.TargetUser;
            t.SinceId = r.SinceId;
            t.SinceTime = r.SinceTime;
            t.Count = r.Count;
        },
        [this](const TVeyMBTaskBackupStatusGroupCompleteRec& c, TSlot s) {
            StatusGroupDone(c, std::move(s));
        },
        &TVeyMBTaskEventTable::OnBackupStatusGroupComplete, std::move(slot));
}

void TVeyMicroBlogManager::StatusGroupDone(const TVeyMBTaskBackupStatusGroupCompleteRec& c, TSlot) {
    auto host = HostHead<TVeyMicroBlogBackupStatusGroupCompleteRec>(c);
    host.Group = c.Group;
    host.Cursor = c.Cursor;
    host.Position1 = c.Position1;
    host.Position2 = c.Position2;
    for (qsizetype i = 0; i < c.Statuses.size(); ++i) {
        TVeyMicroBlogStatusInfoRec info;
        info.Status = HostStatus(c.Statuses[i]);
        info.User = HostUser(c.Statuses[i].User);
        if (!c.SecondUsers.isEmpty())
            info.OtherUser =
                i < c.SecondUsers.size() ? HostUser(c.SecondUsers[i]) : TVeyMicroBlogUserRec{};
        else
            info.OtherUser = ReplyUser(c.Statuses[i]);
        host.Statuses.append(info);
    }
    for (const TVeyMBTCommentInfoRec& comment : c.Comments)
        host.Comments.append(HostComment(comment));
    if (c.Header.Status.Success && KibMBService(c.ServiceType).BackupNamesUsersByDisplayName() &&
        FillUsersNamedByDisplayName(host, c.ServiceType))
        return;
    FireHost(GetOnBackupStatusGroupComplete(), host);
}

bool TVeyMicroBlogManager::FillUsersNamedByDisplayName(
    TVeyMicroBlogBackupStatusGroupCompleteRec& record, int32_t serviceType) {
    const uint8_t g = record.Group;
    if (g != 1 && g != 2 && g != 3 && g != 5 && g != 6)
        return false;
    const auto friendInfo = GetOnGetFriendInfo();
    QStringList asked;
    QList<TVeyMicroBlogGetUserDetailRec> requests;
    const int32_t processId = systemInfo_->NewTaskID();
    const auto ask = [&](TVeyMicroBlogUserRec user, uint8_t fillKind) {
        if (asked.contains(user.DisplayName))
            return;
        asked.append(user.DisplayName);
        TVeyMicroBlogGetUserDetailRec request;
        request.Header = record.Header;
        request.Header.ReferenceID = processId;
        request.Header.TaskType = kVeyMicroBlogTaskGetUserDetail;
        request.HostId = serviceType;
        request.Account.AccountId = record.AccountId;
        request.User = user;
        request.FillKind = fillKind;
        requests.append(request);
    };
    for (TVeyMicroBlogStatusInfoRec& info : record.Statuses) {
        TVeyMicroBlogUserRec& other = info.OtherUser;
        TVeyMicroBlogUserRec& retweeted = info.Status.Retweet.User;
        if (other.UserId.isEmpty() && !other.DisplayName.isEmpty()) {
            if (friendInfo)
                friendInfo(12, other);
            if (other.UserId.isEmpty())
                ask(other, 2);
        } else if (!retweeted.UserId.isEmpty() && !retweeted.DisplayName.isEmpty() &&
                   retweeted.PictureURL.isEmpty()) {
            if (friendInfo)
                friendInfo(12, retweeted);
            if (retweeted.PictureURL.isEmpty())
                ask(retweeted, 1);
        }
    }
    if (requests.isEmpty())
        return false;
    {
        std::lock_guard guard(pendingLock_);
        pending_.push_back({12, record, 0, static_cast<int32_t>(requests.size()), processId});
    }
    for (const TVeyMicroBlogGetUserDetailRec& request : requests)
        Start(request, nullptr);
    return true;
}

bool TVeyMicroBlogManager::TakeUserDetail(const TVeyMicroBlogGetUserDetailCompleteRec& detail) {
    TVeyMicroBlogBackupStatusGroupCompleteRec done;
    {
        std::lock_guard guard(pendingLock_);
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](const TPendingGroup& p) {
            return p.ProcessId == detail.Header.ReferenceID;
        });
        if (it == pending_.end())
            return false;
        ++it->Received;
        if (detail.Header.Status.Success) {
            for (TVeyMicroBlogStatusInfoRec& info : it->Record.Statuses) {
                TVeyMicroBlogUserRec& user =
                    detail.FillKind == 2 ? info.OtherUser : info.Status.Retweet.User;
                if (user.DisplayName == detail.User.DisplayName)
                    user = detail.User;
            }
        }
        if (it->Received < it->Expected)
            return true;
        done = std::move(it->Record);
        pending_.erase(it);
    }
    FireHost(GetOnBackupStatusGroupComplete(), done);
    return true;
}

void TVeyMicroBlogManager::Start(const TVeyMicroBlogPublishStatusRec& r, TSlot slot) {
    TVeyMicroBlogPublishStatusRec request = r;
    const auto render = GetOnSaveContentToImage();
    if (!IsCancelled(r.Header.TaskID) && request.PictureFile.isEmpty() && request.ArticleId != 0 &&
        render) {
        TVeySaveArticleToImageInfoRec image;
        image.ArticleId = request.ArticleId;
        image.ArticleInfo = request.ArticleInfo;
        image.ArticleTime = request.ArticleTime;
        image.EditorKind = request.EditorKind;
        render(image);
        if (!image.Status.Success) {
            TVeyMicroBlogPublishStatusCompleteRec host;
            host.Header = r.Header;
            host.Header.Status = image.Status;
            host.AccountId = r.Account.AccountId;
            host.Kind = r.Kind;
            FireHost(GetOnPublishStatusComplete(), host);
            Release(slot, host);
            return;
        }
        request.PictureFile = image.ImageFile;
    }
    Launch<TVeyMBTaskPublishStatusRec, TVeyMBTaskPublishStatusCompleteRec>(
        request,
        [&request](TVeyMBTaskPublishStatusRec& t) {
            t.Kind = request.Kind;
            t.TargetUser = request.TargetUser;
            t.StatusId = request.StatusId;
            t.Text = request.Text;
            t.CommentStatusId = request.CommentStatusId;
            t.CommentId = request.CommentId;
            t.PictureFile = request.PictureFile;
        },
        [this](const TVeyMBTaskPublishStatusCompleteRec& c, TSlot) {
            auto host = HostHead<TVeyMicroBlogPublishStatusCompleteRec>(c);
            host.Kind = c.Kind;
            host.Status = HostStatus(c.Status);
            if (host.Status.SourceName.isEmpty() && c.Header.Status.Success)
                host.Status.SourceName = QStringLiteral("Lumivo");
            host.User = HostUser(c.Status.User);
            host.OtherUser = HostUser(c.OtherUser);
            if (host.OtherUser.UserId.isEmpty() && host.OtherUser.ScreenName.isEmpty() &&
                host.OtherUser.DisplayName.isEmpty())
                host.OtherUser = ReplyUser(c.Status);
            host.Comment = HostComment(c.Comment);
            host.ResultKind = c.ResultKind;
            FireHost(GetOnPublishStatusComplete(), host);
        },
        &TVeyMBTaskEventTable::OnPublishStatusComplete, std::move(slot));
}

void TVeyMicroBlogManager::Start(const TVeyMicroBlogDeleteStatusRec& r, TSlot slot) {
    Launch<TVeyMBTaskDeleteStatusRec, TVeyMBTaskDeleteStatusCompleteRec>(
        r,
        [&r](TVeyMBTaskDeleteStatusRec& t) {
            t.Kind = r.Kind;
            t.StatusId = r.StatusId;
            t.Tag = r.Tag;
            t.Extra = r.Unread;
        },
        [this](const TVeyMBTaskDeleteStatusCompleteRec& c, TSlot) {
            auto host = HostHead<TVeyMicroBlogDeleteStatusCompleteRec>(c);
            host.Status = HostStatus(c.Status);
            host.User = HostUser(c.Status.User);
            host.Deleted = c.Deleted;
            host.Tag = c.Tag;
            host.Comment = HostComment(c.Comment);
            FireHost(GetOnDeleteStatusComplete(), host);
        },
        &TVeyMBTaskEventTable::OnDeleteStatusComplete, std::move(slot));
}

void TVeyMicroBlogManager::Start(const TVeyMicroBlogFriendShipMaintainanceRec& r, TSlot slot) {
    Launch<TVeyMBTaskFriendShipMaintainanceRec, TVeyMBTaskFriendShipMaintainanceCompleteRec>(
        r,
        [&r](TVeyMBTaskFriendShipMaintainanceRec& t) {
            t.Kind = r.Kind;
            t.TargetUser = r.TargetUser;
            t.IdentifyBy = r.IdentifyBy;
        },
        [this](const TVeyMBTaskFriendShipMaintainanceCompleteRec& c, TSlot s) {
            if (c.Header.Status.Success && c.Kind == 1 && (c.Result == 4 || c.Result == 5)) {
                auto detail = HostHead<TVeyMicroBlogGetUserDetailCompleteRec>(c);
                detail.ServiceType = c.ServiceType;
                detail.User = HostUser(c.User);
                PictureStep(detail, std::move(s));
                return;
            }
            auto host = HostHead<TVeyMicroBlogFriendShipMaintainanceCompleteRec>(c);
            host.Kind = c.Kind;
            host.Result = c.Result;
            host.ServiceType = c.ServiceType;
            host.User = HostUser(c.User);
            host.Exists = c.Exists;
            FireHost(GetOnFriendShipMaintainanceComplete(), host);
        },
        &TVeyMBTaskEventTable::OnFriendShipMaintainanceComplete, std::move(slot));
}

void TVeyMicroBlogManager::Start(const TVeyMicroBlogGetUserDetailRec& r, TSlot slot) {
    Launch<TVeyMBTaskShowUserRec, TVeyMBTaskShowUserCompleteRec>(
        r,
        [&r](TVeyMBTaskShowUserRec& t) {
            t.Tag = r.Tag;
            t.TargetUser = TaskUser(r.User);
            t.FillKind = r.FillKind;
        },
        [this](const TVeyMBTaskShowUserCompleteRec& c, TSlot s) {
            auto detail = HostHead<TVeyMicroBlogGetUserDetailCompleteRec>(c);
            detail.ServiceType = c.ServiceType;
            detail.Tag = c.Tag;
            detail.User = HostUser(c.User);
            detail.FillKind = c.FillKind;
            if (TakeUserDetail(detail))
                return;
            if (c.Header.Status.Success) {
                PictureStep(detail, std::move(s));
                return;
            }
            FireHost(GetOnGetUserDetailComplete(), detail);
        },
        &TVeyMBTaskEventTable::OnShowUserComplete, std::move(slot));
}

void TVeyMicroBlogManager::Start(const TVeyMicroBlogGetStatusGroupLatestIDRec& r, TSlot slot) {
    Launch<TVeyMBTaskGetStatusGroupLatestIDRec, TVeyMBTaskGetStatusGroupLatestIDCompleteRec>(
        r, [&r](TVeyMBTaskGetStatusGroupLatestIDRec& t) { t.Groups = r.Groups; },
        [this](const TVeyMBTaskGetStatusGroupLatestIDCompleteRec& c, TSlot) {
            auto host = HostHead<TVeyMicroBlogGetStatusGroupLatestIDCompleteRec>(c);
            host.ServiceType = c.ServiceType;
            for (const TVeyMBTStatusGroupInfoRec& g : c.Groups)
                host.Groups.append({g.Group, HostStatus(g.Status)});
            FireHost(GetOnGetStatusGroupLatestIDComplete(), host);
        },
        &TVeyMBTaskEventTable::OnGetStatusGroupLatestIDComplete, std::move(slot));
}

void TVeyMicroBlogManager::Start(const TVeyMicroBlogOrganizeFavouriteRec& r, TSlot slot) {
    Launch<TVeyMBTaskOrganizeFavouriteRec, TVeyMBTaskOrganizeFavouriteCompleteRec>(
        r,
        [&r](TVeyMBTaskOrganizeFavouriteRec& t) {
            t.Kind = r.Kind;
            t.StatusId = r.StatusId;
        },
        [this](const TVeyMBTaskOrganizeFavouriteCompleteRec& c, TSlot) {
            auto host = HostHead<TVeyMicroBlogOrganizeFavouriteCompleteRec>(c);
            host.Kind = c.Kind;
            host.Favorited = c.Status.Favorited;
            FireHost(GetOnOrganizeFavouriteComplete(), host);
        },
        &TVeyMBTaskEventTable::OnOrganizeFavouriteComplete, std::move(slot));
}

void TVeyMicroBlogManager::Start(const TVeyMicroBlogBlocksMaintainanceRec& r, TSlot slot) {
    Launch<TVeyMBTaskBlocksMaintainanceRec, TVeyMBTaskBlocksMaintainanceCompleteRec>(
        r,
        [&r](TVeyMBTaskBlocksMaintainanceRec& t) {
            t.Kind = r.Kind;
            t.UserId = r.UserId;
        },
        [this](const TVeyMBTaskBlocksMaintainanceCompleteRec& c, TSlot) {
            auto host = HostHead<TVeyMicroBlogBlocksMaintainanceCompleteRec>(c);
            host.Kind = c.Kind;
            host.User = HostUser(c.User);
            host.Result = c.Result;
            FireHost(GetOnBlocksMaintainanceComplete(), host);
        },
        &TVeyMBTaskEventTable::OnBlocksMaintainanceComplete, std::move(slot));
}

namespace {

// Sign-in reaches the service with the account's own keys only.
TVeyMBAccountInfoRec SignInAccount(const TKibMicroblogAccountInfoRec& account) {
    TVeyMBAccountInfoRec to = account;
    to.UserName = {};
    to.Password.clear();
    to.Token.clear();
    to.TokenSecret.clear();
    return to;
}

}  // namespace

void TVeyMicroBlogManager::Start(const TVeyMicroBlogPrepareLoginRec& r, TSlot slot) {
    Launch<TVeyMBTaskPrepareLoginRec, TVeyMBTaskPrepareLoginCompleteRec>(
        r, [&r](TVeyMBTaskPrepareLoginRec& t) { t.Account = SignInAccount(r.Account); },
        [this](const TVeyMBTaskPrepareLoginCompleteRec& c, TSlot) {
            auto host = HostHead<TVeyMicroBlogPrepareLoginCompleteRec>(c);
            host.ServiceType = c.ServiceType;
            host.RequestToken = c.RequestToken;
            host.RequestTokenSecret = c.RequestTokenSecret;
            host.AuthorizeURL = c.AuthorizeURL;
            FireHost(GetOnPrepareLoginComplete(), host);
        },
        &TVeyMBTaskEventTable::OnPrepareLoginComplete, std::move(slot));
}

void TVeyMicroBlogManager::Start(const TVeyMicroBlogLoginRec& r, TSlot slot) {
    Launch<TVeyMBTaskLoginRec, TVeyMBTaskLoginCompleteRec>(
        r,
        [&r](TVeyMBTaskLoginRec& t) {
            t.Account = SignInAccount(r.Account);
            t.RequestToken = r.RequestToken;
            t.RequestTokenSecret = r.RequestTokenSecret;
            t.Verifier = r.Verifier;
        },
        [this](const TVeyMBTaskLoginCompleteRec& c, TSlot) {
            auto host = HostHead<TVeyMicroBlogLoginCompleteRec>(c);
            host.ServiceType = c.ServiceType;
            host.AccessToken = c.AccessToken;
            host.AccessTokenSecret = c.AccessTokenSecret;
            FireHost(GetOnLoginComplete(), host);
        },
        &TVeyMBTaskEventTable::OnLoginComplete, std::move(slot));
}

// ---------------------------------------------------------- picture step

void TVeyMicroBlogManager::PictureStep(TVeyMicroBlogGetUserDetailCompleteRec record, TSlot slot) {
    // The slot leaves the task's completion and goes back only once the
    // picture's completion has fired.
    auto held = slot ? std::make_shared<TVeySlotGuard>(std::move(*slot)) : nullptr;
    pictures_->Fetch(std::move(record), [this, held](TVeyMicroBlogGetUserDetailCompleteRec& r) {
        PictureDone(r);
        if (held)
            held->Release(r.Header.TraceName);
    });
}

void TVeyMicroBlogManager::PictureDone(TVeyMicroBlogGetUserDetailCompleteRec& record) {
    switch (record.Header.TaskType) {
        case kVeyMicroBlogTaskVerifyAccount: {
            TVeyMicroBlogVerifyAccountCompleteRec host;
            host.Header = record.Header;
            host.AccountId = record.AccountId;
            host.Verified = record.Header.Status.Success;
            host.FaviconFile = record.Text;
            host.User = record.User;
            FireHost(GetOnVerifyAccountComplete(), host);
            break;
        }
        case kVeyMicroBlogTaskFriendShip: {
            TVeyMicroBlogFriendShipMaintainanceCompleteRec host;
            host.Header = record.Header;
            host.Kind = 1;
            host.Result = 4;
            host.AccountId = record.AccountId;
            host.ServiceType = record.ServiceType;
            host.User = record.User;
            host.Exists = record.Header.Status.Success;
            FireHost(GetOnFriendShipMaintainanceComplete(), host);
            break;
        }
        default:
            FireHost(GetOnGetUserDetailComplete(), record);
            break;
    }
}

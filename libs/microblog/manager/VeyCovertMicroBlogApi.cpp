#include "VeyCovertMicroBlogApi.h"

#include "JebLibUtils.h"
#include "JebMicroBlogApi.h"
#include "KibMBServices.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogSettings.h"
#include "QuissetLog.h"
#include "VeyMBRequestBuilder.h"
#include "VeyMBServiceURLTable.h"
#include "VeyMBUserCounts.h"

#include <utility>

namespace {

std::mutex factoryLock;
TVeyMicroBlogApiFactory factoryOverride;

IPtr<IJebMicroBlogApi> NewApi() {
    {
        const std::lock_guard guard(factoryLock);
        if (factoryOverride)
            return factoryOverride();
    }
    return MakeInterfaced<TJebMicroBlogApi>();
}

// ---------------------------------------------------------------- records

QString Normalised(int32_t type, const QString& text) {
    return KibMBService(type).Normalised(text);
}

void SplitSource(int32_t type, const QString& source, QString& name, QString& url) {
    if (!KibMBService(type).SplitsSource() || source.isEmpty())
        return;
    name = TJebLibUtils::GetBetween(source, QStringLiteral(">"), QStringLiteral("</a>"), true);
    url = TJebLibUtils::GetBetween(source, QStringLiteral("href=\""), QStringLiteral("\""), true);
    if (name.isEmpty())
        name = source;
}

TVeyMBMUserRec User(int32_t type, const TJebMBMicroBlogUserRec& u) {
    TVeyMBMUserRec out;
    out.Id = u.Id;
    out.ScreenName = Normalised(type, u.ScreenName);
    out.Name = Normalised(type, u.Name);
    out.Location = Normalised(type, u.Location);
    out.Description = Normalised(type, u.Description);
    out.ProfileImageUrl = u.ProfileImageUrl;
    out.Url = u.Url;
    CopyUserCounts(out, u);
    return out;
}

// The address of a status the answer names, on the services that link them.
QString Permalink(int32_t type, const QString& name, const QString& id) {
    return KibMBService(type).StatusPermalink(TJebLibUtils::URLEncode(id, true), {{}, name, {}});
}

template <class From>
void FillStatus(int32_t type, const From& s, TVeyMBMRetweetStatusRec& out) {
    out.CreatedAt = s.CreatedAt;
    out.Id = s.Id;
    out.Text = Normalised(type, s.Text);
    out.HtmlText = Normalised(type, s.HtmlText);
    out.Source = s.Source;
    SplitSource(type, s.Source, out.SourceName, out.SourceUrl);
    out.ThumbnailPic = s.ThumbnailPic;
    out.MiddlePic = s.MiddlePic;
    out.OriginalPic = s.OriginalPic;
    out.Truncated = s.Truncated;
    out.InReplyToStatusId = s.InReplyToStatusId;
    out.InReplyToUserId = s.InReplyToUserId;
    out.Favorited = s.Favorited;
    out.InReplyToScreenName = s.InReplyToScreenName;
    out.InReplyToName = s.InReplyToUserName;
    out.User = User(type, s.User);
    if (KibMBService(type).LinksStatuses() && !s.Id.isEmpty()) {
        out.Permalink = Permalink(type, out.User.Name, s.Id);
        if (!out.InReplyToStatusId.isEmpty() && !out.InReplyToName.isEmpty())
            out.ReplyPermalink = Permalink(type, out.InReplyToName, out.InReplyToStatusId);
    }
}

TVeyMBMStatusRec Status(int32_t type, const TJebMBMicroBlogStatusRec& s) {
    TVeyMBMStatusRec out;
    FillStatus(type, s, out);
    if (!s.Retweeted.Id.isEmpty())
        FillStatus(type, s.Retweeted, out.RetweetedStatus);
    return out;
}

TVeyMBMStatusArray Statuses(int32_t type, const TJebMBMicroBlogStatusArray& list) {
    TVeyMBMStatusArray out;
    out.reserve(list.size());
    for (const TJebMBMicroBlogStatusRec& s : list)
        out.append(Status(type, s));
    return out;
}

TVeyMBMLatestStatusFields Latest(int32_t type, const TJebMBMicroBlogStatusInfoRec& s) {
    TVeyMBMLatestStatusFields out;
    out.StatusCreatedAt = s.CreatedAt;
    out.StatusId = s.Id;
    out.StatusText = Normalised(type, s.Text);
    out.StatusSource = s.Source;
    out.StatusTruncated = s.Truncated;
    out.StatusInReplyToStatusId = s.InReplyToStatusId;
    out.StatusInReplyToUserId = s.InReplyToUserId;
    out.StatusFavorited = s.Favorited;
    out.StatusInReplyToScreenName = s.InReplyToScreenName;
    out.StatusInReplyToName = s.InReplyToUserName;
    return out;
}

TVeyMBMUserProfileRec Profile(int32_t type, const TJebMBMicroBlogExtendedUserProfileRec& p) {
    TVeyMBMUserProfileRec out;
    out.User = User(type, p.User);
    out.BackgroundColor = p.ProfileBackgroundColor;
    out.TextColor = p.ProfileTextColor;
    out.LinkColor = p.ProfileLinkColor;
    out.SidebarFillColor = p.ProfileSidebarFillColor;
    out.SidebarBorderColor = p.ProfileSidebarBorderColor;
    out.FriendsCount = p.ProfileFriendsCount;
    out.FavouritesCount = p.FavouritesCount;
    out.UtcOffset = p.UtcOffset;
    out.StatusesCount = p.ProfileStatusesCount;
    out.Latest = Latest(type, p.Status);
    return out;
}

TVeyMBMBasicUserRec BasicUser(int32_t type, const TJebMBMicroBlogBasicUserProfileRec& p) {
    return {User(type, p.User), Latest(type, p.Status)};
}

TVeyMBMDirectMessageInfoRec Message(int32_t type, const TJebMBMicroBlogDirectMessageInfoRec& m) {
    TVeyMBMDirectMessageInfoRec out;
    out.Id = m.Id;
    out.SenderId = m.SenderId;
    out.Text = Normalised(type, m.Text);
    out.RecipientId = m.RecipientId;
    out.CreatedAt = m.CreatedAt;
    out.SenderScreenName = m.SenderScreenName;
    out.SenderName = m.SenderName;
    out.RecipientScreenName = m.RecipientScreenName;
    out.RecipientName = m.RecipientName;
    out.Sender = User(type, m.Sender);
    out.Recipient = User(type, m.Recipient);
    return out;
}

TVeyMBMBasicCommentRec Comment(int32_t type, const TJebMBMicroBlogBasicCommentRec& c) {
    TVeyMBMBasicCommentRec out;
    out.CreatedAt = c.CreatedAt;
    out.Id = c.Id;
    out.Text = c.Text;
    out.Source = c.Source;
    SplitSource(type, c.Source, out.SourceName, out.SourceUrl);
    out.Flag1 = c.Favorited;
    out.Flag2 = c.Truncated;
    out.User = User(type, c.User);
    return out;
}

TVeyMBMCommentInfoRec CommentEntry(int32_t type, const TJebMBMicroBlogCommentInfoRec& c) {
    return {Status(type, c.Status), Comment(type, c.ReplyComment), Comment(type, c.Comment)};
}

TVeyMBMStatusRec SentMessageAsStatus(int32_t type, const TJebMBMicroBlogDirectMessageInfoRec& m) {
    TVeyMBMStatusRec out;
    out.CreatedAt = m.CreatedAt;
    out.Id = m.Id;
    out.Text = Normalised(type, m.Text);
    out.InReplyToUserId = m.RecipientId;
    out.InReplyToScreenName = m.RecipientScreenName;
    out.InReplyToName = m.RecipientName;
    out.User = User(type, m.Sender);
    return out;
}

// Newer: the newest time held is not at or after the candidate's.
bool IsNewer(TDateTime newest, TDateTime candidate) {
    return !(newest >= candidate);
}

template <class Result, class Item>
void TakeNewest(Result& result, const Item& item) {
    result.NewestId = item.Id;
    result.NewestTime = item.CreatedAt;
}

template <class Result, class List>
void NewestOf(Result& result, const List& list, bool last) {
    result.NewestId.clear();
    result.NewestTime = 0;
    if (!list.isEmpty())
        TakeNewest(result, last ? list.back() : list.front());
}

// Later sources of a merged list: a newer first entry becomes the newest,
// and a request for one entry keeps only that source's list.
template <class Result, class List>
void MergeLater(Result& result, const List& converted, int32_t count) {
    if (!converted.isEmpty() && IsNewer(result.NewestTime, converted.front().CreatedAt)) {
        TakeNewest(result, converted.front());
        if (count == 1)
            result.Statuses.clear();
    }
    result.Statuses.append(converted);
}

}  // namespace

void SetMicroBlogApiFactoryForTesting(TVeyMicroBlogApiFactory factory) {
    const std::lock_guard guard(factoryLock);
    factoryOverride = std::move(factory);
}

TVeyCovertMicroBlogApi::TVeyCovertMicroBlogApi() = default;

TVeyCovertMicroBlogApi::~TVeyCovertMicroBlogApi() {
    IPtr<IJebMicroBlogApi> last;
    const std::lock_guard guard(lock_);
    status_ = {};
    last = std::move(api_);
}

bool TVeyCovertMicroBlogApi::IsActive() {
    IPtr<IJebMicroBlogApi> api;
    {
        const std::lock_guard guard(lock_);
        api = api_;
    }
    return api && !api->IsCancelled();
}

void TVeyCovertMicroBlogApi::Cancel() {
    IPtr<IJebMicroBlogApi> api;
    {
        const std::lock_guard guard(lock_);
        api = api_;
        if (!api || api->IsCancelled())
            return;
        cancelled_ = true;
        status_ = {false, 4, QStringLiteral("EJebAbortException"), {}};
    }
    api->Cancel();
}

void TVeyCovertMicroBlogApi::SetOnProgress(TVeyProgressEvent handler) {
    onProgress_ = std::move(handler);
}

void TVeyCovertMicroBlogApi::GetExecutionStatus(TVeyExecutionStatusRec& status) {
    const std::lock_guard guard(lock_);
    status = status_;
}

void TVeyCovertMicroBlogApi::SetStatus(const TVeyExecutionStatusRec& status) {
    const std::lock_guard guard(lock_);
    // After Cancel the outcome is the aborted status, whatever the request delivered.
    if (!cancelled_)
        status_ = status;
}

bool TVeyCovertMicroBlogApi::Succeeded() {
    const std::lock_guard guard(lock_);
    return status_.Success;
}

void TVeyCovertMicroBlogApi::OnApiProgress(int32_t& percent) {
    const TKibMBService& service = KibMBService(serviceType_);
    // Two requests make one list there: each has half of the bar.
    if (service.ReadsOwnRetweetsApart() || service.ReadsOwnStatusesApart()) {
        if (progressMode_ == 1)
            percent = percent / 2;
        else if (progressMode_ == 50)
            percent = percent / 2 + 50;
    }
    if (onProgress_)
        onProgress_(percent);
}

IPtr<IJebMicroBlogApi> TVeyCovertMicroBlogApi::Bind(const Account& a) {
    // Set up whole before a cancel from another thread can reach it.
    IPtr<IJebMicroBlogApi> api = NewApi();
    api->SetServiceType(a.ServiceType);
    api->SetEncoding(encoding_);
    api->SetOnProgress([this](int32_t& percent) { OnApiProgress(percent); });
    api->SetProxy(a.UseProxy, a.Proxy);
    api->SetOAuthInfo({a.OAuthToken, a.OAuthTokenSecret});
    api->SetCustomUserInfo({a.ConsumerKey, a.ConsumerSecret});
    api->SetUserInfo({a.UserName.UserId, a.UserName.ScreenName, a.UserName.Name});
    IPtr<IJebMicroBlogApi> previous;
    {
        const std::lock_guard guard(lock_);
        if (!cancelled_)
            status_ = {};
        previous = std::move(api_);
        serviceType_ = a.ServiceType;
        api_ = api;
    }
    previous.reset();
    return api;
}

bool TVeyCovertMicroBlogApi::ReadStatus(IJebMicroBlogApi& api) {
    TVeyExecutionStatusRec status;
    api.GetExecutionStatus(status);
    SetStatus(status);
    return Succeeded();
}

bool TVeyCovertMicroBlogApi::ListStatus(IJebMicroBlogApi& api, bool listEmpty) {
    TVeyExecutionStatusRec status;
    api.GetExecutionStatus(status);
    status.Success = status.Success || !listEmpty;
    SetStatus(status);
    return Succeeded();
}

template <class Api, class Request, class Answer, class Build, class Take>
void TVeyCovertMicroBlogApi::Single(const Account& a, void (Api::*op)(const Request&, Answer&),
                                    const Build& build, const Take& take) {
    auto api = Bind(a);
    Answer answer;
    (api.get()->*op)(build(), answer);
    if (ReadStatus(*api))
        take(std::as_const(answer));
}

template <class Api, class Request, class Answer, class Build, class Result>
void TVeyCovertMicroBlogApi::StatusList(const Account& a, void (Api::*op)(const Request&, Answer&),
                                        const Build& build, Result& result, bool newestLast) {
    auto api = Bind(a);
    Answer answer;
    (api.get()->*op)(build(), answer);
    if (!ListStatus(*api, answer.Statuses.isEmpty()))
        return;
    result.Statuses = Statuses(a.ServiceType, answer.Statuses);
    NewestOf(result, result.Statuses, newestLast);
}

// --------------------------------------------------------------- sign-in

void TVeyCovertMicroBlogApi::DownloadFile(const QString& url, const QString& fileName,
                                          TVeyExecutionStatusRec& status) {
    IPtr<IJebMicroBlogApi> api = NewApi();
    api->DownloadFile(url, fileName);
    api->GetExecutionStatus(status);
}

void TVeyCovertMicroBlogApi::PrepareLogin(const Account& a, TVeyMBMPrepareLoginResultRec& result) {
    auto api = Bind(a);
    TKibMicroBlogPrepareLoginResultRec answer;
    api->PrepareLogin(answer);
    if (ReadStatus(*api))
        result = {answer.RequestToken, answer.RequestTokenSecret, answer.AuthorizeUrl};
}

void TVeyCovertMicroBlogApi::Login(const Account& a, const TVeyMBMLoginRec& r,
                                   TVeyMBMLoginResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::Login,
        [&] {
            return TKibMicroBlogLoginInfoRec{r.RequestToken, r.RequestTokenSecret, {}, r.Verifier};
        },
        [&](const auto& answer) {
            result = {answer.AccessToken, answer.AccessTokenSecret};
        });
}

// ----------------------------------------------------------------- lists

void TVeyCovertMicroBlogApi::GetPublicStatus(const Account& a, const TVeyMBMGetPublicStatusRec& r,
                                             TVeyMBMGetPublicStatusResultRec& result) {
    StatusList(
        a, &IJebMicroBlogApi::GetPublicStatus, [&] { return VeyMBRequest::PublicStatus(a, r); },
        result, false);
}

void TVeyCovertMicroBlogApi::GetUserStatus(const Account& a, const TVeyMBMGetUserStatusRec& r,
                                           TVeyMBMGetUserStatusResultRec& result) {
    progressMode_ = 1;
    auto api = Bind(a);
    TJebMBMicroBlogGetUserStatusResultRec answer;
    api->GetUserStatus(VeyMBRequest::UserStatus(a, r), answer);
    const bool ok = ListStatus(*api, answer.Statuses.isEmpty());
    if (ok) {
        result.Statuses = Statuses(a.ServiceType, answer.Statuses);
        NewestOf(result, result.Statuses, KibMBService(a.ServiceType).NewestLast());
    }
    const qsizetype received = answer.Statuses.size();
    if (ok && received < r.Count && !cancelled_ &&
        KibMBService(a.ServiceType).ReadsOwnRetweetsApart()) {
        // The own timeline leaves out the account's retweets: ask for the rest.
        progressMode_ = 50;
        api = Bind(a);
        TVeyMBMGetRetweetedStatusRec more;
        more.SinceId = r.SinceId;
        more.SinceTime = r.SinceTime;
        more.Count = r.Count - static_cast<int32_t>(received);
        TJebMBMicroBlogGetRetweetedStatusResultRec second;
        api->GetRetweetedStatus(VeyMBRequest::Retweeted(a, more, 30), second);
        if (ListStatus(*api, second.Statuses.isEmpty()))
            result.Statuses.append(Statuses(a.ServiceType, second.Statuses));
    }
    progressMode_ = 0;
}

void TVeyCovertMicroBlogApi::GetFriendsStatus(const Account& a, const TVeyMBMGetFriendsStatusRec& r,
                                              TVeyMBMGetFriendsStatusResultRec& result) {
    progressMode_ = 1;
    auto api = Bind(a);
    TJebMBMicroBlogGetFriendsStatusResultRec answer;
    api->GetFriendsStatus(VeyMBRequest::FriendsStatus(a, r), answer);
    const bool ok = ListStatus(*api, answer.Statuses.isEmpty());
    if (ok) {
        result.Statuses = Statuses(a.ServiceType, answer.Statuses);
        NewestOf(result, result.Statuses, KibMBService(a.ServiceType).NewestLast());
    }
    if (ok && !cancelled_ && KibMBService(a.ServiceType).ReadsOwnStatusesApart()) {
        // The home timeline leaves out the account's own statuses.
        progressMode_ = 50;
        api = Bind(a);
        TVeyMBMGetUserStatusRec own;
        own.SinceId = r.SinceId;
        TJebMBMicroBlogGetUserStatusResultRec second;
        api->GetUserStatus(VeyMBRequest::UserStatus(a, own), second);
        if (ListStatus(*api, second.Statuses.isEmpty()))
            MergeLater(result, Statuses(a.ServiceType, second.Statuses), 0);
    }
    progressMode_ = 0;
}

void TVeyCovertMicroBlogApi::GetRepliesStatus(const Account& a, const TVeyMBMGetRepliesStatusRec& r,
                                              TVeyMBMGetRepliesStatusResultRec& result) {
    StatusList(
        a, &IJebMicroBlogApi::GetReplies, [&] { return VeyMBRequest::Replies(a, r); }, result,
        KibMBService(a.ServiceType).NewestLast());
}

void TVeyCovertMicroBlogApi::GetFavoritesStatus(const Account& a,
                                                const TVeyMBMGetFavoritesStatusRec& r,
                                                TVeyMBMGetFavoritesStatusResultRec& result) {
    StatusList(
        a, &IJebMicroBlogApi::GetFavorites, [&] { return VeyMBRequest::Favorites(a, r); }, result,
        KibMBService(a.ServiceType).NewestLast());
}

void TVeyCovertMicroBlogApi::GetSpecUserStatus(const Account& a,
                                               const TVeyMBMGetSpecUserStatusRec& r,
                                               TVeyMBMGetSpecUserStatusResultRec& result) {
    StatusList(
        a, &IJebMicroBlogApi::GetSpecUserStatus, [&] { return VeyMBRequest::SpecUserStatus(a, r); },
        result, KibMBService(a.ServiceType).NewestLast());
}

void TVeyCovertMicroBlogApi::GetDirectMessages(const Account& a,
                                               const TVeyMBMGetDirectMessagesRec& r,
                                               TVeyMBMGetDirectMessagesResultRec& result) {
    auto api = Bind(a);
    const auto convert = [&a](const TJebMBMicroBlogDirectMessageInfoArray& list) {
        TVeyMBMDirectMessageInfoArray out;
        for (const auto& m : list)
            out.append(Message(a.ServiceType, m));
        return out;
    };
    TJebMBMicroBlogGetDirectMessagesResultRec answer;
    api->GetDirectMessages(VeyMBRequest::DirectMessages(a, r, 17), answer);
    if (!ListStatus(*api, answer.Messages.isEmpty()))
        return;
    result.Statuses = convert(answer.Messages);
    NewestOf(result, result.Statuses, false);
    if (cancelled_ || !TVeyMBServiceURLTable::IsSupported(a.ServiceType, 18))
        return;
    answer.Messages.clear();
    api->GetDirectMessages(VeyMBRequest::DirectMessages(a, r, 18), answer);
    if (ReadStatus(*api))
        MergeLater(result, convert(answer.Messages), r.Count);
}

void TVeyCovertMicroBlogApi::GetComments(const Account& a, const TVeyMBMGetCommentsRec& r,
                                         TVeyMBMGetCommentsResultRec& result) {
    auto api = Bind(a);
    TJebMBMicroBlogGetCommentsResultRec answer;
    api->GetComments(VeyMBRequest::Comments(a, r), answer);
    if (!ListStatus(*api, answer.Comments.isEmpty()))
        return;
    result.Comments.clear();
    for (const auto& c : answer.Comments)
        result.Comments.append(CommentEntry(a.ServiceType, c));
    result.NewestId.clear();
    result.NewestTime = 0;
    if (!result.Comments.isEmpty()) {
        result.NewestId = result.Comments.front().Comment.Id;
        result.NewestTime = result.Comments.front().Comment.CreatedAt;
    }
}

void TVeyCovertMicroBlogApi::GetRetweetedStatus(const Account& a,
                                                const TVeyMBMGetRetweetedStatusRec& r,
                                                TVeyMBMGetRetweetedStatusResultRec& result) {
    auto api = Bind(a);
    bool first = true;
    for (int32_t cell : {32, 30, 31}) {
        if (!TVeyMBServiceURLTable::IsSupported(a.ServiceType, cell))
            continue;
        if (!first && cancelled_)
            return;
        TJebMBMicroBlogGetRetweetedStatusResultRec answer;
        api->GetRetweetedStatus(VeyMBRequest::Retweeted(a, r, cell), answer);
        if (first) {
            if (!ListStatus(*api, answer.Statuses.isEmpty()))
                return;
            result.Statuses = Statuses(a.ServiceType, answer.Statuses);
            NewestOf(result, result.Statuses, false);
            first = false;
        } else if (ReadStatus(*api)) {
            MergeLater(result, Statuses(a.ServiceType, answer.Statuses), r.Count);
        }
    }
}

void TVeyCovertMicroBlogApi::GetSpecUserRetweetedStatus(
    const Account& a, const TVeyMBMGetSpecUserRetweetedStatusRec& r,
    TVeyMBMGetSpecUserRetweetedStatusResultRec& result) {
    auto api = Bind(a);
    TJebMBMicroBlogGetSpecUserRetweetedStatusResultRec answer;
    api->GetSpecUserRetweetedStatus(VeyMBRequest::SpecUserRetweeted(a, r, 34), answer);
    if (!ListStatus(*api, answer.Statuses.isEmpty()))
        return;
    result.Statuses = Statuses(a.ServiceType, answer.Statuses);
    NewestOf(result, result.Statuses, false);
    if (cancelled_ || !TVeyMBServiceURLTable::IsSupported(a.ServiceType, 33))
        return;
    answer.Statuses.clear();
    api->GetSpecUserRetweetedStatus(VeyMBRequest::SpecUserRetweeted(a, r, 33), answer);
    if (ReadStatus(*api))
        MergeLater(result, Statuses(a.ServiceType, answer.Statuses), r.Count);
}

void TVeyCovertMicroBlogApi::GetFriends(const Account& a, const TVeyMBMGetFriendsRec& r,
                                        TVeyMBMGetFriendsResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::GetFriends, [&] { return VeyMBRequest::Friends(a, r, false); },
        [&](const auto& answer) {
            result.Users.clear();
            for (const auto& u : answer.Users)
                result.Users.append(BasicUser(a.ServiceType, u));
        });
}

void TVeyCovertMicroBlogApi::GetFollowers(const Account& a, const TVeyMBMGetFollowersRec& r,
                                          TVeyMBMGetFollowersResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::GetFollowers, [&] { return VeyMBRequest::Friends(a, r, true); },
        [&](const auto& answer) {
            result.Users.clear();
            for (const auto& u : answer.Users)
                result.Users.append(BasicUser(a.ServiceType, u));
        });
}

// --------------------------------------------------------------- posting

void TVeyCovertMicroBlogApi::UpdateStatus(const Account& a, const TVeyMBMUpdateStatusRec& r,
                                          TVeyMBMUpdateStatusResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::UpdateStatus, [&] { return VeyMBRequest::UpdateStatus(a, r); },
        [&](const auto& answer) { result.Status = Status(a.ServiceType, answer.Status); });
}

void TVeyCovertMicroBlogApi::UpdateReplierStatus(const Account& a,
                                                 const TVeyMBMUpdateReplierStatusRec& r,
                                                 TVeyMBMUpdateReplierStatusResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::UpdateStatus, [&] { return VeyMBRequest::UpdateReplier(a, r); },
        [&](const auto& answer) {
            result.Status = Status(a.ServiceType, answer.Status);
            const TKibMBService& service = KibMBService(a.ServiceType);
            result.ReplyKind = service.RepliesAsComments() ? 2 : 0;
            if (!service.ReplyAnswerLacksTarget())
                return;
            result.Status.InReplyToStatusId = r.ReplyToStatusId;
            result.Status.InReplyToUserId = r.ReplyToUser.UserId;
            result.Status.InReplyToScreenName = r.ReplyToUser.ScreenName;
            result.Status.InReplyToName = r.ReplyToUser.Name;
        });
}

void TVeyCovertMicroBlogApi::UpdateRetweetStatus(const Account& a,
                                                 const TVeyMBMUpdateRetweetStatusRec& r,
                                                 TVeyMBMUpdateRetweetStatusResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::UpdateStatus, [&] { return VeyMBRequest::UpdateRetweet(a, r); },
        [&](const auto& answer) { result.Status = Status(a.ServiceType, answer.Status); });
}

void TVeyCovertMicroBlogApi::UpdateStatusWithPic(const Account& a,
                                                 const TVeyMBMUpdateStatusWithPicRec& r,
                                                 TVeyMBMUpdateStatusWithPicResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::UpdateStatusWithPic,
        [&] { return VeyMBRequest::UpdateWithPic(a, r); },
        [&](const auto& answer) { result.Status = Status(a.ServiceType, answer.Status); });
}

void TVeyCovertMicroBlogApi::SendDirectMessage(const Account& a,
                                               const TVeyMBMSendDirectMessageRec& r,
                                               TVeyMBMSendDirectMessageResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::SendDirectMessage,
        [&] { return VeyMBRequest::SendDirectMessage(a, r); },
        [&](const auto& answer) {
            result.Status = SentMessageAsStatus(a.ServiceType, answer.Message);
        });
}

void TVeyCovertMicroBlogApi::ReplyComment(const Account& a, const TVeyMBMReplyCommentRec& r,
                                          TVeyMBMReplyCommentResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::ReplyComment, [&] { return VeyMBRequest::ReplyComment(a, r); },
        [&](const auto& answer) { result.Comment = CommentEntry(a.ServiceType, answer.Comment); });
}

// --------------------------------------------------------- single objects

void TVeyCovertMicroBlogApi::VerifyCredentials(const Account& a, const TVeyMBMVerifyCredentialsRec&,
                                               TVeyMBMVerifyCredentialsResultRec& result) {
    auto api = Bind(a);
    TJebMBMicroBlogVerifyCredentialsResultRec answer;
    result.Valid = false;
    api->VerifyCredentials(VeyMBRequest::VerifyCredentials(a), answer);
    const bool ok = ReadStatus(*api);
    result.Response = TJebLibUtils::RawToStringByEncoding(answer.RawResponse, 0);
    result.Valid = ok && answer.Verified;
    if (!result.Valid || cancelled_)
        return;
    if (KibMBService(a.ServiceType).VerifyAnswerIsThin()) {
        api = Bind(a);
        TJebMBMicroBlogShowUserResultRec shown;
        api->ShowUser(VeyMBRequest::ShowUser(a, {answer.Profile.User.Id, a.UserName.ScreenName,
                                                 answer.Profile.User.Name}),
                      shown);
        if (ReadStatus(*api))
            result.Profile = Profile(a.ServiceType, shown.Profile);
        return;
    }
    result.Profile = Profile(a.ServiceType, answer.Profile);
    if (result.Profile.User.ScreenName.isEmpty())
        result.Profile.User.ScreenName = a.UserName.ScreenName;
}

void TVeyCovertMicroBlogApi::ShowStatus(const Account& a, const TVeyMBMShowStatusRec& r,
                                        TVeyMBMShowStatusResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::ShowStatus, [&] { return VeyMBRequest::ShowStatus(a, r); },
        [&](const auto& answer) { result.Status = Status(a.ServiceType, answer.Status); });
}

void TVeyCovertMicroBlogApi::DestroyStatus(const Account& a, const TVeyMBMDestroyStatusRec& r,
                                           TVeyMBMDestroyStatusResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::DestroyStatus, [&] { return VeyMBRequest::DestroyStatus(a, r); },
        [&](const auto& answer) { result.Status = Status(a.ServiceType, answer.Status); });
}

void TVeyCovertMicroBlogApi::DeleteComment(const Account& a, const TVeyMBMDeleteCommentRec& r,
                                           TVeyMBMDeleteCommentResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::DeleteComment, [&] { return VeyMBRequest::DeleteComment(a, r); },
        [&](const auto& answer) { result.Comment = CommentEntry(a.ServiceType, answer.Comment); });
}

void TVeyCovertMicroBlogApi::ShowUser(const Account& a, const TVeyMBMShowUserRec& r,
                                      TVeyMBMShowUserResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::ShowUser, [&] { return VeyMBRequest::ShowUser(a, r.User); },
        [&](const auto& answer) {
            if (answer.Found)
                result.Profile = Profile(a.ServiceType, answer.Profile);
        });
}

void TVeyCovertMicroBlogApi::DestroyDirectMessage(const Account& a,
                                                  const TVeyMBMDestroyDirectMessasgeRec& r,
                                                  TVeyMBMDestroyDirectMessasgeResultRec& result) {
    auto api = Bind(a);
    TJebMBMicroBlogDestroyDirectMessasgeResultRec answer;
    api->DestroyDirectMessage(VeyMBRequest::DestroyDirectMessage(a, r), answer);
    const bool ok = ReadStatus(*api);
    result.ResultCode = answer.Done ? 1 : 0;
    if (ok)
        result.Message = Message(a.ServiceType, answer.Message);
}

void TVeyCovertMicroBlogApi::FetchProfileInto(const Account& a, const TKibMBMUserNameInfoRec& user,
                                              TVeyMBMBasicUserRec& into) {
    if (cancelled_)
        return;
    auto api = Bind(a);
    TJebMBMicroBlogShowUserResultRec shown;
    api->ShowUser(VeyMBRequest::ShowUser(a, user), shown);
    if (!ReadStatus(*api))
        return;
    const TVeyMBMUserProfileRec profile = Profile(a.ServiceType, shown.Profile);
    into.User = profile.User;
    into.Latest = profile.Latest;
}

void TVeyCovertMicroBlogApi::FriendShipCreate(const Account& a, const TVeyMBMFriendShipCreateRec& r,
                                              TVeyMBMFriendShipCreateResultRec& result) {
    const int32_t type = a.ServiceType;
    bool tried = false;
    for (int kind = 1; kind <= 3; ++kind) {
        const TJebMBMicroBlogFriendShipCreateRec request =
            VeyMBRequest::FriendShipCreate(a, r.User, kind);
        // A kind the user has no identifier for sends nothing.
        if (request.Url.isEmpty())
            continue;
        tried = true;
        auto api = Bind(a);
        TJebMBMicroBlogFriendShipCreateResultRec answer;
        api->FriendShipCreate(request, answer);
        TVeyExecutionStatusRec status;
        api->GetExecutionStatus(status);
        TKibMBFollowOutcomeRec outcome;
        outcome.Success = status.Success;
        outcome.ErrorCode = status.ErrorCode;
        outcome.Relation = answer.Relation;
        outcome.RelationCode = answer.Relation;
        KibMBService(type).JudgeFollow(outcome);
        status.Success = outcome.Success;
        result.RelationCode = outcome.RelationCode;
        SetStatus(status);
        if (outcome.Convert)
            result.User = BasicUser(type, answer.Profile);
        if (outcome.Fetch)
            FetchProfileInto(a, r.User, result.User);
        if (result.RelationCode == 4 || result.RelationCode == 5)
            return;
    }
    if (!tried)
        SetStatus({false, 128, {}, {}});
}

void TVeyCovertMicroBlogApi::FriendShipDestroy(const Account& a,
                                               const TVeyMBMFriendShipDestroyRec& r,
                                               TVeyMBMFriendShipDestroyResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::FriendShipDestroy,
        [&] { return VeyMBRequest::FriendShipDestroy(a, r.User); },
        [&](const auto& answer) { result.User = BasicUser(a.ServiceType, answer.Profile); });
}

void TVeyCovertMicroBlogApi::FriendShipExists(const Account& a, const TVeyMBMFriendShipExistsRec& r,
                                              TVeyMBMFriendShipExistsResultRec& result) {
    result.Exists = 0;
    Single(
        a, &IJebMicroBlogApi::FriendShipExists,
        [&] { return VeyMBRequest::FriendShipExists(a, r); },
        [&](const auto& answer) { result.Exists = answer.Exists ? 1 : 0; });
}

void TVeyCovertMicroBlogApi::FavoritesCreate(const Account& a, const TVeyMBMFavoritesCreateRec& r,
                                             TVeyMBMFavoritesCreateResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::FavoritesCreate, [&] { return VeyMBRequest::FavoritesCreate(a, r); },
        [&](const auto& answer) { result.Status = Status(a.ServiceType, answer.Status); });
}

void TVeyCovertMicroBlogApi::FavoritesDestroy(const Account& a, const TVeyMBMFavoritesDestroyRec& r,
                                              TVeyMBMFavoritesDestroyResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::FavoritesDestroy,
        [&] { return VeyMBRequest::FavoritesDestroy(a, r); },
        [&](const auto& answer) { result.Status = Status(a.ServiceType, answer.Status); });
}

void TVeyCovertMicroBlogApi::BlocksCreate(const Account& a, const TVeyMBMBlocksCreateRec& r,
                                          TVeyMBMBlocksCreateResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::BlocksCreate, [&] { return VeyMBRequest::Blocks(a, r, true); },
        [&](const auto& answer) { result.Profile = Profile(a.ServiceType, answer.Profile); });
}

void TVeyCovertMicroBlogApi::BlocksDestroy(const Account& a, const TVeyMBMBlocksDestroyRec& r,
                                           TVeyMBMBlocksDestroyResultRec& result) {
    Single(
        a, &IJebMicroBlogApi::BlocksDestroy, [&] { return VeyMBRequest::Blocks(a, r, false); },
        [&](const auto& answer) { result.Profile = Profile(a.ServiceType, answer.Profile); });
}

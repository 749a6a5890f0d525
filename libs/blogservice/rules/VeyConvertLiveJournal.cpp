// The LiveJournal conversions: a post is an event whose subject is the
// title; an event is deleted by editing it to an empty text. The friend,
// session and console calls hand their lists through as they are.
#include "Exception.h"
#include "VeyBlogApi.h"
#include "VeyConvertBlogApi.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

constexpr uint8_t kLineEndingsPC = 0;
constexpr uint8_t kSelectLastN = 1;
constexpr uint8_t kSelectOne = 2;
constexpr int8_t kSecurityPublic = 0;
constexpr int8_t kSecurityPrivate = 1;

int32_t ItemId(const QString& postId) {
    bool ok = false;
    const int32_t id = postId.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(postId));
    return id;
}

// The event time to the minute; no date means now.
template <class Event>
void SetEventTime(TDateTime date, Event& event) {
    const QDateTime when = date < 0 ? QDateTime::currentDateTime() : QDateTimeFromDateTime(date);
    event.Year = when.date().year();
    event.Month = when.date().month();
    event.Day = when.date().day();
    event.Hour = when.time().hour();
    event.Minute = when.time().minute();
}

// The account of every journal call, with ver as the caller gives it.
template <class Call>
Call Account(const TVeyHostRec& host, int32_t version) {
    Call call;
    call.UserName = host.UserName;
    call.Password = host.Password;
    call.Version = version;
    return call;
}

TVeyLJXMLRPCGetEventsRec EventsRequest(const TVeyHostRec& host) {
    auto events = Account<TVeyLJXMLRPCGetEventsRec>(host, 1);
    events.LineEndings = kLineEndingsPC;
    return events;
}

// An event to post or edit, as the text and title give it.
template <class Event>
Event EventRequest(const TVeyHostRec& host, const QString& text, const QString& subject) {
    auto event = Account<Event>(host, 1);
    event.Event = text;
    event.LineEndings = kLineEndingsPC;
    event.Subject = subject;
    event.AllowMask = 0;
    return event;
}

}  // namespace

void TVeyConvertBlogApi::LJPostEvent(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                     TVeyUINewPostResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::LiveJournal);
    auto event = EventRequest<TVeyLJXMLRPCPostEventRec>(host, request.Content, request.Title);
    SetEventTime(request.DateCreated, event);
    // Drafts and private posts alike stay with their author.
    event.Security = request.PostStatus != 0 ? kSecurityPrivate : kSecurityPublic;
    event.UseJournal = host.UserName;
    TVeyLJXMLRPCPostEventResultRec answer;
    client->LJPostevent(event, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.PostId = QString::number(answer.ItemId);
    result.Permalink = answer.URL;
    result.Categories.clear();
    result.CategoryIds.clear();
}

void TVeyConvertBlogApi::LJEditEvent(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                     TVeyUIEditPostResultRec& result) {
    result.Done = false;
    auto event = EventRequest<TVeyLJXMLRPCEditEventRec>(host, request.Content, request.Title);
    event.ItemId = ItemId(request.PostId);
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::LiveJournal);
    SetEventTime(request.DateCreated, event);
    TVeyLJXMLRPCEditEventResultRec answer;
    client->LJEditevent(event, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Done = true;
    result.PostId = request.PostId;
    result.Permalink = request.Permalink;
    result.Categories.clear();
    result.CategoryIds.clear();
}

void TVeyConvertBlogApi::LJDeleteEvent(TVeyHostRec host, TVeyUIDeletePostInfoRec request,
                                       TVeyUIDeletePostResultRec& result) {
    result.Done = false;
    // An event edited to an empty text is deleted.
    auto event = EventRequest<TVeyLJXMLRPCEditEventRec>(host, QString(), QString());
    event.ItemId = ItemId(request.PostId);
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::LiveJournal);
    SetEventTime(NoDateTime, event);
    TVeyLJXMLRPCEditEventResultRec answer;
    client->LJEditevent(event, answer);
    CopyExecutionStatus(*client, result.Status);
    if (result.Status.Success)
        result.Done = true;
}

void TVeyConvertBlogApi::LJGetEvent(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                    TVeyUIGetPostResultRec& result) {
    TVeyLJXMLRPCGetEventsRec events = EventsRequest(host);
    events.ItemId = ItemId(request.PostId);
    events.SelectType = kSelectOne;
    events.HowMany = 1;
    TVeyLJXMLRPCGetEventsResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJGetevents, events, answer,
        result.Status);
    if (!result.Status.Success || answer.Events.isEmpty())
        return;
    const TVeyLJXMLRPCGetEventsItemResultRec& event = answer.Events.first();
    result.UserId = event.Poster;
    result.Title = event.Subject;
    result.Description = event.Event;
    result.DateCreated = ParseDateTimeText(event.EventTime);
    result.Permalink = event.URL;
    result.PostStatus = request.PostStatus;
}

void TVeyConvertBlogApi::LJGetRecentEvents(TVeyHostRec host, TVeyUIGetRecentPostsInfoRec request,
                                           TVeyUIGetRecentPostsResultRec& result) {
    TVeyLJXMLRPCGetEventsRec events = EventsRequest(host);
    events.SelectType = kSelectLastN;
    events.HowMany = request.Count;
    events.LastSync = request.LastSync;
    TVeyLJXMLRPCGetEventsResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJGetevents, events, answer,
        result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyLJXMLRPCGetEventsItemResultRec& event : answer.Events) {
        TVeyUIGetRecentPostItemResultRec item;
        item.UserId = event.Poster;
        item.PostId = QString::number(event.ItemId);
        item.Description = event.Event;
        item.DateCreated = ParseDateTimeText(event.EventTime);
        item.Title = event.Subject;
        item.Permalink = event.URL;
        item.PostStatus = 0;
        result.Items.append(item);
    }
}

void TVeyConvertBlogApi::LJGetChallenge(TVeyHostRec host, TVeyUIGetChallengeResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::LiveJournal);
    TVeyLJXMLRPCGetChallengeResultRec answer;
    client->LJGetchallenge(answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.AuthScheme = answer.AuthScheme;
    result.Challenge = answer.Challenge;
    result.ExpireTime = answer.ExpireTime;
    result.ServerTime = answer.ServerTime;
}

void TVeyConvertBlogApi::LJLoginBlogList(TVeyHostRec host, TVeyUIGetBlogListsResultRec& result) {
    TVeyLJXMLRPCLoginResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJLogin,
        {host.UserName, 0, host.Password, 1, QStringLiteral("windows")}, answer, result.Status);
    if (!result.Status.Success)
        return;
    // A journal is the account's one blog.
    TVeyBloggerGetUsersBlogsItemResultRec blog;
    blog.BlogId = CurrentHost().UserName;
    blog.BlogName = blog.BlogId;
    result.Blogs = {blog};
}

// ------------------------------------------- friends, sessions, console

void TVeyConvertBlogApi::LJCheckFriends(TVeyHostRec host, TVeyUICheckFriendsInfoRec request,
                                        TVeyUICheckFriendsResultRec& result) {
    result.New = false;
    auto call = Account<TVeyLJXMLRPCCheckFriendsRec>(host, request.Version);
    call.LastUpdate = request.LastUpdate;
    TVeyLJXMLRPCCheckFriendsResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJCheckfriends, call, answer,
        result.Status);
    if (!result.Status.Success)
        return;
    result.New = answer.New != 0;
    result.Interval = answer.Interval;
    result.Count = answer.Count;
    result.Total = answer.Total;
}

void TVeyConvertBlogApi::LJEditFriendGroups(TVeyHostRec host, TVeyUIEditFriendGroupsInfoRec request,
                                            TVeyUIEditFriendGroupsResultRec& result) {
    auto call = Account<TVeyLJXMLRPCEditFriendGroupsRec>(host, request.Version);
    call.GroupsToSet = request.GroupSets;
    call.GroupsToDelete = request.DeleteGroups;
    CallForDone(host, VeyEndPointKind::LiveJournal, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) { client.LJEditfriendgroups(call, done); });
}

void TVeyConvertBlogApi::LJEditFriends(TVeyHostRec host, TVeyUIEditFriendsInfoRec request,
                                       TVeyUIEditFriendsResultRec& result) {
    auto call = Account<TVeyLJXMLRPCEditFriendsRec>(host, request.Version);
    call.FriendsToDelete = request.DeleteFriends;
    call.FriendsToAdd = request.AddFriends;
    TVeyLJXMLRPCEditFriendsResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJEditfriends, call, answer,
        result.Status);
    if (result.Status.Success)
        result.Added = answer.Added;
}

void TVeyConvertBlogApi::LJFriendOf(TVeyHostRec host, int32_t friendOfLimit,
                                    TVeyUIFriendOfResultRec& result) {
    // The number is the limit here, so the call goes without a version.
    auto call = Account<TVeyLJXMLRPCFriendOfRec>(host, 0);
    call.FriendOfLimit = friendOfLimit;
    TVeyLJXMLRPCFriendOfResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJFriendof, call, answer, result.Status);
    if (result.Status.Success)
        result.FriendOfs = answer.FriendOfs;
}

void TVeyConvertBlogApi::LJGetDayCounts(TVeyHostRec host, int32_t version,
                                        TVeyUIGetDayCountsResultRec& result) {
    TVeyLJXMLRPCGetDayCountsResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJGetdaycounts,
        Account<TVeyLJXMLRPCGetDayCountsRec>(host, version), answer, result.Status);
    if (result.Status.Success)
        result.DayCounts = answer.DayCounts;
}

void TVeyConvertBlogApi::LJGetFriends(TVeyHostRec host, TVeyUIGetFriendsInfoRec request,
                                      TVeyUIGetFriendsResultRec& result) {
    auto call = Account<TVeyLJXMLRPCGetFriendsRec>(host, request.Version);
    call.IncludeFriendOf = request.IncludeFriendOf;
    call.IncludeGroups = request.IncludeGroups;
    call.FriendLimit = request.FriendLimit;
    TVeyLJXMLRPCGetFriendsResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJGetfriends, call, answer,
        result.Status);
    if (!result.Status.Success)
        return;
    result.FriendGroups = answer.FriendGroups;
    result.FriendOfs = answer.FriendOfs;
    result.Friends = answer.Friends;
}

void TVeyConvertBlogApi::LJGetFriendGroups(TVeyHostRec host, int32_t version,
                                           TVeyUIGetFriendGroupsResultRec& result) {
    TVeyLJXMLRPCGetFriendGroupsResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJGetfriendgroups,
        Account<TVeyLJXMLRPCGetFriendGroupsRec>(host, version), answer, result.Status);
    if (result.Status.Success)
        result.FriendGroups = answer.FriendGroups;
}

void TVeyConvertBlogApi::LJSyncItems(TVeyHostRec host, TVeyUISynchronizeItemsInfoRec request,
                                     TVeyUISynchronizeItemsResultRec& result) {
    auto call = Account<TVeyLJXMLRPCSyncItemsRec>(host, request.Version);
    call.LastSync = request.LastSync;
    TVeyLJXMLRPCSyncItemsResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJSyncitems, call, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.SyncItems = answer.Items;
    result.Count = answer.Count;
    result.Total = answer.Total;
}

void TVeyConvertBlogApi::LJConsoleCommand(TVeyHostRec host, TVeyUIConsoleCommandInfoRec request,
                                          TVeyUIConsoleCommandResultRec& result) {
    auto call = Account<TVeyLJXMLRPCConsoleCommandRec>(host, request.Version);
    call.Commands = request.Commands;
    TVeyLJXMLRPCConsoleCommandResultRec answer;
    Ask(host, VeyEndPointKind::LiveJournal, &TVeyBlogApi::LJConsolecommand, call, answer,
        result.Status);
    if (result.Status.Success)
        result.Results = answer.Results;
}

void TVeyConvertBlogApi::LJSessionExpire(TVeyHostRec host, TVeyUISessionExpireInfoRec request,
                                         TVeyUISessionExpireResultRec& result) {
    result.Done = false;
    auto call = Account<TVeyLJXMLRPCSessionExpireRec>(host, request.Version);
    // Any value but 0 asks for every session.
    call.ExpireAll = request.ExpireAll != 0 ? 1 : 0;
    call.Sessions = request.ExpireSessions;
    CallForDone(host, VeyEndPointKind::LiveJournal, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) { client.LJSessionexpire(call, done); });
}

void TVeyConvertBlogApi::LJSessionGenerate(TVeyHostRec host, TVeyUISessionGenerateInfoRec request,
                                           TVeyUISessionGenerateResultRec& result) {
    auto call = Account<TVeyLJXMLRPCSessionGenerateRec>(host, request.Version);
    call.LongExpiration = request.LongSession ? 1 : 0;
    call.IPFixed = request.IpFixed;
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::LiveJournal);
    QString session;
    client->LJSessiongenerate(call, session);
    CopyExecutionStatus(*client, result.Status);
    if (result.Status.Success)
        result.Session = session;
}

// The LiveJournal conversions: a post is an event whose subject is the
// title; an event is deleted by editing it to an empty text.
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

TVeyLJXMLRPCGetEventsRec EventsRequest(const TVeyHostRec& host) {
    TVeyLJXMLRPCGetEventsRec events;
    events.UserName = host.UserName;
    events.Password = host.Password;
    events.Version = 1;
    events.LineEndings = kLineEndingsPC;
    return events;
}

}  // namespace

void TVeyConvertBlogApi::LJPostEvent(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                     TVeyUINewPostResultRec& result) {
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    PrepareXmlRpcClient(client.get(), host, VeyEndPointKind::LiveJournal);
    TVeyLJXMLRPCPostEventRec event;
    event.UserName = host.UserName;
    event.Password = host.Password;
    event.Version = 1;
    event.Event = request.Content;
    event.LineEndings = kLineEndingsPC;
    event.Subject = request.Title;
    SetEventTime(request.DateCreated, event);
    // Drafts and private posts alike stay with their author.
    event.Security = request.PostStatus != 0 ? kSecurityPrivate : kSecurityPublic;
    event.AllowMask = 0;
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
    TVeyLJXMLRPCEditEventRec event;
    event.ItemId = ItemId(request.PostId);
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    PrepareXmlRpcClient(client.get(), host, VeyEndPointKind::LiveJournal);
    event.UserName = host.UserName;
    event.Password = host.Password;
    event.Version = 1;
    event.Event = request.Content;
    event.LineEndings = kLineEndingsPC;
    event.Subject = request.Title;
    SetEventTime(request.DateCreated, event);
    event.AllowMask = 0;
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
    TVeyLJXMLRPCEditEventRec event;
    event.ItemId = ItemId(request.PostId);
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    PrepareXmlRpcClient(client.get(), host, VeyEndPointKind::LiveJournal);
    event.UserName = host.UserName;
    event.Password = host.Password;
    event.Version = 1;
    event.LineEndings = kLineEndingsPC;
    SetEventTime(NoDateTime, event);
    event.AllowMask = 0;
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
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    PrepareXmlRpcClient(client.get(), host, VeyEndPointKind::LiveJournal);
    TVeyLJXMLRPCGetEventsResultRec answer;
    client->LJGetevents(events, answer);
    CopyExecutionStatus(*client, result.Status);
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
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    PrepareXmlRpcClient(client.get(), host, VeyEndPointKind::LiveJournal);
    TVeyLJXMLRPCGetEventsResultRec answer;
    client->LJGetevents(events, answer);
    CopyExecutionStatus(*client, result.Status);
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
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    PrepareXmlRpcClient(client.get(), host, VeyEndPointKind::LiveJournal);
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
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    PrepareXmlRpcClient(client.get(), host, VeyEndPointKind::LiveJournal);
    TVeyLJXMLRPCLoginResultRec answer;
    client->LJLogin({host.UserName, 0, host.Password, 1, QStringLiteral("windows")}, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    // A journal is the account's one blog.
    TVeyBloggerGetUsersBlogsItemResultRec blog;
    blog.BlogId = CurrentHost().UserName;
    blog.BlogName = blog.BlogId;
    result.Blogs = {blog};
}

// Update pings, the trackback and the pingback: the notifications that
// follow a publication.
#include "VeyBlogApi.h"
#include "VeyConvertBlogApi.h"

#include "OskelleLog.h"

void TVeyConvertBlogApi::SetInvertedPingDomain(const QString& domain) {
    std::lock_guard guard(lock_);
    invertedPingDomain_ = domain;
}

namespace {

TVeyWeblogUpdatesPingRec PingRecord(const TVeyUIWeblogUpdatesPingInfoRec& request) {
    TVeyWeblogUpdatesPingRec ping;
    ping.WeblogName = request.BlogName;
    ping.WeblogURL = request.BlogURL;
    ping.ChangesURL = request.ChangesURL.isEmpty() ? request.BlogURL : request.ChangesURL;
    ping.FeedURL = request.RSSURL;
    ping.Tags = request.Tags.isEmpty() ? TVeyStringArray{QStringLiteral("none")} : request.Tags;
    return ping;
}

}  // namespace

void TVeyConvertBlogApi::WeblogUpdatesPing(TVeyHostRec host, TVeyUIWeblogUpdatesPingInfoRec request,
                                           TVeyUIWeblogUpdatesPingResultRec& result) {
    SendPing(host, request, false, result);
}

void TVeyConvertBlogApi::WeblogUpdatesExtendedPing(TVeyHostRec host,
                                                   TVeyUIWeblogUpdatesPingInfoRec request,
                                                   TVeyUIWeblogUpdatesPingResultRec& result) {
    SendPing(host, request, true, result);
}

void TVeyConvertBlogApi::SendPing(const TVeyHostRec& host,
                                  const TVeyUIWeblogUpdatesPingInfoRec& request, bool extended,
                                  TVeyUIWeblogUpdatesPingResultRec& result) {
    result.Accepted = false;
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::Ping);
    TVeyWeblogUpdatesPingResultRec answer;
    if (extended)
        client->WeblogUpdatesExtendedPing(PingRecord(request), answer);
    else
        client->WeblogUpdatesPing(PingRecord(request), answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Message = answer.Message;
    std::lock_guard guard(lock_);
    // One ping service reports its flag the other way round.
    const bool inverted =
        !invertedPingDomain_.isEmpty() && host.HostName.contains(invertedPingDomain_);
    result.Accepted = inverted ? !answer.Accepted : answer.Accepted;
}

void TVeyConvertBlogApi::PostTrackBack(TVeyUIPostTrackBackRec request,
                                       TVeyUIPostTrackBackResultRec& result) {
    result.Done = false;
    // The trackback goes to the address in the request: the client is not
    // prepared for a host and not held.
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    client->SetProxy(request.TrackbackURL.toLower().contains(QLatin1String("https:")),
                     CurrentHost().Proxy);
    bool done = false;
    client->PostTrackBack(
        {request.TrackbackURL, request.PostURL, request.BlogName, request.Excerpt, request.Title},
        done);
    CopyExecutionStatus(*client, result.Status);
    if (result.Status.Success)
        result.Done = done;
}

bool TVeyConvertBlogApi::ParsePingBackURL(const QString& url, TVeyBlogRec& blog) {
    QString rest = url.trimmed();
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bool ssl = false;
    if (rest.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        ssl = true;
        rest.remove(0, 8);
    } else if (rest.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        rest.remove(0, 7);
    }
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    const QString path = slash < 0 ? QStringLiteral("/") : rest.mid(slash);
    QString hostName = authority;
    int32_t port = ssl ? 443 : 80;
    const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        const int value = authority.mid(colon + 1).toInt(&ok, 10);
        if (!ok || value <= 0 || value > 65535)
            return false;
        port = value;
        hostName = authority.left(colon);
    }
    if (hostName.isEmpty() || hostName.contains(QLatin1Char('@')))
        return false;
    blog = TVeyBlogRec{0, 0, hostName.toLower(), port, path, ssl};
    return true;
}

void TVeyConvertBlogApi::PostPingBack(TVeyUIPostPingBackRec request,
                                      TVeyUIPostPingBackResultRec& result) {
    PostPingBackTo(request.PingBackURL, request, result);
}

void TVeyConvertBlogApi::PostPingBackTo(const QString& serverURL,
                                        const TVeyUIPostPingBackRec& request,
                                        TVeyUIPostPingBackResultRec& result) {
    result.Accepted = false;
    TVeyBlogRec blog;
    if (!ParsePingBackURL(serverURL, blog)) {
        qCDebug(lcOskelle) << "a pingback server address names no host";
        result.Status =
            TVeyExecutionStatusRec{false, 1, QStringLiteral("EConvertError"),
                                   QStringLiteral("'%1' is not a pingback address").arg(serverURL)};
        return;
    }
    IPtr<TVeyBlogApi> client = NewXmlRpcClient();
    {
        // Held for Cancel; the other held clients stay.
        std::lock_guard guard(lock_);
        xmlRpcClient_ = IPtr<IVeyBlogApi>(client.get());
    }
    client->SetBlog(blog);
    client->SetProxy(blog.SSL, CurrentHost().Proxy);
    TVeyPostPingBackResultRec answer;
    client->PingBackPing({request.SourceURL, request.TargetURL}, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Accepted = answer.Accepted;
    result.Message = answer.Message;
}

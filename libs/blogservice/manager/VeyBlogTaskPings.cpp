// Weblog pings of ping servers: one server (task type 11), a list of
// servers with a report per server (type 16), and the weblog ping pool's
// worker; and the ping addresses of one page (type 15).
#include "Exception.h"
#include "KibLibraryGetters.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyBlogTaskOps.h"
#include "VeyHTMLParserIntf.h"

namespace VeyTaskOps {

namespace {

constexpr int32_t kHostKindPing = 10;
constexpr int32_t kPingTypeBasic = 1;
constexpr int32_t kPingTypeExtended = 2;
constexpr uint8_t kErrorReadTimeout = 7;
constexpr uint8_t kErrorConnectTimeout = 8;
// Longer addresses than this found on a page are not taken.
constexpr qsizetype kMaxPingAddress = 500;

TVeyHostRec PingServerHost(const TVeyPingHostInfoRec& server) {
    TVeyHostRec host;
    host.HostName = server.PingHostName;
    host.HostKind = kHostKindPing;
    // End point kinds count from 1 and the array from 0, so the slot is the kind minus one.
    TVeyEndPointRec& endPoint = host.EndPoints[VeyEndPointKind::Ping - 1];
    endPoint.Kind = VeyEndPointKind::Ping;
    endPoint.Path = server.PingPath;
    endPoint.Port = server.PingPort;
    endPoint.SSL = server.PingSSL != 0;
    return host;
}

}  // namespace

QString PingServerURL(const TVeyPingHostInfoRec& server) {
    const bool ssl = server.PingSSL != 0;
    QString url =
        (ssl ? QStringLiteral("https://") : QStringLiteral("http://")) + server.PingHostName;
    // The port is written unless it is the scheme's default. With SSL, 443 is left out while 8443
    // and 80 are written; without SSL, 80 is left out. The path follows as it stands, so its
    // leading slash has to come from the record.
    if (!((ssl && server.PingPort == 443) || (!ssl && server.PingPort == 80)))
        url += QLatin1Char(':') + QString::number(server.PingPort);
    return url + server.PingPath;
}

void ApplyPingTimeouts(TVeyExecutionStatusRec& status) {
    if (status.Success)
        return;
    // A read timeout becomes a success that still carries code 7 and its text. A connect timeout
    // stays a failure but loses its text, so a caller that wants the text has to take it before
    // this call.
    if (status.ErrorCode == kErrorReadTimeout)
        status.Success = true;
    else if (status.ErrorCode == kErrorConnectTimeout)
        status.ErrorMessage.clear();
}

TVeyServerPingAnswer PingServer(IVeyBlogApiMapper& mapper, const TVeyPingHostInfoRec& server,
                                const TVeyUIWeblogUpdatesPingInfoRec& info, int32_t pingType) {
    TVeyServerPingAnswer answer;
    // No address known for the server: nothing is sent, and the report
    // says why.
    if (server.PingHostName.trimmed().isEmpty()) {
        answer.Status = {
            false, 0, QStringLiteral("EVeyPingServerUnknown"),
            QStringLiteral("The ping server %1 has no address; nothing was sent to it")
                .arg(server.Name.isEmpty() ? QString::number(server.PingHostId) : server.Name)};
        return answer;
    }
    // The mapper works on one host at a time, so the host is set before each ping; the ping itself
    // is not told which server it is for.
    mapper.SetHost(PingServerHost(server));
    TVeyUIWeblogUpdatesPingResultRec result;
    mapper.WeblogUpdatesPing(info, result, pingType);
    answer.Status = result.Status;
    // Success and acceptance are separate: a server that replies but refuses gives Success true,
    // its message and Answered 0. After a failed call the reason is in Status alone.
    if (result.Status.Success) {
        answer.Message = result.Message;
        answer.Answered = result.Accepted ? 1 : 0;
    }
    return answer;
}

void ChoosePing(const TVeyPingHostInfoRec& server, int32_t& pingType, bool& full) {
    // The four choice bytes in order: basic, full, extended basic, extended
    // full; the first one set wins, none set is a basic ping.
    const struct {
        uint8_t set;
        int32_t type;
        bool full;
    } choices[] = {{server.Extended, kPingTypeBasic, false},
                   {server.Flag2, kPingTypeBasic, true},
                   {server.Flag3, kPingTypeExtended, false},
                   {server.Flag4, kPingTypeExtended, true}};
    pingType = kPingTypeBasic;
    full = false;
    // With Flag2 and Flag4 both set, the second row matches first and gives a basic ping with full
    // true.
    for (const auto& choice : choices) {
        if (choice.set != 0) {
            pingType = choice.type;
            full = choice.full;
            return;
        }
    }
}

void WeblogUpdatesPing(const TVeyTaskContext&, IVeyBlogApiMapper& mapper,
                       const TVeyTaskWeblogUpdatesPingRec& request,
                       TVeyTaskWeblogUpdatesPingCompleteRec& record) {
    record.Kind = request.Kind;
    record.Value1 = request.Value1;
    record.Value2 = request.Value2;
    record.ServerID = request.Server.PingHostId;
    record.ServerName = request.Server.Name;
    record.ServerText2 = request.Server.Text2;
    // PingServer sends nothing to a server with a blank host name, so no address is reported for
    // it either.
    record.PingURL =
        request.Server.PingHostName.trimmed().isEmpty() ? QString() : PingServerURL(request.Server);
    record.LastByte = request.LastByte;
    int32_t pingType = kPingTypeBasic;
    bool full = false;
    ChoosePing(request.Server, pingType, full);
    TVeyUIWeblogUpdatesPingInfoRec info{request.BlogName, request.BlogURL, {}, {}, request.Texts};
    if (full) {
        info.ChangesURL = request.Text3;
        info.RSSURL = request.Text4;
    }
    const TVeyServerPingAnswer answer = PingServer(mapper, request.Server, info, pingType);
    record.Header.Status = answer.Status;
    record.Message = answer.Message;
    record.Answered = answer.Answered;
}

void WeblogPing(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                const TVeyTaskWeblogPingRec& request, TVeyTaskWeblogPingCompleteRec& record,
                const std::function<void(TVeyIndividualWeblogPingCompleteRec&)>& onServer) {
    record.Byte = request.Byte;
    record.Value1 = request.Value1;
    record.Value2 = request.Value2;
    record.Trailing = request.Trailing;
    // One info serves the whole list. It has no changes or feed address, and PingServer gets type
    // 1 below, so the choice bytes that ChoosePing reads play no part here.
    const TVeyUIWeblogUpdatesPingInfoRec info{request.BlogName, request.BlogURL, {}, {}, {}};
    for (const TVeyPingHostInfoRec& server : request.Servers) {
        TVeyIndividualWeblogPingCompleteRec report;
        report.Header = request.Header;
        report.Byte = request.Byte;
        report.Value1 = request.Value1;
        report.Value2 = request.Value2;
        report.ServerID = server.PingHostId;
        report.ServerName = server.Name;
        report.ServerText2 = server.Text2;
        report.ServerURL = PingServerURL(server);
        report.Trailing = request.Trailing;
        TVeyTaskWeblogPingResultRec entry{
            report.ServerID, report.ServerName, report.ServerText2, report.ServerURL, {}, 0,
            request.Trailing};
        // The flag is read once per server so that the report, the entry and the break below
        // agree. If a stop comes during the second of four pings, that ping's outcome is recorded,
        // the third server gets an aborted report and an entry with result 0 and no message, and
        // the fourth gets neither.
        const bool stopped = task.Terminated();
        TVeyExecutionStatusRec& status = report.Header.Status;
        if (stopped) {
            MarkTaskActionAborted(report.Header);
        } else {
            try {
                const TVeyServerPingAnswer answer = PingServer(mapper, server, info, 1);
                status = answer.Status;
                if (status.Success) {
                    entry.Message = answer.Message;
                    entry.Result = answer.Answered;
                } else {
                    // The entry's text is put together before ApplyPingTimeouts, which may clear
                    // ErrorMessage or turn the status into a success.
                    entry.Message = status.ErrorClass + QStringLiteral(": ") + status.ErrorMessage;
                    ApplyPingTimeouts(status);
                }
            } catch (const std::exception& e) {
                // An exception becomes this server's failure, so the loop goes on to the next
                // server.
                entry.Message = ExceptionClassName(e) + QStringLiteral(": ") + ExceptionMessage(e);
                status = {false, 0, ExceptionClassName(e), ExceptionMessage(e)};
            }
        }
        record.Results.append(entry);
        if (onServer)
            onServer(report);
        if (stopped)
            break;
    }
}

void GetPingAutoDiscovery(const TVeyTaskContext& task, IVeyBlogApiMapper&,
                          const TJebCWSGetPingAutoDiscoveryRec& request,
                          TJebCWSGetPingAutoDiscoveryCompleteRec& record) {
    // The abort handler holds its own copy of this pointer and is registered before
    // DiscoverPingURLs starts, so that a stop during the download has something to cancel.
    IPtr<IVeyHTMLParser> parser;
    GetHTMLParser(parser);
    if (!parser)
        throw Exception(QStringLiteral("The HTML library is not available"));
    // A stop ends the page download.
    task.OnAbort([parser] { (void)parser->Cancel(); });
    DiscoverPingURLs(*parser, request.PageURL, record.Header.Status, record.PingBackURL,
                     record.TrackBackURL);
    // An over-long address is dropped whole, since a shortened one would point elsewhere; 500
    // characters still pass, 501 do not. The two addresses are checked apart, and the status is
    // left alone.
    if (record.PingBackURL.size() > kMaxPingAddress)
        record.PingBackURL.clear();
    if (record.TrackBackURL.size() > kMaxPingAddress)
        record.TrackBackURL.clear();
}

}  // namespace VeyTaskOps

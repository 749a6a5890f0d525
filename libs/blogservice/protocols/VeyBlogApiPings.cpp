// Notifications after publishing: the weblogUpdates pings, trackback and
// pingback.

#include "JebFormBody.h"
#include "VeyBlogApi.h"
#include "VeyBlogApiRead.h"

#include <QBuffer>

#include <pugixml.hpp>

using namespace VeyRpc;

namespace {

// Update services answer within seconds or not at all.
constexpr int32_t kPingConnectTimeoutMs = 3000;
constexpr int32_t kPingReadTimeoutMs = 10000;

void AddTags(IJebRpcFunction* call, const TVeyStringArray& tags) {
    if (!tags.isEmpty())
        call->AddString(tags.join(QLatin1Char('|')));
}

pugi::xml_node FirstError(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::string_view(child.name()) == "error")
            return child;
        if (const pugi::xml_node found = FirstError(child))
            return found;
    }
    return {};
}

}  // namespace

void TVeyBlogApi::ReadPingAnswer(IJebRpcResult* answer, TVeyWeblogUpdatesPingResultRec& result) {
    result.Accepted = false;
    if (answer->IsError()) {
        // A 200 without a document: the service took the ping.
        if (answer->GetValidFlag()) {
            result.Accepted = true;
            result.Message = answer->GetFaultString();
        } else {
            SetServerError(answer->GetFaultString());
        }
        return;
    }
    if (answer->IsStruct()) {
        const auto st = answer->AsStruct();
        if (Has(st.get(), "flerror")) {
            const auto flerror = Member(st.get(), "flerror");
            if (flerror->IsBoolean())
                result.Accepted = !flerror->AsBoolean();
            else if (flerror->IsInteger())
                result.Accepted = !IsPositive(flerror->AsInteger());
        }
        if (Has(st.get(), "message"))
            result.Message = Required(st.get(), "message");
    } else if (answer->IsString()) {
        result.Accepted = answer->AsString().toLower() == S("false");
    } else if (answer->IsBoolean()) {
        result.Accepted = answer->AsBoolean();
    } else if (answer->IsInteger()) {
        result.Accepted = IsPositive(answer->AsInteger());
    }
}

void TVeyBlogApi::WeblogUpdatesPing(TVeyWeblogUpdatesPingRec request,
                                    TVeyWeblogUpdatesPingResultRec& result) {
    result.Accepted = false;
    Operation([&] {
        auto call = Request("weblogUpdates.ping", {request.WeblogName, request.WeblogURL});
        if (!request.ChangesURL.isEmpty())
            call->AddString(request.ChangesURL);
        if (!request.FeedURL.isEmpty())
            call->AddString(request.FeedURL);
        AddTags(call.get(), request.Tags);
        SetNextTimeouts(kPingConnectTimeoutMs, kPingReadTimeoutMs);
        ReadPingAnswer(Execute(call.get()).get(), result);
    });
}

void TVeyBlogApi::WeblogUpdatesExtendedPing(TVeyWeblogUpdatesPingRec request,
                                            TVeyWeblogUpdatesPingResultRec& result) {
    result.Accepted = false;
    Operation([&] {
        auto call = Request("weblogUpdates.extendedPing", {request.WeblogName, request.WeblogURL,
                                                           request.ChangesURL, request.FeedURL});
        AddTags(call.get(), request.Tags);
        SetNextTimeouts(kPingConnectTimeoutMs, kPingReadTimeoutMs);
        ReadPingAnswer(Execute(call.get()).get(), result);
    });
}

void TVeyBlogApi::PostTrackBack(TVeyPostTrackBackRec request, bool& result) {
    result = false;
    Operation([&] {
        auto http = caller_.NewHTTPCaller();
        // The client's cancel stops this request too.
        http->SetCancelToken(cancelToken_);
        http->SetProxy(HttpProxy(ssl_));

        const QString excerpt = request.Excerpt.isEmpty() ? request.Title : request.Excerpt;
        // Every value is form-encoded: an "&" in the post's address would
        // otherwise cut the form.
        TJebFormBody form(65001);
        form.Add(S("url"), request.PostURL)
            .Add(S("title"), request.Title)
            .Add(S("blog_name"), request.BlogName)
            .Add(S("excerpt"), excerpt);
        QByteArray bytes = form.EncodedBytes();
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        http->SetContentType(S("application/x-www-form-urlencoded; charset=utf-8"));
        http->SetContentLength(bytes.size());
        QByteArray reply;
        if (!http->PostText(request.TrackBackURL, &stream, reply)) {
            TVeyExecutionStatusRec failure;
            http->GetLastError(failure);
            SetExecutionStatus(failure, failure.ErrorClass, failure.ErrorMessage);
            return;
        }
        const QByteArray text = QString::fromUtf8(reply).toLower().toUtf8();
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(text.constData(), text.size());
        if (!parsed) {
            SetError(S("EJebXmlRpcError"), QString::fromUtf8(parsed.description()));
            return;
        }
        const pugi::xml_node error = FirstError(doc);
        if (!error) {
            SetError(S("EJebXmlRpcError"), S("The trackback answer has no error element."));
            return;
        }
        result = ToInt(QString::fromUtf8(error.text().get())) == 0;
    });
}

void TVeyBlogApi::PingBackPing(TVeyPostPingBackRec request, TVeyPostPingBackResultRec& result) {
    result.Accepted = false;
    Operation([&] {
        auto call = Request("pingback.ping", {request.SourceURL, request.TargetURL});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        result.Message = answer->AsString();
        result.Accepted = true;
    });
}

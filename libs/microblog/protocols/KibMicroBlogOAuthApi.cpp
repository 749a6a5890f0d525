#include "KibMicroBlogOAuthApi.h"

#include "Exception.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "KibMicroBlogSettings.h"
#include "QuissetLog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr uint8_t NoAccessTokenCode = 107;
constexpr uint8_t OAuthWrongPasswordCode = 109;
constexpr int GuardLimit = 500;
constexpr TDateTime QQFirstPageTime = 36500.0;  // 1999-12-06 00:00

struct TProgramWide {
    std::mutex lock;
    TKibOpenURLEvent openURL;
    int pauseMs = 100;
};

TProgramWide& ProgramWide() {
    static TProgramWide wide;
    return wide;
}

void OpenInBrowser(const QString& url) {
    TKibOpenURLEvent handler;
    {
        const std::lock_guard guard(ProgramWide().lock);
        handler = ProgramWide().openURL;
    }
    if (handler) {
        handler(url);
        return;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QDesktopServices::openUrl(QUrl(url));
}

// The answer of a token step as form pairs, in any order.
QString TokenField(const QByteArray& answer, const QString& name) {
    const QString text = TJebLibUtils::RawToStringByEncoding(answer, 0).trimmed();
    for (const QString& pair : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals > 0 && pair.left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return TJebOAuthRequest::DecodeURL(pair.mid(equals + 1));
    }
    return {};
}

// The URL with its query in canonical pair form, the path as it stands.
QString CanonicalURL(const QString& url) {
    const qsizetype question = url.indexOf(QLatin1Char('?'));
    if (question < 0)
        return url;
    const QString query = TJebOAuthRequest::CanonicalPairs(url.mid(question + 1));
    return query.isEmpty() ? url.left(question) : url.left(question + 1) + query;
}

QString Quoted(const char* name, const QString& value) {
    return QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

}  // namespace

void TKibMicroBlogOAuthApi::SetOpenURLEvent(TKibOpenURLEvent handler) {
    const std::lock_guard guard(ProgramWide().lock);
    ProgramWide().openURL = std::move(handler);
}

void TKibMicroBlogOAuthApi::SetRequestPauseMs(int ms) {
    const std::lock_guard guard(ProgramWide().lock);
    ProgramWide().pauseMs = ms;
}

TKibMicroBlogOAuthApi::TKibMicroBlogOAuthApi() {
    requestCaller_.SetMode(1);
    headerRec_.HeaderLines = &requestLines_;
}

TKibMicroBlogOAuthApi::~TKibMicroBlogOAuthApi() {
    requestCaller_.Cancel();
}

void TKibMicroBlogOAuthApi::ResetStatus() {
    TKibMicroBlogCommonApi::ResetStatus();
    // The base has just built the proxy choice for its own wrapper.
    requestCaller_.SetProxy(Caller().Proxy());
    requestCaller_.SetOnProgress([this](int32_t& percent) { ReportProgress(percent); });
    requestLines_.clear();
    request_.Reset();
    request_.SetTimeOffset(timeOffset_);
    request_.SetSignatureMethod(TJebOAuthRequest::SigHMACSHA1);
    request_.SetSignatureInParams(false);
    request_.SetConsumerKey(GetConsumerKey());
    request_.SetConsumerSecret(GetConsumerSecret());
    requestLines_ << QStringLiteral("Connection: Keep-Alive");
    requestCount_ = 0;
}

bool TKibMicroBlogOAuthApi::IsCancelled() {
    return aborted_ || TKibMicroBlogCommonApi::IsCancelled();
}

bool TKibMicroBlogOAuthApi::Cancel() {
    aborted_ = true;
    TKibMicroBlogCommonApi::Cancel();
    requestCaller_.Cancel();
    return true;
}

// ------------------------------------------------------------ settings

QString TKibMicroBlogOAuthApi::GetConsumerKey() const {
    if (!customUserInfo_.ConsumerKey.isEmpty())
        return customUserInfo_.ConsumerKey;
    return MicroBlogServiceSettings(ServiceType()).ConsumerKey;
}

QString TKibMicroBlogOAuthApi::GetConsumerSecret() const {
    if (!customUserInfo_.ConsumerSecret.isEmpty())
        return customUserInfo_.ConsumerSecret;
    return MicroBlogServiceSettings(ServiceType()).ConsumerSecret;
}

QString TKibMicroBlogOAuthApi::GetSigningHost() const {
    const TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(ServiceType());
    switch (ServiceType()) {
        case kKibMBTwitter:
            return OperationCode() == kKibMBOpUpdateStatusWithPic ? settings.UploadHost.Host
                                                                  : settings.ApiHost.Host;
        case kKibMBFanfou:
            if ((OperationCode() == kKibMBOpPrepareLogin || OperationCode() == kKibMBOpLogin) &&
                !settings.TokenHost.Host.isEmpty())
                return settings.TokenHost.Host;
            return settings.ApiHost.Host;
        case kKibMBSina:
        case kKibMBSina2:
        case kKibMBQQ:
        case kKibMB163:
        case kKibMBSohu:
        case kKibMBPlurk:
            return settings.ApiHost.Host;
        default:
            return {};
    }
}

QString TKibMicroBlogOAuthApi::TokenEndpoint(const char* path, const char* plurkPath) const {
    if (GetSigningHost().isEmpty() && ServiceType() != kKibMBFanfou)
        return {};
    const TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(ServiceType());
    TKibMicroBlogHostRec host = settings.TokenHost;
    if (host.Host.isEmpty())
        host.Host = settings.ApiHost.Host;
    QString fullPath = QLatin1String(ServiceType() == kKibMBPlurk ? plurkPath : path);
    if (ServiceType() == kKibMBQQ)
        fullPath.replace(QLatin1String("/oauth/"), QLatin1String("/cgi-bin/"));
    return MicroBlogHostURL(host, fullPath);
}

QString TKibMicroBlogOAuthApi::GetRequestTokenURL() const {
    return TokenEndpoint("/oauth/request_token", "/OAuth/request_token");
}

QString TKibMicroBlogOAuthApi::GetAuthorizeURL() const {
    return TokenEndpoint("/oauth/authorize", "/OAuth/authorize");
}

QString TKibMicroBlogOAuthApi::GetAccessTokenURL() const {
    return TokenEndpoint("/oauth/access_token", "/OAuth/access_token");
}

// ------------------------------------------------------------ senders

void TKibMicroBlogOAuthApi::Pause() {
    int ms = 0;
    {
        const std::lock_guard guard(ProgramWide().lock);
        ms = ProgramWide().pauseMs;
    }
    // In slices, so that a cancel ends the wait at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!IsCancelled() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

QString TKibMicroBlogOAuthApi::AuthorizationLine(const QString& plurkVerifier) const {
    TJebOAuthRequest& r = const_cast<TJebOAuthRequest&>(request_);
    const QString token = TJebOAuthRequest::Encode(r.Token());
    QStringList items;
    const bool sohu = ServiceType() == kKibMBSohu;
    if (!sohu)
        items << Quoted("realm", r.Host());
    items << Quoted("oauth_nonce", r.Nonce())
          << Quoted("oauth_signature_method", r.SignatureMethod())
          << Quoted("oauth_timestamp", r.Timestamp())
          << Quoted("oauth_consumer_key", TJebOAuthRequest::Encode(r.ConsumerKey()));
    if (sohu || !token.isEmpty())
        items << Quoted("oauth_token", token);
    items << Quoted("oauth_signature", r.Signature()) << Quoted("oauth_version", r.Version());
    if (ServiceType() == kKibMBPlurk && OperationCode() == kKibMBOpLogin)
        items << Quoted("oauth_verifier", TJebOAuthRequest::Encode(plurkVerifier));
    return QStringLiteral("Authorization: OAuth ") + items.join(QLatin1Char(','));
}

void TKibMicroBlogOAuthApi::SendRequest(const QString& url, uint8_t method, QByteArray& answer,
                                        const QString& formText) {
    Pause();
    const bool plurkLogin = ServiceType() == kKibMBPlurk && OperationCode() == kKibMBOpLogin;
    // What goes out is what was signed, so that a service that normalises
    // the pairs and one that takes them as they stand agree.
    const QString sendURL = CanonicalURL(url);
    QString form = plurkLogin ? formText : TJebOAuthRequest::CanonicalPairs(formText);
    request_.ResetForRequest();
    request_.SetURL(sendURL);
    request_.SetHost(GetSigningHost());
    request_.SetHTTPMethod(method);
    request_.SetToken(oauthInfo_.Token);
    request_.SetTokenSecret(oauthInfo_.TokenSecret);
    if (ServiceType() == kKibMBQQ)
        request_.SetSignatureInParams(true);
    answer.clear();
    if (method == TJebOAuthRequest::HTTPGet) {
        requestCaller_.SetURL(request_.GetSignedURL());
        requestCaller_.SetCustomHeader(headerRec_);
        requestCaller_.GetText(answer);
        return;
    }
    if (plurkLogin)
        request_.AddParameter(QStringLiteral("oauth_verifier"), form);
    else if (!form.isEmpty())
        request_.SetBodyParams(form);
    request_.Sign();
    requestLines_ << AuthorizationLine(formText);
    if (plurkLogin)
        form.clear();
    requestCaller_.SetURL(ServiceType() == kKibMBQQ ? request_.GetSignedURL() : sendURL);
    requestCaller_.SetCustomHeader(headerRec_);
    requestCaller_.PostText(form.toUtf8(), answer);
}

void TKibMicroBlogOAuthApi::SendMultipart(const QString& url, const QString& contentType,
                                          const QString& formText, QIODevice* stream,
                                          QByteArray& answer) {
    const QString sendURL = CanonicalURL(url);
    request_.ResetForRequest();
    request_.SetURL(sendURL);
    request_.SetHost(GetSigningHost());
    request_.SetHTTPMethod(TJebOAuthRequest::HTTPPost);
    request_.SetToken(oauthInfo_.Token);
    request_.SetTokenSecret(oauthInfo_.TokenSecret);
    const QString form = TJebOAuthRequest::CanonicalPairs(formText);
    if (!form.isEmpty())
        request_.SetBodyParams(form);
    request_.Sign();
    // Twitter and Sohu take the upload header without realm; every upload
    // names the token, empty or not.
    const TJebOAuthRequest& r = request_;
    QStringList items;
    if (ServiceType() != kKibMBTwitter && ServiceType() != kKibMBSohu)
        items << Quoted("realm", r.Host());
    items << Quoted("oauth_nonce", r.Nonce())
          << Quoted("oauth_signature_method", r.SignatureMethod())
          << Quoted("oauth_timestamp", r.Timestamp())
          << Quoted("oauth_consumer_key", TJebOAuthRequest::Encode(r.ConsumerKey()))
          << Quoted("oauth_token", TJebOAuthRequest::Encode(r.Token()))
          << Quoted("oauth_signature", r.Signature()) << Quoted("oauth_version", r.Version());
    requestLines_ << QStringLiteral("Authorization: OAuth ") + items.join(QLatin1Char(','));
    requestCaller_.SetURL(ServiceType() == kKibMBQQ ? request_.GetSignedURL() : sendURL);
    requestCaller_.SetCustomHeader(headerRec_);
    answer.clear();
    requestCaller_.PostStreamAs(stream, contentType, answer);
}

void TKibMicroBlogOAuthApi::SendTokenRequest(const QString& endpoint, QByteArray& answer) {
    requestCaller_.SetURL(request_.GetSignedURL());
    requestCaller_.SetCustomHeader(headerRec_);
    answer.clear();
    if (endpoint.isEmpty())
        throw Exception(QStringLiteral("The service's token address is not configured."));
    requestCaller_.GetText(answer);
}

void TKibMicroBlogOAuthApi::RecordFailure(const std::exception& e) {
    TVeyExecutionStatusRec wire;
    requestCaller_.GetExecutionStatus(wire);
    SetExecutionStatus(wire, ExceptionClassName(e), ExceptionMessage(e));
}

// ------------------------------------------------------------ login

void TKibMicroBlogOAuthApi::PrepareLogin(TKibMicroBlogPrepareLoginResultRec& result) {
    BeginOperation(kKibMBOpPrepareLogin);
    result = {};
    QByteArray answer;
    const QString endpoint = GetRequestTokenURL();
    try {
        if (ServiceType() == kKibMBPlurk) {
            oauthInfo_ = {};
            SendRequest(endpoint, TJebOAuthRequest::HTTPPost, answer);
        } else {
            request_.SetURL(endpoint);
            request_.SetHost(GetSigningHost());
            request_.SetHTTPMethod(TJebOAuthRequest::HTTPGet);
            request_.SetToken({});
            request_.SetTokenSecret({});
            const int32_t type = ServiceType();
            if (type == kKibMBTwitter || type == kKibMBSina || type == kKibMBSina2 ||
                type == kKibMBSohu)
                request_.AddParameter(QStringLiteral("oauth_callback"), QStringLiteral("oob"));
            else if (type == kKibMBQQ)
                request_.AddParameter(QStringLiteral("oauth_callback"), QStringLiteral("null"));
            SendTokenRequest(endpoint, answer);
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
        return;
    }
    result.RequestToken = TokenField(answer, QStringLiteral("oauth_token"));
    result.RequestTokenSecret = TokenField(answer, QStringLiteral("oauth_token_secret"));
    // Without a token the page could only fail: nothing is opened.
    if (result.RequestToken.isEmpty()) {
        result = {};
        SetStatusNow(TVeyExecutionStatusRec{false, NoAccessTokenCode, {}, {}});
        return;
    }
    result.AuthorizeUrl = GetAuthorizeURL() + QStringLiteral("?oauth_token=") +
                          TJebOAuthRequest::Encode(result.RequestToken);
    OpenInBrowser(result.AuthorizeUrl);
}

void TKibMicroBlogOAuthApi::Login(const TKibMicroBlogLoginInfoRec& info,
                                  TKibMicroBlogLoginResultRec& result) {
    BeginOperation(kKibMBOpLogin);
    result = {};
    QByteArray answer;
    const QString endpoint = GetAccessTokenURL();
    try {
        if (ServiceType() == kKibMBPlurk) {
            oauthInfo_ = {info.RequestToken, info.RequestTokenSecret};
            SendRequest(endpoint, TJebOAuthRequest::HTTPPost, answer, info.Verifier);
        } else {
            request_.SetURL(endpoint);
            request_.SetHost(GetSigningHost());
            request_.SetHTTPMethod(TJebOAuthRequest::HTTPGet);
            request_.SetToken(info.RequestToken);
            request_.SetTokenSecret(info.RequestTokenSecret);
            if (!info.Verifier.isEmpty())
                request_.AddParameter(QStringLiteral("oauth_verifier"), info.Verifier);
            SendTokenRequest(endpoint, answer);
        }
        result.AccessToken = TokenField(answer, QStringLiteral("oauth_token"));
        result.AccessTokenSecret = TokenField(answer, QStringLiteral("oauth_token_secret"));
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    if (!result.AccessToken.isEmpty())
        return;
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    status.Success = false;
    status.ErrorCode = NoAccessTokenCode;
    SetStatusNow(status);
}

// ------------------------------------------------------------ statuses

void TKibMicroBlogOAuthApi::GetPublicStatus(const TJebMBMicroBlogGetPublicStatusRec& request,
                                            TJebMBMicroBlogGetPublicStatusResultRec& result) {
    BeginOperation(kKibMBOpGetPublicStatus);
    try {
        SendRequest(request.Url, TJebOAuthRequest::HTTPGet, result.RawResponse);
        // An error document is a failure, not a list.
        (void)CheckResponse(result.RawResponse);
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

template <class Request, class Result>
void TKibMicroBlogOAuthApi::ReadStatusPages(uint8_t code, const Request& request, Result& result,
                                            bool since, bool guardAfter, bool cutBeforeStop,
                                            const char* guardName) {
    BeginOperation(code);
    SetPageTime({});
    SetNextCursor({});
    requestCaller_.SetOnProgress({});
    DoProgress(10);
    const auto guard = [&] {
        if (++requestCount_ <= GuardLimit)
            return;
        // The statuses read so far stay with the failure.
        throw Exception(QStringLiteral("MicroBlog %1 Circle Count: %2")
                            .arg(QLatin1String(guardName))
                            .arg(requestCount_));
    };
    try {
        for (int page = 1; ContinueFlag() && !IsCancelled(); ++page) {
            if (!guardAfter)
                guard();
            QString url;
            if (ServiceType() == kKibMBQQ) {
                if (PageTime().isEmpty())
                    SetPageTime(TJebLibUtils::DateTimeToUnixStr(
                        request.SinceDate > 0 ? request.SinceDate : QQFirstPageTime));
                const QString lastId = page == 1 || result.Statuses.empty()
                                           ? QStringLiteral("0")
                                           : result.Statuses.back().Id;
                url = FillPlaceholders(request.Url,
                                       code == kKibMBOpGetFriendsStatus
                                           ? QStringList{QStringLiteral("2"), PageTime()}
                                           : QStringList{QStringLiteral("2"), PageTime(), lastId});
            } else if (ServiceType() == kKibMB163) {
                if (!BuildCursorURL(request.Url, NextCursor(), url))
                    break;
            } else if (ServiceType() == kKibMBPlurk) {
                url = request.Url;
                if (request.SinceDate != 0)
                    url += QStringLiteral("&offset=") +
                           TJebLibUtils::URLEncode(FormatPlurkTime(request.SinceDate), true);
            } else if (!BuildPagedURL(request.Url, page, url, PageTime())) {
                break;
            }
            SendRequest(url, TJebOAuthRequest::HTTPGet, result.RawResponse);
            if (guardAfter)
                guard();
            ReportPageProgress(page);
            if (!CheckResponse(result.RawResponse))
                break;
            bool goOn = false;
            if (AnswerFormat() == kKibMBFormatXml) {
                goOn = since ? AppendXmlStatusesSince(XmlRoot(), result.Statuses, request.SinceDate)
                             : AppendXmlStatuses(request.SinceId, XmlRoot(), result.Statuses);
            } else {
                const bool more =
                    since ? AppendJsonStatusesSince(JsonRoot(), result.Statuses, request.SinceDate)
                          : AppendJsonStatuses(request.SinceId, JsonRoot(), result.Statuses);
                if (ServiceType() == kKibMB163 || ServiceType() == kKibMBSohu)
                    goOn = more && !NextCursor().isEmpty() && request.SinceId.isEmpty();
            }
            const bool full = request.MaxCount > 0 &&
                              std::cmp_greater_equal(result.Statuses.size(), request.MaxCount);
            if (full && cutBeforeStop) {
                result.Statuses.resize(request.MaxCount);
                break;
            }
            if (!goOn)
                break;
            if (full) {
                result.Statuses.resize(request.MaxCount);
                break;
            }
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    DoProgress(100);
}

void TKibMicroBlogOAuthApi::GetUserStatus(const TJebMBMicroBlogGetUserStatusRec& request,
                                          TJebMBMicroBlogGetUserStatusResultRec& result) {
    ReadStatusPages(kKibMBOpGetUserStatus, request, result, ServiceType() == kKibMBQQ, true, true,
                    "GetUserStatus");
}

void TKibMicroBlogOAuthApi::GetFriendsStatus(const TJebMBMicroBlogGetFriendsStatusRec& request,
                                             TJebMBMicroBlogGetFriendsStatusResultRec& result) {
    ReadStatusPages(kKibMBOpGetFriendsStatus, request, result, true, false, false,
                    "GetFriendsStatus");
}

void TKibMicroBlogOAuthApi::GetFavorites(const TJebMBMicroBlogGetFavoritesRec& request,
                                         TJebMBMicroBlogGetFavoritesResultRec& result) {
    ReadStatusPages(kKibMBOpGetFavorites, request, result, false, false, false, "GetFavorites");
}

void TKibMicroBlogOAuthApi::GetReplies(const TJebMBMicroBlogGetRepliesRec& request,
                                       TJebMBMicroBlogGetRepliesResultRec& result) {
    ReadStatusPages(kKibMBOpGetReplies, request, result, ServiceType() == kKibMBQQ, false, false,
                    "GetReplies");
}

void TKibMicroBlogOAuthApi::GetSpecUserStatus(const TJebMBMicroBlogGetSpecUserStatusRec& request,
                                              TJebMBMicroBlogGetSpecUserStatusResultRec& result) {
    ReadStatusPages(kKibMBOpGetSpecUserStatus, request, result, false, false, false,
                    "GetSpecUserStatus");
}

void TKibMicroBlogOAuthApi::GetRetweetedStatus(const TJebMBMicroBlogGetRetweetedStatusRec& request,
                                               TJebMBMicroBlogGetRetweetedStatusResultRec& result) {
    ReadStatusPages(kKibMBOpGetRetweetedStatus, request, result, false, false, true,
                    "GetRetweetedStatus");
}

void TKibMicroBlogOAuthApi::GetSpecUserRetweetedStatus(
    const TJebMBMicroBlogGetSpecUserRetweetedStatusRec& request,
    TJebMBMicroBlogGetSpecUserRetweetedStatusResultRec& result) {
    ReadStatusPages(kKibMBOpGetSpecUserRetweetedStatus, request, result, false, false, false,
                    "GetSpecUserRetweetedStatus");
}

void TKibMicroBlogOAuthApi::Search(const TJebMBMicroBlogSearchRec& request, QByteArray& answer) {
    BeginOperation(kKibMBOpSearch);
    requestCaller_.SetOnProgress({});
    DoProgress(10);
    try {
        for (int page = 1; ContinueFlag() && !IsCancelled(); ++page) {
            if (++requestCount_ > GuardLimit)
                throw Exception(
                    QStringLiteral("MicroBlog Search Circle Count: %1").arg(requestCount_));
            QString url;
            if (!FormatPageURL(request.Url, page, url))
                break;
            SendRequest(url, TJebOAuthRequest::HTTPGet, answer);
            ReportPageProgress(page);
            if (!CheckResponse(answer))
                break;
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    DoProgress(100);
}

void TKibMicroBlogOAuthApi::VerifyCredentials(const TJebMBMicroBlogVerifyCredentialsRec& request,
                                              TJebMBMicroBlogVerifyCredentialsResultRec& result) {
    BeginOperation(kKibMBOpVerifyCredentials);
    result.Verified = false;
    try {
        SendRequest(request.Url, TJebOAuthRequest::HTTPGet, result.RawResponse);
        if (!CheckResponse(result.RawResponse))
            return;
        if (AnswerFormat() == kKibMBFormatJson)
            ParseJsonExtendedUser(JsonRoot(), result.Profile);
        else
            ParseXmlExtendedUser(ServiceType() == kKibMBQQ ? XmlRoot().child("data") : XmlRoot(),
                                 result.Profile);
        // A profile, or a service that answers the check with a bare "true".
        const QString root = AnswerFormat() == kKibMBFormatJson
                                 ? DecodeResponse(result.RawResponse)
                                 : QString::fromUtf8(XmlRoot().child_value()).trimmed();
        result.Verified = !result.Profile.User.Id.isEmpty() ||
                          root.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    } catch (const std::exception& e) {
        TVeyExecutionStatusRec wire;
        requestCaller_.GetExecutionStatus(wire);
        const int http = HttpStatusOf(wire);
        if (http == 403)
            return;  // the account exists but may not use the API: not verified, no failure
        if (http == 401 && !IsAbortedStatus()) {
            SetStatusNow(TVeyExecutionStatusRec{false, OAuthWrongPasswordCode, {}, {}});
            return;
        }
        RecordFailure(e);
    }
}

void TKibMicroBlogOAuthApi::ReadUserPages(uint8_t code, const TJebMBMicroBlogUserListRec& request,
                                          TJebMBMicroBlogUserListResultRec& result) {
    BeginOperation(code);
    requestCaller_.SetOnProgress({});
    DoProgress(10);
    QString cursor;
    const int32_t type = ServiceType();
    const bool byOffset = type == kKibMBQQ || type == kKibMBPlurk;
    try {
        for (int page = 0; ContinueFlag() && !IsCancelled(); ++page) {
            if (++requestCount_ > GuardLimit)
                throw Exception(QStringLiteral("MicroBlog %1 Circle Count: %2")
                                    .arg(code == kKibMBOpGetFriends ? QLatin1String("GetFriends")
                                                                    : QLatin1String("GetFollowers"))
                                    .arg(requestCount_));
            QString url;
            bool ok = false;
            if (type == kKibMBTwitter || type == kKibMBSina || type == kKibMBSina2) {
                if (page == 0)
                    cursor = QStringLiteral("-1");
                const bool twitter = type == kKibMBTwitter;
                ok = twitter ? FormatIdIfPresent(request.Url, cursor, url)
                             : FormatIdUnlessZero(request.Url, cursor, url);
                cursor = twitter ? QString() : QStringLiteral("0");
            } else if (byOffset) {
                ok = FormatPageURL(request.Url, 30 * page, url);
            } else {
                if (type == kKibMBSohu && page == 0)
                    cursor = QStringLiteral("-1");
                ok = BuildCursorURL(request.Url, cursor, url);
                if (ok && type == kKibMB163)
                    cursor = QStringLiteral("-1");
            }
            if (!ok)
                break;
            SendRequest(url, TJebOAuthRequest::HTTPGet, result.RawResponse);
            ReportPageProgress(page + 1);
            if (!CheckResponse(result.RawResponse)) {
                // QQ ends a list with a refused page after a short one.
                if (type == kKibMBQQ && result.Users.size() % 30 != 0 &&
                    !(code == kKibMBOpGetFollowers &&
                      DecodeResponse(result.RawResponse).contains(QLatin1String("sign")))) {
                    TVeyExecutionStatusRec status;
                    GetExecutionStatus(status);
                    status.Success = true;
                    SetStatusNow(status);
                }
                break;
            }
            bool more = false;
            if (AnswerFormat() == kKibMBFormatXml) {
                if (type != kKibMBQQ)
                    XmlValue(XmlRoot(), QStringLiteral("next_cursor"), cursor);
                more = AppendXmlUsers(XmlRoot(), result.Users);
            } else {
                if (type == kKibMB163)
                    JsonValue(JsonRoot(), QStringLiteral("next_cursor"), cursor);
                else if (type == kKibMBSohu)
                    JsonValue(JsonRoot(), QStringLiteral("cursor_id"), cursor);
                const bool inUsers =
                    type == kKibMB163 || (type == kKibMBSohu && code == kKibMBOpGetFriends);
                more = AppendJsonUsers(
                    inUsers ? JsonChild(JsonRoot(), QStringLiteral("users")) : JsonRoot(),
                    result.Users);
            }
            if (!more)
                break;
            if (request.MaxCount > 0 &&
                std::cmp_greater_equal(result.Users.size(), request.MaxCount)) {
                result.Users.resize(request.MaxCount);
                break;
            }
            if (byOffset && result.Users.size() % 30 != 0)
                break;
            Pause();
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    DoProgress(100);
}

void TKibMicroBlogOAuthApi::GetFriends(const TJebMBMicroBlogGetFriendsRec& request,
                                       TJebMBMicroBlogGetFriendsResultRec& result) {
    ReadUserPages(kKibMBOpGetFriends, request, result);
}

void TKibMicroBlogOAuthApi::GetFollowers(const TJebMBMicroBlogGetFollowersRec& request,
                                         TJebMBMicroBlogGetFollowersResultRec& result) {
    ReadUserPages(kKibMBOpGetFollowers, request, result);
}

// ------------------------------------------------------------ messages

void TKibMicroBlogOAuthApi::SendDirectMessage(const TJebMBMicroBlogDirectMessagessRec& request,
                                              TJebMBMicroBlogDirectMessagesResultRec& result) {
    BeginOperation(kKibMBOpSendDirectMessage);
    const auto enc = [](const QString& text) { return TJebOAuthRequest::Encode(text); };
    const QString to = enc(request.Recipient);
    const QString text = enc(request.Text);
    QString form;
    switch (ServiceType()) {
        case kKibMBTwitter:
        case kKibMBFanfou:
            form = request.BodyPrefix + QStringLiteral("user=") + to + QStringLiteral("&text=") +
                   text +
                   (request.InReplyToId.isEmpty()
                        ? QString()
                        : QStringLiteral("&in_reply_to_id=") + enc(request.InReplyToId));
            break;
        case kKibMBQQ:
            form = QStringLiteral("format=xml&content=") + text +
                   QStringLiteral("&clientip=127.0.0.1&jing=&wei=&name=") + to;
            break;
        case kKibMB163:
        case kKibMBSohu:
            form = QStringLiteral("user=") + to + QStringLiteral("&text=") + text;
            break;
        case kKibMBPlurk:
            form = QStringLiteral("content=") + text +
                   QStringLiteral("&qualifier=%3A&limited_to=") +
                   enc(u'[' + request.Recipient + u']') + QStringLiteral("&lang=en");
            break;
        default:
            break;
    }
    try {
        SendRequest(request.Url, TJebOAuthRequest::HTTPPost, result.RawResponse, form);
        if (CheckResponse(result.RawResponse)) {
            if (AnswerFormat() == kKibMBFormatJson)
                ParseJsonDirectMessage(JsonRoot(), result.Message);
            else
                ParseXmlDirectMessage(
                    ServiceType() == kKibMBQQ ? XmlRoot().child("data") : XmlRoot(),
                    result.Message);
        }
        if (ServiceType() == kKibMBSohu && result.RawResponse.isEmpty())
            SetServerError(QStringLiteral("发送对象必须是自己的粉丝"));
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

void TKibMicroBlogOAuthApi::GetDirectMessages(const TJebMBMicroBlogGetDirectMessagesRec& request,
                                              TJebMBMicroBlogGetDirectMessagesResultRec& result) {
    BeginOperation(kKibMBOpGetDirectMessages);
    SetPageTime({});
    requestCaller_.SetOnProgress({});
    DoProgress(10);
    QString cursor;
    qsizetype seen = 0;
    try {
        for (int page = 1; ContinueFlag() && !IsCancelled(); ++page) {
            if (++requestCount_ > GuardLimit)
                throw Exception(QStringLiteral("MicroBlog GetDirectMessages Circle Count: %1")
                                    .arg(requestCount_));
            QString url;
            if (ServiceType() == kKibMBQQ) {
                if (page == 1)
                    url = FillPlaceholders(request.Url, {QStringLiteral("0"), QStringLiteral("0"),
                                                         QStringLiteral("0")});
                else if (result.Messages.empty() || PageTime().isEmpty())
                    break;
                else
                    url = FillPlaceholders(
                        request.Url, {QStringLiteral("1"), PageTime(), result.Messages.back().Id});
            } else if (ServiceType() == kKibMB163) {
                if (!BuildCursorURL(request.Url, cursor, url))
                    break;
            } else if (ServiceType() == kKibMBPlurk) {
                url = request.Url;
                if (request.SinceDate != 0)
                    url += QStringLiteral("&offset=") +
                           TJebLibUtils::URLEncode(FormatPlurkTime(request.SinceDate), true);
            } else if (!BuildPagedURL(request.Url, page, url, PageTime())) {
                break;
            }
            SendRequest(url, TJebOAuthRequest::HTTPGet, result.RawResponse);
            ReportPageProgress(page);
            if (!CheckResponse(result.RawResponse))
                break;
            bool goOn = false;
            if (AnswerFormat() == kKibMBFormatXml) {
                goOn = AppendXmlDirectMessagesSince(XmlRoot(), result.Messages, request.SinceDate);
            } else {
                const bool more =
                    AppendJsonDirectMessagesSince(JsonRoot(), result.Messages, request.SinceDate);
                if ((ServiceType() == kKibMB163 || ServiceType() == kKibMBSohu) &&
                    result.Messages.size() > seen) {
                    seen = result.Messages.size();
                    cursor = result.Messages.back().Id;
                    goOn = more;
                }
            }
            if (!goOn)
                break;
            if (request.MaxCount > 0 &&
                std::cmp_greater_equal(result.Messages.size(), request.MaxCount)) {
                result.Messages.resize(request.MaxCount);
                break;
            }
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    DoProgress(100);
}

// ------------------------------------------------------------ publishing

void TKibMicroBlogOAuthApi::UpdateStatusWithPic(
    const TJebMBMicroBlogUpdateStatusWithPicRec& request,
    TJebMBMicroBlogUpdateStatusWithPicResultRec& result) {
    BeginOperation(kKibMBOpUpdateStatusWithPic);
    const auto enc = [](const QString& text) { return TJebOAuthRequest::Encode(text); };
    try {
        QFile picture(request.PictureFile);
        if (!picture.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                                .arg(request.PictureFile, picture.errorString()),
                            QStringLiteral("EFOpenError"));
        TJebMultiPartFormDataStream stream;
        stream.SetUTF8(true);
        stream.open(QIODevice::ReadWrite);
        QString form;
        QString fileField = QStringLiteral("pic");
        switch (ServiceType()) {
            case kKibMBTwitter:
                stream.AddFormField(QStringLiteral("status"), request.Status);
                if (!request.InReplyToStatusId.isEmpty())
                    stream.AddFormField(QStringLiteral("in_reply_to_status_id"),
                                        request.InReplyToStatusId);
                fileField = QStringLiteral("media[]");
                break;
            case kKibMBFanfou:
                if (!request.Status.isEmpty())
                    stream.AddFormField(QStringLiteral("status"), request.Status);
                if (!request.Source.isEmpty())
                    stream.AddFormField(QStringLiteral("source"), request.Source);
                fileField = QStringLiteral("photo");
                break;
            case kKibMBQQ:
                for (const auto& [name, value] :
                     {std::pair{"format", QStringLiteral("xml")},
                      std::pair{"content", request.Status},
                      std::pair{"clientip", QStringLiteral("127.0.0.1")},
                      std::pair{"jing", QString()}, std::pair{"wei", QString()}})
                    stream.AddFormField(QLatin1String(name), value);
                form = QStringLiteral("format=xml&content=") + enc(request.Status) +
                       QStringLiteral("&clientip=127.0.0.1&jing=&wei=");
                break;
            case kKibMB163:
                break;
            case kKibMBSohu:
                // The part carries its pair's encoding, so it reads as signed.
                stream.AddFormField(QStringLiteral("status"), enc(request.Status));
                form = QStringLiteral("status=") + enc(request.Status);
                break;
            default:
                stream.AddFormField(QStringLiteral("status"), request.Status);
                break;
        }
        stream.AddFile(fileField, request.PictureName, &picture, request.PictureType);
        stream.Finish();
        SendMultipart(request.Url, stream.ContentType(), form, &stream, result.RawResponse);
        if (!CheckResponse(result.RawResponse))
            return;
        if (ServiceType() == kKibMB163) {
            QString picURL;
            JsonValue(JsonRoot(), QStringLiteral("upload_image_url"), picURL);
            ResetStatus();
            const QString update = MicroBlogHostURL(MicroBlogServiceSettings(kKibMB163).ApiHost,
                                                    QStringLiteral("/statuses/update.json"));
            SendRequest(update, TJebOAuthRequest::HTTPPost, result.RawResponse,
                        QStringLiteral("status=") + enc(request.Status + picURL));
            if (CheckResponse(result.RawResponse))
                ParseJsonStatus(JsonRoot(), result.Status);
            return;
        }
        ParseOneStatus(result.Status);
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

void TKibMicroBlogOAuthApi::ParseOneStatus(TJebMBMicroBlogStatusRec& status) {
    if (AnswerFormat() == kKibMBFormatJson)
        ParseJsonStatus(JsonRoot(), status);
    else if (ServiceType() == kKibMBQQ)
        ParseXmlStatus(XmlRoot().child("data"), status);
    else
        ParseXmlStatus(XmlRoot(), status);
}

void TKibMicroBlogOAuthApi::ShowStatus(const TJebMBMicroBlogShowStatusRec& request,
                                       TJebMBMicroBlogShowStatusResultRec& result) {
    BeginOperation(kKibMBOpShowStatus);
    try {
        SendRequest(request.Url, TJebOAuthRequest::HTTPGet, result.RawResponse);
        if (CheckResponse(result.RawResponse))
            ParseOneStatus(result.Status);
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

void TKibMicroBlogOAuthApi::DestroyStatus(const TJebMBMicroBlogDestroyStatusRec& request,
                                          TJebMBMicroBlogDestroyStatusResultRec& result) {
    BeginOperation(kKibMBOpDestroyStatus);
    result.Done = false;
    try {
        const QString form = ServiceType() == kKibMBQQ ? QStringLiteral("format=xml&id=") +
                                                             TJebOAuthRequest::Encode(request.Id)
                                                       : QString();
        SendRequest(request.Url, TJebOAuthRequest::HTTPPost, result.RawResponse, form);
        if (!CheckResponse(result.RawResponse))
            return;
        if (ServiceType() == kKibMBQQ) {
            result.Done = true;
        } else if (ServiceType() == kKibMBPlurk) {
            QString text;
            JsonValue(JsonRoot(), QStringLiteral("success_text"), text);
            result.Done = text == QLatin1String("ok");
        } else {
            ParseOneStatus(result.Status);
            result.Done = true;
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

QString TKibMicroBlogOAuthApi::UpdateStatusBody(const TJebMBMicroBlogUpdateStatusRec& r) const {
    const auto enc = [](const QString& text) { return TJebOAuthRequest::Encode(text); };
    const QString& reply = r.InReplyToStatusId;
    const QString& repost = r.RepostStatusId;
    const QString status = enc(r.Status);
    switch (ServiceType()) {
        case kKibMBTwitter:
            if (!repost.isEmpty())
                return {};
            return r.BodyPrefix +
                   (reply.isEmpty()
                        ? QString()
                        : QStringLiteral("in_reply_to_status_id=") + enc(reply) + u'&') +
                   QStringLiteral("status=") + status;
        case kKibMBFanfou: {
            QString part;
            if (!reply.isEmpty())
                part = QStringLiteral("in_reply_to_status_id=") + enc(reply) + u'&';
            else if (!repost.isEmpty())
                part = QStringLiteral("repost_status_id=") + enc(repost) + u'&';
            return r.BodyPrefix + part + QStringLiteral("status=") + status;
        }
        case kKibMBSina:
        case kKibMBSina2:
            if (!reply.isEmpty())
                return r.BodyPrefix + QStringLiteral("id=") + enc(reply) +
                       QStringLiteral("&comment=") + status +
                       (r.CommentId.isEmpty() ? QString()
                                              : QStringLiteral("&cid=") + enc(r.CommentId));
            if (!repost.isEmpty())
                return r.BodyPrefix + QStringLiteral("id=") + enc(repost) +
                       (r.Status.isEmpty() ? QString() : QStringLiteral("&status=") + status);
            return r.BodyPrefix + QStringLiteral("status=") + status;
        case kKibMBQQ: {
            const QString id = reply.isEmpty() ? repost : reply;
            return QStringLiteral("format=xml&content=") + status +
                   QStringLiteral("&clientip=127.0.0.1&jing=&wei=&syncflag=0") +
                   (id.isEmpty() ? QString() : QStringLiteral("&reid=") + enc(id));
        }
        case kKibMB163:
        case kKibMBSohu: {
            const char* replyName = ServiceType() == kKibMBSohu ? "&comment=" : "&status=";
            if (!reply.isEmpty())
                return QStringLiteral("id=") + enc(reply) + QLatin1String(replyName) + status;
            if (!repost.isEmpty())
                return QStringLiteral("id=") + enc(repost) +
                       (r.Status.isEmpty() ? QString() : QStringLiteral("&status=") + status);
            return QStringLiteral("status=") + status;
        }
        case kKibMBPlurk:
            if (!reply.isEmpty())
                return QStringLiteral("plurk_id=") + enc(reply) + QStringLiteral("&content=") +
                       status + QStringLiteral("&qualifier=%3A");
            return QStringLiteral("content=") + status + QStringLiteral("&qualifier=%3A&lang=en");
        default:
            return {};
    }
}

void TKibMicroBlogOAuthApi::UpdateStatus(const TJebMBMicroBlogUpdateStatusRec& request,
                                         TJebMBMicroBlogUpdateStatusResultRec& result) {
    BeginOperation(kKibMBOpUpdateStatus);
    try {
        SendRequest(request.Url, TJebOAuthRequest::HTTPPost, result.RawResponse,
                    UpdateStatusBody(request));
        if (CheckResponse(result.RawResponse))
            ParseOneStatus(result.Status);
        if (ServiceType() == kKibMBFanfou && result.RawResponse.isEmpty())
            SetServerError(QStringLiteral("请勿发重复信息！"));
        else if ((ServiceType() == kKibMBSina || ServiceType() == kKibMBSina2) &&
                 result.Status.Text == QStringLiteral("此微博已被删除。"))
            SetServerError(result.Status.Text);
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

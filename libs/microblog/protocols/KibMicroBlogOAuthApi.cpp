#include "KibMicroBlogOAuthApi.h"

#include "Exception.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "KibMicroBlogSettings.h"
#include "QuissetLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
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
// Published, but hidden by the service for sensitive words.
constexpr uint8_t HiddenCode = 100;

QString HiddenMessage() {
    return QStringLiteral("信息发布成功，但是由于信息有敏感词，所以信息无法公开：%1");
}

struct TProgramWide {
    std::mutex lock;
    TKibOpenURLEvent openURL;
    int pauseMs = 100;
    int rereadMs = 1000;
};

TProgramWide& ProgramWide() {
    static TProgramWide wide;
    return wide;
}

// Only a host that asks is told: this runs on a task thread, and the
// account wizard opens the page itself, once, on the UI thread.
void OpenInBrowser(const QString& url) {
    TKibOpenURLEvent handler;
    {
        const std::lock_guard guard(ProgramWide().lock);
        handler = ProgramWide().openURL;
    }
    if (handler)
        handler(url);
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

// The url with the pairs as its query; the sender puts it in canonical
// form, so the escaping here is only the form's.
QString WithQuery(const QString& url, const TJebFormBody& query) {
    return query.AppendTo(url);
}

// Plurk's offset follows the cell's query with '&', whatever the cell holds.
QString PlurkOffset(const QString& time) {
    return u'&' + TJebFormBody(65001, TJebFormEscape::Percent).Add("offset", time).Encoded();
}

// QQ's pairs before every text it takes.
TJebFormBody QQForm(const QString& content) {
    TJebFormBody form;
    form.Add("format", "xml").Add("content", content).Add("clientip", "127.0.0.1");
    form.Add("jing", "").Add("wei", "");
    return form;
}

// QQ names the object of an action after its format choice.
TJebFormBody QQPair(const char* name, const QString& value) {
    TJebFormBody form;
    form.Add("format", "xml").Add(QLatin1String(name), value);
    return form;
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

void TKibMicroBlogOAuthApi::SetRereadPauseMs(int ms) {
    const std::lock_guard guard(ProgramWide().lock);
    ProgramWide().rereadMs = ms;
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
    switch (Dialect()) {
        case TKibMBDialect::Twitter:
            return OperationCode() == kKibMBOpUpdateStatusWithPic ? settings.UploadHost.Host
                                                                  : settings.ApiHost.Host;
        case TKibMBDialect::Fanfou:
            if ((OperationCode() == kKibMBOpPrepareLogin || OperationCode() == kKibMBOpLogin) &&
                !settings.TokenHost.Host.isEmpty())
                return settings.TokenHost.Host;
            return settings.ApiHost.Host;
        case TKibMBDialect::Sina:
        case TKibMBDialect::QQ:
        case TKibMBDialect::NetEase:
        case TKibMBDialect::Sohu:
        case TKibMBDialect::Plurk:
            return settings.ApiHost.Host;
        default:
            return {};
    }
}

QString TKibMicroBlogOAuthApi::TokenEndpoint(const char* path, const char* plurkPath) const {
    if (GetSigningHost().isEmpty() && Dialect() != TKibMBDialect::Fanfou)
        return {};
    const TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(ServiceType());
    TKibMicroBlogHostRec host = settings.TokenHost;
    if (host.Host.isEmpty())
        host.Host = settings.ApiHost.Host;
    if (host.Scheme.isEmpty())
        host.Scheme = settings.ApiHost.Scheme;
    QString fullPath = QLatin1String(Dialect() == TKibMBDialect::Plurk ? plurkPath : path);
    if (Dialect() == TKibMBDialect::QQ)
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
    Wait(ms);
}

void TKibMicroBlogOAuthApi::Wait(int ms) {
    // In slices, so that a cancel ends the wait at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!IsCancelled() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

QString TKibMicroBlogOAuthApi::AuthorizationLine(const QString& plurkVerifier) const {
    TJebOAuthRequest& r = const_cast<TJebOAuthRequest&>(request_);
    const QString token = TJebOAuthRequest::Encode(r.Token());
    QStringList items;
    const bool sohu = Dialect() == TKibMBDialect::Sohu;
    if (!sohu)
        items << Quoted("realm", r.Host());
    items << Quoted("oauth_nonce", r.Nonce())
          << Quoted("oauth_signature_method", r.SignatureMethod())
          << Quoted("oauth_timestamp", r.Timestamp())
          << Quoted("oauth_consumer_key", TJebOAuthRequest::Encode(r.ConsumerKey()));
    if (sohu || !token.isEmpty())
        items << Quoted("oauth_token", token);
    items << Quoted("oauth_signature", r.Signature()) << Quoted("oauth_version", r.Version());
    if (Dialect() == TKibMBDialect::Plurk && OperationCode() == kKibMBOpLogin)
        items << Quoted("oauth_verifier", TJebOAuthRequest::Encode(plurkVerifier));
    return QStringLiteral("Authorization: OAuth ") + items.join(QLatin1Char(','));
}

void TKibMicroBlogOAuthApi::SendRequest(const QString& url, TJebHttpMethod method,
                                        QByteArray& answer, const TJebFormBody& form) {
    Pause();
    const bool plurkLogin = Dialect() == TKibMBDialect::Plurk && OperationCode() == kKibMBOpLogin;
    // What goes out is what was signed, so that a service that normalises
    // the pairs and one that takes them as they stand agree.
    const QString sendURL = CanonicalURL(url);
    // Plurk's login signs its verifier as an OAuth parameter and sends no body.
    const QString verifier = plurkLogin && !form.IsEmpty() ? form.Pairs().front().Value : QString();
    request_.ResetForRequest();
    request_.SetURL(sendURL);
    request_.SetHost(GetSigningHost());
    request_.SetHTTPMethod(method);
    request_.SetToken(oauthInfo_.Token);
    request_.SetTokenSecret(oauthInfo_.TokenSecret);
    if (Dialect() == TKibMBDialect::QQ)
        request_.SetSignatureInParams(true);
    answer.clear();
    if (method == TJebHttpMethod::Get) {
        requestCaller_.SetURL(request_.GetSignedURL());
        requestCaller_.SetCustomHeader(headerRec_);
        requestCaller_.GetText(answer);
        return;
    }
    // An empty verifier is not signed; the header still carries its item.
    if (!verifier.isEmpty())
        request_.AddParameter(QStringLiteral("oauth_verifier"), verifier);
    else if (!plurkLogin)
        request_.SetBody(form);
    request_.Sign();
    requestLines_ << AuthorizationLine(verifier);
    requestCaller_.SetURL(Dialect() == TKibMBDialect::QQ ? request_.GetSignedURL() : sendURL);
    requestCaller_.SetCustomHeader(headerRec_);
    requestCaller_.PostText(request_.BodyText().toUtf8(), answer);
}

void TKibMicroBlogOAuthApi::SendMultipart(const QString& url, const QString& contentType,
                                          const TJebFormBody& form, QIODevice* stream,
                                          QByteArray& answer) {
    const QString sendURL = CanonicalURL(url);
    request_.ResetForRequest();
    request_.SetURL(sendURL);
    request_.SetHost(GetSigningHost());
    request_.SetHTTPMethod(TJebHttpMethod::Post);
    request_.SetToken(oauthInfo_.Token);
    request_.SetTokenSecret(oauthInfo_.TokenSecret);
    request_.SetBody(form);
    request_.Sign();
    // Twitter and Sohu take the upload header without realm; every upload
    // names the token, empty or not.
    const TJebOAuthRequest& r = request_;
    QStringList items;
    if (Dialect() != TKibMBDialect::Twitter && Dialect() != TKibMBDialect::Sohu)
        items << Quoted("realm", r.Host());
    items << Quoted("oauth_nonce", r.Nonce())
          << Quoted("oauth_signature_method", r.SignatureMethod())
          << Quoted("oauth_timestamp", r.Timestamp())
          << Quoted("oauth_consumer_key", TJebOAuthRequest::Encode(r.ConsumerKey()))
          << Quoted("oauth_token", TJebOAuthRequest::Encode(r.Token()))
          << Quoted("oauth_signature", r.Signature()) << Quoted("oauth_version", r.Version());
    requestLines_ << QStringLiteral("Authorization: OAuth ") + items.join(QLatin1Char(','));
    requestCaller_.SetURL(Dialect() == TKibMBDialect::QQ ? request_.GetSignedURL() : sendURL);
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
        if (Dialect() == TKibMBDialect::Plurk) {
            oauthInfo_ = {};
            SendRequest(endpoint, TJebHttpMethod::Post, answer);
        } else {
            request_.SetURL(endpoint);
            request_.SetHost(GetSigningHost());
            request_.SetHTTPMethod(TJebHttpMethod::Get);
            request_.SetToken({});
            request_.SetTokenSecret({});
            if (Dialect() == TKibMBDialect::Twitter || Dialect() == TKibMBDialect::Sina ||
                Dialect() == TKibMBDialect::Sohu)
                request_.AddParameter(QStringLiteral("oauth_callback"), QStringLiteral("oob"));
            else if (Dialect() == TKibMBDialect::QQ)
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
        if (IsAbortedStatus())
            return;
        SetStatusNow(TVeyExecutionStatusRec{false, NoAccessTokenCode, {}, {}});
        return;
    }
    result.AuthorizeUrl =
        GetAuthorizeURL() + u'?' +
        TJebOAuthRequest::FormText(TJebFormBody().Add("oauth_token", result.RequestToken));
    OpenInBrowser(result.AuthorizeUrl);
}

void TKibMicroBlogOAuthApi::Login(const TKibMicroBlogLoginInfoRec& info,
                                  TKibMicroBlogLoginResultRec& result) {
    BeginOperation(kKibMBOpLogin);
    result = {};
    QByteArray answer;
    const QString endpoint = GetAccessTokenURL();
    try {
        if (Dialect() == TKibMBDialect::Plurk) {
            oauthInfo_ = {info.RequestToken, info.RequestTokenSecret};
            SendRequest(endpoint, TJebHttpMethod::Post, answer,
                        TJebFormBody().Add("oauth_verifier", info.Verifier));
        } else {
            request_.SetURL(endpoint);
            request_.SetHost(GetSigningHost());
            request_.SetHTTPMethod(TJebHttpMethod::Get);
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
    if (!result.AccessToken.isEmpty() || IsAbortedStatus())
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
        SendRequest(request.Url, TJebHttpMethod::Get, result.RawResponse);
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
            if (Dialect() == TKibMBDialect::QQ) {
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
            } else if (Dialect() == TKibMBDialect::NetEase) {
                if (!BuildCursorURL(request.Url, NextCursor(), url))
                    break;
            } else if (Dialect() == TKibMBDialect::Plurk) {
                url = request.Url;
                if (request.SinceDate != 0)
                    url += PlurkOffset(FormatPlurkTime(request.SinceDate));
            } else if (!BuildPagedURL(request.Url, page, url, PageTime())) {
                break;
            }
            SendRequest(url, TJebHttpMethod::Get, result.RawResponse);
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
                if (Dialect() == TKibMBDialect::NetEase || Dialect() == TKibMBDialect::Sohu)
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
    ReadStatusPages(kKibMBOpGetUserStatus, request, result, Dialect() == TKibMBDialect::QQ, true,
                    true, "GetUserStatus");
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
    ReadStatusPages(kKibMBOpGetReplies, request, result, Dialect() == TKibMBDialect::QQ, false,
                    false, "GetReplies");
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
            SendRequest(url, TJebHttpMethod::Get, answer);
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
        SendRequest(request.Url, TJebHttpMethod::Get, result.RawResponse);
        if (!CheckResponse(result.RawResponse))
            return;
        if (AnswerFormat() == kKibMBFormatJson)
            ParseJsonExtendedUser(JsonRoot(), result.Profile);
        else
            ParseXmlExtendedUser(
                Dialect() == TKibMBDialect::QQ ? XmlRoot().child("data") : XmlRoot(),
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
    const bool byOffset = Dialect() == TKibMBDialect::QQ || Dialect() == TKibMBDialect::Plurk;
    try {
        for (int page = 0; ContinueFlag() && !IsCancelled(); ++page) {
            if (++requestCount_ > GuardLimit)
                throw Exception(QStringLiteral("MicroBlog %1 Circle Count: %2")
                                    .arg(code == kKibMBOpGetFriends ? QLatin1String("GetFriends")
                                                                    : QLatin1String("GetFollowers"))
                                    .arg(requestCount_));
            QString url;
            bool ok = false;
            if (Dialect() == TKibMBDialect::Twitter || Dialect() == TKibMBDialect::Sina) {
                if (page == 0)
                    cursor = QStringLiteral("-1");
                const bool twitter = Dialect() == TKibMBDialect::Twitter;
                ok = twitter ? FormatIdIfPresent(request.Url, cursor, url)
                             : FormatIdUnlessZero(request.Url, cursor, url);
                cursor = twitter ? QString() : QStringLiteral("0");
            } else if (byOffset) {
                ok = FormatPageURL(request.Url, 30 * page, url);
            } else {
                if (Dialect() == TKibMBDialect::Sohu && page == 0)
                    cursor = QStringLiteral("-1");
                ok = BuildCursorURL(request.Url, cursor, url);
                if (ok && Dialect() == TKibMBDialect::NetEase)
                    cursor = QStringLiteral("-1");
            }
            if (!ok)
                break;
            SendRequest(url, TJebHttpMethod::Get, result.RawResponse);
            ReportPageProgress(page + 1);
            if (!CheckResponse(result.RawResponse)) {
                // QQ ends a list with a refused page after a short one.
                if (Dialect() == TKibMBDialect::QQ && result.Users.size() % 30 != 0 &&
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
                if (Dialect() != TKibMBDialect::QQ)
                    XmlValue(XmlRoot(), QStringLiteral("next_cursor"), cursor);
                more = AppendXmlUsers(XmlRoot(), result.Users);
            } else {
                if (Dialect() == TKibMBDialect::NetEase)
                    JsonValue(JsonRoot(), "next_cursor", cursor);
                else if (Dialect() == TKibMBDialect::Sohu)
                    JsonValue(JsonRoot(), "cursor_id", cursor);
                const bool inUsers =
                    Dialect() == TKibMBDialect::NetEase ||
                    (Dialect() == TKibMBDialect::Sohu && code == kKibMBOpGetFriends);
                more = AppendJsonUsers(inUsers ? JsonChild(JsonRoot(), "users") : JsonRoot(),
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
    TJebFormBody form;
    switch (Dialect()) {
        case TKibMBDialect::Twitter:
        case TKibMBDialect::Fanfou:
            form = PrefixedForm(request.BodyPrefix);
            form.Add("user", request.Recipient).Add("text", request.Text);
            form.AddIf("in_reply_to_id", request.InReplyToId);
            break;
        case TKibMBDialect::QQ:
            form = QQForm(request.Text);
            form.Add("name", request.Recipient);
            break;
        case TKibMBDialect::NetEase:
        case TKibMBDialect::Sohu:
            form.Add("user", request.Recipient).Add("text", request.Text);
            break;
        case TKibMBDialect::Plurk:
            form.Add("content", request.Text).Add("qualifier", ":");
            form.Add("limited_to", u'[' + request.Recipient + u']').Add("lang", "en");
            break;
        default:
            break;
    }
    try {
        SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse, form);
        if (CheckResponse(result.RawResponse)) {
            if (AnswerFormat() == kKibMBFormatJson)
                ParseJsonDirectMessage(JsonRoot(), result.Message);
            else
                ParseXmlDirectMessage(
                    Dialect() == TKibMBDialect::QQ ? XmlRoot().child("data") : XmlRoot(),
                    result.Message);
        }
        if (Dialect() == TKibMBDialect::Sohu && result.RawResponse.isEmpty())
            SetServerError(QStringLiteral("发送对象必须是自己的粉丝"));
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    ApplyDuplicateRule();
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
            if (Dialect() == TKibMBDialect::QQ) {
                if (page == 1)
                    url = FillPlaceholders(request.Url, {QStringLiteral("0"), QStringLiteral("0"),
                                                         QStringLiteral("0")});
                else if (result.Messages.empty() || PageTime().isEmpty())
                    break;
                else
                    url = FillPlaceholders(
                        request.Url, {QStringLiteral("1"), PageTime(), result.Messages.back().Id});
            } else if (Dialect() == TKibMBDialect::NetEase) {
                if (!BuildCursorURL(request.Url, cursor, url))
                    break;
            } else if (Dialect() == TKibMBDialect::Plurk) {
                url = request.Url;
                if (request.SinceDate != 0)
                    url += PlurkOffset(FormatPlurkTime(request.SinceDate));
            } else if (!BuildPagedURL(request.Url, page, url, PageTime())) {
                break;
            }
            SendRequest(url, TJebHttpMethod::Get, result.RawResponse);
            ReportPageProgress(page);
            if (!CheckResponse(result.RawResponse))
                break;
            bool goOn = false;
            if (AnswerFormat() == kKibMBFormatXml) {
                goOn = AppendXmlDirectMessagesSince(XmlRoot(), result.Messages, request.SinceDate);
            } else {
                const bool more =
                    AppendJsonDirectMessagesSince(JsonRoot(), result.Messages, request.SinceDate);
                if ((Dialect() == TKibMBDialect::NetEase || Dialect() == TKibMBDialect::Sohu) &&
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
    try {
        QFile picture(request.PictureFile);
        if (!picture.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                                .arg(request.PictureFile, picture.errorString()),
                            QStringLiteral("EFOpenError"));
        TJebMultiPartFormDataStream stream;
        stream.SetUTF8(true);
        stream.open(QIODevice::ReadWrite);
        TJebFormBody form;
        QString fileField = QStringLiteral("pic");
        switch (Dialect()) {
            case TKibMBDialect::Twitter:
                stream.AddFormField(QStringLiteral("status"), request.Status);
                if (!request.InReplyToStatusId.isEmpty())
                    stream.AddFormField(QStringLiteral("in_reply_to_status_id"),
                                        request.InReplyToStatusId);
                fileField = QStringLiteral("media[]");
                break;
            case TKibMBDialect::Fanfou:
                if (!request.Status.isEmpty())
                    stream.AddFormField(QStringLiteral("status"), request.Status);
                if (!request.Source.isEmpty())
                    stream.AddFormField(QStringLiteral("source"), request.Source);
                fileField = QStringLiteral("photo");
                break;
            case TKibMBDialect::QQ:
                for (const auto& [name, value] :
                     {std::pair{"format", QStringLiteral("xml")},
                      std::pair{"content", request.Status},
                      std::pair{"clientip", QStringLiteral("127.0.0.1")},
                      std::pair{"jing", QString()}, std::pair{"wei", QString()}})
                    stream.AddFormField(QLatin1String(name), value);
                form = QQForm(request.Status);
                break;
            case TKibMBDialect::NetEase:
                break;
            case TKibMBDialect::Sohu:
                // The part carries its pair's encoding, so it reads as signed.
                stream.AddFormField(QStringLiteral("status"),
                                    TJebOAuthRequest::Encode(request.Status));
                form.Add("status", request.Status);
                break;
            default:
                stream.AddFormField(QStringLiteral("status"), request.Status);
                break;
        }
        stream.AddFile(fileField, request.PictureName, &picture, request.PictureType);
        stream.Finish();
        SendMultipart(request.Url, stream.ContentType(), form, &stream, result.RawResponse);
        if (CheckResponse(result.RawResponse))
            PublishedWithPicture(request, result);
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    ApplyDuplicateRule();
}

void TKibMicroBlogOAuthApi::PublishedWithPicture(
    const TJebMBMicroBlogUpdateStatusWithPicRec& request,
    TJebMBMicroBlogUpdateStatusWithPicResultRec& result) {
    if (Dialect() == TKibMBDialect::NetEase) {
        // The upload gives the picture's address; the status follows it.
        QString picURL;
        JsonValue(JsonRoot(), "upload_image_url", picURL);
        ResetStatus();
        const QString update = MicroBlogHostURL(MicroBlogServiceSettings(ServiceType()).ApiHost,
                                                QStringLiteral("/statuses/update.json"));
        SendRequest(update, TJebHttpMethod::Post, result.RawResponse,
                    TJebFormBody().Add("status", request.Status + picURL));
        if (CheckResponse(result.RawResponse))
            ParseJsonStatus(JsonRoot(), result.Status);
        return;
    }
    ParseOneStatus(result.Status);
    if (Dialect() != TKibMBDialect::QQ || result.Status.Id.isEmpty())
        return;
    ResetStatus();
    RereadQQStatus(result.Status.Id, result.RawResponse);
    const QString other = GetOtherUserNick(DecodeResponse(result.RawResponse));
    if (!other.isEmpty())
        ReplaceWithServerError(HiddenMessage().arg(other), HiddenCode);
    else if (CheckResponse(result.RawResponse))
        ParseOneStatus(result.Status);
}

void TKibMicroBlogOAuthApi::ParseOneStatus(TJebMBMicroBlogStatusRec& status) {
    if (AnswerFormat() == kKibMBFormatJson)
        ParseJsonStatus(JsonRoot(), status);
    else if (Dialect() == TKibMBDialect::QQ)
        ParseXmlStatus(XmlRoot().child("data"), status);
    else
        ParseXmlStatus(XmlRoot(), status);
}

void TKibMicroBlogOAuthApi::ShowStatus(const TJebMBMicroBlogShowStatusRec& request,
                                       TJebMBMicroBlogShowStatusResultRec& result) {
    BeginOperation(kKibMBOpShowStatus);
    try {
        SendRequest(request.Url, TJebHttpMethod::Get, result.RawResponse);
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
        const TJebFormBody form =
            Dialect() == TKibMBDialect::QQ ? QQPair("id", request.Id) : TJebFormBody();
        SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse, form);
        if (!CheckResponse(result.RawResponse))
            return;
        if (Dialect() == TKibMBDialect::QQ) {
            result.Done = true;
        } else if (Dialect() == TKibMBDialect::Plurk) {
            QString text;
            JsonValue(JsonRoot(), "success_text", text);
            result.Done = text == QLatin1String("ok");
        } else {
            ParseOneStatus(result.Status);
            result.Done = true;
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

TJebFormBody TKibMicroBlogOAuthApi::UpdateStatusForm(
    const TJebMBMicroBlogUpdateStatusRec& r) const {
    const QString& reply = r.InReplyToStatusId;
    const QString& repost = r.RepostStatusId;
    TJebFormBody form;
    switch (Dialect()) {
        case TKibMBDialect::Twitter:
            if (!repost.isEmpty())
                return form;
            form = PrefixedForm(r.BodyPrefix);
            form.AddIf("in_reply_to_status_id", reply).Add("status", r.Status);
            return form;
        case TKibMBDialect::Fanfou:
            form = PrefixedForm(r.BodyPrefix);
            if (!reply.isEmpty())
                form.Add("in_reply_to_status_id", reply);
            else
                form.AddIf("repost_status_id", repost);
            form.Add("status", r.Status);
            return form;
        case TKibMBDialect::Sina:
            form = PrefixedForm(r.BodyPrefix);
            if (!reply.isEmpty())
                form.Add("id", reply).Add("comment", r.Status).AddIf("cid", r.CommentId);
            else if (!repost.isEmpty())
                form.Add("id", repost).AddIf("status", r.Status);
            else
                form.Add("status", r.Status);
            return form;
        case TKibMBDialect::QQ:
            form = QQForm(r.Status);
            form.Add("syncflag", "0").AddIf("reid", reply.isEmpty() ? repost : reply);
            return form;
        case TKibMBDialect::NetEase:
        case TKibMBDialect::Sohu:
            if (!reply.isEmpty())
                form.Add("id", reply)
                    .Add(Dialect() == TKibMBDialect::Sohu ? "comment" : "status", r.Status);
            else if (!repost.isEmpty())
                form.Add("id", repost).AddIf("status", r.Status);
            else
                form.Add("status", r.Status);
            return form;
        case TKibMBDialect::Plurk:
            form.AddIf("plurk_id", reply).Add("content", r.Status).Add("qualifier", ":");
            if (reply.isEmpty())
                form.Add("lang", "en");
            return form;
        default:
            return form;
    }
}

void TKibMicroBlogOAuthApi::UpdateStatus(const TJebMBMicroBlogUpdateStatusRec& request,
                                         TJebMBMicroBlogUpdateStatusResultRec& result) {
    BeginOperation(kKibMBOpUpdateStatus);
    try {
        SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse,
                    UpdateStatusForm(request));
        const bool accepted = CheckResponse(result.RawResponse);
        if (accepted)
            ParseOneStatus(result.Status);
        if (Dialect() == TKibMBDialect::Fanfou && result.RawResponse.isEmpty()) {
            ReplaceWithServerError(QStringLiteral("请勿发重复信息！"));
        } else if ((Dialect() == TKibMBDialect::Sina) &&
                   result.Status.Text == QStringLiteral("此微博已被删除。")) {
            SetServerError(result.Status.Text);
        } else if (Dialect() == TKibMBDialect::QQ && accepted && !result.Status.Id.isEmpty()) {
            // Only a status QQ took is read back: a refused one stays refused.
            int ms = 0;
            {
                const std::lock_guard guard(ProgramWide().lock);
                ms = ProgramWide().rereadMs;
            }
            Wait(ms);
            ResetStatus();
            RereadQQStatus(result.Status.Id, result.RawResponse);
            if (CheckResponse(result.RawResponse))
                ParseOneStatus(result.Status);
            if (result.Status.Text.isEmpty() &&
                GetOtherUserNick(DecodeResponse(result.RawResponse)).isEmpty())
                ReplaceWithServerError(HiddenMessage().arg(QString()), HiddenCode);
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    ApplyDuplicateRule();
}

void TKibMicroBlogOAuthApi::RereadQQStatus(const QString& id, QByteArray& answer) {
    const QString url = MicroBlogHostURL(MicroBlogServiceSettings(ServiceType()).ApiHost,
                                         QStringLiteral("/api/t/show"));
    SendRequest(WithQuery(url, QQPair("id", id)), TJebHttpMethod::Get, answer);
}

QString TKibMicroBlogOAuthApi::GetOtherUserNick(const QString& answer) const {
    const auto ci = Qt::CaseInsensitive;
    const qsizetype from = answer.indexOf(QLatin1String("<user>"), 0, ci);
    if (from < 0)
        return {};
    const qsizetype to = answer.indexOf(QLatin1String("</user>"), from, ci);
    if (to < 0)
        return {};
    QString users = answer.mid(from + 6, to - from - 6);
    const QString& own = UserInfo().UserName;
    const QString open = u'<' + own + u'>';
    const qsizetype at = users.indexOf(open, 0, ci);
    if (at < 0)
        return {};
    const QString close = QStringLiteral("</") + own + u'>';
    const qsizetype end = users.indexOf(close, at + open.size(), ci);
    users.remove(at, end < 0 ? users.size() - at : end + close.size() - at);
    if (users.trimmed().isEmpty())
        return {};
    const qsizetype gt = users.indexOf(u'>');
    const qsizetype lt = gt < 0 ? -1 : users.indexOf(QLatin1String("</"), gt + 1);
    return lt < 0 ? QString() : users.mid(gt + 1, lt - gt - 1);
}

void TKibMicroBlogOAuthApi::ReplaceWithServerError(const QString& message, uint8_t code) {
    if (IsAbortedStatus())
        return;
    {
        const std::lock_guard guard(statusLock_);
        statusRecorded_ = false;
    }
    SetServerError(message);
    if (code == 0)
        return;
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    status.ErrorCode = code;
    SetStatusNow(status);
}

void TKibMicroBlogOAuthApi::ApplyDuplicateRule() {
    if (Dialect() != TKibMBDialect::Twitter)
        return;
    const QString duplicate = QStringLiteral("Status is a duplicate.");
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (!status.Success && status.ErrorMessage.contains(duplicate))
        ReplaceWithServerError(duplicate);
}

// ------------------------------------------------------------ users

void TKibMicroBlogOAuthApi::ParseProfile(TJebMBMicroBlogExtendedUserProfileRec& profile) {
    if (AnswerFormat() == kKibMBFormatJson)
        ParseJsonExtendedUser(JsonRoot(), profile);
    else
        ParseXmlExtendedUser(Dialect() == TKibMBDialect::QQ ? XmlRoot().child("data") : XmlRoot(),
                             profile);
}

void TKibMicroBlogOAuthApi::ShowUser(const TJebMBMicroBlogShowUserRec& request,
                                     TJebMBMicroBlogShowUserResultRec& result) {
    BeginOperation(kKibMBOpShowUser);
    result.Found = false;
    try {
        SendRequest(request.Url, TJebHttpMethod::Get, result.RawResponse);
        if (CheckResponse(result.RawResponse))
            ParseProfile(result.Profile);
    } catch (const std::exception& e) {
        TVeyExecutionStatusRec wire;
        requestCaller_.GetExecutionStatus(wire);
        // A user hidden from this account is not found, and that is no failure.
        if (HttpStatusOf(wire) != 401)
            RecordFailure(e);
        return;
    }
    if (!result.Profile.User.Id.isEmpty()) {
        result.Found = true;
        return;
    }
    if (IsAbortedStatus())
        return;
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    status.Success = false;
    status.ErrorClass = QStringLiteral("EJebServerError");
    if (result.RawResponse.isEmpty()) {
        status.ErrorCode = 106;
    } else {
        status.ErrorCode = 96;
        status.ErrorMessage = DecodeResponse(result.RawResponse);
    }
    SetStatusNow(status);
}

// ------------------------------------------------------------ relations

TJebFormBody TKibMicroBlogOAuthApi::FriendShipForm(const QString& target, bool follow) const {
    TJebFormBody form;
    switch (Dialect()) {
        case TKibMBDialect::Sina:
            form.Add("id", target);
            break;
        case TKibMBDialect::QQ:
            return QQPair("name", target);
        case TKibMBDialect::NetEase:
            form.Add(follow ? "screen_name" : "user_id", target);
            break;
        case TKibMBDialect::Plurk:
            form.Add("user_id", target).Add("follow", follow ? "true" : "false");
            break;
        default:
            break;
    }
    return form;
}

TJebFormBody TKibMicroBlogOAuthApi::FavoriteForm(const QString& statusId) const {
    if (Dialect() == TKibMBDialect::QQ)
        return QQPair("id", statusId);
    TJebFormBody form;
    if (Dialect() == TKibMBDialect::Plurk)
        form.Add("ids", u'[' + statusId + u']');
    return form;
}

TJebFormBody TKibMicroBlogOAuthApi::BlockForm(const QString& userId) const {
    TJebFormBody form;
    switch (Dialect()) {
        case TKibMBDialect::QQ:
            return QQPair("name", userId);
        case TKibMBDialect::NetEase:
        case TKibMBDialect::Plurk:
            form.Add("user_id", userId);
            break;
        default:
            break;
    }
    return form;
}

void TKibMicroBlogOAuthApi::FriendShipCreate(const TJebMBMicroBlogFriendShipCreateRec& request,
                                             TJebMBMicroBlogFriendShipCreateResultRec& result) {
    BeginOperation(kKibMBOpFriendShipCreate);
    constexpr uint8_t Requested = 2, Followed = 4, AlreadyFollowed = 5;
    result.Relation = Requested;
    try {
        SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse,
                    FriendShipForm(request.FormValue, true));
        if (CheckResponse(result.RawResponse)) {
            if (Dialect() == TKibMBDialect::Plurk) {
                QString text;
                JsonValue(JsonRoot(), "success_text", text);
                if (text == QLatin1String("ok"))
                    result.Relation = Followed;
            } else {
                result.Relation = Followed;
                if (Dialect() == TKibMBDialect::NetEase || Dialect() == TKibMBDialect::Sohu)
                    ParseJsonBasicUser(JsonRoot(), result.Profile);
                else if (Dialect() != TKibMBDialect::QQ)
                    ParseXmlBasicUser(XmlRoot(), result.Profile);
            }
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    // Following someone already followed is refused in each service's own
    // words; it is the relation the user asked for all the same.
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (IsAbortedStatus())
        return;
    const bool already = (Dialect() == TKibMBDialect::Fanfou &&
                          status.ErrorMessage.contains(QStringLiteral("已经是你关注的人了"))) ||
                         ((Dialect() == TKibMBDialect::Sina) && !status.Success &&
                          status.ErrorMessage.contains(QLatin1String("403"))) ||
                         (Dialect() == TKibMBDialect::Sohu && !status.Success &&
                          status.ErrorMessage.contains(QLatin1String("400")));
    if (!already)
        return;
    result.Relation = AlreadyFollowed;
    status.Success = true;
    SetStatusNow(status);
}

void TKibMicroBlogOAuthApi::FriendShipDestroy(const TJebMBMicroBlogFriendShipDestroyRec& request,
                                              TJebMBMicroBlogFriendShipDestroyResultRec& result) {
    BeginOperation(kKibMBOpFriendShipDestroy);
    result.Done = false;
    try {
        SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse,
                    FriendShipForm(request.FormValue, false));
        if (!CheckResponse(result.RawResponse))
            return;
        if (AnswerFormat() == kKibMBFormatXml)
            ParseXmlBasicUser(Dialect() == TKibMBDialect::QQ ? XmlRoot().child("data") : XmlRoot(),
                              result.Profile);
        else if (Dialect() != TKibMBDialect::Plurk)
            ParseJsonBasicUser(JsonRoot(), result.Profile);
        result.Done = true;
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

void TKibMicroBlogOAuthApi::FriendShipExists(const TJebMBMicroBlogFriendShipExistsRec& request,
                                             TJebMBMicroBlogFriendShipExistsResultRec& result) {
    BeginOperation(kKibMBOpFriendShipExists);
    try {
        SendRequest(request.Url, TJebHttpMethod::Get, result.RawResponse);
        if (!CheckResponse(result.RawResponse))
            return;
        QString value;
        if (Dialect() == TKibMBDialect::QQ) {
            // Both ways: QQ's "idol" is the one followed, its "fan" the follower.
            XmlValue(XmlRoot(), QStringLiteral("isidol"), value, true);
            if (ParseBoolean(value))
                XmlValue(XmlRoot(), QStringLiteral("isfans"), value, true);
            result.Exists = ParseBoolean(value);
            return;
        }
        if (Dialect() == TKibMBDialect::NetEase || Dialect() == TKibMBDialect::Sohu) {
            JsonValue(JsonChild(JsonRoot(), "source"), "following", value);
            result.Exists = ParseBoolean(value);
            return;
        }
        // The answer is "<friends>true</friends>": the value is the root's own.
        XmlValue(XmlRoot(), QStringLiteral("friends"), value, true);
        if (value.isEmpty() && QString::fromUtf8(XmlRoot().name()) == QLatin1String("friends"))
            value = QString::fromUtf8(XmlRoot().child_value()).trimmed();
        result.Exists = ParseBoolean(value);
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

void TKibMicroBlogOAuthApi::Favorite(uint8_t code, const TJebMBMicroBlogIdRec& request,
                                     TJebMBMicroBlogStatusResultRec& result) {
    BeginOperation(code);
    try {
        SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse,
                    FavoriteForm(request.Id));
        if (CheckResponse(result.RawResponse) && Dialect() != TKibMBDialect::Plurk)
            ParseOneStatus(result.Status);
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

void TKibMicroBlogOAuthApi::FavoritesCreate(const TJebMBMicroBlogFavoritesCreateRec& request,
                                            TJebMBMicroBlogFavoritesCreateResultRec& result) {
    Favorite(kKibMBOpFavoritesCreate, request, result);
}

void TKibMicroBlogOAuthApi::FavoritesDestroy(const TJebMBMicroBlogFavoritesDestroyRec& request,
                                             TJebMBMicroBlogFavoritesDestroyResultRec& result) {
    Favorite(kKibMBOpFavoritesDestroy, request, result);
}

void TKibMicroBlogOAuthApi::Block(uint8_t code, const TJebMBMicroBlogUserIdRec& request,
                                  TJebMBMicroBlogProfileResultRec& result) {
    BeginOperation(code);
    try {
        SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse,
                    BlockForm(request.UserId));
        if (CheckResponse(result.RawResponse) && Dialect() != TKibMBDialect::Plurk)
            ParseProfile(result.Profile);
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

void TKibMicroBlogOAuthApi::BlocksCreate(const TJebMBMicroBlogBlocksCreateRec& request,
                                         TJebMBMicroBlogBlocksCreateResultRec& result) {
    Block(kKibMBOpBlocksCreate, request, result);
}

void TKibMicroBlogOAuthApi::BlocksDestroy(const TJebMBMicroBlogBlocksDestroyRec& request,
                                          TJebMBMicroBlogBlocksDestroyResultRec& result) {
    Block(kKibMBOpBlocksDestroy, request, result);
}

// ------------------------------------------------------------ messages and comments

void TKibMicroBlogOAuthApi::DestroyDirectMessage(
    const TJebMBMicroBlogDestroyDirectMessasgeRec& request,
    TJebMBMicroBlogDestroyDirectMessasgeResultRec& result) {
    BeginOperation(kKibMBOpDestroyDirectMessage);
    result.Done = false;
    try {
        if (Dialect() == TKibMBDialect::QQ) {
            SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse,
                        QQPair("id", request.Id));
        } else if (Dialect() == TKibMBDialect::Sohu) {
            // The sent box first; a message not there is looked for in the inbox.
            SendRequest(WithQuery(request.Url, TJebFormBody().Add("type", "out")),
                        TJebHttpMethod::Post, result.RawResponse);
            if (TJebLibUtils::RawToStringByEncoding(result.RawResponse, GetEncoding())
                    .contains(QLatin1String("<code>404</code>"))) {
                ResetStatus();
                SendRequest(WithQuery(request.Url, TJebFormBody().Add("type", "in")),
                            TJebHttpMethod::Post, result.RawResponse);
            }
        } else {
            SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse);
        }
        if (!CheckResponse(result.RawResponse))
            return;
        if (AnswerFormat() == kKibMBFormatJson) {
            if (Dialect() != TKibMBDialect::Plurk)
                ParseJsonDirectMessage(JsonRoot(), result.Message);
        } else if (Dialect() != TKibMBDialect::QQ) {
            ParseXmlDirectMessage(XmlRoot(), result.Message);
        }
        result.Done = true;
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

namespace {

// An element's children as members: text for a leaf, an object for a parent.
QJsonObject ElementMembers(pugi::xml_node node) {
    QJsonObject members;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const QString name = QString::fromUtf8(child.name());
        if (child.first_child().type() == pugi::node_element)
            members.insert(name, ElementMembers(child));
        else
            members.insert(name, QString::fromUtf8(child.child_value()));
    }
    return members;
}

}  // namespace

void TKibMicroBlogOAuthApi::ParseXmlComment(pugi::xml_node node,
                                            TJebMBMicroBlogCommentInfoRec& comment) {
    if (Dialect() != TKibMBDialect::Sohu) {
        TKibMicroBlogCommonApi::ParseXmlComment(node, comment);
        return;
    }
    // The comment parser reads JSON values; the members become one.
    TKibJsonDocument members;
    members.Parse(QJsonDocument(ElementMembers(node)).toJson(QJsonDocument::Compact));
    ParseJsonComment(members.Root(), comment);
}

uint8_t TKibMicroBlogOAuthApi::CommentFormat(const QByteArray& answer) const {
    if (AnswerFormat() == kKibMBFormatXml)
        return kKibMBFormatXml;
    return DecodeResponse(answer).startsWith(QLatin1String("<?xml ")) ? kKibMBFormatXml
                                                                      : kKibMBFormatJson;
}

void TKibMicroBlogOAuthApi::GetComments(const TJebMBMicroBlogGetCommentsRec& request,
                                        TJebMBMicroBlogGetCommentsResultRec& result) {
    BeginOperation(kKibMBOpGetComments);
    requestCaller_.SetOnProgress({});
    DoProgress(10);
    try {
        for (int page = 1; ContinueFlag() && !IsCancelled(); ++page) {
            if (++requestCount_ > GuardLimit)
                throw Exception(
                    QStringLiteral("MicroBlog GetComments Circle Count: %1").arg(requestCount_));
            QString url;
            if (Dialect() == TKibMBDialect::QQ) {
                if (page == 1)
                    url = FillPlaceholders(request.Url, {QStringLiteral("0"), QStringLiteral("0"),
                                                         QStringLiteral("0")});
                else if (result.Comments.empty() || PageTime().isEmpty())
                    break;
                else
                    url = FillPlaceholders(request.Url, {QStringLiteral("1"), PageTime(),
                                                         result.Comments.back().Status.Id});
            } else if (!FormatPageURL(request.Url, page, url)) {
                break;
            }
            SendRequest(url, TJebHttpMethod::Get, result.RawResponse);
            ReportPageProgress(page);
            if (!CheckResponseAs(result.RawResponse, CommentFormat(result.RawResponse)))
                break;
            if (!AppendXmlComments(request.SinceId, XmlRoot(), result.Comments))
                break;
            if (request.MaxCount > 0 &&
                std::cmp_greater_equal(result.Comments.size(), request.MaxCount)) {
                result.Comments.resize(request.MaxCount);
                break;
            }
        }
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
    DoProgress(100);
}

TJebFormBody TKibMicroBlogOAuthApi::ReplyCommentForm(
    const TJebMBMicroBlogReplyCommentRec& r) const {
    TJebFormBody form;
    switch (Dialect()) {
        case TKibMBDialect::Sina:
            form = PrefixedForm(r.BodyPrefix);
            form.Add("id", r.StatusId).AddIf("cid", r.CommentId).Add("comment", r.Text);
            break;
        case TKibMBDialect::QQ:
            form = QQForm(r.Text);
            form.AddIf("reid", r.StatusId);
            break;
        case TKibMBDialect::NetEase:
            form.AddIf("id", r.CommentId.isEmpty() ? r.StatusId : r.CommentId)
                .Add("status", r.Text);
            break;
        case TKibMBDialect::Sohu:
            form.Add("id", r.StatusId).Add("comment", r.Text);
            break;
        default:
            break;
    }
    return form;
}

void TKibMicroBlogOAuthApi::ReplyComment(const TJebMBMicroBlogReplyCommentRec& request,
                                         TJebMBMicroBlogReplyCommentResultRec& result) {
    BeginOperation(kKibMBOpReplyComment);
    try {
        SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse,
                    ReplyCommentForm(request));
        const uint8_t format = CommentFormat(result.RawResponse);
        if (!CheckResponseAs(result.RawResponse, format))
            return;
        if (format == kKibMBFormatJson)
            ParseJsonComment(JsonRoot(), result.Comment);
        else
            ParseXmlComment(Dialect() == TKibMBDialect::QQ ? XmlRoot().child("data") : XmlRoot(),
                            result.Comment);
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

void TKibMicroBlogOAuthApi::DeleteComment(const TJebMBMicroBlogDeleteCommentRec& request,
                                          TJebMBMicroBlogDeleteCommentResultRec& result) {
    BeginOperation(kKibMBOpDeleteComment);
    result.Done = false;
    result.RawResponse.clear();
    try {
        // A service without the operation has no address: nothing is sent,
        // and the empty answer fails the check.
        if (!request.Url.isEmpty())
            SendRequest(request.Url, TJebHttpMethod::Post, result.RawResponse);
        if (!CheckResponseAs(result.RawResponse, CommentFormat(result.RawResponse)))
            return;
        ParseXmlComment(XmlRoot(), result.Comment);
        result.Done = true;
    } catch (const std::exception& e) {
        RecordFailure(e);
    }
}

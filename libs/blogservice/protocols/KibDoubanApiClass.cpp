#include "KibDoubanApiClass.h"

#include "Exception.h"
#include "JebGuardedValue.h"
#include "JebHTMLParser.h"
#include "JebLibUtils.h"
#include "JebRegExpr.h"

#include <QRegularExpression>
#include <QUrl>

using namespace KibDouban;

namespace {

TJebGuardedValue<TKibDoubanSettings>& Stored() {
    static TJebGuardedValue<TKibDoubanSettings> settings;
    return settings;
}

constexpr uint8_t LoginFailedCode = 107;
const QString kConfigError = QStringLiteral("EJebConfigError");

const char* const kPromotions[][2] = {
    {"What's your ", " today?"}, {"This is ", "!"}, {"Published by ", ""}};

// An id goes into the address as one path segment, whatever it holds.
QString Segment(const QString& id) {
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString WithoutPrefix(const QString& text, const QString& prefix) {
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString WithoutFirst(QString text, const QString& part) {
    const qsizetype at = text.indexOf(part);
    if (at >= 0)
        text.remove(at, part.size());
    return text;
}

}  // namespace

TKibDoubanSettings DoubanSettings() {
    return Stored().Get();
}

void SetDoubanSettings(const TKibDoubanSettings& settings) {
    Stored().Set(settings);
}

TKibDoubanApiClass::TKibDoubanApiClass()
    : TJebIndyClientOf<IVeyGeneral>(7), settings_(DoubanSettings()) {
    timeOffset_ = settings_.TimeOffset;
    onAuthorize_ = settings_.OnAuthorize;
    openURL_ = settings_.OpenURL;
    headers_.HeaderLines = &lines_;
    oauth_.SetSignatureMethod(TJebOAuthRequest::SigHMACSHA1);
    oauth_.SetConsumerKey(settings_.ConsumerKey);
    oauth_.SetConsumerSecret(settings_.ConsumerSecret);
}

TKibDoubanApiClass::~TKibDoubanApiClass() {
    xml_.Clear();
}

void TKibDoubanApiClass::ResetStatus() {
    TJebIndyClientOf<IVeyGeneral>::ResetStatus();
    lines_.clear();
    oauth_.Reset();
    oauth_.SetTimeOffset(timeOffset_);
    oauth_.SetSignatureMethod(TJebOAuthRequest::SigHMACSHA1);
    oauth_.SetConsumerKey(settings_.ConsumerKey);
    oauth_.SetConsumerSecret(settings_.ConsumerSecret);
    lines_ << QStringLiteral("Referer: app:/douban.swf")
           << QStringLiteral(
                  "Accept: text/xml, application/xml, application/xhtml+xml, text/html;q=0.9, "
                  "text/plain;q=0.8, text/css, image/png, image/jpeg,image/gif;q=0.8, "
                  "application/x-shockwave-flash, video/mp4;q=0.9, "
                  "flv-application/octet-stream;q=0.8, video/x-flv;q=0.7, audio/mp4, "
                  "application/futuresplash, */*;q=0.5")
           << QStringLiteral("x-flash-version: 10,0,45,2")
           << QStringLiteral("Connection: Keep-Alive");
}

// ------------------------------------------------------------------ frame

template <class F>
void TKibDoubanApiClass::Run(F&& work) {
    ResetStatus();
    this->Guarded(std::forward<F>(work));
    xml_.Clear();
}

QString TKibDoubanApiClass::BaseOf(const QString& host) const {
    return (settings_.UseHTTPS ? QStringLiteral("https://") : QStringLiteral("http://")) + host;
}

void TKibDoubanApiClass::RequireHosts(bool writing) const {
    const auto require = [](const QString& value, const char* name) {
        if (value.trimmed().isEmpty())
            throw Exception(QStringLiteral("The Douban service is not set up: no %1 is set.")
                                .arg(QLatin1String(name)),
                            kConfigError);
    };
    require(settings_.AccountHost, "account host");
    require(settings_.APIHost, "API host");
    require(settings_.ConsumerKey, "consumer key");
    require(settings_.ConsumerSecret, "consumer secret");
    if (writing)
        require(settings_.Namespace, "namespace for its own elements");
}

void TKibDoubanApiClass::Sign(const QString& host, const QString& path, TJebHttpMethod method,
                              const QString& token, const QString& secret) {
    oauth_.SetURL(BaseOf(host) + path);
    oauth_.SetHTTPMethod(method);
    oauth_.SetToken(token);
    oauth_.SetTokenSecret(secret);
}

QString TKibDoubanApiClass::AuthorizationLine() {
    oauth_.EnsureSigned();
    const auto item = [](const char* name, const QString& value) {
        return QStringLiteral(", %1=\"%2\"").arg(QLatin1String(name), value);
    };
    QString line = QStringLiteral("Authorization: OAuth realm=\"%1\"").arg(oauth_.Host());
    line += item("oauth_consumer_key", TJebOAuthRequest::Encode(oauth_.ConsumerKey()));
    line += item("oauth_nonce", TJebOAuthRequest::Encode(oauth_.Nonce()));
    line += item("oauth_signature", oauth_.Signature());
    line += item("oauth_signature_method", TJebOAuthRequest::Encode(oauth_.SignatureMethod()));
    line += item("oauth_timestamp", oauth_.Timestamp());
    if (!oauth_.Token().isEmpty())
        line += item("oauth_token", TJebOAuthRequest::Encode(oauth_.Token()));
    if (oauth_.IncludesVersion())
        line += item("oauth_version", oauth_.Version());
    return line;
}

QByteArray TKibDoubanApiClass::SignedGet(const QString& host, const QString& path,
                                         const QString& token, const QString& secret) {
    Sign(host, path, TJebHttpMethod::Get, token, secret);
    caller_.SetURL(oauth_.GetSignedURL());
    caller_.SetCustomHeader(headers_);
    QByteArray reply;
    caller_.GetText(reply);
    TraceResponse(QString::fromUtf8(reply));
    return reply;
}

const TJebAtomEntry& TKibDoubanApiClass::LoadEntry(const QByteArray& raw) {
    xml_.LoadFromString(DecodeText(raw, GetEncoding()));
    const TJebAtomEntry* entry = xml_.GetEntry();
    if (!entry)
        throw Exception(QStringLiteral("The answer holds no Atom entry"),
                        QStringLiteral("EJebServerError"));
    return *entry;
}

TKibDoubanApiClass::TTokenAnswer TKibDoubanApiClass::ReadTokenAnswer(const QByteArray& raw) const {
    TTokenAnswer answer;
    answer.TokenSecret = TJebLibUtils::GetBetweenRaw(raw, QStringLiteral("oauth_token_secret="),
                                                     QStringLiteral("&"), true);
    answer.Token =
        TJebLibUtils::GetBetweenRaw(raw, QStringLiteral("oauth_token="), QStringLiteral("&"), true);
    answer.TokenFollowed = !answer.Token.isEmpty();
    if (answer.Token.isEmpty())
        answer.Token =
            TJebLibUtils::GetBetweenRaw(raw, QStringLiteral("oauth_token="), QString(), true);
    if (answer.TokenFollowed)
        answer.UserId =
            TJebLibUtils::GetBetweenRaw(raw, QStringLiteral("douban_user_id="), QString(), true);
    return answer;
}

// ------------------------------------------------------------------ login

void TKibDoubanApiClass::RequestToken(TKibDBPrepareLoginResultRec& result) {
    RequireHosts(false);
    const TTokenAnswer answer = ReadTokenAnswer(
        SignedGet(settings_.AccountHost, QStringLiteral("/service/auth/request_token"), {}, {}));
    result.RequestTokenSecret = answer.TokenSecret;
    result.RequestToken = answer.Token;
    if (result.RequestToken.isEmpty())
        throw Exception(QStringLiteral("The service gave no request token"),
                        QStringLiteral("EJebServerError"));
    result.AuthorizationURL = BaseOf(settings_.AccountHost) +
                              QStringLiteral("/service/auth/authorize?oauth_token=") +
                              result.RequestToken;
}

void TKibDoubanApiClass::AccessToken(const QString& token, const QString& secret,
                                     TTokenAnswer& answer) {
    RequireHosts(false);
    answer = ReadTokenAnswer(SignedGet(
        settings_.AccountHost, QStringLiteral("/service/auth/access_token"), token, secret));
}

void TKibDoubanApiClass::DBPrepareLogin(TKibDBPrepareLoginResultRec& result) {
    Run([&] {
        RequestToken(result);
        // The browser is opened without waiting; the user approves outside.
        // With no opener the address stays for the caller to show.
        if (openURL_) {
            openURL_(result.AuthorizationURL);
            result.AuthorizationURL.clear();
        }
    });
}

template <class Result>
void TKibDoubanApiClass::TakeAccessToken(const TTokenAnswer& answer, Result& result) {
    result.UserId = answer.UserId;
    result.AccessToken = answer.Token;
    result.AccessTokenSecret = answer.TokenSecret;
    if (result.AccessToken.isEmpty())
        SetLoginFailed();
}

void TKibDoubanApiClass::DBLogin(TKibDBLoginInfoRec request, TKibDBLoginResultRec& result) {
    TTokenAnswer answer;
    Run([&] { AccessToken(request.RequestToken, request.RequestTokenSecret, answer); });
    TakeAccessToken(answer, result);
}

void TKibDoubanApiClass::SetLoginFailed() {
    std::lock_guard guard(statusLock_);
    if (!status_.Success && status_.ErrorCode == 4)
        return;
    if (status_.Success) {
        status_.ErrorClass = QStringLiteral("EJebOAuthError");
        status_.ErrorMessage = QStringLiteral("The service gave no access token");
    }
    status_.Success = false;
    status_.ErrorCode = LoginFailedCode;
    statusRecorded_ = true;
}

void TKibDoubanApiClass::DBAuthorizeAndLogin(TKibDBAuthorizeResultRec& result) {
    TKibDBPrepareLoginResultRec prepared;
    Run([&] { RequestToken(prepared); });
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (!status.Success)
        return;
    TKibAPIAuthorizationInfoRec info{0, prepared.AuthorizationURL};
    if (onAuthorize_)
        this->Guarded([&] { onAuthorize_(info); });
    GetExecutionStatus(status);
    if (!status.Success)
        return;
    // Only an approved request token can become an access token.
    if (info.Answer != KibAuthorizationApproved) {
        SetError(QStringLiteral("EJebOAuthError"), QStringLiteral("The access was not approved"));
        SetLoginFailed();
        return;
    }
    TTokenAnswer answer;
    Run([&] { AccessToken(prepared.RequestToken, prepared.RequestTokenSecret, answer); });
    TakeAccessToken(answer, result);
}

// ------------------------------------------------------------------ people

void TKibDoubanApiClass::DBGetUserBlog(TKibDBGetUserBlogInfoRec request,
                                       TKibDBGetUserBlogResultRec& result) {
    Run([&] {
        RequireHosts(false);
        const TJebAtomEntry& entry =
            LoadEntry(SignedGet(settings_.APIHost, QStringLiteral("/people/%40me"),
                                request.AccessToken, request.AccessTokenSecret));
        result.UserId = WithoutPrefix(entry.Id()->Text(),
                                      BaseOf(settings_.APIHost) + QStringLiteral("/people/"));
        result.Name = entry.Title()->Text();
        for (const auto& link : entry.GetLinks())
            if (link->Rel() == QLatin1String("alternate")) {
                result.NotesURL = link->Href() + QStringLiteral("notes");
                break;
            }
    });
}

void TKibDoubanApiClass::DBGetUserInfo(TKibDBGetUserInfoRec request,
                                       TKibDBGetUserInfoResultRec& result) {
    Run([&] {
        RequireHosts(false);
        const TJebAtomEntry& entry = LoadEntry(
            SignedGet(settings_.APIHost, QStringLiteral("/people/") + Segment(request.UserId),
                      request.AccessToken, request.AccessTokenSecret));
        result.Location = entry.Element("db:location")->Text();
        result.Uid = entry.Element("db:uid")->Text();
        result.Name = entry.Title()->Text();
        result.Description = entry.Content()->Text();
        for (const auto& link : entry.GetLinks())
            if (link->Rel() == QLatin1String("alternate")) {
                result.ProfileURL = link->Href();
                break;
            }
    });
}

// ------------------------------------------------------------------ notes

void TKibDoubanApiClass::DBGetPost(TKibDBGetPostInfoRec request, TKibDBGetPostResultRec& result) {
    Run([&] {
        RequireHosts(false);
        ReadNote(LoadEntry(SignedGet(settings_.APIHost,
                                     QStringLiteral("/note/") + Segment(request.NoteId),
                                     request.AccessToken, request.AccessTokenSecret)),
                 result.Note);
    });
}

void TKibDoubanApiClass::DBGetRecentPosts(TKibDBGetRecentPostsInfoRec request,
                                          TKibDBGetRecentPostsResultRec& result) {
    Run([&] {
        RequireHosts(false);
        const QByteArray raw = SignedGet(
            settings_.APIHost, QStringLiteral("/people/%1/notes").arg(Segment(request.UserId)),
            request.AccessToken, request.AccessTokenSecret);
        xml_.LoadFromString(DecodeText(raw, GetEncoding()));
        const TJebAtomFeed* feed = xml_.GetFeed();
        if (!feed)
            throw Exception(QStringLiteral("The answer holds no Atom feed"),
                            QStringLiteral("EJebServerError"));
        for (const auto& entry : feed->GetEntries()) {
            TKibDBPostInfoRec note;
            ReadNote(*entry, note);
            result.Notes << note;
        }
    });
}

void TKibDoubanApiClass::DBNewPost(TKibDBNewPostInfoRec request, TKibDBNewPostResultRec& result) {
    Run([&] {
        RequireHosts(true);
        Sign(settings_.APIHost, QStringLiteral("/notes"), TJebHttpMethod::Post, request.AccessToken,
             request.AccessTokenSecret);
        const QByteArray body = BuildNote(request.Note).toUtf8();
        lines_ << AuthorizationLine();
        caller_.SetURL(oauth_.URL());
        caller_.SetCustomHeader(headers_);
        QByteArray reply;
        caller_.PostText(body, reply);
        ReadNote(LoadEntry(reply), result.Note);
    });
}

void TKibDoubanApiClass::DBEditPost(TKibDBEditPostInfoRec request,
                                    TKibDBEditPostResultRec& result) {
    Run([&] {
        RequireHosts(true);
        Sign(settings_.APIHost, QStringLiteral("/note/") + Segment(request.NoteId),
             TJebHttpMethod::Put, request.AccessToken, request.AccessTokenSecret);
        const QByteArray body = BuildNote(request.Note).toUtf8();
        lines_ << QStringLiteral("Content-Type: application/atom+xml")
               << QStringLiteral("X-HTTP-Method-Override: PUT") << AuthorizationLine();
        caller_.SetURL(oauth_.URL());
        caller_.SetCustomHeader(headers_);
        QByteArray reply;
        caller_.Put(body, reply);
        ReadNote(LoadEntry(reply), result.Note);
    });
}

void TKibDoubanApiClass::DBDeletePost(TKibDBDeletePostInfoRec request, bool& result) {
    result = false;
    Run([&] {
        RequireHosts(false);
        Sign(settings_.APIHost, QStringLiteral("/note/") + Segment(request.NoteId),
             TJebHttpMethod::Delete, request.AccessToken, request.AccessTokenSecret);
        lines_ << QStringLiteral("Content-Type: application/atom+xml")
               << QStringLiteral("X-HTTP-Method-Override: DELETE") << AuthorizationLine();
        caller_.SetURL(oauth_.URL());
        caller_.SetCustomHeader(headers_);
        result = caller_.Delete();
    });
}

// ------------------------------------------------------------------ note texts

QString TKibDoubanApiClass::BuildNote(const TKibDBPostInfoRec& note) const {
    const auto attribute = [](const char* name, const char* value) {
        return QStringLiteral("<db:attribute name=\"%1\">%2</db:attribute>")
            .arg(QLatin1String(name), QLatin1String(value));
    };
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
           QStringLiteral("<entry xmlns=\"%1\" xmlns:db=\"%2\">")
               .arg(QLatin1String(AtomNamespace), TJebLibUtils::XMLEscape(settings_.Namespace)) +
           QStringLiteral("<title>") + TJebLibUtils::XMLEscape(note.Title) +
           QStringLiteral("</title><content>") +
           TJebLibUtils::XMLEscape(PrepareContent(note.Content)) + QStringLiteral("</content>") +
           attribute("privacy", note.Privacy == 0 ? "public" : "private") +
           attribute("can_reply", note.CanReply ? "yes" : "no") + QStringLiteral("</entry>");
}

QString TKibDoubanApiClass::PrepareContent(const QString& html) {
    TJebHTMLParser parser;
    parser.LoadText(html);
    if (!parser.Refusal().isEmpty())  // an empty note would go out instead
        throw Exception(parser.Refusal());
    parser.ExtractText({QStringLiteral("a")}, true);
    QString text = parser.GetOutput();
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
    text.replace(QChar(0xA0), QLatin1Char(' '));  // the parser's decoded no-break space
    // The service takes the link addresses unescaped.
    return TJebRegExpr::ReplaceEach(text, QStringLiteral("<a href=\"(.*?)\""),
                                    QStringLiteral("<a href=\"$1\""), [](const QString& tag) {
                                        QString fixed = tag;
                                        return fixed.replace(QStringLiteral("&amp;"),
                                                             QStringLiteral("&"));
                                    });
}

QString TKibDoubanApiClass::CleanContent(const QString& text) const {
    QString link;
    if (!settings_.InviteHost.isEmpty()) {
        static constexpr qsizetype Tail = 150;
        const QRegularExpression invite(
            QStringLiteral("<a rel=\"nofollow\" href=\"https?://%1/jeb_invite\\.php\\?u=\\d+\" "
                           "target=\"_blank\">")
                .arg(QRegularExpression::escape(settings_.InviteHost)));
        const QRegularExpressionMatch match = invite.match(text.right(Tail));
        if (match.hasMatch())
            link = match.captured(0);
    }
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<br />"));
    out.replace(QLatin1Char('\n'), QStringLiteral("<br />"));
    if (link.isEmpty())
        return out;
    for (const auto& promotion : kPromotions)
        out = WithoutFirst(out, QLatin1String(promotion[0]) + link + QStringLiteral("Lumivo</a>") +
                                    QLatin1String(promotion[1]));
    return out;
}

void TKibDoubanApiClass::ReadNote(const TJebAtomEntry& entry, TKibDBPostInfoRec& note) const {
    note.NoteId =
        WithoutPrefix(entry.Id()->Text(), BaseOf(settings_.APIHost) + QStringLiteral("/note/"));
    note.NoteURL = note.NoteId.isEmpty() ? QString()
                                         : BaseOf(settings_.AccountHost) +
                                               QStringLiteral("/note/%1/").arg(note.NoteId);
    note.Title = entry.Title()->Text();
    note.AuthorName = entry.Author()->Name();
    note.Published = ParseDoubanDate(entry.Published()->Text());
    note.Updated = ParseDoubanDate(entry.Updated()->Text());
    QString summary = entry.Summary()->Text();
    for (const char* sentence :
         {"Published by Lumivo", "This is Lumivo!", "What's your Lumivo today?"})
        summary = WithoutFirst(summary, QLatin1String(sentence));
    note.Summary = summary;
    note.Content = CleanContent(entry.Content()->Text());
    const auto count = [](const QString& text) {
        bool ok = false;
        const int32_t value = text.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text),
                            QStringLiteral("EConvertError"));
        return value;
    };
    for (const auto& attribute : entry.Elements("db:attribute")) {
        const QString name = attribute->Attribute("name");
        const QString value = attribute->Text();
        if (name == QLatin1String("privacy"))
            note.Privacy = value == QLatin1String("private") ? 2 : 0;
        else if (name == QLatin1String("can_reply"))
            note.CanReply = value == QLatin1String("yes");
        else if (name == QLatin1String("comments_count"))
            note.CommentCount = count(value);
        else if (name == QLatin1String("recs_count"))
            note.RecommendationCount = count(value);
    }
}

TDateTime TKibDoubanApiClass::ParseDoubanDate(const QString& text) {
    bool ok[6] = {};
    const auto field = [&text](int from, int length, bool& good) {
        return text.mid(from - 1, length).toInt(&good, 10);
    };
    const QDate date(field(1, 4, ok[0]), field(6, 2, ok[1]), field(9, 2, ok[2]));
    const QTime time(field(12, 2, ok[3]), field(15, 2, ok[4]), field(18, 2, ok[5]));
    for (const bool each : ok)
        if (!each)
            return Now();
    const QDateTime value(date, time);
    return value.isValid() ? DateTimeFromQDateTime(value) : Now();
}

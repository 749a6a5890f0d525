#include "VeyBlogQQZoneClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "Registry.h"
#include "VeyCustomGetTemplateClass.h"
#include "VeyPictureUpload.h"
#include "VeyQQZoneHosts.h"
#include "VeySiteForm.h"
#include "VeySiteRegistration.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <condition_variable>
#include <mutex>

namespace vsp = vey_site_pages;

namespace {

// Parse modes.
constexpr uint8_t kQZHome = 2, kQZCategories = 3, kQZList = 4, kQZPost = 5, kQZAddCategory = 14;
constexpr uint8_t kQZSiteFailure = 98, kQZSiteMessage = 99, kQZLoginRefused = 109;

QString QZ(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const QString kQZUserAgent = QStringLiteral(
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; TencentTraveler 4.0; "
    "User-agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; "
    "http://www.tesmar-pennolo.example/) ; .NET CLR 1.1.4322; .NET CLR 2.0.50727; CIBA; .NET CLR "
    "3.0.4506.2152; .NET CLR 3.5.30729)");
const QString kQZLoginAccept = QStringLiteral(
    "image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/x-ms-application, application/x-ms-xbap, application/vnd.ms-xpsdocument, "
    "application/xaml+xml, */*");
const QString kQZAppId = QStringLiteral("15004501");
const QString kQZDefaultCategory = QStringLiteral("个人日记");

// One QQ Zone question open at a time in the process: a second asker waits
// until the first is answered, or until its own provider is cancelled.
struct TQZQuestion {
    std::mutex Lock;
    std::condition_variable Free;
    bool Open = false;
};

TQZQuestion& Question() {
    static TQZQuestion question;
    return question;
}

class TQZQuestionHold {
public:
    explicit TQZQuestionHold(const std::function<bool()>& cancelled) {
        TQZQuestion& q = Question();
        std::unique_lock lock(q.Lock);
        q.Free.wait(lock, [&] { return !q.Open || cancelled(); });
        if (q.Open)
            return;
        q.Open = true;
        held_ = true;
    }
    TQZQuestionHold(const TQZQuestionHold&) = delete;
    TQZQuestionHold& operator=(const TQZQuestionHold&) = delete;
    ~TQZQuestionHold() {
        if (!held_)
            return;
        TQZQuestion& q = Question();
        {
            std::lock_guard lock(q.Lock);
            q.Open = false;
        }
        q.Free.notify_all();
    }
    [[nodiscard]] bool Held() const { return held_; }

private:
    bool held_ = false;
};

QString Replaced(QString text, const char* pattern, const QString& with) {
    const QRegularExpression re(QString::fromLatin1(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    return text.replace(re, with);
}

// Each match of the pattern becomes what make gives for it.
QString ReplacedBy(const QString& text, const char* pattern,
                   const std::function<QString(const QRegularExpressionMatch&)>& make) {
    const QRegularExpression re(QString::fromLatin1(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += make(m);
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

}  // namespace

struct TVeyBlogQQZoneClass::TWrite {
    QString Route;
    QString Category, Title, Content, Html, Tags;
};

TVeyBlogQQZoneClass::TVeyBlogQQZoneClass() {
    providerId_ = Id;
    check_ = ProviderHost(VeyProviderRole::QQZoneCheck);
    login_ = ProviderHost(VeyProviderRole::QQZoneLogin);
    loginPage_ = ProviderHost(VeyProviderRole::QQZoneLoginPage);
    captcha_ = ProviderHost(VeyProviderRole::QQZoneCaptcha);
    root_ = ProviderHost(VeyProviderRole::QQZoneRoot);
    blogData_ = ProviderHost(VeyProviderRole::QQZoneBlogData);
    route_ = ProviderHost(VeyProviderRole::QQZoneRoute);
    userPage_ = ProviderHost(VeyProviderRole::QQZoneUserPage);
    static_ = ProviderHost(VeyProviderRole::QQZoneStatic);
    imageCache_ = ProviderHost(VeyProviderRole::QQZoneImageCache);
    uploads_[0] = ProviderHost(VeyProviderRole::QQZoneUpload1);
    uploads_[1] = ProviderHost(VeyProviderRole::QQZoneUpload2);
    uploads_[2] = ProviderHost(VeyProviderRole::QQZoneUpload3);
    uploads_[3] = ProviderHost(VeyProviderRole::QQZoneUpload4);
    guardKey_ = ProviderHost(VeyProviderRole::QQZoneGuardKey);
    zoneDomain_ = TVeyCustomGetTemplateClass::SiteSettings().QQZoneHost.trimmed();
    Caller().SetContentType(vsp::kFormType);
    Caller().SetUserAgent(kQZUserAgent);
}

bool TVeyBlogQQZoneClass::Cancel() {
    const bool result = TVeyCommonParser::Cancel();
    // A provider waiting for the open question stops waiting.
    TQZQuestion& q = Question();
    { std::lock_guard lock(q.Lock); }
    q.Free.notify_all();
    return result;
}

// ------------------------------------------------------------- site rules

QString TVeyBlogQQZoneClass::ComputeGtk(const QString& skey) {
    uint32_t hash = 5381;
    for (const QChar c : skey)
        hash += (hash << 5) + c.unicode();
    return QString::number(hash & 0x7fffffffu);
}

QString TVeyBlogQQZoneClass::HtmlToUbb(const QString& html) {
    QString t = html;
    t.replace(u'\'', QStringLiteral("&#39;"));
    t = Replaced(t, "<br[^>]*>", QStringLiteral("\n"));
    t = Replaced(t, "<p(\\s[^>]*)?/>", QStringLiteral("\n"));
    t = Replaced(t, "\\son\\w{3,16}\\s*=\\s*(\"[^\"]*\"|'[^']*')", QString());
    t = Replaced(t, "<hr[^>]*>", QStringLiteral("[hr]"));
    const auto bracket = [](const char* name) {
        return [name](const QRegularExpressionMatch& m) {
            return u'[' + m.captured(1) + QString::fromLatin1(name) + u']';
        };
    };
    t = ReplacedBy(t, "<(/?)(sub|sup|u|strike|b|i|pre)(\\s[^>]*)?>",
                   [](const QRegularExpressionMatch& m) {
                       return u'[' + m.captured(1) + m.captured(2).toLower() + u']';
                   });
    t = ReplacedBy(t, "<(/?)strong(\\s[^>]*)?>", bracket("b"));
    t = ReplacedBy(t, "<(/?)em(\\s[^>]*)?>", bracket("i"));
    t = ReplacedBy(t, "<(/?)blockquote(\\s[^>]*)?>", bracket("blockquote"));
    t = Replaced(t, "<img[^>]*\\ssmile\\s*=\\s*[\"']?(\\d+)[\"']?[^>]*>",
                 QStringLiteral("[s:\\1]"));
    t = Replaced(t, "<img[^>]*\\ssrc\\s*=\\s*[\"']?([^\"'\\s>]+)[\"']?[^>]*>",
                 QStringLiteral("[img]\\1[/img]"));
    t = Replaced(t, "<a[^>]*\\shref\\s*=\\s*[\"']?([^\"'\\s>]+)[\"']?[^>]*>([\\s\\S]*?)</a>",
                 QStringLiteral("[url=\\1]\\2[/url]"));
    t = Replaced(t, "<[^>]*>", QString());
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return t;
}

QString TVeyBlogQQZoneClass::TagList(const QString& tags) {
    QStringList items;
    QString item;
    bool quoted = false;
    const auto take = [&] {
        if (!item.isEmpty() && item.size() <= 5 && items.size() < 5)
            items.append(item);
        item.clear();
    };
    for (const QChar c : tags) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' || (!quoted && c <= u' ')) {
            take();
        } else {
            item += c;
        }
    }
    take();
    return items.join(u'|');
}

std::optional<QString> TVeyBlogQQZoneClass::DecodeAccountKey(const QString& key) {
    static const QRegularExpression escapes(QStringLiteral("^(\\\\x[0-9A-Fa-f]{2})+$"));
    if (!escapes.match(key).hasMatch())
        return std::nullopt;
    QString out;
    for (qsizetype i = 0; i < key.size(); i += 4)
        out += QChar(char16_t(key.mid(i + 2, 2).toUShort(nullptr, 16)));
    return out;
}

bool TVeyBlogQQZoneClass::IsWrongCodeAnswer(const QString& answer) {
    return answer.contains(QStringLiteral("verify code")) && answer.contains(QZ("验证码错误"));
}

std::pair<QString, bool> TVeyBlogQQZoneClass::ErrorText(const QString& text) {
    for (const char* start : {"\"msg\" : \"", "\"msg\":\""}) {
        const QString message =
            TJebLibUtils::GetBetween(text, QString::fromLatin1(start), QStringLiteral("\""), true);
        if (!message.isEmpty())
            return {message, true};
    }
    if (text.contains(QStringLiteral("ptuiCB("))) {
        const QString message =
            TJebLibUtils::GetBetweenLast(text, QStringLiteral("','"), QStringLiteral("', '"), true);
        if (!message.isEmpty())
            return {message, true};
    }
    return {text, false};
}

TDateTime TVeyBlogQQZoneClass::ParseDateTime(const QString& text) {
    QString t = text.trimmed();
    const qsizetype y = t.indexOf(QZ("年"));
    const qsizetype m = t.indexOf(QZ("月"));
    const qsizetype d = t.indexOf(QZ("日"));
    if (y < 0 || m < y || d < m)
        return NowValue();
    bool ok[5] = {};
    const int year = t.left(y).trimmed().toInt(&ok[0]);
    const int month = t.mid(y + 1, m - y - 1).trimmed().toInt(&ok[1]);
    const int day = t.mid(m + 1, d - m - 1).trimmed().toInt(&ok[2]);
    const QString rest = t.mid(d + 1).trimmed();
    const qsizetype colon = rest.indexOf(u':');
    const int hour = rest.left(colon).trimmed().toInt(&ok[3]);
    const int minute = rest.mid(colon + 1).trimmed().toInt(&ok[4]);
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    for (const bool b : ok) {
        if (!b)
            return NowValue();
    }
    if (colon < 0 || !date.isValid() || !time.isValid())
        return NowValue();
    return DateTimeFromQDateTime(QDateTime(date, time));
}

QString TVeyBlogQQZoneClass::LoginScriptFile() {
    return QFileInfo(TRegistry::StoreFileName()).absolutePath() + QStringLiteral("/login_div.js");
}

QString TVeyBlogQQZoneClass::LoginScript() {
    QFile file(LoginScriptFile());
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    return TJebLibUtils::LoadResourceText(QStringLiteral("login_div"), QStringLiteral("JS"));
}

TJebFormBody TVeyBlogQQZoneClass::SiteForm() {
    return TJebFormBody(0, TJebFormEscape::Raw);
}

QString TVeyBlogQQZoneClass::CodeForm(const TJebFormBody& head, const QString* code,
                                      const TJebFormBody& tail) {
    TJebFormBody form(head);
    if (code)
        form.Add("verifycode", *code, TJebFormEscape::Form);
    return AddPairs(form, tail.Pairs()).Encoded();
}

QString TVeyBlogQQZoneClass::BareHost(const QString& host) {
    const qsizetype scheme = host.indexOf(QStringLiteral("://"));
    return scheme < 0 ? host : host.mid(scheme + 3);
}

void TVeyBlogQQZoneClass::SetAccount(const QString& number) {
    if (!account_.isEmpty() || number.isEmpty())
        return;
    account_ = number;
    blogAddress_ = QStringLiteral("http://%1.%2/").arg(account_, zoneDomain_);
}

void TVeyBlogQQZoneClass::SiteFailure(const QString& answer, uint8_t code) {
    const auto [message, found] = ErrorText(answer);
    SetFailure(found ? kQZSiteMessage : code, QStringLiteral("EJebServerError"), message);
}

void TVeyBlogQQZoneClass::ServerFailure(const QString& answer) {
    const auto [message, found] = ErrorText(answer);
    if (found)
        SetFailure(kQZSiteMessage, QStringLiteral("EJebServerError"), message);
    else
        SetServerError(message);
}

void TVeyBlogQQZoneClass::GetVerifyCodeURL(QString& url) {
    if (parseMode_ == kQZAddCategory) {
        url = SiteForm()
                  .Add("aid", "8000103")
                  .Add("r", RandomFloatText())
                  .AppendTo(captcha_ + QStringLiteral("/getimage"));
    } else if (!codeType_.isEmpty()) {
        url = SiteForm()
                  .Add("aid", "46000101")
                  .Add("r", RandomFloatText())
                  .Add("uin", account_, TJebFormEscape::Form)
                  .Add("vc_type", codeType_, TJebFormEscape::Form)
                  .AppendTo(captcha_ + QStringLiteral("/getimage"));
    } else {
        url = SiteForm()
                  .Add("aid", "8000103")
                  .Add("r", RandomFloatText())
                  .AppendTo(login_ + QStringLiteral("/getimage"));
    }
}

// ------------------------------------------------------------------ sign-in

bool TVeyBlogQQZoneClass::EncryptPassword(const QString& password, const QString& code,
                                          QString& encrypted) {
    const std::optional<QString> key = DecodeAccountKey(accountKey_);
    if (!key) {
        SetFailure(
            kQZSiteFailure, QStringLiteral("EJebServerError"),
            QStringLiteral("The sign-in check answered an account key that cannot be read."));
        return false;
    }
    try {
        encrypted =
            TJebLibUtils::EvalScriptCall(LoginScript(), QStringLiteral("JavaScript"),
                                         QStringLiteral("preprocessExt"), {*key, password, code});
        return true;
    } catch (const EJebScriptError& e) {
        SetFailure(kQZSiteFailure, QStringLiteral("EJebScriptError"), e.Message());
        return false;
    } catch (const std::exception& e) {
        // No failure of the evaluator goes past the sign-in.
        SetFailure(
            kQZSiteFailure, QStringLiteral("EJebScriptError"),
            QStringLiteral("The sign-in script failed: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
}

bool TVeyBlogQQZoneClass::SendLogin(const QString& userName, const QString& encrypted,
                                    const QString& code, QString& answer) {
    IJebHTTPCaller& caller = Caller();
    const QString staticHost = BareHost(static_);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetReferer(
        loginPage_ +
        QStringLiteral("/cgi-bin/login?hide_title_bar=1&no_verifyimg=1&link_target="
                       "blank&appid=15004501&target=self&f_url=http%3A%2F%2F") +
        staticHost + QStringLiteral("%2Fqzone%2Fv5%2Floginerr.html&s_url=http%3A%2F%2F") +
        staticHost + QStringLiteral("%2Fqzone%2Fv5%2Floginsucc.html%23para%3Dreload%26"));
    const bool email = userName.contains(u'@');
    TJebFormBody query(0);
    query.Add("u", userName)
        .Add("p", encrypted)
        .Add("verifycode", code)
        .Add("aid", kQZAppId, TJebFormEscape::Raw);
    const QString back = QStringLiteral("http%3A%2F%2F");
    if (!email) {
        query.Add("u1",
                  back + staticHost +
                      QStringLiteral("%2Fac%2Fqzone%2Flogin%2Fsucc.html%3Fpara%3Dtoolbar"),
                  TJebFormEscape::Raw);
        for (const auto& [name, value] : {std::pair{"h", "1"},
                                          {"ptredirect", "0"},
                                          {"ptlang", "2052"},
                                          {"from_ui", "1"},
                                          {"dumy", ""},
                                          {"fp", "loginerroralert"},
                                          {"action", "4-8-56703"},
                                          {"mibao_css", ""},
                                          {"t", "1"},
                                          {"g", "1"}})
            query.Add(QLatin1String(name), QLatin1String(value), TJebFormEscape::Raw);
        caller.SetAccept(kQZLoginAccept);
        caller.SetContentType(vsp::kFormType);
        caller.SetCacheControl(QStringLiteral("no-cache"));
        caller.SetConnection(QStringLiteral("Keep-Alive"));
    } else {
        query.Add("u1",
                  back + BareHost(imageCache_) +
                      QStringLiteral("%2Fqzone%2Fv5%2Floginsucc.html%3Fpara%3Dizone"),
                  TJebFormEscape::Raw);
        for (const auto& [name, value] : {std::pair{"h", "1"},
                                          {"ptredirect", "1"},
                                          {"ptlang", "0"},
                                          {"from_ui", "1"},
                                          {"dumy", ""},
                                          {"fp", "loginerroralert"}})
            query.Add(QLatin1String(name), QLatin1String(value), TJebFormEscape::Raw);
        caller.SetAccept(QStringLiteral("*/*"));
    }
    QByteArray bytes;
    if (!HttpGetText(query.AppendTo(login_ + QStringLiteral("/login")), bytes))
        return false;
    answer = QString::fromUtf8(bytes);
    return true;
}

bool TVeyBlogQQZoneClass::AskVerifyCode(const QString& answer, QString& code) {
    if (!answer.contains(QStringLiteral("ipc_check")) && !answer.contains(QZ("验证码")))
        return false;
    const TQZQuestionHold hold([this] { return IsCancelled(); });
    if (!hold.Held()) {
        SetAbortedStatus();
        return false;
    }
    return RequestTypedCode(code);
}

bool TVeyBlogQQZoneClass::FinishLogin(const QString& userName, const QString& answer) {
    // An e-mail account learns its number from the cookies of the success page;
    // read after the code rounds, so a wrong code is asked again first.
    if (userName.contains(u'@')) {
        if (!answer.contains(BareHost(imageCache_) +
                             QStringLiteral("/qzone/v5/loginsucc.html?para=izone"))) {
            SiteFailure(answer);
            return false;
        }
        account_ = TJebLibUtils::GetBetween(Caller().GetCookies(), QStringLiteral("pt2gguin=o"),
                                            QStringLiteral(";"), true)
                       .trimmed();
        // The number becomes a host name of the zone: digits only.
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        if (!digits.match(account_).hasMatch()) {
            SetFailure(kQZSiteFailure, QStringLiteral("EJebServerError"),
                       QStringLiteral("The site signed in without naming the account's number."));
            return false;
        }
    } else {
        account_ = userName;
    }
    const QString skey = TJebLibUtils::GetBetween(Caller().GetCookies(), QStringLiteral("skey="),
                                                  QStringLiteral(";"), true);
    if (skey.isEmpty()) {
        SiteFailure(answer);
        return false;
    }
    gtk_ = ComputeGtk(skey);
    if (gtk_.isEmpty()) {
        SiteFailure(answer, kQZLoginRefused);
        return false;
    }
    const QString number = account_;
    account_.clear();
    SetAccount(number);
    sessionText_ = gtk_ + u'|' + account_;
    SetLoginState(true, QString());
    return true;
}

bool TVeyBlogQQZoneClass::Login(const TVeyCBACustomHostInfoRec& host) {
    ResetStatus();
    const QString user = host.UserName.trimmed();
    // Always asked, so the cache record is known when the sign-in is kept.
    const bool restored = ReuseLoginSession(user, host.Password, sessionText_, QString());
    if (restored && !inNewCategory_) {
        const QString kept = sessionText_.section(u'|', 1);
        gtk_ = sessionText_.section(u'|', 0, 0);
        if (!gtk_.isEmpty()) {
            if (!user.contains(u'@'))
                SetAccount(user);
            SetAccount(kept);
            if (!account_.isEmpty())
                return true;
        }
    }
    account_ = user;
    IJebHTTPCaller& caller = Caller();
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetReferer(root_ + u'/');
    caller.SetAccept(QStringLiteral("*/*"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    QByteArray bytes;
    if (!HttpGetText(SiteForm()
                         .Add("uin", user, TJebFormEscape::Form)
                         .Add("appid", kQZAppId)
                         .Add("r", RandomFloatText())
                         .AppendTo(check_ + QStringLiteral("/check")),
                     bytes))
        return false;
    const QString checked = QString::fromUtf8(bytes);
    const bool needsCode =
        TJebLibUtils::GetBetween(checked, QStringLiteral("ptui_checkVC('"), QStringLiteral("'"),
                                 true) == QLatin1String("1");
    accountKey_ =
        TJebLibUtils::GetBetweenLast(checked, QStringLiteral("', '"), QStringLiteral("');"), true);
    if (accountKey_.isEmpty())
        accountKey_ = TJebLibUtils::GetBetweenLast(checked, QStringLiteral("','"),
                                                   QStringLiteral("');"), true);
    const QString value =
        TJebLibUtils::GetBetween(checked, QStringLiteral(",'"), QStringLiteral("',"), true);
    QString encrypted, answer;
    if (!needsCode) {
        codeType_.clear();
        if (!EncryptPassword(host.Password, value, encrypted) ||
            !SendLogin(user, encrypted, value, answer))
            return false;
        return FinishLogin(user, answer);
    }
    codeType_ = value;
    for (;;) {
        QString code;
        {
            const TQZQuestionHold hold([this] { return IsCancelled(); });
            if (!hold.Held()) {
                SetAbortedStatus();
                return false;
            }
            TVeyVerifyCodeInfoRec info;
            info.VerifyKind = 1;
            if (!RequestVerifyCode(QString(), info))
                return false;
            code = info.VerifyCode.toUpper();
        }
        if (!EncryptPassword(host.Password, code, encrypted) ||
            !SendLogin(user, encrypted, code, answer))
            return false;
        if (answer.contains(QZ("登录失败"))) {
            if (answer.contains(QZ("输入的验证码"))) {
                SetFailure(kQZSiteMessage, QStringLiteral("EJebServerError"), answer);
                continue;
            }
            const QString wrongPassword = QZ("您输入的密码有误，请重试。");
            if (answer.contains(wrongPassword)) {
                SetFailure(kQZLoginRefused, QStringLiteral("EJebServerError"), wrongPassword);
            } else {
                SetFailure(kQZSiteMessage, QStringLiteral("EJebServerError"),
                           TJebLibUtils::GetBetween(answer, QStringLiteral("alert(\""),
                                                    QStringLiteral("\")"), true));
            }
            return false;
        }
        if (answer.contains(QZ("您输入的验证码不正确，请重新输入。"))) {
            SetFailure(kQZSiteMessage, QStringLiteral("EJebServerError"),
                       QZ("您输入的验证码不正确，请重新输入。"));
            continue;
        }
        if (answer.contains(QStringLiteral("ptuiCB('4','0','','0'"))) {
            SetFailure(kQZSiteMessage, QStringLiteral("EJebServerError"),
                       QZ("您输入的验证码有误，请重试。"));
            continue;
        }
        break;
    }
    return FinishLogin(user, answer);
}

// ------------------------------------------------------ blogs, categories

void TVeyBlogQQZoneClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                        TVeyCBAGetUsersBlogsResultRec& result) {
    inNewCategory_ = true;  // always a fresh sign-in
    const bool signedIn = Login(host);
    inNewCategory_ = false;
    if (!signedIn)
        return;
    result.Text1 = host.UserName;
    result.Text2 = static_ + QStringLiteral("/qzonestyle/qzone_client_v5/img/favicon.ico");
    QByteArray bytes;
    if (!HttpGetText(blogAddress_, bytes))
        return;
    blogName_.clear();
    parseMode_ = kQZHome;
    SetParserCharset(3);
    ParseHTMLRaw(bytes);
    if (!CheckBlogID(account_))
        return;
    AnswerOneBlog(result, account_, blogName_, blogAddress_);
}

bool TVeyBlogQQZoneClass::ReadCategories() {
    QByteArray bytes;
    if (!HttpGetText(
            blogData_ + QStringLiteral("/cgi-bin/blognew/blog_get_category?uin=%1&r=%2&g_tk=%3")
                            .arg(account_, RandomFloatText(), gtk_),
            bytes))
        return false;
    const QString answer = DecodeFromCodePage(bytes);
    if (!answer.contains(QStringLiteral("_Callback"))) {
        SetServerError(answer);
        return false;
    }
    const QString marker = QStringLiteral("\"category\":\"");
    for (qsizetype at = answer.indexOf(marker); at >= 0; at = answer.indexOf(marker, at)) {
        at += marker.size();
        const qsizetype end = answer.indexOf(u'"', at);
        if (end < 0)
            break;
        const QString name = answer.mid(at, end - at).trimmed();
        at = end;
        if (name == kQZDefaultCategory)
            continue;
        TVeyCBAGetCategoriesItemResultRec item;
        item.Name = name;
        item.CategoryId =
            TJebLibUtils::GetBetween(answer.mid(end), QStringLiteral("\"catehex\":\""),
                                     QStringLiteral("\""), true)
                .trimmed();
        categories_.Categories.append(item);
    }
    return true;
}

void TVeyBlogQQZoneClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBAGetCategoriesInfoRec& request,
                                        TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    if (parseMode_ != kQZAddCategory) {
        if (!Login(host))
            return;
        SetAccount(request.BlogId);
        parseMode_ = kQZCategories;
        categories_.Text = blogAddress_;
    }
    (void)ReadCategories();
    result = categories_;
}

bool TVeyBlogQQZoneClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                        TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty())
        return false;
    if (inNewCategory_) {
        const bool signedIn = Login(host_);
        inNewCategory_ = true;
        if (!signedIn)
            return false;
        SetAccount(details.first().BlogId);
    }
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, blogData_ + QStringLiteral("/proxy.html"), true);
    caller.SetUserAgent(vsp::kBrowserUserAgent);
    parseMode_ = kQZAddCategory;
    const QString url = blogData_ + QStringLiteral("/cgi-bin/blognew/blog_add_category");
    TJebFormBody head = SiteForm();
    head.Add("uin", account_).Add("category", name, TJebFormEscape::Form);
    TJebFormBody tail = SiteForm();
    tail.Add("g_tk", gtk_);
    QString answer;
    bool ok = PostForm(url, CodeForm(head, nullptr, tail), answer);
    if (ok && answer.contains(QZ("验证码"))) {
        QString code;
        while (AskVerifyCode(answer, code)) {
            ok = PostForm(url, CodeForm(head, &code, tail), answer);
            if (!ok || !IsWrongCodeAnswer(answer))
                break;
        }
    }
    bool found = false;
    if (Succeeded() && answer.contains(QZ("添加成功."))) {
        categories_ = TVeyCBAGetCategoriesResultRec{};
        if (ReadCategories()) {
            for (const TVeyCBAGetCategoriesItemResultRec& item : categories_.Categories) {
                if (item.Name == name) {
                    items = {item};
                    found = true;
                }
            }
            if (!found)
                SiteFailure(answer);
        }
    } else if (Succeeded()) {
        SiteFailure(answer);
    }
    parseMode_ = mode;
    return found;
}

// ------------------------------------------------------------------ writes

bool TVeyBlogQQZoneClass::Route(QString& routeHost) {
    Caller().SetReferer(static_ + QStringLiteral("/qzone/newblog/blogcanvas.html"));
    QByteArray bytes;
    if (!HttpGetText(route_ + QStringLiteral("/cgi-bin/blognew/blog_get_route?uinlist=") + account_,
                     bytes))
        return false;
    QString route = TJebLibUtils::GetBetweenLast(QString::fromUtf8(bytes), QStringLiteral("\":\""),
                                                 QStringLiteral("\"}"), true)
                        .trimmed();
    // The route is a host label: anything else would lead the write elsewhere.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9-]+$"));
    if (!label.match(route).hasMatch())
        route = QStringLiteral("b");
    routeHost = QStringLiteral("http://%1.%2").arg(route, zoneDomain_);
    return true;
}

bool TVeyBlogQQZoneClass::Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                                  TVeyCBAPostInfoRec& post, TDateTime& date,
                                  TVeyCBAGetCategoriesItemResultArray& created, TWrite& write) {
    if (!Login(host))
        return false;
    SetAccount(blogId);
    write.Content = URLEncodeText(HtmlToUbb(post.Content), false);
    write.Html = URLEncodeText(post.Content, false);
    write.Title = URLEncodeText(post.Title, false);
    write.Tags = URLEncodeText(TagList(post.Keywords), false);
    (void)EnsureNewCategory(post, created);
    if (!Succeeded())
        return false;
    const QString category = post.FirstCategory.trimmed();
    write.Category = URLEncodeText(category.isEmpty() ? kQZDefaultCategory : category, false);
    date = DateOrNow(post.DateCreated);
    return Route(write.Route);
}

QString TVeyBlogQQZoneClass::DraftSetAddress(const QString& routeHost) const {
    return SiteForm()
        .Add("ref", "qzone")
        .Add("g_tk", gtk_)
        .AppendTo(routeHost + QStringLiteral("/cgi-bin/draft/draft_set_manual_data"));
}

TJebFormBody TVeyBlogQQZoneClass::WriteHead(const TWrite& write) const {
    TJebFormBody form = SiteForm();
    form.AddIf("uin", account_)
        .AddIf("category", write.Category)
        .AddIf("title", write.Title)
        .AddIf("content", write.Content)
        .AddIf("html", write.Html);
    return form;
}

QString TVeyBlogQQZoneClass::GuardedAddress(const QString& routeHost, const char* path) const {
    return SiteForm()
        .Add("ref", "qzone")
        .Add("secverifykey", guardKey_ + account_ + u'_' + account_)
        .Add("g_tk", gtk_)
        .AppendTo(routeHost + QString::fromLatin1(path));
}

QString TVeyBlogQQZoneClass::DraftLink(const QString& draftId) const {
    return SiteForm()
        .Add("uin", account_)
        .Add("draftid", draftId)
        .AppendTo(blogData_ + QStringLiteral("/cgi-bin/draft/draft_output_manual_data"));
}

QString TVeyBlogQQZoneClass::PostLink(const QString& blogId) const {
    return userPage_ + QStringLiteral("/%1/blog/%2").arg(account_, blogId);
}

bool TVeyBlogQQZoneClass::PostForm(const QString& url, const QString& body, QString& answer) {
    QByteArray bytes;
    const bool sent = HttpPostText(url, body, false, bytes);
    answer = DecodeFromCodePage(bytes);
    return sent;
}

bool TVeyBlogQQZoneClass::PostWithCodes(const QString& url, const TJebFormBody& head,
                                        const TJebFormBody& tail, const QString& retryReferer,
                                        QString& answer) {
    if (!PostForm(url, CodeForm(head, nullptr, tail), answer))
        return false;
    QString code;
    while (AskVerifyCode(answer, code)) {
        Caller().SetReferer(retryReferer);
        if (!PostForm(url, CodeForm(head, &code, tail), answer))
            return false;
        if (!IsWrongCodeAnswer(answer))
            break;
    }
    return Succeeded();
}

void TVeyBlogQQZoneClass::CheckLoginDropped(const QString& answer) {
    if (answer.contains(QStringLiteral("login")) && answer.contains(QZ("请先登录"))) {
        sessionText_.clear();
        SetLoginState(false, QString());
    }
}

void TVeyBlogQQZoneClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBANewPostInfoRec& request,
                                  TVeyCBANewPostResultRec& result) {
    TVeyCBAPostInfoRec post = request.Post;
    TWrite write;
    if (!Prepare(host, request.BlogId, post, result.DatePublished, result.Categories, write))
        return;
    const QString url = request.PostStatus == 1
                            ? DraftSetAddress(write.Route)
                            : GuardedAddress(write.Route, "/cgi-bin/blognew/blog_add");
    Caller().SetReferer(static_ + QStringLiteral("/qzone/v5/toolpages/fp_gbk.html"));
    TJebFormBody body = WriteHead(write);
    body.Add("cb_autograph", "1");
    if (request.PostStatus == 2)
        body.Add("rc", "4").Add("rg", "4");
    body.Add("tweetflag", "1").AddIf("tags", write.Tags).AddIf("g_tk", gtk_);
    QString answer;
    if (!PostWithCodes(url, body, SiteForm(),
                       imageCache_ + QStringLiteral("/qzone/v5/toolpages/fp_gbk.html"), answer))
        return;
    if (!answer.contains(QZ("发表成功!")) && !answer.contains(QZ("保存草稿成功!"))) {
        ServerFailure(answer);
        CheckLoginDropped(answer);
        return;
    }
    // A private post the site answers with a blog id, not a draft, keeps that id.
    if (request.PostStatus == 1 ||
        (request.PostStatus == 2 && answer.contains(QStringLiteral("\"draftid\":")))) {
        const QString id = TJebLibUtils::GetBetween(answer, QStringLiteral("\"draftid\":"),
                                                    QStringLiteral(","), true)
                               .trimmed();
        result.PostId = u'd' + id;
        result.Permalink = DraftLink(id);
        return;
    }
    const QString id =
        TJebLibUtils::GetBetween(answer, QStringLiteral("\"blogid\":"), QStringLiteral(","), true)
            .trimmed();
    result.PostId = id;
    result.Permalink = PostLink(id);
}

void TVeyBlogQQZoneClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBAEditPostInfoRec& request,
                                   TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    const bool draftEdited = request.PostId.startsWith(u'd');
    const QString id = draftEdited ? request.PostId.mid(1) : request.PostId;
    TVeyCBAPostInfoRec post = request.Post;
    TWrite write;
    if (!Prepare(host, request.BlogId, post, result.DatePublished, result.Categories, write))
        return;
    Caller().SetReferer(static_ + QStringLiteral("/qzone/v5/toolpages/fp_utf8.html"));
    const uint8_t state = request.PostStatus;
    QString url;
    if (state == 1)
        url = DraftSetAddress(write.Route);
    else
        url = GuardedAddress(write.Route, draftEdited ? "/cgi-bin/blognew/blog_add"
                                                      : "/cgi-bin/blognew/blog_modify");
    TJebFormBody body = WriteHead(write);
    body.AddIf("blogid", draftEdited ? QString() : id)
        .Add("cb_autograph", "1")
        .Add("needfeed", state == 1 ? QStringLiteral("0") : QStringLiteral("1"));
    if (state == 2)
        body.Add("rc", "4").Add("rg", "4");
    body.AddIf("tags", write.Tags).AddIf("draftid", draftEdited ? id : QString());
    TJebFormBody gtk = SiteForm();
    gtk.Add("g_tk", gtk_);
    QString answer;
    if (!PostWithCodes(url, body, gtk,
                       imageCache_ + QStringLiteral("/qzone/v5/toolpages/fp_gbk.html"), answer))
        return;
    if (!answer.contains(QZ("发表成功!")) && !answer.contains(QZ("保存草稿成功!")) &&
        !answer.contains(QZ("修改成功!"))) {
        ServerFailure(answer);
        CheckLoginDropped(answer);
        return;
    }
    result.Done = true;
    const auto draftFromAnswer = [&] {
        const QString draftId = TJebLibUtils::GetBetween(answer, QStringLiteral("\"draftid\":"),
                                                         QStringLiteral(","), true)
                                    .trimmed();
        result.PostId = u'd' + draftId;
        result.Permalink = DraftLink(draftId);
    };
    if (draftEdited && state != 0) {
        result.PostId = u'd' + id;
        result.Permalink = DraftLink(id);
    } else if (!draftEdited && state == 0) {
        result.PostId = id;
        result.Permalink = PostLink(id);
    } else if (!draftEdited) {
        draftFromAnswer();
    } else {
        const QString blogId = TJebLibUtils::GetBetween(answer, QStringLiteral("\"blogid\":"),
                                                        QStringLiteral(","), true)
                                   .trimmed();
        result.PostId = blogId;
        result.Permalink = PostLink(blogId);
    }
}

bool TVeyBlogQQZoneClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    SetAccount(request.BlogId);
    codeType_.clear();
    QString routeHost;
    if (!Route(routeHost))
        return false;
    Caller().SetReferer(static_ + QStringLiteral("/qzone/v5/toolpages/fp_gbk.html"));
    const bool draft = request.PostId.startsWith(u'd');
    const QString id = draft ? request.PostId.mid(1) : request.PostId;
    const QString url =
        SiteForm()
            .Add("ref", "qzone")
            .Add("g_tk", gtk_)
            .AppendTo(routeHost + (draft ? QStringLiteral("/cgi-bin/draft/draft_del_manual_data")
                                         : QStringLiteral("/cgi-bin/blognew/blog_del_data")));
    // A draft's repeat after a code keeps naming the draft.
    TJebFormBody head = SiteForm();
    head.Add("uin", account_)
        .Add(draft ? QStringLiteral("draftid") : QStringLiteral("blogid"), id,
             TJebFormEscape::Form);
    TJebFormBody gtk = SiteForm();
    gtk.Add("g_tk", gtk_);
    verifyCodeAborted_ = false;
    QString answer;
    if (!PostWithCodes(url, head, gtk, blogData_ + QStringLiteral("/proxy.html"), answer))
        return false;
    if (answer.contains(QZ("删除成功")))
        return true;
    SiteFailure(answer);
    return false;
}

// ------------------------------------------------------------------- reads

void TVeyBlogQQZoneClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBAGetPostInfoRec& request,
                                  TVeyCBAGetPostResultRec& result) {
    parseMode_ = kQZPost;
    result.Post.PostStatus = request.PostStatus;
    result.Post.Link = request.Permalink;
    result.Post.PostId = request.PostId;
    if (!Login(host))
        return;
    SetAccount(request.BlogId);
    QString url;
    if (request.PostStatus != 0) {
        url = SiteForm()
                  .Add("uin", account_)
                  .Add("draftid", request.PostId.mid(1), TJebFormEscape::Form)
                  .AppendTo(blogData_ + QStringLiteral("/cgi-bin/draft/draft_output_manual_data"));
    } else {
        url = SiteForm()
                  .Add("uin", account_)
                  .Add("blogid", request.PostId, TJebFormEscape::Form)
                  .Add("imgdm", BareHost(imageCache_))
                  .Add("bdm", BareHost(blogData_))
                  .Add("mode", "2")
                  .Add("numperpage", "15")
                  .Add("property", "GoRE")
                  .Add("timestamp", RandomFloatText())
                  .AppendTo(blogData_ + QStringLiteral("/cgi-bin/blognew/blog_output_data"));
    }
    QByteArray bytes;
    if (!HttpGetText(url, bytes))
        return;
    const QString page = DecodeFromCodePage(bytes);
    TVeyCBAPostInfoRec& post = result.Post;
    const QRegularExpression noBreaks(QStringLiteral("[\\t\\n]"));
    const QString titleMarkup = VeyMarkupBetween(
        VeyMarkupBetween(page, QStringLiteral("<div[^>]*\\bid=\"?verytitle\"?[^>]*>"),
                         QStringLiteral("<div\\b")),
        QStringLiteral("<span[^>]*>"), QStringLiteral("<div\\b"));
    post.Title = TJebLibUtils::HTMLDecode(
                     QString(titleMarkup).remove(QRegularExpression(QStringLiteral("<[^>]*>"))))
                     .remove(noBreaks)
                     .trimmed();
    const QString info = VeyMarkupBetween(
        page, QStringLiteral("<p[^>]*\\bclass=\"c_tx3 info\"[^>]*>"), QStringLiteral("<div\\b"));
    if (info.contains(QZ("年")) && info.contains(QZ("月")))
        post.DateCreated =
            ParseDateTime(QString(info).remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
    const QString category =
        TJebLibUtils::HTMLDecode(
            VeyMarkupBetween(page, QStringLiteral("<a[^>]*\\bclass=\"c_tx3 d\"[^>]*>"),
                             QStringLiteral("<")))
            .trimmed();
    if (category != kQZDefaultCategory)
        post.FirstCategory = category;
    QString body = VeyMarkupBetween(page, QStringLiteral("<div[^>]*\\bid=\"?blogdetaildiv\"?"),
                                    QStringLiteral("<img[^>]*\\bid=\"?paperpicarea1\"?"), true);
    body = body.mid(body.indexOf(u'>') + 1);
    body.chop(std::min<qsizetype>(28, body.size()));
    body.remove(QStringLiteral("src=\"/ac/b.gif\""));
    body.replace(QStringLiteral("orgsrc=\"http://"), QStringLiteral("src=\"http://"));
    post.Content = body;
    const QString tagMarkup =
        VeyMarkupBetween(page, QStringLiteral("<span[^>]*\\bclass=\"c_tx3 cont\"[^>]*>"),
                         QStringLiteral("<(div|span)\\b"));
    QStringList tags;
    static const QRegularExpression anchor(QStringLiteral("<a\\b[^>]*>([^<]*)</a>"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = anchor.globalMatch(tagMarkup); it.hasNext();)
        tags << TJebLibUtils::HTMLDecode(it.next().captured(1)).trimmed();
    post.Keywords = tags.join(u',');
    if (post.Title.isEmpty()) {
        const QString data = TJebLibUtils::GetBetween(page, QStringLiteral("g_oBlogData ="),
                                                      QStringLiteral("}}"), true);
        post.Title = TJebLibUtils::GetBetween(data, QStringLiteral("\"title\":\""),
                                              QStringLiteral("\","), true);
    }
}

void TVeyBlogQQZoneClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                         const TVeyCBAGetRecentPostsInfoRec& request,
                                         TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    if (!Login(host))
        return;
    SetAccount(request.BlogId);
    RaiseProgress(10);
    int32_t position = 0;
    const auto listAddress = [&](int32_t pos) {
        return blogData_ + QStringLiteral(
                               "/cgi-bin/blognew/blog_output_toppage?uin=%1&vuin=%1&property=GoRE&"
                               "getall=1&imgdm=%2&bdm=%3&cate=&numperpage=15&maxlen=68&sorttype=0&"
                               "arch=0&pos=%4&direct=1&timestamp=%5&rand=%6")
                               .arg(account_, BareHost(imageCache_), BareHost(blogData_),
                                    QString::number(pos), DateTimeToUnixMsText(NowValue()),
                                    RandomFloatText());
    };
    QString lastList = listAddress(0);
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(lastList);
    QByteArray bytes;
    if (!HttpGetText(
            blogData_ +
                QStringLiteral(
                    "/cgi-bin/blognew/blog_get_category?uin=%1&timestamp=%2&r=%3&g_tk=%4")
                    .arg(account_, DateTimeToUnixMsText(NowValue()), RandomFloatText(), gtk_),
            bytes))
        return;
    const QString counts = DecodeFromCodePage(bytes);
    if (!counts.contains(QStringLiteral("_Callback"))) {
        SetServerError(counts);
        return;
    }
    const int32_t blogCount =
        TJebLibUtils::GetBetween(counts, QStringLiteral("\"blog_num\":"), QStringLiteral(","), true)
            .trimmed()
            .toInt();
    const int32_t draftCount = TJebLibUtils::GetBetween(counts, QStringLiteral("\"draft_num\":"),
                                                        QStringLiteral(","), true)
                                   .trimmed()
                                   .toInt();
    RaiseProgress(20);
    parseMode_ = kQZList;
    const int32_t wanted = StartList(request);
    const int32_t total = std::max(blogCount + draftCount, 1);
    while (blogCount > 0) {
        caller.SetReferer(lastList);
        lastList = listAddress(position);
        position += 15;
        if (!HttpGetText(lastList, bytes))
            break;
        parseState_ = 0;
        tag_ = TVeySiteTag{};
        // The system code page, as the other blog data answers.
        ParseHTMLText(DecodeFromCodePage(bytes));
        RaiseProgress(position * 80 / total);
        if (TrimPosts(wanted))
            break;
        if (posts_.size() < position)
            break;
    }
    if (Succeeded() && posts_.size() < wanted) {
        caller.SetReferer(lastList);
        if (HttpGetText(blogData_ + QStringLiteral(
                                        "/cgi-bin/draft/draft_output_manual_list?uin=%1&maxlen=68&"
                                        "r=%2&v=1")
                                        .arg(account_, RandomFloatText()),
                        bytes)) {
            const QString drafts = DecodeFromCodePage(bytes);
            if (drafts.contains(QStringLiteral("_Callback"))) {
                const QString marker = QStringLiteral("<span title=\\\"");
                const QString saved = QZ(" -- 保存于");
                for (qsizetype at = drafts.indexOf(marker); at >= 0 && posts_.size() < wanted;
                     at = drafts.indexOf(marker, at)) {
                    at += marker.size();
                    const qsizetype end = drafts.indexOf(saved, at);
                    const qsizetype next = drafts.indexOf(marker, at);
                    if (end < 0 || (next >= 0 && end > next))
                        continue;
                    TVeyCBAPostInfoRec draft;
                    draft.Title = drafts.mid(at, end - at).trimmed();
                    const QString id =
                        TJebLibUtils::GetBetween(drafts.mid(end), QStringLiteral("&draftid="),
                                                 QStringLiteral("\\"), true)
                            .trimmed();
                    draft.PostId = u'd' + id;
                    draft.Link = DraftLink(id);
                    draft.PostStatus = 1;
                    posts_.append(draft);
                    RaiseProgress((position + int32_t(posts_.size())) * 80 / total);
                }
            }
        }
    }
    Progress(100);
    result.Posts = posts_;
}

void TVeyBlogQQZoneClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                         const TVeyCBANewMediaObjectInfoRec& request,
                                         TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    SetAccount(request.BlogId);
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(host.HostName);
    QByteArray bytes;
    if (!HttpGetText(
            static_ + QStringLiteral("/qzone/client/photo/pages/qzone_v4/insert_photo.html"),
            bytes))
        return;
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    const std::pair<const char*, QString> fields[] = {{"Filename", request.Media.FileName},
                                                      {"diskused", QStringLiteral("0")},
                                                      {"uin", request.BlogId},
                                                      {"output_charset", QStringLiteral("utf-8")},
                                                      {"output_type", QStringLiteral("json")},
                                                      {"plat", QStringLiteral("qzone")},
                                                      {"albumtype", QStringLiteral("7")},
                                                      {"refer", QStringLiteral("blog")},
                                                      {"uploadtype", QStringLiteral("1")},
                                                      {"charset", QStringLiteral("utf-8")},
                                                      {"albumname", QStringLiteral("undefined")},
                                                      {"albumdesc", QStringLiteral("undefined")}};
    for (const auto& [name, value] : fields)
        body.AddFormField(QString::fromLatin1(name), value);
    vsp::AddFlashPicture(body, QStringLiteral("filename"), request.Media.FileName, file);
    caller.SetAccept(vsp::kBrowserAccept);
    caller.SetContentType(body.ContentType());
    const QString busy = QZ("抱歉，当前使用相册服务的用户过多，请您稍后再试。");
    bool sent = HttpPostStream(uploads_[0] + QStringLiteral("/cgi-bin/upload/cgi_upload_image"),
                               body, false, bytes);
    QString answer = QString::fromUtf8(bytes);
    for (int next = 1; sent && next < 4 && answer.contains(busy); ++next) {
        sent = HttpPostStream(
            uploads_[next] + QStringLiteral("/cgi-bin/upload/cgi_upload_image?g_tk=%1&"
                                            "filelength=%2")
                                 .arg(gtk_, QString::number(GetFileSize(request.Media.LocalFile))),
            body, false, bytes);
        answer = QString::fromUtf8(bytes);
    }
    caller.SetContentType(vsp::kFormType);
    if (!sent)
        return;
    result.URL = TJebLibUtils::GetBetween(answer, QStringLiteral("\"url\" : \""),
                                          QStringLiteral("\""), true);
    if (result.URL.isEmpty())
        SiteFailure(answer);
}

// ----------------------------------------------------------------- parsing

void TVeyBlogQQZoneClass::DoHTMLTag(const QString& tagName, int32_t position,
                                    const QString& attrName, QString& attrValue, bool& wantText,
                                    bool&, bool&) {
    tag_.Add(tagName, position, attrName, attrValue);
    if (parseMode_ != kQZList)
        return;
    if ((tag_.Is("span") || tag_.Is("strong")) && vsp::Is(attrName, "id") &&
        attrValue.contains(QStringLiteral("blogtitle_"), Qt::CaseInsensitive)) {
        TVeyCBAPostInfoRec post;
        post.PostId =
            TJebLibUtils::TextAfter(attrValue, QStringLiteral("blogtitle_"), true).trimmed();
        post.Link = PostLink(post.PostId);
        post.PostStatus = 0;
        posts_.append(post);
        parseState_ = 1;
        wantText = true;
    }
}

void TVeyBlogQQZoneClass::DoHTMLText(const QString& tagName, const QString&, const QString&,
                                     QString& text) {
    if (parseMode_ == kQZHome && vsp::Is(tagName, "title")) {
        const qsizetype bracket = text.indexOf(u'[');
        blogName_ = (bracket < 0 ? text : text.left(bracket)).trimmed();
        StopParsing();
        return;
    }
    if (parseMode_ == kQZList && parseState_ == 1 && !posts_.isEmpty()) {
        // The parser hands line ends over as LF.
        posts_.last().Title = QString(text)
                                  .remove(QStringLiteral("\r\n\t\t\t"))
                                  .remove(QStringLiteral("\n\t\t\t"))
                                  .remove(u'\t');
        parseState_ = 0;
    }
}

void TVeyBlogQQZoneClass::DoHTMLRaw(const QString&) {}

constexpr int32_t kBlogQQZoneHostIds[] = {3003};
constexpr TProviderHostDefault kBlogQQZoneHosts[] = {
    {VeyProviderRole::QQZoneCheck, "http://check.ptlogin2.qq.com"},
    {VeyProviderRole::QQZoneLogin, "http://ptlogin2.qq.com"},
    {VeyProviderRole::QQZoneLoginPage, "http://xui.ptlogin2.qq.com"},
    {VeyProviderRole::QQZoneCaptcha, "http://captcha.qq.com"},
    {VeyProviderRole::QQZoneRoot, "http://qzone.qq.com"},
    {VeyProviderRole::QQZoneBlogData, "http://b1.qzone.qq.com"},
    {VeyProviderRole::QQZoneRoute, "http://route.qzone.qq.com"},
    {VeyProviderRole::QQZoneUserPage, "http://user.qzone.qq.com"},
    {VeyProviderRole::QQZoneStatic, "http://qzs.qq.com"},
    {VeyProviderRole::QQZoneImageCache, "http://imgcache.qq.com"},
    {VeyProviderRole::QQZoneUpload1, "http://up.photo.qq.com"},
    {VeyProviderRole::QQZoneUpload2, "http://up2.photo.qq.com"},
    {VeyProviderRole::QQZoneUpload3, "http://up3.photo.qq.com"},
    {VeyProviderRole::QQZoneUpload4, "http://up4.photo.qq.com"},
    {VeyProviderRole::QQZoneGuardKey, "qzblog7"},
};

VEY_SITE_PROVIDER(TVeyBlogQQZoneClass, .HostIds = kBlogQQZoneHostIds, .Hosts = kBlogQQZoneHosts);

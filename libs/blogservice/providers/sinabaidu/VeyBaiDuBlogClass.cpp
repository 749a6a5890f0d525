/*
 * Talks to two generations of one blog site by reading its pages and posting its forms. The public
 * operations log in first; Landing then records in capabilities_ which generation the account has,
 * and that picks the Do or the Old method. Values are cut out of page text with Between, or
 * gathered by ParseHTMLRaw through DoHTMLTag and DoHTMLText. Those two share parseMode_,
 * parseState_ and a few flags, so a reader sets them before it parses. The write forms carry a
 * token that is read from a page fetched just before.
 */
#include "VeyBaiDuBlogClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyProviderHosts.h"
#include "VeySinaBaiduHosts.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"
#include "VeySiteTag_p.h"

#include <QFile>
#include <QUrl>

namespace {

// Values of parseMode_. They tell DoHTMLTag and DoHTMLText which page is being read, and Landing
// and GetVerifyCodeURL branch on them too. kBaiDuDraft has no branch in the two callbacks, because
// DoGetPost takes a draft from the page's script data instead.
constexpr uint8_t kBaiDuBlogs = 2;
constexpr uint8_t kBaiDuCategories = 3;
constexpr uint8_t kBaiDuList = 4;
constexpr uint8_t kBaiDuPost = 5;
constexpr uint8_t kBaiDuNewPost = 6;
constexpr uint8_t kBaiDuDraft = 9;
constexpr uint8_t kBaiDuDraftBox = 11;

// Where a parse stands.
constexpr uint8_t kBaiDuNone = 0;
// DoHTMLTag sets one of these at a marker tag, and DoHTMLText uses it to choose the field that
// takes the text. A value left over from an earlier page would send text to the wrong field, so
// the readers that depend on it start from kBaiDuNone.
constexpr uint8_t kBaiDuName = 1;
constexpr uint8_t kBaiDuItem = 2;
constexpr uint8_t kBaiDuTitle = 3;
constexpr uint8_t kBaiDuDate = 4;
constexpr uint8_t kBaiDuContent = 5;
constexpr uint8_t kBaiDuTags = 6;
constexpr uint8_t kBaiDuCategory = 7;

// Limits in bytes: 5 * 1024 * 1024 = 5242880 for the older space, and in the same way 15 MB for
// the newer one. The 3 MB limit holds for GIF in both, and for BMP in the older space as well.
constexpr int64_t kBaiDuMaxPicture = 5242880;
constexpr int64_t kBaiDuMaxQingPicture = 15728640;
constexpr int64_t kBaiDuMaxGif = 3145728;
// Compared with the length of the content after URL encoding, not with the text as typed. One
// Chinese character in UTF-8 becomes nine characters, such as %E4%BD%A0, so about 3900 of them
// reach this length.
constexpr qsizetype kBaiDuLongContent = 35000;
// The status error code that, together with content of at least kBaiDuLongContent, is reported as
// a text that is too long. With shorter content the status stays as the request left it.
constexpr uint8_t kBaiDuRedirectCode = 9;

const QString kBaiDuDefaultCategory = QStringLiteral("默认分类");
const QString kBaiDuForm = QStringLiteral("application/x-www-form-urlencoded");
const QString kBaiDuTooLong =
    QStringLiteral("对不起，发表失败。上传内容最多40000字节，请确认后重写。");

// The markers are read as UTF-8, so Chinese ones work as well as ASCII ones; OldNewPost passes one
// as its start marker.
QString Between(const QString& text, const char* start, const char* end) {
    return TJebLibUtils::GetBetween(text, QString::fromUtf8(start), QString::fromUtf8(end), false);
}

// Two spellings of one field: without and with blanks around the colon.
QString EitherBetween(const QString& text, const char* start, const char* end, const char* spaced,
                      const char* spacedEnd) {
    // The spaced spelling is tried when the first one yields nothing, so a field that is present
    // but empty in the first spelling also leads to the second search.
    const QString value = Between(text, start, end);
    return value.isEmpty() ? Between(text, spaced, spacedEnd) : value;
}

QString Utf8(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

// The 24 characters in front of ".html" at the end of an address.
QString ItemIdOf(const QString& link) {
    // The 24 characters and the five of ".html" make 29. A shorter address cannot hold an id and
    // gives an empty string.
    return link.size() >= 29 ? link.mid(link.size() - 29, 24) : QString();
}

// Reads one attribute of a font tag: double quotes are tried first, then single quotes, then no
// quotes. The search runs on a lowered copy, so name must be given in lower case, while the value
// is cut from the tag itself and keeps its case.
QString FontValue(const QString& tag, const QString& name) {
    const QString lower = tag.toLower();
    for (const QChar quote : {QLatin1Char('"'), QLatin1Char('\'')}) {
        const QString marker = name + QLatin1Char('=') + quote;
        const qsizetype at = lower.indexOf(marker);
        if (at < 0)
            continue;
        const qsizetype from = at + marker.size();
        const qsizetype end = tag.indexOf(quote, from);
        // With no closing quote the value runs to the end of the tag.
        return tag.mid(from, (end < 0 ? tag.size() : end) - from).trimmed();
    }
    const QString marker = name + QLatin1Char('=');
    const qsizetype at = lower.indexOf(marker);
    if (at < 0)
        return {};
    // An unquoted value ends at a blank or at ">". In <font size=5 color="red"> the size is found
    // here as "5", while the colour was already found by the quoted search.
    const qsizetype from = at + marker.size();
    qsizetype end = from;
    while (end < tag.size() && tag[end] != QLatin1Char(' ') && tag[end] != QLatin1Char('>'))
        ++end;
    return tag.mid(from, end - from).trimmed();
}

// Builds the opening span that replaces a font tag. A tag with none of the three attributes still
// gives a span with an empty style, because ConvertFontTags turns the closing font tags into
// closing spans and each of those needs a partner.
QString SpanOfFont(const QString& tag) {
    const QString size = FontValue(tag, QStringLiteral("size"));
    const QString face = FontValue(tag, QStringLiteral("face"));
    const QString color = FontValue(tag, QStringLiteral("color"));
    QString family, points, colour;
    if (!size.isEmpty()) {
        // A size that is not a whole number, such as "large", counts as 3.
        bool ok = false;
        const int n = size.toInt(&ok);
        points =
            QStringLiteral("font-size: %1px;").arg(TJebLibUtils::HTMLFontSizeToPoints(ok ? n : 3));
    }
    if (!face.isEmpty())
        family = QStringLiteral("font-family: %1;").arg(face);
    if (!color.isEmpty())
        colour = QStringLiteral("color: %1;").arg(TJebLibUtils::HTMLColorToHex(color));
    // A blank is put in front of a part only when another part comes before it. Face and colour
    // without a size give "font-family: ...; color: ...;", and a colour alone starts the style
    // without a blank.
    if (!family.isEmpty() && !points.isEmpty())
        points.prepend(QLatin1Char(' '));
    if (!colour.isEmpty() && (!family.isEmpty() || !points.isEmpty()))
        colour.prepend(QLatin1Char(' '));
    // The call with three arguments fills the places in one pass, so a "%2" inside a face name is
    // not taken for a place to fill.
    return QStringLiteral("<span style=\"%1%2%3\">").arg(family, points, colour);
}

}  // namespace

// The host settings are read once, here. The rest of the class joins paths that begin with "/" to
// these fields, so their values must not end with a slash.
TVeyBaiDuBlogClass::TVeyBaiDuBlogClass() : tag_(std::make_unique<TVeySiteTag>()) {
    providerId_ = Id;
    blog_ = ProviderHost(VeyProviderRole::BaiDuBlog);
    passport_ = ProviderHost(VeyProviderRole::BaiDuPassport);
    upload_ = ProviderHost(VeyProviderRole::BaiDuUpload);
    photo_ = ProviderHost(VeyProviderRole::BaiDuPhoto);
    static_ = ProviderHost(VeyProviderRole::BaiDuStatic);
    cookieDomain_ = ProviderHost(VeyProviderRole::BaiDuCookieDomain);
    publicSpace_ = ProviderHost(VeyProviderRole::BaiDuPublicSpace);
    album_ = ProviderHost(VeyProviderRole::BaiDuAlbum);
}

TVeyBaiDuBlogClass::~TVeyBaiDuBlogClass() = default;

// ----------------------------------------------------------------- helpers

void TVeyBaiDuBlogClass::FailWith(uint8_t code, const QString& errorClass, const QString& message) {
    SetFailure(code, errorClass, message);
}

// Returns the site's own errorMsg and sets code to CodeSiteText. When the answer has no such
// message, it returns the whole answer and leaves the caller's code alone.
QString TVeyBaiDuBlogClass::ErrorMessageOf(const QString& answer, uint8_t& code) {
    const QString message =
        EitherBetween(answer, "\"errorMsg\":\"", "\"", "\"errorMsg\" : \"", "\"");
    if (message.isEmpty())
        return answer;
    code = CodeSiteText;
    return message;
}

void TVeyBaiDuBlogClass::FailWithAnswer(uint8_t code, const QString& answer) {
    // This must come before FailWith, since it may replace code. The parameter is a copy, so the
    // caller's value does not change.
    const QString message = ErrorMessageOf(answer, code);
    FailWith(code, QStringLiteral("EJebServerError"), message);
}

// A request that went through is not enough: the answer must also carry errorNo 0, in either
// spelling. Callers tell the two failures apart by testing ok again, because only a refusal by the
// site has an answer worth showing.
bool TVeyBaiDuBlogClass::Accepted(bool ok, const QString& answer) {
    return ok && (answer.contains(QLatin1String("\"errorNo\":\"0\"")) ||
                  answer.contains(QLatin1String("\"errorNo\" : \"0\"")));
}

// Reads the token that the newer space's pages set in a script. The older pages carry theirs in
// links as "&bdstoken=", and the Old methods cut it out themselves.
QString TVeyBaiDuBlogClass::ReadBdsToken(const QByteArray& page) {
    const QString text = DecodeFromCodePage(page);
    return EitherBetween(text, "window.qBdsToken=\"", "\"", "window.qBdsToken = \"", "\";");
}

// Sets the caller up as a browser that sends a form. The content type is part of this, so a method
// that posts another kind of body has to set its own type afterwards.
void TVeyBaiDuBlogClass::SetBrowserHeaders() {
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(VeyBrowser::Accept);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(kBaiDuForm);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetUserAgent(VeyBrowser::UserAgent);
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
}

void TVeyBaiDuBlogClass::SetQingHeaders() {
    // This comes first, because it sets an Accept value that the next line replaces.
    SetBrowserHeaders();
    Caller().SetAccept(QStringLiteral("*/*"));
    Caller().AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest"));
}

// Swaps the blog host at the front of an address for another host and keeps the path. With upload_
// as role, the blog host followed by "/abc/flashupload" becomes the upload host with the same
// path. An address on any other host comes back unchanged.
QString TVeyBaiDuBlogClass::OnHost(const QString& role, const QString& address) const {
    return address.startsWith(blog_) ? role + address.mid(blog_.size()) : address;
}

// Turns the error number in the passport's answer into the message for the user. An unknown number
// gives an empty string, and PassportLogin then shows the raw answer instead.
QString TVeyBaiDuBlogClass::LoginErrorText(int32_t error) {
    switch (error) {
        case 1:
            return QStringLiteral("用户名格式错误，请重新输入");
        case 2:
            return QStringLiteral("此帐号不存在");
        case 4:
            return QStringLiteral("登录密码错误，请重新输入");
        case 5:
            return QStringLiteral("您尝试登录次数过于频繁，请24小时后再试");
        case 6:
            return QStringLiteral("验证码不匹配，请重新输入验证码");
        case 16:
            return QStringLiteral("对不起，您现在无法登录");
        case 257:
            return QStringLiteral("请输入验证码");
        case 100005:
            return QStringLiteral("此帐号已登录人数过多");
        case 110024:
            return QStringLiteral("此帐号还未激活，请到验证邮件中激活，或者重发验证邮件");
        case -21:
            return QStringLiteral(
                "您尝试使用用户名登录，但用户名太长。（不超过7个汉字或14个字节）");
        case -11:
            return QStringLiteral("您尝试使用邮箱登录，但邮箱太长。（不超过60个字节）");
        case -3:
            return QStringLiteral("帐号格式错误，请重新输入");
        case -2:
            return QStringLiteral("请填写帐号");
        default:
            return {};
    }
}

// ------------------------------------------------------------ text helpers

QString TVeyBaiDuBlogClass::ConvertFontTags(const QString& html) {
    // Moves finished text from rest to out, one font tag at a time. What has been converted is not
    // searched again, so the loop ends when rest has no further tag that starts with "<font ".
    QString out;
    QString rest = html;
    for (;;) {
        const qsizetype at = rest.toLower().indexOf(QLatin1String("<font "));
        if (at < 0) {
            out += rest;
            break;
        }
        out += rest.left(at);
        const qsizetype end = rest.indexOf(QLatin1Char('>'), at);
        // A tag that never closes is copied as it stands, with all that follows it.
        if (end < 0) {
            out += rest.mid(at);
            break;
        }
        // For example, a<font color=red>b</font> puts "a" and a span with the colour into out and
        // leaves "b</font>" in rest; the replacement after the loop turns the closing tag into
        // </span>.
        out += SpanOfFont(rest.mid(at, end - at + 1));
        rest = rest.mid(end + 1);
    }
    out.replace(QLatin1String("<font>"), QString(), Qt::CaseInsensitive);
    out.replace(QLatin1String("</font>"), QLatin1String("</span>"), Qt::CaseInsensitive);
    return out;
}

// Reads the newer space's dates, with or without a year. Text that does not make a valid date and
// time gives the current time, so callers get a usable value but cannot tell that the reading
// failed.
TDateTime TVeyBaiDuBlogClass::ParseQingDate(const QString& text) {
    QString t = text.trimmed();
    const QDateTime now = QDateTimeFromDateTime(NowValue());
    // These start as true because the year is not parsed in the short form, and its flag must not
    // spoil the check at the end.
    bool ok[5] = {true, true, true, true, true};
    int year = now.date().year();
    // "2012-08-15 10:30" has 16 characters: the year is taken and five characters are dropped,
    // which leaves "08-15 10:30". That short form has 11 characters and keeps the current year.
    // From there month, day, hour and minute stand at 0, 3, 6 and 9.
    if (t.size() >= 13) {
        year = t.left(4).toInt(&ok[0]);
        t = t.mid(5);
    }
    const int month = t.mid(0, 2).toInt(&ok[1]);
    const int day = t.mid(3, 2).toInt(&ok[2]);
    const int hour = t.mid(6, 2).toInt(&ok[3]);
    const int minute = t.mid(9, 2).toInt(&ok[4]);
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) && date.isValid() &&
        time.isValid())
        return DateTimeFromQDateTime(QDateTime(date, time));
    return NowValue();
}

// Reads the older space's dates, in which any single character may stand between the numbers:
// "2008-05-06" and "2008年05月06日" both have the month at 5 and the day at 8. Text without one of
// the known separators, or with a part that does not parse, gives the current time.
TDateTime TVeyBaiDuBlogClass::ParseBlogDate(const QString& text) {
    if (!text.contains(QLatin1Char('-')) && !text.contains(QStringLiteral("年")) &&
        !text.contains(QLatin1Char('/')))
        return NowValue();
    // These start as false, unlike in ParseQingDate. When clock finds no colon, it leaves the
    // flags of hour and minute false, and the result is the current time rather than midnight.
    bool ok[5] = {};
    const QDate date(text.mid(0, 4).toInt(&ok[0]), text.mid(5, 2).toInt(&ok[1]),
                     text.mid(8, 2).toInt(&ok[2]));
    int hour = 0;
    int minute = 0;
    const auto clock = [&](const QString& part, qsizetype hourFrom) {
        // The hour is what stands between hourFrom and the colon, so it may have one digit or two;
        // the minute is the two characters after the colon.
        const qsizetype colon = part.indexOf(QLatin1Char(':'), hourFrom);
        if (colon < 0)
            return;
        hour = part.mid(hourFrom, colon - hourFrom).trimmed().toInt(&ok[3]);
        minute = part.mid(colon + 1, 2).toInt(&ok[4]);
    };
    if (text.contains(QStringLiteral("午"))) {
        const QString part = text.right(10).trimmed();
        // The + 2 steps over the last character of the marker and the blank behind it. For "下午
        // 03:25" the marker's last character is at 1, the hour starts at 3, and 3 + 12 gives
        // 15:25.
        clock(part, part.indexOf(QStringLiteral("午")) + 2);
        if (part.contains(QStringLiteral("下午")))
            hour += 12;
    } else if (text.contains(QLatin1String(".M."))) {
        // Here the marker follows the clock, as in "03:25P.M.", so the hour is read from the start
        // of the part.
        const QString part = text.right(9).trimmed();
        clock(part, 0);
        if (part.contains(QLatin1String("P.M.")))
            hour += 12;
    } else {
        clock(text.right(6).trimmed(), 0);
    }
    const QTime time(hour, minute);
    if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) && date.isValid() &&
        time.isValid())
        return DateTimeFromQDateTime(QDateTime(date, time));
    return NowValue();
}

// Builds the one form that creates, changes and drafts posts in the newer space. content must
// arrive URL-encoded and refer already escaped, because both are added raw; a second escaping
// would turn each "%" into "%25". The title is given plain and takes the form's own escaping.
QString TVeyBaiDuBlogClass::QingTextForm(const TVeyCBAPostInfoRec& post, const TVeyFormPairs& tags,
                                         const QString& content, int32_t images,
                                         const QString& hidden, const QString& token,
                                         const QString& qbid, const QString& refer, bool typeText) {
    constexpr TJebFormEscape site = TJebFormEscape::Raw;
    TJebFormBody form;
    form.Add("title", post.Title);
    AddPairs(form, tags)
        .Add("content", content, site)
        .Add("private", hidden, site)
        .Add("imgnum", images)
        .Add("bdstoken", token, site)
        .Add("qbid", qbid, site)
        .Add("refer", refer, site)
        .Add("multimedia[]", QString())
        .Add("private1", hidden, site);
    // Sent with a draft and with the publishing of a draft, but not with a new post that is
    // published at once or with a change to a published post.
    if (typeText)
        form.Add("type", "text");
    return form.Add("qing_request_source", QString()).Encoded();
}

// Shared by OldNewPost, with command "1" and no blogId, and OldEditPost, with command "2" and the
// post's id. key and code stay empty unless the site has asked for a verification code.
TJebFormBody TVeyBaiDuBlogClass::OldBlogForm(const QString& token, const QString& command,
                                             const QString& blogId, const QString& oldCategory,
                                             const QString& title, const QString& text,
                                             const QString& category, const QString& power,
                                             const QString& key, const QString& code) {
    // The values come encoded in the system code page already.
    TJebFormBody form(0, TJebFormEscape::Raw);
    form.Add("bdstoken", token).Add("ct", "1");
    if (command == QLatin1String("2"))
        form.Add("mms_flag", "0");
    form.Add("cm", command)
        .Add("spBlogID", blogId)
        .Add("spBlogCatName_o", oldCategory)
        .Add("edithid", QString())
        .Add("previewImg", QString())
        .Add("spBlogTitle", title)
        .Add("spBlogText", text)
        .Add("spBlogCatName", category)
        .Add("spBlogPower", power)
        .Add("spIsCmtAllow", "1")
        .Add("spShareNotAllow", "0")
        .Add("spVcode", key)
        .Add("spVerifyKey", code);
    return form;
}

// Makes one "tags[]" field for each tag, at most ten over both lists. Names from
// ExtraCategoryNames also go into created, so that the caller learns which tags are new.
TVeyFormPairs TVeyBaiDuBlogClass::BuildTagParams(
    const TVeyCBAPostInfoRec& post, TVeyCBAGetCategoriesItemResultArray& created) const {
    TVeyFormPairs params;
    int sent = 0;
    for (const QString& name : post.Categories) {
        // The count runs on into the second loop. With 8 categories and 4 extra names, all 8 and
        // the first 2 extra names are sent, and only those 2 are put into created.
        if (sent++ >= 10)
            return params;
        params.push_back({QStringLiteral("tags[]"), name, TJebFormEscape::Form});
    }
    for (const QString& name : post.ExtraCategoryNames) {
        if (sent++ >= 10)
            return params;
        params.push_back({QStringLiteral("tags[]"), name, TJebFormEscape::Form});
        TVeyCBAGetCategoriesItemResultRec item;
        item.Name = name;
        created.append(item);
    }
    return params;
}

// The newer space has tags instead of categories, so an item gets a name and nothing else.
TVeyCBAGetCategoriesItemResultArray TVeyBaiDuBlogClass::SplitTagsToCategories(const QString& tags) {
    TVeyCBAGetCategoriesItemResultArray items;
    for (const QString& name : SplitTagsToList(tags)) {
        TVeyCBAGetCategoriesItemResultRec item;
        item.Name = name;
        items.append(item);
    }
    return items;
}

QStringList TVeyBaiDuBlogClass::SplitTagsToList(const QString& tags) {
    QStringList names;
    // Empty pieces are dropped and the others trimmed: " a, ,b" gives "a" and "b". A tag that is
    // listed twice stays twice.
    for (const QString& piece : tags.split(QLatin1Char(',')))
        if (!piece.trimmed().isEmpty())
            names << piece.trimmed();
    return names;
}

// ------------------------------------------------------------------- login

void TVeyBaiDuBlogClass::GetVerifyCodeURL(QString& url) {
    // Gives the address of the code picture. parseMode_ tells the two kinds apart: with
    // kBaiDuNewPost the code belongs to a post in the older space, otherwise to the login.
    // OldNewPost therefore sets the mode before it asks for a code.
    const QString now = DateTimeToUnixMsText(NowValue());
    if (parseMode_ == kBaiDuNewPost) {
        QByteArray answer;
        // Cleared before the request, so a failed fetch leaves no address rather than an old one.
        url.clear();
        if (!HttpGetText(
                blog_ + QStringLiteral("/sys/file/getvcode?echoback=getVcodeDone&t=") + now,
                answer))
            return;
        // The key names the picture and has to go back with the user's code, so OldNewPost reads
        // this field when it sends the form again.
        captchaKey_ = Between(DecodeFromCodePage(answer), "getVcodeDone(\"", "\")");
        url = upload_ + QStringLiteral("/cgi-bin/genimg?") + captchaKey_;
        return;
    }
    // codeString_ comes from the latest login answer, and PassportLogin stores it before it asks
    // for the code.
    url = passport_ + QStringLiteral("/cgi-bin/genimage?%1&v=%2").arg(codeString_, now);
}

// Signs in with name and password and leaves the session text in sessionText_. It opens the login
// page, fetches the script that holds the login token, posts the form, and posts it again with a
// code while the site asks for one. answer keeps the last reply for the caller's error messages.
bool TVeyBaiDuBlogClass::PassportLogin(const TVeyCBACustomHostInfoRec& host, QString& answer) {
    IJebHTTPCaller& caller = Caller();
    const auto plain = [&](const QString& referer) {
        vey_site_pages::SetBrowserHeaders(caller, referer, false, QStringLiteral("*/*"));
        caller.SetContentType(QString());
        caller.SetUserAgent(VeyBrowser::UserAgent);
    };
    const QString goLogin = blog_ + QStringLiteral("/go/login");
    plain(blog_ + QStringLiteral("/home"));
    QByteArray page;
    if (!HttpGetText(goLogin, page))
        return false;
    plain(goLogin);
    if (!HttpGetText(passport_ + QStringLiteral("/v2/api/?getapi&class=login&tpl=qing"), page))
        return false;
    const QString token = Between(Utf8(page), "bdPass.api.params.login_token='", "'");
    static const QByteArray kept =
        "0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Encoded here with a set of kept characters, so the form below is raw; its own escaping would
    // encode the percent signs again.
    const QString user = TJebLibUtils::URLEncodeSet(host.UserName, kept, true);
    const QString password = TJebLibUtils::URLEncodeSet(host.Password, kept, true);
    // Raw as well, so this address is written in escaped form. The authority of blog_ is its host
    // without the scheme.
    const QString staticPage =
        QStringLiteral("http%3A%2F%2F") + QUrl(blog_).authority() +
        QStringLiteral("%2Fcom%2Fshow%2Fproxy%3Ffun%3Dcallback.login.submited");
    // The name and password keep only letters, digits and "@" as they are.
    const auto body = [&](const QString& codeString, const QString& code) {
        return TJebFormBody(65001, TJebFormEscape::Raw)
            .Add("charset", "UTF-8")
            .Add("codestring", codeString)
            .Add("token", token)
            .Add("isPhone", "false")
            .Add("index", "0")
            .Add("u", QString())
            .Add("safeflag", "0")
            .Add("staticpage", staticPage)
            .Add("loginType", "1")
            .Add("tpl", "qing")
            .Add("username", user)
            .Add("password", password)
            .Add("verifycode", code)
            .Add("mem_pass", "on")
            .Encoded();
    };
    const QString endpoint = passport_ + QStringLiteral("/v2/api/?login");
    const auto post = [&](const QString& text) {
        // The helper sets the same headers before each attempt, so a repeat with a code goes out
        // like the first one.
        caller.SetReferer(goLogin);
        SetBrowserHeaders();
        QByteArray bytes;
        const bool ok = HttpPostText(endpoint, text, false, bytes);
        answer = Utf8(bytes);
        return ok;
    };
    // The result stands in the address that the answer's script would open. A part such as
    // "&error=257&" gives 257. Without that part toInt is given empty text and returns 0, which
    // counts as no error.
    const auto errorOf = [&answer] {
        const QString result = Between(answer, "url = encodeURI('", "');");
        return Between(result, "&error=", "&").toInt();
    };
    if (!post(body(QString(), QString())))
        return false;
    int32_t error = errorOf();
    if (error == 257) {
        // 257 means that a code is wanted and 6 that the code did not match, so both lead to
        // another picture and another try.
        while (error == 257 || error == 6) {
            // Each answer can name a new code string, so it is read again on every round, before
            // RequestVerifyCode needs the picture's address.
            codeString_ = Between(Between(answer, "url = encodeURI('", "');"), "&codestring=", "&");
            TVeyVerifyCodeInfoRec info;
            info.VerifyKind = 1;
            const bool given = RequestVerifyCode(QString(), info);
            if (IsCancelled())
                return false;
            if (!given) {
                // No code and no failure (a picture that was not shown): the
                // form is not sent as if it had been answered.
                if (Succeeded())
                    SetServerErrorStatus(CodeCaptchaFailed);
                return false;
            }
            if (!post(body(codeString_, info.VerifyCode)))
                return false;
            error = errorOf();
        }
    } else if (error != 0) {
        const QString text = LoginErrorText(error);
        FailWith(CodeSiteText, QStringLiteral("EJebServerError"), text.isEmpty() ? answer : text);
        return false;
    }
    // The value of "&auth=" is what Landing sends back as a cookie and what ReuseLoginSession gets
    // on a later login.
    sessionText_ = Between(Between(answer, "url = encodeURI('", "');"), "&auth=", "&");
    return true;
}

// Gets a session, kept or new, and lets Landing check it against the site. Clearing loginAnswer_
// matters when a kept session is used: no login form is posted then, and Landing must not report
// an answer from an earlier login.
bool TVeyBaiDuBlogClass::Login(const TVeyCBACustomHostInfoRec& host) {
    userEncoded_ = URLEncodeText(host.UserName.trimmed(), true);
    loginAnswer_.clear();
    // When the kept session is taken up, the second half of the condition is not evaluated, so no
    // password is sent.
    if (!ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) &&
        !PassportLogin(host, loginAnswer_))
        return false;
    if (!Succeeded())
        return false;
    if (Landing(host, loginAnswer_))
        return true;
    // A kept session the site no longer takes would fail every later
    // operation: the next one logs in afresh.
    if (!IsCancelled())
        SetLoginState(false, QString());
    return false;
}

// Opens the site with the session cookie and learns from the address it ends on whether the
// account is closed, on the older space, on the newer one or refused. It then finds blogAddress_,
// which nearly all later requests build on.
bool TVeyBaiDuBlogClass::Landing(const TVeyCBACustomHostInfoRec& host, const QString& answer) {
    // Cleared before the request, because the checks below read it as the place where this request
    // ended.
    lastURL_.clear();
    // The cookie has to be set before the page is fetched, since it is what identifies the user.
    // Its domain comes from the settings and covers more than the blog host.
    Caller().SetCookie(blog_ + QLatin1Char('/'), QStringLiteral("PSPTOKEN=") + sessionText_ +
                                                     QStringLiteral("; path=/; domain=") +
                                                     cookieDomain_);
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/go/login"), bytes))
        return false;
    // The page itself names its character set; without the gb2312 mark it is read as UTF-8.
    const QString page =
        bytes.contains("text/html;charset=gb2312") ? DecodeFromCodePage(bytes) : Utf8(bytes);
    if (lastURL_ == blog_ + QStringLiteral("/com/forbid/self")) {
        FailWith(CodeRefused, QStringLiteral("EJebServerError"),
                 QStringLiteral("你的空间已被关闭"));
        return false;
    }
    const bool older = lastURL_ == blog_ + QStringLiteral("/go/show/move");
    if (older) {
        // With zero in both bytes each capability test in the public operations fails, so they all
        // take the Old methods. DoHTMLTag and DoHTMLText also take a zero in the first byte as the
        // sign of the older space.
        capabilities_[0] = 0;
        capabilities_[1] = 0;
        // The older space was recognised by this address, so it is emptied to pass the next check,
        // which accepts an empty one or the home page.
        lastURL_.clear();
    } else {
        capabilities_[0] = 0xFC;
        capabilities_[1] = 0x05;
    }
    if (!lastURL_.isEmpty() && lastURL_ != blog_ + QStringLiteral("/home")) {
        FailWithAnswer(CodeLoginRefused, answer);
        return false;
    }
    // Set before the blog's address is known. Should one of the later steps fail, Login takes the
    // state back, unless the user cancelled.
    SetLoginState(true, QString());
    // A delete comes without the blog's address: the space's own pages
    // name it.
    if (parseMode_ != kBaiDuBlogs && !host.BlogURL.isEmpty()) {
        blogAddress_ = host.BlogURL;
        return true;
    }
    if (older) {
        QByteArray home;
        if (!HttpGetText(publicSpace_ + QStringLiteral("/home"), home))
            return false;
        // The page gives a path, which is joined to the blog host.
        blogAddress_ = blog_ + Between(DecodeFromCodePage(home), "visitorURL: \"", "\",");
        return true;
    }
    // The account's data is an object inside a script; it is cut out first so that the field
    // searches cannot match something elsewhere on the page.
    QString info = Between(page, "window.qUserInfo={", "};");
    if (info.isEmpty())
        info = Between(page, "window.qUserInfo = {", "};");
    const QString qing = EitherBetween(info, "\"qingUrl\":\"", "\"", "\"qingUrl\"\t: \"", "\",");
    if (qing.isEmpty()) {
        FailWithAnswer(CodeSiteFailure, answer);
        return false;
    }
    // The path comes with its slashes escaped as in JSON. A value of "\/abc" becomes "/abc", and
    // the address is then the blog host with "/new/abc". DoEditPost relies on this "/new" when it
    // builds a post's link.
    blogAddress_ = blog_ + QStringLiteral("/new") +
                   QString(qing).replace(QLatin1String("\\/"), QLatin1String("/"));
    if (parseMode_ != kBaiDuBlogs)
        return true;
    // Kept for DoGetUsersBlogs, which only hands it on and makes no request of its own.
    usersBlogs_ = {};
    usersBlogs_.Text1 = EitherBetween(info, "\"userName\":\"", "\"", "\"userName\"\t: \"", "\",");
    usersBlogs_.Text2 = static_ + QStringLiteral("/static/qbase/img/mod/16_favicon.ico");
    TVeyCBAGetUsersBlogsItemResultRec item;
    item.BlogId = host.UserName;
    item.BlogName = EitherBetween(info, "\"spaceName\":\"", "\"", "\"spaceName\"\t: \"", "\",");
    item.URL = blogAddress_;
    usersBlogs_.Blogs = {item};
    return true;
}

// ------------------------------------------------------- public operations

void TVeyBaiDuBlogClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                       TVeyCBAGetUsersBlogsResultRec& result) {
    // Must be set before Login, because Landing fills usersBlogs_ for this mode alone and
    // otherwise may return before it has read the names.
    parseMode_ = kBaiDuBlogs;
    if (!Login(host))
        return;
    if (capabilities_[0] & CanGetUsersBlogs)
        return DoGetUsersBlogs(host, result);
    OldGetUsersBlogs(host, result);
}

// The operations from here on share one shape: log in, then let the capability bits choose the
// newer or the older space. When Login fails, the result is left untouched and the status tells
// why.
void TVeyBaiDuBlogClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetCategoriesInfoRec& request,
                                       TVeyCBAGetCategoriesResultRec& result) {
    if (!Login(host))
        return;
    if (capabilities_[0] & CanGetCategories)
        return DoGetCategories(host, request, result);
    OldGetCategories(result);
}

void TVeyBaiDuBlogClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAGetPostInfoRec& request,
                                 TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    if (capabilities_[0] & CanGetPost)
        return DoGetPost(host, request, result);
    OldGetPost(request, result);
}

void TVeyBaiDuBlogClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBAGetRecentPostsInfoRec& request,
                                        TVeyCBAGetRecentPostsResultRec& result) {
    if (!Login(host))
        return;
    if (capabilities_[0] & CanGetRecentPosts)
        return DoGetRecentPosts(host, request, result);
    OldGetRecentPosts(request, result);
}

void TVeyBaiDuBlogClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBANewPostInfoRec& request,
                                 TVeyCBANewPostResultRec& result) {
    if (!Login(host))
        return;
    if (capabilities_[0] & CanNewPost)
        return DoNewPost(host, request, result);
    OldNewPost(request, result);
}

void TVeyBaiDuBlogClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBAEditPostInfoRec& request,
                                  TVeyCBAEditPostResultRec& result) {
    if (!Login(host))
        return;
    if (capabilities_[0] & CanEditPost)
        return DoEditPost(host, request, result);
    OldEditPost(request, result);
}

// Deletion and pictures are tested in the second capability byte, the other operations in the
// first.
bool TVeyBaiDuBlogClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    if (capabilities_[1] & CanDeletePost)
        return DoDeletePost(host, request);
    return OldDeletePost(request);
}

void TVeyBaiDuBlogClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBANewMediaObjectInfoRec& request,
                                        TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    if (capabilities_[1] & CanNewMediaObject)
        return DoNewMediaObject(host, request, result);
    OldNewMediaObject(request, result);
}

// ------------------------------------------------------------ newer space

void TVeyBaiDuBlogClass::DoGetUsersBlogs(const TVeyCBACustomHostInfoRec&,
                                         TVeyCBAGetUsersBlogsResultRec& result) {
    parseMode_ = kBaiDuBlogs;
    // Landing filled this during the login that came just before.
    result = usersBlogs_;
}

void TVeyBaiDuBlogClass::DoGetCategories(const TVeyCBACustomHostInfoRec& host,
                                         const TVeyCBAGetCategoriesInfoRec&,
                                         TVeyCBAGetCategoriesResultRec& result) {
    result.Text = host.BlogURL;
    // The tags are not on a page of their own; the editor page for a new post lists them in its
    // script data, as one string with commas.
    QByteArray page;
    if (!HttpGetText(blog_ + QStringLiteral("/pub/show/createtext"), page))
        return;
    const QString tags =
        Between(Between(Utf8(page), "Pub.data.richtag = {", "};"), "tags : '", "'");
    result.Categories = SplitTagsToCategories(tags);
}

// Fetches a page and reads the token from it. True means that the page was fetched; the token
// itself is not checked here, so a page without one shows up later, in the site's answer to the
// form.
bool TVeyBaiDuBlogClass::FormToken(const QString& url, QString& token) {
    QByteArray page;
    if (!HttpGetText(url, page))
        return false;
    token = ReadBdsToken(page);
    return true;
}

bool TVeyBaiDuBlogClass::DoDeletePost(const TVeyCBACustomHostInfoRec&,
                                      const TVeyCBADeletePostInfoRec& request) {
    // Drafts and published posts have different delete addresses and different pages to come from,
    // and ExtraText tells which kind this is.
    const bool draft = request.ExtraText.contains(QLatin1String("draft"));
    const QString referer =
        draft ? blog_ + QStringLiteral("/pub/show/draftboxlist?ref=text") : blogAddress_;
    const QString source = draft ? QString() : QStringLiteral("new_request");
    const QString target = blog_ + (draft ? QStringLiteral("/pub/submit/deletedraft")
                                          : QStringLiteral("/pub/submit/deleteblog"));
    QString token;
    // The token is read from the page that is then named as the referer, so both belong together
    // in the request.
    if (!FormToken(referer, token))
        return false;
    Caller().SetReferer(referer);
    SetQingHeaders();
    QByteArray answer;
    const bool ok = HttpPostText(target,
                                 TJebFormBody(65001, TJebFormEscape::Raw)
                                     .Add("qbid", request.PostId)
                                     .Add("bdstoken", token)
                                     .Add("qing_request_source", source)
                                     .Encoded(),
                                 false, answer);
    if (Accepted(ok, Utf8(answer)))
        return true;
    // When the request itself failed, the status already set stays; a refusal by the site is
    // turned into its message here.
    if (ok)
        FailWithAnswer(CodeSiteFailure, Utf8(answer));
    return false;
}

// Turns a failed post into a message for the user. content is the encoded text, needed for its
// length. The checks run from the particular to the general: text too long, failed request, two
// known refusals, and last the site's own words.
void TVeyBaiDuBlogClass::RefusedPost(bool ok, const QString& content, const QString& answer,
                                     bool qing) {
    uint8_t code = 0;
    if (!ok) {
        TVeyExecutionStatusRec status;
        GetExecutionStatus(status);
        code = status.ErrorCode;
    }
    if (code == kBaiDuRedirectCode && content.size() >= kBaiDuLongContent) {
        FailWith(CodeRefused, QString(), kBaiDuTooLong);
        return;
    }
    // A failed request has no answer to read, so its own status is kept.
    if (!ok)
        return;
    if (answer.contains(QStringLiteral("文章内容包含不合适内容"))) {
        FailWith(CodeRefused, QString(),
                 QStringLiteral("对不起，您的文章发表失败。文章内容包含不合适内容，请检查。"));
        return;
    }
    if (answer.contains(QStringLiteral("您的操作过于频繁，请稍后再试。"))) {
        FailWith(CodeRefused, QString(), QStringLiteral("您的操作过于频繁，请稍后再试。"));
        return;
    }
    // The newer space answers with an errorMsg field that can be cut out; the answer of the older
    // one is shown whole.
    if (qing)
        FailWithAnswer(CodeSiteFailure, answer);
    else
        FailWith(CodeSiteFailure, QStringLiteral("EJebServerError"), answer);
}

// Looks on a list page for the link with the given title. False means that the page could not be
// read or has no such title; true with an empty id means that the title is there more than once.
bool TVeyBaiDuBlogClass::FindQingLink(const QString& url, const QString& title,
                                      const QString& idMarker, QString& link, QString& id) {
    link.clear();
    id.clear();
    QByteArray page;
    if (!HttpGetText(url, page))
        return false;
    const QString text = Utf8(page);
    const QString anchorEnd = QLatin1Char('>') + title + QStringLiteral("</a>");
    // Two posts of one title: either may be the new one, so neither is taken.
    if (text.count(anchorEnd) != 1)
        return text.count(anchorEnd) > 1;
    // Goes back from the title to the last "<a href=" before it, so the links of other posts are
    // skipped. The first quoted text in that piece is the path.
    const QString piece =
        TJebLibUtils::GetBetweenLast(text, QStringLiteral("<a href="), anchorEnd, false);
    link = blog_ + Between(piece, "\"", "\"");
    // The id is all that follows the marker: with "?qbid=" a link that ends in "?qbid=123" gives
    // "123".
    const qsizetype at = link.indexOf(idMarker);
    id = at >= 0 ? link.mid(at + idMarker.size()) : QString();
    return true;
}

// Publishes or drafts a post in the newer space and then finds out its id. A draft's id may come
// with the answer; a published post has to be looked up by its title on the blog's page.
void TVeyBaiDuBlogClass::DoNewPost(const TVeyCBACustomHostInfoRec&,
                                   const TVeyCBANewPostInfoRec& request,
                                   TVeyCBANewPostResultRec& result) {
    const TVeyCBAPostInfoRec& post = request.Post;
    const TVeyFormPairs tags = BuildTagParams(post, result.Categories);
    const QString converted = ConvertFontTags(post.Content);
    // The site wants the number of pictures in the form. They are counted before encoding, which
    // would change the "<" of each tag.
    const int32_t images = int32_t(converted.toLower().count(QLatin1String("<img")));
    const QString content = URLEncodeText(converted, true);
    // PostStatus 1 is a draft and 2 a private post. The draft goes to another address, the private
    // one differs in the hidden value only.
    const bool draft = request.PostStatus == 1;
    const QString target = blog_ + (draft ? QStringLiteral("/pub/submit/draft")
                                          : QStringLiteral("/pub/submit/createtext"));
    const QString hidden = request.PostStatus == 2 ? QStringLiteral("1") : QStringLiteral("0");
    result.DatePublished = NowValue();
    // The token comes from the editor page, which is also named as the referer below.
    QString token;
    if (!FormToken(blog_ + QStringLiteral("/pub/show/createtext"), token))
        return;
    const QString body = QingTextForm(
        post, tags, content, images, hidden, token, QString(),
        QStringLiteral("http:%2F%2F") + QUrl(blog_).authority() + QStringLiteral("%2Fhome"), draft);
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(blog_ + QStringLiteral("/pub/show/createtext"));
    caller.SetAccept(
        QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    caller.SetAcceptLanguage(QStringLiteral("zh-cn,zh;q=0.8,en-us;q=0.5,en;q=0.3"));
    caller.SetContentType(QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetUserAgent(
        QStringLiteral("Mozilla/5.0 (Windows NT 5.1; rv:14.0) Gecko/20100101 Firefox/14.0.1"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
    caller.SetPragma(QStringLiteral("no-cache"));
    caller.AddCustomHeader(QStringLiteral("X-Requested-With: XMLHttpRequest"));
    QByteArray bytes;
    const bool ok = HttpPostText(target, body, false, bytes);
    caller.SetPragma(QString());
    QString answer = Utf8(bytes);
    if (!Accepted(ok, answer)) {
        RefusedPost(ok, content, answer, true);
        return;
    }
    // The lookup below reads list pages, so there is a pause of a second after the post was
    // accepted. An interrupted pause ends the method as aborted, though the post is already on the
    // site.
    if (!Sleep(1000)) {
        SetAbortedStatus();
        return;
    }
    bool found = false;
    if (draft) {
        result.PostId = EitherBetween(answer, "{\"qbid\":\"", "\"}", "{\"qbid\" : \"", "\"}");
        if (!result.PostId.isEmpty()) {
            result.Permalink = blog_ + QStringLiteral("/pub/show/draft?qbid=") + result.PostId;
        } else {
            found =
                FindQingLink(blog_ + QStringLiteral("/pub/show/draftboxlist?ref=text"), post.Title,
                             QStringLiteral("?qbid="), result.Permalink, result.PostId);
            // FindQingLink also returns false when its page could not be fetched. That failure is
            // already in the status, and leaving here keeps it from being replaced by the general
            // one at the end.
            if (!Succeeded())
                return;
        }
    } else {
        found = FindQingLink(blogAddress_, post.Title, QStringLiteral("/item/"), result.Permalink,
                             result.PostId);
        if (!Succeeded())
            return;
    }
    if (!result.PostId.isEmpty())
        return;
    if (found) {
        // Published, but more than one post has its title.
        result.Permalink.clear();
        // The status is a success with a message: the post is on the site, and reporting a failure
        // would invite the user to send it a second time.
        SetStatusNow(TVeyExecutionStatusRec{
            true, 0, QString(),
            QStringLiteral("The post was published, but its id is unknown: more than one post "
                           "is titled \"%1\".")
                .arg(post.Title)});
        return;
    }
    FailWithAnswer(CodeSiteFailure, answer);
}

// Changes a published post, changes a draft or publishes a draft. Whether the post is a draft now
// is seen from "draft" in its link; what it shall become is in PostStatus.
void TVeyBaiDuBlogClass::DoEditPost(const TVeyCBACustomHostInfoRec&,
                                    const TVeyCBAEditPostInfoRec& request,
                                    TVeyCBAEditPostResultRec& result) {
    const TVeyCBAPostInfoRec& post = request.Post;
    const bool published = !post.Link.contains(QLatin1String("draft"));
    // A published post cannot go back to being a draft, so this is refused before any form is
    // fetched.
    if (published && request.PostStatus == 1) {
        FailWith(CodeSiteFailure, QStringLiteral("EJebServerError"),
                 QStringLiteral("该文章不能编辑为草稿！"));
        return;
    }
    result.Done = false;
    const TVeyFormPairs tags = BuildTagParams(post, result.Categories);
    const QString converted = ConvertFontTags(post.Content);
    const int32_t images = int32_t(converted.toLower().count(QLatin1String("<img")));
    const QString content = URLEncodeText(converted, true);
    const QString editPage = blog_ + (published ? QStringLiteral("/pub/show/modifytext?qbid=%1")
                                                : QStringLiteral("/pub/show/draft?qbid=%1"))
                                         .arg(request.PostId);
    QString target;
    bool typeText = true;
    // The order matters: after the check above, status 1 can only mean a draft that stays one. Of
    // the rest, published posts are modified and drafts are published.
    if (request.PostStatus == 1) {
        target = QStringLiteral("/pub/submit/draft");
    } else if (published) {
        target = QStringLiteral("/pub/submit/modifytext");
        typeText = false;
    } else {
        target = QStringLiteral("/pub/submit/publishdraft");
    }
    const QString hidden = request.PostStatus == 2 ? QStringLiteral("1") : QStringLiteral("0");
    // Added raw to the form, so the slashes are escaped here by hand.
    const QString refer =
        published ? QString(blogAddress_).replace(QLatin1Char('/'), QLatin1String("%2F"))
                  : QStringLiteral("http:%2F%2F") + QUrl(blog_).authority() +
                        QStringLiteral("%2Fpub%2Fshow%2Fdraftboxlist?ref%3Dtext");
    result.DatePublished = NowValue();
    QString token;
    if (!FormToken(editPage, token))
        return;
    const QString body =
        QingTextForm(post, tags, content, images, hidden, token, request.PostId, refer, typeText);
    Caller().SetReferer(editPage);
    SetQingHeaders();
    QByteArray bytes;
    const bool ok = HttpPostText(blog_ + target, body, false, bytes);
    const QString answer = Utf8(bytes);
    if (!Accepted(ok, answer)) {
        uint8_t code = 0;
        if (!ok) {
            TVeyExecutionStatusRec status;
            GetExecutionStatus(status);
            code = status.ErrorCode;
        }
        // The length is tested only for the redirect code; another failed request keeps its own
        // status, and a refusal shows the site's message.
        if (code == kBaiDuRedirectCode && content.size() >= kBaiDuLongContent)
            FailWith(CodeRefused, QString(), kBaiDuTooLong);
        else if (ok)
            FailWithAnswer(CodeSiteFailure, answer);
        return;
    }
    result.Done = true;
    result.PostId = request.PostId;
    result.Permalink = post.Link;
    // A draft that is published leaves its draft link behind, so the new one is built from the
    // blog's address. A path "/new/abc/item/7" loses the four characters of "/new" and becomes
    // "/abc/item/7".
    if (!published && request.PostStatus != 1) {
        QString link = blogAddress_ + QStringLiteral("/item/") + request.PostId;
        const qsizetype at = link.indexOf(QLatin1String("/new"));
        if (at >= 0)
            link.remove(at, 4);
        result.Permalink = link;
    }
}

void TVeyBaiDuBlogClass::DoNewMediaObject(const TVeyCBACustomHostInfoRec&,
                                          const TVeyCBANewMediaObjectInfoRec& request,
                                          TVeyCBANewMediaObjectResultRec& result) {
    const TVeyCBAMediaRec& media = request.Media;
    // The size and type checks come before any request, so a picture that the site would refuse
    // costs no upload. Size is tested first, so a large file of an unknown type gets the message
    // about its size.
    if (FileSizeAtLeast(media.LocalFile, kBaiDuMaxQingPicture)) {
        FailWith(CodeRefused, QStringLiteral("EJebServerError"),
                 QStringLiteral("图片文件大小超过15M"));
        return;
    }
    if (media.MimeType == QLatin1String("image/gif") &&
        FileSizeAtLeast(media.LocalFile, kBaiDuMaxGif)) {
        FailWith(CodeRefused, QStringLiteral("EJebServerError"),
                 QStringLiteral("Gif图片文件大小超过3M"));
        return;
    }
    if (!QStringList{QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
                     QStringLiteral("image/bmp"), QStringLiteral("image/gif")}
             .contains(media.MimeType)) {
        FailWith(CodePictureType, QStringLiteral("EJebServerError"),
                 QStringLiteral("图片格式必须为jpg、gif、png, bmp"));
        return;
    }
    QString token;
    if (!FormToken(blog_ + QStringLiteral("/pub/show/createtext"), token))
        return;
    // The file is declared before the body that is built on it, so it is still open while the body
    // is sent and is closed after it.
    QFile file(media.LocalFile);
    if (!file.open(QIODevice::ReadOnly)) {
        SetFailure(11, QStringLiteral("EJebStreamError"),
                   QStringLiteral("The picture %1 cannot be read").arg(media.LocalFile));
        return;
    }
    TJebMultiPartFormDataStream body;
    body.AddFormField(QStringLiteral("Filename"), media.FileName);
    body.AddFormField(QStringLiteral("f"), QStringLiteral("qing"));
    body.AddFormField(QStringLiteral("delay"), QStringLiteral("150"));
    body.AddFormField(QStringLiteral("compress_max_heigth"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("type"), QStringLiteral("nomal"));
    body.AddFormField(QStringLiteral("compress_max_width"), QStringLiteral("1600"));
    body.AddFormField(QStringLiteral("bdstoken"), token);
    body.AddFormField(QStringLiteral("from"), QStringLiteral("flash"));
    vey_site_pages::AddFlashPicture(body, QStringLiteral("qPhotoFile0"), media.FileName, file);
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(
        static_ + QStringLiteral("/static/qpublish/swf/image_uploader_small.swf?v=50b52fdf.swf"));
    caller.SetAccept(QStringLiteral("*/*"));
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    // The multipart type carries the boundary of this body and cannot be a fixed text.
    caller.SetContentType(body.ContentType());
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetUserAgent(VeyBrowser::UserAgent);
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
    caller.AddCustomHeader(QStringLiteral("x-flash-version: 11,3,300,257"));
    QByteArray bytes;
    const bool ok =
        HttpPostStream(blog_ + QStringLiteral("/pub/submit/uploadpic"), body, false, bytes);
    // Put back before the result is tested, so that after a failed upload, too, the next form does
    // not go out with the multipart type.
    caller.SetContentType(kBaiDuForm);
    if (!ok)
        return;
    const QString answer = Utf8(bytes);
    // An answer without an id means that the picture was not stored, even though the request went
    // through.
    if (Between(answer, "\"id\":\"", "\"").isEmpty()) {
        FailWithAnswer(CodeSiteFailure, answer);
        return;
    }
    result.URL =
        Between(answer, "\"original\":\"", "\"").replace(QLatin1String("\\/"), QLatin1String("/"));
}

void TVeyBaiDuBlogClass::DoGetPost(const TVeyCBACustomHostInfoRec&,
                                   const TVeyCBAGetPostInfoRec& request,
                                   TVeyCBAGetPostResultRec& result) {
    // The kind of post is seen from its link, since drafts and published posts are shown on pages
    // of different build.
    const bool draft = request.Permalink.contains(QLatin1String("draft"));
    parseMode_ = draft ? kBaiDuDraft : kBaiDuPost;
    // The callbacks add to these fields or set them, so the values of an earlier post must be gone
    // before the page is parsed.
    post_ = {};
    post_.PostId = request.PostId;
    post_.Link = request.Permalink;
    post_.PostStatus = request.PostStatus;
    tagsText_.clear();
    parseState_ = kBaiDuNone;
    QByteArray page;
    // Even without the page the caller gets back a post with id, link and status.
    if (!HttpGetText(request.Permalink, page)) {
        result.Post = post_;
        return;
    }
    const QString text = Utf8(page);
    if (!draft) {
        // The parse gives title, date and tags. The content is cut from the page text in the next
        // steps, so its markup stays whole.
        ParseHTMLRaw(page);
        const QString collected = VeyMarkupBetween(
            text,
            QStringLiteral("<div[^>]*class=\"content mod-cs-content text-content clearfix\"[^>]*>"),
            QStringLiteral("<div[^>]*class=\"mod-post-info clearfix\""), true);
        // Takes the text out of its outer div, which belongs to the page and not to the post.
        post_.Content = TJebLibUtils::GetBetweenLast(
            collected,
            QStringLiteral(
                "<div id=content class=\"content mod-cs-content text-content clearfix\">"),
            QStringLiteral("</div>"), false);
        // The page shows its tags with a leading "#", which is not part of the name.
        tagsText_.remove(QLatin1Char('#'));
    } else {
        // A draft opens in the editor, which holds its fields as script data, so nothing is parsed
        // as HTML here.
        const QString data = Between(text, "Pub.data.text = {", "};");
        post_.Title = Between(data, "title:'", "',");
        post_.Content =
            Between(data, "content:'", "',").replace(QLatin1String("\\/"), QLatin1String("/"));
        tagsText_ = Between(data, "tags:'", "',");
    }
    // Both branches leave the tags as one string with commas: the callbacks join them that way,
    // and the draft data already has that form.
    post_.Categories = SplitTagsToList(tagsText_);
    post_.FirstCategory.clear();
    post_.FirstCategoryId.clear();
    result.Post = post_;
}

// Lists published posts first and fills up with drafts when there are fewer than wanted. Both
// lists are read page by page until enough posts are there.
void TVeyBaiDuBlogClass::DoGetRecentPosts(const TVeyCBACustomHostInfoRec&,
                                          const TVeyCBAGetRecentPostsInfoRec& request,
                                          TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    Progress(20);
    parseMode_ = kBaiDuList;
    const int32_t wanted = StartList(request);
    const auto read = [this](const QString& url, uint8_t mode, QString* text) {
        QByteArray page;
        if (!HttpGetText(url, page))
            return false;
        if (text)
            *text = Utf8(page);
        // Mode and state are set after the fetch and right before the parse, so each page starts
        // clean.
        parseMode_ = mode;
        parseState_ = kBaiDuNone;
        ParseHTMLRaw(page);
        return true;
    };
    QString text;
    if (!read(blogAddress_ + QStringLiteral("?page=1"), kBaiDuList, &text))
        return;
    int32_t target = 0;
    {
        const int32_t total =
            Between(Between(text, "var PagerInfo = {", "};"), "allCount : '", "',").toInt();
        target = std::min(total, wanted);
        // The first page was read above. The loop also ends when a page adds nothing, since the
        // total named by the site may be higher than what its pages show, and the loop would then
        // never end.
        for (int32_t page = 2; posts_.size() < target; ++page) {
            const qsizetype before = posts_.size();
            if (!read(blogAddress_ + QStringLiteral("?page=%1").arg(page), kBaiDuList, nullptr) ||
                posts_.size() == before)
                break;
            // Published posts take the progress from 20 to 80: with 10 of 20 read it is 60 * 10 /
            // 20 + 20 = 50. It is only ever raised.
            const int32_t percent = int32_t(std::lround(60.0 * posts_.size() / target)) + 20;
            if (percent > progressValue_)
                Progress(percent);
        }
        // The last page may bring more posts than were asked for.
        posts_ = posts_.mid(0, target);
    }
    if (target < wanted) {
        const QString box = blog_ + QStringLiteral("/pub/show/draftboxlist?page=%1");
        // Counted from the list itself and not from target, because the loop above may have ended
        // early. With 30 wanted, 12 held and 5 drafts the new target is 17.
        const int32_t held = int32_t(posts_.size());
        if (read(box.arg(1), kBaiDuDraftBox, &text)) {
            const int32_t drafts =
                Between(Between(text, "Pub.data.pager = {", "};"), "allCount :", ",")
                    .trimmed()
                    .toInt();
            const int32_t draftTarget = std::min<int32_t>(wanted, held + drafts);
            for (int32_t page = 2; posts_.size() < draftTarget; ++page) {
                const qsizetype before = posts_.size();
                // As above, a page that adds nothing ends the loop.
                if (!read(box.arg(page), kBaiDuDraftBox, nullptr) || posts_.size() == before)
                    break;
                if (progressValue_ < 90)
                    Progress(90);
            }
            posts_ = posts_.mid(0, draftTarget);
        }
    }
    Progress(100);
    result.Posts = posts_;
}

// ------------------------------------------------------------ older space

void TVeyBaiDuBlogClass::OldGetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                          TVeyCBAGetUsersBlogsResultRec& result) {
    // The name is taken from the home page by the callbacks, which keep the first one they find;
    // an old name left here would block the new one. If the page cannot be read, the blog is still
    // returned, without a name.
    nameCount_ = 0;
    blogName_.clear();
    usersBlogs_ = {};
    TVeyCBAGetUsersBlogsItemResultRec item;
    item.URL = blogAddress_;
    QByteArray page;
    if (HttpGetText(blogAddress_ + QStringLiteral("/home"), page)) {
        parseMode_ = kBaiDuBlogs;
        parseState_ = kBaiDuNone;
        ParseHTMLRaw(page);
    }
    item.BlogName = blogName_;
    item.BlogId = host.UserName;
    usersBlogs_.Blogs = {item};
    (void)CheckBlogID(item.BlogId);
    result = usersBlogs_;
}

void TVeyBaiDuBlogClass::OldGetCategories(TVeyCBAGetCategoriesResultRec& result) {
    parseMode_ = kBaiDuCategories;
    categories_ = {};
    // The callbacks collect links only between two marks on the page, and this flag says that they
    // are inside. Left on from an earlier parse, it would let in links from the page's head.
    inBox_ = false;
    QByteArray page;
    if (HttpGetText(blogAddress_ + QStringLiteral("/blog"), page))
        ParseHTMLRaw(page);
    FilterCategories(kBaiDuDefaultCategory, categories_, result);
}

void TVeyBaiDuBlogClass::OldGetPost(const TVeyCBAGetPostInfoRec& request,
                                    TVeyCBAGetPostResultRec& result) {
    // Reads a post of the older space: title, date and category come from the callbacks, the
    // content from the page text.
    post_ = {};
    post_.PostStatus = request.PostStatus;
    parseMode_ = kBaiDuPost;
    parseState_ = kBaiDuNone;
    // The callbacks do not clear these flags on every way out, so they are reset before each
    // parse.
    inList_ = false;
    inBox_ = false;
    post_.Link = request.Permalink;
    QByteArray page;
    if (HttpGetText(request.Permalink, page)) {
        post_.PostId = request.PostId;
        ParseHTMLRaw(page);
        QString content = VeyMarkupBetween(
            DecodeFromCodePage(page), QStringLiteral("<div[^>]*class=[\"']?cnt[\"']?[^>]*>"),
            QStringLiteral("<div[^>]*class=[\"']?opt[\"']?[\\s>]"), true);
        const QString head = QStringLiteral("<div id=blog_text class=cnt>");
        const QString tail = QStringLiteral("</div></td></tr></table>\n\n<br>\n\n");
        // The wrapper is removed only when both its start and its end match exactly; otherwise the
        // content stays as it was found, which is better than cutting into the text.
        if (content.startsWith(head) && content.endsWith(tail))
            content = content.mid(head.size(), content.size() - head.size() - tail.size());
        post_.Content = content;
    }
    // The default category is returned as no category at all. On the way back the two write
    // methods put its name in again when no category is given.
    if (post_.FirstCategory == kBaiDuDefaultCategory) {
        post_.FirstCategory.clear();
        post_.FirstCategoryId.clear();
    }
    result.Post = post_;
}

void TVeyBaiDuBlogClass::OldGetRecentPosts(const TVeyCBAGetRecentPostsInfoRec& request,
                                           TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    Progress(20);
    parseMode_ = kBaiDuList;
    posts_.clear();
    inList_ = false;
    inTitle_ = false;
    // A negative count is treated as zero and gives an empty list.
    const int32_t wanted = std::max(request.Count, 0);
    const QString index = blogAddress_ + QStringLiteral("/blog/index/%1");
    QByteArray page;
    if (HttpGetText(index.arg(0), page)) {
        const QString text = DecodeFromCodePage(page);
        // Page 0 is the first. The link to the last page gives the number to stop at, so
        // "/blog/index/7'>" means that pages 1 to 7 follow. Without that link there is one page;
        // with a number that cannot be read, two more are tried.
        int32_t last = 0;
        if (text.contains(QStringLiteral("[尾页]"))) {
            bool ok = false;
            last = TJebLibUtils::GetBetweenLast(text, QStringLiteral("/blog/index/"),
                                                QStringLiteral("'>[尾页]"), false)
                       .toInt(&ok);
            if (!ok)
                last = 2;
        }
        ParseHTMLRaw(page);
        for (int32_t p = 1; p <= last; ++p) {
            if (posts_.size() >= wanted)
                break;
            // Reset for each page, so that a title block left open on one page does not catch the
            // first link of the next.
            inList_ = false;
            inTitle_ = false;
            if (IsCancelled())
                break;
            if (HttpGetText(index.arg(p), page))
                ParseHTMLRaw(page);
            // Takes the progress from 20 to 90: page 3 of 7 gives 70 * 3 / 7 + 20 = 50.
            Progress(std::max(progressValue_, int32_t(std::lround(70.0 * p / last)) + 20));
        }
        // A page that failed was passed over, and its status would make the whole list look
        // failed. A fresh status replaces it, unless the user cancelled.
        if (IsCancelled())
            SetAbortedStatus();
        else
            SetStatusNow(TVeyExecutionStatusRec{});
    }
    posts_ = posts_.mid(0, wanted);
    for (TVeyCBAPostInfoRec& post : posts_) {
        // The list pages give links only, so the id is cut out of each link.
        post.PostId = ItemIdOf(post.Link);
        post.PostStatus = 0;
    }
    Progress(100);
    result.Posts = posts_;
}

void TVeyBaiDuBlogClass::OldNewPost(const TVeyCBANewPostInfoRec& request,
                                    TVeyCBANewPostResultRec& result) {
    // A copy, because EnsureNewCategory works on the post and its FirstCategory is read
    // afterwards.
    TVeyCBAPostInfoRec post = request.Post;
    result.DatePublished = DateOrNow(post.DateCreated);
    const QString givenTitle = post.Title;
    // The older space takes its forms in the system code page, hence the false here where the
    // newer space's methods pass true.
    const QString content = URLEncodeText(ConvertFontTags(post.Content), false);
    const QString title = URLEncodeText(post.Title, false);
    const QString category = URLEncodeText(
        EnsureNewCategory(post, result.Categories) ? post.FirstCategory : kBaiDuDefaultCategory,
        false);
    // Any status other than 0 is sent as 3, so drafts and private posts are the same to the older
    // space.
    const QString power = request.PostStatus != 0 ? QStringLiteral("3") : QStringLiteral("0");
    const QString form = blogAddress_ + QStringLiteral("/creat/blog/");
    QByteArray page;
    if (!HttpGetText(form, page))
        return;
    const QString token = Between(DecodeFromCodePage(page), "&bdstoken=", "&");
    // A helper, because the same form may be sent twice: first without a code, then with the key
    // and the code.
    const auto body = [&](const QString& key, const QString& code) {
        return OldBlogForm(token, QStringLiteral("1"), QString(), QString(), title, content,
                           category, power, key, code)
            .Encoded();
    };
    const QString target = blogAddress_ + QStringLiteral("/blog/submit/createblog");
    const auto post_form = [&](const QString& text, QString& answer) {
        Caller().SetReferer(form);
        SetBrowserHeaders();
        QByteArray bytes;
        const bool ok = HttpPostText(target, text, false, bytes);
        answer = DecodeFromCodePage(bytes);
        return ok;
    };
    QString answer;
    bool ok = post_form(body(QString(), QString()), answer);
    if (ok && answer.contains(QStringLiteral("请填写验证码后再提交"))) {
        // Tells GetVerifyCodeURL to fetch a code for a post and not for the login. During the
        // request it stores the key in captchaKey_, which the second form must carry.
        parseMode_ = kBaiDuNewPost;
        TVeyVerifyCodeInfoRec info;
        info.VerifyKind = 2;
        const bool given = RequestVerifyCode(QString(), info);
        if (IsCancelled())
            return;
        if (!given) {
            if (Succeeded())
                SetServerErrorStatus(CodeCaptchaFailed);
            return;
        }
        // There is one repeat only; if this answer is not a success either, it is reported below
        // like any other refusal.
        ok = post_form(body(captchaKey_, info.VerifyCode), answer);
    }
    // The older space has no error number, so success is recognised by a sentence on the answer
    // page.
    if (!ok || !answer.contains(QStringLiteral("已经发表成功"))) {
        RefusedPost(ok, content, answer, false);
        return;
    }
    const QString done = Between(answer, "恭喜,您的文章已经发表成功。", "</script>");
    // The link stands in one of two script calls. Its slashes are unescaped and a mere path gets
    // the blog host, so the result is a full address in each case.
    QString link = Between(done, "gotourl_suc(\"", "\");");
    if (link.isEmpty())
        link = Between(done, "blogeditcallback(\"", "\");");
    link.replace(QLatin1String("\\/"), QLatin1String("/"));
    if (!link.isEmpty() && !link.contains(QUrl(blog_).authority()))
        link = blog_ + link;
    result.Permalink = link;
    result.PostId = Between(link, "/blog/item/", ".html");
    // Without an id in the answer, the blog's first page is searched: with find_ set, DoHTMLTag
    // takes the first title link and then clears the flag. The newest post is expected there, and
    // the check for the title makes sure that the page shows it at all.
    if (result.PostId.isEmpty()) {
        parseMode_ = kBaiDuNewPost;
        find_ = true;
        inList_ = false;
        inTitle_ = false;
        foundId_.clear();
        foundLink_.clear();
        if (!Sleep(1000)) {
            SetAbortedStatus();
            return;
        }
        if (!HttpGetText(blogAddress_ + QStringLiteral("/blog"), page))
            return;
        const QString text = DecodeFromCodePage(page);
        if (!text.contains(givenTitle)) {
            FailWith(CodeSiteFailure, QStringLiteral("EJebServerError"), text);
            return;
        }
        ParseHTMLRaw(page);
        result.PostId = foundId_;
        result.Permalink = foundLink_;
    }
    const QString root = blog_ + QLatin1Char('/');
    // The space's name may hold Chinese characters, so the part between the host and "/blog/item/"
    // is encoded. A "%" in it means that this was done already, and a second encoding would break
    // the link.
    const qsizetype item = result.Permalink.indexOf(QLatin1String("/blog/item/"));
    if (result.Permalink.startsWith(root) && item > root.size()) {
        const QString space = result.Permalink.mid(root.size(), item - root.size());
        if (!space.contains(QLatin1Char('%')))
            result.Permalink.replace(root.size(), space.size(), TJebLibUtils::FormURLEncode(space));
    }
}

// Sends the change as the older space's edit form. The token is read from the edit page of this
// very post, which also serves as the referer.
void TVeyBaiDuBlogClass::OldEditPost(const TVeyCBAEditPostInfoRec& request,
                                     TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    TVeyCBAPostInfoRec post = request.Post;
    const QString content = URLEncodeText(ConvertFontTags(post.Content), false);
    const QString title = URLEncodeText(post.Title, false);
    result.DatePublished = DateOrNow(post.DateCreated);
    const QString category = URLEncodeText(
        EnsureNewCategory(post, result.Categories) ? post.FirstCategory : kBaiDuDefaultCategory,
        false);
    const QString power = request.PostStatus != 0 ? QStringLiteral("3") : QStringLiteral("0");
    const QString form = blogAddress_ + QStringLiteral("/modify/blog/") + request.PostId;
    QByteArray page;
    if (!HttpGetText(form, page))
        return;
    const QString token = Between(DecodeFromCodePage(page), "&bdstoken=", "&");
    // The edit form wraps the text in a paragraph and names the default category first.
    const QString body =
        OldBlogForm(token, QStringLiteral("2"), request.PostId,
                    QStringLiteral("%C4%AC%C8%CF%B7%D6%C0%E0"), title,
                    QStringLiteral("%3Cp%3E") + content + QStringLiteral("%3C%2Fp%3E"), category,
                    power, QString(), QString())
            .Encoded();
    Caller().SetReferer(form);
    SetBrowserHeaders();
    QByteArray bytes;
    const bool ok =
        HttpPostText(blogAddress_ + QStringLiteral("/blog/submit/modifyblog"), body, false, bytes);
    if (ok && DecodeFromCodePage(bytes).contains(QStringLiteral("已经修改成功"))) {
        result.Done = true;
        result.PostId = request.PostId;
        result.Permalink = post.Link;
        return;
    }
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    // The length of the content explains the failure only when the request ended in a redirect;
    // any other failed request keeps its status.
    if (!ok && status.ErrorCode == kBaiDuRedirectCode && content.size() >= kBaiDuLongContent)
        FailWith(CodeRefused, QString(), kBaiDuTooLong);
    else if (ok)
        // Not changed: the answer says why rather than a bare success.
        FailWith(CodeSiteFailure, QStringLiteral("EJebServerError"), DecodeFromCodePage(bytes));
}

// Opens the post's page for the token and posts the delete command. Success is again known by a
// sentence in the answer.
bool TVeyBaiDuBlogClass::OldDeletePost(const TVeyCBADeletePostInfoRec& request) {
    const QString item = blogAddress_ + QStringLiteral("/blog/item/%1.html").arg(request.PostId);
    QByteArray page;
    if (!HttpGetText(item, page))
        return false;
    const QString token = Between(DecodeFromCodePage(page), "&bdstoken=", "&");
    Caller().SetReferer(item);
    QByteArray bytes;
    // The form is raw, but the blog's address is plain text, so that one field asks for escaping
    // on its own.
    const bool ok = HttpPostText(blogAddress_ + QStringLiteral("/commit"),
                                 TJebFormBody(0, TJebFormEscape::Raw)
                                     .Add("bdstoken", token)
                                     .Add("ct", "1")
                                     .Add("cm", "3")
                                     .Add("spBlogID", request.PostId)
                                     .Add("spRefURL", blogAddress_, TJebFormEscape::Form)
                                     .Encoded(),
                                 false, bytes);
    if (ok && DecodeFromCodePage(bytes).contains(QStringLiteral("已经删除成功")))
        return true;
    if (ok)
        FailWith(CodeSiteFailure, QStringLiteral("EJebServerError"), DecodeFromCodePage(bytes));
    return false;
}

// Uploads a picture to the older space in four steps: token, album list, a new album if ours is
// not in the list, and the upload itself. The checks of size and type come first and need no
// request.
void TVeyBaiDuBlogClass::OldNewMediaObject(const TVeyCBANewMediaObjectInfoRec& request,
                                           TVeyCBANewMediaObjectResultRec& result) {
    const TVeyCBAMediaRec& media = request.Media;
    if (FileSizeAtLeast(media.LocalFile, kBaiDuMaxPicture)) {
        FailWith(CodeRefused, QStringLiteral("EJebServerError"),
                 QStringLiteral("图片文件大小超过5M"));
        return;
    }
    // "small" stands for the types without a tighter limit of their own; JPEG and PNG may go up to
    // the general 5 MB, while GIF and BMP are held to 3 MB.
    const bool small = media.MimeType == QLatin1String("image/jpeg") ||
                       media.MimeType == QLatin1String("image/png");
    const bool limited = media.MimeType == QLatin1String("image/gif") ||
                         media.MimeType == QLatin1String("image/bmp");
    if (limited && FileSizeAtLeast(media.LocalFile, kBaiDuMaxGif)) {
        FailWith(CodeRefused, QStringLiteral("EJebServerError"),
                 QStringLiteral("Gif,BMP图片文件大小超过3M"));
        return;
    }
    if (!small && !limited) {
        FailWith(CodePictureType, QStringLiteral("EJebServerError"),
                 QStringLiteral("图片格式必须为jpg、gif、png, bmp"));
        return;
    }
    QByteArray page;
    if (!HttpGetText(blogAddress_ + QStringLiteral("/creat/blog/"), page))
        return;
    const QString token = Between(DecodeFromCodePage(page), "&bdstoken=", "&");
    const QString picturePage = blogAddress_ + QStringLiteral("/creat/picture/blog/");
    Caller().SetReferer(picturePage);
    if (!HttpGetText(blogAddress_ +
                         QStringLiteral("/albumshow/list/album?callback=initAlbumSelector&asyn=2"),
                     page))
        return;
    // The upload names its album, so the album must exist first. It is looked for by name in the
    // list and created only when missing.
    if (!DecodeFromCodePage(page).contains(QStringLiteral("album_name:\"") + album_ +
                                           QStringLiteral("\","))) {
        Caller().SetContentType(kBaiDuForm);
        Caller().SetReferer(picturePage);
        QByteArray bytes;
        // The album's name goes into this raw form and into the comparison above as it stands, so
        // the setting should be a name that needs no escaping.
        if (!HttpPostText(blogAddress_ + QStringLiteral("/albumcommit/addalbum"),
                          TJebFormBody(0, TJebFormEscape::Raw)
                              .Add("ct", "3")
                              .Add("spRefURL", picturePage, TJebFormEscape::Form)
                              .Add("cm", "1")
                              .Add("spAlbumName", album_)
                              .Add("spAlbumDescri", QString())
                              .Add("spAlbumPower", "0")
                              .Add("callback", "editor")
                              .Add("bdstoken", token)
                              .Encoded(),
                          false, bytes))
            return;
        if (!DecodeFromCodePage(bytes).contains(QStringLiteral("添加相册成功!"))) {
            FailWith(CodeSiteFailure, QStringLiteral("EJebServerError"), DecodeFromCodePage(bytes));
            return;
        }
    }
    QFile file(media.LocalFile);
    if (!file.open(QIODevice::ReadOnly)) {
        SetFailure(11, QStringLiteral("EJebStreamError"),
                   QStringLiteral("The picture %1 cannot be read").arg(media.LocalFile));
        return;
    }
    TJebMultiPartFormDataStream body;
    body.AddFormField(QStringLiteral("Filename"), media.FileName);
    body.AddFormField(QStringLiteral("spAlbumName"), album_);
    body.AddFormField(QStringLiteral("spIsBlogPicAdd"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("BrowserType"), QStringLiteral("1"));
    body.AddFormField(QStringLiteral("spIsCmtAllow"), QStringLiteral("1"));
    body.AddFormField(QStringLiteral("spPhotoText0"), media.FileName);
    body.AddFormField(QStringLiteral("spCanzz"), QStringLiteral("1"));
    body.AddFormField(QStringLiteral("from"), QStringLiteral("flash"));
    body.AddFormField(QStringLiteral("spQuality"), QStringLiteral("80"));
    // The session's cookies are sent as a form field too, next to the headers.
    body.AddFormField(QStringLiteral("cookieByFlash"), Caller().GetCookieString());
    body.AddFormField(QStringLiteral("spMaxSize"), QStringLiteral("1280"));
    vey_site_pages::AddFlashPicture(body, QStringLiteral("spPhotoFile0"), media.FileName, file);
    IJebHTTPCaller& caller = Caller();
    vey_site_pages::SetFlashUploadHeaders(caller, body.ContentType());
    caller.SetReferer(QString());
    QByteArray bytes;
    // The upload goes to another host under the same path as the blog.
    const bool ok = HttpPostStream(OnHost(upload_, blogAddress_ + QStringLiteral("/flashupload")),
                                   body, false, bytes);
    // Put back at once, on success and on failure, because later forms use the same caller.
    caller.SetContentType(kBaiDuForm);
    if (!ok)
        return;
    const QString answer = DecodeFromCodePage(bytes);
    const QString id = Between(answer, "\"id\":\"", "\"");
    if (id.isEmpty()) {
        FailWith(CodeSiteFailure, QStringLiteral("EJebServerError"), answer);
        return;
    }
    // The answer gives an id only, so the picture's address is built from it: the blog's path on
    // the photo host, then "/pic/item/" and the id.
    result.URL = OnHost(photo_, blogAddress_ + QStringLiteral("/pic/item/%1.jpg").arg(id));
}

// Adds one category to the older space, the first in details, and appends it to items once the
// site has confirmed it.
bool TVeyBaiDuBlogClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                       TVeyCBAGetCategoriesItemResultArray& items) {
    // With inNewCategory_ set there has been no login in this call yet, so it is done here.
    // Otherwise blogAddress_ and the session come from the running operation. An empty list is a
    // failure.
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const QString name = details.first().Name;
    const QString form = blogAddress_ + QStringLiteral("/creat/category/");
    QByteArray page;
    if (!HttpGetText(form, page))
        return false;
    const QString token = Between(DecodeFromCodePage(page), "name=\"bdstoken\" value=\"", "\"");
    const QString encoded = URLEncodeText(name, false);
    Caller().SetReferer(form);
    SetBrowserHeaders();
    QByteArray bytes;
    if (!HttpPostText(blogAddress_ + QStringLiteral("/commit"),
                      TJebFormBody(0, TJebFormEscape::Raw)
                          .Add("bdstoken", token)
                          .Add("ct", "2")
                          .Add("cm", "1")
                          .Add("spIsBlogCatAdd", "1")
                          .Add("sprefurl", blogAddress_ + QStringLiteral("/creat/blog/"),
                               TJebFormEscape::Form)
                          .Add("spBlogCatName", encoded)
                          .Encoded(),
                      false, bytes))
        return false;
    const QString answer = DecodeFromCodePage(bytes);
    const QString lower = answer.toLower();
    // Both the success sentence and the new name must be on the answer page. Everything is
    // compared in lower case, so a change of case by the site does no harm.
    if (!lower.contains(name.toLower()) || !lower.contains(QStringLiteral("添加分类成功!"))) {
        FailWith(CodeSiteFailure, QStringLiteral("EJebServerError"), answer);
        return false;
    }
    TVeyCBAGetCategoriesItemResultRec item;
    item.Name = name;
    // The older space knows categories by name, so the name serves as the id as well.
    item.CategoryId = name;
    item.URL = blogAddress_ + QStringLiteral("/blog/category/") + encoded;
    items.append(item);
    return true;
}

// ----------------------------------------------------------------- parsing

void TVeyBaiDuBlogClass::DoHTMLTag(const QString& tagName, int32_t position,
                                   const QString& attrName, QString& attrValue, bool& wantText,
                                   bool& wantTextAlways, bool& wantRaw) {
    // Called with one attribute at a time. Each is recorded first, because Completes, further
    // down, needs those that came before in the same tag.
    tag_->Add(tagName, position, attrName, attrValue);
    const QString tag = tagName.toLower();
    const QString attr = attrName.toLower();
    const QString value = attrValue.toLower();
    // Compares with the lowered value, so the literals must be in lower case. The whole attribute
    // has to match: a div with one more class is not recognised. Links are taken from attrValue
    // itself, which keeps its case.
    const auto is = [&](const char* t, const char* a, const char* v) {
        return tag == QLatin1String(t) && attr == QLatin1String(a) && value == QLatin1String(v);
    };
    const bool older = capabilities_[0] == 0;
    switch (parseMode_) {
        case kBaiDuBlogs:
            if (is("div", "class", "tit")) {
                wantText = true;
                ++nameCount_;
                parseState_ = kBaiDuName;
            }
            return;
        case kBaiDuCategories:
            if (is("div", "id", "m_artclg")) {
                inBox_ = true;
            } else if (inBox_ && is("div", "id", "mod_filed")) {
                inBox_ = false;
            } else if (inBox_ && tag == QLatin1String("a") && attr == QLatin1String("href")) {
                // The item is opened at the link with an empty name, and DoHTMLText fills the name
                // in from the text that follows.
                TVeyCBAGetCategoriesItemResultRec item;
                item.URL = blog_ + attrValue;
                categories_.Categories.append(item);
                wantText = true;
            }
            return;
        case kBaiDuList:
            if (older) {
                if (is("div", "id", "m_blog")) {
                    inList_ = true;
                } else if (inList_ && is("div", "class", "tit")) {
                    inTitle_ = true;
                } else if (inTitle_ && tag == QLatin1String("a") && attr == QLatin1String("href")) {
                    // Only the first link in a title block counts, which is why the flag is
                    // cleared at once. The list gives no more than the link, and OldGetRecentPosts
                    // makes the id from it.
                    TVeyCBAPostInfoRec post;
                    post.Link = blog_ + attrValue;
                    posts_.append(post);
                    inTitle_ = false;
                }
                return;
            }
            if (is("div", "class", "mod-realcontent mod-cs-contentblock")) {
                // A post begins with its block and stays without link and title until the title
                // link comes. Until then the state is kBaiDuItem, so a private mark changes the
                // status of this post and no other.
                posts_.append(TVeyCBAPostInfoRec{});
                parseState_ = kBaiDuItem;
            } else if (parseState_ == kBaiDuItem && is("div", "class", "q-private") &&
                       !posts_.isEmpty()) {
                posts_.last().PostStatus = 2;
            } else if (tag == QLatin1String("a")) {
                if (parseState_ == kBaiDuItem && attr == QLatin1String("href"))
                    lastHref_ = attrValue;
                QString href;
                // The title link is known by its class, but the address is in another attribute,
                // and the two may come in either order. Completes gives the href once both have
                // been seen.
                if (!posts_.isEmpty() &&
                    tag_->Completes(attrName, "class",
                                    "a-incontent a-title cs-contentblock-hoverlink", "href",
                                    href)) {
                    TVeyCBAPostInfoRec& post = posts_.last();
                    post.Link = blog_ + href;
                    // Steps over the six characters of "/item/", so a link that ends in
                    // "/item/0f1e" gives the id "0f1e".
                    post.PostId = post.Link.mid(post.Link.indexOf(QLatin1String("/item/")) + 6);
                    post.DateCreated = 0;
                    wantText = true;
                    parseState_ = kBaiDuTitle;
                }
            }
            return;
        case kBaiDuPost:
            if (older) {
                // The blocks of an older post come as title, date, content and footer, and each
                // one ends the one before it. The flags hold the callbacks inside the post, so
                // that blocks of the same class elsewhere on the page are passed over.
                if (is("div", "id", "m_blog")) {
                    inList_ = true;
                } else if (inList_ && is("div", "class", "tit")) {
                    // A title may come in several pieces, so all text is wanted until the date
                    // block switches this off.
                    wantTextAlways = true;
                    parseState_ = kBaiDuTitle;
                } else if (inList_ && is("div", "class", "date")) {
                    wantTextAlways = false;
                    wantText = true;
                    parseState_ = kBaiDuDate;
                } else if (inList_ && is("div", "class", "cnt")) {
                    wantText = true;
                    wantRaw = true;
                    parseState_ = kBaiDuContent;
                } else if (inList_ && is("div", "class", "opt")) {
                    wantRaw = false;
                    inBox_ = true;
                } else if (inBox_ && tag == QLatin1String("a")) {
                    wantRaw = false;
                    wantText = true;
                    parseState_ = kBaiDuCategory;
                } else if (is("div", "id", "in_comment")) {
                    // The comments come after the post and use similar markup, so reading stops
                    // here.
                    inList_ = false;
                    wantText = false;
                    parseState_ = kBaiDuNone;
                }
                return;
            }
            if (is("div", "class", "content-head clearfix")) {
                // The heading block holds other text besides the date, so all its text is wanted
                // and DoHTMLText waits for a piece with a "-" in it.
                wantTextAlways = true;
                parseState_ = kBaiDuDate;
            } else if (is("h2", "class", "title content-title")) {
                wantTextAlways = false;
                wantText = true;
                parseState_ = kBaiDuTitle;
            } else if (is("div", "class", "content mod-cs-content text-content clearfix")) {
                wantRaw = true;
                parseState_ = kBaiDuContent;
            } else if (is("div", "class", "mod-post-info clearfix")) {
                wantRaw = false;
                parseState_ = kBaiDuNone;
            } else if (is("div", "class", "tag-box clearfix")) {
                // The tag links count only inside this box; the state lasts until the box with the
                // controls ends it.
                parseState_ = kBaiDuTags;
            } else if (parseState_ == kBaiDuTags && is("a", "class", "tag")) {
                wantText = true;
            } else if (is("div", "class", "op-box mod-cs-opbox")) {
                parseState_ = kBaiDuNone;
            }
            return;
        case kBaiDuNewPost:
            if (is("div", "id", "m_blog")) {
                inList_ = true;
            } else if (inList_ && is("div", "class", "tit")) {
                inTitle_ = true;
            } else if (inTitle_ && find_ && tag == QLatin1String("a") &&
                       attr == QLatin1String("href")) {
                // Serves OldNewPost after an answer without an id. find_ is cleared with the first
                // hit, so older posts further down do not replace it.
                foundId_ = ItemIdOf(attrValue);
                foundLink_ = blog_ + attrValue;
                find_ = false;
            }
            return;
        case kBaiDuDraftBox:
            // A draft is read in a fixed order: the entry opens the post, DoHTMLText takes the
            // date and sets kBaiDuItem, and only then does the next link count as the draft's own.
            if (is("li", "class", "qpub-draft-element text")) {
                TVeyCBAPostInfoRec post;
                post.PostStatus = 1;
                posts_.append(post);
                wantTextAlways = true;
                parseState_ = kBaiDuDate;
            } else if (parseState_ == kBaiDuItem && tag == QLatin1String("a") &&
                       attr == QLatin1String("href") && !posts_.isEmpty()) {
                wantTextAlways = false;
                TVeyCBAPostInfoRec& post = posts_.last();
                post.Link = blog_ + attrValue;
                const qsizetype at = post.Link.indexOf(QLatin1String("?qbid="));
                // Six characters are the length of "?qbid="; a link without it leaves the id
                // empty.
                post.PostId = at >= 0 ? post.Link.mid(at + 6) : QString();
                parseState_ = kBaiDuNone;
            }
            return;
        default:
            return;
    }
}

void TVeyBaiDuBlogClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    const bool older = capabilities_[0] == 0;
    switch (parseMode_) {
        case kBaiDuBlogs:
            if (parseState_ == kBaiDuName) {
                // The first name wins, since the home page has more blocks with the same class.
                if (blogName_.isEmpty())
                    blogName_ = text.trimmed();
                parseState_ = kBaiDuNone;
            }
            return;
        case kBaiDuCategories:
            // Only an item still without a name is filled, so further text does not overwrite it.
            if (!categories_.Categories.isEmpty() && categories_.Categories.last().Name.isEmpty())
                categories_.Categories.last().Name = text.trimmed();
            return;
        case kBaiDuList:
            if (!older && parseState_ == kBaiDuTitle && !posts_.isEmpty()) {
                posts_.last().Title = text.trimmed();
                parseState_ = kBaiDuNone;
            }
            return;
        case kBaiDuPost:
            if (older) {
                if (parseState_ == kBaiDuTitle) {
                    // Pieces of a title are joined here. Each is unescaped by itself, and double
                    // line breaks from the page's layout are removed.
                    post_.Title += TJebLibUtils::XMLUnescape(text);
                    post_.Title.remove(QLatin1String("\n\n"));
                } else if (parseState_ == kBaiDuDate) {
                    post_.DateCreated = ParseBlogDate(text.trimmed());
                } else if (parseState_ == kBaiDuCategory) {
                    // The label in front of the category is cut off. After that the flags are
                    // cleared, so later links do not replace the category.
                    post_.FirstCategory = QString(text).remove(QStringLiteral("类别：")).trimmed();
                    parseState_ = kBaiDuNone;
                    inBox_ = false;
                    inList_ = false;
                }
                return;
            }
            if (parseState_ == kBaiDuTitle) {
                post_.Title = TJebLibUtils::XMLUnescape(text).trimmed();
                // The state ends with the first text, so what follows the heading is not taken for
                // the title.
                parseState_ = kBaiDuNone;
            } else if (parseState_ == kBaiDuDate && text.contains(QLatin1Char('-'))) {
                post_.DateCreated = ParseQingDate(text);
                parseState_ = kBaiDuNone;
            } else if (parseState_ == kBaiDuTags) {
                // Tags are joined with commas because DoGetPost splits the string at commas again.
                tagsText_ +=
                    (tagsText_.isEmpty() ? QString() : QStringLiteral(",")) + text.trimmed();
            }
            return;
        case kBaiDuDraftBox:
            if (parseState_ == kBaiDuDate && text.contains(QLatin1Char('-')) && !posts_.isEmpty()) {
                posts_.last().DateCreated = ParseQingDate(text);
                // This step lets DoHTMLTag accept the draft's link, so a draft without a readable
                // date gets no link.
                parseState_ = kBaiDuItem;
            }
            return;
        default:
            return;
    }
}

constexpr int32_t kBaiDuBlogHostIds[] = {3002};
// The defaults behind the fields that the constructor reads. Two rows are not addresses: the
// cookie domain, whose leading dot stands for the hosts below it, and the name of the picture
// album. The blog host also serves as the prefix that OnHost looks for.
constexpr TProviderHostDefault kBaiDuBlogHosts[] = {
    {VeyProviderRole::BaiDuBlog, "http://hi.baidu.com"},
    {VeyProviderRole::BaiDuPassport, "https://passport.baidu.com"},
    {VeyProviderRole::BaiDuUpload, "http://upload.hi.baidu.com"},
    {VeyProviderRole::BaiDuPhoto, "http://hiphotos.baidu.com"},
    {VeyProviderRole::BaiDuStatic, "http://img.baidu.com"},
    {VeyProviderRole::BaiDuCookieDomain, ".baidu.com"},
    {VeyProviderRole::BaiDuPublicSpace, "http://hi.baidu.com/baidu"},
    {VeyProviderRole::BaiDuAlbum, "lumivo"},
};

// Ties the class to its host id and default settings. It stands last because both tables must be
// declared before it.
VEY_SITE_PROVIDER(TVeyBaiDuBlogClass, .HostIds = kBaiDuBlogHostIds, .Hosts = kBaiDuBlogHosts);

#include "KibDiscuzClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyProviderHosts.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QBuffer>
#include <QFile>

namespace {

using TCatId = TKibDiscuzVariant::TCatId;
using TText = TKibDiscuzVariant::TText;

constexpr TKibDiscuzVariant kDiscuzVariants[kDiscuzVariantCount] = {
    {4001, 32, VeyProviderRole::LidroidForum, 3, true, false, false, false, 0, TCatId::None,
     TText::UTF8, false, false, true, false, true, false, true},
    {4002, 33, VeyProviderRole::FuLingForum, 4, false, false, false, false, 0, TCatId::Channel,
     TText::CodePage, false, true, false, false, false, true, false},
    {4003, 34, VeyProviderRole::HFTogoForum, 4, false, false, false, false, 0, TCatId::FirstOption,
     TText::CodePage, true, true, false, true, false, false, false},
    {8014, 31, VeyProviderRole::DiscuzForum, 0, false, true, true, true, 1000, TCatId::FirstOption,
     TText::ByEncoding, true, true, false, true, false, false, false},
};

struct TDiscuzChannel {
    const char* Id;
    const char* Name;
};
constexpr TDiscuzChannel kDiscuzChannels[] = {
    {"1", "个人日记"}, {"5", "生活记实"},  {"4", "原创文学"},    {"3", "情感天地"},
    {"8", "家居生活"}, {"11", "美食美刻"}, {"10", "生活小技巧"}, {"9", "装修日记"},
    {"2", "生活娱乐"}, {"7", "天下杂侃"},  {"6", "休闲搞笑"},    {"12", "其它"},
};

// The parse's states: what the next attribute or text fills.
enum : uint8_t {
    kDzNone = 0,
    kDzSubject = 1,
    kDzListDate = 2,
    kDzTag = 3,
    kDzCategoryText = 5,
    kDzCategory = 6,
    kDzMessage = 9,
    kDzPostLink = 14,
    kDzPager = 15,
    kDzFriend = 20,
    kDzChannel = 24,
    kDzNoReply = 26,
};
constexpr uint8_t kDzUsersBlogs = 2;
constexpr uint8_t kDzCategories = 3;
constexpr uint8_t kDzList = 4;
constexpr uint8_t kDzEditForm = 5;
constexpr uint8_t kDzForAddCategories = 14;
constexpr uint8_t kDzRedirected = 9;

const QString kDzShortAccept = QStringLiteral(
    "image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/x-ms-application, application/x-ms-xbap, application/vnd.ms-xpsdocument, "
    "application/xaml+xml, */*");
const QString kDzLongAccept = QStringLiteral(
    "image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/x-ms-application, application/x-ms-xbap, application/vnd.ms-xpsdocument, "
    "application/xaml+xml, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*");
const QString kDzForm = QStringLiteral("application/x-www-form-urlencoded");
const QString kDzUserAgent = QStringLiteral(
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; TencentTraveler 4.0; "
    "User-agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; "
    "https://www.tesmar-pennolo.example/) ; .NET CLR 1.1.4322; .NET CLR 2.0.50727; CIBA; .NET CLR "
    "3.0.4506.2152; .NET CLR 3.5.30729)");
const QString kDzSignedIn = QStringLiteral("访问我的空间");
const QString kDzWrongCode = QStringLiteral("抱歉，验证码填写错误");
const QString kDzDone = QStringLiteral("操作成功");
const QString kDzNoUrlRight = QStringLiteral("抱歉，您没有权限发表 URL 连接");

QString DzBetween(const QString& text, const QString& start, const QString& end) {
    return TJebLibUtils::GetBetween(text, start, end, true);
}

QString DzWalk(QString& rest, const QString& start, const QString& end) {
    return TJebLibUtils::GetBetweenAndRest(rest, start, end, rest, true);
}

QString DzAfter(const QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : text.mid(at + marker.size());
}

}  // namespace

const TKibDiscuzVariant* DiscuzVariants() {
    return kDiscuzVariants;
}

const TKibDiscuzVariant* DiscuzVariant(int32_t hostId) {
    for (const TKibDiscuzVariant& variant : kDiscuzVariants)
        if (variant.HostId == hostId)
            return &variant;
    return nullptr;
}

TKibDiscuzClass::TKibDiscuzClass(const TKibDiscuzVariant& variant) : variant_(variant) {
    providerId_ = variant.ProviderId;
    Caller().SetUserAgent(kDzUserAgent);
    Caller().SetContentType(kDzForm);
    pageEncoding_ = 3;
}

// --------------------------------------------------------------- channels

void TKibDiscuzClass::FindChannel(const QString& text, QString& id, QString& name) {
    for (const TDiscuzChannel& channel : kDiscuzChannels)
        if (text.contains(QString::fromUtf8(channel.Name))) {
            id = QString::fromLatin1(channel.Id);
            name = QString::fromUtf8(channel.Name);
            return;
        }
    id = QStringLiteral("1");
    name = QString::fromUtf8(kDiscuzChannels[0].Name);
}

QString TKibDiscuzClass::GetChannelName(const QString& id) {
    for (const TDiscuzChannel& channel : kDiscuzChannels)
        if (id == QLatin1String(channel.Id))
            return QString::fromUtf8(channel.Name);
    return QString::fromUtf8(kDiscuzChannels[0].Name);
}

QStringList TKibDiscuzClass::GetChannelNames() {
    QStringList names;
    for (const TDiscuzChannel& channel : kDiscuzChannels)
        names << QString::fromUtf8(channel.Name);
    return names;
}

// ---------------------------------------------------------------- helpers

void TKibDiscuzClass::SetSite() {
    siteURL_ = ProviderHost(variant_.Role);
    if (variant_.Encoding != 0)
        pageEncoding_ = variant_.Encoding;
}

void TKibDiscuzClass::SetAjaxHeaders(const QString& referer) {
    IJebHTTPCaller& caller = Caller();
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetReferer(referer);
    caller.SetAccept(QStringLiteral("*/*"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    if (!ajaxHeader_)
        caller.AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest"));
    ajaxHeader_ = true;
}

void TKibDiscuzClass::SetLoginFormHeaders() {
    IJebHTTPCaller& caller = Caller();
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetAccept(kDzShortAccept);
    caller.SetContentType(kDzForm);
    caller.SetCacheControl(QStringLiteral("no-cache"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
}

void TKibDiscuzClass::SetBlogFormHeaders(const QString& referer, const QString& contentType) {
    IJebHTTPCaller& caller = Caller();
    vey_site_pages::SetBrowserHeaders(caller, referer, false, kDzLongAccept);
    caller.SetContentType(contentType);
}

TDateTime TKibDiscuzClass::ParseListDate(const QString& text) {
    return WhenValidOrNow(vey_site_pages::ReadDateFields(text, vey_site_pages::kDashedMinutes));
}

void TKibDiscuzClass::GetVerifyCodeURL(QString& url) {
    url.clear();
    QByteArray bytes;
    if (!HttpGetText(QStringLiteral("%1/misc.php?mod=seccode&action=update&idhash=%2&inajax=1&"
                                    "ajaxtarget=seccode_%3")
                         .arg(siteURL_, secHash_, secHash_),
                     bytes))
        return;
    const QString src =
        TJebLibUtils::GetBetweenRaw(bytes, QStringLiteral("src=\""), QStringLiteral("\""), true);
    if (!src.isEmpty())
        url = siteURL_ + QLatin1Char('/') + src;
    if (variant_.CaptchaHeaders) {
        IJebHTTPCaller& caller = Caller();
        caller.SetAccept(kDzShortAccept);
        caller.SetContentType(kDzForm);
        caller.SetCacheControl(QStringLiteral("no-cache"));
        if (!ajaxHeader_)
            caller.AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest"));
        ajaxHeader_ = true;
        caller.SetReferer(siteURL_ + QStringLiteral("/portal.php"));
    }
}

// ----------------------------------------------------------------- login

bool TKibDiscuzClass::Login(const TVeyCBACustomHostInfoRec& host) {
    ResetStatus();
    SetSite();
    if (siteURL_.isEmpty())
        return Fail(QStringLiteral("网站主页分析出错"));
    const bool restored =
        ReuseSiteLoginSession(siteURL_, host.UserName, host.Password, sessionText_, QString()) &&
        !inNewCategory_;
    if (!restored) {
        SetAjaxHeaders(siteURL_ + QStringLiteral("/portal.php"));
        QByteArray bytes;
        if (!HttpGetText(siteURL_ + QStringLiteral("/member.php?mod=logging&action=login&infloat="
                                                   "yes&handlekey=login&inajax=1&ajaxtarget=fwin_"
                                                   "content_login"),
                         bytes))
            return false;
        if (variant_.Encoding == 0) {
            const QString declared = TJebLibUtils::GetBetweenRaw(
                bytes, QStringLiteral("encoding=\""), QStringLiteral("\""), true);
            if (declared == QLatin1String("utf-8"))
                pageEncoding_ = 3;
            else if (declared == QLatin1String("gbk"))
                pageEncoding_ = 4;
        }
        QString answer = DecodePage(bytes);
        QString rest = answer;
        const QString action = siteURL_ + QLatin1Char('/') +
                               TJebLibUtils::HTMLDecode(
                                   DzWalk(rest, QStringLiteral("action=\""), QStringLiteral("\"")));
        const QString formHash =
            DzWalk(rest, QStringLiteral("name=\"formhash\" value=\""), QStringLiteral("\""));
        const QString referer =
            DzWalk(rest, QStringLiteral("name=\"referer\" value=\""), QStringLiteral("\""));
        secHash_ = DzWalk(rest, QStringLiteral("name=\"sechash\" type=\"hidden\" value=\""),
                          QStringLiteral("\""));
        TJebFormBody body;
        body.Add("formhash", formHash, TJebFormEscape::Raw)
            .Add("referer", referer)
            .Add("username", host.UserName.trimmed())
            .Add("password", host.Password)
            .Add("questionid", "0")
            .Add("answer", QString());
        bool posted = false;
        const auto post = [&](const QString& text) {
            SetLoginFormHeaders();
            posted = HttpPostText(action, text, false, bytes);
            if (posted)
                answer = DecodePage(bytes);
            return posted;
        };
        if (secHash_.isEmpty()) {
            if (!post(body.Encoded()))
                return false;
        } else {
            while (!verifyCodeAborted_ && !IsCancelled()) {
                TVeyVerifyCodeInfoRec info;
                info.VerifyKind = 1;
                if (RequestVerifyCode(QString(), info)) {
                    if (!post(TJebFormBody(body)
                                  .Add("sechash", secHash_, TJebFormEscape::Raw)
                                  .Add("seccodeverify", info.VerifyCode, TJebFormEscape::Raw)
                                  .Encoded()))
                        return false;
                    break;
                }
                // A round that brought no code and no failure would ask forever.
                if (Succeeded())
                    SetServerErrorStatus(CodeCaptchaFailed);
                if (!Succeeded() || variant_.OneCodeAtSignIn)
                    break;
            }
            if (!posted) {
                // No sign-in was sent: a refusal or a cancel stays 4, a
                // missing code 103, a failed request its own failure.
                if (Succeeded())
                    SetServerErrorStatus(CodeCaptchaFailed);
                return false;
            }
        }
        if (!answer.contains(kDzSignedIn))
            return Fail(answer);
    }
    // Recorded also when the portal page then fails.
    if (variant_.RecordsLogin && Succeeded())
        SetLoginState(true, QString());
    if (parseMode_ == kDzUsersBlogs) {
        if (variant_.KeepAlive)
            Caller().SetConnection(QStringLiteral("Keep-Alive"));
        QByteArray bytes;
        if (HttpGetText(siteURL_ + QStringLiteral("/portal.php"), bytes)) {
            blogIdText_ =
                DzBetween(DecodePage(bytes), QStringLiteral("discuz_uid = '"), QStringLiteral("'"));
            blogURLText_ = QStringLiteral("%1/?%2").arg(siteURL_, blogIdText_);
        } else {
            Fail(DecodePage(bytes));
        }
    } else {
        blogURLText_ = host.BlogURL;
        blogIdText_ = DzAfter(host.BlogURL, QStringLiteral("/?"));
    }
    return Succeeded();
}

// -------------------------------------------------------------- the blog

void TKibDiscuzClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                    TVeyCBAGetUsersBlogsResultRec& result) {
    inNewCategory_ = true;
    parseMode_ = kDzUsersBlogs;
    if (!Login(host)) {
        inNewCategory_ = false;
        return;
    }
    inNewCategory_ = false;
    result.Text1 = blogIdText_;
    result.Text2 = siteURL_ + QStringLiteral("/favicon.ico");
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogId = blogIdText_;
    blog.URL = blogURLText_;
    QByteArray bytes;
    (void)HttpGetText(variant_.NamesBlogFromSpace
                          ? blogURLText_
                          : siteURL_ + QStringLiteral("/home.php?mod=space"),
                      bytes);
    blog.BlogName = DzBetween(DecodePage(bytes), QStringLiteral("name=\"keywords\" content=\""),
                              QStringLiteral("\""));
    if (variant_.Channels)
        blog.Tags = GetChannelNames();
    result.Blogs.append(blog);
    (void)CheckBlogID(blog.BlogId);
}

void TKibDiscuzClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAGetCategoriesInfoRec& request,
                                    TVeyCBAGetCategoriesResultRec& result) {
    categories_ = {};
    if (parseMode_ != kDzForAddCategories) {
        if (!Login(host)) {
            result = categories_;
            return;
        }
        blogIdText_ = request.BlogId;
        parseState_ = kDzNone;
        parseMode_ = kDzCategories;
        categories_.Text = blogURLText_;
    }
    QByteArray bytes;
    if (HttpGetText(QStringLiteral("%1/home.php?mod=space&uid=%2&do=blog&view=me&from=space")
                        .arg(siteURL_, blogIdText_),
                    bytes))
        ParseHTMLText(DecodePage(bytes));
    result = categories_;
}

bool TKibDiscuzClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                    TVeyCBAGetCategoriesItemResultArray& items) {
    items.clear();
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t entryMode = parseMode_;
    parseMode_ = kDzForAddCategories;
    TVeyCBAGetCategoriesResultRec list;
    GetCategories(host_, {}, list);
    parseMode_ = entryMode;
    if (!Succeeded())
        return false;
    for (qsizetype i = list.Categories.size() - 1; i >= 0; --i)
        if (list.Categories[i].Name == details.first().Name) {
            items.append(list.Categories[i]);
            return true;
        }
    return Fail(QStringLiteral("添加分类失败"));
}

// ----------------------------------------------------------------- posts

bool TKibDiscuzClass::PostForm(const QString& target, QIODevice& body, QString& answer) {
    Caller().SetHandleRedirects(false);
    QByteArray bytes;
    const bool ok = HttpPostStream(target, body, false, bytes);
    Caller().SetHandleRedirects(true);
    answer = DecodePage(bytes);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    // The target as the forum wrote it: below the forum's address.
    const QString prefix = siteURL_ + QLatin1Char('/');
    if (lastURL_.startsWith(prefix, Qt::CaseInsensitive))
        lastURL_ = lastURL_.mid(prefix.size());
    return ok || status.ErrorCode == kDzRedirected;
}

bool TKibDiscuzClass::SendPost(const QString& formPage, const QString& target,
                               const TVeyCBAPostInfoRec& source, uint8_t publishState, bool isNew,
                               QString& postId, QString& link,
                               TVeyCBAGetCategoriesItemResultArray& categories) {
    TVeyCBAPostInfoRec post = source;
    const QString classId = !post.ExtraCategoryNames.isEmpty()
                                ? QStringLiteral("new:") + post.ExtraCategoryNames.first()
                            : post.FirstCategoryId.isEmpty() ? QStringLiteral("0")
                                                             : post.FirstCategoryId;
    if (isNew && variant_.KeepAlive)
        Caller().SetConnection(QStringLiteral("Keep-Alive"));
    QByteArray bytes;
    if (!HttpGetText(formPage, bytes))
        return false;
    const QString page = DecodePage(bytes);
    if (isNew && variant_.StopsWithoutRight &&
        page.contains(QStringLiteral("目前没有权限添加日志")))
        return Fail(QStringLiteral("您目前没有权限添加日志"));
    QString rest = page;
    QString catId;
    if (variant_.CatId == TCatId::FirstOption) {
        const QString select = DzWalk(rest, QStringLiteral("id=\"catid\" name=\"catid\""),
                                      QStringLiteral("</select>"));
        catId = DzBetween(select, QStringLiteral("value=\""), QStringLiteral("\""));
    } else if (variant_.CatId == TCatId::Channel) {
        QString name;
        FindChannel(post.Keywords, catId, name);
    }
    secHash_ = DzWalk(rest, QStringLiteral("name=\"sechash\" type=\"hidden\" value=\""),
                      QStringLiteral("\""));
    const QString blogSubmit =
        DzWalk(rest, QStringLiteral("name=\"blogsubmit\" value=\""), QStringLiteral("\""));
    const QString formHash =
        DzWalk(rest, QStringLiteral("name=\"formhash\" value=\""), QStringLiteral("\""));

    ClearValues();
    SetValuesText(post.ExtraText);
    QString friendValue = GetValue(1);
    if (friendValue.isEmpty()) {
        friendValue = publishState != 0 ? QStringLiteral("3") : QStringLiteral("0");
        if (!post.PostPassword.isEmpty())
            friendValue = QStringLiteral("4");
    }
    QString makeFeed = GetValue(4);
    if (makeFeed.isEmpty())
        makeFeed = QStringLiteral("1");
    const bool utf8 = variant_.PostText == TText::UTF8 ||
                      (variant_.PostText == TText::ByEncoding && pageEncoding_ == 3);
    const auto send = [&](const QString& code, bool withCode, QString& answer) {
        TJebMultiPartFormDataStream body;
        body.SetUTF8(utf8);
        const auto field = [&body](const char* name, const QString& value) {
            body.AddFormField(QString::fromLatin1(name), value);
        };
        field("subject", post.Title);
        field("message", post.Content);
        if (variant_.CatId == TCatId::Channel ||
            (variant_.CatId == TCatId::FirstOption && !catId.isEmpty()))
            field("catid", catId);
        field("classid", classId);
        field("tag", post.Keywords);
        field("clickbutton[]", QStringLiteral("<em>自动获取</em>"));
        field("friend", friendValue);
        field("password", post.PostPassword);
        field("selectgroup", GetValue(2));
        field("target_names", GetValue(3));
        field("makefeed", makeFeed);
        if (withCode) {
            field("sechash", secHash_);
            field("seccodeverify", code);
        }
        field("blogsubmit", blogSubmit);
        field("formhash", formHash);
        body.Finish();
        SetBlogFormHeaders(formPage, body.ContentType());
        return PostForm(target, body, answer);
    };
    QString answer;
    bool sent = false;
    if (secHash_.isEmpty()) {
        sent = send(QString(), false, answer);
    } else {
        while (!verifyCodeAborted_ && !IsCancelled()) {
            if (isNew && variant_.WaitBeforePostCode > 0 && !Sleep(variant_.WaitBeforePostCode)) {
                SetAbortedStatus();
                return false;
            }
            TVeyVerifyCodeInfoRec info;
            info.VerifyKind = 2;
            if (!RequestVerifyCode(QString(), info))
                break;
            sent = send(info.VerifyCode, true, answer);
            if (!sent || !answer.contains(kDzWrongCode))
                break;
        }
        if (!sent) {
            // Nothing was posted: the refusal, the cancel or the missing
            // code says why.
            if (Succeeded())
                SetServerErrorStatus(CodeCaptchaFailed);
            return false;
        }
    }
    if (!sent)
        return false;  // the caller's failure stays
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (status.ErrorCode == kDzRedirected) {
        postId = DzAfter(lastURL_, QStringLiteral("&id="));
        link = siteURL_ + QLatin1Char('/') + lastURL_;
    } else if (variant_.AcceptsSuccessPage && answer.contains(kDzDone)) {
        const QString script = DzBetween(answer, kDzDone, QStringLiteral("</script>"));
        link = siteURL_ + QLatin1Char('/') +
               DzBetween(script, QStringLiteral("href ='"), QStringLiteral("'"));
        postId = DzAfter(link, QStringLiteral("&id="));
    }
    if (postId.isEmpty()) {
        link.clear();
        if (variant_.UrlRightMessage && answer.contains(kDzNoUrlRight))
            return Fail(kDzNoUrlRight);
        return Fail(lastURL_.isEmpty() ? answer : siteURL_ + QLatin1Char('/') + lastURL_);
    }
    (void)EnsureNewCategory(post, categories);
    SetStatusNow(TVeyExecutionStatusRec{});
    return true;
}

void TKibDiscuzClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBANewPostInfoRec& request,
                              TVeyCBANewPostResultRec& result) {
    if (!EnterBlog(host, request.BlogId, request.Post.DateCreated, result.DatePublished))
        return;
    (void)SendPost(siteURL_ + QStringLiteral("/home.php?mod=spacecp&ac=blog"),
                   siteURL_ + QStringLiteral("/home.php?mod=spacecp&ac=blog&blogid="), request.Post,
                   request.PostStatus, true, result.PostId, result.Permalink, result.Categories);
}

void TKibDiscuzClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAEditPostInfoRec& request,
                               TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (!EnterBlog(host, request.BlogId, request.Post.DateCreated, result.DatePublished))
        return;
    result.Done = SendPost(
        QStringLiteral("%1/home.php?mod=spacecp&ac=blog&blogid=%2&op=edit")
            .arg(siteURL_, request.PostId),
        siteURL_ + QStringLiteral("/home.php?mod=spacecp&ac=blog&blogid=") + request.PostId,
        request.Post, request.PostStatus, false, result.PostId, result.Permalink,
        result.Categories);
}

bool TKibDiscuzClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBADeletePostInfoRec& request) {
    if (!SignInTo(host, request.BlogId))
        return false;
    const QString& id = request.PostId;
    const QString list = TJebFormBody(65001, TJebFormEscape::Raw)
                             .Add("mod", "space")
                             .Add("uid", blogIdText_)
                             .Add("do", "blog")
                             .Add("view", "me")
                             .Add("from", "space")
                             .AppendTo(siteURL_ + QStringLiteral("/home.php"));
    SetAjaxHeaders(list);
    QByteArray bytes;
    if (!HttpGetText(TJebFormBody(65001, TJebFormEscape::Raw)
                         .Add("mod", "spacecp")
                         .Add("ac", "blog")
                         .Add("blogid", id)
                         .Add("op", "delete")
                         .Add("handlekey", QStringLiteral("delbloghk_") + id)
                         .Add("infloat", "yes")
                         .Add("handlekey", QStringLiteral("blog_delete_") + id)
                         .Add("inajax", "1")
                         .Add("ajaxtarget", QStringLiteral("fwin_content_blog_delete_") + id)
                         .AppendTo(siteURL_ + QStringLiteral("/home.php")),
                     bytes))
        return false;
    QString rest = DecodePage(bytes);
    const QString referer =
        DzWalk(rest, QStringLiteral("name=\"referer\" value=\""), QStringLiteral("\""));
    const QString deleteSubmit =
        DzWalk(rest, QStringLiteral("name=\"deletesubmit\" value=\""), QStringLiteral("\""));
    const QString formHash =
        DzWalk(rest, QStringLiteral("name=\"formhash\" value=\""), QStringLiteral("\""));
    const QString body =
        TJebFormBody()
            .Add("referer", referer)
            .Add("deletesubmit", deleteSubmit, TJebFormEscape::Raw)
            .Add("formhash", formHash, TJebFormEscape::Raw)
            .Add("btnsubmit", "%3CSTRONG%3E%E7%A1%AE%E5%AE%9A%3C%2FSTRONG%3E", TJebFormEscape::Raw)
            .Encoded();
    IJebHTTPCaller& caller = Caller();
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetReferer(list);
    caller.SetAccept(QStringLiteral("*/*"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetContentType(kDzForm);
    QByteArray data = body.toUtf8();
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    QString answer;
    if (!PostForm(siteURL_ + QStringLiteral("/home.php?mod=spacecp&ac=blog&op=delete&blogid=") + id,
                  stream, answer))
        return false;
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    bool deleted = false;
    if (status.ErrorCode == kDzRedirected)
        deleted = lastURL_.contains(QLatin1String("do=blog"));
    else
        deleted = variant_.DeleteAcceptsSuccessPage && answer.contains(kDzDone);
    if (deleted) {
        SetStatusNow(TVeyExecutionStatusRec{});
        return true;
    }
    // A page in place of the redirect is a refusal, not a success.
    return Fail(lastURL_.isEmpty() ? answer : siteURL_ + QLatin1Char('/') + lastURL_);
}

void TKibDiscuzClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBAGetPostInfoRec& request,
                              TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    parseState_ = kDzNone;
    blogIdText_ = request.BlogId;
    post_ = {};
    post_.Post.Link = request.Permalink;
    post_.Post.PostId = request.PostId;
    post_.Post.PostStatus = request.PostStatus;
    parseMode_ = kDzEditForm;
    ClearValues();
    QByteArray bytes;
    if (HttpGetText(QStringLiteral("%1/home.php?mod=spacecp&ac=blog&blogid=%2&op=edit")
                        .arg(siteURL_, request.PostId),
                    bytes)) {
        ParseHTMLText(DecodePage(bytes));
        post_.Post.ExtraText = GetValuesText();
        if (post_.Post.FirstCategory.isEmpty())
            post_.Post.FirstCategoryId.clear();
    }
    result = post_;
}

void TKibDiscuzClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetRecentPostsInfoRec& request,
                                     TVeyCBAGetRecentPostsResultRec& result) {
    progressValue_ = 0;
    ReportProgress(0);
    if (!SignInTo(host, request.BlogId))
        return;
    parseMode_ = kDzList;
    parseState_ = kDzNone;
    pageCount_ = 0;
    recent_ = {};
    ReportProgress(10);
    const auto page = [this](int number) {
        return QStringLiteral("%1/home.php?mod=space&uid=%2&do=blog&view=me&from=space&page=%3")
            .arg(siteURL_, blogIdText_)
            .arg(number);
    };
    ReadRecentPages(page, [this, &request] { return TrimRecent(request.Count); });
    ReportProgress(100);
    result = recent_;
}

// ----------------------------------------------------------------- parse

void TKibDiscuzClass::DoHTMLTag(const QString& tagName, int32_t, const QString& attrName,
                                QString& attrValue, bool& wantText, bool&, bool&) {
    const QString tag = tagName.toLower();
    const QString attr = attrName.toLower();
    if (parseMode_ == kDzList)
        ListTag(tag, attr, attrValue, wantText);
    else if (parseMode_ == kDzCategories || parseMode_ == kDzForAddCategories)
        CategoryTag(tag, attr, attrValue, wantText);
    else if (parseMode_ == kDzEditForm)
        EditFormTag(tag, attr, attrValue, wantText);
}

void TKibDiscuzClass::ListTag(const QString& tag, const QString& attr, const QString& value,
                              bool& wantText) {
    const QString lower = value.toLower();
    if (tag == QLatin1String("dl") && attr == QLatin1String("class") &&
        lower == QLatin1String("bbda")) {
        parseState_ = kDzPostLink;
    } else if (parseState_ == kDzPostLink && tag == QLatin1String("a") &&
               attr == QLatin1String("href")) {
        TVeyCBAPostInfoRec post;
        if (variant_.OwnLinkRule && lower.contains(QLatin1String("do=blog"))) {
            post.PostId = DzAfter(lower, QStringLiteral("&id="));
            post.Link = siteURL_ + QLatin1Char('/') + value;
        } else if (!variant_.OwnLinkRule && lower.contains(QLatin1String("type=blog"))) {
            post.PostId = DzBetween(lower, QStringLiteral("id="), QStringLiteral("&"));
            post.Link = QStringLiteral("%1/home.php?mod=space&uid=%2&do=blog&id=%3")
                            .arg(siteURL_, blogIdText_, post.PostId);
        }
        if (!post.PostId.isEmpty()) {
            post.PostStatus = 0;
            recent_.Posts.append(post);
            parseState_ = kDzNone;
        }
    } else if (tag == QLatin1String("span") && attr == QLatin1String("class") &&
               lower == QLatin1String("xg1")) {
        parseState_ = kDzListDate;
        wantText = true;
    } else if (pageCount_ == 0 && tag == QLatin1String("div") && attr == QLatin1String("class") &&
               lower == QLatin1String("pg")) {
        parseState_ = kDzPager;
    } else if (parseState_ == kDzPager && tag == QLatin1String("a") &&
               attr == QLatin1String("href") && lower.contains(QLatin1String("page="))) {
        bool ok = false;
        int number = DzAfter(lower, QStringLiteral("page=")).toInt(&ok);
        if (!ok)
            number = 1;
        pageCount_ = std::max(pageCount_, number);
    } else if (parseState_ == kDzPager && tag == QLatin1String("div") &&
               attr == QLatin1String("class") && lower == QLatin1String("hm")) {
        if (pageCount_ == 0)
            pageCount_ = 1;
        parseState_ = kDzNone;
    }
}

void TKibDiscuzClass::CategoryTag(const QString& tag, const QString& attr, const QString& value,
                                  bool& wantText) {
    const QString lower = value.toLower();
    if (tag == QLatin1String("div") && attr == QLatin1String("id") &&
        lower.contains(QLatin1String("classid"))) {
        parseState_ = kDzCategory;
    } else if (parseState_ == kDzCategory && tag == QLatin1String("a") &&
               attr == QLatin1String("href") && lower.contains(QLatin1String("do=blog"))) {
        TVeyCBAGetCategoriesItemResultRec item;
        item.CategoryId = DzBetween(lower, QStringLiteral("classid="), QStringLiteral("&"));
        item.URL = siteURL_ + QLatin1Char('/') + TJebLibUtils::HTMLDecode(value);
        categories_.Categories.append(item);
        parseState_ = kDzCategoryText;
        wantText = true;
    }
}

void TKibDiscuzClass::EditFormTag(const QString& tag, const QString& attr, const QString& value,
                                  bool& wantText) {
    TVeyCBAPostInfoRec& post = post_.Post;
    const QString lower = value.toLower();
    const bool input = tag == QLatin1String("input");
    const bool select = tag == QLatin1String("select");
    const bool option = tag == QLatin1String("option");
    const bool named = attr == QLatin1String("name");
    if (input && named && lower == QLatin1String("subject")) {
        parseState_ = kDzSubject;
    } else if (parseState_ == kDzSubject && input && attr == QLatin1String("value")) {
        post.Title = value;
        parseState_ = kDzNone;
    } else if (tag == QLatin1String("textarea") && named && lower == QLatin1String("message")) {
        parseState_ = kDzMessage;
        wantText = true;
    } else if (variant_.Channels && select && named && lower == QLatin1String("catid")) {
        parseState_ = kDzChannel;
    } else if (parseState_ == kDzChannel && option && attr == QLatin1String("value")) {
        optionValue_ = value;
    } else if (parseState_ == kDzChannel && option && attr == QLatin1String("selected")) {
        const QString channel = GetChannelName(optionValue_);
        post.Keywords =
            post.Keywords.isEmpty() ? channel : channel + QLatin1Char(',') + post.Keywords;
        parseState_ = kDzNone;
    } else if (select && named && lower == QLatin1String("classid")) {
        parseState_ = kDzCategory;
    } else if (parseState_ == kDzCategory && option && attr == QLatin1String("value")) {
        post.FirstCategoryId = value;
    } else if (parseState_ == kDzCategory && option && attr == QLatin1String("selected")) {
        parseState_ = kDzCategoryText;
        wantText = true;
    } else if (input && named && lower == QLatin1String("tag")) {
        parseState_ = kDzTag;
    } else if (parseState_ == kDzTag && input && attr == QLatin1String("value")) {
        post.Keywords = variant_.Channels && !post.Keywords.isEmpty()
                            ? post.Keywords + QLatin1Char(',') + value
                            : value;
        parseState_ = kDzNone;
    } else if (select && named && lower == QLatin1String("friend")) {
        parseState_ = kDzFriend;
    } else if (parseState_ == kDzFriend && option && attr == QLatin1String("value")) {
        optionValue_ = value;
    } else if (parseState_ == kDzFriend && option && attr == QLatin1String("selected")) {
        post.PostStatus = optionValue_ != QLatin1String("0") ? 2 : 0;
        SetValue(1, optionValue_);
        parseState_ = kDzNone;
    } else if (input && named && lower == QLatin1String("noreply")) {
        parseState_ = kDzNoReply;
    } else if (parseState_ == kDzNoReply && input && attr == QLatin1String("value")) {
        if (value == QLatin1String("1"))
            post.AllowComments = 2;
        parseState_ = kDzNone;
    }
}

void TKibDiscuzClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ == kDzList && parseState_ == kDzListDate) {
        if (!recent_.Posts.isEmpty())
            recent_.Posts.last().DateCreated = ParseListDate(text);
        parseState_ = kDzNone;
    } else if ((parseMode_ == kDzCategories || parseMode_ == kDzForAddCategories) &&
               parseState_ == kDzCategoryText) {
        if (!categories_.Categories.isEmpty())
            categories_.Categories.last().Name = text;
        parseState_ = kDzNone;
    } else if (parseMode_ == kDzEditForm && parseState_ == kDzMessage) {
        post_.Post.Content = TJebLibUtils::HTMLDecode(text);
    } else if (parseMode_ == kDzEditForm && parseState_ == kDzCategoryText) {
        post_.Post.FirstCategory = text;
        parseState_ = kDzNone;
    }
}

// ----------------------------------------------------------------- media

void TKibDiscuzClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBANewMediaObjectInfoRec& request,
                                     TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString formPage = siteURL_ + QStringLiteral("/home.php?mod=spacecp&ac=blog");
    QByteArray bytes;
    if (!HttpGetText(formPage, bytes))
        return;
    const QString formHash = DzBetween(
        DecodePage(bytes), QStringLiteral("name=\"formhash\" value=\""), QStringLiteral("\""));
    QFile file(request.Media.LocalFile);
    if (!OpenUpload(file))
        return;
    TJebMultiPartFormDataStream body;
    body.SetUTF8(true);
    body.AddFile(QStringLiteral("attach"), request.Media.FileName, &file, request.Media.MimeType);
    body.AddFormField(QStringLiteral("pic_title"), QString());
    body.AddFormField(QStringLiteral("uploadsubmit"), QStringLiteral("true"));
    body.AddFormField(QStringLiteral("albumid"), QStringLiteral("-1"));
    body.AddFormField(QStringLiteral("formhash"), formHash);
    body.Finish();
    SetBlogFormHeaders(formPage, body.ContentType());
    if (!HttpPostStream(siteURL_ + QStringLiteral("/home.php?mod=spacecp&ac=upload"), body, false,
                        bytes))
        return;
    QString page = DecodePage(bytes);
    const QString picId = DzBetween(page, QStringLiteral("picid ="), QStringLiteral(";")).trimmed();
    QString address;
    if (!picId.isEmpty() && HttpGetText(TJebFormBody(65001, TJebFormEscape::Raw)
                                            .Add("mod", "space")
                                            .Add("uid", request.BlogId)
                                            .Add("do", "album")
                                            .Add("picid", picId)
                                            .AppendTo(siteURL_ + QStringLiteral("/home.php")),
                                        bytes)) {
        page = DecodePage(bytes);
        const QString anchor =
            DzBetween(page, QStringLiteral("picid=") + picId, QStringLiteral("</a>"));
        address = DzBetween(anchor, QStringLiteral("src=\""), QStringLiteral("\""));
    }
    if (address.isEmpty()) {
        Fail(page);
        return;
    }
    result.URL = siteURL_ + QLatin1Char('/') + address;
}

constexpr int32_t kDiscuzHostIds[] = {4001, 4002, 4003, 8014};
// The forums' addresses; the fourth forum has none until the user sets it.
constexpr TProviderHostDefault kDiscuzHosts[] = {
    {VeyProviderRole::LidroidForum, "http://bbs.lidroid.com"},
    {VeyProviderRole::FuLingForum, "http://bbs.fuling.com"},
    {VeyProviderRole::HFTogoForum, "http://www.hftogo.com"},
    {VeyProviderRole::DiscuzForum, ""},
};

// Each forum is made with its own row of the variant table.
template <>
IPtr<IVeyCBACommon> MakeSiteProvider<TKibDiscuzClass>(int32_t hostId) {
    return IPtr<IVeyCBACommon>(
        static_cast<IVeyCBACommon*>(MakeInterfaced<TKibDiscuzClass>(*DiscuzVariant(hostId)).get()));
}

VEY_SITE_PROVIDER(TKibDiscuzClass, .HostIds = kDiscuzHostIds, .Hosts = kDiscuzHosts,
                  .PerHost = true);

#include "VeyBlogSohuClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebHTTPErrorCodes.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebWininet.h"
#include "VeyBlogTaskOps.h"
#include "VeyHosts163BlogBusSohu.h"
#include "VeyProviderHosts.h"
#include "VeySiteForm.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kSohuForm = QStringLiteral("application/x-www-form-urlencoded");
const QString kSohuBrowserAgent = QStringLiteral(
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; User-agent: Mozilla/4.0 "
    "(compatible; MSIE 6.0; Windows NT 5.1; SV1; http://www.tesmar-pennolo.example/) ; .NET CLR "
    "1.1.4322; .NET CLR 2.0.50727; CIBA; .NET CLR 3.0.4506.2152; .NET CLR 3.5.30729; Maxthon "
    "2.0)");
// The form's two buttons, form-encoded in the site's code page.
// The editor's two buttons, as its page escapes their captions.
const TJebFormPair kSohuDraft = RawPair("draft", "%D4%DD%B4%E6%CE%AA%B2%DD%B8%E5");
const TJebFormPair kSohuPublish = RawPair("save", "%B7%A2%B2%BC%C8%D5%D6%BE");

// Parse states.
constexpr uint8_t kSohuName = 1, kSohuId = 2;
constexpr uint8_t kSohuTitleBlock = 1, kSohuTitle = 2;
constexpr uint8_t kSohuBody = 1, kSohuCategory = 2, kSohuCategoryName = 3, kSohuContent = 4,
                  kSohuAbstract = 5;

bool IsSohu(const QString& text, const char* name) {
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The body with its continuation once: callers give the body whole or only
// its first part.
QString SohuBody(const TVeyCBAPostInfoRec& post) {
    if (post.MoreText.isEmpty() || post.Content.contains(post.MoreText))
        return post.Content;
    return post.Content + post.MoreText;
}

}  // namespace

TVeyBlogSohuClass::TVeyBlogSohuClass() {
    providerId_ = Id;
    Caller().SetUserAgent(
        QStringLiteral("Mozilla/4.0 (Tesmar Lumivo; compatible; MSIE 6.0; Windows NT 5.1)"));
    passport_ = ProviderHost(VeyRoleSohu::Passport);
    blogHost_ = ProviderHost(VeyRoleSohu::Blog);
    upload_ = ProviderHost(VeyRoleSohu::Upload);
    serviceDomain_ = ProviderHost(VeyRoleSohu::ServiceDomain);
    mailDomain_ = ProviderHost(VeyRoleSohu::MailDomain);
}

TVeyBlogSohuClass::~TVeyBlogSohuClass() = default;

// ----------------------------------------------------------------- cancel

std::shared_ptr<TJebWininet> TVeyBlogSohuClass::SmallClient() const {
    std::lock_guard guard(smallLock_);
    return small_;
}

bool TVeyBlogSohuClass::Cancel() {
    // The draft's small client stops at once; this client keeps the cancel
    // too, so that it still reads as cancelled once the draft has ended.
    if (const std::shared_ptr<TJebWininet> small = SmallClient())
        small->Cancel();
    return TVeyCommonParser::Cancel();
}

bool TVeyBlogSohuClass::IsCancelled() {
    if (const std::shared_ptr<TJebWininet> small = SmallClient()) {
        TVeyExecutionStatusRec status;
        small->GetStatus(status);
        return !status.Success && status.ErrorCode == CodeAborted;
    }
    return TVeyCommonParser::IsCancelled();
}

// ----------------------------------------------------------------- helpers

TDateTime TVeyBlogSohuClass::ParseDateTime(const QString& text) {
    vey_site_pages::TDateFields fields(text);
    const int year = fields.Take(QLatin1Char('-'), 4);
    const int month = fields.Take(QLatin1Char('-'), 2);
    const int day = fields.Take(QLatin1Char(' '), 2);
    const int hour = fields.Take(QLatin1Char(':'), 2);
    bool number = false;
    const int minute = fields.Rest.left(2).toInt(&number);
    const QDate date(year, month, day);
    const QTime time(hour, minute, 0);
    if (fields.Ok && number && date.isValid() && time.isValid())
        return DateTimeFromQDateTime(QDateTime(date, time));
    return NowValue();
}

void TVeyBlogSohuClass::HideDigest(const QString& digest) {
    std::lock_guard guard(statusLock_);
    status_.ErrorMessage.replace(digest, QStringLiteral("***"), Qt::CaseInsensitive);
}

QString TVeyBlogSohuClass::SignOnURL(const QString& userName, const QString& digest) {
    return TJebFormBody(65001, TJebFormEscape::Raw)
        .Add("userid", userName)
        .Add("password", digest)
        .Add("appid", "1019")
        .Add("persistentcookie", "0")
        .Add("s", DateTimeToUnixMsText(NowValue()))
        .Add("b", "1")
        .Add("w", "1152")
        .Add("pwdtype", "1")
        .AppendTo(passport_ + QStringLiteral("/sso/login.jsp"));
}

bool TVeyBlogSohuClass::CheckWriteAllowed(const QString& answer) {
    if (TextBetween(answer, QStringLiteral("\"status\":"), QStringLiteral(","), true).trimmed() ==
        QLatin1String("1"))
        return true;
    SiteFailure(TextBetween(answer, QStringLiteral("\"msg\":\""), QStringLiteral("\""), true));
    return false;
}

// ------------------------------------------------------------------ log-in

bool TVeyBlogSohuClass::Login(const TVeyCBACustomHostInfoRec& host) {
    struct TFormAfter {
        IJebHTTPCaller& Caller;
        ~TFormAfter() { Caller.SetContentType(kSohuForm); }
    } formAfter{Caller()};
    QString user = host.UserName.trimmed();
    if (!user.contains(QLatin1Char('@')))
        user += QStringLiteral("%40") + mailDomain_;
    const QString digest = TextMD5(host.Password).toLower();
    if (!ReuseLoginSession(user, host.Password, sessionText_, QString())) {
        IJebHTTPCaller& caller = Caller();
        caller.SetReferer(blogHost_ + QLatin1Char('/'));
        caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
        caller.SetConnection(QStringLiteral("keep-alive"));
        caller.SetCacheControl(QStringLiteral("no-cache"));
        QByteArray answer;
        if (!HttpGetText(SignOnURL(user, digest), answer)) {
            HideDigest(digest);
            return false;
        }
        if (!RawToText(answer).contains(QLatin1String("success"))) {
            SetFailure(CodeLoginRefused, QStringLiteral("EJebServerError"), QString());
            return false;
        }
    }
    SetLoginState(true, QString());
    QByteArray profile;
    if (!HttpGetText(blogHost_ + QStringLiteral("/service/profile.jsp"), profile))
        return false;
    const QString text = RawToText(profile);
    blog_ = TextBetween(text, QStringLiteral("\"url\": \""), QStringLiteral("\""), true);
    if (parseMode_ == 2) {
        TVeyCBAGetUsersBlogsItemResultRec blog;
        blog.BlogName =
            TextBetween(text, QStringLiteral("\"title\": \""), QStringLiteral("\","), true);
        blog.URL = blog_;
        blogs_.Blogs = {blog};
    }
    return true;
}

void TVeyBlogSohuClass::GetVerifyCodeURL(QString& url) {
    url.clear();
    Caller().SetReferer(blogHost_ + QStringLiteral("/manage/entry.do?m=add&t=shortcut"));
    QByteArray answer;
    if (!HttpGetText(TJebFormBody(65001, TJebFormEscape::Raw)
                         .Add("nocache", DateTimeToUnixMsText(NowValue()))
                         .Add("_", QString())
                         .AppendTo(blogHost_ + QStringLiteral("/service/vcode.jsp")),
                     answer))
        return;
    const QString key =
        DecodeFromCodePage(answer).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    url = blogHost_ + QStringLiteral("/rand?vcode=") + key;
}

// -------------------------------------------------------------- operations

void TVeyBlogSohuClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                      TVeyCBAGetUsersBlogsResultRec& result) {
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    parseMode_ = 2;
    if (!Login(host))
        return;
    QByteArray page;
    if (HttpGetText(blog_, page) && !blogs_.Blogs.isEmpty()) {
        blogs_.Blogs.first().BlogId =
            TextBetweenRaw(page, QStringLiteral("_ebi = '"), QStringLiteral("';"), true);
        (void)CheckBlogID(blogs_.Blogs.first().BlogId);
    }
    result = blogs_;
}

void TVeyBlogSohuClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetCategoriesInfoRec&,
                                      TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    parseMode_ = 3;
    parseState_ = 0;
    QByteArray page;
    if (Login(host) && HttpGetText(blogHost_ + QStringLiteral("/manage/category.do"), page))
        ParseHTMLRaw(page);
    result.Categories = categories_.Categories;
}

bool TVeyBlogSohuClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                      TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const QString name = details.first().Name;
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(blogHost_ + QStringLiteral("/manage/entry.do?m=add"));
    caller.AddHeaderLine(QStringLiteral("x-requested-with"), QStringLiteral("XMLHttpRequest"));
    caller.AddHeaderLine(QStringLiteral("x-prototype-version"), QStringLiteral("1.5.0_rc0"));
    caller.SetAccept(QStringLiteral("text/javascript, text/html, application/xml, text/xml, */*"));
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(kSohuForm);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetUserAgent(kSohuBrowserAgent);
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
    QByteArray bytes;
    const bool answered = HttpPostText(
        blogHost_ + QStringLiteral("/manage/category.do"),
        // The page's script sends an empty field after "m" ("&&") and the
        // name in its own %u escapes.
        TJebFormBody(65001, TJebFormEscape::Raw)
            .Add("m", "save&")
            .Add("name", TJebLibUtils::EscapeNonAscii(name, QStringLiteral("%u"), QString()))
            .Add("_", QString())
            .Encoded(),
        false, bytes);
    const QString answer = DecodeFromCodePage(bytes);
    bool number = false;
    (void)answer.trimmed().toLongLong(&number);
    if (!answered || !number) {
        SiteFailure(answer);
        return false;
    }
    TVeyCBAGetCategoriesItemResultRec category;
    category.Name = name;
    category.CategoryId = answer.trimmed();
    category.URL = blog_ + QStringLiteral("/entry/") + category.CategoryId + QLatin1Char('/');
    items = {category};
    return true;
}

bool TVeyBlogSohuClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    QByteArray bytes;
    if (!HttpGetText(blogHost_ + QStringLiteral("/manage/entry.do?m=delete&id=") + request.PostId,
                     bytes))
        return false;
    const QString answer = RawToText(bytes);
    if (!answer.contains(QStringLiteral("错误")))
        return true;
    // Refused: a failure the caller can show, not a quiet "not done".
    SiteFailure(answer);
    return false;
}

void TVeyBlogSohuClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAGetPostInfoRec& request,
                                TVeyCBAGetPostResultRec& result) {
    post_ = TVeyCBAPostInfoRec{};
    if (Login(host)) {
        post_.PostStatus = request.PostStatus;
        parseMode_ = 5;
        parseState_ = 0;
        QByteArray page;
        if (HttpGetText(request.Permalink, page)) {
            post_.PostId = request.PostId;
            post_.Link = request.Permalink;
            ParseHTMLRaw(page);
            if (Succeeded() &&
                HttpGetText(blogHost_ + QStringLiteral("/manage/entry.do?m=edit&id=%1&t=shortcut")
                                            .arg(request.PostId),
                            page)) {
                parseState_ = 0;
                ParseHTMLRaw(page);
            }
        }
    }
    result.Post = post_;
}

void TVeyBlogSohuClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetRecentPostsInfoRec& request,
                                       TVeyCBAGetRecentPostsResultRec& result) {
    posts_.clear();
    parseMode_ = 4;
    Progress(0);
    if (!Login(host))
        return;
    Progress(30);
    const int32_t wanted = std::max(request.Count, 0);
    for (int32_t page = 1;; ++page) {
        if (TrimPosts(wanted))
            break;
        QByteArray bytes;
        const bool got = HttpGetText(
            blogHost_ +
                QStringLiteral("/action/v_frag-ebi_%1-pg_%2/entry/").arg(request.BlogId).arg(page),
            bytes);
        Progress(std::min(page * 5 + 30, 99));
        if (!got || PosInPage(QStringLiteral("itemOpr"), bytes) == 0)
            break;
        const qsizetype before = posts_.size();
        parseState_ = 0;
        ParseHTMLRaw(bytes);
        // A page that adds nothing would be served again and again.
        if (posts_.size() == before)
            break;
    }
    for (TVeyCBAPostInfoRec& post : posts_) {
        post.PostId = TJebLibUtils::GetBetweenLast(post.Link, QStringLiteral("/"),
                                                   QStringLiteral(".html"), true);
        post.PostStatus = 0;
    }
    Progress(100);
    result.Posts = posts_;
}

TVeyBlogSohuClass::TEntryTexts TVeyBlogSohuClass::EntryTexts(
    TVeyCBAPostInfoRec& post, uint8_t state, TVeyCBAGetCategoriesItemResultArray& created) {
    TEntryTexts texts;
    texts.Title = post.Title;
    texts.Content = SohuBody(post);
    texts.Abstract = post.Excerpt;
    texts.Tags = post.Keywords;
    texts.CategoryId =
        EnsureNewCategory(post, created) ? post.FirstCategoryId : QStringLiteral("0");
    texts.Action = state == 1 ? kSohuDraft : kSohuPublish;
    texts.Permission = state == 0;
    return texts;
}

QString TVeyBlogSohuClass::EntryBody(const char* mode, const TJebFormPair& id,
                                     const TEntryTexts& texts, const TVeyFormPairs& captcha) {
    // The site reads its forms in the system code page.
    TJebFormBody body(0);
    body.Add("oper", "art_ok")
        .Add("m", QLatin1String(mode))
        .Add(id.Name, id.Value, TJebFormEscape::Raw)
        .Add("shortcutFlag", "true")
        .Add("contrChId", QString())
        .Add("contrCataId", QString())
        .Add("entrytitle", texts.Title)
        .Add("keywords", texts.Tags)
        .Add("categoryId", texts.CategoryId, TJebFormEscape::Raw)
        .Add("newGategory", QString())
        .Add("entrycontent", texts.Content);
    AddPairs(body, captcha).Add("excerpt", texts.Abstract).Add("allowComment", "0");
    if (texts.Permission)
        body.Add("perm", "0");
    return AddPairs(body, {texts.Action}).Encoded();
}

QString TVeyBlogSohuClass::SaveBody(const TEntryTexts& texts, const TVeyFormPairs& captcha) const {
    return EntryBody("save", RawPair("aid", aid_), texts, captcha);
}

bool TVeyBlogSohuClass::CaptchaPart(TVeyFormPairs& part) {
    part.clear();
    if (captchaShown_) {
        TVeyVerifyCodeInfoRec info;
        info.VerifyKind = 2;
        if (RequestVerifyCode(QString(), info)) {
            const QString key =
                TJebLibUtils::TextAfter(info.ImageURL, QStringLiteral("?vcode="), true);
            part = {RawPair("vcode", info.VerifyCode), {"vcodeEn", key, TJebFormEscape::Form}};
            captchaShown_ = false;
        }
    }
    if (!captchaShown_)
        return true;
    SetFailure(CodeNoCaptcha, QStringLiteral("EJebServerError"), QString());
    return false;
}

void TVeyBlogSohuClass::ReadNewPost(const QByteArray& page, TVeyCBANewPostResultRec& result) {
    const QString cell =
        TextBetweenRaw(page, QStringLiteral("<td class=\"topic\">"), QStringLiteral("</td>"), true);
    result.Permalink = TextBetween(cell, QStringLiteral("href=\""), QStringLiteral("\""), true);
    result.PostId = TextBetween(result.Permalink, serviceDomain_ + QLatin1Char('/'),
                                QStringLiteral(".html"), true);
    if (result.PostId.isEmpty())
        result.PostId = TJebLibUtils::GetBetweenLast(result.Permalink, QStringLiteral("/"),
                                                     QStringLiteral(".html"), true);
}

void TVeyBlogSohuClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBANewPostInfoRec& request,
                                TVeyCBANewPostResultRec& result) {
    TVeyCBANewPostResultRec out;
    const TVeyTemplateSettings markers = TemplateSettings();
    if (request.Post.Content.contains(markers.ContentMarker) &&
        request.Post.Title.contains(markers.TitleMarker))
        PostEntryByWininet(host, request, out);
    else
        PostEntry(host, request, out);
    result = out;
}

void TVeyBlogSohuClass::PostEntry(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBANewPostInfoRec& request,
                                  TVeyCBANewPostResultRec& result) {
    parseMode_ = 6;
    captchaShown_ = false;
    aid_.clear();
    if (!Login(host))
        return;
    IJebHTTPCaller& caller = Caller();
    caller.SetConnection(QStringLiteral("keep-alive"));
    const QString addForm = blogHost_ + QStringLiteral("/manage/entry.do?m=add&t=shortcut");
    QByteArray form;
    if (!HttpGetText(addForm, form))
        return;
    const QString now = DateTimeToUnixMsText(NowValue());
    QByteArray check;
    if (!HttpGetText(TJebFormBody(65001, TJebFormEscape::Raw)
                         .Add("vn", QStringLiteral("entryCheck") + now)
                         .Add("c", now)
                         .AppendTo(blogHost_ + QStringLiteral("/service/write_check.jsp")),
                     check) ||
        !CheckWriteAllowed(RawToText(check)))
        return;
    parseMode_ = 6;
    parseState_ = 0;
    ParseHTMLRaw(form);
    TVeyCBAPostInfoRec post = request.Post;
    result.DatePublished = DateOrNow(post.DateCreated);
    const TEntryTexts texts = EntryTexts(post, request.PostStatus, result.Categories);
    TVeyFormPairs captcha;
    if (!CaptchaPart(captcha))
        return;
    caller.SetConnection(QStringLiteral("keep-alive"));
    caller.SetReferer(addForm);
    caller.SetContentType(kSohuForm);
    QByteArray answer;
    if (!HttpPostText(blogHost_ + QStringLiteral("/manage/entry.do"), SaveBody(texts, captcha),
                      false, answer))
        return;
    QByteArray list;
    if (HttpGetText(blogHost_ + QStringLiteral("/manage/entry.do"), list))
        ReadNewPost(list, result);
}

void TVeyBlogSohuClass::PostEntryByWininet(const TVeyCBACustomHostInfoRec& host,
                                           const TVeyCBANewPostInfoRec& request,
                                           TVeyCBANewPostResultRec& result) {
    parseMode_ = 6;
    captchaShown_ = false;
    aid_.clear();
    auto small = std::make_shared<TJebWininet>(0);
    {
        std::lock_guard guard(smallLock_);
        small_ = small;
    }
    struct TDrop {
        TVeyBlogSohuClass& Owner;
        ~TDrop() {
            std::lock_guard guard(Owner.smallLock_);
            Owner.small_.reset();
        }
    } drop{*this};

    const QString digest = TextMD5(host.Password).toLower();
    const auto take = [this, &small, &digest] {
        TVeyExecutionStatusRec status;
        small->GetStatus(status);
        SetStatusNow(status);
        HideDigest(digest);
        return status.Success;
    };
    QString user = host.UserName.trimmed();
    if (!user.contains(QLatin1Char('@')))
        user += QLatin1Char('@') + mailDomain_;
    QByteArray bytes;
    (void)small->Get(SignOnURL(user, digest), bytes);
    if (!take())
        return;
    const QString answer = TJebLibUtils::RawToStringByEncoding(bytes, 0);
    if (!answer.contains(QLatin1String("success"))) {
        SiteFailure(answer);
        return;
    }

    (void)small->Get(blogHost_ + QStringLiteral("/manage/entry.do?m=add&t=shortcut"), bytes);
    if (!take())
        return;
    parseState_ = 0;
    ParseHTMLRaw(bytes);
    TVeyCBAPostInfoRec post = request.Post;
    result.DatePublished = DateOrNow(post.DateCreated);
    const TEntryTexts texts = EntryTexts(post, request.PostStatus, result.Categories);
    TVeyFormPairs captcha;
    if (!CaptchaPart(captcha))
        return;
    small->AddHeader(QStringLiteral("Content-Type: ") + kSohuForm);
    (void)small->Post(blogHost_ + QStringLiteral("/manage/entry.do"), SaveBody(texts, captcha),
                      bytes);
    if (!take())
        return;
    (void)small->Get(blogHost_ + QStringLiteral("/manage/entry.do"), bytes);
    if (take())
        ReadNewPost(bytes, result);
}

void TVeyBlogSohuClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAEditPostInfoRec& request,
                                 TVeyCBAEditPostResultRec& result) {
    TVeyCBAEditPostResultRec out;
    out.Done = false;
    if (Login(host)) {
        TVeyCBAPostInfoRec post = request.Post;
        out.DatePublished = DateOrNow(post.DateCreated);
        const TEntryTexts texts = EntryTexts(post, request.PostStatus, out.Categories);
        Caller().SetContentType(kSohuForm);
        const QString body = EntryBody("update", RawPair("id", request.PostId), texts, {});
        QByteArray bytes;
        if (HttpPostText(blogHost_ + QStringLiteral("/manage/entry.do"), body, false, bytes)) {
            const QString answer = RawToText(bytes);
            if (answer.contains(QLatin1String("countDown"))) {
                out.Done = true;
                out.PostId = request.PostId;
                out.Permalink = post.Link;
            } else {
                SiteFailure(answer);
            }
        }
    }
    result = out;
}

void TVeyBlogSohuClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBANewMediaObjectInfoRec& request,
                                       TVeyCBANewMediaObjectResultRec& result) {
    if (!PictureWithin(request, PictureLimit, CodeRefused, QStringLiteral("图片文件大小超过5M")))
        return;
    if (!Login(host))
        return;
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(blogHost_ + QStringLiteral("/manage/entry.do?m=add&t=shortcut"));
    const QString insertPage = blogHost_ + QStringLiteral("/editor/support/insert_image.html");
    QByteArray page;
    if (!HttpGetText(insertPage, page))
        return;
    QFile file(request.Media.LocalFile);
    if (!OpenPicture(file))
        return;
    const QString fileName = request.Media.FileName.isEmpty()
                                 ? QFileInfo(request.Media.LocalFile).fileName()
                                 : request.Media.FileName;
    TJebMultiPartFormDataStream body;
    body.SetUTF8(true);
    for (const char* name : {"alt", "border", "horiz", "vert"})
        body.AddFormField(QString::fromLatin1(name),
                          qstrcmp(name, "border") == 0 ? QStringLiteral("0") : QString());
    body.AddFile(QStringLiteral("file[0]"), fileName, &file,
                 request.Media.MimeType.isEmpty() ? QStringLiteral("application/octet-stream")
                                                  : request.Media.MimeType);
    body.AddFormField(QStringLiteral("lurl"), QString());
    body.AddFormField(QStringLiteral("llink"), QString());
    body.AddFormField(QStringLiteral("isImg2PP"), QStringLiteral("1"));
    body.AddFormField(QStringLiteral("watermark"), QString());
    body.Finish();
    vey_site_pages::SetBrowserHeaders(caller, insertPage, false, QStringLiteral("*/*"));
    caller.SetContentType(body.ContentType());
    caller.SetUserAgent(kSohuBrowserAgent);
    QByteArray answer;
    caller.SetHandleRedirects(false);
    (void)HttpPostStream(upload_ + QStringLiteral("/blog.do"), body, false, answer);
    caller.SetHandleRedirects(true);
    if (LastCode() != JebHTTPError::RedirectNotFollowed) {
        SiteFailure(DecodeFromCodePage(answer));
        return;
    }
    caller.SetReferer(insertPage);
    const QString target = lastURL_;
    (void)HttpGetText(target, page);
    SetStatusNow(TVeyExecutionStatusRec{});
    result.URL =
        TextBetweenRaw(page, QStringLiteral("window.parent.document.picForm.lurl.value =\""),
                       QStringLiteral("\""), true);
    if (result.URL.isEmpty())
        SiteFailure(DecodeFromCodePage(page));
}

// ------------------------------------------------------------ HTML reading

void TVeyBlogSohuClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                  QString& attrValue, bool& wantText, bool&, bool&) {
    const bool classOf = IsSohu(attrName, "class");
    const bool a = IsSohu(tagName, "a") && IsSohu(attrName, "href");
    if (position == 0)
        pendingInput_.clear();
    const bool input = IsSohu(tagName, "input");
    if (input && IsSohu(attrName, "name"))
        pendingInput_ = attrValue.toLower();
    const bool inputValue = input && IsSohu(attrName, "value");
    switch (parseMode_) {
        case 3:
            if (IsSohu(tagName, "td") && classOf && IsSohu(attrValue, "topic")) {
                wantText = true;
                parseState_ = kSohuName;
            } else if (parseState_ == kSohuId && a && !categories_.Categories.isEmpty()) {
                categories_.Categories.last().CategoryId =
                    TJebLibUtils::TextAfter(attrValue, QStringLiteral("edit&id="), true);
                parseState_ = 0;
            }
            break;
        case 4:
            if (IsSohu(tagName, "div") && classOf && IsSohu(attrValue, "item-title")) {
                parseState_ = kSohuTitleBlock;
            } else if (parseState_ == kSohuTitleBlock && a) {
                TVeyCBAPostInfoRec post;
                post.Link = attrValue.toLower();
                posts_.append(post);
                wantText = true;
                parseState_ = kSohuTitle;
            }
            break;
        case 5:
            if (IsSohu(tagName, "div") && classOf && IsSohu(attrValue, "item-body")) {
                parseState_ = kSohuBody;
            } else if (parseState_ == kSohuBody && IsSohu(tagName, "span") && classOf &&
                       IsSohu(attrValue, "revoright")) {
                wantText = true;
            } else if (inputValue && pendingInput_ == QLatin1String("entrytitle")) {
                post_.Title = attrValue;
            } else if (inputValue && pendingInput_ == QLatin1String("keywords")) {
                post_.Keywords = attrValue;
            } else if (inputValue && pendingInput_ == QLatin1String("perm")) {
                post_.PostStatus = attrValue == QLatin1String("0") ? 0 : 1;
                StopParsing();
            } else if (IsSohu(tagName, "select") && IsSohu(attrName, "name") &&
                       IsSohu(attrValue, "categoryid")) {
                parseState_ = kSohuCategory;
            } else if (parseState_ == kSohuCategory && IsSohu(tagName, "option") &&
                       IsSohu(attrName, "value")) {
                post_.FirstCategoryId = attrValue;
            } else if (parseState_ == kSohuCategory && IsSohu(tagName, "option") &&
                       IsSohu(attrName, "selected")) {
                wantText = true;
                parseState_ = kSohuCategoryName;
            } else if (IsSohu(tagName, "textarea") && IsSohu(attrName, "id") &&
                       IsSohu(attrValue, "entrydraft")) {
                wantText = true;
                parseState_ = kSohuContent;
            } else if (IsSohu(tagName, "textarea") && IsSohu(attrName, "id") &&
                       IsSohu(attrValue, "excerpt")) {
                wantText = true;
                parseState_ = kSohuAbstract;
            }
            break;
        case 6:
            if (inputValue && pendingInput_ == QLatin1String("aid"))
                aid_ = attrValue.toLower();
            else if (IsSohu(tagName, "td") && IsSohu(attrName, "id") &&
                     IsSohu(attrValue, "c_codetextbox"))
                captchaShown_ = true;
            break;
        default:
            break;
    }
}

void TVeyBlogSohuClass::DoHTMLText(const QString& tagName, const QString&, const QString&,
                                   QString& text) {
    // The page title comes unasked.
    if (IsSohu(tagName, "title"))
        return;
    const QString trimmed = text.trimmed();
    switch (parseMode_) {
        case 3:
            if (parseState_ == kSohuName) {
                TVeyCBAGetCategoriesItemResultRec category;
                category.Name = trimmed;
                categories_.Categories.append(category);
                parseState_ = kSohuId;
            }
            break;
        case 4:
            if (parseState_ == kSohuTitle && !posts_.isEmpty()) {
                posts_.last().Title = trimmed;
                parseState_ = 0;
            }
            break;
        case 5:
            if (parseState_ == kSohuBody) {
                post_.DateCreated = ParseDateTime(trimmed);
            } else if (parseState_ == kSohuCategoryName) {
                post_.FirstCategory = trimmed;
            } else if (parseState_ == kSohuContent) {
                post_.Content = TJebLibUtils::HTMLDecode(text);
            } else if (parseState_ == kSohuAbstract) {
                post_.Excerpt = text;
            } else {
                break;
            }
            parseState_ = 0;
            break;
        default:
            break;
    }
}

constexpr int32_t kBlogSohuHostIds[] = {3004};
constexpr TProviderHostDefault kBlogSohuHosts[] = {
    {VeyRoleSohu::Passport, "http://passport.sohu.com"},
    {VeyRoleSohu::Blog, "http://blog.sohu.com"},
    {VeyRoleSohu::Upload, "http://upload.blog.sohu.com"},
    {VeyRoleSohu::ServiceDomain, "blog.sohu.com"},
    {VeyRoleSohu::MailDomain, "sohu.com"},
};

VEY_SITE_PROVIDER(TVeyBlogSohuClass, .HostIds = kBlogSohuHostIds, .Hosts = kBlogSohuHosts);

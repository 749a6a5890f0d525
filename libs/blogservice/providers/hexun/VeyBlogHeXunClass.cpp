#include "VeyBlogHeXunClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QRegularExpression>

namespace vsp = vey_site_pages;

namespace {

// The article form of the post and edit pages, around the fields that differ.
// The post's own fields come encoded in the system code page already.
TJebFormBody HxArticleHead(const QString& blogName, const QString& action) {
    TJebFormBody form(0, TJebFormEscape::Raw);
    form.Add("blogname", blogName).Add("action", action);
    return form;
}

void HxAddArticle(TJebFormBody& form, const QString& weibo, const TVeyCBAPostInfoRec& post,
                  const QString& articleId) {
    form.Add("oldclass", "0")
        .Add("weibo", weibo)
        .Add("newcategorytextbox", QString())
        .Add("chkselected", QString())
        .Add("categorylist", post.FirstCategoryId)
        .Add("ContentSpaw", post.Content)
        .Add("TitleTextbox", post.Title)
        .Add("articleid", articleId)
        .Add("draftid", "0")
        .Add("SourceTextbox", QString())
        .Add("SourceUrlTextbox", QString())
        .Add("TagTextbox", post.Keywords)
        .Add("TrackbackTextbox", QString())
        .Add("BriefTextbox", post.Excerpt);
}

TJebFormBody& HxAddArticleTail(TJebFormBody& form, const QString& stickOrder) {
    return form.Add("AcceptCommentCheckbox", "1")
        .Add("posttype", "%E5%8E%9F%E5%88%9B")
        .Add("postclass", "0")
        .Add("StickOutCheckbox", "0")
        .Add("StickOutOrderNumberTextbox", stickOrder)
        .Add("StickOutExpiredTimeTextbox", QString());
}

// Pages the parse callbacks read.
constexpr uint8_t kHxHomePage = 1, kHxBlogHome = 2, kHxCategoryList = 3, kHxPostList = 4,
                  kHxPostPage = 5, kHxPostForm = 6, kHxEditForm = 9;
// Places in a page.
constexpr uint8_t kHxInTitle = 1, kHxInCategories = 5, kHxInPager = 8, kHxInDescription = 11,
                  kHxInLoginBox = 13, kHxInArticleTitle = 14, kHxInCategorySelect = 20,
                  kHxInVerification = 30;
// Attributes that the next one of the same tag completes.
constexpr int32_t kHxTitleBox = 1, kHxTagBox = 2, kHxHideBox = 3, kHxCommentBox = 4,
                  kHxPostIdBox = 10, kHxCaptchaImage = 11;
// Fields the next text fills.
constexpr int32_t kHxTextTitle = 1, kHxTextCategory = 2, kHxTextContent = 3, kHxTextExcerpt = 4,
                  kHxTextBlogName = 5, kHxTextListCategory = 6;

constexpr uint8_t kHxRedirected = 9;

const QString kHxResultWrong = QStringLiteral("<result>0</result>");
const QString kHxResultRight = QStringLiteral("<result>1</result>");
const QString kHxOneMinute = QStringLiteral("发表文章间隔时间不能少于1分钟，请稍后再发表。");
const QString kHxNewCategoryEntry = QStringLiteral("......添加新分类......");
const QString kHxAjaxAccept =
    QStringLiteral("text/javascript, text/html, application/xml, text/xml, */*");

}  // namespace

TVeyBlogHeXunClass::TVeyBlogHeXunClass() {
    providerId_ = Id;
    login_ = ProviderHost(VeyProviderRole::HeXunLogin);
    home_ = ProviderHost(VeyProviderRole::HeXunHome);
    postHost_ = ProviderHost(VeyProviderRole::HeXunPost);
    photo_ = ProviderHost(VeyProviderRole::HeXunPhoto);
    blogDomain_ = ProviderHost(VeyProviderRole::HeXunBlogDomain);
    Caller().SetUserAgent(vsp::kLumivoUserAgent);
    Caller().SetContentType(vsp::kFormType);
}

QString TVeyBlogHeXunClass::BlogAddress(const QString& name) const {
    return QStringLiteral("http://") + name + QLatin1Char('.') + blogDomain_;
}

// ------------------------------------------------------------------ log-in

bool TVeyBlogHeXunClass::Login(const TVeyCBACustomHostInfoRec& host) {
    QByteArray page;
    if (!ReuseLoginSession(host.UserName, host.Password, blogSession_, QString())) {
        const QString body = TJebFormBody(0)
                                 .Add("username", host.UserName.trimmed())
                                 .Add("password", host.Password)
                                 .Add("LoginStateName", "1")
                                 .Add("LoginStateAuto", "1")
                                 .Add("gourl", QStringLiteral("http://") + blogDomain_ +
                                                   QStringLiteral("/manage/admin_index.aspx"))
                                 .Encoded();
        (void)HttpPostText(login_ + QStringLiteral("/login.aspx"), body, false, page);
    }
    lastURL_.clear();
    if (!HttpGetText(home_ + QStringLiteral("/myhome.html"), page))
        return false;
    if (lastURL_ == home_ + QStringLiteral("/default.html")) {
        SetFailure(CodeNotLoggedIn, QStringLiteral("EJebServerError"), RawToText(page));
        // A kept login that the site no longer honours is not tried again.
        SetLoginState(false, QString());
        return false;
    }
    parseMode_ = kHxHomePage;
    parseState_ = 0;
    ParseHTMLRaw(page);
    blogSession_ = blogIdText_;
    sessionText_ = blogSession_;
    SetLoginState(true, QString());
    if (!blogURLText_.isEmpty()) {
        Caller().SetHandleRedirects(false);
        if (!HttpGetText(blogURLText_, page)) {
            const bool redirected = LastCode() == kHxRedirected;
            SetStatusNow(TVeyExecutionStatusRec{});
            // The blog was renamed: its old address leads to the new one.
            if (redirected && !lastURL_.isEmpty() && !lastURL_.contains(blogURLText_)) {
                const QString name = TextBetween(lastURL_, QStringLiteral("http://"),
                                                 QLatin1Char('.') + blogDomain_, true);
                if (!name.isEmpty()) {
                    blogIdText_ = name;
                    blogURLText_ = BlogAddress(name);
                }
            }
        }
        Caller().SetHandleRedirects(true);
    }
    return Succeeded();
}

// ----------------------------------------------------------------- captcha

bool TVeyBlogHeXunClass::IsCaptchaWrong(const QString& answer) {
    return answer.contains(kHxResultWrong);
}

bool TVeyBlogHeXunClass::AskCaptcha(const QString& answer, QString& code) {
    if (!IsCaptchaWrong(answer))
        return false;
    return RequestTypedCode(code);
}

QString TVeyBlogHeXunClass::SuggestTags(const QString& title, const QString& body) {
    QByteArray answer;
    (void)HttpPostText(postHost_ + QStringLiteral("/ResponseClient.aspx"),
                       TJebFormBody(0, TJebFormEscape::Raw)
                           .Add("title", title)
                           .Add("content", body)
                           .Add("checkTag", "1")
                           .Add("method", "hexun.photos.checkTag")
                           .Encoded(),
                       false, answer);
    tagAnswer_ = RawToText(answer);
    if (!tagAnswer_.contains(QLatin1String("<keyword>")))
        return {};
    return URLEncodeText(
        TextBetween(tagAnswer_, QStringLiteral("<keyword>"), QStringLiteral("</keyword>"), true),
        false);
}

TDateTime TVeyBlogHeXunClass::ReadPostDate(const QString& postId) {
    TVeyCBAGetPostInfoRec request;
    request.PostId = postId;
    TVeyCBAGetPostResultRec read;
    GetPost(TVeyCBACustomHostInfoRec{}, request, read);
    if (!Succeeded()) {
        // The post is made; only its date is unknown.
        SetStatusNow(TVeyExecutionStatusRec{});
        return NowValue();
    }
    return read.Post.DateCreated;
}

// ------------------------------------------------------------- operations

void TVeyBlogHeXunClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                       TVeyCBAGetUsersBlogsResultRec& result) {
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    if (Login(host)) {
        TVeyCBAGetUsersBlogsItemResultRec blog;
        blog.BlogId = blogIdText_;
        blog.URL = blogURLText_;
        blogs_.Blogs.append(blog);
        QByteArray page;
        if (HttpGetText(blogURLText_, page)) {
            parseMode_ = kHxBlogHome;
            parseState_ = 0;
            ParseHTMLRaw(page);
        }
        (void)CheckBlogID(blog.BlogId);
    }
    result = blogs_;
}

void TVeyBlogHeXunClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetCategoriesInfoRec& request,
                                       TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    if (Login(host)) {
        categories_.Text = blogURLText_;
        QByteArray page;
        if (HttpGetText(postHost_ + QStringLiteral("/%1/postarticle.aspx").arg(request.BlogId),
                        page)) {
            parseMode_ = kHxCategoryList;
            parseState_ = 0;
            ParseHTMLRaw(page);
        }
    }
    FilterCategories(kHxNewCategoryEntry, categories_, result);
}

void TVeyBlogHeXunClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBAGetRecentPostsInfoRec& request,
                                        TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    if (!Login(host))
        return;
    posts_.clear();
    parseMode_ = kHxPostList;
    parseState_ = 0;
    workIndex_ = 0;
    pagerMax_ = 0;
    Progress(10);
    QByteArray page;
    const bool first = HttpGetText(blogURLText_, page);
    Progress(20);
    if (first)
        ParseHTMLRaw(page);
    const int32_t wanted = std::max(request.Count, 0);
    if (posts_.size() >= wanted) {
        posts_ = posts_.mid(0, wanted);
        workIndex_ = 0;
    }
    for (int32_t p = 2; first && p <= std::min(workIndex_, kMaxListPages); ++p) {
        if (posts_.size() >= wanted)
            break;
        const qsizetype before = posts_.size();
        if (!HttpGetText(blogURLText_ + QStringLiteral("/p%1/default.aspx").arg(p), page))
            break;
        parseState_ = 0;
        ParseHTMLRaw(page);
        if (posts_.size() == before)
            break;
        RaiseProgress(20 + p * 70 / std::min(workIndex_, kMaxListPages));
    }
    posts_ = posts_.mid(0, wanted);
    Progress(100);
    result.Posts = posts_;
}

void TVeyBlogHeXunClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAGetPostInfoRec& request,
                                 TVeyCBAGetPostResultRec& result) {
    post_ = TVeyCBAGetPostResultRec{};
    post_.Post.PostStatus = request.PostStatus;
    const bool account = !host.HostName.isEmpty();
    if (account && !Login(host)) {
        result = post_;
        return;
    }
    parseMode_ = kHxPostPage;
    parseState_ = 0;
    collector_.clear();
    const QString address =
        request.Permalink.isEmpty()
            ? blogURLText_ + QLatin1Char('/') + request.PostId + QStringLiteral("_d.html")
            : request.Permalink;
    post_.Post.Link = address;
    QByteArray page;
    if (HttpGetText(address, page)) {
        post_.Post.PostId = request.PostId;
        ParseHTMLRaw(page);
        if (parseState_ == kHxInTitle)
            ReadDate();
        if (IsNoDateTime(post_.Post.DateCreated))
            post_.Post.DateCreated = NowValue();
        if (account &&
            HttpGetText(postHost_ + QStringLiteral("/i/articleedit.aspx?Blogname=%1&articleid=%2")
                                        .arg(blogIdText_, request.PostId),
                        page)) {
            parseMode_ = kHxEditForm;
            parseState_ = 0;
            pending_ = 0;
            ParseHTMLRaw(page);
        }
    }
    result = post_;
}

void TVeyBlogHeXunClass::EncodePost(TVeyCBAPostInfoRec& post) {
    post.Title = URLEncodeText(TJebLibUtils::HTMLDecode(post.Title), false);
    post.Content = URLEncodeText(post.Content, false);
    post.Excerpt = URLEncodeText(post.Excerpt, false);
    post.Keywords = URLEncodeText(post.Keywords, false);
    post.FirstCategory = URLEncodeText(post.FirstCategory, false);
}

void TVeyBlogHeXunClass::CategoryAndTags(TVeyCBAPostInfoRec& post, const QString& title,
                                         const QString& body) {
    if (!post.FirstCategoryId.isEmpty())
        post.FirstCategory.clear();
    else
        post.FirstCategoryId = QStringLiteral("0");
    if (post.Keywords.isEmpty())
        post.Keywords = SuggestTags(title, body);
    if (post.Keywords.isEmpty())
        post.Keywords = title;
}

void TVeyBlogHeXunClass::SetPostHeaders(const QString& referer) {
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(kHxAjaxAccept);
    caller.AddHeaderLine(QStringLiteral("x-prototype-version"), QStringLiteral("1.5.1.1"));
    caller.AddHeaderLine(QStringLiteral("x-requested-with"), QStringLiteral("XMLHttpRequest"));
    caller.SetReferer(referer);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(vsp::kFormType);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
    caller.SetUserAgent(vsp::kBrowserUserAgent);
}

void TVeyBlogHeXunClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBANewPostInfoRec& request,
                                 TVeyCBANewPostResultRec& result) {
    const struct TCaptchaDone {
        bool& flag;
        ~TCaptchaDone() { flag = false; }
    } captchaDone{captchaNeeded_};
    if (!Login(host))
        return;
    Caller().SetHandleRedirects(false);
    TVeyCBAPostInfoRec post = request.Post;
    EncodePost(post);
    result.DatePublished = NowValue();
    (void)EnsureNewCategory(post, result.Categories);

    const QString form = postHost_ + QStringLiteral("/%1/postarticle.aspx").arg(request.BlogId);
    QByteArray page;
    if (!HttpGetText(form, page))
        return;
    parseMode_ = kHxPostForm;
    parseState_ = 0;
    pending_ = 0;
    formPostId_.clear();
    captchaURL_.clear();
    ParseHTMLRaw(page);

    QString code;
    if (captchaNeeded_) {
        QString answer = kHxResultWrong;
        while (!verifyCodeAborted_ && AskCaptcha(answer, code)) {
            Caller().SetReferer(form);
            QByteArray checked;
            const bool ok = HttpPostText(postHost_ + QStringLiteral("/ResponseClient.aspx"),
                                         TJebFormBody(0)
                                             .Add("CheckPostV", "1")
                                             .Add("postid", formPostId_, TJebFormEscape::Raw)
                                             .Add("code", code)
                                             .Add("method", "hexun.Blog.CheckPostV")
                                             .Encoded(),
                                         false, checked);
            answer = RawToText(checked);
            if (answer.contains(kHxResultRight) || !ok || !IsCaptchaWrong(answer))
                break;
        }
    }
    if (!Succeeded())
        return;
    Caller().SetReferer(form);
    CategoryAndTags(post, post.Title, post.Content);
    const QString action = request.PostStatus != 0 ? QStringLiteral("1") : QStringLiteral("0");
    TJebFormBody article = HxArticleHead(request.BlogId, action);
    if (captchaNeeded_)
        article.Add("postid", formPostId_);
    HxAddArticle(article, QStringLiteral("0"), post, QStringLiteral("0"));
    if (captchaNeeded_)
        article.Add("VerificationInput", code, TJebFormEscape::Form).Add("HideCheckbox", "1");
    else
        article.Add("VerificationInput", "undefined").Add("postid", "0").Add("HideCheckbox", "1");
    const QString body = HxAddArticleTail(article, QStringLiteral("0")).Encoded();
    SetPostHeaders(postHost_ + QStringLiteral("/i/articleedit.aspx?BlogName=") + request.BlogId);
    QByteArray answer;
    const bool posted =
        HttpPostText(postHost_ + QStringLiteral("/PostArticleHandler.ashx"), body, false, answer);
    Caller().SetHandleRedirects(true);
    const QString text = RawToText(answer);
    if (text.contains(kHxOneMinute)) {
        SetFailure(98, QStringLiteral("EJebServerError"), kHxOneMinute);
        return;
    }
    if (!posted)
        return;
    result.Permalink = QStringLiteral("http://") +
                       TextBetween(text, QStringLiteral("http://"), QStringLiteral("|"), true);
    result.PostId =
        TextBetween(result.Permalink, blogDomain_ + QLatin1Char('/'), QStringLiteral("_"), true);
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        SetFailure(98, QStringLiteral("EJebServerError"), text);
        return;
    }
    result.DatePublished = ReadPostDate(result.PostId);
}

void TVeyBlogHeXunClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBAEditPostInfoRec& request,
                                  TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (!Login(host))
        return;
    Caller().SetHandleRedirects(false);
    TVeyCBAPostInfoRec post = request.Post;
    EncodePost(post);
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    (void)EnsureNewCategory(post, result.Categories);
    const QString referer =
        postHost_ +
        QStringLiteral("/%1/postarticle.aspx?articleid=%2").arg(request.BlogId, request.PostId);
    Caller().SetReferer(referer);
    tagAnswer_.clear();
    CategoryAndTags(post, post.Title, post.Content);
    const QString action = request.PostStatus != 0 ? QStringLiteral("1") : QStringLiteral("0");
    TJebFormBody form = HxArticleHead(request.BlogId, action);
    HxAddArticle(form, QString(), post, request.PostId);
    form.Add("VerificationInput", "undefined").Add("postid", "0").Add("HideCheckbox", "1");
    const QString body = HxAddArticleTail(form, QString()).Encoded();
    Caller().SetReferer(referer);
    QByteArray answer;
    // A post the site never took is not reported as edited.
    if (!HttpPostText(postHost_ + QStringLiteral("/PostArticleHandler.ashx"), body, false,
                      answer)) {
        Caller().SetHandleRedirects(true);
        return;
    }
    QByteArray page;
    const bool read = HttpGetText(BlogAddress(request.BlogId) + QLatin1Char('/'), page);
    Caller().SetHandleRedirects(true);
    if (!read)
        return;
    if (!RawToText(page).contains(QStringLiteral("进入我的家"))) {
        SetFailure(98, QStringLiteral("EJebServerError"), tagAnswer_);
        return;
    }
    result.Done = true;
    result.PostId = request.PostId;
    result.Permalink = request.Post.Link.isEmpty()
                           ? BlogAddress(request.BlogId) + QLatin1Char('/') + request.PostId +
                                 QStringLiteral("_d.html")
                           : request.Post.Link;
    result.DatePublished = ReadPostDate(request.PostId);
}

bool TVeyBlogHeXunClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    const QString admin =
        postHost_ + QStringLiteral("/inc/adminarticle.aspx?blogname=%1").arg(request.BlogId);
    Caller().SetReferer(admin);
    QByteArray answer;
    if (!HttpPostText(
            TJebFormBody().Add("deltype", "1").Add("page", "1").AppendTo(admin),
            TJebFormBody(0, TJebFormEscape::Raw)
                .Add("__VIEWSTATE", "%2FwEPDwUKMTI4MTI2NzYwMGRk%2FIs9BJW08Mrl46J8MFHsHTy66KE%3D")
                .Add("chkSelected", request.PostId + QStringLiteral("%2C"))
                .Add("select", "0")
                .Add("ArticleID", request.PostId)
                .Add("select2", "0")
                .Encoded(),
            false, answer))
        return false;
    // The handler answers alike whatever it did: the list tells.
    QByteArray page;
    if (!HttpGetText(blogURLText_, page))
        return false;
    posts_.clear();
    parseMode_ = kHxPostList;
    parseState_ = 0;
    workIndex_ = 1;
    ParseHTMLRaw(page);
    return GoneFromList(request.PostId);
}

void TVeyBlogHeXunClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBANewMediaObjectInfoRec& request,
                                        TVeyCBANewMediaObjectResultRec& result) {
    if (!PictureWithin(request, MaxPictureBytes, CodeTooLarge,
                       QStringLiteral("图片文件大小超过5M")))
        return;
    if (request.Media.MimeType == QLatin1String("image/bmp")) {
        SetFailure(CodeBmp, QStringLiteral("EJebServerError"), QStringLiteral("图片格式不能为BMP"));
        return;
    }
    if (!Login(host))
        return;
    const QString upload = photo_ + QStringLiteral("/upload/upload.aspx?isbbs=true");
    Caller().SetReferer(
        photo_ + QStringLiteral("/upload/tieba2Upload.aspx?backurl=") +
        URLEncodeText(postHost_ + QStringLiteral("/uploadPhotoCallBack.aspx"), false));
    QByteArray page;
    if (!HttpGetText(upload, page))
        return;
    const QString text = RawToText(page);
    const QString viewState = TextBetween(text, QStringLiteral("id=\"__VIEWSTATE\" value=\""),
                                          QStringLiteral("\""), true);
    const QString validation = TextBetween(
        text, QStringLiteral("id=\"__EVENTVALIDATION\" value=\""), QStringLiteral("\""), true);

    QFile file(request.Media.LocalFile);

    if (!OpenPicture(file))

        return;
    TJebMultiPartFormDataStream body;
    body.SetUTF8(true);
    body.AddFormField(QStringLiteral("__VIEWSTATE"), viewState);
    body.AddFile(QStringLiteral("MyFile"), request.Media.FileName, &file, request.Media.MimeType);
    body.AddFormField(QStringLiteral("__EVENTVALIDATION"), validation);
    body.AddFormField(QStringLiteral("ImageButton1.x"), QStringLiteral("52"));
    body.AddFormField(QStringLiteral("ImageButton1.y"), QStringLiteral("10"));
    body.Finish();
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, upload, false);
    caller.SetContentType(body.ContentType());
    QByteArray answer;
    const bool ok = HttpPostStream(upload, body, false, answer);
    caller.SetContentType(vsp::kFormType);
    if (!ok) {
        TVeyExecutionStatusRec status;
        GetExecutionStatus(status);
        SetFailure(98, status.ErrorClass,
                   answer.isEmpty() ? status.ErrorMessage : QString::fromUtf8(answer));
        return;
    }
    const QString script =
        TextBetween(RawToText(answer), QStringLiteral("<script language='javascript'>"),
                    QStringLiteral("</script>"), true);
    QString url = TextBetween(script, QStringLiteral("src="), QStringLiteral(" "), true);
    if (url.isEmpty()) {
        SetFailure(98, QStringLiteral("EJebServerError"), lastURL_);
        return;
    }
    // The answer names the thumbnail; the post wants the picture.
    const qsizetype small = url.indexOf(QLatin1String("s_"));
    if (small >= 0)
        url.replace(small, 2, QStringLiteral("b_"));
    result.URL = url;
}

QString TVeyBlogHeXunClass::CategoryNameText(const QString& name) {
    QString out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u > 254)
            out += QStringLiteral("%u") +
                   QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
        else if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                 u == '-' || u == '.' || u == '_')
            out += c;
        else
            out += QStringLiteral("%%1").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

bool TVeyBlogHeXunClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                       TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const QString admin =
        postHost_ + QStringLiteral("/i/categoryadmin.aspx?blogname=") + blogIdText_;
    QByteArray page;
    if (!HttpGetText(admin, page))
        return false;
    const QString blogId =
        TextBetween(RawToText(page), QStringLiteral("AddCategory("), QStringLiteral(","), true);
    const QString name = details.first().Name;
    // The name goes in the page script's own %u escapes.
    const QString body = TJebFormBody(0, TJebFormEscape::Raw)
                             .Add("blogId", blogId)
                             .Add("blogname", blogIdText_)
                             .Add("name", CategoryNameText(name))
                             .Add("AssembleName",
                                  "App_Web_domeckxm%2C%20Version%3D0.0.0.0%2C%20Culture%3D"
                                  "neutral%2C%20PublicKeyToken%3Dnull")
                             .Add("ServerTypeName", "ASP.i_categoryadmin_aspx")
                             .Add("ServerMethodName", "AddCategory")
                             .Encoded();
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(admin);
    caller.AddHeaderLine(QStringLiteral("x-requested-with"), QStringLiteral("XMLHttpRequest"));
    caller.AddHeaderLine(QStringLiteral("x-prototype-version"), QStringLiteral("1.6.0.2"));
    caller.SetAccept(kHxAjaxAccept);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(vsp::kFormType);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetUserAgent(vsp::kBrowserUserAgent);
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
    QByteArray answer;
    const bool ok =
        HttpPostText(postHost_ + QStringLiteral("/ajaxresponseclient.ashx"), body, false, answer);
    const QString text = RawToText(answer).trimmed();
    bool number = false;
    (void)text.toLongLong(&number);
    if (!ok || !number) {
        if (ok || !answer.isEmpty())
            SetFailure(98, QStringLiteral("EJebServerError"), text);
        return false;
    }
    TVeyCBAGetCategoriesItemResultRec item;
    item.Name = name;
    item.CategoryId = text;
    item.URL = QStringLiteral("%1/cate.aspx?cateid=%2&cate=%3")
                   .arg(blogURLText_, text, URLEncodeText(name, false));
    items = {item};
    return true;
}

// ----------------------------------------------------------------- parsing

void TVeyBlogHeXunClass::ReadDate() {
    parseState_ = 0;
    static const QRegularExpression bracket(QStringLiteral("\\[([^\\]]*-[^\\]]*)\\]"));
    const QString text = bracket.match(collector_).captured(1).trimmed();
    collector_.clear();
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    const QRegularExpression fields(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})"));
    const QRegularExpressionMatch m = fields.match(dash >= 4 ? text.mid(dash - 4) : QString());
    const QDateTime when(
        QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
        QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()));
    post_.Post.DateCreated =
        m.hasMatch() && when.isValid() ? DateTimeFromQDateTime(when) : NowValue();
}

void TVeyBlogHeXunClass::PostListTag(const QString& tagName, const QString& attrName,
                                     const QString& attrValue) {
    if (vsp::Is(tagName, "span") && vsp::Is(attrName, "class") &&
        vsp::Is(attrValue, "articletitletext")) {
        parseState_ = kHxInArticleTitle;
    } else if (parseState_ == kHxInArticleTitle && vsp::Is(tagName, "a") &&
               vsp::Is(attrName, "href") && vsp::Has(attrValue, blogDomain_ + QLatin1Char('/'))) {
        TVeyCBAPostInfoRec post;
        post.Link = attrValue;
        post.PostId =
            TextBetween(attrValue, blogDomain_ + QLatin1Char('/'), QStringLiteral("_d.html"), true);
        post.PostStatus = 0;
        posts_.append(post);
        parseState_ = 0;
    } else if (workIndex_ == 0 && vsp::Is(tagName, "div") && vsp::Is(attrName, "class")) {
        if (vsp::Is(attrValue, "pageskip")) {
            parseState_ = kHxInPager;
        } else if (vsp::Is(attrValue, "pageskip_2") && parseState_ == kHxInPager) {
            workIndex_ = std::max(pagerMax_, 1);
            parseState_ = 0;
        }
    } else if (parseState_ == kHxInPager && vsp::Is(tagName, "a") && vsp::Is(attrName, "href")) {
        bool ok = false;
        int32_t page =
            TextBetween(attrValue, blogDomain_ + QStringLiteral("/p"), QStringLiteral("/"), true)
                .toInt(&ok);
        if (!ok)
            page = 1;
        pagerMax_ = std::max(pagerMax_, page);
    }
}

void TVeyBlogHeXunClass::EditFormTag(const QString& tagName, const QString& attrName,
                                     const QString& attrValue, bool& wantText) {
    TVeyCBAPostInfoRec& post = post_.Post;
    if (vsp::Is(tagName, "input") && vsp::Is(attrName, "name")) {
        pending_ = vsp::Is(attrValue, "titletextbox")            ? kHxTitleBox
                   : vsp::Is(attrValue, "tagtextbox")            ? kHxTagBox
                   : vsp::Is(attrValue, "hidecheckbox")          ? kHxHideBox
                   : vsp::Is(attrValue, "acceptcommentcheckbox") ? kHxCommentBox
                                                                 : 0;
        if (pending_ == kHxCommentBox)
            post.AllowComments = 2;
        return;
    }
    if (vsp::Is(tagName, "input")) {
        if (vsp::Is(attrName, "value") && pending_ == kHxTitleBox) {
            post.Title = attrValue;
        } else if (vsp::Is(attrName, "value") && pending_ == kHxTagBox) {
            post.Keywords = attrValue.trimmed().replace(QLatin1Char(' '), QLatin1Char(','));
        } else if (vsp::Is(attrName, "value") && pending_ == kHxHideBox) {
            hideValue_ = attrValue;
        } else if (vsp::Is(attrName, "checked") && pending_ == kHxHideBox) {
            post.PostStatus = hideValue_ == QLatin1String("1") ? 0 : 2;
        } else if (vsp::Is(attrName, "checked") && pending_ == kHxCommentBox) {
            post.AllowComments = 1;
        }
        return;
    }
    if (vsp::Is(tagName, "select") && vsp::Is(attrName, "name")) {
        parseState_ =
            vsp::Is(attrValue, "neweditarticle2008_1:categorylist") ? kHxInCategorySelect : 0;
        optionSelected_ = false;
    } else if (parseState_ == kHxInCategorySelect && vsp::Is(tagName, "option")) {
        if (vsp::Is(attrName, "selected")) {
            optionSelected_ = true;
        } else if (vsp::Is(attrName, "value") && optionSelected_) {
            post.FirstCategoryId = attrValue;
            wantText = true;
            textFor_ = kHxTextCategory;
            parseState_ = 0;
        }
    } else if (vsp::Is(tagName, "textarea") && vsp::Is(attrName, "name")) {
        if (vsp::Is(attrValue, "contentspaw")) {
            wantText = true;
            textFor_ = kHxTextContent;
        } else if (vsp::Is(attrValue, "brieftextbox")) {
            wantText = true;
            textFor_ = kHxTextExcerpt;
        }
    }
}

void TVeyBlogHeXunClass::DoHTMLTag(const QString& tagName, int32_t position,
                                   const QString& attrName, QString& attrValue, bool& wantText,
                                   bool&, bool& wantRaw) {
    if (position == 0)
        pending_ = 0;
    switch (parseMode_) {
        case kHxHomePage:
            if (vsp::Is(tagName, "div") && vsp::Is(attrName, "class") &&
                vsp::Is(attrValue, "login fri"))
                parseState_ = kHxInLoginBox;
            else if (parseState_ == kHxInLoginBox && vsp::Is(tagName, "a") &&
                     vsp::Is(attrName, "href") && vsp::Has(attrValue, "myhome.html")) {
                blogIdText_ = TJebLibUtils::TextAfter(attrValue, QStringLiteral("id="), true);
                blogURLText_ = BlogAddress(blogIdText_);
                parseState_ = 0;
            }
            return;
        case kHxBlogHome:
            if (vsp::Is(attrName, "class") && vsp::Has(attrValue, "site_description")) {
                if (vsp::Is(tagName, "div") && vsp::Is(attrValue, "site_description"))
                    parseState_ = kHxInDescription;
                if (parseState_ == kHxInDescription) {
                    wantText = true;
                    textFor_ = kHxTextBlogName;
                }
            }
            return;
        case kHxCategoryList:
            if (vsp::Is(tagName, "select") && vsp::Is(attrName, "name") &&
                vsp::Has(attrValue, "categorylist")) {
                parseState_ = kHxInCategories;
            } else if (parseState_ == kHxInCategories) {
                if (vsp::Is(tagName, "option")) {
                    if (vsp::Is(attrName, "value") && attrValue != QLatin1String("0")) {
                        TVeyCBAGetCategoriesItemResultRec item;
                        item.CategoryId = attrValue;
                        categories_.Categories.append(item);
                        wantText = true;
                        textFor_ = kHxTextListCategory;
                    }
                } else if (!vsp::Is(tagName, "select") && !vsp::Is(tagName, "/option")) {
                    parseMode_ = 0;
                }
            }
            return;
        case kHxPostList:
            PostListTag(tagName, attrName, attrValue);
            return;
        case kHxPostPage:
            if (vsp::Is(tagName, "span") && vsp::Is(attrName, "class") &&
                vsp::Is(attrValue, "articletitletext")) {
                parseState_ = kHxInTitle;
                wantText = true;
                wantRaw = true;
                textFor_ = kHxTextTitle;
                collector_.clear();
            } else if (parseState_ == kHxInTitle && vsp::Is(tagName, "a") &&
                       vsp::Is(attrName, "href")) {
                wantRaw = false;
                ReadDate();
            }
            return;
        case kHxPostForm:
            if (vsp::Is(tagName, "input") && vsp::Is(attrName, "id") &&
                vsp::Is(attrValue, "postid"))
                pending_ = kHxPostIdBox;
            else if (vsp::Is(tagName, "input") && vsp::Is(attrName, "value") &&
                     pending_ == kHxPostIdBox)
                formPostId_ = attrValue;
            else if (vsp::Is(tagName, "div") && vsp::Is(attrName, "id") &&
                     vsp::Is(attrValue, "verificationdiv"))
                parseState_ = kHxInVerification;
            else if (parseState_ == kHxInVerification && vsp::Is(tagName, "div") &&
                     vsp::Is(attrName, "style")) {
                captchaNeeded_ = QString(attrValue)
                                     .remove(QLatin1Char(' '))
                                     .contains(QLatin1String("display:block"), Qt::CaseInsensitive);
                parseState_ = 0;
            } else if (captchaNeeded_ && vsp::Is(tagName, "img") && vsp::Is(attrName, "id") &&
                       vsp::Is(attrValue, "verificationpic"))
                pending_ = kHxCaptchaImage;
            else if (pending_ == kHxCaptchaImage && vsp::Is(tagName, "img") &&
                     vsp::Is(attrName, "src"))
                captchaURL_ =
                    attrValue.startsWith(QLatin1Char('/')) ? postHost_ + attrValue : attrValue;
            return;
        case kHxEditForm:
            EditFormTag(tagName, attrName, attrValue, wantText);
            return;
        default:
            return;
    }
}

void TVeyBlogHeXunClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    const int32_t field = textFor_;
    textFor_ = 0;
    switch (field) {
        case kHxTextBlogName:
            if (parseMode_ == kHxBlogHome && !blogs_.Blogs.isEmpty())
                blogs_.Blogs.first().BlogName = text.trimmed();
            parseState_ = 0;
            break;
        case kHxTextListCategory:
            if (!categories_.Categories.isEmpty())
                categories_.Categories.last().Name = text.trimmed();
            break;
        case kHxTextTitle:
            post_.Post.Title = text.trimmed();
            break;
        case kHxTextCategory:
            post_.Post.FirstCategory = text.trimmed();
            break;
        case kHxTextContent:
            post_.Post.Content = TJebLibUtils::HTMLDecode(text);
            break;
        case kHxTextExcerpt:
            post_.Post.Excerpt = TJebLibUtils::HTMLDecode(text);
            break;
        default:
            break;
    }
}

void TVeyBlogHeXunClass::DoHTMLRaw(const QString& raw) {
    if (parseMode_ == kHxPostPage && parseState_ == kHxInTitle)
        collector_ += raw;
}

constexpr int32_t kBlogHeXunHostIds[] = {3015};
constexpr TProviderHostDefault kBlogHeXunHosts[] = {
    {VeyProviderRole::HeXunLogin, "http://reg.hexun.com"},
    {VeyProviderRole::HeXunHome, "http://home.hexun.com"},
    {VeyProviderRole::HeXunPost, "http://post.blog.hexun.com"},
    {VeyProviderRole::HeXunPhoto, "http://photo.hexun.com"},
    {VeyProviderRole::HeXunBlogDomain, "blog.hexun.com"},
};

VEY_SITE_PROVIDER(TVeyBlogHeXunClass, .HostIds = kBlogHeXunHostIds, .Hosts = kBlogHeXunHosts);

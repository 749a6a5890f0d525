#include "KibQingWeiBoClass.h"

#include "CodePage.h"
#include "HtmlTokenizer.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"
#include "OskelleLog.h"
#include "VeyDianDianQingWeiBoHosts.h"
#include "VeySinaSignIn.h"
#include "VeySiteForm.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QUrl>

#include <cmath>
#include <optional>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kQwBlogs = 2, kQwList = 4, kQwEditPage = 5;
constexpr uint8_t kQwTitle = 1, kQwTime = 2, kQwTags = 3, kQwPrivacy = 20;
constexpr uint8_t kQwUnexpected = 96, kQwSiteFailure = 98, kQwSiteText = 99;
constexpr uint8_t kQwRefused = 104, kQwLoginRefused = 109;

const QString kQwError = QStringLiteral("EJebServerError");
const QString kQwDone = QStringLiteral("\"code\":\"A00006\"");

const QString kQwChrome = QStringLiteral(
    "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/535.12 (KHTML, like Gecko) Maxthon/3.4.2.3000 "
    "Chrome/18.0.966.0 Safari/535.12");

QString QwText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The title the edit page shows for an empty title field.
QString QwNoTitle() {
    return QwText("标题选填");
}

QString QwBetween(const QString& text, const QString& start, const QString& end) {
    return TJebLibUtils::GetBetween(text, start, end, true);
}

// What the post and edit forms share, from the body to the time.
void QwAddPostFields(TJebFormBody& form, const TVeyCBAPostInfoRec& post, const QString& title,
                     const QString& privacy, const QString& pub, TDateTime time) {
    form.Add("body", post.Content, TJebFormEscape::Percent)
        .Add("cover", QString())
        .Add("title", title, TJebFormEscape::Percent)
        .Add("privacy", privacy)
        .Add("tag", post.Keywords, TJebFormEscape::Percent)
        .Add("type", "text")
        .Add("pub", pub)
        .Add("time", TJebLibUtils::DateTimeToUnixMsStr(time));
}

// What the site's answers are read as: the system code page, \u escapes
// decoded.
QString QwAnswerText(const QByteArray& bytes) {
    return TJebRegExpr::DecodeUnicodeEscapes(DecodeFromCodePage(bytes));
}

}  // namespace

TKibQingWeiBoClass::TKibQingWeiBoClass() {
    providerId_ = Id;
    inNewCategory_ = false;
    qing_ = ProviderHost(VeyProviderRole::QingWeiBoQing);
    sso_ = ProviderHost(VeyProviderRole::QingWeiBoSso);
    ssoHttp_ = ProviderHost(VeyProviderRole::QingWeiBoSsoHttp);
    api_ = ProviderHost(VeyProviderRole::QingWeiBoApi);
    sinaBlog_ = ProviderHost(VeyProviderRole::QingWeiBoSinaBlog);
    icon_ = ProviderHost(VeyProviderRole::QingWeiBoIcon);
    uploadKey_ = ProviderHost(VeyProviderRole::QingWeiBoUploadKey);
    agent_ = QStringLiteral(
                 "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; User-agent: "
                 "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; ") +
             ProviderHost(VeyProviderRole::QingWeiBoAgentAddress) +
             QStringLiteral(
                 ") ; .NET CLR 1.1.4322; .NET CLR 2.0.50727; CIBA; .NET CLR 3.0.4506.2152; "
                 ".NET CLR 3.5.30729; Maxthon 2.0)");
}

// ----------------------------------------------------------------- helpers

QString TKibQingWeiBoClass::PostAddress(const QString& postId) const {
    return qing_ + QStringLiteral("/%1/%2.html").arg(blogIdText_, postId);
}

QString TKibQingWeiBoClass::EditPage(const QString& postId) const {
    return qing_ + QStringLiteral("/edit/%1/?from_page_3").arg(postId);
}

QString TKibQingWeiBoClass::DraftAddress(const QString& postId, TDateTime time) const {
    return qing_ + QStringLiteral("/draft/%1/3?isdraft=1&time=%2&from_page_6")
                       .arg(postId, TJebLibUtils::DateTimeToUnixStr(time));
}

bool TKibQingWeiBoClass::IsPublished(const QString& link, const QString& blogId) const {
    // An empty id is in no address.
    return !blogId.isEmpty() && link.contains(blogId);
}

TDateTime TKibQingWeiBoClass::ParseTimeInput(const QString& text) {
    return TJebLibUtils::UnixStrToDateTime(text.trimmed());
}

QString TKibQingWeiBoClass::TextAreaText(const QString& source) {
    THtmlDocument document;
    document.LoadText(QStringLiteral("<textarea>") + source + QStringLiteral("</textarea>"));
    if (!document.Refusal().isEmpty())
        return TJebLibUtils::HTMLDecode(source);
    QString text;
    for (const THtmlPiece& piece : document.Pieces())
        if (piece.Kind == THtmlPieceKind::Text)
            text += piece.Text;
    return text;
}

void TKibQingWeiBoClass::SetFormHeaders(const QString& referer, const QString& origin,
                                        const QString& accept) {
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, referer, true, accept);
    caller.SetUserAgent(agent_);
    caller.AddCustomHeader(QStringLiteral("Origin: ") + origin);
}

bool TKibQingWeiBoClass::PostAnswer(const QString& address, const QString& body, QString& answer) {
    QByteArray bytes;
    const bool sent = HttpPostText(address, body, false, bytes);
    answer = QwAnswerText(bytes);
    return sent;
}

bool TKibQingWeiBoClass::PostLogin(const QString& body, QString& answer) {
    SetFormHeaders(sso_ + QStringLiteral("/signup/signin.php?entry=blog"), sso_,
                   vsp::kBrowserAccept);
    return PostAnswer(sso_ + QStringLiteral("/sso/login.php?client=ssologin.js(v1.4.2)"), body,
                      answer);
}

void TKibQingWeiBoClass::SiteFailure(const QString& answer) {
    // A cancelled request is the user's doing, not the site's refusal.
    if (IsCancelled()) {
        SetAbortedStatus();
        return;
    }
    const QString message =
        QwBetween(answer, QStringLiteral("\"message\":\""), QStringLiteral("\""));
    if (message.isEmpty())
        SetFailure(kQwSiteFailure, kQwError, answer);
    else
        SetFailure(kQwSiteText, kQwError, message);
}

void TKibQingWeiBoClass::DoHTTPProgress(int32_t& value) {
    if (parseMode_ != kQwList)
        return;
    RaiseProgress(static_cast<int32_t>(std::nearbyint(value * 0.05)));
}

void TKibQingWeiBoClass::GetVerifyCodeURL(QString& url) {
    Caller().SetReferer(sinaBlog_ + u'/');
    url = ssoHttp_ + QStringLiteral("/cgi/pin.php?r=4889133%1&s=0").arg(RandomNumber(2000000000u));
}

// ------------------------------------------------------------------ log-in

bool TKibQingWeiBoClass::Login(const TVeyCBACustomHostInfoRec& host) {
    // Looked up even when a fresh sign-in is due: that ties the sign-in's
    // cookies to this account for the operations that follow.
    const bool kept = ReuseLoginSession(host.UserName, host.Password, sessionText_, QString());
    if (kept && !inNewCategory_) {
        blogURLText_ = host.BlogURL;
        // The uid is the kept login's session text.
        if (!sessionText_.isEmpty())
            blogIdText_ = sessionText_;
        return true;
    }
    const QString su = Base64URLEncode(TJebLibUtils::URLEncode(host.UserName, true));
    QByteArray page;
    (void)HttpGetText(sso_ + QStringLiteral("/signup/signin.php?entry=blog"), page);
    QString answer;
    (void)PostLogin(SinaSignInForm(su, host.Password), answer);

    if (answer.contains(QLatin1String("\"retcode\":\"4049\""))) {
        (void)HttpGetText(
            ssoHttp_ + QStringLiteral("/crossdomain2.php?action=logincallback&retcode=4049&"
                                      "reason=%D3%C9%D3%DA%C4%FA%B5%C7%C2%BC%D2%EC%B3%A3%A3%AC%"
                                      "C7%EB%CC%EE%D0%B4%D1%E9%D6%A4%C2%EB&callback=parent."
                                      "sinaSSOController.loginCallBack&setdomain=1"),
            page);
        while (!verifyCodeAborted_) {
            TVeyVerifyCodeInfoRec info;
            info.VerifyKind = 1;
            if (!RequestVerifyCode(QString(), info) || IsCancelled())
                break;
            (void)PostLogin(SinaSignInForm(su, host.Password, info.VerifyCode), answer);
            if (!answer.contains(QwText("验证码")))
                break;
        }
    }
    if (!Succeeded())
        return false;

    if (!answer.contains(QLatin1String("\"retcode\":0"))) {
        bool refused = false;
        for (const char* code :
             {"\"retcode\":5", "\"retcode\":\"5\"", "\"retcode\":101", "\"retcode\":\"101\""})
            refused = refused || answer.contains(QLatin1String(code));
        SetFailure(refused ? kQwLoginRefused : kQwUnexpected, kQwError, QString());
        return false;
    }
    blogIdText_ = QwBetween(answer, QStringLiteral("\"uid\":\""), QStringLiteral("\""));
    blogURLText_ = qing_ + u'/' + blogIdText_;
    // The sign-in service hands the session over to the blog's host.
    QString home = qing_ + QStringLiteral("/home");
    home.replace(u':', QLatin1String("%3A")).replace(u'/', QLatin1String("%2F"));
    (void)HttpGetText(TJebFormBody(65001, TJebFormEscape::Raw)
                          .Add("url", home)
                          .Add("gateway", "1")
                          .Add("service", "qing")
                          .Add("useticket", "0")
                          .Add("returntype", "META")
                          .Add("_version_", "PHP5-1.4")
                          .AppendTo(ssoHttp_ + QStringLiteral("/sso/login.php")),
                      page);
    const QString next = QwBetween(QString::fromUtf8(page), QStringLiteral("location.replace(\""),
                                   QStringLiteral("\")"));
    // The hand-over goes to the site's own hosts only.
    if (!next.isEmpty() && OnSiteHosts(next, {qing_, sso_, ssoHttp_, api_, sinaBlog_}))
        (void)HttpGetText(next, page);
    else if (!next.isEmpty())
        qCWarning(lcOskelle, "QingWeiBo hand-over to another site not followed: %s",
                  qPrintable(QUrl(next).host()));
    if (!HttpGetText(blogURLText_, page))
        return false;
    const QString blog = QString::fromUtf8(page);
    if (blogIdText_.isEmpty() || !blog.contains(blogIdText_)) {
        SetFailure(kQwRefused, kQwError, QString());
        return false;
    }
    sessionText_ = blogIdText_;
    SetLoginState(true, QString());
    if (parseMode_ == kQwBlogs) {
        usersBlogs_.Text1 = blogIdText_;
        usersBlogs_.Text2 = icon_;
        TVeyCBAGetUsersBlogsItemResultRec item;
        item.BlogId = blogIdText_;
        item.URL = blogURLText_;
        item.BlogName = QwBetween(blog, QStringLiteral("<title>"), QwText("_新浪轻博客"));
        usersBlogs_.Blogs = {item};
    }
    return true;
}

// ------------------------------------------------------------- operations

void TKibQingWeiBoClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                       TVeyCBAGetUsersBlogsResultRec& result) {
    parseMode_ = kQwBlogs;
    inNewCategory_ = true;
    usersBlogs_ = TVeyCBAGetUsersBlogsResultRec{};
    if (Login(host))
        result = usersBlogs_;
}

bool TKibQingWeiBoClass::ReadList(bool drafts, int32_t wanted) {
    const qsizetype listed = posts_.size();
    int32_t count = -1;
    int32_t added = 0;
    for (int32_t page = 1; page <= MostPages; ++page) {
        const QString address =
            qing_ +
            QString(drafts ? QStringLiteral("/blog/api/getdraftlist.php?uid=%1&page=%2&varname="
                                            "requestId_%3")
                           : QStringLiteral("/blog/api/getartlist.php?ouid=%1&page=%2&varname="
                                            "requestId_%3"))
                .arg(blogIdText_)
                .arg(page)
                .arg(RandomNumber(99999999u));
        QByteArray bytes;
        const bool read = HttpGetText(address, bytes);
        Caller().SetReferer(address);
        if (!read)
            return false;
        if (!bytes.contains(kQwDone.toLatin1()) || bytes.contains("\"total\":null"))
            return true;
        QString rest;
        const QString total = TJebLibUtils::GetBetweenRawAndRest(
            bytes, QStringLiteral("\"data\":{\"total\":\""), QStringLiteral("\""), rest, true);
        if (page == 1) {
            bool number = false;
            count = total.toInt(&number);
            if (!number)
                count = -1;
            else if (drafts && listed + count > wanted)
                count = wanted - int32_t(listed);
            else if (!drafts && count > wanted)
                count = wanted;
        }
        if (count == -1) {
            SetFailure(kQwUnexpected, kQwError, DecodeFromCodePage(bytes));
            return false;
        }
        QString html = TJebLibUtils::PercentDecode(
            QwBetween(rest, QStringLiteral("\"html\":\""), QStringLiteral("\"")), true);
        const int32_t before = added;
        while (added < count) {
            TVeyCBAPostInfoRec post;
            if (drafts) {
                const QString t =
                    TJebLibUtils::GetBetweenAndRest(html, u'"' + qing_ + QStringLiteral("/draft/"),
                                                    QStringLiteral("\""), html, true);
                if (t.isEmpty())
                    break;
                const qsizetype slash = t.indexOf(u'/');
                post.PostId = slash < 0 ? QString() : t.left(slash);
                post.Link = qing_ + QStringLiteral("/draft/") + t;
                post.PostStatus = 1;
            } else {
                const QString id = TJebLibUtils::GetBetweenAndRest(
                    html, QStringLiteral("id=\"author_2_"), QStringLiteral("_"), html, true);
                if (id.isEmpty())
                    break;
                post.PostId = id;
                post.Link = PostAddress(id);
                post.PostStatus = 0;
            }
            posts_.append(post);
            ++added;
            RaiseProgress(drafts ? added * 10 / count + 80
                                 : int32_t(posts_.size()) * 60 / count + 20);
        }
        // A page that adds nothing would be asked for again and again.
        if (added >= count || added == before)
            return true;
    }
    return true;
}

void TKibQingWeiBoClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBAGetRecentPostsInfoRec& request,
                                        TVeyCBAGetRecentPostsResultRec& result) {
    // Nothing asked for: nothing to sign in for.
    if (request.Count < 1)
        return;
    if (!Login(host))
        return;
    Progress(0);
    parseMode_ = kQwList;
    RaiseProgress(20);
    posts_.clear();
    Caller().SetReferer(qing_ + QStringLiteral("/home#post"));
    if (ReadList(false, request.Count) && posts_.size() < request.Count) {
        Caller().SetReferer(qing_ + QStringLiteral("/home#drafts"));
        (void)ReadList(true, request.Count);
    }
    Progress(100);
    result.Posts = posts_;
}

// The site keeps no categories: none are read.
void TKibQingWeiBoClass::GetCategories(const TVeyCBACustomHostInfoRec&,
                                       const TVeyCBAGetCategoriesInfoRec&,
                                       TVeyCBAGetCategoriesResultRec&) {}

void TKibQingWeiBoClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAGetPostInfoRec& request,
                                 TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    const bool published = IsPublished(request.Permalink, blogIdText_);
    BeginPost(request);
    IJebHTTPCaller& caller = Caller();
    QString address;
    if (published) {
        address = EditPage(request.PostId);
        caller.SetReferer(qing_ + QStringLiteral("/home#post"));
    } else {
        address = DraftAddress(request.PostId, NowValue());
        caller.SetReferer(qing_ + QStringLiteral("/home#drafts"));
    }
    caller.SetAccept(
        QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(vsp::kFormType);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetUserAgent(kQwChrome);
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    QByteArray page;
    if (HttpGetText(address, page)) {
        parseMode_ = kQwEditPage;
        parseState_ = 0;
        // The edit page is UTF-8, as its body below is read; a declared set wins.
        SetParserCharset(3);
        ParseHTMLRaw(page);
        post_.Post.Content = TextAreaText(
            QwBetween(QString::fromUtf8(page),
                      QStringLiteral("<textarea id=\"textAreaBox\" style=\"display:none;\">"),
                      QStringLiteral("</textarea>")));
    }
    result = post_;
}

void TKibQingWeiBoClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBANewPostInfoRec& request,
                                 TVeyCBANewPostResultRec& result) {
    if (!SignInTo(host, request.BlogId))
        return;
    const QString title = request.Post.Title == QwNoTitle() ? QString() : request.Post.Title;
    result.DatePublished = NowValue();
    const bool draft = request.PostStatus == 1;
    const QString privacy =
        draft || request.PostStatus == 0 ? QStringLiteral("0") : QStringLiteral("1");
    TJebFormBody form(65001, TJebFormEscape::Raw);
    QwAddPostFields(form, request.Post, title, privacy,
                    draft ? QStringLiteral("draft") : QStringLiteral("null"), result.DatePublished);
    const QString body = form.Add("isDay", "0")
                             .Add("picid", QString())
                             .Add("sync_weibo", "0")
                             .Add("weiboEventId", "0")
                             .Encoded();
    SetFormHeaders(qing_ + QStringLiteral("/blog/controllers/post.php?type=text"), qing_,
                   vsp::kBrowserAccept);
    QString answer;
    const bool sent = PostAnswer(qing_ + (draft ? QStringLiteral("/blog/api/draftpost.php")
                                                : QStringLiteral("/blog/api/artpost.php")),
                                 body, answer);
    if (!sent || !answer.contains(kQwDone)) {
        SiteFailure(answer);
        return;
    }
    result.PostId = QwBetween(answer, QStringLiteral("\"data\":\""), QStringLiteral("\""));
    result.Permalink =
        draft ? DraftAddress(result.PostId, result.DatePublished) : PostAddress(result.PostId);
}

void TKibQingWeiBoClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBAEditPostInfoRec& request,
                                  TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    const bool published = IsPublished(request.Post.Link, request.BlogId);
    const bool draft = request.PostStatus == 1;
    if (published && draft) {
        SetFailure(kQwRefused, kQwError, QwText("新浪轻博客不支持编辑文章为草稿"));
        return;
    }
    if (!Login(host))
        return;
    const QString title = request.Post.Title == QwNoTitle() ? QString() : request.Post.Title;
    result.DatePublished = NowValue();
    QString privacy, pub = QStringLiteral("null"), address, release, referer;
    if (published) {
        referer = EditPage(request.PostId);
        QByteArray page;
        (void)HttpGetText(referer, page);
        const QString box =
            QwBetween(QString::fromUtf8(page), QStringLiteral("<div class=\"asideBox setLimit\">"),
                      QStringLiteral("</div>"));
        // The post keeps the privacy its page shows selected.
        const QString value = TJebLibUtils::GetBetweenLast(
            box, QStringLiteral("value="), QStringLiteral("selected=\"true\""), true);
        privacy = QwBetween(value, QStringLiteral("\""), QStringLiteral("\""));
        address = qing_ + QStringLiteral("/blog/api/artedit.php");
        release = QStringLiteral("0");
    } else {
        release = QStringLiteral("1");
        referer = DraftAddress(request.PostId, result.DatePublished);
        if (draft) {
            address = qing_ + QStringLiteral("/blog/api/edit.php");
            privacy = QStringLiteral("0");
            pub = QStringLiteral("draft");
        } else {
            address = qing_ + QStringLiteral("/blog/api/artedit.php");
            privacy = request.PostStatus == 0 ? QStringLiteral("0") : QStringLiteral("1");
        }
    }
    TJebFormBody form(65001, TJebFormEscape::Raw);
    form.Add("domain", "0");
    QwAddPostFields(form, request.Post, title, privacy, pub, result.DatePublished);
    const QString body = form.Add("blogid", request.PostId).Add("release", release).Encoded();
    SetFormHeaders(referer, qing_, vsp::kBrowserAccept);
    QString answer;
    if (!PostAnswer(address, body, answer) || !answer.contains(kQwDone)) {
        SiteFailure(answer);
        return;
    }
    result.Done = true;
    result.PostId = QwBetween(answer, QStringLiteral("\"data\":\""), QStringLiteral("\""));
    result.Permalink =
        draft ? DraftAddress(result.PostId, result.DatePublished) : PostAddress(result.PostId);
}

bool TKibQingWeiBoClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBADeletePostInfoRec& request) {
    // The delete task hands the post's address over in the extra text.
    const bool published = IsPublished(request.ExtraText, request.BlogId);
    if (!Login(host))
        return false;
    const QString body =
        (published ? QStringLiteral("from_page=3&mid=0&blogid=") : QStringLiteral("blogid=")) +
        request.PostId;
    SetFormHeaders(qing_ + QStringLiteral("/home"), qing_, QStringLiteral("*/*"));
    QByteArray bytes;
    if (!HttpPostText(qing_ + QStringLiteral("/blog/api/artdel.php"), body, false, bytes))
        return false;
    const QString answer = QString::fromUtf8(bytes);
    if (answer.contains(kQwDone))
        return true;
    // Not confirmed: the post stays known, so a later delete can try again.
    SiteFailure(answer);
    return false;
}

void TKibQingWeiBoClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBANewMediaObjectInfoRec& request,
                                        TVeyCBANewMediaObjectResultRec& result) {
    QFile file(request.Media.LocalFile);
    if (!OpenPicture(file))
        return;
    inNewCategory_ = true;
    if (!Login(host))
        return;
    TJebMultiPartFormDataStream body;
    body.SetUTF8(true);
    body.AddFormField(QStringLiteral("print_mark"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("Filename"), request.Media.FileName);
    body.AddFormField(QStringLiteral("status"), request.Media.FileName);
    vsp::AddFlashPicture(body, QStringLiteral("pic"), request.Media.FileName, file);
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, qing_ + QStringLiteral("/blog/static/swf/markBlogUp.swf?1"),
                           false);
    caller.SetContentType(body.ContentType());
    caller.SetUserAgent(agent_);
    caller.AddCustomHeader(QStringLiteral("Origin: ") + qing_);
    QByteArray bytes;
    const bool sent =
        HttpPostStream(api_ + QStringLiteral("/statuses/upload_pic.json?source=") + uploadKey_,
                       body, false, bytes);
    caller.SetContentType(vsp::kFormType);
    if (!sent)
        return;
    result.URL =
        TextBetweenRaw(bytes, QStringLiteral("\"original_pic\":\""), QStringLiteral("\""), true);
    if (result.URL.isEmpty())
        SetFailure(kQwSiteFailure, kQwError, DecodeFromCodePage(bytes));
}

// ----------------------------------------------------------------- parsing

void TKibQingWeiBoClass::DoHTMLTag(const QString& tagName, int32_t, const QString& attrName,
                                   QString& attrValue, bool&, bool&, bool&) {
    if (parseMode_ != kQwEditPage)
        return;
    const QString tag = tagName.toLower();
    const QString name = attrName.toLower();
    const QString value = attrValue.toLower();
    const bool input = tag == QLatin1String("input");
    const bool option = tag == QLatin1String("option");
    if (input && name == QLatin1String("id") && value == QLatin1String("inputtitle")) {
        parseState_ = kQwTitle;
    } else if (parseState_ == kQwTitle && input && name == QLatin1String("value")) {
        const QString title = attrValue.trimmed();
        post_.Post.Title = title.isEmpty() ? QwNoTitle() : title;
        parseState_ = 0;
    } else if (input && name == QLatin1String("class") && value == QLatin1String("inputtag")) {
        parseState_ = kQwTags;
    } else if (parseState_ == kQwTags && input && name == QLatin1String("value")) {
        post_.Post.Keywords = attrValue.trimmed();
        parseState_ = 0;
    } else if (tag == QLatin1String("select") && name == QLatin1String("id") &&
               value == QLatin1String("limitsettingblog")) {
        parseState_ = kQwPrivacy;
    } else if (parseState_ == kQwPrivacy && option && name == QLatin1String("value")) {
        privacyOptionValue_ = attrValue;
    } else if (parseState_ == kQwPrivacy && option && name == QLatin1String("selected")) {
        if (post_.Post.PostStatus == 0 && privacyOptionValue_ == QLatin1String("1"))
            post_.Post.PostStatus = 2;
        parseState_ = 0;
    } else if (input && name == QLatin1String("id") && value == QLatin1String("timeinput")) {
        parseState_ = kQwTime;
    } else if (parseState_ == kQwTime && input && name == QLatin1String("value")) {
        post_.Post.DateCreated = ParseTimeInput(attrValue);
        parseState_ = 0;
    }
}

constexpr int32_t kQingWeiBoHostIds[] = {3029};
constexpr TProviderHostDefault kQingWeiBoHosts[] = {
    {VeyProviderRole::QingWeiBoQing, "http://qing.weibo.com"},
    {VeyProviderRole::QingWeiBoSso, "https://login.sina.com.cn"},
    {VeyProviderRole::QingWeiBoSsoHttp, "http://login.sina.com.cn"},
    {VeyProviderRole::QingWeiBoApi, "http://api.t.sina.com.cn"},
    {VeyProviderRole::QingWeiBoSinaBlog, "http://blog.sina.com.cn"},
    {VeyProviderRole::QingWeiBoIcon, "http://qing.weibo.com/favicon.ico"},
    {VeyProviderRole::QingWeiBoAgentAddress, "http://www.tesmar-pennolo.example"},
    {VeyProviderRole::QingWeiBoUploadKey, "5820731649"},
};

VEY_SITE_PROVIDER(TKibQingWeiBoClass, .HostIds = kQingWeiBoHostIds, .Hosts = kQingWeiBoHosts);

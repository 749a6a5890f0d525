#include "KibEastMoneyClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyEastMoneyAlibabaRenRenHosts.h"
#include "VeyPictureUpload.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kEmBlogs = 2, kEmCategories = 3, kEmPostList = 4, kEmEditPage = 5, kEmNewPost = 6,
                  kEmEditPost = 7, kEmDraftList = 11;
// What the next text fills.
constexpr int32_t kEmTextDate = 1, kEmTextContent = 2, kEmTextCategory = 3;

constexpr uint8_t kEmRedirected = 9;
const QString kEmDraftMarker = QStringLiteral("&o=tmp");
const QString kEmWrongCode = QStringLiteral("验证码错误或已超时");
const QString kEmJsonAccept = QStringLiteral("application/json, text/javascript, */*");

// The post id a redirect after saving carries: "&m=<id>&..." or "&m=<id>".
QString EmIdOfTarget(const QString& target) {
    const qsizetype at = target.indexOf(QLatin1String("&m="));
    if (at < 0)
        return {};
    const QString rest = target.mid(at + 3);
    const qsizetype end = rest.indexOf(QLatin1Char('&'));
    return end < 0 ? rest : rest.left(end);
}

QString EmFormState(const QString& page, const char* field) {
    return TJebLibUtils::GetBetween(page,
                                    QStringLiteral("id=\"%1\" value=\"").arg(QLatin1String(field)),
                                    QStringLiteral("\""), false);
}

}  // namespace

TKibEastMoneyClass::TKibEastMoneyClass() {
    providerId_ = Id;
    passport_ = ProviderHost(VeyProviderRole::EastMoneyPassport);
    blog_ = ProviderHost(VeyProviderRole::EastMoneyBlog);
    control_ = ProviderHost(VeyProviderRole::EastMoneyControl);
    codeHost_ = ProviderHost(VeyProviderRole::EastMoneyVerifyCode);
    Caller().SetContentType(vsp::kFormType);
    SetParserCharset(3);
}

bool TKibEastMoneyClass::PostRedirected(const QString& url, const QString& body,
                                        QByteArray& answer) {
    lastURL_.clear();
    Caller().SetHandleRedirects(false);
    (void)HttpPostText(url, body, false, answer);
    Caller().SetHandleRedirects(true);
    if (LastCode() != kEmRedirected)
        return false;
    SetStatusNow(TVeyExecutionStatusRec{});
    return true;
}

void TKibEastMoneyClass::GetVerifyCodeURL(QString& url) {
    if (parseMode_ == kEmNewPost || parseMode_ == kEmEditPost) {
        url = codeHost_ + QStringLiteral("/VerifyCode.aspx?0.41%1%2%3")
                              .arg(RandomNumber(99999))
                              .arg(RandomNumber(99999))
                              .arg(RandomNumber(99999));
        return;
    }
    // The log-in sets its own picture; an address holding the password is never made.
    url = loginImage_;
}

bool TKibEastMoneyClass::AskVerifyCode(QString& code) {
    return RequestTypedCode(code);
}

bool TKibEastMoneyClass::IsWrongCodeAnswer(const QString& answer) {
    if (answer == QLatin1String("0")) {
        SiteFailure(kEmWrongCode);
        return true;
    }
    SetStatusNow(TVeyExecutionStatusRec{});
    return false;
}

TDateTime TKibEastMoneyClass::ParseDateTime(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d+)-(\\d+)-(\\d+)\\s+(\\d+):(\\d+)\\)?"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    const QDateTime when(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                         QTime(m.captured(4).toInt(), m.captured(5).toInt()));
    return m.hasMatch() && when.isValid() ? DateTimeFromQDateTime(when) : NowValue();
}

// ------------------------------------------------------------------ log-in

void TKibEastMoneyClass::SetLoginHeaders() {
    IJebHTTPCaller& caller = Caller();
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(vsp::kFormType);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
}

namespace {

// The title and the text, as both post forms send them (UTF-8).
TJebFormBody EmPostTexts(TJebFormBody form, const TVeyCBAPostInfoRec& post) {
    form.Add("blogtitle", post.Title).Add("blogcontent", post.Content);
    return form;
}

}  // namespace

bool TKibEastMoneyClass::Login(const TVeyCBACustomHostInfoRec& host) {
    SetLoginHeaders();
    if (!ReuseLoginSession(host.UserName, host.Password, sessionText_, QString())) {
        // The name's first "@" goes escaped as the site's own page sends it.
        QString user = URLEncodeText(host.UserName.trimmed(), false);
        const qsizetype at = user.indexOf(QLatin1Char('@'));
        if (at >= 0)
            user.replace(at, 1, QStringLiteral("%40"));
        loginImage_.clear();
        QByteArray bytes;
        if (!HttpPostText(passport_ + QStringLiteral("/BlogLogin.EmUser"),
                          TJebFormBody(0)
                              .Add("loginuname", user, TJebFormEscape::Raw)
                              .Add("loginpass", host.Password)
                              .Add("backurl",
                                   QStringLiteral("http%3A%2F%2F") +
                                       QUrl(blog_).authority().replace(QLatin1Char(':'),
                                                                       QLatin1String("%3A")) +
                                       QStringLiteral("%2F"),
                                   TJebFormEscape::Raw)
                              .Add("cookvalue", "1")
                              .Encoded(),
                          false, bytes))
            return false;
        QString answer = QString::fromUtf8(bytes);
        if (answer.contains(QStringLiteral("验证码"))) {
            do {
                loginImage_ = codeHost_ + QStringLiteral("/VerifyCode.aspx?t=0.09%1%2%3")
                                              .arg(RandomNumber(99999))
                                              .arg(RandomNumber(99999))
                                              .arg(RandomNumber(99999));
                TVeyVerifyCodeInfoRec info;
                info.VerifyKind = 1;
                if (!RequestVerifyCode(QString(), info))
                    return false;
                Caller().AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest"));
                SetLoginHeaders();
                if (!HttpPostText(passport_ + QStringLiteral("/ToLogin.EmUser"),
                                  TJebFormBody(0)
                                      .Add("hurlrefer", "blog")
                                      .Add("optmode", "passportlogin")
                                      .Add("input_txtname", user, TJebFormEscape::Raw)
                                      .Add("input_txtpwd", host.Password)
                                      .Add("loginstatus", QString())
                                      .Add("backurl", QString())
                                      .Add("savecookie", "1")
                                      .Add("input_txtvcode", info.VerifyCode)
                                      .Encoded(),
                                  false, bytes))
                    return false;
                answer = QString::fromUtf8(bytes);
            } while (answer.contains(QStringLiteral("验证码输入有误")));
        }
        if (answer == QLatin1String("0")) {
            SiteFailure(answer);
            return false;
        }
        SetLoginState(true, QString());
    }
    QString address = host.BlogURL.isEmpty() ? host.HostName : host.BlogURL;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    blogURLText_ = address;
    return true;
}

// ------------------------------------------------------------- operations

void TKibEastMoneyClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                       TVeyCBAGetUsersBlogsResultRec& result) {
    parseMode_ = kEmBlogs;
    if (!Login(host))
        return;
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/www/common_checklog_1.html?") +
                         QString::number(RandomNumber(99)),
                     bytes))
        return;
    const QString name = TextBetween(QString::fromUtf8(bytes), QStringLiteral("\"UserName\":\""),
                                     QStringLiteral("\""), false);
    blogURLText_ = blog_ + QLatin1Char('/') + name;
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.URL = blogURLText_;
    if (!HttpGetText(blog.URL, bytes))
        return;
    const QString page = QString::fromUtf8(bytes);
    blog.BlogName = TextBetween(page, QStringLiteral("<title>"),
                                QStringLiteral("——东方财富网博客</title>"), false);
    blog.BlogId = TextBetween(page, QStringLiteral("uid: \""), QStringLiteral("\""), false);
    result.Text1 = host.UserName;
    result.Blogs = {blog};
    (void)CheckBlogID(blog.BlogId);
}

void TKibEastMoneyClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetCategoriesInfoRec&,
                                       TVeyCBAGetCategoriesResultRec& result) {
    parseMode_ = kEmCategories;
    if (!Login(host))
        return;
    Caller().SetAccept(kEmJsonAccept);
    Caller().SetReferer(blogURLText_ + QStringLiteral("/bloglist_0_1.html"));
    QByteArray bytes;
    if (!HttpGetText(blogURLText_ + QStringLiteral("/common_gettype_0.html?a=155") +
                         QString::number(RandomNumber(999)),
                     bytes))
        return;
    result.Text = blogURLText_;
    const QStringList pieces = QString::fromUtf8(bytes).split(QLatin1Char('}'));
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        TVeyCBAGetCategoriesItemResultRec item;
        item.CategoryId =
            TextBetween(piece, QStringLiteral("\"TypeID\":"), QStringLiteral(","), false);
        item.Name =
            TextBetween(piece, QStringLiteral("\"TypeName\":\""), QStringLiteral("\","), false);
        item.URL = QStringLiteral("%1/bloglist_%2_1.html").arg(blogURLText_, item.CategoryId);
        result.Categories.append(item);
    }
}

bool TKibEastMoneyClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                       TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const QString name = details.first().Name;
    const QString manage = control_ + QStringLiteral("/control/ManageType.aspx");
    QByteArray bytes;
    if (!HttpGetText(manage, bytes))
        return false;
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(manage);
    caller.AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest"));
    caller.SetAccept(kEmJsonAccept);
    SetLoginHeaders();
    caller.SetUserAgent(vsp::kBrowserUserAgent);
    if (!HttpPostText(control_ + QStringLiteral("/control/ControlCommon.aspx?a=1434"),
                      TJebFormBody().Add("typename", name).Encoded(), false, bytes))
        return false;
    const QString answer = QString::fromUtf8(bytes);
    const QString lower = answer.toLower();
    if (!lower.contains(name.toLower())) {
        SiteFailure(RawToText(bytes));
        return false;
    }
    // The answer may hold other categories too: the one asked for is the one
    // whose name it is.
    QString rest = lower;
    QString original = answer;
    while (true) {
        const qsizetype at = rest.indexOf(QLatin1String("\"typeid\":"));
        if (at < 0)
            break;
        rest = rest.mid(at);
        original = original.mid(at);
        TVeyCBAGetCategoriesItemResultRec item;
        item.CategoryId =
            TextBetween(original, QStringLiteral("\"typeid\":"), QStringLiteral(","), true);
        item.Name =
            TextBetween(original, QStringLiteral("\"typename\":\""), QStringLiteral("\""), true);
        rest = rest.mid(9);
        original = original.mid(9);
        if (SameTextIgnoreCase(item.Name, name)) {
            item.URL = QStringLiteral("%1/bloglist_%2_1.html").arg(blogURLText_, item.CategoryId);
            items = {item};
            return true;
        }
    }
    SiteFailure(answer);
    return false;
}

void TKibEastMoneyClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBAGetRecentPostsInfoRec& request,
                                        TVeyCBAGetRecentPostsResultRec& result) {
    pageCount_ = 0;
    Progress(0);
    if (!Login(host))
        return;
    parseMode_ = kEmPostList;
    Progress(10);
    posts_.clear();
    const int32_t wanted = request.Count;
    const auto readPage = [this](const QString& address, bool countPages) {
        QByteArray bytes;
        if (!HttpGetText(address, bytes))
            return false;
        inList_ = afterItem_ = inPager_ = false;
        countingPages_ = countPages;
        ParseHTMLRaw(bytes);
        countingPages_ = false;
        return true;
    };
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    bool done = !readPage(blogURLText_ + QStringLiteral("/bloglist_0_1.html"), true) || full();
    Progress(20);
    if (!done) {
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t page) {
                return readPage(blogURLText_ + QStringLiteral("/bloglist_0_%1.html").arg(page),
                                false);
            },
            [this](int32_t page, int32_t pages) {
                Progress(std::max(progressValue_, 20 + 80 * page / pages));
            });
        (void)full();
    }
    if (Succeeded() && posts_.size() < wanted) {
        parseMode_ = kEmDraftList;
        if (readPage(blogURLText_ + QStringLiteral("/blogtemp.html"), false))
            (void)full();
    }
    Progress(std::max(progressValue_, 100));
    result.Posts = posts_;
}

void TKibEastMoneyClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAGetPostInfoRec& request,
                                 TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    BeginPost(request);
    const QString address =
        request.Permalink.contains(kEmDraftMarker)
            ? request.Permalink
            : control_ + QStringLiteral("/control/blog_edit.aspx?id=%1").arg(request.PostId);
    QByteArray bytes;
    if (!HttpGetText(address, bytes))
        return;
    parseMode_ = kEmEditPage;
    inTypeSelect_ = false;
    ParseHTMLText(QString::fromUtf8(bytes));
    result = post_;
}

void TKibEastMoneyClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBANewPostInfoRec& request,
                                 TVeyCBANewPostResultRec& result) {
    if (!Login(host))
        return;
    parseMode_ = kEmNewPost;
    const QString add = control_ + QStringLiteral("/control/blog_add.aspx");
    QString code;
    while (!verifyCodeAborted_) {
        Caller().SetReferer(add);
        code.clear();
        if (!AskVerifyCode(code))
            break;
        QByteArray bytes;
        // The check's cache breaker is a bare "0.42…" with no value.
        if (!HttpGetText(
                control_ + QStringLiteral("/control/VerifyCheck.aspx?code=%1&0.42%2%3%4")
                               .arg(TJebFormBody::Escape(code, TJebFormEscape::Form, 65001))
                               .arg(RandomNumber(99999))
                               .arg(RandomNumber(99999))
                               .arg(RandomNumber(99999)),
                bytes) ||
            !IsWrongCodeAnswer(QString::fromUtf8(bytes)))
            break;
    }
    if (!Succeeded() || code.isEmpty())
        return;
    TVeyCBAPostInfoRec post = request.Post;
    (void)EnsureNewCategory(post, result.Categories);
    const QString category =
        post.FirstCategoryId.isEmpty() ? QStringLiteral("0") : post.FirstCategoryId;
    const TDateTime date = DateOrNow(request.Post.DateCreated);
    const bool draft = request.PostStatus == 1;
    Caller().SetReferer(add);
    QByteArray bytes;
    const bool redirected = PostRedirected(
        control_ + QStringLiteral("/control/blog_add_post.aspx"),
        EmPostTexts(TJebFormBody(), post)
            .Add("isToCM", "1")
            .Add("blogtype", category, TJebFormEscape::Raw)
            .Add("comment_flag",
                 request.Post.AllowComments == 2 ? QStringLiteral("0") : QStringLiteral("1"))
            .Add("yzm", code)
            .Add("bwtype", draft ? QStringLiteral("1") : QStringLiteral("0"))
            .Encoded(),
        bytes);
    if (!redirected) {
        // A plain answer is no saved post.
        if (Succeeded())
            SiteFailure(RawToText(bytes));
        return;
    }
    const QString id = EmIdOfTarget(lastURL_);
    if (id.isEmpty()) {
        SiteFailure(RawToText(bytes));
        return;
    }
    result.PostId = id;
    result.DatePublished = date;
    result.Permalink =
        draft ? control_ + QStringLiteral("/control/blog_edit.aspx?id=%1&o=tmp").arg(id)
              : blogURLText_ + QStringLiteral("/blog_%1.html").arg(id);
}

void TKibEastMoneyClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBAEditPostInfoRec& request,
                                  TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (!Login(host))
        return;
    parseMode_ = kEmEditPost;
    const bool draft = request.Post.Link.contains(kEmDraftMarker);
    QString form = control_ + QStringLiteral("/control/blog_edit.aspx?id=%1").arg(request.PostId);
    if (draft)
        form += kEmDraftMarker;
    Caller().SetReferer(draft ? blogURLText_ + QStringLiteral("/blogtemp.html")
                              : request.Post.Link);
    QByteArray bytes;
    if (!HttpGetText(form, bytes))
        return;
    const QString page = QString::fromUtf8(bytes);
    // The page's own state goes back in the system code page.
    const QString state = URLEncodeText(EmFormState(page, "__VIEWSTATE"), false);
    const QString validation = URLEncodeText(EmFormState(page, "__EVENTVALIDATION"), false);
    TVeyCBAPostInfoRec post = request.Post;
    (void)EnsureNewCategory(post, result.Categories);
    const QString category =
        post.FirstCategoryId.isEmpty() ? QStringLiteral("0") : post.FirstCategoryId;
    const TDateTime date = DateOrNow(request.Post.DateCreated);
    Caller().SetReferer(form);
    const bool redirected = PostRedirected(
        form,
        EmPostTexts(TJebFormBody()
                        .Add("__VIEWSTATE", state, TJebFormEscape::Raw)
                        .Add("__EVENTVALIDATION", validation, TJebFormEscape::Raw),
                    post)
            .Add("blogtype", category, TJebFormEscape::Raw)
            .Add("obt", "0")
            .Add("comment_flag", request.Post.AllowComments == 2 ? QStringLiteral("blogcomment2")
                                                                 : QStringLiteral("blogcomment1"))
            .Add("keyval", QString())
            .Add("Button1", "%E6%8F%90%E4%BA%A4%E4%BF%AE%E6%94%B9", TJebFormEscape::Raw)
            .Encoded(),
        bytes);
    if (!redirected) {
        if (Succeeded())
            SiteFailure(RawToText(bytes));
        return;
    }
    const QString id = EmIdOfTarget(lastURL_);
    if (id.isEmpty()) {
        SiteFailure(RawToText(bytes));
        return;
    }
    result.Done = true;
    result.PostId = id;
    result.DatePublished = date;
    result.Permalink = blogURLText_ + QStringLiteral("/blog_%1.html").arg(id);
}

bool TKibEastMoneyClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    // The post's stored address, when it comes along in the extra text, tells
    // a draft by its marker; without one, a post not published is a draft.
    const bool draft = request.ExtraText.isEmpty() ? request.Publish == 0
                                                   : request.ExtraText.contains(kEmDraftMarker);
    // A delete may come without the blog's address: a post's own address on
    // the blog names its folder.
    const QString link = request.ExtraText;
    if (host.BlogURL.isEmpty() && !draft && link.startsWith(blog_ + QLatin1Char('/')) &&
        link.lastIndexOf(QLatin1Char('/')) > blog_.size())
        blogURLText_ = link.left(link.lastIndexOf(QLatin1Char('/')));
    Caller().SetReferer(blogURLText_ + (draft ? QStringLiteral("/blogtemp.html")
                                              : QStringLiteral("/bloglist_0_1.html")));
    QByteArray bytes;
    if (!HttpPostText(
            blogURLText_ + QStringLiteral("/common_dblog_%1.html")
                               .arg(draft ? QLatin1Char('1') : QLatin1Char('0')),
            TJebFormBody(65001, TJebFormEscape::Raw).Add("blogid", request.PostId).Encoded(), false,
            bytes))
        return false;
    const QString answer = QString::fromUtf8(bytes);
    if (answer.contains(QLatin1String("{\"code\":1}")))
        return true;
    SiteFailure(answer);
    return false;
}

void TKibEastMoneyClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBANewMediaObjectInfoRec& request,
                                        TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString upload = control_ + QStringLiteral("/control/blog_upimg.aspx");
    Caller().SetReferer(control_ + QStringLiteral("/control/blog_add.aspx"));
    QByteArray bytes;
    if (!HttpGetText(upload, bytes))
        return;
    const QString page = QString::fromUtf8(bytes);
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("__VIEWSTATE"), EmFormState(page, "__VIEWSTATE"));
    body.AddFormField(QStringLiteral("__EVENTVALIDATION"), EmFormState(page, "__EVENTVALIDATION"));
    body.AddFile(QStringLiteral("FileUpload1"), request.Media.FileName, &file,
                 request.Media.MimeType);
    body.AddFormField(QStringLiteral("upload_btn"), QStringLiteral("上 传"));
    body.Finish();
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(vsp::kBrowserAccept);
    caller.SetReferer(upload);
    caller.SetContentType(body.ContentType());
    lastURL_.clear();
    caller.SetHandleRedirects(false);
    (void)HttpPostStream(upload, body, false, bytes);
    caller.SetHandleRedirects(true);
    caller.SetContentType(vsp::kFormType);
    if (LastCode() != kEmRedirected) {
        if (Succeeded())
            SiteFailure(RawToText(bytes));
        return;
    }
    SetStatusNow(TVeyExecutionStatusRec{});
    const QString marker = QStringLiteral("tips.aspx?p=");
    const qsizetype at = lastURL_.indexOf(marker);
    if (at >= 0)
        result.URL = lastURL_.mid(at + marker.size());
    if (result.URL.isEmpty())
        SiteFailure(lastURL_);
}

// ----------------------------------------------------------------- parsing

void TKibEastMoneyClass::ListTag(const QString& tagName, const QString& attrName,
                                 const QString& attrValue, bool& wantText) {
    const bool cls = vsp::Is(attrName, "class");
    if (vsp::Is(tagName, "div") && cls) {
        if (vsp::Is(attrValue, "list"))
            inList_ = true;
        else if (vsp::Is(attrValue, "compontentbo"))
            inList_ = false;
        else if (vsp::Is(attrValue, "pagelist") && countingPages_)
            inPager_ = true;
        return;
    }
    if (inPager_ && vsp::Is(tagName, "a") && vsp::Is(attrName, "href") &&
        attrValue.contains(QLatin1String("bloglist_0_"))) {
        bool ok = false;
        const int32_t page =
            TextBetween(attrValue, QStringLiteral("bloglist_0_"), QStringLiteral(".html"), false)
                .toInt(&ok);
        pageCount_ = std::max(pageCount_, ok ? page : 1);
        return;
    }
    if (!inList_)
        return;
    if (vsp::Is(tagName, "li")) {
        afterItem_ = true;
    } else if (afterItem_ && vsp::Is(tagName, "a") && vsp::Is(attrName, "href")) {
        const bool drafts = parseMode_ == kEmDraftList;
        const QString id =
            drafts
                ? TextBetween(attrValue, QStringLiteral("?id="), kEmDraftMarker, false)
                : TextBetween(attrValue, QStringLiteral("/blog_"), QStringLiteral(".html"), false);
        afterItem_ = false;
        if (id.isEmpty())
            return;
        AddListedPost(id, attrValue, drafts ? 1 : 0);
    } else if (vsp::Is(tagName, "span") && cls && vsp::Is(attrValue, "time")) {
        wantText = true;
        textFor_ = kEmTextDate;
    }
}

void TKibEastMoneyClass::EditPageTag(const QString& tagName, const QString& attrName,
                                     const QString& attrValue, bool& wantText) {
    latch_.Take(attrName, attrValue);
    TVeyCBAPostInfoRec& post = post_.Post;
    // Attributes come in any order: each one may complete what the tag says.
    if (vsp::Is(tagName, "input")) {
        if (vsp::Is(latch_.Name, "blogtitle") && !latch_.Value.isNull())
            post.Title = latch_.Value;
        else if (latch_.Checked && vsp::Is(latch_.Id, "blogcomment1"))
            post.AllowComments = 1;
        else if (latch_.Checked && vsp::Is(latch_.Id, "blogcomment2"))
            post.AllowComments = 2;
    } else if (vsp::Is(tagName, "textarea") && vsp::Is(attrName, "name") &&
               vsp::Is(attrValue, "blogcontent")) {
        wantText = true;
        textFor_ = kEmTextContent;
    } else if (vsp::Is(tagName, "select") && vsp::Is(attrName, "name")) {
        inTypeSelect_ = vsp::Is(attrValue, "blogtype");
    } else if (vsp::Is(tagName, "/select")) {
        inTypeSelect_ = false;
    } else if (inTypeSelect_ && vsp::Is(tagName, "option") && latch_.Selected &&
               !latch_.Value.isNull() &&
               (vsp::Is(attrName, "value") || vsp::Is(attrName, "selected"))) {
        post.FirstCategoryId = latch_.Value;
        wantText = true;
        textFor_ = kEmTextCategory;
    }
}

void TKibEastMoneyClass::DoHTMLTag(const QString& tagName, int32_t position,
                                   const QString& attrName, QString& attrValue, bool& wantText,
                                   bool&, bool&) {
    if (position == 0) {
        latch_.Reset();
    }
    switch (parseMode_) {
        case kEmPostList:
        case kEmDraftList:
            ListTag(tagName, attrName, attrValue, wantText);
            return;
        case kEmEditPage:
            EditPageTag(tagName, attrName, attrValue, wantText);
            return;
        default:
            return;
    }
}

void TKibEastMoneyClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    const int32_t field = textFor_;
    textFor_ = 0;
    switch (field) {
        case kEmTextDate:
            if (!posts_.isEmpty())
                posts_.last().DateCreated = ParseDateTime(text);
            return;
        case kEmTextContent:
            post_.Post.Content = TJebLibUtils::HTMLDecode(text);
            return;
        case kEmTextCategory:
            post_.Post.FirstCategory = text.trimmed();
            return;
        default:
            return;
    }
}

constexpr int32_t kEastMoneyHostIds[] = {8002};
constexpr TProviderHostDefault kEastMoneyHosts[] = {
    {VeyProviderRole::EastMoneyPassport, "http://passport.eastmoney.com"},
    {VeyProviderRole::EastMoneyBlog, "http://blog.eastmoney.com"},
    {VeyProviderRole::EastMoneyControl, "http://control.blog.eastmoney.com"},
    {VeyProviderRole::EastMoneyVerifyCode, "http://vcode.eastmoney.com"},
};

VEY_SITE_PROVIDER(TKibEastMoneyClass, .HostIds = kEastMoneyHostIds, .Hosts = kEastMoneyHosts);

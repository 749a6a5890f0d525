#include "VeyBlogBusClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebHTTPErrorCodes.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "OskelleLog.h"
#include "VeyHosts163BlogBusSohu.h"
#include "VeyProviderHosts.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kBusForm = QStringLiteral("application/x-www-form-urlencoded");
const QString kBusLoginAccept = QStringLiteral(
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, */*");
const QString kBusBrowserAccept = QStringLiteral(
    "image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/x-ms-application, application/x-ms-xbap, application/vnd.ms-xpsdocument, "
    "application/xaml+xml, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*");
const QString kBusBrowserAgent = QStringLiteral(
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; User-agent: Mozilla/4.0 "
    "(compatible; MSIE 6.0; Windows NT 5.1; SV1; http://www.tesmar-pennolo.example/) ; .NET CLR "
    "1.1.4322; .NET CLR 2.0.50727; CIBA; .NET CLR 3.0.4506.2152; .NET CLR 3.5.30729; Maxthon "
    "2.0)");

// Parse states.
constexpr uint8_t kBusBlogName = 1, kBusBlogTitle = 2;
constexpr uint8_t kBusCurrent = 10, kBusCategory = 11, kBusCategoryName = 12;
constexpr uint8_t kBusAddress = 20, kBusRow = 21, kBusTotal = 22;
constexpr uint8_t kBusSelect = 30, kBusCategoryText = 31, kBusContent = 32, kBusAbstract = 33;

bool IsBus(const QString& text, const char* name) {
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool HasBus(const QString& text, const char* part) {
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

// Clears a flag when the operation that set it ends, on every path.
struct TBusFlagOff {
    bool& Flag;
    ~TBusFlagOff() { Flag = false; }
};

// The body with its continuation once: callers give the body whole or only
// its first part.
QString BusBody(const TVeyCBAPostInfoRec& post) {
    if (post.MoreText.isEmpty() || post.Content.contains(post.MoreText))
        return post.Content;
    return post.Content + post.MoreText;
}

}  // namespace

TVeyBlogBusClass::TVeyBlogBusClass() {
    providerId_ = Id;
    passport_ = ProviderHost(VeyRoleBlogBus::Passport);
    main_ = ProviderHost(VeyRoleBlogBus::Main);
    app_ = ProviderHost(VeyRoleBlogBus::App);
    admin_ = ProviderHost(VeyRoleBlogBus::Admin);
    files_ = ProviderHost(VeyRoleBlogBus::Files);
}

// ----------------------------------------------------------------- helpers

QString TVeyBlogBusClass::BlogNameOf(const QString& text) const {
    const QString name =
        TextBetween(text, main_ + QStringLiteral("/user/app.php/"), QStringLiteral("/posts"), true);
    return name.isEmpty() ? text : name;
}

QString TVeyBlogBusClass::PostIdOf(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1String("/post/"), 0, Qt::CaseInsensitive);
    const QString id = at < 0 ? QString() : text.mid(at + 6);
    return id.isEmpty() ? text : id;
}

TDateTime TVeyBlogBusClass::ParseDateTime(const QString& text) {
    vey_site_pages::TDateFields fields(text);
    const int year = fields.Take(QLatin1Char('-'), 4);
    const int month = fields.Take(QLatin1Char('-'), 2);
    const int day = fields.Take(QLatin1Char(' '), 2);
    const int hour = fields.Take(QLatin1Char(':'), 2);
    const int minute = fields.Take(QLatin1Char(':'), 2);
    bool number = false;
    int second = fields.Rest.left(2).toInt(&number);
    if (!number)
        second = 0;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (fields.Ok && date.isValid() && time.isValid())
        return DateTimeFromQDateTime(QDateTime(date, time));
    return NowValue();
}

QString TVeyBlogBusClass::TextareaInner(const QString& raw) {
    const qsizetype open = raw.indexOf(QLatin1Char('>'));
    if (open < 0)
        return raw;
    const QString rest = raw.mid(open + 1);
    const qsizetype close = rest.indexOf(QLatin1String("</textarea>"), 0, Qt::CaseInsensitive);
    return close < 0 ? rest : rest.left(close);
}

QString TVeyBlogBusClass::PictureAddress(const QString& blogAddress, const QString& id) {
    QString files = blogAddress;
    while (files.endsWith(QLatin1Char('/')))
        files.chop(1);
    if (!files.endsWith(QLatin1String("/files")))
        files += QStringLiteral("/files");
    return files + QLatin1Char('/') + id;
}

void TVeyBlogBusClass::SetBrowserHeaders(const QString& referer) {
    IJebHTTPCaller& caller = Caller();
    vey_site_pages::SetBrowserHeaders(caller, referer, false, kBusBrowserAccept);
    caller.SetContentType(kBusForm);
    caller.SetUserAgent(kBusBrowserAgent);
}

QString TVeyBlogBusClass::SessionId() {
    return TextBetween(Caller().GetCookies(), QStringLiteral("PHPSESSID="), QStringLiteral(";"),
                       false);
}

QString TVeyBlogBusClass::Admin(const QString& path) const {
    return admin_ + path;
}

TVeyBlogBusClass::TPostTexts TVeyBlogBusClass::EncodePost(const TVeyCBAPostInfoRec& post,
                                                          uint8_t state, const char* timeFormat) {
    TPostTexts texts;
    texts.Title = post.Title;
    texts.Content = BusBody(post);
    texts.Abstract = post.Excerpt;
    texts.Tags = QString(post.Keywords).replace(QLatin1Char(','), QLatin1Char(' '));
    const QDateTime when = QDateTimeFromDateTime(DateOrNow(post.DateCreated));
    texts.Time = when.toString(QString::fromLatin1(timeFormat));
    if (state == 0)
        texts.Visibility = QStringLiteral("public");
    else if (state == 1)
        texts.Visibility = QStringLiteral("hidden");
    return texts;
}

TJebFormBody TVeyBlogBusClass::PostForm(const TPostTexts& texts, const QString& categoryId) {
    TJebFormBody form;
    form.Add("title", texts.Title)
        .Add("post_time", texts.Time)
        .Add("content", texts.Content)
        .Add("sort_id", categoryId, TJebFormEscape::Raw)
        .Add("tags", texts.Tags)
        .Add("excerpt", texts.Abstract);
    if (!texts.Visibility.isEmpty())
        form.Add("visibility", texts.Visibility)
            .Add("password", QString())
            .Add("visi_opt", texts.Visibility);
    return form.Add("allow_comment", "1").Add("allow_trackback", "1").Add("allow_auto_link", "1");
}

// ------------------------------------------------------------------ log-in

bool TVeyBlogBusClass::Login(const TVeyCBACustomHostInfoRec& host) {
    TBusFlagOff fresh{inNewCategory_};
    blog_ = host.BlogURL;
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) && !inNewCategory_)
        return true;
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(kBusLoginAccept);
    caller.SetContentType(kBusForm);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetReferer(passport_ + QStringLiteral("/login_form"));
    const QString gate = QStringLiteral("http%3A%2F%2F") +
                         QUrl(main_).authority().replace(QLatin1Char(':'), QLatin1String("%3A")) +
                         QStringLiteral("%2Fuser%2F");
    // Encoded like the user name, so that "&", "+" or "%" reach the site as typed.
    const QString body = TJebFormBody()
                             .Add("username", host.UserName.trimmed())
                             .Add("password", host.Password, TJebFormEscape::Percent)
                             .Add("x", "32")
                             .Add("y", "21")
                             .Encoded();
    QByteArray answer;
    caller.SetHandleRedirects(false);
    (void)HttpPostText(passport_ + QStringLiteral("/login?goto=") + gate, body, false, answer);
    caller.SetHandleRedirects(true);
    if (LastCode() != JebHTTPError::RedirectNotFollowed)
        return Succeeded();

    // Redirected: signed in unless the user area still shows the form.
    QByteArray page;
    if (!HttpGetText(main_ + QStringLiteral("/user/"), page))
        return false;
    if (PosInPage(QStringLiteral("loginForm"), page) > 0) {
        SetFailure(CodeLoginRefused, QStringLiteral("EJebServerError"), QString());
        SetLoginState(false, QString());
        return false;
    }
    if (!HttpGetText(app_ + QStringLiteral("/plugins/user_app"), page))
        return false;
    sessionText_ = SessionId();
    SetLoginState(true, QString());
    return true;
}

// -------------------------------------------------------------- operations

void TVeyBlogBusClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                     TVeyCBAGetUsersBlogsResultRec& result) {
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    if (!Login(host))
        return;
    blogs_.Text1 = host.UserName;
    QByteArray page;
    if (HttpGetText(Admin(QStringLiteral("/user_blog/blogs")), page)) {
        parseMode_ = 2;
        parseState_ = 0;
        ParseHTMLRaw(page);
        (void)CheckBlogID(blogs_.Blogs.isEmpty() ? QString() : blogs_.Blogs.first().BlogId);
    }
    result = blogs_;
}

void TVeyBlogBusClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetCategoriesInfoRec& request,
                                     TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    // Read again after a category was made: signed in, the blog known.
    if (parseMode_ != 14) {
        if (!Login(host))
            return;
        blogName_ = BlogNameOf(request.BlogId);
        parseMode_ = 3;
    }
    parseState_ = 0;
    QByteArray page;
    if (HttpGetText(Admin(QLatin1Char('/') + blogName_ + QStringLiteral("/categories")), page))
        ParseHTMLRaw(page);
    result = categories_;
}

bool TVeyBlogBusClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                     TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty())
        return false;
    if (inNewCategory_) {
        // On its own: the base keeps the request's blog there.
        blogName_ = BlogNameOf(blogIdText_);
        if (!Login(host_))
            return false;
    }
    const uint8_t mode = parseMode_;
    struct TModeBack {
        uint8_t& Mode;
        uint8_t Kept;
        ~TModeBack() { Mode = Kept; }
    } back{parseMode_, mode};
    const QString name = details.first().Name;
    const QString address = Admin(QLatin1Char('/') + blogName_ + QStringLiteral("/categories"));
    SetBrowserHeaders(address);
    QByteArray answer;
    Caller().SetHandleRedirects(false);
    (void)HttpPostText(address, TJebFormBody().Add("name", name).Encoded(), false, answer);
    Caller().SetHandleRedirects(true);
    if (LastCode() != JebHTTPError::RedirectNotFollowed) {
        SiteFailure(QString::fromUtf8(answer));
        return false;
    }
    SetStatusNow(TVeyExecutionStatusRec{});
    parseMode_ = 14;
    TVeyCBAGetCategoriesResultRec list;
    GetCategories(host_, {blogName_, QString()}, list);
    if (!Succeeded())
        return false;
    for (const TVeyCBAGetCategoriesItemResultRec& category : list.Categories)
        if (category.Name == name) {
            items = {category};
            return true;
        }
    SiteFailure(QString::fromUtf8(answer));
    return false;
}

void TVeyBlogBusClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAGetPostInfoRec& request,
                               TVeyCBAGetPostResultRec& result) {
    post_ = TVeyCBAPostInfoRec{};
    if (!Login(host)) {
        result.Post = post_;
        return;
    }
    dateText_.clear();
    rawContent_.clear();
    rawAbstract_.clear();
    categoryId_.clear();
    post_.PostStatus = request.PostStatus;
    post_.Link = request.Permalink;
    blogName_ = BlogNameOf(request.BlogId);
    const QString id = PostIdOf(request.PostId);
    QByteArray page;
    if (HttpGetText(Admin(QLatin1Char('/') + blogName_ + QStringLiteral("/posts/") + id +
                          QStringLiteral("/form")),
                    page)) {
        parseMode_ = 12;
        parseState_ = 0;
        const QString text = RawToText(page);
        if (text.contains(QLatin1String("select[name=sort_id]")))
            categoryId_ =
                TJebLibUtils::TextAfter(TextBetween(text, QStringLiteral("select[name=sort_id]"),
                                                    QStringLiteral(");"), true),
                                        QStringLiteral("val("), true);
        post_.FirstCategoryId = categoryId_;
        ParseHTMLRaw(page);
        if (Succeeded()) {
            post_.Content = TextareaInner(rawContent_);
            post_.Excerpt = TextareaInner(rawAbstract_);
            post_.DateCreated = ParseDateTime(dateText_);
            post_.PostId = request.PostId;
            post_.Keywords = post_.Keywords.trimmed();
        }
    }
    result.Post = post_;
}

void TVeyBlogBusClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetRecentPostsInfoRec& request,
                                      TVeyCBAGetRecentPostsResultRec& result) {
    posts_.clear();
    blogName_ = BlogNameOf(request.BlogId);
    const int32_t wanted = std::max(request.Count, 0);
    if (Login(host)) {
        Progress(10);
        pageCount_ = 0;
        parseMode_ = 4;
        parseState_ = 0;
        const QString list = Admin(QLatin1Char('/') + blogName_ + QStringLiteral("/posts"));
        QByteArray page;
        if (HttpGetText(list, page)) {
            Progress(20);
            ParseHTMLRaw(page);
            if (!blog_.isEmpty()) {
                const QString address =
                    blog_.endsWith(QLatin1Char('/')) ? blog_ : blog_ + QLatin1Char('/');
                if (HttpGetText(address, page)) {
                    ParseHTMLRaw(page);
                } else if (!IsCancelled()) {
                    // The list is read already; the blog's own page only adds to it.
                    qCDebug(lcOskelle, "BlogBus blog page unread: %s", qPrintable(address));
                    SetStatusNow(TVeyExecutionStatusRec{});
                }
            }
        }
        if (posts_.size() >= wanted) {
            posts_ = posts_.mid(0, wanted);
            pageCount_ = 0;
        }
        Progress(30);
        // The pager may name further pages as the list goes on.
        for (int32_t p = 2; p <= std::min(pageCount_, kMaxListPages); ++p) {
            if (posts_.size() >= wanted)
                break;
            parseState_ = 0;
            const qsizetype before = posts_.size();
            if (!HttpGetText(list + QStringLiteral("?page=%1").arg(p), page))
                break;
            ParseHTMLRaw(page);
            if (!Succeeded() || posts_.size() == before)
                break;
            Progress(p * 70 / std::min(pageCount_, kMaxListPages) + 30);
        }
        posts_ = posts_.mid(0, wanted);
    }
    Progress(100);
    result.Posts = posts_;
}

void TVeyBlogBusClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBANewPostInfoRec& request,
                               TVeyCBANewPostResultRec& result) {
    TVeyCBANewPostResultRec out;
    // New posts go out on a fresh sign-in.
    inNewCategory_ = true;
    TBusFlagOff fresh{inNewCategory_};
    if (Login(host) && Sleep(1000)) {
        blogName_ = BlogNameOf(request.BlogId);
        titleSought_ = request.Post.Title;
        TVeyCBAPostInfoRec post = request.Post;
        const TPostTexts texts = EncodePost(post, request.PostStatus, "yyyy-MM-dd HH:mm");
        out.DatePublished = DateOrNow(post.DateCreated);
        const QString posts = Admin(QLatin1Char('/') + blogName_ + QStringLiteral("/posts"));
        const QString form = posts + QStringLiteral("/form");
        QByteArray page;
        (void)HttpGetText(form, page);
        if (Sleep(1000)) {
            (void)EnsureNewCategory(post, out.Categories);
            IJebHTTPCaller& caller = Caller();
            caller.SetReferer(form);
            caller.AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest"));
            caller.SetUserAgent(kBusBrowserAgent);
            caller.SetConnection(QStringLiteral("Keep-Alive"));
            caller.SetContentType(kBusForm);
            const QString body = PostForm(texts, post.FirstCategoryId).Add("force", "0").Encoded();
            QByteArray bytes;
            const bool posted = HttpPostText(posts + QLatin1Char('/'), body, false, bytes);
            const QString answer = QString::fromUtf8(bytes);
            if (Sleep(1000) && posted) {
                if (answer.contains(QLatin1String("success"))) {
                    if (HttpGetText(posts, page)) {
                        parseMode_ = 6;
                        parseState_ = 0;
                        posts_.clear();
                        ParseHTMLRaw(page);
                        for (const TVeyCBAPostInfoRec& row : posts_)
                            if (row.Title.trimmed() == titleSought_.trimmed()) {
                                out.PostId = row.PostId;
                                out.Permalink = row.Link;
                                break;
                            }
                        if (out.PostId.isEmpty())
                            SiteFailure(QString::fromUtf8(page));
                    }
                } else if (answer.contains(QLatin1String("parent.bad()"))) {
                    SetFailure(CodeRefused, QStringLiteral("EJebServerError"),
                               QStringLiteral(
                                   "您提交的日志中包含一些敏感词汇，请去除文中的敏感词汇后再提交"
                                   "。\\n为了维护博客大巴网络和谐，请您在撰写日志时尽量不要涉及政"
                                   "治或低俗内容，谢谢您的配合。"));
                } else {
                    SiteFailure(answer);
                }
            }
        }
    }
    result = out;
}

void TVeyBlogBusClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAEditPostInfoRec& request,
                                TVeyCBAEditPostResultRec& result) {
    TVeyCBAEditPostResultRec out;
    out.Done = false;
    if (Login(host)) {
        blogName_ = BlogNameOf(request.BlogId);
        const QString id = PostIdOf(request.PostId);
        TVeyCBAPostInfoRec post = request.Post;
        const TPostTexts texts = EncodePost(post, request.PostStatus, "yyyy-MM-dd HH:mm:ss");
        out.DatePublished = DateOrNow(post.DateCreated);
        const QString address =
            Admin(QLatin1Char('/') + blogName_ + QStringLiteral("/posts/") + id);
        const QString form = address + QStringLiteral("/form");
        QByteArray page;
        (void)HttpGetText(form, page);
        (void)EnsureNewCategory(post, out.Categories);
        Caller().SetReferer(form);
        Caller().SetContentType(kBusForm);
        const QString body = PostForm(texts, post.FirstCategoryId)
                                 .Add("REQUEST_METHOD", "PUT")
                                 .Add("force", "0")
                                 .Encoded();
        QByteArray bytes;
        const bool posted = HttpPostText(address, body, false, bytes);
        const QString answer = QString::fromUtf8(bytes);
        if (posted && answer.contains(QLatin1String("success")) && !request.PostId.isEmpty()) {
            out.Done = true;
            out.PostId = request.PostId;
            out.Permalink = post.Link;
        } else if (posted) {
            SiteFailure(answer);
        }
    }
    result = out;
}

bool TVeyBlogBusClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBADeletePostInfoRec& request) {
    blogName_ = BlogNameOf(request.BlogId);
    const QString id = PostIdOf(request.PostId);
    inNewCategory_ = true;
    TBusFlagOff fresh{inNewCategory_};
    if (!Login(host) || !Sleep(1000))
        return false;
    const QString posts = Admin(QLatin1Char('/') + blogName_ + QStringLiteral("/posts"));
    QByteArray page;
    (void)HttpGetText(posts + QLatin1Char('/') + id + QStringLiteral("/form"), page);
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(posts + QStringLiteral("/posts?status="));
    caller.SetContentType(kBusForm);
    caller.SetHandleRedirects(false);
    QByteArray answer;
    const bool answered = HttpPostText(posts,
                                       TJebFormBody(65001, TJebFormEscape::Raw)
                                           .Add("REQUEST_METHOD", "DELETE")
                                           .Add("id%5B%5D", id)
                                           .Add("cate_id", QString())
                                           .Encoded(),
                                       false, answer);
    caller.SetHandleRedirects(true);
    uint8_t code = LastCode();
    if (answered) {
        TVeyExecutionStatusRec last;
        caller.GetLastError(last);
        code = last.ErrorCode;
    }
    if (code == JebHTTPError::RedirectNotFollowed || code == JebHTTPError::FollowedRedirects) {
        SetStatusNow(TVeyExecutionStatusRec{});
        return true;
    }
    // Answered without the redirect: not deleted, and said so.
    if (answered)
        SiteFailure(QString::fromUtf8(answer));
    return false;
}

void TVeyBlogBusClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBANewMediaObjectInfoRec& request,
                                      TVeyCBANewMediaObjectResultRec& result) {
    if (!PictureWithin(request, PictureLimit, CodeRefused, QStringLiteral("图片文件大小超过5M")))
        return;
    if (!Login(host))
        return;
    blogName_ = BlogNameOf(request.BlogId);
    const QString session = SessionId();
    QFile file(request.Media.LocalFile);
    if (!OpenPicture(file))
        return;
    const QString fileName = request.Media.FileName.isEmpty()
                                 ? QFileInfo(request.Media.LocalFile).fileName()
                                 : request.Media.FileName;
    TJebMultiPartFormDataStream body;
    body.AddFormField(QStringLiteral("Filename"), fileName);
    body.AddFormField(QStringLiteral("PHPSESSID"), session);
    vey_site_pages::AddFlashPicture(body, QStringLiteral("Filedata"), fileName, file);
    IJebHTTPCaller& caller = Caller();
    vey_site_pages::SetFlashUploadHeaders(caller, body.ContentType());
    caller.SetReferer(QString());
    QByteArray answer;
    if (!HttpPostStream(
            files_ + QStringLiteral("/documents/") + blogName_ + QStringLiteral("/upload"), body,
            false, answer))
        return;
    const QString text = DecodeFromCodePage(answer);
    const QString id = TextBetween(text, QStringLiteral("\"id\":\""), QStringLiteral("\""), true);
    if (id.isEmpty()) {
        SiteFailure(text);
        return;
    }
    result.URL = PictureAddress(blog_, id);
}

// ------------------------------------------------------------ HTML reading

void TVeyBlogBusClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                 QString& attrValue, bool& wantText, bool&, bool& wantRaw) {
    const bool a = IsBus(tagName, "a") && IsBus(attrName, "href");
    const bool classOf = IsBus(attrName, "class");
    switch (parseMode_) {
        case 2:
            if (IsBus(tagName, "h4") && classOf && IsBus(attrValue, "blogname")) {
                parseState_ = kBusBlogName;
            } else if (parseState_ == kBusBlogName && a && HasBus(attrValue, "/posts/")) {
                TVeyCBAGetUsersBlogsItemResultRec blog;
                blog.BlogId =
                    TextBetween(attrValue, QStringLiteral("/"), QStringLiteral("/posts/"), true);
                blog.URL = main_ + QStringLiteral("/user/app.php/") + blog.BlogId +
                           QStringLiteral("/files");
                blogs_.Blogs.append(blog);
                wantText = true;
                parseState_ = kBusBlogTitle;
            }
            break;
        case 3:
        case 14:
            if (IsBus(tagName, "span") && classOf && IsBus(attrValue, "subcurrent")) {
                parseState_ = kBusCurrent;
            } else if (parseState_ == kBusCurrent && a) {
                categories_.Text = attrValue;
                parseState_ = 0;
            } else if (IsBus(tagName, "input") && classOf && IsBus(attrValue, "mch")) {
                parseState_ = kBusCategory;
            } else if (parseState_ == kBusCategory && a && HasBus(attrValue, "?cate=")) {
                TVeyCBAGetCategoriesItemResultRec category;
                category.CategoryId =
                    TJebLibUtils::TextAfter(attrValue, QStringLiteral("?cate="), true);
                category.URL = admin_ + attrValue.toLower();
                categories_.Categories.append(category);
                wantText = true;
                parseState_ = kBusCategoryName;
            }
            break;
        case 4:
        case 6:
            if (parseMode_ == 4 && blog_.isEmpty() && IsBus(tagName, "span") && classOf &&
                IsBus(attrValue, "subcurrent")) {
                parseState_ = kBusAddress;
            } else if (parseState_ == kBusAddress && a) {
                blog_ = attrValue;
                parseState_ = 0;
            } else if (IsBus(tagName, "input") && classOf && IsBus(attrValue, "sel")) {
                parseState_ = kBusRow;
                titleWanted_ = false;
            } else if (parseState_ == kBusRow && IsBus(tagName, "img") && IsBus(attrName, "id")) {
                TVeyCBAPostInfoRec post;
                post.PostId = attrValue;
                posts_.append(post);
            } else if (parseState_ == kBusRow && IsBus(tagName, "img") &&
                       IsBus(attrName, "status") && !posts_.isEmpty()) {
                posts_.last().PostStatus = attrValue == QLatin1String("1") ? 0 : 1;
            } else if (parseState_ == kBusRow && a && HasBus(attrValue, "/form")) {
                wantText = true;
                titleWanted_ = true;
            } else if (parseState_ == kBusRow && a && HasBus(attrValue, "/logs/")) {
                if (!posts_.isEmpty())
                    posts_.last().Link = attrValue;
                parseState_ = 0;
            } else if (parseMode_ == 4 && pageCount_ == 0 && IsBus(tagName, "span") && classOf &&
                       IsBus(attrValue, "total")) {
                wantText = true;
                parseState_ = kBusTotal;
            }
            break;
        case 12:
            if (position == 0)
                pendingInput_.clear();
            if (IsBus(tagName, "input") && IsBus(attrName, "name")) {
                pendingInput_ = attrValue.toLower();
            } else if (IsBus(tagName, "input") && IsBus(attrName, "value")) {
                if (pendingInput_ == QLatin1String("title"))
                    post_.Title = attrValue;
                else if (pendingInput_ == QLatin1String("post_time"))
                    dateText_ = attrValue;
                else if (pendingInput_ == QLatin1String("tags"))
                    post_.Keywords = QString(attrValue)
                                         .replace(QLatin1Char(','), QLatin1Char('\x01'))
                                         .replace(QLatin1Char(' '), QLatin1Char(','))
                                         .replace(QLatin1Char('\x01'), QLatin1Char(' '));
            } else if (IsBus(tagName, "select") && IsBus(attrName, "name") &&
                       IsBus(attrValue, "sort_id")) {
                parseState_ = kBusSelect;
            } else if (parseState_ == kBusSelect && IsBus(tagName, "option") &&
                       IsBus(attrName, "value") && attrValue == categoryId_) {
                wantText = true;
                parseState_ = kBusCategoryText;
            } else if (IsBus(tagName, "textarea") && IsBus(attrName, "name") &&
                       IsBus(attrValue, "content")) {
                wantRaw = true;
                parseState_ = kBusContent;
            } else if (parseState_ == kBusContent && IsBus(tagName, "div") && classOf &&
                       IsBus(attrValue, "postwrite_cate")) {
                wantRaw = false;
                parseState_ = 0;
            } else if (IsBus(tagName, "textarea") && IsBus(attrName, "name") &&
                       IsBus(attrValue, "excerpt")) {
                wantRaw = true;
                parseState_ = kBusAbstract;
            } else if (parseState_ == kBusAbstract && IsBus(tagName, "div") && classOf) {
                wantRaw = false;
                parseState_ = 0;
            }
            break;
        default:
            break;
    }
}

void TVeyBlogBusClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    switch (parseMode_) {
        case 2:
            if (parseState_ == kBusBlogTitle && !blogs_.Blogs.isEmpty()) {
                blogs_.Blogs.last().BlogName = text.trimmed();
                parseState_ = 0;
            }
            break;
        case 3:
        case 14:
            if (parseState_ == kBusCategoryName && !categories_.Categories.isEmpty()) {
                categories_.Categories.last().Name = text.trimmed();
                parseState_ = 0;
            }
            break;
        case 4:
        case 6:
            if (parseState_ == kBusTotal) {
                bool ok = false;
                pageCount_ = TextBetween(text, QStringLiteral("共"), QStringLiteral("页"), false)
                                 .trimmed()
                                 .toInt(&ok);
                if (!ok)
                    pageCount_ = 1;
                parseState_ = 0;
            } else if (parseState_ == kBusRow && titleWanted_ && !posts_.isEmpty()) {
                posts_.last().Title = text.trimmed();
                titleWanted_ = false;
            }
            break;
        case 12:
            if (parseState_ == kBusCategoryText) {
                post_.FirstCategory = text.trimmed();
                parseState_ = 0;
            }
            break;
        default:
            break;
    }
}

void TVeyBlogBusClass::DoHTMLRaw(const QString& raw) {
    if (parseMode_ != 12)
        return;
    if (parseState_ == kBusContent)
        rawContent_ += raw;
    else if (parseState_ == kBusAbstract)
        rawAbstract_ += raw;
}

constexpr int32_t kBlogBusHostIds[] = {67};
constexpr TProviderHostDefault kBlogBusHosts[] = {
    {VeyRoleBlogBus::Passport, "http://passport.blogbus.com"},
    {VeyRoleBlogBus::Main, "http://www.blogbus.com"},
    {VeyRoleBlogBus::App, "http://app.blogbus.com"},
    {VeyRoleBlogBus::Admin, "http://blog.blogbus.com"},
    {VeyRoleBlogBus::Files, "http://files.blogbus.com"},
};

VEY_SITE_PROVIDER(TVeyBlogBusClass, .HostIds = kBlogBusHostIds, .Hosts = kBlogBusHosts);

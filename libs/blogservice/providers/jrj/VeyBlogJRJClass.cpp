#include "VeyBlogJRJClass.h"

#include "CodePage.h"
#include "JebHTTPErrorCodes.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyJRJBabyTreeKaiXin001Hosts.h"
#include "VeySiteForm.h"
#include "VeySiteRegistration.h"

#include <QFile>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kJrjBlogSet = 2, kJrjCategories = 3, kJrjPublished = 4, kJrjView = 5,
                  kJrjDrafts = 11, kJrjCategoriesAgain = 14;
constexpr uint8_t kJrjSiteFailure = 98;
constexpr int32_t kJrjSelectClass = 1, kJrjSelectPrivacy = 2, kJrjSelectComment = 3;

struct TJrjChannel {
    const char* Code;
    const char* Name;
};
constexpr TJrjChannel kJrjChannels[] = {{"1", "财经"},  {"2", "股票"}, {"3", "基金"},
                                        {"5", "理财"},  {"7", "期货"}, {"19", "行情"},
                                        {"23", "港股"}, {"0", "其他"}};

const QString kJrjViewPage =
    QStringLiteral("/app/blog/articleDoView.jspa?ArticleId=%1&source=myjrj");
const QString kJrjDone = QStringLiteral("操作已完成！");

QString JrjText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

bool JrjRedirected(const TVeyExecutionStatusRec& status) {
    return !status.Success && status.ErrorCode == JebHTTPError::RedirectNotFollowed;
}

}  // namespace

namespace {

// The site's forms are in the system's code page.
TJebFormBody JrjForm() {
    return TJebFormBody(0);
}

}  // namespace

struct TKibBlogJRJClass::TArticle {
    QString Title, Category, Summary, Content, Tags, Channel, Privacy, Comment, Notice;
    TVeyFormPairs StockPart;
};

TKibBlogJRJClass::TKibBlogJRJClass() {
    providerId_ = Id;
    signOn_ = ProviderHost(VeyProviderRole::JRJSignOn);
    member_ = ProviderHost(VeyProviderRole::JRJMember);
    blog_ = ProviderHost(VeyProviderRole::JRJBlog);
    upload_ = ProviderHost(VeyProviderRole::JRJUpload);
    picture_ = ProviderHost(VeyProviderRole::JRJPicture);
    Caller().SetUserAgent(vsp::kLumivoUserAgent);
    Caller().SetContentType(vsp::kFormType);
}

QString TKibBlogJRJClass::PublishedLink(const QString& postId) const {
    return blog_ + QStringLiteral("/%1,%2a.html").arg(blogIdText_, postId);
}

bool TKibBlogJRJClass::GetPage(const QString& address, QString& text) {
    QByteArray bytes;
    const bool read = HttpGetText(address, bytes);
    text = DecodeFromCodePage(bytes);
    return read;
}

void TKibBlogJRJClass::Parse(const QString& text, uint8_t mode) {
    parseMode_ = mode;
    pager_ = false;
    inEntry_ = false;
    collecting_ = false;
    select_ = 0;
    optionText_ = false;
    ParseHTMLText(text);
}

std::pair<QString, QString> TKibBlogJRJClass::PickChannel(QString& tags) {
    for (const TJrjChannel& channel : kJrjChannels) {
        const QString name = JrjText(channel.Name);
        const qsizetype at = tags.indexOf(name);
        if (at >= 0) {
            tags.remove(at, name.size());
            return {QLatin1String(channel.Code), name};
        }
    }
    return {QStringLiteral("0"), JrjText("其他")};
}

QString TKibBlogJRJClass::ChannelName(const QString& code) {
    for (const TJrjChannel& channel : kJrjChannels)
        if (code == QLatin1String(channel.Code))
            return JrjText(channel.Name);
    return JrjText("其他");
}

QStringList TKibBlogJRJClass::FillChannelNames() {
    QStringList names;
    for (const TJrjChannel& channel : kJrjChannels)
        names.append(JrjText(channel.Name));
    return names;
}

TDateTime TKibBlogJRJClass::ParseListDate(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype first = t.indexOf(QLatin1Char('-'));
    const qsizetype second = first < 0 ? -1 : t.indexOf(QLatin1Char('-'), first + 1);
    const qsizetype space = second < 0 ? -1 : t.indexOf(QLatin1Char(' '), second + 1);
    const qsizetype colon = space < 0 ? -1 : t.indexOf(QLatin1Char(':'), space + 1);
    if (first < 4 || colon < 0)
        return NowValue();
    bool ok[5] = {};
    const QDate date(t.mid(first - 4, 4).toInt(&ok[0]), t.mid(second - 2, 2).toInt(&ok[1]),
                     t.mid(space - 2, 2).toInt(&ok[2]));
    const QTime time(t.mid(colon - 2, 2).toInt(&ok[3]), t.mid(colon + 1).trimmed().toInt(&ok[4]));
    for (const bool b : ok)
        if (!b)
            return NowValue();
    return DateTimeOrNow(date, time);
}

// ------------------------------------------------------------------ log-in

bool TKibBlogJRJClass::Login(const TVeyCBACustomHostInfoRec& host) {
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) &&
        !inNewCategory_) {
        blogURLText_ = host.BlogURL;
        return true;
    }
    const QString proxy = member_ + QStringLiteral("/app/blog/proxyLogin.html");
    SetFormHeaders(proxy);
    Caller().SetHandleRedirects(false);
    QByteArray answer;
    // The password is encoded too: a "&" or "%" in it would break the form.
    (void)HttpPostText(signOn_ + QStringLiteral("/sso/ssologin"),
                       JrjForm()
                           .Add("isVerifyCode", "false")
                           .Add("SPID", "blog")
                           .Add("LoginID", host.UserName.trimmed())
                           .Add("Passwd", host.Password)
                           .Add("ReturnURL", blog_)
                           .Encoded(),
                       false, answer);
    Caller().SetHandleRedirects(true);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (status.Success) {
        // Answered in place: the sign-on did not take.
        SetFailure(CodeNotLoggedIn, QStringLiteral("EJebServerError"), DecodeFromCodePage(answer));
        return false;
    }
    if (!JrjRedirected(status))
        return false;
    QString page;
    if (!GetPage(proxy, page))
        return false;
    if (!page.contains(JrjText("进入我的博客"))) {
        SiteFailure(page);
        return false;
    }
    blogURLText_ = host.BlogURL;
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibBlogJRJClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                     TVeyCBAGetUsersBlogsResultRec& result) {
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    if (!Login(host))
        return;
    blogs_.Text1 = host.UserName;
    QString page;
    if (!GetPage(member_ + QStringLiteral("/app/blog/myblogset.jspa"), page))
        return;
    Parse(page, kJrjBlogSet);
    result = blogs_;
    (void)CheckBlogID(blogs_.Blogs.isEmpty() ? QString() : blogs_.Blogs.first().BlogId);
}

void TKibBlogJRJClass::ReadCategories() {
    categories_.Categories.clear();
    categories_.Text = blogURLText_;
    QString page;
    if (GetPage(member_ + QStringLiteral("/app/blog/myblogclass.jspa"), page))
        Parse(page, parseMode_);
}

void TKibBlogJRJClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetCategoriesInfoRec& request,
                                     TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    if (!SignInTo(host, request.BlogId))
        return;
    parseMode_ = kJrjCategories;
    ReadCategories();
    result = categories_;
}

bool TKibBlogJRJClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                     TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    SetFormHeaders(member_ + QStringLiteral("/app/blog/myblogclass.jspa"));
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QString answer;
    // Encoded whole from the code page: a "&" or "#" would cut the name, and
    // a "%u" escape is no valid address.
    if (!GetPage(JrjForm()
                     .Add("Title", name)
                     .AppendTo(member_ + QStringLiteral("/app/blog/articleClassInsert.jspa")),
                 answer))
        return false;
    bool made = false;
    if (answer.contains(kJrjDone)) {
        parseMode_ = kJrjCategoriesAgain;
        ReadCategories();
        made = TakeCategoryNamed(name, items);
    }
    if (!made && Succeeded())
        SiteFailure(answer);
    parseMode_ = mode;
    return made;
}

bool TKibBlogJRJClass::ReadList(const QString& path, int32_t page, uint8_t mode) {
    QString text;
    if (!GetPage(member_ + path + QString::number(page), text))
        return false;
    // The pager is read while no page count is known.
    pagerSeen_ = pageCount_ != 0;
    Parse(text, mode);
    return true;
}

void TKibBlogJRJClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetRecentPostsInfoRec& request,
                                      TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    if (!SignInTo(host, request.BlogId))
        return;
    Progress(10);
    posts_.clear();
    pageCount_ = 0;
    const int32_t wanted = std::max(request.Count, 0);
    const QString published = QStringLiteral("/app/blog/mybloglist.jspa?_pn=");
    if (!ReadList(published, 1, kJrjPublished))
        return;
    Progress(20);
    if (posts_.size() >= wanted) {
        posts_ = posts_.mid(0, wanted);
        pageCount_ = 0;
    }
    const int32_t pages = pageCount_;
    for (int32_t p = 2; p <= pages && posts_.size() < wanted; ++p) {
        if (!ReadList(published, p, kJrjPublished))
            break;
        posts_ = posts_.mid(0, wanted);
        Progress(p * 70 / pages + 20);
    }
    if (posts_.size() < wanted) {
        pageCount_ = 0;
        const QString drafts = QStringLiteral("/app/blog/myblogdraft.jspa?_pn=");
        if (ReadList(drafts, 1, kJrjDrafts)) {
            posts_ = posts_.mid(0, wanted);
            const int32_t draftPages = pageCount_;
            for (int32_t p = 2; p <= draftPages && posts_.size() < wanted; ++p) {
                if (!ReadList(drafts, p, kJrjDrafts))
                    break;
                posts_ = posts_.mid(0, wanted);
            }
        }
    }
    Progress(100);
    result.Posts = posts_;
}

void TKibBlogJRJClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAGetPostInfoRec& request,
                               TVeyCBAGetPostResultRec& result) {
    if (!SignInTo(host, request.BlogId))
        return;
    StartPost(request);
    const bool published = !blogIdText_.isEmpty() && request.Permalink.contains(blogIdText_);
    post_.Post.PostStatus = published ? 0 : 1;
    QString page;
    if (!GetPage(published ? member_ + kJrjViewPage.arg(request.PostId) : request.Permalink, page))
        return;
    rawHTML_.clear();
    Parse(page, kJrjView);
    const QString raw = rawHTML_.mid(rawHTML_.indexOf(QLatin1Char('>')) + 1);
    const qsizetype end = raw.indexOf(QLatin1String("</textarea>"), 0, Qt::CaseInsensitive);
    post_.Post.Content = end < 0 ? QString() : raw.left(end);
    if (post_.Post.FirstCategoryId == QLatin1String("0")) {
        post_.Post.FirstCategoryId.clear();
        post_.Post.FirstCategory.clear();
    }
    post_.Post.ExtraText = GetValuesText();
    result = post_;
}

QString TKibBlogJRJClass::ArticleBody(TJebFormBody& body, const TArticle& article) const {
    body.Add("Title", article.Title)
        .Add("articleClassId", article.Category, TJebFormEscape::Raw)
        .Add("classTitle", QString())
        .Add("Summary", article.Summary)
        .Add("Content", article.Content)
        .Add("KeyWord", article.Tags);
    AddPairs(body, article.StockPart)
        .Add("SysClassID", article.Channel, TJebFormEscape::Raw)
        .Add("Privacy", article.Privacy, TJebFormEscape::Raw)
        .Add("IsComment", article.Comment, TJebFormEscape::Raw)
        .Add("sendMsgTag", article.Notice, TJebFormEscape::Raw);
    return body.Encoded();
}

bool TKibBlogJRJClass::LookUpDraft(const QString& title, QString& postId, QString& link) {
    posts_.clear();
    pageCount_ = 1;
    if (!ReadList(QStringLiteral("/app/blog/myblogdraft.jspa?_pn="), 1, kJrjDrafts))
        return false;
    int32_t matches = 0;
    for (const TVeyCBAPostInfoRec& post : posts_)
        if (post.Title == title && ++matches == 1) {
            postId = post.PostId;
            link = post.Link;
        }
    posts_.clear();
    if (matches == 1)
        return true;
    // Saved; only a title listed once tells which draft it is.
    postId.clear();
    link.clear();
    SetStatusNow(TVeyExecutionStatusRec{
        true, 0, QString(),
        QStringLiteral("The post was saved, but its id is unknown: %1 drafts are titled \"%2\".")
            .arg(matches)
            .arg(title)});
    return true;
}

namespace {

QString JrjComment(uint8_t pingMode, const QString& fallback) {
    if (pingMode == 1)
        return QStringLiteral("0");
    if (pingMode == 2)
        return QStringLiteral("3");
    return fallback;
}

}  // namespace

void TKibBlogJRJClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBANewPostInfoRec& request,
                               TVeyCBANewPostResultRec& result) {
    if (!SignInTo(host, request.BlogId))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    QString tags = post.Keywords;
    TArticle article;
    article.Channel = PickChannel(tags).first;
    article.Title = post.Title;
    article.Content = post.Content;
    article.Summary = post.Excerpt;
    article.Tags = tags.replace(QLatin1Char(','), QLatin1Char(' ')).trimmed();
    result.DatePublished = DateOrNow(post.DateCreated);
    const QString write = member_ + QStringLiteral("/app/blog/myblogwrite.jspa?source=blog");
    SetFormHeaders(blog_);
    QString page;
    if (!GetPage(write, page))
        return;
    (void)EnsureNewCategory(post, result.Categories);
    article.Category = post.FirstCategoryId.isEmpty() ? QStringLiteral("0") : post.FirstCategoryId;
    const bool draft = request.PostStatus == 1;
    article.Privacy = request.PostStatus == 2 ? QStringLiteral("3") : QStringLiteral("0");
    article.Comment = post.AllowComments <= 1 ? QStringLiteral("0") : QStringLiteral("3");
    article.Notice = QStringLiteral("0");
    article.StockPart = {RawPair("IKeyWord1", "%B4%FA%C2%EB%2F%BC%F2%B3%C6%2F%C6%B4%D2%F4"),
                         RawPair("IKeyWord", QString()), RawPair("IKeyWordType", QString()),
                         RawPair("stockCode", QString())};
    SetFormHeaders(write);
    QByteArray bytes;
    if (!HttpPostText(member_ + (draft ? QStringLiteral("/app/blog/articleDraftDoAdd.jspa")
                                       : QStringLiteral("/app/blog/articleDoAdd.jspa")),
                      ArticleBody(JrjForm().Add("source", "myjrj"), article), false, bytes))
        return;
    const QString answer = DecodeFromCodePage(bytes);
    if ((draft && answer.contains(JrjText("文章已保存成功"))) ||
        (!draft && answer.contains(JrjText("草稿箱")))) {
        if (!Sleep(1000)) {
            SetAbortedStatus();
            return;
        }
        if (!LookUpDraft(request.Post.Title, result.PostId, result.Permalink) ||
            result.PostId.isEmpty())
            return;
        if (!draft) {
            if (!Sleep(5000)) {
                SetAbortedStatus();
                return;
            }
            result.Permalink = PublishedLink(result.PostId);
        }
        return;
    }
    if (!draft && answer.contains(JrjText("发表成功"))) {
        result.Permalink = TextBetween(answer, QStringLiteral("parent.location = \""),
                                       QStringLiteral("\""), false);
        result.PostId =
            TextBetween(result.Permalink, QStringLiteral(","), QStringLiteral("a.html"), false);
    }
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        SiteFailure(answer);
    }
}

void TKibBlogJRJClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAEditPostInfoRec& request,
                                TVeyCBAEditPostResultRec& result) {
    if (!SignInToEdit(host, request, result))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    SetValuesText(post.ExtraText);
    QString tags = post.Keywords;
    TArticle article;
    article.Channel = PickChannel(tags).first;
    article.Title = post.Title;
    article.Content = post.Content;
    article.Summary = post.Excerpt;
    article.Tags = tags.replace(QLatin1Char(','), QLatin1Char(' ')).trimmed();
    result.DatePublished = DateOrNow(post.DateCreated);
    const QString view = member_ + kJrjViewPage.arg(request.PostId);
    SetFormHeaders(blogURLText_);
    QString page;
    if (!GetPage(view, page))
        return;
    (void)EnsureNewCategory(post, result.Categories);
    article.Category = post.FirstCategoryId.isEmpty() ? QStringLiteral("0") : post.FirstCategoryId;
    const bool draft = request.PostStatus == 1;
    article.Privacy = GetValue(1).isEmpty() ? QStringLiteral("0") : GetValue(1);
    if (request.PostStatus == 2)
        article.Privacy = QStringLiteral("3");
    if (GetValue(2).isEmpty())
        article.StockPart = {RawPair("IKeyWord", QString()), RawPair("IKeyWordType", QString()),
                             RawPair("stockName", QString()), RawPair("stockCode", QString())};
    else
        article.StockPart = {{"IKeyWord", GetValue(2), TJebFormEscape::Form},
                             RawPair("IKeyWordType", QString()),
                             RawPair("stockCode", QString())};
    article.Comment =
        JrjComment(post.AllowComments, GetValue(3).isEmpty() ? QStringLiteral("0") : GetValue(3));
    article.Notice = GetValue(4).isEmpty() ? QStringLiteral("0") : GetValue(4);
    SetFormHeaders(view);
    QByteArray bytes;
    if (!HttpPostText(member_ + (draft ? QStringLiteral("/app/blog/articleDraftDoUpdate.jspa")
                                       : QStringLiteral("/app/blog/articleDoUpdate.jspa")),
                      ArticleBody(JrjForm()
                                      .Add("source", "myjrj")
                                      .Add("articleID", request.PostId, TJebFormEscape::Raw),
                                  article),
                      false, bytes))
        return;
    const QString answer = DecodeFromCodePage(bytes);
    if (draft && answer.contains(JrjText("文章已保存成功"))) {
        result.PostId = request.PostId;
        result.Permalink = view;
    } else if (answer.contains(JrjText("草稿箱")) || answer.contains(JrjText("发表成功"))) {
        result.PostId = request.PostId;
        result.Permalink = PublishedLink(request.PostId);
    }
    if (result.PostId.isEmpty()) {
        SiteFailure(answer);
        return;
    }
    result.Done = true;
}

bool TKibBlogJRJClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBADeletePostInfoRec& request) {
    if (!SignInTo(host, request.BlogId))
        return false;
    // The delete task hands the post's permalink over in the extra text.
    const bool published = !blogIdText_.isEmpty() && request.ExtraText.contains(blogIdText_);
    SetFormHeaders(member_ + (published ? QStringLiteral("/app/blog/mybloglist.jspa")
                                        : QStringLiteral("/app/blog/myblogdraft.jspa")),
                   false);
    QString answer;
    const bool read = GetPage(
        member_ + QStringLiteral("/app/blog/articleDeleted.jspa?ArticleID=%1&deleted=%2")
                      .arg(request.PostId, published ? QStringLiteral("2") : QStringLiteral("3")),
        answer);
    Caller().SetContentType(vsp::kFormType);
    if (!read)
        return false;
    if (answer.contains(kJrjDone))
        return true;
    SiteFailure(answer);
    return false;
}

void TKibBlogJRJClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBANewMediaObjectInfoRec& request,
                                      TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString manage = member_ + QStringLiteral("/app/blog/mypicmange.jspa");
    QString page;
    if (!GetPage(manage, page))
        return;
    SetFormHeaders(manage);
    if (!GetPage(member_ + QStringLiteral("/app/blog/tomypicadd.jspa"), page))
        return;
    const QString userId = TextBetween(Caller().GetCookieString(), QStringLiteral("myjrj_userid="),
                                       QStringLiteral(";"), false);
    QFile file(request.Media.LocalFile);
    if (!OpenPicture(file))
        return;
    TJebMultiPartFormDataStream body;
    body.AddFormField(QStringLiteral("channel"), QStringLiteral("blog_attach"));
    body.AddFormField(QStringLiteral("returnUrl"),
                      member_ + QStringLiteral("/app/blog/uploadPic.jsp"));
    body.AddFormField(QStringLiteral("sizeMax"), QStringLiteral("1024000"));
    body.AddFormField(QStringLiteral("userId"), userId);
    body.AddFormField(QStringLiteral("userName"), host.UserName);
    body.AddFile(QStringLiteral("file1"), request.Media.FileName, &file, request.Media.MimeType);
    body.AddFormField(QStringLiteral("browseRight1"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("albumId1"), QStringLiteral("0"));
    for (int n = 2; n <= 6; ++n) {
        body.AddFile(QStringLiteral("file%1").arg(n), QString(), nullptr,
                     QStringLiteral("application/octet-stream"));
        body.AddFormField(QStringLiteral("browseRight%1").arg(n), QStringLiteral("0"));
        body.AddFormField(QStringLiteral("albumId%1").arg(n), QStringLiteral("0"));
    }
    body.Finish();
    SetFormHeaders(QString());
    Caller().SetContentType(body.ContentType());
    Caller().SetHandleRedirects(false);
    QByteArray answer;
    (void)HttpPostStream(upload_ + QStringLiteral("/upload"), body, false, answer);
    Caller().SetHandleRedirects(true);
    Caller().SetContentType(vsp::kFormType);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (JrjRedirected(status)) {
        SetStatusNow(TVeyExecutionStatusRec{});
        const QString path = TJebLibUtils::TextAfter(lastURL_, QStringLiteral("filename="), false);
        if (path.isEmpty()) {
            SiteFailure(lastURL_);
            return;
        }
        result.URL = picture_ + path;
    } else if (status.Success) {
        SiteFailure(TextBetween(DecodeFromCodePage(answer), QStringLiteral("alert('"),
                                QStringLiteral("')"), false));
    }
}

// ----------------------------------------------------------------- parsing

void TKibBlogJRJClass::ListTag(bool& wantTextAlways) {
    if (tag_.Is("input") && tag_.AttrIs("name", "articleid") && tag_.HasAttr("value") &&
        tag_.Fire()) {
        TVeyCBAPostInfoRec post;
        post.PostId = tag_.Attr("value");
        if (parseMode_ == kJrjPublished) {
            post.Link = PublishedLink(post.PostId);
            post.PostStatus = 0;
        } else {
            post.Link = member_ + kJrjViewPage.arg(post.PostId);
            post.PostStatus = 1;
        }
        posts_.append(post);
        collecting_ = true;
        wantTextAlways = true;
        return;
    }
    if (collecting_ && tag_.Is("span") && tag_.HasAttr("class")) {
        collecting_ = false;
        wantTextAlways = false;
    }
    if (pagerSeen_)
        return;
    const char* marker = parseMode_ == kJrjPublished ? "/app/blog/mybloglist.jspa?_pn="
                                                     : "/app/blog/myblogdraft.jspa?_pn=";
    if (tag_.Is("p") && tag_.AttrIs("class", "pn")) {
        pager_ = true;
    } else if (pager_ && tag_.Is("a") && vsp::Has(tag_.Attr("href"), marker) && tag_.Fire()) {
        bool ok = false;
        const int32_t page =
            TJebLibUtils::TextAfter(tag_.Attr("href"), QLatin1String(marker), true).toInt(&ok);
        pageCount_ = std::max(pageCount_, ok ? page : 1);
    } else if (pager_ && tag_.Is("div")) {
        pager_ = false;
        pagerSeen_ = true;
        if (pageCount_ == 0)
            pageCount_ = 1;
    }
}

void TKibBlogJRJClass::ViewTag(bool& wantText, bool& wantRaw) {
    if (tag_.Is("textarea") && tag_.AttrIs("name", "srccontenthtml")) {
        wantRaw = true;
        return;
    }
    if (tag_.Is("form") && tag_.AttrIs("id", "articledoupdateform")) {
        wantRaw = false;
        return;
    }
    if (tag_.Is("textarea") && tag_.AttrIs("name", "summary") && tag_.Fire()) {
        wantText = true;
        select_ = 0;
        optionText_ = false;
        textFor_ = 1;
        return;
    }
    if (tag_.Is("select") && tag_.HasAttr("name")) {
        select_ = tag_.AttrIs("name", "articleclassid") ? kJrjSelectClass
                  : tag_.AttrIs("name", "privacy")      ? kJrjSelectPrivacy
                  : tag_.AttrIs("name", "iscomment")    ? kJrjSelectComment
                                                        : 0;
        return;
    }
    if (tag_.Is("option") && tag_.HasAttr("selected") && tag_.HasAttr("value") && tag_.Fire()) {
        const QString value = tag_.Attr("value");
        if (select_ == kJrjSelectClass) {
            post_.Post.FirstCategoryId = value;
            wantText = true;
            optionText_ = true;
        } else if (select_ == kJrjSelectPrivacy) {
            SetValue(1, value);
            if (value == QLatin1String("3") && post_.Post.PostStatus != 1)
                post_.Post.PostStatus = 2;
        } else if (select_ == kJrjSelectComment) {
            SetValue(3, value);
            if (value == QLatin1String("0"))
                post_.Post.AllowComments = 1;
            else if (value == QLatin1String("3"))
                post_.Post.AllowComments = 2;
        }
        select_ = 0;
        return;
    }
    if (!tag_.Is("input") || !tag_.HasAttr("name") || !tag_.HasAttr("value"))
        return;
    const QString value = tag_.Attr("value");
    if (tag_.AttrIs("name", "title") && tag_.Fire()) {
        post_.Post.Title = value;
    } else if (tag_.AttrIs("name", "keyword") && tag_.Fire()) {
        const QString words = QString(value).replace(QLatin1Char(' '), QLatin1Char(','));
        post_.Post.Keywords =
            post_.Post.Keywords.isEmpty()
                ? words
                : (words.isEmpty() ? post_.Post.Keywords
                                   : post_.Post.Keywords + QLatin1Char(',') + words);
    } else if (tag_.AttrIs("name", "ikeyword1") && tag_.Fire()) {
        SetValue(2, value);
    } else if (tag_.AttrIs("name", "sysclassid") && tag_.HasAttr("checked") && tag_.Fire()) {
        const QString name = ChannelName(value);
        post_.Post.Keywords =
            post_.Post.Keywords.isEmpty() ? name : name + QLatin1Char(',') + post_.Post.Keywords;
    } else if (tag_.AttrIs("name", "sendmsgtag") && tag_.HasAttr("checked") && tag_.Fire()) {
        SetValue(4, value);
    }
}

void TKibBlogJRJClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                 QString& attrValue, bool& wantText, bool& wantTextAlways,
                                 bool& wantRaw) {
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kJrjBlogSet:
            if (tag_.Is("div") && tag_.AttrIs("class", "bgf")) {
                inEntry_ = true;
            } else if (inEntry_ && tag_.Is("a") && tag_.HasAttr("href") && tag_.Fire()) {
                inEntry_ = false;
                TVeyCBAGetUsersBlogsItemResultRec blog;
                blog.URL = tag_.Attr("href");
                blog.BlogId = blog.URL.mid(blog.URL.lastIndexOf(QLatin1Char('/')) + 1);
                blog.Tags = FillChannelNames();
                blogs_.Blogs.append(blog);
            } else if (tag_.Is("input") && tag_.AttrIs("name", "title") && tag_.HasAttr("value") &&
                       tag_.Fire() && !blogs_.Blogs.isEmpty()) {
                blogs_.Blogs.last().BlogName = tag_.Attr("value");
            }
            return;
        case kJrjCategories:
        case kJrjCategoriesAgain:
            if (tag_.Is("input") && tag_.AttrIs("class", "text text_noframe") &&
                tag_.HasAttr("id") && tag_.HasAttr("value") && tag_.Fire()) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId =
                    TJebLibUtils::TextAfter(tag_.Attr("id"), QStringLiteral("ID"), false);
                item.URL = blog_ +
                           QStringLiteral("/%1,class%2_p_1.html").arg(blogIdText_, item.CategoryId);
                item.Name = tag_.Attr("value");
                categories_.Categories.append(item);
            }
            return;
        case kJrjPublished:
        case kJrjDrafts:
            ListTag(wantTextAlways);
            return;
        case kJrjView:
            ViewTag(wantText, wantRaw);
            return;
        default:
            return;
    }
}

void TKibBlogJRJClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if ((parseMode_ == kJrjPublished || parseMode_ == kJrjDrafts) && collecting_ &&
        !posts_.isEmpty()) {
        if (text.contains(QLatin1Char('-')) && text.contains(QLatin1Char(':')))
            posts_.last().DateCreated = ParseListDate(text);
        else
            posts_.last().Title = text.trimmed();
        return;
    }
    if (parseMode_ != kJrjView)
        return;
    if (optionText_)
        post_.Post.FirstCategory = text.trimmed();
    else if (textFor_ == 1)
        post_.Post.Excerpt = text;
    optionText_ = false;
    textFor_ = 0;
}

void TKibBlogJRJClass::DoHTMLRaw(const QString& raw) {
    if (parseMode_ == kJrjView)
        rawHTML_ += raw;
}

constexpr int32_t kBlogJRJHostIds[] = {8004};
constexpr TProviderHostDefault kBlogJRJHosts[] = {
    {VeyProviderRole::JRJSignOn, "https://sso.jrj.com.cn"},
    {VeyProviderRole::JRJMember, "http://i.jrj.com.cn"},
    {VeyProviderRole::JRJBlog, "http://blog.jrj.com.cn"},
    {VeyProviderRole::JRJUpload, "http://upload.jrj.com.cn"},
    {VeyProviderRole::JRJPicture, "http://pic.jrj.com.cn"},
};

VEY_SITE_PROVIDER(TKibBlogJRJClass, .HostIds = kBlogJRJHostIds, .Hosts = kBlogJRJHosts);

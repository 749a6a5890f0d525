#include "KibDEDECMSClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyProviderHosts.h"
#include "VeySiteRegistration.h"

#include <QBuffer>
#include <QFile>

namespace {

constexpr uint8_t kDedeProviderId = 37;
constexpr uint8_t kDedeRecentList = 4;
constexpr uint8_t kDedeEditForm = 5;
constexpr uint8_t kDedeUsersBlogs = 2;
constexpr uint8_t kDedeCategories = 3;
constexpr uint8_t kDedeFromAddCategories = 14;

// The states of the edit form's parse: the field whose value comes next.
enum : uint8_t {
    kDedeNone = 0,
    kDedeTitle = 1,
    kDedeTags = 3,
    kDedeCategoryText = 5,
    kDedeCategory = 6,
    kDedeBody = 9,
    kDedeExcerpt = 10,
    kDedeArticleLink = 14,
    kDedePager = 15,
    kDedeRank = 20,
    kDedeNotPost = 26,
};

const QString kDedeAccept = QStringLiteral(
    "image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/x-ms-application, application/x-ms-xbap, application/vnd.ms-xpsdocument, "
    "application/xaml+xml, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*");
const QString kDedeForm = QStringLiteral("application/x-www-form-urlencoded");
const QString kDedeAgentSite = QStringLiteral("https://www.tesmar-pennolo.example/");
const QString kDedeUserAgent =
    QStringLiteral(
        "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; TencentTraveler "
        "4.0; User-agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; ") +
    kDedeAgentSite +
    QStringLiteral(
        ") ; .NET CLR 1.1.4322; .NET CLR 2.0.50727; CIBA; .NET CLR 3.0.4506.2152; .NET "
        "CLR 3.5.30729)");
const QString kDedeCategoryUserAgent =
    QStringLiteral(
        "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; User-agent: "
        "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; ") +
    kDedeAgentSite +
    QStringLiteral(
        ") ; .NET CLR 1.1.4322; .NET CLR 2.0.50727; CIBA; .NET CLR 3.0.4506.2152; .NET "
        "CLR 3.5.30729; Maxthon 2.0)");
const QString kDedeWrongColumn = QStringLiteral("你所选择的栏目与当前模型不相符，请选择白色的选项");
const QString kDedeWrongColumnText =
    QStringLiteral("栏目本身不允许发布文档, 请选择其他栏目重新发布");

QString DedeBetween(const QString& text, const QString& start, const QString& end) {
    return TJebLibUtils::GetBetween(text, start, end, true);
}

// The text between the markers; rest becomes what follows.
QString DedeWalk(QString& rest, const QString& start, const QString& end) {
    return TJebLibUtils::GetBetweenAndRest(rest, start, end, rest, true);
}

// The value inside the attribute text that follows the marker.
QString DedeFieldValue(QString& rest, const QString& marker, const QString& quote) {
    const QString inside = DedeWalk(rest, marker, QStringLiteral(">"));
    return DedeBetween(inside, QStringLiteral("value=") + quote, quote);
}

QString DedePubDate(TDateTime date) {
    return QDateTimeFromDateTime(date).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

TKibDEDECMSClass::TKibDEDECMSClass() {
    providerId_ = kDedeProviderId;
    Caller().SetUserAgent(kDedeUserAgent);
    Caller().SetContentType(kDedeForm);
}

// ------------------------------------------------------------- addresses

void TKibDEDECMSClass::SplitSiteAddress(const TVeyCBACustomHostInfoRec& host) {
    QString path = QStringLiteral("/") + host.Path + QStringLiteral("/");
    // Until none is left: one pass would leave "//" of a run of three.
    while (path.contains(QLatin1String("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    const QString address =
        TJebLibUtils::BuildHostURL(host.HostName, path, host.Port, host.SSL != 0);
    adminFolder_ =
        TJebLibUtils::GetBetweenLast(address, QStringLiteral("/"), QStringLiteral("/"), true);
    const qsizetype at = address.indexOf(QLatin1Char('/') + adminFolder_ + QLatin1Char('/'));
    siteRoot_ = adminFolder_.isEmpty() || at < 0 ? QString() : address.left(at);
    // An address without a folder leaves no host in front of its last segment.
    if (!siteRoot_.contains(QLatin1String("://")))
        siteRoot_.clear();
}

QString TKibDEDECMSClass::Admin() const {
    return siteRoot_ + QLatin1Char('/') + adminFolder_;
}

void TKibDEDECMSClass::GetVerifyCodeURL(QString& url) {
    url = siteRoot_ + QStringLiteral("/include/vdimgck.php?");
}

// --------------------------------------------------------------- headers

void TKibDEDECMSClass::SetAdminHeaders(const QString& referer, const QString& contentType,
                                       bool noCache) {
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(kDedeAccept);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(noCache ? QStringLiteral("no-cache") : QString());
    caller.SetContentType(contentType);
    caller.SetReferer(referer);
}

void TKibDEDECMSClass::SetPageHeaders(const QString& referer) {
    SetAdminHeaders(referer, QString(), false);
}

// ----------------------------------------------------------------- login

bool TKibDEDECMSClass::Login(const TVeyCBACustomHostInfoRec& host) {
    ResetStatus();
    SplitSiteAddress(host);
    if (siteRoot_.isEmpty())
        return Fail(QStringLiteral("网站主页分析出错"));
    if (ReuseSiteLoginSession(siteRoot_, host.UserName, host.Password, sessionText_, QString()) &&
        !inNewCategory_) {
        blogIdText_ = host.UserName;
        blogURLText_ = Admin() + QLatin1Char('/');
        SetLoginState(true, QString());
        return true;
    }
    const QString loginPage =
        QStringLiteral("%1/login.php?gotopage=%2")
            .arg(Admin(), QStringLiteral("%2F") + adminFolder_ + QStringLiteral("%2Findex.php"));
    SetPageHeaders(loginPage);
    QByteArray bytes;
    if (!HttpGetText(loginPage, bytes))
        return false;
    const QString declared = TJebLibUtils::GetBetweenRaw(
        bytes, QStringLiteral("http-equiv=\"Content-Type\""), QStringLiteral("\">"), true);
    if (declared.contains(QLatin1String("utf-8")))
        pageEncoding_ = EncodingUTF8;
    else if (declared.contains(QLatin1String("gbk")))
        pageEncoding_ = EncodingGBK;

    bool posted = false;
    QString answer;
    while (!verifyCodeAborted_ && !IsCancelled()) {
        TVeyVerifyCodeInfoRec info;
        info.VerifyKind = 1;
        if (!RequestVerifyCode(QString(), info))
            break;
        const QString body =
            TJebFormBody()
                .Add("gotopage",
                     QStringLiteral("%2F") + adminFolder_ + QStringLiteral("%2Findex.php"),
                     TJebFormEscape::Raw)
                .Add("dopost", "login")
                .Add("adminstyle", "newdedecms")
                .Add("userid", host.UserName.trimmed())
                .Add("pwd", host.Password)
                .Add("validate", info.VerifyCode, TJebFormEscape::Raw)
                .Add("sm1", "%E7%99%BB%E5%BD%95", TJebFormEscape::Raw)
                .Encoded();
        SetAdminHeaders(loginPage, kDedeForm, true);
        posted = HttpPostText(Admin() + QStringLiteral("/login.php"), body, false, bytes);
        if (!posted)
            return false;
        answer = DecodePage(bytes);
        if (!answer.contains(QStringLiteral("验证码不正确")))
            break;
        posted = false;
    }
    if (!posted) {
        // No sign-in was sent: a refusal or a cancel stays 4, a failed
        // download keeps its failure, a missing code is 103.
        if (Succeeded())
            SetServerErrorStatus(CodeCaptchaFailed);
        return false;
    }
    if (!answer.contains(QStringLiteral("成功登录")))
        return Fail(answer);
    blogIdText_ = host.UserName;
    blogURLText_ = Admin() + QLatin1Char('/');
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------ the blog

void TKibDEDECMSClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                     TVeyCBAGetUsersBlogsResultRec& result) {
    inNewCategory_ = true;
    parseMode_ = kDedeUsersBlogs;
    const bool in = Login(host);
    inNewCategory_ = false;
    if (!in)
        return;
    result.Text1 = blogIdText_;
    result.Text2 = siteRoot_ + QStringLiteral("/favicon.ico");
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogId = blogIdText_;
    blog.URL = blogURLText_;
    QByteArray bytes;
    if (!HttpGetText(siteRoot_ + QStringLiteral("/index.html"), bytes)) {
        TVeyExecutionStatusRec status;
        GetExecutionStatus(status);
        if (status.ErrorCode == 13)
            (void)HttpGetText(siteRoot_, bytes);
    }
    blog.BlogName =
        DedeBetween(DecodePage(bytes), QStringLiteral("<title>"), QStringLiteral("</title>"));
    result.Blogs.append(blog);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (status.Success && !CheckBlogID(blog.BlogId))
        return;
}

// ------------------------------------------------------------ categories

void TKibDEDECMSClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetCategoriesInfoRec& request,
                                     TVeyCBAGetCategoriesResultRec& result) {
    result.Categories.clear();
    if (parseMode_ != kDedeFromAddCategories) {
        if (!Login(host)) {
            result.Text = categoriesBlogURL_;
            return;
        }
        blogIdText_ = request.BlogId;
        parseState_ = kDedeNone;
        parseMode_ = kDedeCategories;
        categoriesBlogURL_ = blogURLText_;
    }
    const QString page = Admin() + QStringLiteral("/article_add.php?channelid=1");
    SetAdminHeaders(page, QString(), true);
    QByteArray bytes;
    if (HttpGetText(page, bytes)) {
        QString rest = DedeBetween(DecodePage(bytes), QStringLiteral("<select name='typeid'"),
                                   QStringLiteral("</select>"));
        const QChar line(0x2500);
        for (;;) {
            const QString value =
                DedeWalk(rest, QStringLiteral("option value='"), QStringLiteral("'"));
            if (value.isEmpty())
                break;
            if (value == QLatin1String("0"))
                continue;
            TVeyCBAGetCategoriesItemResultRec item;
            item.CategoryId = value;
            item.URL = QStringLiteral("%1/catalog_do.php?cid=%2&dopost=listArchives")
                           .arg(siteRoot_, value);
            item.Description = DedeWalk(rest, QStringLiteral(">"), QStringLiteral("</option>"));
            QString name = item.Description;
            TVeyCBAGetCategoriesItemResultArray& items = result.Categories;
            if (!name.contains(line) || items.isEmpty()) {
                item.Name = name;
                item.ParentId = QStringLiteral("0");
                item.Number = 0;
            } else {
                int level = 0;
                while (name.contains(line)) {
                    name.remove(0, 1);
                    ++level;
                }
                item.Number = level;
                item.Name = name;
                const TVeyCBAGetCategoriesItemResultRec& previous = items.last();
                if (level == previous.Number) {
                    item.ParentId = previous.ParentId;
                } else if (level > previous.Number) {
                    item.ParentId = previous.CategoryId;
                } else {
                    item.Name.clear();
                    for (qsizetype i = items.size() - 1; i >= 0; --i)
                        if (items[i].Number == level) {
                            item.Name = name;
                            item.ParentId = items[i].ParentId;
                            break;
                        }
                }
            }
            result.Categories.append(item);
        }
    }
    result.Text = categoriesBlogURL_;
}

bool TKibDEDECMSClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                     TVeyCBAGetCategoriesItemResultArray& items) {
    items.clear();
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t entryMode = parseMode_;
    const TVeyCBANewCategoryInfoRec& entry = details.first();
    const QString parent = entry.ParentId.isEmpty() ? QStringLiteral("0") : entry.ParentId;
    const QString referer = parent == QLatin1String("0")
                                ? Admin() + QStringLiteral("/catalog_add.php?listtype=all")
                                : Admin() + QStringLiteral("/catalog_add.php?id=") + parent;
    TJebFormBody form;
    form.Add("dopost", "save")
        .Add("reid", parent, TJebFormEscape::Raw)
        .Add("topid", "0")
        .Add("issend", "1")
        .Add("ishidden", "0")
        .Add("channeltype", "1")
        .Add("typename", entry.Name);
    // The rest of the catalogue form as its page fills it in.
    static const char* const kDefaults[][2] = {
        {"sortrank", "50"},
        {"corank", "0"},
        {"nextdir", "%7Bcmspath%7D%2Fa"},
        {"typedir", ""},
        {"referpath", "parent"},
        {"isdefault", "1"},
        {"defaultname", "index.html"},
        {"ispart", "0"},
        {"cross", "0"},
        {"crossid", ""},
        {"moresite", "0"},
        {"siteurl", ""},
        {"dfstyle", "%7Bstyle%7D"},
        {"tempindex", "%7Bstyle%7D%2Findex_article.htm"},
        {"templist", "%7Bstyle%7D%2Flist_article.htm"},
        {"temparticle", "%7Bstyle%7D%2Farticle_article.htm"},
        {"namerule", "%7Btypedir%7D%2F%7BY%7D%2F%7BM%7D%7BD%7D%2F%7Baid%7D.html"},
        {"namerule2", "%7Btypedir%7D%2Flist_%7Btid%7D_%7Bpage%7D.html"},
        {"seotitle", ""},
        {"keywords", ""},
        {"description", ""},
        {"content", ""},
        {"imageField.x", "28"},
        {"imageField.y", "8"}};
    for (const auto& field : kDefaults)
        form.Add(QLatin1String(field[0]), QLatin1String(field[1]), TJebFormEscape::Raw);
    const QString body = form.Encoded();
    Caller().SetUserAgent(kDedeCategoryUserAgent);
    SetAdminHeaders(referer, kDedeForm, true);
    QByteArray bytes;
    bool created = false;
    if (HttpPostText(Admin() + QStringLiteral("/catalog_add.php"), body, false, bytes)) {
        const QString answer = DecodePage(bytes);
        if (answer.contains(QStringLiteral("成功创建一个分类"))) {
            parseMode_ = kDedeFromAddCategories;
            TVeyCBAGetCategoriesResultRec list;
            GetCategories(host_, {}, list);
            if (Succeeded()) {
                for (const TVeyCBAGetCategoriesItemResultRec& item : list.Categories)
                    if (item.Name == entry.Name) {
                        items.append(item);
                        created = true;
                        break;
                    }
                if (!created)
                    Fail(answer);
            }
        } else {
            Fail(answer);
        }
    }
    parseMode_ = entryMode;
    return created;
}

// ----------------------------------------------------------------- posts

void TKibDEDECMSClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBANewPostInfoRec& request,
                               TVeyCBANewPostResultRec& result) {
    if (!EnterBlog(host, request.BlogId, request.Post.DateCreated, result.DatePublished))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    if (!EnsureNewCategory(post, result.Categories))
        post.FirstCategoryId.clear();
    if (post.FirstCategoryId.isEmpty()) {
        Fail(QStringLiteral("请选择档案的主类别！"));
        return;
    }
    const QString rank = request.PostStatus != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    const QString notPost = post.AllowComments == 2 ? QStringLiteral("1") : QStringLiteral("0");
    TJebMultiPartFormDataStream body;
    body.SetUTF8(pageEncoding_ == EncodingUTF8);
    const auto field = [&body](const char* name, const QString& value) {
        body.AddFormField(QString::fromLatin1(name), value);
    };
    field("channelid", QStringLiteral("1"));
    field("dopost", QStringLiteral("save"));
    field("title", post.Title);
    field("shorttitle", post.Title);
    field("redirecturl", {});
    field("tags", post.Keywords);
    field("weight", QStringLiteral("100"));
    field("picname", {});
    body.AddFile(QStringLiteral("litpic"), QString(), nullptr,
                 QStringLiteral("application/octet-stream"));
    field("source", {});
    field("writer", {});
    field("typeid", post.FirstCategoryId);
    field("typeid2", {});
    field("keywords", post.Keywords);
    field("autokey", QStringLiteral("1"));
    field("description", post.Excerpt);
    field("dede_addonfields", {});
    field("remote", QStringLiteral("1"));
    field("autolitpic", QStringLiteral("1"));
    field("needwatermark", QStringLiteral("1"));
    field("sptype", QStringLiteral("hand"));
    field("spsize", QStringLiteral("5"));
    field("body", post.Content);
    field("voteid", {});
    field("notpost", notPost);
    field("click", QStringLiteral("1"));
    field("sortup", QStringLiteral("0"));
    field("color", {});
    field("arcrank", rank);
    field("money", QStringLiteral("0"));
    field("pubdate", DedePubDate(result.DatePublished));
    field("ishtml", QStringLiteral("1"));
    field("filename", {});
    field("templet", {});
    field("imageField.x", QStringLiteral("15"));
    field("imageField.y", QStringLiteral("10"));
    body.Finish();
    SetAdminHeaders(Admin() + QStringLiteral("/article_add.php?channelid=1&cid=1"),
                    body.ContentType(), true);
    QByteArray bytes;
    if (!HttpPostStream(Admin() + QStringLiteral("/article_add.php"), body, false, bytes))
        return;  // the caller's failure stays
    QString answer = DecodePage(bytes);
    if (answer.contains(QStringLiteral("成功发布文章"))) {
        QString rest = answer;
        const QString links =
            DedeWalk(rest, QStringLiteral("继续发布文章"), QStringLiteral("查看文章"));
        const QString link = DedeBetween(links, QStringLiteral("href='"), QStringLiteral("'"));
        if (!link.isEmpty())
            result.Permalink = siteRoot_ + link;
        result.PostId = DedeBetween(rest, QStringLiteral("aid="), QStringLiteral("&"));
    } else if (answer.contains(kDedeWrongColumn)) {
        answer = kDedeWrongColumnText;
    }
    if (result.PostId.isEmpty())
        Fail(answer);
}

void TKibDEDECMSClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAEditPostInfoRec& request,
                                TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (!EnterBlog(host, request.BlogId, request.Post.DateCreated, result.DatePublished))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    if (!EnsureNewCategory(post, result.Categories))
        post.FirstCategoryId.clear();
    const QString editPage = Admin() + QStringLiteral("/article_edit.php?aid=") + request.PostId;
    SetPageHeaders(editPage);
    QByteArray bytes;
    if (!HttpGetText(editPage, bytes))
        return;
    QString rest = DecodePage(bytes);
    const QString dq = QStringLiteral("\"");
    const QString sq = QStringLiteral("'");
    const QString source = DedeFieldValue(rest, QStringLiteral("name=\"source\""), dq);
    const QString writer = DedeFieldValue(rest, QStringLiteral("name=\"writer\""), dq);
    QString typeId2;
    if (post.FirstCategoryId.isEmpty()) {
        const QString select =
            DedeWalk(rest, QStringLiteral("<select name='typeid'"), QStringLiteral("</select>"));
        post.FirstCategoryId =
            TJebLibUtils::GetBetweenLast(select, QStringLiteral("option value='"),
                                         QStringLiteral("' selected='selected'"), true);
        typeId2 = DedeFieldValue(rest, QStringLiteral("name='typeid2'"), sq);
    }
    const QString voteId = DedeFieldValue(rest, QStringLiteral("name=\"voteid\""), dq);
    const QString click = DedeFieldValue(rest, QStringLiteral("name='click'"), sq);
    const QString money = DedeFieldValue(rest, QStringLiteral("name=\"money\" "), dq);
    const QString rank = request.PostStatus != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    const QString notPost = post.AllowComments == 2 ? QStringLiteral("1") : QStringLiteral("0");

    TJebMultiPartFormDataStream body;
    body.SetUTF8(pageEncoding_ == EncodingUTF8);
    const auto field = [&body](const char* name, const QString& value) {
        body.AddFormField(QString::fromLatin1(name), value);
    };
    field("dopost", QStringLiteral("save"));
    field("channelid", QStringLiteral("1"));
    field("id", request.PostId);
    field("title", post.Title);
    field("shorttitle", post.Title);
    field("redirecturl", {});
    field("tags", post.Keywords);
    field("weight", QStringLiteral("100"));
    field("picname", {});
    field("source", source);
    field("writer", writer);
    field("typeid", post.FirstCategoryId);
    field("typeid2", typeId2);
    field("dede_addonfields", {});
    field("remote", QStringLiteral("1"));
    field("autolitpic", QStringLiteral("1"));
    field("body", post.Content);
    field("voteid", voteId);
    field("notpost", notPost);
    field("click", click);
    field("sortup", QStringLiteral("0"));
    field("color", {});
    field("arcrank", rank);
    field("ishtml", QStringLiteral("1"));
    field("pubdate", DedePubDate(result.DatePublished));
    field("money", money);
    field("keywords", post.Keywords);
    field("description", post.Excerpt);
    field("filename", {});
    field("templet", {});
    field("imageField.x", QStringLiteral("24"));
    field("imageField.y", QStringLiteral("13"));
    body.Finish();
    SetAdminHeaders(editPage, body.ContentType(), true);
    if (!HttpPostStream(Admin() + QStringLiteral("/article_edit.php"), body, false, bytes))
        return;
    QString answer = DecodePage(bytes);
    if (answer.contains(QStringLiteral("成功更改文章"))) {
        result.Permalink = post.Link;
        result.PostId = request.PostId;
    } else if (answer.contains(kDedeWrongColumn)) {
        answer = kDedeWrongColumnText;
    }
    if (result.PostId.isEmpty()) {
        Fail(answer);
        return;
    }
    result.Done = true;
}

bool TKibDEDECMSClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBADeletePostInfoRec& request) {
    if (!SignInTo(host, request.BlogId))
        return false;
    const QString& id = request.PostId;
    const QString confirm = TJebFormBody(65001, TJebFormEscape::Raw)
                                .Add("qstr", id)
                                .Add("aid", id)
                                .Add("dopost", "delArchives")
                                .AppendTo(Admin() + QStringLiteral("/archives_do.php"));
    SetPageHeaders(Admin() + QStringLiteral("/content_list.php?channelid=1"));
    QByteArray bytes;
    if (!HttpGetText(confirm, bytes))
        return false;
    const QString body = TJebFormBody(65001, TJebFormEscape::Raw)
                             .Add("fmdo", "yes")
                             .Add("dopost", "delArchives")
                             .Add("qstr", id)
                             .Add("aid", id)
                             .Add("imageField1.x", "41")
                             .Add("imageField1.y", "12")
                             .Encoded();
    SetAdminHeaders(confirm, kDedeForm, false);
    if (!HttpPostText(Admin() + QStringLiteral("/archives_do.php"), body, false, bytes))
        return false;
    const QString answer = DecodePage(bytes);
    if (answer.contains(QStringLiteral("成功删除指定的文档")))
        return true;
    return Fail(answer);
}

void TKibDEDECMSClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetRecentPostsInfoRec& request,
                                      TVeyCBAGetRecentPostsResultRec& result) {
    ReportProgress(0);
    if (!SignInTo(host, request.BlogId))
        return;
    parseMode_ = kDedeRecentList;
    parseState_ = kDedeNone;
    pageCount_ = 0;
    recent_ = {};
    ReportProgress(10);
    const auto page = [this](int number) {
        return QStringLiteral("%1/content_list.php?pageno=%2").arg(Admin()).arg(number);
    };
    SetPageHeaders(QString());
    ReadRecentPages(page, [this, &request] { return TrimRecent(request.Count); });
    ReportProgress(100);
    result = recent_;
}

void TKibDEDECMSClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAGetPostInfoRec& request,
                               TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    parseState_ = kDedeNone;
    blogIdText_ = request.BlogId;
    post_ = {};
    post_.Post.Link = request.Permalink;
    post_.Post.PostId = request.PostId;
    post_.Post.PostStatus = request.PostStatus;
    parseMode_ = kDedeEditForm;
    SetPageHeaders(QString());
    QByteArray bytes;
    if (HttpGetText(Admin() + QStringLiteral("/article_edit.php?aid=") + request.PostId, bytes)) {
        ParseHTMLText(DecodePage(bytes));
        post_.Post.ExtraText = GetValuesText();
    }
    if (HttpGetText(post_.Post.Link, bytes)) {
        const QString when = DedeBetween(DecodePage(bytes), QStringLiteral("<small>时间:</small>"),
                                         QStringLiteral("<small>来源:</small>"));
        post_.Post.DateCreated = ParseDateTime(when);
    }
    result = post_;
}

TDateTime TKibDEDECMSClass::ParseDateTime(const QString& text) {
    QString rest = text.trimmed();
    const auto take = [&rest](QChar separator, bool& ok) {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0) {
            ok = false;
            return 0;
        }
        const int value = rest.left(at).trimmed().toInt(&ok);
        rest = rest.mid(at + 1);
        return value;
    };
    bool ok = true;
    bool step = true;
    const int year = take(QLatin1Char('-'), step);
    ok = ok && step;
    const int month = take(QLatin1Char('-'), step);
    ok = ok && step;
    const int day = take(QLatin1Char(' '), step);
    ok = ok && step;
    rest = rest.trimmed();
    const int hour = take(QLatin1Char(':'), step);
    ok = ok && step;
    const int minute = rest.trimmed().toInt(&step);
    ok = ok && step;
    const QDateTime at(QDate(year, month, day), QTime(hour, minute));
    if (!ok || !at.isValid())
        return NowValue();
    return DateTimeFromQDateTime(at);
}

// ----------------------------------------------------------------- parse

void TKibDEDECMSClass::DoHTMLTag(const QString& tagName, int32_t, const QString& attrName,
                                 QString& attrValue, bool& wantText, bool&, bool&) {
    const QString tag = tagName.toLower();
    const QString attr = attrName.toLower();
    if (parseMode_ == kDedeRecentList)
        RecentTag(tag, attr, attrValue);
    else if (parseMode_ == kDedeEditForm)
        EditFormTag(tag, attr, attrValue, wantText);
}

void TKibDEDECMSClass::RecentTag(const QString& tag, const QString& attr, const QString& value) {
    const QString lower = value.toLower();
    if (tag == QLatin1String("span") && attr == QLatin1String("id") &&
        lower.contains(QLatin1String("arc"))) {
        parseState_ = kDedeArticleLink;
    } else if (parseState_ == kDedeArticleLink && tag == QLatin1String("a") &&
               attr == QLatin1String("oncontextmenu")) {
        if (lower.contains(QLatin1String("showmenu"))) {
            TVeyCBAPostInfoRec post;
            post.PostId = DedeBetween(lower, QStringLiteral("event,this,"), QStringLiteral(","));
            post.Link = QStringLiteral("%1/archives_do.php?aid=%2&dopost=viewArchives")
                            .arg(Admin(), post.PostId);
            post.Title = DedeBetween(value, QStringLiteral("'"), QStringLiteral("'"));
            post.PostStatus = 0;
            recent_.Posts.append(post);
        }
        parseState_ = kDedeNone;
    } else if (pageCount_ == 0 && tag == QLatin1String("div") && attr == QLatin1String("class") &&
               lower == QLatin1String("pagelistbox")) {
        parseState_ = kDedePager;
    } else if (parseState_ == kDedePager && tag == QLatin1String("a") &&
               attr == QLatin1String("href")) {
        const qsizetype at = lower.indexOf(QLatin1String("&pageno="));
        if (at >= 0) {
            bool ok = false;
            int number = value.mid(at + 8).toInt(&ok);
            if (!ok)
                number = 1;
            pageCount_ = std::max(pageCount_, number);
        }
    } else if (parseState_ == kDedePager && tag == QLatin1String("form")) {
        if (pageCount_ == 0)
            pageCount_ = 1;
        parseState_ = kDedeNone;
    }
}

void TKibDEDECMSClass::EditFormTag(const QString& tag, const QString& attr, const QString& value,
                                   bool& wantText) {
    TVeyCBAPostInfoRec& post = post_.Post;
    const QString lower = value.toLower();
    const bool input = tag == QLatin1String("input");
    const bool named = attr == QLatin1String("name");
    if (input && named && lower == QLatin1String("title")) {
        parseState_ = kDedeTitle;
    } else if (parseState_ == kDedeTitle && input && attr == QLatin1String("value")) {
        post.Title = value;
        parseState_ = kDedeNone;
    } else if (input && named && lower == QLatin1String("tags")) {
        parseState_ = kDedeTags;
    } else if (parseState_ == kDedeTags && input && attr == QLatin1String("value")) {
        post.Keywords = value;
        parseState_ = kDedeNone;
    } else if (tag == QLatin1String("select") && named && lower == QLatin1String("typeid")) {
        parseState_ = kDedeCategory;
    } else if (parseState_ == kDedeCategory && tag == QLatin1String("option") &&
               attr == QLatin1String("value")) {
        post.FirstCategoryId = value;
    } else if (parseState_ == kDedeCategory && tag == QLatin1String("option") &&
               attr == QLatin1String("selected")) {
        parseState_ = kDedeCategoryText;
        wantText = true;
    } else if (tag == QLatin1String("textarea") && named && lower == QLatin1String("body")) {
        parseState_ = kDedeBody;
        wantText = true;
    } else if (input && named && lower == QLatin1String("notpost")) {
        parseState_ = kDedeNotPost;
    } else if (parseState_ == kDedeNotPost && input && attr == QLatin1String("value")) {
        notPostValue_ = value;
    } else if (parseState_ == kDedeNotPost && input && attr == QLatin1String("checked")) {
        if (notPostValue_ == QLatin1String("1"))
            post.AllowComments = 2;
        parseState_ = kDedeNone;
    } else if (tag == QLatin1String("select") && named && lower == QLatin1String("arcrank")) {
        parseState_ = kDedeRank;
    } else if (parseState_ == kDedeRank && tag == QLatin1String("option") &&
               attr == QLatin1String("value")) {
        post.PostStatus = value == QLatin1String("0") ? 0 : 1;
        parseState_ = kDedeNone;
    } else if (tag == QLatin1String("textarea") && named && lower == QLatin1String("description")) {
        parseState_ = kDedeExcerpt;
        wantText = true;
    }
}

void TKibDEDECMSClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ != kDedeEditForm)
        return;
    TVeyCBAPostInfoRec& post = post_.Post;
    switch (parseState_) {
        case kDedeCategoryText:
            post.FirstCategory = text;
            parseState_ = kDedeNone;
            break;
        case kDedeBody:
            post.Content = TJebLibUtils::HTMLDecode(text);
            parseState_ = kDedeNone;
            break;
        case kDedeExcerpt:
            post.Excerpt = TJebLibUtils::HTMLDecode(text);
            parseState_ = kDedeNone;
            break;
        default:
            break;
    }
}

// ----------------------------------------------------------------- media

void TKibDEDECMSClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBANewMediaObjectInfoRec& request,
                                      TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    QFile file(request.Media.LocalFile);
    if (!OpenUpload(file))
        return;
    TJebMultiPartFormDataStream body;
    body.SetUTF8(true);
    body.AddFile(QStringLiteral("upload"), request.Media.FileName, &file, request.Media.MimeType);
    body.Finish();
    SetAdminHeaders(Admin() + QStringLiteral("/article_add.php?channelid=1&cid=0"),
                    body.ContentType(), true);
    QByteArray bytes;
    if (!HttpPostStream(
            siteRoot_ + QStringLiteral("/include/dialog/select_images_post.php?CKEditor="
                                       "body&CKEditorFuncNum=2&langCode=zh-cn"),
            body, false, bytes))
        return;
    const QString answer = DecodePage(bytes);
    const QString call =
        DedeBetween(answer, QStringLiteral("tools.callFunction("), QStringLiteral(");")).trimmed();
    const QString address = DedeBetween(call, QStringLiteral("'"), QStringLiteral("'"));
    if (address.isEmpty()) {
        Fail(answer);
        return;
    }
    result.URL = siteRoot_ + address;
}

VEY_SITE_PROVIDER(TKibDEDECMSClass, .HostKind = 2033);

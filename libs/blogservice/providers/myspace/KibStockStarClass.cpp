#include "KibStockStarClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyAspNetFormState.h"
#include "VeyJsonText.h"
#include "VeyMySpaceStockStarBanDaoHosts.h"
#include "VeyPictureUpload.h"
#include "VeySiteForm.h"
#include "VeySiteRegistration.h"

#include <QBuffer>
#include <QFile>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kSsCategories = 3, kSsEditor = 5;
// Parse states.
constexpr uint8_t kSsTitle = 1, kSsTags = 3, kSsCategoryName = 5, kSsCategory = 6, kSsContent = 9,
                  kSsPrivate = 20, kSsComment = 26;
constexpr uint8_t kSsSiteFailure = 98, kSsRedirected = 9;
constexpr int32_t kSsPage = 15;

// Kept in the post's extra text as the field it sends.
const QString kSsPrivateField = QStringLiteral("&cbxIsPrivate=on");
// The buttons' captions in GB2312: 写好了, 没写完，先存草稿, 保存到草稿箱.
const TJebFormPair kSsPublishButton = RawPair("Button1", "%D0%B4%BA%C3%C1%CB");
const TJebFormPair kSsNewDraftButton =
    RawPair("Button4", "%C3%BB%D0%B4%CD%EA%A3%AC%CF%C8%B4%E6%B2%DD%B8%E5");
const TJebFormPair kSsEditDraftButton = RawPair("Button4", "%B1%A3%B4%E6%B5%BD%B2%DD%B8%E5");

QString SsText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString SsWalk(QString& rest, const char* start, const char* end) {
    return TJebLibUtils::GetBetweenAndRest(rest, QString::fromUtf8(start), QString::fromUtf8(end),
                                           rest, true);
}

}  // namespace

// What the post forms send beside the view state.
struct TKibStockStarClass::TForm {
    QString TypedTitle, Title, Content, Tags, CategoryId;
    bool Private = false, Comment = false;
    TJebFormPair Button;
};

// The editor's fields from the title to the tags; the page reads the system
// code page.
TJebFormBody& TKibStockStarClass::AddEntry(TJebFormBody& body, const QString& viewState,
                                           const TForm& form) {
    return body.Add("__VIEWSTATE", viewState)
        .Add("tbxTitle", form.Title)
        .Add("category", form.CategoryId, TJebFormEscape::Raw)
        .Add("fckContent", form.Content)
        .Add("tbxTag", form.Tags);
}

TJebFormBody& TKibStockStarClass::AddSwitches(TJebFormBody& body, const TForm& form) {
    if (form.Private)
        body.Add("cbxIsPrivate", "on");
    if (form.Comment)
        body.Add("cbxIsComment", "on");
    return body;
}

TKibStockStarClass::TKibStockStarClass() {
    providerId_ = Id;
    member_ = ProviderHost(VeyProviderRole::StockStarMember);
    blog_ = ProviderHost(VeyProviderRole::StockStarBlog);
    portal_ = ProviderHost(VeyProviderRole::StockStarPortal);
    Caller().SetUserAgent(vsp::kLumivoUserAgent);
    Caller().SetContentType(vsp::kFormType);
}

TDateTime TKibStockStarClass::ParseListTime(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype first = t.indexOf(u'-');
    const qsizetype second = first < 0 ? -1 : t.indexOf(u'-', first + 1);
    const qsizetype blank = second < 0 ? -1 : t.indexOf(u' ', second + 1);
    const qsizetype colon = blank < 0 ? -1 : t.indexOf(u':', blank + 1);
    const qsizetype colon2 = colon < 0 ? -1 : t.indexOf(u':', colon + 1);
    if (first < 4 || colon2 < 0)
        return NowValue();
    bool ok[6] = {};
    const QDate date(t.mid(first - 4, 4).toInt(&ok[0]),
                     t.mid(first + 1, second - first - 1).toInt(&ok[1]),
                     t.mid(second + 1, blank - second - 1).toInt(&ok[2]));
    const QTime time(t.mid(blank + 1, colon - blank - 1).toInt(&ok[3]),
                     t.mid(colon + 1, colon2 - colon - 1).toInt(&ok[4]),
                     t.mid(colon2 + 1).toInt(&ok[5]));
    for (const bool b : ok) {
        if (!b)
            return NowValue();
    }
    return DateTimeOrNow(date, time);
}

bool TKibStockStarClass::PostRedirected(const QString& url, const QString& body,
                                        const QString& referer, QString& answer) {
    SetFormHeaders(referer);
    Caller().SetHandleRedirects(false);
    QByteArray bytes;
    (void)HttpPostText(url, body, false, bytes);
    Caller().SetHandleRedirects(true);
    answer = RawToText(bytes);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    return !status.Success && status.ErrorCode == kSsRedirected;
}

bool TKibStockStarClass::ScriptMethod(const QString& method, const QString& body,
                                      const QString& referer, QString& answer, bool deletion) {
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, referer, false, QStringLiteral("*/*"));
    caller.SetCustomHeaders({QStringLiteral("x-ajaxpro-method: ") + method});
    caller.SetContentType(QStringLiteral("text/plain; charset=utf-8"));
    caller.SetUserAgent(vsp::kBrowserUserAgent);
    const QString endpoint = deletion ? QStringLiteral("App_Code.edqvz8dq.ashx")
                                      : QStringLiteral("App_Code.lk8jncga.ashx");
    QBuffer stream;
    stream.setData(body.toUtf8());
    stream.open(QIODevice::ReadOnly);
    QByteArray bytes;
    const bool sent = HttpPostStream(
        blog_ + QStringLiteral("/ajaxpro/StockStar.Comm.Blog.Web.ajaxMethod,") + endpoint + u'?' +
            TJebFormBody(0)
                .Add("UserName", user_)
                .Add("a", RandomFloatText(), TJebFormEscape::Raw)
                .Encoded(),
        stream, false, bytes);
    caller.SetContentType(vsp::kFormType);
    answer = QString::fromUtf8(bytes);
    return sent;
}

// ------------------------------------------------------------------ log-in

bool TKibStockStarClass::Login(const TVeyCBACustomHostInfoRec& host) {
    user_ = host.UserName;
    const bool cached = ReuseLoginSession(host.UserName, host.Password, sessionText_, QString());
    if (cached && !inNewCategory_) {
        blogURLText_ = host.BlogURL;
        return true;
    }
    const QString loginPage = member_ + QStringLiteral("/login/log_in.aspx");
    QByteArray bytes;
    if (!HttpGetText(loginPage, bytes))
        return false;
    const TVeyAspNetFormState state = ReadAspNetFormState(RawToText(bytes));
    TJebFormBody form(0);
    AddAspNetState(form, state, 65001);
    const QString body = form.Add("txtUserName", host.UserName.trimmed())
                             .Add("txtPassword", host.Password)
                             .Add("checkSaveLoginId", "on")
                             .Add("checkSavePW", "on")
                             .Add("btnLogin.x", "43")
                             .Add("btnLogin.y", "12")
                             .Encoded();
    QString answer;
    if (!PostRedirected(loginPage, body, loginPage, answer)) {
        if (Succeeded())
            SiteFailure(answer.contains(SsText("密码错误！")) ? SsText("密码错误！") : answer);
        return false;
    }
    if (!HttpGetText(lastURL_, bytes))
        return false;
    const QString landing = RawToText(bytes);
    if (!landing.contains(SsText("我的博客"))) {
        SiteFailure(landing);
        return false;
    }
    blogURLText_ = host.BlogURL;
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibStockStarClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                       TVeyCBAGetUsersBlogsResultRec& result) {
    if (!Login(host))
        return;
    result.Text1 = host.UserName;
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/blog/jump.aspx?via="), bytes))
        return;
    blogURLText_ = lastURL_;
    const QString page = RawToText(bytes);
    QString rest = page;
    QString piece = SsWalk(rest, "setAddFavorite(", ")");
    blogURLText_ = SsWalk(piece, "'", "'");
    if (blogURLText_.isEmpty()) {
        SiteFailure(page);
        return;
    }
    result.Text2 = portal_ + QStringLiteral("/favicon.ico");
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogId = SsWalk(rest, "userid : '", "'");
    blog.BlogName = SsWalk(piece, "'", "-").trimmed();
    blog.URL = blogURLText_;
    result.Blogs = {blog};
    (void)CheckBlogID(blog.BlogId);
}

void TKibStockStarClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetCategoriesInfoRec& request,
                                       TVeyCBAGetCategoriesResultRec& result) {
    if (!SignInTo(host, request.BlogId))
        return;
    parseState_ = 0;
    parseMode_ = kSsCategories;
    TVeyCBAGetCategoriesResultRec read;
    read.Text = blogURLText_;
    QString answer;
    if (ScriptMethod(QStringLiteral("GetBlogArticleClassList"),
                     QStringLiteral("{\"_blogid\":\"%1\"}").arg(VeyJsonString(blogIdText_)),
                     blog_ + QStringLiteral("/edit/blog/category/"), answer)) {
        QString rest = answer;
        QString id = SsWalk(rest, "]],[[", ",").trimmed();
        while (!id.isEmpty()) {
            TVeyCBAGetCategoriesItemResultRec item;
            item.CategoryId = id;
            item.Name = SsWalk(rest, "\"", "\"");
            read.Categories.append(item);
            id = SsWalk(rest, "],[", ",").trimmed();
        }
    }
    result = read;
}

bool TKibStockStarClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                       TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    QString answer;
    const bool sent = ScriptMethod(QStringLiteral("AddBlogArticleClass"),
                                   QStringLiteral("{\"content\":\"%1\"}").arg(VeyJsonString(name)),
                                   blog_ + QStringLiteral("/edit/blog/category/"), answer);
    parseMode_ = mode;
    if (sent && answer.contains(name)) {
        const QString id =
            TJebLibUtils::GetBetween(answer, QStringLiteral("["), QStringLiteral(","), true)
                .trimmed();
        if (!id.isEmpty()) {
            TVeyCBAGetCategoriesItemResultRec item;
            item.Name = name;
            item.CategoryId = id;
            items = {item};
            return true;
        }
    }
    if (Succeeded())
        SiteFailure(answer);
    return false;
}

QString TKibStockStarClass::ListBody(bool drafts, int32_t page) const {
    return QStringLiteral("{\"_blogid\":\"%1\",\"_deleteds\":%2,\"index\":%3,\"count\":%4}")
        .arg(VeyJsonString(blogIdText_),
             drafts ? QStringLiteral("[\"1\"]") : QStringLiteral("[0,9,3]"))
        .arg(page)
        .arg(kSsPage);
}

int32_t TKibStockStarClass::ReadRecords(const QString& answer, bool drafts) {
    QString rest = answer;
    QString id = SsWalk(rest, "]],[[", ",").trimmed();
    int32_t added = 0;
    while (!id.isEmpty()) {
        const QString title = SsWalk(rest, "\"", "\"").trimmed();
        if (title.isEmpty())
            break;
        TVeyCBAPostInfoRec post;
        post.Title = title;
        post.PostId = id;
        post.Link = blogURLText_ + u'/' + id + QStringLiteral(".html");
        post.Excerpt = SsWalk(rest, "\"", "\"");
        const QString category = SsWalk(rest, "\"", "\"");
        post.FirstCategoryId = category == QLatin1String("-1") ? QString() : category;
        (void)SsWalk(rest, "\"", "\"");
        post.DateCreated = ParseListTime(SsWalk(rest, "\"", "\""));
        (void)SsWalk(rest, ",", ",");
        post.PostStatus = 1;
        if (!drafts)
            post.PostStatus = SsWalk(rest, "", ",").trimmed() == QLatin1String("3") ? 2 : 0;
        posts_.append(post);
        ++added;
        id = SsWalk(rest, "],[", ",").trimmed();
    }
    return added;
}

bool TKibStockStarClass::ReadList(bool drafts, int32_t wanted) {
    const QString page =
        blog_ + (drafts ? QStringLiteral("/edit/blog/draft/") : QStringLiteral("/edit/blog/"));
    int32_t read = 0;
    for (int32_t p = 1;; ++p) {
        if (TrimPosts(wanted))
            return true;
        // A page that was not full was the last.
        if (read % kSsPage != 0)
            return true;
        QString answer;
        if (!ScriptMethod(QStringLiteral("GetArticlesByManage"), ListBody(drafts, p), page, answer))
            return false;
        const int32_t added = ReadRecords(answer, drafts);
        read += added;
        const int32_t percent = int32_t(posts_.size()) * 85 / wanted + 15;
        if (percent > progressValue_)
            Progress(percent);
        if (added == 0)
            return true;
    }
}

void TKibStockStarClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBAGetRecentPostsInfoRec& request,
                                        TVeyCBAGetRecentPostsResultRec& result) {
    Progress(5);
    if (!Login(host))
        return;
    Progress(15);
    blogIdText_ = request.BlogId;
    const int32_t wanted = StartList(request);
    QByteArray bytes;
    (void)HttpGetText(blog_ + QStringLiteral("/edit/blog/"), bytes);
    if (ReadList(false, wanted) && posts_.size() < wanted) {
        (void)HttpGetText(blog_ + QStringLiteral("/edit/blog/draft/"), bytes);
        (void)ReadList(true, wanted);
    }
    Progress(100);
    result.Posts = posts_;
}

void TKibStockStarClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAGetPostInfoRec& request,
                                 TVeyCBAGetPostResultRec& result) {
    if (!SignInForPost(host, request))
        return;
    QByteArray bytes;
    if (HttpGetText(blog_ + QStringLiteral("/edit/blog/post/?id=") + request.PostId, bytes)) {
        parseMode_ = kSsEditor;
        parseState_ = 0;
        tag_ = TVeySiteTag{};
        ParseHTMLText(RawToText(bytes));
        post_.Post.ExtraText = GetValuesText();
        if (post_.Post.FirstCategoryId == QLatin1String("-1")) {
            post_.Post.FirstCategoryId.clear();
            post_.Post.FirstCategory.clear();
        }
    }
    result = post_;
}

bool TKibStockStarClass::Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                                 TVeyCBAPostInfoRec& post, uint8_t publishState, bool edit,
                                 TDateTime& date, TVeyCBAGetCategoriesItemResultArray& created,
                                 TForm& form) {
    if (!Login(host))
        return false;
    blogIdText_ = blogId;
    form.TypedTitle = post.Title;
    form.Title = post.Title;
    form.Content = post.Content;
    form.Tags = QString(post.Keywords).replace(u',', u' ');
    date = DateOrNow(post.DateCreated);
    if (!EnsureNewCategory(post, created))
        post.FirstCategoryId = QStringLiteral("-1");
    form.CategoryId = post.FirstCategoryId;
    ClearValues();
    SetValuesText(post.ExtraText);
    form.Private = !GetValue(1).isEmpty();
    form.Button = kSsPublishButton;
    if (publishState == 1)
        form.Button = edit ? kSsEditDraftButton : kSsNewDraftButton;
    else if (publishState == 2)
        form.Private = true;
    form.Comment = post.AllowComments == 2;
    return true;
}

void TKibStockStarClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBANewPostInfoRec& request,
                                 TVeyCBANewPostResultRec& result) {
    TVeyCBAPostInfoRec post = request.Post;
    TForm form;
    if (!Prepare(host, request.BlogId, post, request.PostStatus, false, result.DatePublished,
                 result.Categories, form))
        return;
    const QString writePage = blog_ + QStringLiteral("/edit/blog/write/");
    QByteArray bytes;
    if (!HttpGetText(writePage, bytes))
        return;
    TJebFormBody fields(0);
    AddSwitches(AddEntry(fields, ReadAspNetFormState(RawToText(bytes)).ViewState, form), form)
        .Add("rblSys", "0");
    const QString body = AddPairs(fields, {form.Button}).Encoded();
    QString answer;
    if (!PostRedirected(blog_ + QStringLiteral("/edit/blog/write/editDefault.aspx"), body,
                        writePage, answer)) {
        if (Succeeded())
            SiteFailure(answer.contains(SsText("请在60秒后再发布")) ? SsText("请在60秒后再发布。")
                                                                    : answer);
        return;
    }
    // Accepted: the post's id is read from the first page of its list.
    const bool draft = request.PostStatus == 1;
    const QString listPage =
        blog_ + (draft ? QStringLiteral("/edit/blog/draft/") : QStringLiteral("/edit/blog/"));
    (void)HttpGetText(listPage, bytes);
    if (!ScriptMethod(QStringLiteral("GetArticlesByManage"), ListBody(draft, 1), listPage, answer))
        return;
    const QString wanted = TJebLibUtils::XMLEscape(form.TypedTitle);
    QString rest = answer;
    QString id = SsWalk(rest, "]],[[", ",").trimmed();
    while (!id.isEmpty()) {
        const QString title = SsWalk(rest, "\"", "\"").trimmed();
        if (title.isEmpty())
            break;
        if (title == wanted) {
            result.PostId = id;
            result.Permalink = blogURLText_ + u'/' + id + QStringLiteral(".html");
            return;
        }
        id = SsWalk(rest, "],[", ",").trimmed();
    }
    // The site took the post: a failure here would have it posted twice.
    SetStatusNow(TVeyExecutionStatusRec{
        true, 0, QString(),
        QStringLiteral("The post was saved, but its id is unknown: the first page of the list "
                       "holds no post titled \"%1\".")
            .arg(form.TypedTitle)});
}

void TKibStockStarClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBAEditPostInfoRec& request,
                                  TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    TVeyCBAPostInfoRec post = request.Post;
    TForm form;
    if (!Prepare(host, request.BlogId, post, request.PostStatus, true, result.DatePublished,
                 result.Categories, form))
        return;
    const QString editPage = blog_ + QStringLiteral("/edit/blog/post/?id=") + request.PostId;
    QByteArray bytes;
    if (!HttpGetText(editPage, bytes))
        return;
    TJebFormBody fields(0);
    fields.Add("_hidden_cat", "-1");
    AddEntry(fields, ReadAspNetFormState(RawToText(bytes)).ViewState, form).Add("rblSys", "0");
    const QString body = AddPairs(AddSwitches(fields, form), {form.Button}).Encoded();
    QString answer;
    if (!PostRedirected(
            blog_ + QStringLiteral("/edit/blog/post/editDefault.aspx?id=") + request.PostId, body,
            editPage, answer)) {
        if (Succeeded())
            SiteFailure(answer);
        return;
    }
    SetStatusNow(TVeyExecutionStatusRec{});
    result.PostId = request.PostId;
    result.Permalink = request.Post.Link;
    result.Done = true;
}

bool TKibStockStarClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    QString answer;
    if (!ScriptMethod(QStringLiteral("DelSingleArticle"),
                      QStringLiteral("{\"articleids\":[\"%1\"],\"tag\":\"cycle\"}")
                          .arg(VeyJsonString(request.PostId)),
                      blog_ + QStringLiteral("/edit/blog/"), answer, true))
        return false;
    if (answer == QLatin1String("0;/*"))
        return true;
    // Any other answer leaves the post on the site.
    SiteFailure(answer);
    return false;
}

void TKibStockStarClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBANewMediaObjectInfoRec& request,
                                        TVeyCBANewMediaObjectResultRec& result) {
    TVeyPictureUpload picture(request, false);
    if (!Login(host) || !OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFile(QStringLiteral("NewFile"), request.Media.FileName, &file, request.Media.MimeType);
    body.Finish();
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller,
                           blog_ + QStringLiteral("/FCKeditor/editor/dialog/fck_image.aspx"), false,
                           QStringLiteral("*/*"));
    caller.SetContentType(body.ContentType());
    QByteArray bytes;
    const bool sent = HttpPostStream(
        blog_ + QStringLiteral("/FCKeditor/editor/filemanager/upload/aspx/upload.aspx?Type=Image"),
        body, false, bytes);
    caller.SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString answer = QString::fromUtf8(bytes);
    result.URL = TJebLibUtils::GetBetween(answer, QStringLiteral(",'"), QStringLiteral("'"), true);
    if (result.URL.isEmpty())
        SiteFailure(answer);
}

// ----------------------------------------------------------------- parsing

void TKibStockStarClass::DoHTMLTag(const QString& tagName, int32_t position,
                                   const QString& attrName, QString& attrValue, bool& wantText,
                                   bool&, bool&) {
    tag_.Add(tagName, position, attrName, attrValue);
    if (parseMode_ != kSsEditor)
        return;
    const QString name = attrName.toLower();
    const bool named = name == QLatin1String("name");
    if (tag_.Is("input") && named) {
        const QString field = attrValue.toLower();
        if (field == QLatin1String("tbxtitle"))
            parseState_ = kSsTitle;
        else if (field == QLatin1String("fckcontent"))
            parseState_ = kSsContent;
        else if (field == QLatin1String("tbxtag"))
            parseState_ = kSsTags;
        else if (field == QLatin1String("cbxisprivate"))
            parseState_ = kSsPrivate;
        else if (field == QLatin1String("cbxiscomment"))
            parseState_ = kSsComment;
        else
            return;
    } else if (tag_.Is("select") && named && vsp::Is(attrValue, "category")) {
        parseState_ = kSsCategory;
        return;
    } else if (parseState_ == kSsCategory && tag_.Is("option")) {
        if (tag_.HasAttr("value") && (name == QLatin1String("value") || tag_.HasAttr("selected")))
            post_.Post.FirstCategoryId = tag_.Attr("value");
        if (tag_.HasAttr("selected") && tag_.HasAttr("value") && tag_.Fire()) {
            parseState_ = kSsCategoryName;
            wantText = true;
        }
        return;
    }
    // The value or flag may stand before or after the input's name.
    const auto value = [this] { return tag_.Attr("value"); };
    if (!tag_.Is("input") || !tag_.HasAttr("name"))
        return;
    if (parseState_ == kSsTitle && tag_.HasAttr("value")) {
        post_.Post.Title = value();
    } else if (parseState_ == kSsContent && tag_.HasAttr("value")) {
        post_.Post.Content = value();
    } else if (parseState_ == kSsTags && tag_.HasAttr("value")) {
        post_.Post.Keywords = value().trimmed().replace(u' ', u',');
    } else if (parseState_ == kSsPrivate && tag_.HasAttr("checked")) {
        SetValue(1, kSsPrivateField);
    } else if (parseState_ == kSsComment && tag_.HasAttr("checked")) {
        post_.Post.AllowComments = 2;
    } else {
        return;
    }
    parseState_ = 0;
}

void TKibStockStarClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ == kSsEditor && parseState_ == kSsCategoryName) {
        post_.Post.FirstCategory = text.trimmed();
        parseState_ = 0;
    }
}

constexpr int32_t kStockStarHostIds[] = {8012};
constexpr TProviderHostDefault kStockStarHosts[] = {
    {VeyProviderRole::StockStarMember, "http://members.stockstar.com"},
    {VeyProviderRole::StockStarBlog, "http://blog.stockstar.com"},
    {VeyProviderRole::StockStarPortal, "http://www.stockstar.com"},
};

VEY_SITE_PROVIDER(TKibStockStarClass, .HostIds = kStockStarHostIds, .Hosts = kStockStarHosts);

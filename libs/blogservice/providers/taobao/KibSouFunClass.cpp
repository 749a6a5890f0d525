#include "KibSouFunClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyPictureUpload.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"
#include "VeyTaoBaoBokeeHiMopSouFunHosts.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

// Parse modes.
constexpr uint8_t kSfCategories = 3, kSfList = 4, kSfEdit = 5, kSfDrafts = 11;
// Parse states.
constexpr uint8_t kSfCategoryName = 1, kSfEntry = 2, kSfEntryTitle = 3, kSfEntryDate = 4,
                  kSfPager = 15, kSfClassSelect = 20, kSfClassName = 21, kSfContent = 22,
                  kSfSummary = 23;

QString SfText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

struct TKibSouFunClass::TArticleForm {
    QString Title, Content, Summary, Tags, CategoryId, Comment, Publicity, Shown, PostId;
    bool WithCode = false;
    QString Code;
};

TKibSouFunClass::TKibSouFunClass() {
    providerId_ = Id;
    blog_ = ProviderHost(VeyProviderRole::SouFunBlog);
    upload_ = ProviderHost(VeyProviderRole::SouFunUpload);
    icon_ = ProviderHost(VeyProviderRole::SouFunIcon) + QStringLiteral("/favicon.ico");
    PostFormsAsOldBrowser();
}

QString TKibSouFunClass::EscapeUnicode(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() > 254)
            out += QStringLiteral("%u%1")
                       .arg(uint(c.unicode()), 4, 16, QLatin1Char('0'))
                       .toUpper()
                       .replace(QLatin1String("%U"), QLatin1String("%u"));
        else
            out += c;
    }
    return out;
}

QString TKibSouFunClass::EncodeFormValue(const QString& text) {
    return URLEncodeText(EscapeUnicode(text), false)
        .replace(QLatin1String("%25u"), QLatin1String("%u"));
}

TDateTime TKibSouFunClass::ParseListDate(const QString& text) {
    return FieldsOrNow(vsp::ReadDateFields(text, vsp::kDashedSeconds));
}

void TKibSouFunClass::GetVerifyCodeURL(QString& url) {
    url = blog_ + QStringLiteral("/blogweb/getcodes.aspx?userid=%1&code=%2")
                      .arg(blogIdText_)
                      .arg(RandomNumber(9999));
}

bool TKibSouFunClass::AskVerifyCode(QString& code) {
    TVeyVerifyCodeInfoRec info;
    info.VerifyKind = 2;
    code.clear();
    if (!RequestVerifyCode(QString(), info))
        return false;
    code = info.VerifyCode;
    return true;
}

bool TKibSouFunClass::IsVerifyCodeWrong(const QString& answer) {
    return answer.contains(SfText("验证码错误！"));
}

bool TKibSouFunClass::PostBody(const QString& url, const QString& body, QString& answer) {
    QByteArray bytes;
    const bool sent = HttpPostText(url, body, false, bytes);
    answer = DecodeFromCodePage(bytes);
    return sent;
}

QString TKibSouFunClass::DetailLink(const QString& postId) const {
    return blog_ + QStringLiteral("/%1/%2/articledetail.htm").arg(blogIdText_, postId);
}

QString TKibSouFunClass::ResultText(const QString& answer) {
    const QString result = TJebLibUtils::GetBetween(answer, QStringLiteral("<Result>"),
                                                    QStringLiteral("</Result>"), true);
    return result.isEmpty() ? answer : result;
}

// ------------------------------------------------------------------ log-in

bool TKibSouFunClass::Login(const TVeyCBACustomHostInfoRec& host) {
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) &&
        !inNewCategory_) {
        blogURLText_ = host.BlogURL;
        blogIdText_ = TJebLibUtils::GetBetween(blogURLText_, QStringLiteral("/blog_"),
                                               QStringLiteral(".htm"), true);
        return true;
    }
    const QString page = blog_ + QStringLiteral("/blogdefault/userlogin_20090320.aspx");
    SetFormHeaders(page);
    // The body goes in the system code page: each value encoded from those bytes.
    QString answer;
    if (!PostBody(blog_ + QStringLiteral("/blogweb/regist/regist_login.aspx"),
                  TJebFormBody(0, TJebFormEscape::Raw)
                      .Add("username", TJebLibUtils::HTTPEncode(host.UserName))
                      .Add("password", TJebLibUtils::HTTPEncode(host.Password))
                      .Add("IscheckCode", "1")
                      .Add("action", "iframelogin")
                      .Encoded(),
                  answer))
        return false;
    QByteArray bytes;
    if (!HttpGetText(page, bytes))
        return false;
    const QString text = DecodeFromCodePage(bytes);
    if (!text.contains(host.UserName)) {
        SiteFailure(text);
        return false;
    }
    blogIdText_ =
        TJebLibUtils::GetBetween(text, QStringLiteral("\"/blog_"), QStringLiteral(".htm\""), true);
    blogURLText_ = blog_ + QStringLiteral("/blog_%1.htm").arg(blogIdText_);
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibSouFunClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                    TVeyCBAGetUsersBlogsResultRec& result) {
    inNewCategory_ = true;
    if (!Login(host))
        return;
    result.Text1 = host.UserName;
    QByteArray bytes;
    if (!HttpGetText(blogURLText_, bytes))
        return;
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogId = blogIdText_;
    blog.URL = blogURLText_;
    blog.BlogName = TJebLibUtils::GetBetween(DecodeFromCodePage(bytes),
                                             QStringLiteral("<div class=\"username floatLeft\">"),
                                             SfText("：</div>"), true);
    if (!CheckBlogID(blog.BlogId))
        return;
    result.Blogs = {blog};
    result.Text2 = icon_;
}

void TKibSouFunClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAGetCategoriesInfoRec& request,
                                    TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    if (Login(host)) {
        if (!request.BlogId.isEmpty())
            blogIdText_ = request.BlogId;
        categories_.Text = host.BlogURL;
        QByteArray bytes;
        if (HttpGetText(blog_ + QStringLiteral("/blogweb/blog_manage/articleclass.aspx"), bytes)) {
            parseMode_ = kSfCategories;
            parseState_ = 0;
            tag_ = TVeySiteTag{};
            ParseHTMLText(DecodeFromCodePage(bytes));
        }
    }
    result = categories_;
}

bool TKibSouFunClass::ReadList(const QString& path, uint8_t mode) {
    QByteArray bytes;
    if (!HttpGetText(blog_ + path, bytes))
        return false;
    parseMode_ = mode;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(DecodeFromCodePage(bytes));
    return Succeeded();
}

void TKibSouFunClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetRecentPostsInfoRec& request,
                                     TVeyCBAGetRecentPostsResultRec& result) {
    progressValue_ = 0;
    pageCount_ = 0;
    posts_.clear();
    Progress(0);
    if (!Login(host))
        return;
    if (!request.BlogId.isEmpty())
        blogIdText_ = request.BlogId;
    RaiseProgress(10);
    const int32_t wanted = std::max(request.Count, 0);
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const QString list =
        QStringLiteral("/blogweb/blog_manage/article_mgr.aspx?userid=%1&classid=&showtype=0&page=")
            .arg(blogIdText_);
    if (ReadList(list + u'1', kSfList)) {
        if (full())
            pageCount_ = 0;
        RaiseProgress(20);
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t page) { return ReadList(list + QString::number(page), kSfList); },
            [&](int32_t page, int32_t pages) { RaiseProgress(page * 80 / pages + 20); });
    }
    // A failed page ends the read with its status.
    if (Succeeded() && !full()) {
        pageCount_ = 0;
        if (ReadList(QStringLiteral("/blogweb/blog_manage/article_mgr.aspx?showtype=preview"),
                     kSfDrafts))
            (void)full();
    }
    RaiseProgress(100);
    result.Posts = posts_;
}

void TKibSouFunClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBAGetPostInfoRec& request,
                              TVeyCBAGetPostResultRec& result) {
    post_ = TVeyCBAGetPostResultRec{};
    post_.Post.PostId = request.PostId;
    post_.Post.Link = request.Permalink;
    post_.Post.PostStatus = request.PostStatus == 0 ? 2 : request.PostStatus;
    if (!Login(host))
        return;
    QByteArray bytes;
    if (HttpGetText(blog_ + QStringLiteral("/blogweb/post/frm_update.aspx?id=") + request.PostId,
                    bytes)) {
        parseMode_ = kSfEdit;
        parseState_ = 0;
        categoryChosen_ = false;
        optionValue_.clear();
        ClearValues();
        tag_ = TVeySiteTag{};
        ParseHTMLText(DecodeFromCodePage(bytes));
        if (Succeeded()) {
            post_.Post.ExtraText = GetValuesText();
            post_.Post.Content.replace(SfText("дщ"), QStringLiteral("<"))
                .replace(SfText("яп"), QStringLiteral(">"));
        }
    }
    if (post_.Post.FirstCategoryId == QLatin1String("0")) {
        post_.Post.FirstCategoryId.clear();
        post_.Post.FirstCategory.clear();
    }
    result = post_;
}

bool TKibSouFunClass::Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                              TVeyCBAPostInfoRec& post, uint8_t state, TDateTime& date,
                              TVeyCBAGetCategoriesItemResultArray& created, TArticleForm& form) {
    if (!Login(host))
        return false;
    if (!blogId.isEmpty())
        blogIdText_ = blogId;
    form.Title = EncodeFormValue(post.Title);
    form.Content = EncodeFormValue(post.Content);
    form.Summary = EncodeFormValue(post.Excerpt);
    form.Tags = EscapeUnicode(QString(post.Keywords).replace(u',', QStringLiteral("%20")));
    date = DateOrNow(post.DateCreated);
    form.CategoryId = EnsureNewCategory(post, created) ? post.FirstCategoryId : QStringLiteral("0");
    SetValuesText(post.ExtraText);
    form.Comment = GetValue(1);
    if (form.Comment.isEmpty())
        form.Comment = post.AllowComments == 2 ? QStringLiteral("0") : QStringLiteral("1");
    form.Publicity = state == 2 ? QStringLiteral("0") : QStringLiteral("1");
    form.Shown = state == 1 ? QStringLiteral("0") : QStringLiteral("1");
    return true;
}

QString TKibSouFunClass::FormBody(const TArticleForm& form) {
    // The values come escaped the page script's way; the topic is followed
    // by the script's cache breaker, a bare field without a value.
    TJebFormBody body(0, TJebFormEscape::Raw);
    body.Add("topic", form.Title + u'&' + RandomFloatText())
        .Add("content", form.Content)
        .Add("videoids", QString())
        .Add("summary", form.Summary)
        .Add("showarticleflag", form.Shown)
        .Add("allowcommentflag", form.Comment)
        .Add("allowpublicity", form.Publicity)
        .Add("tag", form.Tags)
        .Add("classid", form.CategoryId);
    if (form.WithCode)
        body.Add("vcode", EscapeUnicode(form.Code));
    if (!form.PostId.isEmpty())
        body.Add("id", form.PostId);
    return body.Encoded();
}

void TKibSouFunClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBANewPostInfoRec& request,
                              TVeyCBANewPostResultRec& result) {
    TVeyCBAPostInfoRec post = request.Post;
    TArticleForm form;
    if (!Prepare(host, request.BlogId, post, request.PostStatus, result.DatePublished,
                 result.Categories, form))
        return;
    SetFormHeaders(blog_ + QStringLiteral("/blogweb/post/frmspeak.aspx"));
    const QString address = blog_ + QStringLiteral("/blogweb/post/frm_save.aspx?userid=%1&%2")
                                        .arg(blogIdText_, RandomFloatText());
    form.WithCode = true;
    QString answer;
    bool posted = false;
    while (!verifyCodeAborted_ && AskVerifyCode(form.Code)) {
        SetFormHeaders(blog_ + QStringLiteral("/blogweb/post/frmspeak.aspx"));
        posted = PostBody(address, FormBody(form), answer);
        if (!posted || !IsVerifyCodeWrong(answer))
            break;
    }
    if (!posted || !Succeeded())
        return;
    const auto find = [&](const QString& path, uint8_t mode, const QString& title) {
        posts_.clear();
        if (!ReadList(path, mode))
            return;
        for (const TVeyCBAPostInfoRec& found : std::as_const(posts_)) {
            if (found.Title == title) {
                result.PostId = found.PostId;
                result.Permalink = found.Link;
                break;
            }
        }
        posts_.clear();
    };
    if (request.PostStatus == 1 && answer.contains(SfText("您的文章已经保存到草稿箱！")))
        find(QStringLiteral("/blogweb/blog_manage/article_mgr.aspx?showtype=preview"), kSfDrafts,
             TJebLibUtils::XMLEscape(post.Title));
    else if (answer.contains(SfText("您的文章已经成功发表！")))
        find(QStringLiteral("/blogweb/blog_manage/article_mgr.aspx"), kSfList, post.Title);
    else
        SiteFailure(ResultText(answer));
}

void TKibSouFunClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAEditPostInfoRec& request,
                               TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    TVeyCBAPostInfoRec post = request.Post;
    TArticleForm form;
    if (!Prepare(host, request.BlogId, post, request.PostStatus, result.DatePublished,
                 result.Categories, form))
        return;
    form.PostId = request.PostId;
    SetFormHeaders(blog_ + QStringLiteral("/blogweb/post/frm_update.aspx?id=") + request.PostId);
    const QString address = blog_ + QStringLiteral("/blogweb/post/frm_updatesave.aspx?userid=%1&%2")
                                        .arg(blogIdText_, RandomFloatText());
    QString answer;
    if (!PostBody(address, FormBody(form), answer))
        return;
    if (!answer.contains(SfText("已成功修改！"))) {
        SiteFailure(ResultText(answer));
        return;
    }
    result.Done = true;
    result.PostId = request.PostId;
    result.Permalink =
        request.PostStatus == 1
            ? blog_ + QStringLiteral("/blogweb/post/frm_update.aspx?id=") + request.PostId
            : DetailLink(request.PostId);
}

bool TKibSouFunClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    const QString blogId = request.BlogId.isEmpty() ? blogIdText_ : request.BlogId;
    const QString article =
        blog_ + QStringLiteral("/%1/%2/articledetail.htm").arg(blogId, request.PostId);
    QByteArray bytes;
    if (!HttpGetText(article, bytes))
        return false;
    const QString deleteId = TJebLibUtils::GetBetween(DecodeFromCodePage(bytes),
                                                      QStringLiteral("delarticledetailbyid('"),
                                                      QStringLiteral("')"), true);
    SetFormHeaders(article);
    QString answer;
    if (!PostBody(blog_ + QStringLiteral("/blogweb/blog_manage/Comment_Manage.aspx"),
                  QStringLiteral("id=%1&userid=%2&articleid=%3&controlType=delarticle&ontopnum=-1")
                      .arg(deleteId, blogId, request.PostId),
                  answer))
        return false;
    if (answer.contains(QLatin1String("parent.window.location.reload()")))
        return true;
    SiteFailure(answer);
    return false;
}

void TKibSouFunClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBANewMediaObjectInfoRec& request,
                                     TVeyCBANewMediaObjectResultRec& result) {
    if (!PictureWithin(request, PictureLimit, 104, SfText("图片文件大小超过800KB")))
        return;
    const QString type = request.Media.MimeType.toLower();
    if (type != QLatin1String("image/jpeg") && type != QLatin1String("image/gif")) {
        SetFailure(145, QStringLiteral("EJebServerError"), SfText("图片格式必须为jpg、gif"));
        return;
    }
    TVeyPictureUpload picture(request);
    if (!Login(host) || !OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("Filename"), request.Media.FileName);
    body.AddFormField(QStringLiteral("fileext"), QStringLiteral("*.jpg;*.jpeg;*.gif"));
    body.AddFormField(QStringLiteral("folder"), QStringLiteral("/Album/"));
    vsp::AddFlashPicture(body, QStringLiteral("Filedata"), request.Media.FileName, file);
    IJebHTTPCaller& caller = Caller();
    vsp::SetFlashUploadHeaders(caller, body.ContentType());
    QByteArray bytes;
    // The site's own query writes the channel and the city as "%u" escapes, which no
    // valid address holds; the same words go as UTF-8.
    const bool sent = HttpPostStream(
        upload_ + QStringLiteral("/upload/album?channel=%1&city=%2&seal=no")
                      .arg(QString::fromLatin1(QUrl::toPercentEncoding(SfText("相册"))),
                           QString::fromLatin1(QUrl::toPercentEncoding(SfText("北京")))),
        body, false, bytes);
    caller.SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString answer = DecodeFromCodePage(bytes);
    result.URL =
        TJebLibUtils::GetBetween(answer, QStringLiteral("url:'"), QStringLiteral("'"), true);
    if (result.URL.isEmpty())
        SiteFailure(answer);
}

bool TKibSouFunClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                    TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const QString name = details.first().Name;
    const QString page = blog_ + QStringLiteral("/blogweb/blog_manage/articleclass.aspx");
    Caller().AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest"));
    SetFormHeaders(page);
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QString answer;
    const bool sent = PostBody(page,
                               TJebFormBody(0)
                                   .Add("posttype", "addinfo")
                                   .Add("edit_classid", QString())
                                   .Add("edit_classname", name)
                                   .Encoded(),
                               answer);
    if (sent && answer.contains(name)) {
        const QString block = TJebLibUtils::GetBetween(answer, QStringLiteral(">%1</P>").arg(name),
                                                       SfText("[编辑]"), true);
        const QString id =
            TJebLibUtils::GetBetween(block, QStringLiteral("'editbox_"), QStringLiteral("'"), true);
        if (!id.isEmpty()) {
            TVeyCBAGetCategoriesItemResultRec item;
            item.Name = name;
            item.CategoryId = id;
            item.URL = blog_ + QStringLiteral("/%1/%2/articlelist.htm").arg(blogIdText_, id);
            items = {item};
            return true;
        }
        answer.clear();
    }
    if (Succeeded())
        SiteFailure(answer);
    return false;
}

// ----------------------------------------------------------------- parsing

void TKibSouFunClass::ListTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    const bool isHref = tag_.Is("a") && name == QLatin1String("href");
    if (tag_.Is("input") && name == QLatin1String("name") && vsp::Is(attrValue, "cbid")) {
        parseState_ = kSfEntry;
    } else if (parseState_ == kSfEntry && isHref) {
        parseState_ = 0;
        const QString id = TJebLibUtils::TextAfter(attrValue, QStringLiteral("id="), true);
        if (id.isEmpty())
            return;
        TVeyCBAPostInfoRec post;
        post.PostId = id;
        post.Link = parseMode_ == kSfDrafts
                        ? blog_ + QStringLiteral("/blogweb/post/frm_update.aspx?id=") + id
                        : DetailLink(id);
        post.PostStatus = parseMode_ == kSfDrafts ? 1 : 0;
        post.DateCreated = 0;
        posts_.append(post);
        parseState_ = kSfEntryTitle;
        wantText = true;
    } else if (tag_.Is("td") && name == QLatin1String("class") &&
               vsp::Is(attrValue, "bs_td_date") && !posts_.isEmpty()) {
        parseState_ = kSfEntryDate;
        wantText = true;
    } else if (parseMode_ == kSfList && pageCount_ == 0 && tag_.Is("div") &&
               name == QLatin1String("class") && vsp::Is(attrValue, "pagingcontent")) {
        parseState_ = kSfPager;
    } else if (parseState_ == kSfPager && isHref && vsp::Has(attrValue, "&page=")) {
        bool ok = false;
        int32_t page =
            TJebLibUtils::TextAfter(attrValue, QStringLiteral("&page="), true).toInt(&ok);
        if (!ok)
            page = 1;
        if (page > pageCount_)
            pageCount_ = page;
        else
            parseState_ = 0;
    }
}

void TKibSouFunClass::EditTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    QString value;
    if (tag_.Is("input")) {
        if (tag_.Completes(attrName, "name", "topic", "value", value)) {
            post_.Post.Title = value;
        } else if (tag_.Completes(attrName, "name", "tag", "value", value)) {
            post_.Post.Keywords = value.replace(u' ', u',');
        } else if (tag_.AttrIs("name", "allowcommentflag") && tag_.AttrIs("type", "radio") &&
                   tag_.HasAttr("checked") && tag_.HasAttr("value") && tag_.Fire()) {
            optionValue_ = tag_.Attr("value");
            SetValue(1, optionValue_);
            post_.Post.AllowComments = optionValue_ == QLatin1String("1") ? 1 : 2;
        } else if (tag_.AttrIs("name", "allowpublicity") && tag_.HasAttr("checked") &&
                   tag_.Fire()) {
            if (post_.Post.PostStatus != 1)
                post_.Post.PostStatus = 0;
        }
        return;
    }
    if (tag_.Is("select") && name == QLatin1String("name")) {
        parseState_ = vsp::Is(attrValue, "classid") ? kSfClassSelect : 0;
    } else if (parseState_ == kSfClassSelect && tag_.Is("option") && !categoryChosen_) {
        if (name == QLatin1String("value"))
            post_.Post.FirstCategoryId = attrValue;
        if (name == QLatin1String("selected") || vsp::Is(attrValue, "selected")) {
            categoryChosen_ = true;
            parseState_ = kSfClassName;
            wantText = true;
        }
    } else if (tag_.Is("div") && name == QLatin1String("id") && vsp::Is(attrValue, "showcontent")) {
        parseState_ = kSfContent;
        wantText = true;
    } else if (tag_.Is("textarea") && name == QLatin1String("name") &&
               vsp::Is(attrValue, "summary")) {
        parseState_ = kSfSummary;
        wantText = true;
    }
}

void TKibSouFunClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                QString& attrValue, bool& wantText, bool&, bool&) {
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kSfCategories: {
            const QString marker = QStringLiteral("showbox_");
            if (tag_.Is("p") && attrName.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 &&
                vsp::Has(attrValue, marker)) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId = attrValue.mid(attrValue.indexOf(marker, 0, Qt::CaseInsensitive) +
                                                marker.size());
                item.URL =
                    blog_ +
                    QStringLiteral("/%1/%2/articlelist.htm").arg(blogIdText_, item.CategoryId);
                categories_.Categories.append(item);
                parseState_ = kSfCategoryName;
                wantText = true;
            }
            return;
        }
        case kSfList:
        case kSfDrafts:
            ListTag(attrName, attrValue, wantText);
            return;
        case kSfEdit:
            EditTag(attrName, attrValue, wantText);
            return;
        default:
            return;
    }
}

void TKibSouFunClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ == kSfCategories && parseState_ == kSfCategoryName) {
        if (!categories_.Categories.isEmpty())
            categories_.Categories.last().Name = text.trimmed();
        parseState_ = 0;
    } else if ((parseMode_ == kSfList || parseMode_ == kSfDrafts) && !posts_.isEmpty()) {
        if (parseState_ == kSfEntryTitle)
            posts_.last().Title = text.trimmed();
        else if (parseState_ == kSfEntryDate)
            posts_.last().DateCreated = ParseListDate(text);
        else
            return;
        parseState_ = 0;
    } else if (parseMode_ == kSfEdit) {
        if (parseState_ == kSfClassName)
            post_.Post.FirstCategory = text.trimmed();
        else if (parseState_ == kSfContent)
            post_.Post.Content = text;
        else if (parseState_ == kSfSummary)
            post_.Post.Excerpt = text;
        else
            return;
        parseState_ = 0;
    }
}

constexpr int32_t kSouFunHostIds[] = {8008};
constexpr TProviderHostDefault kSouFunHosts[] = {
    {VeyProviderRole::SouFunBlog, "http://blog.soufun.com"},
    {VeyProviderRole::SouFunUpload, "http://upload.soufun.com"},
    {VeyProviderRole::SouFunIcon, "http://www.soufun.com"},
};

VEY_SITE_PROVIDER(TKibSouFunClass, .HostIds = kSouFunHostIds, .Hosts = kSouFunHosts);

#include "KibBanDaoClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyAspNetFormState.h"
#include "VeyMySpaceStockStarBanDaoHosts.h"
#include "VeyPictureUpload.h"
#include "VeySiteForm.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kBdHome = 2, kBdCategories = 3, kBdList = 4, kBdEditor = 5,
                  kBdCategoriesAgain = 14;
// Parse states.
constexpr uint8_t kBdTitle = 1, kBdDate = 2, kBdCategoryName = 5, kBdCategory = 6, kBdContent = 9,
                  kBdBlogName = 11, kBdStatus = 20, kBdChannel = 24, kBdTag1 = 32, kBdTag4 = 35,
                  kBdMedia = 36, kBdVideo = 37, kBdReview = 38, kBdTop = 39;
constexpr uint8_t kBdSiteFailure = 98;
constexpr int32_t kBdListWait = 1000;

constexpr vsp::TSiteNamedId kBdChannels[] = {
    {"10", "时政"}, {"14", "民生"}, {"1", "心情"},  {"2", "娱乐"},  {"3", "文化"},
    {"6", "旅游"},  {"15", "休闲"}, {"16", "时尚"}, {"5", "美食"},  {"13", "育儿"},
    {"19", "体育"}, {"8", "健康"},  {"9", "IT"},    {"7", "财经"},  {"12", "房产"},
    {"17", "家居"}, {"18", "汽车"}, {"11", "教育"}, {"20", "摄影"}, {"0", "我的日志"},
    {"21", "广告"}};

const QString kBdFirefox =
    QStringLiteral("Mozilla/5.0 (Windows NT 5.1; rv:7.0.1) Gecko/20100101 Firefox/7.0.1");

QString BdText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString BdBetween(const QString& text, const char* start, const char* end) {
    return TJebLibUtils::GetBetween(text, QString::fromUtf8(start), QString::fromUtf8(end), true);
}

QString BdWalk(QString& rest, const char* start, const char* end) {
    return TJebLibUtils::GetBetweenAndRest(rest, QString::fromUtf8(start), QString::fromUtf8(end),
                                           rest, true);
}

}  // namespace

TKibBanDaoClass::TKibBanDaoClass() {
    providerId_ = Id;
    blog_ = ProviderHost(VeyProviderRole::BanDaoBlog);
    Caller().SetUserAgent(kBdFirefox);
    Caller().SetContentType(vsp::kFormType);
}

void TKibBanDaoClass::SetFormHeaders(const QString& referer) {
    vsp::SetBrowserHeaders(Caller(), referer, true, QStringLiteral("*/*"));
}

std::pair<QString, QString> TKibBanDaoClass::FindChannel(const QString& tags) {
    return vsp::FirstNamedIn(kBdChannels, tags, {"0", "我的日志"});
}

QStringList TKibBanDaoClass::GetChannelNames() {
    return vsp::NamesOf(kBdChannels);
}

QString TKibBanDaoClass::ChannelNameById(const QString& id) {
    return vsp::NameWithId(kBdChannels, id, BdText("我的日志"));
}

namespace {

// A call back to the page through its AJAX script.
TJebFormBody BdAjaxCall(const char* target, const QString& argument) {
    TJebFormBody form;
    form.Add("__EVENTTARGET", QLatin1String(target), TJebFormEscape::Raw)
        .Add("__EVENTARGUMENT", argument, TJebFormEscape::Raw)
        .Add("__AJAXCALL", "true");
    return form;
}

// The post's media fields, kept in its extra text as "&Media=<m>&VideoID=<v>"
// with the edit page's values; a post without them sends them empty.
TVeyFormPairs BdMediaPairs(const QString& kept, bool edit) {
    const QString media = QStringLiteral("&Media="), video = QStringLiteral("&VideoID=");
    const qsizetype at = kept.startsWith(media) ? kept.indexOf(video, media.size()) : -1;
    if (at < 0)
        return {RawPair("Media", QString()),
                RawPair("VideoID", edit ? QStringLiteral("0") : QString())};
    return {RawPair("Media", kept.mid(media.size(), at - media.size())),
            RawPair("VideoID", kept.mid(at + video.size()))};
}

}  // namespace

QString TKibBanDaoClass::TagFields(const QString& tags) {
    return u'&' + TagPairs(tags).Encoded();
}

TJebFormBody TKibBanDaoClass::TagPairs(const QString& tags) {
    QString rest = tags;
    TJebFormBody fields;
    for (int k = 1; k <= 4; ++k) {
        rest = rest.trimmed();
        QString tag;
        const qsizetype comma = rest.indexOf(u',');
        if (comma >= 0) {
            tag = rest.left(comma).trimmed();
            rest = rest.mid(comma + 1);
        } else {
            tag = rest;
            rest.clear();
        }
        fields.Add(QStringLiteral("BlogTag%1").arg(k), tag);
    }
    return fields;
}

TDateTime TKibBanDaoClass::ParseListDate(const QString& text) {
    return FieldsOrNow(vsp::ReadDateFields(text, vsp::kDashedSeconds));
}

void TKibBanDaoClass::ParsePage(const QString& page, uint8_t mode) {
    parseMode_ = mode;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(page);
}

// ------------------------------------------------------------------ log-in

bool TKibBanDaoClass::Login(const TVeyCBACustomHostInfoRec& host) {
    const bool cached = ReuseLoginSession(host.UserName, host.Password, sessionText_, QString());
    if (cached && !inNewCategory_) {
        blogURLText_ = host.BlogURL;
        blogIdText_ = BdBetween(host.BlogURL, "archive/", "/");
        if (blogIdText_.isEmpty() && host.BlogURL.contains(QLatin1String("archive/")))
            blogIdText_ = TJebLibUtils::TextAfter(host.BlogURL, QStringLiteral("archive/"), true);
        return true;
    }
    QByteArray bytes;
    // The visit only collects the site's cookies.
    (void)HttpGetText(blog_ + u'/', bytes);
    const QString loginPage = blog_ + QStringLiteral("/loginframe.aspx");
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(vsp::kBrowserAccept);
    caller.SetReferer(blog_ + u'/');
    caller.SetUserAgent(kBdFirefox);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    if (!HttpGetText(loginPage, bytes))
        return false;
    const TVeyAspNetFormState state = ReadAspNetFormState(QString::fromUtf8(bytes));
    TJebFormBody form;
    AddAspNetState(form, state, 0);
    const QString body = form.Add("LoginModule1%24txtUserName", host.UserName.trimmed())
                             .Add("LoginModule1%24txtPassword", host.Password)
                             .Add("LoginModule1%24btnSubmit", QString())
                             .Encoded();
    SetFormHeaders(loginPage);
    if (!HttpPostText(loginPage, body, false, bytes))
        return false;
    const QString answer = QString::fromUtf8(bytes);
    blogIdText_ = BdBetween(answer, "\"/archive/", "\"");
    if (blogIdText_.isEmpty()) {
        const QString alert = BdBetween(answer, "AJAXCbo.Alert(\"", "\");");
        SiteFailure(alert.isEmpty() ? answer : alert);
        return false;
    }
    blogURLText_ = blog_ + QStringLiteral("/archive/") + blogIdText_;
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibBanDaoClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                    TVeyCBAGetUsersBlogsResultRec& result) {
    if (!Login(host))
        return;
    result.Text2 = blog_ + QStringLiteral("/favicon.ico");
    result.Text1 = host.UserName;
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/UserManage/"), bytes))
        return;
    blogItem_ = TVeyCBAGetUsersBlogsItemResultRec{};
    ParsePage(QString::fromUtf8(bytes), kBdHome);
    if (!CheckBlogID(blogIdText_))
        return;
    blogItem_.BlogId = blogIdText_;
    blogItem_.URL = blogURLText_;
    blogItem_.Tags = GetChannelNames();
    result.Blogs = {blogItem_};
}

void TKibBanDaoClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAGetCategoriesInfoRec&,
                                    TVeyCBAGetCategoriesResultRec& result) {
    uint8_t mode = parseMode_;
    if (mode != kBdCategoriesAgain) {
        if (!Login(host))
            return;
        mode = kBdCategories;
        categories_.Text = blogURLText_;
    }
    Caller().SetUserAgent(kBdFirefox);
    QByteArray bytes;
    if (HttpGetText(blogURLText_, bytes))
        ParsePage(QString::fromUtf8(bytes), mode);
    result = categories_;
}

bool TKibBanDaoClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                    TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    const QString listPage = blog_ + QStringLiteral("/UserManage/blog_class_list.aspx");
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(
        QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    caller.SetUserAgent(kBdFirefox);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn,zh;q=0.5"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetAcceptCharset(QStringLiteral("GB2312,utf-8;q=0.7,*;q=0.7"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    QByteArray bytes;
    if (!HttpGetText(listPage, bytes))
        return false;
    const TVeyAspNetFormState state =
        ReadAspNetFormState(QString::fromUtf8(bytes), QStringLiteral("AjaxPanel2"));
    TJebFormBody form = BdAjaxCall("btnAddClass", QString());
    AddAspNetFingerprints(form, state, QStringLiteral("AjaxPanel2"));
    AddAspNetState(form, state, 0);
    const QString body = form.Add("txtUserClass", name)
                             .Add("r$ctl00$txtMoveNum", "1", TJebFormEscape::Raw)
                             .Encoded();
    SetFormHeaders(listPage);
    if (!HttpPostText(listPage, body, false, bytes))
        return false;
    const QString answer = QString::fromUtf8(bytes);
    bool found = false;
    if (answer.contains(BdText("分类名称已经存在"))) {
        parseMode_ = kBdCategoriesAgain;
        categories_ = TVeyCBAGetCategoriesResultRec{};
        TVeyCBAGetCategoriesResultRec read;
        GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, read);
        if (!Succeeded()) {
            parseMode_ = mode;
            return false;
        }
        for (qsizetype i = read.Categories.size() - 1; i >= 0 && !found; --i) {
            if (read.Categories[i].Name == name) {
                items = {read.Categories[i]};
                found = true;
            }
        }
    }
    parseMode_ = mode;
    if (!found)
        SiteFailure(answer);
    return found;
}

bool TKibBanDaoClass::SendPost(const TVeyCBACustomHostInfoRec& host, const QString& postId,
                               TVeyCBAPostInfoRec post, uint8_t publishState, TDateTime& date,
                               TVeyCBAGetCategoriesItemResultArray& created, TSent& sent) {
    if (!Login(host))
        return false;
    const bool edit = !postId.isEmpty();
    const QString channel = FindChannel(post.Keywords).first;
    sent.TypedTitle = post.Title;

    date = DateOrNow(post.DateCreated);
    const QString editor =
        edit ? blog_ + QStringLiteral("/UserManage/Blog_Edit.aspx?BlogID=") + postId
             : blog_ + QStringLiteral("/usermanage/blog_edit.aspx");
    QByteArray bytes;
    if (!HttpGetText(editor, bytes))
        return false;
    QString rest = QString::fromUtf8(bytes);
    const QString userCategories = BdWalk(rest, "<select name=\"lstUserBlogCategory", "</select>");
    const QString summary = BdWalk(rest, "var BlogSummerWay =", ";").trimmed();
    // Without a category the editor's first one is taken.
    const QString categoryId = EnsureNewCategory(post, created)
                                   ? post.FirstCategoryId
                                   : BdBetween(userCategories, "<option value=\"", "\"");
    ClearValues();
    SetValuesText(post.ExtraText);
    const auto valueOr = [this](int32_t key, const QString& fallback) {
        return GetValue(key).isEmpty() ? fallback : GetValue(key);
    };
    constexpr TJebFormEscape site = TJebFormEscape::Raw;
    TJebFormBody form;
    form.Add("BlogID", edit ? postId : QStringLiteral("0"), site)
        .Add("BlogTitle", post.Title)
        .Add("ClassID", categoryId, site)
        .Add("MainClassID", channel, site);
    AddPairs(form, TagPairs(post.Keywords).Pairs())
        .Add("BlogContent", post.Content)
        .Add("BlogSummerWay", summary, site)
        .Add("BlogSummer", QString())
        .Add("AllowReview",
             post.AllowComments == 2 ? QStringLiteral("false") : QStringLiteral("true"))
        .Add("IsTop", valueOr(1, QStringLiteral("false")), site);
    AddPairs(form, BdMediaPairs(GetValue(3), edit))
        .Add("Publish", publishState == 0 ? QStringLiteral("true") : QStringLiteral("false"))
        .Add("ToMicroBlog", valueOr(2, QStringLiteral("false")), site);
    const QString body = form.Encoded();
    SetFormHeaders(editor);
    if (!HttpPostText(blog_ + QStringLiteral("/usermanage/Blog_Edit_Post.aspx"), body, false,
                      bytes))
        return false;
    sent.Answer = QString::fromUtf8(bytes);
    if (sent.Answer != (edit ? QLatin1String("3") : QLatin1String("1")))
        return true;
    // The site lists a new post only after a moment.
    if (!Sleep(kBdListWait)) {
        SetAbortedStatus();
        return false;
    }
    posts_.clear();
    if (!HttpGetText(blog_ + QStringLiteral("/UserManage/blog_list.aspx"), bytes))
        return false;
    ParsePage(QString::fromUtf8(bytes), kBdList);
    // The parser hands the titles over decoded: they compare with the title as typed.
    for (const TVeyCBAPostInfoRec& listed : posts_) {
        if (listed.Title == sent.TypedTitle) {
            sent.PostId = listed.PostId;
            sent.Link = listed.Link;
            break;
        }
    }
    posts_.clear();
    return true;
}

void TKibBanDaoClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBANewPostInfoRec& request,
                              TVeyCBANewPostResultRec& result) {
    TSent sent;
    if (!SendPost(host, QString(), request.Post, request.PostStatus, result.DatePublished,
                  result.Categories, sent))
        return;
    result.PostId = sent.PostId;
    result.Permalink = sent.Link;
    if (!result.PostId.isEmpty())
        return;
    if (sent.Answer == QLatin1String("2")) {
        // Taken for review: the site asks not to send it again.
        SetStatusNow(TVeyExecutionStatusRec{
            true, 0, QString(),
            BdText("您的博客文章已经提交成功,"
                   "我们需要审核后发布，请不要重复提交。您可以继续添加新的博客"
                   "文章")});
    } else if (sent.Answer == QLatin1String("1")) {
        SetStatusNow(TVeyExecutionStatusRec{
            true, 0, QString(),
            QStringLiteral("The post was published, but its id is unknown: the blog list holds "
                           "no post titled \"%1\".")
                .arg(sent.TypedTitle)});
    } else if (sent.Answer == QLatin1String("-1")) {
        SiteFailure(BdText("您提交的内容包含敏感关键词，请检查"));
    } else if (sent.Answer == QLatin1String("0")) {
        SiteFailure(BdText("添加日志失败"));
    } else {
        SiteFailure(sent.Answer);
    }
}

void TKibBanDaoClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAEditPostInfoRec& request,
                               TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    TSent sent;
    if (!SendPost(host, request.PostId, request.Post, request.PostStatus, result.DatePublished,
                  result.Categories, sent))
        return;
    if (!sent.PostId.isEmpty()) {
        result.PostId = sent.PostId;
        result.Permalink = sent.Link;
        result.Done = true;
        return;
    }
    // Taken by the site though not found in the list: the post is known.
    const auto accepted = [&](const QString& message) {
        result.PostId = request.PostId;
        result.Permalink = request.Post.Link;
        result.Done = true;
        SetStatusNow(TVeyExecutionStatusRec{true, 0, QString(), message});
    };
    if (sent.Answer == QLatin1String("2"))
        accepted(BdText(
            "您的博客文章已经提交成功,我们需要审核后发布，请不要重复提交。您可以继续添加新的博客"
            "文章"));
    else if (sent.Answer == QLatin1String("3"))
        accepted(QStringLiteral("The post was saved, but the blog list holds no post titled "
                                "\"%1\".")
                     .arg(sent.TypedTitle));
    else if (sent.Answer == QLatin1String("-1"))
        SiteFailure(BdText("您提交的内容包含敏感关键词，请检查"));
    else if (sent.Answer == QLatin1String("0"))
        SiteFailure(BdText("添加日志失败"));
    else
        SiteFailure(sent.Answer);
}

bool TKibBanDaoClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    // The delete task hands the post's address over in the extra text.
    const QString link = request.ExtraText;
    QByteArray bytes;
    (void)HttpGetText(link, bytes);
    const TVeyAspNetFormState state =
        ReadAspNetFormState(QString::fromUtf8(bytes), QStringLiteral("ctl00_AjaxEdit"));
    TJebFormBody form = BdAjaxCall("ctl00:btnDelete", QString());
    form.Add("ctl00$btnDelete.x", "367").Add("ctl00$btnDelete.y", "-28");
    AddAspNetFingerprints(form, state, QStringLiteral("ctl00_AjaxEdit"));
    AddAspNetState(form, state, 0);
    const QString body = form.Encoded();
    SetFormHeaders(link);
    if (!HttpPostText(link, body, false, bytes))
        return false;
    const QString answer = QString::fromUtf8(bytes);
    if (answer.contains(QLatin1String("AJAX_LOADING_OK")))
        return true;
    SiteFailure(answer);
    return false;
}

void TKibBanDaoClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetRecentPostsInfoRec& request,
                                     TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    if (!Login(host))
        return;
    RaiseProgress(10);
    pageCount_ = 0;
    posts_.clear();
    Caller().SetUserAgent(kBdFirefox);
    const int32_t wanted = std::max(request.Count, 0);
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const QString listPage = blog_ + QStringLiteral("/UserManage/blog_list.aspx");
    QByteArray bytes;
    const bool first = HttpGetText(listPage, bytes);
    RaiseProgress(20);
    if (first) {
        QString answer = QString::fromUtf8(bytes);
        ParsePage(answer, kBdList);
        if (full())
            pageCount_ = 0;
        QString pager = BdBetween(answer, "<div id=\"Pager1\">", "</div>");
        while (pager.contains(QLatin1String("'Pager1','"))) {
            bool ok = false;
            const int32_t page = BdWalk(pager, "'Pager1','", "'").toInt(&ok);
            pageCount_ = std::max(pageCount_, ok ? page : 1);
        }
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t page) {
                // Each page is posted back with the state of the answer before it.
                const TVeyAspNetFormState state =
                    ReadAspNetFormState(answer, QStringLiteral("AjaxPanel1"));
                TJebFormBody form = BdAjaxCall("Pager1", QString::number(page));
                form.Add("__CONTROL_FINGERPRINTS_AjaxPanel1", state.ControlFingerprints,
                         TJebFormEscape::Raw)
                    .Add("__LASTFOCUS", QString())
                    .Add("__MAGICAJAX_SCRIPT_FINGERPRINTS", state.ScriptFingerprints,
                         TJebFormEscape::Raw);
                AddAspNetState(form, state, 0);
                const QString body = form.Add("lstUserCategory", "0").Encoded();
                SetFormHeaders(listPage);
                if (!HttpPostText(listPage, body, false, bytes))
                    return false;
                answer = QString::fromUtf8(bytes);
                ParsePage(answer, kBdList);
                return true;
            },
            [this](int32_t page, int32_t pages) { RaiseProgress(20 + page * 70 / pages); });
    }
    Progress(100);
    result.Posts = posts_;
}

void TKibBanDaoClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBAGetPostInfoRec& request,
                              TVeyCBAGetPostResultRec& result) {
    if (!SignInForPost(host, request))
        return;
    post_.Post.AllowComments = 2;
    mediaText_.clear();
    Caller().SetUserAgent(kBdFirefox);
    QByteArray bytes;
    if (HttpGetText(blog_ + QStringLiteral("/UserManage/Blog_Edit.aspx?BlogID=") + request.PostId,
                    bytes)) {
        ParsePage(QString::fromUtf8(bytes), kBdEditor);
        post_.Post.ExtraText = GetValuesText();
    }
    result = post_;
}

void TKibBanDaoClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBANewMediaObjectInfoRec& request,
                                     TVeyCBANewMediaObjectResultRec& result) {
    TVeyPictureUpload picture(request);
    if (!Login(host) || !OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFile(QStringLiteral("NewFile"), request.Media.FileName, &file, request.Media.MimeType);
    body.Finish();
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(
        caller, blog_ + QStringLiteral("/UserManage/fckeditor/editor/dialog/fck_image.html"),
        false);
    caller.SetContentType(body.ContentType());
    QByteArray bytes;
    const bool sent = HttpPostStream(
        blog_ +
            QStringLiteral(
                "/UserManage/fckeditor/editor/filemanager/connectors/aspx/upload.aspx?Type=Image"),
        body, false, bytes);
    caller.SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString answer = QString::fromUtf8(bytes);
    const QString call = BdBetween(answer, "OnUploadCompleted(", ")");
    const QString path = BdBetween(call, "'", "'");
    if (path.isEmpty()) {
        SiteFailure(answer);
        return;
    }
    result.URL = blog_ + path;
}

// ----------------------------------------------------------------- parsing

void TKibBanDaoClass::ListTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    if (tag_.Is("a") && name == QLatin1String("href") && vsp::Has(attrValue, "/archive/") &&
        vsp::Has(attrValue, "/blogs-")) {
        TVeyCBAPostInfoRec post;
        post.PostId = BdBetween(attrValue, "/Blogs-", ".aspx");
        post.Link = blog_ + attrValue;
        posts_.append(post);
        parseState_ = kBdTitle;
        wantText = true;
    } else if (tag_.Is("a") && name == QLatin1String("href") &&
               vsp::Has(attrValue, "javascript:__dopostback") &&
               vsp::Has(attrValue, "$btnstatus")) {
        parseState_ = kBdStatus;
        wantText = true;
    } else if (parseState_ == kBdDate && tag_.Is("td")) {
        wantText = true;
    }
}

void TKibBanDaoClass::EditTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    if (tag_.Is("select") && name == QLatin1String("name")) {
        if (vsp::Is(attrValue, "lstuserblogcategory"))
            parseState_ = kBdCategory;
        else if (vsp::Is(attrValue, "lstmainclass"))
            parseState_ = kBdChannel;
        return;
    }
    if (tag_.Is("option")) {
        if ((parseState_ != kBdCategory && parseState_ != kBdChannel) ||
            !tag_.HasAttr("selected") || !tag_.HasAttr("value") || !tag_.Fire())
            return;
        const QString value = tag_.Attr("value");
        if (parseState_ == kBdCategory) {
            post_.Post.FirstCategoryId = value;
            parseState_ = kBdCategoryName;
            wantText = true;
            return;
        }
        const QString channel = ChannelNameById(value);
        post_.Post.Keywords =
            post_.Post.Keywords.isEmpty() ? channel : channel + u',' + post_.Post.Keywords;
        parseState_ = 0;
        return;
    }
    if (!tag_.Is("input"))
        return;
    if (name == QLatin1String("name")) {
        const QString field = attrValue.toLower();
        if (field == QLatin1String("txttitle"))
            parseState_ = kBdTitle;
        else if (field == QLatin1String("txtcontent"))
            parseState_ = kBdContent;
        else if (field.size() == 7 && field.startsWith(QLatin1String("txttag")) &&
                 field.at(6) >= u'1' && field.at(6) <= u'4')
            parseState_ = kBdTag1 + (field.at(6).unicode() - u'1');
        else if (field == QLatin1String("txtmedia")) {
            parseState_ = kBdMedia;
            mediaText_.clear();
        } else if (field == QLatin1String("txtvideoid"))
            parseState_ = kBdVideo;
        else if (field == QLatin1String("chkallowreview"))
            parseState_ = kBdReview;
        else if (field == QLatin1String("chkistop"))
            parseState_ = kBdTop;
    }
    // The value or flag may stand before or after the input's name.
    if (!tag_.HasAttr("name"))
        return;
    const bool checked = tag_.HasAttr("checked");
    const bool valued = tag_.HasAttr("value");
    const QString value = tag_.Attr("value");
    if (parseState_ == kBdTitle && valued) {
        post_.Post.Title = value;
    } else if (parseState_ == kBdContent && valued) {
        post_.Post.Content = value;
    } else if (parseState_ >= kBdTag1 && parseState_ <= kBdTag4 && valued) {
        if (!value.isEmpty())
            post_.Post.Keywords +=
                (post_.Post.Keywords.isEmpty() ? QString() : QStringLiteral(",")) + value;
    } else if (parseState_ == kBdMedia && valued) {
        mediaText_ = QStringLiteral("&Media=") + value;
    } else if (parseState_ == kBdVideo && valued) {
        mediaText_ = mediaText_.isEmpty() ? QStringLiteral("&Media=&VideoID=") + value
                                          : mediaText_ + QStringLiteral("&VideoID=") + value;
        SetValue(3, mediaText_);
    } else if (parseState_ == kBdReview && checked) {
        post_.Post.AllowComments = 1;
    } else if (parseState_ == kBdTop && checked) {
        SetValue(1, QStringLiteral("true"));
    } else {
        return;
    }
    parseState_ = 0;
}

void TKibBanDaoClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                QString& attrValue, bool& wantText, bool&, bool&) {
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kBdHome:
            if (tag_.Is("td") && attrName.toLower() == QLatin1String("class") &&
                vsp::Is(attrValue, "blue22")) {
                parseState_ = kBdBlogName;
                wantText = true;
            }
            return;
        case kBdCategories:
        case kBdCategoriesAgain:
            if (tag_.Is("li")) {
                parseState_ = kBdCategory;
            } else if (parseState_ == kBdCategory && tag_.Is("a") &&
                       attrName.toLower() == QLatin1String("href") &&
                       vsp::Has(attrValue, "/blogindex.aspx?classid=")) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId = TJebLibUtils::TextAfter(
                    attrValue, QStringLiteral("/blogindex.aspx?classid="), true);
                item.URL = blog_ + attrValue;
                categories_.Categories.append(item);
                parseState_ = kBdCategoryName;
                wantText = true;
            }
            return;
        case kBdList:
            ListTag(attrName, attrValue, wantText);
            return;
        case kBdEditor:
            EditTag(attrName, attrValue, wantText);
            return;
        default:
            return;
    }
}

void TKibBanDaoClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    const QString trimmed = text.trimmed();
    switch (parseState_) {
        case kBdBlogName:
            blogItem_.BlogName = trimmed;
            break;
        case kBdCategoryName:
            if (parseMode_ == kBdEditor)
                post_.Post.FirstCategory = trimmed;
            else if (!categories_.Categories.isEmpty())
                categories_.Categories.last().Name = trimmed;
            break;
        case kBdTitle:
            if (parseMode_ == kBdList && !posts_.isEmpty()) {
                posts_.last().Title = trimmed;
                parseState_ = kBdDate;
                return;
            }
            return;
        case kBdStatus:
            if (!posts_.isEmpty())
                posts_.last().PostStatus = trimmed == BdText("已发布") ? 0 : 1;
            break;
        case kBdDate:
            if (parseMode_ == kBdList && !posts_.isEmpty())
                posts_.last().DateCreated = ParseListDate(trimmed);
            break;
        default:
            return;
    }
    parseState_ = 0;
}

constexpr int32_t kBanDaoHostIds[] = {3027};
constexpr TProviderHostDefault kBanDaoHosts[] = {
    {VeyProviderRole::BanDaoBlog, "http://blog.bandao.cn"},
};

VEY_SITE_PROVIDER(TKibBanDaoClass, .HostIds = kBanDaoHostIds, .Hosts = kBanDaoHosts);

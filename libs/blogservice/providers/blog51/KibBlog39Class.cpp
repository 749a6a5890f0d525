#include "KibBlog39Class.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyBlog51CNTVBlog39Hosts.h"
#include "VeyPictureUpload.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kB39Categories = 3, kB39Published = 4, kB39Drafts = 11, kB39Edit = 9,
                  kB39CategoriesAgain = 14;
constexpr uint8_t kB39SiteFailure = 98;
// Parse states.
constexpr uint8_t kB39Title = 1, kB39TitleRead = 2, kB39Tags = 3, kB39Category = 5, kB39Options = 6,
                  kB39Body = 7, kB39Entry = 14, kB39Pager = 15, kB39Top = 29, kB39Comment = 32;

constexpr vsp::TSiteNamedId kB39Channels[] = {
    {"106", "医生博客"},      {"2852", "内科"},         {"2880", "呼吸内科"},
    {"2881", "心血管内科"},   {"2882", "消化内科"},     {"2883", "肾内科"},
    {"2884", "神经内科"},     {"2885", "内分泌科"},     {"2886", "血液科"},
    {"2887", "风湿科"},       {"2853", "外科"},         {"2888", "心胸外科"},
    {"2889", "脑外科"},       {"2890", "肝胆外科"},     {"2891", "泌尿外科"},
    {"2892", "肛肠外科"},     {"2893", "骨科"},         {"2897", "胃肠外科"},
    {"2899", "乳腺外科"},     {"5540", "普通外科"},     {"5541", "神经外科"},
    {"2854", "肿瘤科"},       {"2995", "鼻咽癌"},       {"4822", "乳腺癌"},
    {"3849", "胃癌"},         {"5539", "肝癌"},         {"2859", "传染科"},
    {"3348", "乙肝"},         {"3351", "艾滋病"},       {"3353", "肺结核"},
    {"2857", "五官科"},       {"2903", "眼科"},         {"2904", "耳鼻喉科"},
    {"2905", "口腔科"},       {"2906", "皮肤科"},       {"5416", "湿疹"},
    {"5427", "痤疮"},         {"5432", "皮肤过敏"},     {"2863", "中医博客"},
    {"2911", "养生"},         {"5536", "针灸"},         {"5537", "艾灸"},
    {"5538", "推拿"},         {"120", "病友博客"},      {"5535", "大杂绘"},
    {"2861", "肝病"},         {"2862", "精神心理科"},   {"3396", "性兴奋障碍"},
    {"3397", "性厌恶"},       {"3398", "性冷淡"},       {"3399", "性障碍"},
    {"3400", "癔症"},         {"3401", "遗忘综合征"},   {"3402", "性心理障碍"},
    {"3403", "强迫性障碍"},   {"3404", "恐怖性焦虑障"}, {"3405", "记忆障碍"},
    {"3406", "儿童期精神障"}, {"3407", "阿斯伯格综合"}, {"3408", "自闭症"},
    {"3409", "癔球症"},       {"3410", "洁癖症"},       {"2909", "精神病科"},
    {"2910", "心理咨询"},     {"2864", "生殖健康"},     {"2865", "体检、保健科"},
    {"2866", "疼痛专科"},     {"2867", "急诊科"},       {"2868", "康复医学科"},
    {"2869", "老年科"},       {"2870", "放疗、化疗科"}, {"2871", "核医学科"},
    {"2872", "输血科"},       {"2873", "特需病房"},     {"2874", "社区科室"},
    {"2875", "成瘾医学科"},   {"2876", "重症监护室"},   {"2877", "营养科"},
    {"2878", "整形美容科"},   {"2879", "非临床科室"},   {"157", "行业博客"},
    {"158", "医疗"},          {"159", "管理"},          {"5526", "药业"},
    {"5527", "媒体"},         {"164", "达人博客"},      {"165", "美容"},
    {"166", "减肥"},          {"167", "保健"},          {"168", "美食"},
    {"169", "健身"},          {"170", "整形"},          {"175", "两性博客"},
    {"2858", "男科"},         {"2855", "妇科"},         {"5531", "两性博览"},
    {"179", "婚姻诊所"},      {"5525", "避孕知识"},     {"5528", "两性兵法"},
    {"5529", "流产须知"},     {"5530", "家庭性教育"},   {"186", "育儿博客"},
    {"187", "未准爸妈"},      {"189", "准爸准妈"},      {"190", "家有幼儿"},
    {"191", "快乐学童"},      {"194", "儿科专家"},      {"195", "产科专家"},
    {"5532", "亲子专家"},     {"5533", "营养专家"},     {"5534", "聊聊我家"}};

QString B39Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A string value written into the site's JSON bodies.
QString B39Json(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(2, array.size() - 4));
}

const QString kB39JsonAccept = QStringLiteral("application/json, text/javascript, */*");

}  // namespace

struct TKibBlog39Class::TArticle {
    QString ChannelId, Tags, IsPub, IsComm, IsTop;
};

TKibBlog39Class::TKibBlog39Class() {
    providerId_ = Id;
    passport_ = ProviderHost(VeyProviderRole::Blog39Passport);
    blog_ = ProviderHost(VeyProviderRole::Blog39Blog);
    PostFormsAsOldBrowser();
}

std::pair<QString, QString> TKibBlog39Class::FindChannel(const QString& tags) {
    return vsp::FirstNamedIn(kB39Channels, tags, {"106", "医生博客"});
}

QStringList TKibBlog39Class::GetChannelNames() {
    return vsp::NamesOf(kB39Channels);
}

QString TKibBlog39Class::ChannelNameById(const QString& id) {
    return vsp::NameWithId(kB39Channels, id, B39Text("医生博客"));
}

TDateTime TKibBlog39Class::ParseListDate(const QString& text) {
    static constexpr vsp::TDateRule kRule{"-- :", true};
    return FieldsOrNow(vsp::ReadDateFields(text, kRule));
}

void TKibBlog39Class::GetVerifyCodeURL(QString& url) {
    url = blog_ + QStringLiteral("/GetCaptchaImage.aspx?rd=") + RandomFloatText();
}

// ------------------------------------------------------------------ log-in

bool TKibBlog39Class::Login(const TVeyCBACustomHostInfoRec& host) {
    if (!inNewCategory_ &&
        ReuseLoginSession(host.UserName, host.Password, sessionText_, QString())) {
        blogURLText_ = host.BlogURL;
        return true;
    }
    const QString loginPage = passport_ + QStringLiteral("/passport/login.aspx");
    QByteArray bytes;
    if (!HttpGetText(loginPage, bytes))
        return false;
    const QString appId =
        TextBetweenRaw(bytes, QStringLiteral("id=\"appid\" value=\""), QStringLiteral("\""), true);
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, loginPage, true,
                           QStringLiteral("application/xml, text/xml, */*"));
    caller.SetCustomHeaders({QStringLiteral("x-requested-with: XMLHttpRequest")});
    if (!HttpPostText(passport_ + QStringLiteral("/mywebservice/passport.asmx/Login"),
                      TJebFormBody()
                          .Add("UserName", host.UserName.trimmed())
                          .Add("Pwd", host.Password)
                          .Add("AppID", appId, TJebFormEscape::Raw)
                          .Encoded(),
                      false, bytes))
        return false;
    const QString answer = QString::fromUtf8(bytes);
    userTypeId_ = TJebLibUtils::GetBetween(answer, QStringLiteral("<TypeID>"),
                                           QStringLiteral("</TypeID>"), true);
    if (userTypeId_ == QLatin1String("0")) {
        const QString info = TJebLibUtils::GetBetween(answer, QStringLiteral("<Info>"),
                                                      QStringLiteral("</Info>"), true);
        SiteFailure(info.isEmpty() ? answer : info);
        return false;
    }
    if (!HttpGetText(passport_ + QStringLiteral("/UserCenter/default.aspx"), bytes))
        return false;
    const QString domain =
        TextBetweenRaw(bytes, QStringLiteral("my_domain = \""), QStringLiteral("\""), true);
    if (domain.isEmpty()) {
        SiteFailure(RawToText(bytes));
        return false;
    }
    blogURLText_ = blog_ + u'/' + domain;
    SetLoginState(true, QString());
    inNewCategory_ = false;
    return true;
}

// ------------------------------------------------------------- operations

void TKibBlog39Class::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                    TVeyCBAGetUsersBlogsResultRec& result) {
    if (!Login(host))
        return;
    result.Text1 = userTypeId_;
    result.Text2 = blog_ + QStringLiteral("/favicon.ico");
    QByteArray bytes;
    if (!HttpGetText(blogURLText_, bytes))
        return;
    QString info = TJebLibUtils::GetBetween(RawToText(bytes), QStringLiteral("blogInfo = {"),
                                            QStringLiteral("};"), true);
    blogIdText_ = TJebLibUtils::GetBetweenAndRest(info, QStringLiteral("PID:'"),
                                                  QStringLiteral("'"), info, true);
    if (!CheckBlogID(blogIdText_))
        return;
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogId = blogIdText_;
    blog.BlogName = TJebLibUtils::GetBetweenAndRest(info, QStringLiteral("BlogTitle:'"),
                                                    QStringLiteral("'"), info, true);
    blog.URL = blogURLText_;
    blog.Tags = GetChannelNames();
    result.Blogs = {blog};
}

void TKibBlog39Class::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAGetCategoriesInfoRec& request,
                                    TVeyCBAGetCategoriesResultRec& result) {
    if (parseMode_ != kB39CategoriesAgain) {
        if (!SignInTo(host, request.BlogId))
            return;
        categories_.Text = host.BlogURL;
        parseMode_ = kB39Categories;
    }
    QByteArray bytes;
    if (HttpGetText(blog_ + QStringLiteral("/admin/Category.aspx"), bytes)) {
        parseState_ = 0;
        tag_ = TVeySiteTag{};
        ParseHTMLText(RawToText(bytes));
    }
    result = categories_;
}

void TKibBlog39Class::SetJsonHeaders(const QString& referer, const QString& contentType) {
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, referer, false, kB39JsonAccept);
    caller.SetContentType(contentType);
}

bool TKibBlog39Class::PostJson(const QString& path, const QString& body, QString& answer) {
    QBuffer stream;
    stream.setData(body.toUtf8());
    stream.open(QIODevice::ReadOnly);
    QByteArray bytes;
    const bool sent = HttpPostStream(blog_ + path, stream, false, bytes);
    answer = QString::fromUtf8(bytes);
    return sent;
}

bool TKibBlog39Class::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                    TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    SetJsonHeaders(blog_ + QStringLiteral("/admin/Category.aspx"),
                   QStringLiteral("application/json"));
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QString answer;
    const bool sent = PostJson(
        QStringLiteral("/AjaxService/Category.asmx/AddCategory"),
        QStringLiteral("{\"name\":\"") + B39Json(name) + QStringLiteral("\",\"type\":1}"), answer);
    if (!sent || !answer.contains(B39Text("添加分类成功"))) {
        if (sent || Succeeded())
            SiteFailure(answer);
        return false;
    }
    parseMode_ = kB39CategoriesAgain;
    categories_ = TVeyCBAGetCategoriesResultRec{};
    TVeyCBAGetCategoriesResultRec read;
    GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, read);
    parseMode_ = mode;
    if (!Succeeded())
        return false;
    for (const TVeyCBAGetCategoriesItemResultRec& item : read.Categories) {
        if (item.Name == name) {
            items = {item};
            return true;
        }
    }
    SiteFailure(answer);
    return false;
}

bool TKibBlog39Class::Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                              TVeyCBAPostInfoRec& post, uint8_t publishState, TDateTime& date,
                              TVeyCBAGetCategoriesItemResultArray& created, TArticle& article) {
    if (!Login(host))
        return false;
    blogIdText_ = blogId;
    article.ChannelId = FindChannel(post.Keywords).first;
    article.Tags = QString(post.Keywords).replace(u',', u' ');
    date = DateOrNow(post.DateCreated);
    if (!EnsureNewCategory(post, created))
        post.FirstCategoryId = QStringLiteral("0");
    article.IsPub = publishState != 0 ? QStringLiteral("false") : QStringLiteral("true");
    article.IsComm = post.AllowComments == 2 ? QStringLiteral("0") : QStringLiteral("1");
    ClearValues();
    SetValuesText(post.ExtraText);
    article.IsTop = GetValue(1).isEmpty() ? QStringLiteral("false") : GetValue(1);
    return true;
}

void TKibBlog39Class::TakeArticle(const QString& answer, QString& postId, QString& link) const {
    if (!answer.contains(QLatin1String("\"Success\":true")))
        return;
    postId =
        TJebLibUtils::GetBetween(answer, QStringLiteral("\"Info\":\""), QStringLiteral("\""), true);
    const QString redirect = TJebLibUtils::GetBetween(answer, QStringLiteral("\"Redirect\":\""),
                                                      QStringLiteral("\""), true);
    link = redirect.isEmpty() ? QString() : blog_ + u'/' + redirect;
    if (link.isEmpty())
        postId.clear();
}

void TKibBlog39Class::NewPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBANewPostInfoRec& request,
                              TVeyCBANewPostResultRec& result) {
    TVeyCBAPostInfoRec post = request.Post;
    TArticle article;
    if (!Prepare(host, request.BlogId, post, request.PostStatus, result.DatePublished,
                 result.Categories, article))
        return;
    Caller().SetReferer(host.BlogURL);
    QByteArray page;
    if (!HttpGetText(blog_ + QStringLiteral("/admin/Article.aspx"), page))
        return;
    const QString captcha =
        TextBetweenRaw(page, QStringLiteral("<div id=\"divCaptcha\""), QStringLiteral(">"), true);
    const auto body = [&](const QString& code) {
        return QStringLiteral("{\"title\":\"") + B39Json(post.Title) +
               QStringLiteral("\",\"text\":\"") + B39Json(post.Content) +
               QStringLiteral("\",\"catid\":\"") + B39Json(post.FirstCategoryId) +
               QStringLiteral("\",\"sysid\":\"") + article.ChannelId +
               QStringLiteral("\",\"tag\":\"") + B39Json(article.Tags) +
               QStringLiteral("\",\"isPub\":") + article.IsPub + QStringLiteral(",\"isComm\":\"") +
               article.IsComm + QStringLiteral("\",\"isTop\":") + article.IsTop +
               QStringLiteral(",\"captcha\":\"") + B39Json(code) +
               QStringLiteral("\",\"picIDs\":\"\"}");
    };
    const auto send = [&](const QString& code, QString& answer) {
        // The line a sign-in sets stays for the rest of the session.
        Caller().SetCustomHeaders({QStringLiteral("x-requested-with: XMLHttpRequest")});
        SetJsonHeaders(blog_ + QStringLiteral("/admin/NewArticle.aspx"),
                       QStringLiteral("application/json;utf-8"));
        Caller().SetUserAgent(vsp::kBrowserUserAgent);
        return PostJson(QStringLiteral("/AjaxService/Article.asmx/AddArticleEntity"), body(code),
                        answer);
    };
    const auto askCode = [this](QString& code) { return RequestTypedCode(code); };
    QString code;
    // A captcha the page shows is asked before anything is sent.
    const bool shown = !captcha.contains(QLatin1String("display:none")) &&
                       !captcha.contains(QLatin1String("display: none"));
    if (shown && !askCode(code)) {
        if (Succeeded())
            SetServerErrorStatus(CodeCaptchaFailed);
        return;
    }
    QString answer;
    if (!send(code, answer))
        return;
    while (answer.contains(B39Text("验证码不正确")) && !verifyCodeAborted_) {
        if (!askCode(code)) {
            if (Succeeded())
                SetServerErrorStatus(CodeCaptchaFailed);
            return;
        }
        if (!send(code, answer))
            return;
        if (!answer.contains(B39Text("验证码")))
            break;
        // Wrong again: the next try starts from a fresh sign-in.
        inNewCategory_ = true;
        if (!Login(host))
            return;
    }
    TakeArticle(answer, result.PostId, result.Permalink);
    if (!result.PostId.isEmpty())
        return;
    result.Permalink.clear();
    SiteFailure(answer);
}

void TKibBlog39Class::EditPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAEditPostInfoRec& request,
                               TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    TVeyCBAPostInfoRec post = request.Post;
    TArticle article;
    if (!Prepare(host, request.BlogId, post, request.PostStatus, result.DatePublished,
                 result.Categories, article))
        return;
    const QString body =
        QStringLiteral("{\"articleID\":") + B39Json(request.PostId) +
        QStringLiteral(",\"title\":\"") + B39Json(post.Title) + QStringLiteral("\",\"text\":\"") +
        B39Json(post.Content) + QStringLiteral("\",\"catid\":\"") + B39Json(post.FirstCategoryId) +
        QStringLiteral("\",\"sysid\":\"") + article.ChannelId + QStringLiteral("\",\"tag\":\"") +
        B39Json(article.Tags) + QStringLiteral("\",\"isPub\":") + article.IsPub +
        QStringLiteral(",\"isComm\":\"") + article.IsComm + QStringLiteral("\",\"isTop\":") +
        article.IsTop + QStringLiteral(",\"picIDs\":\"\"}");
    Caller().SetCustomHeaders({QStringLiteral("x-requested-with: XMLHttpRequest")});
    SetJsonHeaders(blog_ + QStringLiteral("/admin/editArt.aspx?id=") + request.PostId,
                   QStringLiteral("application/json;utf-8"));
    QString answer;
    if (!PostJson(QStringLiteral("/AjaxService/Article.asmx/EditArticleEntity"), body, answer))
        return;
    TakeArticle(answer, result.PostId, result.Permalink);
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        SiteFailure(answer);
        return;
    }
    result.Done = true;
}

bool TKibBlog39Class::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    Caller().SetCustomHeaders({QStringLiteral("x-requested-with: XMLHttpRequest")});
    SetJsonHeaders(blog_ + QStringLiteral("/admin/Articles.aspx"),
                   QStringLiteral("application/json"));
    Caller().SetAccept(QStringLiteral("application/json, text/javascript, */*; q=0.01"));
    QBuffer stream;
    stream.setData((QStringLiteral("{\"articleID\":") + B39Json(request.PostId) + u'}').toUtf8());
    stream.open(QIODevice::ReadOnly);
    QByteArray bytes;
    if (!HttpPostStream(blog_ + QStringLiteral("/AjaxService/Article.asmx/DeleteArticleEntity"),
                        stream, false, bytes))
        return false;
    if (PosInPage(B39Text("删除文章成功"), bytes) > 0)
        return true;
    SiteFailure(DecodeFromCodePage(bytes));
    return false;
}

bool TKibBlog39Class::ReadList(const QString& path, int32_t page, uint8_t mode) {
    QByteArray bytes;
    if (!HttpGetText(blog_ + path.arg(page), bytes))
        return false;
    parseMode_ = mode;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(RawToText(bytes));
    return true;
}

void TKibBlog39Class::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetRecentPostsInfoRec& request,
                                     TVeyCBAGetRecentPostsResultRec& result) {
    if (!SignInForList(host, request.BlogId))
        return;
    const int32_t wanted = StartList(request);
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const auto readAll = [&](const QString& path, uint8_t mode, bool withProgress) {
        pageCount_ = 0;
        const bool first = ReadList(path, 1, mode);
        if (withProgress)
            RaiseProgress(20);
        if (!first)
            return;
        if (full())
            pageCount_ = 0;
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t p) { return ReadList(path, p, mode); },
            [&](int32_t p, int32_t pages) {
                if (withProgress)
                    RaiseProgress(20 + p * 70 / pages);
            });
    };
    readAll(QStringLiteral("/admin/Articles.aspx?page=%1"), kB39Published, true);
    if (!full())
        readAll(QStringLiteral("/admin/DraftArticle.aspx?page=%1"), kB39Drafts, false);
    (void)full();
    Progress(100);
    result.Posts = posts_;
}

void TKibBlog39Class::GetPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBAGetPostInfoRec& request,
                              TVeyCBAGetPostResultRec& result) {
    bodyHTML_.clear();
    BeginPost(request);
    if (!Login(host))
        return;
    ClearValues();
    QByteArray bytes;
    if (HttpGetText(blog_ + QStringLiteral("/admin/editArt.aspx?id=") + request.PostId, bytes)) {
        parseMode_ = kB39Edit;
        parseState_ = 0;
        tag_ = TVeySiteTag{};
        ParseHTMLText(RawToText(bytes));
        post_.Post.ExtraText = GetValuesText();
        if (post_.Post.FirstCategory.isEmpty())
            post_.Post.FirstCategoryId.clear();
        const QString sysId =
            TextBetweenRaw(bytes, QStringLiteral("initSysCategory("), QStringLiteral(")"), true)
                .trimmed();
        const QString tags = post_.Post.Keywords;
        post_.Post.Keywords = ChannelNameById(sysId) + (tags.isEmpty() ? QString() : u',' + tags);
        const qsizetype open = bodyHTML_.indexOf(u'>');
        const QString body = bodyHTML_.mid(open + 1);
        const qsizetype end = body.indexOf(QLatin1String("</textarea>"), 0, Qt::CaseInsensitive);
        post_.Post.Content = end < 0 ? body : body.left(end);
    }
    result = post_;
}

void TKibBlog39Class::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBANewMediaObjectInfoRec& request,
                                     TVeyCBANewMediaObjectResultRec& result) {
    TVeyPictureUpload picture(request);
    if (!Login(host) || !OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("Filename"), request.Media.FileName);
    vsp::AddFlashPicture(body, QStringLiteral("Filedata"), request.Media.FileName, file);
    IJebHTTPCaller& caller = Caller();
    vsp::SetFlashUploadHeaders(caller, body.ContentType());
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    QByteArray bytes;
    const bool sent =
        HttpPostStream(blog_ + QStringLiteral("/pic_upload.aspx?AddMark=1&ui=") + request.BlogId,
                       body, false, bytes);
    caller.SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString answer = QString::fromUtf8(bytes);
    result.URL = TJebLibUtils::GetBetween(answer, QStringLiteral("\"Redirect\":\""),
                                          QStringLiteral("\""), true);
    if (result.URL.isEmpty())
        SiteFailure(answer);
}

// ----------------------------------------------------------------- parsing

void TKibBlog39Class::ListTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    if (tag_.Is("td") && name == QLatin1String("class") &&
        attrValue.compare(QLatin1String("asklist"), Qt::CaseInsensitive) == 0) {
        parseState_ = kB39Entry;
    } else if (parseState_ == kB39Entry && tag_.Is("a") && name == QLatin1String("href")) {
        TVeyCBAPostInfoRec post;
        post.PostId = TJebLibUtils::GetBetween(attrValue.toLower(), QStringLiteral("/a_"),
                                               QStringLiteral(".html"), false);
        post.Link = blog_ + attrValue;
        post.PostStatus = parseMode_ == kB39Drafts ? 1 : 0;
        posts_.append(post);
        parseState_ = kB39Title;
        wantText = true;
    } else if (parseState_ == kB39TitleRead && tag_.Is("span") && name == QLatin1String("class") &&
               attrValue.compare(QLatin1String("counts"), Qt::CaseInsensitive) == 0) {
        wantText = true;
    } else if (pageCount_ == 0 && tag_.Is("span") && name == QLatin1String("class") &&
               attrValue.compare(QLatin1String("blogpage"), Qt::CaseInsensitive) == 0) {
        parseState_ = kB39Pager;
    } else if (parseState_ == kB39Pager && tag_.Is("a") && name == QLatin1String("href") &&
               attrValue.contains(QLatin1String("page="), Qt::CaseInsensitive)) {
        QString number =
            TJebLibUtils::GetBetween(attrValue, QStringLiteral("page="), QStringLiteral("&"), true);
        if (number.isEmpty())
            number = TJebLibUtils::TextAfter(attrValue, QStringLiteral("page="), true);
        bool ok = false;
        const int32_t page = number.toInt(&ok);
        pageCount_ = std::max(pageCount_, ok ? page : 1);
    } else if (parseState_ == kB39Pager && tag_.Is("div")) {
        parseState_ = 0;
    }
}

void TKibBlog39Class::EditTag(const QString& attrName, const QString& attrValue, bool& wantText,
                              bool& wantRaw) {
    const QString name = attrName.toLower();
    const bool isId = name == QLatin1String("id");
    const QString lower = attrValue.toLower();
    if (tag_.Is("input") && isId && lower == QLatin1String("txttitle")) {
        parseState_ = kB39Title;
    } else if (parseState_ == kB39Title && tag_.Is("input") && name == QLatin1String("value")) {
        post_.Post.Title = attrValue;
        parseState_ = 0;
    } else if (tag_.Is("textarea") && isId && lower == QLatin1String("txtbody")) {
        parseState_ = kB39Body;
        wantRaw = true;
    } else if (parseState_ == kB39Body && tag_.Is("script") && name == QLatin1String("type")) {
        parseState_ = 0;
        wantRaw = false;
    } else if (tag_.Is("select") && name == QLatin1String("name") &&
               lower == QLatin1String("ddlcategory")) {
        parseState_ = kB39Options;
    } else if (parseState_ == kB39Options && tag_.Is("option") && name == QLatin1String("value")) {
        post_.Post.FirstCategoryId = attrValue;
    } else if (parseState_ == kB39Options && tag_.Is("option") &&
               name == QLatin1String("selected")) {
        parseState_ = kB39Category;
        wantText = true;
    } else if (tag_.Is("input") && isId && lower == QLatin1String("txttag")) {
        parseState_ = kB39Tags;
    } else if (parseState_ == kB39Tags && tag_.Is("input") && name == QLatin1String("value")) {
        if (!attrValue.trimmed().isEmpty())
            post_.Post.Keywords = QString(attrValue).replace(u' ', u',');
        parseState_ = 0;
    } else if (tag_.Is("input") && isId && lower == QLatin1String("chktop")) {
        parseState_ = kB39Top;
    } else if (parseState_ == kB39Top && tag_.Is("input") && name == QLatin1String("checked")) {
        SetValue(1, QStringLiteral("true"));
        parseState_ = 0;
    } else if (tag_.Is("input") && isId && lower.startsWith(QLatin1String("rdcomment")) &&
               lower.size() == 10 && lower.at(9) >= u'1' && lower.at(9) <= u'3') {
        parseState_ = kB39Comment + (lower.at(9).unicode() - u'1');
    } else if (parseState_ >= kB39Comment && parseState_ <= kB39Comment + 2 && tag_.Is("input") &&
               name == QLatin1String("checked")) {
        post_.Post.AllowComments = parseState_ - kB39Comment;
        parseState_ = 0;
    }
}

void TKibBlog39Class::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                QString& attrValue, bool& wantText, bool&, bool& wantRaw) {
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kB39Categories:
        case kB39CategoriesAgain: {
            const QString name = attrName.toLower();
            if (tag_.Is("input") && name == QLatin1String("id") &&
                attrValue.contains(QLatin1String("txt"), Qt::CaseInsensitive) &&
                attrValue.compare(QLatin1String("txtname"), Qt::CaseInsensitive) != 0) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId = TJebLibUtils::TextAfter(attrValue, QStringLiteral("txt"), true);
                item.URL =
                    QStringLiteral("%1/ArticleList_%2_1.html").arg(blogURLText_, item.CategoryId);
                categories_.Categories.append(item);
                parseState_ = kB39Category;
            } else if (parseState_ == kB39Category && tag_.Is("input") &&
                       name == QLatin1String("value")) {
                if (!categories_.Categories.isEmpty())
                    categories_.Categories.last().Name = attrValue;
                parseState_ = 0;
            }
            return;
        }
        case kB39Published:
        case kB39Drafts:
            ListTag(attrName, attrValue, wantText);
            return;
        case kB39Edit:
            EditTag(attrName, attrValue, wantText, wantRaw);
            return;
        default:
            return;
    }
}

void TKibBlog39Class::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ == kB39Published || parseMode_ == kB39Drafts) {
        if (parseState_ == kB39Title && !posts_.isEmpty()) {
            posts_.last().Title = text.trimmed();
            parseState_ = kB39TitleRead;
        } else if (parseState_ == kB39TitleRead && text.contains(u'-') && !posts_.isEmpty()) {
            posts_.last().DateCreated = ParseListDate(text);
            parseState_ = 0;
        }
        return;
    }
    if (parseMode_ == kB39Edit && parseState_ == kB39Category) {
        if (post_.Post.FirstCategoryId == QLatin1String("0"))
            post_.Post.FirstCategoryId.clear();
        else
            post_.Post.FirstCategory = text.trimmed();
        parseState_ = 0;
    }
}

void TKibBlog39Class::DoHTMLRaw(const QString& raw) {
    if (parseMode_ == kB39Edit && parseState_ == kB39Body)
        bodyHTML_ += raw;
}

constexpr int32_t kBlog39HostIds[] = {8013};
constexpr TProviderHostDefault kBlog39Hosts[] = {
    {VeyProviderRole::Blog39Passport, "http://passport.39.net"},
    {VeyProviderRole::Blog39Blog, "http://blog.39.net"},
};

VEY_SITE_PROVIDER(TKibBlog39Class, .HostIds = kBlog39HostIds, .Hosts = kBlog39Hosts);

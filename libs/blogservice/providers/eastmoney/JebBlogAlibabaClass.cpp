#include "JebBlogAlibabaClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyEastMoneyAlibabaRenRenHosts.h"
#include "VeyPictureUpload.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QRegularExpression>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kAliBlogIndex = 1, kAliBlogHome = 2, kAliCategories = 3, kAliPostList = 4,
                  kAliEditForm = 5, kAliDraftList = 11, kAliCategoriesAgain = 14;
// What the next text fills.
constexpr int32_t kAliTextCategory = 1, kAliTextDate = 2, kAliTextContent = 3,
                  kAliTextCategoryName = 4, kAliTextDraftTitle = 5;

struct TAliChannel {
    const char* Code;
    const char16_t* Name;
};
constexpr TAliChannel kAliChannels[] = {{"1", u"网商"}, {"2", u"创业"}, {"3", u"营销"},
                                        {"4", u"贸易"}, {"5", u"管理"}, {"6", u"淘宝"},
                                        {"4", u"行业"}, {"6", u"财经"}};

const QString kAliUserAgent = QStringLiteral(
    "Mozilla/4.0 (Tesmar Lumivo; compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; "
    "TencentTraveler 4.0; User-agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; "
    "http://www.tesmar-pennolo.example/) ; .NET CLR 1.1.4322; .NET CLR 2.0.50727; CIBA; .NET CLR "
    "3.0.4506.2152; .NET CLR 3.5.30729)");
const QString kAliWrongCode = QStringLiteral("您输入的验证码不正确，请重新输入！");
const QString kAliDraftSaved = QStringLiteral("保存草稿箱成功！");

QString AliNext(QString& rest, const QString& start, const QString& end) {
    QString after;
    const QString part = TJebLibUtils::GetBetweenAndRest(rest, start, end, after, false);
    if (!part.isEmpty() || !after.isEmpty())
        rest = after;
    return part;
}

QString AliAfter(const QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? QString() : text.mid(at + marker.size());
}

}  // namespace

TJebBlogAlibabaClass::TJebBlogAlibabaClass() {
    providerId_ = Id;
    login_ = ProviderHost(VeyProviderRole::AlibabaLogin);
    workbench_ = ProviderHost(VeyProviderRole::AlibabaWorkbench);
    blog_ = ProviderHost(VeyProviderRole::AlibabaBlog);
    picture_ = ProviderHost(VeyProviderRole::AlibabaPicture);
    blogDomain_ = ProviderHost(VeyProviderRole::AlibabaBlogDomain);
    Caller().SetUserAgent(kAliUserAgent);
    Caller().SetContentType(vsp::kFormType);
}

void TJebBlogAlibabaClass::SetFormHeaders(const QString& referer, bool withTypeAndCache) {
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(vsp::kBrowserAccept);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(withTypeAndCache ? vsp::kFormType : QString());
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(withTypeAndCache ? QStringLiteral("no-cache") : QString());
    caller.SetReferer(referer);
}

// ------------------------------------------------------------------ values

void TJebBlogAlibabaClass::PickChannel(QString& tags, QString& code, QString& name) {
    code = QStringLiteral("1");
    name = QString::fromUtf16(kAliChannels[0].Name);
    for (const TAliChannel& channel : kAliChannels) {
        const QString channelName = QString::fromUtf16(channel.Name);
        const qsizetype at = tags.indexOf(channelName);
        if (at < 0)
            continue;
        code = QString::fromLatin1(channel.Code);
        name = channelName;
        if (code == QLatin1String("4"))
            tags.replace(at, channelName.size(), QStringLiteral("行业"));
        else if (code == QLatin1String("6"))
            tags.replace(at, channelName.size(), QStringLiteral("财经"));
        break;
    }
    tags.replace(QLatin1Char(','), QLatin1Char(' '));
}

QStringList TJebBlogAlibabaClass::ChannelNames() {
    QStringList names;
    for (const TAliChannel& channel : kAliChannels)
        names << QString::fromUtf16(channel.Name);
    return names;
}

TDateTime TJebBlogAlibabaClass::ParseListDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})\\s+(\\d{2}):(\\d{2}):(\\d+)$"));
    return WhenValidOrNow(vsp::MatchDateFields(text, form));
}

// ------------------------------------------------------------------ log-in

bool TJebBlogAlibabaClass::SubmitLogin(const QString& page, const QString& formSubmit,
                                       const QString& need, const QString& code,
                                       const TVeyCBACustomHostInfoRec& host, QString& answer) {
    SetFormHeaders(page);
    QByteArray bytes;
    // Over TLS like the page that asked for it: the password never goes in the clear.
    const bool ok = HttpPostText(login_ + QStringLiteral("/member/signin.htm"),
                                 TJebFormBody(0)
                                     .Add("action", "Signin")
                                     .Add("eventSubmitDoPost", "any")
                                     .Add("Done", QString())
                                     .Add("urlType", QString())
                                     .Add("formSubmit", formSubmit, TJebFormEscape::Raw)
                                     .Add("LoginId", host.UserName.trimmed())
                                     .Add("Password", host.Password)
                                     .Add("checkCodeNeed", need, TJebFormEscape::Raw)
                                     .Add("userCode", code)
                                     .Encoded(),
                                 false, bytes);
    answer = RawToText(bytes);
    return ok;
}

bool TJebBlogAlibabaClass::Login(const TVeyCBACustomHostInfoRec& host, bool forBlogList) {
    const QString index = blog_ + QStringLiteral("/bizblog/index.html");
    QByteArray last;
    bool read = false;
    blogURLText_ = host.BlogURL;
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString())) {
        if (!inNewCategory_) {
            if (!HttpGetText(index, last))
                return false;
            read = true;
        }
    } else {
        const QString page = login_ + QStringLiteral("/member/signin.htm?tracelog=account_verify");
        QByteArray bytes;
        if (!HttpGetText(page, bytes))
            return false;
        QString rest = RawToText(bytes);
        const QString formSubmit =
            AliNext(rest, QStringLiteral("name=\"formSubmit\" value=\""), QStringLiteral("\""));
        const QString need =
            AliNext(rest, QStringLiteral("name=\"checkCodeNeed\" value=\""), QStringLiteral("\""));
        captchaURL_ =
            TJebLibUtils::HTMLDecode(AliNext(rest, QStringLiteral("src=\""), QStringLiteral("\"")));
        QString answer;
        if (need != QLatin1String("Need")) {
            if (!SubmitLogin(page, formSubmit, need, QString(), host, answer))
                return false;
        } else {
            if (captchaURL_.isEmpty()) {
                SiteFailure(RawToText(bytes));
                return false;
            }
            do {
                Caller().SetReferer(page);
                TVeyVerifyCodeInfoRec info;
                info.VerifyKind = 1;
                if (!RequestVerifyCode(QString(), info))
                    return false;
                if (!SubmitLogin(page, formSubmit, need, info.VerifyCode, host, answer))
                    return false;
            } while (answer.contains(kAliWrongCode));
        }
        if (!HttpGetText(workbench_ + QStringLiteral("/home/page/index.htm?app=aliblog&menu="
                                                     "myBlogManage#channel=home&app=aliblog&"
                                                     "menu=myBlogManage"),
                         last) ||
            !HttpGetText(index, last))
            return false;
        read = true;
    }
    const QString text = RawToText(last);
    if (read && !text.contains(host.UserName)) {
        SiteFailure(text);
        return false;
    }
    if (forBlogList) {
        blogURLText_.clear();
        parseMode_ = kAliBlogIndex;
        inArea_ = false;
        ParseHTMLRaw(last);
        if (blogURLText_.isEmpty())
            blogURLText_ = QStringLiteral("http://%1.%2/").arg(host.UserName, blogDomain_);
    }
    SetLoginState(true, QString());
    ClearValues();
    blogName_ =
        TextBetween(blogURLText_, QStringLiteral("://"), QLatin1Char('.') + blogDomain_, true);
    return true;
}

// ------------------------------------------------------------- operations

void TJebBlogAlibabaClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                         TVeyCBAGetUsersBlogsResultRec& result) {
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    if (!Login(host, true))
        return;
    blogs_.Text1 = host.UserName;
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogId = host.UserName;
    blog.URL = blogURLText_;
    blog.Tags = ChannelNames();
    blogs_.Blogs = {blog};
    QByteArray page;
    if (!HttpGetText(blogURLText_, page))
        return;
    parseMode_ = kAliBlogHome;
    ParseHTMLRaw(page);
    result = blogs_;
    (void)CheckBlogID(blog.BlogId);
}

void TJebBlogAlibabaClass::ReadCategories(TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    categories_.Text = blogURLText_;
    inArea_ = false;
    QByteArray page;
    if (HttpGetText(blogURLText_, page))
        ParseHTMLRaw(page);
    result = categories_;
}

void TJebBlogAlibabaClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                         const TVeyCBAGetCategoriesInfoRec&,
                                         TVeyCBAGetCategoriesResultRec& result) {
    if (!Login(host))
        return;
    parseMode_ = kAliCategories;
    ReadCategories(result);
}

bool TJebBlogAlibabaClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                         TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const TParseModeKept back{parseMode_, parseMode_};
    const QString name = details.first().Name;
    SetFormHeaders(blog_ +
                   QStringLiteral("/bizblog/chapter/manager.html?tracelog=work_5_m_"
                                  "bizblogchapter&t=") +
                   DateTimeToUnixMsText(NowValue()));
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray bytes;
    if (!HttpPostText(blog_ + QStringLiteral("/bizblog/chapter/manager.html"),
                      TJebFormBody(0)
                          .Add("action", "chapterManager")
                          .Add("event_submit_do_save_chapter", "true")
                          .Add("_fmbi.s._0.n", name)
                          .Add("Submit", "%CC%ED+%BC%D3", TJebFormEscape::Raw)
                          .Encoded(),
                      false, bytes))
        return false;
    const QString answer = RawToText(bytes);
    if (answer.contains(name)) {
        parseMode_ = kAliCategoriesAgain;
        TVeyCBAGetCategoriesResultRec list;
        ReadCategories(list);
        if (!Succeeded())
            return false;
        for (const TVeyCBAGetCategoriesItemResultRec& category : list.Categories)
            if (category.Name == name) {
                items = {category};
                return true;
            }
    }
    SiteFailure(answer);
    return false;
}

void TJebBlogAlibabaClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                          const TVeyCBAGetRecentPostsInfoRec& request,
                                          TVeyCBAGetRecentPostsResultRec& result) {
    pageCount_ = 0;
    Progress(0);
    if (!Login(host))
        return;
    parseMode_ = kAliPostList;
    Progress(10);
    posts_.clear();
    const int32_t wanted = request.Count;
    const auto readPage = [this](const QString& address) {
        QByteArray bytes;
        if (!HttpGetText(address, bytes))
            return false;
        inEntry_ = inPager_ = false;
        ParseHTMLRaw(bytes);
        return true;
    };
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const QString list = blog_ + QStringLiteral("/bizblog/article/manage.html?page=%1");
    bool done = !readPage(list.arg(1)) || full();
    if (!done) {
        Progress(20);
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t page) { return readPage(list.arg(page)); },
            [this](int32_t page, int32_t pages) { Progress(page * 80 / pages + 20); });
        (void)full();
    }
    if (Succeeded() && posts_.size() < wanted) {
        parseMode_ = kAliDraftList;
        if (readPage(
                blog_ +
                QStringLiteral("/bizblog/article/draft_manager.html?tracelog=work_5_m_blogdraft")))
            (void)full();
    }
    Progress(100);
    result.Posts = posts_;
}

void TJebBlogAlibabaClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBAGetPostInfoRec& request,
                                   TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    BeginPost(request);
    QByteArray page;
    if (!HttpGetText(
            blog_ + QStringLiteral("/bizblog/article/modify.html?id=%1").arg(request.PostId), page))
        return;
    parseMode_ = kAliEditForm;
    inCategorySelect_ = false;
    ParseHTMLRaw(page);
    post_.Post.ExtraText = GetValuesText();
    result = post_;
}

QString TJebBlogAlibabaClass::FormToken(const QString& address) {
    Caller().SetReferer(blogURLText_);
    QByteArray page;
    if (!HttpGetText(address, page))
        return {};
    return TextBetween(AliAfter(RawToText(page), QStringLiteral("name='_csrf_token'")),
                       QStringLiteral("value='"), QStringLiteral("'"), false);
}

namespace {

struct TAliArticle {
    QString Tags, Channel, Summary, Category;
};

TAliArticle AliArticle(TVeyCBAPostInfoRec& post, const QString& summary) {
    TAliArticle article;
    article.Tags = post.Keywords;
    QString name;
    TJebBlogAlibabaClass::PickChannel(article.Tags, article.Channel, name);
    article.Summary = summary;
    article.Category = post.FirstCategoryId.isEmpty() ? QStringLiteral("1") : post.FirstCategoryId;
    return article;
}

void AliPictureFields(TJebMultiPartFormDataStream& body) {
    body.AddFormField(QStringLiteral("picPath"), QString());
    for (int i = 2; i <= 6; ++i)
        body.AddFormField(QStringLiteral("picPath%1").arg(i), QString());
}

}  // namespace

void TJebBlogAlibabaClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBANewPostInfoRec& request,
                                   TVeyCBANewPostResultRec& result) {
    if (!Login(host))
        return;
    const QString address = blog_ + QStringLiteral("/bizblog/article/new.html");
    const QString token = FormToken(address);
    if (!Succeeded())
        return;
    TVeyCBAPostInfoRec post = request.Post;
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    (void)EnsureNewCategory(post, result.Categories);
    SetValuesText(post.ExtraText);
    const TAliArticle article = AliArticle(post, GetValue(1));
    const bool draft = request.PostStatus == 1;
    TJebMultiPartFormDataStream body;
    body.SetUTF8(false);
    body.AddFormField(QStringLiteral("action"), QStringLiteral("EBookArticle"));
    body.AddFormField(QStringLiteral("whatNew"), QStringLiteral("yes"));
    body.AddFormField(QStringLiteral("_fmbi.n._0.d"),
                      draft ? QStringLiteral("1") : QStringLiteral("0"));
    body.AddFormField(QStringLiteral("_fmbi.n._0.p"), QString());
    body.AddFormField(QStringLiteral("_fmbi.n._0.s"), post.Title);
    body.AddFormField(QStringLiteral("_fmbi.n._0.o"),
                      article.Summary.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
    body.AddFormField(QStringLiteral("atype"), article.Channel);
    body.AddFormField(QStringLiteral("_fmbi.n._0.z"), article.Summary);
    body.AddFormField(QStringLiteral("_fmbi.n._0.bo"), post.Content);
    body.AddFormField(QStringLiteral("_fmbi.n._0.a"), QStringLiteral("1"));
    body.AddFormField(QStringLiteral("_fmbi.n._0.t"), article.Tags);
    body.AddFormField(QStringLiteral("_fmbi.n._0.c"), article.Category);
    AliPictureFields(body);
    body.AddFormField(QStringLiteral("event_submit_do_new"),
                      draft ? QStringLiteral("存为草稿") : QStringLiteral("发表文章"));
    body.AddFormField(QStringLiteral("_csrf_token"), token);
    body.Finish();
    Caller().SetContentType(body.ContentType());
    Caller().SetReferer(address);
    QByteArray bytes;
    const bool posted = HttpPostStream(address, body, false, bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!posted)
        return;
    const QString answer = RawToText(bytes);
    if (!draft && answer.contains(QStringLiteral("发表文章成功！"))) {
        const QString start = QStringLiteral("href=\"") + blog_ + QStringLiteral("/blog/");
        const qsizetype at = answer.indexOf(start);
        if (at >= 0) {
            const qsizetype from = at + 6;
            result.Permalink = answer.mid(from, answer.indexOf(QLatin1Char('"'), from) - from);
        }
        result.PostId = TextBetween(result.Permalink, QStringLiteral("/article/b0-i"),
                                    QStringLiteral(".html"), false);
        return;
    }
    if (!draft || !answer.contains(kAliDraftSaved)) {
        SiteFailure(answer);
        return;
    }
    QByteArray page;
    if (!HttpGetText(blog_ + QStringLiteral("/bizblog/article/draft_manager.html"), page))
        return;
    parseMode_ = kAliDraftList;
    posts_.clear();
    inEntry_ = false;
    ParseHTMLRaw(page);
    // Drafts have no ids of their own to match: a title met twice names none.
    const QString title = TJebLibUtils::XMLEscape(request.Post.Title);
    int found = 0;
    for (const TVeyCBAPostInfoRec& entry : posts_)
        if ((entry.Title == title || entry.Title == request.Post.Title) && ++found == 1) {
            result.PostId = entry.PostId;
            result.Permalink = entry.Link;
        }
    posts_.clear();
    if (found != 1) {
        result.PostId.clear();
        result.Permalink.clear();
        SetStatusNow({true, 0, QString(),
                      QStringLiteral("The draft was saved; its id on the site is unknown.")});
    }
}

void TJebBlogAlibabaClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAEditPostInfoRec& request,
                                    TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (!Login(host))
        return;
    const QString address =
        blog_ + QStringLiteral("/bizblog/article/modify.html?id=") + request.PostId;
    Caller().SetReferer(blogURLText_);
    QByteArray page;
    if (!HttpGetText(address, page))
        return;
    const QString text = RawToText(page);
    const QString token = TextBetween(AliAfter(text, QStringLiteral("name='_csrf_token'")),
                                      QStringLiteral("value='"), QStringLiteral("'"), false);
    const QString oldTag =
        TextBetween(text, QStringLiteral("name=\"oldTag\" value=\""), QStringLiteral("\""), false);
    TVeyCBAPostInfoRec post = request.Post;
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    (void)EnsureNewCategory(post, result.Categories);
    SetValuesText(post.ExtraText);
    const TAliArticle article = AliArticle(post, GetValue(1));
    const bool draft = request.PostStatus == 1;
    TJebMultiPartFormDataStream body;
    body.SetUTF8(false);
    body.AddFormField(QStringLiteral("action"), QStringLiteral("EBookArticle"));
    body.AddFormField(QStringLiteral("_fmbi.n._0.zh"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("id"), request.PostId);
    body.AddFormField(QStringLiteral("_fmbi.n._0.d"),
                      draft ? QStringLiteral("1") : QStringLiteral("0"));
    body.AddFormField(QStringLiteral("oldTag"), oldTag);
    body.AddFormField(QStringLiteral("_fmbi.n._0.s"), post.Title);
    body.AddFormField(QStringLiteral("_fmbi.n._0.o"),
                      article.Summary.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
    body.AddFormField(QStringLiteral("atype"), article.Channel);
    body.AddFormField(QStringLiteral("_fmbi.n._0.z"), article.Summary);
    body.AddFormField(QStringLiteral("_fmbi.n._0.bo"), post.Content);
    body.AddFormField(QStringLiteral("_fmbi.n._0.a"), QStringLiteral("1"));
    body.AddFormField(QStringLiteral("_fmbi.n._0.t"), article.Tags);
    body.AddFormField(QStringLiteral("_fmbi.n._0.c"), article.Category);
    AliPictureFields(body);
    body.AddFormField(QStringLiteral("domainid"), QStringLiteral("$domainid"));
    body.AddFormField(QStringLiteral("event_submit_do_modify"),
                      draft ? QStringLiteral("存为草稿") : QStringLiteral("提交修改"));
    body.AddFormField(QStringLiteral("_csrf_token"), token);
    body.Finish();
    Caller().SetContentType(body.ContentType());
    Caller().SetReferer(address);
    QByteArray bytes;
    const bool posted = HttpPostStream(address, body, false, bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!posted)
        return;
    const QString answer = RawToText(bytes);
    if (answer.contains(draft ? kAliDraftSaved : QStringLiteral("修改文章成功！"))) {
        result.Done = true;
        result.PostId = request.PostId;
        result.Permalink =
            draft
                ? address
                : blog_ +
                      QStringLiteral("/blog/%1/article/b0-i%2.html").arg(blogName_, request.PostId);
        return;
    }
    SiteFailure(answer);
}

bool TJebBlogAlibabaClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    QByteArray bytes;
    QString success;
    // A draft's address is its modify form; without an address, a post not
    // published is a draft.
    const QString link = request.ExtraText;
    const bool draft = link.isEmpty()
                           ? request.Publish == 0
                           : link.contains(QLatin1String("/bizblog/article/modify.html"));
    if (draft) {
        SetFormHeaders(blog_ + QStringLiteral("/bizblog/article/draft_manager.html?tracelog=work_"
                                              "5_m_blogdraft"),
                       false);
        const bool ok = HttpGetText(
            blog_ +
                QStringLiteral("/bizblog/article/draft_manager.html?action=draft_manager&"
                               "event_submit_do_delete_draft=true&article_id=") +
                request.PostId,
            bytes);
        Caller().SetContentType(vsp::kFormType);
        if (!ok)
            return false;
        success = QStringLiteral("删除草稿箱文章成功！");
    } else {
        const QString list = blog_ + QStringLiteral("/bizblog/article/manage.html?page=1");
        const QString token = FormToken(list);
        if (!Succeeded())
            return false;
        SetFormHeaders(list);
        if (!HttpPostText(blog_ + QStringLiteral("/bizblog/article/manager.html"),
                          TJebFormBody(65001, TJebFormEscape::Raw)
                              .Add("action", "EBookArticle")
                              .Add("event_submit_do_delete", "delete")
                              .Add("id", request.PostId)
                              .Add("_csrf_token", token)
                              .Encoded(),
                          false, bytes))
            return false;
        success = QStringLiteral("删除文章成功！");
    }
    const QString answer = RawToText(bytes);
    if (answer.contains(success))
        return true;
    SiteFailure(answer);
    return false;
}

void TJebBlogAlibabaClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                          const TVeyCBANewMediaObjectInfoRec& request,
                                          TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString token = FormToken(blog_ + QStringLiteral("/bizblog/article/new.html"));
    if (!Succeeded())
        return;
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("Filename"), request.Media.FileName);
    body.AddFormField(QStringLiteral("_csrf_token"), token);
    body.AddFormField(QStringLiteral("albumId"), QStringLiteral("-1"));
    body.AddFormField(QStringLiteral("drawTxt"), QStringLiteral("false"));
    body.AddFormField(QStringLiteral("source"), QStringLiteral("gonglue"));
    vsp::AddFlashPicture(body, QStringLiteral("imgFile"), request.Media.FileName, file);
    IJebHTTPCaller& caller = Caller();
    vsp::SetFlashUploadHeaders(caller, body.ContentType());
    QByteArray bytes;
    const bool posted = HttpPostStream(
        picture_ + QStringLiteral("/album/ajax/image_upload_ajax.json?_input_charset=UTF-8"), body,
        false, bytes);
    caller.SetContentType(vsp::kFormType);
    if (!posted)
        return;
    const QString answer = RawToText(bytes);
    result.URL =
        TextBetween(answer, QStringLiteral("\"imgUrls\":[\""), QStringLiteral("\"]"), false);
    if (!result.URL.isEmpty())
        return;
    const QString message =
        TextBetween(answer, QStringLiteral("\"errMsg\":[\""), QStringLiteral("\"]"), false);
    SiteFailure(message.isEmpty() ? answer : message);
}

// ----------------------------------------------------------------- parsing

void TJebBlogAlibabaClass::ListTag(const QString& tagName, const QString& attrName,
                                   const QString& attrValue, bool& wantText) {
    const bool drafts = parseMode_ == kAliDraftList;
    const bool cls = vsp::Is(attrName, "class");
    if (vsp::Is(tagName, "td") && cls) {
        if (attrValue.contains(drafts ? QLatin1String(" m_07") : QLatin1String(" m_06")))
            inEntry_ = true;
        else if (attrValue.contains(QLatin1String("bk_"))) {
            wantText = true;
            textFor_ = kAliTextDate;
        }
        return;
    }
    if (!drafts && pageCount_ == 0 && vsp::Is(tagName, "span") && cls &&
        attrValue == QLatin1String("black sm")) {
        inPager_ = true;
        return;
    }
    if (!vsp::Is(tagName, "a") || !vsp::Is(attrName, "href"))
        return;
    if (inPager_) {
        const QString marker = QStringLiteral("/bizblog/article/manage.html?page=");
        bool ok = false;
        const int32_t page = AliAfter(attrValue, marker).toInt(&ok);
        const int32_t raised = attrValue.contains(marker) ? (ok ? page : 1) : 0;
        if (raised > pageCount_)
            pageCount_ = raised;
        else
            inPager_ = false;
        return;
    }
    if (!inEntry_)
        return;
    TVeyCBAPostInfoRec post;
    post.Link = attrValue;
    post.DateCreated = 0;
    if (drafts) {
        post.PostId = AliAfter(attrValue, QStringLiteral("/bizblog/article/modify.html?id="));
        post.PostStatus = 1;
        wantText = true;
        textFor_ = kAliTextDraftTitle;
    } else {
        post.PostId =
            TextBetween(attrValue, QStringLiteral("/article/b0-i"), QStringLiteral(".html"), false);
    }
    if (post.PostId.isEmpty()) {
        wantText = false;
        return;
    }
    inEntry_ = false;
    posts_.append(post);
}

void TJebBlogAlibabaClass::EditFormTag(const QString& tagName, const QString& attrName,
                                       const QString& attrValue, bool& wantText) {
    latch_.Take(attrName, attrValue);
    TVeyCBAPostInfoRec& post = post_.Post;
    const bool value = vsp::Is(attrName, "value") || vsp::Is(attrName, "name");
    if (vsp::Is(tagName, "input") && value && !latch_.Value.isNull()) {
        if (latch_.Name == QLatin1String("_fmbi.n._0.s"))
            post.Title = latch_.Value;
        else if (latch_.Name == QLatin1String("_fmbi.n._0.z") && !latch_.Value.isEmpty())
            SetValue(1, latch_.Value);
        else if (latch_.Name == QLatin1String("_fmbi.n._0.t"))
            post.Keywords = QString(latch_.Value).replace(QLatin1Char(' '), QLatin1Char(','));
    } else if (vsp::Is(tagName, "textarea") && vsp::Is(attrName, "name") &&
               attrValue == QLatin1String("_fmbi.n._0.bo")) {
        wantText = true;
        textFor_ = kAliTextContent;
    } else if (vsp::Is(tagName, "select") && vsp::Is(attrName, "name")) {
        inCategorySelect_ = attrValue == QLatin1String("_fmbi.n._0.c");
    } else if (vsp::Is(tagName, "/select")) {
        inCategorySelect_ = false;
    } else if (inCategorySelect_ && vsp::Is(tagName, "option") && latch_.Selected &&
               !latch_.Value.isNull() && (value || vsp::Is(attrName, "selected"))) {
        post.FirstCategoryId = latch_.Value;
        wantText = true;
        textFor_ = kAliTextCategoryName;
    }
}

void TJebBlogAlibabaClass::DoHTMLTag(const QString& tagName, int32_t position,
                                     const QString& attrName, QString& attrValue, bool& wantText,
                                     bool&, bool&) {
    if (position == 0) {
        latch_.Reset();
    }
    switch (parseMode_) {
        case kAliBlogIndex:
            if (vsp::Is(tagName, "ul") && vsp::Is(attrName, "class"))
                inArea_ = attrValue == QLatin1String("bl_lk left mgt_10");
            else if (inArea_ && vsp::Is(tagName, "a") && vsp::Is(attrName, "href") &&
                     attrValue.contains(blogDomain_, Qt::CaseInsensitive)) {
                blogURLText_ = attrValue;
                StopParsing();
            }
            return;
        case kAliBlogHome:
            if (vsp::Is(tagName, "link") && vsp::Is(attrName, "title") &&
                attrValue.contains(QStringLiteral("-阿里巴巴博客")) && !blogs_.Blogs.isEmpty())
                blogs_.Blogs.first().BlogName =
                    attrValue.left(attrValue.indexOf(QStringLiteral("-阿里巴巴博客")));
            return;
        case kAliCategories:
        case kAliCategoriesAgain:
            if (vsp::Is(tagName, "div") && vsp::Is(attrName, "class")) {
                if (attrValue == QLatin1String("middle_wz middle_xu"))
                    inArea_ = true;
                else if (attrValue == QLatin1String("middle_bag"))
                    StopParsing();
            } else if (inArea_ && vsp::Is(tagName, "a") && vsp::Is(attrName, "href") &&
                       attrValue.contains(QLatin1String("/chapter/"))) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.URL = attrValue;
                item.CategoryId = TextBetween(attrValue, QStringLiteral("/chapter/i"),
                                              QStringLiteral("-p1.html"), false);
                categories_.Categories.append(item);
                inArea_ = false;
                wantText = true;
                textFor_ = kAliTextCategory;
            }
            return;
        case kAliPostList:
        case kAliDraftList:
            ListTag(tagName, attrName, attrValue, wantText);
            return;
        case kAliEditForm:
            EditFormTag(tagName, attrName, attrValue, wantText);
            return;
        default:
            return;
    }
}

void TJebBlogAlibabaClass::DoHTMLText(const QString&, const QString&, const QString&,
                                      QString& text) {
    const int32_t field = textFor_;
    textFor_ = 0;
    switch (field) {
        case kAliTextCategory:
            if (!categories_.Categories.isEmpty())
                categories_.Categories.last().Name = text.trimmed();
            return;
        case kAliTextDate:
            if (!posts_.isEmpty() && text.contains(QLatin1Char('-')) &&
                text.contains(QLatin1Char(' ')) && text.contains(QLatin1Char(':')))
                posts_.last().DateCreated = ParseListDate(text);
            return;
        case kAliTextDraftTitle:
            if (!posts_.isEmpty())
                posts_.last().Title = text.trimmed();
            return;
        case kAliTextContent:
            post_.Post.Content = TJebLibUtils::HTMLDecode(text);
            return;
        case kAliTextCategoryName:
            post_.Post.FirstCategory = text.trimmed();
            return;
        default:
            return;
    }
}

constexpr int32_t kBlogAlibabaHostIds[] = {8003};
constexpr TProviderHostDefault kBlogAlibabaHosts[] = {
    {VeyProviderRole::AlibabaLogin, "https://login.china.alibaba.com"},
    {VeyProviderRole::AlibabaWorkbench, "http://work.china.alibaba.com"},
    {VeyProviderRole::AlibabaBlog, "http://blog.china.alibaba.com"},
    {VeyProviderRole::AlibabaPicture, "http://picture.china.alibaba.com"},
    {VeyProviderRole::AlibabaBlogDomain, "blog.china.alibaba.com"},
};

VEY_SITE_PROVIDER(TJebBlogAlibabaClass, .HostIds = kBlogAlibabaHostIds, .Hosts = kBlogAlibabaHosts);

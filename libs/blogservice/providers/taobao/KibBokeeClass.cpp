#include "KibBokeeClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"
#include "VeyPictureUpload.h"
#include "VeySiteRegistration.h"
#include "VeyTaoBaoBokeeHiMopSouFunHosts.h"

#include <QBuffer>
#include <QFile>

namespace vsp = vey_site_pages;

namespace {

// Parse modes.
constexpr uint8_t kBkLogin = 1, kBkBlogs = 2, kBkCategories = 3, kBkList = 4, kBkEdit = 5,
                  kBkCategoriesAgain = 14;
// Parse states.
constexpr uint8_t kBkMenu = 1, kBkCompanyLink = 2, kBkCompanyName = 3, kBkCategoryList = 5,
                  kBkCategoryName = 6, kBkCategoryCell = 7, kBkEntries = 21, kBkEntryTitle = 22,
                  kBkTitleCell = 24, kBkState = 25, kBkRowTitle = 26, kBkRowDate = 27,
                  kBkCount = 30, kBkEditBrief = 31, kBkOptionName = 32;
// Selects of an edit page.
constexpr uint8_t kBkCategorySelect = 1, kBkCommentSelect = 2, kBkVisibilitySelect = 3,
                  kBkDisplaySelect = 4;

const QString kBkManager = QStringLiteral("/companymodule/manager/index.jsp");

QString BkText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

// The post's texts as the forms take them.
struct TKibBokeeClass::TEncodedPost {
    QString Title, Content, Brief, Category, Tags;
    explicit TEncodedPost(const TVeyCBAPostInfoRec& post)
        : Title(URLEncodeText(post.Title, true)),
          Content(URLEncodeText(post.Content, true)),
          Brief(URLEncodeText(post.Excerpt, true)),
          Category(URLEncodeText(post.FirstCategory, true)),
          Tags(URLEncodeText(post.Keywords, true)) {}
};

namespace {

// The site's forms: values escaped already (the post's texts) or sent as the
// site wrote them.
TJebFormBody BkForm() {
    return TJebFormBody(65001, TJebFormEscape::Raw);
}

}  // namespace

TJebFormBody TKibBokeeClass::CompanyEntry(const QString& user, const QString& postId,
                                          const char* action, const TEncodedPost& e,
                                          const QString& typeId,
                                          const TVeyCBAPostInfoRec& post) const {
    TJebFormBody form = BkForm();
    form.Add("bokeeName", user)
        .Add("id", postId)
        .Add("goOnPost", "9")
        .Add("stateNo", "1")
        .Add("action", QLatin1String(action))
        .Add("title", e.Title)
        .Add("content", e.Content)
        .Add("brief", e.Brief)
        .Add("companyId", blogIdText_)
        .Add("relationCompanyId", blogIdText_)
        .Add("typeId", typeId)
        .Add("tags", e.Tags)
        .Add("visibility", "100")
        .Add("commentable", CommentableOf(post));
    return form;
}

QString TKibBokeeClass::DwrCall(const char* script, const char* method, const QStringList& params) {
    TJebFormBody call = BkForm();
    call.Add("callCount", "1")
        .Add("c0-scriptName", QLatin1String(script))
        .Add("c0-methodName", QLatin1String(method))
        .Add("c0-id", DwrId());
    for (qsizetype i = 0; i < params.size(); ++i)
        call.Add(QStringLiteral("c0-param%1").arg(i), params.at(i));
    return call.Add("xml", "true").Encoded();
}

TKibBokeeClass::TKibBokeeClass() {
    providerId_ = Id;
    root_ = ProviderHost(VeyProviderRole::BokeeHost);
    Caller().SetContentType(vsp::kFormType);
}

bool TKibBokeeClass::CheckCompanyBlog(const TVeyCBACustomHostInfoRec& host) {
    companyBlog_ = host.HostId == CompanyHost;
    return companyBlog_;
}

TDateTime TKibBokeeClass::ParseListDate(const QString& text) {
    const std::optional<QDateTime> at = vsp::ReadDashedDateTime(text);
    return at ? DateTimeFromQDateTime(*at) : NowValue();
}

void TKibBokeeClass::GetVerifyCodeURL(QString& url) {
    if (parseMode_ != kBkLogin) {
        url = root_ + QStringLiteral("/includes/image_human.jsp?rand=human");
        return;
    }
    url = root_ + QStringLiteral("/includes/image.jsp?rand=loginRand");
    if (loginCodeCount_ >= 0)
        url = TJebFormBody().Add("x", loginCodeCount_).AppendTo(url);
    ++loginCodeCount_;
}

bool TKibBokeeClass::AskVerifyCode(QString& code) {
    TVeyVerifyCodeInfoRec info;
    info.VerifyKind = 1;
    code.clear();
    if (!RequestVerifyCode(QString(), info))
        return false;
    code = info.VerifyCode;
    return true;
}

void TKibBokeeClass::SetFormHeaders(const QString& referer, const QString& contentType) {
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, referer, false);
    caller.SetContentType(contentType.isEmpty() ? vsp::kFormType : contentType);
}

bool TKibBokeeClass::PostForm(const QString& path, const QString& body, QByteArray& answer) {
    QBuffer stream;
    stream.setData(body.toUtf8());
    stream.open(QIODevice::ReadOnly);
    return HttpPostStream(root_ + path, stream, false, answer);
}

QString TKibBokeeClass::CommentableOf(const TVeyCBAPostInfoRec& post) const {
    return post.AllowComments == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

QString TKibBokeeClass::DwrId() {
    return QStringLiteral("%1_%2").arg(RandomNumber(9999)).arg(DateTimeToUnixMsText(NowValue()));
}

// ------------------------------------------------------------------ log-in

bool TKibBokeeClass::Login(const TVeyCBACustomHostInfoRec& host) {
    if (host_.UserName.isEmpty())
        host_ = host;
    CheckCompanyBlog(host);
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()))
        return true;
    parseMode_ = kBkLogin;
    const QString loginPage = root_ + QStringLiteral("/usermodule/choosePath.do?action=login");
    QByteArray bytes;
    bool redirected = false;
    if (HttpGetText(loginPage, bytes)) {
        QString code;
        while (!verifyCodeAborted_) {
            Caller().SetReferer(loginPage);
            if (!AskVerifyCode(code))
                break;
            // The body goes in the system code page: each value encoded from those bytes.
            const QString body = BkForm()
                                     .Add("username", TJebLibUtils::HTTPEncode(host.UserName))
                                     .Add("password", TJebLibUtils::HTTPEncode(host.Password))
                                     .Add("loginRand", TJebLibUtils::HTTPEncode(code))
                                     .Add("validdays", "none")
                                     .Add("returnurl", "%2Fcompanymodule%2Fmanager%2Findex.jsp")
                                     .Encoded();
            SetFormHeaders(loginPage);
            redirected = PostTextRedirected(
                root_ + QStringLiteral("/usermodule/userManager_quickLogin.do"), body, bytes);
            if (!redirected || !lastURL_.contains(root_ + QStringLiteral("/usermodule/")))
                break;
            SiteFailure(BkText("你输入的验证码错误"));
            redirected = false;
        }
    }
    parseMode_ = 0;
    if (redirected && lastURL_.contains(root_ + kBkManager)) {
        SetLoginState(true, QString());
        return true;
    }
    if (redirected)
        SiteFailure(lastURL_);
    else if (Succeeded())
        SiteFailure(RawToText(bytes));
    return false;
}

bool TKibBokeeClass::PassHumanCheck(const QString& address, QByteArray& page) {
    const QString human = root_ + QStringLiteral("/human.jsp");
    bool redirected = true;
    if (lastURL_ == human) {
        Caller().SetReferer(address);
        if (!HttpGetText(human, page))
            return false;
        redirected = false;
        QString code;
        while (!verifyCodeAborted_) {
            Caller().SetReferer(human);
            if (!AskVerifyCode(code))
                return false;  // refused or not obtained: its status stands
            SetFormHeaders(human);
            redirected = PostTextRedirected(human, BkForm().Add("code", code).Encoded(), page);
            if (redirected || !Succeeded())
                break;
        }
        if (!redirected && !Succeeded())
            return false;
    }
    if (redirected && lastURL_.contains(address)) {
        Caller().SetReferer(human);
        return HttpGetText(address, page);
    }
    SiteFailure(redirected ? lastURL_ : RawToText(page));
    return false;
}

bool TKibBokeeClass::OpenEditingPage(const QString& address, QByteArray& page) {
    Caller().SetReferer(address);
    if (!GetRedirected(address, page))
        return Succeeded();
    return PassHumanCheck(address, page);
}

// ------------------------------------------------------------- operations

void TKibBokeeClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                   TVeyCBAGetUsersBlogsResultRec& result) {
    if (!Login(host))
        return;
    items_[0] = items_[1] = TVeyCBAGetUsersBlogsItemResultRec{};
    result.Text1 = host.UserName;
    result.Text2 = root_ + QStringLiteral("/favicon.ico");
    QByteArray bytes;
    if (HttpGetText(root_ + kBkManager, bytes)) {
        parseMode_ = kBkBlogs;
        parseState_ = 0;
        tag_ = TVeySiteTag{};
        ParseHTMLText(RawToText(bytes));
        if (HttpGetText(items_[0].URL, bytes)) {
            items_[0].BlogName = TJebLibUtils::HTMLDecode(TJebLibUtils::GetBetween(
                RawToText(bytes), QStringLiteral("<title>"), BkText("-其他职业博客"), true));
            items_[0].BlogId = host.UserName;
        }
    }
    if (!Succeeded())
        return;
    const TVeyCBAGetUsersBlogsItemResultRec blog = items_[companyBlog_ ? 1 : 0];
    items_[0] = items_[1] = TVeyCBAGetUsersBlogsItemResultRec{};
    if (!CheckBlogID(blog.BlogId))
        return;
    result.Blogs = {blog};
}

void TKibBokeeClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBAGetCategoriesInfoRec& request,
                                   TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    if (parseMode_ != kBkCategoriesAgain) {
        if (!Login(host))
            return;
        parseMode_ = kBkCategories;
        blogIdText_ = request.BlogId;
    }
    categories_.Text = host.BlogURL;
    const bool company = CheckCompanyBlog(host);
    QString page;
    if (company) {
        Caller().SetReferer(root_ + QStringLiteral("/companymodule/company_companyManager.do?id=") +
                            blogIdText_);
        page = QStringLiteral("/companymodule/type_viewType.do?id=%1&companyId=%1&storeId=%1")
                   .arg(blogIdText_);
    } else {
        Caller().SetReferer(root_ + QStringLiteral("/bloggermodule/bokeeProfile_editProfile.do"));
        page = QStringLiteral("/bloggermodule/blogtype_list.do");
    }
    QByteArray bytes;
    if (HttpGetText(root_ + page, bytes)) {
        parseState_ = 0;
        tag_ = TVeySiteTag{};
        ParseHTMLText(RawToText(bytes));
    }
    result = categories_;
}

bool TKibBokeeClass::ReadList(bool company, int32_t page) {
    QByteArray bytes;
    bool sent = false;
    if (company) {
        sent = HttpGetText(
            root_ + QStringLiteral("/companymodule/weblog_listComEntriesToRemove.do?id=%1&"
                                   "pagerow=20&pagenum=%2&companyId=%1&storeId=%1")
                        .arg(blogIdText_)
                        .arg(page),
            bytes);
    } else {
        SetFormHeaders(root_ + QStringLiteral("/bloggermodule/blogadmin2_listblog.do"));
        Caller().SetAccept(QStringLiteral("*/*"));
        sent = PostForm(QStringLiteral("/bloggermodule/blogadmin_searchEntries.do"),
                        QStringLiteral("title=&columnName=&visibility=&pagerow=20&pagenum=%1&"
                                       "stateNo=&startTime=&endTime=")
                            .arg(page),
                        bytes);
    }
    if (!sent)
        return false;
    parseMode_ = kBkList;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(RawToText(bytes));
    return Succeeded();
}

void TKibBokeeClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAGetRecentPostsInfoRec& request,
                                    TVeyCBAGetRecentPostsResultRec& result) {
    progressValue_ = 0;
    totalCount_ = 0;
    blogURLText_ = host.BlogURL;
    posts_.clear();
    Progress(0);
    if (!Login(host))
        return;
    RaiseProgress(10);
    blogIdText_ = request.BlogId;
    const int32_t wanted = std::max(request.Count, 0);
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    if (ReadList(companyBlog_, 1)) {
        if (full())
            totalCount_ = 0;
        RaiseProgress(20);
        qsizetype before = 0;
        for (int32_t page = 2;
             posts_.size() < totalCount_ && posts_.size() - before == 20 && !full(); ++page) {
            before = posts_.size();
            if (!ReadList(companyBlog_, page))
                break;
            if (totalCount_ > 0)
                RaiseProgress(int32_t(posts_.size()) * 80 / totalCount_ + 20);
        }
    }
    RaiseProgress(100);
    result.Posts = posts_;
}

void TKibBokeeClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                             const TVeyCBAGetPostInfoRec& request,
                             TVeyCBAGetPostResultRec& result) {
    if (!SignInForPost(host, request))
        return;
    QString address;
    QByteArray bytes;
    bool ok = true;
    if (companyBlog_) {
        address = QStringLiteral("/companymodule/oneuser/weblog_edit.do?id=%1&companyId=%2")
                      .arg(request.PostId, request.BlogId);
        ok = HttpGetText(
            root_ + QStringLiteral("/company/weblog_viewEntry/%1.html").arg(request.PostId), bytes);
        if (ok) {
            const QString part = TJebLibUtils::GetBetween(
                RawToText(bytes), QStringLiteral("<div class=\"part2_content\">"),
                QStringLiteral("</div>"), true);
            post_.Post.DateCreated = ParseListDate(
                QStringLiteral("20") +
                TJebLibUtils::GetBetween(part, BkText("发表于"), QStringLiteral("&nbsp;"), true)
                    .trimmed());
        }
    } else {
        address = QStringLiteral("/bloggermodule/blogadmin2_editblog.do?id=%1").arg(request.PostId);
    }
    if (ok && HttpGetText(root_ + address, bytes)) {
        parseMode_ = kBkEdit;
        parseState_ = 0;
        select_ = 0;
        tag_ = TVeySiteTag{};
        ParseHTMLText(RawToText(bytes));
        post_.Post.ExtraText = GetValuesText();
    }
    result = post_;
}

void TKibBokeeClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                             const TVeyCBANewPostInfoRec& request,
                             TVeyCBANewPostResultRec& result) {
    blogIdText_ = request.BlogId;
    if (CheckCompanyBlog(host) && request.PostStatus == 1) {
        SetFailure(104, QStringLiteral("EJebServerError"), BkText("企业博客不支持发布文章为草稿"));
        return;
    }
    if (!Login(host))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    QByteArray page;
    if (companyBlog_) {
        const QString address =
            root_ + QStringLiteral("/companymodule/oneuser/weblog_add.do?companyId=") + blogIdText_;
        if (!OpenEditingPage(address, page))
            return;
        result.DatePublished = DateOrNow(post.DateCreated);
        const QString typeId = EnsureNewCategory(post, result.Categories) ? post.FirstCategoryId
                                                                          : QStringLiteral("-999");
        const TEncodedPost e(post);
        const QString body = CompanyEntry(host.UserName, QString(), "saveEntry", e, typeId, post)
                                 .Add("showblogable", "1")
                                 .Add("columnName", QString())
                                 .Encoded();
        SetFormHeaders(address);
        QByteArray bytes;
        if (!PostForm(QStringLiteral("/companymodule/oneuser/weblog_save.do"), body, bytes))
            return;
        const QString answer = bytes.isEmpty() ? BkText("发文数量超过限制") : RawToText(bytes);
        if (answer.contains(BkText("文章成功发表")))
            result.PostId = TJebLibUtils::GetBetween(
                answer, QStringLiteral("id=\"entryId\" value=\""), QStringLiteral("\""), true);
        if (result.PostId.isEmpty()) {
            SiteFailure(TJebRegExpr::DecodeUnicodeEscapes(answer));
            return;
        }
        result.Permalink =
            root_ + QStringLiteral("/company/weblog_viewEntry/%1.html").arg(result.PostId);
        return;
    }
    const QString address = root_ + QStringLiteral("/bloggermodule/blogadmin2_addblog.do");
    Caller().SetReferer(address);
    const bool sentAway = GetRedirected(address, page);
    if (!Succeeded())
        return;
    if (!sentAway && PosInPage(BkText("发文数量超过限制"), page) > 0) {
        SiteFailure(RawToText(page));
        return;
    }
    if (sentAway && !PassHumanCheck(address, page))
        return;
    (void)EnsureNewCategory(post, result.Categories);
    const TEncodedPost e(post);
    result.DatePublished = DateOrNow(post.DateCreated);
    const uint8_t state = request.PostStatus;
    const QString body =
        BkForm()
            .Add("bokeeName", host.UserName)
            .Add("id", QString())
            .Add("action", "saveEntry")
            .Add("title", e.Title)
            .Add("content", e.Content)
            .Add("columnName", e.Category)
            .Add("addType", QString())
            .Add("tags", e.Tags)
            .Add("brief", e.Brief)
            .Add("visibility", state == 2 ? QStringLiteral("1") : QStringLiteral("100"))
            .Add("commentable", CommentableOf(post))
            .Add("displayControl", "2")
            .Add("stateNo", state == 1 ? QStringLiteral("3") : QStringLiteral("1"))
            .Encoded();
    SetFormHeaders(address);
    QByteArray bytes;
    if (!PostTextRedirected(root_ + QStringLiteral("/bloggermodule/blogadmin2_saveblog.do"), body,
                            bytes)) {
        if (!Succeeded())
            return;
        const QString answer = TJebRegExpr::DecodeUnicodeEscapes(RawToText(bytes));
        SiteFailure(answer.contains(BkText("发表文章-企博网")) ? BkText("发文数量超过限制")
                                                               : RawToText(bytes));
        return;
    }
    const QString target = lastURL_;
    if (state == 1 && target.contains(QLatin1String("/blogadmin2_listblog.do"))) {
        posts_.clear();
        SetFormHeaders(root_ + QStringLiteral("/bloggermodule/blogadmin2_listblog.do"));
        if (!PostForm(QStringLiteral("/bloggermodule/blogadmin_searchEntries.do"),
                      QStringLiteral("title=%1&columnName=&visibility=&stateNo=3&startTime=&"
                                     "endTime=")
                          .arg(e.Title),
                      bytes))
            return;
        blogURLText_ = host.BlogURL;
        parseMode_ = kBkList;
        parseState_ = 0;
        totalCount_ = -1;  // the count line of a search is not wanted
        tag_ = TVeySiteTag{};
        ParseHTMLText(RawToText(bytes));
        for (const TVeyCBAPostInfoRec& found : std::as_const(posts_)) {
            if (found.Title == post.Title) {
                result.PostId = found.PostId;
                result.Permalink = found.Link;
                break;
            }
        }
        posts_.clear();
    } else if (state != 1 && target.contains(QLatin1String("blogadmin2_addrelations.do"))) {
        result.PostId = TJebLibUtils::TextAfter(target, QStringLiteral("?id="), true);
        result.Permalink =
            host.BlogURL + QStringLiteral("/bloggermodule/blog_viewblog.do?id=") + result.PostId;
    }
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        SiteFailure(target);
    }
}

void TKibBokeeClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBAEditPostInfoRec& request,
                              TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (CheckCompanyBlog(host) && request.PostStatus == 1) {
        SetFailure(104, QStringLiteral("EJebServerError"), BkText("企业博客不支持编辑文章为草稿"));
        return;
    }
    if (!SignInTo(host, request.BlogId))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    QByteArray page;
    if (companyBlog_) {
        const QString address =
            root_ + QStringLiteral("/companymodule/oneuser/weblog_edit.do?id=%1&companyId=%2")
                        .arg(request.PostId, blogIdText_);
        if (!OpenEditingPage(address, page))
            return;
        result.DatePublished = DateOrNow(post.DateCreated);
        const QString typeId =
            EnsureNewCategory(post, result.Categories) ? post.FirstCategoryId : QStringLiteral("0");
        const TEncodedPost e(post);
        const QString body =
            CompanyEntry(host.UserName, request.PostId, "updateEntry", e, typeId, post).Encoded();
        SetFormHeaders(address);
        QByteArray bytes;
        if (!PostForm(QStringLiteral("/companymodule/oneuser/weblog_update.do"), body, bytes))
            return;
        const QString answer = RawToText(bytes);
        if (!answer.contains(BkText("文章成功发表"))) {
            SiteFailure(answer);
            return;
        }
        result.PostId = request.PostId;
        result.Permalink =
            root_ + QStringLiteral("/company/weblog_viewEntry/%1.html").arg(request.PostId);
        result.Done = true;
        return;
    }
    const QString address =
        root_ + QStringLiteral("/bloggermodule/blogadmin2_editblog.do?id=") + request.PostId;
    if (!OpenEditingPage(address, page))
        return;
    const QString contributeble = TJebLibUtils::GetBetweenRaw(
        page, QStringLiteral("name=\"contributeble\" value=\""), QStringLiteral("\""), true);
    (void)EnsureNewCategory(post, result.Categories);
    const TEncodedPost e(post);
    result.DatePublished = DateOrNow(post.DateCreated);
    SetValuesText(post.ExtraText);
    QString visibility = GetValue(1);
    QString display = GetValue(2);
    QString stateNo = QStringLiteral("1");
    QString companyId, typeId;
    switch (request.PostStatus) {
        case 1:
            if (visibility.isEmpty())
                visibility = QStringLiteral("100");
            stateNo = QStringLiteral("3");
            companyId = typeId = QStringLiteral("0");
            break;
        case 2:
            visibility = QStringLiteral("1");
            break;
        default:
            if (visibility.isEmpty())
                visibility = QStringLiteral("100");
            break;
    }
    if (display.isEmpty())
        display = QStringLiteral("2");
    const QString body = BkForm()
                             .Add("bokeeName", host.UserName)
                             .Add("id", request.PostId)
                             .Add("entrystate", "1")
                             .Add("companyId", companyId)
                             .Add("typeId", typeId)
                             .Add("redOrBlack", "0")
                             .Add("title", e.Title)
                             .Add("content", e.Content)
                             .Add("brief", e.Brief)
                             .Add("columnName", e.Category)
                             .Add("addType", QString())
                             .Add("tags", e.Tags)
                             .Add("visibility", visibility)
                             .Add("commentable", CommentableOf(post))
                             .Add("displayControl", display)
                             .Add("contributeble", contributeble)
                             .Add("typeCode", "topEntry")
                             .Add("stateNo", stateNo)
                             .Add("flag", QString())
                             .Encoded();
    SetFormHeaders(address);
    QByteArray bytes;
    if (!PostTextRedirected(root_ + QStringLiteral("/bloggermodule/blogadmin2_updateblog.do"), body,
                            bytes)) {
        if (Succeeded())
            SiteFailure(RawToText(bytes));
        return;
    }
    if (!lastURL_.contains(QLatin1String("blogadmin2_listblog.do"))) {
        SiteFailure(lastURL_);
        return;
    }
    result.PostId = request.PostId;
    result.Permalink = (request.PostStatus == 1 ? root_ : host.BlogURL) +
                       QStringLiteral("/bloggermodule/blog_viewblog.do?id=") + request.PostId;
    result.Done = true;
}

bool TKibBokeeClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    QByteArray bytes;
    if (companyBlog_) {
        SetFormHeaders(QString());
        if (!HttpGetText(root_ + QStringLiteral("/companymodule/weblog_removeEntryFromCom.do?id=%1&"
                                                "companyId=%2")
                                     .arg(request.PostId, request.BlogId),
                         bytes))
            return false;
        if (PosInPage(BkText("您确定要移除该文章吗"), bytes) > 0 ||
            RawToText(bytes).contains(BkText("您确定要移除该文章吗")))
            return true;
        SiteFailure(RawToText(bytes));
        return false;
    }
    SetFormHeaders(root_ + QStringLiteral("/bloggermodule/blogadmin2_listblog.do"));
    if (!PostForm(
            QStringLiteral("/dwr/exec/AJAXDELETE.deleteEntry.dwr"),
            DwrCall("AJAXDELETE", "deleteEntry",
                    {QStringLiteral("boolean:false"), QStringLiteral("number:") + request.PostId}),
            bytes))
        return false;
    const QString answer = RawToText(bytes);
    if (!answer.contains(QLatin1String("_handleServerError")))
        return true;
    SiteFailure(answer);
    return false;
}

void TKibBokeeClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBANewMediaObjectInfoRec& request,
                                    TVeyCBANewMediaObjectResultRec& result) {
    TVeyPictureUpload picture(request);
    if (!Login(host) || !OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFile(QStringLiteral("uploadFile"), request.Media.FileName, &file,
                 request.Media.MimeType);
    body.Finish();
    SetFormHeaders(root_ + QStringLiteral("/common/js/fckeditor//editor/dialog/fck_image.html"),
                   body.ContentType());
    QByteArray bytes;
    const bool sent = HttpPostStream(
        root_ + QStringLiteral("/userfilemodule/upload.do?action=fckupload"), body, false, bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString answer = RawToText(bytes);
    const QString rest =
        TJebLibUtils::GetBetween(answer, QStringLiteral("\"http://"), QStringLiteral("\""), true);
    if (rest.isEmpty()) {
        SiteFailure(answer);
        return;
    }
    result.URL = QStringLiteral("http://") + rest;
}

bool TKibBokeeClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                   TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    QByteArray bytes;
    bool accepted = false;
    QString answer;
    if (CheckCompanyBlog(host_)) {
        SetFormHeaders(root_ + QStringLiteral("/companymodule/type_addType.do?companyId=") +
                       blogIdText_);
        Caller().SetUserAgent(vsp::kBrowserUserAgent);
        const bool sent = PostForm(QStringLiteral("/companymodule/type_saveType.do"),
                                   BkForm()
                                       .Add("companyId", blogIdText_)
                                       .Add("id", QString())
                                       .Add("parentId", QString())
                                       .Add("typeName", name, TJebFormEscape::Form)
                                       .Add("brief", QString())
                                       .Add("orderId", "10")
                                       .Add("wtsubmit", "+%E4%BF%9D+%E5%AD%98+")
                                       .Encoded(),
                                   bytes);
        answer = RawToText(bytes);
        accepted = sent && answer.contains(name);
    } else {
        SetFormHeaders(root_ + QStringLiteral("/bloggermodule/blogadmin2_addblog.do"),
                       QStringLiteral("text/plain"));
        Caller().SetAccept(QStringLiteral("*/*"));
        Caller().SetUserAgent(vsp::kBrowserUserAgent);
        const bool sent =
            PostForm(QStringLiteral("/dwr/exec/blogmoduleAjaxManager.quickAddBlogType.dwr"),
                     DwrCall("blogmoduleAjaxManager", "quickAddBlogType",
                             {QStringLiteral("boolean:false"),
                              QStringLiteral("string:") + URLEncodeText(name, true),
                              QStringLiteral("string:") + host_.UserName}),
                     bytes);
        Caller().SetContentType(vsp::kFormType);
        answer = DecodeFromCodePage(bytes);
        accepted = sent && answer.contains(QLatin1String("DWREngine._handleResponse"));
    }
    if (accepted) {
        parseMode_ = kBkCategoriesAgain;
        TVeyCBAGetCategoriesResultRec read;
        GetCategories(host_, TVeyCBAGetCategoriesInfoRec{blogIdText_, QString()}, read);
        parseMode_ = mode;
        for (qsizetype i = read.Categories.size() - 1; Succeeded() && i >= 0; --i) {
            if (read.Categories[i].Name == name) {
                items = {read.Categories[i]};
                return true;
            }
        }
    }
    parseMode_ = mode;
    if (Succeeded())
        SiteFailure(answer);
    return false;
}

// ----------------------------------------------------------------- parsing

void TKibBokeeClass::BlogsTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    const bool isHref = tag_.Is("a") && name == QLatin1String("href");
    if (tag_.Is("div") && name == QLatin1String("id") && vsp::Is(attrValue, "menu")) {
        parseState_ = kBkMenu;
    } else if (tag_.Is("h3") && name == QLatin1String("class") && vsp::Is(attrValue, "f14")) {
        parseState_ = kBkCompanyLink;
    } else if (isHref && parseState_ == kBkMenu) {
        items_[0].URL = attrValue;
        items_[0].BlogId = attrValue;
        parseState_ = 0;
    } else if (isHref && parseState_ == kBkCompanyLink) {
        items_[1].URL = attrValue;
        parseState_ = kBkCompanyName;
        wantText = true;
    }
    const QString marker = QStringLiteral("/companymodule/company_companyManager.do?id=");
    if (isHref && vsp::Has(attrValue, marker))
        items_[1].BlogId =
            attrValue.mid(attrValue.indexOf(marker, 0, Qt::CaseInsensitive) + marker.size());
}

void TKibBokeeClass::CategoriesTag(const QString& attrName, const QString& attrValue,
                                   bool& wantText) {
    const QString name = attrName.toLower();
    if (companyBlog_) {
        if (tag_.Is("div") && name == QLatin1String("id") && vsp::Is(attrValue, "content_body")) {
            parseState_ = kBkCategoryList;
        } else if (parseState_ != kBkCategoryList) {
            return;
        } else if (tag_.Is("td") && tag_.Fire()) {
            wantText = true;
        } else if (tag_.Is("a") && name == QLatin1String("href") &&
                   vsp::Has(attrValue, "/companymodule/type_edittype.do?id=")) {
            const QString id = TJebLibUtils::GetBetween(
                attrValue, QStringLiteral("/companymodule/type_editType.do?id="),
                QStringLiteral("&companyId="), true);
            if (!id.isEmpty() && !categories_.Categories.isEmpty()) {
                categories_.Categories.last().CategoryId = id;
                categories_.Categories.last().URL =
                    root_ + QStringLiteral(
                                "/companymodule/weblog_listComEntriesByColumn.do?"
                                "typeId=%1&id=%2")
                                .arg(id, blogIdText_);
            }
        } else if (tag_.Is("div") && name == QLatin1String("class") &&
                   vsp::Is(attrValue, "con_tishi")) {
            parseState_ = 0;
        }
        return;
    }
    const QString prefix = QStringLiteral("table_weblogtype_");
    if (tag_.Is("tr") && name == QLatin1String("id") && vsp::Has(attrValue, prefix)) {
        const QString id =
            attrValue.mid(attrValue.indexOf(prefix, 0, Qt::CaseInsensitive) + prefix.size());
        if (id.isEmpty())
            return;
        TVeyCBAGetCategoriesItemResultRec item;
        item.CategoryId = id;
        categories_.Categories.append(item);
        parseState_ = kBkCategoryList;
    } else if (parseState_ == kBkCategoryList && tag_.Is("td")) {
        parseState_ = kBkCategoryName;
        wantText = true;
    }
}

void TKibBokeeClass::ListTag(const QString& attrName, const QString& attrValue, bool& wantText,
                             bool& wantTextAlways) {
    const QString name = attrName.toLower();
    const bool isHref = tag_.Is("a") && name == QLatin1String("href");
    if (parseState_ == kBkCount &&
        ((companyBlog_ && tag_.Is("table")) || (!companyBlog_ && isHref))) {
        wantTextAlways = false;
        parseState_ = companyBlog_ ? kBkEntries : 0;
    }
    if (companyBlog_) {
        const QString marker = QStringLiteral("/companymodule/weblog_viewEntry.do?id=");
        if (totalCount_ == 0 && tag_.Is("h2") && name == QLatin1String("class") &&
            vsp::Has(attrValue, "h2002")) {
            parseState_ = kBkCount;
            wantTextAlways = true;
        } else if (tag_.Is("div") && name == QLatin1String("id") &&
                   vsp::Is(attrValue, "content_body")) {
            parseState_ = kBkEntries;
        } else if (parseState_ == kBkEntries && isHref && vsp::Has(attrValue, marker)) {
            TVeyCBAPostInfoRec post;
            post.PostId =
                attrValue.mid(attrValue.indexOf(marker, 0, Qt::CaseInsensitive) + marker.size());
            post.Link = root_ + attrValue;
            post.DateCreated = 0;
            posts_.append(post);
            parseState_ = kBkEntryTitle;
            wantText = true;
        } else if (tag_.Is("div") && name == QLatin1String("class") &&
                   vsp::Is(attrValue, "hackbox")) {
            parseState_ = 0;
        }
        return;
    }
    QString value;
    if (totalCount_ == 0 && tag_.Is("div") && name == QLatin1String("id") &&
        vsp::Has(attrValue, "content_body1")) {
        totalCount_ = 20;
        parseState_ = kBkCount;
        wantTextAlways = true;
    } else if (tag_.Is("input") && tag_.Completes(attrName, "name", "blog_ids", "value", value)) {
        TVeyCBAPostInfoRec post;
        post.PostId = value;
        post.DateCreated = 0;
        posts_.append(post);
        parseState_ = 0;
    } else if (posts_.isEmpty()) {
        return;
    } else if (tag_.Is("td") && name == QLatin1String("class") && vsp::Is(attrValue, "title")) {
        parseState_ = kBkTitleCell;
    } else if (parseState_ == kBkTitleCell && tag_.Is("strong") && tag_.Fire()) {
        parseState_ = kBkState;
        wantText = true;
    } else if (parseState_ == kBkTitleCell && isHref) {
        TVeyCBAPostInfoRec& post = posts_.last();
        post.Link = (post.PostStatus == 1 ? root_ : blogURLText_) + attrValue;
        parseState_ = kBkRowTitle;
        wantText = true;
    } else if (parseState_ == kBkTitleCell && tag_.Is("div") && name == QLatin1String("class") &&
               vsp::Is(attrValue, "date")) {
        parseState_ = kBkRowDate;
        wantText = true;
    }
}

void TKibBokeeClass::EditTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    QString value;
    if (tag_.Is("input")) {
        if (tag_.Completes(attrName, "name", "title", "value", value)) {
            post_.Post.Title = value;
        } else if (tag_.Completes(attrName, "name", "content", "value", value)) {
            post_.Post.Content = value;
        } else if (tag_.Completes(attrName, "name", "tags", "value", value)) {
            post_.Post.Keywords = value.trimmed().replace(u' ', u',');
        }
        return;
    }
    if (tag_.Is("textarea") && name == QLatin1String("name") && vsp::Is(attrValue, "brief")) {
        parseState_ = kBkEditBrief;
        wantText = true;
        return;
    }
    if (tag_.Is("select") && name == QLatin1String("name")) {
        const QString lower = attrValue.toLower();
        select_ = 0;
        if (lower == (companyBlog_ ? QLatin1String("typeid") : QLatin1String("columnname")))
            select_ = kBkCategorySelect;
        else if (lower == QLatin1String("commentable"))
            select_ = kBkCommentSelect;
        else if (!companyBlog_ && lower == QLatin1String("visibility"))
            select_ = kBkVisibilitySelect;
        else if (!companyBlog_ && lower == QLatin1String("displaycontrol"))
            select_ = kBkDisplaySelect;
        optionValue_.clear();
        return;
    }
    if (!tag_.Is("option") || select_ == 0)
        return;
    if (name == QLatin1String("value")) {
        optionValue_ = attrValue;
        if (select_ == kBkCategorySelect && parseState_ != kBkOptionName)
            post_.Post.FirstCategoryId = attrValue;
        return;
    }
    if (name != QLatin1String("selected"))
        return;
    switch (select_) {
        case kBkCategorySelect:
            parseState_ = kBkOptionName;
            wantText = true;
            break;
        case kBkCommentSelect:
            post_.Post.AllowComments = optionValue_ == QLatin1String("1") ? 1 : 2;
            break;
        case kBkVisibilitySelect:
            SetValue(1, optionValue_);
            break;
        case kBkDisplaySelect:
            SetValue(2, optionValue_);
            break;
        default:
            break;
    }
}

void TKibBokeeClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                               QString& attrValue, bool& wantText, bool& wantTextAlways, bool&) {
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kBkBlogs:
            BlogsTag(attrName, attrValue, wantText);
            return;
        case kBkCategories:
        case kBkCategoriesAgain:
            CategoriesTag(attrName, attrValue, wantText);
            return;
        case kBkList:
            ListTag(attrName, attrValue, wantText, wantTextAlways);
            return;
        case kBkEdit:
            EditTag(attrName, attrValue, wantText);
            return;
        default:
            return;
    }
}

void TKibBokeeClass::ListText(const QString& text) {
    if (parseState_ == kBkCount) {
        if (!text.contains(BkText("篇文章")))
            return;
        bool ok = false;
        const QString number =
            companyBlog_ ? TJebLibUtils::GetBetween(text, BkText("有"), BkText("篇文章"), true)
                         : text.left(text.indexOf(BkText("篇文章")));
        const int32_t total = number.trimmed().toInt(&ok);
        totalCount_ = ok ? total : 10;
        return;
    }
    if (posts_.isEmpty())
        return;
    TVeyCBAPostInfoRec& post = posts_.last();
    switch (parseState_) {
        case kBkEntryTitle:
            post.Title = text.trimmed();
            parseState_ = kBkEntries;
            return;
        case kBkState:
            if (text.contains(BkText("草稿")))
                post.PostStatus = 1;
            else if (text.contains(BkText("私密")))
                post.PostStatus = 2;
            parseState_ = kBkTitleCell;
            return;
        case kBkRowTitle:
            post.Title = text.trimmed();
            parseState_ = kBkTitleCell;
            return;
        case kBkRowDate:
            post.DateCreated = ParseListDate(text);
            parseState_ = kBkTitleCell;
            return;
        default:
            return;
    }
}

void TKibBokeeClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    switch (parseMode_) {
        case kBkBlogs:
            if (parseState_ == kBkCompanyName) {
                items_[1].BlogName = text.trimmed();
                parseState_ = 0;
            }
            return;
        case kBkCategories:
        case kBkCategoriesAgain:
            if (companyBlog_ && parseState_ == kBkCategoryList) {
                const QString nbsp = QStringLiteral("&nbsp;");
                const QString hard = QString(QChar(0xA0));
                if (!text.contains(nbsp + nbsp + nbsp) && !text.contains(hard + hard + hard))
                    return;
                TVeyCBAGetCategoriesItemResultRec item;
                item.Name = QString(text)
                                .replace(nbsp, QStringLiteral(" "))
                                .replace(hard, QStringLiteral(" "))
                                .trimmed();
                categories_.Categories.append(item);
            } else if (!companyBlog_ && parseState_ == kBkCategoryName &&
                       !categories_.Categories.isEmpty()) {
                TVeyCBAGetCategoriesItemResultRec& item = categories_.Categories.last();
                item.Name = text.trimmed();
                item.URL = TJebFormBody()
                               .Add("columnName", item.Name)
                               .AppendTo(categories_.Text +
                                         QStringLiteral("/bloggermodule/blog_listcolumn.do"));
                parseState_ = 0;
            }
            return;
        case kBkList:
            ListText(text);
            return;
        case kBkEdit:
            if (parseState_ == kBkEditBrief) {
                post_.Post.Excerpt = text;
                parseState_ = 0;
            } else if (parseState_ == kBkOptionName) {
                post_.Post.FirstCategory = QString(text).remove(u'\t').remove(u'\r').remove(u'\n');
                parseState_ = 0;
                select_ = 0;
            }
            return;
        default:
            return;
    }
}

constexpr int32_t kBokeeHostIds[] = {8006, 8007};
constexpr TProviderHostDefault kBokeeHosts[] = {
    {VeyProviderRole::BokeeHost, "http://www.bokee.net"},
};

VEY_SITE_PROVIDER(TKibBokeeClass, .HostIds = kBokeeHostIds, .Hosts = kBokeeHosts);

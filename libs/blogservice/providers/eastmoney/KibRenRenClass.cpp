/*
 * Drives a blog on the RenRen site over HTTP: logs in, lists, reads, writes and deletes posts and
 * drafts, adds categories and uploads pictures. Operations log in first; that fills blogIdText_
 * and token_ from the member page, and link checks and later posts depend on them. Pages are read
 * either by cutting text between markers or by the tag parser, whose callbacks collect into
 * posts_, post_ and blacklistPairs_. The shared parseMode_ steers those callbacks, the address of
 * the code picture and the judging of coded answers, so it must be set before each such step.
 */
#include "KibRenRenClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"
#include "VeyEastMoneyAlibabaRenRenHosts.h"
#include "VeyPictureUpload.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

// Values of parseMode_. The tag callbacks act only in kRrPostList, kRrDraftList and kRrEditForm;
// the code modes choose the picture address and how an answer is judged.
constexpr uint8_t kRrLoginCode = 1, kRrBlogs = 2, kRrPostList = 4, kRrEditForm = 5, kRrEditCode = 7,
                  kRrDeleteCode = 8, kRrDraftList = 11, kRrCategoriesAgain = 14;
// Values of textFor_: which field the next piece of text belongs to. Zero means that the text is
// dropped.
constexpr int32_t kRrTextPager = 1, kRrTextDate = 2, kRrTextTitle = 3, kRrTextContent = 4,
                  kRrTextCategory = 5;
// Compared with LastCode() after posts sent with redirect handling off, where the redirect itself
// is the sign of success.
constexpr uint8_t kRrRedirected = 9;
// Serves twice: it is searched for in the answer to an edit, and it is the failure message for a
// wrong code on both edits and deletions.
const QString kRrWrongCode = QStringLiteral("你输入的验证码错误");

// Returns the text between start and end and moves rest past it, so a chain of calls walks forward
// through the page. When both the part and the remainder come back empty, rest is left where it
// was, and one absent marker does not use up the text for the calls that follow.
QString RrNext(QString& rest, const QString& start, const QString& end) {
    QString after;
    const QString part = TJebLibUtils::GetBetweenAndRest(rest, start, end, after, false);
    if (!part.isEmpty() || !after.isEmpty())
        rest = after;
    return part;
}

// "id=555" gives "555", while text without the marker comes back unchanged, so applying this to an
// id that is already bare is harmless.
QString RrAfterId(const QString& id) {
    const qsizetype at = id.indexOf(QLatin1String("id="));
    return at < 0 ? id : id.mid(at + 3);
}

// The "url" of an answer, its slashes unescaped.
QString RrAnswerUrl(const QString& answer) {
    // An answer holding "url":"\/blog\/555\/9?x" gives /blog/555/9?x, a path without a host;
    // callers put blog_ in front of it.
    return TJebLibUtils::GetBetween(answer, QStringLiteral("\"url\":\""), QStringLiteral("\""),
                                    false)
        .replace(QLatin1String("\\/"), QLatin1String("/"));
}

// Hidden values cut from an edit page and sent back with the next post. Id stays empty when
// RrReadForm gets no marker for it.
struct TRrForm {
    QString Token, Token2, PostFormId, Id, IsVip, VipEm;
};

// The post form's fields the new and the edit forms share, in their order.
void RrAddPostHead(TJebFormBody& fields, const TVeyCBAPostInfoRec& post, const QString& category,
                   const QString& blogControl) {
    // Title and content are what the user typed and go through the default escaping. The category
    // id and the control value are passed as Raw, so only plain tokens may be handed in here.
    fields.Add("title", post.Title)
        .Add("body", post.Content)
        .Add("categoryId", category, TJebFormEscape::Raw)
        .Add("blogControl", blogControl, TJebFormEscape::Raw);
}

// Follows RrAddPostHead; EditPost puts the blacklist pairs between the two, which is why they are
// separate helpers. Field names are sent exactly as written, "passwordProtedted" included, so
// changing the spelling changes the request.
void RrAddProtection(TJebFormBody& fields, const TVeyCBAPostInfoRec& post,
                     const QString& protectedFlag, const QString& editControl,
                     const TRrForm& form) {
    fields.Add("passwordProtedted", protectedFlag, TJebFormEscape::Raw)
        .Add("passWord", post.PostPassword)
        .Add("editBlogControl", editControl, TJebFormEscape::Raw)
        .Add("postFormId", form.PostFormId, TJebFormEscape::Raw);
}

// The page's tokens go twice, as its own script sends them.
TJebFormBody& RrAddTail(TJebFormBody& fields, const TRrForm& form,
                        const std::optional<QString>& blogId = std::nullopt) {
    constexpr TJebFormEscape site = TJebFormEscape::Raw;
    fields.Add("isVip", form.IsVip, site)
        .Add("jf_vip_em", form.VipEm, site)
        .Add("blackListChang", "false")
        .Add("relativeListChange", "false");
    // Only EditPost passes an id; a new post has none yet, and the field is then left out
    // altogether rather than sent empty.
    if (blogId)
        fields.Add("blogId", *blogId, site);
    for (int i = 0; i < 2; ++i)
        fields.Add("requestToken", form.Token, site).Add("_rtk", form.Token2, site);
    return fields;
}

// The lookups share one moving rest, so their order must follow the order of the fields on the
// page: a field standing before one already found would be missed. The id is marked differently on
// the new and the edit page, hence the parameter; DeletePost passes null because it sends only the
// tokens.
TRrForm RrReadForm(const QString& page, const char* idMarker) {
    QString rest = page;
    TRrForm form;
    const QString quote = QStringLiteral("\"");
    form.Token = RrNext(rest, QStringLiteral("get_check:'"), QStringLiteral("'"));
    form.Token2 = RrNext(rest, QStringLiteral("get_check_x:'"), QStringLiteral("'"));
    form.PostFormId = RrNext(rest, QStringLiteral("id=\"postFormId\" value=\""), quote);
    if (idMarker)
        form.Id = RrNext(rest, QString::fromLatin1(idMarker), quote);
    form.IsVip = RrNext(rest, QStringLiteral("id=\"isVip\" value=\""), quote);
    form.VipEm = RrNext(rest, QStringLiteral("id=\"jf_vip_em\" value=\""), quote);
    return form;
}

}  // namespace

TKibRenRenClass::TKibRenRenClass() {
    providerId_ = Id;
    main_ = ProviderHost(VeyProviderRole::RenRenMain);
    guide_ = ProviderHost(VeyProviderRole::RenRenGuide);
    blog_ = ProviderHost(VeyProviderRole::RenRenBlog);
    captcha_ = ProviderHost(VeyProviderRole::RenRenCaptcha);
    upload_ = ProviderHost(VeyProviderRole::RenRenUpload);
    static_ = ProviderHost(VeyProviderRole::RenRenStatic);
    domain_ = ProviderHost(VeyProviderRole::RenRenDomain);
    // The content type the form posts rely on. NewMediaObject replaces it for its upload and must
    // put it back.
    Caller().SetContentType(vsp::kFormType);
    SetParserCharset(3);
}

void TKibRenRenClass::SetCommonHeaders(const QString& accept, const QString& referer) {
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, referer, true, accept);
}

// Tells posts from drafts by the address. With blogIdText_ "555", a link holding /blog/555/9 is
// published, while a draft's /blog/0/9/editDraft is not. It needs the id that Login fills in; the
// empty check matters because contains() is true for an empty string, which would make each link
// look published.
bool TKibRenRenClass::IsPublished(const QString& link) const {
    return !blogIdText_.isEmpty() && link.contains(blogIdText_);
}

// The address depends on state set beforehand: parseMode_ in each case, codeFormId_ for an edit
// and codePostId_ for a deletion. The random number is appended straight to the time in seconds,
// so 1700000000 and 42 give rnd=170000000042. In other modes the address is emptied.
void TKibRenRenClass::GetVerifyCodeURL(QString& url) {
    const QString now = QString::number(QDateTimeFromDateTime(NowValue()).toSecsSinceEpoch());
    switch (parseMode_) {
        case kRrLoginCode:
            url = captcha_ + QStringLiteral("/getcode.do?t=login&rnd=") + RandomFloatText();
            return;
        case kRrEditCode:
            url = captcha_ + QStringLiteral("/getcode.do?t=blogInfo%1&rnd=%2%3")
                                 .arg(codeFormId_, now)
                                 .arg(RandomNumber(999));
            return;
        case kRrDeleteCode:
            url = captcha_ + QStringLiteral("/getcode.do?t=blogDelInfo%1&rnd=%2%3")
                                 .arg(codePostId_, now)
                                 .arg(RandomNumber(999));
            return;
        default:
            url.clear();
    }
}

// False means there is no code to send, either because the request failed or because the code came
// back empty; callers then leave their loop. The kind is taken from parseMode_, 3 for a deletion
// and 2 otherwise, so the mode has to be set first.
bool TKibRenRenClass::AskCode(QString& code) {
    TVeyVerifyCodeInfoRec info;
    info.VerifyKind = parseMode_ == kRrDeleteCode ? 3 : 2;
    if (!RequestVerifyCode(QString(), info))
        return false;
    code = info.VerifyCode;
    return !code.isEmpty();
}

// True means that the code was wrong and the caller should ask again. The sign of it differs by
// mode: an edit answers with the wrong-code sentence, a deletion with text containing "false".
// Otherwise the status is reset, which removes the failure an earlier wrong try left behind;
// without that, EditPost would see Succeeded() as false after a correct second code. A false
// result says nothing about whether the operation worked, so callers still examine the answer.
bool TKibRenRenClass::CheckCodeAnswer(const QString& answer) {
    const bool wrong = parseMode_ == kRrEditCode     ? answer.contains(kRrWrongCode)
                       : parseMode_ == kRrDeleteCode ? answer.contains(QLatin1String("false"))
                                                     : false;
    if (wrong) {
        SiteFailure(kRrWrongCode);
        return true;
    }
    SetStatusNow(TVeyExecutionStatusRec{});
    return false;
}

TDateTime TKibRenRenClass::ParseListDate(const QString& text) {
    // Matches text such as "2012-03-05 14:07", without seconds. The pattern is anchored at both
    // ends, so words around the date prevent a match.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})\\s+(\\d{2}):(\\d+)$"));
    return WhenValidOrNow(vsp::MatchDateFields(text, form));
}

// ------------------------------------------------------------------ log-in

QString TKibRenRenClass::LoginForm(const TVeyCBACustomHostInfoRec& host, bool withPassword,
                                   const std::optional<QString>& code) const {
    // Encoded, so that "+", "&" or "=" in a name or password reach the site as typed.
    TJebFormBody form;
    // Builds both log-in requests. The captcha question goes out with an empty password, so the
    // real one is sent only with the log-in itself.
    form.Add("email", host.UserName.trimmed())
        .Add("password", withPassword ? host.Password : QString());
    // An empty code and no code differ: QString() sends an empty "icode" field, as the captcha
    // question does, while nullopt leaves the field out.
    if (code)
        form.Add("icode", *code);
    return form.Add("origURL", main_ + QStringLiteral("/home"))
        .Add("domain", domain_, TJebFormEscape::Raw)
        .Add("key_id", "1")
        .Encoded();
}

// Loads the member page and takes the user id, the blog address and the request token from it. An
// id on the page is the proof of a working session; without one the method fails. lastAnswer
// serves only to explain that failure: a frozen account or a demanded password change gets its own
// message, otherwise the answer is reported, or the page when there is no answer.
bool TKibRenRenClass::ReadMember(const QString& lastAnswer) {
    QByteArray bytes;
    if (!HttpGetText(guide_ + QStringLiteral("/guide"), bytes))
        return false;
    const QString page = QString::fromUtf8(bytes);
    blogIdText_ =
        RrAfterId(TextBetween(page, QStringLiteral("XN.user.id = '"), QStringLiteral("'"), false));
    blogURLText_ = blog_ + QStringLiteral("/blog/") + blogIdText_;
    token_ = TextBetween(page, QStringLiteral("get_check:'"), QStringLiteral("'"), false);
    if (!blogIdText_.isEmpty())
        return true;
    if (lastAnswer.contains(QStringLiteral("解除冻结")) ||
        lastAnswer.contains(QStringLiteral("某种原因需要解锁才能登录")))
        SiteFailure(QStringLiteral("您的账户现在被冻结或者需要解锁，请先在网上解除冻结或者解锁！"));
    else if (lastAnswer.contains(QStringLiteral("修改密码 帐号更安全")))
        SiteFailure(QStringLiteral("您的账户需要在网上修改密码！"));
    else
        SiteFailure(lastAnswer.isEmpty() ? page : lastAnswer);
    return false;
}

// Tries the stored session first and, if it is taken up, only rereads the member page. Otherwise
// it asks whether a code is needed and then posts the name and password. The code branch leaves
// parseMode_ at kRrLoginCode, so a method that parses a page or asks for a code must set its own
// mode after calling this.
bool TKibRenRenClass::Login(const TVeyCBACustomHostInfoRec& host) {
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()))
        return ReadMember(QString());
    SetCommonHeaders(QStringLiteral("*/*"), main_ + QStringLiteral("/SysHome.do"));
    QByteArray bytes;
    if (!HttpPostText(main_ + QStringLiteral("/ajax/ShowCaptcha"),
                      LoginForm(host, false, QString()), false, bytes))
        return false;
    QString answer = QString::fromUtf8(bytes);
    // The answer "0" lets the log-in go out without a code; any other answer leads to the code
    // loop below.
    if (answer == QLatin1String("0")) {
        SetCommonHeaders(vsp::kBrowserAccept, main_ + QStringLiteral("/SysHome.do"));
        if (!HttpPostText(main_ + QStringLiteral("/ajaxLogin/login"),
                          LoginForm(host, true, std::nullopt), false, bytes))
            return false;
        answer = QString::fromUtf8(bytes);
    } else {
        parseMode_ = kRrLoginCode;
        // Each round asks for a new code and posts the whole form again. The loop goes on only
        // while the site says that a code must be entered; other refusals, such as a wrong
        // password, leave it and are sorted out below.
        do {
            TVeyVerifyCodeInfoRec info;
            info.VerifyKind = 1;
            if (!RequestVerifyCode(QString(), info))
                return false;
            SetCommonHeaders(QStringLiteral("*/*"), main_ + QStringLiteral("/SysHome.do"));
            if (!HttpPostText(main_ + QStringLiteral("/ajaxLogin/login"),
                              LoginForm(host, true, info.VerifyCode), false, bytes))
                return false;
            answer = QString::fromUtf8(bytes);
        } while (answer.contains(QStringLiteral("您需要输入验证码")));
    }
    // Success is recognised by this mark alone. On a refusal the id is cleared, so that
    // IsPublished does not judge links by the blog of an earlier log-in.
    if (!answer.contains(QLatin1String("\"code\":true"))) {
        blogIdText_.clear();
        if (answer.contains(QStringLiteral("解除冻结")) ||
            answer.contains(QStringLiteral("某种原因需要解锁才能登录")))
            SiteFailure(
                QStringLiteral("您的账户现在被冻结或者需要解锁，请先在网上解除冻结或者解锁！"));
        else if (answer.contains(QStringLiteral("修改密码 帐号更安全")))
            SiteFailure(QStringLiteral("您的账户需要在网上修改密码！"));
        else
            SiteFailure(answer);
        return false;
    }
    // The log-in counts as done only once the member id has been read; SetLoginState is not
    // reached when the site accepts the password but the member page shows no id.
    if (!ReadMember(answer))
        return false;
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibRenRenClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                    TVeyCBAGetUsersBlogsResultRec& result) {
    parseMode_ = kRrBlogs;
    if (!Login(host))
        return;
    result.Text1 = host.UserName;
    result.Text2 = static_ + QStringLiteral("/favicon-rr.ico?ver=2");
    AnswerOneBlog(result, blogIdText_, QStringLiteral("日志"), blogURLText_);
    (void)CheckBlogID(blogIdText_);
}

void TKibRenRenClass::ReadCategories(TVeyCBAGetCategoriesResultRec& result) {
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/blog/0/categoryList"), bytes))
        return;
    result.Text = blogURLText_;
    const QString marker = blog_ + QStringLiteral("/blog/0?categoryId=");
    QString rest = QString::fromUtf8(bytes);
    // Walks the page from one category link to the next. A link ending in categoryId=12">Travel<
    // gives id "12" and name "Travel": the id runs up to the closing quote and the name lies
    // between the next angle brackets. An empty id or "0" ends the walk.
    while (true) {
        const qsizetype at = rest.indexOf(marker);
        if (at < 0)
            break;
        rest = rest.mid(at + marker.size());
        const QString id = rest.left(rest.indexOf(QLatin1Char('"')));
        if (id.isEmpty() || id == QLatin1String("0"))
            break;
        TVeyCBAGetCategoriesItemResultRec item;
        item.CategoryId = id;
        item.Name = TextBetween(rest, QStringLiteral(">"), QStringLiteral("<"), false);
        item.URL = blog_ + QStringLiteral("/blog/0?categoryId=") + id;
        result.Categories.append(item);
        rest = rest.mid(10);
    }
}

void TKibRenRenClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAGetCategoriesInfoRec& request,
                                    TVeyCBAGetCategoriesResultRec& result) {
    // In kRrCategoriesAgain the session is taken as open, and the log-in is skipped along with the
    // mode change.
    if (parseMode_ != kRrCategoriesAgain) {
        parseMode_ = 3;
        if (!Login(host))
            return;
    }
    SetCommonHeaders(vsp::kBrowserAccept,
                     guide_ + QStringLiteral("/guide#//blog/blog/") + request.BlogId);
    ReadCategories(result);
}

bool TKibRenRenClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                    TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    // Puts parseMode_ back on each way out, since the mode is changed below and several returns
    // follow.
    const TParseModeKept back{parseMode_, parseMode_};
    const QString name = details.first().Name;
    SetCommonHeaders(vsp::kBrowserAccept, blog_ + QStringLiteral("/blog/0/categoryList"));
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray bytes;
    // The site answers an added category with a redirect. Following it would hide that sign, so
    // handling is off for this one post and must come on again before the next request.
    Caller().SetHandleRedirects(false);
    (void)HttpPostText(
        blog_ + QStringLiteral("/blog/0/newCategory"),
        TJebFormBody().Add("name", name).Add("requestToken", token_, TJebFormEscape::Raw).Encoded(),
        false, bytes);
    Caller().SetHandleRedirects(true);
    const QString answer = QString::fromUtf8(bytes);
    // Two outcomes count as success: the redirect, or a normal answer saying that the name already
    // exists. In the second case the existing category is looked up and returned, so adding a name
    // twice does no harm.
    if (LastCode() != kRrRedirected &&
        !(Succeeded() && answer.contains(QStringLiteral("该名字已经存在")))) {
        if (Succeeded())
            SiteFailure(answer);
        return false;
    }
    // Drops the status left by the redirect, so that the Succeeded() check below speaks only of
    // loading the list.
    SetStatusNow(TVeyExecutionStatusRec{});
    parseMode_ = kRrCategoriesAgain;
    TVeyCBAGetCategoriesResultRec list;
    ReadCategories(list);
    if (!Succeeded())
        return false;
    // The new id is found by name in the reloaded list. Going from the end picks the last of equal
    // names: with A=3, B=5, A=9, a search for A returns 9.
    for (qsizetype i = list.Categories.size() - 1; i >= 0; --i)
        if (list.Categories[i].Name == name) {
            items = {list.Categories[i]};
            return true;
        }
    SiteFailure(answer);
    return false;
}

// Adds the drafts to posts_ without clearing it. GetRecentPosts depends on this to place drafts
// after the published posts, while NewPost clears the list first. True means that the page was
// loaded, even if it held no drafts.
bool TKibRenRenClass::ReadDrafts() {
    parseMode_ = kRrDraftList;
    inEntry_ = false;
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/blog/0/drafts?__view=async-html"), bytes))
        return false;
    ParseHTMLText(QString::fromUtf8(bytes));
    return true;
}

void TKibRenRenClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetRecentPostsInfoRec& request,
                                     TVeyCBAGetRecentPostsResultRec& result) {
    // Must be zero before the first page is parsed, because ListTag looks for the pager only while
    // no total is known.
    total_ = 0;
    Progress(0);
    if (!Login(host))
        return;
    parseMode_ = kRrPostList;
    Progress(10);
    QByteArray bytes;
    if (!HttpGetText(guide_ + QStringLiteral("/guide"), bytes))
        return;
    // ListTag accepts only links that contain blogIdText_, so the requested blog has to be in
    // place before the first page is parsed.
    if (!request.BlogId.isEmpty())
        blogIdText_ = request.BlogId;
    posts_.clear();
    const int32_t wanted = request.Count;
    const auto readPage = [this](int32_t page) {
        SetCommonHeaders(QStringLiteral("*/*"), blog_ + QStringLiteral("/ajaxproxy.htm"));
        QByteArray text;
        if (!HttpGetText(blog_ + QStringLiteral("/blog/0?curpage=%1&__view=async-html").arg(page),
                         text))
            return false;
        // Clears flags a previous page may have left set, so that its unfinished entry or pager
        // does not claim tags of this page.
        inEntry_ = inPager_ = false;
        ParseHTMLText(QString::fromUtf8(text));
        return true;
    };
    bool done = !readPage(0);
    if (!done && posts_.size() >= wanted) {
        posts_ = posts_.mid(0, wanted);
        total_ = 0;
        done = true;
    }
    Progress(20);
    for (int32_t page = 1; !done && posts_.size() < total_ && posts_.size() < wanted; ++page) {
        if (!readPage(page))
            break;
        // Runs upward from 20 as the posts approach the total: 20 posts of 40 give 20 * 80 / 40 +
        // 20 = 60.
        Progress(int32_t(posts_.size()) * 80 / std::max(total_, 1) + 20);
    }
    posts_ = posts_.mid(0, wanted);
    // Drafts only fill the places that published posts leave free. With 20 wanted, 15 published
    // and 8 drafts, the first 5 drafts are kept. After a failed page they are not asked for.
    if (Succeeded() && posts_.size() < wanted) {
        Caller().SetReferer(guide_ + QStringLiteral("/guide"));
        if (ReadDrafts())
            posts_ = posts_.mid(0, wanted);
    }
    Progress(100);
    result.Posts = posts_;
}

void TKibRenRenClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBAGetPostInfoRec& request,
                              TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    StartPost(request);
    // A published post is opened through its id, whereas a draft's own address already is its edit
    // page. The status set here is provisional: EditFormTag turns 0 into 2 when the form's checked
    // control is -1, and leaves a draft at 1.
    const bool published = IsPublished(request.Permalink);
    post_.Post.PostStatus = published ? 0 : 1;
    const QString page = published
                             ? blog_ + QStringLiteral("/blog/0/%1/editBlog").arg(request.PostId)
                             : request.Permalink;
    QByteArray bytes;
    if (!HttpGetText(page, bytes))
        return;
    // Set after Login, which may have changed the mode. The flags and both lists are emptied too,
    // since the parser object is reused and would otherwise mix in fields of an earlier form.
    parseMode_ = kRrEditForm;
    inCategorySelect_ = inBlacklist_ = false;
    blacklist_.clear();
    blacklistPairs_.clear();
    ParseHTMLText(QString::fromUtf8(bytes));
    // Packs the values gathered during the parse, among them the control stored by SetValue(1).
    // EditPost unpacks the text again to keep the post's visibility, so callers should hand it
    // back unchanged.
    post_.Post.ExtraText = GetValuesText();
    result = post_;
}

namespace {

// Returns the password flag and, for a post with a password, overwrites blogControl with "4".
// Callers therefore run it after choosing the control from the post's status: a password wins over
// "99" or "-1". Without a password the control stays as it is, and the flag is empty or "0" as the
// caller asks.
QString RrPasswordPart(const TVeyCBAPostInfoRec& post, QString& blogControl, bool emptyWhenNone) {
    if (!post.PostPassword.isEmpty()) {
        blogControl = QStringLiteral("4");
        return QStringLiteral("1");
    }
    return emptyWhenNone ? QString() : QStringLiteral("0");
}

}  // namespace

void TKibRenRenClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBANewPostInfoRec& request,
                              TVeyCBANewPostResultRec& result) {
    if (!Login(host))
        return;
    const QString add = blog_ + QStringLiteral("/blog/0/addBlog");
    Caller().SetReferer(add);
    QByteArray bytes;
    if (!HttpGetText(add, bytes))
        return;
    // The tokens and form ids must come from a freshly loaded page, as they are sent back with the
    // post.
    const TRrForm form = RrReadForm(QString::fromUtf8(bytes), "id=\"id\" value=\"");
    TVeyCBAPostInfoRec post = request.Post;
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    (void)EnsureNewCategory(post, result.Categories);
    const QString category =
        post.FirstCategoryId.isEmpty() ? QStringLiteral("0") : post.FirstCategoryId;
    QString target = blog_ + QStringLiteral("/NewEntry.do");
    QString blogControl, editControl, optype;
    const uint8_t state = request.PostStatus;
    // The status decides the control values and the target: 0 sends "99" in both control fields, 1
    // saves a draft through its own address, and 2 sends "-1" with an empty edit control.
    if (state == 0) {
        blogControl = editControl = QStringLiteral("99");
    } else if (state == 1) {
        optype = QStringLiteral("saveDraft");
        target = blog_ + QStringLiteral("/NewDraft.do");
    } else if (state == 2) {
        blogControl = QStringLiteral("-1");
    }
    const QString protectedFlag = RrPasswordPart(post, blogControl, state == 0);
    TJebFormBody fields;
    RrAddPostHead(fields, post, category, blogControl);
    RrAddProtection(fields, post, protectedFlag, editControl, form);
    fields.Add("newLetterId", "0")
        .Add("blog_pic_id", QString())
        .Add("pic_path", QString())
        .Add("activity", QString())
        .Add("id", form.Id, TJebFormEscape::Raw)
        .Add("relative_optype", optype);
    const QString body = RrAddTail(fields, form).Encoded();
    SetCommonHeaders(vsp::kBrowserAccept, add);
    const bool posted = HttpPostText(target, body, false, bytes);
    const QString answer = QString::fromUtf8(bytes);
    // A saved draft's id is not taken from the answer, so the draft list is read and searched by
    // title. Exactly one match gives id and link. None, or two with the same title, leaves both
    // empty and sets a message instead of risking another draft's id.
    if (posted && state == 1 && answer.contains(QLatin1String("drafts"))) {
        posts_.clear();
        if (ReadDrafts()) {
            // A title met twice names no draft for sure.
            int found = 0;
            for (const TVeyCBAPostInfoRec& entry : posts_)
                if (entry.Title == request.Post.Title && ++found == 1) {
                    result.PostId = entry.PostId;
                    result.Permalink = entry.Link;
                }
            if (found != 1) {
                result.PostId.clear();
                result.Permalink.clear();
                SetStatusNow(
                    {true, 0, QString(),
                     QStringLiteral("The draft was saved; its id on the site is unknown.")});
            }
        }
        posts_.clear();
        return;
    }
    // With blogIdText_ "555" and the path /blog/555/9?x, the post id is what stands between "555/"
    // and "?", here "9".
    if (posted && answer.contains(QLatin1String("\"code\":0"))) {
        blogIdText_ = RrAfterId(blogIdText_);
        result.Permalink = blog_ + RrAnswerUrl(answer);
        result.PostId = TextBetween(result.Permalink, blogIdText_ + QLatin1Char('/'),
                                    QStringLiteral("?"), false);
    }
    // Catches whatever produced no id, including a failed post or an answer without the success
    // mark, so a result never carries a link without an id.
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        SiteFailure(answer);
    }
}

void TKibRenRenClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAEditPostInfoRec& request,
                               TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (!Login(host))
        return;
    const bool published = IsPublished(request.Post.Link);
    const uint8_t state = request.PostStatus;
    // Refused before any page is loaded, so the published post stays untouched.
    if (published && state == 1) {
        SetFailure(CodeNoDraftOfPost, QStringLiteral("EJebServerError"),
                   QStringLiteral("人人网不支持编辑文章为草稿"));
        return;
    }
    const QString page = published
                             ? blog_ + QStringLiteral("/blog/0/%1/editBlog").arg(request.PostId)
                             : request.Post.Link;
    QByteArray bytes;
    if (!HttpGetText(page, bytes))
        return;
    const QString pageText = QString::fromUtf8(bytes);
    const TRrForm form = RrReadForm(pageText, "name=\"id\" value=\"");
    // GetVerifyCodeURL builds the picture address for an edit from codeFormId_, so it must be set
    // before the code loop below.
    codeFormId_ = form.Id;
    codePostId_ = request.PostId;
    TVeyCBAPostInfoRec post = request.Post;
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    (void)EnsureNewCategory(post, result.Categories);
    const QString category =
        post.FirstCategoryId.isEmpty() ? QStringLiteral("0") : post.FirstCategoryId;
    // Unpacks what GetPost stored in ExtraText; value 1 is the visibility control the post had
    // when it was read.
    SetValuesText(post.ExtraText);
    QString blogControl = GetValue(1);
    blacklist_.clear();
    // For control "2" the form also carries blacklist inputs, which have to be sent back with the
    // edit, so the page is run through the tag parser to collect them. That parse also writes
    // post_ and value 1 and needs another mode; hence the mode is put back and the stored values
    // are unpacked a second time.
    if (blogControl == QLatin1String("2")) {
        const uint8_t mode = parseMode_;
        parseMode_ = kRrEditForm;
        inCategorySelect_ = inBlacklist_ = false;
        post_ = TVeyCBAGetPostResultRec{};
        blacklistPairs_.clear();
        ParseHTMLText(pageText);
        parseMode_ = mode;
        SetValuesText(post.ExtraText);
    }
    // Unless the status asks for a draft or "-1", the stored control is kept, and "99" is repeated
    // in the edit control. The target chosen here serves drafts only; a published post is sent to
    // its own edit page.
    QString editControl = QStringLiteral("0"), optype;
    QString target = blog_ + QStringLiteral("/blog/0/addBlog");
    if (state == 1) {
        optype = QStringLiteral("saveDraft");
        target = blog_ + QStringLiteral("/blog/%1/%2/autoSave").arg(blogIdText_, request.PostId);
    } else if (state == 2) {
        blogControl = QStringLiteral("-1");
    } else if (blogControl == QLatin1String("99")) {
        editControl = QStringLiteral("99");
    }
    const QString protectedFlag = RrPasswordPart(post, blogControl, false);
    // code: the typed code; none when empty.
    const auto body = [&](const QString& code) {
        // Built anew for each try because the typed code changes. The lambda captures by
        // reference, so control, category and password flag must be final before its first call.
        TJebFormBody fields;
        RrAddPostHead(fields, post, category, blogControl);
        // Inputs that were opened but never filled are empty optionals and are skipped.
        for (const std::optional<TJebFormPair>& pair : blacklist_)
            if (pair)
                fields.Add(pair->Name, pair->Value, pair->Escape);
        RrAddProtection(fields, post, protectedFlag, editControl, form);
        if (!code.isEmpty())
            fields.Add("blogInfoCode", code);
        fields.Add("blog_pic_id", "0")
            .Add("pic_path", QString())
            .Add("owner", blogIdText_, TJebFormEscape::Raw)
            .Add("relative_optype", optype)
            .Add("id", form.Id, TJebFormEscape::Raw);
        return RrAddTail(fields, form, request.PostId).Encoded();
    };
    QString answer;
    bool posted = false;
    if (!published) {
        SetCommonHeaders(vsp::kBrowserAccept, page);
        posted = HttpPostText(target, body(QString()), false, bytes);
        answer = QString::fromUtf8(bytes);
    } else {
        parseMode_ = kRrEditCode;
        // Repeats while the site calls the code wrong. It ends on an accepted code, a failed post,
        // a missing code or an abort by the user.
        while (!verifyCodeAborted_) {
            SetCommonHeaders(vsp::kBrowserAccept, page);
            QString code;
            if (!AskCode(code))
                break;
            SetCommonHeaders(vsp::kBrowserAccept, page);
            posted = HttpPostText(page, body(code), false, bytes);
            answer = QString::fromUtf8(bytes);
            if (!posted || !CheckCodeAnswer(answer))
                break;
        }
    }
    // posted may still be true from a round whose code was wrong, so the status is checked as well
    // before the answer is trusted to mean anything.
    if (!posted || !Succeeded())
        return;
    if (state == 1 && answer.contains(QLatin1String("drafts"))) {
        result.Done = true;
        result.PostId = request.PostId;
        result.Permalink = target;
        return;
    }
    if (answer.contains(QLatin1String("\"code\":0"))) {
        result.Permalink = blog_ + RrAnswerUrl(answer);
        // Takes the last path part before the question mark: /blog/555/9?x gives "9". An address
        // without a question mark leaves the id empty and is reported as a failure below.
        const qsizetype question = result.Permalink.lastIndexOf(QLatin1Char('?'));
        if (question >= 0) {
            const qsizetype slash = result.Permalink.lastIndexOf(QLatin1Char('/'), question);
            result.PostId = result.Permalink.mid(slash + 1, question - slash - 1);
        }
    }
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        SiteFailure(answer);
        return;
    }
    result.Done = true;
}

bool TKibRenRenClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    // A draft's stored address is its draft page; without an address, a post
    // not published is a draft.
    const bool published = request.ExtraText.isEmpty()
                               ? request.Publish != 0
                               : !request.ExtraText.contains(QLatin1String("editDraft"));
    const QString page = published
                             ? blog_ + QStringLiteral("/blog/0/%1/editBlog").arg(request.PostId)
                             : blog_ + QStringLiteral("/blog/0/%1/editDraft").arg(request.PostId);
    QByteArray bytes;
    if (!HttpGetText(page, bytes))
        return false;
    // Only the two tokens are needed to delete, so no id marker is given.
    const TRrForm form = RrReadForm(QString::fromUtf8(bytes), nullptr);
    if (published) {
        // This mode selects the deletion's picture address, the code kind 3 and the "false" test
        // in CheckCodeAnswer; the post id set next is part of that address.
        parseMode_ = kRrDeleteCode;
        codePostId_ = request.PostId;
        while (!verifyCodeAborted_) {
            SetCommonHeaders(vsp::kBrowserAccept, blog_ + QStringLiteral("/ajaxproxy.htm"));
            QString code;
            if (!AskCode(code))
                return false;
            SetCommonHeaders(vsp::kBrowserAccept, blog_ + QStringLiteral("/ajaxproxy.htm"));
            if (!HttpPostText(
                    TJebFormBody()
                        .Add("basicInfoValidateCode", code)
                        .AppendTo(blog_ + QStringLiteral("/blog/0/%1/delete").arg(request.PostId)),
                    TJebFormBody(65001, TJebFormEscape::Raw)
                        .Add("requestToken", form.Token)
                        .Add("_rtk", form.Token2)
                        .Encoded(),
                    false, bytes))
                return false;
            const QString answer = QString::fromUtf8(bytes);
            // Only the exact answer "true" counts as deleted. An answer containing "false" is
            // taken as a wrong code and asks again.
            if (answer == QLatin1String("true"))
                return true;
            if (CheckCodeAnswer(answer))
                continue;
            // Neither yes nor no is no deletion.
            SiteFailure(answer);
            return false;
        }
        return false;
    }
    SetCommonHeaders(vsp::kBrowserAccept, guide_ + QStringLiteral("/guide"));
    // Emptied so that an address left from an earlier request cannot pass the "drafts" test below.
    lastURL_.clear();
    Caller().SetHandleRedirects(false);
    (void)HttpPostText(blog_ + QStringLiteral("/blog/0/deleteDrafts"),
                       TJebFormBody(65001, TJebFormEscape::Raw)
                           .Add("delDraft", request.PostId)
                           .Add("_rtk", form.Token2)
                           .Encoded(),
                       false, bytes);
    Caller().SetHandleRedirects(true);
    // Deleting a draft is confirmed by a redirect to the draft list. An ordinary answer is
    // therefore a failure, and so is a redirect that leads elsewhere.
    if (LastCode() != kRrRedirected) {
        if (Succeeded())
            SiteFailure(QString::fromUtf8(bytes));
        return false;
    }
    SetStatusNow(TVeyExecutionStatusRec{});
    if (lastURL_.contains(QLatin1String("drafts")))
        return true;
    SiteFailure(lastURL_);
    return false;
}

void TKibRenRenClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBANewMediaObjectInfoRec& request,
                                     TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString add = blog_ + QStringLiteral("/blog/0/addBlog");
    Caller().SetReferer(add);
    QByteArray bytes;
    if (!HttpGetText(add, bytes))
        return;
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    // Names the two members of picture, which must outlive the post because the body refers to the
    // file by pointer.
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("blog_pic_id"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("pic_path"), QString());
    body.AddFormField(QStringLiteral("tsc"), QString());
    body.AddFile(QStringLiteral("theFile"), request.Media.FileName, &file, request.Media.MimeType);
    body.Finish();
    SetCommonHeaders(vsp::kBrowserAccept, add);
    // The multipart type comes from the body itself. It is replaced by the form type right after
    // the post and before the result is checked, so a failed upload does not leave the wrong type
    // for later form posts.
    Caller().SetContentType(body.ContentType());
    const bool posted =
        HttpPostStream(upload_ + QStringLiteral("/uploadblog.do"), body, false, bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!posted)
        return;
    const QString answer = QString::fromUtf8(bytes);
    result.URL = TextBetween(answer, QStringLiteral("\"url\":\""), QStringLiteral("\""), false)
                     .remove(QLatin1Char('\\'));
    if (result.URL.isEmpty())
        SiteFailure(TJebRegExpr::DecodeUnicodeEscapes(
            TextBetween(answer, QStringLiteral("\"msg\":\""), QStringLiteral("\""), false)));
}

// ----------------------------------------------------------------- parsing

void TKibRenRenClass::ListTag(const QString& tagName, const QString& attrName,
                              const QString& attrValue, bool& wantText, bool& wantTextAlways) {
    // Called once per attribute, so a condition on the class and one on the href are met in
    // separate calls; inEntry_ and inPager_ carry the state between them.
    const bool cls = vsp::Is(attrName, "class");
    if (parseMode_ == kRrPostList) {
        if (vsp::Is(tagName, "div") && cls && total_ == 0 &&
            attrValue.contains(QLatin1String("pager-top"))) {
            inPager_ = true;
        } else if (inPager_ && vsp::Is(tagName, "ol") && cls &&
                   attrValue == QLatin1String("pagerpro")) {
            inPager_ = false;
        } else if (vsp::Is(tagName, "div") && cls && attrValue == QLatin1String("list-blog")) {
            inEntry_ = true;
        } else if (inEntry_ && vsp::Is(tagName, "a") && vsp::Is(attrName, "href")) {
            // Both sides are lowercased, so letter case in the link does not matter. For blog
            // "555", a link with /blog/555/9?fromMyBlog gives "9". The entry is closed by its
            // first link even when no id is found, so later links in it add no post.
            const QString marker =
                QUrl(blog_).host() + QStringLiteral("/blog/") + blogIdText_ + QLatin1Char('/');
            const QString id = TextBetween(attrValue.toLower(), marker.toLower(),
                                           QStringLiteral("?frommyblog"), false);
            inEntry_ = false;
            if (id.isEmpty())
                return;
            AddListedPost(id, attrValue, 0);
        } else if (vsp::Is(tagName, "span") && cls && attrValue == QLatin1String("timestamp")) {
            wantText = true;
            textFor_ = kRrTextDate;
        }
        // While the pager is open, text is requested for each tag, because the total may stand in
        // any of its pieces.
        if (inPager_) {
            wantText = wantTextAlways = true;
            textFor_ = kRrTextPager;
        }
        return;
    }
    // A title cell opens a draft entry, and the first link in it supplies both id and title:
    // /blog/0/9/editDraft gives "9", and the link's text is stored later by DoHTMLText. The post
    // is added before its text arrives, since title and date go to the last post in the list.
    if (vsp::Is(tagName, "td") && cls && attrValue == QLatin1String("title")) {
        inEntry_ = true;
    } else if (inEntry_ && vsp::Is(tagName, "a") && vsp::Is(attrName, "href")) {
        const QString id = TextBetween(attrValue, QUrl(blog_).host() + QStringLiteral("/blog/0/"),
                                       QStringLiteral("/editDraft"), false);
        inEntry_ = false;
        if (id.isEmpty())
            return;
        AddListedPost(id, attrValue, 1);
        wantText = true;
        textFor_ = kRrTextTitle;
    } else if (vsp::Is(tagName, "td") && cls && attrValue == QLatin1String("edit-time")) {
        wantText = true;
        textFor_ = kRrTextDate;
    }
}

void TKibRenRenClass::EditFormTag(const QString& tagName, const QString& attrName,
                                  const QString& attrValue, bool& wantText) {
    latch_.Take(attrName, attrValue);
    TVeyCBAPostInfoRec& post = post_.Post;
    if (vsp::Is(tagName, "div") && vsp::Is(attrName, "id") &&
        attrValue == QLatin1String("blacklist")) {
        inBlacklist_ = true;
        return;
    }
    if (vsp::Is(tagName, "input")) {
        // This input marks the end of the blacklist and is not part of it. DoHTMLTag has already
        // opened a slot for it at its first attribute, so that slot is removed again.
        if (inBlacklist_ && latch_.Id == QLatin1String("blacklist_input")) {
            inBlacklist_ = false;
            blacklistPairs_.pop_back();
            return;
        }
        // Each attribute may complete the input: what it gives is set, not added.
        if (inBlacklist_ && !blacklistPairs_.empty())
            blacklistPairs_.back() = TJebFormPair{latch_.Name, latch_.Value};
        // Null means that the value attribute has not been read yet, while an empty value is a
        // real one; testing isNull() lets an empty title through.
        if (latch_.Name == QLatin1String("title") && !latch_.Value.isNull())
            post.Title = latch_.Value;
        else if (latch_.Name == QLatin1String("password") && !latch_.Value.isNull())
            post.PostPassword = latch_.Value;
        else if (latch_.Name == QLatin1String("blogcontrol") && latch_.Checked &&
                 !latch_.Value.isNull()) {
            SetValue(1, latch_.Value);
            if (latch_.Value == QLatin1String("-1") && post.PostStatus != 1)
                post.PostStatus = 2;
        }
        return;
    }
    // The post's text is the content of the textarea, so it is only requested here and stored by
    // DoHTMLText.
    if (vsp::Is(tagName, "textarea") && vsp::Is(attrName, "name") &&
        attrValue == QLatin1String("body")) {
        wantText = true;
        textFor_ = kRrTextContent;
    } else if (vsp::Is(tagName, "select") && vsp::Is(attrName, "name")) {
        inCategorySelect_ = attrValue == QLatin1String("categoryid");
    } else if (vsp::Is(tagName, "/select")) {
        // Value and selected may come in either order; the option is taken once both are latched.
        // inCategorySelect_ keeps options of other lists out.
        inCategorySelect_ = false;
    } else if (inCategorySelect_ && vsp::Is(tagName, "option") && latch_.Selected &&
               !latch_.Value.isNull() &&
               (vsp::Is(attrName, "value") || vsp::Is(attrName, "selected"))) {
        post.FirstCategoryId = latch_.Value;
        wantText = true;
        textFor_ = kRrTextCategory;
    }
}

void TKibRenRenClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                QString& attrValue, bool& wantText, bool& wantTextAlways, bool&) {
    // Position 0 starts a new tag: the latch must forget the previous tag's attributes, and an
    // input inside the blacklist gets exactly one slot, which its attributes then fill.
    if (position == 0) {
        latch_.Reset();
        if (parseMode_ == kRrEditForm && inBlacklist_ && vsp::Is(tagName, "input"))
            blacklistPairs_.emplace_back();
    }
    switch (parseMode_) {
        case kRrPostList:
        case kRrDraftList:
            ListTag(tagName, attrName, attrValue, wantText, wantTextAlways);
            return;
        case kRrEditForm:
            EditFormTag(tagName, attrName, attrValue, wantText);
            // Copied after each attribute, so blacklist_ matches the collected pairs wherever the
            // page ends.
            blacklist_ = blacklistPairs_;
            return;
        default:
            return;
    }
}

void TKibRenRenClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    // A request for text is used up by the first piece, so later text does not overwrite the
    // field. The pager is the exception: its total may come several pieces later.
    const int32_t field = textFor_;
    if (field != kRrTextPager)
        textFor_ = 0;
    switch (field) {
        case kRrTextPager:
            // From "共35篇" in this piece the total becomes 35. If no number can be read, 10 is
            // assumed. A total other than zero also keeps ListTag from entering the pager again on
            // later pages.
            if (text.contains(QStringLiteral("当前显示"))) {
                bool ok = false;
                const int32_t total =
                    TextBetween(text, QStringLiteral("共"), QStringLiteral("篇"), false)
                        .trimmed()
                        .toInt(&ok);
                total_ = ok ? total : 10;
            }
            return;
        case kRrTextDate:
            // The date belongs to the post added last; one met before any post is ignored.
            if (!posts_.isEmpty())
                posts_.last().DateCreated = ParseListDate(text);
            return;
        case kRrTextTitle:
            if (!posts_.isEmpty())
                posts_.last().Title = text.trimmed();
            return;
        case kRrTextContent:
            // Inside a textarea the post's markup is escaped, so it is decoded to get the HTML
            // back.
            post_.Post.Content = TJebLibUtils::HTMLDecode(text);
            return;
        case kRrTextCategory:
            post_.Post.FirstCategory = text.trimmed();
            return;
        default:
            return;
    }
}

constexpr int32_t kRenRenHostIds[] = {3019};
// Default hosts for the roles the constructor asks for; a role added there needs an entry here.
// The last entry is a bare domain, sent as a field of the log-in form rather than fetched.
constexpr TProviderHostDefault kRenRenHosts[] = {
    {VeyProviderRole::RenRenMain, "http://www.renren.com"},
    {VeyProviderRole::RenRenGuide, "http://guide.renren.com"},
    {VeyProviderRole::RenRenBlog, "http://blog.renren.com"},
    {VeyProviderRole::RenRenCaptcha, "http://icode.renren.com"},
    {VeyProviderRole::RenRenUpload, "http://upload.renren.com"},
    {VeyProviderRole::RenRenStatic, "http://s.xnimg.cn"},
    {VeyProviderRole::RenRenDomain, "renren.com"},
};

VEY_SITE_PROVIDER(TKibRenRenClass, .HostIds = kRenRenHostIds, .Hosts = kRenRenHosts);

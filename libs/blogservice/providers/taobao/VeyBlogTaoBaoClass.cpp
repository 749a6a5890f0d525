/*
 * Drives the Taobao blog site the way a browser would: it logs in with form posts, fetches pages,
 * and reads data out of their markup. An operation calls Login first, then loads a page, sets
 * parseMode_, parseState_ and tag_, and hands the page to ParseHTMLText. The parser calls back
 * into DoHTMLTag and DoHTMLText, which move parseState_ along and fill blogItem_, categories_,
 * posts_ or post_ for the operation to return. Writes carry formToken_, and success is mostly
 * judged by where the site redirects (lastURL_) or by a marker in the answer. The caller object
 * keeps its headers between requests, so they are set again before most steps.
 */
#include "VeyBlogTaoBaoClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyPictureUpload.h"
#include "VeyPwdIntensity.h"
#include "VeySiteRegistration.h"
#include "VeyTaoBaoBokeeHiMopSouFunHosts.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

// Parse modes.
constexpr uint8_t kTbBlogPage = 2, kTbCategories = 3, kTbList = 4, kTbEdit = 5, kTbDrafts = 11;
// Parse states.
constexpr uint8_t kTbTitle = 1, kTbCategorySelect = 5, kTbOption = 6, kTbRelation = 7,
                  kTbArticleTitle = 8, kTbTypeSelector = 9, kTbTypeName = 10, kTbPolicy = 11,
                  kTbAccessPwd = 12, kTbIsTop = 13, kTbListDate = 14, kTbPager = 15,
                  kTbRowLink = 21, kTbRowTitle = 22;

const QString kTbAccept =
    QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
const QString kTbUserAgent = QStringLiteral(
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; zh-CN; rv:1.9.2.13) Gecko/20101203 "
    "Firefox/3.6.13 GTB7.1 ( .NET CLR 3.5.30729)");
// This marker has to match the page character for character, including the attribute order and the
// single quotes. The token is whatever follows it up to the next single quote.
const QString kTbTokenStart = QStringLiteral("name='_tb_token_' type='hidden' value='");

QString TbText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Percent-encodes the UTF-8 form of the text, so ":" becomes "%3A" and "/" becomes "%2F". The
// result is plain ASCII, which is why reading it back as Latin-1 loses nothing.
QString TbPercent(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

// The values of one article post, filled by NewPost or EditPost and written out by SendArticle.
// Privacy is "0" by default, "3" for post status 2 and "2" as soon as there is a password.
// WithSubStatus and WithCode decide whether their fields are sent at all, which is different from
// sending them empty.
struct TVeyBlogTaoBaoClass::TArticleForm {
    QString ArticleId, SubStatus, Relation, Title, CategoryId, Content, Privacy, AccessPassword;
    bool WithSubStatus = true;
    bool OnTop = false;
    bool WithCode = false;
    QString Code;
};

// Login pages, blog pages, captcha pictures, the home page and the icon each have a host of their
// own, looked up once here by role. The form content type set at the end is the resting state that
// the upload methods put back after a multipart request.
TVeyBlogTaoBaoClass::TVeyBlogTaoBaoClass() {
    providerId_ = Id;
    login_ = ProviderHost(VeyProviderRole::TaoBaoLogin);
    blog_ = ProviderHost(VeyProviderRole::TaoBaoBlog);
    captcha_ = ProviderHost(VeyProviderRole::TaoBaoCaptcha);
    home_ = ProviderHost(VeyProviderRole::TaoBaoHome);
    icon_ = ProviderHost(VeyProviderRole::TaoBaoIcon) + QStringLiteral("/favicon.ico");
    Caller().SetUserAgent(QStringLiteral(
        "Mozilla/5.0 (Tesmar Lumivo; Windows; U; Windows NT 5.1; zh-CN; rv:1.9.2.13) "
        "Gecko/20101203 Firefox/3.6.13 GTB7.1 ( .NET CLR 3.5.30729)"));
    Caller().SetContentType(vsp::kFormType);
}

// Login sends this number as the "pstrong" field next to the password.
QString TVeyBlogTaoBaoClass::PasswordStrength(const QString& password) {
    return QString::number(PwdIntensity(password, PwdIntensityWords()));
}

// The extra marks are replaced after HTTPEncode has run. Done the other way round, the percent
// signs written here would themselves be handed to HTTPEncode. For example, "p@ss(1)" ends up as
// "p%40ss%281%29".
QString TVeyBlogTaoBaoClass::EncodeFormValue(const QString& text) {
    QString encoded = TJebLibUtils::HTTPEncode(text);
    static const std::pair<const char*, const char*> marks[] = {
        {"!", "%21"}, {"@", "%40"}, {"$", "%24"}, {"(", "%28"}, {")", "%29"}, {"'", "%27"}};
    for (const auto& [mark, code] : marks)
        encoded.replace(QLatin1String(mark), QLatin1String(code));
    return encoded;
}

// Reads dates such as "2011-03-05 14:07:30" and falls back to the current time when a part is
// missing or out of range. The seconds are required: "2011-03-05 14:07" has no second colon and so
// gives the current time.
TDateTime TVeyBlogTaoBaoClass::ParseListDate(const QString& text) {
    QString rest = text.trimmed();
    // Reads the digits directly in front of the next mark, then drops everything up to and
    // including that mark. With "on 2011-03-05", the first "-" is at index 7, so the year is cut
    // from index 3 and words before it do no harm. A missing mark gives -1 and a one-digit month
    // gives 1; both are below the width and fail.
    const auto take = [&rest](QChar mark, qsizetype width, int& value) {
        const qsizetype at = rest.indexOf(mark);
        if (at < width)
            return false;
        bool ok = false;
        value = rest.mid(at - width, width).toInt(&ok);
        rest = rest.mid(at + 1);
        return ok;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!take(u'-', 4, year) || !take(u'-', 2, month) || !take(u' ', 2, day))
        return NowValue();
    rest = rest.trimmed();
    if (!take(u':', 2, hour) || !take(u':', 2, minute))
        return NowValue();
    bool ok = false;
    second = rest.left(2).toInt(&ok);
    // Digits that parse can still name no real day, such as 2011-02-30, so both parts are checked
    // before they are joined.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!ok || !date.isValid() || !time.isValid())
        return NowValue();
    return DateTimeFromQDateTime(QDateTime(date, time));
}

void TVeyBlogTaoBaoClass::GetVerifyCodeURL(QString& url) {
    // The picture belongs to the session id that NewPost read from the editor page, so this
    // address is useful after that step. The time and the random number are joined into one "t"
    // value, which makes repeated requests differ. The second arg call fills %3, the one marker
    // left by the first.
    url = captcha_ + QStringLiteral("/auction/checkcode?sessionID=%1&t=%2%3")
                         .arg(checkCodeSessionId_, TJebLibUtils::DateTimeToUnixStr(NowValue()))
                         .arg(RandomNumber(999));
}

// Returns false with an empty code when the answer is not about the code at all, which is how the
// loop in NewPost ends on other refusals. Otherwise the result is that of the request for a typed
// code.
bool TVeyBlogTaoBaoClass::AskVerifyCode(const QString& answer, QString& code) {
    code.clear();
    if (!answer.contains(TbText("验证码不能为空")) && !IsVerifyCodeWrong(answer))
        return false;
    return RequestTypedCode(code);
}

// Matches the site's "wrong code" message. The "code must not be empty" message is kept apart,
// because NewPost repeats a post on this one alone.
bool TVeyBlogTaoBaoClass::IsVerifyCodeWrong(const QString& answer) {
    return answer.contains(TbText("验证码错误"));
}

// These settings stay on the shared caller until something replaces them. An empty content type
// means an ordinary form; a multipart sender passes its body's own type and must restore the form
// type afterwards.
void TVeyBlogTaoBaoClass::SetBrowserHeaders(const QString& referer, const QString& contentType) {
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(kTbAccept);
    caller.SetAcceptCharset(QStringLiteral("GB2312,utf-8;q=0.7,*;q=0.7"));
    caller.SetAcceptEncoding(QStringLiteral("gzip,deflate"));
    caller.SetAcceptLanguage(QStringLiteral("zh-cn,zh;q=0.5"));
    caller.SetContentType(contentType.isEmpty() ? vsp::kFormType : contentType);
    caller.SetUserAgent(kTbUserAgent);
    caller.SetConnection(QStringLiteral("keep-alive"));
    caller.SetReferer(referer);
}

// Cuts the id out of the blog address: a path of "/u/abc/blog/blog_list.htm" on the blog host
// gives "abc". EditPost and DeletePost allow for an empty id.
QString TVeyBlogTaoBaoClass::BlogIdOf(const QString& blogURL) const {
    return TJebLibUtils::GetBetween(blogURL, blog_ + QStringLiteral("/u/"),
                                    QStringLiteral("/blog/blog_list.htm"), true);
}

// Needs blogIdText_, so Login has to come first. The resulting address holds the blog id, and that
// is what EditPost and DeletePost look for to recognise a published post.
QString TVeyBlogTaoBaoClass::DetailLink(const QString& postId) const {
    return blog_ + QStringLiteral("/u/%1/blog/blog_detail.htm?aid=%2").arg(blogIdText_, postId);
}

// ------------------------------------------------------------------ log-in

bool TVeyBlogTaoBaoClass::Login(const TVeyCBACustomHostInfoRec& host) {
    // A reused session takes its token from sessionText_ and its blog id from the configured
    // address instead of a fetched page. With inNewCategory_ set, this branch is not taken and the
    // full log-in below runs.
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) &&
        !inNewCategory_) {
        formToken_ = sessionText_;
        blogURLText_ = host.BlogURL;
        blogIdText_ = BlogIdOf(blogURLText_);
        return true;
    }
    // The form bodies here are built in Raw mode, so values have to be escaped before they are
    // added. The return address is escaped once here and used in both the page query and the login
    // form.
    const QString home = TbPercent(home_);
    const QString loginPage = TJebFormBody(65001, TJebFormEscape::Raw)
                                  .Add("f", "top")
                                  .Add("redirectURL", home)
                                  .AppendTo(login_ + QStringLiteral("/member/login.jhtml"));
    SetBrowserHeaders(home_);
    QByteArray bytes;
    if (!HttpGetText(loginPage, bytes))
        return false;
    QString rest;
    // The tid is cut from the raw page first, and the text after it is kept in rest for the token
    // search that follows.
    const QString tid = TJebLibUtils::GetBetweenRawAndRest(bytes, QStringLiteral("&tid="),
                                                           QStringLiteral("&"), rest, true);
    // Without a tid there is no remainder to search, so the token is looked for in the whole page.
    if (tid.isEmpty())
        rest = RawToText(bytes);
    formToken_ = TJebLibUtils::GetBetween(rest, kTbTokenStart, QStringLiteral("'"), true);
    // The token and tid go into the cookie here and the token goes again as a form field below, so
    // both must have been read from the login page by this point.
    Caller().AddCustomHeader(QStringLiteral("Cookie: _lang=zh_CN:GBK; _tb_token_=") + formToken_ +
                             QStringLiteral("; ck1=; ssllogin=1; t=") + tid +
                             QStringLiteral("; tg=0; tracknick=; v=0; x=c%3D1"));
    // The values go escaped the site's way. The return address goes as the
    // page's script sends it: its own query unescaped, read as further fields.
    TJebFormBody form(65001, TJebFormEscape::Raw);
    form.Add("TPL_username", EncodeFormValue(host.UserName))
        .Add("TPL_password", EncodeFormValue(host.Password))
        .Add("_tb_token_", formToken_)
        .Add("action", "Authenticator")
        .Add("event_submit_do_login", "anything")
        .Add("TPL_redirect_url", home + QStringLiteral("&from=tbTop&fc=2&style=default&css_style="))
        .Add("tid", QString())
        .Add("support", "000001")
        .Add("CtrlVersion", "1%2C0%2C0%2C7")
        .Add("loginType", "3")
        .Add("minititle", QString())
        .Add("minipara", QString())
        .Add("pstrong", PasswordStrength(host.Password))
        .Add("longLogin", "1");
    // These names are sent with empty values rather than left out, in this order between
    // "longLogin" and "gvfdcname".
    for (const char* empty : {"llnick", "sign", "need_sign", "isIgnore", "popid", "callback", "guf",
                              "not_duplite_str", "need_user_id", "poy"})
        form.Add(QLatin1String(empty), QString());
    const QString body = form.Add("gvfdcname", "10").Add("from_encoding", QString()).Encoded();
    SetBrowserHeaders(loginPage);
    // A true result says that the request went through, not that the password was accepted. The
    // answer is not examined; the article list fetched next decides.
    if (!HttpPostText(login_ + QStringLiteral("/member/login.jhtml"), body, false, bytes))
        return false;
    SetBrowserHeaders(login_ + QStringLiteral("/member/login.jhtml"));
    if (!HttpGetText(blog_ + QStringLiteral("/article/artiList.htm?tracelog=jhleftmenu"), bytes))
        return false;
    // The article list page has a script that copies the blog's address to the clipboard, and
    // finding that address is the proof of a working log-in. If it is absent, the page text is
    // reported as the failure.
    blogURLText_ = TJebLibUtils::GetBetweenRaw(
        bytes, QStringLiteral("window.clipboardData.setData(\"Text\",\""), QStringLiteral("\")"),
        true);
    if (blogURLText_.isEmpty()) {
        SiteFailure(RawToText(bytes));
        return false;
    }
    blogIdText_ = BlogIdOf(blogURLText_);
    // Saves the token for the reuse branch at the top, which restores formToken_ from here. The
    // logged-in state is set last, once token, address and id are all in place.
    sessionText_ = formToken_;
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TVeyBlogTaoBaoClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                        TVeyCBAGetUsersBlogsResultRec& result) {
    // Keeps Login out of its reuse branch, so the blog address is read from the site instead of
    // being taken from host.BlogURL.
    inNewCategory_ = true;
    if (!Login(host))
        return;
    blogItem_ = TVeyCBAGetUsersBlogsItemResultRec{};
    blogItem_.BlogId = blogIdText_;
    blogItem_.URL = blogURLText_;
    // The user name is a fallback. It stays in Text1 if the blog page can't be fetched, and is
    // replaced by the page's "userid" value otherwise.
    result.Text1 = host.UserName;
    result.Text2 = icon_;
    QByteArray bytes;
    if (!HttpGetText(blogURLText_, bytes))
        return;
    const QString page = RawToText(bytes);
    result.Text1 =
        TJebLibUtils::GetBetween(page, QStringLiteral("&userid="), QStringLiteral("&"), true);
    // Mode, state and tag are reset together before a parse. A state left over from an earlier
    // page would make the callbacks take the first matching tag or text for something it is not.
    parseMode_ = kTbBlogPage;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(page);
    // The blog is added to the result after its id has passed this check; until then result.Blogs
    // is left as it came in.
    if (!CheckBlogID(blogItem_.BlogId))
        return;
    result.Blogs = {blogItem_};
}

void TVeyBlogTaoBaoClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBAGetCategoriesInfoRec&,
                                        TVeyCBAGetCategoriesResultRec& result) {
    // Collected in a member because the parser callbacks append to it. A failed log-in leaves
    // result untouched, while a failed page fetch still returns the blog address with an empty
    // category list.
    categories_ = TVeyCBAGetCategoriesResultRec{};
    if (!Login(host))
        return;
    categories_.Text = blogURLText_;
    QByteArray bytes;
    if (HttpGetText(blog_ + QStringLiteral("/article/arti_list.htm"), bytes)) {
        parseMode_ = kTbCategories;
        parseState_ = 0;
        tag_ = TVeySiteTag{};
        ParseHTMLText(RawToText(bytes));
    }
    result = categories_;
}

void TVeyBlogTaoBaoClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBAGetPostInfoRec& request,
                                  TVeyCBAGetPostResultRec& result) {
    post_ = TVeyCBAGetPostResultRec{};
    // The requested status has to be in place before the page is parsed, since EditTag looks at
    // it: a status of 0 becomes 2 when the page shows policy "3", and a draft keeps its 1.
    post_.Post.PostStatus = request.PostStatus;
    if (!Login(host))
        return;
    post_.Post.Link = request.Permalink;
    post_.Post.PostId = request.PostId;
    // Empties the numbered values that EditTag fills: 1 is the policy, 2 the "relationFriend"
    // value and 3 the on-top mark. Leftovers from another post would otherwise be saved with this
    // one.
    ClearValues();
    QByteArray bytes;
    if (HttpGetText(blog_ + QStringLiteral("/article/edit_article.htm?aid=") + request.PostId,
                    bytes)) {
        const QString page = RawToText(bytes);
        parseMode_ = kTbEdit;
        parseState_ = 0;
        tag_ = TVeySiteTag{};
        // The callbacks collect title, password, category and the numbered values. The body is not
        // gathered by them; it is cut from the page text in the next step.
        ParseHTMLText(page);
        // The body as the page writes it, decoded once.
        post_.Post.Content = TJebLibUtils::HTMLDecode(
            VeyMarkupBetween(page, QStringLiteral("<textarea[^>]*id\\s*=\\s*[\"']?blog_post[^>]*>"),
                             QStringLiteral("</textarea")));
        // Packs the numbered values into the post. EditPost unpacks them with SetValuesText, so
        // the numbers must mean the same in both places.
        post_.Post.ExtraText = GetValuesText();
    }
    result = post_;
}

// Fetches one list page and appends its rows to posts_, which is not cleared here; a caller that
// wants this page alone must clear it first. False means that the fetch failed or that a failure
// is on record after the parse.
bool TVeyBlogTaoBaoClass::ReadList(const QString& url, uint8_t mode) {
    QByteArray bytes;
    if (!HttpGetText(url, bytes))
        return false;
    parseMode_ = mode;
    parseState_ = 0;
    // Each page starts outside the list, so links ahead of its "blog-main" block are not taken for
    // posts.
    inPostList_ = false;
    tag_ = TVeySiteTag{};
    ParseHTMLText(RawToText(bytes));
    return Succeeded();
}

void TVeyBlogTaoBaoClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                         const TVeyCBAGetRecentPostsInfoRec& request,
                                         TVeyCBAGetRecentPostsResultRec& result) {
    progressValue_ = 0;
    pageCount_ = 0;
    inPostList_ = false;
    posts_.clear();
    Progress(0);
    if (!Login(host))
        return;
    // A negative count is treated as 0.
    const int32_t wanted = std::max(request.Count, 0);
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    RaiseProgress(10);
    const QString list = blog_ + QStringLiteral("/article/arti_list.htm?page=%1");
    if (ReadList(list.arg(1), kTbList)) {
        // When the first page already satisfies the request, a page count of 0 keeps the loop
        // below from running.
        if (full())
            pageCount_ = 0;
        RaiseProgress(20);
        // ListTag fills pageCount_ while the first page is parsed, and it stays 0 if no pager
        // links were found. The loop body needs at least two pages, so the division in it is never
        // by zero. With 5 pages, page 2 reports 2 * 80 / 5 + 20 = 52 and page 5 reports 100.
        const int32_t pages = pageCount_;
        for (int32_t page = 2; page <= pages && !full(); ++page) {
            if (!ReadList(list.arg(page), kTbList))
                break;
            RaiseProgress(page * 80 / pages + 20);
        }
    }
    // A failed page ends the read with its status; the drafts only fill a
    // short list.
    if (Succeeded() && !full()) {
        pageCount_ = 0;
        if (ReadList(blog_ + QStringLiteral("/article/drafts.htm"), kTbDrafts))
            (void)full();
    }
    RaiseProgress(100);
    // Posts gathered before a failed page are still handed over; the recorded status tells the
    // caller that the list is incomplete.
    result.Posts = posts_;
}

void TVeyBlogTaoBaoClass::CheckLogin() {
    // One call adds two header lines, joined by a line break.
    Caller().AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest\r\napp: jianghu"));
    SetBrowserHeaders(blog_ + QStringLiteral("/article/editArticle.htm"));
    QByteArray bytes;
    (void)HttpPostText(blog_ + QStringLiteral("/json/check_login.htm"),
                       QStringLiteral("fromType=check&editDomain=no"), false, bytes);
    // Cleared so that the article post following this check does not go out marked as a script
    // request.
    Caller().SetCustomHeaders({});
}

// Sends one article as a multipart form and leaves the final address in lastURL_ for the caller to
// judge. formToken_ must already hold the token of the editor page just loaded. The answer is
// filled on refusal too, because NewPost searches it for the code messages and both callers report
// it.
bool TVeyBlogTaoBaoClass::SendArticle(const QString& url, const QString& referer,
                                      const TArticleForm& form, QString& answer) {
    TJebMultiPartFormDataStream body;
    body.SetUTF8(false);
    body.AddFormField(QStringLiteral("bloeEdit"), QStringLiteral("1"));
    body.AddFormField(QStringLiteral("_tb_token_"), formToken_);
    body.AddFormField(QStringLiteral("event_submit_do_add_article"), QStringLiteral("1"));
    body.AddFormField(QStringLiteral("action"), QStringLiteral("/article/EditArticleAction"));
    body.AddFormField(QStringLiteral("articleId"), form.ArticleId);
    if (form.WithSubStatus)
        body.AddFormField(QStringLiteral("subStatus"), form.SubStatus);
    body.AddFormField(QStringLiteral("relationFriend"), form.Relation);
    body.AddFormField(QStringLiteral("_fmh.e._0.o"), QString());
    body.AddFormField(QStringLiteral("_fmh.e._0.a"), form.Title);
    body.AddFormField(QStringLiteral("_fmh.e._0.art"), form.CategoryId);
    body.AddFormField(QStringLiteral("_fmh.e._0.ar"), form.Content);
    body.AddFormField(QStringLiteral("_fmh.e._0.p"), form.Privacy);
    body.AddFormField(QStringLiteral("_fmh.e._0.ac"), form.AccessPassword);
    // Left out entirely when not set, just as a browser sends nothing for an unticked check box.
    if (form.OnTop)
        body.AddFormField(QStringLiteral("_fmh.e._0.i"), QStringLiteral("1"));
    if (form.WithCode)
        body.AddFormField(QStringLiteral("checkCode"), form.Code);
    // The body has to be finished before it is sent, and its content type is then passed on to the
    // request headers.
    body.Finish();
    SetBrowserHeaders(referer, body.ContentType());
    QByteArray bytes;
    const bool accepted = PostRedirected(url, body, bytes);
    // Restored whether or not the post was accepted, because later form posts share this caller.
    Caller().SetContentType(vsp::kFormType);
    answer = RawToText(bytes);
    return accepted;
}

void TVeyBlogTaoBaoClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBANewPostInfoRec& request,
                                  TVeyCBANewPostResultRec& result) {
    if (!Login(host))
        return;
    // A working copy: the request is const, while EnsureNewCategory is given the post and
    // FirstCategoryId is read from it afterwards.
    TVeyCBAPostInfoRec post = request.Post;
    result.DatePublished = DateOrNow(post.DateCreated);
    // An id left from an earlier post would belong to another editor page.
    checkCodeSessionId_.clear();
    const QString editor = blog_ + QStringLiteral("/article/editArticle.htm");
    SetBrowserHeaders(host.BlogURL);
    QByteArray bytes;
    if (!HttpGetText(editor, bytes))
        return;
    QString rest;
    // The editor page's token replaces the one from log-in and is used for the post. The text
    // after it is searched for the code session, or the whole page if no token was found.
    formToken_ =
        TJebLibUtils::GetBetweenRawAndRest(bytes, kTbTokenStart, QStringLiteral("'"), rest, true);
    if (formToken_.isEmpty())
        rest = RawToText(bytes);
    // The id is read from the quoted captcha address in the page. When it comes back empty, the
    // post is sent without a code.
    checkCodeSessionId_ = TJebLibUtils::GetBetween(
        rest, u'"' + captcha_ + QStringLiteral("/auction/checkcode?sessionID="),
        QStringLiteral("\""), true);
    TArticleForm form;
    // Category "0" is sent when EnsureNewCategory returns false.
    form.CategoryId =
        EnsureNewCategory(post, result.Categories) ? post.FirstCategoryId : QStringLiteral("0");
    // Status 1 becomes the "draft" sub-status and status 2 becomes privacy "3". The password test
    // comes last and wins: status 2 with a password is sent as privacy "2".
    form.SubStatus = request.PostStatus == 1 ? QStringLiteral("draft") : QStringLiteral("edit");
    form.Privacy = request.PostStatus == 2 ? QStringLiteral("3") : QStringLiteral("0");
    if (!post.PostPassword.isEmpty())
        form.Privacy = QStringLiteral("2");
    form.Title = post.Title;
    form.Content = post.Content;
    form.AccessPassword = post.PostPassword;
    QString answer;
    bool accepted = false;
    if (checkCodeSessionId_.isEmpty()) {
        // No code asked on this page: one post, judged like the others.
        CheckLogin();
        accepted = SendArticle(editor, editor, form, answer);
    } else {
        form.WithCode = true;
        // Starting with the site's own "code must not be empty" message makes AskVerifyCode
        // request a code before the first post.
        answer = TbText("验证码不能为空");
        // A wrong code goes round again with a new request for a code. Acceptance, a recorded
        // failure or any other refusal leaves the loop, and so does giving up on typing a code,
        // which leaves accepted false.
        while (!verifyCodeAborted_ && AskVerifyCode(answer, form.Code)) {
            CheckLogin();
            accepted = SendArticle(editor, editor, form, answer);
            if (accepted || !Succeeded() || !IsVerifyCodeWrong(answer))
                break;
        }
    }
    if (!accepted) {
        // A failure already on record, such as a network error, is kept rather than overwritten
        // with the page text.
        if (Succeeded())
            SiteFailure(answer);
        return;
    }
    // Copied because ReadList below sends another request, and the address is still needed for the
    // error report.
    const QString target = lastURL_;
    if (request.PostStatus == 1 && target.contains(blog_ + QStringLiteral("/article/drafts.htm"))) {
        posts_.clear();
        if (!ReadList(target, kTbDrafts))
            return;
        // The drafts address carries no post id, so the new draft is found by its title in the
        // drafts list. If several drafts share the title, the first in the list is taken; if none
        // matches, the id stays empty and the failure below is reported.
        for (const TVeyCBAPostInfoRec& draft : std::as_const(posts_)) {
            if (draft.Title == post.Title) {
                result.PostId = draft.PostId;
                result.Permalink = draft.Link;
                break;
            }
        }
        posts_.clear();
    } else if (target.contains(QLatin1String("/article/show_article.htm?aid="))) {
        result.PostId = TJebLibUtils::TextAfter(target, QStringLiteral("aid="), true);
        // Drops further query fields, so "123&from=x" becomes "123".
        result.PostId = result.PostId.section(u'&', 0, 0);
        result.Permalink = DetailLink(result.PostId);
    }
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        SiteFailure(target);
    }
}

void TVeyBlogTaoBaoClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBAEditPostInfoRec& request,
                                   TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    TVeyCBAPostInfoRec post = request.Post;
    // A post counts as published when its link holds the blog's id. Draft links are edit addresses
    // and are built without it. An empty id never matches, because otherwise every link would
    // contain it.
    const auto publishedIn = [&post](const QString& blogId) {
        return !blogId.isEmpty() && post.Link.contains(blogId);
    };
    // The site does not turn a published article back into a draft. When the request names the
    // blog, this is refused before any log-in.
    if (publishedIn(request.BlogId) && request.PostStatus == 1) {
        SetFailure(104, QStringLiteral("EJebServerError"), TbText("淘宝网不支持编辑文章为草稿"));
        return;
    }
    if (!Login(host))
        return;
    // The same test again, now with the id learned by Login if the request had none.
    const bool published = publishedIn(request.BlogId.isEmpty() ? blogIdText_ : request.BlogId);
    if (published && request.PostStatus == 1) {
        SetFailure(104, QStringLiteral("EJebServerError"), TbText("淘宝网不支持编辑文章为草稿"));
        return;
    }
    result.DatePublished = DateOrNow(post.DateCreated);
    const QString address =
        blog_ + QStringLiteral("/article/edit_article.htm?aid=") + request.PostId;
    QByteArray bytes;
    if (!HttpGetText(address, bytes))
        return;
    // The edit page is loaded for a current token; the article's fields come from the request and
    // its saved values.
    formToken_ = TJebLibUtils::GetBetweenRaw(bytes, kTbTokenStart, QStringLiteral("'"), true);
    // Restores the values GetPost packed into ExtraText, so settings the caller has no field for
    // survive the edit: "relationFriend" and the on-top mark.
    SetValuesText(post.ExtraText);
    TArticleForm form;
    form.ArticleId = request.PostId;
    form.Privacy = GetValue(1).isEmpty() ? QStringLiteral("0") : GetValue(1);
    form.Relation = GetValue(2);
    form.OnTop = !GetValue(3).isEmpty();
    form.CategoryId =
        EnsureNewCategory(post, result.Categories) ? post.FirstCategoryId : QStringLiteral("0");
    form.SubStatus = request.PostStatus == 1 ? QStringLiteral("draft") : QStringLiteral("edit");
    // A published article is sent without any sub-status field.
    form.WithSubStatus = !published;
    // Status 0 and status 2 override the saved policy, so a saved "3" with status 0 is sent as
    // "0". For status 1 the saved value stands. A password overrides all of these with "2".
    if (request.PostStatus == 0)
        form.Privacy = QStringLiteral("0");
    else if (request.PostStatus == 2)
        form.Privacy = QStringLiteral("3");
    if (!post.PostPassword.isEmpty())
        form.Privacy = QStringLiteral("2");
    form.Title = post.Title;
    form.Content = post.Content;
    form.AccessPassword = post.PostPassword;
    CheckLogin();
    QString answer;
    if (!SendArticle(address, address, form, answer)) {
        if (Succeeded())
            SiteFailure(answer);
        return;
    }
    const QString target = lastURL_;
    // The redirect target must fit the requested status: the drafts page for a draft, the article
    // page otherwise. PostId is filled in these two branches and then serves as the sign of
    // success, so a redirect elsewhere is reported as a failure.
    if (request.PostStatus == 1 && target.contains(blog_ + QStringLiteral("/article/drafts.htm"))) {
        result.Permalink = address;
        result.PostId = request.PostId;
    } else if (request.PostStatus != 1 &&
               target.contains(QLatin1String("/article/show_article.htm?aid="))) {
        result.Permalink = DetailLink(request.PostId);
        result.PostId = request.PostId;
    }
    if (result.PostId.isEmpty()) {
        SiteFailure(target);
        return;
    }
    result.Done = true;
}

bool TVeyBlogTaoBaoClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    // The post's own address tells a published post (it holds the blog's
    // id) from a draft; the blog task hands it over as the extra text.
    const QString blogId = request.BlogId.isEmpty() ? blogIdText_ : request.BlogId;
    const QString link = request.ExtraText;
    // Without a link the request's Publish value decides. With a link, the blog id has to appear
    // in it; if the blog id is unknown, the post is treated as a draft.
    const bool published =
        link.isEmpty() ? request.Publish != 0 : !blogId.isEmpty() && link.contains(blogId);
    QString body;
    if (published) {
        SetBrowserHeaders(blog_ + QStringLiteral("/article/arti_list.htm"));
        body = QStringLiteral("_tb_token_=%1&aid=%2").arg(formToken_, request.PostId);
    } else {
        const QString drafts = blog_ + QStringLiteral("/article/drafts.htm");
        SetBrowserHeaders(drafts);
        // The values must go in through a single arg call. The escaped address contains sequences
        // such as "%3A" and "%2F", and chained calls would take their "%3" and "%2" for place
        // markers.
        body = QStringLiteral("_tb_token_=%1&fromType=%2&aid=%3")
                   .arg(formToken_, TbPercent(drafts), request.PostId);
    }
    QByteArray bytes;
    const bool accepted =
        PostTextRedirected(blog_ + QStringLiteral("/article/delete_article.htm"), body, bytes);
    // Ending up on an address under "/article/" is what counts as deleted; an accepted request
    // that lands elsewhere is reported with that address.
    if (accepted && lastURL_.contains(QLatin1String("/article/")))
        return true;
    // A request that was not accepted and already has a failure on record keeps that failure.
    // Otherwise the address or the answer text is reported.
    if (accepted || Succeeded())
        SiteFailure(accepted ? lastURL_ : RawToText(bytes));
    return false;
}

void TVeyBlogTaoBaoClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                         const TVeyCBANewMediaObjectInfoRec& request,
                                         TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString editor = blog_ + QStringLiteral("/article/editArticle.htm");
    SetBrowserHeaders(host.BlogURL);
    QByteArray bytes;
    if (!HttpGetText(editor, bytes))
        return;
    TVeyPictureUpload picture(request, false);
    if (!OpenPicture(picture.File))
        return;
    // These names refer to members of picture. The body is given a pointer to the file, so picture
    // has to live until the upload has been sent.
    auto& [file, body] = picture;
    body.AddFile(QStringLiteral("imgFile"), request.Media.FileName, &file, request.Media.MimeType);
    body.AddFormField(QStringLiteral("ok"), TbText("确定"));
    body.Finish();
    SetBrowserHeaders(editor, body.ContentType());
    const bool sent =
        HttpPostStream(blog_ + QStringLiteral("/article/image_update.htm"), body, false, bytes);
    // Put back before the result is tested, so a failed upload does not leave the multipart type
    // on the caller.
    Caller().SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString answer = RawToText(bytes);
    // The answer is searched as text, not parsed as JSON, so a blank after the colon would prevent
    // a match. An empty address is treated as a refusal.
    result.URL = TJebLibUtils::GetBetween(answer, QStringLiteral("\"imgUrl\":\""),
                                          QStringLiteral("\""), true);
    if (result.URL.isEmpty())
        SiteFailure(answer);
}

bool TVeyBlogTaoBaoClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                        TVeyCBAGetCategoriesItemResultArray& items) {
    // Logs in when inNewCategory_ is set; otherwise the session and formToken_ of the running
    // operation are used. The name comes from the first entry, and further entries are not looked
    // at.
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const QString name = details.first().Name;
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(blog_ + QStringLiteral("/article/edit_article.htm"));
    caller.AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest"));
    caller.SetAccept(vsp::kBrowserAccept);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(vsp::kFormType);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetUserAgent(vsp::kBrowserUserAgent);
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
    // The query declares UTF-8; a raw "&" in the name would start a field.
    QBuffer body;
    body.setData(QByteArray("status=1&groupName=") + QUrl::toPercentEncoding(name));
    // The buffer must be open for reading, or there would be nothing to send.
    body.open(QIODevice::ReadOnly);
    QByteArray bytes;
    const bool sent = HttpPostStream(
        blog_ + QStringLiteral("/json/addType.htm?_input_charset=utf-8&t=%1&_tb_token_=%2")
                    .arg(DateTimeToUnixMsText(NowValue()), formToken_),
        body, false, bytes);
    const QString answer = RawToText(bytes);
    // Both the success message and a group id are needed. An answer with the message but no id
    // falls through to the failure below, and items stays unchanged.
    if (sent && answer.contains(QLatin1String("\"msg\":\"SUCCESS\""))) {
        TVeyCBAGetCategoriesItemResultRec item;
        item.Name = name;
        item.CategoryId = TJebLibUtils::GetBetween(answer, QStringLiteral("\"groupId\":\""),
                                                   QStringLiteral("\""), true);
        if (!item.CategoryId.isEmpty()) {
            items = {item};
            return true;
        }
    }
    if (Succeeded())
        SiteFailure(answer);
    return false;
}

// ----------------------------------------------------------------- parsing

void TVeyBlogTaoBaoClass::ListTag(const QString& attrName, const QString& attrValue,
                                  bool& wantText) {
    // Called once per attribute, so a row is recognised over several calls with parseState_ as the
    // memory between them. The order of the branches matters: the pager tests come before the test
    // for being inside the list.
    const QString name = attrName.toLower();
    const bool isClass = name == QLatin1String("class");
    const bool isHref = name == QLatin1String("href");
    // Drafts are listed with edit addresses and published posts with show addresses, so the parse
    // mode decides which links count as rows.
    const QString linkPrefix =
        blog_ + (parseMode_ == kTbDrafts ? QStringLiteral("/article/edit_article.htm?aid=")
                                         : QStringLiteral("/article/show_article.htm?aid="));
    if (tag_.Is("div") && isClass && vsp::Has(attrValue, "blog-main")) {
        inPostList_ = true;
    } else if (pageCount_ == 0 && tag_.Is("div") && isClass &&
               vsp::Has(attrValue, "sns-pagination") && parseMode_ == kTbList) {
        // The first pager on a list page is read for the page count. Once the count is known, or
        // in the drafts list, the pager marks the end of the rows instead.
        parseState_ = kTbPager;
    } else if (inPostList_ && tag_.Is("div") && isClass && vsp::Has(attrValue, "sns-pagination")) {
        inPostList_ = false;
    } else if (parseState_ == kTbPager && tag_.Is("a") && isHref &&
               vsp::Has(attrValue, blog_ + QStringLiteral("/article/arti_list.htm?page="))) {
        const int32_t page = TJebLibUtils::TextAfter(attrValue, QStringLiteral("page="), true)
                                 .section(u'&', 0, 0)
                                 .toInt();
        // The count rises as long as the link numbers do. Links to 2, 3, 4 and then 2 again, as in
        // a "next" link, leave it at 4 and end the pager. A link without a number reads as 0 and
        // ends it too.
        if (page > pageCount_)
            pageCount_ = page;
        else
            parseState_ = 0;
    } else if (!inPostList_) {
        return;
    } else if (tag_.Is("ul") && isClass && vsp::Has(attrValue, "row-1")) {
        // Arms the search for the row's link. Taking the link changes the state, so other links in
        // the same row do not add the post again.
        parseState_ = kTbRowLink;
    } else if (parseState_ == kTbRowLink && tag_.Is("a") && isHref &&
               vsp::Has(attrValue, linkPrefix)) {
        TVeyCBAPostInfoRec post;
        const qsizetype at = attrValue.indexOf(linkPrefix, 0, Qt::CaseInsensitive);
        // The id is everything after the prefix, up to the end of the address.
        post.PostId = attrValue.mid(at + linkPrefix.size());
        // A draft keeps its edit address while a published post gets the detail address with the
        // blog id in it. EditPost and DeletePost rely on this difference.
        post.Link = parseMode_ == kTbDrafts ? attrValue : DetailLink(post.PostId);
        post.PostStatus = parseMode_ == kTbDrafts ? 1 : 0;
        // Stays 0 unless a readable date cell follows.
        post.DateCreated = 0;
        posts_.append(post);
        parseState_ = kTbRowTitle;
        wantText = true;
    } else if (tag_.Is("li") && isClass && vsp::Has(attrValue, "text-3")) {
        // The date will be stored in the last post of the list, so it has to come after that row's
        // link.
        parseState_ = kTbListDate;
        wantText = true;
    }
}

void TVeyBlogTaoBaoClass::EditTag(const QString& attrName, const QString& attrValue,
                                  bool& wantText) {
    const QString name = attrName.toLower();
    const bool isId = name == QLatin1String("id");
    const bool isValue = name == QLatin1String("value");
    const QString lower = attrValue.toLower();
    // The id attribute selects the field and a later value attribute is stored for it. With id
    // "articleTitle" and then value "Hello", the first call sets the state and the second stores
    // the title. A value placed before the id is not picked up.
    if (tag_.Is("input") && isId) {
        if (lower == QLatin1String("relationfriend"))
            parseState_ = kTbRelation;
        else if (lower == QLatin1String("articletitle"))
            parseState_ = kTbArticleTitle;
        else if (lower == QLatin1String("accesspwd"))
            parseState_ = kTbAccessPwd;
        else if (lower == QLatin1String("articleistop"))
            parseState_ = kTbIsTop;
    } else if (tag_.Is("input") && isValue && parseState_ == kTbRelation) {
        SetValue(2, attrValue);
        parseState_ = 0;
    } else if (tag_.Is("input") && isValue && parseState_ == kTbArticleTitle) {
        post_.Post.Title = attrValue;
        parseState_ = 0;
    } else if (tag_.Is("input") && isValue && parseState_ == kTbAccessPwd) {
        post_.Post.PostPassword = attrValue;
        parseState_ = 0;
    } else if (tag_.Is("input") && name == QLatin1String("checked") && parseState_ == kTbIsTop) {
        // A check box has its mark in the "checked" attribute, not in its value, so the presence
        // of the attribute is enough. EditPost reads any non-empty value 3 as on top.
        SetValue(3, QStringLiteral("1"));
        parseState_ = 0;
    } else if (tag_.Is("span") && isId && lower == QLatin1String("j_typeseletor")) {
        parseState_ = kTbTypeSelector;
    } else if (tag_.Is("span") && name == QLatin1String("group-id") &&
               parseState_ == kTbTypeSelector) {
        // The span gives the category id as an attribute and its name as text, so the text is
        // asked for and DoHTMLText finishes the pair.
        post_.Post.FirstCategoryId = attrValue;
        parseState_ = kTbTypeName;
        wantText = true;
    } else if (tag_.Is("select") && isId && lower == QLatin1String("policy")) {
        parseState_ = kTbPolicy;
    } else if (tag_.Is("option") && isValue && parseState_ == kTbPolicy) {
        // Held until it is known whether this option is the selected one. The value must come
        // before "selected" in the tag, or the previous option's value would be used.
        policyValue_ = attrValue;
    } else if (tag_.Is("option") && name == QLatin1String("selected") && parseState_ == kTbPolicy) {
        // Policy "3" is what NewPost and EditPost send for status 2, so this is the way back. Only
        // a status of 0 is changed, which leaves a draft a draft.
        if (policyValue_ == QLatin1String("3") && post_.Post.PostStatus == 0)
            post_.Post.PostStatus = 2;
        SetValue(1, policyValue_);
    }
}

void TVeyBlogTaoBaoClass::DoHTMLTag(const QString& tagName, int32_t position,
                                    const QString& attrName, QString& attrValue, bool& wantText,
                                    bool&, bool&) {
    // Runs before anything else because all the tag_.Is tests below depend on the attribute just
    // added.
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kTbBlogPage:
            if (tag_.Is("title") && tag_.Fire()) {
                parseState_ = kTbTitle;
                wantText = true;
            }
            return;
        case kTbCategories:
            // The category list has no id to go by; it is known by an onchange handler that
            // mentions "articletypeid". Options of other lists on the page are ignored until it
            // has been seen.
            if (tag_.Is("select") &&
                attrName.compare(QLatin1String("onchange"), Qt::CaseInsensitive) == 0 &&
                vsp::Has(attrValue, "articletypeid")) {
                parseState_ = kTbCategorySelect;
            } else if (parseState_ >= kTbCategorySelect && tag_.Is("option") &&
                       attrName.compare(QLatin1String("value"), Qt::CaseInsensitive) == 0 &&
                       !attrValue.trimmed().isEmpty()) {
                // Options with a blank value are skipped. The entry is added without a name, which
                // DoHTMLText puts into the last entry when the option's text arrives. The state
                // test also holds while a text is awaited, so an option without text does not
                // block the next one.
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId = attrValue.trimmed();
                item.URL = blog_ + QStringLiteral("/u/%1/blog/blog_list.htm?articleTypeId=%2")
                                       .arg(blogIdText_, item.CategoryId);
                categories_.Categories.append(item);
                parseState_ = kTbOption;
                wantText = true;
            } else if (parseState_ >= kTbCategorySelect && (tag_.Is("p") || tag_.Is("div"))) {
                // A paragraph or block after the list ends the parse: mode 0 makes the callbacks
                // ignore the rest of the page.
                parseMode_ = 0;
                parseState_ = 0;
            }
            return;
        case kTbList:
        case kTbDrafts:
            ListTag(attrName, attrValue, wantText);
            return;
        case kTbEdit:
            EditTag(attrName, attrValue, wantText);
            return;
        default:
            return;
    }
}

void TVeyBlogTaoBaoClass::DoHTMLText(const QString&, const QString&, const QString&,
                                     QString& text) {
    if (parseMode_ == kTbBlogPage && parseState_ == kTbTitle) {
        // The page title has the blog name before the first dash, so "Tea notes - Blog" gives "Tea
        // notes". A title without a dash gives an empty name, and a name with a dash of its own is
        // cut there.
        const qsizetype dash = text.indexOf(u'-');
        blogItem_.BlogName = dash < 0 ? QString() : text.left(dash).trimmed();
        parseState_ = 0;
    } else if (parseMode_ == kTbCategories && parseState_ == kTbOption) {
        if (!categories_.Categories.isEmpty())
            categories_.Categories.last().Name = text.trimmed();
        // Back to waiting for the next option of the same list.
        parseState_ = kTbCategorySelect;
    } else if ((parseMode_ == kTbList || parseMode_ == kTbDrafts) && !posts_.isEmpty()) {
        if (parseState_ == kTbRowTitle) {
            // Removes the line breaks with three tabs that the page's layout puts into the title,
            // and leaves other blanks alone. NewPost compares this title with the one it sent.
            posts_.last().Title = QString(text)
                                      .remove(QStringLiteral("\r\n\t\t\t"))
                                      .remove(QStringLiteral("\n\t\t\t"));
            parseState_ = 0;
        } else if (parseState_ == kTbListDate) {
            // ParseListDate answers with the current time for text it can't read, so text without
            // both marks is kept away from it and the date stays 0.
            if (text.contains(u'-') && text.contains(u':'))
                posts_.last().DateCreated = ParseListDate(text);
            parseState_ = 0;
        }
    } else if (parseMode_ == kTbEdit && parseState_ == kTbTypeName) {
        post_.Post.FirstCategory = text.trimmed();
        parseState_ = 0;
    }
}

constexpr int32_t kBlogTaoBaoHostIds[] = {8005};
// Default addresses for the roles the constructor looks up. They have no closing slash, because
// the code appends paths that begin with one.
constexpr TProviderHostDefault kBlogTaoBaoHosts[] = {
    {VeyProviderRole::TaoBaoLogin, "https://login.taobao.com"},
    {VeyProviderRole::TaoBaoBlog, "http://jianghu.taobao.com"},
    {VeyProviderRole::TaoBaoCaptcha, "http://comment.taobao.com"},
    {VeyProviderRole::TaoBaoHome, "http://www.taobao.com"},
    {VeyProviderRole::TaoBaoIcon, "http://www.taobao.com"},
};

// Ties the class to its host id and default addresses for the provider registry.
VEY_SITE_PROVIDER(TVeyBlogTaoBaoClass, .HostIds = kBlogTaoBaoHostIds, .Hosts = kBlogTaoBaoHosts);

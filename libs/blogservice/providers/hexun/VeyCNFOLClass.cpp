/*
 * Runs a blog on the CNFOL site over HTTP by sending the site's own forms and reading its HTML
 * pages. Login comes first and leaves the blog's address in blogURLText_, from which the later
 * page addresses are built. Pages go through ParseHTMLRaw, where parseMode_ chooses what DoHTMLTag
 * looks for, and textFor_ tells DoHTMLText where the text after a tag belongs; the finds gather in
 * blogs_, categories_, posts_ and post_. A send first reads hidden fields such as memid and
 * flashCode from a page and gives them back with the form. Whether it worked is read from a
 * Chinese sentence in the answer, so those sentences must match the site's wording exactly.
 */
#include "VeyCNFOLClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"
#include "VeyPictureUpload.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

// The article's fields of the post and edit forms, from the property to the
// trackback; the texts go in UTF-8.
TJebFormBody& CfAddArticle(TJebFormBody& form, const TVeyCBAPostInfoRec& post,
                           const QString& property, const QString& channelId,
                           const QString& category, const QString& readStatus) {
    // The free texts name their escape here because both callers build the form with Raw, and
    // title, tags or content would otherwise go out unescaped.
    constexpr TJebFormEscape text = TJebFormEscape::Form;
    return form.Add("property", property)
        .Add("title", post.Title, text)
        .Add("tag", post.Keywords, text)
        .Add("tagId", channelId)
        .Add("summary", post.Excerpt, text)
        .Add("content", post.Content, text)
        .Add("sortId", category)
        .Add("readStatus", readStatus)
        .Add("joinLink", "0")
        .Add("memberRecommend", "0")
        .Add("trackback", QString());
}

// Values of parseMode_. The last one reads the same page in the same way as kCfCategories and
// marks the second reading that AddCategories makes to find a category it has just added.
constexpr uint8_t kCfBlogs = 2, kCfCategories = 3, kCfPostList = 4, kCfEditPage = 5,
                  kCfCategoriesAgain = 14;
// Parts of the edit answer.
constexpr int32_t kCfProperty = 1, kCfTitle = 2, kCfTag = 3, kCfChannel = 4, kCfSort = 5,
                  kCfReadStatus = 6, kCfContent = 7, kCfTable = 8;
// What the next text fills.
constexpr int32_t kCfTextBlogName = 1, kCfTextCategory = 2, kCfTextPostTitle = 3, kCfTextCell = 4,
                  kCfTextSummary = 5, kCfTextChannel = 6, kCfTextSortName = 7;

// The site's channel ids with their names. The names double as tags: GetPost puts the channel's
// name before the keywords, and PickChannel looks for it there when the post is sent again.
constexpr vey_site_pages::TSiteChannel kCfChannels[] = {
    {"1461", u"股市天地"}, {"1445", u"基金"},     {"1463", u"财经杂谈"}, {"1465", u"外汇"},
    {"1433", u"期指期货"}, {"1447", u"理财消费"}, {"1464", u"港股"},     {"1449", u"保险"},
    {"1451", u"银行"},     {"1453", u"黄金"},     {"1457", u"债券"},     {"1455", u"汽车"},
    {"1469", u"权证"},     {"1459", u"休闲区"},   {"1470", u"广告区"},   {"1471", u"美酒"}};
// A position in the table, not a channel id: counted from 0, row 14 is "1470". A row added or
// removed before it shifts the default to another channel.
constexpr int kCfDefaultChannel = 14;

// The home page shows this sentence when the account has signed in at another place. Login
// searches for it to decide whether a kept session still holds.
const QString kCfElsewhere = QStringLiteral("您的帐号在别处登录，您已被迫退出。");

// Turns both forms of the hard space, the entity as text and the character U+00A0, into plain
// spaces before trimming, so that "&nbsp;Funds&nbsp;" gives "Funds". Trimming first would leave
// the entities at the ends.
QString CfSpaced(QString text) {
    return text.replace(QLatin1String("&nbsp;"), QLatin1String(" "))
        .replace(QChar(0xA0), QLatin1Char(' '))
        .trimmed();
}

// Takes the text between two marks and moves rest on to what follows it. A chain of calls must
// therefore follow the order in which the fields stand on the page; a field asked for too late is
// already cut away.
QString CfNext(QString& rest, const char* start, const char* end = "\"") {
    QString after;
    const QString part = TJebLibUtils::GetBetweenAndRest(rest, QString::fromUtf8(start),
                                                         QString::fromUtf8(end), after, true);
    // When both parts come back empty, rest stays as it was, so one missing field does not spoil
    // the search for the next ones. An empty value with text behind it still moves rest on.
    if (!part.isEmpty() || !after.isEmpty())
        rest = after;
    return part;
}

}  // namespace

// Reads the site's hosts once, for all later addresses. blogHostName_ is the blog host without its
// scheme, needed where a bare name goes into the log-in's return address or replaces the upload
// host.
TVeyCNFOLClass::TVeyCNFOLClass() {
    providerId_ = Id;
    passport_ = ProviderHost(VeyProviderRole::CNFOLPassport);
    blog_ = ProviderHost(VeyProviderRole::CNFOLBlog);
    blogHostName_ = QUrl(blog_).host();
    uploadResult_ = ProviderHost(VeyProviderRole::CNFOLUploadResult);
    Caller().SetContentType(vsp::kFormType);
    SetParserCharset(3);
}

QString TVeyCNFOLClass::Address(const TVeyCBACustomHostInfoRec& host) const {
    QString address = host.BlogURL.isEmpty() ? host.HostName : host.BlogURL;
    if (!address.isEmpty() && !address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("http://"));
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

// The time in milliseconds makes the address differ from call to call, so a cached picture of an
// earlier code is not shown again.
void TVeyCNFOLClass::GetVerifyCodeURL(QString& url) {
    url = blog_ + QStringLiteral("/register/varify?t=1&") + DateTimeToUnixMsText(NowValue());
}

// ------------------------------------------------------------------ values

void TVeyCNFOLClass::PickChannel(QString& tags, QString& id, QString& name) {
    // Works on the caller's tags by reference, which is why NewPost and EditPost hand in a copy of
    // the post. The default row is passed along for tags that name no channel.
    vey_site_pages::TakeChannel(kCfChannels, kCfChannels[kCfDefaultChannel], tags, id, name);
}

QStringList TVeyCNFOLClass::ChannelNames() {
    return vey_site_pages::ChannelNamesOf(kCfChannels);
}

// A post id has the form "appeartime-articleid", as NewPost puts it together. From "1300000000-55"
// the part 1300000000 is read as Unix time and written out as date and time. The text is escaped
// here because EditPost adds it to a form that sends its values raw.
QString TVeyCNFOLClass::AppearTimeText(const QString& postId) {
    const QDateTime when = QDateTimeFromDateTime(
        TJebLibUtils::UnixStrToDateTime(postId.section(QLatin1Char('-'), 0, 0)));
    return URLEncodeText(when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), false);
}

// Reads a date cell of the post list, such as "2011-3-5&nbsp;8:05:09". Year to second must all be
// there and nothing else may stand around them; any other text gives the current time, so a caller
// cannot tell a failed reading from a post made just now.
TDateTime TVeyCNFOLClass::ParseDateTime(const QString& text) {
    QString spaced = text;
    const qsizetype nbsp = spaced.indexOf(QLatin1String("&nbsp;"));
    // One entity is expected, between date and time; the 6 is the length of "&nbsp;". Hard spaces
    // that arrive as characters are all replaced below.
    if (nbsp >= 0)
        spaced.replace(nbsp, 6, QLatin1Char(' '));
    spaced.replace(QChar(0xA0), QLatin1Char(' '));
    static const QRegularExpression form(
        QStringLiteral("^(\\d+)-(\\d+)-(\\d+)\\s+(\\d+):(\\d+):(\\d+)$"));
    const QRegularExpressionMatch m = form.match(spaced.trimmed());
    // Without a match the captures are empty and count as 0, which makes an invalid date and does
    // no harm. The validity check below also turns away matching texts with impossible values,
    // such as 2011-02-30.
    const QDateTime when(
        QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
        QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()));
    return m.hasMatch() && when.isValid() ? DateTimeFromQDateTime(when) : NowValue();
}

// Sets the headers for the calls the site's pages make by script. The edit page is read with
// requestedWith off, while the sends to /article/Action go with it on.
void TVeyCNFOLClass::SetAjaxHeaders(const QString& referer, bool requestedWith) {
    IJebHTTPCaller& caller = Caller();
    caller.SetContentType(vsp::kFormType);
    caller.SetConnection(QStringLiteral("keep-alive"));
    caller.SetAccept(QStringLiteral("application/json, text/javascript, */*"));
    caller.SetAcceptLanguage(QStringLiteral("zh-CN"));
    caller.SetAcceptEncoding(QStringLiteral("gzip,deflate"));
    caller.SetAcceptCharset(QStringLiteral("iso-8859-1,*,utf-8"));
    caller.SetReferer(referer);
    if (requestedWith)
        caller.AddHeaderLine(QStringLiteral("X-Requested-With"), QStringLiteral("XMLHttpRequest"));
}

// ------------------------------------------------------------------ log-in

bool TVeyCNFOLClass::SubmitLoginForm(const TVeyCBACustomHostInfoRec& host) {
    // Sends the log-in form. The referer is the same blog page that the form's "return" field
    // names as the place to go afterwards.
    Caller().SetReferer(blog_ + QStringLiteral("/?a=1&flag=1"));
    Caller().SetContentType(vsp::kFormType);
    QByteArray answer;
    // The "return" address is written already percent-encoded and so goes in raw; escaping it
    // again would turn each "%" into "%25".
    if (!HttpPostText(passport_ + QStringLiteral("/accounts/Login"),
                      TJebFormBody(0)
                          .Add("username", host.UserName.trimmed())
                          .Add("password", host.Password)
                          .Add("x", "15")
                          .Add("y", "9")
                          .Add("act", "login")
                          .Add("usertype", "0")
                          .Add("return",
                               QStringLiteral("http%3A%2F%2F") + blogHostName_ +
                                   QStringLiteral("%2F%3Fa%3D1%26flag%3D1"),
                               TJebFormEscape::Raw)
                          .Add("force", QString())
                          .Encoded(),
                      false, answer))
        return false;
    const QString text = QString::fromUtf8(answer);
    // The site refuses a log-in with a script that shows an alert, and the alert's words become
    // the failure text. An answer without "alert" counts as signed in; nothing else in it is
    // checked.
    if (text.contains(QLatin1String("alert"))) {
        SetFailure(98, QStringLiteral("EJebServerError"),
                   TextBetween(text, QStringLiteral("alert('"), QStringLiteral("')"), false));
        return false;
    }
    return true;
}

// Tries the kept session first and sends the form only if there is none or the site has ended it.
// With forBlogList it stops once signed in, because GetUsersBlogs does not need a blog address
// yet; otherwise it also sets blogURLText_, which the other operations rely on.
bool TVeyCNFOLClass::Login(const TVeyCBACustomHostInfoRec& host, bool forBlogList) {
    bool signedIn = false;
    QByteArray page;
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString())) {
        // A kept session is tested by reading the home page. If that request itself fails, the
        // log-in fails too and no new form is sent.
        if (!HttpGetText(blog_ + QStringLiteral("/register/Home"), page))
            return false;
        // Signed in elsewhere since: the kept login no longer holds.
        signedIn = !QString::fromUtf8(page).contains(kCfElsewhere);
    }
    if (!signedIn) {
        // The page that says the session was ended must go: HomeBlogAddress reads the home page
        // anew only when it gets an empty one, and would otherwise look for blogs in the old page.
        page.clear();
        if (!SubmitLoginForm(host))
            return false;
    }
    SetLoginState(true, QString());
    if (forBlogList)
        return true;
    blogURLText_ = Address(host);
    // A delete names no blog address, only the site's host: the owner's
    // home lists the blog.
    if (host.BlogURL.isEmpty()) {
        // After a reused session the page is already here and saves a second request; after a
        // fresh log-in it is empty and gets fetched.
        const QString listed = HomeBlogAddress(page);
        if (listed.isEmpty())
            return false;
        // The listed address passes through Address as well, so it gets the same scheme and loses
        // its end slashes like one from the settings.
        TVeyCBACustomHostInfoRec home;
        home.BlogURL = listed;
        blogURLText_ = Address(home);
    }
    return true;
}

// Returns the address of the first blog on the home page, or an empty text with a failure set. The
// page comes by value because an empty one is filled in here. Blogs read earlier into blogs_ are
// dropped.
QString TVeyCNFOLClass::HomeBlogAddress(QByteArray home) {
    if (home.isEmpty() && !HttpGetText(blog_ + QStringLiteral("/register/Home"), home))
        return {};
    // Login runs inside other operations, so the parse mode is changed for this one page and then
    // put back.
    const uint8_t mode = parseMode_;
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    parseMode_ = kCfBlogs;
    inArea_ = false;
    blogsEnded_ = false;
    ParseHTMLRaw(home);
    parseMode_ = mode;
    if (!blogs_.Blogs.isEmpty())
        return blogs_.Blogs.first().URL;
    // The start of the page goes into the failure text, cut to 200 characters, to show what the
    // site sent instead of a blog list.
    SetFailure(98, QStringLiteral("EJebServerError"),
               QStringLiteral("The home page lists no blog: ") + QString::fromUtf8(home).left(200));
    return {};
}

// ------------------------------------------------------------- operations

void TVeyCNFOLClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                   TVeyCBAGetUsersBlogsResultRec& result) {
    // Lists the account's blogs from the home page, then opens the article form of each to learn
    // its member id. The result is filled on every way out, so after a failure the caller gets
    // what was read so far instead of old data.
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    parseMode_ = kCfBlogs;
    if (!Login(host, true)) {
        result = blogs_;
        return;
    }
    blogs_.Text1 = host.UserName;
    QByteArray page;
    if (!HttpGetText(blog_ + QStringLiteral("/register/Home"), page)) {
        result = blogs_;
        return;
    }
    parseMode_ = kCfBlogs;
    inArea_ = false;
    blogsEnded_ = false;
    ParseHTMLRaw(page);
    // By reference, since the id is written into blogs_ itself. It replaces the path part that
    // DoHTMLTag stored as the id. If a request fails, the loop ends and the blogs after it keep
    // that path part.
    for (TVeyCBAGetUsersBlogsItemResultRec& blog : blogs_.Blogs) {
        if (!HttpGetText(blog.URL + QStringLiteral("/article/Add"), page))
            break;
        blog.BlogId = TextBetween(QString::fromUtf8(page), QStringLiteral("id=\"memid\" value=\""),
                                  QStringLiteral("\""), true);
    }
    if (Succeeded())
        (void)CheckBlogID(blogs_.Blogs.isEmpty() ? QString() : blogs_.Blogs.first().BlogId);
    result = blogs_;
}

// Fills categories_ from the category page. The caller must set parseMode_ to one of the two
// category modes before, or the links are passed over. Just the list is cleared, so the Text that
// GetCategories sets stays; a failed request leaves the list empty.
void TVeyCNFOLClass::ReadCategories() {
    categories_.Categories.clear();
    inArea_ = false;
    QByteArray page;
    if (HttpGetText(blogURLText_ + QStringLiteral("/articlesort/List"), page))
        ParseHTMLRaw(page);
}

void TVeyCNFOLClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBAGetCategoriesInfoRec&,
                                   TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    if (Login(host)) {
        parseMode_ = kCfCategories;
        categories_.Text = blogURLText_;
        ReadCategories();
    }
    result = categories_;
}

// Adds the first category of the list; further ones are not looked at. The steps are to read the
// hidden fields, have the site check the name, send the new category, and read the category page
// again to find the entry with its id.
bool TVeyCNFOLClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                   TVeyCBAGetCategoriesItemResultArray& items) {
    // Logs in only while inNewCategory_ is set. In other calls it builds on the blogURLText_ of a
    // log-in made before, as when NewPost comes here after its own.
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    const QString add = blogURLText_ + QStringLiteral("/articlesort/Add");
    QByteArray page;
    if (!HttpGetText(add, page))
        return false;
    QString rest = QString::fromUtf8(page);
    // memid is read before flashCode because CfNext only looks forward in the page.
    const QString memid = CfNext(rest, "name=\"memid\" value=\"");
    const QString flash = CfNext(rest, "name=\"flashCode\" value=\"");
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, add, true,
                           QStringLiteral("application/json, text/javascript, */*"));
    caller.AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest"));
    QByteArray answer;
    bool ok = HttpPostText(blog_ + QStringLiteral("/register/Check"),
                           TJebFormBody()
                               .Add("act", "asort")
                               .Add("memberid", memid, TJebFormEscape::Raw)
                               .Add("name", name)
                               .Encoded(),
                           false, answer);
    // The category is sent only after the check has answered "success". If it has not, answer
    // still holds the reply to the check, and that reply is judged below.
    if (ok && QString::fromUtf8(answer).contains(QLatin1String("success")))
        ok = HttpPostText(blogURLText_ + QStringLiteral("/articlesort/Action"),
                          TJebFormBody(65001, TJebFormEscape::Raw)
                              .Add("act", "addsort")
                              .Add("memid", memid)
                              .Add("sortid", QString())
                              .Add("flashCode", flash)
                              .Add("oldname", QString())
                              .Add("name", name, TJebFormEscape::Form)
                              .Add("subtitle", QString())
                              .Add("intro", QString())
                              .Add("rank", "0")
                              .Encoded(),
                          false, answer);
    const QString text = TJebRegExpr::DecodeUnicodeEscapes(QString::fromUtf8(answer));
    bool made = false;
    // A name that already exists counts as success too: the category is there, and reading the
    // list again finds its id just the same.
    if (ok && (text.contains(QStringLiteral("文章栏目添加成功")) ||
               text.contains(QStringLiteral("分类名称已经存在")))) {
        parseMode_ = kCfCategoriesAgain;
        ReadCategories();
        made = TakeCategoryNamed(details.first().Name, items);
    }
    // A request that failed without any answer keeps its own failure. In all other cases the
    // site's text is reported, also when the site agreed but the name is not in the list read
    // afterwards.
    if (!made && (Succeeded() || !answer.isEmpty()))
        SetFailure(98, QStringLiteral("EJebServerError"), text);
    parseMode_ = mode;
    return made;
}

void TVeyCNFOLClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAGetRecentPostsInfoRec& request,
                                    TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    if (!Login(host))
        return;
    // posts_ and pageCount_ are filled by the parser callbacks and still hold the last call's
    // values, so both are reset before the first page. A count of 0 also tells DoHTMLText that the
    // number of pages is yet to be read.
    posts_.clear();
    pageCount_ = 0;
    Progress(10);
    const QString list = blogURLText_ + QStringLiteral("/manage/article/List");
    const int32_t wanted = std::max(request.Count, 0);
    QByteArray page;
    // The number of pages is known only after the first page has been parsed, so p == 1 lets the
    // loop start while pageCount_ is 0.
    for (int32_t p = 1; p == 1 || p <= pageCount_; ++p) {
        if (!HttpGetText(p == 1 ? list : QStringLiteral("%1/%2").arg(list).arg(p), page))
            break;
        if (p == 1)
            Progress(20);
        parseMode_ = kCfPostList;
        inArea_ = false;
        ParseHTMLRaw(page);
        // No paging text was found, so the list is taken as a single page.
        if (pageCount_ == 0)
            pageCount_ = 1;
        if (TrimPosts(wanted))
            break;
        if (p > 1) {
            // Spreads the pages over the range from 20 to 90: page 3 of 7 gives 20 + 210 / 7 = 50.
            // Multiplying before dividing matters, as p / pageCount_ in whole numbers would be 0
            // up to the last page.
            RaiseProgress(20 + 70 * p / pageCount_);
        }
    }
    Progress(100);
    // A page that could not be read ends the loop, but the posts of the pages before it are still
    // handed over.
    result.Posts = posts_;
}

void TVeyCNFOLClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                             const TVeyCBAGetPostInfoRec& request,
                             TVeyCBAGetPostResultRec& result) {
    // Puts the post together from two pages: the edit form gives title, tags, summary, content and
    // settings, and the public page gives the private mark and the category link. Each early
    // return hands over what has been read until then.
    BeginPost(request);
    if (!Login(host)) {
        result = post_;
        return;
    }
    parseMode_ = kCfEditPage;
    post_.Post.PostStatus = 0;
    const QString edit = blogURLText_ + QStringLiteral("/article/Edit");
    SetAjaxHeaders(edit, false);
    QByteArray answer;
    // The edit page is asked for with the whole post id, while the send in EditPost uses just the
    // part behind the dash as articleid.
    if (!HttpPostText(edit,
                      TJebFormBody(65001, TJebFormEscape::Raw)
                          .Add("act", "edit")
                          .Add("articleid", request.PostId)
                          .Encoded(),
                      false, answer)) {
        result = post_;
        return;
    }
    // The parser's working fields outlive a call, so they are emptied here; otherwise content or a
    // channel from the post read before would run into this one.
    ClearValues();
    section_ = 0;
    channelText_.clear();
    collector_.clear();
    ParseHTMLRaw(answer);
    TVeyCBAPostInfoRec& post = post_.Post;
    // The channel's name goes before the tags, so that "基金" and the tags "a,b" give "基金,a,b". When
    // the post is sent again, PickChannel can find the channel there.
    if (!channelText_.isEmpty() && !post.Keywords.contains(channelText_))
        post.Keywords = post.Keywords.isEmpty() ? channelText_
                                                : channelText_ + QLatin1Char(',') + post.Keywords;
    // The collected text begins inside the opening textarea tag, so everything up to the first ">"
    // is dropped. Without a ">", indexOf gives -1 and mid(0) keeps the whole text.
    QString body = collector_.mid(collector_.indexOf(QLatin1Char('>')) + 1);
    const qsizetype end = body.indexOf(QLatin1String("</textarea>"), 0, Qt::CaseInsensitive);
    if (end >= 0)
        body.remove(end, 20);
    post.Content = body;
    // Keeps the property chosen in the edit form, stored as value 1. NewPost and EditPost read it
    // back from ExtraText, so it survives a round of reading and sending.
    post.ExtraText = GetValuesText();
    if (post.Link.isEmpty())
        post.Link = blogURLText_ + QStringLiteral("/article/%1.html").arg(request.PostId);
    QByteArray page;
    if (!HttpGetText(post.Link, page)) {
        result = post_;
        return;
    }
    const QString text = QString::fromUtf8(page);
    // The public page can only turn the post to private here; without the mark, the status read
    // from the form stays.
    if (text.contains(QStringLiteral("阅读对象：私有")))
        post.PostStatus = 1;
    // For a link ending in /sort/12">Funds</a> the id is 12 and the name Funds. They replace what
    // the edit form gave; if the page has no such link, the form's values stay.
    const QString column =
        TextBetween(text, QStringLiteral("栏目：<a"), QStringLiteral("</a>"), false);
    if (!column.isEmpty()) {
        post.FirstCategoryId =
            TextBetween(column, QStringLiteral("/sort/"), QStringLiteral("\""), false);
        post.FirstCategory = TJebLibUtils::TextAfter(column, QStringLiteral(">"), false);
    }
    result = post_;
}

void TVeyCNFOLClass::FinalCheck(bool answered, const QString& answer, const QString& success) {
    // Only an answer tells; a failed request, a cancel or a refused code stands.
    if (!answered) {
        // Nothing has been answered and no failure is recorded, as when the code rounds end before
        // a send. Without a failure set here, NewPost would go on as if the article were
        // published.
        if (Succeeded())
            SetFailure(98, QStringLiteral("EJebServerError"), answer);
        return;
    }
    if (answer.contains(QStringLiteral("在30分钟内不可发表相同文章"))) {
        // Has a code of its own, so that a caller can tell the wait for a repeated article from
        // the general failure 98.
        SetFailure(CodeSameArticle, QStringLiteral("EJebServerError"),
                   QStringLiteral("在30分钟内不可发表相同文章！"));
        return;
    }
    if (!answer.contains(success))
        SetFailure(98, QStringLiteral("EJebServerError"), answer);
}

void TVeyCNFOLClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                             const TVeyCBANewPostInfoRec& request,
                             TVeyCBANewPostResultRec& result) {
    if (!Login(host))
        return;
    // A copy, because the channel is taken out of the keywords and a new category may be entered,
    // while the request stays as given.
    TVeyCBAPostInfoRec post = request.Post;
    QString channelId, channelName;
    PickChannel(post.Keywords, channelId, channelName);
    const QString add = blogURLText_ + QStringLiteral("/article/Add");
    QByteArray page;
    if (!HttpGetText(add, page))
        return;
    // The hidden fields are read in the order of this page: memid, groupStr, blogName, flashCode,
    // then the category box. The edit page has another order, so these calls cannot be shared as
    // they stand.
    QString rest = QString::fromUtf8(page);
    const QString memid = CfNext(rest, "id=\"memid\" value=\"");
    const QString groupStr = CfNext(rest, "name=\"groupStr\" value=\"");
    const QString blogName = CfNext(rest, "name=\"blogName\" value=\"");
    const QString flashCode = CfNext(rest, "id=\"flashCode\" value=\"");
    const QString sorts = CfNext(rest, "<select name=\"sortId\" id=\"sortId\">", "</select>");
    const QString firstSort =
        TextBetween(sorts, QStringLiteral("option value=\""), QStringLiteral("\""), true);
    (void)EnsureNewCategory(post, result.Categories);
    // A post without a category goes into the first one the form offers. This must come after
    // EnsureNewCategory, which gets the post to enter a new category's id.
    const QString category = post.FirstCategoryId.isEmpty() ? firstSort : post.FirstCategoryId;
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    SetValuesText(post.ExtraText);
    // The property kept by GetPost, or "1" for a post that brings none.
    const QString property = GetValue(1).isEmpty() ? QStringLiteral("1") : GetValue(1);
    // Any post status other than 0 is sent as "3", the same value that EditPageTag turns back into
    // status 1.
    const QString readStatus = request.PostStatus != 0 ? QStringLiteral("3") : QStringLiteral("0");
    // Holds all fields except the code. Each round below copies it and adds its own "validate", so
    // a wrong code does not leave an old value in the form.
    TJebFormBody fixedPart(65001, TJebFormEscape::Raw);
    fixedPart.Add("memid", memid)
        .Add("act", "add")
        .Add("groupStr", groupStr)
        .Add("blogName", blogName, TJebFormEscape::Form)
        .Add("flashCode", flashCode);
    CfAddArticle(fixedPart, post, property, channelId, category, readStatus)
        .Add("Aprivew", QString())
        .Add("gAprivew", QString());
    QString answer;
    bool answered = false;
    // Asks for a code and sends until the site accepts or refuses the article for another reason.
    // Only the sentence for a wrong code leads to another round; a failed request, a missing code
    // or a cancel ends the loop, and FinalCheck then judges the last state.
    while (!verifyCodeAborted_) {
        TVeyVerifyCodeInfoRec info;
        info.VerifyKind = 2;
        if (!RequestVerifyCode(QString(), info))
            break;
        SetAjaxHeaders(add, true);
        Caller().AddHeaderLine(QStringLiteral("Origin"), blog_);
        QByteArray bytes;
        answered = HttpPostText(blogURLText_ + QStringLiteral("/article/Action"),
                                TJebFormBody(fixedPart)
                                    .Add("validate", info.VerifyCode, TJebFormEscape::Form)
                                    .Encoded(),
                                false, bytes);
        answer = TJebRegExpr::DecodeUnicodeEscapes(QString::fromUtf8(bytes));
        if (!answered || !answer.contains(QStringLiteral("验证码信息错误")))
            break;
    }
    FinalCheck(answered, answer, QStringLiteral("文章发表成功"));
    if (!Succeeded())
        return;
    // Joins the two numbers of the answer, so appeartime 1300000000 and articleid 55 give
    // "1300000000-55". The time must stay in the id: EditPost sends it back, and the article's
    // page address contains it.
    result.PostId =
        TextBetween(answer, QStringLiteral("\"appeartime\":\""), QStringLiteral("\""), false) +
        QLatin1Char('-') +
        TextBetween(answer, QStringLiteral("\"articleid\":\""), QStringLiteral("\""), false);
    result.Permalink = blogURLText_ + QStringLiteral("/article/%1.html").arg(result.PostId);
}

void TVeyCNFOLClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBAEditPostInfoRec& request,
                              TVeyCBAEditPostResultRec& result) {
    // Stays false until the site has confirmed the change, so each early return reports the post
    // as not edited.
    result.Done = false;
    if (!Login(host))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    QString channelId, channelName;
    PickChannel(post.Keywords, channelId, channelName);
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    SetValuesText(post.ExtraText);
    const QString property = GetValue(1).isEmpty() ? QStringLiteral("1") : GetValue(1);
    const QString readStatus = request.PostStatus != 0 ? QStringLiteral("3") : QStringLiteral("0");
    const QString edit = blogURLText_ + QStringLiteral("/article/Edit");
    SetAjaxHeaders(edit, false);
    QByteArray bytes;
    if (!HttpPostText(edit,
                      TJebFormBody(65001, TJebFormEscape::Raw)
                          .Add("act", QString())
                          .Add("articleid", request.PostId)
                          .Encoded(),
                      false, bytes))
        return;
    // On the edit page the category box stands before flashCode, memid and groupStr, so it has to
    // be taken first.
    QString rest = QString::fromUtf8(bytes);
    const QString sorts = CfNext(rest, "<select name=\"sortId\" id=\"sortId\">", "</select>");
    const QString firstSort =
        TextBetween(sorts, QStringLiteral("option value=\""), QStringLiteral("\""), true);
    const QString flashCode = CfNext(rest, "name=\"flashCode\" value=\"");
    const QString memid = CfNext(rest, "name=\"memid\" value=\"");
    const QString groupStr = CfNext(rest, "name=\"groupStr\" value=\"");
    (void)EnsureNewCategory(post, result.Categories);
    const QString category = post.FirstCategoryId.isEmpty() ? firstSort : post.FirstCategoryId;
    SetAjaxHeaders(edit, true);
    // Splits the id again: the part behind the dash goes as articleid, the part before it as
    // appeartime. Unlike a new post, an edit sends no code and is therefore tried once.
    const bool answered =
        HttpPostText(blogURLText_ + QStringLiteral("/article/Action"),
                     CfAddArticle(TJebFormBody(65001, TJebFormEscape::Raw)
                                      .Add("articleid", request.PostId.section(QLatin1Char('-'), 1))
                                      .Add("act", "edit")
                                      .Add("appeartime", AppearTimeText(request.PostId)),
                                  post, property, channelId, category, readStatus)
                         .Add("flashCode", flashCode)
                         .Add("memid", memid)
                         .Add("groupStr", groupStr)
                         .Encoded(),
                     false, bytes);
    const QString answer = TJebRegExpr::DecodeUnicodeEscapes(QString::fromUtf8(bytes));
    FinalCheck(answered, answer, QStringLiteral("编辑修改成功"));
    if (!Succeeded())
        return;
    result.Done = true;
    result.PostId = request.PostId;
    result.Permalink = request.Post.Link.isEmpty()
                           ? blogURLText_ + QStringLiteral("/article/%1.html").arg(request.PostId)
                           : request.Post.Link;
}

bool TVeyCNFOLClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    const QString list = blogURLText_ + QStringLiteral("/manage/article/List");
    QByteArray page;
    if (!HttpGetText(list, page))
        return false;
    const QString text = QString::fromUtf8(page);
    // The list page holds the member id in its script and not in a form field: "var memberid =
    // 77;" gives 77 once the spaces are trimmed.
    const QString memberId =
        TextBetween(text, QStringLiteral("var memberid ="), QStringLiteral(";"), false).trimmed();
    const QString flash =
        TextBetween(text, QStringLiteral("flashCode = \""), QStringLiteral("\""), false);
    SetAjaxHeaders(list, true);
    QByteArray bytes;
    if (!HttpPostText(blogURLText_ + QStringLiteral("/article/Action"),
                      TJebFormBody(65001, TJebFormEscape::Raw)
                          .Add("id", request.PostId)
                          .Add("memid", memberId)
                          .Add("flashCode", flash)
                          .Add("act", "del")
                          .Encoded(),
                      false, bytes))
        return false;
    const QString answer = TJebRegExpr::DecodeUnicodeEscapes(QString::fromUtf8(bytes));
    // Only this sentence counts as deleted. Any other answer becomes the failure text, even though
    // the request itself went through.
    if (answer.contains(QStringLiteral("文章删除成功")))
        return true;
    SetFailure(98, QStringLiteral("EJebServerError"), answer);
    return false;
}

void TVeyCNFOLClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBANewMediaObjectInfoRec& request,
                                    TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    // Follows the editor's picture dialog: the dialog page names the upload page, the picture is
    // posted, the answer names a result page, and that page holds the picture's address. Each step
    // needs an address found in the step before.
    const QString dialog = blog_ + QStringLiteral("/FCKeditor/editor/dialog/fck_image_.html");
    Caller().SetReferer(blog_ + QStringLiteral("/FCKeditor/editor/fckdialog.html"));
    QByteArray page;
    if (!HttpGetText(dialog, page))
        return;
    const QString upload =
        TextBetween(QString::fromUtf8(page), QStringLiteral("window.location.href='"),
                    QStringLiteral("'"), false);
    // The upload address carries the return address behind "urls="; it goes back to the site as
    // the form's returnurl.
    const QString back = TJebLibUtils::TextAfter(upload, QStringLiteral("urls="), false);
    Caller().SetReferer(dialog);
    if (!HttpGetText(upload, page))
        return;
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    // Bound by reference: the body is given a pointer to the file, so both must live until the
    // post is done. picture keeps them to the end of the method.
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("filename"), request.Media.FileName);
    body.AddFile(QStringLiteral("uploadimage"), request.Media.FileName, &file,
                 request.Media.MimeType);
    body.AddFormField(QStringLiteral("remark"), QString());
    body.AddFormField(QStringLiteral("act"), QStringLiteral("blogupload"));
    body.AddFormField(QStringLiteral("returnurl"), back);
    body.AddFormField(QStringLiteral("backurl"), upload);
    body.Finish();
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(vsp::kBrowserAccept);
    caller.SetReferer(upload);
    // The type has to come from the body itself, because it names the boundary that separates the
    // parts; the usual form type would make them unreadable for the server.
    caller.SetContentType(body.ContentType());
    QByteArray bytes;
    const bool posted =
        HttpPostStream(passport_ + QStringLiteral("/comupload/action"), body, false, bytes);
    // Put back before the result is checked, so that a failed upload does not leave the multipart
    // type on the shared caller for later form sends.
    caller.SetContentType(vsp::kFormType);
    if (!posted)
        return;
    const QString answer = QString::fromUtf8(bytes);
    QString target =
        TextBetween(answer, QStringLiteral("location.href='"), QStringLiteral("'"), false);
    // Both are needed: the sentence says that the picture was taken, and without the address there
    // is no page to read its location from.
    if (!answer.contains(QStringLiteral("附件上传成功!")) || target.isEmpty()) {
        SetFailure(98, QStringLiteral("EJebServerError"), answer);
        return;
    }
    // The answer leads to the upload host; the page is read from the blog host.
    const qsizetype at = target.indexOf(uploadResult_);
    // An empty uploadResult_ would be found at position 0 and put the blog host in front of the
    // whole address, so it is ruled out as well.
    if (at >= 0 && !uploadResult_.isEmpty())
        target.replace(at, uploadResult_.size(), blogHostName_);
    caller.SetReferer(passport_ + QStringLiteral("/comupload/action"));
    if (!HttpGetText(target, page))
        return;
    const QString text = QString::fromUtf8(page);
    // The picture's address stands either in an image tag or as the argument after 'content' in
    // the page's script. The script is tried only when the tag gives nothing, and finding neither
    // is a failure.
    result.URL = TextBetween(text, QStringLiteral("<img src=\""), QStringLiteral("\""), false);
    if (result.URL.isEmpty())
        result.URL = TextBetween(text, QStringLiteral("'content','"), QStringLiteral("'"), false);
    if (result.URL.isEmpty())
        SetFailure(98, QStringLiteral("EJebServerError"), text);
}

// ----------------------------------------------------------------- parsing

void TVeyCNFOLClass::EditPageTag(const QString& tagName, const QString& attrName,
                                 const QString& attrValue, bool& wantText, bool& wantRaw) {
    // Reads the edit form one attribute at a time. A control's name sets section_, and the value
    // or options that follow are filed by it. The name must therefore come before the value within
    // an input tag.
    TVeyCBAPostInfoRec& post = post_.Post;
    // Inside the article's content its own tags must not be taken for form controls, so they are
    // passed over. The first span with an id ends the content and the raw collecting.
    if (section_ == kCfContent) {
        if (vsp::Is(tagName, "span") && vsp::Is(attrName, "id")) {
            wantRaw = false;
            section_ = 0;
        }
        return;
    }
    if ((vsp::Is(tagName, "select") || vsp::Is(tagName, "input") || vsp::Is(tagName, "textarea")) &&
        vsp::Is(attrName, "name")) {
        const bool select = vsp::Is(tagName, "select");
        const bool input = vsp::Is(tagName, "input");
        // Controls that are not listed set the section to 0, so that their values and options do
        // not land in the field read before.
        section_ = select && vsp::Is(attrValue, "property")     ? kCfProperty
                   : input && vsp::Is(attrValue, "title")       ? kCfTitle
                   : input && vsp::Is(attrValue, "tag")         ? kCfTag
                   : select && vsp::Is(attrValue, "tagid")      ? kCfChannel
                   : select && vsp::Is(attrValue, "sortid")     ? kCfSort
                   : select && vsp::Is(attrValue, "readstatus") ? kCfReadStatus
                                                                : 0;
        if (vsp::Is(tagName, "textarea") && vsp::Is(attrValue, "summary")) {
            wantText = true;
            textFor_ = kCfTextSummary;
        } else if (vsp::Is(tagName, "textarea") && vsp::Is(attrValue, "content")) {
            section_ = kCfContent;
            wantRaw = true;
        }
        return;
    }
    if (vsp::Is(tagName, "input") && vsp::Is(attrName, "value")) {
        if (section_ == kCfTitle)
            post.Title = attrValue;
        else if (section_ == kCfTag)
            post.Keywords = attrValue;
        return;
    }
    if (!vsp::Is(tagName, "option"))
        return;
    if (vsp::Is(attrName, "value"))
        tagValue_ = attrValue;
    if (vsp::Is(attrName, "selected"))
        tagSelected_ = true;
    // The value and selected attributes may come in either order; the option is used once both
    // have been seen. A null tagValue_ means that no value has come yet, as DoHTMLTag resets it at
    // the start of a tag.
    if (!tagSelected_ || tagValue_.isNull())
        return;
    switch (section_) {
        case kCfProperty:
            SetValue(1, tagValue_);
            break;
        case kCfChannel:
            wantText = true;
            textFor_ = kCfTextChannel;
            break;
        case kCfSort:
            // Only the part before a comma is the id, so a value of "12,5" gives 12.
            post.FirstCategoryId = tagValue_.section(QLatin1Char(','), 0, 0);
            wantText = true;
            textFor_ = kCfTextSortName;
            break;
        case kCfReadStatus:
            post.PostStatus = tagValue_ == QLatin1String("3") ? 1 : 0;
            break;
        default:
            break;
    }
    // Cleared after use, so that a further attribute of the same option does not file it a second
    // time.
    tagSelected_ = false;
    tagValue_ = QString();
}

void TVeyCNFOLClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                               QString& attrValue, bool& wantText, bool&, bool& wantRaw) {
    // The call comes once for each attribute, and position 0 marks the first. What was noted from
    // the tag before must not carry over into the new one.
    if (position == 0) {
        tagSelected_ = false;
        tagValue_ = QString();
    }
    switch (parseMode_) {
        case kCfBlogs:
            if (vsp::Is(tagName, "table") && vsp::Is(attrName, "class")) {
                // Reaching this table without any blog found means there is none to come, so the
                // rest of the page is not parsed.
                if (vsp::Is(attrValue, "bg_white1") && blogs_.Blogs.isEmpty())
                    StopParsing();
                else if (vsp::Is(attrValue, "cen2-a-3"))
                    inArea_ = true;
            } else if (inArea_ && vsp::Is(tagName, "a") && vsp::Is(attrName, "href")) {
                // This link closes the blog area. Other links in it are blogs, apart from those to
                // articles and settings, which belong to a blog already listed.
                if (vsp::Has(attrValue, "/blogcnfol/")) {
                    inArea_ = false;
                } else if (!vsp::Has(attrValue, "/article/") && !vsp::Has(attrValue, "/config/")) {
                    TVeyCBAGetUsersBlogsItemResultRec blog;
                    blog.URL = attrValue;
                    QString id = attrValue;
                    // Leaves the path as the id: the blog host followed by "/abc" gives "abc".
                    // GetUsersBlogs later replaces it with the member id.
                    if (id.startsWith(blog_, Qt::CaseInsensitive))
                        id.remove(0, blog_.size());
                    while (id.startsWith(QLatin1Char('/')))
                        id.remove(0, 1);
                    blog.BlogId = id;
                    blog.Tags = ChannelNames();
                    blogs_.Blogs.append(blog);
                    // The two go together: wantText asks for the text after the tag, and textFor_
                    // tells DoHTMLText to store it as the name of the entry just appended.
                    wantText = true;
                    textFor_ = kCfTextBlogName;
                }
            }
            return;
        case kCfCategories:
        case kCfCategoriesAgain:
        case kCfPostList:
            // Links count only between the table of class bd_tab and the next form, which keeps
            // menu links outside the list from being read as categories or posts.
            if (vsp::Is(tagName, "table") && vsp::Is(attrName, "class") &&
                vsp::Is(attrValue, "bd_tab")) {
                inArea_ = true;
            } else if (inArea_ && vsp::Is(tagName, "form")) {
                inArea_ = false;
            } else if (inArea_ && parseMode_ != kCfPostList && vsp::Is(tagName, "a") &&
                       vsp::Is(attrName, "href") &&
                       vsp::Has(attrValue, "/manage/article/sortlist/")) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.URL = attrValue;
                // The address is lowered so that the search finds the path in any letter case; the
                // id is cut from the lowered text.
                item.CategoryId = TJebLibUtils::TextAfter(
                    attrValue.toLower(), QStringLiteral("/manage/article/sortlist/"), false);
                categories_.Categories.append(item);
                wantText = true;
                textFor_ = kCfTextCategory;
            } else if (inArea_ && parseMode_ == kCfPostList && vsp::Is(tagName, "a") &&
                       vsp::Is(attrName, "href") && vsp::Has(attrValue, "/article/") &&
                       vsp::Has(attrValue, ".html")) {
                TVeyCBAPostInfoRec post;
                post.Link = attrValue;
                // "/article/1300000000-55.html" gives the id "1300000000-55", in the same form
                // that NewPost returns.
                post.PostId = TextBetween(attrValue.toLower(), QStringLiteral("/article/"),
                                          QStringLiteral(".html"), false);
                posts_.append(post);
                wantText = true;
                textFor_ = kCfTextPostTitle;
            } else if (inArea_ && parseMode_ == kCfPostList && vsp::Is(tagName, "td")) {
                // The cells are all asked for, because neither the date nor the paging text can be
                // told by its tag; DoHTMLText sorts them by content.
                wantText = true;
                textFor_ = kCfTextCell;
            }
            return;
        case kCfEditPage:
            EditPageTag(tagName, attrName, attrValue, wantText, wantRaw);
            return;
        default:
            return;
    }
}

void TVeyCNFOLClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    // Taken and reset at once, so a text that arrives without a new request from DoHTMLTag is not
    // stored in the same field again.
    const int32_t field = textFor_;
    textFor_ = 0;
    switch (field) {
        case kCfTextBlogName:
            if (!blogs_.Blogs.isEmpty())
                blogs_.Blogs.last().BlogName = text.trimmed();
            return;
        case kCfTextCategory:
            if (!categories_.Categories.isEmpty())
                categories_.Categories.last().Name = CfSpaced(text);
            return;
        case kCfTextPostTitle:
            if (!posts_.isEmpty())
                posts_.last().Title = text.trimmed();
            return;
        case kCfTextCell:
            // A cell with both a dash and a colon is taken as the date of the post appended last,
            // so the title link has to come before the date in a row. Dates seen before any post
            // are passed over.
            if (text.contains(QLatin1Char('-')) && text.contains(QLatin1Char(':')) &&
                !posts_.isEmpty()) {
                posts_.last().DateCreated = ParseDateTime(text);
            } else if (pageCount_ == 0 && text.contains(QStringLiteral("(每页10条,当前页: "))) {
                bool ok = false;
                // From "(每页10条,当前页: 1/7)" the text between "/" and ")" gives 7 pages. If it is no
                // number, one page is assumed. The count is read once, from the first page that
                // shows it.
                const int32_t pages =
                    TextBetween(text, QStringLiteral("/"), QStringLiteral(")"), false)
                        .trimmed()
                        .toInt(&ok);
                pageCount_ = ok ? pages : 1;
            }
            return;
        case kCfTextSummary:
            post_.Post.Excerpt = text;
            return;
        case kCfTextChannel:
            channelText_ = text.trimmed();
            return;
        case kCfTextSortName:
            post_.Post.FirstCategory = text.trimmed();
            return;
        default:
            return;
    }
}

void TVeyCNFOLClass::DoHTMLRaw(const QString& raw) {
    // Appends, so content arriving in several pieces stays whole. The ends of the textarea tag are
    // still in it and are cut off by GetPost.
    if (parseMode_ == kCfEditPage && section_ == kCfContent)
        collector_ += raw;
}

constexpr int32_t kCNFOLHostIds[] = {8001};
// The first two carry a scheme because paths are appended to them. The third is a bare name, as it
// is searched for inside an address and exchanged for the blog's bare host name.
constexpr TProviderHostDefault kCNFOLHosts[] = {
    {VeyProviderRole::CNFOLPassport, "http://passport.cnfol.com"},
    {VeyProviderRole::CNFOLBlog, "http://blog.cnfol.com"},
    {VeyProviderRole::CNFOLUploadResult, "upload.cnfol.com"},
};

VEY_SITE_PROVIDER(TVeyCNFOLClass, .HostIds = kCNFOLHostIds, .Hosts = kCNFOLHosts);

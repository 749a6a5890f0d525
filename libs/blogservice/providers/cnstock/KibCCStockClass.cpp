/*
 * Talks to the CCStock blog over HTTP to sign in, list, read, write and delete posts, keep
 * categories and upload pictures. The writing side fills a form body, posts it and looks for marks
 * such as "ok|" in the short answer. The reading side goes through ParsePage, which sets
 * parseMode_ and parseState_ and walks the HTML, so that DoHTMLTag and DoHTMLText fill posts_ or
 * post_ piece by piece. The blog id in blogIdText_ ties both sides together: list addresses, post
 * links and the search for a new post's id are built from it, so sign-in has to come first.
 */
#include "KibCCStockClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyCNStockChinaCom10JQKACCStockHosts.h"
#include "VeySiteForm.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

// Values of parseMode_, which tell DoHTMLTag and DoHTMLText what page they are walking. They
// overlap with the parse states below (9 is both kCcsEdit and kCcsContent), which works because
// modes and states are held in separate members. kCcsCategoriesAgain also serves as the flag by
// which AddCategories tells GetCategories to skip the sign-in.
constexpr uint8_t kCcsCategories = 3, kCcsList = 4, kCcsPublic = 5, kCcsEdit = 9, kCcsDrafts = 11,
                  kCcsCategoriesAgain = 14;
constexpr uint8_t kCcsSiteFailure = 98;
// Parse states.
constexpr uint8_t kCcsTitle = 1, kCcsTime = 2, kCcsTags = 3, kCcsCategoryName = 5, kCcsCategory = 6,
                  kCcsPager = 8, kCcsContent = 9, kCcsEntry = 14, kCcsChannel = 24,
                  kCcsIndexLog = 30;

// The first row doubles as the fallback of TakeChannelFromTags and ChannelNameOf, so putting
// another row on top changes where posts without a channel tag go. NewMediaObject writes the id 13
// out by itself and does not follow this table.
constexpr vsp::TSiteNamedId kCcsChannels[] = {{"13", "财经金融"}, {"17", "心情随笔"},
                                              {"18", "娱乐休闲"}, {"93", "股海征战"},
                                              {"95", "文学世界"}, {"97", "创业板"}};

QString CcsText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An address inside a form value, encoded with upper-case hex digits.
QString CcsReturnAddress(const QString& address) {
    // Turns "://" into "%3A%2F%2F". Callers must add the result with TJebFormEscape::Raw, since a
    // second escaping would make "%253A" of "%3A".
    return QString::fromLatin1(QUrl::toPercentEncoding(address));
}

// Puts the comma in only when both sides have text, so an empty side leaves no stray comma behind.
// The order of the arguments is the order of the result: EditTag passes the channel first, the
// public page passes a newly found tag last.
QString CcsJoinTags(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    return second.isEmpty() ? first : first + u',' + second;
}

}  // namespace

// What a new post's form and an edit's share.
struct TKibCCStockClass::TPostForm {
    // IsDraft and CommentsAllowed hold the "0" or "1" that is sent to the site, already translated
    // by PrepareForm from the request's own codes.
    QString Title, Content, ChannelId, UserCategory, IsDraft, CommentsAllowed;
    QString Id;            // the post edited; empty for a new one
    TVeyFormPairs Moment;  // a new post's tags, date and time
};

TKibCCStockClass::TKibCCStockClass() {
    providerId_ = Id;
    passport_ = ProviderHost(VeyProviderRole::CCStockPassport);
    blog_ = ProviderHost(VeyProviderRole::CCStockBlog);
    Caller().SetUserAgent(vsp::kLumivoUserAgent);
    Caller().SetContentType(vsp::kFormType);
}

// The default hosts at the end of the file carry no trailing slash, so a path has to start with
// one.
QString TKibCCStockClass::Address(const QString& path) const {
    return blog_ + path;
}

// The table's order decides, not that of the tags: "创业板,财经金融" gives 13, because its row stands
// before row 97.
std::pair<QString, QString> TKibCCStockClass::TakeChannelFromTags(const QString& tags) {
    return vsp::FirstNamedIn(kCcsChannels, tags, kCcsChannels[0]);
}

QStringList TKibCCStockClass::GetChannelNames() {
    return vsp::NamesOf(kCcsChannels);
}

QString TKibCCStockClass::ChannelNameOf(const QString& id) {
    // The first channel's name is handed over as the answer for an id that the table lacks.
    return vsp::NameWithId(kCcsChannels, id, CcsText(kCcsChannels[0].Name));
}

// Finds the separators from left to right and cuts each field backwards from the separator that
// ends it, so text in front of the year does not matter. In "(2011-03-05 09:30)" the separators
// stand at 5, 8, 11, 14 and 17, which puts the year at 1, the month at 6, the day at 9, the hour
// at 12 and the minute at 15.
TDateTime TKibCCStockClass::ParseListTime(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype first = t.indexOf(u'-');
    // Each search starts behind the previous hit and is skipped once one has failed, so a missing
    // separator carries its -1 through to close.
    const qsizetype second = first < 0 ? -1 : t.indexOf(u'-', first + 1);
    const qsizetype blank = second < 0 ? -1 : t.indexOf(u' ', second + 1);
    const qsizetype colon = blank < 0 ? -1 : t.indexOf(u':', blank + 1);
    const qsizetype close = colon < 0 ? -1 : t.indexOf(u')', colon + 1);
    // Testing close alone covers all missing separators; the other comparisons keep the cuts below
    // from starting before the beginning of the text.
    if (close < 0 || first < 4 || second < 2 || blank < 2 || colon < 2 || close < 2)
        return NowValue();
    bool ok[5] = {};
    const QDate date(t.mid(first - 4, 4).toInt(&ok[0]), t.mid(second - 2, 2).toInt(&ok[1]),
                     t.mid(blank - 2, 2).toInt(&ok[2]));
    const QTime time(t.mid(colon - 2, 2).toInt(&ok[3]), t.mid(close - 2, 2).toInt(&ok[4]));
    for (const bool b : ok) {
        if (!b)
            return NowValue();
    }
    // Five numbers need not make a date: month 13 passes the loop above and gives an invalid
    // QDate, which is left to DateTimeOrNow.
    return DateTimeOrNow(date, time);
}

void TKibCCStockClass::SetFormHeaders(const QString& referer) {
    vsp::SetBrowserHeaders(Caller(), referer, false);
}

void TKibCCStockClass::SetAjaxHeaders(const QString& referer) {
    IJebHTTPCaller& caller = Caller();
    // The lines stay on the caller, as the site's script keeps them.
    caller.SetCustomHeaders({QStringLiteral("x-requested-with: XMLHttpRequest"),
                             QStringLiteral("x-prototype-version: 1.6.0.2")});
    vsp::SetBrowserHeaders(
        caller, referer, false,
        QStringLiteral("text/javascript, text/html, application/xml, text/xml, */*"));
    // This content type outlives the request, so code that later posts a plain form through the
    // same caller has to set its own, as Login does.
    caller.SetContentType(QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
}

// ------------------------------------------------------------------ log-in

bool TKibCCStockClass::Login(const TVeyCBACustomHostInfoRec& host) {
    // Asked even when a fresh sign-in is wanted: it ties the new login to the account.
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) &&
        !inNewCategory_) {
        // The panel page is not fetched on this path, so the blog's address comes from the host
        // record and not from the site.
        blogURLText_ = host.BlogURL;
        return true;
    }
    // Used twice, as ComeUrl in the passport form and as the return value in the panel's address;
    // both take it raw because it is encoded here.
    const QString back = CcsReturnAddress(blog_);
    SetFormHeaders(blog_ + u'/');
    // SetAjaxHeaders may have left its own content type on the caller from an earlier operation.
    Caller().SetContentType(vsp::kFormType);
    QByteArray bytes;
    if (!HttpPostText(passport_ + QStringLiteral("/login.php"),
                      TJebFormBody()
                          .Add("username", host.UserName.trimmed())
                          .Add("charset", "UTF-8")
                          .Add("password", host.Password)
                          .Add("ComeUrl", back, TJebFormEscape::Raw)
                          .Encoded(),
                      false, bytes))
        return false;
    // The passport's answer is not examined. Whether the sign-in worked is read from this page,
    // whose bytes replace that answer.
    if (!HttpGetText(TJebFormBody()
                         .Add("return", back, TJebFormEscape::Raw)
                         .AppendTo(Address(QStringLiteral("/create/panel"))),
                     bytes))
        return false;
    const QString page = QString::fromUtf8(bytes);
    if (!page.contains(CcsText("资料修改"))) {
        SiteFailure(page);
        return false;
    }
    // A page holding album?uid=42 followed by a quote gives the id 42, and the blog's address then
    // ends in "/u42".
    blogIdText_ =
        TJebLibUtils::GetBetween(page, QStringLiteral("album?uid="), QStringLiteral("\""), true);
    blogURLText_ = Address(QStringLiteral("/u")) + blogIdText_;
    // Raised last, after the panel page has passed the check and the id and address that other
    // operations build on are in place.
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibCCStockClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                     TVeyCBAGetUsersBlogsResultRec& result) {
    if (!Login(host))
        return;
    result.Text1 = host.UserName;
    QByteArray bytes;
    if (!HttpGetText(Address(QStringLiteral("/admin/setting/base")), bytes))
        return;
    const QString page = QString::fromUtf8(bytes);
    // Two cuts: the first takes what follows the field's name up to the end of its tag, the second
    // the value inside that piece. Searching the whole page for value=" would find some other
    // field's value. The value has to stand behind the name in the tag.
    const QString piece = TJebLibUtils::GetBetween(page, QStringLiteral("name=\"spacename\""),
                                                   QStringLiteral("/>"), true);
    const QString name =
        TJebLibUtils::GetBetween(piece, QStringLiteral("value=\""), QStringLiteral("\""), true);
    // An empty name is reported as a failure of the page and not passed on as a blog without a
    // name.
    if (name.isEmpty()) {
        SiteFailure(page);
        return;
    }
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogId = blogIdText_;
    blog.BlogName = name;
    blog.URL = blogURLText_;
    blog.Tags = GetChannelNames();
    // When CheckBlogID turns the id down, Blogs stays as the caller passed it.
    if (CheckBlogID(blog.BlogId))
        result.Blogs = {blog};
}

void TKibCCStockClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetCategoriesInfoRec& request,
                                     TVeyCBAGetCategoriesResultRec& result) {
    // Filled apart and copied at the end, so a failed sign-in or request leaves the caller's
    // result untouched.
    TVeyCBAGetCategoriesResultRec read;
    // AddCategories calls back in with kCcsCategoriesAgain while its own operation is already
    // signed in. That call skips this whole branch, so neither host nor request is looked at and
    // read.Text stays empty.
    if (parseMode_ != kCcsCategoriesAgain) {
        if (!SignInTo(host, request.BlogId))
            return;
        parseState_ = 0;
        parseMode_ = kCcsCategories;
        read.Text = blogURLText_;
    }
    QByteArray bytes;
    if (!HttpGetText(Address(QStringLiteral("/admin/category")), bytes))
        return;
    QString rest = QString::fromUtf8(bytes);
    for (;;) {
        // Cuts the arguments out of each edit link: editCategory(12,'Funds') yields "12,'Funds'".
        // The rest is searched again for the next link, and an empty piece ends the loop.
        const QString piece = TJebLibUtils::GetBetweenAndRest(
            rest, QStringLiteral("javascript:editCategory("), QStringLiteral(")"), rest, true);
        if (piece.isEmpty())
            break;
        TVeyCBAGetCategoriesItemResultRec item;
        item.CategoryId = piece.section(u',', 0, 0).trimmed();
        // Everything behind the first comma is searched for the quoted name, so a name that has
        // commas of its own stays whole.
        item.Name = TJebLibUtils::GetBetween(piece.section(u',', 1), QStringLiteral("'"),
                                             QStringLiteral("'"), true);
        item.URL =
            Address(QStringLiteral("/space/blog?cid=%1&uid=%2")).arg(item.CategoryId, blogIdText_);
        read.Categories.append(item);
    }
    result = read;
}

// Creates only the first entry of details and returns it in items with its id. A name that the
// site already has is no failure: the existing category is looked up and returned in the same way.
// Unless inNewCategory_ is set, the caller must have signed in before.
bool TKibCCStockClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                     TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    // Kept for the return, because the second reading of the category page switches parseMode_
    // while the operation that wanted the category is still under way.
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    SetAjaxHeaders(Address(QStringLiteral("/admin/category")));
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray bytes;
    const bool sent = HttpPostText(Address(QStringLiteral("/admin/category/add")),
                                   TJebFormBody().Add("name", name).Encoded(), false, bytes);
    const QString answer = QString::fromUtf8(bytes);
    if (!sent) {
        SiteFailure(answer);
        return false;
    }
    if (answer == QLatin1String("nameexist")) {
        // Made before: found again on the category page, the last of that name.
        parseMode_ = kCcsCategoriesAgain;
        // host_ and an empty request are enough, since GetCategories does not look at them in this
        // mode.
        TVeyCBAGetCategoriesResultRec read;
        GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, read);
        parseMode_ = mode;
        for (auto it = read.Categories.crbegin(); it != read.Categories.crend(); ++it) {
            // Whole names are compared, case included. When none matches, the loop runs out and
            // the site's "nameexist" is reported as a failure below.
            if (it->Name == name) {
                items = {*it};
                return true;
            }
        }
    } else if (answer.contains(QLatin1String("ok|"))) {
        TVeyCBAGetCategoriesItemResultRec item;
        // An answer of "ok|57" gives the id 57. An "ok|" with nothing behind it ends in
        // SiteFailure, since without an id no post could be filed under the category.
        item.CategoryId = TJebLibUtils::TextAfter(answer, QStringLiteral("ok|"), true).trimmed();
        if (!item.CategoryId.isEmpty()) {
            item.Name = name;
            item.URL = Address(QStringLiteral("/space/blog?cid=%1&uid=%2"))
                           .arg(item.CategoryId, blogIdText_);
            items = {item};
            return true;
        }
    }
    SiteFailure(answer);
    return false;
}

// Fetches first and resets afterwards, so a failed request leaves mode, state and tag_ as they
// were. The reset keeps a state left open at the end of one page from catching tags of the next.
// Found posts are added to what is already gathered, which lets several pages fill one list. True
// means that the page was read, not that anything was found in it.
bool TKibCCStockClass::ParsePage(const QString& url, uint8_t mode) {
    QByteArray bytes;
    if (!HttpGetText(url, bytes))
        return false;
    parseMode_ = mode;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(QString::fromUtf8(bytes));
    return true;
}

// Reads the published posts page by page and turns to the drafts only when these are fewer than
// wanted.
void TKibCCStockClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetRecentPostsInfoRec& request,
                                      TVeyCBAGetRecentPostsResultRec& result) {
    if (!SignInForList(host, request.BlogId))
        return;
    const int32_t wanted = std::max(request.Count, 0);
    // Called both for its answer, as the stop test of the page loop, and for its trimming alone,
    // where the answer is dropped.
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const QString list = Address(QStringLiteral("/space/blog?uid=%1&p=%2"));
    // Zero lets ListTag read the pager on the first page; once a count is known the pagers of
    // later pages are passed over.
    pageCount_ = 0;
    const bool first = ParsePage(list.arg(blogIdText_).arg(1), kCcsList);
    // The callback below goes on from here up to 90: page 2 of 5 gives 20 + 2 * 70 / 5 = 48. The
    // rest is left for the drafts.
    RaiseProgress(20);
    if (first) {
        if (full())
            pageCount_ = 0;
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t page) { return ParsePage(list.arg(blogIdText_).arg(page), kCcsList); },
            [&](int32_t page, int32_t pages) { RaiseProgress(20 + page * 70 / pages); });
    }
    if (posts_.size() < wanted) {
        pageCount_ = 0;
        // ListTag reads a pager only in kCcsList mode, so the drafts come from this one page.
        if (ParsePage(Address(QStringLiteral("/space/blog/draft?uid=")) + blogIdText_, kCcsDrafts))
            (void)full();
    }
    (void)full();
    Progress(100);
    // Posts gathered before a page failed are still handed over.
    result.Posts = posts_;
}

void TKibCCStockClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAGetPostInfoRec& request,
                               TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    ClearValues();
    post_ = TVeyCBAGetPostResultRec{};
    // A reference into the member, not a copy: the two parsing passes below write into post_, and
    // the lines after them see the outcome here.
    TVeyCBAPostInfoRec& post = post_.Post;
    post.PostId = request.PostId;
    post.Link = request.Permalink;
    post.PostStatus = request.PostStatus;
    // The edit page gives title, text, channel, category and the comment setting; the tags are
    // collected on the public page. That page is read for status 0 only, as a listed draft's link
    // leads to the edit page itself.
    if (ParsePage(Address(QStringLiteral("/admin/blog/edit?id=")) + request.PostId, kCcsEdit) &&
        request.PostStatus == 0)
        (void)ParsePage(request.Permalink, kCcsPublic);
    post.ExtraText = GetValuesText();
    // The reverse of PrepareForm, which sends "0" for a post without a category of the user's own.
    if (post.FirstCategoryId == QLatin1String("0")) {
        post.FirstCategoryId.clear();
        post.FirstCategory.clear();
    }
    result = post_;
}

// Shared by NewPost and EditPost. An edit leaves Moment empty, so its form carries no tags, date
// or time; a new post leaves the post's number out. Fields that hold only flags or ids go raw,
// while title and content are escaped.
TJebFormBody TKibCCStockClass::PostBody(const TPostForm& form) {
    // The site reads UTF-8.
    TJebFormBody body;
    body.Add("isdraft", form.IsDraft, TJebFormEscape::Raw);
    if (!form.Id.isEmpty())
        body.Add("id", form.Id, TJebFormEscape::Raw);
    body.Add("att", QString()).Add("title", form.Title);
    AddPairs(body, form.Moment)
        .Add("category_id", form.ChannelId, TJebFormEscape::Raw)
        .Add("userCategory_id", form.UserCategory, TJebFormEscape::Raw)
        .Add("cmtallow", form.CommentsAllowed)
        .Add("content", form.Content)
        .Add("localfile", QString());
    return body;
}

void TKibCCStockClass::PrepareForm(TVeyCBAPostInfoRec& post, uint8_t publishState,
                                   TVeyCBAGetCategoriesItemResultArray& created, TPostForm& form) {
    form.ChannelId = TakeChannelFromTags(post.Keywords).first;
    form.Content = post.Content;
    form.Title = post.Title;
    // The id is read only after EnsureNewCategory has returned, so one that it puts into post is
    // the one sent. When it returns false the post goes out with "0", no category.
    form.UserCategory =
        EnsureNewCategory(post, created) ? post.FirstCategoryId : QStringLiteral("0");
    // The site's own reading of its flag: 0 is saved as "1".
    form.IsDraft = publishState == 0 ? QStringLiteral("1") : QStringLiteral("0");
    // Only 2 allows comments; 0 and 1 both send "0". EditTag reads the flag back as 2 for "1" and
    // 1 for "0".
    form.CommentsAllowed = post.AllowComments == 2 ? QStringLiteral("1") : QStringLiteral("0");
}

// Accepts an answer marked "ok|" or "check|" and takes the id from behind the blog's own: with
// blog 42, "ok|42|1001" gives 1001. A true result needs both the mark and an id, so blogIdText_
// must be the id that the site writes into its answers.
bool TKibCCStockClass::TakePostId(const QString& answer, uint8_t publishState, QString& postId,
                                  QString& link) const {
    if (!answer.contains(QLatin1String("ok|")) && !answer.contains(QLatin1String("check|")))
        return false;
    postId = TJebLibUtils::TextAfter(answer, u'|' + blogIdText_ + u'|', true).trimmed();
    if (postId.isEmpty())
        return false;
    // Status 0 gets the public address, such as /blog/42-1001.html, which is the pattern ListTag
    // looks for in the lists. Any other status gets the edit page.
    link = publishState == 0 ? Address(QStringLiteral("/blog/%1-%2.html")).arg(blogIdText_, postId)
                             : Address(QStringLiteral("/admin/blog/edit?id=")) + postId;
    return true;
}

void TKibCCStockClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBANewPostInfoRec& request,
                               TVeyCBANewPostResultRec& result) {
    if (!SignInTo(host, request.BlogId))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    // Worked out from the tags as the request gave them, before PrepareForm receives post by
    // changeable reference, and put back into the form after that call.
    const QString channelId = TakeChannelFromTags(post.Keywords).first;
    // Tags are sent with blanks between them: "a,b" becomes "a b".
    const QString tags = QString(post.Keywords).replace(u',', u' ');
    result.DatePublished = DateOrNow(post.DateCreated);
    const QString add = Address(QStringLiteral("/admin/blog/add"));
    QByteArray bytes;
    // Loaded ahead of everything else, because the page shows whether the site works at all and
    // holds the site's own date and time for the comparison below.
    if (!HttpGetText(add, bytes))
        return;
    QString page = QString::fromUtf8(bytes);
    // A PHP error can come as an ordinary page, so it is known by its text. Leaving here also
    // comes before PrepareForm could create a category for a post that cannot be sent.
    if (page.contains(QLatin1String("Fatal error"), Qt::CaseInsensitive)) {
        SiteFailure(page);
        return;
    }
    TPostForm form;
    PrepareForm(post, request.PostStatus, result.Categories, form);
    form.ChannelId = channelId;
    const QDateTime when = QDateTimeFromDateTime(result.DatePublished);
    QString date = when.toString(QStringLiteral("yyyy-MM-dd"));
    QString time = when.toString(QStringLiteral("hh:mm"));
    // The page is cut down to what follows the date, so the time field is looked for only behind
    // it.
    const QString serverDate = TJebLibUtils::GetBetweenAndRest(
        page, QStringLiteral("id=\"sdv\" value=\""), QStringLiteral("\""), page, true);
    if (!serverDate.isEmpty()) {
        const QString piece = TJebLibUtils::GetBetweenAndRest(page, QStringLiteral("name=\"time\""),
                                                              QStringLiteral(">"), page, true);
        const QString serverTime =
            TJebLibUtils::GetBetween(piece, QStringLiteral("value=\""), QStringLiteral("\""), true);
        // Not earlier than the site's own clock: the site's moment is sent.
        QDateTime server;
        // The form with seconds is tried first, then the one without: "9:30" as time fails the
        // first format and passes the second.
        for (const char* format : {"yyyy-M-d H:m:s", "yyyy-M-d H:m"}) {
            if (!server.isValid())
                server = QDateTime::fromString(serverDate + u' ' + serverTime.trimmed(),
                                               QLatin1String(format));
        }
        // When the site's moment cannot be read, the wanted date stands in for it. The comparison
        // below then holds, and the site's own two strings are sent just as they were found.
        const TDateTime moment =
            server.isValid() ? DateTimeFromQDateTime(server) : result.DatePublished;
        // With the site's clock at 9:30, a post meant for 10:00 is sent as 9:30, while one meant
        // for 9:00 keeps its time.
        if (result.DatePublished >= moment) {
            result.DatePublished = moment;
            date = serverDate;
            time = serverTime;
        }
    }
    // The date is digits and hyphens and can go raw; the time has a colon and the tags may hold
    // anything, so both are escaped.
    form.Moment = {{"blog_tags", tags, TJebFormEscape::Form},
                   RawPair("date", date),
                   {"time", time, TJebFormEscape::Form}};
    const QString body = PostBody(form).Encoded();
    // Set directly before the post, because AddCategories puts the category page as referer on the
    // same caller.
    SetAjaxHeaders(add);
    if (!HttpPostText(Address(QStringLiteral("/admin/blog/add?ac=add_result")), body, false, bytes))
        return;
    const QString answer = QString::fromUtf8(bytes);
    if (!TakePostId(answer, request.PostStatus, result.PostId, result.Permalink))
        SiteFailure(answer);
}

void TKibCCStockClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAEditPostInfoRec& request,
                                TVeyCBAEditPostResultRec& result) {
    if (!SignInToEdit(host, request, result))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    // Goes back to the caller only. The edit form carries no date, so the site is not told of it.
    result.DatePublished = DateOrNow(post.DateCreated);
    TPostForm form;
    PrepareForm(post, request.PostStatus, result.Categories, form);
    form.Id = request.PostId;
    const QString body = PostBody(form).Add("ac", "edit_result").Encoded();
    SetAjaxHeaders(Address(QStringLiteral("/admin/blog/edit?id=")) + request.PostId);
    QByteArray bytes;
    if (!HttpPostText(Address(QStringLiteral("/admin/blog/edit")), body, false, bytes))
        return;
    const QString answer = QString::fromUtf8(bytes);
    result.Done = TakePostId(answer, request.PostStatus, result.PostId, result.Permalink);
    if (!result.Done)
        SiteFailure(answer);
}

bool TKibCCStockClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    // Built from the request's blog id and not from the one found at sign-in.
    SetFormHeaders(Address(QStringLiteral("/space/blog?cid=0&uid=")) + request.BlogId);
    Caller().SetAccept(QStringLiteral("*/*"));
    QByteArray bytes;
    if (!HttpGetText(Address(QStringLiteral("/admin/blog/del?id=")) + request.PostId, bytes))
        return false;
    const QString answer = QString::fromUtf8(bytes);
    if (answer.contains(QLatin1String("success"), Qt::CaseInsensitive))
        return true;
    // Refused: a quiet false would let the post's id be dropped as deleted.
    SiteFailure(answer);
    return false;
}

void TKibCCStockClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBANewMediaObjectInfoRec& request,
                                      TVeyCBANewMediaObjectResultRec& result) {
    // The form body is given this object's address, so the file has to live until the post is
    // done; being declared before the body, it is also destroyed after it.
    QFile file(request.Media.LocalFile);
    // The sign-in is tried first, so the picture is not opened when it fails.
    if (!Login(host) || !OpenPicture(file))
        return;
    const QDateTime now = QDateTimeFromDateTime(NowValue());
    TJebMultiPartFormDataStream body;
    body.SetUTF8(true);
    // The upload takes the fields of the post form. They go with blank texts, the present time and
    // the id of the first channel; only localfile carries data.
    body.AddFormField(QStringLiteral("isdraft"), QStringLiteral("1"));
    body.AddFormField(QStringLiteral("att"), QString());
    body.AddFormField(QStringLiteral("title"), QString());
    body.AddFormField(QStringLiteral("blog_tags"), QString());
    body.AddFormField(QStringLiteral("date"), now.toString(QStringLiteral("yyyy-MM-dd")));
    body.AddFormField(QStringLiteral("time"), now.toString(QStringLiteral("hh:mm")));
    body.AddFormField(QStringLiteral("category_id"), QStringLiteral("13"));
    body.AddFormField(QStringLiteral("userCategory_id"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("cmtallow"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("content"), QString());
    body.AddFile(QStringLiteral("localfile"), request.Media.FileName, &file,
                 request.Media.MimeType);
    body.Finish();
    SetFormHeaders(Address(QStringLiteral("/admin/blog/add")));
    // The type names the boundary between this body's fields, so it has to come from the stream
    // itself.
    Caller().SetContentType(body.ContentType());
    QByteArray bytes;
    const bool sent =
        HttpPostStream(Address(QStringLiteral("/admin/blog/uploadfile?m=")) + RandomFloatText(),
                       body, false, bytes);
    // Put back before the result is looked at, so a failed upload does not leave the multipart
    // type for the next form.
    Caller().SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString answer = QString::fromUtf8(bytes);
    // The answer holds a script call such as insertLocalImage('/img/a.jpg'). The path in it has to
    // start with a slash, because blog_ is put in front as it stands.
    const QString path = TJebLibUtils::GetBetween(
        answer, QStringLiteral("javascript:insertLocalImage('"), QStringLiteral("')"), true);
    if (path.isEmpty()) {
        SiteFailure(answer);
        return;
    }
    result.URL = blog_ + path;
}

// ----------------------------------------------------------------- parsing

void TKibCCStockClass::ListTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    // Follows one post through the states: the indexlog block, its h2 heading, then the link
    // inside it, which creates the post. The title and time come later as text. Each step needs
    // the one before, so links elsewhere on the page create no posts.
    const QString name = attrName.toLower();
    if (tag_.Is("div") && name == QLatin1String("class") && vsp::Is(attrValue, "indexlog")) {
        parseState_ = kCcsIndexLog;
    } else if (parseState_ == kCcsIndexLog && tag_.Is("h2")) {
        parseState_ = kCcsEntry;
    } else if (parseState_ == kCcsEntry && tag_.Is("a") && name == QLatin1String("href")) {
        const bool drafts = parseMode_ == kCcsDrafts;
        // A draft's link holds "?id=77&", a published one "/blog/42-77.html"; both give 77. A link
        // without the pattern is passed over with the state unchanged, so the next link is tried.
        const QString id = drafts ? TJebLibUtils::GetBetween(attrValue, QStringLiteral("?id="),
                                                             QStringLiteral("&"), true)
                                  : TJebLibUtils::GetBetween(
                                        attrValue, QStringLiteral("/blog/") + blogIdText_ + u'-',
                                        QStringLiteral(".html"), true);
        if (id.isEmpty())
            return;
        TVeyCBAPostInfoRec post;
        post.PostId = id;
        post.Link =
            drafts ? Address(QStringLiteral("/admin/blog/edit?id=")) + id : blog_ + attrValue;
        post.PostStatus = drafts ? 1 : 0;
        // Added before its title and time are known; DoHTMLText writes these into the last post of
        // the list.
        posts_.append(post);
        parseState_ = kCcsTitle;
        wantText = true;
    } else if (tag_.Is("span") && name == QLatin1String("class") &&
               vsp::Is(attrValue, "time normal")) {
        // Taken in any state, since the title's text has already cleared it. The time goes to the
        // post added last.
        parseState_ = kCcsTime;
        wantText = true;
    } else if (parseMode_ == kCcsList && pageCount_ == 0 && tag_.Is("p") &&
               name == QLatin1String("class") && vsp::Is(attrValue, "pages")) {
        parseState_ = kCcsPager;
    } else if (parseState_ == kCcsPager && tag_.Is("a") && name == QLatin1String("href") &&
               vsp::Has(attrValue, "&p=")) {
        bool ok = false;
        // "&p=12&x=1" gives 12. The highest number among the pager's links becomes the count, so
        // links to 2, 3 and 12 mean 12 pages.
        int32_t page = TJebLibUtils::TextAfter(attrValue.toLower(), QStringLiteral("&p="), true)
                           .section(u'&', 0, 0)
                           .toInt(&ok);
        if (!ok)
            page = 1;
        pageCount_ = std::max(pageCount_, page);
    } else if (parseState_ == kCcsPager && tag_.Is("div")) {
        // A pager without page links stands for a single page. The next div ends the pager, so
        // links further down are not counted.
        if (pageCount_ == 0)
            pageCount_ = 1;
        parseState_ = 0;
    }
}

void TKibCCStockClass::EditTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString attr = attrName.toLower();
    TVeyCBAPostInfoRec& post = post_.Post;
    QString value;
    if (tag_.Is("input")) {
        if (tag_.Completes(attrName, "name", "title", "value", value)) {
            post.Title = value;
        } else if (tag_.AttrIs("name", "cmtallow") && tag_.HasAttr("checked") &&
                   tag_.HasAttr("value") && tag_.Fire()) {
            // Checked: comments by the value, whatever the order of the attributes.
            scratchValue_ = tag_.Attr("value");
            // The reverse of what PrepareForm sends; another value leaves AllowComments as it was.
            if (scratchValue_ == QLatin1String("1"))
                post.AllowComments = 2;
            else if (scratchValue_ == QLatin1String("0"))
                post.AllowComments = 1;
        }
        return;
    }
    // Notes which list the following options belong to. Any other select clears the state, so its
    // options are not taken for a channel or category.
    if (tag_.Is("select") && attr == QLatin1String("name")) {
        if (vsp::Is(attrValue, "category_id"))
            parseState_ = kCcsChannel;
        else if (vsp::Is(attrValue, "usercategory_id"))
            parseState_ = kCcsCategory;
        else
            parseState_ = 0;
        return;
    }
    if (tag_.Is("option") && (parseState_ == kCcsChannel || parseState_ == kCcsCategory)) {
        if (attr == QLatin1String("value")) {
            // Holds the value until "selected" arrives, so the value has to come first in the tag.
            scratchValue_ = attrValue;
            if (parseState_ == kCcsCategory)
                post.FirstCategoryId = attrValue;
        } else if (attr == QLatin1String("selected")) {
            if (parseState_ == kCcsChannel) {
                // The channel is kept among the tags, where TakeChannelFromTags finds it again
                // when the post is saved.
                post.Keywords = CcsJoinTags(ChannelNameOf(scratchValue_), post.Keywords);
                parseState_ = 0;
            } else {
                // The channel's name came from the table, but a category's name stands only in the
                // option's text, so that text is asked for. Leaving kCcsCategory also keeps later
                // options from replacing the id.
                parseState_ = kCcsCategoryName;
                wantText = true;
            }
        }
        return;
    }
    if (tag_.Is("textarea") && attr == QLatin1String("name") && vsp::Is(attrValue, "content")) {
        parseState_ = kCcsContent;
        wantText = true;
    }
}

void TKibCCStockClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                 QString& attrValue, bool& wantText, bool&, bool&) {
    // Comes before the branches, because they ask tag_ about the attributes gathered so far.
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kCcsList:
        case kCcsDrafts:
            ListTag(attrName, attrValue, wantText);
            return;
        case kCcsEdit:
            EditTag(attrName, attrValue, wantText);
            return;
        case kCcsPublic: {
            const QString name = attrName.toLower();
            // The tags stand as links in the status paragraph, and the next div ends it. Links
            // there that do not lead to a tag give empty text and are left out.
            if (tag_.Is("p") && name == QLatin1String("class") && vsp::Is(attrValue, "status")) {
                parseState_ = kCcsTags;
            } else if (parseState_ == kCcsTags && tag_.Is("a") && name == QLatin1String("href")) {
                const QString tag =
                    TJebLibUtils::TextAfter(attrValue, QStringLiteral("/index/tags?tag="), true)
                        .trimmed();
                if (!tag.isEmpty())
                    post_.Post.Keywords = CcsJoinTags(post_.Post.Keywords, tag);
            } else if (parseState_ == kCcsTags && tag_.Is("div")) {
                parseState_ = 0;
            }
            return;
        }
        default:
            return;
    }
}

void TKibCCStockClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ == kCcsList || parseMode_ == kCcsDrafts) {
        // Text can arrive before the first post is found, and last() needs an element.
        if (posts_.isEmpty())
            return;
        // Clearing the state after one piece of text keeps later text from overwriting the title
        // or the time.
        if (parseState_ == kCcsTitle) {
            posts_.last().Title = text.trimmed();
            parseState_ = 0;
        } else if (parseState_ == kCcsTime) {
            posts_.last().DateCreated = ParseListTime(text);
            parseState_ = 0;
        }
        return;
    }
    if (parseMode_ != kCcsEdit)
        return;
    if (parseState_ == kCcsCategoryName) {
        post_.Post.FirstCategory = text.trimmed();
        parseState_ = 0;
    } else if (parseState_ == kCcsContent) {
        // The text area holds the post's HTML in escaped form: "&lt;p&gt;" is turned back into
        // "<p>".
        post_.Post.Content = TJebLibUtils::HTMLDecode(text);
        parseState_ = 0;
    }
}

constexpr int32_t kCCStockHostIds[] = {8011};
// Matched by role: the constructor asks ProviderHost for these same two, so a role dropped here
// would leave it without a default.
constexpr TProviderHostDefault kCCStockHosts[] = {
    {VeyProviderRole::CCStockPassport, "http://passport.ccstock.cn"},
    {VeyProviderRole::CCStockBlog, "http://blog.ccstock.cn"},
};

VEY_SITE_PROVIDER(TKibCCStockClass, .HostIds = kCCStockHostIds, .Hosts = kCCStockHosts);

/*
 * Drives the diary pages of 51.com as a browser would: it logs in through a form, scrapes pages
 * and posts forms back. Operations begin with Login, which reuses a running session where it can.
 * Pages are read in two ways, by cutting text between fixed markers and by an HTML walk started in
 * Parse. That walk keeps its place in parseMode_, parseState_ and tag_ and leaves its finds in
 * members such as posts_, post_ and categories_. Diary text passes through KibBlog51BBCode in both
 * directions. Success is mostly judged by scripts and messages in the answer, not by the transfer
 * alone.
 */
#include "KibBlog51Class.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebHTTPErrorCodes.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"
#include "KibBlog51BBCode.h"
#include "VeyBlog51CNTVBlog39Hosts.h"
#include "VeyPictureUpload.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

// Values of parseMode_, which picks the branch in DoHTMLTag and DoHTMLText. Two of them also steer
// the operations: kB51Blogs makes Login look up the home address, and kB51CategoriesAgain makes
// GetCategories skip the log-in.
constexpr uint8_t kB51Blogs = 2, kB51Categories = 3, kB51List = 4, kB51Edit = 5,
                  kB51CategoriesAgain = 14;
constexpr uint8_t kB51SiteFailure = 98, kB51PictureFailure = 96;
// Parse states of the list page.
constexpr uint8_t kB51Title = 1, kB51CategoryName = 5, kB51Pager = 8, kB51Link = 14, kB51Entry = 17;
// Parse states of the edit page.
constexpr uint8_t kB51GroupOption = 6, kB51Memo = 9, kB51Group = 30, kB51Share = 36;

// Id and shown name of each mood. The names are offered as tags in GetUsersBlogs, and a post's
// keywords are turned back into an id from the same table.
constexpr vsp::TSiteNamedId kB51Moods[] = {{"0", "一般"}, {"4", "开心"},  {"19", "伤心"},
                                           {"6", "郁闷"}, {"10", "茫然"}, {"20", "说不清"}};
// Sent when the keywords name no mood. EditPost also compares against it to tell whether the
// writer chose one.
constexpr char kB51NoMoodId[] = "18";
// The last resort of DeletePost, for when neither the request nor the edit page names a group.
constexpr char kB51DefaultDeleteGroup[] = "135401";

QString B51Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

bool B51Redirected(const TVeyExecutionStatusRec& status) {
    // Login turns off the following of redirects, so a redirect arrives as a failed call with this
    // code. There it is the sign that the log-in form was accepted.
    return !status.Success && status.ErrorCode == JebHTTPError::RedirectNotFollowed;
}

// A page's "window.location='...'" target, made whole on the diary host.
QString B51Location(const QString& answer, const QString& diary) {
    const QString target = TJebLibUtils::GetBetween(answer, QStringLiteral("window.location='"),
                                                    QStringLiteral("';"), true);
    // An empty or complete target is returned unchanged. "diary/x.php" and "/diary/x.php" both end
    // up as the diary host followed by "/diary/x.php".
    if (target.isEmpty() || target.contains(QLatin1String("://")))
        return target;
    return diary + (target.startsWith(u'/') ? target : QStringLiteral("/") + target);
}

// "groupid=" up to the next quote, or to the end of the page.
QString B51GroupOfPage(const QString& page) {
    if (!page.contains(QLatin1String("groupid="), Qt::CaseInsensitive))
        return {};
    // The first result is empty when no quote follows the number; the rest of the page is then
    // taken, which fits an answer that consists of little more than an address.
    const QString group =
        TJebLibUtils::GetBetween(page, QStringLiteral("groupid="), QStringLiteral("\""), true);
    return group.isEmpty() ? TJebLibUtils::TextAfter(page, QStringLiteral("groupid="), true)
                           : group;
}

QString B51Alert(const QString& answer) {
    // The site reports through script alerts. EditPost reads an answer without one as success.
    return TJebLibUtils::GetBetween(answer, QStringLiteral("alert('"), QStringLiteral("')"), true);
}

}  // namespace

// The values of the diary form that NewPost and EditPost send.
struct TKibBlog51Class::TDiaryForm {
    QString Random, Id, Status, DraftKey, HomeHidden, DefaultGroup, Order, Ip;
    QString Mood, Time, WeekDay, ShareFlag, SendFeed, HideComment;
};

TKibBlog51Class::TKibBlog51Class() {
    providerId_ = Id;
    // Hosts are looked up by role and joined with paths that start with a slash, so they carry
    // none at their end.
    portal_ = ProviderHost(VeyProviderRole::Blog51Portal);
    passport_ = ProviderHost(VeyProviderRole::Blog51Passport);
    member_ = ProviderHost(VeyProviderRole::Blog51Member);
    home_ = ProviderHost(VeyProviderRole::Blog51Home);
    diary_ = ProviderHost(VeyProviderRole::Blog51Diary);
    photo_ = ProviderHost(VeyProviderRole::Blog51Photo);
    Caller().SetUserAgent(vsp::kLumivoUserAgent);
    Caller().SetContentType(vsp::kFormType);
}

QString TKibBlog51Class::Diary(const QString& path) const {
    return diary_ + path;
}

void TKibBlog51Class::SetFormHeaders(const QString& referer) {
    vsp::SetBrowserHeaders(Caller(), referer, false);
}

bool TKibBlog51Class::GetPage(const QString& address, QByteArray& bytes) {
    return HttpGetText(address, bytes);
}

void TKibBlog51Class::Parse(const QByteArray& bytes, uint8_t mode) {
    // State and tag are reset for each page, but what was collected is not: list pages read one
    // after the other add to the same posts_. Callers that need a fresh start clear the members
    // themselves.
    parseMode_ = mode;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(DecodeFromCodePage(bytes));
}

// ------------------------------------------------------------------ moods

std::pair<QString, QString> TKibBlog51Class::TakeMoodFromTags(const QString& tags) {
    // Gives id and name; the posting methods use the id. With no known mood in the tags the pair
    // for "无" (none) comes back, so the id is never left open.
    return vsp::FirstNamedIn(kB51Moods, tags, {kB51NoMoodId, "无"});
}

QStringList TKibBlog51Class::GetMoodNames() {
    return vsp::NamesOf(kB51Moods);
}

QString TKibBlog51Class::MoodNameOf(const QString& id) {
    // An unknown id comes back as it is. GetPost relies on that to see whether the mood has a
    // name.
    return vsp::NameWithId(kB51Moods, id, id);
}

TDateTime TKibBlog51Class::ParseDiaryTime(const QString& text) {
    // Finds the separators one after the other, each search starting behind the last and a miss
    // passing -1 on. For "2010-05-06 07:08:09" they lie at 4, 7, 10, 13 and 16.
    const QString t = text.trimmed();
    const qsizetype first = t.indexOf(u'-');
    const qsizetype second = first < 0 ? -1 : t.indexOf(u'-', first + 1);
    const qsizetype space = second < 0 ? -1 : t.indexOf(u' ', second + 1);
    const qsizetype colon = space < 0 ? -1 : t.indexOf(u':', space + 1);
    const qsizetype colon2 = colon < 0 ? -1 : t.indexOf(u':', colon + 1);
    // Demands four characters for the year and two for the other parts, so the fixed slices below
    // stay inside the text. A missing separator is -1 and fails as well. "2010-5-6 07:08:09" has
    // its second dash at 6, below 4 + 3, and gives the current time.
    if (first < 4 || second < first + 3 || space < second + 3 || colon < space + 3 ||
        colon2 < colon + 3)
        return NowValue();
    bool ok[5] = {};
    // The slices end at their separators: year at 0, month at 5, day at 8, hour at 11, minute at
    // 14 for the sample above. Seconds are not read, though the colon before them is required.
    const QDate date(t.mid(first - 4, 4).toInt(&ok[0]), t.mid(second - 2, 2).toInt(&ok[1]),
                     t.mid(space - 2, 2).toInt(&ok[2]));
    const QTime time(t.mid(colon - 2, 2).toInt(&ok[3]), t.mid(colon2 - 2, 2).toInt(&ok[4]));
    for (const bool b : ok) {
        if (!b)
            return NowValue();
    }
    return DateTimeOrNow(date, time);
}

// ------------------------------------------------------------------ log-in

bool TKibBlog51Class::Login(const TVeyCBACustomHostInfoRec& host) {
    // A new category asks for a fresh log-in, so the session is not reused then. With a reused
    // session the blog address comes from the host record, as no landing page is read.
    if (!inNewCategory_ &&
        ReuseLoginSession(host.UserName, host.Password, sessionText_, QString())) {
        blogURLText_ = host.BlogURL;
        return true;
    }
    // The return address is percent-encoded by hand and added raw; the normal escaping would
    // encode its percent signs a second time.
    const QString body = TJebFormBody()
                             .Add("passport_51_user", host.UserName.trimmed())
                             .Add("passport_51_password", host.Password)
                             .Add("passport_51_ishidden", "1")
                             .Add("passport_auto_login", "1")
                             .Add("passport_cookie_login", "0")
                             .Add("gourl",
                                  QString::fromLatin1(QUrl::toPercentEncoding(
                                      member_ + QStringLiteral("/webim/index.php"))),
                                  TJebFormEscape::Raw)
                             .Encoded();
    SetFormHeaders(portal_ + u'/');
    Caller().SetContentType(vsp::kFormType);
    // The redirect itself is the answer wanted here, so it must not be followed. The setting is
    // put back right after the call, before any way out of the method, because later requests
    // depend on it.
    Caller().SetHandleRedirects(false);
    QByteArray answer;
    (void)HttpPostText(passport_ + QStringLiteral("/login.5p"), body, false, answer);
    Caller().SetHandleRedirects(true);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    // The result of the post was ignored because a redirect counts as failure there; the status
    // tells the two cases apart. A plain page without a redirect gets past this line but leaves
    // the blog address empty, and ends in SiteFailure below.
    if (!status.Success && !B51Redirected(status))
        return false;
    QString lastAnswer = DecodeFromCodePage(answer);
    blogURLText_.clear();
    if (B51Redirected(status)) {
        QByteArray landing;
        if (!GetPage(member_ + QStringLiteral("/?from=passport"), landing))
            return false;
        lastAnswer = DecodeFromCodePage(landing);
        // Only GetUsersBlogs needs to discover the address, since it has none yet. Other
        // operations take it from the host record.
        if (parseMode_ == kB51Blogs) {
            const QString piece = TextBetweenRaw(landing, QStringLiteral("<ul class=\"right\">"),
                                                 B51Text("title=\"我的主页\""), true);
            const QString address = TJebLibUtils::GetBetween(piece, QStringLiteral("href=\""),
                                                             QStringLiteral("\""), true);
            blogIdText_ =
                TJebLibUtils::GetBetween(address, QStringLiteral("?u="), QStringLiteral("&"), true);
            // The id may be the last parameter and then has no "&" behind it. "?u=name&x=1" is
            // read above, "?u=name" here, and both give "name".
            if (blogIdText_.isEmpty() &&
                address.contains(QLatin1String("?u="), Qt::CaseInsensitive))
                blogIdText_ = TJebLibUtils::TextAfter(address, QStringLiteral("?u="), true);
            if (!blogIdText_.isEmpty())
                blogURLText_ = home_ + QStringLiteral("/%1/diary").arg(blogIdText_);
        } else {
            blogURLText_ = host.BlogURL;
        }
    }
    // Covers three cases: the log-in form came back, the landing page named no user, or the host
    // record has no blog address.
    if (blogURLText_.isEmpty()) {
        SiteFailure(lastAnswer);
        return false;
    }
    // Callers ask Succeeded() later, so a log-in that worked leaves a fresh status and not the
    // error the redirect was reported as.
    SetStatusNow(TVeyExecutionStatusRec{});
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibBlog51Class::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                    TVeyCBAGetUsersBlogsResultRec& result) {
    // Set before Login, which reads the mode to decide whether to look for the home address.
    parseMode_ = kB51Blogs;
    if (!Login(host))
        return;
    QByteArray page;
    if (!GetPage(blogURLText_, page))
        return;
    QString block =
        TextBetweenRaw(page, QStringLiteral("window['UD']"), QStringLiteral("</script>"), true);
    // Without the marker the block starts at the user record itself.
    if (block.isEmpty()) {
        const QString rest =
            TextBetweenRaw(page, QStringLiteral("{\"user\":"), QStringLiteral("</script>"), true);
        // The cut removed the start marker, yet the search for the user name below needs it, so it
        // is put back in front.
        if (!rest.isEmpty())
            block = QStringLiteral("{\"user\":") + rest;
    }
    block = TJebRegExpr::DecodeUnicodeEscapes(block);
    // Each read also shortens the block to what follows the value, so the four reads have to keep
    // the order of the page: user, _user, title, ch.
    const QString user = TJebLibUtils::GetBetweenAndRest(block, QStringLiteral("\"user\":\""),
                                                         QStringLiteral("\""), block, true);
    // Without a user name this is not the page expected, and the page text becomes the error.
    if (user.isEmpty()) {
        SiteFailure(DecodeFromCodePage(page));
        return;
    }
    result.Text1 = user;
    result.Text2 = portal_ + QStringLiteral("/favicon.ico");
    const QString homeName = TJebLibUtils::GetBetweenAndRest(block, QStringLiteral("\"_user\":\""),
                                                             QStringLiteral("\""), block, true);
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogName = TJebLibUtils::GetBetweenAndRest(block, QStringLiteral("\"title\":\""),
                                                    QStringLiteral("\""), block, true);
    blog.BlogId = TJebLibUtils::GetBetweenAndRest(block, QStringLiteral("\"ch\":\""),
                                                  QStringLiteral("\""), block, true);
    blog.URL = home_ + QStringLiteral("/%1/diary").arg(homeName);
    blog.Tags = GetMoodNames();
    result.Blogs = {blog};
}

void TKibBlog51Class::ReadCategoryPage() {
    categories_.Text = blogURLText_;
    SetFormHeaders(Diary(QStringLiteral("/diary/diary_list.php")));
    QByteArray page;
    // Parses with the mode the caller has set, so parseMode_ must already be one of the two
    // category modes. The links found are added to categories_ by DoHTMLTag.
    if (GetPage(Diary(QStringLiteral("/diary/diary_group.php")), page))
        Parse(page, parseMode_);
}

void TKibBlog51Class::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAGetCategoriesInfoRec&,
                                    TVeyCBAGetCategoriesResultRec& result) {
    // AddCategories comes here with kB51CategoriesAgain while it is already logged in; logging in
    // again would be wasted and the mode would be overwritten.
    if (parseMode_ != kB51CategoriesAgain) {
        if (!Login(host)) {
            result = categories_;
            return;
        }
        parseMode_ = kB51Categories;
    }
    ReadCategoryPage();
    result = categories_;
}

bool TKibBlog51Class::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                    TVeyCBAGetCategoriesItemResultArray& items) {
    // Only the first entry is created. During a post the caller has already logged in, so the
    // log-in is done here just when a new category is the operation itself.
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    // Kept because the list is read again under another mode; it is restored on the failed post as
    // well as after reading.
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    SetFormHeaders(Diary(QStringLiteral("/diary/diary_group.php")));
    Caller().SetContentType(vsp::kFormType);
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray bytes;
    if (!HttpPostText(Diary(QStringLiteral("/diary/diary_group.php?action=addGroup")),
                      TJebFormBody(0).Add("gname", name).Encoded(), false, bytes)) {
        parseMode_ = mode;
        return false;
    }
    const QString answer = DecodeFromCodePage(bytes);
    // The answer is not searched for the new id. The category list is read again and the entry is
    // found by its name instead.
    parseMode_ = kB51CategoriesAgain;
    TVeyCBAGetCategoriesResultRec read;
    GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, read);
    parseMode_ = mode;
    // Searched from the end, so of several categories with this name the last one listed is taken.
    for (qsizetype i = read.Categories.size() - 1; i >= 0; --i) {
        if (read.Categories[i].Name == name) {
            items = {read.Categories[i]};
            return true;
        }
    }
    // The name did not turn up, so the answer to the creating request is reported, as it is the
    // one that may say why.
    SiteFailure(answer);
    return false;
}

void TKibBlog51Class::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetRecentPostsInfoRec& request,
                                     TVeyCBAGetRecentPostsResultRec& result) {
    TVeyCBAGetCategoriesInfoRec which;
    which.BlogId = request.BlogId;
    TVeyCBAGetCategoriesResultRec read;
    GetCategories(host, which, read);
    if (!Succeeded())
        return;
    Progress(0);
    RaiseProgress(10);
    const int32_t wanted = StartList(request);
    // Used as a test and for its effect: it cuts posts_ to the wanted number and says whether that
    // number is reached.
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const qsizetype count = read.Categories.size();
    for (qsizetype k = 1; k <= count; ++k) {
        if (full())
            break;
        const QString address = read.Categories[k - 1].URL;
        // Zero tells ListTag to read the pager of this category. Once a count is known, the pagers
        // on its further pages are passed over.
        pageCount_ = 0;
        QByteArray page;
        const bool first = GetPage(TJebFormBody().Add("page", 1).AppendTo(address), page);
        RaiseProgress(20);
        // A category whose first page fails is skipped, and the others are still read.
        if (!first)
            continue;
        Parse(page, kB51List);
        // Enough posts after the first page: no pages count as left, so the reader below has
        // nothing to fetch.
        if (full())
            pageCount_ = 0;
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t p) {
                if (!GetPage(TJebFormBody().Add("page", p).AppendTo(address), page))
                    return false;
                Parse(page, kB51List);
                return true;
            },
            [&](int32_t p, int32_t pages) {
                // Categories and pages share the range from 20 to 90. With 2 categories of 5
                // pages, page 5 of the first gives 20 + 1 * 5 * 70 / 10 = 55, and page 5 of the
                // second gives 90.
                RaiseProgress(static_cast<int32_t>(20 + k * p * 70 / (count * pages)));
            });
    }
    (void)full();
    RaiseProgress(100);
    result.Posts = posts_;
}

void TKibBlog51Class::GetPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBAGetPostInfoRec& request,
                              TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    StartPost(request);
    // Parse sets memo_ only if it meets the text area; without this the text of an earlier post
    // could appear in this one.
    memo_.clear();
    QByteArray page;
    if (!GetPage(Diary(QStringLiteral("/diary/diary_edit.php?id=%1").arg(request.PostId)), page)) {
        result = post_;
        return;
    }
    Parse(page, kB51Edit);
    // Time, mood and display mode are not in form fields but in calls of a script. They are cut
    // out in the order they stand there, each read continuing behind the one before.
    QString script = TextBetweenRaw(page, QStringLiteral("window.onbeforeunload"),
                                    QStringLiteral("</script>"), true);
    const QString time = TJebLibUtils::GetBetweenAndRest(script, QStringLiteral("onloadTime(\""),
                                                         QStringLiteral("\")"), script, true);
    post_.Post.DateCreated = ParseDiaryTime(time);
    const QString mood = TJebLibUtils::GetBetweenAndRest(script, QStringLiteral("initValue(\""),
                                                         QStringLiteral("\")"), script, true);
    // A mood with a name becomes the keyword. One without a name is kept as value 1, from where
    // EditPost sends it back unless the writer picks another.
    if (MoodNameOf(mood) != mood)
        post_.Post.Keywords = MoodNameOf(mood);
    else
        SetValue(1, mood);
    SetValue(2,
             TJebLibUtils::GetBetweenAndRest(script, QStringLiteral("(\"displaymode\").value=\""),
                                             QStringLiteral("\""), script, true));
    // Packs the numbered values into the post: 1 is an unnamed mood, 2 the display mode, 3 the
    // share flag, 4 the feed setting. It has to follow all SetValue calls, those made by EditTag
    // during Parse included. EditPost unpacks the same text.
    post_.Post.ExtraText = GetValuesText();
    // The title is empty when the site showed its placeholder for untitled diaries. The name is
    // then built from the date, such as "2010-05-06的日记".
    if (post_.Post.Title.isEmpty())
        post_.Post.Title =
            QDateTimeFromDateTime(post_.Post.DateCreated).toString(QStringLiteral("yyyy-MM-dd")) +
            B51Text("的日记");
    // The site keeps the writer's lines; each becomes a break again.
    QString memo = memo_;
    memo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    post_.Post.Content = KibBlog51BBCode::BBCodeToHTML(memo);
    result = post_;
}

void TKibBlog51Class::ReadAddPage(const QByteArray& page, TDiaryForm& form) const {
    QString rest = RawToText(page);
    // Every call hands back the value and shortens the text to what follows it, so these reads
    // have to stay in page order. The markers copy the page's own mixture of single and double
    // quotes.
    const auto next = [&rest](const QString& start, const QString& end) {
        return TJebLibUtils::GetBetweenAndRest(rest, start, end, rest, true);
    };
    const QString quote = QStringLiteral("\"");
    form.Random = next(QStringLiteral("name=\"randVerify\" value=\""), quote);
    form.Id = next(QStringLiteral("name='id' value=\""), quote);
    form.Status = next(QStringLiteral("name='status' value=\""), quote);
    form.DraftKey = next(QStringLiteral("name='draft_key' value=\""), quote);
    form.HomeHidden = next(QStringLiteral("id=\"home_hidden\" value=\""), quote);
    // Cut at the first "</option>", so the value found is that of the first group in the box.
    const QString group =
        next(QStringLiteral("name=\"f_Diary_Group\""), QStringLiteral("</option>"));
    form.DefaultGroup =
        TJebLibUtils::GetBetween(group, QStringLiteral("value='"), QStringLiteral("'"), true);
    form.Order = next(QStringLiteral("Name=\"f_Diary_Order\" type=\"hidden\" value=\""), quote);
    form.Ip = next(QStringLiteral("Name=\"f_Diary_IP\" type=\"hidden\" value=\""), quote);
}

void TKibBlog51Class::CheckDiary(const QString& referer, const TVeyCBAPostInfoRec& post) {
    Caller().SetCustomHeaders({QStringLiteral("x-requested-with: XMLHttpRequest")});
    SetFormHeaders(referer);
    Caller().SetContentType(vsp::kFormType);
    // The answer is not looked at; callers test Succeeded() afterwards, so only a failed transfer
    // stops the post. The content goes out as HTML here, while the diary itself is sent as BBCode.
    QByteArray ignored;
    (void)HttpPostText(
        Diary(QStringLiteral("/diary/diary_check_ajax.php")),
        TJebFormBody().Add("subject", post.Title).Add("content", post.Content).Encoded(), false,
        ignored);
}

bool TKibBlog51Class::FindListedDiary(const QString& listAddress, const QString& title,
                                      QString& postId, QString& link) {
    QByteArray page;
    if (!GetPage(listAddress, page))
        return false;
    // Cleared before and after, so that the entries of this look-up are neither mixed with earlier
    // ones nor taken for the result of a list operation.
    posts_.clear();
    // Any count other than zero keeps ListTag from reading the pager.
    pageCount_ = 1;  // one page is enough here
    Parse(page, kB51List);
    (void)FindPostTitled(title, postId, link);
    posts_.clear();
    if (!postId.isEmpty())
        return true;
    // Published: a second try would post it twice.
    SetStatusNow(TVeyExecutionStatusRec{
        true, 0, QString(),
        QStringLiteral("The diary was published, but its id is unknown: no listed diary is "
                       "titled \"%1\".")
            .arg(title)});
    return true;
}

void TKibBlog51Class::NewPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBANewPostInfoRec& request,
                              TVeyCBANewPostResultRec& result) {
    if (!Login(host))
        return;
    // A copy, because the category may be replaced below while the request stays as it came.
    TVeyCBAPostInfoRec post = request.Post;
    TDiaryForm form;
    // Mood, time and the hidden page values are gathered first, since the form can only be sent
    // with the random value the site has put into its add page.
    form.Mood = TakeMoodFromTags(post.Keywords).first;
    result.DatePublished = DateOrNow(post.DateCreated);
    form.Time =
        QDateTimeFromDateTime(result.DatePublished).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    QByteArray page;
    if (!GetPage(Diary(QStringLiteral("/diary/diary_add.php?editor_type=super&groupid=0")), page))
        return;
    ReadAddPage(page, form);
    // With no category to use, the post goes to the first group of the add page, and that group is
    // reported back under its name so the caller can show it. This is why ReadAddPage has to run
    // earlier.
    if (!EnsureNewCategory(post, result.Categories)) {
        post.FirstCategoryId = form.DefaultGroup;
        TVeyCBAGetCategoriesItemResultRec mine;
        mine.Name = B51Text("我的日记");
        mine.CategoryId = form.DefaultGroup;
        result.Categories = {mine};
    }
    const QString referer =
        Diary(QStringLiteral("/diary/diary_add.php?editor_type=super&groupid=%1")
                  .arg(post.FirstCategoryId));
    CheckDiary(referer, post);
    if (!Succeeded())
        return;
    // Status 0 means published; anything else goes out with the values for an unpublished diary,
    // set in two fields further down.
    const bool published = request.PostStatus == 0;
    TJebMultiPartFormDataStream body;
    const auto field = [&body](const char* name, const QString& value) {
        body.AddFormField(QLatin1String(name), value);
    };
    field("randVerify", form.Random);
    field("f_Diary_OldGroup", QString());
    field("home_hidden", form.HomeHidden);
    field("f_Diary_Title", post.Title);
    field("f_Diary_Group", post.FirstCategoryId);
    field("f_Diary_Order", form.Order);
    // The order value read from the page is sent a second time here.
    field("f_Diary_UnixTimestamp", form.Order);
    field("f_Diary_IP", form.Ip);
    field("f_Diary_Heart", form.Mood);
    field("f_Diary_ShowTime", form.Time);
    field("select_fontname", QStringLiteral("1"));
    field("select_fontsize", B51Text("大小"));
    field("content", QString());
    // The diary text travels in this field as BBCode; the "content" field is sent empty.
    field("f_Diary_Memo", KibBlog51BBCode::HTMLToBBCode(post.Content));
    field("f_Diary_WeekDay", published ? QStringLiteral("1") : QStringLiteral("3"));
    field("share_flag", published ? QStringLiteral("1") : QStringLiteral("4"));
    field("send_feed", QStringLiteral("1"));
    // 2 stands for closed comments, the same meaning EditTag gives it when reading the box.
    field("hide_comment", post.AllowComments == 2 ? QStringLiteral("1") : QStringLiteral("0"));
    field("draft_key", form.DraftKey);
    field("id", form.Id);
    field("status", form.Status);
    field("old_share_flag", QStringLiteral("1"));
    field("share_users", QString());
    field("active", QString());
    body.Finish();
    SetFormHeaders(referer);
    // The type is taken from the finished body and applies to this one request. It is set back
    // before the result is examined, so an early return cannot leave the multipart type for later
    // forms.
    Caller().SetContentType(body.ContentType());
    QByteArray bytes;
    const bool sent = HttpPostStream(Diary(QStringLiteral("/diary/diary_add.php?action=add")), body,
                                     false, bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString answer = DecodeFromCodePage(bytes);
    // A published diary is recognised by the script that leads on to the list. That same address
    // is then read to find the new post's id by its title.
    if (!answer.contains(QLatin1String("/diary/diary_list.php?"))) {
        SiteFailure(answer);
        return;
    }
    (void)FindListedDiary(B51Location(answer, diary_), request.Post.Title, result.PostId,
                          result.Permalink);
}

void TKibBlog51Class::EditPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAEditPostInfoRec& request,
                               TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (!Login(host))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    TDiaryForm form;
    form.Mood = TakeMoodFromTags(post.Keywords).first;
    result.DatePublished = DateOrNow(post.DateCreated);
    form.Time =
        QDateTimeFromDateTime(result.DatePublished).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    // An empty value after parsing is the sign that the edit form was not delivered, so a leftover
    // from an earlier edit must not be there.
    randVerify_.clear();
    QByteArray page;
    if (!GetPage(Diary(QStringLiteral("/diary/diary_edit.php?editor_type=super&id=%1")
                           .arg(request.PostId)),
                 page))
        return;
    Parse(page, kB51Edit);
    // Without the group in the address the site may answer with a page that only names it. The
    // group is taken from there and the form asked for once more.
    if (randVerify_.isEmpty()) {
        const QString group = B51GroupOfPage(DecodeFromCodePage(page));
        if (!group.isEmpty()) {
            if (!GetPage(
                    Diary(QStringLiteral("/diary/diary_edit.php?editor_type=super&id=%1&groupid=%2")
                              .arg(request.PostId, group)),
                    page))
                return;
            Parse(page, kB51Edit);
        }
    }
    if (randVerify_.isEmpty()) {
        SiteFailure(DecodeFromCodePage(page));
        return;
    }
    ReadAddPage(page, form);
    // The category the writer chose or created is kept; otherwise the first group in the box is
    // used.
    if (!EnsureNewCategory(post, result.Categories))
        post.FirstCategoryId = form.DefaultGroup;
    // Unpacks what GetPost stored. It comes after Parse, which sets values 3 and 4 through
    // EditTag, and before the values are read below.
    SetValuesText(post.ExtraText);
    // The stored id counts only when the keywords named no mood, so a mood picked by the writer
    // takes precedence.
    if (!GetValue(1).isEmpty() && form.Mood == QLatin1String(kB51NoMoodId))
        form.Mood = GetValue(1);
    form.WeekDay = GetValue(2);
    form.ShareFlag = GetValue(3);
    // Publishing and drafting set the flag to 1 and 4, as NewPost does. Other states keep the
    // value the diary already had.
    if (request.PostStatus == 0)
        form.ShareFlag = QStringLiteral("1");
    else if (request.PostStatus == 2)
        form.ShareFlag = QStringLiteral("4");
    form.SendFeed = GetValue(4);
    form.HideComment = post.AllowComments == 2 ? QStringLiteral("1") : QStringLiteral("0");
    const QString edit =
        Diary(QStringLiteral("/diary/diary_edit.php?editor_type=super&id=%1&groupid=%2")
                  .arg(request.PostId, post.FirstCategoryId));
    CheckDiary(edit, post);
    if (!Succeeded())
        return;
    TJebMultiPartFormDataStream body;
    const auto field = [&body](const char* name, const QString& value) {
        body.AddFormField(QLatin1String(name), value);
    };
    // From here on the hidden values come from members that EditTag filled during the last Parse,
    // so no other page may be parsed between that and this form.
    field("randVerify", randVerify_);
    field("f_Diary_OldGroup", oldGroup_);
    field("id", request.PostId);
    field("status", status_);
    field("draft_key", draftKey_);
    field("home_hidden", homeHidden_);
    field("f_Diary_Title", post.Title);
    field("f_Diary_Group", post.FirstCategoryId);
    field("f_Diary_IP", ip_);
    field("f_Diary_Heart", form.Mood);
    field("f_Diary_ShowTime", form.Time);
    field("select_fontname", QStringLiteral("1"));
    field("select_fontsize", B51Text("大小"));
    field("content", content_);
    field("f_Diary_Memo", KibBlog51BBCode::HTMLToBBCode(post.Content));
    field("f_Diary_WeekDay", form.WeekDay);
    field("share_flag", form.ShareFlag);
    field("send_feed", form.SendFeed);
    field("hide_comment", form.HideComment);
    field("draft_key", draftKey_);
    field("id", request.PostId);
    field("status", status_);
    field("old_share_flag", oldShareFlag_);
    field("share_users", shareUsers_);
    field("active", QString());
    body.Finish();
    SetFormHeaders(edit);
    Caller().SetContentType(body.ContentType());
    QByteArray bytes;
    const bool sent = HttpPostStream(Diary(QStringLiteral("/diary/diary_edit.php?action=edit")),
                                     body, false, bytes);
    if (!sent) {
        Caller().SetContentType(vsp::kFormType);
        return;
    }
    const QString alert = B51Alert(DecodeFromCodePage(bytes));
    // No alert means the change was taken. The post keeps its id and the link the caller passed
    // in.
    if (alert.isEmpty()) {
        Caller().SetContentType(vsp::kFormType);
        result.Done = true;
        result.PostId = request.PostId;
        result.Permalink = post.Link;
        return;
    }
    // This alert says that the session timed out and the diary should be restored from the drafts;
    // it leads to the second attempt below. Other alerts are final errors.
    if (!alert.contains(B51Text("可能是您超时断线!请到草稿箱中恢复日记"))) {
        Caller().SetContentType(vsp::kFormType);
        SiteFailure(alert);
        return;
    }
    // The site lost the diary: it goes in again as a new one.
    body.seek(0);
    const bool again = HttpPostStream(Diary(QStringLiteral("/diary/diary_add.php?action=add")),
                                      body, false, bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!again)
        return;
    const QString answer = DecodeFromCodePage(bytes);
    const QString added = B51Alert(answer);
    // Posting as a new diary announces success with an alert, unlike the edit above, where an
    // alert means trouble.
    if (!added.contains(B51Text("发表成功"))) {
        SiteFailure(added);
        return;
    }
    // The diary may have a new id now, so it is looked up by title. An unknown id still counts as
    // done, because the text is on the site.
    if (FindListedDiary(B51Location(answer, diary_), request.Post.Title, result.PostId,
                        result.Permalink))
        result.Done = true;
}

bool TKibBlog51Class::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    SetFormHeaders(Diary(QStringLiteral("/diary/diary_list.php")));
    // The site wants the group along with the id. It is taken from the request, then from the edit
    // page, then from the fixed default, and the extra page is fetched only if the request has
    // none.
    QString group = request.FirstExtraCategoryId;
    if (group.isEmpty()) {
        QByteArray page;
        if (!GetPage(Diary(QStringLiteral("/diary/diary_edit.php?editor_type=super&id=%1")
                               .arg(request.PostId)),
                     page))
            return false;
        group = B51GroupOfPage(DecodeFromCodePage(page));
        if (group.isEmpty())
            group = QLatin1String(kB51DefaultDeleteGroup);
    }
    SetFormHeaders(Diary(QStringLiteral("/diary/diary_list.php")));
    QByteArray bytes;
    if (!GetPage(Diary(QStringLiteral("/diary/diary_edit.php?action=del&id=%1&groupid=%2")
                           .arg(request.PostId, group)),
                 bytes))
        return false;
    const QString answer = DecodeFromCodePage(bytes);
    // Only this confirming message counts as deleted, even if the request itself went through.
    if (answer.contains(B51Text("日记删除成功!")))
        return true;
    // Not confirmed: the post stays known, so a later delete can try again.
    SiteFailure(answer);
    return false;
}

void TKibBlog51Class::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBANewMediaObjectInfoRec& request,
                                     TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString add = Diary(QStringLiteral("/diary/diary_add.php#"));
    QByteArray page;
    if (!GetPage(add, page))
        return;
    // The address of the upload page changes and stands in a window.open call of the add page, so
    // it has to be read each time. The marker includes the photo host, which is put in front again
    // below.
    const QString uploader = TextBetweenRaw(page, QStringLiteral("window.open('") + photo_ + u'/',
                                            QStringLiteral("',"), true);
    if (uploader.isEmpty()) {
        SetFailure(kB51PictureFailure, QStringLiteral("EJebServerError"), DecodeFromCodePage(page));
        return;
    }
    const QString uploaderPage = photo_ + u'/' + uploader;
    SetFormHeaders(add);
    if (!GetPage(uploaderPage, page))
        return;
    QString rest = RawToText(page);
    QString action = TJebLibUtils::GetBetweenAndRest(rest, QStringLiteral("<form action=\""),
                                                     QStringLiteral("\""), rest, true);
    // A relative form address is completed with the photo host, with a slash added where it lacks
    // one.
    if (!action.isEmpty() && !action.contains(QLatin1String("://")))
        action = photo_ + (action.startsWith(u'/') ? action : QStringLiteral("/") + action);
    // Ends at the first "</option>", so the picture goes into the first album of the box.
    const QString albums = TJebLibUtils::GetBetweenAndRest(
        rest, QStringLiteral("<select id=\"groupid_Local\" name=\"groupid\">"),
        QStringLiteral("</option>"), rest, true);
    const QString album =
        TJebLibUtils::GetBetween(albums, QStringLiteral("value='"), QStringLiteral("'"), true);
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    // File and body are names for parts of picture, which has to stay alive until the post is
    // done, as the body reads the file while it is sent.
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("groupid"), album);
    body.AddFile(QStringLiteral("upfile1"), request.Media.FileName, &file, request.Media.MimeType);
    // The form has three file fields; the two unused ones go out without a name or data, as a
    // browser sends them.
    body.AddFile(QStringLiteral("upfile2"), QString(), nullptr,
                 QStringLiteral("application/octet-stream"));
    body.AddFile(QStringLiteral("upfile3"), QString(), nullptr,
                 QStringLiteral("application/octet-stream"));
    body.AddFormField(QStringLiteral("localSubmit"), B51Text("上传图片"));
    body.Finish();
    SetFormHeaders(uploaderPage);
    Caller().SetContentType(body.ContentType());
    QByteArray bytes;
    const bool sent = HttpPostStream(action, body, false, bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString shown = TJebLibUtils::GetBetween(
        DecodeFromCodePage(bytes), QStringLiteral("location.href='"), QStringLiteral("'"), true);
    // A successful upload answers with a script that leads to the page showing the picture.
    // Without that target the answer is taken as the error.
    if (shown.isEmpty()) {
        SetFailure(kB51PictureFailure, QStringLiteral("EJebServerError"),
                   DecodeFromCodePage(bytes));
        return;
    }
    // The site needs a moment before the picture is listed.
    if (!Sleep(5000)) {
        SetAbortedStatus();
        return;
    }
    if (!GetPage(shown, page))
        return;
    const QString text = QString::fromUtf8(page);
    const QString address =
        TJebLibUtils::GetBetween(text, QStringLiteral("http%3A//"), QStringLiteral("\""), true);
    if (address.isEmpty()) {
        SetFailure(kB51PictureFailure, QStringLiteral("EJebServerError"), text);
        return;
    }
    result.URL = QStringLiteral("http://") + address;
}

// ----------------------------------------------------------------- parsing

void TKibBlog51Class::ListTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    // Called once per attribute. An entry is read in steps: its "wid1" span, the edit link that
    // gives the id and starts a post, the title text, then the "wid4" span and the link to the
    // diary itself.
    const QString name = attrName.toLower();
    if (tag_.Is("span") && name == QLatin1String("class") &&
        attrValue.contains(QLatin1String("wid1"), Qt::CaseInsensitive)) {
        parseState_ = kB51Entry;
    } else if (parseState_ == kB51Entry && tag_.Is("a") && name == QLatin1String("href")) {
        const QString id = TJebLibUtils::GetBetween(attrValue.toLower(),
                                                    QStringLiteral("/diary/diary_edit.php?id="),
                                                    QStringLiteral("&"), false);
        // The id has to be followed by "&"; a link without that gives nothing, and the state stays
        // so that a later link can still match.
        if (!id.isEmpty()) {
            TVeyCBAPostInfoRec post;
            post.PostId = id;
            posts_.append(post);
            parseState_ = kB51Title;
            wantText = true;
        }
    } else if (tag_.Is("span") && name == QLatin1String("class") &&
               attrValue.contains(QLatin1String("wid4"), Qt::CaseInsensitive)) {
        parseState_ = kB51Link;
    } else if (parseState_ == kB51Link && tag_.Is("a") && name == QLatin1String("href") &&
               attrValue.contains(home_, Qt::CaseInsensitive)) {
        // The address belongs to the post added last, so the title cell has to come before the
        // link cell.
        if (!posts_.isEmpty())
            posts_.last().Link = attrValue;
        // Pager reading starts only while no count is known, which limits it to the first pager of
        // the first page.
        parseState_ = 0;
    } else if (pageCount_ == 0 && parseState_ != kB51Pager && tag_.Is("div") &&
               name == QLatin1String("class") && attrValue == QLatin1String("g_page clear")) {
        parseState_ = kB51Pager;
    } else if (parseState_ == kB51Pager && tag_.Is("a") && name == QLatin1String("href") &&
               attrValue.toLower().contains(QLatin1String("&page="))) {
        QString number = TJebLibUtils::GetBetween(attrValue.toLower(), QStringLiteral("&page="),
                                                  QStringLiteral("&"), false);
        if (number.isEmpty())
            number = TJebLibUtils::TextAfter(attrValue.toLower(), QStringLiteral("&page="), false);
        bool ok = false;
        const int32_t page = number.toInt(&ok);
        // The highest number among the links is the page count: links to 2, 3 and 7 give 7. A
        // number that cannot be read counts as 1.
        pageCount_ = std::max(pageCount_, ok ? page : 1);
    } else if (parseState_ == kB51Pager && tag_.Is("div") &&
               !tag_.AttrIs("class", "g_page clear")) {
        // A pager without page links stands for a single page. The next div of another class ends
        // it; the test on the class keeps further attributes of the pager's own div from doing so.
        if (pageCount_ == 0)
            pageCount_ = 1;
        parseState_ = 0;
    }
}

void TKibBlog51Class::EditTag(bool& wantText) {
    if (tag_.Is("select") && tag_.HasAttr("name")) {
        // Called again for every attribute, so the box is known once its name has arrived. Other
        // boxes set the state to 0, and their options are ignored.
        parseState_ = tag_.AttrIs("name", "f_diary_group") ? kB51Group
                      : tag_.AttrIs("name", "share_flag")  ? kB51Share
                                                           : 0;
        return;
    }
    if (tag_.Is("option")) {
        // An option is read whole: its value may come before or after "selected".
        if (!tag_.HasAttr("selected") || !tag_.HasAttr("value") || !tag_.Fire())
            return;
        // The group's id is its value and its name the text that follows, so the state moves on to
        // wait for that text. The share flag needs only the value, and the state ends at once.
        if (parseState_ == kB51Group) {
            post_.Post.FirstCategoryId = tag_.Attr("value");
            parseState_ = kB51CategoryName;
            wantText = true;
        } else if (parseState_ == kB51Share) {
            SetValue(3, tag_.Attr("value"));
            parseState_ = 0;
        }
        return;
    }
    if (tag_.Is("textarea") && tag_.AttrIs("name", "f_diary_memo") && tag_.Fire()) {
        parseState_ = kB51Memo;
        wantText = true;
        return;
    }
    if (!tag_.Is("input") || !tag_.HasAttr("name"))
        return;
    const QString name = tag_.Attr("name").toLower();
    if (name == QLatin1String("hide_comment")) {
        // The box is read once its value and whether it is ticked are known.
        if (tag_.HasAttr("value") && tag_.HasAttr("checked") && tag_.Fire())
            post_.Post.AllowComments = tag_.Attr("value") != QLatin1String("0") ? 2 : 1;
        return;
    }
    // Nothing is stored until both name and value have arrived, in whichever order the page writes
    // them.
    if (!tag_.HasAttr("value") || !tag_.Fire())
        return;
    const QString value = tag_.Attr("value");
    if (name == QLatin1String("randverify"))
        randVerify_ = value;
    else if (name == QLatin1String("f_diary_oldgroup"))
        oldGroup_ = value;
    else if (name == QLatin1String("home_hidden"))
        homeHidden_ = value;
    else if (name == QLatin1String("content"))
        content_ = value;
    else if (name == QLatin1String("f_diary_title"))
        post_.Post.Title = value == B51Text("可不填写") ? QString() : value;
    else if (name == QLatin1String("f_diary_ip"))
        ip_ = value;
    else if (name == QLatin1String("send_feed"))
        SetValue(4, value);
    else if (name == QLatin1String("old_share_flag"))
        oldShareFlag_ = value;
    else if (name == QLatin1String("share_users"))
        shareUsers_ = value;
    else if (name == QLatin1String("draft_key"))
        draftKey_ = value;
    else if (name == QLatin1String("status"))
        status_ = value;
}

void TKibBlog51Class::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                QString& attrValue, bool& wantText, bool&, bool&) {
    // Attributes come in one by one; tag_ gathers them, so the branches can ask for several
    // attributes of the same tag.
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kB51Categories:
        case kB51CategoriesAgain:
            // Tests the attribute of this very call, so a link adds one category however many
            // attributes it has. The name is still unknown and comes with the text that follows.
            if (tag_.Is("a") && attrName.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0 &&
                attrValue.contains(QLatin1String("diary_list.php?groupid="), Qt::CaseInsensitive)) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId = TJebLibUtils::TextAfter(
                    attrValue, QStringLiteral("diary_list.php?groupid="), true);
                // The link is relative to the diary folder. GetRecentPosts later adds the page
                // number to this address.
                item.URL = Diary(QStringLiteral("/diary/") + attrValue);
                categories_.Categories.append(item);
                parseState_ = kB51CategoryName;
                wantText = true;
            }
            return;
        case kB51List:
            ListTag(attrName, attrValue, wantText);
            return;
        case kB51Edit:
            EditTag(wantText);
            return;
        default:
            return;
    }
}

void TKibBlog51Class::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    switch (parseMode_) {
        case kB51Categories:
        case kB51CategoriesAgain:
            // The name belongs to the category added last. The check for an empty list guards the
            // access to its last element.
            if (parseState_ == kB51CategoryName && !categories_.Categories.isEmpty())
                categories_.Categories.last().Name = text.trimmed();
            break;
        case kB51List:
            if (parseState_ == kB51Title && !posts_.isEmpty())
                posts_.last().Title = TJebRegExpr::DecodeNumericCharRefs(text).trimmed();
            break;
        case kB51Edit:
            if (parseState_ == kB51CategoryName)
                post_.Post.FirstCategory = text.trimmed();
            else if (parseState_ == kB51Memo)
                memo_ = text;
            break;
        default:
            return;
    }
    // A text ends the state that asked for it, so that the next piece of text does not overwrite
    // the name or title just stored.
    parseState_ = 0;
}

constexpr int32_t kBlog51HostIds[] = {3025};
// Default address for each role the constructor asks for. They end without a slash, as the paths
// added to them begin with one.
constexpr TProviderHostDefault kBlog51Hosts[] = {
    {VeyProviderRole::Blog51Portal, "http://www.51.com"},
    {VeyProviderRole::Blog51Passport, "http://passport.51.com"},
    {VeyProviderRole::Blog51Member, "http://my.51.com"},
    {VeyProviderRole::Blog51Home, "http://home.51.com"},
    {VeyProviderRole::Blog51Diary, "http://diary.51.com"},
    {VeyProviderRole::Blog51Photo, "http://photo.51.com"},
};

// Joins the class with its host ids and default addresses, which therefore have to be defined
// above this line.
VEY_SITE_PROVIDER(TKibBlog51Class, .HostIds = kBlog51HostIds, .Hosts = kBlog51Hosts);

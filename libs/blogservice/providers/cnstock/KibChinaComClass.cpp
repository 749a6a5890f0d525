/*
 * Works a blog host through its own web pages: it signs in, posts the forms a browser would post,
 * and cuts lists and fields out of the answers by text markers. An operation signs in, builds a
 * form body, sends it and judges the outcome by a phrase in the reply. parseMode_ tells the tag
 * and text handlers whether the editor page is being read, and parseState_ follows the category
 * select inside it. Lists gather in posts_ and a single post in post_. A new thread and an edit
 * share PrepareForm and ThreadBody, so both send the common fields in one order.
 */
#include "KibChinaComClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyCNStockChinaCom10JQKACCStockHosts.h"
#include "VeyPictureUpload.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QRegularExpression>

namespace vsp = vey_site_pages;

namespace {

// Values of parseMode_. The tag and text handlers act only on kCcmEdit, and kCcmCategoriesAgain
// lets GetCategories go without its sign-in.
constexpr uint8_t kCcmList = 4, kCcmEdit = 5, kCcmDrafts = 11, kCcmCategoriesAgain = 14;
constexpr uint8_t kCcmSiteFailure = 98, kCcmTooLarge = 104;
// In bytes: 200 * 1024 = 204800, the 200KB that the message in NewMediaObject speaks of.
constexpr int64_t kCcmPictureLimit = 204800;
// Milliseconds that NewPost waits before it looks for the new thread in the list.
constexpr int32_t kCcmListWait = 1000;
// Parse states of the editor page.
constexpr uint8_t kCcmType = 6, kCcmTypeName = 7;

// The ids go out as channelid and the names are offered as the blog's tags. "0" stands last and is
// also what FindChannel and ChannelNameOf fall back to.
constexpr vsp::TSiteNamedId kCcmChannels[] = {
    {"1", "军事"},  {"8", "原创"},  {"5", "娱乐"},  {"2", "体育"},  {"3", "汽车"},  {"4", "品味"},
    {"7", "生活"},  {"6", "情感"},  {"16", "社会"}, {"10", "图片"}, {"11", "文化"}, {"12", "杂谈"},
    {"9", "视频"},  {"22", "星座"}, {"20", "趣味"}, {"14", "健康"}, {"15", "财经"}, {"19", "科技"},
    {"17", "游戏"}, {"18", "影视"}, {"13", "校园"}, {"21", "行走"}, {"0", "其他"}};

QString CcmText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The next piece between the markers, walking on through rest.
QString CcmWalk(QString& rest, const QString& start, const QString& end) {
    // rest is both the source and the place for the remainder, so successive calls must ask for
    // markers in the order the page has them.
    return TJebLibUtils::GetBetweenAndRest(rest, start, end, rest, true);
}

}  // namespace

// The parts of a thread form that a new thread and an edit share.
struct TKibChinaComClass::TThreadForm {
    // FatherUrl is kept percent-encoded already, since ThreadBody adds it raw. A TypeId of "0"
    // stands for no category, and a null PostAd means that the form has no such field.
    QString Title, Body, ChannelId, TypeId, PostAd, FatherUrl;
    bool Comments = false;
};

namespace {

// The edit page's ad switch, kept in the post's extra text as "&postad=<value>".
const QString kCcmPostAd = QStringLiteral("&postad=");

}  // namespace

// Appends to a body that already holds the fields naming the thread, then encodes the whole.
// Fields added as Raw are ids or text encoded beforehand; escaping them again would turn "%3A"
// into "%253A".
QString TKibChinaComClass::ThreadBody(TJebFormBody& body, const TThreadForm& form) {
    body.Add("title", form.Title)
        .Add("threadtypeid", form.TypeId, TJebFormEscape::Raw)
        .Add("sort_txt", QString());
    // A form sends nothing for an unticked check box, so comments are switched off by leaving
    // bcomment out, not by sending "0".
    if (form.Comments)
        body.Add("bcomment", "1");
    body.Add("fatherurl", form.FatherUrl, TJebFormEscape::Raw)
        .Add("channelid", form.ChannelId, TJebFormEscape::Raw);
    // Tests for null, not for empty: the field is sent only when the post's extra text carried an
    // ad value.
    if (!form.PostAd.isNull())
        body.Add("postad", form.PostAd, TJebFormEscape::Raw);
    return body.Add("blog_body", form.Body).Encoded();
}

TKibChinaComClass::TKibChinaComClass() {
    // Part of the key under which logins are cached, so it must be set before the first Login.
    providerId_ = Id;
    // The host setting has no trailing slash; the paths appended to blog_ below begin with one.
    blog_ = ProviderHost(VeyProviderRole::ChinaComBlog);
    PostFormsAsOldBrowser();
}

// When the text names several channels, the order of the table decides and not the order in the
// text.
std::pair<QString, QString> TKibChinaComClass::FindChannel(const QString& text) {
    return vsp::FirstNamedIn(kCcmChannels, text, {"0", "其他"});
}

QStringList TKibChinaComClass::GetChannelNames() {
    return vsp::NamesOf(kCcmChannels);
}

// Turns the channel id of an editor page into the name that GetPost stores as Keywords;
// PrepareForm turns it back into an id through FindChannel.
QString TKibChinaComClass::ChannelNameOf(const QString& id) {
    return vsp::NameWithId(kCcmChannels, id, CcmText("其他"));
}

// The pattern must fit the whole text. A fraction of a second is accepted but not used: "2009-3-7
// 8:05:09.0" gives 8:05:09 on 7 March 2009. Text in another form gives the current time.
TDateTime TKibChinaComClass::ParseListDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s+(\\d{1,2}):(\\d{1,2}):(\\d{1,2})(\\.\\d*)?$"));
    return ReadListDate(text, form);
}

// ------------------------------------------------------------------ log-in

bool TKibChinaComClass::Login(const TVeyCBACustomHostInfoRec& host) {
    // Asked even when a fresh sign-in is wanted: it ties the new login to the account.
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) && !inNewCategory_)
        return true;
    Caller().SetReferer(blog_ + QStringLiteral("/jsp/main/logon08.html"));
    // Typed names and passwords may hold "&", "+" or "%".
    QByteArray bytes;
    // Only the user name is trimmed. Blanks at the ends of a password count, so it goes out as
    // typed.
    if (!HttpGetText(TJebFormBody(0)
                         .Add("username", host.UserName.trimmed())
                         .Add("password", host.Password)
                         .AppendTo(blog_ + QStringLiteral("/LogonByAjax")),
                     bytes)) {
        // The address holds the password: it goes into no status text.
        TVeyExecutionStatusRec status;
        GetExecutionStatus(status);
        // Code and class of the transport error are kept; only the message, which could quote the
        // address, is replaced.
        status.ErrorMessage = QStringLiteral("The sign-in could not be sent.");
        SetStatusNow(status);
        return false;
    }
    const QString answer = DecodeFromCodePage(bytes);
    // Whatever lacks this word counts as a refusal, an empty answer included, and the answer
    // itself is handed on as the reason.
    if (!answer.contains(QLatin1String("SUCCESS"))) {
        SiteFailure(answer);
        return false;
    }
    // Writes the session to the caller and to the login cache, which is what lets a later Login
    // for the same account return early.
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibChinaComClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                      TVeyCBAGetUsersBlogsResultRec& result) {
    if (!Login(host))
        return;
    result.Text1 = host.UserName;
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/control/"), bytes))
        return;
    // Holds what is left of the page after each cut. Title, home link and blog id are taken in the
    // order in which they stand there.
    QString rest;
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogName = TJebLibUtils::GetBetweenRawAndRest(bytes, CcmText("中华网BLOG-"),
                                                       QStringLiteral("</title>"), rest, true)
                        .trimmed();
    // The stretch between the two link captions is cut out first, so that the href found in it
    // belongs to the home page link and not to another one on the page.
    const QString link = CcmWalk(rest, QStringLiteral(">HOME<"), CcmText("我的首页"));
    blog.URL =
        TJebLibUtils::GetBetween(link, QStringLiteral("href=\""), QStringLiteral("\""), true);
    blog.BlogId = CcmWalk(rest, QStringLiteral("blogid="), QStringLiteral("\""));
    blog.Tags = GetChannelNames();
    blogIdText_ = blog.BlogId;
    // An empty id makes CheckBlogID set the "no blog id" failure; the result then stays without
    // blogs.
    if (CheckBlogID(blog.BlogId))
        result.Blogs = {blog};
}

// Serves two callers. An ordinary call signs in first; AddCategories sets kCcmCategoriesAgain and
// gets the page read once more within the running session, and then neither host nor request is
// looked at.
void TKibChinaComClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetCategoriesInfoRec& request,
                                      TVeyCBAGetCategoriesResultRec& result) {
    if (parseMode_ != kCcmCategoriesAgain) {
        if (!SignInTo(host, request.BlogId))
            return;
        result.Text = host.BlogURL;
    }
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/threadtype.do?method=showThreadType"), bytes))
        return;
    QString rest = RawToText(bytes);
    // The test looks for the marker that the first walk then consumes, so a turn takes one row:
    // data:["Travel"] followed by hidden:["12" gives the name Travel with the id 12.
    while (rest.contains(QLatin1String("data:[\""), Qt::CaseInsensitive)) {
        TVeyCBAGetCategoriesItemResultRec item;
        item.Name = CcmWalk(rest, QStringLiteral("data:[\""), QStringLiteral("\"]"));
        item.CategoryId = CcmWalk(rest, QStringLiteral("hidden:[\""), QStringLiteral("\""));
        result.Categories.append(item);
    }
}

// Creates the first category of the list only, then reads the category page again, because the
// site's reply is just a phrase and does not give the new id. The sign-in happens only under
// NewCategory; a post being saved has signed in before it gets here.
bool TKibChinaComClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                      TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    // Kept because the second reading below changes parseMode_, while the operation that called
    // this one still relies on its own mode.
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    const QString page = blog_ + QStringLiteral("/threadtype.do?method=showThreadType");
    SetFormHeaders(page);
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray bytes;
    // "%5B%5D" is "[]" already encoded, so the site receives typename[], typeid[] and key[] as
    // array fields.
    const bool sent = HttpPostText(blog_ + QStringLiteral("/threadtype.do?method=threadTypeSave"),
                                   TJebFormBody(0)
                                       .Add("typename%5B%5D", name)
                                       .Add("typeid%5B%5D", QString())
                                       .Add("key%5B%5D", "0")
                                       .Encoded(),
                                   false, bytes);
    const QString answer = DecodeFromCodePage(bytes);
    if (!sent || !answer.contains(CcmText("分类添加成功"))) {
        // A request that failed has left its own error in the status, and SiteFailure would cover
        // it. The second test catches a failure that left none.
        if (sent || Succeeded())
            SiteFailure(answer);
        return false;
    }
    parseMode_ = kCcmCategoriesAgain;
    TVeyCBAGetCategoriesResultRec read;
    GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, read);
    // Put back before the status is tested, so that the early return below leaves the caller's
    // mode in place too.
    parseMode_ = mode;
    if (!Succeeded())
        return false;
    // Runs from the end: if two categories bear the same name, the one listed last is returned.
    for (auto it = read.Categories.crbegin(); it != read.Categories.crend(); ++it) {
        if (it->Name == name) {
            items = {*it};
            return true;
        }
    }
    // The site confirmed the category but the page does not list it; without an id the call counts
    // as failed.
    SiteFailure(answer);
    return false;
}

// Appends one entry to posts_ for each data block of the page. It clears nothing, so ReadList can
// gather several pages, and a caller who wants a single page must clear posts_ itself.
void TKibChinaComClass::ParseThreadList(const QString& page, uint8_t status) {
    QString rest = page;
    // The bracket counts as the end only together with the line feed and the brace, so a "]"
    // inside a title does not cut the row short.
    const QString end = QStringLiteral("]\n}");
    while (rest.contains(QLatin1String("data: ["), Qt::CaseInsensitive)) {
        QString thread = CcmWalk(rest, QStringLiteral("data: ["), end);
        TVeyCBAPostInfoRec post;
        post.Link = CcmWalk(thread, QStringLiteral("href='"), QStringLiteral("'"));
        QString date;
        if (post.Link.contains(QLatin1String("method=show_Edit"), Qt::CaseInsensitive)) {
            // A draft: its editor page.
            post.Link = blog_ + post.Link;
            // The draft's link was relative to the site and has just been given the host. Title
            // and date follow it in the row, so they must be walked in this order.
            post.Title = CcmWalk(thread, QStringLiteral(">"), QStringLiteral("</a>\""));
            date = CcmWalk(thread, QStringLiteral(", \""), QStringLiteral("\""));
        } else {
            (void)CcmWalk(thread, QStringLiteral("href='"), QStringLiteral("'"));
            // A published row has two links. The first gave post.Link; the second is walked past
            // just above, so that the next ">" opens the title.
            post.Title = CcmWalk(thread, QStringLiteral(">"), QStringLiteral("</a>\", \""));
            date = CcmWalk(thread, QStringLiteral("\",\n\""), QStringLiteral("\""));
        }
        // A date that does not fit the pattern becomes the current time.
        post.DateCreated = ParseListDate(date);
        post.PostId = CcmWalk(thread, QStringLiteral("hidden: [\""), QStringLiteral("\""));
        // Comes from the kind of list being read: 0 for published threads, 1 for drafts.
        post.PostStatus = status;
        posts_.append(post);
    }
}

// Page 1 of a thread list, then the pages its pager names, until wanted.
bool TKibChinaComClass::ReadList(const QString& kind, uint8_t status, int32_t wanted,
                                 bool withProgress) {
    // True means that posts_ holds enough and no further page is needed.
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    // Moves the bar forward only. The pass over the drafts sets withProgress to false and leaves
    // it alone.
    const auto report = [this, withProgress](int32_t percent) {
        if (withProgress && percent > progressValue_)
            Progress(percent);
    };
    const QString list = blog_ + QStringLiteral("/threadlist.do?method=") + kind;
    pageCount_ = 0;
    QByteArray bytes;
    const bool first = HttpGetText(list, bytes);
    if (first) {
        const QString page = RawToText(bytes);
        pageCount_ = 1;
        QString rest = page;
        // The pager's links hold the page numbers. The highest one is kept, so links to 2, 3 and 9
        // give 9 pages, and a list without a pager stays at 1.
        while (rest.contains(QLatin1String("href=\"javascript:toList("), Qt::CaseInsensitive)) {
            bool ok = false;
            // A page that is no number is left out.
            const int32_t number =
                CcmWalk(rest, QStringLiteral("href=\"javascript:toList("), QStringLiteral(");\""))
                    .trimmed()
                    .toInt(&ok);
            if (ok && number > pageCount_)
                pageCount_ = number;
        }
        ParseThreadList(page, status);
        // With enough posts on page 1, a count of 0 keeps ReadListPages from asking for more.
        if (full())
            pageCount_ = 0;
    }
    // Reported before the failure test, so the bar moves on even when page 1 could not be read.
    report(20);
    if (!first)
        return false;
    // Reads page 2 and those after it. Progress runs from 20 to 100: with 5 pages, page 2 reports
    // 2 * 80 / 5 + 20 = 52 and page 5 reports 100.
    const bool read = ReadListPages(
        pageCount_, [this] { return posts_.size(); }, full,
        [&](int32_t page) {
            SetFormHeaders(list);
            TJebFormBody text;
            text.Add("currentPage", QString());
            // The filter fields go out only with the list of all threads; the drafts form is sent
            // without them.
            if (kind == QLatin1String("show_All"))
                text.Add("wanted", QString()).Add("tagname", "0").Add("key", QString());
            // One less than the page asked for: for page 3 the address says currentPage=3 and the
            // body topage2=2.
            text.Add("topage2", page - 1);
            if (!HttpPostText(TJebFormBody().Add("currentPage", page).AppendTo(list),
                              text.Encoded(), false, bytes))
                return false;
            ParseThreadList(RawToText(bytes), status);
            return true;
        },
        [&](int32_t page, int32_t pages) { report(page * 80 / pages + 20); });
    (void)full();
    // ReadListPages tests full only before it reads a page, so the extra call above deals with
    // what the last page added.
    return read;
}

// Published threads come first and drafts fill only the room that is left. The outcome of a list
// is not tested, so posts read before a failure are still handed over.
void TKibChinaComClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetRecentPostsInfoRec& request,
                                       TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    pageCount_ = 0;
    if (!SignInTo(host, request.BlogId))
        return;
    parseMode_ = kCcmList;
    Progress(10);
    // A negative count is taken as 0, and with 0 the drafts are not asked for.
    const int32_t wanted = std::max(request.Count, 0);
    (void)ReadList(QStringLiteral("show_All"), 0, wanted, true);
    if (posts_.size() < wanted) {
        parseMode_ = kCcmDrafts;
        (void)ReadList(QStringLiteral("show_Draft"), 1, wanted, false);
    }
    Progress(100);
    result.Posts = posts_;
}

// Takes the editor page in two ways: the HTML parser fills title, category, comment switch and
// kept values through the tag handlers, while channel and body, which the page holds in script,
// are cut out as text.
void TKibChinaComClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAGetPostInfoRec& request,
                                TVeyCBAGetPostResultRec& result) {
    BeginPost(request);
    if (!Login(host))
        return;
    QByteArray bytes;
    if (HttpGetText(blog_ + QStringLiteral("/thread.do?method=show_Edit&theadid=") + request.PostId,
                    bytes)) {
        // Mode, state, tag and values must be set before ParseHTMLText, because the handlers run
        // inside that call and would otherwise mix in what an earlier page left.
        parseMode_ = kCcmEdit;
        parseState_ = 0;
        tag_ = TVeySiteTag{};
        ClearValues();
        const QString page = RawToText(bytes);
        ParseHTMLText(page);
        if (Succeeded()) {
            TVeyCBAPostInfoRec& post = post_.Post;
            // Gives lines such as "1=&postad=0". PrepareForm reads them back when the post is
            // saved, so the ad switch and the father URL survive an edit.
            post.ExtraText = GetValuesText();
            // Both cuts walk through this copy; the channel call stands before the body in the
            // page, so it is taken first.
            QString rest = page;
            post.Keywords = ChannelNameOf(CcmWalk(rest, QStringLiteral("<script>setChannelid('"),
                                                  QStringLiteral("')</script>")));
            // The body is a quoted script string, so its escapes are undone: <\/p> becomes </p>
            // and \" becomes a plain quote.
            post.Content =
                CcmWalk(rest, QStringLiteral("(\"blog_body\", \""), QStringLiteral("\");"))
                    .replace(QLatin1String("\\\""), QLatin1String("\""))
                    .replace(QLatin1String("\\/"), QLatin1String("/"));
        }
    }
    // Without a name no option was marked as selected. The id then is merely that of the last
    // option seen, because DoHTMLTag overwrites it at each one, so it is dropped.
    QString& name = post_.Post.FirstCategory;
    if (name.isEmpty())
        post_.Post.FirstCategoryId.clear();
    else
        // The site's option text breaks lines; the parser hands them over as LF.
        name.remove(QLatin1String("\r\n")).remove(u'\n').remove(u'\r').remove(u'\t');
    result = post_;
}

// Fills the form from the post. It may create a category on the site, which then appears in
// created and in post, so callers pass a copy of the request's post.
void TKibChinaComClass::PrepareForm(TVeyCBAPostInfoRec& post,
                                    TVeyCBAGetCategoriesItemResultArray& created,
                                    TThreadForm& form) {
    form.ChannelId = FindChannel(post.Keywords).first;
    form.Title = post.Title;
    form.Body = post.Content;
    // EnsureNewCategory must run first, since it may fill in FirstCategoryId. A post that has a
    // category name but no id is sent with "0".
    form.TypeId = EnsureNewCategory(post, created) && !post.FirstCategoryId.isEmpty()
                      ? post.FirstCategoryId
                      : QStringLiteral("0");
    ClearValues();
    // Value 1 is the ad switch and value 2 the father URL, as DoHTMLTag stored them. Extra text
    // without these lines leaves both at their defaults.
    SetValuesText(post.ExtraText);
    if (GetValue(1).startsWith(kCcmPostAd))
        form.PostAd = GetValue(1).mid(kCcmPostAd.size());
    form.FatherUrl =
        GetValue(2).isEmpty() ? QStringLiteral("http%3A%2F%2F") : URLEncodeText(GetValue(2), false);
    // Only 2 switches comments off; 0 and 1 both leave them on.
    form.Comments = post.AllowComments != 2;
}

// Looks for a thread by its title on the first page of a list. False means that the list could not
// be fetched; true may still come with an empty postId, so callers test both.
bool TKibChinaComClass::FindThread(const QString& kind, uint8_t status, const QString& title,
                                   QString& postId, QString& link) {
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/threadlist.do?method=") + kind, bytes))
        return false;
    // posts_ serves only as a work area here and is emptied again after the search.
    posts_.clear();
    ParseThreadList(RawToText(bytes), status);
    (void)FindPostTitled(title, postId, link);
    posts_.clear();
    if (postId.isEmpty())
        // Saved: a second try would post it twice.
        SetStatusNow(TVeyExecutionStatusRec{
            true, 0, QString(),
            QStringLiteral("The post was saved, but its id is unknown: no listed post is titled "
                           "\"%1\".")
                .arg(title)});
    return true;
}

void TKibChinaComClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBANewPostInfoRec& request,
                                TVeyCBANewPostResultRec& result) {
    if (!SignInTo(host, request.BlogId))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    TThreadForm form;
    PrepareForm(post, result.Categories, form);
    result.DatePublished = DateOrNow(post.DateCreated);
    SetFormHeaders(blog_ + QStringLiteral("/thread.do?method=show_Add"));
    QByteArray bytes;
    // A new thread is published with an empty threadstatus and kept as a draft with "1".
    if (!HttpPostText(blog_ + QStringLiteral("/thread.do?method=add_Thread"),
                      ThreadBody(TJebFormBody(0)
                                     .Add("threadstatus",
                                          request.PostStatus != 0 ? QStringLiteral("1") : QString())
                                     .Add("monthreplynum", "0"),
                                 form),
                      false, bytes))
        return;
    const QString answer = DecodeFromCodePage(bytes);
    // The site lists a new thread only after a moment.
    if (!Sleep(kCcmListWait)) {
        // The thread has been sent by now; a cancel here only gives up finding its id.
        SetAbortedStatus();
        return;
    }
    // The draft phrase below is tested whatever status was asked for, so a post that the site
    // chose to keep as a draft is looked for among the drafts.
    if (request.PostStatus == 0 && answer.contains(CcmText("文章发表成功"))) {
        parseMode_ = kCcmList;
        // Returns with the status that FindThread left, either the request's error or the note
        // that the post was saved without a known id. Going on would replace it with a site
        // failure.
        if (!FindThread(QStringLiteral("show_All"), 0, request.Post.Title, result.PostId,
                        result.Permalink) ||
            result.PostId.isEmpty())
            return;
    } else if (answer.contains(CcmText("存为草稿成功"))) {
        parseMode_ = kCcmDrafts;
        if (!FindThread(QStringLiteral("show_Draft"), 1, request.Post.Title, result.PostId,
                        result.Permalink) ||
            result.PostId.isEmpty())
            return;
    }
    // Still empty here means that neither phrase was in the answer, so the site did not take the
    // post.
    if (result.PostId.isEmpty())
        SiteFailure(answer);
}

void TKibChinaComClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAEditPostInfoRec& request,
                                 TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (!Login(host))
        return;
    blogURLText_ = host.BlogURL;
    blogIdText_ = request.BlogId;
    // A draft is known by its link alone, since ParseThreadList gives drafts the address of their
    // editor page.
    const bool wasDraft =
        request.Post.Link.contains(QLatin1String("method=show_Edit"), Qt::CaseInsensitive);
    TVeyCBAPostInfoRec post = request.Post;
    TThreadForm form;
    PrepareForm(post, result.Categories, form);
    result.DatePublished = DateOrNow(post.DateCreated);
    const QString editor =
        blog_ + QStringLiteral("/thread.do?method=show_Edit&theadid=") + request.PostId;
    QByteArray bytes;
    if (!HttpGetText(editor, bytes))
        return;
    // The site's form carries the thread's address in a hidden field, so the editor page is
    // fetched first and the value sent back. It is encoded here because it is added raw below.
    const QString threadUrl =
        URLEncodeText(TextBetweenRaw(bytes, QStringLiteral("name=\"threadurl\" value=\""),
                                     QStringLiteral("\""), true),
                      false);
    SetFormHeaders(editor);
    // Unlike a new thread, an edited one is published with "0" instead of an empty threadstatus.
    if (!HttpPostText(
            blog_ + QStringLiteral("/thread.do?method=edit_Thread"),
            ThreadBody(TJebFormBody(0)
                           .Add("threadid", request.PostId, TJebFormEscape::Raw)
                           .Add("threadstatus",
                                request.PostStatus != 0 ? QStringLiteral("1") : QStringLiteral("0"))
                           .Add("threadurl", threadUrl, TJebFormEscape::Raw),
                       form),
            false, bytes))
        return;
    const QString answer = DecodeFromCodePage(bytes);
    result.PostId = request.PostId;
    result.Permalink = request.Post.Link;
    // The new address is built from the blog's URL: thread 123 published in March 2009 ends in
    // /200903/123.html. A thread that was public already keeps its link.
    if (request.PostStatus == 0 && answer.contains(CcmText("文章修改成功"))) {
        result.Done = true;
        // A draft published now lives in the folder of this month.
        if (wasDraft)
            result.Permalink =
                blogURLText_ + u'/' +
                QDateTimeFromDateTime(NowValue()).toString(QStringLiteral("yyyyMM")) + u'/' +
                request.PostId + QStringLiteral(".html");
    } else if (answer.contains(CcmText("存为草稿成功"))) {
        result.Done = true;
        // A thread taken back to a draft gets its editor address, by which the next edit
        // recognises it as a draft.
        if (!wasDraft)
            result.Permalink = editor;
    } else {
        SiteFailure(answer);
    }
}

bool TKibChinaComClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    SetFormHeaders(blog_ + QStringLiteral("/threadlist.do?method=show_All"));
    QByteArray bytes;
    // Into the site's waste bin; the site answers nothing to read.
    return HttpPostText(blog_ + QStringLiteral("/threadlist.do?method=put_Garbage"),
                        QStringLiteral("threadid%5B%5D=") + request.PostId, false, bytes);
}

void TKibChinaComClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBANewMediaObjectInfoRec& request,
                                       TVeyCBANewMediaObjectResultRec& result) {
    // Checked before the sign-in, so a picture that is too large costs no request.
    if (!PictureWithin(request, kCcmPictureLimit, kCcmTooLarge, CcmText("图片文件大小超过200KB")))
        return;
    TVeyPictureUpload picture(request);
    if (!Login(host) || !OpenPicture(picture.File))
        return;
    // References into picture, which must therefore live until the upload is over.
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("filePath"), QStringLiteral("file:///1"));
    body.AddFormField(QStringLiteral("fileKey"), QStringLiteral("1"));
    body.AddFile(QStringLiteral("fileContent"), request.Media.FileName, &file,
                 request.Media.MimeType);
    body.Finish();
    SetFormHeaders(blog_ + QStringLiteral("/thread.do?method=show_Add"));
    Caller().SetContentType(body.ContentType());
    QByteArray bytes;
    const bool sent = HttpPostStream(blog_ + QStringLiteral("/upload.do?method=upload_Image"), body,
                                     false, bytes);
    // The caller is shared by later requests, so the form type is put back before the result is
    // tested, after a failed upload too.
    Caller().SetContentType(vsp::kFormType);
    if (!sent)
        return;
    // The answer is a script call whose first argument is the fileKey sent above, "1", and whose
    // second is the picture's address.
    result.URL = TextBetweenRaw(bytes, QStringLiteral("parent.report_upload_ok('1', '"),
                                QStringLiteral("')"), true);
    if (result.URL.isEmpty())
        SiteFailure(DecodeFromCodePage(bytes));
}

// ----------------------------------------------------------------- parsing

void TKibChinaComClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                  QString& attrValue, bool& wantText, bool&, bool&) {
    // The handler receives one attribute at a time. tag_ gathers them, so that Completes can match
    // the name and the value of the same tag.
    tag_.Add(tagName, position, attrName, attrValue);
    if (parseMode_ != kCcmEdit)
        return;
    const QString attr = attrName.toLower();
    TVeyCBAPostInfoRec& post = post_.Post;
    QString value;
    if (tag_.Is("input")) {
        if (tag_.Completes(attrName, "name", "title", "value", value)) {
            post.Title = value;
        } else if (tag_.Completes(attrName, "name", "fatherurl", "value", value)) {
            // The numbers 1 and 2 are shared with PrepareForm, which reads the values back.
            SetValue(2, value);
        } else if (tag_.Completes(attrName, "name", "postad", "value", value)) {
            // An empty value is not stored; PostAd then stays null and the edit leaves the field
            // out.
            if (!value.isEmpty())
                SetValue(1, kCcmPostAd + value);
        } else if (tag_.Completes(attrName, "name", "bcomment", "checked", value)) {
            if (vsp::Is(value, "checked"))
                post.AllowComments = 1;
        }
        return;
    }
    if (tag_.Is("select") && attr == QLatin1String("name")) {
        // Any other named select resets the state, so its options are not taken for categories.
        parseState_ = vsp::Is(attrValue, "threadtypeid") ? kCcmType : 0;
        return;
    }
    if (parseState_ == kCcmType && tag_.Is("option")) {
        if (attr == QLatin1String("value")) {
            // Overwritten at each option until the selected one changes the state; that option's
            // id is the one that stays.
            post.FirstCategoryId = attrValue;
        } else if (attr == QLatin1String("selected")) {
            parseState_ = kCcmTypeName;
            // Asks for the text that follows, the option's caption, which DoHTMLText takes as the
            // category name.
            wantText = true;
        }
    }
}

// Takes a single piece of text as the name and resets the state, so later text of the page does
// not replace it.
void TKibChinaComClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ == kCcmEdit && parseState_ == kCcmTypeName) {
        post_.Post.FirstCategory = text;
        parseState_ = 0;
    }
}

constexpr int32_t kChinaComHostIds[] = {3024};
// The same role and address also stand in the default table of the four stock sites, so a change
// concerns both places.
constexpr TProviderHostDefault kChinaComHosts[] = {
    {VeyProviderRole::ChinaComBlog, "http://blog.china.com"},
};

VEY_SITE_PROVIDER(TKibChinaComClass, .HostIds = kChinaComHostIds, .Hosts = kChinaComHosts);

/*
 * Works a blog site through its own web pages: it signs in with the login form, cuts values out of
 * HTML and script text, and posts the same forms the site's editor does. Login supplies the blog
 * address; a write then fetches a page for its form key, sets the Ajax headers, posts, and looks
 * for the site's success phrase in the answer. Post lists instead go through the HTML parser,
 * where DoHTMLTag fills posts_ under the control of parseMode_ and parseState_. The mode also
 * tells Login whether the blog list is wanted, so it has to be right before Login is called.
 */
#include "KibDianDianClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyDianDianQingWeiBoHosts.h"
#include "VeyPictureUpload.h"
#include "VeySiteForm.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <cmath>

namespace vsp = vey_site_pages;

namespace {

// Values of parseMode_: the first makes Login sign in afresh and read the blog list, the other two
// choose which feed markup DoHTMLTag accepts.
constexpr uint8_t kDdBlogs = 2, kDdBlog = 4, kDdDrafts = 11;
// Values of parseState_: in a feed block and waiting for its id and link, then waiting for the
// title that holds the time. 0 means no block is open.
constexpr uint8_t kDdFeed = 21, kDdFeedTime = 2;
// Failure codes: the site's whole answer as the message, the result text cut out of that answer,
// and an edit that would turn a published post into a draft.
constexpr uint8_t kDdSiteFailure = 98, kDdSiteText = 99, kDdNoDraft = 104;

const QString kDdChrome = QStringLiteral(
    "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/535.12 (KHTML, like Gecko) Maxthon/3.4.2.3000 "
    "Chrome/18.0.966.0 Safari/535.12");

QString DdText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString DdBetween(const QString& text, const QString& start, const QString& end) {
    return TJebLibUtils::GetBetween(text, start, end, true);
}

// The same string is source and remainder, so repeated calls walk forward through the text and
// must follow the order in which the values stand in the markup.
QString DdWalk(QString& rest, const QString& start, const QString& end) {
    return TJebLibUtils::GetBetweenAndRest(rest, start, end, rest, true);
}

// The text after the marker, empty when the marker is missing.
QString DdAfter(const QString& text, const QString& marker) {
    if (!text.contains(marker, Qt::CaseInsensitive))
        return {};
    return TJebLibUtils::TextAfter(text, marker, true);
}

// A JSON string's text as the editor's script holds it, unescaped.
QString DdJsonText(const QString& raw) {
    // Wrapping the raw text as an array of one string lets the JSON reader undo the escapes: say
    // \"hi\" comes back as say "hi". Text that does not parse is returned as it came.
    const QJsonDocument document =
        QJsonDocument::fromJson(QStringLiteral("[\"%1\"]").arg(raw).toUtf8());
    if (!document.isArray() || document.array().isEmpty())
        return raw;
    return document.array().first().toString();
}

}  // namespace

// The values of the post form beside the post itself.
struct TKibDianDianClass::TPostForm {
    // FormKey comes from a page fetched just before the post; Privacy is "2" for a post of status
    // 2, else "0".
    QString FormKey, Title, Content, Tags, Privacy;
    // Extra holds the fields that differ with the address posted to, Sync the ones ReadSyncOptions
    // finds; FormBody appends them in that order.
    TVeyFormPairs Extra, Sync;
};

TKibDianDianClass::TKibDianDianClass() {
    providerId_ = Id;
    // By the defaults at the end of the file, main_ and static_ carry the scheme, since paths are
    // joined straight onto them, while domain_ is a bare name that is matched as the tail of a
    // blog's host.
    main_ = ProviderHost(VeyProviderRole::DianDianMain);
    domain_ = ProviderHost(VeyProviderRole::DianDianDomain);
    static_ = ProviderHost(VeyProviderRole::DianDianStatic);
}

void TKibDianDianClass::SetAjaxHeaders(const QString& referer, const QString& accept,
                                       const QString& contentType, bool requested) {
    IJebHTTPCaller& caller = Caller();
    // An empty accept or contentType picks the default, so callers name just what differs. The
    // upload passes its multipart type here, and the next call without one goes back to the form
    // type.
    vsp::SetBrowserHeaders(caller, referer, false, accept.isEmpty() ? vsp::kBrowserAccept : accept);
    caller.SetContentType(contentType.isEmpty() ? vsp::kFormType : contentType);
    caller.SetUserAgent(vsp::kBrowserUserAgent);
    caller.AddHeaderLine(QStringLiteral("Origin"), main_);
    if (requested)
        caller.AddHeaderLine(QStringLiteral("X-Requested-With"), QStringLiteral("XMLHttpRequest"));
}

bool TKibDianDianClass::GetText(const QString& address, QString& text) {
    QByteArray bytes;
    const bool read = HttpGetText(address, bytes);
    // Set even when the read fails, so callers that ignore the result work on whatever bytes came,
    // possibly none.
    text = QString::fromUtf8(bytes);
    return read;
}

// True says only that the post went through; whether the site accepted it has to be told from the
// answer.
bool TKibDianDianClass::PostForm(const QString& address, const QString& body, QString& answer) {
    QByteArray bytes;
    const bool sent = HttpPostText(address, body, false, bytes);
    answer = QString::fromUtf8(bytes);
    return sent;
}

void TKibDianDianClass::SiteFailure(const QString& answer) {
    // An answer holding "result":"Too long" fails with the message Too long and the text code; one
    // without such a field is passed on whole with the general code.
    const QString result = DdBetween(answer, QStringLiteral("\"result\":\""), QStringLiteral("\""));
    SetFailure(result.isEmpty() ? kDdSiteFailure : kDdSiteText, QStringLiteral("EJebServerError"),
               result.isEmpty() ? answer : result);
}

void TKibDianDianClass::DoHTTPProgress(int32_t& value) {
    if (parseMode_ != kDdBlog)
        return;
    // Scales the transfer's progress to a twentieth, so 100 becomes 5. The value handed in is left
    // alone, and other modes report nothing here.
    RaiseProgress(static_cast<int32_t>(std::nearbyint(value * 0.05)));
}

// ----------------------------------------------------------------- helpers

QString TKibDianDianClass::GetFormKey(const QByteArray& page) {
    // The key stands in the page's script between single quotes: window.DDformKey = 'abc' gives
    // abc. Each form posted after sign-in carries it.
    return TextBetweenRaw(page, QStringLiteral("indow.DDformKey = '"), QStringLiteral("'"), true);
}

// Besides returning the sync fields it sets blogUrlName_, which draft addresses and the forms'
// blog fields need; DeletePost calls it for that effect alone.
TVeyFormPairs TKibDianDianClass::ReadSyncOptions(const QString& page) {
    const QString script =
        DdBetween(page, QStringLiteral("ENV.blogUrl"), QStringLiteral("</script>"));
    // The script text starts right after ENV.blogUrl, so its first quoted string is the blog's
    // name: = 'my'; gives my.
    blogUrlName_ = DdBetween(script, QStringLiteral("'"), QStringLiteral("'"));
    // Each pair is the network's name in the page's script and the form field its value is sent
    // under.
    static const char* const pairs[][2] = {
        {"weibo", "syncToWeibo"},     {"qqWeibo", "syncToQqWeibo"}, {"douban", "syncToDouban"},
        {"qzone", "syncToQzone"},     {"renren", "syncToRenren"},   {"facebook", "syncToFacebook"},
        {"twitter", "syncToTwitter"}, {"flickr", "syncToFlickr"}};
    TVeyFormPairs fields;
    for (const auto& pair : pairs) {
        const QString map = DdBetween(
            script, QStringLiteral("ENV.") + QLatin1String(pair[0]) + QStringLiteral(" ="),
            QStringLiteral(";"));
        // Each network has a map keyed by blog name. For the blog my, {"my":true,"other":false}
        // gives true, the text between the key and the comma.
        const QString key = u'"' + blogUrlName_ + QStringLiteral("\":");
        QString value = DdBetween(map, key, QStringLiteral(","));
        // The last entry of a map has no comma after it, as in {"other":false,"my":true}, so its
        // value is read up to the brace.
        if (value.isEmpty())
            value = DdBetween(map, key, QStringLiteral("}"));
        // Added even when no value was found, in which case the value is empty.
        fields.push_back(RawPair(QLatin1String(pair[1]), value));
    }
    return fields;
}

QString TKibDianDianClass::ExtractBlogUrlName(const QString& address) const {
    const QString name = DdAfter(address, main_ + QStringLiteral("/dianlog/"));
    if (!name.isEmpty())
        return name;
    return DdBetween(address, QStringLiteral("http://"), u'.' + domain_);
}

TDateTime TKibDianDianClass::ParseFeedDate(const QString& text) {
    const QString t = text.trimmed();
    bool ok[5] = {};
    // Fields are read at fixed places. In 2012-03-05 14:30 the year is the first four characters,
    // and rest is 03-05 14:30 with month, day, hour and minute at 0, 3, 6 and 9. The separators
    // themselves are not looked at.
    const int year = t.mid(0, 4).toInt(&ok[0]);
    const QString rest = t.mid(5);
    const QDate date(year, rest.mid(0, 2).toInt(&ok[1]), rest.mid(3, 2).toInt(&ok[2]));
    const QTime time(rest.mid(6, 2).toInt(&ok[3]), rest.mid(9, 2).toInt(&ok[4]));
    for (const bool b : ok) {
        if (!b)
            return NowValue();
    }
    // The length test refuses a time cut short, such as 14:3, whose minute would otherwise be read
    // as 3. As with a piece that is no number, the present time is given instead.
    if (rest.size() < 11 || !date.isValid() || !time.isValid())
        return NowValue();
    return DateTimeFromQDateTime(QDateTime(date, time));
}

// Turns a picture address made by NewMediaObject into the tag the site expects: src="a.jpg?42"
// becomes an img tag with that src and id="42". Such a tag is rebuilt from these two values, so
// its other attributes are dropped; a picture without a query is copied unchanged.
QString TKibDianDianClass::RewriteImages(const QString& content) {
    QString out;
    qsizetype at = 0;
    while (true) {
        const qsizetype open = content.indexOf(QLatin1String("<img "), at);
        if (open < 0)
            break;
        const qsizetype close = content.indexOf(u'>', open);
        // An unclosed tag: the rest goes as it is.
        if (close < 0)
            break;
        // Everything before at is already in out, so the text between the last tag and this one is
        // copied before the tag.
        out += content.mid(at, open - at);
        const QString tag = content.mid(open, close - open + 1);
        const QString src = DdBetween(tag, QStringLiteral("src=\""), QStringLiteral("\""));
        const QString query = DdAfter(src, QStringLiteral("?"));
        out +=
            query.isEmpty() ? tag : QStringLiteral("<img src=\"%1\" id=\"%2\" />").arg(src, query);
        at = close + 1;
    }
    // Adds what follows the last finished tag; for content without pictures that is the whole
    // text.
    return out + content.mid(at);
}

// Day and time stand in different places: a link with /post/2012-03-05/77 and a title ending in -
// 14:30 give 2012-03-05 14:30. The title is looked for after the link, in the rest the walk
// leaves. With either part missing, ParseFeedDate answers the present time.
void TKibDianDianClass::FeedLink(const QString& block, QString& link, TDateTime& date) {
    QString rest = block;
    link = DdWalk(rest, QStringLiteral("<a href=\""), QStringLiteral("\""));
    const QString title = DdBetween(rest, QStringLiteral("title=\""), QStringLiteral("\""));
    const QString time = DdAfter(title, QStringLiteral("-")).trimmed();
    const QString day = DdBetween(link, QStringLiteral("/post/"), QStringLiteral("/"));
    date = ParseFeedDate(day + u' ' + time);
}

QString TKibDianDianClass::FormBody(const TPostForm& form) const {
    TJebFormBody body(65001, TJebFormEscape::Percent);
    // The form key is added as the page gave it, while the other values here are percent-escaped
    // as UTF-8, which code page 65001 names.
    body.Add("formKey", form.FormKey, TJebFormEscape::Raw)
        .Add("title", form.Title)
        .Add("content", form.Content)
        .Add("uri", QString())
        .Add("tags", form.Tags)
        .Add("privacy", form.Privacy)
        .Add("setTop", "false")
        .Add("creativeCommonsEnable", "false")
        .Add("creativeCommonsType", "by_nc_nd");
    return AddPairs(AddPairs(body, form.Extra), form.Sync).Encoded();
}

// ------------------------------------------------------------------ log-in

bool TKibDianDianClass::Login(const TVeyCBACustomHostInfoRec& host) {
    // The blog list comes only with a fresh sign-in's landing page; the
    // session is looked up all the same, which ties it to this account.
    const bool kept = ReuseLoginSession(host.UserName, host.Password, sessionText_, QString());
    // A kept session is enough unless the blog list is wanted. GetUsersBlogs sets the mode before
    // calling for this reason.
    if (kept && parseMode_ != kDdBlogs) {
        blogURLText_ = host.BlogURL;
        return true;
    }
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(main_ + QStringLiteral("/login"));
    caller.SetAccept(vsp::kBrowserAccept);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(vsp::kFormType);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetUserAgent(vsp::kBrowserUserAgent);
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("max-age=0"));
    caller.AddHeaderLine(QStringLiteral("Origin"), main_);
    // Cleared so that the landing test below cannot pass on an address left by an earlier request.
    lastURL_.clear();
    QString answer;
    if (!PostForm(main_ + QStringLiteral("/login"),
                  TJebFormBody(65001, TJebFormEscape::Percent)
                      .Add("account", host.UserName)
                      .Add("password", host.Password)
                      .Add("nextUrl", QString())
                      .Add("lcallback", QString())
                      .Add("persistent", "1")
                      .Encoded(),
                  answer))
        return false;
    // The site answers a wrong password with a page too, so a post that went through proves
    // nothing; only landing on the home page counts as signed in.
    if (lastURL_ != main_ + QStringLiteral("/home")) {
        SiteFailure(answer);
        return false;
    }
    SetLoginState(true, QString());
    if (parseMode_ != kDdBlogs) {
        blogURLText_ = host.BlogURL;
        return true;
    }
    blogs_.Text1 = host.UserName;
    blogs_.Text2 = static_ + QStringLiteral("/img/icon/favicon.$5106.ico");
    QString list =
        DdBetween(answer, QStringLiteral("<ul id=\"pop-blog-list\""), QStringLiteral("</ul>"));
    while (true) {
        QString item = DdWalk(list, QStringLiteral("<li "), QStringLiteral("</li>"));
        // Stops at the first item without a blog id, which is also what an exhausted list gives,
        // since the walk then returns empty text.
        if (!item.contains(QLatin1String("id=\"pop-blog-")))
            break;
        TVeyCBAGetUsersBlogsItemResultRec blog;
        // Id, address and name are taken in markup order, because each walk drops the text before
        // its match.
        blog.BlogId = DdWalk(item, QStringLiteral("id=\"pop-blog-"), QStringLiteral("\""));
        blog.URL = DdWalk(item, QStringLiteral("<a href=\""), QStringLiteral("\""));
        blog.BlogName =
            DdWalk(item, QStringLiteral("\"nav-blog-name\">"), QStringLiteral("</span>"));
        blogs_.Blogs.append(blog);
    }
    // No blog found counts as a failed sign-in here, as the caller asked for nothing else.
    if (blogs_.Blogs.isEmpty()) {
        SiteFailure(list);
        return false;
    }
    return true;
}

// ------------------------------------------------------------- operations

void TKibDianDianClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                      TVeyCBAGetUsersBlogsResultRec& result) {
    parseMode_ = kDdBlogs;
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    // The list is filled by Login itself while it reads the landing page; on failure the caller's
    // result stays untouched.
    if (Login(host))
        result = blogs_;
}

// Published posts come first and drafts fill what room is left. With 5 wanted, 7 published posts
// are cut to 5, while 3 published and 4 drafts give 3 and 2. A page that cannot be read adds no
// posts, and the listing goes on.
void TKibDianDianClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetRecentPostsInfoRec& request,
                                       TVeyCBAGetRecentPostsResultRec& result) {
    if (!Login(host))
        return;
    blogUrlName_ = ExtractBlogUrlName(host.BlogURL);
    Progress(0);
    // Set after Login, which reads the mode to decide on the blog list.
    parseMode_ = kDdBlog;
    RaiseProgress(20);
    posts_.clear();
    QByteArray page;
    if (HttpGetText(blogURLText_, page)) {
        // A page that ended inside a feed block would leave its state behind, and the first links
        // of this one would be taken for that block's.
        parseState_ = 0;
        ParseHTMLRaw(page);
    }
    RaiseProgress(70);
    if (request.Count < posts_.size()) {
        // A negative count has to become 0: mid with a length of -1 would return the whole list.
        posts_ = posts_.mid(0, std::max(request.Count, 0));
    } else {
        // Reached also when the published posts exactly match the count. DoHTMLTag now appends
        // drafts to the same list, so the cut below is needed again.
        parseMode_ = kDdDrafts;
        if (HttpGetText(main_ + QStringLiteral("/draft/") + blogUrlName_ + u'/', page)) {
            parseState_ = 0;
            ParseHTMLRaw(page);
        }
        RaiseProgress(80);
        if (posts_.size() > request.Count)
            posts_ = posts_.mid(0, std::max(request.Count, 0));
    }
    Progress(100);
    result.Posts = posts_;
}

// The site keeps no categories: none are read.
void TKibDianDianClass::GetCategories(const TVeyCBACustomHostInfoRec&,
                                      const TVeyCBAGetCategoriesInfoRec&,
                                      TVeyCBAGetCategoriesResultRec&) {}

void TKibDianDianClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAGetPostInfoRec& request,
                                TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    // Set before the page is read, so id, link and status are there even when the fetch fails.
    result.Post.PostId = request.PostId;
    result.Post.Link = request.Permalink;
    result.Post.PostStatus = request.PostStatus;
    // A draft's address holds its id, as NewPost builds it, and a published post's is taken not
    // to. The empty id is ruled out first because every string contains the empty one.
    const bool draft = !request.PostId.isEmpty() && request.Permalink.contains(request.PostId);
    const QString address =
        draft ? request.Permalink : main_ + QStringLiteral("/edit/") + request.PostId;
    IJebHTTPCaller& caller = Caller();
    caller.SetReferer(main_ + QStringLiteral("/home"));
    caller.SetAccept(
        QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(vsp::kFormType);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetUserAgent(kDdChrome);
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    QString page;
    if (!GetText(address, page))
        return;
    // Confines the searches below to the script object with the post's data, so equal names
    // elsewhere in the page cannot match.
    const QString data = DdBetween(page, QStringLiteral("var editPostData ="),
                                   QStringLiteral("editPostData.authorDomain ="));
    const QString created = DdBetween(data, QStringLiteral("\"createTime\":"), QStringLiteral(","));
    if (!created.isEmpty())
        result.Post.DateCreated = TJebLibUtils::UnixStrToDateTime(created);
    const QString privacy = DdBetween(data, QStringLiteral("\"privacy\":"), QStringLiteral(","));
    // Value 2 is the one NewPost sends for status 2. It changes only a post asked for as
    // published; a draft keeps its status.
    if (request.PostStatus == 0 && privacy == QLatin1String("2"))
        result.Post.PostStatus = 2;
    // Turns "red","blue" into red,blue: the quotes go and the commas stay as separators.
    result.Post.Keywords =
        DdBetween(data, QStringLiteral("\"tags\":["), QStringLiteral("],")).remove(u'"');
    const QString contents =
        DdBetween(data, QStringLiteral("\"contents\":["), QStringLiteral("]};"));
    // The script holds JSON strings: read as the site's editor reads them.
    result.Post.Title =
        DdJsonText(DdBetween(contents, QStringLiteral("{\"title\":\""), QStringLiteral("\",")));
    result.Post.Content =
        DdJsonText(DdBetween(contents, QStringLiteral("\"text\":\""), QStringLiteral("\"}")));
}

void TKibDianDianClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBANewPostInfoRec& request,
                                TVeyCBANewPostResultRec& result) {
    if (!SignInTo(host, request.BlogId))
        return;
    TPostForm form;
    form.Title = request.Post.Title;
    form.Content = RewriteImages(request.Post.Content);
    form.Tags = request.Post.Keywords;
    const QString editor = blogURLText_ + QStringLiteral("/new/text");
    QByteArray page;
    (void)HttpGetText(editor, page);
    form.FormKey = GetFormKey(page);
    // Has to run before the draft fields are built, as it sets the blogUrlName_ they use.
    form.Sync = ReadSyncOptions(QString::fromUtf8(page));
    const bool draft = request.PostStatus == 1;
    form.Privacy = request.PostStatus == 2 ? QStringLiteral("2") : QStringLiteral("0");
    // A published post goes back to the editor's own address; a draft goes to a separate one that
    // must be told the type and the blog.
    QString address = editor;
    if (draft) {
        address = main_ + QStringLiteral("/draft/create");
        form.Extra = {RawPair("type", "text"), RawPair("blogUrl", blogUrlName_)};
    }
    SetAjaxHeaders(editor);
    QString answer;
    const bool sent = PostForm(address, FormBody(form), answer);
    // The site's answer has to hold its phrase for a successful publication, for drafts as well.
    // SiteFailure needs an answer to quote, so it is skipped when the sending failed.
    if (!sent || !answer.contains(DdText("发布成功"))) {
        if (sent)
            SiteFailure(answer);
        return;
    }
    if (draft) {
        result.DatePublished = NowValue();
        QString drafts;
        (void)GetText(main_ + QStringLiteral("/draft/") + blogUrlName_, drafts);
        // The draft's id is not taken from the answer: the draft list is read again and its first
        // entry is taken as the one just made.
        result.PostId =
            DdBetween(drafts, QStringLiteral("<div class=\"feed feed-text first-feed\" id=\"feed-"),
                      QStringLiteral("\""));
        // Having the id in the address is what later marks the post as a draft for GetPost,
        // EditPost and DeletePost.
        result.Permalink =
            main_ + QStringLiteral("/draft/edit/%1?blogId=%2").arg(result.PostId, blogIdText_);
        return;
    }
    result.PostId =
        DdBetween(answer, QStringLiteral("\"publisherAfterTipsPortlet\":\""), QStringLiteral("\""));
    Caller().SetReferer(editor);
    QString home;
    (void)GetText(main_ + QStringLiteral("/home"), home);
    // Cutting from the new post's id onwards makes the link found next belong to this post and not
    // to another one on the home page.
    QString block =
        DdBetween(home, result.PostId, QStringLiteral("<div class=\"pop-content clearfix\">"));
    block = DdBetween(block, QStringLiteral("<div class=\"link-to-post-inner\">"),
                      QStringLiteral("</div>"));
    FeedLink(block, result.Permalink, result.DatePublished);
}

// Three routes share one form: a draft saved again, a draft published, and a published post
// changed. They differ in address, extra fields and how the result is filled.
void TKibDianDianClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAEditPostInfoRec& request,
                                 TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    const bool draft = !request.PostId.isEmpty() && request.Post.Link.contains(request.PostId);
    // Refused before signing in, so nothing is sent for an edit the site does not offer.
    if (!draft && request.PostStatus == 1) {
        SetFailure(kDdNoDraft, QStringLiteral("EJebServerError"),
                   DdText("点点博客不支持编辑文章为草稿"));
        return;
    }
    if (!SignInTo(host, request.BlogId))
        return;
    TPostForm form;
    form.Title = request.Post.Title;
    form.Content = RewriteImages(request.Post.Content);
    form.Tags = request.Post.Keywords;
    form.Privacy = request.PostStatus == 2 ? QStringLiteral("2") : QStringLiteral("0");
    QString editPage, address;
    if (draft) {
        // This page is fetched for its form key, sync values and blog name; the post's text comes
        // from the request alone.
        editPage =
            main_ + QStringLiteral("/draft/edit/%1?blogId=%2").arg(request.PostId, blogIdText_);
    } else {
        editPage = blogURLText_ + QStringLiteral("/new/text");
    }
    QByteArray page;
    (void)HttpGetText(editPage, page);
    form.FormKey = GetFormKey(page);
    form.Sync = ReadSyncOptions(QString::fromUtf8(page));
    // For a draft, status 1 saves it again and any other status publishes it.
    const bool publishDraft = draft && request.PostStatus != 1;
    if (draft && !publishDraft) {
        address = main_ + QStringLiteral("/draft/edit");
        form.Privacy = QStringLiteral("0");
        form.Extra = {RawPair("type", "text"), RawPair("draftId", request.PostId),
                      RawPair("newBlogUrl", blogUrlName_), RawPair("blogUrl", blogUrlName_)};
    } else if (publishDraft) {
        address = main_ + QStringLiteral("/draft/publish");
        form.Extra = {RawPair("type", "text"), RawPair("direct", "false"),
                      RawPair("draftId", request.PostId), RawPair("newBlogUrl", blogUrlName_)};
    } else {
        address = main_ + QStringLiteral("/edit/") + request.PostId;
        form.Extra = {RawPair("feed_id", request.PostId), RawPair("post_type", "text"),
                      RawPair("blogUrl", blogUrlName_)};
    }
    SetAjaxHeaders(main_ + QStringLiteral("/edit/") + request.PostId);
    QString answer;
    const bool sent = PostForm(address, FormBody(form), answer);
    // One phrase confirms a change, the other a published draft; either is accepted on each route.
    if (!sent ||
        (!answer.contains(DdText("修改成功")) && !answer.contains(DdText("发布草稿成功")))) {
        if (sent)
            SiteFailure(answer);
        return;
    }
    result.Done = true;
    // A post changed in place keeps its id and link, and NoDateTime reports that no publication
    // date was read.
    if (!publishDraft) {
        result.PostId = request.PostId;
        result.Permalink = request.Post.Link;
        result.DatePublished = NoDateTime;
        return;
    }
    QString home;
    (void)GetText(main_ + QStringLiteral("/home"), home);
    // A published draft gets its id and link from the home page, where the first text entry is
    // taken as the new post. The walk also drops the text before that id, so the link block below
    // is searched from this entry on.
    result.PostId = DdWalk(home, QStringLiteral("<div class=\"feed  feed-text\" id=\"feed-"),
                           QStringLiteral("\""));
    const QString block = DdBetween(home, QStringLiteral("<div class=\"link-to-post-inner\">"),
                                    QStringLiteral("</div>"));
    FeedLink(block, result.Permalink, result.DatePublished);
}

bool TKibDianDianClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBADeletePostInfoRec& request) {
    // The delete task hands the post's address over in the extra text.
    const bool draft = !request.PostId.isEmpty() && request.ExtraText.contains(request.PostId);
    if (!Login(host))
        return false;
    QString page, body, address;
    QByteArray bytes;
    // A delete job brings no blog address: the post's own address tells it.
    const QUrl link(request.ExtraText);
    // Guards both uses of the handed-over address: deriving the blog address from it and fetching
    // it as a page. An address on another host is used for neither.
    const bool onSite = OnSiteHosts(request.ExtraText, {main_}, {domain_});
    // Keeps only scheme, host and port: a post at /post/2012-03-05/77 on my.diandian.com leaves
    // the root address of that blog. A blog address from the host record takes precedence.
    if (blogURLText_.isEmpty() && !draft && onSite)
        blogURLText_ = link.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                     QUrl::RemoveFragment)
                           .toString();
    if (draft) {
        blogUrlName_ = ExtractBlogUrlName(blogURLText_);
        // The draft's own page names its blog.
        if (blogUrlName_.isEmpty() && onSite) {
            (void)HttpGetText(request.ExtraText, bytes);
            (void)ReadSyncOptions(QString::fromUtf8(bytes));
        }
        // The draft list supplies the form key and is also the referer of the delete.
        page = main_ + QStringLiteral("/draft/") + blogUrlName_;
        (void)HttpGetText(page, bytes);
        body = TJebFormBody(65001, TJebFormEscape::Raw)
                   .Add("formKey", GetFormKey(bytes))
                   .Add("draftId", request.PostId)
                   .Encoded();
        address = main_ + QStringLiteral("/draft/delete");
    } else {
        // For a published post the blog's front page plays that part, and the id goes under
        // another field name.
        page = blogURLText_;
        (void)HttpGetText(page, bytes);
        body = TJebFormBody(65001, TJebFormEscape::Raw)
                   .Add("formKey", GetFormKey(bytes))
                   .Add("feed_id", request.PostId)
                   .Encoded();
        address = main_ + QStringLiteral("/delete");
    }
    SetAjaxHeaders(page, QStringLiteral("*/*"));
    QString answer;
    if (!PostForm(address, body, answer))
        return false;
    // The first phrase confirms a deleted post, the second a deleted draft.
    if (answer.contains(DdText("删除成功")) || answer.contains(DdText("删除草稿成功")))
        return true;
    // Not confirmed: the post stays known, so a later delete can try again.
    SiteFailure(answer);
    return false;
}

// Uploads in three requests that build on each other: the editor page gives the form key, the key
// buys a token, and the token goes with the picture in a multipart form.
void TKibDianDianClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBANewMediaObjectInfoRec& request,
                                       TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString editor = blogURLText_ + QStringLiteral("/new/text");
    QByteArray page;
    (void)HttpGetText(editor, page);
    const QString formKey = GetFormKey(page);
    IJebHTTPCaller& caller = Caller();
    SetAjaxHeaders(editor, QString(),
                   QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    QString token;
    (void)PostForm(main_ + QStringLiteral("/image/token"),
                   TJebFormBody(65001, TJebFormEscape::Raw).Add("formKey", formKey).Encoded(),
                   token);
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    // Both are references into picture, which therefore has to stay alive until the stream has
    // been posted.
    auto& [file, body] = picture;
    // The whole answer of the token request is the field's value.
    body.AddFormField(QStringLiteral("tt"), token);
    body.AddFile(QStringLiteral("formdata"), request.Media.FileName, &file, request.Media.MimeType);
    body.Finish();
    // The multipart type names the boundary used in the body, so it has to come from this very
    // body.
    SetAjaxHeaders(editor, QString(), body.ContentType(), false);
    QByteArray bytes;
    const bool sent = HttpPostStream(
        main_ + QStringLiteral(
                    "/upload?imgsize=b57&callback=ENV.__frameuploadcallback__%5B%2283%22%5D"),
        body, false, bytes);
    // Put back before the failure check, so that a failed upload does not leave the multipart type
    // on later requests.
    caller.SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString address =
        TextBetweenRaw(bytes, QStringLiteral("\"url\":\""), QStringLiteral("\""), true);
    if (address.isEmpty()) {
        SetFailure(kDdSiteFailure, QStringLiteral("EJebServerError"), DecodeFromCodePage(bytes));
        return;
    }
    // The picture's id travels as the query, a.jpg?42 for id 42, so that RewriteImages can recover
    // it when the post is written.
    result.URL = address + u'?' +
                 TextBetweenRaw(bytes, QStringLiteral("\"id\":\""), QStringLiteral("\""), true);
}

// ----------------------------------------------------------------- parsing

void TKibDianDianClass::DoHTMLTag(const QString& tagName, int32_t, const QString& attrName,
                                  QString& attrValue, bool&, bool&, bool&) {
    // Called for one attribute at a time, so a post is put together over several calls: the class
    // opens a block, the id adds the post, href gives its link and title its time. The state
    // carries this from call to call and relies on that order in the markup.
    const QString tag = tagName.toLower();
    const QString name = attrName.toLower();
    const bool blog = parseMode_ == kDdBlog;
    if (!blog && parseMode_ != kDdDrafts)
        return;
    // The class is compared whole, spaces included: the blog page writes two after the first word,
    // the draft list one.
    if (tag == QLatin1String("div") && name == QLatin1String("class") &&
        (blog ? attrValue == QLatin1String("feed  feed-text user-repeat")
              : attrValue == QLatin1String("feed feed-text first-feed") ||
                    attrValue == QLatin1String("feed feed-text user-repeat"))) {
        parseState_ = kDdFeed;
    } else if (parseState_ == kDdFeed && tag == QLatin1String("div") &&
               name == QLatin1String("id")) {
        // The post joins the list as soon as its id is read, feed-123 giving 123; the later
        // attributes fill in the last entry.
        TVeyCBAPostInfoRec post;
        post.PostStatus = blog ? 0 : 1;
        post.PostId = DdAfter(attrValue, QStringLiteral("feed-"));
        posts_.append(post);
    } else if (parseState_ == kDdFeed && tag == QLatin1String("a") &&
               name == QLatin1String("href") && !posts_.isEmpty()) {
        if (blog && attrValue.contains(QLatin1String("/post/"))) {
            posts_.last().Link = attrValue;
            // Stays 0 if no title with a time follows. The change of state keeps later links of
            // the block from replacing this one.
            posts_.last().DateCreated = 0;
            parseState_ = kDdFeedTime;
        } else if (!blog && attrValue.contains(main_ + QStringLiteral("/draft/edit/"))) {
            posts_.last().Link = attrValue;
            // No time is read for a draft, so the present one stands in and the block is finished.
            posts_.last().DateCreated = NowValue();
            parseState_ = 0;
        }
    } else if (blog && parseState_ == kDdFeedTime && tag == QLatin1String("a") &&
               name == QLatin1String("title") && !posts_.isEmpty()) {
        // The time follows a dash or, failing that, a comma; the day comes from the link stored
        // before.
        QString time = DdAfter(attrValue, QStringLiteral("-")).trimmed();
        if (time.isEmpty())
            time = DdAfter(attrValue, QStringLiteral(",")).trimmed();
        const QString day =
            DdBetween(posts_.last().Link, QStringLiteral("/post/"), QStringLiteral("/"));
        posts_.last().DateCreated = ParseFeedDate(day + u' ' + time);
        parseState_ = 0;
    }
}

constexpr int32_t kDianDianHostIds[] = {3028};
// Defaults for the roles the constructor asks for.
constexpr TProviderHostDefault kDianDianHosts[] = {
    {VeyProviderRole::DianDianMain, "http://www.diandian.com"},
    {VeyProviderRole::DianDianDomain, "diandian.com"},
    {VeyProviderRole::DianDianStatic, "http://s.libdd.com"},
};

// The row keeps spans over both arrays, not copies, so they need static storage.
VEY_SITE_PROVIDER(TKibDianDianClass, .HostIds = kDianDianHostIds, .Hosts = kDianDianHosts);

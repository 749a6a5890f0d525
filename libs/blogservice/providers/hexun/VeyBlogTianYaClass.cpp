/*
 * Runs a Tianya blog through the web pages a browser would use, sending its forms and cutting the
 * results out of the HTML, script or JSON that comes back. An operation logs in first, which gives
 * writerId_ and key_ for Ids to put into later addresses, then sets blogIdText_ and parseMode_ and
 * fetches a page. ParseHTMLRaw feeds that page to the DoHTML callbacks, which branch on parseMode_
 * and gather results in members such as posts_ and post_. Because Login changes parseMode_, an
 * operation must choose its own mode after logging in and before parsing.
 */
#include "VeyBlogTianYaClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"
#include "VeyPictureUpload.h"
#include "VeySiteForm.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <optional>

namespace vsp = vey_site_pages;

namespace {

// Values of parseMode_. GetVerifyCodeURL also reads it, to tell the log-in picture from the one on
// a post form. DoHTMLTag treats kTyCategoriesAgain like kTyCategories, and the log-in, delete and
// upload modes take nothing from tags.
constexpr uint8_t kTyLogin = 1, kTyBlogs = 2, kTyCategories = 3, kTyPostList = 4, kTyNewForm = 6,
                  kTyChangeForm = 7, kTyDelete = 8, kTyEditPage = 9, kTyUpload = 10,
                  kTyCategoriesAgain = 14;
// Parts of the edit page.
constexpr int32_t kTyCategorySelect = 1, kTyChannelSelect = 2, kTyKeywords = 3, kTyContent = 4;
// What the next text fills.
constexpr int32_t kTyTextBlogName = 1, kTyTextCategory = 2, kTyTextChannel = 3, kTyTextPageSize = 4,
                  kTyTextTotal = 5;

// The ids have gaps, 4 and 8 are absent, so an id must be read from its entry and never worked out
// from the position. PickChannel hands the first entry over separately, so its place at the front
// matters.
constexpr vey_site_pages::TSiteChannel kTyChannels[] = {
    {"0", u"大杂烩"}, {"1", u"社会"}, {"2", u"生活"}, {"3", u"人文"}, {"5", u"经济"},
    {"6", u"体育"},   {"7", u"娱乐"}, {"9", u"旅游"}, {"10", u"情感"}};

// take(X, a, b) of the cookie script: the text between a and b, X then
// continues behind b.
QString TyTake(QString& text, const QString& start, const QString& end) {
    // The remainder goes into its own variable, so that text is not overwritten while it is still
    // the source being cut.
    QString rest;
    const QString part = TJebLibUtils::GetBetweenAndRest(text, start, end, rest, false);
    text = rest;
    return part;
}

}  // namespace

// What differs between a new post and a changed one, so that Submit can serve both. A State of 1
// sends the post as a draft and other values publish it.
struct TVeyBlogTianYaClass::TSubmit {
    QString Address;
    QString PostId;  // the post changed; empty for a new one
    bool OldHot = false;
    TVeyCBAPostInfoRec Post;
    uint8_t State = 0;
};

TVeyBlogTianYaClass::TVeyBlogTianYaClass() {
    providerId_ = Id;
    passport_ = ProviderHost(VeyProviderRole::TianYaPassport);
    blog_ = ProviderHost(VeyProviderRole::TianYaBlog);
    // Taken from blog_, so blog_ has to be set first. DoHTMLTag uses the bare host name to
    // recognise links to blogs that live on its subdomains.
    blogHostName_ = QUrl(blog_).host();
    personal_ = ProviderHost(VeyProviderRole::TianYaPersonal);
    photo_ = ProviderHost(VeyProviderRole::TianYaPhoto);
    imageCode_ = ProviderHost(VeyProviderRole::TianYaImageCode);
    caption_ = ProviderHost(VeyProviderRole::TianYaAlbumCaption);
    PostFormsAsOldBrowser();
}

// Address of the change form for one post. GetPost asks for it with flags 0 to read the post,
// EditPost with flags 1 to get the form it will send.
QString TVeyBlogTianYaClass::ChangePage(const QString& postId, int flags) const {
    return TJebFormBody()
        .Add("PostID", postId, TJebFormEscape::Raw)
        .Add("BlogID", blogIdText_, TJebFormEscape::Raw)
        .Add("theflags", flags)
        .AppendTo(Ids("/myblog/post_change.asp?idWriter=%W&Key=%K"));
}

// Puts the current session into an address: %W is writerId_, %K is key_ and %B is blogIdText_.
// With writer 12 and key 34, "/myblog/enter.asp?idWriter=%W&Key=%K" becomes blog_ followed by
// "/myblog/enter.asp?idWriter=12&Key=34". The members are read at the call, so Login must have
// run, and blogIdText_ must be set before a format with %B is used.
QString TVeyBlogTianYaClass::Ids(const char* format) const {
    return blog_ + QString::fromLatin1(format)
                       .replace(QLatin1String("%W"), writerId_)
                       .replace(QLatin1String("%K"), key_)
                       .replace(QLatin1String("%B"), blogIdText_);
}

// ------------------------------------------------------------------ values

void TVeyBlogTianYaClass::PickChannel(QString& tags, QString& id, QString& name) {
    vey_site_pages::TakeChannel(kTyChannels, kTyChannels[0], tags, id, name);
}

QStringList TVeyBlogTianYaClass::ChannelNames() {
    return vey_site_pages::ChannelNamesOf(kTyChannels);
}

QString TVeyBlogTianYaClass::KeywordFields(const QString& tags) {
    return KeywordPairs(tags).Encoded();
}

// Splits the tags at commas outside double quotes; the quotes themselves are dropped and blank
// items skipped. The tags a, "b,c" ,,d give the items a then b,c then d, followed by one empty
// field to make four.
TJebFormBody TVeyBlogTianYaClass::KeywordPairs(const QString& tags) {
    QStringList items;
    QString item;
    bool quoted = false;
    const auto close = [&] {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items << trimmed;
        item.clear();
    };
    for (const QChar c : tags) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(',') && !quoted)
            close();
        else
            item += c;
    }
    // The last item has no comma behind it, so it is closed by hand. After a quote that is never
    // closed, the whole rest ends up in this one item.
    close();
    TJebFormBody fields(0);
    // There are four fields whatever the number of items: value(i) gives an empty string past the
    // end of the list, and items after the fourth are not sent.
    for (int i = 0; i < 4; ++i)
        fields.Add("searchKeyWords", items.value(i));
    return fields;
}

// Month and day go without leading zeros, so 5 March 2009 becomes 2009-3-5. The time of day is not
// part of the field.
QString TVeyBlogTianYaClass::PublishDateText(TDateTime date) {
    const QDate day = QDateTimeFromDateTime(DateOrNow(date)).date();
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

// Reads a date with hour and minute and ignores what follows, so "2009-3-5 8:07:30" gives 8:07 on
// that day. Text of another form or an impossible date such as month 13 gives the current time,
// while an hour out of range gives midnight, as QDateTime does for an invalid time on a valid
// date.
TDateTime TVeyBlogTianYaClass::ParseDateTime(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d+)-(\\d+)-(\\d+) (\\d+):(\\d\\d)"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    // This is built before the match is checked. That does no harm, because the captures of a
    // failed match are empty and turn into zeros, which make an invalid date.
    const QDateTime when(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                         QTime(m.captured(4).toInt(), m.captured(5).toInt()));
    return m.hasMatch() && when.isValid() ? DateTimeFromQDateTime(when) : NowValue();
}

// Rebuilds the cookie text that the log-in script would put together in a browser. Both inputs are
// consumed from front to back, so the order of the cuts is the logic: six lines come out, the
// first, fifth and sixth with an expiry date and the second with the ct value. For
// document.cookie='a=1;expires='+x+';path=/' the cuts give a=1;expires= first, then a date from
// the cookies, then ;path=/ from the next quoted piece.
QString TVeyBlogTianYaClass::CookieLines(const QString& script, const QString& cookies) {
    QString s = script;
    QString c = cookies;
    const QString statement = QStringLiteral("document.cookie='");
    const QString quote = QStringLiteral("'");
    const auto expiry = [&c] {
        // GMT is the end mark of the cut and is lost with it, so it is put back. The cut also
        // moves c on, which makes the next call find the next date.
        return TyTake(c, QStringLiteral("expires="), QStringLiteral("GMT")) + QStringLiteral("GMT");
    };
    QStringList lines;
    QString line = TyTake(s, statement, quote);
    line += expiry();
    lines << line + TyTake(s, quote, quote);
    line = TyTake(s, statement, quote);
    line += TyTake(c, QStringLiteral("&ct="), QStringLiteral("&"));
    lines << line + TyTake(s, quote, quote);
    lines << TyTake(s, statement, quote);
    lines << TyTake(s, statement, quote);
    line = TyTake(s, quote, quote);
    line += expiry();
    lines << line + TyTake(s, quote, quote);
    line = TyTake(s, statement, quote);
    line += expiry();
    lines << line + TyTake(s, quote, quote);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TVeyBlogTianYaClass::SetFormHeaders(const QString& referer) {
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, referer, true);
}

// The file must exist, and the suffix is compared with its case: photo.jpg and photo.bmp pass,
// while photo.JPG and photo.png do not.
bool TVeyBlogTianYaClass::IsSupportedImageFile(const QString& file) {
    if (!QFileInfo::exists(file))
        return false;
    const QString suffix = QStringLiteral(".") + QFileInfo(file).suffix();
    return suffix == QLatin1String(".bmp") || suffix == QLatin1String(".jpg");
}

// Gives the address of the captcha picture, or an empty one when there is none. In log-in mode the
// address needs no page, only the current time. In the other modes formAddress_ and formReferer_
// must be set, and parseMode_ must be one of the two form modes, or the parser will not pick up
// keyId_.
void TVeyBlogTianYaClass::GetVerifyCodeURL(QString& url) {
    if (parseMode_ == kTyLogin) {
        url = imageCode_ + QStringLiteral("/services/ImageCodeService?_i=") +
              DateTimeToUnixMsText(NowValue());
        return;
    }
    // Each code belongs to the form it was shown on: read the form anew.
    url.clear();
    Caller().SetReferer(formReferer_);
    QByteArray page;
    if (!HttpGetText(formAddress_, page))
        return;
    // Cleared before parsing, so that an id left from an earlier form cannot be paired with this
    // page when the page has no id of its own.
    keyId_.clear();
    imageURL_.clear();
    ParseHTMLRaw(page);
    if (!keyId_.isEmpty())
        imageURL_ = blog_ + QStringLiteral("/myblog/keycode/code.asp?id=") + keyId_;
    url = imageURL_;
}

bool TVeyBlogTianYaClass::AskVerifyCode(QString& code) {
    return RequestTypedCode(code);
}

// ------------------------------------------------------------------ log-in

bool TVeyBlogTianYaClass::Login(const TVeyCBACustomHostInfoRec& host) {
    // Makes GetVerifyCodeURL return the log-in picture if a code is asked for below. The mode
    // stays like this after the return, also when a session is reused, so callers set their own
    // mode afterwards.
    parseMode_ = kTyLogin;
    const QString login = passport_ + QStringLiteral("/login");
    // A kept session holds both ids in the form stored further down: "idWriter=12&intKey=34" gives
    // writer 12 and key 34. If no writer can be cut out, the full log-in runs.
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, login)) {
        writerId_ = TextBetween(sessionText_, QStringLiteral("idWriter="),
                                QStringLiteral("&intKey="), false);
        key_ = TJebLibUtils::TextAfter(sessionText_, QStringLiteral("&intKey="), false);
        if (!writerId_.isEmpty())
            return true;
    }
    // The typed code, once asked for, goes between the account and the rest.
    const auto form = [&](const std::optional<QString>& code) {
        TJebFormBody body;
        body.Add("vwriter", host.UserName.trimmed()).Add("vpassword", host.Password);
        if (code)
            body.Add("vc", *code);
        // The Submit value is already percent-escaped and therefore goes Raw; escaping it again
        // would turn every % into %25.
        return body.Add("fowardURL", personal_)
            .Add("returnURL", QString())
            .Add("from", QString())
            .Add("Submit", "%E7%99%BB%E5%BD%95", TJebFormEscape::Raw)
            .Encoded();
    };
    Caller().SetReferer(passport_ + QStringLiteral("/login.jsp"));
    QByteArray answer;
    (void)HttpPostText(login, form(std::nullopt), false, answer);
    QString text = QString::fromUtf8(answer);
    // Runs only while the site asks for a code. It ends when the request fails, when the code
    // prompt is aborted or refused, or when the answer no longer complains about a wrong code. A
    // further round needs both the complaint and the request for a code in the same answer.
    while (Succeeded() && text.contains(QStringLiteral("请输入验证码")) && !verifyCodeAborted_) {
        TVeyVerifyCodeInfoRec info;
        info.VerifyKind = 1;
        if (!RequestVerifyCode(QString(), info))
            break;
        SetFormHeaders(passport_ + QStringLiteral("/login.jsp"));
        (void)HttpPostText(login, form(info.VerifyCode), false, answer);
        text = QString::fromUtf8(answer);
        if (!text.contains(QStringLiteral("验证码错误")))
            break;
    }
    if (!Succeeded())
        return false;
    writerId_ = TextBetween(text, QStringLiteral("&idWriter="), QStringLiteral("&"), false);
    key_ = TextBetween(text, QStringLiteral("&intKey="), QStringLiteral("&"), false);
    // Without a writer id the log-in was refused. A wrong name or password is reported with just
    // that sentence, and for other reasons the whole answer becomes the error text.
    if (writerId_.isEmpty()) {
        const QString refused = QStringLiteral("用户名或密码错误");
        SetFailure(98, QStringLiteral("EJebServerError"), text.contains(refused) ? refused : text);
        return false;
    }
    // The start of this method cuts the ids out of this exact form again, so the two must be
    // changed together.
    sessionText_ = QStringLiteral("idWriter=%1&intKey=%2").arg(writerId_, key_);
    Caller().SetReferer(login);
    // The answer names a further address in its src attribute, which has to be fetched for the
    // log-in to count. The page text itself is not used. The request comes before GetCookies
    // below, so that cookies set by it are included.
    QByteArray page;
    if (!HttpGetText(TextBetween(text, QStringLiteral("src=\""), QStringLiteral("\""), false),
                     page))
        return false;
    const QString script =
        TextBetween(text, QStringLiteral("<script>"), QStringLiteral("</script>"), false);
    SetLoginState(true, CookieLines(script, Caller().GetCookies()));
    return true;
}

// ------------------------------------------------------------- operations

void TVeyBlogTianYaClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                        TVeyCBAGetUsersBlogsResultRec& result) {
    // The parser callbacks fill this member, so it is emptied first and copied out at the end.
    // After a failed log-in the caller gets the empty result.
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    if (Login(host)) {
        blogs_.Text1 = writerId_;
        blogs_.Text2 = blog_ + QStringLiteral("/images/favicon.ico");
        QByteArray page;
        if (HttpGetText(Ids("/myblog/enter.asp?idWriter=%W&Key=%K"), page)) {
            parseMode_ = kTyBlogs;
            inRow_ = false;
            ParseHTMLRaw(page);
            (void)CheckBlogID(blogs_.Blogs.isEmpty() ? QString() : blogs_.Blogs.first().BlogId);
        }
    }
    result = blogs_;
}

// Reads the category page into categories_.Categories. The caller sets blogIdText_ and one of the
// two category modes beforehand. The list is emptied first, so a second reading replaces the old
// entries, and a failed fetch leaves it empty.
void TVeyBlogTianYaClass::ReadCategories() {
    categories_.Categories.clear();
    inRow_ = false;
    QByteArray page;
    if (HttpGetText(Ids("/myblog/categories.asp?idWriter=%W&Key=%K&BlogID=%B&tabItem=2&blogflags="
                        "5&spaceFlag=0"),
                    page))
        ParseHTMLRaw(page);
}

void TVeyBlogTianYaClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBAGetCategoriesInfoRec& request,
                                        TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    if (Login(host)) {
        blogIdText_ = request.BlogId;
        categories_.Text = blog_;
        parseMode_ = kTyCategories;
        ReadCategories();
    }
    result = categories_;
}

// Creates one category, the first in details, and returns it with the id the site gave it. The
// form answer only confirms the creation, so the id is found by reading the category page again
// and looking for the name.
bool TVeyBlogTianYaClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                        TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty())
        return false;
    // Kept because the log-in and the second reading below both change parseMode_; the operation
    // that needed the category continues in its own mode.
    const uint8_t mode = parseMode_;
    if (inNewCategory_ && !Login(host_))
        return false;
    const QString name = details.first().Name;
    SetFormHeaders(
        Ids("/myblog/categories.asp?idWriter=%W&Key=%K&BlogID=%B&tabItem=2&blogflags="
            "5&spaceFlag=1&mty_iframe_id=mty_iframe"));
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray answer;
    // CateSubmit.x and CateSubmit.y are how a browser sends a click on an image button: the
    // button's name with the click position added.
    const bool posted = HttpPostText(Ids("/myblog/addCategory.asp?idWriter=%W&Key=%K"),
                                     TJebFormBody(0)
                                         .Add("BlogID", blogIdText_, TJebFormEscape::Raw)
                                         .Add("CategoryID", QString())
                                         .Add("OrderBy", "1")
                                         .Add("CategoryName", name)
                                         .Add("CateSubmit.x", "35")
                                         .Add("CateSubmit.y", "5")
                                         .Encoded(),
                                     false, answer);
    const QString text = RawToText(answer);
    bool made = false;
    if (posted && text.contains(QStringLiteral("添加成功"))) {
        parseMode_ = kTyCategoriesAgain;
        ReadCategories();
        // The comparison is exact, and the first entry with the name is taken if there are
        // several.
        for (const TVeyCBAGetCategoriesItemResultRec& item : categories_.Categories)
            if (item.Name == name) {
                items = {item};
                made = true;
                break;
            }
    }
    // An error that left no answer is kept as it is. In the other cases, such as a refusal or a
    // name missing from the new list, the answer text becomes the error.
    if (!made && (Succeeded() || !answer.isEmpty()))
        SetFailure(98, QStringLiteral("EJebServerError"), text);
    parseMode_ = mode;
    return made;
}

// Reads one page of the post list and appends its posts to posts_. When the fetch fails nothing is
// added, which is how the loop in GetRecentPosts notices it.
void TVeyBlogTianYaClass::ReadPostList(const QString& address) {
    QByteArray page;
    if (!HttpGetText(address, page))
        return;
    parseMode_ = kTyPostList;
    // These flags belong to a half-read row and must not reach into the next page. pageSize_,
    // total_ and posts_ are left alone because they span all pages.
    readingDate_ = false;
    awaitingState_ = false;
    inPageSize_ = false;
    afterYel_ = false;
    ParseHTMLRaw(page);
}

void TVeyBlogTianYaClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                         const TVeyCBAGetRecentPostsInfoRec& request,
                                         TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    if (!SignInTo(host, request.BlogId))
        return;
    Progress(10);
    posts_.clear();
    // Zero for the page size and -1 for the total mean not seen yet. ListTag looks for them only
    // in that state, so the first page that shows them decides and later pages cannot change them.
    pageSize_ = 0;
    total_ = -1;
    ReadPostList(Ids(
        "/myblog/List_Post.asp?idWriter=%W&Key=%K&BlogID=%B&tabItem=2&blogflags=3&spaceFlag=0"));
    if (pageSize_ == 0)
        pageSize_ = 20;
    // Without a total, posts_.size() >= total_ holds at once and only the first page is used. The
    // same test keeps the division by total_ below away from zero.
    if (total_ < 0)
        total_ = 0;
    Progress(30);
    const int32_t wanted = std::max(request.Count, 0);
    for (int32_t pageNo = 2; Succeeded(); ++pageNo) {
        if (TrimPosts(wanted))
            break;
        if (posts_.size() >= total_)
            break;
        // Reading the pages covers the range from 30 to 100. With 20 of 80 posts read, 70 * 20 /
        // 80 is 17.5, rounded to 18, which gives 48.
        Progress(30 + int32_t(std::lround(70.0 * double(posts_.size()) / total_)));
        const qsizetype before = posts_.size();
        ReadPostList(blog_ + QStringLiteral("/myblog/List_Post.asp?blogID=%1&idWriter=%2&Key=%3&"
                                            "Pagesize=%4&NextPostID=%5&theflags=0&PageNo=%6")
                                 .arg(blogIdText_, writerId_, key_, QString::number(pageSize_),
                                      posts_.isEmpty() ? QString() : posts_.last().PostId,
                                      QString::number(pageNo)));
        // A page that adds nothing ends the loop, even when the total promised more posts;
        // otherwise it could go on asking for pages without end.
        if (posts_.size() == before)
            break;
    }
    // Reached after a failure on a later page too, so the posts read until then are still handed
    // over.
    Progress(100);
    result.Posts = posts_;
}

void TVeyBlogTianYaClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBAGetPostInfoRec& request,
                                  TVeyCBAGetPostResultRec& result) {
    BeginPost(request);
    if (!Login(host)) {
        result = post_;
        return;
    }
    blogIdText_ = request.BlogId;
    QByteArray page;
    if (!HttpGetText(ChangePage(request.PostId, 0), page)) {
        result = post_;
        return;
    }
    parseMode_ = kTyEditPage;
    section_ = 0;
    collector_.clear();
    titleSeen_ = false;
    ParseHTMLRaw(page);
    // The raw text begins inside the opening textarea tag, so everything up to its first > is cut
    // off: ' rows="9">Hi</textarea></td>' becomes 'Hi</textarea></td>'. With no > in the text,
    // indexOf gives -1, the cut starts at 0 and nothing is lost.
    QString body = collector_.mid(collector_.indexOf(QLatin1Char('>')) + 1);
    const qsizetype end = body.indexOf(QLatin1String("</textarea></td>"), 0, Qt::CaseInsensitive);
    if (end >= 0)
        body.truncate(end);
    // The reader hands line ends over as LF alone.
    post_.Post.Content = body.replace(QLatin1String("\r\n"), QLatin1String("<Br />"))
                             .replace(QLatin1Char('\n'), QLatin1String("<Br />"));
    // The edit page gives no creation date to the parser, so the date is looked up in the post
    // list and put into this copy. If the post is not found there, the date stays as it was in
    // post_.
    TVeyCBAGetPostResultRec read = post_;
    TVeyCBAPostInfoRec listed;
    if (FindRecentPost(request.BlogId, request.PostId, 17, host, NoDateTime, listed))
        read.Post.DateCreated = listed.DateCreated;
    result = read;
}

// Fills and sends the post form, for a new post or a changed one, with a fresh captcha code in
// each round. The caller sets formAddress_, formReferer_ and the form mode first. A true result
// means only that the exchange went through; whether the site accepted the post has to be read
// from the answer.
bool TVeyBlogTianYaClass::Submit(const TSubmit& submit, QString& answer) {
    TVeyCBAPostInfoRec post = submit.Post;
    QString channelId, channelName;
    // Works on the copy, since the keywords are passed by reference. It has to run before
    // KeywordPairs, which uses what is left in post.Keywords.
    PickChannel(post.Keywords, channelId, channelName);

    // The form uses 0 for no category. EditTag does the reverse and turns a selected 0 back into
    // an empty id.
    const QString category =
        post.FirstCategoryId.isEmpty() ? QStringLiteral("0") : post.FirstCategoryId;
    // The button caption is the only field that depends on State, so it alone tells the site
    // whether to save a draft or publish.
    const QString caption =
        submit.State == 1 ? QStringLiteral("保存草稿") : QStringLiteral("正式发布");
    QString code;
    bool sent = false;
    while (!verifyCodeAborted_ && AskVerifyCode(code)) {
        // The body is built anew in each round and after the code, because blogTitle_, blogName_
        // and keyId_ are filled when GetVerifyCodeURL parses the form page.
        TJebFormBody form(0);
        if (!submit.PostId.isEmpty())
            form.Add("PostID", submit.PostId, TJebFormEscape::Raw);
        form.Add("SavePostMode", "1")
            .Add("BlogTitle", blogTitle_)
            .Add("BlogName", blogName_)
            .Add("bHidden", QString());
        if (submit.OldHot)
            form.Add("oldHot", "0");
        // The title is sent as plain text, so HTML entities are decoded first: A &amp; B goes out
        // as A & B. The content stays HTML and is sent unchanged.
        form.Add("title", TJebLibUtils::HTMLDecode(post.Title))
            .Add("bcat", category, TJebFormEscape::Raw)
            .Add("txtCategoryName", QString())
            .Add("ChannelCate", channelId, TJebFormEscape::Raw)
            .Add("content", post.Content)
            .Add("Body", QString())
            .Add("richtext", QString());
        AddPairs(form, KeywordPairs(post.Keywords).Pairs());
        form.Add("publish_date", PublishDateText(post.DateCreated), TJebFormEscape::Raw)
            .Add("postshowsize", "500")
            .Add("indent", "1")
            .Add("commentOpen", "1")
            .Add("weather", "1")
            .Add("breast", "2")
            .Add("trackbackURL", QString())
            .Add("bPostAnonymity", "1")
            .Add("bbs_item_name", QString())
            .Add("bbsType", QString())
            .Add("bbs_item_id", QString())
            .Add("validate_key", code)
            .Add("validate_key_id", keyId_, TJebFormEscape::Raw)
            .Add("Submit2", caption);
        const QString text = form.Encoded();
        Caller().SetReferer(formAddress_);
        Caller().SetContentType(vsp::kFormType);
        QByteArray bytes;
        const bool ok = HttpPostText(submit.Address, text, false, bytes);
        sent = true;
        answer = RawToText(bytes);
        // Sent back to the form through a redirect: the code was not taken.
        TVeyExecutionStatusRec last;
        Caller().GetLastError(last);
        // Another round follows only when the request succeeded and ended in a followed redirect.
        // Every other outcome, an error included, is final.
        if (!ok || !last.Success || last.ErrorCode != CodeRedirectFollowed)
            break;
    }
    if (!sent && Succeeded()) {
        // No code picture on the form: nothing can be sent.
        SetFailure(98, QStringLiteral("EJebServerError"), QString());
        return false;
    }
    return Succeeded();
}

void TVeyBlogTianYaClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBANewPostInfoRec& request,
                                  TVeyCBANewPostResultRec& result) {
    if (!Login(host))
        return;
    parseMode_ = kTyNewForm;
    blogIdText_ = request.BlogId;
    // This is the date sent with the form, or the current time when none is given; it is not read
    // back from the site.
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    TSubmit submit;
    submit.Post = request.Post;
    submit.State = request.PostStatus;
    submit.Address = Ids("/myblog/post_process.asp?idWriter=%W&Key=%K&BlogID=%B");
    (void)EnsureNewCategory(submit.Post, result.Categories);
    formAddress_ = Ids("/myblog/new_post.asp?idWriter=%W&Key=%K&BlogID=%B");
    formReferer_ = Ids("/myblog/enter.asp?idWriter=%W&Key=%K");
    // Set again directly before Submit. A log-in on the way through the new category would leave
    // kTyLogin behind, and GetVerifyCodeURL would then fetch the log-in picture instead of the one
    // on this form.
    parseMode_ = kTyNewForm;
    QString answer;
    if (!Submit(submit, answer))
        return;
    // Either mark is enough: the success sentence, or the name of the page the site goes to after
    // publishing.
    if (!answer.contains(QStringLiteral("内容已成功提交到服务器！")) &&
        !answer.contains(QLatin1String("publish_ok.asp"))) {
        SetFailure(98, QStringLiteral("EJebServerError"), answer);
        return;
    }
    // The id ends at the next parameter or at the quote that closes the address.
    // "&PostID=55&BlogID=7" gives 55 at the first try; "&PostID=55'" with no & behind it needs the
    // second.
    QString id = TextBetween(answer, QStringLiteral("&PostID="), QStringLiteral("&"), false);
    if (id.isEmpty())
        id = TextBetween(answer, QStringLiteral("&PostID="), QStringLiteral("'"), false);
    if (id.isEmpty()) {
        SetFailure(98, QStringLiteral("EJebServerError"), answer);
        return;
    }
    result.PostId = id;
    result.Permalink =
        blog_ + QStringLiteral("/blogger/post_show.asp?BlogID=%1&PostID=%2").arg(blogIdText_, id);
}

// Follows the same path as NewPost, but with the post id and the oldHot field in the form, its own
// addresses and another success sentence. The id is already known, so result and link are made
// from the request and not from the answer.
void TVeyBlogTianYaClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBAEditPostInfoRec& request,
                                   TVeyCBAEditPostResultRec& result) {
    if (!SignInToEdit(host, request, result))
        return;
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    TSubmit submit;
    submit.Post = request.Post;
    submit.State = request.PostStatus;
    submit.PostId = request.PostId;
    submit.OldHot = true;
    submit.Address = Ids("/myblog/post_change_submit.asp?idWriter=%W&Key=%K&BlogID=%B&theflags=1");
    (void)EnsureNewCategory(submit.Post, result.Categories);
    // Serves twice: GetVerifyCodeURL reads the form from this address, and Submit names it as the
    // referer.
    formAddress_ = ChangePage(request.PostId, 1);
    formReferer_ = Ids("/myblog/list_post.asp?idWriter=%W&Key=%K&BlogID=%B&theflags=1");
    parseMode_ = kTyChangeForm;
    QString answer;
    if (!Submit(submit, answer))
        return;
    if (!answer.contains(QStringLiteral("内容更改已完成！"))) {
        SetFailure(98, QStringLiteral("EJebServerError"), answer);
        return;
    }
    result.Done = true;
    result.PostId = request.PostId;
    result.Permalink = blog_ + QStringLiteral("/blogger/post_show.asp?BlogID=%1&PostID=%2")
                                   .arg(blogIdText_, request.PostId);
}

bool TVeyBlogTianYaClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    parseMode_ = kTyDelete;
    blogIdText_ = request.BlogId;
    Caller().SetReferer(Ids(
        "/myblog/List_Post.asp?idWriter=%W&Key=%K&BlogID=%B&tabItem=2&blogflags=3&spaceFlag=1"));
    QByteArray answer;
    if (!HttpPostText(Ids("/myblog/post_delete.asp?idWriter=%W&Key=%K&BlogID=%B"),
                      TJebFormBody(65001, TJebFormEscape::Raw)
                          .Add("searchtext", QString())
                          .Add("bcat", QString())
                          .Add("checkedOperation", "0")
                          .Add("PostID", request.PostId)
                          .Encoded(),
                      false, answer))
        return false;
    // The site answers with a normal page whether or not the post was deleted, so only the success
    // sentence counts, and any other page becomes the error text.
    const QString text = RawToText(answer);
    if (text.contains(QStringLiteral("删除成功！")))
        return true;
    SetFailure(98, QStringLiteral("EJebServerError"), text);
    return false;
}

// Uploads a picture into the album whose caption is caption_. It reads the album list, creates the
// album if it is missing, finds its gid and posts the file there. Each step needs the previous
// one, so the first failure ends the method with result.URL unset.
void TVeyBlogTianYaClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                         const TVeyCBANewMediaObjectInfoRec& request,
                                         TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    parseMode_ = kTyUpload;
    IJebHTTPCaller& caller = Caller();
    const auto headers = [&caller](const QString& referer, const QString& type) {
        caller.AddCustomHeader(QStringLiteral("x-requested-with: XMLHttpRequest"));
        vsp::SetBrowserHeaders(caller, referer, false);
        caller.SetContentType(type);
    };
    headers(photo_ + QStringLiteral("/loaddata.html#YUI.TIANYA.MY_TIANYA.PHOTO.iframeInit"),
            vsp::kFormType);
    QByteArray bytes;
    // The two numbers vary the _random parameter so that the list address differs between calls.
    // With 7 and 42 it reads 0.4011768754396442.
    const QString first = QString::number(RandomNumber(99));
    const QString second = QString::number(RandomNumber(99));
    if (!HttpGetText(photo_ +
                         QStringLiteral("/gallery?act=getgallery&pn=1&ps=16&_random=0.4011768") +
                         first + QStringLiteral("543964") + second,
                     bytes))
        return;
    QString list = QString::fromUtf8(bytes);
    // A plain text search, so it depends on the list having no blank around the colon.
    const QString wanted = QStringLiteral("\"caption\":\"") + caption_ + QLatin1Char('"');
    if (!list.contains(wanted)) {
        headers(photo_ + QStringLiteral("/loaddata.html#YUI.TIANYA.MY_TIANYA.PHOTO"),
                QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
        if (!HttpPostText(photo_ + QStringLiteral("/gallery?act=addgallery"),
                          TJebFormBody()
                              .Add("caption", caption_)
                              .Add("description", QString())
                              .Add("tag", "7")
                              .Add("right", "0")
                              .Add("pwd", QString())
                              .Encoded(),
                          false, bytes))
            return;
        // The answer to the creation takes the place of the list, and the search for the gid below
        // runs on it in the same way.
        list = QString::fromUtf8(bytes);
    }
    QString gid;
    // Takes a gid and then the next caption behind it, which relies on gid standing first in each
    // entry. For gid 5 with caption A and gid 8 with the wanted caption, the first round passes
    // over 5 and the second keeps 8. When neither can be found the list is at its end.
    for (QString rest = list; !rest.isEmpty();) {
        const QString id = TyTake(rest, QStringLiteral("\"gid\":\""), QStringLiteral("\""));
        const QString caption =
            TyTake(rest, QStringLiteral("\"caption\":\""), QStringLiteral("\""));
        if (id.isEmpty() && caption.isEmpty())
            break;
        if (caption == caption_) {
            gid = id;
            break;
        }
    }
    if (gid.isEmpty()) {
        SetFailure(98, QStringLiteral("EJebServerError"), list);
        return;
    }
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    // Names for the members of picture and not copies, so picture has to live until the upload is
    // done.
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("gid"), gid);
    body.AddFile(QStringLiteral("file"), request.Media.FileName, &file, request.Media.MimeType);
    // Four empty file parts without a name follow the picture, so the body carries five parts
    // called file, like a form with five file inputs of which one is used.
    for (int i = 0; i < 4; ++i) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        body.AddFile(QStringLiteral("file"), QString(), &empty,
                     QStringLiteral("application/octet-stream"));
    }
    body.Finish();
    // The content type comes from the body itself, because a multipart type names the boundary
    // that separates the parts.
    headers(personal_ + QLatin1Char('/') + writerId_, body.ContentType());
    const bool posted =
        HttpPostStream(photo_ + QStringLiteral("/photo?act=uploadphoto"), body, false, bytes);
    // Put back before the result is checked, so that after a failed upload too, later forms on
    // this caller are not announced as multipart.
    caller.SetContentType(vsp::kFormType);
    if (!posted)
        return;
    const QString text = QString::fromUtf8(bytes);
    result.URL = TextBetween(text, QStringLiteral("\"bigurl\":\""), QStringLiteral("\""), false);
    if (result.URL.isEmpty())
        SetFailure(98, QStringLiteral("EJebServerError"),
                   TextBetween(text, QStringLiteral("\"error\":\""), QStringLiteral("\""), false));
}

// ----------------------------------------------------------------- parsing

void TVeyBlogTianYaClass::ListTag(const QString& tagName, const QString& attrName,
                                  const QString& attrValue, bool& wantText, bool& wantTextAlways) {
    // Reads the post list one attribute at a time. A row yields its parts in order: the postid
    // input starts a post, a centred paragraph announces its date, and the next image with an alt
    // text gives its state. Each part after the first goes to posts_.last().
    if (vsp::Is(tagName, "input")) {
        if (vsp::Is(attrName, "name") && vsp::Is(attrValue, "postid"))
            tagFlag_ = true;
        else if (vsp::Is(attrName, "value"))
            tagValue_ = attrValue;
        // Name and value may come in either order, since both are remembered until the next tag.
        // For name="postid" value="55" the second call has both and appends post 55; clearing the
        // flag keeps further attributes from adding it again.
        if (tagFlag_ && !tagValue_.isEmpty()) {
            TVeyCBAPostInfoRec post;
            post.PostId = tagValue_;
            post.Link = blog_ + QStringLiteral("/blogger/post_show.asp?BlogID=%1&PostID=%2")
                                    .arg(blogIdText_, tagValue_);
            posts_.append(post);
            tagFlag_ = false;
        }
    } else if (vsp::Is(tagName, "p") && vsp::Is(attrName, "align") &&
               vsp::Is(attrValue, "center") && !posts_.isEmpty()) {
        // From here on all text is wanted until DoHTMLText finds the date. The check for an empty
        // list above matters, because the date is written to posts_.last().
        readingDate_ = true;
        wantTextAlways = true;
    } else if (awaitingState_ && vsp::Is(tagName, "img") && vsp::Is(attrName, "alt")) {
        // Zero means published, and any other alt text counts as a draft, the same meaning of 1
        // that Submit uses. Only the first such image after the date is looked at.
        posts_.last().PostStatus = attrValue == QStringLiteral("已发布") ? 0 : 1;
        awaitingState_ = false;
    } else if (pageSize_ == 0 && vsp::Is(tagName, "select") && vsp::Is(attrName, "name")) {
        inPageSize_ = vsp::Is(attrValue, "pagesize");
    } else if (inPageSize_ && vsp::Is(tagName, "option") && vsp::Is(attrName, "selected")) {
        wantText = true;
        textFor_ = kTyTextPageSize;
    } else if (total_ < 0 && vsp::Is(tagName, "span") && vsp::Is(attrName, "class") &&
               vsp::Is(attrValue, "yel")) {
        // The total stands in the first b element after this span, so it takes two tags to reach
        // it.
        afterYel_ = true;
    } else if (afterYel_ && vsp::Is(tagName, "b")) {
        wantText = true;
        textFor_ = kTyTextTotal;
        afterYel_ = false;
    }
    if (!readingDate_)
        wantTextAlways = false;
}

// Reads the edit form of one post. section_ tells which part the parser is in; inside the content
// and the keywords the other rules are switched off, so that tags in the post's own HTML cannot be
// taken for form fields.
void TVeyBlogTianYaClass::EditTag(const QString& tagName, const QString& attrName,
                                  const QString& attrValue, bool& wantText, bool& wantRaw) {
    if (section_ == kTyContent) {
        // This table follows the editor and ends the raw text. It comes after the closing textarea
        // tag, which is why GetPost cuts the tail off.
        if (vsp::Is(tagName, "table") && vsp::Is(attrName, "id") &&
            vsp::Is(attrValue, "editmodepage")) {
            wantRaw = false;
            section_ = 0;
        }
        return;
    }
    if (section_ == kTyKeywords) {
        if (!vsp::Is(tagName, "input")) {
            section_ = 0;
        } else if (vsp::Is(attrName, "value") && !attrValue.trimmed().isEmpty()) {
            // Each keyword gets a comma in front, and DoHTMLText later puts the channel before
            // them. Channel 旅游 with keywords a and b gives 旅游,a,b, with the channel leading the
            // keywords.
            post_.Post.Keywords += QLatin1Char(',') + attrValue;
        }
        return;
    }
    if (vsp::Is(tagName, "input") && vsp::Is(attrName, "name") && vsp::Is(attrValue, "title")) {
        // Only the first title input counts; once titleSeen_ is set, later inputs of that name are
        // passed over.
        tagFlag_ = !titleSeen_;
    } else if (vsp::Is(tagName, "input") && vsp::Is(attrName, "value") && tagFlag_) {
        post_.Post.Title = attrValue;
        tagFlag_ = false;
        titleSeen_ = true;
    } else if (vsp::Is(tagName, "select") && vsp::Is(attrName, "name")) {
        section_ = vsp::Is(attrValue, "bcat")          ? kTyCategorySelect
                   : vsp::Is(attrValue, "channelcate") ? kTyChannelSelect
                                                       : 0;
    } else if (section_ == kTyCategorySelect && vsp::Is(tagName, "option")) {
        if (vsp::Is(attrName, "value"))
            tagValue_ = attrValue;
        // Relies on value standing before selected in the tag, as in <option value="5" selected>,
        // because the id is taken from the value seen so far.
        if (vsp::Is(attrName, "selected")) {
            if (tagValue_ == QLatin1String("0")) {
                post_.Post.FirstCategoryId.clear();
            } else {
                post_.Post.FirstCategoryId = tagValue_;
                wantText = true;
                textFor_ = kTyTextCategory;
            }
        }
    } else if (section_ == kTyChannelSelect && vsp::Is(tagName, "option") &&
               vsp::Is(attrName, "selected")) {
        wantText = true;
        textFor_ = kTyTextChannel;
    } else if (vsp::Is(tagName, "textarea") && vsp::Is(attrName, "name") &&
               vsp::Is(attrValue, "content")) {
        section_ = kTyContent;
        wantRaw = true;
    } else if (vsp::Is(tagName, "span") && vsp::Is(attrName, "id") &&
               vsp::Is(attrValue, "keywordextra")) {
        section_ = kTyKeywords;
    }
}

void TVeyBlogTianYaClass::DoHTMLTag(const QString& tagName, int32_t position,
                                    const QString& attrName, QString& attrValue, bool& wantText,
                                    bool& wantTextAlways, bool& wantRaw) {
    // Position 0 is the first attribute of a new tag. Clearing here keeps a flag or value of one
    // tag from being joined with an attribute of the next.
    if (position == 0) {
        tagFlag_ = false;
        tagValue_.clear();
    }
    switch (parseMode_) {
        case kTyBlogs:
            if (vsp::Is(tagName, "td") && vsp::Is(attrName, "class") &&
                vsp::Is(attrValue, "font14")) {
                inRow_ = true;
            } else if (inRow_ && vsp::Is(tagName, "form")) {
                inRow_ = false;
            } else if (inRow_ && vsp::Is(tagName, "a") && vsp::Is(attrName, "href")) {
                // The leading dot limits this to blogs on a subdomain: with the default host,
                // me.blog.tianya.cn matches, while a link to blog.tianya.cn itself does not.
                if (vsp::Has(attrValue, QLatin1Char('.') + blogHostName_)) {
                    TVeyCBAGetUsersBlogsItemResultRec blog;
                    // The link carries the session ids as parameters. They are cut off, so that
                    // the URL kept for the blog is the bare address.
                    const qsizetype cut = attrValue.indexOf(QLatin1String("?idWriter="));
                    blog.URL = cut >= 0 ? attrValue.left(cut) : attrValue;
                    blog.Tags = ChannelNames();
                    blogs_.Blogs.append(blog);
                    wantText = true;
                    textFor_ = kTyTextBlogName;
                } else if (vsp::Has(attrValue, "manageblog.asp") && !blogs_.Blogs.isEmpty()) {
                    // Completes the blog appended last, so within a row the link to the blog must
                    // come before the one that manages it.
                    blogs_.Blogs.last().BlogId =
                        TJebLibUtils::TextAfter(attrValue, QStringLiteral("&BlogID="), true);
                }
            }
            return;
        case kTyCategories:
        case kTyCategoriesAgain:
            if (vsp::Is(tagName, "td") && vsp::Is(attrName, "class") &&
                vsp::Is(attrValue, "tdlineg")) {
                inRow_ = true;
            } else if (inRow_ && vsp::Is(tagName, "a") && vsp::Is(attrName, "href") &&
                       vsp::Has(attrValue, "javascript:modifysubscribe")) {
                // Cut from the address as written: names keep their capitals.
                TVeyCBAGetCategoriesItemResultRec item;
                item.Name = TextBetween(attrValue, QStringLiteral("javascript:modifySubscribe('"),
                                        QStringLiteral("'"), true);
                // The id follows the blog id in the script call. With blog 7,
                // javascript:modifySubscribe('Travel',7,12) gives the name Travel and the id 12,
                // so blogIdText_ must be set before the page is parsed.
                item.CategoryId = TextBetween(attrValue, blogIdText_ + QLatin1Char(','),
                                              QStringLiteral(")"), false)
                                      .trimmed();
                categories_.Categories.append(item);
                inRow_ = false;
            }
            return;
        case kTyPostList:
            ListTag(tagName, attrName, attrValue, wantText, wantTextAlways);
            return;
        case kTyNewForm:
        case kTyChangeForm:
            // In the form modes section_ remembers which of three fields the last named input was,
            // unlike on the edit page. The name has to come before the value, and an input with
            // another name resets it, so that its value is not stored.
            if (vsp::Is(tagName, "input") && vsp::Is(attrName, "name"))
                section_ = vsp::Is(attrValue, "blogtitle")         ? 1
                           : vsp::Is(attrValue, "blogname")        ? 2
                           : vsp::Is(attrValue, "validate_key_id") ? 3
                                                                   : 0;
            else if (vsp::Is(tagName, "input") && vsp::Is(attrName, "value") && section_ != 0) {
                (section_ == 1   ? blogTitle_
                 : section_ == 2 ? blogName_
                                 : keyId_) = section_ == 3 ? attrValue.toLower() : attrValue;
                section_ = 0;
            }
            return;
        case kTyEditPage:
            EditTag(tagName, attrName, attrValue, wantText, wantRaw);
            return;
        default:
            return;
    }
}

void TVeyBlogTianYaClass::DoHTMLText(const QString&, const QString&, const QString&,
                                     QString& text) {
    // Taken and cleared at once, so a request for text is met by one piece of text only and later
    // text cannot overwrite the field.
    const int32_t field = textFor_;
    textFor_ = 0;
    switch (field) {
        case kTyTextBlogName:
            if (!blogs_.Blogs.isEmpty())
                blogs_.Blogs.last().BlogName = text.trimmed();
            return;
        case kTyTextCategory:
            post_.Post.FirstCategory = text.trimmed();
            return;
        case kTyTextChannel:
            post_.Post.Keywords = text.trimmed() + post_.Post.Keywords;
            return;
        case kTyTextPageSize: {
            bool ok = false;
            const int32_t size = text.trimmed().toInt(&ok);
            // Text that is no number, or a size below 1, falls back to 20, the same default
            // GetRecentPosts uses when the page shows no size.
            pageSize_ = ok && size > 0 ? size : 20;
            inPageSize_ = false;
            return;
        }
        case kTyTextTotal: {
            bool ok = false;
            const int32_t total = text.trimmed().toInt(&ok);
            total_ = ok ? total : 0;
            return;
        }
        default:
            break;
    }
    // While the date is awaited all texts of the row arrive here, and the first one with a hyphen
    // is taken as the date. One that cannot be read still ends the wait, with the current time as
    // its date.
    if (parseMode_ == kTyPostList && readingDate_ && text.contains(QLatin1Char('-'))) {
        posts_.last().DateCreated = ParseDateTime(text);
        readingDate_ = false;
        awaitingState_ = true;
    }
}

void TVeyBlogTianYaClass::DoHTMLRaw(const QString& raw) {
    // The text is appended, so content that arrives in several pieces is joined in order. GetPost
    // empties collector_ before parsing.
    if (parseMode_ == kTyEditPage && section_ == kTyContent)
        collector_ += raw;
}

constexpr int32_t kBlogTianYaHostIds[] = {3007};
// Defaults for the roles the constructor asks for. The last one is not an address but the caption
// of the album that NewMediaObject looks for and creates if needed.
constexpr TProviderHostDefault kBlogTianYaHosts[] = {
    {VeyProviderRole::TianYaPassport, "http://passport.tianya.cn"},
    {VeyProviderRole::TianYaBlog, "http://blog.tianya.cn"},
    {VeyProviderRole::TianYaPersonal, "http://my.tianya.cn"},
    {VeyProviderRole::TianYaPhoto, "http://photo.tianya.cn"},
    {VeyProviderRole::TianYaImageCode, "http://code.tianya.cn"},
    {VeyProviderRole::TianYaAlbumCaption, "Blog pictures"},
};

VEY_SITE_PROVIDER(TVeyBlogTianYaClass, .HostIds = kBlogTianYaHostIds, .Hosts = kBlogTianYaHosts);

/*
 * Drives the Sina blog through its web pages: operations sign in, fetch pages, send forms as a
 * browser would and judge the answers by searching them for codes. A full Login leaves the user id
 * in blogIdText_ and the home page in homePage_. To read a page, an operation sets parseMode_ and
 * calls ParseHTMLRaw; ReadTag and DoHTMLText then fill member records, which the operation copies
 * to its result. Mode, state, records and the caller's headers are shared by all operations, so
 * whatever matters has to be set before each request or parse.
 */
#include "VeySinaBlogClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"
#include "VeyProviderHosts.h"
#include "VeySinaBaiduHosts.h"
#include "VeySinaSignIn.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"
#include "VeySiteTag_p.h"

#include <QFile>

namespace {

// The parse modes, held in parseMode_: they tell ReadTag and DoHTMLText which page they are
// reading. kSinaBlogs also counts before any parse, because Login does not settle for a reused
// session while it is set.
constexpr uint8_t kSinaBlogs = 2;
constexpr uint8_t kSinaCategories = 3;
constexpr uint8_t kSinaList = 4;
constexpr uint8_t kSinaPublicPost = 5;
constexpr uint8_t kSinaNewForm = 6;
constexpr uint8_t kSinaEditForm = 7;
constexpr uint8_t kSinaEditPage = 9;

// Where a parse stands inside its page.
constexpr uint8_t kSinaNone = 0;
// Inside the element that holds the wanted items: the title block in kSinaBlogs, the article list
// in kSinaList.
constexpr uint8_t kSinaBlock = 1;
// Between the start of the post's body and the first element known to follow it, while raw text is
// asked for.
constexpr uint8_t kSinaBody = 3;
// The tag cell and the class cell of a public post both hold links; these two states tell whether
// a link's text is a keyword or the category.
constexpr uint8_t kSinaTags = 4;
constexpr uint8_t kSinaClass = 5;
// Inside the blog_class select, the list whose options are the blog's categories.
constexpr uint8_t kSinaSelect = 6;

// 5 x 1024 x 1024 bytes, the 5M named in the messages of NewMediaObject.
constexpr int64_t kSinaMaxPicture = 5242880;

// The browser PageGet presents itself as. PostLogin and AddCategories set VeyBrowser::UserAgent
// instead, so the agent left on the caller depends on which of them ran last.
const QString kSinaPageAgent =
    QStringLiteral("Mozilla/5.0 (Windows NT 5.1; rv:10.0.2) Gecko/20100101 Firefox/10.0.2");
// The content type the constructor puts on the caller. GetPost and NewMediaObject need another one
// for a single request and put this one back afterwards.
const QString kSinaForm = QStringLiteral("application/x-www-form-urlencoded");

// The article form of the post and edit pages; the post's texts go in UTF-8.
TJebFormBody SinaArticleForm(const QString& blogId, const QString& vtoken,
                             const TVeyCBAPostInfoRec& post, const QString& date,
                             const QString& time, const QString& category, bool rank,
                             const QString& channel) {
    // Raw sends a value as it stands, which suits numbers, dates and the time text, whose colons
    // are %3A already. Title, body and tags ask for Form escaping one by one; without it an & in a
    // title would end the field.
    TJebFormBody form(65001, TJebFormEscape::Raw);
    for (const char* empty : {"ptype", "teams", "worldcuptags", "album", "album_cite"})
        form.Add(QLatin1String(empty), QString());
    form.Add("blog_id", blogId).Add("is_album", "0");
    for (const char* empty : {"stag", "sno", "book_worksid", "channel_id", "url", "channel",
                              "newsid", "fromuid", "wid", "articletj"})
        form.Add(QLatin1String(empty), QString());
    form.Add("vtoken", vtoken)
        .Add("is_media", "0")
        .Add("is_stock", "0")
        .Add("is_tpl", "0")
        .Add("assoc_article", QString())
        .Add("assoc_style", "1");
    for (const char* empty : {"assoc_article_data", "article_BGM", "xRankStatus",
                              "commentGlobalSwitch", "commenthideGlobalSwitch"})
        form.Add(QLatin1String(empty), QString());
    // conlen counts the UTF-16 units of the content before escaping: 你好 counts 2, though it takes
    // 6 bytes in UTF-8 and 18 characters once escaped.
    form.Add("articleStatus_preview", "1")
        .Add("source", QString())
        .Add("topic_id", "0")
        .Add("topic_channel", "0")
        .Add("topic_more", QString())
        .Add("utf8", "1")
        .Add("conlen", post.Content.size())
        .Add("date_pub", date)
        .Add("blog_title", post.Title, TJebFormEscape::Form)
        .Add("time", time)
        .Add("blog_body", post.Content, TJebFormEscape::Form)
        .Add("blog_class", category)
        .Add("tag", post.Keywords, TJebFormEscape::Form)
        .Add("x_cms_flag", "0");
    // When rank is false the field is left out altogether, not sent as 0; EditPost passes false.
    if (rank)
        form.Add("x_rank", "1");
    return form.Add("sina_sort_id", channel).Add("join_circle", "1");
}

}  // namespace

// The hosts are read once here, so an object keeps the addresses it was made with. tag_ exists
// from the start because DoHTMLTag uses it without a null test.
TVeySinaBlogClass::TVeySinaBlogClass() : tag_(std::make_unique<TVeySiteTag>()) {
    providerId_ = Id;
    Caller().SetContentType(kSinaForm);
    login_ = ProviderHost(VeyProviderRole::SinaLogin);
    loginSecure_ = ProviderHost(VeyProviderRole::SinaLoginSecure);
    blog_ = ProviderHost(VeyProviderRole::SinaBlog);
    control_ = ProviderHost(VeyProviderRole::SinaControl);
    category_ = ProviderHost(VeyProviderRole::SinaCategory);
    upload_ = ProviderHost(VeyProviderRole::SinaUpload);
    picture_ = ProviderHost(VeyProviderRole::SinaPicture);
    numbered_ = ProviderHost(VeyProviderRole::SinaNumberedPicture);
}

// Defined here because unique_ptr needs the complete TVeySiteTag to delete it.
TVeySinaBlogClass::~TVeySinaBlogClass() = default;

// ------------------------------------------------------------------ tables

const QList<TVeySinaBlogClass::TPostErrorCodeRec>& TVeySinaBlogClass::PostErrorCodes() {
    // Built on the first call and kept for the life of the program. The A11007 text takes in the
    // sign-in host at that moment, so a host changed later does not show up in the message.
    static const QList<TPostErrorCodeRec> rows = [] {
        // Three texts serve more than one code: busy for A00001 and A00005, again for A00003,
        // A00004 and A00007, tags for B03001 and B04022.
        const QString busy = QStringLiteral(
            "操作失败，可能系统繁忙或系统遇到未知错误，请稍后再试。"
            "也可联系新浪客服：致电95105670。");
        const QString again = QStringLiteral("无权限进行此操作，请重新登录。");
        const QString tags = QStringLiteral("标签总字数必须是30个中文或60个字符以内，请重新输入。");
        return QList<TPostErrorCodeRec>{
            {"A00001", busy},
            {"A00002", QStringLiteral("很抱歉，您的IP出现异常，请稍后再试")},
            {"A00003", again},
            {"A00004", again},
            {"A00005", busy},
            {"A00007", again},
            {"A00009", QStringLiteral("网络繁忙，请稍后再试")},
            {"A00010", QStringLiteral("无升级权限")},
            {"A11007", QStringLiteral("你还未开通新浪博客，请先<a href=\"") +
                           ProviderHost(VeyProviderRole::SinaLoginSecure) +
                           QStringLiteral("/signup/signup.php?entry=blog\"> 开通博客</a>")},
            {"B00010", QStringLiteral("无权限。")},
            {"B00011", QStringLiteral("抱歉，Blog ID 错误，操作无法完成。")},
            {"B00012", QStringLiteral("抱歉，可能因为重复操作而无法执行，请刷新本页再试。")},
            {"B00013", QStringLiteral("用户ID被封杀")},
            {"B00014", QStringLiteral("很抱歉，您输入的验证码不正确。")},
            {"B04101", QStringLiteral("请输入您的昵称！")},
            {"B04102", QStringLiteral("请正确输入您的邮件地址！")},
            {"B04105", QStringLiteral("简单描述最多只能输入500个字符！")},
            {"B01001", QStringLiteral("标题必须是48个中文或96个字符以内，请重新输入。")},
            {"B02001", QStringLiteral("请输入内容。")},
            {"B02002", QStringLiteral("博文内容最多允许10万汉字，20万字符。")},
            {"B02005", QStringLiteral("您提交的内容中含有广告等不适当内容，\"确认\"后将被清除！")},
            {"B03001", tags},
            {"B03002", QStringLiteral("标签个数必须是5个以内，请重新输入。")},
            {"B03003", QStringLiteral("每个标签字数必须是7个中文或14个字符以内，请重新输入。")},
            {"B04001", QStringLiteral("发布时间不能超出当前时间，请重新输入。")},
            {"B04022", tags},
            {"B06002", QStringLiteral("博文已发布，需要审核后才能显示，请稍候…")},
            {"B06004", QStringLiteral("您的博文已经发表成功，目前已经进入后台审核中。审核时间为12"
                                      "小时，请耐心等候。")},
            {"B07005", QStringLiteral("您短时间发表文章过多，请稍后再试")},
            {"B07006", QStringLiteral("您已发的博文正在审查中，请稍后再发文")},
            {"B08001", QStringLiteral("不能一分钟内连续发博文，请梢后再试。")},
            {"B36101", QStringLiteral("文章不存在")},
        };
    }();
    return rows;
}

// The order of the rows counts: FindChannel stops at the first name it meets. A new row must stand
// before any other that should lose against it.
const QList<TVeySinaBlogClass::TChannelRec>& TVeySinaBlogClass::Channels() {
    static const QList<TChannelRec> rows = {
        {"105", QStringLiteral("娱乐")}, {"102", QStringLiteral("文化")},
        {"104", QStringLiteral("体育")}, {"149", QStringLiteral("情感")},
        {"113", QStringLiteral("IT")},   {"153", QStringLiteral("财经")},
        {"111", QStringLiteral("股票")}, {"152", QStringLiteral("校园")},
        {"122", QStringLiteral("教育")}, {"134", QStringLiteral("时尚")},
        {"145", QStringLiteral("休闲")}, {"108", QStringLiteral("美食")},
        {"127", QStringLiteral("旅游")}, {"130", QStringLiteral("汽车")},
        {"116", QStringLiteral("军事")}, {"129", QStringLiteral("房产")},
        {"136", QStringLiteral("家居")}, {"125", QStringLiteral("育儿")},
        {"131", QStringLiteral("星座")}, {"141", QStringLiteral("健康")},
        {"118", QStringLiteral("游戏")}, {"117", QStringLiteral("杂谈")},
    };
    return rows;
}

// Takes the first row whose name occurs anywhere in the tags, so table order decides and not tag
// order: 体育,文化 gives 102 文化, whose row stands before 104 体育. Part of a tag is enough for a hit.
// Without one, both outputs get 117 杂谈, so the article form is not left without a channel.
void TVeySinaBlogClass::FindChannel(const QString& tags, QString& id, QString& name) {
    for (const TChannelRec& row : Channels())
        if (tags.contains(row.Name)) {
            id = QLatin1String(row.Id);
            name = row.Name;
            return;
        }
    id = QStringLiteral("117");
    name = QStringLiteral("杂谈");
}

// GetUsersBlogs hands these names out as the blog's tags; one that comes back in a post's keywords
// is what FindChannel looks for.
QStringList TVeySinaBlogClass::ChannelNames() {
    QStringList names;
    for (const TChannelRec& row : Channels())
        names << row.Name;
    return names;
}

// Searches the whole answer for each code in table order and records the message of the first one
// found. True only means that no listed code occurs, which is not yet a success: NewPost still
// asks for a post id, and EditPost calls this after it has judged the answer a refusal.
bool TVeySinaBlogClass::CheckPostAnswer(const QString& text) {
    for (const TPostErrorCodeRec& row : PostErrorCodes())
        if (text.contains(QLatin1String(row.Code))) {
            FailWith(CodeRefused, row.Message);
            return false;
        }
    return true;
}

// Puts what the site or the input checks refuse under one error class; a picture file that cannot
// be opened gets EJebStreamError in NewMediaObject instead.
void TVeySinaBlogClass::FailWith(uint8_t code, const QString& message) {
    SetFailure(code, QStringLiteral("EJebServerError"), message);
}

// ------------------------------------------------------------------- dates

QString TVeySinaBlogClass::TodayTimeText(TDateTime& date) {
    // Read once, so the tests below and the result share the same moment.
    const QDateTime now = QDateTimeFromDateTime(NowValue());
    QDateTime when = now;
    if (!IsNoDateTime(date)) {
        const QDateTime given = QDateTimeFromDateTime(date);
        // A new post goes out under today's date, and only the time of day can come from the
        // caller. At 14:00, yesterday 09:30 becomes today 09:30; yesterday 18:00 would lie ahead
        // of now if moved to today, so the post gets 14:00.
        if (given <= now && given.time() <= now.time())
            when = QDateTime(now.date(), given.time());
    }
    // Handed back through date, so that the date field, the time field and DatePublished all tell
    // the same moment.
    date = DateTimeFromQDateTime(when);
    // SinaArticleForm adds the time raw, so the colons are escaped here: 09:30:00 becomes
    // 09%3A30%3A00.
    return when.toString(QStringLiteral("HH:mm:ss"))
        .replace(QLatin1Char(':'), QStringLiteral("%3A"));
}

// Keeps the day the site already has for the post, where TodayTimeText moves to today. The day
// comes from the page, else from the caller's date, else from now; the time comes from the
// caller's date, else from the page, else from now. With 10:15:00 on the page and 08:00 from the
// caller, the post stays on its day and gets 08:00:00.
QString TVeySinaBlogClass::PageTimeText(const QString& pageDate, const QString& pageTime,
                                        TDateTime& date) {
    const bool given = !IsNoDateTime(date);
    const QDateTime post = QDateTimeFromDateTime(given ? date : NowValue());
    QDate day = QDate::fromString(pageDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        day = post.date();
    QTime time = post.time();
    if (!given) {
        const QTime page = QTime::fromString(pageTime.trimmed(), QStringLiteral("HH:mm:ss"));
        if (page.isValid())
            time = page;
    }
    // Building the time from three parts drops the milliseconds, so date ends up holding exactly
    // what the text says.
    const QDateTime when(day, QTime(time.hour(), time.minute(), time.second()));
    date = DateTimeFromQDateTime(when);
    return when.toString(QStringLiteral("HH:mm:ss"))
        .replace(QLatin1Char(':'), QStringLiteral("%3A"));
}

// No date gives an empty text. NewPost and EditPost call this after the time step has filled their
// date in, so the form gets a day.
QString TVeySinaBlogClass::DateText(TDateTime date) {
    if (IsNoDateTime(date))
        return {};
    return QDateTimeFromDateTime(date).toString(QStringLiteral("yyyy-MM-dd"));
}

// Wants a date and a time with spaces between, three numbers in each; single digits pass. A
// missing part, a word or an impossible value such as hour 25 gives the current time, so a caller
// cannot tell an unreadable date from a post made just now.
TDateTime TVeySinaBlogClass::ParseSinaDate(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 2) {
        const QStringList d = parts[0].split(QLatin1Char('-'));
        const QStringList t = parts[1].split(QLatin1Char(':'));
        if (d.size() == 3 && t.size() == 3) {
            // Each number reports to its own flag, since toInt returns 0 for a bad text and 0 is a
            // valid hour, minute or second.
            bool ok[6] = {};
            const QDate day(d[0].toInt(&ok[0]), d[1].toInt(&ok[1]), d[2].toInt(&ok[2]));
            const QTime time(t[0].toInt(&ok[3]), t[1].toInt(&ok[4]), t[2].toInt(&ok[5]));
            if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) &&
                day.isValid() && time.isValid())
                return DateTimeFromQDateTime(QDateTime(day, time));
        }
    }
    return NowValue();
}

// ------------------------------------------------------------------- pages

void TVeySinaBlogClass::SetListHeaders() {
    IJebHTTPCaller& caller = Caller();
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetAccept(QStringLiteral("*/*"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
}

// Fetches a page and follows jumps made by script, which arrive as ordinary pages and not as HTTP
// redirects. It makes three requests at most, and bytes holds the page of the last one. The
// headers set here replace what SetListHeaders put in the same fields before.
bool TVeySinaBlogClass::PageGet(const QString& url, QByteArray& bytes) {
    IJebHTTPCaller& caller = Caller();
    caller.SetAcceptLanguage(QStringLiteral("zh-cn,zh;q=0.5"));
    caller.SetAccept(
        QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
    caller.SetUserAgent(kSinaPageAgent);
    if (!HttpGetText(url, bytes))
        return false;
    if (!RawToText(bytes).contains(QLatin1String("window.location.href=")))
        return true;
    // A page that sends the browser on: follow it once.
    const QString next = TextBetweenRaw(bytes, QStringLiteral("window.location.href='"),
                                        QStringLiteral("';"), false);
    // The marker is there but no address in the expected quotes, so the first page is taken as the
    // wanted one.
    if (next.isEmpty())
        return true;
    if (!HttpGetText(next, bytes))
        return false;
    // The page jumped to sends the browser back, so the first address is asked for again. That
    // answer is taken as it is, even if it holds another jump, which keeps the exchange from going
    // round in circles.
    if (RawToText(bytes).contains(QLatin1String("location.replace(\"")))
        return HttpGetText(url, bytes);
    return true;
}

QString TVeySinaBlogClass::ReadUid(const QByteArray& page) {
    return TextBetweenRaw(page, QStringLiteral("$uid : \""), QStringLiteral("\""), true);
}

// Costs a request only when no id is known yet. False means the page could not be fetched; true
// does not promise an id, because a page without the $uid mark leaves blogIdText_ empty.
bool TVeySinaBlogClass::EnsureUid() {
    if (!blogIdText_.isEmpty())
        return true;
    QByteArray page;
    if (!PageGet(control_ + QStringLiteral("/blogprofile/index.php"), page))
        return false;
    blogIdText_ = ReadUid(page);
    return true;
}

// ------------------------------------------------------------------- login

void TVeySinaBlogClass::GetVerifyCodeURL(QString& url) {
    Caller().SetReferer(blog_ + QLatin1Char('/'));
    // The random number is joined to the fixed digits, so a draw of 57 makes the r value end in
    // 57. Two calls rarely share an address, which keeps a cached picture from standing in for a
    // new code.
    url = login_ + QStringLiteral("/cgi/pin.php?r=4889133%1&s=0").arg(RandomNumber(2000000000u));
}

bool TVeySinaBlogClass::PostLogin(const QString& body, QString& answer) {
    IJebHTTPCaller& caller = Caller();
    vey_site_pages::SetBrowserHeaders(
        caller, loginSecure_ + QStringLiteral("/signup/signin.php?entry=blog"), false,
        VeyBrowser::Accept);
    // Content type and agent are set after the shared headers, so these are the values left on the
    // caller when the form goes out.
    caller.SetContentType(kSinaForm);
    caller.AddCustomHeader(QStringLiteral("Origin: ") + loginSecure_);
    caller.SetUserAgent(VeyBrowser::UserAgent);
    QByteArray bytes;
    const bool ok =
        HttpPostText(loginSecure_ + QStringLiteral("/sso/login.php?client=ssologin.js(v1.4.2)"),
                     body, false, bytes);
    answer = TJebRegExpr::DecodeUnicodeEscapes(DecodeFromCodePage(bytes));
    return ok;
}

// Posts the sign-in form, goes through the picture code if the site asks for one, and then loads
// the blog's home page to see that there is a blog at all. True means a usable session. The
// refusals judged here are recorded with a code of their own, so callers just return on false.
bool TVeySinaBlogClass::Login(const TVeyCBACustomHostInfoRec& host) {
    // GetUsersBlogs needs homePage_ and the user id, which only the full way below fetches, so in
    // its mode a reusable session is not enough.
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) &&
        parseMode_ != kSinaBlogs)
        return true;
    // The name is URL-encoded before Base64, so letters outside ASCII go in as percent escapes.
    const QString su = Base64URLEncode(TJebLibUtils::URLEncode(host.UserName, true));
    QByteArray page;
    if (!HttpGetText(loginSecure_ + QStringLiteral("/signup/signin.php?entry=blog"), page))
        return false;
    QString answer;
    if (!PostLogin(SinaSignInForm(su, host.Password), answer))
        return false;

    // With retcode 4049 the site wants a picture code. Its callback page is fetched first, and
    // then the code is asked for.
    if (answer.contains(QLatin1String("\"retcode\":\"4049\""))) {
        if (!HttpGetText(login_ + QStringLiteral(
                                      "/crossdomain2.php?action=logincallback&retcode=4049&reason="
                                      "%D3%C9%D3%DA%C4%FA%B5%C7%C2%BC%D2%EC%B3%A3%A3%AC%C7%EB%CC%EE"
                                      "%D0%B4%D1%E9%D6%A4%C2%EB&callback=parent.sinaSSOController."
                                      "loginCallBack&setdomain=1"),
                         page))
            return false;
        // Asks again for as long as the answer speaks of the 验证码, that is, while the code is not
        // accepted. A stopped request, a cancel or any other answer ends the loop; the last answer
        // is then judged below like a first one.
        while (!verifyCodeAborted_) {
            TVeyVerifyCodeInfoRec info;
            info.VerifyKind = 1;
            if (!RequestVerifyCode(QString(), info) || IsCancelled())
                break;
            if (!PostLogin(SinaSignInForm(su, host.Password, info.VerifyCode), answer))
                return false;
            if (!answer.contains(QStringLiteral("验证码")))
                break;
        }
        // Leaving the loop by an abort must not run on into the checks of the old answer once a
        // failure has been recorded.
        if (!Succeeded())
            return false;
    }

    if (answer.contains(QLatin1String("\"retcode\":0"))) {
        // Replaces whatever id was there. NewPost and EditPost set blogIdText_ before signing in,
        // so after a full sign-in they work with the account's own id; GetCategories sets it
        // afterwards and works with the requested one.
        blogIdText_ =
            TextBetween(answer, QStringLiteral("\"uid\":\""), QStringLiteral("\""), false);
        if (!HttpGetText(blog_ + QStringLiteral("/u/%1").arg(blogIdText_), homePage_))
            return false;
        const QString home = RawToText(homePage_);
        // The sign-in can succeed for an account without a blog. The home page then points to the
        // not-opened page or back to a sign-in page, on the secure or the plain host, so three
        // marks are tested.
        if (home.contains(control_ + QStringLiteral("/myblog/htmlsource/blog_notopen.php?")) ||
            home.contains(loginSecure_ + QStringLiteral("/signup/signin.php")) ||
            home.contains(login_ + QStringLiteral("/signup/signin.php"))) {
            FailWith(CodeRefused, QStringLiteral("此博客还没有开通或已被关闭。"));
            return false;
        }
        SetLoginState(true, QString());
        return true;
    }
    // 5 and 101 are looked for both as numbers and as quoted texts. They mean a refused log-in and
    // get a code of their own; any other answer is reported as unexpected, with its full text as
    // the message.
    for (const char* refused :
         {"\"retcode\":5", "\"retcode\":\"5\"", "\"retcode\":101", "\"retcode\":\"101\""})
        if (answer.contains(QLatin1String(refused))) {
            FailWith(CodeLoginRefused, answer);
            return false;
        }
    FailWith(CodeUnexpected, answer);
    return false;
}

// -------------------------------------------------------------- operations

void TVeySinaBlogClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                      TVeyCBAGetUsersBlogsResultRec& result) {
    // Set before Login, which reads it to decide that a fresh sign-in is needed.
    parseMode_ = kSinaBlogs;
    if (!Login(host))
        return;
    // The id is sought in three places in turn: the log-in answer, the home page, and the page at
    // the address the user gave. The last one also replaces homePage_, so the name and address are
    // then parsed from that page.
    if (blogIdText_.isEmpty())
        blogIdText_ = ReadUid(homePage_);
    if (blogIdText_.isEmpty()) {
        if (!PageGet(host.BlogURL, homePage_))
            return;
        blogIdText_ = ReadUid(homePage_);
    }
    // Cleared because ReadTag takes a link only while blogHomeURL_ is empty; an address from an
    // earlier call would otherwise stay.
    blogName_.clear();
    blogHomeURL_.clear();
    parseState_ = kSinaNone;
    ParseHTMLRaw(homePage_);
    TVeyCBAGetUsersBlogsItemResultRec item;
    item.BlogId = blogIdText_;
    item.BlogName = blogName_;
    item.URL = blogHomeURL_;
    // The channels are offered as tags. The choice travels back in the keywords of a post, where
    // FindChannel picks it up.
    item.Tags = ChannelNames();
    result.Blogs = {item};
    (void)CheckBlogID(item.BlogId);
}

void TVeySinaBlogClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetCategoriesInfoRec& request,
                                      TVeyCBAGetCategoriesResultRec& result) {
    // Set ahead of Login so that a mode left by GetUsersBlogs does not force a new sign-in.
    parseMode_ = kSinaCategories;
    categories_ = {};
    if (Login(host)) {
        // Comes after Login, which may have put another id there. The id goes into each category's
        // address in ReadTag, so it must stand before the parse.
        blogIdText_ = request.BlogId;
        QByteArray page;
        if (EnsureUid() &&
            PageGet(control_ + QStringLiteral("/admin/article/article_add.php"), page)) {
            parseMode_ = kSinaCategories;
            parseState_ = kSinaNone;
            ParseHTMLRaw(page);
        }
    }
    // Also reached after a failure; the result is then the empty list set at the start.
    result = categories_;
}

void TVeySinaBlogClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetRecentPostsInfoRec& request,
                                       TVeyCBAGetRecentPostsResultRec& result) {
    // Gathers posts from three lists until enough are found: first the public list, page by page,
    // then one page each of the two owner lists. Each post gets the number of its list as
    // PostStatus. The list parse fills in link, status and id only, so title and text need
    // GetPost.
    Progress(0);
    posts_.clear();
    blogIdText_ = request.BlogId;
    // A negative count becomes 0, and with 0 none of the lists is read.
    const int32_t wanted = std::max(request.Count, 0);
    // Parses one list page into posts_. listCount_ starts anew for each page, while posts_ grows
    // across pages and lists. False means the page could not be fetched.
    const auto read = [this](const QString& url, uint8_t kind) {
        QByteArray page;
        if (!PageGet(url, page))
            return false;
        listKind_ = kind;
        listCount_ = 0;
        parseMode_ = kSinaList;
        parseState_ = kSinaNone;
        ParseHTMLRaw(page);
        return true;
    };
    if (Login(host) && EnsureUid()) {
        totalCount_ = 0;
        Progress(30);
        bool ok = true;
        for (int32_t p = 1; ok; ++p) {
            // ReadTag sets totalCount_ from the list's heading: 0 means not seen yet, -1 a heading
            // without a readable number. The loop ends when enough posts are there, when the whole
            // total is there, or at -1.
            if (posts_.size() >= wanted || (totalCount_ > 0 && posts_.size() == totalCount_) ||
                totalCount_ == -1)
                break;
            SetListHeaders();
            const qsizetype before = posts_.size();
            ok = read(blog_ + QStringLiteral("/s/articlelist_%1_0_%2.html").arg(blogIdText_).arg(p),
                      0);
            // Each page adds 5 to the bar after the 30 of the sign-in: page 1 gives 35, page 13
            // gives 95, and from page 14 on it stays at 99, as 100 is kept for the end.
            if (30 + 5 * p > progressValue_)
                Progress(std::min(30 + 5 * p, 99));
            // A page that adds nothing is past the end of the list. Without this stop, a list
            // whose heading was not found would be asked for page after page.
            if (ok && posts_.size() == before)
                break;
        }
        const QString owner =
            control_ +
            QStringLiteral("/blog_rebuild/blog/controllers/articlelist.php?uid=%1&status=")
                .arg(blogIdText_);
        if (ok && posts_.size() < wanted) {
            // The total of the public list must not count for the next one: ReadTag stops a parse
            // once listCount_ reaches totalCount_, so an old total could cut the new list short.
            totalCount_ = 0;
            ok = read(owner + QLatin1Char('5'), 2);
        }
        if (ok && posts_.size() < wanted) {
            totalCount_ = 0;
            (void)read(owner + QLatin1Char('3'), 1);
        }
    }
    // A page is taken in whole, so the last one read may bring more than was asked for.
    posts_ = posts_.mid(0, wanted);
    Progress(100);
    result.Posts = posts_;
}

void TVeySinaBlogClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAGetPostInfoRec& request,
                                TVeyCBAGetPostResultRec& result) {
    // Works on post_ because the parse callbacks fill it, and copies it out on each way out. After
    // a failure the result therefore holds whatever was known by then.
    post_ = {};
    post_.Post.PostStatus = request.PostStatus;
    if (!Login(host)) {
        result = post_;
        return;
    }
    post_.Post.PostId = request.PostId;
    post_.Post.Link = request.Permalink.isEmpty()
                          ? blog_ + QStringLiteral("/s/blog_%1.html").arg(request.PostId)
                          : request.Permalink;
    Caller().SetContentType(QStringLiteral("text/xml"));
    SetListHeaders();
    QByteArray page;
    const bool ok = HttpGetText(
        control_ + QStringLiteral("/admin/article/article_edit.php?blog_id=%1").arg(request.PostId),
        page);
    // Put back before the outcome is looked at, so a failed request does not leave text/xml on the
    // caller for later forms.
    Caller().SetContentType(kSinaForm);
    if (!ok) {
        result = post_;
        return;
    }
    // Left over from an earlier post, these would mislead ReadTag: a filled datePart_ keeps the
    // new date from being taken, and a set selectedSeen_ shuts out the category.
    datePart_.clear();
    selectedSeen_ = false;
    parseState_ = kSinaNone;
    if (RawToText(page).contains(blog_ + QStringLiteral("/main_v5/ria/error.html?ref="))) {
        // Not the owner's edit page: the public page of the post.
        parseMode_ = kSinaPublicPost;
        if (HttpGetText(post_.Post.Link, page)) {
            ParseHTMLRaw(page);
            // The parse has filled title, date, tags and category; the body is cut from the page
            // text, so that its markup is kept.
            QString content = VeyMarkupBetween(
                RawToText(page), QStringLiteral("<div[^>]*class=\"articalcontent  \"[^>]*>"),
                QStringLiteral("<div[^>]*class=\"shareup\""));
            // Drops the last 16 characters before the shareup block. The limit covers short texts:
            // a content of 10 characters becomes empty.
            content.chop(std::min<qsizetype>(16, content.size()));
            post_.Post.Content = TJebLibUtils::HTMLDecode(content);
        }
    } else {
        parseMode_ = kSinaEditPage;
        ParseHTMLRaw(page);
        // A textarea holds its HTML in escaped form, so decoding gives back the markup of the
        // post.
        post_.Post.Content = TJebLibUtils::HTMLDecode(VeyMarkupBetween(
            RawToText(page), QStringLiteral("<textarea[^>]*name=\"blog_body\"[^>]*>"),
            QStringLiteral("</textarea>")));
    }
    result = post_;
}

void TVeySinaBlogClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBANewPostInfoRec& request,
                                TVeyCBANewPostResultRec& result) {
    blogIdText_ = request.BlogId;
    TVeyCBAPostInfoRec post = request.Post;
    QString channel, channelName;
    // Looks at the keywords as they came in, before EnsureNewCategory gets hold of post.
    FindChannel(post.Keywords, channel, channelName);
    // The texts as they go: the tags without the channel, before a new category.
    const TVeyCBAPostInfoRec texts = post;
    // The time step changes date to the moment the post will really carry. It is reported at once,
    // so DatePublished is set even if the post fails later.
    TDateTime date = post.DateCreated;
    const QString time = TodayTimeText(date);
    result.DatePublished = date;
    if (!Login(host))
        return;
    // EnsureNewCategory runs first because it can fill in FirstCategoryId, which is tested only
    // after it. If it gives false or there is still no id, the post goes out under 00, the value
    // GetCategories leaves out of its list.
    const QString category =
        EnsureNewCategory(post, result.Categories) && !post.FirstCategoryId.isEmpty()
            ? post.FirstCategoryId
            : QStringLiteral("00");
    // The token belongs to one form page. Cleared first, a page without one sends an empty field
    // and not the token of an earlier post.
    vtoken_.clear();
    Caller().SetReferer(QString());
    Caller().SetContentType(QString());
    SetListHeaders();
    const QString form = control_ + QStringLiteral("/admin/article/article_add.php");
    QByteArray page;
    if (!PageGet(form, page))
        return;
    // This parse reads nothing but vtoken_. It has to run before the form is built, since
    // SinaArticleForm takes the token by value into the text.
    parseMode_ = kSinaNewForm;
    ParseHTMLRaw(page);

    const QString text = SinaArticleForm(QString(), vtoken_, texts, DateText(date), time, category,
                                         category == QLatin1String("0"), channel)
                             .Encoded();
    Caller().SetContentType(kSinaForm);
    Caller().SetReferer(form);
    // Half a second between loading the form and sending it. A false return means the wait was
    // broken off, and nothing has been posted yet.
    if (!Sleep(500)) {
        SetAbortedStatus();
        return;
    }
    QString target = control_ + QStringLiteral("/admin/article/article_post.php");
    // Any status but 0, a plain public post, goes through act=3.
    if (request.PostStatus != 0)
        target += QStringLiteral("?act=3");
    QByteArray answer;
    if (!HttpPostText(target, text, false, answer))
        return;
    const QString answerText = RawToText(answer);
    if (!CheckPostAnswer(answerText))
        return;
    // Only an id of exactly 16 characters counts as a post made. Anything else is reported with
    // the full answer, and PostId stays empty so that no wrong id is kept.
    const QString id =
        TextBetween(answerText, QStringLiteral("\"data\":\""), QStringLiteral("\""), false);
    if (id.size() != 16) {
        result.PostId.clear();
        FailWith(CodeUnexpected, answerText);
        return;
    }
    result.PostId = id;
    // A draft has no public page, so its link is the edit page. EditPost later knows a draft by
    // that address.
    result.Permalink =
        request.PostStatus == 1
            ? control_ + QStringLiteral("/admin/article/article_edit.php?blog_id=%1").arg(id)
            : blog_ + QStringLiteral("/s/blog_%1.html").arg(id);
}

void TVeySinaBlogClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAEditPostInfoRec& request,
                                 TVeyCBAEditPostResultRec& result) {
    const QString editPage = QStringLiteral("/admin/article/article_edit.php");
    // Status 1 is a draft. A link to the edit page shows that the post still is one and may be
    // saved as such again; a published post is turned down here before any request is made.
    if (request.PostStatus == 1 && !request.Post.Link.contains(editPage)) {
        FailWith(CodeRefused, QStringLiteral("新浪博客不能编辑成草稿！"));
        return;
    }
    result.Done = false;
    blogIdText_ = request.BlogId;
    if (!Login(host))
        return;
    vtoken_.clear();
    Caller().SetReferer(host.BlogURL);
    SetListHeaders();
    const QString form = control_ + editPage + QStringLiteral("?blog_id=") + request.PostId;
    QByteArray page;
    if (!PageGet(form, page))
        return;
    // The edit page serves twice: the parse takes the token from it, and the text searches below
    // take the date and time the post has now.
    parseMode_ = kSinaEditForm;
    ParseHTMLRaw(page);

    TVeyCBAPostInfoRec post = request.Post;
    QString channel, channelName;
    FindChannel(post.Keywords, channel, channelName);
    // The texts as they go: the tags without the channel, before a new category.
    const TVeyCBAPostInfoRec texts = post;
    const QString pageText = RawToText(page);
    const QString pageDate = TextBetween(pageText, QStringLiteral("id=\"date_pub\" value=\""),
                                         QStringLiteral("\""), false);
    // The whole time element is cut out first and its value is read from that piece. A direct
    // search for value= could pick up the value of a later input.
    const QString timeElement = TextBetween(
        pageText, QStringLiteral("id=\"articleTime\" name=\"time\""), QStringLiteral("/>"), false);
    const QString pageTime =
        TextBetween(timeElement, QStringLiteral("value=\""), QStringLiteral("\""), false);
    // Without a date from the caller, the post keeps the time on the page, so an edit of the text
    // alone does not move it.
    TDateTime date = post.DateCreated;
    const QString time = PageTimeText(pageDate, pageTime, date);
    result.DatePublished = date;
    const QString category =
        EnsureNewCategory(post, result.Categories) && !post.FirstCategoryId.isEmpty()
            ? post.FirstCategoryId
            : QStringLiteral("0");

    const QString text = SinaArticleForm(request.PostId, vtoken_, texts, DateText(date), time,
                                         category, false, channel)
                             .Encoded();
    Caller().SetReferer(form);
    Caller().SetCacheControl(QStringLiteral("no-cache"));
    Caller().SetContentType(kSinaForm);
    QString target = control_ + QStringLiteral("/admin/article/article_edit_post.php");
    if (request.PostStatus == 1)
        target += QStringLiteral("?act=3");
    QByteArray answer;
    if (!HttpPostText(target, text, false, answer))
        return;
    const QString answerText = RawToText(answer);
    // An accepted edit names the post id in its answer. 02001 and 04001 are the numbers of the
    // table's refusals for a missing text and a time in the future, and they count as a refusal
    // even when the id is there too.
    if (!answerText.contains(request.PostId) || answerText.contains(QLatin1String("02001")) ||
        answerText.contains(QLatin1String("04001"))) {
        // Not taken: say why rather than leave a success behind.
        if (CheckPostAnswer(answerText))
            FailWith(CodeUnexpected, answerText);
        return;
    }
    result.Done = true;
    result.PostId = request.PostId;
    result.Permalink = request.Post.Link;
    if (request.PostStatus == 0 && !request.Post.Link.contains(editPage))
        result.Permalink = blog_ + QStringLiteral("/s/blog_%1.html").arg(request.PostId);
}

bool TVeySinaBlogClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBADeletePostInfoRec& request) {
    if (!SignInTo(host, request.BlogId))
        return false;
    if (!EnsureUid())
        return false;
    // The page of the post is loaded first and then named as the referer, as if the deletion had
    // been started from it.
    const QString postPage = blog_ + QStringLiteral("/s/blog_%1.html").arg(request.PostId);
    QByteArray page;
    if (!PageGet(postPage, page))
        return false;
    SetListHeaders();
    Caller().SetReferer(postPage);
    // The first arg call fills %1 and %2 together and the second fills %3, the lowest mark still
    // open.
    const QString target =
        control_ + QStringLiteral(
                       "/admin/article/article_del_recycle.php?blog_id[]=%1&uid=%2"
                       "&varname=requestId_%3")
                       .arg(request.PostId, blogIdText_)
                       .arg(RandomNumber(99999999u));
    QByteArray answer;
    if (!HttpGetText(target, answer))
        return false;
    // The same address is asked for twice. The first answer has to carry 00006; the second has to
    // carry 00012, the number the message table gives to a repeated operation, which shows that
    // the first request took effect.
    if (RawToText(answer).contains(QLatin1String("00006")) && HttpGetText(target, answer) &&
        RawToText(answer).contains(QLatin1String("00012")))
        return true;
    // Reports the last answer read, but only if no request has recorded a failure of its own,
    // which would say more.
    if (Succeeded())
        FailWith(CodeUnexpected, RawToText(answer));
    return false;
}

void TVeySinaBlogClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBANewMediaObjectInfoRec& request,
                                       TVeyCBANewMediaObjectResultRec& result) {
    // Size and type are checked before signing in, so a picture that cannot be taken costs no
    // request. The upload then needs two texts from the site, pic_encrypt from the image page and
    // a ticket from the log-in host, and both go into the upload address.
    const TVeyCBAMediaRec& media = request.Media;
    if (FileSizeAtLeast(media.LocalFile, kSinaMaxPicture)) {
        FailWith(CodeRefused, QStringLiteral("图片文件大小超过5M"));
        return;
    }
    if (!QStringList{QStringLiteral("image/jpeg"), QStringLiteral("image/pjpeg"),
                     QStringLiteral("image/png"), QStringLiteral("image/gif")}
             .contains(media.MimeType)) {
        FailWith(CodePictureType, QStringLiteral("图片格式必须为jpg、gif、png"));
        return;
    }
    if (!Login(host))
        return;
    Caller().SetReferer(control_ + QStringLiteral("/admin/article/article_add.php"));
    const QString imagePage = control_ + QStringLiteral("/admin/ria/article_addM_image.php");
    QByteArray page;
    if (!PageGet(imagePage, page))
        return;
    // Read out now, because page is used again for the ticket.
    const QString encrypt =
        TextBetweenRaw(page, QStringLiteral("$pic_encrypt:\""), QStringLiteral("\""), false);
    Caller().SetReferer(imagePage);
    SetListHeaders();
    if (!HttpGetText(login_ + QStringLiteral("/sso/getst.php?entry=blog&service=tupian&cnt=20"
                                             "&varname=requestId_%1")
                                  .arg(RandomNumber(70562606u)),
                     page))
        return;
    const QString ticket =
        TextBetweenRaw(page, QStringLiteral("\"ticket\":[\""), QStringLiteral("\""), false);

    // Declared before body, so it is destroyed after it and stays open for as long as the form may
    // read from it.
    QFile file(media.LocalFile);
    if (!file.open(QIODevice::ReadOnly)) {
        SetFailure(11, QStringLiteral("EJebStreamError"),
                   QStringLiteral("The picture %1 cannot be read").arg(media.LocalFile));
        return;
    }
    TJebMultiPartFormDataStream body;
    body.AddFormField(QStringLiteral("Filename"), media.FileName);
    vey_site_pages::AddFlashPicture(body, QStringLiteral("pic1"), media.FileName, file);
    IJebHTTPCaller& caller = Caller();
    vey_site_pages::SetFlashUploadHeaders(caller, body.ContentType());
    caller.SetReferer(QString());
    QByteArray answer;
    const bool posted = HttpPostStream(
        upload_ + QStringLiteral("/interface/pic_upload.php?app=blog&s=json&pic_encrypt=%1&date=%2"
                                 "&mime=%3&ticket=%4")
                      .arg(encrypt)
                      .arg(RandomNumber(999999u))
                      .arg(media.MimeType, ticket),
        body, false, answer);
    // The upload needed the multipart type with its boundary. The form type is put back before the
    // outcome is tested, so a failed upload does not spoil later posts.
    caller.SetContentType(kSinaForm);
    if (!posted)
        return;
    const QString pid =
        TextBetweenRaw(answer, QStringLiteral("\"pid\":\""), QStringLiteral("\""), false);
    // Without a pid there is no picture. A20001 is the site's refusal for size or type and gets a
    // plain message; anything else is passed on as it came.
    if (pid.isEmpty()) {
        if (answer.contains("\"code\":\"A20001\""))
            FailWith(CodeRefused, QStringLiteral("选择的文件大小不超过5M，支持jpg、gif、png"));
        else
            FailWith(CodeUnexpected, QString::fromUtf8(answer));
        return;
    }
    // The picture's final address is wanted, not its data, so redirects are not followed during
    // this one request. lastURL_ is cleared to keep an address from an earlier request out of the
    // result.
    caller.SetHandleRedirects(false);
    lastURL_.clear();
    (void)HttpGetText(picture_ + QStringLiteral("/orignal/%1").arg(pid), page);
    caller.SetHandleRedirects(true);
    if (IsCancelled())
        return;
    // The upload itself has succeeded, so a failure of the address request is wiped out here. The
    // cancel test has to come before this, or a cancel would be wiped out with it.
    SetStatusNow(TVeyExecutionStatusRec{});
    // With no address found, one is put together on a numbered picture host: a draw of 7 turns %1
    // into 7. The path holds the same pid in both cases.
    result.URL = !lastURL_.isEmpty()
                     ? lastURL_
                     : numbered_.arg(RandomNumber(16)) + QStringLiteral("/orignal/%1").arg(pid);
}

bool TVeySinaBlogClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                      TVeyCBAGetCategoriesItemResultArray& items) {
    // Handles the first entry of details and no more. It signs in itself only while inNewCategory_
    // is set; otherwise it relies on the session its caller has.
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const QString name = details.first().Name;
    QByteArray page;
    if (!HttpGetText(category_ + QStringLiteral("/acate?jv=x&%1").arg(blogIdText_), page))
        return false;
    const QString listURL = blog_ + QStringLiteral("/s/articlelist_%1_%2_1.html");
    if (!page.contains("var x={c:{\"cates\":[")) {
        FailWith(CodeCategoryFailed, TJebLibUtils::RawToString(page));
        return false;
    }
    // Names are unescaped so that they can be compared with the wanted one as plain text.
    QString list = TJebRegExpr::DecodeUnicodeEscapes(
        TextBetweenRaw(page, QStringLiteral("{\"cates\":["), QStringLiteral("]}"), false));
    QStringList ids, names;
    // Each step cuts off what it has read and leaves the rest in list, so id and name stay paired
    // and the loop ends when no id is left.
    while (list.contains(QLatin1String("\"id\":"))) {
        const QString id = TJebLibUtils::GetBetweenAndRest(list, QStringLiteral("\"id\":"),
                                                           QStringLiteral(","), list, false);
        const QString existing = TJebLibUtils::GetBetweenAndRest(
            list, QStringLiteral("\"name\":\""), QStringLiteral("\""), list, false);
        // A category of that name exists already: its id is returned and nothing is saved, so
        // asking twice does not make a second one.
        if (existing == name) {
            TVeyCBAGetCategoriesItemResultRec item;
            item.Name = name;
            item.CategoryId = id;
            item.URL = listURL.arg(blogIdText_, id);
            items.append(item);
            return true;
        }
        ids << id;
        names << URLEncodeText(existing, true);
    }
    // The site is sent the whole list, with the new name last under the id -1. With 5 and 8
    // present, number becomes 5%7C8%7C-1, and typename holds the three names in the same order.
    // Both lists must keep the same length.
    ids << QStringLiteral("-1");
    names << URLEncodeText(name, true);
    IJebHTTPCaller& caller = Caller();
    vey_site_pages::SetBrowserHeaders(caller, blogURLText_, false, VeyBrowser::Accept);
    caller.SetContentType(kSinaForm);
    caller.SetUserAgent(VeyBrowser::UserAgent);
    QByteArray answer;
    // The form is raw, so the separator is written as %7C and the names were URL-encoded when they
    // were collected.
    if (!HttpPostText(control_ + QStringLiteral("/admin/article/article_class_save2.php?uid=%1"
                                                "&r=%2&domain=1")
                                     .arg(blogIdText_, RandomFloatText()),
                      TJebFormBody(65001, TJebFormEscape::Raw)
                          .Add("typename", names.join(QStringLiteral("%7C")))
                          .Add("number", ids.join(QStringLiteral("%7C")))
                          .Encoded(),
                      false, answer))
        return false;
    const QString answerText = RawToText(answer);
    const QString escaped = TJebLibUtils::EscapeNonAsciiFmt(name, QStringLiteral("\\u%s"), true);
    if (!answerText.contains(escaped) || !answerText.contains(QLatin1String("code: \"A00006\""))) {
        FailWith(CodeCategoryFailed, answerText);
        return false;
    }
    const QString id = TextBetween(
        answerText, QStringLiteral("{\"label\":\"") + escaped + QStringLiteral("\",\"value\":"),
        QStringLiteral("}"), false);
    if (id.isEmpty()) {
        FailWith(CodeCategoryFailed, answerText);
        return false;
    }
    TVeyCBAGetCategoriesItemResultRec item;
    item.Name = name;
    item.CategoryId = id;
    item.URL = listURL.arg(blogIdText_, id);
    items.append(item);
    return true;
}

// ----------------------------------------------------------------- parsing

void TVeySinaBlogClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                  QString& attrValue, bool& wantText, bool&, bool& wantRaw) {
    // A tag arrives one attribute per call. tag_ collects them, so that ReadTag can judge an
    // attribute together with those before it. Names go on in lower case, the value as written,
    // because links and ids must keep their case.
    tag_->Add(tagName, position, attrName, attrValue);
    ReadTag(tagName.toLower(), attrName.toLower(), attrValue, wantText, wantRaw);
}

void TVeySinaBlogClass::ReadTag(const QString& tag, const QString& attr, const QString& value,
                                bool& wantText, bool& wantRaw) {
    // For class and id tests only; whatever is stored comes from value.
    const QString lower = value.toLower();
    QString found;
    switch (parseMode_) {
        case kSinaBlogs:
            // The title block opens the state, the first link in it gives the address, and the
            // span asks for its text. DoHTMLText takes the name and closes the state again.
            if (tag == QLatin1String("div") && attr == QLatin1String("id") &&
                (lower == QLatin1String("blogname") || lower == QLatin1String("blogtitle")))
                parseState_ = kSinaBlock;
            else if (parseState_ == kSinaBlock && tag == QLatin1String("a") &&
                     attr == QLatin1String("href") && blogHomeURL_.isEmpty())
                blogHomeURL_ = value;
            else if (parseState_ == kSinaBlock && tag == QLatin1String("span") &&
                     attr == QLatin1String("id"))
                wantText = true;
            return;
        case kSinaCategories:
            // Judged anew at each attribute of the select, from the name collected so far, so
            // other attributes may stand before or after it. Any other select closes the state.
            if (tag == QLatin1String("select"))
                parseState_ =
                    tag_->Attributes.value(QStringLiteral("name")) == QLatin1String("blog_class")
                        ? kSinaSelect
                        : kSinaNone;
            else if (parseState_ == kSinaSelect && tag == QLatin1String("option") &&
                     attr == QLatin1String("value") && value != QLatin1String("00")) {
                // The entry is appended here without a name; the text that follows the option is
                // written to the last entry by DoHTMLText.
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId = value;
                item.URL =
                    blog_ + QStringLiteral("/s/articlelist_%1_%2_1.html").arg(blogIdText_, value);
                categories_.Categories.append(item);
                wantText = true;
            }
            return;
        case kSinaList:
            if (tag == QLatin1String("span") && attr == QLatin1String("comp_title") &&
                (value.contains(QStringLiteral("全部博文")) ||
                 value.contains(QStringLiteral("私密博文")) ||
                 value.contains(QStringLiteral("草稿箱")))) {
                // The total stands in brackets in the title: 全部博文(123) gives 123. Without a number
                // it becomes -1, which ends the page loop in GetRecentPosts.
                bool ok = false;
                const int32_t total =
                    TextBetween(value, QStringLiteral("("), QStringLiteral(")"), false).toInt(&ok);
                totalCount_ = ok ? total : -1;
            } else if (tag == QLatin1String("div") && attr == QLatin1String("class") &&
                       lower == QLatin1String("articlelist")) {
                parseState_ = kSinaBlock;
            } else if (parseState_ == kSinaBlock && tag == QLatin1String("a") &&
                       attr == QLatin1String("href")) {
                TVeyCBAPostInfoRec post;
                post.Link = value;
                post.PostStatus = listKind_;
                const QString editPage =
                    control_ + QStringLiteral("/admin/article/article_edit.php?blog_id=");
                // Two kinds of link lead to a post. The public one has the id between s/blog_ and
                // .html; the edit link counts only in list 1 and has it after blog_id=, which is 8
                // characters long. Other links in the list are passed over.
                if (value.contains(blog_ + QStringLiteral("/s/blog_"))) {
                    post.PostId = TextBetween(value, QStringLiteral("s/blog_"),
                                              QStringLiteral(".html"), false);
                } else if (listKind_ == 1 && value.contains(editPage)) {
                    post.PostId = value.mid(value.indexOf(QLatin1String("blog_id=")) + 8);
                    // Several edit links in a row can belong to one post, and only the first makes
                    // an entry.
                    if (!posts_.isEmpty() && posts_.last().PostId == post.PostId)
                        return;
                } else {
                    return;
                }
                posts_.append(post);
                ++listCount_;
                // What follows the last post is not read, so links further down cannot be taken
                // for posts.
                if (totalCount_ > 0 && listCount_ >= totalCount_)
                    StopParsing();
            }
            return;
        case kSinaNewForm:
        case kSinaEditForm:
            if (tag == QLatin1String("input") &&
                tag_->Completes(attr, "name", "vtoken", "value", found))
                vtoken_ = found;
            return;
        case kSinaPublicPost:
            if (tag == QLatin1String("h2") && attr == QLatin1String("class") &&
                lower == QLatin1String("titname sg_txta"))
                wantText = true;
            else if (tag == QLatin1String("span") && attr == QLatin1String("class") &&
                     lower == QLatin1String("time sg_txtc"))
                wantText = true;
            else if (tag == QLatin1String("td") && attr == QLatin1String("class") &&
                     lower == QLatin1String("blog_tag"))
                parseState_ = kSinaTags;
            else if (tag == QLatin1String("td") && attr == QLatin1String("class") &&
                     lower == QLatin1String("blog_class"))
                parseState_ = kSinaClass;
            else if (parseState_ == kSinaTags && tag == QLatin1String("a") &&
                     attr == QLatin1String("href") &&
                     value.contains(QLatin1String("ts=bpost&stype=tag")))
                wantText = true;
            else if (parseState_ == kSinaClass && tag == QLatin1String("a") &&
                     attr == QLatin1String("href") &&
                     value.contains(blog_ + QStringLiteral("/s/articlelist_"))) {
                // The category is the second number of the list address: articlelist_123_4_1.html
                // leaves 123_4_1.html after the 12 characters of the mark, and its section 1 is 4.
                post_.Post.FirstCategoryId =
                    value.mid(value.indexOf(QLatin1String("articlelist_")) + 12)
                        .section(QLatin1Char('_'), 1, 1);
                wantText = true;
            } else if (tag == QLatin1String("div") && attr == QLatin1String("class") &&
                       lower == QLatin1String("articalcontent  ")) {
                // The class has two blanks at its end, here as in the pattern of GetPost; without
                // them the comparison fails.
                wantRaw = true;
                parseState_ = kSinaBody;
            } else if (tag == QLatin1String("div") && attr == QLatin1String("class") &&
                       lower == QLatin1String("shareup")) {
                wantRaw = false;
                parseState_ = kSinaNone;
            }
            return;
        case kSinaEditPage:
            if (tag == QLatin1String("input")) {
                // The date and the time sit in two inputs. The date waits in datePart_ until the
                // time arrives, so the date has to come first; a time alone would make
                // ParseSinaDate return the current time.
                if (datePart_.isEmpty() && tag_->Completes(attr, "id", "date_pub", "value", found))
                    datePart_ = found;
                else if (tag_->Completes(attr, "id", "articletime", "value", found))
                    post_.Post.DateCreated = ParseSinaDate(datePart_ + QLatin1Char(' ') + found);
                else if (tag_->Completes(attr, "id", "articletitle", "value", found))
                    post_.Post.Title = found.trimmed();
                else if (tag_->Completes(attr, "id", "articletaginput", "value", found))
                    post_.Post.Keywords =
                        QString(found).replace(QLatin1Char(' '), QLatin1Char(','));
            } else if (tag == QLatin1String("textarea") && attr == QLatin1String("name") &&
                       value == QLatin1String("blog_body")) {
                wantRaw = true;
                parseState_ = kSinaBody;
            } else if (parseState_ == kSinaBody &&
                       ((tag == QLatin1String("div") && attr == QLatin1String("class") &&
                         lower == QLatin1String("fwrap")) ||
                        (tag == QLatin1String("div") && attr == QLatin1String("id") &&
                         (lower == QLatin1String("sinaeditor_iframe") ||
                          lower == QLatin1String("fwrap"))) ||
                        tag == QLatin1String("ul"))) {
                wantRaw = false;
                parseState_ = kSinaNone;
            } else if (tag == QLatin1String("select") && attr == QLatin1String("name") &&
                       value == QLatin1String("blog_class")) {
                parseState_ = kSinaSelect;
                selectedSeen_ = false;
            } else if (parseState_ == kSinaSelect && tag == QLatin1String("option")) {
                // Each option's value is kept until one with selected is met, and later ones are
                // ignored. With options 3, 5 (selected) and 7, the id goes from 3 to 5 and stays.
                // This needs value to stand before selected within the option.
                if (attr == QLatin1String("value") && value != QLatin1String("00") &&
                    !selectedSeen_)
                    post_.Post.FirstCategoryId = value;
                else if (attr == QLatin1String("selected") && !selectedSeen_) {
                    selectedSeen_ = true;
                    wantText = true;
                }
            }
            return;
        default:
            return;
    }
}

void TVeySinaBlogClass::DoHTMLText(const QString& tagName, const QString&, const QString&,
                                   QString& text) {
    const QString tag = tagName.toLower();
    switch (parseMode_) {
        case kSinaBlogs:
            if (tag == QLatin1String("span") && parseState_ == kSinaBlock) {
                // The blank comes as the entity or as the character 0xA0; both become a plain
                // space, so names compare as typed.
                blogName_ = TJebLibUtils::HTMLDecode(
                    QString(text)
                        .replace(QLatin1String("&nbsp;"), QLatin1String(" "))
                        .replace(QChar(0xA0), QLatin1Char(' ')));
                parseState_ = kSinaNone;
            }
            return;
        case kSinaCategories:
            // The text belongs to the entry ReadTag has just appended. The test for an empty list
            // guards last(), which must not be called without an entry.
            if (tag == QLatin1String("option") && !categories_.Categories.isEmpty())
                categories_.Categories.last().Name =
                    QString(text).replace(QLatin1String("&amp;"), QLatin1String("&"));
            return;
        case kSinaPublicPost:
            if (tag == QLatin1String("h2"))
                post_.Post.Title = TJebLibUtils::HTMLDecode(
                                       QString(text)
                                           .replace(QLatin1String("&nbsp;"), QLatin1String(" "))
                                           .replace(QChar(0xA0), QLatin1Char(' ')))
                                       .trimmed();
            else if (tag == QLatin1String("span"))
                post_.Post.DateCreated = ParseSinaDate(
                    TextBetween(text, QStringLiteral("("), QStringLiteral(")"), false));
            else if (tag == QLatin1String("a") && parseState_ == kSinaTags)
                post_.Post.Keywords += text;
            else if (tag == QLatin1String("a") && parseState_ == kSinaClass) {
                // The first category link settles it; closing the state keeps later links from
                // replacing the name.
                post_.Post.FirstCategory = text;
                parseState_ = kSinaNone;
            }
            return;
        case kSinaEditPage:
            // ReadTag asks only for the text of the selected option, so this is the name that goes
            // with FirstCategoryId.
            if (tag == QLatin1String("option") && parseState_ == kSinaSelect) {
                post_.Post.FirstCategory = text;
                parseState_ = kSinaNone;
            }
            return;
        default:
            return;
    }
}

constexpr int32_t kSinaBlogHostIds[] = {3001};
// The defaults behind the roles the constructor reads. They end without a slash, because each path
// added to them begins with one. The numbered host keeps its %1, which NewMediaObject fills in.
constexpr TProviderHostDefault kSinaBlogHosts[] = {
    {VeyProviderRole::SinaLogin, "http://login.sina.com.cn"},
    {VeyProviderRole::SinaLoginSecure, "https://login.sina.com.cn"},
    {VeyProviderRole::SinaBlog, "http://blog.sina.com.cn"},
    {VeyProviderRole::SinaControl, "http://control.blog.sina.com.cn"},
    {VeyProviderRole::SinaCategory, "http://blogcnf.sinajs.cn"},
    {VeyProviderRole::SinaUpload, "http://upload.photo.sina.com.cn"},
    {VeyProviderRole::SinaPicture, "http://static.photo.sina.com.cn"},
    {VeyProviderRole::SinaNumberedPicture, "http://s%1.sinaimg.cn"},
};

// Ties the class to its host id and default hosts; both arrays are constants of this file and have
// to stand before this line.
VEY_SITE_PROVIDER(TVeySinaBlogClass, .HostIds = kSinaBlogHostIds, .Hosts = kSinaBlogHosts);

#include "JebBlog163Class.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebRegExpr.h"
#include "VeyHosts163BlogBusSohu.h"
#include "VeyProviderHosts.h"
#include "VeySiteRegistration.h"

#include <QUrl>

#include <algorithm>

namespace {

const QString k163Form = QStringLiteral("application/x-www-form-urlencoded");
const QString k163AskCode = QStringLiteral("{r:-3,id:'',sfx:'/'}");
const QString k163Default = QStringLiteral("默认分类");
const QString k163Static = QStringLiteral("blog/static/");
constexpr int32_t k163Slice = 100;

QString L163(const char* text) {
    return QString::fromLatin1(text);
}

bool Is163(const QString& text, const char* name) {
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A field value of the edit form: "name" value="...".
QString FormValue163(const QString& form, const QString& field) {
    return TJebLibUtils::GetBetween(form, QLatin1Char('"') + field + QStringLiteral("\" value=\""),
                                    QStringLiteral("\""), true);
}

// The body with its continuation once: callers give the body whole or only
// its first part.
QString Body163(const TVeyCBAPostInfoRec& post) {
    if (post.MoreText.isEmpty() || post.Content.contains(post.MoreText))
        return post.Content;
    return post.Content + post.MoreText;
}

// A call through the site's script bridge: one script, one method, typed
// parameters, all sent as written.
QString Dwr163Call(const QString& session, const char* script, const char* method,
                   const QStringList& params, const QString& batchId) {
    TJebFormBody call(65001, TJebFormEscape::Raw);
    call.Add("callCount", "1")
        .Add("scriptSessionId", QStringLiteral("${scriptSessionId}") + session)
        .Add("c0-scriptName", QLatin1String(script))
        .Add("c0-methodName", QLatin1String(method))
        .Add("c0-id", "0");
    for (qsizetype i = 0; i < params.size(); ++i)
        call.Add(QStringLiteral("c0-param%1").arg(i), params.at(i));
    return call.Add("batchId", batchId).Encoded();
}

// What an edited post had; all empty for a new one.
struct T163Original {
    QString Bid, ClassId, State, Title, Photos;
};

// The editor's form of a post, but for what follows the content.
TJebFormBody Form163(const TVeyCBAPostInfoRec& post, const QString& visibility,
                     const T163Original& original, const QString& count, const QString& token) {
    constexpr TJebFormEscape site = TJebFormEscape::Raw;
    TJebFormBody form;
    form.Add("cls", post.FirstCategoryId, site)
        .Add("allowview", visibility, site)
        .Add("tag", post.Keywords)
        .Add("refurl", QString())
        .Add("abstract", post.Excerpt)
        .Add("bid", original.Bid, site)
        .Add("origClassId", original.ClassId, site)
        .Add("origPublishState", original.State, site)
        .Add("oldtitle", original.Title)
        .Add("embedPhotoIds", original.Photos, site)
        .Add("todayPublishedCount", count, site)
        .Add("NETEASE_BLOG_TOKEN_EDITBLOG", token, site)
        .Add("title", TJebLibUtils::HTMLDecode(post.Title))
        .Add("HEContent", Body163(post));
    return form;
}

}  // namespace

TJebBlog163Class::TJebBlog163Class() {
    providerId_ = Id;
    blogHost_ = ProviderHost(VeyRole163::Blog);
    accountHost_ = ProviderHost(VeyRole163::Account);
    apiHost_ = ProviderHost(VeyRole163::Api);
}

// ----------------------------------------------------------------- helpers

uint8_t TJebBlog163Class::SetAccountKind(QString& userName, int32_t blogType) const {
    const QString lower = userName.toLower();
    // The service right after "@"; yeah goes before 188.
    static const struct {
        const char* Mark;
        uint8_t Kind;
    } marks[] = {{"@163", Kind163},   {"@126", Kind126}, {"@popo", KindPopo},
                 {"@yeah", KindYeah}, {"@188", Kind188}, {"@vip", KindVip}};
    for (const auto& mark : marks)
        if (lower.contains(QLatin1String(mark.Mark)))
            return mark.Kind;
    const QString name = userName.section(QLatin1Char('@'), 0, 0);
    const char* role = VeyRole163::Domain163;
    uint8_t kind = Kind163;
    switch (blogType) {
        case 3014:
            role = VeyRole163::Domain126;
            kind = Kind126;
            break;
        case 3016:
            role = VeyRole163::DomainYeah;
            kind = KindYeah;
            break;
        case 3017:
            role = VeyRole163::DomainPopo;
            kind = KindPopo;
            break;
        default:
            break;
    }
    userName = name + QLatin1Char('@') + ProviderHost(role);
    return kind;
}

QString TJebBlog163Class::LoginPassword(const QString& password, uint8_t kind) {
    switch (kind) {
        case Kind163:
            return TJebLibUtils::URLEncode(password, true);
        case KindPopo:
        case KindVip:
            return TextMD5(password).toLower();
        default:
            // Sent as the bytes the form always carried, but encoded, so that
            // "&", "+" or "%" reach the site as typed.
            return TJebLibUtils::URLEncode(password, false);
    }
}

bool TJebBlog163Class::NeedsVerifyCode(const QString& answer) {
    return answer.contains(k163AskCode);
}

QString TJebBlog163Class::WithSlash(const QString& address) {
    if (address.isEmpty() || address.endsWith(QLatin1Char('/')))
        return address;
    return address + QLatin1Char('/');
}

QString TJebBlog163Class::UnixMsText(TDateTime date) {
    return DateTimeToUnixMsText(DateOrNow(date));
}

TDateTime TJebBlog163Class::ParseDateTime(const QString& text) {
    QString rest = text.trimmed();
    const auto take = [&rest](QChar separator, bool& ok) {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0) {
            ok = false;
            return 0;
        }
        const int value = rest.left(at).trimmed().toInt(&ok);
        rest = rest.mid(at + 1);
        return value;
    };
    bool y = false, mo = false, d = false, h = false, mi = false, s = false;
    const int year = take(QLatin1Char('-'), y);
    const int month = take(QLatin1Char('-'), mo);
    const int day = take(QLatin1Char(' '), d);
    const int hour = take(QLatin1Char(':'), h);
    const int minute = take(QLatin1Char(':'), mi);
    const int second = rest.trimmed().toInt(&s);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (y && mo && d && h && mi && s && date.isValid() && time.isValid())
        return DateTimeFromQDateTime(QDateTime(date, time));
    return NowValue();
}

QString TJebBlog163Class::JSUnescape(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    out.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    out.remove(QStringLiteral("\\r\\n"));
    return TJebRegExpr::DecodeUnicodeEscapes(out);
}

QString TJebBlog163Class::RemoveBlanks(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char(' '));
    out.remove(QLatin1Char('\n'));
    out.remove(QLatin1Char('\t'));
    return out;
}

void TJebBlog163Class::RaiseProgress(int32_t percent) {
    percent = std::min(percent, 100);
    if (percent > progressValue_)
        Progress(percent);
}

void TJebBlog163Class::DoHTTPProgress(int32_t& percent) {
    if (progressOn_)
        RaiseProgress(qRound(percent * 0.05));
}

// ------------------------------------------------------------------ log-in

bool TJebBlog163Class::Login(const TVeyCBACustomHostInfoRec& host) {
    QString userName = host.UserName.trimmed();
    kind_ = SetAccountKind(userName, host.HostId);
    blog_ = WithSlash(host.BlogURL.trimmed());
    const QString loginName = URLEncodeText(userName, false);
    const QString loginPassword = LoginPassword(host.Password, kind_);
    sessionText_ = QString::number(RandomNumber(1000));

    const bool restored =
        !inNewCategory_ && ReuseLoginSession(loginName, loginPassword, sessionText_, QString());
    QString answer;
    if (!restored) {
        const QUrl blogRoot(blogHost_);
        const QString gate = QStringLiteral("http%3A%2F%2F") +
                             blogRoot.authority().replace(QLatin1Char(':'), QLatin1String("%3A")) +
                             QStringLiteral("%2FloginGate.do");
        Caller().SetContentType(k163Form);
        QByteArray bytes;
        // The name and password go as the session cache keeps them, encoded.
        (void)HttpPostText(accountHost_ + QStringLiteral("/logins.jsp"),
                           TJebFormBody(0, TJebFormEscape::Raw)
                               .Add("password", loginPassword)
                               .Add("type", "1")
                               .Add("url", gate)
                               .Add("product", "blog")
                               .Add("savelogin", "0")
                               .Add("username", loginName)
                               .Encoded(),
                           false, bytes);
        answer = QString::fromUtf8(bytes);
    }
    if (Succeeded()) {
        if (answer.contains(QStringLiteral("您的密码不正确"))) {
            SetFailure(CodeLoginRefused, QStringLiteral("EJebServerError"),
                       QStringLiteral("对不起，您的密码不正确!"));
        } else if (answer.contains(QStringLiteral("请输入正确的用户名和密码！"))) {
            SetFailure(CodeLoginRefused, QStringLiteral("EJebServerError"),
                       QStringLiteral("请输入正确的用户名和密码！"));
        } else if (answer.contains(QStringLiteral("跳转提示")) &&
                   !host.BlogURL.trimmed().isEmpty()) {
            // The notice leads to the blog; a banned blog answers with an error there.
            Caller().SetReferer(host.BlogURL);
            Caller().SetConnection(QStringLiteral("Keep-Alive"));
            Caller().SetAccept(QStringLiteral("*/*"));
            QByteArray page;
            if (!HttpGetText(host.BlogURL, page)) {
                TVeyExecutionStatusRec status;
                GetExecutionStatus(status);
                if (status.ErrorCode == 12)
                    SetFailure(CodeBanned, QStringLiteral("EJebServerError"),
                               QStringLiteral("由于您的博客内含有违规内容，已违反互联网信息服务管理"
                                              "办法有关条例，目前账号已被封禁。请尽快删除相关内容，"
                                              "处理完毕后，可在网上申请解封。 "));
            }
        }
    }
    if (!Succeeded())
        return false;
    if (!inNewCategory_)
        SetLoginState(true, QString());
    if (usersBlogsRunning_ || blog_.isEmpty()) {
        Caller().SetHandleRedirects(false);
        lastURL_.clear();
        QByteArray page;
        (void)HttpGetText(blogHost_ + QStringLiteral("/loginGate.do"), page);
        Caller().SetHandleRedirects(true);
        // Whatever the gate answered, only its redirect counts; a cancel still does.
        if (IsCancelled())
            return false;
        SetStatusNow(TVeyExecutionStatusRec{});
        QString target = lastURL_;
        const qsizetype manage = target.indexOf(QLatin1String("/manage"));
        if (manage >= 0)
            target.remove(manage, 7);
        blog_ = WithSlash(target);
        if (blog_.isEmpty()) {
            const QString name = userName.section(QLatin1Char('@'), 0, 0);
            if (kind_ == Kind163) {
                QUrl own(blogHost_);
                own.setHost(name + QLatin1Char('.') + own.host());
                blog_ = own.toString() + QLatin1Char('/');
            } else if (kind_ == Kind126) {
                blog_ = blogHost_ + QLatin1Char('/') + name + QStringLiteral("@126/");
            } else if (kind_ == KindYeah) {
                blog_ = blogHost_ + QLatin1Char('/') + name + QStringLiteral("@yeah/");
            }
        }
    }
    return true;
}

void TJebBlog163Class::GetVerifyCodeURL(QString& url) {
    Caller().SetReferer(blog_ + QStringLiteral("blog/getBlog.do"));
    url = apiHost_ + QStringLiteral("/cap/captcha.jpgx?parentId=%1&r=%2")
                         .arg(newPostBlogId_)
                         .arg(RandomNumber(999999));
}

bool TJebBlog163Class::AskVerifyCode(const QString& answer, QString& code) {
    code.clear();
    if (!NeedsVerifyCode(answer))
        return false;
    return RequestTypedCode(code);
}

// -------------------------------------------------------------- operations

void TJebBlog163Class::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                     TVeyCBAGetUsersBlogsResultRec& result) {
    usersBlogsRunning_ = true;
    struct TOff {
        bool& Flag;
        ~TOff() { Flag = false; }
    } off{usersBlogsRunning_};
    blogItem_ = TVeyCBAGetUsersBlogsItemResultRec{};
    if (!Login(host))
        return;
    parseMode_ = 2;
    parseState_ = 0;
    blogItem_.URL = blog_;
    QByteArray bytes;
    if (HttpGetText(blog_ + QStringLiteral("blog/"), bytes)) {
        ParseHTMLRaw(bytes);
        const QString page = RawToText(bytes);
        QString text =
            TextBetween(TextBetween(page, QStringLiteral("UD.host = {"), L163("}"), true),
                        QStringLiteral("userId:"), L163(","), true);
        text = text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).trimmed();
        if (!text.isEmpty()) {
            blogItem_.BlogId = text;
        } else {
            // Older pages: the user's fields in one line of "name:value" entries.
            text =
                TextBetween(page, QStringLiteral("status"), QStringLiteral("visitorUserType"), true)
                    .trimmed();
            if (!text.isEmpty()) {
                const QStringList entries = RemoveBlanks(text).split(QLatin1Char(','));
                const QString id = entries.value(2);
                blogItem_.BlogId = id.mid(id.indexOf(QLatin1Char(':')) + 1);
                if (blogItem_.BlogName.isEmpty()) {
                    // Quoted: the marks around the value are dropped.
                    const QString entry = entries.value(11);
                    QString name = entry.mid(entry.indexOf(QLatin1Char(':')) + 2);
                    name.chop(1);
                    blogItem_.BlogName = name;
                }
                (void)CheckBlogID(blogItem_.BlogId);
            }
        }
        if (text.isEmpty())
            SiteFailure(QString());
    }
    result.Blogs = {blogItem_};
}

void TJebBlog163Class::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetCategoriesInfoRec&,
                                     TVeyCBAGetCategoriesResultRec& result) {
    TVeyCBAGetCategoriesResultRec found;
    QByteArray bytes;
    if (Login(host) && HttpGetText(blog_ + QStringLiteral("blog/getBlog.do"), bytes)) {
        QString rest = DecodeFromCodePage(bytes);
        // The page writes its list with single quotes, or with double ones.
        const auto walk = [&rest, &found](QChar quote) {
            const QString idMark = QStringLiteral("{id:") + quote;
            const QString idEnd = quote + QStringLiteral(",name:") + quote;
            const QString nameMark = QStringLiteral("name:") + quote;
            const QString nameEnd = quote + QStringLiteral(",");
            while (rest.contains(idMark, Qt::CaseInsensitive)) {
                TVeyCBAGetCategoriesItemResultRec category;
                category.CategoryId =
                    TJebLibUtils::GetBetweenAndRest(rest, idMark, idEnd, rest, true);
                if (category.CategoryId.isEmpty())
                    break;
                category.Name =
                    TJebLibUtils::GetBetweenAndRest(rest, nameMark, nameEnd, rest, true);
                found.Categories.append(category);
            }
        };
        walk(QLatin1Char('\''));
        walk(QLatin1Char('"'));
    }
    FilterCategories(k163Default, found, result);
}

void TJebBlog163Class::GetPost(const TVeyCBACustomHostInfoRec&,
                               const TVeyCBAGetPostInfoRec& request,
                               TVeyCBAGetPostResultRec& result) {
    // The recent posts carry everything; nothing is asked of the site.
    result = TVeyCBAGetPostResultRec{};
    result.Post.PostStatus = request.PostStatus;
    result.Post.Link = request.Permalink;
}

void TJebBlog163Class::ReadPosts(const QString& answer, TVeyCBAPostInfoArray& posts) {
    QString rest = answer;
    const auto next = [&rest](const char* start, const char* end) {
        return TJebLibUtils::GetBetweenAndRest(rest, L163(start), L163(end), rest, true);
    };
    while (rest.contains(QLatin1String(".classId=\""), Qt::CaseInsensitive)) {
        if (!Sleep(1))
            return;
        TVeyCBAPostInfoRec post;
        const QString allowView = next(".allowView=", ";");
        post.Excerpt = JSUnescape(next(".blogAbstract=\"", "\";"));
        (void)next(".classId=\"", "\";");
        post.FirstCategory = TJebRegExpr::DecodeUnicodeEscapes(next(".className=\"", "\";"));
        if (post.FirstCategory.contains(k163Default))
            post.FirstCategory.clear();
        post.Content = JSUnescape(next(".content=\"", "\";"));
        post.PostId = next(".id=\"", "\";");
        const QString published = next(".isPublished=", ";");
        post.PostStatus = published == QLatin1String("0")      ? 1
                          : allowView == QLatin1String("-100") ? 0
                                                               : 2;
        post.Link = blog_ + next(".permalink=\"", "\";");
        const QString time = next(".publishTimeStr=\"", "\";");
        const QString date = next(".shortPublishDateStr=\"", "\";");
        post.DateCreated = ParseDateTime(date + QLatin1Char(' ') + time);
        QString tags = next(".tag=", ";");
        if (tags == QLatin1String("null"))
            tags.clear();
        tags.remove(QLatin1Char('"'));
        post.Keywords = TJebRegExpr::DecodeUnicodeEscapes(tags);
        post.Title = TJebRegExpr::DecodeUnicodeEscapes(next(".title=\"", "\";"));
        post.UserId = next(".userId=", ";");
        posts.append(post);
    }
}

void TJebBlog163Class::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetRecentPostsInfoRec& request,
                                      TVeyCBAGetRecentPostsResultRec& result) {
    progressOn_ = true;
    TVeyCBAPostInfoArray posts;
    RaiseProgress(5);
    if (Login(host)) {
        RaiseProgress(15);
        const int32_t wanted = request.Count == 32767 ? 8000 : request.Count;
        const int32_t slices = std::max(1, wanted / k163Slice);
        int32_t slice = 0;
        IJebHTTPCaller& caller = Caller();
        for (int32_t offset = 0; posts.size() >= offset && wanted > offset && Succeeded();
             offset += k163Slice) {
            ++slice;
            caller.SetCacheControl(QStringLiteral("no-cache"));
            caller.SetPragma(QStringLiteral("no-cache"));
            caller.SetAccept(
                QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
            caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
            caller.SetAcceptLanguage(QStringLiteral("zh-cn,zh;q=0.8,en-us;q=0.5,en;q=0.3"));
            caller.SetUserAgent(QStringLiteral(
                "Mozilla/5.0 (Windows NT 5.1; rv:14.0) Gecko/20100101 Firefox/14.0.1"));
            caller.SetContentType(QStringLiteral("text/plain"));
            caller.SetConnection(QStringLiteral("Keep-Alive"));
            caller.SetReferer(apiHost_ + QStringLiteral("/crossdomain.html?t=20100205"));
            const QString body =
                Dwr163Call(sessionText_, "BlogBeanNew", "getBlogs",
                           {QStringLiteral("number:") + request.BlogId,
                            QStringLiteral("number:%1").arg(offset),
                            QStringLiteral("number:%1").arg(std::min(k163Slice, wanted - offset))},
                           QString::number(RandomNumber(999999)));
            QByteArray bytes;
            if (!HttpPostText(blog_ + QStringLiteral("dwr/call/plaincall/BlogBeanNew.getBlogs.dwr"),
                              body, false, bytes))
                break;
            RaiseProgress(slice * 80 / slices + 15);
            if (!Sleep(1000))
                break;
            ReadPosts(RawToText(bytes), posts);
            if (IsCancelled())
                break;
        }
    }
    RaiseProgress(100);
    progressOn_ = false;
    result.Posts = posts;
}

void TJebBlog163Class::NewPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBANewPostInfoRec& request,
                               TVeyCBANewPostResultRec& result) {
    TVeyCBANewPostResultRec out;
    newPostBlogId_ = request.BlogId;
    QByteArray bytes;
    if (Login(host) && HttpGetText(blog_ + QStringLiteral("blog/getBlog.do?fromTopBar2"), bytes)) {
        const QString form = TextBetween(RawToText(bytes), QStringLiteral("name=\"bid\""),
                                         QStringLiteral("</form>"), true);
        const QString count =
            TextBetween(form, QStringLiteral("\"todayPublishedCount\" value=\""), L163("\""), true);
        const QString token = TextBetween(
            form, QStringLiteral("\"NETEASE_BLOG_TOKEN_EDITBLOG\" value=\""), L163("\""), true);

        TVeyCBAPostInfoRec post = request.Post;
        out.DatePublished = DateOrNow(post.DateCreated);
        (void)EnsureNewCategory(post, out.Categories);
        const QString visibility =
            request.PostStatus != 0 ? QStringLiteral("10000") : QStringLiteral("-100");
        const TJebFormBody body = Form163(post, visibility, T163Original{}, count, token);
        const QString target = apiHost_ + QStringLiteral("/editBlogNew.do?p=1&n=1");

        QString answer;
        if (count.toInt() > 9) {
            // Past ten posts a day the site wants a code before it takes one.
            answer = k163AskCode;
            QString code;
            while (!verifyCodeAborted_ && AskVerifyCode(answer, code)) {
                if (!code.isEmpty()) {
                    Caller().SetContentType(k163Form);
                    Caller().SetReferer(apiHost_ + QStringLiteral("/crossdomain.html?t=20100205"));
                    (void)HttpPostText(target,
                                       TJebFormBody(body)
                                           .Add("valcodeKey", code, TJebFormEscape::Raw)
                                           .Add("p", "1")
                                           .Encoded(),
                                       false, bytes);
                    answer = RawToText(bytes);
                }
                if (!Succeeded() || !NeedsVerifyCode(answer))
                    break;
            }
        } else {
            Caller().SetContentType(k163Form);
            (void)HttpPostText(target, TJebFormBody(body).Add("p", "1").Encoded(), false, bytes);
            answer = RawToText(bytes);
        }
        if (answer.contains(k163Static)) {
            out.PostId = TextBetween(answer, QStringLiteral("id:'"), QStringLiteral("',"), true);
            out.Permalink = blog_ + TextBetween(answer, QStringLiteral("sfx:'"), L163("'"), true);
        } else if (Succeeded()) {
            SiteFailure(answer);
        }
    }
    result = out;
}

void TJebBlog163Class::EditPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAEditPostInfoRec& request,
                                TVeyCBAEditPostResultRec& result) {
    TVeyCBAEditPostResultRec out;
    TVeyCBAPostInfoRec post = request.Post;
    QByteArray bytes;
    if (Login(host) &&
        HttpGetText(blog_ + QStringLiteral("blog/getBlog.do?bid=") + request.PostId, bytes)) {
        const QString form = TextBetween(RawToText(bytes), QStringLiteral("name=\"bid\""),
                                         QStringLiteral("</form>"), true);
        T163Original original;
        original.Bid = request.PostId;
        original.ClassId = FormValue163(form, L163("origClassId"));
        original.State = FormValue163(form, L163("origPublishState"));
        original.Title = FormValue163(form, L163("oldtitle"));
        original.Photos = FormValue163(form, L163("embedPhotoIds"));
        const QString count = FormValue163(form, L163("todayPublishedCount"));
        const QString token = FormValue163(form, L163("NETEASE_BLOG_TOKEN_EDITBLOG"));
        if (!EnsureNewCategory(post, out.Categories))
            post.FirstCategoryId = original.ClassId;
        out.DatePublished = DateOrNow(post.DateCreated);
        const QString visibility =
            request.PostStatus != 0 ? QStringLiteral("10000") : QStringLiteral("-100");
        Caller().SetContentType(k163Form);
        const QString body =
            Form163(post, visibility, original, count, token).Add("p", "1").Encoded();
        if (HttpPostText(blog_ + QStringLiteral("editBlogNew.do?p=1&n=0"), body, false, bytes)) {
            const QString answer = RawToText(bytes);
            if (!answer.contains(k163Static))
                SiteFailure(answer);
        }
    }
    out.Done = Succeeded();
    out.PostId = request.PostId;
    out.Permalink = post.Link;
    result = out;
}

bool TJebBlog163Class::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    Caller().SetContentType(QStringLiteral("text/plain"));
    const QString body =
        Dwr163Call(sessionText_, "BlogBean", "deleteBlog",
                   {QStringLiteral("string:") + request.PostId, QStringLiteral("boolean:true"),
                    QStringLiteral("number:") + UnixMsText(NoDateTime),
                    QStringLiteral("number:-100"), QStringLiteral("boolean:false")},
                   QStringLiteral("5"));
    QByteArray bytes;
    if (!HttpPostText(blog_ + QStringLiteral("blog/static/") + request.PostId +
                          QStringLiteral("/edit/dwr/call/plaincall/BlogBean.deleteBlog.dwr"),
                      body, false, bytes))
        return false;
    const QString answer = RawToText(bytes);
    if (!answer.contains(QLatin1String("Error")))
        return true;
    // Refused: a failure the caller can show, not a quiet "not done".
    SiteFailure(answer);
    return false;
}

// ------------------------------------------------------------ HTML reading

void TJebBlog163Class::DoHTMLTag(const QString& tagName, int32_t, const QString& attrName,
                                 QString& attrValue, bool& wantText, bool&, bool&) {
    if (parseMode_ != 2)
        return;
    if (Is163(tagName, "div") && Is163(attrName, "class") && Is163(attrValue, "t")) {
        parseState_ = 1;
    } else if (parseState_ == 1 && Is163(tagName, "span") && Is163(attrName, "class") &&
               Is163(attrValue, "ztag pre")) {
        wantText = true;
        parseState_ = 2;
    }
}

void TJebBlog163Class::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ != 2 || parseState_ != 2)
        return;
    blogItem_.BlogName = text.trimmed();
    parseState_ = 0;
}

constexpr int32_t kBlog163HostIds[] = {3005, 3014, 3016, 3017};
constexpr TProviderHostDefault kBlog163Hosts[] = {
    {VeyRole163::Blog, "http://blog.163.com"},    {VeyRole163::Account, "https://reg.163.com"},
    {VeyRole163::Api, "http://api.blog.163.com"}, {VeyRole163::Domain163, "163.com"},
    {VeyRole163::Domain126, "126.com"},           {VeyRole163::DomainYeah, "yeah.net"},
    {VeyRole163::DomainPopo, "popo.163.com"},
};

VEY_SITE_PROVIDER(TJebBlog163Class, .HostIds = kBlog163HostIds, .Hosts = kBlog163Hosts);

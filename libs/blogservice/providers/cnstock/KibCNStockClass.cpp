/*
 * Drives the CNStock blog through its browser pages and forms. NewPost and EditPost share Save,
 * which signs in, loads the form page, has a code typed unless the post is a draft, and hands back
 * the site's answer for them to judge by its wording. Post settings without a field of their own
 * travel as numbered values: EditTag stores them, GetPost packs them into ExtraText and Save sends
 * them back, so the numbers must agree in all three. Pages are read through DoHTMLTag and
 * DoHTMLText, steered by parseMode_ and parseState_, into posts_, post_ or categories_.
 */
#include "KibCNStockClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebHTTPErrorCodes.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"
#include "VeyCNStockChinaCom10JQKACCStockHosts.h"
#include "VeyPictureUpload.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

// Values of parseMode_. Both category modes are parsed alike; kCnsCategoriesAgain differs in that
// GetCategories skips the sign-in, for the second reading that AddCategories asks for.
constexpr uint8_t kCnsCategories = 3, kCnsList = 4, kCnsEdit = 5, kCnsCategoriesAgain = 14;
constexpr uint8_t kCnsSiteFailure = 98, kCnsPictureType = 145;
// Parse states.
constexpr uint8_t kCnsTitle = 1, kCnsCategoryName = 5, kCnsCategoryRows = 6, kCnsPager = 15,
                  kCnsEntry = 17, kCnsChannel = 20, kCnsSubject = 21, kCnsSubjectName = 22,
                  kCnsChannelName = 23, kCnsViewGroup = 24, kCnsTeam = 25, kCnsTeamSubject = 26,
                  kCnsTrackback = 27, kCnsAbstract = 28;

constexpr vsp::TSiteNamedId kCnsChannels[] = {
    {"19", "股市•操作策略"}, {"20", "股市•个股评析"}, {"21", "股市•大势研判"},
    {"22", "股市•投资理念"}, {"23", "股市•报告精选"}, {"24", "股市•期指"},
    {"25", "经济杂谈"},      {"26", "证券热评"},      {"27", "休闲•娱乐"},
    {"28", "文学•情感"},     {"29", "其他"},          {"30", "基金天地"},
    {"31", "外汇•权证"},     {"32", "理财工作室"}};

QString CnsText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The site's titles carry character references and no-break spaces.
QString CnsPlain(const QString& text) {
    // The decoding has to come first: "&#160;" becomes the character 0xA0 only then, and the
    // replacement turns it into a plain blank.
    return TJebRegExpr::DecodeNumericCharRefs(text).replace(QChar(0xA0), u' ');
}

// Prepends a channel to tags already read, or appends tags to a channel.
QString CnsJoinTags(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    // "a" and "b,c" give "a,b,c"; with one side empty the other is returned without a comma.
    return second.isEmpty() ? first : first + u',' + second;
}

// The third "<![CDATA[" section of the answer; empty when it has fewer.
QString CnsCData(const QString& answer, int index) {
    // index counts from one, and each pass cuts one section off. With two sections and index 3,
    // the third pass finds no opening mark and returns empty text instead of the second section.
    // NewPost reads a draft's id from section 3 and a refusal's message from section 1.
    QString rest = answer;
    QString section;
    for (int i = 0; i < index; ++i) {
        if (!rest.contains(QLatin1String("<![CDATA["), Qt::CaseInsensitive))
            return {};
        section = TJebLibUtils::GetBetweenAndRest(rest, QStringLiteral("<![CDATA["),
                                                  QStringLiteral("]]>"), rest, true);
    }
    return section;
}

}  // namespace

TKibCNStockClass::TKibCNStockClass() {
    providerId_ = Id;
    portal_ = ProviderHost(VeyProviderRole::CNStockPortal);
    passport_ = ProviderHost(VeyProviderRole::CNStockPassport);
    blog_ = ProviderHost(VeyProviderRole::CNStockBlog);
    // The bare host name, without the scheme. It is needed to find the user's own subdomain at
    // sign-in and to tell published links from drafts in the list.
    blogHost_ = QUrl(blog_).host();
    PostFormsAsOldBrowser();
}

std::pair<QString, QString> TKibCNStockClass::FindChannel(const QString& text) {
    // When no channel is named, the id is "0" and the name is the prompt of the site's own list.
    // Save tests for that "0", and DoHTMLText drops the same prompt when it reads a post.
    return vsp::FirstNamedIn(kCnsChannels, text, {"0", "请选择类别"});
}

QStringList TKibCNStockClass::GetChannelNames() {
    return vsp::NamesOf(kCnsChannels);
}

// Writes characters above 0xFE as "%u" and four hex digits: "股" becomes "%u80A1". A character
// beyond U+FFFF is held as two halves in a QString and so gives two escapes. Lower characters stay
// as they are and are left to URLEncodeText.
QString TKibCNStockClass::EscapeWide(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The padding keeps the four digits for small values: 0xFF gives "%u00FF". Only the digits
        // are put in upper case; the "u" stays small, which the replacements in EscapeOnce and
        // EscapeTwice depend on.
        if (c.unicode() > 0xFE)
            out += QStringLiteral("%u") +
                   QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

// The encoding turns the "%" of "%u80A1" into "%25", and the last replacement takes that back, so
// "股" ends as "%u80A1". The five marks are replaced after the encoding; done earlier, the "%" of
// "%21" would be encoded again.
QString TKibCNStockClass::EscapeOnce(const QString& text) {
    return URLEncodeText(EscapeWide(text), false)
        .replace(u'!', QLatin1String("%21"))
        .replace(u'(', QLatin1String("%28"))
        .replace(u')', QLatin1String("%29"))
        .replace(u'\'', QLatin1String("%27"))
        .replace(u'$', QLatin1String("%24"))
        .replace(QLatin1String("%25u"), QLatin1String("%u"));
}

// One level deeper than EscapeOnce: "股" goes from "%u80A1" through "%25u80A1" to "%2525u80A1", and
// the last replacement leaves "%25u80A1". The marks are written in their doubled form at once,
// "%2521" being "%21" encoded again. Save uses this for title, text and tags, but EscapeOnce for
// the abstract.
QString TKibCNStockClass::EscapeTwice(const QString& text) {
    return URLEncodeText(URLEncodeText(EscapeWide(text), false), false)
        .replace(u'!', QLatin1String("%2521"))
        .replace(u'(', QLatin1String("%2528"))
        .replace(u')', QLatin1String("%2529"))
        .replace(u'\'', QLatin1String("%2527"))
        .replace(u'$', QLatin1String("%2524"))
        .replace(QLatin1String("%2525u"), QLatin1String("%25u"));
}

TDateTime TKibCNStockClass::ParseListDate(const QString& text) {
    // The whole text has to match, seconds included; month, day and the time's parts may have one
    // digit or two. Being static, the expression is built only once.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s+(\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    return ReadListDate(text, form);
}

void TKibCNStockClass::GetVerifyCodeURL(QString& url) {
    // The picture belongs to codeName_, which Save also sends as ob_codename. The name must
    // therefore be set before the code is asked for and stay the same until the form has gone.
    url = TJebFormBody(65001, TJebFormEscape::Raw)
              .Add("s", codeName_)
              .Add("t", RandomFloatText())
              .AppendTo(blog_ + QStringLiteral("/inc/code.asp"));
}

// ------------------------------------------------------------------ log-in

bool TKibCNStockClass::Login(const TVeyCBACustomHostInfoRec& host) {
    // Asked even when a fresh sign-in is wanted: it ties the new login to the account.
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) &&
        !inNewCategory_) {
        // The index page that gives the address is read only after a fresh sign-in, so here it
        // comes from the host record.
        blogURLText_ = host.BlogURL;
        return true;
    }
    // Typed names and passwords may hold "&", "+" or "%".
    const QString body =
        TJebFormBody()
            .Add("name", host.UserName.trimmed())
            .Add("password", host.Password)
            .Add("url", QStringLiteral("http%3A%2F%2F") + blogHost_, TJebFormEscape::Raw)
            .Add("x", "6")
            .Add("y", "12")
            .Encoded();
    SetFormHeaders(portal_ + u'/');
    // A good sign-in is answered with a redirect. With following switched off that shows up as a
    // failed request with the status RedirectNotFollowed, while an ordinary page means that the
    // site did not let the user in.
    Caller().SetHandleRedirects(false);
    QByteArray answer;
    const bool plain =
        HttpPostText(passport_ + QStringLiteral("/http/formlogin.aspx"), body, false, answer);
    // Switched on again before the first return, since the later requests go through the same
    // caller.
    Caller().SetHandleRedirects(true);
    if (plain) {
        // Not let in: without a session every list would come back empty.
        SetBadResponse(QString::fromUtf8(answer));
        return false;
    }
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    // The redirect is the one error that means success; with any other the method gives up and
    // leaves the status as it is.
    if (status.ErrorCode != JebHTTPError::RedirectNotFollowed)
        return false;
    QByteArray page;
    if (!HttpGetText(blog_ + QStringLiteral("/user_index.asp"), page))
        return false;
    const QString text = QString::fromUtf8(page);
    // The redirect alone is not enough: the index page must also show the user's name, in whatever
    // case.
    if (!text.contains(host.UserName, Qt::CaseInsensitive)) {
        SiteFailure(text);
        return false;
    }
    const QString name = TJebLibUtils::GetBetween(text, QStringLiteral("<a href=\"http://"),
                                                  u'.' + blogHost_ + u'"', true);
    blogURLText_ = QStringLiteral("http://") + name + u'.' + blogHost_;
    // Comes last, so that a failed check above leaves no login marked as open.
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibCNStockClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                     TVeyCBAGetUsersBlogsResultRec& result) {
    // Set around Login alone, this flag makes it sign in afresh even when a session could be
    // reused. It is cleared before the result is looked at, because AddCategories acts on the same
    // flag.
    inNewCategory_ = true;
    const bool in = Login(host);
    inNewCategory_ = false;
    if (in) {
        result.Text1 = host.UserName;
        QByteArray bytes;
        if (HttpGetText(blogURLText_, bytes)) {
            QString page = QString::fromUtf8(bytes);
            TVeyCBAGetUsersBlogsItemResultRec blog;
            blog.URL = blogURLText_;
            // Cutting the page at the end of the title leaves the rest in page, and the blog's id
            // is looked for there.
            blog.BlogName = TJebLibUtils::GetBetweenAndRest(page, QStringLiteral("<title>"),
                                                            QStringLiteral("</title>"), page, true)
                                .trimmed();
            blog.BlogId =
                TJebLibUtils::GetBetween(page, u'.' + blogHost_ + QStringLiteral("/cmd.html?uid="),
                                         QStringLiteral("&"), true);
            blog.Tags = GetChannelNames();
            result.Text2 = portal_ + QStringLiteral("/favicon.ico");
            blogIdText_ = blog.BlogId;
            // The blog is listed only when CheckBlogID accepts the id found on its page.
            if (CheckBlogID(blog.BlogId))
                result.Blogs = {blog};
        }
    }
}

void TKibCNStockClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetCategoriesInfoRec& request,
                                     TVeyCBAGetCategoriesResultRec& result) {
    // Works on a copy: parseMode_ tells whether AddCategories is calling, and the mode chosen here
    // is handed on to ParsePage.
    uint8_t mode = parseMode_;
    if (mode != kCnsCategoriesAgain) {
        if (!SignInTo(host, request.BlogId))
            return;
        // Only the text is set here; the rows are added to categories_ by DoHTMLTag while the page
        // is walked.
        categories_.Text = host.BlogURL;
        mode = kCnsCategories;
    }
    (void)ParsePage(blog_ + QStringLiteral("/user_subject.asp"), mode);
    result = categories_;
}

// Creates only the first entry of details. The site's answer confirms the new category without
// giving its id here, so the category page is read again and the id is found by name.
bool TKibCNStockClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                     TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    SetFormHeaders(blog_ + QStringLiteral("/user_subject.asp"));
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray bytes;
    // The name goes in the site's code page, hence the 0 where other forms pass 65001; the answer
    // is decoded from that code page too.
    const bool sent =
        HttpPostText(blog_ + QStringLiteral("/user_subject.asp?action=addclass&t=0"),
                     TJebFormBody(0).Add("subjectname", name).Encoded(), false, bytes);
    const QString answer = DecodeFromCodePage(bytes);
    if (!sent || !answer.contains(CnsText("添加分类成功!"))) {
        // A request that failed may already have set its own error. SiteFailure is called only
        // when an answer came, or when no failure has been recorded yet.
        if (sent || Succeeded())
            SiteFailure(answer);
        return false;
    }
    parseMode_ = kCnsCategoriesAgain;
    // The parser adds rows to this member, so rows from an earlier reading have to go first.
    categories_ = TVeyCBAGetCategoriesResultRec{};
    TVeyCBAGetCategoriesResultRec read;
    // GetCategories does not look at the host or the request in this mode, so an empty request
    // will do.
    GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, read);
    // Put back before either return below, so that the operation that needed the category goes on
    // in its own mode.
    parseMode_ = mode;
    if (!Succeeded())
        return false;
    // Searched from the end: of several categories with the same name, the last one listed is
    // returned.
    for (auto it = read.Categories.crbegin(); it != read.Categories.crend(); ++it) {
        if (it->Name == name) {
            items = {*it};
            return true;
        }
    }
    SiteFailure(answer);
    return false;
}

void TKibCNStockClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetRecentPostsInfoRec& request,
                                      TVeyCBAGetRecentPostsResultRec& result) {
    if (!SignInForList(host, request.BlogId))
        return;
    // A negative count is treated as 0.
    const int32_t wanted = std::max(request.Count, 0);
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const QString list = blog_ + QStringLiteral("/user_blogmanage.asp?t=0&page=%1");
    // Zero makes ListTag read the page selector of the first page. If that page already holds
    // enough posts, the count is set back to 0, so no further pages are announced to
    // ReadListPages.
    pageCount_ = 0;
    if (ParsePage(list.arg(1), kCnsList)) {
        if (full())
            pageCount_ = 0;
        // The first page stands for 20, the others share the remaining 80: page 3 of 6 gives 3 *
        // 80 / 6 + 20 = 60.
        RaiseProgress(20);
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t page) { return ParsePage(list.arg(page), kCnsList); },
            [&](int32_t page, int32_t pages) { RaiseProgress(page * 80 / pages + 20); });
    }
    (void)full();
    Progress(100);
    // Reached after a failed page as well, so the posts found until then are still returned.
    result.Posts = posts_;
}

void TKibCNStockClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAGetPostInfoRec& request,
                               TVeyCBAGetPostResultRec& result) {
    BeginPost(request);
    if (!Login(host))
        return;
    ClearValues();
    // ExtraText is written only when the edit page was read. Save takes the settings out of it
    // again, which is how they survive an edit.
    if (ParsePage(blog_ + QStringLiteral("/user_post.asp?logid=") + request.PostId, kCnsEdit))
        post_.Post.ExtraText = GetValuesText();
    // EditTag writes the id of each category option it passes, but a name only for the selected
    // one. Without a name nothing was selected, and the id left over from the last option has to
    // go.
    if (post_.Post.FirstCategory.isEmpty())
        post_.Post.FirstCategoryId.clear();
    result = post_;
}

bool TKibCNStockClass::RequestCode(QString& code) {
    return RequestTypedCode(code);
}

// Sends a new or an edited post. True means that the site has answered, not that it has accepted
// the post: the caller reads the answer. post is changeable because a missing category may be
// created on the way; created and date carry the outcome back.
bool TKibCNStockClass::Save(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                            const QString& postId, TVeyCBAPostInfoRec& post, uint8_t publishState,
                            bool edit, TDateTime& date,
                            TVeyCBAGetCategoriesItemResultArray& created, QString& answer) {
    if (!Login(host))
        return false;
    QString referer = blog_ + QStringLiteral("/user_post.asp");
    if (!edit) {
        QByteArray form;
        if (!HttpGetText(referer, form))
            return false;
        // The site can show a notice in place of the form; its text is then reported and nothing
        // is sent.
        if (PosInPage(CnsText("提示信息内容"), form) > 0) {
            SiteFailure(RawToText(form));
            return false;
        }
        // Names the code picture that belongs to this form. An edit reads it from its own page
        // further down.
        codeName_ = TextBetweenRaw(form, QStringLiteral("name=\"ob_codename\" value=\""),
                                   QStringLiteral("\""), true);
    }
    blogIdText_ = blogId;
    // Channel and tags come from the same keywords: the first channel named there gives the id,
    // and all the words are sent as tags.
    QString classId = FindChannel(post.Keywords).first;
    // Escaped ahead of time because the form below adds these fields raw; letting the form escape
    // them as well would add one more level.
    const QString title = EscapeTwice(post.Title);
    const QString body = EscapeTwice(post.Content);
    const QString abstract = EscapeOnce(post.Excerpt);
    // Commas become blanks for the site, and EditTag turns blanks into commas when it reads a
    // post.
    const QString tags = EscapeTwice(QString(post.Keywords).replace(u',', u' '));
    // Asked after the texts are ready but before the form is built, as the form needs the final
    // category id.
    const QString subjectId =
        EnsureNewCategory(post, created) ? post.FirstCategoryId : QStringLiteral("0");
    date = DateOrNow(post.DateCreated);
    const QDateTime when = QDateTimeFromDateTime(date);
    ClearValues();
    // Brings back the settings that GetPost stored. ClearValues comes first, so that nothing
    // remains from a post handled earlier.
    SetValuesText(post.ExtraText);
    // A stored setting wins; an empty one counts as missing and gives the fallback. That is how a
    // new post without ExtraText gets its defaults.
    const auto option = [this](int32_t key, const QString& fallback) {
        const QString v = GetValue(key);
        return v.isEmpty() ? fallback : v;
    };
    const bool draft = publishState == 1;
    // Tells the site whether the post was a draft until now. It shows in the link: NewPost gives
    // drafts an address on user_post.asp, while published posts have one of another kind.
    const QString oldIsDraft =
        edit && post.Link.contains(QLatin1String("user_post.asp"), Qt::CaseInsensitive)
            ? QStringLiteral("1")
            : QStringLiteral("0");
    if (edit) {
        // The inner "?" goes encoded: the same value to the site, a plainer address.
        referer = blog_ + QStringLiteral("/user_index.asp?url=user_post.asp%3Flogid=") + postId;
        QByteArray form;
        if (!HttpGetText(referer, form))
            return false;
        codeName_ = TextBetweenRaw(form, QStringLiteral("name=\"ob_codename\" value=\""),
                                   QStringLiteral("\""), true);
    }
    // Goes round again only when a published post is refused for a wrong code; each round asks for
    // a new one. A draft needs no code and leaves after its first answer. verifyCodeAborted_ ends
    // the loop with false.
    while (!verifyCodeAborted_) {
        QString code;
        // Stands in when the page gave no name. It is not replaced in later rounds, because
        // picture and form must carry the same name.
        if (codeName_.isEmpty())
            codeName_ = QString::number(RandomNumber(999999));
        if (!draft) {
            if (!RequestCode(code))
                return false;
            // A published post must have a channel, so "0" becomes 29, "其他" in the table. A draft
            // keeps the "0".
            if (classId == QLatin1String("0"))
                classId = QStringLiteral("29");
        }
        // The texts come escaped the page script's way already; the values
        // kept from the edit page go as the page gave them.
        const QString form =
            TJebFormBody(65001, TJebFormEscape::Raw)
                .Add("topic", title)
                .Add("classid", classId)
                .Add("logtags", tags)
                .Add("edit", body)
                .Add("codestr", code, TJebFormEscape::Form)
                .Add("ob_codename", codeName_)
                .Add("teamid", option(1, QString()))
                .Add("isencomment",
                     post.AllowComments == 2 ? QStringLiteral("0") : QStringLiteral("1"))
                .Add("ishide", option(2, QStringLiteral("0")))
                .Add("istop", option(3, QStringLiteral("0")))
                .Add("ispassword", post.PostPassword)
                .Add("filename", option(9, QStringLiteral("%u81EA%u52A8%u7F16%u53F7")))
                .Add("selecty", when.date().year())
                .Add("selectm", when.date().month())
                .Add("selectd", when.date().day())
                .Add("selecth", when.time().hour())
                .Add("selectmi", when.time().minute())
                .Add("tb", option(12, QString()))
                .Add("abstract", abstract)
                .Add("logid", edit ? postId : QString())
                .Add("oldisdraft", oldIsDraft)
                .Add("isdraft", draft ? QStringLiteral("1") : QStringLiteral("0"))
                .Add("blogteam", option(10, blogId))
                .Add("blogteamsubject", option(11, QStringLiteral("0")))
                .Add("showword", option(7, QStringLiteral("1500")))
                .Add("isneedlogin", option(4, QStringLiteral("0")))
                .Add("viewscores", option(5, QStringLiteral("0")))
                .Add("viewgroupid", option(6, QStringLiteral("0")))
                .Add("subjectid", subjectId)
                .Add("log_files", QString())
                .Encoded();
        // Set in each round just before the post, since other requests, such as the one that
        // creates a category, put their own referer on the caller.
        SetFormHeaders(referer);
        QByteArray bytes;
        const bool sent = HttpPostText(blog_ + QStringLiteral("/ajaxServer.asp?action=savelog"),
                                       form, false, bytes);
        answer = DecodeFromCodePage(bytes);
        if (!sent)
            return false;
        // Any other answer, good or bad, is handed back for NewPost or EditPost to judge.
        if (draft || !answer.contains(CnsText("验证码错误")))
            return true;
    }
    return false;
}

// Looks a post up by its title, because the answer to publishing gives no id. True only means that
// the list was read; the caller has to look at postId to see whether the post was found.
bool TKibCNStockClass::FindListedPost(const QString& title, QString& postId, QString& link) {
    // posts_ serves as a scratch list here and is emptied again after the search, so these entries
    // do not turn up in a later list.
    posts_.clear();
    pageCount_ = 1;  // the first page is enough here
    if (!ParsePage(blog_ + QStringLiteral("/user_blogmanage.asp"), kCnsList))
        return false;
    (void)FindPostTitled(title, postId, link);
    posts_.clear();
    // The post is out but its id is unknown, which is reported apart from a refusal by the site.
    if (postId.isEmpty())
        PublishedWithoutId(title);
    return true;
}

void TKibCNStockClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBANewPostInfoRec& request,
                               TVeyCBANewPostResultRec& result) {
    // A copy, since Save may change the post, for instance by giving it a new category.
    TVeyCBAPostInfoRec post = request.Post;
    QString answer;
    if (!Save(host, request.BlogId, QString(), post, request.PostStatus, false,
              result.DatePublished, result.Categories, answer))
        return;
    // A saved draft carries its id in the answer, in the third CDATA section. A published post
    // does not, so it is searched for in the list.
    if (request.PostStatus == 1 && answer.contains(CnsText("保存到草稿箱。"))) {
        result.PostId = CnsCData(answer, 3);
        if (!result.PostId.isEmpty())
            result.Permalink = blog_ + QStringLiteral("/user_post.asp?logid=") + result.PostId;
    } else if (answer.contains(CnsText("发布日志成功!"))) {
        // The title is compared as the request has it; the escaped copy stays inside Save. If the
        // list was read without a match, FindListedPost has already reported it, and a second
        // failure here would replace that report.
        if (FindListedPost(request.Post.Title, result.PostId, result.Permalink) &&
            result.PostId.isEmpty())
            return;
    }
    // Nothing to add when an id was found or a failure is already recorded, such as a list that
    // could not be read.
    if (!result.PostId.isEmpty() || !Succeeded())
        return;
    // The first section holds the site's message; an answer without sections is reported whole.
    const QString first = CnsCData(answer, 1);
    SiteFailure(first.isEmpty() ? answer : first);
}

void TKibCNStockClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAEditPostInfoRec& request,
                                TVeyCBAEditPostResultRec& result) {
    // Set at the start so that each early return leaves it false.
    result.Done = false;
    TVeyCBAPostInfoRec post = request.Post;
    QString answer;
    if (!Save(host, request.BlogId, request.PostId, post, request.PostStatus, true,
              result.DatePublished, result.Categories, answer))
        return;
    // Either message counts as success, whatever status was asked for.
    if (answer.contains(CnsText("保存到草稿箱。")) || answer.contains(CnsText("发布日志成功!"))) {
        result.PostId = request.PostId;
        // The id is known from the request, so the address is put together without a look at the
        // list: blog address, slash, id and ".html".
        result.Permalink = host.BlogURL + u'/' + request.PostId + QStringLiteral(".html");
        result.Done = true;
        return;
    }
    const QString first = CnsCData(answer, 1);
    SiteFailure(first.isEmpty() ? answer : first);
}

bool TKibCNStockClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    // Used three times: as referer, as the address of the request, and as the sign of success in
    // the answer.
    const QString manage = blog_ + QStringLiteral("/user_blogmanage.asp");
    SetFormHeaders(manage);
    QByteArray bytes;
    if (!HttpGetText(TJebFormBody(65001, TJebFormEscape::Raw)
                         .Add("action", "del")
                         .Add("id", request.PostId)
                         .Add("truedel", "False")
                         .AppendTo(manage),
                     bytes))
        return false;
    const QString answer = DecodeFromCodePage(bytes);
    // An answer that names the management page counts as done; any other text is reported as the
    // site's refusal.
    if (answer.contains(manage, Qt::CaseInsensitive))
        return true;
    SiteFailure(answer);
    return false;
}

void TKibCNStockClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBANewMediaObjectInfoRec& request,
                                      TVeyCBANewMediaObjectResultRec& result) {
    // The type is checked before the sign-in, so a picture the site would not take costs no
    // request.
    const QString type = request.Media.MimeType.toLower();
    if (type != QLatin1String("image/jpeg") && type != QLatin1String("image/gif") &&
        type != QLatin1String("image/png")) {
        SetFailure(kCnsPictureType, QStringLiteral("EJebServerError"),
                   CnsText("允许上传文件格式：gif|jpg|png"));
        return;
    }
    if (!Login(host))
        return;
    // Has to be loaded before the upload: it gives the upload code and the picture class, and
    // serves as the referer.
    const QString formPage = blog_ + QStringLiteral("/upload.asp?re=no&isphoto=1&tMode=2");
    QByteArray bytes;
    if (!HttpGetText(formPage, bytes))
        return;
    QString rest;
    const QString uploadCode = TJebLibUtils::GetBetweenRawAndRest(
        bytes, QStringLiteral("name=\"UploadCode\" value=\""), QStringLiteral("\""), rest, true);
    // The mark begins with a closing option tag, so it first fits where a second option follows:
    // the first entry of the list is skipped and the value of the next is taken. Without one, the
    // class is 18.
    QString photoClass = TJebLibUtils::GetBetween(rest, QStringLiteral("</option><option value='"),
                                                  QStringLiteral("'"), true);
    if (photoClass.isEmpty())
        photoClass = QStringLiteral("18");
    const QString name = request.Media.FileName;
    // The address takes no "%u" escapes: the name goes in the site's code page.
    const QString target = TJebFormBody(0)
                               .Add("t", "1")
                               .Add("tMode", "2")
                               .Add("re", "no")
                               .Add("isphoto", "1")
                               .Add("TeamID", "0")
                               .Add("ShowName", name)
                               .Add("sysclass", photoClass, TJebFormEscape::Raw)
                               .Add("photo_readme", QString())
                               .Add("photo_title", name)
                               .Add("isencomment", "1")
                               .Add("ishide", "0")
                               .Add("subject", "0")
                               .AppendTo(blog_ + QStringLiteral("/upload.asp"));
    // Holds both the file and the form body. The body is given the file's address below, so this
    // object must live until the post has been sent.
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    // Two names for the members of picture, not copies, so the file opened above is the one that
    // is sent.
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("UploadCode"), uploadCode);
    body.AddFormField(QStringLiteral("act"), QStringLiteral("upload"));
    body.AddFormField(QStringLiteral("photo_title"), name);
    body.AddFormField(QStringLiteral("Filename"), name);
    body.AddFormField(QStringLiteral("photoclass"), photoClass);
    body.AddFormField(QStringLiteral("subjectid"), QStringLiteral("0"));
    body.AddFile(QStringLiteral("uploadfile"), name, &file, request.Media.MimeType);
    body.AddFormField(QStringLiteral("fname"), QString());
    body.AddFormField(QStringLiteral("photo_readme"), QString());
    body.Finish();
    IJebHTTPCaller& caller = Caller();
    vsp::SetFlashUploadHeaders(caller, body.ContentType());
    // Set after the upload headers, so that the form page is the referer that goes out.
    caller.SetReferer(formPage);
    const bool sent = HttpPostStream(target, body, false, bytes);
    // Put back before the result is tested; otherwise a failed upload would leave its multipart
    // type for the next form.
    caller.SetContentType(vsp::kFormType);
    if (!sent)
        return;
    QString answer = DecodeFromCodePage(bytes);
    // The answer says that the picture was taken but not where it is, so the album page is
    // searched for it.
    if (answer.contains(CnsText("上传图片成功"))) {
        if (!HttpGetText(blog_ + QStringLiteral("/user_photo.asp"), bytes))
            return;
        answer = DecodeFromCodePage(bytes);
        // The file name was sent as the picture's title. Only its first 30 characters are compared
        // with the captions; a shorter name is compared whole.
        const QString caption = name.left(30);
        QString page = answer;
        // Each pass takes a picture's path and then the caption behind it, and cuts both off the
        // page, so path and caption stay paired and the loop comes to an end. The first matching
        // caption wins.
        while (page.contains(QLatin1String("src='UploadFiles/"), Qt::CaseInsensitive)) {
            const QString path = TJebLibUtils::GetBetweenAndRest(
                page, QStringLiteral("src='UploadFiles/"), QStringLiteral("'"), page, true);
            const QString shown = TJebLibUtils::GetBetweenAndRest(
                page, QStringLiteral("]\">"), QStringLiteral("</a>"), page, true);
            if (shown == caption) {
                result.URL = blog_ + QStringLiteral("/UploadFiles/") + path;
                return;
            }
        }
    }
    // Reached by a refused upload and by a picture that is not in the album; in the second case
    // the text reported is that of the album page.
    SiteFailure(answer);
}

// ----------------------------------------------------------------- parsing

void TKibCNStockClass::ListTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    QString value;
    // Each entry begins with an input named "id" that holds the post's id. The link that follows
    // gives address and status, and the link's title attribute gives title and date.
    if (tag_.Is("input") && tag_.Completes(attrName, "name", "id", "value", value)) {
        TVeyCBAPostInfoRec post;
        post.PostId = value;
        posts_.append(post);
        parseState_ = kCnsEntry;
    } else if (parseState_ == kCnsEntry && tag_.Is("a") && name == QLatin1String("href")) {
        if (posts_.isEmpty())
            return;
        TVeyCBAPostInfoRec& post = posts_.last();
        // Published posts link to an address on the blog host. A draft's link is relative and
        // leads to the edit form, so blog_ and a slash are put in front and the status becomes 1.
        if (attrValue.contains(blogHost_, Qt::CaseInsensitive)) {
            post.Link = attrValue;
            post.PostStatus = 0;
        } else {
            post.Link = blog_ + u'/' + attrValue;
            post.PostStatus = 1;
        }
        post.DateCreated = 0;
        // The title attribute is accepted only in this state, so href has to come before it in the
        // tag.
        parseState_ = kCnsTitle;
    } else if (parseState_ == kCnsTitle && tag_.Is("a") && name == QLatin1String("title")) {
        if (posts_.isEmpty())
            return;
        QString rest;
        // The attribute holds labelled parts in one string: from "标题：A日期：…分类：B" the text between
        // the first two labels, A, is the title.
        const QString title = TJebLibUtils::GetBetweenAndRest(attrValue, CnsText("标题："),
                                                              CnsText("日期："), rest, true);
        posts_.last().Title = CnsPlain(title.trimmed());
        // Cut from the whole attribute again: "期：" is the end of the label "日期：", and the date
        // stands between it and the category label.
        posts_.last().DateCreated = ParseListDate(
            TJebLibUtils::GetBetween(attrValue, CnsText("期："), CnsText("分类："), true));
        parseState_ = 0;
    } else if (pageCount_ == 0 && tag_.Is("select") && name == QLatin1String("name") &&
               vsp::Is(attrValue, "currentpage")) {
        parseState_ = kCnsPager;
    } else if (parseState_ == kCnsPager && tag_.Is("option") && name == QLatin1String("value")) {
        bool ok = false;
        // The options count upwards, so 1, 2, 3 leave pageCount_ at 3. The first value that does
        // not go higher ends the reading; an unreadable one counts as 1.
        int32_t page = attrValue.trimmed().toInt(&ok);
        if (!ok)
            page = 1;
        if (page > pageCount_)
            pageCount_ = page;
        else
            parseState_ = 0;
    }
    (void)wantText;
}

void TKibCNStockClass::EditTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString attr = attrName.toLower();
    // The name as far as it has been seen; it is used below only when the tag has its name, value
    // and checked mark together.
    const QString field = tag_.Attr("name").toLower();
    TVeyCBAPostInfoRec& post = post_.Post;
    QString value;
    if (tag_.Is("input")) {
        if (attr == QLatin1String("value"))
            scratchValue_ = attrValue;
        // Each test waits until the tag has both its name and its value, so their order on the
        // page does not matter.
        if (tag_.Completes(attrName, "name", "topic", "value", value)) {
            post.Title = CnsPlain(value);
        } else if (tag_.Completes(attrName, "name", "logtags", "value", value)) {
            // Blanks become commas, the reverse of Save. The tags go behind what is there, while a
            // channel read later is put in front.
            post.Keywords = CnsJoinTags(post.Keywords, QString(value).replace(u' ', u','));
        } else if (tag_.Completes(attrName, "name", "edit", "value", value)) {
            // The post's HTML stands escaped in an input's value here, so "&lt;p&gt;" has to be
            // turned back into "<p>".
            post.Content = TJebLibUtils::HTMLDecode(value);
        } else if (tag_.Completes(attrName, "name", "ispassword", "value", value)) {
            post.PostPassword = value;
        } else if (tag_.Completes(attrName, "name", "viewscores", "value", value)) {
            SetValue(5, value);
        } else if (tag_.Completes(attrName, "name", "showword", "value", value)) {
            SetValue(7, value);
        } else if (tag_.Completes(attrName, "name", "filename", "value", value)) {
            SetValue(9, value);
        } else if (tag_.HasAttr("checked") && tag_.HasAttr("value") && tag_.HasAttr("name") &&
                   tag_.Fire()) {
            // Checked boxes and choices give their value, whatever the order of the attributes.
            const QString checked = tag_.Attr("value");
            // The numbers are the keys by which Save asks for these settings. isencomment runs the
            // other way round: "0" means that comments are allowed and gives 2, "1" gives 1, just
            // as Save sends it.
            if (field == QLatin1String("teamid"))
                SetValue(1, checked);
            else if (field == QLatin1String("ishide"))
                SetValue(2, checked);
            else if (field == QLatin1String("istop"))
                SetValue(3, checked);
            else if (field == QLatin1String("isneedlogin"))
                SetValue(4, checked);
            else if (field == QLatin1String("isencomment") && checked == QLatin1String("1"))
                post.AllowComments = 1;
            else if (field == QLatin1String("isencomment") && checked == QLatin1String("0"))
                post.AllowComments = 2;
        }
        return;
    }
    if (tag_.Is("select") && attr == QLatin1String("name")) {
        // The state remembers which list the options below belong to. A select that is not known
        // clears it, so its options are passed over.
        const QString select = attrValue.toLower();
        if (select == QLatin1String("classid"))
            parseState_ = kCnsChannel;
        else if (select == QLatin1String("subjectid"))
            parseState_ = kCnsSubject;
        else if (select == QLatin1String("viewgroupid"))
            parseState_ = kCnsViewGroup;
        else if (select == QLatin1String("blogteam"))
            parseState_ = kCnsTeam;
        else if (select == QLatin1String("blogteamsubject"))
            parseState_ = kCnsTeamSubject;
        else
            parseState_ = 0;
        return;
    }
    if (tag_.Is("option")) {
        // Overwritten by each option until the selected one moves the state on, so the selected id
        // is the one that stays.
        if (parseState_ == kCnsSubject && attr == QLatin1String("value"))
            post.FirstCategoryId = attrValue;
        // Kept for the lists whose value is stored once "selected" is seen, so the value has to
        // come before that mark in the tag.
        if (attr == QLatin1String("value"))
            scratchValue_ = attrValue;
        if (attr != QLatin1String("selected"))
            return;
        if (parseState_ == kCnsChannel) {
            // The channel is kept by name, as a tag, so the option's text is needed and not its
            // value.
            parseState_ = kCnsChannelName;
            wantText = true;
        } else if (parseState_ == kCnsSubject) {
            parseState_ = kCnsSubjectName;
            wantText = true;
        } else if (parseState_ >= kCnsViewGroup && parseState_ <= kCnsTeamSubject) {
            // Relies on the three states being consecutive: 24, 25 and 26 pick keys 6, 10 and 11.
            // A state inserted between them would shift the keys.
            static constexpr int32_t keys[] = {6, 10, 11};
            SetValue(keys[parseState_ - kCnsViewGroup], scratchValue_);
            parseState_ = 0;
        }
        return;
    }
    if (tag_.Is("textarea") && attr == QLatin1String("name")) {
        if (vsp::Is(attrValue, "tb")) {
            parseState_ = kCnsTrackback;
            wantText = true;
        } else if (vsp::Is(attrValue, "abstract")) {
            parseState_ = kCnsAbstract;
            wantText = true;
        }
    }
}

void TKibCNStockClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                 QString& attrValue, bool& wantText, bool&, bool&) {
    // Has to run before the branches, since ListTag and EditTag ask tag_ about the whole tag so
    // far.
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kCnsCategories:
        case kCnsCategoriesAgain: {
            const QString name = attrName.toLower();
            // A row begins with an input named "subjectid", whose value, coming after the name,
            // becomes the id. The link to "/userdata/" then gives the address, and the text asked
            // for there gives the name.
            if (tag_.Is("input") && name == QLatin1String("name") &&
                vsp::Is(attrValue, "subjectid")) {
                parseState_ = kCnsCategoryRows;
            } else if (parseState_ == kCnsCategoryRows && tag_.Is("input") &&
                       name == QLatin1String("value")) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId = attrValue;
                categories_.Categories.append(item);
            } else if (parseState_ == kCnsCategoryRows && tag_.Is("a") &&
                       name == QLatin1String("href") && vsp::Has(attrValue, "/userdata/") &&
                       !categories_.Categories.isEmpty()) {
                // Makes sure that exactly one slash joins the two when the link has one or none.
                categories_.Categories.last().URL =
                    blog_ + (attrValue.startsWith(u'/') ? attrValue : u'/' + attrValue);
                parseState_ = kCnsCategoryName;
                wantText = true;
            }
            return;
        }
        case kCnsList:
            ListTag(attrName, attrValue, wantText);
            return;
        case kCnsEdit:
            EditTag(attrName, attrValue, wantText);
            return;
        default:
            return;
    }
}

void TKibCNStockClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    const QString value = text.trimmed();
    if (parseMode_ == kCnsCategories || parseMode_ == kCnsCategoriesAgain) {
        if (parseState_ == kCnsCategoryName && !categories_.Categories.isEmpty())
            categories_.Categories.last().Name = value;
        // Any text ends the row, and the next one has to begin with its own "subjectid" input.
        parseState_ = 0;
        return;
    }
    if (parseMode_ != kCnsEdit)
        return;
    TVeyCBAPostInfoRec& post = post_.Post;
    switch (parseState_) {
        case kCnsChannelName:
            // The prompt in the list means that no channel was chosen, so it must not become a
            // tag.
            if (value != CnsText("请选择类别"))
                post.Keywords = CnsJoinTags(value, post.Keywords);
            break;
        case kCnsSubjectName:
            post.FirstCategory = value;
            break;
        case kCnsTrackback:
            // Stored untrimmed, like the abstract, so that what Save sends back is what the page
            // held.
            SetValue(12, text);
            break;
        case kCnsAbstract:
            post.Excerpt = text;
            break;
        default:
            // Leaves without clearing the state, so text that was not asked for does not break off
            // a select being read.
            return;
    }
    parseState_ = 0;
}

constexpr int32_t kCNStockHostIds[] = {8009};
// The defaults for the three roles that the constructor asks for; the paths in this class are
// appended with their own slash, so none ends in one.
constexpr TProviderHostDefault kCNStockHosts[] = {
    {VeyProviderRole::CNStockPortal, "http://www.cnstock.com"},
    {VeyProviderRole::CNStockPassport, "http://passport.cnstock.com"},
    {VeyProviderRole::CNStockBlog, "http://blog.cnstock.com"},
};

VEY_SITE_PROVIDER(TKibCNStockClass, .HostIds = kCNStockHostIds, .Hosts = kCNStockHosts);

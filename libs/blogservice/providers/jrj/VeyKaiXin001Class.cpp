/*
 * Works the KaiXin001 diary by fetching its pages and posting its forms, then reading ids, titles
 * and errors out of the HTML and script that come back. List pages and the write form go through
 * ParseHTMLRaw, where parseMode_ decides how DoHTMLTag and DoHTMLText fill posts_ or post_;
 * category, log-in and upload answers are cut out of the text directly. Privacy, repaste, tags,
 * type and sendpasswd travel between GetPost and the posting methods as numbered values in
 * ExtraText. Caller headers, status and parser fields are shared state, so their order of setting
 * matters.
 */
#include "VeyKaiXin001Class.h"

#include "JebFormBody.h"
#include "JebHTTPErrorCodes.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"
#include "VeyJRJBabyTreeKaiXin001Hosts.h"
#include "VeyPictureUpload.h"
#include "VeySiteRegistration.h"

#include <QFile>

namespace vsp = vey_site_pages;

namespace {

// Values of parseMode_. kKxMember makes Login read the member's id, while kKxList and kKxWriteForm
// pick the tag handler in DoHTMLTag; the two category modes match no handler, as categories are
// read without the parser.
constexpr uint8_t kKxMember = 2, kKxCategories = 3, kKxList = 4, kKxWriteForm = 5,
                  kKxCategoriesAgain = 14;
constexpr uint8_t kKxSiteFailure = 98;
// What the next text is for: a tag handler stores one of these in textFor_ and DoHTMLText uses it
// up. 0 means the text is not wanted.
constexpr int32_t kKxTextTitle = 1, kKxTextDate = 2, kKxTextOption = 3;
// Which drop-down the options being parsed belong to, kept in select_; 0 stands for one that is of
// no interest.
constexpr int32_t kKxSelectClass = 1, kKxSelectPrivacy = 2;

const QString kKxLoginAccept =
    QStringLiteral("text/javascript, text/html, application/xml, text/xml, */*");
// The site's log-in answer is a script string: its quotes come escaped.
const QString kKxLocMarker = QStringLiteral("\\\"loc\\\":\\\"");

QString KxText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The upload variant ends in one more ")". NewMediaObject asks for it; log-in and the adding of a
// category use the shorter one.
QString KxAgent(bool upload) {
    return QStringLiteral(
               "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; User-agent: "
               "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; "
               "http://www.tesmar-pennolo.example/) ; .NET CLR 1.1.4322; .NET CLR 2.0.50727; CIBA; "
               ".NET CLR 3.0.4506.2152; .NET CLR 3.5.30729; Maxthon 2.0)") +
           (upload ? QStringLiteral(")") : QString());
}

// With redirects switched off, a redirect answer is recorded as a failed status with this code.
// AddCategories and DeletePost use the test to tell the site's "done, go there" from a real
// failure.
bool KxRedirected(const TVeyExecutionStatusRec& status) {
    return !status.Success && status.ErrorCode == JebHTTPError::RedirectNotFollowed;
}

}  // namespace

// The fields of the diary's write form. Strings left unset are still sent, as empty fields:
// NewPost fills neither Did, Start nor Tags, and that is how a new entry differs from an edit.
struct TKibKaiXin001Class::TDiaryForm {
    QString Did, Start, Content, Tags, Draft, Title, CTimeUpdate, ClassId, Privacy, Password, Type;
    bool Repaste = false, SendPassword = false;
};

TKibKaiXin001Class::TKibKaiXin001Class() {
    providerId_ = Id;
    main_ = ProviderHost(VeyProviderRole::KaiXin001Main);
    security_ = ProviderHost(VeyProviderRole::KaiXin001Security);
    static_ = ProviderHost(VeyProviderRole::KaiXin001Static);
    // The resting content type. Methods that clear it for a page fetch put this one back
    // afterwards.
    Caller().SetContentType(vsp::kFormType);
    SetParserCharset(3);
}

// The key is the current time in milliseconds. It is kept because Login must send the same key as
// "rcode" with the code typed from this picture; a new call replaces it.
void TKibKaiXin001Class::GetVerifyCodeURL(QString& url) {
    captchaKey_ = DateTimeToUnixMsText(NowValue());
    url = main_ + QStringLiteral("/interface/getcaptcha.php?key=%1&keytype=login").arg(captchaKey_);
}

// Without form the content type is emptied, which suits a plain GET. A caller needing another
// type, such as the multipart upload, must set it after this call.
void TKibKaiXin001Class::SetCommonHeaders(const QString& referer, bool form) {
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, referer, false);
    caller.SetContentType(form ? vsp::kFormType : QString());
}

// Finds the separators from left to right and takes fixed widths beside them. In "2009-05-12
// 08:30" they stand at 4, 7, 10 and 13, giving year 2009, month 05, day 12, hour 08 and minute 30.
// Text in front of the year does no harm, as the year is counted back from the first "-".
TDateTime TKibKaiXin001Class::ParseListDate(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype first = t.indexOf(QLatin1Char('-'));
    const qsizetype second = first < 0 ? -1 : t.indexOf(QLatin1Char('-'), first + 1);
    const qsizetype space = second < 0 ? -1 : t.indexOf(QLatin1Char(' '), second + 1);
    const qsizetype colon = space < 0 ? -1 : t.indexOf(QLatin1Char(':'), space + 1);
    // Each search depends on the one before, so a negative colon covers a missing separator of any
    // kind. At least four characters must precede the first "-" to hold the year.
    if (first < 4 || colon < 0)
        return NowValue();
    bool ok[5] = {};
    const QDate date(t.mid(first - 4, 4).toInt(&ok[0]), t.mid(second - 2, 2).toInt(&ok[1]),
                     t.mid(space - 2, 2).toInt(&ok[2]));
    const QTime time(t.mid(colon - 2, 2).toInt(&ok[3]), t.mid(colon + 1, 2).toInt(&ok[4]));
    // A part that is not a number gives the current time instead of a half-read date.
    for (const bool b : ok)
        if (!b)
            return NowValue();
    return DateTimeOrNow(date, time);
}

// ------------------------------------------------------------------ log-in

bool TKibKaiXin001Class::PostLogin(const QString& body, QString& answer) {
    SetCommonHeaders(main_ + QLatin1Char('/'), true);
    Caller().SetAccept(kKxLoginAccept);
    Caller().SetUserAgent(KxAgent(false));
    QByteArray bytes;
    const bool posted =
        HttpPostText(security_ + QStringLiteral("/login/login_auth.php"), body, false, bytes);
    // Filled even when the post failed, so the caller must look at the returned flag before
    // trusting the text.
    answer = RawToText(bytes);
    return posted;
}

// Follows the address in the log-in answer to the member's home page and takes the id there. An
// answer holding \"loc\":\"\/home\/\" yields /home/ once the escaped slashes are undone.
bool TKibKaiXin001Class::ReadMember(const QString& answer) {
    const QString home = TextBetween(answer, kKxLocMarker, QStringLiteral("\\\""), false)
                             .replace(QLatin1String("\\/"), QLatin1String("/"));
    QByteArray page;
    if (!HttpGetText(main_ + home, page))
        return false;
    // A link "/home/?uid=123" on the page gives the id 123, from which the diary address is built.
    blogIdText_ =
        TextBetween(RawToText(page), QStringLiteral("\"/home/?uid="), QStringLiteral("\""), false);
    blogURLText_ = main_ + QStringLiteral("/diary/?uid=") + blogIdText_;
    return true;
}

bool TKibKaiXin001Class::Login(const TVeyCBACustomHostInfoRec& host) {
    // A session still valid for this user needs no request. The id then comes from the stored blog
    // address: one ending in "?uid=123" gives 123.
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString())) {
        blogURLText_ = host.BlogURL;
        blogIdText_ = TJebLibUtils::TextAfter(blogURLText_, QStringLiteral("?uid="), false);
        return true;
    }
    SetCommonHeaders(QString(), false);
    QByteArray home;
    if (!HttpGetText(main_ + QLatin1Char('/'), home))
        return false;
    // The part common to all attempts. The "url" value is already percent-encoded, so it is added
    // raw; encoding it again would turn "%2F" into "%252F".
    const TJebFormBody account = TJebFormBody()
                                     .Add("url", "%2Fhome%2F", TJebFormEscape::Raw)
                                     .Add("email", host.UserName.trimmed())
                                     .Add("password", host.Password);
    QString answer;
    if (!PostLogin(TJebFormBody(account).Add("rcode", QString()).Encoded(), answer))
        return false;
    // errno 10 in the first answer asks for a verification code; after a code was sent, errno 11
    // asks for another. Other answers leave the loop and are judged below.
    bool wantCode = answer.contains(QLatin1String("\\\"errno\\\":10"));
    while (wantCode) {
        TVeyVerifyCodeInfoRec info;
        info.VerifyKind = 1;
        // Ends the log-in when no code is supplied, which is also the way out of a loop of wrong
        // codes.
        if (!RequestVerifyCode(QString(), info))
            return false;
        // Each round builds on a fresh copy of account, so code and rcode are not added twice.
        if (!PostLogin(TJebFormBody(account)
                           .Add("code", info.VerifyCode)
                           .Add("rcode", captchaKey_, TJebFormEscape::Raw)
                           .Encoded(),
                       answer))
            return false;
        wantCode = answer.contains(QLatin1String("\\\"errno\\\":11"));
    }
    // A refused password answers without a home to go to.
    if (!answer.contains(kKxLocMarker)) {
        SetFailure(CodeNotLoggedIn, QStringLiteral("EJebServerError"), answer);
        return false;
    }
    // Listing the blogs is what finds the id and address, so it needs the extra page. Other
    // operations already bring the blog address in host.
    if (parseMode_ == kKxMember) {
        if (!ReadMember(answer))
            return false;
    } else {
        blogURLText_ = host.BlogURL;
    }
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibKaiXin001Class::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                       TVeyCBAGetUsersBlogsResultRec& result) {
    // Must be set before Login, which reads the member's page in this mode. The id is cleared
    // first so that one from an earlier user cannot remain.
    parseMode_ = kKxMember;
    blogIdText_.clear();
    if (!Login(host))
        return;
    result.Text1 = blogIdText_;
    result.Text2 = static_ + QStringLiteral("/i/favicon.ico");
    AnswerOneBlog(result, blogIdText_, KxText("日记"), blogURLText_);
    (void)CheckBlogID(blogIdText_);
}

// The id of the first category on the management page: name=id_0 value="7" gives 7. The result is
// empty when the page cannot be read or has no such field; callers tell the two apart by the
// status.
QString TKibKaiXin001Class::DefaultCategoryId() {
    SetCommonHeaders(main_ + QStringLiteral("/diary/"), false);
    QByteArray page;
    const bool read = HttpGetText(main_ + QStringLiteral("/diary/clist.php"), page);
    Caller().SetContentType(vsp::kFormType);
    if (!read)
        return {};
    return TextBetween(RawToText(page), QStringLiteral("name=id_0 value=\""), QStringLiteral("\""),
                       false);
}

// Fills categories_ from the management page, where categories are numbered from 0 as pairs of
// id_N and title_N. The list is emptied first, so a failed read leaves no old entries.
void TKibKaiXin001Class::ReadCategories() {
    categories_.Categories.clear();
    SetCommonHeaders(main_ + QStringLiteral("/diary/"), false);
    QByteArray page;
    const bool read = HttpGetText(main_ + QStringLiteral("/diary/clist.php"), page);
    Caller().SetContentType(vsp::kFormType);
    if (!read)
        return;
    categories_.Text = blogURLText_;
    QString rest = RawToText(page);
    for (int32_t n = 0;; ++n) {
        TVeyCBAGetCategoriesItemResultRec item;
        // Each find also cuts the text read so far off rest, so the title is looked for behind its
        // own id.
        item.CategoryId = TJebLibUtils::GetBetweenAndRest(
            rest, QStringLiteral("name=id_%1 value=\"").arg(n), QStringLiteral("\""), rest, false);
        // The first missing number ends the list: with id_0 and id_1 present, the search for id_2
        // comes back empty and two categories are kept.
        if (item.CategoryId.isEmpty())
            break;
        item.Name = TJebLibUtils::GetBetweenAndRest(
            rest, QStringLiteral("id=title_%1 value=\"").arg(n), QStringLiteral("\""), rest, false);
        item.URL =
            main_ + QStringLiteral("/diary/?uid=%1&classid=%2").arg(blogIdText_, item.CategoryId);
        categories_.Categories.append(item);
    }
}

void TKibKaiXin001Class::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetCategoriesInfoRec& request,
                                       TVeyCBAGetCategoriesResultRec& result) {
    parseMode_ = kKxCategories;
    categories_ = TVeyCBAGetCategoriesResultRec{};
    if (!SignInTo(host, request.BlogId))
        return;
    ReadCategories();
    result = categories_;
}

// Creates the category named by the first entry of details and finds its id by reading the list
// again, since the post's answer is not searched for one. Further entries are ignored.
bool TKibKaiXin001Class::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                       TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    SetCommonHeaders(main_ + QStringLiteral("/diary/clist.php"), true);
    Caller().SetUserAgent(KxAgent(false));
    // The site confirms with a redirect, which would go unnoticed if it were followed. Redirects
    // are allowed again right after the post, before any branch can leave.
    Caller().SetHandleRedirects(false);
    QByteArray answer;
    (void)HttpPostText(main_ + QStringLiteral("/diary/addclass.php"),
                       TJebFormBody().Add("title", name).Encoded(), false, answer);
    Caller().SetHandleRedirects(true);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    bool made = false;
    if (KxRedirected(status)) {
        // The refused redirect counts as an error in the status, so it is cleared before the list
        // is read again.
        SetStatusNow(TVeyExecutionStatusRec{});
        parseMode_ = kKxCategoriesAgain;
        ReadCategories();
        made = TakeCategoryNamed(name, items);
    }
    // Covers an answer without a redirect and a redirect after which the name is not in the list.
    // Another failed post keeps the status it already has.
    if (!made && (Succeeded() || KxRedirected(status)))
        SiteFailure(RawToText(answer));
    // Login and the operations depend on the mode, so the caller's one is restored after the
    // detour.
    parseMode_ = mode;
    return made;
}

// Fetches the list from the given entry offset and lets ListTag append to posts_. It does not
// empty posts_, so pages add up over several calls.
bool TKibKaiXin001Class::ReadListPage(int32_t offset) {
    QByteArray page;
    if (!HttpGetText(main_ + QStringLiteral("/diary/index.php?uid=%1&classid=0&start=%2")
                                 .arg(blogIdText_)
                                 .arg(offset),
                     page))
        return false;
    parseMode_ = kKxList;
    // A page may end in the middle of an entry; without this reset its open title or date would be
    // matched against the next page.
    pager_ = false;
    entryOpen_ = false;
    dateNext_ = false;
    textFor_ = 0;
    ParseHTMLRaw(page);
    return true;
}

void TKibKaiXin001Class::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBAGetRecentPostsInfoRec& request,
                                        TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    // Zero lets ListTag read page offsets from the pager of the first page.
    highestOffset_ = 0;
    parseMode_ = kKxList;
    if (!Login(host))
        return;
    Progress(10);
    blogIdText_ = request.BlogId;
    const int32_t wanted = StartList(request);
    if (!ReadListPage(0))
        return;
    // Moves from the start of a page to its end, counting ten entries a page. It also makes the
    // value nonzero, which closes the pager part of ListTag for the pages that follow.
    highestOffset_ += 10;
    posts_ = posts_.mid(0, wanted);
    Progress(20);
    qsizetype before = 0;
    // Goes on while the last read brought new posts, the offsets allow another page and fewer than
    // wanted are held. With highestOffset_ at 20, ten posts lead to a read at offset 10; at twenty
    // posts 20 >= 30 fails and the loop ends.
    while (posts_.size() > before && highestOffset_ >= posts_.size() + 10 &&
           posts_.size() < wanted) {
        before = posts_.size();
        if (!ReadListPage(int32_t(posts_.size())))
            break;
        // Maps the posts read onto the range from 20 up: 20 posts with highestOffset_ at 40 show
        // 20 * 80 / 40 + 20 = 60.
        Progress(int32_t(posts_.size() * 80 / highestOffset_ + 20));
    }
    // The last page can bring more posts than were asked for.
    posts_ = posts_.mid(0, wanted);
    Progress(100);
    result.Posts = posts_;
}

// Reads an entry back from its edit form. FormTag takes the fields from the tags, while tagged
// friends and the content stand in the page's script and are cut out of the text here.
void TKibKaiXin001Class::GetPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAGetPostInfoRec& request,
                                 TVeyCBAGetPostResultRec& result) {
    parseMode_ = kKxWriteForm;
    if (!SignInForPost(host, request))
        return;
    SetCommonHeaders(QString(), false);
    QByteArray page;
    const bool read = HttpGetText(
        main_ + QStringLiteral("/diary/write.php?did=%1&start=0").arg(request.PostId), page);
    Caller().SetContentType(vsp::kFormType);
    if (!read)
        return;
    parseMode_ = kKxWriteForm;
    select_ = 0;
    textFor_ = 0;
    ParseHTMLRaw(page);
    const QString text = RawToText(page);
    QString friends = TextBetween(text, QStringLiteral("fs_data = ["), QStringLiteral("];"), false);
    QString tagged;
    // Turns the friends' script data into the form's tags value: uid 12 with real_name "Li"
    // becomes "12:Li#". Each find shortens friends, so the loop ends with the last uid.
    while (friends.contains(QLatin1String("\"uid\":\""))) {
        const QString uid = TJebLibUtils::GetBetweenAndRest(friends, QStringLiteral("\"uid\":\""),
                                                            QStringLiteral("\""), friends, false);
        const QString name = TJebRegExpr::DecodeUnicodeEscapes(TJebLibUtils::GetBetweenAndRest(
            friends, QStringLiteral("\"real_name\":\""), QStringLiteral("\""), friends, false));
        tagged += uid + QLatin1Char(':') + name + QLatin1Char('#');
    }
    // Stored already encoded, because EditPost hands value 3 to FormBody, which adds the tags raw.
    if (!tagged.isEmpty())
        SetValue(3, URLEncodeText(tagged, true));
    // The script string writes a line break as a backslash and an "n"; these two characters become
    // a tag so that the breaks survive in HTML.
    post_.Post.Content = TextBetween(text, QStringLiteral("content_editor.setHtml( \""),
                                     QStringLiteral("\",true );"), false)
                             .replace(QLatin1String("\\n"), QLatin1String("<br />"));
    // Taken after all values are set. EditPost and NewPost load this text again, so settings
    // without a field of their own in the post come through an edit.
    post_.Post.ExtraText = GetValuesText();
    result = post_;
}

// Builds the UTF-8 form body. Raw is the default, so ids and flags go out as they are; content,
// title and password name the form encoding themselves.
QString TKibKaiXin001Class::FormBody(const TDiaryForm& form) const {
    TJebFormBody body(65001, TJebFormEscape::Raw);
    body.Add("did", form.Did)
        .Add("start", form.Start)
        .Add("content", form.Content, TJebFormEscape::Form)
        .Add("texttype", "html")
        .Add("uploadfile", "undefined")
        .Add("tags", form.Tags)
        .Add("draft", form.Draft)
        .Add("title", form.Title, TJebFormEscape::Form)
        .Add("ctimeupdate", form.CTimeUpdate)
        .Add("title2", form.Title, TJebFormEscape::Form)
        .Add("classid", form.ClassId)
        .Add("privacy", form.Privacy)
        // Encoded: a "&" or "=" of the password would split the form.
        .Add("passwd", form.Password, TJebFormEscape::Form);
    // Like a browser's check boxes, repaste and sendpasswd are left out when off instead of being
    // sent with an empty value.
    if (form.Repaste)
        body.Add("repaste", "1");
    body.Add("type", form.Type);
    if (form.SendPassword)
        body.Add("sendpasswd", "1");
    return body.Encoded();
}

bool TKibKaiXin001Class::SubmitForm(const QString& referer, const QString& body, QString& answer) {
    SetCommonHeaders(referer, true);
    QByteArray bytes;
    const bool posted =
        HttpPostText(main_ + QStringLiteral("/diary/write_submit.php"), body, false, bytes);
    answer = RawToText(bytes);
    return posted;
}

namespace {

// The visibility rules of the diary form, for a new entry and for an edit:
// they differ in what an unset privacy means.
void KxApplyPrivacy(uint8_t state, bool editing, const QString& password, QString& privacy,
                    bool& repaste, bool& sendPassword) {
    const QString kept = editing ? QStringLiteral("0") : QStringLiteral("1");
    const QString fallback = editing ? QStringLiteral("1") : QStringLiteral("0");
    // State 2 is a private entry, sent as privacy "3". Otherwise one value is kept and the rest
    // are replaced: an unset privacy becomes "0" for a new entry and "1" for an edit.
    if (state == 2) {
        privacy = QStringLiteral("3");
        repaste = false;
    } else if (privacy != kept) {
        privacy = fallback;
    }
    // Comes after the choice above so that a password wins: even a private entry goes out as "2"
    // once it has one.
    if (!password.isEmpty()) {
        privacy = QStringLiteral("2");
        repaste = false;
        sendPassword = false;
    }
    // Must stand last, as privacy may only now have become "0", for instance in a new entry with
    // nothing set.
    if (privacy == QLatin1String("0")) {
        repaste = false;
        sendPassword = false;
    }
}

}  // namespace

// Submits a new entry, then finds its id: a draft's stands in the answer, a published one's must
// be looked up by title in the list the answer points to.
void TKibKaiXin001Class::NewPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBANewPostInfoRec& request,
                                 TVeyCBANewPostResultRec& result) {
    if (!SignInTo(host, request.BlogId))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    if (!EnsureNewCategory(post, result.Categories)) {
        // Falls back to the site's first category. An empty id does not stop the entry, but a
        // failed status does.
        post.FirstCategoryId = DefaultCategoryId();
        if (!Succeeded())
            return;
    }
    result.DatePublished = DateOrNow(post.DateCreated);
    SetValuesText(post.ExtraText);
    TDiaryForm form;
    form.Content = post.Content;
    form.Title = post.Title;
    // State 1 is a draft: it sends draft "1" with ctimeupdate empty, where an entry to publish
    // sends "0" and "1".
    form.Draft = request.PostStatus == 1 ? QStringLiteral("1") : QStringLiteral("0");
    form.CTimeUpdate = request.PostStatus == 1 ? QString() : QStringLiteral("1");
    form.ClassId = post.FirstCategoryId;
    form.Privacy = GetValue(1);
    form.Repaste = !GetValue(2).isEmpty();
    form.SendPassword = !GetValue(5).isEmpty();
    // Runs on the values loaded from ExtraText and before FormBody, since it may overrule the
    // privacy and both flags.
    KxApplyPrivacy(request.PostStatus, false, post.PostPassword, form.Privacy, form.Repaste,
                   form.SendPassword);
    form.Password = post.PostPassword;
    form.Type = QStringLiteral("1");
    QString answer;
    if (!SubmitForm(main_ + QStringLiteral("/diary/write.php?classid="), FormBody(form), answer))
        return;
    // Posting too often leads to the list's warning: nothing was published.
    const bool tooOften = answer.contains(QLatin1String("/diary/index.php?flag=2"));
    // The draft answer calls parent.saveDraftReq('345'): 345 becomes the id, and the link leads to
    // its edit form, not to a public page.
    if (request.PostStatus == 1) {
        result.PostId = TextBetween(answer, QStringLiteral("parent.saveDraftReq('"),
                                    QStringLiteral("')"), false);
        if (!result.PostId.isEmpty())
            result.Permalink =
                main_ + QStringLiteral("/diary/write.php?did=%1&start=0").arg(result.PostId);
    } else {
        // The answer moves on by script, which the caller does not run, so the target is taken
        // from location.href and fetched here.
        const QString next =
            TextBetween(answer, QStringLiteral("location.href='"), QStringLiteral("';"), false);
        if (!next.isEmpty() && !tooOften) {
            QByteArray page;
            posts_.clear();
            // Any nonzero value keeps ListTag out of the pager, which is of no use when just this
            // one page is read.
            highestOffset_ = 1;
            SetCommonHeaders(main_ + QStringLiteral("/diary/write.php?classid="), false);
            const bool read = HttpGetText(main_ + next, page);
            Caller().SetContentType(vsp::kFormType);
            if (!read)
                return;
            parseMode_ = kKxList;
            ParseHTMLRaw(page);
            // The list's text comes decoded: a title with "&" is listed as typed.
            const QString escaped = TJebLibUtils::XMLEscape(post.Title);
            // Counts every listed entry with this title but takes the id and link of the first.
            // Two entries titled "Hello" give 2, and the id is then dropped instead of guessed.
            int32_t matches = 0;
            for (const TVeyCBAPostInfoRec& listed : posts_)
                if ((listed.Title == post.Title || listed.Title == escaped) && ++matches == 1) {
                    result.PostId = listed.PostId;
                    result.Permalink = listed.Link;
                }
            posts_.clear();
            if (matches != 1) {
                // Published; only a title listed once tells which entry it is.
                result.PostId.clear();
                result.Permalink.clear();
                // Sets a successful status that carries a message. The return below matters: going
                // on with an empty id would end in SiteFailure and report a published entry as
                // failed.
                SetStatusNow(TVeyExecutionStatusRec{
                    true, 0, QString(),
                    QStringLiteral("The entry was published, but its id is unknown: %1 entries "
                                   "are titled \"%2\".")
                        .arg(matches)
                        .arg(post.Title)});
                return;
            }
        }
    }
    // Reached with an empty id when a draft answer names none, the answer has no target to follow,
    // or the site complained about the posting rate, which gets its own text.
    if (result.PostId.isEmpty())
        SiteFailure(tooOften ? KxText("发表日记频率过快!") : answer);
}

// Submits the same form as NewPost with Did filled in. The id is known, so no list is searched;
// tags, type and the other values come from ExtraText as GetPost stored them.
void TKibKaiXin001Class::EditPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBAEditPostInfoRec& request,
                                  TVeyCBAEditPostResultRec& result) {
    if (!SignInToEdit(host, request, result))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    if (!EnsureNewCategory(post, result.Categories)) {
        post.FirstCategoryId = DefaultCategoryId();
        if (!Succeeded())
            return;
    }
    result.DatePublished = DateOrNow(post.DateCreated);
    SetValuesText(post.ExtraText);
    TDiaryForm form;
    form.Did = request.PostId;
    form.Start = QStringLiteral("0");
    form.Content = post.Content;
    form.Title = post.Title;
    form.Tags = GetValue(3);
    form.Draft = request.PostStatus == 1 ? QStringLiteral("1") : QStringLiteral("0");
    form.CTimeUpdate = request.PostStatus == 1 ? QString() : QStringLiteral("1");
    form.ClassId = post.FirstCategoryId;
    form.Privacy = GetValue(1);
    form.Repaste = !GetValue(2).isEmpty();
    form.SendPassword = true;
    // An entry whose ExtraText lacks a type is sent with "1", as a new one is.
    form.Type = GetValue(4).isEmpty() ? QStringLiteral("1") : GetValue(4);
    KxApplyPrivacy(request.PostStatus, true, post.PostPassword, form.Privacy, form.Repaste,
                   form.SendPassword);
    form.Password = post.PostPassword;
    QString answer;
    if (!SubmitForm(main_ + QStringLiteral("/diary/write.php?did=%1&start=0").arg(request.PostId),
                    FormBody(form), answer))
        return;
    // The site reports a refusal as a script alert, in a request that succeeded as such; the whole
    // answer becomes the error text.
    if (answer.contains(QLatin1String("alert"))) {
        SiteFailure(answer);
        return;
    }
    result.PostId = request.PostId;
    // A draft links to its edit form. A published entry gets the address of its page, such as
    // view_12_345.html for member 12 and entry 345, the form that ListTag reads ids from.
    result.Permalink =
        request.PostStatus == 1
            ? main_ + QStringLiteral("/diary/write.php?did=%1&start=0").arg(request.PostId)
            : main_ + QStringLiteral("/diary/view_%1_%2.html").arg(blogIdText_, request.PostId);
    result.Done = true;
}

bool TKibKaiXin001Class::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBADeletePostInfoRec& request) {
    if (!SignInTo(host, request.BlogId))
        return false;
    SetCommonHeaders(main_ + QStringLiteral("/diary/index.php?start=0&classid=0&flag=5"), true);
    // As in AddCategories, the redirect is the confirmation, so it must be seen and not followed.
    Caller().SetHandleRedirects(false);
    QByteArray answer;
    (void)HttpPostText(
        main_ + QStringLiteral("/diary/del.php"),
        TJebFormBody()
            .Add("did", request.PostId, TJebFormEscape::Raw)
            .Add("from", "%2Fdiary%2Findex.php%3Fstart%3D0%26classid%3D0", TJebFormEscape::Raw)
            .Encoded(),
        false, answer);
    Caller().SetHandleRedirects(true);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (KxRedirected(status)) {
        // The redirect left an error status, which must be gone before success is returned. It
        // counts as success when lastURL_ names the diary list; otherwise that address becomes the
        // error text.
        SetStatusNow(TVeyExecutionStatusRec{});
        if (lastURL_.contains(QLatin1String("/diary/index.php")))
            return true;
        SiteFailure(lastURL_);
        return false;
    }
    // Answered in place: the site did not confirm the delete.
    if (status.Success)
        SiteFailure(RawToText(answer));
    return false;
}

// Opens the write page, then sends the picture to the editor's upload address as a multipart form
// and takes the picture's URL from the script in the answer.
void TKibKaiXin001Class::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBANewMediaObjectInfoRec& request,
                                        TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    SetCommonHeaders(main_ + QStringLiteral("/diary/"), false);
    QByteArray page;
    const bool read = HttpGetText(main_ + QStringLiteral("/diary/write.php?classid=0"), page);
    Caller().SetContentType(vsp::kFormType);
    if (!read)
        return;
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    // Both names refer to members of picture, which must live until the post is done because the
    // body is sent as a stream.
    auto& [file, body] = picture;
    body.AddFile(QStringLiteral("img"), request.Media.FileName, &file, request.Media.MimeType);
    body.AddFormField(QStringLiteral("instance"), QStringLiteral("content_editor"));
    body.Finish();
    SetCommonHeaders(main_ + QStringLiteral("/diary/"), false);
    // Set after SetCommonHeaders, which empties the type, and after Finish. The usual form type
    // returns right after the post, before a failure can leave the method.
    Caller().SetContentType(body.ContentType());
    Caller().SetUserAgent(KxAgent(true));
    QByteArray answer;
    const bool posted =
        HttpPostStream(main_ + QStringLiteral("/interface/getimg.php"), body, false, answer);
    Caller().SetContentType(vsp::kFormType);
    if (!posted)
        return;
    const QString text = RawToText(answer);
    result.URL =
        TextBetween(text, QStringLiteral("uploadComplete(\""), QStringLiteral("\")"), false);
    if (result.URL.isEmpty()) {
        // The message is the first quoted text in the call: showerror(1,"Too large"); gives Too
        // large.
        const QString shown =
            TextBetween(text, QStringLiteral("showerror("), QStringLiteral(");"), false);
        SiteFailure(TextBetween(shown, QStringLiteral("\""), QStringLiteral("\""), false));
    }
}

// ----------------------------------------------------------------- parsing

void TKibKaiXin001Class::ListTag(bool& wantText) {
    if (highestOffset_ == 0) {
        if (tag_.Is("div") && tag_.HasAttr("class") && vsp::Has(tag_.Attr("class"), "fy_p")) {
            pager_ = true;
        } else if (pager_ && tag_.Is("div") && tag_.AttrIs("class", "type_list")) {
            pager_ = false;
        } else if (pager_ && tag_.Is("a") && vsp::Has(tag_.Attr("href"), "/diary/index.php") &&
                   tag_.Fire()) {
            const int32_t offset =
                TJebLibUtils::TextAfter(tag_.Attr("href"), QStringLiteral("&start="), false)
                    .toInt();
            highestOffset_ = std::max(highestOffset_, offset);
        }
    }
    if (tag_.Is("div") && vsp::Has(tag_.Attr("class"), "diarymodule_title")) {
        entryOpen_ = true;
        return;
    }
    // dateNext_ is set by DoHTMLText once a published title was read. Clearing it here keeps later
    // spans from being taken as dates.
    if (dateNext_ && tag_.Is("span")) {
        dateNext_ = false;
        wantText = true;
        textFor_ = kKxTextDate;
        return;
    }
    if (!entryOpen_ || !tag_.Is("a") || !tag_.HasAttr("href"))
        return;
    const QString href = tag_.Attr("href");
    TVeyCBAPostInfoRec post;
    post.Link = main_ + href;
    // For blog 12, view_12_345.html gives the id 345 and a published post, whose date stays 0
    // until its span is read. A link to write.php?did=345&start=0 is a draft, dated now as no date
    // is read for it.
    if (href.contains(QLatin1String("/diary/view_"))) {
        post.PostId =
            TextBetween(href, blogIdText_ + QLatin1Char('_'), QStringLiteral(".html"), false);
        post.PostStatus = 0;
        post.DateCreated = 0;
    } else if (href.contains(QLatin1String("/diary/write.php"))) {
        post.PostId = TextBetween(href, QStringLiteral("did="), QStringLiteral("&"), false);
        post.PostStatus = 1;
        post.DateCreated = NowValue();
    } else {
        return;
    }
    // Asked last, when the link is known to be an entry; other links leave above and keep the
    // block open.
    if (!tag_.Fire())
        return;
    entryOpen_ = false;
    posts_.append(post);
    wantText = true;
    textFor_ = kKxTextTitle;
}

// Fills post_ from the write form: the drop-downs by their selected option, the inputs by name.
// Values 1, 2, 4 and 5 are set here, value 3 in GetPost.
void TKibKaiXin001Class::FormTag(bool& wantText) {
    if (tag_.Is("select") && tag_.HasAttr("name")) {
        select_ = tag_.AttrIs("name", "classid")   ? kKxSelectClass
                  : tag_.AttrIs("name", "privacy") ? kKxSelectPrivacy
                                                   : 0;
        return;
    }
    if (tag_.Is("option") && tag_.HasAttr("selected") && tag_.HasAttr("value") && tag_.Fire()) {
        const QString value = tag_.Attr("value");
        if (select_ == kKxSelectClass) {
            post_.Post.FirstCategoryId = value;
            wantText = true;
            textFor_ = kKxTextOption;
        } else if (select_ == kKxSelectPrivacy) {
            // Privacy "3" marks a private entry, state 2, the reverse of KxApplyPrivacy. A draft
            // keeps its state 1.
            SetValue(1, value);
            if (value == QLatin1String("3") && post_.Post.PostStatus == 0)
                post_.Post.PostStatus = 2;
        }
        // The selected option was found, so later options are ignored until another select sets
        // this again.
        select_ = 0;
        return;
    }
    if (!tag_.Is("input") || !tag_.HasAttr("name"))
        return;
    if (tag_.AttrIs("name", "title2") && tag_.HasAttr("value") && tag_.Fire()) {
        post_.Post.Title = tag_.Attr("value");
    } else if (tag_.AttrIs("name", "passwd") && tag_.HasAttr("value") && tag_.Fire()) {
        // Check boxes and radio buttons below count only when checked, as their tags stand in the
        // form either way.
        post_.Post.PostPassword = tag_.Attr("value");
    } else if (tag_.AttrIs("name", "repaste") && tag_.HasAttr("checked") && tag_.Fire()) {
        SetValue(2, QStringLiteral("1"));
    } else if (tag_.AttrIs("name", "type") && tag_.HasAttr("checked") && tag_.HasAttr("value") &&
               tag_.Fire()) {
        SetValue(4, tag_.Attr("value"));
    } else if (tag_.AttrIs("name", "sendpasswd") && tag_.HasAttr("checked") && tag_.Fire()) {
        SetValue(5, QStringLiteral("1"));
    }
}

void TKibKaiXin001Class::DoHTMLTag(const QString& tagName, int32_t position,
                                   const QString& attrName, QString& attrValue, bool& wantText,
                                   bool&, bool&) {
    // Attributes arrive one per call and are gathered in tag_, so the handlers see the same tag
    // again as it grows and test with HasAttr for what they need.
    tag_.Add(tagName, position, attrName, attrValue);
    if (parseMode_ == kKxList)
        ListTag(wantText);
    else if (parseMode_ == kKxWriteForm)
        FormTag(wantText);
}

void TKibKaiXin001Class::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    // Copied and cleared first, so one request from a tag handler is answered by one text.
    const int32_t field = textFor_;
    textFor_ = 0;
    if (field == kKxTextTitle && !posts_.isEmpty()) {
        posts_.last().Title = text.trimmed();
        // Drafts got their date in ListTag, so the wait for a date span starts for published
        // entries alone.
        dateNext_ = posts_.last().PostStatus == 0;
    } else if (field == kKxTextDate && !posts_.isEmpty()) {
        posts_.last().DateCreated = ParseListDate(text);
    } else if (field == kKxTextOption) {
        post_.Post.FirstCategory = text.trimmed();
    }
}

constexpr int32_t kKaiXin001HostIds[] = {3020};
// No "/" at the end: paths joined to these hosts begin with one, as in main_ + "/diary/".
constexpr TProviderHostDefault kKaiXin001Hosts[] = {
    {VeyProviderRole::KaiXin001Main, "http://www.kaixin001.com"},
    {VeyProviderRole::KaiXin001Security, "https://security.kaixin001.com"},
    {VeyProviderRole::KaiXin001Static, "http://img.kaixin001.com.cn"},
};

VEY_SITE_PROVIDER(TKibKaiXin001Class, .HostIds = kKaiXin001HostIds, .Hosts = kKaiXin001Hosts);

#include "VeyBabyTreeClass.h"

#include "JebHTTPErrorCodes.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"
#include "VeyJRJBabyTreeKaiXin001Hosts.h"
#include "VeyPictureUpload.h"
#include "VeySiteForm.h"
#include "VeySiteRegistration.h"

#include <QFile>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kBtMember = 2, kBtCategories = 3, kBtPublished = 4, kBtEditForm = 5,
                  kBtDrafts = 11, kBtCategoriesAgain = 14;
constexpr uint8_t kBtSiteFailure = 98;
// What the next text fills.
constexpr uint8_t kBtTextOption = 1;

const QString kBtDraftMarker = QStringLiteral("&tab=journal&view=single_draft&draft_id=");

struct TBtChannel {
    const char* Code;
    const char* Name;
};
constexpr TBtChannel kBtChannels[] = {
    {"8", "孕育成长"}, {"9", "生活休闲"}, {"4", "随笔杂谈"}, {"2", "情感家庭"}, {"6", "照片日记"}};

QString BtText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The text after a marker up to the next "/", or to the end when none follows.
QString BtSegmentAfter(const QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return {};
    const QString rest = text.mid(at + marker.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    return slash < 0 ? rest : rest.left(slash);
}

}  // namespace

struct TKibBabyTreeClass::TEntryForm {
    QString Title, Date, Category, Content, Tags, Overall;
};

TKibBabyTreeClass::TKibBabyTreeClass() {
    providerId_ = Id;
    main_ = ProviderHost(VeyProviderRole::BabyTreeMain);
    home_ = ProviderHost(VeyProviderRole::BabyTreeHome);
    upload_ = ProviderHost(VeyProviderRole::BabyTreeUpload);
    static_ = ProviderHost(VeyProviderRole::BabyTreeStatic);
    Caller().SetContentType(vsp::kFormType);
    SetParserCharset(3);
}

std::pair<QString, QString> TKibBabyTreeClass::PickChannel(const QString& tags) {
    for (const TBtChannel& channel : kBtChannels)
        if (tags.contains(BtText(channel.Name)))
            return {QLatin1String(channel.Code), BtText(channel.Name)};
    return {};
}

QStringList TKibBabyTreeClass::FillChannelNames() {
    QStringList names;
    for (const TBtChannel& channel : kBtChannels)
        names.append(BtText(channel.Name));
    return names;
}

QString TKibBabyTreeClass::DateText(TDateTime date) {
    const TDateTime when = date == NoDateTime ? NowValue() : date;
    return QDateTimeFromDateTime(when).toString(QStringLiteral("yyyy-MM-dd"));
}

QString TKibBabyTreeClass::TagsText(const QString& tags) {
    if (tags.trimmed().isEmpty())
        return URLEncodeText(BtText("随笔杂谈"), true);
    return URLEncodeText(tags, true)
        .replace(QLatin1String("%2C"), QLatin1String("%EF%BC%8C"), Qt::CaseInsensitive);
}

TDateTime TKibBabyTreeClass::ParseFormDate(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype first = t.indexOf(QLatin1Char('-'));
    const qsizetype second = first < 0 ? -1 : t.indexOf(QLatin1Char('-'), first + 1);
    if (first < 4 || second < 0)
        return NowValue();
    const qsizetype space = t.indexOf(QLatin1Char(' '), second + 1);
    const QString day = space < 0 ? t.mid(second + 1, 2) : t.mid(space - 2, 2);
    bool okY = false, okM = false, okD = false;
    const QDate date(t.mid(first - 4, 4).toInt(&okY), t.mid(second - 2, 2).toInt(&okM),
                     day.toInt(&okD));
    if (!okY || !okM || !okD || !date.isValid())
        return NowValue();
    return DateTimeFromQDateTime(QDateTime(date, QTime(0, 0)));
}

bool TKibBabyTreeClass::TitleTooLong(const QString& title) {
    if (title.toUcs4().size() <= MaxTitleLength)
        return false;
    SetFailure(CodeRefused, QStringLiteral("EJebServerError"), BtText("标题不能超过25个字"));
    return true;
}

// ------------------------------------------------------------------ log-in

bool TKibBabyTreeClass::Login(const TVeyCBACustomHostInfoRec& host) {
    if (!ReuseLoginSession(host.UserName, host.Password, sessionText_, QString())) {
        SetFormHeaders(main_ + QLatin1Char('/'));
        QByteArray answer;
        // Both values encoded: a "&" or "+" of a password would split the form.
        if (!HttpPostText(main_ + QStringLiteral("/common/reg.ajax.php"),
                          TJebFormBody()
                              .Add("email", host.UserName.trimmed())
                              .Add("password", host.Password)
                              .Add("p", "1")
                              .Add("action", "login")
                              .Encoded(),
                          false, answer))
            return false;
        const QString text = TJebRegExpr::DecodeUnicodeEscapes(RawToText(answer));
        if (!text.contains(QLatin1String("\"status\":\"success\"")) &&
            !text.contains(BtText("目前已经登录"))) {
            const QString message =
                TextBetween(text, QStringLiteral("\"text\":\""), QStringLiteral("\""), false);
            SiteFailure(message.isEmpty() ? text : message);
            return false;
        }
    }
    if (parseMode_ == kBtMember) {
        QByteArray page;
        if (!HttpGetText(main_ + QStringLiteral("/user/my.php"), page))
            return false;
        const QString text = RawToText(page);
        if (text.contains(BtText("用户被暂停使用"))) {
            SiteFailure(BtText("用户被暂停使用"));
            return false;
        }
        const qsizetype end = text.lastIndexOf(QLatin1String("/j\""));
        const QString start = QLatin1Char('"') + home_ + QStringLiteral("/u/u");
        const qsizetype from = end < 0 ? -1 : text.lastIndexOf(start, end);
        const QString digits =
            from < 0 ? QString() : text.mid(from + start.size(), end - from - start.size());
        bool numeric = false;
        (void)digits.toULongLong(&numeric);
        blogIdText_ = numeric ? QLatin1Char('u') + digits : QString();
        blogURLText_ = home_ + QStringLiteral("/u/") + blogIdText_ + QStringLiteral("/j");
    } else {
        blogURLText_ = host.BlogURL;
    }
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibBabyTreeClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                      TVeyCBAGetUsersBlogsResultRec& result) {
    parseMode_ = kBtMember;
    blogIdText_.clear();
    if (!Login(host))
        return;
    result.Text1 = blogIdText_;
    result.Text2 = static_ + QStringLiteral("/img/common/favicon.ico");
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogId = blogIdText_;
    blog.BlogName = BtText("日记");
    blog.URL = blogURLText_;
    blog.Tags = FillChannelNames();
    result.Blogs = {blog};
    (void)CheckBlogID(blogIdText_);
}

void TKibBabyTreeClass::ReadCategories() {
    categories_.Categories.clear();
    SetFormHeaders(host_.BlogURL.isEmpty() ? blogURLText_ : host_.BlogURL, false);
    QByteArray page;
    const bool read = HttpGetText(
        main_ +
            QStringLiteral("/user/showuser.php?uid=%1&tab=journal&view=cadmin").arg(blogIdText_),
        page);
    Caller().SetContentType(vsp::kFormType);
    if (!read)
        return;
    categories_.Text = blogURLText_;
    const QString text = RawToText(page);
    const QString marker = blogURLText_ + QStringLiteral("/list/cid/");
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at)) {
        at += marker.size();
        const qsizetype quote = text.indexOf(QLatin1Char('"'), at);
        if (quote < 0)
            break;
        TVeyCBAGetCategoriesItemResultRec item;
        item.CategoryId = text.mid(at, quote - at);
        const qsizetype open = text.indexOf(QLatin1Char('>'), quote);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('<'), open);
        if (close < 0)
            break;
        item.Name = TJebLibUtils::HTMLDecode(text.mid(open + 1, close - open - 1));
        item.URL = marker + item.CategoryId;
        categories_.Categories.append(item);
        at = close;
    }
}

void TKibBabyTreeClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetCategoriesInfoRec& request,
                                      TVeyCBAGetCategoriesResultRec& result) {
    parseMode_ = kBtCategories;
    categories_ = TVeyCBAGetCategoriesResultRec{};
    host_ = host;
    if (!SignInTo(host, request.BlogId))
        return;
    ReadCategories();
    result = categories_;
}

bool TKibBabyTreeClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                      TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    const QString admin = TJebFormBody()
                              .Add("uid", blogIdText_, TJebFormEscape::Raw)
                              .Add("tab", "journal")
                              .Add("view", "cadmin")
                              .AppendTo(main_ + QStringLiteral("/user/showuser.php"));
    SetFormHeaders(admin);
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray answer;
    if (!HttpGetText(TJebFormBody()
                         .Add("action", "create")
                         .Add("title", name)
                         .Add("submit", "%E7%A1%AE%E5%AE%9A", TJebFormEscape::Raw)
                         .AppendTo(admin),
                     answer))
        return false;
    const QString text = RawToText(answer);
    bool made = false;
    if (text.contains(name)) {
        parseMode_ = kBtCategoriesAgain;
        ReadCategories();
        made = TakeCategoryNamed(name, items);
    }
    if (!made && Succeeded())
        SiteFailure(text);
    parseMode_ = mode;
    return made;
}

bool TKibBabyTreeClass::ReadListPage(const QString& address, uint8_t mode) {
    QByteArray page;
    if (!HttpGetText(address, page))
        return false;
    parseMode_ = mode;
    pager_ = false;
    entryOpen_ = false;
    ParseHTMLRaw(page);
    return true;
}

void TKibBabyTreeClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetRecentPostsInfoRec& request,
                                       TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    pageCount_ = 0;
    parseMode_ = kBtPublished;
    if (!Login(host))
        return;
    Progress(10);
    blogIdText_ = request.BlogId;
    const int32_t wanted = StartList(request);
    const QString list = home_ + QStringLiteral("/u/%1/j/list/%2");
    if (!ReadListPage(list.arg(blogIdText_).arg(1), kBtPublished))
        return;
    if (posts_.size() >= wanted) {
        posts_ = posts_.mid(0, wanted);
        pageCount_ = 0;
    }
    Progress(20);
    const int32_t pages = pageCount_;
    for (int32_t p = 2; p <= pages && posts_.size() < wanted; ++p) {
        if (!ReadListPage(list.arg(blogIdText_).arg(p), kBtPublished))
            break;
        if (posts_.size() >= wanted)
            posts_ = posts_.mid(0, wanted);
        Progress(p * 80 / pages + 20);
    }
    if (posts_.size() < wanted &&
        ReadListPage(main_ + QStringLiteral("/user/showuser.php?uid=%1&tab=journal&view=draft_list")
                                 .arg(blogIdText_),
                     kBtDrafts))
        posts_ = posts_.mid(0, wanted);
    Progress(100);
    result.Posts = posts_;
}

void TKibBabyTreeClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAGetPostInfoRec& request,
                                TVeyCBAGetPostResultRec& result) {
    BeginPost(request);
    parseMode_ = kBtEditForm;
    if (!Login(host))
        return;
    const QString form =
        request.Permalink.contains(QLatin1String("draft_id"))
            ? QStringLiteral("/user/showuser.php?uid=%1&tab=journal&view=edit_draft&draft_id=%2")
            : QStringLiteral("/user/showuser.php?uid=%1&tab=journal&view=update&journalid=%2");
    ClearValues();
    QByteArray page;
    if (!HttpGetText(main_ + form.arg(request.BlogId, request.PostId), page))
        return;
    readOption_ = false;
    optionPending_ = false;
    ParseHTMLRaw(page);
    post_.Post.ExtraText = GetValuesText();
    result = post_;
}

bool TKibBabyTreeClass::ReadForm(const QString& address, QString& crumb) {
    SetFormHeaders(blogURLText_);
    QByteArray page;
    if (!HttpGetText(address, page))
        return false;
    crumb = TextBetween(RawToText(page), QStringLiteral("id=\"crumb\" value=\""),
                        QStringLiteral("\""), false);
    return true;
}

void TKibBabyTreeClass::AddEntryFields(TJebFormBody& body, const TEntryForm& form) const {
    // The site's own form sends an empty field after the category ("&&").
    body.Add("title", form.Title)
        .Add("date", form.Date, TJebFormEscape::Raw)
        .Add("category", form.Category + u'&', TJebFormEscape::Raw)
        .Add("catName", QString())
        .Add("content", form.Content)
        .Add("letterid", "0")
        .Add("tags", TagsText(form.Tags), TJebFormEscape::Raw)
        .Add("overall", form.Overall, TJebFormEscape::Raw);
}

bool TKibBabyTreeClass::PostEntry(const QString& referer, const QString& body, QString& answer) {
    SetFormHeaders(referer);
    QByteArray bytes;
    Caller().SetHandleRedirects(false);
    const bool posted =
        HttpPostText(main_ + QStringLiteral("/user/showuser.php"), body, false, bytes);
    Caller().SetHandleRedirects(true);
    answer = RawToText(bytes);
    return posted;
}

namespace {

void BtAddRecommendation(TJebFormBody& body, const QString& code) {
    if (code.isEmpty()) {
        body.Add("target_id", "8");
        return;
    }
    body.Add("recommand", "true").Add("target_id", code, TJebFormEscape::Raw);
}

bool BtRedirected(const TVeyExecutionStatusRec& status) {
    return !status.Success && status.ErrorCode == JebHTTPError::RedirectNotFollowed;
}

}  // namespace

void TKibBabyTreeClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBANewPostInfoRec& request,
                                TVeyCBANewPostResultRec& result) {
    if (TitleTooLong(request.Post.Title))
        return;
    if (!SignInTo(host, request.BlogId))
        return;
    const QString address =
        main_ + QStringLiteral("/user/showuser.php?uid=%1&tab=journal&view=new").arg(blogIdText_);
    QString crumb;
    if (!ReadForm(address, crumb))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    const QString channel = PickChannel(post.Keywords).first;
    (void)EnsureNewCategory(post, result.Categories);
    result.DatePublished = DateOrNow(post.DateCreated);
    TEntryForm form;
    form.Title = post.Title;
    form.Content = post.Content;
    form.Date = DateText(post.DateCreated);
    form.Category = post.FirstCategoryId.isEmpty() ? QStringLiteral("0") : post.FirstCategoryId;
    form.Tags = post.Keywords;
    form.Overall = request.PostStatus == 2 ? QStringLiteral("close") : QStringLiteral("open");
    const bool draft = request.PostStatus == 1;
    TJebFormBody fields;
    fields.Add("uid", blogIdText_, TJebFormEscape::Raw)
        .Add("tab", "journal")
        .Add("view", "new")
        .Add("action", draft ? QStringLiteral("savedraft") : QStringLiteral("create"))
        .Add("crumb", crumb, TJebFormEscape::Raw)
        .Add("random", QString());
    AddEntryFields(fields, form);
    BtAddRecommendation(fields, channel);
    const QString body = fields.Encoded();
    QString answer;
    const bool posted = PostEntry(address, body, answer);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (draft && BtRedirected(status)) {
        SetStatusNow(TVeyExecutionStatusRec{});
        result.PostId =
            TextBetween(lastURL_, QStringLiteral("&draft_id="), QStringLiteral("&"), false);
        result.Permalink =
            main_ +
            QStringLiteral("/user/showuser.php?uid=%1&tab=journal&view=single_draft&draft_id=%2")
                .arg(blogIdText_, result.PostId);
    } else if (posted && answer.contains(QLatin1String("\"status\":\"ok\""))) {
        result.PostId =
            TextBetween(answer, QStringLiteral("\"jid\":\""), QStringLiteral("\""), false);
        result.Permalink = home_ + QStringLiteral("/u/%1/j/%2").arg(blogIdText_, result.PostId);
    }
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        if (posted || BtRedirected(status))
            SiteFailure(TJebRegExpr::DecodeUnicodeEscapes(answer));
    }
}

void TKibBabyTreeClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAEditPostInfoRec& request,
                                 TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (TitleTooLong(request.Post.Title))
        return;
    const bool wasDraft = request.Post.Link.contains(QLatin1String("draft_id"));
    if (!wasDraft && request.PostStatus == 1) {
        SetFailure(CodeRefused, QStringLiteral("EJebServerError"),
                   BtText("宝宝树不支持编辑文章为草稿"));
        return;
    }
    if (!SignInTo(host, request.BlogId))
        return;
    const QString address =
        main_ +
        (wasDraft
             ? QStringLiteral("/user/showuser.php?uid=%1&tab=journal&view=edit_draft&draft_id=%2")
             : QStringLiteral("/user/showuser.php?uid=%1&tab=journal&view=update&journalid=%2"))
            .arg(blogIdText_, request.PostId);
    QString crumb;
    if (!ReadForm(address, crumb))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    const QString channel = PickChannel(post.Keywords).first;
    (void)EnsureNewCategory(post, result.Categories);
    result.DatePublished = DateOrNow(post.DateCreated);
    SetValuesText(post.ExtraText);
    TEntryForm form;
    form.Title = post.Title;
    form.Content = post.Content;
    form.Date = DateText(post.DateCreated);
    form.Category = post.FirstCategoryId.isEmpty() ? QStringLiteral("0") : post.FirstCategoryId;
    form.Tags = post.Keywords;
    form.Overall = request.PostStatus == 2 ? QStringLiteral("close") : GetValue(1);
    if (form.Overall.isEmpty())
        form.Overall = QStringLiteral("open");
    const bool staysDraft = request.PostStatus == 1;
    TJebFormBody fields;
    fields.Add("uid", blogIdText_, TJebFormEscape::Raw).Add("tab", "journal");
    if (!wasDraft) {
        fields.Add("view", "update")
            .Add("action", "update")
            .Add("crumb", QString())
            .Add("random", QString())
            .Add("journalid", request.PostId, TJebFormEscape::Raw);
        AddEntryFields(fields, form);
    } else {
        fields.Add("view", staysDraft ? QStringLiteral("edit_draft") : QStringLiteral("new"))
            .Add("action", staysDraft ? QStringLiteral("update") : QStringLiteral("create"))
            .Add("crumb", crumb, TJebFormEscape::Raw)
            .Add("random", QString())
            .Add("journalid", QString())
            .Add("draft_id", request.PostId, TJebFormEscape::Raw);
        AddEntryFields(fields, form);
        BtAddRecommendation(fields, channel);
    }
    const QString body = fields.Encoded();
    QString answer;
    const bool posted = PostEntry(address, body, answer);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (posted && answer.contains(QLatin1String("\"status\":\"ok\""))) {
        result.PostId = request.PostId;
        result.Permalink = request.Post.Link;
    } else if (BtRedirected(status)) {
        SetStatusNow(TVeyExecutionStatusRec{});
        if (!wasDraft || staysDraft) {
            result.PostId = request.PostId;
            result.Permalink = request.Post.Link;
        } else {
            result.PostId = BtSegmentAfter(lastURL_, QStringLiteral("/j/"));
            result.Permalink = home_ + QStringLiteral("/u/%1/j/%2").arg(blogIdText_, result.PostId);
        }
    }
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        if (posted || BtRedirected(status))
            SiteFailure(answer);
        return;
    }
    result.Done = true;
}

bool TKibBabyTreeClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBADeletePostInfoRec& request) {
    if (!SignInTo(host, request.BlogId))
        return false;
    // The delete task hands the entry's permalink over in the extra text.
    const bool draft = request.ExtraText.contains(QLatin1String("draft_id"));
    const QString target =
        draft
            ? QStringLiteral(
                  "/user/showuser.php?uid=%1&tab=journal&view=draft_list&action=delete&draft_id=%2")
            : QStringLiteral(
                  "/user/showuser.php?uid=%1&tab=journal&view=list&action=delete&journalid=%2");
    QByteArray page;
    if (!HttpGetText(main_ + target.arg(blogIdText_, request.PostId), page))
        return false;
    // The site answers alike whatever it did: the list tells.
    posts_.clear();
    pageCount_ = 0;
    const bool listed =
        draft
            ? ReadListPage(
                  main_ + QStringLiteral("/user/showuser.php?uid=%1&tab=journal&view=draft_list")
                              .arg(blogIdText_),
                  kBtDrafts)
            : ReadListPage(home_ + QStringLiteral("/u/%1/j/list/1").arg(blogIdText_), kBtPublished);
    if (!listed)
        return false;
    for (const TVeyCBAPostInfoRec& post : posts_)
        if (post.PostId == request.PostId) {
            SiteFailure(QStringLiteral("The entry %1 is still listed after its deletion.")
                            .arg(request.PostId));
            return false;
        }
    return true;
}

void TKibBabyTreeClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBANewMediaObjectInfoRec& request,
                                       TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString formPage =
        main_ + QStringLiteral("/user/popalbum_new.php?tab=photo&action=new_s_ph");
    SetFormHeaders(main_ + QStringLiteral("/user/popalbum_new.php?tab=photo&view=photo_list"));
    QByteArray page;
    if (!HttpGetText(formPage, page))
        return;
    QString rest = RawToText(page);
    const QString sessionId = TJebLibUtils::GetBetweenAndRest(
        rest, QStringLiteral("id=\"session_id\" value=\""), QStringLiteral("\""), rest, false);
    const QString albums =
        TJebLibUtils::GetBetweenAndRest(rest, QStringLiteral("<select id=\"id_albumList\""),
                                        QStringLiteral("</select>"), rest, false);
    QString albumId;
    const QString optionMarker = QStringLiteral("<option  value=");
    for (qsizetype at = albums.indexOf(optionMarker); at >= 0 && albumId.isEmpty();
         at = albums.indexOf(optionMarker, at)) {
        at += optionMarker.size();
        const qsizetype close = albums.indexOf(QLatin1Char('>'), at);
        const QString option = close < 0 ? albums.mid(at) : albums.mid(at, close - at);
        if (!option.contains(QLatin1String("selected")))
            continue;
        albumId = TextBetween(option, QStringLiteral("'"), QStringLiteral("'"), false);
        if (albumId.isEmpty())
            albumId = option.section(QLatin1Char(' '), 0, 0);
    }
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("action"), QStringLiteral("do"));
    body.AddFormField(QStringLiteral("id"), QString());
    body.AddFormField(QStringLiteral("session_id"), sessionId);
    body.AddFormField(QStringLiteral("album_id"), albumId);
    body.AddFile(QStringLiteral("upload_file"), request.Media.FileName, &file,
                 request.Media.MimeType);
    body.AddFormField(QStringLiteral("title"), request.Media.FileName);
    body.AddFormField(QStringLiteral("tags"), QString());
    body.AddFormField(QStringLiteral("description"), QString());
    body.AddFormField(QStringLiteral("urlTo"), main_ + QStringLiteral("/user/popalbum_new.php"));
    body.AddFormField(QStringLiteral("photoType"), QStringLiteral("photo_url"));
    body.AddFormField(QStringLiteral("overall"), QStringLiteral("open"));
    body.Finish();
    SetFormHeaders(formPage);
    Caller().SetContentType(body.ContentType());
    Caller().SetHandleRedirects(false);
    QByteArray answer;
    (void)HttpPostStream(upload_ + QStringLiteral("/content/post_single_myphoto_new.php"), body,
                         false, answer);
    Caller().SetHandleRedirects(true);
    Caller().SetContentType(vsp::kFormType);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (BtRedirected(status)) {
        SetStatusNow(TVeyExecutionStatusRec{});
        result.URL = TextBetween(lastURL_, QStringLiteral("?photo_url="),
                                 QStringLiteral("&photoType="), false);
        if (result.URL.isEmpty())
            SiteFailure(lastURL_);
    } else if (status.Success) {
        SiteFailure(RawToText(answer));
    }
}

// ----------------------------------------------------------------- parsing

void TKibBabyTreeClass::ListTag(bool& wantText) {
    (void)wantText;
    if (parseMode_ == kBtDrafts) {
        if (tag_.Is("a") && tag_.Attr("href").contains(kBtDraftMarker) && tag_.Fire()) {
            TVeyCBAPostInfoRec post;
            post.PostId = TJebLibUtils::TextAfter(tag_.Attr("href"), kBtDraftMarker, false);
            post.Link = main_ + tag_.Attr("href");
            post.PostStatus = 1;
            posts_.append(post);
        }
        return;
    }
    if (tag_.Is("input") && tag_.AttrIs("name", "ids[]")) {
        entryOpen_ = true;
    } else if (entryOpen_ && tag_.Is("a") && tag_.HasAttr("href") && tag_.Fire()) {
        entryOpen_ = false;
        const QString href = tag_.Attr("href");
        const qsizetype at = href.toLower().indexOf(QLatin1String("/j/"));
        const QString id = at < 0 ? QString() : href.mid(at + 3);
        if (!id.isEmpty()) {
            TVeyCBAPostInfoRec post;
            post.PostId = id;
            post.Link = href;
            post.PostStatus = 0;
            post.DateCreated = 0;
            posts_.append(post);
        }
    }
    if (pageCount_ != 0 && !pager_)
        return;
    if (tag_.Is("div") && tag_.AttrIs("class", "r_f_pagelist") && tag_.Fire()) {
        pager_ = true;
    } else if (pager_ && tag_.Is("div")) {
        pager_ = false;
    } else if (pager_ && tag_.Is("a") && tag_.HasAttr("href") &&
               vsp::Has(tag_.Attr("href"), "/j/list/") && tag_.Fire()) {
        bool ok = false;
        const int32_t page =
            TJebLibUtils::TextAfter(tag_.Attr("href"), QStringLiteral("/j/list/"), false)
                .toInt(&ok);
        const int32_t number = ok ? page : 1;
        if (number > pageCount_)
            pageCount_ = number;
        else
            pager_ = false;
    }
}

void TKibBabyTreeClass::FormTag(bool& wantText) {
    if (tag_.Is("select") && tag_.HasAttr("name")) {
        readOption_ = tag_.AttrIs("name", "category");
        return;
    }
    if (readOption_ && tag_.Is("option") && tag_.HasAttr("selected") && tag_.HasAttr("value") &&
        tag_.Fire()) {
        post_.Post.FirstCategoryId = tag_.Attr("value");
        wantText = true;
        return;
    }
    if (!tag_.Is("input") || !tag_.HasAttr("name") || !tag_.HasAttr("value"))
        return;
    const QString value = tag_.Attr("value");
    if (tag_.AttrIs("name", "title") && tag_.Fire()) {
        post_.Post.Title = value;
    } else if (tag_.AttrIs("name", "date") && tag_.Fire()) {
        post_.Post.DateCreated = ParseFormDate(value);
    } else if (tag_.AttrIs("name", "content") && tag_.Fire()) {
        post_.Post.Content = TJebLibUtils::HTMLDecode(value);
    } else if (tag_.AttrIs("name", "tags") && tag_.Fire()) {
        post_.Post.Keywords = QString(value).replace(BtText("， "), QStringLiteral(","));
    } else if (tag_.AttrIs("name", "overall") && tag_.HasAttr("checked") && tag_.Fire()) {
        SetValue(1, value);
        if (value == QLatin1String("close") && post_.Post.PostStatus == 0)
            post_.Post.PostStatus = 2;
    }
}

void TKibBabyTreeClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                  QString& attrValue, bool& wantText, bool&, bool&) {
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kBtPublished:
        case kBtDrafts:
            ListTag(wantText);
            return;
        case kBtEditForm:
            FormTag(wantText);
            if (wantText) {
                readOption_ = false;
                optionPending_ = true;
            }
            return;
        default:
            return;
    }
}

void TKibBabyTreeClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    // The page title comes unasked.
    if (parseMode_ == kBtEditForm && optionPending_)
        post_.Post.FirstCategory = text.trimmed();
    optionPending_ = false;
}

constexpr int32_t kBabyTreeHostIds[] = {3021};
constexpr TProviderHostDefault kBabyTreeHosts[] = {
    {VeyProviderRole::BabyTreeMain, "http://www.babytree.com"},
    {VeyProviderRole::BabyTreeHome, "http://home.babytree.com"},
    {VeyProviderRole::BabyTreeUpload, "http://upload.babytree.com"},
    {VeyProviderRole::BabyTreeStatic, "http://static.babytree.com"},
};

VEY_SITE_PROVIDER(TKibBabyTreeClass, .HostIds = kBabyTreeHostIds, .Hosts = kBabyTreeHosts);

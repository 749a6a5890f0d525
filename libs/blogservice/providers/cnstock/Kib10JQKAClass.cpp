#include "Kib10JQKAClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebHTTPErrorCodes.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyCNStockChinaCom10JQKACCStockHosts.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kJqkCategories = 3, kJqkList = 4, kJqkEdit = 5, kJqkCategoriesAgain = 14;
constexpr uint8_t kJqkSiteFailure = 98, kJqkTooLarge = 104;
constexpr int64_t kJqkPictureLimit = 1024000;
// Parse states.
constexpr uint8_t kJqkTitle = 1, kJqkDate = 2, kJqkCategoryName = 5, kJqkEntry = 14, kJqkPager = 15,
                  kJqkShown = 20, kJqkSubject = 21, kJqkSubjectName = 22, kJqkOpen = 23,
                  kJqkBody = 24;

constexpr vsp::TSiteNamedId kJqkChannels[] = {
    {"娱乐", "娱乐"}, {"文化", "文化"}, {"体育", "体育"}, {"情感", "情感"}, {"IT", "IT"},
    {"财经", "财经"}, {"股票", "股票"}, {"校园", "校园"}, {"教育", "教育"}, {"星座", "星座"},
    {"旅游", "旅游"}, {"时尚", "时尚"}, {"休闲", "休闲"}, {"美食", "美食"}, {"汽车", "汽车"},
    {"军事", "军事"}, {"房产", "房产"}, {"家居", "家居"}, {"育儿", "育儿"}, {"健康", "健康"},
    {"游戏", "游戏"}, {"杂谈", "杂谈"}};

// The site's button values, already encoded in its code page.
const QString kJqkLogInButton = QStringLiteral("%B5%C7%A1%A1%C2%BC");
const QString kJqkPublishButton = QStringLiteral("%B7%A2%B1%ED");
const QString kJqkEditButton = QStringLiteral("%D0%DE%B8%C4");

QString JqkText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString JqkJoinTags(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    return second.isEmpty() ? first : first + u',' + second;
}

}  // namespace

TKib10JQKAClass::TKib10JQKAClass() {
    providerId_ = Id;
    passport_ = ProviderHost(VeyProviderRole::TenJQKAPassport);
    blog_ = ProviderHost(VeyProviderRole::TenJQKABlog);
    postHost_ = ProviderHost(VeyProviderRole::TenJQKAPost);
    portal_ = ProviderHost(VeyProviderRole::TenJQKAPortal);
    blogHost_ = QUrl(blog_).host();
    Caller().SetUserAgent(vsp::kLumivoUserAgent);
    Caller().SetContentType(vsp::kFormType);
}

QString TKib10JQKAClass::FindChannel(const QString& text) {
    return vsp::FirstNamedIn(kJqkChannels, text, {"杂谈", "杂谈"}).first;
}

QStringList TKib10JQKAClass::GetChannelNames() {
    return vsp::NamesOf(kJqkChannels);
}

QString TKib10JQKAClass::ChannelNameOf(const QString& id) {
    return vsp::NameWithId(kJqkChannels, id, JqkText("杂谈"));
}

TDateTime TKib10JQKAClass::ParseListDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s+(\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    return ReadListDate(text, form);
}

// ------------------------------------------------------------------ log-in

bool TKib10JQKAClass::Login(const TVeyCBACustomHostInfoRec& host) {
    // Asked even when a fresh sign-in is wanted: it ties the new login to the account.
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) &&
        !inNewCategory_) {
        blogURLText_ = host.BlogURL;
        return true;
    }
    // A typed password may hold "&", "+" or "%".
    const QString body =
        TJebFormBody(0)
            .Add("act", "login_submit")
            .Add("redir", QStringLiteral("http%3A%2F%2F") + blogHost_ + "%2F", TJebFormEscape::Raw)
            .Add("uname", host.UserName.trimmed())
            .Add("passwd", host.Password)
            .Add("submit", kJqkLogInButton, TJebFormEscape::Raw)
            .Encoded();
    SetFormHeaders(passport_ + QStringLiteral("/login"));
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    Caller().SetHandleRedirects(false);
    QByteArray answer;
    const bool plain = HttpPostText(passport_ + QStringLiteral("/login"), body, false, answer);
    Caller().SetHandleRedirects(true);
    if (plain) {
        // Not let in: without a session every list would come back empty.
        SetBadResponse(DecodeFromCodePage(answer));
        return false;
    }
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (status.ErrorCode != JebHTTPError::RedirectNotFollowed)
        return false;
    QByteArray page;
    if (!HttpGetText(blog_ + QStringLiteral("/zmanage/index.php"), page))
        return false;
    const QString text = RawToText(page);
    if (!text.contains(JqkText("博客管理"))) {
        SiteFailure(text);
        return false;
    }
    blogURLText_ = host.BlogURL;
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKib10JQKAClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                    TVeyCBAGetUsersBlogsResultRec& result) {
    if (!Login(host))
        return;
    result.Text1 = host.UserName;
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/zmy_blog/"), bytes))
        return;
    QString rest;
    const QString header = TJebLibUtils::GetBetweenRawAndRest(
        bytes, QStringLiteral("<div id=\"header\">"), QStringLiteral("</div>"), rest, true);
    QString inHeader;
    const QString title = TJebLibUtils::GetBetweenAndRest(header, QStringLiteral("<h1>"),
                                                          QStringLiteral("<em>"), inHeader, true);
    const QString address = TJebLibUtils::GetBetween(inHeader, QStringLiteral("<a href=\""),
                                                     QStringLiteral("\""), true);
    result.Text2 = portal_ + QStringLiteral("/favicon.ico");
    if (address.isEmpty())
        return;
    blogURLText_ = address;
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.BlogName = title.trimmed();
    blog.URL = address;
    blog.BlogId =
        TJebLibUtils::GetBetween(rest, QStringLiteral("user_id = '"), QStringLiteral("'"), true);
    blog.Tags = GetChannelNames();
    if (CheckBlogID(blog.BlogId))
        result.Blogs = {blog};
}

void TKib10JQKAClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAGetCategoriesInfoRec&,
                                    TVeyCBAGetCategoriesResultRec& result) {
    uint8_t mode = parseMode_;
    if (mode != kJqkCategoriesAgain) {
        if (!Login(host))
            return;
        categories_.Text = blogURLText_;
        mode = kJqkCategories;
    }
    QByteArray bytes;
    if (HttpGetText(blog_ + QStringLiteral("/zmanage/pcate.php?"), bytes)) {
        // The site's own category is never listed on the page.
        TVeyCBAGetCategoriesItemResultRec own;
        own.Name = JqkText("股市日志");
        own.CategoryId = QStringLiteral("-1");
        categories_.Categories = {own};
        parseMode_ = mode;
        parseState_ = 0;
        tag_ = TVeySiteTag{};
        ParseHTMLText(RawToText(bytes));
    }
    result = categories_;
}

bool TKib10JQKAClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                    TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const QString name = details.first().Name;
    IJebHTTPCaller& caller = Caller();
    SetFormHeaders(blog_ + QStringLiteral("/zmanage/pcate.php?"));
    caller.SetAccept(QStringLiteral("*/*"));
    caller.SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray bytes;
    const bool sent =
        HttpPostText(blog_ + QStringLiteral("/zmanage/ajaxPcate.php"),
                     TJebFormBody().Add("op", "add").Add("cate", name).Encoded(), false, bytes);
    const QString answer = QString::fromUtf8(bytes);
    if (sent && answer.contains(name)) {
        TVeyCBAGetCategoriesItemResultRec item;
        item.Name = name;
        item.CategoryId = answer.left(answer.indexOf(QLatin1String("##HEXIN##"))).trimmed();
        items = {item};
        return true;
    }
    if (sent || Succeeded())
        SiteFailure(answer);
    return false;
}

void TKib10JQKAClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetRecentPostsInfoRec& request,
                                     TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    if (!Login(host))
        return;
    RaiseProgress(10);
    const int32_t wanted = std::max(request.Count, 0);
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const QString list = blog_ + QStringLiteral("/zmanage/index.php?page=%1");
    pageCount_ = 0;
    const bool first = ParsePage(list.arg(1), kJqkList);
    RaiseProgress(20);
    if (first) {
        if (full())
            pageCount_ = 0;
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t page) { return ParsePage(list.arg(page), kJqkList); },
            [&](int32_t page, int32_t pages) { RaiseProgress(page * 70 / pages + 20); });
    }
    (void)full();
    Progress(100);
    result.Posts = posts_;
}

void TKib10JQKAClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBAGetPostInfoRec& request,
                              TVeyCBAGetPostResultRec& result) {
    if (!SignInForPost(host, request))
        return;
    rawContent_.clear();
    if (ParsePage(blog_ + QStringLiteral("/zmanage/index.php?op=edit&id=") + request.PostId,
                  kJqkEdit)) {
        post_.Post.ExtraText = GetValuesText();
        const qsizetype open = rawContent_.indexOf(u'>');
        const QString body = rawContent_.mid(open + 1);
        const qsizetype end = body.indexOf(QLatin1String("</textarea>"), 0, Qt::CaseInsensitive);
        post_.Post.Content = end < 0 ? body : body.left(end);
    }
    if (post_.Post.FirstCategory.isEmpty())
        post_.Post.FirstCategoryId.clear();
    result = post_;
}

bool TKib10JQKAClass::Save(const TVeyCBACustomHostInfoRec& host, const QString& postId,
                           TVeyCBAPostInfoRec& post, uint8_t publishState,
                           TVeyCBAGetCategoriesItemResultArray& created, QString& answer) {
    if (!Login(host))
        return false;
    const QString scate = FindChannel(post.Keywords);
    const QString tags = QString(post.Keywords).replace(u',', u' ');
    const QString pcate = EnsureNewCategory(post, created) ? post.FirstCategoryId : QString();
    ClearValues();
    SetValuesText(post.ExtraText);
    QString open = GetValue(1);
    if (open.isEmpty())
        open = publishState != 0 ? QStringLiteral("0") : QStringLiteral("1");
    TJebFormBody fields(0);
    if (!postId.isEmpty())
        fields.Add("id", postId, TJebFormEscape::Raw).Add("ismodify", "1");
    fields
        .Add("redir",
             QStringLiteral("http%3A%2F%2F") + blogHost_ + QStringLiteral("%2Fzmanage%2Findex.php"),
             TJebFormEscape::Raw)
        .Add("postscanid", "1")
        .Add("title", post.Title)
        .Add("tags", tags)
        .Add("pcate", pcate, TJebFormEscape::Raw)
        .Add("stockcode", QString())
        .Add("content", post.Content)
        .Add("open", open, TJebFormEscape::Raw);
    if (post.AllowComments != 2)
        fields.Add("reply", "1");
    const QString form = fields.Add("scate", scate)
                             .Add("submit", postId.isEmpty() ? kJqkPublishButton : kJqkEditButton,
                                  TJebFormEscape::Raw)
                             .Encoded();
    SetFormHeaders(blog_ + QStringLiteral("/zmanage/index.php?op=add"));
    QByteArray bytes;
    if (!HttpPostText(postHost_ + u'/', form, false, bytes))
        return false;
    answer = RawToText(bytes);
    return true;
}

void TKib10JQKAClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBANewPostInfoRec& request,
                              TVeyCBANewPostResultRec& result) {
    TVeyCBAPostInfoRec post = request.Post;
    QString answer;
    result.DatePublished = DateOrNow(post.DateCreated);
    if (!Save(host, QString(), post, request.PostStatus, result.Categories, answer))
        return;
    if (!answer.contains(JqkText("提交成功"))) {
        SiteFailure(answer);
        return;
    }
    posts_.clear();
    pageCount_ = 1;  // the first page is enough here
    if (!ParsePage(blog_ + QStringLiteral("/zmanage/index.php"), kJqkList))
        return;
    for (const TVeyCBAPostInfoRec& listed : posts_) {
        if (listed.Title == request.Post.Title) {
            result.PostId = listed.PostId;
            result.Permalink = listed.Link;
            break;
        }
    }
    posts_.clear();
    if (result.PostId.isEmpty())
        // Saved: a second try would post it twice.
        SetStatusNow(TVeyExecutionStatusRec{
            true, 0, QString(),
            QStringLiteral("The post was saved, but its id is unknown: no listed post is titled "
                           "\"%1\".")
                .arg(request.Post.Title)});
}

void TKib10JQKAClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAEditPostInfoRec& request,
                               TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    TVeyCBAPostInfoRec post = request.Post;
    QString answer;
    result.DatePublished = DateOrNow(post.DateCreated);
    if (!Save(host, request.PostId, post, request.PostStatus, result.Categories, answer))
        return;
    if (!answer.contains(JqkText("提交成功"))) {
        SiteFailure(answer);
        return;
    }
    result.Done = true;
    result.PostId = request.PostId;
    result.Permalink = request.Post.Link;
}

bool TKib10JQKAClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    SetFormHeaders(blog_ + QStringLiteral("/zmanage/index.php"));
    QByteArray bytes;
    if (!HttpGetText(blog_ + QStringLiteral("/zmanage/index.php?op=del&id=") + request.PostId,
                     bytes))
        return false;
    const QString answer = RawToText(bytes);
    if (answer.contains(JqkText("删除成功")))
        return true;
    // Refused: a quiet false would let the post's id be dropped as deleted.
    SiteFailure(answer);
    return false;
}

void TKib10JQKAClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBANewMediaObjectInfoRec& request,
                                     TVeyCBANewMediaObjectResultRec& result) {
    if (!PictureWithin(request, kJqkPictureLimit, kJqkTooLarge, JqkText("图片文件大小超过1024KB")))
        return;
    QFile file(request.Media.LocalFile);
    if (!Login(host) || !OpenPicture(file))
        return;
    TJebMultiPartFormDataStream body;
    body.AddFormField(QStringLiteral("do"), QStringLiteral("up"));
    body.AddFile(QStringLiteral("upfile"), request.Media.FileName, &file, request.Media.MimeType);
    body.Finish();
    const QString upload = blog_ + QStringLiteral("/blog_upload.php");
    SetFormHeaders(upload);
    Caller().SetContentType(body.ContentType());
    QByteArray bytes;
    const bool sent = HttpPostStream(upload, body, false, bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!sent)
        return;
    result.URL =
        TextBetweenRaw(bytes, QStringLiteral("uploaded_url=\""), QStringLiteral("\""), true);
    if (result.URL.isEmpty())
        SiteFailure(LastURL());
}

// ----------------------------------------------------------------- parsing

void TKib10JQKAClass::ListTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    if (tag_.Is("td") && name == QLatin1String("align")) {
        if (vsp::Is(attrValue, "left")) {
            parseState_ = kJqkEntry;
        } else if (vsp::Is(attrValue, "center") &&
                   (parseState_ == kJqkDate || parseState_ == kJqkShown)) {
            wantText = true;
        }
    } else if (parseState_ == kJqkEntry && tag_.Is("a") && name == QLatin1String("href")) {
        TVeyCBAPostInfoRec post;
        post.Link = blog_ + (attrValue.startsWith(u'/') ? attrValue : u'/' + attrValue);
        post.PostId = TJebLibUtils::GetBetween(attrValue, QStringLiteral("/posts/"),
                                               QStringLiteral(".shtml"), true);
        post.DateCreated = 0;
        posts_.append(post);
        parseState_ = kJqkTitle;
    } else if (parseState_ == kJqkTitle && tag_.Is("a") && name == QLatin1String("title")) {
        if (!posts_.isEmpty())
            posts_.last().Title = attrValue;
        parseState_ = kJqkDate;
    } else if (pageCount_ == 0 && tag_.Is("div") && name == QLatin1String("class") &&
               vsp::Is(attrValue, "page mt10 mb10")) {
        parseState_ = kJqkPager;
    } else if (parseState_ == kJqkPager && tag_.Is("a") && name == QLatin1String("href") &&
               vsp::Has(attrValue, "index.php?page=")) {
        bool ok = false;
        int32_t page =
            TJebLibUtils::TextAfter(attrValue, QStringLiteral("index.php?page="), true).toInt(&ok);
        if (!ok)
            page = 1;
        if (page > pageCount_)
            pageCount_ = page;
        else
            parseState_ = 0;
    } else if (parseState_ == kJqkPager && tag_.Is("div")) {
        if (pageCount_ == 0)
            pageCount_ = 1;
        parseState_ = 0;
    }
}

void TKib10JQKAClass::EditTag(const QString& attrName, const QString& attrValue, bool& wantText,
                              bool& wantRaw) {
    const QString attr = attrName.toLower();
    TVeyCBAPostInfoRec& post = post_.Post;
    QString value;
    if (parseState_ == kJqkBody) {
        if (tag_.Is("iframe")) {
            parseState_ = 0;
            wantRaw = false;
        }
        return;
    }
    if (tag_.Is("input")) {
        if (tag_.Completes(attrName, "name", "title", "value", value)) {
            post.Title = value;
        } else if (tag_.Completes(attrName, "name", "tags", "value", value)) {
            post.Keywords = JqkJoinTags(post.Keywords, QString(value).replace(u' ', u','));
        } else if (tag_.HasAttr("checked") && tag_.HasAttr("value") && tag_.HasAttr("name") &&
                   tag_.Fire()) {
            // Checked choices give their value, whatever the order of the attributes.
            scratchValue_ = tag_.Attr("value");
            const QString field = tag_.Attr("name").toLower();
            if (field == QLatin1String("reply"))
                post.AllowComments = scratchValue_ == QLatin1String("1") ? 1 : 2;
            else if (field == QLatin1String("scate"))
                post.Keywords = JqkJoinTags(ChannelNameOf(scratchValue_), post.Keywords);
        }
        return;
    }
    if (tag_.Is("select") && attr == QLatin1String("name")) {
        if (vsp::Is(attrValue, "pcate"))
            parseState_ = kJqkSubject;
        else if (vsp::Is(attrValue, "open"))
            parseState_ = kJqkOpen;
        else
            parseState_ = 0;
        return;
    }
    if (tag_.Is("option")) {
        if (attr == QLatin1String("value")) {
            scratchValue_ = attrValue;
            if (parseState_ == kJqkSubject)
                post.FirstCategoryId = attrValue;
            return;
        }
        if (attr != QLatin1String("selected"))
            return;
        if (parseState_ == kJqkSubject) {
            parseState_ = kJqkSubjectName;
            wantText = true;
        } else if (parseState_ == kJqkOpen) {
            SetValue(1, scratchValue_);
            post.PostStatus = scratchValue_ == QLatin1String("1") ? 0 : 2;
            parseState_ = 0;
        }
        return;
    }
    if (tag_.Is("textarea") && attr == QLatin1String("name") && vsp::Is(attrValue, "content")) {
        parseState_ = kJqkBody;
        wantRaw = true;
    }
}

void TKib10JQKAClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                QString& attrValue, bool& wantText, bool&, bool& wantRaw) {
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kJqkCategories:
        case kJqkCategoriesAgain: {
            const QString name = attrName.toLower();
            if (tag_.Is("input") && name == QLatin1String("id") && vsp::Has(attrValue, "cate_") &&
                !vsp::Is(attrValue, "pcate_input")) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId = TJebLibUtils::TextAfter(attrValue, QStringLiteral("cate_"), true);
                categories_.Categories.append(item);
                parseState_ = kJqkCategoryName;
            } else if (parseState_ == kJqkCategoryName && tag_.Is("input") &&
                       name == QLatin1String("value")) {
                categories_.Categories.last().Name = attrValue;
                parseState_ = 0;
            }
            return;
        }
        case kJqkList:
            ListTag(attrName, attrValue, wantText);
            return;
        case kJqkEdit:
            EditTag(attrName, attrValue, wantText, wantRaw);
            return;
        default:
            return;
    }
}

void TKib10JQKAClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ == kJqkList) {
        if (posts_.isEmpty())
            return;
        if (parseState_ == kJqkDate) {
            // A cell without a date keeps the zero date; the next one is read again.
            if (text.contains(u'-') && text.contains(u':')) {
                posts_.last().DateCreated = ParseListDate(text);
                parseState_ = kJqkShown;
            }
        } else if (parseState_ == kJqkShown) {
            posts_.last().PostStatus = text.trimmed() == JqkText("是") ? 0 : 2;
            parseState_ = 0;
        }
        return;
    }
    if (parseMode_ == kJqkEdit && parseState_ == kJqkSubjectName) {
        post_.Post.FirstCategory = text.trimmed();
        parseState_ = 0;
    }
}

void TKib10JQKAClass::DoHTMLRaw(const QString& raw) {
    if (parseMode_ == kJqkEdit && parseState_ == kJqkBody)
        rawContent_ += raw;
}

constexpr int32_t k10JQKAHostIds[] = {8010};
constexpr TProviderHostDefault k10JQKAHosts[] = {
    {VeyProviderRole::TenJQKAPassport, "http://upass.10jqka.com.cn"},
    {VeyProviderRole::TenJQKABlog, "http://blog.10jqka.com.cn"},
    {VeyProviderRole::TenJQKAPost, "http://post.blog.10jqka.com.cn"},
    {VeyProviderRole::TenJQKAPortal, "http://www.10jqka.com.cn"},
};

VEY_SITE_PROVIDER(TKib10JQKAClass, .HostIds = k10JQKAHostIds, .Hosts = k10JQKAHosts);

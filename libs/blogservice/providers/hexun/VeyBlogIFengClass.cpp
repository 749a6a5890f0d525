#include "VeyBlogIFengClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "JebRegExpr.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"
#include "VeyPictureUpload.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QRegularExpression>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kIfBlogName = 2, kIfCategories = 3, kIfPostList = 4, kIfEditPage = 5,
                  kIfFindDraft = 6, kIfCategoriesAgain = 14;
// Where a row of the post list is.
constexpr int32_t kIfRowLink = 1, kIfRowTitle = 2;
// What the next text fills.
constexpr int32_t kIfTextBlogName = 1, kIfTextRowState = 2, kIfTextCategory = 3, kIfTextOption = 4;
constexpr int32_t kIfAfterTitleDiv = 9;

const QString kIfMessageTitle = QStringLiteral("<title>信息提示</title>");

QString IFengMessageOf(const QString& page) {
    const QString message =
        TJebLibUtils::GetBetween(page, QStringLiteral("messagebox(\""), QStringLiteral("\""), true);
    return message.isEmpty() ? page : message;
}

}  // namespace

struct TVeyBlogIFengClass::TPostForm {
    QString Address;
    QString PostId;
    uint8_t State = 0;
    TVeyCBAPostInfoRec Post;
    bool Edit = false;
};

TVeyBlogIFengClass::TVeyBlogIFengClass() {
    providerId_ = Id;
    site_ = ProviderHost(VeyProviderRole::IFengBlog);
    Caller().SetUserAgent(vsp::kLumivoUserAgent);
    Caller().SetContentType(vsp::kFormType);
    SetParserCharset(3);
}

void TVeyBlogIFengClass::GetVerifyCodeURL(QString& url) {
    url = site_ + QStringLiteral("/captcha.php?action=blog&r=") + RandomFloatText();
}

void TVeyBlogIFengClass::SetBrowserHeaders(const QString& referer) {
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, referer, false);
}

bool TVeyBlogIFengClass::IsMessagePage(const QString& page) {
    if (!page.contains(kIfMessageTitle))
        return false;
    SetFailure(98, QStringLiteral("EJebServerError"), IFengMessageOf(page));
    return true;
}

TDateTime TVeyBlogIFengClass::ParseDateTime(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d+)-(\\d+)-(\\d+) (\\d+):(\\d+):(\\d+)$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    const QDateTime when(
        QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
        QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()));
    return m.hasMatch() && when.isValid() ? DateTimeFromQDateTime(when) : NowValue();
}

// ------------------------------------------------------------------ log-in

bool TVeyBlogIFengClass::Login(const TVeyCBACustomHostInfoRec& host) {
    QByteArray page;
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString()) &&
        !inNewCategory_) {
        (void)HttpGetText(site_ + QStringLiteral("/_login.php"), page);
    } else {
        SetBrowserHeaders(site_ + QLatin1Char('/'));
        Caller().SetContentType(vsp::kFormType);
        (void)HttpPostText(site_ + QStringLiteral("/_login.php"),
                           TJebFormBody()
                               .Add("action", "login")
                               .Add("username", host.UserName.trimmed())
                               .Add("password", host.Password)
                               .Add("login_button.x", "41")
                               .Add("login_button.y", "21")
                               .Encoded(),
                           false, page);
    }
    if (!Succeeded())
        return false;
    blogIdText_ =
        TextBetween(RawToText(page), QStringLiteral("arr[2] = \""), QStringLiteral("\";"), true);
    if (!HttpGetText(site_ + QStringLiteral("/usercp/index.php?op=bloglist"), page))
        return false;
    const QString text = RawToText(page);
    const QString box = TextBetween(text, QStringLiteral("<div class=\"blofIf_blue blofIf_pad\">"),
                                    QStringLiteral("</a>"), true);
    blogURLText_ = TextBetween(box, QStringLiteral("href=\""), QStringLiteral("\""), true);
    if (blogURLText_.isEmpty()) {
        SetFailure(98, QStringLiteral("EJebServerError"), text);
        // A kept login that the site no longer honours is not tried again.
        SetLoginState(false, QString());
        return false;
    }
    SetLoginState(true, QString());
    return true;
}

bool TVeyBlogIFengClass::CheckResultPage(const QString& address) {
    QByteArray page;
    if (!HttpGetText(address, page))
        return false;
    return !IsMessagePage(RawToText(page));
}

bool TVeyBlogIFengClass::AskVerifyCode(const QString& page, QString& code) {
    code.clear();
    if (!page.contains(QLatin1String("/captcha.php?action=blog")) ||
        !page.contains(QStringLiteral("验证码")))
        return true;
    TVeyVerifyCodeInfoRec info;
    info.VerifyKind = 2;
    if (!RequestVerifyCodeEx(info))
        return false;
    code = info.VerifyCode;
    return true;
}

// ------------------------------------------------------------- operations

void TVeyBlogIFengClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                       TVeyCBAGetUsersBlogsResultRec& result) {
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    if (Login(host)) {
        blogs_.Text1 = host.UserName;
        TVeyCBAGetUsersBlogsItemResultRec blog;
        blog.BlogId = blogIdText_;
        blog.URL = blogURLText_;
        blogs_.Blogs.append(blog);
        QByteArray page;
        if (HttpGetText(blogURLText_, page)) {
            parseMode_ = kIfBlogName;
            parseState_ = 0;
            ParseHTMLRaw(page);
        }
        (void)CheckBlogID(blogIdText_);
    }
    result = blogs_;
}

void TVeyBlogIFengClass::ReadCategories() {
    categories_.Categories.clear();
    QByteArray page;
    if (HttpGetText(site_ + QStringLiteral("/usercp/index.php?op=blogtype"), page))
        ParseHTMLRaw(page);
}

void TVeyBlogIFengClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetCategoriesInfoRec& request,
                                       TVeyCBAGetCategoriesResultRec& result) {
    categories_ = TVeyCBAGetCategoriesResultRec{};
    if (!Login(host)) {
        result = categories_;
        return;
    }
    blogIdText_ = request.BlogId.isEmpty() ? blogIdText_ : request.BlogId;
    categories_.Text = blogURLText_;
    parseMode_ = kIfCategories;
    ReadCategories();
    result = categories_;
}

bool TVeyBlogIFengClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                       TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    const QString types = site_ + QStringLiteral("/usercp/index.php?op=blogtype");
    SetBrowserHeaders(types);
    Caller().SetContentType(vsp::kFormType);
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray answer;
    const bool posted =
        HttpPostText(types,
                     TJebFormBody()
                         .Add("typename", name)
                         .Add("_do", "add")
                         .Add("btn_add_submit", "%E6%B7%BB+%E5%8A%A0", TJebFormEscape::Raw)
                         .Encoded(),
                     false, answer);
    const QString text = RawToText(answer);
    bool made = false;
    if (!posted) {
        SetFailure(98, QStringLiteral("EJebServerError"), text);
    } else if (Sleep(1000)) {
        parseMode_ = kIfCategoriesAgain;
        ReadCategories();
        made = TakeCategoryNamed(name, items);
        if (!made && Succeeded())
            SetFailure(98, QStringLiteral("EJebServerError"), text);
    } else {
        SetAbortedStatus();
    }
    parseMode_ = mode;
    return made;
}

void TVeyBlogIFengClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBAGetRecentPostsInfoRec& request,
                                        TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    if (!Login(host))
        return;
    Progress(10);
    posts_.clear();
    pageCount_ = 0;
    pageCountSeen_ = 0;
    const int32_t wanted = std::max(request.Count, 0);
    const QString list = site_ + QStringLiteral("/usercp/index.php?op=bloglist&page=%1");
    QByteArray page;
    for (int32_t p = 1; p == 1 || p <= pageCount_; ++p) {
        if (!HttpGetText(list.arg(p), page))
            break;
        if (p == 1)
            Progress(20);
        parseMode_ = kIfPostList;
        row_ = 0;
        skipRow_ = false;
        collecting_ = false;
        pager_ = false;
        ParseHTMLRaw(page);
        if (p == 1 && pageCount_ == 0)
            pageCount_ = 1;
        if (TrimPosts(wanted))
            break;
        if (p > 1) {
            RaiseProgress(20 + 70 * p / pageCount_);
        }
    }
    Progress(100);
    result.Posts = posts_;
}

void TVeyBlogIFengClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAGetPostInfoRec& request,
                                 TVeyCBAGetPostResultRec& result) {
    BeginPost(request);
    if (!Login(host)) {
        result = TVeyCBAGetPostResultRec{};
        return;
    }
    QByteArray page;
    if (!HttpGetText(
            site_ + QStringLiteral("/usercp/index.php?op=blogedit&itemid=%1").arg(request.PostId),
            page)) {
        result = post_;
        return;
    }
    parseMode_ = kIfEditPage;
    parseState_ = 0;
    hasSelected_ = false;
    selectedValue_.clear();
    selectedText_.clear();
    ParseHTMLRaw(page);
    post_.Post.Content =
        TextBetween(RawToText(page), QStringLiteral("var mess = '"), QStringLiteral("';"), true);
    if (hasSelected_ && selectedValue_ != QLatin1String("0")) {
        post_.Post.FirstCategoryId = selectedValue_;
        post_.Post.FirstCategory = selectedText_;
    }
    TVeyCBAGetPostResultRec read = post_;
    TVeyCBAPostInfoRec listed;
    if (FindRecentPost(request.BlogId, request.PostId, 17, host, NoDateTime, listed))
        read.Post.DateCreated = listed.DateCreated;
    result = read;
}

bool TVeyBlogIFengClass::SubmitPost(const TPostForm& form, QString& postId, QString& link) {
    QByteArray page;
    SetBrowserHeaders(form.Address);
    if (!HttpGetText(form.Address, page))
        return false;
    const QString text = RawToText(page);
    const QString chash =
        TextBetween(text, QStringLiteral("name=\"chash\" value=\""), QStringLiteral("\""), true);
    QString code;
    if (!AskVerifyCode(text, code))
        return false;
    const QString save = form.State != 0 ? QStringLiteral("1") : QStringLiteral("0");
    const QString category =
        form.Post.FirstCategoryId.isEmpty() ? QStringLiteral("0") : form.Post.FirstCategoryId;
    TJebMultiPartFormDataStream body;
    body.SetUTF8(true);
    if (!form.Edit)
        body.AddFormField(QStringLiteral("clienthash"), QString());
    body.AddFormField(QStringLiteral("itemid"), form.PostId);
    body.AddFormField(QStringLiteral("isajax"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("savesubmit"), save);
    body.AddFormField(QStringLiteral("op"),
                      form.Edit ? QStringLiteral("blogedit") : QStringLiteral("blogpost"));
    body.AddFormField(QStringLiteral("chash"), chash);
    if (!form.Edit)
        body.AddFormField(QStringLiteral("addsubmit"), QString());
    body.AddFormField(QStringLiteral("postfrom"),
                      form.Edit ? QStringLiteral("edit") : QStringLiteral("post"));
    body.AddFormField(QStringLiteral("subject"), form.Post.Title);
    body.AddFormField(QStringLiteral("itemtypeid"), category);
    body.AddFormField(QStringLiteral("rte1"), form.Post.Content);
    if (!form.Edit)
        body.AddFormField(QStringLiteral("isautosave"), QStringLiteral("1"));
    body.AddFormField(QStringLiteral("allowreply"), QStringLiteral("1"));
    if (!code.isEmpty())
        body.AddFormField(QStringLiteral("captcha"), code);
    body.AddFormField(QStringLiteral("_do"),
                      form.Edit ? QStringLiteral("edit") : QStringLiteral("add"));
    body.Finish();
    Caller().SetContentType(body.ContentType());
    SetBrowserHeaders(form.Address);
    QByteArray answer;
    const bool posted =
        HttpPostStream(site_ + QStringLiteral("/usercp/index.php"), body, false, answer);
    Caller().SetContentType(vsp::kFormType);
    if (!posted)
        return false;
    const QString reply = RawToText(answer);
    if (IsMessagePage(reply))
        return false;
    const QString target =
        TextBetween(reply, QStringLiteral("top.location.replace('"), QStringLiteral("');"), true);
    if (form.State == 0 || form.Edit) {
        postId = TextBetween(target, QStringLiteral("/article/"), QStringLiteral(".html"), true);
        if (!postId.isEmpty())
            link = site_ + target;
    } else if (!target.isEmpty()) {
        // A draft or private post leads elsewhere: the list names it by title.
        Caller().SetContentType(QString());
        const bool listed =
            HttpGetText(site_ + QStringLiteral("/usercp/index.php?op=bloglist"), page);
        Caller().SetContentType(vsp::kFormType);
        if (!listed)
            return false;
        parseMode_ = kIfFindDraft;
        row_ = 0;
        found_ = false;
        wantedTitle_ = form.Post.Title.toLower();
        ParseHTMLRaw(page);
        if (found_) {
            postId = foundId_;
            link = foundLink_;
        }
    }
    if (form.Edit && postId.isEmpty()) {
        postId = form.PostId;
        link = form.Post.Link.isEmpty()
                   ? site_ + QStringLiteral("/article/%1.html").arg(form.PostId)
                   : form.Post.Link;
    }
    if (postId.isEmpty()) {
        SetFailure(98, QStringLiteral("EJebServerError"), target);
        return false;
    }
    return CheckResultPage(link);
}

void TVeyBlogIFengClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBANewPostInfoRec& request,
                                 TVeyCBANewPostResultRec& result) {
    if (!Login(host))
        return;
    TPostForm form;
    form.Address = site_ + QStringLiteral("/usercp/index.php?op=blogpost");
    form.State = request.PostStatus;
    form.Post = request.Post;
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    (void)EnsureNewCategory(form.Post, result.Categories);
    QString postId, link;
    const bool done = SubmitPost(form, postId, link);
    // The post may be made though its page shows a message; keep what is known.
    result.PostId = postId;
    result.Permalink = link;
    (void)done;
}

void TVeyBlogIFengClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBAEditPostInfoRec& request,
                                  TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    if (!Login(host))
        return;
    TPostForm form;
    form.Address =
        site_ + QStringLiteral("/usercp/index.php?op=blogedit&itemid=%1").arg(request.PostId);
    form.PostId = request.PostId;
    form.State = request.PostStatus;
    form.Post = request.Post;
    form.Edit = true;
    result.DatePublished = DateOrNow(request.Post.DateCreated);
    (void)EnsureNewCategory(form.Post, result.Categories);
    QString postId, link;
    result.Done = SubmitPost(form, postId, link);
    result.PostId = postId;
    result.Permalink = link;
}

bool TVeyBlogIFengClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    QByteArray page;
    if (!HttpGetText(
            site_ +
                QStringLiteral("/usercp/index.php?op=blogdel&itemid=%1&_t=1").arg(request.PostId),
            page))
        return false;
    if (IsMessagePage(RawToText(page)))
        return false;
    // The delete answers alike whatever it did: the list tells.
    if (!HttpGetText(site_ + QStringLiteral("/usercp/index.php?op=bloglist&page=1"), page))
        return false;
    posts_.clear();
    parseMode_ = kIfPostList;
    row_ = 0;
    pageCount_ = 1;
    ParseHTMLRaw(page);
    return GoneFromList(request.PostId);
}

void TVeyBlogIFengClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                        const TVeyCBANewMediaObjectInfoRec& request,
                                        TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString formAddress =
        site_ + QStringLiteral("/usercp/index.php?op=blogpost#upload_file_url");
    Caller().SetReferer(site_);
    QByteArray page;
    if (!HttpGetText(formAddress, page))
        return;
    const QString chash = TextBetween(RawToText(page), QStringLiteral("name=\"chash\" value=\""),
                                      QStringLiteral("\""), true);
    const QString bhash = QString::number(QDateTimeFromDateTime(NowValue()).toSecsSinceEpoch()) +
                          QString::number(RandomNumber(999));
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("picuploadfocus"), QString());
    body.AddFormField(QStringLiteral("chash"), chash);
    body.AddFormField(QStringLiteral("bhash"), bhash);
    body.AddFile(QStringLiteral("up_file[]"), request.Media.FileName, &file,
                 request.Media.MimeType);
    body.Finish();
    SetBrowserHeaders(formAddress);
    Caller().SetContentType(body.ContentType());
    QByteArray answer;
    const bool posted =
        HttpPostStream(site_ + QStringLiteral("/blog/blog_ajax.php"), body, false, answer);
    Caller().SetContentType(vsp::kFormType);
    if (!posted)
        return;
    const QString text = RawToText(answer);
    result.URL = TextBetween(text, QStringLiteral("\"url\":\""), QStringLiteral("\""), true)
                     .replace(QLatin1String("\\/"), QLatin1String("/"));
    if (result.URL.isEmpty())
        SetFailure(98, QStringLiteral("EJebServerError"),
                   TJebRegExpr::DecodeUnicodeEscapes(
                       TextBetween(text, QStringLiteral("([\""), QStringLiteral("\"]);"), true)));
}

// ----------------------------------------------------------------- parsing

void TVeyBlogIFengClass::PostListTag(const QString& tagName, const QString& attrName,
                                     const QString& attrValue, bool& wantText,
                                     bool& wantTextAlways) {
    if (vsp::Is(tagName, "span") && vsp::Is(attrName, "class") &&
        vsp::Is(attrValue, "lightblue03")) {
        wantText = true;
        textFor_ = kIfTextRowState;
        row_ = 0;
    } else if (row_ == kIfRowLink && vsp::Is(tagName, "a") && vsp::Is(attrName, "href") &&
               vsp::Has(attrValue, "/article/") && vsp::Has(attrValue, ".html")) {
        if (!skipRow_ && !posts_.isEmpty()) {
            posts_.last().PostId =
                TextBetween(attrValue, QStringLiteral("/article/"), QStringLiteral(".html"), true);
            posts_.last().Link = site_ + attrValue;
        }
        row_ = kIfRowTitle;
    } else if (row_ == kIfRowTitle && vsp::Is(tagName, "a") && vsp::Is(attrName, "title")) {
        if (!skipRow_ && !posts_.isEmpty())
            posts_.last().Title = attrValue;
        row_ = 0;
    } else if (vsp::Is(tagName, "td") && vsp::Is(attrName, "class") &&
               vsp::Has(attrValue, "lightgrey03")) {
        collecting_ = !skipRow_;
        wantTextAlways = collecting_;
    } else if (vsp::Is(tagName, "td") && vsp::Is(attrName, "class") &&
               vsp::Has(attrValue, "lightblue03")) {
        collecting_ = false;
        wantTextAlways = false;
    } else if (!collecting_) {
        wantTextAlways = false;
    }
    if (pageCount_ == 0) {
        if (vsp::Is(tagName, "span") && vsp::Is(attrName, "class") &&
            vsp::Is(attrValue, "current")) {
            pager_ = true;
        } else if (pager_ && vsp::Is(tagName, "a") && vsp::Is(attrName, "href") &&
                   vsp::Has(attrValue, "?op=bloglist&page=")) {
            bool ok = false;
            const int32_t page =
                TJebLibUtils::TextAfter(attrValue, QStringLiteral("?op=bloglist&page="), true)
                    .toInt(&ok);
            pageCountSeen_ = std::max(pageCountSeen_, ok ? page : 1);
        } else if (pager_ && (vsp::Is(tagName, "table") || vsp::Is(tagName, "/table"))) {
            pager_ = false;
            pageCount_ = std::max(pageCountSeen_, 1);
        }
    }
}

void TVeyBlogIFengClass::DoHTMLTag(const QString& tagName, int32_t position,
                                   const QString& attrName, QString& attrValue, bool& wantText,
                                   bool& wantTextAlways, bool&) {
    if (position == 0) {
        tagSelected_ = false;
        tagValue_.clear();
    }
    switch (parseMode_) {
        case kIfBlogName:
            if (vsp::Is(tagName, "div") && vsp::Is(attrName, "id") &&
                vsp::Is(attrValue, "title01")) {
                parseState_ = kIfAfterTitleDiv;
            } else if (parseState_ == kIfAfterTitleDiv && vsp::Is(tagName, "a") &&
                       vsp::Is(attrName, "href")) {
                wantText = true;
                textFor_ = kIfTextBlogName;
                parseState_ = 0;
            }
            return;
        case kIfCategories:
        case kIfCategoriesAgain:
            if (vsp::Is(tagName, "span") && vsp::Is(attrName, "id") &&
                vsp::Has(attrValue, "showtypename_")) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId =
                    TJebLibUtils::TextAfter(attrValue, QStringLiteral("showtypename_"), true);
                item.URL = site_ +
                           QStringLiteral("/category/%1_%2.html").arg(blogIdText_, item.CategoryId);
                categories_.Categories.append(item);
                wantText = true;
                textFor_ = kIfTextCategory;
            }
            return;
        case kIfPostList:
            PostListTag(tagName, attrName, attrValue, wantText, wantTextAlways);
            return;
        case kIfFindDraft:
            if (found_)
                return;
            if (vsp::Is(tagName, "span") && vsp::Is(attrName, "class") &&
                vsp::Is(attrValue, "lightblue03")) {
                row_ = kIfRowLink;
            } else if (row_ == kIfRowLink && vsp::Is(tagName, "a") && vsp::Is(attrName, "href") &&
                       vsp::Has(attrValue, "/article/") && vsp::Has(attrValue, ".html")) {
                candidateId_ = TextBetween(attrValue, QStringLiteral("/article/"),
                                           QStringLiteral(".html"), true);
                candidateLink_ = site_ + attrValue;
                row_ = kIfRowTitle;
            } else if (row_ == kIfRowTitle && vsp::Is(tagName, "a") && vsp::Is(attrName, "title") &&
                       attrValue.toLower() == wantedTitle_) {
                foundId_ = candidateId_;
                foundLink_ = candidateLink_;
                found_ = true;
                StopParsing();
            }
            return;
        case kIfEditPage:
            if (vsp::Is(tagName, "input") && vsp::Is(attrName, "name")) {
                parseState_ = vsp::Is(attrValue, "subject")      ? 1
                              : vsp::Is(attrValue, "allowreply") ? 2
                                                                 : 0;
            } else if (vsp::Is(tagName, "input") && vsp::Is(attrName, "value") &&
                       parseState_ == 1) {
                post_.Post.Title = attrValue;
                parseState_ = 0;
            } else if (vsp::Is(tagName, "input") && vsp::Is(attrName, "value") &&
                       parseState_ == 2) {
                tagValue_ = attrValue;
            } else if (vsp::Is(tagName, "input") && vsp::Is(attrName, "checked") &&
                       parseState_ == 2) {
                post_.Post.AllowComments = tagValue_ == QLatin1String("1") ? 1 : 2;
                StopParsing();
            } else if (vsp::Is(tagName, "select") && vsp::Is(attrName, "name")) {
                parseState_ = vsp::Is(attrValue, "itemtypeid") ? 3 : 0;
            } else if (parseState_ == 3 && vsp::Is(tagName, "option")) {
                if (vsp::Is(attrName, "value")) {
                    tagValue_ = attrValue;
                    if (tagSelected_)
                        selectedValue_ = attrValue;
                } else if (vsp::Is(attrName, "selected")) {
                    tagSelected_ = true;
                    hasSelected_ = true;
                    selectedValue_ = tagValue_;
                    wantText = true;
                    textFor_ = kIfTextOption;
                }
            }
            return;
        default:
            return;
    }
}

void TVeyBlogIFengClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    const int32_t field = textFor_;
    textFor_ = 0;
    switch (field) {
        case kIfTextBlogName:
            if (!blogs_.Blogs.isEmpty())
                blogs_.Blogs.first().BlogName = QString(text)
                                                    .remove(QLatin1Char('\r'))
                                                    .remove(QLatin1Char('\n'))
                                                    .remove(QLatin1Char('\t'));
            return;
        case kIfTextCategory:
            if (!categories_.Categories.isEmpty())
                categories_.Categories.last().Name = text.trimmed();
            return;
        case kIfTextOption:
            selectedText_ = text.trimmed();
            return;
        case kIfTextRowState:
            skipRow_ = text.contains(QStringLiteral("[待审核]"));
            if (!skipRow_) {
                TVeyCBAPostInfoRec post;
                post.PostStatus = text.contains(QStringLiteral("[草稿]")) ? 1 : 0;
                posts_.append(post);
            }
            row_ = kIfRowLink;
            return;
        default:
            break;
    }
    if (parseMode_ == kIfPostList && collecting_ && text.contains(QLatin1Char('-')) &&
        text.contains(QLatin1Char(':'))) {
        if (!posts_.isEmpty())
            posts_.last().DateCreated = ParseDateTime(text);
        collecting_ = false;
    }
}

constexpr int32_t kBlogIFengHostIds[] = {3018};
constexpr TProviderHostDefault kBlogIFengHosts[] = {
    {VeyProviderRole::IFengBlog, "http://blog.ifeng.com"},
};

VEY_SITE_PROVIDER(TVeyBlogIFengClass, .HostIds = kBlogIFengHostIds, .Hosts = kBlogIFengHosts);

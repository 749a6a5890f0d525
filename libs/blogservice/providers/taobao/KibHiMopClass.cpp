#include "KibHiMopClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyPictureUpload.h"
#include "VeySiteForm.h"
#include "VeySiteRegistration.h"
#include "VeyTaoBaoBokeeHiMopSouFunHosts.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

// Parse modes.
constexpr uint8_t kHmBlogs = 2, kHmCategories = 3, kHmList = 4, kHmEdit = 5, kHmDrafts = 11,
                  kHmCategoriesAgain = 14;
// Parse states.
constexpr uint8_t kHmCount = 1, kHmLink = 2, kHmDate = 3, kHmDraftDate = 4, kHmDraftRaw = 5,
                  kHmOptionName = 6;
// Selects of an edit page.
constexpr uint8_t kHmCategorySelect = 1, kHmControlSelect = 2;

constexpr vsp::TSiteNamedId kHmChannels[] = {{"1", "大杂烩"}, {"2", "贴贴"},   {"3", "人肉搜索"},
                                             {"4", "大小姐"}, {"5", "小白区"}, {"6", "贴图区"},
                                             {"7", "原创区"}, {"8", "汽车烩"}};

QString HmText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

TKibHiMopClass::TKibHiMopClass() {
    providerId_ = Id;
    hi_ = ProviderHost(VeyProviderRole::HiMopHi);
    login_ = ProviderHost(VeyProviderRole::HiMopLogin);
    home_ = ProviderHost(VeyProviderRole::HiMopHome);
    blog_ = ProviderHost(VeyProviderRole::HiMopBlog);
    upload_ = ProviderHost(VeyProviderRole::HiMopUpload);
    icon_ = ProviderHost(VeyProviderRole::HiMopIcon) + QStringLiteral("/favicon.ico");
    Caller().SetContentType(vsp::kFormType);
}

std::pair<QString, QString> TKibHiMopClass::FindChannel(QString& tags) {
    const auto found = vsp::FirstNamedIn(kHmChannels, tags, {"", ""});
    if (!found.second.isEmpty())
        tags.remove(tags.indexOf(found.second), found.second.size());
    return found;
}

QStringList TKibHiMopClass::ChannelNames() {
    return vsp::NamesOf(kHmChannels);
}

TDateTime TKibHiMopClass::ParseListDate(const QString& text) {
    const std::optional<QDateTime> at = vsp::ReadDashedDateTime(text);
    return at ? DateTimeFromQDateTime(*at) : NowValue();
}

void TKibHiMopClass::SetFormHeaders(const QString& referer, const QString& contentType) {
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, referer, false);
    caller.SetContentType(contentType.isEmpty() ? vsp::kFormType : contentType);
}

void TKibHiMopClass::TakeBlog(const QString& page) {
    blogIdText_ = TJebLibUtils::GetBetween(page, hi_ + QStringLiteral("/profile.do?id="),
                                           QStringLiteral("\""), true);
    blogURLText_ = blog_ + QStringLiteral("/GetBlog.do?id=") + blogIdText_;
}

bool TKibHiMopClass::IsPublished(const QString& link, const QString& blogId) const {
    // Without the blog's id, a draft is known by its edit address.
    return blogId.isEmpty() ? !link.contains(QLatin1String("EditDraft.do"), Qt::CaseInsensitive)
                            : link.contains(blogId);
}

QString TKibHiMopClass::EntryLink(const QString& blogId, const QString& postId) const {
    return blog_ + QStringLiteral("/blog/%1/%2.html").arg(blogId, postId);
}

QString TKibHiMopClass::IdIn(const QString& address) {
    const QString after = TJebLibUtils::TextAfter(address, QStringLiteral("id="), true);
    return after.section(u'&', 0, 0);
}

QString TKibHiMopClass::RefusalOf(const QString& answer) {
    static const char* const sentences[] = {
        "对不起，你短时间内发表了太多的相同内容,请歇一会再试 。", "日志保存失败,请重试"};
    for (const char* sentence : sentences) {
        if (answer.contains(HmText(sentence)))
            return HmText(sentence);
    }
    if (answer.contains(HmText("文章内容包含不合适内容，请检查")))
        return HmText("对不起，您的文章发表失败。文章内容包含不合适内容，请检查。");
    return answer;
}

// ------------------------------------------------------------------ log-in

namespace {

// The post form's first fields, alike for a new post and an edit (UTF-8).
TJebFormBody HmPostHead(const TVeyCBAPostInfoRec& post, const QString& categoryId) {
    TJebFormBody fields;
    fields.Add("title", post.Title)
        .Add("body", post.Content)
        .Add("categoryId", categoryId, TJebFormEscape::Raw)
        .Add("blog_pic_id", QString())
        .Add("pic_path", QString());
    return fields;
}

}  // namespace

bool TKibHiMopClass::Login(const TVeyCBACustomHostInfoRec& host) {
    if (ReuseLoginSession(host.UserName, host.Password, sessionText_, QString())) {
        if (parseMode_ != kHmBlogs) {
            blogURLText_ = host.BlogURL;
            return true;
        }
        QByteArray home;
        if (!HttpGetText(hi_ + QStringLiteral("/SysHome.do"), home))
            return false;
        TakeBlog(RawToText(home));
        return true;
    }
    const QString loginPage = login_ + QStringLiteral("/Login.do");
    QByteArray bytes;
    if (!HttpGetText(loginPage, bytes))
        return false;
    const QString ss = TJebLibUtils::GetBetween(
        RawToText(bytes), QStringLiteral("name=\"ss\"  value=\""), QStringLiteral("\""), true);
    // The password goes encoded like the user name, so that "&" stays in it.
    const QString body =
        TJebFormBody()
            .Add("nickname", host.UserName.trimmed())
            .Add("password", host.Password)
            .Add("autoLogin", "true")
            .Add("origURL",
                 QString::fromLatin1(QUrl::toPercentEncoding(hi_ + QStringLiteral("/SysHome.do"))),
                 TJebFormEscape::Raw)
            .Add("loginregFrom", "index")
            .Add("ss", ss, TJebFormEscape::Raw)
            .Encoded();
    SetFormHeaders(loginPage);
    const bool redirected = PostTextRedirected(loginPage, body, bytes);
    if (redirected && !OnSiteHosts(lastURL_, {hi_, login_, home_, blog_, upload_})) {
        SiteFailure(QStringLiteral("The server sent the sign-in to another address (%1); it was "
                                   "not followed.")
                        .arg(QUrl(lastURL_).host()));
        return false;
    }
    if (redirected && !HttpGetText(lastURL_, bytes))
        return false;
    if (!Succeeded())
        return false;
    const QString page = RawToText(bytes);
    QByteArray unused;
    if (!HttpGetText(home_ + QStringLiteral("/Home.do"), unused))
        return false;
    if (!page.contains(blog_ + QStringLiteral("/NewEntry.do"), Qt::CaseInsensitive)) {
        SiteFailure(lastURL_);
        return false;
    }
    if (parseMode_ == kHmBlogs)
        TakeBlog(page);
    else
        blogURLText_ = host.BlogURL;
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibHiMopClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                   TVeyCBAGetUsersBlogsResultRec& result) {
    parseMode_ = kHmBlogs;
    if (!Login(host))
        return;
    result.Text1 = host.UserName;
    result.Text2 = icon_;
    TVeyCBAGetUsersBlogsItemResultRec blog;
    blog.URL = blogURLText_;
    blog.BlogName = HmText("日志");
    blog.BlogId = blogIdText_;
    blog.Tags = ChannelNames();
    if (!CheckBlogID(blog.BlogId))
        return;
    result.Blogs = {blog};
}

void TKibHiMopClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBAGetCategoriesInfoRec&,
                                   TVeyCBAGetCategoriesResultRec& result) {
    if (parseMode_ != kHmCategoriesAgain) {
        parseMode_ = kHmCategories;
        if (!Login(host))
            return;
    }
    SetFormHeaders(hi_ + QStringLiteral("/SysHome.do"));
    Caller().SetContentType(QString());
    QByteArray bytes;
    const bool read = HttpGetText(blog_ + QStringLiteral("/blogmanagehome.do"), bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!read)
        return;
    result.Text = blogURLText_;
    const QString marker = blog_ + QStringLiteral("/MyBlog.do?categoryId=");
    QString page = RawToText(bytes);
    for (qsizetype at = page.indexOf(marker, 0, Qt::CaseInsensitive); at >= 0;
         at = page.indexOf(marker, 0, Qt::CaseInsensitive)) {
        page = page.mid(at);
        const QString id = TJebLibUtils::GetBetween(page, marker, QStringLiteral("\""), true);
        if (id.isEmpty() || id == QLatin1String("0"))
            break;
        TVeyCBAGetCategoriesItemResultRec item;
        item.CategoryId = id;
        // The page writes the name escaped; "&" must read back as the name made.
        item.Name = TJebLibUtils::HTMLDecode(
            TJebLibUtils::GetBetween(page, QStringLiteral(">"), QStringLiteral("<"), true));
        item.URL = marker + id;
        result.Categories.append(item);
        page = page.mid(10);
    }
}

bool TKibHiMopClass::ReadList(const QString& path, uint8_t mode) {
    QByteArray bytes;
    if (!HttpGetText(blog_ + path, bytes))
        return false;
    parseMode_ = mode;
    parseState_ = 0;
    countRead_ = false;
    raw_.clear();
    tag_ = TVeySiteTag{};
    ParseHTMLText(RawToText(bytes));
    return Succeeded();
}

void TKibHiMopClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBAGetRecentPostsInfoRec& request,
                                    TVeyCBAGetRecentPostsResultRec& result) {
    progressValue_ = 0;
    totalCount_ = 0;
    posts_.clear();
    Progress(0);
    blogIdText_ = request.BlogId;
    if (!Login(host))
        return;
    RaiseProgress(10);
    const int32_t wanted = std::max(request.Count, 0);
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const QString list = QStringLiteral("/MyBlog.do?curpage=%1");
    if (ReadList(list.arg(0), kHmList)) {
        if (full())
            totalCount_ = 0;
        RaiseProgress(20);
        for (int32_t page = 1; posts_.size() < totalCount_ && !full(); ++page) {
            const qsizetype before = posts_.size();
            if (!ReadList(list.arg(page), kHmList) || posts_.size() == before)
                break;
            RaiseProgress(int32_t(posts_.size()) * 80 / totalCount_ + 20);
        }
    }
    // A failed page ends the read with its status.
    if (Succeeded() && !full() && ReadList(QStringLiteral("/MyBlogDraft.do"), kHmDrafts))
        (void)full();
    RaiseProgress(100);
    result.Posts = posts_;
}

void TKibHiMopClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                             const TVeyCBAGetPostInfoRec& request,
                             TVeyCBAGetPostResultRec& result) {
    if (!Login(host))
        return;
    StartPost(request);
    const bool published = IsPublished(request.Permalink, request.BlogId);
    post_.Post.PostStatus = published ? 0 : 1;
    const QString address =
        blog_ +
        (published ? QStringLiteral("/EditEntry.do?id=") : QStringLiteral("/EditDraft.do?id=")) +
        request.PostId;
    QByteArray bytes;
    if (HttpGetText(address, bytes)) {
        const QString page = RawToText(bytes);
        parseMode_ = kHmEdit;
        parseState_ = 0;
        select_ = 0;
        categoryChosen_ = false;
        tag_ = TVeySiteTag{};
        ParseHTMLText(page);
        // The body as the page writes it, decoded once.
        post_.Post.Content = TJebLibUtils::HTMLDecode(
            VeyMarkupBetween(page, QStringLiteral("<textarea[^>]*name\\s*=\\s*[\"']?body[^>]*>"),
                             QStringLiteral("</textarea")));
        post_.Post.ExtraText = GetValuesText();
        if (post_.Post.FirstCategoryId == QLatin1String("0")) {
            post_.Post.FirstCategoryId.clear();
            post_.Post.FirstCategory.clear();
        }
    }
    result = post_;
}

void TKibHiMopClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                             const TVeyCBANewPostInfoRec& request,
                             TVeyCBANewPostResultRec& result) {
    if (!Login(host))
        return;
    const QString address = blog_ + QStringLiteral("/NewEntry.do");
    Caller().SetReferer(address);
    QByteArray bytes;
    if (!HttpGetText(address, bytes))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    QString tags = post.Keywords;
    const QString channelId = FindChannel(tags).first;

    const QString tsc = TJebLibUtils::GetBetween(
        RawToText(bytes), QStringLiteral("id=\"tsc\" value=\""), QStringLiteral("\""), true);
    const QString categoryId =
        EnsureNewCategory(post, result.Categories) ? post.FirstCategoryId : QStringLiteral("0");
    result.DatePublished = DateOrNow(post.DateCreated);
    SetValuesText(post.ExtraText);
    QString blogControl = GetValue(1).isEmpty() ? QStringLiteral("99") : GetValue(1);
    const QString vote = GetValue(2);
    TVeyFormPairs votePairs = KeptFieldPairs(vote);
    if (vote.isEmpty()) {
        votePairs.push_back(RawPair("voteTitle", QString()));
        for (int i = 0; i < 10; ++i)
            votePairs.push_back(RawPair("votingOptions", QString()));
    }
    QString relative;
    QString target = QStringLiteral("/NewEntry.do");
    if (request.PostStatus == 1) {
        relative = QStringLiteral("saveDraft");
        target = QStringLiteral("/NewDraft.do");
    } else if (request.PostStatus == 2) {
        blogControl = QStringLiteral("-1");
    }
    TJebFormBody fields = HmPostHead(post, categoryId);
    fields.Add("activity", QString())
        .Add("id", QString())
        .Add("tsc", tsc, TJebFormEscape::Raw)
        .Add("blogControl", blogControl, TJebFormEscape::Raw)
        .Add("passWord", QString())
        .Add("voteFlag", vote.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"))
        .Add("platformFlag", "0")
        .Add("sendPlatform", QString());
    if (!channelId.isEmpty())
        fields.Add("ptop", channelId, TJebFormEscape::Raw);
    const QString body = AddPairs(fields, votePairs).Add("relative_optype", relative).Encoded();
    SetFormHeaders(address);
    const bool accepted = PostTextRedirected(blog_ + target, body, bytes);
    if (!Succeeded())
        return;
    // The site lists a new entry a moment after accepting it.
    if (!Sleep(1000))
        return;
    if (!accepted) {
        SiteFailure(RefusalOf(RawToText(bytes)));
        return;
    }
    const QString redirect = lastURL_;
    if (request.PostStatus == 1 && redirect.contains(QLatin1String("MyBlogDraft"))) {
        if (!Sleep(1000))
            return;
        posts_.clear();
        QByteArray page;
        if (!HttpGetText(blog_ + QStringLiteral("/MyBlogDraft.do"), page))
            return;
        const QString text = RawToText(page);
        parseMode_ = kHmDrafts;
        parseState_ = 0;
        raw_.clear();
        tag_ = TVeySiteTag{};
        ParseHTMLText(text);
        const QString wanted = TJebLibUtils::XMLEscape(post.Title);
        for (const TVeyCBAPostInfoRec& draft : std::as_const(posts_)) {
            const QString marker = QStringLiteral(
                                       "document.getElementById(\"blog_draft_%1\")."
                                       "innerHTML=XiaoNeiBlog.getFixedBlogName(\"")
                                       .arg(draft.PostId);
            const QString name =
                TJebLibUtils::HTMLDecode(
                    TJebLibUtils::GetBetween(text, marker, QStringLiteral("\""), true))
                    .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
            if (name == wanted) {
                result.PostId = draft.PostId;
                result.Permalink = draft.Link;
                break;
            }
        }
        posts_.clear();
    } else if (redirect.contains(QLatin1String("GetEntry.do"))) {
        result.PostId = IdIn(redirect);
        result.Permalink = EntryLink(request.BlogId, result.PostId);
    }
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        SiteFailure(redirect);
    }
}

void TKibHiMopClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                              const TVeyCBAEditPostInfoRec& request,
                              TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    TVeyCBAPostInfoRec post = request.Post;
    const bool published = IsPublished(post.Link, request.BlogId);
    if (published && request.PostStatus == 1) {
        SetFailure(104, QStringLiteral("EJebServerError"), HmText("猫扑Hi不支持编辑文章为草稿"));
        return;
    }
    if (!Login(host))
        return;
    postIdText_ = request.PostId;
    const QString address =
        blog_ +
        (published ? QStringLiteral("/EditEntry.do?id=") : QStringLiteral("/EditDraft.do?id=")) +
        postIdText_;
    Caller().SetReferer(address);
    QByteArray bytes;
    if (!HttpGetText(address, bytes))
        return;
    const QString tsc = TJebLibUtils::GetBetween(
        RawToText(bytes), QStringLiteral("id=\"tsc\" value=\""), QStringLiteral("\""), true);
    const QString categoryId =
        EnsureNewCategory(post, result.Categories) ? post.FirstCategoryId : QStringLiteral("0");
    result.DatePublished = DateOrNow(post.DateCreated);
    SetValuesText(post.ExtraText);
    QString blogControl = GetValue(1).isEmpty() ? QStringLiteral("99") : GetValue(1);
    QString relative;
    QString target;
    if (request.PostStatus == 1) {
        relative = QStringLiteral("saveDraft");
        target = blog_ + QStringLiteral("/EditDraft.do");
    } else if (request.PostStatus == 2) {
        blogControl = QStringLiteral("-1");
        target = address;
    } else {
        target =
            blog_ + (published ? QStringLiteral("/EditEntry.do") : QStringLiteral("/NewEntry.do"));
    }
    // The published post's form names its tsc first, the draft's last.
    TJebFormBody fields = HmPostHead(post, categoryId);
    if (published)
        fields.Add("tsc", tsc, TJebFormEscape::Raw);
    fields.Add("blogControl", blogControl, TJebFormEscape::Raw)
        .Add("relative_optype", relative)
        .Add("id", postIdText_, TJebFormEscape::Raw);
    if (!published)
        fields.Add("tsc", tsc, TJebFormEscape::Raw);
    const QString body = fields.Encoded();
    SetFormHeaders(address);
    if (!PostTextRedirected(target, body, bytes)) {
        if (Succeeded())
            SiteFailure(RawToText(bytes));
        return;
    }
    const QString redirect = lastURL_;
    if (request.PostStatus == 1 && redirect.contains(QLatin1String("MyBlogDraft"))) {
        result.PostId = postIdText_;
        result.Permalink = blog_ + QStringLiteral("/EditDraft.do?id=") + postIdText_;
    } else if (request.PostStatus != 1 && published &&
               redirect.contains(QLatin1String("GetBlog.do"))) {
        result.PostId = postIdText_;
        result.Permalink = post.Link;
    } else if (request.PostStatus != 1 && !published &&
               redirect.contains(QLatin1String("GetEntry.do"))) {
        result.PostId = IdIn(redirect);
        result.Permalink = EntryLink(request.BlogId, result.PostId);
    }
    if (result.PostId.isEmpty()) {
        result.Permalink.clear();
        SiteFailure(redirect);
        return;
    }
    result.Done = true;
}

bool TKibHiMopClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    postIdText_ = request.PostId;
    // The blog task hands the post's own address over as the extra text.
    const QString link = request.ExtraText;
    const bool published =
        link.isEmpty() ? request.Publish != 0 : IsPublished(link, request.BlogId);
    QByteArray bytes;
    if (published) {
        Caller().SetReferer(link);
        return HttpGetText(blog_ + QStringLiteral("/DelEntry.do?id=") + postIdText_, bytes);
    }
    SetFormHeaders(blog_ + QStringLiteral("/MyBlogDraft.do"));
    if (!PostTextRedirected(
            blog_ + QStringLiteral("/DelDraft.do"),
            TJebFormBody(65001, TJebFormEscape::Raw).Add("delDraft", postIdText_).Encoded(),
            bytes)) {
        // A page instead of the drafts list: the site did not delete it.
        if (Succeeded())
            SiteFailure(RawToText(bytes));
        return false;
    }
    if (lastURL_.contains(QLatin1String("MyBlogDraft")))
        return true;
    SiteFailure(lastURL_);
    return false;
}

void TKibHiMopClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                    const TVeyCBANewMediaObjectInfoRec& request,
                                    TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const QString editor = blog_ + QStringLiteral("/NewEntry.do");
    Caller().SetReferer(editor);
    QByteArray bytes;
    if (!HttpGetText(editor, bytes))
        return;
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("blog_pic_id"), QString());
    body.AddFormField(QStringLiteral("pic_path"), QString());
    body.AddFormField(QStringLiteral("tsc"), QString());
    body.AddFile(QStringLiteral("theFile"), request.Media.FileName, &file, request.Media.MimeType);
    body.Finish();
    SetFormHeaders(editor, body.ContentType());
    const bool accepted = PostRedirected(upload_ + QStringLiteral("/uploadblog.do"), body, bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!accepted) {
        if (Succeeded())
            SiteFailure(RawToText(bytes));
        return;
    }
    QString encoded = TJebLibUtils::TextAfter(lastURL_, QStringLiteral("url="), true);
    encoded = encoded.section(u'&', 0, 0);
    result.URL = DecodeFromCodePage(TJebLibUtils::URLDecodeRaw(encoded));
    if (result.URL.isEmpty())
        SiteFailure(lastURL_);
}

bool TKibHiMopClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                   TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    SetFormHeaders(blog_ + QStringLiteral("/blogmanagehome.do"));
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray bytes;
    if (PostTextRedirected(blog_ + QStringLiteral("/newblogcategory.do"),
                           TJebFormBody().Add("name", name).Encoded(), bytes)) {
        parseMode_ = kHmCategoriesAgain;
        TVeyCBAGetCategoriesResultRec read;
        GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, read);
        parseMode_ = mode;
        for (qsizetype i = read.Categories.size() - 1; Succeeded() && i >= 0; --i) {
            if (read.Categories[i].Name == name) {
                items = {read.Categories[i]};
                return true;
            }
        }
    }
    parseMode_ = mode;
    if (Succeeded())
        SiteFailure(RawToText(bytes));
    return false;
}

// ----------------------------------------------------------------- parsing

void TKibHiMopClass::ListTag(const QString& attrName, const QString& attrValue, bool& wantText,
                             bool& wantTextAlways, bool& wantRaw) {
    const QString name = attrName.toLower();
    if (countRead_) {
        countRead_ = false;
        wantTextAlways = false;
        parseState_ = 0;
    }
    QString value;
    if (parseMode_ == kHmDrafts) {
        if (parseState_ == kHmDraftRaw &&
            (tag_.Is("div") || (!posts_.isEmpty() && !posts_.last().Title.isEmpty()))) {
            wantRaw = false;
            parseState_ = 0;
        }
        if (tag_.Is("input") && tag_.Completes(attrName, "name", "deldraft", "value", value)) {
            if (value.isEmpty())
                return;
            TVeyCBAPostInfoRec post;
            post.PostId = value;
            post.Link = blog_ + QStringLiteral("/EditDraft.do?id=") + value;
            post.PostStatus = 1;
            post.DateCreated = 0;
            posts_.append(post);
        } else if (!posts_.isEmpty() && tag_.Is("td") && name == QLatin1String("class") &&
                   vsp::Is(attrValue, "edit-time")) {
            parseState_ = kHmDraftDate;
            raw_.clear();
            wantText = true;
            wantRaw = true;
        }
        return;
    }
    const QString entry = blog_ + QStringLiteral("/GetEntry.do?id=");
    if (totalCount_ == 0 && tag_.Is("div") && name == QLatin1String("class") &&
        vsp::Has(attrValue, "pages_list_test")) {
        parseState_ = kHmCount;
        wantTextAlways = true;
    } else if (tag_.Is("input") && tag_.Completes(attrName, "name", "link", "value", value)) {
        if (!vsp::Has(value, entry))
            return;
        const QString id = value.mid(value.indexOf(entry, 0, Qt::CaseInsensitive) + entry.size())
                               .section(u'&', 0, 0);
        if (id.isEmpty())
            return;
        TVeyCBAPostInfoRec post;
        post.PostId = id;
        post.Link = EntryLink(blogIdText_, id);
        post.DateCreated = 0;
        posts_.append(post);
        parseState_ = kHmLink;
    } else if (parseState_ == kHmLink && tag_.Is("span") && name == QLatin1String("class") &&
               vsp::Is(attrValue, "timestamp")) {
        parseState_ = kHmDate;
        wantText = true;
    }
}

void TKibHiMopClass::EditTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    QString value;
    if (tag_.Is("input")) {
        if (tag_.Completes(attrName, "name", "title", "value", value))
            post_.Post.Title = value;
        return;
    }
    if (tag_.Is("select") && name == QLatin1String("name")) {
        select_ = vsp::Is(attrValue, "categoryid")    ? kHmCategorySelect
                  : vsp::Is(attrValue, "blogcontrol") ? kHmControlSelect
                                                      : 0;
        return;
    }
    if (!tag_.Is("option") || select_ == 0)
        return;
    if (name == QLatin1String("value")) {
        optionValue_ = attrValue;
        if (select_ == kHmCategorySelect && !categoryChosen_)
            post_.Post.FirstCategoryId = attrValue;
    } else if (name == QLatin1String("selected")) {
        if (select_ == kHmCategorySelect && !categoryChosen_) {
            categoryChosen_ = true;
            parseState_ = kHmOptionName;
            wantText = true;
        } else if (select_ == kHmControlSelect) {
            if (optionValue_ == QLatin1String("-1") && post_.Post.PostStatus == 0)
                post_.Post.PostStatus = 2;
            SetValue(1, optionValue_);
        }
    }
}

void TKibHiMopClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                               QString& attrValue, bool& wantText, bool& wantTextAlways,
                               bool& wantRaw) {
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kHmList:
        case kHmDrafts:
            ListTag(attrName, attrValue, wantText, wantTextAlways, wantRaw);
            return;
        case kHmEdit:
            EditTag(attrName, attrValue, wantText);
            return;
        default:
            return;
    }
}

void TKibHiMopClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ == kHmList && parseState_ == kHmCount) {
        if (!text.contains(HmText("篇日志")))
            return;
        bool ok = false;
        const int32_t total = TJebLibUtils::GetBetween(text, HmText("共有"), HmText("篇日志"), true)
                                  .trimmed()
                                  .toInt(&ok);
        totalCount_ = ok ? total : 10;
        countRead_ = true;
    } else if (parseMode_ == kHmList && parseState_ == kHmDate && !posts_.isEmpty()) {
        posts_.last().DateCreated = ParseListDate(text);
        parseState_ = 0;
    } else if (parseMode_ == kHmDrafts && parseState_ == kHmDraftDate && !posts_.isEmpty()) {
        posts_.last().DateCreated = ParseListDate(text);
        parseState_ = kHmDraftRaw;
    } else if (parseMode_ == kHmEdit && parseState_ == kHmOptionName) {
        post_.Post.FirstCategory = text.trimmed();
        parseState_ = 0;
    }
}

void TKibHiMopClass::DoHTMLRaw(const QString& raw) {
    if (parseMode_ != kHmDrafts || posts_.isEmpty() || !posts_.last().Title.isEmpty())
        return;
    raw_ += raw;
    const QString marker = QStringLiteral("getFixedBlogName(\"");
    const qsizetype at = raw_.indexOf(marker);
    if (at < 0)
        return;
    const qsizetype end = raw_.indexOf(u'"', at + marker.size());
    if (end >= 0)
        posts_.last().Title = raw_.mid(at + marker.size(), end - at - marker.size());
}

constexpr int32_t kHiMopHostIds[] = {3022};
constexpr TProviderHostDefault kHiMopHosts[] = {
    {VeyProviderRole::HiMopHi, "http://hi.mop.com"},
    {VeyProviderRole::HiMopLogin, "http://passport.mop.com"},
    {VeyProviderRole::HiMopHome, "http://home.hi.mop.com"},
    {VeyProviderRole::HiMopBlog, "http://blog.hi.mop.com"},
    {VeyProviderRole::HiMopUpload, "http://upload.hi.mop.com"},
    {VeyProviderRole::HiMopIcon, "http://hi.mop.com"},
};

VEY_SITE_PROVIDER(TKibHiMopClass, .HostIds = kHiMopHostIds, .Hosts = kHiMopHosts);

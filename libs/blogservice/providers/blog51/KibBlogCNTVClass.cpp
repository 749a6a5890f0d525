#include "KibBlogCNTVClass.h"

#include "CodePage.h"
#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyBlog51CNTVBlog39Hosts.h"
#include "VeySiteForm.h"
#include "VeySiteRegistration.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace vsp = vey_site_pages;

namespace {

constexpr uint8_t kTvBlogs = 2, kTvCategories = 3, kTvPublic = 4, kTvEdit = 5, kTvPrivate = 11,
                  kTvCategoriesAgain = 14;
constexpr uint8_t kTvSiteFailure = 98;
// Parse states.
constexpr uint8_t kTvTitle = 1, kTvDate = 2, kTvTags = 3, kTvCategoryName = 5, kTvOptions = 6,
                  kTvPager = 8, kTvBlogName = 11, kTvItem = 17, kTvHeader = 18, kTvChannel = 24,
                  kTvReply = 26, kTvDigest = 34, kTvTop = 35;

constexpr vsp::TSiteNamedId kTvChannels[] = {
    {"192", "新闻"}, {"198", "国际"},   {"243", "台海"}, {"169", "体育"},
    {"167", "娱乐"}, {"172", "财经"},   {"168", "文化"}, {"194", "生活"},
    {"170", "女性"}, {"308", "读书"},   {"186", "健康"}, {"299", "电视剧"},
    {"298", "电影"}, {"293", "纪录片"}, {"199", "时尚"}, {"257", "美食"}};
constexpr char kTvDefaultChannel[] = "167";

QString TvText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString TvBetween(const QString& text, const QString& start, const QString& end) {
    return TJebLibUtils::GetBetween(text, start, end, true);
}

QString TvWalk(QString& rest, const QString& start, const QString& end) {
    return TJebLibUtils::GetBetweenAndRest(rest, start, end, rest, true);
}

bool TvPageExists(const QString& page) {
    return !page.contains(TvText("您要查看页数不存在"));
}

QString TvHash(const QString& page) {
    return TvBetween(page, QStringLiteral("name=\"hash\" type=\"hidden\" value=\""),
                     QStringLiteral("\""));
}

}  // namespace

// The values the post form carries beside the post itself.
struct TKibBlogCNTVClass::TPostForm {
    QString Title, UserName, Uid, Date, Channel, Category, Message, Tags, Caption, ItemId, Hash;
    QString Source, ForumId, AddWater, Digest, Top, AllowReply;
    QString PictureName, PictureType, PictureFile;
};

TKibBlogCNTVClass::TKibBlogCNTVClass() {
    providerId_ = Id;
    passport_ = ProviderHost(VeyProviderRole::CNTVPassport);
    blog_ = ProviderHost(VeyProviderRole::CNTVBlog);
    member_ = ProviderHost(VeyProviderRole::CNTVMember);
    Caller().SetUserAgent(vsp::kLumivoUserAgent);
    Caller().SetContentType(vsp::kFormType);
}

QString TKibBlogCNTVClass::AddPage() const {
    return blog_ + QStringLiteral("/spacecp.php?action=spaceblogs&op=add");
}

QString TKibBlogCNTVClass::EditPage(const QString& postId) const {
    return blog_ + QStringLiteral("/spacecp.php?action=spaceblogs&op=edit&itemid=") + postId;
}

void TKibBlogCNTVClass::SetFormHeaders(const QString& referer) {
    vsp::SetBrowserHeaders(Caller(), referer, false);
}

void TKibBlogCNTVClass::SetPlainHeaders() {
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(QStringLiteral("*/*"));
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetContentType(QString());
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
}

bool TKibBlogCNTVClass::GetText(const QString& address, QString& text, bool utf8) {
    QByteArray bytes;
    const bool read = HttpGetText(address, bytes);
    // Pages in UTF-8 are read so whatever the system code page.
    text = utf8 ? QString::fromUtf8(bytes) : RawToText(bytes);
    return read;
}

bool TKibBlogCNTVClass::PostForm(const QString& address, const QString& referer,
                                 const QString& body, QString& answer, bool utf8) {
    SetFormHeaders(referer);
    Caller().SetContentType(vsp::kFormType);
    QByteArray bytes;
    const bool sent = HttpPostText(address, body, false, bytes);
    answer = utf8 ? QString::fromUtf8(bytes) : RawToText(bytes);
    return sent;
}

void TKibBlogCNTVClass::Parse(const QString& text, uint8_t mode) {
    parseMode_ = mode;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(text);
}

// ---------------------------------------------------------------- channels

std::pair<QString, QString> TKibBlogCNTVClass::TakeChannelFromTags(const QString& tags) {
    return vsp::FirstNamedIn(kTvChannels, tags, {kTvDefaultChannel, "娱乐"});
}

QStringList TKibBlogCNTVClass::GetChannelNames() {
    return vsp::NamesOf(kTvChannels);
}

QString TKibBlogCNTVClass::ChannelNameOf(const QString& id) {
    return vsp::NameWithId(kTvChannels, id, TvText("娱乐"));
}

TDateTime TKibBlogCNTVClass::ParseListTime(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d+)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return NowValue();
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt());
    return DateTimeOrNow(date, time);
}

// ------------------------------------------------------------------ log-in

bool TKibBlogCNTVClass::Login(const TVeyCBACustomHostInfoRec& host) {
    if (!inNewCategory_ &&
        ReuseLoginSession(host.UserName, host.Password, sessionText_, QString())) {
        blogURLText_ = host.BlogURL;
        return true;
    }
    QString finalText;
    if (!SignIn(host, finalText))
        return false;
    if (!Succeeded())
        return false;
    if (!finalText.contains(member_ + u'/')) {
        SiteFailure(finalText);
        return false;
    }
    blogURLText_ = host.BlogURL;
    SetLoginState(true, QString());
    return true;
}

bool TKibBlogCNTVClass::SignIn(const TVeyCBACustomHostInfoRec& host, QString& finalText) {
    const QString loginPage = TJebFormBody(65001, TJebFormEscape::Raw)
                                  .Add("addons", blog_)
                                  .Add("errtype", "0")
                                  .AppendTo(passport_ + QStringLiteral("/login.jsp"));
    QString page;
    if (!GetText(loginPage, page, false))
        return false;
    QString rest = page;
    const QString type = TvWalk(rest, QStringLiteral("id=type value=\""), QStringLiteral("\""));
    const QString addons = TvWalk(rest, QStringLiteral("id=addons value=\""), QStringLiteral("\""));
    captchaURL_ = TvWalk(rest, QStringLiteral("id=\"regcodeImg\" src=\""), QStringLiteral("\""));
    const QString returl = QString::fromLatin1(
        QUrl::toPercentEncoding(passport_ + QStringLiteral("/returnLogin.jsp")));
    // The site's own page sends its forms in the system code page.
    TJebFormBody account(0);
    account.Add("usrid", host.UserName.trimmed()).Add("passwd", host.Password);
    TJebFormBody form(0);
    form.Add("returl", returl, TJebFormEscape::Raw).Add("type", type).Add("addons", addons);
    AddPairs(form, account.Pairs());
    const bool withCaptcha = !captchaURL_.isEmpty();
    if (!withCaptcha) {
        QString ignored;
        if (!PostForm(account.AppendTo(passport_ + QStringLiteral("/interface_login_check.jsp")),
                      loginPage, QString(), ignored, false)) {
            // The address holds the password: it goes into no status text.
            TVeyExecutionStatusRec status;
            GetExecutionStatus(status);
            status.ErrorMessage = QStringLiteral("The sign-in check could not be sent.");
            SetStatusNow(status);
            return false;
        }
    } else {
        TVeyVerifyCodeInfoRec info;
        info.VerifyKind = 1;
        if (!RequestVerifyCode(QString(), info)) {
            // A refusal or a cancel stays 4.
            if (Succeeded() || !verifyCodeAborted_)
                SiteFailure(TvText("验证码取得失败！"));
            return false;
        }
        form.Add("checkid", info.VerifyCode, TJebFormEscape::Raw);
    }
    const QString checkAddress = passport_ + QStringLiteral("/interface_check_usridpass_new.jsp");
    QString check;
    if (!PostForm(checkAddress, loginPage, form.Encoded(), check, true))
        return false;
    return FinishSignIn(check, checkAddress, withCaptcha, finalText);
}

bool TKibBlogCNTVClass::FinishSignIn(const QString& check, const QString& checkAddress,
                                     bool withCaptcha, QString& finalText) {
    QString rest = check;
    const QString src = TvWalk(rest, QStringLiteral("src=\""), QStringLiteral("\""));
    const QString returnLogin = passport_ + QStringLiteral("/returnLogin.jsp");
    if (src.isEmpty()) {
        QString walk = check;
        const QString errtype =
            TvWalk(walk, QStringLiteral("name=errtype value=\""), QStringLiteral("\""));
        const QString usrid =
            TvWalk(walk, QStringLiteral("name=usrid value=\""), QStringLiteral("\""));
        const QString addons =
            TvWalk(walk, QStringLiteral("name=addons value=\""), QStringLiteral("\""));
        QString last;
        if (!PostForm(returnLogin, checkAddress,
                      QStringLiteral("errtype=%1&usrid=%2&nicknm=&emailid=&logintime=&addons=%3&"
                                     "userseqid=&vtcccode=&mailflg=0&mobile=&checkflag=")
                          .arg(errtype, usrid, addons),
                      last, false))
            return false;
        const QString next =
            TvBetween(last, QStringLiteral("window.location.href='"), QStringLiteral("'"));
        if (!next.isEmpty()) {
            SetPlainHeaders();
            if (!GetText(next, last, false))
                return false;
        }
        const QString wrongCode = TvText("验证码错误，请重输");
        SiteFailure(withCaptcha && last.contains(wrongCode) ? wrongCode : last);
        return false;
    }
    SetPlainHeaders();
    Caller().SetReferer(checkAddress);
    QString shown;
    if (!GetText(src, shown, false))
        return false;
    if (Caller().GetResponseHeader(QStringLiteral("errtype")).trimmed() != QLatin1String("0")) {
        finalText = shown;
        return true;
    }
    const QString usrid = TvWalk(rest, QStringLiteral("name=usrid value=\""), QStringLiteral("\""));
    const QString nicknm =
        TvWalk(rest, QStringLiteral("name=nicknm value=\""), QStringLiteral("\""));
    const QString emailid =
        TvWalk(rest, QStringLiteral("name=emailid value=\""), QStringLiteral("\""));
    const QString logintime =
        TvWalk(rest, QStringLiteral("name=logintime value=\""), QStringLiteral("\""));
    QString addons = TvWalk(rest, QStringLiteral("name=addons value=\""), QStringLiteral("\""));
    const QString userseqid =
        TvWalk(rest, QStringLiteral("name=userseqid value=\""), QStringLiteral("\""));
    const QString vtcccode =
        TvWalk(rest, QStringLiteral("name=vtcccode value="), QStringLiteral(">"));
    const QString mailflg =
        TvWalk(rest, QStringLiteral("name=mailflg value="), QStringLiteral(">"));
    const QString mobile = TvWalk(rest, QStringLiteral("name=mobile value="), QStringLiteral(">"));
    const QString checkflag =
        TvWalk(rest, QStringLiteral("name=checkflag value="), QStringLiteral(">"));
    if (!withCaptcha)
        addons = URLEncodeText(addons, false);
    QString ignored;
    if (!PostForm(returnLogin, checkAddress,
                  QStringLiteral("errtype=0&usrid=%1&nicknm=%2&emailid=%3&logintime=%4&addons=%5&"
                                 "userseqid=%6&vtcccode=%7&mailflg=%8&mobile=%9&checkflag=")
                          .arg(usrid, URLEncodeText(nicknm, true), URLEncodeText(emailid, false),
                               logintime, addons, userseqid, vtcccode, mailflg, mobile) +
                      checkflag,
                  ignored, false))
        return false;
    return PostForm(passport_ + QStringLiteral("/login.jsp"), returnLogin,
                    QStringLiteral("errtype=0"), finalText, false);
}

// ------------------------------------------------------------- operations

void TKibBlogCNTVClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                      TVeyCBAGetUsersBlogsResultRec& result) {
    blogs_ = TVeyCBAGetUsersBlogsResultRec{};
    if (Login(host)) {
        blogs_.Text2 = blog_ + QStringLiteral("/favicon.ico");
        blogs_.Text1 = host.UserName;
        QString page;
        if (GetText(blog_ + QStringLiteral("/spacecp.php?docp=me"), page, false)) {
            Parse(page, kTvBlogs);
            (void)CheckBlogID(blogs_.Blogs.isEmpty() ? QString() : blogs_.Blogs.first().BlogId);
        }
    }
    result = blogs_;
}

void TKibBlogCNTVClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetCategoriesInfoRec& request,
                                      TVeyCBAGetCategoriesResultRec& result) {
    if (parseMode_ != kTvCategoriesAgain) {
        if (!Login(host)) {
            result = categories_;
            return;
        }
        blogIdText_ = request.BlogId;
        parseMode_ = kTvCategories;
        categories_.Text = blogURLText_;
    }
    QString page;
    if (GetText(AddPage(), page, false))
        Parse(page, parseMode_);
    result = categories_;
}

bool TKibBlogCNTVClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                      TVeyCBAGetCategoriesItemResultArray& items) {
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    TJebMultiPartFormDataStream body;
    body.SetUTF8(true);
    body.AddFormField(QStringLiteral("typename"), name);
    body.AddFormField(QStringLiteral("displayorder"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("typeid"), QStringLiteral("0"));
    body.AddFormField(QStringLiteral("type"), QStringLiteral("blog"));
    body.AddFormField(QStringLiteral("valuesubmit"), TvText("提交保存"));
    body.Finish();
    SetFormHeaders(blog_ + QStringLiteral("/spacecp.php?action=itemtypes&type=blog&op=add"));
    Caller().SetContentType(body.ContentType());
    Caller().SetUserAgent(vsp::kBrowserUserAgent);
    QByteArray bytes;
    const bool sent = HttpPostStream(
        blog_ + QStringLiteral("/spacecp.php?action=itemtypes&type=blog"), body, false, bytes);
    Caller().SetContentType(vsp::kFormType);
    if (!sent)
        return false;
    const QString answer = QString::fromUtf8(bytes);
    if (answer.contains(TvText("操作完成，添加分类成功了"))) {
        const QString id = TvBetween(answer, QStringLiteral("\"result\":"), QStringLiteral(","));
        if (!id.isEmpty()) {
            TVeyCBAGetCategoriesItemResultRec item;
            item.Name = name;
            item.CategoryId = id;
            item.URL = QStringLiteral("%1/category/%2.aspx").arg(blogURLText_, id);
            items = {item};
            return true;
        }
    } else if (answer.contains(TvText("添加失败，确认是否已有此分类"))) {
        parseMode_ = kTvCategoriesAgain;
        categories_ = TVeyCBAGetCategoriesResultRec{};
        TVeyCBAGetCategoriesResultRec read;
        GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, read);
        parseMode_ = mode;
        if (Succeeded()) {
            for (qsizetype i = read.Categories.size() - 1; i >= 0; --i) {
                if (read.Categories[i].Name == name) {
                    items = {read.Categories[i]};
                    return true;
                }
            }
        }
    }
    parseMode_ = mode;
    if (Succeeded())
        SiteFailure(answer);
    return false;
}

bool TKibBlogCNTVClass::ReadListPage(const QString& path, int32_t page, uint8_t mode,
                                     bool& exists) {
    QByteArray bytes;
    if (!HttpGetText(blog_ + path.arg(page), bytes))
        return false;
    const QString text = QString::fromUtf8(bytes);
    exists = TvPageExists(text);
    if (exists)
        Parse(RawToText(bytes), mode);
    return true;
}

void TKibBlogCNTVClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetRecentPostsInfoRec& request,
                                       TVeyCBAGetRecentPostsResultRec& result) {
    if (!SignInForList(host, request.BlogId))
        return;
    const int32_t wanted = StartList(request);
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const QString published = QStringLiteral("/spacecp.php?action=spaceblogs&folder=1&page=%1");
    pageCount_ = 0;
    bool exists = true;
    const bool first = ReadListPage(published, 1, kTvPublic, exists);
    RaiseProgress(20);
    if (first) {
        if (full())
            pageCount_ = 0;
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t p) { return ReadListPage(published, p, kTvPublic, exists) && exists; },
            [&](int32_t p, int32_t pages) { RaiseProgress(20 + p * 70 / pages); });
    }
    if (!full()) {
        const QString hidden = QStringLiteral("/spacecp.php?action=spaceblogs&folder=2&page=%1");
        pageCount_ = 0;
        if (ReadListPage(hidden, 1, kTvPrivate, exists)) {
            for (int32_t p = 2; p <= 100 && !full() && exists; ++p) {
                if (!ReadListPage(hidden, p, kTvPrivate, exists))
                    break;
            }
        }
    }
    (void)full();
    Progress(100);
    result.Posts = posts_;
}

void TKibBlogCNTVClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAGetPostInfoRec& request,
                                TVeyCBAGetPostResultRec& result) {
    if (!SignInForPost(host, request))
        return;
    QByteArray bytes;
    if (!HttpGetText(EditPage(request.PostId), bytes)) {
        result = post_;
        return;
    }
    Parse(RawToText(bytes), kTvEdit);
    post_.Post.ExtraText = GetValuesText();
    const QString script =
        TvBetween(QString::fromUtf8(bytes), QStringLiteral("et = new word(\"message\""),
                  QStringLiteral("</script>"));
    QString content = TvBetween(script, QStringLiteral(", \""), QStringLiteral("\", \""));
    content.replace(QLatin1String("\\/"), QLatin1String("/"));
    content.replace(QLatin1String("\\\""), QLatin1String("\""));
    post_.Post.Content = content;
    if (post_.Post.FirstCategoryId.isEmpty())
        post_.Post.FirstCategory.clear();
    result = post_;
}

bool TKibBlogCNTVClass::ReadFormPage(const QString& address, QString& hash, QString& page) {
    if (!GetText(address, page, true))
        return false;
    hash = TvHash(page);
    return true;
}

void TKibBlogCNTVClass::BuildForm(TFormKind kind, const TPostForm& form,
                                  TJebMultiPartFormDataStream& body) {
    body.SetUTF8(true);
    const bool media = kind == TFormKind::Media;
    const bool edit = kind == TFormKind::Edit;
    const auto field = [&body](const char* name, const QString& value) {
        body.AddFormField(QLatin1String(name), value);
    };
    const auto orZero = [](const QString& value) {
        return value.isEmpty() ? QStringLiteral("0") : value;
    };
    field("subject", form.Title);
    field("username", form.UserName);
    field("uid", form.Uid);
    field("dateline", form.Date);
    field("catid", form.Channel);
    field("itemtypeid", form.Category);
    field("message", form.Message);
    field("tagname", form.Tags);
    field("source", form.Source);
    if (!edit) {
        field("showbbs", QStringLiteral("on"));
        field("forumid", form.ForumId);
    }
    field("addwater", orZero(form.AddWater));
    QFile picture(form.PictureFile);
    if (media && picture.open(QIODevice::ReadOnly))
        body.AddFile(QStringLiteral("localfile"), form.PictureName, &picture, form.PictureType);
    else
        body.AddFile(QStringLiteral("localfile"), QString(), nullptr,
                     QStringLiteral("application/octet-stream"));
    field("uploadsubject0", QString());
    field("remotefile", QStringLiteral("http://"));
    field("uploadsubject1", QString());
    body.AddFile(QStringLiteral("batchfile[]"), QString(), nullptr,
                 QStringLiteral("application/octet-stream"));
    field("delall", TvText("全部清空"));
    field("uploadallowmax", QStringLiteral("100"));
    field("uploadallowtype", QStringLiteral("jpg,jpeg,png,gif"));
    field("thumbwidth", QStringLiteral("500"));
    field("thumbheight", QStringLiteral("350"));
    field("noinsert", QStringLiteral("0"));
    field("digest", orZero(form.Digest));
    field("top", orZero(form.Top));
    field("allowreply", form.AllowReply);
    if (!media)
        field("savesubmit", form.Caption);
    field("folder", QStringLiteral("1"));
    field("actionname", QStringLiteral("spaceblogs"));
    field("itemid", form.ItemId);
    field("hash", form.Hash);
    field("tid", QStringLiteral("0"));
    field("subtype", QString());
    body.Finish();
}

bool TKibBlogCNTVClass::SendForm(const QString& target, const QString& referer, TFormKind kind,
                                 const TPostForm& form, QString& answer) {
    TJebMultiPartFormDataStream body;
    BuildForm(kind, form, body);
    SetFormHeaders(referer);
    Caller().SetContentType(body.ContentType());
    QByteArray bytes;
    const bool sent = HttpPostStream(target, body, false, bytes);
    Caller().SetContentType(vsp::kFormType);
    answer = QString::fromUtf8(bytes);
    return sent;
}

bool TKibBlogCNTVClass::FindPrivatePost(const QString& title, QString& postId, QString& link) {
    Caller().SetContentType(QString());
    QString page;
    const bool read =
        GetText(blog_ + QStringLiteral("/spacecp.php?action=spaceblogs&folder=2"), page, false);
    Caller().SetContentType(vsp::kFormType);
    if (!read)
        return false;
    posts_.clear();
    pageCount_ = 1;  // this page only
    Parse(page, kTvPrivate);
    (void)FindPostTitled(title, postId, link);
    posts_.clear();
    return true;
}

namespace {

// Saved, but its id was not found: a second try would post it twice.
TVeyExecutionStatusRec TvIdUnknown(const QString& title) {
    return TVeyExecutionStatusRec{
        true, 0, QString(),
        QStringLiteral("The post was saved, but its id is unknown: no listed post is titled "
                       "\"%1\".")
            .arg(title)};
}

}  // namespace

void TKibBlogCNTVClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBANewPostInfoRec& request,
                                TVeyCBANewPostResultRec& result) {
    if (!SignInTo(host, request.BlogId))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    TPostForm form;
    form.Channel = TakeChannelFromTags(post.Keywords).first;
    form.Tags = QString(post.Keywords).replace(u',', u' ');
    QString page;
    if (!ReadFormPage(AddPage(), form.Hash, page))
        return;
    result.DatePublished = DateOrNow(post.DateCreated);
    if (form.Hash.isEmpty()) {
        SiteFailure(page);
        return;
    }
    if (!EnsureNewCategory(post, result.Categories))
        post.FirstCategoryId.clear();
    ClearValues();
    SetValuesText(post.ExtraText);
    const bool published = request.PostStatus == 0;
    form.Title = post.Title;
    form.Date =
        QDateTimeFromDateTime(result.DatePublished).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    form.Category = post.FirstCategoryId;
    form.Message = post.Content;
    form.Source = GetValue(1);
    form.ForumId = GetValue(2);
    form.AddWater = GetValue(3);
    form.Digest = GetValue(4);
    form.Top = GetValue(5);
    form.AllowReply = post.AllowComments == 2 ? QStringLiteral("0") : QStringLiteral("1");
    form.Caption = published ? TvText("保存发布") : TvText("保存到私人箱");
    form.ItemId = QStringLiteral("0");
    const QString target =
        blog_ + (published ? QStringLiteral("/spacecp.php?action=spaceblogs&savesubmit=public")
                           : QStringLiteral("/spacecp.php?action=spaceblogs&savesubmit=private"));
    QString answer;
    if (!SendForm(target, AddPage(), TFormKind::New, form, answer))
        return;
    const QString done = TvText("恭喜您，操作成功");
    if (published) {
        const QString piece = TvBetween(answer, done, TvText("点击进入博客查看"));
        result.Permalink = TvBetween(piece, QStringLiteral("href=\""), QStringLiteral("\""));
        result.PostId = TvBetween(result.Permalink, QStringLiteral("-"), QStringLiteral(".html"));
    } else if (answer.contains(done) &&
               !FindPrivatePost(request.Post.Title, result.PostId, result.Permalink)) {
        return;
    }
    if (!result.PostId.isEmpty())
        return;
    result.Permalink.clear();
    if (answer.contains(done))
        SetStatusNow(TvIdUnknown(request.Post.Title));
    else
        SiteFailure(answer);
}

void TKibBlogCNTVClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                 const TVeyCBAEditPostInfoRec& request,
                                 TVeyCBAEditPostResultRec& result) {
    if (!SignInToEdit(host, request, result))
        return;
    TVeyCBAPostInfoRec post = request.Post;
    TPostForm form;
    form.Channel = TakeChannelFromTags(post.Keywords).first;
    form.Tags = QString(post.Keywords).replace(u',', u' ');
    QString page;
    if (!GetText(EditPage(request.PostId), page, true))
        return;
    QString rest = page;
    form.UserName =
        TvWalk(rest, QStringLiteral("name=\"username\" value=\""), QStringLiteral("\""));
    form.Uid = TvWalk(rest, QStringLiteral("name=\"uid\" value=\""), QStringLiteral("\""));
    form.Hash = TvWalk(rest, QStringLiteral("name=\"hash\" type=\"hidden\" value=\""),
                       QStringLiteral("\""));
    result.DatePublished = DateOrNow(post.DateCreated);
    QString last = page;
    if (!form.Hash.isEmpty()) {
        if (!EnsureNewCategory(post, result.Categories))
            post.FirstCategoryId.clear();
        ClearValues();
        SetValuesText(post.ExtraText);
        const bool published = request.PostStatus == 0;
        form.Title = post.Title;
        form.Date = QDateTimeFromDateTime(result.DatePublished)
                        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        form.Category = post.FirstCategoryId;
        form.Message = post.Content;
        form.Source = GetValue(1);
        form.AddWater = GetValue(3);
        form.Digest = GetValue(4);
        form.Top = GetValue(5);
        form.AllowReply = post.AllowComments == 2 ? QStringLiteral("0") : QStringLiteral("1");
        form.Caption = published ? TvText("保存发布") : TvText("保存到私人箱");
        form.ItemId = request.PostId;
        const QString target =
            blog_ + (published
                         ? QStringLiteral("/spacecp.php?action=spaceblogs&savesubmit=public")
                         : QStringLiteral("/spacecp.php?action=spaceblogs&savesubmit=private"));
        if (!SendForm(target, EditPage(request.PostId), TFormKind::Edit, form, last))
            return;
        if (last.contains(TvText("恭喜您，操作成功"))) {
            result.Permalink = post.Link;
            result.PostId = request.PostId;
        }
    }
    if (result.PostId.isEmpty()) {
        SiteFailure(last);
        return;
    }
    result.Done = true;
}

bool TKibBlogCNTVClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                   const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    IJebHTTPCaller& caller = Caller();
    caller.SetAccept(vsp::kBrowserAccept);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
    QString answer;
    if (!GetText(blog_ + QStringLiteral("/spacecp.php?action=spaceblogs&op=delete&itemid=%1&uid=%2")
                             .arg(request.PostId, request.BlogId),
                 answer, true))
        return false;
    if (answer.contains(TvText("操作完成")))
        return true;
    // Not confirmed: the post stays known, so a later delete can try again.
    SiteFailure(answer);
    return false;
}

void TKibBlogCNTVClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBANewMediaObjectInfoRec& request,
                                       TVeyCBANewMediaObjectResultRec& result) {
    if (!SignInTo(host, request.BlogId))
        return;
    TPostForm form;
    QString page;
    if (!ReadFormPage(AddPage(), form.Hash, page))
        return;
    if (form.Hash.isEmpty()) {
        SiteFailure(page);
        return;
    }
    if (!QFile::exists(request.Media.LocalFile)) {
        SetFailure(11, QStringLiteral("EJebStreamError"),
                   QStringLiteral("The picture %1 cannot be read").arg(request.Media.LocalFile));
        return;
    }
    form.Date = QDateTimeFromDateTime(NowValue()).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    form.Channel = QStringLiteral("0");
    form.AllowReply = QStringLiteral("1");
    form.ItemId = QStringLiteral("0");
    form.PictureName = request.Media.FileName;
    form.PictureType = request.Media.MimeType;
    form.PictureFile = request.Media.LocalFile;
    QString answer;
    if (!SendForm(blog_ + QStringLiteral("/batch.upload.php?mode=0"), AddPage(), TFormKind::Media,
                  form, answer))
        return;
    QString address = TvBetween(answer, QStringLiteral("<img src=\\\""), QStringLiteral("\\\""));
    const qsizetype thumb = address.indexOf(QLatin1String(".thumb."), 0, Qt::CaseInsensitive);
    if (thumb >= 0)
        address.replace(thumb, 7, QStringLiteral("."));
    if (address.isEmpty()) {
        SiteFailure(answer);
        return;
    }
    result.URL = address;
}

// ----------------------------------------------------------------- parsing

void TKibBlogCNTVClass::ListTag(bool& wantText) {
    if (tag_.Is("input") && tag_.HasAttr("name") && tag_.HasAttr("value")) {
        const QString name = tag_.Attr("name");
        if (name == QLatin1String("item[]") && tag_.Fire()) {
            TVeyCBAPostInfoRec post;
            post.PostId = tag_.Attr("value");
            post.Link = blog_ + QStringLiteral("/%1-%2.html").arg(blogIdText_, post.PostId);
            post.PostStatus = parseMode_ == kTvPrivate ? 2 : 0;
            posts_.append(post);
        } else if (name == QLatin1String("subject[]") && tag_.Fire() && !posts_.isEmpty()) {
            posts_.last().Title = tag_.Attr("value");
        }
        return;
    }
    const char* marker = parseMode_ == kTvPrivate ? "/app/blog/myblogdraft.jspa?_pn="
                                                  : "/app/blog/mybloglist.jspa?_pn=";
    if (pageCount_ == 0 && parseState_ != kTvPager && tag_.Is("p") && tag_.AttrIs("class", "pn")) {
        parseState_ = kTvPager;
    } else if (parseState_ == kTvPager && tag_.Is("a") && tag_.HasAttr("href") &&
               tag_.Attr("href").toLower().contains(QLatin1String(marker)) && tag_.Fire()) {
        bool ok = false;
        const int32_t page =
            TJebLibUtils::TextAfter(tag_.Attr("href").toLower(), QLatin1String(marker), false)
                .toInt(&ok);
        pageCount_ = std::max(pageCount_, ok ? page : 1);
    } else if (parseState_ == kTvPager && tag_.Is("div")) {
        if (pageCount_ == 0)
            pageCount_ = 1;
        parseState_ = 0;
    }
    (void)wantText;
}

void TKibBlogCNTVClass::EditTag(bool& wantText) {
    if (tag_.Is("select") && tag_.HasAttr("name")) {
        const QString name = tag_.Attr("name").toLower();
        parseState_ = name == QLatin1String("catid")        ? kTvChannel
                      : name == QLatin1String("itemtypeid") ? kTvOptions
                      : name == QLatin1String("digest")     ? kTvDigest
                      : name == QLatin1String("top")        ? kTvTop
                      : name == QLatin1String("allowreply") ? kTvReply
                                                            : 0;
        return;
    }
    if (tag_.Is("option")) {
        // An option is read whole: its value may come before or after "selected".
        if (!tag_.HasAttr("selected") || !tag_.HasAttr("value") || !tag_.Fire())
            return;
        const QString value = tag_.Attr("value");
        switch (parseState_) {
            case kTvChannel: {
                const QString tags = post_.Post.Keywords;
                post_.Post.Keywords =
                    ChannelNameOf(value) + (tags.isEmpty() ? QString() : u',' + tags);
                parseState_ = 0;
                break;
            }
            case kTvOptions:
                post_.Post.FirstCategoryId = value;
                parseState_ = kTvCategoryName;
                wantText = true;
                break;
            case kTvDigest:
                SetValue(4, value);
                break;
            case kTvTop:
                SetValue(5, value);
                break;
            case kTvReply:
                if (value == QLatin1String("1"))
                    post_.Post.AllowComments = 1;
                else if (value == QLatin1String("0"))
                    post_.Post.AllowComments = 2;
                parseState_ = 0;
                break;
            default:
                break;
        }
        return;
    }
    if (!tag_.Is("input") || !tag_.HasAttr("name"))
        return;
    const QString name = tag_.Attr("name").toLower();
    if (name == QLatin1String("addwater")) {
        if (tag_.HasAttr("value") && tag_.HasAttr("checked") && tag_.Fire())
            SetValue(3, tag_.Attr("value"));
        return;
    }
    if (!tag_.HasAttr("value") || !tag_.Fire())
        return;
    const QString value = tag_.Attr("value");
    if (name == QLatin1String("subject")) {
        post_.Post.Title = value;
    } else if (name == QLatin1String("dateline")) {
        post_.Post.DateCreated = ParseListTime(value);
    } else if (name == QLatin1String("tagname")) {
        const QString list = QString(value).replace(u' ', u',');
        const QString tags = post_.Post.Keywords;
        post_.Post.Keywords = !tags.isEmpty() && !list.contains(tags) ? tags + u',' + list : list;
    } else if (name == QLatin1String("source") && !value.isEmpty()) {
        SetValue(1, value);
    }
}

void TKibBlogCNTVClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                  QString& attrValue, bool& wantText, bool&, bool&) {
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kTvBlogs:
            if (tag_.Is("div") && tag_.AttrIs("id", "headertitle")) {
                parseState_ = kTvHeader;
            } else if (parseState_ == kTvHeader && tag_.Is("a") && tag_.HasAttr("href") &&
                       tag_.Fire()) {
                TVeyCBAGetUsersBlogsItemResultRec blog;
                blog.URL = tag_.Attr("href");
                const QString hostName = QUrl(blog_).host() + u'/';
                const qsizetype at = blog.URL.indexOf(hostName, 0, Qt::CaseInsensitive);
                blog.BlogId = at < 0 ? QString() : blog.URL.mid(at + hostName.size());
                blog.Tags = GetChannelNames();
                blogs_.Blogs.append(blog);
                parseState_ = kTvBlogName;
                wantText = true;
            }
            return;
        case kTvCategories:
        case kTvCategoriesAgain:
            if (tag_.Is("select") && tag_.AttrIs("name", "itemtypeid")) {
                parseState_ = kTvCategoryName;
            } else if (parseState_ == kTvCategoryName && tag_.Is("option") &&
                       attrName.compare(QLatin1String("value"), Qt::CaseInsensitive) == 0 &&
                       !attrValue.isEmpty()) {
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId = attrValue.toLower();
                item.URL = blog_ + QStringLiteral("/blog/%1-spacelist-itemtypeid-%2.html")
                                       .arg(blogIdText_, item.CategoryId);
                categories_.Categories.append(item);
                wantText = true;
            } else if (parseState_ == kTvCategoryName && !tag_.Is("option") && !tag_.Is("select")) {
                parseState_ = 0;
            }
            return;
        case kTvPublic:
        case kTvPrivate:
            ListTag(wantText);
            return;
        case kTvEdit:
            EditTag(wantText);
            return;
        default:
            return;
    }
}

void TKibBlogCNTVClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    switch (parseMode_) {
        case kTvBlogs:
            if (parseState_ == kTvBlogName && !blogs_.Blogs.isEmpty()) {
                blogs_.Blogs.last().BlogName = text.trimmed();
                parseState_ = 0;
            }
            return;
        case kTvCategories:
        case kTvCategoriesAgain:
            if (!categories_.Categories.isEmpty())
                categories_.Categories.last().Name = text.trimmed();
            return;
        case kTvEdit:
            if (parseState_ == kTvCategoryName) {
                post_.Post.FirstCategory = text.trimmed();
                parseState_ = 0;
            }
            return;
        default:
            return;
    }
}

constexpr int32_t kBlogCNTVHostIds[] = {3026};
constexpr TProviderHostDefault kBlogCNTVHosts[] = {
    {VeyProviderRole::CNTVPassport, "http://passport.cntv.cn"},
    {VeyProviderRole::CNTVBlog, "http://blog.cntv.cn"},
    {VeyProviderRole::CNTVMember, "http://my.cntv.cn"},
};

VEY_SITE_PROVIDER(TKibBlogCNTVClass, .HostIds = kBlogCNTVHostIds, .Hosts = kBlogCNTVHosts);

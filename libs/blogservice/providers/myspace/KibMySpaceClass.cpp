/*
 * Drives a MySpace blog by fetching its web pages, reading them as HTML and posting the same forms
 * a browser would. An operation first calls Login, which sets the user id used in most page
 * addresses. Reading goes through ReadPage, which picks a parse mode; the tag and text handlers
 * then fill posts_, categories_ or post_, and the operation copies these into its result. Writing
 * goes through Prepare, which turns a post into form values, and SendForm, which fetches the page
 * for its view state and submits it. Success is judged by Chinese phrases in the answer.
 */
#include "KibMySpaceClass.h"

#include "JebFormBody.h"
#include "JebLibUtils.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyAspNetFormState.h"
#include "VeyJsonText.h"
#include "VeyMySpaceStockStarBanDaoHosts.h"
#include "VeyPictureUpload.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace vsp = vey_site_pages;

namespace {

// Parse modes. ReadPage stores one in parseMode_, and it decides how DoHTMLTag and DoHTMLText read
// the page. The last mode also tells GetCategories that AddCategories is calling, so the log-in
// and the blog id of the request are passed over.
constexpr uint8_t kMsCategories = 3, kMsPublished = 4, kMsEditor = 5, kMsDrafts = 11,
                  kMsCategoriesAgain = 14;
// Parse states.
constexpr uint8_t kMsTitle = 1, kMsDate = 2, kMsCategoryName = 5, kMsCategoryLink = 6, kMsBody = 7,
                  kMsPrivacy = 8, kMsPager = 15, kMsEntry = 17;
constexpr uint8_t kMsSiteFailure = 98, kMsTooLarge = 104, kMsPictureType = 145;
// The error code that the status carries when the log-in answers with a redirect; Login takes it
// as the sign of success.
constexpr uint8_t kMsRedirected = 9;
// 5 * 1024 * 1024 bytes, the 5M named in the message of NewMediaObject.
constexpr int64_t kMsPictureLimit = 5242880;

// The site's own categories, listed after the user's.
constexpr vsp::TSiteNamedId kMsBuiltIn[] = {{"-1", "情感"}, {"-2", "日记"}, {"-3", "原创"}};

QString MsText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString MsBetween(const QString& text, const char* start, const char* end) {
    return TJebLibUtils::GetBetween(text, QString::fromUtf8(start), QString::fromUtf8(end), true);
}

}  // namespace

// What the editor form sends beside the view state.
struct TKibMySpaceClass::TForm {
    // TypedTitle keeps the title for finding a saved draft in the draft list. CategoryText is
    // filled just for the built-in categories. PostType is "-1" for a draft and "1" otherwise;
    // Privacy "1" means private.
    QString Title, TypedTitle, Body, CategoryId, CategoryText, PostType, Privacy;
    bool PropsClosed = false, CommentsClosed = false;
};

namespace {

// The post page's own delete button, with the comment form's empty fields.
QString MsDeleteForm() {
    // The names already hold "%24" for "$", so the body is built Raw; escaping them again would
    // send "%2524" and the server would not find the controls. 65001 is the UTF-8 code page.
    const QString comment = QStringLiteral("ViewPostV4_ascx%24UC_PostComment%24");
    return TJebFormBody(65001, TJebFormEscape::Raw)
        .Add("__EVENTTARGET", "ViewPostV4_ascx%24UC_EntryContent%24EntryDelete")
        .Add("__EVENTARGUMENT", QString())
        .Add("__VIEWSTATE", QString())
        .Add("__SCROLLPOSITIONX", "0")
        .Add("__SCROLLPOSITIONY", "0")
        .Add(comment + QStringLiteral("commentid"), "-1")
        .Add(comment + QStringLiteral("AuthorInsiteMessage"), QString())
        .Add(comment + QStringLiteral("SortOrderString"), "0000")
        .Add(comment + QStringLiteral("HierarchyLevel"), "0")
        .Add(comment + QStringLiteral("parentCommentAuthor"), QString())
        .Add(comment + QStringLiteral("tbComment"), QString())
        .Add(comment + QStringLiteral("CBInsiteMessage"), "on")
        .Encoded();
}

}  // namespace

// The addresses are looked up by role, so the methods below hold only paths. kMySpaceHosts at the
// end gives a default for each role asked for here.
TKibMySpaceClass::TKibMySpaceClass() {
    providerId_ = Id;
    blog_ = ProviderHost(VeyProviderRole::MySpaceBlog);
    login_ = ProviderHost(VeyProviderRole::MySpaceLogin);
    home_ = ProviderHost(VeyProviderRole::MySpaceHome);
    photo_ = ProviderHost(VeyProviderRole::MySpacePhoto);
    upload_ = ProviderHost(VeyProviderRole::MySpaceUpload);
    ajax_ = ProviderHost(VeyProviderRole::MySpaceAjax);
    picture_ = ProviderHost(VeyProviderRole::MySpacePicture);
    icon_ = ProviderHost(VeyProviderRole::MySpaceIcon);
    PostFormsAsOldBrowser();
}

// Besides being the page that GetPost and EditPost read, this address serves as the link of a
// draft, which has no public page. It needs blogIdText_, so Login must have run.
QString TKibMySpaceClass::EditorPage(const QString& postId) const {
    return blog_ + QStringLiteral("/%1/Admin/PageV3/ManagerPublication.aspx?PostId=%2")
                       .arg(blogIdText_, postId);
}

// Category -99 is the site's list of drafts; ReadPage must be given kMsDrafts for it, or the
// entries would be taken as published posts.
QString TKibMySpaceClass::DraftList() const {
    return blog_ + QStringLiteral("/%1/EntryTitleList.aspx?CategoryID=-99").arg(blogIdText_);
}

TDateTime TKibMySpaceClass::ParseListDate(const QString& text) {
    static constexpr vsp::TDateRule kRule{"// :"};
    return FieldsOrNow(vsp::ReadDateFields(text, kRule));
}

// ------------------------------------------------------------------ log-in

bool TKibMySpaceClass::Login(const TVeyCBACustomHostInfoRec& host) {
    // A stored session is enough for ordinary work, but inNewCategory_ forces the full sign-in
    // even when one is found.
    const bool cached = ReuseLoginSession(host.UserName, host.Password, sessionText_, QString());
    if (cached && !inNewCategory_) {
        blogURLText_ = host.BlogURL;
        // The id is the part of the blog address after the host, the form built at the end of a
        // full log-in: ".../1300" gives "1300".
        blogIdText_ = TJebLibUtils::TextAfter(host.BlogURL, blog_ + u'/', true);
        return true;
    }
    // As typed, each encoded from its UTF-8 bytes: "&" or "+" in a password
    // would otherwise cut or change the field.
    const QString body = TJebFormBody()
                             .Add("emailAddr", host.UserName.trimmed())
                             .Add("registPW", host.Password)
                             .Add("login", QString())
                             .Add("appkey", QString())
                             .Add("appre", QString())
                             .Add("autoSUNextTime", "on")
                             .Encoded();
    SetFormHeaders(login_ + QStringLiteral("/modules/cnlogin/pages/Login.aspx"));
    // The site answers a good log-in with a redirect. Were it followed, the status would describe
    // the target page and success could not be told from refusal.
    Caller().SetHandleRedirects(false);
    QByteArray bytes;
    (void)HttpPostText(login_ + QStringLiteral("/Modules/CNLogin/Pages/Login.ashx"), body, false,
                       bytes);
    // The caller is used for later requests too, so redirects are switched on again before the
    // home page is read and before any return.
    Caller().SetHandleRedirects(true);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    // An answer without a redirect means the log-in was refused, and its text becomes the error.
    // The local status still holds the earlier code, so the next check ends the method.
    if (status.Success)
        SiteFailure(QString::fromUtf8(bytes));
    if (status.ErrorCode != kMsRedirected)
        return false;
    if (!HttpGetText(home_ + QStringLiteral("/index.cfm?fuseaction=user"), bytes))
        return false;
    QString rest = QString::fromUtf8(bytes);
    // A copy of the whole page is kept for the error report, because the search for the id cuts
    // rest down to what follows it.
    const QString page = rest;
    blogIdText_ = TJebLibUtils::GetBetweenAndRest(rest, QStringLiteral("\"UserId\":"),
                                                  QStringLiteral(","), rest, true)
                      .trimmed();
    // Without an id no later address can be built, so a page that lacks it counts as a failed
    // log-in even though the redirect came.
    if (blogIdText_.isEmpty()) {
        SiteFailure(page);
        return false;
    }
    blogURLText_ = blog_ + u'/' + blogIdText_;
    // Searched in the text after the id, so the name belongs to the same user entry: from
    // "UserId":1300,"DisplayName":"Sky", come 1300 and Sky.
    displayName_ = TJebLibUtils::GetBetween(rest, QStringLiteral("\"DisplayName\":\""),
                                            QStringLiteral("\","), true);
    SetLoginState(true, QString());
    return true;
}

// ------------------------------------------------------------- operations

void TKibMySpaceClass::GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                                     TVeyCBAGetUsersBlogsResultRec& result) {
    // A full sign-in, so that the user id and the name are read afresh.
    inNewCategory_ = true;
    const bool signedIn = Login(host);
    // Cleared before the outcome is looked at, so that a failed sign-in does not leave later
    // operations signing in afresh each time.
    inNewCategory_ = false;
    if (!signedIn)
        return;
    result.Text1 = host.UserName;
    result.Text2 = icon_ + QStringLiteral("/images/Favicon.ico");
    AnswerOneBlog(result, blogIdText_, displayName_ + MsText("的博客"), blogURLText_);
    (void)CheckBlogID(blogIdText_);
}

// Loads a page and parses it in the given mode, starting from state 0 with no remembered tag. The
// collected posts_, categories_ and pageCount_ are left alone: list pages add to each other, and
// callers who need a clean start must clear them first. False means the page did not arrive and
// nothing was parsed.
bool TKibMySpaceClass::ReadPage(const QString& url, uint8_t mode) {
    QByteArray bytes;
    if (!HttpGetText(url, bytes))
        return false;
    parseMode_ = mode;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(RawToText(bytes));
    return true;
}

void TKibMySpaceClass::GetCategories(const TVeyCBACustomHostInfoRec& host,
                                     const TVeyCBAGetCategoriesInfoRec& request,
                                     TVeyCBAGetCategoriesResultRec& result) {
    // In the kMsCategoriesAgain mode the session and blogIdText_ are already those of the running
    // AddCategories, which passes an empty request; the log-in and the id are therefore taken only
    // in the other case.
    uint8_t mode = parseMode_;
    if (mode != kMsCategoriesAgain) {
        if (!Login(host))
            return;
        if (!request.BlogId.isEmpty())
            blogIdText_ = request.BlogId;
        categories_.Text = host.BlogURL;
        mode = kMsCategories;
    }
    if (ReadPage(blog_ + QStringLiteral("/%1/Admin/PageV3/CategoryMgmt.aspx").arg(blogIdText_),
                 mode)) {
        // Added only after the page was read, so a failed read does not pass for an account that
        // has just the three built-in categories.
        for (const vsp::TSiteNamedId& row : kMsBuiltIn) {
            TVeyCBAGetCategoriesItemResultRec item;
            item.CategoryId = QString::fromUtf8(row.Id);
            item.Name = QString::fromUtf8(row.Name);
            categories_.Categories.append(item);
        }
    }
    result = categories_;
}

// Creates the first category of the list and returns it in items; further entries are ignored. If
// the site says the name exists already, the category list is read again and the existing entry is
// returned, so a duplicate name counts as success.
bool TKibMySpaceClass::AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                                     TVeyCBAGetCategoriesItemResultArray& items) {
    // The log-in is needed only while inNewCategory_ is set, and that same flag keeps Login from
    // settling for the cached session.
    if (details.isEmpty() || (inNewCategory_ && !Login(host_)))
        return false;
    // Rereading the categories changes parseMode_, so the caller's mode is kept here and put back
    // before the method returns.
    const uint8_t mode = parseMode_;
    const QString name = details.first().Name;
    IJebHTTPCaller& caller = Caller();
    vsp::SetBrowserHeaders(caller, ajax_ + QStringLiteral("/_common/static/ajax.html"), false,
                           QStringLiteral("*/*"));
    caller.SetContentType(QStringLiteral("application/json"));
    caller.SetUserAgent(vsp::kBrowserUserAgent);
    QBuffer stream;
    // The id goes in as a bare number, while the name is escaped for JSON. Both are passed to one
    // arg call, which replaces in a single pass; chained calls would also replace a "%2" typed
    // within the first value.
    stream.setData(
        (QStringLiteral("{\"userId\":%1,\"Title\":\"%2\"}").arg(blogIdText_, VeyJsonString(name)))
            .toUtf8());
    stream.open(QIODevice::ReadOnly);
    QByteArray bytes;
    const bool sent = HttpPostStream(
        ajax_ + QStringLiteral("/_Common/AjaxService/MgtProps.asmx/CreateLinkCategory"), stream,
        false, bytes);
    // The JSON type was set for this one request; the form posts that follow through the same
    // caller need the form type again.
    caller.SetContentType(vsp::kFormType);
    const QString answer = QString::fromUtf8(bytes);
    bool found = false;
    if (sent && answer.contains(MsText("新增成功"))) {
        const QString id = MsBetween(answer, "\"result\":", ",").trimmed();
        if (!id.isEmpty()) {
            TVeyCBAGetCategoriesItemResultRec item;
            item.Name = name;
            item.CategoryId = id;
            item.URL = blogURLText_ + QStringLiteral("/category/") + id + QStringLiteral(".aspx");
            items = {item};
            found = true;
        }
    } else if (sent && answer.contains(MsText("添加失败，确认是否已有此分类"))) {
        parseMode_ = kMsCategoriesAgain;
        categories_ = TVeyCBAGetCategoriesResultRec{};
        TVeyCBAGetCategoriesResultRec read;
        GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, read);
        // Goes from the end, where GetCategories puts the built-in rows, so a name shared with a
        // built-in category yields the built-in id, such as "-2" for "日记". The loop does not run
        // if the reading failed.
        for (qsizetype i = read.Categories.size() - 1; i >= 0 && !found && Succeeded(); --i) {
            if (read.Categories[i].Name == name) {
                items = {read.Categories[i]};
                found = true;
            }
        }
    }
    parseMode_ = mode;
    // The site's answer is reported only if no error is set yet; a failed request or reading keeps
    // its own error.
    if (!found && Succeeded())
        SiteFailure(answer);
    return found;
}

void TKibMySpaceClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetRecentPostsInfoRec& request,
                                      TVeyCBAGetRecentPostsResultRec& result) {
    Progress(0);
    if (!Login(host))
        return;
    if (!request.BlogId.isEmpty())
        blogIdText_ = request.BlogId;
    RaiseProgress(10);
    posts_.clear();
    pageCount_ = 0;
    // A negative count is treated as 0.
    const int32_t wanted = std::max(request.Count, 0);
    const auto full = [this, wanted] { return TrimPosts(wanted); };
    const QString list = blog_ + QStringLiteral("/%1/EntryTitleList.aspx?page=%2");
    // The first page is read on its own because its pager supplies pageCount_, which the reading
    // of the remaining pages depends on.
    if (ReadPage(list.arg(blogIdText_).arg(1), kMsPublished)) {
        // Once enough posts are there, a page count of 0 leaves no further list pages to read.
        if (full())
            pageCount_ = 0;
        RaiseProgress(20);
        (void)ReadListPages(
            pageCount_, [this] { return posts_.size(); }, full,
            [&](int32_t p) { return ReadPage(list.arg(blogIdText_).arg(p), kMsPublished); },
            [&](int32_t p, int32_t pages) { RaiseProgress(p * 80 / pages + 20); });
    }
    // Drafts come after the published posts and are fetched only if those did not fill the wanted
    // count. The draft list is read as a single page.
    if (!full()) {
        pageCount_ = 0;
        if (ReadPage(DraftList(), kMsDrafts))
            (void)full();
    }
    Progress(100);
    result.Posts = posts_;
}

void TKibMySpaceClass::GetPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBAGetPostInfoRec& request,
                               TVeyCBAGetPostResultRec& result) {
    BeginPost(request);
    // Kept for EditTag, which must know whether the post was asked for as a draft before it marks
    // it private.
    readPostState_ = request.PostStatus;
    if (!Login(host))
        return;
    if (!request.BlogId.isEmpty())
        blogIdText_ = request.BlogId;
    ClearValues();
    // The values gathered while parsing, 1 for privacy and 2 for the first of the two checkboxes,
    // travel in ExtraText; Prepare unpacks them when the post is sent back.
    if (ReadPage(EditorPage(request.PostId), kMsEditor) && Succeeded())
        post_.Post.ExtraText = GetValuesText();
    // "0" is the form's value for no category, the one Prepare sends in that case, so it is not
    // handed on as a real id.
    if (post_.Post.FirstCategoryId == QLatin1String("0")) {
        post_.Post.FirstCategoryId.clear();
        post_.Post.FirstCategory.clear();
    }
    result = post_;
}

bool TKibMySpaceClass::Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                               TVeyCBAPostInfoRec& post, uint8_t publishState, TDateTime& date,
                               TVeyCBAGetCategoriesItemResultArray& created, TForm& form) {
    if (!Login(host))
        return false;
    if (!blogId.isEmpty())
        blogIdText_ = blogId;
    // Filled before the category step, which is given post itself and may use it for its own work.
    form.TypedTitle = post.Title;
    form.Title = post.Title;
    form.Body = post.Content;
    date = DateOrNow(post.DateCreated);
    // The category must be settled before the form is filled, since a new one gets its id from the
    // site. Without a category the form sends "0".
    if (EnsureNewCategory(post, created)) {
        form.CategoryId = post.FirstCategoryId;
        const QString builtIn = vsp::NameWithId(kMsBuiltIn, post.FirstCategoryId, QString());
        form.CategoryText = builtIn;
    } else {
        form.CategoryId = QStringLiteral("0");
    }
    ClearValues();
    SetValuesText(post.ExtraText);
    // Value 1 is the privacy read earlier by GetPost; a post that brings none is public, "0".
    form.Privacy = GetValue(1).isEmpty() ? QStringLiteral("0") : GetValue(1);
    form.PropsClosed = GetValue(2) == QLatin1String("on");
    // Must follow the stored privacy, because the private state overrules it: a post read as "0"
    // but now sent with state 2 goes out as "1".
    if (publishState == 2)
        form.Privacy = QStringLiteral("1");
    form.PostType = publishState == 1 ? QStringLiteral("-1") : QStringLiteral("1");
    form.CommentsClosed = post.AllowComments == 2;
    return true;
}

// Fetches formPage for a current view state, then posts all fields with that page as the referer.
// The result tells only whether the request went through; the caller has to judge from answer
// whether the site saved the post.
bool TKibMySpaceClass::SendForm(const TForm& form, const QString& formPage, const QString& postId,
                                const QString& draftToEntry, QString& answer) {
    QByteArray bytes;
    if (!HttpGetText(formPage, bytes))
        return false;
    constexpr TJebFormEscape site = TJebFormEscape::Raw;
    TJebFormBody fields;
    fields.Add("_EVENTTARGET", QString())
        .Add("_EVENTARGUMENT", QString())
        .Add("_VIEWSTATE", ReadAspNetFormState(QString::fromUtf8(bytes)).ViewState)
        .Add("ctl00$Main$Editor$txbTitle", form.Title)
        .Add("IsDraftToEntry", draftToEntry, site)
        .Add("categoryID", form.CategoryId, site)
        .Add("categoryText", form.CategoryText)
        .Add("txtPostType", form.PostType, site)
        .Add("ctl00$Main$Editor$txtPostID", postId, site);
    // Checkboxes are sent only when ticked, as a browser does; the mere presence of the field
    // would tick them.
    if (form.PropsClosed)
        fields.Add("ctl00$Main$Editor$chkPropsClosed", "on");
    if (form.CommentsClosed)
        fields.Add("ctl00$Main$Editor$chkCommentsClosed", "on");
    const QString body = fields.Add("newCategory", QString())
                             .Add("ctl00$Main$Editor$BlogEnventID", QString())
                             .Add("ctl00$Main$Editor$EventHref", QString())
                             .Add("ctl00$Main$Editor$ddlCategories", form.CategoryId, site)
                             .Add("ctl00$Main$Editor$DDLViewingPrivacy", form.Privacy, site)
                             .Add("ctl00$Main$Editor$PostBody", form.Body)
                             .Encoded();
    SetFormHeaders(formPage);
    const bool sent = HttpPostText(
        blog_ +
            QStringLiteral("/%1/Admin/ManagerPublicationCS.aspx?postmethod=xhr").arg(blogIdText_),
        body, false, bytes);
    answer = QString::fromUtf8(bytes);
    return sent;
}

// Reports the Message value of the JSON answer, or the whole answer if it has none.
void TKibMySpaceClass::FormFailure(const QString& answer) {
    const QString message = MsBetween(answer, "\"Message\":\"", "\"");
    SiteFailure(message.isEmpty() ? answer : message);
}

void TKibMySpaceClass::NewPost(const TVeyCBACustomHostInfoRec& host,
                               const TVeyCBANewPostInfoRec& request,
                               TVeyCBANewPostResultRec& result) {
    TVeyCBAPostInfoRec post = request.Post;
    TForm form;
    if (!Prepare(host, request.BlogId, post, request.PostStatus, result.DatePublished,
                 result.Categories, form))
        return;
    QString answer;
    if (!SendForm(
            form,
            blog_ + QStringLiteral("/%1/Admin/PageV3/ManagerPublication.aspx").arg(blogIdText_),
            QStringLiteral("-1"), QStringLiteral("0"), answer))
        return;
    if (request.PostStatus == 1 && answer.contains(MsText("已保存到草搞箱"))) {
        result.PostId = MsBetween(answer, "\"postid\":\"", "\"");
        // An id of "0" means the draft was saved but not identified; any other id leads straight
        // to the editor page as the link.
        if (result.PostId != QLatin1String("0")) {
            result.Permalink = EditorPage(result.PostId);
            return;
        }
        // The site saved the draft without saying its id: the draft list
        // names it by title (the parser hands the titles over decoded).
        posts_.clear();
        if (ReadPage(DraftList(), kMsDrafts)) {
            // Takes the first entry with the same title in the order of the page.
            for (const TVeyCBAPostInfoRec& draft : posts_) {
                if (draft.Title == form.TypedTitle) {
                    result.PostId = draft.PostId;
                    result.Permalink = draft.Link;
                    break;
                }
            }
        }
        posts_.clear();
        return;
    }
    if (!answer.contains(MsText("保存成功"))) {
        FormFailure(answer);
        return;
    }
    result.Permalink = MsBetween(answer, "\"Url\":\"", "\"");
    // The id is cut from the address: ".../e/401.htm" gives "401".
    result.PostId = MsBetween(result.Permalink, "/e/", ".htm");
}

void TKibMySpaceClass::EditPost(const TVeyCBACustomHostInfoRec& host,
                                const TVeyCBAEditPostInfoRec& request,
                                TVeyCBAEditPostResultRec& result) {
    result.Done = false;
    TVeyCBAPostInfoRec post = request.Post;
    TForm form;
    if (!Prepare(host, request.BlogId, post, request.PostStatus, result.DatePublished,
                 result.Categories, form))
        return;
    // A draft's link is its editor page, under the user's id.
    const QString draftToEntry = !blogIdText_.isEmpty() && request.Post.Link.contains(blogIdText_)
                                     ? QStringLiteral("1")
                                     : QStringLiteral("0");
    QString answer;
    if (!SendForm(form, EditorPage(request.PostId), request.PostId, draftToEntry, answer))
        return;
    result.PostId = request.PostId;
    if (request.PostStatus == 1 && answer.contains(MsText("已保存到草搞箱"))) {
        result.Done = true;
        result.Permalink = EditorPage(request.PostId);
    } else if (answer.contains(MsText("保存成功"))) {
        result.Done = true;
        result.Permalink = blog_ + QStringLiteral("/e/%1.htm").arg(request.PostId);
    } else {
        FormFailure(answer);
    }
}

// Posts the delete form to the post's public page, as its own button would. Only the site's
// success phrase counts; any other answer is reported as the error.
bool TKibMySpaceClass::DeletePost(const TVeyCBACustomHostInfoRec& host,
                                  const TVeyCBADeletePostInfoRec& request) {
    if (!Login(host))
        return false;
    const QString page = blog_ + QStringLiteral("/e/%1.htm").arg(request.PostId);
    SetFormHeaders(page);
    QByteArray bytes;
    if (!HttpPostText(page, MsDeleteForm(), false, bytes))
        return false;
    const QString answer = QString::fromUtf8(bytes);
    if (answer.contains(MsText("删除成功！")))
        return true;
    SiteFailure(answer);
    return false;
}

void TKibMySpaceClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBANewMediaObjectInfoRec& request,
                                      TVeyCBANewMediaObjectResultRec& result) {
    // Size and type are checked before the log-in, so an unsuitable picture costs no request.
    if (!PictureWithin(request, kMsPictureLimit, kMsTooLarge, MsText("图片文件大小超过5M")))
        return;
    static const QStringList types = {QStringLiteral("image/jpeg"), QStringLiteral("image/gif"),
                                      QStringLiteral("image/png"), QStringLiteral("image/bmp"),
                                      QStringLiteral("image/tiff")};
    if (!types.contains(request.Media.MimeType)) {
        SetFailure(kMsPictureType, QStringLiteral("EJebServerError"),
                   MsText("图片格式必须为Jpg、Gif、Bmp、Tiff和Png"));
        return;
    }
    if (!Login(host))
        return;
    QByteArray bytes;
    if (!HttpGetText(photo_ + QStringLiteral("/index.cfm?fuseaction=user.uploadPhotos"), bytes))
        return;
    // The upload address needs an album id; the first album in the script of the photo page is
    // taken.
    const QString album =
        TextBetweenRaw(bytes, QStringLiteral("xAlbum = [{\"id\":\""), QStringLiteral("\""), true);
    TVeyPictureUpload picture(request);
    if (!OpenPicture(picture.File))
        return;
    auto& [file, body] = picture;
    body.AddFormField(QStringLiteral("Filename"), request.Media.FileName);
    vsp::AddFlashPicture(body, QStringLiteral("image_file"), request.Media.FileName, file);
    IJebHTTPCaller& caller = Caller();
    vsp::SetFlashUploadHeaders(caller, body.ContentType());
    const bool sent = HttpPostStream(
        upload_ + QStringLiteral("/imageupload/UploadImage.aspx?entity=UserID%3D0%3BAlbumID%3D") +
            album + QStringLiteral("%3BEntityType%3DUser%3B"),
        body, false, bytes);
    // The upload set a multipart type on the shared caller; the form type is restored even if
    // sending failed.
    caller.SetContentType(vsp::kFormType);
    if (!sent)
        return;
    const QString answer = QString::fromUtf8(bytes);
    // The path must have at least two slashes. "g1/M00/abc" for a local "x.jpg" becomes
    // "g1/M00/o_abc.jpg" under the picture host: the first two parts stay, the rest gets "o_" in
    // front and the local file's suffix behind.
    const QString path = MsBetween(answer, "dfs://", "</dfs>");
    const qsizetype first = path.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : path.indexOf(u'/', first + 1);
    if (second < 0) {
        SiteFailure(answer);
        return;
    }
    const QString suffix = QFileInfo(request.Media.LocalFile).suffix();
    result.URL = picture_ + u'/' + path.left(second) + QStringLiteral("/o_") +
                 path.mid(second + 1) + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

// ----------------------------------------------------------------- parsing

void TKibMySpaceClass::ListTag(const QString& attrName, const QString& attrValue, bool& wantText) {
    const QString name = attrName.toLower();
    if (tag_.Is("a") && name == QLatin1String("class") && vsp::Is(attrValue, "lstseccol")) {
        parseState_ = kMsEntry;
    } else if (parseState_ == kMsEntry && tag_.Is("a") && name == QLatin1String("href")) {
        const QString id = TJebLibUtils::GetBetween(attrValue, QStringLiteral("/e/"),
                                                    QStringLiteral(".htm"), true);
        // A link without a post id adds nothing and leaves the state waiting for the next href.
        if (id.isEmpty())
            return;
        TVeyCBAPostInfoRec post;
        post.PostId = id;
        post.DateCreated = 0;
        if (parseMode_ == kMsDrafts) {
            post.Link = EditorPage(id);
            post.PostStatus = 1;
        } else {
            post.Link = attrValue;
        }
        posts_.append(post);
        parseState_ = kMsTitle;
    } else if (parseState_ == kMsTitle && tag_.Is("a") && name == QLatin1String("title")) {
        if (!posts_.isEmpty()) {
            QString title = attrValue;
            if (parseMode_ == kMsDrafts) {
                // The draft list puts this mark of four characters into the title. It is removed
                // so that NewPost can compare with the title as typed: "[草稿]旅行" becomes "旅行".
                const qsizetype mark = title.indexOf(MsText("[草稿]"));
                if (mark >= 0)
                    title.remove(mark, 4);
            }
            posts_.last().Title = title;
        }
        parseState_ = 0;
    } else if (tag_.Is("cite") && name == QLatin1String("class") &&
               vsp::Is(attrValue, "lstfifcol")) {
        parseState_ = kMsDate;
        wantText = true;
    } else if (parseMode_ == kMsPublished && pageCount_ == 0 && tag_.Is("div") &&
               name == QLatin1String("id") && vsp::Has(attrValue, "_pager_")) {
        // Entered only while pageCount_ is 0, so the pager of later pages is not counted again.
        parseState_ = kMsPager;
    } else if (parseState_ == kMsPager && tag_.Is("a") && name == QLatin1String("href") &&
               vsp::Has(attrValue, "?page=")) {
        bool ok = false;
        const int32_t page =
            TJebLibUtils::TextAfter(attrValue, QStringLiteral("?page="), true).toInt(&ok);
        // The highest page number among the links wins: links to 2, 3 and 7 give 7. A number that
        // cannot be read counts as 1.
        pageCount_ = std::max(pageCount_, ok ? page : 1);
    }
}

void TKibMySpaceClass::EditTag(const QString& attrName, bool& wantText) {
    const QString name = attrName.toLower();
    QString value;
    if (tag_.Is("input") &&
        tag_.Completes(attrName, "name", "ctl00$main$editor$txbtitle", "value", value)) {
        post_.Post.Title = value;
    } else if (tag_.Is("textarea") && name == QLatin1String("name") &&
               tag_.AttrIs("name", "ctl00$main$editor$postbody")) {
        parseState_ = kMsBody;
        wantText = true;
    } else if (tag_.Is("select") && name == QLatin1String("name")) {
        // Any other list resets the state, so its selected option is not mistaken for the category
        // or the privacy.
        parseState_ = 0;
        if (tag_.AttrIs("name", "ctl00$main$editor$ddlcategories"))
            parseState_ = kMsCategoryLink;
        else if (tag_.AttrIs("name", "ctl00$main$editor$ddlviewingprivacy"))
            parseState_ = kMsPrivacy;
    } else if (tag_.Is("option") && tag_.HasAttr("selected") && tag_.HasAttr("value") &&
               (parseState_ == kMsCategoryLink || parseState_ == kMsPrivacy) && tag_.Fire()) {
        // The option is handled once both selected and value have been seen, in whichever order
        // they come.
        value = tag_.Attr("value");
        if (parseState_ == kMsCategoryLink) {
            post_.Post.FirstCategoryId = value;
            // The category name is the text of the option, so the state moves on and DoHTMLText
            // stores it.
            parseState_ = kMsCategoryName;
            wantText = true;
            return;
        }
        SetValue(1, value);
        // Privacy "1" turns the post into a private one, except when it was requested as a draft,
        // which stays a draft.
        if (value == QLatin1String("1") && readPostState_ != 1)
            post_.Post.PostStatus = 2;
        parseState_ = 0;
    } else if (tag_.Is("input") && tag_.HasAttr("checked") && tag_.HasAttr("name") && tag_.Fire()) {
        if (tag_.AttrIs("name", "ctl00$main$editor$chkpropsclosed"))
            SetValue(2, QStringLiteral("on"));
        else if (tag_.AttrIs("name", "ctl00$main$editor$chkcommentsclosed"))
            post_.Post.AllowComments = 2;
    }
}

void TKibMySpaceClass::DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                                 QString& attrValue, bool& wantText, bool&, bool&) {
    // Must come first, because EditTag and ListTag ask tag_ about the current tag and the
    // attributes seen so far.
    tag_.Add(tagName, position, attrName, attrValue);
    switch (parseMode_) {
        case kMsCategories:
        case kMsCategoriesAgain: {
            const QString name = attrName.toLower();
            if (tag_.Is("a") && name == QLatin1String("class") && vsp::Is(attrValue, "lstseccol")) {
                parseState_ = kMsCategoryLink;
            } else if (parseState_ == kMsCategoryLink && tag_.Is("a") &&
                       name == QLatin1String("href")) {
                const QString id = TJebLibUtils::GetBetween(attrValue, QStringLiteral("/category/"),
                                                            QStringLiteral(".aspx"), true);
                if (id.isEmpty())
                    return;
                // The entry is appended with its id and address; the link text that follows
                // supplies the name through DoHTMLText.
                TVeyCBAGetCategoriesItemResultRec item;
                item.CategoryId = id;
                item.URL = attrValue.toLower();
                categories_.Categories.append(item);
                parseState_ = kMsCategoryName;
                wantText = true;
            }
            return;
        }
        case kMsPublished:
        case kMsDrafts:
            ListTag(attrName, attrValue, wantText);
            return;
        case kMsEditor:
            EditTag(attrName, wantText);
            return;
        default:
            return;
    }
}

void TKibMySpaceClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    switch (parseMode_) {
        case kMsCategories:
        case kMsCategoriesAgain:
            if (parseState_ == kMsCategoryName && !categories_.Categories.isEmpty())
                categories_.Categories.last().Name = text.trimmed();
            // Any text ends the step, so a category link must begin again with its class.
            parseState_ = 0;
            return;
        case kMsPublished:
        case kMsDrafts:
            if (parseState_ == kMsDate && !posts_.isEmpty())
                posts_.last().DateCreated = ParseListDate(text);
            // Only the date step ends here; other states, such as the pager, last across texts so
            // that all its links are read.
            if (parseState_ == kMsDate)
                parseState_ = 0;
            return;
        case kMsEditor:
            if (parseState_ == kMsBody)
                post_.Post.Content = text;  // the parser decodes the text once
            else if (parseState_ == kMsCategoryName)
                post_.Post.FirstCategory = text.trimmed();
            parseState_ = 0;
            return;
        default:
            return;
    }
}

constexpr int32_t kMySpaceHostIds[] = {3023};
constexpr TProviderHostDefault kMySpaceHosts[] = {
    {VeyProviderRole::MySpaceBlog, "http://blog.myspace.cn"},
    {VeyProviderRole::MySpaceLogin, "http://passport.myspace.cn"},
    {VeyProviderRole::MySpaceHome, "http://home.myspace.cn"},
    {VeyProviderRole::MySpacePhoto, "http://photo.myspace.cn"},
    {VeyProviderRole::MySpaceUpload, "http://upload.myspace.cn"},
    {VeyProviderRole::MySpaceAjax, "http://www.myspace.cn"},
    {VeyProviderRole::MySpacePicture, "http://pic.myspace.cn"},
    {VeyProviderRole::MySpaceIcon, "http://static.myspace.cn"},
};

VEY_SITE_PROVIDER(TKibMySpaceClass, .HostIds = kMySpaceHostIds, .Hosts = kMySpaceHosts);

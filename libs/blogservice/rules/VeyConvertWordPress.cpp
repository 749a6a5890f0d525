// The WordPress conversions: the blog list with its tags and page
// templates, pages through the post records, categories, authors, uploads
// and comments.
#include "JebLibUtils.h"
#include "KibTesterClass.h"
#include "OskelleLog.h"
#include "VeyBlogApi.h"
#include "VeyConvertBlogApi.h"
#include "VeyTypeApiMapper.h"

#include <QUrl>

namespace {

void Trace(const TVeyHostRec& host, const QString& text) {
    TKibTesterClass::Instance().AddTrace(host.TaskId, KibTraceKindBlog, text);
}

// Turns line ends into break tags for two sorts of host and returns the text of others unchanged.
// For host id 58 the order matters: a tag followed by a line end is folded into one break first,
// otherwise the last replacement would add a second one. "a<br>\r\nb\r\nc" becomes "a<br />b<br
// />c". The id is tested before the kind, so a host that matches both gets only the first
// treatment.
QString CleanBreaks(const TVeyHostRec& host, QString text) {
    if (host.HostId == 58) {
        text.replace(QLatin1String("<br>\r\n"), QLatin1String("<br />"));
        text.replace(QLatin1String("<br />\r\n"), QLatin1String("<br />"));
        text.replace(QLatin1String("\r\n"), QLatin1String("<br />"));
    } else if (host.HostKind == 2001) {
        text.replace(QLatin1String("\n"), QLatin1String("<br />"));
    }
    return text;
}

QString BareHostName(QString name) {
    const qsizetype scheme = name.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        name.remove(0, scheme + 3);
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        name.truncate(slash);
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        name.truncate(colon);
    return name.toLower();
}

}  // namespace

// Fills the page record that WPNewPage and WPEditPage send; it is a template over both request
// types and both call records. It sets neither the user name and password nor PageId, which the
// callers add themselves.
template <class Post, class Page>
void TVeyConvertBlogApi::FillWPPage(const Post& post, Page& call) const {
    TJebWPPageInfoRec& page = call.Page;
    page.Title = post.Title;
    page.Description = post.Description;
    page.DateCreated = post.DateCreated;
    page.AllowComments = post.AllowComments != 0;
    page.AllowPings = post.AllowPings != 0;
    page.TextMore = post.MoreText;
    page.Excerpt = post.Excerpt;
    page.Link = post.Link;
    page.Permalink = post.Permalink;
    page.UserId = post.UserId;
    page.Slug = post.Slug;
    page.Password = post.PostPassword;
    page.AuthorId = post.AuthorId;
    page.Sticky = post.Sticky != 0;
    // An empty parent is sent as "0", which WordPress reads as a page at the top level; an empty
    // template below is sent as "default", the name WordPress gives to the theme's normal page
    // template.
    page.ParentId = post.PageParentId.isEmpty() ? QStringLiteral("0") : post.PageParentId;
    page.PageOrder = post.PageOrder;
    page.PageTemplate = post.PageTemplate.isEmpty() ? QStringLiteral("default") : post.PageTemplate;
    page.CustomFields = post.CustomFields;
    // An empty list leaves the record's own categories as they are instead of assigning over them.
    if (!post.Categories.isEmpty())
        page.Categories = post.Categories;
    call.BlogId = post.BlogId;
    call.Draft = post.PostStatus;
}

// Turns one WordPress page into the record for a single post or for an item of the recent list.
// Titles, author names and category names are plain text for the user and so lose their HTML
// entities; the two body parts are HTML and keep them, with only their line breaks adjusted by
// CleanBreaks. The page's id is not copied, so WPGetPages sets PostId itself.
template <class Item>
void TVeyConvertBlogApi::ReadWPPage(const TVeyHostRec& host, const TJebWPPageInfoRec& page,
                                    Item& item) const {
    item.Title = TJebLibUtils::HTMLDecode(page.Title);
    item.Description = CleanBreaks(host, page.Description);
    item.DateCreated = page.DateCreated;
    item.AllowComments = page.AllowComments ? 1 : 0;
    item.AllowPings = page.AllowPings ? 1 : 0;
    item.Excerpt = page.Excerpt;
    item.Link = page.Link;
    item.Permalink = page.Permalink;
    item.MoreText = CleanBreaks(host, page.TextMore);
    item.UserId = page.UserId;
    item.Slug = page.Slug;
    item.PostPassword = page.Password;
    item.AuthorId = page.AuthorId;
    item.AuthorName = TJebLibUtils::HTMLDecode(page.AuthorDisplayName);
    item.PageParentId = page.ParentId;
    item.PageOrder = page.PageOrder;
    item.PageTemplate = page.PageTemplate;
    item.CustomFields = page.CustomFields;
    item.Sticky = page.Sticky ? 1 : 0;
    item.PostStatus = page.StatusCode;
    // The old entries are removed only when the page brings its own, so categories already in the
    // item survive a page without any.
    if (!page.Categories.isEmpty()) {
        item.Categories.clear();
        for (const QString& c : page.Categories)
            item.Categories.append(TJebLibUtils::HTMLDecode(c));
    }
}

// Decides whether later requests may go to the address that the server named for a blog. It must
// be an http or https address on the account's host or on a subdomain of it, and https if the
// WordPress end point uses SSL. On refusal it returns false and puts the reason into why; on
// success why is left unchanged.
bool TVeyConvertBlogApi::MayFollowBlogEndPoint(const TVeyHostRec& host, const QString& url,
                                               QString& why) {
    const QUrl target(url.trimmed(), QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        why = QStringLiteral("the blog's XML-RPC address %1 is not a web address").arg(url);
        return false;
    }
    const QString account = BareHostName(host.HostName);
    const QString target_host = target.host().toLower();
    // The dot in front of the account's name makes the match end at a whole label. For the account
    // "example.com", "example.com" and "blog.example.com" pass, while "myexample.com" does not.
    // Without an account name there is nothing to compare with, so the address is refused. Ports
    // play no part, since both sides have been reduced to the host.
    if (account.isEmpty() ||
        (target_host != account && !target_host.endsWith(QLatin1Char('.') + account))) {
        why = QStringLiteral("the blog's XML-RPC address %1 leaves the account's host %2")
                  .arg(url, account);
        return false;
    }
    // Keeps an account that is set to SSL from being moved to plain http by the server's answer;
    // an account without SSL may follow either scheme.
    if (host.EndPoint(VeyEndPointKind::WordPress).SSL && scheme != QLatin1String("https")) {
        why = QStringLiteral("the blog's XML-RPC address %1 is not encrypted").arg(url);
        return false;
    }
    return true;
}

// Asks for the blog list and then, blog by blog, for tags and page templates with the same client.
// Only a failure of the first call makes the whole request fail; what the later calls cannot get
// is simply left out of that blog's item.
void TVeyConvertBlogApi::WPGetUsersBlogs(TVeyHostRec host, TVeyUIGetBlogListsResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::WordPress);
    TJebWPGetUsersBlogsResultRec answer;
    client->WPGetUsersBlogs({host.UserName, host.Password}, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    // Reads the flag anew under lock_ at each call, because it can change from another thread
    // while a request is running. The lock is not held during the requests.
    const auto cancelled = [this] {
        std::lock_guard guard(lock_);
        return cancelled_;
    };
    for (const TJebWPGetUsersBlogsItemResultRec& blog : answer.Blogs) {
        TVeyBloggerGetUsersBlogsItemResultRec item;
        item.BlogId = blog.BlogId;
        item.BlogName = TJebLibUtils::HTMLDecode(blog.BlogName);
        // Replaces any apostrophe entity of this form that is still there after decoding:
        // "Tom&#039;s" becomes "Tom's".
        item.BlogName.replace(QLatin1String("&#039;"), QLatin1String("'"));
        item.URL = blog.URL;
        item.XmlRpcURL = blog.XmlRpcURL;
        item.IsAdmin = blog.IsAdmin;
        item.BlogType = blog.BlogType;
        // The later requests carry the password: they follow the blog's own
        // address only while it stays with the account's host.
        TVeyHostRec blogHost = host;
        QString why;
        if (!blog.XmlRpcURL.isEmpty()) {
            if (MayFollowBlogEndPoint(host, blog.XmlRpcURL, why)) {
                // Works on the copy made for this blog, so the next blog starts again from the
                // account's own end points.
                SetHostEndPoints(blog.XmlRpcURL, blogHost.HostName, blogHost.EndPoints);
            } else {
                // A refused address is no error: blogHost still has the account's end points, and
                // the tags and templates are asked for there. The reason goes both to the log and
                // to the task's trace.
                qCDebug(lcOskelle) << "blog list:" << why;
                Trace(host, QStringLiteral("BlogConvert endpoint kept: ") + why);
            }
        }
        // Once cancelled, the loop sends no more requests but still runs to its end, so the
        // remaining blogs are listed without tags and templates.
        if (!cancelled()) {
            PrepareXmlRpcClient(client.get(), blogHost, VeyEndPointKind::WordPress);
            TJebWPGetTagsResultRec tags;
            client->WPGetTags({host.UserName, host.Password, blog.BlogId}, tags);
            // A status of its own keeps a failed tag request from overwriting result.Status, which
            // already says that the list itself succeeded.
            TVeyExecutionStatusRec status;
            CopyExecutionStatus(*client, status);
            if (status.Success)
                for (const TJebWPTagInfoRec& tag : tags.Tags)
                    item.Tags.append(tag.Name);
        }
        // Asked again because the user may have cancelled while the tags were loading.
        if (!cancelled()) {
            // The client has just been used for the tags, so it is prepared again, with the blog's
            // end point, before the next call.
            PrepareXmlRpcClient(client.get(), blogHost, VeyEndPointKind::WordPress);
            TJebWPGetPageTemplatesResultRec templates;
            client->WPGetPageTemplates({host.UserName, host.Password, blog.BlogId}, templates);
            TVeyExecutionStatusRec status;
            CopyExecutionStatus(*client, status);
            if (status.Success)
                for (const TJebWPPageTemplateRec& t : templates.Templates) {
                    // WordPress answers the shown name with the template file
                    // that a page stores.
                    TKibPageTemplateRec page;
                    // The two fields are crossed on purpose. A template answered with Name "Full
                    // width" and Description "full-width.php" gets "full-width.php" as its
                    // ServerTemplateId and "Full width" as the text to show. The file name is the
                    // value that belongs in PageTemplate, which FillWPPage sends.
                    page.ServerTemplateId = t.Description;
                    page.Description = t.Name;
                    item.PageTemplates.append(page);
                }
        }
        item.TextList1.clear();
        item.TextList2.clear();
        result.Blogs.append(item);
    }
}

void TVeyConvertBlogApi::WPGetPage(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                   TVeyUIGetPostResultRec& result) {
    TJebWPGetPageResultRec answer;
    // The request is filled by position, here with the name and password first. WPGetAuthors,
    // WPGetCategories, WPNewCategory and WPUploadFile start with the blog id instead, so an
    // argument list must not be copied from one call to another.
    Ask(host, VeyEndPointKind::WordPress, &TVeyBlogApi::WPGetPage,
        {host.UserName, host.Password, request.BlogId, request.PostId}, answer, result.Status);
    if (result.Status.Success)
        ReadWPPage(host, answer.Page, result);
}

void TVeyConvertBlogApi::WPGetPages(TVeyHostRec host, TVeyUIGetRecentPostsInfoRec request,
                                    TVeyUIGetRecentPostsResultRec& result) {
    TJebWPGetPagesResultRec answer;
    Ask(host, VeyEndPointKind::WordPress, &TVeyBlogApi::WPGetPages,
        {host.UserName, host.Password, request.BlogId, request.Count}, answer, result.Status);
    if (!result.Status.Success)
        return;
    for (const TJebWPPageInfoRec& page : answer.Pages) {
        TVeyUIGetRecentPostItemResultRec item;
        ReadWPPage(host, page, item);
        // ReadWPPage leaves the id out; without this line the items of the list could not be
        // matched to their pages.
        item.PostId = page.PageId;
        result.Items.append(item);
    }
}

void TVeyConvertBlogApi::WPNewPage(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                   TVeyUINewPostResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::WordPress);
    TJebWPNewPageRec call;
    call.UserName = host.UserName;
    call.Password = host.Password;
    FillWPPage(request, call);
    TJebWPNewPageResultRec answer;
    client->WPNewPage(call, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    // Only the new id is taken from the answer. The categories are those of the request, handed
    // back unchanged.
    result.PostId = answer.PageId;
    result.Categories = request.Categories;
    result.CategoryIds = request.CategoryIds;
}

void TVeyConvertBlogApi::WPEditPage(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                    TVeyUIEditPostResultRec& result) {
    // Done stays false if the call fails, since the method then returns before setting it.
    result.Done = false;
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::WordPress);
    TJebWPEditPageRec call;
    call.UserName = host.UserName;
    call.Password = host.Password;
    FillWPPage(request, call);
    // FillWPPage serves new pages too and does not know the id, so it is added after that call.
    call.Page.PageId = request.PostId;
    bool done = false;
    client->WPEditPage(call, done);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Done = done;
    // The edit answers with no more than a flag; id, address and categories are therefore repeated
    // from the request, not confirmed by the server.
    result.PostId = request.PostId;
    result.Permalink = request.Permalink;
    result.Categories = request.Categories;
    result.CategoryIds = request.CategoryIds;
}

void TVeyConvertBlogApi::WPDeletePage(TVeyHostRec host, TVeyUIDeletePostInfoRec request,
                                      TVeyUIDeletePostResultRec& result) {
    // CallForDone supplies the client, the flag and the status, and the function given to it makes
    // the one call that differs. It captures host and request by reference, so it must not outlive
    // this method.
    CallForDone(host, VeyEndPointKind::WordPress, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.WPDeletePage(
                        {host.UserName, host.Password, request.BlogId, request.PostId}, done);
                });
}

void TVeyConvertBlogApi::WPGetAuthors(TVeyHostRec host, TVeyUIGetAuthorsInfoRec request,
                                      TVeyUIGetAuthorsResultRec& result) {
    TJebWPGetAuthorsResultRec answer;
    Ask(host, VeyEndPointKind::WordPress, &TVeyBlogApi::WPGetAuthors,
        {request.BlogId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    for (const TJebWPAuthorInfoRec& a : answer.Authors) {
        // Copies three chosen fields into a fresh record; anything else the server sends about an
        // author is not passed on.
        TJebWPAuthorInfoRec author;
        author.UserId = a.UserId;
        author.UserLogin = a.UserLogin;
        author.DisplayName = TJebLibUtils::HTMLDecode(a.DisplayName);
        result.Authors.append(author);
    }
}

void TVeyConvertBlogApi::WPGetCategories(TVeyHostRec host,
                                         TVeyUIGetBlogListCategoriesInfoRec request,
                                         TVeyUIGetBlogListCategoriesResultRec& result) {
    TJebWPGetCategoriesResultRec answer;
    Ask(host, VeyEndPointKind::WordPress, &TVeyBlogApi::WPGetCategories,
        {request.BlogId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Categories = answer.Categories;
    // Decodes in place in the result's copy of the list, so the loop variable has to be a
    // non-const reference.
    for (TJebWPCategoryInfoRec& c : result.Categories) {
        c.Description = TJebLibUtils::HTMLDecode(c.Description);
        c.CategoryName = TJebLibUtils::HTMLDecode(c.CategoryName);
    }
    // Removes tags left in the result by the caller; this call brings none, and a blog's tags come
    // with WPGetUsersBlogs.
    result.Tags.clear();
}

void TVeyConvertBlogApi::WPNewCategory(TVeyHostRec host, TVeyUINewCategoryInfoRec request,
                                       TVeyUINewCategoryResultRec& result) {
    TJebWPNewCategoryResultRec answer;
    Ask(host, VeyEndPointKind::WordPress, &TVeyBlogApi::WPNewCategory,
        {request.BlogId, host.UserName, host.Password, request.Category}, answer, result.Status);
    if (result.Status.Success)
        result.CategoryId = answer.CategoryId;
}

void TVeyConvertBlogApi::WPUploadFile(TVeyHostRec host, TVeyUIUploadMediaInfoRec request,
                                      TVeyUIUploadMediaResultRec& result) {
    TJebWPUploadFileResultRec answer;
    Ask(host, VeyEndPointKind::WordPress, &TVeyBlogApi::WPUploadFile,
        {request.BlogId,
         host.UserName,
         host.Password,
         {request.Media.Name, request.Media.MimeType, request.Media.FilePath, true}},
        answer, result.Status);
    if (!result.Status.Success)
        return;
    result.URL = answer.URL;
    result.MediaId = answer.Id;
}

// Removes a media item through the call that deletes posts, which works because WordPress stores
// media items as posts of the attachment type. Unlike the neighbouring methods it lets the caller
// choose the end point.
void TVeyConvertBlogApi::WPDeleteMedia(TVeyHostRec host, const QString& blogId,
                                       const QString& mediaId, uint8_t endPoint,
                                       TVeyExecutionStatusRec& status) {
    bool done = false;
    CallForDone(host, endPoint, done, status, [&](TVeyBlogApi& client, bool& removed) {
        client.WPDeletePost({host.UserName, host.Password, blogId, mediaId}, removed);
    });
    // A call that went through but removed nothing is turned into a failure with its own message,
    // because the caller gets only the status and would otherwise take the item for deleted.
    if (status.Success && !done)
        status = {false, 0, QString(), QStringLiteral("The blog kept media item %1").arg(mediaId)};
}

void TVeyConvertBlogApi::WPDeleteComment(TVeyHostRec host, TVeyUIDeleteCommentInfoRec request,
                                         TVeyUIDeleteCommentResultRec& result) {
    CallForDone(host, VeyEndPointKind::WordPress, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.WPDeleteComment(
                        {host.UserName, host.Password, request.BlogId, request.CommentId}, done);
                });
}

namespace {

// Size of the pages after the first one; the first request uses the caller's count.
constexpr int kCommentPage = 10;
// With ten comments a page this allows at most 5000 comments beyond the first answer.
constexpr int kMostFurtherCommentPages = 500;

// Takes the answer's comments while each is later than since; false when
// one was not, which ends the download.
bool TakeNewer(const TJebWPCommentDetailArray& answer, TDateTime since,
               TJebWPGetCommentsRec& request, TJebWPCommentDetailArray& into) {
    // Depends on the answer being sorted with the newest comment first, since it stops at the
    // first one that is not later than since. With since at 10:00 and comments of 12:00, 11:00,
    // 10:00 and 13:00, it takes two and returns false; the last is not looked at. An empty answer
    // returns true, so the caller must also check the number received.
    for (const TJebWPCommentDetailRec& comment : answer) {
        if (!TJebLibUtils::DateTimeLess(since, comment.DateCreated))
            return false;
        // The later pages count spam and the rest apart.
        if (comment.StatusCode == 3)
            ++request.SpamOffset;
        else
            ++request.NonSpamOffset;
        into.append(comment);
    }
    return true;
}

}  // namespace

// Loads the comments of a whole blog. Without newerOnly it makes one request and returns that
// answer as it is, ignoring since. With newerOnly it goes on page by page until a comment is too
// old, a page is not full, the user cancels, a call fails or the page limit is reached. The
// comments collected by then stay in the list, so callers must read list and status separately.
void TVeyConvertBlogApi::DownloadWPComments(const TVeyHostRec& host, const QString& blogId,
                                            uint8_t statusCode, int32_t count, TDateTime since,
                                            bool newerOnly, TJebWPCommentDetailArray& comments,
                                            TVeyExecutionStatusRec& status) {
    comments.clear();
    const auto cancelled = [this] {
        std::lock_guard guard(lock_);
        return cancelled_;
    };
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::WordPress);
    // The empty first field of the filter is the post id, which WPGetPostComments fills; left
    // empty, the filter names no single post. The two zeros at the end are the spam and non-spam
    // offsets that TakeNewer counts up.
    TJebWPGetCommentsRec request{
        host.UserName, host.Password, blogId, {{}, statusCode, 0, count}, 0, 0};
    TJebWPGetCommentsResultRec answer;
    client->WPGetComments(request, answer);
    CopyExecutionStatus(*client, status);
    // A cancel at this point returns an empty list while the status may still report success.
    if (cancelled() || !status.Success)
        return;
    if (!newerOnly) {
        comments = answer.Comments;
        return;
    }
    // Another page is worth asking for only if this one was full and entirely newer. With a count
    // of 20, 20 newer comments lead to a request from offset 20, and 12 end the download. The test
    // of count above 0 also keeps an empty answer to a count of 0 from starting the loop.
    bool more = TakeNewer(answer.Comments, since, request, comments) &&
                answer.Comments.size() == count && count > 0;
    int pages = 0;
    while (more) {
        // Calling last() is allowed here because the loop is entered and repeated only after a
        // full page was taken, so the list is not empty.
        if (cancelled() || !TJebLibUtils::DateTimeLess(since, comments.last().DateCreated))
            return;
        // Counted before the request, so 500 further pages are loaded and the 501st turn stops
        // with "Circle Count: 501" in the status. The status becomes a failure although the list
        // is filled.
        if (++pages > kMostFurtherCommentPages) {
            // A server that never runs out of newer comments: keep what came.
            qCWarning(lcOskelle) << "the comment download stopped after" << kMostFurtherCommentPages
                                 << "further pages";
            status =
                TVeyExecutionStatusRec{false, 1, QStringLiteral("Exception"),
                                       QStringLiteral("WPGetComments Circle Count: %1").arg(pages)};
            return;
        }
        PrepareXmlRpcClient(client.get(), host, VeyEndPointKind::WordPress);
        // The offset is the number of comments taken so far, which equals SpamOffset plus
        // NonSpamOffset, as TakeNewer raises exactly one of them for each comment it appends. If a
        // first page of 20 is followed by a page of 10, the third request starts at 30.
        request.Filter.Offset = int32_t(comments.size());
        request.Filter.Number = kCommentPage;
        // The answer record is used again; emptying it makes sure that no comment of the page
        // before is taken twice.
        answer.Comments.clear();
        client->WPGetComments(request, answer);
        CopyExecutionStatus(*client, status);
        if (!status.Success)
            return;
        // The list is compared with the page size asked for here, not with count, which applied to
        // the first request only.
        more = TakeNewer(answer.Comments, since, request, comments) &&
               answer.Comments.size() == kCommentPage;
    }
}

namespace {

// The single copy of the field mapping, used by WPGetComment directly and by AppendComments for
// lists, so a new comment field needs to be added just here.
void WPCommentToComment(const TJebWPCommentDetailRec& wp, TVeyCommentInfoRec& comment) {
    comment.CommentId = wp.CommentId;
    comment.DateCreated = wp.DateCreated;
    comment.UserId = wp.UserId;
    comment.ParentId = wp.ParentId;
    comment.CommentStatus = wp.StatusCode;
    comment.Content = wp.Content;
    comment.Link = wp.Link;
    comment.PostId = wp.PostId;
    comment.PostTitle = wp.PostTitle;
    comment.Author = wp.Author;
    comment.AuthorURL = wp.AuthorURL;
    comment.AuthorEmail = wp.AuthorEMail;
    comment.AuthorIP = wp.AuthorIP;
}

// Adds to the list and keeps its earlier entries; an empty answer changes nothing.
void AppendComments(const TJebWPCommentDetailArray& answer, TVeyCommentInfoArray& into) {
    for (const TJebWPCommentDetailRec& wp : answer) {
        TVeyCommentInfoRec comment;
        WPCommentToComment(wp, comment);
        into.append(comment);
    }
}

}  // namespace

void TVeyConvertBlogApi::WPGetCommentCount(TVeyHostRec host, TVeyUIGetCommentCountInfoRec request,
                                           TVeyUIGetCommentCountResultRec& result) {
    TJebWPGetCommentCountResultRec answer;
    Ask(host, VeyEndPointKind::WordPress, &TVeyBlogApi::WPGetCommentCount,
        {host.UserName, host.Password, request.BlogId, request.PostId}, answer, result.Status);
    if (result.Status.Success)
        result.Counts = answer.Counts;
}

void TVeyConvertBlogApi::WPEditComment(TVeyHostRec host, TVeyUIEditCommentInfoRec request,
                                       TVeyUIEditCommentResultRec& result) {
    CallForDone(host, VeyEndPointKind::WordPress, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    // The whole comment is sent even when only its status is to change; the flag,
                    // passed as 1 or 0, tells the two cases apart.
                    client.WPEditComment({host.UserName, host.Password, request.BlogId,
                                          request.StatusOnly ? 1 : 0, request.Comment},
                                         done);
                });
}

void TVeyConvertBlogApi::WPNewComment(TVeyHostRec host, TVeyUINewCommentInfoRec request,
                                      TVeyUINewCommentResultRec& result) {
    TJebWPNewCommentResultRec answer;
    Ask(host, VeyEndPointKind::WordPress, &TVeyBlogApi::WPNewComment,
        {host.UserName, host.Password, request.BlogId, request.PostId, request.Comment}, answer,
        result.Status);
    if (result.Status.Success)
        result.CommentId = answer.CommentId;
}

void TVeyConvertBlogApi::WPGetComment(TVeyHostRec host, TVeyUIGetCommentInfoRec request,
                                      TVeyUIGetCommentResultRec& result) {
    TJebWPGetCommentResultRec answer;
    Ask(host, VeyEndPointKind::WordPress, &TVeyBlogApi::WPGetComment,
        {host.UserName, host.Password, request.BlogId, request.CommentId}, answer, result.Status);
    if (result.Status.Success)
        WPCommentToComment(answer.Comment, result.Comment);
}

void TVeyConvertBlogApi::WPGetComments(TVeyHostRec host, TVeyUIGetCommentsInfoRec request,
                                       TVeyUIGetCommentsResultRec& result) {
    TJebWPCommentDetailArray comments;
    // The status goes straight into the result, and the comments are appended without testing it,
    // unlike in WPGetPostComments.
    DownloadWPComments(host, request.BlogId, request.CommentStatus, request.Count, request.Since,
                       request.NewerOnly != 0, comments, result.Status);
    // A failed later page keeps the comments that came before it.
    AppendComments(comments, result.Comments);
}

void TVeyConvertBlogApi::WPGetPostComments(TVeyHostRec host, TVeyUIGetPostCommentsInfoRec request,
                                           TVeyUIGetPostCommentsResultRec& result) {
    TJebWPGetCommentsResultRec answer;
    // Makes one request for the comments of one post, from offset 0 and with at most request.Count
    // asked for. There is no paging and no date limit here, so both offsets at the end stay 0.
    Ask(host, VeyEndPointKind::WordPress, &TVeyBlogApi::WPGetComments,
        {host.UserName,
         host.Password,
         request.BlogId,
         {request.PostId, request.CommentStatus, 0, request.Count},
         0,
         0},
        answer, result.Status);
    if (result.Status.Success)
        AppendComments(answer.Comments, result.Comments);
}

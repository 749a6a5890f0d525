// The Atom (Blogger's GData), AtomPub and RSS conversions. In this family
// the generic BlogId is a posts feed URL, a PostId an entry's edit URL and
// a CommentId a comment's URL.
#include "Exception.h"
#include "JebAtompubApi.h"
#include "JebLibUtils.h"
#include "JebRSSApi.h"
#include "OskelleLog.h"
#include "VeyConvertBlogApi.h"

#include <QBuffer>
#include <QFile>

namespace {

constexpr int32_t kBloggerKind = 102;
const QString kMoreMark = QStringLiteral("<a name='more'>");
const QString kNotModified = QStringLiteral("HTTP/1.1 304 Not Modified");

// Blogger writes its more mark into the content; the text from the mark on
// is the post's "more" part.
void SplitAtMoreMark(const TVeyHostRec& host, const QString& content, QString& description,
                     QString& moreText) {
    const qsizetype at =
        host.HostKind == kBloggerKind ? content.indexOf(kMoreMark, 0, Qt::CaseInsensitive) : -1;
    if (at < 0) {
        description = content;
        return;
    }
    description = content.left(at);
    moreText = content.mid(at);
}

template <class Post>
TVeyAtomPostInfoRec EntryOf(const TVeyHostRec& host, const Post& request) {
    TVeyAtomPostInfoRec post;
    post.Title = request.Title;
    post.Content = host.HostKind == kBloggerKind
                       ? request.Description + QStringLiteral("<!--more-->") + request.MoreText
                       : request.Content;
    post.Published = request.DateCreated;
    post.Summary = request.Excerpt;
    post.Unsent = request.Keywords;
    post.Categories = request.Categories;
    post.IsPublished = request.PostStatus == 0;
    return post;
}

void AtomCommentToComment(const TVeyAtomCommentInfoRec& atom, TVeyCommentInfoRec& comment) {
    comment.CommentId = atom.CommentURL;
    comment.DateCreated = atom.Published;
    comment.DateUpdated = atom.Updated;
    comment.PostTitle = atom.Title;
    comment.Content = atom.Content;
    comment.Link = atom.Permalink;
    comment.Author = atom.AuthorName;
    comment.PostId = atom.PostURL;
    comment.CommentStatus = 1;
}

void RSSItemToComment(const TJebRSSCommentParamRec& item, TVeyCommentInfoRec& comment) {
    comment.CommentId = item.Guid;
    comment.DateCreated = item.Date;
    comment.DateUpdated = item.Date;
    comment.PostTitle = item.Title;
    comment.Content = item.Description;
    comment.Link = item.Link;
    comment.Author = item.Author;
}

}  // namespace

// ------------------------------------------------------------------ frame

IPtr<IJebAtomApi> TVeyConvertBlogApi::NewAtomPubClient() const {
    return IPtr<IJebAtomApi>(MakeInterfaced<TJebAtompubApi>().get());
}

IPtr<IJebRSSApi> TVeyConvertBlogApi::NewRSSClient() const {
    return IPtr<IJebRSSApi>(MakeInterfaced<TJebRSSApi>().get());
}

void TVeyConvertBlogApi::PrepareAtomPubClient(IJebAtomApi* client, const TVeyHostRec& host,
                                              uint8_t kind) {
    ReleaseClients();
    client->SetProxy(host.EndPoint(kind).SSL, host.Proxy);
    bool cancelNow = false;
    {
        std::lock_guard guard(lock_);
        client->SetOnProgress(onProgress_);
        client->SetEncoding(encoding_);
        atomPubClient_ = IPtr<IVeyGeneral>(client);
        cancelNow = cancelled_ && taskType_ != VeyTaskTypeGetTemplate;
    }
    if (cancelNow)
        client->Cancel();
}

IPtr<IJebAtomApi> TVeyConvertBlogApi::AtomClientFor(const TVeyHostRec& host) {
    IPtr<IJebAtomApi> client = NewAtomPubClient();
    PrepareAtomPubClient(client.get(), host, VeyEndPointKind::Atom);
    return client;
}

void TVeyConvertBlogApi::PrepareRSSClient(IJebRSSApi* client, bool useSSL) {
    ReleaseClients();
    client->SetProxy(useSSL, CurrentHost().Proxy);
    bool cancelNow = false;
    {
        std::lock_guard guard(lock_);
        client->SetOnProgress(onProgress_);
        client->SetEncoding(encoding_);
        rssClient_ = IPtr<IVeyGeneral>(client);
        cancelNow = cancelled_ && taskType_ != VeyTaskTypeGetTemplate;
    }
    if (cancelNow)
        client->Cancel();
}

void TVeyConvertBlogApi::CopyFeedStatus(IVeyGeneral& client, TVeyExecutionStatusRec& status) const {
    client.GetExecutionStatus(status);
}

// ------------------------------------------------------------------ blogs

void TVeyConvertBlogApi::AtomGetUsersBlogs(TVeyHostRec host, TVeyUIGetBlogListsResultRec& result) {
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    TVeyAtomGetBlogListCompleteRec answer;
    client->GetBlogList({GetEndPointURL(host), host.AuthHeader}, answer);
    CopyFeedStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyAtomBlogListInfoRec& blog : answer.Blogs) {
        TVeyBloggerGetUsersBlogsItemResultRec item;
        item.BlogId = blog.PostFeedURL;
        item.BlogName = blog.Title;
        item.URL = blog.BlogURL;
        item.TextList2 = blog.Categories;
        result.Blogs << item;
    }
}

void TVeyConvertBlogApi::AtomPubGetUsersBlogs(TVeyHostRec host,
                                              TVeyUIGetBlogListsResultRec& result) {
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    TVeyAtompubGetBlogListCompleteRec answer;
    client->GetAtompubBlogList({GetEndPointURL(host), host.AuthHeader}, answer);
    CopyFeedStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyAtompubBlogListInfoRec& blog : answer.Blogs) {
        TVeyBloggerGetUsersBlogsItemResultRec item;
        item.BlogId = blog.EntryCollectionURL;
        item.BlogName = blog.Title;
        item.FurtherText = blog.MediaCollectionURL;
        if (!blog.CategoriesURL.isEmpty()) {
            // A collection whose categories cannot be read keeps an empty list.
            PrepareAtomPubClient(client.get(), host, VeyEndPointKind::Atom);
            TVeyAtompubGetCategoriesCompleteRec categories;
            client->GetCategories({blog.CategoriesURL, host.AuthHeader}, categories);
            TVeyExecutionStatusRec status;
            client->GetExecutionStatus(status);
            if (status.Success)
                item.TextList1 = categories.Terms;
            else
                qCDebug(lcOskelle)
                    << "the categories of a collection could not be read:" << status.ErrorMessage;
        }
        result.Blogs << item;
    }
}

// ------------------------------------------------------------------ posts

void TVeyConvertBlogApi::AtomGetRecentPosts(TVeyHostRec host, TVeyUIGetRecentPostsInfoRec request,
                                            TVeyUIGetRecentPostsResultRec& result) {
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    TVeyAtomGetRecentPostsRec call;
    call.AuthLine = host.AuthHeader;
    call.PostsFeedURL = request.BlogId;
    call.MaxCount = host.HostId == 71 ? 0 : request.Count;
    TVeyAtomGetRecentPostsCompleteRec answer;
    client->GetRecentPosts(call, answer);
    CopyFeedStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyAtomPostInfoRec& post : answer.Posts) {
        TVeyUIGetRecentPostItemResultRec item;
        item.PostId = post.EditURL;
        item.Title = post.Title;
        SplitAtMoreMark(host, post.Content, item.Description, item.MoreText);
        item.DateCreated = post.Published;
        item.Permalink = post.Permalink;
        item.Excerpt = post.Summary;
        item.Keywords = post.Unsent;
        item.Categories = post.Categories;
        item.AllowPings = 255;
        item.AllowComments = 255;
        item.PostStatus = 0;
        result.Items << item;
    }
}

void TVeyConvertBlogApi::AtomNewPost(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                     TVeyUINewPostResultRec& result) {
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    TVeyAtomNewPostRec call;
    call.AuthLine = host.AuthHeader;
    call.PostsFeedURL = request.BlogId;
    call.Post = EntryOf(host, request);
    TVeyAtomNewPostCompleteRec answer;
    client->NewPost(call, answer);
    CopyFeedStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.PostId = answer.Post.EditURL;
    result.Permalink = answer.Post.Permalink;
    result.Categories = request.Categories;
    result.CategoryIds = request.CategoryIds;
}

void TVeyConvertBlogApi::AtomEditPost(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                      TVeyUIEditPostResultRec& result) {
    result.Done = false;
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    TVeyAtomEditPostRec call;
    call.AuthLine = host.AuthHeader;
    call.Post = EntryOf(host, request);
    call.Post.EditURL = request.PostId;
    TVeyAtomEditPostCompleteRec answer;
    client->EditPost(call, answer);
    CopyFeedStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Done = true;
    result.PostId = request.PostId;
    result.Permalink = request.Permalink;
    result.Categories = request.Categories;
    result.CategoryIds = request.CategoryIds;
}

void TVeyConvertBlogApi::AtomDeletePost(TVeyHostRec host, TVeyUIDeletePostInfoRec request,
                                        TVeyUIDeletePostResultRec& result) {
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    bool done = false;
    client->DeletePost({QString(), host.AuthHeader, request.PostId}, done);
    CopyFeedStatus(*client, result.Status);
    result.Done = result.Status.Success && done;
}

void TVeyConvertBlogApi::AtomGetPost(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                     TVeyUIGetPostResultRec& result) {
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    TVeyAtomGetPostCompleteRec answer;
    client->GetPost({QString(), host.AuthHeader, request.PostId}, answer);
    CopyFeedStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    const TVeyAtomPostInfoRec& post = answer.Post;
    result.Title = post.Title;
    SplitAtMoreMark(host, post.Content, result.Description, result.MoreText);
    result.Excerpt = post.Summary;
    result.Keywords = post.Unsent;
    result.DateCreated = post.Published;
    result.Permalink = post.Permalink;
    result.Categories = post.Categories;
    result.AllowPings = 255;
    result.AllowComments = 255;
    result.PostStatus = post.IsPublished ? 0 : 1;
}

// ------------------------------------------------------------------ comments

template <class Info, class Result>
void TVeyConvertBlogApi::AtomCommentsCall(const TVeyHostRec& host, const Info& request,
                                          Result& result, bool filterSince) {
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    TVeyAtomGetCommentsCompleteRec answer;
    if constexpr (std::is_same_v<Info, TVeyUIGetCommentsInfoRec>) {
        TVeyAtomGetCommentsRec call;
        call.Text = request.FeedURL;
        call.AuthLine = host.AuthHeader;
        call.Date = request.Since;
        call.PostsFeedURL = request.BlogId;
        call.MaxCount = request.Count;
        client->GetComments(call, answer);
    } else {
        TVeyAtomGetPostCommentsRec call;
        call.Text = request.Text;
        call.AuthLine = host.AuthHeader;
        call.Date = request.Since;
        call.PostURL = request.PostId;
        call.MaxCount = request.Count;
        client->GetPostComments(call, answer);
    }
    CopyFeedStatus(*client, result.Status);
    result.ResponseDate = answer.ResponseDate;
    result.Changed = 1;
    if (!result.Status.Success) {
        if (result.Status.ErrorMessage == kNotModified)
            result.Changed = 0;
        return;
    }
    result.BlogURL = answer.BlogURL;
    for (const TVeyAtomCommentInfoRec& atom : answer.Comments) {
        if (filterSince && !TJebLibUtils::DateTimeLess(request.Since, atom.Updated))
            continue;
        TVeyCommentInfoRec comment;
        AtomCommentToComment(atom, comment);
        result.Comments << comment;
    }
}

void TVeyConvertBlogApi::AtomGetComments(TVeyHostRec host, TVeyUIGetCommentsInfoRec request,
                                         TVeyUIGetCommentsResultRec& result) {
    AtomCommentsCall(host, request, result, true);
}

void TVeyConvertBlogApi::AtomGetPostComments(TVeyHostRec host, TVeyUIGetPostCommentsInfoRec request,
                                             TVeyUIGetPostCommentsResultRec& result) {
    AtomCommentsCall(host, request, result, false);
}

void TVeyConvertBlogApi::AtomGetComment(TVeyHostRec host, TVeyUIGetCommentInfoRec request,
                                        TVeyUIGetCommentResultRec& result) {
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    TVeyAtomGetCommentCompleteRec answer;
    client->GetComment({QString(), host.AuthHeader, request.CommentId}, answer);
    CopyFeedStatus(*client, result.Status);
    if (result.Status.Success)
        AtomCommentToComment(answer.Comment, result.Comment);
}

void TVeyConvertBlogApi::AtomNewComment(TVeyHostRec host, TVeyUINewCommentInfoRec request,
                                        TVeyUINewCommentResultRec& result) {
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    TVeyAtomNewCommentRec call;
    call.AuthLine = host.AuthHeader;
    call.PostURL = request.PostId;
    call.Content = request.Comment.Content;
    TVeyAtomNewCommentCompleteRec answer;
    client->NewComment(call, answer);
    CopyFeedStatus(*client, result.Status);
    if (result.Status.Success)
        result.CommentId = answer.Comment.CommentURL;
}

void TVeyConvertBlogApi::AtomDeleteComment(TVeyHostRec host, TVeyUIDeleteCommentInfoRec request,
                                           TVeyUIDeleteCommentResultRec& result) {
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    bool done = false;
    client->DeleteComment({QString(), host.AuthHeader, request.CommentId}, done);
    CopyFeedStatus(*client, result.Status);
    result.Done = result.Status.Success && done;
}

void TVeyConvertBlogApi::RSSGetComments(TVeyUIGetCommentsInfoRec request,
                                        TVeyUIGetCommentsResultRec& result) {
    const QString address = request.FeedURL;
    if (address.isEmpty()) {
        result.Status = TVeyExecutionStatusRec{false, 0, QStringLiteral("EJebSeverError"),
                                               QStringLiteral("RSSFeed Is Empty")};
        return;
    }
    IPtr<IJebRSSApi> client = NewRSSClient();
    PrepareRSSClient(client.get(), address.contains(QLatin1String("https://")));
    TJebRSSCommentsResultRec answer;
    client->ReadFeed({address}, answer);
    CopyFeedStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.BlogURL = answer.Link;
    for (const TJebRSSCommentParamRec& item : answer.Items) {
        TVeyCommentInfoRec comment;
        RSSItemToComment(item, comment);
        result.Comments << comment;
    }
}

// ------------------------------------------------------------------ media

void TVeyConvertBlogApi::AtomPubUploadMedia(TVeyHostRec host, TVeyUIUploadMediaInfoRec request,
                                            TVeyUIUploadMediaResultRec& result) {
    QFile file(request.Media.FilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // Reported, not raised: nothing may leave a conversion.
        result.Status =
            TVeyExecutionStatusRec{false, 0, QStringLiteral("EFOpenError"),
                                   QStringLiteral("Cannot open file \"%1\". %2")
                                       .arg(request.Media.FilePath, file.errorString())};
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    IPtr<IJebAtomApi> client = AtomClientFor(host);
    TVeyAtompubUplodaMediaRec call;
    call.MediaCollectionURL = request.Media.Extra;
    call.AuthLine = host.AuthHeader;
    call.Slug = request.Media.Name;
    call.ContentType = request.Media.MimeType;
    call.Stream = &stream;
    TVeyAtompubUploadMediaCompleteRec answer;
    client->UploadMedia(call, answer);
    CopyFeedStatus(*client, result.Status);
    if (result.Status.Success)
        result.URL = answer.URL;
}

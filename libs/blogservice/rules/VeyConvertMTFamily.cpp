// The OBlog variants of MetaWeblog and the MovableType family, whose client
// calls are placeholders that answer "not supported" and send nothing.
#include "VeyBlogApi.h"
#include "VeyConvertBlogApi.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {

const QString kAppKey = QStringLiteral("Tesmar Lumivo");

QString NowText() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

template <class Post>
TVeyMetaWeblogContentRec FamilyContent(const Post& post) {
    TVeyMetaWeblogContentRec content;
    content.Title = post.Title;
    content.Description = post.Description;
    content.DateCreated = post.DateCreated;
    content.AllowComments = TVeyConvertBlogApi::CommentFlagToServer(post.AllowComments);
    content.AllowPings = TVeyConvertBlogApi::PingFlagToServer(post.AllowPings);
    content.ConvertBreaks = post.TextFilter;
    content.TextMore = post.MoreText;
    content.Excerpt = post.Excerpt;
    content.Link = post.Link;
    content.Permalink = post.Permalink;
    content.UserId = post.UserId;
    content.Keywords = post.Keywords;
    if (!post.Categories.isEmpty()) {
        content.Category = post.Categories.first();
        content.Categories = post.Categories;
    }
    content.TrackbackPingURLs = post.TrackbackURLs;
    return content;
}

}  // namespace

// ------------------------------------------------------------------ OBlog

void TVeyConvertBlogApi::OBlogNewPost(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                      TVeyUINewPostResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::OBlog);
    TVeyMetaWeblogNewPostRec call;
    call.BlogId = request.BlogId;
    call.UserName = host.UserName;
    call.Password = host.Password;
    call.PostStatus = request.PostStatus;
    call.Content = FamilyContent(request);
    TVeyOBlogSpecialRec& oblog = call.Content.OBlog;
    oblog.OBlogForm = true;
    oblog.Categories2 = call.Content.Categories;
    oblog.Tags = call.Content.Keywords;
    oblog.Abstract = call.Content.Excerpt;
    if (!call.Content.TrackbackPingURLs.isEmpty())
        oblog.Trackback = call.Content.TrackbackPingURLs.first();
    oblog.PubDate = NowText();
    TVeyMetaWeblogNewPostResultRec answer;
    client->MetaWeblogNewPostOBlog(call, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.PostId = answer.PostId;
    if (host.HostId == 1010 && !host.BlogURL.isEmpty()) {
        result.Permalink = host.BlogURL;
        const qsizetype at = result.Permalink.indexOf(QLatin1String("index.html"));
        if (at >= 0)
            result.Permalink.replace(at, 10,
                                     QStringLiteral("archives/%1/%2.html")
                                         .arg(QDate::currentDate().year())
                                         .arg(answer.PostId));
    }
    result.Categories = request.Categories;
    result.CategoryIds = request.CategoryIds;
}

void TVeyConvertBlogApi::OBlogGetCategories(TVeyHostRec host,
                                            TVeyUIGetBlogListCategoriesInfoRec request,
                                            TVeyUIGetBlogListCategoriesResultRec& result) {
    TVeyMetaWeblogGetCategoriesItemResultArray answer;
    Ask(host, VeyEndPointKind::OBlog, &TVeyBlogApi::MetaWeblogGetCategories2,
        {request.BlogId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyMetaWeblogGetCategoriesItemResultRec& c : answer)
        result.Categories.append({c.CategoryId, QStringLiteral("0"), c.Description, c.CategoryName,
                                  c.HTMLURL, c.RSSURL});
}

// ------------------------------------------------- the MovableType family

void TVeyConvertBlogApi::MTGetUsersBlogs(TVeyHostRec host, TVeyUIGetBlogListsResultRec& result) {
    TJebMTGetUsersBlogsResultRec answer;
    Ask(host, VeyEndPointKind::Blogger, &TVeyBlogApi::MTStub1,
        {kAppKey, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    const QString user = CurrentHost().UserName;
    for (TVeyBloggerGetUsersBlogsItemResultRec blog : answer.Blogs) {
        if (blog.BlogName.isEmpty())
            blog.BlogName = user;
        result.Blogs.append(blog);
    }
}

void TVeyConvertBlogApi::MTGetRecentPosts(TVeyHostRec host, TVeyUIGetRecentPostsInfoRec request,
                                          TVeyUIGetRecentPostsResultRec& result) {
    TJebMTGetRecentPostsResultRec answer;
    Ask(host, VeyEndPointKind::MetaWeblog, &TVeyBlogApi::MTStub2,
        {request.BlogId, host.UserName, host.Password, request.Count}, answer, result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyMetaWeblogContentRec& post : answer.Posts) {
        TVeyUIGetRecentPostItemResultRec item;
        item.PostId = post.PostId;
        item.Title = post.Title;
        item.Description = post.Description;
        item.DateCreated = post.DateCreated;
        item.Categories = post.Categories;
        result.Items.append(item);
    }
}

void TVeyConvertBlogApi::MTNewPost(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                   TVeyUINewPostResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::MetaWeblog);
    TJebMTNewPostRec call;
    call.BlogId = request.BlogId;
    call.UserName = host.UserName;
    call.Password = host.Password;
    call.Content = FamilyContent(request);
    call.PostStatus = request.PostStatus;
    TJebMTNewPostResultRec answer;
    client->MTStub3(call, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.PostId = answer.PostId;
    result.Categories = request.Categories;
    result.CategoryIds = request.CategoryIds;
}

void TVeyConvertBlogApi::MTEditPost(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                    TVeyUIEditPostResultRec& result) {
    result.Done = false;
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::MetaWeblog);
    TJebMTEditPostRec call;
    call.PostId = request.PostId;
    call.UserName = host.UserName;
    call.Password = host.Password;
    call.Content = FamilyContent(request);
    call.PostStatus = request.PostStatus;
    TJebMTEditPostResultRec answer;
    client->MTStub4(call, answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Done = answer.Result;
    result.PostId = request.PostId;
    result.Permalink = request.Permalink;
    result.Categories = request.Categories;
    result.CategoryIds = request.CategoryIds;
}

void TVeyConvertBlogApi::MTDeletePost(TVeyHostRec host, TVeyUIDeletePostInfoRec request,
                                      TVeyUIDeletePostResultRec& result) {
    result.Done = false;
    TJebMTDeletePostResultRec answer;
    Ask(host, VeyEndPointKind::Blogger, &TVeyBlogApi::MTStub5,
        {kAppKey, request.PostId, host.UserName, host.Password, request.Publish}, answer,
        result.Status);
    if (result.Status.Success)
        result.Done = answer.Result;
}

void TVeyConvertBlogApi::MTGetPost(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                   TVeyUIGetPostResultRec& result) {
    TJebMTGetPostResultRec answer;
    Ask(host, VeyEndPointKind::MetaWeblog, &TVeyBlogApi::MTStub6,
        {request.PostId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Title = answer.Title;
    result.Description = answer.Description;
    result.DateCreated = answer.DateCreated;
    result.Categories = answer.Categories;
    result.PostStatus = request.PostStatus;
}

void TVeyConvertBlogApi::MTNewMediaObject(TVeyHostRec host, TVeyUIUploadMediaInfoRec request,
                                          TVeyUIUploadMediaResultRec& result) {
    TJebMTNewMediaObjectResultRec answer;
    Ask(host, VeyEndPointKind::MetaWeblog, &TVeyBlogApi::MTStub7,
        {request.BlogId, host.UserName, host.Password, request.Media}, answer, result.Status);
    if (result.Status.Success)
        result.URL = answer.URL;
}

void TVeyConvertBlogApi::MTGetCategories(TVeyHostRec host,
                                         TVeyUIGetBlogListCategoriesInfoRec request,
                                         TVeyUIGetBlogListCategoriesResultRec& result) {
    TJebMTGetCategoriesResultRec answer;
    Ask(host, VeyEndPointKind::MetaWeblog, &TVeyBlogApi::MTStub8,
        {request.BlogId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Tags.clear();
    for (const TVeyMetaWeblogGetCategoriesItemResultRec& c : answer.Categories)
        result.Categories.append({c.CategoryId, QStringLiteral("0"), c.Description, c.CategoryName,
                                  c.HTMLURL, c.RSSURL});
}

// The XOOPS and b2 conversions. XOOPS posts hold one category and split
// their body into a home text and a more text.
#include "VeyBlogApi.h"
#include "VeyConvertBlogApi.h"

namespace {

const QString kAppKey = QStringLiteral("Tesmar Lumivo");

template <class Post>
TVeyXoopsContentRec XoopsContent(const Post& post) {
    return {post.Categories.isEmpty() ? QString() : post.Categories.first(), post.Title,
            post.Description, post.MoreText};
}

// XOOPS keeps one category: the result names only the first one sent.
template <class Post, class Result>
void KeepFirstCategory(const Post& post, Result& result) {
    result.Categories.clear();
    result.CategoryIds.clear();
    if (post.Categories.isEmpty())
        return;
    result.Categories = {post.Categories.first()};
    if (!post.CategoryIds.isEmpty())
        result.CategoryIds = {post.CategoryIds.first()};
}

}  // namespace

void TVeyConvertBlogApi::XoopsNewPost(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                      TVeyUINewPostResultRec& result) {
    TVeyXoopsNewPostResultRec answer;
    Ask(host, VeyEndPointKind::Xoops, &TVeyBlogApi::XoopsNewPost,
        {request.BlogId, host.UserName, host.Password, XoopsContent(request),
         request.PostStatus == 0},
        answer, result.Status);
    if (!result.Status.Success)
        return;
    result.PostId = answer.PostId;
    KeepFirstCategory(request, result);
}

void TVeyConvertBlogApi::XoopsEditPost(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                       TVeyUIEditPostResultRec& result) {
    CallForDone(host, VeyEndPointKind::Xoops, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.XoopsEditPost({request.PostId, host.UserName, host.Password,
                                          XoopsContent(request), request.PostStatus == 0},
                                         done);
                });
    if (!result.Status.Success)
        return;
    result.PostId = request.PostId;
    result.Permalink = request.Permalink;
    KeepFirstCategory(request, result);
}

void TVeyConvertBlogApi::XoopsGetPost(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                      TVeyUIGetPostResultRec& result) {
    TVeyXoopsGetPostResultRec answer;
    Ask(host, VeyEndPointKind::Xoops, &TVeyBlogApi::XoopsGetPost,
        {request.PostId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Link = answer.Link;
    result.Permalink = answer.Permalink;
    result.UserId = answer.UserId;
    result.Title = answer.Title;
    result.DateCreated = answer.DateCreated;
    result.Description = answer.HomeText;
    result.MoreText = answer.MoreText;
    result.PostStatus = request.PostStatus;
    result.Categories.clear();
}

void TVeyConvertBlogApi::XoopsGetRecentPosts(TVeyHostRec host, TVeyUIGetRecentPostsInfoRec request,
                                             TVeyUIGetRecentPostsResultRec& result) {
    TVeyXoopsGetRecentPostsResultRec answer;
    Ask(host, VeyEndPointKind::Xoops, &TVeyBlogApi::XoopsGetRecentPosts,
        {request.BlogId, host.UserName, host.Password, request.Count}, answer, result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyXoopsGetPostResultRec& post : answer.Posts) {
        TVeyUIGetRecentPostItemResultRec item;
        item.UserId = post.UserId;
        item.PostId = post.PostId;
        item.Title = post.Title;
        item.DateCreated = post.DateCreated;
        item.Link = post.Link;
        item.Permalink = post.Permalink;
        item.Description = post.HomeText;
        item.MoreText = post.MoreText;
        item.PostStatus = 0;
        result.Items.append(item);
    }
}

void TVeyConvertBlogApi::XoopsDeletePost(TVeyHostRec host, TVeyUIDeletePostInfoRec request,
                                         TVeyUIDeletePostResultRec& result) {
    CallForDone(host, VeyEndPointKind::Xoops, result.Done, result.Status,
                [&](TVeyBlogApi& client, bool& done) {
                    client.XoopsDeletePost(
                        {kAppKey, request.PostId, host.UserName, host.Password, request.Publish},
                        done);
                });
}

void TVeyConvertBlogApi::XoopsGetCategories(TVeyHostRec host,
                                            TVeyUIGetBlogListCategoriesInfoRec request,
                                            TVeyUIGetBlogListCategoriesResultRec& result) {
    TVeyXoopsGetCategoriesResultRec answer;
    Ask(host, VeyEndPointKind::Xoops, &TVeyBlogApi::XoopsGetCategories,
        {request.BlogId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Tags.clear();
    // The category tree is not kept: every category sits at the top.
    for (const TVeyXoopsGetCategoriesItemResultRec& c : answer.Categories) {
        TJebWPCategoryInfoRec category;
        category.CategoryId = c.CategoryId;
        category.CategoryName = c.CategoryName;
        category.ParentId = QStringLiteral("0");
        result.Categories.append(category);
    }
}

void TVeyConvertBlogApi::B2GetCategories(TVeyHostRec host,
                                         TVeyUIGetBlogListCategoriesInfoRec request,
                                         TVeyUIGetBlogListCategoriesResultRec& result) {
    TVeyB2GetCategoriesResultRec answer;
    Ask(host, VeyEndPointKind::B2, &TVeyBlogApi::B2GetCategories,
        {request.BlogId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Tags.clear();
    for (const TVeyB2GetCategoriesItemResultRec& c : answer.Categories) {
        TJebWPCategoryInfoRec category;
        category.CategoryId = c.CategoryId;
        category.CategoryName = c.CategoryName;
        category.ParentId = QStringLiteral("0");
        result.Categories.append(category);
    }
}

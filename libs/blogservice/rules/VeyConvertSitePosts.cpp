// Site-provider conversions of posts: new, edit, read, recent and delete.
#include "VeyConvertBlogApi.h"

#include "JebLibUtils.h"
#include "KibTesterClass.h"
#include "VeyCustomBlogAPI.h"

namespace {

constexpr uint8_t TraceKind = 2;

// These providers take the title as the user typed it.
bool TakesRawTitle(int32_t hostKind) {
    switch (hostKind) {
        case 54:
        case 126:
        case 128:
        case 130:
        case 136:
        case 140:
        case 146:
            return true;
        default:
            return false;
    }
}

// Builds the provider's post from a new-post or an edit request; it is a template because the two
// request records are separate types that share these field names. It leaves Link, the post id and
// the publish status alone, so CBANewPost and CBAEditPost set what they need of those themselves.
// A field added here must exist in both request records.
template <class Post>
TVeyCBAPostInfoRec SitePost(const TVeyHostRec& host, const Post& post) {
    TVeyCBAPostInfoRec out;
    out.Title = TakesRawTitle(host.HostKind) ? post.Title : TJebLibUtils::HTMLDecode(post.Title);
    out.Content = post.Content;
    out.DateCreated = post.DateCreated;
    out.MoreText = post.MoreText;
    out.Excerpt = post.Excerpt;
    out.UserId = post.UserId;
    out.Keywords = post.Keywords;
    // The first name and the first id are tested apart, since either list may be empty while the
    // other is not; first() on an empty list is not allowed. An empty list leaves the field at its
    // initial value.
    if (!post.Categories.isEmpty())
        out.FirstCategory = post.Categories.first();
    if (!post.CategoryIds.isEmpty())
        out.FirstCategoryId = post.CategoryIds.first();
    out.Categories = post.Categories;
    out.CategoryIds = post.CategoryIds;
    // Pings and comments use the provider's own values. FillReadPost makes the opposite
    // conversion, so the two directions have to be changed together.
    out.AllowPings = TVeyCustomBlogAPI::PingsToProvider(post.AllowPings);
    out.AllowComments = TVeyCustomBlogAPI::CommentsToProvider(post.AllowComments);
    out.PostPassword = post.PostPassword;
    out.ExtraText = post.ProviderText;
    out.ExtraCategoryIds = post.ProviderCategoryIds;
    out.ExtraCategoryNames = post.ProviderCategoryNames;
    return out;
}

// Reports back the one category that counts as the post's main one, not the whole request.
// Categories {"News", "Travel"} with ids {"7", "9"} give {"News"} and {"7"}. Without ids the
// result still gets one empty id, so names and ids stay the same length. Without categories both
// result lists are left as they were, even if the request has ids.
template <class Result>
void TakeCategoriesOfRequest(const TVeyStringArray& categories, const TVeyStringArray& ids,
                             Result& result) {
    if (categories.isEmpty())
        return;
    result.Categories = {categories.first()};
    result.CategoryIds = {ids.isEmpty() ? QString() : ids.first()};
}

// Fields of a provider post that the read-back records share.
template <class Item>
void FillReadPost(const TVeyCBAPostInfoRec& post, Item& item) {
    item.UserId = post.UserId;
    item.Title = post.Title;
    item.Description = post.Content;
    item.DateCreated = post.DateCreated;
    item.Link = post.Link;
    item.Permalink = post.Link;
    item.MoreText = post.MoreText;
    // The value already in the item goes in beside the provider's value and is then overwritten
    // with the outcome.
    item.AllowPings = TVeyCustomBlogAPI::PingsFromProvider(post.AllowPings, item.AllowPings);
    item.AllowComments =
        TVeyCustomBlogAPI::CommentsFromProvider(post.AllowComments, item.AllowComments);
    item.TextFilter.clear();
    item.Excerpt = post.Excerpt;
    item.Keywords = post.Keywords;
    item.PostStatus = post.PostStatus;
    // Counterpart of SitePost, which sends ProviderText as ExtraText; the same text therefore
    // comes back under the name the request uses.
    item.ProviderText = post.ExtraText;
}

}  // namespace

// Both callers below pass false for keepParent. A change to this signature has to be made at the
// definition too, or those calls no longer link.
TJebWPCategoryInfoArray SiteServerCategories(const TVeyCBAGetCategoriesItemResultArray& categories,
                                             bool keepParent);

// Sends the post through the host's provider and fills the result only after success; on failure
// the result carries nothing but the status. The provider object keeps the outcome of its last
// call, so CopyFeedStatus must come after NewPost and before the test of Success.
void TVeyConvertBlogApi::CBANewPost(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                    TVeyUINewPostResultRec& result) {
    IPtr<IVeyCustomBlogAPI> front = SiteProviderFor(host);
    TVeyCBANewPostInfoRec site;
    site.BlogId = request.BlogId;
    site.Post = SitePost(host, request);
    site.PostStatus = request.PostStatus;
    TVeyCBANewPostResultRec answer;
    TKibTesterClass::Instance().AddTrace(host.TaskId, TraceKind,
                                         QStringLiteral("BlogConvert 7081"));
    front->NewPost(site, answer);
    // Written before the status is looked at, so a refused post leaves both trace entries as well.
    TKibTesterClass::Instance().AddTrace(host.TaskId, TraceKind,
                                         QStringLiteral("BlogConvert 7083"));
    CopyFeedStatus(*front, result.Status);
    if (!result.Status.Success)
        return;
    result.PostId = answer.PostId;
    result.Permalink = answer.Permalink;
    result.DatePublished = answer.DatePublished;
    TakeCategoriesOfRequest(request.Categories, request.CategoryIds, result);
    result.ProviderCategories = SiteServerCategories(answer.Categories, false);
}

void TVeyConvertBlogApi::CBAEditPost(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                     TVeyUIEditPostResultRec& result) {
    IPtr<IVeyCustomBlogAPI> front = SiteProviderFor(host);
    TVeyCBAEditPostInfoRec site;
    site.BlogId = request.BlogId;
    site.PostId = request.PostId;
    site.Post = SitePost(host, request);
    // SitePost does not set the link, and an edit names an existing post, so its address is added
    // here.
    site.Post.Link = request.Permalink;
    if (!request.ExtraCategoryIds.isEmpty())
        site.Post.FirstExtraCategoryId = request.ExtraCategoryIds.first();
    if (!request.ExtraCategoryNames.isEmpty())
        site.Post.FirstExtraCategoryName = request.ExtraCategoryNames.first();
    site.PostStatus = request.PostStatus;
    TVeyCBAEditPostResultRec answer;
    // Set before the call so that the early return below reports an edit that was not done.
    result.Done = false;
    TKibTesterClass::Instance().AddTrace(host.TaskId, TraceKind,
                                         QStringLiteral("BlogConvert 6695"));
    front->EditPost(site, answer);
    TKibTesterClass::Instance().AddTrace(host.TaskId, TraceKind,
                                         QStringLiteral("BlogConvert 6697"));
    CopyFeedStatus(*front, result.Status);
    if (!result.Status.Success)
        return;
    result.Done = answer.Done;
    result.PostId = answer.PostId;
    result.Permalink = answer.Permalink;
    result.DatePublished = answer.DatePublished;
    TakeCategoriesOfRequest(request.Categories, request.CategoryIds, result);
    result.ProviderCategories = SiteServerCategories(answer.Categories, false);
}

void TVeyConvertBlogApi::CBAGetPost(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                    TVeyUIGetPostResultRec& result) {
    IPtr<IVeyCustomBlogAPI> front = SiteProviderFor(host);
    // The record is filled by position: the values must stay in the order in which its fields are
    // declared.
    const TVeyCBAGetPostInfoRec site{request.BlogId,     request.PostId,  request.Permalink,
                                     request.PostStatus, request.Number1, request.Number2};
    TVeyCBAGetPostResultRec answer;
    front->GetPost(site, answer);
    CopyFeedStatus(*front, result.Status);
    if (!result.Status.Success)
        return;
    const TVeyCBAPostInfoRec& post = answer.Post;
    FillReadPost(post, result);
    // The full list wins. The single category is used only when the list is empty, and a name of
    // nothing but spaces counts as none: " News " becomes {"News"}, "  " leaves the result's
    // categories untouched.
    if (!post.Categories.isEmpty())
        result.Categories = post.Categories;
    else if (!post.FirstCategory.trimmed().isEmpty())
        result.Categories = {post.FirstCategory.trimmed()};
}

void TVeyConvertBlogApi::CBAGetRecentPosts(TVeyHostRec host, TVeyUIGetRecentPostsInfoRec request,
                                           TVeyUIGetRecentPostsResultRec& result) {
    IPtr<IVeyCustomBlogAPI> front = SiteProviderFor(host);
    TVeyCBAGetRecentPostsResultRec answer;
    front->GetRecentPosts({request.BlogId, request.Count}, answer);
    CopyFeedStatus(*front, result.Status);
    if (!result.Status.Success)
        return;
    for (const TVeyCBAPostInfoRec& post : answer.Posts) {
        TVeyUIGetRecentPostItemResultRec item;
        FillReadPost(post, item);
        item.PostId = post.PostId;
        if (!post.Categories.isEmpty()) {
            item.Categories = post.Categories;
            // One id per category, in order; missing ids stay empty.
            item.TextList = post.CategoryIds.mid(0, post.Categories.size());
            while (item.TextList.size() < post.Categories.size())
                item.TextList.append(QString());
        } else {
            // Name and id are checked separately here, so an item may end up with an id but no
            // name, or the reverse.
            if (!post.FirstCategory.trimmed().isEmpty())
                item.Categories = {post.FirstCategory.trimmed()};
            if (!post.FirstCategoryId.trimmed().isEmpty())
                item.TextList = {post.FirstCategoryId.trimmed()};
        }
        result.Items.append(item);
    }
}

void TVeyConvertBlogApi::CBADeletePost(TVeyHostRec host, TVeyUIDeletePostInfoRec request,
                                       TVeyUIDeletePostResultRec& result) {
    IPtr<IVeyCustomBlogAPI> front = SiteProviderFor(host);
    TVeyCBADeletePostInfoRec site;
    site.BlogId = request.BlogId;
    site.PostId = request.PostId;
    site.ExtraText = request.ExtraText;
    site.Publish = request.Publish ? 1 : 0;
    if (!request.ExtraCategoryIds.isEmpty())
        site.FirstExtraCategoryId = request.ExtraCategoryIds.first();
    if (!request.ExtraCategoryNames.isEmpty())
        site.FirstExtraCategoryName = request.ExtraCategoryNames.first();
    bool done = false;
    result.Done = false;
    // The provider writes into a local flag that reaches the result only after success, so a value
    // set during a failed call is not reported as a deletion.
    front->DeletePost(site, done);
    CopyFeedStatus(*front, result.Status);
    if (result.Status.Success)
        result.Done = done;
}

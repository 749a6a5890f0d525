/*
 * Reads posts that already exist on a blog server into the task's completion records, either a
 * batch of recent ones or a single post by its key. Both ways turn the mapper's answer into the
 * same imported-post record and fill gaps such as a missing link from the request. The batch reads
 * the blog's categories first and can end there; the single read takes the post first and then
 * adds pings and categories to it. The task's stop flag is checked between the mapper calls, so a
 * stop takes effect at the next step.
 */
#include "Exception.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyBlogTaskOps.h"

#include <QDateTime>
#include <QLocale>

namespace {

constexpr uint8_t kErrorServerProblem = 96;

// The body is the intro when an extended text follows it.
void TakeBody(const QString& body, const QString& more, TVeyImportedPostRec& post) {
    post.Content = body;
    post.MoreText = more;
}

}  // namespace

namespace VeyTaskOps {

void ImportRecentPosts(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                       const TVeyTaskImportPostRec& request,
                       TVeyTaskImportPostCompleteRec& record) {
    record.Blog = request.Blog;
    record.ItemKind = request.ItemKind;
    // Item kind 1 gives 1, any other kind 0. The value goes on to the mapper, and only 0 gets a
    // category read.
    const uint8_t page = request.ItemKind == 1 ? 1 : 0;
    record.Header.Status = {true, 0, {}, {}};
    if (!task.Terminated() && page == 0) {
        const TVeyCategoryRead read =
            ReadCategories(mapper, task, task.Host.BlogText, request.Blog.BlogURL);
        record.CategoriesSupported = read.Supported;
        record.Categories = read.Categories;
        record.Tags = read.Tags;
        // This status only decides whether the import goes on; the post read below replaces it.
        record.Header.Status = read.Status;
    }
    // A blog without categories still gives its posts; any other failed
    // category read ends the import.
    if ((!record.Header.Status.Success && record.CategoriesSupported != 0) || task.Terminated())
        return;
    TVeyUIGetRecentPostsInfoRec info;
    info.BlogId = task.Host.BlogText;
    info.Count = request.Count;
    TVeyUIGetRecentPostsResultRec result;
    mapper.GetRecentPosts(info, page, result, 0);
    record.Header.Status = result.Status;
    if (!result.Status.Success)
        return;
    for (const TVeyUIGetRecentPostItemResultRec& item : result.Items) {
        TVeyImportedPostRec post;
        post.PostKey = item.PostId.trimmed();
        // A post without a key ends the whole import by exception; the posts appended before it
        // are still in the record.
        if (post.PostKey.isEmpty())
            throw Exception(QStringLiteral("PostID is not Existed"));
        post.Title = item.Title;
        TakeBody(item.Description, item.MoreText, post);
        post.Excerpt = item.Excerpt;
        post.Keywords = SplitKeywords(item.Keywords, task.Host.HostKind);
        post.PostDate = item.DateCreated;
        post.Link = item.Permalink;
        // A colon is taken as the sign of a full address. With no permalink, a Link of "/2008/a"
        // is passed over and the post gets the blog's address instead.
        if (post.Link.isEmpty() && item.Link.contains(QLatin1Char(':')))
            post.Link = item.Link;
        if (post.Link.isEmpty())
            post.Link = request.Blog.BlogURL;
        post.TrackbackURLs = item.TrackbackURLs;
        // A list holding one empty name means no category. Without this test the post would get a
        // nameless category and HasCategories would be set.
        if (!(item.Categories.size() == 1 && item.Categories.front().isEmpty()))
            for (const QString& name : item.Categories)
                post.Categories.append({QString(), name, QString(), 0});
        // One post with both a title and a body is enough to set the flag for the whole batch;
        // MoreText alone does not count as a body.
        if (!post.Title.trimmed().isEmpty() && !post.Content.trimmed().isEmpty())
            record.HasContent = 1;
        if (!post.Categories.isEmpty())
            record.HasCategories = 1;
        record.Posts.append(post);
    }
}

// The list is replaced only on success, so after a failure the caller still has what it passed in.
TVeyExecutionStatusRec ReadTrackBackPings(IVeyBlogApiMapper& mapper, const QString& postKey,
                                          TVeyTrackBackPingArray& pings) {
    TVeyUIGetTrackbackPingsInfoRec info;
    info.PostId = postKey;
    TVeyUIGetTrackbackPingsResultRec result;
    mapper.GetTrackbackPings(info, 0, result, 0);
    if (result.Status.Success) {
        pings.clear();
        for (const auto& ping : result.Pings)
            pings.append({ping.PingTitle, ping.PingURL, ping.PingIP});
    }
    return result.Status;
}

// The key and Value go back unchanged, even when the read fails, so the receiver can match the
// answer to its request.
void GetTrackBackPing(const TVeyTaskContext&, IVeyBlogApiMapper& mapper,
                      const TVeyTaskGetTrackBackPingRec& request,
                      TVeyTaskGetTrackBackPingCompleteRec& record) {
    record.PostKey = request.PostKey;
    record.Value = request.Value;
    record.Header.Status = ReadTrackBackPings(mapper, request.PostKey, record.Pings);
}

// SkipPost leaves out the post itself and reads only what hangs on it, the pings and categories.
// Only the post read sets the header status from the server; the later reads do not report their
// failures there.
void GetPost(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
             const TVeyTaskGetPostRec& request, TVeyTaskGetPostCompleteRec& record,
             const TVeyPostReadRules& rules) {
    // A copy, because the post read may turn it on when the names in the post are final.
    bool skipCategories = request.SkipCategories != 0;
    record.BlogID = request.Blog.BlogID;
    record.ItemKind = request.ItemKind;
    record.Post.PostKey = request.PostKey;
    record.Header.Status = {true, 0, {}, {}};
    const uint8_t page = request.ItemKind == 1 ? 1 : 0;
    if (request.SkipPost == 0) {
        TVeyUIGetPostInfoRec info;
        info.BlogId = task.Host.BlogText;
        info.PostId = request.PostKey;
        info.Permalink = request.Permalink;
        TVeyUIGetPostResultRec result;
        mapper.GetPost(info, page, result, 0);
        record.Header.Status = result.Status;
        TVeyImportedPostRec& post = record.Post;
        if (result.Status.Success) {
            post.Title = result.Title;
            TakeBody(result.Description, result.MoreText, post);
            post.Excerpt = result.Excerpt;
            post.Keywords = SplitKeywords(result.Keywords, task.Host.HostKind);
            post.PostDate = result.DateCreated;
            // The server's permalink comes first, then its link, then the permalink of the
            // request.
            post.Link = result.Permalink.isEmpty() ? result.Link : result.Permalink;
            if (post.Link.isEmpty())
                post.Link = request.Permalink;
            post.TrackbackURLs = result.TrackbackURLs;
            for (const QString& name : result.Categories)
                post.Categories.append({QString(), name, QString(), 0});
            if (rules.NamedCategoriesFinal && !post.Categories.isEmpty())
                skipCategories = true;
        }
    }
    // A failed read stays failed: the ping and category steps only add to
    // a post that was read.
    const bool read = request.SkipPost != 0 || record.Header.Status.Success;
    if (read && page == 0 && rules.ReadPings && !task.Terminated()) {
        TVeyTrackBackPingArray pings;
        // A failed ping read is dropped without a trace in the status, since the post itself is
        // still good.
        if (ReadTrackBackPings(mapper, request.PostKey, pings).Success)
            record.Pings = pings;
    }
    if (read && page == 0 && !skipCategories && !task.Terminated()) {
        TVeyUIGetPostCategoriesResultRec categories;
        mapper.GetPostCategories({request.PostKey}, page, categories, 0);
        // The separate read carries ids and the primary mark, so it replaces the bare names taken
        // from the post. When it fails, those names stay.
        if (categories.Status.Success) {
            record.Post.Categories.clear();
            for (const TVeyMTGetPostCategoriesItemResultRec& c : categories.Categories)
                record.Post.Categories.append(
                    {c.CategoryId, c.CategoryName, QString(), c.IsPrimary ? 1 : 0});
        }
    }
    // The defaults below are for a post that was read; a skipped one must not get a date or title
    // made up here.
    if (request.SkipPost != 0 || !record.Header.Status.Success)
        return;
    // This has to come before the title default, which is built from the date.
    if (record.Post.PostDate == NoDateTime || record.Post.PostDate == 0)
        record.Post.PostDate = DateTimeFromQDateTime(QDateTime::currentDateTime());
    // A body of spaces counts as empty, but a title of spaces counts as a title, since only the
    // bodies are trimmed.
    if (record.Post.Title.isEmpty() && rules.NeedsTitleOrBody &&
        record.Post.Content.trimmed().isEmpty() && record.Post.MoreText.trimmed().isEmpty()) {
        record.Header.Status = {
            false, kErrorServerProblem, QStringLiteral("EKibServerError"),
            QStringLiteral("%1 got problem, please try it later!").arg(request.Permalink)};
        return;
    }
    // Reached without a title only when there is a body or the rules do not ask for one; the post
    // date in the system's short format then stands in.
    if (record.Post.Title.isEmpty())
        record.Post.Title = QLocale::system().toString(
            QDateTimeFromDateTime(record.Post.PostDate).date(), QLocale::ShortFormat);
}

}  // namespace VeyTaskOps

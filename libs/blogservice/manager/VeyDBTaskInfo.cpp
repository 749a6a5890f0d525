/*
 * Answers a blog task's reads and writes by turning its records into the store's records and
 * passing them to interfaces fetched from one shared root object. The root is either given to the
 * constructor or looked up on first use, and GetRoot hands out copies of it under the lock. Post
 * calls go through Posts(), which throws when there is no store, while the option, photo and
 * network task reads then give empty or default answers. Store errors come back as an exception, a
 * status record, a -1 or a false depending on the method, so check each method's own convention
 * before calling it.
 */
#include "VeyDBTaskInfo.h"

#include "Exception.h"
#include "KibLibraryGetters.h"
#include "LannixArticleIntf.h"
#include "LannixBlogAccountIntf.h"
#include "LannixBlogListIntf.h"
#include "LannixDBInfoIntf.h"
#include "LannixMicroBlogAccountIntf.h"
#include "LannixOptionsIntf.h"
#include "OskelleLog.h"
#include "VeyBlogSystemInfo.h"
#include "VeyBlogTaskIntf.h"

#include <cmath>

// With bound_ set here, GetRoot never looks for another root, even when the one given is null.
TVeyDBTaskInfo::TVeyDBTaskInfo(IPtr<ILannix> root) : bound_(true), root_(std::move(root)) {}

TVeyDBTaskInfo::TVeyDBTaskInfo() = default;
TVeyDBTaskInfo::~TVeyDBTaskInfo() = default;

// The lookup runs under the lock and at most once successfully. bound_ is set after it, so a null
// answer is remembered and not asked for again, whereas an exception leaves bound_ false and the
// next call tries again.
void TVeyDBTaskInfo::GetRoot(IPtr<ILannix>& root) {
    std::lock_guard guard(lock_);
    if (!bound_) {
        GetDBTask(root_);
        bound_ = true;
    }
    root = root_;
}

bool TVeyDBTaskInfo::AttachToken(const TJovDBAuthenticateToken& token) {
    IPtr<ILannix> root;
    GetRoot(root);
    if (!root)
        return false;
    // The call gets a copy, so the caller's token stays as it was whatever happens to the
    // argument. An answer of 0 means success.
    TJovDBAuthenticateToken copy = token;
    return root->AttachToken(copy) == 0;
}

namespace {

// Gives null when there is no root or no options object. The callers test for that and fall back
// to a default, in contrast to Posts(), which throws.
IPtr<ILannixOptions> Options(IVeyDBTaskInfo& info) {
    IPtr<ILannix> root;
    info.GetRoot(root);
    IPtr<ILannixOptions> options;
    if (root)
        root->GetOptions(options.put());
    return options;
}

}  // namespace

// Never returns null, which is why the methods below call through the result without a test. The
// interface is fetched anew on each call and not kept in a field.
IPtr<ILannixBlogPost> TVeyDBTaskInfo::Posts() {
    IPtr<ILannix> root;
    GetRoot(root);
    IPtr<ILannixBlogPost> posts;
    if (root)
        root->GetBlogPost(posts.put());
    if (!posts)
        throw Exception(QStringLiteral("No store is open."));
    return posts;
}

int32_t TVeyDBTaskInfo::VerifyPost(const TJovVerifyPostInfo& info) {
    TJovExecResultRec result;
    const int32_t id = Posts()->VerifyPost(info, result);
    // Result 1 is turned into -1 in place of the id; with other Result values the id is passed on
    // as it came. SavePostProperty follows the same convention.
    return result.Result == 1 ? -1 : id;
}

int32_t TVeyDBTaskInfo::SavePostProperty(const TJovPostPropertyInfoRec& post) {
    TJovExecResultRec result;
    int32_t id = 0;
    Posts()->SavePostProperty(kPostPropertySaveStore, post, result, id);
    return result.Result == 1 ? -1 : id;
}

// Standard exceptions do not leave this method: they end up in result as Failed and one error
// text. The caller therefore has to look at result.Failed.
void TVeyDBTaskInfo::SaveBlogListCategories(int32_t blogListID, const TVeyCategoryArray& categories,
                                            TVeyCategorySaveResultRec& result, uint8_t flag) {
    result = {};
    try {
        IPtr<ILannix> root;
        GetRoot(root);
        IPtr<ILannixBlogList> blogs;
        if (root)
            root->GetBlogList(blogs.put());
        // This test stands before the one for a missing store, so saving an empty list succeeds
        // even when no store is open.
        if (categories.isEmpty())
            return;
        if (!blogs)
            throw Exception(QStringLiteral("No store is open."));
        TVeySaveBlogListCategoryRec record;
        record.BlogId = blogListID;
        for (const TVeyCategoryRec& category : categories) {
            TJovBlogCategoryRec stored;
            stored.CategoryId = category.ID;
            stored.Name = category.Name;
            // Text3 carries the parent category's id in the stored record.
            stored.Text3 = category.ParentID;
            stored.BlogId = blogListID;
            record.Categories.append(stored);
        }
        TJovExecResultRec saved;
        blogs->SaveCategories(record, flag, saved);
        // A refused save returns here with its error text, so warnings are passed on just for a
        // save that was not refused.
        if (saved.Result == 1) {
            result.Failed = 1;
            result.Errors = {saved.Error.ErrorMessage};
            return;
        }
        for (const TJovDBWarnRec& warning : saved.Warnings)
            result.Warnings.append(warning.WarningText);
    } catch (const std::exception& e) {
        // Resetting first drops warnings gathered before the exception, so a failed result holds a
        // single error and nothing else.
        result = {};
        result.Failed = 1;
        result.Errors = {ExceptionMessage(e)};
    }
}

namespace {

// The blog as a task needs it; the server's blog id is what its calls name.
void CopyBlog(const TVeyImportPostInfoRec& info, TVeyBlogInfoRec& blog) {
    // The reset means that fields not set below have their defaults, whatever the caller's record
    // held. BlogID is the id in the local store, while Text1 and Text3 both get the server's id.
    blog = {};
    blog.BlogType = info.Account.Kind;
    blog.BlogURL = info.BlogList.URL;
    blog.BlogID = info.BlogList.BlogId;
    blog.Text1 = info.BlogList.ServerBlogId;
    blog.Text2 = info.BlogList.APILink;
    blog.Text3 = info.BlogList.ServerBlogId;
    blog.Account.Kind = info.Account.Kind;
    blog.Account.UserName = info.Account.UserName;
    blog.Account.Password = info.Account.Password;
    blog.Account.AccessToken = info.Account.Token;
    blog.Account.TokenSecret = info.Account.TokenSecret;
}

}  // namespace

void TVeyDBTaskInfo::GetPostBlogInfo(int32_t postID, TVeyBlogInfoRec& blog) {
    TVeyImportPostInfoRec info;
    GetImportPostInfo(postID, info);
    CopyBlog(info, blog);
    // These two lines must follow CopyBlog, which fills both fields. In this record BlogID holds
    // the post's id, not the blog's, unlike the records from GetBlogInfo and
    // GetCommentDownloadInfo.
    blog.BlogURL.clear();
    blog.BlogID = postID;
}

int32_t TVeyDBTaskInfo::GetPostBlogKind(int32_t postID) {
    TVeyImportPostInfoRec info;
    GetImportPostInfo(postID, info);
    return info.Account.Kind;
}

void TVeyDBTaskInfo::GetPublishPostInfo(int32_t articleID, int32_t blogID,
                                        TVeyPublishPostInfoRec& info) {
    // The two lists are emptied so that entries from an earlier use of the record cannot mix with
    // the new ones. The other fields are handed to the store as the caller left them.
    info.PingServerIds.clear();
    info.CategoryIds.clear();
    TJovExecResultRec result;
    Posts()->GetPublishPostInfo(articleID, blogID, info, result);
}

void TVeyDBTaskInfo::GetImportPostInfo(int32_t postID, TVeyImportPostInfoRec& info) {
    TJovExecResultRec result;
    Posts()->GetImportPostInfo(postID, info, result);
}

void TVeyDBTaskInfo::GetImportPostInfoByText(const QString& postKey, TVeyImportPostInfoRec& info) {
    Posts()->GetImportPostInfoByText(postKey, info);
}

void TVeyDBTaskInfo::GetArticlePostList(int32_t articleID, TKibDBPostInfoArray& posts) {
    posts.clear();
    TJovArticlePostArray stored;
    TJovExecResultRec result;
    // The second argument asks for the published posts. The article id is not read back from the
    // stored rows but taken from the parameter.
    Posts()->GetArticlePosts(articleID, kArticlePostsPublished, stored, result);
    for (const TJovArticlePostRec& post : stored) {
        TKibDBPostInfoRec entry;
        entry.BlogID = post.BlogId;
        entry.ArticleID = articleID;
        entry.PostID = post.PostId;
        entry.PostKey = post.PostKey;
        entry.Kind = post.Kind;
        posts.append(entry);
    }
}

void TVeyDBTaskInfo::UpdatePostRecord(int32_t articleID, int32_t blogID, int16_t status) {
    TJovExecResultRec result;
    Posts()->UpdatePostRecord(articleID, blogID, status, result);
}

void TVeyDBTaskInfo::SaveNewPostResult(const TJovPostResultRec& post) {
    TJovExecResultRec result;
    Posts()->SaveNewPostResult(post, result);
}

void TVeyDBTaskInfo::SaveEditPostResult(const TJovPostResultRec& post) {
    TJovExecResultRec result;
    Posts()->SaveEditPostResult(post, result);
}

// The key is the SHA-1 of the comment's id, or of text3 when the id is empty. Both comment saving
// methods build their keys here, so a comment with the same id gets the same key on either path.
// Changing the input text would stop new keys from matching those already stored.
QString TVeyDBTaskInfo::IncomingCommentKey(TVeySystemInfo& systemInfo, const QString& id,
                                           const QString& text3) {
    QString key;
    systemInfo.GetTextSHA1(id.isEmpty() ? text3 : id, key);
    return key;
}

bool TVeyDBTaskInfo::IsPublishExportModeSet() {
    const IPtr<ILannixOptions> options = Options(*this);
    // Without an options object the mode counts as not set.
    return options && options->GetPublishExportMode() == 1;
}

void TVeyDBTaskInfo::GetPublishOptions(TVeyPublishOptionsRec& options) {
    options = {};
    if (const IPtr<ILannixOptions> lannixOptions = Options(*this))
        lannixOptions->GetPublishOptions(options);
}

void TVeyDBTaskInfo::GetEnabledTagProviders(QList<int32_t>& ids) {
    ids.clear();
    const IPtr<ILannixOptions> options = Options(*this);
    if (options && options->HasTagProviders())
        options->GetTagProviderIds(ids);
}

// The values count only if the store sets found. Without options found stays false, and whatever
// the list held, from the caller or from the call, is cleared.
void TVeyDBTaskInfo::GetOptionIntegers(QList<int32_t>& values) {
    bool found = false;
    if (const IPtr<ILannixOptions> options = Options(*this))
        options->GetOptionIntegers(values, found);
    if (!found)
        values.clear();
}

void TVeyDBTaskInfo::GetCommentDownloadInfo(int32_t articleID,
                                            TVeyCommentDownloadInfoArray& posts) {
    posts.clear();
    QList<TVeyImportPostInfoRec> published;
    TJovExecResultRec result;
    Posts()->GetCommentDownloadInfo(articleID, published, result);
    for (const TVeyImportPostInfoRec& post : published) {
        TVeyCommentDownloadInfoRec entry;
        CopyBlog(post, entry.Blog);
        entry.PostID = post.PostId;
        entry.PostKey = post.PostKey;
        posts.append(entry);
    }
}

// Created on first use, under the same lock that guards the root. The lock is released on return,
// and callers use the reference without it.
TVeySystemInfo& TVeyDBTaskInfo::SystemInfo() {
    std::lock_guard guard(lock_);
    if (!systemInfo_)
        systemInfo_ = std::make_unique<TVeySystemInfo>();
    return *systemInfo_;
}

int32_t TVeyDBTaskInfo::SaveIncomingComments(const TVeyTaskGetCommentsCompleteRec& result) {
    // A failed download writes nothing, so its time is not recorded as a check of the post.
    if (!result.Header.Status.Success)
        return 0;
    TVeyPostIncomingCommentRec info;
    info.PostId = result.PostID;
    info.CheckTime = result.DownloadTime;
    // A successful download that found nothing still goes to the store, with its check time and an
    // empty comment list.
    if (result.Found) {
        TVeySystemInfo& systemInfo = SystemInfo();
        for (const TKibCommentInfoRec& comment : result.Comments) {
            TVeyIncomingCommentItemRec incoming;
            incoming.CommentId = comment.ID;
            incoming.Key = IncomingCommentKey(systemInfo, comment.ID, comment.Text3);
            incoming.Title = comment.Text1;
            incoming.Content = comment.Text2;
            incoming.Permalink = comment.Text3;
            incoming.Author = comment.Text4;
            incoming.Date = comment.Date;
            info.Comments.append(incoming);
        }
    }
    int32_t count = 0;
    TJovExecResultRec saved;
    Posts()->SaveIncomingComments(info, count, saved);
    // A refused save throws, so a returned 0 means either a failed download or a save that counted
    // no comments.
    if (saved.Result == 1)
        throw Exception(saved.Error.ErrorMessage);
    return count;
}

namespace {

// Both a refusal by the store and an exception are reported with this code. The status tells them
// apart by its third field: empty for a refusal, the exception's class name otherwise.
constexpr uint8_t kErrorStore = 114;

}  // namespace

bool TVeyDBTaskInfo::SaveBlogPostComment(uint8_t, int32_t blogID, const TKibCommentInfoRec& comment,
                                         uint8_t& result, int32_t& commentID,
                                         TVeyExecutionStatusRec& status) {
    // The outputs are set before anything can throw, so after an early exception the caller reads
    // "not saved" and id 0 rather than old values.
    status = {true, 0, {}, {}};
    result = kCommentNotSaved;
    commentID = 0;
    try {
        TVeySystemInfo& systemInfo = SystemInfo();
        TVeyBlogPostCommentRec record;
        record.BlogId = blogID;
        record.PostKey = comment.Text5;
        record.ParentId = comment.Text7;
        // An empty parent id or "0" means the comment has no parent, so no parent key is made. For
        // a reply to comment "17" the key is made from "17" alone, which equals the key that
        // comment 17 got from its own id.
        if (!comment.Text7.isEmpty() && comment.Text7 != QStringLiteral("0"))
            record.ParentKey = IncomingCommentKey(systemInfo, comment.Text7, {});
        record.Comment.CommentId = comment.ID;
        // Nothing to know it again by: not stored.
        if (!comment.ID.isEmpty() || !comment.Text3.isEmpty())
            record.Comment.Key = IncomingCommentKey(systemInfo, comment.ID, comment.Text3);
        record.Comment.Title = comment.Text1;
        record.Comment.Content = comment.Text2;
        record.Comment.Permalink = comment.Text3;
        record.Comment.Author = comment.Text4;
        record.Comment.Date = comment.Date;
        record.Status = comment.Status;
        record.UserId = comment.Text6;
        record.AuthorURL = comment.Text8;
        record.AuthorEmail = comment.Text9;
        record.AuthorIP = comment.Text10;
        TJovExecResultRec saved;
        Posts()->SaveBlogPostComment(record, result, commentID, saved);
        // Any value but 0 is a failure here, a wider test than the comparison with 1 in
        // SaveIncomingComments.
        if (saved.Result != 0) {
            status = {false, kErrorStore, {}, saved.Error.ErrorMessage};
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        status = {false, kErrorStore, ExceptionClassName(e), ExceptionMessage(e)};
        return false;
    }
}

void TVeyDBTaskInfo::SaveLastSyncInfo(int32_t blogID, const TKibLastSyncInfoRec& info) {
    TJovExecResultRec saved;
    Posts()->SaveLastSyncInfo(blogID, info, saved);
    // Any value but 0 throws; GetSyncInfo does the same, so its caller should not use info after
    // an exception.
    if (saved.Result != 0)
        throw Exception(saved.Error.ErrorMessage);
}

void TVeyDBTaskInfo::GetSyncInfo(int32_t blogID, TKibLastSyncInfoRec& info) {
    TJovExecResultRec read;
    Posts()->GetSyncInfo(blogID, info, read);
    if (read.Result != 0)
        throw Exception(read.Error.ErrorMessage);
}

// Gives the rule's waiting time in days, the unit of TDateTime differences. Units 0 to 6 are
// seconds, minutes, hours, days, weeks, months of 30 days and years of 365 days. For example,
// 90061 seconds become 1 day, 1 hour, 1 minute and 1 second, giving 1 + 3661 / 86400, about
// 1.0424.
TDateTime TVeyDBTaskInfo::RuleSpan(const TVeyCommentDownloadRuleRec& rule) {
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    switch (rule.Unit) {
        case 0:
            seconds = rule.Count;
            break;
        case 1:
            minutes = rule.Count;
            break;
        case 2:
            hours = rule.Count;
            break;
        case 3:
            days = rule.Count;
            break;
        case 4:
            // Count is widened before the multiplication, so the product is computed in 64 bits.
            days = int64_t{rule.Count} * 7;
            break;
        case 5:
            days = int64_t{rule.Count} * 30;
            break;
        case 6:
            days = int64_t{rule.Count} * 365;
            break;
        default:
            // An unknown unit gives no waiting time: in DuePosts such a rule takes each post
            // within its age range that was last checked before now.
            return 0;
    }
    // The carry has to run from the smallest unit up, since each step may add to the next one.
    minutes += seconds / 60;
    seconds %= 60;
    hours += minutes / 60;
    minutes %= 60;
    days += hours / 24;
    hours %= 24;
    // The divisor is a floating-point number; an integer one would cut the part of a day down to
    // 0.
    return static_cast<double>(days) + (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

// A post is due when some rule covers its age and its last check lies further back than that
// rule's span. With bounds 0 and 7 and a span of 6 hours (0.25), a post 2 days old is due if
// checked 8 hours ago (0.33), but not if checked exactly 6 hours ago. The bounds are exclusive
// too. Ids are appended; the caller empties the list.
void TVeyDBTaskInfo::DuePosts(const TVeyCommentDownloadRuleArray& rules,
                              const TVeyCommentDownloadPostArray& posts, TDateTime now,
                              QList<int32_t>& ids) {
    for (const TVeyCommentDownloadPostRec& post : posts) {
        const TDateTime age = now - post.Published;
        const TDateTime quiet = now - post.LastChecked;
        for (const TVeyCommentDownloadRuleRec& rule : rules) {
            if (rule.LowerDays < age && age < rule.UpperDays && quiet > RuleSpan(rule)) {
                ids.append(post.PostID);
                // One matching rule is enough; going on would list the post again for each further
                // match.
                break;
            }
        }
    }
}

bool TVeyDBTaskInfo::FindImportedPost(int32_t blogID, const QString& postKey,
                                      TVeyImportPostInfoRec& info) {
    info = {};
    if (postKey.isEmpty())
        return false;
    // The search runs into a local record, so info stays empty when the answer is false. The
    // lookup is by key alone, hence the test that the post belongs to the asked blog.
    TVeyImportPostInfoRec found;
    Posts()->GetImportPostInfoByText(postKey, found);
    if (found.PostId == 0 || found.BlogList.BlogId != blogID)
        return false;
    info = found;
    return true;
}

// The caller's post is changed: its categories are taken out. Store failures and standard
// exceptions from the save are reported in status, not thrown.
void TVeyDBTaskInfo::SaveImportedArticle(const TVeyArticleInfoRec& article,
                                         TJovPostPropertyInfoRec& post, const QByteArray& stream,
                                         const QString& text,
                                         const TJovArticleImageInfoArray& pictures, uint8_t draft,
                                         uint8_t editorKind, uint8_t reserved,
                                         TJovSaveImportArticleReturnRec& answer,
                                         TVeyExecutionStatusRec& status) {
    answer = {};
    status = {true, 0, {}, {}};
    TJovSaveImportedArticleRec record;
    record.Imported = 1;
    record.RecordKind = article.RecordKind;
    // An article id of 0 marks an article the store does not have yet.
    record.IsNew = article.ArticleID == 0;
    record.ArticleId = article.ArticleID;
    record.ReservedText = article.Text2;
    record.Title = article.Title;
    record.Excerpt = article.Excerpt;
    record.AllowComments = article.AllowComments;
    record.AllowPings = article.AllowPings;
    record.CreationDate = article.CreationDate;
    // The categories move into the record before post is copied into it, so they are held once,
    // beside the post and not inside it. The clear makes the list certainly empty, which a move
    // alone need not do.
    record.Categories = std::move(post.Categories);
    post.Categories.clear();
    record.Post = post;
    if (!IsNoDateTime(post.PostDateTime)) {
        // The date is split into whole days and the rest: 45000.75 gives day 45000 and fraction
        // 0.75. A post without a date skips this and leaves both fields at their defaults.
        const double day = std::floor(post.PostDateTime);
        record.PostDay = static_cast<int32_t>(day);
        record.PostDayFraction = post.PostDateTime - day;
    }
    record.PlainText = text;
    record.Content = stream;
    record.Pictures = pictures;
    // Kinds other than 0, 1 and 50 are stored as 51; a 7, for instance, becomes 51.
    record.EditorKind =
        editorKind == 0 || editorKind == 1 || editorKind == 50 ? editorKind : uint8_t{51};
    record.Draft = draft;
    record.Reserved = reserved;
    // Tags are handed over by name alone; the other fields of each entry keep their defaults.
    for (const QString& tag : article.TagNames) {
        TVeyTagInfoRec entry;
        entry.Name = tag;
        record.Tags.append(entry);
    }
    TJovExecResultRec result;
    try {
        IPtr<ILannix> root;
        GetRoot(root);
        IPtr<ILannixArticle> articles;
        if (root)
            root->GetArticle(articles.put());
        if (!articles)
            throw Exception(QStringLiteral("No store is open."));
        articles->SaveImportedArticleEx(record, answer, result);
    } catch (const std::exception& e) {
        // The exception may come after the answer was partly filled, so the picture list is
        // emptied here as well.
        answer.Photos.clear();
        status = {false, kErrorStore, ExceptionClassName(e), ExceptionMessage(e)};
        return;
    }
    // Pictures stay in the answer for this one code, which says that their ids changed. The test
    // is separate from the one on Result below, so a caller can take a non-empty list as the sign
    // to update its ids.
    if (result.Error.ErrorCode != kJovImportPictureIdsChanged)
        answer.Photos.clear();
    if (result.Result != 0)
        status = {false, kErrorStore, {}, result.Error.ErrorMessage};
}

bool TVeyDBTaskInfo::GetBlogInfo(int32_t blogID, TVeyBlogInfoRec& blog) {
    TVeyImportPostInfoRec info;
    GetImportPostInfoEx(blogID, info);
    // The record must name the blog that was asked for, otherwise it was not found. The test for 0
    // is needed because an unfilled id of 0 would match a request for blog 0. On false, blog is
    // left untouched.
    if (info.BlogList.BlogId != blogID || blogID == 0)
        return false;
    CopyBlog(info, blog);
    return true;
}

void TVeyDBTaskInfo::GetImportPostInfoEx(int32_t blogID, TVeyImportPostInfoRec& info) {
    TJovExecResultRec result;
    Posts()->GetImportPostInfoEx(blogID, info, result);
}

// Without a store or a network task object the text is just empty; nothing is thrown for that.
void TVeyDBTaskInfo::GetNetworkTaskText(QString& text) {
    text.clear();
    IPtr<ILannix> root;
    GetRoot(root);
    IPtr<ILannixDBInfo> jobs;
    if (root)
        root->GetNetworkTask(jobs.put());
    if (jobs)
        jobs->GetJobsText(text);
}

// Post status of a record made here: waiting to be published.
constexpr int16_t kPostStatusWaiting = 60;

// Takes two blog ids with different roles: blogID selects the publish settings that are read,
// postListID is the blog the new record is written for.
void TVeyDBTaskInfo::SavePostPropertyOfBlog(int32_t blogID, int32_t postListID, int32_t articleID) {
    const IPtr<ILannixBlogPost> posts = Posts();
    TVeyPublishPostInfoRec publish;
    TJovExecResultRec read;
    posts->GetPublishPostInfo(articleID, blogID, publish, read);
    TJovPostPropertyInfoRec post;
    post.ArticleId = articleID;
    post.BlogId = postListID;
    post.PostPropertyId = 0;
    post.PublishFlag = true;
    post.PingFlag = publish.AllowPing != 0;
    // When the current date is to be used, the record gets no date at all instead of the time of
    // this call.
    post.PostDateTime = publish.UseCurrentDate != 0 ? NoDateTime : publish.PostDate;
    post.PostStatus = kPostStatusWaiting;
    TJovExecResultRec saved;
    int32_t id = 0;
    posts->SavePostProperty(kPostPropertySaveStore, post, saved, id);
}

// The ids are reset first, so without a store the caller gets an empty record and no exception.
void TVeyDBTaskInfo::GetPhotoIds(const QString& key, TJovPhotoIdsRec& ids) {
    ids = {};
    IPtr<ILannix> root;
    GetRoot(root);
    IPtr<IVeyDBTaskPhoto> photos;
    if (root)
        root->GetPhoto(photos.put());
    if (photos)
        photos->GetPhotoIds(key, ids);
}

void TVeyDBTaskInfo::GetCommentDownloadRules(TVeyCommentDownloadRuleArray& rules) {
    rules.clear();
    TJovExecResultRec result;
    Posts()->GetCommentDownloadRules(rules, result);
}

void TVeyDBTaskInfo::GetPostsForCommentDownload(TVeyCommentDownloadPostArray& posts) {
    posts.clear();
    TJovExecResultRec result;
    Posts()->GetPostsForCommentDownload(posts, result);
}

void TVeyDBTaskInfo::GetPostsDueForCommentDownload(QList<int32_t>& ids) {
    ids.clear();
    // Both reads use the same interface object. Without rules DuePosts finds nothing, so the list
    // stays empty.
    const IPtr<ILannixBlogPost> store = Posts();
    TVeyCommentDownloadRuleArray rules;
    TJovExecResultRec readRules;
    store->GetCommentDownloadRules(rules, readRules);
    TVeyCommentDownloadPostArray posts;
    TJovExecResultRec readPosts;
    store->GetPostsForCommentDownload(posts, readPosts);
    if (posts.isEmpty() || readPosts.Result == 1)
        return;
    DuePosts(rules, posts, DateTimeFromQDateTime(QDateTime::currentDateTime()), ids);
}

namespace {

// Like Posts(), throws instead of returning null, so the callers below use the result directly.
IPtr<ILannixBlogAccount> Accounts(IVeyDBTaskInfo& info) {
    IPtr<ILannix> root;
    info.GetRoot(root);
    IPtr<ILannixBlogAccount> accounts;
    if (root)
        root->GetBlogAccount(accounts.put());
    if (!accounts)
        throw Exception(QStringLiteral("No store is open."));
    return accounts;
}

}  // namespace

// False means that the store answered with a Result other than 0; a missing store throws instead.
// The other Call methods below keep to the same rule.
bool TVeyDBTaskInfo::CallBlogAccountA(int32_t accountID, int32_t hostID) {
    TJovExecResultRec result;
    Accounts(*this)->OperationA(accountID, hostID, result);
    return result.Result == 0;
}

bool TVeyDBTaskInfo::CallBlogAccountB(int32_t accountID, int32_t newMedia) {
    TJovExecResultRec result;
    Accounts(*this)->OperationB(accountID, newMedia, result);
    return result.Result == 0;
}

bool TVeyDBTaskInfo::CallBlogAccountC(int32_t blogID, int32_t accountID) {
    TJovExecResultRec result;
    Accounts(*this)->OperationC(blogID, accountID, result);
    return result.Result == 0;
}

bool TVeyDBTaskInfo::CallBlogPostOperation(int32_t postID, int32_t status) {
    TJovExecResultRec result;
    Posts()->OperationD(postID, status, result);
    return result.Result == 0;
}

bool TVeyDBTaskInfo::CallMicroBlogAccount(int32_t accountID, int32_t category) {
    IPtr<ILannix> root;
    GetRoot(root);
    IPtr<ILannixMicroBlogAccount> accounts;
    if (root)
        root->GetMicroBlogAccount(accounts.put());
    if (!accounts)
        throw Exception(QStringLiteral("No store is open."));
    TJovExecResultRec result;
    // The second argument and the last are fixed at 0 and null; the caller chooses just the
    // account and the category.
    accounts->OperationA(accountID, 0, result, category, nullptr);
    return result.Result == 0;
}

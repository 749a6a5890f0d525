/*
 * Splits each network request into pieces of work and keeps a register of those in flight, so that
 * work already running is not queued twice. The Prepare methods build an entry per piece and pass
 * it to Register, and only accepted pieces reach the output record. An output that gains no piece
 * keeps its header untouched, which leaves nothing to send. A piece stays registered, and blocks
 * its equals, until Unregister removes it by its sub-task id. The lock guards the list for one
 * call at a time, not for a whole request.
 */
#include "VeyNetTask.h"

#include "Exception.h"
#include "OskelleLog.h"
#include "VeyBlogSystemInfo.h"

namespace {

constexpr int16_t VeyJobTypeDeletePost = 102;
constexpr int16_t VeyJobTypeDeletePage = 105;

}  // namespace

TVeyNetTask::TVeyNetTask(TVeySystemInfo& systemInfo, TSupportsPart supportsPart)
    : systemInfo_(systemInfo), supportsPart_(std::move(supportsPart)) {}

TVeyNetTask::~TVeyNetTask() {
    TCriticalSectionLocker guard(lock_);
    entries_.clear();
}

// The search and the insertion share one lock, so two threads asking for the same piece cannot
// both add it. On a duplicate the caller's entry is overwritten with the registered one, including
// its SubTaskID, which PrepareDeleteWithNewIds passes on.
bool TVeyNetTask::Register(TEntry& entry) {
    TCriticalSectionLocker guard(lock_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        // RequestTaskID and SubTaskID take no part in the match, so the same work from another
        // request still counts as in flight. Publishing article 7 to blog list 3 under task 10
        // blocks the same pair under task 11. Fields a kind does not use stay 0 on both sides and
        // compare equal.
        if (it->Kind == entry.Kind && it->PostID == entry.PostID &&
            it->BlogListID == entry.BlogListID && it->ArticleID == entry.ArticleID &&
            it->AccountID == entry.AccountID) {
            entry = *it;
            return false;
        }
    }
    // Publish and delete pieces arrive with the id their caller chose, and it must survive here.
    // The other kinds come in with 0 and get their id only once they are known to be new.
    if (entry.Kind != VeyNetPiecePublish && entry.Kind != VeyNetPieceDelete)
        entry.SubTaskID = systemInfo_.NewTaskID();
    entries_.push_back(entry);
    return true;
}

// Without a callback no part is supported. Exceptions end here, so one blog whose host lookup
// fails loses its optional parts while the rest of the import goes on.
bool TVeyNetTask::Supports(int32_t blogListID, uint8_t part) {
    if (!supportsPart_)
        return false;
    try {
        return supportsPart_(blogListID, part);
    } catch (...) {
        // A host that cannot be looked up supports nothing.
        qCDebug(lcOskelle, "The host of blog list %d was not found: %s", blogListID,
                qPrintable(CurrentExceptionText()));
        return false;
    }
}

void TVeyNetTask::PrepareGetBlogLists(const TVeyGetBlogListsRec& request,
                                      TVeyNetGetBlogListsRec& output) {
    TEntry entry{request.Header.TaskID, 0, VeyNetPieceBlogLists};
    entry.AccountID = request.Blog.Account.Kind;
    if (!Register(entry)) {
        // The -1 tells the caller that this list is already being fetched; the other output fields
        // are left as they were.
        output.SubTaskID = -1;
        return;
    }
    output.Header = request.Header;
    output.Blog = request.Blog;
    output.BlogURL = request.BlogURL;
    output.SubTaskID = entry.SubTaskID;
}

void TVeyNetTask::PreparePublish(const TVeyPublishPostRec& request, TVeyNetPublishPostRec& output) {
    for (const TVeyPublishPostTaskRec& article : request.Tasks) {
        for (const TKibPostBlogListInfoRec& target : article.Blogs) {
            TEntry entry{request.Header.TaskID, target.JobID, VeyNetPiecePublish};
            entry.ArticleID = article.ArticleID;
            entry.BlogListID = target.BlogID;
            // A target that is already being published is dropped alone; the article's other blogs
            // still go out.
            if (!Register(entry))
                continue;
            // The article's group is opened only when its first blog is accepted. Article 7 with
            // blogs 3 and 4 gives one group of two, while an article whose blogs are all in flight
            // gives no group.
            if (output.Posts.isEmpty() || output.Posts.last().ArticleID != article.ArticleID)
                output.Posts.append({article.ArticleID, article.EditorKind, {}});
            output.Posts.last().Blogs.append(target);
        }
    }
    if (output.Posts.isEmpty())
        return;
    output.Header = request.Header;
    // A group is never appended without a blog, so both first() calls are valid once Posts is not
    // empty.
    output.Header.ReferenceID = output.Posts.first().Blogs.first().JobID;
}

void TVeyNetTask::PrepareDelete(const TVeyDeletePostRec& request, TVeyNetDeletePostRec& output) {
    for (const TKibDBPostInfoRec& post : request.Posts) {
        TEntry entry{request.Header.TaskID, post.JobID, VeyNetPieceDelete};
        entry.PostID = post.PostID;
        if (Register(entry))
            output.Posts.append({post, entry.SubTaskID});
    }
    if (!output.Posts.isEmpty())
        output.Header = request.Header;
}

// Unlike PrepareDelete, this ignores the posts' own job ids and draws a new one for each. Every
// requested post gets an element in tasks, but only the newly registered ones go to output.
void TVeyNetTask::PrepareDeleteWithNewIds(const TVeyDeletePostRec& request,
                                          TVeyDeletePostTaskArray& tasks,
                                          TVeyNetDeletePostRec& output) {
    for (const TKibDBPostInfoRec& post : request.Posts) {
        // The id is drawn before the duplicate check, so a post already being deleted uses one up
        // without effect.
        TEntry entry{request.Header.TaskID, systemInfo_.NewTaskID(), VeyNetPieceDelete};
        entry.PostID = post.PostID;
        TKibDBPostInfoRec element = post;
        if (Register(entry)) {
            element.JobID = entry.SubTaskID;
            if (element.Kind == 0)
                element.JobType = VeyJobTypeDeletePost;
            else if (element.Kind == 1)
                element.JobType = VeyJobTypeDeletePage;
            output.Posts.append({element, entry.SubTaskID});
        }
        // For a duplicate, entry now holds the piece in flight, so the task refers to the running
        // deletion's id while element keeps the post's own job id and type.
        tasks.append({entry.SubTaskID, element});
    }
    if (!output.Posts.isEmpty())
        output.Header = request.Header;
}

void TVeyNetTask::PrepareImport(const TVeyImportPostRec& request, TVeyNetImportPostRec& output) {
    auto add = [&](const TVeyMigrateBlogListRec& blog, uint8_t kind, uint8_t part) {
        TEntry entry{request.Header.TaskID, 0, kind};
        entry.BlogListID = blog.BlogID;
        if (Register(entry))
            output.Blogs.append({blog.BlogID, blog.SecondID, entry.SubTaskID, part});
    };
    for (const TVeyMigrateBlogListRec& blog : request.Blogs) {
        // A limit of -1 leaves that part out; 0 does not. Posts are taken as supported by every
        // host, whereas pages and comments are asked for first. One blog can therefore give up to
        // three pieces, each with its own sub-task id.
        if (request.PostLimit != -1)
            add(blog, VeyNetPieceImportPosts, VeyImportPartPosts);
        if (request.PageLimit != -1 && Supports(blog.BlogID, VeyImportPartPages))
            add(blog, VeyNetPieceImportPages, VeyImportPartPages);
        if (request.CommentLimit != -1 && Supports(blog.BlogID, VeyImportPartComments))
            add(blog, VeyNetPieceImportComments, VeyImportPartComments);
    }
    if (output.Blogs.isEmpty())
        return;
    output.Header = request.Header;
    output.Option1 = request.Option1;
    output.Option2 = request.Option2;
    output.RePublish = request.RePublish;
    output.Option4 = request.Option4;
    output.Option5 = request.Option5;
    output.Option6 = request.Option6;
    output.Option7 = request.Option7;
    output.PostLimit = request.PostLimit;
    output.PageLimit = request.PageLimit;
    output.CommentLimit = request.CommentLimit;
}

void TVeyNetTask::PrepareGetPost(const TVeyGetPostRec& request, TVeyNetGetPostRec& output) {
    for (int i = 0; i < request.PostIDs.size(); ++i) {
        TEntry entry{request.Header.TaskID, 0, VeyNetPieceGetPost};
        entry.PostID = request.PostIDs[i];
        if (!Register(entry))
            continue;
        output.Posts.append({entry.PostID, entry.SubTaskID});
        // Appended together with Posts, so both lists keep matching indexes after duplicates are
        // skipped. A key list shorter than the id list gives an empty key.
        output.PostKeys.append(request.PostKeys.value(i));
    }
    if (output.Posts.isEmpty())
        return;
    output.Header = request.Header;
    output.Option1 = request.Option1;
    output.Option2 = request.Option2;
    output.Option3 = request.Option3;
    output.Option4 = request.Option4;
}

bool TVeyNetTask::Unregister(int32_t subTaskID) {
    TCriticalSectionLocker guard(lock_);
    // The signed index lets the loop end at -1, which is also where an empty list starts. One
    // entry at most is removed, the newest with this id.
    for (auto i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
        if (entries_[i].SubTaskID == subTaskID) {
            entries_.erase(entries_.begin() + i);
            return true;
        }
    }
    return false;
}

// Gives the job id that the publish request supplied. When nothing matches, subTaskID keeps the
// caller's value.
bool TVeyNetTask::FindPublish(int32_t articleID, int32_t blogListID, int32_t& subTaskID) {
    TCriticalSectionLocker guard(lock_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->Kind == VeyNetPiecePublish && it->ArticleID == articleID &&
            it->BlogListID == blogListID) {
            subTaskID = it->SubTaskID;
            return true;
        }
    }
    return false;
}

int TVeyNetTask::Count() {
    TCriticalSectionLocker guard(lock_);
    return static_cast<int>(entries_.size());
}

// Deleting a published post from its blog, and the deletion's outcome.

#include "KibDataBloggingDB.h"
#include "KibDataTavrickDB.h"
#include "KibRoTaskManager_p.h"
#include "KibRoTaskPublishComplete.h"
#include "LannixBlogPostIntf.h"

namespace {

// Both places are filled by one two-argument arg() call, so a "%1" inside the error's own text is
// left as it stands.
const QString kCalledFrom = QStringLiteral("Called from: %1\r\nError Details: %2");

// The program's own Exception gives its QString unchanged; other exceptions have only what(), read
// here as UTF-8.
QString MessageOf(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->Message();
    return QString::fromUtf8(e.what());
}

// Empty when there is no root object, so callers test the result before using it.
IPtr<ILannixBlogPost> BlogPosts() {
    IPtr<ILannixBlogPost> posts;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogPost(posts.put());
    return posts;
}

}  // namespace

// The post's record, its ids and the blog library are checked first, then the job is listed, then
// the request is sent. Failures up to that point are thrown; the blog's own answer is settled
// later in DoDeletePostComplete.
void TdmRoTaskManager::DeletePosts(int32_t ArticleId, int32_t BlogId) {
    const IPtr<ILannixBlogPost> posts = BlogPosts();
    if (!posts)
        throw EKibNotAvailable(QStringLiteral("DeletePost: no store is open"));
    TVeyPublishPostInfoRec post;
    TJovExecResultRec result;
    posts->GetPublishPostInfo(ArticleId, BlogId, post, result);
    // Without the post's record there is nothing the blog could delete.
    if (result.Result != 0)
        throw Exception(kCalledFrom.arg(QStringLiteral("DeletePost"), result.Error.ErrorMessage));
    if (post.PostId == 0 || post.PostKey.isEmpty())
        throw Exception(QStringLiteral("DeletePost: the article %1 has no post on the blog %2.")
                            .arg(ArticleId)
                            .arg(BlogId));
    // Tested before the job is listed, so a missing library leaves no job in progress that nothing
    // would finish.
    if (!state_->BlogManager)
        throw EKibNotAvailable(QStringLiteral("DeletePost: the blog library is not available"));

    TKibRoTaskTaskInfoRec job;
    job.TaskType = kKibJobDelete;
    job.ReferenceID = post.PostId;
    job.SourceID = ArticleId;
    job.TargetID = BlogId;
    job.TargetName = NodeName(BlogId);
    // Only this database tells the post's kind and description. Without it the job stays a plain
    // delete with an empty description.
    if (TdmBloggingDB* blogging = dmBloggingDB()) {
        int32_t article = 0, blog = 0;
        QString key;
        uint8_t kind = 0;
        blogging->GetPostInfo(post.PostId, article, blog, key, job.Description, kind);
        if (kind == 1)
            job.TaskType = kKibJobDeleteKind2;
    }
    job.SubSystemTaskId = state_->SystemService ? state_->SystemService->CreateUniqueID() : 0;
    job.StartTime = NoDateTime;
    job.Status = kKibJobInProgress;
    job.SpecializeData = new TKibRoTaskDeleteBlogPostDataInfo();
    try {
        // The job must be in the list before the request goes out, because the completion handler
        // looks it up there. If it cannot be added, nothing is sent.
        taskList_->AddTask(job);
    } catch (const std::exception& e) {
        throw Exception(kCalledFrom.arg(QStringLiteral("DeletePost"), MessageOf(e)));
    }
    TVeyDeletePostRec request;
    TKibDBPostInfoRec entry;
    entry.ArticleID = ArticleId;
    entry.BlogID = BlogId;
    entry.PostID = post.PostId;
    entry.PostKey = post.PostKey;
    // DoDeletePostComplete turns Kind back into a job type by the same rule: kind 1 gives
    // kKibJobDeleteKind2 here, is sent as 1, and is searched for as kKibJobDeleteKind2 again.
    entry.Kind = job.TaskType == kKibJobDeleteKind2 ? 1 : 0;
    entry.JobID = job.SubSystemTaskId;
    entry.JobType = static_cast<int16_t>(job.TaskType);
    request.Posts.append(entry);
    (void)state_->BlogManager->DeletePost(request);
}

// The message parameter is the address of the completion record, which is read in place and so
// must stay valid until this returns.
void TdmRoTaskManager::DoDeletePostComplete(LPARAM record) {
    const auto& c = *reinterpret_cast<const TVeyTaskDeletePostCompleteRec*>(record);
    TKibRoTaskTaskInfoRec job;
    try {
        // Without this test a kind of 2 would be looked up as a plain delete. The throw is caught
        // just below, so its text comes out as "Called from: DoDeletePostComplete" followed by
        // "Error Details: Unknown Post Type found: 2".
        if (c.Post.Kind > 1)
            throw Exception(QStringLiteral("Unknown Post Type found: %1").arg(c.Post.Kind));
        const uint16_t type = c.Post.Kind == 1 ? kKibJobDeleteKind2 : kKibJobDelete;
        // The posts of one request share its task id; each post's job comes
        // back as the reference.
        (void)taskList_->FindTaskByTaskId(c.Header.ReferenceID, type, job);
    } catch (const std::exception& e) {
        throw Exception(kCalledFrom.arg(QStringLiteral("DoDeletePostComplete"), MessageOf(e)));
    }
    const QString blogName = NodeName(c.Post.BlogID);
    // Captures the job by reference, so it stores whatever Status was set just before the call.
    // The step name tells which of the three calls failed; a throw here also skips the alert that
    // follows.
    auto update = [&](const char* step) {
        try {
            (void)taskList_->UpdateTaskStatus(job);
        } catch (const std::exception& e) {
            throw Exception(kCalledFrom.arg(QString::fromLatin1(step), MessageOf(e)));
        }
    };
    if (c.Header.Status.Success) {
        job.Status = kKibJobSuccess;
        if (TdmBloggingDB* blogging = dmBloggingDB()) {
            blogging->ClearPostId(c.Post.PostID);
        } else if (const IPtr<ILannixBlogPost> posts = BlogPosts()) {
            TJovExecResultRec result;
            posts->ClearPostKey(c.Post.PostID, result);
            // The post is already gone from the blog, so failing to clear the local key is only
            // logged and the job still counts as a success.
            if (result.Result != 0)
                qCWarning(lcTasks, "Post %d keeps its server id: %s", c.Post.PostID,
                          qUtf8Printable(result.Error.ErrorMessage));
        }
        update("DoDeletePostComplete(1.UpdateTaskStatus)");
        // The blog's post list shows it no more.
        if (const HWND main = MainMessageWindow ? MainMessageWindow() : 0)
            (void)PostMessage(main, WM_KIB_MAIN_REFRESH_MY_ARTICLES, 0, 0);
        AlertTaskSucceeded(2, c.Post.ArticleID, QString(), blogName, c.Post.BlogID,
                           job.Description);
        return;
    }
    TKibErrorInfoRec error;
    // No library is named, so the code is read with the blog manager's meanings.
    CreateTaskError(c.Header.Status)->GetErrorInfo(error);
    if (TKibRoTaskSpecializeDataInfo* data = job.SpecializeData) {
        data->ErrorType = error.ErrorType;
        data->ErrorKnown = error.IsKnown;
        data->BriefMessage = error.Message;
        data->DetailedMessage = error.Details;
    }
    // An abort differs from a failure only in the stored status; both go on to the same alert.
    if (c.Header.Status.ErrorCode == VeyErrorCodeAborted) {
        job.Status = kKibJobAborted;
        update("DoDeletePostComplete(2.UpdateTaskStatus)");
    } else {
        job.Status = kKibJobFail;
        update("DoDeletePostComplete(3.UpdateTaskStatus)");
    }
    AlertTaskFailed(2, c.Post.ArticleID, error, QString(), blogName, c.Post.BlogID,
                    job.Description);
}

// Unlike DeletePosts, the library chooses the posts: it gets article ids and fills the task array.
// An article with two entries there gives two jobs, one with no entry gives none.
void TdmRoTaskManager::DeleteArticlePosts(
    const std::vector<std::pair<int32_t, QString>>& Articles) {
    if (!state_->BlogManager)
        throw EKibNotAvailable(
            QStringLiteral("DeleteArticlePosts: the blog library is not available"));
    TVeyIntegerArray ids;
    for (const auto& article : Articles)
        ids.append(article.first);
    TVeyDeletePostTaskArray tasks;
    (void)state_->BlogManager->DeleteArticlePosts(ids, tasks);
    for (const TVeyDeletePostTaskRec& task : tasks) {
        TKibRoTaskTaskInfoRec job;
        job.TaskType = task.Post.Kind == 1 ? kKibJobDeleteKind2 : kKibJobDelete;
        job.ReferenceID = task.Post.PostID;
        job.SourceID = task.Post.ArticleID;
        job.TargetID = task.Post.BlogID;
        job.TargetName = NodeName(task.Post.BlogID);
        // The caller's text for the article becomes the description. If an id is listed twice the
        // last text wins; with no match it stays empty.
        for (const auto& article : Articles)
            if (article.first == task.Post.ArticleID)
                job.Description = article.second;
        job.SubSystemTaskId = task.SubTaskID;
        job.StartTime = NoDateTime;
        job.Status = kKibJobInProgress;
        job.SpecializeData = new TKibRoTaskDeleteBlogPostDataInfo();
        taskList_->AddTask(job);
    }
}

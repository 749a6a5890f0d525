/*
 * Carries a comment's status change or deletion from request to outcome. SetCommentStatus and
 * DeleteComment build a job record, announce the request to the views, start a task on the blog
 * manager, and file its id in state_->CommentTasks and the job in the task list. The completion
 * handlers match the returned task id against that map, drop the entry, update the store on
 * success, settle the job and announce the outcome. ResumeCommentJob sends a stored job through
 * the same two entry points. The map entry decides who settles a job: a completion that finds none
 * is only logged.
 */
#include "JebLibTypes.h"
#include "KibBlogPostMaintenance.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibRoTaskBlogList.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskManager_p.h"
#include "LannixBlogPostIntf.h"

#include <memory>

namespace {

// The comment-support bit of the spam kind.
constexpr uint8_t kSpamSupportBit = 1u << 3;

// Task-status codes of a comment job as the views read them: requested,
// succeeded, failed; 0 for a cancelled one.
struct TCommentJobCodes {
    int JobType = 0;
    int16_t Requested = 0;
    int16_t Succeeded = 0;
    int16_t Failed = 0;
};
constexpr int16_t kCommentJobCancelled = 0;

// The initializers follow the field order, so the numbers read requested, succeeded, failed: a
// deletion shows 92 while it runs, then 90 or 91. The status jobs below keep the same pattern.
constexpr TCommentJobCodes kDeleteCodes{kJobTypeDeleteComment, 92, 90, 91};

// Status 1 approve, 2 hold, 3 spam; nothing for any other.
bool StatusCodes(uint8_t status, TCommentJobCodes& codes) {
    switch (status) {
        case 1:
            codes = {kJobTypeApproveComment, 62, 60, 61};
            return true;
        case 2:
            codes = {kJobTypeHoldComment, 72, 70, 71};
            return true;
        case 3:
            codes = {kJobTypeSpamComment, 52, 50, 51};
            return true;
        default:
            return false;
    }
}

// The status a status job sets: the inverse of StatusCodes; 0 for another job.
uint8_t StatusOfJob(int32_t jobType) {
    // Asks StatusCodes about each status instead of keeping a second table, so the two directions
    // agree: kJobTypeHoldComment misses at 1 and matches at 2.
    for (uint8_t status = 1; status <= 3; ++status) {
        TCommentJobCodes codes;
        if (StatusCodes(status, codes) && codes.JobType == jobType)
            return status;
    }
    return 0;
}

using TCommentTasks = std::map<std::pair<int, int32_t>, int32_t>;

// The comment job that a completion's task belongs to; end when none.
TCommentTasks::iterator FindByTask(TCommentTasks& tasks, int jobType, int32_t taskId) {
    // The map is keyed by job type and comment id with the task id as value, so a search by task
    // has to walk it. Comparing the job type too keeps each completion handler to its own kind of
    // job.
    for (auto it = tasks.begin(); it != tasks.end(); ++it)
        if (it->first.first == jobType && it->second == taskId)
            return it;
    return tasks.end();
}

void NotifyTaskStatus(int32_t commentId, int16_t code) {
    dmBlogPostMaintenance().NotifyCommentTaskStatusChanged(commentId, code);
}

// The blog made the change: the store follows, and its step tells the
// views. A store that refuses (no such comment row, no store open) leaves
// the blog's change standing: the refusal is logged and the views are told
// what the blog now holds.
template <class Step, class Tell>
void StoreCommentChange(int32_t commentId, const char* what, Step step, Tell tell) {
    // The return inside the try means that tell runs only after step threw a std::exception;
    // otherwise the views would be told twice.
    try {
        step(dmBlogPostMaintenance());
        return;
    } catch (const std::exception& e) {
        qCWarning(lcTasks, "Comment %d: the %s is on the blog but not in the store: %s", commentId,
                  what, e.what());
    }
    tell(dmBlogPostMaintenance());
}

// A comment job's description: its text, cut after 100 characters.
QString CommentDescription(const QString& text) {
    // A text of 100 characters passes whole; 250 become 100 plus three dots, 103 in all. Resuming
    // a job feeds that description back in, and cutting it again yields the same string.
    constexpr qsizetype kMaximum = 100;
    return text.size() > kMaximum ? text.left(kMaximum) + QStringLiteral("...") : text;
}

}  // namespace

// Builds the job record except for the task id, which exists only once the blog manager has taken
// the request. SpecializeData leaves here as a raw owning pointer, so the caller has to pass Job
// on to AddCommentJob, which hands it to the list or frees it.
void TdmRoTaskManager::PrepareTaskInfo(int32_t CommentId, int32_t PostId, const QString& CommentKey,
                                       const QString& Text, int32_t BlogId, uint16_t TaskType,
                                       TKibRoTaskTaskInfoRec& Job) {
    Job = TKibRoTaskTaskInfoRec{};
    Job.TaskType = TaskType;
    Job.ReferenceID = CommentId;
    // The article of the comment's post, from the store's post row.
    IPtr<ILannixBlogPost> posts;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogPost(posts.put());
    if (posts && PostId != 0) {
        TVeyImportPostInfoRec post;
        TJovExecResultRec result;
        posts->GetImportPostInfo(PostId, post, result);
        if (result.Result == 0)
            Job.SourceID = post.ArticleId;
    }
    Job.TargetID = BlogId;
    Job.TargetName = NodeName(BlogId);
    Job.Description = CommentDescription(Text);
    Job.StartTime = Now();
    Job.Status = kKibJobInProgress;
    auto data = std::make_unique<TKibRoTaskBlogPostCommentDataInfo>();
    data->ServerCommentId = CommentKey;
    data->DBBlogListId = BlogId;
    data->DBPostId = PostId;
    Job.SpecializeData = data.release();
}

// Repeats a stored job by issuing it anew, with a new task id and the same steps as a first
// request; Job itself is only read. It needs comment data and a post row id, and throws when
// either is missing.
void TdmRoTaskManager::ResumeCommentJob(const TKibRoTaskTaskInfoRec& Job) {
    // The cast gives null both for a job without data and for data of another kind, so one test
    // covers both.
    const auto* data = dynamic_cast<const TKibRoTaskBlogPostCommentDataInfo*>(Job.SpecializeData);
    if (!data)
        throw Exception(QStringLiteral("The comment task %1 has no data.").arg(Job.JobID));
    int32_t postId = data->DBPostId;
    // A job stored without its post row finds it through its article.
    if (postId == 0 && Job.SourceID != 0) {
        IPtr<ILannixBlogPost> posts;
        if (IPtr<ILannix>& root = LannixRoot())
            root->GetBlogPost(posts.put());
        if (posts) {
            TVeyPublishPostInfoRec post;
            TJovExecResultRec result;
            posts->GetPublishPostInfo(Job.SourceID, data->DBBlogListId, post, result);
            if (result.Result == 0)
                postId = post.PostId;
        }
    }
    if (postId == 0)
        throw Exception(
            QStringLiteral("The post of the comment task %1 is not in the store.").arg(Job.JobID));
    // Whatever isn't a deletion is taken as a status job. A foreign job type makes StatusOfJob
    // return 0, which SetCommentStatus refuses with an exception before anything is sent.
    if (Job.TaskType == kDeleteCodes.JobType)
        (void)DeleteComment(Job.ReferenceID, postId, data->ServerCommentId, Job.Description,
                            data->DBBlogListId);
    else
        (void)SetCommentStatus(Job.ReferenceID, postId, data->ServerCommentId, Job.Description,
                               data->DBBlogListId, StatusOfJob(Job.TaskType));
}

void TdmRoTaskManager::AddCommentJob(TKibRoTaskTaskInfoRec& Job, int32_t TaskId) {
    // The unique_ptr frees the data on the early return, and clearing the pointer in Job keeps the
    // caller's record from pointing at freed memory.
    std::unique_ptr<TKibRoTaskSpecializeDataInfo> data(Job.SpecializeData);
    Job.SpecializeData = nullptr;
    // An id of 0 or less counts as no task started, so no row is added that would wait for a
    // completion.
    if (!taskList_ || TaskId <= 0)
        return;
    Job.SubSystemTaskId = TaskId;
    Job.SpecializeData = data.release();  // the list owns it from here on
    taskList_->AddTask(Job);
}

// Brings the list row in line with the outcome: a failure keeps the row and hands it the error
// text, an abort removes it, and any other status counts as success and deletes it. A
// std::exception from the list ends in the log, so callers still go on to notify the views.
void TdmRoTaskManager::SettleCommentJob(int32_t TaskId, uint16_t TaskType, uint8_t Status,
                                        const QString& Text) {
    if (!taskList_)
        return;
    try {
        int32_t reference = 0;
        if (Status == kKibJobFail) {
            (void)taskList_->SetTaskStatusByTaskId(TaskId, TaskType, Text, reference, Status);
        } else if (Status == kKibJobAborted) {
            (void)taskList_->RemoveTaskByTaskId(TaskId, TaskType, false, reference);
        } else {
            TKibRoTaskTaskInfoRec job;
            (void)taskList_->FindTaskByTaskId(TaskId, TaskType, job);
            if (!taskList_->DeleteTask(job.JobID, true))
                throw Exception(QStringLiteral("Unable to delete task from outbox!"));
        }
    } catch (const std::exception& e) {
        // A request made before the job list was there has no row.
        qCWarning(lcTasks, "Comment task %d: %s", TaskId, e.what());
    }
}

int32_t TdmRoTaskManager::SetCommentStatus(int32_t CommentId, int32_t PostPropertyId,
                                           const QString& ServerCommentId, const QString& Text,
                                           int32_t BlogId, uint8_t Kind) {
    TCommentJobCodes codes;
    if (!StatusCodes(Kind, codes))
        throw Exception(QStringLiteral("Unknown comment status: %1").arg(Kind));
    if (!state_->BlogManager) {
        // The view shows the failure instead of a request that never ends.
        qCWarning(lcTasks, "Comment %d: no blog manager for the status change", CommentId);
        NotifyTaskStatus(CommentId, codes.Failed);
        return 0;
    }
    // The blog manager finds the blog and its account through the post's
    // row, and takes the comment's id from the key and the status asked
    // for from the value.
    TKibEditCommentInfoRec request;
    request.BlogID = PostPropertyId;
    request.PostKey = ServerCommentId;
    request.Value = Kind;
    request.Comment.ID = ServerCommentId;
    request.Comment.Status = Kind;
    TKibRoTaskTaskInfoRec job;
    PrepareTaskInfo(CommentId, PostPropertyId, ServerCommentId, Text, BlogId,
                    static_cast<uint16_t>(codes.JobType), job);
    // The views hear of the request before the manager gets it, so the requested code can't arrive
    // after the outcome and cover it.
    NotifyTaskStatus(CommentId, codes.Requested);
    const int32_t taskId = state_->BlogManager->EditComment(request);
    // The completion handler gets from the task id back to the comment only through this entry.
    state_->CommentTasks[{codes.JobType, CommentId}] = taskId;
    AddCommentJob(job, taskId);
    return taskId;
}

int32_t TdmRoTaskManager::DeleteComment(int32_t CommentId, int32_t PostPropertyId,
                                        const QString& ServerCommentId, const QString& Text,
                                        int32_t BlogId) {
    if (!state_->BlogManager) {
        qCWarning(lcTasks, "Comment %d: no blog manager for the deletion", CommentId);
        NotifyTaskStatus(CommentId, kDeleteCodes.Failed);
        return 0;
    }
    TKibDeleteCommentInfoRec request;
    request.BlogID = PostPropertyId;  // as for a status change
    request.CommentKey = ServerCommentId;
    TKibRoTaskTaskInfoRec job;
    PrepareTaskInfo(CommentId, PostPropertyId, ServerCommentId, Text, BlogId,
                    static_cast<uint16_t>(kDeleteCodes.JobType), job);
    NotifyTaskStatus(CommentId, kDeleteCodes.Requested);
    const int32_t taskId = state_->BlogManager->DeleteComment(request);
    state_->CommentTasks[{kDeleteCodes.JobType, CommentId}] = taskId;
    AddCommentJob(job, taskId);
    return taskId;
}

// Tells whether the blog's host supports the spam mark: bit 3 of the first support value, so 12 (8
// + 4) gives true and 7 gives false. An unknown host, no support information or a failed query all
// give false.
bool TdmRoTaskManager::BlogSupportsFeature(int32_t BlogId) {
    if (!state_->SupportInfo)
        return false;
    int32_t hostId = 0;
    if (BlogHostId)
        hostId = BlogHostId(BlogId);
    else if (blogList_)
        hostId = LookUpBlogHostId(*blogList_, BlogId);
    if (hostId == 0)
        return false;
    uint8_t first = 0;
    uint8_t second = 0;
    if (!state_->SupportInfo->GetCommentSupport(hostId, first, second))
        return false;
    return (first & kSpamSupportBit) != 0;
}

// Only asks for the cancellation and leaves the map entry in place, since the completion needs it
// to find the job. An unknown reference is ignored here, while RemoveTasksOfReference throws.
void TdmRoTaskManager::CancelTaskOfReference(int TaskType, int32_t ReferenceId, const QString&) {
    const auto it = state_->CommentTasks.find({TaskType, ReferenceId});
    if (it == state_->CommentTasks.end() || !state_->BlogManager)
        return;
    // The completion with the cancelled code settles the job.
    (void)state_->BlogManager->CancelTask(it->second, false);
}

bool TdmRoTaskManager::RemoveTasksOfReference(int TaskType, int32_t ReferenceId, bool) {
    const auto it = state_->CommentTasks.find({TaskType, ReferenceId});
    if (it == state_->CommentTasks.end())
        throw Exception(QStringLiteral("The specified task not found! Ref Id: %1; Task Type: %2")
                            .arg(ReferenceId)
                            .arg(TaskType));
    // The id is copied and the entry erased before the cancel, so the completion that follows
    // finds no job and is merely logged; settling and notifying are done here at once.
    const int32_t taskId = it->second;
    state_->CommentTasks.erase(it);
    if (state_->BlogManager)
        (void)state_->BlogManager->CancelTask(taskId, false);
    SettleCommentJob(taskId, static_cast<uint16_t>(TaskType), kKibJobAborted, {});
    NotifyTaskStatus(ReferenceId, kCommentJobCancelled);
    return true;
}

void TdmRoTaskManager::DoEditCommentStatusComplete(WPARAM record) {
    const auto& r = *reinterpret_cast<const TKibEditCommentCompleteRec*>(record);
    // The job, not the completion, says which status was asked for.
    for (uint8_t status = 1; status <= 3; ++status) {
        TCommentJobCodes codes;
        (void)StatusCodes(status, codes);
        const auto it = FindByTask(state_->CommentTasks, codes.JobType, r.Header.TaskID);
        if (it == state_->CommentTasks.end())
            continue;
        const int32_t commentId = it->first.second;
        state_->CommentTasks.erase(it);
        if (r.Header.Status.Success) {
            // The store comes before the notice, so views that react to the succeeded code can
            // already read the new status if the store accepted it.
            StoreCommentChange(
                commentId, "status change",
                [&](TdmBlogPostMaintenance& posts) { posts.SetCommentStatus(commentId, status); },
                [&](TdmBlogPostMaintenance& posts) {
                    posts.NotifyCommentStatusChanged(commentId, status);
                });
            SettleCommentJob(r.Header.TaskID, static_cast<uint16_t>(codes.JobType), kKibJobSuccess,
                             {});
            NotifyTaskStatus(commentId, codes.Succeeded);
        } else {
            // A cancelled task comes back as unsuccessful with the aborted code. Telling it apart
            // has its row removed rather than kept as failed, and the views get 0 instead of the
            // failed code.
            const bool cancelled = r.Header.Status.ErrorCode == VeyErrorCodeAborted;
            SettleCommentJob(r.Header.TaskID, static_cast<uint16_t>(codes.JobType),
                             cancelled ? kKibJobAborted : kKibJobFail,
                             r.Header.Status.ErrorMessage);
            NotifyTaskStatus(commentId, cancelled ? kCommentJobCancelled : codes.Failed);
        }
        return;
    }
    qCDebug(lcTasks, "Comment status completion of task %d without a job", r.Header.TaskID);
}

void TdmRoTaskManager::DoDeleteCommentComplete(WPARAM record) {
    const auto& r = *reinterpret_cast<const TKibDeleteCommentCompleteRec*>(record);
    const auto it = FindByTask(state_->CommentTasks, kDeleteCodes.JobType, r.Header.TaskID);
    if (it == state_->CommentTasks.end()) {
        qCDebug(lcTasks, "Comment deletion completion of task %d without a job", r.Header.TaskID);
        return;
    }
    const int32_t commentId = it->first.second;
    state_->CommentTasks.erase(it);
    const auto type = static_cast<uint16_t>(kDeleteCodes.JobType);
    if (r.Header.Status.Success) {
        // Unlike a status change, the outcome goes out first: the views get 90 while the store has
        // not yet been asked to drop the comment, and the deletion follows.
        SettleCommentJob(r.Header.TaskID, type, kKibJobSuccess, {});
        NotifyTaskStatus(commentId, kDeleteCodes.Succeeded);
        StoreCommentChange(
            commentId, "deletion",
            [&](TdmBlogPostMaintenance& posts) { posts.DeleteComment(commentId); },
            [&](TdmBlogPostMaintenance& posts) { posts.NotifyCommentDeleted(commentId); });
    } else {
        const bool cancelled = r.Header.Status.ErrorCode == VeyErrorCodeAborted;
        SettleCommentJob(r.Header.TaskID, type, cancelled ? kKibJobAborted : kKibJobFail,
                         r.Header.Status.ErrorMessage);
        NotifyTaskStatus(commentId, cancelled ? kCommentJobCancelled : kDeleteCodes.Failed);
    }
}

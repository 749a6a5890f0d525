#include "Exception.h"
#include "OskelleLog.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManagerQueue.h"
#include "VeyDBTaskInfo.h"
#include "VeyFailure.h"

namespace {

constexpr uint8_t kTaskTypeImportComments = 4;
constexpr uint8_t kTaskTypeScheduledComments = 72;
constexpr uint8_t kImportStageComments = 2;
constexpr uint8_t kActionImported = 8;
// Failed-item reasons of an import's comment step.
constexpr int32_t kReasonNotSaved = 3;
constexpr int32_t kReasonUpdated = 8;
constexpr int32_t kReasonKnown = 9;

// The state a scheduled download writes into each comment, by save result.
int32_t ScheduledState(uint8_t saved) {
    switch (saved) {
        case kCommentSavedWithPost:
            return 10;
        case kCommentSavedWithoutPost:
            return 11;
        case kCommentNotSaved:
            return 3;
        case kCommentKnown:
            return 9;
        case kCommentUpdated:
            return 8;
        default:
            return 0;
    }
}

}  // namespace

// A scheduled comment download of one blog: its comments since the last
// download, reported to the host; the slot of the automatic queue goes back
// with the report.
void TVeyBlogManagerQueue::StartScheduledComments(const TKibGetCommentsInfoRec& request,
                                                  TVeySlotGuard slot) {
    TKibGetCommentsCompleteRec aborted;
    aborted.Header = request.Header;
    aborted.BlogID = request.BlogID;
    MarkTaskActionAborted(aborted.Header);
    const auto done = std::make_shared<TVeyRequestCompletion>(
        std::move(slot), QStringLiteral("BlogManager AutoThread"),
        [this, aborted]() mutable { CommentSyncResult(aborted); });
    StartCommentSync(request, done);
}

void TVeyBlogManagerQueue::StartCommentSync(const TKibGetCommentsInfoRec& request,
                                            const TVeyCompletionPtr& done) {
    TKibGetCommentsCompleteRec record;
    record.Header = request.Header;
    record.BlogID = request.BlogID;
    const auto fire = [this, done](TKibGetCommentsCompleteRec result) {
        done->Fire([&] { CommentSyncResult(result); });
    };
    try {
        if (!store_)
            throw Exception(QStringLiteral("The blog manager has no store"));
        if (IsCancelled(request.Header.TaskID)) {
            MarkTaskActionAborted(record.Header);
            fire(record);
            return;
        }
        TVeyBlogInfoRec blog;
        if (!store_->GetBlogInfo(request.BlogID, blog))
            throw Exception(QStringLiteral("The blog %1 is not in the store.").arg(request.BlogID));
        TKibTaskGetCommentsInfoRec task;
        task.Header = request.Header;
        task.Count = request.Value1;
        task.StatusFilter = request.Byte1;
        task.Further = request.Byte2;
        if (!blogInfo_.GetTaskBlogInfo(blog, task.Blog, record.Header)) {
            fire(record);
            return;
        }
        TKibBlogTaskEventRec events = Bundle(done);
        events.OnGetCommentsComplete = [fire](TKibTaskGetCommentsCompleteRec& result) {
            fire(result);
        };
        StartBlogTask(task, events);
    } catch (...) {
        qCDebug(lcOskelle, "Starting a comment download failed: %s",
                qPrintable(CurrentExceptionText()));
        record.Header.Status = FailureOfCurrent();
        fire(record);
    }
}

// Runs inside the request's one completion: the import's comment step
// stores and counts, a scheduled download stores and marks each comment,
// the host's own download is reported as it came.
void TVeyBlogManagerQueue::CommentSyncResult(TKibGetCommentsCompleteRec& record) {
    const bool arrived = record.Header.Status.Success && !record.Comments.isEmpty();
    if (arrived && store_) {
        try {
            store_->SaveLastSyncInfo(record.BlogID,
                                     {record.NewestCommentID, record.DownloadTime, record.Mode});
        } catch (...) {
            qCWarning(lcOskelle, "The blog's last comment download was not noted: %s",
                      qPrintable(CurrentExceptionText()));
        }
    }
    const uint8_t kind = record.Header.Source;
    if (record.Header.TaskType == kTaskTypeImportComments) {
        TVeyBlogImportPostCompleteRec step;
        step.BlogID = record.BlogID;
        step.Stage = kImportStageComments;
        step.Header = record.Header;
        if (record.Header.Status.Success) {
            int32_t count = static_cast<int32_t>(record.Comments.size());
            FireHost(host_.GetOnImportItemCount(), count);
            for (const TKibCommentInfoRec& comment : record.Comments) {
                uint8_t saved = kCommentNotSaved;
                int32_t id = 0;
                TVeyExecutionStatusRec status;
                const bool stored = store_ && store_->SaveBlogPostComment(
                                                  kind, record.BlogID, comment, saved, id, status);
                if (stored &&
                    (saved == kCommentSavedWithPost || saved == kCommentSavedWithoutPost)) {
                    ++step.New;
                } else if (stored && (saved == kCommentKnown || saved == kCommentUpdated)) {
                    ++step.Existing;
                    step.FailedItems.append({comment.ID,
                                             comment.Text1,
                                             0,
                                             0,
                                             saved == kCommentKnown ? kReasonKnown : kReasonUpdated,
                                             {}});
                } else {
                    ++step.Failed;
                    step.FailedItems.append(
                        {comment.ID, comment.Text1, 0, 0, kReasonNotSaved,
                         stored ? QStringLiteral("The comment has neither id nor address.")
                                : status.ErrorMessage});
                }
                int32_t none = 0;
                int32_t blogID = record.BlogID;
                uint8_t stage = kImportStageComments;
                FireHost(host_.GetOnImportItemStored(), none, blogID, stage);
            }
            step.Total = count;
        }
        step.Header.Action = kActionImported;
        ImportStepDone(step);
        return;
    }
    if (record.Header.TaskType == kTaskTypeScheduledComments && record.Header.Status.Success) {
        for (TKibCommentInfoRec& comment : record.Comments) {
            uint8_t saved = kCommentNotSaved;
            int32_t id = 0;
            TVeyExecutionStatusRec status;
            if (!store_ ||
                !store_->SaveBlogPostComment(kind, record.BlogID, comment, saved, id, status)) {
                qCWarning(lcOskelle, "A downloaded comment was not stored: %s",
                          qPrintable(status.ErrorMessage));
                continue;
            }
            comment.Value1 = ScheduledState(saved);
            comment.Value2 = id;
        }
    }
    FireHost(host_.GetOnGetCommentsComplete(), record);
}

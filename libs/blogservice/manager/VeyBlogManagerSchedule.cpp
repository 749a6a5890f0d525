#include "Exception.h"
#include "OskelleLog.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManagerQueue.h"
#include "VeyDBTaskInfo.h"

// A scheduled comment download of one blog: its comments since the last
// download, reported to the host; the slot goes back with the report.
void TVeyBlogManagerQueue::StartScheduledComments(const TKibGetCommentsInfoRec& request,
                                                  TVeySlotGuard slot) {
    TKibGetCommentsCompleteRec record;
    record.Header = request.Header;
    record.BlogID = request.BlogID;
    const auto fire = [this](const TKibGetCommentsCompleteRec& result) {
        if (const TVeyOnGetCommentsCompleteEvent handler = host_.GetOnGetCommentsComplete())
            handler(result);
    };
    TKibGetCommentsCompleteRec aborted = record;
    MarkTaskActionAborted(aborted.Header);
    const auto done = std::make_shared<TVeyRequestCompletion>(
        std::move(slot), QStringLiteral("BlogManager AutoThread"),
        [fire, aborted] { fire(aborted); });
    try {
        if (!store_)
            throw Exception(QStringLiteral("The blog manager has no store"));
        TVeyBlogInfoRec blog;
        if (!store_->GetBlogInfo(request.BlogID, blog))
            throw Exception(QStringLiteral("The blog %1 is not in the store.").arg(request.BlogID));
        TKibTaskGetCommentsInfoRec task;
        task.Header = request.Header;
        task.Count = request.Value1;
        task.StatusFilter = request.Byte1;
        task.Further = request.Byte2;
        if (!blogInfo_.GetTaskBlogInfo(blog, task.Blog, record.Header)) {
            done->Fire([&fire, &record] { fire(record); });
            return;
        }
        TKibBlogTaskEventRec events = Bundle(done);
        events.OnGetCommentsComplete = [done, fire](TKibTaskGetCommentsCompleteRec& result) {
            const TKibGetCommentsCompleteRec copy = result;
            done->Fire([&fire, &copy] { fire(copy); });
        };
        StartBlogTask(task, events);
    } catch (...) {
        qCDebug(lcOskelle, "Starting a scheduled comment download failed: %s",
                qPrintable(CurrentExceptionText()));
        record.Header.Status = {false, 0, QStringLiteral("Exception"), CurrentExceptionText()};
        done->Fire([&fire, &record] { fire(record); });
    }
}

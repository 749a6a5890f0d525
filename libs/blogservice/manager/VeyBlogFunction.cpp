/*
 * Runs one blog read at a time on the caller's thread and returns a full record with its status.
 * The public reads hand their steps to Run, which builds the host, gives it to the mapper and
 * turns exceptions into a status. Terminate may come from another thread; it sets the stop flag
 * and cancels the mapper, and Run then reports the abort. The host record is shared without a
 * lock, so reads on one object must not overlap.
 */
#include "VeyBlogFunction.h"

#include "Exception.h"
#include "OskelleLog.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyBlogTask.h"
#include "VeyBlogTaskOps.h"
#include "VeyFailure.h"

namespace {

constexpr uint8_t kActionAccepted = 5;
constexpr uint8_t kActionAbortFailed = 11;
constexpr uint8_t kErrorAbortFailed = 129;
constexpr uint8_t kKindPost = 16;
constexpr uint8_t kKindTrackBack = 17;
constexpr uint8_t kKindComments = 22;

}  // namespace

TVeyBlogFunction::TVeyBlogFunction() : mapper_(TVeyBlogTask::CreateMapper()) {
    InitTaskActionRec(header_);
}

TVeyBlogFunction::~TVeyBlogFunction() = default;

template <class Req, class Rec, class Steps>
void TVeyBlogFunction::Run(int32_t taskType, uint8_t kind, const char* name, const Req& request,
                           Rec& result, Steps steps) {
    taskType_ = taskType;
    {
        std::lock_guard guard(lock_);
        header_ = request.Header;
        header_.Action = kActionAccepted;
        header_.Source = kind;
        header_.InfoText = QStringLiteral("%1 %2 : ").arg(QLatin1String(name), request.Blog.Text1);
        header_.Context = nullptr;
    }
    // The steps fill a local record, and the caller's result is assigned only once the header is
    // settled.
    Rec record;
    try {
        // Inside the try, so a host that cannot be built ends as a failed status too.
        host_ = TVeyBlogTask::BuildHost(request.Header, request.Blog);
        mapper_->SetHost(host_);
        steps(record);
    } catch (...) {
        record.Header.Status = FailureOfCurrent();
    }
    std::lock_guard guard(lock_);
    // The stop wins over whatever the server answered.
    if (Stopped())
        MarkTaskActionAborted(header_);
    else
        header_.Status = record.Header.Status;
    record.Header = header_;
    result = record;
}

TVeyTaskContext TVeyBlogFunction::Context() {
    // The stop check captures this, so the context must not outlive the object.
    return {host_, [this] { return Stopped(); }};
}

void TVeyBlogFunction::GetPost(const TVeyTaskGetPostRec& request,
                               TVeyTaskGetPostCompleteRec& result) {
    Run(9, kKindPost, "GetPost", request, result, [this, &request](TVeyTaskGetPostCompleteRec& r) {
        r.Header.Status = {true, 0, {}, {}};
        // After a stop no call reaches the server.
        TVeyTaskGetPostRec read = request;
        if (Stopped())
            read.SkipPost = 1;
        VeyTaskOps::TVeyPostReadRules rules;
        rules.ReadPings = true;
        rules.NamedCategoriesFinal = true;
        rules.NeedsTitleOrBody = true;
        VeyTaskOps::GetPost(Context(), *mapper_, read, r, rules);
    });
}

void TVeyBlogFunction::GetTrackBackPing(const TVeyTaskGetTrackBackPingRec& request,
                                        TVeyTaskGetTrackBackPingCompleteRec& result) {
    Run(10, kKindTrackBack, "GetTrackBackPing", request, result,
        [this, &request](TVeyTaskGetTrackBackPingCompleteRec& r) {
            VeyTaskOps::GetTrackBackPing(Context(), *mapper_, request, r);
        });
}

void TVeyBlogFunction::GetComments(const TVeyTaskGetCommentsRec& request,
                                   TVeyTaskGetCommentsCompleteRec& result) {
    Run(14, kKindComments, "GetComments", request, result,
        [this, &request](TVeyTaskGetCommentsCompleteRec& r) {
            VeyTaskOps::GetComments(Context(), *mapper_, request, r);
        });
}

// Returns false only when cancelling raises; a mapper that is already cancelled counts as stopped.
bool TVeyBlogFunction::Terminate() {
    {
        std::lock_guard guard(lock_);
        header_.InfoText = QStringLiteral("Terminate Task");
    }
    // Set before the cancel, so a read that checks between two steps already sees it. It is not
    // cleared again, so later reads on this object come back as aborted as well.
    stopped_ = true;
    try {
        {
            std::lock_guard guard(lock_);
            MarkTaskActionAborted(header_);
        }
        if (!mapper_->IsCancelled())
            (void)mapper_->Cancel();
        return true;
    } catch (...) {
        std::lock_guard guard(lock_);
        header_.Status = FailureOfCurrent();
        header_.Status.ErrorCode = kErrorAbortFailed;
        header_.Action = kActionAbortFailed;
        qCWarning(lcOskelle, "Stopping a blog read failed: %s",
                  qPrintable(header_.Status.ErrorMessage));
        return false;
    }
}

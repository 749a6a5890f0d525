/*
 * Holds the one process-wide pointer to the comment task manager, which it does not own, and maps
 * comment task statuses to job types.
 */
#include "KibCommentTaskManager.h"

namespace {

IKibCommentTaskManager*& Slot() {
    static IKibCommentTaskManager* manager = nullptr;
    return manager;
}

}  // namespace

int CommentJobTypeOfTaskStatus(int16_t TaskStatus) {
    // Integer division drops the last digit: 61 gives 6 and so approve, while 161 gives 16 and so
    // 0.
    switch (TaskStatus / 10) {
        case 5:
            return kJobTypeSpamComment;
        case 6:
            return kJobTypeApproveComment;
        case 7:
            return kJobTypeHoldComment;
        case 9:
            return kJobTypeDeleteComment;
        default:
            return 0;
    }
}

void SetKibCommentTaskManager(IKibCommentTaskManager* Manager) {
    Slot() = Manager;
}

IKibCommentTaskManager* KibCommentTaskManager() {
    return Slot();
}

IKibCommentTaskManager& RequireCommentTaskManager() {
    if (!Slot())
        throw EKibNotAvailable(QStringLiteral("The network task manager is not available."));
    return *Slot();
}

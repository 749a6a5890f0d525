#pragma once

#include "KibNotAvailable.h"

#include <QString>
#include <cstdint>

// Job types of comment moderation.
inline constexpr int kJobTypeApproveComment = 106;
inline constexpr int kJobTypeHoldComment = 107;
inline constexpr int kJobTypeSpamComment = 108;
inline constexpr int kJobTypeDeleteComment = 110;

// The job type of a comment's task status (tens digit: 5 spam, 6 approve,
// 7 hold, 9 delete); 0 for any other.
[[nodiscard]] int CommentJobTypeOfTaskStatus(int16_t TaskStatus);

// What the comment views ask of the network task manager. Completions come
// back through the blog-post observers.
class IKibCommentTaskManager {
public:
    virtual ~IKibCommentTaskManager() = default;

    // Queue a status change (1 approve, 2 hold, 3 spam) or a deletion of a
    // comment; the task id comes back.
    virtual int32_t SetCommentStatus(int32_t CommentId, int32_t PostPropertyId,
                                     const QString& ServerCommentId, const QString& Text,
                                     int32_t BlogId, uint8_t Kind) = 0;
    virtual int32_t DeleteComment(int32_t CommentId, int32_t PostPropertyId,
                                  const QString& ServerCommentId, const QString& Text,
                                  int32_t BlogId) = 0;
    // Whether the blog's host knows the spam kind of comments.
    [[nodiscard]] virtual bool BlogSupportsFeature(int32_t BlogId) = 0;
    // Cancels the job of that type for the reference; nothing when none.
    virtual void CancelTaskOfReference(int TaskType, int32_t ReferenceId, const QString& Text) = 0;
    // Removes the job of that type for the reference; raises when there is none.
    virtual bool RemoveTasksOfReference(int TaskType, int32_t ReferenceId, bool Unschedule) = 0;
};

// The program puts the network task manager here while it lives; while empty,
// every call raises EKibNotAvailable (BlogSupportsFeature answers false).
void SetKibCommentTaskManager(IKibCommentTaskManager* Manager);
[[nodiscard]] IKibCommentTaskManager* KibCommentTaskManager();

// The registered manager, or EKibNotAvailable.
[[nodiscard]] IKibCommentTaskManager& RequireCommentTaskManager();

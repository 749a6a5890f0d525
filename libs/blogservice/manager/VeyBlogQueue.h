#pragma once

#include "JebSyncObjs.h"
#include "VeyTaskRecords.h"

#include <cstdint>
#include <functional>
#include <memory>

// A queued piece of work of the blog manager: a copy of its request, its
// task key and the kind that names the request's type.
class TVeyBlogTaskInQueue : public TObject {
public:
    [[nodiscard]] int32_t TaskKey() const noexcept { return taskKey_; }
    [[nodiscard]] uint8_t Kind() const noexcept { return kind_; }
    // The header of the request the record carries.
    [[nodiscard]] virtual TVeyTaskActionRec& Header() noexcept = 0;

protected:
    TVeyBlogTaskInQueue(int32_t taskKey, uint8_t kind) : taskKey_(taskKey), kind_(kind) {}

private:
    int32_t taskKey_;
    uint8_t kind_;
};

template <uint8_t K, class Rec>
class TVeyBlogTaskOf : public TVeyBlogTaskInQueue {
public:
    using TRequest = Rec;
    static constexpr uint8_t KindValue = K;
    explicit TVeyBlogTaskOf(const Rec& request)
        : TVeyBlogTaskInQueue(request.Header.TaskID, K), Request(request) {}
    TVeyTaskActionRec& Header() noexcept override { return Request.Header; }
    Rec Request;
};

// kind, class, request record, name of the add and read operations
#define VEY_BLOG_TASK_KINDS(X)                                                            \
    X(1, TVeyTaskGetBlogLists, TVeyNetGetBlogListsRec, GetBlogLists)                      \
    X(3, TVeyTaskPost, TVeyTaskNewPostRec, NewPost)                                       \
    X(4, TVeyTaskImportPost, TVeyTaskImportPostInfoRec, ImportPost)                       \
    X(6, TVeyTaskEdit, TVeyTaskEditPostRec, EditPost)                                     \
    X(7, TVeyTaskDeletePost, TVeyNetDeletePostRec, DeletePost)                            \
    X(15, TVeyFUploadMediaFile, TVeyTaskUploadMediaFileRec, UploadMediaFile)              \
    X(16, TVeyGetPost, TVeyNetGetPostRec, GetPost)                                        \
    X(20, TVeyURLPingInfo, TVeyTaskURLPingRec, URLPing)                                   \
    X(21, TVeyPingService, TVeyPingServiceRec, PingService)                               \
    X(22, TKibGetComments, TKibGetCommentsInfoRec, GetComments)                           \
    X(23, TVeyGetPingAutoDiscovery, TJebCWSGetPingAutoDiscoveryRec, GetPingAutoDiscovery) \
    X(24, TVeyWeblogPing, TVeyWeblogPingRec, WeblogPing)                                  \
    X(25, TVeyGetTemplate, TVeyGetTemplateRec, GetTemplate)                               \
    X(26, TVeyGetUserInfo, TVeyGetUserinfoRec, GetUserInfo)                               \
    X(27, TVeyGetAlertCount, TVeyGetAlertCountRec, GetAlertCount)                         \
    X(38, TVeyTaskPostPublish, TKibPostPublishRec, PostPublish)                           \
    X(39, TKibCreateBlog, TKibCreateBlogRec, CreateBlog)                                  \
    X(40, TKibSignUp, TKibSignUpRec, SignUp)                                              \
    X(41, TKibAddBlogListCategory, TKibAddBlogListCategoryRec, AddBlogListCategory)       \
    X(42, TKibGetCommentCount, TKibGetCommentCountInfoRec, GetCommentCount)               \
    X(43, TKibNewComment, TKibNewCommentInfoRec, NewComment)                              \
    X(44, TKibEditComment, TKibEditCommentInfoRec, EditComment)                           \
    X(45, TKibDeleteComment, TKibDeleteCommentInfoRec, DeleteComment)                     \
    X(46, TVeyGetComment, TVeyGetCommentRec, GetComment)                                  \
    X(47, TKibNewCategory, TKibNewCategoryInfoRec, NewCategory)                           \
    X(48, TKibLogin, TKibBMLoginRec, Login)                                               \
    X(49, TKibPrepareLogin, TKibBMPrepareLoginRec, PrepareLogin)                          \
    X(74, TVeyPublishMicroBlog, TVeyPublishMicroBlogRec, PublishMicroBlog)                \
    X(75, TVeyVerifyMicroBlogAccount, TVeyVerifyMicroBlogAccountRec, VerifyMicroBlogAccount)

#define VEY_DECLARE_BLOG_TASK(K, Class, Rec, Name)      \
    class Class final : public TVeyBlogTaskOf<K, Rec> { \
    public:                                             \
        using TVeyBlogTaskOf<K, Rec>::TVeyBlogTaskOf;   \
    };
VEY_BLOG_TASK_KINDS(VEY_DECLARE_BLOG_TASK)
#undef VEY_DECLARE_BLOG_TASK

// What the blog queues share on top of the work queue: the consumer's
// current record and cancellation by task key.
class TVeyTaskRecordQueue : public TVeyMutiInQueue {
public:
    using TOnRemoveTask = std::function<void(TVeyBlogTaskInQueue&)>;

    using TVeyMutiInQueue::TVeyMutiInQueue;
    ~TVeyTaskRecordQueue() override;

    void SetOnRemoveTask(TOnRemoveTask handler) { onRemove_ = std::move(handler); }
    // Removes the records of the key, or every record with all; the event
    // sees only those of the key. Removed records hold no slot, so none is
    // given back. Runs the event with no lock held; never raises.
    void RemoveTasksByKey(int32_t key, bool all);
    // The key of the record taken next, -1 when the queue is empty.
    [[nodiscard]] int32_t NextTaskKey();
    [[nodiscard]] uint8_t CurrentTaskKind() const;
    [[nodiscard]] TVeyBlogTaskInQueue* CurrentTask() const { return current_.get(); }
    void FreeCurrentTask() noexcept;

protected:
    void SetCurrent(std::unique_ptr<TVeyBlogTaskInQueue> task);
    template <class Task>
    void ReadCurrent(typename Task::TRequest& request, const char* name) const;

private:
    TOnRemoveTask onRemove_;
    std::unique_ptr<TVeyBlogTaskInQueue> current_;
};

// The blog manager's main, automatic and dispatcher queues.
class TVeyBlogQueue : public TVeyTaskRecordQueue {
public:
    // Receives the record to insert; urgent ones go to the tail.
    using TOnForwardTask = std::function<void(std::unique_ptr<TVeyBlogTaskInQueue>, bool urgent)>;

    using TVeyTaskRecordQueue::TVeyTaskRecordQueue;

    void SetOnForwardTask(TOnForwardTask handler) { onForward_ = std::move(handler); }
    void SetDirectInsert(bool direct) { directInsert_ = direct; }
    void AddTask(std::unique_ptr<TVeyBlogTaskInQueue> task, bool urgent);

    // Waits for a free slot, then takes the tail record as the current one.
    // The slot is the caller's until the returned guard gives it back.
    // Raises "PeekCurrentTask Object is nil" when nothing was taken.
    [[nodiscard]] TVeySlotGuard PeekCurrentTask(const TStopQuery& stopped = {});
    // Takes the record of that kind nearest the tail, without a slot.
    bool PeekSpecTypeTask(uint8_t kind);

    bool Accepts(TObject* item) override;

#define VEY_DECLARE_ADD_READ(K, Class, Rec, Name) \
    void Add##Name(const Rec& request);           \
    void Read##Name(Rec& request) const;
    VEY_BLOG_TASK_KINDS(VEY_DECLARE_ADD_READ)
#undef VEY_DECLARE_ADD_READ

private:
    TOnForwardTask onForward_;
    bool directInsert_ = true;
    uint8_t wantedKind_ = 0;
};

// The photo-upload thread's queue: upload records only, filled directly.
class TVeyUploadMediaQueue : public TVeyTaskRecordQueue {
public:
    using TVeyTaskRecordQueue::TVeyTaskRecordQueue;

    void AddUploadMediaFile(const TVeyTaskUploadMediaFileRec& request);
    // An empty queue leaves no current record and gives an empty guard.
    [[nodiscard]] TVeySlotGuard TakeCurrentTask(const TStopQuery& stopped = {});
    void GetUploadMediaFile(TVeyTaskUploadMediaFileRec& request) const;
};

#pragma once

#include "DataSet.h"
#include "DateTime.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Key of an outbox item. Items compare equal on article, blog and kind; the
// task id is not part of the comparison.
struct TVeyTaskKeyRec {
    int32_t TaskId = 0;
    int32_t ArticleId = 0;
    int32_t BlogListId = 0;
    uint8_t Kind = 0;
};

// One outgoing post.
struct TVeyTaskInfoBlogPostRec {
    int32_t PostId = 0;
    QString ServerPostId;
    int32_t ArticleId = 0;
    TDateTime ArticleDate = NoDateTime;
    uint8_t FlagA = 0;
    uint8_t FlagB = 0;
    int32_t CollectionId = 0;
    QString CollectionName;
    int32_t BlogListId = 0;
    QString BlogListName;
    QString PostTitle;
    TDateTime Modified = NoDateTime;
    int16_t PostStatus = 0;
    uint8_t Result = 0;        // handed back by QueryTaskDone
    int32_t SignatureId = -1;  // -1: no signature
    int32_t SignatureSize = 0;
};

struct TVeyTaskListCountsRec {
    int32_t Total = 0;
    int32_t Waiting = 0;
    int32_t Finished = 0;
    int32_t Running = 0;
};

// The kind of a post status (0 to 2), or kNoKind for the statuses that have
// none, so that keys of such items still compare equal.
inline constexpr uint8_t kVeyTaskNoKind = 255;
[[nodiscard]] uint8_t TaskKindOfStatus(int16_t PostStatus);
// The item state a status gives (0 waiting, 1 running, 2 finished); -1 leaves it.
[[nodiscard]] int TaskStateOfStatus(int16_t PostStatus);
// The outbox's "TaskStatus" for a post status.
[[nodiscard]] int16_t OutboxTaskStatus(int16_t PostStatus);

class TVeyTaskItem {
public:
    TVeyTaskItem(int32_t TaskId, const TVeyTaskInfoBlogPostRec& Info);

    [[nodiscard]] bool MatchesKey(const TVeyTaskKeyRec& Key) const;
    [[nodiscard]] bool MatchesTaskId(int32_t TaskId) const { return key_.TaskId == TaskId; }
    [[nodiscard]] bool MatchesPostId(int32_t PostId) const { return info_.PostId == PostId; }
    // Post status 160 + kind (110 + kind) for kinds 0 to 2; answers the status.
    int16_t SetFinished();
    int16_t SetRunning();
    [[nodiscard]] const TVeyTaskKeyRec& Key() const { return key_; }
    [[nodiscard]] uint8_t Kind() const { return key_.Kind; }
    [[nodiscard]] uint8_t State() const { return state_; }
    [[nodiscard]] int32_t TaskId() const { return key_.TaskId; }
    void SetTaskId(int32_t TaskId) { key_.TaskId = TaskId; }
    [[nodiscard]] const TVeyTaskInfoBlogPostRec& Info() const { return info_; }
    void SetInfo(const TVeyTaskInfoBlogPostRec& Info);
    void SetFlags(uint8_t A, uint8_t B);

private:
    int16_t SetStatusBase(int16_t base);
    void Derive();

    TVeyTaskKeyRec key_;
    uint8_t state_ = 0;
    TVeyTaskInfoBlogPostRec info_;
};
using TVeyTaskItemPtr = std::shared_ptr<TVeyTaskItem>;

// The outbox rows that views bind to, one per item.
class TdmBlogOutbox {
public:
    TdmBlogOutbox();
    TdmBlogOutbox(const TdmBlogOutbox&) = delete;
    TdmBlogOutbox& operator=(const TdmBlogOutbox&) = delete;

    void AppendPost(const TVeyTaskInfoBlogPostRec& Info);
    void DeletePost(int32_t ArticleId, int32_t BlogListId);
    void SetPostStatus(int32_t ArticleId, int32_t BlogListId, int16_t Status);
    [[nodiscard]] int32_t GetFocusedPostId();

    TClientDataSet cdsOutboxPost;
    TClientDataSet cdsOutboxPostDisplay;  // the views' cursor

private:
    bool Locate(int32_t ArticleId, int32_t BlogListId);
};

// The process-wide lock of the outbox list; re-entrant for its owner.
[[nodiscard]] std::recursive_mutex& BlogTaskListLock();

// The outbox list: items in insertion order, mirrored into the outbox rows.
// Every operation holds the list lock for its whole step.
class TVeyTaskList {
public:
    using TChangeEvent = std::function<void(const TVeyTaskListCountsRec& Counts)>;
    // Cancels the network task of a running item that is removed.
    using TCancelTask = std::function<void(int32_t TaskId)>;

    TVeyTaskList();
    TVeyTaskList(const TVeyTaskList&) = delete;
    TVeyTaskList& operator=(const TVeyTaskList&) = delete;

    int AddTask(int32_t TaskId, const TVeyTaskInfoBlogPostRec& Info);
    void RemoveByPostId(int32_t PostId);
    void RemoveByTaskId(int32_t TaskId);
    void RemoveByKey(const TVeyTaskKeyRec& Key);
    void MarkFinished(int32_t TaskId);
    void MarkFinishedByKey(const TVeyTaskKeyRec& Key);
    void MarkRunning(int32_t TaskId);
    // A new post status for the item of the task; false when there is none.
    bool SetPostStatus(int32_t TaskId, int16_t Status);
    void SetArticleFlags(int32_t ArticleId, uint8_t A, uint8_t B);
    bool GetArticleAndBlog(int32_t TaskId, int32_t& ArticleId, int32_t& BlogListId);
    [[nodiscard]] int GetCount();
    [[nodiscard]] TVeyTaskItemPtr GetItem(int Index);
    [[nodiscard]] TVeyTaskItemPtr FindByTaskId(int32_t TaskId);
    [[nodiscard]] TVeyTaskItemPtr FindByKey(const TVeyTaskKeyRec& Key);
    [[nodiscard]] TVeyTaskItemPtr FindByPostId(int32_t PostId);
    [[nodiscard]] TVeyTaskItemPtr FindByArticleAndBlog(int32_t ArticleId, int32_t BlogListId);
    [[nodiscard]] TVeyTaskItemPtr FindFocused();
    [[nodiscard]] TVeyTaskListCountsRec GetCounts();

    void SetOnChange(TChangeEvent Event) { onChange_ = std::move(Event); }
    void SetCancelTask(TCancelTask Cancel) { cancel_ = std::move(Cancel); }
    [[nodiscard]] TdmBlogOutbox& Outbox() { return outbox_; }

private:
    template <class Pred>
    int IndexOf(Pred pred) const;
    void RemoveAt(int Index);
    void Changed();
    void Mark(int Index, bool Finished);

    std::vector<TVeyTaskItemPtr> items_;
    TdmBlogOutbox outbox_;
    TChangeEvent onChange_;
    TCancelTask cancel_;
};

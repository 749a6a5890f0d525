/*
 * Holds the publishing tasks as a list of items and mirrors them as rows of an outbox data set for
 * display. An item's numeric post status carries both the kind of task and its state, and three
 * functions translate it. Changes go through TVeyTaskList, which takes one shared lock, updates
 * the item and its row together and then reports fresh counts. Look-ups hand out shared pointers,
 * so a found item stays alive after its removal from the list.
 */
#include "KibBlogTaskList.h"
#include <cmath>

namespace {

const QString fPostId = QStringLiteral("DBPostId");
const QString fServerPostId = QStringLiteral("ServerPostId");
// The spelling is part of the field name and must match the one in kLocateKey, or Locate would
// look for a field that does not exist.
const QString fArticleId = QStringLiteral("AritcleId");
const QString fCollectionId = QStringLiteral("ArticleCollectionId");
const QString fBlogListId = QStringLiteral("DBBlogListId");
const QString fPostTitle = QStringLiteral("PostTitle");
const QString fPostStatus = QStringLiteral("PostStatus");
const QString fDateModified = QStringLiteral("DateModified");
const QString fTimeModified = QStringLiteral("TimeModified");
const QString fArticleDate = QStringLiteral("ArticleDate");
const QString fCollectionName = QStringLiteral("CollectionName");
const QString fBlogListName = QStringLiteral("BlogListName");
const QString fTaskStatus = QStringLiteral("TaskStatus");
const QString fSignatureId = QStringLiteral("BlogSignatureId");
const QString fSignatureSize = QStringLiteral("BlogSignatureSize");
const QString kLocateKey = QStringLiteral("AritcleId;DBBlogListId");

bool In(int16_t v, int16_t lo, int16_t hi) {
    return v >= lo && v <= hi;
}

}  // namespace

// In the ranges from 60, 110 and 160 the last digit is the kind: 60, 110 and 160 are kind 0, while
// 111 gives 111 - 110 = 1. The small statuses 1 to 3 are kind 1 and 4 to 6 kind 0. Anything else,
// such as 63 or 164, has no kind.
uint8_t TaskKindOfStatus(int16_t s) {
    switch (s) {
        case 1:
        case 2:
        case 3:
            return 1;
        case 4:
        case 5:
        case 6:
            return 0;
        default:
            break;
    }
    if (In(s, 60, 62))
        return static_cast<uint8_t>(s - 60);
    if (In(s, 110, 112))
        return static_cast<uint8_t>(s - 110);
    if (In(s, 160, 162))
        return static_cast<uint8_t>(s - 160);
    return kVeyTaskNoKind;
}

// Gives 0 for waiting, 1 for running and 2 for finished, the states GetCounts sorts by. The result
// -1 says that the status tells nothing about the state.
int TaskStateOfStatus(int16_t s) {
    if (s == 1 || s == 4 || In(s, 60, 62))
        return 0;
    if (s == 2 || s == 5 || In(s, 110, 112))
        return 1;
    if (s == 3 || s == 6 || In(s, 160, 162))
        return 2;
    return -1;
}

// Serves the displayed column and covers more than TaskStateOfStatus: 113 shows as 1 here but has
// no state there. Unlisted statuses fall to 0.
int16_t OutboxTaskStatus(int16_t s) {
    if (s == 2 || s == 5 || s == 7 || In(s, 110, 114) || s == 210)
        return 1;
    if (s == 3 || s == 6 || In(s, 160, 164))
        return 2;
    return 0;
}

// The key takes its kind from the first status. Later status changes leave the key alone, so a
// task can still be found by the key it started with.
TVeyTaskItem::TVeyTaskItem(int32_t TaskId, const TVeyTaskInfoBlogPostRec& Info)
    : key_{TaskId, Info.ArticleId, Info.BlogListId, TaskKindOfStatus(Info.PostStatus)},
      info_(Info) {
    Derive();
}

bool TVeyTaskItem::MatchesKey(const TVeyTaskKeyRec& Key) const {
    return key_.ArticleId == Key.ArticleId && key_.BlogListId == Key.BlogListId &&
           key_.Kind == Key.Kind;
}

int16_t TVeyTaskItem::SetStatusBase(int16_t base) {
    // Adding the kind to the base keeps the kind readable from the status: an item that began with
    // status 1 has kind 1, runs as 111 and finishes as 161. An item without one of the three kinds
    // keeps its status.
    if (key_.Kind <= 2)
        info_.PostStatus = static_cast<int16_t>(base + key_.Kind);
    Derive();
    return info_.PostStatus;
}

int16_t TVeyTaskItem::SetFinished() {
    return SetStatusBase(160);
}
int16_t TVeyTaskItem::SetRunning() {
    return SetStatusBase(110);
}

void TVeyTaskItem::SetInfo(const TVeyTaskInfoBlogPostRec& Info) {
    info_ = Info;
    Derive();
}

void TVeyTaskItem::SetFlags(uint8_t A, uint8_t B) {
    info_.FlagA = A;
    info_.FlagB = B;
}

void TVeyTaskItem::Derive() {
    // A status without a state, such as 7, leaves the last known state in place.
    const int state = TaskStateOfStatus(info_.PostStatus);
    if (state >= 0)
        state_ = static_cast<uint8_t>(state);
}

TdmBlogOutbox::TdmBlogOutbox() {
    TClientDataSet& d = cdsOutboxPost;
    d.AddField(fPostId, TFieldType::Integer);
    d.AddField(fServerPostId, TFieldType::String);
    d.AddField(fArticleId, TFieldType::Integer);
    d.AddField(fCollectionId, TFieldType::Integer);
    d.AddField(fBlogListId, TFieldType::Integer);
    d.AddField(fPostTitle, TFieldType::String);
    d.AddField(fPostStatus, TFieldType::Integer);
    d.AddField(fDateModified, TFieldType::DateTime);
    d.AddField(fTimeModified, TFieldType::DateTime);
    d.AddField(fArticleDate, TFieldType::DateTime);
    d.AddField(fCollectionName, TFieldType::String);
    d.AddField(fBlogListName, TFieldType::String);
    d.AddField(fTaskStatus, TFieldType::Integer, 0, TFieldKind::Calculated);
    d.AddField(fSignatureId, TFieldType::Integer);
    d.AddField(fSignatureSize, TFieldType::Integer);
    d.CreateDataSet();
    // The column is computed from PostStatus, so writing a new status to a row is enough to update
    // what is shown.
    d.SetTableOnCalcFields([](TClientDataSet& row) {
        const auto status = static_cast<int16_t>(row.FieldByName(fPostStatus).AsInteger());
        row.FieldByName(fTaskStatus).SetAsInteger(OutboxTaskStatus(status));
    });
    // The clone shares the rows but has a cursor of its own, so the look-ups on cdsOutboxPost do
    // not move the row the user has focused.
    cdsOutboxPostDisplay.CloneCursor(cdsOutboxPost, true);
}

bool TdmBlogOutbox::Locate(int32_t ArticleId, int32_t BlogListId) {
    return cdsOutboxPost.Locate(kLocateKey, QVariantList{ArticleId, BlogListId});
}

void TdmBlogOutbox::AppendPost(const TVeyTaskInfoBlogPostRec& Info) {
    TClientDataSet& d = cdsOutboxPost;
    d.Append();
    d.SetFieldValue(fPostId, Info.PostId);
    d.SetFieldValue(fServerPostId, Info.ServerPostId);
    d.SetFieldValue(fArticleId, Info.ArticleId);
    d.SetFieldValue(fCollectionId, Info.CollectionId);
    d.SetFieldValue(fBlogListId, Info.BlogListId);
    d.SetFieldValue(fPostTitle, Info.PostTitle);
    d.SetFieldValue(fPostStatus, int(Info.PostStatus));
    // One date value fills two columns, whole days and the fraction of a day: 45000.75 becomes
    // 45000 and 0.75, which is 18:00. Without a date both stay unset.
    if (Info.Modified != NoDateTime) {
        d.SetFieldValue(fDateModified, std::floor(Info.Modified));
        d.SetFieldValue(fTimeModified, Info.Modified - std::floor(Info.Modified));
    }
    if (Info.ArticleDate != NoDateTime)
        d.SetFieldValue(fArticleDate, Info.ArticleDate);
    d.SetFieldValue(fCollectionName, Info.CollectionName);
    d.SetFieldValue(fBlogListName, Info.BlogListName);
    d.SetFieldValue(fSignatureId, Info.SignatureId);
    d.SetFieldValue(fSignatureSize, Info.SignatureSize);
    d.Post();
}

void TdmBlogOutbox::DeletePost(int32_t ArticleId, int32_t BlogListId) {
    // Both views are held still during the search and the deletion, and released in reverse order
    // even when no row was found.
    cdsOutboxPost.DisableControls();
    cdsOutboxPostDisplay.DisableControls();
    if (Locate(ArticleId, BlogListId))
        cdsOutboxPost.Delete();
    cdsOutboxPostDisplay.EnableControls();
    cdsOutboxPost.EnableControls();
}

void TdmBlogOutbox::SetPostStatus(int32_t ArticleId, int32_t BlogListId, int16_t Status) {
    if (!Locate(ArticleId, BlogListId))
        return;
    cdsOutboxPost.Edit();
    cdsOutboxPost.SetFieldValue(fPostStatus, int(Status));
    cdsOutboxPost.Post();
}

// Reads the display cursor, the one that follows the user. 0 stands for no row, and FindFocused
// relies on that.
int32_t TdmBlogOutbox::GetFocusedPostId() {
    if (cdsOutboxPostDisplay.IsEmpty())
        return 0;
    return cdsOutboxPostDisplay.FieldByName(fPostId).AsInteger();
}

// One lock serves the list and the controller's steps around it. It must be recursive:
// GetArticleAndBlog calls FindByTaskId, which calls GetItem, and each of them takes it again.
std::recursive_mutex& BlogTaskListLock() {
    static std::recursive_mutex lock;
    return lock;
}

namespace {
using TGuard = std::lock_guard<std::recursive_mutex>;
}

TVeyTaskList::TVeyTaskList() = default;

template <class Pred>
int TVeyTaskList::IndexOf(Pred pred) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (pred(*items_[i]))
            return static_cast<int>(i);
    return -1;
}

// Its callers hold the lock, so the handler runs under it and on the thread that made the change.
void TVeyTaskList::Changed() {
    if (onChange_)
        onChange_(GetCounts());
}

int TVeyTaskList::AddTask(int32_t TaskId, const TVeyTaskInfoBlogPostRec& Info) {
    TGuard guard(BlogTaskListLock());
    auto item = std::make_shared<TVeyTaskItem>(TaskId, Info);
    const int found = IndexOf([&](const TVeyTaskItem& i) { return i.MatchesKey(item->Key()); });
    int index = found;
    // A task with the same article, blog and kind gets no second entry: the existing item is set
    // to running and keeps its own task id, and the new item is dropped. Either way the index of
    // the entry in use is returned.
    if (found >= 0) {
        TVeyTaskItem& existing = *items_[static_cast<size_t>(found)];
        outbox_.SetPostStatus(existing.Key().ArticleId, existing.Key().BlogListId,
                              existing.SetRunning());
    } else {
        items_.push_back(item);
        outbox_.AppendPost(Info);
        index = static_cast<int>(items_.size()) - 1;
    }
    Changed();
    return index;
}

void TVeyTaskList::RemoveAt(int Index) {
    // The index must be valid; callers check it. The row goes first, found through the item's key,
    // and the counts are reported after both are gone.
    const TVeyTaskItemPtr item = items_[static_cast<size_t>(Index)];
    outbox_.DeletePost(item->Key().ArticleId, item->Key().BlogListId);
    items_.erase(items_.begin() + Index);
    Changed();
}

void TVeyTaskList::RemoveByPostId(int32_t PostId) {
    TGuard guard(BlogTaskListLock());
    const int i = IndexOf([&](const TVeyTaskItem& t) { return t.MatchesPostId(PostId); });
    if (i < 0)
        return;
    const TVeyTaskItem& item = *items_[static_cast<size_t>(i)];
    // A waiting item is cancelled too: else its job would still run later.
    if (item.State() <= 1 && cancel_) {
        // The lock stays held during the call, and a report that comes back on this thread can
        // enter the list again. Neither the index nor the item reference may be used afterwards,
        // hence the second look-up.
        cancel_(item.TaskId());
        // The cancel's own reports may have removed the item already.
        const int again = IndexOf([&](const TVeyTaskItem& t) { return t.MatchesPostId(PostId); });
        if (again >= 0)
            RemoveAt(again);
        return;
    }
    RemoveAt(i);
}

void TVeyTaskList::RemoveByTaskId(int32_t TaskId) {
    TGuard guard(BlogTaskListLock());
    const int i = IndexOf([&](const TVeyTaskItem& t) { return t.MatchesTaskId(TaskId); });
    if (i >= 0)
        RemoveAt(i);
}

void TVeyTaskList::RemoveByKey(const TVeyTaskKeyRec& Key) {
    TGuard guard(BlogTaskListLock());
    const int i = IndexOf([&](const TVeyTaskItem& t) { return t.MatchesKey(Key); });
    if (i >= 0)
        RemoveAt(i);
}

void TVeyTaskList::Mark(int Index, bool Finished) {
    // The look-ups pass -1 for an unknown task, which is ignored without a change event.
    if (Index < 0)
        return;
    TVeyTaskItem& item = *items_[static_cast<size_t>(Index)];
    // The item works out the full status from its kind, and the same number goes to the row, so
    // the two cannot differ.
    const int16_t status = Finished ? item.SetFinished() : item.SetRunning();
    outbox_.SetPostStatus(item.Key().ArticleId, item.Key().BlogListId, status);
    Changed();
}

// The lock is held for the whole step, not only the look-up, so that no other
// thread sees the item changed and its row not yet.
void TVeyTaskList::MarkFinished(int32_t TaskId) {
    TGuard guard(BlogTaskListLock());
    Mark(IndexOf([&](const TVeyTaskItem& t) { return t.MatchesTaskId(TaskId); }), true);
}

void TVeyTaskList::MarkFinishedByKey(const TVeyTaskKeyRec& Key) {
    TGuard guard(BlogTaskListLock());
    Mark(IndexOf([&](const TVeyTaskItem& t) { return t.MatchesKey(Key); }), true);
}

void TVeyTaskList::MarkRunning(int32_t TaskId) {
    TGuard guard(BlogTaskListLock());
    Mark(IndexOf([&](const TVeyTaskItem& t) { return t.MatchesTaskId(TaskId); }), false);
}

bool TVeyTaskList::SetPostStatus(int32_t TaskId, int16_t Status) {
    TGuard guard(BlogTaskListLock());
    const int i = IndexOf([&](const TVeyTaskItem& t) { return t.MatchesTaskId(TaskId); });
    if (i < 0)
        return false;
    TVeyTaskItem& item = *items_[static_cast<size_t>(i)];
    // Unlike the Mark methods this takes any status as given. With 7, the item keeps its former
    // state while the outbox column shows 1.
    TVeyTaskInfoBlogPostRec info = item.Info();
    info.PostStatus = Status;
    item.SetInfo(info);
    outbox_.SetPostStatus(item.Key().ArticleId, item.Key().BlogListId, Status);
    Changed();
    return true;
}

void TVeyTaskList::SetArticleFlags(int32_t ArticleId, uint8_t A, uint8_t B) {
    TGuard guard(BlogTaskListLock());
    // An article can have an item for each blog, so the loop goes on after the first match. The
    // flags affect neither counts nor rows, so no change is reported.
    for (const TVeyTaskItemPtr& item : items_)
        if (item->Info().ArticleId == ArticleId)
            item->SetFlags(A, B);
}

bool TVeyTaskList::GetArticleAndBlog(int32_t TaskId, int32_t& ArticleId, int32_t& BlogListId) {
    TGuard guard(BlogTaskListLock());
    // For an unknown task the two output arguments keep their values.
    const TVeyTaskItemPtr item = FindByTaskId(TaskId);
    if (!item)
        return false;
    ArticleId = item->Key().ArticleId;
    BlogListId = item->Key().BlogListId;
    return true;
}

int TVeyTaskList::GetCount() {
    TGuard guard(BlogTaskListLock());
    return static_cast<int>(items_.size());
}

TVeyTaskItemPtr TVeyTaskList::GetItem(int Index) {
    TGuard guard(BlogTaskListLock());
    // The Find methods pass the result of IndexOf straight in, so -1 must give an empty pointer.
    if (Index < 0 || Index >= static_cast<int>(items_.size()))
        return {};
    return items_[static_cast<size_t>(Index)];
}

TVeyTaskItemPtr TVeyTaskList::FindByTaskId(int32_t TaskId) {
    TGuard guard(BlogTaskListLock());
    return GetItem(IndexOf([&](const TVeyTaskItem& t) { return t.MatchesTaskId(TaskId); }));
}

TVeyTaskItemPtr TVeyTaskList::FindByKey(const TVeyTaskKeyRec& Key) {
    TGuard guard(BlogTaskListLock());
    return GetItem(IndexOf([&](const TVeyTaskItem& t) { return t.MatchesKey(Key); }));
}

TVeyTaskItemPtr TVeyTaskList::FindByPostId(int32_t PostId) {
    TGuard guard(BlogTaskListLock());
    return GetItem(IndexOf([&](const TVeyTaskItem& t) { return t.MatchesPostId(PostId); }));
}

TVeyTaskItemPtr TVeyTaskList::FindByArticleAndBlog(int32_t ArticleId, int32_t BlogListId) {
    TGuard guard(BlogTaskListLock());
    // The kind is not compared; if several items share article and blog, the first one added is
    // returned.
    return GetItem(IndexOf([&](const TVeyTaskItem& t) {
        return t.Key().ArticleId == ArticleId && t.Key().BlogListId == BlogListId;
    }));
}

TVeyTaskItemPtr TVeyTaskList::FindFocused() {
    TGuard guard(BlogTaskListLock());
    const int32_t postId = outbox_.GetFocusedPostId();
    return postId ? FindByPostId(postId) : TVeyTaskItemPtr{};
}

TVeyTaskListCountsRec TVeyTaskList::GetCounts() {
    TGuard guard(BlogTaskListLock());
    TVeyTaskListCountsRec counts;
    counts.Total = static_cast<int32_t>(items_.size());
    for (const TVeyTaskItemPtr& item : items_) {
        // An item in none of the three states would count in Total alone.
        if (item->State() == 0)
            ++counts.Waiting;
        else if (item->State() == 2)
            ++counts.Finished;
        else if (item->State() == 1)
            ++counts.Running;
    }
    return counts;
}

/*
 * Holds queued micro-blog requests and runs the automatic backups among them. An inserted item
 * goes straight into the queue, or through OnInsert, or, with neither, to OnRemove. The
 * auto-backup thread installs an OnInsert that posts the item's raw pointer to its hidden window,
 * whose handler puts it into the queue; Execute then pops it and passes it with a slot to the
 * start routine. Ownership therefore moves from the caller to the message, the queue and the
 * thread in turn.
 */
#include "VeyMicroBlogManageQueue.h"

#include "Exception.h"
#include "QuissetLog.h"

namespace {

constexpr int kSlots = 5;

// A failed cast leaves the object with the parameter, which destroys it on return; release comes
// only after the cast has succeeded, so there is one owner at any time.
std::unique_ptr<TVeyMicroBlogTaskInQueue> AsItem(std::unique_ptr<TObject> object) {
    auto* item = dynamic_cast<TVeyMicroBlogTaskInQueue*>(object.get());
    if (!item)
        return nullptr;
    (void)object.release();
    return std::unique_ptr<TVeyMicroBlogTaskInQueue>(item);
}

}  // namespace

TVeyMicroBlogManageQueue::TVeyMicroBlogManageQueue(const QString& eventName,
                                                   const QString& semaphoreName,
                                                   TCriticalSection& lock)
    : TVeyMutiInQueue(eventName, semaphoreName, kSlots, lock) {}

void TVeyMicroBlogManageQueue::Insert(std::unique_ptr<TVeyMicroBlogTaskInQueue> item, bool urgent) {
    if (!item)
        return;
    // DirectInsert wins over OnInsert: a queue with both set bypasses the window.
    if (DirectInsert) {
        if (urgent)
            PushBack(std::move(item));
        else
            PushFront(std::move(item));
        return;
    }
    if (OnInsert) {
        OnInsert(std::move(item), urgent);
        return;
    }
    if (OnRemove)
        OnRemove(*item);
}

void TVeyMicroBlogManageQueue::Remove(int32_t taskId, bool all) {
    auto removed = ExtractIf([&](TObject* object) {
        auto* item = dynamic_cast<TVeyMicroBlogTaskInQueue*>(object);
        return item && (all || item->TaskId == taskId);
    });
    // The static cast is enough, as the filter let only this type through. With ids 7 and 8
    // queued, Remove(7, true) takes out both and calls OnRemove for 7.
    for (auto& object : removed) {
        auto* item = static_cast<TVeyMicroBlogTaskInQueue*>(object.get());
        if (item->TaskId == taskId && OnRemove)
            OnRemove(*item);
    }
}

std::vector<std::unique_ptr<TVeyMicroBlogTaskInQueue>> TVeyMicroBlogManageQueue::TakeAll() {
    std::vector<std::unique_ptr<TVeyMicroBlogTaskInQueue>> items;
    for (auto& object : ExtractIf([](TObject*) { return true; }))
        if (auto item = AsItem(std::move(object)))
            items.push_back(std::move(item));
    return items;
}

// ------------------------------------------------------ auto-backup thread

TVeyAutoBackupThread::TVeyAutoBackupThread(TVeyMicroBlogManageQueue& queue) : queue_(queue) {
    Name = QStringLiteral("MicroBlog Auto Backup");
    window_ = std::make_unique<TMessageWindow>([this](UINT msg, WPARAM w, LPARAM) -> LRESULT {
        if (msg != WM_MICROBLOG_AUTOBACKUP_ADDTASK_HEAD &&
            msg != WM_MICROBLOG_AUTOBACKUP_ADDTASK_TAIL)
            return 0;
        std::unique_ptr<TVeyMicroBlogTaskInQueue> item(
            reinterpret_cast<TVeyMicroBlogTaskInQueue*>(w));
        if (msg == WM_MICROBLOG_AUTOBACKUP_ADDTASK_TAIL)
            queue_.PushBack(std::move(item));
        else
            queue_.PushFront(std::move(item));
        return 0;
    });
    queue_.OnInsert = [this](std::unique_ptr<TVeyMicroBlogTaskInQueue> item, bool urgent) {
        // Released before posting: once the post succeeds the handler may already have deleted the
        // item, so the message must be its sole owner.
        TVeyMicroBlogTaskInQueue* raw = item.release();
        const UINT msg =
            urgent ? WM_MICROBLOG_AUTOBACKUP_ADDTASK_TAIL : WM_MICROBLOG_AUTOBACKUP_ADDTASK_HEAD;
        if (!PostMessage(window_->Handle(), msg, reinterpret_cast<WPARAM>(raw), 0)) {
            // The message was not queued, so ownership comes back here and the item is completed
            // through OnRemove.
            std::unique_ptr<TVeyMicroBlogTaskInQueue> back(raw);
            if (queue_.OnRemove)
                queue_.OnRemove(*back);
        }
    };
    Resume();
}

TVeyAutoBackupThread::~TVeyAutoBackupThread() {
    // WakeUp does nothing until the thread is terminated, so the order counts; the wait keeps
    // Execute from outliving the members it uses.
    Terminate();
    WakeUp();
    (void)TThread::WaitFor();
    // The callback captures this, and the queue outlives the thread; a later Insert falls through
    // to OnRemove.
    queue_.OnInsert = {};
}

HWND TVeyAutoBackupThread::Window() const {
    return window_ ? window_->Handle() : 0;
}

void TVeyAutoBackupThread::SetOnError(TError handler) {
    std::lock_guard guard(lock_);
    onError_ = std::move(handler);
}

void TVeyAutoBackupThread::WakeUp() {
    if (!Terminated())
        return;
    queue_.SetEvent();
    queue_.WakeWaiters();
}

void TVeyAutoBackupThread::Execute() {
    SetDebugThreadName(Name);
    while (!Terminated()) {
        ++loops_;
        if (!queue_.WaitForItem() || Terminated())
            break;
        if (queue_.ResetIfEmpty())
            continue;
        std::unique_ptr<TObject> item = queue_.Pop([this] { return Terminated(); });
        if (!item)
            continue;
        Dispatch(std::move(item), TVeySlotGuard(queue_));
    }
}

void TVeyAutoBackupThread::Dispatch(std::unique_ptr<TObject> object, TVeySlotGuard slot) {
    uint8_t kind = 0;
    try {
        auto* item = dynamic_cast<TVeyMicroBlogTaskInQueue*>(object.get());
        kind = item ? item->Kind : 0;
        // A foreign object has kind 0 and is refused here too, so item is not null below.
        if (kind != TVeyTaskBackupUserGroup::ItemKind &&
            kind != TVeyTaskBackupStatusGroup::ItemKind)
            throw Exception(QStringLiteral("MicroBlog AutoBackupThread.Execute Count: %1; "
                                           "TaskCount: %2; ErrorTaskType: %3;  SCount: %4")
                                .arg(loops_)
                                .arg(queue_.Count())
                                .arg(kind)
                                .arg(queue_.GetFreeSlots()));
        history_.append({kind, Now()});
        // Keeps the newest 100 entries: the 101st pushes out the first.
        if (history_.size() > 100)
            history_.removeFirst();
        if (start_)
            start_(*item, std::move(slot));
    } catch (const std::exception& e) {
        // The start routine completes its own request; what reaches here is
        // a stray item or a fault of the dispatch, which ends nothing.
        TError handler;
        {
            // Copied under the lock and called outside it, so a handler may itself call SetOnError
            // without deadlock.
            std::lock_guard guard(lock_);
            handler = onError_;
        }
        qCWarning(lcQuisset, "Auto backup: %s; AllTask: %s", qPrintable(ExceptionMessage(e)),
                  qPrintable(History(static_cast<int>(history_.size()))));
        if (handler)
            handler(ExceptionClassName(e), ExceptionMessage(e));
    }
}

// Newest entry first: with three entries and newest 2 it lists indexes 2 and 1. Only this thread's
// Dispatch uses the history, hence no lock.
QString TVeyAutoBackupThread::History(int newest) const {
    QString text;
    for (qsizetype i = history_.size() - 1; i >= 0 && newest > 0; --i, --newest)
        text += QStringLiteral("TaskType: %1, %2; ")
                    .arg(history_[i].Kind)
                    .arg(QDateTimeFromDateTime(history_[i].StartTime).toString(Qt::ISODate));
    return text;
}

#pragma once

#include "JebInterfacedThread.h"
#include "JebSyncObjs.h"
#include "MessageWindow.h"
#include "VeyMicroBlogManagerIntf.h"

#include <QList>
#include <functional>
#include <memory>

// Hidden-window messages of the manager and of the auto-backup thread.
inline constexpr UINT WM_MICROBLOG_ADDTASK_HEAD = 5990;
inline constexpr UINT WM_MICROBLOG_ADDTASK_TAIL = 5991;
inline constexpr UINT WM_MICROBLOG_BACKUPUSERGROUP = 5992;
inline constexpr UINT WM_MICROBLOG_BACKUPSTATUSGROUP = 5993;
inline constexpr UINT WM_MICROBLOG_AUTOBACKUP_ADDTASK_HEAD = 6003;
inline constexpr UINT WM_MICROBLOG_AUTOBACKUP_ADDTASK_TAIL = 6004;

// One queued request; the item owns its copy of the request record.
class TVeyMicroBlogTaskInQueue : public TObject {
public:
    int32_t TaskId = 0;
    uint8_t Kind = 0;  // 1-12
};

template <uint8_t K, class Rec>
class TVeyTaskInQueueOf final : public TVeyMicroBlogTaskInQueue {
public:
    static constexpr uint8_t ItemKind = K;
    using TRequest = Rec;
    explicit TVeyTaskInQueueOf(const Rec& request) : Request(request) {
        TaskId = request.Header.TaskID;
        Kind = K;
    }
    Rec Request;
};

using TVeyTaskVerifyAccount = TVeyTaskInQueueOf<1, TVeyMicroBlogVerifyAccountRec>;
using TVeyTaskBackupUserGroup = TVeyTaskInQueueOf<2, TVeyMicroBlogBackupUserGroupRec>;
using TVeyTaskBackupStatusGroup = TVeyTaskInQueueOf<3, TVeyMicroBlogBackuStatusGroupRec>;
using TVeyTaskPublishStatus = TVeyTaskInQueueOf<4, TVeyMicroBlogPublishStatusRec>;
using TVeyTaskDeleteStatus = TVeyTaskInQueueOf<5, TVeyMicroBlogDeleteStatusRec>;
using TVeyTaskFriendShipMaintainance = TVeyTaskInQueueOf<6, TVeyMicroBlogFriendShipMaintainanceRec>;
using TVeyTaskGetUserDetail = TVeyTaskInQueueOf<7, TVeyMicroBlogGetUserDetailRec>;
using TVeyTaskGetStatusGroupLatestID = TVeyTaskInQueueOf<8, TVeyMicroBlogGetStatusGroupLatestIDRec>;
using TVeyTaskOrganizeFavourite = TVeyTaskInQueueOf<9, TVeyMicroBlogOrganizeFavouriteRec>;
using TVeyTaskBlocksMaintainance = TVeyTaskInQueueOf<10, TVeyMicroBlogBlocksMaintainanceRec>;
using TVeyTaskPrepareLogin = TVeyTaskInQueueOf<11, TVeyMicroBlogPrepareLoginRec>;
using TVeyTaskLogin = TVeyTaskInQueueOf<12, TVeyMicroBlogLoginRec>;

// The manager's work queue: 5 execution slots, insertions through a
// callback (the owner's hidden window) unless inserted directly.
class TVeyMicroBlogManageQueue final : public TVeyMutiInQueue {
public:
    using TItemEvent = std::function<void(TVeyMicroBlogTaskInQueue& item)>;
    using TInsertEvent =
        std::function<void(std::unique_ptr<TVeyMicroBlogTaskInQueue> item, bool urgent)>;

    TVeyMicroBlogManageQueue(const QString& eventName, const QString& semaphoreName,
                             TCriticalSection& lock);

    TItemEvent OnRemove;
    TInsertEvent OnInsert;
    bool DirectInsert = false;

    // Urgent: taken next; otherwise after everything queued. Without a way
    // in the item is handed to OnRemove so that it still completes.
    void Insert(std::unique_ptr<TVeyMicroBlogTaskInQueue> item, bool urgent);
    // Items of the id (any item with all) are taken out under the lock and
    // only then handed on: OnRemove for those of the id, dropped otherwise.
    void Remove(int32_t taskId, bool all);
    // Every queued item, taken out.
    std::vector<std::unique_ptr<TVeyMicroBlogTaskInQueue>> TakeAll();
};

// Schedule's automatic backups: consumes the backup queue.
class TVeyAutoBackupThread final : public TJebInterfacedThread {
public:
    using TStart = std::function<void(TVeyMicroBlogTaskInQueue& item, TVeySlotGuard slot)>;
    using TError = std::function<void(const QString& errorClass, const QString& message)>;

    // Runs at once; its window lives on the calling thread.
    explicit TVeyAutoBackupThread(TVeyMicroBlogManageQueue& queue);
    ~TVeyAutoBackupThread() override;

    void SetStart(TStart start) { start_ = std::move(start); }
    void SetOnError(TError handler);
    void WakeUp() override;
    [[nodiscard]] HWND Window() const;

protected:
    void Execute() override;

private:
    void Dispatch(std::unique_ptr<TObject> object, TVeySlotGuard slot);
    QString History(int newest) const;

    struct THistory {
        uint8_t Kind = 0;
        TDateTime StartTime = NoDateTime;
    };
    TVeyMicroBlogManageQueue& queue_;
    std::unique_ptr<TMessageWindow> window_;
    std::mutex lock_;
    TError onError_;
    TStart start_;
    int32_t loops_ = 0;
    QList<THistory> history_;
};

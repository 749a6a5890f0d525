#pragma once

#include "JebInterfaceAutoList.h"
#include "JebSingleton.h"
#include "VeyMicroBlogManageQueue.h"
#include "VeyMicroBlogManagerIntf.h"
#include "VeyMicroBlogTaskIntf.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TVeyMicroBlogTaskClass;
class TVeySchedulePlan;
class TVeyScheduleOper;
class TVeySystemInfo;
class TVeyPMOverlapControl;
class TVeyUserPicDownload;
struct IJovDownloadManager;

// The address that the program's own statuses link to when the service
// gives none (a setting; empty leaves the link empty).
void SetMicroBlogProductSite(const QString& address);

// The process's micro-blog manager: its thread serves the task queue, the
// auto-backup thread the backup queue, one task thread per started request.
// Every request ends with exactly one completion (success, failure, cancel,
// shut-down); the execution slot it took travels with it and comes back
// with that completion. Created on the host's UI thread, which owns the
// hidden windows and the schedule timer.
class TVeyMicroBlogManager final
    : public TJebSingletonInterfacedThread<TVeyMicroBlogManager, IVeyMicroBlogManager> {
public:
    // What the manager binds; tests replace it before the manager exists.
    struct THooks {
        std::function<void(int32_t hostId, TVeyMicroBlogInfoRec& info)> ServiceInfo;
        std::function<IPtr<IJovDownloadManager>()> DownloadManager;
    };
    static void SetHooks(THooks hooks);
    static THooks DefaultHooks();

    TVeyMicroBlogManager();
    ~TVeyMicroBlogManager() override;

#define VEY_MB_GETTER(Name) TVeyMBOn##Name##Event GetOn##Name() override;
    VEY_MICROBLOG_MANAGER_EVENTS(VEY_MB_GETTER)
#undef VEY_MB_GETTER
#define VEY_MB_SETTER(Name) void SetOn##Name(TVeyMBOn##Name##Event handler) override;
    VEY_MICROBLOG_MANAGER_SETTERS(VEY_MB_SETTER)
    VEY_MB_SETTER(GetAccountInfo)
    VEY_MB_SETTER(GetFriendInfo)
    VEY_MB_SETTER(SaveContentToImage)
#undef VEY_MB_SETTER
    void SetDefaultUserPicture(const QByteArray& picture) override;

    int32_t PrepareLogin(const TVeyMicroBlogPrepareLoginRec& request) override;
    int32_t Login(const TVeyMicroBlogLoginRec& request) override;
    int32_t VerifyAccount(const TVeyMicroBlogVerifyAccountRec& request) override;
    int32_t BackupUserGroup(const TVeyMicroBlogBackupUserGroupRec& request) override;
    int32_t BackupStatusGroup(const TVeyMicroBlogBackuStatusGroupRec& request) override;
    int32_t PublishStatus(const TVeyMicroBlogPublishStatusRec& request) override;
    int32_t DeleteStatus(const TVeyMicroBlogDeleteStatusRec& request) override;
    int32_t FriendShipMaintainance(const TVeyMicroBlogFriendShipMaintainanceRec& request) override;
    int32_t OrganizeFavourite(const TVeyMicroBlogOrganizeFavouriteRec& request) override;
    int32_t BlocksMaintainance(const TVeyMicroBlogBlocksMaintainanceRec& request) override;
    int32_t GetUserDetail(const TVeyMicroBlogGetUserDetailRec& request) override;
    int32_t GetStatusGroupLatestID(const TVeyMicroBlogGetStatusGroupLatestIDRec& request) override;

    void GetUserHomepage(const TVeyMicroBlogGetUserHomepageRec& request, QString& address) override;
    void GetStatusPermalink(const TVeyMicroBlogGetStatusPermalinkRec& request,
                            QString& address) override;
    void GetOfficialAccount(int32_t serviceType, TKibMicroblogUserNameInfoRec& name) override;
    void BuildReplyText(int32_t serviceType, TVeyMicroBlogServerAdditionalInfoRec& rules) override;
    void GetSupportedServices(TVeyMicroBlogProviderInfoArray& services) override;
    void ExtractMentions(int32_t serviceType, const QString& text, QStringList& mentions) override;

    void AddAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec& update) override;
    void RemoveAutoUpdate(const TVeyMicroBlogAutoUpdateInfoRec& update) override;
    void SetScheduleActive(bool active, int32_t seconds) override;
    bool CancelTask(int32_t taskId) override;
    bool CancelAccountTasks(int32_t taskId, bool all) override;
    // Stops the schedule, completes every queued request aborted, aborts the
    // running ones and joins every thread of the manager. Later submissions
    // complete aborted at once. Idempotent; UI thread.
    void Shutdown() override;

    // One turn of the schedule (the timer's event).
    void ScheduleTick();
    [[nodiscard]] int FreeSlots(bool backupQueue) const;
    [[nodiscard]] int RunningTasks();
    [[nodiscard]] bool AutoBackupRunning() const;
    [[nodiscard]] HWND Window() const {
        return window_ ? window_->Handle() : 0;
    }

    using TSlot = std::shared_ptr<TVeySlotGuard>;

protected:
    void Execute() override;
    void WakeUp() override;

private:
    struct TEvents;
    struct TPendingGroup;

    template <class Item>
    void Submit(const typename Item::TRequest& request);
    void Queue(std::unique_ptr<TVeyMicroBlogTaskInQueue> item);
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void Dispatch(TVeyMicroBlogTaskInQueue& item, TSlot slot);
    void AbortItem(TVeyMicroBlogTaskInQueue& item);
    [[nodiscard]] bool IsCancelled(int32_t taskId);
    [[nodiscard]] TVeyMicroBlogInfoRec ServiceOf(int32_t hostId);
    void TaskEnded(const TVeyTaskActionRec& header);
    std::vector<IPtr<IVeyMicroBlogTask>> Tasks();
    void ReportError(const QString& errorClass, const QString& message);

    // Every task request starts from the host request's header, account and
    // service; fill adds what the kind carries besides.
    template <class TaskReq, class TaskRec, class HostReq>
    void Launch(const HostReq& from, const std::function<void(TaskReq&)>& fill,
                std::function<void(const TaskRec&, TSlot)> handler,
                TVeyMBTaskEvent<TaskRec> TVeyMBTaskEventTable::*event, TSlot slot);

    // The start routines, one per request kind.
    void Start(const TVeyMicroBlogVerifyAccountRec& r, TSlot slot);
    void Start(const TVeyMicroBlogBackupUserGroupRec& r, TSlot slot);
    void Start(const TVeyMicroBlogBackuStatusGroupRec& r, TSlot slot);
    void Start(const TVeyMicroBlogPublishStatusRec& r, TSlot slot);
    void Start(const TVeyMicroBlogDeleteStatusRec& r, TSlot slot);
    void Start(const TVeyMicroBlogFriendShipMaintainanceRec& r, TSlot slot);
    void Start(const TVeyMicroBlogGetUserDetailRec& r, TSlot slot);
    void Start(const TVeyMicroBlogGetStatusGroupLatestIDRec& r, TSlot slot);
    void Start(const TVeyMicroBlogOrganizeFavouriteRec& r, TSlot slot);
    void Start(const TVeyMicroBlogBlocksMaintainanceRec& r, TSlot slot);
    void Start(const TVeyMicroBlogPrepareLoginRec& r, TSlot slot);
    void Start(const TVeyMicroBlogLoginRec& r, TSlot slot);

    // Completion handlers: the host record, its event, the slot back.
    void StatusGroupDone(const TVeyMBTaskBackupStatusGroupCompleteRec& c, TSlot slot);
    bool FillUsersNamedByDisplayName(TVeyMicroBlogBackupStatusGroupCompleteRec& record,
                                     int32_t serviceType);
    bool TakeUserDetail(const TVeyMicroBlogGetUserDetailCompleteRec& detail);
    void PictureStep(TVeyMicroBlogGetUserDetailCompleteRec record, TSlot slot);
    void PictureDone(TVeyMicroBlogGetUserDetailCompleteRec& record);

    std::unique_ptr<TEvents> events_;
    std::unique_ptr<TVeySystemInfo> systemInfo_;
    std::unique_ptr<TVeyPMOverlapControl> overlap_;
    std::unique_ptr<TVeyScheduleOper> schedule_;
    std::unique_ptr<TVeySchedulePlan> plan_;
    TCriticalSection taskQueueLock_;
    TCriticalSection backupQueueLock_;
    std::unique_ptr<TVeyMicroBlogManageQueue> taskQueue_;
    std::unique_ptr<TVeyMicroBlogManageQueue> backupQueue_;
    std::unique_ptr<TMessageWindow> window_;
    IPtr<TVeyAutoBackupThread> autoBackup_;
    std::unique_ptr<TVeyUserPicDownload> pictures_;
    std::mutex reaperLock_;
    IPtr<TJebInterfaceAutoList> reaper_;
    std::mutex cancelledLock_;
    std::vector<int32_t> cancelled_;
    std::mutex pendingLock_;
    std::vector<TPendingGroup> pending_;
    std::atomic<bool> closed_{false};
    std::atomic<bool> shutDown_{false};
    uint8_t hostKind_ = 0;
    int32_t loops_ = 0;
};

#pragma once

// What the module's units share: the bound libraries and the gate through
// which every library callback reaches the module.

#include "EskrowIntf.h"
#include "HolvaneIntf.h"
#include "JebDownloadFileIntf.h"
#include "JebFTPWorkIntf.h"
#include "JebSystemManagerIntf.h"
#include "JovPostPropertyRecords.h"
#include "KibRoTaskIntf.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskUserDetails.h"
#include "VeyBlogManagerIntf.h"
#include "VeyBlogManagerRecords.h"
#include "VeyGraphicsIntf.h"
#include "VeyMicroBlogManagerIntf.h"
#include "VeyRuleManagerIntf.h"

#include <QLoggingCategory>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

Q_DECLARE_LOGGING_CATEGORY(lcTasks)

// Callbacks hold the gate, not the module: once the module has closed it,
// a callback that still fires returns without touching anything. Closing
// waits for the callbacks that are inside, delivering their sends.
class TKibRoTaskGate {
public:
    explicit TKibRoTaskGate(TdmRoTaskManager* owner) : owner_(owner) {}

    template <class Work>
    void Run(Work&& work) noexcept {
        std::shared_lock lock(mutex_);
        if (!owner_)
            return;
        try {
            work(*owner_);
        } catch (...) {
            // Nothing is thrown back into the library's thread.
            TdmRoTaskManager::ReportError(std::current_exception());
        }
    }
    void Close();

private:
    std::shared_timed_mutex mutex_;
    TdmRoTaskManager* owner_;
};

struct TdmRoTaskManager::TState {
    std::shared_ptr<TKibRoTaskGate> Gate;
    IPtr<IVeyGraphics> Graphics;
    IPtr<IJebSystemManager> SystemManager;
    IPtr<IJebSMVersionProcess> VersionProcess;
    IPtr<IHolvane> SystemService;
    IPtr<IVeyBlogManager> BlogManager;
    IPtr<IVeyRuleManager> RuleManager;
    IPtr<IVeyBlogSupportInfo> SupportInfo;
    IPtr<IJebFTPWork> FTPWork;
    IPtr<IVeyMicroBlogManager> MicroBlogManager;
    IPtr<IInterface> PhotoManager;
    IPtr<IJebDownloadFile> DownloadFile;
    IPtr<IKibRoTaskDownloadManager> DownloadManager;
    std::vector<TVeyPlanningTaskInfoRec> PendingPlanning;
    // Records handed over by the delayed start-up timer; never reset, so
    // records added after the timer ended are not handed over by it.
    int SentPlanning = 0;
    TVeyMicroBlogDownloadUserDetailTaskList UserDetails;
    // Two user-detail completions reach the UI one after the other.
    std::mutex UserDetailCompletion;
    // Comment jobs by (job type, comment id): the blog manager's task id.
    std::map<std::pair<int, int32_t>, int32_t> CommentTasks;
    // The captcha being relayed; one at a time.
    TVeyCaptchaRequireRec Captcha;
    // The wizard's friend and follower lists by task: the service's host.
    std::map<int32_t, int32_t> FriendListHosts;
    // Publications waiting for their time, by job; UI thread.
    std::map<int32_t, TVeyMicroBlogPublishStatusRec> ScheduledPublications;
    // The flags each publication was ordered with, by task id: {as text,
    // no alert}. UI thread.
    std::map<int32_t, std::pair<uint8_t, uint8_t>> PublicationFlags;
    // Endpoint probes of the account wizard; destroyed first, each waits
    // for its thread.
    std::vector<std::future<void>> RuleWork;
};

// Raises an event of the module on the UI thread: subscribers never run on
// a library's thread. The library's thread waits, so what the work refers
// to stays valid.
void RaiseOnUiThread(const TdmRoTaskManager& m, const std::function<void()>& work);

// The callbacks registered with the blog manager, each by name.
void RegisterBlogManagerCallbacks(IVeyBlogManager& manager,
                                  const std::shared_ptr<TKibRoTaskGate>& gate);

// Callbacks whose work belongs to the operations built on this module; they
// leave the library's record as it came until those are in.
void LibGetAlertCountComplete(TdmRoTaskManager& m, const TVeyGetAlertCountCompleteRec& record);
void LibVerifyCode(TdmRoTaskManager& m, TVeyVerifyCodeInfoRec& request, uint8_t& answer);
void LibGetCommentsComplete(TdmRoTaskManager& m, const TKibGetCommentsCompleteRec& record);
void LibPicasaTokenCaptcha(TdmRoTaskManager& m, TVeyCaptchaRequireRec& request);
void LibGetPingAutoDiscoveryComplete(TdmRoTaskManager& m,
                                     const TJebCWSGetPingAutoDiscoveryCompleteRec& record);
void OnGetPublishPostPingList(TdmRoTaskManager& m);
void LibGetUserDetailComplete(TdmRoTaskManager& m, const TVeyMicroBlogGetUserDetailCompleteRec& r);
void LibFriendShipMaintainanceComplete(TdmRoTaskManager& m,
                                       const TVeyMicroBlogFriendShipMaintainanceCompleteRec& r);
void LibMicroBlogVerifyAccountComplete(TdmRoTaskManager& m,
                                       const TVeyMicroBlogVerifyAccountCompleteRec& r);
void LibMicroBlogPrepareLoginComplete(TdmRoTaskManager& m,
                                      const TVeyMicroBlogPrepareLoginCompleteRec& r);
void LibMicroBlogLoginComplete(TdmRoTaskManager& m, const TVeyMicroBlogLoginCompleteRec& r);
void LibStatusGroupLatestIDComplete(TdmRoTaskManager& m,
                                    const TVeyMicroBlogGetStatusGroupLatestIDCompleteRec& r);
void LibPrepareLoginComplete(TdmRoTaskManager& m, const TKibBMPrepareLoginCompleteRec& record);
void LibLoginComplete(TdmRoTaskManager& m, const TKibBMLoginCompleteRec& record);
// A task error of the rule manager; only some task kinds reach the windows.
void LibRuleTaskError(TdmRoTaskManager& m, int32_t taskKind, const TVeyExecutionStatusRec& status);

// The store's category of a status group's statuses, 0 for an unknown group;
// the newest status is kept for categories 1 to 4 (the timelines).
[[nodiscard]] uint8_t StatusGroupCategory(uint8_t group);
[[nodiscard]] bool KeepsLatestStatus(uint8_t category);

// The stored property record of a post; false when none can be read.
[[nodiscard]] bool ReadPostPropertyRecord(int32_t articleId, int32_t blogId,
                                          TJovPostPropertyInfoRec& post);

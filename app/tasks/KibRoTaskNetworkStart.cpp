// Around the open database: the session hand-over, the start and stop of the
// libraries' schedules and the delayed hand-over of held-back planning.

#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibRoTaskManager_p.h"
#include "KibSystemUtils.h"
#include "VeyPhotoManagerIntf.h"

#include <QTimer>

namespace {

bool BoolOption(const char* key) {
    bool value = false;
    if (dmOptions())
        (void)dmOptions()->GetBoolOption(QString::fromLatin1(key), value, false);
    return value;
}

}  // namespace

void TdmRoTaskManager::SetDatabaseSession(const TJovDBAuthenticateToken& token) {
    const TJovDBAuthenticateToken copy = token;
    if (IVeyBlogManager* manager = state_->BlogManager.get())
        manager->SetDatabaseSession(copy);
    // The photo library reads the blogs' assigned storage and keeps the
    // copies of shared photos.
    if (const IPtr<IVeyPhotoManagerIntf> photos = Photos())
        photos->SetDatabaseSession(copy);
    // The rule manager keeps the hosts that discovery and tests find.
    if (IVeyRuleManager* rules = state_->RuleManager.get()) {
        try {
            rules->SetDatabaseSession(copy);
        } catch (const std::exception& e) {
            qCWarning(lcTasks) << "the rule manager refused the database session:" << e.what();
        }
    }
}

void TdmRoTaskManager::ApplyDatabaseToken() {
    if (!state_->SystemManager)
        return;
    IPtr<IJebSetupProxy> proxy;
    state_->SystemManager->GetSetupProxy(proxy);
    if (proxy)
        proxy->ApplyProxySettings(DatabaseToken());
}

void TdmRoTaskManager::StartNetworkTasks() {
    if (started_)
        return;
    ApplyPostOptions();
    if (IVeyBlogManager* manager = state_->BlogManager.get())
        manager->SetScheduleActive(true, 60);
    // Without this the accounts' automatic updates are registered but never run.
    SetMicroBlogSchedule(true);
    timDelayStartupTask_->start();
    started_ = true;
    qCDebug(lcTasks, "Network tasks started, schedule kinds %d", int(scheduleKinds_));
}

void TdmRoTaskManager::ApplyPostOptions() {
    skipCaptcha_ = BoolOption("POST_COM_SKIPCAPTCHA") ? 1 : 0;
    if (BoolOption("POST_COM_AUTOSYNC"))
        scheduleKinds_ |= 1;
    else
        scheduleKinds_ &= static_cast<uint8_t>(~1);
    if (IVeyBlogManager* manager = state_->BlogManager.get())
        manager->SetScheduleKinds(scheduleKinds_);
}

void TdmRoTaskManager::StopNetworkTasks() {
    qCDebug(lcTasks, "Network tasks stopped");
    started_ = false;
    if (IVeyBlogManager* manager = state_->BlogManager.get())
        manager->SetScheduleActive(false, 60);
    SetMicroBlogSchedule(false);
}

void TdmRoTaskManager::SetMicroBlogSchedule(bool active) {
    microBlogScheduleActive_ = active;
    if (state_->MicroBlogManager)
        state_->MicroBlogManager->SetScheduleActive(active, 60);
}

void TdmRoTaskManager::SetDelayStartupIntervals(int firstMs, int nextMs) {
    firstDelayMs_ = firstMs;
    nextDelayMs_ = nextMs;
    if (state_->SentPlanning == 0)
        timDelayStartupTask_->setInterval(firstMs);
}

std::vector<TVeyPlanningTaskInfoRec>& TdmRoTaskManager::PendingPlanningTasks() {
    return state_->PendingPlanning;
}

void TdmRoTaskManager::timDelayStartupTaskTimer() {
    std::vector<TVeyPlanningTaskInfoRec>& pending = state_->PendingPlanning;
    if (pending.empty()) {
        timDelayStartupTask_->stop();
        return;
    }
    if (state_->SentPlanning == 0)
        timDelayStartupTask_->setInterval(nextDelayMs_);
    IVeyBlogManager* manager = state_->BlogManager.get();
    if (!manager)
        return;
    // A counter beyond the records (left from an earlier module) hands nothing.
    if (state_->SentPlanning < static_cast<int>(pending.size()))
        manager->AddPlanningTasks(pending[static_cast<size_t>(state_->SentPlanning)]);
    ++state_->SentPlanning;
    if (state_->SentPlanning >= static_cast<int>(pending.size())) {
        timDelayStartupTask_->stop();
        pending.clear();
    }
}

void TdmRoTaskManager::SetUseTimeZone(int32_t value) {
    if (IVeyBlogManager* manager = state_->BlogManager.get())
        manager->SetPublishOption(static_cast<uint8_t>(value));
}

void TdmRoTaskManager::SetVersionFile(bool full) {
    if (!state_->VersionProcess)
        return;
    // The download host is a setting; its default is the makers' host.
    state_->VersionProcess->SetVersionFileURL(TKibSystemUtils::GetVersionFileURL(full ? 0 : 1));
}

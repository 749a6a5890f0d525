#include "KibRoTaskManager.h"
#include "KibRoTaskManager_p.h"

namespace {

// The failure codes the account services read from a host lookup.
constexpr uint8_t kCodeNotBlogHomepage = 133;
constexpr uint8_t kCodeMicroBlogAddress = 134;
constexpr uint8_t kCodeNoHost = 5;

// The rule manager answers a lookup with a found flag and a result byte;
// the callers read a status with the code of what went wrong.
bool LookUpHost(IVeyRuleManager& rules, const QString& address, TVeyExecutionStatusRec& status,
                std::vector<TKibHostApiRec>& apis) {
    uint8_t found = 0;
    uint8_t result = 0;
    TVeyApiInfoArray infos;
    rules.GetHostApiInfo(address, found, result, infos);
    apis.clear();
    if (found != 0 && result == VeyApiInfoFound) {
        status = {};
        for (const TVeyApiInfoRec& info : infos)
            // The rule manager puts the host's id in the link value.
            apis.push_back({info.LinkValue, info.HostKind, info.HostText});
        return true;
    }
    status.Success = false;
    if (result == VeyApiInfoPostAddress)
        status.ErrorCode = kCodeNotBlogHomepage;
    else if (result == VeyApiInfoMicroBlogAddress)
        status.ErrorCode = kCodeMicroBlogAddress;
    else
        status.ErrorCode = kCodeNoHost;
    return false;
}

}  // namespace

void TdmRoTaskManager::BindRuleManager() {
    binders_.RuleManager(state_->RuleManager);
    if (!state_->RuleManager)
        return;
    IVeyRuleManager& rules = *state_->RuleManager;
    rules.GetBlogSupportInfo(state_->SupportInfo);
    HostApiInfo = [this](const QString& address, TVeyExecutionStatusRec& status,
                         std::vector<TKibHostApiRec>& apis) {
        if (!state_ || !state_->RuleManager)
            return false;
        return LookUpHost(*state_->RuleManager, address, status, apis);
    };
    HostSupportMask = [this](int32_t hostId) -> uint32_t {
        if (!state_ || !state_->SupportInfo)
            return 0;
        return state_->SupportInfo->GetSupportMask(hostId);
    };
    rules.SetOnTaskError([gate = state_->Gate](TVeyTaskErrorRec& error) {
        gate->Run([&](TdmRoTaskManager& m) { LibRuleTaskError(m, error.Kind, error.Status); });
    });
    BindAccountRuleEvents();
}

void TdmRoTaskManager::ClearRuleManagerEvents() {
    if (state_->RuleManager) {
        state_->RuleManager->SetOnTaskError({});
        ClearAccountRuleEvents();
    }
    HostApiInfo = {};
    HostSupportMask = {};
}

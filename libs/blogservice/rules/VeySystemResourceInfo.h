#pragma once

#include "GistrelIntf.h"
#include "VeyRuleManagerIntf.h"

// Gistrel's engine and provider tables as the account wizards' records.
// Without Gistrel every answer is no data.
class TVeySystemResourceInfo {
public:
    TVeySystemResourceInfo();
    explicit TVeySystemResourceInfo(IPtr<IGistrel> gistrel) : gistrel_(std::move(gistrel)) {}

    bool GetBlogEngineByName(const QString& name, TVeySupportedBlogEngineRec& engine);
    void GetSupportedBlogEngines(TVeySupportedBlogEngineArray& engines);
    // groups: bit n set for provider group n (0 to 7).
    void GetBlogServiceProviders(uint8_t groups, TVeyCustomBSPArray& providers);

    [[nodiscard]] static TVeySupportedBlogEngineRec EngineOf(
        const TVeySupportedBlogEngineInfoRec& entry);
    [[nodiscard]] static TVeyCustomBSPRec ProviderOf(const TVeySupportedHostInfoRec& entry);

private:
    IPtr<IGistrel> gistrel_;
};

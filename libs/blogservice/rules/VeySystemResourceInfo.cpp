#include "VeySystemResourceInfo.h"

#include "KibLibraryGetters.h"
#include "OskelleLog.h"

TVeySystemResourceInfo::TVeySystemResourceInfo() {
    try {
        GetSystemRes(gistrel_);
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "Gistrel is not available: %s", e.what());
    }
}

TVeySupportedBlogEngineRec TVeySystemResourceInfo::EngineOf(
    const TVeySupportedBlogEngineInfoRec& entry) {
    return {entry.Id,      entry.Name,     entry.Text2,    entry.HomePage, entry.Text4,
            entry.Number2, entry.BlogType, entry.EngineId, entry.Usable,   entry.LastText};
}

TVeyCustomBSPRec TVeySystemResourceInfo::ProviderOf(const TVeySupportedHostInfoRec& entry) {
    TVeyCustomBSPRec provider{entry.HostId,
                              entry.Number2,
                              entry.Name,
                              entry.Text1,
                              entry.SignUpURL,
                              entry.HostKind,
                              entry.EngineNumber,
                              entry.HostClass,
                              entry.LastText,
                              QString(),
                              QString(),
                              0,
                              0};
    if (!entry.Links.isEmpty()) {
        const TVeyHostParamRec& link = entry.Links.first();
        provider.ApiHost = link.Host;
        provider.ApiPath = link.Path;
        provider.ApiPort = link.Port;
        provider.ApiSSL = link.SSL;
    }
    return provider;
}

bool TVeySystemResourceInfo::GetBlogEngineByName(const QString& name,
                                                 TVeySupportedBlogEngineRec& engine) {
    if (!gistrel_)
        return false;
    TVeySupportedBlogEngineInfoRec entry;
    QString error;
    if (!gistrel_->GetBlogEngineByName(name, entry, error))
        return false;
    engine = EngineOf(entry);
    return true;
}

void TVeySystemResourceInfo::GetSupportedBlogEngines(TVeySupportedBlogEngineArray& engines) {
    TVeySupportedBlogEngineInfoArray entries;
    QString error;
    if (!gistrel_ || !gistrel_->GetSupportedBlogEngines(entries, error))
        return;
    TVeySupportedBlogEngineArray usable;
    for (const TVeySupportedBlogEngineInfoRec& entry : entries)
        if (entry.Usable != 0)
            usable.append(EngineOf(entry));
    if (!usable.isEmpty())
        engines = usable;
}

void TVeySystemResourceInfo::GetBlogServiceProviders(uint8_t groups,
                                                     TVeyCustomBSPArray& providers) {
    TVeySupportedHostInfoArray entries;
    QString error;
    if (!gistrel_ || !gistrel_->GetCustomBlogProviders(entries, error))
        return;
    TVeyCustomBSPArray taken;
    for (const TVeySupportedHostInfoRec& entry : entries)
        if (entry.Category <= 7 && (groups & (1u << entry.Category)) != 0)
            taken.append(ProviderOf(entry));
    if (!taken.isEmpty())
        providers = taken;
}

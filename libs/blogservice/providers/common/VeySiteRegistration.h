#pragma once

// One row per site provider, written beside its class: the class name the
// front makes it by, the built-in hosts it serves and the defaults of the
// host roles it reads. A row links itself in when its library loads, so no
// other file names a provider.

#include "Interfaces.h"
#include "VeyCBACommonIntf.h"

#include <cstdint>
#include <span>
#include <vector>

struct TProviderHostDefault {
    const char* Role;
    const char* Host;
};

using TVeySiteProviderMaker = IPtr<IVeyCBACommon> (*)(int32_t hostId);

struct TVeySiteProviderRow {
    const char* ClassName = nullptr;  // nil: a row of host roles alone
    TVeySiteProviderMaker Make = nullptr;
    std::span<const int32_t> HostIds{};
    std::span<const TProviderHostDefault> Hosts{};
    int32_t HostKind = 0;  // the engine kind whose custom hosts it serves; 0 none
    // Made for each of its host ids (the maker sees which), rather than
    // registered under the class name.
    bool PerHost = false;
};

// Links a row in and tells the front which hosts its class serves; the
// class itself is registered by RegisterSiteProviders.
class TVeySiteProviderLink {
public:
    explicit TVeySiteProviderLink(const TVeySiteProviderRow& row);
    TVeySiteProviderLink(const TVeySiteProviderLink&) = delete;
    TVeySiteProviderLink& operator=(const TVeySiteProviderLink&) = delete;

private:
    const TVeySiteProviderRow row_;
};

// Every row linked in, in the order they loaded.
[[nodiscard]] const std::vector<const TVeySiteProviderRow*>& SiteProviderRows();

template <class T>
IPtr<IVeyCBACommon> MakeSiteProvider(int32_t) {
    return IPtr<IVeyCBACommon>(static_cast<IVeyCBACommon*>(MakeInterfaced<T>().get()));
}

// VEY_SITE_PROVIDER(TMyClass, .HostIds = kMyHostIds, .Hosts = kMyHosts);
#define VEY_SITE_PROVIDER(Class, ...)                                                             \
    namespace {                                                                                   \
    const TVeySiteProviderLink kSiteProviderLink##Class{                                          \
        TVeySiteProviderRow{.ClassName = #Class, .Make = &MakeSiteProvider<Class>, __VA_ARGS__}}; \
    }                                                                                             \
    static_assert(true)

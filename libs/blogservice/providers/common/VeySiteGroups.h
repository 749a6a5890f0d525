#pragma once

// The groups of site providers, each in a file of its own: the group puts its
// classes into the front's registry and names the built-in hosts of its roles.

#include <span>

struct TProviderHostDefault {
    const char* Role;
    const char* Host;
};

void RegisterSinaBaiduProviders();
void Register163BlogBusSohuProviders();
void RegisterHeXunIFengTianYaCNFOLProviders();
void RegisterDedeCMSDiscuzProviders();
void RegisterEastMoneyAlibabaRenRenProviders();
void RegisterJRJBabyTreeKaiXin001Providers();
void RegisterBlog51CNTVBlog39Providers();
void RegisterDianDianQingWeiBoProviders();
void RegisterQQZoneProviders();
void RegisterTaoBaoBokeeHiMopSouFunProviders();
void RegisterMySpaceStockStarBanDaoProviders();
void RegisterCNStockChinaCom10JQKACCStockProviders();

[[nodiscard]] std::span<const TProviderHostDefault> SinaBaiduHostDefaults();
[[nodiscard]] std::span<const TProviderHostDefault> HostDefaults163BlogBusSohu();
[[nodiscard]] std::span<const TProviderHostDefault> HeXunIFengTianYaCNFOLHostDefaults();
[[nodiscard]] std::span<const TProviderHostDefault> DedeCMSDiscuzHostDefaults();
[[nodiscard]] std::span<const TProviderHostDefault> EastMoneyAlibabaRenRenHostDefaults();
[[nodiscard]] std::span<const TProviderHostDefault> JRJBabyTreeKaiXin001HostDefaults();
[[nodiscard]] std::span<const TProviderHostDefault> Blog51CNTVBlog39HostDefaults();
[[nodiscard]] std::span<const TProviderHostDefault> DianDianQingWeiBoHostDefaults();
[[nodiscard]] std::span<const TProviderHostDefault> QQZoneHostDefaults();
[[nodiscard]] std::span<const TProviderHostDefault> TaoBaoBokeeHiMopSouFunHostDefaults();
[[nodiscard]] std::span<const TProviderHostDefault> MySpaceStockStarBanDaoHostDefaults();
[[nodiscard]] std::span<const TProviderHostDefault> CNStockChinaCom10JQKACCStockHostDefaults();

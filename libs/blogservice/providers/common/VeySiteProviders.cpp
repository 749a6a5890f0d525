#include "VeySiteProviders.h"

#include "VeyBloggerClass.h"
#include "VeyCSDNBlogClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyMSNLiveClass.h"
#include "VeySiteGroups.h"
#include "VeySiteRegistration.h"

void RegisterSiteProviders() {
    RegisterSiteProviderClass<TVeyCSDNBlogClass>("TVeyCSDNBlogClass");
    RegisterSiteProviderClass<TVeyMSNLiveClass>("TVeyMSNLiveClass");
    RegisterSiteProviderClass<TVeyBloggerClass>("TVeyBloggerClass");
    RegisterSinaBaiduProviders();
    Register163BlogBusSohuProviders();
    RegisterHeXunIFengTianYaCNFOLProviders();
    RegisterDedeCMSDiscuzProviders();
    RegisterEastMoneyAlibabaRenRenProviders();
    RegisterJRJBabyTreeKaiXin001Providers();
    RegisterBlog51CNTVBlog39Providers();
    RegisterDianDianQingWeiBoProviders();
    RegisterQQZoneProviders();
    RegisterTaoBaoBokeeHiMopSouFunProviders();
    RegisterMySpaceStockStarBanDaoProviders();
    RegisterCNStockChinaCom10JQKACCStockProviders();
}

#include "VeySiteGroups.h"

#include "KibBanDaoClass.h"
#include "KibMySpaceClass.h"
#include "KibStockStarClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyMySpaceStockStarBanDaoHosts.h"
#include "VeySiteRegistration.h"

namespace {

constexpr TProviderHostDefault kMySpaceStockStarBanDaoHosts[] = {
    {VeyProviderRole::MySpaceBlog, "http://blog.myspace.cn"},
    {VeyProviderRole::MySpaceLogin, "http://passport.myspace.cn"},
    {VeyProviderRole::MySpaceHome, "http://home.myspace.cn"},
    {VeyProviderRole::MySpacePhoto, "http://photo.myspace.cn"},
    {VeyProviderRole::MySpaceUpload, "http://upload.myspace.cn"},
    {VeyProviderRole::MySpaceAjax, "http://www.myspace.cn"},
    {VeyProviderRole::MySpacePicture, "http://pic.myspace.cn"},
    {VeyProviderRole::MySpaceIcon, "http://static.myspace.cn"},
    {VeyProviderRole::StockStarMember, "http://members.stockstar.com"},
    {VeyProviderRole::StockStarBlog, "http://blog.stockstar.com"},
    {VeyProviderRole::StockStarPortal, "http://www.stockstar.com"},
    {VeyProviderRole::BanDaoBlog, "http://blog.bandao.cn"},
};

}  // namespace

void RegisterMySpaceStockStarBanDaoProviders() {
    RegisterSiteProviderClass<TKibMySpaceClass>("TKibMySpaceClass");
    RegisterSiteProviderClass<TKibStockStarClass>("TKibStockStarClass");
    RegisterSiteProviderClass<TKibBanDaoClass>("TKibBanDaoClass");
}

std::span<const TProviderHostDefault> MySpaceStockStarBanDaoHostDefaults() {
    return kMySpaceStockStarBanDaoHosts;
}

#include "VeyProviderHosts.h"

#include "OskelleLog.h"
#include "Registry.h"
#include "VeySiteGroups.h"

namespace {

struct TRoleHost {
    const char* Role;
    const char* Host;
};

constexpr TRoleHost kDefaults[] = {
    {VeyProviderRole::CSDNBlog, "http://blog.csdn.net"},
    {VeyProviderRole::BloggerService, "http://www.blogger.com"},
    {VeyProviderRole::BloggerAccounts, "https://www.google.com"},
    {VeyProviderRole::BloggerTerms, "http://www.picasa.com"},
};

const QString kKey = QStringLiteral("Software\\Tesmar\\Pennolo\\SiteHosts");

}  // namespace

QString DefaultProviderHost(const char* role) {
    for (const TRoleHost& row : kDefaults)
        if (qstrcmp(row.Role, role) == 0)
            return QString::fromLatin1(row.Host);
    for (const auto& group :
         {SinaBaiduHostDefaults(), HostDefaults163BlogBusSohu(),
          HeXunIFengTianYaCNFOLHostDefaults(), DedeCMSDiscuzHostDefaults(),
          EastMoneyAlibabaRenRenHostDefaults(), JRJBabyTreeKaiXin001HostDefaults(),
          Blog51CNTVBlog39HostDefaults(), DianDianQingWeiBoHostDefaults(), QQZoneHostDefaults(),
          TaoBaoBokeeHiMopSouFunHostDefaults(), MySpaceStockStarBanDaoHostDefaults(),
          CNStockChinaCom10JQKACCStockHostDefaults()})
        for (const TProviderHostDefault& row : group)
            if (qstrcmp(row.Role, role) == 0)
                return QString::fromLatin1(row.Host);
    return {};
}

QString ProviderHost(const char* role) {
    QString host = DefaultProviderHost(role);
    try {
        TRegistry registry(KEY_READ);
        const QString name = QString::fromLatin1(role);
        if (registry.OpenKeyReadOnly(kKey) && registry.ValueExists(name)) {
            const QString value = registry.ReadString(name).trimmed();
            if (!value.isEmpty())
                host = value;
        }
    } catch (const std::exception& e) {
        // The built-in host serves when the setting cannot be read.
        qCDebug(lcOskelle, "site host %s unread: %s", role, e.what());
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

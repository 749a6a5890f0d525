#include "VeyMicroBlogUtils.h"

#include "GistrelIntf.h"
#include "JebLibUtils.h"
#include "KibLibraryGetters.h"
#include "KibMBServices.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogSettings.h"
#include "QuissetLog.h"
#include "VeyMicroBlogServerList.h"
#include "VeySystemInfo.h"

#include <QBuffer>
#include <QRegularExpression>
#include <array>
#include <mutex>

namespace VeyMicroBlogUtils {

namespace {

QString Enc(const QString& value) {
    return TJebLibUtils::URLEncode(value, true);
}

std::mutex accountsLock;
std::array<TKibMicroblogUserNameInfoRec, kKibMBServiceCount> officialAccounts;

}  // namespace

void GetUserHomepage(const TVeyMicroBlogGetUserHomepageRec& request, QString& address) {
    address.clear();
    const TKibMBService& service = KibMBService(request.ServiceType);
    const QString path = service.UserHomepagePath(request.User);
    if (!path.isEmpty())
        address = service.WebAddress(path);
}

void GetStatusPermalink(const TVeyMicroBlogGetStatusPermalinkRec& request, QString& address) {
    address.clear();
    // The user's hosts as they are now (read again only after a change).
    ReloadMicroBlogHostSettings();
    const TKibMBService& service = KibMBService(request.ServiceType);
    const bool forwarded = !request.RetweetStatusId.isEmpty() && service.LinksForwardToOriginal();
    const QString id = Enc(forwarded ? request.RetweetStatusId : request.StatusId);
    address = service.StatusPermalink(id, forwarded ? request.RetweetAuthor : request.Author);
}

void SetOfficialAccount(int32_t serviceType, const TKibMicroblogUserNameInfoRec& account) {
    if (KibMBService(serviceType).OfficialAccount() != TKibMBOfficialAccount::Stored)
        return;
    const std::lock_guard guard(accountsLock);
    officialAccounts[serviceType - 1] = account;
}

void GetOfficialAccount(int32_t serviceType, TKibMicroblogUserNameInfoRec& account) {
    switch (KibMBService(serviceType).OfficialAccount()) {
        case TKibMBOfficialAccount::Empty:
            account = {};
            return;
        case TKibMBOfficialAccount::Unchanged:
            return;
        case TKibMBOfficialAccount::Stored:
            break;
    }
    const std::lock_guard guard(accountsLock);
    account = officialAccounts[serviceType - 1];
}

void BuildReplyText(int32_t serviceType, TVeyMicroBlogServerAdditionalInfoRec& r) {
    KibMBService(serviceType).FillRules(r);
}

namespace {

// Host kind 4 is the full system service; kinds 1 to 10 offer some services.
QList<int32_t> OfferedTypes(uint8_t hostKind) {
    QList<int32_t> types;
    if (hostKind < 1 || hostKind > 10)
        return types;
    for (const TKibMBService* service : KibMBOfferedServices())
        if (hostKind == 4 || service->OfferedByEveryHost())
            types << service->Type();
    return types;
}

}  // namespace

void GetSupportedServices(IGistrel& gistrel, uint8_t hostKind,
                          TVeyMicroBlogProviderInfoArray& services) {
    TVeySupportedMicroBlogInfoArray table;
    QString error;
    if (!gistrel.GetSupportedMicroBlogs(table, error)) {
        qCDebug(lcQuisset) << "no micro-blog services listed:" << error;
        return;
    }
    for (int32_t type : OfferedTypes(hostKind)) {
        for (const TVeySupportedMicroBlogInfoRec& entry : table) {
            if (entry.ServiceType != type)
                continue;
            TVeyMicroBlogServerAdditionalInfoRec rules;
            BuildReplyText(type, rules);
            QByteArray icon = entry.Icon;
            QBuffer buffer(&icon);
            AddMicroBlogServerInfo(services, type, entry.Name, entry.URL, entry.RegisterURL,
                                   entry.URLPattern, rules, icon.isEmpty() ? nullptr : &buffer);
            break;
        }
    }
}

void GetSupportedServices(TVeyMicroBlogProviderInfoArray& services) {
    try {
        IPtr<IGistrel> gistrel;
        GetSystemRes(gistrel);
        TVeySystemInfo system;
        if (gistrel)
            GetSupportedServices(*gistrel, system.GetServiceState(), services);
    } catch (const std::exception& e) {
        // Without Gistrel or the system service nothing can be offered.
        qCWarning(lcQuisset) << "micro-blog services unknown:" << e.what();
    }
}

void ExtractMentions(int32_t serviceType, const QString& text, QStringList& mentions) {
    mentions.clear();
    if (!KibMBService(serviceType).NamesMentions())
        return;
    static const QRegularExpression pattern(QStringLiteral("@(.+?)[:，：,\\s]"));
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        mentions << it.next().captured(1);
}

}  // namespace VeyMicroBlogUtils

#include "VeyTypeUIRule.h"

#include "Exception.h"
#include "HarrowinIntf.h"
#include "JebLibUtils.h"
#include "KibLibraryGetters.h"
#include "LannixCustomHostIntf.h"
#include "OskelleLog.h"
#include "VeyTypeApiMapper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <mutex>

namespace {

std::mutex& LannixLock() {
    static std::mutex lock;
    return lock;
}

IPtr<ILannix>& LannixSlot() {
    static IPtr<ILannix> lannix;
    return lannix;
}

}  // namespace

void SetRuleReaderLannix(IPtr<ILannix> lannix) {
    IPtr<ILannix> old;
    {
        const std::lock_guard guard(LannixLock());
        old = std::exchange(LannixSlot(), std::move(lannix));
    }
}

IPtr<ILannix> RuleReaderLannix() {
    const std::lock_guard guard(LannixLock());
    return LannixSlot();
}

TVeyBlogRule::TVeyBlogRule() {
    try {
        GetSystemRes(gistrel_);
    } catch (const std::exception& e) {
        // A missing resource library means built-in hosts have no data.
        qCWarning(lcOskelle, "Gistrel is not available: %s", e.what());
    }
}

TVeyBlogRule::TVeyBlogRule(IPtr<IGistrel> gistrel) : gistrel_(std::move(gistrel)) {}

void TVeyBlogRule::GetRuleVector(int32_t hostKind, TVeyRuleVector& rules) {
    rules.fill(0);
    if (hostKind < 1) {
        GetCustomRuleVector(hostKind, rules);
        return;
    }
    if (!gistrel_)
        return;
    TVeyResRuleArray entries;
    QString error;
    if (!gistrel_->GetHostRules(hostKind, entries, error))
        return;
    for (const TVeyResRuleRec& e : entries)
        if (e.Operation >= 1 && e.Operation <= VeyOperationCount)
            rules[e.Operation - 1] = e.Code;
}

void TVeyBlogRule::GetCustomRuleVector(int32_t hostKind, TVeyRuleVector& rules) {
    const IPtr<ILannix> lannix = RuleReaderLannix();
    if (!lannix)
        return;
    ILannixCustomRules* raw = nullptr;
    lannix->GetCustomRules(&raw);
    const auto custom = IPtr<ILannixCustomRules>::Attach(raw);
    if (!custom)
        return;
    TJovBlogRuleArray pairs;
    TJovExecResultRec result;
    custom->GetRuleSet(hostKind, pairs, result);
    for (const TJovBlogRuleRec& pair : pairs)
        if (pair.Operation >= 1 && pair.Operation <= VeyOperationCount)
            rules[pair.Operation - 1] = pair.Variant;
}

void TVeyBlogRule::GetCustomHostInfo(int32_t hostId, TVeyHostInfoRec& info) {
    const IPtr<ILannix> lannix = RuleReaderLannix();
    if (!lannix)
        return;
    ILannixCustomHost* raw = nullptr;
    lannix->GetCustomHost(&raw);
    const auto custom = IPtr<ILannixCustomHost>::Attach(raw);
    if (!custom)
        return;
    TJovCustomHostAPILinkRec host;
    TJovExecResultRec result;
    custom->GetCustomHostLink(hostId, host, result);
    if (host.CustomHostId == 0)
        return;
    info.HostKind = host.BlogType;
    if (gistrel_) {
        QString engine;
        QString error;
        if (gistrel_->GetEngineName(host.EngineId, engine, error))
            info.EngineName = engine;
    }
    if (host.APILinks.isEmpty())
        return;
    const TJovAPILinkRec& link = host.APILinks.first();
    info.HostName = link.Host;
    FillEndPointArray(link.Port, link.SSL != 0, link.Path, info.EndPoints);
}

void TVeyBlogRule::GetHostInfo(int32_t hostId, TVeyHostInfoRec& info) {
    info.HostId = hostId;
    if (hostId < 1) {
        GetCustomHostInfo(hostId, info);
        return;
    }
    if (!gistrel_)
        return;
    TVeySupportedHostInfoArray hosts;
    QString error;
    if (!gistrel_->GetHostById(hostId, hosts, error) || hosts.isEmpty())
        return;
    const TVeySupportedHostInfoRec& host = hosts.first();
    info.HostKind = host.HostKind;
    QString engine;
    gistrel_->GetEngineName(host.EngineNumber, engine, error);
    info.EngineName = engine;
    if (host.Links.isEmpty())
        return;
    const TVeyHostParamRec& link = host.Links.first();
    info.HostName = link.Host;
    FillEndPointArray(link.Port, link.SSL != 0, link.Path, info.EndPoints);
}

void TVeyBlogRule::GetHostInfoByAPILink(int32_t hostId, const QString& apiLink,
                                        TVeyHostInfoRec& info) {
    GetHostInfo(hostId, info);
    if (apiLink.isEmpty())
        return;
    QString host;
    QString path;
    bool ssl = false;
    int port = 0;
    // Its answer is not looked at: whatever it parsed is taken.
    (void)TJebLibUtils::ParseHostURL(apiLink, host, path, port, ssl);
    info.HostName = host;
    FillEndPointArray(port, ssl, path, info.EndPoints);
}

void TVeyBlogRule::FillRules(TVeyHostInfoRec& info) {
    TVeyRuleVector rules;
    GetRuleVector(info.HostKind, rules);
    info.Rules = rules;
    info.ContentKinds = rules[VeyOp::GetPages - 1] != 0 ? 3 : 1;
}

void TVeyBlogRule::GetHostRule(int32_t hostId, TVeyHostInfoRec& info) {
    GetHostInfo(hostId, info);
    FillRules(info);
}

void TVeyBlogRule::GetHostRuleByAPILink(int32_t hostId, const QString& apiLink,
                                        TVeyHostInfoRec& info) {
    GetHostInfoByAPILink(hostId, apiLink, info);
    FillRules(info);
}

void TVeyBlogRule::GetPingRule(int32_t hostId, TVeyPingHostInfoRec& rule) {
    if (hostId < 1 || !gistrel_)
        return;
    TVeyResPingRuleArray rules;
    QString error;
    if (!gistrel_->GetPingRules(hostId, rules, error) || rules.isEmpty())
        return;
    const TVeyResPingRuleRec& r = rules.first();
    rule.PingHostId = hostId;
    rule.Name = r.Name;
    rule.Text2 = r.Text2;
    rule.PingHostName = r.PingHostName;
    rule.PingPath = r.PingPath;
    rule.PingPort = r.Port;
    rule.PingSSL = r.SSL;
    rule.Extended = r.Extended;
    rule.Flag2 = r.Flag2;
    rule.Flag3 = r.Flag3;
    rule.Flag4 = r.Flag4;
}

void TVeyBlogRule::GetMicroBlogInfo(int32_t serviceId, TVeyMicroBlogInfoRec& info) {
    if (serviceId < 1 || !gistrel_)
        return;
    TVeyMicroBlogServiceRec service;
    QString error;
    if (!gistrel_->GetMicroBlogInfo(serviceId, service, error))
        return;
    info.ServiceId = serviceId;
    if (service.Params.isEmpty())
        return;
    const TVeyMicroBlogParamRec& p = service.Params.first();
    info.Text1 = p.Text1;
    info.Text2 = p.Text2;
    info.Number = p.Number;
    info.Flag = p.Flag;
}

void TVeyBlogRule::GetRulePriorities(QList<TVeyIntegerArray>& priorities) {
    priorities = QList<TVeyIntegerArray>(VeyOperationCount, TVeyIntegerArray{0});
    if (!gistrel_)
        return;
    TVeyResRulePriorityArray entries;
    QString error;
    if (!gistrel_->GetRulePriorities(entries, error))
        return;
    for (const TVeyResRulePriorityRec& e : entries) {
        // Entries outside the 65 places or before the leading 0 have no place.
        if (e.Operation < 1 || e.Operation > VeyOperationCount || e.Position < 1 ||
            e.Position > 1000)
            continue;
        TVeyIntegerArray& list = priorities[e.Operation - 1];
        while (list.size() < e.Position + 1)
            list.append(0);
        list[e.Position] = e.Code;
    }
}

void TVeyBlogRule::AppendApis(const TVeySupportedHostInfoArray& hosts, TVeyApiInfoArray& apis) {
    if (hosts.isEmpty())
        return;
    const TVeySupportedHostInfoRec& host = hosts.first();
    for (const TVeyHostParamRec& link : host.Links)
        apis.append({host.HostClass, host.HostKind, link.LinkValue, QString(), link.Host, link.Path,
                     link.Port, link.SSL != 0, host.HostText, host.EngineNumber});
}

void TVeyBlogRule::GetApiInfoByAddress(const QString& address, uint8_t& result,
                                       TVeyApiInfoArray& apis) {
    result = VeyApiInfoNoHost;
    if (address.isEmpty() || !gistrel_)
        return;
    TVeySupportedHostInfoArray hosts;
    QString error;
    if (gistrel_->GetHostByAddress(address, hosts, error) && !hosts.isEmpty()) {
        result = VeyApiInfoFound;
        AppendApis(hosts, apis);
    }
    if (error == QLatin1String("csetBlogPermalinkFormatError"))
        result = VeyApiInfoPostAddress;
    else if (error == QLatin1String("csetIsMicroBlogPermalinkFormat"))
        result = VeyApiInfoMicroBlogAddress;
}

void TVeyBlogRule::GetApiInfoByAddressEx(const QString& address, const QString& text2,
                                         TVeyApiInfoArray& apis) {
    if (!gistrel_)
        return;
    TVeySupportedHostInfoArray hosts;
    QString error;
    if (gistrel_->GetHostByAddressEx(address, text2, error, hosts))
        AppendApis(hosts, apis);
}

void TVeyBlogRule::GetSupportedHosts(TVeySupportedHostArray& hosts) {
    if (!gistrel_)
        return;
    TVeySupportedHostInfoArray entries;
    QString error;
    if (!gistrel_->GetSupportedHosts(entries, error))
        return;
    for (const TVeySupportedHostInfoRec& e : entries)
        hosts.append({e.HostClass, e.Name, e.Text1, e.SignUpURL, e.Flag, e.LastText});
}

bool TVeyBlogRule::GetHostAttribute(int32_t hostId, TKibHostSpecAttrInfoRec& attribute) {
    if (!gistrel_)
        return false;
    TKibHostSpecAttrInfoArray entries;
    QString error;
    if (!gistrel_->GetHostAttributes(entries, error))
        return false;
    for (const TKibHostSpecAttrInfoRec& e : entries)
        if (e.HostId == hostId) {
            attribute = e;
            return true;
        }
    return false;
}

void TVeyBlogRule::GetTestImage(QString& name, QString& text, TVeyExecutionStatusRec& status,
                                QString& filePath) {
    status = TVeyExecutionStatusRec{};
    try {
        IPtr<IHarrowinIntf> images;
        GetImageRes(images);
        if (!images)
            throw Exception(QStringLiteral("Harrowin.dll cannot be loaded."));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TVeyGetImageInfoRec info;
        info.Stream = &buffer;
        if (!images->GetPicture(1, info) || bytes.isEmpty())
            throw Exception(QStringLiteral("The test picture is not available."));
        const QString folder = TJebLibUtils::CreateTempName(QStringLiteral("JEBU"), true);
        if (folder.isEmpty())
            throw Exception(QStringLiteral("No temporary folder for the test picture."));
        name = info.FileName.isEmpty() ? QStringLiteral("Tesmar.png") : info.FileName;
        text = info.Text;
        filePath = QDir(folder).filePath(name);
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw Exception(QStringLiteral("The test picture cannot be saved: %1").arg(filePath));
    } catch (const std::exception& e) {
        status = {false, 0, ExceptionClassName(e), ExceptionMessage(e)};
    }
}

// Host discovery and custom hosts of the rule manager.
#include "JebLibUtils.h"
#include "OskelleLog.h"
#include "VeyApiTesterFunction.h"
#include "VeyBlogRuleManager.h"
#include "VeyRSDVerifier.h"
#include "VeySystemResourceInfo.h"
#include "VeyTypeUIRule.h"

namespace {

template <class Event, class... Args>
void Fire(const Event& event, Args&&... args) {
    if (event)
        event(std::forward<Args>(args)...);
}

// The URL without its scheme, "\" as "/".
QString CleanURL(const QString& url) {
    QString text = url.trimmed();
    text.replace(u'\\', u'/');
    const qsizetype https = text.indexOf(QLatin1String("https://"), 0, Qt::CaseInsensitive);
    if (https >= 0)
        text.remove(https, 8);
    const qsizetype http = text.indexOf(QLatin1String("http://"), 0, Qt::CaseInsensitive);
    if (http >= 0)
        text.remove(http, 7);
    return text;
}

void ReplaceFirst(QString& text, const QString& what, const QString& with) {
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
}

}  // namespace

void TVeyBlogRuleManager::ParseEndPointURL(const QString& URL, int32_t DefaultPort,
                                           TVeyRMURLInfoRec& Info) {
    Info = TVeyRMURLInfoRec{};
    QString text = URL.trimmed();
    if (text.isEmpty()) {
        Info.Port = 80;
        return;
    }
    text.replace(u'\\', u'/');
    const qsizetype https = text.indexOf(QLatin1String("https://"), 0, Qt::CaseInsensitive);
    if (https >= 0) {
        text.remove(https, 8);
        Info.Https = 1;
    } else {
        const qsizetype http = text.indexOf(QLatin1String("http://"), 0, Qt::CaseInsensitive);
        if (http >= 0)
            text.remove(http, 7);
    }
    const qsizetype slash = text.indexOf(u'/');
    if (slash >= 0) {
        Info.Path = text.mid(slash);
        text.truncate(slash);
    }
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        Info.Host = text;
        Info.Port = DefaultPort;
        return;
    }
    Info.Host = text.left(colon);
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    // A port that is no number leaves the port as it was.
    if (ok)
        Info.Port = port;
}

void TVeyBlogRuleManager::GetBlogTypeGroup(int32_t BlogType, TVeyIntegerArray& Types) {
    if (BlogType == 1 || BlogType == 10001)
        Types = {1, 10001};
    else if (BlogType == 12 || BlogType == 10003)
        Types = {12, 10003};
    else
        Types = {BlogType};
}

void TVeyBlogRuleManager::GetSupportedHosts(TVeySupportedHostArray& Hosts) {
    MakeInterfaced<TVeyBlogRule>()->GetSupportedHosts(Hosts);
}

void TVeyBlogRuleManager::GetBlogSupportInfo(IPtr<IVeyBlogSupportInfo>& Info) {
    Info = nullptr;
    if (supportInfo_)
        (void)Supports<IVeyBlogSupportInfo>(supportInfo_, Info);
}

void TVeyBlogRuleManager::GetBlogServiceProviders(uint8_t Groups, TVeyCustomBSPArray& Providers) {
    TVeySystemResourceInfo().GetBlogServiceProviders(Groups, Providers);
}

void TVeyBlogRuleManager::GetSupportedBlogEngines(TVeySupportedBlogEngineArray& Engines) {
    TVeySystemResourceInfo().GetSupportedBlogEngines(Engines);
}

void TVeyBlogRuleManager::GetHostApiInfo(const QString& URL, uint8_t& Found, uint8_t& Result,
                                         TVeyApiInfoArray& Apis) {
    QString userName;
    {
        const std::lock_guard guard(state_);
        lastURL_ = URL;
        userName = userName_;
    }
    Apis.clear();
    MakeInterfaced<TVeyBlogRule>()->GetApiInfoByAddress(URL, Result, Apis);
    Found = Result == VeyApiInfoFound ? 1 : 0;
    const QString user = userName.section(u'.', 0, 0);
    const QString clean = CleanURL(URL);
    const QString blogName = clean.section(u'.', 0, 0);
    const QString blogHost = clean.section(u'/', 0, 0).section(u':', 0, 0);
    const QString firstSegment = clean.section(u'/', 1, 1);
    for (TVeyApiInfoRec& api : Apis) {
        ReplaceFirst(api.ApiHost, QStringLiteral("..username.."), user);
        ReplaceFirst(api.ApiPath, QStringLiteral("..username.."), user);
        if (api.ApiHost.contains(QLatin1String("..blogname..")))
            ReplaceFirst(api.ApiHost, QStringLiteral("..blogname.."), blogName);
        else if (api.ApiHost.contains(QLatin1String("..bloghost..")))
            ReplaceFirst(api.ApiHost, QStringLiteral("..bloghost.."), blogHost);
        else if (api.ApiPath.contains(QLatin1String("..blogname..")))
            ReplaceFirst(api.ApiPath, QStringLiteral("..blogname.."), firstSegment);
    }
}

void TVeyBlogRuleManager::ResetRSDState() {
    rsdComplete_.Status = TVeyExecutionStatusRec{};
    rsdComplete_.Apis.clear();
    lastRSD_ = TVeyGetRSDResultRec{};
    apiList_.clear();
    listIndex_ = 0;
}

int32_t TVeyBlogRuleManager::VerifyRSD(const QString& URL) {
    {
        const std::lock_guard guard(state_);
        lastURL_ = URL;
        ResetRSDState();
    }
    Fire(Events().RSDVerifyBegin);
    const int32_t taskId = NewTaskId();
    const IPtr<TVeyRSDVerifier> verifier = MakeInterfaced<TVeyRSDVerifier>();
    verifier->SetTaskID(taskId);
    verifier->SetOnResult([this](TVeyGetRSDResultRec& r, bool found) { RSDResultStep(r, found); });
    verifier->SetOnError([this](TVeyErrorRec& e) { ErrorStep(e); });
    verifier->SetOnServerUnreachable([this] { Fire(Events().RSDServerUnreachable, 0, 0); });
    verifier->SetOnConnectionProblem([this] { Fire(Events().ConnectionProblem, 0, 0); });
    IPtr<IVeyRSDVerifier> previous;
    {
        const std::lock_guard guard(state_);
        validation_.TaskId = taskId;
        rsdComplete_.TaskId = taskId;
        previous = std::exchange(verifier_, IPtr<IVeyRSDVerifier>(verifier.get()));
    }
    // A discovery that this one replaces is cancelled, and ends before it
    // is let go, since it reports into this manager.
    if (previous) {
        previous->Cancel();
        previous->WaitFor();
    }
    verifier->Start(URL);
    TVeyRuleTaskStartRec start{taskId, 13, taskId};
    Fire(Events().TaskStart, start);
    return taskId;
}

bool TVeyBlogRuleManager::LookUpKnownHost(int32_t ordinal, const TVeyApiInfoRec& api,
                                          TVeyApiInfoRec& known) {
    TVeyApiInfoArray builtIn;
    MakeInterfaced<TVeyBlogRule>()->GetApiInfoByAddressEx(api.ApiHost, api.ApiPath, builtIn);
    if (!builtIn.isEmpty()) {
        known = builtIn.first();
        known.HostClass = 1;
        known.HostText.clear();
        return known.HostKind != 0;
    }
    const auto hosts = CustomHosts();
    if (!hosts)
        return false;
    int32_t id = 0;
    int32_t blogType = 0;
    TJovExecResultRec result;
    hosts->FindCustomHost(
        {ordinal, api.ApiHost, api.ApiPath, api.ApiPort, uint8_t(api.ApiSSL ? 1 : 0)}, id, blogType,
        result);
    if (blogType == 0)
        return false;
    TJovCustomHostAPILinkRec host;
    hosts->GetCustomHostLink(id, host, result);
    known = TVeyApiInfoRec{};
    known.HostClass = 1;
    known.HostKind = blogType;
    known.LinkValue = id;
    known.EngineNumber = host.EngineId;
    const TJovAPILinkRec link =
        host.APILinks.isEmpty()
            ? TJovAPILinkRec{1, api.ApiHost, api.ApiPath, api.ApiPort, uint8_t(api.ApiSSL)}
            : host.APILinks.first();
    known.ApiHost = link.Host;
    known.ApiPath = link.Path;
    known.ApiPort = link.Port;
    known.ApiSSL = link.SSL != 0;
    return true;
}

void TVeyBlogRuleManager::RSDResultStep(TVeyGetRSDResultRec& result, bool found) {
    TVeyRSDCompleteRec complete;
    {
        const std::lock_guard guard(state_);
        lastRSD_ = result;
        complete = rsdComplete_;
    }
    complete.EngineName.clear();
    complete.EngineLink.clear();
    complete.Apis.clear();
    if (!found) {
        complete.Status = result.Status;
        complete.Result = result.Status.ErrorCode == 131 ? 2 : 3;
    } else if (result.Status.ErrorCode == 131) {
        complete.Status = result.Status;
        complete.Result = 2;
    } else {
        bool matched = false;
        for (int32_t i = 0; i < result.Apis.size() && !matched; ++i) {
            TVeyApiInfoRec known;
            if (!LookUpKnownHost(i + 1, result.Apis[i], known))
                continue;
            complete.Apis = {known};
            complete.Status = TVeyExecutionStatusRec{};
            complete.Result = 0;
            matched = true;
        }
        if (!matched) {
            TVeySupportedBlogEngineRec engine;
            int32_t id = 0;
            if (!result.Apis.isEmpty() &&
                TVeySystemResourceInfo().GetBlogEngineByName(result.EngineName.toLower(), engine) &&
                engine.Usable != 0) {
                const TVeyApiInfoRec& first = result.Apis.first();
                {
                    const std::lock_guard guard(state_);
                    blogType_ = engine.BlogType;
                }
                if (const auto hosts = CustomHosts()) {
                    TJovExecResultRec stored;
                    id = hosts->SaveCustomHost({0,
                                                engine.BlogType,
                                                engine.EngineId,
                                                {{1, first.ApiHost, first.ApiPath, first.ApiPort,
                                                  uint8_t(first.ApiSSL ? 1 : 0)}}},
                                               stored);
                }
                if (id != 0) {
                    TVeyApiInfoRec api;
                    api.HostKind = engine.BlogType;
                    api.LinkValue = id;
                    api.ApiHost = first.ApiHost;
                    api.ApiPath = first.ApiPath;
                    api.ApiPort = first.ApiPort;
                    api.ApiSSL = first.ApiSSL;
                    complete.Apis = {api};
                    complete.Status = TVeyExecutionStatusRec{};
                    complete.Result = 0;
                    matched = true;
                }
            }
        }
        if (!matched) {
            complete.Result = 1;
            complete.EngineName = result.EngineName;
            complete.EngineLink = result.EngineLink;
            for (const TVeyApiInfoRec& api : result.Apis) {
                TVeyApiInfoRec copy;
                copy.HostKind = api.HostKind;
                copy.LinkValue = api.LinkValue;
                copy.ApiName = api.ApiName;
                copy.ApiHost = api.ApiHost;
                copy.ApiPath = api.ApiPath;
                copy.ApiPort = api.ApiPort;
                copy.ApiSSL = api.ApiSSL;
                complete.Apis.append(copy);
            }
        }
    }
    {
        const std::lock_guard guard(state_);
        rsdComplete_ = complete;
    }
    Fire(Events().RSDComplete, complete);
    const std::lock_guard guard(state_);
    rsdComplete_.Apis.clear();
    rsdComplete_.Status = TVeyExecutionStatusRec{};
}

int32_t TVeyBlogRuleManager::AddCustomHost(const TVeySupportedBlogEngineRec& Engine,
                                           const TVeyRMApiLinkInfoRec& Link) {
    TVeyRMURLInfoRec url;
    ParseEndPointURL(Link.URL, Link.Port, url);
    {
        const std::lock_guard guard(state_);
        blogType_ = Engine.BlogType;
    }
    const auto hosts = CustomHosts();
    if (!hosts)
        return 0;
    TJovExecResultRec result;
    return hosts->SaveCustomHost(
        {0, Engine.BlogType, Engine.EngineId, {{1, url.Host, url.Path, Link.Port, Link.SSL}}},
        result);
}

int32_t TVeyBlogRuleManager::SaveEngineHost(const TVeySupportedBlogEngineRec& Engine,
                                            const TVeyRMApiLinkInfoRec& Link) {
    IPtr<TVeyApiTesterFunctionThread> previous;
    {
        const std::lock_guard guard(state_);
        engine_ = Engine;
        engineLink_ = Link;
        if (Engine.Id != 12)
            blogType_ = Engine.BlogType;
        previous = sideThread_;
    }
    if (Engine.Id != 12) {
        EngineHostDone(1);
        return 0;
    }
    // One account check at a time: the one before ends first.
    if (previous)
        previous->WaitFor();
    TVeyRMURLInfoRec url;
    ParseEndPointURL(Link.URL, Link.Port, url);
    const IPtr<TVeyApiTesterFunctionThread> side = MakeInterfaced<TVeyApiTesterFunctionThread>();
    side->SetOnDone([this](uint8_t& result) { EngineHostDone(result); });
    TVeyHostRec host;
    {
        const std::lock_guard guard(state_);
        workHost_.HostKind = 0;
        workHost_.HostName = url.Host;
        FillEndPointArray(Link.Port, Link.SSL != 0, url.Path, workHost_.EndPoints);
        workHost_.UserName = userName_;
        workHost_.Password = password_;
        blogType_ = 0;
        host = workHost_;
        sideThread_ = side;
    }
    side->Start(host);
    return 0;
}

void TVeyBlogRuleManager::EngineHostDone(uint8_t result) {
    TJovCustomHostAPILinkRec host;
    {
        const std::lock_guard guard(state_);
        if (blogType_ == 0)
            blogType_ = result ? 2012 : 2013;
        TVeyRMURLInfoRec url;
        ParseEndPointURL(engineLink_.URL, engineLink_.Port, url);
        host = {0,
                blogType_,
                engine_.EngineId,
                {{1, url.Host, url.Path, engineLink_.Port, engineLink_.SSL}}};
    }
    int32_t id = 0;
    if (const auto hosts = CustomHosts()) {
        TJovExecResultRec stored;
        id = hosts->SaveCustomHost(host, stored);
    }
    TVeyExecutionStatusRec status;
    Fire(Events().SaveCustomHostComplete, id, status);
}

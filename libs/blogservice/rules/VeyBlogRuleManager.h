#pragma once

#include "JebInterfaceAutoList.h"
#include "JebSingleton.h"
#include "JebSyncObjs.h"
#include "LannixCustomHostIntf.h"
#include "VeyRuleManagerIntf.h"

#include <atomic>
#include <mutex>

class TVeyBlogRule;
class TVeyApiTesterFunction;
class TVeyApiTesterFunctionThread;
struct IVeyRSDVerifier;

// The library-wide support information: set while a rule manager exists.
[[nodiscard]] IPtr<IVeyBlogSupportInfoEx> LibrarySupportInfo();

// The process-wide rule manager. Its own thread only takes test jobs from
// its queue and starts one tester thread per job. The test state (one
// endpoint test and one discovery at a time) is under one recursive lock,
// since the manager's steps call one another on the testers' threads;
// events fire with copies, outside it.
class TVeyBlogRuleManager
    : public TJebSingletonInterfacedThread<TVeyBlogRuleManager, IVeyRuleManager> {
public:
    TVeyBlogRuleManager();
    ~TVeyBlogRuleManager() override;

#define VEY_RM_EVENT(Name, Type) \
    Type GetOn##Name() override; \
    void SetOn##Name(Type handler) override;
    VEY_RULE_MANAGER_EVENTS(VEY_RM_EVENT)
#undef VEY_RM_EVENT

    QString GetPassword() override;
    void SetPassword(const QString& value) override;
    QString GetUserName() override;
    void SetUserName(const QString& value) override;
    bool IsStopped() override {
        return Terminated();
    }
    void SetDatabaseSession(const TJovDBAuthenticateToken& Token) override;
    bool CancelTest(int32_t TaskId, bool All) override;
    void GetHostApiInfo(const QString& URL, uint8_t& Found, uint8_t& Result,
                        TVeyApiInfoArray& Apis) override;
    int32_t VerifyEndPoint(const TVeyVerifyEndPointRec& EndPoint, int32_t TestKind,
                           uint8_t StartValue) override;
    int32_t TestApis(const TVeyApiInfoArray& Apis) override;
    void FindCustomHost(const TVeyVerifyEndPointRec& EndPoint, int32_t& CustomHostId,
                        int32_t& BlogType) override;
    int32_t VerifyRSD(const QString& URL) override;
    void GetSupportedHosts(TVeySupportedHostArray& Hosts) override;
    void GetBlogSupportInfo(IPtr<IVeyBlogSupportInfo>& Info) override;
    void GetBlogServiceProviders(uint8_t Groups, TVeyCustomBSPArray& Providers) override;
    void GetSupportedBlogEngines(TVeySupportedBlogEngineArray& Engines) override;
    int32_t AddCustomHost(const TVeySupportedBlogEngineRec& Engine,
                          const TVeyRMApiLinkInfoRec& Link) override;
    int32_t SaveEngineHost(const TVeySupportedBlogEngineRec& Engine,
                           const TVeyRMApiLinkInfoRec& Link) override;
    void GetBlogTypeGroup(int32_t BlogType, TVeyIntegerArray& Types) override;
    int32_t VerifyPing(const TVeyVerifyPingRec& Ping) override;
    void ParseEndPointURL(const QString& URL, int32_t DefaultPort, TVeyRMURLInfoRec& Info) override;
    void Terminate() override {
        TThread::Terminate();
    }
    void DoNothing() override {}

    void WakeUp() override;

    // For tests: the database layer to use in place of Lannix's export.
    static void SetLannixForTesting(IPtr<ILannix> lannix);

protected:
    void Execute() override;

private:
    struct TEvents {
#define VEY_RM_EVENT_FIELD(Name, Type) Type Name;
        VEY_RULE_MANAGER_EVENTS(VEY_RM_EVENT_FIELD)
#undef VEY_RM_EVENT_FIELD
    };
    struct TApiTestJob;
    struct TPingTestJob;

    int32_t NewTaskId() {
        return ++taskCounter_;
    }
    void Queue(TObject* job);
    void StartApiTest(const TApiTestJob& job);
    void StartPingTest(const TPingTestJob& job);
    void ResultStep(TVeyApiTestResultRec& result);
    void ItemDoneStep(int32_t value, uint8_t succeeded, bool oblog);
    void ErrorStep(TVeyErrorRec& error);
    void TestNextEntry();
    [[nodiscard]] int32_t StoreTestedHost();
    void RSDResultStep(TVeyGetRSDResultRec& result, bool found);
    void EngineHostDone(uint8_t result);
    // Known as a built-in or stored host: its id, blog type and first link.
    bool LookUpKnownHost(int32_t ordinal, const TVeyApiInfoRec& api, TVeyApiInfoRec& known);
    [[nodiscard]] IPtr<ILannixCustomHost> CustomHosts();
    [[nodiscard]] IPtr<ILannixCustomRules> CustomRules();
    [[nodiscard]] TEvents Events();
    void ResetRSDState();

    // The manager's own objects.
    IPtr<ILannix> lannix_;
    IPtr<TJebInterfaceAutoList> testers_;
    IPtr<IVeyBlogSupportInfoEx> supportInfo_;
    std::atomic<int32_t> taskCounter_{0};
    TVeyQueue queue_;
    std::mutex resumeLock_;

    // The test state.
    std::recursive_mutex state_;
    IPtr<IVeyRSDVerifier> verifier_;
    TVeyApiInfoArray apiList_;
    int32_t listIndex_ = 0;
    TVeyHostRec workHost_;
    TJovDBAuthenticateToken token_;
    TJovCustomHostAPILinkRec singleHost_;
    TJovBlogRuleArray rules_;
    uint8_t startValue_ = 0;
    TVeySupportedBlogEngineRec engine_;
    TVeyRMApiLinkInfoRec engineLink_;
    int32_t blogType_ = 0;
    QString userName_;
    QString password_;
    QString lastURL_;
    TVeyRSDCompleteRec rsdComplete_;
    TVeyAPILinkValidationRec validation_;
    TVeyEndPointVerifiedRec verified_;
    TVeyGetRSDResultRec lastRSD_;
    IPtr<TVeyApiTesterFunctionThread> sideThread_;

    std::mutex eventLock_;
    std::unique_ptr<TEvents> events_;
};

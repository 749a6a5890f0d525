#pragma once

// The rule manager of the blog-service library: discovery of a blog's APIs
// from its home page, endpoint and ping-server tests, custom hosts, and the
// lists of built-in hosts, engines and providers; and the support
// information that answers what a host can do.
//
// Threads: operations may be called from any thread. Events fire on the
// thread that reports (the manager's, a tester's, the discovery's) and are
// not marshalled; a record passed with an event belongs to the sender and is
// valid during the call. Nothing is raised except by SetDatabaseSession
// (a refused token).

#include "Interfaces.h"
#include "JebLibTypes.h"
#include "LannixIntf.h"
#include "VeyHostRec.h"

#include <QList>
#include <QString>

#include <functional>

// One API of a host.
struct TVeyApiInfoRec {
    uint8_t HostClass = 0;
    int32_t HostKind = 0;
    int32_t LinkValue = 0;  // the host id where the manager answers
    QString ApiName;
    QString ApiHost;
    QString ApiPath;
    int32_t ApiPort = 0;
    bool ApiSSL = false;
    QString HostText;
    int32_t EngineNumber = 0;
};
using TVeyApiInfoArray = QList<TVeyApiInfoRec>;

struct TVeySupportedHostRec {
    uint8_t HostClass = 0;
    QString Name;
    QString Text1;
    QString Text2;
    uint8_t Flag = 0;
    QString LastText;
};
using TVeySupportedHostArray = QList<TVeySupportedHostRec>;

// Answers of GetApiInfoByAddress (the second flag byte of GetHostApiInfo).
constexpr uint8_t VeyApiInfoFound = 3;
constexpr uint8_t VeyApiInfoNoHost = 132;
constexpr uint8_t VeyApiInfoPostAddress = 133;
constexpr uint8_t VeyApiInfoMicroBlogAddress = 134;

struct TVeySupportedBlogEngineRec {
    int32_t Id = 0;  // the engine's kind; 12 is AtomPub
    QString DisplayName;
    QString Text2;
    QString HomePage;
    QString Text4;
    int32_t Number = 0;
    int32_t BlogType = 0;
    int32_t EngineId = 0;
    uint8_t Usable = 0;
    QString LastText;
};
using TVeySupportedBlogEngineArray = QList<TVeySupportedBlogEngineRec>;

struct TVeyCustomBSPRec {
    int32_t Id = 0;
    int32_t Number2 = 0;
    QString ProviderName;
    QString Text1;
    QString SignUpURL;
    int32_t HostKind = 0;
    int32_t EngineNumber = 0;
    uint8_t HostClass = 0;
    QString LastText;
    QString ApiHost;
    QString ApiPath;
    int32_t ApiPort = 0;
    uint8_t ApiSSL = 0;
};
using TVeyCustomBSPArray = QList<TVeyCustomBSPRec>;

struct TVeyVerifyEndPointRec {
    QString URL;
    int32_t Port = 80;
    uint8_t SSL = 0;
};

struct TVeyGetRSDResultRec {
    QString EngineName;
    QString EngineLink;
    QString HomePageLink;
    TVeyApiInfoArray Apis;
    TVeyExecutionStatusRec Status;
};

// Result: 0 a known or stored host, 1 an unknown engine with its APIs to
// test, 2 no RSD document, 3 failed.
struct TVeyRSDCompleteRec {
    int32_t TaskId = 0;
    uint8_t Result = 0;
    QString EngineName;
    QString EngineLink;
    TVeyApiInfoArray Apis;
    TVeyExecutionStatusRec Status;
};

struct TVeyAPILinkValidationRec {
    int32_t TaskId = 0;
    QString URL;
    int32_t Index = 0;  // 1-based in a list walk, 0 for one endpoint
    int32_t Count = 0;
};

struct TVeyEndPointVerifiedRec {
    int32_t TaskId = 0;
    int32_t BlogType = 0;  // 0: no working endpoint
    int32_t CustomHostId = 0;
};

struct TVeyRuleTaskStartRec {
    int32_t TaskId = 0;
    uint8_t Kind = 0;  // 11 API test, 12 ping test, 13 RSD verification
    int32_t ThreadId = 0;
};

struct TVeyApiTestDoneRec {
    int32_t TaskId = 0;
    uint8_t Succeeded = 0;
};

struct TVeyApiTestStepsRec {
    int32_t TaskId = 0;
    int32_t StepCount = 0;
};

struct TVeyApiTestProgressRec {
    int32_t Percent = 0;
};

struct TVeyApiTestResultRec {
    int32_t TaskId = 0;
    int32_t Operation = 0;
    int32_t Variant = 0;
    TVeyExecutionStatusRec Status;
};

// Where the test draft that could not be deleted can be found.
struct TVeyApiTestDeleteFailedRec {
    QString URL;
};

struct TVeyErrorRec {
    int32_t ThreadId = 0;
    int32_t Kind = 0;  // 11 API tester, 13 RSD verifier
    IPtr<IInterface> Task;
    TVeyExecutionStatusRec Status;
};

struct TVeyTaskErrorRec {
    int32_t ThreadId = 0;
    int32_t Kind = 0;
    TVeyExecutionStatusRec Status;
};

struct TVeyVerifyPingRec {
    QString PingServerURL;
    QString BlogName;
    QString BlogURL;
    QString ChangesURL;
    QString FeedURL;
    TVeyStringArray Tags;
};

// Step 0 plain short, 2 extended short, 1 plain full, 3 extended full, 4
// the summary's repeat of the last answer.
struct TVeyVerifyPingCompleteRec {
    TVeyExecutionStatusRec Status;
    uint8_t Succeeded = 0;
    QString Message;
    uint8_t Step = 0;
};

struct TVeyRMURLInfoRec {
    QString Host;
    int32_t Port = 80;
    QString Path;
    uint8_t Https = 0;
};

struct TVeyRMApiLinkInfoRec {
    QString URL;
    int32_t Port = 80;
    uint8_t SSL = 0;
};

struct TVeyRMSpareEvent {
    int32_t Code = 0;
    int32_t Data = 0;
};

using TVeyRMTwoIntegersEvent = std::function<void(int32_t, int32_t)>;
using TVeyRMNotifyEvent = std::function<void()>;
using TVeyRMTaskErrorEvent = std::function<void(TVeyTaskErrorRec&)>;
using TVeyRMTaskStartEvent = std::function<void(TVeyRuleTaskStartRec&)>;
using TVeyRMRSDCompleteEvent = std::function<void(TVeyRSDCompleteRec&)>;
using TVeyRMApiLinkValidationEvent = std::function<void(TVeyAPILinkValidationRec&)>;
using TVeyRMApiTestDoneEvent = std::function<void(TVeyApiTestDoneRec&)>;
using TVeyRMApiTestStepsEvent = std::function<void(TVeyApiTestStepsRec&)>;
using TVeyRMApiTestProgressEvent = std::function<void(TVeyApiTestProgressRec&)>;
using TVeyRMApiTestResultEvent = std::function<void(TVeyApiTestResultRec&)>;
using TVeyRMApiTestDeleteFailedEvent = std::function<void(TVeyApiTestDeleteFailedRec&)>;
using TVeyRMEndPointVerifiedEvent = std::function<void(TVeyEndPointVerifiedRec&)>;
using TVeyRMVerifyPingCompleteEvent = std::function<void(TVeyVerifyPingCompleteRec&)>;
using TVeyRMSaveCustomHostCompleteEvent =
    std::function<void(int32_t& customHostId, TVeyExecutionStatusRec& status)>;

// What a host can do, from its rule vector: by host id (the vector read
// afresh each time) or for a vector the caller has. No state; any thread.
struct IVeyBlogSupportInfo : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{1BC99E26-73C7-42EF-835D-FE77DF47B483}");

    virtual void GetSupportedOperations(int32_t HostId, TVeyStringArray& Names) = 0;
    virtual uint16_t GetFeatureFlags(int32_t HostId) = 0;
    virtual uint16_t GetPostFeatures(int32_t HostId) = 0;
    virtual uint16_t GetNewPostFeatures(int32_t HostId) = 0;
    virtual uint16_t GetRecentPostsFeatures(int32_t HostId) = 0;
    virtual bool SupportsDeletePost(int32_t HostId) = 0;
    virtual bool SupportsUploadMedia(int32_t HostId) = 0;
    virtual int32_t GetLimitValue(int32_t HostId) = 0;
    virtual bool SupportsPages(int32_t HostId) = 0;
    virtual bool SupportsAlerts(int32_t HostId) = 0;
    virtual bool SupportsNewCategory(int32_t HostId) = 0;
    virtual bool SupportsPostNewCategory(int32_t HostId) = 0;
    virtual uint8_t GetCategoryCreation(int32_t HostId) = 0;
    virtual bool SupportsPrepareLogin(int32_t HostId) = 0;
    virtual bool GetCommentSupport(int32_t HostId, uint8_t& First, uint8_t& Second) = 0;
    virtual bool SupportsEditComment(int32_t HostId) = 0;
    virtual uint8_t GetSupportMask(int32_t HostId) = 0;

protected:
    ~IVeyBlogSupportInfo() = default;
};

struct IVeyBlogSupportInfoEx : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{334D74F8-ABB6-4CBE-B7E4-80059F88BA9A}");

    virtual void GetSupportedOperations(int32_t HostId, TVeyStringArray& Names) = 0;
    virtual uint16_t GetFeatureFlags(int32_t HostId) = 0;
    virtual uint16_t GetPostFeatures(int32_t HostId) = 0;
    virtual uint16_t GetNewPostFeatures(int32_t HostId) = 0;
    virtual uint16_t GetRecentPostsFeatures(int32_t HostId) = 0;
    virtual bool SupportsDeletePost(int32_t HostId) = 0;
    virtual bool SupportsUploadMedia(int32_t HostId) = 0;
    virtual bool SupportsPages(int32_t HostId) = 0;
    virtual bool SupportsAlerts(int32_t HostId) = 0;
    virtual bool SupportsNewCategory(int32_t HostId) = 0;
    virtual bool SupportsPostNewCategory(int32_t HostId) = 0;
    virtual uint8_t GetCategoryCreation(int32_t HostId) = 0;
    virtual bool SupportsPrepareLogin(int32_t HostId) = 0;
    virtual bool GetCommentSupport(int32_t HostId, uint8_t& First, uint8_t& Second) = 0;
    virtual bool SupportsEditComment(int32_t HostId) = 0;
    virtual uint8_t GetSupportMask(int32_t HostId) = 0;
    virtual void GetSupportedOperationsRule(const TVeyRuleVector& Rules,
                                            TVeyStringArray& Names) = 0;
    virtual uint16_t GetFeatureFlagsRule(const TVeyRuleVector& Rules) = 0;
    virtual uint16_t GetPostFeaturesRule(const TVeyRuleVector& Rules) = 0;
    virtual uint16_t GetNewPostFeaturesRule(const TVeyRuleVector& Rules) = 0;
    virtual uint16_t GetRecentPostsFeaturesRule(const TVeyRuleVector& Rules) = 0;
    virtual bool SupportsDeletePostRule(const TVeyRuleVector& Rules) = 0;
    virtual bool SupportsUploadMediaRule(const TVeyRuleVector& Rules) = 0;
    virtual bool SupportsPagesRule(const TVeyRuleVector& Rules) = 0;
    virtual bool SupportsAlertsRule(const TVeyRuleVector& Rules) = 0;
    virtual bool SupportsNewCategoryRule(const TVeyRuleVector& Rules) = 0;
    virtual bool SupportsPrepareLoginRule(const TVeyRuleVector& Rules) = 0;
    virtual bool GetCommentSupportRule(const TVeyRuleVector& Rules, uint8_t& First,
                                       uint8_t& Second) = 0;
    virtual bool SupportsEditCommentRule(const TVeyRuleVector& Rules) = 0;
    virtual uint8_t GetSupportMaskRule(const TVeyRuleVector& Rules) = 0;

protected:
    ~IVeyBlogSupportInfoEx() = default;
};

// The manager's events in slot order, each a getter then a setter;
// SpareEvent is stored and returned only.
#define VEY_RULE_MANAGER_EVENTS(X)                               \
    X(ApiTestServerUnreachable, TVeyRMTwoIntegersEvent)          \
    X(RSDServerUnreachable, TVeyRMTwoIntegersEvent)              \
    X(ConnectionProblem, TVeyRMTwoIntegersEvent)                 \
    X(ApiTestLoginFailed, TVeyRMTwoIntegersEvent)                \
    X(TaskError, TVeyRMTaskErrorEvent)                           \
    X(TaskStart, TVeyRMTaskStartEvent)                           \
    X(RSDComplete, TVeyRMRSDCompleteEvent)                       \
    X(RSDVerifyBegin, TVeyRMNotifyEvent)                         \
    X(SpareEvent, TVeyRMSpareEvent)                              \
    X(ApiLinkValidation, TVeyRMApiLinkValidationEvent)           \
    X(ApiTestItemDone, TVeyRMApiTestDoneEvent)                   \
    X(ApiTestStepCount, TVeyRMApiTestStepsEvent)                 \
    X(ApiTestProgress, TVeyRMApiTestProgressEvent)               \
    X(ApiTestResult, TVeyRMApiTestResultEvent)                   \
    X(ApiTestDeleteFailed, TVeyRMApiTestDeleteFailedEvent)       \
    X(EndPointVerified, TVeyRMEndPointVerifiedEvent)             \
    X(ApiTestBegin, TVeyRMNotifyEvent)                           \
    X(VerifyPingComplete, TVeyRMVerifyPingCompleteEvent)         \
    X(SaveCustomHostComplete, TVeyRMSaveCustomHostCompleteEvent)

#define VEY_DECLARE_RM_EVENT(Name, Type)          \
    [[nodiscard]] virtual Type GetOn##Name() = 0; \
    virtual void SetOn##Name(Type handler) = 0;

struct IVeyRuleManager : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{86008225-2176-4FEA-8CED-90E226A1136A}");

    VEY_RULE_MANAGER_EVENTS(VEY_DECLARE_RM_EVENT)
    [[nodiscard]] virtual QString GetPassword() = 0;
    virtual void SetPassword(const QString& value) = 0;
    [[nodiscard]] virtual QString GetUserName() = 0;
    virtual void SetUserName(const QString& value) = 0;
    [[nodiscard]] virtual bool IsStopped() = 0;
    // Raises the refusal's text ("Invalid Token", ...) when the database
    // layer does not take the token.
    virtual void SetDatabaseSession(const TJovDBAuthenticateToken& Token) = 0;
    // True when the reaper list held an entry that is no task.
    virtual bool CancelTest(int32_t TaskId, bool All) = 0;
    virtual void GetHostApiInfo(const QString& URL, uint8_t& Found, uint8_t& Result,
                                TVeyApiInfoArray& Apis) = 0;
    // Test kind -2 probes the method list first, on the calling thread.
    virtual int32_t VerifyEndPoint(const TVeyVerifyEndPointRec& EndPoint, int32_t TestKind,
                                   uint8_t StartValue) = 0;
    virtual int32_t TestApis(const TVeyApiInfoArray& Apis) = 0;
    virtual void FindCustomHost(const TVeyVerifyEndPointRec& EndPoint, int32_t& CustomHostId,
                                int32_t& BlogType) = 0;
    virtual int32_t VerifyRSD(const QString& URL) = 0;
    virtual void GetSupportedHosts(TVeySupportedHostArray& Hosts) = 0;
    virtual void GetBlogSupportInfo(IPtr<IVeyBlogSupportInfo>& Info) = 0;
    virtual void GetBlogServiceProviders(uint8_t Groups, TVeyCustomBSPArray& Providers) = 0;
    virtual void GetSupportedBlogEngines(TVeySupportedBlogEngineArray& Engines) = 0;
    virtual int32_t AddCustomHost(const TVeySupportedBlogEngineRec& Engine,
                                  const TVeyRMApiLinkInfoRec& Link) = 0;
    // Engine 12 (AtomPub) checks the account on a thread of its own first.
    virtual int32_t SaveEngineHost(const TVeySupportedBlogEngineRec& Engine,
                                   const TVeyRMApiLinkInfoRec& Link) = 0;
    virtual void GetBlogTypeGroup(int32_t BlogType, TVeyIntegerArray& Types) = 0;
    virtual int32_t VerifyPing(const TVeyVerifyPingRec& Ping) = 0;
    virtual void ParseEndPointURL(const QString& URL, int32_t DefaultPort,
                                  TVeyRMURLInfoRec& Info) = 0;
    virtual void Terminate() = 0;
    virtual void DoNothing() = 0;

protected:
    ~IVeyRuleManager() = default;
};

#undef VEY_DECLARE_RM_EVENT

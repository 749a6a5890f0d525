#pragma once

// What the blog-account wizard asks of the network task manager and the
// answers it hears back. The program binds it to the task manager; tests
// script it. Requests and queries are called on the UI thread and return at
// once; every answer reaches the sink on the UI thread, its record owned by
// the caller for the time of the call.

#include "IKibRoTaskError.h"
#include "KibRoTaskNoteRecords.h"
#include "VeyBlogManagerRecords.h"
#include "VeyRuleManagerIntf.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

// Event codes of the wizard's task events.
namespace KibAccountEvent {
enum : uint8_t {
    DiscoveryStart = 0,
    DiscoveryComplete = 1,
    HomepageUnreachable = 2,
    GetBlogListComplete = 3,
    ApiTestStart = 4,
    ApiLinkValidation = 6,
    ApiTestComplete = 7,
    ApiLinkTestStart = 8,
    ApiLinkTestProgress = 9,
    ApiLinkTestResult = 10,
    RuleTaskError = 11,
    NoConnection = 12,
    InvalidUserInfo = 13,
    InvalidApiLink = 14,
    CustomHostSaved = 15,
    BlogNoConnection = 16,
    BlogInvalidUserInfo = 17,
    BlogTaskError = 19,
    BloggerNotActivated = 20,
    // The post backup: a position, the total of the phase, one item done,
    // the whole backup done, one blog's phase begins.
    ImportPosition = 22,
    ImportTotal = 23,
    ImportStep = 24,
    ImportComplete = 25,
    ImportBlogBegin = 26,
    GetTemplateComplete = 28,
    GetTemplateProgress = 29,
    // The browser authorization's two answers.
    PrepareLoginComplete = 40,
    LoginComplete = 41,
    // A step of the post backup failed (its error object).
    ImportError = 42,
};
}

// One event; only the fields of its code are set.
struct TKibAccountTaskEventRec {
    uint8_t Code = 0;
    int32_t TaskId = 0;
    bool Success = false;
    int32_t HostId = 0;    // 7 the host found, 15 the saved host
    int32_t Position = 0;  // 9, 22; 23 the total
    uint8_t Phase = 0;     // 26: 0 posts, 1 pages, 2 comments
    // 1: 0 succeeded, 1 failed, 2 cancelled; Result 0 engine supported, 1
    // interface found but engine not supported, 2 no discovery.
    uint8_t DiscoveryStatus = 0;
    uint8_t DiscoveryResult = 0;
    TVeyApiInfoArray Apis;
    TVeyTaskGetBlogListCompleteRec BlogList;  // 3
    // 26, 28: the blog; 28: its template, whether a test post stayed on the blog;
    // a cancelled download is not a failure to report.
    int32_t BlogId = 0;
    QString Template;
    bool DraftLeft = false;
    bool Cancelled = false;
    // 40: the authorization address; 40 and 41: the tokens; 41: the user.
    QString AuthorizeURL;
    QString Token;
    QString TokenSecret;
    QString UserName;
    IPtr<IKibRoTaskError> Error;  // 1, 11, 15, 19, 42 on failure
};

// A host lookup of a homepage: 0 known, 1 unknown, 2 not a blog homepage,
// 3 a micro-blog address.
struct TKibAccountHostCheckRec {
    uint8_t Result = 1;
    int32_t HostId = 0;
    QString Notice;
};

class IKibAccountWizardTasks {
public:
    virtual ~IKibAccountWizardTasks() = default;

    // The wizard's receiver while it is open; an empty one detaches.
    virtual void SetEventSink(std::function<void(const TKibAccountTaskEventRec&)> sink) = 0;

    // Requests: each answers its task key, 0 when it could not start.
    virtual void SetRuleManagerCredentials(const QString& userName, const QString& password) = 0;
    virtual int32_t DiscoverBlogEngine(const QString& homepage) = 0;
    virtual int32_t TestApiLink(const QString& endPoint, int32_t port, bool https) = 0;
    // Answers with CustomHostSaved.
    virtual void SaveCustomHost(const TVeySupportedBlogEngineRec& engine, const QString& endPoint,
                                bool https, int32_t port) = 0;
    virtual int32_t GetBlogLists(int32_t accountId, int32_t hostId, const QString& homepage,
                                 const QString& tokenSecret, const QString& token,
                                 const QString& password, const QString& userName) = 0;
    // Downloads the blog's template into the folder; answers with 29s and
    // one 28.
    virtual int32_t GetTemplate(int32_t blogId, const QString& folder) = 0;
    // The browser authorization of a host: answers with 40, then 41.
    virtual int32_t PrepareLogin(int32_t hostId) = 0;
    virtual int32_t Login(int32_t hostId, const QString& token, const QString& tokenSecret,
                          const QString& verifier) = 0;
    // Backs up the posts of the blogs: answers with 22 to 26 and 42.
    virtual int32_t ImportPosts(const TVeyNMImportBlogInputRec& input) = 0;
    virtual bool CancelBlogTask(int32_t key) = 0;
    virtual bool CancelRuleTask(int32_t key) = 0;

    // Queries.
    virtual void CheckSupportedHost(const QString& homepage, TKibAccountHostCheckRec& result) = 0;
    [[nodiscard]] virtual bool HostNeedsWebAuthorization(int32_t hostId) = 0;
    [[nodiscard]] virtual uint8_t GetHostCapabilities(int32_t hostId) = 0;
    // True when the host can back up pages and comments.
    [[nodiscard]] virtual bool GetHostRuleFlags(int32_t hostId) = 0;
    [[nodiscard]] virtual QList<int32_t> GetRelatedHostIds(int32_t hostId) = 0;
    virtual void ParseApiUrl(const QString& url, int32_t port, TVeyRMURLInfoRec& info) = 0;
    virtual void GetSupportedBlogEngines(TVeySupportedBlogEngineArray& engines) = 0;
    virtual void GetCustomProviders(TVeyCustomBSPArray& providers) = 0;
};

#pragma once

// The blog-account wizard's requests and answers on the network task
// manager. While the wizard's sink is set it is the only receiver of the
// manager's blog-list, sign-in, post-import and task-error events; clearing the sink puts
// back what was there.

#include "KibRoTaskManager.h"
#include "KibWizardBlogAccountTasks.h"

class TKibRoTaskAccountWizardTasks final : public IKibAccountWizardTasks {
public:
    explicit TKibRoTaskAccountWizardTasks(TdmRoTaskManager& module) : module_(module) {}
    ~TKibRoTaskAccountWizardTasks() override;

    void SetEventSink(std::function<void(const TKibAccountTaskEventRec&)> sink) override;
    void SetRuleManagerCredentials(const QString& userName, const QString& password) override;
    int32_t DiscoverBlogEngine(const QString& homepage) override;
    int32_t TestApiLink(const QString& endPoint, int32_t port, bool https) override;
    void SaveCustomHost(const TVeySupportedBlogEngineRec& engine, const QString& endPoint,
                        bool https, int32_t port) override;
    int32_t GetBlogLists(int32_t accountId, int32_t hostId, const QString& homepage,
                         const QString& tokenSecret, const QString& token, const QString& password,
                         const QString& userName) override;
    int32_t GetTemplate(int32_t blogId, const QString& folder) override;
    int32_t PrepareLogin(int32_t hostId) override;
    int32_t Login(int32_t hostId, const QString& token, const QString& tokenSecret,
                  const QString& verifier) override;
    int32_t ImportPosts(const TVeyNMImportBlogInputRec& input) override;
    bool CancelBlogTask(int32_t key) override;
    bool CancelRuleTask(int32_t key) override;
    void CheckSupportedHost(const QString& homepage, TKibAccountHostCheckRec& result) override;
    bool HostNeedsWebAuthorization(int32_t hostId) override;
    uint8_t GetHostCapabilities(int32_t hostId) override;
    bool GetHostRuleFlags(int32_t hostId) override;
    QList<int32_t> GetRelatedHostIds(int32_t hostId) override;
    void ParseApiUrl(const QString& url, int32_t port, TVeyRMURLInfoRec& info) override;
    void GetSupportedBlogEngines(TVeySupportedBlogEngineArray& engines) override;
    void GetCustomProviders(TVeyCustomBSPArray& providers) override;

private:
    struct TSaved {
        std::function<void(const TKibAccountTaskEventRec&)> RuleEvent;
        std::function<void(const TVeyTaskGetBlogListCompleteRec*)> BlogList;
        TKibRoTaskBlogListEvent LoginFailed;
        TKibRoTaskBlogListEvent ErrorSpecial;
        TKibRoTaskErrorEvent TaskError;
        TKibRoTaskErrorEvent RuleTaskError;
        std::function<void(const TVeyRoTaskGetTemplateResultRec*)> Template;
        TKibRoTaskMessageEvent TemplateProgress;
        TKibRoTaskMessageEvent WebAuth;
        TKibRoTaskMessageEvent GetToken;
        TKibRoTaskMessageEvent ImportPosition;
        TKibRoTaskMessageEvent ImportTotal;
        TKibRoTaskMessageEvent ImportStep;
        TKibRoTaskMessageEvent ImportBlogBegin;
        TKibRoTaskMessageEvent ImportFailed;
        std::function<void(const TVeyBlogImportPostCompleteArray*)> ImportComplete;
    };
    void Restore();

    TdmRoTaskManager& module_;
    bool attached_ = false;
    TSaved saved_;
};

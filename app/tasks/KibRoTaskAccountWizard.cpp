// The blog-account wizard's rule-manager requests and the routing of their
// answers.

#include "KibRoTaskAccountWizard.h"

#include "KibRoTaskManager_p.h"
#include "LannixBlogListIntf.h"

namespace {

constexpr int32_t kCodeCancelled = 4;

using TEvent = TKibAccountTaskEventRec;

void RaiseAccountEvent(TdmRoTaskManager& m, const TEvent& event) {
    RaiseOnUiThread(m, [&] {
        if (m.OnAccountRuleEvent)
            m.OnAccountRuleEvent(event);
    });
}

TEvent Event(uint8_t code) {
    TEvent event;
    event.Code = code;
    return event;
}

TEvent DiscoveryEvent(const TVeyRSDCompleteRec& r) {
    TEvent e = Event(KibAccountEvent::DiscoveryComplete);
    e.TaskId = r.TaskId;
    e.Apis = r.Apis;
    // The rule manager's results: 0 a known host, 1 an unknown engine, 2 no
    // discovery document, 3 failed.
    if (r.Result == 3) {
        e.DiscoveryStatus = r.Status.ErrorCode == kCodeCancelled ? 2 : 1;
        e.Error = TdmRoTaskManager::CreateTaskError(r.Status);
    } else {
        e.DiscoveryResult = r.Result;
    }
    return e;
}

}  // namespace

void TdmRoTaskManager::BindAccountRuleEvents() {
    IVeyRuleManager& rules = *state_->RuleManager;
    const std::shared_ptr<TKibRoTaskGate> gate = state_->Gate;
    const auto raise = [gate](const TEvent& event) {
        gate->Run([&](TdmRoTaskManager& m) { RaiseAccountEvent(m, event); });
    };
    rules.SetOnRSDVerifyBegin([raise] { raise(Event(KibAccountEvent::DiscoveryStart)); });
    rules.SetOnRSDComplete([raise](TVeyRSDCompleteRec& r) { raise(DiscoveryEvent(r)); });
    rules.SetOnRSDServerUnreachable(
        [raise](int32_t, int32_t) { raise(Event(KibAccountEvent::HomepageUnreachable)); });
    rules.SetOnConnectionProblem(
        [raise](int32_t, int32_t) { raise(Event(KibAccountEvent::NoConnection)); });
    rules.SetOnApiTestLoginFailed(
        [raise](int32_t, int32_t) { raise(Event(KibAccountEvent::InvalidUserInfo)); });
    rules.SetOnApiTestServerUnreachable(
        [raise](int32_t, int32_t) { raise(Event(KibAccountEvent::InvalidApiLink)); });
    rules.SetOnApiTestBegin([raise] { raise(Event(KibAccountEvent::ApiTestStart)); });
    rules.SetOnApiLinkValidation([raise](TVeyAPILinkValidationRec& r) {
        TEvent e = Event(KibAccountEvent::ApiLinkValidation);
        e.TaskId = r.TaskId;
        raise(e);
    });
    rules.SetOnApiTestProgress([raise](TVeyApiTestProgressRec& r) {
        TEvent e = Event(KibAccountEvent::ApiLinkTestProgress);
        e.Position = r.Percent;
        raise(e);
    });
    // A working endpoint reports the host it was stored as; a failed one
    // only its item.
    rules.SetOnApiTestItemDone([raise](TVeyApiTestDoneRec& r) {
        if (r.Succeeded)
            return;
        TEvent e = Event(KibAccountEvent::ApiTestComplete);
        e.TaskId = r.TaskId;
        raise(e);
    });
    rules.SetOnEndPointVerified([raise](TVeyEndPointVerifiedRec& r) {
        TEvent e = Event(KibAccountEvent::ApiTestComplete);
        e.TaskId = r.TaskId;
        e.Success = r.BlogType != 0 && r.CustomHostId != 0;
        e.HostId = r.CustomHostId;
        raise(e);
    });
    rules.SetOnSaveCustomHostComplete([raise](int32_t& id, TVeyExecutionStatusRec& status) {
        TEvent e = Event(KibAccountEvent::CustomHostSaved);
        e.Success = status.Success && id != 0;
        e.HostId = id;
        if (!status.Success)
            e.Error = TdmRoTaskManager::CreateTaskError(status);
        raise(e);
    });
}

void TdmRoTaskManager::ClearAccountRuleEvents() {
    IVeyRuleManager& rules = *state_->RuleManager;
    rules.SetOnRSDVerifyBegin({});
    rules.SetOnRSDComplete({});
    rules.SetOnRSDServerUnreachable({});
    rules.SetOnConnectionProblem({});
    rules.SetOnApiTestLoginFailed({});
    rules.SetOnApiTestServerUnreachable({});
    rules.SetOnApiTestBegin({});
    rules.SetOnApiLinkValidation({});
    rules.SetOnApiTestProgress({});
    rules.SetOnApiTestItemDone({});
    rules.SetOnEndPointVerified({});
    rules.SetOnSaveCustomHostComplete({});
    // A probe still running reports into cleared events; it ends here.
    for (std::future<void>& work : state_->RuleWork)
        if (work.valid())
            work.wait();
    state_->RuleWork.clear();
}

void TdmRoTaskManager::SetRuleManagerCredentials(const QString& userName, const QString& password) {
    if (!state_->RuleManager)
        return;
    state_->RuleManager->SetUserName(userName);
    state_->RuleManager->SetPassword(password);
}

int32_t TdmRoTaskManager::DiscoverBlogEngine(const QString& homepage) {
    return state_->RuleManager ? state_->RuleManager->VerifyRSD(homepage) : 0;
}

int32_t TdmRoTaskManager::TestApiLink(const QString& endPoint, int32_t port, bool https) {
    if (!state_->RuleManager)
        return 0;
    // The method-list probe of the test runs on the calling thread.
    std::erase_if(state_->RuleWork, [](std::future<void>& work) {
        return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    static std::atomic<int32_t> lastKey{0};
    const int32_t key = ++lastKey;
    IPtr<IVeyRuleManager> rules = state_->RuleManager;
    const TVeyVerifyEndPointRec link{endPoint, port, static_cast<uint8_t>(https ? 1 : 0)};
    state_->RuleWork.push_back(std::async(
        std::launch::async, [rules, link] { (void)rules->VerifyEndPoint(link, -2, 0); }));
    return key;
}

void TdmRoTaskManager::SaveCustomHost(const TVeySupportedBlogEngineRec& engine,
                                      const QString& endPoint, bool https, int32_t port) {
    if (!state_->RuleManager) {
        TEvent e = Event(KibAccountEvent::CustomHostSaved);
        RaiseAccountEvent(*this, e);
        return;
    }
    (void)state_->RuleManager->SaveEngineHost(
        engine, {endPoint, port, static_cast<uint8_t>(https ? 1 : 0)});
}

int32_t TdmRoTaskManager::GetTemplate(int32_t blogId, const QString& folder) {
    if (!state_->BlogManager)
        return 0;
    TVeyGetTemplateRec request;
    request.BlogID = blogId;
    request.Template = folder;
    return state_->BlogManager->GetTemplate(request);
}

bool TdmRoTaskManager::CancelRuleTask(int32_t taskId) {
    return state_->RuleManager && state_->RuleManager->CancelTest(taskId, true);
}

bool TdmRoTaskManager::HostNeedsWebAuthorization(int32_t hostId) const {
    return state_->SupportInfo && hostId != 0 && state_->SupportInfo->SupportsPrepareLogin(hostId);
}

QList<int32_t> TdmRoTaskManager::GetRelatedHostIds(int32_t hostId) const {
    QList<int32_t> ids{hostId};
    if (!state_->RuleManager || hostId <= 0)
        return ids;
    TVeyIntegerArray group;
    state_->RuleManager->GetBlogTypeGroup(hostId, group);
    for (int32_t id : group)
        if (!ids.contains(id))
            ids.append(id);
    return ids;
}

void TdmRoTaskManager::ParseApiUrl(const QString& url, int32_t port, TVeyRMURLInfoRec& info) const {
    info = {};
    if (state_->RuleManager)
        state_->RuleManager->ParseEndPointURL(url, port, info);
}

void TdmRoTaskManager::GetSupportedBlogEngines(QList<TVeySupportedBlogEngineRec>& engines) const {
    engines.clear();
    if (state_->RuleManager)
        state_->RuleManager->GetSupportedBlogEngines(engines);
}

void TdmRoTaskManager::GetCustomProviders(QList<TVeyCustomBSPRec>& providers) const {
    providers.clear();
    if (state_->RuleManager)
        state_->RuleManager->GetBlogServiceProviders(0xFF, providers);
}

// The adapter

TKibRoTaskAccountWizardTasks::~TKibRoTaskAccountWizardTasks() {
    Restore();
}

void TKibRoTaskAccountWizardTasks::Restore() {
    if (!attached_)
        return;
    attached_ = false;
    module_.OnAccountRuleEvent = std::move(saved_.RuleEvent);
    module_.OnGetBlogListComplete = std::move(saved_.BlogList);
    module_.OnLoginFailed = std::move(saved_.LoginFailed);
    module_.OnTaskErrorSpecial = std::move(saved_.ErrorSpecial);
    module_.OnTaskError = std::move(saved_.TaskError);
    module_.OnRuleTaskError = std::move(saved_.RuleTaskError);
    module_.OnGetTemplateComplete = std::move(saved_.Template);
    module_.OnGetTemplateProgress = std::move(saved_.TemplateProgress);
    module_.OnBlogAccountWebAuthComplete = std::move(saved_.WebAuth);
    module_.OnBlogAccountGetTokenComplete = std::move(saved_.GetToken);
    module_.OnImportTaskProgress = std::move(saved_.ImportPosition);
    module_.OnBlogTaskNotice = std::move(saved_.ImportTotal);
    module_.OnImportItemStored = std::move(saved_.ImportStep);
    module_.OnTaskStart = std::move(saved_.ImportBlogBegin);
    module_.OnImportPostComplete = std::move(saved_.ImportFailed);
    module_.OnImportPostBatchComplete = std::move(saved_.ImportComplete);
    saved_ = {};
}

void TKibRoTaskAccountWizardTasks::SetEventSink(
    std::function<void(const TKibAccountTaskEventRec&)> sink) {
    Restore();
    if (!sink)
        return;
    attached_ = true;
    saved_.RuleEvent = std::exchange(module_.OnAccountRuleEvent, sink);
    saved_.BlogList = std::exchange(module_.OnGetBlogListComplete,
                                    [sink](const TVeyTaskGetBlogListCompleteRec* r) {
                                        TEvent e = Event(KibAccountEvent::GetBlogListComplete);
                                        if (r)
                                            e.BlogList = *r;
                                        sink(e);
                                    });
    saved_.LoginFailed =
        std::exchange(module_.OnLoginFailed, [sink](const TVeyTaskGetBlogListCompleteRec&) {
            sink(Event(KibAccountEvent::BlogInvalidUserInfo));
        });
    saved_.ErrorSpecial =
        std::exchange(module_.OnTaskErrorSpecial, [sink](const TVeyTaskGetBlogListCompleteRec&) {
            sink(Event(KibAccountEvent::BlogNoConnection));
        });
    const auto withError = [sink](uint8_t code) {
        return [sink, code](IKibRoTaskError* error) {
            TEvent e = Event(code);
            e.Error = IPtr<IKibRoTaskError>(error);
            sink(e);
        };
    };
    saved_.TaskError =
        std::exchange(module_.OnTaskError, withError(KibAccountEvent::BlogTaskError));
    saved_.RuleTaskError =
        std::exchange(module_.OnRuleTaskError, withError(KibAccountEvent::RuleTaskError));
    saved_.Template = std::exchange(module_.OnGetTemplateComplete,
                                    [sink](const TVeyRoTaskGetTemplateResultRec* r) {
                                        TEvent e = Event(KibAccountEvent::GetTemplateComplete);
                                        if (r) {
                                            e.Success = r->Status.Result == kKibTaskSucceeded;
                                            e.Cancelled = r->Status.Result == kKibTaskCancelled;
                                            e.Error = r->Status.Error;
                                            e.BlogId = r->BlogId;
                                            e.Template = r->Template;
                                            e.DraftLeft = r->Clean == 0;
                                        }
                                        sink(e);
                                    });
    saved_.TemplateProgress =
        std::exchange(module_.OnGetTemplateProgress, [sink](WPARAM blogId, LPARAM progress) {
            TEvent e = Event(KibAccountEvent::GetTemplateProgress);
            e.BlogId = static_cast<int32_t>(blogId);
            e.Position = static_cast<int32_t>(progress);
            sink(e);
        });
    // Both answers: the status, then the address or user and the tokens.
    const auto authorization = [sink](uint8_t code) {
        return [sink, code](WPARAM record, LPARAM) {
            TEvent e = Event(code);
            const auto* r =
                reinterpret_cast<const TKibRoTaskBlogAccountWebAuthCompleteInfoRec*>(record);
            if (r) {
                e.Success = r->Status.Result == kKibTaskSucceeded;
                e.Cancelled = r->Status.Result == kKibTaskCancelled;
                e.Error = r->Status.Error;
                if (code == KibAccountEvent::PrepareLoginComplete)
                    e.AuthorizeURL = r->Text1;
                else
                    e.UserName = r->Text3;
                e.Token = code == KibAccountEvent::PrepareLoginComplete ? r->Text2 : r->Text1;
                e.TokenSecret = code == KibAccountEvent::PrepareLoginComplete ? r->Text3 : r->Text2;
            }
            sink(e);
        };
    };
    saved_.WebAuth = std::exchange(module_.OnBlogAccountWebAuthComplete,
                                   authorization(KibAccountEvent::PrepareLoginComplete));
    saved_.GetToken = std::exchange(module_.OnBlogAccountGetTokenComplete,
                                    authorization(KibAccountEvent::LoginComplete));
    // The post backup's progress; the item count is the phase's total.
    const auto counted = [sink](uint8_t code) {
        return [sink, code](WPARAM value, LPARAM) {
            TEvent e = Event(code);
            e.Position = static_cast<int32_t>(value);
            sink(e);
        };
    };
    saved_.ImportPosition =
        std::exchange(module_.OnImportTaskProgress, counted(KibAccountEvent::ImportPosition));
    saved_.ImportTotal =
        std::exchange(module_.OnBlogTaskNotice, counted(KibAccountEvent::ImportTotal));
    const auto ofBlog = [sink](uint8_t code) {
        return [sink, code](WPARAM blogId, LPARAM phase) {
            TEvent e = Event(code);
            e.BlogId = static_cast<int32_t>(blogId);
            e.Phase = static_cast<uint8_t>(phase);
            sink(e);
        };
    };
    saved_.ImportStep =
        std::exchange(module_.OnImportItemStored, ofBlog(KibAccountEvent::ImportStep));
    saved_.ImportBlogBegin =
        std::exchange(module_.OnTaskStart, ofBlog(KibAccountEvent::ImportBlogBegin));
    saved_.ImportFailed =
        std::exchange(module_.OnImportPostComplete, [sink](WPARAM record, LPARAM) {
            TEvent e = Event(KibAccountEvent::ImportError);
            if (const auto* r =
                    reinterpret_cast<const TVeyRoTaskIndividualBlogListBackupCompleteInfoRec*>(
                        record)) {
                e.Success = r->Status.Result == kKibTaskSucceeded;
                e.Error = r->Status.Error;
                e.BlogId = r->BlogId;
            }
            sink(e);
        });
    saved_.ImportComplete = std::exchange(module_.OnImportPostBatchComplete,
                                          [sink](const TVeyBlogImportPostCompleteArray*) {
                                              sink(Event(KibAccountEvent::ImportComplete));
                                          });
}

void TKibRoTaskAccountWizardTasks::SetRuleManagerCredentials(const QString& userName,
                                                             const QString& password) {
    module_.SetRuleManagerCredentials(userName, password);
}

int32_t TKibRoTaskAccountWizardTasks::DiscoverBlogEngine(const QString& homepage) {
    return module_.DiscoverBlogEngine(homepage);
}

int32_t TKibRoTaskAccountWizardTasks::TestApiLink(const QString& endPoint, int32_t port,
                                                  bool https) {
    return module_.TestApiLink(endPoint, port, https);
}

void TKibRoTaskAccountWizardTasks::SaveCustomHost(const TVeySupportedBlogEngineRec& engine,
                                                  const QString& endPoint, bool https,
                                                  int32_t port) {
    module_.SaveCustomHost(engine, endPoint, https, port);
}

int32_t TKibRoTaskAccountWizardTasks::GetBlogLists(int32_t accountId, int32_t hostId,
                                                   const QString& homepage,
                                                   const QString& tokenSecret, const QString& token,
                                                   const QString& password,
                                                   const QString& userName) {
    return module_.GetBlogLists(accountId, hostId, homepage, tokenSecret, token, password,
                                userName);
}

int32_t TKibRoTaskAccountWizardTasks::GetTemplate(int32_t blogId, const QString& folder) {
    return module_.GetTemplate(blogId, folder);
}

int32_t TKibRoTaskAccountWizardTasks::PrepareLogin(int32_t hostId) {
    return module_.BlogPrepareLogin(hostId);
}

int32_t TKibRoTaskAccountWizardTasks::Login(int32_t hostId, const QString& token,
                                            const QString& tokenSecret, const QString& verifier) {
    return module_.BlogLogin(hostId, token, verifier, tokenSecret);
}

int32_t TKibRoTaskAccountWizardTasks::ImportPosts(const TVeyNMImportBlogInputRec& input) {
    return module_.ImportPosts(input);
}

bool TKibRoTaskAccountWizardTasks::CancelBlogTask(int32_t key) {
    return module_.CancelBlogTask(key);
}

bool TKibRoTaskAccountWizardTasks::CancelRuleTask(int32_t key) {
    return module_.CancelRuleTask(key);
}

void TKibRoTaskAccountWizardTasks::CheckSupportedHost(const QString& homepage,
                                                      TKibAccountHostCheckRec& result) {
    TKibRoTaskCheckSupportedHostResultRec r;
    module_.CheckSupportedHost(homepage, r);
    result.Result = r.Result;
    result.HostId = r.HostId;
    result.Notice = r.Notice;
}

bool TKibRoTaskAccountWizardTasks::HostNeedsWebAuthorization(int32_t hostId) {
    return module_.HostNeedsWebAuthorization(hostId);
}

uint8_t TKibRoTaskAccountWizardTasks::GetHostCapabilities(int32_t hostId) {
    return module_.GetHostCapabilities(hostId);
}

bool TKibRoTaskAccountWizardTasks::GetHostRuleFlags(int32_t hostId) {
    return (module_.GetHostCapabilities(hostId) & (kBlogCapPage | kBlogCapComment)) != 0;
}

QList<int32_t> TKibRoTaskAccountWizardTasks::GetRelatedHostIds(int32_t hostId) {
    return module_.GetRelatedHostIds(hostId);
}

void TKibRoTaskAccountWizardTasks::ParseApiUrl(const QString& url, int32_t port,
                                               TVeyRMURLInfoRec& info) {
    module_.ParseApiUrl(url, port, info);
}

void TKibRoTaskAccountWizardTasks::GetSupportedBlogEngines(TVeySupportedBlogEngineArray& engines) {
    module_.GetSupportedBlogEngines(engines);
}

void TKibRoTaskAccountWizardTasks::GetCustomProviders(TVeyCustomBSPArray& providers) {
    module_.GetCustomProviders(providers);
}

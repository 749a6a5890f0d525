#include "VeyBlogRuleManager.h"

#include "JebLibUtils.h"
#include "KibLibraryGetters.h"
#include "OskelleLog.h"
#include "VeyApiTesterFunction.h"
#include "VeyBlogAPITester.h"
#include "VeyBlogSupportInfo.h"
#include "VeyPingHostTester.h"
#include "VeyRSDVerifier.h"
#include "VeyTypeUIRule.h"

namespace {

std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

IPtr<IVeyBlogSupportInfoEx>& SupportInfoSlot() {
    static IPtr<IVeyBlogSupportInfoEx> info;
    return info;
}

IPtr<ILannix>& TestLannixSlot() {
    static IPtr<ILannix> lannix;
    return lannix;
}

IPtr<ILannix> BindLannix() {
    {
        const std::lock_guard guard(LibraryLock());
        if (TestLannixSlot())
            return TestLannixSlot();
    }
    IPtr<ILannix> lannix;
    try {
        GetDBTask(lannix);
    } catch (const std::exception& e) {
        // Without the database layer no custom host is found or stored.
        qCWarning(lcOskelle, "the rule manager has no database layer: %s", e.what());
    }
    return lannix;
}

template <class Event, class... Args>
void Fire(const Event& event, Args&&... args) {
    if (event)
        event(std::forward<Args>(args)...);
}

}  // namespace

IPtr<IVeyBlogSupportInfoEx> LibrarySupportInfo() {
    const std::lock_guard guard(LibraryLock());
    return SupportInfoSlot();
}

void TVeyBlogRuleManager::SetLannixForTesting(IPtr<ILannix> lannix) {
    const std::lock_guard guard(LibraryLock());
    TestLannixSlot() = std::move(lannix);
}

// A job carries its endpoint, so that a second request queued before the
// first one starts does not send both tests to the second endpoint.
struct TVeyBlogRuleManager::TApiTestJob : TObject {
    TApiTestJob(int32_t kind, int32_t taskId, const TVeyHostRec& host, uint8_t startValue)
        : TestKind(kind), TaskId(taskId), Host(host), StartValue(startValue) {}
    int32_t TestKind;
    int32_t TaskId;
    TVeyHostRec Host;
    uint8_t StartValue;
};

struct TVeyBlogRuleManager::TPingTestJob : TObject {
    explicit TPingTestJob(const TVeyVerifyPingRec& ping, int32_t taskId)
        : Ping(ping), TaskId(taskId) {}
    TVeyVerifyPingRec Ping;
    int32_t TaskId;
};

TVeyBlogRuleManager::TVeyBlogRuleManager()
    : lannix_(BindLannix()),
      testers_(MakeInterfaced<TJebInterfaceAutoList>(
          QStringLiteral("RuleManager InterfaceAutoList"), true)),
      supportInfo_(MakeInterfaced<TVeyBlogSupportInfo>()),
      queue_(TJebLibUtils::NewGuidText(true)),
      events_(std::make_unique<TEvents>()) {
    Name = QStringLiteral("TVeyBlogRuleManager");
    queue_.ResetEvent();
    SetRuleReaderLannix(lannix_);
    const std::lock_guard guard(LibraryLock());
    SupportInfoSlot() = supportInfo_;
}

TVeyBlogRuleManager::~TVeyBlogRuleManager() {
    TThread::Terminate();
    WakeUp();
    if (!Suspended())
        TThread::WaitFor();
    // The testers call back into this manager: every one is cancelled and
    // waited for before the state goes.
    (void)CancelTest(0, true);
    IPtr<IVeyRSDVerifier> verifier;
    IPtr<TVeyApiTesterFunctionThread> side;
    {
        const std::lock_guard guard(state_);
        verifier = verifier_;
        side = sideThread_;
    }
    if (verifier) {
        verifier->Cancel();
        verifier->WaitFor();
    }
    for (int32_t i = 0; i < testers_->GetCount(); ++i) {
        IPtr<IJebTaskIntf> task;
        if (Supports<IJebTaskIntf>(testers_->Get(i), task))
            task->WaitFor();
    }
    if (side)
        side->WaitFor();
    {
        const std::lock_guard guard(state_);
        verifier_ = nullptr;
        sideThread_ = nullptr;
    }
    queue_.Clear();
    testers_->Terminate();
    testers_->Clear();
    testers_ = nullptr;
    {
        const std::lock_guard guard(LibraryLock());
        if (SupportInfoSlot() == supportInfo_)
            SupportInfoSlot() = nullptr;
    }
    supportInfo_ = nullptr;
    if (RuleReaderLannix() == lannix_)
        SetRuleReaderLannix(nullptr);
}

TVeyBlogRuleManager::TEvents TVeyBlogRuleManager::Events() {
    const std::lock_guard guard(eventLock_);
    return *events_;
}

#define VEY_RM_EVENT(Name, Type)                          \
    Type TVeyBlogRuleManager::GetOn##Name() {             \
        const std::lock_guard guard(eventLock_);          \
        return events_->Name;                             \
    }                                                     \
    void TVeyBlogRuleManager::SetOn##Name(Type handler) { \
        const std::lock_guard guard(eventLock_);          \
        events_->Name = std::move(handler);               \
    }
VEY_RULE_MANAGER_EVENTS(VEY_RM_EVENT)
#undef VEY_RM_EVENT

QString TVeyBlogRuleManager::GetPassword() {
    const std::lock_guard guard(state_);
    return password_;
}

void TVeyBlogRuleManager::SetPassword(const QString& value) {
    const std::lock_guard guard(state_);
    password_ = value;
}

QString TVeyBlogRuleManager::GetUserName() {
    const std::lock_guard guard(state_);
    return userName_;
}

void TVeyBlogRuleManager::SetUserName(const QString& value) {
    const std::lock_guard guard(state_);
    userName_ = value;
}

void TVeyBlogRuleManager::SetDatabaseSession(const TJovDBAuthenticateToken& Token) {
    TJovDBAuthenticateToken token = Token;
    {
        const std::lock_guard guard(state_);
        token_ = Token;
    }
    if (!lannix_)
        throw Exception(QStringLiteral("NO session"));
    const uint8_t result = lannix_->AttachToken(token);
    if (result == 0)
        return;
    static const char* const texts[] = {"Invalid DB", "Invalid Password", "Invalid Token",
                                        "NO session", "No Right"};
    throw Exception(result <= 5 ? QString::fromLatin1(texts[result - 1]) : QString());
}

IPtr<ILannixCustomHost> TVeyBlogRuleManager::CustomHosts() {
    if (!lannix_)
        return {};
    ILannixCustomHost* raw = nullptr;
    lannix_->GetCustomHost(&raw);
    return IPtr<ILannixCustomHost>::Attach(raw);
}

IPtr<ILannixCustomRules> TVeyBlogRuleManager::CustomRules() {
    if (!lannix_)
        return {};
    ILannixCustomRules* raw = nullptr;
    lannix_->GetCustomRules(&raw);
    return IPtr<ILannixCustomRules>::Attach(raw);
}

void TVeyBlogRuleManager::WakeUp() {
    if (Terminated())
        queue_.SetEvent();
}

void TVeyBlogRuleManager::Queue(TObject* job) {
    queue_.Push(job);
    const std::lock_guard guard(resumeLock_);
    if (Suspended())
        TThread::Resume();
}

// No cap on the turns: the manager lives as long as the library.
void TVeyBlogRuleManager::Execute() {
    SetDebugThreadName(QStringLiteral("TVeyBlogRuleManager"));
    while (!Terminated()) {
        queue_.WaitForItem();
        if (Terminated())
            break;
        std::unique_ptr<TObject> job(queue_.Pop());
        if (!job)
            continue;
        try {
            if (const auto* api = dynamic_cast<TApiTestJob*>(job.get()))
                StartApiTest(*api);
            else if (const auto* ping = dynamic_cast<TPingTestJob*>(job.get()))
                StartPingTest(*ping);
        } catch (const std::exception& e) {
            qCWarning(lcOskelle, "a test job could not start: %s", e.what());
        }
    }
    queue_.Clear();
}

void TVeyBlogRuleManager::StartApiTest(const TApiTestJob& job) {
    const IPtr<TVeyBlogAPITester> tester = MakeInterfaced<TVeyBlogAPITester>();
    IVeyBlogAPITester* const raw = tester.get();
    testers_->Add(IPtr<IInterface>(static_cast<IVeyBlogAPITester*>(raw)));
    const int32_t taskId = job.TaskId;
    raw->SetOnFinished([this, raw](TVeyApiTestDoneRec& done) {
        ItemDoneStep(done.TaskId, done.Succeeded, raw->GetEngineKind() == VeyEngineOBlog);
    });
    raw->SetOnEnded([this, taskId](bool finished) {
        bool walking = false;
        {
            const std::lock_guard guard(state_);
            walking = listIndex_ > 0 && validation_.TaskId == taskId;
        }
        // A walk goes on after a test that ended without finishing.
        if (!finished && walking)
            ItemDoneStep(taskId, 0, false);
    });
    raw->SetOnStepCount([this](TVeyApiTestStepsRec& r) { Fire(Events().ApiTestStepCount, r); });
    raw->SetOnProgress([this](TVeyApiTestProgressRec& r) { Fire(Events().ApiTestProgress, r); });
    raw->SetOnResult([this](TVeyApiTestResultRec& r) { ResultStep(r); });
    raw->SetOnServerUnreachable([this] { Fire(Events().ApiTestServerUnreachable, 0, 0); });
    raw->SetOnConnectionProblem([this] { Fire(Events().ConnectionProblem, 0, 0); });
    raw->SetOnLoginFailed([this] { Fire(Events().ApiTestLoginFailed, 0, 0); });
    raw->SetOnDeleteFailed(
        [this](TVeyApiTestDeleteFailedRec& r) { Fire(Events().ApiTestDeleteFailed, r); });
    raw->SetOnError([this](TVeyErrorRec& e) { ErrorStep(e); });
    {
        const std::lock_guard guard(state_);
        raw->SetRSDResult(lastRSD_);
    }
    TVeyRuleTaskStartRec start{taskId, 11, 0};
    start.ThreadId = raw->StartTest(job.Host, taskId, job.TestKind, job.StartValue);
    Fire(Events().TaskStart, start);
}

void TVeyBlogRuleManager::StartPingTest(const TPingTestJob& job) {
    const IPtr<TVeyPingHostTester> tester = MakeInterfaced<TVeyPingHostTester>();
    IVeyPingHostTester* const raw = tester.get();
    testers_->Add(IPtr<IInterface>(static_cast<IVeyPingHostTester*>(raw)));
    raw->SetTaskID(job.TaskId);
    raw->SetOnStepResult([this](TVeyPingTesterResultRec& r) {
        TVeyVerifyPingCompleteRec complete{r.Status, r.Succeeded, r.Message, r.Step};
        Fire(Events().VerifyPingComplete, complete);
    });
    raw->SetOnSummary([](TVeyPingServiceInfoRec&) {});
    const TVeyUIWeblogUpdatesPingInfoRec data{job.Ping.BlogName, job.Ping.BlogURL,
                                              job.Ping.ChangesURL, job.Ping.FeedURL, job.Ping.Tags};
    TVeyRuleTaskStartRec start{job.TaskId, 12, 0};
    start.ThreadId = raw->StartPing(data, job.Ping.PingServerURL);
    Fire(Events().TaskStart, start);
}

void TVeyBlogRuleManager::ResultStep(TVeyApiTestResultRec& result) {
    TVeyApiTestResultRec copy = result;
    Fire(Events().ApiTestResult, copy);
    if (!result.Status.Success)
        return;
    const std::lock_guard guard(state_);
    const bool known = std::any_of(rules_.begin(), rules_.end(), [&](const TJovBlogRuleRec& r) {
        return r.Operation == result.Operation;
    });
    if (!known)
        rules_.append({result.Operation, result.Variant});
}

int32_t TVeyBlogRuleManager::StoreTestedHost() {
    const std::lock_guard guard(state_);
    TJovCustomHostAPILinkRec host = singleHost_;
    if (listIndex_ > 0 && listIndex_ <= apiList_.size()) {
        const TVeyApiInfoRec& api = apiList_[listIndex_ - 1];
        host.APILinks = {
            {listIndex_, api.ApiHost, api.ApiPath, api.ApiPort, uint8_t(api.ApiSSL ? 1 : 0)}};
    }
    TJovExecResultRec result;
    if (blogType_ == 0)
        if (const auto rules = CustomRules())
            blogType_ = rules->AddRuleSet(rules_, result);
    const auto hosts = CustomHosts();
    if (!hosts)
        return 0;
    return hosts->SaveCustomHost({0, blogType_, 0, host.APILinks}, result);
}

void TVeyBlogRuleManager::ItemDoneStep(int32_t value, uint8_t succeeded, bool oblog) {
    {
        const std::lock_guard guard(state_);
        verified_.BlogType = 0;
        verified_.CustomHostId = 0;
        // The OBlog service has a built-in kind of its own.
        if (oblog)
            blogType_ = 101;
    }
    TVeyApiTestDoneRec done{value, succeeded};
    Fire(Events().ApiTestItemDone, done);
    bool walking = false;
    TVeyEndPointVerifiedRec verified;
    {
        const std::lock_guard guard(state_);
        verified_.TaskId = value;
        walking = listIndex_ > 0;
        if (succeeded) {
            const int32_t id = StoreTestedHost();
            verified_.BlogType = blogType_;
            verified_.CustomHostId = id;
            // The walk ends at its first working endpoint; a later single
            // test must not take the walk's entry as its own.
            listIndex_ = 0;
            apiList_.clear();
        }
        verified = verified_;
    }
    if (succeeded)
        Fire(Events().EndPointVerified, verified);
    else if (walking)
        TestNextEntry();
}

void TVeyBlogRuleManager::ErrorStep(TVeyErrorRec& error) {
    if (error.Task) {
        IPtr<IJebTaskIntf> task;
        if (Supports<IJebTaskIntf>(error.Task, task))
            testers_->Remove(IPtr<IInterface>(task));
    }
    TVeyTaskErrorRec record{error.ThreadId, error.Kind, error.Status};
    Fire(Events().TaskError, record);
}

bool TVeyBlogRuleManager::CancelTest(int32_t TaskId, bool All) {
    IPtr<IVeyRSDVerifier> verifier;
    {
        const std::lock_guard guard(state_);
        verifier = verifier_;
    }
    if (verifier && !All && verifier->GetTaskID() == TaskId) {
        verifier->Cancel();
        return false;
    }
    std::vector<IPtr<IInterface>> entries;
    testers_->Lock();
    for (int32_t i = 0; i < testers_->GetCount(); ++i)
        if (IPtr<IInterface> entry = testers_->Get(i))
            entries.push_back(entry);
    testers_->Unlock();
    // The cancel hooks fire events: called with the list unlocked.
    bool result = false;
    for (const IPtr<IInterface>& entry : entries) {
        IPtr<IJebTaskIntf> task;
        if (!Supports<IJebTaskIntf>(entry, task)) {
            result = true;
            continue;
        }
        if (All || task->GetTaskID() == TaskId)
            task->Cancel();
    }
    return result;
}

int32_t TVeyBlogRuleManager::VerifyEndPoint(const TVeyVerifyEndPointRec& EndPoint, int32_t TestKind,
                                            uint8_t StartValue) {
    auto function = std::make_unique<TVeyApiTesterFunction>();
    const int32_t taskId = NewTaskId();
    TVeyRMURLInfoRec url;
    ParseEndPointURL(EndPoint.URL, EndPoint.Port, url);
    TVeyHostRec host;
    bool beginWalk = false;
    TVeyAPILinkValidationRec validation;
    {
        const std::lock_guard guard(state_);
        function->SetHomePage(lastRSD_.HomePageLink);
        if (lastRSD_.EngineName.toLower().contains(QLatin1String("wordpress")))
            function->SetEngineKind(VeyEngineWordPress);
        workHost_.HostId = 0;
        workHost_.HostKind = 0;
        workHost_.ContentKinds = 1;
        workHost_.HostName = url.Host;
        FillEndPointArray(EndPoint.Port, EndPoint.SSL != 0, url.Path, workHost_.EndPoints);
        workHost_.UserName = userName_;
        workHost_.Password = password_;
        host = workHost_;
        singleHost_.APILinks = {{1, url.Host, url.Path, EndPoint.Port, EndPoint.SSL}};
        rules_.clear();
        verified_ = TVeyEndPointVerifiedRec{};
        // Each endpoint test and each walk starts without a blog type, so
        // that it does not store its endpoint under an earlier one.
        if (listIndex_ == 0)
            blogType_ = 0;
        beginWalk = listIndex_ == 0;
        validation_.URL = EndPoint.URL;
        validation_.Index = listIndex_;
        validation_.Count = static_cast<int32_t>(apiList_.size());
        if (apiList_.isEmpty()) {
            validation_.TaskId = taskId;
            validation_.Count = 1;
        }
        validation = validation_;
        validation_.URL.clear();
        validation_.Index = 0;
        validation_.Count = 0;
    }
    function->SetHost(host);
    const TEvents events = Events();
    if (beginWalk)
        Fire(events.ApiTestBegin);
    Fire(events.ApiLinkValidation, validation);

    // A stored endpoint needs no test.
    int32_t customHostId = 0;
    int32_t blogType = 0;
    FindCustomHost(EndPoint, customHostId, blogType);
    if (blogType != 0) {
        TVeyEndPointVerifiedRec verified{validation.TaskId, blogType, customHostId};
        {
            const std::lock_guard guard(state_);
            verified_ = verified;
        }
        Fire(events.EndPointVerified, verified);
        return validation.TaskId;
    }

    if (TestKind == -2) {
        TJovBlogRuleArray rules;
        if (function->CheckSupportedMethods(true, rules)) {
            {
                const std::lock_guard guard(state_);
                rules_ = rules;
            }
            TVeyApiTestProgressRec progress{100};
            Fire(events.ApiTestProgress, progress);
            ItemDoneStep(taskId, 1, false);
            return taskId;
        }
    }
    int32_t jobTaskId = 0;
    {
        const std::lock_guard guard(state_);
        startValue_ = StartValue;
        rules_.clear();
        jobTaskId = validation_.TaskId;
    }
    Queue(new TApiTestJob(TestKind, jobTaskId, host, StartValue));
    return taskId;
}

int32_t TVeyBlogRuleManager::TestApis(const TVeyApiInfoArray& Apis) {
    const int32_t taskId = NewTaskId();
    {
        const std::lock_guard guard(state_);
        listIndex_ = 0;
        apiList_ = Apis;
        blogType_ = 0;
    }
    TestNextEntry();
    return taskId;
}

void TVeyBlogRuleManager::TestNextEntry() {
    TVeyApiInfoRec entry;
    bool walkEnded = false;
    TVeyEndPointVerifiedRec verified;
    TVeyRSDCompleteRec complete;
    {
        const std::lock_guard guard(state_);
        walkEnded = listIndex_ >= apiList_.size();
        if (walkEnded) {
            verified = verified_;
            complete = rsdComplete_;
            listIndex_ = 0;
            apiList_.clear();
        } else {
            entry = apiList_[listIndex_];
            ++listIndex_;
        }
    }
    if (walkEnded) {
        const TEvents events = Events();
        Fire(events.EndPointVerified, verified);
        Fire(events.RSDComplete, complete);
        return;
    }
    VerifyEndPoint({entry.ApiHost + entry.ApiPath, entry.ApiPort, uint8_t(entry.ApiSSL ? 1 : 0)},
                   -2, 1);
}

void TVeyBlogRuleManager::FindCustomHost(const TVeyVerifyEndPointRec& EndPoint,
                                         int32_t& CustomHostId, int32_t& BlogType) {
    CustomHostId = 0;
    BlogType = 0;
    TVeyRMURLInfoRec url;
    ParseEndPointURL(EndPoint.URL, EndPoint.Port, url);
    const auto hosts = CustomHosts();
    if (!hosts)
        return;
    TJovExecResultRec result;
    hosts->FindCustomHost({0, url.Host, url.Path, EndPoint.Port, EndPoint.SSL}, CustomHostId,
                          BlogType, result);
}

int32_t TVeyBlogRuleManager::VerifyPing(const TVeyVerifyPingRec& Ping) {
    const int32_t taskId = NewTaskId();
    Queue(new TPingTestJob(Ping, taskId));
    return taskId;
}

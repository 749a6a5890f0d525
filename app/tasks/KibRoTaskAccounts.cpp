// Account services: the hosted web-diary service, supported hosts, the
// schedule's planning records, the version check and the captcha relay, and
// the handlers of the matching blog-manager and rule-manager results.

#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"

#include "JebGlimmora.h"
#include "JebRegEdit.h"
#include "KibRoTaskBlogList.h"
#include "KibRoTaskPublishComplete.h"
#include "KibSystemUtils.h"

#include <mutex>

namespace {

constexpr int32_t kWebDiaryBlogType = 89;
constexpr uint8_t kCodeNotBlogHomepage = 133;
constexpr uint8_t kCodeMicroBlogAddress = 134;
constexpr uint8_t kCodeNoUserInfo = 128;
constexpr UINT WM_KIB_MAIN_CAPTCHA_REQUEST = 2324;
constexpr UINT WM_KIB_ARTICLE_COMMENTS_DOWNLOADED = 2329;

const QString kServiceKey = QStringLiteral("\\Software\\Tesmar\\Pennolo\\WebDiary");

QString ReadServiceSetting(const QString& name, const QString& fallback) {
    QString value;
    try {
        TJebRegEdit registry;
        if (registry.ReadString(HKEY_CURRENT_USER, kServiceKey, name, value) && !value.isEmpty())
            return value;
    } catch (const ERegistryException& e) {
        qCDebug(lcTasks) << "web-diary setting unreadable:" << name << e.what();
    }
    return fallback;
}

template <class Rec>
const Rec& At(WPARAM address) {
    return *reinterpret_cast<const Rec*>(address);
}

TVeyPlanningTaskInfoRec Planning(int32_t accountId, int32_t blogType, int32_t blogId,
                                 const QString& userText, const QString& accountText) {
    TVeyPlanningTaskInfoRec plan;
    plan.AccountID = accountId;
    plan.BlogType = blogType;
    plan.BlogID = blogId;
    plan.UserText = userText;
    plan.AccountText = accountText;
    return plan;
}

// One relay at a time: the module has one exchange record.
std::mutex gCaptchaRelay;

}  // namespace

QString TdmRoTaskManager::ApplicationKey() {
    return ReadServiceSetting(QStringLiteral("ApplicationKey"),
                              QStringLiteral("5f0c2a9e71d84b36a1e0c7d92b4f6e18"));
}

QString TdmRoTaskManager::WebDiaryHomePage() {
    return ReadServiceSetting(QStringLiteral("HomePage"),
                              QStringLiteral("https://diary.tesmar.example/"));
}

int32_t TdmRoTaskManager::SignUpWebDiary(const QString& userName, const QString& password,
                                         const QString& email, const QString& actualName) {
    if (!state_->BlogManager)
        return 0;
    TKibSignUpRec request;
    request.BlogType = kWebDiaryBlogType;
    request.SignUp.UserName = userName;
    request.SignUp.Password = password;
    request.SignUp.Email = email;
    request.SignUp.NickName = actualName;
    request.SignUp.AppKey = ApplicationKey();
    return state_->BlogManager->SignUp(request);
}

int32_t TdmRoTaskManager::CreateWebDiaryBlog(const QString& blogName, const QString& blogTitle,
                                             bool isPublic) {
    if (!state_->BlogManager)
        return 0;
    TKibCreateBlogRec request;
    request.BlogType = kWebDiaryBlogType;
    QString user;
    QString password;
    if (WebDiaryAccount && !WebDiaryAccount(user, password))
        qCDebug(lcTasks, "Creating a hosted blog without a web-diary account");
    request.Blog.BlogName = blogName;
    request.Blog.BlogTitle = blogTitle;
    request.Blog.BlogText3 = user;
    request.Blog.BlogText4 = password;
    request.Blog.Number = isPublic ? 0 : 1;
    request.Blog.AppKey = ApplicationKey();
    return state_->BlogManager->CreateBlog(request);
}

void TdmRoTaskManager::CheckSupportedHost(const QString& address,
                                          TKibRoTaskCheckSupportedHostResultRec& result) {
    result = {};
    TVeyExecutionStatusRec status;
    std::vector<TKibHostApiRec> apis;
    if (!HostApiInfo) {
        result.Result = 1;
        return;
    }
    if (!HostApiInfo(address, status, apis) || !status.Success) {
        if (status.ErrorCode == kCodeNotBlogHomepage)
            result.Result = 2;
        else if (status.ErrorCode == kCodeMicroBlogAddress)
            result.Result = 3;
        else
            result.Result = 1;
        return;
    }
    if (apis.empty()) {
        result.Result = 1;
        return;
    }
    result.Result = 0;
    result.HostId = apis.front().HostId;
    result.ApiFlag = apis.front().Flag;
    result.Notice = apis.front().Notice;
}

void TdmRoTaskManager::SetRuleCustomTexts(const QString& first, const QString& second) {
    if (RuleCustomTexts)
        RuleCustomTexts(first, second);
}

void TdmRoTaskManager::AddCommentDownloadPlanning(int32_t accountId, int32_t blogType,
                                                  int32_t blogId, const QString& userText,
                                                  const QString& accountText) {
    TVeyPlanningTaskInfoRec plan = Planning(accountId, blogType, blogId, userText, accountText);
    plan.Tasks.append({VeyPlanningCommentDownload, 30});
    const TJebGlimmora* controller = JebGlimmora();
    if (controller && controller->Started()) {
        if (state_->BlogManager)
            state_->BlogManager->AddPlanningTasks(plan);
        return;
    }
    // The delayed start-up hands them over one per tick.
    state_->PendingPlanning.push_back(plan);
}

void TdmRoTaskManager::AddPlanningTask(int32_t accountId, int32_t blogType, const QString& userText,
                                       const QString& accountText) {
    TVeyPlanningTaskInfoRec plan = Planning(accountId, blogType, 0, userText, accountText);
    plan.Tasks.append({VeyPlanningAlertCount, 10});
    if (state_->BlogManager)
        state_->BlogManager->AddPlanningTasks(plan);
}

void TdmRoTaskManager::RemovePlanningTasks(int32_t accountId) {
    if (state_->BlogManager)
        state_->BlogManager->RemovePlanningTasks(Planning(accountId, 0, 0, {}, {}));
}

int32_t TdmRoTaskManager::GetBlogLists(int32_t accountId, int32_t blogType,
                                       const QString& blogAddress, const QString& text4,
                                       const QString& text5, const QString& password,
                                       const QString& userName) {
    if (!state_->BlogManager)
        return 0;
    TVeyGetBlogListsRec request;
    request.Blog.BlogType = blogType;
    request.Blog.BlogID = accountId;
    request.Blog.Account.UserName = userName;
    request.Blog.Account.Password = password;
    request.Blog.Account.AccessToken = text5;
    request.Blog.Account.TokenSecret = text4;
    request.BlogURL = blogAddress;
    return state_->BlogManager->GetBlogLists(request);
}

int32_t TdmRoTaskManager::SignInWebDiary(const QString& blogAddress, const QString& userName,
                                         const QString& password) {
    return GetBlogLists(0, kWebDiaryBlogType, blogAddress, {}, {}, password, userName);
}

int32_t TdmRoTaskManager::GetUserInfo(const QString& userName, const QString& password) {
    if (!state_->BlogManager)
        return 0;
    TVeyGetUserinfoRec request;
    request.BlogType = kWebDiaryBlogType;
    request.Account.UserName = userName;
    request.Account.Password = password;
    return state_->BlogManager->GetUserInfo(request);
}

int32_t TdmRoTaskManager::BlogPrepareLogin(int32_t blogType) {
    if (!state_->BlogManager)
        return 0;
    TKibBMPrepareLoginRec request;
    request.BlogType = blogType;
    return state_->BlogManager->PrepareLogin(request);
}

int32_t TdmRoTaskManager::BlogLogin(int32_t blogType, const QString& a, const QString& b,
                                    const QString& c) {
    if (!state_->BlogManager)
        return 0;
    TKibBMLoginRec request;
    request.BlogType = blogType;
    request.Text1 = a;
    request.Text2 = c;
    request.Verifier = b;
    return state_->BlogManager->Login(request);
}

bool TdmRoTaskManager::GetNetTaskInfo(int32_t articleId, int32_t blogId, int32_t& subTaskId) {
    return state_->BlogManager && state_->BlogManager->GetNetTaskInfo(articleId, blogId, subTaskId);
}

void TdmRoTaskManager::CheckForUpdate(bool manual) {
    if (!state_->VersionProcess)
        return;
    const QString address = TKibSystemUtils::GetVersionFileURL(0);
    if (manual)
        state_->VersionProcess->CheckNow(address, GetProgramVersion());
    else
        state_->VersionProcess->StartAutoCheck(address, 24, GetProgramVersion(), 30);
}

void TdmRoTaskManager::TestFTPConnection(const TVeyNMTestFTPInfoRec& info) {
    if (!state_->FTPWork)
        return;
    const TJebFTPHostInfoRec host{info.Host,     info.Port,   info.Value, info.UserName,
                                  info.Password, info.Folder, info.Text2};
    state_->FTPWork->TestConnection(host);
}

bool TdmRoTaskManager::CancelFTPTask() {
    return state_->FTPWork && state_->FTPWork->Cancel();
}

uint8_t TdmRoTaskManager::RepackHostCapabilities(uint32_t mask) {
    uint8_t set = 0;
    if (mask & (1u << 1))
        set |= 1u << 0;
    if (mask & (1u << 3))
        set |= 1u << 1;
    if (mask & (1u << 2))
        set |= 1u << 2;
    if (mask & (1u << 6))
        set |= 1u << 3;
    return set;
}

uint8_t TdmRoTaskManager::GetHostCapabilities(int32_t hostId) const {
    return HostSupportMask ? RepackHostCapabilities(HostSupportMask(hostId)) : 0;
}

bool TdmRoTaskManager::HostSupportsCategories(int32_t hostId) const {
    return state_->SupportInfo && state_->SupportInfo->SupportsNewCategory(hostId);
}

bool TdmRoTaskManager::HostSupportsDeletePost(int32_t hostId) const {
    return hostId != 0 && state_->SupportInfo && state_->SupportInfo->SupportsDeletePost(hostId);
}

void TdmRoTaskManager::NewUniqueText(QString& text) const {
    text.clear();
    if (state_->SystemService)
        state_->SystemService->NewGuidText(true, text);
}

void TdmRoTaskManager::OpenWebDiarySite() {
    if (ShellOpen)
        ShellOpen(WebDiaryHomePage());
}

void TdmRoTaskManager::RelayCaptchaRequest(TVeyCaptchaRequireRec& request) {
    std::lock_guard lock(gCaptchaRelay);
    state_->Captcha = request;
    try {
        SendToMain(WM_KIB_MAIN_CAPTCHA_REQUEST, 0, 0);
    } catch (...) {
        request = state_->Captcha;
        throw;
    }
    request = state_->Captcha;
}

void TdmRoTaskManager::AskCaptcha() {
    if (CaptchaAsker)
        CaptchaAsker(state_->Captcha);
}

void TdmRoTaskManager::LibProxyChanged(uint8_t kind, uint8_t& mode, void* proxy) {
    if (proxy)
        ReadProxySettings(kind, mode, *static_cast<TVeyProxyInfoRec*>(proxy));
}

void LibPicasaTokenCaptcha(TdmRoTaskManager& m, TVeyCaptchaRequireRec& request) {
    m.RelayCaptchaRequest(request);
}

// Result handlers

void TdmRoTaskManager::HandleGetUserInfoComplete(WPARAM record) {
    if (!OnGetUserInfoComplete || !record)
        return;
    const TVeyGetUserInfoCompleteRec& l = At<TVeyGetUserInfoCompleteRec>(record);
    TKibRoTaskGetUserInfoCompleteRec r;
    if (l.Header.Status.Success) {
        r.HasBlog = static_cast<uint8_t>(l.Value3);
        if (r.HasBlog) {
            r.Status.Result = kKibTaskSucceeded;
            r.Value = l.Value;
            r.Text1 = l.Text1;
            r.Text2 = l.Text2;
            r.Text3 = l.Text3;
            r.Text4 = l.Text4;
            r.Text5 = l.Text5;
            r.Text6 = l.Text6;
            r.Text7 = l.Text7;
            r.Value2 = l.Value2;
        } else {
            r.Text7 = l.Text7;
            r.Status = {
                kKibTaskFailed,
                CreateTaskErrorFromText(
                    QStringLiteral("You must have at least one blog in your account."), l.Text8)};
        }
    } else if (l.Header.Status.ErrorCode == kCodeNoUserInfo) {
        r.Status.Result = kKibTaskSucceeded;
        r.Text2 = QStringLiteral("sorvell");
    } else {
        r.Status = {kKibTaskFailed, CreateTaskError(l.Header.Status)};
    }
    OnGetUserInfoComplete(&r);
}

void TdmRoTaskManager::HandleGetBlogListComplete(WPARAM record) {
    if (!OnGetBlogListComplete || !record)
        return;
    const TVeyTaskGetBlogListCompleteRec copy = At<TVeyTaskGetBlogListCompleteRec>(record);
    OnGetBlogListComplete(&copy);
}

void TdmRoTaskManager::HandleGetTemplateComplete(WPARAM record) {
    if (!OnGetTemplateComplete || !record)
        return;
    const TVeyGetTemplateCompleteRec& l = At<TVeyGetTemplateCompleteRec>(record);
    TVeyRoTaskGetTemplateResultRec r;
    if (l.Header.Status.Success) {
        r.Status.Result = kKibTaskSucceeded;
        r.BlogId = l.BlogID;
        r.PageURL = l.PageURL;
        r.Template = l.Template;
        r.Clean = l.DraftLeft ? 0 : 1;
    } else {
        r.Status = TaskStatusFrom(l.Header.Status);
    }
    OnGetTemplateComplete(&r);
}

void TdmRoTaskManager::HandleGetCommentComplete(WPARAM record) {
    if (!record)
        return;
    const TVeyGetCommentCompleteRec& l = At<TVeyGetCommentCompleteRec>(record);
    TKibCommentDownloadNoticeRec notice{l.ArticleID, l.NewComments};
    if (OnGetCommentComplete)
        OnGetCommentComplete(&notice);
    if (BroadcastToForms)
        BroadcastToForms(WM_KIB_ARTICLE_COMMENTS_DOWNLOADED, static_cast<WPARAM>(l.ArticleID),
                         static_cast<LPARAM>(l.NewComments));
}

void TdmRoTaskManager::HandleImportPostBatchComplete(WPARAM records) {
    if (!records)
        return;
    const TVeyBlogImportPostCompleteArray batch = At<TVeyBlogImportPostCompleteArray>(records);
    if (OnImportPostBatchComplete)
        OnImportPostBatchComplete(&batch);
    if (ReloadImportTrees)
        ReloadImportTrees();
    if (ReloadCategories)
        ReloadCategories();
    // Backed-up posts are articles of the library: its lists show them.
    if (const HWND main = MainMessageWindow ? MainMessageWindow() : 0)
        (void)PostMessage(main, WM_KIB_MAIN_REFRESH_MY_ARTICLES, 0, 0);
    if (!RefreshPostInfo)
        return;
    for (const TVeyBlogImportPostCompleteRec& item : batch)
        if (item.Stage == 2)
            RefreshPostInfo(item.BlogID);
}

void LibGetPingAutoDiscoveryComplete(TdmRoTaskManager& m,
                                     const TJebCWSGetPingAutoDiscoveryCompleteRec& record) {
    if (!m.OnPingAutoDiscoveryComplete)
        return;
    TVeyAutoDiscoverPingURLCompleteRec r;
    if (!record.Header.Status.Success) {
        r.Result = 1;
    } else if (!record.PingBackURL.isEmpty() || !record.TrackBackURL.isEmpty()) {
        r.Result = 0;
        r.PingBackURL = record.PingBackURL;
        r.TrackBackURL = record.TrackBackURL;
    } else {
        r.Result = 2;
    }
    m.OnPingAutoDiscoveryComplete(&r);
}

void LibRuleTaskError(TdmRoTaskManager& m, int32_t taskKind, const TVeyExecutionStatusRec& status) {
    if (taskKind != 1 && taskKind != 11 && taskKind != 13)
        return;
    const IPtr<IKibRoTaskError> error = TdmRoTaskManager::CreateTaskError(status);
    if (m.OnRuleTaskError)
        m.OnRuleTaskError(error.get());
}

// Both login steps: the library's texts into the UI's record, sent to the
// window whose handler raises the step's event.
void LibPrepareLoginComplete(TdmRoTaskManager& m, const TKibBMPrepareLoginCompleteRec& l) {
    TKibRoTaskBlogAccountWebAuthCompleteInfoRec r;
    if (l.Header.Status.Success) {
        r.Text1 = l.AuthorizeURL;
        r.Text2 = l.Text2;
        r.Text3 = l.Text3;
    } else {
        r.Status = TaskStatusFrom(l.Header.Status);
    }
    (void)SendMessage(m.Handle(), WM_KIB_BLOG_ACCOUNT_WEB_AUTH_COMPLETE,
                      reinterpret_cast<WPARAM>(&r), 0);
}

void LibLoginComplete(TdmRoTaskManager& m, const TKibBMLoginCompleteRec& l) {
    TKibRoTaskBlogAccountGetTokenCompleteInfoRec r;
    if (l.Header.Status.Success) {
        r.Text1 = l.Token2;
        r.Text2 = l.Token3;
        r.Text3 = l.Token4;
    } else {
        r.Status = TaskStatusFrom(l.Header.Status);
    }
    (void)SendMessage(m.Handle(), WM_KIB_BLOG_ACCOUNT_GET_TOKEN_COMPLETE,
                      reinterpret_cast<WPARAM>(&r), 0);
}

/*
 * Decides which data modules the program makes, in which order they are registered, and how they
 * find each other after a sign-in. Registration only stores creation entries, each with a test, a
 * maker and a freer; the objects come later. InitializeDataModules then loads the modules that
 * exist, sets the callbacks between them and starts the application controller last. Callbacks
 * between modules look their target up again when they run, since modules can come and go. The
 * links made for the network task manager hold its address instead and must be undone by
 * UnlinkRoTaskManager.
 */
#include "KibComposition.h"

#include "JebGlimmora.h"
#include "KibBlogPostMaintenance.h"
#include "KibBlogTaskController.h"
#include "KibCommentTaskManager.h"
#include "KibDataArticle.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataArticleMonthView.h"
#include "KibDataBlogListCategory.h"
#include "KibDataBlogListProfile.h"
#include "KibDataBlogPostSetup.h"
#include "KibDataBlogTemplate.h"
#include "KibDataBloggingDB.h"
#include "KibDataFTPAccounts.h"
#include "KibDataFileType.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataImages.h"
#include "KibDataMainFunction.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibDataMyArticle.h"
#include "KibDataOptions.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPingProvider.h"
#include "KibDataTavrickDB.h"
#include "KibDataToDoTask.h"
#include "KibDataTrackPingURL.h"
#include "KibDlgArticleModeNotForPost.h"
#include "KibDlgCaptchaAuthentication.h"
#include "KibFormMain.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibMicroBlogWizardBinding.h"
#include "KibPhotoBackupParts.h"
#include "KibProgram.h"
#include "KibProgramPublishing.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskPublishing.h"
#include "KibScheduler.h"
#include "KibWizardProxySetup.h"
#include "LannixDBInfoIntf.h"
#include "LannixIntf.h"
#include "LannixProxyServerIntf.h"
#include "VeyBlogManagerIntf.h"

#include <memory>

namespace {

// The slot is a function-local static, made at its first use, so it does not depend on the
// initialisation order of other units.
std::unique_ptr<TKibBlogTaskController>& ProgramController() {
    static std::unique_ptr<TKibBlogTaskController> controller;
    return controller;
}

// An entry whose object lives in a program-wide slot of its unit.
template <class T, class Get, class Set>
void Register(const char* className, Get get, Set set) {
    // The getter and setter are copied into the lambdas and reach the unit's slot at call time.
    // The setter must accept both a new unique_ptr and nullptr, because Free empties the slot
    // through it.
    TKibCreationEntry entry;
    entry.ClassName = QString::fromLatin1(className);
    entry.Exists = [get] { return get() != nullptr; };
    entry.Create = [set] { set(std::make_unique<T>()); };
    entry.Free = [set] { set(nullptr); };
    RegisterKibGlobalObject(std::move(entry));
}

IPtr<ILannixDBInfo> NetworkTask() {
    IPtr<ILannixDBInfo> info;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetNetworkTask(info.put());
    return info;
}

// The scheduler's rows in the store; a refused write raises, so that the
// schedule in memory never claims what the store does not hold.
TKibScheduleStore ScheduleStore() {
    // Result 0 means success. Any other code raises with the store's own message, or with the
    // general sentence when that message is empty.
    const auto check = [](const TJovExecResultRec& result) {
        if (result.Result != 0)
            throw Exception(result.Error.ErrorMessage.isEmpty()
                                ? QStringLiteral("The schedule was not stored.")
                                : result.Error.ErrorMessage);
    };
    TKibScheduleStore store;
    store.Add = [check](const TKibScheduleTaskRec& task) {
        TJovExecResultRec result;
        const IPtr<ILannixDBInfo> info = NetworkTask();
        // Without a network task object there is nothing to write to: Add answers 0, and the other
        // three calls return without raising.
        if (!info)
            return int32_t(0);
        const int32_t id =
            info->AddScheduledTask(task.TaskId, task.TaskType, task.StartTime, result);
        // Comes before the return, so an id from a refused insert never reaches the scheduler.
        check(result);
        return id;
    };
    store.Update = [check](const TKibScheduleTaskRec& task) {
        TJovExecResultRec result;
        if (const IPtr<ILannixDBInfo> info = NetworkTask()) {
            info->UpdateScheduledTask(task.TaskId, task.TaskType, task.StartTime, result);
            check(result);
        }
    };
    store.Delete = [check](int32_t taskId, int16_t taskType) {
        TJovExecResultRec result;
        if (const IPtr<ILannixDBInfo> info = NetworkTask()) {
            info->DeleteScheduledTask(taskId, taskType, result);
            check(result);
        }
    };
    store.Load = [check](TClientDataSet& data) {
        TJovExecResultRec result;
        if (const IPtr<ILannixDBInfo> info = NetworkTask()) {
            info->LoadScheduledTasks(data, result);
            check(result);
        }
    };
    return store;
}

// After a sign-in: the task manager's way to the web-diary account's
// credentials (the notes wiring reads the account).
void LoadWebDiaryAccount() {
    if (!JebGlimmora())
        return;
    if (dmRoTaskManager())
        dmRoTaskManager()->WebDiaryAccount = [](QString& user, QString& password) {
            // The controller is tested again at each call, because this callback can be asked long
            // after the link was made. On false, user and password stay as the caller passed them.
            if (!JebGlimmora() || !JebGlimmora()->SNSAccountManager().HasAccount())
                return false;
            user = JebGlimmora()->SNSAccountManager().UserName();
            password = JebGlimmora()->SNSAccountManager().Password();
            return true;
        };
}

// The proxy choices are the open store's; a saved choice is applied by the
// network task manager before its next call.
void HookProxySetup() {
    // The provider asks the root anew at each call, so it follows the store that is open then;
    // with no root it hands back a null pointer.
    SetKibProxyServerProvider([] {
        IPtr<IVeyDBTaskProxyServer> server;
        if (LannixRoot())
            LannixRoot()->GetProxyServer(server.put());
        return server;
    });
    if (TdmMainFunction* commands = dmMainFunction())
        commands->Hooks.RunProxySetupWizard = [](int kind) {
            TfrmKibWizardProxySetup wizard;
            // The wizard lives on the stack, so it must not delete itself on closing.
            wizard.SetFreeOnClose(false);
            wizard.OnSettingsChanged = [] {
                if (dmRoTaskManager())
                    dmRoTaskManager()->ApplyDatabaseToken();
            };
            return wizard.Execute(static_cast<uint8_t>(kind));
        };
}

void HookAccountWizard() {
    // The proxy provider and the offer of the account wizard are set even without dmMainFunction;
    // only the command hooks need that module.
    HookProxySetup();
    KibProgramPublishing().OfferAccountWizard();
    if (TdmMainFunction* commands = dmMainFunction()) {
        commands->Hooks.RunBlogAccountWizard = [](int mode) {
            return KibProgramPublishing().RunAccountWizard(nullptr, mode, 0);
        };
        commands->Hooks.IsBlogAccountWizardOpen = [] {
            return KibProgramPublishing().AccountWizardOpen();
        };
        // Without an account, the blog-group command offers the account wizard.
        commands->Hooks.HasWebDiaryAccount = [] {
            return dmMyArticle() && dmMyArticle()->HasWebDiaryAccount();
        };
        commands->Hooks.ShowBlogGroupSetup = [] {
            if (TdmBlogListProfile* profiles = dmBlogListProfile())
                profiles->ShowBlogGroupSetup();
        };
    }
}

// Called from the middle of RegisterKibDataModules, so that these three entries stand between
// TdmBlogTemplate and TdmBlogListCategory.
void RegisterPublishing() {
    TKibCreationEntry scheduler;
    scheduler.ClassName = QStringLiteral("TKibScheduler");
    scheduler.Exists = [] { return KibScheduler() != nullptr; };
    // The store functions are built with the scheduler but fetch the network task object at each
    // call, so the scheduler can be created before a store is open; LoadTasks runs after the
    // sign-in.
    scheduler.Create = [] { SetKibScheduler(std::make_unique<TKibScheduler>(ScheduleStore())); };
    scheduler.Free = [] { SetKibScheduler(nullptr); };
    RegisterKibGlobalObject(std::move(scheduler));

    TKibCreationEntry controller;
    controller.ClassName = QStringLiteral("TKibBlogTaskController");
    controller.Exists = [] { return KibBlogTaskController() != nullptr; };
    controller.Create = [] {
        // The controller must exist before publishing gets its address. Free goes the other way
        // and takes the address back before the object is destroyed, so publishing is not left
        // with a dangling pointer.
        ProgramController() = std::make_unique<TKibBlogTaskController>(KibBlogTaskServices());
        KibProgramPublishing().SetController(ProgramController().get());
    };
    controller.Free = [] {
        KibProgramPublishing().SetController(nullptr);
        ProgramController().reset();
    };
    RegisterKibGlobalObject(std::move(controller));

    // Made on first use, so that observers may attach in any order.
    TKibCreationEntry posts;
    posts.ClassName = QStringLiteral("TdmBlogPostMaintenance");
    // Always "made" here, so that its Free runs at shut-down.
    posts.Exists = [] { return false; };
    posts.Create = [] { (void)dmBlogPostMaintenance(); };
    // Finalize ends the object's work but does not delete it: the accessor gives a reference, and
    // this entry does not own the object.
    posts.Free = [] { dmBlogPostMaintenance().Finalize(); };
    RegisterKibGlobalObject(std::move(posts));
}

}  // namespace

TKibBlogTaskController* KibBlogTaskController() {
    return ProgramController().get();
}

// The captcha dialog's token events come from the blog manager's sign-in:
// 1 in the first value is a token got, else the fifth text names the next
// picture (none: the attempt failed).
void LinkTokenCaptcha(TdmRoTaskManager& Module) {
    // The registrar keeps this raw address, so the address must stay valid until
    // UnlinkRoTaskManager replaces the registrar with an empty one.
    TdmRoTaskManager* module = &Module;
    SetKibTokenCaptchaRegistrar([module](TKibTokenCaptchaEvent event) {
        // Asked at each registration, because there may be no blog manager at that moment; then
        // nothing is hooked and the caller is not told.
        IVeyBlogManager* manager = module->BlogManager();
        if (!manager)
            return;
        // An empty event is the request to stop listening: it clears the manager's handler.
        if (!event) {
            manager->SetOnBloggerTokenCaptcha({});
            return;
        }
        manager->SetOnBloggerTokenCaptcha([event](TVeyCaptchaRequireRec& request) {
            // The listener tells the three outcomes apart by both arguments: true with an empty
            // text is a token got, true with a text is another picture to show, and false with an
            // empty text is the failure. A Value1 of 0 with Text5 "abc" thus gives true and "abc".
            if (request.Value1 == 1)
                event(true, QString());
            else
                event(!request.Text5.isEmpty(), request.Text5);
        });
    });
}

void LinkRoTaskManager(TdmRoTaskManager& Module) {
    SetKibCommentTaskManager(&Module);
    LinkKibNoteTasks(Module);
    LinkTokenCaptcha(Module);
    // From here on the application controller is needed; the comment, note and captcha links above
    // stand without it.
    TJebGlimmora* controller = JebGlimmora();
    if (!controller)
        return;
    TdmRoTaskManager* module = &Module;
    controller->Hooks.StartNetworkTasks = [module] { module->StartNetworkTasks(); };
    controller->Hooks.StopNetworkTasks = [module] { module->StopNetworkTasks(); };
    controller->Hooks.CountPendingTasks = [module] { return module->CountPendingTasks(); };
    controller->Hooks.StartPendingTasks = [module] { module->StartPendingTasks(); };
}

void UnlinkRoTaskManager() {
    // The registrar goes first since it holds the module's address. The four controller hooks
    // below hold it too, so leaving one set would let the controller call into a freed task
    // manager.
    SetKibTokenCaptchaRegistrar({});
    if (TdmRoTaskManager* tasks = dmRoTaskManager())
        UnlinkKibNoteTasks(*tasks);
    SetKibCommentTaskManager(nullptr);
    if (TJebGlimmora* controller = JebGlimmora()) {
        controller->Hooks.StartNetworkTasks = nullptr;
        controller->Hooks.StopNetworkTasks = nullptr;
        controller->Hooks.CountPendingTasks = nullptr;
        controller->Hooks.StartPendingTasks = nullptr;
    }
}

void RegisterKibDataModules() {
    // Nothing is created here. The order of these calls is the order in which the entries are
    // handed over, and the entries written out by hand, rather than through Register, are those
    // whose module needs a callback attached at creation.
    TKibCreationEntry database;
    database.ClassName = QStringLiteral("TdmTavrickDB");
    database.Exists = [] { return dmTavrickDB() != nullptr; };
    database.Create = [] {
        auto module = std::make_unique<TdmTavrickDB>();
        // Attached before the module is published through its setter, so it cannot be reached
        // there without its receiver. A token that arrives while there is no task manager is
        // dropped.
        module->TaskManagerTokenReceiver = [](TJovDBAuthenticateToken& token) {
            if (dmRoTaskManager())
                dmRoTaskManager()->SetDatabaseSession(token);
        };
        SetdmTavrickDB(std::move(module));
    };
    database.Free = [] { SetdmTavrickDB(nullptr); };
    RegisterKibGlobalObject(std::move(database));
    Register<TdmImages>("TdmImages", dmImages, SetdmImages);
    TKibCreationEntry options;
    options.ClassName = QStringLiteral("TdmOptions");
    options.Exists = [] { return dmOptions() != nullptr; };
    options.Create = [] {
        auto module = std::make_unique<TdmOptions>();
        module->UseTimeZoneReceiver = [](bool useTimeZone) {
            if (dmRoTaskManager())
                dmRoTaskManager()->SetUseTimeZone(useTimeZone ? 1 : 0);
        };
        SetdmOptions(std::move(module));
    };
    options.Free = [] { SetdmOptions(nullptr); };
    RegisterKibGlobalObject(std::move(options));
    Register<TdmCommon>("TdmCommon", dmCommon, SetdmCommon);
    Register<TdmArticleMonthViewMode>("TdmArticleMonthViewMode", dmArticleMonthViewMode,
                                      SetdmArticleMonthViewMode);
    Register<TdmArticle>("TdmArticle", dmArticle, SetdmArticle);
    Register<TdmBloggingDB>("TdmBloggingDB", dmBloggingDB, SetdmBloggingDB);
    Register<TdmMyArticle>("TdmMyArticle", dmMyArticle, SetdmMyArticle);
    Register<TdmFileType>("TdmFileType", dmFileType, SetdmFileType);
    Register<TdmPhotoAlbum>("TdmPhotoAlbum", dmPhotoAlbum, SetdmPhotoAlbum);
    Register<TdmToDoTask>("TdmToDoTask", dmToDoTask, SetdmToDoTask);
    Register<TdmFTPAccounts>("TdmFTPAccounts", dmFTPAccounts, SetdmFTPAccounts);
    Register<TdmMainFunction>("TdmMainFunction", dmMainFunction, SetdmMainFunction);

    TKibCreationEntry ping;
    ping.ClassName = QStringLiteral("TdmPingProvider");
    ping.Exists = [] { return dmPingProvider() != nullptr; };
    ping.Create = [] {
        SetdmPingProvider(std::make_unique<TdmPingProvider>());
        // The source is not taken back in Free; it looks the module up at each call and gives an
        // empty list once the module is gone.
        SetShownPingProvidersSource([] {
            TVeyIntegerArray ids;
            if (dmPingProvider())
                dmPingProvider()->GetShownProviderIds(ids);
            return ids;
        });
    };
    ping.Free = [] { SetdmPingProvider(nullptr); };
    RegisterKibGlobalObject(std::move(ping));
    Register<TdmBlogTemplate>("TdmBlogTemplate", dmBlogTemplate, SetdmBlogTemplate);
    RegisterPublishing();
    Register<TdmBlogListCategory>("TdmBlogListCategory", dmBlogListCategory, SetdmBlogListCategory);
    TKibCreationEntry uploads;
    uploads.ClassName = QStringLiteral("TdmImageUploadMethod");
    uploads.Exists = [] { return dmImageUploadMethod() != nullptr; };
    uploads.Create = [] {
        SetdmImageUploadMethod(std::make_unique<TdmImageUploadMethod>());
        // Reached through the accessor, so the module has to be set first.
        dmImageUploadMethod()->Neighbours().DeleteWebPhotoAccount = [](int32_t id) {
            if (dmPhotoAlbum())
                dmPhotoAlbum()->DeleteWebPhotoAccount(id);
        };
    };
    uploads.Free = [] { SetdmImageUploadMethod(nullptr); };
    RegisterKibGlobalObject(std::move(uploads));
    Register<TdmBlogPostSetup>("TdmBlogPostSetup", dmBlogPostSetup, SetdmBlogPostSetup);
    Register<TdmTrackPingURL>("TdmTrackPingURL", dmTrackPingURL, SetdmTrackPingURL);
    Register<TdmMicroBlogList>("TdmMicroBlogList", dmMicroBlogList, SetdmMicroBlogList);
    Register<TdmMicroBlogAccount>("TdmMicroBlogAccount", dmMicroBlogAccount, SetdmMicroBlogAccount);
    RegisterKibNotes();
    LinkKibCategoryPane();
}

void InitializeDataModules() {
    // Modules reached through these pointer accessors are tested before use, so a missing one is
    // skipped and the others still load.
    if (dmOptions())
        dmOptions()->Initialize();
    if (dmPingProvider())
        dmPingProvider()->ApplyChosenProviders();
    if (dmFileType())
        dmFileType()->Initialize();
    if (dmArticle()) {
        dmArticle()->Initialize();
        // A saved article reaches the shown lists at once.
        dmArticle()->SetArticleUpdatedReceiver([](const TJovArticleInfoRec& info) {
            // SendMessage returns only after the window has handled the message, so the address of
            // info stays valid throughout; a posted message could arrive after info had gone.
            // Without a main window the news is dropped.
            if (const HWND main = KibMainMessageWindow())
                (void)SendMessage(main, WM_KIB_MAIN_ARTICLE_UPDATED,
                                  reinterpret_cast<WPARAM>(&info), 0);
        });
        // An entry whose publish job runs stays; a deleted one loses its open
        // editor and its waiting jobs, so nothing publishes it afterwards.
        dmArticle()->SetJobInProgressQuery([](int32_t articleId) {
            // Without a task manager or its list no job can be running, so the answer is false and
            // the article may go.
            const TdmRoTaskManager* tasks = dmRoTaskManager();
            return tasks && tasks->TaskList() &&
                   tasks->TaskList()->HasRunningPublishTask(articleId);
        });
        dmArticle()->SetArticleDeletedHandler([](int32_t articleId) {
            if (dmArticleManagerUtils())
                dmArticleManagerUtils()->CloseOpenArticle(articleId);
            if (const TdmRoTaskManager* tasks = dmRoTaskManager(); tasks && tasks->TaskList())
                tasks->TaskList()->RemoveTasksOfSource(articleId);
        });
    }
    if (dmBloggingDB())
        dmBloggingDB()->Initialize();
    if (dmMyArticle())
        dmMyArticle()->Reload();
    LoadWebDiaryAccount();
    if (dmBlogTemplate())
        dmBlogTemplate()->Reload();
    if (dmPhotoAlbum())
        dmPhotoAlbum()->LoadWebData();
    if (dmToDoTask())
        dmToDoTask()->Initialize();
    if (dmFTPAccounts())
        dmFTPAccounts()->Reload();
    if (KibScheduler())
        KibScheduler()->LoadTasks();
    if (dmImageUploadMethod()) {
        dmImageUploadMethod()->LoadAll();
        // The storage views follow the blog lists.
        if (dmBloggingDB())
            dmBloggingDB()->ReloadOnlineAlbums = [] {
                if (dmImageUploadMethod())
                    dmImageUploadMethod()->Reload();
            };
    }
    if (dmBlogPostSetup())
        dmBlogPostSetup()->LoadProfiles();
    if (dmTrackPingURL())
        dmTrackPingURL()->LoadUrls();
    if (dmBlogListCategory()) {
        dmBlogListCategory()->ReloadCategories();
        // Shared by the blog database and the account module, this one calls ReloadCategories
        // directly; the task manager's callback uses ReloadCategoriesSoon instead.
        const auto reload = [] {
            if (dmBlogListCategory())
                dmBlogListCategory()->ReloadCategories();
        };
        if (dmRoTaskManager())
            dmRoTaskManager()->ReloadCategories = [] {
                if (dmBlogListCategory())
                    dmBlogListCategory()->ReloadCategoriesSoon();
            };
        if (dmBloggingDB())
            dmBloggingDB()->ReloadBlogCategories = reload;
        if (dmMyArticle())
            dmMyArticle()->Neighbours().ReloadBlogCategories = reload;
    }
    // Used without a test because the accessor returns a reference, not a pointer that could be
    // null.
    dmBlogPostMaintenance().Initialize();
    RunKibDataModuleReloads();
    // The wizards are hooked after the loads and before Start, so that their commands are in place
    // when the application begins.
    HookAccountWizard();
    HookKibPhotoBackupWizard();
    HookMicroBlogAccountWizard();
    InitializeKibNotes();
    if (JebGlimmora()) {
        // Set before Start, and looks the scheduler up when run, since the scheduler may have been
        // freed by the time the controller asks.
        JebGlimmora()->Hooks.ReleaseScheduler = [] {
            if (KibScheduler())
                KibScheduler()->Release();
        };
        JebGlimmora()->Start();
    }
}

/*
 * Adds entries to the creation list whose closures test, make and free one global module object
 * each; registering builds no module. The remaining steps hand over callbacks: a reload for the
 * calendars, the factory of the main window, the option hooks and the source of the message
 * window. Those that work on a module look it up when they run, so they meet it as it stands at
 * that moment.
 */
#include "KibMainWindowRegistration.h"

#include "JovMyArticles.h"
#include "JovMyScheduler.h"
#include "JovOptionFrames.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataScheduler.h"
#include "KibDlgArticleModeNotForPost.h"
#include "KibDummyMain.h"
#include "KibFormMain.h"
#include "KibProgram.h"

namespace {

// T is named by the caller, while Get and Set are deduced. It suits a T that is complete once
// constructed without arguments; TJovMyArticles needs two more calls, so its entry is built by
// hand.
template <class T, class Get, class Set>
void Register(const char* className, Get get, Set set) {
    TKibCreationEntry entry;
    entry.ClassName = QString::fromLatin1(className);
    entry.Exists = [get] { return get() != nullptr; };
    entry.Create = [set] { set(std::make_unique<T>()); };
    entry.Free = [set] { set(nullptr); };
    RegisterKibGlobalObject(std::move(entry));
}

}  // namespace

void RegisterMainWindow(const IKibPublishing& Publishing, std::function<void()> NewArticle) {
    TKibCreationEntry articles;
    articles.ClassName = QStringLiteral("TJovMyArticles");
    articles.Exists = [] { return JovMyArticles() != nullptr; };
    // Publishing is captured by reference and must outlive the entry. The handler is copied at
    // each run, so a Create after a Free still has one to pass on.
    articles.Create = [&Publishing, NewArticle = std::move(NewArticle)] {
        auto module = std::make_unique<TJovMyArticles>();
        module->SetPublishing(&Publishing);
        module->SetNewArticleHandler(NewArticle);
        SetJovMyArticles(std::move(module));
    };
    articles.Free = [] { SetJovMyArticles(nullptr); };
    RegisterKibGlobalObject(std::move(articles));
    Register<TJovMyScheduler>("TJovMyScheduler", JovMyScheduler, SetJovMyScheduler);
    Register<TdmSchedulerResource>("TdmSchedulerResource", dmSchedulerResource,
                                   SetdmSchedulerResource);
    // The calendars come from the store once one is open.
    RegisterKibDataModuleReload(QStringLiteral("TdmSchedulerResource"), [] {
        if (dmSchedulerResource())
            dmSchedulerResource()->LoadResources();
    });
    TfrmKibDummyMain::SetMainWindowFactory([] { return new TfrmKibMain; });
    TJovOptionHooks& options = JovOptionHooks();
    options.MainMessageWindow = [] { return KibMainMessageWindow(); };
    // The editor options reach the open editors at once.
    options.ApplyDefaultFont = [] {
        // The module may not exist when an option changes, here and in the hooks below; the call
        // then does nothing.
        if (TdmArticleManagerUtils* utils = dmArticleManagerUtils())
            utils->ApplyDefaultFont();
    };
    options.SetOption26 = [](bool on) {
        if (TdmArticleManagerUtils* utils = dmArticleManagerUtils())
            utils->SetEmoticonAutoChange(on);
    };
    options.SetOption27 = [](bool on) {
        if (TdmArticleManagerUtils* utils = dmArticleManagerUtils())
            utils->SetCtrlClickLink(on);
    };
    options.SetOption28 = [](bool on) {
        if (TdmArticleManagerUtils* utils = dmArticleManagerUtils())
            utils->SetShowBookmark(on);
    };
    SetKibMainMessageWindowSource([] { return KibMainMessageWindow(); });
}

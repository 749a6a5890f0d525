#include "KibMainWindowRegistration.h"

#include "JovMyArticles.h"
#include "JovMyNotes.h"
#include "JovMyPhotos.h"
#include "JovMyScheduler.h"
#include "JovOptionFrames.h"
#include "KibDataScheduler.h"
#include "KibDlgArticleModeNotForPost.h"
#include "KibDummyMain.h"
#include "KibFormMain.h"
#include "KibProgram.h"

namespace {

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

void RegisterMainWindow() {
    Register<TJovMyArticles>("TJovMyArticles", JovMyArticles, SetJovMyArticles);
    Register<TJovMyPhotos>("TJovMyPhotos", JovMyPhotos, SetJovMyPhotos);
    Register<TJovMyNotes>("TJovMyNotes", JovMyNotes, SetJovMyNotes);
    Register<TJovMyScheduler>("TJovMyScheduler", JovMyScheduler, SetJovMyScheduler);
    Register<TdmSchedulerResource>("TdmSchedulerResource", dmSchedulerResource,
                                   SetdmSchedulerResource);
    // The calendars come from the store once one is open.
    RegisterKibDataModuleReload(QStringLiteral("TdmSchedulerResource"), [] {
        if (dmSchedulerResource())
            dmSchedulerResource()->LoadResources();
    });
    TfrmKibDummyMain::SetMainWindowFactory([] { return new TfrmKibMain; });
    JovOptionHooks().MainMessageWindow = [] { return KibMainMessageWindow(); };
    SetKibMainMessageWindowSource([] { return KibMainMessageWindow(); });
}

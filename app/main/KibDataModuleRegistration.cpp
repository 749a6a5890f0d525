#include "KibComposition.h"

#include "JebGlimmora.h"
#include "KibDataArticle.h"
#include "KibDataArticleMonthView.h"
#include "KibDataBloggingDB.h"
#include "KibDataFTPAccounts.h"
#include "KibDataFileType.h"
#include "KibDataImages.h"
#include "KibDataMainFunction.h"
#include "KibDataMyArticle.h"
#include "KibDataOptions.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPingProvider.h"
#include "KibDataTavrickDB.h"
#include "KibDataToDoTask.h"
#include "KibProgram.h"

#include <memory>

namespace {

// An entry whose object lives in a program-wide slot of its unit.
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

void RegisterKibDataModules() {
    Register<TdmTavrickDB>("TdmTavrickDB", dmTavrickDB, SetdmTavrickDB);
    Register<TdmImages>("TdmImages", dmImages, SetdmImages);
    Register<TdmOptions>("TdmOptions", dmOptions, SetdmOptions);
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
        SetShownPingProvidersSource([] {
            TVeyIntegerArray ids;
            if (dmPingProvider())
                dmPingProvider()->GetShownProviderIds(ids);
            return ids;
        });
    };
    ping.Free = [] { SetdmPingProvider(nullptr); };
    RegisterKibGlobalObject(std::move(ping));
}

void InitializeDataModules() {
    if (dmOptions())
        dmOptions()->Initialize();
    if (dmPingProvider())
        dmPingProvider()->ApplyChosenProviders();
    if (dmFileType())
        dmFileType()->Initialize();
    if (dmArticle())
        dmArticle()->Initialize();
    if (dmBloggingDB())
        dmBloggingDB()->Initialize();
    if (dmMyArticle())
        dmMyArticle()->Reload();
    if (dmPhotoAlbum())
        dmPhotoAlbum()->LoadWebData();
    if (dmToDoTask())
        dmToDoTask()->Initialize();
    if (dmFTPAccounts())
        dmFTPAccounts()->Reload();
    RunKibDataModuleReloads();
    if (JebGlimmora())
        JebGlimmora()->Start();
}

#include "KibLibraryModules.h"

#include "JebPluginManager.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataLocation.h"
#include "KibDataMediaLibrary.h"
#include "KibDataTavrickDB.h"
#include "KibProgram.h"

void RegisterLibraryModules(const IKibPublishing& publishing, IKibEditorWindows& windows) {
    TKibCreationEntry location;
    location.ClassName = QStringLiteral("TdmLocation");
    location.Exists = [] { return dmLocation() != nullptr; };
    location.Create = [] { SetdmLocation(std::make_unique<TdmLocation>()); };
    location.Free = [] { SetdmLocation(nullptr); };
    RegisterKibGlobalObject(std::move(location));

    TKibCreationEntry media;
    media.ClassName = QStringLiteral("TdmMediaLibrary");
    media.Exists = [] { return dmMediaLibrary() != nullptr; };
    media.Create = [] { SetdmMediaLibrary(std::make_unique<TdmMediaLibrary>()); };
    media.Free = [] { SetdmMediaLibrary(nullptr); };
    RegisterKibGlobalObject(std::move(media));

    TKibCreationEntry utils;
    utils.ClassName = QStringLiteral("TdmArticleManagerUtils");
    utils.Exists = [] { return dmArticleManagerUtils() != nullptr; };
    utils.Create = [&publishing, &windows] {
        auto module = std::make_unique<TdmArticleManagerUtils>(&publishing, &windows);
        SetdmArticleManagerUtils(std::move(module));
    };
    utils.Free = [] { SetdmArticleManagerUtils(nullptr); };
    RegisterKibGlobalObject(std::move(utils));
    // Articles open and save through the signed-in store.
    SetArticleManagerTokenReceiver([](const TJovDBAuthenticateToken& token) {
        if (dmArticleManagerUtils())
            dmArticleManagerUtils()->SetAuthenticateToken(token);
    });

    RegisterKibDataModuleReload(QStringLiteral("TdmLocation"), [] {
        if (dmLocation())
            dmLocation()->Reload();
    });
    RegisterKibDataModuleReload(QStringLiteral("TdmMediaLibrary"), [] {
        if (dmMediaLibrary())
            dmMediaLibrary()->Reload();
    });

    // The media groups come with the store's schema groups 8 and 9.
    AddKibUpgradeStepHook([](int version) {
        if (!dmMediaLibrary())
            return;
        if (version == 8)
            dmMediaLibrary()->CreateFirstMediaGroups();
        else if (version == 9)
            dmMediaLibrary()->CreateSecondMediaGroups();
    });

    // The options page lists the plug-ins through a plug-in manager.
    InstallPluginOptionHooks();
}

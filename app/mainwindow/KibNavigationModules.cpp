/*
 * Enters five module objects in the creation list, then adds reloads for three of them, the source
 * of the shown tag providers, the blog side modules and the rename dialog's name check. The
 * entries are closures over getters and setters, so no module is made until one is run. Reloads
 * and name checks look their module up at each run, because it may be absent at that time.
 */
#include "KibNavigationModules.h"

#include "KibBlogSideModules.h"
#include "KibDataArticleCategory.h"
#include "KibDataArticleStatusView.h"
#include "KibDataArticleTag.h"
#include "KibDataMainFormControl.h"
#include "KibDataOptions.h"
#include "KibDataPhotoTag.h"
#include "KibDataResourceManager.h"
#include "KibDlgRename.h"
#include "KibProgram.h"

namespace {

// Exists is built from the getter; Create and Free are taken as given, so an entry may handle more
// than one object, as the first one does.
template <class Get, class Make, class Free>
TKibCreationEntry Entry(const char* className, Get get, Make make, Free free) {
    TKibCreationEntry entry;
    entry.ClassName = QString::fromLatin1(className);
    entry.Exists = [get] { return get() != nullptr; };
    entry.Create = std::move(make);
    entry.Free = std::move(free);
    return entry;
}

}  // namespace

void RegisterNavigationModules(const IKibPublishing& Publishing) {
    // The resource manager comes first: the tag providers of the first-run
    // options are read through it.
    RegisterKibGlobalObject(Entry(
        "TdmArticleStatusView", dmArticleStatusView,
        [] {
            // The manager has no entry of its own here, so this one makes it, unless it already
            // exists.
            if (!dmResourceManager())
                SetdmResourceManager(std::make_unique<TdmResourceManager>());
            SetdmArticleStatusView(std::make_unique<TdmArticleStatusView>());
        },
        [] {
            // Freed in the reverse order of making: the view first, then the manager.
            SetdmArticleStatusView(nullptr);
            SetdmResourceManager(nullptr);
        }));
    RegisterKibGlobalObject(Entry(
        "TdmArticleCategory", dmArticleCategory,
        [] { SetdmArticleCategory(std::make_unique<TdmArticleCategory>()); },
        [] { SetdmArticleCategory(nullptr); }));
    RegisterKibGlobalObject(Entry(
        "TdmArticleTag", dmArticleTag, [] { SetdmArticleTag(std::make_unique<TdmArticleTag>()); },
        [] { SetdmArticleTag(nullptr); }));
    RegisterKibGlobalObject(Entry(
        "TdmPhotoTag", dmPhotoTag, [] { SetdmPhotoTag(std::make_unique<TdmPhotoTag>()); },
        [] { SetdmPhotoTag(nullptr); }));
    RegisterKibGlobalObject(Entry(
        "TdmMainFormControl", dmMainFormControl,
        [] { SetdmMainFormControl(std::make_unique<TdmMainFormControl>()); },
        [] { SetdmMainFormControl(nullptr); }));

    RegisterKibDataModuleReload(QStringLiteral("TdmArticleCategory"), [] {
        if (dmArticleCategory())
            dmArticleCategory()->Reload();
    });
    RegisterKibDataModuleReload(QStringLiteral("TdmArticleTag"), [] {
        if (dmArticleTag())
            dmArticleTag()->Reload();
    });
    RegisterKibDataModuleReload(QStringLiteral("TdmPhotoTag"), [] {
        if (dmPhotoTag())
            dmPhotoTag()->Reload();
    });

    // Selects the providers anew at each call, so no list of ids is kept that could go stale.
    SetShownTagProvidersSource([] {
        QList<int32_t> ids;
        TdmTagProvider providers;
        providers.SelectAll();
        providers.GetShownProviderIds(ids);
        return ids;
    });
    RegisterBlogSideModules(Publishing);

    // True means the name is taken. Trimming makes " Travel " be looked up as "Travel", and an id
    // of 0 means not found. Other kinds, or a module that is absent, answer false.
    SetKibRenameNameExists([](uint8_t kind, int32_t, const QString& name) {
        if (kind == KibRenameCategory && dmArticleCategory())
            return dmArticleCategory()->FindCategoryId(name.trimmed()) != 0;
        if (kind == KibRenameTag && dmArticleTag())
            return dmArticleTag()->FindTagId(name.trimmed()) != 0;
        return false;
    });
}

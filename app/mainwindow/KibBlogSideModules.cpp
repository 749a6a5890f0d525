/*
 * Registers two global data objects, each with callbacks that test for, create and free it, and a
 * reload callback for each under the same class name.
 */
#include "KibBlogSideModules.h"

#include "KibDataBlogListProfile.h"
#include "KibDataTemplate.h"
#include "KibProgram.h"

void RegisterBlogSideModules(const IKibPublishing& Publishing) {
    TKibCreationEntry groups;
    groups.ClassName = QStringLiteral("TdmBlogListProfile");
    groups.Exists = [] { return dmBlogListProfile() != nullptr; };
    // Captures the reference, not a copy, so Publishing is used whenever the creation runs,
    // possibly long after this function returns.
    groups.Create = [&Publishing] {
        SetdmBlogListProfile(std::make_unique<TdmBlogListProfile>(&Publishing));
    };
    groups.Free = [] { SetdmBlogListProfile(nullptr); };
    RegisterKibGlobalObject(std::move(groups));

    TKibCreationEntry templates;
    templates.ClassName = QStringLiteral("TdmTemplate");
    templates.Exists = [] { return dmTemplate() != nullptr; };
    templates.Create = [] { SetdmTemplate(std::make_unique<TdmTemplate>()); };
    templates.Free = [] { SetdmTemplate(nullptr); };
    RegisterKibGlobalObject(std::move(templates));

    RegisterKibDataModuleReload(QStringLiteral("TdmBlogListProfile"), [] {
        // The object may not exist when a reload is asked for; then nothing happens.
        if (dmBlogListProfile())
            dmBlogListProfile()->Load();
    });
    RegisterKibDataModuleReload(QStringLiteral("TdmTemplate"), [] {
        if (dmTemplate())
            dmTemplate()->Reload();
    });
}

// The blog manager's binding at start-up, until the network task manager
// that owns it lands. Apart from KibProgram.cpp because the manager's
// records and the data modules' records cannot share one unit yet.
#include "CoreLog.h"
#include "KibLibraryGetters.h"
#include "KibProgram.h"
#include "VeyBlogManagerIntf.h"

namespace {

IPtr<IVeyBlogManager> gBlogManager;

}  // namespace

void TKibProgram::BindBlogManager() {
    if (GetModuleHandleW(QStringLiteral("Oskelle.dll")) == 0)
        return;
    try {
        GetBlogManager(gBlogManager);
        qCDebug(lcCore, "Blog manager bound: %s", gBlogManager ? "yes" : "nil");
    } catch (const std::exception& e) {
        qCWarning(lcCore, "The blog manager cannot be bound: %s", e.what());
    }
}

void TKibProgram::ReleaseBlogManager() {
    gBlogManager = nullptr;
}

IVeyBlogManager* KibBlogManager() {
    return gBlogManager.get();
}

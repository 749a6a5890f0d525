// The rule manager and the support information of Oskelle.so.
#include "Export.h"
#include "OskelleLog.h"
#include "VeyBlogRuleManager.h"

TARNWICK_EXPORT void GetRuleManager(IInterface** result) {
    HandOut<IVeyRuleManager>(
        result, "GetRuleManager",
        [] { return IPtr<TVeyBlogRuleManager>(TVeyBlogRuleManager::SingletonInstance()); },
        &lcOskelle);
}

// Nil while no rule manager exists: the manager creates the object.
TARNWICK_EXPORT void GetBlogSupportInfo(IInterface** result) {
    HandOut<IVeyBlogSupportInfoEx>(
        result, "GetBlogSupportInfo", [] { return LibrarySupportInfo(); }, &lcOskelle);
}

#include "VeyRuleIntf.h"

#include "KibLibraryLoader.h"

void GetBlogRule(IPtr<IVeyBlogRule>& result) {
    BindLibraryInterface(result, QStringLiteral("Oskelle.dll"), QStringLiteral("GetBlogRule"),
                         IVeyBlogRule::IID);
}

#include "VeySiteProviders.h"

#include "VeyCustomBlogAPI.h"
#include "VeySiteRegistration.h"

namespace {

std::vector<const TVeySiteProviderRow*>& Rows() {
    static std::vector<const TVeySiteProviderRow*> rows;
    return rows;
}

// Set by the first RegisterSiteProviders; the library may call it while it
// loads, before the rows of later units have linked in.
bool classesRegistered = false;

void RegisterClass(const TVeySiteProviderRow& row) {
    if (!row.Make)
        return;
    const TVeySiteProviderMaker make = row.Make;
    if (!row.PerHost) {
        TVeyCustomBlogAPI::RegisterProviderClass(QString::fromLatin1(row.ClassName),
                                                 [make] { return make(0); });
        return;
    }
    for (const int32_t hostId : row.HostIds)
        TVeyCustomBlogAPI::RegisterProvider(hostId, [make, hostId] { return make(hostId); });
}

}  // namespace

// Rows link in while the library loads, before any thread can read them.
TVeySiteProviderLink::TVeySiteProviderLink(const TVeySiteProviderRow& row) : row_(row) {
    Rows().push_back(&row_);
    if (row_.ClassName)
        TVeyCustomBlogAPI::RegisterProviderHosts(QString::fromLatin1(row_.ClassName), row_.HostIds,
                                                 row_.HostKind);
    if (classesRegistered)
        RegisterClass(row_);
}

const std::vector<const TVeySiteProviderRow*>& SiteProviderRows() {
    return Rows();
}

void RegisterSiteProviders() {
    classesRegistered = true;
    for (const TVeySiteProviderRow* row : SiteProviderRows())
        RegisterClass(*row);
}

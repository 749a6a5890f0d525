/*
 * Turns an empty result of the service getter into an exception, so callers can use the pointer
 * unchecked.
 */
#include "KibSystemService.h"

#include "Exception.h"
#include "HolvaneIntf.h"
#include "KibLibraryGetters.h"

IPtr<IHolvane> RequireSystemService() {
    IPtr<IHolvane> service;
    GetSystemService(service);
    if (!service)
        throw Exception(QStringLiteral("The system service is not available."));
    return service;
}

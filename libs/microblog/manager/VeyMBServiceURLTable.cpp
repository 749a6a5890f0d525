#include "VeyMBServiceURLTable.h"

#include "KibMBServices.h"
#include "KibMicroBlogSettings.h"

namespace {

const char* RawPath(int32_t serviceType, int32_t operation) {
    if (operation < 1 || operation > TVeyMBServiceURLTable::OperationCount)
        return nullptr;
    const TKibMBService* service = FindKibMBService(serviceType);
    return service ? service->RawPath(operation) : nullptr;
}

}  // namespace

QString TVeyMBServiceURLTable::Path(int32_t serviceType, int32_t operation) {
    const char* raw = RawPath(serviceType, operation);
    if (!raw)
        return {};
    QString path = QString::fromLatin1(raw);
    if (path.contains(QLatin1String("{key}")))
        path.replace(QLatin1String("{key}"), MicroBlogServiceSettings(serviceType).AppKey);
    return path;
}

bool TVeyMBServiceURLTable::IsSupported(int32_t serviceType, int32_t operation) {
    return RawPath(serviceType, operation) != nullptr;
}

QString TVeyMBServiceURLTable::Cell(int32_t serviceType, int32_t operation) {
    const QString path = Path(serviceType, operation);
    if (path.isEmpty())
        return {};
    const TKibMicroBlogServiceSettings settings = MicroBlogServiceSettings(serviceType);
    return MicroBlogHostURL(KibMBService(serviceType).CellHost(operation, settings), path);
}

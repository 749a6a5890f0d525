#include "KibMicroBlogSettings.h"

#include "KibMicroBlogCommonApiIntf.h"

#include <array>
#include <mutex>

namespace {

constexpr int ServiceCount = 15;

std::array<TKibMicroBlogServiceSettings, ServiceCount> Defaults() {
    std::array<TKibMicroBlogServiceSettings, ServiceCount> table{};
    // The application keys the services issued to the program.
    table[kKibMBSina - 1].AppKey = QStringLiteral("4718265530");
    table[kKibMBSina2 - 1].AppKey = QStringLiteral("4718265530");
    table[kKibMBFollow5 - 1].AppKey = QStringLiteral("B27D05A8E61F39C4");
    return table;
}

struct TStore {
    std::mutex lock;
    std::array<TKibMicroBlogServiceSettings, ServiceCount> table = Defaults();
};

TStore& Stored() {
    static TStore store;
    return store;
}

}  // namespace

TKibMicroBlogServiceSettings MicroBlogServiceSettings(int32_t serviceType) {
    if (serviceType < 1 || serviceType > ServiceCount)
        return {};
    TStore& store = Stored();
    const std::lock_guard guard(store.lock);
    return store.table[serviceType - 1];
}

void SetMicroBlogServiceSettings(int32_t serviceType,
                                 const TKibMicroBlogServiceSettings& settings) {
    if (serviceType < 1 || serviceType > ServiceCount)
        return;
    TStore& store = Stored();
    const std::lock_guard guard(store.lock);
    store.table[serviceType - 1] = settings;
}

QString MicroBlogHostURL(const TKibMicroBlogHostRec& host, const QString& path) {
    if (host.Host.isEmpty())
        return {};
    return host.Scheme + QStringLiteral("://") + host.Host + path;
}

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
    // The public sites that profile, status and picture links point to.
    const auto web = [&table](int32_t type, const char* scheme, const char* host) {
        table[type - 1].WebHost = {QString::fromLatin1(scheme), QString::fromLatin1(host)};
    };
    web(kKibMBTwitter, "http", "twitter.com");
    table[kKibMBTwitter - 1].LinkHost = {QStringLiteral("https"), QStringLiteral("twitter.com")};
    web(kKibMBSina, "http", "weibo.com");
    web(kKibMBSina2, "http", "weibo.com");
    web(kKibMBQQ, "http", "t.qq.com");
    web(kKibMB163, "http", "t.163.com");
    table[kKibMB163 - 1].LinkHost = {QStringLiteral("http"), QStringLiteral("163.fm")};
    web(kKibMBPlurk, "http", "www.plurk.com");
    table[kKibMBPlurk - 1].LinkHost = {QStringLiteral("http"), QStringLiteral("avatars.plurk.com")};
    web(kKibMBRenren, "http", "www.renren.com");
    return table;
}

struct TStore {
    std::mutex lock;
    std::array<TKibMicroBlogServiceSettings, ServiceCount> table = Defaults();
    TKibMicroBlogMediaHosts media;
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

TKibMicroBlogMediaHosts MicroBlogMediaHosts() {
    TStore& store = Stored();
    const std::lock_guard guard(store.lock);
    return store.media;
}

void SetMicroBlogMediaHosts(const TKibMicroBlogMediaHosts& hosts) {
    TStore& store = Stored();
    const std::lock_guard guard(store.lock);
    store.media = hosts;
}

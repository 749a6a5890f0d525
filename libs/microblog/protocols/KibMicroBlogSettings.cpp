#include "KibMicroBlogSettings.h"

#include "HolvaneIntf.h"
#include "IniFile.h"
#include "KibLibraryGetters.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "QuissetLog.h"
#include "Registry.h"

#include <QFileInfo>

#include <array>
#include <filesystem>
#include <map>
#include <mutex>

namespace {

constexpr int ServiceCount = 15;

std::array<TKibMicroBlogServiceSettings, ServiceCount> Defaults() {
    std::array<TKibMicroBlogServiceSettings, ServiceCount> table{};
    // The application keys the services issued to the program.
    table[kKibMBSina - 1].AppKey = QStringLiteral("4718265530");
    table[kKibMBSina2 - 1].AppKey = QStringLiteral("4718265530");
    table[kKibMBFollow5 - 1].AppKey = QStringLiteral("B27D05A8E61F39C4");
    const auto consumer = [&table](int32_t type, const char* key, const char* secret) {
        table[type - 1].ConsumerKey = QString::fromLatin1(key);
        table[type - 1].ConsumerSecret = QString::fromLatin1(secret);
    };
    consumer(kKibMBTwitter, "Gh3uNq8WeYt5PaXc1JrMkD",
             "Pq7sXd2KfN9vTb4WmL6cRz8HgY3jUa5EoQ1tVn0Bw6S");
    consumer(kKibMBFanfou, "5d1e9a07c3b84f62e0a97d3c1b58f46e", "f03a7c59e1d24b86a7c0e59d3f12b84a");
    consumer(kKibMBSina, "4718265530", "9b4e1f07d2a65c38e0f91b4a7d36c25e");
    consumer(kKibMBSina2, "4718265530", "9b4e1f07d2a65c38e0f91b4a7d36c25e");
    consumer(kKibMBQQ, "c3f17b0e94d2a58c61e07b3d92f4a08d", "e58d2c19b7f04a63d8e12c5b0a97f36b");
    consumer(kKibMB163, "Tq8mVw3XpL5nKc2R", "Hb7NkP2sXq9LdW4mRt6VcJ8yZf3GaE5u");
    consumer(kKibMBSohu, "Wn4KqT8vLs2XcR6mPb9H", "!pR7vK(dZq3Wm$Lc9)Ty5HbN!xG2sEu8(Fa4Jh$V");
    consumer(kKibMBPlurk, "Lv2HcX7bNs4D", "Nw6ZpQ1kVr8XhM3tBc5LsG9dYf2JaK7u");
    // The token steps take the API host's scheme unless a service says;
    // QQ's are served over TLS only.
    for (TKibMicroBlogServiceSettings& settings : table)
        settings.TokenHost.Scheme.clear();
    table[kKibMBQQ - 1].TokenHost.Scheme = QStringLiteral("https");
    // The public addresses each service documents for its API, picture
    // upload and token steps; a user's host file or registry values replace
    // any of them.
    const auto api = [&table](int32_t type, const char* host) {
        table[type - 1].ApiHost.Host = QString::fromLatin1(host);
    };
    api(kKibMBTwitter, "api.twitter.com");
    table[kKibMBTwitter - 1].UploadHost.Host = QStringLiteral("upload.twitter.com");
    api(kKibMBJiwai, "api.jiwai.de");
    api(kKibMBFanfou, "api.fanfou.com");
    // Fanfou's token steps are on its web host.
    table[kKibMBFanfou - 1].TokenHost.Host = QStringLiteral("fanfou.com");
    api(kKibMBZuosa, "api.zuosa.com");
    api(kKibMBMinicloud, "api.minicloud.com.cn");
    api(kKibMBMinicloud2, "api.minicloud.com.cn");
    api(kKibMBFollow5, "api.follow5.com");
    api(kKibMBSina, "api.t.sina.com.cn");
    api(kKibMBSina2, "api.t.sina.com.cn");
    api(kKibMBQQ, "open.t.qq.com");
    api(kKibMB163, "api.t.163.com");
    api(kKibMBSohu, "api.t.sohu.com");
    api(kKibMBPlurk, "www.plurk.com");
    api(kKibMBRenren, "api.renren.com");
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
    // Homepages and status addresses of the other services.
    web(kKibMBJiwai, "http", "jiwai.de");
    web(kKibMBFanfou, "http", "fanfou.com");
    web(kKibMBZuosa, "http", "zuosa.com");
    web(kKibMBMinicloud, "http", "digu.com");
    web(kKibMBMinicloud2, "http", "digu.com");
    web(kKibMBFollow5, "http", "www.follow5.com");
    web(kKibMBSohu, "http", "t.sohu.com");
    return table;
}

// A host value of the registry: role -> "scheme://host[:port]".
using THostValues = std::map<QString, TKibMicroBlogHostRec>;

// What a settings file was when it was last read: a rewrite changes its
// size or its time (nanoseconds).
struct TFileStamp {
    QString Path;
    bool Exists = false;
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Time{};
    bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOf(const QString& path) {
    TFileStamp stamp;
    stamp.Path = path;
    if (path.isEmpty())
        return stamp;
    std::error_code error;
    const std::filesystem::path file(path.toStdString());
    stamp.Time = std::filesystem::last_write_time(file, error);
    if (error)
        return {path};
    stamp.Size = std::filesystem::file_size(file, error);
    stamp.Exists = !error;
    return stamp;
}

struct TStore {
    std::mutex lock;
    std::array<TKibMicroBlogServiceSettings, ServiceCount> table = Defaults();
    std::array<THostValues, ServiceCount> stored;
    TKibMicroBlogMediaHosts media;
    // One reader at a time; the others find the files read.
    std::mutex reload;
    bool read = false;
    TFileStamp registryStamp;
    TFileStamp fileStamp;
};

const QString HostsKey = QStringLiteral("Software\\Tesmar\\Pennolo\\MicroBlogHosts");

const char* const ServiceNames[ServiceCount] = {
    "Twitter", "Jiwai", "Fanfou",  "Zuosa", "Minicloud", "Minicloud2", "Follow5", "Sina",
    "Sina2",   "QQ",    "NetEase", "Sohu",  "Plurk",     "Emoticons",  "Renren"};
const char* const RoleNames[] = {"Api", "Upload", "Web", "Token", "Link"};

TKibMicroBlogHostRec* RoleOf(TKibMicroBlogServiceSettings& settings, const QString& role) {
    if (role == QLatin1String("Api"))
        return &settings.ApiHost;
    if (role == QLatin1String("Upload"))
        return &settings.UploadHost;
    if (role == QLatin1String("Web"))
        return &settings.WebHost;
    if (role == QLatin1String("Token"))
        return &settings.TokenHost;
    if (role == QLatin1String("Link"))
        return &settings.LinkHost;
    return nullptr;
}

bool ParseHost(const QString& text, TKibMicroBlogHostRec& host) {
    const qsizetype colon = text.indexOf(QLatin1String("://"));
    if (colon <= 0)
        return false;
    host.Scheme = text.left(colon).toLower();
    host.Host = text.mid(colon + 3);
    while (host.Host.endsWith(u'/'))
        host.Host.chop(1);
    return (host.Scheme == QLatin1String("http") || host.Scheme == QLatin1String("https")) &&
           !host.Host.isEmpty() && !host.Host.contains(u'/');
}

QString HostFilePath() {
    IPtr<IHolvane> holvane;
    try {
        GetSystemService(holvane);
    } catch (const std::exception& e) {
        // Without the system service there is no user folder and no file.
        qCDebug(lcQuisset) << "micro-blog host file unread:" << e.what();
    }
    if (!holvane)
        return {};
    QString folder;
    holvane->GetUserDataFolder(folder);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/") + MicroBlogHostFileName;
}

// An optional file beside the user's data overrides the registry's hosts,
// so that a whole set-up (a test service, a mirror) is one file to drop in.
void ReadHostFile(const QString& path, std::array<THostValues, ServiceCount>& stored) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const TIniFile ini(path);
    for (int i = 0; i < ServiceCount; ++i) {
        for (const char* role : RoleNames) {
            const QString name = QLatin1String(ServiceNames[i]) + u'.' + QLatin1String(role);
            const QString text =
                ini.ReadString(QStringLiteral("MicroBlogHosts"), name, {}).trimmed();
            if (text.isEmpty())
                continue;
            TKibMicroBlogHostRec host;
            if (ParseHost(text, host))
                stored[i][QLatin1String(role)] = host;
            else
                qCWarning(lcQuisset)
                    << "micro-blog host" << name << "in" << path << "is not scheme://host";
        }
    }
}

void ReadRegistryHosts(std::array<THostValues, ServiceCount>& stored) {
    try {
        TRegistry registry(KEY_READ);
        if (!registry.OpenKeyReadOnly(HostsKey))
            return;
        for (int i = 0; i < ServiceCount; ++i) {
            for (const char* role : RoleNames) {
                const QString name = QLatin1String(ServiceNames[i]) + u'.' + QLatin1String(role);
                if (!registry.ValueExists(name))
                    continue;
                TKibMicroBlogHostRec host;
                if (ParseHost(registry.ReadString(name).trimmed(), host))
                    stored[i][QLatin1String(role)] = host;
                else
                    qCWarning(lcQuisset) << "micro-blog host" << name << "is not scheme://host";
            }
        }
    } catch (const std::exception& e) {
        // The built-in hosts serve when the settings cannot be read.
        qCDebug(lcQuisset) << "micro-blog hosts unread:" << e.what();
    }
}

std::array<THostValues, ServiceCount> ReadStoredHosts(const QString& hostFile) {
    std::array<THostValues, ServiceCount> stored;
    ReadRegistryHosts(stored);
    try {
        ReadHostFile(hostFile, stored);
    } catch (const std::exception& e) {
        qCDebug(lcQuisset) << "micro-blog host file unread:" << e.what();
    }
    return stored;
}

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
    TKibMicroBlogServiceSettings settings = store.table[serviceType - 1];
    for (const auto& [role, host] : store.stored[serviceType - 1])
        *RoleOf(settings, role) = host;
    return settings;
}

void ReloadMicroBlogHostSettings() {
    TStore& store = Stored();
    const std::lock_guard reading(store.reload);
    const QString hostFile = HostFilePath();
    const TFileStamp registry = StampOf(TRegistry::StoreFileName());
    const TFileStamp file = StampOf(hostFile);
    if (store.read && registry == store.registryStamp && file == store.fileStamp)
        return;
    auto stored = ReadStoredHosts(hostFile);
    store.read = true;
    store.registryStamp = registry;
    store.fileStamp = file;
    const std::lock_guard guard(store.lock);
    store.stored = std::move(stored);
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

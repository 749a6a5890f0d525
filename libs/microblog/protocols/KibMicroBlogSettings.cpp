#include "KibMicroBlogSettings.h"

#include "HolvaneIntf.h"
#include "IniFile.h"
#include "KibLibraryGetters.h"
#include "KibMBProtocolQuirks.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "QuissetLog.h"
#include "Registry.h"

#include <QFileInfo>

#include <array>
#include <filesystem>
#include <map>
#include <mutex>

namespace {

TKibMicroBlogHostRec HostOf(const char* scheme, const char* host) {
    return {QString::fromLatin1(scheme), QString::fromLatin1(host)};
}

// Each registered service's documented hosts and keys.
std::map<int32_t, TKibMicroBlogServiceSettings> Defaults() {
    std::map<int32_t, TKibMicroBlogServiceSettings> table;
    for (const auto& [type, quirks] : KibMBRegisteredQuirks()) {
        const TKibMBServiceDefaults& d = quirks->Defaults;
        TKibMicroBlogServiceSettings& settings = table[type];
        settings.ApiHost.Host = QString::fromLatin1(d.ApiHost);
        settings.UploadHost.Host = QString::fromLatin1(d.UploadHost);
        settings.WebHost = HostOf(d.WebScheme, d.WebHost);
        settings.LinkHost = HostOf(d.LinkScheme, d.LinkHost);
        // The token steps take the API host's scheme unless a service says.
        settings.TokenHost = HostOf(d.TokenScheme, d.TokenHost);
        settings.AppKey = QString::fromLatin1(d.AppKey);
        settings.ConsumerKey = QString::fromLatin1(d.ConsumerKey);
        settings.ConsumerSecret = QString::fromLatin1(d.ConsumerSecret);
    }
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
    std::map<int32_t, TKibMicroBlogServiceSettings> table = Defaults();
    std::map<int32_t, THostValues> stored;
    TKibMicroBlogMediaHosts media;
    // One reader at a time; the others find the files read.
    std::mutex reload;
    bool read = false;
    TFileStamp registryStamp;
    TFileStamp fileStamp;
};

const QString HostsKey = QStringLiteral("Software\\Tesmar\\Pennolo\\MicroBlogHosts");

const char* const RoleNames[] = {"Api", "Upload", "Web", "Token", "Link"};

// "<Service>.<Role>", as the host file and the registry name a host.
QString ValueName(const TKibMBProtocolQuirks& quirks, const char* role) {
    return QLatin1String(quirks.Defaults.Name) + u'.' + QLatin1String(role);
}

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
void ReadHostFile(const QString& path, std::map<int32_t, THostValues>& stored) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const TIniFile ini(path);
    for (const auto& [type, quirks] : KibMBRegisteredQuirks()) {
        for (const char* role : RoleNames) {
            const QString name = ValueName(*quirks, role);
            const QString text =
                ini.ReadString(QStringLiteral("MicroBlogHosts"), name, {}).trimmed();
            if (text.isEmpty())
                continue;
            TKibMicroBlogHostRec host;
            if (ParseHost(text, host))
                stored[type][QLatin1String(role)] = host;
            else
                qCWarning(lcQuisset)
                    << "micro-blog host" << name << "in" << path << "is not scheme://host";
        }
    }
}

void ReadRegistryHosts(std::map<int32_t, THostValues>& stored) {
    try {
        TRegistry registry(KEY_READ);
        if (!registry.OpenKeyReadOnly(HostsKey))
            return;
        for (const auto& [type, quirks] : KibMBRegisteredQuirks()) {
            for (const char* role : RoleNames) {
                const QString name = ValueName(*quirks, role);
                if (!registry.ValueExists(name))
                    continue;
                TKibMicroBlogHostRec host;
                if (ParseHost(registry.ReadString(name).trimmed(), host))
                    stored[type][QLatin1String(role)] = host;
                else
                    qCWarning(lcQuisset) << "micro-blog host" << name << "is not scheme://host";
            }
        }
    } catch (const std::exception& e) {
        // The built-in hosts serve when the settings cannot be read.
        qCDebug(lcQuisset) << "micro-blog hosts unread:" << e.what();
    }
}

std::map<int32_t, THostValues> ReadStoredHosts(const QString& hostFile) {
    std::map<int32_t, THostValues> stored;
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
    TStore& store = Stored();
    const std::lock_guard guard(store.lock);
    const auto found = store.table.find(serviceType);
    if (found == store.table.end())
        return {};
    TKibMicroBlogServiceSettings settings = found->second;
    if (const auto stored = store.stored.find(serviceType); stored != store.stored.end())
        for (const auto& [role, host] : stored->second)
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
    TStore& store = Stored();
    const std::lock_guard guard(store.lock);
    const auto found = store.table.find(serviceType);
    if (found != store.table.end())
        found->second = settings;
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

#include "Library.h"

#include "LibraryOnDemand.h"
#include "PlatformLog.h"

#include <dlfcn.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <vector>

namespace {

thread_local QString lastError;

void RememberError() {
    const char* text = dlerror();
    lastError = text ? QString::fromLocal8Bit(text) : QString();
}

HMODULE Open(const QString& fileName, int flags) {
    const QByteArray path = ResolveLibraryPath(fileName).toLocal8Bit();
    void* handle = dlopen(path.constData(), flags);
    if (!handle)
        RememberError();
    return reinterpret_cast<HMODULE>(handle);
}

}  // namespace

QString ProgramFolder() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return QStringLiteral("./");
    buffer[n] = 0;
    return QFileInfo(QString::fromLocal8Bit(buffer)).absolutePath() + u'/';
}

namespace {

QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString Below(const QString& programFolder, QLatin1String path) {
    return WithSlash(QDir::cleanPath(WithSlash(programFolder) + path));
}

// An installed program is told by its library folder beside bin/.
bool Installed(const QString& programFolder) {
    return QFileInfo(Below(programFolder, QLatin1String("../lib/tarnwick"))).isDir();
}

}  // namespace

QString LibraryFolderOf(const QString& programFolder) {
    return Installed(programFolder) ? Below(programFolder, QLatin1String("../lib/tarnwick"))
                                    : WithSlash(programFolder);
}

QString DataFolderOf(const QString& programFolder) {
    return Installed(programFolder) ? Below(programFolder, QLatin1String("../share/tarnwick"))
                                    : WithSlash(programFolder);
}

QString ProgramLibraryFolder() {
    return LibraryFolderOf(ProgramFolder());
}

QString ProgramDataFolder() {
    return DataFolderOf(ProgramFolder());
}

QString ResolveLibraryPath(const QString& fileName) {
    QString name = fileName;
    name.replace(u'\\', u'/');
    if (name.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive))
        name = name.left(name.size() - 4) + QStringLiteral(".so");
    if (name.contains(u'/'))
        return name;
    const QString local = ProgramLibraryFolder() + name;
    return QFileInfo::exists(local) ? local : name;
}

// Functions are bound when first called: binding every import of a library
// and of the system libraries it pulls in took a large part of the start.
// Our libraries are linked with every symbol defined, so nothing is missing.
HMODULE LoadLibraryW(const QString& fileName) {
    return Open(fileName, RTLD_LAZY | RTLD_LOCAL);
}

namespace {

// The libraries named to be opened on demand, by resolved path. Getters run
// on workers too, and a library's constructors may ask for another one while
// it opens, hence a recursive lock.
struct TOnDemandEntry {
    QString Path;
    HMODULE Handle = 0;
};

struct TOnDemandTable {
    std::recursive_mutex Lock;
    std::vector<TOnDemandEntry> Entries;
    std::vector<HMODULE> Opened;
};

// Never destroyed: a library's own end may still ask for another one.
TOnDemandTable& OnDemand() {
    static auto* table = new TOnDemandTable;
    return *table;
}

// The handle of a named library, opened now if it was not yet; 0 when the
// file was not named or does not open.
HMODULE OpenOnDemand(const QString& fileName) {
    TOnDemandTable& table = OnDemand();
    std::lock_guard guard(table.Lock);
    if (table.Entries.empty())
        return 0;
    const QString path = ResolveLibraryPath(fileName);
    for (TOnDemandEntry& entry : table.Entries) {
        if (entry.Path != path)
            continue;
        if (!entry.Handle) {
            entry.Handle = Open(path, RTLD_LAZY | RTLD_LOCAL);
            if (entry.Handle)
                table.Opened.push_back(entry.Handle);
            else
                qCWarning(lcPlatform, "%s cannot be loaded: %s", qPrintable(fileName),
                          qPrintable(lastError));
        }
        return entry.Handle;
    }
    return 0;
}

}  // namespace

bool LoadLibraryOnDemand(const QString& fileName) {
    const QString path = ResolveLibraryPath(fileName);
    if (!QFileInfo(path).isFile())
        return false;
    TOnDemandTable& table = OnDemand();
    std::lock_guard guard(table.Lock);
    for (const TOnDemandEntry& entry : table.Entries) {
        if (entry.Path == path)
            return true;
    }
    table.Entries.push_back({path, 0});
    return true;
}

bool LibraryWaitsForDemand(const QString& fileName) {
    TOnDemandTable& table = OnDemand();
    std::lock_guard guard(table.Lock);
    const QString path = ResolveLibraryPath(fileName);
    for (const TOnDemandEntry& entry : table.Entries) {
        if (entry.Path == path)
            return entry.Handle == 0;
    }
    return false;
}

void FreeLibrariesOnDemand() {
    TOnDemandTable& table = OnDemand();
    std::lock_guard guard(table.Lock);
    for (auto handle = table.Opened.rbegin(); handle != table.Opened.rend(); ++handle)
        (void)FreeLibrary(*handle);
    table.Opened.clear();
    table.Entries.clear();
}

HMODULE GetModuleHandleW(const QString& fileName) {
    // RTLD_NOLOAD still counts a reference; give it back, as the Windows call
    // takes none.
    // RTLD_NOW here would bind a lazily loaded library's functions at once.
    const HMODULE module = Open(fileName, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (module) {
        dlclose(reinterpret_cast<void*>(module));
        return module;
    }
    // A library named for demand counts as loaded: asking for it opens it.
    return OpenOnDemand(fileName);
}

void* GetProcAddress(HMODULE module, const char* name) {
    if (!module)
        return nullptr;
    void* symbol = dlsym(reinterpret_cast<void*>(module), name);
    if (!symbol)
        RememberError();
    return symbol;
}

bool FreeLibrary(HMODULE module) {
    if (!module)
        return false;
    if (dlclose(reinterpret_cast<void*>(module)) != 0) {
        RememberError();
        return false;
    }
    return true;
}

QString LastLibraryError() {
    return lastError;
}

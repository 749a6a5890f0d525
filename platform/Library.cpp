#include "Library.h"

#include <dlfcn.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>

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

HMODULE GetModuleHandleW(const QString& fileName) {
    // RTLD_NOLOAD still counts a reference; give it back, as the Windows call
    // takes none.
    // RTLD_NOW here would bind a lazily loaded library's functions at once.
    const HMODULE module = Open(fileName, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (module)
        dlclose(reinterpret_cast<void*>(module));
    return module;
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

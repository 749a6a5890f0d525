/*
 * Answers folder questions from Qt's standard locations and a few fixed paths, and builds the
 * program's own folders below them. The plain lookups only compute a path, while the database,
 * user data, work and cache getters go through ProgramSubFolder, so asking for one of them creates
 * it or raises. The picture cache lies in the cache folder and that in the work folder, each
 * getter calling the one above it. The user data and work paths read the master folder name at
 * each call, so a new name counts from the next request.
 */
#include "JebSystemPath.h"

#include "Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace {

const QString DefaultMasterFolder = QStringLiteral("Lumivo");

QString WithoutTrailingSeparator(QString path) {
    // The size test keeps a lone "/" intact, while "/tmp//" becomes "/tmp".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString StandardFolder(QStandardPaths::StandardLocation location) {
    return WithoutTrailingSeparator(QStandardPaths::writableLocation(location));
}

// A program folder is created on demand; failing to create it is an error
// of the caller's request.
QString ProgramSubFolder(const QString& path) {
    // mkpath creates missing parents and also succeeds when the folder is already there, so
    // repeated requests are no error.
    if (!QDir().mkpath(path))
        throw Exception(QStringLiteral("Unable to create directory: %1").arg(path),
                        QStringLiteral("EInOutError"));
    return path;
}

// Refuses paths whose removal would take the user's data or the system
// with it.
bool IsProtectedFolder(const QString& path) {
    if (path.trimmed().isEmpty())
        return true;
    // The canonical path has links and ".." resolved, so a link to the home folder is recognised
    // too. It is empty for a path that does not exist, and the cleaned text is compared instead.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString target = canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
    return target == QDir::rootPath() || target == QDir::cleanPath(QDir::homePath()) ||
           target == QFileInfo(QDir::homePath()).canonicalFilePath();
}

}  // namespace

TJebSystemPath::TJebSystemPath(const QString& masterFolder) {
    SetMasterFolder(masterFolder);
}

void TJebSystemPath::SetMasterFolder(const QString& Name) {
    masterFolder_ = Name.isEmpty() ? DefaultMasterFolder : Name;
}

void TJebSystemPath::GetWindowsFolder(QString& Result) {
    Result = QStringLiteral("/usr");
}

void TJebSystemPath::GetSystemFolder(QString& Result) {
    Result = QStringLiteral("/usr/lib");
}

void TJebSystemPath::GetAppDataFolder(QString& Result) {
    Result = StandardFolder(QStandardPaths::GenericDataLocation);
}

void TJebSystemPath::GetDocumentsFolder(QString& Result) {
    Result = StandardFolder(QStandardPaths::DocumentsLocation);
}

void TJebSystemPath::GetPicturesFolder(QString& Result) {
    Result = StandardFolder(QStandardPaths::PicturesLocation);
}

void TJebSystemPath::GetDesktopFolder(QString& Result) {
    Result = StandardFolder(QStandardPaths::DesktopLocation);
}

void TJebSystemPath::GetProgramsFolder(QString& Result) {
    Result = StandardFolder(QStandardPaths::ApplicationsLocation);
}

void TJebSystemPath::GetStartupFolder(QString& Result) {
    const QString config = StandardFolder(QStandardPaths::GenericConfigLocation);
    // Without this test an empty configuration root would turn into "/autostart" at the top of the
    // file system.
    Result = config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
}

void TJebSystemPath::GetTempFolder(QString& Result) {
    Result = WithoutTrailingSeparator(QDir::tempPath());
}

void TJebSystemPath::GetProgramFolder(QString& Result) {
    // The folder of the module holding this code: the library lives in the
    // program folder.
    Dl_info info{};
    // dladdr reports the module that contains the given address, so any function of this file
    // would do. Both possible results end with a slash, which the other getters strip or leave
    // out.
    if (dladdr(reinterpret_cast<const void*>(&WithoutTrailingSeparator), &info) != 0 &&
        info.dli_fname) {
        Result = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + u'/';
        return;
    }
    Result = QDir::currentPath() + u'/';
}

bool TJebSystemPath::ForceFolder(const QString& Path) {
    if (Path.isEmpty())
        return false;
    return QDir().mkpath(Path);
}

void TJebSystemPath::GetDatabaseFolder(QString& Result) {
    QString documents;
    GetDocumentsFolder(documents);
    Result = ProgramSubFolder(documents + QStringLiteral("/My Tesmar/Database"));
}

void TJebSystemPath::GetUserDataFolder(QString& Result) {
    QString appData;
    GetAppDataFolder(appData);
    Result = ProgramSubFolder(appData + QStringLiteral("/Tesmar/Tavrick/") + masterFolder_);
}

void TJebSystemPath::GetTempWorkFolder(QString& Result) {
    QString temp;
    GetTempFolder(temp);
    QString path = temp + u'/' + masterFolder_;
    // One pass turns "////" into "//", so the replacement is repeated until no doubled slash is
    // left.
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    Result = ProgramSubFolder(path);
}

void TJebSystemPath::GetCacheFolder(QString& Result) {
    QString work;
    GetTempWorkFolder(work);
    Result = ProgramSubFolder(work + QStringLiteral("/Cache"));
}

void TJebSystemPath::GetPictureCacheFolder(QString& Result) {
    QString cache;
    GetCacheFolder(cache);
    Result = ProgramSubFolder(cache + QStringLiteral("/Pictures"));
}

void TJebSystemPath::CreateUniqueTempFolder(const QString& BaseFolder, QString& Folder) {
    // Cleared first, so that an empty Folder tells the caller that nothing was created.
    Folder.clear();
    const QString base = WithoutTrailingSeparator(BaseFolder);
    if (!QDir().mkpath(base))
        return;
    // Created atomically under a unique name, so that no other process can
    // take it between choosing the name and creating the folder.
    QTemporaryDir dir(base + QStringLiteral("/JEBXXXXXX"));
    if (!dir.isValid())
        return;
    // Without this the new folder would be deleted again when dir goes out of scope.
    dir.setAutoRemove(false);
    Folder = WithoutTrailingSeparator(dir.path());
}

// False means that the folder is protected, does not exist or could not be removed completely; in
// the last case part of its content may already be gone.
bool TJebSystemPath::RemoveFolder(const QString& Path) {
    QString path = Path;
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (IsProtectedFolder(path))
        return false;
    QDir dir(path);
    if (!dir.exists())
        return false;
    return dir.removeRecursively();
}

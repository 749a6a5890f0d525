#pragma once

#include "Interfaces.h"

#include <QString>

// Any thread; no events.
//
// The folder layout of the system, built from one master folder name.
// Folder texts have no trailing separator, except the program folder.
// The program folders (database, user data, temp work, cache, picture
// cache) are created on demand; one that cannot be created raises
// Exception (class name "EInOutError") to the caller. Everything else
// reports: ForceFolder and RemoveFolder give false, CreateUniqueTempFolder
// an empty folder.
template <class Head>
struct IJebSystemPathOpsOf : Head {
    // Raises "Master folder name is not specified" for an empty name.
    virtual void SetMasterFolder(const QString& Name) = 0;
    virtual void GetWindowsFolder(QString& Result) = 0;
    virtual void GetSystemFolder(QString& Result) = 0;
    virtual void GetAppDataFolder(QString& Result) = 0;
    virtual void GetDocumentsFolder(QString& Result) = 0;
    virtual void GetPicturesFolder(QString& Result) = 0;
    virtual void GetDesktopFolder(QString& Result) = 0;
    virtual void GetProgramsFolder(QString& Result) = 0;
    virtual void GetStartupFolder(QString& Result) = 0;
    virtual void GetTempFolder(QString& Result) = 0;
    virtual void GetProgramFolder(QString& Result) = 0;
    virtual bool ForceFolder(const QString& Path) = 0;
    virtual void GetDatabaseFolder(QString& Result) = 0;
    virtual void GetUserDataFolder(QString& Result) = 0;
    virtual void GetTempWorkFolder(QString& Result) = 0;
    virtual void GetCacheFolder(QString& Result) = 0;
    virtual void GetPictureCacheFolder(QString& Result) = 0;
    virtual void CreateUniqueTempFolder(const QString& BaseFolder, QString& Folder) = 0;
    virtual bool RemoveFolder(const QString& Path) = 0;

protected:
    ~IJebSystemPathOpsOf() = default;
};

// The system service carries the same operations in the same order.
struct IJebSystemPath : IJebSystemPathOpsOf<IInterface> {
    static constexpr TGUID IID = TGUID::Literal("{784091E8-BA62-4934-A279-955DADCE4661}");
};

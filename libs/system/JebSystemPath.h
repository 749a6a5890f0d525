/*
 * Declares a folder service that hands out its paths through reference parameters. Its only state
 * is the master folder name, which goes into the user data and temporary work paths and, through
 * the latter, into both cache folders.
 */
#pragma once

#include "JebSystemPathIntf.h"

// The folder layout under one master folder name. Roots come from the XDG
// folders; program folders are created when asked for.
class TJebSystemPath : public TInterfacedObjectOf<IJebSystemPath> {
public:
    // An empty name selects the default, here as in SetMasterFolder, so MasterFolder() is never
    // empty.
    explicit TJebSystemPath(const QString& masterFolder = QString());

    void SetMasterFolder(const QString& Name) override;
    void GetWindowsFolder(QString& Result) override;
    void GetSystemFolder(QString& Result) override;
    void GetAppDataFolder(QString& Result) override;
    void GetDocumentsFolder(QString& Result) override;
    void GetPicturesFolder(QString& Result) override;
    void GetDesktopFolder(QString& Result) override;
    void GetProgramsFolder(QString& Result) override;
    void GetStartupFolder(QString& Result) override;
    void GetTempFolder(QString& Result) override;
    void GetProgramFolder(QString& Result) override;
    bool ForceFolder(const QString& Path) override;
    void GetDatabaseFolder(QString& Result) override;
    void GetUserDataFolder(QString& Result) override;
    void GetTempWorkFolder(QString& Result) override;
    void GetCacheFolder(QString& Result) override;
    void GetPictureCacheFolder(QString& Result) override;
    // Folder comes back empty on failure; otherwise the new folder stays until the caller removes
    // it.
    void CreateUniqueTempFolder(const QString& BaseFolder, QString& Folder) override;
    bool RemoveFolder(const QString& Path) override;

    [[nodiscard]] const QString& MasterFolder() const { return masterFolder_; }

private:
    QString masterFolder_;
};

#pragma once

#include <QString>
#include <memory>

// Where the system service keeps the product's folders. The folder
// controller asks it once per folder; every text comes without a trailing "/".
class TKibFolderSource {
public:
    virtual ~TKibFolderSource() = default;
    virtual void SetMasterFolder(const QString& name) = 0;
    [[nodiscard]] virtual QString GetDocumentsFolder() = 0;
    [[nodiscard]] virtual QString GetTempFolder() = 0;
    [[nodiscard]] virtual QString GetPicturesFolder() = 0;
    [[nodiscard]] virtual QString GetUserDataFolder() = 0;
    [[nodiscard]] virtual QString GetCacheFolder() = 0;
    [[nodiscard]] virtual QString GetTempWorkFolder() = 0;
    [[nodiscard]] virtual QString CreateUniqueTempFolder(const QString& base) = 0;
    virtual bool RemoveFolder(const QString& folder) = 0;
};

// The folders of the loaded Holvane's system service; nil while Holvane is
// not loaded.
[[nodiscard]] std::unique_ptr<TKibFolderSource> CreateHolvaneFolderSource();

// The folders of the user's session on its own (the XDG folders), used where
// Holvane is not loaded (tests of the core alone). The settings root can be moved with the
// environment variable TARNWICK_SETTINGS_ROOT.
[[nodiscard]] std::unique_ptr<TKibFolderSource> CreateLocalFolderSource();

// The program's folders. Every folder result ends with "/" unless stated.
class TKibAppPathController {
public:
    // Without a source: Holvane's when it is loaded, else the local one.
    explicit TKibAppPathController(QString exeName,
                                   std::unique_ptr<TKibFolderSource> source = nullptr);
    ~TKibAppPathController();
    TKibAppPathController(const TKibAppPathController&) = delete;
    TKibAppPathController& operator=(const TKibAppPathController&) = delete;

    static void ForceFolder(const QString& folder);

    [[nodiscard]] QString GetDatabaseFolder() const;
    [[nodiscard]] QString GetBackupFolder() const;  // no trailing "/"
    [[nodiscard]] QString GetBlogTemplateFolder() const;
    [[nodiscard]] QString GetArticleGridFile() const;
    [[nodiscard]] QString GetPicturesFolder() const;
    [[nodiscard]] QString GetPhotoViewerFolder() const;
    [[nodiscard]] QString CreateUniqueFolder(const QString& base) const;
    [[nodiscard]] QString GetUserDataFolder() const;
    [[nodiscard]] QString GetCacheFolder() const;
    [[nodiscard]] QString GetTempWorkFolder() const;
    [[nodiscard]] QString GetPluginFolder() const;
    [[nodiscard]] QString GetThemeFolder() const;
    [[nodiscard]] QString GetTempFolder() const { return tempFolder_; }
    bool RemoveFolder(const QString& folder) const;

    [[nodiscard]] const QString& ExeName() const { return exeName_; }

private:
    QString exeName_;
    std::unique_ptr<TKibFolderSource> source_;
    QString documentsFolder_;
    QString tempFolder_;
};

// The program-wide instance, nil outside the life of the creation list.
[[nodiscard]] TKibAppPathController* KibAppPathController();
void SetKibAppPathController(std::unique_ptr<TKibAppPathController> controller);

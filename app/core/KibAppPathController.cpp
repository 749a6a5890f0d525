#include "KibAppPathController.h"

#include "Exception.h"
#include "HolvaneIntf.h"
#include "IniFile.h"
#include "KibLibraryGetters.h"
#include "Library.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString WithoutSlash(QString folder) {
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

class TKibLocalFolderSource final : public TKibFolderSource {
public:
    void SetMasterFolder(const QString& name) override { master_ = name; }

    QString GetDocumentsFolder() override {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    QString GetTempFolder() override { return WithoutSlash(QDir::tempPath()); }
    QString GetPicturesFolder() override {
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    QString GetUserDataFolder() override {
        const QString root = qEnvironmentVariable("TARNWICK_SETTINGS_ROOT");
        if (!root.isEmpty())
            return Forced(WithoutSlash(root));
        return Forced(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                      QStringLiteral("/Tesmar/Tavrick/") + Master());
    }
    QString GetCacheFolder() override {
        return Forced(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                      QStringLiteral("/Tesmar/Tavrick/") + Master());
    }
    QString GetTempWorkFolder() override { return Forced(GetTempFolder() + u'/' + Master()); }
    QString CreateUniqueTempFolder(const QString& base) override {
        TKibAppPathController::ForceFolder(base);
        QTemporaryDir dir(WithSlash(base) + QStringLiteral("JEBXXXXXX"));
        if (!dir.isValid())
            throw EOSError(QStringLiteral("Cannot create a folder in \"%1\"").arg(base));
        dir.setAutoRemove(false);
        return WithoutSlash(dir.path());
    }
    bool RemoveFolder(const QString& folder) override {
        return !QFileInfo::exists(folder) || QDir(folder).removeRecursively();
    }

private:
    QString Master() const { return master_.isEmpty() ? QStringLiteral("Lumivo") : master_; }
    static QString Forced(const QString& folder) {
        TKibAppPathController::ForceFolder(folder);
        return folder;
    }

    QString master_;
};

// The folders of the loaded system service.
class TKibHolvaneFolderSource final : public TKibFolderSource {
public:
    explicit TKibHolvaneFolderSource(IPtr<IHolvane> service) : service_(std::move(service)) {}

    void SetMasterFolder(const QString& name) override { service_->SetMasterFolder(name); }
    QString GetDocumentsFolder() override { return Ask(&IHolvane::GetDocumentsFolder); }
    QString GetTempFolder() override { return Ask(&IHolvane::GetTempFolder); }
    QString GetPicturesFolder() override { return Ask(&IHolvane::GetPicturesFolder); }
    QString GetUserDataFolder() override { return Ask(&IHolvane::GetUserDataFolder); }
    QString GetCacheFolder() override { return Ask(&IHolvane::GetCacheFolder); }
    QString GetTempWorkFolder() override { return Ask(&IHolvane::GetTempWorkFolder); }
    QString CreateUniqueTempFolder(const QString& base) override {
        QString folder;
        service_->CreateUniqueTempFolder(WithoutSlash(base), folder);
        return folder;
    }
    bool RemoveFolder(const QString& folder) override {
        return service_->RemoveFolder(WithoutSlash(folder));
    }

private:
    QString Ask(void (IHolvane::*operation)(QString&)) {
        QString folder;
        (service_.get()->*operation)(folder);
        return folder;
    }

    IPtr<IHolvane> service_;
};

std::unique_ptr<TKibAppPathController> gAppPathController;

}  // namespace

std::unique_ptr<TKibFolderSource> CreateHolvaneFolderSource() {
    if (GetModuleHandleW(QStringLiteral("Holvane.dll")) == 0)
        return nullptr;
    IPtr<IHolvane> service;
    GetSystemService(service);
    if (!service)
        return nullptr;
    return std::make_unique<TKibHolvaneFolderSource>(std::move(service));
}

std::unique_ptr<TKibFolderSource> CreateLocalFolderSource() {
    return std::make_unique<TKibLocalFolderSource>();
}

TKibAppPathController::TKibAppPathController(QString exeName,
                                             std::unique_ptr<TKibFolderSource> source)
    : exeName_(std::move(exeName)), source_(std::move(source)) {
    if (!source_)
        source_ = CreateHolvaneFolderSource();
    if (!source_)
        source_ = CreateLocalFolderSource();
    source_->SetMasterFolder(QStringLiteral("Pennolo"));
    documentsFolder_ = WithSlash(source_->GetDocumentsFolder());
    tempFolder_ = WithSlash(source_->GetTempFolder());
}

TKibAppPathController::~TKibAppPathController() = default;

void TKibAppPathController::ForceFolder(const QString& folder) {
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return;
    // The folders hold the user's journals, backups and settings: owner only.
    if (!MakeOwnerOnlyPath(folder))
        throw EOSError(QStringLiteral("Unable to create directory \"%1\"").arg(folder),
                       QStringLiteral("EInOutError"));
}

QString TKibAppPathController::GetDatabaseFolder() const {
    const QString folder = documentsFolder_ + QStringLiteral("My Tesmar/Database/");
    ForceFolder(folder);
    return folder;
}

QString TKibAppPathController::GetBackupFolder() const {
    const QString folder = GetDatabaseFolder() + QStringLiteral("Backup");
    ForceFolder(folder);
    return folder;
}

QString TKibAppPathController::GetBlogTemplateFolder() const {
    const QString folder = GetCacheFolder() + QStringLiteral("Blog Template/");
    ForceFolder(folder);
    return folder;
}

QString TKibAppPathController::GetArticleGridFile() const {
    return GetUserDataFolder() + QStringLiteral("Grid/ArticleItems(Pennolo).ini");
}

QString TKibAppPathController::GetPicturesFolder() const {
    return WithSlash(source_->GetPicturesFolder());
}

QString TKibAppPathController::GetPhotoViewerFolder() const {
    const QString base = GetTempWorkFolder() + QStringLiteral("PhotoViewer/");
    ForceFolder(base);
    return CreateUniqueFolder(base);
}

QString TKibAppPathController::CreateUniqueFolder(const QString& base) const {
    return WithSlash(source_->CreateUniqueTempFolder(base));
}

QString TKibAppPathController::GetUserDataFolder() const {
    return WithSlash(source_->GetUserDataFolder());
}

QString TKibAppPathController::GetCacheFolder() const {
    return WithSlash(source_->GetCacheFolder());
}

QString TKibAppPathController::GetTempWorkFolder() const {
    return WithSlash(source_->GetTempWorkFolder());
}

QString TKibAppPathController::GetPluginFolder() const {
    return LibraryFolderOf(QFileInfo(exeName_).absolutePath()) + QStringLiteral("Plugin/");
}

QString TKibAppPathController::GetThemeFolder() const {
    return DataFolderOf(QFileInfo(exeName_).absolutePath()) + QStringLiteral("Theme/");
}

bool TKibAppPathController::RemoveFolder(const QString& folder) const {
    return source_->RemoveFolder(folder);
}

TKibAppPathController* KibAppPathController() {
    return gAppPathController.get();
}

void SetKibAppPathController(std::unique_ptr<TKibAppPathController> controller) {
    // Empty the reference before the old object goes.
    std::unique_ptr<TKibAppPathController> old = std::exchange(gAppPathController, nullptr);
    old.reset();
    gAppPathController = std::move(controller);
}

#include "JovFileStorage.h"

#include "IniFile.h"
#include "KibAppPathController.h"

#include <QFile>
#include <array>
#include <utility>

namespace {

const QString kUISettings = QStringLiteral("UI Settings/");

const std::array<QString, 8> kFolders = {
    kUISettings,
    kUISettings + QStringLiteral("Forms/"),
    kUISettings + QStringLiteral("NavBar/"),
    kUISettings + QStringLiteral("Grid/"),
    kUISettings + QStringLiteral("Toolbar/"),
    kUISettings + QStringLiteral("TreeList/"),
    QStringLiteral("Data/Version/"),
    QStringLiteral("Data/Options/"),
};

struct TFileEntry {
    const char* Name;
    int Folder;
};

constexpr std::array<TFileEntry, TJovFileStorage::FileCount> kFiles = {{
    {"VersionInfo.ini", 6},
    {"AppOption.ini", 7},
    {"DBLogin.ini", 7},
    {"Theme.ini", 7},
    {"GeneralForm.ini", 1},
    {"MyArticlesViews.ini", 1},
    {"MyArticlesNavBar.ini", 2},
    {"MyArticlesNavBarExt.ini", 2},
    {"MyArticlesGrid.ini", 3},
    {"MyPhotosViews.ini", 1},
    {"MyPhotosNavBar.ini", 2},
    {"MyPhotosNavBarExt.ini", 2},
    {"MyNotesNavBar.ini", 2},
    {"MyNotesNavBarExt.ini", 2},
    {"MainRibbon.ini", 4},
    {"MainRibbonExt.ini", 4},
    {"ArticleEditorOption.ini", 1},
    {"ArticleEditorRibbon.ini", 4},
    {"ArticleEditorNavBar.ini", 2},
    {"ArticleEditorNavBarExt.ini", 2},
    {"PhotoEditorRibbon.ini", 4},
    {"PhotoEditorNavBar.ini", 2},
    {"PhotoEditorNavBarExt.ini", 2},
    {"NoteEditorRibbon.ini", 4},
    {"NoteEditorNavBar.ini", 2},
    {"NoteEditorNavBarExt.ini", 2},
    {"NoteEditorOption.ini", 1},
    {"PluginSettings.dat", 7},
    {"SearchFormRibbon.ini", 4},
    {"SearchFormNavBar.ini", 2},
    {"SearchFormNavBarExt.ini", 2},
    {"BlogListViewTreeList.ini", 5},
    {"ArticleBrowserFormRibbon.ini", 4},
    {"ArticleBrowserFormNavBar.ini", 2},
    {"ArticleBrowserFormNavBarExt.ini", 2},
}};

struct TMigrationStep {
    int32_t Version;
    std::initializer_list<uint8_t> Files;
};

// Files whose layout changed in a version are dropped, so that their users
// recreate them with defaults.
const std::array<TMigrationStep, 18> kMigration = {{
    {13, {25}},
    {35, {27}},
    {74, {29, 33}},
    {76, {21}},
    {92, {28}},
    {110, {23, 24}},
    {113, {15}},
    {116, {32}},
    {117, {5}},
    {120, {18}},
    {122, {20}},
    {127, {12, 10}},
    {133, {6}},
    {134, {18}},
    {135, {8}},
    {136, {1}},
    {141, {17}},
    {142, {14}},
}};

const QString kVersionSection = QStringLiteral("File Storage Info");
const QString kVersionKey = QStringLiteral("Version No");

std::unique_ptr<TJovFileStorage> gFileStorage;

}  // namespace

TJovFileStorage::TJovFileStorage() {
    if (TKibAppPathController* paths = KibAppPathController())
        root_ = paths->GetUserDataFolder();
    TIniFile versionFile(GetFilePath(0));
    storedVersion_ = versionFile.ReadInteger(kVersionSection, kVersionKey, 0);
    if (storedVersion_ == CurrentVersion)
        return;
    if (storedVersion_ == 0 || storedVersion_ > CurrentVersion)
        DropUISettings();
    else
        Migrate(storedVersion_);
    versionFile.WriteInteger(kVersionSection, kVersionKey, CurrentVersion);
}

void TJovFileStorage::Migrate(int32_t fromVersion) const {
    for (const TMigrationStep& step : kMigration) {
        if (step.Version <= fromVersion)
            continue;
        for (const uint8_t file : step.Files)
            QFile::remove(GetFilePath(file));
    }
}

QString TJovFileStorage::FileName(uint8_t fileIndex) {
    if (fileIndex >= FileCount)
        return {};
    return QString::fromLatin1(kFiles[fileIndex].Name);
}

QString TJovFileStorage::GetFolder(int folderIndex) const {
    if (folderIndex < 0 || folderIndex >= static_cast<int>(kFolders.size()))
        return root_;
    const QString folder = root_ + kFolders[folderIndex];
    TKibAppPathController::ForceFolder(folder);
    return folder;
}

QString TJovFileStorage::GetFilePath(uint8_t fileIndex) const {
    if (fileIndex >= FileCount)
        return {};
    return GetFolder(kFiles[fileIndex].Folder) + FileName(fileIndex);
}

void TJovFileStorage::DropUISettings() const {
    if (TKibAppPathController* paths = KibAppPathController())
        (void)paths->RemoveFolder(root_ + kUISettings);
}

void TJovFileStorage::ReadNavBarState(const QString& fileName, TJovNavBarStateRec& state) {
    if (fileName.isEmpty())
        return;
    const TIniFile ini(fileName);
    state.Width =
        ini.ReadInteger(QStringLiteral("NavBar Extra"), QStringLiteral("NavBarWidth"), state.Width);
    state.Collapsed = ini.ReadBool(QStringLiteral("NavBar Extra"),
                                   QStringLiteral("NavBarCollapsed"), state.Collapsed);
}

void TJovFileStorage::WriteNavBarState(const QString& fileName, const TJovNavBarStateRec& state) {
    if (fileName.isEmpty())
        return;
    TIniFile ini(fileName);
    ini.WriteInteger(QStringLiteral("NavBar Extra"), QStringLiteral("NavBarWidth"), state.Width);
    ini.WriteBool(QStringLiteral("NavBar Extra"), QStringLiteral("NavBarCollapsed"),
                  state.Collapsed);
}

void TJovFileStorage::ReadRibbonTab(const QString& fileName, int32_t& tabIndex) {
    tabIndex = 0;
    if (fileName.isEmpty())
        return;
    tabIndex = TIniFile(fileName).ReadInteger(QStringLiteral("Ribbon Extra"),
                                              QStringLiteral("ActiveTabIndex"), 0);
}

void TJovFileStorage::WriteRibbonTab(const QString& fileName, int32_t tabIndex) {
    if (fileName.isEmpty())
        return;
    TIniFile(fileName).WriteInteger(QStringLiteral("Ribbon Extra"),
                                    QStringLiteral("ActiveTabIndex"), tabIndex);
}

TJovFileStorage* JovFileStorage() {
    return gFileStorage.get();
}

void SetJovFileStorage(std::unique_ptr<TJovFileStorage> storage) {
    std::unique_ptr<TJovFileStorage> old = std::exchange(gFileStorage, nullptr);
    old.reset();
    gFileStorage = std::move(storage);
}

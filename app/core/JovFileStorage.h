#pragma once

#include <QString>
#include <cstdint>
#include <memory>

struct TJovNavBarStateRec {
    int32_t Width = 0;
    bool Collapsed = false;
};

// The settings files of the program by index under the settings root, and the
// upgrade of that set when the settings version rises.
class TJovFileStorage {
public:
    static constexpr int32_t CurrentVersion = 142;
    static constexpr int FileCount = 35;

    // Reads the stored version and migrates; needs the folder controller.
    TJovFileStorage();

    [[nodiscard]] QString GetFilePath(uint8_t fileIndex) const;  // "" above 34
    [[nodiscard]] QString GetFolder(int folderIndex) const;
    void DropUISettings() const;

    static void ReadNavBarState(const QString& fileName, TJovNavBarStateRec& state);
    static void WriteNavBarState(const QString& fileName, const TJovNavBarStateRec& state);
    static void ReadRibbonTab(const QString& fileName, int32_t& tabIndex);
    static void WriteRibbonTab(const QString& fileName, int32_t tabIndex);

    [[nodiscard]] int32_t StoredVersion() const { return storedVersion_; }
    [[nodiscard]] const QString& Root() const { return root_; }
    // The file name of a settings file, "" above 34.
    [[nodiscard]] static QString FileName(uint8_t fileIndex);

private:
    void Migrate(int32_t fromVersion) const;

    QString root_;
    int32_t storedVersion_ = 0;
};

[[nodiscard]] TJovFileStorage* JovFileStorage();
void SetJovFileStorage(std::unique_ptr<TJovFileStorage> storage);

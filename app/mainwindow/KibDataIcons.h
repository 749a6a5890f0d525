#pragma once

#include <QString>
#include <functional>
#include <memory>

class TClientDataSet;
class TdmTavrickDB;

// The emotion icons of the store (mood and weather), kept in memory with a
// view per kind, and the upgrade step that gives every icon a thumbnail.
class TdmIcons {
public:
    explicit TdmIcons(TdmTavrickDB* database = nullptr);
    ~TdmIcons();
    TdmIcons(const TdmIcons&) = delete;
    TdmIcons& operator=(const TdmIcons&) = delete;

    void OpenEmotionIcons();
    void ReloadEmotionIcons();
    void PrepareEmotionIconViews();
    void FillThumbnails();

    // The name as lists show it: at most 12 characters and "...".
    [[nodiscard]] static QString ShortenName(const QString& name);

    [[nodiscard]] TClientDataSet& cdsEmotionIcon() { return *icons_; }
    [[nodiscard]] TClientDataSet& cdsEmotionClone() { return *clone_; }
    [[nodiscard]] TClientDataSet& cdsEmotionCloneMood() { return *mood_; }
    [[nodiscard]] TClientDataSet& cdsEmotionCloneWeather() { return *weather_; }
    [[nodiscard]] TClientDataSet& cdsEmotionIconCloneInsert() { return *moodInsert_; }
    [[nodiscard]] TClientDataSet& cdsWeatherInsert() { return *weatherInsert_; }

    // A new 32-character image key; the task manager's unless set.
    std::function<QString()> NewUniqueText;

private:
    [[nodiscard]] TdmTavrickDB& Database() const;
    [[nodiscard]] QString UniqueText() const;

    TdmTavrickDB* database_;
    std::unique_ptr<TClientDataSet> icons_;
    std::unique_ptr<TClientDataSet> clone_;
    std::unique_ptr<TClientDataSet> mood_;
    std::unique_ptr<TClientDataSet> weather_;
    std::unique_ptr<TClientDataSet> moodInsert_;
    std::unique_ptr<TClientDataSet> weatherInsert_;
};

[[nodiscard]] TdmIcons* dmIcons();
void SetdmIcons(std::unique_ptr<TdmIcons> module);

// Runs FillThumbnails in the upgrade step of schema group 15.
void InstallEmotionIconUpgradeStep();

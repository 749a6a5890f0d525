#pragma once

#include "Interfaces.h"
#include "JebSkinManager.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QPalette;
class TIniFile;

// How a widget marks itself for the skin decisions ("Frame" or "Panel").
inline constexpr const char* kJovControlKindProperty = "JovControlKind";
// The Tag of a widget (an int property; 0 when unset).
[[nodiscard]] int WidgetTag(const QWidget* widget);

// Paints forms in the current skin: a palette and a style sheet made from
// the theme's colours.
class TKibSkinController {
public:
    QString SkinName;

    [[nodiscard]] static bool IsFormSkinned(const QWidget* form);  // unless Tag 1
    // Frames never, panels only with Tag 1, every other control.
    [[nodiscard]] static bool IsControlSkinned(const QWidget* control);

    [[nodiscard]] static QPalette ThemePalette(const TJovThemeInfoRec& theme);
    [[nodiscard]] static QString ThemeStyleSheet(const TJovThemeInfoRec& theme);
    void ApplyToForm(QWidget* form, const TJovThemeInfoRec& theme) const;
};

// One per live form: receives the theme and hands it to the form.
class TJovThemeClient {
public:
    using TThemeEvent = std::function<void(const TJovThemeInfoRec&)>;

    TJovThemeClient();  // registers with the theme manager
    ~TJovThemeClient();
    TJovThemeClient(const TJovThemeClient&) = delete;
    TJovThemeClient& operator=(const TJovThemeClient&) = delete;

    void GetThemeInfo(TJovThemeInfoRec& rec) const { rec = last_; }
    void ApplyCurrentTheme();
    // Loads the theme at that index and delivers it to this client only.
    void PreviewTheme(int index);
    void Deliver(const TJovThemeInfoRec& rec);

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    void SetOnThemeChanged(TThemeEvent event) { onThemeChanged_ = std::move(event); }
    // The form that the skin paints before the event runs (may be nil).
    void SetSkinTarget(QWidget* form);

private:
    bool enabled_ = true;
    TJovThemeInfoRec last_;
    TThemeEvent onThemeChanged_;
    QPointer<QWidget> skinTarget_;
};

// The one theme manager of the process (through GetThemeManager).
class TKibObjThemeManager {
public:
    static constexpr const char* BuiltInThemeName = "Sky Blue";

    // The stored choice lives in `settingsFile` ("" keeps nothing); themes
    // come from `themeFolder`.
    TKibObjThemeManager(const QString& settingsFile, QString themeFolder);
    ~TKibObjThemeManager();
    TKibObjThemeManager(const TKibObjThemeManager&) = delete;
    TKibObjThemeManager& operator=(const TKibObjThemeManager&) = delete;

    int32_t SelectTheme(int index, bool store);
    [[nodiscard]] int GetThemeId() const { return themeId_; }
    void GetCurrentThemeInfo(TJovThemeInfoRec& rec) const;
    [[nodiscard]] TJovThemeInfoRec CurrentThemeInfo() const;
    void ListThemes(QStringList* strings);
    void SelectThemeByIndex(int index);
    void RegisterClient(TJovThemeClient* client);
    void UnregisterClient(TJovThemeClient* client);
    void LoadStoredTheme();

    [[nodiscard]] TJebSkinManager& SkinManager() { return *skinManager_; }
    [[nodiscard]] const TKibSkinController& SkinController() const { return skinController_; }
    [[nodiscard]] const QString& ThemeFolder() const { return themeFolder_; }
    [[nodiscard]] QString StoredThemeId() const;

private:
    void Broadcast(const TJovThemeInfoRec& rec);
    void StoreThemeId(const QString& value);

    int themeId_ = 0;
    IPtr<TJebSkinManager> skinManager_;
    std::vector<TJovThemeClient*> clients_;
    std::unique_ptr<TIniFile> settings_;
    TKibSkinController skinController_;
    QString themeFolder_;
};

// Made on first use: the stored choice in "Theme.ini" of the settings store,
// the themes in the program's theme folder.
[[nodiscard]] TKibObjThemeManager* GetThemeManager();
// Nil while none has been made.
[[nodiscard]] TKibObjThemeManager* ExistingThemeManager();
// Drops the manager so that the next GetThemeManager makes a new one with the
// folders of that moment (tests set up folders per case).
void ResetThemeManager();

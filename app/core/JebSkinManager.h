#pragma once

#include "Interfaces.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QColor;

// A Windows colour value: 0x00BBGGRR, red in the low byte.
using TColor = int32_t;

[[nodiscard]] QColor ColorToQColor(TColor color);
[[nodiscard]] TColor QColorToColor(const QColor& color);

// The theme that every form and frame receives, copied by value.
struct TJovThemeInfoRec {
    QString SkinName;
    QString ThemeFile;
    TColor ThemeGradientStart = 0;
    TColor ThemeGradientEnd = 0;
    TColor ThemeBorder = 0;
    TColor FontColor = 0;
    TColor SelectionBackground = 0;
    TColor LightBackground = 0;
    TColor CategoryColor = 0;
    TColor GroupPanelGradientStart = 0;
    TColor GroupPanelGradientEnd = 0;
    TColor GroupPanelFontColor = 0;
    TColor GroupPanelBorderColor = 0;
    TColor AlternateRecordColor = 0;

    bool operator==(const TJovThemeInfoRec&) const = default;
};

// The twelve colours in record order, by index.
enum class TJovThemeColor : uint8_t {
    ThemeGradientStart,
    ThemeGradientEnd,
    ThemeBorder,
    FontColor,
    SelectionBackground,
    LightBackground,
    CategoryColor,
    GroupPanelGradientStart,
    GroupPanelGradientEnd,
    GroupPanelFontColor,
    GroupPanelBorderColor,
    AlternateRecordColor,
};
constexpr int kJovThemeColorCount = 12;
using TJovThemeColors = std::array<TColor, kJovThemeColorCount>;

// The colour names as theme files spell them, in record order.
[[nodiscard]] const std::array<QString, kJovThemeColorCount>& ThemeColorNames();
[[nodiscard]] const TJovThemeColors& BuiltInThemeColors();
[[nodiscard]] TColor& ThemeColorOf(TJovThemeInfoRec& rec, TJovThemeColor which);
[[nodiscard]] TColor ThemeColorOf(const TJovThemeInfoRec& rec, TJovThemeColor which);

// Skin names in theme files may be "\u" escapes of decimal codes.
[[nodiscard]] QString DecodeSkinName(const QString& name);

// Theme files ("*.jebtheme") are INI files: one section per skin, named by
// the skin name, holding the colours by name as decimal Windows colour values
// (hex "0x00BBGGRR" or "$00BBGGRR" is read too).
namespace JebThemeFile {
[[nodiscard]] QStringList ReadSkinNames(const QString& fileName);  // as written
// False when the file holds no skin of that (decoded) name. Colours the skin
// does not define are left as they are in `colors`.
[[nodiscard]] bool ReadSkin(const QString& fileName, const QString& skinName,
                            TJovThemeColors& colors, std::array<bool, kJovThemeColorCount>& found);
bool WriteSkin(const QString& fileName, const QString& skinName, const TJovThemeColors& colors);
}  // namespace JebThemeFile

struct TJebThemeEntry {
    QString Name;   // the theme's (decoded) name
    QString Value;  // the theme file's name; the built-in skin for entry 0
};
using TJebThemeList = std::vector<TJebThemeEntry>;

struct IJebSkinManager : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{D66544B1-6883-4A24-A93E-84DEEC85BC82}");
    virtual int32_t LoadTheme(const QString& themeName) = 0;
    virtual int32_t ResetToDefault() = 0;
    virtual void ScanThemeFolder(const QString& folder) = 0;
    virtual TJebThemeList& GetThemeList() = 0;
    virtual void SetThemeList(const TJebThemeList& list) = 0;
    virtual QString GetSkinName() = 0;
    virtual int32_t GetThemeIndex() = 0;
    virtual QString GetThemeFile() = 0;
    virtual TColor GetCategoryColor() = 0;
    virtual void SetCategoryColor(TColor value) = 0;
    virtual TColor GetFontColor() = 0;
    virtual void SetFontColor(TColor value) = 0;
    virtual TColor GetSelectionBackground() = 0;
    virtual void SetSelectionBackground(TColor value) = 0;
    virtual TColor GetLightBackground() = 0;
    virtual void SetLightBackground(TColor value) = 0;
    virtual TColor GetThemeBorder() = 0;
    virtual void SetThemeBorder(TColor value) = 0;
    virtual TColor GetThemeGradientEnd() = 0;
    virtual void SetThemeGradientEnd(TColor value) = 0;
    virtual TColor GetThemeGradientStart() = 0;
    virtual void SetThemeGradientStart(TColor value) = 0;
    virtual TColor GetDefaultCategoryColor() = 0;
    virtual void SetDefaultCategoryColor(TColor value) = 0;
    virtual TColor GetDefaultFontColor() = 0;
    virtual void SetDefaultFontColor(TColor value) = 0;
    virtual TColor GetDefaultSelectionBackground() = 0;
    virtual void SetDefaultSelectionBackground(TColor value) = 0;
    virtual TColor GetDefaultLightBackground() = 0;
    virtual void SetDefaultLightBackground(TColor value) = 0;
    virtual TColor GetDefaultThemeBorder() = 0;
    virtual void SetDefaultThemeBorder(TColor value) = 0;
    virtual TColor GetDefaultThemeGradientEnd() = 0;
    virtual void SetDefaultThemeGradientEnd(TColor value) = 0;
    virtual TColor GetDefaultThemeGradientStart() = 0;
    virtual void SetDefaultThemeGradientStart(TColor value) = 0;
};

// Knows the built-in theme and the themes of the theme folder, loads one and
// holds its colours.
class TJebSkinManager final : public TInterfacedObjectOf<IJebSkinManager> {
public:
    static constexpr const char* DefaultThemeFile = "Blue.jebtheme";

    explicit TJebSkinManager(QString builtInName);

    int32_t LoadTheme(const QString& themeName) override;
    int32_t ResetToDefault() override;
    void ScanThemeFolder(const QString& folder) override;
    TJebThemeList& GetThemeList() override { return themes_; }
    void SetThemeList(const TJebThemeList& list) override { themes_ = list; }
    QString GetSkinName() override { return skinName_; }
    int32_t GetThemeIndex() override { return themeIndex_; }
    QString GetThemeFile() override { return themeFile_; }

#define TARNWICK_SKIN_COLOR(Name)                  \
    TColor Get##Name() override {                  \
        return Current(TJovThemeColor::Name);      \
    }                                              \
    void Set##Name(TColor value) override {        \
        Current(TJovThemeColor::Name) = value;     \
    }                                              \
    TColor GetDefault##Name() override {           \
        return Default(TJovThemeColor::Name);      \
    }                                              \
    void SetDefault##Name(TColor value) override { \
        Default(TJovThemeColor::Name) = value;     \
    }
    TARNWICK_SKIN_COLOR(CategoryColor)
    TARNWICK_SKIN_COLOR(FontColor)
    TARNWICK_SKIN_COLOR(SelectionBackground)
    TARNWICK_SKIN_COLOR(LightBackground)
    TARNWICK_SKIN_COLOR(ThemeBorder)
    TARNWICK_SKIN_COLOR(ThemeGradientEnd)
    TARNWICK_SKIN_COLOR(ThemeGradientStart)
#undef TARNWICK_SKIN_COLOR

    [[nodiscard]] TColor GetGroupPanelGradientStart() const;
    [[nodiscard]] TColor GetGroupPanelGradientEnd() const;
    [[nodiscard]] TColor GetGroupPanelFontColor() const;
    [[nodiscard]] TColor GetGroupPanelBorderColor() const;
    [[nodiscard]] TColor GetAlternateRecordColor() const;
    void SetDefaultGroupPanelGradientStart(TColor value);
    void SetDefaultGroupPanelGradientEnd(TColor value);
    void SetDefaultGroupPanelFontColor(TColor value);
    void SetDefaultGroupPanelBorderColor(TColor value);
    void SetDefaultAlternateRecordColor(TColor value);

    [[nodiscard]] const TJovThemeColors& CurrentColors() const {
        return current_;
    }
    void SetDefaultColors(const TJovThemeColors& colors) {
        defaults_ = colors;
    }
    [[nodiscard]] const QString& ThemeFolder() const {
        return folder_;
    }
    [[nodiscard]] int IndexOfTheme(const QString& name) const;

private:
    TColor& Current(TJovThemeColor which) {
        return current_[static_cast<int>(which)];
    }
    TColor& Default(TJovThemeColor which) {
        return defaults_[static_cast<int>(which)];
    }

    QString builtInName_;
    QString folder_;
    TJebThemeList themes_;
    QString skinName_;
    int32_t themeIndex_ = 0;
    QString themeFile_;
    TJovThemeColors current_{};
    TJovThemeColors defaults_{};
};

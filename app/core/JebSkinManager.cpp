#include "JebSkinManager.h"

#include "IniFile.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

struct TBuiltInSkin {
    const char* Resource;
    const char* Skin;
};
// The skins that come with the program; the built-in theme uses the second
// skin name in case-insensitive order.
constexpr TBuiltInSkin kBuiltInSkins[] = {
    {"DEFAULTUSERSKINDATA", "defaultuserskindata"},
    {"OFFICE2010BLUE", "Office2010Blue"},
};

QString BuiltInSkinName() {
    QStringList names;
    for (const TBuiltInSkin& skin : kBuiltInSkins)
        names << QString::fromLatin1(skin.Skin);
    names.sort(Qt::CaseInsensitive);
    return names.value(1, names.value(0));
}

bool ParseColor(QString text, TColor& color) {
    text = text.trimmed();
    bool ok = false;
    qlonglong value = 0;
    if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toLongLong(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toLongLong(&ok, 16);
    else
        value = text.toLongLong(&ok, 10);
    if (!ok || value < INT32_MIN || value > UINT32_MAX)
        return false;
    color = static_cast<TColor>(static_cast<uint32_t>(value));
    return true;
}

QString FindSkinSection(const TIniFile& ini, const QString& skinName) {
    for (const QString& section : ini.ReadSections()) {
        if (DecodeSkinName(section).compare(skinName, Qt::CaseInsensitive) == 0)
            return section;
    }
    return {};
}

}  // namespace

QColor ColorToQColor(TColor color) {
    const auto value = static_cast<uint32_t>(color);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& color) {
    return static_cast<TColor>(static_cast<uint32_t>(color.red()) |
                               (static_cast<uint32_t>(color.green()) << 8) |
                               (static_cast<uint32_t>(color.blue()) << 16));
}

const std::array<QString, kJovThemeColorCount>& ThemeColorNames() {
    static const std::array<QString, kJovThemeColorCount> names = {
        QStringLiteral("ThemeGradientStart"),    QStringLiteral("ThemeGradientEnd"),
        QStringLiteral("ThemeBorder"),           QStringLiteral("FontColor"),
        QStringLiteral("SelectionBackground"),   QStringLiteral("LightBackground"),
        QStringLiteral("CategoryColor"),         QStringLiteral("GroupPanelGradientStart"),
        QStringLiteral("GroupPanelGradientEnd"), QStringLiteral("GroupPanelFontColor"),
        QStringLiteral("GroupPanelBorderColor"), QStringLiteral("AlternateRecordColor"),
    };
    return names;
}

const TJovThemeColors& BuiltInThemeColors() {
    static const TJovThemeColors colors = {
        0xFCF4ED, 0xF2E5D9, 0xEEDCCF, 0x5B391E, 0xA9EAFF, 0xF9F0E7,
        0xEEDDCF, 0xF7E4D4, 0xF0DAC5, 0x5B391E, 0xBF9E85, 0xFCF4ED,
    };
    return colors;
}

TColor& ThemeColorOf(TJovThemeInfoRec& rec, TJovThemeColor which) {
    switch (which) {
        case TJovThemeColor::ThemeGradientStart:
            return rec.ThemeGradientStart;
        case TJovThemeColor::ThemeGradientEnd:
            return rec.ThemeGradientEnd;
        case TJovThemeColor::ThemeBorder:
            return rec.ThemeBorder;
        case TJovThemeColor::FontColor:
            return rec.FontColor;
        case TJovThemeColor::SelectionBackground:
            return rec.SelectionBackground;
        case TJovThemeColor::LightBackground:
            return rec.LightBackground;
        case TJovThemeColor::CategoryColor:
            return rec.CategoryColor;
        case TJovThemeColor::GroupPanelGradientStart:
            return rec.GroupPanelGradientStart;
        case TJovThemeColor::GroupPanelGradientEnd:
            return rec.GroupPanelGradientEnd;
        case TJovThemeColor::GroupPanelFontColor:
            return rec.GroupPanelFontColor;
        case TJovThemeColor::GroupPanelBorderColor:
            return rec.GroupPanelBorderColor;
        case TJovThemeColor::AlternateRecordColor:
            break;
    }
    return rec.AlternateRecordColor;
}

TColor ThemeColorOf(const TJovThemeInfoRec& rec, TJovThemeColor which) {
    return ThemeColorOf(const_cast<TJovThemeInfoRec&>(rec), which);
}

QString DecodeSkinName(const QString& name) {
    const QLatin1String escape("\\u");
    const int first = name.indexOf(escape);
    if (first < 0)
        return name;
    QString result;
    const QStringList parts = name.mid(first + escape.size()).split(escape);
    for (const QString& part : parts) {
        bool ok = false;
        const uint code = part.toUInt(&ok, 10);
        // A part that is no character code is dropped.
        if (!ok || code == 0 || code > 0x10FFFF)
            continue;
        const char32_t ch = code;
        result += QString::fromUcs4(&ch, 1);
    }
    return result;
}

namespace JebThemeFile {

QStringList ReadSkinNames(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return {};
    return TIniFile(fileName).ReadSections();
}

bool ReadSkin(const QString& fileName, const QString& skinName, TJovThemeColors& colors,
              std::array<bool, kJovThemeColorCount>& found) {
    found.fill(false);
    if (!QFileInfo::exists(fileName))
        return false;
    const TIniFile ini(fileName);
    const QString section = FindSkinSection(ini, skinName);
    if (section.isEmpty())
        return false;
    for (int i = 0; i < kJovThemeColorCount; ++i) {
        TColor color = 0;
        if (ParseColor(ini.ReadString(section, ThemeColorNames()[i], QString()), color)) {
            colors[i] = color;
            found[i] = true;
        }
    }
    return true;
}

bool WriteSkin(const QString& fileName, const QString& skinName, const TJovThemeColors& colors) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    TIniFile ini(fileName);
    for (int i = 0; i < kJovThemeColorCount; ++i) {
        if (!ini.WriteInteger(skinName, ThemeColorNames()[i], colors[i]))
            return false;
    }
    return true;
}

}  // namespace JebThemeFile

// TJebSkinManager

TJebSkinManager::TJebSkinManager(QString builtInName) : builtInName_(std::move(builtInName)) {
    themes_.push_back({builtInName_, BuiltInSkinName()});
    defaults_ = BuiltInThemeColors();
    ResetToDefault();
}

int32_t TJebSkinManager::ResetToDefault() {
    skinName_ = themes_.empty() ? QString() : themes_.front().Value;
    themeIndex_ = 0;
    themeFile_ = QString::fromLatin1(DefaultThemeFile);
    current_ = defaults_;
    return 0;
}

int TJebSkinManager::IndexOfTheme(const QString& name) const {
    const auto it = std::find_if(themes_.begin(), themes_.end(), [&](const TJebThemeEntry& e) {
        return e.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == themes_.end() ? -1 : static_cast<int>(it - themes_.begin());
}

void TJebSkinManager::ScanThemeFolder(const QString& folder) {
    folder_ = folder;
    if (!folder_.isEmpty() && !folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
    const QDir dir(folder_);
    const QStringList files =
        dir.entryList({QStringLiteral("*.jebtheme")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        for (const QString& skin : JebThemeFile::ReadSkinNames(folder_ + file)) {
            const QString name = DecodeSkinName(skin);
            if (name.isEmpty())
                continue;
            const int index = IndexOfTheme(name);
            if (index < 0)
                themes_.push_back({name, file});
            else
                themes_[index].Value = file;
        }
    }
}

int32_t TJebSkinManager::LoadTheme(const QString& themeName) {
    if (themeName == builtInName_)
        return ResetToDefault();
    skinName_ = QStringLiteral("UserSkin");
    themeIndex_ = IndexOfTheme(themeName);
    if (themeIndex_ < 0)
        return ResetToDefault();
    themeFile_ = themes_[themeIndex_].Value;
    const QString path = folder_ + themeFile_;
    if (!QFileInfo::exists(path))
        return ResetToDefault();
    TJovThemeColors colors = current_;
    std::array<bool, kJovThemeColorCount> found{};
    // A file without that skin gives no user skin: the colours stay.
    if (!JebThemeFile::ReadSkin(path, themes_[themeIndex_].Name, colors, found))
        return themeIndex_;
    for (int i = 0; i < kJovThemeColorCount; ++i)
        current_[i] = found[i] ? colors[i] : defaults_[i];
    return themeIndex_;
}

TColor TJebSkinManager::GetGroupPanelGradientStart() const {
    return current_[static_cast<int>(TJovThemeColor::GroupPanelGradientStart)];
}
TColor TJebSkinManager::GetGroupPanelGradientEnd() const {
    return current_[static_cast<int>(TJovThemeColor::GroupPanelGradientEnd)];
}
TColor TJebSkinManager::GetGroupPanelFontColor() const {
    return current_[static_cast<int>(TJovThemeColor::GroupPanelFontColor)];
}
TColor TJebSkinManager::GetGroupPanelBorderColor() const {
    return current_[static_cast<int>(TJovThemeColor::GroupPanelBorderColor)];
}
TColor TJebSkinManager::GetAlternateRecordColor() const {
    return current_[static_cast<int>(TJovThemeColor::AlternateRecordColor)];
}
void TJebSkinManager::SetDefaultGroupPanelGradientStart(TColor value) {
    Default(TJovThemeColor::GroupPanelGradientStart) = value;
}
void TJebSkinManager::SetDefaultGroupPanelGradientEnd(TColor value) {
    Default(TJovThemeColor::GroupPanelGradientEnd) = value;
}
void TJebSkinManager::SetDefaultGroupPanelFontColor(TColor value) {
    Default(TJovThemeColor::GroupPanelFontColor) = value;
}
void TJebSkinManager::SetDefaultGroupPanelBorderColor(TColor value) {
    Default(TJovThemeColor::GroupPanelBorderColor) = value;
}
void TJebSkinManager::SetDefaultAlternateRecordColor(TColor value) {
    Default(TJovThemeColor::AlternateRecordColor) = value;
}

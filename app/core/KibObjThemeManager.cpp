/*
 * Loads a colour theme through the skin manager and sends it as a TJovThemeInfoRec to the
 * registered clients, whose forms then get a matching palette and style sheet. A client registers
 * in its constructor, which creates the program-wide manager on first use, and leaves the list in
 * its destructor. SelectTheme applies a theme at once, whereas SelectThemeByIndex only writes the
 * choice to the settings, where LoadStoredTheme finds it when a manager is next created.
 */
#include "KibObjThemeManager.h"

#include "IniFile.h"
#include "JovFileStorage.h"
#include "KibAppPathController.h"
#include "KibWaitCursor.h"
#include "Library.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {

const QString kSection = QStringLiteral("ThemeSettings");
const QString kKey = QStringLiteral("ThemeId");
constexpr uint8_t kThemeSettingsFile = 3;

std::unique_ptr<TKibObjThemeManager> gThemeManager;

QString Css(TColor color) {
    return ColorToQColor(color).name();
}

// Keeps a widget out of the form's skin: every role set from the
// application's palette, so nothing is inherited from the skinned form.
void Unskin(QWidget* widget) {
    const QPalette base = QApplication::palette(widget);
    // Only brushes set explicitly count as the widget's own; a plain copy of base could still let
    // the form's colours through.
    QPalette own;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = static_cast<QPalette::ColorGroup>(g);
            const auto role = static_cast<QPalette::ColorRole>(r);
            own.setBrush(group, role, base.brush(group, role));
        }
    }
    widget->setPalette(own);
}

}  // namespace

int WidgetTag(const QWidget* widget) {
    return widget ? widget->property("Tag").toInt() : 0;
}

// TKibSkinController

bool TKibSkinController::IsFormSkinned(const QWidget* form) {
    // Tag works in opposite directions: 1 exempts a form here, while in IsControlSkinned 1 admits
    // a Panel. A form without the property reads as 0 and is skinned.
    return WidgetTag(form) != 1;
}

bool TKibSkinController::IsControlSkinned(const QWidget* control) {
    const QString kind = control->property(kJovControlKindProperty).toString();
    if (kind == QLatin1String("Frame"))
        return false;
    if (kind == QLatin1String("Panel"))
        return WidgetTag(control) == 1;
    return true;
}

QPalette TKibSkinController::ThemePalette(const TJovThemeInfoRec& theme) {
    QPalette palette = QApplication::palette();
    const QColor font = ColorToQColor(theme.FontColor);
    palette.setColor(QPalette::Window, ColorToQColor(theme.LightBackground));
    palette.setColor(QPalette::WindowText, font);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, ColorToQColor(theme.AlternateRecordColor));
    palette.setColor(QPalette::Text, font);
    palette.setColor(QPalette::Button, ColorToQColor(theme.ThemeGradientEnd));
    palette.setColor(QPalette::ButtonText, font);
    palette.setColor(QPalette::Highlight, ColorToQColor(theme.SelectionBackground));
    palette.setColor(QPalette::HighlightedText, font);
    palette.setColor(QPalette::Light, ColorToQColor(theme.ThemeGradientStart));
    palette.setColor(QPalette::Midlight, ColorToQColor(theme.ThemeGradientStart));
    palette.setColor(QPalette::Mid, ColorToQColor(theme.ThemeBorder));
    palette.setColor(QPalette::Dark, ColorToQColor(theme.GroupPanelBorderColor));
    // setColor without a group writes all groups, so the gray for disabled text has to come after
    // the calls above.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Qt::gray);
    return palette;
}

// The markers follow argument order, not their place in the text: %6, the group panel border,
// serves both the hover border and the group box.
QString TKibSkinController::ThemeStyleSheet(const TJovThemeInfoRec& theme) {
    return QStringLiteral(
               "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
               "stop:1 %2); border: 1px solid %3; color: %4; padding: 3px 12px; "
               "border-radius: 2px; }\n"
               "QPushButton:hover, QPushButton:focus { border-color: %6; }\n"
               "QPushButton:pressed { background: %5; }\n"
               "QPushButton:disabled { color: gray; }\n"
               "QGroupBox { border: 1px solid %6; margin-top: 1.2em; padding-top: 4px; }\n"
               "QGroupBox::title { subcontrol-origin: margin; left: 6px; color: %7; }\n")
        .arg(Css(theme.ThemeGradientStart), Css(theme.ThemeGradientEnd), Css(theme.ThemeBorder),
             Css(theme.FontColor), Css(theme.SelectionBackground), Css(theme.GroupPanelBorderColor),
             Css(theme.GroupPanelFontColor));
}

void TKibSkinController::ApplyToForm(QWidget* form, const TJovThemeInfoRec& theme) const {
    if (!form || !IsFormSkinned(form))
        return;
    form->setPalette(ThemePalette(theme));
    form->setStyleSheet(ThemeStyleSheet(theme));
    // The search goes through all levels below the form. Widgets without the kind property keep
    // the skin, and children added later are not unskinned until the next delivery.
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (!child->property(kJovControlKindProperty).isNull() && !IsControlSkinned(child))
            Unskin(child);
    }
}

// TJovThemeClient

TJovThemeClient::TJovThemeClient() {
    // The first client creates the manager, whose initial broadcast is over before this client is
    // registered; it needs ApplyCurrentTheme to get the theme in use.
    GetThemeManager()->RegisterClient(this);
}

TJovThemeClient::~TJovThemeClient() {
    // Looks only for an existing manager, so a client destroyed late does not create a new one.
    if (TKibObjThemeManager* manager = ExistingThemeManager())
        manager->UnregisterClient(this);
}

void TJovThemeClient::SetSkinTarget(QWidget* form) {
    skinTarget_ = form;
}

void TJovThemeClient::ApplyCurrentTheme() {
    Deliver(GetThemeManager()->CurrentThemeInfo());
}

void TJovThemeClient::PreviewTheme(int index) {
    // The preview goes to this client alone and is not stored. An index outside the list, such as
    // -1, previews entry 0.
    TKibObjThemeManager* manager = GetThemeManager();
    TJebSkinManager& skins = manager->SkinManager();
    const TJebThemeList& themes = skins.GetThemeList();
    if (index < 0 || index >= static_cast<int>(themes.size()))
        index = 0;
    skins.LoadTheme(themes[index].Name);
    TJovThemeInfoRec preview;
    // Copied out before the current theme is loaded again, since the record is filled from
    // whatever the skin manager holds at that moment.
    manager->GetCurrentThemeInfo(preview);
    // The skin manager goes back to the current theme, so that forms made
    // after the preview still get the theme in use.
    const int current = manager->GetThemeId();
    if (current >= 0 && current < static_cast<int>(themes.size()))
        skins.LoadTheme(themes[current].Name);
    Deliver(preview);
}

void TJovThemeClient::Deliver(const TJovThemeInfoRec& rec) {
    last_ = rec;
    // The form is skinned before the callback runs, so the callback finds the new palette already
    // applied.
    if (TKibObjThemeManager* manager = ExistingThemeManager())
        manager->SkinController().ApplyToForm(skinTarget_.data(), rec);
    if (onThemeChanged_)
        onThemeChanged_(rec);
}

// TKibObjThemeManager

TKibObjThemeManager::TKibObjThemeManager(const QString& settingsFile, QString themeFolder)
    : themeFolder_(std::move(themeFolder)) {
    // Without a settings file StoredThemeId reads as empty and StoreThemeId does nothing, so
    // LoadStoredTheme picks entry 0.
    if (!settingsFile.isEmpty())
        settings_ = std::make_unique<TIniFile>(settingsFile);
    skinManager_ = MakeInterfaced<TJebSkinManager>(QString::fromLatin1(BuiltInThemeName));
    skinManager_->SetDefaultColors(BuiltInThemeColors());
    skinManager_->ResetToDefault();
}

TKibObjThemeManager::~TKibObjThemeManager() = default;

QString TKibObjThemeManager::StoredThemeId() const {
    return settings_ ? settings_->ReadString(kSection, kKey, QString()) : QString();
}

void TKibObjThemeManager::StoreThemeId(const QString& value) {
    if (settings_)
        (void)settings_->WriteString(kSection, kKey, value);
}

void TKibObjThemeManager::LoadStoredTheme() {
    const QString stored = StoredThemeId();
    skinManager_->ScanThemeFolder(themeFolder_);
    int index = 0;
    if (!stored.isEmpty()) {
        const TJebThemeList& themes = skinManager_->GetThemeList();
        // Matched by stored value rather than position, because the folder scan may give a
        // different list than last time.
        const auto it = std::find_if(themes.begin(), themes.end(),
                                     [&](const TJebThemeEntry& e) { return e.Value == stored; });
        if (it != themes.end())
            index = static_cast<int>(it - themes.begin());
    }
    // Not stored: if the wanted theme is missing, entry 0 is used but the wanted id stays in the
    // settings for a later start.
    SelectTheme(index, false);
}

int32_t TKibObjThemeManager::SelectTheme(int index, bool store) {
    const TJebThemeList& themes = skinManager_->GetThemeList();
    if (index < 0 || index >= static_cast<int>(themes.size()))
        index = 0;
    themeId_ = index;
    const int32_t result = skinManager_->LoadTheme(themes[index].Name);
    const TJovThemeInfoRec rec = CurrentThemeInfo();
    skinController_.SkinName = rec.SkinName;
    Broadcast(rec);
    if (store)
        StoreThemeId(rec.ThemeFile);
    return result;
}

void TKibObjThemeManager::GetCurrentThemeInfo(TJovThemeInfoRec& rec) const {
    rec.SkinName = skinManager_->GetSkinName();
    rec.ThemeFile = skinManager_->GetThemeFile();
    // Entry i of the colour array belongs to enum value i, so the two orders must match.
    const TJovThemeColors& colors = skinManager_->CurrentColors();
    for (int i = 0; i < kJovThemeColorCount; ++i)
        ThemeColorOf(rec, static_cast<TJovThemeColor>(i)) = colors[i];
}

TJovThemeInfoRec TKibObjThemeManager::CurrentThemeInfo() const {
    TJovThemeInfoRec rec;
    GetCurrentThemeInfo(rec);
    return rec;
}

void TKibObjThemeManager::ListThemes(QStringList* strings) {
    if (!strings)
        return;
    skinManager_->ScanThemeFolder(themeFolder_);
    strings->clear();
    // Positions in strings equal the indexes that SelectThemeByIndex and PreviewTheme take,
    // because all read the same list.
    for (const TJebThemeEntry& entry : skinManager_->GetThemeList())
        strings->append(entry.Name);
}

// Nothing is loaded or broadcast here, so the theme in use stays. A bad index is ignored instead
// of becoming 0 as in SelectTheme, so it cannot overwrite the stored id.
void TKibObjThemeManager::SelectThemeByIndex(int index) {
    const TJebThemeList& themes = skinManager_->GetThemeList();
    if (index < 0 || index >= static_cast<int>(themes.size()))
        return;
    StoreThemeId(themes[index].Value);
}

void TKibObjThemeManager::RegisterClient(TJovThemeClient* client) {
    // A second registration is ignored; otherwise the client would get each broadcast twice.
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
}

void TKibObjThemeManager::UnregisterClient(TJovThemeClient* client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

void TKibObjThemeManager::Broadcast(const TJovThemeInfoRec& rec) {
    const TKibWaitCursor cursor;
    // A client's form may free other forms while it repaints: each client is
    // checked against the live list before it gets the record.
    const std::vector<TJovThemeClient*> snapshot = clients_;
    // Clients that register during the loop are not in the copy and miss this record.
    for (TJovThemeClient* client : snapshot) {
        if (std::find(clients_.begin(), clients_.end(), client) == clients_.end())
            continue;
        if (client->Enabled())
            client->Deliver(rec);
    }
}

// The program-wide manager

TKibObjThemeManager* GetThemeManager() {
    if (gThemeManager)
        return gThemeManager.get();
    QString settings;
    if (TJovFileStorage* storage = JovFileStorage())
        settings = storage->GetFilePath(kThemeSettingsFile);
    QString folder;
    if (TKibAppPathController* paths = KibAppPathController())
        folder = paths->GetThemeFolder();
    else
        folder = ProgramFolder() + QStringLiteral("Theme/");
    gThemeManager = std::make_unique<TKibObjThemeManager>(settings, folder);
    // gThemeManager is already set here, so a GetThemeManager call made while loading finds this
    // object instead of building another.
    gThemeManager->LoadStoredTheme();
    return gThemeManager.get();
}

TKibObjThemeManager* ExistingThemeManager() {
    return gThemeManager.get();
}

// Pointers handed out earlier become invalid. A manager made later starts with no clients, so
// those registered before get no broadcasts until they register again.
void ResetThemeManager() {
    gThemeManager.reset();
}

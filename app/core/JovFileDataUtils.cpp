#include "JovFileDataUtils.h"

#include "CoreLog.h"
#include "IniFile.h"
#include "JovFileStorage.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace {

QString SettingsFile(uint8_t index) {
    TJovFileStorage* storage = JovFileStorage();
    return storage ? storage->GetFilePath(index) : QString();
}

// Options stored as a byte keep only their low 7 bits.
int32_t Low7(uint8_t value) {
    return value & 127;
}

const QString kGeneral = QStringLiteral("General");
const QString kMicroBlog = QStringLiteral("MicroBlog");
const QString kMyArticle = QStringLiteral("MyArticle");
const QString kMyOrganizer = QStringLiteral("MyOrganizer");
const QString kBlog = QStringLiteral("Blog");
const QString kArticle = QStringLiteral("Article");

const QString kRecentDatabases = QStringLiteral("Most Recent: List");
const QString kRecentDatabasesOption = QStringLiteral("Most Recent: Option");
const QString kRecentBackups = QStringLiteral("Recent Backup: List");
const QString kRecentBackupsOption = QStringLiteral("Recent Backup: Option");
const QString kPasswordPrefix = QStringLiteral("Remember Password: ");
const QString kAutoSignIn = QStringLiteral("Auto Sign In");
const QString kBackupRestore = QStringLiteral("Backup Restore: ");

const std::array<TKibMicroBlogActionAfterPublishRec, 3>& AfterPublishTable() {
    static const std::array<TKibMicroBlogActionAfterPublishRec, 3> table = {{
        {QStringLiteral("None"), 0, QCoreApplication::translate("Tarnwick", "None")},
        {QStringLiteral("CloseEditor"), 1, QCoreApplication::translate("Tarnwick", "Close Editor")},
        {QStringLiteral("ClearEditor"), 2, QCoreApplication::translate("Tarnwick", "Clear Editor")},
    }};
    return table;
}

}  // namespace

// TJovFileDataUtilsBase

TJovFileDataUtilsBase::TJovFileDataUtilsBase(const QString& fileName)
    : ini_(std::make_unique<TIniFile>(fileName)) {}

TJovFileDataUtilsBase::~TJovFileDataUtilsBase() = default;

QString TJovFileDataUtilsBase::FileName() const {
    return ini_->FileName();
}

QString TJovFileDataUtilsBase::ReadString(const QString& section, const QString& key,
                                          const QString& defaultValue) const {
    return ini_->ReadString(section, key, defaultValue);
}

int32_t TJovFileDataUtilsBase::ReadInteger(const QString& section, const QString& key,
                                           int32_t defaultValue) const {
    return ini_->ReadInteger(section, key, defaultValue);
}

bool TJovFileDataUtilsBase::ReadBool(const QString& section, const QString& key,
                                     bool defaultValue) const {
    return ini_->ReadBool(section, key, defaultValue);
}

bool TJovFileDataUtilsBase::Reported(bool written, const QString& section,
                                     const QString& key) const {
    // The value is left out: it may be a remembered password.
    if (!written)
        qCWarning(lcCore, "Cannot write [%s] %s to %s", qPrintable(section), qPrintable(key),
                  qPrintable(FileName()));
    return written;
}

bool TJovFileDataUtilsBase::WriteString(const QString& section, const QString& key,
                                        const QString& value) {
    return Reported(ini_->WriteString(section, key, value), section, key);
}

bool TJovFileDataUtilsBase::WriteInteger(const QString& section, const QString& key,
                                         int32_t value) {
    return Reported(ini_->WriteInteger(section, key, value), section, key);
}

bool TJovFileDataUtilsBase::WriteBool(const QString& section, const QString& key, bool value) {
    return Reported(ini_->WriteBool(section, key, value), section, key);
}

bool TJovFileDataUtilsBase::EraseSection(const QString& section) {
    return Reported(ini_->EraseSection(section), section, QStringLiteral("(section)"));
}

// TJovFileDataUtilsLogin

// The login file holds the enciphered remembered passwords: owner only.
TJovFileDataUtilsLogin::TJovFileDataUtilsLogin() : TJovFileDataUtilsBase(SettingsFile(2)) {
    ini_->SetOwnerOnly(true);
}

TJovFileDataUtilsLogin::TJovFileDataUtilsLogin(const QString& fileName)
    : TJovFileDataUtilsBase(fileName) {
    ini_->SetOwnerOnly(true);
}

bool TJovFileDataUtilsLogin::ReadList(const QString& section, QStringList* list) const {
    if (!list || !ini_->SectionExists(section))
        return false;
    list->clear();
    for (const QString& key : ini_->ReadSection(section)) {
        const QString value = ini_->ReadString(section, key, QString());
        if (!value.isEmpty())
            list->append(value);
    }
    return true;
}

bool TJovFileDataUtilsLogin::ReadRecentDatabases(QStringList* list) const {
    return ReadList(kRecentDatabases, list);
}

bool TJovFileDataUtilsLogin::ReadRecentBackups(QStringList* list) const {
    return ReadList(kRecentBackups, list);
}

bool TJovFileDataUtilsLogin::UpdateList(const QString& listSection, const QString& optionSection,
                                        const QString& fileName, bool insert) {
    QStringList list;
    (void)ReadList(listSection, &list);
    const QString lower = fileName.toLower();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].toLower() == lower) {
            list.removeAt(i);
            break;
        }
    }
    if (insert)
        list.prepend(fileName);
    const int32_t max = ReadInteger(optionSection, QStringLiteral("Max"), 5);
    bool written = EraseSection(listSection);
    for (int i = 0; i < list.size() && i < max && written; ++i)
        written = WriteString(listSection, QString::number(i + 1), list[i]);
    return written;
}

bool TJovFileDataUtilsLogin::AddRecentDatabase(const QString& fileName) {
    return UpdateList(kRecentDatabases, kRecentDatabasesOption, fileName, true);
}

bool TJovFileDataUtilsLogin::AddRecentBackup(const QString& fileName) {
    return UpdateList(kRecentBackups, kRecentBackupsOption, fileName, true);
}

bool TJovFileDataUtilsLogin::RemoveRecentDatabase(const QString& fileName) {
    return UpdateList(kRecentDatabases, kRecentDatabasesOption, fileName, false);
}

bool TJovFileDataUtilsLogin::RemoveRecentBackup(const QString& fileName) {
    return UpdateList(kRecentBackups, kRecentBackupsOption, fileName, false);
}

int32_t TJovFileDataUtilsLogin::GetMaxRecentDatabases() const {
    return ReadInteger(kRecentDatabasesOption, QStringLiteral("Max"), 5);
}

int32_t TJovFileDataUtilsLogin::GetMaxRecentBackups() const {
    return ReadInteger(kRecentBackupsOption, QStringLiteral("Max"), 5);
}

bool TJovFileDataUtilsLogin::WriteRememberedPassword(const QString& database, const QString& text) {
    return WriteString(kPasswordPrefix + database, QStringLiteral("Password"), text);
}

void TJovFileDataUtilsLogin::ReadRememberedPassword(const QString& database, QString& text) const {
    text = ReadString(kPasswordPrefix + database, QStringLiteral("Password"), QString());
}

bool TJovFileDataUtilsLogin::ForgetPassword(const QString& database) {
    return EraseSection(kPasswordPrefix + database);
}

int32_t TJovFileDataUtilsLogin::GetAutoSignIn(const QString& database) const {
    return ReadInteger(kAutoSignIn, database, 0);
}

bool TJovFileDataUtilsLogin::SetAutoSignIn(const QString& database, uint8_t flag) {
    return WriteInteger(kAutoSignIn, database, flag);
}

void TJovFileDataUtilsLogin::GetRestoreFolder(QString& folder) const {
    folder = ReadString(kBackupRestore, QStringLiteral("RestoreTo"), QString());
}

bool TJovFileDataUtilsLogin::SetRestoreFolder(const QString& folder) {
    return WriteString(kBackupRestore, QStringLiteral("RestoreTo"), folder);
}

// Fonts and colours

QString DefaultArticleEditorFontName(const QStringList& families) {
    for (const char* name : {"Segoe Print", "Trebuchet MS"}) {
        if (families.contains(QLatin1String(name), Qt::CaseInsensitive))
            return QLatin1String(name);
    }
    return QStringLiteral("Arial");
}

int32_t ColorToRGB(int32_t color) {
    if ((static_cast<uint32_t>(color) & 0xFF000000u) == 0)
        return color;
    // A system colour: 0x80000000 + the index of the Windows colour table.
    QPalette::ColorRole role = QPalette::WindowText;
    switch (color & 0xFF) {
        case 5:
            role = QPalette::Base;
            break;
        case 13:
            role = QPalette::Highlight;
            break;
        case 14:
            role = QPalette::HighlightedText;
            break;
        case 15:
            role = QPalette::Button;
            break;
        case 18:
            role = QPalette::ButtonText;
            break;
        case 8:
            role = QPalette::Text;
            break;
        default:
            break;
    }
    const QColor c = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                         ? QGuiApplication::palette().color(role)
                         : QColor(Qt::black);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// TJovFileDataUtilsAppOptions

TJovFileDataUtilsAppOptions::TJovFileDataUtilsAppOptions()
    : TJovFileDataUtilsBase(SettingsFile(1)) {}

TJovFileDataUtilsAppOptions::TJovFileDataUtilsAppOptions(const QString& fileName)
    : TJovFileDataUtilsBase(fileName) {}

uint8_t TJovFileDataUtilsAppOptions::GetStartupMode() const {
    return static_cast<uint8_t>(ReadInteger(kGeneral, QStringLiteral("StartupMode"), 0));
}
bool TJovFileDataUtilsAppOptions::SetStartupMode(uint8_t mode) {
    return WriteInteger(kGeneral, QStringLiteral("StartupMode"), Low7(mode));
}
uint8_t TJovFileDataUtilsAppOptions::GetCloseMainFormAction() const {
    return static_cast<uint8_t>(ReadInteger(kGeneral, QStringLiteral("CloseMainFormAction"), 0));
}
bool TJovFileDataUtilsAppOptions::SetCloseMainFormAction(uint8_t action) {
    return WriteInteger(kGeneral, QStringLiteral("CloseMainFormAction"), Low7(action));
}
bool TJovFileDataUtilsAppOptions::GetShowContextLabel() const {
    return ReadBool(kGeneral, QStringLiteral("ShowContextLabel"), true);
}
bool TJovFileDataUtilsAppOptions::SetShowContextLabel(bool value) {
    return WriteBool(kGeneral, QStringLiteral("ShowContextLabel"), value);
}
int32_t TJovFileDataUtilsAppOptions::GetBlogSignatureId() const {
    return ReadInteger(kGeneral, QStringLiteral("BlogSignatureId"), -1);
}
bool TJovFileDataUtilsAppOptions::SetBlogSignatureId(int32_t id) {
    return WriteInteger(kGeneral, QStringLiteral("BlogSignatureId"), id);
}
uint8_t TJovFileDataUtilsAppOptions::GetBlogSignatureIconSize() const {
    return static_cast<uint8_t>(ReadInteger(kGeneral, QStringLiteral("BlogSignatureIconSize"), 0));
}
bool TJovFileDataUtilsAppOptions::SetBlogSignatureIconSize(uint8_t size) {
    return WriteInteger(kGeneral, QStringLiteral("BlogSignatureIconSize"), Low7(size));
}
bool TJovFileDataUtilsAppOptions::SetShowHideMyOrganizerModule(bool shown) {
    return WriteBool(kGeneral, QStringLiteral("ShowHideMyOrganizerModule"), shown);
}
bool TJovFileDataUtilsAppOptions::SetShowHideMyPhotoModule(bool shown) {
    return WriteBool(kGeneral, QStringLiteral("ShowHideMyPhotoModule"), shown);
}
bool TJovFileDataUtilsAppOptions::SetAutoVersionUpdateCheckSP(bool value) {
    return WriteBool(kGeneral, QStringLiteral("AutoVersionUpdateCheckSP"), value);
}
bool TJovFileDataUtilsAppOptions::SetMBlogFriendDisplayLayout(uint8_t value) {
    return WriteInteger(kGeneral, QStringLiteral("MBlogFriendDisplayLayout"), Low7(value));
}
bool TJovFileDataUtilsAppOptions::SetMBlogStatusDisplayLayout(uint8_t value) {
    return WriteInteger(kGeneral, QStringLiteral("MBlogStatusDisplayLayout"), Low7(value));
}
bool TJovFileDataUtilsAppOptions::SetMBlogStatusViewMode(uint8_t value) {
    return WriteInteger(kGeneral, QStringLiteral("MBlogStatusViewMode"), Low7(value));
}

QString TJovFileDataUtilsAppOptions::GetActionAfterPublish() const {
    const QString name = ReadString(kMicroBlog, QStringLiteral("ActionAfterPublish"), QString());
    return AfterPublishTable()[GetPublishActionIndex(name)].Name;
}
bool TJovFileDataUtilsAppOptions::SetActionAfterPublish(const QString& name) {
    return WriteString(kMicroBlog, QStringLiteral("ActionAfterPublish"), name);
}
int32_t TJovFileDataUtilsAppOptions::GetIncomingMicroblogMessageAlert(int32_t& maxMessages) const {
    maxMessages = ReadInteger(kMicroBlog, QStringLiteral("IncomingMicroblogMaxMessage"), 3);
    return ReadInteger(kMicroBlog, QStringLiteral("IncomingMicroblogMessageAlert"), 2);
}
bool TJovFileDataUtilsAppOptions::SetIncomingMicroblogMessageAlert(int32_t alert,
                                                                   int32_t maxMessages) {
    return WriteInteger(kMicroBlog, QStringLiteral("IncomingMicroblogMessageAlert"), alert) &&
           WriteInteger(kMicroBlog, QStringLiteral("IncomingMicroblogMaxMessage"), maxMessages);
}
int32_t TJovFileDataUtilsAppOptions::GetMicroblogArchiveFriendFilter() const {
    return ReadInteger(kMicroBlog, QStringLiteral("MicroblogArchiveFriendFilter"), -1);
}
bool TJovFileDataUtilsAppOptions::SetMicroblogArchiveFriendFilter(int32_t value) {
    return WriteInteger(kMicroBlog, QStringLiteral("MicroblogArchiveFriendFilter"), value);
}
bool TJovFileDataUtilsAppOptions::GetPinRecipient() const {
    return ReadBool(kMicroBlog, QStringLiteral("PinRecipient"), true);
}
bool TJovFileDataUtilsAppOptions::SetPinRecipient(bool value) {
    return WriteBool(kMicroBlog, QStringLiteral("PinRecipient"), value);
}
int32_t TJovFileDataUtilsAppOptions::GetMicroblogTweetBrowserCardPanelWidth() const {
    return ReadInteger(kMicroBlog, QStringLiteral("MicroblogTweetBrowserCardPanelWidth"), 280);
}
bool TJovFileDataUtilsAppOptions::SetMicroblogTweetBrowserCardPanelWidth(int32_t value) {
    return WriteInteger(kMicroBlog, QStringLiteral("MicroblogTweetBrowserCardPanelWidth"), value);
}

int32_t TJovFileDataUtilsAppOptions::GetMyArticleArticleViewMode() const {
    return ReadInteger(kMyArticle, QStringLiteral("MyArticleArticleViewMode"), -1);
}
bool TJovFileDataUtilsAppOptions::SetMyArticleArticleViewMode(int32_t value) {
    return WriteInteger(kMyArticle, QStringLiteral("MyArticleArticleViewMode"), value);
}
uint16_t TJovFileDataUtilsAppOptions::GetMyArticleDataFilter() const {
    return static_cast<uint16_t>(ReadInteger(kMyArticle, QStringLiteral("MyArticleDataFilter"), 5));
}
bool TJovFileDataUtilsAppOptions::SetMyArticleDataFilter(uint16_t value) {
    return WriteInteger(kMyArticle, QStringLiteral("MyArticleDataFilter"), value);
}
uint16_t TJovFileDataUtilsAppOptions::GetPostCommentDataFilter() const {
    return static_cast<uint16_t>(
        ReadInteger(kMyArticle, QStringLiteral("PostCommentDataFilter"), 5));
}
bool TJovFileDataUtilsAppOptions::SetPostCommentDataFilter(uint16_t value) {
    return WriteInteger(kMyArticle, QStringLiteral("PostCommentDataFilter"), value);
}

uint8_t TJovFileDataUtilsAppOptions::GetMyOrganizerLastActiveView() const {
    return static_cast<uint8_t>(
        ReadInteger(kMyOrganizer, QStringLiteral("MyOrganizerLastActiveView"), 0));
}
bool TJovFileDataUtilsAppOptions::SetMyOrganizerLastActiveView(uint8_t value) {
    return WriteInteger(kMyOrganizer, QStringLiteral("MyOrganizerLastActiveView"), Low7(value));
}
int32_t TJovFileDataUtilsAppOptions::GetMyOrganizerDayViewMinutes() const {
    return ReadInteger(kMyOrganizer, QStringLiteral("MyOrganizerDayViewMinutes"), 30);
}
bool TJovFileDataUtilsAppOptions::SetMyOrganizerDayViewMinutes(int32_t value) {
    return WriteInteger(kMyOrganizer, QStringLiteral("MyOrganizerDayViewMinutes"), value);
}
bool TJovFileDataUtilsAppOptions::GetMyOrganizerSchedulerResource() const {
    return ReadBool(kMyOrganizer, QStringLiteral("MyOrganizerSchedulerResource"), true);
}
bool TJovFileDataUtilsAppOptions::SetMyOrganizerSchedulerResource(bool value) {
    return WriteBool(kMyOrganizer, QStringLiteral("MyOrganizerSchedulerResource"), value);
}

int32_t TJovFileDataUtilsAppOptions::GetIncomingBlogCommentAlert(int32_t& maxComments) const {
    maxComments = ReadInteger(kBlog, QStringLiteral("IncomingBlogMaxComment"), 3);
    return ReadInteger(kBlog, QStringLiteral("IncomingBlogCommentAlert"), 2);
}
bool TJovFileDataUtilsAppOptions::SetIncomingBlogCommentAlert(int32_t alert, int32_t maxComments) {
    return WriteInteger(kBlog, QStringLiteral("IncomingBlogCommentAlert"), alert) &&
           WriteInteger(kBlog, QStringLiteral("IncomingBlogMaxComment"), maxComments);
}
int32_t TJovFileDataUtilsAppOptions::GetBrowseAfterPublish() const {
    return ReadInteger(kBlog, QStringLiteral("BrowseAfterPublish"), 1);
}
bool TJovFileDataUtilsAppOptions::SetBrowseAfterPublish(int32_t value) {
    return WriteInteger(kBlog, QStringLiteral("BrowseAfterPublish"), value);
}
int32_t TJovFileDataUtilsAppOptions::GetCloseEditorAfterPublish() const {
    return ReadInteger(kBlog, QStringLiteral("CloseEditorAfterPublish"), 0);
}
bool TJovFileDataUtilsAppOptions::SetCloseEditorAfterPublish(int32_t value) {
    return WriteInteger(kBlog, QStringLiteral("CloseEditorAfterPublish"), value);
}

TJovDefaultFontInfoRec TJovFileDataUtilsAppOptions::ReadFont(const QString& prefix,
                                                             const QString& defaultName) const {
    TJovDefaultFontInfoRec font;
    font.Name = ReadString(kArticle, prefix + QStringLiteral("FontName"), defaultName);
    font.Size = ReadInteger(kArticle, prefix + QStringLiteral("FontSize"), 10);
    font.Color = ReadInteger(kArticle, prefix + QStringLiteral("FontColor"), 0);
    return font;
}

bool TJovFileDataUtilsAppOptions::WriteFont(const QString& prefix,
                                            const TJovDefaultFontInfoRec& font) {
    return WriteString(kArticle, prefix + QStringLiteral("FontName"), font.Name) &&
           WriteInteger(kArticle, prefix + QStringLiteral("FontSize"), font.Size) &&
           WriteInteger(kArticle, prefix + QStringLiteral("FontColor"), ColorToRGB(font.Color));
}

TJovDefaultFontInfoRec TJovFileDataUtilsAppOptions::GetArticleEditorFont() const {
    QStringList families;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        families = QFontDatabase::families();
    return ReadFont(QStringLiteral("ArticleEditor"), DefaultArticleEditorFontName(families));
}
bool TJovFileDataUtilsAppOptions::SetArticleEditorFont(const TJovDefaultFontInfoRec& font) {
    return WriteFont(QStringLiteral("ArticleEditor"), font);
}
TJovDefaultFontInfoRec TJovFileDataUtilsAppOptions::GetSourceEditorFont() const {
    return ReadFont(QStringLiteral("SourceEditor"), QStringLiteral("Courier New"));
}
bool TJovFileDataUtilsAppOptions::SetSourceEditorFont(const TJovDefaultFontInfoRec& font) {
    return WriteFont(QStringLiteral("SourceEditor"), font);
}
bool TJovFileDataUtilsAppOptions::GetSourceEditorWordWrap() const {
    return ReadBool(kArticle, QStringLiteral("SourceEditorWordWrap"), true);
}
bool TJovFileDataUtilsAppOptions::SetSourceEditorWordWrap(bool value) {
    return WriteBool(kArticle, QStringLiteral("SourceEditorWordWrap"), value);
}
uint8_t TJovFileDataUtilsAppOptions::GetDefaultInsertPicAction() const {
    return static_cast<uint8_t>(ReadInteger(kArticle, QStringLiteral("DefaultInsertPicAction"), 0));
}
bool TJovFileDataUtilsAppOptions::SetDefaultInsertPicAction(uint8_t value) {
    return WriteInteger(kArticle, QStringLiteral("DefaultInsertPicAction"), Low7(value));
}

void TJovFileDataUtilsAppOptions::GetStartupModes(TJovStartupModeInfoArray& modes) {
    modes = {
        {0, QCoreApplication::translate("Tarnwick", "Management")},
        {1, QCoreApplication::translate("Tarnwick", "New Entry")},
        {3, QCoreApplication::translate("Tarnwick", "Start in Tray")},
    };
}

int32_t TJovFileDataUtilsAppOptions::GetPublishActionIndex(const QString& name) {
    const auto& table = AfterPublishTable();
    for (int32_t i = 0; i < static_cast<int32_t>(table.size()); ++i) {
        if (table[i].Name == name)
            return i;
    }
    return 2;
}

uint8_t TJovFileDataUtilsAppOptions::GetActionAfterPublishFlag() const {
    return AfterPublishTable()[GetPublishActionIndex(GetActionAfterPublish())].Action;
}

#pragma once

#include "KibDataType.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <memory>

class TIniFile;

// An INI file whose writes never raise: a settings file that cannot be
// written is not changed, and the write and every setter give false.
class TJovFileDataUtilsBase {
public:
    explicit TJovFileDataUtilsBase(const QString& fileName);
    virtual ~TJovFileDataUtilsBase();
    TJovFileDataUtilsBase(const TJovFileDataUtilsBase&) = delete;
    TJovFileDataUtilsBase& operator=(const TJovFileDataUtilsBase&) = delete;

    [[nodiscard]] QString ReadString(const QString& section, const QString& key,
                                     const QString& defaultValue) const;
    [[nodiscard]] int32_t ReadInteger(const QString& section, const QString& key,
                                      int32_t defaultValue) const;
    [[nodiscard]] bool ReadBool(const QString& section, const QString& key,
                                bool defaultValue) const;
    // Each write gives false (and logs) when the file could not be saved.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int32_t value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool EraseSection(const QString& section);

    [[nodiscard]] QString FileName() const;

protected:
    bool Reported(bool written, const QString& section, const QString& key) const;

    std::unique_ptr<TIniFile> ini_;
};

// "DBLogin.ini": recent databases and backups, remembered passwords,
// automatic sign-in and the last restore folder.
class TJovFileDataUtilsLogin : public TJovFileDataUtilsBase {
public:
    TJovFileDataUtilsLogin();
    explicit TJovFileDataUtilsLogin(const QString& fileName);

    bool ReadRecentDatabases(QStringList* list) const;
    bool ReadRecentBackups(QStringList* list) const;
    bool AddRecentDatabase(const QString& fileName);
    bool AddRecentBackup(const QString& fileName);
    bool RemoveRecentDatabase(const QString& fileName);
    bool RemoveRecentBackup(const QString& fileName);
    [[nodiscard]] int32_t GetMaxRecentDatabases() const;
    [[nodiscard]] int32_t GetMaxRecentBackups() const;

    bool WriteRememberedPassword(const QString& database, const QString& text);
    void ReadRememberedPassword(const QString& database, QString& text) const;
    bool ForgetPassword(const QString& database);

    [[nodiscard]] int32_t GetAutoSignIn(const QString& database) const;
    bool SetAutoSignIn(const QString& database, uint8_t flag);

    void GetRestoreFolder(QString& folder) const;
    bool SetRestoreFolder(const QString& folder);

private:
    bool ReadList(const QString& section, QStringList* list) const;
    bool UpdateList(const QString& listSection, const QString& optionSection,
                    const QString& fileName, bool insert);
};

struct TJovStartupModeInfoRec {
    uint8_t Mode = 0;
    QString Caption;
};
using TJovStartupModeInfoArray = QVector<TJovStartupModeInfoRec>;

struct TKibMicroBlogActionAfterPublishRec {
    QString Name;
    uint8_t Action = 0;
    QString Caption;
};

// The default font of the article editor among the installed families.
[[nodiscard]] QString DefaultArticleEditorFontName(const QStringList& families);
// A Windows colour with system colours resolved to plain RGB.
[[nodiscard]] int32_t ColorToRGB(int32_t color);

// "AppOption.ini": the program's own options.
class TJovFileDataUtilsAppOptions : public TJovFileDataUtilsBase {
public:
    TJovFileDataUtilsAppOptions();
    explicit TJovFileDataUtilsAppOptions(const QString& fileName);

    [[nodiscard]] uint8_t GetStartupMode() const;
    bool SetStartupMode(uint8_t mode);
    [[nodiscard]] uint8_t GetCloseMainFormAction() const;
    bool SetCloseMainFormAction(uint8_t action);
    [[nodiscard]] bool GetShowContextLabel() const;
    bool SetShowContextLabel(bool value);
    [[nodiscard]] int32_t GetBlogSignatureId() const;
    bool SetBlogSignatureId(int32_t id);
    [[nodiscard]] uint8_t GetBlogSignatureIconSize() const;
    bool SetBlogSignatureIconSize(uint8_t size);
    bool SetShowHideMyOrganizerModule(bool shown);
    bool SetShowHideMyPhotoModule(bool shown);
    bool SetAutoVersionUpdateCheckSP(bool value);
    bool SetMBlogFriendDisplayLayout(uint8_t value);
    bool SetMBlogStatusDisplayLayout(uint8_t value);
    bool SetMBlogStatusViewMode(uint8_t value);

    [[nodiscard]] QString GetActionAfterPublish() const;
    bool SetActionAfterPublish(const QString& name);
    [[nodiscard]] int32_t GetIncomingMicroblogMessageAlert(int32_t& maxMessages) const;
    bool SetIncomingMicroblogMessageAlert(int32_t alert, int32_t maxMessages);
    [[nodiscard]] int32_t GetMicroblogArchiveFriendFilter() const;
    bool SetMicroblogArchiveFriendFilter(int32_t value);
    [[nodiscard]] bool GetPinRecipient() const;
    bool SetPinRecipient(bool value);
    [[nodiscard]] int32_t GetMicroblogTweetBrowserCardPanelWidth() const;
    bool SetMicroblogTweetBrowserCardPanelWidth(int32_t value);

    [[nodiscard]] int32_t GetMyArticleArticleViewMode() const;
    bool SetMyArticleArticleViewMode(int32_t value);
    [[nodiscard]] uint16_t GetMyArticleDataFilter() const;
    bool SetMyArticleDataFilter(uint16_t value);
    [[nodiscard]] uint16_t GetPostCommentDataFilter() const;
    bool SetPostCommentDataFilter(uint16_t value);

    [[nodiscard]] uint8_t GetMyOrganizerLastActiveView() const;
    bool SetMyOrganizerLastActiveView(uint8_t value);
    [[nodiscard]] int32_t GetMyOrganizerDayViewMinutes() const;
    bool SetMyOrganizerDayViewMinutes(int32_t value);
    [[nodiscard]] bool GetMyOrganizerSchedulerResource() const;
    bool SetMyOrganizerSchedulerResource(bool value);

    [[nodiscard]] int32_t GetIncomingBlogCommentAlert(int32_t& maxComments) const;
    bool SetIncomingBlogCommentAlert(int32_t alert, int32_t maxComments);
    [[nodiscard]] int32_t GetBrowseAfterPublish() const;
    bool SetBrowseAfterPublish(int32_t value);
    [[nodiscard]] int32_t GetCloseEditorAfterPublish() const;
    bool SetCloseEditorAfterPublish(int32_t value);

    [[nodiscard]] TJovDefaultFontInfoRec GetArticleEditorFont() const;
    bool SetArticleEditorFont(const TJovDefaultFontInfoRec& font);
    [[nodiscard]] TJovDefaultFontInfoRec GetSourceEditorFont() const;
    bool SetSourceEditorFont(const TJovDefaultFontInfoRec& font);
    [[nodiscard]] bool GetSourceEditorWordWrap() const;
    bool SetSourceEditorWordWrap(bool value);
    [[nodiscard]] uint8_t GetDefaultInsertPicAction() const;
    bool SetDefaultInsertPicAction(uint8_t value);

    static void GetStartupModes(TJovStartupModeInfoArray& modes);
    [[nodiscard]] static int32_t GetPublishActionIndex(const QString& name);
    [[nodiscard]] uint8_t GetActionAfterPublishFlag() const;

    [[nodiscard]] bool IsNotesModuleEnabled() const { return true; }
    [[nodiscard]] bool IsOrganizerModuleEnabled() const { return true; }
    [[nodiscard]] bool IsPhotoModuleEnabled() const { return true; }
    [[nodiscard]] bool IsAutoVersionCheckEnabled() const { return true; }

private:
    [[nodiscard]] TJovDefaultFontInfoRec ReadFont(const QString& prefix,
                                                  const QString& defaultName) const;
    bool WriteFont(const QString& prefix, const TJovDefaultFontInfoRec& font);
};

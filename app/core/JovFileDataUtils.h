#pragma once

#include "KibDataType.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <memory>

class TIniFile;

// An INI file whose writes never disturb the caller: a settings file that
// cannot be written is simply not changed.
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
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int32_t value);
    void WriteBool(const QString& section, const QString& key, bool value);

    [[nodiscard]] QString FileName() const;

protected:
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
    void AddRecentDatabase(const QString& fileName);
    void AddRecentBackup(const QString& fileName);
    void RemoveRecentDatabase(const QString& fileName);
    void RemoveRecentBackup(const QString& fileName);
    [[nodiscard]] int32_t GetMaxRecentDatabases() const;
    [[nodiscard]] int32_t GetMaxRecentBackups() const;

    void WriteRememberedPassword(const QString& database, const QString& text);
    void ReadRememberedPassword(const QString& database, QString& text) const;
    void ForgetPassword(const QString& database);

    [[nodiscard]] int32_t GetAutoSignIn(const QString& database) const;
    void SetAutoSignIn(const QString& database, uint8_t flag);

    void GetRestoreFolder(QString& folder) const;
    void SetRestoreFolder(const QString& folder);

private:
    bool ReadList(const QString& section, QStringList* list) const;
    void UpdateList(const QString& listSection, const QString& optionSection,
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
    void SetStartupMode(uint8_t mode);
    [[nodiscard]] uint8_t GetCloseMainFormAction() const;
    void SetCloseMainFormAction(uint8_t action);
    [[nodiscard]] bool GetShowContextLabel() const;
    void SetShowContextLabel(bool value);
    [[nodiscard]] int32_t GetBlogSignatureId() const;
    void SetBlogSignatureId(int32_t id);
    [[nodiscard]] uint8_t GetBlogSignatureIconSize() const;
    void SetBlogSignatureIconSize(uint8_t size);
    void SetShowHideMyOrganizerModule(bool shown);
    void SetShowHideMyPhotoModule(bool shown);
    void SetAutoVersionUpdateCheckSP(bool value);
    void SetMBlogFriendDisplayLayout(uint8_t value);
    void SetMBlogStatusDisplayLayout(uint8_t value);
    void SetMBlogStatusViewMode(uint8_t value);

    [[nodiscard]] QString GetActionAfterPublish() const;
    void SetActionAfterPublish(const QString& name);
    [[nodiscard]] int32_t GetIncomingMicroblogMessageAlert(int32_t& maxMessages) const;
    void SetIncomingMicroblogMessageAlert(int32_t alert, int32_t maxMessages);
    [[nodiscard]] int32_t GetMicroblogArchiveFriendFilter() const;
    void SetMicroblogArchiveFriendFilter(int32_t value);
    [[nodiscard]] bool GetPinRecipient() const;
    void SetPinRecipient(bool value);
    [[nodiscard]] int32_t GetMicroblogTweetBrowserCardPanelWidth() const;
    void SetMicroblogTweetBrowserCardPanelWidth(int32_t value);

    [[nodiscard]] int32_t GetMyArticleArticleViewMode() const;
    void SetMyArticleArticleViewMode(int32_t value);
    [[nodiscard]] uint16_t GetMyArticleDataFilter() const;
    void SetMyArticleDataFilter(uint16_t value);
    [[nodiscard]] uint16_t GetPostCommentDataFilter() const;
    void SetPostCommentDataFilter(uint16_t value);

    [[nodiscard]] uint8_t GetMyOrganizerLastActiveView() const;
    void SetMyOrganizerLastActiveView(uint8_t value);
    [[nodiscard]] int32_t GetMyOrganizerDayViewMinutes() const;
    void SetMyOrganizerDayViewMinutes(int32_t value);
    [[nodiscard]] bool GetMyOrganizerSchedulerResource() const;
    void SetMyOrganizerSchedulerResource(bool value);

    [[nodiscard]] int32_t GetIncomingBlogCommentAlert(int32_t& maxComments) const;
    void SetIncomingBlogCommentAlert(int32_t alert, int32_t maxComments);
    [[nodiscard]] int32_t GetBrowseAfterPublish() const;
    void SetBrowseAfterPublish(int32_t value);
    [[nodiscard]] int32_t GetCloseEditorAfterPublish() const;
    void SetCloseEditorAfterPublish(int32_t value);

    [[nodiscard]] TJovDefaultFontInfoRec GetArticleEditorFont() const;
    void SetArticleEditorFont(const TJovDefaultFontInfoRec& font);
    [[nodiscard]] TJovDefaultFontInfoRec GetSourceEditorFont() const;
    void SetSourceEditorFont(const TJovDefaultFontInfoRec& font);
    [[nodiscard]] bool GetSourceEditorWordWrap() const;
    void SetSourceEditorWordWrap(bool value);
    [[nodiscard]] uint8_t GetDefaultInsertPicAction() const;
    void SetDefaultInsertPicAction(uint8_t value);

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
    void WriteFont(const QString& prefix, const TJovDefaultFontInfoRec& font);
};

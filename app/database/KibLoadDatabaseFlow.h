#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class TJovFileDataUtilsLogin;
class TKibLoadDatabaseStore;

// Result codes of a probe or an open.
namespace KibOpenCode {
inline constexpr uint8_t ClientError = 0;
inline constexpr uint8_t Missing = 1;
inline constexpr uint8_t InUse = 2;
inline constexpr uint8_t Newer = 4;
inline constexpr uint8_t WrongPassword = 5;
inline constexpr uint8_t NoPassword = 6;
inline constexpr uint8_t SchemaFailed = 9;
inline constexpr uint8_t AlphaEdition = 11;
inline constexpr uint8_t TooOld = 12;
inline constexpr uint8_t Network = 13;
inline constexpr uint8_t UpgradeCancelled = 16;
inline constexpr uint8_t UpgradeNotNow = 17;
inline constexpr uint8_t NoPath = 18;
inline constexpr uint8_t OutdatedFormat = 21;
inline constexpr uint8_t UndecipherablePassword = 22;
inline constexpr uint8_t BackupFirst = 23;
inline constexpr uint8_t NotADatabase = 24;
inline constexpr uint8_t None = 255;  // the open routine has told the user itself
}  // namespace KibOpenCode

struct TJovDBOpenResultRec {
    bool Ok = false;
    QString DatabasePath;
    bool Protected = false;
    uint8_t ResultCode = KibOpenCode::None;
    QString Message;
};

// The database file and password named at start.
struct TStartupParamRec {
    QString DatabaseFile;
    QString Password;
    bool HasPassword = false;
};

// Parameter 1 is the file, parameter 2 the password. Without a second
// parameter the password may come from TARNWICK_DB_PASSWORD, which is then
// removed from the environment so that no child process inherits it.
[[nodiscard]] TStartupParamRec ReadStartupParams(const QStringList& arguments);
// A full path that ends in ".JOV" (in any case); ".JOV" is appended otherwise.
[[nodiscard]] QString NormaliseStartupDatabase(const QString& file);
// The default store of a first start: folder + "Pennolo.JOV".
[[nodiscard]] QString DefaultDatabasePath(const QString& databaseFolder);
// The display name of a journal: the file name with ".JOV" cut off.
[[nodiscard]] QString JournalDisplayName(const QString& path);

// Checks of the create page.
[[nodiscard]] bool IsValidJournalFileName(const QString& name);
[[nodiscard]] bool IsValidJournalPath(const QString& path);
[[nodiscard]] QString InvalidJournalNameCharsText();

// Upgrade question answers (the tips wizard).
inline constexpr uint8_t kUpgradeCancelled = 0;
inline constexpr uint8_t kUpgradeBackupFirst = 1;
inline constexpr uint8_t kUpgradeNow = 2;
inline constexpr uint8_t kUpgradeNotNow = 3;

// Where a remembered password lies beyond the login file (the desktop's
// secret store, set by the program). Unset, "DBLogin.ini" holds the
// enciphered form.
struct TKibRememberedPasswordHooks {
    // The password behind what the login file holds for path.
    std::function<bool(const QString& path, const QString& stored, QString& password)> Recall;
    // Keeps password and notes it in the login file; false when it is kept nowhere.
    std::function<bool(TJovFileDataUtilsLogin& login, const QString& path, const QString& password)>
        Remember;
    std::function<void(TJovFileDataUtilsLogin& login, const QString& path)> Forget;
};
void SetKibRememberedPasswordHooks(TKibRememberedPasswordHooks hooks);

// What the flow shows; the window implements it with the message dialogs,
// its progress page and the upgrade tips wizard.
class TKibLoadDatabaseUi {
public:
    virtual ~TKibLoadDatabaseUi() = default;
    [[nodiscard]] virtual bool IsShown() const = 0;
    virtual void ShowError(const QString& text) = 0;
    virtual void ShowWarning(const QString& text) = 0;
    virtual void ShowInfo(const QString& text) = 0;
    [[nodiscard]] virtual bool AskYesNo(const QString& text) = 0;
    // 0 cancelled, 1 back up first, 2 upgrade now.
    [[nodiscard]] virtual uint8_t AskUpgrade(const QString& path) = 0;
    virtual void ShowProgress(int position, int maximum, const QString& text) = 0;
    virtual void SetBusy(bool busy) = 0;
};

// The open, create and upgrade logic of the load-database window.
class TKibLoadDatabaseFlow {
public:
    TKibLoadDatabaseFlow(TKibLoadDatabaseStore& store, TJovFileDataUtilsLogin& login,
                         TKibLoadDatabaseUi& ui);

    // Runs once after every successful open or creation.
    void SetPostOpenCallback(std::function<void()> callback) { postOpen_ = std::move(callback); }
    void RunPostOpenCallback();
    // Runs once a store is signed in to and at the current version, before
    // the sign-in's choices are remembered and the post-open callback runs.
    void SetSignedInCallback(std::function<void()> callback) { signedIn_ = std::move(callback); }

    // Whether the file exists, is readable and protected.
    [[nodiscard]] TJovDBOpenResultRec ProbeDatabase(const QString& path);

    struct TOpenOptions {
        bool PasswordEnciphered = false;
        bool UpgradeWithoutAsking = false;
        bool RememberPassword = false;
        bool AutoSignIn = false;
        // An automatic sign-in with what is already remembered: a password
        // kept before stays as it is instead of being kept again.
        bool KeepRemembered = false;
    };
    // Signs in, upgrades when needed, remembers the choice and runs the
    // post-open callback. Raises database errors that it does not handle.
    [[nodiscard]] TJovDBOpenResultRec OpenDatabase(const QString& path, const QString& password,
                                                   const TOpenOptions& options);

    // Creates (currentVersion 0) or upgrades the open store. False after it
    // has shown its message.
    [[nodiscard]] bool CreateOrUpgradeDatabase(const QString& path, int currentVersion);

    enum class TCreateResult { Created, Failed, DeleteFailed, BadName };
    // Builds a new store at path. An existing file is replaced only once the
    // new store is complete. An empty password leaves it unprotected.
    [[nodiscard]] TCreateResult CreateDatabase(const QString& path, const QString& password,
                                               bool rememberPassword, bool autoSignIn);

    // The remembered password as it is stored, and back.
    [[nodiscard]] static QString EncipherRemembered(const QString& password);
    // False when the text cannot be deciphered.
    [[nodiscard]] static bool DecipherRemembered(const QString& cipher, QString& password);

    // Whether the login file holds a remembered password for path.
    [[nodiscard]] bool HasRemembered(const QString& path) const;
    // Writes the remembered password and the automatic sign-in of path.
    void RememberChoice(const QString& path, const QString& password, bool remember,
                        bool autoSignIn);

private:
    void HandleOpenError(const std::exception& error, TJovDBOpenResultRec& result);

    TKibLoadDatabaseStore& store_;
    TJovFileDataUtilsLogin& login_;
    TKibLoadDatabaseUi& ui_;
    std::function<void()> postOpen_;
    std::function<void()> signedIn_;
};

// The texts that the open and create flow shows.
namespace KibLoadDatabaseText {
[[nodiscard]] QString ForResult(const TJovDBOpenResultRec& result);
[[nodiscard]] QString Locked(const QString& title, const QString& path);
[[nodiscard]] QString Corrupted(const QString& path);
}  // namespace KibLoadDatabaseText

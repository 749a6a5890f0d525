#pragma once

#include "Interfaces.h"
#include "LannixIntf.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class TFbConnection;

// A metadata table held in memory: codes and values in read order.
struct TKibInfoMirror {
    bool Active = false;
    QList<QPair<QString, QVariant>> Rows;

    [[nodiscard]] qsizetype IndexOf(const QString& code) const;
};

// The program's own connection to the signed-in store: the task layer's
// root, the metadata rows, the password protection and its pass key, new
// keys from the generators and the data steps of the schema groups.
class TdmTavrickDB {
public:
    // Binds the task layer; raises when it is not loaded.
    TdmTavrickDB();
    ~TdmTavrickDB();
    TdmTavrickDB(const TdmTavrickDB&) = delete;
    TdmTavrickDB& operator=(const TdmTavrickDB&) = delete;

    // The password of stores that the user did not protect: a build setting.
    [[nodiscard]] static QString DefaultPassword();

    void OpenConnection(const QString& path);
    void LoadMetadata();
    // 0 signed in; 1 and 3 password not accepted; 4 an outdated file.
    [[nodiscard]] uint8_t Login(const QString& path, const QString& password, bool firstSignIn);
    // The output of a key procedure; empty for a procedure without parameters.
    [[nodiscard]] QVariant NextId(const QString& procedureName, const QString& outputName);

    [[nodiscard]] int32_t ReadInfoInt(const QString& code) const;
    [[nodiscard]] QString ReadInfoExText(const QString& code) const;
    [[nodiscard]] bool HasInfo(const QString& code) const;
    [[nodiscard]] bool HasInfoEx(const QString& code) const;
    void WriteInfo(bool insert, const QString& code, int32_t value, bool commit);
    void WriteInfoEx(bool insert, const QString& code, const QString& value, bool commit);
    void DeletePlainVersion();
    bool ChangePassword(const QString& newPassword);
    void InitialiseSecurity(const QString& password);
    void WriteVersion(int oldVersion, int newVersion);
    void SetCreating(bool creating) { creating_ = creating; }
    void CloseDatabase();
    void RunUpgradeStep(int version);

    [[nodiscard]] const QString& DatabasePath() const { return databasePath_; }
    [[nodiscard]] const QString& DatabaseFolder() const { return databaseFolder_; }
    [[nodiscard]] int32_t Version() const { return version_; }
    [[nodiscard]] const QString& Password() const { return password_; }
    [[nodiscard]] const QString& PassKey() const { return passKey_; }
    [[nodiscard]] bool Creating() const { return creating_; }

    // The connection and its single transaction, which the data modules share.
    [[nodiscard]] TFbConnection& Connection() { return *database_; }

    // Where a successful sign-in hands the token first: the network task
    // manager, as the program links it.
    std::function<void(TJovDBAuthenticateToken& token)> TaskManagerTokenReceiver;

private:
    void ExecuteInfoWrite(const QString& sql, const QString& codeParam, const QString& code,
                          const QString& valueParam, const QVariant& value);
    void WriteMirrored(TKibInfoMirror& mirror, bool insert, const QString& code,
                       const QVariant& value, const QString& missingText,
                       const std::function<void()>& write, bool commit);
    void RollbackKeepingOpen();
    void AddDefaultArticleTags();

    std::unique_ptr<TFbConnection> database_;
    TKibInfoMirror dbInfo_;
    TKibInfoMirror dbInfoEx_;
    QString databasePath_;
    QString databaseFolder_;
    int32_t version_ = 0;
    QString password_;
    QString passKey_;
    bool creating_ = false;
};

// The program-wide module, its task-layer root and the token of the last
// sign-in.
[[nodiscard]] TdmTavrickDB* dmTavrickDB();
void SetdmTavrickDB(std::unique_ptr<TdmTavrickDB> module);
[[nodiscard]] IPtr<ILannix>& LannixRoot();
[[nodiscard]] TJovDBAuthenticateToken& DatabaseToken();

// Where a successful sign-in hands the token after the task manager's
// receiver: the article manager, which sets its receiver when it exists.
using TKibTokenReceiver = std::function<void(TJovDBAuthenticateToken& token)>;
void SetArticleManagerTokenReceiver(TKibTokenReceiver receiver);

// Data steps of modules above the database area, run after the store's own
// steps of the same version.
using TKibUpgradeStepHook = std::function<void(int version)>;
void AddKibUpgradeStepHook(TKibUpgradeStepHook hook);
void ClearKibUpgradeStepHooks();

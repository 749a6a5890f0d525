#pragma once

#include "JovOptionFrames.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TfrmKibDlgRequestPassword;
class TJovFileDataUtilsLogin;
class TdmTavrickDB;

// "General": start with the desktop session, start-up mode, close action.
class TframGeneralOptions : public TJovOptionFrame {
public:
    explicit TframGeneralOptions(const TJovOptionPageContext& context, QWidget* parent = nullptr);

    void LoadSettings() override;
    bool SaveSettings() override;

    QGroupBox* gbGeneral = nullptr;
    QCheckBox* cxchkAutoRun = nullptr;
    QGroupBox* gbStartupMode = nullptr;
    QComboBox* cxcbStartupMode = nullptr;
    QLabel* lblCloseMainFormAction = nullptr;
    QComboBox* cxcbCloseAction = nullptr;
    QGroupBox* gbTheme = nullptr;

    // The program the autostart entry starts; the running one unless set.
    QString ProgramPath;
};

// "Pennolo": where the open store lies, its protection, the remembered
// password and the automatic sign-in.
class TframDBOption : public TJovOptionFrame {
public:
    // An empty loginFile means the program's "DBLogin.ini".
    explicit TframDBOption(const TJovOptionPageContext& context, QWidget* parent = nullptr,
                           const QString& loginFile = {});
    ~TframDBOption() override;

    void LoadSettings() override;
    [[nodiscard]] bool ValidateSettings() override;
    bool SaveSettings() override;

    void rbNoPasswordClick();
    void rbPasswordProtectClick();
    void cxchkRememberPasswordPropertiesChange();
    // 1 when a new password was taken, else 0.
    int ChangePasswordDialog();
    void cxbtnBrowseDatabaseFileClick();

    [[nodiscard]] const QString& DatabasePath() const { return databasePath_; }
    [[nodiscard]] bool WasProtected() const { return wasProtected_; }
    [[nodiscard]] bool PasswordChanged() const { return passwordChanged_; }

    // Shows the password dialog and gives its modal result; tests answer it.
    std::function<int(TfrmKibDlgRequestPassword& dialog)> RunPasswordDialog;

    QGroupBox* gboxDefaultPath = nullptr;
    QLineEdit* cxDefaultPath = nullptr;
    QToolButton* cxbtnBrowseDatabaseFile = nullptr;
    QGroupBox* gbPasswordOption = nullptr;
    QRadioButton* rbNoPassword = nullptr;
    QRadioButton* rbPasswordProtect = nullptr;
    QLabel* lblPassword = nullptr;
    QPushButton* btnChangePassword = nullptr;
    QCheckBox* cxchkRememberPassword = nullptr;
    QGroupBox* gbGeneral = nullptr;
    QCheckBox* cxchkAutoSignIn = nullptr;

private:
    void EnablePasswordControls(bool enabled);
    void ChangeStorePassword(TdmTavrickDB& database, const QString& password);

    std::unique_ptr<TJovFileDataUtilsLogin> login_;
    QString databasePath_;
    bool wasProtected_ = false;
    QString currentPassword_;
    QString newPassword_;
    bool passwordChanged_ = false;
};

// Gives the options dialog the two pages above.
void RegisterOptionPages();

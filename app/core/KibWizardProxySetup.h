#pragma once

#include "Interfaces.h"
#include "JovForms.h"

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
struct IVeyDBTaskProxyServer;

// Where the wizard finds the stored proxy choices (the database task
// layer's proxy-server domain of the open store).
using TKibProxyServerProvider = std::function<IPtr<IVeyDBTaskProxyServer>()>;
void SetKibProxyServerProvider(TKibProxyServerProvider provider);

class TfrmKibWizardProxySetup : public TfrmJovWizard {
public:
    explicit TfrmKibWizardProxySetup(IPtr<IVeyDBTaskProxyServer> server = {},
                                     QWidget* parent = nullptr);
    ~TfrmKibWizardProxySetup() override;

    // 0 HTTP, 1 HTTPS, 2 FTP, another value none; the modal result.
    int Execute(uint8_t kind);
    [[nodiscard]] bool Changed() const { return changed_; }
    // Called after a run that saved settings: the running services take them
    // (the network task manager applies them through the system service).
    std::function<void()> OnSettingsChanged;

    [[nodiscard]] QRadioButton* rbHTTPProxy() const { return rbHTTP_; }
    [[nodiscard]] QRadioButton* rbHTTPSProxy() const { return rbHTTPS_; }
    [[nodiscard]] QRadioButton* rbFTPProxy() const { return rbFTP_; }
    [[nodiscard]] QRadioButton* rbDoNotUseProxy() const { return rbNone_; }
    [[nodiscard]] QRadioButton* rbUseSystemProxy() const { return rbSystem_; }
    [[nodiscard]] QRadioButton* rbUseCustomProxy() const { return rbCustom_; }
    [[nodiscard]] QLineEdit* cxtedProxyAddress() const { return address_; }
    [[nodiscard]] QLineEdit* cxtedPort() const { return port_; }
    [[nodiscard]] QComboBox* cxcbProxyType() const { return type_; }
    [[nodiscard]] QCheckBox* cxchkUseAnonymous() const { return anonymous_; }
    [[nodiscard]] QLineEdit* cxedUsername() const { return user_; }
    [[nodiscard]] QLineEdit* cxedPassword() const { return password_; }
    [[nodiscard]] QWidget* cxtsProxySettings() const { return settingsPage_; }

    void acNextExecute() { GoNext(); }
    void acBackExecute() { GoBack(); }
    void acCancelExecute();

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    void BuildPages();
    void ShowPageOne();
    void ShowPageTwo();
    void LoadSettings();
    void Finish();
    void EnableDetails();
    void AnonymousChanged();
    [[nodiscard]] bool Refuse(const QString& message, QWidget* field);
    [[nodiscard]] uint8_t CheckedKind() const;

    IPtr<IVeyDBTaskProxyServer> server_;
    bool changed_ = false;
    QRadioButton* rbHTTP_ = nullptr;
    QRadioButton* rbHTTPS_ = nullptr;
    QRadioButton* rbFTP_ = nullptr;
    QLabel* ftpDescription_ = nullptr;
    QWidget* settingsPage_ = nullptr;
    QRadioButton* rbNone_ = nullptr;
    QRadioButton* rbSystem_ = nullptr;
    QRadioButton* rbCustom_ = nullptr;
    QGroupBox* details_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* portLabel_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLabel* typeLabel_ = nullptr;
    QComboBox* type_ = nullptr;
    QCheckBox* anonymous_ = nullptr;
    QLabel* userLabel_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLineEdit* password_ = nullptr;
};

#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QTimer;

// The wizards and views that the program-wide commands open, supplied by
// the areas that build them. A command whose wizard is not supplied stays
// disabled; each runner returns the wizard's modal result.
struct TdmMainFunctionHooks {
    std::function<int(int mode)> RunBlogAccountWizard;
    std::function<int(int mode)> RunMicroBlogAccountWizard;
    std::function<int(bool ftpPage)> RunOnlineStorageWizard;
    std::function<int(int mode)> RunFtpAccountWizard;
    std::function<int(int page)> RunProxySetupWizard;
    std::function<int()> RunImportPostWizard;
    std::function<int()> RunImportPhotoWizard;
    std::function<void()> ShowAbout;
    std::function<void()> ShowBlogGroupSetup;
    std::function<bool()> HasWebDiaryAccount;
    std::function<bool()> HasWebAlbumAccount;
    std::function<bool()> HasMicroBlogAccounts;
    // A blog-account wizard opened by another window.
    std::function<bool()> IsBlogAccountWizardOpen;
};

// The commands that many windows show on their ribbons.
class TdmMainFunction : public QObject {
public:
    TdmMainFunction();
    ~TdmMainFunction() override;

    TdmMainFunctionHooks Hooks;

    [[nodiscard]] bool RunWebDiarySignUp();
    [[nodiscard]] bool RunPersonalWebDiaryWizard();
    bool RunBlogAccountWizard(bool add);
    void RunMicroBlogAccountWizard();
    bool RunOnlineStorageWizard();
    bool RunOnlineStorageFtpWizard();
    bool RunFtpAccountWizardNew();
    bool RunFtpAccountWizard();
    void OpenHostedServiceHome();

    // Sets every command's enabled state; runs on a short timer as well.
    void UpdateActions();
    [[nodiscard]] std::vector<QAction*> Actions() const;
    [[nodiscard]] QAction* Action(const QString& name) const;

    [[nodiscard]] static QString ContactAddress();
    [[nodiscard]] static QString SupportAddress();
    [[nodiscard]] static QString HomeAddress();

    QAction* acImportBlog = nullptr;
    QAction* acProxySetup = nullptr;
    QAction* acOptions = nullptr;
    QAction* acNewBlogAccount = nullptr;
    QAction* acImportPhoto = nullptr;
    QAction* acImageUploadMethod = nullptr;
    QAction* acAbout = nullptr;
    QAction* acSpellCheckOption = nullptr;
    QAction* acNewMicroBlogAccount = nullptr;
    QAction* acWriteMicroBlog = nullptr;
    QAction* acOnlineStorageSetup = nullptr;
    QAction* acCheckForUpdate = nullptr;
    QAction* acContactUs = nullptr;
    QAction* acHelp = nullptr;
    QAction* acBrowseLumivoSpace = nullptr;
    QAction* acProxySetupButton = nullptr;
    QAction* acBlogListProfileSetup = nullptr;
    QAction* acWebDiaryAccountSetup = nullptr;
    QAction* acGoMainForm = nullptr;

    void acImportBlogExecute();
    void acProxySetupExecute();
    void acOptionsExecute();
    void acImportPhotoExecute();
    void acAboutExecute();
    void acSpellCheckOptionExecute();
    void acWriteMicroBlogExecute() {}
    void acWriteMicroBlogUpdate();
    void acCheckForUpdateExecute();
    void acContactUsExecute();
    void acHelpExecute();
    void acBlogListProfileSetupExecute();
    void acGoMainFormExecute();

private:
    void DataModuleCreate();
    [[nodiscard]] bool RunBlogAccountWizardMode(int mode);
    void ShowOptionsPage(int pageId);
    void AskForBlogAccount();

    std::unique_ptr<QTimer> updateTimer_;
};

[[nodiscard]] TdmMainFunction* dmMainFunction();
void SetdmMainFunction(std::unique_ptr<TdmMainFunction> module);

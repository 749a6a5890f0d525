#pragma once

#include "JovForms.h"

#include <functional>

class QLabel;
class QMovie;
class QPlainTextEdit;
struct TVeyVersionUpdateResultRec;

constexpr UINT WM_KIB_WIZARD_PAGE = 3337;

// "Check For Update": a check the user asked for, or the result of one that
// ran by itself.
class TfrmKibWizardVersionCheck : public TfrmJovWizard {
public:
    explicit TfrmKibWizardVersionCheck(QWidget* parent = nullptr);
    ~TfrmKibWizardVersionCheck() override;

    void StartCheck();
    void ShowResult(const TVeyVersionUpdateResultRec& result);
    // The task manager's answer to StartCheck.
    void OnVersionCheckResult(const TVeyVersionUpdateResultRec* result);

    void acNextExecute();
    void acCancelExecute();

    // The details shown for a new version.
    [[nodiscard]] static QString DetailsText(const TVeyVersionUpdateResultRec& result,
                                             const QString& currentVersion);
    // Only links of the web's secure scheme leave the program.
    [[nodiscard]] static bool MayOpenLink(const QString& link);

    std::function<void()> OnWindowClosed;
    // Opens a link; the shell unless set.
    std::function<void(const QString& link)> OpenLink;
    // Asks the version check of the task manager; unless set, the task manager's.
    std::function<void()> RequestCheck;

    QLabel* lblVersionCheck = nullptr;
    QPlainTextEdit* mmNewUpdate = nullptr;
    QWidget* cxtsPrgress = nullptr;
    QLabel* jvgifaniProgress = nullptr;

protected:
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void closeEvent(QCloseEvent* event) override;
    void ThemeChanged(const TJovThemeInfoRec& theme) override;

private:
    void ShowCheckingPage();
    void ShowFoundPage(const TVeyVersionUpdateResultRec& result);
    void ShowNoUpdatePage();
    void Open(const QString& link);
    void Unhook();

    QString downloadLink_;
    QString question_;
    QString yesLink_;
    QString noLink_;
    bool hooked_ = false;
};

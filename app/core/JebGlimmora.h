#pragma once

#include "Interfaces.h"
#include "KibObserver.h"
#include "LannixBlogAccountIntf.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct IKibDialogs;
class QSystemTrayIcon;
class TMessageWindow;
class QTimer;
class TJovFileDataUtilsAppOptions;

constexpr uint32_t WM_JEB_APP_SHUTDOWN = 3413;
constexpr uint32_t WM_JEB_PENDING_TASKS = 3443;

// The notification-area icon. It is made with its picture wherever there is
// a screen; TrayAvailable says whether the desktop shows it.
class TJovSystemTrayManager {
public:
    TJovSystemTrayManager();
    ~TJovSystemTrayManager();
    TJovSystemTrayManager(const TJovSystemTrayManager&) = delete;
    TJovSystemTrayManager& operator=(const TJovSystemTrayManager&) = delete;

    std::function<void(bool& restored)> OnRestore;
    std::function<void(bool& minimized)> OnMinimize;
    std::function<void(int x, int y)> OnPopup;
    // Fired when the retries of ShowTrayIcon have run out without a tray.
    std::function<void()> OnTrayMissing;

    // Shows the icon; without a tray yet it tries again three times, a second
    // apart, from the event loop.
    void ShowTrayIcon();
    void MinimizeToTray();
    void Restore();
    void UnhookEvents();
    enum class TButton { Left, Right, Middle };
    void TrayMouseUp(TButton button, int x, int y);

    [[nodiscard]] bool InTray() const { return inTray_; }
    [[nodiscard]] bool HasIcon() const { return icon_ != nullptr; }
    [[nodiscard]] QSystemTrayIcon* Icon() const { return icon_.get(); }
    [[nodiscard]] bool TrayAvailable() const;
    [[nodiscard]] bool RetryPending() const { return retryPending_; }

    static constexpr int kRetryIntervalMs = 1000;
    static constexpr int kMaxRetries = 3;

private:
    void TryShow();

    std::unique_ptr<QSystemTrayIcon> icon_;
    bool inTray_ = false;
    bool retryPending_ = false;
    int retries_ = 0;
};

// What the controller does through areas that are built on top of it; each
// area fills in its part. An empty hook does nothing (counts give 0).
struct TJebGlimmoraHooks {
    std::function<bool()> IsMainWindowVisible;
    std::function<void()> PrepareFirstShow;
    std::function<void()> ShowMainWindow;
    std::function<void()> MaximizeIfMinimized;
    std::function<void()> HideMainWindow;
    std::function<void()> NewArticle;
    std::function<void(bool)> RefreshSNSAccounts;
    std::function<void()> StartNetworkTasks;
    std::function<void()> StopNetworkTasks;
    std::function<void()> SetThreadsReady;
    // Lets the scheduler thread start due jobs; from then on every tick wakes it.
    std::function<void()> ReleaseScheduler;
    std::function<void(bool manual)> CheckForUpdate;
    std::function<int()> CountPendingTasks;
    std::function<void()> StartPendingTasks;
    std::function<void()> ShowOutbox;
    std::function<bool()> CloseSecondaryWindows;
    std::function<void(bool started, int x, int y)> PopupTrayMenu;
    // Answers of the question boxes: true for Yes; the three-way one gives
    // 1 Yes, 0 No, -1 Cancel.
    std::function<bool(const QString&)> AskYesNo;
    std::function<int(const QString&)> AskYesNoCancel;
};

// Follows whether the web-diary feature is on: the state, and a value that
// is the state again.
class TKibSNSAccountUpdateObserver : public TKibObserver {
public:
    std::function<void(uint8_t state, int32_t value)> OnWebDiaryStateChanged;
};

class TKibSNSAccountUpdateSubject : public TKibSubject {
public:
    uint8_t State = 1;

protected:
    void Update(TKibObserver* observer) override;
};

// The user's account on the hosted web-diary service while the program
// runs: blog account 1 on host 89. UI thread.
class TKibSNSAccountManager {
public:
    static constexpr int32_t kAccountId = 1;
    static constexpr int32_t kHostId = 89;

    TKibSNSAccountManager();
    ~TKibSNSAccountManager();
    TKibSNSAccountManager(const TKibSNSAccountManager&) = delete;
    TKibSNSAccountManager& operator=(const TKibSNSAccountManager&) = delete;

    // Reads the stored account; false when there is none. Set by the
    // program once a store is open.
    std::function<bool(int32_t accountId, TJovBlogAccountInfoRec& account)> ReadAccount;
    // What the manager does through the areas above it; each does nothing
    // while unset.
    struct THooks {
        // The store's integer option, the default when it has none.
        std::function<int32_t(const QString& code, int32_t defaultValue)> ReadIntegerOption;
        std::function<void(int32_t id, int32_t hostId, const QString& login,
                           const QString& password)>
            AddPlanningTask;
        std::function<void(int32_t id)> RemovePlanningTask;
        // The load-database window in its web-diary sign-in mode; 1 when the
        // user signed in.
        std::function<int(TJovBlogAccountInfoRec& account)> SignInWindow;
    } Hooks;

    [[nodiscard]] bool HasAccount() const { return !account_.UserName.isEmpty(); }
    // Reads the account from the store; without one the manager holds none
    // and the service's default host is planned instead.
    bool LoadAccount(bool fromDatabase = true);
    // The service's host name for its planning entry; a setting, empty by
    // default.
    [[nodiscard]] static QString ServiceHostName();
    void RegisterDefaultHost();
    // On unless the store's "ENABLE_WEB_DIARY" is 0; announced to every
    // observer. With the flag the option is not read.
    uint8_t RefreshEnabled(bool skipOption);
    void SetEnabled(uint8_t state);
    [[nodiscard]] uint8_t Enabled() const { return subject_.State; }
    TKibSNSAccountUpdateObserver* AddUpdateObserver();
    void RemoveUpdateObserver(TKibSNSAccountUpdateObserver* observer);
    bool SignIn(TJovBlogAccountInfoRec& account);
    void SetAccountName(const QString& name) { account_.Name = name; }
    void SetPassword(const QString& password) { account_.Password = password; }
    void SetCurrentAccount(const TJovBlogAccountInfoRec& account) { account_ = account; }
    [[nodiscard]] const TJovBlogAccountInfoRec& Account() const { return account_; }
    [[nodiscard]] int32_t AccountId() const { return account_.Id; }
    [[nodiscard]] int32_t HostId() const { return account_.HostId; }
    [[nodiscard]] const QString& UserName() const { return account_.UserName; }
    [[nodiscard]] const QString& Password() const { return account_.Password; }
    [[nodiscard]] const QString& SecondText() const { return account_.Text2; }
    // The service's address; empty by default, and then no web-diary
    // account is asked for.
    [[nodiscard]] static QString ServiceAddress();
    // The user's invite address on the service; empty without an account
    // or an address.
    void GetInviteLink(QString& text) const;

private:
    TJovBlogAccountInfoRec account_;
    TKibSNSAccountUpdateSubject subject_;
    std::vector<std::unique_ptr<TKibSNSAccountUpdateObserver>> observers_;
};

// The application controller.
class TJebGlimmora {
public:
    TJebGlimmora();
    ~TJebGlimmora();
    TJebGlimmora(const TJebGlimmora&) = delete;
    TJebGlimmora& operator=(const TJebGlimmora&) = delete;

    TJebGlimmoraHooks Hooks;
    std::function<void()> OnShutdown;
    // Asks the application object to end (the program body's terminate).
    std::function<void()> OnTerminate;

    void Start();
    [[nodiscard]] bool CanClose();
    void Shutdown(bool ask);
    void BeginShutdown();
    void PostShutdown();
    [[nodiscard]] bool PromptPendingTasks(bool atStart);
    // The controller window's handler of its own messages.
    void WndProc(uint32_t message, intptr_t wParam);

    void OnTrayRestore(bool& restored);
    void OnTrayMinimize(bool& minimized);
    void OnTrayPopup(int x, int y);
    // Without a tray the program is never left without a window.
    void OnTrayMissing();

    // Read on the UI thread and on library threads.
    [[nodiscard]] bool IsShuttingDown() const { return shuttingDown_.load(); }
    void SetShuttingDown(bool value) { shuttingDown_ = value; }
    [[nodiscard]] bool Started() const { return started_; }
    [[nodiscard]] bool Terminating() const { return terminating_; }
    bool DatabaseOpen = false;

    [[nodiscard]] TJovFileDataUtilsAppOptions* AppOptions() const { return appOptions_.get(); }
    [[nodiscard]] TJovSystemTrayManager* TrayManager() const { return trayManager_.get(); }
    [[nodiscard]] QTimer* StartTimer() const { return startTimer_.get(); }
    // The program's file dialogs, made on first use so that a controller
    // without the system library still starts.
    [[nodiscard]] IKibDialogs* Dialogs();
    [[nodiscard]] TKibSNSAccountManager& SNSAccountManager() { return snsAccountManager_; }

private:
    void StartTimerTick();
    void ReleaseTrayManager();

    std::unique_ptr<TMessageWindow> controllerWindow_;
    std::unique_ptr<QTimer> startTimer_;
    std::unique_ptr<TJovFileDataUtilsAppOptions> appOptions_;
    std::unique_ptr<TJovSystemTrayManager> trayManager_;
    IPtr<IKibDialogs> dialogs_;
    TKibSNSAccountManager snsAccountManager_;
    bool terminating_ = false;
    bool started_ = false;
    std::atomic<bool> shuttingDown_{false};
};

[[nodiscard]] TJebGlimmora* JebGlimmora();
void SetJebGlimmora(std::unique_ptr<TJebGlimmora> controller);

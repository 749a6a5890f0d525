#pragma once

#include "DateTime.h"
#include "MessageWindow.h"
#include "Thread.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QWidget;
class TJovThemeClient;
struct TJovThemeInfoRec;

// One modeless window whose input the application passes on. Mode 1 passes
// every message it takes, mode 2 none, any other mode key-down, key-up, cut,
// copy and paste.
struct TJovDialogWindowRec {
    uint8_t Mode = 0;
    HWND Handle = 0;
};

// One item of an image combo of the editor repository.
struct TJovImageComboItem {
    QVariant Value;
    QString Description;
    int ImageIndex = -1;  // -1: no image
};

struct TJovGridStyle {
    QColor Color;
    QColor TextColor;
    QFont Font;
};

// Opens a file or address in the desktop's handler, on a thread of its own,
// after a random wait below 2 s when asked to; frees itself.
class TJovExecuteThread final : public TThread {
public:
    TJovExecuteThread(QString target, bool delay);

protected:
    void Execute() override;

private:
    QString target_;
    bool delay_;
};

// What the program shares beyond any one window: grid styles and editor
// items, application hooks, modeless windows, broadcasts to every form,
// closing secondary windows and small shell services.
class TdmApplicationMain : public QObject {
public:
    TdmApplicationMain();
    ~TdmApplicationMain() override;

    void InstallApplicationHooks();
    // Every message that reaches the application window; true when handled.
    bool ApplicationMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void ApplicationActivate();
    void ThemeChanged(const TJovThemeInfoRec& theme);

    // Sends the message to every open form, oldest first, and returns when
    // all have handled it.
    void BroadcastToForms(UINT msg, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] bool ChooseBackupFile(const QString& databasePath, QString& backupFile);
    [[nodiscard]] bool CloseSecondaryWindows();
    void ShowInExplorer(const QString& filePath);
    void CopyToClipboard(const QString& text);
    [[nodiscard]] QString GetClipboardText() const;
    void AddBlogAccountImage(int value, int imageIndex);
    void AddMicroBlogAccountImage(int value, int imageIndex);
    void AddMicroBlogProviderImage(int value, int imageIndex);
    int RegisterDialogWindow(const TJovDialogWindowRec& entry);
    void UnregisterDialogWindow(const TJovDialogWindowRec& entry);
    void ShowMainWindow();
    [[nodiscard]] static QString EscapeAmpersands(const QString& text);
    void ShellOpen(const QString& target, bool delay);
    // Brings the photo's window forward (1) or opens one (0); -1 while no
    // photo window can be made.
    int OpenPhotoEditor(int32_t photoId, int32_t flag);
    [[nodiscard]] static TDateTime TruncateToMinute(TDateTime value);
    void ListDrives(QStringList& list) const;
    // The short part of a hint as shown: "{JEBPIPE}" becomes "|".
    [[nodiscard]] static QString PrepareHint(const QString& hint);

    [[nodiscard]] const std::vector<TJovDialogWindowRec>& DialogWindows() const {
        return dialogWindows_;
    }
    [[nodiscard]] std::vector<TJovImageComboItem>& RepositoryItems(const QString& name);
    [[nodiscard]] TJovGridStyle& Style(const QString& name);
    [[nodiscard]] QAction* FeedReaderTemplateAction(const QString& name) const;
    [[nodiscard]] QString BackupDefaultExt() const { return QStringLiteral("jebbackup"); }
    [[nodiscard]] QString BackupFilter() const;
    [[nodiscard]] QString BackupTitle() const { return QStringLiteral("Journal Backup File"); }

    // Seams of the areas built on this module; each has a working default.
    std::function<QWidget*()> MainWindow;     // the visible main window
    std::function<bool()> ControllerStarted;  // the application controller's start
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> TakesDialogMessage;
    std::function<QString(const QString& folder, const QString& name)> ChooseBackupName;
    std::function<void(int templateId)> StoreFeedReaderTemplate;  // the "FR_TEMPLATE" option
    std::function<void(QWidget* activeForm)> NotifyApplicationActivated;
    // Opens a file or address; called from the execute thread.
    static void SetShellOpener(std::function<void(const QString&)> opener);
    // The photos part's window opener (one per process).
    static void SetPhotoEditorOpener(std::function<int(int32_t photoId, int32_t flag)> opener);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyImageChoices();
    void SelectFeedReaderTemplate(QAction* action, int templateId);

    std::vector<TJovDialogWindowRec> dialogWindows_;
    bool hooksInstalled_ = false;
    std::map<QString, std::vector<TJovImageComboItem>> repository_;
    std::map<QString, TJovGridStyle> styles_;
    QActionGroup* themeActions_ = nullptr;
    std::unique_ptr<TJovThemeClient> themeClient_;
};

[[nodiscard]] TdmApplicationMain* dmApplicationMain();
void SetdmApplicationMain(std::unique_ptr<TdmApplicationMain> module);

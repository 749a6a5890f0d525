#pragma once

#include "IKibMainWindowHost.h"
#include "JovForms.h"
#include "KibMainMessageWindow.h"
#include "MessageWindow.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class IKibNoteListFrame;
class IKibTweetBrowser;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPoint;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class TIniFile;
class TJebNavBar;
class TJebRibbon;
class TJebRibbonStatusBar;
class TJovArticleDataPane;
class TJovCustomArticleViewController;
class TJovModuleViewController;
class TJovThemeClient;
class TframScheduler;
class TKibMicroBlogPanel;
class TframViewPageControl;
class TKibSchedulerDateViewController;
class TJovArticleDateViewController;
class TJovBlogListViewController;

// The modules of the main window by id.
enum : uint8_t {
    kModuleScheduler = 0,
    kModuleArticle = 1,
    kModuleNote = 2,
    kModulePhoto = 3,
};

// {view kind, controller} in the order the window created the views.
struct TJovViewInfoRec {
    uint16_t Kind = 0;
    TJovModuleViewController* Controller = nullptr;
};
using TJovViewInfoArray = std::vector<TJovViewInfoRec>;

// The pictures of a ribbon item: indexes into the images module's 16 and 32
// lists; -1 for none.
struct TKibRibbonImageRec {
    const char* Item;
    int Small;
    int Large;
};
// Every ribbon command and menu item of the main window that has pictures.
[[nodiscard]] const std::vector<TKibRibbonImageRec>& KibRibbonImages();

class TJovMicroBlogListViewController;

// The program's visible main window: the ribbon, four modules with their
// navigation bars and data areas, the status bar and the hidden program-wide
// message window.
class TfrmKibMain : public TfrmTask {
public:
    // What the window asks of the parts above it goes to host, which must
    // outlive the window; without one, none of those parts is there.
    explicit TfrmKibMain(IKibMainWindowHost& host);
    TfrmKibMain();
    ~TfrmKibMain() override;

    void ShowModule(uint8_t module, bool activate);
    [[nodiscard]] uint8_t GetActiveModule() const;
    void ShowTotal(int count);
    // The calendar's count of shown events, on its own status item.
    void ShowSchedulerTotal(int count);
    void ShowAlertCount(int count);
    void ShowPrintJobCount(int count);
    void ShowOutboxProgress(int outboxCount);
    void RefreshActiveTotal();
    void ShowOrganizerModule(bool visible, bool setToggle, bool persist);
    void ShowPhotoModule(bool visible, bool setToggle, bool persist);
    void ShowNoteModule(bool visible, bool setToggle, bool persist);
    void ToggleNavigationPane();
    // The close check: false while an archive is purged or the controller
    // keeps the program open.
    [[nodiscard]] bool CanCloseProgram();
    void ToggleRibbon();

    void PrepareFirstShow();
    void SaveLayout();
    void RebuildNewArticleCommands(bool askDefaultEditor, uint8_t editorKind);
    void OnArticleViewChanged(int newViewId, int previousViewId);
    [[nodiscard]] bool FirstShowDone() const { return firstShowDone_; }

    // The program-wide message window's procedure; 0 for every number.
    LRESULT MessageWndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Whether the number is one of those the window handles or consumes.
    [[nodiscard]] static bool HandlesMessage(UINT msg);
    [[nodiscard]] static const std::vector<UINT>& HandledMessages();

    [[nodiscard]] bool Closing() const { return closing_; }
    void SetClosing(bool closing) { closing_ = closing; }

    // View lookups; nil when the module offers no view of that kind.
    [[nodiscard]] TJovCustomArticleViewController* ArticleView(uint8_t kind) const;
    [[nodiscard]] TJovCustomArticleViewController* CurrentArticleView() const;
    [[nodiscard]] TJovModuleViewController* PhotoView(uint16_t kind) const;
    [[nodiscard]] TJovModuleViewController* NoteView(uint16_t kind) const;
    [[nodiscard]] TJovModuleViewController* ActivePhotoView() const;
    [[nodiscard]] const TJovViewInfoArray& ArticleViews() const { return articleViews_; }
    [[nodiscard]] const TJovViewInfoArray& PhotoViews() const { return photoViews_; }
    [[nodiscard]] const TJovViewInfoArray& NoteViews() const { return noteViews_; }

    [[nodiscard]] TframScheduler* Scheduler() const { return scheduler_; }
    [[nodiscard]] TKibMicroBlogPanel* MicroBlogPanel() const { return microBlog_; }
    [[nodiscard]] TKibSchedulerDateViewController* OrganizerDateView() const {
        return organizerDate_;
    }
    [[nodiscard]] TJebRibbon* Ribbon() const { return ribbon_; }
    [[nodiscard]] TJebNavBar* NavBar(uint8_t module) const;
    [[nodiscard]] QStackedWidget* ModulePages() const { return modules_; }
    [[nodiscard]] TJebRibbonStatusBar* StatusBar() const { return status_; }
    [[nodiscard]] TframViewPageControl* ViewPageControl() const { return viewPages_; }
    [[nodiscard]] TJovArticleDataPane* ArticlePane() const { return articlePane_.get(); }
    [[nodiscard]] int TabOfModule(uint8_t module) const;
    [[nodiscard]] QAction* Action(const QString& objectName) const;
    [[nodiscard]] QMenu* Menu(const QString& objectName) const;
    // The pop-up of a blog-view node by its type (low 7 bits); null for none.
    [[nodiscard]] static const char* BlogNodeMenuName(uint8_t nodeType);
    // Opens the named pop-up at the screen point (not modal).
    void PopupMenu(const QString& objectName, const QPoint& at);

protected:
    void GetStorageName(QString& name) const override;
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ThemeChanged(const TJovThemeInfoRec& theme) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitializeWindow();
    void BuildRibbon();
    void BuildBackstage();
    void BuildSearchCommands();
    void BuildStatusBar();
    QWidget* BuildModulePage(const char* pageName, const char* navName, const char* containerName,
                             TJebNavBar*& navBar, QWidget*& container);
    void BuildModules();
    void BuildArticleModule();
    void BuildPhotoModule();
    void BuildNoteModule();
    void BuildOrganizerModule();
    void BindOrganizerCommands();
    void SetRibbonImages();
    void OrganizerViewChanged(int kind);
    void ApplyStoredOrganizerView();
    bool AskCloseAction(uint8_t& action, bool& dontAskAgain);
    void MinimizeToTray();
    void HookNavBar(uint8_t module);
    void SyncFromTab(int tab);
    void UpdateNavPaneCommand();
    void UpdateRibbonCommand();
    void UpdateDeleteArticleCommand(int kind);
    void AdaptPhotoCommands(uint16_t kind);
    void BindWebAlbumCommands();
    void ApplyNoteViewContext();
    // The Microblog bar and the account tree's menu run the micro-blog list
    // view's commands and follow their state.
    void BindMicroBlogCommands(TJovMicroBlogListViewController& view);
    void UpdateNoteCommands();
    void ActivateNavGroupOfKind(uint8_t module, uint16_t kind);
    void PlaceContextLabel();
    void ShowMicroBlogAccount(int32_t account, uint8_t tab);
    void ShowOutbox();
    void EditorClosed(int kind, int32_t id, bool saved);
    QAction* NewAction(const char* objectName, const QString& caption, const QString& hint = {});
    // The item (made when missing) runs the command and follows its enabled
    // state; its caption and hint are the given ones, else the command's. A
    // missing command leaves the item disabled.
    QAction* BindItem(const char* item, QAction* command, const QString& caption = {},
                      const QString& hint = {});
    void AttachMenu(const char* item, QMenu* menu);
    // A pop-up of the named items; a null name is a separator.
    QMenu* NewMenu(const char* name, std::initializer_list<const char*> items);
    void BindMainCommands();
    void BuildMainMenus();
    void BuildGridMenus();
    void UpdatePrintCommand();
    void PopupTrayMenu(bool started, const QPoint& at);
    [[nodiscard]] TJovModuleViewController* ViewOfGroup(uint8_t module, int group) const;
    [[nodiscard]] TJovArticleDateViewController* DateView() const;
    [[nodiscard]] TJovBlogListViewController* BlogView() const;

    TJebRibbon* ribbon_ = nullptr;
    TJebRibbonStatusBar* status_ = nullptr;
    QStackedWidget* modules_ = nullptr;
    TJebNavBar* navBars_[4] = {};
    QWidget* containers_[4] = {};
    QFrame* contextLabel_ = nullptr;
    QProgressBar* outboxProgress_ = nullptr;
    QComboBox* calendarViewMode_ = nullptr;
    TframViewPageControl* viewPages_ = nullptr;
    std::unique_ptr<TJovArticleDataPane> articlePane_;
    TJovViewInfoArray articleViews_;
    TJovViewInfoArray photoViews_;
    TJovViewInfoArray noteViews_;
    TJovViewInfoArray organizerViews_;
    TframScheduler* scheduler_ = nullptr;
    TKibMicroBlogPanel* microBlog_ = nullptr;
    TKibSchedulerDateViewController* organizerDate_ = nullptr;
    std::unique_ptr<TMessageWindow> messages_;
    std::unique_ptr<TIniFile> generalForm_;
    std::unique_ptr<TJovThemeClient> theme_;
    IKibMainWindowHost& host_;
    std::function<void()> detachTaskStatus_;
    uint8_t activeModule_ = kModuleArticle;
    bool closing_ = false;
    bool firstShowDone_ = false;
    bool syncing_ = true;
};

[[nodiscard]] TfrmKibMain* frmKibMain();

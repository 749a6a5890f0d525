/*
 * Builds the program's main window: a ribbon, a stack of module pages that each pair a navigation
 * bar with a data container, and a status bar. The constructor makes the widgets and then the
 * module views; PrepareFirstShow later loads the stored layout, activates the shown views and
 * picks the module. Tab changes end in SyncFromTab, which sets activeModule_ and with it the page,
 * the commands and the totals. Navigation bar changes go through the handlers of HookNavBar, which
 * find a view by its group's tag. Requests from elsewhere arrive as numbered messages in
 * MessageWndProc. The flags syncing_ and firstShowDone_ hold handlers back while the window
 * changes its own state.
 */
#include "KibFormMain.h"

#include "KibNoMainWindowHost.h"

#include "CoreLog.h"
#include "IniFile.h"
#include "JebGlimmora.h"
#include "JebNavBar.h"
#include "JebRibbon.h"
#include "JebRibbonStatusBar.h"
#include "JebSkinManager.h"
#include "JovDesktopAlert.h"
#include "JovFileDataUtils.h"
#include "JovFileStorage.h"
#include "JovMyArticles.h"
#include "JovMyNotes.h"
#include "JovMyPhotos.h"
#include "JovMyScheduler.h"
#include "JovOptionFrames.h"
#include "KibDataArticle.h"
#include "KibDataMainFunction.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTemplate.h"
#include "KibDlgArticleModeNotForPost.h"
#include "KibDummyMain.h"
#include "KibFrameCalendar.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameNoteList.h"
#include "KibFrameScheduler.h"
#include "KibFrames.h"
#include "KibLibDlg.h"
#include "KibMainMessages.h"
#include "KibMainRecentEntries.h"
#include "KibMainSearch.h"
#include "KibMainWidgets.h"
#include "KibMicroBlogPanel.h"
#include "KibObjThemeManager.h"
#include "LannixArticleIntf.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// MessageWndProc answers this number by applying the active photo view's selection again, whatever
// the view's kind. WM_KIB_MAIN_PHOTO_VIEW does the same for kind 1 alone. The number is also in
// the HandledMessages list.
constexpr UINT WM_KIB_MAIN_WEB_ALBUM_APPLY = 2323;

// Settings files of the storage by index.
constexpr int kGeneralFormFile = 4;
// A navigation bar has a pair of files: the first goes through LoadFromIniFile and SaveToIniFile,
// the Ext one through LoadStateFromFile and SaveStateToFile. Keep the two of a pair together when
// a bar is added.
constexpr int kArticlesNavBarFile = 6;
constexpr int kArticlesNavBarExtFile = 7;
constexpr int kPhotosNavBarFile = 10;
constexpr int kPhotosNavBarExtFile = 11;
constexpr int kNotesNavBarFile = 12;
constexpr int kNotesNavBarExtFile = 13;
// The first ribbon file holds the ribbon's layout, the Ext file the index of the active tab.
constexpr int kMainRibbonFile = 14;
constexpr int kMainRibbonExtFile = 15;

// Pages of the module page control by module id.
constexpr int kModulePage[] = {4, 1, 3, 2};

// Not an owning pointer. The constructor sets it and the destructor clears it if it still names
// that window, so it is null before the window is made and after it is gone.
TfrmKibMain* gMainForm = nullptr;

// A bar without groups (a module that is not built) has no active group.
int ActiveGroupTag(const TJebNavBar* bar) {
    // Gives the tag of the active group, or -1 when the index lies outside the bar's groups. In
    // the article bar tag 0 is the entry group and 1 the blog group, so -1 matches neither.
    const int group = bar->ActiveGroup();
    return group >= 0 && group < int(bar->GroupOrder().size()) ? bar->GroupTag(group) : -1;
}

// The index is narrowed to one byte, so it has to lie between 0 and 255. Without a file storage
// the path is empty, and QFile::exists then reports no file.
QString SettingsFile(int index) {
    return JovFileStorage() ? JovFileStorage()->GetFilePath(static_cast<uint8_t>(index))
                            : QString();
}

// The English text is the lookup key within the TfrmKibMain context, so changing a literal also
// drops its translation. Texts with %d are filled in after the lookup, which means a translation
// has to keep the %d.
QString Text(const char* text) {
    return QCoreApplication::translate("TfrmKibMain", text);
}

// Reads a message parameter as a pointer, with no check of null or type. Callers test for 0 before
// they dereference it, and the object has to exist until the message has been handled.
template <class T>
T* PointerOf(WPARAM value) {
    return reinterpret_cast<T*>(value);
}

// Turns a page id of viewPages_ into the kind of an article view. Ids 3 and 4 are two modes of one
// date view: 4 is the month mode, as OnArticleViewChanged sets it. Other numbers, 2 among them,
// give the category view, so an unknown stored id still leads to a kind.
int ViewIdKind(int viewId) {
    switch (viewId) {
        case 1:
            return kArticleViewTag;
        case 3:
        case 4:
            return kArticleViewDate;
        default:
            return kArticleViewCategory;
    }
}

// One panel of the backstage's New page. Panel, Label and NewLabel are object names by which later
// code finds the widgets; Caption and NewCaption are the texts shown.
struct TBackstagePanel {
    const char* Panel;
    const char* Label;
    const char* NewLabel;
    const char* Caption;
    const char* NewCaption;
};
// The order is that of the module ids, because ShowBackstagePanel takes an index into this table:
// 0 for the scheduler, 2 for the notes and 3 for the photos. Moving a row would show or hide the
// wrong panel.
const TBackstagePanel kBackstagePanels[] = {
    {"lmdpnfMyOrganizer", "lblMyScheduler", "lblNewEvent", "Zu Vozoravar", "Event"},
    {"lmdpnfMyArticle", "lblMyArticle", "lblNewArticle1", "My Pennolo", "Entry"},
    {"lmdpnfMyNote", "lblMyNote", "lblNewNote", "My Microblog", "Note"},
    {"lmdpnfMyPhoto", "lblMyPhoto", "lblNewPhoto", "My Album", "Photo"},
};

}  // namespace

namespace {

// The host used by the constructor without arguments. As a function static it is made on the first
// call and lives until the program ends, so it outlasts the window that refers to it.
TKibNoMainWindowHost& NoMainWindowHost() {
    static TKibNoMainWindowHost host;
    return host;
}

}  // namespace

TfrmKibMain* frmKibMain() {
    return gMainForm;
}

// Creation

TfrmKibMain::TfrmKibMain() : TfrmKibMain(NoMainWindowHost()) {}

// The destructor still calls the host, so a host passed in has to outlive the window.
TfrmKibMain::TfrmKibMain(IKibMainWindowHost& host) : host_(host) {
    setObjectName(QStringLiteral("frmKibMain"));
    // The window lives until the program frees it after the message loop.
    SetFreeOnClose(false);
    setWindowFlag(Qt::Window);
    // Set before the build steps, so that code running inside them can already find the window
    // through frmKibMain().
    gMainForm = this;
    closing_ = false;
    setFont(QApplication::font());
    resize(1200, 760);
    // This has to come before BuildModules, which puts its pages into modules_ and ends with a
    // ShowModule call that needs the ribbon, its actions and the status bar.
    InitializeWindow();
    BuildModules();
}

// Teardown goes from the outside in. The message window goes first, so that no message reaches a
// half-destroyed window; then the callbacks into the window are cut, and after that the views are
// given back.
TfrmKibMain::~TfrmKibMain() {
    messages_.reset();
    // The pane's and views' own teardown must not call into the window.
    if (articlePane_)
        articlePane_->SetOnMenuRequest({});
    if (TJovBlogListViewController* blog = BlogView())
        blog->OnContextMenu = nullptr;
    if (TJebGlimmora* controller = JebGlimmora())
        controller->Hooks.PopupTrayMenu = nullptr;
    // Empty when the window was never shown, because showEvent is what attaches the task status.
    if (detachTaskStatus_)
        detachTaskStatus_();
    host_.Disconnect();
    // The controllers came from the module's ViewList, so they go back to that same list. The
    // module is tested in each pass, since it may not exist; the array is cleared afterwards so
    // that no lookup finds a freed controller.
    for (TJovViewInfoRec& info : articleViews_)
        if (JovMyArticles())
            (void)JovMyArticles()->ViewList().RemoveAndFree(info.Controller);
    articleViews_.clear();
    for (TJovViewInfoRec& info : photoViews_)
        if (JovMyPhotos())
            (void)JovMyPhotos()->ViewList().RemoveAndFree(info.Controller);
    photoViews_.clear();
    for (TJovViewInfoRec& info : organizerViews_)
        if (JovMyScheduler())
            (void)JovMyScheduler()->ViewList().RemoveAndFree(info.Controller);
    organizerViews_.clear();
    // This pointer is one of the controllers in organizerViews_, so it has to be dropped together
    // with them.
    organizerDate_ = nullptr;
    // Before the first show viewPages_ has not yet taken the stored view id. Saving it then would
    // replace the user's choice with the page that happened to be selected after the build.
    if (firstShowDone_ && viewPages_)
        (void)TJovFileDataUtilsAppOptions().SetMyArticleArticleViewMode(
            viewPages_->GetSelectedViewId());
    // The theme client's callback captures this window, so the client goes while the window's
    // members still exist.
    theme_.reset();
    // The note views stay with their module; their panes are not ours.
    for (const TJovViewInfoRec& info : noteViews_)
        if (QWidget* pane = info.Controller->NavigationDisplay()->GetControl())
            pane->setParent(nullptr);
    if (gMainForm == this)
        gMainForm = nullptr;
    // closing_ holds the outcome of the last closeEvent. It is true here when that event let the
    // window close.
    if (closing_)
        CloseDummyMainForm();
}

void TfrmKibMain::GetStorageName(QString& name) const {
    name = QStringLiteral("Main Form");
}

// One message is handled here and the rest go to the base class. The spell check message counts as
// handled, with result 0, even when there is no main function module to open the options.
LRESULT TfrmKibMain::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_KIB_MAIN_SPELL_CHECK_OPTIONS)
        return TfrmTask::FormMessage(msg, wParam, lParam);
    if (TdmMainFunction* functions = host_.Modules().MainFunction())
        functions->acSpellCheckOption->trigger();
    return 0;
}

// The action becomes a child of the window, which frees it and lets Action() find it by its object
// name. An empty hint makes the caption serve as the tool tip.
QAction* TfrmKibMain::NewAction(const char* objectName, const QString& caption,
                                const QString& hint) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    return action;
}

// Searches the whole child tree by object name and gives null when nothing matches. Many callers
// use the result without a test, so a name changed in BuildRibbon has to be changed in those calls
// too.
QAction* TfrmKibMain::Action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

void TfrmKibMain::InitializeWindow() {
    setWindowTitle(QStringLiteral("Tesmar Pennolo"));
    firstShowDone_ = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ribbon_ = new TJebRibbon(this);
    ribbon_->setObjectName(QStringLiteral("dxribMain"));
    // The bars offer no list of toolbars on a right click.
    ribbon_->setContextMenuPolicy(Qt::PreventContextMenu);
    layout->addWidget(ribbon_);
    modules_ = new QStackedWidget(this);
    modules_->setObjectName(QStringLiteral("cxpcModule"));
    layout->addWidget(modules_, 1);
    // This page takes index 0 of the stack, which is why the numbers in kModulePage start at 1. It
    // is a parking place for widgets that are not in a module's container yet; no module id leads
    // to it.
    auto* holder = new QWidget(modules_);
    holder->setObjectName(QStringLiteral("cxtsHiddenHolder"));
    modules_->addWidget(holder);
    contextLabel_ = new QFrame(holder);
    contextLabel_->setObjectName(QStringLiteral("lmdpnfTextAdBack"));
    contextLabel_->setStyleSheet(QStringLiteral(
        "#lmdpnfTextAdBack { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 white, "
        "stop:1 #E4E4E4); border: 1px solid white; }"));
    contextLabel_->hide();
    // The local view's image combo waits in the holder until a bar takes it.
    auto* localView = new QComboBox(holder);
    localView->setObjectName(QStringLiteral("dxbicbLocalView"));
    InstallKibArrowKeyPick(localView);
    localView->hide();
    // The ribbon comes first because BuildBackstage looks up actions that it makes, such as
    // acNavPaneShowHide and dxblbNewArticle.
    BuildRibbon();
    BuildBackstage();
    BuildStatusBar();
    layout->addWidget(status_);

    // A window of its own receives the program's messages and passes them to MessageWndProc. Its
    // handle is registered, so that senders can reach it through KibMainMessageWindow(), as
    // closeEvent does.
    messages_ = std::make_unique<TMessageWindow>([this](UINT msg, WPARAM wParam, LPARAM lParam) {
        return MessageWndProc(msg, wParam, lParam);
    });
    SetKibMainMessageWindow(messages_->Handle());
    // Kept open for the life of the window: PrepareFirstShow reads the active module from it and
    // SaveLayout writes it back.
    generalForm_ = std::make_unique<TIniFile>(SettingsFile(kGeneralFormFile));

    if (TJebGlimmora* controller = JebGlimmora()) {
        // The hook asks frmKibMain() for the window instead of capturing it, so a call after the
        // window is gone does nothing.
        controller->Hooks.PrepareFirstShow = [] {
            if (TfrmKibMain* window = frmKibMain())
                window->PrepareFirstShow();
        };
        // A shutdown handler that was already set is moved into the new one and runs before it, so
        // installing this handler does not lose it.
        auto earlier = std::move(controller->OnShutdown);
        // The controller outlives the window: the layout is saved only while it exists.
        controller->OnShutdown = [self = QPointer<TfrmKibMain>(this),
                                  earlier = std::move(earlier)] {
            if (earlier)
                earlier();
            // The layout is written once the controller has started. A program that ends before
            // that leaves the stored files as they were.
            if (self && JebGlimmora() && JebGlimmora()->Started())
                self->SaveLayout();
        };
    }
    // The host gets the window before BuildModules has run. At this point the navigation bars,
    // containers and views do not exist, so Connect has to do without them.
    host_.Connect(*this);
}

// Makes the tabs, groups and buttons by name. Most buttons have no handler yet; the steps of
// BuildModules find them by name and bind them once the module views exist.
void TfrmKibMain::BuildRibbon() {
    struct TTabDef {
        const char* Name;
        const char* Caption;
    };
    const TTabDef tabs[] = {{"dxribtScheduler", "Zu Vozoravar"}, {"dxribtMyBlog", "My Article"},
                            {"dxribtMyNote", "Di Zira"},         {"dxribtMyPhoto", "My Photo"},
                            {"dxribtShowHideModules", "[ +  ]"}, {"dxribtHelp", "Help"}};
    for (const TTabDef& tab : tabs)
        (void)ribbon_->AddTab(QString::fromLatin1(tab.Name), QString::fromLatin1(tab.Caption));

    const auto group = [this](const char* tab, const char* name, const char* caption) {
        return ribbon_->AddGroup(ribbon_->TabIndex(QString::fromLatin1(tab)),
                                 QString::fromLatin1(name), Text(caption));
    };
    // An action is made the first time its name is used and shared from then on. dxblbNewArticle,
    // for example, stands on the scheduler tab and on the article tab as one QAction, so its text,
    // enabled state and handler are common to both, and the caption of the second call is ignored.
    const auto add = [this](TJebRibbonGroup* bar, const char* name, const char* caption,
                            bool large = true) {
        QAction* action = Action(QString::fromLatin1(name));
        if (!action)
            action = NewAction(name, Text(caption));
        bar->AddButton(action, large);
        return action;
    };

    TJebRibbonGroup* events = group("dxribtScheduler", "dxbarSchedulerEvents", "Event");
    add(events, "dxblbNewEvent", "New");
    add(events, "dxblbEditEvent", "Edit", false);
    add(events, "dxblbRemoveEvent", "Delete", false);
    add(events, "dxbsiSchedulerView", "View", false);
    add(events, "dxblbPrintSchdulerDefault", "Print");
    add(group("dxribtScheduler", "dxbarContentManagement", "Pennolo Entry"), "dxblbNewArticle",
        "New");

    TJebRibbonGroup* entry = group("dxribtMyBlog", "dxbarMyBlogArticle", "Entry");
    add(entry, "dxblbNewArticle", "New");
    // New makes a word-processor entry; the picture plug-ins need an HTML one.
    add(entry, "dxblbNewArticleHTMLEditor", "HTML Editor", false);
    add(entry, "dxblbEditArticle", "Edit", false);
    add(entry, "dxblbDeleteArticle", "Delete", false);
    add(entry, "dxblbBrowseArticle", "Browse", false);
    add(entry, "dxblbSearchArticleData", "Search", false);
    add(entry, "dxblbPrintArticleDefault", "Print");
    add(entry, "dxblbArticlePrintPreview", "Print Preview", false);
    auto* viewMode = new QWidget(entry);
    auto* viewModeLayout = new QHBoxLayout(viewMode);
    viewModeLayout->setContentsMargins(0, 0, 0, 0);
    viewModeLayout->addWidget(new QLabel(Text("View By:  "), viewMode));
    calendarViewMode_ = new QComboBox(viewMode);
    calendarViewMode_->setObjectName(QStringLiteral("dxbcCalendarViewMode"));
    // The item's index is the date view's mode, 0 for Date and 1 for Month. showEvent passes the
    // index straight to SetViewMode, so the order of the two must stay.
    calendarViewMode_->addItems({Text("Date"), Text("Month")});
    viewModeLayout->addWidget(calendarViewMode_);
    entry->AddWidget(viewMode);
    TJebRibbonGroup* diary = group("dxribtMyBlog", "dxbarMyBlogPost", "Web Diary");
    add(diary, "dxblbBrowsePostRibbon", "Browse", false);
    add(diary, "dxblbDeletePostRibbon", "Delete", false);
    add(diary, "dxblbPublishBlogRibbon", "Publish");
    add(diary, "dxbsiCancelTask", "Cancel Task", false);
    add(diary, "dxblbCancelAllRunningTask", "Cancel All Running Task", false);
    add(diary, "dxblbDeleteSelectedTask", "Delete Task", false);
    add(diary, "dxblbWebDiaryAccount", "Web Diary Account");
    add(diary, "dxblbBlogAccountDropDown", "Blog Account");

    TJebRibbonGroup* notes = group("dxribtMyNote", "dxbarNotes", "Note");
    add(notes, "dxblbNewNote", "New");
    add(notes, "dxblbEditNote", "Edit", false);
    add(notes, "dxblbDeleteNote", "Delete", false);
    add(notes, "dxblbSearchNoteData", "Search", false);
    TJebRibbonGroup* micro = group("dxribtMyNote", "dxbarMainMicroBlog", "Microblog");
    add(micro, "dxblbBrowseMicroblogPostRibbon", "Browse", false);
    add(micro, "dxblbDeleteStatusRibbon", "Delete", false);
    add(micro, "dxblbPublishMicroblogRibbon", "Publish");
    add(micro, "dxbsiMicroblogCancelTask", "Cancel Scheduled Task", false);
    add(micro, "dxblbMicroBlogAccountSetup", "Microblog Account");

    TJebRibbonGroup* photos = group("dxribtMyPhoto", "dxbarMyPhoto", "Photo");
    add(photos, "dxblbNewPhoto", "New");
    add(photos, "dxblbEditPhoto", "Edit", false);
    add(photos, "dxblbDeletePhoto", "Delete", false);
    add(photos, "dxblbSearchPhotoData", "Search", false);
    TJebRibbonGroup* web = group("dxribtMyPhoto", "dxbarWebAlbum", "Web Album");
    add(web, "dxblbBrowseWebPhotoRibbon", "Browse", false);
    add(web, "dxblbDeleteWebPhotoRibbon", "Delete", false);
    add(web, "dxblbUploadPhotoRibbon", "Share");
    add(web, "dxblbDiaryWebAlbum", "Account", false);
    add(web, "dxblbWebAlbumDropDown", "Accounts", false);
    // The web album view's own commands, shown while it is the view.
    add(web, "dxblbAddWebAlbum", "Add Web Album");
    add(web, "dxblbConfigureWebAlbum", "Configure Web Album", false);
    add(web, "dxblbDeleteWebAlbum", "Delete Web Album", false);
    add(web, "dxblbRefreshWebAlbum", "Refresh Account Information", false);
    add(web, "dxblbViewWebAlbumHomepage", "View Album Homepage", false);
    add(web, "dxblbCopyWebAlbumURL", "Copy URL to clipboard", false);

    // The four module tabs get a group of the same kind. Since add reuses actions by name, the
    // Options button is one action shown four times.
    for (const char* tab : {"dxribtScheduler", "dxribtMyBlog", "dxribtMyNote", "dxribtMyPhoto"}) {
        TJebRibbonGroup* options = group(tab, "dxbarApplicationOption", "Pennolo");
        add(options, "dxblbAppOption", "Options");
        add(options, "dxbsiFacebook", "I Like", false);
    }
    TJebRibbonGroup* more = group("dxribtShowHideModules", "dxbarShowHideModules", "More Features");
    for (const char* name :
         {"dxblbShowHideMyNote", "dxblbShowHideMyPhoto", "dxblbShowHideMyScheduler"}) {
        QAction* action = add(more, name, "");
        action->setCheckable(true);
    }
    Action(QStringLiteral("dxblbShowHideMyPhoto"))->setText(Text("My Album"));
    Action(QStringLiteral("dxblbShowHideMyNote"))->setText(Text("My Microblog"));
    Action(QStringLiteral("dxblbShowHideMyScheduler"))->setText(Text("Zu Vozoravar"));
    // These handlers hang on triggered, which a click sends but setChecked does not, so the
    // setChecked call in ShowPhotoModule cannot come back here. The click has already flipped the
    // check mark, hence false for setToggle; true for persist stores the choice and changes the
    // tab.
    connect(Action(QStringLiteral("dxblbShowHideMyPhoto")), &QAction::triggered, this,
            [this](bool on) { ShowPhotoModule(on, false, true); });
    connect(Action(QStringLiteral("dxblbShowHideMyNote")), &QAction::triggered, this,
            [this](bool on) { ShowNoteModule(on, false, true); });
    connect(Action(QStringLiteral("dxblbShowHideMyScheduler")), &QAction::triggered, this,
            [this](bool on) { ShowOrganizerModule(on, false, true); });

    QAction* navPane = NewAction("acNavPaneShowHide", Text("Hide Navigation Pane"));
    navPane->setCheckable(true);
    navPane->setChecked(true);
    // The click flips the action's own check mark first. ToggleNavigationPane then flips the bar
    // and sets the mark again from the bar's real state, so the two cannot drift apart.
    connect(navPane, &QAction::triggered, this, [this] { ToggleNavigationPane(); });
    // Called once the Search buttons of the three modules exist, because it finds them by name and
    // skips those it does not find.
    BuildSearchCommands();
    QAction* ribbonToggle = NewAction("acRibbonShowHide", Text("Minimize the Ribbon"));
    connect(ribbonToggle, &QAction::triggered, this, [this] { ToggleRibbon(); });
    ribbon_->QuickAccessBar()->addAction(navPane);
    ribbon_->QuickAccessBar()->addAction(ribbonToggle);
    // Keeps the command's text right when the ribbon is minimized by other means than the command
    // itself.
    ribbon_->OnMinimizedChanged = [this](bool) { UpdateRibbonCommand(); };
    if (JovMyArticles())
        connect(Action(QStringLiteral("dxblbNewArticle")), &QAction::triggered, this,
                [] { JovMyArticles()->NewArticle(); });

    // Tab order: Zu Vozoravar, My Article, Di Zira, My Photo, "[ +  ]".
    ribbon_->SetTabVisible(TabOfModule(kModuleNote), false);
    ribbon_->SetTabVisible(ribbon_->TabIndex(QStringLiteral("dxribtShowHideModules")), false);
    ribbon_->SetTabVisible(ribbon_->TabIndex(QStringLiteral("dxribtHelp")), false);
    ribbon_->SetTabVisible(TabOfModule(kModuleScheduler), true);
    // While syncing_ is false the tab change comes from ShowModule, which calls SyncFromTab
    // itself. Without this test the sync would run twice for one change.
    ribbon_->OnActiveTabChanged = [this](int tab) {
        if (syncing_)
            SyncFromTab(tab);
    };
}

void TfrmKibMain::BuildBackstage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnBackstageNew"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(1);
    for (const TBackstagePanel& def : kBackstagePanels) {
        auto* panel = new QFrame(page);
        panel->setObjectName(QString::fromLatin1(def.Panel));
        panel->setFrameShape(QFrame::StyledPanel);
        // The same height as ShowBackstagePanel gives an enabled panel; a disabled one shrinks to
        // 38.
        panel->setFixedHeight(65);
        auto* grid = new QVBoxLayout(panel);
        auto* head = new QHBoxLayout;
        auto* caption = new QLabel(Text(def.Caption), panel);
        caption->setObjectName(QString::fromLatin1(def.Label));
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        auto* disable = new QLabel(Text("Disable"), panel);
        // The name is made from the label's, for example lblMyNoteDisable. ShowBackstagePanel and
        // RebuildNewArticleCommands build the same name to find it.
        disable->setObjectName(QString::fromLatin1(def.Label) + QStringLiteral("Disable"));
        head->addWidget(caption);
        head->addStretch();
        head->addWidget(disable);
        grid->addLayout(head);
        // The anchor is what makes QLabel send linkActivated; the handlers do not look at its
        // target. Text set later, as in RebuildNewArticleCommands, needs an anchor too or the
        // label stops reacting.
        auto* item =
            new QLabel(QStringLiteral("<a href=\"new\">%1</a>").arg(Text(def.NewCaption)), panel);
        item->setObjectName(QString::fromLatin1(def.NewLabel));
        grid->addWidget(item);
        column->addWidget(panel);
    }
    column->addStretch();
    // Hidden until a panel is laid over it.
    (void)new TKibFrameBackground(page);
    TJebRibbonBackstage* backstage = ribbon_->Backstage();
    (void)backstage->AddPage(QStringLiteral("dxbtsNew"), Text("New"), page);
    auto* recent = new TKibRecentEntriesPane(host_.Modules(), backstage);
    recent->OnOpened = [backstage] { backstage->Close(); };
    (void)backstage->AddPage(QStringLiteral("dxbtsRecent"), Text("Recent"), recent);
    // The commands are bound once the modules are built.
    const struct {
        const char* Name;
        const char* Caption;
    } commands[] = {{"dxblbImportFiles", "Import"}, {"dxblbGoToSNS", "Visit Pennolo Website"},
                    {"dxbbAppOption", "Options"},   {"dxblbVersionCheck", "Check For Update"},
                    {"acNavPaneShowHide", nullptr}, {"dxblbContactUs", "Contact Us"},
                    {"dxblbAbout", "About"},        {nullptr, nullptr},
                    {"dxblbExit", "Exit"}};
    for (const auto& command : commands) {
        // The entry without a name stands for a separator.
        if (!command.Name) {
            backstage->AddSeparator();
            continue;
        }
        // An action that BuildRibbon has made is reused, so the backstage shows its current text
        // and state. acNavPaneShowHide depends on that: its caption here is null, as no new action
        // is made for it.
        QAction* action = Action(QString::fromLatin1(command.Name));
        backstage->AddCommand(action ? action : NewAction(command.Name, Text(command.Caption)));
    }
    ribbon_->ApplicationButton()->setText(Text("File"));
    connect(findChild<QLabel*>(QStringLiteral("lblNewArticle1")), &QLabel::linkActivated, this,
            [this] {
                ribbon_->Backstage()->Close();
                Action(QStringLiteral("dxblbNewArticle"))->trigger();
            });
    connect(findChild<QLabel*>(QStringLiteral("lblNewNote")), &QLabel::linkActivated, this, [this] {
        ribbon_->Backstage()->Close();
        if (QAction* note = Action(QStringLiteral("dxblbNewNote")); note->isEnabled())
            note->trigger();
    });
}

void TfrmKibMain::BuildSearchCommands() {
    // Ctrl+F searches the shown module; the organizer searches entries.
    QAction* search = NewAction("acSearchArticle", Text("Search"));
    search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    search->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works while its action belongs to a widget. The ribbon shows a different action,
    // dxblbSearchArticleData, so this one is added to the window itself.
    addAction(search);
    connect(search, &QAction::triggered, this, [this] { ShowMainWindowSearch(GetActiveModule()); });
    QAction* notes = NewAction("acSearchNote", Text("Search"));
    connect(notes, &QAction::triggered, this, [] { ShowMainWindowSearch(kModuleNote); });
    QAction* photos = NewAction("acSearchPhoto", Text("Search"));
    connect(photos, &QAction::triggered, this, [] { ShowMainWindowSearch(kModulePhoto); });
    const std::pair<const char*, QAction*> items[] = {{"dxblbSearchArticleData", search},
                                                      {"dxblbSearchNoteData", notes},
                                                      {"dxblbSearchPhotoData", photos}};
    // The ribbon buttons pass their click on to the command actions, so a button and the shortcut
    // run the same code.
    for (const auto& [item, command] : items)
        if (QAction* button = Action(QString::fromLatin1(item)))
            connect(button, &QAction::triggered, command, &QAction::trigger);
}

void TfrmKibMain::BuildStatusBar() {
    status_ = new TJebRibbonStatusBar(this);
    status_->setObjectName(QStringLiteral("dxribsbMain"));
    (void)status_->AddItem(QStringLiteral("dxribsbMainPanel0"),
                           Text("Total: %d").replace(QStringLiteral("%d"), QStringLiteral("0")));
    // The calendar's own count, in place of the lists' while it is shown.
    (void)status_->AddItem(QStringLiteral("dxribsbSchedulerTotal"),
                           Text("Total: %d").replace(QStringLiteral("%d"), QStringLiteral("0")));
    status_->SetItemVisible(QStringLiteral("dxribsbSchedulerTotal"), false);
    (void)status_->AddButton(QStringLiteral("dxbbAlertCount"), QString());
    (void)status_->AddButton(QStringLiteral("dxbbPrintTaskAlert"), QString());
    // The bar belongs to the status bar; only a pointer is kept here, for ShowOutboxProgress.
    outboxProgress_ = status_->BusyBar();
    outboxProgress_->setObjectName(QStringLiteral("cxpbOutboxProgress"));
    // A count of 0 sets the text and hides the button, so both counters stay out of sight until
    // there is something to count.
    ShowAlertCount(0);
    ShowPrintJobCount(0);
}

// Returns the page and hands the navigation bar and the container back through the reference
// parameters, which BuildModules binds to the array slots of the module. The page is not yet in
// the stack's order; the caller adds it.
QWidget* TfrmKibMain::BuildModulePage(const char* pageName, const char* navName,
                                      const char* containerName, TJebNavBar*& navBar,
                                      QWidget*& container) {
    auto* page = new QWidget(modules_);
    page->setObjectName(QString::fromLatin1(pageName));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    navBar = new TJebNavBar(page);
    navBar->setObjectName(QString::fromLatin1(navName));
    layout->addWidget(navBar);
    container = new QWidget(page);
    container->setObjectName(QString::fromLatin1(containerName));
    // PlaceContextLabel casts the container's layout to QVBoxLayout to put the label on top. With
    // another kind of layout the label would be reparented but not laid out.
    auto* inner = new QVBoxLayout(container);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    layout->addWidget(container, 1);
    return page;
}

void TfrmKibMain::BuildModules() {
    // Pages by index: 1 My Article, 2 My Photo, 3 Di Zira, 4 Zu Vozoravar.
    modules_->addWidget(BuildModulePage("cxtsMyArticle", "dxnbMyArticleNav",
                                        "lmdpnfMyArticleDataDisplayContainer",
                                        navBars_[kModuleArticle], containers_[kModuleArticle]));
    modules_->addWidget(BuildModulePage("cxtsMyPhoto", "dxnbMyPhoto",
                                        "lmdpnfMyPhotoDataDisplayContainer", navBars_[kModulePhoto],
                                        containers_[kModulePhoto]));
    modules_->addWidget(BuildModulePage("cxtsMyNote", "dxnbMyNotes", "lmdpnfNoteContainer",
                                        navBars_[kModuleNote], containers_[kModuleNote]));
    modules_->addWidget(BuildModulePage("cxtsScheduler", "dxnbScheduler", "lmdpnfScheduler",
                                        navBars_[kModuleScheduler], containers_[kModuleScheduler]));
    // These four need the bars and containers made above. Each fills its navigation bar and picks
    // the default group while no handler is attached, so no view is activated by the build.
    BuildArticleModule();
    BuildPhotoModule();
    BuildNoteModule();
    BuildOrganizerModule();
    // Hooked after the groups are in place, so that the SetActiveGroup calls of the build steps do
    // not run the handlers. PrepareFirstShow activates the views later.
    for (uint8_t module = 0; module < 4; ++module)
        HookNavBar(module);
    BindMainCommands();
    Action(QStringLiteral("dxblbNewArticle"))->setText(Text("New"));
    SetRibbonImages();
    theme_ = std::make_unique<TJovThemeClient>();
    // The callback goes in before the current theme is applied, so that this first application can
    // reach the window as well.
    theme_->SetOnThemeChanged([this](const TJovThemeInfoRec& theme) { ThemeChanged(theme); });
    theme_->ApplyCurrentTheme();
    // From here on a click on a tab reaches SyncFromTab. ShowModule lowers the flag for its own
    // change and raises it again.
    syncing_ = true;
    ShowModule(kModuleArticle, false);
}

namespace {

// Common steps of a module's views: one controller per supported view, its
// navigation pane in the group's control, OnFocusChanged to the total; the
// index of the last default view.
template <class Module, class Place>
int BuildViews(Module* module, TJovViewInfoArray& views, TfrmKibMain* window, Place place) {
    // The result counts created views, not supported ones. If the second of three kinds yields no
    // controller and the third is the default, the result is 1, not 2. Without a default it is 0,
    // which can also mean that there are no views, so a caller that indexes with it has to check
    // the size.
    int active = 0;
    if (!module)
        return active;
    const TJovSupportedViewArray supported = module->GetSupportedViews();
    for (int i = 0; i < int(supported.size()); ++i) {
        const TJovSupportedViewRec& record = supported[size_t(i)];
        TJovModuleViewController* controller = module->ViewList().CreateView(record.Kind);
        if (!controller)
            continue;
        views.push_back({record.Kind, controller});
        // Set before place runs, so a module can replace or wrap it. BuildNoteModule reads it back
        // and adds its own step behind it.
        controller->SetOnFocusChanged([window](int32_t count) { window->ShowTotal(count); });
        place(record, controller, int(views.size()) - 1);
        if (record.IsDefault)
            active = int(views.size()) - 1;
    }
    return active;
}

// The widget comes with a layout because PlaceIn and AddWebAlbumToolbar add to content->layout()
// without testing it.
QWidget* GroupContent(const QString& name) {
    auto* content = new QWidget;
    content->setObjectName(name);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    return content;
}

// The web album view's commands by action tag: captions and hints, and the
// ribbon items that run them.
struct TWebAlbumCommand {
    // The number under which the view's Action() gives the command. BindWebAlbumCommands puts tags
    // 0 to 3 on the toolbar and leaves 4 and 5 to the pop-up menus.
    int Tag;
    const char* Item;
    // The ampersand marks the access key in a menu. The hint has none, which is why
    // BindWebAlbumCommands uses the hint as the text of the ribbon items.
    const char* Caption;
    const char* Hint;
};
const TWebAlbumCommand kWebAlbumCommands[] = {
    {0, "dxblbAddWebAlbum", "&Add Web Album", "Add Web Album"},
    {1, "dxblbConfigureWebAlbum", "Configure &Web Album", "Configure Web Album"},
    {2, "dxblbDeleteWebAlbum", "&Delete Web Album", "Delete Web Album"},
    {3, "dxblbRefreshWebAlbum", "&Refresh Account Information", "Refresh Account Information"},
    {4, "dxblbCopyWebAlbumURL", "&Copy URL to clipboard", "Copy URL to clipboard"},
    {5, "dxblbViewWebAlbumHomepage", "&View Album Homepage", "View Album Homepage"},
};

// The web-album toolbar panel on top of the view's navigation group; its
// buttons come with the ribbon's items (BindWebAlbumCommands).
void AddWebAlbumToolbar(QWidget* content, TJovPhotoViewController& view) {
    // Left empty here. BindWebAlbumCommands finds the toolbar by this object name and adds the
    // buttons, so the content must be part of the window by then.
    auto* toolbar = new QToolBar(content);
    toolbar->setObjectName(QStringLiteral("lmdpnfWebAlbumNavPane"));
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const TWebAlbumCommand& command : kWebAlbumCommands)
        if (QAction* action = view.Action(command.Tag)) {
            action->setText(Text(command.Caption));
            action->setToolTip(Text(command.Hint));
        }
    content->layout()->addWidget(toolbar);
}

// The content must already have a layout; a null pane is skipped. The show call is needed because
// QWidget::setParent hides a widget that gets a new parent.
void PlaceIn(QWidget* content, QWidget* pane) {
    if (!pane)
        return;
    pane->setParent(content);
    content->layout()->addWidget(pane);
    pane->show();
}

}  // namespace

void TfrmKibMain::BuildArticleModule() {
    QWidget* container = containers_[kModuleArticle];
    articlePane_ = NewJovArticlePane(container);
    container->layout()->addWidget(articlePane_->Frame());
    // The tags of this bar are fixed, 0 for the entry group and 1 for the blog group. In the other
    // modules a tag is an index into the module's view array; ViewOfGroup and
    // ActivateNavGroupOfKind treat the article bar apart for this reason.
    TJebNavBar* bar = navBars_[kModuleArticle];
    QWidget* entry = GroupContent(QStringLiteral("dxnbgcArticle"));
    QWidget* blog = GroupContent(QStringLiteral("dxnbgcBlog"));
    (void)bar->AddGroup(QStringLiteral("dxnbdArticle"), Text("Entry"), 0, entry);
    (void)bar->AddGroup(QStringLiteral("dxnbdBlog"), Text("Web Diary"), 1, blog);
    viewPages_ = new TframViewPageControl(entry);
    viewPages_->setObjectName(QStringLiteral("framViewPageControl"));
    entry->layout()->addWidget(viewPages_);
    viewPages_->OnViewChanged = [this](int newId, int previousId) {
        OnArticleViewChanged(newId, previousId);
    };
    const int active =
        BuildViews(JovMyArticles(), articleViews_, this,
                   [this, blog](const TJovSupportedViewRec& record,
                                TJovModuleViewController* controller, int index) {
                       auto* view = static_cast<TJovCustomArticleViewController*>(controller);
                       // The article views share the one data pane. That is why a change of view
                       // switches the old one off before the new one is activated.
                       view->SetDataPane(articlePane_.get());
                       // Begin and end have to come in pairs, so that the ribbon leaves its update
                       // state again.
                       view->OnBeginUpdate = [this](int32_t, int32_t) { ribbon_->BeginUpdate(); };
                       view->OnEndUpdate = [this](int32_t, int32_t) { ribbon_->EndUpdate(); };
                       QWidget* pane = controller->NavigationDisplay()->GetControl();
                       // The first argument of AddView is the view id that ViewIdKind later turns
                       // back into a kind: 2 for the category, 1 for the tag and 3 for the date
                       // view. A change here needs the same change there.
                       switch (record.Kind) {
                           case kArticleViewCategory:
                               PlaceIn(viewPages_->AddView(2, record.Caption, 23, -1).Page, pane);
                               break;
                           case kArticleViewTag: {
                               QWidget* page = viewPages_->AddView(1, record.Caption, 32, -1).Page;
                               // PlaceIn adds to the page's layout, so a page without one gets it
                               // first.
                               if (!page->layout())
                                   new QVBoxLayout(page);
                               PlaceIn(page, pane);
                               auto* tag = static_cast<TJovArticleTagViewController*>(controller);
                               tag->acNewTag()->setText(Text("&New Tag"));
                               tag->acNewTag()->setToolTip(Text("New Tag"));
                               tag->acDeleteTag()->setText(Text("&Delete Tag"));
                               tag->acDeleteTag()->setToolTip(Text("Delete tag"));
                               break;
                           }
                           case kArticleViewDate: {
                               QWidget* page = viewPages_->AddView(3, Text("Date"), 183, -1).Page;
                               if (!page->layout())
                                   new QVBoxLayout(page);
                               PlaceIn(page, pane);
                               break;
                           }
                           case kArticleViewBlogList: {
                               blog->setProperty("Tag", index);
                               PlaceIn(blog, pane);
                               auto* list = static_cast<TJovBlogListViewController*>(controller);
                               list->Action(4)->setText(Text("&View Web Diary Page"));
                               list->Action(5)->setText(Text("&Copy URL to clipboard"));
                               break;
                           }
                           default:
                               break;
                       }
                   });
    // Three kinds of view share the entry group, so the default view's index cannot serve as a
    // tag. A blog list as default gives tag 1, a tag view gives 0, and so does an empty view
    // array, which the size test catches.
    bar->SetActiveGroup(
        bar->GroupIndexByTag(active < int(articleViews_.size()) &&
                                     articleViews_[size_t(active)].Kind == kArticleViewBlogList
                                 ? 1
                                 : 0));
}

void TfrmKibMain::BuildPhotoModule() {
    // The host may offer no frame. An empty one with the usual object name then fills the
    // container.
    QWidget* photos = host_.MakePhotoFrame(containers_[kModulePhoto]);
    containers_[kModulePhoto]->layout()->addWidget(
        photos ? photos
               : NewEmptyNamedFrame(QStringLiteral("framMyPhoto"), containers_[kModulePhoto]));
    TJebNavBar* bar = navBars_[kModulePhoto];
    const int active = BuildViews(
        JovMyPhotos(), photoViews_, this,
        [bar](const TJovSupportedViewRec& record, TJovModuleViewController* controller, int index) {
            QString caption = record.Caption;
            // Kinds 0 and 2 are both shown as Photo; kind 1, the web album, keeps its own caption
            // and gets the toolbar below.
            if (record.Kind == 0 || record.Kind == 2)
                caption = Text("Photo");
            QWidget* content = GroupContent(QStringLiteral("dxnbgc") + record.Name);
            if (record.Kind == 1)
                AddWebAlbumToolbar(content, *static_cast<TJovPhotoViewController*>(controller));
            PlaceIn(content, controller->NavigationDisplay()->GetControl());
            (void)bar->AddGroup(QStringLiteral("dxnbd") + record.Name, caption, index, content);
        });
    bar->SetActiveGroup(active);
    // Needs the view of kind 1 and its toolbar, so it follows BuildViews.
    BindWebAlbumCommands();
    // Shows the tab and sets the toggle, but stores nothing and does not change the active tab,
    // since persist is false. The window is still being built here.
    ShowPhotoModule(true, true, false);
}

// Ties the ribbon items to the web album view's commands and builds the pop-up menus from those
// items. Without such a view the items are bound to null and the function ends after the menus.
void TfrmKibMain::BindWebAlbumCommands() {
    auto* view = static_cast<TJovPhotoViewController*>(PhotoView(1));
    auto* toolbar = findChild<QToolBar*>(QStringLiteral("lmdpnfWebAlbumNavPane"));
    for (const TWebAlbumCommand& command : kWebAlbumCommands) {
        QAction* item = BindItem(command.Item, view ? view->Action(command.Tag) : nullptr,
                                 Text(command.Hint), Text(command.Hint));
        // The account commands; the address ones are on the album's pop-up.
        if (toolbar && command.Tag <= 3)
            toolbar->addAction(item);
    }
    // Accounts and albums have their own pop-ups; both carry the view's
    // commands, which follow the focused node.
    (void)NewMenu("dxbpmenuPhotoOnlineAlbum",
                  {"dxblbAddWebAlbum", "dxblbConfigureWebAlbum", "dxblbRefreshWebAlbum", nullptr,
                   "dxblbViewWebAlbumHomepage", "dxblbCopyWebAlbumURL", nullptr,
                   "dxblbDeleteWebAlbum"});
    (void)NewMenu("dxbpmenuAlbumNode", {"dxblbViewWebAlbumHomepage", "dxblbCopyWebAlbumURL"});
    if (!view)
        return;
    view->ContextMenuRequested = [this](int32_t kind, int x, int y) {
        // Drops the top bit of the low byte and what lies above it: 0x83 becomes 3 and gets the
        // account menu, 0x05 stays 5 and gets the album menu. Nodes outside both sets get no menu.
        const int node = kind & 0x7F;
        const char* menu = node == 3 || node == 7 || node == 10 ? "dxbpmenuPhotoOnlineAlbum"
                           : (node >= 4 && node <= 6) || node == 11 ? "dxbpmenuAlbumNode"
                                                                    : nullptr;
        if (menu)
            PopupMenu(QString::fromLatin1(menu), QPoint(x, y));
    };
}

void TfrmKibMain::BuildNoteModule() {
    // The micro-blog panel needs both parts. The list is asked for once a browser has come back;
    // if either is null, the plain note frame or an empty one takes the place and microBlog_ stays
    // unset, which the handlers below test for.
    std::unique_ptr<IKibTweetBrowser> browser = host_.MakeTweetBrowser();
    std::unique_ptr<IKibNoteListFrame> list = browser ? host_.MakeNoteListFrame() : nullptr;
    if (list && browser) {
        microBlog_ =
            new TKibMicroBlogPanel(std::move(list), std::move(browser), containers_[kModuleNote]);
        containers_[kModuleNote]->layout()->addWidget(microBlog_);
    } else {
        QWidget* notes = host_.MakeNoteFrame(containers_[kModuleNote]);
        containers_[kModuleNote]->layout()->addWidget(
            notes ? notes
                  : NewEmptyNamedFrame(QStringLiteral("framNoteList"), containers_[kModuleNote]));
    }
    TJebNavBar* bar = navBars_[kModuleNote];
    const int active = BuildViews(
        JovMyNotes(), noteViews_, this,
        [bar](const TJovSupportedViewRec& record, TJovModuleViewController* controller, int index) {
            QWidget* content = GroupContent(QStringLiteral("dxnbgc") + record.Name);
            PlaceIn(content, controller->NavigationDisplay()->GetControl());
            (void)bar->AddGroup(QStringLiteral("dxnbd") + record.Name,
                                record.Kind == 1   ? Text("Note")
                                : record.Kind == 2 ? Text("Microblog")
                                                   : record.Caption,
                                index, content);
            // Called when the pane is already placed in its group.
            controller->HookDataPaneChange();
        });
    // The Note bar's Edit and Delete run the shown view's commands and follow
    // its state.
    for (const TJovViewInfoRec& info : noteViews_) {
        // Of the note views, those that show micro-blog lists get the two extra handlers; for the
        // others the cast gives null.
        if (auto* lists = dynamic_cast<TJovMicroBlogListViewController*>(info.Controller)) {
            lists->OnListShown = [this](const TVeyNoteMicroBlogListInfoRec& list) {
                if (!microBlog_)
                    return;
                uint8_t mode = 0;
                microBlog_->ApplyMicroblogContext(
                    {list.Id, static_cast<uint8_t>(list.ListType), list.AccountId}, {}, mode);
            };
            // The Focus button's person, chosen: the focus editor shows them.
            lists->OnFocusFriend = [this](const TVeyMicroBlogFocusFriendFilterInfoRec& f) {
                if (microBlog_)
                    microBlog_->ApplyFocusFriendFilter(
                        {f.Id, f.FriendName, f.AccountId, f.FriendType == 1});
            };
        }
        auto* view = static_cast<TJovCustomNoteViewController*>(info.Controller);
        // Wraps the handler that BuildViews set. The total is shown first, then Edit and Delete
        // follow the new focus. Plain replacement would leave the total unchanged.
        view->SetOnFocusChanged([this, shown = view->GetOnFocusChanged()](int32_t count) {
            if (shown)
                shown(count);
            UpdateNoteCommands();
        });
        // The handlers above are already in place, so focus changes caused by the loading reach
        // them.
        view->ReloadNavigation();
        view->RefreshNavigation();
    }
    // The view is looked up at the click, not bound now, so the buttons work on whichever note
    // group is active then. The capture tag = tag makes a copy because a lambda cannot capture a
    // structured binding by name before C++20.
    for (const auto& [item, tag] : {std::pair{"dxblbEditNote", 1}, std::pair{"dxblbDeleteNote", 2}})
        connect(Action(QString::fromLatin1(item)), &QAction::triggered, this, [this, tag = tag] {
            if (auto* view = static_cast<TJovCustomNoteViewController*>(
                    ViewOfGroup(kModuleNote, navBars_[kModuleNote]->ActiveGroup())))
                view->NoteAction(tag)->trigger();
        });
    bar->SetActiveGroup(active);
    // SetActiveGroup has no handlers attached yet, so the command state and the panel's context
    // are set by hand.
    UpdateNoteCommands();
    ApplyNoteViewContext();
    if (auto* lists = dynamic_cast<TJovMicroBlogListViewController*>(NoteView(2));
        lists && microBlog_)
        BindMicroBlogCommands(*lists);
    // The message commands work on the micro-blog views' message list.
    if (!microBlog_)
        for (const char* item : {"dxblbBrowseMicroblogPostRibbon", "dxblbDeleteStatusRibbon",
                                 "dxblbPublishMicroblogRibbon", "dxbsiMicroblogCancelTask"})
            if (QAction* command = Action(QString::fromLatin1(item)))
                command->setVisible(false);
    // As for the photos, the tab and the toggle are set while the active tab is left alone.
    ShowNoteModule(true, true, false);
}

void TfrmKibMain::BindMicroBlogCommands(TJovMicroBlogListViewController& view) {
    // Passes a click from the ribbon item to the source and copies the source's enabled state
    // back. The signal reports later changes only, so the state is also copied once at the end. If
    // either action is missing, the pair is left alone.
    const auto follow = [this](QAction* item, QAction* source) {
        if (!item || !source)
            return;
        connect(item, &QAction::triggered, source, [source] { source->trigger(); });
        connect(source, &QAction::changed, item,
                [item, source] { item->setEnabled(source->isEnabled()); });
        item->setEnabled(source->isEnabled());
    };
    follow(Action(QStringLiteral("dxblbBrowseMicroblogPostRibbon")), view.NoteAction(3));
    follow(Action(QStringLiteral("dxblbDeleteStatusRibbon")), view.NoteAction(2));
    follow(Action(QStringLiteral("dxblbPublishMicroblogRibbon")), view.NoteAction(5));
    // Cancelling the outbox's scheduled jobs.
    auto* cancelAll = new QAction(Text("Cancel All"), this);
    cancelAll->setObjectName(QStringLiteral("dxbbCancelAllScheduledTask"));
    connect(cancelAll, &QAction::triggered, this, [] {
        if (TframNoteList* list = TJovCustomNoteViewController::NoteListFrame())
            list->CancelAllTasks();
    });
    // This is the view's own action, so the new text shows wherever else the action is used.
    QAction* cancelSelected = view.ListAction(19);
    cancelSelected->setText(Text("Cancel Selected Task"));
    auto* cancelMenu = new QMenu(this);
    cancelMenu->setObjectName(QStringLiteral("dxpmenuMicroblogCancelTask"));
    cancelMenu->addAction(cancelAll);
    cancelMenu->addAction(cancelSelected);
    if (QAction* cancel = Action(QStringLiteral("dxbsiMicroblogCancelTask"))) {
        cancel->setMenu(cancelMenu);
        // A click on the item opens the menu at the mouse pointer; the item itself cancels
        // nothing.
        connect(cancel, &QAction::triggered, cancelMenu,
                [cancelMenu] { cancelMenu->popup(QCursor::pos()); });
        // List action 20 decides whether there is something to cancel. The item and Cancel All
        // follow it together, and their first state is set right after the connection.
        connect(view.ListAction(20), &QAction::changed, cancel, [cancel, cancelAll, &view] {
            cancel->setEnabled(view.ListAction(20)->isEnabled());
            cancelAll->setEnabled(cancel->isEnabled());
        });
        cancel->setEnabled(view.ListAction(20)->isEnabled());
        cancelAll->setEnabled(cancel->isEnabled());
    }
    // The account tree's menu.
    auto* accountMenu = new QMenu(this);
    accountMenu->setObjectName(QStringLiteral("dxbpmenuMicroBlogAccountContext"));
    // Tags of the view's list actions in menu order; -1 stands for a separator.
    for (int tag : {0, 1, 3, -1, 5, 4, -1, 17, 18})
        if (tag < 0)
            accountMenu->addSeparator();
        else
            accountMenu->addAction(view.ListAction(tag));
    // The message cards' menu.
    auto* messageMenu = new QMenu(this);
    messageMenu->setObjectName(QStringLiteral("dxbpmenuMicroBlog"));
    messageMenu->addAction(view.NoteAction(3));
    messageMenu->addAction(view.ListAction(9));
    messageMenu->addAction(view.NoteAction(4));
    messageMenu->addAction(view.NoteAction(5));
    messageMenu->addSeparator();
    messageMenu->addAction(view.NoteAction(2));
    if (TframMicroBlogList* tree = view.ListFrame())
        view.OnContextMenu = [&view, tree, accountMenu, messageMenu](int kind, int x, int y) {
            // Brings the enabled states up to date before the menu shows them.
            view.UpdateActions();
            // The latest and archive lists hold messages and get the message menu; other kinds are
            // nodes of the account tree.
            QMenu* menu = kind == kMicroBlogLatestListType || kind == kMicroBlogArchiveListType
                              ? messageMenu
                              : accountMenu;
            // The coordinates are relative to the tree's viewport, while a menu wants screen
            // coordinates.
            menu->popup(tree->Tree()->viewport()->mapToGlobal(QPoint(x, y)));
        };
}

// The note views show no list of the micro-blog panel: its bar and browser
// go; the micro-blog list view brings them back with the list it shows.
void TfrmKibMain::ApplyNoteViewContext() {
    auto* view = ViewOfGroup(kModuleNote, navBars_[kModuleNote]->ActiveGroup());
    // Kind 2 is left out because its OnListShown handler sets the panel's context from the list it
    // shows.
    if (!microBlog_ || !view || view->Kind() == 2)
        return;
    uint8_t mode = 0;
    microBlog_->ApplyMicroblogContext({}, {}, mode);
}

// Tags 1 and 2 are the view's edit and delete commands, the same numbers as BuildNoteModule binds.
// With no active note view both buttons are disabled.
void TfrmKibMain::UpdateNoteCommands() {
    auto* view = static_cast<TJovCustomNoteViewController*>(
        ViewOfGroup(kModuleNote, navBars_[kModuleNote]->ActiveGroup()));
    Action(QStringLiteral("dxblbEditNote"))->setEnabled(view && view->NoteAction(1)->isEnabled());
    Action(QStringLiteral("dxblbDeleteNote"))->setEnabled(view && view->NoteAction(2)->isEnabled());
}

void TfrmKibMain::BuildOrganizerModule() {
    scheduler_ = new TframScheduler(containers_[kModuleScheduler]);
    containers_[kModuleScheduler]->layout()->addWidget(scheduler_);
    TJebNavBar* bar = navBars_[kModuleScheduler];
    if (TJovMyScheduler* module = JovMyScheduler()) {
        int active = 0;
        // The same steps as BuildViews, written out because the date view has to be tied to the
        // calendar and reports to a total of its own. The returned default again counts created
        // views.
        for (const TJovMySchedulerSupportedViewRec& record : module->GetSupportedViews()) {
            TJovModuleViewController* controller = module->ViewList().CreateView(record.Kind);
            if (!controller)
                continue;
            organizerViews_.push_back({record.Kind, controller});
            const int index = int(organizerViews_.size()) - 1;
            if (record.IsDefault)
                active = index;
            QWidget* content = GroupContent(QStringLiteral("dxnbgc") + record.Name);
            if (auto* date = dynamic_cast<TKibSchedulerDateViewController*>(controller)) {
                // The calendar is bound before the navigation pane is placed and before the
                // commands are bound. organizerDate_ then stands for this view in the totals, the
                // commands and the highlight message.
                date->BindScheduler(scheduler_);
                organizerDate_ = date;
                // Goes to the calendar's own status item, so a count from the calendar does not
                // overwrite the total of the lists.
                date->SetOnFocusChanged([this](int32_t count) { ShowSchedulerTotal(count); });
            }
            PlaceIn(content, controller->NavigationDisplay()->GetControl());
            (void)bar->AddGroup(QStringLiteral("dxnbd") + record.Name, record.Caption, index,
                                content);
        }
        bar->SetActiveGroup(active);
    }
    // Ends at once when no date view was made, so the ribbon's event buttons then have no
    // commands.
    BindOrganizerCommands();
    ShowOrganizerModule(true, true, false);
}

void TfrmKibMain::BindOrganizerCommands() {
    if (!organizerDate_)
        return;
    TKibSchedulerDateViewController* date = organizerDate_;
    // Binds the named item to the date view's action of that tag and returns the item, so that it
    // can go straight into a menu.
    const auto bind = [this, date](const char* name, int tag, const char* caption,
                                   const char* hint) {
        return BindItem(name, date->Action(tag), Text(caption), Text(hint));
    };
    const auto withMenu = [this](const char* name, QMenu* menu) { AttachMenu(name, menu); };
    bind("dxblbNewEvent", kSchedulerNewEvent, "New", "New Event");
    // Opened from the New button. OnTimePopup below uses its actions a second time.
    auto* newMenu = new QMenu(this);
    newMenu->addAction(bind("dxbbNewNormalEvent", kSchedulerNewEvent, "Event", "New Event"));
    newMenu->addAction(
        bind("dxbbNewAllDayEvent", kSchedulerNewAllDayEvent, "All Day Event", "New All Day Event"));
    newMenu->addAction(bind("dxbbNewRecurringEvent", kSchedulerNewRecurringEvent, "Recurring Event",
                            "New Recurring Event"));
    withMenu("dxblbNewEvent", newMenu);
    bind("dxblbEditEvent", kSchedulerEditEvent, "Edit", "Edit Event");
    bind("dxblbRemoveEvent", kSchedulerDeleteEvent, "Delete", "Delete Event");
    // The main print button prints what the first item of its menu prints.
    bind("dxblbPrintSchdulerDefault", kSchedulerPrint, "Print", "Print Calendar");
    auto* printMenu = new QMenu(this);
    printMenu->addAction(bind("dxbbPrintEvent", kSchedulerPrint, "Print", "Print Calendar"));
    printMenu->addSeparator();
    printMenu->addAction(
        bind("dxblbEventPrintPreview", kSchedulerPrintPreview, "Print Preview", "Print Preview"));
    printMenu->addAction(
        bind("dxbbEventPrintSetup", kSchedulerPageSetup, "Page Setup", "Page Setup"));
    withMenu("dxblbPrintSchdulerDefault", printMenu);
    bind("dxbbAddSchedulerResource", kSchedulerAddCalendar, "Add Calendar", "Add Calendar");
    bind("dxbbEditSchedulerResource", kSchedulerEditCalendar, "Edit Calendar", "Edit Calendar");
    bind("dxbbDeleteSchedulerResource", kSchedulerDeleteCalendar, "Delete Calendar",
         "Delete Calendar");

    auto* viewMenu = new QMenu(this);
    auto* views = new QActionGroup(this);
    const struct {
        const char* Name;
        int Kind;
        const char* Caption;
        const char* Hint;
    } viewButtons[] = {{"dxbbDayView", kSchedulerDayView, "Day", "Day View"},
                       {"dxbbWeekView", kSchedulerWeekView, "Week", "Week View"},
                       {"dxbbMonthView", kSchedulerMonthView, "Month", "Month View"},
                       {"dxbbYearView", kSchedulerYearView, "Year", "Year View"},
                       {"dxbbTimelineView", kSchedulerTimelineView, "Timeline", "Timeline View"}};
    for (const auto& v : viewButtons) {
        QAction* action = NewAction(v.Name, Text(v.Caption), Text(v.Hint));
        action->setCheckable(true);
        // The kind is kept in the action because OrganizerViewChanged finds the button by this
        // number.
        action->setData(v.Kind);
        views->addAction(action);
        viewMenu->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, kind = v.Kind] { scheduler_->SetViewKind(kind); });
    }
    viewMenu->addSeparator();
    viewMenu->addAction(bind("dxbbGoToDatePopop", kSchedulerGoToDate, "Go To Date", "Go To Date"));
    viewMenu->addAction(bind("dxbbGoToTodayPopup", kSchedulerToday, "Today", "Today"));
    viewMenu->addSeparator();
    QMenu* intervals = viewMenu->addMenu(Text("Timeline Interval"));
    intervals->setObjectName(QStringLiteral("dxbsiSchedulerTimelineInterval"));
    auto* intervalGroup = new QActionGroup(this);
    // Each step gets an object name such as dxbbInterval30 and its minutes as data.
    // ApplyStoredOrganizerView finds the steps by the start of the name and compares the data with
    // the stored value.
    const std::pair<int, const char*> steps[] = {{60, "60 Minutes(&0)"}, {30, "30 Minutes(&3)"},
                                                 {15, "15 Minutes(&1)"}, {10, "10 Minutes(&M)"},
                                                 {6, "6 Minutes(&6)"},   {5, "5 Minutes(&5)"}};
    for (const auto& [minutes, caption] : steps) {
        QAction* action = intervals->addAction(Text(caption));
        action->setObjectName(QStringLiteral("dxbbInterval%1").arg(minutes));
        action->setCheckable(true);
        action->setData(minutes);
        intervalGroup->addAction(action);
        // A choice takes effect at once and is stored as well, so the next start begins with it.
        connect(action, &QAction::triggered, this, [this, minutes = minutes] {
            scheduler_->SetTimeScale(minutes);
            (void)TJovFileDataUtilsAppOptions().SetMyOrganizerDayViewMinutes(minutes);
        });
    }
    withMenu("dxbsiSchedulerView", viewMenu);
    scheduler_->OnViewChanged = [this](int kind) { OrganizerViewChanged(kind); };
    scheduler_->OnReminder = [this](const TKibSchedulerOccurrence& o) {
        ShowInfoMessage(o.Start.toString(QStringLiteral("H:mm ")) + o.Caption, this);
    };
    // The menu is local and exec returns when it is closed. Its entries are borrowed: addActions
    // does not take ownership, so the actions remain with the two menus, which are children of the
    // window.
    scheduler_->OnTimePopup = [viewMenu, newMenu](const QPoint& at) {
        QMenu popup;
        popup.setObjectName(QStringLiteral("dxribpmenuEventOrganizerPopup"));
        popup.addActions(newMenu->actions());
        popup.addSeparator();
        popup.addActions(viewMenu->actions());
        popup.exec(at);
    };
    // A copy of the handler just set, so this line must stay below it.
    scheduler_->OnAllDayPopup = scheduler_->OnTimePopup;
}

void TfrmKibMain::OrganizerViewChanged(int kind) {
    (void)TJovFileDataUtilsAppOptions().SetMyOrganizerLastActiveView(static_cast<uint8_t>(kind));
    // The View sub-menu follows the chosen view.
    QAction* menu = Action(QStringLiteral("dxbsiSchedulerView"));
    for (const char* name :
         {"dxbbDayView", "dxbbWeekView", "dxbbMonthView", "dxbbYearView", "dxbbTimelineView"}) {
        QAction* button = Action(QString::fromLatin1(name));
        if (!button || button->data().toInt() != kind)
            continue;
        // The action group is exclusive, so checking one button unchecks the previous one.
        // setChecked sends no triggered signal, so the view is not set a second time.
        button->setChecked(true);
        if (menu)
            menu->setToolTip(button->toolTip());
    }
}

void TfrmKibMain::ApplyStoredOrganizerView() {
    if (!scheduler_)
        return;
    TJovFileDataUtilsAppOptions options;
    // A stored value that is not among the offered steps, for example 20, leaves the steps
    // unchecked but is still passed to the calendar as its scale.
    const int minutes = options.GetMyOrganizerDayViewMinutes();
    for (QAction* action : findChildren<QAction*>()) {
        if (action->objectName().startsWith(QLatin1String("dxbbInterval")))
            action->setChecked(action->data().toInt() == minutes);
    }
    scheduler_->SetTimeScale(minutes);
    // The top bit of the stored byte is masked off, so 0x80 plus a kind reads as that kind. A
    // number that is none of the five views leaves the calendar as it is.
    const int view = options.GetMyOrganizerLastActiveView() & 0x7F;
    if (view == kSchedulerDayView || view == kSchedulerWeekView || view == kSchedulerMonthView ||
        view == kSchedulerTimelineView || view == kSchedulerYearView)
        scheduler_->SetViewKind(view);
}

void TfrmKibMain::HookNavBar(uint8_t module) {
    TJebNavBar* bar = navBars_[module];
    // Runs before the group changes and switches the old view off before the new one on, so two
    // views of a module are not active together. Either lookup may give null, for example when
    // there was no group before.
    bar->OnActiveGroupChanging = [this, module](int from, int to) {
        if (TJovModuleViewController* old = ViewOfGroup(module, from))
            old->SetActive(false);
        if (TJovModuleViewController* view = ViewOfGroup(module, to))
            view->SetActive(true);
    };
    bar->OnActiveGroupChanged = [this, module](int index) {
        // Until the first show is done the bars are only being restored; PrepareFirstShow applies
        // the selections itself when everything is loaded.
        if (!firstShowDone_)
            return;
        TJovModuleViewController* view = ViewOfGroup(module, index);
        if (!view)
            return;
        view->ApplySelection();
        if (module == kModuleArticle)
            UpdateDeleteArticleCommand(view->Kind());
        if (module == kModulePhoto)
            AdaptPhotoCommands(view->Kind());
        if (module == kModuleNote)
            ApplyNoteViewContext();
        // The calendar reports to its own status item through ShowSchedulerTotal.
        if (module != kModuleScheduler)
            ShowTotal(view->GetItemCount());
    };
    bar->OnCollapsedChanged = [this](bool) { UpdateNavPaneCommand(); };
    bar->OnCloseClick = [this] {
        // setChecked sends no triggered signal, so the toggle has to be called here. It works on
        // the shown module's bar and then sets the check mark from the bar's state.
        Action(QStringLiteral("acNavPaneShowHide"))->setChecked(false);
        ToggleNavigationPane();
    };
}

// Lookups

TJebNavBar* TfrmKibMain::NavBar(uint8_t module) const {
    // Null for a number that is no module id.
    return module < 4 ? navBars_[module] : nullptr;
}

// The table is in module id order, and the position is looked up by the tab's name, so nothing
// here depends on the order of the tabs. A number above 3 gives -1.
int TfrmKibMain::TabOfModule(uint8_t module) const {
    static const char* const tabs[] = {"dxribtScheduler", "dxribtMyBlog", "dxribtMyNote",
                                       "dxribtMyPhoto"};
    return module < 4 ? ribbon_->TabIndex(QString::fromLatin1(tabs[module])) : -1;
}

// Null when no view of this kind was created. The cast relies on articleViews_ holding nothing but
// controllers of the article module.
TJovCustomArticleViewController* TfrmKibMain::ArticleView(uint8_t kind) const {
    for (const TJovViewInfoRec& info : articleViews_)
        if (info.Kind == kind)
            return static_cast<TJovCustomArticleViewController*>(info.Controller);
    return nullptr;
}

// The active group decides first: tag 1 is the blog list. Otherwise, also when the bar has no
// group, it is the view behind the selected page of viewPages_.
TJovCustomArticleViewController* TfrmKibMain::CurrentArticleView() const {
    TJebNavBar* bar = navBars_[kModuleArticle];
    if (ActiveGroupTag(bar) == 1)
        return ArticleView(kArticleViewBlogList);
    return ArticleView(static_cast<uint8_t>(ViewIdKind(viewPages_->GetSelectedViewId())));
}

// A missing view stays null through the cast, so callers just test the result.
TJovArticleDateViewController* TfrmKibMain::DateView() const {
    return static_cast<TJovArticleDateViewController*>(ArticleView(kArticleViewDate));
}

TJovBlogListViewController* TfrmKibMain::BlogView() const {
    return static_cast<TJovBlogListViewController*>(ArticleView(kArticleViewBlogList));
}

TJovModuleViewController* TfrmKibMain::PhotoView(uint16_t kind) const {
    for (const TJovViewInfoRec& info : photoViews_)
        if (info.Kind == kind)
            return info.Controller;
    return nullptr;
}

TJovModuleViewController* TfrmKibMain::NoteView(uint16_t kind) const {
    for (const TJovViewInfoRec& info : noteViews_)
        if (info.Kind == kind)
            return info.Controller;
    return nullptr;
}

TJovModuleViewController* TfrmKibMain::ActivePhotoView() const {
    return ViewOfGroup(kModulePhoto, navBars_[kModulePhoto]->ActiveGroup());
}

// Finds the view behind a group's index. For articles the tag says blog list or entry pages, and
// the selected page then decides among the latter; for the other modules the tag is an index into
// the view array. A group or tag out of range gives null. The module must be 0 to 3, as it indexes
// navBars_ untested.
TJovModuleViewController* TfrmKibMain::ViewOfGroup(uint8_t module, int group) const {
    TJebNavBar* bar = navBars_[module];
    if (group < 0 || group >= int(bar->GroupOrder().size()))
        return nullptr;
    const int tag = bar->GroupTag(group);
    if (module == kModuleArticle)
        return tag == 1
                   ? BlogView()
                   : ArticleView(static_cast<uint8_t>(ViewIdKind(viewPages_->GetSelectedViewId())));
    const TJovViewInfoArray& views = module == kModulePhoto  ? photoViews_
                                     : module == kModuleNote ? noteViews_
                                                             : organizerViews_;
    return tag >= 0 && tag < int(views.size()) ? views[size_t(tag)].Controller : nullptr;
}

// Modules

void TfrmKibMain::ShowModule(uint8_t module, bool activate) {
    // Keeps the tab handler quiet during SetActiveTab. The guard below raises the flag on every
    // way out, exceptions included, and it sets true instead of the earlier value.
    syncing_ = false;
    struct TReattach {
        bool& flag;
        ~TReattach() { flag = true; }
    } reattach{syncing_};
    // Brings the program to the front when that is asked for and the window is not the active one
    // already.
    if (activate && !isActiveWindow() && host_.Modules().ApplicationMain())
        host_.Modules().ApplicationMain()->ShowMainWindow();
    // The article tab is the fallback. It is taken for an unknown id, such as 9, and for a module
    // whose tab is hidden, such as 3 when the photos are switched off.
    int tab = TabOfModule(kModuleArticle);
    if (module == kModuleScheduler || module == kModuleNote || module == kModulePhoto) {
        const int wanted = TabOfModule(module);
        if (ribbon_->IsTabVisible(wanted))
            tab = wanted;
    }
    ribbon_->SetActiveTab(tab);
    // Called directly because setting the tab that is already active need not report a change, yet
    // the page and totals must still be right.
    SyncFromTab(ribbon_->ActiveTab());
}

// Reads the ribbon, not activeModule_. On a tab that belongs to no module it answers with the
// scheduler, while activeModule_ still names the last module shown.
uint8_t TfrmKibMain::GetActiveModule() const {
    const int tab = ribbon_->ActiveTab();
    if (tab == TabOfModule(kModuleArticle))
        return kModuleArticle;
    if (tab == TabOfModule(kModulePhoto))
        return kModulePhoto;
    if (tab == TabOfModule(kModuleNote))
        return kModuleNote;
    return kModuleScheduler;
}

void TfrmKibMain::SyncFromTab(int tab) {
    // A tab of no module, such as Help, is ignored: the page, activeModule_ and the totals stay as
    // they were.
    uint8_t module = 0;
    bool found = false;
    for (uint8_t m = 0; m < 4 && !found; ++m)
        if (TabOfModule(m) == tab) {
            module = m;
            found = true;
        }
    if (!found)
        return;
    activeModule_ = module;
    QAction* print = Action(QStringLiteral("dxblbPrintArticleDefault"));
    switch (module) {
        case kModuleScheduler:
            print->setText(Text("Print"));
            print->setToolTip(Text("Print Calendar"));
            break;
        case kModuleArticle:
            print->setText(Text("Print"));
            print->setToolTip(Text("Print Selected"));
            break;
        default:
            break;
    }
    // The table turns the module id into a stack index, for example 3 for the photos into page 2.
    modules_->setCurrentIndex(kModulePage[module]);
    UpdatePrintCommand();
    UpdateNavPaneCommand();
    status_->SetItemVisible(QStringLiteral("dxribsbMainPanel0"), module != kModuleScheduler);
    status_->SetItemVisible(QStringLiteral("dxribsbSchedulerTotal"), module == kModuleScheduler);
    // RefreshActiveTotal takes the module from the ribbon, so the tab passed in must already be
    // the active one when this function runs.
    if (module != kModuleScheduler)
        RefreshActiveTotal();
    else if (organizerDate_)
        ShowSchedulerTotal(organizerDate_->GetItemCount());
    PlaceContextLabel();
}

void TfrmKibMain::PlaceContextLabel() {
    QWidget* container = containers_[activeModule_];
    if (!container || contextLabel_->parentWidget() == container)
        return;
    // There is one label for the four modules, and it moves to the top of the shown container.
    // setParent leaves it hidden, so it has to be shown again by whoever needs it.
    contextLabel_->setParent(container);
    if (auto* layout = qobject_cast<QVBoxLayout*>(container->layout()))
        layout->insertWidget(0, contextLabel_);
}

void TfrmKibMain::ShowTotal(int count) {
    if (QLabel* total = status_->Item(QStringLiteral("dxribsbMainPanel0")))
        total->setText(Text("Total: %d").replace(QStringLiteral("%d"), QString::number(count)));
}

void TfrmKibMain::ShowSchedulerTotal(int count) {
    if (QLabel* total = status_->Item(QStringLiteral("dxribsbSchedulerTotal")))
        total->setText(Text("Total: %d").replace(QStringLiteral("%d"), QString::number(count)));
}

// The result of Button() is used without a test, so BuildStatusBar has to add the button before
// the first call. The text is kept at 0 too, but the button is hidden then.
void TfrmKibMain::ShowAlertCount(int count) {
    status_->Button(QStringLiteral("dxbbAlertCount"))
        ->setText(Text("%d Alerts").replace(QStringLiteral("%d"), QString::number(count)));
    status_->SetItemVisible(QStringLiteral("dxbbAlertCount"), count > 0);
}

void TfrmKibMain::ShowPrintJobCount(int count) {
    status_->Button(QStringLiteral("dxbbPrintTaskAlert"))
        ->setText(Text("%d print jobs").replace(QStringLiteral("%d"), QString::number(count)));
    status_->SetItemVisible(QStringLiteral("dxbbPrintTaskAlert"), count > 0);
}

void TfrmKibMain::ShowOutboxProgress(int outboxCount) {
    // The jobs changed: a shown outbox has another total, read once its grid
    // has followed.
    PostMessage(messages_->Handle(), WM_KIB_MAIN_ACTIVE_VIEW_REFRESH, 0, 0);
    if (outboxCount > 0) {
        // A range from 0 to 0 makes QProgressBar show a moving busy indicator. The outbox count
        // says that work is waiting, not how far it has come.
        outboxProgress_->setRange(0, 0);
        outboxProgress_->setValue(0);
        status_->SetBusy(true);
        return;
    }
    outboxProgress_->setRange(0, 100);
    outboxProgress_->setValue(100);
    status_->SetBusy(false);
}

// Shows the item count of the active module's current view. The scheduler falls to the default
// case, as its total is in another status item; a missing view leaves the old number.
void TfrmKibMain::RefreshActiveTotal() {
    switch (GetActiveModule()) {
        case kModuleArticle:
            if (TJovCustomArticleViewController* view = CurrentArticleView())
                ShowTotal(view->GetItemCount());
            break;
        case kModuleNote:
        case kModulePhoto:
            if (TJovModuleViewController* view =
                    ViewOfGroup(GetActiveModule(), navBars_[GetActiveModule()]->ActiveGroup()))
                ShowTotal(view->GetItemCount());
            break;
        default:
            break;
    }
}

namespace {

void ShowBackstagePanel(QWidget* window, int index, bool visible) {
    const TBackstagePanel& def = kBackstagePanels[index];
    auto* panel = window->findChild<QFrame*>(QString::fromLatin1(def.Panel));
    if (!panel)
        return;
    // The small label names what a click would do, so it reads Enable for a panel that is switched
    // off.
    if (auto* disable =
            window->findChild<QLabel*>(QString::fromLatin1(def.Label) + QStringLiteral("Disable")))
        disable->setText(visible ? Text("Disable") : Text("Enable"));
    if (auto* item = window->findChild<QLabel*>(QString::fromLatin1(def.NewLabel)))
        item->setVisible(visible);
    // A disabled panel hides its link and shrinks to 38, which leaves the line with the caption.
    panel->setFixedHeight(visible ? 65 : 38);
}

}  // namespace

// The three Show functions share their flags. setToggle moves the ribbon's check mark and is used
// when the call does not come from that button; persist marks a choice of the user, which is
// stored where an option exists and followed by a change of module.
void TfrmKibMain::ShowOrganizerModule(bool visible, bool setToggle, bool persist) {
    ShowBackstagePanel(this, 0, visible);
    // The tab's visibility comes before ShowModule, which falls back to the articles when the
    // wanted tab is hidden.
    ribbon_->SetTabVisible(TabOfModule(kModuleScheduler), visible);
    if (persist) {
        (void)TJovFileDataUtilsAppOptions().SetShowHideMyOrganizerModule(visible);
        ShowModule(visible ? kModuleScheduler : kModuleArticle, true);
    }
    if (setToggle)
        Action(QStringLiteral("dxblbShowHideMyScheduler"))->setChecked(visible);
}

void TfrmKibMain::ShowPhotoModule(bool visible, bool setToggle, bool persist) {
    ShowBackstagePanel(this, 3, visible);
    ribbon_->SetTabVisible(TabOfModule(kModulePhoto), visible);
    if (persist) {
        (void)TJovFileDataUtilsAppOptions().SetShowHideMyPhotoModule(visible);
        // After hiding the module the window goes to the articles, whose tab none of the Show
        // functions hides.
        ShowModule(visible ? kModulePhoto : kModuleArticle, true);
    }
    if (setToggle)
        Action(QStringLiteral("dxblbShowHideMyPhoto"))->setChecked(visible);
}

// The notes keep no shown-or-hidden option: the module is shown while the
// program runs.
void TfrmKibMain::ShowNoteModule(bool visible, bool setToggle, bool persist) {
    ShowBackstagePanel(this, kModuleNote, visible);
    ribbon_->SetTabVisible(TabOfModule(kModuleNote), visible);
    if (persist)
        ShowModule(visible ? kModuleNote : kModuleArticle, true);
    if (setToggle)
        Action(QStringLiteral("dxblbShowHideMyNote"))->setChecked(visible);
}

// Each module has its own bar, and the command acts on the one of activeModule_. Collapsing the
// article bar thus leaves the photo bar open.
void TfrmKibMain::ToggleNavigationPane() {
    TJebNavBar* bar = navBars_[activeModule_];
    bar->SetCollapsed(!bar->IsCollapsed());
    UpdateNavPaneCommand();
}

// Derives the text and the check mark from the shown bar, so it has to run after a change of
// module as well as after a collapse.
void TfrmKibMain::UpdateNavPaneCommand() {
    QAction* action = Action(QStringLiteral("acNavPaneShowHide"));
    const bool collapsed = navBars_[activeModule_]->IsCollapsed();
    action->setText(collapsed ? Text("Show Navigation Pane") : Text("Hide Navigation Pane"));
    action->setToolTip(action->text());
    action->setChecked(!collapsed);
}

void TfrmKibMain::ToggleRibbon() {
    ribbon_->SetMinimized(!ribbon_->IsMinimized());
    UpdateRibbonCommand();
}

void TfrmKibMain::UpdateRibbonCommand() {
    QAction* action = Action(QStringLiteral("acRibbonShowHide"));
    action->setText(ribbon_->IsMinimized() ? Text("Maximize the Ribbon")
                                           : Text("Minimize the Ribbon"));
    action->setToolTip(action->text());
}

void TfrmKibMain::UpdateDeleteArticleCommand(int kind) {
    QAction* remove = Action(QStringLiteral("dxblbDeleteArticle"));
    // Kinds below 4 show the Delete command and 4 hides it. A larger kind leaves it as the
    // previous view had it.
    if (kind < 4)
        remove->setVisible(true);
    else if (kind == 4)
        remove->setVisible(false);
}

void TfrmKibMain::AdaptPhotoCommands(uint16_t kind) {
    const bool web = kind == 1;
    // The known kinds are 0 to 2. Kind 1 swaps the photo commands for those of the web album, 0
    // and 2 swap them back, and a larger kind changes nothing.
    if (kind > 2)
        return;
    Action(QStringLiteral("dxblbDeletePhoto"))->setVisible(!web);
    Action(QStringLiteral("dxblbDeleteWebPhotoRibbon"))->setVisible(web);
    Action(QStringLiteral("dxblbBrowseWebPhotoRibbon"))->setVisible(web);
    for (const TWebAlbumCommand& command : kWebAlbumCommands)
        if (QAction* action = Action(QString::fromLatin1(command.Item)))
            action->setVisible(web);
}

// Opens the group that shows a view of the given kind and leaves the bar as it is when there is
// none. For articles only the blog list has its own group; the other kinds lead to the entry
// group, whose page is not changed here.
void TfrmKibMain::ActivateNavGroupOfKind(uint8_t module, uint16_t kind) {
    TJebNavBar* bar = navBars_[module];
    if (module == kModuleArticle) {
        bar->SetActiveGroup(bar->GroupIndexByTag(kind == kArticleViewBlogList ? 1 : 0));
        return;
    }
    // A module other than articles and photos is searched in the note views, so this must not be
    // called for the scheduler.
    const TJovViewInfoArray& views = module == kModulePhoto ? photoViews_ : noteViews_;
    for (int index : bar->GroupOrder()) {
        const int tag = bar->GroupTag(index);
        if (tag >= 0 && tag < int(views.size()) && views[size_t(tag)].Kind == kind) {
            bar->SetActiveGroup(index);
            return;
        }
    }
}

// A change between ids 3 and 4 stays within the date view: old and new are the same controller,
// which is switched off, switched on again and given the other mode, 1 for id 4 and 0 for id 3.
void TfrmKibMain::OnArticleViewChanged(int newViewId, int previousViewId) {
    if (TJovCustomArticleViewController* old =
            ArticleView(static_cast<uint8_t>(ViewIdKind(previousViewId))))
        old->SetActive(false);
    TJovCustomArticleViewController* view =
        ArticleView(static_cast<uint8_t>(ViewIdKind(newViewId)));
    if (!view)
        return;
    view->SetActive(true);
    // The mode is set before the selection is applied, so that the list is filled for the right
    // mode.
    if (auto* date = dynamic_cast<TJovArticleDateViewController*>(view))
        date->Frame()->SetViewMode(newViewId == 4 ? 1 : 0);
    view->ApplySelection();
    UpdateDeleteArticleCommand(view->Kind());
    ShowTotal(view->GetItemCount());
}

// First show and layout

void TfrmKibMain::PrepareFirstShow() {
    // Runs once. It restores the ribbon first, then the bars and views of the modules, and picks
    // the module last. The flag is still false while this runs, so the bars' change handlers skip
    // their part and the calls below do it.
    if (firstShowDone_)
        return;
    if (QFile::exists(SettingsFile(kMainRibbonFile))) {
        // A damaged layout leaves the designed ribbon.
        try {
            (void)ribbon_->LoadFromIniFile(SettingsFile(kMainRibbonFile));
        } catch (const std::exception& e) {
            qCWarning(lcCore) << "The ribbon layout could not be loaded:" << e.what();
        }
    }
    // The stored tab counts when it exists and is visible. With six tabs a stored 6 is out of
    // range, and the ribbon keeps its current tab.
    int32_t tab = 0;
    TJovFileStorage::ReadRibbonTab(SettingsFile(kMainRibbonExtFile), tab);
    if (tab >= 0 && tab < ribbon_->TabCount() && ribbon_->IsTabVisible(tab))
        ribbon_->SetActiveTab(tab);
    UpdateRibbonCommand();
    for (const TBackstagePanel& def : kBackstagePanels)
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(def.Label)))
            label->setText(Text(def.Caption));
    // Replaces the captions given in BuildRibbon; My Photo, for example, becomes My Album. The
    // tabs are still found by name, so the new texts do not affect the lookups.
    const auto tabCaption = [this](const char* name, const char* caption) {
        ribbon_->TabBar()->setTabText(ribbon_->TabIndex(QString::fromLatin1(name)), Text(caption));
    };
    tabCaption("dxribtScheduler", "Zu Vozoravar");
    tabCaption("dxribtMyBlog", "My Pennolo");
    tabCaption("dxribtMyNote", "My Microblog");
    tabCaption("dxribtMyPhoto", "My Album");
    tabCaption("dxribtShowHideModules", "\uFF0B");
    ShowAlertCount(0);
    ShowPrintJobCount(0);

    // The navigation has to be filled before the bar's state is loaded and a selection is applied,
    // since a selection refers to its nodes.
    if (TJovMyArticles* articles = JovMyArticles()) {
        articles->ReloadNavigations();
        articles->RefreshNavigations();
    }
    TJebNavBar* articleBar = navBars_[kModuleArticle];
    if (QFile::exists(SettingsFile(kArticlesNavBarFile)))
        (void)articleBar->LoadFromIniFile(SettingsFile(kArticlesNavBarFile));
    articleBar->LoadStateFromFile(SettingsFile(kArticlesNavBarExtFile));
    // The destructor stored this id. Setting it before the tests below makes CurrentArticleView
    // return the restored view.
    viewPages_->SelectView(TJovFileDataUtilsAppOptions().GetMyArticleArticleViewMode());
    // Activates the shown view and applies its selection here, because OnActiveGroupChanged does
    // nothing before firstShowDone_ is set.
    if (ActiveGroupTag(articleBar) == 1) {
        if (TJovBlogListViewController* blog = BlogView()) {
            blog->SetActive(true);
            blog->ApplySelection();
        }
        Action(QStringLiteral("dxblbDeleteArticle"))->setVisible(false);
    } else if (TJovCustomArticleViewController* view = CurrentArticleView()) {
        view->SetActive(true);
        const int id = viewPages_->GetSelectedViewId();
        if (auto* date = dynamic_cast<TJovArticleDateViewController*>(view);
            date && (id == 3 || id == 4))
            date->Frame()->SetViewMode(id == 4 ? 1 : 0);
        view->ApplySelection();
        UpdateDeleteArticleCommand(view->Kind());
    }

    TJebNavBar* photoBar = navBars_[kModulePhoto];
    if (TJovMyPhotos* photos = JovMyPhotos()) {
        photos->ReloadAllNavigation();
        photos->RefreshAllNavigation();
    }
    if (QFile::exists(SettingsFile(kPhotosNavBarFile)))
        (void)photoBar->LoadFromIniFile(SettingsFile(kPhotosNavBarFile));
    photoBar->LoadStateFromFile(SettingsFile(kPhotosNavBarExtFile));
    // A group's tag is an index into photoViews_. If the stored state brings a tag that has no
    // view, for example 2 with two views, the bar goes to its first group.
    if (ActiveGroupTag(photoBar) >= int(photoViews_.size()))
        photoBar->SetActiveGroup(0);
    if (TJovModuleViewController* view = ActivePhotoView()) {
        view->SetActive(true);
        view->ApplySelection();
        AdaptPhotoCommands(view->Kind());
    }
    // Activation is enough here: BuildNoteModule has already reloaded and refreshed the note
    // views.
    if (TJovModuleViewController* view =
            ViewOfGroup(kModuleNote, navBars_[kModuleNote]->ActiveGroup()))
        view->SetActive(true);
    if (TJovModuleViewController* view =
            ViewOfGroup(kModuleScheduler, navBars_[kModuleScheduler]->ActiveGroup())) {
        view->SetActive(true);
        view->ApplySelection();
        view->HookDataPaneChange();
        // The stored scale and view are set before the refresh below, so that the calendar loads
        // its events for the view the user will see.
        ApplyStoredOrganizerView();
        if (view == organizerDate_)
            organizerDate_->Refresh();
    }

    // This comes after the stored ribbon tab and wins over it. A missing entry reads as 0, the
    // scheduler, and ShowModule turns a hidden or unknown module into the articles. The number is
    // cut to one byte, so 257 would count as 1.
    ShowModule(static_cast<uint8_t>(generalForm_->ReadInteger(QStringLiteral("MainForm"),
                                                              QStringLiteral("ActiveModule"), 0)),
               false);
    PlaceContextLabel();
    RebuildNewArticleCommands(true, 0);
    // Set last: from now on the bars' handlers apply selections themselves, and the destructor may
    // store the view id.
    firstShowDone_ = true;
}

// Called from the OnShutdown handler that InitializeWindow installs, while the window still
// exists. It uses the same file indexes as PrepareFirstShow, so a change of one needs the other.
void TfrmKibMain::SaveLayout() {
    generalForm_->WriteInteger(QStringLiteral("MainForm"), QStringLiteral("ActiveModule"),
                               GetActiveModule());
    (void)ribbon_->SaveToIniFile(SettingsFile(kMainRibbonFile));
    TJovFileStorage::WriteRibbonTab(SettingsFile(kMainRibbonExtFile), ribbon_->ActiveTab());
    const struct {
        uint8_t Module;
        int Layout;
        int Extra;
    } bars[] = {{kModuleArticle, kArticlesNavBarFile, kArticlesNavBarExtFile},
                {kModulePhoto, kPhotosNavBarFile, kPhotosNavBarExtFile},
                {kModuleNote, kNotesNavBarFile, kNotesNavBarExtFile}};
    for (const auto& bar : bars) {
        (void)navBars_[bar.Module]->SaveToIniFile(SettingsFile(bar.Layout));
        navBars_[bar.Module]->SaveStateToFile(SettingsFile(bar.Extra));
    }
}

void TfrmKibMain::RebuildNewArticleCommands(bool, uint8_t) {
    // One article editor, the word processor: the kind does not change the result.
    QAction* newArticle = Action(QStringLiteral("dxblbNewArticle"));
    // Neither parameter is read, so the first show and the options message get the same result.
    newArticle->setText(Text("New"));
    newArticle->setToolTip(Text("New Entry"));
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblNewArticle1")))
        label->setText(QStringLiteral("<a href=\"new\">%1</a>").arg(Text("Entry")));
    // Sets the New page for good: the note panel goes, the scheduler panel is shown, and the
    // labels that would enable or disable a module are hidden.
    if (auto* note = findChild<QFrame*>(QStringLiteral("lmdpnfMyNote")))
        note->hide();
    if (auto* organizer = findChild<QFrame*>(QStringLiteral("lmdpnfMyOrganizer")))
        organizer->show();
    for (const TBackstagePanel& def : kBackstagePanels)
        if (auto* disable =
                findChild<QLabel*>(QString::fromLatin1(def.Label) + QStringLiteral("Disable")))
            disable->hide();
    // Both panels get equal height. That is 65 as a rule, but 38 when ShowBackstagePanel has
    // shrunk the scheduler's panel.
    if (auto* article = findChild<QFrame*>(QStringLiteral("lmdpnfMyArticle")))
        if (auto* organizer = findChild<QFrame*>(QStringLiteral("lmdpnfMyOrganizer")))
            article->setFixedHeight(organizer->height());
}

void TfrmKibMain::showEvent(QShowEvent* event) {
    // showEvent runs on each show, so the task status is attached the first time only. The
    // returned function is kept for the destructor, which detaches with it.
    if (!detachTaskStatus_)
        detachTaskStatus_ = host_.AttachTaskStatus(
            [this](int outboxCount) { ShowOutboxProgress(outboxCount); });
    if (TJovArticleDateViewController* date = DateView()) {
        {
            // Without the blocker, copying the view's mode into the combo box would send the same
            // mode back to the view.
            const QSignalBlocker blocker(calendarViewMode_);
            calendarViewMode_->setCurrentIndex(date->GetViewMode());
        }
        // A window shown again, for instance from the tray, would otherwise add a second
        // connection and set the mode twice for one choice.
        disconnect(calendarViewMode_, nullptr, this, nullptr);
        connect(calendarViewMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (TJovArticleDateViewController* view = DateView())
                view->SetViewMode(static_cast<uint8_t>(index));
        });
    }
    TfrmTask::showEvent(event);
}

// A result of false means that the question was cancelled; closeEvent then keeps the window open.
// The answer comes back in the two references.
bool TfrmKibMain::AskCloseAction(uint8_t& action, bool& dontAskAgain) {
    return host_.AskCloseAction(action, dontAskAgain, this);
}

void TfrmKibMain::MinimizeToTray() {
    TJebGlimmora* controller = JebGlimmora();
    TJovSystemTrayManager* tray = controller ? controller->TrayManager() : nullptr;
    if (tray && tray->TrayAvailable()) {
        tray->MinimizeToTray();
        return;
    }
    // No notification area (a bare X server): the window goes to the task bar.
    showMinimized();
}

// Asked before a real close. A running purge refuses with a message; it may run in the window's
// own note list or be reported by the host. After that the controller decides, and without a
// controller the answer is yes.
bool TfrmKibMain::CanCloseProgram() {
    const bool purging =
        (microBlog_ && microBlog_->NoteList() && microBlog_->NoteList()->IsPurging()) ||
        host_.PurgingMicroBlogArchive();
    if (purging) {
        ShowInfoMessage(QStringLiteral("Pennolo is purging microblog archive now, please wait for "
                                       "a short moment to complete the purging process."),
                        this);
        return false;
    }
    return !JebGlimmora() || JebGlimmora()->CanClose();
}

void TfrmKibMain::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    // The controller ends the program (a session end, a signal): Qt closes
    // every window then, and this one asks nothing.
    const bool terminating = JebGlimmora() && JebGlimmora()->Terminating();
    // The program is already ending, so neither the close question nor a running purge can hold
    // the window here.
    if (terminating) {
        canClose = true;
    } else if (IsClosedByUser()) {
        // The stored choice: 0 means ask, 1 means minimize, and other values mean close.
        uint8_t action = TJovFileDataUtilsAppOptions().GetCloseMainFormAction();
        if (action == 0) {
            // The dialog starts from 2, which is a real close.
            uint8_t chosen = 2;
            bool dontAskAgain = false;
            if (!AskCloseAction(chosen, dontAskAgain)) {
                closing_ = false;
                event->ignore();
                return;
            }
            // The answer is stored on request only; otherwise the option stays 0 and the question
            // comes again next time.
            if (dontAskAgain)
                (void)TJovFileDataUtilsAppOptions().SetCloseMainFormAction(chosen);
            action = chosen;
        }
        if (action == 1) {
            // Minimizing counts as a refused close: the event is ignored below, and closing_
            // becomes false.
            canClose = false;
            MinimizeToTray();
        } else {
            canClose = CanCloseProgram();
        }
    } else {
        // A close that does not come from the user skips the question, but still waits for a purge
        // and for the controller.
        canClose = CanCloseProgram();
    }
    // Read by the destructor, which then closes the dummy form, and by the version message, which
    // shows nothing while the program closes.
    closing_ = canClose;
    // The controller has started the end of the program itself, so this branch does not call
    // BeginShutdown a second time.
    if (canClose && terminating) {
        TfrmTask::closeEvent(event);
        hide();
        return;
    }
    if (!canClose) {
        event->ignore();
        return;
    }
    (void)PostMessage(KibMainMessageWindow(), WM_KIB_CLOSE_APP_MENU);
    // The base keeps the placement; the window itself is freed by the program.
    TfrmTask::closeEvent(event);
    // SetFreeOnClose(false) leaves the closed window in memory, so it is hidden here while the
    // controller shuts the program down.
    hide();
    if (TJebGlimmora* controller = JebGlimmora())
        controller->BeginShutdown();
    CloseDummyMainForm();
}

void TfrmKibMain::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the main window, unlike the other task windows.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+N goes on to the base class.
    if (event->key() == Qt::Key_N && event->modifiers() == Qt::ControlModifier) {
        // In module id order, because GetActiveModule() is the index. Ctrl+N on the photo page,
        // module 3, thus triggers dxblbNewPhoto.
        static const char* const newItems[] = {"dxblbNewEvent", "dxblbNewArticle", "dxblbNewNote",
                                               "dxblbNewPhoto"};
        Action(QString::fromLatin1(newItems[GetActiveModule()]))->trigger();
        return;
    }
    // Ctrl+C in Di Zira copies from the tweet browser when it can.
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier &&
        GetActiveModule() == kModuleNote && microBlog_) {
        // The key is used up even when nothing can be copied, so it does not travel on to the base
        // class.
        if (QAction* copy = microBlog_->Item("acCopyTweetBrowserContent");
            copy && copy->isEnabled())
            copy->trigger();
        return;
    }
    // The key ends here when the article pane reports that it selected its comments; otherwise the
    // base class gets it.
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier &&
        GetActiveModule() == kModuleArticle && articlePane_ && articlePane_->SelectAllComments())
        return;
    TfrmTask::keyPressEvent(event);
}

void TfrmKibMain::ThemeChanged(const TJovThemeInfoRec& theme) {
    // Painting is held back until the pages and panels have their colours, so the change shows in
    // one step. The call at the end has to be reached, or the window would stay frozen.
    setUpdatesEnabled(false);
    TfrmTask::ThemeChanged(theme);
    const QColor back = ColorToQColor(theme.LightBackground);
    for (int i = 0; i < modules_->count(); ++i) {
        QWidget* page = modules_->widget(i);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, back);
        // A plain QWidget paints its palette's window colour when this is set; the palette alone
        // would have no visible effect.
        page->setAutoFillBackground(true);
        page->setPalette(palette);
    }
    if (viewPages_)
        viewPages_->ApplyTheme(theme);
    for (const TBackstagePanel& def : kBackstagePanels) {
        if (auto* panel = findChild<QFrame*>(QString::fromLatin1(def.Panel))) {
            QPalette palette = panel->palette();
            palette.setColor(QPalette::Window, back);
            palette.setColor(QPalette::WindowText, ColorToQColor(theme.FontColor));
            panel->setAutoFillBackground(true);
            panel->setPalette(palette);
        }
    }
    setUpdatesEnabled(true);
}

// The message window

const std::vector<UINT>& TfrmKibMain::HandledMessages() {
    // HandlesMessage answers from this list and not from the switch in MessageWndProc. A new
    // message therefore needs its number here as well as its case there.
    static const std::vector<UINT> numbers = {
        2240, 2241, 2243, 2244, 2246, 2247, 2256, 2257, 2262, 2268, 2275, 2284, 2285,
        2299, 2321, 2322, 2323, 2324, 2326, 2327, 2330, 2332, 2333, 2334, 2335, 3349,
        3350, 3351, 3365, 3369, 3374, 3381, 3388, 3389, 3390, 3414, 3419, 3424, 3453};
    return numbers;
}

bool TfrmKibMain::HandlesMessage(UINT msg) {
    const auto& numbers = HandledMessages();
    return std::find(numbers.begin(), numbers.end(), msg) != numbers.end();
}

// Kind 0 is an article editor, 1 a template editor, and other kinds do nothing. A successful
// Locate moves the data set to the row, which is what the Delete and Edit calls below then work
// on.
void TfrmKibMain::EditorClosed(int kind, int32_t id, bool saved) {
    if (kind == 0) {
        TdmArticle* articles = host_.Modules().Article();
        // An article closed without saving loses its row among the unsaved articles. After a save
        // this function leaves the row alone.
        if (!saved && articles && articles->cdsArticleUnsave.Active() &&
            articles->cdsArticleUnsave.Locate(QStringLiteral("CVKDAR_ID"), id))
            articles->cdsArticleUnsave.Delete();
        return;
    }
    if (kind == 1) {
        TdmTemplate* templates = host_.Modules().Template();
        if (!templates || !templates->cdsTemplate.Active() ||
            !templates->cdsTemplate.Locate(QStringLiteral("CVKDTP_ID"), id))
            return;
        // A saved template is marked with FileState 1. When it is closed unsaved, the row goes if
        // FileState is still 0, that is, if it was not saved before; a template with 1 survives an
        // abandoned edit.
        if (saved) {
            templates->cdsTemplate.Edit();
            templates->cdsTemplate.SetFieldValue(QStringLiteral("FileState"), 1);
            templates->cdsTemplate.Post();
        } else if (templates->cdsTemplate.FieldValue(QStringLiteral("FileState")).toInt() == 0) {
            templates->cdsTemplate.Delete();
        }
    }
}

void TfrmKibMain::ShowMicroBlogAccount(int32_t account, uint8_t tab) {
    // Module, bar and group are opened in this order before the host is asked for the account, so
    // that the list is visible by then. Without a list view of kind 2 the host is not called.
    ShowModule(kModuleNote, true);
    navBars_[kModuleNote]->SetCollapsed(false);
    ActivateNavGroupOfKind(kModuleNote, 2);
    if (NoteView(2))
        host_.ShowMicroBlogAccount(account, tab);
}

// Opens the article module, its bar and the blog group, and then moves the focus to the outbox.
void TfrmKibMain::ShowOutbox() {
    ShowModule(kModuleArticle, true);
    navBars_[kModuleArticle]->SetCollapsed(false);
    ActivateNavGroupOfKind(kModuleArticle, kArticleViewBlogList);
    if (TJovBlogListViewController* blog = BlogView())
        blog->FocusOutbox();
}

LRESULT TfrmKibMain::MessageWndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Several messages carry a small number in the low byte of lParam, a flag or a tab. Others use
    // the whole lParam, as a flag, an id or a pointer, so it depends on the case which of the two
    // to read.
    const uint8_t low = static_cast<uint8_t>(lParam & 0xFF);
    switch (msg) {
        case WM_KIB_MAIN_EDITOR_CLOSED_ARTICLE:
            EditorClosed(0, static_cast<int32_t>(wParam), lParam != 0);
            break;
        case WM_KIB_MAIN_EDITOR_CLOSED_TEMPLATE:
            EditorClosed(1, static_cast<int32_t>(wParam), lParam != 0);
            break;
        case WM_KIB_MAIN_BLOGLIST_REFRESH:
            // A low byte of 0 makes the message do nothing. Otherwise the data is reloaded before
            // the focus moves, because a new account's node does not exist earlier. wParam is the
            // id to focus, and 0 clears the focus.
            if (TJovBlogListViewController* blog = BlogView(); blog && low != 0) {
                // An added account brings its blogs and their visibility.
                blog->ReloadData();
                ActivateNavGroupOfKind(kModuleArticle, kArticleViewBlogList);
                if (wParam != 0) {
                    blog->ResetTreeFocus();
                    blog->FocusBlogList(static_cast<int32_t>(wParam));
                } else {
                    blog->ClearFocus();
                }
            }
            break;
        case WM_KIB_MAIN_ARTICLE_UPDATED:
            if (TJovCustomArticleViewController* view = CurrentArticleView()) {
                // With 0 the whole selection is applied again; otherwise wParam points to the
                // changed article's record, and the view takes over that one change.
                if (wParam == 0)
                    view->ApplySelection();
                else
                    (void)view->ApplyArticleChange(*PointerOf<const TJovArticleInfoRec>(wParam));
                // The saved entry may have joined or left the list.
                RefreshActiveTotal();
            }
            break;
        case WM_KIB_MAIN_HIGHLIGHTDATE_CHANGED:
            // The value 1 switches the highlighted dates on and others switch them off. The
            // article calendar and the scheduler's navigator are both told, so that they agree.
            if (TJovArticleDateViewController* date = DateView()) {
                date->SetHighlightDates(wParam == 1);
                date->RefreshCalendar();
            }
            if (organizerDate_) {
                organizerDate_->SetHighlightDates(wParam == 1);
                organizerDate_->RefreshNavigator();
            }
            break;
        case WM_KIB_MAIN_REFRESH_MY_ARTICLES:
            if (JovMyArticles())
                JovMyArticles()->ApplyActiveSelection();
            break;
        case WM_KIB_MAIN_WEBALBUM_REFRESH:
            if (auto* web = static_cast<TJovPhotoViewController*>(PhotoView(1))) {
                web->ReloadData();
                if (low != 0) {
                    ActivateNavGroupOfKind(kModulePhoto, 1);
                    // An album id of 0 is passed on as -1. The group is opened first, so that the
                    // items appear in the visible view.
                    web->ShowAlbumItems(wParam != 0 ? static_cast<intptr_t>(wParam) : -1);
                }
            }
            break;
        case WM_KIB_MAIN_PHOTO_VIEW:
            if (TJovModuleViewController* view = ActivePhotoView(); view && view->Kind() == 1)
                view->ApplySelection();
            break;
        case WM_KIB_MAIN_WEB_ALBUM_APPLY:
            if (TJovModuleViewController* view = ActivePhotoView())
                view->ApplySelection();
            break;
        case WM_KIB_MAIN_CAPTCHA_REQUEST_SHOW:
            host_.ShowCaptcha();
            break;
        case WM_KIB_MAIN_BLOGGINGDB_CHANGED:
            host_.DeleteOutboxPost(static_cast<int32_t>(wParam));
            break;
        case WM_KIB_MAIN_ARTICLE_OPTIONS_CHANGED:
            RebuildNewArticleCommands(false, static_cast<uint8_t>(wParam));
            break;
        case WM_KIB_MAIN_LOCALALBUM_SHOW:
            if (PhotoView(0)) {
                ShowModule(kModulePhoto, true);
                navBars_[kModulePhoto]->SetCollapsed(false);
                ActivateNavGroupOfKind(kModulePhoto, 0);
                // The album is selected before the photo gets the focus, since the photo is looked
                // up among the rows of the current album.
                host_.SelectLocalAlbum(static_cast<int32_t>(wParam));
                if (host_.Modules().PhotoAlbum())
                    host_.Modules().PhotoAlbum()->FocusPhoto(static_cast<int32_t>(lParam));
            }
            break;
        case WM_KIB_MAIN_VERSION_RESULT_SHOW:
            // Not shown once the window is closing. wParam points to the result, and its type is
            // known to the host alone.
            if (!closing_ && wParam != 0)
                host_.ShowVersionResult(PointerOf<const void>(wParam));
            break;
        case WM_KIB_MAIN_CATEGORY_SELECT:
            if (auto* category = static_cast<TJovArticleCategoryViewController*>(
                    ArticleView(kArticleViewCategory));
                category && wParam != 0)
                category->SelectCategory(PointerOf<const TJovArticleCategoryInfoRec>(wParam)->Id);
            break;
        case WM_KIB_MAIN_TAG_SELECT:
            if (auto* tag =
                    static_cast<TJovArticleTagViewController*>(ArticleView(kArticleViewTag));
                tag && wParam != 0) {
                const auto* record = PointerOf<const TVeyTagInfoRec>(wParam);
                tag->SelectTag(record->Type, record->Name);
            }
            break;
        case WM_KIB_MAIN_ALBUM_ROW:
            if (TdmPhotoAlbum* album = host_.Modules().PhotoAlbum())
                album->RemovePhoto(album->PhotoAlbum(), static_cast<int32_t>(wParam), false);
            break;
        case WM_KIB_MAIN_ALBUM_ROWS:
            if (TdmPhotoAlbum* album = host_.Modules().PhotoAlbum(); album && wParam != 0) {
                // One message parameter has no room for both ids, so the sender passes a record.
                const auto* row = PointerOf<const TKibWebPhotoRowRec>(wParam);
                album->DeleteWebPhoto(album->PhotoAlbum(), row->PhotoId, row->AlbumId);
            }
            break;
        case WM_KIB_MAIN_MICROBLOG_SHOW:
            // This message has a fixed tab, 3; the two below take the tab from the low byte.
            ShowMicroBlogAccount(static_cast<int32_t>(wParam), 3);
            break;
        case WM_KIB_MAIN_MICROBLOG_SHOW_TAB:
        case WM_KIB_MAIN_MICROBLOG_ALERT_SHOW:
            ShowMicroBlogAccount(static_cast<int32_t>(wParam), low);
            break;
        case WM_KIB_MAIN_NOTES:
            // Applied only while the note tab is in front; on other tabs the message is dropped,
            // not kept for later.
            if (ribbon_->ActiveTab() == TabOfModule(kModuleNote) && JovMyNotes())
                JovMyNotes()->ApplyMicroBlogAccount(static_cast<int32_t>(wParam));
            break;
        case WM_KIB_MAIN_MICROBLOG_LIST_UPDATE:
            if (NoteView(2))
                host_.MicroBlogListUpdate(static_cast<int32_t>(wParam),
                                          reinterpret_cast<const QString*>(lParam));
            break;
        case WM_KIB_MAIN_MICROBLOG_LIST_RELOAD:
            if (NoteView(2))
                host_.MicroBlogListReload();
            break;
        case WM_KIB_MAIN_ACTIVE_VIEW_REFRESH:
            // ShowOutboxProgress posts this instead of refreshing at once, so the count is read
            // after the grid has taken in the change.
            RefreshActiveTotal();
            break;
        case WM_KIB_CLOSE_APP_MENU:
            // Posted by closeEvent, so that an open backstage does not stay behind when the window
            // closes.
            ribbon_->Backstage()->Close();
            break;
        case WM_KIB_MAIN_BLOGPOST_ALERT_SHOW:
            ShowModule(kModuleArticle, true);
            navBars_[kModuleArticle]->SetCollapsed(false);
            ActivateNavGroupOfKind(kModuleArticle, kArticleViewBlogList);
            // The module and the blog group are opened even when no item comes with the message;
            // the item then gets selected if wParam points to one.
            if (TJovBlogListViewController* blog = BlogView(); blog && wParam != 0)
                blog->SelectItem(*PointerOf<const TVeyBlogListViewItemInfoRec>(wParam), low);
            break;
        case WM_KIB_MAIN_PHOTO_SHOW_ITEM:
            // The photo gets the focus only when the view of kind 2 is the active one; this
            // message does not change the view.
            if (TJovModuleViewController* tags = PhotoView(2); tags && tags->Active()) {
                tags->ApplySelection();
                if (host_.Modules().PhotoAlbum())
                    host_.Modules().PhotoAlbum()->FocusPhoto(static_cast<int32_t>(wParam));
            }
            break;
        case WM_KIB_MAIN_SHOW_OUTBOX:
            if (low == 2)
                ShowOutbox();
            break;
        default:
            // Consumed numbers and those of other windows: nothing happens.
            break;
    }
    // The result is 0 for handled and unknown messages alike, so a sender cannot tell from it
    // whether something happened.
    return 0;
}

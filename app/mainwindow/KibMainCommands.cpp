// The main window's command tables: which item runs which command, the
// drop-downs and pop-ups that carry them, and the tray menus.

#include "JebGlimmora.h"
#include "JebRibbon.h"
#include "JebRibbonStatusBar.h"
#include "JovMyArticles.h"
#include "KibDataImages.h"
#include "KibDataMainFormControl.h"
#include "KibDataMainFunction.h"
#include "KibFormMain.h"
#include "KibMainWidgets.h"
#include "KibMicroBlogPanel.h"
#include "dmApplicationMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>

namespace {

// Null and empty text both give an empty string without asking the translator. BindItem relies on
// that: an empty caption or hint means that the command's own is to be used.
QString Text(const char* text) {
    return text && *text ? QCoreApplication::translate("TfrmKibMain", text) : QString();
}

// An item and the command it runs, with the caption and hint it shows
// (empty: the command's own).
struct TBinding {
    const char* Item;
    // Looked up by name at run time, so a misspelt name is no compile error: for the pane tables
    // the lookup gives null and the item appears greyed out.
    const char* Command;
    const char* Caption;
    const char* Hint;
};

// The program-wide commands of the main-function module.
const TBinding kApplicationCommands[] = {
    {"dxbbAppOption", "acOptions", "Options", ""},
    {"dxblbAppOption", "acOptions", "Options", ""},
    {"dxblbShowAppOption", "acOptions", "Options", ""},
    {"dxblbVersionCheck", "acCheckForUpdate", "Check For Update", ""},
    {"dxblbGoToSNS", "acBrowseLumivoSpace", "Visit Pennolo Website", ""},
    {"dxblbContactUs", "acContactUs", "Contact Us", ""},
    {"dxblbHelp", "acHelp", "Help", ""},
    {"dxbbAbout", "acAbout", "About", ""},
    {"dxblbAbout", "acAbout", "About", ""},
    {"dxblbBackupBlogs", "acImportBlog", "Backup", ""},
    {"dxblbBlogAccountDropDown", "acNewBlogAccount", "Blog Account", ""},
    {"dxblbNewBlogAccount", "acNewBlogAccount", "Blog Account", ""},
    {"dxblbWebDiaryAccount", "acWebDiaryAccountSetup", "Web Diary Account", ""},
    {"dxblbOnlineStorageSetup", "acOnlineStorageSetup", "Online Storage", ""},
    {"dxblbProxy", "acProxySetup", "Proxy", ""},
    {"dxblbDiaryProxy", "acProxySetup", "Proxy", ""},
    {"dxbbBlogListProfileSetup", "acBlogListProfileSetup", "", ""},
    {"dxblbAddBlogGroup", "acBlogListProfileSetup", "Blog Group", ""},
    {"dxblbMicroblogAccountDropDown", "acNewMicroBlogAccount", "", ""},
    {"dxblbMicroBlogAccountSetup", "acNewMicroBlogAccount", "Microblog Account", ""},
    {"dxblblComposeMicroBlogMessage", "acWriteMicroBlog", "", ""},
    {"dxblbImportPhoto", "acImportPhoto", "", ""},
    {"dxbbImportPhotoWizard", "acImportPhoto", "", ""},
    {"dxblbWebAlbumDropDown", "acImageUploadMethod", "Accounts", ""},
    {"dxblbUploadMethodSetup", "acImageUploadMethod", "Accounts", ""},
    {"dxblbDiaryWebAlbum", "acImageUploadMethod", "Account", "Web Album Account"},
    {"dxbbFTPAccSetup", "acImageUploadMethod", "", ""},
};

// The library pane's commands. The ribbon's New is rebound with the
// editor choice and is not listed here.
const TBinding kArticleCommands[] = {
    {"dxbbShowPreview", "acDateViewShowPreview", "", ""},
    {"dxblbShowPreview", "acDateViewShowPreview", "", ""},
    {"dxbbCreateNewDiary", "acNewArticle", "", ""},
    {"dxblbNewArticleFullCaption", "acNewArticle", "New Entry", ""},
    {"dxblbNewArticleWordProcessor", "acNewArticleRVEditor", "", ""},
    {"dxblbNewArticleHTMLEditor", "acNewArticleHTMLEditor", "", ""},
    {"dxblbEditArticle", "acOpenArticles", "Edit", ""},
    {"dxblbBrowseArticle", "acBrowseArticle", "Browse", ""},
    {"dxbbGridMenuPrint", "acPrintSelected", "Print", "Print"},
    {"dxblbPrintSelected", "acPrintSelected", "Print Selected", "Print Selected"},
    {"dxblbPrintAllArticle", "acPrintAll", "Print All", "Print All"},
    {"dxblbArticlePrintPreview", "acPrintPreview", "Print Preview", "Print Preview"},
    {"dxblbDeleteArticle", "acDeleteArticle", "Delete", ""},
    {"dxblbChangeCollection", "acChangeArticleCollection", "", ""},
    {"dxblbSelectTemplate", "acNewWithTemplate", "", ""},
    {"dxbbChooseTemplate", "acNewWithTemplate", "", ""},
    {"dxbbSelectTemplate", "acNewWithTemplate", "", ""},
    {"dxbbLockArticle", "acLockArticle", "", ""},
    {"dxbbUnlockArticle", "acUnlockArticle", "", ""},
    {"dxbbToggleLockArticle", "acToggleLockArticle", "", ""},
    {"dxbbSetDraft", "acDraftArticle", "", ""},
    {"dxbbUnsetDraft", "acUnDraftArticle", "", ""},
    {"dxbbToggleDraft", "acToggleDraftArticle", "", ""},
    {"dxbbOpenBlog", "acOpenBlog", "", ""},
    {"dxblbPublishBlog", "acPublishBlog", "Share Diary Post", ""},
    {"dxblbPublishBlogRibbon", "acPublishBlog", "Publish", ""},
    {"dxblbCancelAllTask", "acCancelAllTask", "Cancel All Task", ""},
    {"dxblbCancelSelectedTask", "acCancelSelectedTask", "Cancel Selected Task",
     "Cancel Selected Task"},
    {"dxblbCancelSelectedTaskRibbon", "acCancelSelectedTask", "Cancel Selected Task",
     "Cancel Selected Task"},
    {"dxblbCancelScheduledTask", "acCancelScheduledTask", "Cancel Scheduled Task", ""},
    {"dxbsiCancelTask", "acCancelTask", "Cancel Task", ""},
    {"dxblbCancelAllRunningTask", "acCancelRunningTask", "Cancel All Running Task", ""},
    {"dxblbResumeSelectedTask", "acResumeSelectedTask", "", ""},
    {"dxblbDeleteSelectedTask", "acDeleteSelectedTask", "Delete Task",
     "Delete the selected failed or cancelled task"},
    {"dxblbDeletePost", "acDeleteBlog", "Delete", "Delete Diary Post"},
    {"dxbbDeleteBlog", "acDeleteBlog", "Delete", "Delete Diary Post"},
    {"dxblbDeletePostRibbon", "acDeleteBlog", "Delete", "Delete Diary Post"},
    {"dxblbBrowsePost", "acBrowseBlog", "Browse", "Browse Diary Post"},
    {"dxblbBrowsePostRibbon", "acBrowseBlog", "Browse", "Browse Diary Post"},
    {"dxblbCopyPermalink", "acCopyPostPermalink", "", ""},
    {"dxblbDeleteArticleCategoryPopup", "acRemoveArticleCategory", "", ""},
    {"dxblbOpenCategory", "acOpenCategory", "", ""},
};

// The photo pane's commands.
const TBinding kPhotoCommands[] = {
    {"dxbbNewPhoto", "acNewPhoto", "New &Photo", "Add Photo"},
    {"dxblbNewPhoto", "acNewPhoto", "New &Photo", "Add Photo"},
    {"dxblbNewPhotoFullCaption", "acNewPhoto", "New &Photo", "Add Photo"},
    {"dxblbEditPhoto", "acEditPhoto", "", ""},
    {"dxbbViewPhoto", "acViewPhoto", "", ""},
    {"dxbbDeletePhoto", "acDeletePhoto", "", ""},
    {"dxblbDeletePhoto", "acDeletePhoto", "Delete", ""},
    {"dxbbUploadPhoto", "acUploadPhoto", "Share", "Share A Photo"},
    {"dxblbUploadPhoto", "acUploadPhoto", "Share", "Share A Photo"},
    {"dxblbUploadPhotoRibbon", "acUploadPhoto", "Share", "Share A Photo"},
    {"dxbbDeleteServerPhoto", "acDeleteServerPhoto", "Delete", "Delete Photo"},
    {"dxblbDeleteOnlinePhoto", "acDeleteServerPhoto", "Delete", "Delete Photo"},
    {"dxblbDeleteWebPhoto", "acDeleteServerPhoto", "Delete", "Delete Photo"},
    {"dxblbDeleteWebPhotoRibbon", "acDeleteServerPhoto", "Delete", "Delete Photo"},
    {"dxblbBrowseOnlinePhotoIcon", "acBrowseOnlinePhoto", "Browse", "Browse Photo"},
    {"dxblbBrowseWebPhoto", "acBrowseOnlinePhoto", "Browse", "Browse Photo"},
    {"dxblbBrowseWebPhotoRibbon", "acBrowseOnlinePhoto", "Browse", "Browse Photo"},
    {"dxblbCopyPhotoLink", "acCopyLink", "", ""},
};

}  // namespace

// Makes a named item of the window stand for a command that lives elsewhere. The item is created
// if it does not exist, gets its caption and hint, passes its trigger on to the command and
// follows the command's enabled state. For example, dxblbDeleteArticle shows "Delete" whatever
// acDeleteArticle is called, while dxbbSetDraft, listed with an empty caption, takes the text of
// acDraftArticle. The item is returned so that callers can adjust it further.
QAction* TfrmKibMain::BindItem(const char* item, QAction* command, const QString& caption,
                               const QString& hint) {
    QAction* action = Action(QString::fromLatin1(item));
    if (!action)
        action = NewAction(item, caption);
    if (!caption.isEmpty())
        action->setText(caption);
    else if (command)
        action->setText(command->text());
    // The hint comes after the caption because its last fallback is the item's text: given hint
    // first, then the command's tool tip, then the caption just set.
    if (!hint.isEmpty())
        action->setToolTip(hint);
    else if (command && !command->toolTip().isEmpty())
        action->setToolTip(command->toolTip());
    else
        action->setToolTip(action->text());
    // An item without a command keeps its place in bars and menus but is greyed out. Callers that
    // have their own handler, as for dxblbImportFiles, enable the item and connect it after this
    // returns.
    if (!command) {
        action->setEnabled(false);
        return action;
    }
    // One command per item: binding again replaces the earlier one.
    if (auto* earlier = action->property("BoundCommand").value<QObject*>())
        disconnect(action, &QAction::triggered, earlier, nullptr);
    // Kept on the item so that a later binding knows which command's trigger connection to cut.
    // Without it a rebound item would run both commands on one click.
    action->setProperty("BoundCommand", QVariant::fromValue<QObject*>(command));
    connect(action, &QAction::triggered, command, &QAction::trigger);
    action->setEnabled(command->isEnabled());
    // Only the enabled state follows the command from here on; caption and hint were copied once
    // above. With the item as context, the connection ends when the item is deleted.
    connect(command, &QAction::changed, action,
            [action, command] { action->setEnabled(command->isEnabled()); });
    return action;
}

// Gives an item a drop-down. In the MenuButtonPopup mode a click on the button's face still runs
// the item, and the arrow beside it opens the menu. The loop reaches the tool buttons that exist
// now and have this item as their default action, so the bars must be built before this is called.
// An unknown item is passed over; the menu then still exists and can be found by its name.
void TfrmKibMain::AttachMenu(const char* item, QMenu* menu) {
    QAction* action = Action(QString::fromLatin1(item));
    if (!action)
        return;
    action->setMenu(menu);
    for (QToolButton* button : findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            button->setPopupMode(QToolButton::MenuButtonPopup);
}

// Builds a menu from item names, with nullptr standing for a separator. A name that has no action
// yet is not dropped: it is bound without a command and shows as a greyed entry. Items that need a
// caption or a command should therefore be bound before the menu is built. The window is the
// menu's parent, which both deletes it and lets Menu() find it by its object name.
QMenu* TfrmKibMain::NewMenu(const char* name, std::initializer_list<const char*> items) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(name));
    for (const char* item : items) {
        if (!item) {
            menu->addSeparator();
            continue;
        }
        QAction* action = Action(QString::fromLatin1(item));
        menu->addAction(action ? action : BindItem(item, nullptr));
    }
    return menu;
}

QMenu* TfrmKibMain::Menu(const QString& objectName) const {
    return findChild<QMenu*>(objectName);
}

// An unknown name shows nothing. popup() returns at once, without waiting for a choice; the chosen
// item runs through its own trigger.
void TfrmKibMain::PopupMenu(const QString& objectName, const QPoint& at) {
    if (QMenu* menu = Menu(objectName))
        menu->popup(at);
}

// Picks the context menu for a node of the blog tree, or null where the node has none; the caller
// must test for that before making a string of it.
const char* TfrmKibMain::BlogNodeMenuName(uint8_t nodeType) {
    // The mask ignores the top bit, so a type with and without it gets the same menu: 0x86 & 0x7F
    // is 6, an account node.
    switch (nodeType & 0x7F) {
        case 2:
            return "dxbpmenuOutboxContext";
        case 6:
        case 7:
        case 8:
        case 9:
        case 14:
            return "dxbpmenuBlogAccountContext";
        case 10:
        case 11:
        case 12:
        case 13:
        case 15:
            return "dxbpmenuBlogListContext";
        default:
            return nullptr;
    }
}

// Binds the window's items in an order that later steps depend on. The three command tables come
// first, along with the window's own commands and those of the views; the menus are built after
// them, because NewMenu looks items up by name and greys out what it cannot find. A module, pane
// or view that does not exist does not stop the process: its table items are bound to null and
// stay greyed out.
void TfrmKibMain::BindMainCommands() {
    TdmMainFunction* functions = host_.Modules().MainFunction();
    for (const TBinding& b : kApplicationCommands)
        BindItem(b.Item, functions ? functions->Action(QString::fromLatin1(b.Command)) : nullptr,
                 Text(b.Caption), Text(b.Hint));

    // The window's own commands.
    QAction* exit = NewAction("acExitApplication", Text("E&xit"), Text("Exit"));
    connect(exit, &QAction::triggered, this, [this] {
        CloseByProgram();
        close();
    });
    BindItem("dxblbExit", exit, Text("Exit"), Text("Exit"));
    // Nothing binds the posts import wizard.
    (void)NewAction("acImportBlog", Text("Posts &Import Wizard..."));
    // Ctrl+P prints what the first print item of the shown module prints.
    QAction* print = NewAction("acPrint", Text("Print"), Text("Print Calendar"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    print->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that has been added to a widget. Adding it to the window
    // lets Ctrl+P work even where no bar or menu shows the action.
    addAction(print);
    connect(print, &QAction::triggered, this, [this] {
        // The active module is read at each trigger, so one command serves both modules. In a
        // module other than the scheduler and the articles, first is null and nothing is printed.
        // A disabled item is not run either, even if acPrint itself is still enabled.
        const char* first = GetActiveModule() == kModuleScheduler ? "dxbbPrintEvent"
                            : GetActiveModule() == kModuleArticle ? "dxblbPrintSelected"
                                                                  : nullptr;
        if (QAction* item = first ? Action(QString::fromLatin1(first)) : nullptr;
            item && item->isEnabled())
            item->trigger();
    });
    BindItem("dxblbPrintArticleDefault", print, Text("Print"), Text("Print Selected"));

    // Without the article pane the lookups below give null, and the article items are bound as
    // greyed entries with their captions.
    QWidget* pane = articlePane_ ? articlePane_->Frame() : nullptr;
    for (const TBinding& b : kArticleCommands)
        BindItem(b.Item, pane ? pane->findChild<QAction*>(QString::fromLatin1(b.Command)) : nullptr,
                 Text(b.Caption), Text(b.Hint));
    // Connected after the table loop on purpose. Qt calls slots in the order of connection, so
    // when acPrintSelected changes, BindItem's connection first updates dxblbPrintSelected, and
    // UpdatePrintCommand then reads the new state from that item. Connected the other way round,
    // acPrint would lag one change behind.
    if (QAction* selected =
            pane ? pane->findChild<QAction*>(QStringLiteral("acPrintSelected")) : nullptr)
        connect(selected, &QAction::changed, this, [this] { UpdatePrintCommand(); });
    // The photo pane's commands. Without the pane its items are off and say
    // why; a new photo still comes through the main-form control's wizard
    // (its other photo actions have no handlers to run).
    QWidget* photos = containers_[kModulePhoto];
    for (const TBinding& b : kPhotoCommands) {
        QAction* command = photos->findChild<QAction*>(QString::fromLatin1(b.Command));
        // The fallback is for acNewPhoto alone; the three items that share this command all get
        // it.
        if (!command && dmMainFormControl() && qstrcmp(b.Command, "acNewPhoto") == 0)
            command = dmMainFormControl()->acNewPhoto;
        QAction* item = BindItem(b.Item, command, Text(b.Caption), Text(b.Hint));
        // The hint is captured once, before the explanation is added, so repeated calls do not
        // pile up lines. With the command off, "Share A Photo" gains a second line saying that
        // photos are not available yet; when it comes on, the plain hint returns.
        const auto explain = [item, command, hint = item->toolTip()] {
            item->setToolTip(command && command->isEnabled()
                                 ? hint
                                 : hint + QLatin1Char('\n') +
                                       Text("Photos are not available yet."));
        };
        // Run once now for the state at start. The connection below repeats it on later changes,
        // and it is skipped where there is no command, since that state cannot change.
        explain();
        if (command)
            connect(command, &QAction::changed, item, explain);
    }
    // The pane sends a menu name, which is resolved when the request comes. That is why the
    // handler can be set here although the menus are built at the end of this method.
    if (articlePane_)
        articlePane_->SetOnMenuRequest(
            [this](const QString& menu, const QPoint& at) { PopupMenu(menu, at); });
    // If there is no blog view, these two items are not bound here. The context menus that list
    // them then create them as greyed entries.
    if (TJovBlogListViewController* blog = BlogView()) {
        BindItem("dxbbViewBlog", blog->Action(4));
        BindItem("dxblbCopyBlogNodeURL", blog->Action(5));
        blog->OnContextMenu = [this](uint8_t nodeType, int x, int y) {
            // Node types without a menu give null, and the request ends here.
            if (const char* menu = BlogNodeMenuName(nodeType))
                PopupMenu(QString::fromLatin1(menu), QPoint(x, y));
        };
    }
    // A cast of null stays null, so the block is skipped when the view does not exist. Two of the
    // items run the same new-category command; each follows its enabled state through its own
    // connection.
    if (auto* category =
            static_cast<TJovArticleCategoryViewController*>(ArticleView(kArticleViewCategory))) {
        BindItem("dxbbAddArticleCategory", category->acNewCategory());
        BindItem("dxbbAddNewCollection", category->acNewCategory());
        BindItem("dxbbDeleteArticleCategory", category->acDeleteCategory());
    }
    if (auto* tag = static_cast<TJovArticleTagViewController*>(ArticleView(kArticleViewTag))) {
        BindItem("dxbbAddTag", tag->acNewTag());
        BindItem("dxbbDeleteTag", tag->acDeleteTag());
    }

    // Items of the window's own with handlers.
    QAction* import = BindItem("dxblbImportFiles", nullptr, Text("Import"), Text("Import"));
    import->setEnabled(host_.CanImportFiles());
    // The host is asked again at the click, because the enabled state above is set once and is not
    // refreshed here when the host's answer changes.
    connect(import, &QAction::triggered, this, [this] {
        if (host_.CanImportFiles())
            host_.ImportFiles();
    });
    QAction* note = Action(QStringLiteral("dxblbNewNote"));
    note->setEnabled(host_.CanAddNote());
    connect(note, &QAction::triggered, this, [this] {
        if (host_.CanAddNote())
            host_.NewNote();
    });
    // The note item serves as the command of this one: a click on the full-caption entry, which
    // the tray menu uses, triggers dxblbNewNote and so reaches the handler above. Its enabled
    // state follows that item as well, which is why that state is set first.
    BindItem("dxblbNewNoteFullCaption", note, Text("New Note"), Text("New Note"));
    // Binds an item that opens a web page. An empty address leaves the item greyed out. The
    // address is captured by value, since the click comes long after this call has returned, and
    // the application module is looked up at the click and may be absent.
    const auto page = [this](const char* item, const char* caption, const QString& address) {
        QAction* action = BindItem(item, nullptr, Text(caption), Text(caption));
        action->setEnabled(!address.isEmpty());
        connect(action, &QAction::triggered, this, [this, address] {
            if (host_.Modules().ApplicationMain())
                host_.Modules().ApplicationMain()->ShellOpen(address, false);
        });
    };
    page("dxblbFacebookFanPage", "Join Us at Facebook", host_.FanPageAddress());
    page("dxblbTellAFriend", "Tell A Friend", host_.TellAFriendAddress());
    QAction* like = Action(QStringLiteral("dxbsiFacebook"));
    like->setText(Text("I Like"));
    like->setToolTip(Text("I like Pennolo!"));
    QAction* show = BindItem("dxblbShowApplication", nullptr, Text("Show %s"));
    // The placeholder is replaced after translation, so translators can place the name where their
    // language needs it. The title is the one the window has at this moment; a later change of
    // title does not reach the caption.
    show->setText(Text("Show %s").replace(QStringLiteral("%s"), windowTitle()));
    // Needed because BindItem disables an item that has no command.
    show->setEnabled(true);
    connect(show, &QAction::triggered, this, [] {
        if (JebGlimmora() && JebGlimmora()->TrayManager())
            JebGlimmora()->TrayManager()->Restore();
    });
    // The status bar: the alert count opens the web diary's home page and is
    // cleared; a double click on the outbox progress shows the outbox.
    connect(status_->Button(QStringLiteral("dxbbAlertCount")), &QToolButton::clicked, this, [this] {
        if (host_.Modules().MainFunction())
            host_.Modules().MainFunction()->OpenHostedServiceHome();
        // The count is cleared whether or not the page could be opened.
        ShowAlertCount(0);
    });
    outboxProgress_->installEventFilter(this);
    // Has to follow the bindings above, whose items the menus pick up by name. UpdatePrintCommand
    // comes last, so that acPrint starts with the state the print items have by then.
    BuildMainMenus();
    UpdatePrintCommand();
}

// Receives the events of the outbox progress bar, on which the window installs itself as a filter.
// Returning true consumes the double click; everything else goes on to the base class.
bool TfrmKibMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == outboxProgress_ && event->type() == QEvent::MouseButtonDblClick) {
        ShowOutbox();
        return true;
    }
    return TfrmTask::eventFilter(watched, event);
}

// Built on the first call and kept, so the returned reference stays valid. Zero is an ordinary
// index here: dxblbNewArticle uses picture 0 of both lists. An entry with -1 names no large
// picture, as with dxblbEditArticle, while dxblbPrintArticleDefault has small 7 and large 58.
const std::vector<TKibRibbonImageRec>& KibRibbonImages() {
    // Small pictures from the 16 list, large ones from the 32 list; a
    // command shared by several bars has one entry.
    static const std::vector<TKibRibbonImageRec> images{
        // The organizer's events and printing.
        {"dxblbNewEvent", 6, 1},
        {"dxbbNewNormalEvent", 35, -1},
        {"dxbbNewAllDayEvent", 168, -1},
        {"dxbbNewRecurringEvent", 123, -1},
        {"dxblbEditEvent", 177, -1},
        {"dxblbRemoveEvent", 1, -1},
        {"dxbsiSchedulerView", 35, -1},
        {"dxblbPrintSchdulerDefault", 7, 58},
        {"dxbbPrintEvent", 7, -1},
        {"dxblbEventPrintPreview", 112, -1},
        {"dxbbEventPrintSetup", 21, -1},
        // Entries and web diary posts.
        {"dxblbNewArticle", 0, 0},
        {"dxblbEditArticle", 177, -1},
        {"dxblbDeleteArticle", 1, -1},
        {"dxblbBrowseArticle", 89, -1},
        {"dxblbSearchArticleData", 112, -1},
        {"dxblbPrintArticleDefault", 7, 58},
        {"dxblbPrintSelected", 7, -1},
        {"dxblbPrintAllArticle", 91, -1},
        {"dxblbArticlePrintPreview", 7, -1},
        {"dxblbBrowsePostRibbon", 89, -1},
        {"dxblbDeletePostRibbon", 1, -1},
        {"dxblbPublishBlogRibbon", 14, 4},
        // Cancelling and resuming tasks.
        {"dxbsiCancelTask", 99, -1},
        {"dxblbCancelAllTask", 145, -1},
        {"dxblbCancelSelectedTask", 99, -1},
        {"dxblbCancelScheduledTask", 98, -1},
        {"dxblbCancelAllRunningTask", 145, -1},
        {"dxblbResumeSelectedTask", 53, -1},
        {"dxblbDeleteSelectedTask", 1, -1},
        // Accounts.
        {"dxblbWebDiaryAccount", 76, 5},
        {"dxblbBlogAccountDropDown", 149, 80},
        {"dxblbNewBlogAccount", 149, -1},
        {"dxblbBackupBlogs", 27, -1},
        {"dxblbAddBlogGroup", 23, -1},
        // Notes and micro-blog messages.
        {"dxblbNewNote", 36, 2},
        {"dxblbEditNote", 177, -1},
        {"dxblbDeleteNote", 1, -1},
        {"dxblbSearchNoteData", 112, -1},
        {"dxblbBrowseMicroblogPostRibbon", 89, -1},
        {"dxblbDeleteStatusRibbon", 1, -1},
        {"dxblbPublishMicroblogRibbon", 105, 6},
        {"dxbsiMicroblogCancelTask", 99, -1},
        {"dxbbCancelAllScheduledTask", 145, -1},
        {"dxbbCancelSelectedMicroblogTask", 99, -1},
        {"dxblbMicroBlogAccountSetup", 52, 7},
        // Photos and web albums.
        {"dxblbNewPhoto", 16, 3},
        {"dxblbEditPhoto", 177, -1},
        {"dxblbDeletePhoto", 18, -1},
        {"dxblbSearchPhotoData", 112, -1},
        {"dxblbBrowseWebPhotoRibbon", 89, -1},
        {"dxblbDeleteWebPhotoRibbon", 18, -1},
        {"dxblbUploadPhotoRibbon", 153, 17},
        {"dxblbDiaryWebAlbum", 76, -1},
        {"dxblbWebAlbumDropDown", 54, -1},
        {"dxblbUploadMethodSetup", 85, -1},
        {"dxblbImportPhoto", 27, -1},
        {"dxblbAddWebAlbum", 20, 10},
        {"dxblbConfigureWebAlbum", 177, -1},
        {"dxblbDeleteWebAlbum", 1, -1},
        {"dxblbRefreshWebAlbum", 53, -1},
        {"dxblbViewWebAlbumHomepage", 89, -1},
        // Options, the modules and the quick-access bar.
        {"dxblbAppOption", 21, 8},
        {"dxblbShowAppOption", 21, -1},
        {"dxblbOnlineStorageSetup", 85, -1},
        {"dxblbProxy", 102, -1},
        {"dxbsiFacebook", 43, -1},
        {"dxblbFacebookFanPage", 43, -1},
        {"dxblbTellAFriend", 22, -1},
        {"dxblbShowHideMyNote", 58, 9},
        {"dxblbShowHideMyPhoto", 38, 10},
        {"dxblbShowHideMyScheduler", 35, 11},
        {"acNavPaneShowHide", 11, -1},
        {"acRibbonShowHide", 61, -1},
    };
    return images;
}

// Resolves the names when called, so the items must be registered before it runs.
void TfrmKibMain::SetRibbonImages() {
    // A bar button takes the large picture only when it is large; a command
    // on no bar is a menu item and takes both.
    for (const TKibRibbonImageRec& rec : KibRibbonImages())
        SetRibbonCommandImages(*ribbon_, Action(QString::fromLatin1(rec.Item)), rec.Small,
                               rec.Large);
}

// Creates the drop-downs and pop-ups and hangs the drop-downs on their bar items. Where the
// button's face runs a command, the menu often repeats it as its first entry: dxblbAppOption and
// dxblbShowAppOption both run acOptions, and dxblbWebAlbumDropDown and dxblbUploadMethodSetup both
// run acImageUploadMethod. The pop-ups are not attached to anything; views reach them later
// through PopupMenu by name.
void TfrmKibMain::BuildMainMenus() {
    AttachMenu("dxblbAppOption",
               NewMenu("dxpmenuAppOption",
                       {"dxblbShowAppOption", nullptr, "dxblbOnlineStorageSetup", "dxblbProxy"}));
    AttachMenu("dxbsiFacebook",
               NewMenu("dxpmenuFacebook", {"dxblbFacebookFanPage", "dxblbTellAFriend"}));
    AttachMenu(
        "dxblbPrintArticleDefault",
        NewMenu("dxpmenuPrintArticle", {"dxblbPrintSelected", nullptr, "dxblbPrintAllArticle"}));
    AttachMenu("dxbsiCancelTask",
               NewMenu("dxpmenuCancelTask", {"dxblbCancelAllTask", "dxblbCancelSelectedTask",
                                             "dxblbCancelScheduledTask"}));
    AttachMenu("dxblbBlogAccountDropDown",
               NewMenu("dxpmenuBlogAccount",
                       {"dxblbNewBlogAccount", nullptr, "dxblbBackupBlogs", "dxblbAddBlogGroup"}));
    AttachMenu("dxblbWebAlbumDropDown",
               NewMenu("dxpmenuWebAlbum", {"dxblbUploadMethodSetup", nullptr, "dxblbImportPhoto"}));

    // The micro-blog bar: its cancel commands by the scheduled count, its
    // status commands by the list picked.
    BindItem("dxbbCancelAllScheduledTask", nullptr, Text("Cancel All"));
    BindItem("dxbbCancelSelectedMicroblogTask", nullptr, Text("Cancel Selected Task"));
    BindItem("dxblbBrowseMicroblogPostRibbon", nullptr, Text("Browse"), Text("Browse Message"));
    BindItem("dxblbDeleteStatusRibbon", nullptr, Text("Delete"), Text("Delete Message"));
    // Its two entries are bound above, before the menu is made, so that they carry their captions.
    // With no command behind them they start greyed out and wait for OnScheduledTasks.
    AttachMenu("dxbsiMicroblogCancelTask",
               NewMenu("dxpmenuMicroblogCancelTask",
                       {"dxbbCancelAllScheduledTask", "dxbbCancelSelectedMicroblogTask"}));
    if (microBlog_) {
        // Swaps the two sets of bar items by the list picked: with the scheduled list, browse,
        // delete and publish are hidden and the cancel item is shown; with another list it is the
        // reverse. The update bracket groups the four visibility changes for the ribbon.
        // Visibility is decided here, while the enabled state of the cancel items is decided by
        // the handler below, so the cancel item can be visible and greyed.
        microBlog_->OnStatusCommands = [this](bool scheduledList) {
            ribbon_->BeginUpdate();
            for (const char* item : {"dxblbBrowseMicroblogPostRibbon", "dxblbDeleteStatusRibbon",
                                     "dxblbPublishMicroblogRibbon"})
                Action(QString::fromLatin1(item))->setVisible(!scheduledList);
            Action(QStringLiteral("dxbsiMicroblogCancelTask"))->setVisible(scheduledList);
            ribbon_->EndUpdate();
        };
        microBlog_->OnScheduledTasks = [this](bool anyScheduled) {
            for (const char* item : {"dxbsiMicroblogCancelTask", "dxbbCancelAllScheduledTask",
                                     "dxbbCancelSelectedMicroblogTask"})
                Action(QString::fromLatin1(item))->setEnabled(anyScheduled);
        };
    }

    // Pop-ups that views ask for.
    (void)NewMenu("dxbpmenuOutboxContext",
                  {"dxblbCancelAllTask", "dxblbCancelSelectedTask", "dxblbCancelScheduledTask",
                   nullptr, "dxblbResumeSelectedTask", "dxblbDeleteSelectedTask"});
    (void)NewMenu("dxbpmenuBlogAccountContext",
                  {"dxbbViewBlog", "dxblbCopyBlogNodeURL", nullptr, "dxblbNewBlogAccount",
                   "dxbbBlogListProfileSetup"});
    (void)NewMenu("dxbpmenuBlogListContext",
                  {"dxbbViewBlog", "dxblbCopyBlogNodeURL", nullptr, "dxblbPublishBlog"});
    (void)NewMenu("dxbpmenuBlogPostGrid",
                  {"dxblbBrowsePost", "dxblbCopyPermalink", nullptr, "dxblbDeletePost"});
    (void)NewMenu("dxbpmenuOutboxGrid",
                  {"dxblbResumeSelectedTask", "dxblbCancelSelectedTask", nullptr,
                   "dxblbCancelAllTask", nullptr, "dxblbDeleteSelectedTask"});
    BuildGridMenus();

    // The tray's menus, after and before sign-in.
    (void)NewMenu(
        "dxbpmenuTray",
        {"dxblbShowApplication", nullptr, "dxblbGoToSNS", nullptr, "dxblbNewArticleFullCaption",
         "dxblbNewNoteFullCaption", "dxblbNewPhotoFullCaption", nullptr, "acSearchArticle", nullptr,
         "dxblbShowAppOption", nullptr, "dxblbAbout", "dxblbHelp", nullptr, "dxblbExit"});
    (void)NewMenu("dxbpmenuLoginTray",
                  {"dxblbGoToSNS", nullptr, "dxblbHelp", nullptr, "dxblbExit"});
    // The controller keeps this hook and can outlive the window. QPointer turns null when the
    // window is deleted, so a later request from the tray does nothing instead of using a dead
    // pointer. The started flag picks between the two menus built just above.
    if (TJebGlimmora* controller = JebGlimmora())
        controller->Hooks.PopupTrayMenu = [self = QPointer<TfrmKibMain>(this)](bool started, int x,
                                                                               int y) {
            if (self)
                self->PopupTrayMenu(started, QPoint(x, y));
        };
}

// Builds the menus of the article and category grids and ties each grid to a menu by name. The
// three article views share one record menu, the post view uses dxbpmenuBlogPostGrid, which
// BuildMainMenus has built, and the category view has its own.
void TfrmKibMain::BuildGridMenus() {
    (void)NewMenu("dxbpmenuArticleRecord",
                  {"dxblbEditArticle", "dxblbBrowseArticle", nullptr, "dxblbPublishBlog", nullptr,
                   "dxbbToggleLockArticle", "dxbbToggleDraft", "dxblbChangeCollection", nullptr,
                   "dxbbGridMenuPrint", nullptr, "dxblbDeleteArticle"});
    (void)NewMenu("dxpmenuArticleCategory",
                  {"dxblbOpenCategory", nullptr, "dxblbDeleteArticleCategoryPopup"});
    // The article grid's pop-up by the grid view it is opened on.
    const std::pair<const char*, const char*> menus[] = {
        {"cxgdbbtblArticleDateView", "dxbpmenuArticleRecord"},
        {"cxgdbbtblArticleCollectionView", "dxbpmenuArticleRecord"},
        {"cxgdbbtblArticleDateCollectionView", "dxbpmenuArticleRecord"},
        {"cxgdbbtblArticleBlogPost", "dxbpmenuBlogPostGrid"},
        {"cxgdbtvArticleCategoryRootView", "dxpmenuArticleCategory"}};
    QWidget* pane = articlePane_ ? articlePane_->Frame() : nullptr;
    for (const auto& [view, menu] : menus) {
        auto* grid =
            pane ? pane->findChild<QAbstractItemView*>(QString::fromLatin1(view)) : nullptr;
        // Without the pane, or when it has no view of that name, the grid gets no pop-up; the
        // menus exist all the same.
        if (!grid)
            continue;
        InstallKibGridPopup(grid, [self = QPointer<TfrmKibMain>(this),
                                   name = QString::fromLatin1(menu)](const QPoint& at) {
            // The window may be gone by the time a grid asks. The menu is looked up by name on
            // each request, as in PopupMenu.
            if (self)
                self->PopupMenu(name, at);
        });
    }
}

// Before sign-in the tray offers only the website, help and exit; the entries that create or
// search things are in the other menu.
void TfrmKibMain::PopupTrayMenu(bool started, const QPoint& at) {
    PopupMenu(started ? QStringLiteral("dxbpmenuTray") : QStringLiteral("dxbpmenuLoginTray"), at);
}

// Brings acPrint into line with the active module. In the scheduler it is always enabled, and the
// trigger handler checks the event item itself; among the articles it copies the state of
// dxblbPrintSelected. Changing acPrint also updates dxblbPrintArticleDefault, which BindItem tied
// to it.
void TfrmKibMain::UpdatePrintCommand() {
    QAction* print = Action(QStringLiteral("acPrint"));
    // Does nothing while acPrint has not been created yet.
    if (!print)
        return;
    print->setText(Text("Print"));
    switch (GetActiveModule()) {
        case kModuleScheduler:
            print->setToolTip(Text("Print Calendar"));
            print->setEnabled(true);
            break;
        case kModuleArticle: {
            print->setToolTip(Text("Print Selected"));
            QAction* selected = Action(QStringLiteral("dxblbPrintSelected"));
            print->setEnabled(selected && selected->isEnabled());
            break;
        }
        default:
            // Hint and enabled state stay as the last module left them. Triggering is harmless
            // here, because the handler finds no item to run for such a module.
            break;
    }
}

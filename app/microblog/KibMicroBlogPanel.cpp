/*
 * Puts a message list and a browser side by side under a toolbar that switches how they are shown.
 * Both parts are passed in as interfaces and may be null, so calls to them are guarded. Buttons,
 * mode menu and constructor change the view through SetMicroblogDisplayMode, which updates the
 * controls and then tells the list. The list answers through the callbacks set in HookList, which
 * open the menus made by BuildMenus. Current values such as browser mode, friend id and list kind
 * live in "Tag" properties. Note width and friend id are read from the options at construction and
 * stored at destruction.
 */
#include "KibMicroBlogPanel.h"

#include "CoreLog.h"
#include "JovFileDataUtils.h"
#include "KibLibDlg.h"
#include "KibWaitCursor.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultNoteWidth = 280;
// Listed in mode order, so entry m - 1 belongs to mode m. The order has to match the names in
// ModeName, or a menu item would carry another mode's caption.
const char* const kModeItems[] = {"dxbbTweetBrowserAllFriend", "dxbbTweetBrowserReply",
                                  "dxbbTweetBrowserPrivateMessage", "dxbbTweetBrowserMyMessage",
                                  "dxbbTimeline"};

QToolButton* Button(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// Modes run from 1 to 5: 3 gives names[2], "Private Message", while 0 or 6 gives an empty string.
QString TKibMicroBlogPanel::ModeName(uint8_t mode) {
    static const char* const names[] = {"Updates", "Conversation", "Private Message", "My Message",
                                        "Timeline"};
    return mode >= 1 && mode <= 5 ? QString::fromLatin1(names[mode - 1]) : QString();
}

// The panel takes ownership of both parts. A null part leaves its side of the splitter as an empty
// container.
TKibMicroBlogPanel::TKibMicroBlogPanel(std::unique_ptr<IKibNoteListFrame> list,
                                       std::unique_ptr<IKibTweetBrowser> browser, QWidget* parent)
    : QWidget(parent), list_(std::move(list)), browser_(std::move(browser)) {
    setObjectName(QStringLiteral("framNoteList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnFocus"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    auto* focusLabel = new QLabel(QStringLiteral("Focus"), bar);
    focusLabel->setObjectName(QStringLiteral("imgFocus"));
    focusLabel->setToolTip(QStringLiteral("Focus"));
    focus_ = new QLineEdit(bar);
    focus_->setObjectName(QStringLiteral("cxpeFocus"));
    focus_->setReadOnly(true);
    focus_->setMaximumWidth(268);
    barLayout->addWidget(focusLabel);
    barLayout->addWidget(focus_);
    barLayout->addStretch(1);
    excerpt_ = Button("cxbtnExcerptView", QStringLiteral("Excerpt"), bar);
    // The browser mode that a click on Excerpt passes on.
    excerpt_->setProperty("Tag", 1);
    previous_ = Button("cxbtnPrevViewMode", QStringLiteral("<"), bar);
    mode_ = Button("cxbtnTweetBrowserMode", QString(), bar);
    // Holds the current browser mode. SetBrowserMode rewrites it and BrowserMode reads it back.
    mode_->setProperty("Tag", 5);
    // The arrow opens the mode menu, while a click on the button itself applies the current mode
    // again.
    mode_->setPopupMode(QToolButton::MenuButtonPopup);
    next_ = Button("cxbtnNextViewMode", QStringLiteral(">"), bar);
    for (QToolButton* b : {excerpt_, previous_, mode_, next_}) {
        // Only these two show a state. A click toggles a checkable button by itself, so
        // SetMicroblogDisplayMode sets both checks again to match the real display mode.
        b->setCheckable(b == excerpt_ || b == mode_);
        barLayout->addWidget(b);
    }
    // The status navigation: first, previous, next, last message.
    const char* const moves[][2] = {{"cxbtnFirstStatus", "First"},
                                    {"cxbtnPrevStatus", "Previous"},
                                    {"cxbtnNextStatus", "Next"},
                                    {"cxbtnLastStatus", "Last"}};
    for (int i = 0; i < 4; ++i) {
        status_[i] = Button(moves[i][0], QString::fromLatin1(moves[i][1]), bar);
        barLayout->addWidget(status_[i]);
        // The index is captured by value and tells the list the move: 0 first, 1 previous, 2 next,
        // 3 last.
        connect(status_[i], &QToolButton::clicked, this, [this, i] {
            if (list_)
                list_->MoveStatusFocus(i);
        });
    }
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("lmdpnfMyNotesDataDisplayToolbarPanel"));
    auto* toolbarLayout = new QVBoxLayout(toolbar_);
    toolbarLayout->setContentsMargins(0, 0, 0, 0);
    toolbarLayout->addWidget(bar);
    layout->addWidget(toolbar_);

    modeMenu_ = new QMenu(this);
    modeMenu_->setObjectName(QStringLiteral("dxpmenuTweetBrowserMode"));
    // An action group is exclusive by default, so checking one mode unchecks the one before it.
    // SetBrowserMode relies on this.
    auto* group = new QActionGroup(modeMenu_);
    for (uint8_t m = 1; m <= 5; ++m) {
        QAction* item = modeMenu_->addAction(ModeName(m));
        item->setObjectName(QString::fromLatin1(kModeItems[m - 1]));
        item->setCheckable(true);
        group->addAction(item);
        // Reacts to triggered, not toggled: SetBrowserMode checks these items from code, and a
        // toggled handler would call back into the mode switch.
        connect(item, &QAction::triggered, this,
                [this, m] { SetMicroblogDisplayMode(1, m, true); });
    }
    mode_->setMenu(modeMenu_);
    BuildMenus();
    HookList();

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("cxsplListBrowser"));
    noteContainer_ = new QWidget(splitter_);
    noteContainer_->setObjectName(QStringLiteral("lmdpnfNoteContainer"));
    auto* noteLayout = new QVBoxLayout(noteContainer_);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    if (list_)
        noteLayout->addWidget(list_->Widget());
    browserBack_ = new QWidget(splitter_);
    browserBack_->setObjectName(QStringLiteral("lmdpnfTweetBrowserBack"));
    auto* browserLayout = new QVBoxLayout(browserBack_);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    if (browser_)
        browserLayout->addWidget(browser_->Widget());
    const auto browserCommand = [this](const char* name, const char* caption, const char* hint,
                                       QKeySequence keys, void (TKibMicroBlogPanel::*run)()) {
        // Owned by browserBack_, which is inside the panel, so Item can find the action by name.
        auto* action = new QAction(QString::fromLatin1(caption), browserBack_);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString::fromLatin1(hint));
        action->setShortcut(keys);
        // Only inside the browser: elsewhere the keys keep their usual meaning.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Being a child is not enough for a shortcut to work; the action must also be added to the
        // widget whose focus it depends on.
        browserBack_->addAction(action);
        connect(action, &QAction::triggered, this, run);
    };
    browserCommand("acCopyTweetBrowserContent", "&Copy", "Copy", QKeySequence::Copy,
                   &TKibMicroBlogPanel::CopyBrowserContent);
    browserCommand("acSelectAllTweetBrowserContent", "&Select All", "Select All",
                   QKeySequence::SelectAll, &TKibMicroBlogPanel::SelectAllBrowserContent);
    auto* preview = new QMenu(this);
    preview->setObjectName(QStringLiteral("dxribpmenuPreviewBrowser"));
    // The menu offers the same action objects as the shortcuts, so enabling or disabling Copy
    // affects both at once.
    preview->addAction(Item("acCopyTweetBrowserContent"));
    preview->addAction(Item("acSelectAllTweetBrowserContent"));
    if (browser_) {
        browser_->OnContextMenu = [preview](const QPoint& at) { preview->popup(at); };
        browser_->OnCopyStateChanged = [this](bool canCopy) {
            Item("acCopyTweetBrowserContent")->setEnabled(canCopy);
        };
    }
    // Sets the starting state, as the callback above acts only on later changes. Without a browser
    // Copy stays disabled.
    Item("acCopyTweetBrowserContent")->setEnabled(browser_ && browser_->CanCopy());
    // Extra width goes to the browser, and the note list keeps its size when the panel is widened.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    layout->addWidget(splitter_, 1);
    // Remembers the width after a drag, for ApplyNoteWidth and for the destructor to store.
    connect(splitter_, &QSplitter::splitterMoved, this,
            [this] { noteWidth_ = noteContainer_->width(); });

    connect(excerpt_, &QToolButton::clicked, this, [this] {
        SetMicroblogDisplayMode(0, uint8_t(excerpt_->property("Tag").toInt()), true);
    });
    connect(mode_, &QToolButton::clicked, this,
            [this] { SetMicroblogDisplayMode(1, BrowserMode(), true); });
    // Next and previous work from the stored mode and also switch to the browser view if the
    // excerpt view was showing.
    connect(next_, &QToolButton::clicked, this,
            [this] { SetMicroblogDisplayMode(1, NextMode(BrowserMode()), true); });
    connect(previous_, &QToolButton::clicked, this,
            [this] { SetMicroblogDisplayMode(1, PreviousMode(BrowserMode()), true); });

    TJovFileDataUtilsAppOptions options;
    noteWidth_ = options.GetMicroblogTweetBrowserCardPanelWidth();
    focus_->setProperty("Tag", options.GetMicroblogArchiveFriendFilter());
    focus_->setText(QStringLiteral("All"));
    // Comes last because it needs the menu, the splitter and the loaded width. Mode 0 asks for the
    // default: SetBrowserMode turns it into 5, and the list gets SwitchView(1, 5, false), so no
    // reload is asked for.
    SetMicroblogDisplayMode(1, 0, false);
}

// A failed write is only logged and doesn't hold up the destruction.
TKibMicroBlogPanel::~TKibMicroBlogPanel() {
    TJovFileDataUtilsAppOptions options;
    if (!options.SetMicroblogTweetBrowserCardPanelWidth(noteWidth_) ||
        !options.SetMicroblogArchiveFriendFilter(focus_->property("Tag").toInt()))
        qCDebug(lcCore) << "micro-blog panel state not stored";
}

// A width of 0 or less means none is stored, and 280 is used. With a splitter of 1000 and a width
// of 300 the sizes are 300 and 700. The lower limit of 1 matters while the splitter is narrower
// than the note list, since a size of 0 would collapse the browser.
void TKibMicroBlogPanel::ApplyNoteWidth() {
    const int width = noteWidth_ > 0 ? noteWidth_ : kDefaultNoteWidth;
    splitter_->setSizes({width, std::max(1, splitter_->width() - width)});
}

void TKibMicroBlogPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The splitter has its width only now.
    if (displayMode_ == 1)
        ApplyNoteWidth();
}

uint8_t TKibMicroBlogPanel::BrowserMode() const {
    return uint8_t(mode_->property("Tag").toInt());
}

// Asks isHidden and not isVisible, which would also be false while the panel itself is not on
// screen.
bool TKibMicroBlogPanel::BrowserShown() const {
    return !browserBack_->isHidden();
}

// Display mode 0 is the excerpt view without the browser, 1 the list with the browser. In mode 0
// the mode button keeps its Tag, so a later click on it returns to the browser mode used last.
void TKibMicroBlogPanel::SetMicroblogDisplayMode(uint8_t displayMode, uint8_t browserMode,
                                                 bool reload) {
    displayMode_ = displayMode;
    excerpt_->setChecked(displayMode == 0);
    mode_->setChecked(displayMode == 1);
    browserBack_->setVisible(displayMode == 1);
    if (displayMode == 1) {
        SetBrowserMode(browserMode);
        ApplyNoteWidth();
    }
    // The list is given a definite mode: 0 becomes 1 in the excerpt view and 5 in the browser
    // view.
    if (browserMode == 0)
        browserMode = displayMode == 0 ? 1 : 5;
    if (list_)
        list_->SwitchView(displayMode, browserMode, reload);
}

void TKibMicroBlogPanel::SetBrowserMode(uint8_t mode) {
    // Besides choosing the default, this keeps the index below valid: the menu has five actions,
    // so mode - 1 must lie between 0 and 4.
    if (mode == 0 || mode > 5)
        mode = 5;
    mode_->setProperty("Tag", mode);
    const auto hint = [](uint8_t m) { return QStringLiteral("Switch to \"%1\"").arg(ModeName(m)); };
    // The hints use the same functions as the click handlers, so each names the mode its button
    // will switch to.
    next_->setToolTip(hint(NextMode(mode)));
    previous_->setToolTip(hint(PreviousMode(mode)));
    modeMenu_->actions().at(mode - 1)->setChecked(true);
    mode_->setText(ModeName(mode));
}

void TKibMicroBlogPanel::ApplyFocusFriendFilter(const TKibFocusFriendFilterRec& filter) {
    const TKibWaitCursor wait;
    // This id is also what the destructor stores, so the chosen friend filter outlives the panel.
    focus_->setProperty("Tag", filter.FriendId);
    focus_->setText(filter.FriendName);
    if (list_)
        list_->ApplyFriendFilter(filter);
}

void TKibMicroBlogPanel::PurgeArchive(int listKind) {
    if (AskYesNo(QStringLiteral("Are you sure you want to purge this archive?"), this) != IDYES)
        return;
    // Tested after the question, as a purge may have begun while the dialog was open; a second one
    // is not started then.
    if (list_ && !list_->IsPurging())
        list_->PurgeArchive(listKind);
}

void TKibMicroBlogPanel::CopyBrowserContent() {
    if (browser_ && browser_->CanCopy())
        browser_->Copy();
}

void TKibMicroBlogPanel::SelectAllBrowserContent() {
    // Only the Copy action is disabled by the browser's state. Select All stays enabled, so this
    // test is what makes it do nothing when there is no content to copy.
    if (browser_ && browser_->CanCopy())
        browser_->SelectAll();
}

// Menus

QMenu* TKibMicroBlogPanel::NewMenu(
    const char* name, std::initializer_list<std::pair<const char*, const char*>> items) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(name));
    for (const auto& [item, caption] : items) {
        // An action of that name already in the panel is added as it is, and the caption given
        // here is ignored. The menus then share one enabled and visible state.
        if (QAction* shared = Item(item)) {
            menu->addAction(shared);
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(item));
        // The hint drops the accelerator mark: "Copy &URL to clipboard" becomes "Copy URL to
        // clipboard". text() returns a copy, so the caption keeps its mark.
        action->setToolTip(action->text().remove(QLatin1Char('&')));
    }
    return menu;
}

QMenu* TKibMicroBlogPanel::Menu(const char* name) const {
    return findChild<QMenu*>(QString::fromLatin1(name));
}

// Searches all descendants, including actions owned by the menus, and gives null for an unknown
// name. Most callers use the result directly, so names in BuildMenus and HookList must match to
// the letter.
QAction* TKibMicroBlogPanel::Item(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void TKibMicroBlogPanel::BuildMenus() {
    // The message and friend commands are the micro-blog list view's, which
    // binds them; the panel only offers them.
    (void)NewMenu("dxbpmenuMicroBlog", {{"dxblbBrowseMicroblogPost", "Browse"},
                                        {"dxblbDeleteStatus", "Delete Message"},
                                        {"dxblbCopyNotePermalink", "Copy &URL to clipboard"}});
    Item("dxblbBrowseMicroblogPost")->setToolTip(QStringLiteral("Browse Message"));
    Item("dxblbCopyNotePermalink")->setToolTip(QStringLiteral("Copy URL to clipboard"));
    (void)NewMenu("dxbpmenuFriend", {{"dxblbReplySelectedFriend", "Reply"},
                                     {"dxbbPrivateMessage", "Direct Message"},
                                     {"dxblbFocusSelectedFriend", "Focus"},
                                     {"dxblbRemoveFromFriend", "Remove from friend list"}});
    (void)NewMenu("dxbpmenuFollower", {{"dxbbReplySelectedFollower", "Reply"},
                                       {"dxbbPMSelectedFollower", "Direct Message"},
                                       {"dxbbFocusSelectedFollower", "Focus"},
                                       {"dxblbAddToFriend", "Add to friend list"}});

    // One menu serves several lists. Its Tag holds the list kind it was last opened for, and the
    // handlers read it when an item is triggered, not when they are connected.
    QMenu* more = NewMenu("dxbpmenuMoreMBlogAction", {{"dxbbShowNext500", "Show Next 500"},
                                                      {"dxbbShowNext100", "Show Next 100"},
                                                      {"dxbbShowNext50", "Show Next 50"},
                                                      {"dxbbPurgeAll", "Purge Archive"}});
    const std::pair<const char*, int> counts[] = {
        {"dxbbShowNext500", 500}, {"dxbbShowNext100", 100}, {"dxbbShowNext50", 50}};
    // The count is copied by an explicit capture, because a structured binding can't be captured
    // by plain name before C++20.
    for (const auto& [item, count] : counts)
        connect(Item(item), &QAction::triggered, this, [this, more, count = count] {
            if (list_)
                list_->LoadMoreStatuses(more->property("Tag").toInt(), count);
        });
    connect(Item("dxbbPurgeAll"), &QAction::triggered, this,
            [this, more] { PurgeArchive(more->property("Tag").toInt()); });

    // Kind 1 stands for friends and 2 for followers, the same values OnMoreFriendsMenu uses to
    // pick the menu.
    const struct {
        const char* Menu;
        int Kind;
        const char* Items[3];
    } friends[] = {
        {"dxbpmenuMoreMBlogFriendAction",
         1,
         {"dxbbShowAllFriends", "dxbbShowNext100Friends", "dxbbShowNext50Friends"}},
        {"dxpmenuMoreMBlogFollowerAction",
         2,
         {"dxbbShowAllFollowers", "dxbbShowNext100Followers", "dxbbShowNext50Followers"}}};
    for (const auto& f : friends) {
        (void)NewMenu(f.Menu, {{f.Items[0], "Show All"},
                               {f.Items[1], "Show Next 100"},
                               {f.Items[2], "Show Next 50"}});
        // In the order of the items above; -1 asks the list for all of them.
        const int amounts[] = {-1, 100, 50};
        for (int i = 0; i < 3; ++i)
            connect(Item(f.Items[i]), &QAction::triggered, this,
                    [this, kind = f.Kind, count = amounts[i]] {
                        if (list_)
                            list_->ShowFriends(kind, count);
                    });
    }
}

void TKibMicroBlogPanel::HookList() {
    if (!list_)
        return;
    list_->OnItemContextMenu = [this](int kind, bool enabled, const QPoint& at) {
        const char* menu = nullptr;
        static const char* const friendItems[] = {"dxblbReplySelectedFriend", "dxbbPrivateMessage",
                                                  "dxblbFocusSelectedFriend",
                                                  "dxblbRemoveFromFriend"};
        static const char* const followerItems[] = {
            "dxbbReplySelectedFollower", "dxbbPMSelectedFollower", "dxbbFocusSelectedFollower",
            "dxblbAddToFriend"};
        // Kinds 4 and 5 get the message menu, 13 the friend menu and 14 the follower menu. For
        // other kinds the name stays null and nothing opens. The enabled flag counts only for
        // friends and followers.
        if (kind == 4 || kind == 5) {
            menu = "dxbpmenuMicroBlog";
        } else if (kind == 13 || kind == 14) {
            menu = kind == 13 ? "dxbpmenuFriend" : "dxbpmenuFollower";
            for (const char* item : kind == 13 ? friendItems : followerItems)
                Item(item)->setEnabled(enabled);
        }
        if (menu)
            Menu(menu)->popup(at);
    };
    list_->OnBrowserModeMenu = [this](const QPoint& at) { modeMenu_->popup(at); };
    list_->OnMoreMenu = [this](int listKind, bool more, bool purge, const QPoint& at) {
        // With nothing more to load the "Show Next" items are greyed, whereas a purge that doesn't
        // apply is hidden altogether.
        for (const char* item : {"dxbbShowNext500", "dxbbShowNext100", "dxbbShowNext50"})
            Item(item)->setEnabled(more);
        Item("dxbbPurgeAll")->setVisible(purge);
        QMenu* menu = Menu("dxbpmenuMoreMBlogAction");
        // Set before the menu opens, so that an item chosen from it acts on this list and not on
        // the one the menu served before.
        menu->setProperty("Tag", listKind);
        menu->popup(at);
    };
    list_->OnMoreFriendsMenu = [this](int kind, const QPoint& at) {
        if (kind == 1 || kind == 2)
            Menu(kind == 1 ? "dxbpmenuMoreMBlogFriendAction" : "dxpmenuMoreMBlogFollowerAction")
                ->popup(at);
    };
    list_->OnHidePrivateMessage = [this](bool hide) {
        Item("dxbbPrivateMessage")->setVisible(!hide);
    };
    // Passes on only whether there are tasks: a count of 3 reports true, 0 reports false.
    list_->OnScheduledTaskCount = [this](int count) {
        if (OnScheduledTasks)
            OnScheduledTasks(count > 0);
    };
    list_->OnNavigationState = [this](bool empty, int count) { NavigationState(empty, count); };
}

// An empty list disables the mode, focus and status controls and clears the browser, so no message
// from before stays on view. The excerpt button is not touched in either case.
void TKibMicroBlogPanel::NavigationState(bool empty, int count) {
    if (empty) {
        // The casts give the braced list one element type, which the loop needs because the
        // buttons and the line edit are different classes.
        for (QWidget* control : {static_cast<QWidget*>(next_), static_cast<QWidget*>(previous_),
                                 static_cast<QWidget*>(mode_), static_cast<QWidget*>(focus_)})
            control->setEnabled(false);
        for (QToolButton* button : status_)
            button->setEnabled(false);
        if (browser_)
            browser_->Clear();
        return;
    }
    for (QWidget* control : {static_cast<QWidget*>(next_), static_cast<QWidget*>(previous_),
                             static_cast<QWidget*>(mode_), static_cast<QWidget*>(focus_)})
        control->setEnabled(true);
    // Moving between messages needs at least two of them: a count of 1 leaves the four status
    // buttons disabled, 2 enables them.
    const bool first = count > 1;
    for (QToolButton* button : status_)
        button->setEnabled(first);
}

bool TKibMicroBlogPanel::ToolbarShown() const {
    return !toolbar_->isHidden();
}

void TKibMicroBlogPanel::ApplyMicroblogContext(const TKibMicroBlogListRec& list,
                                               const TKibFocusFriendFilterRec& filter,
                                               uint8_t& displayMode) {
    // Set before the early return, so the caller gets the display mode even when no list is
    // selected.
    displayMode = displayMode_;
    const auto statusCommands = [this](bool scheduled) {
        if (OnStatusCommands)
            OnStatusCommands(scheduled);
    };
    // Id 0 means no list: toolbar and browser are hidden, and the status commands are still told,
    // with false.
    if (list.ListId == 0) {
        toolbar_->hide();
        browserBack_->hide();
        statusCommands(false);
        return;
    }
    // Types 4 and 5 show the toolbar and the friend filter, while 0, 1, 3 and 15 hide toolbar and
    // browser. Other types keep whatever the previous list left.
    switch (list.ListType) {
        case 0:
        case 1:
        case 3:
        case 15:
            toolbar_->hide();
            browserBack_->hide();
            break;
        case 4:
        case 5:
            toolbar_->show();
            focus_->setProperty("Tag", filter.FriendId);
            focus_->setText(filter.FriendName);
            // Hiding the browser for another list type doesn't change displayMode_, so it comes
            // back here only if the browser view was the chosen one.
            browserBack_->setVisible(displayMode_ == 1);
            break;
        default:
            break;
    }
    // Type 1 is the list reported as scheduled; the handler is called for the other types too, so
    // it can undo the earlier state.
    statusCommands(list.ListType == 1);
}

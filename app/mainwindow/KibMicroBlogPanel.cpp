/*
 * Builds the message area's bar, menu and splitter and keeps them in step with one display mode
 * and one browser mode. Clicks and menu picks go through SetMicroblogDisplayMode, which sets the
 * buttons, shows or hides the browser side and then tells the list to switch. The browser mode and
 * the focused friend's id live in the Tag properties of their widgets, not in fields. The note
 * width and the friend id are read from the options at construction and written back at
 * destruction. The list or the browser may be null, and calls to it are then left out.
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

// Modes count from 1, so mode 2 reads names[1], "Conversation"; 0 and anything above 5 give an
// empty string.
QString TKibMicroBlogPanel::ModeName(uint8_t mode) {
    static const char* const names[] = {"Updates", "Conversation", "Private Message", "My Message",
                                        "Timeline"};
    return mode >= 1 && mode <= 5 ? QString::fromLatin1(names[mode - 1]) : QString();
}

// SetMicroblogDisplayMode uses the buttons, the menu, the splitter and noteWidth_, so the call to
// it must stay last, after all of them are set.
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
    excerpt_->setProperty("Tag", 1);
    previous_ = Button("cxbtnPrevViewMode", QStringLiteral("<"), bar);
    mode_ = Button("cxbtnTweetBrowserMode", QString(), bar);
    mode_->setProperty("Tag", 5);
    mode_->setPopupMode(QToolButton::MenuButtonPopup);
    next_ = Button("cxbtnNextViewMode", QStringLiteral(">"), bar);
    for (QToolButton* b : {excerpt_, previous_, mode_, next_}) {
        b->setCheckable(b == excerpt_ || b == mode_);
        barLayout->addWidget(b);
    }
    layout->addWidget(bar);

    modeMenu_ = new QMenu(this);
    modeMenu_->setObjectName(QStringLiteral("dxpmenuTweetBrowserMode"));
    // The group is exclusive by default, so checking one mode's item unchecks the one before.
    auto* group = new QActionGroup(modeMenu_);
    for (uint8_t m = 1; m <= 5; ++m) {
        QAction* item = modeMenu_->addAction(ModeName(m));
        item->setObjectName(QString::fromLatin1(kModeItems[m - 1]));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, m] { SetMicroblogDisplayMode(1, m, true); });
    }
    mode_->setMenu(modeMenu_);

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
        auto* action = new QAction(QString::fromLatin1(caption), browserBack_);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString::fromLatin1(hint));
        action->setShortcut(keys);
        // Only inside the browser: elsewhere the keys keep their usual meaning.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        browserBack_->addAction(action);
        connect(action, &QAction::triggered, this, run);
    };
    browserCommand("acCopyTweetBrowserContent", "&Copy", "Copy", QKeySequence::Copy,
                   &TKibMicroBlogPanel::CopyBrowserContent);
    browserCommand("acSelectAllTweetBrowserContent", "&Select All", "Select All",
                   QKeySequence::SelectAll, &TKibMicroBlogPanel::SelectAllBrowserContent);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    layout->addWidget(splitter_, 1);
    // A drag of the handle is remembered here, so the width outlasts a spell in display mode 0 and
    // reaches the destructor.
    connect(splitter_, &QSplitter::splitterMoved, this,
            [this] { noteWidth_ = noteContainer_->width(); });

    connect(excerpt_, &QToolButton::clicked, this, [this] {
        SetMicroblogDisplayMode(0, uint8_t(excerpt_->property("Tag").toInt()), true);
    });
    connect(mode_, &QToolButton::clicked, this,
            [this] { SetMicroblogDisplayMode(1, BrowserMode(), true); });
    // Both arrows pass display mode 1, so they also bring the browser back from the excerpt view.
    // They wrap around: next from 5 is 1, previous from 1 is 5.
    connect(next_, &QToolButton::clicked, this,
            [this] { SetMicroblogDisplayMode(1, NextMode(BrowserMode()), true); });
    connect(previous_, &QToolButton::clicked, this,
            [this] { SetMicroblogDisplayMode(1, PreviousMode(BrowserMode()), true); });

    TJovFileDataUtilsAppOptions options;
    noteWidth_ = options.GetMicroblogTweetBrowserCardPanelWidth();
    focus_->setProperty("Tag", options.GetMicroblogArchiveFriendFilter());
    focus_->setText(QStringLiteral("All"));
    // Browser mode 0 falls to 5, Timeline, and the list is told not to reload.
    SetMicroblogDisplayMode(1, 0, false);
}

// The child widgets are deleted by the base destructor, after this body, so focus_ can still be
// read here. A failed write is only logged.
TKibMicroBlogPanel::~TKibMicroBlogPanel() {
    TJovFileDataUtilsAppOptions options;
    if (!options.SetMicroblogTweetBrowserCardPanelWidth(noteWidth_) ||
        !options.SetMicroblogArchiveFriendFilter(focus_->property("Tag").toInt()))
        qCDebug(lcCore) << "micro-blog panel state not stored";
}

// With a splitter of 1000 and a stored width of 0 the panes are given 280 and 720. In a splitter
// of 200 the difference would be -80, and max keeps the browser at 1.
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

// isHidden tells the pane's own setting; isVisible would be false as long as the panel or its
// window is not shown.
bool TKibMicroBlogPanel::BrowserShown() const {
    return !browserBack_->isHidden();
}

// Display mode 1 shows the browser, any other value hides it. A click has already toggled a
// checkable button, so both are set again here, and a click on the active one leaves it checked.
// setChecked emits no clicked signal, so the handlers do not run again.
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
    // The list is given a definite mode for 0: 1 in display mode 0, otherwise 5, which matches the
    // default in SetBrowserMode.
    if (browserMode == 0)
        browserMode = displayMode == 0 ? 1 : 5;
    if (list_)
        list_->SwitchView(displayMode, browserMode, reload);
}

// Changes only the button, the tooltips and the menu; the list is not told, so switching the view
// takes SetMicroblogDisplayMode. For mode 5 the arrows offer "Updates" and "My Message".
void TKibMicroBlogPanel::SetBrowserMode(uint8_t mode) {
    if (mode == 0 || mode > 5)
        mode = 5;
    mode_->setProperty("Tag", mode);
    const auto hint = [](uint8_t m) { return QStringLiteral("Switch to \"%1\"").arg(ModeName(m)); };
    next_->setToolTip(hint(NextMode(mode)));
    previous_->setToolTip(hint(PreviousMode(mode)));
    // The menu holds the modes in order, mode 1 at index 0. setChecked emits toggled but not
    // triggered, so the item's handler is not run.
    modeMenu_->actions().at(mode - 1)->setChecked(true);
    mode_->setText(ModeName(mode));
}

// The Tag written here is the id the destructor stores. The wait object lives to the end of the
// function and so spans the list's filtering.
void TKibMicroBlogPanel::ApplyFocusFriendFilter(const TKibFocusFriendFilterRec& filter) {
    const TKibWaitCursor wait;
    focus_->setProperty("Tag", filter.FriendId);
    focus_->setText(filter.FriendName);
    if (list_)
        list_->ApplyFriendFilter(filter);
}

void TKibMicroBlogPanel::PurgeArchive(int listKind) {
    if (AskYesNo(QStringLiteral("Are you sure you want to purge this archive?"), this) != IDYES)
        return;
    // Checked after the answer, so a purge that began while the question was open counts too.
    if (list_ && !list_->IsPurging())
        list_->PurgeArchive(listKind);
}

void TKibMicroBlogPanel::CopyBrowserContent() {
    if (browser_ && browser_->CanCopy())
        browser_->Copy();
}

void TKibMicroBlogPanel::SelectAllBrowserContent() {
    if (browser_ && browser_->CanCopy())
        browser_->SelectAll();
}

/*
 * Walks the user through choosing where a micro-blog message goes and turns the choice into
 * publish records. A wizard run starts in SelectAccounts or SelectRecipientUser, which set kind_,
 * show page 0 and run modally; NextPage and PreviousPage then move between accounts (0), users (1)
 * and schedule (2). One account list widget is shared by pages 0 and 2 and moved between them, so
 * the list on both pages is the same object. The target set is written after the wizard ends with
 * OK, and BuildPublishRecords later makes one record per recipient from it.
 */
#include "KibWizardSelectRecipient.h"

#include "KibDataMicroBlogAccount.h"
#include "KibFrameMicroblogFriendCard.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Holds the factory in a function-local static, so it exists on first use whatever the start-up
// order. It is empty until set, and the wizard then runs without an account list.
TKibRecipientAccountListFactory& AccountListFactory() {
    static TKibRecipientAccountListFactory factory;
    return factory;
}

// Wizard kinds: 0 several accounts, 2 one account, 1 one account then users
// for a private message, 3 the same for a reply.
bool UsersFollow(uint8_t kind) {
    return kind == 1 || kind == 3;
}

// Gives an empty name when the account module is not there, so labels can still be built.
QString AccountName(int32_t id) {
    return dmMicroBlogAccount() ? dmMicroBlogAccount()->GetAccountName(id) : QString();
}

}  // namespace

// Takes effect for wizards built afterwards, because the factory is called once, in the wizard's
// constructor.
void SetKibRecipientAccountListFactory(TKibRecipientAccountListFactory factory) {
    AccountListFactory() = std::move(factory);
}

// Adds one target and extends the quoted, comma-separated display text in step with the list.
// Mode, and for mode 1 AccountName, must be set before the call, because the label is built from
// them here and not rebuilt later.
void AddRecipient(TKibSelectedRecipientInfo& targets, int32_t id, const QString& name,
                  const QString& displayName, const QString& userId, TDateTime scheduleTime) {
    // A second add of the same Id is dropped whole: neither the list nor the text changes, and the
    // first schedule time stays.
    for (const TKibRecipientInfoRec& r : std::as_const(targets.Recipients))
        if (r.Id == id)
            return;
    targets.Recipients.append({id, name, displayName, userId, scheduleTime});
    // In mode 0 the account "news" is shown as "news"; in mode 1 the user "reader" on that account
    // is shown as "reader@news".
    const QString label =
        targets.Mode == 0 ? name : QStringLiteral("%1@%2").arg(name, targets.AccountName);
    if (!targets.DisplayText.isEmpty())
        targets.DisplayText += QStringLiteral(", ");
    targets.DisplayText += QLatin1Char('"') + label + QLatin1Char('"');
}

// Empties the list and its text together, since AddRecipient uses the text to decide on the comma.
// Mode, AccountId and AccountName are kept.
void ClearRecipients(TKibSelectedRecipientInfo& targets) {
    targets.Recipients.clear();
    targets.DisplayText.clear();
}

QString QuotedAccountName(const TKibSelectedRecipientInfo& targets) {
    return QLatin1Char('"') + targets.AccountName + QLatin1Char('"');
}

// Meant for a mode 0 set, where each Id is an account; in mode 1 the Ids are those of users.
TKibAccountWithScheduleInfoArray ToAccountSchedules(const TKibSelectedRecipientInfo& targets) {
    TKibAccountWithScheduleInfoArray out;
    for (const TKibRecipientInfoRec& r : targets.Recipients)
        out.append({r.Id, r.ScheduleTime});
    return out;
}

// Fills in what depends on the source post; modes other than 1 and 2 leave the record as it is,
// and so does a note without posts. Only the first post is read.
void FillPublishSource(TVeyRoTaskPublisMicroBlogStatusRec& record, uint8_t mode,
                       const TJovNoteInfoRec& note) {
    if (note.Posts.isEmpty())
        return;
    const TVeyMicroBlogPostRec& m = note.Posts.first();
    if (mode == 1) {
        // Retweeting a retweet points at the inner status: with outer id 20 and inner id 10 the
        // record gets 10. The outer id is the fallback when there is no retweet or its id is
        // empty.
        record.StatusId =
            m.HasRetweet && !m.Retweet.ServerId.isEmpty() ? m.Retweet.ServerId : m.ServerId;
    } else if (mode == 2) {
        record.ReceiverUserId = m.User.UserId;
        record.ReplyUserName = m.User.UserName;
        record.ReplyDisplayName = m.User.DisplayName;
        record.ReplyServerPostId = m.ServerId;
        record.ReplyPostType = m.Category;
        record.ReplyToPostId = m.ReplyToStatusId;
    }
}

// Appends to records without clearing it, so a caller can gather several batches, while the two
// counters start at 0 on each call. The mode argument is the editor mode, which is not the same as
// targets.Mode.
bool BuildPublishRecords(const TKibSelectedRecipientInfo& targets, uint8_t mode,
                         TVeyRoTaskPublisMicroBlogStatusArray& records, uint8_t& asText,
                         int& unscheduled) {
    asText = 0;
    unscheduled = 0;
    if (targets.Recipients.isEmpty())
        return false;
    for (const TKibRecipientInfoRec& r : targets.Recipients) {
        TVeyRoTaskPublisMicroBlogStatusRec record;
        record.Kind = mode;
        // In mode 0 each recipient is itself the sending account; in mode 1 all the records share
        // the one account of the set.
        record.AccountId = targets.Mode == 0 ? r.Id : targets.AccountId;
        record.ScheduleTime = targets.Mode == 0 ? r.ScheduleTime : NoDateTime;
        if (IsNoDateTime(record.ScheduleTime))
            ++unscheduled;
        // Here the receiver is the chosen user, so it comes from the recipient; for a reply (mode
        // 2) FillPublishSource takes it from the source post instead.
        if (mode == 3) {
            record.ReceiverUserId = r.UserId;
            record.ReplyUserName = r.Name;
            record.ReplyDisplayName = r.DisplayName;
        }
        records.append(record);
    }
    return true;
}

// Builds the three pages and their wiring; what depends on the kind of run is left to the
// Show...Page methods. The user page's friend card is not made here but in SelectRecipientUser.
TfrmKibWizardSelectRecipient::TfrmKibWizardSelectRecipient(QWidget* owner) : TfrmJovWizard(owner) {
    setObjectName(QStringLiteral("frmKibWizardSelectRecipient"));
    setWindowTitle(QStringLiteral("Send To"));
    SetTabsVisible(false);
    connect(acCancel(), &QAction::triggered, this, [this] { CancelWizard(); });

    // The base form's own sheet serves as page 0. The user page and then the schedule page are
    // added after it, and the fixed indexes 1 and 2 used below rely on that order.
    accountPage_ = cxtsMain();
    auto* accountLayout = new QVBoxLayout(accountPage_);
    accountHost_ = new QWidget(accountPage_);
    accountHost_->setObjectName(QStringLiteral("pnSelectAccount"));
    new QVBoxLayout(accountHost_);
    accountHost_->layout()->setContentsMargins(0, 0, 0, 0);
    accountLayout->addWidget(accountHost_, 1);
    auto* actionRow = new QHBoxLayout;
    auto* action = new QPushButton(QStringLiteral("&Action"), accountPage_);
    action->setObjectName(QStringLiteral("cxbtnAddToProfile"));
    auto* menu = new QMenu(action);
    // The menu is built before accounts_ is set, so the pointer is tested when an entry is
    // clicked.
    menu->addAction(QStringLiteral("&Select All"), this, [this] {
        if (accounts_)
            accounts_->SelectAll();
    });
    menu->addAction(QStringLiteral("&Unselect All"), this, [this] {
        if (accounts_)
            accounts_->ClearSelection();
    });
    action->setMenu(menu);
    action_ = action;
    schedule_ = new QCheckBox(QStringLiteral("Schedule time to publish"), accountPage_);
    schedule_->setObjectName(QStringLiteral("cxchkSchedulePost"));
    actionRow->addWidget(action);
    actionRow->addWidget(schedule_);
    actionRow->addStretch();
    accountLayout->addLayout(actionRow);

    userPage_ = new QWidget;
    auto* userLayout = new QVBoxLayout(userPage_);
    auto* recipientRow = new QHBoxLayout;
    recipientRow->addWidget(new QLabel(QStringLiteral("Recipient:"), userPage_));
    targetUser_ = new QLineEdit(userPage_);
    targetUser_->setObjectName(QStringLiteral("cxtedTargetUser"));
    recipientRow->addWidget(targetUser_, 1);
    userLayout->addLayout(recipientRow);
    auto* userHost = new QWidget(userPage_);
    // SelectRecipientUser finds this panel by its name and uses its layout, so both must stay.
    userHost->setObjectName(QStringLiteral("pnUser"));
    new QVBoxLayout(userHost);
    userHost->layout()->setContentsMargins(0, 0, 0, 0);
    userLayout->addWidget(userHost, 1);
    scheduleForUser_ = new QCheckBox(QStringLiteral("Schedule time to publish"), userPage_);
    scheduleForUser_->setObjectName(QStringLiteral("cxchkSchedulePostForUser"));
    userLayout->addWidget(scheduleForUser_);
    (void)AddPage(userPage_);

    schedulePage_ = new QWidget;
    auto* scheduleLayout = new QVBoxLayout(schedulePage_);
    auto* sheets = new QTabWidget(schedulePage_);
    timeSheet_ = new QWidget;
    new QVBoxLayout(timeSheet_);
    sheets->addTab(timeSheet_, QStringLiteral("Time To Publish"));
    auto* intervalSheet = new QWidget;
    auto* intervalLayout = new QVBoxLayout(intervalSheet);
    applyInterval_ = new QCheckBox(QStringLiteral("Set interval for subsequent message"));
    applyInterval_->setObjectName(QStringLiteral("cxchkApplyPostInterval"));
    intervalLayout->addWidget(applyInterval_);
    auto* intervalRow = new QHBoxLayout;
    auto* intervalLabel = new QLabel(QStringLiteral("Interval for subsequent messages:"));
    interval_ = new QSpinBox;
    interval_->setObjectName(QStringLiteral("cxsedIntervalInMin"));
    // Digits only; what is typed beyond the range is brought back into it
    // once typed, so that typing passes through shorter numbers.
    interval_->setRange(0, 99999999);
    interval_->setValue(kMinInterval);
    // Runs when editing ends, by Enter or loss of focus: 1 becomes 2 and 200000 becomes 144000.
    connect(interval_, &QSpinBox::editingFinished, this, [this] {
        interval_->setValue(std::clamp(interval_->value(), kMinInterval, kMaxInterval));
    });
    auto* minutes = new QLabel(QStringLiteral("minutes"));
    intervalRow->addWidget(intervalLabel);
    intervalRow->addWidget(interval_);
    intervalRow->addWidget(minutes);
    intervalRow->addStretch();
    intervalLayout->addLayout(intervalRow);
    auto* tip = new QLabel(QStringLiteral(
        "If you want to publish multiple messages to specified microblogs, you may set the "
        "interval for each message here. For instance, publishing 3 messages to microblog A with "
        "the \"Time to Publish\" at 1:00 pm and an interval of 60 minutes means the second "
        "message would be published at 2:00 pm and the third message at 3:00 pm."));
    tip->setWordWrap(true);
    intervalLayout->addWidget(tip);
    intervalLayout->addStretch();
    sheets->addTab(intervalSheet, QStringLiteral("Message Interval"));
    scheduleLayout->addWidget(sheets, 1);
    scheduleLayout->addWidget(
        new QLabel(QStringLiteral("To achieve desired effect, Lumivo must be running at the time "
                                  "of schedule.")));
    (void)AddPage(schedulePage_);
    // Greys the label, the number and the unit as one. It is called once by hand because the
    // unticked box sends no toggled signal at the start.
    const auto enableInterval = [this, intervalLabel, minutes](bool on) {
        intervalLabel->setEnabled(on);
        interval_->setEnabled(on);
        minutes->setEnabled(on);
    };
    enableInterval(false);
    connect(applyInterval_, &QCheckBox::toggled, this, enableInterval);
    // Ticking either box puts the schedule page ahead of the end, so the button changes from
    // finishing to moving on. The Show...Page methods work out the same caption when a page is
    // shown again.
    for (QCheckBox* box : {schedule_, scheduleForUser_})
        connect(box, &QCheckBox::toggled, this, [this](bool on) {
            SetNextCaption(0, on ? QStringLiteral("&Next") : QStringLiteral("&OK"));
        });

    // Without a factory accounts_ stays null, which the rest of the wizard has to allow for.
    if (AccountListFactory())
        accounts_ = AccountListFactory()(accountHost_);
    if (accounts_) {
        accountHost_->layout()->addWidget(accounts_->Widget());
        // A double click means different things by page: on the schedule page it sets a time, on
        // the account page it acts as Next. While accounts can be ticked it does nothing on page
        // 0, so that it does not leave the page in the middle of a selection.
        accounts_->OnAccountDblClick = [this] {
            if (IsCurrentPage(2))
                accounts_->SetScheduleTime();
            else if (IsCurrentPage(0) && !accounts_->SelectionMode())
                GoNext();
        };
    }
    // Listens to textEdited, which the user's typing sends, and not to textChanged, which would
    // also follow text set by code.
    connect(targetUser_, &QLineEdit::textEdited, this, [this] { SearchUsers(); });
}

TfrmKibWizardSelectRecipient::~TfrmKibWizardSelectRecipient() = default;

// Adding the widget to another layout takes it out of its former one and gives it the new parent,
// so no second list is needed.
void TfrmKibWizardSelectRecipient::PlaceAccountList(QWidget* page) {
    if (!accounts_)
        return;
    page->layout()->addWidget(accounts_->Widget());
}

// Runs the wizard for the user's own accounts. On cancel it returns before writing, so targets and
// interval keep their former values.
bool TfrmKibWizardSelectRecipient::SelectAccounts(bool share, TKibSelectedRecipientInfo& targets,
                                                  int32_t& interval, bool selectionColumn) {
    share_ = share;
    kind_ = selectionColumn ? 0 : 2;
    if (accounts_) {
        // Ticks the accounts of the former choice along with their times, so the wizard opens
        // where the user left it.
        accounts_->SelectAccounts(ToAccountSchedules(targets));
        accounts_->SetSelectionColumnVisible(selectionColumn);
    }
    TJovPageInfoRec info;
    ShowAccountPage(info);
    ApplyPageInfo(info);
    if (!Execute())
        return false;
    TKibAccountWithScheduleInfoArray chosen;
    if (accounts_)
        accounts_->GetSelectedAccounts(chosen);
    // Clamps again, since the wizard may end with a typed value that has not yet passed through
    // editingFinished. An interval of 0 tells the caller that none was asked for.
    interval = applyInterval_->isChecked()
                   ? std::clamp(interval_->value(), kMinInterval, kMaxInterval)
                   : 0;
    // The mode must be set first: AddRecipient reads it to write plain account names into the
    // display text.
    targets.Mode = 0;
    ClearRecipients(targets);
    for (const TKibAccountWithScheduleInfoRec& a : std::as_const(chosen))
        AddRecipient(targets, a.ListId, AccountName(a.ListId), {}, {}, a.ScheduleTime);
    return true;
}

// Runs the wizard for one account and users of its service. As in SelectAccounts, a cancel leaves
// targets unchanged.
bool TfrmKibWizardSelectRecipient::SelectRecipientUser(bool share, bool directMessage,
                                                       TKibSelectedRecipientInfo& targets,
                                                       bool privateMessage) {
    share_ = share;
    directMessage_ = directMessage;
    // The card is a child of the panel, which frees it. It must exist before Next can lead to the
    // user page, where it is used without a test.
    friends_ =
        new TframMicroblogFriendCard(userPage_->findChild<QWidget*>(QStringLiteral("pnUser")));
    friends_->parentWidget()->layout()->addWidget(friends_);
    friends_->OnChoose = [this] { GoNext(); };
    if (accounts_) {
        if (targets.AccountId > 0)
            accounts_->FocusAccount(targets.AccountId);
        else
            accounts_->First();
        accounts_->SetSelectionColumnVisible(false);
    }
    kind_ = privateMessage ? 1 : 3;
    TJovPageInfoRec info;
    ShowAccountPage(info);
    ApplyPageInfo(info);
    if (!Execute())
        return false;
    // The focused row is the sending account here, not a ticked one, and its schedule time is
    // given to each chosen user.
    const int32_t account = accounts_ ? accounts_->GetFocusedId() : 0;
    const TDateTime when = accounts_ ? accounts_->GetFocusedScheduleTime() : NoDateTime;
    // Mode and account name come before the loop because AddRecipient builds the "user@account"
    // labels from them.
    targets.Mode = 1;
    ClearRecipients(targets);
    targets.AccountId = account;
    targets.AccountName = AccountName(account);
    for (const TVeyMicroBlogFriendInfoRec& u : friends_->GetSelectedUsers())
        AddRecipient(targets, u.FriendId, u.UserName, u.DisplayName, u.UserId, when);
    return true;
}

// Also serves the way back from the schedule page, so it first undoes what that page did: the list
// returns to its host, the filter is lifted and the tick column is shown again for kind 0.
void TfrmKibWizardSelectRecipient::ShowAccountPage(TJovPageInfoRec& info) {
    PlaceAccountList(accountHost_);
    if (accounts_) {
        accounts_->ShowAllAccounts();
        if (kind_ == 0 || kind_ == 2)
            accounts_->SetSelectionColumnVisible(kind_ == 0);
    }
    // Select All and the schedule box make sense only where accounts can be ticked; for a single
    // account or a user run they are hidden.
    const bool ticks = accounts_ && accounts_->SelectionMode() && !UsersFollow(kind_);
    schedule_->setVisible(ticks);
    action_->setVisible(ticks);
    info.PageIndex = 0;
    info.Title = QStringLiteral("Select Miroblog Account");
    info.Description = QStringLiteral("Specify the microblog accounts to publish the status");
    info.Back = {false, 0, QStringLiteral("< &Back"), true};
    info.Next = {true, 0,
                 UsersFollow(kind_) ? QStringLiteral("&Next >")
                 : share_           ? QStringLiteral("&Share")
                                    : QStringLiteral("&OK"),
                 true};
    // Overrides both "&Share" and "&OK", because a ticked schedule box means another page follows.
    if (!UsersFollow(kind_) && schedule_->isChecked())
        info.Next.Caption = QStringLiteral("&Next");
    info.Cancel = {true, 0, QStringLiteral("&Cancel"), true};
}

// clear is true on arrival from the account page, where another account may have been picked and
// old results would no longer fit. On the way back from the schedule page it is false, which keeps
// the search text and the chosen users.
void TfrmKibWizardSelectRecipient::ShowUserPage(TJovPageInfoRec& info, bool clear) {
    if (clear) {
        const QSignalBlocker quiet(targetUser_);
        targetUser_->clear();
        friends_->Reset(
            QStringLiteral("Start typing to shortlist the user list or type * to show all users"));
    }
    info.PageIndex = 1;
    info.Title = QStringLiteral("Select Recipient");
    info.Description = QStringLiteral("Specify the microblog user to send the message");
    info.Back = {true, 0, QStringLiteral("< &Back"), true};
    // Next stays disabled until a search has found users; UpdateUserNext keeps this up to date
    // while the user types.
    info.Next = {friends_->HasUsers(), 0,
                 scheduleForUser_->isChecked() ? QStringLiteral("&Next") : QStringLiteral("&OK"),
                 true};
    info.Cancel = {true, 0, QStringLiteral("&Cancel"), true};
    info.FocusControl = targetUser_;
}

// Remembers which page led here, so that PreviousPage can return to it.
void TfrmKibWizardSelectRecipient::ShowSchedulePage(TJovPageInfoRec& info, bool fromUsers) {
    scheduleFromUsers_ = fromUsers;
    if (accounts_) {
        if (fromUsers) {
            const TVeyMicroBlogFriendInfoArray users = friends_->GetSelectedUsers();
            const int32_t id = accounts_->GetFocusedId();
            // The single row is labelled with the first selected user, as "name@account", even
            // when several are chosen; with none chosen it reads "@account".
            accounts_->ShowSingleAccount(
                id, QStringLiteral("%1@%2").arg(users.isEmpty() ? QString() : users[0].DisplayName,
                                                AccountName(id)));
        } else {
            accounts_->ShowSelectedOnly();
        }
        accounts_->SetSelectionColumnVisible(false);
    }
    PlaceAccountList(timeSheet_);
    info.PageIndex = 2;
    info.Title = QStringLiteral("Schedule Time To Publish");
    info.Description = QStringLiteral("Schedule a time to publish to specified microblog");
    info.Back = {true, 0, QStringLiteral("< &Back"), true};
    info.Next = {true, 0, QStringLiteral("&OK"), true};
    info.Cancel = {true, 0, QStringLiteral("&Cancel"), true};
}

// Calling ApplyPageInfo moves on, FinishWizard ends with the choice, and returning without either
// stays on the page.
void TfrmKibWizardSelectRecipient::NextPage(int currentIndex, TJovPageInfoRec& info) {
    if (currentIndex == 0 && UsersFollow(kind_)) {
        ShowUserPage(info, true);
        ApplyPageInfo(info);
        return;
    }
    // User runs have already left above, so this asks for an account only where accounts are the
    // targets themselves.
    if (currentIndex == 0 && (!accounts_ || accounts_->GetSelectedCount() == 0)) {
        ShowInfoMessage(QStringLiteral("Specify the microblog accounts to publish the status."),
                        this);
        if (accounts_)
            accounts_->FocusGrid();
        return;
    }
    // The schedule page itself gives false, so Next there falls through to FinishWizard.
    const bool schedule = currentIndex == 0   ? schedule_->isChecked()
                          : currentIndex == 1 ? scheduleForUser_->isChecked()
                                              : false;
    if (schedule) {
        ShowSchedulePage(info, currentIndex == 1);
        ApplyPageInfo(info);
        return;
    }
    FinishWizard();
}

void TfrmKibWizardSelectRecipient::PreviousPage(int currentIndex, TJovPageInfoRec& info) {
    // The index is tested too, because the flag stays set after going back: Back from page 1 must
    // still lead to the accounts.
    if (currentIndex == 2 && scheduleFromUsers_) {
        PlaceAccountList(accountHost_);
        ShowUserPage(info, false);
    } else {
        ShowAccountPage(info);
    }
    ApplyPageInfo(info);
}

// Runs on each edit of the recipient box. Blank text brings back the hint, and a lone "*" is
// passed on as an empty filter, which is how all users are asked for.
void TfrmKibWizardSelectRecipient::SearchUsers() {
    const QString text = targetUser_->text().trimmed();
    if (text.isEmpty()) {
        friends_->Reset(
            QStringLiteral("Start typing to shortlist the user list or type * to show all users"));
    } else {
        const int32_t account = accounts_ ? accounts_->GetFocusedId() : 0;
        const int found = friends_->Search(account, text == QStringLiteral("*") ? QString() : text);
        if (found == 0)
            friends_->SetEmptyText(QStringLiteral("No user is available for %1")
                                       .arg(directMessage_ ? QStringLiteral("Direct Message")
                                                           : QStringLiteral("Reply")));
    }
    UpdateUserNext();
}

// friends_ is null until SelectRecipientUser has made the card, and Next is then disabled.
void TfrmKibWizardSelectRecipient::UpdateUserNext() {
    acNext()->setEnabled(friends_ && friends_->HasUsers());
}

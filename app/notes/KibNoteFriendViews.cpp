#include "KibNoteFriendViews.h"

#include "DateTime.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogFriends.h"
#include "KibDataMicroBlogList.h"
#include "KibDataTavrickDB.h"
#include "KibFrameMicroblogFriendCard.h"
#include "KibFrameNoteList.h"
#include "KibFrmMicroblogConnections.h"
#include "KibLibDlg.h"
#include "KibMicroblogStatusManagementThread.h"
#include "KibWizardAddFriend.h"
#include "KibWizardBackupMicroBlog.h"

#include <QAction>
#include <QBuffer>
#include <QCursor>
#include <QMenu>

namespace {

constexpr int kFriendsSide = 1;
constexpr int kFollowersSide = 2;

QList<QPointer<TKibFriendViews>>& LiveViews() {
    static QList<QPointer<TKibFriendViews>> views;
    return views;
}

// The account module runs the friends' wizards; it may come after the list.
void EnsureAccountRunners() {
    TdmMicroBlogAccount* accounts = dmMicroBlogAccount();
    if (!accounts)
        return;
    if (!accounts->Hooks.RunFollowWizard)
        accounts->Hooks.RunFollowWizard = RunKibFollowWizard;
    if (!accounts->Hooks.RunBackupWizard)
        accounts->Hooks.RunBackupWizard = RunKibMicroBlogBackupWizard;
}

}  // namespace

TKibFriendViews::TKibFriendViews(TframNoteList& list, IKibFriendViewHost& host)
    : QObject(&list),
      list_(list),
      host_(host),
      friends_(std::make_unique<TdmMicroBlogFriends>()),
      followers_(std::make_unique<TdmMicroBlogFriends>()) {
    setObjectName(QStringLiteral("KibFriendViews"));
    connections_ = new TfrmMicroblogConnections;
    connections_->SetDataSource(kFriendsSide, &friends_->cdsFriends());
    connections_->SetDataSource(kFollowersSide, &followers_->cdsFriends());
    page_ = list_.AddPage(connections_);
    Hook();
    LiveViews().append(this);
}

QList<TKibFriendViews*> TKibFriendViews::All() {
    QList<TKibFriendViews*> views;
    for (const QPointer<TKibFriendViews>& v : std::as_const(LiveViews()))
        if (v)
            views.append(v);
    return views;
}

TKibFriendViews::~TKibFriendViews() {
    LiveViews().removeAll(this);
    // The thread first: its late notices would reach the views below.
    purge_.reset();
    if (connections_) {
        connections_->SetDataSource(kFriendsSide, nullptr);
        connections_->SetDataSource(kFollowersSide, nullptr);
    }
}

TKibFriendViews* TKibFriendViews::Of(const TframNoteList& list) {
    return list.findChild<TKibFriendViews*>(QStringLiteral("KibFriendViews"),
                                            Qt::FindDirectChildrenOnly);
}

void TKibFriendViews::Hook() {
    TfrmMicroblogConnections& c = *connections_;
    c.OnShowMore = [this](int side) { LoadFriends(side, false, 20); };
    c.OnReply = [this](int side, int32_t id) { Answer(side, id, 2); };
    c.OnDirectMessage = [this](int side, int32_t id) { Answer(side, id, 3); };
    c.OnFocus = [this](int side, int32_t id) { Focus(side, id); };
    c.OnFollow = [this](int side, int32_t id) { Follow(side, id, true); };
    c.OnRemoveFriend = [this](int side, int32_t id) { Follow(side, id, false); };
    c.OnFollowerHintClick = [this] { (void)RefreshList(kFollowersSide); };
    c.OnPanelMoreActions = [this](int side, int x, int y) { MoreActions(side, x, y); };
    c.OnCardRightClick = [this](int side, bool) {
        const QPoint at = QCursor::pos();
        if (!host_.ShowCardMenu(*this, side, at))
            MoreActions(side, at.x(), at.y());
    };
    list_.OnShowOtherList = [this](const TVeyNoteMicroBlogListInfoRec& list) {
        if (list.ListType != kMicroBlogConnectionsListType || list.AccountId == 0)
            return false;
        ShowConnections(list.AccountId);
        return true;
    };
}

TdmMicroBlogFriends& TKibFriendViews::ModuleOf(int kind) const {
    return kind == kFollowersSide ? *followers_ : *friends_;
}

void TKibFriendViews::ShowConnections(int32_t accountId) {
    EnsureAccountRunners();
    account_ = accountId;
    LoadFriends(kFriendsSide, true);
    LoadFriends(kFollowersSide, true);
    TVeyMicroBlogServerInfoRec provider;
    const bool known = dmMicroBlogAccount() &&
                       dmMicroBlogAccount()->GetAccountServiceProvider(accountId, provider);
    directMessageHidden_ = known && provider.AdditionalInfo.PMRecipient != 1;
    connections_->HideDirectMessage(directMessageHidden_);
    list_.ShowPage(page_);
    connections_->Refresh();
}

void TKibFriendViews::Reload() {
    if (account_ != 0)
        ShowConnections(account_);
}

void TKibFriendViews::LoadFriends(int kind, bool restart, int count) {
    if (account_ == 0)
        return;
    TdmMicroBlogFriends& module = ModuleOf(kind);
    const uint8_t group = kind == kFollowersSide ? kFriendGroupFollowers : kFriendGroupFriends;
    int loaded = 0;
    int total = 0;
    QString error;
    const int pageSize = count < 0 ? std::max(1, module.GetTotal(account_, kind)) : count;
    if (!module.LoadPage(account_, group, restart, loaded, total, restart, pageSize, &error))
        ShowErrorMessage(error, connections_);
    if (kind == kFollowersSide) {
        // The service's count differs from the list: invite to refresh.
        const int32_t stored =
            dmMicroBlogAccount() ? dmMicroBlogAccount()->GetFollowerCount(account_) : 0;
        connections_->SetFollowerHint(stored == total ? 0 : stored);
    }
    connections_->SetShowMoreCount(kind, loaded, total);
}

void TKibFriendViews::RemoveFriendRow(int32_t accountId, const QString& username) {
    friends_->RemoveFriendRow(accountId, username);
    if (accountId == account_)
        connections_->SetShowMoreCount(kFriendsSide, friends_->cdsFriends().RecordCount(),
                                       std::max(0, friends_->GetTotal(accountId, 1) - 1));
}

TVeyMicroBlogFriendRec TKibFriendViews::PersonOf(int side, int32_t id) const {
    TVeyMicroBlogFriendRec person = ModuleOf(side).GetFriend(id);
    if (person.Id != 0)
        person.Picture = connections_->Cards(side)->GetFocusedFriend().Id == id
                             ? connections_->Cards(side)->GetFocusedFriend().Picture
                             : QByteArray();
    return person;
}

void TKibFriendViews::Answer(int side, int32_t id, uint8_t mode) {
    const TVeyMicroBlogFriendRec person = PersonOf(side, id);
    if (person.Id == 0 || !list_.OnAnswerMessage)
        return;
    TJovNoteInfoRec note;
    note.DateTimeModified = DateTimeFromQDateTime(QDateTime::currentDateTime());
    TVeyMicroBlogPostRec post;
    post.AccountId = person.AccountId;
    post.Category = 3;
    post.ServiceProvider = person.HostId;
    post.ReplyToUserId = person.ServerUserId;
    post.ReplyToUserName = person.Username;
    post.User.Id = person.Id;
    post.User.UserId = person.ServerUserId;
    post.User.UserName = person.Username;
    post.User.DisplayName = person.DisplayName;
    note.Posts.append(post);
    list_.OnAnswerMessage(note, mode);
}

void TKibFriendViews::Focus(int side, int32_t id) {
    const TVeyMicroBlogFriendRec person = PersonOf(side, id);
    if (person.Id == 0 || !dmMicroBlogAccount())
        return;
    TVeyMicroBlogFocusFriendInfoRec item;
    item.Value1 = person.Id;
    item.Value2 = person.AccountId;
    item.Text1 = person.ServerUserId;
    item.Text2 = person.Username;
    item.Text3 = person.DisplayName;
    item.Text4 = person.Homepage;
    if (!person.Picture.isEmpty()) {
        QByteArray bytes = person.Picture;
        QBuffer picture(&bytes);
        picture.open(QIODevice::ReadOnly);
        item.Avatar = TKibMemoryStream::CopyOf(picture);
    }
    TVeyMicroBlogFocusFriendDataController focus;
    focus.Add(item);
    dmMicroBlogAccount()->AddFocusFriends(focus, false);
    TdmMicroBlogList* lists = dmMicroBlogList();
    if (lists && lists->cdsFocusedFriend().Locate(QStringLiteral("Id"), person.Id))
        ShowInfoMessage(QStringLiteral("\"%1\" has been successfully added to the focus list.")
                            .arg(person.DisplayName),
                        connections_);
}

void TKibFriendViews::Follow(int side, int32_t id, bool follow) {
    const TVeyMicroBlogFriendRec person = PersonOf(side, id);
    TdmMicroBlogAccount* accounts = dmMicroBlogAccount();
    if (person.Id == 0 || !accounts || !accounts->Hooks.RunFollowWizard)
        return;
    (void)accounts->Hooks.RunFollowWizard(follow, person.AccountId, person.ServerUserId);
}

int32_t TKibFriendViews::FocusedPerson(int side) const {
    if (account_ == 0 || !connections_ || list_.ActivePage() != page_ ||
        (side != kFriendsSide && side != kFollowersSide))
        return 0;
    return connections_->Cards(side)->GetFocusedFriend().Id;
}

void TKibFriendViews::AddNewFollowing() {
    if (account_ != 0 && dmMicroBlogAccount())
        (void)dmMicroBlogAccount()->FollowFriend(account_, true);
}

bool TKibFriendViews::RefreshList(int kind) {
    if (account_ == 0 || !dmMicroBlogAccount())
        return false;
    if (!dmMicroBlogAccount()->RunBackupWizard(account_, kind == kFriendsSide))
        return false;
    // A refreshed follower list is what the service has now: its count is
    // the account's, and the invitation to refresh goes.
    if (kind == kFollowersSide) {
        int loaded = 0;
        int total = 0;
        if (followers_->LoadPage(account_, kFriendGroupFollowers, true, loaded, total, true, 1))
            (void)dmMicroBlogAccount()->SetFollowerCount(account_, total);
    }
    Reload();
    return true;
}

void TKibFriendViews::MoreActions(int side, int x, int y) {
    TdmMicroBlogAccount* accounts = dmMicroBlogAccount();
    QMenu menu(connections_);
    menu.setObjectName(QStringLiteral("pmConnections"));
    QAction* add = menu.addAction(QStringLiteral("Add New Following"));
    add->setObjectName(QStringLiteral("acAddNewFollowing"));
    add->setEnabled(accounts && accounts->Hooks.RunFollowWizard);
    QAction* refresh =
        menu.addAction(side == kFriendsSide ? QStringLiteral("Refresh My Following List")
                                            : QStringLiteral("Refresh My Follower List"));
    refresh->setObjectName(side == kFriendsSide ? QStringLiteral("acRefreshFollowingList")
                                                : QStringLiteral("acRefreshFollowerList"));
    refresh->setEnabled(accounts && accounts->Hooks.RunBackupWizard);
    QAction* all = menu.addAction(QStringLiteral("Show All"));
    all->setObjectName(QStringLiteral("acShowAllFriends"));
    QAction* chosen = menu.exec(QPoint(x, y));
    if (chosen == add)
        AddNewFollowing();
    else if (chosen == refresh)
        (void)RefreshList(side);
    else if (chosen == all)
        LoadFriends(side, false, -1);
}

bool TKibFriendViews::PurgeArchive(int32_t accountId, uint8_t kind) {
    if (accountId == 0)
        return false;
    if (!purge_) {
        purge_ = TKibMicroblogStatusManagementThread::ForToken(DatabaseToken());
        purge_->OnPurgeFinished = [this](const TKibStatusPurgeResultRec& r) { PurgeFinished(r); };
    }
    return purge_->Request(1, accountId, kind, 0);
}

bool TKibFriendViews::IsArchiveBusy() const {
    return purge_ && purge_->IsBusy();
}

void TKibFriendViews::PurgeFinished(const TKibStatusPurgeResultRec& result) {
    // The list shows what the store kept, also after a failure.
    if (list_.ShownAccount() == result.Request.AccountId)
        list_.SetDisplayMode(list_.DisplayMode(), 0, true);
    if (!result.Succeeded) {
        ShowErrorMessage(result.Error.isEmpty() ? QStringLiteral("The archive could not be purged.")
                                                : result.Error,
                         &list_);
        return;
    }
    host_.ArchivePurged(result.Request.AccountId);
}

void AttachFriendViews(TframNoteList& list, IKibFriendViewHost& host) {
    EnsureAccountRunners();
    if (!TKibFriendViews::Of(list))
        (void)new TKibFriendViews(list, host);
}

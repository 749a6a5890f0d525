#pragma once

// The friend and follower views that the note list hosts beside its own
// pages: an account's connections, its friends and followers page by page,
// the actions on them, and the purge of the account's message archive.

#include "KibFrmMicroblogConnections.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

class QPoint;
class TframNoteList;
class TdmMicroBlogFriends;
class TKibMicroblogStatusManagementThread;
struct TKibStatusPurgeResultRec;
struct TVeyMicroBlogFriendRec;
struct TVeyNoteMicroBlogListInfoRec;
class TKibFriendViews;

// What the friend views ask of the parts above the notes area. UI thread
// only; none raises.
class IKibFriendViewHost {
public:
    // The menu of a right click on a card, where the program keeps the
    // commands; false leaves the side's "..." menu to open.
    virtual bool ShowCardMenu(TKibFriendViews& views, int side, const QPoint& at) = 0;
    // The account's archive was purged: the network's alert; nothing while
    // no task manager runs.
    virtual void ArchivePurged(int32_t accountId) = 0;

protected:
    ~IKibFriendViewHost() = default;
};

class TKibFriendViews : public QObject {
public:
    TKibFriendViews(TframNoteList& list, IKibFriendViewHost& host);
    ~TKibFriendViews() override;

    // Shows the connections of the list's account (a list of kind 15).
    void ShowConnections(int32_t accountId);
    // 1 friends, 2 followers; restart loads the first page, else the next
    // (count 0 is a page, -1 everything).
    void LoadFriends(int kind, bool restart, int count = 0);
    void RemoveFriendRow(int32_t accountId, const QString& username);
    // The shown account's connections again, from the store.
    void Reload();

    // Purges the shown account's archive; false while a purge runs or no
    // account is shown.
    bool PurgeArchive(int32_t accountId, uint8_t kind);
    [[nodiscard]] bool IsArchiveBusy() const;

    // The people's commands of the shown account.
    void AddNewFollowing();
    bool RefreshList(int kind);
    // The person focused on a side (1 friends, 2 followers) while the
    // connections show; 0 otherwise.
    [[nodiscard]] int32_t FocusedPerson(int side) const;
    [[nodiscard]] bool DirectMessageHidden() const { return directMessageHidden_; }
    void ReplyTo(int side, int32_t id) { Answer(side, id, 2); }
    void MessageTo(int side, int32_t id) { Answer(side, id, 3); }
    void FocusOn(int side, int32_t id) { Focus(side, id); }
    void Follow(int side, int32_t id, bool follow);

    [[nodiscard]] int32_t Account() const { return account_; }
    [[nodiscard]] int PageIndex() const { return page_; }
    [[nodiscard]] TfrmMicroblogConnections* Connections() const { return connections_; }
    [[nodiscard]] TdmMicroBlogFriends& Friends() const { return *friends_; }
    [[nodiscard]] TdmMicroBlogFriends& Followers() const { return *followers_; }
    [[nodiscard]] TKibMicroblogStatusManagementThread* PurgeThread() const { return purge_.get(); }

    // Every live note list's views.
    [[nodiscard]] static QList<TKibFriendViews*> All();
    // The views of a note list; nil before AttachFriendViews.
    [[nodiscard]] static TKibFriendViews* Of(const TframNoteList& list);

private:
    void Hook();
    [[nodiscard]] TdmMicroBlogFriends& ModuleOf(int kind) const;
    [[nodiscard]] TVeyMicroBlogFriendRec PersonOf(int side, int32_t id) const;
    void Answer(int side, int32_t id, uint8_t mode);
    void Focus(int side, int32_t id);
    void MoreActions(int side, int x, int y);
    void PurgeFinished(const TKibStatusPurgeResultRec& result);

    TframNoteList& list_;
    IKibFriendViewHost& host_;
    std::unique_ptr<TdmMicroBlogFriends> friends_;
    std::unique_ptr<TdmMicroBlogFriends> followers_;
    QPointer<TfrmMicroblogConnections> connections_;  // a page of the list
    std::unique_ptr<TKibMicroblogStatusManagementThread> purge_;
    int page_ = -1;
    int32_t account_ = 0;
    bool directMessageHidden_ = false;
};

void AttachFriendViews(TframNoteList& list, IKibFriendViewHost& host);

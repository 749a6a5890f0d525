#pragma once

// The notes module's data: the note list that is shown, the micro-blog
// message lists (five kinds, each latest and archived) and the message
// counters per account and per user. UI thread, except the counters, which
// have their own lock.

#include "DataSet.h"
#include "JovNoteRecords.h"

#include <QHash>
#include <functional>
#include <memory>
#include <mutex>

struct ILannixNote;
template <typename T>
class IPtr;

// Counts of new messages: RowKind 0 an account, 1 a user. Fifth is the
// timeline delta on input and the sum of the four counts on the event.
struct TJovPostCountsRec {
    int32_t Id = 0;
    uint8_t RowKind = 0;
    int32_t AllFriends = 0;
    int32_t Replies = 0;
    int32_t DirectMessages = 0;
    int32_t MyMessages = 0;
    int32_t Fifth = 0;
};

class TdmNotes {
public:
    TdmNotes();
    ~TdmNotes();
    TdmNotes(const TdmNotes&) = delete;
    TdmNotes& operator=(const TdmNotes&) = delete;

    // What the module asks of the task manager; empty answers without it.
    struct THooks {
        std::function<QString(int32_t hostId, const QString& userId, const QString& userName,
                              const QString& displayName, const QString& statusId)>
            StatusPermalink;
        std::function<QString(int32_t hostId, const QString& userId, const QString& userName,
                              const QString& displayName)>
            UserHomepage;
    } Hooks;

    [[nodiscard]] TClientDataSet& cdsNotes() { return notes_; }
    [[nodiscard]] TClientDataSet& cdsMicroBlogPost() { return posts_; }
    [[nodiscard]] TClientDataSet& cdsAccountPostStat() { return stats_; }
    // Kind 1 friends, 2 replies, 3 direct, 4 own, 5 timeline; others are 1.
    [[nodiscard]] TClientDataSet& GetLatestDataSet(int kind);
    [[nodiscard]] TClientDataSet& GetPostDataSet(bool archive, int kind);

    // State 1 every note, 2 important, 3 not yet published, 4 published.
    void LoadNotes(int state);
    // Type 12 loads the notes of an empty tag name.
    void LoadNotesByTag(const QString& tagName, int tagType);
    void UpsertNoteRow(const TJovNoteInfoRec& note);
    void RemoveNoteRow(const TJovNoteInfoRec& note);
    bool LocateNote(int32_t noteId);
    void GetNoteInfo(int32_t noteId, bool fromStore, TJovNoteInfoRec& note);
    void GetFocusedNoteInfo(TJovNoteInfoRec& note);
    void LoadNoteDetails(TJovNoteInfoRec& note);
    void TagNote(int32_t noteId, const QString& tagName, uint8_t mode, TJovNoteInfoRec& note);

    // A page of count messages (0: 20) after those the list holds, or from
    // the newest with reset. Total: the count of the kind from the counter
    // rows (user, 5), (account, 4), (user, 3) or (account, 2).
    void LoadMessages(bool archive, int32_t accountId, int kind, bool reset, int& rows, int& total,
                      uint8_t option = 0, int count = 20, int32_t userId = 0);
    void EmptyMessageDataSets(bool archive);
    // A page of an account's messages of a kind, newest first, read from the
    // store alone: the shown lists and their counters stay as they are.
    void ReadMessages(bool archive, int32_t accountId, int kind, int offset, int count,
                      TJovNoteInfoArray& notes);
    void GetMessageNoteInfo(bool archive, int32_t messageId, int kind, bool fromStore,
                            TJovNoteInfoRec& note);
    bool GetMicroBlogPost(int32_t messageId, TVeyMicroBlogPostRec& post);
    void RemoveMessageByServerId(bool archive, const QString& serverPostId, int32_t accountId);
    void RemoveMessageById(bool archive, int32_t messageId);
    [[nodiscard]] int32_t GetCurrentMessageNoteId();
    [[nodiscard]] QString GetCurrentMessagePermalink();
    [[nodiscard]] QString GetCurrentSenderHomepage();
    [[nodiscard]] QString GetCurrentReceiverHomepage();

    // The counters. IncrementPostCounts raises "Unhandled post type(%d)" for
    // a post type without a kind.
    void IncrementPostCounts(const TJovNoteInfoRec& note);
    void AddPostCounts(const TJovPostCountsRec& counts);
    void SetPostCount(int32_t accountId, int kind, int32_t value);
    void ResetPostCounts(int32_t accountId);
    [[nodiscard]] int32_t GetPostCount(int32_t id, int rowKind, int kind);
    void LoadPostStatistics(int32_t id, int rowKind, bool refresh);
    std::function<void(const TJovPostCountsRec&)> OnPostCountsChanged;

    // The kind of a message list a post type arrives in; 0 for none.
    [[nodiscard]] static int KindOfPostType(int postType);

private:
    ILannixNote* Store();
    void StoreMessageRow(const TJovNoteInfoRec& note, TClientDataSet& list,
                         const QByteArray& defaultPicture);
    void CalcMessageRow(TClientDataSet& row);
    [[nodiscard]] QString Homepage(TClientDataSet& row, const char* prefix);
    [[nodiscard]] bool LocateStat(int32_t id, int rowKind);
    void AppendStat(int32_t id, int rowKind);
    void AddToStat(int32_t id, int rowKind, const int32_t (&deltas)[5]);
    [[nodiscard]] TJovPostCountsRec StatRecord(int32_t id);

    std::unique_ptr<IPtr<ILannixNote>> store_;
    int32_t currentAccount_ = 0;
    uint8_t replyNameType_ = 0;
    bool retweet_[5] = {false, false, false, false, false};
    std::recursive_mutex statLock_;
    TClientDataSet notes_;
    TClientDataSet notesProcess_;
    // Each list's rows by message id: a page then needs no search through
    // the rows already loaded, also after rows went.
    QHash<int32_t, TBookmark>& RowsById(TClientDataSet& list);
    [[nodiscard]] bool GotoMessageRow(TClientDataSet& list, int32_t messageId);
    QHash<const TClientDataSet*, QHash<int32_t, TBookmark>> rowsById_;
    std::unique_ptr<TClientDataSet> latest_[5];
    std::unique_ptr<TClientDataSet> archive_[5];
    TClientDataSet posts_;
    TClientDataSet stats_;
};

[[nodiscard]] TdmNotes* dmNotes();
void SetdmNotes(std::unique_ptr<TdmNotes> module);

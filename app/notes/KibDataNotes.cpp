/*
 * Holds the notes, ten message lists (five kinds, each as latest and archive) and a table of post
 * counters, and fills them from the note store. LoadMessages drives the message side: it fetches a
 * page, StoreMessageRow adds or updates a row per message, and the total comes from the counters,
 * not from the list. A hash of bookmarks per list lets a message be found again by id. The
 * counters are keyed by id and row kind and are used under statLock_, since even a read moves the
 * table's cursor. Reading a single note or message copies a row back into a record and has the
 * store load its details.
 */
#include "KibDataNotes.h"

#include "KibDataImages.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibWaitCursor.h"
#include "LannixNoteIntf.h"

#include <QBuffer>

namespace {

std::unique_ptr<TdmNotes>& NotesInstance() {
    static std::unique_ptr<TdmNotes> module;
    return module;
}

QString Lat(const char* name) {
    return QString::fromLatin1(name);
}

void Put(TClientDataSet& ds, const char* field, const QVariant& value) {
    ds.SetFieldValue(Lat(field), value);
}

QVariant Val(TClientDataSet& ds, const char* field) {
    return ds.FieldValue(Lat(field));
}

QString Txt(TClientDataSet& ds, const char* field) {
    return Val(ds, field).toString();
}

int Num(TClientDataSet& ds, const char* field) {
    return Val(ds, field).toInt();
}

// An empty array becomes a null value, so the blob column is cleared and doesn't hold an empty
// picture.
QVariant BlobOf(const QByteArray& bytes) {
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}

// The order is that of the kinds: kind 1 is AllFriendsTotalCount, kind 5 TimelineTotalCount.
// Counter code indexes with kind - 1, as do the list names further down, so these arrays must keep
// the same order.
const char* const kCountColumns[] = {"AllFriendsTotalCount", "RepliesTotalCount",
                                     "DirectMessageTotalCount", "MyMessageTotalCount",
                                     "TimelineTotalCount"};

// Maps kinds 1 to 5 to indexes 0 to 4. Any other value, such as 0 or 9, lands on index 0 and so
// gets the list of kind 1.
int KindIndex(int kind) {
    return kind >= 1 && kind <= 5 ? kind - 1 : 0;
}

struct TColumn {
    const char* Name;
    TFieldType Type;
    TFieldKind Kind = TFieldKind::Data;
};

// Rows are written and read by these names, so renaming a column means changing the methods that
// use it. The calculated ones are filled by CalcMessageRow and aren't stored. The prefix
// "OriginalRetweet" has a meaning of its own: the constructor leaves such columns out of posts_.
const TColumn kMessageColumns[] = {
    {"CVKDMBP_ID", TFieldType::Integer},
    {"CVKDMBP_POST_ID", TFieldType::String},
    {"CVKDMBP_CVKDN_ID", TFieldType::Integer},
    {"CVKDMBP_SENDER_ID", TFieldType::Integer},
    {"SenderUserId", TFieldType::String},
    {"SenderUsername", TFieldType::String},
    {"SenderDisplayName", TFieldType::String},
    {"SenderUserPicture", TFieldType::Blob},
    {"CVKDMBP_RECEIVER_ID", TFieldType::Integer},
    {"ReceiverUserId", TFieldType::String},
    {"ReceiverUsername", TFieldType::String},
    {"ReceiverDisplayName", TFieldType::String},
    {"ReceiverUserPicture", TFieldType::Blob},
    {"PostHTMLContent", TFieldType::String},
    {"OriginalRetweetHTMLContent", TFieldType::String},
    {"CVKDMBP_REPLY_USER", TFieldType::String},
    {"CVKDMBP_REPLY_POST", TFieldType::String},
    {"CVKDMBP_POST_STATUS", TFieldType::Integer},
    {"CVKDN_PRIORITY", TFieldType::Integer},
    {"EmptyRow", TFieldType::String},
    {"CVKDMBS_NAME", TFieldType::String},
    {"CVKDMBS_URL", TFieldType::String},
    {"CVKDMBP_FAVOURITE", TFieldType::String},
    {"CVKDN_CONTENT", TFieldType::String},
    {"CVKDMBP_POST_TIME", TFieldType::DateTime},
    {"CVKDMBP_CVKDMBA_ID", TFieldType::Integer},
    {"SourceURLString", TFieldType::String, TFieldKind::Calculated},
    {"SenderDisplay", TFieldType::String, TFieldKind::Calculated},
    {"ReceiverDisplay", TFieldType::String, TFieldKind::Calculated},
    {"ReceiverURL", TFieldType::String, TFieldKind::Calculated},
    {"SenderURL", TFieldType::String, TFieldKind::Calculated},
    {"CVKDN_OWN_NOTE", TFieldType::Boolean},
    {"CVKDMBP_POST_TYPE", TFieldType::Integer},
    {"OriginalRetweetPostID", TFieldType::String},
    {"OriginalRetweetContent", TFieldType::String},
    {"OriginalRetweetSenderUserId", TFieldType::String},
    {"OriginalRetweetSenderUsername", TFieldType::String},
    {"OriginalRetweetSenderDisplayName", TFieldType::String},
    {"OriginalRetweetSenderUserPicture", TFieldType::Blob},
    {"OriginalRetweetSenderUserPictureURL", TFieldType::String},
    {"OriginalRetweetSourceName", TFieldType::String},
    {"OriginalRetweetSourceURL", TFieldType::String},
    {"OriginalRetweetDateTime", TFieldType::DateTime},
    {"OriginalRetweetSenderId", TFieldType::Integer},
    {"SenderUserPictureUseDefault", TFieldType::Boolean},
    {"ReceiverUserPictureUseDefault", TFieldType::Boolean},
    {"RTSenderUserPictureUseDefault", TFieldType::Boolean},
    {"DisplayMessageContent", TFieldType::String},
};

const char* const kLatestNames[] = {"cdsLatestAllFriends", "cdsLatestReply",
                                    "cdsLatestDirectMessage", "cdsLatestMyMessage",
                                    "cdsLatestTimeline"};
const char* const kArchiveNames[] = {"cdsAllFriendsArchive", "cdsReplyArchive",
                                     "cdsDirectMessageArchive", "cdsMyMessageArchive",
                                     "cdsTimelineArchive"};

// The lists searched when a message goes, in this order.
constexpr int kRemovalOrder[] = {4, 2, 3, 1};

}  // namespace

TdmNotes* dmNotes() {
    return NotesInstance().get();
}

void SetdmNotes(std::unique_ptr<TdmNotes> module) {
    NotesInstance() = std::move(module);
}

TdmNotes::TdmNotes()
    : notes_(QStringLiteral("cdsNotes")),
      notesProcess_(QStringLiteral("cdsNotesProcess")),
      posts_(QStringLiteral("cdsMicroBlogPost")),
      stats_(QStringLiteral("cdsAccountPostStat")) {
    // One row per pair of AccountId and AccountType. The second is the row kind: 0 and 1 count for
    // an account and a user, 2 and 3 are read as totals of their latest messages, 4 and 5 as
    // totals of their archived ones.
    stats_.AddField(QStringLiteral("AccountId"), TFieldType::Integer);
    stats_.AddField(QStringLiteral("AccountType"), TFieldType::Integer);
    for (const char* column : kCountColumns)
        stats_.AddField(Lat(column), TFieldType::Integer);
    stats_.CreateDataSet();

    notes_.AddField(QStringLiteral("CVKDN_ID"), TFieldType::LargeInt);
    notes_.AddField(QStringLiteral("CVKDN_CONTENT"), TFieldType::String);
    notes_.AddField(QStringLiteral("CVKDN_DATE_TIME_MODIFIED"), TFieldType::DateTime);
    notes_.AddField(QStringLiteral("CVKDN_PRIORITY"), TFieldType::Integer);
    notes_.AddField(QStringLiteral("CVKDN_OWN_NOTE"), TFieldType::String, 1);
    notes_.CreateDataSet();
    // The index has to exist before it is made current.
    notes_.AddIndex(QStringLiteral("LastModifiedOnTop"), QStringLiteral("CVKDN_DATE_TIME_MODIFIED"),
                    {true});
    notes_.SetIndexName(QStringLiteral("LastModifiedOnTop"));
    // A second cursor on the same rows, so that LocateNote can search without moving the note
    // focused in notes_.
    notesProcess_.CloneCursor(notes_, true);

    const auto makeList = [this](std::unique_ptr<TClientDataSet>& made, const char* name) {
        made = std::make_unique<TClientDataSet>(Lat(name));
        TClientDataSet& list = *made;
        for (const TColumn& c : kMessageColumns)
            list.AddField(Lat(c.Name), c.Type, 0, c.Kind);
        list.CreateDataSet();
        // Nothing is ever undone here; a change log would keep every page.
        list.SetLogChanges(false);
        list.AddIndex(QStringLiteral("LastPublishedOnTop"), QStringLiteral("CVKDMBP_POST_TIME"),
                      {true});
        list.SetIndexName(QStringLiteral("LastPublishedOnTop"));
        // The callback captures this module, which owns the lists and so outlives their use of it.
        list.SetTableOnCalcFields([this](TClientDataSet& row) { CalcMessageRow(row); });
    };
    for (int i = 0; i < 5; ++i) {
        makeList(latest_[i], kLatestNames[i]);
        makeList(archive_[i], kArchiveNames[i]);
    }
    // Nothing fills the note list frame's message table; it keeps the
    // columns of the message lists so that its views bind.
    for (const TColumn& c : kMessageColumns)
        if (std::string_view(c.Name).rfind("OriginalRetweet", 0) != 0)
            posts_.AddField(Lat(c.Name), c.Type, 0, c.Kind);
    posts_.CreateDataSet();
    posts_.SetTableOnCalcFields([this](TClientDataSet& row) { CalcMessageRow(row); });
}

TdmNotes::~TdmNotes() = default;

// The interface is fetched on first use and kept. A failed attempt isn't stored, so the next call
// tries again. Callers get a borrowed pointer, null without a store, and don't release it.
ILannixNote* TdmNotes::Store() {
    if (!store_ || !*store_) {
        auto fetched = std::make_unique<IPtr<ILannixNote>>();
        if (IPtr<ILannix>& root = LannixRoot())
            root->GetNote(fetched->put());
        if (!*fetched)
            return nullptr;
        store_ = std::move(fetched);
    }
    return store_->get();
}

// Keyed by the address of the list. That works because the lists are created once in the
// constructor and then emptied, not replaced.
QHash<int32_t, TBookmark>& TdmNotes::RowsById(TClientDataSet& list) {
    return rowsById_[&list];
}

// Finds a message by hash lookup, which spares a search through the list for each message of a
// page. On success the list's cursor stands on the row, ready for Edit.
bool TdmNotes::GotoMessageRow(TClientDataSet& list, int32_t messageId) {
    QHash<int32_t, TBookmark>& rows = RowsById(list);
    const auto at = rows.constFind(messageId);
    if (at == rows.cend())
        return false;
    // Rows deleted since (by a view or a removal) leave their entry behind.
    if (list.BookmarkValid(*at)) {
        list.GotoBookmark(*at);
        // A valid bookmark isn't proof enough: the row's id is compared as well, and an entry that
        // fails either check is dropped so that StoreMessageRow can append the message and enter
        // it anew.
        if (Num(list, "CVKDMBP_ID") == messageId)
            return true;
    }
    rows.erase(at);
    return false;
}

TClientDataSet& TdmNotes::GetLatestDataSet(int kind) {
    return *latest_[KindIndex(kind)];
}

TClientDataSet& TdmNotes::GetPostDataSet(bool archive, int kind) {
    return archive ? *archive_[KindIndex(kind)] : *latest_[KindIndex(kind)];
}

// Turns a post's category into the list kind that counts it, for example 7 into 2 and 8 into 1.
// The result is 0 for an unknown category, and the timeline kind 5 doesn't occur.
int TdmNotes::KindOfPostType(int postType) {
    switch (postType) {
        case 2:
            return 4;
        case 3:
        case 7:
        case 9:
        case 10:
            return 2;
        case 4:
            return 3;
        case 6:
        case 8:
            return 1;
        default:
            return 0;
    }
}

// Notes

void TdmNotes::LoadNotes(int state) {
    // States 1 to 4 pick the store call: all notes, those of priority 1, unpublished, published.
    // Another state leaves the table as it was.
    const TKibWaitCursor wait;
    ILannixNote* store = Store();
    if (!store)
        return;
    TJovExecResultRec result;
    switch (state) {
        case 1:
            store->LoadAllNotes(notes_, result);
            break;
        case 2:
            store->LoadNotesByPriority(1, notes_, result);
            break;
        case 3:
        case 4:
            // Both states share one call; state 3 passes 0 and state 4 passes 1.
            store->LoadNotesByPublished(state == 4 ? 1 : 0, notes_, result);
            break;
        default:
            return;
    }
    // The search cursor is cloned again after each load, so that LocateNote works on the rows just
    // loaded.
    notesProcess_.CloneCursor(notes_, true);
}

void TdmNotes::LoadNotesByTag(const QString& tagName, int tagType) {
    const TKibWaitCursor wait;
    ILannixNote* store = Store();
    if (!store)
        return;
    TJovExecResultRec result;
    // A tag of type 12 goes to the store without its name.
    store->LoadNotesByTag(tagType == 12 ? QString() : tagName, notes_, result);
    notesProcess_.CloneCursor(notes_, true);
}

// The search runs on notes_ itself, so its cursor ends on the changed row and not on the one
// focused before.
void TdmNotes::UpsertNoteRow(const TJovNoteInfoRec& note) {
    const TKibControlsOff off(notes_);
    if (notes_.Locate(QStringLiteral("CVKDN_ID"), note.NoteId)) {
        notes_.Edit();
    } else {
        notes_.Append();
        Put(notes_, "CVKDN_ID", note.NoteId);
    }
    Put(notes_, "CVKDN_CONTENT", note.Content);
    Put(notes_, "CVKDN_PRIORITY", note.Priority);
    // This table keeps ownership as the text "Y" or "N", while the message lists have a Boolean
    // column of the same name. Code that reads it must know which table it has.
    Put(notes_, "CVKDN_OWN_NOTE", note.OwnNote ? QStringLiteral("Y") : QStringLiteral("N"));
    // A missing date is stored as null, so NoDateTime doesn't get into the sort index as a real
    // value.
    Put(notes_, "CVKDN_DATE_TIME_MODIFIED",
        IsNoDateTime(note.DateTimeModified) ? QVariant() : QVariant(note.DateTimeModified));
    notes_.Post();
}

void TdmNotes::RemoveNoteRow(const TJovNoteInfoRec& note) {
    const TKibControlsOff off(notes_);
    if (notes_.Locate(QStringLiteral("CVKDN_ID"), note.NoteId))
        notes_.Delete();
}

bool TdmNotes::LocateNote(int32_t noteId) {
    return notesProcess_.Locate(QStringLiteral("CVKDN_ID"), noteId);
}

// The record stays as the caller passed it when the note isn't found. From the store the whole
// note is replaced by the first one returned; otherwise id, content and priority come from the
// loaded row and LoadNoteDetails is asked for the rest.
void TdmNotes::GetNoteInfo(int32_t noteId, bool fromStore, TJovNoteInfoRec& note) {
    if (fromStore) {
        TJovNoteInfoArray found;
        if (ILannixNote* store = Store(); store && store->GetNote(noteId, found))
            note = found.first();
        return;
    }
    if (!LocateNote(noteId))
        return;
    note.NoteId = noteId;
    note.Content = Txt(notesProcess_, "CVKDN_CONTENT");
    note.Priority = static_cast<uint8_t>(Num(notesProcess_, "CVKDN_PRIORITY"));
    LoadNoteDetails(note);
}

void TdmNotes::GetFocusedNoteInfo(TJovNoteInfoRec& note) {
    // An empty table leaves the record untouched.
    if (!notes_.IsEmpty())
        GetNoteInfo(static_cast<int32_t>(Val(notes_, "CVKDN_ID").toLongLong()), true, note);
}

void TdmNotes::LoadNoteDetails(TJovNoteInfoRec& note) {
    TJovExecResultRec result;
    if (ILannixNote* store = Store())
        store->LoadNoteDetails(note, result);
}

void TdmNotes::TagNote(int32_t noteId, const QString& tagName, uint8_t mode,
                       TJovNoteInfoRec& note) {
    TJovExecResultRec result;
    if (ILannixNote* store = Store())
        store->TagNote(noteId, tagName, note, mode, result);
}

// Messages

void TdmNotes::LoadMessages(bool archive, int32_t accountId, int kind, bool reset, int& rows,
                            int& total, uint8_t option, int count, int32_t userId) {
    // The default picture is rendered once per page and passed on to each row. Without the image
    // module it stays empty.
    QByteArray defaultPicture;
    if (dmImages()) {
        QBuffer stream(&defaultPicture);
        stream.open(QIODevice::WriteOnly);
        dmImages()->GetBitmap50Stream(0, &stream);
    }
    TJovNoteInfoArray notes;
    TClientDataSet& list = GetPostDataSet(archive, kind);
    // The order of these locals matters. They are destroyed in reverse, so the refocus below moves
    // the cursor first and the controls come back afterwards; bound views then see just the final
    // position.
    const TKibControlsOff off(list);
    // 0 stands for no focus. It is taken before the reset, since emptying the list loses the
    // position.
    const TBookmark focused = list.IsEmpty() ? 0 : list.GetBookmark();
    const TKibWaitCursor wait;
    // The focus goes back on every path, also when the store raises.
    struct TRefocus {
        TClientDataSet& List;
        bool Reset;
        TBookmark Focused;
        ~TRefocus() {
            if (!Reset && Focused != 0 && List.BookmarkValid(Focused))
                List.GotoBookmark(Focused);
            else
                List.First();
        }
    } refocus{list, reset, focused};
    if (reset) {
        list.EmptyDataSet();
        // The bookmarks go together with the rows they point to.
        RowsById(list).clear();
    }
    currentAccount_ = accountId;
    if (TdmMicroBlogAccount* accounts = dmMicroBlogAccount()) {
        // StoreMessageRow reads the retweet flags, so they have to be set for this account before
        // the page is stored. Without the account module the previous values stay in force.
        replyNameType_ = accounts->GetAccountReplyNameType(accountId);
        const auto support = accounts->GetAccountRetweetSupport(accountId);
        std::copy(std::begin(support.Flags), std::end(support.Flags), retweet_);
    }
    // Paging continues behind the rows already there: with 20 rows loaded, the next call asks from
    // offset 20. It is computed after the reset, and a count of 0 means a page of 20.
    const int offset = reset ? 0 : list.RecordCount();
    if (ILannixNote* store = Store()) {
        TJovExecResultRec result;
        store->LoadMessages(archive, accountId, userId, offset, count == 0 ? 20 : count, option,
                            notes, static_cast<uint8_t>(kind), result);
        // Thrown before rows and total are set, so the caller's values are unchanged then. A list
        // that was reset is already empty at this point.
        if (result.Result != 0)
            throw Exception(result.Error.ErrorMessage);
    }

    for (const TJovNoteInfoRec& note : notes)
        StoreMessageRow(note, list, defaultPicture);
    // This is the size of the whole list, not of the page. A message that was already there is
    // updated in place and doesn't raise it.
    rows = list.RecordCount();
    // The total comes from the counter row: kind 5 for an archived user list, 4 for an archived
    // account, 3 and 2 for the latest ones. Without such a row it is 0, however many rows were
    // loaded.
    if (archive)
        total = userId != 0 ? GetPostCount(userId, 5, kind) : GetPostCount(accountId, 4, kind);
    else
        total = userId != 0 ? GetPostCount(userId, 3, kind) : GetPostCount(accountId, 2, kind);
}

void TdmNotes::ReadMessages(bool archive, int32_t accountId, int kind, int offset, int count,
                            TJovNoteInfoArray& notes) {
    ILannixNote* store = Store();
    // Fetches a page straight into the caller's array without touching the lists, their focus or
    // the current account. The array stays as it was without a store or an account.
    if (!store || accountId == 0)
        return;
    TJovExecResultRec result;
    store->LoadMessages(archive, accountId, 0, offset, count == 0 ? 20 : count, 0, notes,
                        static_cast<uint8_t>(kind), result);
    if (result.Result != 0)
        throw Exception(result.Error.ErrorMessage);
}

void TdmNotes::StoreMessageRow(const TJovNoteInfoRec& note, TClientDataSet& list,
                               const QByteArray& defaultPicture) {
    if (note.Posts.isEmpty())
        return;
    // Just the first post of a note becomes a row; a note without posts is skipped above.
    const TVeyMicroBlogPostRec& m = note.Posts.first();
    // A known message is edited in place, so overlapping pages don't produce duplicates. Its id is
    // written just for a new row.
    const bool known = GotoMessageRow(list, m.PostId);
    if (known) {
        list.Edit();
    } else {
        list.Append();
        Put(list, "CVKDMBP_ID", m.PostId);
    }
    Put(list, "CVKDMBP_CVKDN_ID", note.NoteId);
    Put(list, "CVKDN_PRIORITY", note.Priority);
    Put(list, "OriginalRetweetPostID", m.Retweet.ServerId);
    Put(list, "OriginalRetweetContent", m.Retweet.Text);
    Put(list, "OriginalRetweetHTMLContent", m.Retweet.Html);
    Put(list, "CVKDN_CONTENT", note.Content);
    Put(list, "PostHTMLContent", m.Html);
    if (!m.Retweet.Text.isEmpty()) {
        const TVeyMicroBlogPostUserRec& rt = m.Retweet.User;
        // Builds the text to show. With name N, retweeted text T and note content C, both flags
        // off give "N:  T". Flag 3 alone gives C. Flag 2 alone gives C, the "Retweet Message" line
        // and then "N:  T". Both values go into one arg call, so a "%1" inside a message isn't
        // taken for a placeholder.
        QString shown = retweet_[3] ? note.Content
                                    : QStringLiteral("%1:  %2").arg(rt.DisplayName, m.Retweet.Text);
        if (retweet_[2])
            shown = QStringLiteral("%1\r\n\r\n# # Retweet Message # #\r\n\r\n%2")
                        .arg(note.Content, shown);
        Put(list, "DisplayMessageContent", shown);
        Put(list, "OriginalRetweetSenderId", rt.Id);
        Put(list, "OriginalRetweetSenderUserId", rt.UserId);
        Put(list, "OriginalRetweetSenderUsername", rt.UserName);
        Put(list, "OriginalRetweetSenderDisplayName", rt.DisplayName);
        Put(list, "OriginalRetweetSenderUserPictureURL", rt.PictureURL);
        Put(list, "RTSenderUserPictureUseDefault", rt.Picture.isEmpty());
        Put(list, "OriginalRetweetSenderUserPicture", BlobOf(rt.Picture));
        Put(list, "OriginalRetweetSourceName", m.Retweet.SourceName);
        Put(list, "OriginalRetweetSourceURL", m.Retweet.SourceLink);
        Put(list, "OriginalRetweetDateTime",
            IsNoDateTime(m.Retweet.PostTime) ? QVariant() : QVariant(m.Retweet.PostTime));
    } else {
        Put(list, "DisplayMessageContent", note.Content);
    }
    Put(list, "CVKDMBP_POST_ID", m.ServerId);
    Put(list, "CVKDMBP_CVKDMBA_ID", m.AccountId);
    // A message counts as the user's own when its sender has the id of the account.
    Put(list, "CVKDN_OWN_NOTE", m.User.Id == m.AccountId);
    Put(list, "CVKDMBP_SENDER_ID", m.User.Id);
    Put(list, "SenderUserId", m.User.UserId);
    Put(list, "SenderUsername", m.User.UserName);
    Put(list, "SenderDisplayName", m.User.DisplayName);
    // Notes that the picture column holds the default image. GetMessageNoteInfo relies on this
    // flag so as not to return the default as the sender's own picture.
    Put(list, "SenderUserPictureUseDefault", m.User.Picture.isEmpty());
    Put(list, "SenderUserPicture",
        BlobOf(m.User.Picture.isEmpty() ? defaultPicture : m.User.Picture));
    Put(list, "CVKDMBP_RECEIVER_ID", m.SecondUser.Id);
    Put(list, "ReceiverUserId", m.SecondUser.UserId);
    Put(list, "ReceiverUsername", m.SecondUser.UserName);
    Put(list, "ReceiverDisplayName", m.SecondUser.DisplayName);
    Put(list, "ReceiverUserPictureUseDefault", m.SecondUser.Picture.isEmpty());
    Put(list, "ReceiverUserPicture",
        BlobOf(m.SecondUser.Picture.isEmpty() ? defaultPicture : m.SecondUser.Picture));
    Put(list, "CVKDMBP_POST_TYPE", m.Category);
    Put(list, "CVKDMBP_REPLY_USER", m.ReplyToUserId);
    Put(list, "CVKDMBP_REPLY_POST", m.ReplyToStatusId);
    Put(list, "CVKDMBP_POST_TIME", IsNoDateTime(m.PostTime) ? QVariant() : QVariant(m.PostTime));
    Put(list, "CVKDMBP_FAVOURITE", m.Favourite ? QStringLiteral("Y") : QStringLiteral("N"));
    Put(list, "CVKDMBS_NAME", m.SourceName);
    Put(list, "CVKDMBS_URL", m.SourceLink);
    Put(list, "CVKDMBP_POST_STATUS", m.PostStatus);
    list.Post();
    // The bookmark is taken after Post, when the row has its place in the list. A known row keeps
    // the entry that GotoMessageRow has just confirmed.
    if (!known)
        RowsById(list).insert(m.PostId, list.GetBookmark());
}

// The prefix chooses the person: "Sender" reads SenderUsername, SenderUserId and
// SenderDisplayName, "Receiver" the matching three. The result is empty without a user name or
// without the hook, and the host is 0 when there is no account module.
QString TdmNotes::Homepage(TClientDataSet& row, const char* prefix) {
    const QString p = QString::fromLatin1(prefix);
    const QString userName = row.FieldValue(p + QStringLiteral("Username")).toString();
    if (userName.isEmpty() || !Hooks.UserHomepage)
        return {};
    const int32_t host =
        dmMicroBlogAccount() ? dmMicroBlogAccount()->GetHostId(Num(row, "CVKDMBP_CVKDMBA_ID")) : 0;
    return Hooks.UserHomepage(host, row.FieldValue(p + QStringLiteral("UserId")).toString(),
                              userName,
                              row.FieldValue(p + QStringLiteral("DisplayName")).toString());
}

// Writes the five calculated columns from the row's data columns. The shown name is the display
// name, or the user name when that is empty. The homepage hook may be called twice per row, so it
// should be quick.
void TdmNotes::CalcMessageRow(TClientDataSet& row) {
    const auto display = [&](const char* name, const char* user) {
        const QString shown = Txt(row, name);
        return shown.isEmpty() ? Txt(row, user) : shown;
    };
    Put(row, "SenderDisplay", display("SenderDisplayName", "SenderUsername"));
    Put(row, "ReceiverDisplay", display("ReceiverDisplayName", "ReceiverUsername"));
    Put(row, "SenderURL", Homepage(row, "Sender"));
    Put(row, "ReceiverURL", Homepage(row, "Receiver"));
    Put(row, "SourceURLString", Txt(row, "CVKDMBS_URL"));
}

// Rows and bookmark hash are cleared together for the five lists of the chosen side, as in a reset
// by LoadMessages.
void TdmNotes::EmptyMessageDataSets(bool archive) {
    for (const auto& list : archive ? archive_ : latest_) {
        list->EmptyDataSet();
        RowsById(*list).clear();
    }
}

void TdmNotes::GetMessageNoteInfo(bool archive, int32_t messageId, int kind, bool fromStore,
                                  TJovNoteInfoRec& note) {
    // Reads through a clone, so that the message focused in the list stays focused. If the message
    // isn't there, the record is left as passed.
    TClientDataSet row;
    row.CloneCursor(GetPostDataSet(archive, kind), true);
    if (!row.Locate(QStringLiteral("CVKDMBP_ID"), messageId))
        return;
    if (fromStore) {
        GetNoteInfo(Num(row, "CVKDMBP_CVKDN_ID"), true, note);
        return;
    }
    // The inverse of StoreMessageRow: a column added there has to be read back here if the record
    // should carry it.
    note.NoteId = Num(row, "CVKDMBP_CVKDN_ID");
    note.Content = Txt(row, "CVKDN_CONTENT");
    note.Priority = static_cast<uint8_t>(Num(row, "CVKDN_PRIORITY"));
    note.OwnNote = Val(row, "CVKDN_OWN_NOTE").toBool();
    TVeyMicroBlogPostRec m;
    m.PostId = messageId;
    m.ServerId = Txt(row, "CVKDMBP_POST_ID");
    m.NoteId = note.NoteId;
    m.AccountId = Num(row, "CVKDMBP_CVKDMBA_ID");
    m.ServiceProvider = dmMicroBlogAccount() ? dmMicroBlogAccount()->GetHostId(m.AccountId) : 0;
    m.User.Id = Num(row, "CVKDMBP_SENDER_ID");
    m.User.UserId = Txt(row, "SenderUserId");
    m.User.UserName = Txt(row, "SenderUsername");
    m.User.DisplayName = Txt(row, "SenderDisplayName");
    // The default image isn't returned as the user's own; the picture then stays empty.
    if (!Val(row, "SenderUserPictureUseDefault").toBool())
        m.User.Picture = Val(row, "SenderUserPicture").toByteArray();
    m.SecondUser.Id = Num(row, "CVKDMBP_RECEIVER_ID");
    m.SecondUser.UserId = Txt(row, "ReceiverUserId");
    m.SecondUser.UserName = Txt(row, "ReceiverUsername");
    m.SecondUser.DisplayName = Txt(row, "ReceiverDisplayName");
    m.Category = static_cast<uint8_t>(Num(row, "CVKDMBP_POST_TYPE"));
    // The reply fields are filled just when the row names a second user.
    if (!m.SecondUser.UserName.isEmpty()) {
        m.ReplyToUserId = m.SecondUser.UserId;
        m.ReplyToUserName = m.SecondUser.UserName;
        m.ReplyToStatusId = Txt(row, "CVKDMBP_REPLY_POST");
    }
    m.Html = Txt(row, "PostHTMLContent");
    // A message without HTML falls back to the plain note content.
    if (m.Html.isEmpty())
        m.Html = note.Content;
    m.Text = note.Content;
    const QVariant time = Val(row, "CVKDMBP_POST_TIME");
    // A null time turns back into NoDateTime, the reverse of how it was stored.
    m.PostTime = time.isNull() ? NoDateTime : time.toDouble();
    m.Favourite = Txt(row, "CVKDMBP_FAVOURITE") == QLatin1String("Y");
    m.SourceName = Txt(row, "CVKDMBS_NAME");
    m.SourceLink = Txt(row, "CVKDMBS_URL");
    m.PostStatus = static_cast<uint8_t>(Num(row, "CVKDMBP_POST_STATUS"));
    m.Retweet.ServerId = Txt(row, "OriginalRetweetPostID");
    m.Retweet.Text = Txt(row, "OriginalRetweetContent");
    m.Retweet.Html = Txt(row, "OriginalRetweetHTMLContent");
    // The retweeted text decides whether there is a retweet, the same test StoreMessageRow uses.
    m.HasRetweet = !m.Retweet.Text.isEmpty();
    m.Retweet.User.Id = Num(row, "OriginalRetweetSenderId");
    m.Retweet.User.UserId = Txt(row, "OriginalRetweetSenderUserId");
    m.Retweet.User.UserName = Txt(row, "OriginalRetweetSenderUsername");
    m.Retweet.User.DisplayName = Txt(row, "OriginalRetweetSenderDisplayName");
    m.Retweet.User.PictureURL = Txt(row, "OriginalRetweetSenderUserPictureURL");
    m.Retweet.User.Picture = Val(row, "OriginalRetweetSenderUserPicture").toByteArray();
    m.Retweet.SourceName = Txt(row, "OriginalRetweetSourceName");
    m.Retweet.SourceLink = Txt(row, "OriginalRetweetSourceURL");
    const QVariant rtTime = Val(row, "OriginalRetweetDateTime");
    m.Retweet.PostTime = rtTime.isNull() ? NoDateTime : rtTime.toDouble();
    note.Posts = {m};
    LoadNoteDetails(note);
}

bool TdmNotes::GetMicroBlogPost(int32_t messageId, TVeyMicroBlogPostRec& post) {
    ILannixNote* store = Store();
    return store && store->GetMessage(messageId, post);
}

void TdmNotes::RemoveMessageByServerId(bool archive, const QString& serverPostId,
                                       int32_t accountId) {
    // The server's id is matched together with the account, so a copy of the post that belongs to
    // another account stays.
    const QVariantList key{serverPostId, accountId};
    const QString fields = QStringLiteral("CVKDMBP_POST_ID;CVKDMBP_CVKDMBA_ID");
    for (int kind : kRemovalOrder) {
        TClientDataSet& list = GetPostDataSet(archive, kind);
        // Lives for one turn of the loop, so each list gets its controls back before the next one
        // is searched.
        const TKibControlsOff off(list);
        if (list.Locate(fields, key)) {
            list.Delete();
            break;
        }
    }
    // The timeline is treated apart from the loop, since a message may stand there as well as in
    // the list of its kind. The entry in the bookmark hash remains and is dropped by
    // GotoMessageRow when next looked up.
    TClientDataSet& timeline = GetPostDataSet(archive, 5);
    const TKibControlsOff off(timeline);
    if (timeline.Locate(fields, key))
        timeline.Delete();
}

void TdmNotes::RemoveMessageById(bool archive, int32_t messageId) {
    for (int kind : kRemovalOrder) {
        TClientDataSet& list = GetPostDataSet(archive, kind);
        const TKibControlsOff off(list);
        if (list.Locate(QStringLiteral("CVKDMBP_ID"), messageId)) {
            list.Delete();
            // The search ends with the first list that has the message.
            return;
        }
    }
}

int32_t TdmNotes::GetCurrentMessageNoteId() {
    return posts_.IsEmpty() ? 0 : Num(posts_, "CVKDMBP_CVKDN_ID");
}

QString TdmNotes::GetCurrentMessagePermalink() {
    if (posts_.IsEmpty() || Txt(posts_, "SenderUsername").isEmpty() || !Hooks.StatusPermalink)
        return {};
    // The host is that of the account last loaded by LoadMessages, whereas Homepage takes the
    // account from the row.
    const int32_t host =
        dmMicroBlogAccount() ? dmMicroBlogAccount()->GetHostId(currentAccount_) : 0;
    return Hooks.StatusPermalink(host, Txt(posts_, "SenderUserId"), Txt(posts_, "SenderUsername"),
                                 Txt(posts_, "SenderDisplayName"), Txt(posts_, "CVKDMBP_POST_ID"));
}

QString TdmNotes::GetCurrentSenderHomepage() {
    return posts_.IsEmpty() ? QString() : Homepage(posts_, "Sender");
}

QString TdmNotes::GetCurrentReceiverHomepage() {
    return posts_.IsEmpty() ? QString() : Homepage(posts_, "Receiver");
}

// Counters

bool TdmNotes::LocateStat(int32_t id, int rowKind) {
    // Moves the cursor of stats_ to the row. The code that follows reads or edits the current row,
    // so the lock must be held from here until it is done.
    return stats_.Locate(QStringLiteral("AccountId;AccountType"), QVariantList{id, rowKind});
}

void TdmNotes::AppendStat(int32_t id, int rowKind) {
    // Leaves the new row unposted, just as Edit leaves an existing one, so that callers can write
    // on and end both cases with a single Post.
    stats_.Append();
    Put(stats_, "AccountId", id);
    Put(stats_, "AccountType", rowKind);
    for (const char* column : kCountColumns)
        Put(stats_, column, 0);
}

void TdmNotes::AddToStat(int32_t id, int rowKind, const int32_t (&deltas)[5]) {
    if (LocateStat(id, rowKind))
        stats_.Edit();
    else
        AppendStat(id, rowKind);
    // A new row starts from the zeros of AppendStat, so adding works for both cases: 7 and a delta
    // of 1 give 8, and a row just made gives 1.
    for (int i = 0; i < 5; ++i)
        Put(stats_, kCountColumns[i], Num(stats_, kCountColumns[i]) + deltas[i]);
    stats_.Post();
}

// Reads the current row, so LocateStat or AddToStat must have placed the cursor first. Fifth is
// the sum of the four other counts, not the timeline column: 3, 2, 1 and 4 give 10.
TJovPostCountsRec TdmNotes::StatRecord(int32_t id) {
    TJovPostCountsRec r;
    r.Id = id;
    r.AllFriends = Num(stats_, kCountColumns[0]);
    r.Replies = Num(stats_, kCountColumns[1]);
    r.DirectMessages = Num(stats_, kCountColumns[2]);
    r.MyMessages = Num(stats_, kCountColumns[3]);
    r.Fifth = r.AllFriends + r.Replies + r.DirectMessages + r.MyMessages;
    return r;
}

void TdmNotes::IncrementPostCounts(const TJovNoteInfoRec& note) {
    if (note.Posts.isEmpty())
        return;
    const TVeyMicroBlogPostRec& m = note.Posts.first();
    const int kind = KindOfPostType(m.Category);
    // Thrown before anything is counted, so an unknown category doesn't leave the rows partly
    // updated.
    if (kind == 0)
        throw Exception(QStringLiteral("Unhandled post type(%1)").arg(m.Category));
    int32_t deltas[5] = {0, 0, 0, 0, 0};
    // Category 7, for example, is kind 2 and gives the deltas 0, 1, 0, 0, 0.
    deltas[kind - 1] = 1;
    // One lock spans the rows of account, sender and receiver, so other counter calls don't see
    // the message counted for some of them.
    const std::lock_guard lock(statLock_);
    AddToStat(m.AccountId, 0, deltas);
    AddToStat(m.User.Id, 1, deltas);
    if (m.SecondUser.Id != 0)
        AddToStat(m.SecondUser.Id, 1, deltas);
}

void TdmNotes::AddPostCounts(const TJovPostCountsRec& r) {
    const int32_t deltas[5] = {r.AllFriends, r.Replies, r.DirectMessages, r.MyMessages, r.Fifth};
    const std::lock_guard lock(statLock_);
    AddToStat(r.Id, r.RowKind, deltas);
    if (r.RowKind == 0 && OnPostCountsChanged) {
        // The record is taken before the next AddToStat, which would move the cursor to the row of
        // kind 2.
        TJovPostCountsRec fired = StatRecord(r.Id);
        fired.RowKind = 0;
        OnPostCountsChanged(fired);
    }
    // The deltas are repeated in the row LoadMessages reads as its total: account kind 0 also goes
    // to 2, user kind 1 to 3.
    if (r.RowKind == 0)
        AddToStat(r.Id, 2, deltas);
    else if (r.RowKind == 1)
        AddToStat(r.Id, 3, deltas);
}

void TdmNotes::SetPostCount(int32_t accountId, int kind, int32_t value) {
    TJovPostCountsRec fired;
    {
        // The lock covers just the table work. The event is fired after the block from a copied
        // record, so its handler runs without statLock_ held by this method.
        const std::lock_guard lock(statLock_);
        if (LocateStat(accountId, 0)) {
            stats_.Edit();
            if (kind >= 1 && kind <= 4) {
                Put(stats_, kCountColumns[kind - 1], value);
            } else if (kind == 5 && value > 0) {
                Put(stats_, kCountColumns[4], value);
            } else if (kind == 5) {
                for (const char* column : kCountColumns)
                    Put(stats_, column, 0);
            }
            stats_.Post();
            fired = StatRecord(accountId);
        }
    }
    if (OnPostCountsChanged)
        OnPostCountsChanged(fired);
}

void TdmNotes::ResetPostCounts(int32_t accountId) {
    const std::lock_guard lock(statLock_);
    // Clears the account's row of kind 0 and leaves its totals of kinds 2 and 4 as they are. No
    // row is made for an account without one, and no event is fired.
    if (!LocateStat(accountId, 0))
        return;
    stats_.Edit();
    for (const char* column : kCountColumns)
        Put(stats_, column, 0);
    stats_.Post();
}

int32_t TdmNotes::GetPostCount(int32_t id, int rowKind, int kind) {
    // Checked first because kind - 1 is an index into the five columns. Here an unknown kind gives
    // 0, unlike KindIndex, which falls back to the first list.
    if (kind < 1 || kind > 5)
        return 0;
    const std::lock_guard lock(statLock_);
    return LocateStat(id, rowKind) ? Num(stats_, kCountColumns[kind - 1]) : 0;
}

void TdmNotes::LoadPostStatistics(int32_t id, int rowKind, bool refresh) {
    const std::lock_guard lock(statLock_);
    // An existing row is kept unless a refresh is asked for, which saves the store call. With a
    // refresh the store's totals replace the counts and aren't added to them.
    if (LocateStat(id, rowKind)) {
        if (!refresh)
            return;
        stats_.Edit();
    } else {
        AppendStat(id, rowKind);
    }
    TJovPostStatisticsRec totals;
    TJovExecResultRec result;
    if (ILannixNote* store = Store())
        store->GetPostStatistics(id, static_cast<uint8_t>(rowKind), totals, result);
    Put(stats_, "AccountId", id);
    Put(stats_, "AccountType", rowKind);
    Put(stats_, kCountColumns[0], totals.AllFriends);
    Put(stats_, kCountColumns[1], totals.Replies);
    Put(stats_, kCountColumns[2], totals.DirectMessages);
    Put(stats_, kCountColumns[3], totals.MyMessages);
    // The timeline column takes the store's own figure and isn't summed from the other four.
    Put(stats_, kCountColumns[4], totals.Timeline);
    stats_.Post();
}

/*
 * Checks the note and account layers, reached through notes_ and accounts_, over the store that
 * NotesStore sets up. Rows go in through Status, SaveFriend, InsertNote or direct SQL, and are
 * read back through the interfaces or counted straight in the tables, so a delete is checked where
 * the rows lived and not just by what the layer reports. Accounts 60 and 61 share one store, and
 * several tests fill both to show that a call for one leaves out the other's rows. The worker test
 * opens a second root with a copied login token and reads the same data on another thread.
 */
#include "NotesStore.h"

#include <thread>

namespace {

class LannixNotes : public NotesStore {
protected:
    // 45 statuses of account 60, one a minute, and 5 of account 61.
    void FillTwoAccounts() {
        for (int i = 0; i < 45; ++i)
            Status(60, QStringLiteral("s%1").arg(i), i);
        // Minutes 100 to 104 lie after everything of account 60, so a page that mixed the accounts
        // would open with t4 instead of s44.
        for (int i = 0; i < 5; ++i)
            Status(61, QStringLiteral("t%1").arg(i), 100 + i);
    }

    // Reads one page of at most 20 messages and returns the server ids in the order received, so a
    // test can compare order, size and content at once. A failed load is reported with its message
    // but does not stop the test: EXPECT works in a function that returns a value, ASSERT does
    // not.
    QStringList Page(int32_t account, int offset, uint8_t kind = 5, bool archive = true) {
        TJovNoteInfoArray notes;
        TJovExecResultRec result;
        notes_->LoadMessages(archive, account, 0, offset, 20, 0, notes, kind, result);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        QStringList ids;
        // A message comes wrapped in a note of its own, so the ids line up one to one with the
        // notes.
        for (const TJovNoteInfoRec& n : notes) {
            EXPECT_EQ(n.Posts.size(), 1);
            ids << n.Posts.first().ServerId;
        }
        return ids;
    }
};

// The layer answers in three ways: a result record (byte 0 success), a
// Boolean, or an id above 0.
TEST_F(LannixNotes, EachKindOfAnswerSaysSuccessAndFailureItsOwnWay) {
    TVeyMicroBlogPostUserRec known;
    known.UserId = QStringLiteral("f1");
    known.UserName = QStringLiteral("Fred");
    struct Case {
        const char* name;
        std::function<bool()> succeeds;
        std::function<bool()> fails;
    };
    // Each pair runs in order, and the second call may lean on the first: "work" is refused
    // because "Work" was added a moment before.
    const Case cases[] = {
        {"result record",
         [&] {
             TJovExecResultRec r;
             accounts_->PurgeStatuses(60, r);
             return r.Result == 0;
         },
         [&] {
             TJovExecResultRec r;
             TJovNoteInfoRec note;
             note.NoteId = 999;
             notes_->LoadNoteDetails(note, r);
             // True here means the failure was badly reported. A nonzero result with an empty
             // message counts as wrong too, so the layer has to set both.
             return r.Result == 0 || r.Error.ErrorMessage.isEmpty();
         }},
        {"boolean", [&] { return accounts_->SetFollowerCount(60, 7); },
         [&] { return accounts_->SetFollowerCount(99, 7); }},
        {"id above 0", [&] { return accounts_->SaveFriend(60, known, 1) > 0; },
         [&] {
             TVeyMicroBlogPostUserRec nobody;
             return accounts_->SaveFriend(60, nobody, 1) > 0;
         }},
        {"boolean of a tag", [&] { return notes_->AddTag(QStringLiteral("Work")); },
         [&] { return notes_->AddTag(QStringLiteral("work")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.succeeds());
        EXPECT_FALSE(c.fails());
    }
}

TEST_F(LannixNotes, PagesOfTwentyComeNewestFirstAndStayWithTheirAccount) {
    FillTwoAccounts();
    const QStringList first = Page(60, 0);
    // Has to be an ASSERT, because first() and last() need a list that is not empty.
    ASSERT_EQ(first.size(), 20);
    EXPECT_EQ(first.first(), QStringLiteral("s44"));
    EXPECT_EQ(first.last(), QStringLiteral("s25"));
    // Offsets count messages, not pages: 45 rows split into s44 to s25 at 0, s24 to s5 at 20 and
    // s4 to s0 at 40.
    const QStringList second = Page(60, 20);
    ASSERT_EQ(second.size(), 20);
    EXPECT_EQ(second.first(), QStringLiteral("s24"));
    const QStringList third = Page(60, 40);
    EXPECT_EQ(third, (QStringList{"s4", "s3", "s2", "s1", "s0"}));
    EXPECT_EQ(Page(61, 0).size(), 5);
    // Every status is of the friends' kind: no replies, all of them friends'.
    EXPECT_TRUE(Page(60, 0, 2).isEmpty());
    // Skipping 40 of the 45 leaves 5, so kind 1 sees as many rows here as kind 5.
    EXPECT_EQ(Page(60, 40, 1).size(), 5);
    // Nothing has been numbered into batches, so the latest are every one.
    EXPECT_EQ(Page(60, 0, 5, false), first);
}

TEST_F(LannixNotes, AMessageComesWithItsSenderPictureAndReceiver) {
    const int32_t id =
        Status(60, QStringLiteral("r1"), 5, 3, QStringLiteral("a1"), QStringLiteral("b2"));
    TVeyMicroBlogPostRec post;
    ASSERT_TRUE(notes_->GetMessage(id, post));
    EXPECT_EQ(post.ServerId, QStringLiteral("r1"));
    EXPECT_EQ(post.Category, 3);
    EXPECT_EQ(post.User.UserId, QStringLiteral("a1"));
    EXPECT_EQ(post.User.Picture, QByteArray("png of a1"));
    EXPECT_EQ(post.SecondUser.UserName, QStringLiteral("name-b2"));
    EXPECT_GT(post.SecondUser.Id, 0);
    EXPECT_EQ(post.ServiceProvider, 3);
    EXPECT_FALSE(notes_->GetMessage(id + 1000, post));
}

TEST_F(LannixNotes, StatisticsCountByKindForTheAccountAndForAUser) {
    // The categories 6, 3, 4 and 2 land in AllFriends, Replies, DirectMessages and MyMessages, one
    // each, and Timeline is their sum, 4.
    Status(60, QStringLiteral("f"), 1, 6);
    Status(60, QStringLiteral("r"), 2, 3, QStringLiteral("a1"), QStringLiteral("b2"));
    Status(60, QStringLiteral("d"), 3, 4, QStringLiteral("b2"));
    Status(60, QStringLiteral("m"), 4, 2, QStringLiteral("me60"));
    // Same category as the first status but under account 61, so AllFriends would read 2 if the
    // accounts were mixed.
    Status(61, QStringLiteral("x"), 5, 6);
    TJovPostStatisticsRec totals;
    TJovExecResultRec result;
    notes_->GetPostStatistics(60, 4, totals, result);
    EXPECT_EQ(result.Result, 0);
    EXPECT_EQ(totals.AllFriends, 1);
    EXPECT_EQ(totals.Replies, 1);
    EXPECT_EQ(totals.DirectMessages, 1);
    EXPECT_EQ(totals.MyMessages, 1);
    EXPECT_EQ(totals.Timeline, 4);
    // With 5 as the second argument, the first is a user's id instead of an account's. User b2
    // received r and sent d, so both count, and Timeline falls from 4 to 2, which also shows that
    // the reused record is written afresh.
    notes_->GetPostStatistics(KnownUser(QStringLiteral("b2")), 5, totals, result);
    EXPECT_EQ(totals.Replies, 1);
    EXPECT_EQ(totals.DirectMessages, 1);
    EXPECT_EQ(totals.Timeline, 2);
}

TEST_F(LannixNotes, FriendsComeInPagesByNameAndAreFoundByPartOfTheirName) {
    for (int i = 0; i < 25; ++i) {
        TVeyMicroBlogPostUserRec f;
        f.UserId = QStringLiteral("id%1").arg(i);
        // Two digits with a leading zero make the order of the text that of the numbers: user02
        // comes before user10.
        f.UserName = QStringLiteral("user%1").arg(i, 2, 10, QLatin1Char('0'));
        f.DisplayName = i == 7 ? QStringLiteral("Lucky Seven") : QString();
        // Numbers 0, 5, 10, 15 and 20 go to group 2, the other 20 to group 1.
        ASSERT_GT(accounts_->SaveFriend(60, f, i % 5 == 0 ? 2 : 1), 0);
    }
    TVeyMicroBlogFriendInfoArray friends;
    TJovExecResultRec result;
    // A count of 0 still brings rows: the 20 friends of group 1. user00 is in group 2, so the
    // first name is user01.
    accounts_->LoadFriends(60, 1, 0, 0, friends, result);
    ASSERT_EQ(friends.size(), 20);
    EXPECT_EQ(friends.first().UserName, QStringLiteral("user01"));
    // Skipping 20 of 20 leaves nothing, and the call has to empty the array that still holds the
    // previous page.
    accounts_->LoadFriends(60, 1, 20, 20, friends, result);
    EXPECT_EQ(friends.size(), 0);
    accounts_->LoadFriends(60, 2, 0, 20, friends, result);
    EXPECT_EQ(friends.size(), 5);
    EXPECT_EQ(accounts_->GetUserGroupCount(60, 1), 20);
    // Just the display name of id7 holds this word, and with a capital L, so the search has to
    // cover display names and ignore letter case.
    accounts_->SearchFriends(60, QStringLiteral("lucky"), false, friends, result);
    ASSERT_EQ(friends.size(), 1);
    EXPECT_EQ(friends.first().UserId, QStringLiteral("id7"));
    // The store's own columns come along: when it met them, whether protected.
    EXPECT_GT(friends.first().DateTimeCreated, 40000.0);
    EXPECT_FALSE(friends.first().ProtectUpdate);
    // The text fits all 25 friends of account 60, yet account 61 must find none.
    accounts_->SearchFriends(61, QStringLiteral("user"), false, friends, result);
    EXPECT_TRUE(friends.isEmpty());
    EXPECT_TRUE(accounts_->DeleteFriend(60, QStringLiteral("id7")));
    EXPECT_FALSE(accounts_->DeleteFriend(60, QStringLiteral("id7")));
}

TEST_F(LannixNotes, APurgeTakesTheAccountsMessagesAndNotesAndSparesTheOther) {
    FillTwoAccounts();
    TJovExecResultRec result;
    accounts_->PurgeStatuses(60, result);
    EXPECT_EQ(result.Result, 0);
    EXPECT_TRUE(Page(60, 0).isEmpty());
    EXPECT_EQ(Page(61, 0).size(), 5);
    // Each status brought a note row with it, 50 in all, so 5 left means the purge took the notes
    // along with their messages.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_NOTE")), 5);
}

TEST_F(LannixNotes, AWorkerWithItsOwnRootReadsWhatTheProgramStored) {
    FillTwoAccounts();
    IPtr<ILannix> signer = MakeInterfaced<TLannix>();
    TJovDBAuthenticateToken token;
    ASSERT_EQ(signer->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                            kLannixLoginKindOrdinary, token),
              kLannixLoginOk);
    // Tells the outcomes apart: -1 means the worker could not attach, -2 that the load failed, and
    // 0 or more is the number of rows read.
    int read = -1;
    std::thread worker([&] {
        // The worker builds its own root and attaches with a copy of the token, instead of using
        // notes_ of the main thread.
        IPtr<ILannix> own = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken copy = token;
        if (own->AttachToken(copy) != 0)
            return;
        IPtr<ILannixNote> notes;
        own->GetNote(notes.put());
        TJovNoteInfoArray page;
        TJovExecResultRec result;
        notes->LoadMessages(true, 61, 0, 0, 20, 0, page, 5, result);
        read = result.Result == 0 ? static_cast<int>(page.size()) : -2;
    });
    // read is a plain int, so it may be looked at only after the join. A thread that is still
    // joinable when it is destroyed would end the program.
    worker.join();
    EXPECT_EQ(read, 5);
}

TEST_F(LannixNotes, TagsAreKeptOnceInAnyLetterCaseAndGoWithTheirFilings) {
    ASSERT_TRUE(notes_->AddTag(QStringLiteral("Travel")));
    EXPECT_FALSE(notes_->AddTag(QStringLiteral("TRAVEL")));
    TJovNoteInfoRec note;
    note.Content = QStringLiteral("Pack the bags");
    TJovExecResultRec result;
    const int32_t noteId = notes_->InsertNote(note, result);
    ASSERT_GT(noteId, 0);
    TJovNoteInfoRec tagged;
    // TagNote hands the note back in tagged, with content and tags, and the reload further down
    // finds its row through that record.
    notes_->TagNote(noteId, QStringLiteral("Travel"), tagged, 0, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    ASSERT_EQ(tagged.Tags.size(), 1);
    EXPECT_EQ(tagged.Content, QStringLiteral("Pack the bags"));
    TVeyTagInfoArray tags;
    notes_->GetTags(tags, result);
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags.first().Type, 15);
    EXPECT_TRUE(notes_->DeleteTag(QStringLiteral("Travel")));
    EXPECT_FALSE(notes_->DeleteTag(QStringLiteral("Travel")));
    // tagged held one tag until now, so an empty list shows both that the reload replaces it and
    // that deleting a tag takes it off the notes.
    notes_->LoadNoteDetails(tagged, result);
    EXPECT_TRUE(tagged.Tags.isEmpty());
}

}  // namespace

namespace {

// A note is stored whole by its insert and its update: priority, tags and
// photos (twice the same photo links once, a link of another kind none);
// an update replaces them; the delete takes its tags, photo links and
// messages, and a second delete finds nothing.
TEST_F(LannixNotes, ANoteIsStoredWithItsPriorityTagsAndPhotosAndDeletedWithThem) {
    // Type 3 marks a photo link; a link of type 4, as used below, must not be stored as one.
    const auto photo = [](int32_t id, uint8_t type = 3) {
        TKibResourceInfoRec link;
        link.RefereeId = id;
        link.RefereeType = type;
        return link;
    };
    TJovNoteInfoRec note;
    note.Content = QStringLiteral("Tea & <b>cake</b>");
    note.Priority = 1;
    note.OwnNote = true;
    note.Tags = {{QStringLiteral("Trip"), 15}, {QStringLiteral("Food"), 15}};
    // Four links go in and two are stored: the second 7 is a duplicate and 5 has type 4, which
    // leaves 7 and 9.
    note.Pictures = {photo(7), photo(9), photo(7), photo(5, 4)};
    TJovExecResultRec result;
    // The new id goes back into note, because the reads, the update and the delete below find
    // their row through it.
    note.NoteId = notes_->InsertNote(note, result);
    ASSERT_GT(note.NoteId, 0) << result.Error.ErrorMessage.toStdString();

    // Reads the note by its current id. When nothing was found, value(0) gives a default record
    // rather than an invalid access.
    const auto read = [&] {
        TJovNoteInfoArray found;
        EXPECT_TRUE(notes_->GetNote(note.NoteId, found));
        return found.value(0);
    };
    const auto photos = [](const TJovNoteInfoRec& n) {
        QList<int32_t> ids;
        for (const TKibResourceInfoRec& p : n.Pictures) {
            EXPECT_EQ(p.RefereeType, 3);
            EXPECT_GT(p.Id, 0);
            ids.append(p.RefereeId);
        }
        return ids;
    };
    TJovNoteInfoRec stored = read();
    EXPECT_EQ(stored.Content, note.Content);
    EXPECT_EQ(stored.Priority, 1);
    ASSERT_EQ(stored.Tags.size(), 2);
    // Entered as Trip, Food and read back with Food first, so the order of entry is not kept.
    EXPECT_EQ(stored.Tags[0].Name, QLatin1String("Food"));
    EXPECT_EQ(photos(stored), (QList<int32_t>{7, 9}));

    // The update passes fewer tags and photos than are stored, which shows that it replaces the
    // sets instead of adding to them: Food and photo 7 have to go.
    note.Priority = 0;
    note.Tags = {{QStringLiteral("Trip"), 15}};
    note.Pictures = {photo(9)};
    notes_->UpdateNote(note, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    stored = read();
    EXPECT_EQ(stored.Priority, 0);
    ASSERT_EQ(stored.Tags.size(), 1);
    EXPECT_EQ(stored.Tags[0].Name, QLatin1String("Trip"));
    EXPECT_EQ(photos(stored), QList<int32_t>{9});

    // A message kept with the note goes with it.
    Execute(QStringLiteral("update JEB_VKD_MICRO_BLOG_POST set CVKDMBP_CVKDN_ID = %1 where "
                           "CVKDMBP_ID = %2")
                .arg(note.NoteId)
                .arg(Status(60, QStringLiteral("kept"), 1)));
    EXPECT_TRUE(notes_->DeleteNote(note.NoteId));
    const QString id = QString::number(note.NoteId);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_NOTE where CVKDN_ID = ") + id), 0);
    // The side tables are counted directly, since rows left over from a deleted note would not
    // show when the note itself is looked up.
    EXPECT_EQ(
        Count(QStringLiteral("select count(*) from JEB_VKD_NOTE_TAG where CVKDNT_CVKDN_ID = ") +
              id),
        0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_REFERENCE_LINKS where "
                                   "CVKDRL_REFERER_TYPE = 2 and CVKDRL_REFERER_ID = ") +
                    id),
              0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_POST where "
                                   "CVKDMBP_POST_ID = 'kept'")),
              0);
    EXPECT_FALSE(notes_->DeleteNote(note.NoteId));
}

}  // namespace

#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibDataNotes.h"
#include "NotesStore.h"

#include <QCoreApplication>

namespace {

// The notes module over the store, with the account module knowing the
// accounts and a service whose retweet rules each case sets.
class NotesData : public NotesStore {
protected:
    void SetUp() override {
        NotesStore::SetUp();
        if (HasFatalFailure())
            return;
        SetdmMicroBlogList(std::make_unique<TdmMicroBlogList>());
        SetdmMicroBlogAccount(std::make_unique<TdmMicroBlogAccount>());
        Service(0);
        SetdmNotes(std::make_unique<TdmNotes>());
    }
    void TearDown() override {
        SetdmNotes(nullptr);
        SetdmMicroBlogAccount(nullptr);
        SetdmMicroBlogList(nullptr);
        NotesStore::TearDown();
    }

    // Service 3 with the retweet set given (bit 1 comment on retweet, bit 5
    // sender in the original).
    static void Service(uint8_t retweetFlags) {
        TVeyMicroBlogServerInfoRec s;
        s.ProviderId = 3;
        s.Name = QStringLiteral("Loopfeed");
        s.AdditionalInfo.RetweetRule.Flags = retweetFlags;
        dmMicroBlogAccount()->SetServiceProviders({s});
        ASSERT_TRUE(dmMicroBlogAccount()->Reload());
    }

    int32_t Retweet(const QString& serverId) {
        TJovNoteInfoRec note;
        note.Content = QStringLiteral("My comment");
        TVeyMicroBlogPostRec post;
        post.ServerId = serverId;
        post.AccountId = 60;
        post.Category = 6;
        post.User.UserId = QStringLiteral("a1");
        post.HasRetweet = true;
        post.Retweet.Text = QStringLiteral("Original words");
        post.Retweet.User.UserId = QStringLiteral("o1");
        post.Retweet.User.DisplayName = QStringLiteral("Olga");
        note.Posts.append(post);
        TJovNoteInsertResultRec inserted;
        TJovExecResultRec result;
        notes_->InsertMicroBlogNote(note, false, inserted, result);
        return inserted.PostId;
    }

    static QString Shown(TClientDataSet& list) {
        return list.FieldValue(QStringLiteral("DisplayMessageContent")).toString();
    }
};

TEST_F(NotesData, ARepostShowsItsTextByTheServicesRules) {
    struct Case {
        const char* name;
        uint8_t flags;
        const char* shown;
    };
    const Case cases[] = {
        {"neither", 0, "Olga:  Original words"},
        {"sender in the original", 1u << 5, "My comment"},
        {"comment on retweet", 1u << 1,
         "My comment\r\n\r\n# # Retweet Message # #\r\n\r\nOlga:  Original words"},
        {"both", (1u << 1) | (1u << 5),
         "My comment\r\n\r\n# # Retweet Message # #\r\n\r\nMy comment"},
    };
    Retweet(QStringLiteral("rt1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Service(c.flags);
        int rows = 0, total = 0;
        dmNotes()->LoadMessages(true, 60, 1, true, rows, total);
        ASSERT_EQ(rows, 1);
        EXPECT_EQ(Shown(dmNotes()->GetPostDataSet(true, 1)), QString::fromLatin1(c.shown));
    }
}

TEST_F(NotesData, AResetLoadFocusesTheNewestAndMoreKeepsTheFocus) {
    for (int i = 0; i < 30; ++i)
        Status(60, QStringLiteral("s%1").arg(i), i);
    int rows = 0, total = 0;
    TClientDataSet& list = dmNotes()->GetPostDataSet(true, 1);
    dmNotes()->LoadMessages(true, 60, 1, true, rows, total);
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(list.FieldValue(QStringLiteral("CVKDMBP_POST_ID")).toString(), QStringLiteral("s29"));
    list.Next();
    list.Next();
    dmNotes()->LoadMessages(true, 60, 1, false, rows, total);
    EXPECT_EQ(rows, 30);
    EXPECT_EQ(list.FieldValue(QStringLiteral("CVKDMBP_POST_ID")).toString(), QStringLiteral("s27"));
    dmNotes()->LoadMessages(true, 60, 1, true, rows, total);
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(list.FieldValue(QStringLiteral("CVKDMBP_POST_ID")).toString(), QStringLiteral("s29"));
}

// Rows taken out (by the module or by a view) may come back with a later
// page; a row still held is updated in place.
TEST_F(NotesData, APageAfterRemovalsHoldsEachMessageOnce) {
    QHash<QString, int32_t> ids;
    for (int i = 0; i < 30; ++i)
        ids.insert(QStringLiteral("s%1").arg(i), Status(60, QStringLiteral("s%1").arg(i), i));
    int rows = 0, total = 0;
    TClientDataSet& list = dmNotes()->GetPostDataSet(true, 1);
    dmNotes()->LoadMessages(true, 60, 1, true, rows, total);
    ASSERT_EQ(rows, 20);
    dmNotes()->RemoveMessageById(true, ids.value(QStringLiteral("s25")));
    dmNotes()->RemoveMessageById(true, ids.value(QStringLiteral("s10")));
    ASSERT_TRUE(list.Locate(QStringLiteral("CVKDMBP_ID"), ids.value(QStringLiteral("s11"))));
    list.Delete();
    ASSERT_EQ(list.RecordCount(), 17);
    // From offset 17: s12, still held, then s11 and s10 again and the rest.
    dmNotes()->LoadMessages(true, 60, 1, false, rows, total);
    EXPECT_EQ(rows, 29);
    QHash<QString, int> seen;
    for (list.First(); !list.Eof(); list.Next())
        ++seen[list.FieldValue(QStringLiteral("CVKDMBP_POST_ID")).toString()];
    EXPECT_EQ(seen.size(), 29);
    EXPECT_FALSE(seen.contains(QStringLiteral("s25")));
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

TEST_F(NotesData, TotalsComeFromTheUsersArchiveRowOrTheAccountsLatestRow) {
    Status(60, QStringLiteral("s1"), 1);
    Status(60, QStringLiteral("s2"), 2);
    Status(60, QStringLiteral("s3"), 3, 6, QStringLiteral("b2"));
    const int32_t user = KnownUser(QStringLiteral("b2"));
    dmNotes()->LoadPostStatistics(user, 5, false);
    dmNotes()->LoadPostStatistics(60, 2, false);
    int rows = 0, total = 0;
    dmNotes()->LoadMessages(true, 60, 1, true, rows, total, 0, 20, user);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(total, 1);
    dmNotes()->LoadMessages(false, 60, 1, true, rows, total);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(total, 3);
    // A second load without refresh keeps the counted row.
    Status(60, QStringLiteral("s4"), 4);
    dmNotes()->LoadPostStatistics(60, 2, false);
    EXPECT_EQ(dmNotes()->GetPostCount(60, 2, 1), 3);
    dmNotes()->LoadPostStatistics(60, 2, true);
    EXPECT_EQ(dmNotes()->GetPostCount(60, 2, 1), 4);
}

TEST_F(NotesData, RemovalByServerIdAlsoLeavesTheTimelineButByIdNever) {
    const int32_t reply = Status(60, QStringLiteral("r1"), 1, 3);
    int rows = 0, total = 0;
    for (int kind : {2, 5})
        dmNotes()->LoadMessages(true, 60, kind, true, rows, total);
    TClientDataSet& replies = dmNotes()->GetPostDataSet(true, 2);
    TClientDataSet& timeline = dmNotes()->GetPostDataSet(true, 5);
    ASSERT_EQ(replies.RecordCount(), 1);
    ASSERT_EQ(timeline.RecordCount(), 1);
    dmNotes()->RemoveMessageById(true, reply);
    EXPECT_EQ(replies.RecordCount(), 0);
    EXPECT_EQ(timeline.RecordCount(), 1);
    dmNotes()->LoadMessages(true, 60, 2, true, rows, total);
    dmNotes()->RemoveMessageByServerId(true, QStringLiteral("r1"), 61);
    EXPECT_EQ(replies.RecordCount(), 1);
    dmNotes()->RemoveMessageByServerId(true, QStringLiteral("r1"), 60);
    EXPECT_EQ(replies.RecordCount(), 0);
    EXPECT_EQ(timeline.RecordCount(), 0);
}

TEST_F(NotesData, CountsGoToTheColumnOfTheirPostTypeAndAnUnknownTypeRaises) {
    struct Case {
        uint8_t postType;
        int kind;
    };
    const Case cases[] = {{2, 4}, {3, 2}, {7, 2}, {9, 2}, {10, 2}, {4, 3}, {6, 1}, {8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.postType);
        SetdmNotes(std::make_unique<TdmNotes>());
        TJovNoteInfoRec note;
        TVeyMicroBlogPostRec post;
        post.AccountId = 60;
        post.Category = c.postType;
        post.User.Id = 500;
        note.Posts.append(post);
        dmNotes()->IncrementPostCounts(note);
        EXPECT_EQ(dmNotes()->GetPostCount(60, 0, c.kind), 1);
        EXPECT_EQ(dmNotes()->GetPostCount(500, 1, c.kind), 1);
        // No receiver: nothing is counted for user 0.
        EXPECT_EQ(dmNotes()->GetPostCount(0, 1, c.kind), 0);
    }
    TJovNoteInfoRec odd;
    odd.Posts.append(TVeyMicroBlogPostRec{});
    odd.Posts.first().Category = 5;
    try {
        dmNotes()->IncrementPostCounts(odd);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unhandled post type(5)"));
    }
}

TEST_F(NotesData, CountChangesReachTheEventAndAMissingRowGivesZeros) {
    QList<TJovPostCountsRec> fired;
    dmNotes()->OnPostCountsChanged = [&](const TJovPostCountsRec& r) { fired.append(r); };
    dmNotes()->SetPostCount(60, 2, 9);
    ASSERT_EQ(fired.size(), 1);
    EXPECT_EQ(fired[0].Id, 0);
    EXPECT_EQ(fired[0].Replies, 0);
    EXPECT_EQ(fired[0].Fifth, 0);
    dmNotes()->AddPostCounts({60, 0, 1, 2, 3, 4, 5});
    ASSERT_EQ(fired.size(), 2);
    EXPECT_EQ(fired[1].Fifth, 10);
    EXPECT_EQ(dmNotes()->GetPostCount(60, 2, 5), 5);  // the latest row follows
    dmNotes()->SetPostCount(60, 2, 9);
    ASSERT_EQ(fired.size(), 3);
    EXPECT_EQ(fired[2].Id, 60);
    EXPECT_EQ(fired[2].Replies, 9);
    EXPECT_EQ(fired[2].Fifth, 1 + 9 + 3 + 4);
    dmNotes()->SetPostCount(60, 5, 0);
    EXPECT_EQ(dmNotes()->GetPostCount(60, 0, 1), 0);
    EXPECT_EQ(dmNotes()->GetPostCount(60, 0, 6), 0);
}

TEST_F(NotesData, NotesLoadByStateAndAMessageBecomesTheNoteRecordAgain) {
    TJovNoteInfoRec own;
    own.Content = QStringLiteral("A plain note");
    TJovExecResultRec result;
    ASSERT_GT(notes_->InsertNote(own, result), 0);
    const int32_t post =
        Status(60, QStringLiteral("p1"), 1, 3, QStringLiteral("a1"), QStringLiteral("b2"));
    dmNotes()->LoadNotes(1);
    EXPECT_EQ(dmNotes()->cdsNotes().RecordCount(), 2);
    dmNotes()->LoadNotes(4);
    EXPECT_EQ(dmNotes()->cdsNotes().RecordCount(), 1);
    dmNotes()->LoadNotes(3);
    ASSERT_EQ(dmNotes()->cdsNotes().RecordCount(), 1);
    EXPECT_EQ(dmNotes()->cdsNotes().FieldValue(QStringLiteral("CVKDN_CONTENT")).toString(),
              QStringLiteral("A plain note"));
    int rows = 0, total = 0;
    dmNotes()->LoadMessages(true, 60, 2, true, rows, total);
    TJovNoteInfoRec note;
    dmNotes()->GetMessageNoteInfo(true, post, 2, false, note);
    ASSERT_EQ(note.Posts.size(), 1);
    EXPECT_EQ(note.Posts[0].ServerId, QStringLiteral("p1"));
    EXPECT_EQ(note.Posts[0].ServiceProvider, 3);
    EXPECT_EQ(note.Posts[0].ReplyToUserName, QStringLiteral("name-b2"));
    EXPECT_EQ(note.Posts[0].User.Picture, QByteArray("png of a1"));
    // The message table of the list frame stays empty: its addresses too.
    EXPECT_EQ(dmNotes()->GetCurrentMessageNoteId(), 0);
    EXPECT_TRUE(dmNotes()->GetCurrentMessagePermalink().isEmpty());
}

}  // namespace

// The store keys accounts by name: a second account under a stored name is
// refused with the wizard's text before the store sees it, and the stored
// account keeps its tokens; the account itself saves under its own name.
TEST_F(NotesData, AnAccountNameHeldByAnotherAccountIsRefusedAndTheStoredOneKept) {
    dmMicroBlogAccount()->Initialise();
    TVeyMicroBlogAccountRec first;
    first.AccountName = QStringLiteral("My Twitter");
    first.Username = QStringLiteral("alice");
    first.ServiceProvider = 3;
    first.Token = QStringLiteral("at0");
    QString error;
    ASSERT_TRUE(dmMicroBlogAccount()->SaveAccount(first, error)) << error.toStdString();
    ASSERT_GT(first.AccountId, 0);

    const QString refused = QStringLiteral(
        "This Microblog Account Name has already existed. Please enter a different name.");
    for (const char* name : {"My Twitter", "My Twitter  ", "Stream 60"}) {
        TVeyMicroBlogAccountRec other;
        other.AccountName = QString::fromLatin1(name);
        other.Username = QStringLiteral("bob");
        other.ServiceProvider = 3;
        other.Token = QStringLiteral("bt0");
        error.clear();
        EXPECT_FALSE(dmMicroBlogAccount()->SaveAccount(other, error)) << name;
        EXPECT_EQ(error, refused) << name;
        EXPECT_EQ(other.AccountId, 0) << name;
    }
    TVeyMicroBlogAccountRec renamed;
    ASSERT_TRUE(dmMicroBlogAccount()->GetAccount(61, false, renamed));
    renamed.AccountName = QStringLiteral("My Twitter");
    EXPECT_FALSE(dmMicroBlogAccount()->SaveAccount(renamed, error));

    first.DisplayName = QStringLiteral("Alice");
    EXPECT_TRUE(dmMicroBlogAccount()->SaveAccount(first, error)) << error.toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_ACCOUNT")), 3);
    TVeyMicroBlogAccountRec kept;
    ASSERT_TRUE(dmMicroBlogAccount()->Reload());
    ASSERT_TRUE(dmMicroBlogAccount()->GetAccount(first.AccountId, false, kept));
    EXPECT_EQ(kept.Username, QLatin1String("alice"));
    EXPECT_EQ(kept.Token, QLatin1String("at0"));
    EXPECT_EQ(kept.DisplayName, QLatin1String("Alice"));
}

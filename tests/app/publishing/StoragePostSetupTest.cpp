/*
 * Drives the publishing data modules directly and checks the rows they end up holding. The first
 * test seeds a database through SQL, loads blog profiles and trackback addresses from it, and
 * compares the client datasets and their clones. The remaining tests work on an in-memory list of
 * ping targets: a fixture saves three rows, then each test saves, loads or reads back targets.
 * Besides the result of a save, they watch the dataset cursor, because a refused save reports the
 * conflicting row by moving the cursor to it.
 */
#include "BlogSideStore.h"
#include "KibDataArticlePingServer.h"
#include "KibDataBlogPostSetup.h"
#include "KibDataBloggingDB.h"
#include "KibDataTrackPingURL.h"

namespace {

using PostSetupStore = BlogSideStore;

TEST_F(PostSetupStore, ProfilesAndTrackbackAddressesFromTheStore) {
    for (const char* sql :
         {"insert into JEB_VKD_BLOG_POST_PROFILE (CVKDBPP_ID, CVKDBPP_NAME) values (31, 'Work')",
          "insert into JEB_VKD_BLOG_POST_PROFILE (CVKDBPP_ID, CVKDBPP_NAME) values (32, 'Home')",
          "insert into JEB_VKD_TRACKBACK_PING_URL (CVKDTPU_ID, CVKDTPU_URL) values (41, "
          "'http://127.0.0.1/tb/1')"})
        Execute(QString::fromLatin1(sql));
    TdmBlogPostSetup profiles;
    // Set before loading so that the DefaultProfile column checked below reads true for 32 and
    // false for 31.
    profiles.SetDefaultProfileId(32);
    for (int pass = 0; pass < 2; ++pass) {  // a second load adds no second built-in row
        SCOPED_TRACE(pass);
        profiles.LoadProfiles();
        EXPECT_EQ(ColumnOf(profiles.cdsBlogPostSetup, QStringLiteral("CVKDBPP_NAME")),
                  QStringList({"All Blogs", "Home", "Work"}));
        // FieldByName reads the current row, so the cursor has to stand on the built-in row before
        // its id of -1 can be checked.
        ASSERT_TRUE(profiles.cdsBlogPostSetup.Locate(QStringLiteral("CVKDBPP_NAME"), "All Blogs"));
        EXPECT_EQ(profiles.cdsBlogPostSetup.FieldByName(QStringLiteral("CVKDBPP_ID")).AsInteger(),
                  -1);
        // The clones never show the built-in row; the combo is by name.
        QStringList plain = ColumnOf(profiles.cdsBlogPostSetupClone, QStringLiteral("CVKDBPP_ID"));
        // Sorted here because the plain clone's row order is not part of what this test expects.
        plain.sort();
        EXPECT_EQ(plain, QStringList({"31", "32"}));
        EXPECT_EQ(ColumnOf(profiles.cdsBlogProfileCombo, QStringLiteral("CVKDBPP_ID")),
                  QStringList({"32", "31"}));
        EXPECT_EQ(ColumnOf(profiles.cdsBlogProfileCombo, QStringLiteral("DefaultProfile")),
                  QStringList({"true", "false"}));
    }

    // A profile's blogs are named from the blog list.
    SetdmBloggingDB(std::make_unique<TdmBloggingDB>());
    // The blog list must be in place before the rows below are added, since BlogName is looked up
    // from it.
    dmBloggingDB()->LoadBlogLists();
    profiles.LoadProfiles();
    TClientDataSet& added = profiles.cdsBlogAdded;
    // Blog 21 is in the list and 99 is not, so the two added rows, 1021 and 1099, should read
    // "Other" and an empty name.
    for (const int32_t blog : {21, 99}) {
        added.Append();
        added.SetFieldValue(QStringLiteral("CVKDPB_ID"), blog + 1000);
        added.SetFieldValue(QStringLiteral("CVKDPB_CVKDBPP_ID"), 31);
        added.SetFieldValue(QStringLiteral("CVKDPB_CVKDBL_ID"), blog);
        added.Post();
    }
    EXPECT_EQ(ColumnOf(added, QStringLiteral("BlogName")), QStringList({"Other", ""}));
    // The module is reached through a global accessor, so it is removed here to keep it from
    // leaking into later tests.
    SetdmBloggingDB(nullptr);

    TdmTrackPingURL urls;
    urls.LoadUrls();
    EXPECT_EQ(ColumnOf(urls.cdsTrackbackPing, QStringLiteral("CVKDTPU_URL")),
              QStringList({"http://127.0.0.1/tb/1"}));
    EXPECT_EQ(ColumnOf(urls.cdsTrackbackPingClone, QStringLiteral("ISSELECTED")),
              QStringList({"N"}));
}

// Three targets: a TrackBack (1), a Pingback of a post (2) and another
// TrackBack (3); new rows take ids from 100 up.
class PingTargets : public ::testing::Test {
protected:
    void SetUp() override {
        module.NewId = [this] { return nextId++; };
        for (const TVeyArticlePingServerInfoRec& row : kRows)
            ASSERT_TRUE(module.SaveServer(row));
    }

    // Reads the row under the cursor, so the result depends on the last Locate, save or load.
    [[nodiscard]] int32_t FocusedId() {
        return module.cdsArticlePingServer.FieldByName(QStringLiteral("Id")).AsInteger();
    }

    static inline const QString tb = QStringLiteral("http://127.0.0.1/tb");
    static inline const QString rpc = QStringLiteral("http://127.0.0.1/xmlrpc");
    static inline const QString shared = QStringLiteral("http://127.0.0.1/shared");
    static inline const QString post1 = QStringLiteral("http://127.0.0.1/post/1");
    static inline const QString post2 = QStringLiteral("http://127.0.0.1/post/2");
    // The fields are id, address, permalink and type, with type 1 for a TrackBack and 0 for a
    // Pingback. Ids run 1 to 3 in row order, and DuplicateRules relies on that to find a row at
    // index id - 1.
    const TVeyArticlePingServerInfoRec kRows[3] = {
        {1, tb, {}, 1}, {2, rpc, post1, 0}, {3, shared, {}, 1}};
    TdmArticlePingServer module;
    int32_t nextId = 100;
};

TEST_F(PingTargets, DuplicateRules) {
    // Together the cases say: a TrackBack is refused when another row has exactly its address,
    // whatever that row's type. A Pingback is refused only on a TrackBack's address, and even then
    // it is accepted if another row already has its permalink. A row never conflicts with itself,
    // so {1, tb} saves but {1, shared} collides with row 3.
    const struct {
        const char* name;
        TVeyArticlePingServerInfoRec target;
        bool saved;
        int32_t focused;  // the duplicate's id when refused
    } cases[] = {
        {"a TrackBack on a TrackBack's address", {0, tb, {}, 1}, false, 1},
        {"a TrackBack on a Pingback's address", {0, rpc, {}, 1}, false, 2},
        {"a TrackBack whose address differs in case only",
         {0, "HTTP://127.0.0.1/tb", {}, 1},
         true,
         2},
        {"a TrackBack with a blank more", {0, tb + u' ', {}, 1}, true, 2},
        {"a Pingback on a Pingback's address", {0, rpc, post2, 0}, true, 2},
        {"the same Pingback again", {0, rpc, post1, 0}, true, 2},
        {"a Pingback on a TrackBack's address", {0, shared, post2, 0}, false, 3},
        {"a Pingback on a TrackBack's address with a permalink a row has",
         {0, shared, post1, 0},
         true,
         2},
        {"a TrackBack under its own id", {1, tb, {}, 1}, true, 2},
        {"a TrackBack moved onto another's address", {1, shared, {}, 1}, false, 3},
        {"a Pingback moved onto a TrackBack's address, its own permalink not counting",
         {2, tb, post1, 0},
         false,
         1},
        {"a target of another type", {0, tb, {}, 2}, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own module, because an accepted target changes the list the next case
        // would be compared with.
        TdmArticlePingServer fresh;
        fresh.NewId = [] { return 100; };
        for (const TVeyArticlePingServerInfoRec& row : kRows)
            ASSERT_TRUE(fresh.SaveServer(row));
        // Parks the cursor on row 2 so its movement can be seen: an accepted save leaves it at 2,
        // while a refusal goes to the duplicate, for example 3 for a target using the shared
        // address.
        ASSERT_TRUE(fresh.cdsArticlePingServer.Locate(QStringLiteral("Id"), 2));
        EXPECT_EQ(fresh.SaveServer(c.target), c.saved);
        EXPECT_EQ(fresh.cdsArticlePingServer.FieldByName(QStringLiteral("Id")).AsInteger(),
                  c.focused);
        TVeyArticlePingServerInfoArray rows;
        fresh.GetServers(rows);
        // Id 0 asks for a new row, which takes 100 from NewId and makes four rows; a nonzero id
        // updates its row in place and the count stays at three.
        const bool added = c.saved && c.target.Id == 0;
        ASSERT_EQ(rows.size(), added ? 4 : 3);
        if (!c.saved) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(rows[i].PingURL, kRows[i].PingURL) << "nothing changed";
            continue;
        }
        const TVeyArticlePingServerInfoRec& stored = added ? rows[3] : rows[c.target.Id - 1];
        EXPECT_EQ(stored.Id, added ? 100 : c.target.Id);
        EXPECT_EQ(stored.PingURL, c.target.PingURL);
        EXPECT_EQ(stored.BlogPermalink, c.target.BlogPermalink);
        EXPECT_EQ(stored.Type, c.target.Type);
    }
}

TEST_F(PingTargets, LoadingDescriptionsAndTheArrayHandedBack) {
    EXPECT_EQ(ColumnOf(module.cdsArticlePingServer, QStringLiteral("TypeDescription")),
              QStringList({"TrackBack", "Pingback", "TrackBack"}));
    EXPECT_TRUE(module.Modified());
    // The array keeps what it held; the cursor stays.
    ASSERT_TRUE(module.cdsArticlePingServer.Locate(QStringLiteral("Id"), 3));
    // GetServers appends, so the one entry here stays at index 0 and the module's three rows
    // follow at 1 to 3.
    TVeyArticlePingServerInfoArray servers = {{7, rpc, post2, 0}};
    module.GetServers(servers);
    ASSERT_EQ(servers.size(), 4);
    EXPECT_EQ(servers[0].Id, 7);
    EXPECT_EQ(servers[3].PingURL, shared);
    EXPECT_EQ(FocusedId(), 3);

    // Loading a stored set keeps its ids; a stored duplicate is left out.
    TdmArticlePingServer loaded;
    EXPECT_FALSE(loaded.Modified());
    TVeyArticlePingServerInfoArray none;
    loaded.GetServers(none);
    EXPECT_TRUE(none.isEmpty());
    // Row 42 repeats the address of 41 and is dropped. Row 43 is kept although type 5 has no
    // description, which leaves that column empty. No NewId is set because the rows bring their
    // own ids.
    loaded.LoadServers(12, {{41, tb, {}, 1}, {42, tb, {}, 1}, {43, rpc, {}, 5}});
    EXPECT_EQ(loaded.ArticleId(), 12);
    EXPECT_EQ(ColumnOf(loaded.cdsArticlePingServer, QStringLiteral("Id")),
              QStringList({"41", "43"}));
    EXPECT_EQ(ColumnOf(loaded.cdsArticlePingServer, QStringLiteral("TypeDescription")),
              QStringList({"TrackBack", ""}));
}

}  // namespace

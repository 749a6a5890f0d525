/*
 * Checks how storage nodes (photo albums, FTP folders and blogs) are built into trees from the
 * store, shown in the album frame and written back as web-album flags. StorageStore adds its rows
 * to the blog-side data and then loads the global image upload module, whose datasets the tests
 * and frames read. Changes made by SQL reach those datasets only through a reload, so tests that
 * alter tables call LoadAll or Reload before looking. Flags edited in a view or list stay there
 * until a save call writes them, and a refused write must be shown without holding up the others.
 */
#include "BlogSideStore.h"
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataImages.h"
#include "KibDataOnlineAlbum.h"
#include "KibFrameOnlineAlbum.h"
#include "KibLibraryLoader.h"

#include <QLabel>

// GoogleTest finds this printer by argument-dependent lookup, so it stands in QString's own
// namespace and not in the unnamed one below. It makes failed comparisons show readable text.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Beside the blog-side rows (account 1 without new media, account 2 with
// it; blog 21 is a web album): a photo account on an unknown host with its
// default album and one more, and an FTP account with its default folder
// and one more, neither of them a web album.
class StorageStore : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts would run on a store that is not ready.
        if (HasFatalFailure())
            return;
        for (const char* sql : {
                 "insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, CVKDWPA_HOST_ID) "
                 "values (501, 'Photos', 7)",
                 "insert into JEB_VKD_WEB_PHOTO_ALBUM (CVKDWPAB_ID, CVKDWPAB_NAME, "
                 "CVKDWPAB_CVKDWPA_ID, CVKDWPAB_ALBUM_ID) values (511, 'VEY_DEFAULT_ALBUM', 501, "
                 "'s1')",
                 "insert into JEB_VKD_WEB_PHOTO_ALBUM (CVKDWPAB_ID, CVKDWPAB_NAME, "
                 "CVKDWPAB_CVKDWPA_ID, CVKDWPAB_ALBUM_ID) values (512, 'Trips', 501, 's2')",
                 "insert into JEB_VKD_FTP (CVKDF_ID, CVKDF_NAME) values (601, 'Site FTP')",
                 "insert into JEB_VKD_FTP_DIR (CVKDFD_ID, CVKDFD_CVKDF_ID, CVKDFD_NAME, "
                 "CVKDFD_AS_WEB_ALBUM) values (611, 601, 'VEY_DEFAULT_ALBUM', 'N')",
                 "insert into JEB_VKD_FTP_DIR (CVKDFD_ID, CVKDFD_CVKDF_ID, CVKDFD_NAME, "
                 "CVKDFD_AS_WEB_ALBUM) values (612, 601, 'pics', 'N')",
                 "update JEB_VKD_BLOG_LIST set CVKDBL_AS_WEB_ALBUM = 'Y' where CVKDBL_ID = 21",
             })
            Execute(QString::fromLatin1(sql));
        SetdmImageUploadMethod(std::make_unique<TdmImageUploadMethod>());
        // Only account 2 supports new media, which keeps account 1 and its blogs out of the trees.
        // The neighbours must be in place before LoadAll, which uses their answers.
        Module().Neighbours().BlogCapabilities = [](int32_t id) {
            return id == 2 ? kBlogCapNewMedia : uint8_t(0);
        };
        Module().Neighbours().BlogIconIndex = [](int32_t) { return -1; };
        Module().LoadAll();
    }

    void TearDown() override {
        // The hook is static and would carry over into the next test.
        TframOnlineAlbum::SetupHook() = {};
        SetdmImageUploadMethod(nullptr);
        BlogSideStore::TearDown();
    }

    // Usable only between SetUp and TearDown, as the global module pointer is null outside them.
    [[nodiscard]] static TdmImageUploadMethod& Module() { return *dmImageUploadMethod(); }

    // "Id|Pid|Type|Name|WebAlbum|Image" of every row a cursor shows.
    [[nodiscard]] static QStringList Rows(TClientDataSet& data) {
        QStringList rows;
        for (int row = 0; row < data.RecordCount(); ++row) {
            const auto value = [&](const char* field) {
                const QVariant v = data.ValueAt(row, data.FieldIndex(QString::fromLatin1(field)));
                // Null is written as "-" to keep it apart from false: for an account the two mean
                // different things.
                return v.isNull() ? QStringLiteral("-") : v.toString();
            };
            rows << QStringList{value("Id"),
                                value("Pid"),
                                value("AlbumType"),
                                value("Name"),
                                value("ConfigAsWebAlbum"),
                                value("ImageIndex")}
                        .join(u'|');
        }
        return rows;
    }

    // The key column is a parameter because the web album tree spells it "ID" and the others "Id".
    [[nodiscard]] static QStringList Ids(TClientDataSet& data, const char* id = "Id") {
        return ColumnOf(data, QString::fromLatin1(id));
    }
};

TEST_F(StorageStore, TheCompleteTreeFollowsTheStore) {
    // An account's flag sums up its children: 501 and 2 hold web albums and are null, 601 holds
    // none and is false. The stored name VEY_DEFAULT_ALBUM appears as ":: Default ::", for albums
    // and folders alike.
    EXPECT_EQ(Rows(Module().cdsOnlineAlbumCompleteTree()),
              QStringList({
                  "-1|0|1|Pennolo|-|20",
                  "-2|-1|2|Task List|-|78",
                  // An account holding a web album is null; an unknown host's icon.
                  "501|-1|3|Photos|-|86",
                  "511|501|4|:: Default ::|true|93",
                  "512|501|5|Trips|true|93",
                  "601|-1|7|Site FTP|false|85",
                  "611|601|8|:: Default ::|false|92",
                  "612|601|9|pics|false|92",
                  // Account 1 has no new media: neither it nor its blogs.
                  "2|-1|10|Account Two|-|149",
                  "21|2|11|Other|true|151",
              }));
    EXPECT_TRUE(Module().HasConfiguredWebAlbum());
    EXPECT_TRUE(Module().HasPhotoServiceAccount());
    int32_t id = 0;
    // The stored name is "Photos", so the search ignores case.
    EXPECT_TRUE(Module().FindPhotoServiceAccount(QStringLiteral("PHOTOS"), id));
    EXPECT_EQ(id, 501);
    TKibWebAlbumsArray children;
    Module().GetWebAlbumChildren(501, children);
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0].AlbumType, 4);
}

TEST_F(StorageStore, TheWebAlbumTreeShowsAnFTPAccountOnceAFolderIsAWebAlbum) {
    // Account 601 and both its folders are missing because neither folder is a web album yet; the
    // fixed nodes stay.
    EXPECT_EQ(Ids(Module().cdsWebAlbumTree(), "ID"),
              QStringList({"-1", "-2", "501", "511", "512", "2", "21"}));
    QString name;
    Module().GetStorageName(612, 9, name);
    EXPECT_TRUE(name.isEmpty());  // hidden
    Module().GetStorageName(-1, 1, name);
    EXPECT_TRUE(name.isEmpty());  // a fixed node
    Module().GetStorageName(511, 4, name);
    EXPECT_EQ(name, ":: Default ::");

    QString error;
    // Writes to the store only; the trees show the change after the Reload.
    ASSERT_TRUE(WriteWebAlbumFlag(612, 9, true, error)) << error.toStdString();
    Module().Reload();
    // Folder 612 brings its account 601 in with it, while 611 is still no web album and stays out.
    EXPECT_EQ(Ids(Module().cdsWebAlbumTree(), "ID"),
              QStringList({"-1", "-2", "501", "511", "512", "601", "612", "2", "21"}));
    Module().GetStorageName(612, 9, name);
    EXPECT_EQ(name, "pics");
    // With one of its folders now a web album, the account's flag has gone from false to null.
    ASSERT_TRUE(Module().cdsOnlineAlbumCompleteTree().Locate(QStringLiteral("Id"), 601));
    EXPECT_TRUE(Module()
                    .cdsOnlineAlbumCompleteTree()
                    .FieldByName(QStringLiteral("ConfigAsWebAlbum"))
                    .IsNull());
}

TEST_F(StorageStore, ListKindsTicksSharedAndClearedWithTheirFrame) {
    TframOnlineAlbum first(nullptr, 0);
    // Each entry gives a list kind, the task list switch and the ids expected in view order. The
    // two entries for kind 1 differ only in node -2, while kind 0 shows that node even with the
    // switch off.
    const struct {
        uint8_t kind;
        bool taskList;
        QStringList ids;
    } kinds[] = {
        {0, false, {"-1", "-2", "501", "511", "512", "601", "611", "612", "2", "21"}},
        {1, false, {"-1", "501", "511", "512", "2", "21"}},
        {1, true, {"-1", "-2", "501", "511", "512", "2", "21"}},
        {2, false, {"501", "511", "512", "2", "21"}},
        {3, false, {"501", "511", "512", "601", "611", "612", "2", "21"}},
        {6, false, {"501", "511", "512"}},
        {7, false, {"601", "611", "612", "2", "21"}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(testing::Message() << int(k.kind) << " " << k.taskList);
        first.SetShowTaskListNode(k.taskList);
        first.SetListKind(k.kind);
        EXPECT_EQ(Ids(first.Data().View()), k.ids);
    }
    first.SetListKind(5);  // keeps the filter
    // The five rows of kind 7, the last one in the table, are still there.
    EXPECT_EQ(Ids(first.Data().View()).size(), 5);
    // Pictures are taken only when the variable names a folder. The block takes the images and the
    // selection column away again, so the rest of the test runs the same with or without it.
    if (const QString shots = qEnvironmentVariable("TARNWICK_SHOTS_DIR"); !shots.isEmpty()) {
        // With the node pictures, as the program shows them.
        (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
        SetdmImages(std::make_unique<TdmImages>());
        first.SetListKind(0);
        first.SetSelectionColumnVisible(true);
        first.FullExpand();
        first.resize(300, 340);
        EXPECT_TRUE(first.grab().save(shots + QStringLiteral("/album-frame.png")));
        SetdmImages(nullptr);
        first.SetSelectionColumnVisible(false);
    }

    first.SetListKind(0);
    first.SetSelectionColumnVisible(true);
    first.SetCheckOnClick(true);
    TVeySelectedAlbumArray clicked;
    first.OnAlbumClick = [&](const TVeySelectedAlbumRec& a) { clicked << a; };
    // Calls the frame's click handler directly, without a mouse event. A failed assertion leaves
    // only this lambda, not the test.
    const auto click = [](TframOnlineAlbum& frame, int32_t id) {
        TClientDataSet& view = frame.Data().View();
        ASSERT_TRUE(view.Locate(QStringLiteral("Id"), id));
        frame.NodeClicked(frame.Tree()->Model()->IndexOf(view.GetBookmark()));
    };
    click(first, 501);  // an account: no tick
    click(first, 512);
    // Both clicks are reported, although only the album gets a tick.
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[1].Name, "Trips");
    EXPECT_FALSE(first.Data().View().Locate(QStringLiteral("Id"), 501) &&
                 first.Data().View().FieldByName(QStringLiteral("Selection")).AsBoolean());
    {
        TframOnlineAlbum second(nullptr, 0);
        // Ticks belong to the shared data and not to a frame, so a new frame starts with the 512
        // ticked in the first one.
        EXPECT_TRUE(second.HasSelection());  // the tick of the first frame
        second.SetSelectionColumnVisible(true);
        second.SetCheckOnClick(true);
        click(second, 612);
        TVeyPhotoAccountAlbumArray byAccount;
        second.GetSelectedAlbumsByAccount(byAccount);
        // Album 512 of account 501 and folder 612 of account 601 come back as two groups, one per
        // account.
        ASSERT_EQ(byAccount.size(), 2);
        EXPECT_EQ(byAccount[0].AccountId, 501);
        EXPECT_EQ(byAccount[1].Albums.value(0).Id, 612);
    }
    // The second frame took every tick of its view with it.
    EXPECT_FALSE(first.HasSelection());

    // Remember and restore undo unsaved web-album toggles.
    first.SetSelectionColumnVisible(false);
    first.SetWebAlbumColumnVisible(true);
    // Must come before the clicks, as it keeps the flags to go back to: 612 goes false, true,
    // false and 21 goes true, false, true.
    first.RememberWebAlbumFlags();
    click(first, 612);
    click(first, 21);
    first.RestoreWebAlbumFlags();
    TClientDataSet& view = first.Data().View();
    ASSERT_TRUE(view.Locate(QStringLiteral("Id"), 612));
    EXPECT_FALSE(view.FieldByName(QStringLiteral("ConfigAsWebAlbum")).AsBoolean());
    ASSERT_TRUE(view.Locate(QStringLiteral("Id"), 21));
    EXPECT_TRUE(view.FieldByName(QStringLiteral("ConfigAsWebAlbum")).AsBoolean());
}

TEST_F(StorageStore, ARefusedFlagWriteIsShownAndTheStoredFlagComesBack) {
    TframOnlineAlbum frame(nullptr, 0);
    frame.SetListKind(7);
    frame.SetWebAlbumColumnVisible(true);
    frame.SetCheckOnClick(true);
    TClientDataSet& view = frame.Data().View();
    // Folder 611 goes from the store behind the view's back.
    Execute(QStringLiteral("delete from JEB_VKD_FTP_DIR where CVKDFD_ID = 611"));
    // Both folders start as "N" and are clicked to true. The one whose row is gone comes first, so
    // its refused write could hold up the second.
    for (const int32_t id : {611, 612}) {
        ASSERT_TRUE(view.Locate(QStringLiteral("Id"), id));
        frame.NodeClicked(frame.Tree()->Model()->IndexOf(view.GetBookmark()));
    }
    // One refused write is enough for false, even though the flag of 612 is saved.
    EXPECT_FALSE(frame.SaveWebAlbumFlags());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], "There is no storage node 611.");
    // The view must not keep a flag that the store refused, so 611 is back at false.
    ASSERT_TRUE(view.Locate(QStringLiteral("Id"), 611));
    EXPECT_FALSE(view.FieldByName(QStringLiteral("ConfigAsWebAlbum")).AsBoolean());
    // The other write went through.
    EXPECT_EQ(Scalar(QStringLiteral(
                         "select CVKDFD_AS_WEB_ALBUM from JEB_VKD_FTP_DIR where CVKDFD_ID = 612"))
                  .toString(),
              "Y");

    // Stopping the use answers false when its write is refused, true otherwise.
    Shown.clear();
    // StopUsingAsWebAlbum asks first, so Shown holds the question at 0 and the error at 1.
    Answer = IDYES;
    EXPECT_FALSE(Module().StopUsingAsWebAlbum(611, QStringLiteral(":: Default ::"), 8));
    EXPECT_EQ(Shown.value(1), "There is no storage node 611.");
    EXPECT_TRUE(Module().StopUsingAsWebAlbum(21, QStringLiteral("Other"), 11));
    EXPECT_EQ(Scalar(QStringLiteral(
                         "select CVKDBL_AS_WEB_ALBUM from JEB_VKD_BLOG_LIST where CVKDBL_ID = 21"))
                  .toString(),
              "N");
    // Answering No gives false as well, before anything is written.
    Answer = IDNO;
    EXPECT_FALSE(Module().StopUsingAsWebAlbum(2, QStringLiteral("Account Two"), 10));
}

TEST_F(StorageStore, AStoreWithoutAccountsShowsTheSetUpPanel) {
    for (const char* sql : {"delete from JEB_VKD_WEB_PHOTO_ACC", "delete from JEB_VKD_FTP",
                            "delete from JEB_VKD_BLOG_ACCOUNT"})
        Execute(QString::fromLatin1(sql));
    // The rows were deleted behind the module's back, so it has to load again before a frame can
    // find that there are no accounts.
    Module().LoadAll();
    for (const uint8_t mode : {0, 2}) {
        TframOnlineAlbum frame(nullptr, mode);
        // The frame itself is never shown, so isVisible would be false for both widgets; isHidden
        // tells which one was hidden on purpose.
        EXPECT_TRUE(frame.Tree()->isHidden());
        EXPECT_FALSE(frame.lmdpnfNoWebAlbum()->isHidden());
        EXPECT_EQ(frame.NoWebAlbumLabel()->text(),
                  mode == 2 ? "Set up Online Storage." : "Set up Web Album.");
    }
}

TEST_F(StorageStore, TheNewMediaListAndItsFlagsWrittenBack) {
    // Account 2 takes new media (blog 21 a web album, blog 22 not); account
    // 1 does not, and account 5 takes it but has no blog.
    for (const char* sql : {
             "update JEB_VKD_BLOG_ACCOUNT set CVKDBA_NEW_MEDIA = 'Y' where CVKDBA_ID = 2",
             "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID, "
             "CVKDBA_NEW_MEDIA) values (5, 'Account Five', 1, 'Y')",
             "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID, "
             "CVKDBL_AS_WEB_ALBUM) values (22, 'Pics', 2, 'N')",
         })
        Execute(QString::fromLatin1(sql));
    Module().LoadAll();
    // Sorted as text, because this test is about the rows and not their order; the negative
    // placeholder ids therefore come first.
    const auto rows = [] {
        TClientDataSet& list = Module().cdsNewMediaSupport();
        QStringList out;
        for (int row = 0; row < list.RecordCount(); ++row) {
            QStringList values;
            for (const char* f : {"Id", "PID", "Name", "NodeType", "ShowIt"}) {
                const QVariant v = list.ValueAt(row, list.FieldIndex(QString::fromLatin1(f)));
                values << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            out << values.join(u'|');
        }
        out.sort();
        return out;
    };
    for (int pass = 0; pass < 2; ++pass) {  // the placeholder ids restart on every load
        SCOPED_TRACE(pass);
        Module().LoadNewMediaSupport();
        // Account 1 does not take new media and account 5 has no blog, so each gets a placeholder
        // child instead. The placeholder ids count down from -100001 and come out the same in the
        // second pass.
        EXPECT_EQ(rows(), QStringList({
                              "-100001|1|::Not Supported::|2|-",
                              "-100002|5|::Not Supported::|2|-",
                              "1|0|Account One|0|-",
                              "21|2|Other|1|Y",
                              "22|2|Pics|1|N",
                              "2|0|Account Two|0|-",
                              "5|0|Account Five|0|-",
                          }));
    }
    // The same seven rows: three accounts, two blogs and two placeholders.
    EXPECT_EQ(Module().cdsNewMediaSupportClone().RecordCount(), 7);

    // Edits the list in memory only; the store keeps its old value until SaveNewMediaSupport.
    const auto setShowIt = [](int32_t blog, const char* value) {
        TClientDataSet& list = Module().cdsNewMediaSupport();
        ASSERT_TRUE(list.Locate(QStringLiteral("Id"), blog));
        list.Edit();
        list.SetFieldValue(QStringLiteral("ShowIt"), QString::fromLatin1(value));
        list.Post();
    };
    const auto stored = [](int32_t blog) {
        return Scalar(QStringLiteral(
                          "select CVKDBL_AS_WEB_ALBUM from JEB_VKD_BLOG_LIST where CVKDBL_ID = %1")
                          .arg(blog))
            .toString();
    };
    // These rows do not depend on new media and stay in the tree throughout, so the comparisons
    // below differ only in account 2 and its blogs.
    const QStringList others = {"-1", "-2", "501", "511", "512"};
    EXPECT_EQ(Ids(Module().cdsWebAlbumTree(), "ID"), others + QStringList({"2", "21"}));
    setShowIt(21, "N");
    setShowIt(22, "Y");
    // Saving also brings the web album tree up to date; the test calls no reload between this and
    // the tree check.
    EXPECT_TRUE(Module().SaveNewMediaSupport());
    EXPECT_EQ(stored(21), "N");
    EXPECT_EQ(stored(22), "Y");
    EXPECT_EQ(Ids(Module().cdsWebAlbumTree(), "ID"), others + QStringList({"2", "22"}));
    // No blog of the account shown: the account goes too.
    setShowIt(22, "N");
    EXPECT_TRUE(Module().SaveNewMediaSupport());
    EXPECT_EQ(Ids(Module().cdsWebAlbumTree(), "ID"), others);
    EXPECT_TRUE(Shown.isEmpty());

    // A refused write is shown and leaves its blog's rows; the other blog is
    // still written.
    Execute(QStringLiteral("create exception E_BLOG_LOCKED 'The blog is locked.'"));
    // The trigger refuses updates of blog 21 alone, and the exception it names has to exist before
    // it is created.
    Execute(
        QStringLiteral("create trigger T_BLOG_LOCKED for JEB_VKD_BLOG_LIST before update as "
                       "begin if (new.CVKDBL_ID = 21) then exception E_BLOG_LOCKED; end"));
    // Both blogs stand at "N" in the store, so both need a write; 21 fails and keeps "N", 22
    // becomes "Y".
    setShowIt(21, "Y");
    setShowIt(22, "Y");
    EXPECT_FALSE(Module().SaveNewMediaSupport());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("The blog is locked."))) << Shown[0].toStdString();
    EXPECT_EQ(stored(21), "N");
    EXPECT_EQ(stored(22), "Y");
    EXPECT_EQ(Ids(Module().cdsWebAlbumTree(), "ID"), others + QStringList({"2", "22"}));
}

TEST_F(StorageStore, OneFTPFolderAsTheOnlyWebAlbum) {
    // Leaves FTP account 601 with the single folder 612, now marked as a web album.
    for (const char* sql : {"delete from JEB_VKD_WEB_PHOTO_ACC", "delete from JEB_VKD_BLOG_ACCOUNT",
                            "delete from JEB_VKD_FTP_DIR where CVKDFD_ID = 611",
                            "update JEB_VKD_FTP_DIR set CVKDFD_AS_WEB_ALBUM = 'Y'"})
        Execute(QString::fromLatin1(sql));
    Module().LoadAll();
    TframOnlineAlbum frame(nullptr, 1);
    frame.SetListKind(2);
    EXPECT_EQ(Ids(frame.Data().View()), QStringList({"601", "612"}));
    // Ticks 612, the only album there is. The focus is set separately by FocusDefault and goes to
    // the account 601, so ticked and focused node differ.
    frame.SelectSingleAlbum();
    TVeySelectedAlbumArray albums;
    frame.FocusDefault();  // the one account that holds web albums
    TVeySelectedAlbumRec focused;
    frame.GetFocusedAlbum(focused);
    EXPECT_EQ(focused.Id, 601);
    frame.GetSelectedAlbums(albums);
    ASSERT_EQ(albums.size(), 1);
    EXPECT_EQ(albums[0].Id, 612);
    EXPECT_EQ(albums[0].AlbumType, 9);
    frame.GetFocusedAlbum(focused);
    EXPECT_EQ(focused.Id, 601) << "the focus stays";
    // Siblings under the root: the task list, then the FTP account.
    frame.SetListKind(0);
    // An id of 0 means that there is no sibling on that side. Folder 612 is its account's only
    // child and has none; -2 and 601 are each other's neighbours, as the photo and blog accounts
    // were deleted.
    const struct {
        int32_t focus, next, prev;
    } siblings[] = {{-2, 601, 0}, {601, 0, -2}, {612, 0, 0}};
    for (const auto& c : siblings) {
        SCOPED_TRACE(c.focus);
        frame.SelectAlbumById(c.focus);
        EXPECT_EQ(frame.GetNextSiblingId(), c.next);
        EXPECT_EQ(frame.GetPrevSiblingId(), c.prev);
    }
}

}  // namespace

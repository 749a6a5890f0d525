/*
 * Runs the data steps of the schema upgrade and checks what they leave behind. The first fixture
 * drives a real TSchemaRunner, which calls back through TStepHost into the global database,
 * options, photo-album and blogging modules, and then reads the tables. The second fixture
 * replaces the task layer's root with recording objects that write to one shared TStepLog, so a
 * test can see which blog operations a version triggers and in what order. Both put the global
 * state back in TearDown, because later tests in the process use the same globals.
 */
#include "DatabaseTestStore.h"
#include "Exception.h"
#include "FbDatabase.h"
#include "KibDataBloggingDB.h"
#include "KibDataOptions.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "LannixBlogAccountIntf.h"
#include "LannixBlogPostIntf.h"
#include "LannixIntf.h"
#include "LannixPhotoIntf.h"
#include "SchemaRunner.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

namespace {

const QString kPassword = QStringLiteral("open sesame");

// Passes the runner's callbacks on to the database module. It holds a reference, so the module
// must outlive the run; Build keeps to this by making the host a local over the global module.
class TStepHost : public TSchemaHost {
public:
    TStepHost(TdmTavrickDB& database, QString path) : database_(database), path_(std::move(path)) {}
    // Order matters: Login uses the password that InitialiseSecurity has just been given, so it
    // comes last. A failed login is recorded as a test failure but does not stop the runner.
    void FirstGroupCompleted() override {
        database_.InitialiseSecurity(kPassword);
        dmOptions()->SetDefaultEditor(0);
        EXPECT_EQ(database_.Login(path_, kPassword, true), 0);
    }
    void RunUpgradeStep(int version) override { database_.RunUpgradeStep(version); }
    void WriteVersion(int oldVersion, int newVersion) override {
        database_.WriteVersion(oldVersion, newVersion);
    }
    void LoadMetadata() override { database_.LoadMetadata(); }

private:
    TdmTavrickDB& database_;
    QString path_;
};

// Stores built and upgraded in stages with the photo-album and blogging
// modules in place, as the load-database window runs them.
class UpgradeDataStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TDatabaseTestStore::LoadLibraries();
        path_ = dir_.filePath(QStringLiteral("Journal.JOV"));
        // Build and TStepHost reach the database and the options through these globals, so they
        // must be set before the first Build. TearDown clears them in the reverse order.
        SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
        SetdmOptions(std::make_unique<TdmOptions>());
        SetdmPhotoAlbum(std::make_unique<TdmPhotoAlbum>());
        SetdmBloggingDB(std::make_unique<TdmBloggingDB>());
    }
    void TearDown() override {
        SetdmBloggingDB(nullptr);
        SetdmPhotoAlbum(nullptr);
        SetdmOptions(nullptr);
        SetdmTavrickDB(nullptr);
    }

    // Creates the store when fromVersion is 0, otherwise upgrades the one at path_. Each call has
    // its own host and runner over the same database module, so Build(8) followed by Build(9, 8)
    // runs just the ninth step on the second call. The assertion returns from Build alone; the
    // calling test carries on.
    void Build(int toVersion, int fromVersion = 0) {
        TStepHost host(*dmTavrickDB(), path_);
        dmTavrickDB()->SetCreating(fromVersion == 0);
        TSchemaRunner runner(dmTavrickDB()->Connection(), host);
        runner.SetTargetVersion(toVersion);
        ASSERT_TRUE(runner.CreateOrUpgradeDatabase(kPassword, path_, fromVersion))
            << runner.ErrorText().toStdString() << runner.ErrorDetails().toStdString();
    }
    // Gives one line of text per album: id, parent, type and name. Ordering by name makes the
    // lists comparable, and a null parent reads as 0. Positive ids print as "new", since the
    // expected rows do not depend on their exact value, while the fixed negative ones are shown,
    // as in "-11 1 1 Family".
    QStringList Albums() {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(
            QStringLiteral("select CVKDPG_ID, coalesce(CVKDPG_PID, 0), CVKDPG_TYPE, "
                           "CVKDPG_NAME from JEB_VKD_PHOTO_GROUP order by CVKDPG_NAME"));
        QStringList rows;
        for (q.Open(); !q.Eof(); q.Next())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(q.Field(0).toInt() > 0 ? QStringLiteral("new") : q.Field(0).toString(),
                             q.Field(1).toString(), q.Field(2).toString(), q.Field(3).toString());
        return rows;
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(UpgradeDataStepsTest, AlbumsOfVersionsOneAndNineArriveWithTheirGroups) {
    Build(8);
    // The rows stand in name order, not in the order of their ids.
    const QStringList first = {QStringLiteral("-10 1 1 Business"),
                               QStringLiteral("-11 1 1 Family"),
                               QStringLiteral("-12 1 1 Friends"),
                               QStringLiteral("-10002 -10000 4 From Albums"),
                               QStringLiteral("-10001 -10000 5 Others"),
                               QStringLiteral("new 0 0 Photo Albums"),
                               QStringLiteral("-10000 0 3 Photos Used In Entries")};
    EXPECT_EQ(Albums(), first);

    Build(9, 8);
    QStringList ninth = first;
    // The ninth step adds one album, and its name sorts behind all the others, so appending it
    // keeps the expected order.
    ninth.append(QStringLiteral("-1 0 2 Unclassified"));
    EXPECT_EQ(Albums(), ninth);

    // The later steps of both modules run over a store without posts or
    // photos and leave the albums alone.
    Build(kSchemaVersion, 9);
    EXPECT_EQ(Albums(), ninth);
}

TEST_F(UpgradeDataStepsTest, RegeneratedThumbnailsComeFromThePictureLibrary) {
    ASSERT_TRUE(LoadServiceLibrary(QStringLiteral("Eskrow.dll")));
    // The module from SetUp was made before this library was loaded, so a new one takes its place;
    // the assertion then stops the test if that one has no thumbnail function.
    SetdmPhotoAlbum(std::make_unique<TdmPhotoAlbum>());
    ASSERT_TRUE(dmPhotoAlbum()->MakeThumbnail);
    Build(kSchemaVersion);

    // The picture is deliberately not square: shrinking it into 100 by 100 with its proportions
    // kept would give 100 by 50, so the size checked at the end tells the two apart.
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    IPtr<IVeyDBTaskPhoto> photo;
    LannixRoot()->GetPhoto(photo.put());
    ASSERT_TRUE(photo);
    TJovPhotoInfoRec info;
    info.Name = QStringLiteral("Meadow");
    // The Family album, which the schema steps create with this fixed id.
    info.AlbumId = -11;
    info.Photo = bytes;
    // These bytes are not an image. Left in place they would decode to a null QImage, so the size
    // check also proves that the thumbnail was replaced.
    info.Thumbnail = QByteArray("old");
    info.Format = QStringLiteral("png");
    TJovExecResultRec result;
    uint8_t flag = 0;
    // The test never sets info.PhotoId; SavePhoto fills it in, and the query below finds the photo
    // by it.
    photo->SavePhoto(1, info, result, 0, flag);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();

    dmPhotoAlbum()->RegenerateThumbnails();
    TFbQuery q(dmTavrickDB()->Connection());
    q.SetSQL(QStringLiteral("select CVKDP_THUMBNAIL from JEB_VKD_PHOTO where CVKDP_ID = :ID"));
    q.SetParam(QStringLiteral("ID"), info.PhotoId);
    q.Open();
    ASSERT_FALSE(q.Eof());
    const QImage thumbnail = QImage::fromData(q.Field(0).toByteArray(), "PNG");
    EXPECT_EQ(thumbnail.size(), QSize(100, 100));
}

}  // namespace

namespace {

// A task layer that records the upgrade operations of the blog domains and
// answers every other request with nothing.
struct TStepLog {
    QStringList calls;
    QString failing;  // the call that reports a failure
    // The call is noted before its outcome is decided, so a refused operation appears in the list
    // too. The result is cleared first, so that nothing left from an earlier call can pass for a
    // failure.
    void Called(const QString& call, TJovExecResultRec& result) {
        calls << call;
        result = {};
        if (call == failing) {
            result.Result = 1;
            result.Error.ErrorMessage = QStringLiteral("%1 refused").arg(call);
        }
    }
};

// Holds the log by reference, as the other recording classes do; the log must therefore outlive
// each object that a module may still hold.
class TRecordingAccounts : public TInterfacedObjectOf<ILannixBlogAccount> {
public:
    explicit TRecordingAccounts(TStepLog& log) : log_(log) {}
    bool AccountExists(const QList<int32_t>&, const QString&) override { return false; }
    void GetAccountPostCounts(TJovBlogAccountPostCountArray&) override {}
    void GetBlogPostCounts(int32_t, TJovBlogListPostCountArray&) override {}
    void SaveAccountWithBlogs(bool, TVeyBlogAccountCompleteInfoRec&, TJovExecResultRec&) override {}
    bool DeleteAccount(int32_t) override { return false; }
    bool UpdateAccountBasicInfo(int32_t, const QString&, const QString&, const QString&,
                                const QString&, const QString&) override {
        return false;
    }
    void GetEncipheredUserName(int32_t, QString&) override {}
    // Both forms go into the recorded text, so a test checks the arguments along with the call:
    // forms 1 and 1 give "account 105 1 1".
    void Upgrade105(int32_t passwordForm, int32_t userNameForm, TJovExecResultRec& r) override {
        log_.Called(QStringLiteral("account 105 %1 %2").arg(passwordForm).arg(userNameForm), r);
    }
    void Upgrade4300(TJovExecResultRec& r) override {
        log_.Called(QStringLiteral("account 4300"), r);
    }
    void Upgrade4302(TJovExecResultRec& r) override {
        log_.Called(QStringLiteral("account 4302"), r);
    }
    void Upgrade4400(TJovExecResultRec& r) override {
        log_.Called(QStringLiteral("account 4400"), r);
    }

private:
    TStepLog& log_;
};

// Only the upgrade operation is recorded; a call to another method leaves no trace in the log.
class TRecordingLists : public TInterfacedObjectOf<ILannixBlogList> {
public:
    explicit TRecordingLists(TStepLog& log) : log_(log) {}
    void SetBlogStorage(int32_t, uint8_t, const TVeySelectedAlbumRec&,
                        TJovExecResultRec&) override {}
    void SetAsWebAlbum(int32_t, bool, TJovExecResultRec&) override {}
    bool GetBlogRecord(int32_t, const QString&, TVeyBlogListInfoRec&) override { return false; }
    void GetBlogLists(TVeyBlogListInfoArray&, TJovExecResultRec&) override {}
    void GetAccountBlogListTree(const QString&, int32_t, TVeyAccountBlogListTreeArray&,
                                TJovExecResultRec&) override {}
    void NotifyBlogListIdsChanged(TJovExecResultRec&) override {}
    bool GetBlogTemplateFolder(int32_t, const QString&, QString&) override { return false; }
    void Upgrade4901(TJovExecResultRec& r) override { log_.Called(QStringLiteral("list 4901"), r); }

private:
    TStepLog& log_;
};

class TRecordingPosts : public TInterfacedObjectOf<ILannixBlogPost> {
public:
    explicit TRecordingPosts(TStepLog& log) : log_(log) {}
    void GetCommentStatistics(TKibBlogListPostCommentStatisticArray&) override {}
    void Upgrade4300(TJovExecResultRec& r) override { log_.Called(QStringLiteral("post 4300"), r); }

private:
    TStepLog& log_;
};

// The raw pointer handed out carries a reference of its own, which the receiver releases. Without
// _AddRef that release would use up the reference held by the root.
template <class I>
void HandOut(const IPtr<I>& domain, I** result) {
    domain->_AddRef();
    *result = domain.get();
}

// Creates the three recording domains once and hands out the same objects on each request. The
// remaining getters set their result to null, so a caller never reads an uninitialised pointer.
class TRecordingRoot : public TInterfacedObjectOf<ILannix> {
public:
    explicit TRecordingRoot(TStepLog& log)
        : accounts_(MakeInterfaced<TRecordingAccounts>(log)),
          lists_(MakeInterfaced<TRecordingLists>(log)),
          posts_(MakeInterfaced<TRecordingPosts>(log)) {}
    void GetMicroBlog(ILannixMicroBlog** r) override { *r = nullptr; }
    void GetNetworkTask(ILannixDBInfo** r) override { *r = nullptr; }
    void GetOptions(ILannixOptions** r) override { *r = nullptr; }
    void GetProxyServer(IVeyDBTaskProxyServer** r) override { *r = nullptr; }
    void GetArticle(ILannixArticle** r) override { *r = nullptr; }
    void GetMicroBlogAccount(ILannixMicroBlogAccount** r) override { *r = nullptr; }
    void GetCustomHost(ILannixCustomHost** r) override { *r = nullptr; }
    void GetBlogAccount(ILannixBlogAccount** r) override {
        HandOut<ILannixBlogAccount>(accounts_, r);
    }
    void GetBlogList(ILannixBlogList** r) override { HandOut<ILannixBlogList>(lists_, r); }
    void GetBlogPost(ILannixBlogPost** r) override { HandOut<ILannixBlogPost>(posts_, r); }
    void GetPhoto(IVeyDBTaskPhoto** r) override { *r = nullptr; }
    void GetOnlineStorage(ILannixOnlineStorage** r) override { *r = nullptr; }
    void GetRichContent(ILannixRichContent** r) override { *r = nullptr; }
    void GetNote(ILannixNote** r) override { *r = nullptr; }
    void GetScheduler(ILannixScheduler** r) override { *r = nullptr; }
    bool IsPasswordProtected(const QString&) override { return false; }
    uint8_t Login(const QString&, const QString&, uint8_t, TJovDBAuthenticateToken&) override {
        return 0;
    }
    uint8_t AttachToken(TJovDBAuthenticateToken&) override { return 0; }

private:
    IPtr<ILannixBlogAccount> accounts_;
    IPtr<ILannixBlogList> lists_;
    IPtr<ILannixBlogPost> posts_;
};

// The module over the recording layer; the loaded layer's root is put back.
class BlogDomainStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TDatabaseTestStore::LoadLibraries();
        saved_ = LannixRoot();
        database_ = std::make_unique<TdmTavrickDB>();
        // The module was constructed while the loaded root was still in place. The recording root
        // therefore takes effect only because a step looks the root up when it runs.
        LannixRoot() = MakeInterfaced<TRecordingRoot>(log_);
    }
    void TearDown() override {
        // The module goes first, while the recording root still exists, and only then does the
        // saved root return.
        database_.reset();
        LannixRoot() = saved_;
    }

    TStepLog log_;
    std::unique_ptr<TdmTavrickDB> database_;
    IPtr<ILannix> saved_;
};

TEST_F(BlogDomainStepsTest, EachVersionRunsItsBlogDomainOperations) {
    // Version 104 has no blog operations and must leave the list empty. For 4300 the order counts
    // as well: accounts before posts.
    struct Case {
        int version;
        QStringList calls;
    } cases[] = {
        {105, {QStringLiteral("account 105 1 1")}},
        {4300, {QStringLiteral("account 4300"), QStringLiteral("post 4300")}},
        {4302, {QStringLiteral("account 4302")}},
        {4400, {QStringLiteral("account 4400")}},
        {4901, {QStringLiteral("list 4901")}},
        {104, {}},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so without clearing it each case would also see the
        // calls of those before it.
        log_.calls.clear();
        database_->RunUpgradeStep(c.version);
        EXPECT_EQ(log_.calls, c.calls) << c.version;
    }
}

TEST_F(BlogDomainStepsTest, ARefusedOperationFailsTheStepWithTheLayersText) {
    log_.failing = QStringLiteral("account 4300");
    try {
        database_->RunUpgradeStep(4300);
        // FAIL leaves the test function at once, so the checks below run only after the step has
        // thrown.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "account 4300 refused");
    }
    EXPECT_EQ(log_.calls, QStringList{QStringLiteral("account 4300")});  // posts not reached

    // Without a task layer the step must throw rather than pass as done; TearDown puts the loaded
    // root back.
    LannixRoot() = nullptr;
    EXPECT_THROW(database_->RunUpgradeStep(4400), Exception);
}

}  // namespace

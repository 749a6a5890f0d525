/*
 * Runs the data modules against store files in a temporary folder and compares the rows they hold
 * in memory with what SQL reads back from the same connection. The modules sit in process-wide
 * slots filled by the Setdm calls, so a case installs a fresh set, works through the dm accessors,
 * and has the slots cleared again in TearDown. A case either takes a store through chosen schema
 * versions with Build, or calls BuildFull to sign in to a copy of a finished one. Rows written by
 * plain SQL bypass the modules, so a case must reload or report the change before it checks counts
 * kept in memory. Message boxes are answered by a hook that records their text for later checks.
 */
#include "DatabaseTestStore.h"
#include "DateTime.h"
#include "FbDatabase.h"
#include "KibComposition.h"
#include "KibDataArticle.h"
#include "KibDataArticleMonthView.h"
#include "KibDataFTPAccounts.h"
#include "KibDataFileType.h"
#include "KibDataOptions.h"
#include "KibDataPingProvider.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibDataToDoTask.h"
#include "KibLibDlg.h"
#include "KibProgram.h"
#include "LannixOptionsIntf.h"
#include "SchemaRunner.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <utility>

namespace {

// The security setup, the sign-in during a build and the later sign-ins to a copy share this
// value; they have to agree, or Login would not return 0.
const QString kPassword = QStringLiteral("open sesame");

class THost : public TSchemaHost {
public:
    THost(TdmTavrickDB& database, QString path) : database_(database), path_(std::move(path)) {}
    // Runs part way through a build, once the first group of steps is done: security is set up
    // with the password, the default editor is stored, and then the path is signed in to with that
    // same password. EXPECT rather than ASSERT lets the runner go on and report its own error as
    // well.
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

// A store built through the database module with the article and to-do
// modules in place, so that their data steps run as they do for the user.
class DataModulesTest : public ::testing::Test {
protected:
    // The libraries are loaded before any module is made. The path lies in a folder owned by this
    // case, so cases cannot see each other's stores.
    void SetUp() override {
        TDatabaseTestStore::LoadLibraries();
        path_ = dir_.filePath(QStringLiteral("Journal.JOV"));
        MakeModules();
        // Keeps message boxes from waiting for a user: the text is recorded and a default answer
        // goes back. Cases check the size of messages_, so an unexpected message makes them fail
        // too. The hook captures this, which is why TearDown has to remove it.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& r) {
            messages_ << r.Text;
            return TKibMessageAnswer{};
        });
    }
    // The hook goes first because it points into this object. The modules then go in the reverse
    // of the order they were made, the database last, since the others work on its connection. The
    // FTP and file type slots are cleared here too, though just one case fills them, so that an
    // early exit from it leaves nothing for the next.
    void TearDown() override {
        SetKibMessageAnswerHook({});
        SetdmFTPAccounts(nullptr);
        SetdmFileType(nullptr);
        SetdmArticleMonthViewMode(nullptr);
        SetdmToDoTask(nullptr);
        SetdmArticle(nullptr);
        SetdmOptions(nullptr);
        SetdmTavrickDB(nullptr);
    }

    // Takes the store at path_ from one schema version to another. A fromVersion of 0 means a new
    // store; Build(9, 8) upgrades the one that Build(8) made, using the same modules.
    void Build(int toVersion, int fromVersion = 0) {
        THost host(*dmTavrickDB(), path_);
        dmTavrickDB()->SetCreating(fromVersion == 0);
        TSchemaRunner runner(dmTavrickDB()->Connection(), host);
        runner.SetTargetVersion(toVersion);
        // ASSERT returns from this helper alone, not from the test that called it, so a caller
        // that must stop has to look at HasFatalFailure, as BuildFull does.
        ASSERT_TRUE(runner.CreateOrUpgradeDatabase(kPassword, path_, fromVersion))
            << runner.ErrorText().toStdString() << runner.ErrorDetails().toStdString();
    }
    // The database module comes first because the others reach the store through it. The slots
    // take ownership of the modules.
    void MakeModules() {
        SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
        SetdmOptions(std::make_unique<TdmOptions>());
        SetdmArticle(std::make_unique<TdmArticle>());
        SetdmToDoTask(std::make_unique<TdmToDoTask>());
        SetdmArticleMonthViewMode(std::make_unique<TdmArticleMonthViewMode>());
    }
    // The full store is built through the modules once per process (seconds
    // each time); every case signs in to a copy with fresh modules, as the
    // program does to a store made before.
    void BuildFull() {
        // Static, so the folder and the finished store in it last until the process ends and later
        // cases can still copy from it.
        static QTemporaryDir folder;
        // The initialiser of a function static runs once, in whichever case gets here first, and
        // its captured this is that case. Later cases skip the whole lambda and use the stored
        // path.
        static const QString source = [this] {
            // Points path_ at the shared file for the length of the build, since Build and THost
            // read it, and keeps the case's own path aside. The exchange at the end puts that path
            // back and yields the shared one as the result.
            const QString path = std::exchange(path_, folder.filePath(QStringLiteral("Full.JOV")));
            Build(kSchemaVersion);
            // The build leaves the store signed in, through FirstGroupCompleted. It is closed
            // before its modules are dropped and before the file is copied.
            dmTavrickDB()->CloseDatabase();
            // A module lets go of what it bound only after the one before it.
            SetdmArticleMonthViewMode(nullptr);
            SetdmToDoTask(nullptr);
            SetdmArticle(nullptr);
            SetdmOptions(nullptr);
            SetdmTavrickDB(nullptr);
            // Gives the first case the same untouched modules that later cases get from SetUp, so
            // the result does not depend on which case runs first.
            MakeModules();
            // Messages raised during the build would otherwise add to the counts that the first
            // case checks.
            messages_.clear();
            return std::exchange(path_, path);
        }();
        // A failed ASSERT inside Build does not leave this function by itself, so the failure is
        // picked up here before the copy is tried.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile::copy(source, path_));
        ASSERT_EQ(dmTavrickDB()->Login(path_, kPassword, false), 0);
        // The options are read before the article and to-do modules, the same order that
        // InitializeDataModules is later checked for.
        dmOptions()->Initialize();
        dmArticle()->Initialize();
        dmToDoTask()->Initialize();
    }

    // Commits at once but keeps the transaction context, so the change is in the store for
    // whatever is read next on this connection. The rows the modules hold in memory are not
    // touched.
    void Sql(const QString& sql) {
        TFbConnection& c = dmTavrickDB()->Connection();
        c.ExecuteImmediate(sql);
        c.Transaction().CommitRetaining();
    }
    // Gives the first field of the first row. With no row it gives an invalid QVariant, which
    // toInt turns into 0 and toString into an empty string, so a check against 0 cannot tell a
    // missing row from a stored zero.
    QVariant Scalar(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }
    // An article dated days from today.
    void AddArticle(int id, int days, int group, const char* draft, const char* lock, int posts = 0,
                    int status = 0, int kind = 0) {
        // Each arg call fills the lowest-numbered marker still left, so the calls follow the
        // numbers and not the order of the columns: kind fills %7 before status fills %8, although
        // %7 stands early in the values. The id is used three times: id 1 gives the title 'Entry
        // 1' and the GUID 'G1', and later checks rely on that title.
        Sql(QStringLiteral(
                "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID, "
                "CVKDAR_DRAFT, CVKDAR_LOCK, CVKDAR_POST_COUNT, CVKDAR_PUBLISH_STATUS) values "
                "(%1, dateadd(day, %2, current_date), 'Entry %1', %7, 'G%1', %3, '%4', '%5', %6, "
                "%8)")
                .arg(id)
                .arg(days)
                .arg(group)
                .arg(QLatin1String(draft), QLatin1String(lock))
                .arg(posts)
                .arg(kind)
                .arg(status));
    }
    // Sorted so that a comparison tests which articles a view holds, whatever order the view shows
    // them in.
    QList<int> Ids(TClientDataSet& ds) {
        QList<int> ids;
        for (int r = 0; r < ds.RecordCount(); ++r)
            ids << ds.ValueAt(r, ds.FieldIndex(QStringLiteral("CVKDAR_ID"))).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    QTemporaryDir dir_;
    QString path_;
    QStringList messages_;
};

TEST_F(DataModulesTest, NewStoreHasItsCollectionsCategoriesAndTags) {
    BuildFull();
    TdmArticle& a = *dmArticle();
    // The fixed collections have negative ids, and an id with no collection gives kGroupTypeNone
    // instead of an error.
    EXPECT_EQ(a.GetGroupType(-10), kGroupTypeDrafts);
    EXPECT_EQ(a.GetGroupType(12345), kGroupTypeNone);
    EXPECT_EQ(a.GetGroupType(-9), kGroupTypeNotes);
    // A store that has -10 gets no extra drafts collection.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_ARTICLE_GROUP")).toInt(), 10);
    EXPECT_EQ(
        Scalar(QStringLiteral("select CVKDAG_NAME from JEB_VKD_ARTICLE_GROUP where CVKDAG_ID = -2"))
            .toString(),
        QStringLiteral("Unclassified Entries"));
    // The store and the module differ on purpose in this check: the table holds "Unclassified
    // Entries" for -2, while the loaded rows show "Unclassified Journals". Code that needs the
    // stored name must not take it from this data set.
    ASSERT_TRUE(a.cdsArticleCategoryFullData.Locate(QStringLiteral("CVKDAG_ID"), -2));
    EXPECT_EQ(a.cdsArticleCategoryFullData.FieldValue(QStringLiteral("CVKDAG_NAME")).toString(),
              QStringLiteral("Unclassified Journals"));
    // SortField puts five of the fixed collections in the order -1, -10, -9, -2, -8 whatever their
    // ids. Collection -3 has no place of its own and gets 0.
    for (const auto& [id, sort] :
         std::vector<std::pair<int, int>>{{-1, 1}, {-10, 2}, {-9, 3}, {-2, 4}, {-8, 5}, {-3, 0}}) {
        ASSERT_TRUE(a.cdsArticleCategoryClone.Locate(QStringLiteral("CVKDAG_ID"), id)) << id;
        EXPECT_EQ(a.cdsArticleCategoryClone.FieldValue(QStringLiteral("SortField")).toInt(), sort)
            << id;
    }
    // Both lists leave out -8 and -10, which is how the 10 stored collections become 8 rows here.
    for (TClientDataSet* ds : {&a.cdsArticleCategory, &a.cdsArticleCategoryChoose}) {
        EXPECT_EQ(ds->RecordCount(), 8);
        EXPECT_FALSE(ds->Locate(QStringLiteral("CVKDAG_ID"), -8));
        EXPECT_FALSE(ds->Locate(QStringLiteral("CVKDAG_ID"), -10));
    }
    // Re-running the first step rewrites the rows instead of failing.
    Sql(QStringLiteral("update JEB_VKD_ARTICLE_GROUP set CVKDAG_NAME = 'x' where CVKDAG_ID = -1"));
    a.AddDefaultGroups();
    EXPECT_EQ(
        Scalar(QStringLiteral("select CVKDAG_NAME from JEB_VKD_ARTICLE_GROUP where CVKDAG_ID = -1"))
            .toString(),
        QStringLiteral("My Entries"));

    TdmToDoTask& t = *dmToDoTask();
    EXPECT_EQ(t.cdsToDoCategory.RecordCount(), 7);
    // Creating the defaults a second time must not double them: after loading again there are
    // still 7 categories. The clone drops the row with id -1 and so has 6.
    t.CreateDefaultCategories();
    t.LoadCategories();
    EXPECT_EQ(t.cdsToDoCategory.RecordCount(), 7);
    EXPECT_EQ(t.cdsToDoCategoryClone.RecordCount(), 6);
    EXPECT_FALSE(t.cdsToDoCategoryClone.Locate(QStringLiteral("CVKDTDC_ID"), -1));
    ASSERT_TRUE(t.cdsToDoCategory.Locate(QStringLiteral("CVKDTDC_ID"), -1));
    EXPECT_EQ(t.cdsToDoCategory.FieldValue(QStringLiteral("SortField")).toInt(), 1);

    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_TAG_LOOKUP where CVKDTL_NAME "
                                    "in ('Family', 'Personal', 'Work')"))
                  .toInt(),
              3);
    // A new collection gets a generated id and reaches the shared rows.
    const int32_t id = a.SaveGroupRow(a.cdsArticleCategoryFullData, false, 0, kGroupTypeFolder, -1,
                                      QStringLiteral("Travel"), 0.5, Date());
    EXPECT_GT(id, 0);
    EXPECT_TRUE(a.cdsArticleCategory.Locate(QStringLiteral("CVKDAG_ID"), id));
    EXPECT_EQ(a.FindGroupId(-1, QStringLiteral("Travel")), id);
    EXPECT_EQ(a.FindGroupId(-1, QStringLiteral("Nowhere")), 0);
}

TEST_F(DataModulesTest, ArticleViewsFiltersAndCounts) {
    BuildFull();
    // The five entries are chosen so that the views below differ: 1 is a draft of today, 2 is
    // yesterday's, locked and posted twice, 3 is ten days old and posted once, 4 is a draft of
    // tomorrow, and 5 is six days old. Entry 2 alone gets a tag.
    AddArticle(1, 0, -3, "Y", "N", 0, 0, 50);
    AddArticle(2, -1, -3, "N", "Y", 2, 4, 51);
    AddArticle(3, -10, -4, "N", "N", 1, 3, 2);
    AddArticle(4, 1, -4, "Y", "N");
    AddArticle(5, -6, -4, "N", "N");
    Sql(
        QStringLiteral("insert into JEB_VKD_ARTICLE_TAG (CVKDAT_CVKDAR_ID, CVKDAT_TAG_NAME) "
                       "values (2, 'Travel')"));
    TdmArticle& a = *dmArticle();
    // One call of LoadArticles with the ids it should give. The meaning of argument depends on
    // mode: a collection id in mode 1, a status number in mode 5, a category id in mode 6. The
    // text is the tag name in mode 7.
    struct TCase {
        const char* name;
        uint8_t mode;
        int argument;
        int16_t dateKind;
        QString text;
        QList<int> ids;
    };
    // A dateKind of 7 sets no date limit in the status views and 2 keeps the last seven days. For
    // "all in the last seven days" the offsets 0, -1 and -6 stay, while -10 is too old and +1 lies
    // ahead, which leaves 1, 2 and 5. Mode 0 goes by the date passed in, so even with 7 it gives
    // today's entry alone.
    const TCase cases[] = {
        {"one day", 0, 0, 7, {}, {1}},
        {"collection", 1, -4, 7, {}, {3, 4, 5}},
        {"collection this week", 1, -4, 2, {}, {5}},
        {"drafts", 4, 0, 7, {}, {1, 4}},
        {"all", 5, 1, 7, {}, {1, 2, 3, 4, 5}},
        {"all in the last seven days", 5, 1, 2, {}, {1, 2, 5}},
        {"yesterday", 5, 1, 1, {}, {2}},
        {"published", 5, 3, 7, {}, {2, 3}},
        {"locked", 5, 5, 7, {}, {2}},
        {"never posted", 5, 6, 7, {}, {1, 4, 5}},
        {"tag in another case", 7, 0, 7, QStringLiteral("TRAVEL"), {2}},
        {"no tags", 7, 12, 7, {}, {1, 3, 4, 5}},
        {"no category", 6, -2, 7, {}, {1, 2, 3, 4, 5}},
    };
    for (const TCase& c : cases) {
        a.LoadArticles(c.mode, c.argument, c.dateKind, c.text, Date());
        EXPECT_EQ(Ids(a.cdsArticle), c.ids) << c.name;
    }
    // Drafts, then a status view: the clone stays on the drafts.
    a.LoadArticles(4, 0, 7, {}, Date());
    a.LoadArticles(5, 1, 7, {}, Date());
    EXPECT_EQ(a.cdsArticle.RecordCount(), 5);
    EXPECT_EQ(Ids(a.cdsArticleClone), (QList<int>{1, 4}));

    a.LoadArticles(5, 1, 7, {}, Date());
    // ArticleFormat is worked out from the stored article type: 50 gives 0 and 51 gives 1, while
    // type 2 leaves the field empty, which is not the same as 0.
    for (const auto& [id, format] :
         std::vector<std::pair<int, QVariant>>{{1, 0}, {2, 1}, {3, QVariant()}}) {
        ASSERT_TRUE(a.cdsArticle.Locate(QStringLiteral("CVKDAR_ID"), id));
        EXPECT_EQ(a.cdsArticle.FieldValue(QStringLiteral("ArticleFormat")), format) << id;
    }
    ASSERT_TRUE(a.cdsArticle.Locate(QStringLiteral("CVKDAR_ID"), 2));
    EXPECT_EQ(a.cdsArticle.FieldValue(QStringLiteral("ProcessedPublishStatus")).toInt(), 4);
    EXPECT_EQ(a.cdsArticle.FieldValue(QStringLiteral("LockIconIndex")).toInt(), 1);
    EXPECT_EQ(a.cdsArticle.FieldValue(QStringLiteral("CollectionName")).toString(),
              QStringLiteral("Entries"));

    // The numbers are those that mode 5 takes as its argument, so a count must equal the length of
    // its list above: 1 gives all five, 3 the two published, 5 the one locked and 6 the three
    // never posted.
    EXPECT_EQ(a.CountArticles(1), 5);
    EXPECT_EQ(a.CountArticles(3), 2);
    EXPECT_EQ(a.CountArticles(4), 2);
    EXPECT_EQ(a.CountArticles(5), 1);
    EXPECT_EQ(a.CountArticles(6), 3);
    EXPECT_EQ(a.CountArticles(7), 2);
    // The tag is stored as 'Travel', so the lookup ignores case. A name of blanks counts the
    // entries without a tag: five entries less the tagged one is 4.
    EXPECT_EQ(a.CountWithTag(QStringLiteral("travel")), 1);
    EXPECT_EQ(a.CountWithTag(QStringLiteral("   ")), 4);
    EXPECT_EQ(a.CountInCategory(TdmArticle::NoCategoryId(), {}), 5);

    // A name with a quote is a value, never statement text.
    a.LoadArticles(7, 0, 7, QStringLiteral("x' or 1=1 --"), Date());
    EXPECT_EQ(a.cdsArticle.RecordCount(), 0);

    // The entries were added by SQL after Initialize had run, so the recent list has to be read
    // again before it can show them.
    a.RefreshRecentList();
    EXPECT_EQ(a.RecentTitles().size(), 5);
}

TEST_F(DataModulesTest, LockDraftMoveAndDeleteMirrorTheStore) {
    BuildFull();
    AddArticle(1, 0, -3, "N", "N");
    AddArticle(2, 0, -3, "Y", "N");
    AddArticle(3, 0, -3, "N", "N");
    TdmArticle& a = *dmArticle();
    // Loads the day counts now, so that the removals further down have counts to bring up to date.
    a.LoadArticleDates();
    a.LoadArticles(5, 1, 7, {}, Date());
    // Reads the column from the store itself, so a change made just in the loaded rows cannot
    // pass.
    const auto stored = [&](const char* column, int id) {
        return Scalar(QStringLiteral("select %1 from JEB_VKD_ARTICLE where CVKDAR_ID = %2")
                          .arg(QLatin1String(column))
                          .arg(id))
            .toString();
    };
    // The result is the state after the toggle, not success: the same call gives true when it
    // locks the entry and false when it unlocks it again.
    EXPECT_TRUE(a.ToggleLock(a.cdsArticleClone, 1, false));
    EXPECT_EQ(stored("CVKDAR_LOCK", 1), QStringLiteral("Y"));
    ASSERT_TRUE(a.cdsArticleClone.Locate(QStringLiteral("CVKDAR_ID"), 1));
    EXPECT_EQ(a.cdsArticleClone.FieldValue(QStringLiteral("CVKDAR_LOCK")).toString(),
              QStringLiteral("Y"));
    EXPECT_FALSE(a.ToggleLock(a.cdsArticleClone, 1, false));
    EXPECT_EQ(stored("CVKDAR_LOCK", 1), QStringLiteral("N"));

    a.LoadArticles(4, 0, 7, {}, Date());
    // Here false means that the entry is no longer a draft. It then has no place in the drafts
    // view, and as it was the one draft, the clone is left empty.
    EXPECT_FALSE(a.ToggleDraft(a.cdsArticleClone, 2, true));
    EXPECT_EQ(stored("CVKDAR_DRAFT", 2), QStringLiteral("N"));
    EXPECT_EQ(a.cdsArticleClone.RecordCount(), 0);

    a.LoadArticles(5, 1, 7, {}, Date());
    // The collection comes first and the article second, and both are plain integers, so swapped
    // arguments would still compile.
    a.MoveArticleToGroup(-5, 3);
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDAR_CVKDAG_ID from JEB_VKD_ARTICLE where "
                                    "CVKDAR_ID = 3"))
                  .toInt(),
              -5);
    ASSERT_TRUE(a.cdsArticle.Locate(QStringLiteral("CVKDAR_ID"), 3));
    EXPECT_EQ(a.cdsArticle.FieldValue(QStringLiteral("CVKDAR_CVKDAG_ID")).toInt(), -5);

    // A write the store refuses leaves the rows as they were.
    a.LoadArticles(0, 0, 7, {}, Date());
    // The exception has to exist before the trigger that names it, and Sql commits after each
    // statement. The trigger refuses just those updates that leave the lock at 'Y', so the
    // deletions below still go through.
    Sql(QStringLiteral("create exception E_NO 'refused'"));
    Sql(
        QStringLiteral("create trigger T_NO for JEB_VKD_ARTICLE before update as begin "
                       "if (new.CVKDAR_LOCK = 'Y') then exception E_NO; end"));
    // The error reaches the caller, and the loaded row must still say 'N': the store is written
    // first and the row follows only if that worked.
    EXPECT_THROW(a.SetArticleLock(3, true), EFbError);
    ASSERT_TRUE(a.cdsArticleClone.Locate(QStringLiteral("CVKDAR_ID"), 3));
    EXPECT_EQ(a.cdsArticleClone.FieldValue(QStringLiteral("CVKDAR_LOCK")).toString(),
              QStringLiteral("N"));

    // The second is being published: it stays, and only it is named.
    const QString longTitle = QString(41, u'x');
    // Stands in for the publishing queue and reports a running job for article 2 alone.
    // RemoveArticles must skip that one and still delete the articles on either side of it.
    a.SetJobInProgressQuery([](int32_t id) { return id == 2; });
    a.RemoveArticles({{1, QStringLiteral("One")}, {2, longTitle}, {3, QStringLiteral("Three")}});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_ARTICLE")).toInt(), 1);
    EXPECT_EQ(Ids(a.cdsArticleClone), QList<int>{2});
    // The map has one key per day with entries. Article 2 is still there, so today keeps its key.
    EXPECT_EQ(a.ArticleDayCounts(QDate(1800, 1, 1), QDate(9999, 12, 31)).size(), 1);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].endsWith(QStringLiteral("\r\n\r\n") + QString(37, u'x') +
                                      QStringLiteral("...")));
    EXPECT_EQ(ShortArticleTitle(QString(40, u'y')), QString(40, u'y'));
}

TEST_F(DataModulesTest, MonthCountsOfAYear) {
    BuildFull();
    for (int i = 1; i <= 5; ++i)
        Sql(QStringLiteral(
                "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                "CVKDAR_ARTICLE_TITLE, "
                "CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID) values (%1, '2021-03-%1', "
                "'t', 0, 'G%1', -3)")
                .arg(i));
    // The same month a year later, which must not be added to the March of 2021.
    Sql(
        QStringLiteral("insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                       "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID) "
                       "values (9, '2022-03-01', 't', 0, 'G9', -3)"));
    TdmArticleMonthViewMode& m = *dmArticleMonthViewMode();
    // The month module makes the controller and hands out a plain pointer. It goes back through
    // RemoveController below and is not used after that.
    TKibArticleMonthViewDataController* view = m.CreateController();
    // The entries went in behind the module's back: read as a start would.
    dmArticle()->LoadArticleDates();
    // Asked for before the first load: the rows are built first.
    m.LoadYear(2021);
    // Twelve months and a root row. Hiding the root in the controller's view leaves 12 there, and
    // month 13 has no entries rather than being an error.
    EXPECT_EQ(m.cdsMonthViewMode.RecordCount(), 13);
    EXPECT_EQ(view->View().RecordCount(), 13);
    EXPECT_EQ(m.GetMonthArticleCount(3), 5);
    EXPECT_EQ(m.GetMonthArticleCount(4), 0);
    EXPECT_EQ(m.GetMonthArticleCount(13), 0);
    ASSERT_TRUE(m.cdsMonthViewMode.Locate(QStringLiteral("Month"), 3));
    // The count is added to the name only when there is one: March has five entries and reads
    // "March (5)", while April has none and stays "April".
    EXPECT_EQ(m.cdsMonthViewMode.FieldValue(QStringLiteral("MonthNameWithCount")).toString(),
              QStringLiteral("March (5)"));
    ASSERT_TRUE(m.cdsMonthViewMode.Locate(QStringLiteral("Month"), 4));
    EXPECT_EQ(m.cdsMonthViewMode.FieldValue(QStringLiteral("MonthNameWithCount")).toString(),
              QStringLiteral("April"));
    view->SetShowRoot(false);
    EXPECT_EQ(view->View().RecordCount(), 12);
    // A month without entries can take the focus as well.
    view->FocusMonth(7);
    EXPECT_EQ(view->GetFocusedMonth(), 7);
    m.RemoveController(view);

    // A deleted article leaves the count at once.
    TdmArticle& a = *dmArticle();
    a.LoadArticleDates();
    // The month module is not refreshed or loaded again here, so the drop from 5 to 4 has to come
    // from the article module's own deletion.
    a.RemoveArticle(1);
    EXPECT_EQ(m.GetMonthArticleCount(3), 4);
}

// The month counts come from the day counts the calendar holds, not from a
// read of their own: they must match the store's own count per month at the
// ends of months and years, and follow a moved or deleted entry.
TEST_F(DataModulesTest, MonthCountsFromTheDayCountsMatchTheStoreAndFollowChanges) {
    BuildFull();
    // Dates on both sides of each border: the last and first days of years, and the last day of
    // January next to the first of February. An error of one day would move an entry into the
    // wrong month or year.
    const QList<std::pair<int, const char*>> entries = {
        {1, "2020-12-31"}, {2, "2021-01-01"}, {3, "2021-01-01"}, {4, "2021-01-31"},
        {5, "2021-02-01"}, {6, "2021-12-31"}, {7, "2022-01-01"}};
    for (const auto& [id, day] : entries)
        Sql(QStringLiteral("insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                           "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, "
                           "CVKDAR_CVKDAG_ID) values (%1, '%2', 't', 0, 'G%1', -3)")
                .arg(id)
                .arg(QLatin1String(day)));
    TKibArticleYearlyCountArray kept;
    // A module that has not loaded its dates returns false, which lets a caller tell "not known
    // yet" from a year without entries.
    EXPECT_FALSE(TdmArticle().GetYearlyCounts(2021, kept));
    // The entries went in behind the module's back: read as a start would.
    TdmArticle& a = *dmArticle();
    a.LoadArticleDates();

    IPtr<ILannixArticle> domain;
    LannixRoot()->GetArticle(domain.put());
    ASSERT_TRUE(domain);
    // Reduces the records to month and count, which can be compared as lists and printed when they
    // differ.
    const auto pairs = [](const TKibArticleYearlyCountArray& counts) {
        QList<std::pair<int, int>> list;
        for (const TKibArticleYearlyCountRec& c : counts)
            list.append({c.Month, c.ArticleCount});
        return list;
    };
    // Compares the kept counts with those of the article interface for four years; 2019 has no
    // entries at all and must come out empty on both sides. It writes into the shared kept array
    // and ends on 2022, so 2021 has to be asked for again before its values are checked.
    const auto matchStore = [&] {
        for (int year : {2019, 2020, 2021, 2022}) {
            TKibArticleYearlyCountArray stored;
            domain->GetYearlyCounts(year, stored);
            ASSERT_TRUE(a.GetYearlyCounts(year, kept));
            EXPECT_EQ(pairs(kept), pairs(stored)) << year;
        }
    };
    matchStore();
    ASSERT_TRUE(a.GetYearlyCounts(2021, kept));
    // January has entries 2, 3 and 4, February has entry 5 and December entry 6. Months without
    // entries are left out instead of listed with 0.
    EXPECT_EQ(pairs(kept), (QList<std::pair<int, int>>{{1, 3}, {2, 1}, {12, 1}}));
    // Both ends of the asked range count.
    EXPECT_EQ(a.ArticleDayCounts(QDate(2021, 1, 1), QDate(2021, 1, 31)),
              (QMap<QDate, int>{{QDate(2021, 1, 1), 2}, {QDate(2021, 1, 31), 1}}));

    TdmArticleMonthViewMode& m = *dmArticleMonthViewMode();
    m.LoadYear(2021);
    EXPECT_EQ(m.GetMonthArticleCount(1), 3);

    // Entry 4 moves from January to February through a save.
    Sql(QStringLiteral(
        "update JEB_VKD_ARTICLE set CVKDAR_ARTICLE_DATE = '2021-02-15' where CVKDAR_ID = 4"));
    // Tells the module the entry's new day after the store has been changed. The module has to
    // take the entry off its old day itself, and the month rows follow at the Refresh: January
    // goes from 3 to 2 and February from 1 to 2.
    a.StoreDateRow(4, EncodeDateTime(2021, 2, 15));
    m.Refresh();
    EXPECT_EQ(m.GetMonthArticleCount(1), 2);
    EXPECT_EQ(m.GetMonthArticleCount(2), 2);
    matchStore();

    // A deletion moves the counts without a refresh by the caller.
    a.RemoveArticle(5);
    // February held entries 4 and 5; with 5 deleted, the moved entry 4 remains.
    EXPECT_EQ(m.GetMonthArticleCount(2), 1);
    matchStore();
}

// The calendar reads one row per day with entries and their count; a saved
// or deleted entry moves the counts; the start's recent list is the one the
// store gives, newest first.
TEST_F(DataModulesTest, ArticleDaysAreCountsPerDayThatFollowSavesAndDeletes) {
    BuildFull();
    AddArticle(1, -2, -3, "N", "N");
    AddArticle(2, -2, -3, "N", "N");
    AddArticle(3, 0, -3, "N", "N");
    // An early modification date puts entry 1 at the end of the newest-first list, which the
    // checks on the last title depend on.
    Sql(
        QStringLiteral("update JEB_VKD_ARTICLE set CVKDAR_DATE_MODIFIED = current_date - 3 where "
                       "CVKDAR_ID = 1"));
    TdmArticle& a = *dmArticle();
    // The range is wide enough to take in all the entries, so the whole map can be compared and a
    // day left behind would show up.
    const auto days = [&] { return a.ArticleDayCounts(QDate(1800, 1, 1), QDate(9999, 12, 31)); };
    const QDate today = QDate::currentDate();
    // Initialize already ran in BuildFull, before these entries existed. Running it again reads
    // the days and the recent list as a start does, and the explicit refresh below must give the
    // same last title.
    a.Initialize();
    EXPECT_EQ(days(), (QMap<QDate, int>{{today.addDays(-2), 2}, {today, 1}}));
    EXPECT_EQ(a.RecentTitles().size(), 3);
    EXPECT_EQ(a.RecentTitles().last(), QStringLiteral("Entry 1"));
    a.RefreshRecentList();
    EXPECT_EQ(a.RecentTitles().last(), QStringLiteral("Entry 1"));

    // Entry 2 moves to today; the day it left is not known to the caller.
    Sql(
        QStringLiteral("update JEB_VKD_ARTICLE set CVKDAR_ARTICLE_DATE = current_date where "
                       "CVKDAR_ID = 2"));
    a.StoreDateRow(2, DateTimeFromQDateTime(today.startOfDay()));
    // The old day drops from 2 to 1 and today rises from 1 to 2, although StoreDateRow was given
    // just the id and the new day.
    EXPECT_EQ(days(), (QMap<QDate, int>{{today.addDays(-2), 1}, {today, 2}}));
    a.RemoveArticles({{1, QStringLiteral("Entry 1")}, {3, QStringLiteral("Entry 3")}});
    // Deleting entry 1 empties its day, and the day leaves the map instead of staying with a count
    // of 0. Today goes from 2 to 1.
    EXPECT_EQ(days(), (QMap<QDate, int>{{today, 1}}));
    // "My Recent Entries" lists what is left.
    ASSERT_EQ(a.cdsMostRecentArticleUI.RecordCount(), 1);
    EXPECT_EQ(a.cdsMostRecentArticleUI.ValueAt(
                  0, a.cdsMostRecentArticleUI.FieldIndex(QStringLiteral("CVKDAR_ID"))),
              2);
}

// Today's list read ahead for the first view must still be the store's when
// a save came in between or another day is asked for.
TEST_F(DataModulesTest, TodaysListReadAtSignInIsTheStoresOwnWhenFirstShown) {
    BuildFull();
    AddArticle(1, 0, -3, "N", "N");
    AddArticle(2, -2, -3, "N", "N");
    TdmArticle& a = *dmArticle();
    // The date without its time, so that it compares equal to the day of an entry.
    const TDateTime today = DatePart(Now());
    a.Initialize();
    a.ReadTodaysListAhead();
    a.LoadArticles(0, 0, 0, {}, today);
    EXPECT_EQ(Ids(a.cdsArticleClone), (QList<int>{1}));

    // The list is read ahead while entry 2 is still two days old. The save reported by
    // StoreDateRow must make that list void, or the view would show entry 1 alone.
    a.ReadTodaysListAhead();
    Sql(
        QStringLiteral("update JEB_VKD_ARTICLE set CVKDAR_ARTICLE_DATE = current_date where "
                       "CVKDAR_ID = 2"));
    a.StoreDateRow(2, today);
    a.LoadArticles(0, 0, 0, {}, today);
    EXPECT_EQ(Ids(a.cdsArticleClone), (QList<int>{1, 2}));

    AddArticle(3, -1, -3, "N", "N");
    a.ReadTodaysListAhead();
    // The list read ahead is for today, so asking for yesterday must go to the store and give
    // entry 3.
    a.LoadArticles(0, 0, 0, {}, today - 1);
    EXPECT_EQ(Ids(a.cdsArticleClone), (QList<int>{3}));
    // Only the first list may be the one read ahead.
    AddArticle(4, 0, -3, "N", "N");
    // Entry 4 came in by SQL after the last read ahead and the module was not told. It shows up
    // only if this load reads the store, so the list read ahead must have been dropped by the load
    // before.
    a.LoadArticles(0, 0, 0, {}, today);
    EXPECT_EQ(Ids(a.cdsArticleClone), (QList<int>{1, 2, 4}));
}

TEST_F(DataModulesTest, ArticleStepsOfTheUpgrade) {
    // Stops at early versions to see which step brings what: the type of -2 is there at 8, its new
    // name and the notes collection -9 at 9, and the drafts collection -10 by 16.
    Build(8);
    EXPECT_EQ(dmArticle()->GetGroupType(-2), kGroupTypeUnclassified);
    Build(9, 8);
    EXPECT_EQ(
        Scalar(QStringLiteral("select CVKDAG_NAME from JEB_VKD_ARTICLE_GROUP where CVKDAG_ID = -2"))
            .toString(),
        QStringLiteral("Unclassified Entries"));
    EXPECT_EQ(dmArticle()->GetGroupType(-9), kGroupTypeNotes);
    Build(16, 9);
    EXPECT_EQ(dmArticle()->GetGroupType(-10), kGroupTypeDrafts);
    // Articles of a folder under -10, and of one two levels below it.
    Sql(
        QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_PID, CVKDAG_NAME, "
                       "CVKDAG_TYPE) values (100, -10, 'a', 2)"));
    Sql(
        QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_PID, CVKDAG_NAME, "
                       "CVKDAG_TYPE) values (101, 100, 'b', 2)"));
    // Articles 1 and 2 sit one and two levels below the drafts collection and 3 lies outside it.
    // None is marked as a draft, and the GUIDs start with 'old' so that the next step's new ones
    // can be told apart.
    for (const auto& [id, group] : std::vector<std::pair<int, int>>{{1, 100}, {2, 101}, {3, -3}})
        Sql(QStringLiteral("insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                           "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, "
                           "CVKDAR_CVKDAG_ID, CVKDAR_DRAFT) values (%1, current_date, 't', 0, "
                           "'old%1', %2, 'N')")
                .arg(id)
                .arg(group));
    // The step to 17 gives the articles new GUIDs. Counting distinct values that do not start with
    // 'old' proves both that all three were replaced and that no two are alike.
    Build(17, 16);
    EXPECT_EQ(Scalar(QStringLiteral("select count(distinct CVKDAR_GUID) from JEB_VKD_ARTICLE "
                                    "where CVKDAR_GUID not starting with 'old'"))
                  .toInt(),
              3);
    // The remaining steps do away with folders under -10: articles 1 and 2 move to -2 and become
    // drafts, while 3 keeps its collection.
    Build(kSchemaVersion, 17);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_ARTICLE where "
                                    "CVKDAR_CVKDAG_ID = -2 and CVKDAR_DRAFT = 'Y'"))
                  .toInt(),
              2);
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDAR_CVKDAG_ID from JEB_VKD_ARTICLE where "
                                    "CVKDAR_ID = 3"))
                  .toInt(),
              -3);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_ARTICLE_GROUP where "
                                    "CVKDAG_PID = -10"))
                  .toInt(),
              0);

    // Keywords to tags, on rows whose blogs do not matter here.
    Sql(
        QStringLiteral("alter table JEB_VKD_ARTICLE_BLOG_PROP drop constraint "
                       "FK_CVKDABP_CVKDBL_ID"));
    for (const auto& [id, keywords] : std::vector<std::pair<int, const char*>>{
             {1, "red, blue"}, {2, "sun;moon"}, {3, "one two,three"}})
        Sql(QStringLiteral("insert into JEB_VKD_ARTICLE_BLOG_PROP (CVKDABP_CVKDAR_ID, "
                           "CVKDABP_CVKDBL_ID, CVKDABP_KEYWORD) values (%1, 1, '%2')")
                .arg(id)
                .arg(QLatin1String(keywords)));
    dmArticle()->MigrateArticleData();
    // Commas and semicolons both part the keywords, and the blank after a comma is dropped, so
    // "red, blue" gives "red" and "blue". A blank inside a keyword stays, as in "one two". The
    // inner query sorts by article and then by name, hence blue before red.
    EXPECT_EQ(Scalar(QStringLiteral("select list(CVKDAT_TAG_NAME, '|') from (select "
                                    "CVKDAT_TAG_NAME from JEB_VKD_ARTICLE_TAG order by "
                                    "CVKDAT_CVKDAR_ID, CVKDAT_TAG_NAME)"))
                  .toString(),
              QStringLiteral("blue|red|moon|sun|one two|three"));
}

TEST_F(DataModulesTest, ToDoDefaultsAndAFailedWriteCancelled) {
    BuildFull();
    TdmToDoTask& t = *dmToDoTask();
    TClientDataSet& tasks = t.cdsToDoClone;
    tasks.Append();
    // Status 2 is paired with 40 percent on purpose: posting must store 100 and keep the 40 in
    // PreviousComplete, from where it can come back.
    tasks.SetFieldValue(QStringLiteral("CVKDTDT_STATUS"), 2);
    tasks.SetFieldValue(QStringLiteral("CVKDTDT_COMPLETE"), 40);
    ASSERT_TRUE(t.PostTask(tasks));
    // No id was set before the post, so it is read from the row afterwards.
    const int id = tasks.FieldValue(QStringLiteral("CVKDTDT_ID")).toInt();
    const auto stored = [&](const char* column) {
        return Scalar(QStringLiteral("select %1 from JEB_VKD_TODO_TASK where CVKDTDT_ID = %2")
                          .arg(QLatin1String(column))
                          .arg(id));
    };
    EXPECT_EQ(stored("CVKDTDT_SUBJECT").toString(), QStringLiteral("New Task"));
    EXPECT_EQ(stored("CVKDTDT_COMPLETE").toInt(), 100);
    // No date was entered, and the store then holds 5 May 1708 in place of an empty value. Code
    // that reads the column has to expect that day.
    EXPECT_EQ(stored("CVKDTDT_TASK_DATE").toDate(), QDate(1708, 5, 5));
    EXPECT_EQ(tasks.FieldValue(QStringLiteral("PreviousComplete")).toInt(), 40);
    EXPECT_TRUE(tasks.FieldValue(QStringLiteral("CheckComplete")).toBool());
    EXPECT_TRUE(t.cdsAllTask.Locate(QStringLiteral("CVKDTDT_ID"), id));

    tasks.Edit();
    // Leaving status 2 brings back the 40 kept earlier, without the percentage being entered
    // again.
    tasks.SetFieldValue(QStringLiteral("CVKDTDT_STATUS"), 1);
    ASSERT_TRUE(t.PostTask(tasks));
    EXPECT_EQ(stored("CVKDTDT_COMPLETE").toInt(), 40);

    // A second task with the same id: told, and not kept in the list.
    const int before = tasks.RecordCount();
    // The appended row takes an id already in use, so the store refuses it. PostTask then returns
    // false and must also cancel the new row, which the unchanged record count shows.
    tasks.Append();
    tasks.SetFieldValue(QStringLiteral("CVKDTDT_ID"), id);
    tasks.SetFieldValue(QStringLiteral("CVKDTDT_SUBJECT"), QStringLiteral("Copy"));
    EXPECT_FALSE(t.PostTask(tasks));
    EXPECT_EQ(tasks.RecordCount(), before);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0],
              QStringLiteral("There is a same ID has already existed in the database."));
}

TEST_F(DataModulesTest, ChosenPingProvidersAndTheDefaultFtpAccount) {
    BuildFull();
    const TVeyPingServiceProviderArray builtIn = {
        {1, QStringLiteral("Zed"), QStringLiteral("a"), 1, 1},
        {2, QStringLiteral("Alpha"), QStringLiteral("b"), 0, 1},
        {3, QStringLiteral("Mid"), QStringLiteral("c"), 0, 0}};
    // Supplies the provider list in place of the real source. Returning true reports success, and
    // the second argument is left as it came.
    const auto source = [&](TVeyPingServiceProviderArray& p, QString&) {
        p = builtIn;
        return true;
    };
    {
        TdmPingProvider pings(source);
        TVeyIntegerArray ids;
        pings.GetShownProviderIds(ids);
        // With nothing chosen, the two providers whose last number is 1 are shown. Alpha (2) comes
        // before Zed (1).
        EXPECT_EQ(ids, (TVeyIntegerArray{2, 1}));  // by name
        IPtr<ILannixOptions> options;
        LannixRoot()->GetOptions(options.put());
        // 999 matches no provider and must be passed over when the choice is applied, which leaves
        // Mid alone.
        options->SetChosenPingProviders({3, 999});
    }
    // Another sign-in: the choice comes back from the store.
    dmTavrickDB()->CloseDatabase();
    ASSERT_EQ(dmTavrickDB()->Login(path_, kPassword, false), 0);
    TdmPingProvider pings(source);
    pings.ApplyChosenProviders();
    TKibPingProviderInfoArray shown;
    pings.GetShownProviders(shown);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Name, QStringLiteral("Mid"));

    dmOptions()->Initialize();
    TdmFTPAccounts ftp;
    ftp.Reload();
    // Without accounts the combo list still has one row, "None", which is not part of the account
    // list itself.
    EXPECT_EQ(ftp.cdsFTPAccount.RecordCount(), 0);
    ASSERT_EQ(ftp.cdsFTPAccountCloneCombo.RecordCount(), 1);
    EXPECT_EQ(ftp.cdsFTPAccountCloneCombo.ValueAt(
                  0, ftp.cdsFTPAccountCloneCombo.FieldIndex(QStringLiteral("CVKDF_NAME"))),
              QStringLiteral("None"));
    // The enciphered password is read whole, however long.
    const QString cipher(400, QLatin1Char('c'));
    Sql(QStringLiteral("insert into JEB_VKD_FTP (CVKDF_ID, CVKDF_NAME, CVKDF_PASSWORD) values "
                       "(5, 'Site', '%1')")
            .arg(cipher));
    ftp.Reload();
    EXPECT_EQ(ftp.cdsFTPAccount.FieldValue(QStringLiteral("CVKDF_PASSWORD")).toString(), cipher);
    // There is no account 77. The option is stored all the same, and account 5 keeps 'N' because
    // the ids do not match.
    ftp.SetDefaultAccount(77);
    ASSERT_EQ(ftp.cdsFTPAccount.RecordCount(), 1);
    EXPECT_EQ(ftp.cdsFTPAccount.FieldValue(QStringLiteral("IsDefault")).toString(),
              QStringLiteral("N"));
    int32_t stored = 0;
    // Reads the options from the store again, so the check does not merely see the value still
    // held in memory.
    dmOptions()->Reload();
    EXPECT_TRUE(dmOptions()->GetIntOption(QStringLiteral("DEFAULTFTP"), stored, 0));
    EXPECT_EQ(stored, 77);
    ftp.LocateForMaintenance(5);
    EXPECT_EQ(ftp.cdsFTPAccountMaintenance.FieldValue(QStringLiteral("CVKDF_ID")).toInt(), 5);
}

// After a sign-in every built module reads the store again, the options first;
// modules that were not built are passed over.
TEST_F(DataModulesTest, SignInReinitialisesEveryBuiltModuleInOrder) {
    BuildFull();
    SetdmFileType(std::make_unique<TdmFileType>());
    SetdmFTPAccounts(std::make_unique<TdmFTPAccounts>());
    InitializeDataModules();
    // Searches the loaded rows, not the store, to tell whether the module has read again. Active
    // is tested first because the set may be closed, and the answer is then false.
    const auto hasExtension = [] {
        TClientDataSet& set = dmFileType()->cdsFileType;
        const int field = set.FieldIndex(QStringLiteral("CVKDFT_FILE_EXT"));
        for (int row = 0; set.Active() && row < set.RecordCount(); ++row)
            if (set.ValueAt(row, field) == QStringLiteral("webp"))
                return true;
        return false;
    };
    const auto ftpAccounts = [] { return dmFTPAccounts()->cdsFTPAccount.RecordCount(); };
    // The lists must be empty to begin with, or the later checks would not show that a new read
    // took place.
    ASSERT_FALSE(hasExtension());
    ASSERT_EQ(ftpAccounts(), 0);
    ASSERT_EQ(dmToDoTask()->cdsAllTask.RecordCount(), 0);

    Sql(QStringLiteral("insert into JEB_VKD_FILE_TYPE (CVKDFT_FILE_EXT) values ('webp')"));
    Sql(QStringLiteral("insert into JEB_VKD_FTP (CVKDF_ID, CVKDF_NAME) values (5, 'Site')"));
    Sql(QStringLiteral(
        "insert into JEB_VKD_TODO_TASK (CVKDTDT_ID, CVKDTDT_SUBJECT) values (1, 'Call')"));
    // Works whether or not the option already has a row, since matching finds it by its code.
    Sql(
        QStringLiteral("update or insert into JEB_VKD_OPTIONS (CVKDO_CODE, CVKDO_VALUE) values "
                       "('USE_TZONE', 1) matching (CVKDO_CODE)"));
    dmTavrickDB()->CloseDatabase();
    ASSERT_EQ(dmTavrickDB()->Login(path_, kPassword, false), 0);

    // Empty until the receiver is called, so a receiver that never ran is not mistaken for one
    // that was given false.
    std::optional<bool> useTimeZone;
    bool othersStillOld = false;
    // Called while the options are being initialised. At that moment it looks at the file types
    // and FTP accounts: if both still lack the rows added above, the options were read before
    // them.
    dmOptions()->UseTimeZoneReceiver = [&](bool value) {
        useTimeZone = value;
        othersStillOld = !hasExtension() && ftpAccounts() == 0;
    };
    InitializeDataModules();
    // The receiver refers to locals of this test and would be called again by the last
    // InitializeDataModules, so it is removed once its values are in.
    dmOptions()->UseTimeZoneReceiver = nullptr;
    EXPECT_EQ(useTimeZone, true);
    EXPECT_TRUE(othersStillOld);
    EXPECT_TRUE(hasExtension());
    EXPECT_EQ(ftpAccounts(), 1);
    EXPECT_EQ(dmToDoTask()->cdsAllTask.RecordCount(), 1);

    SetdmFTPAccounts(nullptr);
    SetdmFileType(nullptr);
    SetdmToDoTask(nullptr);
    // Three slots are empty now while the others are still filled. The call must test each slot
    // before using it instead of expecting a full set.
    EXPECT_NO_THROW(InitializeDataModules());
}

}  // namespace

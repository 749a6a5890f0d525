/*
 * Checks the statement list that defines the Firebird schema, and the runner that applies it to
 * create a store or upgrade an older one. Statements are grouped by version; a commit marker ends
 * a group and may also split it. The upgrade tests build a store up to some version, give its open
 * connection to a runner together with a host, then check version, metadata, plans or rows. The
 * host is told of data steps and version writes, so a recording one shows their order and can make
 * a step fail. Failure tests swap in a list with one broken statement and follow what stays
 * committed.
 */
#include "SchemaStatements.h"
#include "SchemaTestSupport.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Initialised before main runs, so TestDataDir() must not depend on anything main prepares.
const QString kGolden = TestDataDir() + QStringLiteral("/schema/extract.sql");

// One new store shared by the read-only checks; building takes seconds.
class NewStoreTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The extract is taken here and kept as text,
    // so the metadata check needs no further connection. Tests sharing this store must not write
    // to it, or their results would depend on the order they run in.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        path_ = dir_->filePath(QStringLiteral("new.jov"));
        BuildStore(path_);
        extract_ = ExtractSchema(path_);
    }
    static void TearDownTestSuite() {
        // Deleting the object removes the folder and the store in it. path_ keeps its text but
        // then names a file that is gone, so it is valid only between set-up and this call.
        delete dir_;
        dir_ = nullptr;
    }

    // Opens its own connection for one statement and returns the first column of the first row. No
    // row gives an invalid QVariant, whose text is empty, so a missing row fails against an
    // expected text that is not empty. The query is declared after the connection and so is
    // destroyed before it.
    static QVariant Scalar(const QString& sql) {
        TFbConnection db;
        db.Open(path_);
        TFbQuery q(db);
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }

    static QTemporaryDir* dir_;
    static QString path_;
    static QString extract_;
};

QTemporaryDir* NewStoreTest::dir_ = nullptr;
QString NewStoreTest::path_;
QString NewStoreTest::extract_;

TEST(SchemaStatementsTest, GroupsAreOrderedAndEndWithCommit) {
    const QList<TSchemaStatement>& rows = SchemaStatements();
    ASSERT_FALSE(rows.isEmpty());
    QList<int> groups;
    int markers = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // SQLLine is the index in the whole list and does not restart at a new group.
        EXPECT_EQ(rows[i].SQLLine, i);
        if (i > 0) {
            EXPECT_GE(rows[i].Version, rows[i - 1].Version);
        }
        // A version is added when it differs from the last one seen. Together with the
        // non-decreasing check above, this makes the size of the list the number of distinct
        // groups.
        if (groups.isEmpty() || groups.last() != rows[i].Version)
            groups.append(rows[i].Version);
        markers += IsCommitMarker(rows[i].SQL);
        // The first half of the condition covers the final row, where rows[i + 1] would be past
        // the end.
        const bool last = i + 1 == rows.size() || rows[i + 1].Version != rows[i].Version;
        if (last) {
            EXPECT_TRUE(IsCommitMarker(rows[i].SQL)) << rows[i].Version;
        }
    }
    EXPECT_EQ(groups.size(), 80);
    // With one closing marker for each of the 80 groups, 112 markers leave 32 inside groups. Those
    // split a group into several transactions, which matters when a run fails halfway.
    EXPECT_EQ(markers, 112);
    EXPECT_EQ(groups.first(), 1);
    EXPECT_EQ(groups.last(), 9107);
}

// The semicolon is part of the marker: letter case may vary, but the bare word and the longer form
// do not count.
TEST(SchemaStatementsTest, CommitMarkerInAnyCase) {
    EXPECT_TRUE(IsCommitMarker("commit;"));
    EXPECT_TRUE(IsCommitMarker("COMMIT;"));
    EXPECT_TRUE(IsCommitMarker("Commit;"));
    EXPECT_FALSE(IsCommitMarker("commit"));
    EXPECT_FALSE(IsCommitMarker("commit work;"));
}

// The input yields four rows: the table, the trigger and the marker of version 3, then the lone
// marker of version 7. A group may therefore consist of nothing but its marker.
TEST(SchemaStatementsTest, ParsesGroupsAndStatements) {
    const QList<TSchemaStatement> rows = ParseSchemaStatements(
        "-- version 3\nCREATE TABLE A (X INTEGER);\n\nCREATE TRIGGER T FOR A AS\nBEGIN\nEND\n\n"
        "commit;\n\n-- version 7\ncommit;\n");
    ASSERT_EQ(rows.size(), 4);
    // Line breaks within a statement are kept, and the blank line after END is not part of it. The
    // trigger has no semicolon at its end, so the blank line has to separate it from the marker.
    EXPECT_EQ(rows[1].SQL, "CREATE TRIGGER T FOR A AS\nBEGIN\nEND");
    EXPECT_EQ(rows[1].Version, 3);
    EXPECT_EQ(rows[3].Version, 7);
    // Numbering runs on across the version header: indexes 0 to 2 belong to version 3, and 3 to
    // version 7.
    EXPECT_EQ(rows[3].SQLLine, 3);
}

TEST_F(NewStoreTest, MetadataMatchesTheReviewedExtract) {
    QFile golden(kGolden);
    // With the variable set, the current extract replaces the expected file and the comparison
    // below then reads back what was just written. Such a run records a schema change and does not
    // test it. If the file cannot be opened for writing, the old content is compared as usual.
    if (qEnvironmentVariableIsSet("TARNWICK_UPDATE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
        golden.write(extract_.toUtf8());
        // QFile refuses to open a file that is already open, so the read below needs this close.
        golden.close();
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << kGolden.toStdString();
    EXPECT_EQ(extract_.toStdString(), QString::fromUtf8(golden.readAll()).toStdString());
}

TEST_F(NewStoreTest, FullValidationFindsNoError) {
    EXPECT_EQ(ValidateStore(path_), QString());
}

TEST_F(NewStoreTest, StartingRowsArePresent) {
    struct Case {
        const char* sql;
        QVariant expected;
    } const cases[] = {
        {"select count(*) from JEB_VKD_OPTIONS", 7},
        {"select CVKDO_VALUE from JEB_VKD_OPTIONS where CVKDO_CODE = 'IMGUPLOAD'", 3},
        {"select CVKDO_VALUE from JEB_VKD_OPTIONS where CVKDO_CODE = 'NUMPOST'", 10},
        {"select CVKDO_VALUE from JEB_VKD_OPTIONS where CVKDO_CODE = 'TB_THREAD_PRIORITY'", 3},
        {"select list(CVKDFT_FILE_EXT, ',') from (select CVKDFT_FILE_EXT from JEB_VKD_FILE_TYPE "
         "order by CVKDFT_ID)",
         "gif,jpg,jpeg,bmp,png"},
        {"select count(*) from JEB_VKD_CHANNEL_GROUP", 22},
        {"select CVKDCG_TITLE from JEB_VKD_CHANNEL_GROUP where CVKDCG_ID = -9", "Lifestyle "},
        {"select CVKDCG_TITLE from JEB_VKD_CHANNEL_GROUP where CVKDCG_ID = -24", "Internet"},
        {"select count(*) from JEB_VKD_CHANNEL where CVKDC_DEFAULT = 'Y' and CVKDC_CVKDCG_PID = -1",
         3},
        {"select count(*) from JEB_VKD_CHANNEL_DATA_EX where CVKDCDX_CODE = 'LOCATION'", 3},
        {"select CVKDCG_DEFAULT from JEB_VKD_CHANNEL_GROUP where CVKDCG_ID = -5", "N"},
        {"select CNIX_VALUE from JEB_VK_DB_INFO_EX where CNIX_CODE = 'VERSION'", "9107"},
        {"select count(*) from JEB_VK_DB_INFO where CNI_CODE = 'SCHEMA_LINE'", 0},
        {"select gen_id(JEB_VKD_BLOG_HOST_GEN, 0) from RDB$DATABASE", 10000},
    };
    // Both sides are compared as text, so a count of 7 matches whatever numeric type the driver
    // returns, and the trailing space in "Lifestyle " counts. The zero rows for SCHEMA_LINE mean
    // that a finished build leaves no resume mark behind, and gen_id with an increment of 0 reads
    // the generator without advancing it.
    for (const Case& c : cases)
        EXPECT_EQ(Scalar(c.sql).toString(), c.expected.toString()) << c.sql;
}

// A store built by the groups up to a version and then upgraded has the same
// metadata as one created new.
TEST(SchemaUpgradeTest, UpgradedStoresEqualANewOne) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath("fresh.jov");
    BuildStore(fresh);
    const QString expected = ExtractSchema(fresh);
    // The starting points range from an early store, which has a long run of groups ahead, to
    // 9106, which has just the last one. A new group needs its predecessor added here to have that
    // single step tested.
    for (int from : {105, 4299, 4300, 9002, 9105, 9106}) {
        const QString path = dir.filePath(QStringLiteral("from%1.jov").arg(from));
        BuildStore(path, from);
        TFbConnection db;
        db.Open(path);
        TSchemaPlainVersionHost host(db);
        TSchemaRunner runner(db, host);
        int runs = 0;
        runner.SetOnProgress([&](int, int, const QString&) { ++runs; });
        ASSERT_TRUE(runner.CreateOrUpgradeDatabase(QString(), path, from))
            << from << runner.ErrorDetails().toStdString();
        EXPECT_EQ(TSchemaPlainVersionHost::ReadVersion(db), kSchemaVersion) << from;
        // The connection is closed before the store is extracted and validated, as both helpers
        // work from the path.
        db.Close();
        EXPECT_GT(runs, 0);
        EXPECT_EQ(ExtractSchema(path).toStdString(), expected.toStdString()) << from;
        EXPECT_EQ(ValidateStore(path), QString()) << from;
    }
}

// Account tokens are kept enciphered, 748 characters for a token of 512, and
// so are passwords, up to 1088 for 256 characters: an upgrade widens their
// columns and keeps the values already stored.
TEST(SchemaUpgradeTest, UpgradesWidenTheTokenColumns) {
    struct Column {
        const char* table;
        const char* column;
        const char* kept;
        int width;
    } const columns[] = {
        {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_TOKEN", "old-t", 1024},
        {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_TOKEN_SECRET", "old-s", 1024},
        {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_TOKEN", "old-t", 1024},
        {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_TOKEN_SECRET", "old-s", 1024},
        {"JEB_VKD_WEB_PHOTO_ACC", "CVKDWPA_TOKEN", "old-t", 1024},
        {"JEB_VKD_WEB_PHOTO_ACC", "CVKDWPA_TOKEN_SECRET", "old-s", 1024},
        {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_PASSWORD", "old-p", 2048},
        {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_PASSWORD", "old-p", 2048},
        {"JEB_VKD_WEB_PHOTO_ACC", "CVKDWPA_PASSWORD", "old-p", 2048},
    };
    QTemporaryDir dir;
    // When the tokens came, and after the blog token was first widened.
    for (int from : {4300, 8400}) {
        const QString path = dir.filePath(QStringLiteral("tokens%1.jov").arg(from));
        BuildStore(path, from);
        TFbConnection db;
        db.Open(path);
        // The rows are committed before the upgrade starts, so they stand as data of an existing
        // store and not as pending work of the same transaction.
        db.Transaction().Start();
        db.ExecuteImmediate(QStringLiteral(
            "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID, "
            "CVKDBA_TOKEN, CVKDBA_TOKEN_SECRET, CVKDBA_PASSWORD) values (5, 'Kept', 1, 'old-t', "
            "'old-s', 'old-p')"));
        db.ExecuteImmediate(QStringLiteral(
            "insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, CVKDMBA_NAME, CVKDMBA_HOST_ID, "
            "CVKDMBA_TOKEN, CVKDMBA_TOKEN_SECRET, CVKDMBA_PASSWORD) values (6, 'Kept', 3, "
            "'old-t', 'old-s', 'old-p')"));
        db.ExecuteImmediate(QStringLiteral(
            "insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, CVKDWPA_HOST_ID, "
            "CVKDWPA_TOKEN, CVKDWPA_TOKEN_SECRET, CVKDWPA_PASSWORD) values (7, 'Kept', 5, "
            "'old-t', 'old-s', 'old-p')"));
        db.Transaction().Commit();
        TSchemaPlainVersionHost host(db);
        TSchemaRunner runner(db, host);
        ASSERT_TRUE(runner.CreateOrUpgradeDatabase(QString(), path, from))
            << from << runner.ErrorDetails().toStdString();
        db.Transaction().CommitRetaining();

        for (const Column& c : columns) {
            const QString table = QString::fromLatin1(c.table);
            const QString column = QString::fromLatin1(c.column);
            TFbQuery q(db);
            // A column's type is held by the field its RDB$FIELD_SOURCE names, hence the join.
            // RDB$CHARACTER_LENGTH counts characters, whereas the byte length would vary with the
            // character set.
            q.SetSQL(QStringLiteral("select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R "
                                    "join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                    "where R.RDB$RELATION_NAME = '%1' and R.RDB$FIELD_NAME = '%2'")
                         .arg(table, column));
            q.Open();
            ASSERT_FALSE(q.Eof()) << c.column;
            EXPECT_EQ(q.Field(0).toInt(), c.width) << from << ' ' << c.column;
            q.Close();
            // The kept value must be read before the update further down, which overwrites the
            // same column with filler.
            q.SetSQL(QStringLiteral("select %1 from %2").arg(column, table));
            q.Open();
            ASSERT_FALSE(q.Eof()) << c.column;
            EXPECT_EQ(q.Field(0).toString(), QString::fromLatin1(c.kept))
                << from << ' ' << c.column;
            q.Close();
            // The longest cipher text the column is meant for fits.
            const QString wide(c.width == 1024 ? 748 : 1088, u'w');
            // Firebird raises an error for a value longer than its column instead of cutting it,
            // so a column left too narrow fails here. The filler is 748 characters for the 1024
            // columns and 1088 for the 2048 ones.
            q.SetSQL(QStringLiteral("update %1 set %2 = '%3'").arg(table, column, wide));
            q.Execute();
        }
        db.Transaction().Commit();
        db.Close();
    }
}

// Keeps the base class's version handling but replaces the data steps with a record of their
// versions, so no data work is done. Steps and written versions go to separate lists, because a
// step can run or fail without its version being stored.
class RecordingHost : public TSchemaPlainVersionHost {
public:
    using TSchemaPlainVersionHost::TSchemaPlainVersionHost;
    // No group has version -1, so this entry is distinct from a data step and sorts before them
    // all.
    void FirstGroupCompleted() override { steps.append(-1); }
    void RunUpgradeStep(int version) override {
        // The throw comes before the append, so a failed step is not recorded in steps.
        if (version == failAt)
            throw Exception(QStringLiteral("data step failed"));
        steps.append(version);
    }
    void WriteVersion(int oldVersion, int newVersion) override {
        // The base call goes first: if it throws, the version is not listed as written.
        TSchemaPlainVersionHost::WriteVersion(oldVersion, newVersion);
        written.append(newVersion);
    }
    QList<int> steps;
    QList<int> written;
    // The default matches no group, so no step fails unless a test sets it.
    int failAt = -1;
};

TEST(SchemaUpgradeTest, NewStoreRunsEveryDataStepInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("steps.jov");
    // The connection is left closed, since the store does not exist yet and version 0 asks the
    // runner to create it.
    TFbConnection db;
    RecordingHost host(db);
    TSchemaRunner runner(db, host);
    runner.SetConnectParams(TestParams());
    QList<int> positions;
    int maximum = 0;
    QString lastText;
    runner.SetOnProgress([&](int position, int max, const QString& text) {
        positions.append(position);
        maximum = max;
        lastText = text;
    });
    ASSERT_TRUE(runner.CreateOrUpgradeDatabase(QString(), path, 0));
    ASSERT_GE(host.steps.size(), 2);
    EXPECT_EQ(host.steps[0], -1);  // security and sign-in before the first data step
    EXPECT_EQ(host.steps[1], 1);
    EXPECT_EQ(host.steps.last(), 9107);
    EXPECT_TRUE(std::is_sorted(host.steps.begin(), host.steps.end()));
    // One entry for each of the 80 groups plus the -1 entry. A group without a data step of its
    // own still reports to the host.
    EXPECT_EQ(host.steps.size(), 81);
    EXPECT_EQ(host.written.last(), kSchemaVersion);
    // The maximum is one more than the number of statements, and the last report has to reach it
    // for the progress to end full.
    EXPECT_EQ(maximum, SchemaStatements().size() + 1);
    EXPECT_EQ(positions.last(), maximum);
    EXPECT_EQ(lastText, "Journal creation complete.");
}

// A store of 9105 runs only the groups after it: the recent list's index,
// which the list's query then reads in its own order. A store of the current
// version runs nothing.
TEST(SchemaUpgradeTest, A9105StoreGainsTheRecentIndexAndACurrentOneRunsNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.jov");
    BuildStore(path, 9105);
    TFbConnection db;
    db.Open(path);
    const QString recent = QStringLiteral(
        "select CVKDAR_ID from JEB_VKD_ARTICLE order by CVKDAR_DATE_MODIFIED desc, "
        "CVKDAR_TIME_MODIFIED desc rows 10");
    {
        // The braces destroy the query before the upgrade, so no statement prepared on the table
        // is alive while its index is created.
        TFbQuery q(db);
        q.SetSQL(recent);
        EXPECT_TRUE(q.Plan().contains("SORT")) << q.Plan().toStdString();
    }
    RecordingHost host(db);
    TSchemaRunner runner(db, host);
    ASSERT_TRUE(runner.CreateOrUpgradeDatabase(QString(), path, 9105))
        << runner.ErrorDetails().toStdString();
    EXPECT_EQ(host.steps, (QList<int>{9106, 9107}));
    EXPECT_EQ(host.written, (QList<int>{9106, kSchemaVersion}));
    EXPECT_EQ(TSchemaPlainVersionHost::ReadVersion(db), kSchemaVersion);
    {
        TFbQuery q(db);
        q.SetSQL(recent);
        // ORDER means Firebird walks the index in its own sequence, so the query can stop after
        // ten rows instead of sorting the whole table. The query text is the same as before, so
        // the new index accounts for the change of plan.
        EXPECT_EQ(q.Plan(), "PLAN (JEB_VKD_ARTICLE ORDER IDX_CVKDAR_RECENT)");
    }
    // The same host and runner are used again, so entries from the first upgrade must go before
    // the lists can show that nothing ran.
    host.written.clear();
    host.steps.clear();
    ASSERT_TRUE(runner.CreateOrUpgradeDatabase(QString(), path, kSchemaVersion));
    EXPECT_TRUE(host.written.isEmpty());
    EXPECT_TRUE(host.steps.isEmpty());
}

// A store of the version before, holding statuses, gains the (account, post
// id) index: the statuses stay, the duplicate check and the lookup of a
// status by its pair go through the index, and a duplicate is still refused.
TEST(SchemaUpgradeTest, ThePreviousVersionKeepsItsStatusesAndGainsTheStatusIndex) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.jov");
    BuildStore(path, 9106);
    TFbConnection db;
    db.Open(path);
    db.ExecuteImmediate(QStringLiteral(
        "insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, CVKDMBA_NAME, CVKDMBA_USER_NAME, "
        "CVKDMBA_HOST_ID) values (60, 'Mine', 'me', 3)"));
    // Stores a note and then a status of account 60 that refers to it. The two numbers are
    // separate so that a new note can carry a post id already in use: insert(31, 7) makes note 31
    // with post id "s7".
    const auto insert = [&db](int n, int post) {
        TFbQuery note(db);
        note.SetSQL(
            QStringLiteral("insert into JEB_VKD_NOTE (CVKDN_ID, CVKDN_CONTENT, "
                           "CVKDN_PRIORITY, CVKDN_OWN_NOTE) values (:ID, 'x', 0, 'N')"));
        note.SetParam(QStringLiteral("ID"), n);
        note.Execute();
        TFbQuery status(db);
        status.SetSQL(QStringLiteral(
            "insert into JEB_VKD_MICRO_BLOG_POST (CVKDMBP_POST_ID, CVKDMBP_CVKDN_ID, "
            "CVKDMBP_CVKDMBA_ID, CVKDMBP_POST_TIME, CVKDMBP_POST_TYPE, CVKDMBP_SENDER_ID, "
            "CVKDMBP_RECEIVER_ID, CVKDMBP_FAVOURITE) values (:POST, :NOTE, 60, "
            "current_timestamp, 1, 0, 0, 'N')"));
        status.SetParam(QStringLiteral("POST"), QStringLiteral("s%1").arg(post));
        status.SetParam(QStringLiteral("NOTE"), n);
        status.Execute();
    };
    for (int n = 1; n <= 30; ++n)
        insert(n, n);
    const QString byPair = QStringLiteral(
        "select CVKDMBP_ID from JEB_VKD_MICRO_BLOG_POST where CVKDMBP_CVKDMBA_ID = :A and "
        "CVKDMBP_POST_ID = :P");
    {
        TFbQuery q(db);
        q.SetSQL(byPair);
        EXPECT_FALSE(q.Plan().contains("IDX_CVKDMBP_ACCOUNT_POST")) << q.Plan().toStdString();
    }
    RecordingHost host(db);
    TSchemaRunner runner(db, host);
    ASSERT_TRUE(runner.CreateOrUpgradeDatabase(QString(), path, 9106))
        << runner.ErrorDetails().toStdString();
    EXPECT_EQ(host.steps, QList<int>{9107});
    EXPECT_EQ(TSchemaPlainVersionHost::ReadVersion(db), kSchemaVersion);
    {
        TFbQuery q(db);
        q.SetSQL(
            QStringLiteral("select count(*), min(CVKDMBP_POST_ID), max(CVKDMBP_CVKDN_ID) "
                           "from JEB_VKD_MICRO_BLOG_POST where CVKDMBP_CVKDMBA_ID = 60"));
        q.Open();
        EXPECT_EQ(q.Field(0).toInt(), 30);
        // The ids are text, so the smallest of "s1" to "s30" is "s1", which sorts before "s10".
        EXPECT_EQ(q.Field(1).toString(), "s1");
        EXPECT_EQ(q.Field(2).toInt(), 30);
    }
    {
        TFbQuery q(db);
        q.SetSQL(byPair);
        EXPECT_EQ(q.Plan(), "PLAN (JEB_VKD_MICRO_BLOG_POST INDEX (IDX_CVKDMBP_ACCOUNT_POST))");
    }
    EXPECT_THROW(insert(31, 7), std::exception) << "a status already stored";
    // The refused call wrote note 31 before its status failed, so this one takes 32. Its post id
    // "s31" is new, which brings the count to 30 + 1 = 31.
    insert(32, 31);
    TFbQuery q(db);
    q.SetSQL(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_POST"));
    q.Open();
    EXPECT_EQ(q.Field(0).toInt(), 31);
}

// Replaces the statement at the given position within a group's rows.
QList<TSchemaStatement> WithFailure(int version, int indexInGroup) {
    // This is a copy, so the shared list stays intact for later tests.
    QList<TSchemaStatement> rows = SchemaStatements();
    // Counts from zero over the rows of the wanted version alone, markers included:
    // WithFailure(8801, 1) breaks the second row of 8801. The short-circuit keeps other versions
    // from advancing it. An index past the end of the group changes nothing, and the run would
    // then succeed.
    int seen = 0;
    for (TSchemaStatement& s : rows)
        if (s.Version == version && seen++ == indexInGroup)
            s.SQL = QStringLiteral("ALTER TABLE NO_SUCH_TABLE ADD X INTEGER;");
    return rows;
}

// Reads the first row without testing for the end, so the statement must return one, as a count
// does.
int Rows(TFbConnection& db, const QString& sql) {
    TFbQuery q(db);
    q.SetSQL(sql);
    q.Open();
    return q.Field(0).toInt();
}

TEST(SchemaUpgradeTest, FailedGroupLeavesThePreviousVersionAndTheNextRunCompletesIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("fail.jov");
    BuildStore(path, 8502);
    const QString columnOf8801 = QStringLiteral(
        "select count(*) from RDB$RELATION_FIELDS where RDB$FIELD_NAME = 'CVKDMBA_LAST_SYNC_USER'");
    const QString columnOf8601 = QStringLiteral(
        "select count(*) from RDB$RELATION_FIELDS where RDB$FIELD_NAME = 'CVKDMBP_POST_ID_KEPT'");
    TFbConnection db;
    db.Open(path);
    RecordingHost host(db);
    {
        // A group of one transaction: nothing of it stays.
        TSchemaRunner runner(db, host);
        runner.SetStatements(WithFailure(8801, 1));
        EXPECT_FALSE(runner.CreateOrUpgradeDatabase(QString(), path, 8502));
        EXPECT_TRUE(
            runner.ErrorText().startsWith("Error executing SQL: ALTER TABLE NO_SUCH_TABLE"));
        // The groups between 8502 and 8801 were each completed, so the version has moved to 8605,
        // the last one before the failure.
        EXPECT_EQ(TSchemaPlainVersionHost::ReadVersion(db), 8605);
        EXPECT_EQ(Rows(db, columnOf8801), 0);
    }
    db.Close();
    // A group that commits inside: the version stays before it and the
    // committed part is marked, so the next run carries on from there.
    const QString path2 = dir.filePath("fail2.jov");
    BuildStore(path2, 8502);
    TFbConnection db2;
    db2.Open(path2);
    RecordingHost host2(db2);
    {
        TSchemaRunner runner(db2, host2);
        // Row 9 lies behind a commit marker inside group 8601, so part of the group is already
        // permanent when the error comes.
        runner.SetStatements(WithFailure(8601, 9));
        EXPECT_FALSE(runner.CreateOrUpgradeDatabase(QString(), path2, 8502));
        EXPECT_EQ(TSchemaPlainVersionHost::ReadVersion(db2), 8502);
        EXPECT_EQ(Rows(db2, columnOf8601), 1);  // the first stretch did commit
        // This row is the resume mark. The version alone could not tell the next run that part of
        // 8601 is in place, and adding an existing column again is an error in Firebird.
        EXPECT_EQ(Rows(db2, "select count(*) from JEB_VK_DB_INFO where CNI_CODE = 'SCHEMA_LINE'"),
                  1);
    }
    {
        host2.failAt = 8604;  // the data step fails after its group's statements
        // A new runner with the regular statements knows nothing of the failed run, so the point
        // to resume from has to come from the store. The old version passed is still 8502, as the
        // store reports.
        TSchemaRunner runner(db2, host2);
        EXPECT_FALSE(runner.CreateOrUpgradeDatabase(QString(), path2, 8502));
        EXPECT_EQ(runner.ErrorText(), "data step failed");
        // The rest of 8601 was completed first, so the version moved on by one group. That of 8604
        // is not written, because its data step threw.
        EXPECT_EQ(TSchemaPlainVersionHost::ReadVersion(db2), 8601);
    }
    {
        host2.failAt = -1;
        host2.steps.clear();
        TSchemaRunner runner(db2, host2);
        ASSERT_TRUE(runner.CreateOrUpgradeDatabase(QString(), path2, 8601))
            << runner.ErrorDetails().toStdString();
        // The failed step is run again, and 8601 is not repeated.
        EXPECT_EQ(host2.steps.first(), 8604);
        EXPECT_EQ(TSchemaPlainVersionHost::ReadVersion(db2), kSchemaVersion);
    }
    db2.Close();
    QTemporaryDir other;
    const QString fresh = other.filePath("fresh.jov");
    BuildStore(fresh);
    // Equal metadata after two failures and two resumed runs shows that no statement was skipped
    // on the way.
    EXPECT_EQ(ExtractSchema(path2).toStdString(), ExtractSchema(fresh).toStdString());
}

TEST(SchemaUpgradeTest, FailedCreationRemovesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.jov");
    TFbConnection db;
    TSchemaPlainVersionHost host(db);
    TSchemaRunner runner(db, host);
    runner.SetStatements(WithFailure(18, 3));
    EXPECT_FALSE(runner.CreateOrUpgradeDatabase(QString(), path, 0));
    // The connection object still exists and the test does not close it, so the runner itself has
    // to let go of the file and delete it.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SchemaUpgradeTest, UnwritableLocationNamesTheApplication) {
    TFbConnection db;
    TSchemaPlainVersionHost host(db);
    TSchemaRunner runner(db, host);
    // The parent folder does not exist, so the failure comes at creating the file, before a schema
    // statement can run.
    const QString path = QStringLiteral("/nonexistent-folder/x/new.jov");
    EXPECT_FALSE(runner.CreateOrUpgradeDatabase(QString(), path, 0));
    // The whole text is compared, with the path in quotes exactly as it was passed in.
    EXPECT_EQ(runner.ErrorText(),
              "Tesmar Pennolo is unable to create journal at this location \"" + path + "\"");
}

}  // namespace

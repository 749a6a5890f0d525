/*
 * Runs the Firebird access layer against real database files and checks its SQL text parsing
 * without one. The fixture gives each of its tests a new database in a temporary folder; queries
 * share that connection and its transaction, so what a test sees depends on what was committed or
 * rolled back before. Parameters written as :NAME are replaced by question marks, bound by name
 * and sent with the statement. Further tests cover value types, error codes, transactions, and
 * prepared statements kept for reuse.
 */
#include "DateTime.h"
#include "FbDatabase.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

namespace {

// GoogleTest builds a new fixture for each test, so tables and rows never carry over. The order of
// the members matters: db_ is destroyed first and lets go of the file before dir_ removes the
// folder.
class FbDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("test.jov"));
        db_.CreateDatabase(path_);
    }

    // Commits at once, because Firebird carries out schema changes at the commit and later
    // statements need the new tables. The transaction stays open. Tests that need uncommitted work
    // call ExecuteImmediate themselves.
    void Exec(const QString& sql) {
        db_.ExecuteImmediate(sql);
        db_.Transaction().CommitRetaining();
    }

    // First field of the first row. No row and a NULL field both give a null QVariant, so a caller
    // cannot tell them apart. The query ends with the call and leaves no cursor open.
    QVariant Scalar(const QString& sql) {
        TFbQuery q(db_);
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }

    QTemporaryDir dir_;
    QString path_;
    TFbConnection db_;
};

TEST(FbParseTest, NamedParameters) {
    struct Case {
        const char* name;
        QString sql;
        QString text;
        QStringList names;
    };
    // Each use of a parameter becomes its own question mark and adds its name to the list, in
    // order and in upper case: ":b" is listed as B, and ":X ... :X ... :Y" as X, X, Y. The
    // position in the list is thus the position of the value to bind. Quoted text and comments are
    // copied untouched, a doubled quote does not end the text, and a colon without a name stays a
    // colon.
    const Case cases[] = {
        {"plain",
         "select * from T where A = :A and B = :b",
         "select * from T where A = ? and B = ?",
         {"A", "B"}},
        {"repeated",
         "update T set A = :X where B = :X or C = :Y",
         "update T set A = ? where B = ? or C = ?",
         {"X", "X", "Y"}},
        {"inside quoted text",
         "select ':NOT', \":NOR\" from T where A = :YES",
         "select ':NOT', \":NOR\" from T where A = ?",
         {"YES"}},
        {"doubled quote",
         "select 'it''s :NOT' from T where A = :A",
         "select 'it''s :NOT' from T where A = ?",
         {"A"}},
        {"comments",
         "select 1 -- :NOT\nfrom T /* :NOR */ where A = :A",
         "select 1 -- :NOT\nfrom T /* :NOR */ where A = ?",
         {"A"}},
        {"names with digits",
         "insert into T values (:CNI_CODE, :V2$)",
         "insert into T values (?, ?)",
         {"CNI_CODE", "V2$"}},
        {"colon alone", "select a from T where x = : ", "select a from T where x = : ", {}},
    };
    for (const Case& c : cases) {
        const TFbParsedSql parsed = ParseNamedParams(c.sql);
        EXPECT_EQ(parsed.Text, c.text) << c.name;
        EXPECT_EQ(parsed.Names, c.names) << c.name;
    }
}

// The words have to stand in the right place, not just occur: a table called TRIGGERS or
// PROCEDURE_LOG is ordinary SQL, whose parameters must still be found. Case and leading blanks do
// not matter.
TEST(FbParseTest, PsqlBodiesAreRecognised) {
    EXPECT_TRUE(HasPsqlBody("CREATE TRIGGER X FOR T BEFORE INSERT AS BEGIN NEW.A = :B; END"));
    EXPECT_TRUE(HasPsqlBody("  create or alter procedure P as begin end"));
    EXPECT_TRUE(HasPsqlBody("RECREATE TRIGGER X FOR T AS BEGIN END"));
    EXPECT_TRUE(HasPsqlBody("execute block as begin end"));
    EXPECT_FALSE(HasPsqlBody("CREATE TABLE TRIGGERS (A INTEGER)"));
    EXPECT_FALSE(HasPsqlBody("select * from PROCEDURE_LOG where A = :A"));
}

TEST_F(FbDatabaseTest, ParametersBindByNameIncludingRepeats) {
    Exec("create table T (A integer, B varchar(30), C integer)");
    TFbQuery q(db_);
    q.SetSQL("insert into T (A, B, C) values (:N, ':N is not a parameter', :N)");
    // The query lists a repeated name once, although the statement has two places for it.
    EXPECT_EQ(q.ParamNames(), QStringList{"N"});
    // Names match in any case, and the one value fills both places: A and C are both 7 below.
    q.SetParam("n", 7);
    q.Execute();
    EXPECT_EQ(q.RowsAffected(), 1);

    // The same query object takes a new text, and its parameter is set again for it.
    q.SetSQL("select A, B, C from T where A = :N and C = :N");
    q.SetParam("N", 7);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("a").toInt(), 7);
    EXPECT_EQ(q.FieldByName("B").toString(), ":N is not a parameter");
    EXPECT_EQ(q.FieldByName("C").toInt(), 7);
    q.Next();
    EXPECT_TRUE(q.Eof());
    // A misspelt name is reported as an error in use, not silently ignored.
    EXPECT_THROW(q.SetParam("MISSING", 1), EFbUsageError);
}

TEST_F(FbDatabaseTest, ValuesOfEachTypeRoundTrip) {
    Exec(
        "create table V (I integer, D decimal(18), N numeric(9,2), S varchar(5), C char(4), "
        "DT date, TM time, TS timestamp, TB blob sub_type 1, BB blob sub_type 0, F double "
        "precision)");
    // Holds all 256 byte values, zeros included, and is longer than the 65535 bytes that one blob
    // segment can carry, so it has to be written and read in pieces.
    QByteArray binary;
    for (int i = 0; i < 100000; ++i)
        binary.append(static_cast<char>(i % 256));
    const QString longText = QString(70000, QChar(0x4E2D));  // beyond one segment, not ASCII
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 120));

    TFbQuery q(db_);
    q.SetSQL("insert into V values (:I, :D, :N, :S, :C, :DT, :TM, :TS, :TB, :BB, :F)");
    q.SetParam("I", -5);
    // 18 digits are more than a double holds exactly, so a detour through floating point would
    // change the last ones.
    q.SetParam("D", Q_INT64_C(123456789012345678));
    // Firebird keeps numeric(9,2) as a scaled integer, here 1250, so the scale has to be applied
    // both ways.
    q.SetParam("N", 12.5);
    q.SetParam("S", QString::fromUtf8("äöü"));
    q.SetParam("C", "ab");
    // Day 0 of the day count is a real date and must not be taken for a missing one.
    q.SetParam("DT", QDate(1899, 12, 30));
    q.SetParam("TM", QTime(12, 34, 56));
    q.SetParam("TS", stamp);
    q.SetParam("TB", longText);
    q.SetParam("BB", binary);
    q.SetParam("F", 0.25);
    q.Execute();

    q.SetSQL("select * from V");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("I").toInt(), -5);
    EXPECT_EQ(q.FieldByName("D").toLongLong(), Q_INT64_C(123456789012345678));
    EXPECT_DOUBLE_EQ(q.FieldByName("N").toDouble(), 12.5);
    EXPECT_EQ(q.FieldByName("S").toString(), QString::fromUtf8("äöü"));
    // The engine pads char(4) with blanks to "ab  "; the value read has lost them.
    EXPECT_EQ(q.FieldByName("C").toString(), "ab");
    EXPECT_EQ(q.FieldByName("DT").toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(q.FieldByName("TM").toTime(), QTime(12, 34, 56));
    EXPECT_EQ(q.FieldByName("TS").toDateTime(), stamp);
    EXPECT_EQ(q.FieldByName("TB").toString(), longText);
    EXPECT_EQ(q.FieldByName("BB").toByteArray(), binary);
    EXPECT_DOUBLE_EQ(q.FieldByName("F").toDouble(), 0.25);
}

// Read as day counts, timestamps are the stored wall time, whatever the
// zone would make of it (a time in a spring-forward gap included); nulls
// stay null and other types are not touched.
TEST_F(FbDatabaseTest, TimestampsReadAsDayCountsAreTheStoredWallTime) {
    Exec("create table T (N integer, TS timestamp, DT date)");
    // The expected day counts include 0.25 for 1899-12-30 06:00 and -1.75 for 1899-12-29 18:00,
    // which is day -1 plus three quarters.
    const struct {
        QDate day;
        QTime time;
    } stamps[] = {
        {{2024, 2, 29}, {23, 59, 58, 120}}, {{1899, 12, 30}, {6, 0}},
        {{1899, 12, 29}, {18, 0}},  // before day 0: the fraction stays a time of day
        {{2026, 3, 29}, {2, 30}},           {{1970, 1, 1}, {0, 0}},
    };
    TFbQuery q(db_);
    q.SetSQL("insert into T values (:N, :TS, :DT)");
    // One query runs once per row with new values. N records the position, so that the rows can be
    // read back in this order.
    for (int i = 0; i < int(std::size(stamps)); ++i) {
        q.SetParam("N", i);
        q.SetParam("TS", QDateTime(stamps[i].day, stamps[i].time));
        q.SetParam("DT", stamps[i].day);
        q.Execute();
    }
    // An invalid QVariant binds NULL. The number 99 sorts this row after the stamps.
    q.SetParam("N", 99);
    q.SetParam("TS", QVariant());
    q.SetParam("DT", QVariant());
    q.Execute();

    q.SetSQL("select N, TS, DT from T order by N");
    // Set before Open. It changes timestamp columns only: the date column is still read as a QDate
    // below.
    q.SetTimestampsAsDays(true);
    q.Open();
    for (const auto& [day, time] : stamps) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        ASSERT_FALSE(q.Eof());
        EXPECT_DOUBLE_EQ(q.Field(1).toDouble(),
                         EncodeDateTime(day.year(), day.month(), day.day(), time.hour(),
                                        time.minute(), time.second(), time.msec()));
        EXPECT_EQ(q.Field(2).toDate(), day);
        q.Next();
    }
    ASSERT_FALSE(q.Eof());
    EXPECT_TRUE(q.Field(1).isNull());
    EXPECT_TRUE(q.Field(2).isNull());
}

TEST_F(FbDatabaseTest, NullsBindAndRead) {
    Exec("create table T (A integer, B blob sub_type 1)");
    TFbQuery q(db_);
    q.SetSQL("insert into T values (:A, :B)");
    // No parameter has been set; unset ones go in as NULL.
    q.Execute();
    EXPECT_TRUE(Scalar("select A from T").isNull());
    EXPECT_TRUE(Scalar("select B from T").isNull());
}

TEST_F(FbDatabaseTest, TooLongTextIsRefusedByTheEngine) {
    Exec("create table T (S varchar(3))");
    TFbQuery q(db_);
    q.SetSQL("insert into T values (:S)");
    q.SetParam("S", "abcd");
    // Four characters for varchar(3): the value is accepted by SetParam and fails in Execute, and
    // nothing is cut short silently.
    EXPECT_THROW(q.Execute(), EFbError);
}

TEST_F(FbDatabaseTest, UniqueViolationCarriesItsStatusCodeAndConstraint) {
    Exec("create table T (A integer not null, constraint PK_T primary key (A))");
    Exec("insert into T values (1)");
    try {
        // Leaves the duplicate to the engine. FAIL returns from the test, so an accepted row
        // cannot reach the checks in the handler.
        db_.ExecuteImmediate("insert into T values (1)");
        FAIL() << "duplicate accepted";
    } catch (const EFbError& e) {
        // Two numbers describe one error: the engine's own status code, which is specific, and the
        // coarser SQL code. The constraint's name is found only in the message.
        EXPECT_EQ(e.ErrorCode(), kFbUniqueKeyViolation);
        EXPECT_EQ(e.SqlCode(), -803);
        EXPECT_TRUE(e.Message().contains("PK_T")) << e.Message().toStdString();
        EXPECT_EQ(e.ClassName(), "EFbError");
    }
}

TEST_F(FbDatabaseTest, UnknownTableGivesSqlCode204) {
    TFbQuery q(db_);
    // Outside the try block: setting the text must not throw yet; the unknown table is expected to
    // show up in Open.
    q.SetSQL("select * from NO_SUCH_TABLE");
    try {
        q.Open();
        FAIL() << "unknown table accepted";
    } catch (const EFbError& e) {
        EXPECT_EQ(e.SqlCode(), kFbSqlCodeUnknownName);
        EXPECT_TRUE(e.Message().contains("NO_SUCH_TABLE"));
    }
}

TEST_F(FbDatabaseTest, RetainingCommitAndRollbackKeepTheTransaction) {
    Exec("create table T (A integer)");
    TFbTransaction& tr = db_.Transaction();
    db_.ExecuteImmediate("insert into T values (1)");
    tr.CommitRetaining();
    EXPECT_TRUE(tr.Active());
    db_.ExecuteImmediate("insert into T values (2)");
    // Undoes row 2 only, as row 1 was committed before it, so the count is 1.
    tr.RollbackRetaining();
    EXPECT_TRUE(tr.Active());
    EXPECT_EQ(Scalar("select count(*) from T").toInt(), 1);

    db_.ExecuteImmediate("insert into T values (3)");
    // Unlike the retaining form, this ends the transaction along with row 3.
    tr.Rollback();
    EXPECT_FALSE(tr.Active());
    EXPECT_EQ(Scalar("select count(*) from T").toInt(), 1);  // starts a new transaction
}

TEST_F(FbDatabaseTest, CloseCommitsAndReopenSeesTheRows) {
    Exec("create table T (A integer)");
    // Not committed here, so the row can only be found again if Close commits it.
    db_.ExecuteImmediate("insert into T values (5)");
    db_.Close();
    EXPECT_FALSE(db_.Connected());
    db_.Open(path_);
    EXPECT_EQ(Scalar("select A from T").toInt(), 5);
}

// Inside a body the colon marks the body's own variables. Replacing :X by a question mark would
// break the procedure, so such a text is sent as it stands and lists no parameters.
TEST_F(FbDatabaseTest, PsqlBodiesPassUnchanged) {
    Exec("create table T (A integer, B integer)");
    TFbQuery q(db_);
    q.SetSQL(
        "CREATE TRIGGER T_BI FOR T BEFORE INSERT AS\nBEGIN\n  NEW.B = NEW.A * 2; -- :NOT\nEND");
    EXPECT_TRUE(q.ParamNames().isEmpty());
    q.Execute();
    // The trigger has to be committed before the insert below can fire it.
    db_.Transaction().CommitRetaining();
    q.SetSQL(
        "CREATE PROCEDURE P (X INTEGER) RETURNS (Y INTEGER) AS\nBEGIN\n  Y = :X + 1;\n  "
        "SUSPEND;\nEND");
    q.Execute();
    db_.Transaction().CommitRetaining();
    // The trigger fills B with 4 * 2 = 8, and the procedure returns 41 + 1 = 42.
    Exec("insert into T (A) values (4)");
    EXPECT_EQ(Scalar("select B from T").toInt(), 8);
    EXPECT_EQ(Scalar("select Y from P(41)").toInt(), 42);
}

TEST_F(FbDatabaseTest, ParamCheckOffSendsTextAsItStands) {
    TFbQuery q(db_);
    // Has to be set before the text, which is looked through for parameters when it is given.
    q.SetParamCheck(false);
    q.SetSQL("select ':A' from RDB$DATABASE");
    EXPECT_TRUE(q.ParamNames().isEmpty());
    // RDB$DATABASE always holds exactly one row, which makes it the usual table for selecting a
    // constant.
    q.Open();
    EXPECT_EQ(q.Field(0).toString(), ":A");
}

TEST_F(FbDatabaseTest, KeptStatementsServeTheirTextAgainAndTwoQueriesOfOneTextAtOnce) {
    Exec("create table T (A integer, B varchar(10))");
    db_.SetKeepStatements(true);
    // A new query in each round with the same text, so from the second round on the kept statement
    // can serve it with new values.
    for (int i = 1; i <= 3; ++i) {
        TFbQuery insert(db_);
        insert.SetSQL("insert into T (A, B) values (:A, :B)");
        insert.SetParam("A", i);
        insert.SetParam("B", QStringLiteral("row %1").arg(i));
        insert.Execute();
        EXPECT_EQ(insert.RowsAffected(), 1);
    }
    const QString select = QStringLiteral("select B from T where A >= :A order by A");
    {
        // Ends with its cursor still open on the row it read. The statement it leaves behind must
        // be usable for the queries below.
        TFbQuery q(db_);
        q.SetSQL(select);
        q.SetParam("A", 3);
        q.Open();
        EXPECT_EQ(q.Field(0).toString(), "row 3");
    }
    // Both take the kept text; each needs a statement of its own for its cursor.
    TFbQuery first(db_);
    TFbQuery second(db_);
    first.SetSQL(select);
    second.SetSQL(select);
    first.SetParam("A", 1);
    second.SetParam("A", 2);
    first.Open();
    second.Open();
    QStringList seen;
    // Takes turns, one row from each. The first reads rows 1, 2, 3 and the second 2, 3, so the
    // rounds give 1 2, then 2 3, then 3 alone. With a shared cursor each query would miss rows
    // that the other had fetched.
    while (!first.Eof() || !second.Eof()) {
        for (TFbQuery* q : {&first, &second}) {
            if (q->Eof())
                continue;
            seen << q->Field(0).toString();
            q->Next();
        }
    }
    EXPECT_EQ(seen, (QStringList{"row 1", "row 2", "row 2", "row 3", "row 3"}));
}

TEST_F(FbDatabaseTest, ASchemaChangeDropsTheKeptStatementsFirst) {
    Exec("create table T (A integer)");
    Exec("insert into T values (7)");
    db_.SetKeepStatements(true);
    // Leaves this text among the kept statements, prepared while T has one column.
    EXPECT_EQ(Scalar("select * from T").toInt(), 7);
    // A statement kept from before the change would still see one column,
    // and would hold the table against the drop below.
    Exec("alter table T add C integer default 3");
    {
        TFbQuery q(db_);
        q.SetSQL("select * from T");
        q.Open();
        EXPECT_EQ(q.FieldCount(), 2);
    }
    // Leaves another kept statement on T just before the drop.
    EXPECT_EQ(Scalar("select count(*) from T").toInt(), 1);
    // Drops the table through a query, while the alter above went through ExecuteImmediate: both
    // ways have to clear the kept statements.
    TFbQuery drop(db_);
    drop.SetSQL("drop table T");
    EXPECT_NO_THROW(drop.Execute());
    // The drop takes effect with the commit, after which even a text that worked before must fail.
    db_.Transaction().CommitRetaining();
    EXPECT_THROW((void)Scalar("select count(*) from T"), EFbError);
}

TEST_F(FbDatabaseTest, CreateOverExistingFileFails) {
    TFbConnection other;
    // SetUp has already made this file and db_ has it open, so a second create must throw and not
    // overwrite it.
    EXPECT_THROW(other.CreateDatabase(path_), EFbError);
}

// Needs no database of its own, so it does without the fixture.
TEST(FbConnectionTest, CreateInMissingFolderIsAnIoError) {
    TFbConnection db;
    try {
        db.CreateDatabase("/nonexistent-folder/x/test.jov");
        FAIL();
    } catch (const EFbError& e) {
        // Looks for the I/O code among the status codes that the error carries.
        EXPECT_TRUE(e.HasStatusCode(kFbIoError)) << e.Message().toStdString();
    }
}

}  // namespace

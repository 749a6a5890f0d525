/*
 * Checks the rules that the store's triggers, defaults and procedures enforce, by running plain
 * SQL against a freshly built schema. The fixture builds one store for the whole suite, and the
 * test walks a table of cases on a single connection. For a case it runs the statements in order,
 * compares one query result or looks for a text in the error, and rolls back. The string constants
 * and the two helper functions before the table insert rows that later statements refer to, so a
 * case lists them in order of dependence.
 */
#include "SchemaTestSupport.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// Each case runs its statements on a new store, checks one value (or the
// error of the last statement) and is rolled back.
struct RuleCase {
    const char* name;
    // Run in order. The first one that fails ends the case's statements, so a setup row must stand
    // before the rows that refer to it.
    QStringList statements;
    // Only the first column of the first row is compared, as text, so several facts are folded
    // into one value: a sum of 0 says that both options, 80 and 7 before, were reset. A column
    // that may be NULL goes through coalesce, because joining text with NULL gives NULL.
    QString check;
    QString expected;  // the check's value, or a part of the error text
    bool fails = false;
};

// %1 is the id, %2 the GUID and %3 the publish status; chained arg() calls fill the lowest marker
// left, so they are given in that order. The article belongs to group 1, so kGroup comes first.
// The modified date matters: with save action 2, an update to 2020-01-01 leaves the later
// 2024-05-05 standing, and the action itself reads back as 0. An article inserted with status 1
// reads 2 after an update that sets 0.
const QString kArticle = QStringLiteral(
    "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TITLE, "
    "CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID, CVKDAR_DATE_CREATED, "
    "CVKDAR_TIME_CREATED, CVKDAR_DATE_MODIFIED, CVKDAR_TIME_MODIFIED, CVKDAR_PUBLISH_STATUS) "
    "values (%1, '2024-01-01', 'a', 0, '%2', 1, '2024-01-01', '10:00', '2024-05-05', '10:00', %3)");
const QString kGroup = QStringLiteral(
    "insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) values (1, 'g', 0)");
const QString kBlogList = QStringLiteral(
    "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) values (1, 'acc', "
    "1)");
// Blog list 5 of account 1, so kBlogList runs first. It has two storages, photo 70 and misc 80;
// deleting web album 70 must clear only the first, which the check reads as "0,80". The insert
// does not need 70 and 80 to exist: only the case about the web album creates a row 70.
const QString kBlogList2 = QStringLiteral(
    "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID, "
    "CVKDBL_PHOTO_STORAGE_ID, CVKDBL_PHOTO_STORAGE_TYPE, CVKDBL_MISC_STORAGE_ID, "
    "CVKDBL_MISC_STORAGE_TYPE) values (5, 'list', 1, 70, 1, 80, 2)");
// postId, hash and parentHash go in as SQL text, so callers bring the quotes and can pass NULL. A
// post finds its parent by hash: post 20 goes in first with parent hash 'hp'; when post 10 arrives
// with 'hp' as its own hash, 20 gets parent id 10. Deleting 10 sets that back to NULL, which the
// check shows as -1. The server post id drives the article's post count: 'p' makes it 1, and
// clearing it to '' makes it 0.
QString PostProperty(int id, int article, const char* postId, const char* hash,
                     const char* parentHash) {
    return QStringLiteral(
               "insert into JEB_VKD_POST_PROPERTY (CVKDPP_ID, CVKDPP_CVKDAR_ID, CVKDPP_CVKDBL_ID, "
               "CVKDPP_GUID, CVKDPP_POST_ID, CVKDPP_POST_ID_HASH, CVKDPP_PARENT_POST_ID_HASH) "
               "values (%1, %2, 5, 'g', %3, %4, %5)")
        .arg(id)
        .arg(article)
        .arg(postId, hash, parentHash);
}
// RDB$DATABASE has exactly one row, so each select yields one account and a single statement
// inserts both. They share host and user hash, so the account id has to tell their posts apart.
const QString kMicroAccounts = QStringLiteral(
    "insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, CVKDMBA_NAME, CVKDMBA_HOST_ID, "
    "CVKDMBA_USERHASH) select 1, 'one', 1, 'h' from RDB$DATABASE union all "
    "select 2, 'two', 1, 'h' from RDB$DATABASE");
// The fixed id -100 lets API links name the host without asking for a generated id. Two links with
// host name 'h' and end point '/x' clash; the same pair with the SSL flag 'Y' is a different link.
const QString kCustomHost = QStringLiteral(
    "insert into JEB_VKD_BLOG_CUSTOM_HOST (CVKDBCH_ID, CVKDBCH_CVKDBRS_ID, CVKDBCH_CUPID) values "
    "(-100, 0, 0)");
// Note 1 owns the statuses made by Status(), so it goes in before them; deleting it removes them
// and their forwarded statuses.
const QString kNote =
    QStringLiteral("insert into JEB_VKD_NOTE (CVKDN_ID, CVKDN_OWN_NOTE) values (1, 'N')");
// Unlike PostProperty, this puts the quotes around postId itself, so pass it bare. Account and
// post id together must be unique: Status(1, 1, "p1") followed by Status(2, 1, "p1") is refused,
// while Status(2, 2, "p1") is accepted. Updating a stored row must not trip over this rule. The
// source starts as NULL and is filled in by an update where a case needs one.
QString Status(int id, int account, const char* postId) {
    return QStringLiteral(
               "insert into JEB_VKD_MICRO_BLOG_POST (CVKDMBP_ID, CVKDMBP_CVKDN_ID, "
               "CVKDMBP_CVKDMBA_ID, CVKDMBP_SENDER_ID, CVKDMBP_RECEIVER_ID, CVKDMBP_POST_ID, "
               "CVKDMBP_CVKDMBS_ID) values (%1, 1, %2, 0, 0, '%3', NULL)")
        .arg(id)
        .arg(account)
        .arg(postId);
}

// Order matters twice here. Objects in one file are initialized in order of definition, so a
// constant used in the table must stand above it. Firebird generators are not undone by a
// rollback, so a case that expects exact generated ids, such as "10001,10002" or "-1,-2", must
// come before other cases that draw from the same generator. Other cases avoid this by giving ids
// themselves or comparing relative values: manual sort keys are tested as max minus min, 1000, and
// a category's parent by equality of two ids.
const RuleCase kCases[] = {
    {"id 0 is generated where the rule applies",
     {"insert into JEB_VKD_FILE_TYPE (CVKDFT_ID, CVKDFT_FILE_EXT) values (0, 'tif')"},
     "select CVKDFT_ID from JEB_VKD_FILE_TYPE where CVKDFT_FILE_EXT = 'tif'",
     "6"},
    {"id 0 stays where only null is replaced",
     {"insert into JEB_VKD_OPTIONS (CVKDO_ID, CVKDO_CODE, CVKDO_VALUE) values (0, 'X', 1)"},
     "select CVKDO_ID from JEB_VKD_OPTIONS where CVKDO_CODE = 'X'",
     "0"},
    {"shared generator gives distinct ids above 10000",
     {"insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_NAME, CVKDBA_CVKDBH_ID) values ('a', 1)",
      "insert into JEB_VKD_FTP (CVKDF_NAME) values ('f')"},
     "select (select CVKDBA_ID from JEB_VKD_BLOG_ACCOUNT) || ',' || (select CVKDF_ID from "
     "JEB_VKD_FTP) from RDB$DATABASE",
     "10001,10002"},
    {"blog categories count down from -1",
     {"insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) values (1, "
      "'a', 1)",
      "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID) values (5, 'l', 1)",
      "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_CATEGORY_ID, CVKDBC_CVKDBL_ID, "
      "CVKDBC_CATEGORY_NAME) values ('c1', 5, 'one')",
      "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_CATEGORY_ID, CVKDBC_CVKDBL_ID, "
      "CVKDBC_CATEGORY_NAME) values ('c2', 5, 'two')"},
     "select list(CVKDBC_ID, ',') from (select CVKDBC_ID from JEB_VKD_BLOG_CATEGORY order by "
     "CVKDBC_CATEGORY_ID)",
     "-1,-2"},
    {"custom hosts made here get negative ids",
     {"insert into JEB_VKD_BLOG_CUSTOM_HOST (CVKDBCH_CVKDBRS_ID, CVKDBCH_CUPID) values (0, 0)"},
     "select CVKDBCH_ID from JEB_VKD_BLOG_CUSTOM_HOST",
     "-1"},
    {"boolean is N when not given",
     {"insert into JEB_VKD_LOCATION (CVKDLC_LOCATION) values ('x')"},
     "select CVKDLC_USE from JEB_VKD_LOCATION",
     "N"},
    {"boolean refuses other values",
     {"insert into JEB_VKD_LOCATION (CVKDLC_LOCATION, CVKDLC_USE) values ('x', 'y')"},
     "",
     "validation error",
     true},
    {"manual sort keys lie 1000 apart",
     {kGroup, kArticle.arg(1).arg("A1").arg(0), kArticle.arg(2).arg("A2").arg(0)},
     "select max(CVKDAR_MANUAL_SORT) - min(CVKDAR_MANUAL_SORT) from JEB_VKD_ARTICLE",
     "1000"},
    {"saving a published article marks it changed",
     {kGroup, kArticle.arg(1).arg("A1").arg(1),
      "update JEB_VKD_ARTICLE set CVKDAR_PUBLISH_STATUS = 0"},
     "select CVKDAR_PUBLISH_STATUS from JEB_VKD_ARTICLE",
     "2"},
    {"save action 2 keeps the later modified date and is stored as 0",
     {kGroup, kArticle.arg(1).arg("A1").arg(0),
      "update JEB_VKD_ARTICLE set CVKDAR_DATE_MODIFIED = '2020-01-01', CVKDAR_SAVE_ACTION = 2"},
     "select CVKDAR_DATE_MODIFIED || ' ' || CVKDAR_SAVE_ACTION from JEB_VKD_ARTICLE",
     "2024-05-05 0"},
    {"deleting an article group deletes its articles and their tags",
     {kGroup, kArticle.arg(1).arg("A1").arg(0),
      "insert into JEB_VKD_ARTICLE_TAG (CVKDAT_CVKDAR_ID, CVKDAT_TAG_NAME) values (1, 't')",
      "delete from JEB_VKD_ARTICLE_GROUP"},
     "select count(*) from JEB_VKD_ARTICLE_TAG",
     "0"},
    {"a parent post sets the parent id of its children",
     {kGroup, kArticle.arg(1).arg("A1").arg(0), kArticle.arg(2).arg("A2").arg(0), kBlogList,
      kBlogList2, PostProperty(20, 2, "'c'", "'hc'", "'hp'"),
      PostProperty(10, 1, "'p'", "'hp'", "NULL")},
     "select CVKDPP_PID from JEB_VKD_POST_PROPERTY where CVKDPP_ID = 20",
     "10"},
    {"deleting the parent post clears the children's parent id",
     {kGroup, kArticle.arg(1).arg("A1").arg(0), kArticle.arg(2).arg("A2").arg(0), kBlogList,
      kBlogList2, PostProperty(20, 2, "'c'", "'hc'", "'hp'"),
      PostProperty(10, 1, "'p'", "'hp'", "NULL"),
      "delete from JEB_VKD_POST_PROPERTY where CVKDPP_ID = 10"},
     "select coalesce(CVKDPP_PID, -1) from JEB_VKD_POST_PROPERTY where CVKDPP_ID = 20",
     "-1"},
    {"post count counts only posts with a server id",
     {kGroup, kArticle.arg(1).arg("A1").arg(0), kBlogList, kBlogList2,
      PostProperty(10, 1, "'p'", "'hp'", "NULL")},
     "select CVKDAR_POST_COUNT from JEB_VKD_ARTICLE",
     "1"},
    {"clearing the server post id lowers the count",
     {kGroup, kArticle.arg(1).arg("A1").arg(0), kBlogList, kBlogList2,
      PostProperty(10, 1, "'p'", "'hp'", "NULL"),
      "update JEB_VKD_POST_PROPERTY set CVKDPP_POST_ID = ''"},
     "select CVKDAR_POST_COUNT from JEB_VKD_ARTICLE",
     "0"},
    {"deleting a post property deletes its comments",
     {kGroup, kArticle.arg(1).arg("A1").arg(0), kBlogList, kBlogList2,
      PostProperty(10, 1, "'p'", "'hp'", "NULL"),
      "insert into JEB_VKD_POST_COMMENT (CVKDPCM_COMMENT_ID_HASH, CVKDPCM_COMMENT_PID_HASH, "
      "CVKDPCM_CVKDPP_ID, CVKDPCM_CVKDBL_ID) values ('x', 'y', 10, 5)",
      "delete from JEB_VKD_POST_PROPERTY"},
     "select count(*) from JEB_VKD_POST_COMMENT",
     "0"},
    {"a category gets its parent when the parent arrives later",
     {kBlogList, kBlogList2,
      "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_CATEGORY_ID, CVKDBC_CVKDBL_ID, "
      "CVKDBC_CATEGORY_NAME, CVKDBC_PARENT_CATEGORY_ID) values ('child', 5, 'c', 'parent')",
      "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_CATEGORY_ID, CVKDBC_CVKDBL_ID, "
      "CVKDBC_CATEGORY_NAME) values ('parent', 5, 'p')"},
     "select case when c.CVKDBC_PID = p.CVKDBC_ID then 'parent' else 'none' end from "
     "JEB_VKD_BLOG_CATEGORY c, JEB_VKD_BLOG_CATEGORY p where c.CVKDBC_CATEGORY_ID = 'child' and "
     "p.CVKDBC_CATEGORY_ID = 'parent'",
     "parent"},
    {"the category tree keeps names of 254 characters",
     {kBlogList, kBlogList2,
      "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_CATEGORY_ID, CVKDBC_CVKDBL_ID, "
      "CVKDBC_CATEGORY_NAME) values ('c', 5, lpad('', 254, 'n'))"},
     "select char_length(NAME) || ',' || PID from GET_ALL_BLOG_CATEGORY(7)",
     "254,5"},
    {"deleting a web album clears the blog lists' photo storage",
     {kBlogList, kBlogList2,
      "insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, CVKDWPA_HOST_ID) values (60, "
      "'w', 1)",
      "insert into JEB_VKD_WEB_PHOTO_ALBUM (CVKDWPAB_ID, CVKDWPAB_NAME, CVKDWPAB_CVKDWPA_ID) "
      "values (70, 'a', 60)",
      "delete from JEB_VKD_WEB_PHOTO_ALBUM"},
     "select coalesce(CVKDBL_PHOTO_STORAGE_ID, 0) || ',' || CVKDBL_MISC_STORAGE_ID from "
     "JEB_VKD_BLOG_LIST",
     "0,80"},
    {"deleting the default upload album resets both options",
     {"insert into JEB_VKD_OPTIONS (CVKDO_CODE, CVKDO_VALUE) values ('DEF_P_ALBUM_ID', 80)",
      "insert into JEB_VKD_OPTIONS (CVKDO_CODE, CVKDO_VALUE) values ('DEF_P_ALBUM_TYPE', 7)",
      "insert into JEB_VKD_FTP (CVKDF_ID, CVKDF_NAME) values (1, 'f')",
      "insert into JEB_VKD_FTP_DIR (CVKDFD_ID, CVKDFD_CVKDF_ID, CVKDFD_NAME) values (80, 1, "
      "'VEY_DEFAULT_ALBUM')",
      "delete from JEB_VKD_FTP_DIR"},
     "select sum(CVKDO_VALUE) from JEB_VKD_OPTIONS where CVKDO_CODE starting with 'DEF_P_ALBUM'",
     "0"},
    {"deleting a photo removes it from the articles that embed it",
     {kGroup, kArticle.arg(1).arg("A1").arg(0),
      "insert into JEB_VKD_PHOTO (CVKDP_ID, CVKDP_NAME, CVKDP_CVKDFT_ID, CVKDP_GUID, "
      "CVKDP_TBNL_CVKDFT_ID) values (3, 'p', 1, 'g', 1)",
      "insert into JEB_VKD_ARTICLE_OBJECT (CVKDAO_CVKDAR_ID, CVKDAO_OBJECT_ID, "
      "CVKDAO_OBJECT_TYPE) values (1, 3, 1)",
      "insert into JEB_VKD_ARTICLE_OBJECT (CVKDAO_CVKDAR_ID, CVKDAO_OBJECT_ID, "
      "CVKDAO_OBJECT_TYPE) values (1, 3, 2)",
      "delete from JEB_VKD_PHOTO"},
     "select count(*) from JEB_VKD_ARTICLE_OBJECT",
     "1"},
    {"a second status with the same account and post id is refused",
     {kMicroAccounts, kNote, Status(1, 1, "p1"), Status(2, 1, "p1")},
     "",
     "Microblog post already existed!",
     true},
    {"the same post id under another account is accepted",
     {kMicroAccounts, kNote, Status(1, 1, "p1"), Status(2, 2, "p1")},
     "select count(*) from JEB_VKD_MICRO_BLOG_POST",
     "2"},
    {"a status with a post id can be updated",
     {kMicroAccounts, kNote, Status(1, 1, "p1"),
      "update JEB_VKD_MICRO_BLOG_POST set CVKDMBP_FAVOURITE = 'Y'"},
     "select CVKDMBP_FAVOURITE from JEB_VKD_MICRO_BLOG_POST",
     "Y"},
    {"deleting a source keeps the statuses",
     {kMicroAccounts, kNote,
      "insert into JEB_VKD_MICRO_BLOG_SOURCE (CVKDMBS_ID, CVKDMBS_NAME) values (9, 'web')",
      Status(1, 1, "p1"), "update JEB_VKD_MICRO_BLOG_POST set CVKDMBP_CVKDMBS_ID = 9",
      "delete from JEB_VKD_MICRO_BLOG_SOURCE"},
     "select count(*) from JEB_VKD_MICRO_BLOG_POST where CVKDMBP_CVKDMBS_ID is null",
     "1"},
    {"deleting a note deletes its statuses and forwarded statuses",
     {kMicroAccounts, kNote, Status(1, 1, "p1"),
      "insert into JEB_VKD_MICRO_BLOG_POST_RT (CVKDMBPRT_CVKDMBP_ID, CVKDMBPRT_SENDER_ID) values "
      "(1, 0)",
      "delete from JEB_VKD_NOTE"},
     "select count(*) from JEB_VKD_MICRO_BLOG_POST_RT",
     "0"},
    {"clearing every focus flag deletes the focus row",
     {kMicroAccounts,
      "insert into JEB_VKD_MICRO_BLOG_FRIEND (CVKDMBF_ID, CVKDMBF_USER_ID, CVKDMBF_HOST_ID) values "
      "(3, 'u', 1)",
      "insert into JEB_VKD_MICRO_BLOG_FOCUS (CVKDMBFC_CVKDMBA_ID, CVKDMBFC_CVKDMBF_ID, "
      "CVKDMBFC_FOCUS_CMSG) values (1, 3, 'Y')",
      "update JEB_VKD_MICRO_BLOG_FOCUS set CVKDMBFC_FOCUS_CMSG = 'N'"},
     "select count(*) from JEB_VKD_MICRO_BLOG_FOCUS",
     "0"},
    {"deleting a default channel is refused",
     {"delete from JEB_VKD_CHANNEL where CVKDC_ID = -2"},
     "",
     "Cannot delete default channels/groups.",
     true},
    {"deleting the group of a default channel is refused",
     {"delete from JEB_VKD_CHANNEL_GROUP where CVKDCG_ID = -1"},
     "",
     "Cannot delete default channels/groups.",
     true},
    {"an equal API link is refused",
     {kCustomHost,
      "insert into JEB_VKD_BLOG_CUSTOM_APILINK (CVKDBCA_CVKDBCH_ID, CVKDBCA_HOST_NAME, "
      "CVKDBCA_END_POINT) values (-100, 'h', '/x')",
      "insert into JEB_VKD_BLOG_CUSTOM_APILINK (CVKDBCA_CVKDBCH_ID, CVKDBCA_HOST_NAME, "
      "CVKDBCA_END_POINT) values (-100, 'h', '/x')"},
     "",
     "APILink already existed!",
     true},
    {"the same API link with another SSL flag is accepted",
     {kCustomHost,
      "insert into JEB_VKD_BLOG_CUSTOM_APILINK (CVKDBCA_CVKDBCH_ID, CVKDBCA_HOST_NAME, "
      "CVKDBCA_END_POINT) values (-100, 'h', '/x')",
      "insert into JEB_VKD_BLOG_CUSTOM_APILINK (CVKDBCA_CVKDBCH_ID, CVKDBCA_HOST_NAME, "
      "CVKDBCA_END_POINT, CVKDBCA_SSL_ENABLED) values (-100, 'h', '/x', 'Y')"},
     "select count(*) from JEB_VKD_BLOG_CUSTOM_APILINK where CVKDBCA_ID < 0",
     "2"},
    {"item names come from the named table",
     {kGroup, kArticle.arg(1).arg("A1").arg(0)},
     "select ITEMNAME from JEB_GET_ITEM_NAME('MY_ARTICLE', 1)",
     "a"},
};

// Holds one store for the whole suite, so a test must leave no committed rows behind.
class SchemaRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        path_ = dir_->filePath(QStringLiteral("rules.jov"));
        BuildStore(path_);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static QTemporaryDir* dir_;
    static QString path_;
};

QTemporaryDir* SchemaRulesTest::dir_ = nullptr;
QString SchemaRulesTest::path_;

TEST_F(SchemaRulesTest, TriggersAndProcedures) {
    TFbConnection db;
    db.Open(path_);
    TFbQuery q(db);
    for (const RuleCase& c : kCases) {
        QString error;
        try {
            for (const QString& sql : c.statements)
                db.ExecuteImmediate(sql);
        } catch (const EFbError& e) {
            // An error stops the remaining statements but not the loop: its text is kept and
            // judged below, and the next case starts after the rollback.
            error = e.Message();
        }
        if (c.fails) {
            // A case that should fail but runs through is caught too: error is then empty and
            // cannot contain the expected text.
            EXPECT_TRUE(error.contains(c.expected)) << c.name << ": " << error.toStdString();
        } else {
            EXPECT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
            if (error.isEmpty()) {
                q.SetSQL(c.check);
                // The query runs on the connection that made the changes, so it sees them without
                // a commit.
                q.Open();
                EXPECT_EQ(q.Field(0).toString().toStdString(), c.expected.toStdString()) << c.name;
                q.Close();
                q.Unprepare();
            }
        }
        // Reached after success and failure alike, so the next case can use ids such as 1 and 5
        // again.
        db.Transaction().RollbackRetaining();
    }
}

}  // namespace

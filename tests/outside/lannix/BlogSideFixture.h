#pragma once

#include <QStringList>

// Two accounts with three blogs (account 1 is the web-diary account, whose
// blogs 11 and 12 are a public and a private web diary), six articles with posts and pages on them,
// and comments of every kind. Account 1 holds blogs 11 ("First") and 12
// ("Second"), account 2 blog 21 ("Other").
// Posts of blog 11: 101 (article 1, published), 102 (article 2, published,
// type empty), 103 (article 3, never published), pages 104 (article 4, order
// 2, unpublished) and 105 (article 5, order 1, published). Blog 12: 106
// (article 6, published); blog 21: 107 (article 1, published).
// Comments of blog 11, by store code (0 approved, 1 pending, 2 spam): 1001
// approved, 1002 pending (newest), 1003 spam, 1004 pending of 2020; blog 12:
// 1005 approved. Post dates are given by the caller as SQL date texts.
inline QStringList BlogSideFixture(const QString& postDate = QStringLiteral("current_date")) {
    QStringList rows = {
        "insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) values (1, 'g', "
        "0)",
        "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) values (1, "
        "'Account One', 1)",
        "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) values (2, "
        "'Account Two', 1)",
        "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID, CVKDBL_TYPE) "
        "values (11, 'First', 1, 1)",
        "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID, CVKDBL_TYPE) "
        "values (12, 'Second', 1, 2)",
        "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID) values (21, "
        "'Other', 2)",
    };
    const char* const titles[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"};
    for (int id = 1; id <= 6; ++id) {
        rows << QStringLiteral(
                    "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                    "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, "
                    "CVKDAR_CVKDAG_ID, CVKDAR_LOCK, CVKDAR_DRAFT) values (%1, "
                    "'2024-03-01', '%2', %3, 'G%1', 1, '%4', '%5')")
                    .arg(id)
                    .arg(QString::fromLatin1(titles[id - 1]))
                    .arg(id == 2 ? 51 : 0)
                    .arg(id == 1 ? "Y" : "N")
                    .arg(id == 3 ? "Y" : "N");
    }
    struct Post {
        int id, article, blog;
        const char* type;
        int order;
        const char* postId;
    };
    const Post posts[] = {
        {101, 1, 11, "0", 0, "p1"}, {102, 2, 11, "null", 0, "p2"}, {103, 3, 11, "0", 0, ""},
        {104, 4, 11, "1", 2, ""},   {105, 5, 11, "1", 1, "pg5"},   {106, 6, 12, "0", 0, "p6"},
        {107, 1, 21, "0", 0, "p7"},
    };
    for (const Post& p : posts) {
        rows << QStringLiteral(
                    "insert into JEB_VKD_POST_PROPERTY (CVKDPP_ID, CVKDPP_CVKDAR_ID, "
                    "CVKDPP_CVKDBL_ID, CVKDPP_TYPE, CVKDPP_ORDER, CVKDPP_POST_ID, "
                    "CVKDPP_GUID, CVKDPP_PID, CVKDPP_POST_DATE, CVKDPP_POST_TIME) "
                    "values (%1, %2, %3, %4, %5, '%6', 'GUID%1', 0, %7, '%8')")
                    .arg(p.id)
                    .arg(p.article)
                    .arg(p.blog)
                    .arg(QString::fromLatin1(p.type))
                    .arg(p.order)
                    .arg(QString::fromLatin1(p.postId))
                    .arg(postDate)
                    // Later ids later in the day, so the newest-first order is known.
                    .arg(QStringLiteral("10:%1:00").arg(p.id - 100, 2, 10, QLatin1Char('0')));
    }
    struct Comment {
        int id, blog, status, post;
        const char* date;
        const char* author;
        const char* site;
    };
    const Comment comments[] = {
        {1001, 11, 0, 101, "2026-01-05 10:00:00", "Ann", "http://127.0.0.1/ann"},
        {1002, 11, 1, 101, "2026-01-07 10:00:00", "Ben", ""},
        {1003, 11, 2, 102, "2026-01-06 10:00:00", "Cat", ""},
        {1004, 11, 1, 102, "2020-06-01 10:00:00", "Dan", ""},
        {1005, 12, 0, 106, "2026-01-04 10:00:00", "Eve", ""},
    };
    for (const Comment& c : comments) {
        rows << QStringLiteral(
                    "insert into JEB_VKD_POST_COMMENT (CVKDPCM_ID, CVKDPCM_COMMENT_ID, "
                    "CVKDPCM_COMMENT_ID_HASH, CVKDPCM_COMMENT_PID_HASH, "
                    "CVKDPCM_CVKDBL_ID, CVKDPCM_STATUS, CVKDPCM_CVKDPP_ID, "
                    "CVKDPCM_PUBLISH_DATE, CVKDPCM_AUTHOR_NAME, CVKDPCM_AUTHOR_URL, "
                    "CVKDPCM_TEXT_CONTENT, CVKDPCM_PERMALINK, CVKDPCM_TASK_STATUS) "
                    "values (%1, 'c%1', 'h%1', '', %2, %3, %4, '%5', '%6', '%7', "
                    "'Comment %1', 'http://127.0.0.1/c%1', 0)")
                    .arg(c.id)
                    .arg(c.blog)
                    .arg(c.status)
                    .arg(c.post)
                    .arg(QString::fromLatin1(c.date))
                    .arg(QString::fromLatin1(c.author))
                    .arg(QString::fromLatin1(c.site));
    }
    return rows;
}

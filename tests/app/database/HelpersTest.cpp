/*
 * Tests three helpers: the list splitter, the conversion of a display name to a path, and the
 * query opener together with blob loading. The first two are pure text functions; the last runs
 * against a small database created in a temporary folder.
 */
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "JebLibData.h"
#include "ObjStringUtils.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QTemporaryDir>

namespace {

struct SplitCase {
    const char* name;
    QString text;
    QStringList items;
};

TEST(SplitList, Cases) {
    const QChar q = u'"';
    // Commas, semicolons and blanks all separate. A quote groups when it opens the text, so "x,
    // y", z gives two items. After a comma and a blank it is an ordinary character, so a, "b, c"
    // gives three: a, then "b, then c".
    const std::vector<SplitCase> cases = {
        {"commas with blanks", QStringLiteral("a, b ,c"), {"a", "b", "c"}},
        {"semicolon after one comma item", QStringLiteral("a;b"), {"a", "b"}},
        {"blank last", QStringLiteral("a b"), {"a", "b"}},
        {"one item", QStringLiteral("a"), {"a"}},
        {"quoted item keeps its separator", QStringLiteral("\"x, y\", z"), {"x, y", "z"}},
        {"apostrophes group at the edges", QStringLiteral("'x y' z"), {"x y", "z"}},
        {"apostrophe inside a word stays", QStringLiteral("don't"), {"don't"}},
        {"apostrophes inside words in a list", QStringLiteral("don't, won't"), {"don't", "won't"}},
        {"quoted word with an apostrophe", QStringLiteral("'don't' x"), {"don't", "x"}},
        {"empty items dropped", QStringLiteral("a,,b"), {"a", "b"}},
        {"only separators", QStringLiteral(", ,"), {}},
        {"blank text", QStringLiteral(" \t "), {}},
        {"unclosed quote is a character",
         QString(q) + QStringLiteral("abc"),
         {QString(q) + QStringLiteral("abc")}},
        {"quote after a blank opens nothing",
         QStringLiteral("a, \"b, c\""),
         {"a", QString(q) + u'b', QStringLiteral("c") + q}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(TObjStringUtils::SplitList(c.text), c.items) << c.name;
}

TEST(GetPathFromDisplayName, PathsAndAddresses) {
    // The path is also normalised: the double slash collapses and a/.. cancels out, which leaves
    // /tmp/b.
    EXPECT_EQ(TObjStringUtils::GetPathFromDisplayName(QStringLiteral("/tmp//a/../b")), "/tmp/b");
    EXPECT_EQ(TObjStringUtils::GetPathFromDisplayName(QStringLiteral("file:///tmp/x%20y")),
              "/tmp/x y");
    // Text that names no local file, be it a plain name or a web address, gives an empty path.
    EXPECT_TRUE(TObjStringUtils::GetPathFromDisplayName(QStringLiteral("Desktop")).isEmpty());
    EXPECT_TRUE(
        TObjStringUtils::GetPathFromDisplayName(QStringLiteral("http://example/x")).isEmpty());
}

TEST(OpenSQLQuery, AnswersOpenedUnknownNameOrFailed) {
    // Declared first and so destroyed last, after the query and the connection that use the file
    // inside it.
    QTemporaryDir dir;
    TFbConnection connection;
    connection.CreateDatabase(dir.filePath(QStringLiteral("q.fdb")));
    connection.Transaction().Start();
    connection.ExecuteImmediate(QStringLiteral("create table T (A integer, B blob sub_type 0)"));
    // Firebird makes a new table usable only once its creation is committed. The retaining form
    // keeps the transaction going for the insert that follows.
    connection.Transaction().CommitRetaining();
    connection.ExecuteImmediate(QStringLiteral("insert into T (A) values (5)"));

    TFbQuery query(connection);
    struct Case {
        const char* name;
        QString sql;
        int result;
    } const cases[] = {
        {"select", QStringLiteral("select A from T"), kOpenSQLOpened},
        {"unknown table", QStringLiteral("select A from MISSING"), kOpenSQLUnknownName},
        {"syntax error", QStringLiteral("select from"), kOpenSQLFailed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenSQLQuery(query, c.sql), c.result) << c.name;
        // A failed open must leave the query inactive, because the next case reuses the same
        // object.
        EXPECT_EQ(query.Active(), c.result == kOpenSQLOpened) << c.name;
        if (c.result == kOpenSQLOpened) {
            EXPECT_EQ(query.Field(0).toInt(), 5);  // stands on the first row
        }
    }

    // A blob parameter takes the stream from its current position.
    QByteArray bytes("\x00\x01\x02binary", 9);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    // Skips one of the nine bytes, so the field read back below must hold the other eight. A
    // helper that rewound the stream would store all nine.
    stream.seek(1);
    query.SetSQL(QStringLiteral("update T set B = :B"));
    TJebLibData::LoadBlobParam(query, QStringLiteral("B"), stream);
    query.Execute();
    ASSERT_EQ(OpenSQLQuery(query, QStringLiteral("select B from T")), kOpenSQLOpened);
    EXPECT_EQ(query.Field(0).toByteArray(), bytes.mid(1));
    query.Close();
}

}  // namespace

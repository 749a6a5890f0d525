/*
 * Checks how an article's post password is kept: enciphered in the table, in the clear through the
 * article interface. SignIn opens a root on a fresh copy of the template store and hands out its
 * article interface; Save and Load then work through that, while Scalar and Execute look at or
 * change the same file over connections of their own. Comparing the two views is what each test
 * does. The second test first turns the column back into a narrow plain one, so that the next
 * sign-in meets an old store.
 */
#include "FbDatabase.h"
#include "LannixArticleIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// Post passwords on a real store, signed in through the layer in process.
class LannixPostPassword : public ::testing::Test {
protected:
    // Group 7 has to exist before a save, because Save files each article under Collection.Id 7.
    void SetUp() override {
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        Execute(
            {"insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) "
             "values (7, 'Travel', 0)"});
    }

    void Execute(std::initializer_list<QString> statements) {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        for (const QString& sql : statements)
            connection.ExecuteImmediate(sql);
        connection.Close();
    }

    // Gives a null QVariant both when no row matches and when the column itself is null.
    QVariant Scalar(const QString& sql) {
        TFbConnection connection;
        connection.Open(path_);
        TFbQuery q(connection);
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }

    QVariant StoredPassword(int32_t id) {
        return Scalar(
            QStringLiteral("select CVKDAR_PASSWORD from JEB_VKD_ARTICLE where CVKDAR_ID = %1")
                .arg(id));
    }

    // Answers the name of the domain the column is declared with. Firebird pads names in its
    // system tables with blanks, hence the trim before any comparison.
    QString ColumnSource() {
        return Scalar(QStringLiteral("select RDB$FIELD_SOURCE from RDB$RELATION_FIELDS where "
                                     "RDB$RELATION_NAME = 'JEB_VKD_ARTICLE' and RDB$FIELD_NAME = "
                                     "'CVKDAR_PASSWORD'"))
            .toString()
            .trimmed();
    }

    // The root stays in root_ for the rest of the test. Failures are recorded with EXPECT because
    // gtest's ASSERT cannot be used in a function that returns a value, so callers check the
    // returned pointer themselves.
    IPtr<ILannixArticle> SignIn() {
        root_ = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        EXPECT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                               kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        IPtr<ILannixArticle> articles;
        root_->GetArticle(articles.put());
        EXPECT_TRUE(articles);
        return articles;
    }

    int32_t Save(ILannixArticle& articles, const QString& password) {
        TJovArticleInfoRec info;
        info.Title = QStringLiteral("Harbour");
        info.Collection.Id = 7;
        info.PostPassword = password;
        TJovArticleInfoRec saved;
        TJovExecResultRec result;
        articles.SaveArticle(1, info, result, saved);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        return saved.ArticleId;
    }

    QString Load(ILannixArticle& articles, int32_t id) {
        TJovArticleInfoRec info;
        TJovExecResultRec result;
        articles.LoadArticle(id, info, result);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        return info.PostPassword;
    }

    QTemporaryDir dir_;
    QString path_;
    IPtr<ILannix> root_;
};

TEST_F(LannixPostPassword, IsStoredEncipheredAndReadBack) {
    IPtr<ILannixArticle> articles = SignIn();
    ASSERT_TRUE(articles);
    EXPECT_EQ(ColumnSource(), "JEB_PASSWORD");
    // Longer than the old column and with characters outside ASCII.
    const QString cases[] = {QStringLiteral("hunter2"), QStringLiteral("p|ss \"wörd\" 密码"),
                             QString(60, u'x')};
    for (const QString& password : cases) {
        const int32_t id = Save(*articles, password);
        const QString stored = StoredPassword(id).toString();
        EXPECT_FALSE(stored.isEmpty()) << password.toStdString();
        EXPECT_FALSE(stored.contains(password)) << password.toStdString();
        EXPECT_EQ(Load(*articles, id), password);
    }
    // No password is stored as null, not as an enciphered empty text, and it loads as an empty
    // string again.
    const int32_t none = Save(*articles, QString());
    EXPECT_TRUE(StoredPassword(none).isNull());
    EXPECT_EQ(Load(*articles, none), QString());
}

// A store made before: a narrow column holding the passwords themselves,
// while the program's own attachment keeps a transaction on the table.
TEST_F(LannixPostPassword, OldStoreIsWidenedAndEnciphered) {
    int32_t first = 0;
    int32_t second = 0;
    {
        IPtr<ILannixArticle> articles = SignIn();
        ASSERT_TRUE(articles);
        first = Save(*articles, QString());
        second = Save(*articles, QString());
        // The root is let go here and the article interface at the end of the block, both before
        // the table is altered below.
        root_ = nullptr;
    }
    Execute({QStringLiteral("alter table JEB_VKD_ARTICLE drop CVKDAR_PASSWORD"),
             QStringLiteral("alter table JEB_VKD_ARTICLE add CVKDAR_PASSWORD VARCHAR(20)")});
    // The rows are filled by a second call, since Firebird lets statements use a new column only
    // after the transaction that added it has committed.
    Execute({QStringLiteral("update JEB_VKD_ARTICLE set CVKDAR_PASSWORD = 'hunter2' "
                            "where CVKDAR_ID = %1")
                 .arg(first),
             QStringLiteral("update JEB_VKD_ARTICLE set CVKDAR_PASSWORD = '%1' "
                            "where CVKDAR_ID = %2")
                 .arg(QString(20, u'y'))
                 .arg(second)});
    // Guards the set-up: a column declared with a plain type gets a domain name generated by
    // Firebird, so the later comparison with JEB_PASSWORD really shows a change.
    ASSERT_NE(ColumnSource(), "JEB_PASSWORD");

    // This attachment and its open query live until the end of the test, so the upgrade has to
    // succeed beside them.
    TFbConnection program;
    program.Open(path_);
    TFbQuery busy(program);
    busy.SetSQL(QStringLiteral("select count(*) from JEB_VKD_ARTICLE"));
    busy.Open();

    IPtr<ILannixArticle> articles = SignIn();
    ASSERT_TRUE(articles);
    // The first call is a refused save: the upgrade stays.
    TJovArticleInfoRec refused;
    // The group is valid and the password empty, as in the saves that succeed; the title of 2000
    // characters is what differs.
    refused.Title = QString(2000, u't');
    refused.Collection.Id = 7;
    TJovArticleInfoRec unused;
    TJovExecResultRec result;
    articles->SaveArticle(1, refused, result, unused);
    EXPECT_NE(result.Result, 0);
    EXPECT_EQ(ColumnSource(), "JEB_PASSWORD");
    // Every row is enciphered by the upgrade, not only the one read.
    for (const int32_t id : {first, second}) {
        const QString stored = StoredPassword(id).toString();
        // More than 20 characters could not have fitted the old VARCHAR(20), so the length shows
        // the widening even for the 7 letters of hunter2.
        EXPECT_GT(stored.size(), 20) << id;
        EXPECT_FALSE(stored.contains(u"hunter2") || stored.contains(QString(20, u'y'))) << id;
    }
    EXPECT_EQ(Load(*articles, first), "hunter2");
    EXPECT_EQ(Load(*articles, second), QString(20, u'y'));
    const int32_t third = Save(*articles, QStringLiteral("after the upgrade"));
    EXPECT_EQ(Load(*articles, third), "after the upgrade");
}

}  // namespace

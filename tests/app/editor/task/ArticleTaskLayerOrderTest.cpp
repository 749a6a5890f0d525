/*
 * Checks which database layer operations the article properties call, and in what order, when an
 * article is created, saved and loaded. TRecordingRoot hands out recording versions of the
 * options, articles and posts objects; each notes the call in a shared TCallLog and then runs the
 * real operation on a copied store. Results are therefore real, while the log holds the sequence.
 * A test clears the log before the step it wants to see and compares the joined text afterwards.
 */
#include "FbDatabase.h"
#include "JovArticleTaskProperties.h"
#include "LannixArticle.h"
#include "LannixBlogPost.h"
#include "LannixOptions.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The task layer itself, each call the properties make written down first.
struct TCallLog {
    // Holds the outermost calls in the order they began.
    QStringList calls;
    int depth = 0;  // the layer's own calls through its other operations are not the caller's
    [[nodiscard]] std::string Text() const { return calls.join(u", ").toStdString(); }
};

// Writes the call down unless the layer makes it itself.
class TLogged {
public:
    TLogged(TCallLog& log, const QString& call) : log_(log) {
        // Depth rises on each entry, but only a call that finds it at 0 is written. If SaveArticle
        // calls LoadArticle on the same recorder, the inner one finds 1 and leaves no entry.
        if (log_.depth++ == 0)
            log_.calls << call;
    }
    // Runs on exceptions too, so a failing operation cannot leave the depth raised and silence the
    // calls after it.
    ~TLogged() { --log_.depth; }
    // A copy would lower the depth a second time when destroyed.
    TLogged(const TLogged&) = delete;
    TLogged& operator=(const TLogged&) = delete;

private:
    TCallLog& log_;
};

class TRecordingOptions final : public TLannixOptions {
public:
    TRecordingOptions(std::shared_ptr<TLannixSession> s, TCallLog& log)
        : TLannixOptions(std::move(s)), log_(log) {}
    void ReadText(const QString& Code, QString& Value, TJovExecResultRec& Result,
                  bool CreateMissing) override {
        // The guard needs a name: an unnamed temporary would end at the semicolon, and calls
        // nested in the real operation would then be logged as the caller's.
        const TLogged logged(log_, QStringLiteral("option ") + Code);
        TLannixOptions::ReadText(Code, Value, Result, CreateMissing);
    }
    void ReadInteger(const QString& Code, int32_t& Value, TJovExecResultRec& Result,
                     bool CreateMissing) override {
        const TLogged logged(log_, QStringLiteral("option ") + Code);
        TLannixOptions::ReadInteger(Code, Value, Result, CreateMissing);
    }
    void ReadBoolean(const QString& Code, bool& Value, TJovExecResultRec& Result,
                     bool CreateMissing) override {
        const TLogged logged(log_, QStringLiteral("option ") + Code);
        TLannixOptions::ReadBoolean(Code, Value, Result, CreateMissing);
    }

private:
    TCallLog& log_;
};

class TRecordingArticles final : public TLannixArticle {
public:
    TRecordingArticles(std::shared_ptr<TLannixSession> s, TCallLog& log)
        : TLannixArticle(std::move(s)), log_(log) {}
    void SaveArticle(uint8_t IsNew, const TJovArticleInfoRec& Info, TJovExecResultRec& Result,
                     TJovArticleInfoRec& Return) override {
        // The flag is part of the text, so a test can tell an insert (new=1) from an update
        // (new=0).
        const TLogged logged(log_, QStringLiteral("save article new=%1").arg(IsNew));
        TLannixArticle::SaveArticle(IsNew, Info, Result, Return);
    }
    void LoadArticle(int32_t ArticleId, TJovArticleInfoRec& Info,
                     TJovExecResultRec& Result) override {
        const TLogged logged(log_, QStringLiteral("load article"));
        TLannixArticle::LoadArticle(ArticleId, Info, Result);
    }
    void GetNewArticleId(int32_t& ArticleId, TJovExecResultRec& Result) override {
        const TLogged logged(log_, QStringLiteral("new id"));
        TLannixArticle::GetNewArticleId(ArticleId, Result);
    }
    void GetCollectionInfo(int32_t CollectionId, TJovArticleCollectionInfoRec& Info,
                           TJovExecResultRec& Result) override {
        const TLogged logged(log_, QStringLiteral("collection %1").arg(CollectionId));
        TLannixArticle::GetCollectionInfo(CollectionId, Info, Result);
    }

private:
    TCallLog& log_;
};

class TRecordingPosts final : public TLannixBlogPost {
public:
    TRecordingPosts(std::shared_ptr<TLannixSession> s, TCallLog& log)
        : TLannixBlogPost(std::move(s)), log_(log) {}
    void SavePostProperty(uint8_t Mode, const TJovPostPropertyInfoRec& Info,
                          TJovExecResultRec& Result, int32_t& Id) override {
        // Naming the blog makes the order in which several posts are saved visible in the log.
        const TLogged logged(log_,
                             QStringLiteral("save post %1 mode %2").arg(Info.BlogId).arg(Mode));
        TLannixBlogPost::SavePostProperty(Mode, Info, Result, Id);
    }
    void LoadPostProperties(int32_t ArticleId, TJovPostPropertiesArray& Records,
                            TJovExecResultRec& Result) override {
        const TLogged logged(log_, QStringLiteral("load posts"));
        TLannixBlogPost::LoadPostProperties(ArticleId, Records, Result);
    }

private:
    TCallLog& log_;
};

class TRecordingRoot final : public TLannix {
public:
    explicit TRecordingRoot(TCallLog& log) : log_(log) {}
    void GetOptions(ILannixOptions** result) override {
        // Built on the root's own Session(), so the recorder works in the login the test made on
        // this root. The three recorders share one log, which keeps calls to different objects in
        // a single sequence.
        HandOutDomain<ILannixOptions>(MakeInterfaced<TRecordingOptions>(Session(), log_), result);
    }
    void GetArticle(ILannixArticle** result) override {
        HandOutDomain<ILannixArticle>(MakeInterfaced<TRecordingArticles>(Session(), log_), result);
    }
    void GetBlogPost(ILannixBlogPost** result) override {
        HandOutDomain<ILannixBlogPost>(MakeInterfaced<TRecordingPosts>(Session(), log_), result);
    }

private:
    TCallLog& log_;
};

class ArticleTaskLayerOrder : public ::testing::Test {
protected:
    void SetUp() override {
        TLannixTestStore::LoadSystemService();
        // Each test changes its own copy of the store in a temporary folder.
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        // Collection 7 and blogs 11 and 12 are the ids the test uses. The account comes before the
        // two blogs that refer to it.
        for (const char* sql :
             {"insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) "
              "values (7, 'Travel', 0)",
              "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) "
              "values (1, 'Account', 1)",
              "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID) "
              "values (11, 'First', 1)",
              "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID) "
              "values (12, 'Second', 1)"})
            connection.ExecuteImmediate(QString::fromLatin1(sql));
        // The rows are put in over a separate connection, which is closed before the root logs in
        // to the same file.
        connection.Close();
        root_ = MakeInterfaced<TRecordingRoot>(log_);
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                               kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        IPtr<ILannixOptions> options;
        root_->GetOptions(options.put());
        TJovExecResultRec result;
        // With 1 the title of a new article is made from the date, which is why USE_TIME_IN_DATE
        // is read as well in the expected calls.
        options->WriteInteger(QStringLiteral("DEF_ARTICLE_TITLE"), 1, result);
        ASSERT_EQ(result.Result, 0);
        // Drops whatever the login and the option setup wrote down, so the test starts with an
        // empty log.
        log_.calls.clear();
    }

    QTemporaryDir dir_;
    QString path_;
    // The recorders keep a reference to the log, so it is declared before root_ and destroyed
    // after it.
    TCallLog log_;
    IPtr<TRecordingRoot> root_;
};

TEST_F(ArticleTaskLayerOrder, NewSaveAndLoadCallTheLayerInOrder) {
    auto p = MakeInterfaced<TJovArticleTaskProperties>(IPtr<ILannix>(root_.get()));
    p->NewArticle(7);
    EXPECT_EQ(log_.Text(),
              "option DEF_ARTICLE_TITLE, option USE_TIME_IN_DATE, collection 7, new id");
    EXPECT_EQ(p->GetCollection().Name, QStringLiteral("Travel"));
    EXPECT_FALSE(p->GetTitle().isEmpty());

    log_.calls.clear();
    // Added as 12 and then 11 so that the expected save order shows the order of adding, not the
    // order of ids.
    p->AddBlogPost(12);
    p->AddBlogPost(11);
    QString error;
    ASSERT_TRUE(p->Save(error)) << error.toStdString();
    // The article is saved before its posts.
    EXPECT_EQ(log_.Text(), "save article new=1, save post 12 mode 2, save post 11 mode 2");

    log_.calls.clear();
    p->LoadArticle(p->GetArticleId());
    EXPECT_EQ(log_.Text(), "load article, load posts");
    ASSERT_TRUE(p->Save(error));
    // Only this entry is looked for, as the log still holds the two load calls and the post saves
    // follow.
    EXPECT_TRUE(log_.calls.contains(QStringLiteral("save article new=0")));
}

}  // namespace

// The article conversion's other forms: an article for a list of blogs, and
// the way back from HTML files into the host's articles.
#include "../../../support/TestCoreApp.h"
#include "KibLibraryLoader.h"
#include "LannixTestStore.h"
#include "PublishFakes.h"
#include "VeyArticleInfo.h"
#include "VeyBlogSystemInfo.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps the records it is given; nothing else is asked of it here.
class TRecordingPostList final : public TInterfacedObjectOf<IVeyBlogPostList> {
public:
    // Adds nothing and says so with -1, so an article's posts show up here just through Add or
    // SetRecords.
    int32_t AddNew(int32_t, int32_t) override { return -1; }
    // Returns the index of the new record: 0 for the first one, 1 for the second.
    int32_t Add(const TJovPostPropertyInfoRec& record) override {
        records.append(record);
        return static_cast<int32_t>(records.size() - 1);
    }
    // Appends to what the caller already has, whereas SetRecords replaces the whole list.
    void GetRecords(TJovPostPropertiesArray& out) override { out.append(records); }
    void SetRecords(const TJovPostPropertiesArray& given) override { records = given; }
    void DeleteByBlogId(int32_t) override {}
    void Clear() override { records.clear(); }
    int32_t GetCount() override { return static_cast<int32_t>(records.size()); }
    IPtr<IVeyBlogPostInfo> GetItem(int32_t) override { return {}; }
    IPtr<IVeyBlogPostInfo> FindByPostPropertyId(int32_t) override { return {}; }
    IPtr<IVeyBlogPostInfo> FindByBlogId(int32_t) override { return {}; }

    // Public, so that the tests can read the records without going through the interface.
    TJovPostPropertiesArray records;
};

// What the conversion set on the new article, in the order it came.
struct TMadeArticle {
    // Holds a short word for each noted call, which lets a test check the order and not just the
    // values.
    QStringList calls;
    QString title, excerpt;
    uint8_t allowPings = 0, allowComments = 0;
    bool draft = false;
    TVeyTagInfoArray tags;
    TJovHTMLFilesRec files;
    // The list belongs to the article and not to the properties object, so its records can still
    // be read after the conversion has released that object.
    IPtr<TRecordingPostList> posts = IPtr<TRecordingPostList>(MakeInterfaced<TRecordingPostList>());
};

// Keeps no values of its own: each setter writes through to the article it was given, which has to
// outlive it. The setters for pings, comments and the draft flag store their value without adding
// to the list of calls.
class TMadeProperties final : public TNullArticleProperties {
public:
    explicit TMadeProperties(TMadeArticle& made) : made_(made) {}
    void SetTitle(const QString& v) override { made_.title = v, made_.calls << "title"; }
    void SetExcerpt(const QString& v) override { made_.excerpt = v, made_.calls << "excerpt"; }
    void SetAllowPing(uint8_t v) override { made_.allowPings = v; }
    void SetAllowComment(uint8_t v) override { made_.allowComments = v; }
    void SetDraft(bool v) override { made_.draft = v; }
    void SetTags(const TVeyTagInfoArray& v) override { made_.tags = v, made_.calls << "tags"; }
    IPtr<IVeyBlogPostList> GetBlogPostList() override {
        // Notes that the list was asked for, not that a record was added. The same list is handed
        // out each time, so records from separate calls come together.
        made_.calls << "posts";
        return IPtr<IVeyBlogPostList>(made_.posts.get());
    }

private:
    TMadeArticle& made_;
};

class TMadeTask final : public TInterfacedObjectOf<IJovArticleTaskBlog> {
public:
    // The article is owned by the manager, so the task may be released while the test goes on
    // reading what it recorded.
    explicit TMadeTask(TMadeArticle& made) : made_(made) {}
    void Initialize(const TJovDBAuthenticateToken&, uint8_t) override {}
    void LoadForPublish(bool, TJovHTMLFilesRec&) override {}
    // Noted as "load", while LoadHTMLFiles is noted as "convert". That tells the saving of an
    // article from the mere conversion of files.
    void ImportHTMLFiles(const TJovHTMLFilesRec& files) override {
        made_.files = files;
        made_.calls << "load";
    }
    void LoadHTMLFiles(const TJovHTMLFilesRec& files, QString& text, QIODevice* stream) override {
        made_.files = files;
        made_.calls << "convert";
        // Fixed results, so a test can see that text and stream come back to the caller untouched.
        // The stream is optional.
        text = QStringLiteral("plain text");
        if (stream)
            stream->write("content");
    }
    void LoadHTMLText(const QString&, QIODevice*) override {}
    void SaveContentToImage(TKibSaveContentToImageResultRec&, uint8_t, const QString&) override {}
    // Each call makes a new properties object, but all of them write to the one article.
    void GetProperties(IPtr<IJovArticleTaskProperties>& properties) override {
        properties = IPtr<IJovArticleTaskProperties>(MakeInterfaced<TMadeProperties>(made_));
    }

private:
    TMadeArticle& made_;
};

// Hands out tasks that record into its single article, and counts them. Values of a second task
// would mix with those of the first, so the tests make a new manager for each conversion.
class TMakingManager final : public TNullArticleManager {
public:
    void NewBlogHTMLArticle(IPtr<IJovArticleTaskBlog>& task) override {
        ++made;
        task = IPtr<IJovArticleTaskBlog>(MakeInterfaced<TMadeTask>(article));
    }
    TMadeArticle article;
    int made = 0;
};

class ArticleInfo : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object comes first and the system service is loaded next, before the
        // system information that every test passes to its conversion is made.
        EnsureTestApp();
        TLannixTestStore::LoadSystemService();
        system = std::make_unique<TVeySystemInfo>();
    }
    void TearDown() override {
        // The system information is released before the service libraries are freed, so that
        // nothing it holds outlives the code behind it.
        system.reset();
        FreeServiceLibraries();
    }
    std::unique_ptr<TVeySystemInfo> system;
};

TEST_F(ArticleInfo, ImportedFilesBecomeContentThroughANewHTMLArticle) {
    struct Row {
        // The kind handed to the conversion and the kind the new article is expected to receive.
        // 0, 1, 50 and 51 pass unchanged, while 2 arrives as 51.
        uint8_t given, passed;
    };
    for (const Row row : {Row{0, 0}, Row{1, 1}, Row{50, 50}, Row{2, 51}, Row{51, 51}}) {
        // Declared before the conversion that points to it, so it is destroyed after it. Being new
        // in each round, it should count one article made.
        TMakingManager manager;
        TVeyArticleInfo info(*system, nullptr);
        info.SetArticleManager(&manager);
        TJovHTMLFilesRec files;
        // A value that none of the rows expects, so the check shows that the conversion replaced
        // it, even in the row that passes 0.
        files.Kind = 9;
        files.Whole = QStringLiteral("/tmp/whole.html");
        QString text;
        QBuffer stream;
        // A QBuffer takes no data until it is opened for writing.
        stream.open(QIODevice::WriteOnly);
        info.ConvertImportFiles(files, row.given, text, &stream);
        EXPECT_EQ(manager.made, 1);
        EXPECT_EQ(manager.article.files.Kind, row.passed) << int(row.given);
        EXPECT_EQ(manager.article.files.Whole, files.Whole);
        EXPECT_EQ(text, QStringLiteral("plain text"));
        EXPECT_EQ(stream.data(), QByteArray("content"));
    }
}

TEST_F(ArticleInfo, AnArticleSavedFromFilesHasItsPropertiesAndPostsBeforeItLoads) {
    TMakingManager manager;
    TVeyArticleInfo info(*system, nullptr);
    info.SetArticleManager(&manager);
    TVeyArticlePropertyInfoRec properties;
    properties.Draft = 1;
    // The ampersand would show it if the title were turned into HTML on its way to the article, as
    // it is compared with the text given here.
    properties.Title = QStringLiteral("Fish & chips");
    properties.Excerpt = QStringLiteral("short");
    properties.AllowPings = 0;
    properties.AllowComments = 1;
    properties.Tags = {TVeyTagInfoRec{QStringLiteral("food")}};
    TJovPostPropertyInfoRec first, second;
    first.BlogId = 3;
    second.BlogId = 8;
    // Two posts with different blogs: the second is checked for blog 8, so both the number and the
    // order have to survive.
    properties.Posts = {first, second};
    TJovHTMLFilesRec files;
    files.Whole = QStringLiteral("/tmp/imported.html");
    info.SaveArticleFromFiles(files, properties);

    const TMadeArticle& made = manager.article;
    EXPECT_EQ(made.title, properties.Title);
    EXPECT_EQ(made.excerpt, QStringLiteral("short"));
    EXPECT_EQ(made.allowPings, 0);
    EXPECT_EQ(made.allowComments, 1);
    EXPECT_TRUE(made.draft);
    ASSERT_EQ(made.tags.size(), 1);
    EXPECT_EQ(made.tags.first().Name, QStringLiteral("food"));
    ASSERT_EQ(made.posts->records.size(), 2);
    EXPECT_EQ(made.posts->records[1].BlogId, 8);
    EXPECT_EQ(made.files.Whole, files.Whole);
    // last() must not be called on an empty list, so this check has to end the test first.
    ASSERT_FALSE(made.calls.isEmpty());
    EXPECT_EQ(made.calls.last(), QStringLiteral("load")) << "the files load last";
}

TEST_F(ArticleInfo, WithoutAnArticleManagerTheConversionsRaise) {
    // SetArticleManager is left out on purpose. Both ways need a manager to make the new article,
    // and they raise without one.
    TVeyArticleInfo info(*system, nullptr);
    QString text;
    EXPECT_THROW(info.ConvertImportFiles({}, 0, text, nullptr), std::exception);
    EXPECT_THROW(info.SaveArticleFromFiles({}, {}), std::exception);
}

// The list form: one article entry, the photos and footnote of the post
// form, a folder of its own under the folder named, and no post
// properties left.
TEST_F(ArticleInfo, TheListFormHoldsOneArticleAndEmptiesThePostProperties) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        TVeyArticleInfo info(*system, nullptr);
        // The first value, 3, is found again as PassThroughA of the list form and the last one, 1,
        // as PassThroughB of the post form, so the two forms together show that the options get
        // through.
        info.SetPublishOptions({3, 0, 0, 0, 1});
        TFakeArticleManager manager;
        const QString picture = dir.filePath(QStringLiteral("p.png"));
        // The fake knows this one article under the id 5. Its picture is expected among the photos
        // and its tag in the footnote.
        manager.Put(5, {QStringLiteral("T"),
                        QStringLiteral("<p>b</p>"),
                        picture,
                        false,
                        {TVeyTagInfoRec{QStringLiteral("one")}}});
        info.SetArticleManager(&manager);
        TKibPostBlogListInfoRec blog;
        blog.BlogID = 7;
        // Starts with two records, so that finding the list empty afterwards is the work of the
        // call.
        QList<TVeyPostPropertyRec> properties(2);
        TVeyArticleRec list;
        info.GetArticleList(5, 1, {blog}, 0, QStringLiteral("PublishPost"), properties, list);
        // The post form of the same article serves as the yardstick: title and date kind are
        // compared with it and not with fixed values.
        TKibPostArticleRec single;
        info.GetPostArticle(5, 1, blog, 0, QStringLiteral("PublishPost"), single);

        EXPECT_TRUE(properties.isEmpty());
        ASSERT_EQ(list.Articles.size(), 1);
        const TVeyArticleInfoRec& article = list.Articles.first();
        EXPECT_EQ(article.ArticleID, 5);
        EXPECT_EQ(article.Title, single.Article.Title);
        EXPECT_EQ(article.DateKind, single.Article.DateKind);
        EXPECT_EQ(list.PassThroughA, 3);
        EXPECT_EQ(single.PassThroughB, 1);
        ASSERT_EQ(list.Photos.size(), 1);
        EXPECT_EQ(list.Photos.first().FilePath, picture);
        EXPECT_EQ(list.Footnote.Tags, QStringList{QStringLiteral("one")});
        EXPECT_TRUE(QFile::exists(article.FullContentFile));
        // Both forms ran on the same article with the same folder name, so separate folders mean
        // that neither overwrote the other's content.
        EXPECT_NE(QFileInfo(article.FullContentFile).path(),
                  QFileInfo(single.Article.FullContentFile).path());
        // The content file lies two levels below the temporary root: for
        // PublishPost/x/content.html the first path() gives PublishPost/x, and the directory of
        // that is PublishPost.
        EXPECT_EQ(QFileInfo(QFileInfo(article.FullContentFile).path()).dir().dirName(),
                  QStringLiteral("PublishPost"));
    }
}

}  // namespace

// The conversion is reached by its interface; the manager handed over with
// the login token must be an article manager.
TEST_F(ArticleInfo, IsReachedByItsInterfaceAndTakesOnlyAnArticleManager) {
    const IPtr<TVeyArticleInfo> made = MakeInterfaced<TVeyArticleInfo>(*system, nullptr);
    IPtr<IVeyArticleInfo> info;
    ASSERT_TRUE(Supports<IVeyArticleInfo>(made.get(), info));
    info->SetUseUTC(1);
    // A negative fraction shows that neither the sign nor the part after the point is lost.
    info->SetTimeZoneOffset(-0.25);
    EXPECT_EQ(info->GetUseUTC(), 1);
    EXPECT_DOUBLE_EQ(info->GetTimeZoneOffset(), -0.25);

    // A valid interfaced object that is no article manager. Initialize has to look at what it is
    // given and raise, not just accept any object.
    const IPtr<TRecordingPostList> notAManager = MakeInterfaced<TRecordingPostList>();
    EXPECT_THROW(info->Initialize({}, notAManager.get()), std::exception);
    QString text;
    EXPECT_THROW(info->ConvertImportFiles({}, 0, text, nullptr), std::exception)
        << "nothing was kept from the refused manager";

    TFakeArticleManager manager;
    info->Initialize({}, &manager);
    TKibPostArticleRec post;
    // Nothing was put into the fake, so 99 is unknown to it, and the conversion has to raise
    // instead of returning an empty post.
    EXPECT_THROW(info->GetPostArticle(99, 1, {}, 0, QStringLiteral("PublishPost"), post),
                 std::exception)
        << "an unknown article";
    // The fake lives on the stack and was declared after the conversion, so it is destroyed first.
    // Letting go of it here keeps the conversion from holding a pointer to a manager that is gone.
    info->ReleaseArticleManager();
}

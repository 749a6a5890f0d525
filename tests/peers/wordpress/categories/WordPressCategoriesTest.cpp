// A blog's categories from the real WordPress to a published post: the blog
// list brings them, the store keeps them, the editor's category panel ticks
// one, the article is saved and published through the blog manager, and
// WordPress's own database holds the post in that category.

#include "../../../support/NullArticleManager.h"
#include "../../../support/TestWait.h"
#include "DataSetTreeModel.h"
#include "GistrelTables.h"
#include "JebDBTreeList.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskProperties.h"
#include "KibDataArticleBlogInfoUtils.h"
#include "KibDataBlogListCategory.h"
#include "KibDataTavrickDB.h"
#include "KibFrameBlogCategories.h"
#include "KibLibraryLoader.h"
#include "LannixBlogPostIntf.h"
#include "LannixTestStore.h"
#include "PublishStore.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogManager.h"
#include "VeyBlogTask.h"
#include "VeyBlogTaskOps.h"
#include "VeyTypeApiMapper.h"
#include "VeyTypeUIRule.h"
#include "WordPressPeer.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

namespace {

// Serves below as host id, as host kind and as the key under which the rule library is asked for
// its rules.
constexpr int32_t kWordPress = 2001;

// Creates the application on first use, or returns the one that exists; in that case app stays
// null. The arguments are static because QApplication keeps referring to them for as long as it
// lives. The object is never deleted here and lasts until the process ends.
QApplication& App() {
    static int argc = 1;
    static char name[] = "wordpress_categories_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app ? *app : *qobject_cast<QApplication*>(QApplication::instance());
}

// The WordPress rules of the rule library for whatever host the store names.
class TPeerMapper final : public TVeyBlogApiMapper {
public:
    // Sends the mapper's requests through the peer's HTTP caller.
    TPeerMapper() { Converter().SetHTTPCallerFactory(&NewPeerHTTPCaller); }

    // The record arrives by value, so kind and rules can be exchanged without touching the
    // caller's copy. Name and endpoints pass through unchanged: the store still decides where the
    // request goes, and only the way of speaking to the host is fixed.
    void SetHost(TVeyHostRec host) override {
        host.HostKind = kWordPress;
        auto rule = MakeInterfaced<TVeyBlogRule>(IPtr<IGistrel>(MakeInterfaced<TGistrel>()));
        TVeyRuleVector rules{};
        rule->GetRuleVector(kWordPress, rules);
        std::copy(rules.begin(), rules.end(), host.Rules.begin());
        TVeyBlogApiMapper::SetHost(host);
    }
};

// The article's body for publishing; its properties are the stored ones.
class TStoredBlogTask final : public TInterfacedObjectOf<IJovArticleTaskBlog> {
public:
    // Keeps the properties it is given and returns the same object from GetProperties, so title
    // and categories come from there while the body is made up below.
    explicit TStoredBlogTask(IPtr<IJovArticleTaskProperties> properties)
        : properties_(std::move(properties)) {}

    void Initialize(const TJovDBAuthenticateToken&, uint8_t) override {}
    // Writes a fixed body to the path the caller supplies in files.Whole. The intro, the
    // continuation and the pictures are emptied so that nothing the caller left in the record is
    // published too. The file is flushed and closed when it goes out of scope.
    void LoadForPublish(bool, TJovHTMLFilesRec& files) override {
        QFile file(files.Whole);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>Filed under a category.</p>");
        files.IntroPart.clear();
        files.MorePart.clear();
        files.Kind = 1;
        files.Pictures.clear();
    }
    void ImportHTMLFiles(const TJovHTMLFilesRec&) override {}
    void LoadHTMLFiles(const TJovHTMLFilesRec&, QString&, QIODevice*) override {}
    void LoadHTMLText(const QString&, QIODevice*) override {}
    void SaveContentToImage(TKibSaveContentToImageResultRec&, uint8_t, const QString&) override {}
    void GetProperties(IPtr<IJovArticleTaskProperties>& properties) override {
        properties = properties_;
    }

private:
    IPtr<IJovArticleTaskProperties> properties_;
};

// The article source for the blog manager; everything except the lookup of an article is left to
// the null base class.
class TStoredArticles final : public TNullArticleManager {
public:
    explicit TStoredArticles(IPtr<ILannix> root) : root_(std::move(root)) {}

    // Loads the article from the store anew for each request. What gets published is therefore
    // what was saved, not the edited object that the test still holds, so a category lost in
    // saving would be missing from the post.
    void GetBlogArticle(int32_t articleId, uint8_t, IPtr<IJovArticleTaskBlog>& task) override {
        auto properties = MakeInterfaced<TJovArticleTaskProperties>(root_);
        properties->LoadArticle(articleId);
        properties->SetPublishTime({1, NoDateTime});
        task = IPtr<IJovArticleTaskBlog>(
            MakeInterfaced<TStoredBlogTask>(IPtr<IJovArticleTaskProperties>(properties)));
    }

private:
    IPtr<ILannix> root_;
};

// Joins a store that points at the real peer with the global services that the code under test
// looks up for itself. Whatever SetUp replaces globally, TearDown has to put back.
class WordPressCategories : public ::testing::Test {
protected:
    void SetUp() override {
        (void)App();
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
        TLannixTestStore::LoadSystemService();
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Lannix.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Dunmere.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Brackel.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Gistrel.dll")), 0u);
        // The store's host address, user and password are those of the peer, so the publishing
        // step needs no further login data.
        store_ = MakePublishStore(dir_.path(), Address(peer_.Value("WP_XMLRPC_PATH")),
                                  peer_.Value("WP_USER"), peer_.Value("WP_PASSWORD"), 1);
        ASSERT_GT(store_.BlogID, 0);
        // Kept so that TearDown can restore it: LannixRoot() is a global slot, and the category
        // module and the manager must see this test's store in it.
        savedRoot_ = LannixRoot();
        LannixRoot() = store_.Root;
        // Blog tasks build their mapper through this factory, so it has to be in place before the
        // first task is started.
        TVeyBlogTask::SetMapperFactory(
            [] { return IPtr<IVeyBlogApiMapper>(MakeInterfaced<TPeerMapper>()); });
        SetdmBlogListCategory(std::make_unique<TdmBlogListCategory>());
        dmBlogListCategory()->Neighbours().BlogIconIndex = [](int32_t) { return -1; };
    }

    // The manager is a singleton and outlives the test, so its callback and article manager are
    // taken from it. A test that fails early never sets manager_, hence the check.
    void TearDown() override {
        if (manager_) {
            manager_->SetOnPublishPostComplete({});
            manager_->ReleaseArticleManager();
        }
        manager_ = nullptr;
        SetdmBlogListCategory(nullptr);
        TVeyBlogTask::SetMapperFactory({});
        LannixRoot() = savedRoot_;
    }

    [[nodiscard]] QString Address(const QString& path) const {
        return QStringLiteral("http://%1:%2%3")
            .arg(peer_.Value("WP_HOST"), peer_.Value("WP_PORT"), path);
    }

    // The account's blog list as the account wizard reads it.
    [[nodiscard]] TVeyTaskGetBlogListCompleteRec ReadBlogList() const {
        // The lock allows the completion callback to run on a thread other than the one that is
        // waiting for the record.
        std::mutex lock;
        std::optional<TVeyTaskGetBlogListCompleteRec> record;
        TKibBlogTaskEventRec events;
        events.OnGetBlogListComplete = [&](TVeyTaskGetBlogListCompleteRec& r) {
            std::lock_guard guard(lock);
            record = r;
        };
        TVeyTaskGetBlogListsRec request;
        request.Blog.Host.HostId = kWordPress;
        request.Blog.Host.HostKind = kWordPress;
        auto rule = MakeInterfaced<TVeyBlogRule>(IPtr<IGistrel>(MakeInterfaced<TGistrel>()));
        // The request carries its rules itself, filled from the same library and key that
        // TPeerMapper uses.
        TVeyRuleVector rules{};
        rule->GetRuleVector(kWordPress, rules);
        std::copy(rules.begin(), rules.end(), request.Blog.Host.Rules.begin());
        // Takes the address apart into the request's host name and endpoints, both of which are
        // outputs.
        SetHostEndPoints(Address(peer_.Value("WP_XMLRPC_PATH")), request.Blog.Host.HostName,
                         request.Blog.Host.EndPoints);
        request.Blog.Text1 = QStringLiteral("1");
        request.Blog.BlogURL = Address(QStringLiteral("/"));
        request.Blog.Account.UserName = peer_.Value("WP_USER");
        request.Blog.Account.Password = peer_.Value("WP_PASSWORD");
        const IPtr<IVeyBlogTask> task = TVeyBlogTask::Start(request, events);
        // An EXPECT, so a timeout does not leave the function early: the task is still waited for,
        // because its callback refers to the local lock and record.
        EXPECT_TRUE(ProcessEventsUntil([&] {
            std::lock_guard guard(lock);
            return record.has_value();
        }));
        (void)task->WaitFor();
        std::lock_guard guard(lock);
        // If the task never reported, the caller receives a default record and has to judge it by
        // its status and blogs.
        return record.value_or(TVeyTaskGetBlogListCompleteRec{});
    }

    QTemporaryDir dir_;
    TWordPressPeer peer_;
    TPublishStore store_;
    IPtr<ILannix> savedRoot_;
    IPtr<TVeyBlogManager> manager_;
};

TEST_F(WordPressCategories, ATickedPeerCategoryReachesThePublishedPost) {
    // The time in milliseconds makes the category and the title unique on a peer that keeps the
    // posts of earlier runs.
    const QString run = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString chosen = QStringLiteral("Chosen ") + run;
    // Written straight into WordPress's tables, so the category can reach the program only by
    // being read from the peer.
    ASSERT_TRUE(
        peer_.Execute(QStringLiteral("INSERT INTO wp_terms (name, slug) VALUES ('%1', 'chosen-%2')")
                          .arg(chosen, run)));
    // A term counts as a category only through its taxonomy row. The SELECT picks up the generated
    // term_id by name, which works because the name is unique: two terms of that name would give
    // two rows.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral(
            "INSERT INTO wp_term_taxonomy (term_id, taxonomy, description, parent, count) SELECT "
            "term_id, 'category', '', 0, 0 FROM wp_terms WHERE name = '%1'")
            .arg(chosen)));

    // The blog list brings the categories; the store keeps them for the blog.
    const TVeyTaskGetBlogListCompleteRec list = ReadBlogList();
    ASSERT_TRUE(list.Header.Status.Success) << list.Header.Status.ErrorMessage.toStdString();
    ASSERT_EQ(list.Blogs.size(), 1);
    TVeySaveBlogListCategoryRec save;
    save.BlogId = store_.BlogID;
    // Translates the client's category records into the store's, keeping the peer's id beside the
    // name.
    for (const TVeyCategoryRec& c : list.Blogs.front().Categories) {
        TJovBlogCategoryRec category;
        category.CategoryId = c.ID;
        category.Name = c.Name;
        save.Categories.append(category);
    }
    IPtr<ILannixBlogList> blogs;
    store_.Root->GetBlogList(blogs.put());
    TJovExecResultRec result;
    blogs->SaveCategories(save, 0, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    // The module holds its own copy of the categories, so it must read them again after the save
    // or the panel would not offer the new one.
    dmBlogListCategory()->ReloadCategories();

    // The editor's panel shows them; the user ticks the new one.
    auto properties = MakeInterfaced<TJovArticleTaskProperties>(store_.Root);
    properties->LoadArticle(1);
    // The run number in the title is what the last query uses to find the post.
    properties->SetTitle(QStringLiteral("Categorised ") + run);
    TdmArticleBlogInfoUtils panel(nullptr);
    // Set before the article is attached, so the panel knows which blogs to list categories for.
    panel.PublishableBlogIds = [this] { return QList<int32_t>({store_.BlogID}); };
    panel.BlogCategories()->BindTree();
    panel.SetArticleTask(IPtr<IJovArticleTaskProperties>(properties));
    TClientDataSet& rows = panel.BlogCategories()->Controller()->DataSet();
    // Locate also moves the data set to the row it finds; the bookmark taken next belongs to that
    // row and leads to its index in the tree model.
    ASSERT_TRUE(rows.Locate(QStringLiteral("CategoryName"), chosen));
    const QModelIndex row =
        panel.BlogCategories()->cxdbtlBlogCategories()->Model()->IndexOf(rows.GetBookmark());
    ASSERT_TRUE(row.isValid());
    // Does what a user's click on the row does, so the tick passes through the panel's own
    // handler.
    panel.BlogCategories()->NodeClicked(row);
    // Carries the ticks from the panel into the article's properties. It must come before Save,
    // which writes only what the properties hold.
    panel.SaveAllCategories();
    QString error;
    ASSERT_TRUE(properties->Save(error)) << error.toStdString();
    IPtr<ILannixBlogPost> posts;
    store_.Root->GetBlogPost(posts.put());
    TVeyPublishPostInfoRec stored;
    posts->GetPublishPostInfo(1, store_.BlogID, stored, result);
    ASSERT_EQ(result.Result, 0);
    // Equality with a one-element list also rules out a category that was ticked without being
    // chosen.
    EXPECT_EQ(stored.CategoryNames, QStringList({chosen}));

    // Published through the blog manager with nothing but what was stored.
    manager_ = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
    manager_->SetDatabaseSession(store_.Token);
    auto articles = MakeInterfaced<TStoredArticles>(store_.Root);
    manager_->SetArticleManager(articles.get());
    std::mutex lock;
    std::optional<TVeyPublishPostCompleteRec> done;
    // Set before PublishPost, so that a quick completion is not missed.
    manager_->SetOnPublishPostComplete([&](const TVeyPublishPostCompleteRec& record) {
        std::lock_guard guard(lock);
        done = record;
    });
    TVeyPublishPostRec request;
    // Names the blog and the user but no password: the login has to come from the store.
    TKibPostBlogListInfoRec target;
    target.BlogID = store_.BlogID;
    target.Account = peer_.Value("WP_USER");
    target.JobID = 1;
    target.JobType = 1;
    request.Tasks.append({1, 1, {target}});
    request.MediaAccounts.append(target);
    // A positive result means only that the job was accepted; whether it succeeded is told by the
    // completion record.
    ASSERT_GT(manager_->PublishPost(request), 0);
    ASSERT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard guard(lock);
        return done.has_value();
    }));
    ASSERT_TRUE(done->Header.Status.Success) << done->Header.Status.ErrorMessage.toStdString();
    // Finds the post by its unique title and lists its categories alone, leaving out tags. Had the
    // chosen one been lost, WordPress would have filed the post under its default category; had
    // both been set, the result would read like "Chosen 123|Uncategorized". Either way the
    // comparison fails.
    const QString categories = QString::fromUtf8(peer_.Query(
        QStringLiteral("SELECT GROUP_CONCAT(t.name ORDER BY t.name SEPARATOR '|') FROM "
                       "wp_term_relationships r JOIN wp_term_taxonomy tt ON "
                       "tt.term_taxonomy_id = r.term_taxonomy_id JOIN wp_terms t ON t.term_id = "
                       "tt.term_id JOIN wp_posts p ON p.ID = r.object_id WHERE tt.taxonomy = "
                       "'category' AND p.post_type = 'post' AND p.post_title = 'Categorised %1'")
            .arg(run)));
    EXPECT_EQ(categories.trimmed(), chosen);
}

}  // namespace

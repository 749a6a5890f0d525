// Stored articles published to a real WordPress through the blog manager:
// the dispatcher converts the article, the photo library sends its pictures
// to the blog's media store, the body is rewritten and the post task sends
// it through the mapper and the MetaWeblog client. What arrived is read back
// from WordPress's own database.

#include "../../../support/NullArticleManager.h"
#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "JovArticleManagerIntf.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskProperties.h"
#include "KibLibraryLoader.h"
#include "KordelPhotoManager.h"
#include "LannixArticleIntf.h"
#include "LannixPhotoIntf.h"
#include "LannixTestStore.h"
#include "PublishStore.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogManager.h"
#include "VeyBlogTask.h"
#include "VeyBlogUploadQueue.h"
#include "WordPressPeer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {

// What the store's custom host would tell the mapper for a WordPress blog.
class TWordPressMapper final : public TVeyBlogApiMapper {
public:
    // The caller factory is set on construction, so a mapper made by the test's factory has it
    // before SetHost or any operation runs.
    TWordPressMapper() { Converter().SetHTTPCallerFactory(&NewPeerHTTPCaller); }

    // The record is taken by value, so the kind and rules written here stay in this copy until the
    // base class gets it. Whatever the caller passed in for other fields, or for operations not in
    // the table, goes through unchanged.
    void SetHost(TVeyHostRec host) override {
        host.HostKind = 2001;
        const std::pair<int, int32_t> rules[] = {
            {VeyOp::GetRecentPosts, VeyApi::MetaWeblogGetRecentPosts},
            {VeyOp::NewPost, VeyApi::MetaWeblogNewPost},
            {VeyOp::EditPost, VeyApi::MetaWeblogEditPost},
            {VeyOp::GetPost, VeyApi::MetaWeblogGetPost},
            {VeyOp::GetBlogListCategories, VeyApi::WPGetCategories},
            {VeyOp::GetPostCategories, VeyApi::MTGetPostCategories},
            {VeyOp::SetPostCategories, VeyApi::MTSetPostCategories},
            {VeyOp::UploadMedia, VeyApi::MetaWeblogNewMediaObject},
            {VeyOp::PublishPost, VeyApi::MTPublishPost},
            {VeyOp::NewCategory, VeyApi::WPNewCategory},
            {VeyOp::SetOptions, VeyApi::WPSetOptions},
            {VeyOp::GetPage, VeyApi::WPGetPage},
            {VeyOp::GetPages, VeyApi::WPGetPages},
            {VeyOp::NewPage, VeyApi::WPNewPage},
            {VeyOp::EditPage, VeyApi::WPEditPage},
        };
        for (const auto& [operation, code] : rules)
            host.SetRule(operation, code);
        // The base call comes last because it is handed the finished record; a rule set after it
        // would change nothing but the local copy.
        TVeyBlogApiMapper::SetHost(host);
    }
};

// A plain aggregate that the tests fill by position, so the order of the fields matters. The
// placeholder in Body and the path in Picture belong together: the task puts one in place of the
// other when it writes the HTML.
struct TArticle {
    QString Title;
    QString Body;     // HTML; "%PICTURE%" stands for the picture's local file
    QString Picture;  // local file, empty for none
};

// The host's article side as publishing sees it: the task writes the
// article's HTML into the files it is given.
class TFakeBlogTask final : public TInterfacedObjectOf<IJovArticleTaskBlog> {
public:
    TFakeBlogTask(TArticle article, IPtr<IJovArticleTaskProperties> properties)
        : article_(std::move(article)), properties_(std::move(properties)) {}

    void Initialize(const TJovDBAuthenticateToken&, uint8_t) override {}
    // Reads the target path from files.Whole and fills in the rest of the record. ASSERT_TRUE
    // returns from this method alone, so if the file cannot be opened, the parts and the picture
    // list keep what the caller had in them, and the publish goes on with a failure already
    // recorded.
    void LoadForPublish(bool, TJovHTMLFilesRec& files) override {
        QString body = article_.Body;
        // The body gets the picture as a file: URL, while the picture record below carries the
        // plain path of the same file. The upload has to match the two to rewrite the link. A body
        // without the placeholder is left as it is.
        body.replace(QStringLiteral("%PICTURE%"), QUrl::fromLocalFile(article_.Picture).toString());
        // Closed, and so flushed, when the method returns, before the caller can read it.
        QFile file(files.Whole);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body.toUtf8());
        // With both parts empty, the whole file is the one text on offer.
        files.IntroPart.clear();
        files.MorePart.clear();
        files.Kind = 1;
        files.Pictures.clear();
        if (!article_.Picture.isEmpty()) {
            TJovArticlePictureRec picture;
            picture.ItemId = 1;
            picture.Picture.LocalFile = article_.Picture;
            picture.Picture.PictureKind = kJovPictureLocalFile;
            // The same size as the image PictureFile draws. It is stated without opening the file,
            // so a missing picture is still listed here and fails later, when something tries to
            // read it.
            picture.Picture.Width = 40;
            picture.Picture.Height = 30;
            files.Pictures.append(picture);
        }
    }
    // This and the next three overrides do nothing and leave their output arguments untouched.
    void ImportHTMLFiles(const TJovHTMLFilesRec&) override {}
    void LoadHTMLFiles(const TJovHTMLFilesRec&, QString&, QIODevice*) override {}
    void LoadHTMLText(const QString&, QIODevice*) override {}
    void SaveContentToImage(TKibSaveContentToImageResultRec&, uint8_t, const QString&) override {}
    // Hands out the same properties object on each call, so a change made through one pointer is
    // seen through the others.
    void GetProperties(IPtr<IJovArticleTaskProperties>& properties) override {
        properties = properties_;
    }

private:
    TArticle article_;
    IPtr<IJovArticleTaskProperties> properties_;
};

class TFakeArticleManager final : public TNullArticleManager {
public:
    explicit TFakeArticleManager(IPtr<ILannix> root) : root_(std::move(root)) {}

    // Replaces an article already stored under the id. That is how a test publishes a changed
    // version of the same article.
    void Put(int32_t id, const TArticle& article) {
        std::lock_guard guard(lock_);
        articles_[id] = article;
    }

    // Builds a new task and new properties on each call from a copy of the article, so a later Put
    // does not alter a task already handed out. An id that was never Put makes at() throw
    // std::out_of_range.
    void GetBlogArticle(int32_t articleId, uint8_t, IPtr<IJovArticleTaskBlog>& task) override {
        TArticle article;
        {
            // The lock covers just the copy out of the map; the properties and the task are built
            // without holding it.
            std::lock_guard guard(lock_);
            article = articles_.at(articleId);
        }
        auto properties = MakeInterfaced<TJovArticleTaskProperties>(root_);
        properties->SetTitle(article.Title);
        properties->SetExcerpt(QStringLiteral("An excerpt"));
        // Each article gets the same two tags. The first test looks for them by name in
        // WordPress's tables, so change them in both places.
        properties->SetTags({{QStringLiteral("peer-tag"), 15}, {QStringLiteral("second tag"), 15}});
        properties->SetPublishTime({1, NoDateTime});
        properties->SetAllowPing(255);
        properties->SetAllowComment(255);
        task = IPtr<IJovArticleTaskBlog>(
            MakeInterfaced<TFakeBlogTask>(article, IPtr<IJovArticleTaskProperties>(properties)));
    }

private:
    IPtr<ILannix> root_;
    std::mutex lock_;
    std::map<int32_t, TArticle> articles_;
};

// What the post-process hook writes into a post's details. The defaults give an ordinary published
// post: kind 0 with draft 0 arrives as type "post" and status "publish".
struct TPostChoice {
    TVeyCategoryArray Categories;
    TVeyCategoryArray NewCategories;
    uint8_t ItemKind = 0;
    uint8_t Draft = 0;
};

class WordPressPublish : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but GoogleTest still calls TearDown, which must
    // therefore cope with a half-built fixture. The libraries are loaded before the store is made,
    // and the store before the manager is given its token.
    void SetUp() override {
        EnsureTestApp();
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
        TLannixTestStore::LoadSystemService();
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Lannix.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Dunmere.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Brackel.dll")), 0u);
        // The two address parts are joined with nothing between them, so one of them must bring
        // the slash. The 8 stored articles cover the ids the tests publish: 1, 2, 3 and 5.
        store_ =
            MakePublishStore(dir_.path(), peer_.Value("WP_URL") + peer_.Value("WP_XMLRPC_PATH"),
                             peer_.Value("WP_USER"), peer_.Value("WP_PASSWORD"), 8);
        ASSERT_GT(store_.BlogID, 0);
        TVeyBlogTask::SetMapperFactory(
            [] { return IPtr<IVeyBlogApiMapper>(MakeInterfaced<TWordPressMapper>()); });
        // The inner function reads manager_ when it is called, not when it is installed, so it can
        // be set up before the manager exists. With no manager it returns a null media store.
        SetPhotoManagerFactory([this] {
            return IPtr<IVeyPhotoManagerIntf>(MakeInterfaced<TKordelPhotoManager>([this] {
                IPtr<IVeyBlogMedia> media;
                if (manager_)
                    manager_->GetBlogMedia(media);
                return media;
            }));
        });
        manager_ = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
        manager_->SetDatabaseSession(store_.Token);
        articles_ = MakeInterfaced<TFakeArticleManager>(store_.Root);
        manager_->SetArticleManager(articles_.get());
        // Runs for each post before it is sent and overwrites these four fields whole; the rest of
        // the detail stays as the manager filled it.
        manager_->SetOnPostProcess([this](TKibPostPublishRec&, TKibPublishPostDetailRec& detail) {
            std::lock_guard guard(lock_);
            detail.Categories = choice_.Categories;
            detail.NewCategories = choice_.NewCategories;
            detail.ItemKind = choice_.ItemKind;
            detail.Draft = choice_.Draft;
        });
        manager_->SetOnPublishPostComplete([this](const TVeyPublishPostCompleteRec& record) {
            std::lock_guard guard(lock_);
            completions_.append(record);
        });
    }

    // The hooks and the photo factory capture this fixture, so they are cleared before its members
    // go away. The article manager was passed as a bare pointer and is released while articles_
    // still holds the object. manager_ is null if SetUp stopped early.
    void TearDown() override {
        if (manager_) {
            manager_->SetOnPostProcess({});
            manager_->SetOnPublishPostComplete({});
            manager_->ReleaseArticleManager();
        }
        manager_ = nullptr;
        SetPhotoManagerFactory({});
        TVeyBlogTask::SetMapperFactory({});
    }

    // Publishes the article and waits for its one completion.
    TVeyPublishPostCompleteRec Publish(int32_t articleID, const TArticle& article,
                                       const TPostChoice& choice, int32_t jobID) {
        // The article must be in place before PublishPost, since the manager asks for it by id.
        articles_->Put(articleID, article);
        {
            // Old completions are dropped together with setting the new choice. Otherwise a second
            // call in the same test would see the first one's completion and return at once.
            std::lock_guard guard(lock_);
            choice_ = choice;
            completions_.clear();
        }
        TVeyPublishPostRec request;
        TKibPostBlogListInfoRec target;
        target.BlogID = store_.BlogID;
        target.Account = peer_.Value("WP_USER");
        target.JobID = jobID;
        target.JobType = 1;
        request.Tasks.append({articleID, 1, {target}});
        // The same target serves twice: as the blog that gets the post and as the account that
        // takes its pictures.
        request.MediaAccounts.append(target);
        EXPECT_GT(manager_->PublishPost(request), 0);
        // The condition takes lock_ itself, and std::mutex is not recursive, so this wait must run
        // without the lock held.
        const bool done = ProcessEventsUntil([this] {
            std::lock_guard guard(lock_);
            return !completions_.isEmpty();
        });
        EXPECT_TRUE(done) << "no completion";
        std::lock_guard guard(lock_);
        // value(0) gives a default-built record if nothing arrived, where first() would need a
        // non-empty list. The missing completion has already been reported above.
        return completions_.value(0);
    }

    // Uses EXPECT because ASSERT needs a function that returns void. A failed save is recorded and
    // the path is returned all the same.
    QString PictureFile(const QString& name) const {
        const QString path = QDir(dir_.path()).filePath(name);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // postKey goes into the statement unquoted, so it must be a non-empty numeric id; tests check
    // for success before they call this. Trimming takes off the line end of the output, and with
    // it any outer spaces of the value itself.
    QString Column(const QString& column, const QString& postKey) const {
        return QString::fromUtf8(peer_.Query(QStringLiteral("select %1 from wp_posts where ID = %2")
                                                 .arg(column, postKey)))
            .trimmed();
    }

    // Declared first and so destroyed last: the folder with the store's files is removed after
    // store_, manager_ and articles_ have let go.
    QTemporaryDir dir_;
    TWordPressPeer peer_;
    TPublishStore store_;
    IPtr<TVeyBlogManager> manager_;
    IPtr<TFakeArticleManager> articles_;
    // Guards choice_ and completions_, which the manager's hooks share with Publish.
    std::mutex lock_;
    TPostChoice choice_;
    QList<TVeyPublishPostCompleteRec> completions_;
};

TEST_F(WordPressPublish, NewPostWithAPictureThenItsEdit) {
    // Holds the characters that XML and HTML escape. One escape too many or too few on the way
    // would leave a stored title that differs from this text.
    const QString title = QStringLiteral("Tom & Jerry <say> \"hi\" 'there'");
    const QString picture = PictureFile(QStringLiteral("peer-picture.png"));
    const TArticle article{title,
                           QStringLiteral("<p>Before <b>bold</b></p><p><img src=\"%PICTURE%\" "
                                          "alt=\"p\"></p><p>After</p>"),
                           picture};
    TPostChoice choice;
    choice.Categories = {{QStringLiteral("1"), QStringLiteral("Uncategorized"), {}, 0}};
    // The first field, the id, is empty because the category does not exist yet; compare the
    // existing one above, which has id 1.
    choice.NewCategories = {{{}, QStringLiteral("Made By Publish"), QStringLiteral("0"), 0}};

    const TVeyPublishPostCompleteRec posted = Publish(1, article, choice, 701);
    ASSERT_TRUE(posted.Header.Status.Success) << posted.Header.Status.ErrorMessage.toStdString();
    ASSERT_FALSE(posted.ServerPostKey.isEmpty());
    const QString id = posted.ServerPostKey;
    EXPECT_EQ(posted.NewPost, 1);
    EXPECT_EQ(Column(QStringLiteral("post_title"), id), title) << "escaped once, not twice";
    EXPECT_EQ(Column(QStringLiteral("post_status"), id), QStringLiteral("publish"));
    // WordPress's own permalink of the post.
    const QString guid = Column(QStringLiteral("guid"), id);
    EXPECT_FALSE(posted.Permalink.isEmpty());
    // Either form is accepted: an address that carries the post's id, such as ?p=12 for post 12,
    // or one equal to the stored guid.
    EXPECT_TRUE(posted.Permalink.contains(id) || posted.Permalink == guid)
        << posted.Permalink.toStdString() << " vs " << guid.toStdString();

    // The picture is in the media store and the body links it there.
    const QString content = Column(QStringLiteral("post_content"), id);
    // LoadForPublish wrote a file: address into the body, so finding none here shows that the body
    // was rewritten.
    EXPECT_FALSE(content.contains(QStringLiteral("file:"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("/wp-content/uploads/"))) << content.toStdString();
    const QString uploads =
        QDir(peer_.Value("WP_DATA_DIR")).filePath(QStringLiteral("wp/wp-content/uploads"));
    // WordPress keeps this path relative to the uploads folder. The peer's database may hold
    // pictures of this name from earlier runs, so the newest row is taken.
    const QString attached =
        QString::fromUtf8(
            peer_.Query(QStringLiteral("select meta_value from wp_postmeta where meta_key = "
                                       "'_wp_attached_file' and meta_value like '%peer-picture%' "
                                       "order by meta_id desc limit 1")))
            .trimmed();
    // Must stop the test here: with an empty path the two checks below would pass, since the
    // uploads folder itself exists and each string contains the empty one.
    ASSERT_FALSE(attached.isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(uploads).filePath(attached))) << attached.toStdString();
    EXPECT_TRUE(content.contains(attached)) << content.toStdString();

    // Categories (one created first) and tags.
    const QString terms = QString::fromUtf8(peer_.Query(
        QStringLiteral("select group_concat(concat(x.taxonomy, ':', t.name) order by t.name "
                       "separator '|') from wp_term_relationships r join wp_term_taxonomy x on "
                       "x.term_taxonomy_id = r.term_taxonomy_id join wp_terms t on t.term_id = "
                       "x.term_id where r.object_id = %1")
            .arg(id)));
    // The terms come as one line of taxonomy:name pairs joined by '|', such as category:Made By
    // Publish|post_tag:peer-tag. The prefix keeps a tag from passing for a category of the same
    // name.
    EXPECT_TRUE(terms.contains(QStringLiteral("category:Made By Publish"))) << terms.toStdString();
    EXPECT_TRUE(terms.contains(QStringLiteral("category:Uncategorized"))) << terms.toStdString();
    EXPECT_TRUE(terms.contains(QStringLiteral("post_tag:peer-tag"))) << terms.toStdString();
    EXPECT_TRUE(terms.contains(QStringLiteral("post_tag:second tag"))) << terms.toStdString();

    // The second publish of the article edits the same post.
    const TArticle edited{QStringLiteral("Edited title"), QStringLiteral("<p>Edited body</p>"), {}};
    // The request names article 1 again and carries no server key, so the key of the post to edit
    // has to come from what the first publish left behind.
    const TVeyPublishPostCompleteRec again = Publish(1, edited, choice, 702);
    ASSERT_TRUE(again.Header.Status.Success) << again.Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(again.NewPost, 0);
    EXPECT_EQ(again.ServerPostKey, id);
    EXPECT_EQ(Column(QStringLiteral("post_title"), id), QStringLiteral("Edited title"));
    EXPECT_TRUE(Column(QStringLiteral("post_content"), id).contains(QStringLiteral("Edited body")));
}

TEST_F(WordPressPublish, PageAndDraftArriveAsSuch) {
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t draft;
        const char* type;
        const char* status;
    };
    // Each case sets one of the two choices: kind 1 with draft 0 must arrive as a published page,
    // kind 0 with draft 1 as a draft post.
    const Case cases[] = {{"page", 1, 0, "page", "publish"}, {"draft", 0, 1, "post", "draft"}};
    // Each case needs an article id of its own, as publishing one id twice edits the first post.
    // The cases run as article 2 with job 802 and article 3 with job 803.
    int32_t article = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPostChoice choice;
        choice.ItemKind = c.kind;
        choice.Draft = c.draft;
        const QString title = QStringLiteral("Peer %1").arg(QLatin1String(c.name));
        const TVeyPublishPostCompleteRec posted =
            Publish(article, {title, QStringLiteral("<p>Text</p>"), {}}, choice, 800 + article);
        ++article;
        // Ends the whole test, so if the page fails the draft is not tried.
        ASSERT_TRUE(posted.Header.Status.Success)
            << posted.Header.Status.ErrorMessage.toStdString();
        EXPECT_EQ(Column(QStringLiteral("post_type"), posted.ServerPostKey), QLatin1String(c.type));
        EXPECT_EQ(Column(QStringLiteral("post_status"), posted.ServerPostKey),
                  QLatin1String(c.status));
        EXPECT_EQ(Column(QStringLiteral("post_title"), posted.ServerPostKey), title);
    }
}

TEST_F(WordPressPublish, AnUnreadablePictureFailsTheStepAndPostsNothing) {
    // A path in the test's own folder where no file is ever written.
    const QString missing = QDir(dir_.path()).filePath(QStringLiteral("gone.png"));
    const QString title = QStringLiteral("Never posted");
    const TVeyPublishPostCompleteRec failed =
        Publish(5, {title, QStringLiteral("<img src=\"%PICTURE%\">"), missing}, {}, 901);
    EXPECT_FALSE(failed.Header.Status.Success);
    EXPECT_TRUE(failed.PictureFailures.contains(QStringLiteral("gone.png")))
        << failed.PictureFailures.toStdString();
    EXPECT_TRUE(failed.Header.Status.ErrorMessage.contains(QStringLiteral("gone.png")))
        << failed.Header.Status.ErrorMessage.toStdString();
    EXPECT_TRUE(failed.ServerPostKey.isEmpty());
    // There is no server key to look up, so the post is sought by title. The title must therefore
    // stay unique to this test, because the count covers the peer's whole posts table.
    EXPECT_EQ(
        QString::fromUtf8(
            peer_.Query(
                QStringLiteral("select count(*) from wp_posts where post_title = '%1'").arg(title)))
            .trimmed()
            .toInt(),
        0);
}

}  // namespace

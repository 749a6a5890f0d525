/*
 * Drives the blog mapper against a running WordPress peer and checks the outcome in the peer's own
 * database, so that a call which merely reports success is not enough. The fixture loads the peer
 * before each test, and each test builds a mapper for the host kind and account it needs: 2001 for
 * the full WordPress set of fields, 3001 for the generic MetaWeblog one. The tests cover
 * publishing, editing, categories, author rights, media upload and login. They leave their posts
 * on the peer, so lists are searched by id and not by position.
 */
#include "WordPressMapperSupport.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <ctime>

#include <gtest/gtest.h>

namespace {

// Puts the process's local time zone back after a test that changes it.
class TZoneGuard {
public:
    // Saves the old value and whether there was one, then switches. The tzset call makes the C
    // library read TZ again; without it, local time conversions could go on using the former zone.
    explicit TZoneGuard(const char* zone)
        : previous_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // Runs on every way out of the test, including the early return of a failed ASSERT, so the
    // zone does not leak into the next test.
    ~TZoneGuard() {
        if (had_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray previous_;
    // An unset TZ and an empty one both read back as an empty array but can mean different zones,
    // so the difference is kept here.
    bool had_;
};

// Holds only the peer. No mapper is shared, because host kind and account vary between tests and
// even inside one.
class MapperWordPress : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps gtest from running the test body, so the tests may use peer_
    // without checking it again. A missing peer counts as a failure and not as a skip.
    void SetUp() override {
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
    }

    // For tests that log in as someone other than the administrator; Admin covers the rest.
    TVeyHostRec Host(int32_t kind, const QString& user, const QString& password) const {
        return PeerHost(peer_, kind, user, password);
    }
    TVeyHostRec Admin(int32_t kind) const { return PeerAdminHost(peer_, kind); }
    static IPtr<TVeyBlogApiMapper> Mapper(const TVeyHostRec& host) { return PeerMapper(host); }

    // Reads one wp_posts column as text. Both arguments are pasted into the SQL as they are, so
    // pass only known column names and an id that was checked to be non-empty.
    QString Column(const QString& column, const QString& postId) const {
        return QString::fromUtf8(peer_.Query(
            QStringLiteral("SELECT %1 FROM wp_posts WHERE ID = %2").arg(column, postId)));
    }

    TWordPressPeer peer_;
};

// The generic kind must be able to publish with nothing but a title and a body.
TEST_F(MapperWordPress, AGenericPublishOnAMetaWeblogHostCreatesThePost) {
    auto mapper = Mapper(Admin(3001));
    TVeyUINewPostInfoRec post;
    post.BlogId = QStringLiteral("1");
    post.Title = QStringLiteral("Generic & plain");
    post.Description = QStringLiteral("<p>Generic body</p>");
    TVeyUINewPostResultRec result;
    mapper->NewPost(post, 0, result, 0);
    ExpectSuccess(result.Status);
    ASSERT_FALSE(result.PostId.isEmpty());
    // The title holds a bare ampersand; equality shows it was escaped once for transport and not
    // stored in escaped form.
    EXPECT_EQ(Column(QStringLiteral("post_title"), result.PostId), post.Title);
    // No status was set on the record, which means publish.
    EXPECT_EQ(Column(QStringLiteral("post_status"), result.PostId), QStringLiteral("publish"));
}

TEST_F(MapperWordPress, NewPostCarriesEveryFieldOnTheWordPressVector) {
    // Has to come before the date is built below, since a QDateTime made without a zone is taken
    // as local time.
    TZoneGuard berlin("Europe/Berlin");
    auto mapper = Mapper(Admin(2001));
    TVeyUINewPostInfoRec post;
    post.BlogId = QStringLiteral("1");
    post.Title = QStringLiteral("Full <post> & more");
    post.Description = QStringLiteral("<p>Before</p>");
    // Kept apart from Description in the record but stored in one column, joined by the WordPress
    // "more" marker, as the content check shows.
    post.MoreText = QStringLiteral("<p>After</p>");
    post.Categories = {QStringLiteral("Alpha"), QStringLiteral("Fish & Chips")};
    // One string with two tags: the terms query below must find "red" and "green" as separate
    // entries.
    post.Keywords = QStringLiteral("red, green");
    post.Slug = QStringLiteral("full-post-slug");
    post.PostPassword = QStringLiteral("pw");
    // Stored as "draft". This is why the sticky flag needs a second, published post further down.
    post.PostStatus = 1;
    post.DateCreated = DateTimeFromQDateTime(QDateTime(QDate(2020, 7, 1), QTime(14, 30, 0)));
    TVeyUINewPostResultRec result;
    mapper->NewPost(post, 0, result, 0);
    ExpectSuccess(result.Status);
    const QString id = result.PostId;
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Column(QStringLiteral("post_title"), id), post.Title);
    EXPECT_EQ(Column(QStringLiteral("post_content"), id),
              QStringLiteral("<p>Before</p><!--more--><p>After</p>"));
    EXPECT_EQ(Column(QStringLiteral("post_name"), id), QStringLiteral("full-post-slug"));
    EXPECT_EQ(Column(QStringLiteral("post_password"), id), QStringLiteral("pw"));
    EXPECT_EQ(Column(QStringLiteral("post_status"), id), QStringLiteral("draft"));
    // 14:30 in Berlin summer time is 12:30 UTC.
    EXPECT_EQ(Column(QStringLiteral("post_date_gmt"), id), QStringLiteral("2020-07-01 12:30:00"));
    // Categories and tags share the term tables, so one query collects both. Ordering by name
    // fixes the sequence: the two categories come first, then green and red, although red was sent
    // first.
    const QString terms = QString::fromUtf8(peer_.Query(
        QStringLiteral(
            "SELECT GROUP_CONCAT(t.name ORDER BY t.name SEPARATOR '|') FROM wp_terms t "
            "JOIN wp_term_taxonomy x ON x.term_id = t.term_id JOIN wp_term_relationships "
            "r ON r.term_taxonomy_id = x.term_taxonomy_id WHERE r.object_id = %1")
            .arg(id)));
    EXPECT_EQ(terms, QStringLiteral("Alpha|Fish &amp; Chips|green|red"));

    // WordPress sticks only public posts.
    TVeyUINewPostInfoRec sticky;
    sticky.BlogId = QStringLiteral("1");
    sticky.Title = QStringLiteral("Sticky");
    sticky.Description = QStringLiteral("x");
    // Sent on a record without PostStatus, so the post is published and can be made sticky.
    sticky.Sticky = 1;
    TVeyUINewPostResultRec stuck;
    mapper->NewPost(sticky, 0, stuck, 0);
    ExpectSuccess(stuck.Status);
    // WordPress keeps the sticky ids as a serialized PHP array in one option. The prefix and the
    // semicolon bound the number: for post 42 the text is "i:42;", which matches neither 142 nor
    // 421.
    EXPECT_TRUE(QString::fromUtf8(peer_.Query(QStringLiteral(
                                      "SELECT option_value FROM wp_options WHERE option_name = "
                                      "'sticky_posts'")))
                    .contains(QStringLiteral("i:%1;").arg(stuck.PostId)));
}

// Follows one post through edit, read, category and publish calls. Its category goes from Alpha to
// Beta by the edit and back to Alpha by the Movable Type call, so each step starts from what the
// one before it left.
TEST_F(MapperWordPress, EditGetRecentAndMovableTypeCalls) {
    auto mapper = Mapper(Admin(2001));
    TVeyUINewPostInfoRec post;
    post.BlogId = QStringLiteral("1");
    post.Title = QStringLiteral("To edit");
    post.Description = QStringLiteral("first");
    post.Categories = {QStringLiteral("Alpha")};
    TVeyUINewPostResultRec created;
    mapper->NewPost(post, 0, created, 0);
    ExpectSuccess(created.Status);
    const QString id = created.PostId;

    // BlogId stays empty, as the MetaWeblog edit call identifies the post by its id alone.
    TVeyUIEditPostInfoRec edit;
    edit.PostId = id;
    edit.Title = QStringLiteral("Edited");
    edit.Description = QStringLiteral("second");
    edit.Categories = {QStringLiteral("Beta")};
    TVeyUIEditPostResultRec edited;
    mapper->EditPost(edit, 0, edited, 0);
    ExpectSuccess(edited.Status);
    EXPECT_TRUE(edited.Done);

    TVeyUIGetPostResultRec got;
    mapper->GetPost({QStringLiteral("1"), id, {}}, 0, got, 0);
    ExpectSuccess(got.Status);
    EXPECT_EQ(got.Title, QStringLiteral("Edited"));
    // Exactly Beta: the edit replaces the category list and does not add to it.
    EXPECT_EQ(got.Categories, TVeyStringArray{QStringLiteral("Beta")});
    EXPECT_TRUE(got.Permalink.startsWith(QStringLiteral("http")));
    EXPECT_EQ(got.PlainLineBreaks, 1);

    TVeyUIGetRecentPostsInfoRec recentRequest;
    recentRequest.BlogId = QStringLiteral("1");
    recentRequest.Count = 50;
    TVeyUIGetRecentPostsResultRec recent;
    mapper->GetRecentPosts(recentRequest, 0, recent, 0);
    ExpectSuccess(recent.Status);
    // Other tests and earlier runs also leave posts, so the list is searched for the id.
    EXPECT_TRUE(std::any_of(recent.Items.begin(), recent.Items.end(),
                            [&](const auto& item) { return item.PostId == id; }));

    TVeyUIGetPostCategoriesResultRec categories;
    mapper->GetPostCategories({id}, 0, categories, 0);
    ExpectSuccess(categories.Status);
    // Fatal, because the next line indexes the first entry. It also confirms through a second call
    // that Alpha is gone.
    ASSERT_EQ(categories.Categories.size(), 1);
    EXPECT_EQ(categories.Categories[0].CategoryName, QStringLiteral("Beta"));

    TVeyUIGetBlogListCategoriesResultRec all;
    mapper->GetBlogListCategories({QStringLiteral("1"), {}}, 0, all,
                                  VeyApi::MetaWeblogGetCategories);
    ExpectSuccess(all.Status);
    TVeyMTSetPostCategoriesItemArray set;
    // Setting categories takes ids, which the peer assigns, so Alpha's id is looked up by name in
    // the blog's list.
    for (const TJebWPCategoryInfoRec& c : all.Categories)
        if (c.CategoryName == QStringLiteral("Alpha"))
            set.append({c.CategoryId, c.CategoryName, true});
    // With no match the set would be empty and the call below would prove nothing, so the test
    // stops here.
    ASSERT_EQ(set.size(), 1);
    TVeyUISetPostCategoriesResultRec setResult;
    mapper->SetPostCategories({QStringLiteral("1"), id, set}, 0, setResult, 0);
    ExpectSuccess(setResult.Status);
    EXPECT_TRUE(setResult.Done);

    TVeyUIGetBlogListCategoriesResultRec list;
    // The same list fetched with the Movable Type call; both routes must report the same number of
    // categories.
    mapper->GetBlogListCategories({QStringLiteral("1"), {}}, 0, list, VeyApi::MTGetCategoryList);
    ExpectSuccess(list.Status);
    EXPECT_EQ(list.Categories.size(), all.Categories.size());

    TVeyUICheckSupportedMethodResultRec methods;
    mapper->SupportedMethods(0, methods, 0);
    ExpectSuccess(methods.Status);
    EXPECT_TRUE(methods.Methods.contains(QStringLiteral("metaWeblog.newPost")));

    TVeyUIPublishPostResultRec published;
    // The post id comes first and the blog id second, the reverse of GetPost above. Both are
    // strings, so the compiler would not notice a swap.
    mapper->PublishPost({id, QStringLiteral("1")}, 0, published, 0);
    ExpectSuccess(published.Status);
}

// An author may not send "sticky" at all, even false: an edit that the
// author did not make sticky goes through on every MetaWeblog kind.
TEST_F(MapperWordPress, AnAuthorEditsItsOwnPostOnEveryMetaWeblogKind) {
    // Without this account the logins below would fail for a reason that has nothing to do with
    // editing.
    ASSERT_FALSE(peer_.Value("WP_AUTHOR_USER").isEmpty()) << "the peer has no author account";
    for (const int32_t kind : {2001, 3001}) {
        // Adds the host kind to any failure message, since both passes run the same lines.
        SCOPED_TRACE(kind);
        auto mapper =
            Mapper(Host(kind, peer_.Value("WP_AUTHOR_USER"), peer_.Value("WP_AUTHOR_PASSWORD")));
        TVeyUINewPostInfoRec post;
        post.BlogId = QStringLiteral("1");
        post.Title = QStringLiteral("Author's own %1").arg(kind);
        post.Description = QStringLiteral("first");
        TVeyUINewPostResultRec created;
        mapper->NewPost(post, 0, created, 0);
        ExpectSuccess(created.Status);
        ASSERT_FALSE(created.PostId.isEmpty());

        // Sticky is left unset on purpose; the stored title and body then show that the edit
        // really got through for an author.
        TVeyUIEditPostInfoRec edit;
        edit.BlogId = post.BlogId;
        edit.PostId = created.PostId;
        edit.Title = post.Title + QStringLiteral(", edited");
        edit.Description = QStringLiteral("second");
        TVeyUIEditPostResultRec edited;
        mapper->EditPost(edit, 0, edited, 0);
        ExpectSuccess(edited.Status);
        EXPECT_TRUE(edited.Done);
        EXPECT_EQ(Column(QStringLiteral("post_title"), created.PostId), edit.Title);
        EXPECT_EQ(Column(QStringLiteral("post_content"), created.PostId), edit.Description);
    }
}

// Uploads one small image twice, once with each form of the type, and expects the same stored MIME
// type.
TEST_F(MapperWordPress, UploadsMedia) {
    // Removes the folder when the test ends, so it has to outlive both uploads, which are handed
    // the file by path.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("dot.png"));
    QFile png(file);
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(
        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                               "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="));
    // Writes out the buffered bytes; the upload must not find a file that is still incomplete.
    png.close();
    auto mapper = Mapper(Admin(2001));
    // The blog task hands a content type; other callers an extension.
    for (const char* type : {"png", "image/png"}) {
        SCOPED_TRACE(type);
        TVeyUIUploadMediaInfoRec media;
        media.BlogId = QStringLiteral("1");
        media.Media = {QStringLiteral("mapper-dot.png"), QString::fromLatin1(type), file,
                       QString()};
        TVeyUIUploadMediaResultRec result;
        mapper->UploadMedia(media, 0, result, 0);
        ExpectSuccess(result.Status);
        // Only the ending is checked, because WordPress renames an upload whose file name is
        // already taken, as happens on the second pass.
        EXPECT_TRUE(result.URL.endsWith(QStringLiteral(".png"))) << result.URL.toStdString();
        // WordPress records the address of an upload as the attachment's guid, so the returned URL
        // finds the row.
        const QString stored =
            QString::fromUtf8(
                peer_.Query(QStringLiteral("select post_mime_type from wp_posts where "
                                           "post_type = 'attachment' and guid = '%1'")
                                .arg(result.URL)))
                .trimmed();
        EXPECT_EQ(stored, QStringLiteral("image/png"));
    }
}

TEST_F(MapperWordPress, APasswordWithMarkupCharactersLogsIn) {
    // The account is created only when the name is not there yet and stays on the peer. A change
    // to the password below therefore needs a new user name as well, or the old password remains
    // in force.
    const QString user = QStringLiteral("markup_user2");
    // The peer's XML-RPC server adds slashes to the password before it checks
    // it, so quotes cannot log in there whatever the client sends; the wire
    // form of quotes is checked against a loopback server.
    const QString password = QStringLiteral("p&<>&amp;w");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("user.php"));
    QFile php(script);
    ASSERT_TRUE(php.open(QIODevice::WriteOnly));
    // Runs outside a web server, so the script fills in the host and address that WordPress
    // normally gets from a request. The password travels as base64, which keeps its characters
    // from interfering with the PHP quoting.
    php.write(QStringLiteral(
                  "<?php\n$_SERVER['HTTP_HOST'] = '127.0.0.1:%1';\n$_SERVER['REQUEST_URI'] = '/';\n"
                  "require '%2/wp/wp-load.php';\n"
                  "if (!username_exists('%3')) {\n"
                  "  $id = wp_insert_user(array('user_login' => '%3', 'user_pass' => "
                  "base64_decode('%4'), 'user_email' => '%3@example.invalid', 'role' => "
                  "'author'));\n"
                  "  if (is_wp_error($id)) { fwrite(STDERR, $id->get_error_message()); exit(1); }\n"
                  "}\n")
                  .arg(peer_.Value("WP_PORT"), peer_.Value("WP_DATA_DIR"), user,
                       QString::fromLatin1(password.toUtf8().toBase64()))
                  .toUtf8());
    // The script must be completely on disk before the PHP process opens it.
    php.close();
    QProcess run;
    run.start(QStringLiteral("php"), {script});
    // Also false when php cannot be started, so the exit code is read only after a real run.
    ASSERT_TRUE(run.waitForFinished(60000));
    // The script exits with 1 and prints the WordPress message when the user cannot be created;
    // that text is shown with the failure.
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    auto mapper = Mapper(Host(3001, user, password));
    TVeyUINewPostInfoRec post;
    post.BlogId = QStringLiteral("1");
    post.Title = QStringLiteral("By the markup user");
    post.Description = QStringLiteral("x");
    TVeyUINewPostResultRec result;
    mapper->NewPost(post, 0, result, 0);
    // XML-RPC sends the credentials with the call itself, so a successful publish is the proof of
    // login.
    ExpectSuccess(result.Status);
    EXPECT_FALSE(result.PostId.isEmpty());
}

}  // namespace

// A post shared again as a user meets it: an author updates its own post;
// an edited entry with a picture goes out again without a second copy of
// the picture and keeps its date; a post set for a later time is dated at
// that time, whatever the zones of the machine and the blog.

#include "JourneyHarness.h"
#include "KibDialogs.h"
#include "KibRichTextEditor.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimeZone>
#include <utility>

using namespace journey;

namespace {

QDateTime UtcColumn(const QString& text) {
    QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    at.setTimeZone(QTimeZone::utc());
    return at;
}

int Attachments() {
    return QString::fromUtf8(Peer().Query(QStringLiteral(
                                 "select cast(count(*) as char) from wp_posts where post_type = "
                                 "'attachment'")))
        .trimmed()
        .toInt();
}

QString Author(const QString& title) {
    return QString::fromUtf8(
               Peer().Query(QStringLiteral("select u.user_login from wp_posts p join wp_users u "
                                           "on u.ID = p.post_author where p.post_title = '%1' and "
                                           "p.post_type = 'post' order by p.ID desc limit 1")
                                .arg(title)))
        .trimmed();
}

QStringList ImageSources(const QString& content) {
    QStringList sources;
    static const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
    for (auto it = img.globalMatch(content); it.hasNext();)
        sources << it.next().captured(1);
    return sources;
}

// The blog's database refuses the post of that title and nothing else
// while it lasts (the blog makes a draft row first and writes the post
// into it).
struct TPostRefusal {
    explicit TPostRefusal(const QString& title)
        : Made(Peer().Execute(
              QStringLiteral("DELIMITER //\nCREATE TRIGGER tarnwick_refuse BEFORE UPDATE ON "
                             "wp_posts FOR EACH ROW BEGIN IF NEW.post_type = 'post' AND "
                             "NEW.post_title = '%1' THEN SIGNAL SQLSTATE '45000' SET "
                             "MESSAGE_TEXT = 'refused'; END IF; END//")
                  .arg(title))) {}
    ~TPostRefusal() { Lift(); }
    TPostRefusal(const TPostRefusal&) = delete;
    TPostRefusal& operator=(const TPostRefusal&) = delete;
    void Lift() {
        if (std::exchange(Made, false))
            (void)Peer().Execute(QStringLiteral("DROP TRIGGER tarnwick_refuse"));
    }
    bool Made;
};

class BlogUpdateJourney : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramStarted())
            GTEST_SKIP()
                << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
        ASSERT_GT(AdminBlog(), 0);
        ASSERT_GT(AuthorBlog(), 0);
        SetMessageAnswers({});
        ClearMessages();
    }
    void TearDown() override {
        SetKibFileDialogHook({});
        CloseEditors();
    }

    static bool AddToBody(TfrmKibRichTextEditor& window, const QString& text) {
        QTextEdit* body = Body(window);
        body->moveCursor(QTextCursor::End);
        Type(body, text);
        return Save(window);
    }
};

// WordPress refuses any "sticky" from an author, even false: the author's
// second share is an edit of the same post that the blog takes.
TEST_F(BlogUpdateJourney, AnAuthorUpdatesItsOwnPost) {
    const QString title = UniqueTitle(QStringLiteral("Author update"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("First version."));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{AuthorBlog()}, {}, {}}));
    ASSERT_TRUE(JobDone(title)) << Jobs().toStdString();
    ASSERT_EQ(PostCount(title), 1);
    const QString id = PostColumn(QStringLiteral("cast(ID as char)"), title);
    EXPECT_EQ(Author(title), Peer().Value("WP_AUTHOR_USER"));

    ASSERT_TRUE(AddToBody(*window, QStringLiteral(" Second thoughts of the author.")));
    ASSERT_TRUE(Share(*window, {{AuthorBlog()}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << JobFailure(title).toStdString();
    Shot(QStringLiteral("author-after-update"), window);
    EXPECT_EQ(PostCount(title), 1);
    EXPECT_EQ(PostColumn(QStringLiteral("cast(ID as char)"), title), id);
    EXPECT_TRUE(PostColumn(QStringLiteral("post_content"), title)
                    .contains(QStringLiteral("Second thoughts of the author")))
        << PostColumn(QStringLiteral("post_content"), title).toStdString();
    EXPECT_EQ(Author(title), Peer().Value("WP_AUTHOR_USER"));
}

// The second share finds the picture on the blog: no new attachment, the
// body keeps its address, and the post keeps the date it went out with.
TEST_F(BlogUpdateJourney, AnEditSharedAgainSendsNoPictureAgainAndKeepsItsDate) {
    const QString picture = TestDataDir() + QStringLiteral("/peers/wordpress/picture.png");
    SetKibFileDialogHook([picture](const TKibFileDialogRequest&, QStringList& files) {
        files = {picture};
        return true;
    });
    const QString title = UniqueTitle(QStringLiteral("Picture again"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Look: "));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunCommand(QStringLiteral("acPicture"), window));
    EXPECT_TRUE(WaitObjectInBody(*window, std::chrono::seconds(10))) << "no picture in the body";
    ASSERT_TRUE(Save(*window));
    const int before = Attachments();
    ASSERT_TRUE(Share(*window, {{AdminBlog()}, {}, {}}));
    ASSERT_TRUE(JobDone(title, std::chrono::seconds(150))) << Jobs().toStdString();
    // An earlier journey of this run may have sent the same picture to this
    // blog: then the first share finds it there already.
    const int afterFirst = Attachments();
    EXPECT_LE(afterFirst - before, 1);
    const QStringList first = ImageSources(PostColumn(QStringLiteral("post_content"), title));
    ASSERT_FALSE(first.isEmpty())
        << PostColumn(QStringLiteral("post_content"), title).toStdString();
    EXPECT_TRUE(
        first.first().startsWith(Peer().Value("WP_URL") + QStringLiteral("/wp-content/uploads/")))
        << first.first().toStdString();
    const QString dated = PostColumn(QStringLiteral("post_date_gmt"), title);

    ASSERT_TRUE(AddToBody(*window, QStringLiteral(" And a second look.")));
    ASSERT_TRUE(Share(*window, {{AdminBlog()}, {}, {}}));
    ASSERT_TRUE(JobDone(title, std::chrono::seconds(150))) << Jobs().toStdString();
    Shot(QStringLiteral("picture-after-second-share"), window);
    const QString content = PostColumn(QStringLiteral("post_content"), title);
    EXPECT_TRUE(content.contains(QStringLiteral("a second look"))) << content.toStdString();
    EXPECT_EQ(Attachments(), afterFirst) << "the picture was uploaded again";
    EXPECT_EQ(ImageSources(content), first) << content.toStdString();
    EXPECT_EQ(PostColumn(QStringLiteral("post_date_gmt"), title), dated);
    EXPECT_EQ(PostCount(title), 1);
}

// The blog refuses the post after its picture went up: the picture goes
// with it, and the next share, once the blog takes the post, sends it again.
TEST_F(BlogUpdateJourney, ARefusedPostLeavesNoPictureOnTheBlog) {
    // A picture of its own: one an earlier journey sent would be found on
    // the blog and not sent at all.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("refused.png"));
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(QRandomGenerator::global()->generate() & 0xFFFFFF));
    ASSERT_TRUE(image.save(picture));
    SetKibFileDialogHook([picture](const TKibFileDialogRequest&, QStringList& files) {
        files = {picture};
        return true;
    });
    const QString title = UniqueTitle(QStringLiteral("Refused picture"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Look: "));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunCommand(QStringLiteral("acPicture"), window));
    ASSERT_TRUE(WaitObjectInBody(*window, std::chrono::seconds(10))) << "no picture in the body";
    ASSERT_TRUE(Save(*window));

    TPostRefusal refusal(title);
    ASSERT_TRUE(refusal.Made);
    const int before = Attachments();
    ASSERT_TRUE(Share(*window, {{AdminBlog()}, {}, {}}));
    EXPECT_FALSE(JobDone(title, std::chrono::seconds(150))) << Jobs().toStdString();
    Shot(QStringLiteral("refused-post-failed"), window);
    EXPECT_FALSE(JobFailure(title).isEmpty()) << Jobs().toStdString();
    EXPECT_EQ(PostCount(title), 0);
    EXPECT_EQ(Attachments(), before) << "the refused post left its picture on the blog";

    refusal.Lift();
    ASSERT_TRUE(Share(*window, {{AdminBlog()}, {}, {}}));
    ASSERT_TRUE(JobDone(title, std::chrono::seconds(150))) << JobFailure(title).toStdString();
    EXPECT_EQ(PostCount(title), 1);
    EXPECT_EQ(Attachments(), before + 1);
    const QStringList sources = ImageSources(PostColumn(QStringLiteral("post_content"), title));
    ASSERT_EQ(sources.size(), 1) << PostColumn(QStringLiteral("post_content"), title).toStdString();
    EXPECT_FALSE(QImage::fromData(HttpGet(sources.first())).isNull())
        << sources.first().toStdString();
}

// Runs in the machine zone the process was started with (the journeys run
// in UTC and, as their own test, in Asia/Shanghai); each blog zone in turn.
class BlogScheduleJourney : public BlogUpdateJourney {
protected:
    void TearDown() override {
        BlogUpdateJourney::TearDown();
        if (ProgramStarted())
            (void)Peer().SetBlogTimeZone(Peer().Value("WP_TIMEZONE").isEmpty()
                                             ? QStringLiteral("UTC")
                                             : Peer().Value("WP_TIMEZONE"));
    }
};

TEST_F(BlogScheduleJourney, AScheduledPostIsDatedAtTheChosenMomentInEveryBlogZone) {
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        ASSERT_TRUE(Peer().SetBlogTimeZone(QString::fromLatin1(zone)));
        const QString title = UniqueTitle(QStringLiteral("Timed %1").arg(QLatin1String(zone)));
        TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Sent at its time."));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Save(*window));
        // The next whole minute but one: the share takes a few seconds.
        QDateTime at = QDateTime::currentDateTime().addSecs(120);
        at.setTime(QTime(at.time().hour(), at.time().minute()));
        ASSERT_TRUE(Share(*window, {{AdminBlog()}, {}, at}));
        EXPECT_EQ(PostCount(title), 0) << "sent before its time";
        ASSERT_TRUE(JobDone(title, std::chrono::minutes(4))) << Jobs().toStdString();
        ASSERT_EQ(PostCount(title), 1);
        EXPECT_EQ(PostColumn(QStringLiteral("post_status"), title), QStringLiteral("publish"));
        EXPECT_EQ(UtcColumn(PostColumn(QStringLiteral("post_date_gmt"), title)), at.toUTC());
        const QDateTime wall = at.toTimeZone(QTimeZone(QByteArray(zone)));
        EXPECT_EQ(PostColumn(QStringLiteral("post_date"), title),
                  wall.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        Shot(QStringLiteral("scheduled-post-sent"), window);
        CloseEditors();
        // A blog lists its posts by their wall time: one dated in a zone
        // ahead would stay first in the feeds other tests read.
        EXPECT_TRUE(Peer().Execute(
            QStringLiteral("delete from wp_posts where post_title = '%1'").arg(title)));
    }
}

// A scheduled post the blog refused goes out at the new time the user
// shares it with, dated at that time.
TEST_F(BlogScheduleJourney, ASharedAgainFailedPostIsDatedAtItsNewTime) {
    const QString title = UniqueTitle(QStringLiteral("Timed again"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Sent at its second time."));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Save(*window));
    const auto nextMinuteButOne = [] {
        QDateTime at = QDateTime::currentDateTime().addSecs(120);
        at.setTime(QTime(at.time().hour(), at.time().minute()));
        return at;
    };
    TPostRefusal refusal(title);
    ASSERT_TRUE(refusal.Made);
    const QDateTime first = nextMinuteButOne();
    ASSERT_TRUE(Share(*window, {{AdminBlog()}, {}, first}));
    EXPECT_FALSE(JobDone(title, std::chrono::minutes(4))) << Jobs().toStdString();
    ASSERT_FALSE(JobFailure(title).isEmpty()) << Jobs().toStdString();
    refusal.Lift();

    const QDateTime second = nextMinuteButOne();
    ASSERT_GT(second, first);
    ASSERT_TRUE(Share(*window, {{AdminBlog()}, {}, second}));
    EXPECT_EQ(PostCount(title), 0) << "sent before its new time";
    ASSERT_TRUE(JobDone(title, std::chrono::minutes(4))) << JobFailure(title).toStdString();
    Shot(QStringLiteral("rescheduled-post-sent"), window);
    ASSERT_EQ(PostCount(title), 1);
    EXPECT_EQ(UtcColumn(PostColumn(QStringLiteral("post_date_gmt"), title)), second.toUTC());
    CloseEditors();
    EXPECT_TRUE(
        Peer().Execute(QStringLiteral("delete from wp_posts where post_title = '%1'").arg(title)));
}

}  // namespace

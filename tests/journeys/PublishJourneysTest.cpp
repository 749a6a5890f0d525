// A new user writes and publishes: a new entry dated today, shared with its
// time and shared again as the same post; a picture; bold and italic through
// an author's filter; a category; a time an hour ahead; a job that fails and
// is cancelled, resumed and deleted in the outbox.

#include "JebDBTreeList.h"
#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JourneyRelay.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDialogs.h"
#include "KibFrameBlogCategories.h"
#include "KibLibDlg.h"
#include "KibRichTextEditor.h"
#include "KibRoTaskManager.h"
#include "PhotoJourneySupport.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTimeZone>

using namespace journey;

namespace {

// An invalid variant from JobField becomes -1, so one int carries both cases. The outbox checks
// below count -1 as a result of its own: a job that was deleted, or one that is no longer listed
// after it was sent.
int JobStatus(const QString& title) {
    const QVariant status = JobField(title, QStringLiteral("CVKDNJ_STATUS"));
    return status.isValid() ? status.toInt() : -1;
}

// GoogleTest builds a new fixture object for each test, so what the tests share sits in static
// members. Each test starts without message answers or recorded messages and ends with the file
// dialog hook cleared and the editors closed, whichever way its body was left.
class PublishJourney : public ::testing::Test {
protected:
    // The editor's information pane shown and, when collapsed, opened as its
    // arrow does.
    static void ShowInfoPane(TfrmKibRichTextEditor& window, TJebNavBar*& pane) {
        // The pane goes out through the reference because ASSERT_ macros need a function returning
        // void. Such a failure leaves only this helper, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE before they use the pane.
        pane = window.NavBar();
        ASSERT_NE(pane, nullptr);
        if (!pane->isVisible()) {
            ASSERT_TRUE(RunCommand(QStringLiteral("acInfoBarShowHide"), &window));
        }
        if (pane->IsCollapsed())
            pane->SetCollapsed(false);
    }
    // GoogleTest calls this once, before the first SetUp and so before the skip check there.
    // Nothing is asserted here; SetUp checks the two ids, so a missing account fails every test
    // under its own name.
    static void SetUpTestSuite() {
        adminBlog_ = AdminBlog();
        authorBlog_ = AuthorBlog();
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running. TearDown still runs
        // after it, so what TearDown calls has to cope with a program that did not start.
        if (!ProgramStarted())
            GTEST_SKIP()
                << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
        // A fatal failure in SetUp also keeps the body from running, so the tests can pass these
        // ids to Share without checking them again.
        ASSERT_GT(adminBlog_, 0);
        ASSERT_GT(authorBlog_, 0);
        // The outbox journey sets an answer to a question; without this reset it would still be in
        // place for the test that runs next.
        SetMessageAnswers({});
        ClearMessages();
    }
    void TearDown() override {
        // The picture journeys install a hook that answers file dialogs with their own file.
        // Clearing it here rather than in those tests also covers a body that an ASSERT_ ended
        // early.
        SetKibFileDialogHook({});
        CloseEditors();
    }

    // The entry's body, typed with a bold and an italic word.
    static TfrmKibRichTextEditor* WriteFormatted(const QString& title) {
        // WriteEntry has typed the opening words, and the keys below go on from where it left the
        // cursor. A null editor is handed to the caller, which asserts on it.
        TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Plain words, "));
        if (!window)
            return nullptr;
        QTextEdit* body = Body(*window);
        // The shortcut is pressed before and after the word, so the format is switched on for it
        // and off again. The spaces are typed outside the formatted stretch, which keeps the
        // markup right next to the word, where the page check looks for it.
        QTest::keyClick(body, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(body, QStringLiteral("strongword"));
        QTest::keyClick(body, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(body, QStringLiteral(" and "));
        QTest::keyClick(body, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClicks(body, QStringLiteral("slantedword"));
        QTest::keyClick(body, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClicks(body, QStringLiteral(" end."));
        return window;
    }

    // The number is cast to text because it is only used as text: compared with an earlier id,
    // searched for in a permalink, and put into an address and a query.
    static QString PostId(const QString& title) {
        return PostColumn(QStringLiteral("cast(ID as char)"), title);
    }

    // Zero is the value SetUp rejects, so an id that was never filled in cannot reach Share.
    static inline int32_t adminBlog_ = 0;
    static inline int32_t authorBlog_ = 0;
};

// The first column's text of every node of a tree, depth first.
QStringList TreeTexts(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // A node comes before its children: A with child B, followed by C, gives A, B, C. Texts
        // are trimmed but blank ones are kept, so a node without a caption shows up as an empty
        // string, which the archive check looks for.
        texts << index.data().toString().trimmed() << TreeTexts(model, index);
    }
    return texts;
}

// The stored date and time of a WordPress column as UTC.
QDateTime UtcColumn(const QString& text) {
    // fromString reads the text as local time. setTimeZone then keeps the clock reading and only
    // changes the zone, so 14:00:00 becomes 14:00 UTC; toUTC would have shifted it by the
    // machine's offset.
    QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    at.setTimeZone(QTimeZone::utc());
    return at;
}

// One entry is followed through the day list, the store, the blog and the editor. The values noted
// on the way (status text, row texts, post id) are what the later steps compare with, so the order
// of the steps matters.
TEST_F(PublishJourney, ANewEntryIsDatedTodayAndGoesOutWithItsTimeThenAgainAsTheSamePost) {
    const QString title = UniqueTitle(QStringLiteral("Today & now"));
    // Taken before the editor opens and in UTC, because it is compared with the post's GMT column.
    const QDateTime written = QDateTime::currentDateTimeUtc();
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("First words."));
    ASSERT_NE(window, nullptr);
    Shot(QStringLiteral("new-entry-editor"), window);
    // Noted while the entry is unshared; the check after sharing only waits for the text to differ
    // from this.
    const QString unpublished = window->PostStatusLabel()->text();
    ASSERT_TRUE(Save(*window));

    // In the day list at once, dated today.
    EXPECT_TRUE(
        WaitFor([&] { return FindRow(LibraryGrid(), title) >= 0; }, std::chrono::seconds(10)))
        << "the new entry is not in the list";
    // Kept for two checks: the date shown now, and the number of texts in the row, which has to
    // grow once the entry has been shared.
    const QStringList before = RowTexts(LibraryGrid(), FindRow(LibraryGrid(), title));
    EXPECT_FALSE(before.join(QLatin1Char(' ')).contains(QStringLiteral("1752")))
        << before.join(QLatin1Char('|')).toStdString();
    const QString stored = StoreScalar(
        QStringLiteral("select cast(CVKDAR_ARTICLE_DATE as date) from JEB_VKD_ARTICLE where "
                       "CVKDAR_ARTICLE_TITLE = '%1'")
            .arg(title));
    // An ISO date takes ten characters, so a time part after it would not matter. The comparison
    // is with the local day, whereas the post's time further down is compared in UTC.
    EXPECT_EQ(stored.left(10), QDate::currentDate().toString(Qt::ISODate));
    Shot(QStringLiteral("new-entry-in-list"), MainWindow());

    // Shared: the post carries the entry's date and time.
    ASSERT_TRUE(Share(*window, {{adminBlog_}, {}, {}}));
    ASSERT_TRUE(JobDone(title)) << Jobs().toStdString();
    // PostColumn finds the post by its title, so exactly one post must have that title before its
    // columns mean anything.
    ASSERT_EQ(PostCount(title), 1);
    EXPECT_EQ(PostColumn(QStringLiteral("post_status"), title), QStringLiteral("publish"));
    const QDateTime posted = UtcColumn(PostColumn(QStringLiteral("post_date_gmt"), title));
    // The distance counts in both directions and leaves three minutes for typing, saving and
    // sending. A post 90 seconds after the start passes; one shifted by an hour is 3600 seconds
    // off and fails.
    EXPECT_LE(std::abs(posted.secsTo(written)), 180)
        << "posted " << posted.toString(Qt::ISODate).toStdString() << ", written "
        << written.toString(Qt::ISODate).toStdString();
    const QString id = PostId(title);

    // The editor and the list say so.
    EXPECT_TRUE(WaitFor([&] { return window->PostStatusLabel()->text() != unpublished; },
                        std::chrono::seconds(20)))
        << "the status line still reads: " << unpublished.toStdString();
    Shot(QStringLiteral("editor-after-share"), window);
    EXPECT_FALSE(StoreScalar(QStringLiteral("select CVKDAR_PUB_DATETIME from JEB_VKD_ARTICLE "
                                            "where CVKDAR_ARTICLE_TITLE = '%1'")
                                 .arg(title))
                     .isEmpty())
        << "no Last Shared time stored";
    EXPECT_TRUE(WaitFor(
        [&] {
            const int row = FindRow(LibraryGrid(), title);
            // Only the number of texts is compared, not what they say: a row that had four must
            // now have at least five. The row is looked up on each try because the list may have
            // been reordered, and -1 means it is not there at the moment.
            return row >= 0 && RowTexts(LibraryGrid(), row).size() > before.size();
        },
        std::chrono::seconds(20)))
        << "the list shows no Last Shared time: "
        << RowTexts(LibraryGrid(), FindRow(LibraryGrid(), title))
               .join(QLatin1Char('|'))
               .toStdString();
    Shot(QStringLiteral("list-last-shared"), MainWindow());

    // Edited and shared again: the same post, changed.
    QTextEdit* body = Body(*window);
    // Without moving the cursor the words could land inside the first text; the post must keep
    // what it had and gain these.
    body->moveCursor(QTextCursor::End);
    Type(body, QStringLiteral(" Second thoughts."));
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{adminBlog_}, {}, {}}));
    ASSERT_TRUE(JobDone(title)) << Jobs().toStdString();
    // A second post under the same title would make this 2. The id comparison below also catches a
    // post that was removed and created anew.
    EXPECT_EQ(PostCount(title), 1);
    EXPECT_EQ(PostId(title), id);
    EXPECT_TRUE(PostColumn(QStringLiteral("post_content"), title)
                    .contains(QStringLiteral("Second thoughts")));

    // Two shares to one blog: one blog in the status line, the post listed
    // by its address, also once the entry is opened anew from the store.
    const QString link =
        StoreScalar(QStringLiteral("select p.CVKDPP_PERMALINK from "
                                   "JEB_VKD_POST_PROPERTY p join JEB_VKD_ARTICLE a "
                                   "on a.CVKDAR_ID = p.CVKDPP_CVKDAR_ID where "
                                   "a.CVKDAR_ARTICLE_TITLE = '%1'")
                        .arg(title));
    // The stored address has to carry the post's number, as ?p=57 does for post 57. That ties the
    // store's record to the very post found on the blog.
    EXPECT_TRUE(link.contains(id)) << link.toStdString();
    // Used on the editor that shared the entry and again on one opened from the store. An ASSERT_
    // in here returns from the lambda only, so the test carries on after it.
    const auto publishState = [&](TfrmKibRichTextEditor& editor) {
        EXPECT_TRUE(WaitFor(
            [&] {
                return editor.PostStatusLabel()->text() ==
                       QStringLiteral("This entry is published to 1 blog");
            },
            std::chrono::seconds(20)))
            << editor.PostStatusLabel()->text().toStdString();
        auto* archive = Find<QAbstractItemView>(QStringLiteral("cxdbtlBlogArchive"), &editor);
        ASSERT_NE(archive, nullptr) << "no post archive in the editor";
        const QStringList names = TreeTexts(*archive->model());
        EXPECT_TRUE(names.contains(link)) << names.join(QLatin1Char('|')).toStdString();
        // QString() equals any empty string, so this finds nodes whose trimmed text is blank, such
        // as a post listed without its address.
        EXPECT_FALSE(names.contains(QString())) << names.join(QLatin1Char('|')).toStdString();
    };
    publishState(*window);
    Shot(QStringLiteral("editor-after-second-share"), window);
    // With the first editor closed, the next one has to get its state from the store. The window
    // pointer is not used after this.
    CloseEditors();
    ASSERT_TRUE(ShowEntries());
    const int row = FindRow(LibraryGrid(), title);
    ASSERT_GE(row, 0);
    SelectRow(LibraryGrid(), row);
    TfrmKibRichTextEditor* reopened =
        NewEditorAfter([] { EXPECT_TRUE(RunCommand(QStringLiteral("acOpenArticles"))); });
    ASSERT_NE(reopened, nullptr) << "the entry did not open for editing";
    publishState(*reopened);
    Shot(QStringLiteral("editor-reopened-after-shares"), reopened);
}

TEST_F(PublishJourney, APictureIsUploadedAndShownInThePostAsAdminAndAsAuthor) {
    const QString picture = TestDataDir() + QStringLiteral("/peers/wordpress/picture.png");
    // The hook answers the file dialog: it fills in the path and returns true, as if the user had
    // chosen the file. The path is captured by value because the hook stays installed until
    // TearDown, when this test's locals are gone.
    SetKibFileDialogHook([picture](const TKibFileDialogRequest&, QStringList& files) {
        files = {picture};
        return true;
    });
    // Counts the PNG attachments of the whole blog, including those of earlier tests. Only the
    // difference means something: 3 before and 5 after are the two uploads expected here.
    const auto attachments = [] {
        return QString::fromUtf8(Peer().Query(QStringLiteral(
                                     "select cast(count(*) as char) from wp_posts where "
                                     "post_type = 'attachment' and post_mime_type = 'image/png'")))
            .toInt();
    };
    const int attachedBefore = attachments();
    const QString title = UniqueTitle(QStringLiteral("Picture"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Look: "));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunCommand(QStringLiteral("acPicture"), window));
    const auto hasImage = [window] {
        // A QTextDocument holds an inline picture as a single object replacement character, so
        // finding one in the raw text shows that the picture is in the body.
        return Body(*window)->document()->toRawText().contains(QChar::ObjectReplacementCharacter);
    };
    EXPECT_TRUE(WaitFor(hasImage, std::chrono::seconds(10))) << "no picture in the body";
    Shot(QStringLiteral("picture-in-editor"), window);
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{adminBlog_, authorBlog_}, {}, {}}));
    ASSERT_TRUE(JobDone(title, std::chrono::seconds(150))) << Jobs().toStdString();

    EXPECT_GE(attachments() - attachedBefore, 2) << "the picture was not uploaded for each account";
    // Both accounts now have a post with this title, so a search by title alone could return
    // either. The query adds the author's login to check each account's own post.
    for (const QString& user : {Peer().Value("WP_USER"), Peer().Value("WP_AUTHOR_USER")}) {
        SCOPED_TRACE(user.toStdString());
        const QString content = QString::fromUtf8(Peer().Query(
            QStringLiteral("select p.post_content from wp_posts p join wp_users u on u.ID = "
                           "p.post_author where p.post_title = '%1' and p.post_type = 'post' and "
                           "u.user_login = '%2'")
                .arg(title, user)));
        QString src;
        ASSERT_NO_FATAL_FAILURE(FirstPictureSource(content, src));
        // The post must point at the blog's uploaded copy; a path on this machine would display
        // here but not for a reader.
        EXPECT_TRUE(src.startsWith(Peer().Value("WP_URL") + QStringLiteral("/wp-content/uploads/")))
            << src.toStdString();
        // The attachment row of that upload, and the picture behind the address.
        EXPECT_EQ(QString::fromUtf8(Peer().Query(
                      QStringLiteral("select cast(count(*) as char) from wp_posts where post_type "
                                     "= 'attachment' and guid = '%1'")
                          .arg(src))),
                  QStringLiteral("1"))
            << src.toStdString();
        // The first four bytes of a PNG file. An error page sent for the address would have
        // content too, but would not start like this.
        EXPECT_TRUE(HttpGet(src).startsWith("\x89PNG")) << src.toStdString();
    }
}

// An entry written in the HTML editor: its picture is known to the editor by
// key only, and goes out with the entry's own stored file.
TEST_F(PublishJourney, APictureOfAnHTMLEntryIsUploadedAndShownInThePost) {
    const QString picture = TestDataDir() + QStringLiteral("/peers/wordpress/picture.png");
    SetKibFileDialogHook([picture](const TKibFileDialogRequest&, QStringList& files) {
        files = {picture};
        return true;
    });
    ASSERT_TRUE(ShowEntries());
    TfrmKibRichTextEditor* window = NewEditorAfter([] {
        EXPECT_TRUE(RunCommand(QStringLiteral("acNewArticleHTMLEditor"))) << "no HTML Editor";
    });
    ASSERT_NE(window, nullptr);
    const QString title = UniqueTitle(QStringLiteral("HTML picture"));
    // Selecting everything first lets the typed title replace whatever the box holds.
    window->TitleBox()->selectAll();
    Type(window->TitleBox(), title);
    QWidget* view = DesignView(window);
    ASSERT_NE(view, nullptr) << "no design view";
    // The view hands its input to another widget, its focus proxy, so clicks and keys are sent
    // there.
    Click(view->focusProxy());
    Type(view->focusProxy(), QStringLiteral("Look: "));
    ASSERT_TRUE(RunCommand(QStringLiteral("acPicture"), window));
    // Saved before the page has the picture, the entry would go out without it.
    ASSERT_TRUE(WaitFor([window] { return window->Task() && window->Task()->HasPictures(); },
                        std::chrono::seconds(20)))
        << "the entry shows no picture";
    QTest::qWait(1000);  // the page's next frame shows the picture
    Shot(QStringLiteral("html-picture-in-editor"), window);
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{adminBlog_}, {}, {}}));
    ASSERT_TRUE(JobDone(title, std::chrono::seconds(150))) << JobFailure(title).toStdString();

    const QString content = QString::fromUtf8(
        Peer().Query(QStringLiteral("select post_content from wp_posts where post_title = '%1' and "
                                    "post_type = 'post'")
                         .arg(title)));
    QString src;
    ASSERT_NO_FATAL_FAILURE(FirstPictureSource(content, src));
    EXPECT_TRUE(src.startsWith(Peer().Value("WP_URL") + QStringLiteral("/wp-content/uploads/")))
        << src.toStdString();
    EXPECT_TRUE(HttpGet(src).startsWith("\x89PNG")) << src.toStdString();
    // Under the user's file name (the blog may number a repeat), not the store's copy's.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^picture(-\\d+)?\\.png$"))
                    .match(QFileInfo(QUrl(src).path()).fileName())
                    .hasMatch())
        << src.toStdString();

    // Opened again, the entry shows its picture: the store knows it by key.
    CloseEditors();
    ASSERT_TRUE(ShowEntries());
    const int row = FindRow(LibraryGrid(), title);
    ASSERT_GE(row, 0);
    SelectRow(LibraryGrid(), row);
    TfrmKibRichTextEditor* reopened =
        NewEditorAfter([] { EXPECT_TRUE(RunCommand(QStringLiteral("acOpenArticles"))); });
    ASSERT_NE(reopened, nullptr) << "the entry did not open for editing";
    // Task() is tested first because it may still be null while the entry loads; the wait simply
    // tries again.
    EXPECT_TRUE(WaitFor([reopened] { return reopened->Task() && reopened->Task()->HasPictures(); },
                        std::chrono::seconds(20)))
        << "the reopened entry shows no picture";
    QTest::qWait(500);  // the page's next frame shows the picture
    Shot(QStringLiteral("html-entry-reopened"), reopened);
    // Closing it may save it again, which reorders the day list: the next
    // journey must find its rows where they stay.
    CloseEditors();
    // Closing may take a while, and a closed editor can remain among the top-level widgets, so
    // hidden ones count as closed.
    EXPECT_TRUE(WaitFor(
        [] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (dynamic_cast<TfrmKibRichTextEditor*>(widget) && widget->isVisible())
                    return false;
            return true;
        },
        std::chrono::seconds(20)));
    QTest::qWait(1000);
}

TEST_F(PublishJourney, BoldAndItalicShowAsSuchOnTheAuthorsPostPage) {
    const QString title = UniqueTitle(QStringLiteral("Styled"));
    TfrmKibRichTextEditor* window = WriteFormatted(title);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{authorBlog_}, {}, {}}));
    ASSERT_TRUE(JobDone(title)) << Jobs().toStdString();
    const QString content = PostColumn(QStringLiteral("post_content"), title);
    // The formatting must not depend on a style sheet or on class names sent with the post. Bold
    // and italic have to be stated at the words themselves, which the page check below looks for.
    EXPECT_FALSE(content.contains(QStringLiteral("<style"), Qt::CaseInsensitive))
        << content.toStdString();
    EXPECT_FALSE(content.contains(QStringLiteral("class="))) << content.toStdString();

    const QString page =
        QString::fromUtf8(HttpGet(Peer().Value("WP_URL") + QStringLiteral("/?p=") + PostId(title)));
    ASSERT_TRUE(page.contains(QStringLiteral("strongword"))) << page.left(2000).toStdString();
    // Accepts a strong or b tag, or an inline font-weight of bold or 700, with only white space
    // between the tag's end and the word. The \b after the tag name keeps <body> or <br> from
    // passing as <b>.
    const QRegularExpression bold(
        QStringLiteral("(<(strong|b)\\b[^>]*>|font-weight:\\s*(bold|700)[^>]*>)\\s*strongword"));
    // The same for em, i or an inline italic style; here \b keeps <img> from passing as <i>.
    const QRegularExpression italic(
        QStringLiteral("(<(em|i)\\b[^>]*>|font-style:\\s*italic[^>]*>)\\s*slantedword"));
    EXPECT_TRUE(bold.match(page).hasMatch()) << content.toStdString();
    EXPECT_TRUE(italic.match(page).hasMatch()) << content.toStdString();
    // No style sheet text shown as a paragraph.
    for (const char* css : {".t1", "font-weight:bold }", "{ font-", "<style></style>"})
        EXPECT_FALSE(page.contains(QLatin1String(css))) << css;
}

TEST_F(PublishJourney, ACategoryTickedInTheEditorReachesTheBlog) {
    const QString title = UniqueTitle(QStringLiteral("Filed"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Filed under Beta."));
    ASSERT_NE(window, nullptr);
    // The information pane shown, its Category page chosen: the blog's
    // categories with their ticks.
    TJebNavBar* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowInfoPane(*window, pane));
    // The loop's values are the ids that GroupCaption and SetActiveGroup take, not positions on
    // the screen. -1 remains when no caption matches.
    int page = -1;
    for (int i : pane->GroupOrder())
        if (pane->GroupCaption(i).contains(QStringLiteral("Categor")))
            page = i;
    ASSERT_GE(page, 0) << "the editor has no Category page";
    pane->SetActiveGroup(page);
    Shot(QStringLiteral("category-page"), window);
    TframBlogCategories* categories = nullptr;
    // The predicate stores what it finds, so categories is set as soon as the wait succeeds.
    ASSERT_TRUE(WaitFor([&] { return (categories = VisibleCategories(*window)) != nullptr; },
                        std::chrono::seconds(5)))
        << "the Category page shows no blog categories";
    QAbstractItemView* tree = categories->cxdbtlBlogCategories();
    ASSERT_NE(tree, nullptr);
    // Beta may be a top-level row or sit below another category, so a recursive search backs up
    // the row lookup. It is limited to one hit, hence a size of 1 means found.
    ASSERT_TRUE(WaitFor(
        [&] {
            return FindRow(tree, QStringLiteral("Beta")) >= 0 ||
                   tree->model()
                           ->match(tree->model()->index(0, 0), Qt::DisplayRole,
                                   QStringLiteral("Beta"), 1, Qt::MatchRecursive)
                           .size() == 1;
        },
        std::chrono::seconds(10)))
        << "the blog's categories are not listed (" << tree->model()->rowCount() << " rows; "
        << StoreScalar(QStringLiteral("select count(*) from JEB_VKD_BLOG_CATEGORY")).toStdString()
        << " stored)";
    // Exactly one match is needed: first() must not be called on an empty list, and with two the
    // click could tick the wrong category.
    const QModelIndexList beta = TreeMatch(tree, QStringLiteral("Beta"));
    ASSERT_EQ(beta.size(), 1);
    // A click on the category's tick box ticks it.
    const QModelIndex row = beta.first();
    const QModelIndex box = TickBoxOf(tree, row);
    // visualRect is in viewport coordinates, so the row is scrolled into view first and the click
    // goes to the viewport, not to the tree widget.
    tree->scrollTo(box);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(box).center());
    QApplication::processEvents();
    // Columns without a check state are skipped. If none has one, this stays true and the
    // categories read from the blog at the end decide.
    bool ticked = true;
    for (int column = 0; column < tree->model()->columnCount(row.parent()); ++column) {
        const QVariant state = row.siblingAtColumn(column).data(Qt::CheckStateRole);
        if (state.isValid())
            ticked = state.toInt() == Qt::Checked;
    }
    ASSERT_TRUE(ticked) << "the click did not tick the category";
    Shot(QStringLiteral("category-ticked"), window);
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{adminBlog_}, {}, {}}));
    ASSERT_TRUE(JobDone(title)) << Jobs().toStdString();
    // Goes from the post through its relationships to the names of its categories, joined in one
    // string. Equality therefore also rules out extra ones: a post left in the default category as
    // well would give Beta,Uncategorized.
    const QString filed = QString::fromUtf8(Peer().Query(
        QStringLiteral("select group_concat(t.name order by t.name) from wp_term_relationships r "
                       "join wp_term_taxonomy x on x.term_taxonomy_id = r.term_taxonomy_id join "
                       "wp_terms t on t.term_id = x.term_id where x.taxonomy = 'category' and "
                       "r.object_id = %1")
            .arg(PostId(title))));
    EXPECT_EQ(filed, QStringLiteral("Beta"));
}

TEST_F(PublishJourney, AnEntryTimedAnHourAheadGivesAFuturePostAtThatTime) {
    const QString title = UniqueTitle(QStringLiteral("Later"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("An hour from now."));
    ASSERT_NE(window, nullptr);
    // The information pane's Properties page: the entry's date and time.
    TJebNavBar* pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowInfoPane(*window, pane));
    for (int i : pane->GroupOrder())
        if (pane->GroupCaption(i) == QStringLiteral("Properties"))
            pane->SetActiveGroup(i);
    auto* date = window->findChild<QDateEdit*>(QStringLiteral("deEntryDate"));
    auto* timed = window->findChild<QCheckBox*>(QStringLiteral("chkTime"));
    auto* time = window->findChild<QTimeEdit*>(QStringLiteral("teEntryTime"));
    ASSERT_TRUE(date && timed && time) << "no date and time of the entry";
    // An hour ahead may fall on the next day: 23:40 becomes 00:40 tomorrow. That is why the date
    // box is set from this value too.
    QDateTime at = QDateTime::currentDateTime().addSecs(3600);
    // Seconds are dropped, 14:25:37 becoming 14:25:00, so the post's time can be compared for
    // equality at the end without any tolerance.
    at.setTime(QTime(at.time().hour(), at.time().minute()));
    date->setDate(at.date());
    // A click toggles the box, so it is clicked only when unticked. The time is filled in after
    // that.
    if (!timed->isChecked())
        Click(timed);
    time->setTime(at.time());
    Shot(QStringLiteral("entry-an-hour-ahead"), window);
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{adminBlog_}, {}, {}}));
    ASSERT_TRUE(JobDone(title)) << Jobs().toStdString();
    // WordPress keeps a post dated ahead in the status future until its time comes, so publish
    // here would mean the date was lost on the way.
    EXPECT_EQ(PostColumn(QStringLiteral("post_status"), title), QStringLiteral("future"));
    EXPECT_EQ(UtcColumn(PostColumn(QStringLiteral("post_date_gmt"), title)), at.toUTC());
}

TEST_F(PublishJourney, FailedJobsShowTheirReasonInTheOutboxAndAreResumedCancelledAndDeleted) {
    // The account below is stored with the relay's port, so its traffic passes through the relay.
    // That lets the test make the blog unreachable and reachable again without touching the peer.
    TJourneyRelay relay(Peer().Value("WP_PORT").toInt());
    ASSERT_GT(relay.Port(), 0);
    const int32_t relayBlog = StoreAccount(QStringLiteral("Peer behind a relay"), relay.Port(),
                                           Peer().Value("WP_USER"), Peer().Value("WP_PASSWORD"));
    ASSERT_GT(relayBlog, 0);
    // The relay is closed: the blog cannot be reached.
    const QString resumed = UniqueTitle(QStringLiteral("Resumed"));
    const QString cancelled = UniqueTitle(QStringLiteral("Cancelled"));
    const QString deleted = UniqueTitle(QStringLiteral("Deleted"));
    // Each job is awaited until it has failed before the next entry is written, so the outbox
    // steps start with three jobs in the same state.
    for (const QString& title : {resumed, cancelled, deleted}) {
        TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Nobody there."));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Save(*window));
        ASSERT_TRUE(Share(*window, {{relayBlog}, {}, {}}));
        ASSERT_TRUE(WaitFor([&] { return JobStatus(title) == kKibJobFail; }))
            << Jobs().toStdString();
        window->CloseByProgram();
    }
    // The store keeps why it failed, for the outbox after a restart too.
    const QString reason = StoreScalar(QStringLiteral("select CVKDNJ_FAILED_REASON from "
                                                      "JEB_VKD_ROTASK_JOB where CVKDNJ_DESCRIPTION "
                                                      "= '%1'")
                                           .arg(resumed));
    EXPECT_FALSE(reason.trimmed().isEmpty()) << "no reason stored for the failure\n"
                                             << Jobs().toStdString();

    // Only the grid is kept and a title's row is looked up at every use, because rows shift when
    // jobs leave: after row 1 is deleted, the former row 2 is row 1.
    struct {
        QAbstractItemView* Grid = nullptr;
        int Row(const QString& title) const { return FindRow(Grid, title); }
    } outbox;
    outbox.Grid = ShowOutbox();
    ASSERT_NE(outbox.Grid, nullptr) << "the outbox cannot be reached";
    ASSERT_TRUE(WaitFor(
        [&] {
            return outbox.Row(resumed) >= 0 && outbox.Row(cancelled) >= 0 &&
                   outbox.Row(deleted) >= 0;
        },
        std::chrono::seconds(10)))
        << "the outbox does not list the failed jobs";
    // An empty text is contained in any row, so the comparison would prove nothing without a
    // reason. Only the first 40 characters are compared, which lets a longer reason be cut short
    // in the grid.
    if (!reason.trimmed().isEmpty()) {
        EXPECT_TRUE(RowTexts(outbox.Grid, outbox.Row(resumed))
                        .join(QLatin1Char(' '))
                        .contains(reason.trimmed().left(40)))
            << "the outbox does not show the reason: "
            << RowTexts(outbox.Grid, outbox.Row(resumed)).join(QLatin1Char('|')).toStdString();
    }
    Shot(QStringLiteral("outbox-failed"), MainWindow());
    // A cancelled job may keep an aborted or canceled status or be gone from the store; each of
    // these counts as stopped.
    const auto stopped = [](const QString& title) {
        const int status = JobStatus(title);
        return status == -1 || status == kKibJobAborted || status == kKibJobCanceled;
    };

    // Cancel: the job stops.
    SelectRow(outbox.Grid, outbox.Row(cancelled));
    ASSERT_TRUE(RunCommand(QStringLiteral("acCancelSelectedTask"))) << "Cancel is not enabled";
    EXPECT_TRUE(WaitFor([&] { return stopped(cancelled); }, std::chrono::seconds(20)))
        << Jobs().toStdString();

    // Delete: the job leaves the outbox, after the question is answered Yes.
    SetMessageAnswers({{QStringLiteral("stop processing"), IDYES}});
    ASSERT_TRUE(WaitFor([&] { return outbox.Row(deleted) >= 0; }, std::chrono::seconds(5)));
    SelectRow(outbox.Grid, outbox.Row(deleted));
    // If the command does not run, the Delete key is tried instead; the grid gets the focus first
    // so that it is the one to receive the key.
    if (!RunCommand(QStringLiteral("acDeleteBlog"))) {
        outbox.Grid->setFocus();
        QTest::keyClick(outbox.Grid, Qt::Key_Delete);
    }
    // Both places must agree: the row is gone from the grid and the job from the store.
    EXPECT_TRUE(WaitFor([&] { return outbox.Row(deleted) < 0 && JobStatus(deleted) == -1; },
                        std::chrono::seconds(20)))
        << "the failed job was not deleted\n"
        << Jobs().toStdString();

    // The blog is back: Resume sends the first, once; the others stay unsent.
    ASSERT_TRUE(relay.Open());
    ASSERT_TRUE(WaitFor([&] { return outbox.Row(resumed) >= 0; }, std::chrono::seconds(5)));
    SelectRow(outbox.Grid, outbox.Row(resumed));
    ASSERT_TRUE(RunCommand(QStringLiteral("acResumeSelectedTask"))) << "Resume is not enabled";
    // A finished job may be marked successful or already be gone, so both end the wait. Neither
    // proves that anything was sent; the count of posts after it does, and 2 would mean it was
    // sent twice.
    EXPECT_TRUE(WaitFor([&] {
        const int status = JobStatus(resumed);
        return status == -1 || status == kKibJobSuccess;
    })) << Jobs().toStdString();
    EXPECT_EQ(PostCount(resumed), 1);
    // The status bar's total follows the outbox as its jobs end.
    const auto total = [] {
        auto* label = dynamic_cast<QLabel*>(FindWidget(QStringLiteral("dxribsbMainPanel0")));
        return label ? label->text() : QString();
    };
    EXPECT_TRUE(WaitFor(
        [&] {
            // The row count is read anew on each try because both sides may still change; with two
            // rows left the text must be "Total: 2".
            return total() == QStringLiteral("Total: %1").arg(outbox.Grid->model()->rowCount());
        },
        std::chrono::seconds(10)))
        << total().toStdString() << " for " << outbox.Grid->model()->rowCount() << " rows";
    Shot(QStringLiteral("outbox-after-resume"), MainWindow());
    // Opening the relay must not send the other two by itself: a cancelled or deleted job that was
    // retried would leave a post here.
    EXPECT_EQ(PostCount(cancelled), 0);
    EXPECT_EQ(PostCount(deleted), 0);
}

}  // namespace

// A user adds an account in the blog-account wizard and backs up its posts;
// a backed-up post opens readable and stays unmodified until the user edits.

#include "JourneyHarness.h"
#include "KibRichTextEditor.h"
#include "KibWizardBlogAccount.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

using namespace journey;

namespace {

// Every text a widget of the window shows.
QStringList ShownTexts(QWidget& window) {
    QStringList texts;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (auto* edit = qobject_cast<QTextEdit*>(w))
            texts << edit->toPlainText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            texts << plain->toPlainText();
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            texts << line->text();
    }
    return texts;
}

TEST(BackupJourney, ABackedUpPostOpensReadableAndUnmodified) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    const QString user =
        QStringLiteral("backup%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
    const QString password = NewAuthor(user);
    ASSERT_FALSE(password.isEmpty());
    // A post of the author's, written on the blog itself, beyond ASCII.
    const QString title = UniqueTitle(QStringLiteral("Grüße aus Köln"));
    const QString body = QStringLiteral("Straße, café – 東京 and naïve.");
    ASSERT_TRUE(Peer().Execute(
        QStringLiteral(
            "insert into wp_posts (post_author, post_date, post_date_gmt, post_content, "
            "post_title, post_excerpt, post_status, post_name, to_ping, pinged, "
            "post_modified, post_modified_gmt, post_content_filtered, post_type) select "
            "ID, now(), utc_timestamp(), '%1', '%2', '', 'publish', 'backup-%3', '', '', "
            "now(), utc_timestamp(), '', 'post' from wp_users where user_login = '%4'")
            .arg(body, title)
            .arg(QDateTime::currentMSecsSinceEpoch())
            .arg(user)));
    ClearMessages();
    SetMessageAnswers({});

    // The account by the blog's address, its templates skipped, its posts backed up.
    bool backedUp = false;
    TModalAnswer account(Named(QStringLiteral("frmKibWizardBlogAccount")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardBlogAccount&>(w);
        const auto page = [&wizard] { return WizardPage(wizard); };
        const auto settled = [&] { return WizardSettled(wizard); };
        TypeBlogAddress(wizard, Peer().Value("WP_URL") + QLatin1Char('/'));
        wizard.acNext()->trigger();
        if (!WaitFor([&] { return page() == 3; }, std::chrono::seconds(20))) {
            ADD_FAILURE() << "no account page: "
                          << MessagesShown().join(QLatin1Char('|')).toStdString();
            w.close();
            return;
        }
        TypeAccount(wizard, QStringLiteral("Peer backed up"), user, password);
        wizard.acNext()->trigger();
        (void)settled();
        if (page() == 17)
            wizard.PressCancel();
        EXPECT_EQ(page(), 18) << "no backup page";
        Shot(QStringLiteral("backup-page"), &w);
        if (page() == 18) {
            wizard.acNext()->trigger();
            backedUp = settled();
        }
        Shot(QStringLiteral("backup-done"), &w);
        if (page() == 4)
            wizard.acNext()->trigger();
        if (w.isVisible())
            w.close();
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acNewBlogAccount"))) << "no Blog Account command";
    ASSERT_TRUE(WaitFor([&] { return account.Answered(); }, std::chrono::seconds(20)))
        << "no account wizard";
    ASSERT_TRUE(backedUp) << MessagesShown().join(QLatin1Char('|')).toStdString();

    // The post is an entry of the store, its title as the blog has it.
    const QString stored = StoreScalar(
        QStringLiteral("select count(*) from JEB_VKD_ARTICLE where CVKDAR_ARTICLE_TITLE = '%1'")
            .arg(title));
    ASSERT_EQ(stored, QStringLiteral("1")) << "the backed-up post is not in the store";
    EXPECT_FALSE(StoreScalar(QStringLiteral("select CVKDAR_PUB_DATETIME from JEB_VKD_ARTICLE where "
                                            "CVKDAR_ARTICLE_TITLE = '%1'")
                                 .arg(title))
                     .isEmpty())
        << "the backed-up post is not marked published";
    // The list shows it as "Published" (2), not as an error (3).
    EXPECT_EQ(StoreScalar(QStringLiteral("select CVKDAR_PUBLISH_STATUS from JEB_VKD_ARTICLE where "
                                         "CVKDAR_ARTICLE_TITLE = '%1'")
                              .arg(title)),
              QStringLiteral("2"));

    // Opened from the day list: the post was written today.
    ASSERT_TRUE(ShowEntries());
    int row = -1;
    ASSERT_TRUE(WaitFor([&] { return (row = FindRow(LibraryGrid(), title)) >= 0; },
                        std::chrono::seconds(10)))
        << "the day list does not show the backed-up post";
    TfrmKibRichTextEditor* window = NewEditorAfter([&] { DoubleClickRow(LibraryGrid(), row); });
    ASSERT_NE(window, nullptr) << "the backed-up post did not open";
    EXPECT_EQ(window->TitleBox()->text(), title);
    // Its tabs switched, as a user looks at the source and back.
    for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
        if (!tabs->isVisible())
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setCurrentIndex(i);
        tabs->setCurrentIndex(current);
    }
    QApplication::processEvents();
    Shot(QStringLiteral("backed-up-post"), window);
    EXPECT_FALSE(window->IsModified()) << "looking at the post marked it modified";
    const QString shown = ShownTexts(*window).join(QLatin1Char('\n'));
    for (const QString& garbage : {QStringLiteral("Ã"), QString(QChar::ReplacementCharacter)})
        EXPECT_FALSE(shown.contains(garbage)) << shown.toStdString();
    // Closing asks nothing: there is nothing to write back.
    ClearMessages();
    window->close();
    EXPECT_TRUE(
        WaitFor([window = QPointer<QWidget>(window)] { return !window || !window->isVisible(); },
                std::chrono::seconds(5)));
    EXPECT_TRUE(MessagesShown().isEmpty()) << MessagesShown().join(QLatin1Char('|')).toStdString();
}

}  // namespace

// The blog's front page saved as a template page with its resources.
#include "VeyBlogTemplate.h"
#include "WordPressPeer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Downloads the peer blog's front page into a temporary directory, runs the event loop until the
// completion callback reports, then looks for the newest post's title in the saved HTML and for a
// style sheet beside it.
TEST(WordPressPages, TheFrontPageIsSavedWithItsStyleSheetAndAPostTitle) {
    const TWordPressPeer peer = LoadWordPressPeer();
    ASSERT_TRUE(peer.IsValid());
    // A blog's front page normally lists its latest posts first; the higher ID decides between
    // equal dates.
    const QString title = QString::fromUtf8(
        peer.Query(
                QStringLiteral("SELECT post_title FROM wp_posts WHERE post_status = 'publish'"
                               " AND post_type = 'post' ORDER BY post_date DESC, ID DESC LIMIT 1"))
            .trimmed());
    ASSERT_FALSE(title.isEmpty());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const IPtr<TJebDownloadPage> download = MakeInterfaced<TJebDownloadPage>();
    QList<TVeyExecutionStatusRec> statuses;
    download->SetOnComplete([&](const TVeyExecutionStatusRec& s) { statuses.append(s); });
    download->DownloadPage(peer.Value("WP_URL") + QLatin1Char('/'), dir.filePath("front"));
    const QDeadlineTimer deadline(std::chrono::seconds(90));
    // A timeout leaves the list empty, so the size check below fails with 0 instead of the test
    // hanging.
    while (statuses.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(statuses.size(), 1);
    ASSERT_TRUE(statuses[0].Success) << qPrintable(statuses[0].ErrorMessage);

    QFile page(download->TargetFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // A title like Tea & cakes may be saved as Tea &amp; cakes, so either form counts.
    EXPECT_TRUE(html.contains(title.toHtmlEscaped()) || html.contains(title)) << qPrintable(title);
    int styleSheets = 0;
    // Each file is counted before next() steps past it: two style sheets give 2, none gives 0.
    for (QDirIterator it(dir.filePath("front"), {QStringLiteral("*.css")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++styleSheets;
    EXPECT_GT(styleSheets, 0);
}

}  // namespace

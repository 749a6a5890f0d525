// Saved pages and style sheets with the large shapes a server can send.
#include "JebSourceParser.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A 1 MB style sheet of url() references: each is rewritten, the text
// between them kept, in one pass.
TEST(HostileSource, MegabyteStyleSheetOfReferencesIsRewrittenWhole) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The one saver serves the whole sheet, so the resources counted at the end are exactly those
    // this sheet named.
    TJebSourceParser saver;
    saver.SetTarget(temp.filePath(QStringLiteral("site")), QStringLiteral("http://blog.test/css/"),
                    false);
    QString sheet;
    int count = 0;
    // The size counts UTF-16 units, so the sheet ends just past 1,048,576 of them. Each pass adds
    // one url() and one @import under its own number, so no two references share a file.
    while (sheet.size() < (1 << 20)) {
        sheet += QStringLiteral(".c%1 { background: url( 'i/%1.png' ) } @import \"s%1.css\"; ")
                     .arg(count);
        ++count;
    }
    // Neither tail may change: `none` is a keyword rather than an address, and the last url( never
    // closes.
    sheet += QStringLiteral(".none { background: url(none) } .open { background: url(i/x.png");
    QElapsedTimer timer;
    timer.start();
    const QString fixed = saver.FixStyleText(sheet);
    std::printf("  %d references in %lld KB: %lld ms\n", count * 2,
                static_cast<long long>(sheet.size() / 1024),
                static_cast<long long>(timer.elapsed()));
    // The padding, single quotes and `i/` folder go, so url( 'i/0.png' ) becomes url("0.png").
    EXPECT_TRUE(fixed.startsWith(
        QLatin1String(".c0 { background: url(\"0.png\") } @import \"s0.css\"; .c1 {")));
    EXPECT_TRUE(fixed.contains(QStringLiteral("url(\"%1.png\")").arg(count - 1)));
    EXPECT_TRUE(fixed.endsWith(
        QLatin1String(".none { background: url(none) } .open { background: url(i/x.png")))
        << "what has no end stays as written";
    EXPECT_EQ(saver.GetResources().size(), count * 2);
}

TEST(HostileSource, APagePastTheBoundsIsNotSaved) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    TJebSourceParser saver;
    saver.SetTarget(temp.filePath(QStringLiteral("site")), QStringLiteral("http://blog.test/"),
                    false);
    // 30,000 open elements are refused and leave no page behind. The same parser then saves a
    // small page, so a refusal does not stick.
    EXPECT_FALSE(saver.ProcessStream(QByteArray("<div>").repeated(30000)));
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("site/index.htm"))));
    EXPECT_TRUE(saver.ProcessStream("<p>fine</p>"));
}

}  // namespace

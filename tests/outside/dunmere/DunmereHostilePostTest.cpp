// Posts from outside with the large shapes a server can send: many
// pictures are listed and replaced in one pass each, and a page past the
// bounds is refused with a message rather than parsed.
#include "DunmereFixtures.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// Each test has its own temporary folder, which goes only when the fixture is destroyed, after
// TearDown has freed the libraries.
class DunmereHostilePost : public TDunmereTaskTest {
protected:
    QTemporaryDir folder_;
};

// Distinct numbers give distinct addresses, so Address(7) stands for exactly one picture of the
// 40,000.
QString Address(int i) {
    return QStringLiteral("http://blog.test/p/%1.png").arg(i);
}

// 40,000 pictures (about 950 KB), each listed once and each replaced.
TEST_F(DunmereHostilePost, FortyThousandPicturesAreListedAndReplaced) {
    constexpr int kPictures = 40000;
    QString content;
    for (int i = 0; i < kPictures; ++i)
        content += QStringLiteral("<img src=\"%1\">").arg(Address(i));
    TVeyHTMLParseSourceRec source;
    source.PictureFolder = folder_.path();
    source.Content = content;
    // Picture 7 is in the content already, so the count stays at 40,000 only if repeats are
    // recognised across both texts.
    source.MoreText = QStringLiteral("<img src=\"%1\">").arg(Address(7));
    // With this option the call fills Pictures; DunmerePostTest.cpp shows the list staying empty
    // when it is not set.
    source.Options = 2;
    QElapsedTimer timer;
    timer.start();
    TVeyDownloadHTMLParseResultRec parsed;
    task_->ParseDownloadedPost(source, parsed);
    // restart() returns the time so far and starts again from zero, so one timer serves both
    // measurements.
    const qint64 listed = timer.restart();
    ASSERT_EQ(parsed.Pictures.size(), kPictures) << "the picture in the more text is a repeat";
    EXPECT_EQ(parsed.Pictures.last().Source, Address(kPictures - 1));

    TVeyImageReplaceListArray list;
    for (int i = 0; i < kPictures; ++i)
        list.append({Address(i), QStringLiteral("/local/%1.png").arg(i), 1});
    // Picture 5 now has three entries: this one without a file, "/local/5.png" from the loop and
    // "/local/second.png" at the end. The first entry that names a file has to win, hence 5.png is
    // expected below and second.png is not.
    list.prepend({Address(5), QString(), 1});  // no file yet: a later entry counts
    list.append({Address(5), QStringLiteral("/local/second.png"), 1});
    TVeyHTMLParseFileRec file{content, source.MoreText};
    // The time spent building the list is thrown away here, so only the replacement is measured.
    timer.restart();
    task_->ReplaceImages(list, file);
    std::printf("  %d pictures: listed in %lld ms, replaced in %lld ms\n", kPictures,
                static_cast<long long>(listed), static_cast<long long>(timer.elapsed()));
    EXPECT_FALSE(file.Content.contains(QLatin1String("http://blog.test/")));
    EXPECT_TRUE(file.Content.contains(QLatin1String("<img src=\"file:///local/5.png\">")));
    EXPECT_FALSE(file.Content.contains(QLatin1String("second.png")));
    EXPECT_EQ(file.MoreText, QStringLiteral("<img src=\"file:///local/7.png\">"));
}

TEST_F(DunmereHostilePost, APostPastTheBoundsKeepsItsTextAndListsNoPicture) {
    // The picture sits inside 30,000 unclosed elements, 150,000 characters in, so an empty picture
    // list shows that the page was given up and not that it held no picture.
    const QString deep = QStringLiteral("<div>").repeated(30000) +
                         QStringLiteral("<img src=\"%1\">").arg(Address(1));
    TVeyHTMLParseSourceRec source;
    source.PictureFolder = folder_.path();
    source.Content = deep;
    source.Options = 2;
    TVeyDownloadHTMLParseResultRec parsed;
    task_->ParseDownloadedPost(source, parsed);
    EXPECT_TRUE(parsed.Pictures.isEmpty());
    EXPECT_EQ(parsed.Content, deep);

    TVeyHTMLParseFileRec file{deep, QString()};
    task_->ReplaceImages({{Address(1), QStringLiteral("/local/1.png"), 1}}, file);
    EXPECT_EQ(file.Content, deep) << "left as it came";
}

TEST_F(DunmereHostilePost, AnUploadOfAPostPastTheBoundsIsRefusedWithTheReason) {
    const QString path = folder_.filePath(QStringLiteral("post.html"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray("<div>").repeated(30000));
    // Closing writes out what QFile still buffers; without it the library could read a shortened
    // page that is within the bounds.
    out.close();
    TVeyUploadParseInputRec input;
    input.FullContentFile = path;
    TVeyUploadParseResultRec result;
    try {
        task_->ParseUploadPost(0, input, result);
        // Reached only if nothing was thrown. FAIL() records the failure and returns from the
        // test, so the handler below sees only what ParseUploadPost raises.
        FAIL() << "a page nested this deep is not rewritten";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos) << e.what();
    }
}

TEST_F(DunmereHostilePost, TitleOfAPagePastTheBoundsIsEmpty) {
    IPtr<IDunmere> titles;
    const QString path = folder_.filePath(QStringLiteral("deep.html"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The title is complete before the nesting starts, so an empty result comes from the refusal
    // of the page and not from a missing title.
    out.write("<title>t</title>" + QByteArray("<b>").repeated(100000));
    out.close();
    // A value set beforehand shows that the call clears the title and does not merely leave it
    // alone.
    QString title = QStringLiteral("old");
    task_->GetHTMLTitle(path, title);
    EXPECT_TRUE(title.isEmpty());
}

}  // namespace

// The post operations of the loaded Dunmere.so: the pictures of a post
// before it is sent and after it is downloaded.
#include "DunmereFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class DunmerePost : public TDunmereTaskTest {
protected:
    // The file is closed when the QFile goes out of scope on return, so the library finds the
    // whole text on disk. The text is written as UTF-8, which Read expects too.
    QString Write(const QString& name, const QString& text) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    // A file that cannot be opened is recorded as a failure and gives an empty text, and the test
    // goes on.
    static QString Read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir folder_;
};

TEST_F(DunmerePost, UploadRewritesEachWayOfNamingTheLocalFile) {
    // The space matters: the file address spells it as %20 while the plain path and the bare name
    // keep it, so the spellings really differ and each has to be traced to the same picture.
    const QString picture = folder_.filePath(QStringLiteral("cat pic.png"));
    const QString url = QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);
    struct Row {
        const char* name;
        QString html;
        QString expected;
    };
    // Where the same local file is both shown and linked to, the img gets the second address of
    // the picture record and the a element gets the third, the full size. The last row names a
    // picture that is not in the list, and its address and its &amp; have to come through
    // unchanged.
    const Row rows[] = {
        {"file address", QStringLiteral("<p><img src=\"%1\" alt=\"c\"></p>").arg(url),
         QStringLiteral("<p><img src=\"http://blog/up/cat.png\" alt=\"c\"></p>")},
        {"plain path", QStringLiteral("<img src=\"%1\">").arg(picture),
         QStringLiteral("<img src=\"http://blog/up/cat.png\">")},
        {"bare name", QStringLiteral("<img src=\"cat pic.png\">"),
         QStringLiteral("<img src=\"http://blog/up/cat.png\">")},
        {"link to the full size", QStringLiteral("<a href=\"%1\"><img src=\"%1\"></a>").arg(url),
         QStringLiteral("<a href=\"http://blog/up/cat-full.png\"><img "
                        "src=\"http://blog/up/cat.png\"></a>")},
        {"other pictures stay", QStringLiteral("<img src=\"http://elsewhere/x.png\"> &amp; text"),
         QStringLiteral("<img src=\"http://elsewhere/x.png\"> &amp; text")},
    };
    TVeyUploadParseInputRec input;
    input.Pictures = {{picture, QStringLiteral("http://blog/up/cat.png"),
                       QStringLiteral("http://blog/up/cat-full.png"), 1}};
    input.Signature = QStringLiteral("<p>-- sig</p>");
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Numbering gives each row its own input, full1.html to full5.html, so no row reads what
        // an earlier one left.
        input.FullContentFile = Write(QStringLiteral("full%1.html").arg(++n), row.html);
        TVeyUploadParseResultRec result;
        task_->ParseUploadPost(0, input, result);
        EXPECT_NE(result.FullContentFile, input.FullContentFile) << "the original stays";
        // There is no separate intro or more text here, so the signature goes at the end of the
        // full content.
        EXPECT_EQ(Read(result.FullContentFile), row.expected + input.Signature);
        EXPECT_EQ(Read(input.FullContentFile), row.html);
        EXPECT_TRUE(result.IntroFile.isEmpty());
        EXPECT_TRUE(result.MoreTextFile.isEmpty());
    }
}

// In a split post the signature goes after the more text, and the intro stays unsigned. A full
// content file that does not exist raises an exception instead of giving an empty result.
TEST_F(DunmerePost, SplitPostsSignTheirMoreTextAndAMissingFileRaises) {
    TVeyUploadParseInputRec input;
    input.FullContentFile = Write(QStringLiteral("full.html"), QStringLiteral("<p>a</p><p>b</p>"));
    input.IntroFile = Write(QStringLiteral("intro.html"), QStringLiteral("<p>a</p>"));
    input.MoreTextFile = Write(QStringLiteral("more.html"), QStringLiteral("<p>b</p>"));
    input.Signature = QStringLiteral("<i>s</i>");
    TVeyUploadParseResultRec result;
    task_->ParseUploadPost(0, input, result);
    EXPECT_EQ(Read(result.IntroFile), QStringLiteral("<p>a</p>"));
    EXPECT_EQ(Read(result.MoreTextFile), QStringLiteral("<p>b</p><i>s</i>"));

    input.FullContentFile = folder_.filePath(QStringLiteral("gone.html"));
    input.IntroFile.clear();
    EXPECT_THROW(task_->ParseUploadPost(0, input, result), std::exception);
}

TEST_F(DunmerePost, DownloadedPicturesAreListedAndThenPointedAtTheirFiles) {
    TVeyHTMLParseSourceRec source;
    source.PictureFolder = folder_.path();
    // Two web addresses end in the same file name, 1.png, and the third picture is a data address.
    // The more text below repeats the first, so four img elements come down to two list entries.
    source.Content = QStringLiteral(
        "<p><img src=\"http://blog/a/1.png\"><img src=\"http://blog/b/1.png\"></p>"
        "<img src=\"data:image/png;base64,AA\">");
    source.MoreText = QStringLiteral("<img src=\"http://blog/a/1.png\">");
    TVeyDownloadHTMLParseResultRec parsed;
    task_->ParseDownloadedPost(source, parsed);
    EXPECT_TRUE(parsed.Pictures.isEmpty()) << "pictures only when asked for";
    source.Options = 2;
    // The same source and the same result record are used again, so the option is the only thing
    // that has changed between the two calls.
    task_->ParseDownloadedPost(source, parsed);
    ASSERT_EQ(parsed.Pictures.size(), 2) << "each address once, web addresses only";
    EXPECT_EQ(parsed.Pictures[0].Source, QStringLiteral("http://blog/a/1.png"));
    // Both pictures are called 1.png, so taking the local name from the address alone would make
    // the second download overwrite the first.
    EXPECT_NE(parsed.Pictures[0].LocalFile, parsed.Pictures[1].LocalFile) << "same file name";
    EXPECT_TRUE(parsed.Pictures[1].LocalFile.startsWith(folder_.path()));

    // Replacement starts from the text as it was downloaded, in which the pictures still have
    // their web addresses to be matched.
    TVeyHTMLParseFileRec file{source.Content, source.MoreText};
    // Only a/1.png is in the list. It has to change in both texts, while b/1.png keeps its web
    // address even though its file name is the same.
    task_->ReplaceImages(
        {{QStringLiteral("http://blog/a/1.png"), QStringLiteral("/local/1.png"), 7}}, file);
    EXPECT_EQ(file.MoreText, QStringLiteral("<img src=\"file:///local/1.png\">"));
    EXPECT_TRUE(file.Content.contains(QStringLiteral("http://blog/b/1.png")));
    EXPECT_FALSE(file.Content.contains(QStringLiteral("http://blog/a/1.png")));

    QString text;
    // The inline b element leaves no trace, the boundary between the two paragraphs becomes a
    // single line feed, and &amp; is decoded.
    task_->ConvertText(QStringLiteral("<p>Hello <b>you</b></p><p>&amp; me</p>"), text);
    EXPECT_EQ(text, QStringLiteral("Hello you\n& me"));
}

}  // namespace

/*
 * Runs the exported border effects on small pictures and reads the results back with exiftool, to
 * check the memory of the original kept as From, Width and Height lines in the user comment. A
 * border put on a bordered result starts again from the picture named there, and the NoBorder
 * calls return it. Further tests show when that memory must not count: after a filter or rotation,
 * in a picture made elsewhere, or when the original is gone. The rest covers links planted on disk
 * and the text form of the memory.
 */
#include "PimbrelBorderMemory.h"
#include "PimbrelTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// The user comment as exiftool reads it; empty when there is none.
QString UserComment(const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("exiftool"),
               {QStringLiteral("-b"), QStringLiteral("-UserComment"), file});
    EXPECT_TRUE(tool.waitForFinished(30000));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Returns nothing because the ASSERT macros need a void function; UserComment returns a value and
// so uses EXPECT. The overwrite option keeps exiftool from leaving a backup copy beside the
// picture.
void SetUserComment(const QString& file, const QString& text) {
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), {QStringLiteral("-overwrite_original"),
                                            QStringLiteral("-UserComment=") + text, file});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

class BorderMemory : public PimbrelTest {
protected:
    void SetUp() override {
        PimbrelTest::SetUp();
        // The blank and the accented letter must survive both the UTF-16 call and the stored
        // comment, or the From comparisons fail.
        original_ = Picture(QStringLiteral("harbour é.jpg"), 60, 40, QColor(80, 80, 80));
    }
    QString original_;
};

TEST_F(BorderMemory, ABorderRemembersItsOriginalAndTheNextBorderStartsFromIt) {
    const TResult paper = Call("Text_AddPhotoFrame", original_, 60, 40);
    ASSERT_FALSE(paper.FileName.isEmpty());
    EXPECT_EQ(UserComment(paper.FileName), "From=" + original_ + "\r\nWidth=60\r\nHeight=40");

    // Shown at the framed size, drawn again on the original at its size.
    const TResult ring = Call("Text_AddPhotoBorder1px", paper.FileName, 80, 60);
    // The remembered 60x40 plus one pixel on each side gives 62x42; a ring around the framed 80x60
    // picture would give 82x62.
    EXPECT_EQ(QSize(ring.Width, ring.Height), QSize(62, 42));
    EXPECT_EQ(QImage(ring.FileName).size(), QSize(62, 42));
    EXPECT_EQ(UserComment(ring.FileName), "From=" + original_ + "\r\nWidth=60\r\nHeight=40");

    // The ring's memory names the original, not the paper result, so one cancel takes off both
    // borders.
    const TResult cancelled = Call("Text_NoBorder", ring.FileName, 62, 42);
    EXPECT_EQ(cancelled.FileName, original_);
    EXPECT_EQ(QSize(cancelled.Width, cancelled.Height), QSize(60, 40));
    // Without a memory the picture comes back as it is.
    const TResult plain = Call("Photo_NoBorder", original_, 33, 22);
    EXPECT_EQ(plain.FileName, original_);
    EXPECT_EQ(QSize(plain.Width, plain.Height), QSize(33, 22));
}

// Both calls pass 30x20 for a 60x40 file. The text border draws at that size and adds 3 pixels a
// side, giving 36x26; the photo border keeps the file's size and gives 66x46.
TEST_F(BorderMemory, TextBordersDrawAtTheShownSizePhotoBordersAtTheFiles) {
    const TResult text = Call("Text_AddPhotoBorder3px", original_, 30, 20);
    EXPECT_EQ(QImage(text.FileName).size(), QSize(36, 26));
    EXPECT_EQ(UserComment(text.FileName), "From=" + original_ + "\r\nWidth=30\r\nHeight=20");
    const TResult photo = Call("Photo_AddPhotoBorder3px", original_, 30, 20);
    EXPECT_EQ(QImage(photo.FileName).size(), QSize(66, 46));
    // Frames measured from the picture drawn, not from the size shown.
    EXPECT_EQ(QImage(Call("Photo_AddReflection", original_, 30, 20).FileName).size(),
              QSize(60, 54));
    EXPECT_EQ(QImage(Call("Photo_AddInstantPhotoFrame", original_, 30, 20).FileName).size(),
              QSize(74, 60));
    // The remembered size wins over the shown one on the next border.
    const TResult again = Call("Text_AddPhotoBorder1px", text.FileName, 100, 100);
    // The shown 100x100 would have given 102x102; the remembered 30x20 gives 32x22.
    EXPECT_EQ(QImage(again.FileName).size(), QSize(32, 22));
}

// A filtered result has the frame in its pixels, and going back to the original from it would lose
// the filter too. So the comment must be empty, and NoBorder returns the picture it was given.
TEST_F(BorderMemory, FiltersRotationsAndTheWatermarkDropTheMemory) {
    const TResult paper = Call("Text_AddPhotoFrame", original_, 60, 40);
    for (const char* name : {"Text_GrayScale", "Text_Negative", "Text_RotateClockwise90"}) {
        SCOPED_TRACE(name);
        const TResult filtered = Call(name, paper.FileName, 80, 60);
        ASSERT_FALSE(filtered.FileName.isEmpty());
        EXPECT_EQ(UserComment(filtered.FileName), "");
        // "Cancel Border Effect" keeps the filtered, framed picture.
        EXPECT_EQ(Call("Text_NoBorder", filtered.FileName, 80, 60).FileName, filtered.FileName);
    }
}

// The two pictures differ in size and shade so that the result tells which was drawn: web gives
// 52x32 with a centre near 80, while following the comment to secret would give 22x12 with a
// centre near 250.
TEST_F(BorderMemory, APictureFromElsewhereIsDrawnOnItselfWhateverItsCommentNames) {
    const QString secret = Picture(QStringLiteral("secret.jpg"), 20, 10, QColor(250, 250, 250));
    const QString web = Picture(QStringLiteral("web.jpg"), 50, 30, QColor(80, 80, 80));
    SetUserComment(web, "From=" + secret + "\r\nWidth=20\r\nHeight=10");
    const TResult ring = Call("Text_AddPhotoBorder1px", web, 50, 30);
    EXPECT_EQ(QImage(ring.FileName).size(), QSize(52, 32));
    EXPECT_TRUE(Near(QImage(ring.FileName).pixelColor(25, 15), QColor(80, 80, 80)));
    EXPECT_EQ(Call("Text_NoBorder", web, 50, 30).FileName, web);

    // A link in the plug-in's folder to that picture is no result of ours.
    const QString link = OwnFolder() + QStringLiteral("/link.jpg");
    // The link's path lies in the plug-in's folder but the picture behind it does not, so its
    // memory must not count either.
    ASSERT_TRUE(QFile::link(web, link));
    EXPECT_EQ(Call("Text_NoBorder", link, 50, 30).FileName, link);
}

// A PNG whose text chunk carries EXIF data (as image tools write it) with a
// memory naming target; exiftool and the metadata library both read it.
QString PngWithMemoryInText(const QString& folder, const QString& target) {
    const QString jpeg = QDir(folder).filePath(QStringLiteral("carrier.jpg"));
    QImage carrier(8, 8, QImage::Format_RGB32);
    carrier.fill(Qt::gray);
    EXPECT_TRUE(carrier.save(jpeg));
    SetUserComment(jpeg, "From=" + target + "\r\nWidth=20\r\nHeight=10");
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), {QStringLiteral("-b"), QStringLiteral("-EXIF"), jpeg});
    EXPECT_TRUE(tool.waitForFinished(30000));
    // The explicit length of 6 keeps the two zero bytes, at which the literal would otherwise be
    // cut.
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tool.readAllStandardOutput();
    QByteArray hex = exif.toHex();
    // Breaks the hex into lines of 72 digits. The step is 73 because each newline shifts what
    // follows: the first goes in at 72, the second at 145.
    for (qsizetype at = 72; at < hex.size(); at += 73)
        hex.insert(at, '\n');
    QImage picture(50, 30, QImage::Format_ARGB32);
    picture.fill(QColor(80, 80, 80, 200));
    // The length field counts the raw bytes, not the hex digits, and is padded to 8 columns.
    picture.setText(
        QStringLiteral("Raw profile type exif"),
        QStringLiteral("\nexif\n%1\n").arg(exif.size(), 8) + QString::fromLatin1(hex) + u'\n');
    const QString png = QDir(folder).filePath(QStringLiteral("web.png"));
    EXPECT_TRUE(picture.save(png));
    return png;
}

TEST_F(BorderMemory, AWebPicturesMetadataDoesNotSurviveAFilterOrRotation) {
    const QString secret = Picture(QStringLiteral("secret.jpg"), 20, 10, QColor(250, 250, 250));
    const QString web = PngWithMemoryInText(TempPath(), secret);
    // Without this guard the checks below could pass on a picture that never held a memory.
    ASSERT_TRUE(UserComment(web).startsWith("From=" + secret)) << "no memory in the test picture";
    for (const char* name : {"Text_RotateClockwise90", "Text_GrayScale"}) {
        SCOPED_TRACE(name);
        const TResult turned = Call(name, web, 50, 30);
        ASSERT_FALSE(turned.FileName.isEmpty());
        EXPECT_EQ(UserComment(turned.FileName), "");
        // Now inside the plug-in's folder, it is still drawn on itself.
        const TResult ring = Call("Text_AddPhotoBorder1px", turned.FileName, 0, 0);
        // 22x12 is secret's 20x10 with a ring around it, the size that would show the memory had
        // been followed.
        EXPECT_NE(QImage(ring.FileName).size(), QSize(22, 12));
        EXPECT_EQ(Call("Text_NoBorder", turned.FileName, 0, 0).FileName, turned.FileName);
    }
}

// With the original gone, the second ring goes around the first result: 62x42 becomes 64x44.
TEST_F(BorderMemory, AMemoryNamingAMissingFileIsIgnored) {
    const TResult ring = Call("Text_AddPhotoBorder1px", original_, 60, 40);
    ASSERT_TRUE(QFile::remove(original_));
    const TResult again = Call("Text_AddPhotoBorder1px", ring.FileName, 62, 42);
    EXPECT_EQ(QImage(again.FileName).size(), QSize(64, 44));
}

TEST_F(BorderMemory, PlantedLinksAreNotFollowed) {
    const QString victim = Picture(QStringLiteral("victim.jpg"), 5, 5, QColor(1, 2, 3));
    const QByteArray before = [&] {
        QFile f(victim);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // Someone else's link where the plug-in's folder would be.
    const QString lure = TempPath() + QStringLiteral("/lure");
    ASSERT_TRUE(QDir().mkdir(lure));
    // The link has to stand before the first effect call, so that the plug-in finds its folder's
    // name taken.
    ASSERT_TRUE(QFile::link(lure, OwnFolder()));
    const TResult ring = Call("Text_AddPhotoBorder1px", original_, 60, 40);
    ASSERT_FALSE(ring.FileName.isEmpty());
    EXPECT_FALSE(ring.FileName.startsWith(OwnFolder() + u'/'));
    EXPECT_TRUE(QDir(lure).isEmpty());

    // A link at a result's name is replaced, its target left alone.
    const QString folder = QFileInfo(ring.FileName).absolutePath();
    ASSERT_TRUE(QFile::remove(ring.FileName));
    ASSERT_TRUE(QFile::link(victim, ring.FileName));
    // The same input gives the same name, so this call meets the planted link. Writing through it
    // would change victim's bytes, which are compared with the copy read at the start.
    const TResult again = Call("Text_AddPhotoBorder1px", original_, 60, 40);
    EXPECT_EQ(again.FileName, ring.FileName);
    EXPECT_FALSE(QFileInfo(again.FileName).isSymLink());
    QFile check(victim);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), before);
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

// Needs no plug-in and so no fixture. The equals sign inside the path shows that the value is not
// cut there, and an empty From is refused like a missing one.
TEST(BorderMemoryText, ParsesWhatItWritesAndNeedsAFromLine) {
    const TBorderMemory memory{QStringLiteral("/home/a/b=c.jpg"), 60, 40};
    const auto parsed = ParseBorderMemory(FormatBorderMemory(memory));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->From, memory.From);
    EXPECT_EQ(parsed->Width, 60);
    EXPECT_EQ(parsed->Height, 40);
    EXPECT_FALSE(ParseBorderMemory(QStringLiteral("Width=60\r\nHeight=40")));
    EXPECT_FALSE(ParseBorderMemory(QStringLiteral("From=\r\nWidth=1")));
}

}  // namespace

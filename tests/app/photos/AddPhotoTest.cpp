/*
 * Drives the adding of photos, first through TdmAddPhoto directly and then through the wizard on
 * top of it, and reads the results back from the test store. Sources are queued as rows with
 * AddLink, StartAdding begins a run that goes on after the call returns, and WaitUntil keeps the
 * event loop turning until a callback or IsBusy shows the end. Pictures are made in memory with
 * known colours and sizes, so hashes, thumbnails and row states can be compared exactly or nearly
 * so. Web cases use a local HTTP server with fixed replies.
 */
#include "DataSet.h"
#include "FbDatabase.h"
#include "KibDataAddPhoto.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataStore.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManagerIntf.h"
#include "KibWizardAddPhoto.h"
#include "MessageWindow.h"
#include "PhotoStore.h"
#include "TestHttpServer.h"
#include "TestPhotoHost.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QThread>
#include <QToolButton>

#include <exiv2/exiv2.hpp>

namespace add_photo_test {

// Red on the left half, blue on the right.
QImage HalvesImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The blue fill is overwritten for columns below width / 2, rounded down: a width of 31 makes
    // columns 0 to 14 red and leaves 15 to 30 blue.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG is lossy even at quality 95, so colours read back are only near the ones painted. Tests
    // compare encoded bytes with encoded bytes and judge pixels by IsRed and IsBlue.
    image.save(&buffer, format, 95);
    return bytes;
}

// Stored lying on its side: shown turned clockwise, red comes on top.
QByteArray SidewaysJpeg(int width, int height) {
    const QByteArray bytes = Encode(HalvesImage(width, height), "JPG");
    auto file = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                          long(bytes.size()));
    file->readMetadata();
    // In Exif, orientation 6 asks the viewer to turn the picture a quarter clockwise. The tag is a
    // 16-bit value, hence the explicit uint16_t.
    file->exifData()["Exif.Image.Orientation"] = uint16_t(6);
    file->writeMetadata();
    // The image was opened from memory, so writeMetadata changes the copy held by its io object
    // and not the array above. The finished file is read from there, after going back to the
    // start.
    Exiv2::BasicIo& io = file->io();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf data = io.read(long(io.size()));
    return QByteArray(reinterpret_cast<const char*>(data.pData_), int(data.size_));
}

// The limits leave room for the shifts of JPEG coding and scaling; a blend from the border between
// the halves, such as 128 red and 128 blue, counts as neither colour.
bool IsRed(QRgb c) {
    return qRed(c) > 200 && qBlue(c) < 60;
}
bool IsBlue(QRgb c) {
    return qBlue(c) > 200 && qRed(c) < 60;
}

// The members stand in the order of the columns selected by ReadPhoto, which fills them by
// position. ImageType stays -1 when no row was found.
struct TStoredPhoto {
    QString Name;
    QString Description;
    int ImageType = -1;
    QString Link;
    QString Hash;
    QByteArray Original;
    QByteArray Thumbnail;
    QString Tags;
};

TStoredPhoto ReadPhoto(int32_t id) {
    TStoredPhoto photo;
    TFbQuery q(StoreConnection());
    q.SetSQL(QStringLiteral(
        "select CVKDP_NAME, CVKDP_DESCRIPTION, CVKDP_IMAGE_TYPE, CVKDP_IMAGE_LINK, CVKDP_HASH, "
        "CVKDP_ORIGINAL, CVKDP_THUMBNAIL, CVKDP_TAGS from JEB_VKD_PHOTO where CVKDP_ID = :ID"));
    q.SetParam(QStringLiteral("ID"), id);
    q.Open();
    // An unknown id gives the default record rather than a failure here, so the caller's
    // comparisons are what report it.
    if (q.Eof())
        return photo;
    // Filled by position: a column added to the query or a member added to the struct must be
    // placed at the same index in both.
    photo = {q.Field(0).toString(),    q.Field(1).toString(), q.Field(2).toInt(),
             q.Field(3).toString(),    q.Field(4).toString(), q.Field(5).toByteArray(),
             q.Field(6).toByteArray(), q.Field(7).toString()};
    return photo;
}

QString Sha1Upper(const QByteArray& bytes) {
    // Forty upper-case hex digits, the form in which the tests expect CVKDP_HASH; a lower-case
    // digest would not compare equal.
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper());
}

// Common ground for the photo cases: an open store, a temporary folder for pictures and a hook
// that answers each message with OK. Asked keeps the message texts in order, so a case can check
// both what was said and when.
class AddPhoto : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.Open());
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Asked.append(request.Text);
            return TKibMessageAnswer{IDOK, false};
        });
    }
    void TearDown() override {
        // The chooser and the message hook are set through static or free functions and hold
        // references to a case's locals or to the fixture. They must be cleared before those go
        // away, or a later case could call into dead objects.
        TfrmKibWizardAddPhoto::SetPictureChooser({});
        SetKibMessageAnswerHook({});
        store_.Close();
        ResetProgramState();
    }
    // The name may carry a sub-folder, as "inner/deep.png" does, but that folder must exist
    // already. The file is closed when the function returns, so the path can be read at once.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(files_.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Five small pictures of their own names.
    QStringList FivePictures() {
        QStringList paths;
        // Widths run from 31 to 35, which makes the five files differ in content as well as in
        // name; the store keeps one photo per digest, so equal pictures would not count as five.
        for (int i = 1; i <= 5; ++i)
            paths << Write(QStringLiteral("p%1.jpg").arg(i),
                           Encode(HalvesImage(30 + i, 20), "JPG"));
        return paths;
    }
    // Runs the work that a run hands to this thread while waiting for the condition, so a plain
    // sleep could not replace it. The condition is tested before the deadline, and after 60
    // seconds without success the result is false, which callers turn into a fatal failure.
    static bool WaitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(60000);
        while (!done()) {  // what was seen is the answer; asked again, it could be gone
            if (deadline.hasExpired())
                return false;
            DeliverPendingSends();
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return true;
    }
    static int StatusOf(TdmAddPhoto& data, int row) {
        return data.cdsSelectedPhoto
            .ValueAt(row, data.cdsSelectedPhoto.FieldIndex(QStringLiteral("Status")))
            .toInt();
    }

    TTestPhotoHost host_;
    TPhotoStore store_;
    QTemporaryDir files_;
    QStringList Asked;
};

// The counts start at -1 so that a run that never reported cannot be taken for one that reported
// zero.
struct TRunResult {
    bool Finished = false;
    bool Aborted = false;
    int32_t Added = -1, Failed = -1, Skipped = -1, Album = 0, LastPhoto = 0;
    QList<int32_t> Saved;
};

// Both callbacks keep a reference to run, so it must live until the run has ended.
void HookResult(TdmAddPhoto& data, TRunResult& run) {
    data.OnRunFinished = [&run](int32_t added, int32_t failed, int32_t skipped, int32_t album,
                                int32_t photo) {
        // The whole record is replaced, which also clears Aborted; Saved is passed back in so that
        // it survives.
        run = {true, false, added, failed, skipped, album, photo, run.Saved};
    };
    data.OnRunAborted = [&run](bool) { run.Aborted = true; };
}

// The four kinds of local file, with the picture kept in the store and
// without: names, types, bytes, hashes, thumbnails and tags as read back.
TEST_F(AddPhoto, LocalFilesAreStoredOrLinkedAndAnUnreadableOneFailsAlone) {
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store ? "stored" : "linked");
        // The store keeps one photo per digest: each round has pictures of its own.
        const int d = store ? 0 : 2;
        const QByteArray sideways = SidewaysJpeg(400, 200 + d);
        const QByteArray png = Encode(HalvesImage(60 + d, 30), "PNG");
        const QByteArray dated = Encode(HalvesImage(50 + d, 50), "JPG");
        const QString sidewaysPath = Write(QStringLiteral("side.jpg"), sideways);
        const QString pngPath = Write(QStringLiteral("flat.png"), png);
        // This file has the same bytes as the dated one. It is listed while it exists and deleted
        // before the start, so its row fails and the digest is stored only once.
        const QString gonePath = Write(QStringLiteral("gone.jpg"), dated);
        const QString datedPath = Write(QStringLiteral("2024.06.01 beach.jpg"), dated);

        TdmAddPhoto data(host_.Modules(), host_.NewDownloads());
        for (const QString& path : {sidewaysPath, pngPath, gonePath, datedPath})
            data.AddLink(path);
        ASSERT_TRUE(QFile::remove(gonePath));
        TRunResult run;
        HookResult(data, run);
        // The third argument is true for local files and false for web addresses; the fourth says
        // whether the picture's bytes go into the store or just its link.
        data.StartAdding(-1, {{QStringLiteral("Trip"), 15}}, true, store);
        EXPECT_TRUE(data.IsBusy());
        ASSERT_TRUE(WaitUntil([&] { return run.Finished || run.Aborted; }));
        EXPECT_FALSE(data.IsBusy());
        EXPECT_EQ(run.Added, 3);
        EXPECT_EQ(run.Failed, 1);
        EXPECT_EQ(run.Skipped, 0);
        EXPECT_EQ(run.Album, -1);
        // In the order of AddLink: the third row is the deleted file, and the row after it still
        // succeeds.
        const int expected[] = {kAddPhotoSuccess, kAddPhotoSuccess, kAddPhotoFailure,
                                kAddPhotoSuccess};
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(StatusOf(data, row), expected[row]) << row;

        const TStoredPhoto last = ReadPhoto(run.LastPhoto);
        // The name ends at the first dot, so "2024.06.01 beach.jpg" is stored as "2024", while the
        // description keeps the full file name.
        EXPECT_EQ(last.Name, QStringLiteral("2024"));
        EXPECT_EQ(last.Description, QStringLiteral("2024.06.01 beach.jpg"));
        EXPECT_EQ(last.ImageType, store ? 0 : 4);
        EXPECT_EQ(last.Link, datedPath);
        // A linked photo has no original in the store, but its hash is still that of the file's
        // bytes.
        EXPECT_EQ(last.Original, store ? dated : QByteArray());
        EXPECT_EQ(last.Hash, Sha1Upper(dated));
        EXPECT_EQ(last.Tags, QStringLiteral("Trip"));

        // The sideways picture: the first saved photo of this run.
        const int32_t first =
            ReadStoreValue(
                QStringLiteral(
                    "select max(CVKDP_ID) from JEB_VKD_PHOTO where CVKDP_IMAGE_LINK = :L"),
                {{QStringLiteral("L"), sidewaysPath}})
                .toInt();
        const TStoredPhoto side = ReadPhoto(first);
        EXPECT_EQ(side.Name, QStringLiteral("side"));
        EXPECT_EQ(side.Hash, Sha1Upper(sideways));
        const QImage thumb = QImage::fromData(side.Thumbnail);
        ASSERT_FALSE(thumb.isNull());
        // Upright, the 400 by 200 picture is 200 by 400 and shrinks to 50 by 100. In the second
        // round 202 by 400 gives 50.5, hence the tolerance of one pixel in the width.
        EXPECT_EQ(thumb.height(), 100);  // 200 + d by 400 once upright
        EXPECT_NEAR(thumb.width(), 50, 1);
        // Rows 10 and 90 lie well inside the upper and lower halves, so this fails if the
        // thumbnail ignored the orientation or turned the wrong way.
        EXPECT_TRUE(IsRed(thumb.pixel(25, 10)));
        EXPECT_TRUE(IsBlue(thumb.pixel(25, 90)));

        const int32_t flat =
            ReadStoreValue(
                QStringLiteral(
                    "select max(CVKDP_ID) from JEB_VKD_PHOTO where CVKDP_IMAGE_LINK = :L"),
                {{QStringLiteral("L"), pngPath}})
                .toInt();
        EXPECT_EQ(ReadPhoto(flat).Original, store ? png : QByteArray());
        EXPECT_EQ(
            ReadStoreValue(QStringLiteral("select count(*) from JEB_VKD_PHOTO_TAG where "
                                          "CVKDPT_CVKDP_ID = :ID and CVKDPT_TAG_NAME = 'Trip'"),
                           {{QStringLiteral("ID"), flat}})
                .toInt(),
            1);
        QFile::remove(sidewaysPath);
        QFile::remove(pngPath);
        QFile::remove(datedPath);
    }
}

// The photo in hand when Cancel comes is saved; the ones after it are not.
TEST_F(AddPhoto, CancelDuringTheThirdOfFive) {
    TdmAddPhoto data(host_.Modules(), host_.NewDownloads());
    for (const QString& path : FivePictures())
        data.AddLink(path);
    TRunResult run;
    HookResult(data, run);
    // Only an abort may end the wait below: a run that finished normally would leave Aborted false
    // and run into the time limit.
    data.OnRunFinished = nullptr;
    data.OnGridRefresh = [&] {
        // The abort is asked for from inside the refresh callback, at the moment row 2 is in work.
        // That row is still expected to end as a success, and rows 3 and 4 as aborted.
        if (StatusOf(data, 2) == kAddPhotoProcessing)
            data.Abort();
    };
    const int32_t before =
        ReadStoreValue(QStringLiteral("select count(*) from JEB_VKD_PHOTO"), {}).toInt();
    data.StartAdding(-1, {}, true, true);
    ASSERT_TRUE(WaitUntil([&] { return run.Aborted; }));
    const int expected[] = {kAddPhotoSuccess, kAddPhotoSuccess, kAddPhotoSuccess, kAddPhotoAborted,
                            kAddPhotoAborted};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(StatusOf(data, row), expected[row]) << row;
    // Counted against the number before the run, because the test store already holds photos: rows
    // 0, 1 and 2 add three.
    EXPECT_EQ(ReadStoreValue(QStringLiteral("select count(*) from JEB_VKD_PHOTO"), {}).toInt(),
              before + 3);
}

TEST_F(AddPhoto, TheListKeepsOneRowPerSourceWhateverItsCase) {
    TdmAddPhoto data(host_.Modules(), host_.NewDownloads());
    data.AddLink(QStringLiteral("/tmp/A.jpg"));
    // Differs from the first path only in case and adds no row, and neither does the blank one, so
    // four calls leave two rows. The files need not exist for this.
    data.AddLink(QStringLiteral("/tmp/a.JPG"));
    data.AddLink(QStringLiteral("   "));
    data.AddLink(QStringLiteral("/tmp/b.jpg"));
    EXPECT_EQ(data.cdsSelectedPhoto.RecordCount(), 2);
    data.ClearList();
    EXPECT_TRUE(data.IsListEmpty());
}

// Closing a finished wizard gives OK, album -1 and the last photo; an
// aborted one gives OK and no ids.
TEST_F(AddPhoto, WizardRunsLocalPhotosToItsSummary) {
    const QStringList pictures = FivePictures();
    TfrmKibWizardAddPhoto::SetPictureChooser([&](QWidget*) { return pictures; });
    TfrmKibWizardAddPhoto wizard(host_);
    // 0 starts on the choice of source. Other cases pass 1 for local files or 2 for web photos,
    // which start past that choice with Back disabled.
    wizard.Prepare(0);
    wizard.acNext()->trigger();
    wizard.acNext()->trigger();  // an empty list asks and opens the dialog
    EXPECT_EQ(Asked.value(0), QStringLiteral("No photo is selected yet."));
    EXPECT_EQ(wizard.Data().cdsSelectedPhoto.RecordCount(), 5);
    // Upper-casing the path and adding ".none" names a file that does not exist, so it is refused
    // with a message instead of being listed.
    wizard.cxbeLink->setText(pictures.first().toUpper() + QStringLiteral(".none"));
    wizard.AddSource();
    EXPECT_EQ(Asked.value(1), QStringLiteral("The file path is invalid."));
    // This path came in through the dialog already; adding it again is accepted without a message
    // but leaves the count at five.
    wizard.cxbeLink->setText(pictures.first());
    wizard.AddSource();
    EXPECT_EQ(wizard.Data().cdsSelectedPhoto.RecordCount(), 5);
    // Three steps lead from the filled list to the running page, and the last of them starts the
    // run. The same count is used by the loops in later cases.
    wizard.acNext()->trigger();
    wizard.acNext()->trigger();
    wizard.acNext()->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Data().IsBusy(); }));
    EXPECT_EQ(wizard.SummaryText(), QStringLiteral("5 photos have been successfully added."));
    EXPECT_EQ(Asked.last(), wizard.SummaryText());
    EXPECT_EQ(wizard.acCancel()->text(), QStringLiteral("&Close"));
    EXPECT_FALSE(wizard.acNext()->isEnabled());
    EXPECT_EQ(wizard.ResultAlbumId(), -1);
    EXPECT_GT(wizard.ResultPhotoId(), 0);
    wizard.acCancel()->trigger();
    EXPECT_EQ(wizard.ModalResult(), mrOk);
}

// A double click on a source goes on with it; one in the link box opens the
// picture dialog for local photos only.
TEST_F(AddPhoto, ADoubleClickOnASourceGoesOnAndOneInTheLinkBoxBrowsesForFiles) {
    const QStringList pictures = FivePictures();
    int dialogs = 0;
    TfrmKibWizardAddPhoto::SetPictureChooser([&](QWidget*) {
        ++dialogs;
        return pictures;
    });
    const auto doubleClick = [](QWidget* target) {
        // The event is sent straight to the widget and handled before sendEvent returns, so the
        // page and the dialog count can be checked on the next line.
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    TfrmKibWizardAddPhoto wizard(host_);
    wizard.Prepare(0);
    doubleClick(wizard.rbWebPhoto);
    EXPECT_EQ(wizard.GetPageIndex(), 1);
    EXPECT_TRUE(wizard.rbWebPhoto->isChecked());
    EXPECT_TRUE(wizard.btnBrowse->isHidden());
    // With web photo chosen the link box must leave the picture dialog alone; the counter stays at
    // 0 until the same click is repeated for local photos.
    doubleClick(wizard.cxbeLink);
    EXPECT_EQ(dialogs, 0);
    wizard.acBack()->trigger();
    EXPECT_EQ(wizard.GetPageIndex(), 0);
    doubleClick(wizard.rbLocalPhoto);
    EXPECT_EQ(wizard.GetPageIndex(), 1);
    EXPECT_FALSE(wizard.btnBrowse->isHidden());
    doubleClick(wizard.cxbeLink);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(wizard.Data().cdsSelectedPhoto.RecordCount(), 5);
}

TEST_F(AddPhoto, WizardWhoseEveryPhotoFailsSaysOnlySo) {
    const QString broken = Write(QStringLiteral("broken.jpg"), QByteArray("not a picture"));
    TfrmKibWizardAddPhoto wizard(host_);
    wizard.Prepare(1);
    EXPECT_FALSE(wizard.acBack()->isEnabled());
    wizard.cxbeLink->setText(broken);
    // The file exists and is named like a picture, so it is listed; that its content cannot be
    // decoded shows only during the run.
    wizard.AddSource();
    for (int page = 0; page < 3; ++page)
        wizard.acNext()->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Data().IsBusy(); }));
    EXPECT_EQ(wizard.SummaryText(), QStringLiteral("1 photos failed to be added."));
    EXPECT_EQ(wizard.ResultPhotoId(), 0);
}

// A folder brings its pictures in name order and nothing else; its
// sub-folders only when asked. Each failed file is named with its reason.
TEST_F(AddPhoto, AFolderAddsItsPicturesAndEachFailedFileSaysWhy) {
    const QStringList pictures = FivePictures();
    (void)Write(QStringLiteral("notes.txt"), QByteArray("text"));
    const QString broken = Write(QStringLiteral("broken.JPG"), QByteArray("not a picture"));
    ASSERT_TRUE(QDir(files_.path()).mkdir(QStringLiteral("inner")));
    const QString inner = Write(QStringLiteral("inner/deep.png"), Encode(HalvesImage(20, 20), "PNG"));
    const QString empty = QDir(files_.path()).filePath(QStringLiteral("inner/none"));
    ASSERT_TRUE(QDir().mkpath(empty));

    QStringList flat = pictures;
    flat << broken;
    // Compared without case on the full path. For the flat list that puts "broken.JPG" before
    // "p1.jpg", and in the deep list "inner/deep.png" falls between them.
    std::sort(flat.begin(), flat.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(TfrmKibWizardAddPhoto::PicturesInFolder(files_.path(), false), flat);
    QStringList deep = flat;
    deep << inner;
    std::sort(deep.begin(), deep.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(TfrmKibWizardAddPhoto::PicturesInFolder(files_.path(), true), deep);

    TfrmKibWizardAddPhoto wizard(host_);
    wizard.Prepare(1);
    // A folder may be typed where a file path is expected. One without pictures gives a message
    // naming it and adds no row.
    wizard.cxbeLink->setText(empty);
    wizard.AddSource();
    EXPECT_EQ(Asked.value(0), QStringLiteral("The folder \"%1\" holds no pictures.").arg(empty));
    EXPECT_EQ(wizard.Data().cdsSelectedPhoto.RecordCount(), 0);
    TfrmKibWizardAddPhoto::SetFolderChooser([this](QWidget*) { return files_.path(); });
    wizard.btnBrowseFolder->click();
    // Cleared right here because the fixture's TearDown resets only the picture chooser, and this
    // one holds the fixture's pointer.
    TfrmKibWizardAddPhoto::SetFolderChooser({});
    // Five good pictures and the broken one; the text file is passed over and "inner/deep.png" is
    // left out, so the button does not descend into sub-folders here.
    ASSERT_EQ(wizard.Data().cdsSelectedPhoto.RecordCount(), 6);
    for (int page = 0; page < 3; ++page)
        wizard.acNext()->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Data().IsBusy(); }));
    EXPECT_EQ(wizard.SummaryText(), QStringLiteral("5 photos have been successfully added.\r\n1 "
                                                   "photos failed to be added."));
    ASSERT_EQ(wizard.Data().Failures().size(), 1);
    EXPECT_EQ(wizard.Data().Failures().first(),
              broken + QStringLiteral(": The file is not a picture that can be read."));
    // The closing message is the summary followed by the failure reasons, while SummaryText itself
    // holds just the two count lines.
    EXPECT_TRUE(Asked.last().endsWith(wizard.Data().Failures().first())) << Asked.last().toStdString();
    EXPECT_TRUE(Asked.last().startsWith(wizard.SummaryText()));
}

TEST_F(AddPhoto, WizardClosedAfterAnAbortGivesOkWithoutIds) {
    const QStringList pictures = FivePictures();
    TfrmKibWizardAddPhoto wizard(host_);
    wizard.Prepare(1);
    for (const QString& path : pictures)
        wizard.Data().AddLink(path);
    // Cancel on the progress page while the first photo is in hand.
    wizard.Data().OnGridRefresh = [&] {
        // Cancel pressed during the run only asks for an abort. The window closes at the second
        // press, after the run has ended.
        if (StatusOf(wizard.Data(), 0) == kAddPhotoProcessing)
            wizard.acCancel()->trigger();
    };
    for (int page = 0; page < 3; ++page)
        wizard.acNext()->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Data().IsBusy(); }));
    EXPECT_EQ(Asked.last(), QStringLiteral("Task aborted."));
    EXPECT_EQ(StatusOf(wizard.Data(), 4), kAddPhotoAborted);
    EXPECT_EQ(wizard.ModalResult(), mrNone) << "the window stays open during the run";
    wizard.acCancel()->trigger();
    EXPECT_EQ(wizard.ModalResult(), mrOk);
    // Zero for both ids is what sets an aborted wizard apart, since the modal result is OK in
    // either case; a finished run gives album -1.
    EXPECT_EQ(wizard.ResultAlbumId(), 0);
    EXPECT_EQ(wizard.ResultPhotoId(), 0);
}

QString Url(const TTestHttpServer& server, const char* path) {
    return QString::fromStdString(server.Url(path));
}

// Adds a local server and real download managers to the photo fixture. Paths without a prepared
// reply, such as "/missing.jpg", serve as the missing picture.
class AddWebPhoto : public AddPhoto {
protected:
    void SetUp() override {
        AddPhoto::SetUp();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        host_.NewDownloadsCall = []() -> IPtr<IKibRoTaskDownloadManager> {
            return MakeInterfaced<TKibRoTaskDownloadManager>();
        };
        picture_ = Encode(HalvesImage(64, 32), "JPG");
        server_.On("GET", "/a.jpg", TTestReply::Of(200, picture_.toStdString(), "image/jpeg"));
        server_.On("GET", "/page.html",
                   TTestReply::Of(200, "<html><body>no picture</body></html>", "text/html"));
        // One mebibyte in pieces of 1024 bytes makes 1024 pieces, and at 20 ms each the reply
        // takes about 20 seconds, long enough to cancel in the middle.
        TTestReply slow = TTestReply::Of(200, std::string(1 << 20, 's'), "image/jpeg");
        slow.chunkSize = 1024;
        slow.chunkDelayMs = 20;
        server_.On("GET", "/slow.jpg", slow);
    }
    int Requests(const std::string& path) const {
        int n = 0;
        for (const TTestRequest& request : server_.Requests())
            n += request.path == path ? 1 : 0;
        return n;
    }

    TTestHttpServer server_;
    QByteArray picture_;
};

// A picture is saved with its address as link; a missing one and a page
// that is no picture fail and are counted.
TEST_F(AddWebPhoto, PictureSavedMissingAndPageFailedAndCounted) {
    TdmAddPhoto data(host_.Modules(), host_.NewDownloads());
    data.AddLink(Url(server_, "/a.jpg"));
    data.AddLink(Url(server_, "/missing.jpg"));
    data.AddLink(Url(server_, "/page.html"));
    TRunResult run;
    HookResult(data, run);
    bool offUiThread = false;
    data.OnGridRefresh = [&] {
        // The flag only ever goes from false to true, so a single refresh on another thread is
        // enough to fail the check after the run.
        offUiThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    };
    data.StartAdding(-1, {}, false, false);
    ASSERT_TRUE(WaitUntil([&] { return run.Finished || run.Aborted; }));
    EXPECT_FALSE(offUiThread);
    EXPECT_EQ(run.Added, 1);
    EXPECT_EQ(run.Failed, 2);
    const int expected[] = {kAddPhotoSuccess, kAddPhotoFailure, kAddPhotoFailure};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(StatusOf(data, row), expected[row]) << row;
    // A failed row shows no share of its download (a 404 showed 99 %).
    const int progress[] = {100, 0, 0};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(data.cdsSelectedPhoto
                      .ValueAt(row, data.cdsSelectedPhoto.FieldIndex(QStringLiteral("Progress")))
                      .toInt(),
                  progress[row])
            << row;
    const TStoredPhoto saved = ReadPhoto(run.LastPhoto);
    EXPECT_EQ(saved.Link, Url(server_, "/a.jpg"));
    EXPECT_EQ(saved.ImageType, 4);
    EXPECT_TRUE(saved.Original.isEmpty());
    // The link alone is kept, yet the hash matches the downloaded bytes, so the picture was
    // fetched even though it is not stored.
    EXPECT_EQ(saved.Hash, Sha1Upper(picture_));
}

// Cancel while the first of four downloads: it ends aborted and the other
// three are aborted without a request.
TEST_F(AddWebPhoto, CancelDuringASlowDownloadSendsNothingMore) {
    TdmAddPhoto data(host_.Modules(), host_.NewDownloads());
    data.AddLink(Url(server_, "/slow.jpg"));
    data.AddLink(Url(server_, "/a.jpg"));
    data.AddLink(Url(server_, "/page.html"));
    data.AddLink(Url(server_, "/missing.jpg"));
    TRunResult run;
    HookResult(data, run);
    data.StartAdding(-1, {}, false, true);
    // Waiting for the request to reach the server makes sure that the abort hits a download in
    // progress rather than a run that has not yet begun sending.
    ASSERT_TRUE(WaitUntil([&] { return Requests("/slow.jpg") == 1; }));
    data.Abort();
    ASSERT_TRUE(WaitUntil([&] { return run.Aborted; }));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(StatusOf(data, row), kAddPhotoAborted) << row;
    // Counts requests for any path, so one for the three later rows would show here.
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(AddPhoto, WebWizardListsEachAddressOnceWhateverItsCase) {
    TfrmKibWizardAddPhoto wizard(host_);
    wizard.Prepare(2);
    EXPECT_TRUE(wizard.rbWebPhoto->isChecked());
    EXPECT_FALSE(wizard.acBack()->isEnabled());
    EXPECT_TRUE(wizard.btnBrowse->isHidden());
    wizard.AddSource();
    EXPECT_EQ(Asked.value(0), QStringLiteral("Please enter the path of the photo to be added."));
    for (const char* typed : {"Host/A.jpg", "http://host/a.JPG", "  "}) {
        wizard.cxbeLink->setText(QString::fromLatin1(typed));
        wizard.AddSource();
    }
    TClientDataSet& list = wizard.Data().cdsSelectedPhoto;
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.ValueAt(0, list.FieldIndex(QStringLiteral("PhotoLink"))).toString(),
              QStringLiteral("http://Host/A.jpg"));
}

// "All Photos" lists every photo of the library, tagged or not, and no web
// picture kept for an entry (it listed none).
TEST_F(AddPhoto, AllPhotosListsEveryPhotoOfTheLibrary) {
    RunStoreWrite([](TFbQuery& q) {
        // Origin 2 marks "Market" as a picture kept for an entry, so the full list must be one
        // shorter than the store's photos and must not contain it.
        q.SetSQL(
            QStringLiteral("update JEB_VKD_PHOTO set CVKDP_ORIGIN = 2 where CVKDP_NAME = "
                           "'Market'"));
        q.Execute();
    });
    TClientDataSet list(QStringLiteral("cdsAll"));
    TdmPhotoAlbum::DefinePhotoFields(list);
    dmPhotoAlbum()->LoadTagPhotos(list, QStringLiteral("All Photos"), 11);
    ASSERT_TRUE(list.Active());
    EXPECT_EQ(list.RecordCount(), int(store_.Photos().size()) - 1);
    EXPECT_FALSE(list.Locate(QStringLiteral("CVKDP_ID"), store_.IdOf(QStringLiteral("Market"))));
    dmPhotoAlbum()->LoadTagPhotos(list, QStringLiteral("Holiday"), 15);
    EXPECT_EQ(list.RecordCount(), 3);
}

TEST(AddPhotoLinks, SchemesAreReadWithoutRegardToCase) {
    const struct {
        const char* typed;
        const char* link;
    } cases[] = {
        {"h/a.jpg", "http://h/a.jpg"},          {"HTTP://h/a.jpg", "HTTP://h/a.jpg"},
        {"Https://h/a.jpg", "Https://h/a.jpg"}, {"ftps://h/a.jpg", "ftps://h/a.jpg"},
        {"ftp://h/a.jpg", "ftp://h/a.jpg"},     {"httpx://h/a.jpg", "http://httpx://h/a.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebPhotoLink(QString::fromLatin1(c.typed)), QString::fromLatin1(c.link))
            << c.typed;
}

}  // namespace add_photo_test

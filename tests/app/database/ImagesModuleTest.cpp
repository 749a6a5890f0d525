/*
 * Tests the shared picture lists and their conversions, the registration of service pictures,
 * unique naming, tree hit tests and the file type set. Most picture tests use a fixture that puts
 * a new images module in the program-wide slot before each test and empties it afterwards. Library
 * pictures occupy the low indexes of the small and large lists and later additions follow them, so
 * the tests measure the count first and expect new indexes from there. Pictures are compared by
 * their pixels.
 */
#include "DataSet.h"
#include "DatabaseTestStore.h"
#include "Exception.h"
#include "HarrowinIntf.h"
#include "KibDataFileType.h"
#include "KibDataImages.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "TestWidgetApp.h"
#include "dmApplicationMain.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QBuffer>
#include <QHash>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <functional>

namespace {

// Encodes a one-colour picture in memory, so that a test can recognise it later by reading a
// single pixel.
QByteArray Png(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The module with the image library loaded, as at start-up; the program-wide
// slot is put back afterwards.
class ImagesModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
        // A new module for each test, so pictures added by one test cannot shift the indexes
        // another test expects.
        SetdmImages(std::make_unique<TdmImages>());
    }
    void TearDown() override { SetdmImages(nullptr); }

    // Passes on the module's answer: the index of the picture, or -1 when it was refused. An index
    // of -1 appends; another index replaces the picture there.
    int Add16(const QByteArray& bytes, int index) {
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        stream.seek(stream.size());  // the module reads from the start
        return dmImages()->AddPngStreamTo16(&stream, index);
    }
};

TEST_F(ImagesModuleTest, PngStreamsAddOrReplaceAndBadStreamsChangeNothing) {
    TcxImageList& list = dmImages()->cximgl16x16;
    int changes = 0;
    list.OnChange = [&] { ++changes; };

    // Added pictures come after the library's, which keep their indexes.
    const int base = list.Count();
    // Without library pictures the checks on appended indexes would prove little, so an empty list
    // stops the test.
    ASSERT_GT(base, 0);
    const int first = Add16(Png({16, 16}, Qt::red), -1);
    EXPECT_EQ(first, base);
    EXPECT_EQ(Add16(Png({32, 32}, Qt::blue), -1), base + 1);  // scaled to the list's size
    EXPECT_EQ(list.Image(base + 1).size(), QSize(16, 16));
    // Replacing answers with the index it was given and leaves the count alone.
    EXPECT_EQ(Add16(Png({16, 16}, Qt::green), first), first);
    EXPECT_EQ(list.Image(first).pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(changes, 3);  // one per call, the update brackets each

    struct Case {
        const char* name;
        QByteArray bytes;
        int index;
    } cases[] = {
        {"empty stream", {}, -1},
        {"not a picture", QByteArrayLiteral("GIF? no"), -1},
        {"index past the end", Png({16, 16}, Qt::red), base + 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Add16(c.bytes, c.index), -1) << c.name;
        // Two appends and one replacement made the count base + 2, so the last valid index is base
        // + 1 and base + 7 lies outside. None of the refused calls may change that count.
        EXPECT_EQ(list.Count(), base + 2) << c.name;
    }
    EXPECT_EQ(dmImages()->AddPngStreamTo16(nullptr, -1), -1);
    EXPECT_EQ(dmImages()->AddPngStreamTo50(nullptr, -1), -1);
    // Refused calls must not notify either, so the counter still shows only the three successful
    // ones.
    EXPECT_EQ(changes, 3);
    // The callback refers to a local counter, while the list lives on until TearDown, so it is
    // removed before the counter goes out of scope.
    list.OnChange = nullptr;
}

// A source's pictures are made in their own places when first asked for,
// once; a place replaced before that keeps the replacement.
TEST(ImageListSources, PicturesAreMadeOnFirstUseInTheirPlacesAndKept) {
    EnsureWidgetTestApp();
    const auto solid = [](QSize size, QColor colour) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    };
    TcxImageList list(QStringLiteral("test"), {16, 16});
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    std::vector<int> made;
    list.Add(solid({16, 16}, Qt::red));
    // Takes places 1 to 3 after the red picture at 0. The callback counts from 0 within its own
    // source, so place 3 asks for n = 2.
    list.AddSource(3, [&](int n) {
        made.push_back(n);
        return solid({32, 32}, n == 0 ? Qt::green : Qt::blue);
    });
    list.Add(solid({16, 16}, Qt::yellow));
    // Takes places 5 and 6. Adding 10 to n lets the record tell this source's calls from those of
    // the first.
    list.AddSource(2, [&](int n) {
        made.push_back(10 + n);
        return solid({16, 16}, Qt::cyan);
    });
    // 1 + 3 + 1 + 2 places: a source's places count at once, although none of its pictures exists
    // yet.
    EXPECT_EQ(list.Count(), 7);
    // One notification for each Add or AddSource call, however many places the source brings.
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(made.empty());

    // The source draws at 32x32; the list scales the result to its own 16x16.
    EXPECT_EQ(list.Image(1).size(), QSize(16, 16));
    EXPECT_EQ(list.Image(1).pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(list.Image(1).pixelColor(3, 3), QColor(Qt::green));
    // Place 2 is replaced before anything has read it, so its source must never be asked for n =
    // 1.
    EXPECT_TRUE(list.Replace(2, solid({16, 16}, Qt::white)));
    EXPECT_EQ(list.Image(2).pixelColor(3, 3), QColor(Qt::white));
    EXPECT_EQ(list.Image(3).pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(list.Image(4).pixelColor(3, 3), QColor(Qt::yellow));
    EXPECT_EQ(list.Image(6).pixelColor(3, 3), QColor(Qt::cyan));
    EXPECT_EQ(list.Image(0).pixelColor(3, 3), QColor(Qt::red));
    // One past the last place gives a null image and makes nothing.
    EXPECT_TRUE(list.Image(7).isNull());
    // Place 1 asked for 0, place 3 for 2 and place 6 for 10 + 1. Place 1 was read three times but
    // made once, place 2 was replaced first, and place 5 was never read, so 1 and 10 are missing.
    EXPECT_EQ(made, (std::vector<int>{0, 2, 11}));
    // The replacement added the fifth notification. Making a picture on first use adds none, since
    // the list's content has not changed for its users.
    EXPECT_EQ(changes, 5);
}

TEST_F(ImagesModuleTest, ConversionsGiveTheirSizesAndAreTransparentOutsideTheList) {
    TdmImages& images = *dmImages();
    images.cximgl16x16.Add(QImage());
    QBuffer red;
    red.setData(Png({16, 16}, Qt::red));
    red.open(QIODevice::ReadOnly);
    const int index = images.AddPngStreamToList(images.cximgl12x12, &red, -1);

    QImage bitmap;
    images.GetBitmap12(index, &bitmap);
    EXPECT_EQ(bitmap.size(), QSize(12, 12));
    EXPECT_EQ(bitmap.pixelColor(6, 6), QColor(Qt::red));

    struct Case {
        const char* name;
        // A pointer to member lets one loop run the same two checks on six getters.
        void (TdmImages::*get)(int, QImage*) const;
        QSize size;
    } cases[] = {
        {"png 16", &TdmImages::GetPng16, {16, 16}},
        {"png 32", &TdmImages::GetPng32, {32, 32}},
        {"png 50", &TdmImages::GetPng50, {50, 50}},
        {"bitmap 16", &TdmImages::GetBitmap16, {16, 16}},
        {"bitmap 32", &TdmImages::GetBitmap32, {32, 32}},
        {"bitmap 50", &TdmImages::GetBitmap50, {50, 50}},
    };
    for (const Case& c : cases) {
        QImage out;
        (images.*c.get)(5000, &out);  // past the end of every list
        // An index outside the list still gives a picture of the nominal size, fully transparent,
        // so a caller can draw it without checking for null.
        EXPECT_EQ(out.size(), c.size) << c.name;
        EXPECT_EQ(out.pixelColor(1, 1).alpha(), 0) << c.name;
        (images.*c.get)(0, nullptr);  // no target: nothing happens
    }

    // White is the alpha bitmap's transparent colour.
    images.cximgl16x16.Replace(0, QImage::fromData(Png({16, 16}, Qt::white)));
    // The picture at index 0 is now plain white, so the pixel read below has to come out
    // transparent.
    images.GetAlphaBitmap16(0, &bitmap);
    EXPECT_EQ(bitmap.pixelColor(4, 4).alpha(), 0);

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    images.GetBitmap50Stream(0, &stream);
    // The stream is handed back at its start, so the caller can read it without seeking.
    EXPECT_EQ(stream.pos(), 0);
    // BM opens a Windows bitmap file: this getter writes BMP data, not PNG.
    EXPECT_TRUE(stream.data().startsWith("BM"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("50.png"));
    images.SavePng50ToFile(0, file);
    EXPECT_EQ(QImage(file).size(), QSize(50, 50));
    // The target folder does not exist, and a failed save has to raise an exception instead of
    // passing silently.
    EXPECT_THROW(images.SavePng50ToFile(0, dir.filePath(QStringLiteral("no/such/dir/x.png"))),
                 Exception);
}

TEST_F(ImagesModuleTest, ApplicationKeyPicturesAndPictureControls) {
    TdmImages& images = *dmImages();
    ASSERT_EQ(images.cximglAppKey.Count(), 4);
    QLabel label;
    for (int index = 0; index < 4; ++index) {
        // Cleared each time, so a picture left from the previous round cannot satisfy the check.
        label.clear();
        images.AssignIconToImage(0, index, &label);
        EXPECT_EQ(label.pixmap().size(), QSize(184, 66)) << index;
    }
    EXPECT_NE(images.cximglAppKey.Image(0), images.cximglAppKey.Image(2));  // English, Chinese

    label.clear();
    images.AssignIconToImage(1, 0, &label);  // no list of kind 1
    EXPECT_TRUE(label.pixmap().isNull());
    images.AssignIconToImage(2, 0, &label);
    EXPECT_EQ(label.pixmap().size(), QSize(24, 24));
    images.AssignPng32ToImage(3, &label);
    EXPECT_EQ(label.pixmap().size(), QSize(32, 32));
    // A missing control is accepted; the call only has to return.
    images.AssignPng16ToImage(3, nullptr);
}

TEST_F(ImagesModuleTest, PicturesOfTheImageLibrary) {
    const TdmImages& images = *dmImages();
    // GIF8 is the part that the two GIF signatures, GIF87a and GIF89a, have in common.
    EXPECT_TRUE(images.ProgressAnimation().startsWith("GIF8"));
    QBuffer animation;
    animation.open(QIODevice::ReadWrite);
    images.GetProgressAnimation(&animation);
    EXPECT_EQ(animation.data(), images.ProgressAnimation());

    QImage background;
    images.GetCalendarBackground(&background);
    EXPECT_FALSE(background.isNull());

    QBuffer first;
    QBuffer second;
    first.open(QIODevice::ReadWrite);
    second.open(QIODevice::ReadWrite);
    images.GetPicturePair(&first, &second);
    EXPECT_FALSE(QImage::fromData(first.data()).isNull());
    EXPECT_FALSE(QImage::fromData(second.data()).isNull());
    EXPECT_NE(first.data(), second.data());
    // Either half may be left out: a null first stream must not cause a failure.
    images.GetPicturePair(nullptr, &second);
}

// Whether a picture has something to see: a few opaque pixels.
bool Drawn(const QImage& image) {
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
    // The limit is a fixed count, not a share: 8 of 256 pixels in a 16x16 picture, 8 of 1024 in a
    // 32x32 one.
    return opaque >= 8;
}

TEST_F(ImagesModuleTest, TheSmallListHasAPictureOfItsOwnAtEveryIndexTheProgramAsksFor) {
    // The indexes the trees, grids and commands name, each a different thing.
    struct Row {
        int index;
        const char* what;
    } const rows[] = {
        {0, "new entry"},
        {1, "delete"},
        {2, "drafts collection"},
        {3, "photo album"},
        {4, "folder"},
        {6, "new event"},
        {7, "print"},
        {10, "show pane"},
        {11, "hide pane"},
        {13, "any service"},
        {14, "publish"},
        {16, "add picture"},
        {18, "delete picture"},
        {20, "the store"},
        {21, "options"},
        {22, "message"},
        {23, "categories"},
        {25, "collection"},
        {26, "photo"},
        {27, "save"},
        {29, "tips"},
        {30, "entries"},
        {31, "posts"},
        {32, "tag"},
        {33, "status"},
        {35, "calendar"},
        {36, "new note"},
        {38, "album kind 0"},
        {39, "post comments"},
        {43, "important"},
        {46, "note"},
        {47, "archive"},
        {48, "default categories"},
        {50, "note status"},
        {52, "all messages"},
        {53, "running"},
        {54, "connections"},
        {55, "followers"},
        {57, "reply"},
        {58, "message list"},
        {59, "user"},
        {60, "ribbon down"},
        {61, "ribbon up"},
        {62, "help"},
        {65, "locked"},
        {66, "latest"},
        {75, "more colours"},
        {76, "account"},
        {78, "task list"},
        {79, "success"},
        {80, "failed"},
        {81, "skipped"},
        {82, "spam"},
        {83, "template"},
        {85, "ftp account"},
        {86, "photo service"},
        {87, "draft"},
        {88, "pending"},
        {89, "web search"},
        {90, "encyclopedia"},
        {91, "pages"},
        {92, "ftp folder"},
        {93, "online album"},
        {97, "comments"},
        {98, "scheduled"},
        {99, "aborted"},
        {101, "close"},
        {102, "web diaries"},
        {105, "comment wizard"},
        {111, "copy"},
        {112, "search"},
        {117, "article"},
        {120, "note tag"},
        {123, "to synchronise"},
        {131, "publishing"},
        {132, "tag kind 9"},
        {138, "photo host 4"},
        {139, "photo host 3"},
        {140, "photo host 1"},
        {141, "photo host 2"},
        {142, "warning"},
        {145, "aborting"},
        {149, "blog account"},
        {151, "blog"},
        {153, "shared"},
        {156, "photo group"},
        {157, "following"},
        {158, "main window"},
        {159, "pass on"},
        {161, "cut"},
        {162, "paste"},
        {163, "select all"},
        {167, "to-do"},
        {168, "calendar row"},
        {177, "edit"},
        {183, "date view"},
    };
    const TcxImageList& list = dmImages()->cximgl16x16;
    // Maps the raw pixels to the first row that showed them, so a duplicate is reported with both
    // names.
    QHash<QByteArray, const char*> seen;
    for (const Row& row : rows) {
        const QImage image = list.Image(row.index);
        // Stops here on a missing picture, because a null image has no pixels to read below.
        ASSERT_EQ(image.size(), QSize(16, 16)) << row.what;
        EXPECT_TRUE(Drawn(image)) << row.what;
        // This constructor copies the bytes, so the key stays valid after the image is gone.
        const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()),
                                int(image.sizeInBytes()));
        EXPECT_FALSE(seen.contains(pixels)) << row.what << " looks like " << seen.value(pixels);
        seen.insert(pixels, row.what);
    }
    // Two names for one thing share the picture.
    EXPECT_EQ(list.Image(152), list.Image(131));
    // Indexes 152 and 143 are left out of the table above, where sharing a picture would count as
    // a failure.
    EXPECT_EQ(list.Image(143), list.Image(91));
    // The job grid reads the status pictures from the library by number.
    QBuffer success;
    success.open(QIODevice::ReadWrite);
    IPtr<IHarrowinIntf> library;
    GetImageRes(library);
    ASSERT_TRUE(library && library->GetResourceStream(kHarrowinJobSuccessIcon, &success));
    // QImage treats images of different formats as unequal, so the decoded picture is first
    // converted to the format of the list's own.
    EXPECT_EQ(QImage::fromData(success.data()).convertToFormat(list.Image(79).format()),
              list.Image(79));
}

TEST_F(ImagesModuleTest, TheLargeListHasAPictureOfItsOwnAtEveryIndexTheProgramAsksFor) {
    // Wizard headers, alerts and the large ribbon commands.
    struct Row {
        int index;
        const char* what;
    } const rows[] = {
        {0, "new entry"},
        {1, "new event"},
        {2, "new note"},
        {3, "new photo"},
        {4, "publish"},
        {5, "web diary account"},
        {6, "publish message"},
        {7, "micro-blog accounts"},
        {8, "options"},
        {9, "micro-blog module"},
        {10, "album module"},
        {11, "organizer module"},
        {12, "online storage"},
        {15, "version check"},
        {17, "share photos"},
        {39, "insert note"},
        {56, "blog groups"},
        {58, "print"},
        {79, "alert"},
        {80, "blog account"},
        {81, "failed post"},
        {83, "web diary archive"},
        {84, "friends"},
        {89, "insert video"},
        {100, "page properties"},
        {101, "upgrade journal"},
        {103, "backup photos"},
    };
    const TcxImageList& list = dmImages()->cximgl32x32;
    // 103 is the highest index in the table, so the list needs at least 104 pictures. Raise this
    // number together with the table.
    ASSERT_GT(list.Count(), 103);
    // An index no window names keeps its place with a plain mark.
    const QImage plain = list.Image(13);
    ASSERT_TRUE(Drawn(plain));
    QHash<QByteArray, const char*> seen;
    // With the plain mark entered first, a named index that still shows it fails the duplicate
    // check below.
    seen.insert(
        QByteArray(reinterpret_cast<const char*>(plain.constBits()), int(plain.sizeInBytes())),
        "the plain mark");
    for (const Row& row : rows) {
        const QImage image = list.Image(row.index);
        ASSERT_EQ(image.size(), QSize(32, 32)) << row.what;
        EXPECT_TRUE(Drawn(image)) << row.what;
        const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()),
                                int(image.sizeInBytes()));
        EXPECT_FALSE(seen.contains(pixels)) << row.what << " looks like " << seen.value(pixels);
        seen.insert(pixels, row.what);
    }
    // Pictures added later (the bars' group icons) come after the library's.
    const int count = list.Count();
    QBuffer stream;
    stream.setData(Png({32, 32}, Qt::red));
    stream.open(QIODevice::ReadOnly);
    // Appending answers with the old count, which is the first index after the existing pictures.
    EXPECT_EQ(dmImages()->AddPngStreamTo32(&stream, -1), count);
}

// The lists and the splash take the library's pictures as images; they hold
// the same pixels, at the same indexes, as the library's PNG of each.
TEST_F(ImagesModuleTest, ListsHoldThePixelsOfTheLibrarysPngs) {
    IPtr<IHarrowinIntf> library;
    GetImageRes(library);
    ASSERT_TRUE(library);
    // Puts the small and the large list behind one shape: the list under test, the library's count
    // for it and a function that writes the PNG of one index.
    struct Row {
        const char* name;
        TcxImageList& list;
        int count;
        std::function<bool(int, QIODevice*)> png;
    } rows[] = {
        {"small", dmImages()->cximgl16x16, library->GetSmallImageCount(),
         [&](int i, QIODevice* s) { return library->GetSmallImage(i, s); }},
        {"large", dmImages()->cximgl32x32, library->GetLargeImageCount(),
         [&](int i, QIODevice* s) { return library->GetLargeImage(i, s); }},
    };
    for (const Row& row : rows) {
        ASSERT_GT(row.count, 0) << row.name;
        // The list may hold more than the library supplies, so only the library's own indexes are
        // compared.
        ASSERT_GE(row.list.Count(), row.count) << row.name;
        for (int index = 0; index < row.count; ++index) {
            // A new buffer for each picture; with a shared one the next PNG would follow the
            // previous one and the decoder would read the first again.
            QBuffer stream;
            stream.open(QIODevice::ReadWrite);
            ASSERT_TRUE(row.png(index, &stream)) << row.name << " " << index;
            EXPECT_EQ(row.list.Image(index), QImage::fromData(stream.data()))
                << row.name << " " << index;
        }
    }
    // The splash takes its picture the same way.
    QBuffer splash;
    splash.open(QIODevice::ReadWrite);
    library->GetSplashImage(&splash);
    QImage picture;
    // The library offers the splash both as encoded bytes and as a ready image, and the two must
    // agree pixel for pixel.
    ASSERT_TRUE(library->GetSplashPicture(picture));
    EXPECT_EQ(picture, QImage::fromData(splash.data()));
}

TEST_F(ImagesModuleTest, ServicePicturesAreAddedOnceAndRegisteredWithTheApplicationModule) {
    // The images module enters service pictures in this one, so it has to be in its slot before
    // the first request.
    SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
    TdmImages& images = *dmImages();
    const int base = images.cximgl16x16.Count();
    const int known = images.MicroBlogProviderImage(10);
    // The first request for a service appends its picture, here at the old count; asking again
    // must return the same index and add nothing.
    EXPECT_EQ(known, base);
    EXPECT_TRUE(Drawn(images.cximgl16x16.Image(known)));
    EXPECT_EQ(images.MicroBlogProviderImage(10), known);
    const int other = images.MicroBlogProviderImage(3);
    EXPECT_EQ(other, base + 1);
    EXPECT_NE(images.cximgl16x16.Image(other), images.cximgl16x16.Image(known));
    // One service, two addresses: two ids, two entries of one look.
    EXPECT_EQ(images.cximgl16x16.Image(images.MicroBlogProviderImage(9)),
              images.cximgl16x16.Image(images.MicroBlogProviderImage(8)));
    // Counted after the known services were added, so the check below sees only what the two
    // unknown ids do: they get the generic icon and the list does not grow.
    const int before = images.cximgl16x16.Count();
    EXPECT_EQ(images.MicroBlogProviderImage(14), kHarrowinGenericServiceIcon);  // no service
    EXPECT_EQ(images.MicroBlogProviderImage(999), kHarrowinGenericServiceIcon);
    EXPECT_EQ(images.cximgl16x16.Count(), before);

    QMap<int, int> registered;
    for (const TJovImageComboItem& item :
         dmApplicationMain()->RepositoryItems(QStringLiteral("cxedrMicroblogProviderImageCombo"))) {
        // Id 10 was requested more than once, but may have only one entry.
        EXPECT_FALSE(registered.contains(item.Value.toInt())) << item.Value.toInt();
        registered.insert(item.Value.toInt(), item.ImageIndex);
    }
    EXPECT_EQ(registered.value(10), known);
    EXPECT_EQ(registered.value(3), other);
    // An unknown id is registered as well, pointing at the generic icon.
    EXPECT_EQ(registered.value(999), kHarrowinGenericServiceIcon);

    // A picture the application module already has for an id wins.
    dmApplicationMain()->AddMicroBlogProviderImage(5, 29);
    EXPECT_EQ(images.MicroBlogProviderImage(5), 29);
    // The fixture only empties the images slot, so this one is emptied here to keep the module
    // from reaching later tests.
    SetdmApplicationMain(nullptr);
}

TEST_F(ImagesModuleTest, RibbonItemsTakeTheSmallAndForLargeButtonsTheLargePicture) {
    TdmImages& images = *dmImages();
    images.cximgl16x16.Add(QImage::fromData(Png({16, 16}, Qt::red)));
    images.cximgl32x32.Add(QImage::fromData(Png({32, 32}, Qt::blue)));

    QToolButton small;
    SetBarItemImages(&small, 0, 0);
    // A button in the default style gets the small picture alone.
    EXPECT_EQ(small.icon().availableSizes(), QList<QSize>{QSize(16, 16)});

    QToolButton large;
    // Set before the pictures are assigned: a button with its text under the icon gets both sizes
    // and a 32x32 icon size.
    large.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SetBarItemImages(&large, 0, 0);
    EXPECT_EQ(large.icon().availableSizes().size(), 2);
    EXPECT_EQ(large.iconSize(), QSize(32, 32));

    QAction sub;
    SetSubItemImages(&sub, 0, 0);
    // A menu action has no button style to go by and receives both sizes.
    EXPECT_EQ(sub.icon().availableSizes().size(), 2);
    SetBarItemImages(nullptr, 0, 0);
}

TEST(CommonModule, UniqueNamesSkipTheTakenNumbers) {
    // Builds an in-memory data set with a single NAME column and one posted row for each text.
    auto names = [](std::initializer_list<const char*> rows) {
        auto ds = std::make_unique<TClientDataSet>(QStringLiteral("cds"));
        ds->AddField(QStringLiteral("NAME"), TFieldType::String, 50);
        ds->CreateDataSet();
        for (const char* row : rows) {
            ds->Append();
            ds->SetFieldValue(QStringLiteral("NAME"), QString::fromUtf8(row));
            ds->Post();
        }
        return ds;
    };
    // withSecond tells a missing second set, passed as null, from one that is present but has no
    // rows.
    struct Case {
        const char* name;
        std::initializer_list<const char*> first;
        std::initializer_list<const char*> second;
        bool withSecond;
        const char* expected;
    } cases[] = {
        {"gap", {"Album 1", "Album 3"}, {}, false, "Album 2"},
        {"empty", {}, {}, false, "Album 1"},
        {"bare base does not count", {"Album", "Album 1"}, {}, false, "Album 2"},
        {"near names do not count", {"Album 1x", "album 1", " Album 1"}, {}, false, "Album 1"},
        {"second set counts", {"Album 1"}, {"Album 2"}, true, "Album 3"},
        {"empty second set", {"Album 1"}, {}, true, "Album 2"},
    };
    TdmCommon common;
    for (const Case& c : cases) {
        auto first = names(c.first);
        auto second = names(c.second);
        // The lowest free number wins. With Album 1 and Album 3 taken the answer is Album 2, and
        // when the second set holds Album 2 as well as the first Album 1, it is Album 3. Only an
        // exact, case-sensitive match takes a number.
        EXPECT_EQ(common.MakeUniqueName(*first, c.withSecond ? second.get() : nullptr,
                                        QStringLiteral("Album"), QStringLiteral("NAME")),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
    auto rows = names({"Album 1"});
    // The rows have no TITLE column, and an unknown field name must raise an exception instead of
    // returning a name that was never checked.
    EXPECT_THROW((void)common.MakeUniqueName(*rows, nullptr, QStringLiteral("Album"),
                                             QStringLiteral("TITLE")),
                 Exception);
}

TEST(CommonModule, TreeHitTestAnswersOnNodesOnly) {
    EnsureWidgetTestApp();
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Family")));
    model.appendRow(new QStandardItem(QStringLiteral("Work")));
    QTreeView tree;
    tree.setModel(&model);
    tree.resize(200, 300);
    // The tree is sized and shown first, so that the row rectangle read next comes from a real
    // layout.
    tree.show();
    const QRect node = tree.visualRect(model.index(1, 0));
    TdmCommon common;
    EXPECT_TRUE(common.IsOverTreeNode(&tree, node.center().x(), node.center().y()));
    // The same column but 100 pixels below the last row, where the tree has no node.
    EXPECT_FALSE(common.IsOverTreeNode(&tree, node.center().x(), node.bottom() + 100));
    EXPECT_FALSE(common.IsOverTreeNode(nullptr, 1, 1));
}

TEST(FileTypeModule, LoadsTheExtensionsOfTheOpenStore) {
    TDatabaseTestStore::LoadLibraries();
    QTemporaryDir dir;
    const QString path = TDatabaseTestStore::CopyTo(dir.path());
    // Written and closed before the module logs in, so the new row is already in the store when
    // the set is loaded. Only the extension is given; the id comes from the store.
    ExecuteOnOwnAttachment(
        path, QStringLiteral("insert into JEB_VKD_FILE_TYPE (CVKDFT_FILE_EXT) values ('webp')"));
    TdmTavrickDB database;
    ASSERT_EQ(database.Login(path, QString::fromLatin1(TDatabaseTestStore::kPassword), false), 0);
    TdmFileType fileTypes(&database);
    // Fills the set with a row the store does not have. If Initialize kept or merged existing
    // rows, old would still be found below.
    fileTypes.cdsFileType.CreateDataSet();
    fileTypes.cdsFileType.Append();
    fileTypes.cdsFileType.SetFieldValue(QStringLiteral("CVKDFT_FILE_EXT"), QStringLiteral("old"));
    fileTypes.cdsFileType.Post();

    fileTypes.Initialize();
    TClientDataSet& set = fileTypes.cdsFileType;
    ASSERT_TRUE(set.Active());
    QStringList extensions;
    for (int row = 0; row < set.RecordCount(); ++row) {
        extensions
            << set.ValueAt(row, set.FieldIndex(QStringLiteral("CVKDFT_FILE_EXT"))).toString();
        // Holds for the inserted row too, which shows that the store gave it an id.
        EXPECT_GT(set.ValueAt(row, set.FieldIndex(QStringLiteral("CVKDFT_ID"))).toInt(), 0);
    }
    // jpg is already in the template store and webp came from the insert above, so the set
    // reflects the opened copy and not a fixed list.
    EXPECT_TRUE(extensions.contains(QStringLiteral("jpg")));
    EXPECT_TRUE(extensions.contains(QStringLiteral("webp")));
    EXPECT_FALSE(extensions.contains(QStringLiteral("old")));  // the set was reloaded
    database.CloseDatabase();
}

}  // namespace

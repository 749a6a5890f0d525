#include "DataSet.h"
#include "DatabaseTestStore.h"
#include "Exception.h"
#include "KibDataFileType.h"
#include "KibDataImages.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

namespace {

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
        SetdmImages(std::make_unique<TdmImages>());
    }
    void TearDown() override { SetdmImages(nullptr); }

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

    const int first = Add16(Png({16, 16}, Qt::red), -1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Add16(Png({32, 32}, Qt::blue), -1), 1);  // scaled to the list's size
    EXPECT_EQ(list.Image(1).size(), QSize(16, 16));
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
        {"index past the end", Png({16, 16}, Qt::red), 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Add16(c.bytes, c.index), -1) << c.name;
        EXPECT_EQ(list.Count(), 2) << c.name;
    }
    EXPECT_EQ(dmImages()->AddPngStreamTo16(nullptr, -1), -1);
    EXPECT_EQ(dmImages()->AddPngStreamTo50(nullptr, -1), -1);
    EXPECT_EQ(changes, 3);
    list.OnChange = nullptr;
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
        (images.*c.get)(99, &out);
        EXPECT_EQ(out.size(), c.size) << c.name;
        EXPECT_EQ(out.pixelColor(1, 1).alpha(), 0) << c.name;
        (images.*c.get)(0, nullptr);  // no target: nothing happens
    }

    // White is the alpha bitmap's transparent colour.
    images.cximgl16x16.Replace(0, QImage::fromData(Png({16, 16}, Qt::white)));
    images.GetAlphaBitmap16(0, &bitmap);
    EXPECT_EQ(bitmap.pixelColor(4, 4).alpha(), 0);

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    images.GetBitmap50Stream(0, &stream);
    EXPECT_EQ(stream.pos(), 0);
    EXPECT_TRUE(stream.data().startsWith("BM"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("50.png"));
    images.SavePng50ToFile(0, file);
    EXPECT_EQ(QImage(file).size(), QSize(50, 50));
    EXPECT_THROW(images.SavePng50ToFile(0, dir.filePath(QStringLiteral("no/such/dir/x.png"))),
                 Exception);
}

TEST_F(ImagesModuleTest, ApplicationKeyPicturesAndPictureControls) {
    TdmImages& images = *dmImages();
    ASSERT_EQ(images.cximglAppKey.Count(), 4);
    QLabel label;
    for (int index = 0; index < 4; ++index) {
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
    images.AssignPng16ToImage(3, nullptr);
}

TEST_F(ImagesModuleTest, PicturesOfTheImageLibrary) {
    const TdmImages& images = *dmImages();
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
    images.GetPicturePair(nullptr, &second);
}

TEST_F(ImagesModuleTest, RibbonItemsTakeTheSmallAndForLargeButtonsTheLargePicture) {
    TdmImages& images = *dmImages();
    images.cximgl16x16.Add(QImage::fromData(Png({16, 16}, Qt::red)));
    images.cximgl32x32.Add(QImage::fromData(Png({32, 32}, Qt::blue)));

    QToolButton small;
    SetBarItemImages(&small, 0, 0);
    EXPECT_EQ(small.icon().availableSizes(), QList<QSize>{QSize(16, 16)});

    QToolButton large;
    large.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SetBarItemImages(&large, 0, 0);
    EXPECT_EQ(large.icon().availableSizes().size(), 2);
    EXPECT_EQ(large.iconSize(), QSize(32, 32));

    QAction sub;
    SetSubItemImages(&sub, 0, 0);
    EXPECT_EQ(sub.icon().availableSizes().size(), 2);
    SetBarItemImages(nullptr, 0, 0);
}

TEST(CommonModule, UniqueNamesSkipTheTakenNumbers) {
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
        EXPECT_EQ(common.MakeUniqueName(*first, c.withSecond ? second.get() : nullptr,
                                        QStringLiteral("Album"), QStringLiteral("NAME")),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
    auto rows = names({"Album 1"});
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
    tree.show();
    const QRect node = tree.visualRect(model.index(1, 0));
    TdmCommon common;
    EXPECT_TRUE(common.IsOverTreeNode(&tree, node.center().x(), node.center().y()));
    EXPECT_FALSE(common.IsOverTreeNode(&tree, node.center().x(), node.bottom() + 100));
    EXPECT_FALSE(common.IsOverTreeNode(nullptr, 1, 1));
}

TEST(FileTypeModule, LoadsTheExtensionsOfTheOpenStore) {
    TDatabaseTestStore::LoadLibraries();
    QTemporaryDir dir;
    const QString path = TDatabaseTestStore::CopyTo(dir.path());
    ExecuteOnOwnAttachment(
        path, QStringLiteral("insert into JEB_VKD_FILE_TYPE (CVKDFT_FILE_EXT) values ('webp')"));
    TdmTavrickDB database;
    ASSERT_EQ(database.Login(path, QString::fromLatin1(TDatabaseTestStore::kPassword), false), 0);
    TdmFileType fileTypes(&database);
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
        EXPECT_GT(set.ValueAt(row, set.FieldIndex(QStringLiteral("CVKDFT_ID"))).toInt(), 0);
    }
    EXPECT_TRUE(extensions.contains(QStringLiteral("jpg")));
    EXPECT_TRUE(extensions.contains(QStringLiteral("webp")));
    EXPECT_FALSE(extensions.contains(QStringLiteral("old")));  // the set was reloaded
    database.CloseDatabase();
}

}  // namespace

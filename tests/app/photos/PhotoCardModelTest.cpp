// The photo grids' card model against what the grids showed before it: one
// card a row with the description (else the name), the photo's id, and the
// thumbnail as the picture classes decode it; pictures decoded on demand
// stay right past the bound of decoded ones.

#include "DataSet.h"
#include "KibLibGraphics.h"
#include "KibPhotoCardModel.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QIcon>
#include <QImage>

namespace {

// Returns a picture of one solid colour as the bytes a thumbnail field would hold. A single colour
// lets a test compare one pixel, even after lossy JPEG. The default size is small enough for
// Picture to get it back unscaled.
QByteArray Encoded(QColor colour, const char* format, QSize size = {40, 30}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // QBuffer writes straight into bytes, so the array must outlive it and is complete as soon as
    // save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An EXPECT, since ASSERT cannot be used in a function that returns a value; a failed save is
    // reported and the caller still gets whatever was written.
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// One photo as it goes into the data set. With an empty Description the card shows Name, and an
// empty Thumbnail stands for a photo without a picture.
struct TRow {
    int Id;
    QString Description;
    QString Name;
    QByteArray Thumbnail;
    QString Extension;
};

// Builds the table in a new data set, then posts one record for each row. The fields have to be
// added before CreateDataSet, and the list order becomes the row order that the tests index by.
void Fill(TClientDataSet& photos, const QList<TRow>& rows) {
    photos.AddField(QStringLiteral("CVKDP_ID"), TFieldType::Integer);
    photos.AddField(QStringLiteral("CVKDP_DESCRIPTION"), TFieldType::String);
    photos.AddField(QStringLiteral("CVKDP_NAME"), TFieldType::String);
    photos.AddField(QStringLiteral("CVKDP_THUMBNAIL"), TFieldType::Blob);
    photos.AddField(QStringLiteral("ThumbnailExt"), TFieldType::String);
    photos.CreateDataSet();
    for (const TRow& row : rows) {
        photos.Append();
        photos.SetFieldValue(QStringLiteral("CVKDP_ID"), row.Id);
        photos.SetFieldValue(QStringLiteral("CVKDP_DESCRIPTION"), row.Description);
        photos.SetFieldValue(QStringLiteral("CVKDP_NAME"), row.Name);
        photos.SetFieldValue(QStringLiteral("CVKDP_THUMBNAIL"), row.Thumbnail);
        photos.SetFieldValue(QStringLiteral("ThumbnailExt"), row.Extension);
        photos.Post();
    }
}

// Copies the cards out of the data set. The field names go in the same order as in the source list
// in Show, so both ways of filling the model read the same columns.
QList<TKibPhotoCard> Cards(TClientDataSet& photos) {
    return TKibPhotoCardModel::CardsOf(photos, QStringLiteral("CVKDP_ID"),
                                       QStringLiteral("CVKDP_DESCRIPTION"),
                                       QStringLiteral("CVKDP_NAME"),
                                       QStringLiteral("CVKDP_THUMBNAIL"),
                                       QStringLiteral("ThumbnailExt"));
}

// The picture as a view would get it, or a null image when the model offers no icon. QIcon does
// not scale a pixmap up, so a 40 x 30 thumbnail asked for at 100 x 100 comes back as 40 x 30.
QImage Picture(const TKibPhotoCardModel& model, int row) {
    const QVariant icon = model.data(model.index(row), Qt::DecorationRole);
    if (!icon.isValid())
        return {};
    // Both sides of a comparison are brought to RGB32, so that a different alpha or pixel format
    // cannot make equal colours differ.
    return icon.value<QIcon>().pixmap(QSize(100, 100)).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// The expected picture, taken directly from the decoder. The test therefore asks whether the model
// agrees with DecodeThumbnail, including on bytes that give no image.
QImage Decoded(const TRow& row) {
    const QImage image = TKibLibGraphics::DecodeThumbnail(row.Thumbnail, row.Extension);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Over the data set itself, or over cards copied from it: the same grid.
class PhotoCardModel : public ::testing::TestWithParam<bool> {
protected:
    // Fills the model in the way the test parameter names: true reads over the data set, false
    // takes copied cards. With a source the model goes on following photos, so the tests declare
    // the data set before the model and it is destroyed after it.
    static void Show(TKibPhotoCardModel& model, TClientDataSet& photos) {
        if (GetParam())
            model.SetSource(photos, {QStringLiteral("CVKDP_ID"), QStringLiteral("CVKDP_DESCRIPTION"),
                                     QStringLiteral("CVKDP_NAME"), QStringLiteral("CVKDP_THUMBNAIL"),
                                     QStringLiteral("ThumbnailExt")});
        else
            model.SetCards(Cards(photos));
    }
};

TEST_P(PhotoCardModel, RowsTextsIdsAndPicturesAreTheDecodedThumbnails) {
    // The ids have gaps, so a row number cannot pass for an id. The second row has no description
    // and is taller than wide, which shows a swapped or stretched size.
    const QList<TRow> rows = {
        {7, QStringLiteral("Harbour"), QStringLiteral("harbour.jpg"),
         Encoded(Qt::darkBlue, "JPEG"), QStringLiteral("jpg")},
        {9, QString(), QStringLiteral("sail.png"), Encoded(Qt::red, "PNG", {20, 50}),
         QStringLiteral("png")},
        // A PNG stored under a JPEG extension still shows.
        {11, QStringLiteral("Mislabelled"), QString(), Encoded(Qt::green, "PNG"),
         QStringLiteral("jpg")},
        {12, QStringLiteral("Broken"), QString(), QByteArray("not a picture"),
         QStringLiteral("jpg")},
        {13, QStringLiteral("No thumbnail"), QString(), QByteArray(), QString()}};
    TClientDataSet photos;
    Fill(photos, rows);
    TKibPhotoCardModel model;
    Show(model, photos);
    ASSERT_EQ(model.rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        const TRow& expected = rows[row];
        EXPECT_EQ(model.data(model.index(row), Qt::DisplayRole).toString(),
                  expected.Description.isEmpty() ? expected.Name : expected.Description);
        EXPECT_EQ(model.data(model.index(row), TKibPhotoCardModel::IdRole).toInt(), expected.Id);
        EXPECT_EQ(model.Id(row), expected.Id);
        EXPECT_EQ(model.RowOf(expected.Id), row);
        const QImage want = Decoded(expected);
        const QImage got = Picture(model, row);
        // Whether there is a picture at all is compared first; size and centre pixel are read only
        // where the decoder gave an image.
        EXPECT_EQ(got.isNull(), want.isNull()) << row;
        if (!want.isNull()) {
            EXPECT_EQ(got.size(), want.size()) << row;
            EXPECT_EQ(got.pixel(got.width() / 2, got.height() / 2),
                      want.pixel(want.width() / 2, want.height() / 2))
                << row;
        }
    }
}

TEST_P(PhotoCardModel, PicturesPastTheBoundAreDecodedAgainAndARenameShows) {
    // The colour changes with each row, from (0, 10, 200) for row 0 to (200, 10, 50) for row 5, so
    // a picture kept for another row would be noticed.
    QList<TRow> rows;
    for (int i = 0; i < 6; ++i)
        rows.append({i + 1, QStringLiteral("Photo %1").arg(i), QString(),
                     Encoded(QColor(40 * i, 10, 200 - 30 * i), "PNG"), QStringLiteral("png")});
    TClientDataSet photos;
    Fill(photos, rows);
    // The second argument bounds the decoded pictures to two. The loop below asks for rows 0, 3, 4
    // and 5 twice, so some pictures must be decoded anew after they were dropped.
    TKibPhotoCardModel model(nullptr, 2);
    Show(model, photos);
    // Forwards, backwards and forwards again over a cache of two.
    for (const int row : {0, 1, 2, 3, 4, 5, 4, 3, 0, 5})
        EXPECT_EQ(Picture(model, row).pixel(5, 5), Decoded(rows[row]).pixel(5, 5)) << row;

    // Starts at -1 so that a missing signal is told apart from a signal for row 0.
    int changed = -1;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                     [&](const QModelIndex& from, const QModelIndex&) { changed = from.row(); });
    model.SetText(3, QStringLiteral("Renamed"));
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(model.data(model.index(3), Qt::DisplayRole).toString(), "Renamed");

    // New cards drop the pictures of the old ones.
    model.SetCards({{42, QStringLiteral("Only"), Encoded(Qt::yellow, "PNG"), QStringLiteral("png")}});
    ASSERT_EQ(model.rowCount(), 1);
    // Row 0 was one of the last two pictures shown before, so one left over from the old cards
    // could appear here as blue instead of yellow.
    EXPECT_EQ(Picture(model, 0).pixel(5, 5), QColor(Qt::yellow).rgb());
    // A row past the end gives an invalid value, not an empty text.
    EXPECT_FALSE(model.data(model.index(1), Qt::DisplayRole).isValid());
}

// Bool() runs each TEST_P twice, with false for copied cards and true for the data set as source.
INSTANTIATE_TEST_SUITE_P(SourceOrCards, PhotoCardModel, ::testing::Bool());

// Over the data set the grid follows it: a photo renamed there shows its new
// name, a deleted one goes, a new load shows the new rows.
TEST(PhotoCardModelSource, ARenameADeleteAndANewLoadShowAtOnce) {
    QList<TRow> rows;
    for (int i = 0; i < 3; ++i)
        rows.append({i + 1, QStringLiteral("Photo %1").arg(i), QString(),
                     Encoded(QColor(60 * i, 90, 90), "PNG"), QStringLiteral("png")});
    TClientDataSet photos;
    Fill(photos, rows);
    TKibPhotoCardModel model;
    model.SetSource(photos, {QStringLiteral("CVKDP_ID"), QStringLiteral("CVKDP_DESCRIPTION"),
                             QStringLiteral("CVKDP_NAME"), QStringLiteral("CVKDP_THUMBNAIL"),
                             QStringLiteral("ThumbnailExt")});
    int changed = -1;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                     [&](const QModelIndex& from, const QModelIndex&) { changed = from.row(); });
    // Edit works on the current record, so the cursor is first moved to id 2, which is row 1.
    ASSERT_TRUE(photos.Locate(QStringLiteral("CVKDP_ID"), 2));
    photos.Edit();
    photos.SetFieldValue(QStringLiteral("CVKDP_DESCRIPTION"), QStringLiteral("Lighthouse"));
    photos.Post();
    // Read directly after Post, without running an event loop: the model has to follow the data
    // set at once.
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), "Lighthouse");
    EXPECT_EQ(changed, 1) << "the view is told which card changed";

    ASSERT_TRUE(photos.Locate(QStringLiteral("CVKDP_ID"), 1));
    photos.Delete();
    ASSERT_EQ(model.rowCount(), 2);
    // With id 1 gone, id 2 moves up from row 1 to row 0 and must bring its new text along.
    EXPECT_EQ(model.Id(0), 2);
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), "Lighthouse");

    // This record gets neither description nor thumbnail, so its card falls back to the name. The
    // ids are now 2, 3 and 9, which puts 9 in row 2.
    photos.Append();
    photos.SetFieldValue(QStringLiteral("CVKDP_ID"), 9);
    photos.SetFieldValue(QStringLiteral("CVKDP_NAME"), QStringLiteral("new.jpg"));
    photos.Post();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.RowOf(9), 2);
    EXPECT_EQ(model.data(model.index(2), Qt::DisplayRole).toString(), "new.jpg");
}

}  // namespace

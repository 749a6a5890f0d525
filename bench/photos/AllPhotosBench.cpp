// "All Photos" in the photo grid: N photo rows of a data set (as the store's
// fetch leaves them, 100-pixel JPEG thumbnails) shown in the photo card
// table and painted once. Ours is the grid's card model; its floor is a
// bare model that reads the data set and decodes only the thumbnails the
// view paints, with no copy and no cache. The eager figure is the grid as it
// was (every thumbnail decoded into a QStandardItemModel before showing),
// for comparison only. The fetch from the store is the same on every side
// and is left out, so the ratios are of the grid's own work.
#include "BenchFloor.h"
#include "DataSet.h"
#include "KibLibGraphics.h"
#include "KibPhotoCardModel.h"
#include "KibPhotoCards.h"

#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QBuffer>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Sixteen different gradients, each encoded as a 100 x 75 JPEG. The colour sums stay within 0 to
// 255 for these sixteen: the last one, i = 15, gives red 170, blue 80 and green 225, so a larger
// count has to be checked against them.
QList<QByteArray> Thumbnails() {
    QList<QByteArray> thumbnails;
    for (int i = 0; i < 16; ++i) {
        QImage image(100, 75, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 100, 75);
        sky.setColorAt(0, QColor(20 + 10 * i, 60, 200 - 8 * i));
        sky.setColorAt(1, QColor(240, 150 + 5 * i, 80));
        painter.fillRect(image.rect(), sky);
        // Painting ends here, before the image is read by save; otherwise the painter would stay
        // active on it until the end of the loop body.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        thumbnails.append(bytes);
    }
    return thumbnails;
}

// Builds the rows once per count and keeps them until the process ends. The library may call a
// benchmark function several times while it looks for an iteration count, and each later call gets
// the same set back at once. The reference stays good because the map owns the set and drops none.
TClientDataSet& Photos(int count) {
    static std::map<int, std::unique_ptr<TClientDataSet>> sets;
    // A new count inserts an empty pointer here, and the reference lets the code below fill that
    // same slot.
    std::unique_ptr<TClientDataSet>& photos = sets[count];
    if (photos)
        return *photos;
    photos = std::make_unique<TClientDataSet>();
    photos->AddField(QStringLiteral("CVKDP_ID"), TFieldType::Integer);
    photos->AddField(QStringLiteral("CVKDP_DESCRIPTION"), TFieldType::String);
    photos->AddField(QStringLiteral("CVKDP_NAME"), TFieldType::String);
    photos->AddField(QStringLiteral("CVKDP_THUMBNAIL"), TFieldType::Blob);
    photos->AddField(QStringLiteral("ThumbnailExt"), TFieldType::String);
    photos->CreateDataSet();
    const QList<QByteArray> thumbnails = Thumbnails();
    for (int i = 0; i < count; ++i) {
        photos->Append();
        photos->SetFieldValue(QStringLiteral("CVKDP_ID"), i + 1);
        // Rows 0, 3, 6 and so on get an empty description, so the fall-back to the name is used
        // too: row 3 shows "IMG_3.jpg", row 4 shows "Photo 4".
        photos->SetFieldValue(QStringLiteral("CVKDP_DESCRIPTION"),
                              i % 3 ? QStringLiteral("Photo %1").arg(i) : QString());
        photos->SetFieldValue(QStringLiteral("CVKDP_NAME"), QStringLiteral("IMG_%1.jpg").arg(i));
        // The 16 must match the number of pictures Thumbnails makes. Row 17 gets picture 1.
        photos->SetFieldValue(QStringLiteral("CVKDP_THUMBNAIL"), thumbnails[i % 16]);
        photos->SetFieldValue(QStringLiteral("ThumbnailExt"), QStringLiteral("jpg"));
        photos->Post();
    }
    return *photos;
}

// The floor: rows read from the data set when painted, each shown
// thumbnail decoded when painted.
class TBareModel final : public QAbstractListModel {
public:
    // Looks the columns up once, so that data() reads by position and does not search by name for
    // each cell. Only a reference to the rows is kept, so the data set must outlive the model.
    explicit TBareModel(TClientDataSet& rows) : rows_(rows) {
        text_ = rows.FieldIndex(QStringLiteral("CVKDP_DESCRIPTION"));
        name_ = rows.FieldIndex(QStringLiteral("CVKDP_NAME"));
        thumb_ = rows.FieldIndex(QStringLiteral("CVKDP_THUMBNAIL"));
        ext_ = rows.FieldIndex(QStringLiteral("ThumbnailExt"));
    }
    int rowCount(const QModelIndex& parent) const override {
        // A flat list: only the invisible root has rows, so a valid parent reports none.
        return parent.isValid() ? 0 : rows_.RecordCount();
    }
    // Called by the view for the cells it lays out or paints, which is what keeps the decoding to
    // the visible rows. Nothing is remembered between calls, so a row painted twice is decoded
    // twice. Roles other than text and icon get an empty value and leave the view its defaults.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) {
            const QString text = rows_.ValueAt(index.row(), text_).toString();
            return text.isEmpty() ? rows_.ValueAt(index.row(), name_) : text;
        }
        if (role == Qt::DecorationRole)
            return QIcon(QPixmap::fromImage(TKibLibGraphics::DecodeThumbnail(
                rows_.ValueAt(index.row(), thumb_).toByteArray(),
                rows_.ValueAt(index.row(), ext_).toString())));
        return {};
    }

private:
    TClientDataSet& rows_;
    int text_, name_, thumb_, ext_;
};

// The size is set before the table is shown, so the number of visible rows is the same on every
// side. grab() renders the viewport at once, without waiting for the event loop, so the painting
// falls inside the timed iteration.
void Paint(QTableView& cards) {
    cards.resize(800, 600);
    cards.show();
    benchmark::DoNotOptimize(cards.viewport()->grab().width());
}

// The caller owns the returned view. The view does not take the model over, so the model must live
// longer than the view.
QTableView* Table(QAbstractItemModel* model) {
    auto* cards = new QTableView;
    cards->setModel(model);
    cards->horizontalHeader()->hide();
    cards->horizontalHeader()->setStretchLastSection(true);
    cards->verticalHeader()->hide();
    // With rows 110 pixels high, a table 600 pixels high shows about six of them, whatever the row
    // count.
    cards->verticalHeader()->setDefaultSectionSize(110);
    cards->setIconSize(QSize(100, 100));
    return cards;
}

void BM_AllPhotos(benchmark::State& state) {
    // Fetched before the loop, so building the rows is not timed.
    TClientDataSet& photos = Photos(int(state.range(0)));
    for (auto _ : state) {
        TKibPhotoCardModel* model = nullptr;
        std::unique_ptr<QTableView> cards(
            NewPhotoCardTable(nullptr, QStringLiteral("cards"),
                              QAbstractItemView::ExtendedSelection, model));
        model->SetSource(photos, {QStringLiteral("CVKDP_ID"), QStringLiteral("CVKDP_DESCRIPTION"),
                                  QStringLiteral("CVKDP_NAME"), QStringLiteral("CVKDP_THUMBNAIL"),
                                  QStringLiteral("ThumbnailExt")});
        Paint(*cards);
    }
    state.SetLabel("card model");
}

void BM_AllPhotosFloor(benchmark::State& state) {
    TClientDataSet& photos = Photos(int(state.range(0)));
    for (auto _ : state) {
        TBareModel model(photos);
        // Declared after the model, so it is destroyed first and never refers to a dead model.
        std::unique_ptr<QTableView> cards(Table(&model));
        Paint(*cards);
    }
    state.SetLabel("bare model decoding only the painted thumbnails");
}

// Every row is read and decoded before the view exists, so the cost grows with the row count:
// 100,000 decodes for 100,000 rows, where the bare model decodes about six.
void BM_AllPhotosEager(benchmark::State& state) {
    TClientDataSet& photos = Photos(int(state.range(0)));
    const int title = photos.FieldIndex(QStringLiteral("CVKDP_DESCRIPTION"));
    const int name = photos.FieldIndex(QStringLiteral("CVKDP_NAME"));
    const int thumb = photos.FieldIndex(QStringLiteral("CVKDP_THUMBNAIL"));
    const int ext = photos.FieldIndex(QStringLiteral("ThumbnailExt"));
    for (auto _ : state) {
        QStandardItemModel model;
        for (int row = 0; row < photos.RecordCount(); ++row) {
            QString text = photos.ValueAt(row, title).toString();
            if (text.isEmpty())
                text = photos.ValueAt(row, name).toString();
            auto* item = new QStandardItem(text);
            const QImage image = TKibLibGraphics::DecodeThumbnail(
                photos.ValueAt(row, thumb).toByteArray(), photos.ValueAt(row, ext).toString());
            // A thumbnail that does not decode leaves its item without an icon; the item is still
            // added, so the rows keep their numbers.
            if (!image.isNull())
                item->setIcon(QIcon(QPixmap::fromImage(image)));
            // The model takes ownership of the item.
            model.appendRow(item);
        }
        std::unique_ptr<QTableView> cards(Table(&model));
        Paint(*cards);
    }
    state.SetLabel("every thumbnail decoded first (the grid before)");
}

}  // namespace

// Each figure beside its floor, alternated.
BENCHMARK(BM_AllPhotos)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllPhotosFloor)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AllPhotosEager)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The platform has to be chosen before QApplication is constructed, and QApplication must exist
// before any pixmap or widget is made.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithFloors(argc, argv);
}

// Adding photos: N JPEGs of 3 megapixels (N = 500 unless the first argument
// says otherwise) added by the add-photo thread into a fresh store, pictures
// kept in it, against a floor that reads each file, decodes it to the same
// thumbnail and hashes it, in one loop. Both run once, in this order; the
// ratio and the resident memory before, after and at the peak are printed.
// Then the store's own share: the same pictures saved one after the other
// with a ready thumbnail and digest, which bounds what the thread can reach
// while it saves one photo at a time.
#include "BenchMemory.h"
#include "FbDatabase.h"
#include "KibAddPhotoThread.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "LannixTestStore.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// One encoded picture; each file carries its number after the end marker,
// which decoders skip, so every file has a digest of its own.
QStringList MakePictures(const QString& folder, int count) {
    QImage image(2048, 1536, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        file.write(QByteArray::number(i));
        paths << path;
    }
    return paths;
}

// What any adding must do: read, decode small, thumbnail, digest.
qint64 Floor(const QStringList& paths) {
    qint64 sizes = 0;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        QImageReader reader(&in);
        reader.setAutoTransform(true);
        const QSize stored = reader.size();
        reader.setScaledSize(stored.scaled(200, 200, Qt::KeepAspectRatio));
        const QImage thumb =
            reader.read().scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray encoded;
        QBuffer out(&encoded);
        out.open(QIODevice::WriteOnly);
        thumb.save(&out, "JPG");
        sizes += encoded.size() +
                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().size();
    }
    return sizes;
}

// Reads and saves each picture, nothing decoded or hashed; -1 on a failure.
qint64 StoreAlone(const QStringList& paths) {
    IPtr<ILannix> root;
    GetDBTask(root);
    TJovDBAuthenticateToken token = DatabaseToken();
    IPtr<IVeyDBTaskPhoto> photos;
    if (root && root->AttachToken(token) == 0)
        root->GetPhoto(photos.put());
    if (!photos)
        return -1;
    QByteArray thumbnail;
    QBuffer out(&thumbnail);
    out.open(QIODevice::WriteOnly);
    QImage(100, 75, QImage::Format_RGB32).save(&out, "JPG");
    QElapsedTimer clock;
    clock.start();
    int number = 0;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        TJovPhotoInfoRec photo;
        photo.Photo = file.readAll();
        photo.Thumbnail = thumbnail;
        photo.Name = QStringLiteral("alone");
        photo.Format = QStringLiteral("jpg");
        // Digests of their own: the thread's photos are in the store already.
        photo.Hash = QString::number(++number).rightJustified(40, u'0');
        TJovExecResultRec result;
        uint8_t flag = 0;
        photos->SavePhoto(1, photo, result, 0, flag);
        if (result.Result != 0)
            return -1;
    }
    return clock.elapsed();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    QTemporaryDir folder;
    TLannixTestStore::LoadSystemService();
    const QString store = TLannixTestStore::CopyTo(folder.path(), QStringLiteral("Journal.JOV"));
    (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
    (void)LoadServiceLibrary(QStringLiteral("Eskrow.dll"));
    auto database = std::make_unique<TdmTavrickDB>();
    if (database->Login(store, QString::fromLatin1(TLannixTestStore::kPassword), false) != 0) {
        std::fprintf(stderr, "the store did not open\n");
        return 1;
    }
    SetdmTavrickDB(std::move(database));
    const QStringList paths = MakePictures(folder.path(), count);
    if (paths.size() != count) {
        std::fprintf(stderr, "the pictures were not made\n");
        return 1;
    }

    const long long before = StatusKilobytes("VmRSS:");
    ResetPeak();
    QElapsedTimer clock;
    clock.start();
    TJovAddPhotoCountsRec counts;
    {
        TKibAddPhotoThread thread(DatabaseToken());
        std::atomic<bool> finished{false};
        thread.OnRunFinish = [&](bool, const TJovAddPhotoCountsRec& done) {
            counts = done;
            finished = true;
        };
        TJovSavePhotoRec request;
        request.StoreInDatabase = argc > 2 && qstrcmp(argv[2], "linked") == 0 ? 0 : 1;
        for (int i = 0; i < count; ++i)
            request.Photos.append({i + 1, paths[i]});
        thread.Start(request);
        (void)thread.WaitFor();
    }
    const double ours = double(clock.elapsed());
    const long long peak = StatusKilobytes("VmHWM:");
    const long long after = StatusKilobytes("VmRSS:");

    clock.restart();
    const bool floorDone = Floor(paths) > 0;
    const double floor = double(clock.elapsed());
    const double alone = double(StoreAlone(paths));
    SetdmTavrickDB(nullptr);

    // The picture pages are written one synchronous page at a time, so the
    // page size of the new store matters.
    int pageSize = 0;
    try {
        TFbConnection connection;
        connection.Open(store);
        TFbQuery q(connection);
        q.SetSQL(QStringLiteral("select MON$PAGE_SIZE from MON$DATABASE"));
        q.Open();
        pageSize = q.Field(0).toInt();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the page size was not read: %s\n", e.what());
    }

    std::printf("photos %d: added %d, failed %d, store page size %d\n", count, counts.Added,
                counts.Failed, pageSize);
    std::printf(
        "add-photo thread %.0f ms, floor (read, decode small, thumbnail, SHA-1) %.0f ms%s, "
        "ratio %.2f (goal <= 1.50)\n",
        ours, floor, floorDone ? "" : " (failed)", floor > 0 ? ours / floor : 0.0);
    std::printf("resident memory: before %lld kB, peak %lld kB, after %lld kB\n", before, peak,
                after);
    std::printf(
        "per photo: thread %.1f ms, floor %.1f ms, store alone (read and save, nothing decoded) "
        "%.1f ms%s\n",
        ours / count, floor / count, alone / count, alone < 0 ? " (failed)" : "");
    return counts.Added == count ? 0 : 1;
}

/*
 * Builds a signed-in photo store for tests out of a copied journal file. Open logs in, publishes
 * the two global data modules and then calls Seed, which writes a fixed set of rows through the
 * store's photo interface and adds web copies by SQL. The ids the saves give are collected in
 * photos_, so cases look a photo up by name instead of assuming its id. Close withdraws the
 * modules again.
 */
#include "PhotoStore.h"

#include "FbDatabase.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataStore.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "LannixPhotoIntf.h"
#include "LannixTestStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

QImage TPhotoStore::Image() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Red covers x 0 to 19 and blue stays on 20 to 39, so a turned or mirrored copy can be told
    // from the original by its colours.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

QByteArray TPhotoStore::Picture() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image().save(&buffer, "JPG", 95);
    return bytes;
}

QString TPhotoStore::UrlOf(const QString& name) {
    return QStringLiteral("http://127.0.0.1/photos/%1.jpg").arg(name);
}

// Returns the first match in saving order, or 0 when no photo has the name.
int32_t TPhotoStore::IdOf(const QString& name) const {
    for (const TPhotoStorePhoto& photo : photos_)
        if (photo.Name == name)
            return photo.Id;
    return 0;
}

bool TPhotoStore::Open() {
    TLannixTestStore::LoadSystemService();
    const QString path = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
    (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
    (void)LoadServiceLibrary(QStringLiteral("Eskrow.dll"));
    auto database = std::make_unique<TdmTavrickDB>();
    // Login reports success as 0. The module is published only afterwards, so on a failed login
    // the local pointer frees it and the global one stays as it was.
    if (database->Login(path, QString::fromLatin1(TLannixTestStore::kPassword), false) != 0)
        return false;
    SetdmTavrickDB(std::move(database));
    SetdmPhotoAlbum(std::make_unique<TdmPhotoAlbum>());
    return Seed(dir_.path());
}

bool TPhotoStore::Seed(const QString& folder) {
    IPtr<IVeyDBTaskPhoto> store;
    LannixRoot()->GetPhoto(store.put());
    if (!store)
        return false;
    const QString file = QDir(folder).filePath(QStringLiteral("onDisk.jpg"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(Picture()) < 0)
        return false;
    // Closing flushes the buffered bytes, so the file is complete before its path goes into a
    // photo record.
    out.close();
    struct TRow {
        const char* Name;
        int32_t Album;
        uint8_t ImageType;
        QStringList Tags;
    };
    const TRow rows[] = {
        {"Beach", 501, 0, {QStringLiteral("Holiday"), QStringLiteral("Shortcuts")}},
        {"Dunes", 501, 0, {}},
        {"Harbour", 502, 0, {QStringLiteral("Holiday")}},
        {"Market", 502, 0, {}},
        {"Link", 0, 3, {QStringLiteral("Shortcuts")}},
        {"OnDisk", 0, 4, {QStringLiteral("Holiday")}},
    };
    for (const TRow& row : rows) {
        TJovPhotoInfoRec info;
        info.Name = QString::fromLatin1(row.Name);
        info.Description = info.Name + QStringLiteral(" view");
        info.ImageType = row.ImageType;
        info.Thumbnail = Picture();
        info.Format = QStringLiteral("jpg");
        // The image type decides where the full picture lives: 0 keeps it in the record, 4 gives
        // the path of the file written above, 3 gives a URL. The thumbnail is set for every type.
        if (row.ImageType == 0)
            info.Photo = Picture();
        if (row.ImageType == 4)
            info.ImageLink = file;
        if (row.ImageType == 3)
            info.ImageLink = UrlOf(info.Name);
        for (const QString& tag : row.Tags)
            info.Tags.append({tag, 15});
        TJovExecResultRec result;
        uint8_t flag = 0;
        store->SavePhoto(1, info, result, 0, flag);
        if (result.Result != 0)
            return false;
        for (const QString& tag : row.Tags)
            (void)store->AddTag(tag);
        // Recorded before the album check, so Link and OnDisk, which have album 0 and get no web
        // row, are still found by IdOf.
        photos_.push_back({info.PhotoId, info.Name, row.Album});
        if (row.Album == 0)
            continue;
        RunStoreWrite([&](TFbQuery& q) {
            q.SetSQL(QStringLiteral(
                "insert into JEB_VKD_WEB_PHOTO (CVKDWP_CVKDP_ID, CVKDWP_ALBUM_ID, CVKDWP_PROP_ID, "
                "CVKDWP_UPLOAD_METHOD, CVKDWP_PHOTO_URL) values (:P, :A, 0, 0, :U)"));
            q.SetParam(QStringLiteral("P"), info.PhotoId);
            q.SetParam(QStringLiteral("A"), row.Album);
            q.SetParam(QStringLiteral("U"), UrlOf(info.Name));
            q.Execute();
        });
    }
    return true;
}

void TPhotoStore::Close() {
    // Taken down in the reverse order of Open: the album module goes before the database module
    // that was set up ahead of it.
    SetdmPhotoAlbum(nullptr);
    SetdmTavrickDB(nullptr);
}

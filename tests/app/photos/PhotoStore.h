#pragma once

// A signed-in store with six photos: two in web album 501, two in web album
// 502, a shortcut (thumbnail only, image type 3) and one kept as a file on
// disk (image type 4). Tags: "Holiday" on one photo of each album and the
// file photo, "Shortcuts" on the shortcut and a 501 photo.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

struct TPhotoStorePhoto {
    int32_t Id = 0;
    QString Name;
    int32_t Album = 0;  // 0: no web copy
};

class TPhotoStore {
public:
    // Signs in and sets up the photo data module; false on failure.
    bool Open();
    void Close();
    // Adds the photos to the signed-in store; the file photo goes to folder.
    bool Seed(const QString& folder);

    [[nodiscard]] const std::vector<TPhotoStorePhoto>& Photos() const { return photos_; }
    [[nodiscard]] int32_t IdOf(const QString& name) const;
    [[nodiscard]] QString Folder() const { return dir_.path(); }
    [[nodiscard]] static QString UrlOf(const QString& name);

    // A 40 by 20 JPEG: red on the left, blue on the right.
    [[nodiscard]] static QByteArray Picture();
    [[nodiscard]] static QImage Image();

private:
    QTemporaryDir dir_;
    std::vector<TPhotoStorePhoto> photos_;
};

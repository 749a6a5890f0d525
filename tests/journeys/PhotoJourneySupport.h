#pragma once

// What the photo and storage journeys share: photos of their own bytes in
// the library, and the FTP storage a journey adds taken away again.

#include "LannixPhotoIntf.h"

#include <QByteArray>
#include <QString>

class QImage;
class TJebNavBar;
class TJovPhotoWebAlbumViewController;
class TfrmKibMain;

namespace journey {

// The picture's PNG bytes.
[[nodiscard]] QByteArray PngBytes(const QImage& image);
// The hash the library keeps of a photo's bytes.
[[nodiscard]] QString PhotoHash(const QByteArray& bytes);
// A PNG photo of these bytes, the picture its own thumbnail, under the tag.
[[nodiscard]] TJovPhotoInfoRec PngPhoto(const QString& name, const QByteArray& bytes,
                                        const QString& tag);
// Saved as a new photo of the library; the store's result.
[[nodiscard]] TJovExecResultRec SaveLibraryPhoto(TJovPhotoInfoRec& info);

// The address of the first picture the post's content shows; the content
// goes with the failure when it shows none.
void FirstPictureSource(const QString& content, QString& src);

// My Album's tab shown with its web albums' group: the main window, its
// navigation bar and the web albums' view.
void ShowWebAlbums(TfrmKibMain*& main, TJebNavBar*& bar, TJovPhotoWebAlbumViewController*& web);

// The blog's photo storage as Assign Online Storage keeps it ("null", 0 for
// none).
void AssignBlogStorage(int32_t blog, const QString& id, int kind);

// Takes the FTP storage of that name away at the journey's end, passed or
// not: later journeys start without it, as a new user does.
struct TForgetStorage {
    QString Name;
    ~TForgetStorage();
};

}  // namespace journey

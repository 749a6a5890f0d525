/*
 * Holds the single photo module behind a global pointer, together with the album and tag views its
 * list creates on request. Reload and refresh calls are passed on to each view the list returns,
 * and opening a photo goes to a process-wide handler, or does nothing while none is set.
 */
#include "JovMyPhotos.h"

#include <QWidget>

namespace {

std::unique_ptr<TJovMyPhotos> gMyPhotos;

std::function<void(int32_t, int32_t)>& OpenPhotoHandler() {
    static std::function<void(int32_t, int32_t)> handler;
    return handler;
}

const char* const kPhotoFrames[] = {"framLocalAlbum", "framWebAlbum", "framPhotoTag"};

}  // namespace

TJovPhotoViewController::TJovPhotoViewController(uint16_t kind) : TJovModuleViewController(kind) {
    NavigationDisplay()->SetControl(
        NewEmptyNamedFrame(QString::fromLatin1(kPhotoFrames[kind < 3 ? kind : 0])));
}

// The view deletes its own frame here, while the base part that holds the navigation display still
// exists.
TJovPhotoViewController::~TJovPhotoViewController() {
    delete NavigationDisplay()->GetControl();
}

void TJovPhotoViewController::ShowAlbumItems(intptr_t album) {
    // Stored before the report, so that code reached from DoFocusChanged() already reads the new
    // album through ShownAlbum().
    shownAlbum_ = album;
    DoFocusChanged();
}

TJovMyPhotos::TJovMyPhotos()
    : supported_{{QStringLiteral("PhotoTagView"), 2, QStringLiteral("Tag"), false},
                 {QStringLiteral("WebAlbumView"), 1, QStringLiteral("Web Album"), true}},
      list_([](uint16_t kind) -> TJovModuleViewController* {
          return kind <= 2 ? new TJovPhotoViewController(kind) : nullptr;
      }) {}

TJovMyPhotos::~TJovMyPhotos() = default;

void TJovMyPhotos::ReloadAllNavigation() {
    for (int i = 0; i < list_.Count(); ++i)
        if (TJovModuleViewController* view = list_.View(i))
            view->ReloadNavigation();
}

void TJovMyPhotos::RefreshAllNavigation() {
    for (int i = 0; i < list_.Count(); ++i)
        if (TJovModuleViewController* view = list_.View(i))
            view->RefreshNavigation();
}

void TJovMyPhotos::OpenPhoto(int32_t photoId, int32_t groupId) {
    if (OpenPhotoHandler())
        OpenPhotoHandler()(photoId, groupId);
}

void TJovMyPhotos::SetOpenPhotoHandler(std::function<void(int32_t, int32_t)> handler) {
    OpenPhotoHandler() = std::move(handler);
}

TJovMyPhotos* JovMyPhotos() {
    return gMyPhotos.get();
}

void SetJovMyPhotos(std::unique_ptr<TJovMyPhotos> module) {
    // The old module is destroyed while the global is null, and the new one becomes visible only
    // afterwards.
    std::unique_ptr<TJovMyPhotos> old = std::exchange(gMyPhotos, nullptr);
    old.reset();
    gMyPhotos = std::move(module);
}

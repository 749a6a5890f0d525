#pragma once

#include "JovModuleViews.h"

#include <cstdint>
#include <functional>
#include <memory>

// A view of the My Photo module: 0 local album, 1 web album, 2 photo tag.
// Its navigation pane arrives with the photos part; meanwhile an empty named
// frame.
class TJovPhotoViewController : public TJovModuleViewController {
public:
    explicit TJovPhotoViewController(uint16_t kind);
    ~TJovPhotoViewController() override;
    // Until the pane exists, applying reports the (empty) focus.
    void ApplySelection() override { DoFocusChanged(); }

    // Web album: shows the album's items; -1 for no album.
    void ShowAlbumItems(intptr_t album);
    [[nodiscard]] intptr_t ShownAlbum() const { return shownAlbum_; }

private:
    intptr_t shownAlbum_ = -1;
};

class TJovMyPhotos {
public:
    TJovMyPhotos();
    ~TJovMyPhotos();
    TJovMyPhotos(const TJovMyPhotos&) = delete;
    TJovMyPhotos& operator=(const TJovMyPhotos&) = delete;

    [[nodiscard]] TJovSupportedViewArray GetSupportedViews() const { return supported_; }
    [[nodiscard]] TJovModuleViewList& ViewList() { return list_; }
    void ReloadAllNavigation();
    void RefreshAllNavigation();
    // Opens the photo in the photo window (the photos part's hook).
    void OpenPhoto(int32_t photoId, int32_t groupId);
    static void SetOpenPhotoHandler(std::function<void(int32_t photoId, int32_t groupId)> handler);

private:
    TJovSupportedViewArray supported_;
    TJovModuleViewList list_;
};

[[nodiscard]] TJovMyPhotos* JovMyPhotos();
void SetJovMyPhotos(std::unique_ptr<TJovMyPhotos> module);

#pragma once

#include "JovModuleViews.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IKibPhotoModules;
class IKibWebAlbumSetup;
class QAction;
class TframLocalAlbum;
class TframMyPhoto;
class TframOnlineAlbum;
class TframPhotoTag;

// A view of the My Photo module: 0 local album, 1 web album, 2 photo tag.
// Each drives the one photo list frame the module holds; its navigation
// pane is its tree. Without the data module a view keeps an empty frame.
class TJovPhotoViewController : public TJovModuleViewController {
public:
    TJovPhotoViewController(uint16_t kind, IKibPhotoModules& modules);
    ~TJovPhotoViewController() override;

    int32_t GetCurrentId() override;
    int GetItemCount() override;
    // Web album: shows the album's items; -1 for no album.
    virtual void ShowAlbumItems(intptr_t album);
    [[nodiscard]] intptr_t ShownAlbum() const { return shownAlbum_; }

    // The commands by Tag; nil for another Tag.
    [[nodiscard]] QAction* Action(int tag) const;
    [[nodiscard]] int ActionCount() const { return int(actions_.size()); }
    std::function<void(int32_t kind, int x, int y)> ContextMenuRequested;

protected:
    QAction* AddAction(int tag, std::function<void()> run);
    void Activate();
    // The shared photo list frame; nil before the module has one.
    [[nodiscard]] TframMyPhoto* Pane() const;
    void FocusFirstCard();
    IKibPhotoModules& modules_;
    intptr_t shownAlbum_ = -1;

private:
    std::vector<QAction*> actions_;
};

class TJovPhotoWebAlbumViewController final : public TJovPhotoViewController {
public:
    TJovPhotoWebAlbumViewController(IKibPhotoModules& modules, IKibWebAlbumSetup& setup);
    void RefreshNavigation() override;
    void PrepareNavigation() override;
    void ApplySelection() override;
    void ReloadNavigation() override;
    void ReloadData() override;
    ~TJovPhotoWebAlbumViewController() override;

    void ShowAlbumItems(intptr_t album) override;
    void SelectWebAlbum(int32_t albumId, uint8_t albumType);
    void UpdateCommands();
    void DeleteWebAlbum();
    [[nodiscard]] TframOnlineAlbum* Tree() const { return tree_; }

private:
    IKibWebAlbumSetup& setup_;
    TframOnlineAlbum* tree_ = nullptr;
};

class TJovPhotoTagViewController final : public TJovPhotoViewController {
public:
    explicit TJovPhotoTagViewController(IKibPhotoModules& modules);
    void RefreshNavigation() override;
    void PrepareNavigation() override;
    void ApplySelection() override;
    void ReloadNavigation() override;

    void SelectTag(uint8_t tagType, const QString& tagName);
    void FocusTag(const QString& tagName, int tagType);
    void OnPhotosDropped(int32_t photoId, const QString& tagName, bool special);
    [[nodiscard]] TframPhotoTag* Tree() const { return tree_; }

private:
    TframPhotoTag* tree_ = nullptr;
};

class TJovPhotoLocalAlbumViewController final : public TJovPhotoViewController {
public:
    explicit TJovPhotoLocalAlbumViewController(IKibPhotoModules& modules);
    ~TJovPhotoLocalAlbumViewController() override;
    void RefreshNavigation() override;
    void PrepareNavigation() override;
    void ApplySelection() override;
    void ReloadNavigation() override;

    void SelectAlbum(int32_t albumId);

private:
    TframLocalAlbum* tree_ = nullptr;
};

class TJovMyPhotos {
public:
    // The web album view runs the account wizards through setup; both it
    // and the modules must outlive the module.
    TJovMyPhotos(IKibPhotoModules& modules, IKibWebAlbumSetup& setup);
    ~TJovMyPhotos();
    TJovMyPhotos(const TJovMyPhotos&) = delete;
    TJovMyPhotos& operator=(const TJovMyPhotos&) = delete;

    [[nodiscard]] TJovSupportedViewArray GetSupportedViews() const { return supported_; }
    [[nodiscard]] TJovModuleViewList& ViewList() { return list_; }
    void ReloadAllNavigation();
    void RefreshAllNavigation();
    // Opens the photo in the photo window.
    int OpenPhoto(int32_t photoId, int32_t flag);

    // The data pane all photo views share (the photos part makes it).
    void SetDataPane(TframMyPhoto* pane) { pane_ = pane; }
    [[nodiscard]] TframMyPhoto* DataPane() const { return pane_; }
    // Only the active view loads photos on focus changes.
    void SetActiveView(TJovPhotoViewController* view);
    [[nodiscard]] TJovPhotoViewController* ViewOfKind(uint16_t kind) const;

private:
    TJovSupportedViewArray supported_;
    TJovModuleViewList list_;
    TframMyPhoto* pane_ = nullptr;
    IKibPhotoModules& modules_;
};

[[nodiscard]] TJovMyPhotos* JovMyPhotos();
void SetJovMyPhotos(std::unique_ptr<TJovMyPhotos> module);

// The file and keys the views keep their last album in.
[[nodiscard]] int32_t ReadLastFocusedAlbum(const QString& view, int32_t fallback);
void WriteLastFocusedAlbum(const QString& view, int32_t album);

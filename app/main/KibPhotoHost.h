#pragma once

#include "IKibPhotoHost.h"

// The photo windows' host: the account, share and insert wizards, the
// delete questions, the network task manager's photo deletes, the album,
// tag and location modules, the plug-in manager and the article area's
// resource links. Made once by the composition layer; tests that run the
// windows on a real store make their own.
class TKibPhotoHost final : public IKibPhotoHost {
public:
    bool HasConfiguredWebAlbum() override;
    void SetUpWebAlbum(QWidget* owner) override;
    void SharePhotos(const QList<int32_t>& photoIds, QWidget* owner) override;
    void AddPhoto() override;
    int AskDeletePhotos(const QString& text, bool& localOnly, QWidget* owner) override;
    int AskDeleteWebPhotos(const QString& text, bool& thumbnailOnly, QWidget* owner) override;
    void DeleteLocalPhotos(const QList<int32_t>& photoIds, uint8_t flag) override;
    void DeleteOnlinePhotos(const QList<TKibWebPhotoRec>& photos) override;
    TKibWebPhotoRec FocusedWebAlbum(QString& name) override;
    QList<QPair<int32_t, QString>> WebAlbumsOf(int32_t accountId) override;
    QList<TKibWebAlbumNodeRec> WebAlbumNodes() override;
    QList<QPair<QString, int>> TagsOf(int tagType) override;
    QMimeData* MakeTagDrag(const QString& tagName, const QList<int32_t>& photoIds) override;
    std::unique_ptr<IKibPhotoEffects> MakeEffects() override;
    std::unique_ptr<IKibPhotoTagPane> MakeTagPane(QWidget* parent) override;
    void EditLocations(QWidget* owner) override;
    std::unique_ptr<IKibResourceLinks> MakeResourceLinks() override;
    bool InsertPhotos(QList<int32_t>& photoIds, QWidget* owner) override;
    HWND MainMessageWindow() override;
    IPtr<IKibRoTaskDownloadManager> NewDownloads() override;
    IKibPhotoModules& Modules() override;
};

// The program's photo host, which the photo module's windows are handed.
[[nodiscard]] TKibPhotoHost& KibProgramPhotoHost();

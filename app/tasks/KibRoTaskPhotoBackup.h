#pragma once

// A backup of web-album photos on the photo manager: the request, its key,
// cancel by key, and the seven events the backup wizard shows.

#include "Interfaces.h"
#include "KibDataOnlineAlbum.h"
#include "KibRoTaskNoteRecords.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

struct IVeyPhotoManagerIntf;
class TdmRoTaskManager;

// The albums to back up, per account, and whether only thumbnails come.
struct TVeyRoTaskPhotoImportInfoRec {
    TVeyPhotoAccountAlbumArray Accounts;
    uint8_t ThumbnailOnly = 0;
};

// An album's backup begins: its photo count and the album; Error says why
// its photos could not be listed.
struct TVeyRoTaskTotalPhotoInAlbumRec {
    int32_t PhotoCount = 0;
    int32_t Value = 0;
    TVeyRoTaskSelectedAlbumRec Album;
    QString Error;
};

// UI thread only; each has one receiver, which clears it when it goes.
struct TKibPhotoBackupEvents {
    std::function<void(int32_t accountKey)> OnAccountBegin;
    std::function<void(const TVeyRoTaskTotalPhotoInAlbumRec& album)> OnAlbumBegin;
    std::function<void(int32_t count)> OnPhotoPosition;
    std::function<void(int32_t count)> OnPhotoProgress;
    std::function<void()> OnPhotoComplete;
    // A photo the library could not store, with its reason.
    std::function<void(const QString& title, const QString& reason)> OnPhotoFailed;
    std::function<void()> OnAlbumEnd;
    std::function<void()> OnBackupComplete;
};

// Binds the photo manager's backup events for its whole life; they reach
// Events on the UI thread through the network task manager's window, and
// none arrives after it is freed. UI thread only.
class TKibRoTaskPhotoBackup {
public:
    // Over the task manager's photo library; without one nothing runs.
    explicit TKibRoTaskPhotoBackup(TdmRoTaskManager& manager);
    ~TKibRoTaskPhotoBackup();
    TKibRoTaskPhotoBackup(const TKibRoTaskPhotoBackup&) = delete;
    TKibRoTaskPhotoBackup& operator=(const TKibRoTaskPhotoBackup&) = delete;

    // The running backup's key; empty without a photo manager.
    QString BackupPhotos(const TVeyRoTaskPhotoImportInfoRec& selection);
    void CancelPhotoServiceTask(const QString& key);

    [[nodiscard]] TKibPhotoBackupEvents& Events();

private:
    struct TState;
    TdmRoTaskManager& manager_;
    IPtr<IVeyPhotoManagerIntf> photos_;
    std::shared_ptr<TState> state_;
    QHash<QString, int32_t> tasks_;
};

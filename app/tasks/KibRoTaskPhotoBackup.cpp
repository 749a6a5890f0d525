#include "KibRoTaskPhotoBackup.h"

#include "KibRoTaskManager.h"
#include "VeyPhotoManagerIntf.h"

#include <atomic>

void RaiseOnUiThread(const TdmRoTaskManager& m, const std::function<void()>& work);

// Read and written on the UI thread only: the photo manager's threads hand
// their event over and the handler is looked up when it is delivered.
struct TKibRoTaskPhotoBackup::TState {
    TKibPhotoBackupEvents Events;
    bool Alive = true;
};

namespace {

constexpr uint8_t kBackupCancelled = 4;

QString ReasonOf(const TVeyExecutionStatusRec& status) {
    return status.ErrorMessage.isEmpty() ? QStringLiteral("The photo library gave no reason.")
                                         : status.ErrorMessage;
}

TVeyPMSelectedAlbumRec AlbumOf(const TVeySelectedAlbumRec& album) {
    return {album.Id,   album.Pid,       album.Text,     album.ServerAlbumId,
            album.Name, album.AlbumType, album.Permalink};
}

}  // namespace

TKibRoTaskPhotoBackup::TKibRoTaskPhotoBackup(TdmRoTaskManager& manager)
    : manager_(manager), photos_(manager.PhotoManager()), state_(std::make_shared<TState>()) {
    if (!photos_)
        return;
    TdmRoTaskManager* m = &manager_;
    const std::shared_ptr<TState> state = state_;
    // Each hop runs the handler that is set when it arrives.
    const auto raise = [m, state](std::function<void(TKibPhotoBackupEvents&)> call) {
        RaiseOnUiThread(*m, [&state, &call] {
            if (state->Alive)
                call(state->Events);
        });
    };
    photos_->SetOnBackupAlbumSelected([raise](const TVeyPMBackupAlbumSelectedRec&, int32_t key) {
        raise([key](TKibPhotoBackupEvents& e) {
            if (e.OnAccountBegin)
                e.OnAccountBegin(key);
        });
    });
    photos_->SetOnBackupAlbumBegin([raise](const TVeyPMBackupAlbumBeginRec& r) {
        TVeyRoTaskTotalPhotoInAlbumRec album{
            r.Value1, r.Value2, {r.AlbumId, QString(), r.AlbumKind}, QString()};
        if (!r.Header.Status.Success)
            album.Error = ReasonOf(r.Header.Status);
        raise([album](TKibPhotoBackupEvents& e) {
            if (e.OnAlbumBegin)
                e.OnAlbumBegin(album);
        });
    });
    photos_->SetOnBackupPhotoStep([raise](const TVeyPMProgressRec& r, int32_t) {
        raise([count = r.Value](TKibPhotoBackupEvents& e) {
            if (e.OnPhotoPosition)
                e.OnPhotoPosition(count);
        });
    });
    photos_->SetOnBackupPhotoProgress([raise](const TVeyPMProgressRec& r, int32_t) {
        raise([count = r.Value](TKibPhotoBackupEvents& e) {
            if (e.OnPhotoProgress)
                e.OnPhotoProgress(count);
        });
    });
    photos_->SetOnBackupPhotoComplete([raise](const TVeyPMBackupPhotoCompleteRec& r) {
        const TVeyExecutionStatusRec& status = r.Header.Status;
        if (status.Success) {
            raise([](TKibPhotoBackupEvents& e) {
                if (e.OnPhotoComplete)
                    e.OnPhotoComplete();
            });
            return;
        }
        // A cancelled photo is no failure: the run itself was cancelled.
        if (status.ErrorCode == kBackupCancelled)
            return;
        raise([title = r.Photo.Title, reason = ReasonOf(status)](TKibPhotoBackupEvents& e) {
            if (e.OnPhotoFailed)
                e.OnPhotoFailed(title, reason);
        });
    });
    // The module raises the album's end itself, on the UI thread.
    manager_.OnBackupAlbumEnd = [state](const TVeyRoTaskSelectedAlbumRec&) {
        if (state->Alive && state->Events.OnAlbumEnd)
            state->Events.OnAlbumEnd();
    };
    photos_->SetOnBackupPhotosFinished([raise](int32_t, int32_t) {
        raise([](TKibPhotoBackupEvents& e) {
            if (e.OnBackupComplete)
                e.OnBackupComplete();
        });
    });
}

TKibRoTaskPhotoBackup::~TKibRoTaskPhotoBackup() {
    state_->Alive = false;
    if (!photos_)
        return;
    manager_.OnBackupAlbumEnd = nullptr;
    for (const int32_t task : std::as_const(tasks_))
        (void)photos_->CancelBlogPhotoTask(task, false);
    photos_->SetOnBackupAlbumSelected({});
    photos_->SetOnBackupAlbumBegin({});
    photos_->SetOnBackupPhotoStep({});
    photos_->SetOnBackupPhotoProgress({});
    photos_->SetOnBackupPhotoComplete({});
    photos_->SetOnBackupPhotosFinished({});
}

TKibPhotoBackupEvents& TKibRoTaskPhotoBackup::Events() {
    return state_->Events;
}

QString TKibRoTaskPhotoBackup::BackupPhotos(const TVeyRoTaskPhotoImportInfoRec& selection) {
    if (!photos_)
        return {};
    static std::atomic<int32_t> lastTask{0};
    TVeyPMBackupPhotoRec request;
    request.Header.TaskID = ++lastTask;
    request.Value = selection.ThumbnailOnly;
    for (const TVeyPhotoAccountAlbumRec& account : selection.Accounts) {
        TVeyPMBackupAccountRec item;
        item.AccountId = account.AccountId;
        for (const TVeySelectedAlbumRec& album : account.Albums)
            item.Albums.append(AlbumOf(album));
        request.Accounts.append(item);
    }
    const QString key = photos_->BackupPhotos(request);
    if (!key.isEmpty())
        tasks_.insert(key, request.Header.TaskID);
    return key;
}

void TKibRoTaskPhotoBackup::CancelPhotoServiceTask(const QString& key) {
    const auto at = tasks_.constFind(key);
    if (at == tasks_.constEnd() || !photos_)
        return;
    const int32_t task = at.value();
    tasks_.erase(at);
    (void)photos_->CancelBlogPhotoTask(task, false);
}

/*
 * Keeps the wizard's list of chosen photos as a dataset and runs one add-photo thread over it.
 * StartAdding turns the rows into a request. The worker's callbacks come back as window messages,
 * which WndProc turns into row status, progress, failure texts and calls to the wizard. The row's
 * PhotoId travels with the request and returns in the photo events, which is how a result finds
 * its row.
 */
#include "KibDataAddPhoto.h"

#include "IKibPhotoModules.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "dmApplicationMain.h"

namespace {

const QString kPhotoId = QStringLiteral("PhotoId");
const QString kStatus = QStringLiteral("Status");
const QString kPhotoLink = QStringLiteral("PhotoLink");
const QString kProgress = QStringLiteral("Progress");

}  // namespace

TdmAddPhoto::TdmAddPhoto(IKibPhotoModules& modules, IPtr<IKibRoTaskDownloadManager> downloads)
    : modules_(modules),
      window_(std::make_unique<TMessageWindow>(
          [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); })),
      thread_(std::make_unique<TKibAddPhotoThread>(DatabaseToken(), std::move(downloads))) {
    // Numbers the rows of this list only; the id of the saved photo arrives later in the
    // completion record.
    cdsSelectedPhoto.AddField(kPhotoId, TFieldType::AutoInc);
    cdsSelectedPhoto.AddField(kStatus, TFieldType::Integer);
    cdsSelectedPhoto.AddField(kPhotoLink, TFieldType::String);
    cdsSelectedPhoto.AddField(kProgress, TFieldType::Integer);
    cdsSelectedPhoto.CreateDataSet();
    // The callbacks need the window's handle and must be in place before the thread starts.
    HookThread();
}

TdmAddPhoto::~TdmAddPhoto() {
    // Events sent after this find no window and change nothing.
    window_.reset();
    // Waits for a run under way. Were the window still there, the worker could be stuck in
    // SendMessage, waiting for this thread while this thread waits for it.
    thread_.reset();
}

// Each event is copied and sent, so the worker waits until the UI thread
// has taken it and the records it passes stay valid meanwhile.
void TdmAddPhoto::HookThread() {
    // The callbacks capture the handle by value and not this object, so a late event does not
    // touch its members.
    const HWND handle = window_->Handle();
    TKibAddPhotoThread& t = *thread_;
    t.OnRunStart = [handle](int32_t count) {
        (void)SendMessage(handle, WM_KIB_ADDPHOTO_START, static_cast<WPARAM>(count), 0);
    };
    const auto status = [handle](int status) {
        return [handle, status](int32_t row) {
            (void)SendMessage(handle, WM_KIB_ADDPHOTO_STATUS, static_cast<WPARAM>(row), status);
        };
    };
    t.OnPhotoStart = status(kAddPhotoProcessing);
    // A failed download comes with its reason, as a finished photo does.
    t.OnPhotoFailed = [handle](int32_t row, const QString& reason) {
        TJovAddPhotoCompleteRec failed;
        // Only web photos raise OnPhotoFailed; local failures arrive through OnPhotoComplete.
        failed.Kind = 1;
        failed.Result = kAddPhotoFailed;
        failed.Reason = reason;
        (void)SendMessage(handle, WM_KIB_ADDPHOTO_COMPLETE, static_cast<WPARAM>(row),
                          reinterpret_cast<LPARAM>(&failed));
    };
    t.OnPhotoAborted = status(kAddPhotoAborted);
    t.OnPhotoProgress = [handle](int32_t row, int32_t percent) {
        (void)SendMessage(handle, WM_KIB_ADDPHOTO_PROGRESS, static_cast<WPARAM>(row), percent);
    };
    t.OnPhotoComplete = [handle](int32_t row, const TJovAddPhotoCompleteRec& done) {
        TJovAddPhotoCompleteRec copy = done;
        (void)SendMessage(handle, WM_KIB_ADDPHOTO_COMPLETE, static_cast<WPARAM>(row),
                          reinterpret_cast<LPARAM>(&copy));
    };
    t.OnRunFinish = [handle](bool cancelled, const TJovAddPhotoCountsRec& counts) {
        TJovAddPhotoCountsRec copy = counts;
        (void)SendMessage(handle, WM_KIB_ADDPHOTO_FINISH, cancelled ? 1 : 0,
                          reinterpret_cast<LPARAM>(&copy));
    };
}

void TdmAddPhoto::AddLink(const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    TKibControlsOff off(cdsSelectedPhoto);
    // A link already listed is ignored whatever its case: after "C:/Pics/A.jpg", adding
    // "c:/pics/a.jpg" changes nothing.
    if (cdsSelectedPhoto.Locate(kPhotoLink, text, {.CaseInsensitive = true}))
        return;
    cdsSelectedPhoto.Append();
    cdsSelectedPhoto.SetFieldValue(kStatus, kAddPhotoInQueue);
    cdsSelectedPhoto.SetFieldValue(kPhotoLink, text);
    cdsSelectedPhoto.Post();
}

void TdmAddPhoto::ClearList() {
    cdsSelectedPhoto.EmptyDataSet();
}

void TdmAddPhoto::DeleteCurrent() {
    if (!cdsSelectedPhoto.IsEmpty())
        cdsSelectedPhoto.Delete();
}

bool TdmAddPhoto::IsListEmpty() const {
    return cdsSelectedPhoto.IsEmpty();
}

void TdmAddPhoto::OpenCurrent() {
    if (cdsSelectedPhoto.IsEmpty() || !modules_.ApplicationMain())
        return;
    modules_.ApplicationMain()->ShellOpen(cdsSelectedPhoto.FieldValue(kPhotoLink).toString(), false);
}

void TdmAddPhoto::StartAdding(int32_t albumId, const TVeyTagInfoArray& tags, bool local,
                              bool storeInDatabase) {
    // A thread runs once: a wizard makes one run.
    if (started_)
        return;
    started_ = true;
    busy_ = true;
    albumId_ = albumId;
    TJovSavePhotoRec request;
    request.Kind = local ? 0 : 1;
    request.AlbumId = albumId;
    request.Tags = tags;
    request.StoreInDatabase = storeInDatabase ? 1 : 0;
    const int id = cdsSelectedPhoto.FieldIndex(kPhotoId);
    const int link = cdsSelectedPhoto.FieldIndex(kPhotoLink);
    // The request takes its own copy of the rows, so later changes to the list do not alter the
    // run.
    for (int row = 0; row < cdsSelectedPhoto.RecordCount(); ++row)
        request.Photos.append({cdsSelectedPhoto.ValueAt(row, id).toInt(),
                               cdsSelectedPhoto.ValueAt(row, link).toString()});
    thread_->Start(request);
}

void TdmAddPhoto::Abort() {
    // Only asks for the end. busy_ stays true until the finish message has arrived.
    thread_->Cancel();
}

void TdmAddPhoto::SetStatus(int32_t rowId, int status) {
    {
        TKibControlsOff off(cdsSelectedPhoto);
        // A row deleted during the run is no longer found; its event then ends here without
        // calling the wizard.
        if (!cdsSelectedPhoto.Locate(kPhotoId, rowId))
            return;
        cdsSelectedPhoto.Edit();
        cdsSelectedPhoto.SetFieldValue(kStatus, status);
        cdsSelectedPhoto.Post();
    }
    // Outside the block above, so the handlers run after the controls guard is released. Queued
    // and processing are not final: a photo that goes from processing to saved calls OnPhotoDone
    // once.
    if (status != kAddPhotoInQueue && status != kAddPhotoProcessing && OnPhotoDone)
        OnPhotoDone();
    if (OnGridRefresh)
        OnGridRefresh();
}

void TdmAddPhoto::PhotoComplete(int32_t rowId, const TJovAddPhotoCompleteRec& done) {
    if (done.Result == kAddPhotoSaved) {
        const TJovPhotoInfoRec& p = done.Photo;
        // Adds the saved photo to the album data already loaded, if there is any such module; the
        // photo counts as saved either way.
        if (TdmPhotoAlbum* album = modules_.PhotoAlbum())
            (void)album->AddPhotoRow(album->PhotoAlbum(), p.PhotoId, QString(), p.Licence,
                                     p.ThumbnailFileTypeId, p.PhotoFileTypeId, p.LocationId,
                                     p.AlbumId, p.Hash, p.UniqueId, p.ImageLink, p.Description,
                                     p.Name, &p.Thumbnail, p.ImageType, p.DateTaken);
        lastPhotoId_ = p.PhotoId;
        ++saved_;
    } else if (done.Result == kAddPhotoFailed) {
        NoteFailure(rowId, done.Reason);
    }
    SetStatus(rowId, done.Result);
}

void TdmAddPhoto::NoteFailure(int32_t rowId, const QString& reason) {
    QString link;
    if (const int row = [&] {
            const int id = cdsSelectedPhoto.FieldIndex(kPhotoId);
            // Searches by index and returns the row, or -1 when the list no longer has it. Row 0
            // is a valid hit, hence the test for >= 0 below.
            for (int r = 0; r < cdsSelectedPhoto.RecordCount(); ++r)
                if (cdsSelectedPhoto.ValueAt(r, id).toInt() == rowId)
                    return r;
            return -1;
        }();
        row >= 0)
        link = cdsSelectedPhoto.ValueAt(row, cdsSelectedPhoto.FieldIndex(kPhotoLink)).toString();
    failures_.append(QStringLiteral("%1: %2").arg(
        link.isEmpty() ? QStringLiteral("(unknown file)") : link,
        reason.isEmpty() ? QStringLiteral("no reason was given") : reason));
}

LRESULT TdmAddPhoto::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Holds a row id only for the status, progress and complete messages; for start wParam is the
    // photo count, for finish the cancelled flag.
    const auto row = static_cast<int32_t>(wParam);
    switch (msg) {
        case WM_KIB_ADDPHOTO_START:
            if (OnRunStarted)
                OnRunStarted(static_cast<int32_t>(wParam));
            return 0;
        case WM_KIB_ADDPHOTO_STATUS:
            SetStatus(row, static_cast<int>(lParam));
            return 0;
        case WM_KIB_ADDPHOTO_PROGRESS: {
            TKibControlsOff off(cdsSelectedPhoto);
            if (cdsSelectedPhoto.Locate(kPhotoId, row)) {
                cdsSelectedPhoto.Edit();
                cdsSelectedPhoto.SetFieldValue(kProgress, static_cast<int>(lParam));
                cdsSelectedPhoto.Post();
            }
        }
            // Placed after the closing brace so that the guard is gone before the grid refreshes.
            // The refresh comes even when the row was not found.
            if (OnGridRefresh)
                OnGridRefresh();
            return 0;
        case WM_KIB_ADDPHOTO_COMPLETE:
            // The record lives on the worker's stack and is valid only until this message returns,
            // so whatever is kept must be copied.
            PhotoComplete(row, *reinterpret_cast<const TJovAddPhotoCompleteRec*>(lParam));
            return 0;
        case WM_KIB_ADDPHOTO_FINISH: {
            const auto& counts = *reinterpret_cast<const TJovAddPhotoCountsRec*>(lParam);
            // Cleared before the handlers are called, so they already find the run over.
            busy_ = false;
            if (wParam != 0) {
                if (OnRunAborted)
                    OnRunAborted(true);
            } else if (OnRunFinished) {
                // Only a run that was not cancelled passes on its counts, along with the album and
                // the id of the last photo saved.
                OnRunFinished(counts.Added, counts.Failed, counts.Skipped, albumId_, lastPhotoId_);
            }
            return 0;
        }
        default:
            return 0;
    }
}

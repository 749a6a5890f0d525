#pragma once

#include "DataSet.h"
#include "KibAddPhotoThread.h"
#include "MessageWindow.h"

#include <QStringList>
#include <functional>
#include <memory>

class IKibPhotoModules;

// Messages of the add-photo thread to its data module.
inline constexpr UINT WM_KIB_ADDPHOTO_STATUS = 3346;
inline constexpr UINT WM_KIB_ADDPHOTO_PROGRESS = 3347;
inline constexpr UINT WM_KIB_ADDPHOTO_COMPLETE = 3348;
inline constexpr UINT WM_KIB_ADDPHOTO_START = 3465;
inline constexpr UINT WM_KIB_ADDPHOTO_FINISH = 3466;

// Photo statuses of the list.
enum : int {
    kAddPhotoInQueue = 0,
    kAddPhotoProcessing = 1,
    kAddPhotoSuccess = 2,
    kAddPhotoFailure = 3,
    kAddPhotoSkip = 4,
    kAddPhotoAborted = 5,
};

// The add-photo wizard's list of sources and its run. The list and the
// events are touched only on the UI thread; the thread's events cross to it
// through a hidden window.
class TdmAddPhoto {
public:
    // Web photos come through downloads; without it, each fails.
    TdmAddPhoto(IKibPhotoModules& modules, IPtr<IKibRoTaskDownloadManager> downloads);
    // Releases the window, then waits for a run under way.
    ~TdmAddPhoto();
    TdmAddPhoto(const TdmAddPhoto&) = delete;
    TdmAddPhoto& operator=(const TdmAddPhoto&) = delete;

    // Fields PhotoId (auto-increment), Status, PhotoLink, Progress.
    TClientDataSet cdsSelectedPhoto{QStringLiteral("cdsSelectedPhoto")};

    // Appends the text unless blank or already listed (letter case ignored).
    void AddLink(const QString& text);
    void ClearList();
    void DeleteCurrent();
    [[nodiscard]] bool IsListEmpty() const;
    [[nodiscard]] bool IsBusy() const { return busy_; }
    void OpenCurrent();
    void StartAdding(int32_t albumId, const TVeyTagInfoArray& tags, bool local,
                     bool storeInDatabase);
    void Abort();

    std::function<void(int32_t count)> OnRunStarted;
    std::function<void()> OnPhotoDone;
    std::function<void(bool cancelled)> OnRunAborted;
    std::function<void(int32_t added, int32_t failed, int32_t skipped, int32_t albumId,
                       int32_t photoId)>
        OnRunFinished;
    std::function<void()> OnGridRefresh;

    [[nodiscard]] HWND Handle() const { return window_ ? window_->Handle() : 0; }
    // Each photo of the run that failed: its file or address, then why.
    [[nodiscard]] const QStringList& Failures() const { return failures_; }

private:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void SetStatus(int32_t rowId, int status);
    void PhotoComplete(int32_t rowId, const TJovAddPhotoCompleteRec& done);
    void NoteFailure(int32_t rowId, const QString& reason);
    void HookThread();

    IKibPhotoModules& modules_;
    std::unique_ptr<TMessageWindow> window_;
    std::unique_ptr<TKibAddPhotoThread> thread_;
    int32_t albumId_ = -1;
    int32_t lastPhotoId_ = 0;
    int32_t saved_ = 0;
    bool busy_ = false;
    bool started_ = false;
    QStringList failures_;
};

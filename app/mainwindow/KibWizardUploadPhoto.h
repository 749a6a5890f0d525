#pragma once

#include "JovForms.h"
#include "KibDataOnlineStorageWizard.h"
#include "VeyBlogManagerRecords.h"

#include <QList>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TframShareAlbumTree;

struct TVeyPhotoToUploadRec {
    int32_t PhotoId = 0;
    int32_t Flag = 0;
};
using TVeyPhotoToUploadArray = QList<TVeyPhotoToUploadRec>;

struct TVeyRoTaskPhotoToUploadRec {
    TVeyPhotoToUploadArray Photos;
    TVeySelectedAlbumArray Albums;
    bool IsFamily = false;
    bool IsFriend = false;
    bool IsPublic = true;
};

// One finished photo of an upload.
struct TKibPhotoUploadDoneRec {
    int32_t PhotoId = 0;
    bool Cancelled = false;
    bool Failed = false;
    QString Message;
};

// The photo uploads of the network task manager: completions may come on a
// worker thread, one per photo.
class IKibPhotoUploadTasks {
public:
    virtual ~IKibPhotoUploadTasks() = default;
    virtual QString UploadPhotos(const TVeyRoTaskPhotoToUploadRec& request) = 0;
    virtual void CancelPhotoServiceTask(const QString& key) = 0;

    TKibOneReceiverEvent<const TKibPhotoUploadDoneRec&> OnPhotoUploadComplete;
};

// The program's uploads; nil while none is set, and sharing says so.
void SetKibPhotoUploadTasks(IKibPhotoUploadTasks* tasks);
[[nodiscard]] IKibPhotoUploadTasks* KibPhotoUploadTasks();

// The message that brings a finished photo to the wizard's thread.
constexpr UINT WM_KIB_TASK_EVENT = 3343;

// "Share Photo": pick web albums and who may see the photos, then upload.
class TfrmKibWizardUploadPhoto : public TfrmJovWizard {
public:
    explicit TfrmKibWizardUploadPhoto(QWidget* parent = nullptr);
    ~TfrmKibWizardUploadPhoto() override;

    // mrOk when every photo went up, mrCancel otherwise.
    int Execute(const TVeyPhotoToUploadArray& photos);
    // Keeps the photos and shows the album page, without waiting.
    void Prepare(const TVeyPhotoToUploadArray& photos);

    void acNextExecute();
    void acBackExecute();
    void acCancelExecute();
    void PrivacyChanged(int tag);

    [[nodiscard]] int Failures() const { return failures_; }

    TVeyPhotoToUploadArray PhotosToUpload;
    QString UploadTaskKey;

    TframShareAlbumTree* framOnlineAlbum = nullptr;
    QPushButton* btnAction = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* pbStatus = nullptr;
    QRadioButton* rbPrivate = nullptr;
    QRadioButton* rbPublic = nullptr;
    QCheckBox* cxchkIsFriend = nullptr;
    QCheckBox* cxchkIsFamily = nullptr;

protected:
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    void ShowAlbumPage();
    void ShowOptionsPage();
    void ShowProgressPage();
    void StartUpload();
    void PhotoDone(bool cancelled, bool failed);

    IKibPhotoUploadTasks* tasks_ = nullptr;
    int failures_ = 0;
    bool finished_ = false;
};

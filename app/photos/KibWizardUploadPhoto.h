#pragma once

#include "JovForms.h"
#include "KibRoTaskPhotoServices.h"
#include "MessageWindow.h"
#include "VeyBlogManagerRecords.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <mutex>

class IKibPhotoModules;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TdmImageUploadMethod;
class TframOnlineAlbum;

// The program's uploads: the network task manager's, unless a test set
// others. Nil while neither exists, and sharing says so.
void SetKibPhotoUploadTasks(IKibPhotoUploadTasks* tasks);
[[nodiscard]] IKibPhotoUploadTasks* KibPhotoUploadTasks(IKibPhotoModules& modules);

// The message that brings a finished photo to the wizard's thread.
constexpr UINT WM_KIB_TASK_EVENT = 3343;

// "Share Photo": pick web albums and who may see the photos, then upload.
class TfrmKibWizardUploadPhoto : public TfrmJovWizard {
public:
    explicit TfrmKibWizardUploadPhoto(IKibPhotoModules& modules, QWidget* parent = nullptr);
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

    TframOnlineAlbum* framOnlineAlbum = nullptr;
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

    // The storage tree when the program has none (the tree then offers set-up).
    std::unique_ptr<TdmImageUploadMethod> ownStorage_;
    IKibPhotoModules& modules_;
    IKibPhotoUploadTasks* tasks_ = nullptr;
    int failures_ = 0;
    // The reasons the service gave for failed photos; filled on any thread.
    std::mutex failureLock_;
    QStringList failureTexts_;
    bool finished_ = false;
};

#pragma once

#include "JovForms.h"
#include "MessageWindow.h"

#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QRadioButton;
class TdmImages;

// The albums of one account chosen for a backup.
struct TKibBackupAccountRec {
    int32_t AccountId = 0;
    QList<QPair<int32_t, QString>> Albums;  // id, name
};

// What the backup wizard works with, given by the composition layer: the
// web-album list (list kind 6) and the network task manager's backup. The
// events run on the UI thread; freeing the parts clears them.
class IKibPhotoBackupParts {
public:
    virtual ~IKibPhotoBackupParts() = default;
    [[nodiscard]] virtual QWidget* AlbumList() = 0;
    [[nodiscard]] virtual QList<TKibBackupAccountRec> SelectedAccounts() = 0;
    [[nodiscard]] virtual QString AccountName(int32_t accountKey) = 0;
    // The running backup's key.
    virtual QString BackupPhotos(const QList<TKibBackupAccountRec>& accounts,
                                 bool thumbnailOnly) = 0;
    virtual void CancelPhotoServiceTask(const QString& key) = 0;
    virtual void ReloadPhotoTags() = 0;
    // The main window's message window, told after each photo; 0 without
    // one.
    [[nodiscard]] virtual HWND MainMessageWindow() = 0;
    // The wizard's header pictures; nil without the picture module.
    [[nodiscard]] virtual TdmImages* Images() = 0;

    std::function<void(int32_t accountKey)> OnAccountBegin;
    std::function<void(int32_t photoCount, int32_t albumId)> OnAlbumBegin;
    std::function<void(int32_t count)> OnPhotoPosition;
    std::function<void(int32_t count)> OnPhotoProgress;
    std::function<void()> OnPhotoComplete;
    // What was not imported, with the library's reason.
    std::function<void(const QString& title, const QString& reason)> OnPhotoFailed;
    std::function<void(int32_t albumId, const QString& reason)> OnAlbumFailed;
    std::function<void()> OnAlbumEnd;
    std::function<void()> OnBackupComplete;
};

// "Backup Photo": photos of web albums into the store.
class TfrmKibWizardImportPhoto : public TfrmJovWizard {
public:
    explicit TfrmKibWizardImportPhoto(std::unique_ptr<IKibPhotoBackupParts> parts,
                                      QWidget* parent = nullptr);
    ~TfrmKibWizardImportPhoto() override;

    // On OK the photo tags are reloaded.
    int Execute();

    void acNextExecute();
    void acBackExecute();
    void acCancelExecute();

    [[nodiscard]] QString TaskKey() const { return taskKey_; }
    [[nodiscard]] IKibPhotoBackupParts& Parts() const { return *parts_; }

    QRadioButton* rbThumbnailOnly = nullptr;
    QRadioButton* rbOriginal = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblPhoto = nullptr;
    QProgressBar* pbPhoto = nullptr;
    QProgressBar* pbAlbum = nullptr;
    QProgressBar* pbAnimation = nullptr;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPages();
    void HookEvents();
    void ShowPage(int page);
    void StartBackup();
    void CancelRunning();
    void WritePhotoCount();
    void FinishWithFailures();
    [[nodiscard]] int SelectedAlbumCount(int32_t accountKey) const;
    [[nodiscard]] QString SelectedAlbumName(int32_t albumId) const;

    std::unique_ptr<IKibPhotoBackupParts> parts_;
    QList<TKibBackupAccountRec> selected_;
    QString taskKey_;
    QString accountName_;
    QWidget* progressPage_ = nullptr;
    int imported_ = 0;
    int failedPhotos_ = 0;
    int failedInAlbum_ = 0;
    QStringList failures_;
    // The run ended with something not imported; the page stays to say what.
    bool endedWithFailures_ = false;
};

#pragma once

#include "JovForms.h"

#include <functional>
#include <memory>

class IKibPhotoHost;
class IKibPhotoTagPane;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TDataSetModel;
class TdmAddPhoto;

// The address a web link stands for: "http://" in front unless it names
// one of the schemes the downloads speak.
[[nodiscard]] QString WebPhotoLink(const QString& text);

// "Add Photo": picture files or web pictures into the photo store, with tags.
class TfrmKibWizardAddPhoto : public TfrmJovWizard {
public:
    explicit TfrmKibWizardAddPhoto(IKibPhotoHost& host, QWidget* parent = nullptr);
    ~TfrmKibWizardAddPhoto() override;

    // Mode 0 starts on the source page, 1 on the list of local photos, 2 on
    // the list of web photos. The ids are set on mrOk.
    int Execute(uint8_t mode, int32_t& albumId, int32_t& photoId);
    // The source page; on mrOk the first tag ticked (empty when none).
    int ExecuteForTag(QString& tagName);
    // Shows the page of the mode without running modally.
    void Prepare(uint8_t mode);

    void acNextExecute();
    void acBackExecute();
    void acCancelExecute();
    void AddSource();
    void BrowsePictures();
    // The pictures of a folder chosen in the folder dialog.
    void BrowseFolder();
    // The folder's pictures, its sub-folders' too when the box is ticked;
    // false when it holds none.
    bool AddFolder(const QString& folder);
    // The picture files of a folder in name order, of its sub-folders too
    // when asked.
    [[nodiscard]] static QStringList PicturesInFolder(const QString& folder, bool subFolders);

    // The picture dialog; tests answer it themselves.
    static void SetPictureChooser(std::function<QStringList(QWidget* owner)> chooser);
    // The folder dialog; an empty answer is a cancel.
    static void SetFolderChooser(std::function<QString(QWidget* owner)> chooser);

    [[nodiscard]] TdmAddPhoto& Data() const { return *data_; }
    [[nodiscard]] int32_t ResultAlbumId() const { return resultAlbumId_; }
    [[nodiscard]] int32_t ResultPhotoId() const { return resultPhotoId_; }
    [[nodiscard]] QString SummaryText() const { return summary_; }

    QRadioButton* rbLocalPhoto = nullptr;
    QRadioButton* rbWebPhoto = nullptr;
    QLineEdit* cxbeLink = nullptr;
    QToolButton* btnBrowse = nullptr;
    QToolButton* btnBrowseFolder = nullptr;
    QCheckBox* cxchkSubFolders = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QTableView* cxgSelectedPhoto = nullptr;
    QCheckBox* cxchkStoreInDatabase = nullptr;
    QLabel* lblStorage = nullptr;
    QPushButton* btnAddTag = nullptr;
    QProgressBar* pbOverall = nullptr;
    QLabel* lblOverall = nullptr;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPages();
    void HookData();
    void ShowSourcePage();
    void ShowListPage();
    void ShowStoragePage();
    void ShowTagPage();
    void ShowProgressPage();
    void PlaceGrid(bool onProgressPage);
    void RunEnded();
    void Finished(int32_t added, int32_t failed, int32_t skipped, int32_t albumId, int32_t photoId);
    void WriteOverall();
    [[nodiscard]] bool Local() const;
    [[nodiscard]] QString FirstTickedTag() const;

    IKibPhotoHost& host_;
    std::unique_ptr<TdmAddPhoto> data_;
    std::unique_ptr<IKibPhotoTagPane> tags_;
    TDataSetModel* model_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QVBoxLayout* progressLayout_ = nullptr;
    uint8_t mode_ = 0;
    int32_t resultAlbumId_ = 0;
    int32_t resultPhotoId_ = 0;
    bool ended_ = false;
    QString summary_;
};

#pragma once

#include "JovArticleTaskIntf.h"
#include "JovForms.h"

#include <atomic>
#include <functional>
#include <memory>

class IKibPhotoHost;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TKibPhotoCardModel;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TClientDataSet;
struct IKibRoTaskDownload;
struct IKibRoTaskDownloadManager;
struct IVeyPhotoEditorPreview;

// The file dialog's delimited list: items in double quotes when they hold a
// space, a comma or a double quote (doubled inside).
[[nodiscard]] QString DelimitedPaths(const QStringList& paths);
// The path box read back: a text with a double quote as the dialog's list;
// otherwise one existing file, or comma-separated existing files.
[[nodiscard]] QStringList PathsOfBox(const QString& text);
// The URL box's check: "http://" in front when no scheme is given; false
// with the message to show when the text cannot be an address.
[[nodiscard]] bool CheckPictureUrl(QString& url, QString& message);

// "Insert Photo": pictures for an article from files, the web, a web album
// or a photo tag.
class TfrmKibWizardInsertAlbumPicture : public TfrmJovWizard {
public:
    explicit TfrmKibWizardInsertAlbumPicture(IKibPhotoHost& host, QWidget* parent = nullptr);
    ~TfrmKibWizardInsertAlbumPicture() override;

    // Mode 0 source page, 1 files (no wizard), 2 web, 4 web album, 5 photo
    // tag; true with the selection filled.
    bool Execute(uint8_t mode, TJovInsertPictureSelectionRec& selection);
    // A picture of the article: its web address on the URL page.
    bool ExecuteForPicture(TJovInsertPictureSelectionRec& selection);
    // Shows the mode's first page without running modally.
    void Prepare(uint8_t mode);
    // What Execute fills on OK.
    void FillSelection(TJovInsertPictureSelectionRec& selection);

    void acNextExecute();
    void acBackExecute();
    void Preview();
    void AddPhoto();
    void SetUpWebAlbum();
    // The chooser's tree node by its type and name (tags) or id (albums).
    bool FocusTag(int tagType, const QString& name);
    bool FocusWebAlbum(int32_t albumId);

    [[nodiscard]] uint8_t Mode() const { return mode_; }
    [[nodiscard]] uint8_t ResultKind() const { return resultKind_; }
    [[nodiscard]] bool Downloading() const { return downloading_; }
    [[nodiscard]] bool ShowsContainer() const { return container_; }
    [[nodiscard]] TClientDataSet& PhotoRows() const { return *photos_; }
    [[nodiscard]] QList<int32_t> SelectedPhotoIds() const;

    QRadioButton* rbFromFile = nullptr;
    QRadioButton* rbFromWeb = nullptr;
    QRadioButton* rbFromWebAlbum = nullptr;
    QRadioButton* rbFromPhotoTag = nullptr;
    QLineEdit* edtPath = nullptr;
    QLineEdit* edtUrl = nullptr;
    QPushButton* btnPreview = nullptr;
    QLabel* lblPercent = nullptr;
    QProgressBar* pbDownload = nullptr;
    QWidget* pnlWebPreview = nullptr;
    QLineEdit* cxChooser = nullptr;
    QToolButton* btnChooser = nullptr;
    QTreeWidget* tvChooser = nullptr;
    QPushButton* btnAddPhoto = nullptr;
    QWidget* pnlSetup = nullptr;
    QPushButton* btnSetup = nullptr;
    QTableView* cxgPhotos = nullptr;
    QTreeWidget* tvContainer = nullptr;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void BuildSelectionPage();
    void ShowSourcePage();
    void ShowUrlPage();
    void ShowSelectionPage(bool tags);
    void ChooseFiles();
    bool AcceptPaths();
    void FillTagTree();
    void FillWebAlbumTree();
    void RefreshChooser();
    void ShowContainer(const QString& caption, const QList<QPair<QString, QVariant>>& rows);
    void ShowPhotos();
    void OpenContainerRow();
    void AcceptSelection();
    void DropChooser();
    void SetNextCaption(const QString& caption);
    void StopDownload();
    void DownloadIdle();
    void DownloadDone(const QString& file);
    void DownloadFailed(const QString& text);

    IKibPhotoHost& host_;
    uint8_t mode_ = 0;
    bool startedInMode_ = false;
    bool tags_ = true;
    bool container_ = false;
    bool downloading_ = false;
    uint8_t resultKind_ = 0;
    std::unique_ptr<TClientDataSet> photos_;
    TKibPhotoCardModel* cardModel_ = nullptr;
    QStackedWidget* grid_ = nullptr;
    QFrame* chooserPopup_ = nullptr;
    IPtr<IVeyPhotoEditorPreview> preview_;
    IPtr<IKibRoTaskDownloadManager> downloads_;
    IPtr<IKibRoTaskDownload> download_;
    // Bumped by every start and stop: a late report of an older download
    // is dropped.
    std::shared_ptr<std::atomic<int>> generation_;
};

#pragma once

#include "Interfaces.h"
#include "JovForms.h"
#include "IKibPhotoHost.h"

#include <QHash>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QSplitter;
class QToolButton;
class TClientDataSet;
class TdmPhotoEditor;
class TJebRibbon;
class TJebRibbonGroup;
class TKibContextLabelController;
struct IVeyDBTaskPhoto;
struct IVeyPhotoEditor;

// "Photo Viewer": one photo of the store shown, described and shared; the
// picture in Eskrow's view, the properties and tags beside it.
class TfrmKibPhotoEditor : public TfrmTask {
public:
    explicit TfrmKibPhotoEditor(IKibPhotoHost& host);
    ~TfrmKibPhotoEditor() override;

    // Brings the photo's window forward (1) or opens a new one (0). With the
    // ids of a list the window steps through them, each read on its own.
    static int Open(IKibPhotoHost& host, int32_t photoId, int32_t flag,
                    const QList<int32_t>& list = {});
    [[nodiscard]] static TfrmKibPhotoEditor* FindByPhoto(int32_t photoId);
    [[nodiscard]] static int OpenCount();

    // photos nil and own set: a data set of the one photo.
    void ShowPhoto(TClientDataSet* photos, int32_t photoId, int32_t flag, bool ownDataSet);
    void LoadPicture(int32_t photoId);
    void LoadProperties(int32_t photoId);
    bool SaveProperties();
    bool AskSaveChanges();
    int32_t MoveInDataSet(uint8_t kind);
    void Navigate(uint8_t kind);
    void ApplyEffect(int32_t index);
    void Share();
    void UpdateViewModeButton();

    [[nodiscard]] bool IsEditorWindow() const override { return true; }
    [[nodiscard]] bool CanCloseEditor() override { return AskSaveChanges(); }

    [[nodiscard]] int32_t CurrentPhotoId() const { return currentPhotoId_; }
    [[nodiscard]] int32_t LoadedPhotoId() const { return loadedPhotoId_; }
    [[nodiscard]] bool Modified() const { return modified_; }
    [[nodiscard]] IVeyPhotoEditor* View() const { return view_.get(); }
    [[nodiscard]] TClientDataSet* PhotoSet() const;
    [[nodiscard]] QString ViewerFolder() const { return viewerFolder_; }
    [[nodiscard]] TJebRibbonGroup* EditBar() const { return editBar_; }
    [[nodiscard]] QMenu* GroupMenu(const QString& group) const { return groups_.value(group); }
    [[nodiscard]] QString StatusText(int panel) const;

    QLineEdit* edtName = nullptr;
    QLineEdit* edtDateTaken = nullptr;
    QComboBox* cbLocation = nullptr;
    QLineEdit* edtDescription = nullptr;
    QPlainTextEdit* mmoRemarks = nullptr;
    QComboBox* cbLicense = nullptr;
    QLineEdit* edtTag = nullptr;
    QAction* acFirst = nullptr;
    QAction* acPrevious = nullptr;
    QAction* acNext = nullptr;
    QAction* acLast = nullptr;
    QAction* acSavePhotoProperties = nullptr;
    QAction* acSaveAs = nullptr;
    QAction* acBestFit = nullptr;
    QAction* acActualSize = nullptr;
    QAction* acViewMode = nullptr;
    QAction* acRotateLeft = nullptr;
    QAction* acRotateRight = nullptr;
    QAction* acShare = nullptr;
    QAction* acEditLocation = nullptr;
    QAction* acTogglePropertiesBar = nullptr;
    QAction* acRibbonShowHide = nullptr;
    QAction* acPluginOptions = nullptr;

protected:
    void GetStorageName(QString& name) const override { name = QStringLiteral("Photo Viewer"); }
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildRibbon();
    void BuildPane(QWidget* pane);
    void LoadLocations();
    void SetUpEffects();
    void AddEffectButton(const TKibPhotoEffectRec& effect);
    void MarkModified();
    void FillBlankDate();
    void UpdateNavigation();
    void FitView();
    void SaveAs();
    void AddTypedTag();

    std::unique_ptr<TdmPhotoEditor> data_;
    QList<int32_t> list_;
    IPtr<IVeyPhotoEditor> view_;
    IPtr<IVeyDBTaskPhoto> photo_;
    IKibPhotoHost& host_;
    std::unique_ptr<IKibPhotoEffects> effects_;
    std::unique_ptr<IKibPhotoTagPane> tags_;
    TKibContextLabelController* label_ = nullptr;
    TJebRibbon* ribbon_ = nullptr;
    TJebRibbonGroup* editBar_ = nullptr;
    QHash<QString, QMenu*> groups_;
    QWidget* editorPanel_ = nullptr;
    QWidget* pane_ = nullptr;
    QLabel* status_[2] = {nullptr, nullptr};
    QSlider* zoomBar_ = nullptr;
    QToolButton* viewModeButton_ = nullptr;
    QString viewerFolder_;
    int32_t currentPhotoId_ = 0;
    int32_t loadedPhotoId_ = 0;
    int32_t zoomPercent_ = 100;
    bool zoomMenuOpen_ = false;
    bool modified_ = false;
    bool loaded_ = false;
};

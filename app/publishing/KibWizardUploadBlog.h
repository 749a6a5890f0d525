#pragma once

#include "JovForms.h"
#include "KibBlogTaskController.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class TframSelectBlogListTree;

// The window in which the user ticks the blogs an article goes to and
// presses Share. One window per request.
class TfrmKibWizardUploadBlog : public TfrmJovWizard {
public:
    explicit TfrmKibWizardUploadBlog(QWidget* parent = nullptr);
    ~TfrmKibWizardUploadBlog() override;

    // True when the user pressed Share and the targets were accepted; on
    // any other close no argument changes.
    bool Execute(TKibUploadWizardArgs& Args);
    // The two halves of Execute around the modal run: the arguments shown,
    // and the user's choice handed back once Share closed the window.
    void Load(const TKibUploadWizardArgs& Args);
    bool HandBack(TKibUploadWizardArgs& Args);
    // Completes the given targets without showing the window.
    bool ExecuteReview(TKibUploadWizardArgs& Args);

    // The default picture upload storage (Id 0: none); the photo module
    // fills it. Empty: none is configured.
    using TDefaultStorageReader = std::function<TVeySelectedAlbumRec()>;
    static void SetDefaultStorageReader(TDefaultStorageReader reader);
    // Runs the options page of the upload storage; set by the options window.
    using TStorageSetup = std::function<void(QWidget* owner)>;
    static void SetStorageSetup(TStorageSetup setup);

    [[nodiscard]] TframSelectBlogListTree* Tree() const { return tree_; }
    [[nodiscard]] QComboBox* cxcbSignature() const { return signature_; }
    [[nodiscard]] QComboBox* cxcbIconSize() const { return iconSize_; }
    [[nodiscard]] QComboBox* cxcbPrimaryBlog() const { return primary_; }
    [[nodiscard]] QPushButton* btnAction() const { return action_; }
    // Share as the button does it.
    void Share();

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void showEvent(QShowEvent* event) override;

private:
    void EnterTargetPage();
    void FillPrimaryList();
    [[nodiscard]] bool EnsureStorage();
    void CollectTargets();
    void CompleteTargets(const TKibPublishTargetInfoArray& targets);

    TframSelectBlogListTree* tree_ = nullptr;
    QComboBox* primary_ = nullptr;
    QComboBox* signature_ = nullptr;
    QComboBox* iconSize_ = nullptr;
    QCheckBox* draft_ = nullptr;
    QPushButton* action_ = nullptr;
    uint8_t mediaFlag_ = 0;
    int articleCount_ = 0;
    int32_t primaryId_ = 0;
    TKibPublishTargetInfoArray targets_;
    TKibPublishBlogListInfoArray settings_;
};

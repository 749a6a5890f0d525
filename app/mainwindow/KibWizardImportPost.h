#pragma once

#include "JovForms.h"

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class TdmImportPostWizard;
class TdmRoTaskManager;
class TframSelectBlogListTree;
struct TVeyNMImportBlogInputRec;

// "Post Backup": the posts, pages and comments of the ticked blogs are
// downloaded into the store, with a result row per blog and kind.
class TfrmKibWizardImportPost : public TfrmJovWizard {
public:
    explicit TfrmKibWizardImportPost(QWidget* parent = nullptr);
    ~TfrmKibWizardImportPost() override;

    enum { kBlogPage, kOptionsPage, kProgressPage, kResultPage };

    // The blog selection, then modal; true on Finish.
    bool Execute();
    void ShowBlogPage();
    // The request the options give for the ticked blogs.
    void BuildRequest(TVeyNMImportBlogInputRec& request) const;
    [[nodiscard]] TdmImportPostWizard& Data() { return *data_; }

    TframSelectBlogListTree* fraBlogTree = nullptr;
    QRadioButton* rbPostAll = nullptr;
    QRadioButton* rbPostLast = nullptr;
    QRadioButton* rbPostSkip = nullptr;
    QSpinBox* edtPostCount = nullptr;
    QRadioButton* rbRepeatSkip = nullptr;
    QRadioButton* rbRepeatOverwrite = nullptr;
    QRadioButton* rbCommentSkip = nullptr;
    QRadioButton* rbCommentAll = nullptr;
    QRadioButton* rbCommentLast = nullptr;
    QSpinBox* edtCommentCount = nullptr;
    QRadioButton* rbPageSkip = nullptr;
    QRadioButton* rbPageAll = nullptr;
    QRadioButton* rbPageLast = nullptr;
    QSpinBox* edtPageCount = nullptr;
    QLabel* lblBlog = nullptr;
    QLabel* lblPost = nullptr;
    QProgressBar* pbBlog = nullptr;
    QProgressBar* pbPost = nullptr;
    QTreeWidget* lstStatistics = nullptr;
    QTreeWidget* lstFailed = nullptr;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct TSavedEvents;

    void ShowPage(int page);
    void StartBackup();
    void Attach();
    void Detach();
    void CancelRun();
    void BlogStarted(int32_t blogId, uint8_t kind);
    void ItemsCounted(int32_t count);
    void ItemDone();
    void ShowItems();
    void BatchComplete(const void* batch);
    void FillResults();

    std::unique_ptr<TdmImportPostWizard> data_;
    std::unique_ptr<TSavedEvents> saved_;
    TdmRoTaskManager* tasks_ = nullptr;
    int32_t taskId_ = 0;
    bool running_ = false;
    int blogs_ = 0;
    int blogsBegun_ = 0;
    int items_ = 0;
    int itemsDone_ = 0;
    uint8_t kind_ = 0;
};

// Sets the main functions' post-backup command to this wizard.
void InstallKibImportPostWizard();

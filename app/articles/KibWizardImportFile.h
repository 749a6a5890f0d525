#pragma once

#include "DataSet.h"
#include "Interfaces.h"
#include "JovForms.h"
#include "KibThreadImportFile.h"

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;
class TframArticleTagView;
struct IJovArticleTaskUI;

inline constexpr UINT WM_KIB_IMPORT_FILE_COMPLETE = 3434;
inline constexpr UINT WM_KIB_IMPORT_FINISHED = 3435;
inline constexpr UINT WM_KIB_IMPORT_STARTED = 3436;
inline constexpr UINT WM_KIB_IMPORT_ERROR = 3437;

// Row states of the import list.
inline constexpr int kImportQueued = 0;
inline constexpr int kImportImporting = 1;
inline constexpr int kImportSucceeded = 2;
inline constexpr int kImportFailed = 3;
inline constexpr int kImportAborted = 4;

// Turns document files into articles: a list of files, the tags for them,
// then the import with its progress and result.
class TfrmKibWizardImportFile : public TfrmJovWizard {
public:
    enum TPage { pgFileList, pgTags, pgProgress, pgResult };

    explicit TfrmKibWizardImportFile(IPtr<IJovArticleTaskUI> task, QWidget* parent = nullptr);
    // Tests and other callers may import through their own steps.
    TfrmKibWizardImportFile(TKibImportSteps steps, QWidget* parent);
    ~TfrmKibWizardImportFile() override;

    void Execute(bool continueMode);
    // Prepares the first page without running the wizard modally.
    void Prepare(bool continueMode);

    // The file box's Add: a trimmed path; an empty one opens the file dialog.
    void AddFromBox();
    // False for a type that cannot be imported; a listed path is ignored.
    bool AddFile(const QString& path);
    void SetFileStatus(int32_t fileId, int status, const QString& error = QString());
    void CancelClick();

    // Tags for the import when no tag view is shown.
    void SetImportTags(const TVeyTagInfoArray& tags) { tags_ = tags; }

    [[nodiscard]] bool Importing() const { return importing_; }
    [[nodiscard]] TClientDataSet& Files() { return files_; }
    [[nodiscard]] QLineEdit* FileNameBox() const { return fileName_; }
    [[nodiscard]] QLabel* ProgressLabel() const { return progressLabel_; }
    [[nodiscard]] QLabel* CountLabel(int status) const;
    [[nodiscard]] const TKibImportCountsRec& Counts() const { return counts_; }
    [[nodiscard]] TKibThreadImportFile* Thread() const { return thread_.get(); }

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Build();
    void ConnectThread();
    void ShowPage(TPage page);
    void StartImport();
    void OpenFileDialog();
    void MoveGridTo(QWidget* page);
    void Advance();
    int32_t AbortQueued();

    IPtr<IJovArticleTaskUI> task_;
    TKibImportSteps steps_;
    std::unique_ptr<TKibThreadImportFile> thread_;
    TClientDataSet files_{QStringLiteral("cdsImportFiles")};
    TClientDataSet display_{QStringLiteral("cdsImportFilesDisplay")};
    TVeyTagInfoArray tags_;
    TKibImportCountsRec counts_;
    int32_t nextFileId_ = 1;
    bool importing_ = false;
    bool continueMode_ = false;
    bool started_ = false;

    QLineEdit* fileName_ = nullptr;
    QTableView* grid_ = nullptr;
    QWidget* pages_[4] = {nullptr, nullptr, nullptr, nullptr};
    TframArticleTagView* tagView_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QLabel* counts_Labels_[3] = {nullptr, nullptr, nullptr};
};

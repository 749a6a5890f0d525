#pragma once

#include "JovForms.h"

#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableView;
class QToolButton;
class TDataSetModel;

// Picks one of the stored article templates to make an entry or a task
// from; in set-up mode it only lists and deletes them.
class TfrmKibDlgSelectTemplate : public TfrmJovDialog {
public:
    explicit TfrmKibDlgSelectTemplate(QWidget* parent = nullptr);
    ~TfrmKibDlgSelectTemplate() override;

    // 1 when a create action closed it, 2 otherwise.
    int Execute(bool SetupMode, uint8_t EntryKind);
    // What Execute sets up before it shows the dialog.
    void Prepare(bool SetupMode, uint8_t EntryKind);
    void UpdatePreviewControls();

    [[nodiscard]] int32_t ChosenTemplateId() const { return templateId_; }
    [[nodiscard]] uint8_t EntryKind() const { return entryKind_; }

    void acNewArticleFromTemplateExecute();
    void acNewTaskFromSelectedTemplateExecute();
    void acDeleteTemplateExecute();
    void acEditTemplateExecute();
    void acCloseExecute();
    // Filters the page-number box: Enter is swallowed, other non-digits beep.
    [[nodiscard]] bool cxedPageNoKeyPress(QChar key);

    [[nodiscard]] QTableView* cxgTemplateList() const { return grid_; }
    [[nodiscard]] QGroupBox* gbPreview() const { return preview_; }
    [[nodiscard]] QLineEdit* cxedPageNo() const { return pageNo_; }
    [[nodiscard]] QComboBox* cxcbZoom() const { return zoom_; }
    [[nodiscard]] QToolButton* cxbtnCreate() const { return create_; }
    [[nodiscard]] QAction* acDeleteTemplate() const { return delete_; }
    [[nodiscard]] QAction* acEditTemplate() const { return edit_; }
    [[nodiscard]] QAction* acFirstPage() const { return pages_[0]; }
    [[nodiscard]] QAction* acNewArticleFromTemplate() const { return newArticle_; }

    // The beep of the page-number box; the system's unless a test sets it.
    std::function<void()> OnBeep;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateEnabling();
    [[nodiscard]] int32_t FocusedId();

    std::unique_ptr<TDataSetModel> model_;
    QTableView* grid_ = nullptr;
    QGroupBox* preview_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QLineEdit* pageNo_ = nullptr;
    QToolButton* create_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QAction* newArticle_ = nullptr;
    QAction* newTask_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* edit_ = nullptr;
    QAction* newTemplate_ = nullptr;
    QAction* close_ = nullptr;
    QAction* pages_[4] = {};
    int32_t templateId_ = 0;
    uint8_t entryKind_ = 0;
};

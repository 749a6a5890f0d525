#pragma once

#include "JovForms.h"
#include "JovOptionFrames.h"

#include <map>

class QTreeWidget;
class QTreeWidgetItem;
class QTabWidget;
class QPushButton;
class TJovGradientPanel;

// The options dialog: a tree of pages on the left, the focused page on the
// right. Pages load when the dialog opens and write only on OK.
class TfrmJovOptions : public TfrmJovDialog {
public:
    explicit TfrmJovOptions(QWidget* parent = nullptr, const TJovOptionPageContext& context = {});
    ~TfrmJovOptions() override;

    // Loads every page, focuses pageId (else "General") and runs modally.
    int ShowPage(int pageId);
    // ShowPage without the modal run.
    void PreparePage(int pageId);
    void FocusPage(int pageId);
    void ThemeChanged(const TJovThemeInfoRec& theme) override;

    void cxtlOptionsFocusedNodeChanged();
    void acCancelExecute();
    void lmdpnfOptionTreeHeaderClick() {}

    [[nodiscard]] int FocusedPageId() const;
    [[nodiscard]] QString HeadingText() const;
    [[nodiscard]] TJovOptionFrame* Frame(int pageId) const;

    QTreeWidget* cxtlOptions = nullptr;
    QTabWidget* cxpcOptions = nullptr;
    TJovGradientPanel* lmdpnfOptionTreeHeader = nullptr;
    TJovGradientPanel* lmdpnfOptionMain = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    TJovOptionFrame* framGeneralOptions = nullptr;
    TJovOptionFrame* framDBOption = nullptr;
    TframArticle* framArticle = nullptr;
    TframArticleEditorOptions* framArticleEditorOptions = nullptr;
    TframCalendarSettings* framCalendarSettings = nullptr;
    TframPluginOptions* framPluginOptions = nullptr;

protected:
    void acOkExecute() override;

private:
    void BuildPageTree();
    void AddPage(int id, const QString& title, QTreeWidgetItem* parentNode, const char* sheetName,
                 TJovOptionFrame* frame);

    TJovOptionPageContext context_;
    QWidget* lmdpnfOptionBackground = nullptr;
    QWidget* lmdpnfOptionMainBack = nullptr;
    QWidget* lmdpnfOptionTreeBack = nullptr;
    TJovGradientPanel* lmdpnfOptionTreeLine = nullptr;
    TJovGradientPanel* lmdpnfOptionValueLine = nullptr;
    QLabel* treeHeaderCaption_ = nullptr;
    QLabel* mainCaption_ = nullptr;
    std::map<int, QWidget*> sheets_;
    std::map<int, TJovOptionFrame*> frames_;
};

// Page ids that callers pass.
enum : int {
    kOptionPageGeneral = 0,
    kOptionPageDatabase = 1,
    kOptionPageArticle = 2,
    kOptionPageEditor = 4,
    kOptionPageCalendar = 15,
    kOptionPagePlugin = 19,
};

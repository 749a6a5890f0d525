#pragma once

#include "Interfaces.h"
#include "KibDataArticleWPPage.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class TJebDBTreeList;
class IKibPublishing;
struct IJovArticleTask;

// The editor's "Page Properties" tab: per blog, whether the article goes
// there as a page and with which parent, template and order.
class TframArticleWPPageProperties : public QWidget {
public:
    explicit TframArticleWPPageProperties(QWidget* owner = nullptr);
    ~TframArticleWPPageProperties() override;

    void ShowArticleTask(IJovArticleTask* Article);
    void AddPage(int32_t BlogKey, int FocusKind);
    // Writes the page properties into the article's records. Leaves them as
    // they are while the article's pages could not be read.
    void ApplyToArticle();
    void EditFocused();
    void RemoveFocused();
    // The account wizard that the page wizard's blog tree offers.
    void SetPublishing(const IKibPublishing* Publishing) { publishing_ = Publishing; }

    std::function<void()> OnChanged;
    // Runs the wizard; the page wizard unless a test sets it.
    std::function<bool(TKibBlogListPagePropertiesRec& Properties, int32_t BlogKey, int FocusKind)>
        RunWizard;

    [[nodiscard]] TdmArticleWPPage& Module() const { return *module_; }
    [[nodiscard]] TJebDBTreeList* cxdbtlArticleWPPageProperties() const { return tree_; }
    [[nodiscard]] QWidget* lmdpnfNoPageProperties() const { return emptyPanel_; }
    QAction* acAddPage = nullptr;
    QAction* acEditPage = nullptr;
    QAction* acRemovePage = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void UpdateEmptyPanel();
    void UpdateActions();

    std::unique_ptr<TdmArticleWPPage> module_;
    IPtr<IJovArticleTask> article_;
    TJebDBTreeList* tree_ = nullptr;
    QWidget* emptyPanel_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QPushButton* add_ = nullptr;
    const IKibPublishing* publishing_ = nullptr;
};

#pragma once

#include "JovForms.h"
#include "KibDataArticleWPPage.h"

#include <functional>
#include <memory>

class QComboBox;
class QSpinBox;
class TdmBlogListPageTemplate;
class TframPages;
class TframSelectBlogListTree;

// "Page Properties": the blog, then its parent page, template and order.
class TfrmKibWizardWPPageProperties : public TfrmJovWizard {
public:
    explicit TfrmKibWizardWPPageProperties(QWidget* parent = nullptr);
    ~TfrmKibWizardWPPageProperties() override;

    // BlogKey 0: start at the blog. FocusKind 1 parent page, 2 template, 3
    // page order. True when the user finished and Properties is filled.
    bool Execute(TKibBlogListPagePropertiesRec& Properties, int32_t BlogKey, int FocusKind);

    std::function<void(int32_t BlogId, bool& Found, TKibBlogListPagePropertiesRec& Properties)>
        OnGetPageProperties;

    // The steps that Execute and the buttons run.
    void OpenBlogPage();
    void OpenDetailsPage(int32_t BlogId, bool BackEnabled);
    void FillResult(TKibBlogListPagePropertiesRec& Properties);
    // The control the focus kind gives the focus to.
    [[nodiscard]] QWidget* FocusTarget() const;

    [[nodiscard]] TframSelectBlogListTree* BlogTree() const { return blogTree_; }
    [[nodiscard]] TframPages* Pages() const { return pages_; }
    [[nodiscard]] TdmBlogListPageTemplate& Templates() const { return *templates_; }
    QComboBox* cxlcbPageTemplate = nullptr;
    QSpinBox* cxsedPageOrder = nullptr;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;
    void showEvent(QShowEvent* event) override;

private:
    void FillTemplateBox();
    void SelectTemplate(const QString& ServerTemplateId);

    std::unique_ptr<TdmBlogListPageTemplate> templates_;
    TframSelectBlogListTree* blogTree_ = nullptr;
    TframPages* pages_ = nullptr;
    QWidget* detailsPage_ = nullptr;
    int32_t blogId_ = 0;
    int focusKind_ = 0;
};

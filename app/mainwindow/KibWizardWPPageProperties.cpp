/*
 * Runs a two-step wizard: a blog tree first, then the parent page, template and order for the
 * chosen blog. Execute opens one of the two steps depending on BlogKey, shows the dialog modally
 * and copies the controls into the caller's record only after mrOk. Opening the details step loads
 * the blog's pages and templates and then lays the stored properties over them, so the loads have
 * to come before the selection. The template box and the template data set are kept on the same
 * row, because the result is read from the data set and not from the box.
 */
#include "KibWizardWPPageProperties.h"

#include "KibDataBlogListPageTemplate.h"
#include "KibDataMyArticle.h"
#include "KibFramePages.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace {

constexpr int kBlogPage = 0;
constexpr int kDetailsPage = 1;

// The button stays visible in every case, so a step that has no use for one, such as Back on the
// blog step, shows it disabled.
TJovButtonPropertiesRec Button(bool enabled, uint8_t kind) {
    TJovButtonPropertiesRec rec;
    rec.Enabled = enabled;
    rec.CaptionKind = kind;
    rec.Visible = true;
    return rec;
}

}  // namespace

TfrmKibWizardWPPageProperties::TfrmKibWizardWPPageProperties(QWidget* parent)
    : TfrmJovWizard(parent), templates_(std::make_unique<TdmBlogListPageTemplate>()) {
    setObjectName(QStringLiteral("frmKibWizardWPPageProperties"));
    setWindowTitle(QStringLiteral("Page Properties"));
    connect(acCancel(), &QAction::triggered, this, [this] { CancelWizard(); });
    resize(520, 440);

    blogTree_ = new TframSelectBlogListTree(cxtsMain());
    blogTree_->SetSelectionColumnVisible(false);
    blogTree_->SetNewMediaColumnVisible(false);
    blogTree_->SetListKind(10);
    auto* mainLayout = new QVBoxLayout(cxtsMain());
    mainLayout->addWidget(blogTree_);
    // Double-clicking a blog works like Next. Other nodes are ignored here, in line with the test
    // in NextPage that accepts nothing but blogs.
    blogTree_->OnBlogDblClick = [this](int32_t, const QString&, uint8_t kind) {
        if (kind == BlogListType::Blog)
            GoNext();
    };

    detailsPage_ = new QWidget;
    detailsPage_->setObjectName(QStringLiteral("cxtsPageDetails"));
    auto* details = new QVBoxLayout(detailsPage_);
    auto* pnPages = new QWidget(detailsPage_);
    pnPages->setObjectName(QStringLiteral("pnPages"));
    auto* pagesLayout = new QVBoxLayout(pnPages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    pages_ = new TframPages(pnPages);
    pages_->SetBorder(true);
    pages_->SetColumns(TframPages::ColTitle | TframPages::ColOrder);
    pagesLayout->addWidget(pages_);
    details->addWidget(pnPages, 1);
    auto* form = new QFormLayout;
    cxlcbPageTemplate = new QComboBox(detailsPage_);
    cxlcbPageTemplate->setObjectName(QStringLiteral("cxlcbPageTemplate"));
    cxsedPageOrder = new QSpinBox(detailsPage_);
    cxsedPageOrder->setObjectName(QStringLiteral("cxsedPageOrder"));
    // A spin box stops at 99 by default, which would clamp a larger stored order when it is set.
    cxsedPageOrder->setRange(0, std::numeric_limits<int>::max());
    form->addRow(QStringLiteral("Template:"), cxlcbPageTemplate);
    form->addRow(QStringLiteral("Page Order:"), cxsedPageOrder);
    details->addLayout(form);
    AddPage(detailsPage_);
    // Keeps the data set on the row picked in the box. Box rows count from 0 and records from 1,
    // so row 2 selects record 3; index -1 means no selection and moves nothing.
    connect(cxlcbPageTemplate, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            templates_->GetDataSource().SetRecNo(index + 1);
    });
}

TfrmKibWizardWPPageProperties::~TfrmKibWizardWPPageProperties() = default;

// Properties is left untouched when the user cancels. With a BlogKey the wizard starts at the
// details with Back disabled, so the blog can't be changed there.
bool TfrmKibWizardWPPageProperties::Execute(TKibBlogListPagePropertiesRec& Properties,
                                            int32_t BlogKey, int FocusKind) {
    focusKind_ = FocusKind;
    if (BlogKey != 0) {
        // The tree has to follow the key, since FillResult takes the blog from the tree first and
        // uses blogId_ only if the focused id is 0.
        blogTree_->FocusBlogByKey(BlogKey);
        OpenDetailsPage(BlogKey, false);
    } else {
        OpenBlogPage();
    }
    if (ShowModal() != mrOk)
        return false;
    FillResult(Properties);
    return true;
}

void TfrmKibWizardWPPageProperties::OpenBlogPage() {
    TJovPageInfoRec info;
    info.PageIndex = kBlogPage;
    info.Title = QStringLiteral("Blog");
    info.Description =
        QStringLiteral("Please select the blog that you wish to publish this entry as Page");
    info.Back = Button(false, 1);
    info.Next = Button(true, 1);
    info.Cancel = Button(true, 2);
    ApplyPageInfo(info);
}

// Runs on each entry to the step. Going Back and then Next loads everything again and replaces
// what the user had set on this page.
void TfrmKibWizardWPPageProperties::OpenDetailsPage(int32_t BlogId, bool BackEnabled) {
    blogId_ = BlogId;
    pages_->LoadPages(BlogId);
    templates_->Load(BlogId);
    FillTemplateBox();
    // Stays false when no handler is set, which leads to the default template and order 0.
    bool found = false;
    TKibBlogListPagePropertiesRec stored;
    if (OnGetPageProperties)
        OnGetPageProperties(BlogId, found, stored);
    if (found) {
        pages_->FocusPage(stored.ParentPage.ParentId);
        SelectTemplate(stored.Template.ServerTemplateId);
        cxsedPageOrder->setValue(stored.PageOrder);
    } else {
        SelectTemplate(QString());
        cxsedPageOrder->setValue(0);
    }
    TJovPageInfoRec info;
    info.PageIndex = kDetailsPage;
    info.Title = QStringLiteral("Page Details");
    info.Description = QStringLiteral("Please select proper settings for this page");
    info.Back = Button(BackEnabled, 1);
    info.Next = Button(true, 2);
    info.Cancel = Button(true, 2);
    // Coming from the blog step, the focus goes to the page list. When the wizard opens here
    // directly, showEvent places it by focus kind instead.
    info.FocusControl = BackEnabled ? pages_ : nullptr;
    ApplyPageInfo(info);
}

void TfrmKibWizardWPPageProperties::FillTemplateBox() {
    TClientDataSet& t = templates_->GetDataSource();
    // The first item added to an empty box becomes current and would signal a change, moving the
    // data set. With signals blocked, SelectTemplate must follow to bring both to the same row.
    QSignalBlocker block(cxlcbPageTemplate);
    cxlcbPageTemplate->clear();
    for (int row = 0; row < t.RecordCount(); ++row)
        cxlcbPageTemplate->addItem(
            t.ValueAt(row, t.FieldIndex(QStringLiteral("Description"))).toString());
}

// Looks for the stored id without regard to case. An empty or unknown id falls back to the
// template whose TemplateType is 0.
void TfrmKibWizardWPPageProperties::SelectTemplate(const QString& ServerTemplateId) {
    TClientDataSet& t = templates_->GetDataSource();
    TLocateOptions options;
    options.CaseInsensitive = true;
    if (ServerTemplateId.isEmpty() ||
        !t.Locate(QStringLiteral("ServerTemplateId"), ServerTemplateId, options))
        t.Locate(QStringLiteral("TemplateType"), 0);
    // Locate has moved the data set, and the box now follows: record 3 becomes row 2.
    cxlcbPageTemplate->setCurrentIndex(t.RecNo() - 1);
}

void TfrmKibWizardWPPageProperties::FillResult(TKibBlogListPagePropertiesRec& Properties) {
    TVeyFocusedBlogList focused;
    blogTree_->GetFocusedBlog(focused);
    Properties = {};
    Properties.BlogId = focused.Id != 0 ? focused.Id : blogId_;
    pages_->GetSelectedParent(Properties.ParentPage);
    templates_->GetCurrent(Properties.Template);
    Properties.PageOrder = cxsedPageOrder->value();
}

// The page record goes unused because OpenDetailsPage applies its own. A node that is not a blog
// gets a message and the wizard stays on the step.
void TfrmKibWizardWPPageProperties::NextPage(int currentIndex, TJovPageInfoRec&) {
    if (currentIndex == kDetailsPage) {
        FinishWizard();
        return;
    }
    TVeyFocusedBlogList focused;
    blogTree_->GetFocusedBlog(focused);
    if (focused.NodeType != BlogListType::Blog) {
        ShowInfoMessage(QStringLiteral("Please select a blog."), this);
        return;
    }
    OpenDetailsPage(focused.Id, true);
}

void TfrmKibWizardWPPageProperties::PreviousPage(int currentIndex, TJovPageInfoRec&) {
    if (currentIndex == kDetailsPage)
        OpenBlogPage();
}

QWidget* TfrmKibWizardWPPageProperties::FocusTarget() const {
    switch (focusKind_) {
        case 1:
            return pages_;
        case 2:
            return cxlcbPageTemplate;
        case 3:
            return cxsedPageOrder;
        default:
            return nullptr;
    }
}

// The focus is set after the base class has handled the event, so its handling can't override the
// choice. An unknown focus kind leaves the focus alone.
void TfrmKibWizardWPPageProperties::showEvent(QShowEvent* event) {
    TfrmJovWizard::showEvent(event);
    if (QWidget* target = FocusTarget())
        target->setFocus();
}

/*
 * Shows the page rows of a blog, held by a TdmBlogPost that the frame owns, in a tree bound to
 * them by id and parent id. The constructor binds the tree before any rows are loaded; LoadPages
 * then fills the module behind the data source. Focusing a page and reading the chosen parent go
 * through the module, not through the tree. The tree must be unbound before the module goes away.
 */
#include "KibFramePages.h"

#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "KibDataBlogPost.h"
#include "KibTreeNodes.h"

#include <QApplication>
#include <QFont>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Columns in the order they are bound.
const char* const kFields[] = {
    "CVKDAR_ARTICLE_TITLE", "CVKDPP_ORDER", "PostDateTime", "BlogName", "Published",
    "DraftIconIndex",       "CVKDPP_TYPE"};

// The rows that only this list adds (type 50) stand out in bold.
class TAddedRowsBold final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills the option, font included, so bold has to be set after it. Column 6
        // is the hidden type column; hiding it affects the view alone, so the model still answers
        // for it and a matching row is bold in whichever column is painted.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.sibling(index.row(), 6).data(Qt::EditRole).toInt() == kMainPagePostType)
            option->font.setBold(true);
    }
};

}  // namespace

TframPages::TframPages(QWidget* owner) : QWidget(owner), module_(std::make_unique<TdmBlogPost>()) {
    setObjectName(QStringLiteral("framPages"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TJebDBTreeList(this);
    tree_->setObjectName(QStringLiteral("cxdbtlPages"));
    QStringList fields;
    for (const char* field : kFields)
        fields << QString::fromLatin1(field);
    tree_->Bind(&module_->GetDataSource(), QStringLiteral("CVKDPP_ID"),
                QStringLiteral("CVKDPP_PID"), fields);
    tree_->Model()->SetRootValue(0);
    const QStringList captions = {QStringLiteral("Parent Page"),
                                  QStringLiteral("Page Order"),
                                  QStringLiteral("Publication Time"),
                                  QStringLiteral("Blog"),
                                  QString(),
                                  QString()};
    for (int column = 0; column < captions.size(); ++column)
        tree_->SetColumnCaption(column, captions[column]);
    tree_->setColumnHidden(6, true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not own its delegate; the tree passed as parent deletes it.
    tree_->setItemDelegate(new TAddedRowsBold(tree_));
    layout->addWidget(tree_);
    // 61 is 1 + 4 + 8 + 16 + 32, so of the six switchable columns the order column (2) alone
    // starts hidden.
    SetColumns(61);
}

TframPages::~TframPages() {
    // module_ is destroyed right after this body, while the tree, a child widget, lives on until
    // the QWidget base deletes it.
    tree_->Bind(nullptr, {}, {}, {});
}

void TframPages::LoadPages(int32_t BlogId) {
    // Override cursors stack, so both ways out must restore exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        module_->LoadForBlog(BlogId, kBlogPostTypePages, 7);
        module_->ShowMainPageRow(true);
        tree_->expandAll();
        module_->First();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TframPages::FocusPage(int32_t PostPropertyId) {
    module_->FocusPost(PostPropertyId);
}

void TframPages::GetSelectedParent(TKibPageInfoRec& Page) {
    module_->GetFocusedPage(Page);
}

void TframPages::SetColumns(int Columns) {
    // Column 6 has no bit here and keeps its hidden state.
    for (int bit = 0; bit < 6; ++bit)
        tree_->setColumnHidden(bit, (Columns & (1 << bit)) == 0);
}

void TframPages::SetBorder(bool Single) {
    tree_->setFrameShape(Single ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TframPages::FocusTree() {
    tree_->setFocus();
}

void TframPages::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    tree_->setFocus();
}

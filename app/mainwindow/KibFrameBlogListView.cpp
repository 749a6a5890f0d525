#include "KibFrameBlogListView.h"

#include "JebDBTreeList.h"
#include "KibDataBlogListProfile.h"
#include "KibDataMyArticle.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibWaitCursor.h"

#include <QVBoxLayout>

namespace {

constexpr uint8_t kTreeListKind = 3;

// The visibility set chooses among the web-diary blogs; the blogs of the
// user's other accounts always show, also those stored before this start.
void AddAccountBlogs(TJovIntArray& ids) {
    TdmMyArticle* module = dmMyArticle();
    if (!module)
        return;
    TClientDataSet& list = module->CompleteBlogList();
    const int id = list.FieldIndex(QStringLiteral("Id"));
    const int type = list.FieldIndex(QStringLiteral("BlogListType"));
    if (id < 0 || type < 0)
        return;
    for (int row = 0; row < list.RecordCount(); ++row) {
        const int32_t blog = list.ValueAt(row, id).toInt();
        if (list.ValueAt(row, type).toInt() == BlogListType::Blog && !ids.contains(blog))
            ids.append(blog);
    }
}

}  // namespace

TframBlogListView::TframBlogListView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framBlogListView"));
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("pnContainer"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(container);
    auto* inner = new QVBoxLayout(container);
    inner->setContentsMargins(0, 0, 0, 0);
    tree_ = new TframSelectBlogListTree(container);
    TKibBlogListTreeViewOptions options;
    options.ColumnHeaders = false;
    options.Border = false;
    options.RootLines = true;
    tree_->SetViewOptions(options);
    tree_->SetSelectionColumnVisible(false);
    tree_->SetShowCounts(true);
    tree_->SetListKind(kTreeListKind);
    inner->addWidget(tree_);
    setFocusProxy(tree_);

    if (TdmBlogListProfile* module = dmBlogListProfile())
        groups_ = module->CreateController();

    tree_->OnFocusedBlogChanged = [this](const TVeyFocusedBlogList&) { RaiseFocused(); };
    tree_->OnBlogDblClick = [this](int32_t, const QString& text, uint8_t) {
        ReadFocused();
        if (OnNodeDblClick)
            OnNodeDblClick(focused_, text);
    };
    tree_->OnTreeKeyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
        const auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        if (key != Qt::Key_Delete || (modifiers & held) || !OnDeleteKey)
            return;
        ReadFocused();
        OnDeleteKey(focused_);
    };
    tree_->OnContextMenu = [this](const TVeyFocusedBlogList& node, int x, int y) {
        if (OnContextMenu)
            OnContextMenu(node.NodeType, x, y);
    };
    // An account added or removed: its blogs join or leave the tree.
    tree_->OnBlogListChanged = [this] {
        if (shown_)
            Refresh();
    };
}

TframBlogListView::~TframBlogListView() {
    tree_->OnFocusedBlogChanged = nullptr;
    tree_->OnBlogDblClick = nullptr;
    tree_->OnTreeKeyUp = nullptr;
    tree_->OnContextMenu = nullptr;
    tree_->OnBlogListChanged = nullptr;
    if (groups_ && dmBlogListProfile())
        dmBlogListProfile()->RemoveController(groups_);
}

void TframBlogListView::ShowView() {
    shown_ = true;
    if (groups_) {
        groups_->OnProfilesChanged = [this](int kind, int32_t) {
            // Only a changed or removed set can change what the tree shows.
            if (kind == kProfileChanged || kind == kProfileRemoved)
                Reload(true);
        };
    }
    Refresh();
}

void TframBlogListView::Refresh() {
    const int32_t remembered = focused_.Id;
    tree_->BeginUpdate();
    Reload(true);
    if (remembered != 0)
        tree_->FocusBlogByKey(remembered);
    tree_->EndUpdate();
    ReadFocused();
}

void TframBlogListView::Reload(bool RaiseFocus) {
    TKibWaitCursor cursor;
    TJovIntArray ids;
    if (TdmBlogListProfile* module = dmBlogListProfile())
        module->GetProfileBlogIds(kWebDiaryVisibilityId, ids);
    AddAccountBlogs(ids);
    tree_->ApplyVisibleBlogs(ids, true);
    if (OnVisibleBlogsLoaded)
        OnVisibleBlogsLoaded(ids);
    if (RaiseFocus)
        RaiseFocused();
    tree_->ClearSelection();
}

void TframBlogListView::ReadFocused() {
    TVeyFocusedBlogList node;
    tree_->GetFocusedBlog(node);
    focused_ = {node.Id, node.Pid, node.Name, QString(), node.NodeType, node.Extra};
}

void TframBlogListView::RaiseFocused() {
    ReadFocused();
    if (OnFocusedItemChanged)
        OnFocusedItemChanged(focused_);
}

void TframBlogListView::BeginUpdate() {
    tree_->BeginUpdate();
}

void TframBlogListView::EndUpdate() {
    tree_->EndUpdate();
}

void TframBlogListView::FullExpand() {
    tree_->FullExpand();
}

void TframBlogListView::FullCollapse() {
    tree_->FullCollapse();
}

int TframBlogListView::GetBlogCount() const {
    return tree_->GetBlogCount();
}

void TframBlogListView::FocusBlogByKey(int32_t Key) {
    tree_->FocusBlogByKey(Key);
}

int32_t TframBlogListView::GetNextKey() const {
    return tree_->GetNextKey();
}

int32_t TframBlogListView::GetPreviousKey() const {
    return tree_->GetPreviousKey();
}

void TframBlogListView::ResetFocus() {
    // No node is focused until the user or a key picks one.
    tree_->cxdbtlBlogList()->setCurrentIndex(QModelIndex());
}
